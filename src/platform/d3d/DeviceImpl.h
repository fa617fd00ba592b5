#pragma once
// The device stand-in itself: keeps every state and resource, checks every
// call, records what each frame did, and hands draws to its back end.
#include "platform/d3d/DeviceCore.h"

#include <unordered_set>

namespace plat::d3d {

class CDevice final : public IDirect3DDevice9
{
public:
    CDevice(std::unique_ptr<IBackEnd> backEnd, HWND window, DWORD behaviour);
    ~CDevice() override;
    // Makes the back buffer and the depth surface of the parameters.
    HRESULT Start(const D3DPRESENT_PARAMETERS& params);

    static HRESULT GiveDevice(CDevice* device, IDirect3DDevice9** out);
    uint32_t Register(CResourceBase* resource);
    void Unregister(CResourceBase* resource);
    bool ReadBack(IUnknownLike* surface);
    void SetLost()
    {
        m_bLost = true;
        m_bLossReported = false;
    }
    std::vector<SDeviceRecord>& Record() { return m_aRecord; }
    void SetRecording(bool on) { m_bRecording = on; }

    // Frames that would draw what the window shows already (DeviceFrameKey.cpp).
    void BeginProbe() { m_bProbe = true; }
    bool EndProbe()
    {
        m_bProbe = false;
        return m_bProbeSame;
    }
    bool LastFrameRepeated() const { return m_bRepeated; }
    void ForgetShownFrame() { m_bShownKnown = false; }

    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override;
    HRESULT TestCooperativeLevel() override;
    UINT GetAvailableTextureMem() override;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* params) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirtyRegion) override;
    HRESULT GetBackBuffer(UINT swapChain, UINT index, int32_t type, IDirect3DSurface9** surface) override;
    HRESULT SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override;
    void GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, void* sharedHandle) override;
    HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture, void* sharedHandle) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               void* sharedHandle) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                              void* sharedHandle) override;
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                               DWORD quality, BOOL lockable, IDirect3DSurface9** surface, void* sharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                      DWORD quality, BOOL discard, IDirect3DSurface9** surface,
                                      void* sharedHandle) override;
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil) override;
    HRESULT SetTransform(DWORD state, const D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetRenderState(DWORD state, DWORD value) override;
    HRESULT GetRenderState(DWORD state, DWORD* value) override;
    HRESULT SetTexture(DWORD sampler, IDirect3DBaseTexture9* texture) override;
    HRESULT SetSamplerState(DWORD sampler, DWORD type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, DWORD type, DWORD* value) override;
    HRESULT SetScissorRect(const RECT* rect) override;
    HRESULT GetScissorRect(RECT* rect) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT primitiveCount) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT CreateVertexShader(const DWORD* code, IDirect3DVertexShader9** shader) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT CreatePixelShader(const DWORD* code, IDirect3DPixelShader9** shader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) override;
    HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;

private:
    template <class T> void Bind(T*& slot, T* value);
    void ResetStates();
    void UnbindAll();
    void TargetChanged(CSurface* target);
    void Note(SDeviceRecord::EKind kind, const std::array<int64_t, 6>& args, float z);
    HRESULT DrawCommon(const SDrawCall& call);
    // The frame's key: every clear, draw and copy mixed in with what it draws with.
    void Mix(const void* data, size_t bytes);
    template <class T> void MixValue(const T& value) { Mix(&value, sizeof value); }
    void MixTexture(CTextureStore* store);
    void MixBuffer(CBuffer* buffer, uint64_t from, uint64_t bytes);
    void KeyTargets();
    void KeyDraw(const SDrawCall& call, uint32_t lowestVertex, uint32_t highestVertex);
    void KeyClear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil);
    void KeyCopy(CSurface* source, const RECT& sourceRect, CSurface* dest, const RECT& destRect, DWORD filter);
    // At a present: true when the frame is the one the window shows (a probe's frame then needs no drawing).
    bool EndFrameKey(bool probing);

    std::atomic<ULONG> m_refs{1};
    std::unique_ptr<IBackEnd> m_pBackEnd;
    D3DCAPS9 m_caps;
    D3DDEVICE_CREATION_PARAMETERS m_creation{};
    D3DPRESENT_PARAMETERS m_params{};
    SDeviceState m_state;
    CSurface* m_pBackBuffer = nullptr;
    CSurface* m_pAutoDepth = nullptr;
    D3DGAMMARAMP m_gamma{};
    bool m_bLost = false;
    bool m_bLossReported = false;
    bool m_bInScene = false;
    std::mutex m_registryMutex;
    std::unordered_set<CResourceBase*> m_aResources;
    uint32_t m_uNextId = 1;
    std::vector<SDeviceRecord> m_aRecord;
    bool m_bRecording = false;

    // The key of the frame being drawn and of the one the window shows. A frame that read a target no call of
    // its own drew (the last frame's pixels) cannot be told by its key; nor can a probe that copied or read back.
    uint64_t m_uFrameKey = 0;
    uint64_t m_uShownKey = 0;
    bool m_bShownKnown = false;
    bool m_bFrameKeyed = true;
    std::vector<uint32_t> m_aDrawnTargets;
    // The states' own keys, made again only after a change: a frame of the interface has hundreds of draws.
    bool m_bRenderStatesKeyed = false;
    uint64_t m_uRenderStatesKey = 0;
    uint32_t m_uSamplersKeyed = 0;
    std::array<uint64_t, kSamplerCount> m_aSamplerKeys{};
    bool m_bRepeated = false;
    bool m_bProbe = false;
    bool m_bProbeSame = false;
};

} // namespace plat::d3d
