#include "ai/conditions/QvShootingConditions.h"

#include <cmath>

#include "ai/conditions/QvIsRandomTimeCondition.h"
#include "ai/leaves/QvLeafByName.h"
#include "bt/LeafRegistry.h"
#include "core/QvECrc32.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

using myBT::LeafClass;

namespace {
const LeafClass<CQvSoccerPlayer, CQvAnguloDeTiroCondition> s_tAngulo("CQvAnguloDeTiroCondition");
const LeafClass<CQvSoccerPlayer, CQvAlgunCompaneroConAnguloTiroCondition>
    s_tCompanero("CQvAlgunCompaneroConAnguloTiroCondition");
const LeafClass<CQvSoccerPlayer, CQvSituacionPaseParaRemateCondition>
    s_tPaseRemate("CQvSituacionPaseParaRemateCondition");
const LeafClass<CQvSoccerPlayer, CQvOneTouchClearShotCondition> s_tOneTouch("CQvOneTouchClearShotCondition");
const LeafClass<CQvSoccerPlayer, CQvPuedoHacerChilenaCondition> s_tChilena("CQvPuedoHacerChilenaCondition");
const LeafClass<CQvSoccerPlayer, CQvEspacioLibreHastaLineaFondoCondition>
    s_tEspacio("CQvEspacioLibreHastaLineaFondoCondition");
const LeafClass<CQvSoccerPlayer, CQvBalonFueraAreaCercaLineaFondoCondition>
    s_tFueraArea("CQvBalonFueraAreaCercaLineaFondoCondition");
const LeafClass<CQvSoccerPlayer, CQvIsBallShotCondition> s_tBallShot("CQvIsBallShotCondition");
const LeafClass<CQvSoccerPlayer, CQvIsBallInterceptableCondition> s_tInterceptable("CQvIsBallInterceptableCondition");

constexpr float kRadToDeg = 57.2957763671875f;

float Now() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

// A throttle of the player's: false while the clock has not passed the
// stored time, else the next time is stored and the condition computes.
bool PassThrottle(float& next, float interval)
{
    const float now = Now();
    if (!(now > next))
        return false;
    next = now + interval;
    return true;
}

CQvEVector3 Ground(CQvEVector3 v)
{
    v.y = 0.0f;
    return v;
}

const CQvCampSide* RivalHalf(const CQvSoccerPlayer* player)
{
    const CQvSoccerTeam* rivals = player->GetRivalTeam();
    return rivals ? rivals->m_pCampSide : nullptr;
}

bool InRivalArea(const CQvSoccerPlayer* player, const CQvEVector3& point)
{
    const CQvCampSide* half = RivalHalf(player);
    return half && half->IsInAreaBig(point);
}

bool InTriangle(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c, const CQvEVector3& p)
{
    return PointInTriangle(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, p.x, p.y, p.z);
}

bool IsBallShot() { return g_pBall && g_pBall->GetLastKick().m_iTrajectoryMode == CQvKickDesc::kShot; }
} // namespace

bool CQvAnguloDeTiroCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    SQvShotAngleTrace* trace = g_pShotAngleTrace;
    auto count = [trace](int32_t step) {
        if (trace)
            trace->m_aCounts[step].fetch_add(1, std::memory_order_relaxed);
    };
    count(QV_SHOT_ANGLE_ASKED);
    if (CQvIsRandomTimeCondition::IsNow(0.0f, 5.0f, 20.0f, 1.0f))
    {
        count(QV_SHOT_ANGLE_QUIET);
        return false;
    }
    if (!PassThrottle(player->m_fShotAngleScratch, 0.25f))
    {
        count(QV_SHOT_ANGLE_THROTTLED);
        return false;
    }
    return Decide(player, dt, trace);
}

bool CQvAnguloDeTiroCondition::Decide(CQvSoccerPlayer* player, float, SQvShotAngleTrace* trace)
{
    // The step that decided, and the answer: true counts the step after it too.
    auto decided = [trace](int32_t step, bool yes, bool pair) {
        if (trace)
        {
            trace->m_aCounts[step].fetch_add(1, std::memory_order_relaxed);
            if (pair && yes)
                trace->m_aCounts[step + 1].fetch_add(1, std::memory_order_relaxed);
        }
        return yes;
    };
    const CQvGoal* goal = qvplayer::RivalGoal(player->m_pTeam);
    const CQvCamp* camp = qvplayer::Camp();
    if (!goal || !camp || !goal->m_pLeftPost || !goal->m_pRightPost)
        return false;
    const CQvEVector3 postA = Ground(goal->m_pLeftPost->m_tSegment.a);
    const CQvEVector3 postB = Ground(goal->m_pRightPost->m_tSegment.a);
    const CQvEVector3& stored = player->m_tPrevPosition;
    if (player->CountRivalsNearerToByline() == 0)
    {
        const int32_t m = RandomInt(1, 10);
        if (!InRivalArea(player, stored) && player->CountRivalsInRadius(4.0f) >= 4 && m <= 2)
            return decided(QV_SHOT_ANGLE_CROWDED, true, false);
        const CQvSoccerTeam* rivals = player->GetRivalTeam();
        if (const CQvSoccerPlayer* keeper = rivals ? rivals->m_pGoalkeeper : nullptr)
        {
            const CQvEVector3 k = Ground(keeper->m_tPrevPosition);
            if (InTriangle(stored, postA, postB, k) && InRivalArea(player, stored) &&
                qvplayer::DistSq(stored, k) > 300.0f)
                return decided(QV_SHOT_ANGLE_KEEPER_AHEAD, false, false);
        }
    }
    const float angle = player->GetGoalMouthAngle() * kRadToDeg;
    const int32_t roll = static_cast<int32_t>(RandomNext() % 100u) + 1;
    if (angle <= 25.0f)
        return decided(QV_SHOT_ANGLE_NARROW, roll <= 1, true);
    const bool blocked = player->IsAnyRivalInTriangle(postA, postB, player->GetPosition());
    // The near and the wide shooting zones at the end his side attacks.
    const bool attacksPositiveEnd = qvplayer::SideOf(player->m_pTeam) == 1;
    const CQvEVector3& at = player->GetPosition();
    if (camp->GetZone(attacksPositiveEnd ? 8 : 10).ContainsXZ(at))
        return blocked ? decided(QV_SHOT_ANGLE_NEAR_BLOCKED, roll <= 90, true)
                       : decided(QV_SHOT_ANGLE_NEAR_FREE, true, false);
    if (InRivalArea(player, at))
        return blocked ? decided(QV_SHOT_ANGLE_AREA_BLOCKED, roll <= 4, true)
                       : decided(QV_SHOT_ANGLE_AREA_FREE, roll <= 7, true);
    if (camp->GetZone(attacksPositiveEnd ? 9 : 11).ContainsXZ(at))
        return blocked ? decided(QV_SHOT_ANGLE_WIDE_BLOCKED, roll <= 1, true)
                       : decided(QV_SHOT_ANGLE_WIDE_FREE, roll <= 2, true);
    return decided(QV_SHOT_ANGLE_ELSEWHERE, false, false);
}

