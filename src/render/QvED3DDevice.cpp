#include "render/QvED3DDevice.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/InputEngine.h"
#include "core/QvELog.h"
#include "platform/d3dx/D3DXMath.h"
#include "render/QvEPostProcess.h"
#include "render/QvEVertexBuffer.h"
#include "render/shaders/QvEShaderSignature.h"
#include "render/textures/QvETexture.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvESceneHooks.h"

using namespace plat;

SQvEDeviceApp g_tDeviceApp;
CQvED3DDevice* g_pQvED3DDevice = nullptr;
CQvEMatrix g_mWorld;
CQvEMatrix g_mClipToTexture;

namespace {

// Every render state the device knows, in the order they are sent again after a reset.
constexpr int16_t kStateList[] = {7,   8,   9,   14,  15,  16,  19,  20,  22,  23,  24,  25,  26,  27,  28,  29,  34,
                                  35,  36,  37,  38,  48,  52,  53,  54,  55,  56,  57,  58,  59,  60,  128, 129, 130,
                                  131, 132, 133, 134, 135, 136, 137, 139, 140, 141, 142, 143, 145, 146, 147, 148, 151,
                                  152, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 165, 166, 167, 168, 170, 171,
                                  174, 175, 176, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191,
                                  192, 193, 194, 195, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, -1};
static_assert(sizeof(kStateList) / sizeof(kStateList[0]) == 102);

constexpr DWORD FloatBits(float f) { return std::bit_cast<DWORD>(f); }

struct SStateDefault
{
    DWORD state;
    DWORD value;
};

// Defaults forced at creation; 136 and 161 depend on the device and are set apart.
constexpr SStateDefault kStateDefaults[] = {
    {7, 1},
    {8, 3},
    {9, 2},
    {14, 1},
    {15, 0},
    {16, 1},
    {19, 2},
    {20, 1},
    {22, 3},
    {23, 4},
    {24, 0},
    {25, 8},
    {26, 0},
    {27, 0},
    {28, 0},
    {29, 1},
    {34, 0},
    {35, 0},
    {36, 0},
    {37, FloatBits(1.0f)},
    {38, FloatBits(1.0f)},
    {48, 0},
    {52, 0},
    {53, 1},
    {54, 1},
    {55, 1},
    {56, 8},
    {57, 0},
    {58, 0xFFFFFFFF},
    {59, 0xFFFFFFFF},
    {60, 0xFFFFFFFF},
    {128, 0},
    {129, 0},
    {130, 0},
    {131, 0},
    {132, 0},
    {133, 0},
    {134, 0},
    {135, 0},
    {198, 0},
    {199, 0},
    {200, 0},
    {201, 0},
    {202, 0},
    {203, 0},
    {204, 0},
    {205, 0},
    {137, 0},
    {139, 0},
    {140, 0},
    {141, 1},
    {142, 0},
    {143, 0},
    {145, 1},
    {146, 2},
    {147, 0},
    {148, 0},
    {151, 0},
    {152, 0},
    {156, 0},
    {157, 0},
    {158, FloatBits(1.0f)},
    {159, 0},
    {160, 0},
    {162, 0xFFFFFFFF},
    {163, 0},
    {167, 0},
    {170, 0},
    {168, 15},
    {171, 1},
    {174, 0},
    {175, 0},
    {176, 0},
    {178, FloatBits(1.0f)},
    {179, FloatBits(1.0f)},
    {180, 0},
    {181, 0},
    {182, FloatBits(1.0f)},
    {183, 0},
    {184, 0},
    {185, 0},
    {186, 1},
    {187, 1},
    {188, 1},
    {189, 8},
    {190, 15},
    {191, 15},
    {192, 15},
    {193, 0xFFFFFFFF},
    {194, 0},
    {206, 0},
    {207, 2},
    {208, 1},
    {209, 1},
};

UINT NextPowerOfTwo(UINT v)
{
    UINT p = 1;
    while (p < v && p < 0x80000000u)
        p <<= 1;
    return p;
}

UINT DepthSize(UINT size, const D3DCAPS9& caps)
{
    return (caps.TextureCaps & D3DPTEXTURECAPS_POW2) ? NextPowerOfTwo(size) : size;
}

D3DVIEWPORT9 FullViewport(UINT width, UINT height) { return {0, 0, width, height, 0.0f, 1.0f}; }

} // namespace

namespace {

// Without a device wrapper the input engine's own check stands in.
bool CheckInputResult(HRESULT hr, const char* message, bool reportOnce)
{
    if (CQvED3DDevice* device = g_pQvED3DDevice)
        return device->CheckResult(hr, message, reportOnce);
    return QvEInputOwnResultCheck(hr, message, reportOnce);
}

} // namespace

CQvED3DDevice::CQvED3DDevice(IDirect3D9* d3d)
{
    m_pD3D = d3d;
    if (!m_pD3D)
    {
        m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
        m_bOwnsD3D = m_pD3D != nullptr;
    }
    if (!m_pD3D)
        LogPrintf("#![CQvED3DDevice::CQvED3DDevice] Error al inicializar DirectX. Comprueba que estás usando las "
                  "librerías adecuadas");
    for (DWORD& v : m_aRenderStates)
        v = QV_STATE_UNSET;
    for (auto& sampler : m_aSamplerStates)
        for (DWORD& v : sampler)
            v = QV_STATE_UNSET;
    m_mProjection.m[0][0] = -1.0f;
    m_pSignature = new CQvEShaderSignature;
    if (!g_pQvED3DDevice)
        g_pQvED3DDevice = this;
    // Input failures go through the device wrapper in use, and share its report switch.
    QvESetInputResultCheck(&CheckInputResult);
}

CQvED3DDevice::~CQvED3DDevice()
{
    ReleaseDevice();
    delete m_pSignature;
    if (m_bOwnsD3D && m_pD3D)
        m_pD3D->Release();
    m_pD3D = nullptr;
    if (g_pQvED3DDevice == this)
        g_pQvED3DDevice = nullptr;
}

bool CQvED3DDevice::CheckResult(HRESULT hr, const char* description, bool reportOnce)
{
    if (SUCCEEDED(hr))
        return false;
    if (m_bReportErrors.load(std::memory_order_relaxed))
    {
        LogResult(hr, "#¡%s", description ? description : "");
        if (reportOnce)
            m_bReportErrors.store(false, std::memory_order_relaxed);
        if (hr == D3DERR_OUTOFVIDEOMEMORY && g_tDeviceApp.m_pfnOutOfVideoMemory)
            g_tDeviceApp.m_pfnOutOfVideoMemory();
    }
    return true;
}

