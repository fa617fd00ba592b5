// The manager's keyboard and mouse during a 3-D match: the match speed, the
// pause while a window is open, leaving the match, substitution requests,
// tactic cards by key, the player under the mouse, the view's edge scrolling
// and the arrow of a pass under way. Keys act in the frame they are let go.
#include <cmath>

#include "core/InputEngine.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "editor/QvEObjectEditor.h"
#include "game/QvnMain.h"
#include "match/QvMatchEvents.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvFieldEffect.h"
#include "match/view/QvScoreBoard.h"
#include "match/view/QvnMatchReplay.h"
#include "match/view/QvnSoccerPlayerOverlayInfo.h"
#include "match/view/QvnTacticGraph.h"
#include "matchsim/QvnPartido.h"
#include "platform/input/KeyCodes.h"
#include "scene/QvESceneHooks.h"
#include "scene/QvEScreenFade.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"

namespace {
// Squared reach of the pointer around a player: 1.5 m.
constexpr float kHoverReachSquared = 2.25f;
constexpr float kRayLength = 1000.0f;
constexpr float kEdgeBand = 50.0f;

// A tactic card played by key: with one human team any key of 1 to 0 plays
// a kind for that team; with two, the home club's cards sit on 1 to 5 and
// Q to T, the away club's on 6 to 0 and Y to P.
struct SCardKey
{
    int key;
    int32_t singleKind;
    bool away;
    int32_t kind;
};
constexpr SCardKey kCardKeys[] = {
    {plat::DIK_1, 6, false, 6},  {plat::DIK_2, 1, false, 1},  {plat::DIK_3, 0, false, 0},  {plat::DIK_4, 8, false, 8},
    {plat::DIK_5, 4, false, 4},  {plat::DIK_6, 3, true, 6},   {plat::DIK_7, 5, true, 1},   {plat::DIK_8, 9, true, 0},
    {plat::DIK_9, 2, true, 8},   {plat::DIK_0, 7, true, 4},   {plat::DIK_Q, -1, false, 3}, {plat::DIK_W, -1, false, 5},
    {plat::DIK_E, -1, false, 9}, {plat::DIK_R, -1, false, 2}, {plat::DIK_T, -1, false, 7}, {plat::DIK_Y, -1, true, 3},
    {plat::DIK_U, -1, true, 5},  {plat::DIK_I, -1, true, 9},  {plat::DIK_O, -1, true, 2},  {plat::DIK_P, -1, true, 7},
};

const char* const kLeaveTexts[] = {"SIM_EXIT_MATCH_FIRST", "SIM_EXIT_MATCH_SECOND", "SIM_EXIT_MATCH_EXTENSION_FIRST",
                                   "SIM_EXIT_MATCH_EXTENSION_SECOND"};

bool Released(int key) { return g_pInputEngine && g_pInputEngine->IsKeyReleased(key); }

// Where the ray through the screen point meets the ground from above; false
// when it does not. The pointing segment is kept on request.
bool GroundUnder(float x, float y, CQvEVector3& out, SSegment3D* segment = nullptr)
{
    CQvEVector3 eye, direction;
    if (!QvPickingRay(x, y, eye, direction))
        return false;
    const CQvEPlane ground(0.0f, 1.0f, 0.0f, 0.0f);
    const SSegment3D pointing(eye, eye + direction * kRayLength);
    CQvEHitInfo hit;
    hit.Init();
    if (!ground.IntersectSegment(pointing, hit))
        return false;
    out = hit.m_vPoint;
    if (segment)
        *segment = pointing;
    return true;
}

// The left button went down in this update; nothing without both states.
bool LeftPressed()
{
    const plat::DIMOUSESTATE2* now = g_pInputEngine ? g_pInputEngine->GetMouseCurrent() : nullptr;
    const plat::DIMOUSESTATE2* before = g_pInputEngine ? g_pInputEngine->GetMousePrevious() : nullptr;
    return now && before && (now->rgbButtons[0] & 0x80) && !(before->rgbButtons[0] & 0x80);
}

bool LeftReleased()
{
    const plat::DIMOUSESTATE2* now = g_pInputEngine ? g_pInputEngine->GetMouseCurrent() : nullptr;
    return now && (now->rgbButtons[0] & 0x10);
}

// The graph's drags of this update: a press picks the source, a release in
// the focused window confirms it.
void EditGraph(CQvnTacticGraphManager& graph)
{
    CQvnBulletTimeNode* hovered = graph.GetHovered();
    if (LeftPressed() && hovered && !graph.GetBulletTimeNode() && !hovered->IsRival())
    {
        graph.SetBulletTimeNode(hovered);
        if (graph.GetHoverOnHandle())
            graph.SetDragFromHandle(true);
    }
    if (LeftReleased() && g_pInputEngine->IsWindowFocused() && graph.GetBulletTimeNode())
    {
        graph.ConfirmLink();
        graph.SetBulletTimeNode(nullptr);
        graph.SetHovered(nullptr);
        graph.SetDragFromHandle(false);
        graph.SetHoverOnHandle(false);
    }
}

// The human team whose bullet-time card has its play graph open: the first
// human team's, else the second's.
CQvSoccerTeam* OpenGraphTeam(const CQvCamp* camp)
{
    for (int32_t i = 0; camp && i < 2; ++i)
        if (CQvSoccerTeam* team = camp->GetHumanTeam(i); team && team->m_bBulletTimeActive)
            return team;
    return nullptr;
}

void ShowPlayerOverlay(CQvSoccerPlayer* player) { CQvnSoccerPlayerOverlayInfo::Create(player); }

// The view's target slides 12 m towards the edge of the screen the mouse is near.
void ScrollAtEdge(CQvMatchGameState& state, const CQvCamp& camp, float mouseX, float mouseY)
{
    const float width = g_tAppView.m_fDisplayWidth, height = g_tAppView.m_fDisplayHeight;
    const bool atEdge =
        mouseX < kEdgeBand || mouseX > width - kEdgeBand || mouseY < kEdgeBand || mouseY > height - kEdgeBand;
    if (!atEdge || !camp.IsInsidePitch(state.m_vPointed.x, state.m_vPointed.y, state.m_vPointed.z))
        return;
    const float cx = width * 0.5f, cy = height * 0.5f;
    float dx = mouseX - cx, dy = mouseY - cy;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f)
    {
        dx /= length;
        dy /= length;
    }
    const CQvEVector3 origin(0.0f, 0.0f, 0.0f);
    auto onPitch = [&](float x, float y) {
        CQvEVector3 point = origin;
        if (GroundUnder(x, y, point) && !camp.IsInsidePitch(point.x, point.y, point.z))
            point = camp.ClampToPitch(point, 0.1f);
        return point;
    };
    const CQvEVector3 towards = onPitch(cx + 100.0f * dx, cy + 100.0f * dy);
    const CQvEVector3 centre = onPitch(cx, cy);
    if (towards == origin || centre == origin)
        return;
    CQvEVector3 step = towards - centre;
    const float stepLength = step.Length();
    CQvEVector3 focus = stepLength > 0.0f ? centre + step * (12.0f / stepLength) : centre;
    if (!camp.IsInsidePitch(focus.x, focus.y, focus.z))
        focus = camp.ClampToPitch(focus, 0.1f);
    state.m_vOverlayTarget = focus;
}

