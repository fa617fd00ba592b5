// What the shooting, goalkeeper and pass leaves ask of a match player: the
// ball in his hands, his axis towards the rival goal, his reception point
// and the playing of one named animation.
#include <algorithm>
#include <cfloat>

#include "match/ball/QvBall.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"

CQvAgent* CQvSoccerPlayer::GetBallInHands() const
{
    // A catch with the hands files the ball on a hand bone; a ball at his feet has none.
    CQvBall* ball = g_pBall;
    return ball && ball->GetOwner() == this && m_iBallBone != 0 ? ball : nullptr;
}

CQvEVector3 CQvSoccerPlayer::GetAxisTowardRivalGoal() const
{
    return CQvEVector3(0.0f, 0.0f, qvplayer::RivalGoalCentre(m_pTeam).z > m_tPosition.z ? 1.0f : -1.0f);
}

CQvEVector3& CQvSoccerPlayer::GetReceptionPoint(CQvEVector3& out) const
{
    out = GetReceptionPoint();
    return out;
}

void CQvSoccerPlayer::PlayAnimationByName(const char* name)
{
    if (!name)
        return;
    // Other jobs read the queue under its lock.
    m_csAnimQueue.Enter();
    m_tAnimQueue.Reset(true);
    m_tAnimQueue.QueueAnimByName(CQvEString(name), 0, 0, 0.2f, FLT_MAX);
    m_tAnimQueue.QueueStep();
    m_csAnimQueue.Leave();
}
