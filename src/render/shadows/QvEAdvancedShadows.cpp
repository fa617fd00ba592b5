#include "render/shadows/QvEAdvancedShadows.h"

#include <algorithm>
#include <cstring>

#include "reflection/QvEPropertyStruct.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowMap.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"

using namespace plat;

namespace {

constexpr uint32_t kMrtIndependentBitDepths = 0x40000;
constexpr uint32_t kKeptTarget = 0x20;
constexpr uint32_t kDepthForVolumes = 80;

void WriteNamed(CQvEShader& shader, const char* name, float value, CQvEPropertyInstance** found = nullptr)
{
    CQvEShaderResource* res = shader.GetResource();
    CQvEPropertyStruct* constants = res ? res->GetConstants() : nullptr;
    CQvEPropertyInstance* field = nullptr;
    if (!constants || !CQvEShader::FindConstant(*constants, name, &field))
        return;
    CQvEShader::WriteConstant(res->m_tEffect.m_arrParams, *field, &value);
    if (found)
        *found = field;
}

float ReadValue(CQvEShader& shader, CQvEPropertyInstance* field, float fallback)
{
    CQvEShaderResource* res = shader.GetResource();
    if (!res || !field)
        return fallback;
    TQvEDArray<uint8_t>& block = res->m_tEffect.m_arrParams;
    const int64_t offset = field->m_iOffset;
    if (offset < 0 || uint64_t(offset) + 4 > block.count)
        return fallback;
    float v;
    std::memcpy(&v, block.data + offset, 4);
    return v;
}

void SetShaderTexture(CQvEShader& shader, const CQvETexture& texture)
{
    if (CQvEShaderResource* res = shader.GetResource())
    {
        if (res->m_arrTextures.count < 1)
            res->m_arrTextures.SetCount(1);
        res->m_arrTextures[0].m_tTexture = texture;
    }
}

void UnsetSecondTarget(CQvED3DDevice* d)
{
    if (d->m_tCurrentState.m_pColor1)
    {
        d->m_tCurrentState.m_pColor1 = nullptr;
        d->CheckResult(d->m_pDevice->SetRenderTarget(1, nullptr), "CQvED3DDevice haciendo SetRenderTarget");
    }
}

} // namespace

int32_t CQvEAdvancedShadows::s_iType = -1;

CQvEAdvancedShadows::CQvEAdvancedShadows() = default;

CQvEAdvancedShadows::~CQvEAdvancedShadows() = default;

bool CQvEAdvancedShadows::IsAmbientOcclusionOn(int32_t environmentQuality, int32_t antialiasing, bool pixelShader3,
                                               uint32_t primitiveMiscCaps)
{
    return environmentQuality >= 4 && pixelShader3 && (primitiveMiscCaps & kMrtIndependentBitDepths) &&
           antialiasing == 0;
}

bool CQvEAdvancedShadows::IsAmbientOcclusionOn()
{
    const CQvED3DDevice* d = g_pQvED3DDevice;
    const SQvEPostEffectSettings& s = g_tPostEffectSettings;
    return d && IsAmbientOcclusionOn(s.m_iEnvironmentQuality, s.m_iAntialiasing, QvEDeviceHasPixelShader3(),
                                     d->m_tCaps.PrimitiveMiscCaps);
}

float CQvEAdvancedShadows::VolumeScale(float strength, const CQvEVector3& sunColour)
{
    return std::max(0.0f, strength - (sunColour.x + sunColour.y + sunColour.z));
}

void CQvEAdvancedShadows::ReInit()
{
    CQvE3DObject::ReInit();
    if (m_hAOShader.Get())
        return;
    m_hAOShader.Load("orn_filter_ssao");
    WriteNamed(m_hAOShader, "g_fScale", 1.0f);
    WriteNamed(m_hAOShader, "g_fAlpha", 3.0f);
    WriteNamed(m_hAOShader, "g_fBlur", 4.0f, &m_pBlurConstant);
    WriteNamed(m_hAOShader, "g_fBias", 0.1f);
    m_fVolumeStrength = 3.0f;
    m_fBlurDefault = ReadValue(m_hAOShader, m_pBlurConstant, 0.0f);
    m_hCompositeShader.Load("Shadows_to_scene");
    PrepareVolumeShaders();
    m_bVolumes = false;
    m_bActive = false;
    if (IsAmbientOcclusionOn() && g_tShaderGlobals.tFloatZ.IsEmpty())
        PrepareNormalTarget();
}

