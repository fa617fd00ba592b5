#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ai/leaves/ActionLeafFixture.h"
#include "ai/leaves/QvAdvanceLeaves.h"
#include "match/pitch/QvGoal.h"

class QvAdvanceLeavesTest : public ActionLeafFixture
{
protected:
    // The central midfielder of side 0, who attacks the goal at negative z.
    CQvSoccerPlayer* Me() { return P(0, 7); }
    float AngleToAttack(const CQvEVector3& target)
    {
        const CQvEVector3 d = (target - Me()->GetPosition()) / (target - Me()->GetPosition()).Length();
        return std::acos(-d.z) * 57.29578f;
    }
};

TEST_F(QvAdvanceLeavesTest, AvanzarPlansOnItsFirstUpdateAndTakesTheFreeLane)
{
    Clear(1);
    Put(Me(), CQvEVector3(0.0f, 0.0f, 0.0f));
    GiveBall(Me());
    TLeaf leaf = Make("CQvAvanzarAction", Me());
    auto* avanzar = dynamic_cast<CQvAvanzarAction*>(leaf.get());
    ASSERT_NE(avanzar, nullptr);
    EXPECT_EQ(avanzar->m_fNextPlanTime, CQvSoccerPlayer::kLowest) << "a new leaf has planned nothing yet";
    EXPECT_EQ(avanzar->GetExecutionClass(), 0);

    // Nobody ahead: 7.5 m straight at the goal line, haste 3 with the ball.
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_RUNNING);
    CQvEVector3 target;
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_NEAR(target.x, 0.0f, 1e-4f);
    EXPECT_NEAR(target.z, -7.5f, 1e-4f);
    EXPECT_EQ(Me()->m_iHasteRequest, 3);

    // A rival steps into the lane: the plan stands for 0.33 s, then turns
    // away from him, keeping its length.
    Put(P(1, 5), CQvEVector3(0.5f, 0.0f, -6.0f));
    Freeze();
    m_tClock.m_fTime += 0.2f;
    leaf->Update(0.016f);
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_NEAR(target.z, -7.5f, 1e-4f);
    m_tClock.m_fTime += 0.2f;
    leaf->Update(0.016f);
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_LT(target.x, -1.0f) << "the free side is away from the rival";
    EXPECT_NEAR((target - Me()->GetPosition()).Length(), 7.5f, 1e-3f);

    // Reset plans again at once.
    const CQvEVector3 planned = target;
    Put(P(1, 5), CQvEVector3(-0.5f, 0.0f, -6.0f));
    leaf->Reset();
    leaf->Update(0.016f);
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_GT(target.x, 1.0f);
    EXPECT_NE(target, planned);
}

TEST_F(QvAdvanceLeavesTest, TheHasteOfTheAdvances)
{
    Clear(1);
    CQvSoccerPlayer* forward = P(0, 10);
    Put(forward, CQvEVector3(0.0f, 0.0f, -10.0f));
    // The ball in his finishing third, so the calm-play rule does not apply.
    PlaceBall(CQvEVector3(0.0f, 0.11f, -45.0f));
    struct Case
    {
        const char* leaf;
        bool holder;
        int32_t haste;
    };
    const Case cases[] = {
        {"CQvAvanzarPorteriaContrariaAction", true, 3},
        {"CQvAvanzarPorteriaContrariaAction", false, 5},
        {"CQvAvanzarLineaFondoAction", true, 3},
        {"CQvAvanzarLineaFondoAction", false, 5},
        {"CQvBuscarAnguloTiroAction", true, 3},
        {"CQvBuscarAnguloTiroAction", false, 5},
        {"CQvAvanzarAction", false, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.leaf << (c.holder ? " with the ball" : ""));
        if (c.holder)
            GiveBall(forward);
        else
        {
            m_pBall->SetOwner(nullptr);
            PlaceBall(CQvEVector3(0.0f, 0.11f, -45.0f));
        }
        TLeaf leaf = Make(c.leaf, forward);
        leaf->OnEnter();
        ClearRequests(forward);
        EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_RUNNING);
        CQvEVector3 target;
        ASSERT_TRUE(GoesTo(forward, target));
        EXPECT_EQ(forward->m_iHasteRequest, c.haste);
        // (The run down the wing of a player without the ball may stop at the offside line.)
        if (c.holder || std::string(c.leaf) != "CQvAvanzarLineaFondoAction")
        {
            EXPECT_LT(target.z, forward->GetPosition().z + 1e-3f) << "never away from the rival goal";
        }
        forward->m_fNextShotAngleSearch = CQvSoccerPlayer::kLowest;
    }

    // The ball in his own half and nobody within 15 m: no hurry.
    m_pBall->SetOwner(nullptr);
    PlaceBall(CQvEVector3(0.0f, 0.11f, 20.0f));
    TLeaf leaf = Make("CQvAvanzarLineaFondoAction", forward);
    leaf->Update(0.016f);
    EXPECT_EQ(forward->m_iHasteRequest, 3);
}

