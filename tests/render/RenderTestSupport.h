#pragma once
// A device wrapper on the null (or OpenGL) back end for the render tests,
// optionally watched through a spy device.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d/Device.h"
#include "platform/d3d/DeviceTestSupport.h"
#include "render/QvED3DDevice.h"
#include "render/SpyDevice.h"

namespace qvtest {

// The platform's Direct3D object, except that devices come from the chosen
// back end and can be wrapped in a spy.
class CTestD3D : public IDirect3D9
{
public:
    CTestD3D(EDeviceBackEnd backEnd, bool spy)
        : m_eBackEnd(backEnd), m_bSpy(spy), m_pReal(Direct3DCreate9(D3D_SDK_VERSION))
    {
    }
    ~CTestD3D() override
    {
        if (m_pReal)
            m_pReal->Release();
    }
    UINT GetAdapterCount() override { return m_pReal->GetAdapterCount(); }
    HRESULT GetAdapterIdentifier(UINT a, DWORD f, D3DADAPTER_IDENTIFIER9* id) override
    {
        return m_pReal->GetAdapterIdentifier(a, f, id);
    }
    HRESULT GetDeviceCaps(UINT a, D3DDEVTYPE t, D3DCAPS9* c) override { return m_pReal->GetDeviceCaps(a, t, c); }
    HRESULT CheckDeviceType(UINT a, D3DDEVTYPE t, D3DFORMAT d, D3DFORMAT b, BOOL w) override
    {
        return m_pReal->CheckDeviceType(a, t, d, b, w);
    }
    HRESULT CheckDeviceFormat(UINT a, D3DDEVTYPE t, D3DFORMAT af, DWORD u, D3DRESOURCETYPE r, D3DFORMAT f) override
    {
        return m_pReal->CheckDeviceFormat(a, t, af, u, r, f);
    }
    HRESULT CheckDepthStencilMatch(UINT a, D3DDEVTYPE t, D3DFORMAT af, D3DFORMAT rt, D3DFORMAT ds) override
    {
        return m_pReal->CheckDepthStencilMatch(a, t, af, rt, ds);
    }
    UINT GetAdapterModeCount(UINT a, D3DFORMAT f) override { return m_pReal->GetAdapterModeCount(a, f); }
    HRESULT EnumAdapterModes(UINT a, D3DFORMAT f, UINT m, D3DDISPLAYMODE* out) override
    {
        return m_pReal->EnumAdapterModes(a, f, m, out);
    }
    HRESULT GetAdapterDisplayMode(UINT a, D3DDISPLAYMODE* out) override
    {
        return m_pReal->GetAdapterDisplayMode(a, out);
    }
    HRESULT CheckDeviceMultiSampleType(UINT a, D3DDEVTYPE t, D3DFORMAT f, BOOL w, int32_t s, DWORD* q) override
    {
        return m_pReal->CheckDeviceMultiSampleType(a, t, f, w, s, q);
    }
    HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND window, DWORD behaviour, D3DPRESENT_PARAMETERS* params,
                         IDirect3DDevice9** device) override
    {
        IDirect3DDevice9* inner = nullptr;
        const HRESULT hr = plat::CreateDevice(m_eBackEnd, window, behaviour, params, &inner);
        if (FAILED(hr))
        {
            *device = nullptr;
            return hr;
        }
        m_pSpy = m_bSpy ? new CSpyDevice(inner) : nullptr;
        *device = m_pSpy ? m_pSpy : inner;
        return hr;
    }
    ULONG Release() override
    {
        delete this;
        return 0;
    }

    EDeviceBackEnd m_eBackEnd;
    bool m_bSpy;
    IDirect3D9* m_pReal;
    CSpyDevice* m_pSpy = nullptr;
};

// The device tests' parameters; the wrapper makes its own depth surfaces.
inline D3DPRESENT_PARAMETERS TestParams(UINT width, UINT height, D3DMULTISAMPLE_TYPE samples = D3DMULTISAMPLE_NONE)
{
    D3DPRESENT_PARAMETERS p = Params(width, height);
    p.MultiSampleType = samples;
    p.EnableAutoDepthStencil = FALSE;
    return p;
}

