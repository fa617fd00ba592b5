// Round-robin fixtures of a league group.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "competitions/CompTestWorld.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "support/TraceCapture.h"

namespace {
using TWeek = std::vector<std::pair<int32_t, int32_t>>;

std::vector<CQvnMatchDay> Anchors(const CQvnDate& first)
{
    CQvnMatchDay anchor;
    anchor.m_uNumero = 1;
    anchor.m_tFecha = first;
    return {anchor};
}

TWeek Week(const CQvnLeagueGroup& group, int32_t n)
{
    TWeek week;
    for (const CQvnPartido* p : group.GetJornada(n))
        week.emplace_back(p->GetEquipoLocalId(), p->GetEquipoVisitanteId());
    return week;
}

TWeek Reversed(const TWeek& week)
{
    TWeek out;
    for (const auto& [h, a] : week)
        out.emplace_back(a, h);
    return out;
}
} // namespace

// With the run time's generator seeded with 1, ids 1..6 shuffle to
// 5 2 4 3 1 6 (draws 41, 18467, 6334, 26500, 19169), which fill the slots
// 0, 3, 1, 5, 2, 4: s = {5, 4, 1, 2, 6, 3}. The weeks follow the six-team
// pattern (home first), the second half repeats the first reversed.
TEST(QvnFixtureGeneratorTest, SixTeamScheduleFollowsTheSlotPattern)
{
    CCompTestWorld world;
    CQvnLeagueGroup group(world.AddEquipos(1, 6), nullptr, 0, 0);
    group.GenerarCalendario(Anchors(CQvnDate(25, 8, 2012)), {}, "liga_es");

    const int s[6] = {5, 4, 1, 2, 6, 3};
    const TWeek expected[5] = {
        {{s[3], s[2]}, {s[4], s[1]}, {s[5], s[0]}}, {{s[2], s[5]}, {s[1], s[3]}, {s[0], s[4]}},
        {{s[2], s[1]}, {s[3], s[0]}, {s[5], s[4]}}, {{s[5], s[1]}, {s[0], s[2]}, {s[4], s[3]}},
        {{s[1], s[0]}, {s[2], s[4]}, {s[3], s[5]}},
    };
    ASSERT_EQ(group.GetNumJornadas(), 10u);
    for (int w = 1; w <= 5; ++w)
    {
        EXPECT_EQ(Week(group, w), expected[w - 1]) << "week " << w;
        EXPECT_EQ(Week(group, w + 5), Reversed(expected[w - 1])) << "week " << w + 5;
    }
    const CQvnPartido* first = group.GetJornada(1)[0];
    EXPECT_EQ(first->GetFecha(), CQvnDate(25, 8, 2012));
    EXPECT_EQ(group.GetJornada(7)[0]->GetFecha(), CQvnDate(6, 10, 2012));
    EXPECT_EQ(first->GetFlags(), CQvnPartido::FLAG_LIGA);
    EXPECT_EQ(first->GetJornada(), 1);
    EXPECT_EQ(first->GetPairingId(), -1);
    EXPECT_EQ(std::string(first->GetCompeticion().c_str()), "liga_es");
}

// Seed 1 shuffles 1..4 to 1 2 4 3: s = {1, 4, 2, 3}.
TEST(QvnFixtureGeneratorTest, FourTeamScheduleFollowsTheSlotPattern)
{
    CCompTestWorld world;
    CQvnLeagueGroup group(world.AddEquipos(1, 4), nullptr, 0, 0);
    group.GenerarCalendario(Anchors(CQvnDate(25, 8, 2012)), {}, "liga_de");
    EXPECT_EQ(Week(group, 1), (TWeek{{2, 4}, {3, 1}}));
    EXPECT_EQ(Week(group, 2), (TWeek{{3, 4}, {1, 2}}));
    EXPECT_EQ(Week(group, 3), (TWeek{{4, 1}, {2, 3}}));
    EXPECT_EQ(Week(group, 4), Reversed(Week(group, 1)));
}

// Every size: no team twice in a week, every pair once per half with home
// and away exchanged in the second, the fewest breaks a round robin allows.
TEST(QvnFixtureGeneratorTest, RoundRobinHoldsForEverySize)
{
    for (int32_t n = 2; n <= 24; ++n)
    {
        CCompTestWorld world;
        CQvnLeagueGroup group(world.AddEquipos(1, n), nullptr, 0, 0);
        group.GenerarCalendario(Anchors(CQvnDate(18, 8, 2012)), {}, "liga");
        const int32_t even = n + n % 2;
        ASSERT_EQ(group.GetNumJornadas(), static_cast<uint32_t>(2 * even - 2)) << n;
        std::set<std::pair<int32_t, int32_t>> firstHalf;
        std::map<int32_t, std::string> venues;
        for (int32_t w = 1; w <= even - 1; ++w)
        {
            std::set<int32_t> seen;
            for (const auto& [h, a] : Week(group, w))
            {
                EXPECT_TRUE(seen.insert(h).second && seen.insert(a).second) << n << " week " << w;
                EXPECT_TRUE(firstHalf.insert({std::min(h, a), std::max(h, a)}).second) << n;
                venues[h] += 'H';
                venues[a] += 'A';
            }
            EXPECT_EQ(Week(group, w + even - 1), Reversed(Week(group, w))) << n << " week " << w;
        }
        EXPECT_EQ(firstHalf.size(), static_cast<size_t>(n * (n - 1) / 2)) << n;
        if (n % 2 == 0)
        {
            int breaks = 0;
            for (const auto& [id, seq] : venues)
                for (size_t i = 1; i < seq.size(); ++i)
                    breaks += seq[i] == seq[i - 1];
            EXPECT_EQ(breaks, n - 2) << n;
        }
    }
}

