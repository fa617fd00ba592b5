#include "ai/leaves/QvRunLeaves.h"
#include "ai/leaves/OffBallFixture.h"

class QvRunLeavesTest : public OffBallFixture
{
};

TEST_F(QvRunLeavesTest, UnpressedTheShortRunTargetsFiveMetresAheadOfTheSchemeOnceASecond)
{
    CQvEVector3 targets[2];
    for (int t = 0; t < 2; ++t)
    {
        // His team-mate on the ball with no rival within 8 m.
        for (int i = 0; i < 11; ++i)
            Put(P(1 - t, i), Mirror(t, CQvEVector3(-25.0f + 5.0f * i, 0.0f, -45.0f)));
        CQvSoccerPlayer* mate = P(t, 7);
        m_pBall->SetOwner(mate);
        CQvSoccerPlayer* p = P(t, 5);
        Stand(p, Mirror(t, CQvEVector3(12.0f, 0.0f, 20.0f)));
        p->m_fNextShortRunTime = 0.0f;
        Leaf leaf = Make(p, "CQvDesmarquePaseCortoAction");
        EXPECT_EQ(leaf->Update(0.02f), 0);
        targets[t] = Target(p);
        EXPECT_EQ(targets[t], Mirror(t, CQvEVector3(12.0f, 0.0f, 15.0f)));
        EXPECT_EQ(Haste(p), 3);
        EXPECT_FLOAT_EQ(p->m_fNextShortRunTime, 101.0f);
        // Within the second the plan stands, whatever his scheme position does.
        p->m_tDemarcacionBase = Mirror(t, CQvEVector3(0.0f, 0.0f, 0.0f));
        m_tClock.m_fTime = 100.9f;
        leaf->Update(0.02f);
        EXPECT_EQ(Target(p), targets[t]);
        m_tClock.m_fTime = 101.1f;
        leaf->Update(0.02f);
        EXPECT_EQ(Target(p), Mirror(t, CQvEVector3(0.0f, 0.0f, -5.0f)));
        m_tClock.m_fTime = 100.0f;
        m_pBall->SetOwner(nullptr);
    }
    ExpectMirrored(targets[0], targets[1], "short run");
}

TEST_F(QvRunLeavesTest, PressedWithNoUsablePointTheBlockedPassLineHurriesHim)
{
    CQvSoccerPlayer* mate = P(0, 7);
    Put(mate, CQvEVector3(0.0f, 0.0f, 20.0f));
    m_pBall->SetOwner(mate);
    // A rival at the passer; the runner's scheme 7 m and more from him.
    Put(P(1, 10), CQvEVector3(0.0f, 0.0f, 18.0f));
    CQvSoccerPlayer* p = P(0, 5);
    Stand(p, CQvEVector3(12.0f, 0.0f, 20.0f));
    p->m_fNextShortRunTime = 0.0f;
    Leaf leaf = Make(p, "CQvDesmarquePaseCortoAction");
    leaf->Update(0.02f);
    EXPECT_TRUE(p->IsPassLineBlocked());
    EXPECT_EQ(Haste(p), 4);
    p->m_bInRun = true;
    leaf->OnExit(true);
    EXPECT_FALSE(p->m_bInRun) << "the free-run flag drops on exit";
    m_pBall->SetOwner(nullptr);
}

TEST_F(QvRunLeavesTest, InFrontOfTheDefensiveMidfielder)
{
    CQvSoccerPlayer* p = P(0, 5);
    Leaf leaf = Make(p, "CQvDesmarqueDelanteMedDefensivoAction");
    leaf->OnEnter();
    const float gap = static_cast<CQvDesmarqueDelanteMedDefensivoAction*>(leaf.get())->m_fGap;
    EXPECT_GE(gap, 10.0f);
    EXPECT_LE(gap, 15.0f);
    EXPECT_EQ(leaf->Update(0.02f), 0);
    EXPECT_NEAR(Target(p).z, P(0, 7)->GetPosition().z - gap, 1e-4f);
    // Without one he is done at once.
    P(0, 7)->m_iDemarcacion = 0x200;
    EXPECT_EQ(leaf->Update(0.02f), 1);
}

TEST_F(QvRunLeavesTest, TheSlowWalkEndsTwentyMetresFromItsStart)
{
    CQvSoccerPlayer* p = P(0, 7);
    Put(p, CQvEVector3(0.0f, 0.0f, 10.0f));
    Leaf leaf = Make(p, "CQvAndarMuyDespacioConBalonAction");
    EXPECT_EQ(Step(leaf), 0);
    EXPECT_NEAR(Target(p).z, 9.0f, 1e-4f);
    EXPECT_EQ(Haste(p), 3);
    Put(p, CQvEVector3(0.0f, 0.0f, -8.5f));
    EXPECT_EQ(leaf->Update(0.02f), 0);
    Put(p, CQvEVector3(0.0f, 0.0f, -9.0f));
    EXPECT_EQ(leaf->Update(0.02f), 1);
}
