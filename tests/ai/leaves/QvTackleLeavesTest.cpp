#include <gtest/gtest.h>

#include "ai/leaves/ActionLeafFixture.h"
#include "ai/leaves/QvTackleLeaves.h"

class QvTackleLeavesTest : public ActionLeafFixture
{
protected:
    CQvSoccerPlayer* Me() { return P(0, 3); }
    CQvSoccerPlayer* Holder() { return P(1, 10); }
};

TEST(QvTackleLeavesChanceTest, TheChanceOfAHardTackleFollowsAggressiveness)
{
    struct Case
    {
        float aggressiveness;
        bool card, aggressive;
        float chance;
    };
    const Case cases[] = {
        {0.5f, false, false, 0.1f}, {0.6f, false, false, 0.3f}, {0.7f, false, false, 0.5f},
        {0.9f, false, false, 0.5f}, {0.3f, false, false, 0.1f}, {0.5f, false, true, 0.3f},
        {0.7f, false, true, 0.7f},  {0.5f, true, false, 1.0f},  {0.1f, true, true, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HardTackleChance(c.aggressiveness, c.card, c.aggressive), c.chance, 1e-6f)
            << c.aggressiveness << " card " << c.card << " agresivas " << c.aggressive;
}

TEST(QvTackleLeavesChanceTest, TheLeadAheadOfTheHolder)
{
    struct Case
    {
        bool hard;
        float remaining, speed;
        bool fastAcross;
        float lead;
    };
    const Case cases[] = {
        // A holder standing: the shortest reach, 0.825 m (2.6 times for a hard tackle), plus the extra.
        {false, 0.0f, 0.0f, false, 0.825f + 0.5f},
        {true, 0.0f, 0.0f, false, 2.145f + 1.25f},
        // (0.55 - 0.05) x 3 = 1.5 m.
        {false, 0.05f, 3.0f, false, 1.5f + 0.5f},
        {true, 0.05f, 3.0f, true, 3.9f + 1.75f},
        // A fast holder: at most 2.5 m.
        {false, 0.0f, 9.0f, true, 2.5f + 1.0f},
        {true, 0.0f, 9.0f, false, 6.5f + 1.25f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TackleLead(c.hard, c.remaining, c.speed, c.fastAcross), c.lead, 1e-5f)
            << c.hard << " " << c.remaining << " " << c.speed << " " << c.fastAcross;
}

TEST_F(QvTackleLeavesTest, ATackleThatCannotBePlannedChasesTheBall)
{
    // Made as the trees make it: the animation, then the flag.
    TLeaf leaf = Make("CQvEntradaAction", Me(), {Text("ENTRADA_LIMPIA"), Bool(true)});
    auto* entrada = dynamic_cast<CQvEntradaAction*>(leaf.get());
    ASSERT_NE(entrada, nullptr);
    EXPECT_TRUE(entrada->m_bForce);
    EXPECT_EQ(entrada->m_sAnimation, "ENTRADA_LIMPIA");

    // Nobody on the ball: nothing planned, after the ball with haste 5.
    PlaceBall(CQvEVector3(2.0f, 0.5f, 30.0f));
    leaf->OnEnter();
    EXPECT_EQ(Team(0)->m_fLastTackleTime, CQvSoccerTeam::kLowest);
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_RUNNING);
    CQvEVector3 target;
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_EQ(target, CQvEVector3(2.0f, 0.0f, 30.0f));
    EXPECT_EQ(Me()->m_iHasteRequest, 5);

    // A holder, but no animation fits (the body has no animation set): no tackle, the same chase.
    Put(Holder(), CQvEVector3(0.0f, 0.0f, 35.0f));
    GiveBall(Holder());
    leaf->OnEnter();
    EXPECT_EQ(Team(0)->m_fLastTackleTime, CQvSoccerTeam::kLowest);
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_RUNNING);
    EXPECT_EQ(Me()->m_iHasteRequest, 5);

    // The ball off the field: done.
    m_pBall->SetOwner(nullptr);
    PlaceBall(CQvEVector3(33.0f, 0.11f, 30.0f));
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_SUCCESS);

    // The test tackle without an animation to play is over at once.
    TLeaf test = Make("CQvEntradaFuertePruebaAction", Me());
    test->OnEnter();
    EXPECT_EQ(dynamic_cast<CQvEntradaFuertePruebaAction*>(test.get())->m_sAnimation, "ENTRADA");
    EXPECT_EQ(test->Update(0.016f), myBT::STATUS_SUCCESS);
}

TEST_F(QvTackleLeavesTest, TheHolderKeepsHisTacklersForTwoSeconds)
{
    const float now = m_tClock.m_fTime;
    EXPECT_FALSE(Holder()->HasRecentTackler(Me()));
    Holder()->AddRecentTackler(Me(), now + 2.0f);
    Holder()->AddRecentTackler(Me(), now + 2.0f);
    EXPECT_EQ(Holder()->m_arrRecentTacklers.size(), 1u);
    EXPECT_TRUE(Holder()->HasRecentTackler(Me()));
    EXPECT_FALSE(Holder()->HasRecentTackler(P(0, 4)));
    m_tClock.m_fTime = now + 2.0f;
    EXPECT_FALSE(Holder()->HasRecentTackler(Me()));
}

TEST_F(QvTackleLeavesTest, ATackleOnABallAtTheHoldersFeetIsTimedAtTheLeadPoint)
{
    Put(Holder(), CQvEVector3(0.0f, 0.0f, 35.0f));
    GiveBall(Holder());
    const CQvEVector3 lead(0.0f, 0.0f, 33.5f);

    // Carried: the ball has no path of its own, the tackle meets him ahead.
    m_pBall->m_bAttached = true;
    TQvEDArray<CQvEVector3> path = TacklePath(*m_pBall, lead);
    ASSERT_EQ(path.count, 1u);
    EXPECT_EQ(path[0], lead);

    // Pushed ahead of him: the tackle is timed on the ball's own roll.
    m_pBall->m_bAttached = false;
    m_pBall->m_arrPath.SetCount(0);
    for (int i = 0; i < 30; ++i)
        m_pBall->m_arrPath.Append(CQvEVector3(0.0f, 0.11f, 35.0f - 0.1f * float(i)));
    path = TacklePath(*m_pBall, lead);
    ASSERT_EQ(path.count, 30u);
    EXPECT_EQ(path[29], m_pBall->m_arrPath[29]);
}