// The arrow of a pass on its way, for this frame, when the receiver is more than 2 m off.
void DrawPassArrow(const CQvBall& ball)
{
    const CQvSoccerPlayer* receiver = ball.GetLastKick().m_pReceiver;
    if (ball.GetOwner() || !receiver)
        return;
    const CQvEVector3 from = ball.GetPosition();
    const CQvEVector3 to = receiver->GetPosition();
    const CQvEVector3 along = to - from;
    if (!(along.LengthSq() > 4.0f))
        return;
    const CQvEVector3 direction = along / along.Length();
    const CQvEVector3 a = from + direction * 0.5f;
    const CQvEVector3 b = to - direction;
    DrawPlanarArrow(CQvEVector3(a.x, 0.05f, a.z), CQvEVector3(b.x, 0.05f, b.z), 0.0f, 0x20000000u, "flecha-jugadas",
                    1.8f, 1.0f, false, -1);
    DrawPlanarArrow(CQvEVector3(a.x, from.y, a.z), CQvEVector3(b.x, 0.15f, b.z), 0.0f,
                    CQvEColor(0.0f, 1.0f, 1.0f, 0.6f).ToARGB(), "flecha-jugadas", 1.8f, 1.0f, false, -1);
}
} // namespace

void CQvMatchGameState::HandleInput(float)
{
    CQvnSimMain* sim = GetOwner();
    if (sim->m_iPeriod == 5)
        return;
    CQvCamp* camp = sim->m_pCamp;
    CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;

    // A window over the match pauses it; its listener sets the flag.
    const bool editorOpen = CQvEObjectEditor::s_pCurrent != nullptr;
    if ((editorOpen || (g_pQvEUI && g_pQvEUI->HasActiveElements())) && !m_bPaused)
        QvFireMatchEvent<int>("ON_PAUSE", 1);

    if (Released(plat::DIK_ADD))
    {
        m_iSpeed = m_iSpeed * 2 > 4 ? 4 : m_iSpeed * 2;
        if (sim->m_pScoreBoard)
            sim->m_pScoreBoard->RefreshSpeedButtons();
    }
    if (Released(plat::DIK_SUBTRACT) || Released(plat::DIK_MINUS))
    {
        m_iSpeed = m_iSpeed / 2 < 1 ? 1 : m_iSpeed / 2;
        if (sim->m_pScoreBoard)
            sim->m_pScoreBoard->RefreshSpeedButtons();
    }

    if (Released(plat::DIK_ESCAPE) && sim->m_iPeriod != 4)
    {
        if (m_bSubstitutionWindow)
            QvnSimApp().CallScreenFunction(QvnScreenName::kTacticasPartido, "OnScreenExit");
        else if (sim->m_iPeriod >= 0 && sim->m_iPeriod < 4)
            QvnSimApp().OpenLeaveDialog(Translate("SIM_EXIT_MATCH_TITLE"), Translate(kLeaveTexts[sim->m_iPeriod]));
    }

    if (Released(plat::DIK_LSHIFT) && fixture)
        RequestSubstitution(fixture->GetEquipoLocal());
    if (Released(plat::DIK_RSHIFT) && fixture)
        RequestSubstitution(fixture->GetEquipoVisitante());

    // The pointer.
    CQvSoccerPlayer* previous = m_pHovered;
    m_pHovered = nullptr;
    CQvSoccerTeam* graphTeam = OpenGraphTeam(camp);
    CQvnTacticGraphManager* graph = graphTeam ? graphTeam->m_pTacticGraph : nullptr;
    if (graph)
    {
        // Hover is found afresh each update; a drag keeps its slot.
        graph->SetHoverOnHandle(false);
        graph->SetHovered(nullptr);
        if (!graph->GetBulletTimeNode())
        {
            graph->SetHoverOnSlot(false);
            graph->SetHoveredSlotIndex(-1);
        }
        for (int32_t t = 0; camp && t < 2; ++t)
            for (int32_t i = 0; camp->m_pTeams[t] && i < camp->m_pTeams[t]->m_tPlayers.m_iCount; ++i)
                if (CQvSoccerPlayer* p = camp->m_pTeams[t]->m_tPlayers.m_arrPlayers[i])
                    p->m_bGraphHighlight = false;
    }
    float mouseX = 0.0f, mouseY = 0.0f;
    QvMouseScreenPoint(mouseX, mouseY);
    CQvEVector3 pointed;
    SSegment3D pointing;
    if (GroundUnder(mouseX, mouseY, pointed, &pointing))
    {
        m_vPointed = pointed;
        float best = kHoverReachSquared;
        for (int32_t t = 0; camp && t < 2; ++t)
        {
            CQvSoccerTeam* team = camp->m_pTeams[t];
            for (int32_t i = 0; team && i < team->m_tPlayers.m_iCount; ++i)
            {
                CQvSoccerPlayer* player = team->m_tPlayers.m_arrPlayers[i];
                if (!player)
                    continue;
                const CQvEVector3 offset = player->GetPosition() - m_vPointed;
                if (!(offset.LengthSq() < best))
                    continue;
                best = offset.LengthSq();
                m_pHovered = player;
                if (player != previous && !CQvnMatchReplay::IsPlayingBack() && !camp->IsHumanBulletTimeActive())
                    ShowPlayerOverlay(player);
            }
        }
        if (graphTeam && camp)
        {
            ScrollAtEdge(*this, *camp, mouseX, mouseY);
            if (graph)
            {
                if (CQvnBulletTimeNode* ball = graph->FindNodeOfKind(BTN_BALL); ball && sim->m_pBall)
                    ball->FollowBall(sim->m_pBall->GetGroundPosition());
                graph->SetCursor(m_vPointed);
                graph->SetHovered(graph->PickNode(pointing, m_vPointed));
            }
        }
    }

    for (const SCardKey& card : kCardKeys)
    {
        if (!Released(card.key) || !sim->m_pScoreBoard || !camp)
            continue;
        if (!camp->GetBothTeamsHuman())
        {
            if (card.singleKind >= 0)
                sim->m_pScoreBoard->PlayCard(nullptr, card.singleKind);
            continue;
        }
        CQvSoccerTeam* team = card.away ? camp->GetHumanVisitorTeam() : camp->GetHumanLocalTeam();
        if (team)
            sim->m_pScoreBoard->PlayCard(team, card.kind);
    }

    const bool fadingToBlack = CQvEScreenFade::Get().m_iDirection > 0;
    if (GetSM()->m_pCurrent == g_pQvPlayingGameState && !editorOpen && !fadingToBlack && graphTeam)
    {
        if (graph)
        {
            EditGraph(*graph);
            graph->DrawLinks();
            graph->DrawNodes();
            if (!m_bPaused && graph->GetBulletTimeNode())
            {
                CQvEVector3 target = m_vPointed;
                CQvnBulletTimeNode* hovered = graph->GetHovered();
                if (hovered && hovered != graph->GetBulletTimeNode() && hovered->GetKind() == BTN_BALL && sim->m_pBall)
                    target = sim->m_pBall->GetGroundPosition();
                graph->DrawDragArrow(graph->GetBulletTimeNode(), target, graph->GetDragFromHandle());
            }
        }
        if (sim->m_pBall)
            DrawPassArrow(*sim->m_pBall);
    }
}

void CQvMatchGameState::OnExitConfirmed()
{
    m_bAbandoned = true;
    QvFireMatchEvent<int>("ON_PAUSE", 0);
    QvFireMatchEvent<int>("ON_FINISH", GetOwner()->m_iPeriod);
}

void CQvMatchGameState::OnExitCancelled(CQvEUIElement* button)
{
    QvFireMatchEvent<int>("ON_PAUSE", 0);
    CQvEUIElement* top = button;
    while (top && top->m_pParent)
        top = top->m_pParent;
    if (top && g_pQvEUI)
        g_pQvEUI->RemoveElement(top);
}
