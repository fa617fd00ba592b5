#include "render/shaders/QvEPass.h"

#include <cstring>

#include "core/QvEBytes.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "render/QvEAppContext.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"

uint32_t g_uShaderContextKey = 0;
void (*g_pfnShaderKeyHook)(uint32_t& key) = nullptr;
const float* g_pQvECurrentBones = nullptr;
uint32_t g_uQvECurrentBoneRows = 0;
int32_t g_iQvEMinBone = 0;

namespace {

// Compiled code larger than this in a cache file is taken as damage.
constexpr uint32_t kMaxCachedCode = 1u << 20;

uint32_t HookedKey(uint32_t key)
{
    if (g_pfnShaderKeyHook)
        g_pfnShaderKeyHook(key);
    return key;
}

} // namespace

CQvEPass::CQvEPass() : m_pBlend(std::make_unique<CQvEBlendState>()) {}

CQvEPass::~CQvEPass() = default;

CQvEPass::CQvEPass(const CQvEPass& o) : m_pBlend(std::make_unique<CQvEBlendState>()) { CopyProperties(o); }

CQvEPass::CQvEPass(CQvEPass&&) noexcept = default;

CQvEPass& CQvEPass::operator=(CQvEPass&&) noexcept = default;

CQvEPass& CQvEPass::operator=(const CQvEPass& o)
{
    if (this != &o)
        CopyProperties(o);
    return *this;
}

void CQvEPass::CopyProperties(const CQvEPass& o)
{
    m_tVSFragment = o.m_tVSFragment;
    m_tPSFragment = o.m_tPSFragment;
    m_uBlendOp = o.m_uBlendOp;
    m_uSrcBlend = o.m_uSrcBlend;
    m_uDestBlend = o.m_uDestBlend;
    m_uBlendOpAlpha = o.m_uBlendOpAlpha;
    m_uSrcBlendAlpha = o.m_uSrcBlendAlpha;
    m_uDestBlendAlpha = o.m_uDestBlendAlpha;
    m_uFlags = o.m_uFlags;
    if (!m_pBlend)
        m_pBlend = std::make_unique<CQvEBlendState>();
    *m_pBlend = o.m_pBlend ? *o.m_pBlend : CQvEBlendState();
    m_pDepthStencil.reset();
    if (o.m_pDepthStencil && o.m_pDepthStencil->m_pBlock)
    {
        m_pDepthStencil = std::make_unique<CQvEDepthStencilState>();
        m_pDepthStencil->SetBlock(*o.m_pDepthStencil->m_pBlock);
    }
    m_tSignature = o.m_tSignature;
    m_mapVariants.clear();
    m_pEffect = nullptr;
}

void CQvEPass::Init(CQvEShaderEffectResource* effect)
{
    m_pEffect = effect;
    if (!m_pBlend)
        m_pBlend = std::make_unique<CQvEBlendState>();
    m_pBlend->Set(m_uBlendOp, m_uSrcBlend, m_uDestBlend, m_uBlendOpAlpha, m_uSrcBlendAlpha, m_uDestBlendAlpha);
    m_mapVariants.clear();
    m_tSignature.Clear();
    m_tVSFragment.Compute(CQvEShaderFunction::STAGE_VERTEX, &m_tSignature);
    m_tSignature.Merge(m_tVSFragment.m_tSignature);
    m_tPSFragment.Compute(CQvEShaderFunction::STAGE_PIXEL, &m_tSignature);
    m_tSignature.Merge(m_tPSFragment.m_tSignature);
}

void CQvEPass::CompileVariant(uint32_t key, CQvEShaderVariant& variant, CQvEPropertyStruct* effectConstants)
{
    CQvEShaderSignature psInputs, psOutputs, vsInputs, vsOutputs;
    std::string ps, vs;
    GenerateStage(CQvEShaderFunction::STAGE_PIXEL, key, psInputs, psOutputs, m_tSignature, effectConstants, ps);
    // The vertex stage writes exactly what the pixel stage reads.
    vsOutputs.CopyDirection(psInputs, CQvEShaderSignature::DIR_IN, CQvEShaderSignature::DIR_OUT);
    GenerateStage(CQvEShaderFunction::STAGE_VERTEX, key, vsInputs, vsOutputs, m_tSignature, effectConstants, vs);
    variant.m_tVS.Compile(CQvEShaderFunction::STAGE_VERTEX, vs.c_str(), effectConstants);
    variant.m_tPS.Compile(CQvEShaderFunction::STAGE_PIXEL, ps.c_str(), effectConstants);
}