TEST(QvnFixtureGeneratorTest, OddGroupRestsEachTeamOncePerHalf)
{
    CCompTestWorld world;
    CTraceCapture trace;
    CQvnLeagueGroup group(world.AddEquipos(1, 5), nullptr, 0, 0);
    group.GenerarCalendario(Anchors(CQvnDate(18, 8, 2012)), {}, "liga");
    ASSERT_EQ(group.GetNumJornadas(), 10u);
    std::map<int32_t, int> played;
    for (int32_t w = 1; w <= 5; ++w)
    {
        EXPECT_EQ(Week(group, w).size(), 2u);
        for (const auto& [h, a] : Week(group, w))
        {
            EXPECT_NE(h, 0);
            EXPECT_NE(a, 0);
            ++played[h];
            ++played[a];
        }
    }
    for (int32_t id = 1; id <= 5; ++id)
        EXPECT_EQ(played[id], 4) << id;
    int rests = 0;
    for (const std::string& line : trace.Lines())
        rests += line.find(" descansa") != std::string::npos;
    EXPECT_EQ(rests, 5);
}

TEST(QvnFixtureGeneratorTest, PairedTeamsNeverShareAVenueInAWeek)
{
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        CCompTestWorld world;
        QvSRand(seed);
        CQvnLeagueGroup group(world.AddEquipos(1, 8), nullptr, 0, 0);
        // (3, 99): one team outside the group, no effect.
        group.GenerarCalendario(Anchors(CQvnDate(18, 8, 2012)), {{3, 99}, {1, 4}, {6, 2}}, "liga");
        for (int32_t w = 1; w <= 14; ++w)
        {
            std::map<int32_t, bool> home;
            for (const auto& [h, a] : Week(group, w))
            {
                home[h] = true;
                home[a] = false;
            }
            EXPECT_NE(home[1], home[4]) << "seed " << seed << " week " << w;
            EXPECT_NE(home[6], home[2]) << "seed " << seed << " week " << w;
        }
    }
}

TEST(QvnFixtureGeneratorTest, TwoTeamsPlayTwoWeeks)
{
    CCompTestWorld world;
    CQvnLeagueGroup group(world.AddEquipos(7, 2), nullptr, 0, 0);
    group.GenerarCalendario(Anchors(CQvnDate(18, 8, 2012)), {}, "liga");
    ASSERT_EQ(group.GetNumJornadas(), 2u);
    ASSERT_EQ(Week(group, 1).size(), 1u);
    EXPECT_EQ(Week(group, 2), Reversed(Week(group, 1)));
}

TEST(QvnFixtureGeneratorTest, MatchWeekDatesFollowTheAnchors)
{
    std::vector<CQvnMatchDay> anchors(2);
    anchors[0].m_uNumero = 1;
    anchors[0].m_tFecha = CQvnDate(19, 8, 2012);
    anchors[1].m_uNumero = 18;
    anchors[1].m_tFecha = CQvnDate(6, 1, 2013);
    struct
    {
        int32_t week;
        CQvnDate date;
    } cases[] = {
        {1, CQvnDate(19, 8, 2012)}, {2, CQvnDate(26, 8, 2012)},  {17, CQvnDate(9, 12, 2012)},
        {18, CQvnDate(6, 1, 2013)}, {20, CQvnDate(20, 1, 2013)}, {0, CQvnDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQvnLeagueGroup::GetFechaJornada(c.week, anchors), c.date) << c.week;
}

// Anchors that miss match week 1 would give fixtures without a calendar day:
// nothing is created and the trace says why.
TEST(QvnFixtureGeneratorTest, AnchorsWithoutWeekOneCreateNothing)
{
    CCompTestWorld world;
    CTraceCapture trace;
    std::vector<CQvnMatchDay> anchors(1);
    anchors[0].m_uNumero = 3;
    anchors[0].m_tFecha = CQvnDate(1, 9, 2012);
    CQvnLeagueGroup group(world.AddEquipos(1, 4), nullptr, 0, 0);
    group.GenerarCalendario(anchors, {}, "liga_fr");
    EXPECT_EQ(CQvnPartido::GetCount(), 0);
    EXPECT_TRUE(trace.Contains("#!ERROR: [liga_fr] sin fecha para la jornada 1: no hay calendario"));

    CQvnLeagueGroup empty({}, nullptr, 0, 0);
    empty.GenerarCalendario(Anchors(CQvnDate(18, 8, 2012)), {}, "liga_fr");
    EXPECT_EQ(CQvnPartido::GetCount(), 0);
}
