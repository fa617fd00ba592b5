#include <gtest/gtest.h>

#include <cfloat>

#include "ai/leaves/PlayLeafFixture.h"
#include "ai/leaves/QvBallPlayLeaves.h"
#include "match/QvnSimMain.h"
#include "scene/QvEAnimListResource.h"

class QvBallPlayLeavesTest : public PlayLeafFixture
{
};

TEST_F(QvBallPlayLeavesTest, TheKeepersViewOfTheBallAndTheRivals)
{
    CQvSoccerPlayer* keeper = P(0, 0);
    // At kick-off nobody outfield has touched the ball: he may take it in his hands.
    auto canTake = Make("CQvGoalKeeperCanTakeBallInHandsCondition", keeper, "GoalKeeperCanTakeBallInHands");
    EXPECT_TRUE(Holds(canTake.get()));
    m_pCamp->m_pLastOutfieldOwner = P(0, 3);
    EXPECT_FALSE(Holds(canTake.get()));
    m_pCamp->m_pLastOutfieldOwner = P(1, 9);
    EXPECT_TRUE(Holds(canTake.get()));
    // With the ball already in his hands, no.
    m_pBall->SetOwner(keeper);
    keeper->m_iBallBone = 7;
    auto inHands = Make("CQvHasBallInHandsCondition", keeper, "HasBallInHands");
    EXPECT_TRUE(Holds(inHands.get()));
    EXPECT_FALSE(Holds(canTake.get()));
    keeper->m_iBallBone = 0;
    EXPECT_FALSE(Holds(inHands.get()));
    m_pBall->SetOwner(nullptr);

    // HaveContraryNear(10): strictly nearer than 10 m.
    auto near = Make("CQvHaveContraryNearCondition", keeper, "HaveContraryNear", {"10"});
    keeper->m_pNearestRival = P(1, 10);
    keeper->m_fNearestRivalDist = 100.0f;
    EXPECT_FALSE(Holds(near.get()));
    keeper->m_fNearestRivalDist = 99.9f;
    EXPECT_TRUE(Holds(near.get()));
    keeper->m_pNearestRival = nullptr;
    EXPECT_FALSE(Holds(near.get()));

    // The last possessor: a rival or the keeper himself.
    auto contrary = Make("CQvIsContraryLastPlayerWithBallCondition", keeper, "IsContraryLastPlayerWithBall");
    EXPECT_FALSE(Holds(contrary.get()));
    for (auto [last, holds] : {std::pair{P(1, 4), true}, {keeper, true}, {P(0, 5), false}})
    {
        m_pCamp->m_pLastToucher = last;
        EXPECT_EQ(Holds(contrary.get()), holds);
    }
}

TEST_F(QvBallPlayLeavesTest, BallTestsOfSpeedDistanceAndRestarts)
{
    CQvSoccerPlayer* player = P(0, 7);
    auto fast = Make("CQvIsBallFastCondition", player, "IsBallFast", {"15"});
    m_pBall->m_fSpeed = 16.0f;
    EXPECT_TRUE(Holds(fast.get()));
    m_pBall->m_fSpeed = 15.0f;
    EXPECT_FALSE(Holds(fast.get()));
    // Held, however fast the holder runs.
    m_pBall->m_fSpeed = 30.0f;
    m_pBall->SetOwner(P(1, 7));
    EXPECT_FALSE(Holds(fast.get()));
    m_pBall->SetOwner(nullptr);

    auto nearBall = Make("CQvIsNearBallCondition", player, "IsNearBall", {"36"});
    PlaceBall(player->GetPosition() + CQvEVector3(0.0f, 0.0f, 5.99f));
    EXPECT_TRUE(Holds(nearBall.get()));
    PlaceBall(player->GetPosition() + CQvEVector3(0.0f, 0.0f, 6.0f));
    EXPECT_FALSE(Holds(nearBall.get()));

    auto penalti = Make("CQvEsPenaltiCondition", player, "EsPenalti");
    auto saque = Make("CQvBalonEsSaqueLanzamientoCondition", player, "BalonEsSaqueLanzamiento");
    CQvKickDesc kick;
    SetLastKick(P(1, 7), kick);
    EXPECT_FALSE(Holds(penalti.get()));
    EXPECT_FALSE(Holds(saque.get()));
    kick.m_iPassKind = 0;
    SetLastKick(P(1, 7), kick);
    EXPECT_TRUE(Holds(penalti.get()));
    EXPECT_TRUE(Holds(saque.get()));
}

