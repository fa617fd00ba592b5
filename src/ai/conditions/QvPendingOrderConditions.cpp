#include "ai/conditions/QvPendingOrderConditions.h"

#include <algorithm>

#include "ai/conditions/QvConditionSupport.h"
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

// The leaves hold the team's lock over the whole answer, so that the order
// fields they read are not changed under them by the order handling; the
// lists are read under it (qvcond's ...Held), as the services read them.
SQueuedMessage* FirstPendingOrder(CQvSoccerPlayer* p) { return qvcond::FirstActiveOrderHeld(p->m_lstQueuedMessages); }
SQueuedMessage* ActiveTeamOrder(CQvSoccerTeam* team) { return qvcond::FirstActiveOrderHeld(team->m_lstQueuedMessages); }

bool IsPending(const SQueuedMessage* order, int32_t kind)
{
    return order && order->m_iKind == SQueuedMessage::kActive && order->m_iStep == kind;
}

bool OwnOrderOfKind(CQvSoccerPlayer* p, SQueuedMessage* order, int32_t kind)
{
    return IsPending(order, kind) && qvcond::IsActiveOrderHeld(order, p->m_lstQueuedMessages);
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
    SQueuedMessage* side = ActiveTeamOrder(p->m_pTeam);
    if (!own && !side)
        return false;
    if (OwnOrderOfKind(p, own, kShot))
        return true;
    return IsPending(side, kShot) && qvcond::IsActiveOrderHeld(side, p->m_pTeam->m_lstQueuedMessages);
}

bool CQvPasarPendienteCondition::Evaluate(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam)
        return false;
    CQvSoccerTeam* team = p->m_pTeam;
    CQvSoccerTeam::Lock lock(*team);
    SQueuedMessage* own = FirstPendingOrder(p);
    SQueuedMessage* side = ActiveTeamOrder(team);
    if (!own && !side)
        return false;
    if (OwnOrderOfKind(p, own, kPass))
        return true;
    if (!IsPending(side, kPass))
        return false;
    const CQvSoccerPlayer* taker = team->FindPlayerBySetPieceAction(side);
    return (!taker || taker == p) && qvcond::IsActiveOrderHeld(side, team->m_lstQueuedMessages);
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
