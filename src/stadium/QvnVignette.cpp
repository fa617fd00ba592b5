#include "stadium/QvnVignette.h"

#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/QvEImageBasedAntiAliasing.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderResource.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/QvnStadiumParams.h"

using namespace plat;

int32_t CQvnVignette::s_iType = -1;
bool CQvnVignette::s_bPostRender = false;
const float CQvnVignette::s_aOverlayRect[4] = {0.0029296875f, 0.0029296875f, 0.50097656f, 0.28222656f};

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
    const float blurDist = 0.8f;
    qvfx::WriteShaderConstant(m_hVignetteShader, "g_fBlurDist", &blurDist);
    qvfx::SetShaderTexture(m_hVignetteShader, 2, lights);
    m_hOverlayShader.LoadFromFile("DA", "DA");
    qvfx::SetShaderTexture(m_hOverlayShader, 0, lights);
    m_hOverlayShader.m_uPassFlags = 4;
    lights.Release();
    if (g_pQvED3DDevice)
        CQvEPostProcess::Get().GetScreenTarget(m_iTarget, 0, 0, 0x4000);
}

void CQvnVignette::Render() { m_bRedirected = s_bPostRender && qvfx::BeginCapture(m_iTarget, *m_tSaved); }

void CQvnVignette::RenderExtra()
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->m_pDevice)
        return;
    if (!m_bRedirected)
    {
        if (!s_bPostRender)
            qvfx::DrawViewportQuad(m_hOverlayShader, s_aOverlayRect);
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
    qvfx::SetShaderTexture(m_hVignetteShader, 0, captured);
    qvfx::SetShaderTexture(m_hVignetteShader, 1, blurred.IsNull() ? captured : blurred.GetTexture());
    qvfx::DrawViewportQuad(m_hVignetteShader, d->m_fScreenArea);
    blurred.Release();
    g_uShaderContextKey = savedKey;
}
