#include <gtest/gtest.h>

#include <string>

#include "ai/conditions/QvBallConditions.h"
#include "ai/leaves/LeafFixture.h"
#include "match/QvTemporaryConditions.h"
#include "match/QvnSimMain.h"

class QvBallConditionsTest : public LeafFixture
{
protected:
    float Clock() const { return m_tClock.m_fTime; }
    // The ball at rest with nobody's kick behind it: its point is where it lies.
    void BallAt(float x, float y, float z)
    {
        PlaceBall(CQvEVector3(x, y, z));
        m_pBall->m_pKicker = nullptr;
        m_pBall->m_tFlight.velocity = CQvEVector3(0.0f, 0.0f, 0.0f);
        m_pBall->m_arrPath.SetCount(0);
    }
    bool Ask(const char* name, CQvSoccerPlayer* p, std::vector<std::string> args = {})
    {
        return Holds(Make((std::string("CQv") + name + "Condition").c_str(), p, std::move(args), name));
    }
};

TEST_F(QvBallConditionsTest, DistancesToTheBallKeepTheirBoundaries)
{
    CQvSoccerPlayer* p = P(0, 7);
    Put(p, CQvEVector3(0.0f, 0.0f, 0.0f));
    struct Case
    {
        const char* name;
        float x, y;
        bool holds;
    };
    const Case cases[] = {
        {"BalonAMenosCincoMetros", 5.0f, 0.0f, false},
        {"BalonAMenosCincoMetros", 4.99f, 0.0f, true},
        {"BalonAMenos15m", 15.0f, 0.0f, true},
        {"BalonAMenos15m", 15.01f, 0.0f, false},
        {"BalonAMenos15m", 14.0f, 9.0f, true}, // the point's height does not count
        {"BalonAMenosVeinteMetros", 20.0f, 0.0f, false},
        {"BalonAMenosVeinteMetros", 19.99f, 0.0f, true},
        {"BalonCercano", 2.99f, 0.0f, true},
        {"BalonCercano", 3.0f, 0.0f, false},
        {"BalonCercano", 2.5f, 5.0f, true},
    };
    for (const Case& c : cases)
    {
        BallAt(c.x, c.y, 0.0f);
        EXPECT_EQ(
            Ask(c.name, p,
                c.name == std::string("BalonCercano") ? std::vector<std::string>{"9"} : std::vector<std::string>{}),
            c.holds)
            << c.name << " at " << c.x << ", " << c.y;
    }
}

TEST_F(QvBallConditionsTest, TheNearBallIsTheSameForEitherParameterAndWidensWithTheAggressionCard)
{
    CQvSoccerPlayer* p = P(0, 7);
    Put(p, CQvEVector3(0.0f, 0.0f, 0.0f));
    BallAt(4.0f, 0.0f, 0.0f);
    EXPECT_FALSE(Ask("BalonCercano", p, {"9"}));
    EXPECT_FALSE(Ask("BalonCercano", p, {"3"}));
    PlayTestCard(Team(0), 0);
    EXPECT_TRUE(Ask("BalonCercano", p, {"9"}));
    EXPECT_TRUE(Ask("BalonCercano", p, {"3"}));
    BallAt(4.48f, 0.0f, 0.0f);
    EXPECT_FALSE(Ask("BalonCercano", p, {"3"}));
    // The rival team's card does nothing for him.
    Team(0)->DeleteCards();
    PlayTestCard(Team(1), 0);
    BallAt(4.0f, 0.0f, 0.0f);
    EXPECT_FALSE(Ask("BalonCercano", p, {"3"}));
}

TEST_F(QvBallConditionsTest, ASlowBallIsJudgedOnItsGroundSpeedOnly)
{
    const std::pair<CQvEVector3, bool> cases[] = {
        {{3.0f, 0.0f, 4.0f}, true},   // exactly 5 m/s
        {{3.0f, 0.0f, 4.01f}, false}, // just above
        {{0.0f, -30.0f, 0.0f}, true}, // dropping straight down
        {{0.0f, 20.0f, -4.9f}, true}, // lifted steeply
        {{0.0f, 0.0f, -8.0f}, false},
    };
    for (const auto& [velocity, slow] : cases)
    {
        m_pBall->m_tFlight.velocity = velocity;
        EXPECT_EQ(Ask("BalonLento", P(0, 7)), slow) << velocity.x << " " << velocity.y << " " << velocity.z;
    }
    m_pBall->m_tFlight.velocity = CQvEVector3(0.0f, 0.0f, 8.0f);
    EXPECT_TRUE(Ask("BalonPocaVelocidad", P(0, 7), {"8"}));
    m_pBall->m_tFlight.velocity = CQvEVector3(0.0f, 0.0f, 8.01f);
    EXPECT_FALSE(Ask("BalonPocaVelocidad", P(0, 7), {"8"}));
}

