#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "ai/conditions/QvReachConditions.h"
#include "ai/leaves/PlayerConditionFixture.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvPassPlans.h"

// Team 0 defends the positive-z goal and attacks towards negative z.
class QvReachConditionsTest : public PlayerConditionFixture
{
protected:
    void SetUp() override
    {
        PlayerConditionFixture::SetUp();
        // The centre-backs (whose zone is their fifth) may go anywhere.
        for (int t = 0; t < 2; ++t)
            MakeRectangleZone(P(t, 3)->m_tZonaE, CQvEVector3(0.0f, 0.0f, 0.0f), 60.0f, 104.0f);
    }
    void Line(int t, float z)
    {
        for (int i = 0; i < 11; ++i)
            Put(P(t, i), CQvEVector3(-27.0f + 5.0f * i, 0.0f, z));
    }
    // A point at the distance from the holder, the angle (degrees) turned from his facing (0, 0, 1).
    static CQvEVector3 Around(const CQvEVector3& holder, float degrees, float distance)
    {
        const float r = degrees * 0.017453292f;
        return holder + CQvEVector3(std::sin(r), 0.0f, std::cos(r)) * distance;
    }
};

TEST_F(QvReachConditionsTest, TheInterceptableBallByTheOrderOfItsTests)
{
    CQvSoccerPlayer* mate = P(0, 3);
    CQvSoccerPlayer* rival = P(1, 3);
    const CQvEVector3 marker(9.0f, 9.0f, 9.0f);
    auto holds = [&](CQvSoccerPlayer* p) {
        p->m_tBallInterceptionPoint = marker;
        return Holds("CQvBalonInterceptableCondition", p);
    };
    // A ball at someone's feet.
    GiveBall(P(1, 10));
    EXPECT_FALSE(holds(rival));
    // A pass to him, however it flies; and every ball once its kick is over 4 s old.
    KickedBall(CQvEVector3(5.0f, 0.11f, 10.0f), CQvEVector3(0.0f, 0.0f, -10.0f), P(1, 10), mate, 2, 99.5f);
    EXPECT_TRUE(holds(mate));
    KickedBall(CQvEVector3(5.0f, 0.11f, 10.0f), CQvEVector3(0.0f, 0.0f, -10.0f), P(1, 10), P(1, 5), 2, 95.9f);
    EXPECT_TRUE(holds(mate));
    // Over 3 s and slower than 5 m/s.
    KickedBall(CQvEVector3(5.0f, 0.11f, 10.0f), CQvEVector3(0.0f, 0.0f, -4.0f), P(1, 10), P(1, 5), 2, 96.9f);
    EXPECT_TRUE(holds(mate));
    // A pass between his team-mates is not his.
    KickedBall(CQvEVector3(5.0f, 0.11f, 10.0f), CQvEVector3(0.0f, 0.0f, -10.0f), P(0, 10), P(0, 5), 2, 99.5f);
    EXPECT_FALSE(holds(mate));

    // A team-mate's shot: never for the shooter's team-mates, but the rival
    // standing by its line meets it there.
    Line(1, 50.0f);
    Put(rival, CQvEVector3(5.5f, 0.0f, -10.0f));
    KickedBall(CQvEVector3(5.0f, 0.11f, 10.0f), CQvEVector3(0.0f, 0.0f, -10.0f), P(0, 10), nullptr, CQvKickDesc::kShot,
               99.5f);
    EXPECT_FALSE(holds(mate));
    EXPECT_EQ(mate->m_tBallInterceptionPoint, marker);
    EXPECT_TRUE(holds(rival));
    EXPECT_EQ(rival->m_tBallInterceptionPoint, CQvEVector3(5.0f, 0.0f, -10.0f));
    // Outside his zone it is not his.
    MakeRectangleZone(rival->m_tZonaE, CQvEVector3(20.0f, 0.0f, -30.0f), 10.0f, 10.0f);
    EXPECT_FALSE(holds(rival));
    EXPECT_EQ(rival->m_tBallInterceptionPoint, marker);
}

