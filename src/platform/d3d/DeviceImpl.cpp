// The device stand-in's calls: checks, state, references and the record.
#include "platform/d3d/DeviceImpl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace plat {

namespace {

std::mutex g_capsMutex;
bool g_bCapsOverridden = false;
D3DCAPS9 g_overrideCaps{};
char g_szRenderer[128] = "";

} // namespace

void SetRendererName(const char* name)
{
    std::lock_guard<std::mutex> lock(g_capsMutex);
    std::snprintf(g_szRenderer, sizeof g_szRenderer, "%s", name ? name : "");
}

const char* RendererName() { return g_szRenderer; }

bool IsSoftwareRenderer()
{
    std::lock_guard<std::mutex> lock(g_capsMutex);
    std::string name = g_szRenderer;
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Mesa's rasterisers name themselves so; an unknown or missing name counts as a graphics card.
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software"})
        if (name.find(software) != std::string::npos)
            return true;
    return false;
}

D3DCAPS9 DefaultDeviceCaps()
{
    D3DCAPS9 c{};
    c.DeviceType = D3DDEVTYPE_HAL;
    c.Caps2 = D3DCAPS2_FULLSCREENGAMMA | D3DCAPS2_CANCALIBRATEGAMMA;
    c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    c.PrimitiveMiscCaps =
        D3DPMISCCAPS_CLIPTLVERTS | D3DPMISCCAPS_SEPARATEALPHABLEND | D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS;
    c.RasterCaps = D3DPRASTERCAPS_SCISSORTEST | D3DPRASTERCAPS_ANISOTROPY;
    c.TextureCaps = D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_MIPMAP;
    c.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MINFANISOTROPIC |
                          D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                          D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC;
    c.CubeTextureFilterCaps = c.TextureFilterCaps;
    c.StencilCaps = D3DSTENCILCAPS_ALL;
    c.MaxTextureWidth = kMaxTextureSize;
    c.MaxTextureHeight = kMaxTextureSize;
    c.MaxAnisotropy = 16;
    c.GuardBandLeft = -1.0e8f;
    c.GuardBandTop = -1.0e8f;
    c.GuardBandRight = 1.0e8f;
    c.GuardBandBottom = 1.0e8f;
    c.MaxSimultaneousTextures = 8;
    c.MaxStreams = kMaxStreams;
    c.MaxPrimitiveCount = 0xFFFFFF;
    c.MaxVertexIndex = 0xFFFFFF;
    c.VertexShaderVersion = D3DVS_VERSION(3, 0);
    c.MaxVertexShaderConst = 256;
    c.PixelShaderVersion = D3DPS_VERSION(3, 0);
    c.NumSimultaneousRTs = 2;
    return c;
}

void OverrideDeviceCaps(const D3DCAPS9* caps)
{
    std::lock_guard<std::mutex> lock(g_capsMutex);
    g_bCapsOverridden = caps != nullptr;
    if (caps)
        g_overrideCaps = *caps;
}

D3DCAPS9 CurrentDeviceCaps()
{
    std::lock_guard<std::mutex> lock(g_capsMutex);
    return g_bCapsOverridden ? g_overrideCaps : DefaultDeviceCaps();
}

bool SDeviceRecord::operator==(const SDeviceRecord& o) const
{
    return kind == o.kind && args == o.args && z == o.z && targets == o.targets && depth == o.depth &&
           viewport.X == o.viewport.X && viewport.Y == o.viewport.Y && viewport.Width == o.viewport.Width &&
           viewport.Height == o.viewport.Height && viewport.MinZ == o.viewport.MinZ &&
           viewport.MaxZ == o.viewport.MaxZ && scissor == o.scissor && vertexShader == o.vertexShader &&
           pixelShader == o.pixelShader && declaration == o.declaration && indices == o.indices &&
           streams == o.streams && streamOffsets == o.streamOffsets && streamStrides == o.streamStrides &&
           textures == o.textures && renderStates == o.renderStates && samplerStates == o.samplerStates &&
           constantsHash == o.constantsHash;
}

HRESULT CreateDevice(EDeviceBackEnd backEnd, HWND window, DWORD behaviour, D3DPRESENT_PARAMETERS* params,
                     IDirect3DDevice9** device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (!params)
        return D3DERR_INVALIDCALL;
    const HWND w = params->hDeviceWindow ? params->hDeviceWindow : window;
    std::unique_ptr<d3d::IBackEnd> be =
        backEnd == EDeviceBackEnd::Null ? d3d::MakeNullBackEnd() : d3d::MakeGlBackEnd(w);
    if (!be)
        return D3DERR_NOTAVAILABLE;
    auto* dev = new d3d::CDevice(std::move(be), w, behaviour);
    dev->SetRecording(backEnd == EDeviceBackEnd::Null);
    const HRESULT hr = dev->Start(*params);
    if (FAILED(hr))
    {
        dev->Release();
        return hr;
    }
    *device = dev;
    return D3D_OK;
}

void SimulateDeviceLost(IDirect3DDevice9* device)
{
    if (auto* d = dynamic_cast<d3d::CDevice*>(device))
        d->SetLost();
}

