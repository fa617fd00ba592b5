#include "render/QvEPostProcess.h"

#include <cstdio>

#include "platform/d3dx/D3DXTexture.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEOldShader.h"

using namespace plat;

namespace {

constexpr uint32_t kD24S8 = 75;
// Fixed-function values: compare, blending and stage operations and arguments.
constexpr uint32_t kCmpAlways = 8, kBlendOpAdd = 1, kSrcAlpha = 5, kInvSrcAlpha = 6;
constexpr uint32_t kArgCurrent = 1, kArgTexture = 2;
constexpr uint32_t kSelectArg1 = 2, kSelectArg2 = 3, kModulate = 4, kBlendFactorAlpha = 14;

uint32_t NextPowerOfTwoPostProcess(uint32_t v)
{
    uint32_t p = 1;
    while (p < v && p < 0x80000000u)
        p <<= 1;
    return p;
}

// One fixed-function store shader: depth test, white, alpha always, stages as given.
void CreateStoreShader(CQvEShader& shader, const char* name, int variant)
{
    CQvEOldShader d;
    d.m_uFlags = CQvEOldShader::FLAG_ZENABLE;
    // The partial blur's amount comes as the quad's alpha: without the vertex colour the
    // white material's alpha of 1 would replace the source whatever the amount.
    if (variant == 1)
        d.m_uFlags |= CQvEOldShader::FLAG_VERTEX_COLOR;
    d.m_vDiffuse[0] = d.m_vDiffuse[1] = d.m_vDiffuse[2] = d.m_vDiffuse[3] = 1.0f;
    d.m_uAlphaFunc = kCmpAlways;
    if (variant == 3)
    {
        d.m_uBlendOp = 6;
    }
    else
    {
        d.m_uBlendOp = kBlendOpAdd;
        d.m_uSrcBlend = kSrcAlpha;
        d.m_uDestBlend = kInvSrcAlpha;
    }
    const int stages = variant == 1 ? 1 : 2;
    for (int i = 0; i < stages; ++i)
    {
        CQvEOldShader::Texture t;
        t.m_uColorArg1 = kArgTexture;
        t.m_uColorArg2 = kArgCurrent;
        t.m_uAlphaArg1 = kArgTexture;
        t.m_uAlphaArg2 = kArgCurrent;
        t.m_uTexCoord = 0;
        if (i == 0)
        {
            t.m_uColorOp = kSelectArg1;
            if (variant == 1)
            {
                t.m_uAlphaOp = kSelectArg2;
            }
            else if (variant == 2)
            {
                t.m_uAlphaOp = kBlendFactorAlpha;
            }
            else
            {
                t.m_uAlphaOp = kSelectArg1;
            }
        }
        else if (variant == 2)
        {
            t.m_uColorOp = kSelectArg2;
            t.m_uAlphaOp = kSelectArg2;
        }
        else
        {
            t.m_uColorOp = kModulate;
            t.m_uAlphaOp = kModulate;
            t.m_uTexCoord = 2;
        }
        d.m_arrTextures.Append(t);
    }
    shader.Create(name, d, false);
}

} // namespace

// ---------------------------------------------------------------------------
// Handles

CQvERenderTargetHandle::CQvERenderTargetHandle(const CQvERenderTargetHandle& other) { *this = other; }

CQvERenderTargetHandle& CQvERenderTargetHandle::operator=(const CQvERenderTargetHandle& other)
{
    if (this == &other)
        return *this;
    const int32_t slot = other.m_iSlot;
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    // Count the new reference first: releasing the old one may free the slot.
    if (slot > 0 && slot < int32_t(pool.m_arrSlots.size()))
    {
        CQvERenderTargetStoreableIndex& s = pool.m_arrSlots[size_t(slot)];
        ++s.m_iReferences;
        if (s.m_iStoreable >= 0 && s.m_iStoreable < int32_t(pool.m_arrStoreables.size()))
            ++pool.m_arrStoreables[size_t(s.m_iStoreable)]->m_iReferences;
    }
    Release();
    m_iSlot = slot;
    return *this;
}

