// The preseason friendlies: the five dates, the opponent pools by tier,
// relaxation and the least-used fallback, and the day loop's step.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "competitions/EuropaTestWorld.h"
#include "competitions/friendlies/QvnAmistosos.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartido.h"

namespace {
// Two countries of twenty clubs, two of each tier (ids 100 + 10 * tier + k
// and 200 + ...), each country with a league of one division.
struct SMundo
{
    CEuropaWorld world;
    std::vector<std::unique_ptr<CTestLiga>> ligas;

    SMundo()
    {
        for (int32_t pais = 0; pais < 2; ++pais)
        {
            std::vector<CQvnEquipo*> clubs;
            for (int32_t tier = 0; tier < 10; ++tier)
                for (int32_t k = 0; k < 2; ++k)
                    clubs.push_back(world.Club(100 * (pais + 1) + 10 * tier + k, pais, tier));
            auto league = std::make_unique<CTestLiga>(pais ? "liga_it" : "liga_es");
            league->Construir(clubs, {});
            world.m_mapLigas[pais] = league.get();
            ligas.push_back(std::move(league));
        }
    }
};

std::vector<CQvnPartido*> Amistosos(const CQvnDate& date, int32_t club)
{
    std::vector<CQvnPartido*> out;
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        if (CQvnPartido* p = CQvnPartido::Get(i); p && p->GetCompeticion() == "amistosa" && p->GetFecha() == date &&
                                                  (p->GetEquipoLocalId() == club || p->GetEquipoVisitanteId() == club))
            out.push_back(p);
    return out;
}
} // namespace

TEST(QvnAmistososTest, FiveAugustDates)
{
    struct SCase
    {
        int32_t year;
        std::vector<CQvnDate> dates;
    };
    const SCase cases[] = {
        // 1 August 2012 is a Wednesday.
        {2012, {{5, 8, 2012}, {8, 8, 2012}, {12, 8, 2012}, {19, 8, 2012}, {26, 8, 2012}}},
        // 1 August 2010 is a Sunday.
        {2010, {{1, 8, 2010}, {4, 8, 2010}, {8, 8, 2010}, {15, 8, 2010}, {22, 8, 2010}}},
    };
    for (const SCase& c : cases)
    {
        CEuropaWorld world;
        world.m_iTemporada = c.year;
        CQvnAmistosos scheduler;
        scheduler.InitFechas();
        EXPECT_EQ(std::vector<CQvnDate>(scheduler.m_atFechas, scheduler.m_atFechas + 5), c.dates) << c.year;
    }
}

TEST(QvnAmistososTest, OpponentPoolsByTier)
{
    SMundo m;
    CQvnAmistosos scheduler;
    scheduler.InitFechas();
    scheduler.InitCandidatos(0);
    // Foreign pools hold only tiers A-D of the other country.
    EXPECT_EQ(scheduler.m_arrExtranjeros[0].size(), 2u);
    EXPECT_EQ(scheduler.m_arrLocales[9].size(), 2u);

    struct SCase
    {
        int32_t club;
        uint32_t n;
        std::vector<int32_t> allowed;
    };
    const SCase cases[] = {
        {181, 1, {180}},                                    // tier I, second friendly: home tier I
        {100, 4, {200, 201, 110, 111}},                     // tier A, fifth: foreign A, home B
        {150, 1, {160, 161, 170, 171}},                     // tier F, second: home G, H
        {130, 4, {110, 111, 120, 121, 210, 211, 220, 221}}, // tier D, fifth: home B, C, foreign B, C
    };
    // A cup tie on the first date keeps 191 out of that date's draws.
    QvnComp::AddPartido(scheduler.m_atFechas[0], m.world.Equipo(191), m.world.Equipo(121), 0x2, "copa_es", 0);
    for (int draw = 0; draw < 8; ++draw)
    {
        scheduler.Programar(nullptr);
        scheduler.m_pEquipo = m.world.Equipo(180);
        EXPECT_EQ(scheduler.ElegirRival(0, 0), m.world.Equipo(190));
    }
    for (const SCase& c : cases)
        for (int draw = 0; draw < 8; ++draw)
        {
            scheduler.Programar(nullptr);
            scheduler.m_pEquipo = m.world.Equipo(c.club);
            CQvnEquipo* rival = scheduler.ElegirRival(c.n, 0);
            ASSERT_NE(rival, nullptr);
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), rival->m_iId), c.allowed.end())
                << c.club << " got " << rival->m_iId;
            EXPECT_NE(rival->m_iId, c.club);
        }
}

