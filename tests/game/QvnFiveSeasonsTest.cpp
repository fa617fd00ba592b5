// Five seasons of the sample world from three seeds, with a manager who
// only presses continue (his hub's notices evaluated as the screen does, a
// stopping notice mended with its own action, the line-up his assistant
// proposes; sacked, he leaves the rest to the world): in every season no club
// plays twice on one day, both European competitions play out, the league
// results and the market stay within real football's bands; the manager is
// told of every footballer who will leave for want of a contract before he
// leaves, and fields eleven in every match. Every division's last club ends
// within reach of its leader: with at least 10 % of his points in the first
// season, 5 % later, with few groups below 15 %.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Lua/QvnStats.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "game/SeasonFigures.h"
#include "game/SeasonWorld.h"
#include "matchsim/QvnPartePartido.h"

namespace {
class QvnFiveSeasonsLongTest : public ::testing::TestWithParam<uint32_t>
{
protected:
    CSeasonHome m_home;
};

// The notices of a contract about to lapse, and of a youth footballer old
// enough to sign as a professional (at 22 he leaves).
constexpr uint32_t kExpiringNotice = 1154;
constexpr uint32_t kYouthNotice = 1077;

struct SContract
{
    int32_t fin;
    bool youth;
};

// The footballers of the manager's squad and youth.
std::map<uint32_t, SContract> Contracts(CQvnMain& main)
{
    std::map<uint32_t, SContract> out;
    const CQvnEquipo* club = main.GetEquipo(CSeasonWorld::kClub);
    for (const TQvEDArray<CQvnJugador*>* list : {&club->m_arrJugadores, &club->m_arrJuveniles})
        for (CQvnJugador* j : *list)
            out[j->m_uId] = {j->m_iFin, j->m_bJuvenil};
    return out;
}

// What follows the rules as they stand, measured each season (docs/status.md):
// the share of the clubs' footballers aged 30 or more, their wages, the
// largest stored fatigue and morale, the most league goals of one
// footballer in the season (read weekly: the season's end clears them), and
// the footballers on loan.
void PrintWorld(CQvnMain& main, const std::string& when, int goals)
{
    int footballers = 0, old = 0, loans = 0;
    int64_t wages = 0;
    double fatigue = 0.0, morale = 0.0;
    for (const auto& [id, team] : main.m_mapEquipos)
        for (CQvnJugador* j : team->m_arrJugadores)
        {
            ++footballers;
            old += j->GetEdad() >= 30;
            loans += j->m_iCedente != 0;
            wages += j->m_iFicha;
            fatigue = std::max(fatigue, static_cast<double>(j->m_tCansancio.m_fCansancio));
            morale = std::max(morale, static_cast<double>(j->m_tMoral.valor));
        }
    std::printf("%s: %d footballers, %.0f%% aged 30 or more, wages %.1f M a year, largest stored fatigue %.0f "
                "and morale %.0f, most league goals %d, %d on loan\n",
                when.c_str(), footballers, 100.0 * old / std::max(footballers, 1), static_cast<double>(wages) / 1e6,
                fatigue, morale, goals, loans);
}

// Every division's leader and last club, read from the standings each week:
// when the season's end is reached the groups already hold next season's clubs.
struct SGroupEnd
{
    std::string group;
    int32_t leader, last, club;
};

std::vector<SGroupEnd> GroupEnds(CQvnMain& main)
{
    std::vector<SGroupEnd> out;
    for (const char* key : {"liga_es", "liga_it", "liga_fr", "liga_uk", "liga_de"})
        for (const auto& group : static_cast<CQvnLiga*>(main.m_tCompeticiones.GetCompeticion(key))->m_arrGrupos)
        {
            const std::vector<CQvnEquipoLiga> table = group->GetClasificacion(1000);
            if (!table.empty())
                out.push_back({std::string(key) + "/" + std::to_string(group->m_iDivision), table[0].m_iPuntos,
                               table.back().m_iPuntos, table.back().m_pEquipo->m_iId});
        }
    return out;
}

// The last clubs as a share of their leaders' points: the lowest, and how
// many end below 15 % (printed).
struct SLastClubs
{
    double lowest = 1.0;
    int below = 0;
};

SLastClubs LastClubs(const std::vector<SGroupEnd>& ends, int32_t year)
{
    SLastClubs out;
    std::string below;
    for (const SGroupEnd& g : ends)
    {
        if (g.leader == 0)
            continue;
        const double share = static_cast<double>(g.last) / g.leader;
        out.lowest = std::min(out.lowest, share);
        if (share < 0.15)
        {
            ++out.below;
            below += " " + g.group + " club " + std::to_string(g.club) + " " + std::to_string(g.last) + " of " +
                     std::to_string(g.leader);
        }
    }
    std::printf("season %d: the last clubs of %zu groups end with at least %.0f%% of their leaders' points%s%s\n", year,
                ends.size(), 100.0 * out.lowest, below.empty() ? "" : "; below 15%:", below.c_str());
    return out;
}
} // namespace

