// What the restart placement asks of a footballer: where he stands for a
// restart, where he aims a penalty or a set shot, and the kick he is given.
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "scene/anim/QvEAnimQueue.h"

int32_t CQvSoccerPlayer::GetBallThird() const
{
    const CQvCamp* camp = g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr;
    if (!camp || !g_pBall)
        return 2;
    return camp->GetThirdFor(m_pTeam, camp->ClampToPitch(g_pBall->GetPosition(), 1.0f));
}
