#include "ai/conditions/QvGoalkeeperConditions.h"

#include "ai/leaves/QvLeafByName.h"
#include "bt/LeafRegistry.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvScoreBoard.h"

using myBT::LeafClass;

namespace {
const LeafClass<CQvSoccerPlayer, CQvPorteroDeberiaIrPorBalonCondition>
    s_tIrPorBalon("CQvPorteroDeberiaIrPorBalonCondition");
const LeafClass<CQvSoccerPlayer, CQvPorteroParadaNormalCondition> s_tParadaNormal("CQvPorteroParadaNormalCondition");
const LeafClass<CQvSoccerPlayer, CQvCondicionJuegoAereoCondition> s_tAereo("CQvCondicionJuegoAereoCondition");
const LeafClass<CQvSoccerPlayer, CQvCondicionJuegoAereoPorteroCondition>
    s_tAereoPortero("CQvCondicionJuegoAereoPorteroCondition");
const LeafClass<CQvSoccerPlayer, CQvIsBadResultsCondition> s_tBadResults("CQvIsBadResultsCondition");

float Now() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

} // namespace

bool CQvPorteroDeberiaIrPorBalonCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* keeper = GetOwner();
    const CQvBall* ball = g_pBall;
    if (!keeper || !ball)
        return false;
    const CQvSoccerPlayer* kicker = ball->GetLastKicker();
    if (!ball->GetOwner() && kicker && kicker != keeper && ball->GetLastKick().m_iTrajectoryMode == CQvKickDesc::kLob &&
        ball->GetPosition().y > 2.0f)
    {
        const CQvCampSide* half = keeper->m_pTeam ? keeper->m_pTeam->m_pCampSide : nullptr;
        if (!half)
            return false;
        // The flight's target 1 m out from the long axis and 1 m towards the halfway line.
        const CQvEVector3& t = ball->GetFlightTarget();
        const float x = t.x > 0.0f ? t.x + 1.0f : t.x - 1.0f;
        const float z = t.z > 0.0f ? t.z - 1.0f : t.z + 1.0f;
        const CQvEVector3 a = half->GetGoalAreaCornerA(), b = half->GetGoalAreaCornerB();
        const CQvCamp* camp = qvplayer::Camp();
        const float halfLength = camp && camp->m_tBox.max.y > 0.0f ? camp->m_tBox.max.y : 52.45f;
        const float goalLine = a.z > 0.0f ? halfLength : -halfLength;
        const float u = (x - a.x) / (b.x - a.x);
        const float v = (z - goalLine) / (a.z - goalLine);
        return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
    }
    // A rival carrying the ball is met on the line between goal and ball:
    // a keeper who ran at every carrier in his third (his pursuit runs at
    // the ball at full speed) stood 20 m and more off his line when the
    // carrier shot, and most goals went past him into the open net.
    if (ball->GetOwner())
        return false;
    static const qvleaves::CQvNamedCondition s_tBallInStartArea("CQvHasBallAreaIniciacionCondition",
                                                                "HasBallAreaIniciacion");
    static const qvleaves::CQvNamedCondition s_tMyTeamHasBall("CQvHasBallMyTeamCondition", "HasBallMyTeam");
    static const qvleaves::CQvNamedCondition s_tHelp("CQvHaveHelpCondition");
    return s_tBallInStartArea.Evaluate(keeper, dt) && !s_tMyTeamHasBall.Evaluate(keeper, dt) &&
           !s_tHelp.Evaluate(keeper, dt);
}

bool CQvPorteroParadaNormalCondition::Evaluate(float dt)
{
    static const qvleaves::CQvNamedCondition s_tHighSave("CQvPorteroParadaAltaCondition", "PorteroParadaAlta");
    CQvSoccerPlayer* keeper = GetOwner();
    const CQvBall* ball = g_pBall;
    if (!keeper || !ball || s_tHighSave.Evaluate(keeper, dt))
        return false;
    const CQvSoccerPlayer* holder = ball->GetOwner();
    if (!holder)
        return true;
    const CQvEVector3 n = keeper->GetPosition() - ball->GetPosition();
    const float d = n.Length();
    if (d <= 1.0f)
        return true;
    return !(qvplayer::Dot3(holder->m_tVelocity, n / d) > 0.8f);
}

bool CQvCondicionJuegoAereoCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* player = GetOwner();
    const CQvBall* ball = g_pBall;
    static const qvleaves::CQvNamedCondition s_tNearestOfTeam("CQvMasCercanoBalonMiEquipoCondition",
                                                              "MasCercanoBalonMiEquipo");
    if (!player || !ball || !s_tNearestOfTeam.Evaluate(player, dt) || ball->GetOwner())
        return false;
    const float now = Now(), arrival = ball->GetArrivalTime();
    const CQvSoccerPlayer* kicker = ball->GetLastKicker();
    return (kicker && kicker->m_pTeam != player->m_pTeam && now < arrival + 1.0f) || now > arrival;
}

bool CQvCondicionJuegoAereoPorteroCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* player = GetOwner();
    const CQvBall* ball = g_pBall;
    if (!player || !ball || ball->GetOwner())
        return false;
    const CQvSoccerPlayer* kicker = ball->GetLastKicker();
    if (!kicker || kicker->m_iDemarcacion != 1 || ball->GetLastKick().m_pReceiver)
        return false;
    static const qvleaves::CQvNamedCondition s_tNearestOfTeam("CQvMasCercanoBalonMiEquipoCondition",
                                                              "MasCercanoBalonMiEquipo");
    return s_tNearestOfTeam.Evaluate(player, dt);
}

bool CQvIsBadResultsCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* player = GetOwner();
    const CQvCamp* camp = qvplayer::Camp();
    const CQvScoreBoard* board = g_pQvnSimMain ? g_pQvnSimMain->m_pScoreBoard : nullptr;
    static const qvleaves::CQvNamedCondition s_tGoodResults("CQvIsGoodResultsCondition");
    if (!player || !camp || !board || !g_pMatchClock || s_tGoodResults.Evaluate(player, dt))
        return false;
    if (g_pMatchClock->m_iMinute < 80)
        return false;
    // The board alone: no first-leg goals here.
    const int32_t s1 = board->m_aiScore[0], s2 = board->m_aiScore[1];
    return camp->m_pTeams[0] == player->m_pTeam ? s2 >= s1 : s2 < s1;
}