void BeginFrameProbe(IDirect3DDevice9* device)
{
    if (auto* d = dynamic_cast<d3d::CDevice*>(device))
        d->BeginProbe();
}

bool EndFrameProbe(IDirect3DDevice9* device)
{
    auto* d = dynamic_cast<d3d::CDevice*>(device);
    return d && d->EndProbe();
}

bool LastFrameRepeated(IDirect3DDevice9* device)
{
    auto* d = dynamic_cast<d3d::CDevice*>(device);
    return d && d->LastFrameRepeated();
}

void ForgetShownFrame(IDirect3DDevice9* device)
{
    if (auto* d = dynamic_cast<d3d::CDevice*>(device))
        d->ForgetShownFrame();
}

const std::vector<SDeviceRecord>* GetDeviceRecord(IDirect3DDevice9* device)
{
    auto* d = dynamic_cast<d3d::CDevice*>(device);
    return d ? &d->Record() : nullptr;
}

void ClearDeviceRecord(IDirect3DDevice9* device)
{
    if (auto* d = dynamic_cast<d3d::CDevice*>(device))
        d->Record().clear();
}

void SetDeviceRecording(IDirect3DDevice9* device, bool on)
{
    if (auto* d = dynamic_cast<d3d::CDevice*>(device))
        d->SetRecording(on);
}

uint32_t GetResourceId(IUnknownLike* resource)
{
    if (auto* b = dynamic_cast<d3d::CResourceBase*>(resource))
        return b->Id();
    if (auto* t = dynamic_cast<IDirect3DBaseTexture9*>(resource))
        if (d3d::CTextureStore* s = d3d::StoreOf(t))
            return s->Id();
    return 0;
}