bool CQvAlgunCompaneroConAnguloTiroCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player || !player->m_pTeam || !PassThrottle(player->m_fNextTeammateShotTime, 1.0f))
        return false;
    const CQvSoccerTeam* team = player->m_pTeam;
    // The candidates' chances are judged here, on this tree's thread: their own
    // shot-angle throttles are theirs to keep, so none is read or written.
    if (CQvIsRandomTimeCondition::IsNow(0.0f, 5.0f, 20.0f, 1.0f))
        return false;
    for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* mate = team->m_tPlayers.m_arrPlayers[i];
        if (!mate || mate == player || mate == team->m_pGoalkeeper || mate->IsInsideAreaOfSide() == 1)
            continue;
        if (CQvAnguloDeTiroCondition::Decide(mate, dt))
            return true;
    }
    return false;
}

bool CQvSituacionPaseParaRemateCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player || !player->m_pTeam || !PassThrottle(player->m_fFinishPassScratch, 0.33f))
        return false;
    if (!InRivalArea(player, player->GetPosition()) || player->CountRivalsNearerToByline() != 0)
        return false;
    const CQvSoccerTeam* rivals = player->GetRivalTeam();
    const CQvSoccerPlayer* keeper = rivals ? rivals->m_pGoalkeeper : nullptr;
    if (keeper && qvplayer::DistSq(keeper->GetPosition(), player->GetPosition()) < 16.0f)
        return false;
    static const qvleaves::CQvNamedCondition s_tMateNear("CQvCompaneroCercaParaRemateCondition",
                                                         "CompaneroCercaParaRemate");
    if (!s_tMateNear.Evaluate(player, dt))
        return false;
    // The finisher is written by other trees under the team's lock.
    CQvSoccerTeam::Lock lock(*player->m_pTeam);
    return player->m_pTeam->m_pRematador != nullptr;
}

bool CQvOneTouchClearShotCondition::Evaluate(float dt)
{
    static const qvleaves::CQvNamedCondition s_tBallInStartZone("CQvBalonEnZonaIniciacionCondition",
                                                                "BalonEnZonaIniciacion");
    static const qvleaves::CQvNamedCondition s_tBallFree("CQvIsBallFreeCondition", "IsBallFree");
    CQvSoccerPlayer* player = GetOwner();
    if (!player || !g_pBall || !s_tBallInStartZone.Evaluate(player, dt) || !s_tBallFree.Evaluate(player, dt) ||
        IsBallShot() || !g_pBall->CanPlayerTake(player))
        return false;
    const CQvSoccerPlayer* kicker = g_pBall->GetLastKicker();
    return kicker && kicker->m_iDemarcacion != 1;
}

bool CQvPuedoHacerChilenaCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player || !g_pBall)
        return false;
    const CQvKickDesc& last = g_pBall->GetLastKick();
    if (last.m_bClearanceComment || last.m_iTrajectoryMode == CQvKickDesc::kShot)
        return false;
    return CQvIsRandomTimeCondition::IsNow(0.0f, player->m_fBicycleFactor, 10.0f, 1.0f);
}

bool CQvEspacioLibreHastaLineaFondoCondition::Evaluate(float dt)
{
    static const qvleaves::CQvNamedCondition s_tNoRivalToByline("CQvNingunAdversarioEntreYoYLineaFondoCondition",
                                                                "NingunAdversarioEntreYoYLineaFondo");
    CQvSoccerPlayer* player = GetOwner();
    if (!player || !s_tNoRivalToByline.Evaluate(player, dt))
        return false;
    const CQvSoccerTeam* rivals = player->GetRivalTeam();
    return rivals && std::fabs(player->GetPosition().z - rivals->GetOwnGoalCentre().z) >= 8.0f;
}

bool CQvBalonFueraAreaCercaLineaFondoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    const CQvCampSide* half = player ? RivalHalf(player) : nullptr;
    if (!half || !g_pBall)
        return false;
    return !half->IsBallInPenaltyArea() &&
           std::fabs(qvplayer::RivalGoalCentre(player->m_pTeam).z - g_pBall->GetPosition().z) < 20.0f;
}

bool CQvIsBallShotCondition::Evaluate(float) { return IsBallShot(); }

bool CQvIsBallInterceptableCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    return player && g_pBall && g_pBall->CanPlayerTake(player);
}
