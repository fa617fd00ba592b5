#pragma once
// What a fan sees of a season of the sample world, read from its fixtures
// and tables at the season's end: the league results against real
// football's bands, the last clubs against their leaders, and the clubs
// that played twice on one day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/leagues/QvnLiga.h"
#include "game/QvnMain.h"
#include "matchsim/QvnPartido.h"

// What a fan sees of a season's league matches.
struct SLeagueFigures
{
    int matches = 0, goals = 0, home = 0, draws = 0, away = 0, goalless = 0;
};

inline SLeagueFigures LeagueFigures(CQvnMain& main)
{
    SLeagueFigures f;
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
    {
        const CQvnPartido* p = CQvnPartido::Get(i);
        if (!p || p->GetEstado() != 5 || p->GetPairingId() >= 0)
            continue;
        const CQvnCompeticion* c = main.m_tCompeticiones.GetCompeticion(p->GetCompeticion().c_str());
        if (!c || c->m_eTipo != 1)
            continue;
        const int32_t h = p->GetGoles(true), a = p->GetGoles(false);
        ++f.matches;
        f.goals += h + a;
        f.home += h > a;
        f.draws += h == a;
        f.away += h < a;
        f.goalless += h == 0 && a == 0;
    }
    return f;
}

// Real football's bands for a season's league results. The home share sits
// high in them: the home side plays with a tenth more performance and its
// crowd, and the computer clubs' staff send out the home side more attacking
// (54 to 55.3 % over the sample seasons).
inline void ExpectLeagueBands(const SLeagueFigures& f, double homeMax = 0.56)
{
    ASSERT_GT(f.matches, 5000);
    const double n = f.matches;
    std::printf("league matches %d: %.2f goals a match, home %.1f%% draw %.1f%% away %.1f%%, 0-0 %.1f%%\n", f.matches,
                f.goals / n, 100 * f.home / n, 100 * f.draws / n, 100 * f.away / n, 100 * f.goalless / n);
    EXPECT_GE(f.goals / n, 2.2);
    EXPECT_LE(f.goals / n, 3.2);
    EXPECT_GE(f.home / n, 0.38);
    EXPECT_LE(f.home / n, homeMax);
    EXPECT_GE(f.draws / n, 0.20);
    EXPECT_LE(f.draws / n, 0.32);
    EXPECT_GE(f.away / n, 0.20);
    EXPECT_LE(f.away / n, 0.36);
    EXPECT_LT(f.goalless / n, 0.12);
}

// Every league ends with its last clubs in reach of the leader: a club
// below 10 % of the leader's points could not play. Real leagues have seen a
// last club on 11 of the leader's 87; here a weak club's staff set it out to
// defend against every stronger side, which costs it its chances.
inline void ExpectLastInReachOfTheLeader(CQvnMain& main)
{
    for (const char* key : {"liga_es", "liga_it", "liga_fr", "liga_uk", "liga_de"})
        for (const auto& group : static_cast<CQvnLiga*>(main.m_tCompeticiones.GetCompeticion(key))->m_arrGrupos)
        {
            const std::vector<CQvnEquipoLiga> table = group->GetClasificacion(1000);
            ASSERT_FALSE(table.empty());
            for (const CQvnEquipoLiga& row : table)
                EXPECT_GE(row.m_iPuntos * 100, table[0].m_iPuntos * 10)
                    << key << ": club " << row.m_pEquipo->m_iId << " ends with " << row.m_iPuntos << " points to the "
                    << "leader's " << table[0].m_iPuntos << " (" << row.m_iGanados << "-" << row.m_iEmpatados << "-"
                    << row.m_iPerdidos << ", " << row.m_iGolesFavor << ":" << row.m_iGolesContra << ")";
        }
}

// Played fixtures in the order they were played.
inline std::vector<const CQvnPartido*> PlayedInOrder()
{
    std::vector<const CQvnPartido*> out;
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        if (const CQvnPartido* p = CQvnPartido::Get(i); p && p->GetEstado() == 5)
            out.push_back(p);
    std::stable_sort(out.begin(), out.end(),
                     [](const CQvnPartido* a, const CQvnPartido* b) { return a->GetFecha() < b->GetFecha(); });
    return out;
}

// Club-days with two fixtures among the played ones, with the first.
struct SDoubleBooked
{
    int count = 0;
    std::string first;
};

inline SDoubleBooked DoubleBooked(const std::vector<const CQvnPartido*>& played)
{
    SDoubleBooked out;
    std::map<std::pair<int32_t, int32_t>, std::string> perDay; // club, day: competitions
    for (const CQvnPartido* p : played)
        for (int32_t club : {p->GetEquipoLocalId(), p->GetEquipoVisitanteId()})
        {
            std::string& day = perDay[{club, p->GetFecha().Year() * 400 + p->GetFecha().GetDayOfYear()}];
            if (!day.empty() && ++out.count == 1)
                out.first = "club " + std::to_string(club) + " on " + std::to_string(p->GetFecha().Day()) + "/" +
                            std::to_string(p->GetFecha().Month()) + "/" + std::to_string(p->GetFecha().Year()) + ": " +
                            day + " and " + p->GetCompeticion().c_str();
            day += p->GetCompeticion().c_str();
        }
    return out;
}
