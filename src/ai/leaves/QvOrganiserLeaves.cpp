#include "ai/leaves/QvOrganiserLeaves.h"

#include <cfloat>

#include "ai/leaves/QvLeafByName.h"
#include "bt/LeafRegistry.h"
#include "match/QvQueuedMessage.h"
#include "match/ball/QvBall.h"
#include "match/ball/QvKickDesc.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerInteract.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvPassPlans.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvPasePrototipoAction> s_tPrototipo("CQvPasePrototipoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvPaseMedioCentroOrganizadorAction>
    s_tOrganizador("CQvPaseMedioCentroOrganizadorAction");

// Play styles and card kinds.
constexpr int32_t kPosesion = 0;
constexpr int32_t kContraataque = 1;
constexpr int32_t kMixto = 3;
constexpr int32_t kDirectAssaultCard = 2;
constexpr int32_t kPossessionCard = 4;
// The kick kind of a pass the user ordered.
constexpr int32_t kOrderedPassKind = 25;
// An order plate shows at most once in this many seconds.
constexpr float kPlateInterval = 7.0f;

float FrameStep() { return g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 0.0f; }

// Whether the pass to him is open; the kick then holds its point.
bool IsPassable(CQvSoccerPlayer* passer, CQvSoccerPlayer* receiver, CQvKickDesc& kick, int32_t)
{
    kick.m_pReceiver = receiver;
    kick.m_vTarget = receiver->GetPosition();
    return passer->IsPassable(receiver, kick, false);
}

// The order he carries out now: the first of his that is still pending.
SQueuedMessage* CurrentOrder(CQvSoccerPlayer& player) { return player.FindQueuedMessage(0, false); }
} // namespace

CQvSoccerPlayer* ChooseReceiverAhead(CQvSoccerPlayer* passer, const SPlayerList& candidates, int32_t mode)
{
    if (!passer)
        return nullptr;
    SPlayerList sorted = candidates;
    SortPlayersByDistance(sorted, passer->GetPosition(), false);
    for (int32_t i = 0; i < sorted.Size(); ++i)
    {
        CQvKickDesc probe;
        if (sorted.m_arrPlayers[i] != passer && IsPassable(passer, sorted.m_arrPlayers[i], probe, mode))
            return sorted.m_arrPlayers[i];
    }
    return nullptr;
}

void CQvPasePrototipoAction::OnEnter()
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return;
    player->m_fOrderExpiryTime = FLT_MAX;
    SQueuedMessage* order = CurrentOrder(*player);
    player->SetSetPieceAction(order);
    const float now = QvMatchTime();
    if (now - player->m_fLastPlateTime > kPlateInterval)
    {
        // Shown by his next update: jobs create no interface elements.
        player->m_sRequestedPlate = "SIM_COMMAND_PASS";
        player->m_fLastPlateTime = now;
    }
    CQvKickDesc kick;
    kick.m_sAnimation = "PASS";
    kick.m_iTrajectoryMode = CQvKickDesc::kLob;
    kick.m_iKickKind = kOrderedPassKind;
    if (order && order->m_pTarget)
    {
        kick.m_pReceiver = order->m_pTarget;
        kick.m_vTarget = ClampToPitch(order->m_pTarget->GetReceptionPoint(), 1.0f);
        player->RequestKick(kick);
    }
    else if (order && !(order->m_tPoint == CQvEVector3(0.0f, 0.0f, 0.0f)))
    {
        kick.m_pReceiver = nullptr;
        kick.m_vTarget = ClampToPitch(order->m_tPoint, 1.0f);
        player->RequestKick(kick);
    }
    else
    {
        // Neither a player nor a point: the centre-forward's pass, planned by
        // one leaf and asked for by a second one.
        qvleaves::RunOnce("CQvPaseDelanteroCentroAction", player, "PASS", {}, true, false, 0.0f);
        qvleaves::RunOnce("CQvPaseDelanteroCentroAction", player, "PASS", {}, false, true, FrameStep());
    }
}

void CQvPaseMedioCentroOrganizadorAction::OnEnter()
{
    CQvSoccerPlayer* player = GetOwner();
    CQvSoccerTeam* team = player ? player->m_pTeam : nullptr;
    if (!team)
        return;
    const int32_t own = player->GetEstilo();
    if (own == kPosesion || own == kMixto || IsTeamCardActive(team, kDirectAssaultCard) ||
        IsTeamCardActive(team, kPossessionCard))
        return;
    if (team->GetEstilo() != kContraataque)
    {
        // Only the long pass's entry runs: as a test action it plans and never kicks.
        qvleaves::RunOnce("CQvPaseLargoAction", player, "", {qvleaves::TextParam("PASS_LONG")}, true, false, 0.0f);
        return;
    }
    SPlayerList ahead;
    player->GetTeammatesAhead(ahead);
    CQvSoccerPlayer* receiver = ChooseReceiverAhead(player, ahead, 4);
    CQvKickDesc kick;
    kick.m_sAnimation = "PASS";
    kick.m_iTrajectoryMode = CQvKickDesc::kLob;
    const CQvEVector3 at = player->GetPosition();
    if (receiver)
    {
        kick.m_pReceiver = receiver;
        kick.m_vTarget = receiver->GetPosition();
        if (DistSq(receiver->GetPosition(), at) >= 9.0f && !player->IsPlayerBehind(receiver))
        {
            kick.m_bLeadsReceiver = true;
            kick.m_vTarget = qvplans::EstimatePassTarget(player, receiver, true);
            if (player->GetCurrentFactor() * player->m_fPase < 0.8f)
                kick.m_vTarget = player->ApplyPassError(kick.m_vTarget);
        }
    }
    else
    {
        CQvSoccerPlayer* mate = player->GetNearestTeammate(0.0f);
        if (!mate || DistSq(mate->GetPosition(), at) > 7.5f * 7.5f)
        {
            qvleaves::RunOnce("CQvDespejeAction", player, "Despeje", {qvleaves::TextParam("SHOOT")}, false, true,
                              FrameStep());
            return;
        }
        kick.m_pReceiver = mate;
        kick.m_vTarget = mate->GetPosition();
    }
    const CQvEVector3 ball = g_pBall ? g_pBall->GetPosition() : at;
    if (DistSq(ball, kick.m_vTarget) > 225.0f)
        kick.m_sAnimation = "PASS_LONG";
    kick.m_vTarget = ClampToPitch(kick.m_vTarget, 1.0f);
    player->RequestKick(kick);
}

int32_t CQvPaseMedioCentroOrganizadorAction::Update(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return myBT::STATUS_SUCCESS;
    const bool passing = player->m_bPassPending || player->HasAnimation("PASS") || player->HasAnimation("PASS_LONG");
    return passing ? myBT::STATUS_RUNNING : myBT::STATUS_SUCCESS;
}
