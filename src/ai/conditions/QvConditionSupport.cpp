#include "ai/conditions/QvConditionSupport.h"

#include "match/ball/QvBall.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"

namespace qvcond {
float Now() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

CQvEVector3 BallPoint()
{
    const CQvBall* ball = g_pBall;
    if (!ball)
        return CQvEVector3(0.0f, 0.0f, 0.0f);
    if (const CQvSoccerPlayer* holder = ball->GetOwner())
        return holder->GetPosition();
    return ball->GetTargetPosition();
}

CQvEVector3 GroundBallPoint()
{
    CQvEVector3 point = BallPoint();
    point.y = 0.0f;
    return point;
}

bool IsGoalkeeper(const CQvSoccerPlayer* player) { return player && player->m_iDemarcacion == 1; }

bool SameTeam(const CQvSoccerPlayer* a, const CQvSoccerPlayer* b) { return a && b && a->m_pTeam == b->m_pTeam; }
} // namespace qvcond