namespace d3d {

namespace {

// The record that counts references for a resource (a level counts with its texture).
CResourceBase* CounterOf(CSurface* s) { return s->Owner() ? static_cast<CResourceBase*>(s->Owner()) : s; }

void Hold(CSurface* s)
{
    s->AddRef();
    CounterOf(s)->AddInternal();
}
void Drop(CSurface* s)
{
    CounterOf(s)->ReleaseInternal();
    s->Release();
}
void Hold(CTextureStore* t)
{
    t->StoreAddRef();
    t->AddInternal();
}
void Drop(CTextureStore* t)
{
    t->ReleaseInternal();
    t->StoreRelease();
}
template <class T> void Hold(T* r)
{
    r->AddRef();
    r->AddInternal();
}
template <class T> void Drop(T* r)
{
    r->ReleaseInternal();
    r->Release();
}

uint32_t IdOf(const CResourceBase* r) { return r ? r->Id() : 0; }

UINT VerticesOf(D3DPRIMITIVETYPE type, UINT primitives)
{
    switch (type)
    {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
    }
}

uint64_t ElementBytes(BYTE type)
{
    switch (type)
    {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_UBYTE4N: return 4;
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_SHORT4: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    default: return 16;
    }
}

bool IsRenderTargetSurface(CSurface* s) { return (s->Desc().Usage & D3DUSAGE_RENDERTARGET) != 0; }

} // namespace

template <class T> void CDevice::Bind(T*& slot, T* value)
{
    if (slot == value)
        return;
    if (value)
        Hold(value);
    T* old = slot;
    slot = value;
    if (old)
        Drop(old);
}

CDevice::CDevice(std::unique_ptr<IBackEnd> backEnd, HWND window, DWORD behaviour)
    : m_pBackEnd(std::move(backEnd)), m_caps(CurrentDeviceCaps())
{
    m_creation = {0, D3DDEVTYPE_HAL, window, behaviour};
    for (int i = 0; i < 256; ++i)
    {
        const auto v = static_cast<WORD>(i * 257);
        m_gamma.red[i] = m_gamma.green[i] = m_gamma.blue[i] = v;
    }
}

CDevice::~CDevice()
{
    UnbindAll();
    if (m_pBackBuffer)
        Drop(m_pBackBuffer);
    if (m_pAutoDepth)
        Drop(m_pAutoDepth);
    std::lock_guard<std::mutex> lock(m_registryMutex);
    for (CResourceBase* r : m_aResources)
        r->Orphan();
    m_aResources.clear();
}

ULONG CDevice::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CDevice::GiveDevice(CDevice* device, IDirect3DDevice9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = device;
    if (!device)
        return D3DERR_INVALIDCALL;
    device->AddRef();
    return D3D_OK;
}

uint32_t CDevice::Register(CResourceBase* resource)
{
    std::lock_guard<std::mutex> lock(m_registryMutex);
    m_aResources.insert(resource);
    return m_uNextId++;
}

void CDevice::Unregister(CResourceBase* resource)
{
    {
        std::lock_guard<std::mutex> lock(m_registryMutex);
        m_aResources.erase(resource);
    }
    m_pBackEnd->Forget(resource->Id());
}

bool CDevice::ReadBack(IUnknownLike* surface)
{
    auto* s = dynamic_cast<CSurface*>(surface);
    // A probe drew nothing: what it reads back is the last frame's, so its frame is drawn for real.
    if (m_bProbe)
        m_bFrameKeyed = false;
    // Only the thread that owns the context can read pixels back.
    return s && m_pBackEnd->OnOwnerThread() && m_pBackEnd->ReadBack(s);
}

void CDevice::ResetStates()
{
    auto& rs = m_state.renderStates;
    m_bRenderStatesKeyed = false;
    m_uSamplersKeyed = 0;
    rs.fill(0);
    rs[D3DRS_ZENABLE] = m_params.EnableAutoDepthStencil ? 1 : 0;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[9] = 2; // shade mode
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[16] = 1; // last pixel
    rs[D3DRS_SRCBLEND] = 2;
    rs[D3DRS_DESTBLEND] = 1;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = 4;
    rs[25] = 8; // alpha function
    rs[D3DRS_STENCILFAIL] = rs[D3DRS_STENCILZFAIL] = rs[D3DRS_STENCILPASS] = 1;
    rs[D3DRS_STENCILFUNC] = 8;
    rs[D3DRS_STENCILMASK] = rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
    rs[60] = 0xFFFFFFFF; // texture factor
    rs[136] = 1;         // clipping
    rs[137] = 1;         // lighting
    rs[141] = 1;         // colour vertex
    rs[145] = 1;
    rs[146] = 2;
    rs[158] = 0x3F800000; // point scale A, 1.0
    rs[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
    rs[D3DRS_COLORWRITEENABLE] = rs[190] = rs[191] = rs[192] = 0xF;
    rs[D3DRS_BLENDOP] = 1;
    rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFF;
    rs[D3DRS_SRCBLENDALPHA] = 2;
    rs[D3DRS_DESTBLENDALPHA] = 1;
    rs[D3DRS_BLENDOPALPHA] = 1;
    for (auto& s : m_state.samplerStates)
    {
        s.fill(0);
        s[D3DSAMP_ADDRESSU] = s[D3DSAMP_ADDRESSV] = s[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        s[D3DSAMP_MAGFILTER] = s[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        s[D3DSAMP_MAXANISOTROPY] = 1;
    }
    m_state.fvf = 0;
    m_state.vsFloat.fill(0.0f);
    m_state.psFloat.fill(0.0f);
    m_state.vsInt.fill(0);
    m_state.psInt.fill(0);
    m_state.vsBool.fill(0);
    m_state.psBool.fill(0);
}

void CDevice::UnbindAll()
{
    for (auto& t : m_state.targets)
        Bind(t, static_cast<CSurface*>(nullptr));
    Bind(m_state.depth, static_cast<CSurface*>(nullptr));
    for (auto& t : m_state.textures)
        Bind(t, static_cast<CTextureStore*>(nullptr));
    for (auto& s : m_state.streams)
    {
        Bind(s.buffer, static_cast<CVertexBuffer*>(nullptr));
        s.offset = s.stride = 0;
    }
    Bind(m_state.indices, static_cast<CIndexBuffer*>(nullptr));
    Bind(m_state.declaration, static_cast<CVertexDeclaration*>(nullptr));
    Bind(m_state.vertexShader, static_cast<CShader*>(nullptr));
    Bind(m_state.pixelShader, static_cast<CShader*>(nullptr));
}

HRESULT CDevice::Start(const D3DPRESENT_PARAMETERS& params)
{
    D3DPRESENT_PARAMETERS p = params;
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0)
        return D3DERR_INVALIDCALL;
    if (p.BackBufferFormat == D3DFMT_UNKNOWN)
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (p.BackBufferFormat != D3DFMT_X8R8G8B8 && p.BackBufferFormat != D3DFMT_A8R8G8B8)
        return D3DERR_NOTAVAILABLE;
    if (p.EnableAutoDepthStencil && !IsDepthFormat(p.AutoDepthStencilFormat))
        return D3DERR_INVALIDCALL;
    auto* back = new CSurface(this, p.BackBufferWidth, p.BackBufferHeight, p.BackBufferFormat, D3DUSAGE_RENDERTARGET,
                              p.MultiSampleType, p.MultiSampleQuality, D3DPOOL_DEFAULT);
    if (!back->Valid())
    {
        back->Release();
        return D3DERR_INVALIDCALL;
    }
    back->AddInternal();
    if (!m_pBackEnd->Start(back, m_creation.hFocusWindow))
    {
        back->ReleaseInternal();
        back->Release();
        return D3DERR_NOTAVAILABLE;
    }
    m_params = p;
    m_pBackBuffer = back;
    if (p.EnableAutoDepthStencil)
    {
        m_pAutoDepth = new CSurface(this, p.BackBufferWidth, p.BackBufferHeight, p.AutoDepthStencilFormat,
                                    D3DUSAGE_DEPTHSTENCIL, p.MultiSampleType, p.MultiSampleQuality, D3DPOOL_DEFAULT);
        m_pAutoDepth->AddInternal();
        Bind(m_state.depth, m_pAutoDepth);
    }
    ResetStates();
    Bind(m_state.targets[0], m_pBackBuffer);
    TargetChanged(m_pBackBuffer);
    return D3D_OK;
}

HRESULT CDevice::TestCooperativeLevel()
{
    if (!m_bLost)
        return D3D_OK;
    // The loss is over at once: the next test says the device can be reset.
    if (!m_bLossReported)
    {
        m_bLossReported = true;
        return D3DERR_DEVICELOST;
    }
    return D3DERR_DEVICENOTRESET;
}

UINT CDevice::GetAvailableTextureMem() { return 1024u << 20; }

HRESULT CDevice::GetDeviceCaps(D3DCAPS9* caps)
{
    if (!caps)
        return D3DERR_INVALIDCALL;
    *caps = m_caps;
    return D3D_OK;
}

HRESULT CDevice::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* params)
{
    if (!params)
        return D3DERR_INVALIDCALL;
    *params = m_creation;
    return D3D_OK;
}

HRESULT CDevice::Reset(D3DPRESENT_PARAMETERS* params)
{
    if (!params)
        return D3DERR_INVALIDCALL;
    m_bShownKnown = false;
    UnbindAll();
    {
        // Every default-pool resource must have been released by its owner first.
        std::lock_guard<std::mutex> lock(m_registryMutex);
        for (CResourceBase* r : m_aResources)
        {
            auto* s = dynamic_cast<CSurface*>(r);
            if (r->Pool() == D3DPOOL_DEFAULT && !(s && s->Owner()) && r->External() > 0)
                return D3DERR_INVALIDCALL;
        }
    }
    CSurface* oldBack = m_pBackBuffer;
    CSurface* oldDepth = m_pAutoDepth;
    m_pBackBuffer = m_pAutoDepth = nullptr;
    const D3DPRESENT_PARAMETERS old = m_params;
    HRESULT hr = Start(*params);
    if (FAILED(hr))
    {
        m_pBackBuffer = oldBack;
        m_pAutoDepth = oldDepth;
        m_params = old;
        Bind(m_state.targets[0], m_pBackBuffer);
        if (m_pAutoDepth)
            Bind(m_state.depth, m_pAutoDepth);
        return hr;
    }
    if (oldBack)
        Drop(oldBack);
    if (oldDepth)
        Drop(oldDepth);
    m_bLost = false;
    return D3D_OK;
}

void CDevice::Note(SDeviceRecord::EKind kind, const std::array<int64_t, 6>& args, float z)
{
    if (!m_bRecording)
        return;
    SDeviceRecord r;
    r.kind = kind;
    r.args = args;
    r.z = z;
    r.targets = {IdOf(m_state.targets[0]), IdOf(m_state.targets[1])};
    r.depth = IdOf(m_state.depth);
    r.viewport = m_state.viewport;
    r.scissor = {m_state.scissor.left, m_state.scissor.top, m_state.scissor.right, m_state.scissor.bottom};
    r.vertexShader = IdOf(m_state.vertexShader);
    r.pixelShader = IdOf(m_state.pixelShader);
    r.declaration = IdOf(m_state.declaration);
    r.indices = IdOf(m_state.indices);
    for (UINT i = 0; i < kMaxStreams; ++i)
    {
        r.streams[i] = IdOf(m_state.streams[i].buffer);
        r.streamOffsets[i] = m_state.streams[i].offset;
        r.streamStrides[i] = m_state.streams[i].stride;
    }
    for (UINT i = 0; i < kSamplerCount; ++i)
    {
        r.textures[i] = IdOf(m_state.textures[i]);
        for (UINT t = 0; t < kSamplerStateCount; ++t)
            r.samplerStates[i * kSamplerStateCount + t] = m_state.samplerStates[i][t];
    }
    r.renderStates = m_state.renderStates;
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(m_state.vsFloat.data(), sizeof(m_state.vsFloat));
    mix(m_state.psFloat.data(), sizeof(m_state.psFloat));
    mix(m_state.vsInt.data(), sizeof(m_state.vsInt));
    mix(m_state.psInt.data(), sizeof(m_state.psInt));
    mix(m_state.vsBool.data(), sizeof(m_state.vsBool));
    mix(m_state.psBool.data(), sizeof(m_state.psBool));
    r.constantsHash = h;
    if (m_aRecord.size() >= kMaxDeviceRecords)
        m_aRecord.erase(m_aRecord.begin(), m_aRecord.begin() + kMaxDeviceRecords / 2);
    m_aRecord.push_back(r);
}

HRESULT CDevice::Present(const RECT*, const RECT*, HWND window, const void*)
{
    if (m_bLost)
        return D3DERR_DEVICELOST;
    if (m_bProbe)
    {
        // A probe draws nothing: it only tells whether its frame is the one on screen.
        m_bProbeSame = EndFrameKey(true);
        return D3D_OK;
    }
    EndFrameKey(false);
    Note(SDeviceRecord::Present, {}, 0.0f);
    if (!m_pBackEnd->Present(m_pBackBuffer, m_gamma, window ? window : m_creation.hFocusWindow))
    {
        m_bShownKnown = false;
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT CDevice::GetBackBuffer(UINT swapChain, UINT index, int32_t, IDirect3DSurface9** surface)
{
    if (!surface || swapChain != 0 || index != 0 || !m_pBackBuffer)
        return D3DERR_INVALIDCALL;
    m_pBackBuffer->AddRef();
    *surface = m_pBackBuffer;
    return D3D_OK;
}

HRESULT CDevice::SetGammaRamp(UINT swapChain, DWORD, const D3DGAMMARAMP* ramp)
{
    if (!ramp || swapChain != 0)
        return D3DERR_INVALIDCALL;
    m_gamma = *ramp;
    return D3D_OK;
}

void CDevice::GetGammaRamp(UINT, D3DGAMMARAMP* ramp)
{
    if (ramp)
        *ramp = m_gamma;
}

HRESULT CDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                               IDirect3DTexture9** texture, void*)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const SFormatInfo* f = GetFormatInfo(format);
    if (!f || f->depth || width > m_caps.MaxTextureWidth || height > m_caps.MaxTextureHeight ||
        ((usage & D3DUSAGE_RENDERTARGET) && (pool != D3DPOOL_DEFAULT || f->blockSize > 1)))
        return D3DERR_INVALIDCALL;
    auto* t = new CTexture(this, width, height, levels, usage, format, pool);
    if (!t->Store().Valid())
    {
        t->Release();
        return D3DERR_INVALIDCALL;
    }
    *texture = t;
    return D3D_OK;
}

HRESULT CDevice::CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                   IDirect3DCubeTexture9** texture, void*)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const SFormatInfo* f = GetFormatInfo(format);
    if (!f || f->depth || edge > m_caps.MaxTextureWidth ||
        ((usage & D3DUSAGE_RENDERTARGET) && (pool != D3DPOOL_DEFAULT || f->blockSize > 1)))
        return D3DERR_INVALIDCALL;
    auto* t = new CCubeTexture(this, edge, levels, usage, format, pool);
    if (!t->Store().Valid())
    {
        t->Release();
        return D3DERR_INVALIDCALL;
    }
    *texture = t;
    return D3D_OK;
}

