#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "ai/conditions/QvPassingOptionConditions.h"
#include "bt/LeafRegistry.h"
#include "match/QueriesFixture.h"

// Team 0 attacks the goal at negative z; everybody waits off the pitch
// unless a test places him.
class QvPassingOptionConditionsTest : public QueriesFixture
{
protected:
    void SetUp() override
    {
        QueriesFixture::SetUp();
        for (int i = 0; i < 11; ++i)
        {
            Put(P(0, i), CQvEVector3(-300.0f, 0.0f, 5.0f * static_cast<float>(i)));
            Put(P(1, i), CQvEVector3(300.0f, 0.0f, 5.0f * static_cast<float>(i)));
        }
        OpenZones(0);
        m_pSubject = P(0, 7);
    }
    bool Ask(const char* className, CQvSoccerPlayer* subject)
    {
        std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>> leaf(
            myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(className, subject, "",
                                                                   std::vector<myBT::SDescriptionArg>{}));
        auto* condition = dynamic_cast<myBT::Condition<CQvSoccerPlayer>*>(leaf.get());
        EXPECT_NE(condition, nullptr) << className;
        return condition && condition->Evaluate(1.0f / 60.0f);
    }
    CQvSoccerPlayer* m_pSubject = nullptr;
};

TEST_F(QvPassingOptionConditionsTest, ANearbyTeammateIsBetweenFourAndTenMetres)
{
    const char* kNear = "CQvAlgunCompaneroCercanoPasableCondition";
    Put(m_pSubject, CQvEVector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Ask(kNear, m_pSubject));
    for (const auto& [gap, near] : {std::pair{3.9f, false}, {4.0f, false}, {4.1f, true}, {9.9f, true}, {10.0f, false}})
    {
        Put(P(0, 8), CQvEVector3(gap, 0.0f, 0.0f));
        EXPECT_EQ(Ask(kNear, m_pSubject), near) << gap;
    }
}

TEST_F(QvPassingOptionConditionsTest, ATeammateFurtherForwardIsNearerTheRivalGoalLine)
{
    const char* kAhead = "CQvHayAlgunCompMasAdelantadoCondition";
    Put(m_pSubject, CQvEVector3(0.0f, 0.0f, 0.0f));
    Put(P(0, 8), CQvEVector3(10.0f, 0.0f, 5.0f));
    EXPECT_FALSE(Ask(kAhead, m_pSubject));
    Put(P(0, 8), CQvEVector3(10.0f, 0.0f, -5.0f));
    EXPECT_TRUE(Ask(kAhead, m_pSubject));
}