bool CQvED3DDevice::CreateDevice(const D3DPRESENT_PARAMETERS& params)
{
    SQvEDeviceApp& app = g_tDeviceApp;
    if (!m_pD3D || m_pDevice)
        return m_pDevice != nullptr;
    m_tPresentParams = params;
    std::memset(m_aPinned, 0, sizeof(m_aPinned));

    if (app.m_pfnPrepareFpu && app.m_pfnPrepareFpu())
        m_uBehaviorFlags |= D3DCREATE_FPU_PRESERVE;
    m_uBehaviorFlags |= D3DCREATE_MULTITHREADED;
    LogPrintf("#*Adapter=%d  DeviceType=%d  Behavior=%d\n", int(app.m_uAdapter), int(m_eDeviceType),
              int(m_uBehaviorFlags));

    if (SUCCEEDED(m_pD3D->GetAdapterDisplayMode(app.m_uAdapter, &app.m_tDisplayMode)) && !app.m_bFullScreen)
    {
        app.m_uRefreshRate = app.m_tDisplayMode.RefreshRate;
        m_tPresentParams.BackBufferFormat = app.m_tDisplayMode.Format;
        m_tPresentParams.FullScreen_RefreshRateInHz = 0;
    }

    const HRESULT hr = m_pD3D->CreateDevice(app.m_uAdapter, m_eDeviceType, app.m_hFocusWindow, m_uBehaviorFlags,
                                            &m_tPresentParams, &m_pDevice);
    if (FAILED(hr) || !m_pDevice)
    {
        LogResult(hr, "Error al CreateDevice: Behavior=%d, %dx%d '%s'", int(m_uBehaviorFlags),
                  int(m_tPresentParams.BackBufferWidth), int(m_tPresentParams.BackBufferHeight),
                  D3DFormatName(uint32_t(m_tPresentParams.BackBufferFormat)));
        m_pDevice = nullptr;
        return false;
    }

    m_uTextureMemory = m_pDevice->GetAvailableTextureMem();
    D3DMATRIX identity{};
    for (int i = 0; i < 4; ++i)
        identity.m[i][i] = 1.0f;
    m_pDevice->SetTransform(D3DTS_VIEW, &identity);

    std::memset(&m_tCaps, 0, sizeof(m_tCaps));
    const HRESULT capsResult = m_pDevice->GetDeviceCaps(&m_tCaps);
    if (FAILED(capsResult))
        LogResult(capsResult, "Al GetDeviceCaps");
    const DWORD psMajor = (m_tCaps.PixelShaderVersion >> 8) & 0xFF, psMinor = m_tCaps.PixelShaderVersion & 0xFF;
    const DWORD vsMajor = (m_tCaps.VertexShaderVersion >> 8) & 0xFF, vsMinor = m_tCaps.VertexShaderVersion & 0xFF;
    LogPrintf("#*[D3DDevice] soporta ps_%d_%d \n", int(psMajor), int(psMinor));
    LogPrintf("#*[D3DDevice] soporta vs_%d_%d \n", int(vsMajor), int(vsMinor));

    // One shader model for both stages where the device allows it.
    DWORD vsModel = vsMajor, psModel = psMajor;
    if (m_tCaps.PixelShaderVersion >= D3DPS_VERSION(3, 0) && m_tCaps.VertexShaderVersion >= D3DVS_VERSION(3, 0))
        vsModel = psModel = 3;
    else if (m_tCaps.PixelShaderVersion >= D3DPS_VERSION(2, 0) && m_tCaps.VertexShaderVersion >= D3DVS_VERSION(2, 0))
        vsModel = psModel = 2;
    std::snprintf(m_szVertexProfile, sizeof(m_szVertexProfile), "vs_%d_%d", int(vsModel), 0);
    std::snprintf(m_szPixelProfile, sizeof(m_szPixelProfile), "ps_%d_%d", int(psModel), 0);
    m_uVertexShaderVersion = D3DVS_VERSION(vsModel, 0);
    m_uPixelShaderVersion = D3DPS_VERSION(psModel, 0);
    LogPrintf("#*[D3DDevice] activamos ps_%d_%d \n", int(psModel), 0);
    LogPrintf("#*[D3DDevice] activamos vs_%d_%d \n", int(vsModel), 0);

    m_pDevice->GetCreationParameters(&m_tCreation);
    if (!(m_tCreation.BehaviorFlags & D3DCREATE_PUREDEVICE))
    {
        for (const int16_t* s = kStateList; *s >= 0; ++s)
            m_pDevice->GetRenderState(DWORD(*s), &m_aRenderStates[*s]);
        for (DWORD sampler = 0; sampler < kSamplerCount; ++sampler)
            for (DWORD type = 1; type < kSamplerStateCount; ++type)
                m_pDevice->GetSamplerState(sampler, type, &m_aSamplerStates[sampler][type]);
    }

    IDirect3DSurface9* back = nullptr;
    if (SUCCEEDED(m_pDevice->GetRenderTarget(0, &back)) && back)
        back->GetDesc(&m_tBackBufferDesc);
    m_tDefaultState.m_pColor = back;

    const UINT depthWidth = DepthSize(app.m_uBackBufferWidth, m_tCaps);
    const UINT depthHeight = DepthSize(app.m_uBackBufferHeight, m_tCaps);
    IDirect3DSurface9* depth = nullptr;
    if (!CheckResult(m_pDevice->CreateDepthStencilSurface(
                         depthWidth, depthHeight, m_tPresentParams.AutoDepthStencilFormat,
                         m_tBackBufferDesc.MultiSampleType, m_tBackBufferDesc.MultiSampleQuality,
                         (m_tPresentParams.Flags & D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL) ? TRUE : FALSE, &depth,
                         nullptr),
                     "#!CQvED3DDevice haciendo CreateDepthStencilSurface"))
        CheckResult(m_pDevice->SetDepthStencilSurface(depth), "#!CQvED3DDevice haciendo SetDepthStencilSurface");
    m_tDefaultState.m_pDepth = depth;

    CheckResult(m_pD3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, app.m_eAdapterFormat,
                                               m_tPresentParams.BackBufferFormat,
                                               m_tPresentParams.AutoDepthStencilFormat),
                "CQvED3DDevice haciendo CheckDepthStencilMatch");

    m_tDefaultState.m_pColor1 = nullptr;
    m_tCurrentState = m_tDefaultState;

    if (IsMultisampled())
    {
        IDirect3DSurface9* pooled = nullptr;
        CheckResult(m_pDevice->CreateDepthStencilSurface(app.m_uBackBufferWidth, app.m_uBackBufferHeight,
                                                         m_tPresentParams.AutoDepthStencilFormat, D3DMULTISAMPLE_NONE,
                                                         0, FALSE, &pooled, nullptr),
                    "CQvED3DDevice haciendo CreateDepthStencilSurface");
        m_mapDepthPool[{app.m_uBackBufferWidth, app.m_uBackBufferHeight}] = pooled;
    }

    D3DVIEWPORT9 viewport{(app.m_uBackBufferWidth - app.m_uViewWidth) >> 1,
                          (app.m_uBackBufferHeight - app.m_uViewHeight) >> 1,
                          app.m_uViewWidth,
                          app.m_uViewHeight,
                          0.0f,
                          1.0f};
    m_tDefaultState.m_tViewport = viewport;
    SetViewport(viewport);

    SetRenderState(161, IsMultisampled() ? 1 : 0, true);
    SetRenderState(162, 0xFFFFFFFF, true);

    m_uClipping &= ~3u;
    if (m_tCaps.GuardBandLeft < -100000.0f && m_tCaps.GuardBandRight > 100000.0f && m_tCaps.GuardBandTop < -100000.0f &&
        m_tCaps.GuardBandBottom > 100000.0f)
        m_uClipping |= (m_tCaps.PrimitiveMiscCaps & D3DPMISCCAPS_CLIPTLVERTS) ? 3u : 2u;
    LogPrintf("#*[Device] Clipping %s. Flag=%d. bandGuard=%.0f,%.0f,%.0f,%.0f\n",
              (m_uClipping & 1) ? "automático" : "manual", int(m_tCaps.PrimitiveMiscCaps & D3DPMISCCAPS_CLIPTLVERTS),
              double(m_tCaps.GuardBandLeft), double(m_tCaps.GuardBandRight), double(m_tCaps.GuardBandTop),
              double(m_tCaps.GuardBandBottom));

    const DWORD filter = m_tCaps.TextureFilterCaps;
    m_uMagFilter = (filter & D3DPTFILTERCAPS_MAGFANISOTROPIC) ? D3DTEXF_ANISOTROPIC
                   : (filter & D3DPTFILTERCAPS_MAGFLINEAR)    ? D3DTEXF_LINEAR
                                                              : D3DTEXF_POINT;
    m_uMinFilter = (filter & D3DPTFILTERCAPS_MINFANISOTROPIC) ? D3DTEXF_ANISOTROPIC
                   : (filter & D3DPTFILTERCAPS_MINFLINEAR)    ? D3DTEXF_LINEAR
                                                              : D3DTEXF_POINT;
    m_uMipFilter = (filter & D3DPTFILTERCAPS_MIPFLINEAR) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    m_uMaxAnisotropy = m_tCaps.MaxAnisotropy < 2 ? m_tCaps.MaxAnisotropy : 2;

    for (const SStateDefault& d : kStateDefaults)
        SetRenderState(d.state, d.value, true);
    SetRenderState(136, (m_uClipping & 3) == 3 ? 0 : 1, true);
    SetRenderState(161, IsMultisampled() ? 1 : 0, true);

    for (DWORD sampler = 0; sampler < kSamplerCount; ++sampler)
    {
        SetSamplerState(sampler, D3DSAMP_MAGFILTER, m_uMagFilter, true);
        SetSamplerState(sampler, D3DSAMP_MINFILTER, m_uMinFilter, true);
        SetSamplerState(sampler, D3DSAMP_MIPFILTER, m_uMipFilter, true);
        SetSamplerState(sampler, D3DSAMP_MAXANISOTROPY, m_uMaxAnisotropy, true);
        SetSamplerState(sampler, D3DSAMP_MAXMIPLEVEL, 0, true);
        SetSamplerState(sampler, D3DSAMP_MIPMAPLODBIAS, 0, true);
    }

    m_bCanCalibrateGamma = (m_tCaps.Caps2 & D3DCAPS2_CANCALIBRATEGAMMA) != 0;
    m_bFullScreenGamma = (m_tCaps.Caps2 & D3DCAPS2_FULLSCREENGAMMA) != 0;

    if (m_uBehaviorFlags & D3DCREATE_PUREDEVICE)
        SetViewport(FullViewport(m_tPresentParams.BackBufferWidth, m_tPresentParams.BackBufferHeight));

    g_tVertexBuffer2D.Create(QV_VERTEX_BUFFER_2D_BYTES, true);
    CQvETexture::RestoreAll();
    return true;
}

