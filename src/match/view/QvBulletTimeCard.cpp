// The rehearsed-plays card: its first update stops the flow of the play for
// the manager and builds the play graph he draws on; its end hands the
// planned orders to the players.
#include <algorithm>

#include "core/InputEngine.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvScoreBoard.h"
#include "match/view/QvTacticCards.h"
#include "match/view/QvnTacticGraph.h"
#include "scene/QvESceneHooks.h"

namespace {

const CQvEColor kOwnColour(1.0f, 0.854902f, 0.105882f, 0.6f);
const CQvEColor kRivalColour(1.0f, 0.0f, 0.0f, 0.6f);
const CQvEColor kGoalColour(1.0f, 0.0f, 0.0f, 1.0f);
const CQvEColor kBallColour(0.0f, 1.0f, 0.0f, 1.0f);

bool InList(const std::list<SQueuedMessage>& list, const SQueuedMessage* order)
{
    for (const SQueuedMessage& m : list)
        if (&m == order)
            return true;
    return false;
}

// Empties the player's queue, and first forgets every reference to its
// orders held outside it: the step he is carrying out, his kick's and the
// ball's last kick's order.
void EmptyQueue(CQvSoccerPlayer* p)
{
    std::list<SQueuedMessage>& queue = p->m_lstQueuedMessages;
    if (InList(queue, p->m_pSetPieceAction))
        p->m_pSetPieceAction = nullptr;
    if (InList(queue, p->m_tKick.m_pOrder))
        p->m_tKick.m_pOrder = nullptr;
    if (g_pBall && InList(queue, g_pBall->m_tKick.m_pOrder))
        g_pBall->m_tKick.m_pOrder = nullptr;
    queue.clear();
}

} // namespace

void CQvBulletTimeCard::Update()
{
    CQvSoccerTeam* team = m_pTeam;
    if (!team || team->m_bBulletTimeActive)
        return;

    // The pointer to the middle of the window; a refusal changes nothing.
    if (g_pInputEngine)
        g_pInputEngine->SetMousePosition(static_cast<LONG>(g_tAppView.m_fDisplayWidth / 2.0f),
                                         static_cast<LONG>(g_tAppView.m_fDisplayHeight / 2.0f));
    // Whatever the team had planned stops.
    team->CancelAllQueuedMessages();
    // The view follows the ball from where the camera stands.
    if (g_pQvMatchGameState)
    {
        const CQvEVector3 ball = g_pBall ? g_pBall->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);
        g_pQvMatchGameState->m_vOverlayTarget = CQvEVector3(ball.x, 0.0f, ball.z);
        if (g_pQvnSimMain && g_pQvnSimMain->m_pCamera)
            g_pQvMatchGameState->m_vOverlayEye = g_pQvnSimMain->m_pCamera->m_vEye;
    }
    // The holder flags are found anew below.
    team->m_bMessagesCancelled = team->m_bRehearsedPlayOnShot = team->m_bRehearsedPlayOnMarking = false;
    // One graph per team, rebuilt on every play.
    if (team->m_pTacticGraph)
        team->m_pTacticGraph->Reset();
    else
        team->m_pTacticGraph = new CQvnTacticGraphManager;
    CQvnTacticGraphManager* graph = team->m_pTacticGraph;

    CQvSoccerTeam* rival = team->GetRivalTeam();
    SPlayerList all = team->m_tPlayers;
    for (int32_t i = 0; rival && i < rival->m_tPlayers.Size(); ++i)
        all.Add(rival->m_tPlayers.m_arrPlayers[i]);
    SPlayerList outfield;
    team->ExcludeDemarcacion(outfield, all, QVN_DEMARCACION_PORTERO);
    {
        // Only this team's queues are emptied: in a match of two
        // managers the other one's plan stays his.
        CQvSoccerTeam::Lock lock(*team);
        if (g_pBall && InList(team->m_lstQueuedMessages, g_pBall->m_tKick.m_pOrder))
            g_pBall->m_tKick.m_pOrder = nullptr;
        team->m_lstKickMessageRefs.clear();
        team->m_lstQueuedMessages.clear();
        for (int32_t i = 0; i < outfield.Size(); ++i)
            if (outfield.m_arrPlayers[i]->m_pTeam == team)
                EmptyQueue(outfield.m_arrPlayers[i]);
    }
    graph->SetTeam(team);
    // The outfield players of both sides, this team's first.
    for (int32_t i = 0; i < outfield.Size(); ++i)
    {
        CQvSoccerPlayer* p = outfield.m_arrPlayers[i];
        const bool own = p->m_pTeam == team;
        graph->AddNode(CQvnBulletTimeNode(own ? BTN_OWN_PLAYER : BTN_RIVAL, p, nullptr, nullptr, nullptr,
                                          p->GetPosition(), nullptr, own ? kOwnColour : kRivalColour));
    }
    // The holder: the ball's owner, else the receiver of the pass on its way.
    CQvSoccerPlayer* holder = nullptr;
    if (g_pBall)
        holder = g_pBall->GetOwner() ? g_pBall->GetOwner() : g_pBall->GetLastKick().m_pReceiver;
    bool held = false;
    for (CQvnBulletTimeNode& node : graph->GetNodes())
    {
        if (!holder || node.GetPlayer() != holder)
            continue;
        const bool own = holder->m_pTeam == team;
        node.SetKind(own ? BTN_OWN_HOLDER : BTN_RIVAL_HOLDER);
        (own ? team->m_bRehearsedPlayOnShot : team->m_bRehearsedPlayOnMarking) = true;
        held = true;
        break;
    }
    // The goal this team attacks.
    if (const CQvGoal* goal = team->m_pRivalGoal)
        graph->AddNode(CQvnBulletTimeNode(BTN_GOAL, nullptr, nullptr, nullptr, nullptr, goal->GetPosition(), nullptr,
                                          kGoalColour));
    // Nobody holds it (or a goalkeeper does): the ball itself.
    if (!held)
        graph->AddNode(CQvnBulletTimeNode(BTN_BALL, nullptr, nullptr, nullptr, nullptr,
                                          g_pBall ? g_pBall->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f), nullptr,
                                          kBallColour));
    // The match input edits the graph from now on.
    team->m_bBulletTimeActive = true;
}

void CQvBulletTimeCard::Deactivate()
{
    CQvSoccerTeam* team = m_pTeam;
    if (!team)
        return;
    team->m_bBulletTimeActive = false;
    // The nodes stay until the card is played again.
    if (team->m_pTacticGraph)
        team->m_pTacticGraph->ClearSelection();
    team->ReleaseHeldMessages();
    if (g_pQvMatchGameState)
        g_pQvMatchGameState->m_vOverlayTarget = g_pQvMatchGameState->m_vOverlayEye = CQvEVector3(0.0f, 0.0f, 0.0f);
    // Taken back early, the scoreboard restores its card row itself.
    if (GetTimeLeft() <= 0.0f)
        if (CQvScoreBoard* board = g_pQvnSimMain ? g_pQvnSimMain->m_pScoreBoard : nullptr)
            board->RestoreOtherCards();
}
