#include <gtest/gtest.h>

#include <cfloat>

#include "ai/leaves/ActionLeafFixture.h"
#include "ai/leaves/QvOrganiserLeaves.h"
#include "match/QvQueuedMessage.h"

class QvOrganiserLeavesTest : public ActionLeafFixture
{
protected:
    CQvSoccerPlayer* Me() { return P(0, 7); }
    void Order(CQvSoccerPlayer* target, const CQvEVector3& point)
    {
        Me()->QueueNodeMessage(SQueuedMessage(target, point, 0, FLT_MAX, SQueuedMessage::kActive, Me()));
    }
};

TEST_F(QvOrganiserLeavesTest, TheOrderedPassGoesToThePlayerOrThePointOfTheOrder)
{
    GiveBall(Me());
    CQvSoccerPlayer* mate = P(0, 10);
    Order(mate, CQvEVector3(0.0f, 0.0f, 0.0f));
    TLeaf leaf = Make("CQvPasePrototipoAction", Me());
    leaf->OnEnter();
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_SUCCESS);
    EXPECT_TRUE(Me()->m_bPassPending);
    EXPECT_EQ(Me()->m_tKick.m_pReceiver, mate);
    EXPECT_EQ(Me()->m_tKick.m_vTarget, mate->GetReceptionPoint());
    EXPECT_EQ(Me()->m_tKick.m_iKickKind, 25);
    EXPECT_EQ(Me()->m_tKick.m_iTrajectoryMode, 0);
    EXPECT_EQ(Me()->m_fOrderExpiryTime, FLT_MAX);
    ASSERT_NE(Me()->GetSetPieceAction(), nullptr);
    EXPECT_EQ(Me()->GetSetPieceAction()->m_pTarget, mate);
    // The plate, shown by his next update, once in 7 s.
    EXPECT_EQ(Me()->m_sRequestedPlate, "SIM_COMMAND_PASS");
    EXPECT_FLOAT_EQ(Me()->m_fLastPlateTime, m_tClock.m_fTime);

    // An order to a point off the pitch: the point brought 1 m inside, no receiver, no second plate.
    Me()->m_lstQueuedMessages.clear();
    Me()->m_sRequestedPlate.clear();
    Me()->m_bPassPending = false;
    Order(nullptr, CQvEVector3(40.0f, 0.0f, -10.0f));
    m_tClock.m_fTime += 5.0f;
    TLeaf second = Make("CQvPasePrototipoAction", Me());
    second->OnEnter();
    EXPECT_TRUE(Me()->m_bPassPending);
    EXPECT_EQ(Me()->m_tKick.m_pReceiver, nullptr);
    EXPECT_EQ(Me()->m_tKick.m_vTarget, CQvEVector3(29.0f, 0.0f, -10.0f));
    EXPECT_TRUE(Me()->m_sRequestedPlate.empty());
}

TEST_F(QvOrganiserLeavesTest, AnOrderOfNeitherPlayerNorPointFallsBackToTheCentreForwardsPass)
{
    GiveBall(Me());
    Order(nullptr, CQvEVector3(0.0f, 0.0f, 0.0f));
    TLeaf leaf = Make("CQvPasePrototipoAction", Me());
    leaf->OnEnter();
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_SUCCESS);
    // Its own kick (kind 25) is never asked for: the centre-forward's pass is played instead.
    EXPECT_NE(Me()->m_tKick.m_iKickKind, 25);
    if (!IsRegistered("CQvPaseDelanteroCentroAction"))
    {
        EXPECT_FALSE(Me()->m_bPassPending);
    }
}

TEST_F(QvOrganiserLeavesTest, TheOrganiserPassesForwardOnlyOnTheCounterAttack)
{
    GiveBall(Me());
    // A possession side: nothing at all.
    Me()->m_iEstilo = 0;
    TLeaf leaf = Make("CQvPaseMedioCentroOrganizadorAction", Me());
    leaf->OnEnter();
    EXPECT_FALSE(Me()->m_bPassPending);
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_SUCCESS);

    // A counter-attacking one: to the nearest teammate ahead he can reach, long when he is over 15 m away.
    Me()->m_iEstilo = 1;
    Team(0)->m_iEstilo = 1;
    leaf->OnEnter();
    ASSERT_TRUE(Me()->m_bPassPending);
    CQvSoccerPlayer* receiver = Me()->m_tKick.m_pReceiver;
    ASSERT_NE(receiver, nullptr);
    EXPECT_TRUE(Me()->IsPlayerAheadOfMe(receiver));
    EXPECT_TRUE(Me()->m_tKick.m_bLeadsReceiver);
    EXPECT_EQ(Me()->m_tKick.m_sAnimation,
              (m_pBall->GetPosition() - Me()->m_tKick.m_vTarget).LengthSq() > 225.0f ? "PASS_LONG" : "PASS");
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_RUNNING) << "while the pass is asked for";

    // Nobody ahead and nobody within 7.5 m: a clearance, no pass.
    Me()->m_bPassPending = false;
    Put(Me(), CQvEVector3(0.0f, 0.0f, -45.0f));
    GiveBall(Me());
    leaf->OnEnter();
    if (!IsRegistered("CQvDespejeAction"))
    {
        EXPECT_FALSE(Me()->m_bPassPending);
    }
}
