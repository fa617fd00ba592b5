// The stadium's textures drawn by the interface: the club's shield and the
// name banner of the stadium's 3-D description, and the shield of a club
// into any render target.
#include "stadium/QvnStadiumDrawing.h"

#include "club/QvnStadium.h"
#include "core/QvEString.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/textures/QvETexture.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"

namespace {

QvnDrawClubShieldFn s_pfnDrawClubShield = nullptr;

void SetFirstTexture(const char* shaderName, const CQvETexture& texture)
{
    CQvEShader shader(shaderName);
    CQvEShaderResource* res = shader.GetResource();
    if (res && res->m_arrTextures.count > 0)
        res->m_arrTextures[0].m_tTexture = texture;
}

// Interface drawing into a render-target texture: a scene open, no depth
// test, the plain shader context, the interface's offset at 0 and its
// scale as given; the target, viewport, colour mask and all the rest are
// put back on leaving. A texture whose surface cannot be had is not drawn
// into at all, so that nothing lands on the target of the moment.
class CTextureDrawing
{
public:
    CTextureDrawing(CQvETexture& texture, float scaleX, float scaleY, uint32_t clear) : m_pDevice(g_pQvED3DDevice)
    {
        CQvED3DDevice* d = m_pDevice;
        // The render target's device objects are made on first use.
        texture.GetD3DBaseTexture();
        const CQvETextureResource* res = texture.m_pResource;
        if (!d || !d->m_pDevice || !g_pQvEUI || !res || !res->m_pSurface)
            return;
        m_bActive = true;
        // What the interface queued so far goes where it was meant to.
        g_t2DTools.Flush();
        m_bOwnScene = !d->m_bInScene;
        if (m_bOwnScene)
        {
            d->m_bInScene = true;
            d->m_pDevice->BeginScene();
        }
        m_uDepth = d->GetRenderState(plat::D3DRS_ZENABLE);
        d->SetRenderState(plat::D3DRS_ZENABLE, 0);
        m_uSavedKey = g_uShaderContextKey;
        g_uShaderContextKey = 0;
        for (int i = 0; i < 2; ++i)
        {
            m_afScale[i] = g_pQvEUI->m_fScale[i];
            m_afOffset[i] = g_pQvEUI->m_fOffset[i];
            g_pQvEUI->m_fOffset[i] = 0.0f;
        }
        g_pQvEUI->m_fScale[0] = scaleX;
        g_pQvEUI->m_fScale[1] = scaleY;
        m_af2DScale[0] = g_tDeviceApp.m_fScale2DX;
        m_af2DScale[1] = g_tDeviceApp.m_fScale2DY;
        g_tDeviceApp.m_fScale2DX = g_tDeviceApp.m_fScale2DY = 1.0f;
        m_tScope.Begin(texture, 0, 15, true);
        const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        d->SetViewport(CQvED3DDevice::ViewportFromRect(texture, whole));
        d->m_pDevice->Clear(0, nullptr, plat::D3DCLEAR_TARGET, clear, 1.0f, 0);
    }
    ~CTextureDrawing()
    {
        if (!m_bActive)
            return;
        CQvED3DDevice* d = m_pDevice;
        g_t2DTools.Flush();
        m_tScope.End();
        g_tDeviceApp.m_fScale2DX = m_af2DScale[0];
        g_tDeviceApp.m_fScale2DY = m_af2DScale[1];
        for (int i = 0; i < 2; ++i)
        {
            g_pQvEUI->m_fScale[i] = m_afScale[i];
            g_pQvEUI->m_fOffset[i] = m_afOffset[i];
        }
        g_uShaderContextKey = m_uSavedKey;
        d->SetRenderState(plat::D3DRS_ZENABLE, m_uDepth);
        if (m_bOwnScene)
        {
            d->m_pDevice->EndScene();
            d->m_bInScene = false;
        }
    }
    CTextureDrawing(const CTextureDrawing&) = delete;
    CTextureDrawing& operator=(const CTextureDrawing&) = delete;

    bool IsActive() const { return m_bActive; }

private:
    CQvED3DDevice* m_pDevice;
    bool m_bActive = false;
    bool m_bOwnScene = false;
    DWORD m_uDepth = 0;
    uint32_t m_uSavedKey = 0;
    float m_afScale[2] = {1.0f, 1.0f};
    float m_afOffset[2] = {0.0f, 0.0f};
    float m_af2DScale[2] = {1.0f, 1.0f};
    CQvERenderTargetScope m_tScope;
};

bool CanDrawIntoTextures() { return g_pQvED3DDevice && g_pQvED3DDevice->m_pDevice && g_pQvEUI; }

} // namespace

void QvnSetDrawClubShield(QvnDrawClubShieldFn draw) { s_pfnDrawClubShield = draw; }

QvnDrawClubShieldFn QvnDrawClubShield() { return s_pfnDrawClubShield; }

bool QvnRenderClubShield(CQvETexture& texture, const CQvnEquipo* club)
{
    if (!CanDrawIntoTextures() || !texture.m_pResource)
        return false;
    const CQvETextureResource* res = texture.m_pResource;
    // The shield's square fills the texture.
    CTextureDrawing drawing(texture, float(res->m_uRequestedWidth) / kQvnClubShieldLayout,
                            float(res->m_uRequestedHeight) / kQvnClubShieldLayout, 0x00000000u);
    if (!drawing.IsActive())
        return false;
    if (s_pfnDrawClubShield)
        s_pfnDrawClubShield(club);
    return true;
}

void CQvnStadium::ModelInfo::RenderShieldAndBanner(CQvnEquipo* club, const CQvEString& name)
{
    if (!CanDrawIntoTextures())
        return;
    CQvETexture shieldTexture;
    shieldTexture.CreateRenderTarget("Stadium_shield", 256, 256, plat::D3DFMT_A8R8G8B8, false);
    if (QvnRenderClubShield(shieldTexture, club))
    {
        SetFirstTexture("SHIELD_00", shieldTexture);
        SetFirstTexture("SHIELD", shieldTexture);
    }

    CQvETexture bannerTexture;
    if (CQvEShader("BANNER_STADIUM").GetResource())
    {
        bannerTexture.CreateRenderTarget("Stadium_banner", 512, 64, plat::D3DFMT_A8R8G8B8, false);
        bool drawn = false;
        {
            CTextureDrawing drawing(bannerTexture, 1.0f, 1.0f, 0xFF20158Bu);
            const CQvETextureResource* res = bannerTexture.m_pResource;
            if (drawing.IsActive() && res)
            {
                drawn = true;
                if (CQvEFont* font = CQvEFont::GetNamed("h1"))
                {
                    CQvEString upper;
                    upper.AssignUpper(name);
                    // Centred (the font's alignment 2) on the banner, opaque white, at 0.8 x 0.8.
                    const float width = font->GetTextWidth(upper.c_str()) * 0.8f;
                    font->DrawText(float(res->m_uWidth) / 2.0f - 2.0f - width / 2.0f,
                                   float(res->m_uHeight) / 2.0f - 32.0f, upper.c_str(), 0xFFFFFFFFu, 0.8f, 0.8f, 2, 0,
                                   0.0f, 0.0f, 0.0f, 0.0f);
                }
            }
        }
        if (drawn)
            SetFirstTexture("BANNER_STADIUM", bannerTexture);
    }

    // Release takes the texture lock; the shaders keep their own references.
    shieldTexture.Release();
    bannerTexture.Release();
}