void CQvEAdvancedShadows::PrepareNormalTarget()
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->m_pDevice)
        return;
    if (g_tShaderGlobals.tFloatZ.IsEmpty())
    {
        if (m_iNormalTarget.IsNull())
            CQvEPostProcess::Get().GetScreenTarget(m_iNormalTarget, QV_FORMAT_NORMAL_DEPTH, 0, kKeptTarget);
        g_tShaderGlobals.tFloatZ = m_iNormalTarget.GetTexture();
    }
    CQvEVector3 dir{0.0f, 0.0f, 1.0f};
    if (CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr)
        dir = camera->GetDirection();
    const CQvEColor clear{0.5f - 0.5f * dir.x, 0.5f - 0.5f * dir.y, 0.5f - 0.5f * dir.z, 1.0f};
    CQvERenderTargetScope scope;
    scope.Begin(g_tShaderGlobals.tFloatZ, 0, 15, true);
    d->CheckResult(d->m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, clear.ToARGB(), 1.0f, 0),
                   "CQvEAdvancedShadows haciendo Clear");
    scope.End();
}

void CQvEAdvancedShadows::Render()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    CQvEGenericObject* map = scene ? scene->m_pShadowMapObject : nullptr;
    // Without a sun map there is no factor to compute: the volume pass stays dark.
    if (map && map->m_iType == CQvEShadowMap::s_iType && CQvEShadowMap::s_iType >= 0)
        m_fVolumeScale = VolumeScale(m_fVolumeStrength, static_cast<CQvEShadowMap*>(map)->m_vSunColor);
    m_bVolumes = s_bVolumesSwitch;
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->m_pDevice)
        return;
    m_bActive = IsAmbientOcclusionOn() && d->GetRenderState(D3DRS_FILLMODE) == D3DFILL_SOLID;
    if (!m_bActive)
    {
        UnsetSecondTarget(d);
        return;
    }
    PrepareNormalTarget();
    d->SetRenderState(D3DRS_COLORWRITEENABLE1, 15);
    g_uShaderContextKey |= QV_KEY_NORMAL_DEPTH;
    const CQvETextureResource* res = g_tShaderGlobals.tFloatZ.m_pResource;
    IDirect3DSurface9* surface = res ? res->m_pSurface : nullptr;
    if (surface && d->m_tCurrentState.m_pColor1 != surface)
    {
        d->m_tCurrentState.m_pColor1 = surface;
        d->CheckResult(d->m_pDevice->SetRenderTarget(1, surface), "CQvED3DDevice haciendo SetRenderTarget");
    }
}

void CQvEAdvancedShadows::RenderExtra()
{
    if (!m_bActive)
        return;
    CQvED3DDevice* d = g_pQvED3DDevice;
    g_tShaderGlobals.tFloatZ.ResolveMultisample();
    UnsetSecondTarget(d);
    const uint32_t savedKey = g_uShaderContextKey;
    g_uShaderContextKey = 0;
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    CQvERenderTargetHandle target;
    pool.GetScreenTarget(target, 0, m_bVolumes ? kDepthForVolumes : 0, 0);
    if (CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr)
        camera->UpdateProjectionFactors();
    CQvETexture texture = target.Acquire();
    const uint32_t tw = texture.m_pResource ? texture.m_pResource->m_uWidth : 0;
    const uint32_t th = texture.m_pResource ? texture.m_pResource->m_uHeight : 0;
    CQvERenderTargetScope scope;
    scope.Begin(texture, 0, 7, !m_bVolumes);
    d->Clear(0);
    const float* area = d->m_fScreenArea;
    if (IsAmbientOcclusionOn())
    {
        SetShaderTexture(m_hAOShader, g_tShaderGlobals.tFloatZ);
        pool.DrawRect(tw, th, area, 0xFFFFFFFF, &m_hAOShader);
    }
    if (m_bVolumes)
        if (CQvEScene* scene = CQvEScene::s_pCurrent)
            for (const CQvERenderManager::Light& light : CQvERenderManager::ForScene(scene)->m_arrLights)
                RenderLightVolumes(texture, light, m_fVolumeScale);
    CQvERenderTargetHandle chosen = target;
    const float blur = ReadValue(m_hAOShader, m_pBlurConstant, 0.0f);
    if (blur > 0.0f)
        pool.BlurRect(chosen, target, area, blur);
    scope.End();
    SetShaderTexture(m_hCompositeShader, chosen.GetTexture());
    {
        CQvERenderStateScope colourWrites(D3DRS_COLORWRITEENABLE, 7);
        pool.DrawRect(tw, th, area, 0xFFFFFFFF, &m_hCompositeShader);
    }
    target.Release();
    chosen.Release();
    g_uShaderContextKey = savedKey;
}

void CQvEAdvancedShadows::OnResetDevice()
{
    m_iNormalTarget.Release();
    g_tShaderGlobals.tFloatZ.Release();
}