void CQvED3DDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value, bool force, bool pin)
{
    if (state >= kRenderStateCount)
        return;
    if (IsPinned(state) && !force && !pin)
        return;
    if (pin)
        SetPinned(state, true);
    if (m_aRenderStates[state] == value && !force)
        return;
    m_aRenderStates[state] = value;
    if (m_pDevice)
        m_pDevice->SetRenderState(state, value);
}

DWORD CQvED3DDevice::GetRenderState(D3DRENDERSTATETYPE state) const
{
    return state < kRenderStateCount ? m_aRenderStates[state] : QV_STATE_UNSET;
}

bool CQvED3DDevice::IsPinned(D3DRENDERSTATETYPE state) const
{
    return state < 256 && (m_aPinned[state >> 5] >> (state & 31) & 1) != 0;
}

void CQvED3DDevice::SetPinned(D3DRENDERSTATETYPE state, bool pinned)
{
    if (state >= 256)
        return;
    if (pinned)
        m_aPinned[state >> 5] |= 1u << (state & 31);
    else
        m_aPinned[state >> 5] &= ~(1u << (state & 31));
}

void CQvED3DDevice::SetSamplerState(DWORD sampler, DWORD type, DWORD value, bool force)
{
    if (sampler < kSamplerCount && type < kSamplerStateCount)
    {
        if (m_aSamplerStates[sampler][type] == value && !force)
            return;
        m_aSamplerStates[sampler][type] = value;
    }
    if (m_pDevice)
        m_pDevice->SetSamplerState(sampler, type, value);
}

