#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "core/QvECrc32.h"
#include "match/MatchFixture.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampBalance.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "matchsim/QvnPartePartido.h"

namespace {

// t = 0 (forecasts one apart) and t = 1 (four or more apart) amounts.
constexpr float kSmall0 = 0.05f, kSmall1 = 0.016666668f;
constexpr float kA0 = 0.016666668f, kA1 = 0.075f;
constexpr float kB0 = 0.05f, kB1 = 0.125f;

struct Case
{
    const char* what;
    int32_t scoredL, scoredV, difference;
    float perfL, perfV;
    int32_t goalsL, goalsV;
    float addL, addV;
};

} // namespace

TEST(QvCampBalanceTest, ForecastsAndChangesWithoutTheCoin)
{
    const Case cases[] = {
        {"level, equal strength: nothing", 0, 0, 0, 0.6f, 0.6f, 0, 0, 0.0f, 0.0f},
        {"level, gap 0.05 is not a gap", 2, 2, 0, 0.65f, 0.6f, 0, 0, 0.0f, 0.0f},
        {"level, stronger local gives the gap away", 1, 1, 0, 0.8f, 0.6f, 0, 0, -0.2f, 0.2f},
        {"level, stronger visitor", 0, 0, 0, 0.5f, 0.9f, 0, 0, 0.4f, -0.4f},
        // E > 0: TL = max(L, V) + E; one apart (t = 0), the stronger local favoured.
        {"local favoured and stronger, t = 0", 1, 2, 1, 0.7f, 0.6f, 3, 2, kSmall0, -0.075f},
        // E < 0: TV = max(L, V) + |E|; four apart (t = 1).
        {"visitor favoured and stronger, t = 1", 0, 0, -4, 0.5f, 0.9f, 0, 4, -0.09375f, kSmall1},
        {"beyond four apart t stays 1", 3, 0, -6, 0.5f, 0.9f, 3, 9, -0.09375f, kSmall1},
        // The forecast favours the weaker side: it gets the gap, the other the catch-up.
        {"local favoured but weaker, t = 1/3", 0, 0, 2, 0.5f, 0.8f, 2, 0, 0.3f, -0.36666667f},
        // E = 0 with a lead: the trailing side's forecast is the lead.
        {"visitor forecast after a local lead", 2, 0, 0, 0.9f, 0.5f, 0, 2, -0.46666667f, 0.4f},
        {"local forecast after a visitor lead", 0, 1, 0, 0.9f, 0.5f, 1, 0, kSmall0, -0.225f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        g_RandomState = 1234;
        const SQvBalanceChange out = ComputeBalanceChange(c.scoredL, c.scoredV, c.difference, c.perfL, c.perfV);
        EXPECT_EQ(out.m_iLocalGoals, c.goalsL);
        EXPECT_EQ(out.m_iVisitorGoals, c.goalsV);
        EXPECT_NEAR(out.m_fLocalAdd, c.addL, 1e-6f);
        EXPECT_NEAR(out.m_fVisitorAdd, c.addV, 1e-6f);
        // No coin is drawn when the strengths differ or the forecasts agree.
        EXPECT_EQ(g_RandomState.load(), 1234u);
    }
}

TEST(QvCampBalanceTest, TheCoinPicksWhichSideGetsTheLargerAmountAndTheSignsStay)
{
    struct CoinCase
    {
        int32_t scoredL, scoredV, difference;
        std::pair<float, float> heads, tails;
    } const cases[] = {
        // Local ahead by one (t = 0) and by five (t = 1).
        {0, 0, 1, {kA0, -kB0}, {kB0, -kA0}},
        {0, 0, 5, {kA1, -kB1}, {kB1, -kA1}},
        // Visitor ahead by one after a local lead.
        {1, 0, 0, {-kB0, kA0}, {-kA0, kB0}},
        {0, 0, -4, {-kB1, kA1}, {-kA1, kB1}},
    };
    for (const CoinCase& c : cases)
    {
        std::set<std::pair<float, float>> seen;
        for (uint32_t seed = 0; seed < 32; ++seed)
        {
            g_RandomState = seed;
            const SQvBalanceChange out = ComputeBalanceChange(c.scoredL, c.scoredV, c.difference, 0.6f, 0.62f);
            seen.insert({out.m_fLocalAdd, out.m_fVisitorAdd});
            // One draw, and the coin it gave.
            g_RandomState = seed;
            const bool heads = RandomInt(0, 1) == 0;
            EXPECT_EQ(std::make_pair(out.m_fLocalAdd, out.m_fVisitorAdd), heads ? c.heads : c.tails);
        }
        EXPECT_EQ(seen.size(), 2u);
    }
}

TEST(QvCampBalanceTest, TheChangeMovesEveryPlayerOnThePitchWithinItsBounds)
{
    CQvSoccerTeam team;
    // The team owns its players.
    CQvSoccerPlayer* players[4];
    const float start[] = {1.04f, 0.52f, 1.0f, 0.8f};
    for (int i = 0; i < 4; ++i)
    {
        players[i] = new CQvSoccerPlayer;
        players[i]->m_fRendimiento = start[i];
        team.AddPlayer(players[i]);
    }
    ApplyBalanceChange(&team, 0.05f);
    EXPECT_FLOAT_EQ(players[0]->GetCurrentFactor(), 1.05f);
    EXPECT_FLOAT_EQ(players[1]->GetCurrentFactor(), 0.57f);
    // The top is 1.05, not 1.0.
    EXPECT_FLOAT_EQ(players[2]->GetCurrentFactor(), 1.05f);
    EXPECT_FLOAT_EQ(players[3]->GetCurrentFactor(), 0.85f);
    EXPECT_FLOAT_EQ(team.m_fSimModifier, 0.05f);

    ApplyBalanceChange(&team, -0.3f);
    EXPECT_FLOAT_EQ(players[0]->GetCurrentFactor(), 0.75f);
    EXPECT_FLOAT_EQ(players[1]->GetCurrentFactor(), 0.5f);
    EXPECT_FLOAT_EQ(players[3]->GetCurrentFactor(), 0.55f);
    EXPECT_FLOAT_EQ(team.m_fSimModifier, -0.3f);
    ApplyBalanceChange(nullptr, 1.0f);
}

class QvCampBalanceMatchTest : public MatchFixture
{
};

// The pitch manager's run: the fixture's period, its clubs' teams whatever
// their slots, the factors of the players on the pitch, the forecast words
// and one record per run.
TEST_F(QvCampBalanceMatchTest, ARunMovesTheFixturesTeamsAndLogsOneRecord)
{
    CQvCamp camp;
    CQvSoccerTeam home, away;
    home.m_pEquipo = m_pHome;
    away.m_pEquipo = m_pAway;
    CQvSoccerPlayer* players[6];
    for (int i = 0; i < 6; ++i)
        players[i] = new CQvSoccerPlayer;
    for (int i = 0; i < 3; ++i)
    {
        home.AddPlayer(players[i]);
        away.AddPlayer(players[3 + i]);
    }
    camp.m_pTeams[0] = &away;
    camp.m_pTeams[1] = &home;
    ASSERT_EQ(camp.GetLocalTeam(), &home);
    ASSERT_EQ(camp.GetVisitorTeam(), &away);

    // No period yet: nothing scored, nothing forecast.
    CQvMatchClock clock;
    clock.m_iMinute = 14;
    const float perfL = m_pHome->GetRendimientoTitulares(), perfV = m_pAway->GetRendimientoTitulares();
    ASSERT_GT(perfL, 0.0f);
    Seed(77);
    const SQvBalanceChange level = ComputeBalanceChange(0, 0, 0, perfL, perfV);
    Seed(77);
    camp.ComputeMatchBalance(8);
    ASSERT_EQ(camp.GetBalanceLog().count, 1u);
    const SQvBalanceRecord& first = camp.GetBalanceLog()[0];
    EXPECT_EQ(first.m_iEventReason, 8);
    EXPECT_EQ(first.m_iMinute, 14);
    EXPECT_EQ(first.m_pPlayer, nullptr);
    EXPECT_EQ(first.m_fLocalPerf, perfL);
    EXPECT_EQ(first.m_fVisitorPerf, perfV);
    EXPECT_EQ(first.m_fLocalAdd, level.m_fLocalAdd);
    EXPECT_EQ(first.m_fVisitorAdd, level.m_fVisitorAdd);
    EXPECT_EQ(home.m_fSimModifier, level.m_fLocalAdd);
    EXPECT_EQ(away.m_fSimModifier, level.m_fVisitorAdd);
    EXPECT_FLOAT_EQ(players[0]->GetCurrentFactor(), std::clamp(1.0f + level.m_fLocalAdd, 0.5f, 1.05f));
    EXPECT_FLOAT_EQ(players[5]->GetCurrentFactor(), std::clamp(1.0f + level.m_fVisitorAdd, 0.5f, 1.05f));

    // The local side leads by two in the period: the visitor's forecast is the lead.
    m_tFixture.SetGoles(0, 0);
    CQvnPartePartido* period = m_tFixture.GetUltimaParte();
    ASSERT_NE(period, nullptr);
    period->GetGoleadores(true).resize(2);
    // The forecast reads the clubs' strengths itself (a 3-D match never runs the
    // event step that fills them), so it is not always level.
    int32_t nonLevel = 0;
    for (int i = 0; i < 20; ++i)
    {
        const int32_t forecast = period->GetForecastDifference();
        EXPECT_LE(std::abs(forecast), 10);
        nonLevel += forecast != 0;
    }
    EXPECT_GT(nonLevel, 0);
    camp.ComputeMatchBalance(2);
    ASSERT_EQ(camp.GetBalanceLog().count, 2u);
    const SQvBalanceRecord& second = camp.GetBalanceLog()[1];
    EXPECT_EQ(second.m_iEventReason, 2);
    EXPECT_EQ(camp.m_iLocalForecastGoals, second.m_iLocalForecastGoals);
    EXPECT_EQ(camp.m_iVisitorForecastGoals, second.m_iVisitorForecastGoals);
    const SQvBalanceChange expected = ComputeBalanceChange(2, 0, camp.m_iForecastDifference, perfL, perfV);
    EXPECT_EQ(second.m_iLocalForecastGoals, expected.m_iLocalGoals);
    EXPECT_EQ(second.m_iVisitorForecastGoals, expected.m_iVisitorGoals);
    EXPECT_EQ(home.m_fSimModifier, second.m_fLocalAdd);
    EXPECT_EQ(away.m_fSimModifier, second.m_fVisitorAdd);
    // The side the forecast favours is never pushed down, the other never up.
    if (second.m_iVisitorForecastGoals > second.m_iLocalForecastGoals)
        EXPECT_TRUE(second.m_fVisitorAdd > 0.0f && second.m_fLocalAdd < 0.0f);
    if (second.m_iVisitorForecastGoals < second.m_iLocalForecastGoals)
        EXPECT_TRUE(second.m_fVisitorAdd < 0.0f && second.m_fLocalAdd > 0.0f);
}

// During a period the 3-D match plays, the record holds no possession until
// the whistle; the forecast works one out as the event step does, so the home
// side is forecast goals too, and leaves the record's possession as it was.
TEST_F(QvCampBalanceMatchTest, TheForecastOfAPeriodUnderWayGivesTheHomeSideTheBallToo)
{
    m_tFixture.SetGoles(0, 0);
    CQvnPartePartido* period = m_tFixture.GetUltimaParte();
    ASSERT_NE(period, nullptr);
    period->SetPosesion(0.0f);
    Seed(91);
    int32_t homeAhead = 0, awayAhead = 0;
    for (int i = 0; i < 200; ++i)
    {
        const int32_t forecast = period->GetForecastDifference();
        homeAhead += forecast > 0;
        awayAhead += forecast < 0;
    }
    EXPECT_GT(homeAhead, 0);
    EXPECT_GT(awayAhead, 0);
    EXPECT_EQ(period->GetPosesion(true), 0.0f);
}