HRESULT CDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                                    void*)
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0 || length > kMaxImageBytes)
        return D3DERR_INVALIDCALL;
    *buffer = new CVertexBuffer(this, length, usage, pool);
    return D3D_OK;
}

HRESULT CDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                   IDirect3DIndexBuffer9** buffer, void*)
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0 || length > kMaxImageBytes || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *buffer = new CIndexBuffer(this, length, usage, format, pool);
    return D3D_OK;
}

HRESULT CDevice::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                    DWORD quality, BOOL, IDirect3DSurface9** surface, void*)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    const SFormatInfo* f = GetFormatInfo(format);
    if (!f || f->depth || f->blockSize > 1 || multiSample < 0 || multiSample > 16)
        return D3DERR_INVALIDCALL;
    auto* s = new CSurface(this, width, height, format, D3DUSAGE_RENDERTARGET, multiSample, quality, D3DPOOL_DEFAULT);
    if (!s->Valid())
    {
        s->Release();
        return D3DERR_INVALIDCALL;
    }
    *surface = s;
    return D3D_OK;
}

HRESULT CDevice::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                           DWORD quality, BOOL, IDirect3DSurface9** surface, void*)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (!IsDepthFormat(format) || multiSample < 0 || multiSample > 16)
        return D3DERR_INVALIDCALL;
    auto* s = new CSurface(this, width, height, format, D3DUSAGE_DEPTHSTENCIL, multiSample, quality, D3DPOOL_DEFAULT);
    if (!s->Valid())
    {
        s->Release();
        return D3DERR_INVALIDCALL;
    }
    *surface = s;
    return D3D_OK;
}