// Inside the rival area, 8 m from the goal line and 5 m off the axis, with
// no header delay: a header chance whatever the ball does, unless the last
// kick was a clearance or a shot.
TEST_F(QvBallPlayLeavesTest, AHeaderChanceInFrontOfTheRivalGoal)
{
    CQvSoccerPlayer* player = P(0, 10);
    player->m_fBicycleFactor = 0.0f;
    Put(player, CQvEVector3(5.0f, 0.0f, -44.45f));
    auto header = Make("CQvPuedoRematarCabezaCondition", player, "PuedoRematarCabeza");
    for (float t : {100.0f, 103.3f, 107.9f})
    {
        m_tClock.m_fTime = t;
        EXPECT_TRUE(Holds(header.get())) << t;
    }
    CQvKickDesc kick;
    kick.m_bClearanceComment = true;
    SetLastKick(P(1, 3), kick);
    EXPECT_FALSE(Holds(header.get()));
    kick.m_bClearanceComment = false;
    kick.m_iTrajectoryMode = CQvKickDesc::kShot;
    SetLastKick(P(1, 3), kick);
    EXPECT_FALSE(Holds(header.get()));
    // Elsewhere only a loose pass for a finish.
    Put(player, CQvEVector3(5.0f, 0.0f, -20.0f));
    kick.m_iTrajectoryMode = CQvKickDesc::kPass;
    SetLastKick(P(0, 8), kick);
    EXPECT_FALSE(Holds(header.get()));
    kick.m_iKickKind = 23;
    SetLastKick(P(0, 8), kick);
    EXPECT_TRUE(Holds(header.get()));
    // With the 2 s delay the window opens 2 s into every 10 in front of goal.
    Put(player, CQvEVector3(5.0f, 0.0f, -44.45f));
    kick.m_iKickKind = 29;
    SetLastKick(P(0, 8), kick);
    player->m_fBicycleFactor = 2.0f;
    m_tClock.m_fTime = 101.0f;
    EXPECT_FALSE(Holds(header.get()));
    m_tClock.m_fTime = 102.5f;
    EXPECT_TRUE(Holds(header.get()));
}