CQvEShaderVariant* CQvEPass::GetVariant(uint32_t key, CQvEShaderResource* shader)
{
    auto it = m_mapVariants.find(key);
    if (it != m_mapVariants.end())
        return it->second.get();
    CQvEShaderVariant* variant = new CQvEShaderVariant;
    m_mapVariants[key].reset(variant);
    const uint64_t start = QvETimeStamp();
    CompileVariant(key, *variant, m_pEffect ? &m_pEffect->m_tConstants : nullptr);
    const double seconds = double(QvETimeStamp() - start) * g_dSecondsPerTick;
    // A stage that does not compile stays without a shader for this key; said once, with its effect.
    for (const CQvEShaderProgram* p : {&variant->m_tVS, &variant->m_tPS})
        if (!p->m_sSource.empty() && !p->m_pCode)
            LogPrintf("#![CQvEShader] El %s del efecto '%s' no compila con el contexto 0x%08x.\n",
                      p->m_iStage ? "pixel shader" : "vertex shader", m_pEffect ? m_pEffect->GetName().c_str() : "",
                      key);
    LogPrintf("#*[Timing] Compilado shader %s'%s'x%d por '%s' contexto 0x%08x  en %.2f seg.\n",
              HookedKey(key) != key ? "NO USADO " : "", m_pEffect ? m_pEffect->GetName().c_str() : "",
              int(m_mapVariants.size()), shader ? shader->GetName().c_str() : "", key, seconds);
    return variant;
}

bool CQvEPass::ReadVariants(CQvEByteReader& file, CQvEPropertyStruct* effectConstants, std::string& keys,
                            uint32_t& count)
{
    m_mapVariants.clear();
    uint32_t n = 0;
    if (!file.U32(n))
        return false;
    std::vector<uint8_t> code;
    for (uint32_t i = 0; i < n; ++i)
    {
        uint32_t key = 0;
        if (!file.U32(key))
            return false;
        auto variant = std::make_unique<CQvEShaderVariant>();
        bool created = true;
        CQvEShaderProgram* stages[2] = {&variant->m_tVS, &variant->m_tPS};
        for (int s = 0; s < 2; ++s)
        {
            uint32_t size = 0;
            if (!file.U32(size) || size > file.Left() || size > kMaxCachedCode)
                return false;
            code.resize(size);
            if (size && !file.Bytes(code.data(), size))
                return false;
            if (!stages[s]->CreateFromCode(s, code.data(), size, effectConstants))
                created = false;
        }
        if (!created)
            CompileVariant(key, *variant, effectConstants);
        m_mapVariants[key] = std::move(variant);
        char text[16];
        std::snprintf(text, sizeof(text), "0x%08x ", key);
        keys += text;
        ++count;
    }
    return true;
}

