#include <thread>

#include "ai/leaves/OffBallFixture.h"
#include "ai/leaves/QvOffBallLeaves.h"

class QvOffBallLeavesTest : public OffBallFixture
{
};

TEST_F(QvOffBallLeavesTest, ADefenderGettingFreeStaysOnHisPlaceAndReplansEveryOneAndAHalfSeconds)
{
    CQvSoccerPlayer* p = P(0, 3);
    PlaceBall(CQvEVector3(0.0f, 0.11f, -30.0f));
    Leaf leaf = Make(p, "CQvDesmarcarseAction");
    EXPECT_EQ(Step(leaf), 0);
    EXPECT_FLOAT_EQ(p->m_fRunReplanTime, 101.5f);
    EXPECT_NEAR(Target(p).x, p->m_tDemarcacionPoint.x, 1e-4f);
    EXPECT_NEAR(Target(p).z, p->m_tDemarcacionPoint.z, 1e-4f);
    // A midfielder steps 3 m up the pitch and plans every 2 s.
    CQvSoccerPlayer* mid = P(0, 5);
    Leaf other = Make(mid, "CQvDesmarcarseAction");
    Step(other);
    EXPECT_FLOAT_EQ(mid->m_fRunReplanTime, 102.0f);
    EXPECT_NEAR(mid->m_tRunTarget.z, mid->m_tDemarcacionPoint.z - 3.0f, 1e-3f);
    other->OnExit(true);
    EXPECT_FLOAT_EQ(mid->m_fRunReplanTime, 0.0f);
}

TEST_F(QvOffBallLeavesTest, TestWalksEndThreeMetresShort)
{
    const char* walks[] = {"CQvAndarVelLittleAction", "CQvAndarVelNormalAction", "CQvAndarVelGreatAction",
                           "CQvAndarVelBlazingAction"};
    for (int k = 0; k < 4; ++k)
    {
        CQvSoccerPlayer* p = P(0, 7);
        Put(p, CQvEVector3(0.0f, 0.0f, 20.0f));
        Leaf leaf = Make(p, walks[k]);
        EXPECT_EQ(Step(leaf), 0);
        EXPECT_NEAR(Target(p).z, -40.0f, 1e-4f);
        EXPECT_EQ(Haste(p), k + 2);
        Put(p, CQvEVector3(0.0f, 0.0f, -36.9f));
        EXPECT_EQ(leaf->Update(0.02f), 0);
        Put(p, CQvEVector3(0.0f, 0.0f, -37.1f));
        EXPECT_EQ(leaf->Update(0.02f), 1);
    }
}

TEST_F(QvOffBallLeavesTest, AGoToOrderThatIsGoneEndsTheLeaf)
{
    CQvSoccerPlayer* p = P(0, 7);
    Leaf leaf = Make(p, "CQvIrPosicionPrototipoAction", {"0.1", "0"});
    ASSERT_TRUE(leaf);
    leaf->OnEnter();
    EXPECT_EQ(p->GetSetPieceAction(), nullptr);
    EXPECT_EQ(leaf->Update(0.02f), 1);
    leaf->OnExit(false);
}

TEST_F(QvOffBallLeavesTest, TheLineHolderIsTakenAndGivenUpWithTheBall)
{
    CQvSoccerTeam* team = Team(0);
    CQvSoccerPlayer* p = P(0, 3);
    Stand(p, CQvEVector3(6.0f, 0.0f, 38.0f));
    PlaceBall(CQvEVector3(0.0f, 0.11f, 10.0f));
    Leaf leaf = Make(p, "CQvMantenerPosicionAction");
    EXPECT_EQ(Step(leaf), 0);
    EXPECT_EQ(team->GetLineHolder(), p);
    EXPECT_EQ(Haste(p), 4);
    EXPECT_NEAR(Target(p).x, 0.0f, 1e-4f) << "across to the ball's line";
    // The ball nearer his goal than he is: back to his place, and the line is nobody's.
    PlaceBall(CQvEVector3(0.0f, 0.11f, 45.0f));
    m_tClock.m_fTime = 100.5f;
    leaf->Update(0.02f);
    EXPECT_EQ(team->GetLineHolder(), nullptr);
    EXPECT_EQ(Haste(p), 3);
}

class QvOffBallLeavesThreadsTest : public OffBallFixture
{
};

TEST_F(QvOffBallLeavesThreadsTest, TheLineHolderIsNegotiatedUnderTheTeamsLockFromConcurrentJobs)
{
    CQvSoccerTeam* team = Team(0);
    PlaceBall(CQvEVector3(0.0f, 0.11f, 0.0f));
    std::vector<Leaf> leaves;
    const int defenders[] = {1, 2, 3, 4};
    for (int i : defenders)
        leaves.push_back(Make(P(0, i), "CQvMantenerPosicionAction"));
    std::vector<std::thread> jobs;
    for (size_t k = 0; k < leaves.size(); ++k)
        jobs.emplace_back([&, k] {
            for (int n = 0; n < 200; ++n)
            {
                // A fresh plan every tick.
                leaves[k]->GetOwner()->m_fHoldReplanTime = 0.0f;
                leaves[k]->Update(0.02f);
            }
        });
    for (std::thread& job : jobs)
        job.join();
    CQvSoccerPlayer* holder = team->GetLineHolder();
    ASSERT_NE(holder, nullptr);
    bool known = false;
    for (int i : defenders)
        known = known || holder == P(0, i);
    EXPECT_TRUE(known);
}

TEST_F(QvOffBallLeavesTest, TheCentreForwardDefendsAFifthOfThePitchFromHisGoal)
{
    CQvEVector3 targets[2];
    for (int t = 0; t < 2; ++t)
    {
        CQvSoccerPlayer* cf = P(t, 10);
        Stand(cf, Mirror(t, CQvEVector3(4.0f, 0.0f, 20.0f)));
        // The ball level with him: the full 3 m towards his goal.
        PlaceBall(Mirror(t, CQvEVector3(0.0f, 0.11f, 20.0f)));
        Leaf leaf = Make(cf, "CQvDelanteroCentroPosDefensivaAction");
        EXPECT_EQ(Step(leaf), 0);
        targets[t] = Target(cf);
    }
    EXPECT_NEAR(targets[0].x, 4.0f, 1e-4f);
    EXPECT_NEAR(targets[0].z, 52.45f - 0.2015f * 104.9f + 3.0f, 0.1f);
    ExpectMirrored(targets[0], targets[1], "centre-forward");
}
