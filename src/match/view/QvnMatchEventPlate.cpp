#include "match/view/QvnMatchEventPlate.h"

#include <cmath>
#include <string>

#include "core/QvETranslate.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/view/QvnMatchOverlayServices.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUILabel.h"

namespace {
constexpr float kPlayerPlateDuration = 1.15f;
constexpr float kPlateFade = 0.5f;
// Throttled order plates wait this long since the player's last stamp.
constexpr float kOrderPlateInterval = 7.0f;
constexpr float kBackgroundWidth = 120.0f;
constexpr float kBackgroundHeight = 27.5f;

// Elements are made on the main thread only: other threads hand the job over.
template <typename Job> void OnMainThread(Job job)
{
    if (!g_pQvEUI)
        return;
    if (g_pQvEUI->IsMainThread())
        job();
    else
        g_pQvEUI->PostToMainThread(std::move(job));
}
} // namespace

CQvnMatchEventPlate::CQvnMatchEventPlate(const CQvEVector3& point, const float& duration, const float& fadeIn,
                                         const float& fadeOut, const CQvEString& text)
    : m_vPoint(point)
{
    Build(duration, fadeIn, fadeOut, text);
}

CQvnMatchEventPlate::CQvnMatchEventPlate(CQvSoccerPlayer* player, const float& duration, const float& fadeIn,
                                         const float& fadeOut, const CQvEString& text)
    : m_pPlayer(player)
{
    Build(duration, fadeIn, fadeOut, text);
}

void CQvnMatchEventPlate::Build(const float& duration, const float& fadeIn, const float& fadeOut,
                                const CQvEString& text)
{
    m_fElapsed = 0.0f;
    m_fDuration = duration;
    m_fFadeIn = fadeIn;
    m_fFadeOut = fadeOut;
    m_fAlphaScale = 0.6f;
    m_sText = text;
    m_Name = "Placa info simulador";
    m_uFlags |= FLAG_NOT_ACTIVE_WINDOW;
    QvnAddToTopLayer(this);

    const SQvnMatchWidgets& widgets = QvnMatchWidgets();
    m_pBackground =
        widgets.createAtlasFrame ? widgets.createAtlasFrame("general\\fondo_input_option", 0.0f, 0.0f) : nullptr;
    // Without the atlas frame (a missing image, or no interface) a plain frame stands in.
    if (!m_pBackground)
        m_pBackground = new CQvEUIFrame(0.0f, 0.0f, kBackgroundWidth, kBackgroundHeight, nullptr);
    m_pBackground->m_uFlags &= ~FLAG_CLIP_CHILDREN;
    m_pBackground->m_fWidth = kBackgroundWidth;
    m_pBackground->m_fHeight = kBackgroundHeight;

    m_pLabel = new CQvEUILabel(2.5f, 0.0f, 115.0f, 25.0f, m_sText.c_str());
    m_pLabel->SetTextFontTtf("LatoBlack", 16);
    m_pLabel->SetColor(0xFFFFFFFFu);
    m_pLabel->m_uTextGravityX = GRAVITY_CENTRE;
    m_pBackground->AddElement(m_pLabel);

    if (widgets.addShine)
        widgets.addShine(m_pBackground, -150.0f, 0);
    AddElement(m_pBackground);
}

float CQvnMatchEventPlate::GetFade(float t, float duration, float fadeIn, float fadeOut)
{
    // Overlapping fades: the fade-in runs to its end first.
    if (t < fadeIn)
        return std::pow(t / fadeIn, 0.25f);
    if (t > duration - fadeOut)
    {
        const float left = 1.0f - (t - (duration - fadeOut)) / fadeOut;
        return left > 0.0f ? std::sqrt(left) : 0.0f;
    }
    return 1.0f;
}

CQvEVector2 CQvnMatchEventPlate::GetScreenPosition() const
{
    const CQvEVector3 anchor = m_pPlayer ? m_pPlayer->GetPosition() : m_vPoint;
    CQvEVector2 position = QvnScreenToInterface(ProjectToScreen(anchor));
    position.x -= (m_pBackground ? m_pBackground->m_fWidth : kBackgroundWidth) * 0.5f;
    return position;
}

void CQvnMatchEventPlate::RemoveSelf()
{
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(this, true, true);
}

void CQvnMatchEventPlate::FrameMove(float dt)
{
    CQvEUIElement::FrameMove(dt);
    m_fElapsed += dt;
    // A player plate goes with its player.
    if (!QvnMatchStateAlive() || m_fElapsed >= m_fDuration || (m_pPlayer && !QvnIsMatchPlayer(m_pPlayer)))
    {
        RemoveSelf();
        return;
    }
    SetAbsPositionTopLeft(GetScreenPosition());
    m_fWidth = 1.0f;
    m_fHeight = 1.0f;
    m_vOffset = CQvEVector2(0.0f, 0.0f);
    const float f = GetFade();
    QvnSetImageAlpha(m_pLabel, f * m_fAlphaScale / 10.0f);
    QvnSetImageAlpha(m_pBackground, f * m_fAlphaScale);
}

void CQvnMatchEventPlate::Draw()
{
    if (!QvnMatchStateAlive())
    {
        RemoveSelf();
        return;
    }
    QvnDrawOverWholeBuffer([this] { CQvEUIElement::Draw(); });
}

void QvnShowPointPlateText(const char* text, const CQvEVector3& point, float duration, float fadeIn, float fadeOut)
{
    if (!text)
        return;
    OnMainThread([shown = CQvEString(text), point, duration, fadeIn, fadeOut] {
        if (QvnMatchStateAlive())
            new CQvnMatchEventPlate(point, duration, fadeIn, fadeOut, shown);
    });
}

void QvnShowPointPlate(const char* key, const CQvEVector3& point, float duration, float fadeIn, float fadeOut)
{
    if (key)
        QvnShowPointPlateText(Translate(key), point, duration, fadeIn, fadeOut);
}

void QvnShowPlayerPlate(CQvSoccerPlayer* player, const char* key)
{
    if (!player || !key)
        return;
    OnMainThread([text = std::string(key), player] {
        // The match may have ended, or the player left, since it was asked for.
        if (QvnMatchStateAlive() && QvnIsMatchPlayer(player))
            new CQvnMatchEventPlate(player, kPlayerPlateDuration, kPlateFade, kPlateFade,
                                    CQvEString(Translate(text.c_str())));
    });
}

void QvnAnnounceOrder(CQvSoccerPlayer* player, const char* key, bool throttled)
{
    if (!player)
        return;
    const float now = QvMatchTime();
    const bool show = !throttled || now - player->m_fLastPlateTime > kOrderPlateInterval;
    player->m_fLastPlateTime = now;
    if (show)
        QvnShowPlayerPlate(player, key);
}
