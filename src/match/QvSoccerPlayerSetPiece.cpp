// What the restart placement asks of a footballer: where he stands for a
// restart, where he aims a penalty or a set shot, and the kick he is given.
#include "match/QvBall.h"
#include "match/QvCamp.h"
#include "match/QvGoal.h"
#include "match/QvSoccerPlayer.h"
#include "match/QvSoccerTeam.h"
#include "match/QvnSimMain.h"
#include "scene/anim/QvEAnimQueue.h"

namespace {
// The middle of the goal he attacks, at 1 m; where he stands without a team.
CQvEVector3 RivalGoalMiddle(const CQvSoccerPlayer* player)
{
    const CQvSoccerTeam* team = player->m_pTeam;
    if (!team || !team->m_pRivalGoal)
        return player->GetPosition();
    const CQvEVector3 goal = team->m_pRivalGoal->GetPosition();
    return CQvEVector3(goal.x, 1.0f, goal.z);
}
} // namespace

CQvEVector3& CQvSoccerPlayer::GetPenaltyKickTarget(CQvEVector3& out)
{
    // Pending: the aim by the penalty kind (on target, post, over the bar, a miss), with the penalty targets; the middle of the goal until then.
    out = RivalGoalMiddle(this);
    m_tShotTarget = out;
    return out;
}

void CQvSoccerPlayer::RequestKick(const CQvKickDesc& kick)
{
    if (AnimHasEvent(m_tAnimQueue, kick.m_sAnimation.c_str()))
        return;
    m_tPendingKick = kick;
    m_bPassPending = true;
    m_bShotPending = false;
    // Pending: the kick's further flags from the match situation, with the ball play's kick requests.
}

void CQvSoccerPlayer::ChooseThrowInTarget(SThrowInTarget& out, const CQvEVector3& spot, int32_t)
{
    // Pending: a receiving player or a point by the third of the pitch, with the throw-in choice; until then a point 9 m in from the line.
    out.m_pPlayer = nullptr;
    out.m_vPoint = CQvEVector3(spot.x * 0.7f, 0.0f, spot.z);
}

int32_t CQvSoccerPlayer::GetBallThird() const
{
    const CQvCamp* camp = g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr;
    if (!camp || !g_pBall)
        return 2;
    return camp->GetThirdFor(m_pTeam, camp->ClampToPitch(g_pBall->GetPosition(), 1.0f));
}