void CQvED3DDevice::GetSamplerState(DWORD sampler, DWORD type, DWORD* value)
{
    if (!value)
        return;
    if (sampler < kSamplerCount && type < kSamplerStateCount)
        *value = m_aSamplerStates[sampler][type];
    else if (m_pDevice)
        m_pDevice->GetSamplerState(sampler, type, value);
}

void CQvED3DDevice::SetCullFill(bool cull, bool wireframe)
{
    SetRenderState(22, cull ? 3 : 1);
    SetRenderState(8, wireframe ? 2 : 3);
}

void CQvED3DDevice::Clear(D3DCOLOR colour)
{
    if (m_pDevice)
        CheckResult(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0), "CQvED3DDevice haciendo Clear");
}

HRESULT CQvED3DDevice::Present(const RECT* source, const RECT* dest, HWND window)
{
    if (!m_pDevice)
        return D3DERR_INVALIDCALL;
    const HRESULT hr = m_pDevice->Present(source, dest, window, nullptr);
    if (FAILED(hr))
    {
        LogResultAlways(hr, "#!Error al Present en Idle");
        if (hr == D3DERR_DEVICELOST)
            m_bLost = true;
    }
    return hr;
}

HRESULT CQvED3DDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count)
{
    if (m_bLost || !m_pDevice)
        return D3DERR_DEVICELOST;
    const HRESULT hr = m_pDevice->DrawPrimitive(type, startVertex, count);
    if (hr == D3DERR_DEVICELOST)
        m_bLost = true;
    return hr;
}

HRESULT CQvED3DDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                            UINT startIndex, UINT count)
{
    if (m_bLost || !m_pDevice)
        return D3DERR_DEVICELOST;
    const HRESULT hr =
        m_pDevice->DrawIndexedPrimitive(type, baseVertex, minIndex, vertexCount, startIndex + m_uIndexBase, count);
    if (hr == D3DERR_DEVICELOST)
        m_bLost = true;
    return hr;
}

template <class TBuffer>
static HRESULT LockAny(CQvED3DDevice& device, TBuffer* buffer, UINT offset, UINT size, void** data, DWORD flags)
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    const HRESULT hr = buffer->Lock(offset, size, data, flags);
    if (hr == D3DERR_DEVICELOST)
        device.m_bLost = true;
    device.CheckResult(hr, "Error al hacer un Lock vertex/index buffer");
    return hr;
}

template <class TBuffer> static HRESULT UnlockAny(CQvED3DDevice& device, TBuffer* buffer)
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    const HRESULT hr = buffer->Unlock();
    if (hr == D3DERR_DEVICELOST)
        device.m_bLost = true;
    device.CheckResult(hr, "Error al hacer un Unlock vertex/index buffer");
    return hr;
}

HRESULT CQvED3DDevice::LockBuffer(IDirect3DVertexBuffer9* buffer, UINT offset, UINT size, void** data, DWORD flags)
{
    return LockAny(*this, buffer, offset, size, data, flags);
}

HRESULT CQvED3DDevice::LockBuffer(IDirect3DIndexBuffer9* buffer, UINT offset, UINT size, void** data, DWORD flags)
{
    return LockAny(*this, buffer, offset, size, data, flags);
}

HRESULT CQvED3DDevice::UnlockBuffer(IDirect3DVertexBuffer9* buffer) { return UnlockAny(*this, buffer); }

HRESULT CQvED3DDevice::UnlockBuffer(IDirect3DIndexBuffer9* buffer) { return UnlockAny(*this, buffer); }

// A new buffer's first contents: the whole buffer locked, copied, unlocked.
template <class TBuffer>
static HRESULT CopyInitialData(CQvED3DDevice& device, TBuffer* buffer, UINT size, const void* data)
{
    void* p = nullptr;
    const HRESULT hr = buffer->Lock(0, size, &p, D3DLOCK_NOSYSLOCK);
    if (!device.CheckResult(hr, "Error en CQvED3DDevice::CreateVertexBuffer"))
    {
        std::memcpy(p, data, size);
        buffer->Unlock();
    }
    return hr;
}

HRESULT CQvED3DDevice::CreateVertexBuffer(UINT size, DWORD usage, DWORD fvf, D3DPOOL pool,
                                          IDirect3DVertexBuffer9** buffer, const void* data)
{
    *buffer = nullptr;
    if (!m_pDevice)
        return D3DERR_INVALIDCALL;
    const HRESULT hr = m_pDevice->CreateVertexBuffer(size, usage, fvf, pool, buffer, nullptr);
    if (CheckResult(hr, "Error en CQvED3DDevice::CreateVertexBuffer"))
    {
        *buffer = nullptr;
        return hr;
    }
    return data ? CopyInitialData(*this, *buffer, size, data) : hr;
}

HRESULT CQvED3DDevice::CreateIndexBuffer(UINT size, DWORD usage, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                                         const void* data)
{
    *buffer = nullptr;
    if (!m_pDevice)
        return D3DERR_INVALIDCALL;
    const HRESULT hr = m_pDevice->CreateIndexBuffer(size, usage, D3DFMT_INDEX32, pool, buffer, nullptr);
    if (CheckResult(hr, "Error en CQvED3DDevice::CreateIndexBuffer"))
    {
        *buffer = nullptr;
        return hr;
    }
    return data ? CopyInitialData(*this, *buffer, size, data) : hr;
}

void CQvED3DDevice::SetTransform(DWORD type, const CQvEMatrix& matrix)
{
    if (type == D3DTS_PROJECTION)
    {
        m_mProjection = matrix;
        m_fDepthOffset = 0.0f;
        m_fDepthOffsetProduct = 0.0f;
    }
    else if (type == D3DTS_WORLD)
        g_mWorld = matrix;
}

void CQvED3DDevice::SetViewport(const D3DVIEWPORT9& viewport)
{
    m_tCurrentState.m_tViewport = viewport;
    MarkScreenMatrixOutOfDate();
    if (m_pDevice)
        m_pDevice->SetViewport(&viewport);
}

void CQvED3DDevice::UpdateScreenMatrix()
{
    const D3DVIEWPORT9& vp = m_tCurrentState.m_tViewport;
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    const float tanH = camera ? camera->m_fTanHalfFovH : 1.0f;
    const float tanV = camera ? camera->m_fTanHalfFovV : 1.0f;
    const float width = vp.Width ? float(vp.Width) : 1.0f;
    const float height = vp.Height ? float(vp.Height) : 1.0f;
    CQvEMatrix translate;
    D3DXMatrixTranslation(&translate, -float(vp.X), -float(vp.Y), 0.0f);
    CQvEMatrix scale;
    D3DXMatrixScaling(&scale, 2.0f * tanH / width, -2.0f * tanV / height, 0.5f / height);
    scale.m[3][0] = -tanH;
    scale.m[3][1] = tanV;
    scale.m[3][2] = 1.0f;
    m_mScreen = translate * scale;
    if (camera)
        m_mScreen = m_mScreen * camera->GetWorldMatrix();
    m_uClipping &= ~kScreenMatrixOutOfDate;
}

