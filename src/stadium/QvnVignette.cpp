#include "stadium/QvnVignette.h"

#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/QvEImageBasedAntiAliasing.h"
#include "render/QvEPass.h"
#include "render/QvEShaderResource.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/QvnStadiumParams.h"

using namespace plat;

int32_t CQvnVignette::s_iType = -1;
bool CQvnVignette::s_bPostRender = false;
const float CQvnVignette::s_aOverlayRect[4] = {0.0029296875f, 0.0029296875f, 0.50097656f, 0.28222656f};

namespace {

void SetTexture(CQvEShader& shader, uint32_t slot, const CQvETexture& texture)
{
    CQvEShaderResource* res = shader.GetResource();
    if (!res)
        return;
    if (res->m_arrTextures.count <= slot)
        res->m_arrTextures.SetCount(slot + 1);
    res->m_arrTextures[slot].m_tTexture = texture;
}

void DrawScreen(CQvEShader& shader, const float* uv)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    const D3DVIEWPORT9& v = d->m_tCurrentState.m_tViewport;
    const int32_t rect[4] = {int32_t(v.X), int32_t(v.Y), int32_t(v.Width), int32_t(v.Height)};
    CQvEVertexBuffer& buffer = CQvEPostProcess::Get().m_tBlitBuffer;
    CQvE2DTools::DrawRect(buffer, rect, uv, 0xFFFFFFFF);
    buffer.DrawPrimitive(QV_FVF_TL_TEX1, D3DPT_TRIANGLESTRIP, 2, &shader);
}

} // namespace

CQvnVignette::CQvnVignette() : m_tSaved(std::make_unique<SQvERenderTargetState>()) {}

CQvnVignette::~CQvnVignette()
{
    m_hVignetteShader.Release();
    m_hOverlayShader.Release();
    m_iTarget.Release();
}

void CQvnVignette::ReInit()
{
    CQvE3DObject::ReInit();
    CQvETexture lights;
    lights.Load("lights", 0);
    m_hVignetteShader.LoadFromFile("Stadium_Vignette", "Stadium_Vignette");
    if (CQvEShaderResource* res = m_hVignetteShader.GetResource())
    {
        CQvEPropertyInstance* field = nullptr;
        const float blurDist = 0.8f;
        if (CQvEPropertyStruct* constants = res->GetConstants())
            if (CQvEShader::FindConstant(*constants, "g_fBlurDist", &field))
                CQvEShader::WriteConstant(res->m_tEffect.m_arrParams, *field, &blurDist);
    }
    SetTexture(m_hVignetteShader, 2, lights);
    m_hOverlayShader.LoadFromFile("DA", "DA");
    SetTexture(m_hOverlayShader, 0, lights);
    m_hOverlayShader.m_uPassFlags = 4;
    lights.Release();
    if (g_pQvED3DDevice)
        CQvEPostProcess::Get().GetScreenTarget(m_iTarget, 0, 0, 0x4000);
}

void CQvnVignette::Render()
{
    m_bRedirected = false;
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!s_bPostRender || !d || !d->m_pDevice || m_iTarget.IsNull())
        return;
    g_uShaderContextKey |= QV_KEY_EYE_DEPTH_ALPHA;
    d->GetRenderTargetState(*m_tSaved);
    const CQvETexture& texture = m_iTarget.GetTexture();
    d->SetRenderTargetTexture(texture, 7);
    d->SetViewport(CQvED3DDevice::ViewportFromRect(texture, d->m_fScreenArea));
    d->Clear(g_tPostEffectSettings.m_uBackgroundColour);
    m_bRedirected = true;
}

void CQvnVignette::RenderExtra()
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->m_pDevice)
        return;
    if (!m_bRedirected)
    {
        if (!s_bPostRender)
            DrawScreen(m_hOverlayShader, s_aOverlayRect);
        return;
    }
    m_bRedirected = false;
    const uint32_t savedKey = g_uShaderContextKey;
    g_uShaderContextKey = 0;
    const CQvnStadiumParams* params = qvfx::FirstOf<CQvnStadiumParams>(CQvEScene::s_pCurrent, true);
    CQvERenderTargetHandle blurred;
    CQvEPostProcess::Get().BlurRect(blurred, m_iTarget, d->m_fScreenArea, params ? params->m_fDofBlur : 0.0f);
    d->SetRenderTarget(m_tSaved->m_pColor, m_tSaved->m_pDepth, 7);
    d->SetViewport(m_tSaved->m_tViewport);
    CQvETexture captured = m_iTarget.GetTexture();
    captured.ResolveMultisample();
    SetTexture(m_hVignetteShader, 0, captured);
    SetTexture(m_hVignetteShader, 1, blurred.IsNull() ? captured : blurred.GetTexture());
    DrawScreen(m_hVignetteShader, d->m_fScreenArea);
    blurred.Release();
    g_uShaderContextKey = savedKey;
}