TEST_F(QvBallPlayLeavesTest, TheKeeperRunsOutCalmlyOnlyOnTheLineOfARivalCarrier)
{
    CQvSoccerPlayer* keeper = P(0, 0);
    auto pursue = Make("CQvGoalKeeperPursueBallAction", keeper, "PosicionaPorteroSalida");
    // A loose ball: blazing.
    EXPECT_EQ(pursue->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
    EXPECT_EQ(keeper->m_iHasteRequest, 5);
    EXPECT_TRUE(keeper->m_tPursue.m_bActive);
    EXPECT_EQ(keeper->m_tPursue.m_pTarget, m_pBall);
    // A teammate's ball: blazing too.
    m_pBall->SetOwner(P(0, 3));
    pursue->Tick("1", 1.0f / 60.0f);
    EXPECT_EQ(keeper->m_iHasteRequest, 5);
    // A rival coming down the goal-keeper line within 5 m of him: alert.
    Put(P(1, 10), CQvEVector3(0.0f, 0.0f, 40.0f));
    Put(keeper, CQvEVector3(3.0f, 0.0f, 46.0f));
    m_pBall->SetOwner(P(1, 10));
    pursue->Tick("1", 1.0f / 60.0f);
    EXPECT_EQ(keeper->m_iHasteRequest, 1);
    Put(keeper, CQvEVector3(6.0f, 0.0f, 46.0f));
    pursue->Tick("1", 1.0f / 60.0f);
    EXPECT_EQ(keeper->m_iHasteRequest, 5);
}

// A refused start still ends: success once no animation carries the group.
TEST_F(QvBallPlayLeavesTest, InteractWithBallNeverFails)
{
    CQvSoccerPlayer* player = P(0, 7);
    player->m_tSeek.m_bActive = true;
    auto interact = Make("CQvInteractWithBallAction", player, "Controla", {"\"CONTROL\"", "\"KICK\"", "5", "0"});
    EXPECT_EQ(interact->Tick("1", 1.0f / 60.0f), myBT::STATUS_SUCCESS);
    // Refused: he keeps his own movement.
    EXPECT_TRUE(player->m_tSeek.m_bActive);
    auto can = Make("CQvCanInteractWithBallCondition", player, "CanInteractWithBall", {"\"CONTROL\"", "\"KICK\"", "5"});
    EXPECT_FALSE(Holds(can.get()));
}

// The tree enters a leaf only when it changes. A touch refused while the ball
// was out of his reach is asked for again, once the retry spell is over, when
// the ball has come to rest at his feet and the leaf is still on; before, he
// stood by a ball lying on the touch line for the rest of the half.
TEST_F(QvBallPlayLeavesTest, ARefusedTouchIsAskedForAgainWhileTheLeafStaysOn)
{
    CQvEAnimListResource list;
    CQvEAnimListResource::Anim anim;
    anim.m_Filename = "anims/PASS_A.qva";
    anim.m_arrLabels.Append(CQvEString("PASS"));
    CQvEAnimListResource::AnimEvent kick;
    kick.m_Name = "KICK";
    kick.m_fTime = 0.2f;
    anim.m_arrEvents.Append(kick);
    // The group's own event, which the leaf watches while the touch plays.
    CQvEAnimListResource::AnimEvent group;
    group.m_Name = "PASS";
    anim.m_arrEvents.Append(group);
    anim.BuildLookup();
    list.m_arrAnims.Append(anim);
    CQvSoccerPlayer* player = P(0, 7);
    player->m_tAnimQueue.m_pList = &list;
    g_pQvnSimMain->m_pCamp = m_pCamp;
    g_pQvnSimMain->m_pBall = m_pBall;
    auto ballAt = [&](const CQvEVector3& at) {
        m_pBall->m_arrPath.SetCount(0);
        m_pBall->m_arrPath.Append(at);
        m_pBall->m_tFlight.outPosition = at;
        m_pBall->m_fSpeed = 0.0f;
    };

    auto interact = Make("CQvInteractWithBallAction", player, "PassOneTouch", {"\"PASS\"", "\"KICK\"", "5", "0"});
    ballAt(player->GetPosition() + CQvEVector3(0.0f, 0.0f, 40.0f));
    EXPECT_EQ(interact->Tick("1", 1.0f / 60.0f), myBT::STATUS_SUCCESS);
    EXPECT_FALSE(player->HasAnimation("PASS"));

    ballAt(player->GetPosition() + CQvEVector3(0.5f, 0.0f, 0.0f));
    // Within the retry spell he does not plan again.
    m_tClock.m_fTime += 0.25f;
    EXPECT_EQ(interact->Tick("1", 1.0f / 60.0f), myBT::STATUS_SUCCESS);
    EXPECT_FALSE(player->HasAnimation("PASS"));
    // A ball somebody holds is not his to ask for.
    m_tClock.m_fTime += 0.5f;
    m_pBall->SetOwner(P(1, 9));
    EXPECT_EQ(interact->Tick("1", 1.0f / 60.0f), myBT::STATUS_SUCCESS);
    EXPECT_FALSE(player->HasAnimation("PASS"));
    m_pBall->SetOwner(nullptr);
    // Nor a ball still rolling: the rule that keeps him on soon changes.
    m_pBall->m_fSpeed = 2.0f;
    EXPECT_EQ(interact->Tick("1", 1.0f / 60.0f), myBT::STATUS_SUCCESS);
    EXPECT_FALSE(player->HasAnimation("PASS"));
    m_pBall->m_fSpeed = 0.0f;
    EXPECT_EQ(interact->Tick("1", 1.0f / 60.0f), myBT::STATUS_RUNNING);
    EXPECT_TRUE(player->HasAnimation("PASS"));

    player->ResetAnimationQueue();
    player->m_tAnimQueue.m_pList = nullptr;
    g_pQvnSimMain->m_pCamp = nullptr;
    g_pQvnSimMain->m_pBall = nullptr;
}

TEST_F(QvBallPlayLeavesTest, TheTestModeAndTheMinimumRunTimeLeaves)
{
    CQvSoccerPlayer* player = P(0, 7);
    player->m_bHarnessRequest = true;
    auto regatear = Make("CQvRegatearAction", player, "Regatear");
    EXPECT_EQ(regatear->Tick("1", 1.0f / 60.0f), myBT::STATUS_SUCCESS);
    static_cast<myBT::TreeNodeLeaf<CQvSoccerPlayer>*>(regatear.get())->OnExit(false);
    EXPECT_FALSE(player->m_bHarnessRequest);
    auto prueba = Make("CQvPrueba2Condition", player, "Prueba2");
    EXPECT_TRUE(Holds(prueba.get()));
    auto minimum = Make("CQvEjecutarHastaTiempoMinimoAction", player, "EjecutarHastaTiempoMinimo");
    EXPECT_TRUE(minimum->IsCompleted());
    EXPECT_EQ(minimum->GetExecutionClass(), 2);
    minimum->Reset();
    EXPECT_EQ(minimum->GetExecutionClass(), 0);
    EXPECT_EQ(minimum->Update(0.0f), myBT::STATUS_SUCCESS);
}

TEST_F(QvBallPlayLeavesTest, TheKeeperParriesARivalsHardShotFromInsideHisArea)
{
    // The ball finds the pitch through the match.
    CQvnSimMain sim;
    sim.m_pCamp = m_pCamp;
    g_pQvnSimMain = &sim;
    CQvSoccerPlayer* keeper = P(0, 0);
    auto canCatch = Make("CQvGoalKeeperCanCatchBallCondition", keeper, "GoalKeeperCanCatchBall");
    EXPECT_TRUE(Holds(canCatch.get()));
    CQvKickDesc shot;
    shot.m_iTrajectoryMode = CQvKickDesc::kShot;
    shot.m_fForceFactor = 1.0f;
    SetLastKick(P(1, 10), shot);
    m_pBall->m_vKickOrigin = CQvEVector3(0.0f, 0.0f, 45.0f);
    EXPECT_FALSE(Holds(canCatch.get()));
    m_pBall->m_vKickOrigin = CQvEVector3(0.0f, 0.0f, 20.0f);
    EXPECT_TRUE(Holds(canCatch.get()));
    sim.m_pCamp = nullptr;
    g_pQvnSimMain = nullptr;
}