CQvEMatrix CQvED3DDevice::PixelToClipMatrix() const
{
    const D3DVIEWPORT9& vp = m_tCurrentState.m_tViewport;
    const float width = vp.Width ? float(vp.Width) : 1.0f;
    const float height = vp.Height ? float(vp.Height) : 1.0f;
    CQvEMatrix m;
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = -2.0f / height;
    m.m[3][0] = -1.0f - 2.0f * float(vp.X) / width;
    m.m[3][1] = 1.0f + 2.0f * float(vp.Y) / height;
    return m;
}

void CQvED3DDevice::SetScissorRect(const int32_t* rect)
{
    if (!rect)
        return;
    const D3DVIEWPORT9& vp = m_tCurrentState.m_tViewport;
    const int64_t left = vp.X, top = vp.Y, right = int64_t(vp.X) + vp.Width, bottom = int64_t(vp.Y) + vp.Height;
    auto clamp = [](int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); };
    RECT r;
    r.left = LONG(clamp(rect[0], left, right));
    r.top = LONG(clamp(rect[1], top, bottom));
    r.right = LONG(clamp(rect[2], left, right));
    r.bottom = LONG(clamp(rect[3], top, bottom));
    if (m_pDevice)
        m_pDevice->SetScissorRect(&r);
}

void CQvED3DDevice::SetDepthOffset(float value)
{
    if (m_mProjection.m[0][0] == -1.0f)
        return;
    m_fDepthOffset = value;
    m_fDepthOffsetProduct = value * m_fDepthOffsetScale;
}

void CQvED3DDevice::ApplyGamma(float gamma)
{
    if (!m_bFullScreenGamma || !m_pDevice)
        return;
    const double p = std::log(double(gamma) * 0.5) / std::log(0.5);
    D3DGAMMARAMP ramp{};
    for (int i = 0; i < 256; ++i)
    {
        const double v = std::pow(double(i) / 255.0, p) * 65535.0;
        const WORD w = WORD(v >= 65535.0 ? 65535u : (v > 0.0 ? uint32_t(v) : 0u));
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = w;
    }
    m_pDevice->SetGammaRamp(0, m_bCanCalibrateGamma ? D3DSGR_CALIBRATE : D3DSGR_NO_CALIBRATION, &ramp);
    LogPrintf("CQvED3DDevice::ApplyGamma %.02f\n", double(gamma));
}

void CQvED3DDevice::EnsureDepthSurface(UINT width, UINT height)
{
    IDirect3DSurface9* remembered = m_mapDepthPool.empty() ? nullptr : m_mapDepthPool.begin()->second;
    if (!m_mapDepthPool.empty())
    {
        const auto& key = m_mapDepthPool.begin()->first;
        if (width > key.first || height > key.second)
            ReleaseDepthPool();
    }
    if (width < g_tDeviceApp.m_uViewWidth)
        width = g_tDeviceApp.m_uViewWidth;
    if (height < g_tDeviceApp.m_uViewHeight)
        height = g_tDeviceApp.m_uViewHeight;
    if (!m_mapDepthPool.empty() || !IsMultisampled() || !m_pDevice)
        return;
    IDirect3DSurface9* surface = nullptr;
    if (CheckResult(m_pDevice->CreateDepthStencilSurface(width, height, m_tPresentParams.AutoDepthStencilFormat,
                                                         D3DMULTISAMPLE_NONE, 0, FALSE, &surface, nullptr),
                    "CQvED3DDevice haciendo CreateDepthStencilSurface"))
        surface = nullptr;
    m_mapDepthPool[{width, height}] = surface;
    // The old surface is gone: a current depth that was it takes the new one.
    if (remembered && m_tCurrentState.m_pDepth == remembered)
    {
        m_tCurrentState.m_pDepth = surface;
        CheckResult(m_pDevice->SetDepthStencilSurface(surface), "#!CQvED3DDevice haciendo SetDepthStencilSurface");
    }
}

void CQvED3DDevice::ReleaseDepthPool()
{
    for (auto& entry : m_mapDepthPool)
        ReleaseResource(entry.second);
    m_mapDepthPool.clear();
}

void CQvED3DDevice::SetRenderTarget(IDirect3DSurface9* colour, IDirect3DSurface9* depth, DWORD mask)
{
    if (!colour || !m_pDevice)
        return;
    D3DSURFACE_DESC desc{};
    colour->GetDesc(&desc);
    if (!depth)
    {
        if (desc.MultiSampleType == m_tBackBufferDesc.MultiSampleType)
            depth = m_tDefaultState.m_pDepth;
        else
        {
            EnsureDepthSurface(desc.Width, desc.Height);
            depth = m_mapDepthPool.empty() ? nullptr : m_mapDepthPool.begin()->second;
        }
    }
    if (colour != m_tCurrentState.m_pColor)
    {
        m_tCurrentState.m_pColor = colour;
        if (CheckResult(m_pDevice->SetRenderTarget(0, colour), "CQvED3DDevice haciendo SetRenderTarget"))
            return;
        m_tCurrentState.m_tViewport = FullViewport(desc.Width, desc.Height);
        MarkScreenMatrixOutOfDate();
    }
    if (depth != m_tCurrentState.m_pDepth)
    {
        m_tCurrentState.m_pDepth = depth;
        if (CheckResult(m_pDevice->SetDepthStencilSurface(depth), "CQvED3DDevice haciendo SetDepthStencilSurface"))
            return;
    }
    SetRenderState(168, mask);
}

