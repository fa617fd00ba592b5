#include <gtest/gtest.h>

#include "ai/leaves/PlayLeafFixture.h"
#include "ai/leaves/QvShotLeaves.h"
#include "match/states/QvMatchClock.h"

class QvShotLeavesTest : public PlayLeafFixture
{
};

// A volley or header by a player without the ball asks for the shot at goal
// and reports success: the trees rely on both. The side counts a shot only
// when the ball takes it.
TEST_F(QvShotLeavesTest, AShotWithoutTheBallIsOrderedAtGoalAndSucceeds)
{
    CQvSoccerPlayer* striker = P(0, 10);
    Put(striker, CQvEVector3(0.0f, 0.0f, -40.0f));
    PlaceBall(CQvEVector3(10.0f, 2.0f, -35.0f));
    auto shot = Make("CQvDoShotAction", striker, "Rematar Cabeza", {"\"REMATA_CABEZA\""});
    striker->m_bPassPending = true;
    EXPECT_EQ(shot->Tick("1", 1.0f / 60.0f), myBT::STATUS_SUCCESS);
    EXPECT_TRUE(striker->m_bShotPending);
    EXPECT_FALSE(striker->m_bPassPending);
    EXPECT_EQ(striker->m_tKick.m_iTrajectoryMode, CQvKickDesc::kShot);
    EXPECT_EQ(striker->m_tKick.m_iCheckKind, CQvKickDesc::kAimShotAtGoal);
    EXPECT_EQ(striker->m_tKick.m_sAnimation, "REMATA_CABEZA");
    // A leaf without an animation shoots nothing.
    striker->m_bShotPending = false;
    auto bare = Make("CQvDoShotAction", striker, "DoShot", {"\"\""});
    bare->Tick("1", 1.0f / 60.0f);
    EXPECT_FALSE(striker->m_bShotPending);
    // With the ball he keeps shooting until it has left him.
    m_pBall->SetOwner(striker);
    auto again = Make("CQvDoShotAction", striker, "DoShot", {"\"SHOOT\""});
    EXPECT_EQ(again->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
    EXPECT_EQ(Team(0)->m_pStats->GetShots(), 0) << "ordered, never struck";
}

// A holder pressed now and then swings each tick between the shot and a run
// with the ball, whose request takes the shot back: none of those orders is a
// shot in the side's record.
TEST_F(QvShotLeavesTest, AHolderSwingingBetweenTheShotAndARunCountsNoShot)
{
    CQvSoccerPlayer* winger = P(0, 10);
    Put(winger, CQvEVector3(-10.0f, 0.0f, -25.0f));
    PlaceBall(CQvEVector3(-10.0f, 0.0f, -25.5f));
    winger->DoOwnerBall(false);
    ASSERT_EQ(m_pBall->GetOwner(), winger);
    CQvKickDesc carry;
    carry.m_sAnimation = "CONDUCCION";
    carry.m_vTarget = CQvEVector3(-10.0f, 0.0f, -30.0f);
    for (int swing = 0; swing < 6; ++swing)
    {
        auto shot = Make("CQvDoShotAction", winger, "DoShot", {"\"SHOOT\""});
        EXPECT_EQ(shot->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
        EXPECT_TRUE(winger->m_bShotPending);
        winger->RequestKick(carry);
        EXPECT_FALSE(winger->m_bShotPending);
    }
    EXPECT_EQ(Team(0)->m_pStats->GetShots(), 0);
    m_pBall->SetOwner(nullptr);
}

// A holder whose shot order is gone (a cancelled kick, or cleared as he took
// the ball) must not stand in the leaf for good: once his retry time has
// passed the leaf orders the shot again; none of the orders is a shot struck.
TEST_F(QvShotLeavesTest, AHolderWhoseShotWasTakenBackShootsAgain)
{
    CQvSoccerPlayer* striker = P(0, 10);
    Put(striker, CQvEVector3(4.0f, 0.0f, 48.0f));
    PlaceBall(CQvEVector3(4.0f, 0.0f, 48.5f));
    m_pBall->SetOwner(striker);
    auto shot = Make("CQvDoShotAction", striker, "DoShot", {"\"SHOOT\""});
    EXPECT_EQ(shot->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
    ASSERT_TRUE(striker->m_bShotPending);
    // Still ordered: he waits for the kick.
    EXPECT_EQ(shot->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
    // The order is lost while he keeps the ball, nothing queued: not before his retry time.
    striker->m_bShotPending = false;
    striker->m_fKickRetryTime = QvMatchTime() + 0.5f;
    EXPECT_EQ(shot->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
    EXPECT_FALSE(striker->m_bShotPending);
    striker->m_fKickRetryTime = QvMatchTime();
    EXPECT_EQ(shot->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
    EXPECT_TRUE(striker->m_bShotPending);
    EXPECT_EQ(striker->m_tKick.m_iTrajectoryMode, CQvKickDesc::kShot);
    // The same attempt ordered anew is not another shot, however often it is taken back.
    for (int retry = 0; retry < 5; ++retry)
    {
        striker->m_bShotPending = false;
        EXPECT_EQ(shot->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
        EXPECT_TRUE(striker->m_bShotPending);
    }
    EXPECT_EQ(Team(0)->m_pStats->GetShots(), 0);
    m_pBall->SetOwner(nullptr);
}

// "balon_largo" always clears; so does a player who finds no pass.
TEST_F(QvShotLeavesTest, ClearancesByTheTeamsSetting)
{
    CQvSoccerPlayer* defender = P(0, 3);
    m_pBall->SetOwner(defender);
    auto clear = Make("CQvDespejeAction", defender, "Despeje", {"\"PASS_LONG\""});
    for (int32_t setting : {1, 0})
    {
        Team(0)->m_tTacticMod.despejes = setting;
        defender->m_bPassPending = false;
        EXPECT_EQ(clear->Tick("1", 1.0f / 60.0f), myBT::STATUS_SUCCESS) << setting;
        EXPECT_TRUE(defender->m_bPassPending);
        EXPECT_EQ(defender->m_tKick.m_vTarget, defender->m_tPendingKick.m_vTarget);
    }
    // Without an animation the clearance is dropped.
    auto bare = Make("CQvDespejeAction", defender, "Despeje", {"\"\""});
    defender->m_bPassPending = false;
    EXPECT_EQ(bare->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
    EXPECT_FALSE(defender->m_bPassPending);
    EXPECT_EQ(defender->m_tPendingKick.m_sAnimation, "PASS");
    // With the team gone, nothing is kicked.
    CQvSoccerPlayer lone;
    auto orphan = Make("CQvDespejeAction", &lone, "Despeje", {"\"SHOOT\""});
    m_pBall->SetOwner(&lone);
    EXPECT_EQ(orphan->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
    EXPECT_FALSE(lone.m_bPassPending);
    m_pBall->SetOwner(nullptr);
}

// Under the possession card without a pass that keeps the ball he aims at
// the nearest player and does not kick; once he has held the ball past the
// spell he plays that pass all the same rather than stand on it for good.
TEST_F(QvShotLeavesTest, AClearanceUnderThePossessionCardPassesOnceHeHasHeldTheBallTooLong)
{
    // Every mate crowds him: none is free to keep the ball with.
    CQvSoccerPlayer* defender = P(0, 3);
    Put(defender, CQvEVector3(-20.0f, 0.0f, 0.0f));
    for (int i = 0; i < 11; ++i)
        if (P(0, i) != defender)
            Put(P(0, i), CQvEVector3(-20.0f + 0.4f * static_cast<float>(i - 5), 0.0f, 2.0f));
    m_pBall->SetOwner(defender);
    Team(0)->CreateCards();
    Team(0)->ActivateCard(4);
    auto clear = Make("CQvDespejeAction", defender, "Despeje", {"\"PASS_LONG\""});
    defender->m_bPassPending = false;
    defender->m_fTimeWithBall = 9.9f;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(clear->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
    ASSERT_FALSE(defender->m_bPassPending);
    ASSERT_NE(defender->m_tPendingKick.m_pReceiver, nullptr);
    defender->m_fTimeWithBall = 10.1f;
    EXPECT_EQ(clear->Tick("1", 1.0f / 60.0f), myBT::STATUS_SUCCESS);
    EXPECT_TRUE(defender->m_bPassPending);
    EXPECT_EQ(defender->m_tKick.m_pReceiver, defender->m_tPendingKick.m_pReceiver);
    Team(0)->DeleteCards();
    m_pBall->SetOwner(nullptr);
}

// A header clearance is kick kind 17, flagged for the clearance comment,
// 10 to 15 m up the pitch and inside it.
TEST_F(QvShotLeavesTest, AHeaderClearanceIsKindSeventeen)
{
    CQvSoccerPlayer* defender = P(0, 3);
    m_pBall->SetOwner(defender);
    auto header = Make("CQvDespejarDeCabezaAction", defender, "DespejarDeCabeza");
    for (int i = 0; i < 10; ++i)
    {
        defender->m_bPassPending = false;
        EXPECT_EQ(header->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
        ASSERT_TRUE(defender->m_bPassPending);
        const CQvKickDesc& kick = defender->m_tKick;
        EXPECT_EQ(kick.m_iKickKind, 17);
        EXPECT_TRUE(kick.m_bClearanceComment);
        EXPECT_EQ(kick.m_sAnimation, "REMATA_CABEZA");
        EXPECT_EQ(kick.m_iTrajectoryMode, CQvKickDesc::kLob);
        EXPECT_TRUE(m_pCamp->IsInsideField(kick.m_vTarget));
        const float up = defender->GetPosition().z - kick.m_vTarget.z;
        EXPECT_GE(up, 10.0f - 1e-3f);
        EXPECT_LE(up, 17.5f + 1e-3f);
    }
}

TEST_F(QvShotLeavesTest, TheUsersShootOrder)
{
    CQvSoccerPlayer* striker = P(0, 10);
    m_pBall->SetOwner(striker);
    auto order = Make("CQvTiroAPuertaPrototipoAction", striker, "TiroAPuertaPrototipo");
    order->OnEnter();
    EXPECT_TRUE(striker->m_bShotPending);
    EXPECT_EQ(striker->m_fLastPlateTime, m_tClock.m_fTime);
    EXPECT_EQ(order->Update(1.0f / 60.0f), myBT::STATUS_SUCCESS);
}