HRESULT CDevice::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                             const RECT* destRect, D3DTEXTUREFILTERTYPE filter)
{
    auto* src = dynamic_cast<CSurface*>(source);
    auto* dst = dynamic_cast<CSurface*>(dest);
    if (!src || !dst || src == dst || src->Device() != this || dst->Device() != this)
        return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC sd = src->Desc(), dd = dst->Desc();
    if (IsDepthFormat(sd.Format) != IsDepthFormat(dd.Format) || IsCompressedFormat(sd.Format) ||
        IsCompressedFormat(dd.Format) || (!IsRenderTargetSurface(dst) && !IsDepthFormat(dd.Format)))
        return D3DERR_INVALIDCALL;
    auto inside = [](const RECT& r, const D3DSURFACE_DESC& d) {
        return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
               r.right <= static_cast<LONG>(d.Width) && r.bottom <= static_cast<LONG>(d.Height);
    };
    const RECT s = sourceRect ? *sourceRect : RECT{0, 0, static_cast<LONG>(sd.Width), static_cast<LONG>(sd.Height)};
    const RECT d = destRect ? *destRect : RECT{0, 0, static_cast<LONG>(dd.Width), static_cast<LONG>(dd.Height)};
    if (!inside(s, sd) || !inside(d, dd))
        return D3DERR_INVALIDCALL;
    KeyCopy(src, s, dst, d, filter);
    if (m_bProbe)
        return D3D_OK;
    Note(SDeviceRecord::StretchRect, {src->Id(), dst->Id(), filter, 0, 0, 0}, 0.0f);
    return m_pBackEnd->StretchRect(src, s, dst, d, filter) ? D3D_OK : D3DERR_INVALIDCALL;
}

void CDevice::TargetChanged(CSurface* target)
{
    // A new first target brings a viewport and a scissor rectangle of its own size.
    const D3DSURFACE_DESC d = target->Desc();
    m_state.viewport = {0, 0, d.Width, d.Height, 0.0f, 1.0f};
    m_state.scissor = {0, 0, static_cast<LONG>(d.Width), static_cast<LONG>(d.Height)};
}