void CQvERenderTargetHandle::Bind(int32_t storeable)
{
    Release();
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    int32_t slot = pool.m_iFreeSlot;
    if (slot < int32_t(pool.m_arrSlots.size()))
    {
        pool.m_iFreeSlot = pool.m_arrSlots[size_t(slot)].m_iStoreable;
    }
    else
    {
        slot = int32_t(pool.m_arrSlots.size());
        pool.m_arrSlots.push_back({});
        pool.m_iFreeSlot = int32_t(pool.m_arrSlots.size());
    }
    CQvERenderTargetStoreableIndex& s = pool.m_arrSlots[size_t(slot)];
    s.m_iStoreable = storeable;
    s.m_iReferences = 1;
    ++pool.m_arrStoreables[size_t(storeable)]->m_iReferences;
    m_iSlot = slot;
}

void CQvERenderTargetHandle::Release()
{
    const int32_t slot = m_iSlot;
    m_iSlot = 0;
    // The null handle's slot is never counted down: it must stay out of the free chain.
    if (slot <= 0)
        return;
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    if (slot >= int32_t(pool.m_arrSlots.size()))
        return;
    CQvERenderTargetStoreableIndex& s = pool.m_arrSlots[size_t(slot)];
    if (s.m_iStoreable < 0 || s.m_iStoreable >= int32_t(pool.m_arrStoreables.size()))
        return;
    CQvERenderTargetStoreable* st = pool.m_arrStoreables[size_t(s.m_iStoreable)];
    --st->m_iReferences;
    if (s.m_iReferences-- == 1)
    {
        if (st->m_iOwner == slot)
            st->m_iOwner = -1;
        s.m_iStoreable = pool.m_iFreeSlot;
        pool.m_iFreeSlot = slot;
    }
}

CQvERenderTargetStoreable* CQvERenderTargetHandle::GetStoreable() const
{
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    if (m_iSlot < 0 || m_iSlot >= int32_t(pool.m_arrSlots.size()))
        return pool.m_arrStoreables[0];
    const int32_t index = pool.m_arrSlots[size_t(m_iSlot)].m_iStoreable;
    if (index < 0 || index >= int32_t(pool.m_arrStoreables.size()))
        return pool.m_arrStoreables[0];
    return pool.m_arrStoreables[size_t(index)];
}

const CQvETexture& CQvERenderTargetHandle::GetTexture() const { return GetStoreable()->m_tTexture; }

CQvETexture CQvERenderTargetHandle::Acquire()
{
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    if (m_iSlot <= 0 || m_iSlot >= int32_t(pool.m_arrSlots.size()))
        return CQvETexture();
    CQvERenderTargetStoreableIndex* s = &pool.m_arrSlots[size_t(m_iSlot)];
    if (s->m_iStoreable <= 0 || s->m_iStoreable >= int32_t(pool.m_arrStoreables.size()))
        return CQvETexture();
    CQvERenderTargetStoreable* st = pool.m_arrStoreables[size_t(s->m_iStoreable)];
    if (st->m_iOwner != -1 && st->m_iOwner != m_iSlot)
    {
        st->m_iReferences -= s->m_iReferences;
        const CQvETextureResource* old = st->m_tTexture.m_pResource;
        const uint32_t width = old ? old->m_uWidth : 0;
        const uint32_t height = old ? old->m_uHeight : 0;
        int32_t found = -1;
        for (size_t i = 1; i < pool.m_arrStoreables.size(); ++i)
        {
            const CQvERenderTargetStoreable* c = pool.m_arrStoreables[i];
            const CQvETextureResource* r = c->m_tTexture.m_pResource;
            if (c->m_iOwner == -1 && r && r->m_uWidth == width && r->m_uHeight == height)
            {
                found = int32_t(i);
                break;
            }
        }
        if (found < 0)
        {
            const bool depth = old && (old->m_uFlags & QV_TEXTURE_OWN_DEPTH);
            found = pool.CreateStoreable(width, height, old ? uint32_t(old->m_eFormat) : 0, depth ? kD24S8 : 0, 0);
        }
        s = &pool.m_arrSlots[size_t(m_iSlot)];
        s->m_iStoreable = found;
        st = pool.m_arrStoreables[size_t(found)];
        st->m_iReferences += s->m_iReferences;
    }
    st->m_iOwner = m_iSlot;
    return st->m_tTexture;
}

