#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "match/CardsFixture.h"

namespace {

// Team 0 presses: it defends the goal at positive z, so the rivals it presses
// attack along +z. Everybody else stands far from the play.
class QvPressCardTest : public CardsFixture
{
protected:
    void SetUp() override
    {
        CardsFixture::SetUp();
        Park(0, -28.0f);
        Park(1, 28.0f);
        Team(0)->ActivateCard(CARD_PRESS);
        m_pCard = Team(0)->GetActivePressCard();
        ASSERT_NE(m_pCard, nullptr);
    }

    // The rival holds the ball at the point.
    void GiveBall(CQvSoccerPlayer* holder, const CQvEVector3& at)
    {
        Put(holder, at);
        PlaceBall(at);
        m_pBall->SetOwner(holder);
    }
    // Each presser on the position the card gave him.
    void PutPressersOnPositions()
    {
        const SPlayerList pressers = m_pCard->GetPressers();
        for (int32_t i = 0; i < pressers.Size(); ++i)
            Put(pressers.m_arrPlayers[i], m_pCard->GetPressPosition(pressers.m_arrPlayers[i]));
    }

    CQvPressCard* m_pCard = nullptr;
};

TEST_F(QvPressCardTest, WithoutPlayersBehindTheTwoNearestTheBallPress)
{
    GiveBall(P(1, 8), CQvEVector3(0.0f, 0.0f, 0.0f));
    Put(P(0, 6), CQvEVector3(-4.0f, 0.0f, -6.0f));
    Put(P(0, 5), CQvEVector3(3.0f, 0.0f, -5.0f));
    m_pCard->Update();
    EXPECT_TRUE(Team(0)->m_bPressCardFlag);
    EXPECT_EQ(m_pCard->GetTarget(), P(1, 8));
    EXPECT_EQ(m_pCard->GetState(), 10);
    EXPECT_EQ(Ids(m_pCard->GetPressers()), (std::vector<int32_t>{5, 6}));
    const CQvEVector3 ball = m_pBall->GetGroundPosition();
    EXPECT_EQ(m_pCard->GetPressPosition(P(0, 5)), ball);
    EXPECT_EQ(m_pCard->GetPressPosition(P(0, 6)), ball);
    EXPECT_FALSE(m_pCard->IsArmed());

    // The own team wins the ball: no press.
    m_pBall->SetOwner(P(0, 5));
    m_pCard->Update();
    EXPECT_EQ(m_pCard->GetState(), 0);
    EXPECT_EQ(m_pCard->GetPressers().Size(), 0);
    EXPECT_FALSE(m_pCard->IsPresser(P(0, 5)));

    // Nobody within 15 m of the target: nothing changes.
    m_pCard->m_iState = 7;
    GiveBall(P(1, 8), CQvEVector3(0.0f, 0.0f, -30.0f));
    Put(P(0, 5), CQvEVector3(20.0f, 0.0f, 10.0f));
    Put(P(0, 6), CQvEVector3(-20.0f, 0.0f, 10.0f));
    m_pCard->ChoosePressers(false);
    EXPECT_EQ(m_pCard->GetState(), 7);

    m_pCard->Deactivate();
    EXPECT_FALSE(Team(0)->m_bPressCardFlag);
}

TEST_F(QvPressCardTest, ALooseBallIsPressedOnlyWhenARivalControlsIt)
{
    GiveBall(P(1, 8), CQvEVector3(0.0f, 0.0f, 0.0f));
    Put(P(0, 6), CQvEVector3(-4.0f, 0.0f, -6.0f));
    Put(P(0, 5), CQvEVector3(3.0f, 0.0f, -5.0f));
    m_pCard->Update();
    ASSERT_EQ(m_pCard->GetState(), 10);
    m_pBall->SetOwner(nullptr);
    SetAnimation(P(1, 8), 1);
    m_pCard->Update();
    EXPECT_EQ(m_pCard->GetState(), 0);
    // His animation is a control: he is the target again.
    SetAnimation(P(1, 8), 0);
    m_pCard->Update();
    EXPECT_EQ(m_pCard->GetTarget(), P(1, 8));
    EXPECT_EQ(m_pCard->GetState(), 10);
}

TEST_F(QvPressCardTest, InTheGoalMouthTheTwoNearestPressAndArmUntilTheTargetBreaksAway)
{
    // 8 m from the own goal line inside the area; one beyond, one behind.
    const CQvEVector3 t(0.0f, 0.0f, Team(0)->GetOwnGoalCentre().z - 8.0f);
    GiveBall(P(1, 8), t);
    Put(P(0, 5), CQvEVector3(2.0f, 0.0f, 40.0f));
    Put(P(0, 6), CQvEVector3(-3.0f, 0.0f, 48.0f));
    ASSERT_NEAR(P(0, 0)->GetDistanceToOwnGoalLine(t), 8.0f, 1e-4f);
    m_pCard->Update();
    EXPECT_EQ(m_pCard->GetState(), 5);
    EXPECT_EQ(Ids(m_pCard->GetPressers()), (std::vector<int32_t>{6, 5}));
    // The first position lies 1.5 m from the holder towards the goal.
    const CQvEVector3 a = m_pCard->GetPressPosition(P(0, 5)), b = m_pCard->GetPressPosition(P(0, 6));
    const CQvEVector3 behind = t - P(1, 8)->GetAttackDirection() * 2.0f;
    EXPECT_TRUE(a == behind || b == behind);
    EXPECT_NEAR((a == behind ? b : a).x - t.x, 0.0f, 1e-4f);
    EXPECT_FALSE(m_pCard->IsArmed());

    // On their positions they arm the press.
    PutPressersOnPositions();
    m_pCard->Update();
    ASSERT_TRUE(m_pCard->IsArmed());
    const CQvEVector3 assigned = m_pCard->GetPressPosition(P(0, 5));
    // A drift of exactly 2 m keeps it armed and the positions as they were.
    Put(P(1, 8), t + CQvEVector3(2.0f, 0.0f, 0.0f));
    m_pCard->Update();
    EXPECT_TRUE(m_pCard->IsArmed());
    EXPECT_EQ(m_pCard->GetPressPosition(P(0, 5)), assigned);
    // Any farther and the press is chosen afresh, disarmed.
    Put(P(1, 8), t + CQvEVector3(2.5f, 0.0f, 0.0f));
    m_pCard->Update();
    EXPECT_FALSE(m_pCard->IsArmed());
    EXPECT_EQ(m_pCard->GetState(), 5);
    EXPECT_NE(m_pCard->GetPressPosition(P(0, 5)), assigned);
}

TEST_F(QvPressCardTest, ACentralPressHoldsItsPressersWhileTheyStandOnTheirPositions)
{
    // The target in midfield: F beyond him, B1 and B2 between him and the own goal.
    const CQvEVector3 t(0.0f, 0.0f, 0.0f);
    GiveBall(P(1, 8), t);
    Put(P(0, 5), CQvEVector3(1.0f, 0.0f, -3.0f));
    Put(P(0, 6), CQvEVector3(0.0f, 0.0f, 5.0f));
    Put(P(0, 7), CQvEVector3(1.0f, 0.0f, 7.0f));
    m_pCard->Update();
    ASSERT_EQ(m_pCard->GetState(), 9);
    EXPECT_EQ(Ids(m_pCard->GetPressers()), (std::vector<int32_t>{6, 7, 5}));
    PutPressersOnPositions();
    // Another player now stands nearest behind: a refresh keeps the list
    // while every presser is within 3 m of his position.
    Put(P(0, 4), CQvEVector3(-0.5f, 0.0f, 0.8f));
    m_pCard->ChoosePressers(true);
    EXPECT_EQ(Ids(m_pCard->GetPressers()), (std::vector<int32_t>{6, 7, 5}));
    EXPECT_EQ(m_pCard->GetState(), 9);
    // One presser 3 m off: the refresh rewrites it.
    Put(P(0, 5), m_pCard->GetPressPosition(P(0, 5)) + CQvEVector3(3.0f, 0.0f, 0.0f));
    m_pCard->ChoosePressers(true);
    EXPECT_EQ(Ids(m_pCard->GetPressers()), (std::vector<int32_t>{4, 6, 5}));
}

TEST_F(QvPressCardTest, ConfigurationsHeldOnlyInTheSameStateWithPressersNearTheirPositions)
{
    m_pCard->m_iState = 4;
    m_pCard->m_mapAssignments[P(0, 5)] = P(0, 5)->GetPosition() + CQvEVector3(2.9f, 0.0f, 0.0f);
    m_pCard->m_mapAssignments[P(0, 6)] = P(0, 6)->GetPosition();
    EXPECT_TRUE(m_pCard->IsConfigurationHeld(4));
    EXPECT_FALSE(m_pCard->IsConfigurationHeld(2));
    m_pCard->m_mapAssignments[P(0, 5)] = P(0, 5)->GetPosition() + CQvEVector3(3.0f, 0.0f, 0.0f);
    EXPECT_FALSE(m_pCard->IsConfigurationHeld(4));
    m_pCard->m_mapAssignments.clear();
    EXPECT_TRUE(m_pCard->IsConfigurationHeld(4));
    m_pCard->m_iState = 10;
    EXPECT_FALSE(m_pCard->IsConfigurationHeld(10));
}

TEST_F(QvPressCardTest, AnUnassignedPlayerGetsNoPositionAndNoEntry)
{
    GiveBall(P(1, 8), CQvEVector3(0.0f, 0.0f, 0.0f));
    Put(P(0, 6), CQvEVector3(-4.0f, 0.0f, -6.0f));
    Put(P(0, 5), CQvEVector3(3.0f, 0.0f, -5.0f));
    m_pCard->Update();
    const size_t entries = m_pCard->m_mapAssignments.size();
    EXPECT_EQ(m_pCard->GetPressPosition(P(0, 9)), CQvEVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_pCard->GetPressPosition(nullptr), CQvEVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_pCard->m_mapAssignments.size(), entries);
}

class QvPressCardThreadsTest : public QvPressCardTest
{
};

// The press leaves ask from the 22 tree jobs of a frame at once.
TEST_F(QvPressCardThreadsTest, TwentyTwoJobsReadThePressTogether)
{
    GiveBall(P(1, 8), CQvEVector3(0.0f, 0.0f, 0.0f));
    Put(P(0, 6), CQvEVector3(-4.0f, 0.0f, -6.0f));
    Put(P(0, 5), CQvEVector3(3.0f, 0.0f, -5.0f));
    m_pCard->Update();
    const size_t entries = m_pCard->m_mapAssignments.size();
    std::atomic<int> pressers{0};
    std::vector<std::thread> jobs;
    for (int job = 0; job < 22; ++job)
        jobs.emplace_back([&, job] {
            CQvSoccerPlayer* me = P(job / 11, job % 11);
            CQvSoccerTeam* team = me->m_pTeam;
            for (int round = 0; round < 200; ++round)
            {
                const CQvPressCard* card = team->GetActivePressCard();
                if (!card)
                    continue;
                if (card->IsPresser(me) && round == 0)
                    ++pressers;
                const CQvEVector3 at = card->GetPressPosition(me);
                (void)at;
                (void)card->IsArmed();
                (void)card->GetState();
            }
        });
    for (std::thread& job : jobs)
        job.join();
    EXPECT_EQ(pressers.load(), 2);
    EXPECT_EQ(m_pCard->m_mapAssignments.size(), entries);
}

} // namespace