HRESULT CDevice::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
    if (index >= m_caps.NumSimultaneousRTs || index >= m_state.targets.size())
        return D3DERR_INVALIDCALL;
    auto* s = dynamic_cast<CSurface*>(surface);
    if (surface && (!s || s->Device() != this || !IsRenderTargetSurface(s)))
        return D3DERR_INVALIDCALL;
    if (index == 0 && !s)
        return D3DERR_INVALIDCALL;
    Bind(m_state.targets[index], s);
    if (index == 0)
        TargetChanged(s);
    return D3D_OK;
}

HRESULT CDevice::GetRenderTarget(DWORD index, IDirect3DSurface9** surface)
{
    if (!surface || index >= m_state.targets.size())
        return D3DERR_INVALIDCALL;
    *surface = m_state.targets[index];
    if (!*surface)
        return D3DERR_NOTFOUND;
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT CDevice::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    auto* s = dynamic_cast<CSurface*>(surface);
    if (surface && (!s || s->Device() != this || !IsDepthFormat(s->Desc().Format)))
        return D3DERR_INVALIDCALL;
    Bind(m_state.depth, s);
    return D3D_OK;
}

HRESULT CDevice::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = m_state.depth;
    if (!*surface)
        return D3DERR_NOTFOUND;
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT CDevice::BeginScene()
{
    if (m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = true;
    return D3D_OK;
}

HRESULT CDevice::EndScene()
{
    if (!m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = false;
    return D3D_OK;
}

HRESULT CDevice::Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil)
{
    if ((count > 0) != (rects != nullptr) || count > 1024)
        return D3DERR_INVALIDCALL;
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !m_state.depth)
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && !GetFormatInfo(m_state.depth->Desc().Format)->stencil)
        return D3DERR_INVALIDCALL;
    if (m_bLost)
        return D3D_OK;
    KeyClear(count, rects, flags, colour, z, stencil);
    if (m_bProbe)
        return D3D_OK;
    Note(SDeviceRecord::Clear, {flags, colour, stencil, count, 0, 0}, z);
    m_pBackEnd->Clear(m_state, count, rects, flags, colour, z, stencil);
    return D3D_OK;
}