uint32_t CQvEPass::AdjustKey(const CQvEShaderResource* shader, uint32_t key, uint32_t drawFlags, uint32_t* depthBits,
                             uint8_t handleFlags) const
{
    uint8_t flags = m_uFlags;
    if (shader)
    {
        key &= uint32_t(shader->m_iContextMask);
        if (shader->m_uPassFlags != 255)
            flags = shader->m_uPassFlags;
    }
    if (handleFlags != 255)
        flags = handleFlags;
    uint32_t depth = flags & 3u;
    if (flags & FLAG_UNLIT)
        key &= ~(0x7FCu | QVE_KEY_SUN);
    const CQvED3DDevice* d = g_pQvED3DDevice;
    if (d && (d->m_uStreamBits & 0x30000) && g_pQvECurrentBones)
        key |= QVE_KEY_SKINNED;
    if (!(flags & FLAG_DEPTH_TEST))
        key &= ~QVE_KEY_SOFT_DEPTH;
    bool blends = false;
    if (m_pEffect)
        if (const CQvETechnique* t = const_cast<CQvEShaderEffectResource*>(m_pEffect)->GetTechnique())
            for (const CQvEPass& p : t->m_arrPass)
                blends = blends || p.Blends();
    if (blends || (key & CQvEAppContext::GetMask("alpha_blend")))
        key &= ~(QVE_KEY_ALPHA_EYE_DEPTH | QVE_KEY_ALPHA_ZERO);
    if (!(flags & FLAG_DEPTH_WRITE))
        key &= ~(QVE_KEY_COLOR1_NORMAL | QVE_KEY_COLOR1_CAMERA);
    else if ((flags & FLAG_COLOR1_CAMERA) && (key & QVE_KEY_COLOR1_NORMAL))
        key = (key & ~QVE_KEY_COLOR1_NORMAL) | QVE_KEY_COLOR1_CAMERA;
    key &= ~QVE_KEY_SCREEN_SPACE;
    if (drawFlags & DRAW_SCREEN_SPACE)
    {
        depth = 0;
        key = (key & ~QVE_KEY_SKINNED) | QVE_KEY_SCREEN_SPACE;
    }
    if (depthBits)
        *depthBits = depth;
    return key;
}

bool CQvEPass::Apply(CQvEShader& shader, uint32_t drawFlags, DWORD fvf)
{
    CQvEShaderResource* resource = shader.GetResource();
    CQvED3DDevice* d = g_pQvED3DDevice;
    // Vertices written in pixels are always a screen-space draw.
    if ((fvf & plat::D3DFVF_POSITION_MASK) == plat::D3DFVF_XYZRHW)
        drawFlags |= DRAW_SCREEN_SPACE;
    uint32_t depth = 0;
    uint32_t key = AdjustKey(resource, g_uShaderContextKey, drawFlags, &depth, shader.m_uPassFlags);
    if (drawFlags & DRAW_SCREEN_SPACE)
    {
        if (d && d->IsScreenMatrixOutOfDate())
            d->UpdateScreenMatrix();
        g_mWorld = d ? d->PixelToClipMatrix() : CQvEMatrix();
    }
    key = HookedKey(key);
    CQvEShaderVariant* variant = GetVariant(key, resource);
    if (key & QVE_KEY_SOFT_DEPTH)
        depth &= ~1u;
    if (!d || !d->m_pDevice)
        return variant != nullptr;
    const uint8_t shaderFlags = resource ? resource->m_uFlags : 0;
    d->SetCullFill(!(shaderFlags & 1), d->GetRenderState(8) == 2);

    CQvEBlendState blend = m_pBlend ? *m_pBlend : CQvEBlendState();
    if (resource && resource->m_uPassBlendOp <= 6)
        blend.Set(resource->m_uPassBlendOp, resource->m_uPassSrcBlend, resource->m_uPassDestBlend,
                  resource->m_uPassBlendOpAlpha, resource->m_uPassSrcBlendAlpha, resource->m_uPassDestBlendAlpha);
    DWORD mask = 15;
    const bool fades = (key & CQvEAppContext::GetMask("alpha_blend")) != 0;
    if (fades && !(blend.m_uOp == 1 && blend.m_uSrc == 5))
    {
        depth &= ~2u;
        blend.Set(1, 5, 6, 255, 255, 255);
        mask = (key & (QVE_KEY_ALPHA_EYE_DEPTH | QVE_KEY_ALPHA_ZERO)) ? 7 : 15;
    }
    else
        mask = (blend.m_uOp != 6 && (key & (QVE_KEY_ALPHA_EYE_DEPTH | QVE_KEY_ALPHA_ZERO))) ? 7 : 15;
    blend.Apply(d->m_uColorWriteMask & mask);
    CQvEDepthStencilState::Apply(m_pDepthStencil ? m_pDepthStencil->m_pBlock : nullptr, depth);
    variant->Apply(fvf, resource);
    return true;
}