// The global device for one test; caps overrides and application values are undone afterwards.
class CDeviceRig
{
public:
    ~CDeviceRig()
    {
        m_pDevice.reset();
        if (m_pD3D)
            m_pD3D->Release();
        OverrideDeviceCaps(nullptr);
        g_tDeviceApp = SQvEDeviceApp{};
    }

    // Through the platform's own Direct3D object unless a spy is wanted.
    bool Make(EDeviceBackEnd backEnd = EDeviceBackEnd::Null, bool spy = false, UINT width = 64, UINT height = 64,
              D3DMULTISAMPLE_TYPE samples = D3DMULTISAMPLE_NONE)
    {
        g_tDeviceApp.m_uBackBufferWidth = g_tDeviceApp.m_uViewWidth = width;
        g_tDeviceApp.m_uBackBufferHeight = g_tDeviceApp.m_uViewHeight = height;
        m_pD3D = spy ? new CTestD3D(backEnd, spy) : nullptr;
        m_pDevice = std::make_unique<CQvED3DDevice>(m_pD3D);
        g_pQvED3DDevice = m_pDevice.get();
        // The platform's own object makes OpenGL devices for the hardware type, null ones for the null type.
        if (!m_pD3D)
            m_pDevice->m_eDeviceType = backEnd == EDeviceBackEnd::OpenGL ? D3DDEVTYPE_HAL : D3DDEVTYPE_NULLREF;
        return m_pDevice->CreateDevice(TestParams(width, height, samples));
    }

    CSpyDevice* Spy() const { return m_pD3D ? m_pD3D->m_pSpy : nullptr; }
    CQvED3DDevice* operator->() const { return m_pDevice.get(); }
    // The device object under the wrapper (the real one under a spy).
    IDirect3DDevice9* Raw() const { return Spy() ? Spy()->m_pInner : m_pDevice->m_pDevice; }

    CTestD3D* m_pD3D = nullptr;
    std::unique_ptr<CQvED3DDevice> m_pDevice;
};

// The back buffer's pixels as RGBA rows (alpha 255); empty when it cannot be read.
inline std::vector<uint8_t> BackBufferRGBA(CQvED3DDevice& d, UINT width, UINT height)
{
    std::vector<uint8_t> rgba;
    plat::IDirect3DSurface9* back = nullptr;
    if (FAILED(d.m_pDevice->GetBackBuffer(0, 0, 0, &back)))
        return rgba;
    plat::D3DLOCKED_RECT r{};
    if (SUCCEEDED(back->LockRect(&r, nullptr, plat::D3DLOCK_READONLY)))
    {
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x)
            {
                uint32_t c;
                std::memcpy(&c, static_cast<uint8_t*>(r.pBits) + size_t(y) * r.Pitch + x * 4, 4);
                rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255});
            }
        back->UnlockRect();
    }
    back->Release();
    return rgba;
}

// How many pixels of an RGBA picture differ from the reference file (under
// tests/fixtures) by more than a software rasteriser's step on any channel;
// every pixel when the reference cannot be read or has another size.
// QV_WRITE_PICTURES=<folder> keeps the picture there to look at.
inline size_t PixelsOffReference(const std::vector<uint8_t>& got, UINT width, UINT height, const std::string& file)
{
    const std::string name = file.substr(file.find_last_of('/') + 1);
    if (const char* folder = std::getenv("QV_WRITE_PICTURES"))
        stbi_write_png((std::string(folder) + "/" + name).c_str(), int(width), int(height), 4, got.data(),
                       int(width) * 4);
    int w = 0, h = 0, channels = 0;
    stbi_uc* expected = stbi_load((std::string(QV_TEST_FIXTURES) + "/" + file).c_str(), &w, &h, &channels, 4);
    if (!expected || w != int(width) || h != int(height) || got.size() != size_t(w) * size_t(h) * 4)
    {
        stbi_image_free(expected);
        return size_t(width) * height;
    }
    size_t off = 0;
    for (size_t i = 0; i < got.size(); i += 4)
    {
        bool near = true;
        for (size_t c = 0; c < 3; ++c)
            near = near && std::abs(int(got[i + c]) - int(expected[i + c])) <= 8;
        off += near ? 0 : 1;
    }
    stbi_image_free(expected);
    return off;
}

} // namespace qvtest
