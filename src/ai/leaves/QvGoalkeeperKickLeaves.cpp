#include "ai/leaves/QvGoalkeeperKickLeaves.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ai/leaves/QvLeafByName.h"
#include "bt/LeafRegistry.h"
#include "core/QvECrc32.h"
#include "core/QvEventManager.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

using myBT::LeafClass;

namespace {
const LeafClass<CQvSoccerPlayer, CQvPosicionaPorteroSaquePieAction> s_tSaquePie("CQvPosicionaPorteroSaquePieAction");
const LeafClass<CQvSoccerPlayer, CQvPosicionaPorteroDespejeAction> s_tDespeje("CQvPosicionaPorteroDespejeAction");

bool CardActive(const CQvSoccerTeam* team, int32_t kind) { return team && team->IsPassCardActive(kind); }

// Past this long after it was asked for, a kick that is still not on order
// (refused while an animation of its name played, or cleared as he took the
// ball anew) is lost; its order travels as an event, so not at once.
constexpr float kLostKickTime = 1.0f;

// The walk's speed from the root travel of "CAMINANDO_PORTERO_CON_BALON" between its first and last key over its
// length; his walking pace with the ball when the walk does not travel.
float WalkSpeed(const CQvSoccerPlayer* keeper)
{
    const CQvEAnimQueue& queue = keeper->m_tAnimQueue;
    const float travel =
        queue.GetEntryTravelSpeed(FindAnimIndex(queue.m_pList, Crc32String(CQvEString("CAMINANDO_PORTERO_CON_BALON"))));
    if (travel > 0.0f)
        return travel;
    const float speed = keeper->GetGaitSpeed(2, true);
    return speed > 0.0f ? speed : 1.0f;
}
} // namespace

int32_t CQvGoalkeeperKickAction::Update(float)
{
    CQvSoccerPlayer* keeper = GetOwner();
    if (!keeper || !g_pBall || g_pBall->GetOwner() != keeper)
        return myBT::STATUS_SUCCESS;
    // A kick taken back at contact, or one that never came on order, leaves
    // him the ball with nothing asked for and this leaf still running: he
    // would stand in his area with it for good, and no half ends while the
    // ball lies in an area. Once his retry time has passed he asks again.
    keeper->m_csUpdate.Enter();
    const bool pending = keeper->m_bPassPending || keeper->m_bShotPending;
    const float retry = keeper->m_fKickRetryTime;
    keeper->m_csUpdate.Leave();
    const float now = QvMatchTime();
    if (!pending && now >= retry && (retry > m_fAskedAt || now >= m_fAskedAt + kLostKickTime))
        OnEnter();
    return myBT::STATUS_RUNNING;
}

float CQvPosicionaPorteroSaquePieAction::ComputeWalkDistance(float keeperZ, float areaMinZ, float areaMaxZ)
{
    const float line = keeperZ > 0.0f ? areaMinZ + 2.0f : areaMaxZ - 2.0f;
    return std::fabs(line) < std::fabs(keeperZ) ? std::fabs(keeperZ - line) : 0.0f;
}

void CQvPosicionaPorteroSaquePieAction::OnEnter()
{
    CQvSoccerPlayer* keeper = GetOwner();
    CQvSoccerTeam* team = keeper ? keeper->m_pTeam : nullptr;
    if (!team)
        return;
    m_fAskedAt = std::max(QvMatchTime(), keeper->m_fKickRetryTime);
    const bool inHands = keeper->GetBallInHands() != nullptr;
    CQvKickDesc kick;
    bool found = false;
    if (!inHands && (team->GetEstilo() == 0 || CardActive(team, 4) || CardActive(team, 3)))
    {
        CQvSoccerTeam::Lock lock(*team);
        team->PlanPossessionPass(kick, keeper, found);
    }
    kick.m_iTrajectoryMode = CQvKickDesc::kLob;
    if (!found)
        keeper->GetRandomLongKickTarget(kick.m_vTarget, false);
    if (!inHands)
    {
        kick.m_sAnimation = "SHOOT";
        keeper->RequestKick(kick);
        return;
    }
    kick.m_sAnimation = "SAQUE_DESDE_MANO";
    keeper->RequestKick(kick);
    // The walk to 2 m inside the front edge of his area, half as long when
    // his side is not doing well.
    const CQvCampSide* half = team->m_pCampSide;
    float distance = 0.0f;
    if (half)
        distance =
            ComputeWalkDistance(keeper->GetPosition().z, half->m_tPenaltyBox.m_fMinZ, half->m_tPenaltyBox.m_fMaxZ);
    float walkTime = distance / WalkSpeed(keeper);
    static const qvleaves::CQvNamedCondition s_tGoodResults("CQvIsGoodResultsCondition");
    if (!s_tGoodResults.Evaluate(keeper, 0.0f))
        walkTime *= 0.5f;
    // Other jobs read the queue under its lock.
    keeper->m_csAnimQueue.Enter();
    CQvEAnimQueue& queue = keeper->m_tAnimQueue;
    queue.Reset(false);
    queue.QueueAnimAt(qvplayer::RivalGoalCentre(team), "ROT");
    // The turn begins before the walk is queued behind it.
    queue.FrameMove(1.0f / 60.0f, nullptr);
    queue.QueueAnimByName(CQvEString("CAMINANDO_PORTERO_CON_BALON"), 0, 0, 0.2f, walkTime);
    queue.QueueAnimByName(CQvEString(kick.m_sAnimation.c_str()), 0, 0, 0.2f, FLT_MAX);
    queue.QueueStep();
    keeper->m_csAnimQueue.Leave();
}

void CQvPosicionaPorteroDespejeAction::OnEnter()
{
    CQvSoccerPlayer* keeper = GetOwner();
    CQvSoccerTeam* team = keeper ? keeper->m_pTeam : nullptr;
    if (!team)
        return;
    m_fAskedAt = std::max(QvMatchTime(), keeper->m_fKickRetryTime);
    const bool inHands = keeper->GetBallInHands() != nullptr;
    if (!inHands && (team->GetEstilo() == 0 || CardActive(team, 2) || CardActive(team, 4)))
    {
        CQvKickDesc pass;
        if (team->ChooseBallPlay(keeper, pass, false))
        {
            keeper->RequestKick(pass);
            return;
        }
    }
    CQvKickDesc kick;
    kick.m_sAnimation = inHands ? "SAQUE_DESDE_MANO" : "SHOOT";
    kick.m_iTrajectoryMode = CQvKickDesc::kLob;
    kick.m_bClearanceComment = !inHands;
    keeper->GetRandomLongKickTarget(kick.m_vTarget, true);
    float delay = 0.0f;
    static const qvleaves::CQvNamedCondition s_tGoodResults("CQvIsGoodResultsCondition");
    if (team->m_pCampSide && team->m_pCampSide->IsInAreaBig(keeper->GetPosition()) &&
        s_tGoodResults.Evaluate(keeper, 0.0f))
    {
        // He bounces the ball for 3 s before the kick is asked for.
        keeper->PlayAnimationByName("BOTA2");
        delay = 3.0f;
        m_fAskedAt = std::max(m_fAskedAt, QvMatchTime() + delay);
    }
    CQvEvent<CQvKickDesc>* event =
        keeper->m_pEvtInPass ? keeper->m_pEvtInPass : CQvEventManager::GetEvent<CQvKickDesc>("IN_PASS");
    if (event)
        event->SendDelayed(keeper, kick, delay, 0);
    if (CQvCamp* camp = qvplayer::Camp())
        camp->m_fLastSaveTime.store(g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f, std::memory_order_relaxed);
}
