#include <gtest/gtest.h>

#include "ai/conditions/QvGoalkeeperConditions.h"
#include "ai/leaves/PlayLeafFixture.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCampSide.h"
#include "match/view/QvScoreBoard.h"

class QvGoalkeeperConditionsTest : public PlayLeafFixture
{
protected:
    // A high ball of mode 0 from a rival, aimed at the point.
    void HighBallTo(const CQvEVector3& target, int32_t mode = CQvKickDesc::kLob)
    {
        PlaceBall(CQvEVector3(0.0f, 3.0f, 20.0f));
        CQvKickDesc kick;
        kick.m_iTrajectoryMode = mode;
        SetLastKick(P(1, 5), kick);
        m_pBall->m_tLaunch.target = target;
        // Over the middle third: the loose-ball rule never claims it.
        m_pBall->m_vNormalised = CQvEVector2(0.5f, 0.5f);
    }
};

// Shifted 1 m out and 1 m up the pitch, the target must fall in his goal area.
TEST_F(QvGoalkeeperConditionsTest, AHighBallIntoTheGoalAreaIsTheKeepers)
{
    CQvSoccerPlayer* keeper = P(0, 0);
    auto go = Make("CQvPorteroDeberiaIrPorBalonCondition", keeper, "PorteroDeberiaIrPorBalon");
    const CQvCampSide& half = m_pCamp->m_aSides[0];
    const float edgeX = std::max(half.GetGoalAreaCornerA().x, half.GetGoalAreaCornerB().x);
    // 0.5 m inside the side edge: shifted 0.5 m outside.
    HighBallTo(CQvEVector3(edgeX - 0.5f, 0.0f, 50.0f));
    EXPECT_FALSE(Holds(go.get()));
    // 1 m in front of the goal line, level with the goal's middle.
    HighBallTo(CQvEVector3(0.0f, 0.0f, 51.45f));
    EXPECT_TRUE(Holds(go.get()));
    // A pass or a shot never counts as a high ball: the loose-ball rule decides.
    HighBallTo(CQvEVector3(0.0f, 0.0f, 51.45f), CQvKickDesc::kPass);
    EXPECT_FALSE(Holds(go.get()));
    // Nor a ball he kicked himself.
    HighBallTo(CQvEVector3(0.0f, 0.0f, 51.45f));
    m_pBall->m_pKicker = keeper;
    EXPECT_FALSE(Holds(go.get()));
}

// In his own third he comes out for a loose ball, but a rival carrying it
// is met on the line between goal and ball, not chased up the pitch; a ball
// his side has is not his.
TEST_F(QvGoalkeeperConditionsTest, HeComesOutForALooseBallNotForACarrier)
{
    CQvSoccerPlayer* keeper = P(0, 0);
    auto go = Make("CQvPorteroDeberiaIrPorBalonCondition", keeper, "PorteroDeberiaIrPorBalon");
    auto ownThird = Make("CQvHasBallAreaIniciacionCondition", keeper, "HasBallAreaIniciacion");
    CQvSoccerPlayer* rival = P(1, 10);
    const CQvEVector3 edge = keeper->GetPosition() * 0.7f;
    PlaceBall(edge);
    for (float v : {0.05f, 0.95f})
    {
        m_pBall->m_vNormalised = CQvEVector2(0.5f, v);
        if (Holds(ownThird.get()))
            break;
    }
    ASSERT_TRUE(Holds(ownThird.get()));
    EXPECT_TRUE(Holds(go.get()));
    Put(rival, edge);
    m_pBall->SetOwner(rival);
    m_pCamp->m_pLastToucher = rival;
    EXPECT_FALSE(Holds(go.get()));
    CQvSoccerPlayer* mate = P(0, 4);
    Put(mate, edge);
    m_pBall->SetOwner(mate);
    m_pCamp->m_pLastToucher = mate;
    EXPECT_FALSE(Holds(go.get()));
}

