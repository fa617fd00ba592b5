#include "ai/leaves/QvInterceptLeaves.h"
#include "ai/leaves/OffBallFixture.h"
#include "match/team/QvMarkingGroup.h"

class QvInterceptLeavesTest : public OffBallFixture
{
};

TEST_F(QvInterceptLeavesTest, InterceptingSlowsDownNearTheBallOnlyWhenSomebodyHoldsIt)
{
    CQvSoccerPlayer* p = P(0, 1);
    p->m_tBallInterceptionPoint = CQvEVector3(10.0f, 0.0f, 10.0f);
    PlaceBall(CQvEVector3(11.0f, 0.0f, 10.0f));
    Leaf leaf = Make(p, "CQvInterceptarPelotaAction");
    leaf->OnEnter();
    EXPECT_TRUE(p->m_bZonaBForced) << "a full-back intercepts from his defending zone";
    leaf->Update(0.02f);
    EXPECT_EQ(Target(p), p->m_tBallInterceptionPoint);
    EXPECT_EQ(Haste(p), 4);
    m_pBall->SetOwner(P(1, 9));
    m_pBall->m_tFlight.outPosition = CQvEVector3(11.0f, 0.0f, 10.0f);
    leaf->Update(0.02f);
    EXPECT_EQ(Haste(p), 3);
    leaf->OnExit(false);
    EXPECT_FALSE(p->m_bZonaBForced);
}

TEST_F(QvInterceptLeavesTest, MarkingSucceedsWithNobodyToMark)
{
    CQvSoccerPlayer* p = P(0, 3);
    p->m_pMarkedRival = nullptr;
    Leaf leaf = Make(p, "CQvMarcajeAction");
    EXPECT_EQ(leaf->Update(0.02f), 1);
    // Otherwise 1.25 m from his man, towards the own goal.
    CQvSoccerPlayer* rival = P(1, 10);
    Put(rival, CQvEVector3(0.0f, 0.0f, 10.0f));
    p->m_pMarkedRival = rival;
    EXPECT_EQ(leaf->Update(0.02f), 0);
    EXPECT_NEAR((Target(p) - rival->GetPosition()).Length(), 1.25f, 1e-3f);
    EXPECT_GT(Target(p).z, rival->GetPosition().z);
}

TEST_F(QvInterceptLeavesTest, TheMarkingGroupCountsHimWhileTheLeafRuns)
{
    CQvSoccerTeam* team = Team(0);
    CQvSoccerPlayer* p = P(0, 3);
    CQvSoccerPlayer* rival = P(1, 10);
    Stand(p, CQvEVector3(5.0f, 0.0f, 20.0f));
    Leaf leaf = Make(p, "CQvMarcajeManagerAction", {"0"});
    leaf->Reset();
    EXPECT_EQ(leaf->GetExecutionClass(), 3);

    // No group for his man: his demarcation point, never the zero vector.
    p->m_pMarkedRival = rival;
    team->m_vecMarkingGroups.clear();
    leaf->OnEnter();
    leaf->Update(0.02f);
    EXPECT_EQ(Target(p), p->m_tDemarcacionPoint);

    SMarkingGroup group;
    group.m_pMarked = rival;
    group.m_pTeam = team;
    group.m_iShape = 1;
    team->m_vecMarkingGroups.push_back(group);
    leaf->OnEnter();
    leaf->OnEnter();
    ASSERT_EQ(team->m_vecMarkingGroups[0].m_lstMarkers.size(), 1u) << "joined once";
    leaf->OnExit(true);
    EXPECT_TRUE(team->m_vecMarkingGroups[0].m_lstMarkers.empty());
}

TEST_F(QvInterceptLeavesTest, AWalkingPairedRivalSlowsTheMarkerNearHisPoint)
{
    CQvSoccerPlayer* p = P(0, 3);
    CQvSoccerPlayer* rival = P(1, 10);
    p->m_pMarkedRival = rival;
    Team(0)->m_vecMarkingGroups.clear();
    Leaf leaf = Make(p, "CQvMarcajeManagerAction", {"0"});
    struct Case
    {
        int32_t gait;
        float distance;
        int32_t haste;
    };
    for (const Case& c : {Case{2, 3.0f, 3}, Case{2, 4.0f, 4}, Case{3, 3.0f, 3}, Case{4, 3.0f, 4}})
    {
        rival->m_iGait = c.gait;
        p->m_tDemarcacionPoint = p->GetPosition() + CQvEVector3(c.distance, 0.0f, 0.0f);
        leaf->Update(0.02f);
        EXPECT_EQ(Haste(p), c.haste) << c.gait << " " << c.distance;
    }
}

TEST_F(QvInterceptLeavesTest, WithoutAPressCardThePresserKeepsHisPlace)
{
    CQvSoccerPlayer* p = P(0, 7);
    Stand(p, CQvEVector3(0.0f, 0.0f, 20.0f));
    p->m_uPassTargetFlag = 0;
    Leaf leaf = Make(p, "CQvIrPosicionPresionAction");
    leaf->Reset();
    EXPECT_EQ(leaf->GetExecutionClass(), 3);
    EXPECT_EQ(leaf->Update(0.02f), 0);
    EXPECT_EQ(Target(p), p->m_tDemarcacionPoint);
    EXPECT_EQ(Haste(p), 3);
    EXPECT_EQ(p->m_uPassTargetFlag, 0) << "no card, no crown";
}
