#include "ai/leaves/QvGoalkeeperPositionLeaves.h"

#include "bt/LeafRegistry.h"
#include "core/math/QvEGeometry.h"
#include "match/ball/QvBall.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvPosicionaPorteroAction, int32_t> s_tRegistration("CQvPosicionaPorteroAction");

// Where the play is for the keeper: a holder a moment ahead of where he runs,
// a ball in play where it is, else where the last kick was sent.
CQvEVector3 BallReference(const CQvBall* ball)
{
    if (!ball)
        return CQvEVector3(0.0f, 0.0f, 0.0f);
    if (const CQvSoccerPlayer* holder = ball->GetOwner())
        return holder->GetPosition() + holder->GetVelocity() * (holder->GetSpeed() * 0.5f);
    if (ball->GetKickState() != 0)
        return ball->GetPosition();
    return ball->GetLastKick().m_vTarget;
}
} // namespace

CQvEVector3 CQvPosicionaPorteroAction::ComputeTarget(int32_t mode, const CQvEVector3& goal, const CQvEVector3& ball)
{
    // 3 yards, half a metre and 18 yards.
    const float depth = mode >= 2 ? 2.7432f : (mode == 1 ? 0.5f : 16.4592f);
    const CQvEVector3 towards((ball.x + goal.x) * 0.5f - goal.x, 0.0f - goal.y, (ball.z + goal.z) * 0.5f - goal.z);
    return goal + qvplayer::Normalised(towards) * depth;
}

int32_t CQvPosicionaPorteroAction::ComputeHaste(int32_t mode, const CQvEVector3& target, const CQvEVector3& goal,
                                                const CQvEVector3& ball, const CQvEVector3& keeper)
{
    const float ballDistance = (ball - goal).Length();
    const bool urgent = qvplayer::DistSq(target, keeper) > 56.25f || (keeper - goal).Length() > ballDistance ||
                        (ballDistance < 20.0f && SSegment3D(goal, ball).Distance(keeper) > 1.0f);
    if (urgent)
        return 6;
    return mode > 0 ? 1 : 0;
}

int32_t CQvPosicionaPorteroAction::Update(float)
{
    CQvSoccerPlayer* keeper = GetOwner();
    if (!keeper || !keeper->m_pTeam)
        return myBT::STATUS_RUNNING;
    const CQvEVector3 goal = keeper->m_pTeam->GetOwnGoalCentre();
    const CQvEVector3 ball = BallReference(g_pBall);
    const CQvEVector3 target = ComputeTarget(m_iMode, goal, ball);
    keeper->GoTo(target, ComputeHaste(m_iMode, target, goal, ball, keeper->GetPosition()));
    return myBT::STATUS_RUNNING;
}