void CQvERenderTargetHandle::ReleaseOwnership()
{
    CQvERenderTargetStoreable* st = GetStoreable();
    if (st->m_iOwner == m_iSlot)
        st->m_iOwner = -1;
}

// ---------------------------------------------------------------------------
// The pool

CQvEPostProcess::CQvEPostProcess()
{
    m_arrStoreables.push_back(new CQvERenderTargetStoreable);
    m_arrSlots.push_back({0, 1});
    m_iFreeSlot = 1;
}

CQvEPostProcess::~CQvEPostProcess()
{
    ReleaseTargets();
    delete m_arrStoreables[0];
}

CQvEPostProcess& CQvEPostProcess::Get()
{
    // Never destroyed: handles in other globals may be released after exit begins.
    static CQvEPostProcess* pool = new CQvEPostProcess;
    return *pool;
}

uint32_t CQvEPostProcess::MakeSizeKey(uint32_t width, uint32_t height) { return height << 16 | width; }

uint32_t CQvEPostProcess::MakeFormatKey(uint32_t height, uint32_t colourFormat, uint32_t depthFormat, uint32_t flags)
{
    return ((flags & 0x4000u) << 2) + ((depthFormat & 0xFFu) << 8) + (colourFormat & 0xFFu) + (height >> 16);
}

int32_t CQvEPostProcess::CreateStoreable(uint32_t width, uint32_t height, uint32_t colourFormat, uint32_t depthFormat,
                                         uint32_t flags)
{
    auto* st = new CQvERenderTargetStoreable;
    st->m_iId = m_iNextId++;
    st->m_uSizeKey = MakeSizeKey(width, height);
    st->m_uFormatKey = MakeFormatKey(height, colourFormat, depthFormat, flags);
    char name[64];
    std::snprintf(name, sizeof(name), "RenderTarget_%04d_%d", int(width), int(st->m_iId));
    st->m_tTexture.CreateRenderTarget(name, width, height, D3DFORMAT(colourFormat), depthFormat != 0);
    if (st->m_tTexture.m_pResource)
        st->m_tTexture.m_pResource->m_uFlags |= flags;
    st->m_tTexture.Request();
    m_arrStoreables.push_back(st);
    return int32_t(m_arrStoreables.size() - 1);
}

void CQvEPostProcess::GetRenderTarget(CQvERenderTargetHandle& out, uint32_t width, uint32_t height,
                                      uint32_t colourFormat, uint32_t depthFormat, uint32_t flags)
{
    const uint32_t sizeKey = MakeSizeKey(width, height);
    const uint32_t formatKey = MakeFormatKey(height, colourFormat, depthFormat, flags);
    for (size_t i = 1; i < m_arrStoreables.size(); ++i)
    {
        const CQvERenderTargetStoreable* st = m_arrStoreables[i];
        if (st->m_uSizeKey == sizeKey && st->m_uFormatKey == formatKey && st->m_iOwner == -1)
        {
            out.Bind(int32_t(i));
            return;
        }
    }
    out.Bind(CreateStoreable(width, height, colourFormat, depthFormat, flags));
}

void CQvEPostProcess::GetScreenTarget(CQvERenderTargetHandle& out, uint32_t colourFormat, uint32_t depthFormat,
                                      uint32_t flags)
{
    GetRenderTarget(out, m_uWidth, m_uHeight, colourFormat, depthFormat, flags);
}

