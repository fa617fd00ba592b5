#include "ai/leaves/QvBallPlayLeaves.h"

#include <cmath>

#include "ai/conditions/QvIsRandomTimeCondition.h"
#include "bt/LeafRegistry.h"
#include "core/math/QvEGeometry.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

using myBT::LeafClass;

namespace {
// Seconds between two starts of a ball interaction that has not come about,
// and the speed (m/s) below which a loose ball lies still for it.
constexpr float kInteractRetry = 0.5f;
constexpr float kBallAtRest = 1.0f;
const LeafClass<CQvSoccerPlayer, CQvGoalKeeperCanCatchBallCondition> s_tCanCatch("CQvGoalKeeperCanCatchBallCondition");
const LeafClass<CQvSoccerPlayer, CQvGoalKeeperCanTakeBallInHandsCondition>
    s_tCanTake("CQvGoalKeeperCanTakeBallInHandsCondition");
const LeafClass<CQvSoccerPlayer, CQvHasBallInHandsCondition> s_tInHands("CQvHasBallInHandsCondition");
const LeafClass<CQvSoccerPlayer, CQvHaveContraryNearCondition, float> s_tContraryNear("CQvHaveContraryNearCondition");
const LeafClass<CQvSoccerPlayer, CQvIsContraryLastPlayerWithBallCondition>
    s_tContraryLast("CQvIsContraryLastPlayerWithBallCondition");
const LeafClass<CQvSoccerPlayer, CQvIsNearBallCondition, float> s_tNearBall("CQvIsNearBallCondition");
const LeafClass<CQvSoccerPlayer, CQvIsBallFastCondition, float> s_tBallFast("CQvIsBallFastCondition");
const LeafClass<CQvSoccerPlayer, CQvEsPenaltiCondition> s_tPenalti("CQvEsPenaltiCondition");
const LeafClass<CQvSoccerPlayer, CQvBalonEsSaqueLanzamientoCondition> s_tSaque("CQvBalonEsSaqueLanzamientoCondition");
const LeafClass<CQvSoccerPlayer, CQvPuedoRematarCabezaCondition> s_tCabeza("CQvPuedoRematarCabezaCondition");
const LeafClass<CQvSoccerPlayer, CQvCanInteractWithBallCondition, const char*, const char*, int32_t>
    s_tCanInteract("CQvCanInteractWithBallCondition");
const LeafClass<CQvSoccerPlayer, CQvPrueba2Condition> s_tPrueba2("CQvPrueba2Condition");
const LeafClass<CQvSoccerPlayer, CQvGoalKeeperPursueBallAction> s_tPursue("CQvGoalKeeperPursueBallAction");
const LeafClass<CQvSoccerPlayer, CQvInteractWithBallAction, const char*, const char*, int32_t, bool>
    s_tInteract("CQvInteractWithBallAction");
const LeafClass<CQvSoccerPlayer, CQvRegatearAction> s_tRegatear("CQvRegatearAction");
const LeafClass<CQvSoccerPlayer, CQvEjecutarHastaTiempoMinimoAction> s_tMinimum("CQvEjecutarHastaTiempoMinimoAction");

bool OfRivalTeam(const CQvSoccerPlayer* player, const CQvSoccerPlayer* other)
{
    return other && other->m_pTeam != player->m_pTeam;
}

float PitchHalfLength(const CQvCamp* camp) { return camp && camp->m_tBox.max.y > 0.0f ? camp->m_tBox.max.y : 52.45f; }
} // namespace

bool CQvGoalKeeperCanCatchBallCondition::Evaluate(float)
{
    CQvSoccerPlayer* keeper = GetOwner();
    // The ball's own keeper check, under its lock.
    return keeper && g_pBall && g_pBall->CanPlayerInteract(keeper);
}

bool CQvGoalKeeperCanTakeBallInHandsCondition::Evaluate(float)
{
    const CQvSoccerPlayer* keeper = GetOwner();
    if (!keeper || keeper->GetBallInHands())
        return false;
    const CQvCamp* camp = qvplayer::Camp();
    const CQvSoccerPlayer* last = camp ? camp->m_pLastOutfieldOwner : nullptr;
    // A ball a teammate played last may not be taken in the hands.
    return !last || OfRivalTeam(keeper, last);
}

bool CQvHasBallInHandsCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && player->GetBallInHands();
}

bool CQvHaveContraryNearCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    float distSq = 0.0f;
    return player->GetPerceivedNearestRival(distSq) && distSq < m_fRadius * m_fRadius;
}

bool CQvIsContraryLastPlayerWithBallCondition::Evaluate(float)
{
    const CQvSoccerPlayer* keeper = GetOwner();
    const CQvCamp* camp = qvplayer::Camp();
    const CQvSoccerPlayer* last = camp ? camp->m_pLastToucher : nullptr;
    return keeper && last && (last == keeper || OfRivalTeam(keeper, last));
}