void CQvED3DDevice::SetRenderTargetTexture(const CQvETexture& texture, DWORD mask)
{
    CQvETextureResource* res = texture.m_pResource;
    if (!res || !res->m_pSurface || !m_pDevice)
        return;
    if ((res->m_uFlags & QV_TEXTURE_MULTISAMPLED) && IsMultisampled())
        res->m_uFlags |= QV_TEXTURE_NEEDS_RESOLVE;
    SetRenderTarget(res->m_pSurface, (res->m_uFlags & QV_TEXTURE_OWN_DEPTH) ? res->m_pDepthSurface : nullptr, mask);
    if (m_tCurrentState.m_pColor1)
    {
        m_tCurrentState.m_pColor1 = nullptr;
        CheckResult(m_pDevice->SetRenderTarget(1, nullptr), "CQvED3DDevice haciendo SetRenderTarget");
    }
    res->m_uFlags &= ~QV_TEXTURE_CONTENTS_LOST;
}

void CQvED3DDevice::SetRenderTargetTextureArea(const CQvETexture& texture, const float* rect, DWORD mask)
{
    SetRenderTargetTexture(texture, mask);
    const CQvETextureResource* res = texture.m_pResource;
    if (!res || !rect)
        return;
    SetViewport({0, 0, DWORD(float(res->m_uWidth) * rect[2]), DWORD(float(res->m_uHeight) * rect[3]), 0.0f, 1.0f});
}

void CQvED3DDevice::GetRenderTargetState(SQvERenderTargetState& out, const CQvETexture* texture)
{
    if (texture && texture->m_pResource)
        EnsureDepthSurface(texture->m_pResource->m_uWidth, texture->m_pResource->m_uHeight);
    out = m_tCurrentState;
}

D3DVIEWPORT9 CQvED3DDevice::ViewportFromRect(const CQvETexture& texture, const float* rect)
{
    const CQvETextureResource* res = texture.m_pResource;
    const float w = res ? float(res->m_uWidth) : 0.0f, h = res ? float(res->m_uHeight) : 0.0f;
    return {DWORD(w * rect[0]),
            DWORD(h * rect[1]),
            DWORD(w * (rect[2] - rect[0])),
            DWORD(h * (rect[3] - rect[1])),
            0.0f,
            1.0f};
}

void CQvED3DDevice::OnLostDevice()
{
    m_bLost = true;
    ReleaseResource(m_tDefaultState.m_pColor);
    ReleaseResource(m_tDefaultState.m_pDepth);
    ReleaseDepthPool();
    m_tCurrentState.m_pColor = m_tCurrentState.m_pColor1 = m_tCurrentState.m_pDepth = nullptr;
}

HRESULT CQvED3DDevice::Reset(const D3DPRESENT_PARAMETERS* params)
{
    if (!m_pDevice)
        return D3DERR_INVALIDCALL;
    D3DPRESENT_PARAMETERS p = params ? *params : m_tPresentParams;
    const HRESULT hr = m_pDevice->Reset(&p);
    if (FAILED(hr))
        return hr;
    m_bLost = false;
    m_tPresentParams = p;
    return hr;
}

void CQvED3DDevice::ComputeScreenArea()
{
    const SQvEDeviceApp& app = g_tDeviceApp;
    uint32_t poolWidth = 0, poolHeight = 0;
    CQvEPostProcess::GetPoolSize(m_tBackBufferDesc.Width, m_tBackBufferDesc.Height, &poolWidth, &poolHeight);
    float right = poolWidth ? float(m_tBackBufferDesc.Width) / float(poolWidth) : 1.0f;
    float bottom = poolHeight ? float(m_tBackBufferDesc.Height) / float(poolHeight) : 1.0f;
    const float m = right > bottom ? right : bottom;
    if (m > 1.0f)
    {
        right /= m;
        bottom /= m;
    }
    m_fScreenArea[0] = m_fScreenArea[1] = 0.0f;
    m_fScreenArea[2] = right;
    m_fScreenArea[3] = bottom;
    m_fScreenAreaHalf[0] = right * 0.5f;
    m_fScreenAreaHalf[1] = bottom * 0.5f;
    // No noise texture yet: no tiling (never a division by zero).
    m_fNoiseTiling[0] = app.m_uNoiseWidth ? float(poolWidth) / float(app.m_uNoiseWidth) : 0.0f;
    m_fNoiseTiling[1] = app.m_uNoiseHeight ? float(poolHeight) / float(app.m_uNoiseHeight) : 0.0f;
    D3DXMatrixScaling(&g_mClipToTexture, 0.5f * right, -0.5f * bottom, 0.5f);
    g_mClipToTexture.m[3][0] = 0.5f * right;
    g_mClipToTexture.m[3][1] = 0.5f * bottom;
    g_mClipToTexture.m[3][2] = 0.5f;
}

