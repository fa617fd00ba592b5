// The adapters of this machine as the Direct3D object lists them: one per
// display SDL2 reports, each with the display's modes, or one software
// adapter when there is no display.
#include "platform/d3d/Direct3D9.h"

#include "platform/d3d/D3DFormats.h"
#include "platform/d3d/Device.h"

#include "platform/win/SysInfo.h"

#include <cstdio>
#include <vector>

namespace plat {

namespace {

struct SAdapter
{
    std::string description;
    D3DDISPLAYMODE desktop;
    std::vector<D3DDISPLAYMODE> modes;
};

// Modes of the software adapter: the common sizes, at 60 Hz.
constexpr struct
{
    UINT w, h;
} kSoftwareModes[] = {{640, 480},  {800, 600},  {1024, 768},  {1280, 720},  {1280, 800}, {1280, 1024},
                      {1366, 768}, {1600, 900}, {1680, 1050}, {1920, 1080}, {1920, 1200}};

D3DFORMAT DisplayFormatOf(int32_t bitsPerPixel) { return bitsPerPixel == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8; }

D3DDISPLAYMODE ModeOf(const SDisplayMode& m)
{
    // A display that does not tell its refresh rate runs at 60 Hz.
    const int32_t refresh = m.refresh > 0 ? m.refresh : 60;
    return {static_cast<UINT>(m.width), static_cast<UINT>(m.height), static_cast<UINT>(refresh),
            DisplayFormatOf(m.bitsPerPixel)};
}

class CSystemDirect3D9 : public IDirect3D9
{
public:
    CSystemDirect3D9()
    {
        for (const SDisplayInfo& d : GetDisplays())
        {
            SAdapter a;
            a.description = d.name.empty() ? "Display" : d.name;
            a.desktop = ModeOf(d.desktop);
            for (const SDisplayMode& m : d.modes)
                if (m.width > 0 && m.height > 0)
                    a.modes.push_back(ModeOf(m));
            if (a.modes.empty() && d.desktop.width > 0)
                a.modes.push_back(a.desktop);
            m_aAdapters.push_back(std::move(a));
        }
        if (m_aAdapters.empty())
        {
            SAdapter a;
            a.description = "Software adapter";
            for (const auto& m : kSoftwareModes)
                a.modes.push_back({m.w, m.h, 60, D3DFMT_X8R8G8B8});
            a.desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
            m_aAdapters.push_back(std::move(a));
        }
    }

    UINT GetAdapterCount() override { return static_cast<UINT>(m_aAdapters.size()); }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* id) override
    {
        if (adapter >= m_aAdapters.size() || !id)
            return D3DERR_INVALIDCALL;
        *id = {};
        std::snprintf(id->Description, sizeof(id->Description), "%s", m_aAdapters[adapter].description.c_str());
        return S_OK;
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override
    {
        if (adapter >= m_aAdapters.size() || !caps || type != D3DDEVTYPE_HAL)
            return D3DERR_INVALIDCALL;
        *caps = CurrentDeviceCaps();
        caps->AdapterOrdinal = adapter;
        return S_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) override
    {
        if (device)
            *device = nullptr;
        if (adapter >= m_aAdapters.size() || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_NULLREF))
            return D3DERR_INVALIDCALL;
        // The null-reference type gives the device that draws nothing.
        return plat::CreateDevice(type == D3DDEVTYPE_NULLREF ? EDeviceBackEnd::Null : EDeviceBackEnd::OpenGL,
                                  focusWindow, behaviour, params, device);
    }

    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back, BOOL) override
    {
        if (adapter >= m_aAdapters.size() || type != D3DDEVTYPE_HAL)
            return D3DERR_INVALIDCALL;
        if (display != D3DFMT_X8R8G8B8 && display != D3DFMT_R5G6B5)
            return D3DERR_NOTAVAILABLE;
        return IsColourFormat(back) ? S_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                              D3DFORMAT format) override
    {
        if (adapter >= m_aAdapters.size() || type != D3DDEVTYPE_HAL)
            return D3DERR_INVALIDCALL;
        if (usage & D3DUSAGE_DEPTHSTENCIL)
            return IsDepthFormat(format) ? S_OK : D3DERR_NOTAVAILABLE;
        if (usage & D3DUSAGE_RENDERTARGET)
            return IsColourFormat(format) || IsFloatTarget(format) ? S_OK : D3DERR_NOTAVAILABLE;
        // Textures: every colour format the device knows.
        return GetFormatInfo(format) && !plat::IsDepthFormat(format) ? S_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT target, D3DFORMAT depth) override
    {
        if (adapter >= m_aAdapters.size() || type != D3DDEVTYPE_HAL)
            return D3DERR_INVALIDCALL;
        return IsColourFormat(target) && IsDepthFormat(depth) ? S_OK : D3DERR_NOTAVAILABLE;
    }

    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override
    {
        UINT n = 0;
        if (adapter < m_aAdapters.size())
            for (const D3DDISPLAYMODE& m : m_aAdapters[adapter].modes)
                n += m.Format == format ? 1 : 0;
        return n;
    }

    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override
    {
        if (adapter >= m_aAdapters.size() || !out)
            return D3DERR_INVALIDCALL;
        for (const D3DDISPLAYMODE& m : m_aAdapters[adapter].modes)
            if (m.Format == format && mode-- == 0)
            {
                *out = m;
                return S_OK;
            }
        return D3DERR_INVALIDCALL;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) override
    {
        if (adapter >= m_aAdapters.size() || !out)
            return D3DERR_INVALIDCALL;
        *out = m_aAdapters[adapter].desktop;
        return S_OK;
    }

    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, BOOL, int32_t samples,
                                       DWORD* quality) override
    {
        if (adapter >= m_aAdapters.size() || type != D3DDEVTYPE_HAL)
            return D3DERR_INVALIDCALL;
        if (samples != 0 && samples != 2 && samples != 4 && samples != 8)
            return D3DERR_NOTAVAILABLE;
        if (quality)
            *quality = 1;
        return S_OK;
    }

    ULONG Release() override
    {
        delete this;
        return 0;
    }

private:
    static bool IsColourFormat(D3DFORMAT f)
    {
        return f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8 || f == D3DFMT_R5G6B5;
    }
    static bool IsDepthFormat(D3DFORMAT f)
    {
        return f == D3DFMT_D24S8 || f == D3DFMT_D24X8 || f == D3DFMT_D16 || f == D3DFMT_D32;
    }
    static bool IsFloatTarget(D3DFORMAT f)
    {
        return f == D3DFMT_R32F || f == D3DFMT_A16B16G16R16F || f == D3DFMT_A16B16G16R16 || f == D3DFMT_G16R16F ||
               f == D3DFMT_R16F || f == D3DFMT_A32B32G32R32F || f == D3DFMT_G32R32F;
    }

    std::vector<SAdapter> m_aAdapters;
};

} // namespace

IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    return new CSystemDirect3D9;
}

} // namespace plat