HRESULT CDevice::SetTransform(DWORD, const D3DMATRIX* matrix)
{
    // The engine sends its matrices through shader constants; transforms are only accepted.
    return matrix ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT CDevice::SetViewport(const D3DVIEWPORT9* viewport)
{
    if (!viewport || !m_state.targets[0])
        return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC d = m_state.targets[0]->Desc();
    const uint64_t right = uint64_t(viewport->X) + viewport->Width;
    const uint64_t bottom = uint64_t(viewport->Y) + viewport->Height;
    if (viewport->Width == 0 || viewport->Height == 0 || right > d.Width || bottom > d.Height ||
        !(viewport->MinZ >= 0.0f && viewport->MinZ <= 1.0f && viewport->MaxZ >= 0.0f && viewport->MaxZ <= 1.0f))
        return D3DERR_INVALIDCALL;
    m_state.viewport = *viewport;
    return D3D_OK;
}

HRESULT CDevice::GetViewport(D3DVIEWPORT9* viewport)
{
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = m_state.viewport;
    return D3D_OK;
}

HRESULT CDevice::SetRenderState(DWORD state, DWORD value)
{
    if (state >= kRenderStateCount)
        return D3DERR_INVALIDCALL;
    if (m_state.renderStates[state] != value)
        m_bRenderStatesKeyed = false;
    m_state.renderStates[state] = value;
    return D3D_OK;
}

HRESULT CDevice::GetRenderState(DWORD state, DWORD* value)
{
    if (state >= kRenderStateCount || !value)
        return D3DERR_INVALIDCALL;
    *value = m_state.renderStates[state];
    return D3D_OK;
}

HRESULT CDevice::SetTexture(DWORD sampler, IDirect3DBaseTexture9* texture)
{
    if (sampler >= kSamplerCount)
        return sampler >= 257 && sampler <= 260 ? D3D_OK : D3DERR_INVALIDCALL; // vertex samplers unused
    CTextureStore* s = texture ? StoreOf(texture) : nullptr;
    if (texture && (!s || s->Device() != this))
        return D3DERR_INVALIDCALL;
    Bind(m_state.textures[sampler], s);
    return D3D_OK;
}

HRESULT CDevice::SetSamplerState(DWORD sampler, DWORD type, DWORD value)
{
    if (sampler >= kSamplerCount || type >= kSamplerStateCount)
        return sampler >= 257 && sampler <= 260 ? D3D_OK : D3DERR_INVALIDCALL;
    if (m_state.samplerStates[sampler][type] != value)
        m_uSamplersKeyed &= ~(1u << sampler);
    m_state.samplerStates[sampler][type] = value;
    return D3D_OK;
}

HRESULT CDevice::GetSamplerState(DWORD sampler, DWORD type, DWORD* value)
{
    if (sampler >= kSamplerCount || type >= kSamplerStateCount || !value)
        return D3DERR_INVALIDCALL;
    *value = m_state.samplerStates[sampler][type];
    return D3D_OK;
}

HRESULT CDevice::SetScissorRect(const RECT* rect)
{
    if (!rect || rect->left > rect->right || rect->top > rect->bottom)
        return D3DERR_INVALIDCALL;
    m_state.scissor = *rect;
    return D3D_OK;
}

HRESULT CDevice::GetScissorRect(RECT* rect)
{
    if (!rect)
        return D3DERR_INVALIDCALL;
    *rect = m_state.scissor;
    return D3D_OK;
}

HRESULT CDevice::DrawCommon(const SDrawCall& call)
{
    const UINT vertices = VerticesOf(call.type, call.primitives);
    if (vertices == 0 || call.primitives > m_caps.MaxPrimitiveCount)
        return D3DERR_INVALIDCALL;
    if (m_bLost)
        return D3DERR_DEVICELOST;
    // Vertices any stream of the declaration can give, so that no draw reads past a buffer.
    uint64_t available = UINT64_MAX;
    if (m_state.declaration)
        for (const D3DVERTEXELEMENT9& e : m_state.declaration->m_aElements)
        {
            const SStream& s = m_state.streams[e.Stream];
            if (!s.buffer)
                return D3DERR_INVALIDCALL;
            const uint64_t size = s.buffer->m_bytes.size();
            const uint64_t end = uint64_t(s.offset) + e.Offset + ElementBytes(e.Type);
            uint64_t n = 0;
            if (size >= end)
                n = s.stride ? (size - end) / s.stride + 1 : UINT64_MAX;
            available = std::min(available, n);
        }
    if (call.indexed)
    {
        CIndexBuffer* ib = m_state.indices;
        if (!ib)
            return D3DERR_INVALIDCALL;
        const uint64_t width = ib->m_format == D3DFMT_INDEX32 ? 4 : 2;
        if ((uint64_t(call.start) + vertices) * width > ib->m_bytes.size())
            return D3DERR_INVALIDCALL;
        // The smallest and largest index of the range, kept while the buffer and the range stay the same.
        SIndexRange& range = ib->m_checked;
        if (range.version != ib->m_version || range.start != call.start || range.count != vertices)
        {
            range = {ib->m_version, call.start, vertices, UINT32_MAX, 0};
            const uint8_t* p = ib->m_bytes.data() + uint64_t(call.start) * width;
            for (UINT i = 0; i < vertices; ++i)
            {
                uint32_t v;
                if (width == 4)
                    std::memcpy(&v, p + i * 4, 4);
                else
                {
                    uint16_t s;
                    std::memcpy(&s, p + i * 2, 2);
                    v = s;
                }
                range.lowest = std::min(range.lowest, v);
                range.highest = std::max(range.highest, v);
            }
        }
        if (int64_t(range.lowest) + call.baseVertex < 0 ||
            uint64_t(int64_t(range.highest) + call.baseVertex) >= available)
            return D3DERR_INVALIDCALL;
    }
    else if (uint64_t(call.start) + vertices > available)
        return D3DERR_INVALIDCALL;
    if (call.indexed)
        KeyDraw(call, uint32_t(int64_t(m_state.indices->m_checked.lowest) + call.baseVertex),
                uint32_t(int64_t(m_state.indices->m_checked.highest) + call.baseVertex));
    else
        KeyDraw(call, call.start, call.start + vertices - 1);
    if (m_bProbe)
        return D3D_OK;
    if (call.indexed)
        Note(SDeviceRecord::DrawIndexed, {call.type, call.baseVertex, call.primitives, 0, vertices, call.start}, 0.0f);
    else
        Note(SDeviceRecord::Draw, {call.type, call.start, call.primitives, 0, 0, 0}, 0.0f);
    // Without both shaders there is nothing the device can draw (no fixed pipeline).
    if (m_state.vertexShader && m_state.pixelShader && m_state.declaration)
        m_pBackEnd->Draw(m_state, call);
    return D3D_OK;
}

HRESULT CDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    SDrawCall c;
    c.type = type;
    c.start = startVertex;
    c.primitives = primitiveCount;
    return DrawCommon(c);
}

HRESULT CDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT, UINT, UINT startIndex,
                                      UINT primitiveCount)
{
    SDrawCall c;
    c.type = type;
    c.indexed = true;
    c.baseVertex = baseVertex;
    c.start = startIndex;
    c.primitives = primitiveCount;
    return DrawCommon(c);
}

HRESULT CDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration)
{
    if (!elements || !declaration)
        return D3DERR_INVALIDCALL;
    *declaration = nullptr;
    std::vector<D3DVERTEXELEMENT9> list;
    for (const D3DVERTEXELEMENT9* e = elements; e->Stream != 0xFF; ++e)
    {
        if (e->Stream >= kMaxStreams || e->Type > D3DDECLTYPE_UBYTE4N || list.size() >= 64)
            return D3DERR_INVALIDCALL;
        for (const D3DVERTEXELEMENT9& o : list)
            if (o.Usage == e->Usage && o.UsageIndex == e->UsageIndex)
                return D3DERR_INVALIDCALL;
        list.push_back(*e);
    }
    *declaration = new CVertexDeclaration(this, std::move(list));
    return D3D_OK;
}