void CQvED3DDevice::OnResetDevice()
{
    if (!m_pDevice)
        return;
    const SQvEDeviceApp& app = g_tDeviceApp;
    IDirect3DSurface9* back = nullptr;
    if (!CheckResult(m_pDevice->GetRenderTarget(0, &back),
                     "#!Error en CQvED3DDevice::OnResetDevice, al hacer GetRenderTarget") &&
        back)
    {
        back->GetDesc(&m_tBackBufferDesc);
        m_tPresentParams.MultiSampleType = m_tBackBufferDesc.MultiSampleType;
        m_tPresentParams.MultiSampleQuality = m_tBackBufferDesc.MultiSampleQuality;
    }
    m_tDefaultState.m_pColor = back;

    const UINT depthWidth = DepthSize(app.m_uBackBufferWidth, m_tCaps);
    const UINT depthHeight = DepthSize(app.m_uBackBufferHeight, m_tCaps);
    if (IsMultisampled())
    {
        IDirect3DSurface9* pooled = nullptr;
        if (CheckResult(m_pDevice->CreateDepthStencilSurface(depthWidth, depthHeight,
                                                             m_tPresentParams.AutoDepthStencilFormat,
                                                             D3DMULTISAMPLE_NONE, 0, FALSE, &pooled, nullptr),
                        "CQvED3DDevice haciendo CreateDepthStencilSurface"))
            pooled = nullptr;
        m_mapDepthPool[{depthWidth, depthHeight}] = pooled;
    }
    IDirect3DSurface9* depth = nullptr;
    if (CheckResult(m_pDevice->CreateDepthStencilSurface(depthWidth, depthHeight,
                                                         m_tPresentParams.AutoDepthStencilFormat,
                                                         m_tBackBufferDesc.MultiSampleType,
                                                         m_tBackBufferDesc.MultiSampleQuality, FALSE, &depth, nullptr),
                    "CQvED3DDevice haciendo CreateDepthStencilSurface"))
        depth = nullptr;
    m_tDefaultState.m_pDepth = depth;

    CheckResult(m_pD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, m_tPresentParams.BackBufferFormat, D3DUSAGE_DEPTHSTENCIL,
                                          D3DRTYPE_SURFACE, m_tPresentParams.AutoDepthStencilFormat),
                "CQvED3DDevice haciendo CheckDeviceFormat");
    CheckResult(m_pD3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, m_tPresentParams.BackBufferFormat,
                                               m_tPresentParams.BackBufferFormat,
                                               m_tPresentParams.AutoDepthStencilFormat),
                "CQvED3DDevice haciendo CheckDepthStencilMatch");
    CheckResult(m_pD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, m_tPresentParams.BackBufferFormat,
                                                   app.m_bFullScreen ? FALSE : TRUE, m_tPresentParams.MultiSampleType,
                                                   nullptr),
                "CQvED3DDevice haciendo CheckDeviceMultiSampleType");

    CheckResult(m_pDevice->SetDepthStencilSurface(depth),
                "#!Error en CQvED3DDevice::OnResetDevice, al hacer SetDepthStencilSurface");
    m_tDefaultState.m_pColor1 = nullptr;
    m_tDefaultState.m_tViewport = FullViewport(app.m_uViewWidth, app.m_uViewHeight);
    m_tCurrentState = m_tDefaultState;
    SetViewport(m_tDefaultState.m_tViewport);
    LogPrintf("#*Viewport en OnResetDevice: %d, %d  ->  %d, %d\n", 0, 0, int(app.m_uViewWidth), int(app.m_uViewHeight));

    ComputeScreenArea();
    CQvEPostProcess::CreateDeviceObjects();

    for (const int16_t* s = kStateList; *s >= 0; ++s)
        if (m_aRenderStates[*s] != QV_STATE_UNSET)
            m_pDevice->SetRenderState(DWORD(*s), m_aRenderStates[*s]);
    for (DWORD sampler = 0; sampler < kSamplerCount; ++sampler)
        for (DWORD type = 1; type < kSamplerStateCount; ++type)
            if (m_aSamplerStates[sampler][type] != QV_STATE_UNSET)
                m_pDevice->SetSamplerState(sampler, type, m_aSamplerStates[sampler][type]);
    SetRenderState(161, IsMultisampled() ? 1 : 0, true);
}

void CQvED3DDevice::ReleaseDevice()
{
    if (m_pSignature)
        m_pSignature->ReleaseAll();
    ReleaseResource(m_tDefaultState.m_pColor);
    ReleaseResource(m_tDefaultState.m_pDepth);
    ReleaseDepthPool();
    m_tCurrentState = SQvERenderTargetState{};
    if (m_pDevice)
    {
        // Buffers still held would keep the device alive.
        for (CQvEVertexBuffer* b = CQvEVertexBuffer::GetListHead(); b; b = b->m_pNext)
            b->Detach();
        for (CQvEIndexBuffer* b = CQvEIndexBuffer::GetListHead(); b; b = b->m_pNext)
            b->Release();
    }
    ReleaseResource(m_pDevice);
}

void CQvED3DDevice::EnumerateResolutions(TQvEDArray<CQvEResolution>& list)
{
    list.SetCount(0);
    const auto& modes = g_tDeviceApp.m_arrDisplayModes;
    for (uint32_t i = 0; i < modes.count; ++i)
    {
        const int32_t w = modes[i].first, h = modes[i].second;
        if (w < h)
            continue;
        bool known = false;
        for (uint32_t j = 0; j < list.count && !known; ++j)
            known = list[j].m_iWidth == w && list[j].m_iHeight == h;
        if (!known)
            list.Append(CQvEResolution{w, h});
    }
}

bool CQvEResolution::Validate()
{
    TQvEDArray<CQvEResolution> list;
    CQvED3DDevice::EnumerateResolutions(list);
    if (list.count == 0)
        return false;
    for (uint32_t i = 0; i < list.count; ++i)
        if (list[i].m_iWidth == m_iWidth && list[i].m_iHeight == m_iHeight)
            return false;
    const CQvEResolution* chosen = &list[0];
    for (uint32_t i = list.count; i-- > 0;)
        if (list[i].m_iWidth <= m_iWidth && list[i].m_iHeight <= m_iHeight)
        {
            chosen = &list[i];
            break;
        }
    m_iWidth = chosen->m_iWidth;
    m_iHeight = chosen->m_iHeight;
    return true;
}

void CQvED3DDevice::SetVertexBuffer(const CQvEVertexBuffer& buffer, D3DFVF fvf)
{
    m_uCurrentFVF = fvf;
    m_uStreamBits = QvEStreamBitsFromFVF(fvf);
    if (buffer.m_pBuffer && m_pDevice)
        m_pDevice->SetStreamSource(0, buffer.m_pBuffer, buffer.m_uLastStart, QvEStrideFromFVF(fvf));
}

void CQvED3DDevice::SetVertexStreams(const CQvEVertexStreams& streams)
{
    m_uCurrentFVF = 0;
    uint32_t bits = QV_STREAM_POSITION;
    for (int s = CQvEVertexStreams::Normals; s < CQvEVertexStreams::StreamCount; ++s)
        if (streams.Has(CQvEVertexStreams::EStream(s)))
            bits |= CQvEVertexStreams::kStreamBits[s];
    m_uStreamBits = bits;
    if (!m_pDevice)
        return;
    for (int s = 0; s < CQvEVertexStreams::StreamCount; ++s)
    {
        const CQvEVertexBuffer& b = streams.m_aStreams[s];
        if (b.m_pBuffer && (s == 0 || streams.Has(CQvEVertexStreams::EStream(s))))
            m_pDevice->SetStreamSource(UINT(s), b.m_pBuffer, b.m_uLastStart, CQvEVertexStreams::kElementSize[s]);
    }
}

// Scene hooks -----------------------------------------------------------

namespace {

bool HookHasScissorTest()
{
    return g_pQvED3DDevice && (g_pQvED3DDevice->m_tCaps.RasterCaps & D3DPRASTERCAPS_SCISSORTEST) != 0;
}

void HookSetScissor(const int32_t* rect)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d)
        return;
    if (!rect)
    {
        d->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
        return;
    }
    d->SetScissorRect(rect);
    d->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
}

void HookGetViewport(float* x, float* y, float* width, float* height)
{
    const D3DVIEWPORT9 vp = g_pQvED3DDevice ? g_pQvED3DDevice->m_tCurrentState.m_tViewport : D3DVIEWPORT9{};
    *x = float(vp.X);
    *y = float(vp.Y);
    *width = float(vp.Width);
    *height = float(vp.Height);
}