TEST(QvnAmistososTest, ExhaustedPoolsRelaxForManagersAndFallBackForTheOthers)
{
    SMundo m;
    CQvnAmistosos scheduler;
    scheduler.InitFechas();
    scheduler.InitCandidatos(0);
    // Tier I's only pool for its first friendly (home J) without its clubs.
    scheduler.m_setExcluidos = {m.world.Equipo(190), m.world.Equipo(191)};
    for (auto& entry : scheduler.m_mapTally)
        entry.second = 5;
    scheduler.m_mapTally[m.world.Equipo(140)] = 1;
    // The club itself has the smallest tally: it never becomes its own rival.
    scheduler.m_mapTally[m.world.Equipo(181)] = 0;
    scheduler.m_pEquipo = m.world.Equipo(181);
    CQvnEquipo* rival = scheduler.ElegirRival(0, 0);
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->m_iId, 140);
    EXPECT_EQ(scheduler.m_mapTally[rival], 2u);
    // Nor a club that plays that day, however little chosen.
    QvnComp::AddPartido(scheduler.m_atFechas[0], m.world.Equipo(140), m.world.Equipo(100), 0x2, "copa_es", 0);
    scheduler.m_mapTally[m.world.Equipo(140)] = 0;
    scheduler.m_mapTally[m.world.Equipo(100)] = 0;
    rival = scheduler.ElegirRival(0, 0);
    ASSERT_NE(rival, nullptr);
    EXPECT_TRUE(rival->m_iId != 140 && rival->m_iId != 100 && rival->m_iId != 181) << rival->m_iId;
    EXPECT_EQ(scheduler.m_setExcluidos.count(rival), 0u) << rival->m_iId;
    // And the club itself, booked that day, gets no opponent for it.
    scheduler.m_pEquipo = m.world.Equipo(140);
    EXPECT_EQ(scheduler.ElegirRival(0, 0), nullptr);
    scheduler.m_pEquipo = m.world.Equipo(181);

    // A manager's club steps one tier at a time towards A: J, then I
    // (itself and 180, excluded), then H.
    CQvnUser manager;
    m.world.Equipo(181)->SetUser(&manager);
    scheduler.m_setExcluidos.insert({m.world.Equipo(180)});
    rival = scheduler.ElegirRival(0, 0);
    ASSERT_NE(rival, nullptr);
    EXPECT_TRUE(rival->m_iId == 170 || rival->m_iId == 171) << rival->m_iId;
    m.world.Equipo(181)->SetUser(nullptr);
}

TEST(QvnAmistososTest, DayLoopStepGivesEveryComputerClubItsFriendlies)
{
    SMundo m;
    CQvnUser manager;
    CQvnEquipo* user = m.world.Equipo(111);
    user->SetUser(&manager);
    m.world.m_arrUsuarios = {user};
    CQvnAmistosos dates;
    dates.InitFechas();
    // An earlier friendly of 150 and 151 on the first date, and a super cup
    // of 100 and 101 on the second.
    QvnComp::AddPartido(dates.m_atFechas[0], m.world.Equipo(151), m.world.Equipo(150), 1, "amistosa", 0);
    QvnComp::AddPartido(dates.m_atFechas[1], m.world.Equipo(100), m.world.Equipo(101), 0x2000, "supercopa_es", 0);

    CQvnAmistosos::ProgramarTemporada();

    // 39 computer clubs: on each date one is left over, none plays twice.
    int without[5] = {};
    for (auto& entry : m.world.m_mapEquipos)
    {
        CQvnEquipo* club = entry.second.get();
        for (uint32_t n = 0; n < 5; ++n)
        {
            const std::vector<CQvnPartido*> fixtures = Amistosos(dates.m_atFechas[n], club->m_iId);
            for (CQvnPartido* p : fixtures)
            {
                EXPECT_NE(p->GetEquipoLocalId(), p->GetEquipoVisitanteId());
                EXPECT_EQ(p->GetFlags(), n == 4 ? CQvnPartido::FLAG_PRETEMPORADA : CQvnPartido::FLAG_LIGA);
            }
            const bool superCup = n == 1 && (club->m_iId == 100 || club->m_iId == 101);
            if (club == user || superCup)
                EXPECT_TRUE(fixtures.empty()) << club->m_iId << " on date " << n;
            else
            {
                EXPECT_LE(fixtures.size(), 1u) << club->m_iId << " on date " << n;
                without[n] += fixtures.empty();
            }
        }
    }
    for (uint32_t n = 0; n < 5; ++n)
        EXPECT_EQ(without[n], 1) << "date " << n;
    // The earlier friendly is kept, not doubled.
    int32_t between = 0;
    for (CQvnPartido* p : Amistosos(dates.m_atFechas[0], 150))
        between += p->GetEquipoLocalId() + p->GetEquipoVisitanteId() == 301;
    EXPECT_EQ(between, 1);
    user->SetUser(nullptr);
}