TEST_P(QvnFiveSeasonsLongTest, EverySeasonPlaysWithinTheBandsAndTheManagerWhoOnlyContinuesFieldsEleven)
{
    CSeasonWorld world;
    CQvnMain& main = world.Main();
    ASSERT_TRUE(world.NewGame(GetParam()));
    world.m_bOnlyContinues = true;
    // Transfers as the weeks see them: a footballer who joins a club that had
    // an offer out for him the week before. The manager's squad and youth on
    // the first Monday of April (a footballer who joined later may leave
    // unannounced) and on the season's last Monday.
    std::map<uint32_t, int32_t> club;
    std::set<std::pair<uint32_t, int32_t>> offers; // footballer, buying club
    int transfers = 0, moves = 0, goals = 0;
    std::map<uint32_t, SContract> april, lastMonday;
    std::vector<SGroupEnd> ends;
    CQvEventManager::GetEvent<CQvProperties>("WeekChange")->SubscribeFn(this, [&](const CQvProperties&) {
        for (const auto& [id, j] : main.m_mapJugadores)
        {
            auto [it, fresh] = club.emplace(j->m_uId, j->m_iEquipo);
            if (!fresh && it->second != j->m_iEquipo && j->m_iEquipo != 0 && j->m_iCedente == 0)
            {
                ++moves;
                transfers += offers.count({j->m_uId, j->m_iEquipo}) ? 1 : 0;
            }
            it->second = j->m_iEquipo;
        }
        offers.clear();
        for (const auto& [id, j] : main.m_mapJugadores)
            for (const CQvnOferta* o : j->m_arrOfertas)
                if (!o->m_bAnalisis && !o->m_bRenovacion && !o->m_bCesion)
                    offers.insert({j->m_uId, static_cast<int32_t>(o->m_uEquipo)});
        for (const auto& [id, j] : main.m_mapJugadores)
            goals = std::max(goals, j->m_pStats ? j->m_pStats->Get("GolesEnLiga") : 0);
        lastMonday = Contracts(main);
        ends = GroupEnds(main);
        const CQvnDate today = main.m_tCalendario.GetDiaActual();
        if (today.Month() == 4 && today.Day() <= 7)
            april = lastMonday;
    });
    const int32_t first = main.m_tCalendario.GetTemporada();
    PrintWorld(main, "the new game", 0);
    for (int season = 0; season < 5; ++season)
    {
        const int32_t year = first + season;
        SCOPED_TRACE("seed " + std::to_string(GetParam()) + ", season " + std::to_string(year));
        if (season > 0)
            world.ContinueSeason();
        const size_t noticesBefore = world.m_vecNotices.size();
        const size_t stuckBefore = world.m_vecStuck.size();
        transfers = moves = goals = 0;
        april.clear();
        ASSERT_TRUE(world.Advance([] { return false; }));
        ASSERT_STREQ(main.m_sNextScreen.c_str(), "Scr_FinalTemporada") << "the manager lost his club";
        ASSERT_EQ(main.m_tCalendario.GetTemporada(), year);

        const std::vector<const CQvnPartido*> played = PlayedInOrder();
        const SDoubleBooked doubleBooked = DoubleBooked(played);
        EXPECT_EQ(doubleBooked.count, 0) << "club-days with two fixtures, the first " << doubleBooked.first;
        // The home share: 53.8 to 55.3 % over the three seeds.
        ExpectLeagueBands(LeagueFigures(main), 0.56);
        // Every division's last club within reach of its leader: 10 % of his
        // points in the first season, and no more than two of the 16 groups
        // below 15 %. Later the squad refresh takes the
        // weakest clubs' footballers for the stronger ones and refills them
        // with youth, and the promoted clubs meet a top division stronger
        // than themselves with their morale capped at the bottom
        // (docs/status.md): at least 5 %, and no more than four of the 16
        // groups below 15 %.
        PrintWorld(main, "season " + std::to_string(year), goals);
        const SLastClubs last = LastClubs(ends, year);
        EXPECT_EQ(ends.size(), 16u);
        EXPECT_GE(last.lowest, season == 0 ? 0.10 : 0.05);
        EXPECT_LE(last.below, season == 0 ? 2 : 4);
        for (const char* key : {"copa_europa", "liga_europa"})
        {
            CQvnCompeticion* c = main.m_tCompeticiones.GetCompeticion(key);
            ASSERT_NE(c, nullptr) << key;
            EXPECT_TRUE(c->m_bStarted && c->m_bFinished && c->GetCampeon()) << key;
        }
        std::printf("season %d: %d transfers, %d moves between clubs in all\n", year, transfers, moves);
        EXPECT_GE(transfers, 150);
        EXPECT_LE(transfers, 500);

        // A manager who never renews a contract can be sacked: the season
        // plays out without him, and what follows is no longer his.
        if (world.m_tSacked.IsValidDate())
        {
            std::printf("season %d: the board sacked the manager on %s; the season played out without him\n", year,
                        world.m_tSacked.ToString().c_str());
            EXPECT_EQ(main.m_vecUsers[0]->GetEquipo(), nullptr);
            break;
        }
        // The manager's side: eleven on the pitch in every match.
        int matches = 0, short11 = 0;
        for (const CQvnPartido* p : played)
            for (bool home : {true, false})
                if ((home ? p->GetEquipoLocalId() : p->GetEquipoVisitanteId()) == CSeasonWorld::kClub &&
                    p->GetPrimeraParte())
                {
                    ++matches;
                    short11 += p->GetPrimeraParte()->GetTitularesInicio(home).size() < 11;
                }
        EXPECT_GE(matches, 38);
        EXPECT_EQ(short11, 0) << "of " << matches << " matches started with fewer than eleven";
        // Every footballer who left at the season's end for want of a
        // contract was announced in the season.
        std::map<uint32_t, std::set<uint32_t>> warned; // by notice
        for (size_t i = noticesBefore; i < world.m_vecNotices.size(); ++i)
            warned[world.m_vecNotices[i].id].insert(world.m_vecNotices[i].players.begin(),
                                                    world.m_vecNotices[i].players.end());
        const std::map<uint32_t, SContract> now = Contracts(main);
        int lapsed = 0, unwarned = 0;
        std::string first;
        for (const auto& [id, contract] : april)
            if (lastMonday.count(id) && !now.count(id) && main.GetJugador(static_cast<int32_t>(id))->m_iEquipo == 0 &&
                (contract.youth || contract.fin - year <= 1))
            {
                ++lapsed;
                if (warned[contract.youth ? kYouthNotice : kExpiringNotice].count(id) == 0 && ++unwarned == 1)
                    first = std::to_string(id) + (contract.youth ? " (youth, " : " (contract to ") +
                            std::to_string(contract.youth ? main.GetJugador(static_cast<int32_t>(id))->GetEdad()
                                                          : contract.fin) +
                            ", " + (lastMonday.at(id).youth ? "youth" : "not youth") + " on the last Monday)";
            }
        const CQvnEquipo* mine = main.GetEquipo(CSeasonWorld::kClub);
        std::printf("season %d: the manager's squad %u and %u youth at the end, %d left for want of a contract "
                    "(%d unannounced), %zu notices, %zu stops he could not mend\n",
                    year, mine->m_arrJugadores.count, mine->m_arrJuveniles.count, lapsed, unwarned,
                    world.m_vecNotices.size() - noticesBefore, world.m_vecStuck.size() - stuckBefore);
        EXPECT_EQ(unwarned, 0) << "of " << lapsed << " who left were not announced, the first " << first;
    }
    CQvEventManager::GetEvent<CQvProperties>("WeekChange")->Unsubscribe(this);
}

INSTANTIATE_TEST_SUITE_P(Seeds, QvnFiveSeasonsLongTest, ::testing::Values(5150u, 2718u, 31337u));