void HookMarkScreenMatrixDirty()
{
    if (g_pQvED3DDevice)
        g_pQvED3DDevice->MarkScreenMatrixOutOfDate();
}

void HookSetTransform(int which, const CQvEMatrix& matrix)
{
    if (g_pQvED3DDevice)
        g_pQvED3DDevice->SetTransform(DWORD(which), matrix);
}

} // namespace

void QvEInstallDeviceSceneHooks()
{
    g_tSceneHooks.hasScissorTest = HookHasScissorTest;
    g_tSceneHooks.setScissor = HookSetScissor;
    g_tSceneHooks.getViewport = HookGetViewport;
    g_tSceneHooks.markScreenMatrixDirty = HookMarkScreenMatrixDirty;
    g_tSceneHooks.setTransform = HookSetTransform;
}

// Scopes and pass state blocks ---------------------------------------------

CQvERenderStateScope::CQvERenderStateScope(D3DRENDERSTATETYPE state, DWORD value)
    : m_uState(state), m_uOldValue(g_pQvED3DDevice ? g_pQvED3DDevice->GetRenderState(state) : QV_STATE_UNSET),
      m_bWasPinned(g_pQvED3DDevice && g_pQvED3DDevice->IsPinned(state))
{
    if (g_pQvED3DDevice)
        g_pQvED3DDevice->SetRenderState(state, value, true, true);
}

CQvERenderStateScope::~CQvERenderStateScope()
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d)
        return;
    d->SetRenderState(m_uState, m_uOldValue, true, true);
    d->SetPinned(m_uState, m_bWasPinned);
}

void CQvERenderTargetScope::Begin(const CQvETexture& texture, uint32_t renderFlags, DWORD mask, bool noDepth)
{
    if (g_pRenderContext)
    {
        m_uSavedRenderFlags = g_pRenderContext->m_uRenderFlags;
        g_pRenderContext->m_uRenderFlags = renderFlags;
    }
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d)
        return;
    const CQvETextureResource* res = texture.m_pResource;
    const bool ownDepth = res && (res->m_uFlags & QV_TEXTURE_OWN_DEPTH) && res->m_pDepthSurface;
    d->GetRenderTargetState(m_tSaved, ownDepth || noDepth ? nullptr : &texture);
    d->SetRenderTargetTexture(texture, 7);
    m_uSavedMask = d->m_uColorWriteMask;
    d->m_uColorWriteMask = mask;
    d->SetRenderState(D3DRS_COLORWRITEENABLE, mask);
}

void CQvERenderTargetScope::End()
{
    if (g_pRenderContext)
        g_pRenderContext->m_uRenderFlags = m_uSavedRenderFlags;
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d)
        return;
    d->SetRenderTarget(m_tSaved.m_pColor, m_tSaved.m_pDepth, 7);
    if (m_tSaved.m_pColor1 != d->m_tCurrentState.m_pColor1 && d->m_pDevice)
    {
        d->m_tCurrentState.m_pColor1 = m_tSaved.m_pColor1;
        d->CheckResult(d->m_pDevice->SetRenderTarget(1, m_tSaved.m_pColor1), "CQvED3DDevice haciendo SetRenderTarget");
    }
    d->SetViewport(m_tSaved.m_tViewport);
    d->m_uColorWriteMask = m_uSavedMask;
    d->SetRenderState(D3DRS_COLORWRITEENABLE, m_uSavedMask);
}

namespace {

D3DBLEND AlphaFactor(D3DBLEND colour)
{
    switch (colour)
    {
    case 3: return 5;
    case 4: return 6;
    case 9: return 7;
    case 10: return 8;
    default: return colour;
    }
}

} // namespace

bool CQvEBlendState::Set(D3DBLENDOP op, D3DBLEND src, D3DBLEND dest, D3DBLENDOP alphaOp, D3DBLEND alphaSrc,
                         D3DBLEND alphaDest)
{
    m_uOp = op;
    m_uSrc = src;
    m_uDest = dest;
    m_uAlphaOp = alphaOp >= 255 ? op : alphaOp;
    m_uAlphaSrc = alphaSrc >= 255 ? AlphaFactor(src) : alphaSrc;
    m_uAlphaDest = alphaDest >= 255 ? AlphaFactor(dest) : alphaDest;
    m_bSeparate = m_uAlphaOp != m_uOp || m_uAlphaSrc != m_uSrc || m_uAlphaDest != m_uDest;
    return m_bSeparate;
}

void CQvEBlendState::Apply(DWORD mask) const
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d)
        return;
    d->SetRenderState(168, mask);
    d->SetRenderState(27, m_uOp != 6 ? 1 : 0);
    d->SetRenderState(19, m_uSrc);
    d->SetRenderState(20, m_uDest);
    d->SetRenderState(171, m_uOp);
    if (m_bSeparate)
    {
        d->SetRenderState(206, 1);
        d->SetRenderState(209, m_uAlphaOp);
        d->SetRenderState(207, m_uAlphaSrc);
        d->SetRenderState(208, m_uAlphaDest);
    }
    else
        d->SetRenderState(206, 0);
}

void CQvEDepthStencilState::SetBlock(const SQvEDepthStencilBlock& block)
{
    SQvEDepthStencilBlock* copy = new SQvEDepthStencilBlock(block);
    delete m_pBlock;
    m_pBlock = copy;
}

void CQvEDepthStencilState::Apply(const SQvEDepthStencilBlock* block, uint32_t fallbackBits)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d)
        return;
    if (!block)
    {
        d->SetRenderState(7, fallbackBits & 1);
        d->SetRenderState(14, (fallbackBits >> 1) & 1);
        d->SetRenderState(52, 0);
        return;
    }
    d->SetRenderState(7, block->m_uZEnable);
    d->SetRenderState(14, block->m_uZWrite ? 1 : 0);
    d->SetRenderState(23, block->m_uZFunc);
    d->SetRenderState(52, block->m_uStencilEnable);
    d->SetRenderState(58, block->m_uStencilMask);
    d->SetRenderState(59, block->m_uStencilWriteMask);
    d->SetRenderState(56, block->m_uStencilFunc);
    d->SetRenderState(55, block->m_uStencilPass);
    d->SetRenderState(53, block->m_uStencilFail);
    d->SetRenderState(54, block->m_uStencilZFail);
}