TEST_F(QvGoalkeeperConditionsTest, AnOrdinarySaveUnlessACarrierRunsAtHim)
{
    CQvSoccerPlayer* keeper = P(0, 0);
    auto save = Make("CQvPorteroParadaNormalCondition", keeper, "PorteroParadaNormal");
    EXPECT_TRUE(Holds(save.get()));
    CQvSoccerPlayer* rival = P(1, 10);
    Put(rival, keeper->GetPosition() + CQvEVector3(0.0f, 0.0f, -8.0f));
    m_pBall->SetOwner(rival);
    m_pBall->m_tFlight.outPosition = rival->GetPosition();
    for (auto [speed, holds] : {std::pair{0.9f, false}, {0.8f, true}, {0.0f, true}})
    {
        rival->m_tVelocity = CQvEVector3(0.0f, 0.0f, speed);
        EXPECT_EQ(Holds(save.get()), holds) << speed;
    }
    // Within a metre of the ball, whatever the holder does.
    rival->m_tVelocity = CQvEVector3(0.0f, 0.0f, 5.0f);
    m_pBall->m_tFlight.outPosition = keeper->GetPosition() + CQvEVector3(0.0f, 0.0f, -0.9f);
    EXPECT_TRUE(Holds(save.get()));
}

// For the nearest of his team: after a rival's kick until 1 s past its
// arrival; after his own side's kick only once it has arrived; never held.
TEST_F(QvGoalkeeperConditionsTest, WhoContestsABallInTheAir)
{
    CQvSoccerPlayer* player = P(0, 7);
    PlaceBall(player->GetPosition() + CQvEVector3(1.0f, 4.0f, 0.0f));
    auto aerial = Make("CQvCondicionJuegoAereoCondition", player, "CondicionJuegoAereo");
    CQvKickDesc kick;
    kick.m_fArrivalTime = m_tClock.m_fTime + 1.0f;
    SetLastKick(P(1, 7), kick);
    EXPECT_TRUE(Holds(aerial.get()));
    m_tClock.m_fTime += 1.9f;
    EXPECT_TRUE(Holds(aerial.get()));
    SetLastKick(P(0, 5), kick);
    EXPECT_TRUE(Holds(aerial.get()));
    m_tClock.m_fTime -= 1.5f;
    EXPECT_FALSE(Holds(aerial.get()));
    m_pBall->SetOwner(P(1, 7));
    EXPECT_FALSE(Holds(aerial.get()));
    m_pBall->SetOwner(nullptr);
    // Not the nearest: never.
    auto other = Make("CQvCondicionJuegoAereoCondition", P(0, 1), "CondicionJuegoAereo");
    SetLastKick(P(1, 7), kick);
    EXPECT_FALSE(Holds(other.get()));

    // A goalkeeper's long kick to nobody; never one that names a receiver.
    auto keeperKick = Make("CQvCondicionJuegoAereoPorteroCondition", player, "CondicionJuegoAereoPortero");
    SetLastKick(P(1, 0), kick);
    EXPECT_TRUE(Holds(keeperKick.get()));
    kick.m_pReceiver = P(1, 9);
    SetLastKick(P(1, 0), kick);
    EXPECT_FALSE(Holds(keeperKick.get()));
}

// From minute 80 a draw is bad for the pitch's first team only.
TEST_F(QvGoalkeeperConditionsTest, ALateDrawIsBadForTheFirstTeamOnly)
{
    CQvnSimMain sim;
    CQvScoreBoard board;
    sim.m_pScoreBoard = &board;
    g_pQvnSimMain = &sim;
    auto first = Make("CQvIsBadResultsCondition", P(0, 0), "IsBadResults");
    auto second = Make("CQvIsBadResultsCondition", P(1, 0), "IsBadResults");
    struct Case
    {
        int32_t minute, s1, s2;
        bool firstBad, secondBad;
    };
    const Case cases[] = {
        {79, 0, 3, false, false}, {80, 1, 1, true, false}, {85, 2, 1, false, true}, {85, 0, 1, true, false}};
    for (const Case& c : cases)
    {
        m_tClock.m_iMinute = c.minute;
        board.m_aiScore[0] = c.s1;
        board.m_aiScore[1] = c.s2;
        EXPECT_EQ(Holds(first.get()), c.firstBad) << c.minute << " " << c.s1 << "-" << c.s2;
        EXPECT_EQ(Holds(second.get()), c.secondBad) << c.minute << " " << c.s1 << "-" << c.s2;
    }
    sim.m_pScoreBoard = nullptr;
    g_pQvnSimMain = nullptr;
}