TEST_F(QvReachConditionsTest, ASlowBallNearByIsHisWhereItLiesWhenHisZoneAllowsAndNothingIsWritten)
{
    CQvSoccerPlayer* rival = P(1, 3);
    const CQvEVector3 marker(9.0f, 9.0f, 9.0f);
    Put(rival, CQvEVector3(0.0f, 0.0f, -20.0f));
    KickedBall(CQvEVector3(0.0f, 0.11f, -30.0f), CQvEVector3(0.5f, 0.0f, 0.5f), P(0, 10), nullptr, 2, 99.5f);
    rival->m_tBallInterceptionPoint = marker;
    EXPECT_TRUE(Holds("CQvBalonInterceptableCondition", rival));
    EXPECT_EQ(rival->m_tBallInterceptionPoint, marker);
    MakeRectangleZone(rival->m_tZonaE, CQvEVector3(20.0f, 0.0f, -20.0f), 10.0f, 10.0f);
    EXPECT_FALSE(Holds("CQvBalonInterceptableCondition", rival));
    // Over 25 m away it is raced for like any other ball.
    MakeRectangleZone(rival->m_tZonaE, CQvEVector3(0.0f, 0.0f, 0.0f), 60.0f, 104.0f);
    Put(rival, CQvEVector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Holds("CQvBalonInterceptableCondition", rival));
}

TEST_F(QvReachConditionsTest, AHighBallIsMetWhereItComesDownAndANeverTouchedLooseBallIsNobodys)
{
    CQvSoccerPlayer* rival = P(1, 3);
    Line(1, 50.0f);
    Put(rival, CQvEVector3(5.5f, 0.0f, 1.5f));
    // A ball 6 m up, coming down along z near him.
    KickedBall(CQvEVector3(5.0f, 6.0f, 10.0f), CQvEVector3(0.0f, 0.0f, -10.0f), P(0, 10), nullptr, 0, 99.5f);
    for (uint32_t k = 0; k < m_pBall->m_arrPath.count; ++k)
        m_pBall->m_arrPath[k].y = std::max(0.11f, 6.0f - 0.1f * static_cast<float>(k + 1));
    CQvEVector3 down;
    ASSERT_TRUE(m_pBall->GetFirstPathPointBelow(0.5f, down));
    EXPECT_TRUE(Holds("CQvBalonInterceptableCondition", rival));
    EXPECT_EQ(rival->m_tBallInterceptionPoint, down);
    // Nobody holds it and it was never touched since it was placed: nothing to race.
    m_pBall->m_iAvailable = 0;
    EXPECT_FALSE(Holds("CQvBalonInterceptableCondition", rival));
}

TEST_F(QvReachConditionsTest, AHighBallComingDownNearHimFromAFarKicker)
{
    CQvSoccerPlayer* me = P(1, 3);
    Put(me, CQvEVector3(5.0f, 0.0f, -10.0f));
    // Kicked from 25 m, now 6 m up and 5 m away, on its way to him.
    Put(P(0, 10), CQvEVector3(5.0f, 0.0f, 15.0f));
    KickedBall(CQvEVector3(5.0f, 6.0f, -5.0f), CQvEVector3(0.0f, -1.0f, -10.0f), P(0, 10), nullptr, 0, 99.5f);
    EXPECT_TRUE(Holds("CQvBalonAltoCercaHaciaJugadorCondition", me, {"17.5", "2", "0"}));
    EXPECT_TRUE(Holds("CQvBalonAltoCercaHaciaJugadorCondition", me, {"25", "4", "0"}));
    EXPECT_FALSE(Holds("CQvBalonAltoCercaHaciaJugadorCondition", me, {"4", "4", "0"}));
    EXPECT_FALSE(Holds("CQvBalonAltoCercaHaciaJugadorCondition", me, {"25", "6", "0"}));
    // The kick's target is not in his team's creation zone.
    m_pBall->m_tKick.m_vTarget = CQvEVector3(5.0f, 0.0f, -45.0f);
    ASSERT_NE(Team(1)->GetAreaOfPoint(m_pBall->m_tKick.m_vTarget), 2);
    EXPECT_FALSE(Holds("CQvBalonAltoCercaHaciaJugadorCondition", me, {"25", "4", "1"}));
    // A kicker within 20 m, however high the ball.
    Put(P(0, 10), CQvEVector3(5.0f, 0.0f, 5.0f));
    EXPECT_FALSE(Holds("CQvBalonAltoCercaHaciaJugadorCondition", me, {"25", "4", "0"}));
    // The ball going away from him.
    Put(P(0, 10), CQvEVector3(5.0f, 0.0f, 15.0f));
    KickedBall(CQvEVector3(5.0f, 6.0f, -5.0f), CQvEVector3(0.0f, -1.0f, 10.0f), P(0, 10), nullptr, 0, 99.5f);
    EXPECT_FALSE(Holds("CQvBalonAltoCercaHaciaJugadorCondition", me, {"25", "4", "0"}));
}

