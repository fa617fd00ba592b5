// The disc under a player, the shirt-number texture of the kits and the
// overlay that follows a player on the screen.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "club/QvnJugador.h"
#include "core/QvELog.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvFieldEffect.h"
#include "match/view/QvnMatchReplay.h"
#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/textures/QvETexture.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"

namespace {

constexpr float kDiscHalf = 1.3f;
constexpr float kHighlightTop = 0.65f;
constexpr float kHighlightRate = 0.75f;

// The ground square of half-size h around the centre at height y: c1..c4.
void SquareCorners(const CQvEVector3& c, float h, float y, CQvEVector3 out[4])
{
    out[0] = CQvEVector3(c.x + h, y, c.z - h);
    out[1] = CQvEVector3(c.x - h, y, c.z - h);
    out[2] = CQvEVector3(c.x + h, y, c.z + h);
    out[3] = CQvEVector3(c.x - h, y, c.z + h);
}

void DiscSquare(const CQvEVector3& c, float h, float y, const char* texture, const CQvEColor& colour)
{
    CQvEVector3 k[4];
    SquareCorners(c, h, y, k);
    DrawPitchQuad(k[0], k[1], k[2], k[3], texture, colour, 0.0f, 0);
}

// Digits read the right way with the corners in the order c2, c4, c1, c3.
void DigitSquare(const CQvEVector3& c, float h, float y, const char* digit)
{
    CQvEVector3 k[4];
    SquareCorners(c, h, y, k);
    DrawPitchQuad(k[1], k[3], k[0], k[2], digit, CQvEColor(1.0f, 1.0f, 1.0f, 0.65f), 0.0f, 0);
}

} // namespace

void CQvSoccerPlayer::DrawDisc()
{
    const float dt = g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 0.0f;
    const bool highlighted = m_pTeam && m_pTeam->GetDiscHighlightPlayer() == this;
    if (highlighted)
    {
        if (m_fDiscHighlightLevel < kHighlightTop)
            m_fDiscHighlightLevel += kHighlightRate * dt;
    }
    else if (m_fDiscHighlightLevel > 0.0f)
        m_fDiscHighlightLevel -= kHighlightRate * dt;
    m_fDiscHighlightLevel = std::clamp(m_fDiscHighlightLevel, 0.0f, kHighlightTop);

    const CQvEVector3& c = m_tPosition;
    CQvEColor line = m_pTeam ? m_pTeam->GetDemarcacionColor(m_iDemarcacion) : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    line.a = 0.6f;
    DiscSquare(c, kDiscHalf, 0.025f, "chapa-centro", line);
    const float fade = kHighlightTop - m_fDiscHighlightLevel;
    DiscSquare(c, kDiscHalf, 0.05f, "chapa-borde-continuo", CQvEColor(1.0f, 1.0f, 1.0f, fade * fade));
    DiscSquare(c, kDiscHalf, 0.05f, "chapa-borde-intermitente", CQvEColor(1.0f, 1.0f, 1.0f, m_fDiscHighlightLevel));

    const unsigned number = m_pJugador ? m_pJugador->m_uDorsal : 0u;
    char text[8];
    std::snprintf(text, sizeof(text), "%u", number);
    if (number < 10)
    {
        DigitSquare(c, 0.45f, 0.075f, text);
        return;
    }
    if (std::strlen(text) != 2)
        return;
    const float s = g_pCamp ? g_pCamp->m_fDiscDigitSpacing : 0.3f;
    const char first[2] = {text[0], 0};
    const char second[2] = {text[1], 0};
    DigitSquare(CQvEVector3(c.x, c.y, c.z - s), 0.325f, 0.025f, first);
    DigitSquare(CQvEVector3(c.x, c.y, c.z + s), 0.325f, 0.075f, second);
}

void CQvSoccerPlayer::DrawPlainDisc()
{
    const float alpha = m_pTeam ? m_pTeam->m_fDiscAlpha : 1.0f;
    const CQvEColor black(0.0f, 0.0f, 0.0f, alpha);
    DiscSquare(m_tPosition, kDiscHalf, 0.05f, "chapa-centro", black);
    DiscSquare(m_tPosition, kDiscHalf, 0.1f, "chapa-borde-continuo", black);
}

void CQvSoccerPlayer::RenderShirtNumberTexture(int32_t number)
{
    CQvED3DDevice* device = g_pQvED3DDevice;
    if (!device || !device->m_pDevice)
        return;
    CQvEFont* font = QvnSimApp().GetFont("h1");
    if (!font)
    {
        static bool s_bReported = false;
        if (!s_bReported)
            LogPrintf("#![CQvSoccerPlayer] Sin la fuente 'h1' los dorsales quedan en blanco\n");
        s_bReported = true;
    }
    // The 2-D state the text draws with: pixels of the target, no offset.
    const float savedScale[2] = {g_tDeviceApp.m_fScale2DX, g_tDeviceApp.m_fScale2DY};
    g_tDeviceApp.m_fScale2DX = g_tDeviceApp.m_fScale2DY = 1.0f;
    if (CQvEBatchRender::s_pDefault)
        CQvEBatchRender::s_pDefault->ClearRequests();
    const bool ownScene = !device->m_bInScene;
    if (ownScene)
    {
        device->m_bInScene = true;
        device->m_pDevice->BeginScene();
    }

    char name[32];
    std::snprintf(name, sizeof(name), "Dorsal_%d", number);
    CQvETexture texture;
    texture.Load(name, 0);
    texture.GetD3DBaseTexture();
    const DWORD depth = device->GetRenderState(plat::D3DRS_ZENABLE);
    device->SetRenderState(plat::D3DRS_ZENABLE, 0);
    CQvERenderTargetScope scope;
    scope.Begin(texture, 0, 15, true);
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    device->SetViewport(CQvED3DDevice::ViewportFromRect(texture, whole));
    device->m_pDevice->Clear(0, nullptr, plat::D3DCLEAR_TARGET, 0, 1.0f, 0);
    if (font && texture.m_pResource)
    {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", number);
        const float w = float(texture.m_pResource->m_uWidth);
        const float h = float(texture.m_pResource->m_uHeight);
        // Centred (alignment 2), opaque white, at 0.8 x 0.8.
        font->DrawText(w / 2.0f - 2.0f, h / 2.0f - 32.0f, text, 0xFFFFFFFFu, 0.8f, 0.8f, 2u, 0u, 0.0f, 0.0f, 0.0f,
                       0.0f);
        if (CQvEBatchRender::s_pDefault)
            CQvEBatchRender::s_pDefault->BatchRender(0, CQvEMatrix(), 0xFFFFFFFFu);
    }
    scope.End();
    device->SetRenderState(plat::D3DRS_ZENABLE, depth);
    if (ownScene)
    {
        device->m_pDevice->EndScene();
        device->m_bInScene = false;
    }
    g_tDeviceApp.m_fScale2DX = savedScale[0];
    g_tDeviceApp.m_fScale2DY = savedScale[1];
}
