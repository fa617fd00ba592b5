#include <gtest/gtest.h>

#include "ai/conditions/QvReceiverConditions.h"
#include "ai/leaves/PlayerConditionFixture.h"

class QvReceiverConditionsTest : public PlayerConditionFixture
{
};

TEST_F(QvReceiverConditionsTest, CanPassTakesTheGoalkeepersTwoRangesAndLeavesTheKickAloneWithoutAReceiver)
{
    CQvSoccerPlayer* keeper = P(0, 0);
    GiveBall(keeper);
    auto open = Make("CQvCanPassCondition", keeper, {"0", "FLT_MAX", "1"});
    auto throwIn = Make("CQvCanPassCondition", keeper, {"0", "25", "0"});
    auto* a = dynamic_cast<CQvCanPassCondition*>(open.get());
    auto* b = dynamic_cast<CQvCanPassCondition*>(throwIn.get());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->m_fMaxDistance, FLT_MAX);
    EXPECT_TRUE(a->m_bRestrict);
    EXPECT_EQ(b->m_fMaxDistance, 25.0f);
    EXPECT_FALSE(b->m_bRestrict);
    // No receiver found: false, and the kick keeps what it held.
    keeper->m_tKick.m_pReceiver = P(0, 3);
    EXPECT_EQ(open->Tick("1", 0.0f), myBT::STATUS_FAILURE);
    EXPECT_EQ(throwIn->Tick("1", 0.0f), myBT::STATUS_FAILURE);
    EXPECT_EQ(keeper->m_tKick.m_pReceiver, P(0, 3));
}

TEST_F(QvReceiverConditionsTest, TheLobProbeAsksOnceForAPassToTheNearestOutfieldTeamMate)
{
    CQvSoccerPlayer* me = P(0, 3);
    // The goalkeeper is his nearest, but not an outfield team-mate.
    Put(P(0, 0), CQvEVector3(6.0f, 0.0f, 40.0f));
    GiveBall(me);
    EXPECT_TRUE(Holds("CQvPaseInterceptableCondition", me));
    EXPECT_TRUE(me->m_bPassPending);
    EXPECT_EQ(me->m_tKick.m_pReceiver, P(0, 4));
    EXPECT_EQ(me->m_tKick.m_vTarget, P(0, 4)->GetPosition());
    EXPECT_EQ(me->m_tKick.m_iTrajectoryMode, CQvKickDesc::kLob);
    EXPECT_TRUE(me->m_tKick.m_bClearanceComment);
    EXPECT_EQ(me->m_tKick.m_sAnimation, "PASS");
    EXPECT_EQ(Team(0)->m_pPassReceiver, P(0, 4));
}

TEST_F(QvReceiverConditionsTest, TheLowPassProbePassesToWhoeverIsNearestTheBallTheKeeperToo)
{
    CQvSoccerPlayer* me = P(0, 3);
    PlaceBall(CQvEVector3(0.0f, 0.11f, 49.0f));
    EXPECT_TRUE(Holds("CQvPruebaPasesRasosCondition", me));
    EXPECT_TRUE(me->m_bPassPending);
    EXPECT_EQ(me->m_tKick.m_pReceiver, P(0, 0));
    EXPECT_EQ(me->m_tKick.m_iTrajectoryMode, CQvKickDesc::kPass);
    // Himself nearest: the next one.
    me->m_bPassPending = false;
    Put(me, CQvEVector3(0.0f, 0.0f, 48.5f));
    EXPECT_TRUE(Holds("CQvPruebaPasesRasosCondition", me));
    EXPECT_EQ(me->m_tKick.m_pReceiver, P(0, 0));
}

TEST_F(QvReceiverConditionsTest, TheProbesThatOnlyLookHoldAndAskForNoKick)
{
    for (const char* name : {"CQvFilterPassableMatesCondition", "CQvLowPassCondition", "CQvBallThroughPointsCondition",
                             "CQvPrueba1Condition", "CQvPruebaTiroAPuertaCondition"})
        for (int slot : {0, 3, 10})
        {
            CQvSoccerPlayer* me = P(0, slot);
            GiveBall(me);
            EXPECT_TRUE(Holds(name, me)) << name << " " << slot;
            EXPECT_FALSE(me->m_bPassPending) << name << " " << slot;
        }
    // Empty lists too: nobody ahead of the centre-forward with his team-mates behind him.
    Clear(1);
    EXPECT_TRUE(Holds("CQvPrueba1Condition", P(0, 10)));
    EXPECT_TRUE(Holds("CQvLowPassCondition", P(0, 10)));
    EXPECT_FALSE(P(0, 10)->m_bPassPending);
}

TEST_F(QvReceiverConditionsTest, TheThroughBallProbeAsksForAKickOnlyWhenItsTeamFindsOne)
{
    // His whole side behind him: no through ball, no kick, still true.
    CQvSoccerPlayer* me = P(0, 10);
    for (int i = 0; i < 10; ++i)
        Put(P(0, i), CQvEVector3(-25.0f + 5.0f * i, 0.0f, 45.0f));
    GiveBall(me);
    EXPECT_TRUE(Holds("CQvPruebaCorreccionPaseHuecoCondition", me));
    EXPECT_FALSE(me->m_bPassPending);
}