TEST_F(QvReachConditionsTest, ATackleFromTheFrontAnywhereButFromTheSideOnlyInHisInitiationZone)
{
    CQvSoccerPlayer* me = P(0, 3);
    CQvSoccerPlayer* holder = P(1, 10);
    struct Case
    {
        float holderZ;
        int gait;
        float degrees, distance;
        bool tackles;
    };
    ASSERT_EQ(Team(0)->GetAreaOfPoint(CQvEVector3(0.0f, 0.0f, 40.0f)), 1);
    ASSERT_EQ(Team(0)->GetAreaOfPoint(CQvEVector3(0.0f, 0.0f, -40.0f)), 3);
    const Case cases[] = {
        // Outside his initiation zone: within 15 degrees of the facing line.
        {-40.0f, 4, 0.0f, 2.0f, true},
        {-40.0f, 4, 10.0f, 2.0f, true},
        {-40.0f, 4, 20.0f, 2.0f, false},
        {-40.0f, 4, 80.0f, 2.0f, false},
        {-40.0f, 4, 180.0f, 2.0f, false},
        // Inside it the sides and the back are open to a tackle near him: within
        // 5 m of the point 2 m in front of him or within 1 m of him.
        {40.0f, 4, 80.0f, 3.0f, true},
        {40.0f, 4, 80.0f, 8.0f, false},
        {40.0f, 4, 120.0f, 3.0f, true},
        {40.0f, 4, 180.0f, 3.0f, false},
        {40.0f, 4, 180.0f, 0.9f, true},
        // A walking holder: exactly on the edge of the widest sector.
        {40.0f, 2, 135.0f, 1.5f, true},
        {40.0f, 2, 135.0f, 8.0f, false},
    };
    for (const Case& c : cases)
    {
        Put(holder, CQvEVector3(0.0f, 0.0f, c.holderZ));
        holder->m_tFacing = CQvEVector3(0.0f, 0.0f, 1.0f);
        holder->m_iGait = c.gait;
        holder->m_fSpeed = 5.0f;
        GiveBall(holder);
        Put(me, Around(holder->GetPosition(), c.degrees, c.distance));
        EXPECT_EQ(Holds("CQvPuedoEntrarRivalConBalonCondition", me), c.tackles)
            << c.holderZ << " " << c.gait << " " << c.degrees << " " << c.distance;
    }
    PlaceBall(CQvEVector3(0.0f, 0.11f, 0.0f));
    EXPECT_FALSE(Holds("CQvPuedoEntrarRivalConBalonCondition", me));
}

TEST_F(QvReachConditionsTest, TheRunIntoTheAreaIsFreeUntilARivalGetsAcrossItAndTheAnswerIsKeptHalfASecond)
{
    CQvSoccerPlayer* me = P(0, 10);
    Line(1, 50.0f);
    Put(me, CQvEVector3(0.0f, 0.0f, -20.0f));
    EXPECT_TRUE(Holds("CQvPuedoLlegarAreaSinSerEntradoCondition", me));
    Put(P(1, 5), CQvEVector3(1.0f, 0.0f, -30.0f));
    SetNow(100.4f);
    EXPECT_TRUE(Holds("CQvPuedoLlegarAreaSinSerEntradoCondition", me));
    SetNow(100.6f);
    EXPECT_FALSE(Holds("CQvPuedoLlegarAreaSinSerEntradoCondition", me));
    // The rival goalkeeper never stops the run in from the side.
    Line(1, 50.0f);
    Put(me, CQvEVector3(25.0f, 0.0f, -40.0f));
    Put(P(1, 0), CQvEVector3(20.0f, 0.0f, -43.0f));
    SetNow(101.2f);
    EXPECT_TRUE(Holds("CQvPuedoLlegarAreaSinSerEntradoCondition", me));
    Put(P(1, 5), CQvEVector3(20.0f, 0.0f, -43.0f));
    SetNow(101.8f);
    EXPECT_FALSE(Holds("CQvPuedoLlegarAreaSinSerEntradoCondition", me));
}