TEST_F(QvBallConditionsTest, WhoHoldsTheBall)
{
    CQvSoccerPlayer* me = P(0, 7);
    CQvSoccerPlayer* mate = P(0, 8);
    CQvSoccerPlayer* rival = P(1, 8);
    CQvSoccerPlayer* keeper = P(1, 0);
    BallAt(0.0f, 0.11f, 0.0f);
    EXPECT_TRUE(Ask("IsBallFree", me));
    EXPECT_FALSE(Ask("HasBall", me));
    EXPECT_FALSE(Ask("BalonControladoRival", me));
    m_pBall->SetOwner(me);
    EXPECT_TRUE(Ask("HasBall", me));
    EXPECT_TRUE(Ask("TengoBalonControlado", me));
    EXPECT_FALSE(Ask("IsBallFree", me));
    EXPECT_FALSE(Ask("HasBall", mate));
    EXPECT_FALSE(Ask("BalonControladoPorRival", mate));
    EXPECT_TRUE(Ask("BalonControladoPorRival", rival));
    // The last possessor stays his team's after he lets the ball go.
    m_pCamp->m_pLastToucher = me;
    m_pBall->SetOwner(nullptr);
    EXPECT_TRUE(Ask("HasBallMyTeam", mate));
    EXPECT_FALSE(Ask("HasBallMyTeam", me));
    EXPECT_FALSE(Ask("HasBallMyTeam", rival));
    m_pBall->SetOwner(rival);
    EXPECT_TRUE(Ask("BalonControladoRival", me));
    m_pBall->SetOwner(keeper);
    EXPECT_FALSE(Ask("BalonControladoRival", me));
    EXPECT_TRUE(Ask("BalonControladoPorRival", me));
    // The line-up's head is the one who may catch a loose ball.
    m_pBall->SetOwner(nullptr);
    EXPECT_TRUE(Ask("CanCatchBall", P(0, 0)));
    EXPECT_FALSE(Ask("CanCatchBall", me));
    EXPECT_TRUE(Ask("HaveHelp", me));
    EXPECT_FALSE(Ask("HaveHelp", P(0, 0)));
    m_pBall->SetOwner(me);
    EXPECT_FALSE(Ask("CanCatchBall", P(0, 0)));
}

TEST_F(QvBallConditionsTest, ARivalsKickCountsAsHisBallUntilOneAndAHalfSecondsAfterItArrives)
{
    CQvSoccerPlayer* me = P(0, 7);
    struct Case
    {
        int kicker;
        int32_t kind;
        float arrivalAgo;
        bool holds;
    };
    const Case cases[] = {
        {8, 0, 1.4f, true},   {8, 0, 1.5f, false},  {8, 17, 0.0f, false},
        {8, 20, 0.0f, false}, {8, 23, -2.0f, true}, {0, 0, -2.0f, false}, // the rival goalkeeper's kick
    };
    for (const Case& c : cases)
    {
        BallAt(0.0f, 0.11f, 0.0f);
        m_pBall->m_pKicker = P(1, c.kicker);
        m_pBall->m_tKick.m_iKickKind = c.kind;
        m_pBall->m_tKick.m_fArrivalTime = Clock() - c.arrivalAgo;
        EXPECT_EQ(Ask("BalonControladoRival", me), c.holds) << c.kicker << " " << c.kind << " " << c.arrivalAgo;
    }
    // A teammate's kick is never the rival's ball.
    m_pBall->m_pKicker = P(0, 8);
    m_pBall->m_tKick.m_iKickKind = 0;
    EXPECT_FALSE(Ask("BalonControladoRival", me));
}

TEST_F(QvBallConditionsTest, TheLastKicksKindDecidesTheLooseBallConditions)
{
    CQvSoccerPlayer* me = P(0, 7);
    BallAt(0.0f, 0.11f, 0.0f);
    EXPECT_FALSE(Ask("BallFreeAndOver", me));
    m_pBall->m_pKicker = P(0, 8);
    m_pBall->m_tKick.m_fArrivalTime = Clock() - 1.0f;
    m_pBall->m_tKick.m_iKickKind = 0;
    EXPECT_FALSE(Ask("BallFreeAndOver", me));
    m_pBall->m_tKick.m_iKickKind = 19;
    EXPECT_TRUE(Ask("BallFreeAndOver", me));
    m_pBall->m_tKick.m_iKickKind = 25;
    m_pBall->m_tKick.m_fArrivalTime = Clock() + 1.0f;
    EXPECT_TRUE(Ask("BallInBTPass", me));
    EXPECT_FALSE(Ask("BallInBTPass", P(1, 7)));
    m_pBall->m_tKick.m_iKickKind = 28;
    EXPECT_TRUE(Ask("EsCentroAlArea", me));
    m_pBall->m_tKick.m_iTrajectoryMode = 0;
    EXPECT_TRUE(Ask("PorteroParadaAlta", me));
    EXPECT_FALSE(Ask("PorteroParadaAlta", P(0, 8)));
    m_pBall->SetOwner(me);
    EXPECT_FALSE(Ask("EsCentroAlArea", me));
    EXPECT_FALSE(Ask("BallFreeAndOver", me));
}