void CQvEPostProcess::RemoveStoreable(int32_t index)
{
    CQvERenderTargetStoreable* st = m_arrStoreables[size_t(index)];
    st->m_tTexture.Release();
    delete st;
    const int32_t last = int32_t(m_arrStoreables.size() - 1);
    m_arrStoreables[size_t(index)] = m_arrStoreables[size_t(last)];
    m_arrStoreables.pop_back();
    // Handles that still point at the deleted target fall back to the empty
    // entry, so that a later target at the same index is not counted down by them.
    for (size_t i = 1; i < m_arrSlots.size(); ++i)
    {
        CQvERenderTargetStoreableIndex& s = m_arrSlots[i];
        if (s.m_iReferences <= 0)
            continue;
        if (s.m_iStoreable == index)
        {
            s.m_iStoreable = 0;
            m_arrStoreables[0]->m_iReferences += s.m_iReferences;
        }
        else if (s.m_iStoreable == last)
        {
            s.m_iStoreable = index;
        }
    }
}

void CQvEPostProcess::ReleaseTargets()
{
    m_arrLevels.clear();
    // The empty entry 0 stays: the null handle points at it.
    while (m_arrStoreables.size() > 1)
        RemoveStoreable(1);
    for (CQvEGaussianBlur* g : m_arrGaussians)
        delete g;
    m_arrGaussians.clear();
}

uint32_t CQvEPostProcess::ReduceSize(uint32_t size)
{
    while (size > 512)
        size /= 2;
    return size;
}

void CQvEPostProcess::GetPoolSize(uint32_t backWidth, uint32_t backHeight, uint32_t* width, uint32_t* height)
{
    UINT w = backWidth, h = backHeight;
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (d && d->m_pDevice)
    {
        const DWORD caps = d->m_tCaps.TextureCaps;
        if ((caps & D3DPTEXTURECAPS_POW2) && !(caps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL))
        {
            w = NextPowerOfTwoPostProcess(w);
            h = NextPowerOfTwoPostProcess(h);
        }
        UINT levels = 1;
        D3DFORMAT format = D3DFMT_A8R8G8B8;
        D3DXCheckTextureRequirements(d->m_pDevice, &w, &h, &levels, D3DUSAGE_RENDERTARGET, &format, D3DPOOL_DEFAULT);
    }
    *width = w;
    *height = h;
}

void CQvEPostProcess::CreateDeviceObjects()
{
    const SQvEDeviceApp& app = g_tDeviceApp;
    Get().InitDeviceObjects(app.m_uBackBufferWidth, app.m_uBackBufferHeight);
}

void CQvEPostProcess::InitDeviceObjects(uint32_t screenWidth, uint32_t screenHeight)
{
    GetPoolSize(screenWidth, screenHeight, &m_uWidth, &m_uHeight);
    m_uReducedWidth = ReduceSize(m_uWidth);
    m_uReducedHeight = ReduceSize(m_uHeight);
    CreateStoreShader(m_aStoreShaders[0], "RenderTargetStore1", 1);
    CreateStoreShader(m_aStoreShaders[1], "RenderTargetStore2", 2);
    CreateStoreShader(m_aStoreShaders[2], "RenderTargetStore3", 3);
    m_bBlendFactor = false;
    if (!m_tBlitBuffer.m_pBuffer && g_pQvED3DDevice && g_pQvED3DDevice->m_pDevice)
        m_tBlitBuffer.Create(QV_BLIT_BUFFER_BYTES, true);
    // The device keeps the screen's share of the pooled screen texture
    // (computed from the same pool size when it was reset).
}

SQvEPostEffectSettings g_tPostEffectSettings;

bool QvEDeviceHasPixelShader3()
{
    return g_pQvED3DDevice && g_pQvED3DDevice->m_pDevice &&
           g_pQvED3DDevice->m_uPixelShaderVersion >= D3DPS_VERSION(3, 0);
}