TEST_F(QvReachConditionsTest, ThePassPlansReachCheckAsksTheReceiversOwnLeaf)
{
    CQvSoccerPlayer* receiver = P(0, 10);
    Line(1, 50.0f);
    Put(receiver, CQvEVector3(0.0f, 0.0f, -20.0f));
    EXPECT_TRUE(qvplans::CanReachAreaUntackled(receiver));
    Put(P(1, 5), CQvEVector3(1.0f, 0.0f, -30.0f));
    SetNow(100.6f);
    EXPECT_FALSE(qvplans::CanReachAreaUntackled(receiver));
    EXPECT_FALSE(qvplans::CanReachAreaUntackled(nullptr));
}

using QvReachConditionsThreadsTest = QvReachConditionsTest;

// Passers' plans in several tree jobs ask about one receiver while his own tree does.
TEST_F(QvReachConditionsThreadsTest, ManyJobsAskingAboutOneReceiverAgree)
{
    CQvSoccerPlayer* receiver = P(0, 10);
    Line(1, 50.0f);
    Put(receiver, CQvEVector3(0.0f, 0.0f, -20.0f));
    std::vector<std::thread> jobs;
    std::vector<int> answers(4, -1);
    for (int j = 0; j < 4; ++j)
        jobs.emplace_back([&, j] {
            bool all = true;
            for (int i = 0; i < 200; ++i)
                all = qvplans::CanReachAreaUntackled(receiver) && all;
            answers[j] = all ? 1 : 0;
        });
    for (std::thread& job : jobs)
        job.join();
    EXPECT_EQ(answers, std::vector<int>(4, 1));
}

TEST_F(QvReachConditionsTest, TheFinisherIsATeamMateInTheAreaWithAnAngleAtLeastEightMetresAway)
{
    CQvSoccerPlayer* me = P(0, 8);
    CQvSoccerPlayer* mate = P(0, 10);
    Line(1, 50.0f);
    Put(me, CQvEVector3(15.0f, 0.0f, -45.0f));
    Put(P(1, 0), CQvEVector3(8.0f, 0.0f, -48.5f));
    Put(mate, CQvEVector3(2.0f, 0.0f, -42.0f));
    EXPECT_TRUE(Holds("CQvCompaneroCercaParaRemateCondition", me));
    EXPECT_EQ(Team(0)->m_pRematador, mate);
    // Within 8 m of him: no finisher at all.
    Put(mate, CQvEVector3(10.0f, 0.0f, -42.0f));
    EXPECT_FALSE(Holds("CQvCompaneroCercaParaRemateCondition", me));
    EXPECT_EQ(Team(0)->m_pRematador, nullptr);
    // His own way to goal clear: he finishes himself, the finisher untouched.
    Put(mate, CQvEVector3(2.0f, 0.0f, -42.0f));
    Team(0)->m_pRematador = P(0, 9);
    Put(P(1, 0), CQvEVector3(0.0f, 0.0f, 50.0f));
    EXPECT_FALSE(Holds("CQvCompaneroCercaParaRemateCondition", me));
    EXPECT_EQ(Team(0)->m_pRematador, P(0, 9));
    // Nobody within 20 m: untouched as well.
    Put(P(1, 0), CQvEVector3(8.0f, 0.0f, -48.5f));
    Put(mate, CQvEVector3(2.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Holds("CQvCompaneroCercaParaRemateCondition", me));
    EXPECT_EQ(Team(0)->m_pRematador, P(0, 9));
}