TEST_F(QvBallConditionsTest, OnlyAGoodShooterVolleysAnythingButAClearanceOrAShot)
{
    CQvSoccerPlayer* me = P(0, 7);
    BallAt(0.0f, 0.11f, 0.0f);
    me->m_fRendimiento = 1.0f;
    me->m_fTiro = 0.75f;
    EXPECT_TRUE(Ask("PuedoRematarEmpalme", me));
    m_pBall->m_tKick.m_iTrajectoryMode = 1;
    EXPECT_FALSE(Ask("PuedoRematarEmpalme", me));
    m_pBall->m_tKick.m_iTrajectoryMode = 2;
    m_pBall->m_tKick.m_bClearanceComment = true;
    EXPECT_FALSE(Ask("PuedoRematarEmpalme", me));
    m_pBall->m_tKick.m_bClearanceComment = false;
    me->m_fTiro = 0.7f;
    EXPECT_FALSE(Ask("PuedoRematarEmpalme", me));
    m_pBall->m_tKick.m_iKickKind = 23;
    EXPECT_TRUE(Ask("PuedoRematarEmpalme", me));
    me->m_fFinishPassHoldTime = Clock() + 0.5f;
    EXPECT_TRUE(Ask("HeRecibidoPaseParaRemate", me));
    me->m_fFinishPassHoldTime = Clock();
    EXPECT_FALSE(Ask("HeRecibidoPaseParaRemate", me));
}

TEST_F(QvBallConditionsTest, TheBallGoingToGoalIsTestedEveryTenthPathPointAndCachedOnThePlayer)
{
    CQvSoccerPlayer* keeper = P(0, 0);
    // Side 0's goal lies at positive z; the ball 30 m out.
    BallAt(0.0f, 0.11f, 20.0f);
    auto path = [&](int nearer) {
        m_pBall->m_arrPath.SetCount(0);
        for (int i = 0; i < 30; ++i)
            m_pBall->m_arrPath.Append(CQvEVector3(0.0f, 0.11f, i == nearer ? 30.0f : 10.0f));
    };
    // The point of index 8 is not looked at, the one of index 9 is.
    path(8);
    EXPECT_FALSE(Ask("BalonHaciaPorteria", keeper));
    m_tClock.m_fTime += 0.06f;
    path(9);
    myBT::TreeNodeLeaf<CQvSoccerPlayer>* first = Make("CQvBalonHaciaPorteriaCondition", keeper);
    myBT::TreeNodeLeaf<CQvSoccerPlayer>* second = Make("CQvBalonHaciaPorteriaCondition", keeper);
    EXPECT_TRUE(Holds(first));
    // The ball turns away: both nodes keep the answer for the whole second.
    path(-1);
    m_tClock.m_fTime += 1.0f;
    EXPECT_TRUE(Holds(second));
    EXPECT_TRUE(Holds(first));
    // Another player's cache is his own.
    EXPECT_FALSE(Ask("BalonHaciaPorteria", P(0, 1)));
    m_tClock.m_fTime += 0.01f;
    EXPECT_FALSE(Holds(second));
    // A false answer is looked at again after 0.05 s.
    path(9);
    m_tClock.m_fTime += 0.05f;
    EXPECT_FALSE(Holds(first));
    m_tClock.m_fTime += 0.01f;
    EXPECT_TRUE(Holds(first));
}

TEST_F(QvBallConditionsTest, ThePitchsLinesAreInsideIt)
{
    CQvSoccerPlayer* p = P(0, 7);
    const std::pair<std::pair<float, float>, bool> cases[] = {
        {{0.0f, 0.5f}, true}, {{1.0f, 1.0f}, true}, {{-0.01f, 0.5f}, false}, {{0.5f, 1.01f}, false}};
    for (const auto& [uv, inside] : cases)
    {
        p->m_fPitchU = uv.first;
        p->m_fPitchV = uv.second;
        EXPECT_EQ(Ask("IsInCamp", p), inside) << uv.first << " " << uv.second;
    }
    p->m_bSelected = true;
    EXPECT_TRUE(Ask("IsSelected", p));
}

TEST_F(QvBallConditionsTest, ThePlayersOwnCodeAsksTheSameLeavesAndKeepsThemBuilt)
{
    CQvSoccerPlayer* me = P(0, 7);
    CQvSoccerPlayer* mate = P(0, 8);
    CQvSoccerPlayer* rival = P(1, 7);
    // After his pass the ball is loose, yet he stays the possessor his mates play for.
    m_pCamp->m_pLastToucher = me;
    m_pBall->SetOwner(nullptr);
    EXPECT_TRUE(HasBallMyTeam(*mate));
    EXPECT_FALSE(HasBallMyTeam(*me));
    EXPECT_FALSE(HasBallMyTeam(*rival));
    const auto* built = mate->m_apTemporaryLeaves[0].get();
    ASSERT_NE(built, nullptr);
    m_pBall->SetOwner(rival);
    m_pCamp->m_pLastToucher = rival;
    EXPECT_FALSE(HasBallMyTeam(*mate));
    EXPECT_EQ(mate->m_apTemporaryLeaves[0].get(), built);
    EXPECT_TRUE(BalonControladoRival(*me));
    EXPECT_FALSE(BalonControladoRival(*rival));
    EXPECT_FALSE(IsBusy(*me));
}