TEST_F(QvAdvanceLeavesTest, AdvancingOnTheGoalKeepsItsStepAndStopsShortOfTheLine)
{
    Clear(1);
    CQvSoccerPlayer* forward = P(0, 10);
    TLeaf leaf = Make("CQvAvanzarPorteriaContrariaAction", forward);
    // In the open the step is 7.5 m long; near the line the pitch clamp holds him 7.5 m inside it.
    Put(forward, CQvEVector3(0.0f, 0.0f, -10.0f));
    forward->m_tZonaE.SetCorners(CQvEVector3(-30, 0, -53), CQvEVector3(30, 0, -53), CQvEVector3(30, 0, 53),
                                 CQvEVector3(-30, 0, 53));
    leaf->Update(0.016f);
    CQvEVector3 target;
    ASSERT_TRUE(GoesTo(forward, target));
    EXPECT_NEAR((target - forward->GetPosition()).Length(), 7.5f, 1e-3f);
    Put(forward, CQvEVector3(0.0f, 0.0f, -50.0f));
    leaf->Update(0.016f);
    ASSERT_TRUE(GoesTo(forward, target));
    EXPECT_GT(target.z, -52.45f + 7.5f - 1e-3f);
}

TEST_F(QvAdvanceLeavesTest, TheDefenderDownTheWingKeepsHisLine)
{
    Clear(1);
    CQvSoccerPlayer* back = P(0, 1);
    ASSERT_EQ(back->m_iDemarcacion, 0x2);
    back->m_tDemarcacionPoint = CQvEVector3(20.0f, 0.0f, 30.0f);
    back->m_tZonaE.SetCorners(CQvEVector3(-30, 0, -53), CQvEVector3(30, 0, -53), CQvEVector3(30, 0, 53),
                              CQvEVector3(-30, 0, 53));
    TLeaf leaf = Make("CQvAvanzarLineaFondoAction", back);
    leaf->Update(0.016f);
    CQvEVector3 target;
    ASSERT_TRUE(GoesTo(back, target));
    EXPECT_FLOAT_EQ(target.z, 30.0f) << "the tactical position's depth, not 10 m on";
}

TEST_F(QvAdvanceLeavesTest, TheShootingAngleSearchIsTheSharedTimerOfThePlayer)
{
    CQvSoccerPlayer* forward = P(0, 10);
    Put(forward, CQvEVector3(20.0f, 0.0f, -42.0f));
    Clear(1);
    TLeaf first = Make("CQvBuscarAnguloTiroAction", forward);
    first->OnEnter();
    first->Update(0.016f);
    CQvEVector3 searched;
    ASSERT_TRUE(GoesTo(forward, searched));
    EXPECT_FLOAT_EQ(forward->m_fNextShotAngleSearch, m_tClock.m_fTime + 1.0f);
    EXPECT_LT(std::fabs(searched.x), 20.0f) << "a wider view of the goal is nearer its middle";

    // A new leaf within the second goes to its entry target, the nearest goal point.
    m_tClock.m_fTime += 0.5f;
    TLeaf second = Make("CQvBuscarAnguloTiroAction", forward);
    second->OnEnter();
    second->Update(0.016f);
    CQvEVector3 target;
    ASSERT_TRUE(GoesTo(forward, target));
    EXPECT_EQ(target, forward->GetNearestRivalGoalPoint());
    forward->m_bHarnessRequest = true;
    second->OnExit(false);
    EXPECT_FALSE(forward->m_bHarnessRequest);
}