HRESULT CDevice::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    auto* d = dynamic_cast<CVertexDeclaration*>(declaration);
    if (declaration && (!d || d->Device() != this))
        return D3DERR_INVALIDCALL;
    Bind(m_state.declaration, d);
    m_state.fvf = 0;
    return D3D_OK;
}

HRESULT CDevice::SetFVF(DWORD fvf)
{
    // Fixed formats are always drawn through a declaration the engine makes.
    m_state.fvf = fvf;
    return D3D_OK;
}

HRESULT CDevice::CreateVertexShader(const DWORD* code, IDirect3DVertexShader9** shader)
{
    if (!shader)
        return D3DERR_INVALIDCALL;
    *shader = nullptr;
    SShaderCode c;
    if (!ReadShaderCode(code, &c) || c.stage != EShaderStage::Vertex)
        return D3DERR_INVALIDCALL;
    *shader = new CShader(this, std::move(c));
    return D3D_OK;
}

HRESULT CDevice::CreatePixelShader(const DWORD* code, IDirect3DPixelShader9** shader)
{
    if (!shader)
        return D3DERR_INVALIDCALL;
    *shader = nullptr;
    SShaderCode c;
    if (!ReadShaderCode(code, &c) || c.stage != EShaderStage::Pixel)
        return D3DERR_INVALIDCALL;
    *shader = new CShader(this, std::move(c));
    return D3D_OK;
}

HRESULT CDevice::SetVertexShader(IDirect3DVertexShader9* shader)
{
    auto* s = dynamic_cast<CShader*>(shader);
    if (shader && (!s || s->Device() != this || s->m_code.stage != EShaderStage::Vertex))
        return D3DERR_INVALIDCALL;
    Bind(m_state.vertexShader, s);
    return D3D_OK;
}

HRESULT CDevice::SetPixelShader(IDirect3DPixelShader9* shader)
{
    auto* s = dynamic_cast<CShader*>(shader);
    if (shader && (!s || s->Device() != this || s->m_code.stage != EShaderStage::Pixel))
        return D3DERR_INVALIDCALL;
    Bind(m_state.pixelShader, s);
    return D3D_OK;
}

namespace {

template <class T, size_t N>
HRESULT SetRegisters(std::array<T, N>& file, UINT width, UINT start, const T* data, UINT count)
{
    if (!data || start > N / width || count > N / width - start)
        return D3DERR_INVALIDCALL;
    std::copy(data, data + size_t(count) * width, file.begin() + size_t(start) * width);
    return D3D_OK;
}

} // namespace

HRESULT CDevice::SetVertexShaderConstantF(UINT start, const float* data, UINT count)
{
    return SetRegisters(m_state.vsFloat, 4, start, data, count);
}

HRESULT CDevice::SetVertexShaderConstantI(UINT start, const int* data, UINT count)
{
    return SetRegisters(m_state.vsInt, 4, start, data, count);
}

HRESULT CDevice::SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count)
{
    return SetRegisters(m_state.vsBool, 1, start, data, count);
}

HRESULT CDevice::SetPixelShaderConstantF(UINT start, const float* data, UINT count)
{
    // Pixel shaders have 224 float registers.
    if (start > 224 || count > 224 - start)
        return D3DERR_INVALIDCALL;
    return SetRegisters(m_state.psFloat, 4, start, data, count);
}

HRESULT CDevice::SetPixelShaderConstantI(UINT start, const int* data, UINT count)
{
    return SetRegisters(m_state.psInt, 4, start, data, count);
}

HRESULT CDevice::SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count)
{
    return SetRegisters(m_state.psBool, 1, start, data, count);
}

HRESULT CDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    auto* b = dynamic_cast<CVertexBuffer*>(buffer);
    if (stream >= kMaxStreams || (buffer && (!b || b->Device() != this)) || stride > 2048)
        return D3DERR_INVALIDCALL;
    Bind(m_state.streams[stream].buffer, b);
    m_state.streams[stream].offset = offset;
    m_state.streams[stream].stride = stride;
    return D3D_OK;
}

HRESULT CDevice::SetIndices(IDirect3DIndexBuffer9* buffer)
{
    auto* b = dynamic_cast<CIndexBuffer*>(buffer);
    if (buffer && (!b || b->Device() != this))
        return D3DERR_INVALIDCALL;
    Bind(m_state.indices, b);
    return D3D_OK;
}

// --- the null back end ---------------------------------------------------------

namespace {

class CNullBackEnd final : public IBackEnd
{
public:
    bool Start(CSurface*, HWND) override { return true; }
    void Clear(const SDeviceState&, DWORD, const RECT*, DWORD, D3DCOLOR, float, DWORD) override {}
    void Draw(const SDeviceState&, const SDrawCall&) override {}
    bool StretchRect(CSurface*, const RECT&, CSurface*, const RECT&, D3DTEXTUREFILTERTYPE) override { return true; }
    bool Present(CSurface*, const D3DGAMMARAMP&, HWND) override { return true; }
    bool ReadBack(CSurface*) override { return true; }
    void Forget(uint32_t) override {}
    bool OnOwnerThread() const override { return true; }
};

} // namespace

std::unique_ptr<IBackEnd> MakeNullBackEnd() { return std::make_unique<CNullBackEnd>(); }

} // namespace d3d
} // namespace plat
