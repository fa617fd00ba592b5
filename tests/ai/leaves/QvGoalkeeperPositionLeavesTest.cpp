#include <gtest/gtest.h>

#include "ai/leaves/PlayLeafFixture.h"
#include "ai/leaves/QvGoalkeeperPositionLeaves.h"
#include "match/pitch/QvGoal.h"

class QvGoalkeeperPositionLeavesTest : public PlayLeafFixture
{
};

// Depth and urgency by mode: 3 yards, half a metre, 18 yards; haste 6 when
// urgent, else 1 for the alert modes and 0 for the relaxed one.
TEST_F(QvGoalkeeperPositionLeavesTest, DepthAndHasteByMode)
{
    CQvSoccerPlayer* keeper = P(0, 0);
    const CQvEVector3 goal = Team(0)->GetOwnGoalCentre();
    ASSERT_FLOAT_EQ(goal.z, 52.46f);
    struct Case
    {
        int32_t mode;
        float ballX, ballZ;
        float keeperX, keeperZ;
        float depth;
        int32_t haste;
    };
    const Case cases[] = {
        // The ball on the penalty spot, the keeper on his line, on the goal-ball line.
        {2, 0.0f, 41.46f, 0.0f, 52.0f, 2.7432f, 1},
        // The same keeper 2 m off that line with the ball within 20 m: urgent.
        {2, 0.0f, 41.46f, 2.0f, 52.0f, 2.7432f, 6},
        {1, 0.0f, 41.46f, 0.0f, 52.0f, 0.5f, 1},
        // Far out in mode 0 the keeper stands farther from his goal than the ball.
        {0, 0.0f, 41.46f, 0.0f, 52.0f, 16.4592f, 6},
        // A ball far away: standing on the target, off the line does not matter.
        {0, 25.0f, 10.0f, 0.0f, 0.0f, 16.4592f, 0},
        {1, 25.0f, 10.0f, 0.0f, 0.0f, 0.5f, 1},
        {2, 25.0f, 10.0f, 0.0f, 0.0f, 2.7432f, 1},
        // More than 7.5 m from the target.
        {2, 25.0f, 10.0f, 10.0f, 50.0f, 2.7432f, 6},
    };
    for (const Case& c : cases)
    {
        PlaceBall(CQvEVector3(c.ballX, 1.8f, c.ballZ));
        const CQvEVector3 target = CQvPosicionaPorteroAction::ComputeTarget(c.mode, goal, m_pBall->GetPosition());
        EXPECT_NEAR((target - goal).Length(), c.depth, 1e-4f) << c.mode;
        // The height follows the goal point, whatever the ball's.
        EXPECT_FLOAT_EQ(target.y, goal.y);
        const bool onTarget = c.keeperX == 0.0f && c.keeperZ == 0.0f;
        Put(keeper, onTarget ? target : CQvEVector3(c.keeperX, 0.0f, c.keeperZ));
        auto leaf = Make("CQvPosicionaPorteroAction", keeper, "PosicionaPorteroPeligro", {std::to_string(c.mode)});
        EXPECT_EQ(leaf->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
        EXPECT_EQ(keeper->m_iHasteRequest, c.haste) << c.mode << " " << c.ballZ << " " << c.keeperX;
        EXPECT_TRUE(keeper->m_tSeek.m_bActive);
        EXPECT_NEAR((keeper->m_tSeek.m_tTarget - target).Length(), 0.0f, 1e-5f);
    }
}

// The relaxed keeper goes towards where a holder is running; a ball at rest
// after a pass in mode 0 is read at the pass's target.
TEST_F(QvGoalkeeperPositionLeavesTest, TheBallPointFollowsTheHolderAndTheRestingPass)
{
    CQvSoccerPlayer* keeper = P(0, 0);
    CQvSoccerPlayer* holder = P(1, 10);
    Put(holder, CQvEVector3(10.0f, 0.0f, 30.0f));
    m_pBall->SetOwner(holder);
    auto leaf = Make("CQvPosicionaPorteroAction", keeper, "PosicionaPorteroAlerta", {"1"});
    leaf->Tick("1", 1.0f / 60.0f);
    const CQvEVector3 goal = Team(0)->GetOwnGoalCentre();
    const CQvEVector3 ahead = holder->GetPosition() + holder->GetVelocity() * (holder->GetSpeed() * 0.5f);
    EXPECT_NEAR((keeper->m_tSeek.m_tTarget - CQvPosicionaPorteroAction::ComputeTarget(1, goal, ahead)).Length(), 0.0f,
                1e-5f);

    m_pBall->SetOwner(nullptr);
    CQvKickDesc pass;
    pass.m_iTrajectoryMode = CQvKickDesc::kLob;
    pass.m_vTarget = CQvEVector3(-20.0f, 0.0f, 40.0f);
    SetLastKick(P(1, 5), pass);
    leaf->Tick("1", 1.0f / 60.0f);
    EXPECT_NEAR(
        (keeper->m_tSeek.m_tTarget - CQvPosicionaPorteroAction::ComputeTarget(1, goal, pass.m_vTarget)).Length(), 0.0f,
        1e-5f);
    leaf->Reset();
    EXPECT_EQ(leaf->GetExecutionClass(), 0);
}
