#include "ai/leaves/QvSupportRunLeaves.h"
#include "ai/leaves/OffBallFixture.h"

class QvSupportRunLeavesTest : public OffBallFixture
{
};

TEST_F(QvSupportRunLeavesTest, AnInterposerWhoGetsTheBallClearsLongStraightUpThePitch)
{
    for (int t = 0; t < 2; ++t)
    {
        CQvSoccerPlayer* p = P(t, 5);
        Stand(p, Mirror(t, CQvEVector3(12.0f, 0.0f, 20.0f)));
        m_pBall->SetOwner(p);
        p->m_bPassPending = false;
        p->m_tAnimQueue.Reset(false);
        Leaf leaf = Make(p, "CQvInterponerseTrayectoriaRivalPorteriaAction");
        leaf->OnEnter();
        EXPECT_TRUE(p->m_bZonaBForced);
        EXPECT_EQ(leaf->Update(0.02f), 1);
        EXPECT_TRUE(p->m_bPassPending);
        const CQvKickDesc& kick = p->m_tKick;
        EXPECT_EQ(kick.m_sAnimation, "PASS_LONG");
        EXPECT_EQ(kick.m_pReceiver, nullptr);
        EXPECT_TRUE(kick.m_bClearanceComment);
        const CQvEVector3 d = kick.m_vTarget - p->GetPosition();
        EXPECT_NEAR(d.x, 0.0f, 1e-4f);
        EXPECT_GE(std::fabs(d.z), 20.0f);
        EXPECT_LE(std::fabs(d.z), 30.0f);
        EXPECT_LT(d.z * (t == 0 ? 1.0f : -1.0f), 0.0f) << "towards the rival goal";
        leaf->OnExit(false);
        EXPECT_FALSE(p->m_bZonaBForced);
        m_pBall->SetOwner(nullptr);
    }
}

TEST_F(QvSupportRunLeavesTest, WithoutAnInterceptionTheInterposerStandsAQuarterOfTheWayFromTheGoal)
{
    CQvSoccerPlayer* p = P(0, 5);
    Stand(p, CQvEVector3(12.0f, 0.0f, 20.0f));
    // He cannot run; the rivals run at their usual speeds.
    p->m_mapGaitSpeeds.clear();
    for (int i = 0; i < 11; ++i)
        for (int32_t k = 0; k < CQvSoccerPlayer::kGaitCount; ++k)
            P(1, i)->m_mapGaitSpeeds[k + 1] = CQvSoccerPlayer::kGaitSpeeds[k];
    PlaceBall(CQvEVector3(0.0f, 0.0f, 12.46f));
    Leaf leaf = Make(p, "CQvInterponerseTrayectoriaRivalPorteriaAction");
    EXPECT_EQ(leaf->Update(0.02f), 0);
    const CQvEVector3 g = Team(0)->m_pOwnGoal->GetNearestGoalPoint(m_pBall->GetPosition());
    const CQvEVector3 expected = m_pBall->GetPosition() * 0.25f + g * 0.75f;
    EXPECT_NEAR(Target(p).x, expected.x, 1e-3f);
    EXPECT_NEAR(Target(p).z, expected.z, 1e-3f);
    EXPECT_EQ(Haste(p), 4);
}

TEST_F(QvSupportRunLeavesTest, TheCoveringRunSucceedsWithoutATeammateToCover)
{
    CQvSoccerPlayer* p = P(0, 1);
    Leaf leaf = Make(p, "CQvDesmarqueCoberturaAction");
    EXPECT_EQ(leaf->Update(0.02f), 1);
    // With a team-mate on the ball: a point on his goal side, within 9 m + 5 m + 5 m of him.
    CQvSoccerPlayer* mate = P(0, 5);
    m_pBall->SetOwner(mate);
    EXPECT_EQ(leaf->Update(0.02f), 0);
    EXPECT_LE((p->m_tCoverPoint - mate->GetPosition()).Length(), 19.01f);
    EXPECT_GT(p->m_tCoverPoint.z, mate->GetPosition().z) << "behind him, towards the own goal";
    m_pBall->SetOwner(nullptr);
}

TEST_F(QvSupportRunLeavesTest, AdvancingRecomputesEveryTickInTheOwnHalfOnlyEveryThirdOfASecondBeyond)
{
    CQvSoccerPlayer* p = P(0, 10);
    PlaceBall(CQvEVector3(0.0f, 0.11f, -45.0f));
    Stand(p, CQvEVector3(0.0f, 0.0f, 5.0f));
    Leaf leaf = Make(p, "CQvAdelantarPosicionAction");
    leaf->Update(0.02f);
    const float first = p->m_fNextAdvanceTime;
    EXPECT_FLOAT_EQ(first, 100.33f);
    m_tClock.m_fTime = 100.1f;
    leaf->Update(0.02f);
    EXPECT_FLOAT_EQ(p->m_fNextAdvanceTime, 100.43f) << "in his own half: every tick";
    Put(p, CQvEVector3(0.0f, 0.0f, -5.0f));
    m_tClock.m_fTime = 100.2f;
    leaf->Update(0.02f);
    EXPECT_FLOAT_EQ(p->m_fNextAdvanceTime, 100.43f) << "in the rival half: not before it is due";
    EXPECT_LT(Target(p).z, 0.0f);
}

TEST_F(QvSupportRunLeavesTest, TheByLineRunSlowsWithinFiveMetres)
{
    CQvSoccerPlayer* p = P(0, 8);
    Leaf leaf = Make(p, "CQvDesmarqueLineaFondoAction");
    p->m_fRunReplanTime = 1000.0f;
    p->m_tRunTarget = p->GetPosition() + CQvEVector3(3.0f, 0.0f, 0.0f);
    leaf->Update(0.02f);
    EXPECT_EQ(Haste(p), 3);
    p->m_tRunTarget = p->GetPosition() + CQvEVector3(6.0f, 0.0f, 0.0f);
    leaf->Update(0.02f);
    EXPECT_EQ(Haste(p), 4);
}

TEST_F(QvSupportRunLeavesTest, ACleanTackleTestThatCannotPlanKeepsItsEndTime)
{
    CQvSoccerPlayer* p = P(0, 5);
    Leaf leaf = Make(p, "CQvEntradaLimpiaPruebaAction");
    auto* test = static_cast<CQvEntradaLimpiaPruebaAction*>(leaf.get());
    test->m_fEndTime = 100.5f;
    leaf->OnEnter();
    EXPECT_FLOAT_EQ(test->m_fEndTime, 100.5f);
    EXPECT_EQ(leaf->Update(0.02f), 0);
    m_tClock.m_fTime = 100.6f;
    EXPECT_EQ(leaf->Update(0.02f), 1);
}
