#include "ai/conditions/QvBallConditions.h"

#include "ai/conditions/QvConditionHelpers.h"
#include "bt/LeafRegistry.h"
#include "match/ball/QvBall.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvHasBallCondition> s_tHasBall("CQvHasBallCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvTengoBalonControladoCondition>
    s_tTengoBalonControlado("CQvTengoBalonControladoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvIsBallFreeCondition> s_tIsBallFree("CQvIsBallFreeCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonControladoPorRivalCondition>
    s_tBalonControladoPorRival("CQvBalonControladoPorRivalCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvHasBallMyTeamCondition> s_tHasBallMyTeam("CQvHasBallMyTeamCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvCanCatchBallCondition> s_tCanCatchBall("CQvCanCatchBallCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvHaveHelpCondition> s_tHaveHelp("CQvHaveHelpCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonControladoRivalCondition>
    s_tBalonControladoRival("CQvBalonControladoRivalCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPorteroParadaAltaCondition>
    s_tPorteroParadaAlta("CQvPorteroParadaAltaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBallFreeAndOverCondition> s_tBallFreeAndOver("CQvBallFreeAndOverCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBallInBTPassCondition> s_tBallInBTPass("CQvBallInBTPassCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvEsCentroAlAreaCondition> s_tEsCentroAlArea("CQvEsCentroAlAreaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvHeRecibidoPaseParaRemateCondition>
    s_tHeRecibidoPaseParaRemate("CQvHeRecibidoPaseParaRemateCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPuedoRematarEmpalmeCondition>
    s_tPuedoRematarEmpalme("CQvPuedoRematarEmpalmeCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonLentoCondition> s_tBalonLento("CQvBalonLentoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonPocaVelocidadCondition, float>
    s_tBalonPocaVelocidad("CQvBalonPocaVelocidadCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonAMenosCincoMetrosCondition>
    s_tBalonAMenosCincoMetros("CQvBalonAMenosCincoMetrosCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonAMenos15mCondition> s_tBalonAMenos15m("CQvBalonAMenos15mCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonAMenosVeinteMetrosCondition>
    s_tBalonAMenosVeinteMetros("CQvBalonAMenosVeinteMetrosCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonCercanoCondition, float> s_tBalonCercano("CQvBalonCercanoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonEntreYoYRivalCondition>
    s_tBalonEntreYoYRival("CQvBalonEntreYoYRivalCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonHaciaPorteriaCondition>
    s_tBalonHaciaPorteria("CQvBalonHaciaPorteriaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvIsSelectedCondition> s_tIsSelected("CQvIsSelectedCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvIsPlayingCondition> s_tIsPlaying("CQvIsPlayingCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvIsInCampCondition> s_tIsInCamp("CQvIsInCampCondition");
} // namespace

namespace {
using namespace qvplayer;

CQvSoccerPlayer* Holder() { return g_pBall ? g_pBall->GetOwner() : nullptr; }

bool SameTeam(const CQvSoccerPlayer* a, const CQvSoccerPlayer* b) { return a && b && a->m_pTeam == b->m_pTeam; }

// Of the other team: a player of his rival team.
bool IsRival(const CQvSoccerPlayer* subject, const CQvSoccerPlayer* other)
{
    return subject && other && other->m_pTeam && other->m_pTeam != subject->m_pTeam;
}

float HorizontalSpeedSq()
{
    const CQvEVector3& v = g_pBall->m_tFlight.velocity;
    return v.x * v.x + v.z * v.z;
}

CQvEVector3 Flat(CQvEVector3 p)
{
    p.y = 0.0f;
    return p;
}

// The player who most recently took the ball, kept while it is loose.
CQvSoccerPlayer* LastPossessor()
{
    const CQvCamp* camp = Camp();
    return camp ? camp->m_pLastToucher : nullptr;
}

bool IsFirstOfLineUp(const CQvSoccerPlayer* p)
{
    return p && p->m_pTeam && p->m_pTeam->m_tPlayers.Size() > 0 && p->m_pTeam->m_tPlayers.m_arrPlayers[0] == p;
}

} // namespace

bool CQvHasBallCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return p && Holder() == p;
}

bool CQvTengoBalonControladoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    const CQvSoccerPlayer* holder = Holder();
    return p && holder && holder->m_iAgentId == p->m_iAgentId;
}

bool CQvIsBallFreeCondition::Evaluate(float) { return g_pBall && !Holder(); }

bool CQvBalonControladoPorRivalCondition::Evaluate(float)
{
    const CQvSoccerPlayer* holder = Holder();
    return holder && GetOwner() && holder->m_pTeam != GetOwner()->m_pTeam;
}

bool CQvHasBallMyTeamCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    const CQvSoccerPlayer* last = LastPossessor();
    return p && last && last != p && SameTeam(last, p);
}

bool CQvCanCatchBallCondition::Evaluate(float) { return g_pBall && IsFirstOfLineUp(GetOwner()) && !Holder(); }

bool CQvHaveHelpCondition::Evaluate(float) { return GetOwner() && !IsFirstOfLineUp(GetOwner()); }

bool CQvBalonControladoRivalCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!g_pBall || !p)
        return false;
    const CQvSoccerPlayer* holder = Holder();
    if (!holder)
    {
        const CQvSoccerPlayer* kicker = g_pBall->GetLastKicker();
        return kicker && !IsGoalkeeperByDemarcacion(kicker) && IsRival(p, kicker) &&
               ConditionClock() < g_pBall->GetArrivalTime() + 1.5f && !g_pBall->GetLastKick().IsRestartKick();
    }
    return IsRival(p, holder) && !IsGoalkeeperByDemarcacion(holder);
}

bool CQvPorteroParadaAltaCondition::Evaluate(float)
{
    if (!g_pBall || Holder())
        return false;
    const CQvSoccerPlayer* kicker = g_pBall->GetLastKicker();
    return kicker && kicker != GetOwner() && g_pBall->GetLastKick().m_iTrajectoryMode == 0;
}

bool CQvBallFreeAndOverCondition::Evaluate(float)
{
    if (!g_pBall || Holder() || !g_pBall->GetLastKicker())
        return false;
    return ConditionClock() > g_pBall->GetArrivalTime() + 1.0f || g_pBall->GetLastKick().IsRestartKick();
}

bool CQvBallInBTPassCondition::Evaluate(float)
{
    if (!g_pBall || Holder())
        return false;
    const CQvSoccerPlayer* kicker = g_pBall->GetLastKicker();
    return SameTeam(kicker, GetOwner()) && ConditionClock() < g_pBall->GetArrivalTime() &&
           g_pBall->GetLastKick().m_iKickKind == 25;
}

bool CQvEsCentroAlAreaCondition::Evaluate(float)
{
    return g_pBall && !Holder() && g_pBall->GetLastKick().m_iKickKind == 28;
}

bool CQvHeRecibidoPaseParaRemateCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return p && ConditionClock() < p->m_fFinishPassHoldTime;
}

bool CQvPuedoRematarEmpalmeCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!g_pBall || !p)
        return false;
    const CQvKickDesc& kick = g_pBall->GetLastKick();
    if (kick.m_bClearanceComment || kick.m_iTrajectoryMode == CQvKickDesc::kShot)
        return false;
    if (p->GetCurrentFactor() * p->m_fTiro >= 0.75f)
        return true;
    return !Holder() && kick.m_iKickKind == 23;
}

bool CQvBalonLentoCondition::Evaluate(float) { return g_pBall && HorizontalSpeedSq() <= 25.0f; }

bool CQvBalonPocaVelocidadCondition::Evaluate(float)
{
    return g_pBall && HorizontalSpeedSq() <= m_fSpeedLimit * m_fSpeedLimit;
}

bool CQvBalonAMenosCincoMetrosCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return g_pBall && p && DistSq(g_pBall->GetTargetPosition(), p->GetPosition()) < 25.0f;
}

bool CQvBalonAMenos15mCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return g_pBall && p && DistSq(Flat(g_pBall->GetTargetPosition()), p->GetPosition()) <= 225.0f;
}

bool CQvBalonAMenosVeinteMetrosCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return g_pBall && p && DistSq(g_pBall->GetTargetPosition(), p->GetPosition()) < 400.0f;
}

bool CQvBalonCercanoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!g_pBall || !p)
        return false;
    const CQvSoccerTeam* team = p->m_pTeam;
    const bool wide = IsTeamCardActive(team, 0) || (IsTeamCardActive(team, 1) && IsPresser(team, p));
    return DistSq(Flat(g_pBall->GetPosition()), p->GetPosition()) < (wide ? 20.0f : 9.0f);
}

bool CQvBalonEntreYoYRivalCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!g_pBall || !p)
        return false;
    const CQvEVector3 ball = g_pBall->GetTargetPosition();
    return DistSq(ball, p->GetPosition()) < 625.0f &&
           p->GetDistanceToRivalGoalLine(ball) < p->GetDistanceToRivalGoalLine(p->GetPosition());
}

bool CQvBalonHaciaPorteriaCondition::Evaluate(float)
{
    static const char s_cTag = 0;
    CQvSoccerPlayer* p = GetOwner();
    if (!g_pBall || !p)
        return false;
    return EvaluateCached(*p, &s_cTag, 1.0f, 0.05f,
                          [p] { return g_pBall->IsHeadingTowards(OwnGoalCentre(p->m_pTeam)); });
}

bool CQvIsSelectedCondition::Evaluate(float) { return GetOwner() && GetOwner()->m_bSelected; }

bool CQvIsPlayingCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return p && QvBallIsPlaying() && (!QvBallIsShootOut() || IsGoalkeeperByDemarcacion(p));
}

bool CQvIsInCampCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return p && p->m_fPitchU >= 0.0f && p->m_fPitchU <= 1.0f && p->m_fPitchV >= 0.0f && p->m_fPitchV <= 1.0f;
}
