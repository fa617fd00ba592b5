// Three seasons of the sample world: every European competition qualifies the
// count its draw needs, is drawn and is played to a champion in each, not
// only in the season whose pots the definitions give; and each season's
// results go into the manager's career record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/SeasonWorld.h"

namespace {
class QvnSeasonEuropeTest : public ::testing::Test
{
protected:
    CSeasonHome m_home;
};

struct SEuropean
{
    const char* key;
    size_t clubs; // the draw's count
    int fixtures; // groups of four in home and away games, then the knock-out
};
// Cup: 8 groups, a round of 16 on; league: 12 groups, a round of 32 on; the
// super cup: one match of the two holders.
const SEuropean kEuropean[] = {
    {"copa_europa", 32, 8 * 12 + (8 + 4 + 2) * 2 + 1},
    {"liga_europa", 48, 12 * 12 + (16 + 8 + 4 + 2) * 2 + 1},
    {"supercopa_europa", 0, 1},
};

// Played fixtures of a competition dated in the season that starts in July
// of `year`.
int PlayedIn(const char* key, int32_t year)
{
    const CQvnDate from(1, 7, year), to(1, 7, year + 1);
    int n = 0;
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        if (const CQvnPartido* p = CQvnPartido::Get(i);
            p && p->GetEstado() == 5 && p->GetCompeticion() == key && !(p->GetFecha() < from) && p->GetFecha() < to)
            ++n;
    return n;
}

// Cards a league match in the season that starts in July of `year`.
void PrintCards(CQvnMain& main, int32_t year)
{
    const CQvnDate from(1, 7, year), to(1, 7, year + 1);
    int matches = 0, yellow = 0, red = 0;
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
    {
        const CQvnPartido* p = CQvnPartido::Get(i);
        if (!p || p->GetEstado() != 5 || p->GetFecha() < from || !(p->GetFecha() < to))
            continue;
        const CQvnCompeticion* c = main.m_tCompeticiones.GetCompeticion(p->GetCompeticion().c_str());
        if (!c || c->m_eTipo != QVN_TIPO_COMPETICION_LIGA)
            continue;
        ++matches;
        for (bool home : {true, false})
        {
            yellow += static_cast<int>(p->GetAmarillas(home).size());
            red += static_cast<int>(p->GetRojas(home).size());
        }
    }
    if (matches)
        std::printf("season %d: %d league matches, %.2f yellow and %.3f red cards a match\n", year, matches,
                    static_cast<double>(yellow) / matches, static_cast<double>(red) / matches);
}
} // namespace

TEST_F(QvnSeasonEuropeTest, EveryEuropeanCompetitionIsPlayedAndTheManagersRecordKeptInEachOfThreeSeasons)
{
    CSeasonWorld world;
    CQvnMain& main = world.Main();
    ASSERT_TRUE(world.NewGame(20121));
    // The market's loans as the weeks see them: footballers on a loan list,
    // loan requests made and loans that began.
    std::map<uint32_t, int32_t> lender;
    std::set<const CQvnOferta*> requests;
    int listed = 0, begun = 0;
    CQvEventManager::GetEvent<CQvProperties>("WeekChange")->SubscribeFn(this, [&](const CQvProperties&) {
        int now = 0;
        for (const auto& [id, j] : main.m_mapJugadores)
        {
            now += j->m_bCedible ? 1 : 0;
            for (const CQvnOferta* o : j->m_arrOfertas)
                if (o->m_bCesion && !o->m_bAnalisis)
                    requests.insert(o);
            int32_t& before = lender[j->m_uId];
            begun += before == 0 && j->m_iCedente != 0 ? 1 : 0;
            before = j->m_iCedente;
        }
        listed = std::max(listed, now);
    });
    const int32_t first = main.m_tCalendario.GetTemporada();
    for (int season = 0; season < 3; ++season)
    {
        if (season > 0)
            world.ContinueSeason();
        // (The season's number turns when the day loop sets the season up.)
        const int32_t year = first + season;
        ASSERT_TRUE(world.Advance([] { return false; }));
        ASSERT_STREQ(main.m_sNextScreen.c_str(), "Scr_FinalTemporada") << "season " << season;
        ASSERT_EQ(main.m_tCalendario.GetTemporada(), year);
        ExpectManagerRecord(main, year, true);
        PrintCards(main, year);
        std::printf("season %d: at most %d footballers on loan lists in a week, %zu loan requests, %d loans begun\n",
                    year, listed, requests.size(), begun);
        listed = begun = 0;
        requests.clear();
        for (const SEuropean& e : kEuropean)
        {
            CQvnCompeticion* c = main.m_tCompeticiones.GetCompeticion(e.key);
            ASSERT_NE(c, nullptr) << e.key;
            SCOPED_TRACE(std::string(e.key) + " in season " + std::to_string(season));
            EXPECT_TRUE(c->m_bStarted);
            EXPECT_TRUE(c->m_bFinished);
            EXPECT_NE(c->GetCampeon(), nullptr);
            EXPECT_EQ(PlayedIn(e.key, year), e.fixtures);
            if (!e.clubs)
                continue;
            std::vector<CQvnEquipo*> clubs;
            c->GetEquipos(clubs);
            EXPECT_EQ(clubs.size(), e.clubs);
            EXPECT_EQ(std::set<CQvnEquipo*>(clubs.begin(), clubs.end()).size(), e.clubs) << "a club drawn twice";
        }
        // No club plays both European competitions in one season.
        std::vector<CQvnEquipo*> cup, league;
        main.m_tCompeticiones.GetCompeticion("copa_europa")->GetEquipos(cup);
        main.m_tCompeticiones.GetCompeticion("liga_europa")->GetEquipos(league);
        for (CQvnEquipo* team : league)
            EXPECT_EQ(std::count(cup.begin(), cup.end(), team), 0) << team->m_iId << " in season " << season;
    }
    CQvEventManager::GetEvent<CQvProperties>("WeekChange")->Unsubscribe(this);
}
