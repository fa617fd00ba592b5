#include "match/view/QvnSoccerPlayerOverlayText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchStates.h"
#include "match/view/QvnMatchOverlayServices.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUILabel.h"

namespace {
// The trait text stays this long on the application's clock.
constexpr float kTraitSeconds = 5.0f;
} // namespace

CQvEString QvnSubstituteValues(const char* text, const char* first, const char* second)
{
    const char* values[2] = {first ? first : "", second ? second : ""};
    size_t used = 0;
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p)
    {
        if (p[0] == '%' && p[1] == '%')
        {
            out += '%';
            ++p;
        }
        else if (p[0] == '%' && p[1] == 's' && used < 2)
        {
            out += values[used++];
            ++p;
        }
        else
            out += *p;
    }
    return CQvEString(out.c_str());
}

// --- trait text ---

CQvnSoccerPlayerOverlayText::CQvnSoccerPlayerOverlayText(CQvSoccerPlayer* player, const CQvEString& title,
                                                         const CQvEString& body)
    : m_pPlayer(player)
{
    m_uFlags |= FLAG_NOT_ACTIVE_WINDOW;
    m_fCreated = QvnSimApp().GetApplicationTime();
    SetToolTip(body.c_str(), 0);
    QvnAddToTopLayer(this);
    auto* frame = new CQvEUIFrame(0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    m_pTitle = QvnOverlayLabel(frame, 0.0f, 0.0f, 0.0f, 0.0f, title.c_str(), "LatoRegular", 24, GRAVITY_RIGHT);
    m_pTitle->ResizeToCaption();
    m_pBody = QvnOverlayLabel(frame, 0.0f, m_pTitle->m_fHeight + 20.0f, 0.0f, 0.0f, body.c_str(), "LatoRegular", 20,
                              GRAVITY_LEFT);
    m_pBody->ResizeToCaption();
    frame->m_fWidth = std::max(m_pTitle->m_fWidth, m_pBody->m_fWidth);
    frame->m_fHeight = m_pBody->m_vPos.y + m_pBody->m_fHeight;
    m_pTitle->m_fWidth = frame->m_fWidth;
    const CQvEVector3 anchor = player ? player->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);
    QvnCarryOverlay(this, frame, QvnScreenToInterface(ProjectToScreen(anchor)), 2, 20.0f, 1.0f);
}

void CQvnSoccerPlayerOverlayText::FrameMove(float dt)
{
    CQvEUIElement::FrameMove(dt);
    if (m_pPlayer && QvnIsMatchPlayer(m_pPlayer))
        SetAbsPositionTopLeft(QvnScreenToInterface(ProjectToScreen(m_pPlayer->GetPosition())));
    m_fWidth = 1.0f;
    m_fHeight = 1.0f;
    m_vOffset = CQvEVector2(0.0f, 0.0f);
    // The application's clock runs on while the match is paused.
    if (QvnSimApp().GetApplicationTime() - m_fCreated > kTraitSeconds || !QvnMatchStateAlive())
    {
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(this, true, true);
    }
}

void ShowTraitOverlay(CQvSoccerPlayer* player, const char* trait)
{
    if (!player || !trait)
        return;
    const std::string key = std::string("TRAIT_") + trait;
    CQvEString title;
    title.AssignUpper(QvnSubstituteValues(Translate("SIM_GET_TRAIT"), player->GetName(), Translate(key.c_str())));
    std::string body = Translate((key + "_DESC_2").c_str());
    body += '\n';
    body += Translate((key + "_DESC").c_str());
    new CQvnSoccerPlayerOverlayText(player, title, CQvEString(body.c_str()));
}