bool CQvIsNearBallCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && g_pBall && qvplayer::DistSq(g_pBall->GetPosition(), player->GetPosition()) < m_fRadiusSq;
}

bool CQvIsBallFastCondition::Evaluate(float)
{
    return g_pBall && !g_pBall->GetOwner() && g_pBall->GetSpeed() > m_fSpeed;
}

bool CQvEsPenaltiCondition::Evaluate(float) { return g_pBall && g_pBall->GetLastKick().m_iPassKind == 0; }

bool CQvBalonEsSaqueLanzamientoCondition::Evaluate(float)
{
    return g_pBall && g_pBall->GetLastKick().m_iPassKind != CQvKickDesc::kPassNone;
}

bool CQvPuedoRematarCabezaCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    const CQvBall* ball = g_pBall;
    if (!player || !ball)
        return false;
    const CQvKickDesc& last = ball->GetLastKick();
    if (last.m_bClearanceComment || last.m_iTrajectoryMode == CQvKickDesc::kShot)
        return false;
    const CQvEVector3& p = player->GetPosition();
    const CQvCamp* camp = qvplayer::Camp();
    const CQvSoccerTeam* rivals = player->GetRivalTeam();
    const bool inFront = rivals && rivals->m_pCampSide && rivals->m_pCampSide->IsInAreaBig(p) &&
                         std::fabs(p.z) > 0.75f * PitchHalfLength(camp) && std::fabs(p.x) < 13.0f;
    if (inFront)
    {
        if (CQvIsRandomTimeCondition::IsNow(player->GetHeaderDelay(), 10.0f, 10.0f, 1.0f))
            return true;
    }
    return !ball->GetOwner() && last.m_iKickKind == 23;
}

bool CQvCanInteractWithBallCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    SAnimQueueStep plan;
    int32_t mode = m_iMode;
    return player->CanInteractWithBall(plan, m_sAnimation.c_str(), m_sEvent.c_str(), true, &mode);
}

int32_t CQvGoalKeeperPursueBallAction::Update(float)
{
    CQvSoccerPlayer* keeper = GetOwner();
    if (!keeper)
        return myBT::STATUS_RUNNING;
    CQvBall* ball = g_pBall;
    const CQvSoccerPlayer* holder = ball ? ball->GetOwner() : nullptr;
    bool near = false;
    if (holder && OfRivalTeam(keeper, holder) && keeper->m_pTeam)
    {
        const SSegment3D line(keeper->m_pTeam->GetOwnGoalCentre(), holder->GetPosition());
        near = line.DistanceSq(keeper->GetPosition()) < 25.0f;
    }
    keeper->PursueAgent(ball, near ? 1 : 5);
    return myBT::STATUS_RUNNING;
}

bool CQvInteractWithBallAction::Start()
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    m_fAskedAt = QvMatchTime();
    int32_t mode = m_iMode;
    if (!player->InteractWithBall(m_sAnimation.c_str(), m_sEvent.c_str(), false, &mode, m_bOneTouch))
        return false;
    // He stops moving on his own while he plays the ball.
    player->m_tPursue.m_bActive = false;
    player->m_tSeek.m_bActive = false;
    return true;
}

void CQvInteractWithBallAction::OnEnter() { Start(); }

int32_t CQvInteractWithBallAction::Update(float)
{
    // Never a failure: a refused start ends as soon as no animation carries the group.
    const CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return myBT::STATUS_SUCCESS;
    if (player->HasAnimation(m_sAnimation.c_str()))
        return myBT::STATUS_RUNNING;
    // The tree enters a leaf only when it changes: kept on by its rule after a
    // touch that never came, he would stand by a ball lying still for good (a
    // moving ball soon changes the rule). So he asks again, at most every
    // retry spell.
    const CQvBall* ball = g_pBall;
    if (ball && !ball->GetOwner() && ball->GetSpeed() < kBallAtRest && QvMatchTime() - m_fAskedAt >= kInteractRetry &&
        Start() && player->HasAnimation(m_sAnimation.c_str()))
        return myBT::STATUS_RUNNING;
    return myBT::STATUS_SUCCESS;
}

void CQvRegatearAction::OnEnter()
{
    if (CQvSoccerPlayer* player = GetOwner())
        player->PlayAnimationByName("CONTROL");
}

int32_t CQvRegatearAction::Update(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && player->HasAnimation(m_sAnimation.c_str()) ? myBT::STATUS_RUNNING : myBT::STATUS_SUCCESS;
}

void CQvRegatearAction::OnExit(bool)
{
    if (CQvSoccerPlayer* player = GetOwner())
        player->m_bHarnessRequest = false;
}
