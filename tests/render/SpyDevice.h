#pragma once
// A device that forwards every call to a real one and counts the calls the
// render tests watch (state changes, declarations, targets).
#include <map>
#include <string>

#include "platform/d3d/Direct3D9.h"

namespace qvtest {

using namespace plat;

class CSpyDevice : public IDirect3DDevice9
{
public:
    explicit CSpyDevice(IDirect3DDevice9* inner) : m_pInner(inner) {}

    ULONG AddRef() override
    {
        ++m_uRefs;
        return m_pInner->AddRef();
    }
    ULONG Release() override
    {
        const ULONG left = m_pInner->Release();
        if (--m_uRefs == 0)
            delete this;
        return left;
    }
    int Calls(const char* name) const
    {
        auto it = m_calls.find(name);
        return it == m_calls.end() ? 0 : it->second;
    }
    void ResetCalls() { m_calls.clear(); }

    HRESULT TestCooperativeLevel() override { return m_pInner->TestCooperativeLevel(); }

    UINT GetAvailableTextureMem() override { return m_pInner->GetAvailableTextureMem(); }

    HRESULT GetDeviceCaps(D3DCAPS9* caps) override { return m_pInner->GetDeviceCaps(caps); }

    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* params) override
    {
        return m_pInner->GetCreationParameters(params);
    }

    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override { return m_pInner->Reset(params); }

    HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirtyRegion) override
    {
        return m_pInner->Present(source, dest, window, dirtyRegion);
    }

    HRESULT GetBackBuffer(UINT swapChain, UINT index, int32_t type, IDirect3DSurface9** surface) override
    {
        return m_pInner->GetBackBuffer(swapChain, index, type, surface);
    }

    HRESULT SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override
    {
        ++m_calls["SetGammaRamp"];
        return m_pInner->SetGammaRamp(swapChain, flags, ramp);
    }

    void GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) override { m_pInner->GetGammaRamp(swapChain, ramp); }

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, void* sharedHandle) override
    {
        return m_pInner->CreateTexture(width, height, levels, usage, format, pool, texture, sharedHandle);
    }

    HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture, void* sharedHandle) override
    {
        return m_pInner->CreateCubeTexture(edge, levels, usage, format, pool, texture, sharedHandle);
    }

    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               void* sharedHandle) override
    {
        return m_pInner->CreateVertexBuffer(length, usage, fvf, pool, buffer, sharedHandle);
    }

    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                              void* sharedHandle) override
    {
        return m_pInner->CreateIndexBuffer(length, usage, format, pool, buffer, sharedHandle);
    }

    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                               DWORD quality, BOOL lockable, IDirect3DSurface9** surface, void* sharedHandle) override
    {
        return m_pInner->CreateRenderTarget(width, height, format, multiSample, quality, lockable, surface,
                                            sharedHandle);
    }

    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                      DWORD quality, BOOL discard, IDirect3DSurface9** surface,
                                      void* sharedHandle) override
    {
        ++m_calls["CreateDepthStencilSurface"];
        return m_pInner->CreateDepthStencilSurface(width, height, format, multiSample, quality, discard, surface,
                                                   sharedHandle);
    }

    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override
    {
        return m_pInner->StretchRect(source, sourceRect, dest, destRect, filter);
    }

    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override
    {
        ++m_calls["SetRenderTarget"];
        return m_pInner->SetRenderTarget(index, surface);
    }

    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override
    {
        return m_pInner->GetRenderTarget(index, surface);
    }

    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override
    {
        ++m_calls["SetDepthStencilSurface"];
        return m_pInner->SetDepthStencilSurface(surface);
    }

    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override
    {
        return m_pInner->GetDepthStencilSurface(surface);
    }

    HRESULT BeginScene() override { return m_pInner->BeginScene(); }

    HRESULT EndScene() override { return m_pInner->EndScene(); }

    HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil) override
    {
        return m_pInner->Clear(count, rects, flags, colour, z, stencil);
    }

    HRESULT SetTransform(DWORD state, const D3DMATRIX* matrix) override
    {
        return m_pInner->SetTransform(state, matrix);
    }

    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override { return m_pInner->SetViewport(viewport); }

    HRESULT GetViewport(D3DVIEWPORT9* viewport) override { return m_pInner->GetViewport(viewport); }

    HRESULT SetRenderState(DWORD state, DWORD value) override
    {
        ++m_calls["SetRenderState"];
        return m_pInner->SetRenderState(state, value);
    }

    HRESULT GetRenderState(DWORD state, DWORD* value) override { return m_pInner->GetRenderState(state, value); }

    HRESULT SetTexture(DWORD sampler, IDirect3DBaseTexture9* texture) override
    {
        return m_pInner->SetTexture(sampler, texture);
    }

    HRESULT SetSamplerState(DWORD sampler, DWORD type, DWORD value) override
    {
        ++m_calls["SetSamplerState"];
        return m_pInner->SetSamplerState(sampler, type, value);
    }

    HRESULT GetSamplerState(DWORD sampler, DWORD type, DWORD* value) override
    {
        return m_pInner->GetSamplerState(sampler, type, value);
    }

    HRESULT SetScissorRect(const RECT* rect) override { return m_pInner->SetScissorRect(rect); }

    HRESULT GetScissorRect(RECT* rect) override { return m_pInner->GetScissorRect(rect); }

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override
    {
        return m_pInner->DrawPrimitive(type, startVertex, primitiveCount);
    }

    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT primitiveCount) override
    {
        return m_pInner->DrawIndexedPrimitive(type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount);
    }

    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override
    {
        ++m_calls["CreateVertexDeclaration"];
        return m_pInner->CreateVertexDeclaration(elements, declaration);
    }

    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override
    {
        ++m_calls["SetVertexDeclaration"];
        return m_pInner->SetVertexDeclaration(declaration);
    }

    HRESULT SetFVF(DWORD fvf) override { return m_pInner->SetFVF(fvf); }

    HRESULT CreateVertexShader(const DWORD* code, IDirect3DVertexShader9** shader) override
    {
        return m_pInner->CreateVertexShader(code, shader);
    }

    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override { return m_pInner->SetVertexShader(shader); }

    HRESULT CreatePixelShader(const DWORD* code, IDirect3DPixelShader9** shader) override
    {
        return m_pInner->CreatePixelShader(code, shader);
    }

    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override { return m_pInner->SetPixelShader(shader); }

    HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) override
    {
        return m_pInner->SetVertexShaderConstantF(start, data, count);
    }

    HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT count) override
    {
        return m_pInner->SetVertexShaderConstantI(start, data, count);
    }

    HRESULT SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) override
    {
        return m_pInner->SetVertexShaderConstantB(start, data, count);
    }

    HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) override
    {
        return m_pInner->SetPixelShaderConstantF(start, data, count);
    }

    HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT count) override
    {
        return m_pInner->SetPixelShaderConstantI(start, data, count);
    }

    HRESULT SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) override
    {
        return m_pInner->SetPixelShaderConstantB(start, data, count);
    }

    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override
    {
        ++m_calls["SetStreamSource"];
        return m_pInner->SetStreamSource(stream, buffer, offset, stride);
    }

    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override { return m_pInner->SetIndices(buffer); }

    IDirect3DDevice9* m_pInner;
    ULONG m_uRefs = 1;
    std::map<std::string, int> m_calls;
};

} // namespace qvtest
