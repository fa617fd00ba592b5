#include "render/QvEImageBasedAntiAliasing.h"

#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderResource.h"

using namespace plat;

int32_t CQvEImageBasedAntiAliasing::s_iType = -1;

CQvEImageBasedAntiAliasing::CQvEImageBasedAntiAliasing() : m_tSaved(std::make_unique<SQvERenderTargetState>()) {}

CQvEImageBasedAntiAliasing::~CQvEImageBasedAntiAliasing() = default;

bool CQvEImageBasedAntiAliasing::IsActive()
{
    const CQvED3DDevice* d = g_pQvED3DDevice;
    return g_tPostEffectSettings.m_bImageBasedAntiAliasing && d && d->m_pDevice &&
           d->GetRenderState(D3DRS_FILLMODE) != D3DFILL_WIREFRAME;
}

void CQvEImageBasedAntiAliasing::InverseSize(uint32_t width, uint32_t height, float out[2])
{
    out[0] = width ? 1.0f / float(width) : 0.0f;
    out[1] = height ? 1.0f / float(height) : 0.0f;
}

void CQvEImageBasedAntiAliasing::ReInit()
{
    CQvE3DObject::ReInit();
    m_hShader.Load("ImageBasedAntiAliasing");
    CQvEPostProcess::Get().GetScreenTarget(m_iTarget, 0, 0, QV_TEXTURE_MULTISAMPLED);
}

void CQvEImageBasedAntiAliasing::Render()
{
    m_bRedirected = false;
    if (!IsActive())
        return;
    CQvED3DDevice* d = g_pQvED3DDevice;
    g_uShaderContextKey |= QV_KEY_EYE_DEPTH_ALPHA;
    d->GetRenderTargetState(*m_tSaved);
    const CQvETexture& texture = m_iTarget.GetTexture();
    d->SetRenderTargetTexture(texture, 7);
    d->SetViewport(CQvED3DDevice::ViewportFromRect(texture, d->m_fScreenArea));
    d->Clear(g_tPostEffectSettings.m_uBackgroundColour);
    m_bRedirected = true;
}

void CQvEImageBasedAntiAliasing::RenderExtra()
{
    // Only a frame that was redirected is drawn back, whatever the switch says now.
    if (!m_bRedirected)
        return;
    m_bRedirected = false;
    CQvED3DDevice* d = g_pQvED3DDevice;
    const uint32_t savedKey = g_uShaderContextKey;
    g_uShaderContextKey = 0;
    d->SetRenderTarget(m_tSaved->m_pColor, m_tSaved->m_pDepth, 7);
    d->SetViewport(m_tSaved->m_tViewport);
    CQvETexture texture = m_iTarget.GetTexture();
    texture.ResolveMultisample();
    const CQvETextureResource* res = texture.m_pResource;
    float inverse[2];
    InverseSize(res ? res->m_uWidth : 0, res ? res->m_uHeight : 0, inverse);
    if (CQvEShaderResource* shader = m_hShader.GetResource())
    {
        CQvEPropertyInstance* field = nullptr;
        if (CQvEPropertyStruct* constants = shader->GetConstants())
            if (CQvEShader::FindConstant(*constants, "g_vInvTexSize", &field))
                CQvEShader::WriteConstant(shader->m_tEffect.m_arrParams, *field, inverse);
        if (shader->m_arrTextures.count < 1)
            shader->m_arrTextures.SetCount(1);
        shader->m_arrTextures[0].m_tTexture = texture;
    }
    const D3DVIEWPORT9& v = d->m_tCurrentState.m_tViewport;
    const int32_t rect[4] = {int32_t(v.X), int32_t(v.Y), int32_t(v.Width), int32_t(v.Height)};
    CQvEVertexBuffer& buffer = CQvEPostProcess::Get().m_tBlitBuffer;
    CQvE2DTools::DrawRect(buffer, rect, d->m_fScreenArea, 0xFFFFFFFF);
    buffer.DrawPrimitive(QV_FVF_TL_TEX1, D3DPT_TRIANGLESTRIP, 2, &m_hShader);
    g_uShaderContextKey = savedKey;
}