TEST_F(QvPassingOptionConditionsTest, APassTargetEndsAtItsExpiryExactly)
{
    const char* kTarget = "CQvAmIPassTargetCondition";
    CQvSoccerTeam* team = Team(0);
    team->m_pPassReceiver = m_pSubject;
    team->m_vPassTarget = CQvEVector3(1.0f, 0.0f, 0.0f);
    team->m_fPassArrivalTime = m_tClock.m_fTime + 0.01f;
    EXPECT_TRUE(Ask(kTarget, m_pSubject));
    EXPECT_FALSE(Ask(kTarget, P(0, 8)));
    team->m_fPassArrivalTime = m_tClock.m_fTime;
    EXPECT_FALSE(Ask(kTarget, m_pSubject));
    team->m_fPassArrivalTime = m_tClock.m_fTime + 1.0f;
    team->m_vPassTarget = CQvEVector3(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(Ask(kTarget, m_pSubject));
    team->m_vPassTarget = CQvEVector3(0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f);
    EXPECT_TRUE(Ask(kTarget, m_pSubject));
    team->m_pPassReceiver = nullptr;
}

TEST_F(QvPassingOptionConditionsTest, TheNearestTeammateToTheHolderAndTheNearestCentreBack)
{
    const char* kNearest = "CQvSoyCompaneroMasProximoAPoseedorBalonCondition";
    CQvSoccerPlayer* holder = P(0, 9);
    Put(holder, CQvEVector3(0.0f, 0.0f, 0.0f));
    PlaceBall(CQvEVector3(0.0f, 0.11f, 0.0f));
    m_pBall->SetOwner(holder);
    Put(m_pSubject, CQvEVector3(5.0f, 0.0f, 0.0f));
    Put(P(0, 8), CQvEVector3(0.0f, 0.0f, 5.0f));
    // Level: both are the nearest.
    EXPECT_TRUE(Ask(kNearest, m_pSubject));
    EXPECT_TRUE(Ask(kNearest, P(0, 8)));
    Put(P(0, 8), CQvEVector3(0.0f, 0.0f, 4.0f));
    EXPECT_FALSE(Ask(kNearest, m_pSubject));
    // The goalkeeper does not count; the holder himself is not asked.
    Put(P(0, 8), CQvEVector3(0.0f, 0.0f, 40.0f));
    Put(P(0, 0), CQvEVector3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Ask(kNearest, m_pSubject));
    EXPECT_FALSE(Ask(kNearest, holder));
    // A rival on the ball.
    m_pBall->SetOwner(P(1, 9));
    EXPECT_FALSE(Ask(kNearest, m_pSubject));
    m_pBall->SetOwner(nullptr);

    // Centre-backs: slots 3 (0x20) and 4 (0x10).
    const char* kCentral = "CQvSoyCentralMasCercanoBalonCondition";
    CQvSoccerPlayer* a = P(0, 3);
    CQvSoccerPlayer* b = P(0, 4);
    EXPECT_FALSE(Ask(kCentral, m_pSubject));
    b->m_iDemarcacion = 0x800;
    EXPECT_TRUE(Ask(kCentral, a));
    b->m_iDemarcacion = 0x10;
    Put(a, CQvEVector3(5.0f, 0.0f, 0.0f));
    Put(b, CQvEVector3(3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Ask(kCentral, a));
    EXPECT_TRUE(Ask(kCentral, b));
    // The ball in his team's initiation zone: the nearest point of his own goal decides.
    PlaceBall(CQvEVector3(30.0f, 0.11f, 45.0f));
    ASSERT_EQ(Team(0)->GetAreaOfPoint(CQvEVector3(30.0f, 0.0f, 45.0f)), 1);
    Put(a, CQvEVector3(0.0f, 0.0f, 50.0f));
    Put(b, CQvEVector3(25.0f, 0.0f, 42.0f));
    EXPECT_TRUE(Ask(kCentral, a));
    EXPECT_FALSE(Ask(kCentral, b));
}

TEST_F(QvPassingOptionConditionsTest, TheFirstTimeDecisionIsTakenOnceASecond)
{
    const char* kTouch = "CQvPuedoPasarToqueCondition";
    m_pSubject->m_fPase = 0.9f;
    // Nobody of his team touched the ball last.
    m_pCamp->m_pLastToucher = P(1, 2);
    EXPECT_FALSE(Ask(kTouch, m_pSubject));
    EXPECT_EQ(m_pSubject->m_fTouchPassTime, CQvSoccerPlayer::kLowest);
    m_pCamp->m_pLastToucher = P(0, 2);
    // Factor 1 x 0.9: the window [0, 0.9] of every second.
    m_tClock.m_fTime = 100.5f;
    Ask(kTouch, m_pSubject);
    EXPECT_EQ(m_pSubject->m_uFirstTouchFlag, 1);
    EXPECT_FLOAT_EQ(m_pSubject->m_fTouchPassTime, 101.5f);
    // Within the second the decision stands.
    m_tClock.m_fTime = 100.95f;
    Ask(kTouch, m_pSubject);
    EXPECT_EQ(m_pSubject->m_uFirstTouchFlag, 1);
    m_tClock.m_fTime = 101.95f;
    Ask(kTouch, m_pSubject);
    EXPECT_EQ(m_pSubject->m_uFirstTouchFlag, 0);
    // Two passes of his team in the last 5 s: no first-time pass for a second.
    Team(0)->m_vecRecentTimes = {100.0f, 101.0f};
    m_tClock.m_fTime = 103.5f;
    EXPECT_FALSE(Ask(kTouch, m_pSubject));
    EXPECT_EQ(m_pSubject->m_uFirstTouchFlag, 0);
    EXPECT_FLOAT_EQ(m_pSubject->m_fTouchPassTime, 104.5f);
}

TEST_F(QvPassingOptionConditionsTest, AFalseGoForTheBallAnswerIsAskedAgainNextTickAndABallPursuitOrderWaits)
{
    const char* kGo = "CQvDeboIrBalonDeEntreLosQuePodemosCondition";
    const bool first = Ask(kGo, m_pSubject);
    if (!first)
    {
        EXPECT_FLOAT_EQ(m_pSubject->m_fNextGoForBallTime, m_tClock.m_fTime + 0.01f);
    }
    // A true answer holds for 0.75 s without a new question.
    m_pSubject->m_bGoForBall = true;
    m_pSubject->m_fNextGoForBallTime = m_tClock.m_fTime + 0.75f;
    EXPECT_TRUE(Ask(kGo, m_pSubject));

    const char* kPursue = "CQvIrPorBalonPendienteCondition";
    EXPECT_FALSE(Ask(kPursue, m_pSubject));
    SQueuedMessage order;
    order.m_iStep = 3;
    order.m_iKind = 2;
    m_pSubject->QueueNodeMessage(order);
    order.m_iStep = 5;
    order.m_tPoint = CQvEVector3(1.0f, 0.0f, 0.0f);
    m_pSubject->QueueNodeMessage(order);
    // A move order first: the pursuit waits.
    EXPECT_FALSE(Ask(kPursue, m_pSubject));
    m_pSubject->m_lstQueuedMessages.front().m_iKind = 3;
    EXPECT_TRUE(Ask(kPursue, m_pSubject));
}
