// A side's match statistics: distances, possession, events and the shot
// counter that the players' tree jobs bump.
#include <gtest/gtest.h>

#include <cfloat>
#include <thread>
#include <vector>

#include "club/ClubTestWorld.h"
#include "match/QvnTeamStats.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

TEST(QvnTeamStatsTest, FrameDistancesTakeTheBitApproximationOfTheSquareRoot)
{
    const struct
    {
        float dx, dz, expected;
    } cases[] = {{3.0f, 4.0f, 5.125f}, {4.0f, 0.0f, 4.0f}, {0.0f, -2.0f, 2.0f}, {1.0f, 0.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ApproxDistance(c.dx, c.dz), c.expected) << c.dx << "," << c.dz;

    CQvnTeamStats stats;
    stats.AddPlayerDistance(7, ApproxDistance(3.0f, 4.0f));
    stats.AddPlayerDistance(7, ApproxDistance(4.0f, 0.0f));
    // A player who was not in the squad at the start gets his entry on his first frame.
    EXPECT_FLOAT_EQ(stats.m_mapStepDistance.at(7), 9.125f);
    stats.AccumulateDistances();
    stats.ResetStepDistances();
    stats.AddPlayerDistance(7, 1.0f);
    stats.AccumulateDistances();
    EXPECT_FLOAT_EQ(stats.m_mapMatchDistance.at(7), 10.125f);
    EXPECT_FLOAT_EQ(stats.m_mapStepDistance.at(7), 1.0f);
}

TEST(QvnTeamStatsTest, PossessionShareNeedsBothSidesToHaveHadTheBall)
{
    EXPECT_FLOAT_EQ(QvPossessionShare(0.0f, 30.0f), 0.0f);
    EXPECT_FLOAT_EQ(QvPossessionShare(30.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(QvPossessionShare(2.0f, 1.0f), 200.0f / 3.0f);
    EXPECT_FLOAT_EQ(QvPossessionShare(5.0f, 3.0f), 62.5f);
}

TEST(QvnTeamStatsTest, ResetCopyAndSwapMoveEveryMember)
{
    CQvnTeamStats a;
    a.m_iPasses = 12;
    a.AddShot();
    a.AddShot();
    a.AddPossessionTime(30.0f);
    a.AddAttackTime(4.0f);
    a.AddPlayerDistance(3, 2.0f);
    a.m_arrEvents.Append(CQvSimMatchEvent(E_SIM_EVENT_GOL, 10, nullptr, nullptr));
    CQvnTeamStats b;
    b.m_iCorners = 4;

    CQvnTeamStats::Swap(a, b);
    EXPECT_EQ(a.m_iCorners, 4);
    EXPECT_EQ(a.GetShots(), 0);
    EXPECT_EQ(b.m_iPasses, 12);
    EXPECT_EQ(b.GetShots(), 2);
    EXPECT_FLOAT_EQ(b.GetPossessionTime(), 30.0f);
    EXPECT_FLOAT_EQ(b.GetAttackTime(), 4.0f);
    EXPECT_EQ(b.m_arrEvents.count, 1u);
    EXPECT_EQ(b.CountEvents(E_SIM_EVENT_GOL), 1);
    EXPECT_TRUE(a.m_mapStepDistance.empty());

    const CQvnTeamStats copy(b);
    EXPECT_EQ(copy.GetShots(), 2);
    EXPECT_EQ(copy.m_mapStepDistance.at(3), 2.0f);
    b.Reset();
    EXPECT_EQ(b.GetShots(), 0);
    EXPECT_EQ(b.m_iPasses, 0);
    EXPECT_EQ(b.m_arrEvents.count, 0u);
    EXPECT_TRUE(b.m_mapStepDistance.empty());
    EXPECT_EQ(copy.m_arrEvents.count, 1u);
}

using QvnTeamStatsClubTest = ClubWorld;

TEST_F(QvnTeamStatsClubTest, SquadEntriesAreAddedOnceAndEventsTakeTheirPlayersValues)
{
    CQvnEquipo* club = EquipoCompleto(0, {60, 60, 60, 60, 60}, 1);
    CQvnTeamStats stats;
    stats.AddPlayerDistance(club->m_arrJugadores[0]->m_uId, 3.0f);
    stats.InitPlayers(club);
    EXPECT_EQ(stats.m_mapStepDistance.size(), 11u);
    EXPECT_EQ(stats.m_mapMatchDistance.size(), 11u);
    // An entry already present keeps its value.
    EXPECT_FLOAT_EQ(stats.m_mapStepDistance.at(club->m_arrJugadores[0]->m_uId), 3.0f);

    CQvSoccerPlayer fouler, fouled;
    fouler.m_pJugador = club->m_arrJugadores[5];
    fouler.m_pJugador->m_sNombreC = "Ferrer";
    fouler.m_pJugador->m_iModificadorPase = 1;
    fouled.m_pJugador = club->m_arrJugadores[6];
    const CQvSimMatchEvent card(E_SIM_EVENT_TAMARILLA, 33, &fouler, &fouled);
    EXPECT_EQ(card.m_pDoer, fouler.m_pJugador);
    EXPECT_STREQ(card.m_sDoerName.c_str(), "Ferrer");
    EXPECT_EQ(card.m_iDoerPass, 1);
    EXPECT_EQ(card.m_iDoerDriving, fouler.m_pJugador->m_iModificadorConduccion);
    EXPECT_EQ(card.m_pReceiver, fouled.m_pJugador);

    // The team records its events at the clock's minute; the referee counts them.
    CQvSoccerTeam team;
    team.m_pEquipo = club;
    team.StartStats(true);
    ASSERT_NE(team.m_pStats, nullptr);
    CQvMatchClock clock;
    clock.m_iMinute = 33;
    team.RecordMatchEvent(E_SIM_EVENT_TAMARILLA, &fouler, &fouled);
    team.RecordMatchEvent(E_SIM_EVENT_TAMARILLA, &fouler, &fouled);
    EXPECT_EQ(team.m_pStats->m_arrEvents[1].m_iMinute, 33);
    EXPECT_EQ(team.CountMatchEventsOfJugador(E_SIM_EVENT_TAMARILLA, fouler.m_pJugador), 2);
    EXPECT_EQ(team.CountMatchEventsOfJugador(E_SIM_EVENT_TAMARILLA, fouled.m_pJugador), 0);
    EXPECT_EQ(team.CountMatchEventsOfJugador(E_SIM_EVENT_TROJA, fouler.m_pJugador), 0);
    // The same fixture again keeps them; a new one starts afresh.
    team.StartStats(false);
    EXPECT_EQ(team.m_pStats->m_arrEvents.count, 2u);
    team.StartStats(true);
    EXPECT_EQ(team.m_pStats->m_arrEvents.count, 0u);
    EXPECT_EQ(team.m_pStats->m_mapMatchDistance.size(), 11u);

    // An injury has no receiver: that side keeps the defaults.
    const CQvSimMatchEvent injury(E_SIM_EVENT_LESION, 50, &fouled, nullptr);
    EXPECT_EQ(injury.m_pReceiver, nullptr);
    EXPECT_TRUE(injury.m_sReceiverName.IsEmpty());
    EXPECT_EQ(injury.m_iReceiverRole, 20);
    EXPECT_EQ(injury.m_iReceiverDemarcation, 0x40000);
    EXPECT_EQ(injury.m_fReceiverDefence, FLT_MAX);
    EXPECT_EQ(injury.m_iReceiverShot, 3);
    const CQvSimMatchEvent none;
    EXPECT_EQ(none.m_iKind, E_SIM_EVENT_NONE);
    EXPECT_EQ(none.m_iMinute, -1);
}

// The shot action runs in the players' tree jobs while the main thread reads.
TEST(QvnTeamStatsThreadsTest, ShotsCountedFromSeveralThreadsAreAllKept)
{
    CQvnTeamStats stats;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&stats] {
            for (int i = 0; i < 2000; ++i)
                stats.AddShot();
        });
    int32_t seen = 0;
    for (int i = 0; i < 1000; ++i)
        seen = std::max(seen, stats.GetShots());
    for (std::thread& t : threads)
        t.join();
    EXPECT_LE(seen, 8000);
    EXPECT_EQ(stats.GetShots(), 8000);
}
