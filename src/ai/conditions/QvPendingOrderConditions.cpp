#include "ai/conditions/QvPendingOrderConditions.h"

#include <algorithm>

#include "bt/LeafRegistry.h"
#include "match/ball/QvBall.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvMarcajeIndividualPendienteCondition>
    s_tMarcaje("CQvMarcajeIndividualPendienteCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvMoverseZonaPendienteCondition> s_tMoverse("CQvMoverseZonaPendienteCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvSeekWhileMateOwnsBallPendingCondition>
    s_tSeek("CQvSeekWhileMateOwnsBallPendingCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvTirarPendienteCondition> s_tTirar("CQvTirarPendienteCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPasarPendienteCondition> s_tPasar("CQvPasarPendienteCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBetweenTwoSeekCommandsCondition>
    s_tBetween("CQvBetweenTwoSeekCommandsCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRTTBallInteractionAllowedCondition>
    s_tRtt("CQvRTTBallInteractionAllowedCondition");

// Order kinds (the step of a queued message) and its pending state.
constexpr int32_t kPass = 0;
constexpr int32_t kShot = 1;
constexpr int32_t kMove = 3;

// Each service takes the team's lock for its own call; the leaves hold it
// over the whole answer as well, so that the order fields they read between
// the calls are not changed under them by the order handling.
SQueuedMessage* FirstPendingOrder(CQvSoccerPlayer* p) { return p->FindQueuedMessage(9, false); }

bool IsPending(const SQueuedMessage* order, int32_t kind)
{
    return order && order->m_iKind == SQueuedMessage::kActive && order->m_iStep == kind;
}

bool OwnOrderOfKind(CQvSoccerPlayer* p, SQueuedMessage* order, int32_t kind)
{
    return IsPending(order, kind) && p->IsActiveQueuedMessage(order);
}
} // namespace

bool CQvOwnPendingOrderCondition::Evaluate(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam)
        return false;
    CQvSoccerTeam::Lock lock(*p->m_pTeam);
    return OwnOrderOfKind(p, FirstPendingOrder(p), m_iKind);
}

bool CQvTirarPendienteCondition::Evaluate(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam)
        return false;
    CQvSoccerTeam::Lock lock(*p->m_pTeam);
    SQueuedMessage* own = FirstPendingOrder(p);
    SQueuedMessage* side = p->m_pTeam->GetActiveTeamMessage();
    if (!own && !side)
        return false;
    if (OwnOrderOfKind(p, own, kShot))
        return true;
    return IsPending(side, kShot) && p->m_pTeam->IsActiveTeamMessage(side);
}

bool CQvPasarPendienteCondition::Evaluate(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam)
        return false;
    CQvSoccerTeam* team = p->m_pTeam;
    CQvSoccerTeam::Lock lock(*team);
    SQueuedMessage* own = FirstPendingOrder(p);
    SQueuedMessage* side = team->GetActiveTeamMessage();
    if (!own && !side)
        return false;
    if (OwnOrderOfKind(p, own, kPass))
        return true;
    if (!IsPending(side, kPass))
        return false;
    const CQvSoccerPlayer* taker = team->FindPlayerBySetPieceAction(side);
    return (!taker || taker == p) && team->IsActiveTeamMessage(side);
}

bool CQvBetweenTwoSeekCommandsCondition::Evaluate(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam)
        return false;
    CQvSoccerTeam::Lock lock(*p->m_pTeam);
    SQueuedMessage* current = p->GetSetPieceAction();
    SQueuedMessage* next = p->GetMessageAfter(current);
    return IsPending(next, kMove) && IsPending(current, kMove) && next != current;
}

bool CQvRTTBallInteractionAllowedCondition::Evaluate(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam || !g_pBall)
        return false;
    const SQueuedMessage* order = g_pBall->GetLastKick().m_pOrder;
    if (!order)
        return false;
    CQvSoccerTeam* team = p->m_pTeam;
    CQvSoccerTeam::Lock lock(*team);
    if (team->HasTeamMessage(order))
        return std::find(order->m_lstReceivers.begin(), order->m_lstReceivers.end(), p) != order->m_lstReceivers.end();
    return order->m_pTarget == p;
}
