// National leagues over generated worlds: whole seasons with their
// play-offs, promotion and relegation, European places and the saved
// play-offs; the international league's weekly schedule.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "competitions/CompTestWorld.h"
#include "competitions/cups/QvnCopasNacionales.h"
#include "competitions/leagues/QvnLigaES.h"
#include "competitions/leagues/QvnLigaInternacional.h"
#include "competitions/leagues/QvnLigasNacionales.h"
#include "core/QvProperties.h"
#include "gamedata/QvnJObject.h"
#include "support/TraceCapture.h"

namespace {
class CWorld : public CCompTestWorld
{
public:
    void QuitarPartido(CQvnPartido* fixture) override { m_arrQuitados.push_back(fixture); }
    std::vector<CQvnPartido*> m_arrQuitados;
    int32_t GetTemporadaInicial() override { return 2012; }
    CQvnEquipo* GetCampeonCopaEuropa() override { return m_pCampeonEuropa; }
    CQvnEquipo* m_pCampeonEuropa = nullptr;
};

std::vector<int32_t> IdsLigasNacionales(const std::vector<CQvnEquipo*>& teams)
{
    std::vector<int32_t> ids;
    for (const CQvnEquipo* t : teams)
        ids.push_back(t ? t->m_iId : 0);
    return ids;
}

std::vector<int32_t> Rango(int32_t first, int32_t count)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i)
        ids.push_back(first + i);
    return ids;
}

// A definition with divisions "1", "2" and the reserve division, team ids
// 100 + position, 200 + position and 300 + position, and weekly match weeks
// from Saturday 18 August 2012.
std::string Definicion(int32_t n0, int32_t n1, const char* reserve, int32_t nBag)
{
    auto division = [](const char* name, int32_t base, int32_t n) {
        std::string s = std::string("<division name=\"") + name + "\">";
        for (int32_t i = 1; i <= n; ++i)
            s += "<equipo>" + std::to_string(base + i) + "</equipo>";
        return s + "</division>";
    };
    return "<competicion><liga>" + division("1", 100, n0) + division("2", 200, n1) + division(reserve, 300, nBag) +
           "</liga><week num=\"1\" date=\"18/8/2012\" week_day=\"sat\"/></competicion>";
}

void Cargar(CWorld& world, CQvnLiga& league, const std::string& xml, int32_t n0, int32_t n1, int32_t nBag)
{
    for (int32_t i = 1; i <= n0; ++i)
        world.AddEquipo(100 + i);
    for (int32_t i = 1; i <= n1; ++i)
        world.AddEquipo(200 + i);
    for (int32_t i = 1; i <= nBag; ++i)
        world.AddEquipo(300 + i);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    league.LoadDefinition(doc.child("competicion"));
}

// Plays every league fixture of the season: the lower team id wins 1-0, so
// every table ends in id order.
void JugarLiga(CWorld& world, CQvnLiga& league)
{
    std::vector<CQvnPartido*> fixtures;
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        if (CQvnPartido* p = CQvnPartido::Get(i); p->GetPairingId() == -1)
            fixtures.push_back(p);
    for (CQvnPartido* p : fixtures)
    {
        world.m_tHoy = p->GetFecha();
        const bool homeWins = p->GetEquipoLocalId() < p->GetEquipoVisitanteId();
        p->SetGoles(homeWins ? 1 : 0, homeWins ? 0 : 1);
        league.OnPartidoJugado(p);
    }
}

// Plays a tie's fixtures so that `winner` takes every match 2-0.
void JugarPairing(CWorld& world, CQvnLiga& league, const CQvnPairing& tie, int32_t winner)
{
    for (CQvnPartido* p : {tie.m_pIda, tie.m_pVuelta})
    {
        if (!p)
            continue;
        world.m_tHoy = p->GetFecha();
        const bool home = p->GetEquipoLocalId() == winner;
        p->SetGoles(home ? 2 : 0, home ? 0 : 2);
        league.OnPartidoJugado(p);
    }
}

void Sortear(CQvnLiga& league, const CQvnDate& day)
{
    CQvProperties bag;
    bag.Set<CQvnDate>("Day", day);
    league.OnSorteo(bag);
}

int32_t EventosFinal(const CWorld& world, int32_t value)
{
    int32_t n = 0;
    for (const auto& e : world.m_arrEventos)
        n += e.type == QvnComp::MAINEVENT_SHOWPANTALLA_FINALCOMPETICION && e.value == value;
    return n;
}

std::vector<int32_t> Pareja(const CQvnPairing& tie)
{
    return {tie.m_pIda->GetEquipoLocalId(), tie.m_pIda->GetEquipoVisitanteId()};
}
} // namespace

TEST(QvnLigasNacionalesTest, GermanSeasonWithBothPlayOffs)
{
    CWorld world;
    CQvnLigaDE league;
    Cargar(world, league, Definicion(18, 18, "3", 4), 18, 18, 4);
    ASSERT_EQ(league.m_arrGrupos.size(), 2u);
    EXPECT_EQ(IdsLigasNacionales(league.m_arrBolsa), (std::vector<int32_t>{301, 302, 303, 304}));
    EXPECT_EQ(world.Equipo(302)->m_uDivision, 2);
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(302)).m_iDivision, 4);

    league.InitTemporada(2012);
    // First season: the definition's last three and first three of each
    // division count as promoted or relegated.
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(116)).m_iDivision, 1);
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(201)).m_iPosicion, 15);
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(218)).m_iDivision, 2);
    // 2 x 306 league fixtures and two two-legged ties.
    EXPECT_EQ(CQvnPartido::GetCount(), 616);
    CQvnPairing* t0 = league.m_aPlayOff[0].GetPairing(0);
    CQvnPairing* t1 = league.m_aPlayOff[1].GetPairing(1);
    ASSERT_TRUE(t0 && t1);
    // Match week 34 is Saturday 6 April 2013; two weeks on, the Sunday, then
    // the next Sunday.
    EXPECT_EQ(t0->m_pIda->GetFecha(), CQvnDate(21, 4, 2013));
    EXPECT_EQ(t0->m_pVuelta->GetFecha(), CQvnDate(28, 4, 2013));
    EXPECT_EQ(t0->m_pIda->GetFlags(), 0x2002u);
    ASSERT_EQ(league.m_arrSorteos.size(), 1u);
    EXPECT_EQ(league.m_arrSorteos[0].m_tFecha, CQvnDate(13, 4, 2013));

    JugarLiga(world, league);
    EXPECT_EQ(IdsLigasNacionales(league.GetGroup(0, 0)->m_vEquipos), Rango(101, 18));
    EXPECT_FALSE(league.m_bFinished);
    const CQvnEquipo* thirdBag = league.m_arrBolsa[2];
    Sortear(league, CQvnDate(13, 4, 2013));
    auto sides = Pareja(*t0);
    EXPECT_TRUE((sides == std::vector<int32_t>{116, 203}) || (sides == std::vector<int32_t>{203, 116}));
    sides = Pareja(*t1);
    EXPECT_TRUE((sides == std::vector<int32_t>{216, thirdBag->m_iId}) ||
                (sides == std::vector<int32_t>{thirdBag->m_iId, 216}));
    EXPECT_EQ(t0->m_pVuelta->GetEquipoLocalId(), t0->m_pIda->GetEquipoVisitanteId());

    // The 3rd of division 1 goes up; the 16th of division 1 stays up.
    JugarPairing(world, league, *t0, 203);
    EXPECT_FALSE(league.m_bFinished);
    JugarPairing(world, league, *t1, 216);
    EXPECT_TRUE(league.m_bFinished);
    EXPECT_EQ(EventosFinal(world, 0), 1);
    EXPECT_EQ(EventosFinal(world, 1), 1);

    const std::vector<CQvnEquipo*> bag = league.m_arrBolsa;
    league.FinalTemporada();
    std::vector<int32_t> top = Rango(101, 15);
    top.insert(top.end(), {201, 202, 203});
    EXPECT_EQ(IdsLigasNacionales(league.GetGroup(0, 0)->m_vEquipos), top);
    std::vector<int32_t> second = {116, 117, 118};
    for (int32_t id = 204; id <= 215; ++id)
        second.push_back(id);
    second.insert(second.end(), {bag[0]->m_iId, bag[1]->m_iId, 216});
    EXPECT_EQ(IdsLigasNacionales(league.GetGroup(1, 0)->m_vEquipos), second);
    EXPECT_EQ(IdsLigasNacionales(league.m_arrBolsa), (std::vector<int32_t>{thirdBag->m_iId, 217, 218, bag[3]->m_iId}));
    EXPECT_EQ(world.Equipo(203)->m_uDivision, 0);
    EXPECT_EQ(world.Equipo(116)->m_uDivision, 1);
    EXPECT_EQ(world.Equipo(218)->m_uDivision, 2);
    EXPECT_EQ(bag[0]->m_uDivision, 1);
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(116)).m_iPosicion, 15);
    EXPECT_EQ(league.m_arrRanking[15]->m_iId, 201);

    // The next season starts with undecided play-offs.
    league.InitTemporada(2013);
    EXPECT_EQ(league.m_aPlayOff[0].GetPairing(0)->GetWinner(), nullptr);
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(201)).m_iDivision, 1);
}

TEST(QvnLigasNacionalesTest, GermanPlayOffSavedAndLoaded)
{
    CWorld world;
    CQvnLigaDE league;
    const std::string xml = Definicion(18, 18, "3", 4);
    Cargar(world, league, xml, 18, 18, 4);
    league.InitTemporada(2012);
    JugarLiga(world, league);
    Sortear(league, CQvnDate(13, 4, 2013));
    JugarPairing(world, league, *league.m_aPlayOff[0].GetPairing(0), 116);
    CQvnJParam root;
    league.Save(&root);

    CQvnLigaDE loaded;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    loaded.LoadDefinition(doc.child("competicion"));
    loaded.Load(&root);
    const CQvnPairing* tie = loaded.m_aPlayOff[0].GetPairing(0);
    ASSERT_TRUE(tie && tie->m_pVuelta);
    EXPECT_EQ(tie->GetWinner(), world.Equipo(116));
    EXPECT_EQ(loaded.m_aPlayOff[1].GetPairing(1)->GetWinner(), nullptr);
    EXPECT_EQ(IdsLigasNacionales(loaded.m_arrBolsa), IdsLigasNacionales(league.m_arrBolsa));
    EXPECT_EQ(IdsLigasNacionales(loaded.GetGroup(1, 0)->m_vEquipos), Rango(201, 18));
    EXPECT_NE(loaded.GetGroup(0, 0)->GetSorter(), nullptr);
    EXPECT_EQ(loaded.GetPartidoIda(tie->m_pVuelta), tie->m_pIda);
    EXPECT_EQ(loaded.GetPartidoIda(tie->m_pIda), nullptr);
}

TEST(QvnLigasNacionalesTest, FrenchSeasonEndsWithTheLastWeek)
{
    CWorld world;
    CQvnLigaFR league;
    Cargar(world, league, Definicion(8, 8, "3", 3), 8, 8, 3);
    league.InitTemporada(2012);
    EXPECT_TRUE(league.m_arrSorteos.empty());
    JugarLiga(world, league);
    EXPECT_TRUE(league.m_bFinished);
    EXPECT_EQ(EventosFinal(world, 0), 1);
    EXPECT_EQ(EventosFinal(world, 1), 1);
    const std::vector<CQvnEquipo*> bag = league.m_arrBolsa;
    league.FinalTemporada();
    EXPECT_EQ(IdsLigasNacionales(league.GetGroup(0, 0)->m_vEquipos),
              (std::vector<int32_t>{101, 102, 103, 104, 105, 201, 202, 203}));
    EXPECT_EQ(IdsLigasNacionales(league.GetGroup(1, 0)->m_vEquipos),
              (std::vector<int32_t>{106, 107, 108, 204, 205, bag[0]->m_iId, bag[1]->m_iId, bag[2]->m_iId}));
    EXPECT_EQ(IdsLigasNacionales(league.m_arrBolsa), (std::vector<int32_t>{206, 207, 208}));

    // Final results once the season has moved the teams.
    CQvnLiga::TFinalResult result;
    league.GetFinalResult(1, result);
    int32_t up = 0, down = 0;
    for (const auto& [team, r] : result)
    {
        up += r == CQvnLiga::RESULT_Ascenso;
        down += r == CQvnLiga::RESULT_Descenso;
    }
    // Up: the three promoted to division 0 and the three newcomers from the
    // reserve division; down: the three sent to the reserve division.
    EXPECT_EQ(up, 6);
    EXPECT_EQ(down, 3);
}

TEST(QvnLigasNacionalesTest, EnglishPlayOffAndDivisionOrder)
{
    CWorld world;
    CQvnLigaUK league;
    // 24 teams in division 1 play 46 match weeks.
    Cargar(world, league, Definicion(20, 24, "3", 3), 20, 24, 3);
    league.InitTemporada(2012);
    ASSERT_EQ(league.GetGroup(1, 0)->GetNumJornadas(), 46u);
    CQvnPairing* final = league.m_tPlayOff.GetPairing(0);
    CQvnPairing* semi0 = league.m_tPlayOff.GetPairing(1);
    CQvnPairing* semi1 = league.m_tPlayOff.GetPairing(2);
    ASSERT_TRUE(final && semi0 && semi1);
    EXPECT_EQ(final->m_pVuelta, nullptr);
    EXPECT_EQ(final->m_pIda->GetFlags(), 0x2000u);
    EXPECT_EQ(semi0->m_pIda->GetFecha().GetDayOfWeek(), 6);
    EXPECT_EQ(semi0->m_pVuelta->GetFecha().GetDayOfWeek(), 2);
    EXPECT_EQ(final->m_pIda->GetFecha().GetDayOfWeek(), 6);

    JugarLiga(world, league);
    EXPECT_EQ(EventosFinal(world, 0), 1);
    ASSERT_EQ(league.m_arrSorteos.size(), 1u);
    Sortear(league, league.m_arrSorteos[0].m_tFecha);
    EXPECT_EQ(Pareja(*semi0), (std::vector<int32_t>{206, 203}));
    EXPECT_EQ(Pareja(*semi1), (std::vector<int32_t>{205, 204}));

    JugarPairing(world, league, *semi0, 206);
    JugarPairing(world, league, *semi1, 204);
    EXPECT_EQ(Pareja(*final), (std::vector<int32_t>{206, 204}));
    // A level final goes to extra time and then penalties.
    world.m_tHoy = final->m_pIda->GetFecha();
    final->m_pIda->SetGoles(1, 1);
    league.OnPartidoJugado(final->m_pIda);
    EXPECT_FALSE(league.m_bFinished);
    final->m_pIda->SetGolesProrroga(0, 0);
    league.OnPartidoJugado(final->m_pIda);
    league.OnPartidoJugado(final->m_pIda);
    EXPECT_FALSE(league.m_bFinished);
    final->m_pIda->SetGolesPenaltis(3, 4);
    league.OnPartidoJugado(final->m_pIda);
    EXPECT_TRUE(league.m_bFinished);
    EXPECT_EQ(final->GetWinner(), world.Equipo(204));
    EXPECT_EQ(EventosFinal(world, 1), 1);

    const std::vector<CQvnEquipo*> bag = league.m_arrBolsa;
    league.FinalTemporada();
    std::vector<int32_t> top = Rango(101, 17);
    top.insert(top.end(), {201, 202, 204});
    EXPECT_EQ(IdsLigasNacionales(league.GetGroup(0, 0)->m_vEquipos), top);
    std::vector<int32_t> second = {118, 119, 120, 203, 205, 206};
    for (int32_t id = 207; id <= 221; ++id)
        second.push_back(id);
    second.insert(second.end(), {bag[0]->m_iId, bag[1]->m_iId, bag[2]->m_iId});
    EXPECT_EQ(IdsLigasNacionales(league.GetGroup(1, 0)->m_vEquipos), second);
    EXPECT_EQ(IdsLigasNacionales(league.m_arrBolsa), (std::vector<int32_t>{222, 223, 224}));
}

TEST(QvnLigasNacionalesTest, EuropeanPlaces)
{
    CWorld world;
    CQvnLigaDE league;
    Cargar(world, league, Definicion(18, 18, "3", 4), 18, 18, 4);
    league.UpdateRanking();
    CQvnCopaDE cup;
    world.m_mapCompeticiones["copa_de"] = &cup;

    struct SCase
    {
        const char* name;
        int32_t holder, holderPais, winner, runnerUp;
        std::vector<int32_t> copa, liga;
    };
    const SCase cases[] = {
        {"no holder, cup outside", 0, 0, 0, 0, {101, 102, 103, 104}, {105, 106}},
        {"holder of this country inside the places", 102, 4, 0, 0, {101, 102, 103, 104}, {105, 106}},
        {"holder of this country outside them", 110, 4, 0, 0, {101, 102, 103}, {104, 105}},
        {"foreign holder", 150, 0, 0, 0, {101, 102, 103, 104}, {105, 106}},
        // The cup's winner qualified through the league: one more place when
        // the runner-up qualified too.
        {"winner and runner-up qualified", 0, 0, 101, 105, {101, 102, 103, 104}, {105, 106, 107}},
        {"winner qualified, runner-up not", 0, 0, 101, 112, {101, 102, 103, 104}, {105, 106}},
        {"winner in the league places", 0, 0, 106, 112, {101, 102, 103, 104}, {105, 106, 107}},
    };
    for (const SCase& c : cases)
    {
        if (c.holder && !world.Equipo(c.holder))
            world.AddEquipo(c.holder);
        world.m_pCampeonEuropa = c.holder ? world.Equipo(c.holder) : nullptr;
        if (world.m_pCampeonEuropa)
            world.m_pCampeonEuropa->m_iPais = c.holderPais;
        cup.m_pCampeon = c.winner ? world.Equipo(c.winner) : nullptr;
        cup.m_pSubcampeon = c.runnerUp ? world.Equipo(c.runnerUp) : nullptr;
        std::vector<CQvnEquipo*> copa, liga;
        league.GetEquiposCopaEuropa(copa);
        league.GetEquiposLigaEuropa(liga);
        EXPECT_EQ(IdsLigasNacionales(copa), c.copa) << c.name;
        EXPECT_EQ(IdsLigasNacionales(liga), c.liga) << c.name;
    }
}

TEST(QvnLigasNacionalesLigaInternacionalTest, WeeklyRoundRobinOnTheSundaysFromFirstSeptember)
{
    CWorld world;
    world.AddEquipos(501, 3);
    world.AddEquipos(601, 4);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<competicion><ligas><liga><equipo>501</equipo><equipo>502</equipo>"
                                "<equipo>503</equipo></liga><liga><equipo>601</equipo><equipo>602</equipo>"
                                "<equipo>603</equipo><equipo>604</equipo></liga></ligas></competicion>"));
    CQvnLigaInternacional league;
    league.LoadDefinition(doc.child("competicion"));
    ASSERT_EQ(league.m_arrEquipos.size(), 2u);
    league.InitTemporada(2012);
    // Three teams: one rests each week, 6 fixtures; four teams: 12. 1 September
    // 2012 is a Saturday: week 1 is Sunday the 2nd.
    ASSERT_EQ(CQvnPartido::GetCount(), 18);
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
    {
        const CQvnPartido* p = CQvnPartido::Get(i);
        EXPECT_EQ(p->GetFecha().DiffDays(CQvnDate(2, 9, 2012)), 7 * (p->GetJornada() - 1)) << i;
        EXPECT_STREQ(p->GetCompeticion().c_str(), "liga_intl");
    }
    // In 2016 1 September is a Thursday, the European league's day: week 1 is
    // Sunday the 4th; a Sunday 1 September stays.
    for (const auto& [year, first] : {std::pair{2016, CQvnDate(4, 9, 2016)}, std::pair{2013, CQvnDate(1, 9, 2013)}})
    {
        CQvnPartido::ClearAll();
        league.InitTemporada(year);
        ASSERT_EQ(CQvnPartido::GetCount(), 18) << year;
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        {
            const CQvnPartido* p = CQvnPartido::Get(i);
            EXPECT_EQ(p->GetFecha().DiffDays(first), 7 * (p->GetJornada() - 1)) << year << " " << i;
        }
    }
    CQvnPartido* first = CQvnPartido::Get(0);
    league.OnPartidoJugado(first);
    EXPECT_EQ(first->GetEstado(), 5);
    CQvnJParam root;
    league.Save(&root);
    EXPECT_EQ(root.GetNumChildren(), 0u);
    league.Reset();
    EXPECT_TRUE(league.m_arrEquipos.empty());
}

namespace {
// A Spanish- or Italian-shaped world: 20 and 22 teams, groups of `size` in
// division 2 (ids 301.., 321.., 341.., 361..) and `bag` reserve teams (501..).
std::string DefinicionES(int32_t groups, int32_t size, int32_t bag)
{
    auto division = [](const char* name, int32_t group, int32_t base, int32_t n) {
        std::string s = std::string("<division name=\"") + name + "\" group=\"" + std::to_string(group) + "\">";
        for (int32_t i = 1; i <= n; ++i)
            s += "<equipo>" + std::to_string(base + i) + "</equipo>";
        return s + "</division>";
    };
    std::string xml = "<competicion><liga>" + division("1", 1, 100, 20) + division("2", 1, 200, 22);
    for (int32_t g = 0; g < groups; ++g)
        xml += division("3", g + 1, 300 + 20 * g, size);
    return xml + division("4", 1, 500, bag) +
           "</liga><week num=\"1\" date=\"18/8/2012\" week_day=\"sat\"/></competicion>";
}

void CargarES(CWorld& world, CQvnLiga& league, int32_t groups, int32_t size = 8, int32_t bag = 18)
{
    for (int32_t i = 1; i <= 20; ++i)
        world.AddEquipo(100 + i);
    for (int32_t i = 1; i <= 22; ++i)
        world.AddEquipo(200 + i);
    for (int32_t g = 0; g < groups; ++g)
        for (int32_t i = 1; i <= size; ++i)
            world.AddEquipo(300 + 20 * g + i);
    for (int32_t i = 1; i <= bag; ++i)
        world.AddEquipo(500 + i);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(DefinicionES(groups, size, bag).c_str()));
    league.LoadDefinition(doc.child("competicion"));
}

// Plays every tie of a stage: the first leg's home team wins.
void JugarFase(CWorld& world, CQvnLiga& league, CQvnStage& stage)
{
    for (const CQvnPairing& tie : stage.m_arrPairings)
    {
        ASSERT_NE(tie.m_pIda->GetEquipoLocalId(), -1);
        JugarPairing(world, league, tie, tie.m_pIda->GetEquipoLocalId());
    }
}

// Every team is in exactly one place and its bytes name that place.
void ComprobarPlazas(CQvnLiga& league, size_t total, uint8_t reserveByte)
{
    std::vector<int32_t> seen;
    for (const auto& group : league.m_arrGrupos)
        for (const CQvnEquipo* team : group->m_vEquipos)
        {
            seen.push_back(team->m_iId);
            EXPECT_EQ(team->m_uDivision, group->m_iDivision) << team->m_iId;
            EXPECT_EQ(team->m_uGroup, group->m_iGroup) << team->m_iId;
        }
    for (const CQvnEquipo* team : league.m_arrBolsa)
    {
        seen.push_back(team->m_iId);
        EXPECT_EQ(team->m_uDivision, reserveByte) << team->m_iId;
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), total);
}
} // namespace

TEST(QvnLigasNacionalesTest, SpanishSeasonWithReserveTeamsPathsAndPlayOut)
{
    CWorld world;
    CQvnLigaES league;
    CargarES(world, league, 4);
    ASSERT_EQ(league.m_arrGrupos.size(), 6u);
    ASSERT_EQ(league.m_arrBolsa.size(), 18u);
    EXPECT_EQ(world.Equipo(510)->m_uDivision, 3);
    // 202 is the reserve side of 101 and cannot go up; 215 is the reserve
    // side of 120, which goes down.
    world.Equipo(202)->m_iParent = 101;
    world.Equipo(215)->m_iParent = 120;

    league.InitTemporada(2012);
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(301)).m_iDivision, 1);
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(304)).m_iDivision, 3);
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(219)).m_iDivision, 2);
    ASSERT_EQ(league.m_arrSorteos.size(), 4u);
    // Match week 42 is Saturday 1 June 2013: the play-off starts on the
    // Wednesday after it.
    const CQvnPairing* semi = league.m_aTorneos[0].GetPairing(1);
    ASSERT_TRUE(semi);
    EXPECT_EQ(semi->m_pIda->GetFecha(), CQvnDate(5, 6, 2013));
    EXPECT_EQ(semi->m_pVuelta->GetFecha(), CQvnDate(9, 6, 2013));
    EXPECT_EQ(league.m_aTorneos[2].GetPairing(league.m_aTorneos[2].m_iFirstId)->m_pIda->GetFlags(), 0x1002u);
    EXPECT_EQ(league.m_aTorneos[2].GetPairing(league.m_aTorneos[2].m_iFirstId + 1)->m_pIda->GetFlags(), 0x2002u);

    EXPECT_FALSE(league.ProcesarDia(CQvnDate(19, 8, 2012)));
    EXPECT_TRUE(league.ProcesarDia(CQvnDate(18, 8, 2012)));
    EXPECT_TRUE(league.m_bStarted);

    JugarLiga(world, league);
    EXPECT_EQ(EventosFinal(world, 0), 1);

    // Division 2: the paths and the play-out.
    std::vector<CQvnDraw> draws = league.m_arrSorteos;
    std::sort(draws.begin(), draws.end(), [](const CQvnDraw& a, const CQvnDraw& b) { return a.m_tFecha < b.m_tFecha; });
    Sortear(league, draws[0].m_tFecha);
    for (const CQvnPairing& tie : league.m_aTorneos[2].GetStage(0).m_arrPairings)
        EXPECT_NE(tie.m_pIda->GetEquipoLocal()->m_uGroup, tie.m_pIda->GetEquipoVisitante()->m_uGroup);
    JugarFase(world, league, league.m_aTorneos[1].GetStage(1));
    JugarFase(world, league, league.m_aTorneos[2].GetStage(0));
    JugarFase(world, league, league.m_aTorneos[3].GetStage(0));
    JugarFase(world, league, league.m_aTorneos[5].GetStage(1));
    JugarFase(world, league, league.m_aTorneos[4].GetStage(2));
    JugarFase(world, league, league.m_aTorneos[4].GetStage(1));
    JugarFase(world, league, league.m_aTorneos[1].GetStage(0));
    EXPECT_NE(league.GetWinner(2, 0), nullptr);
    EXPECT_FALSE(league.m_bFinished);

    // Division 1: the reserve team is skipped; the eligible 3rd to 6th play.
    Sortear(league, draws[3].m_tFecha);
    EXPECT_EQ(Pareja(*league.m_aTorneos[0].GetPairing(1)), (std::vector<int32_t>{207, 204}));
    EXPECT_EQ(Pareja(*league.m_aTorneos[0].GetPairing(2)), (std::vector<int32_t>{206, 205}));
    JugarFase(world, league, league.m_aTorneos[0].GetStage(1));
    JugarFase(world, league, league.m_aTorneos[0].GetStage(0));
    EXPECT_TRUE(league.m_bFinished);
    EXPECT_EQ(EventosFinal(world, 1), 1);
    EXPECT_EQ(EventosFinal(world, 2), 1);
    CQvnEquipo* playOffWinner = league.m_aTorneos[0].GetPairing(0)->GetWinner();
    ASSERT_TRUE(playOffWinner);

    league.FinalTemporada();
    ComprobarPlazas(league, 20 + 22 + 32 + 18, 3);
    const auto& top = league.GetGroup(0, 0)->m_vEquipos;
    EXPECT_EQ(top[17]->m_iId, 201);
    EXPECT_EQ(top[18]->m_iId, 203);
    EXPECT_EQ(top[19], playOffWinner);
    EXPECT_EQ(world.Equipo(120)->m_uDivision, 1);
    // The reserve side of a relegated club goes down from mid-table, and
    // only three of the bottom four follow it.
    EXPECT_EQ(world.Equipo(215)->m_uDivision, 2);
    EXPECT_EQ(world.Equipo(222)->m_uDivision, 2);
    EXPECT_EQ(world.Equipo(219)->m_uDivision, 1);
    EXPECT_EQ(world.Equipo(202)->m_uDivision, 1);
}

TEST(QvnLigasNacionalesTest, ItalianSeasonWithCancelledPlayOutAndGroupRounds)
{
    CWorld world;
    CQvnLigaIT league;
    CargarES(world, league, 2, 10, 6);
    ASSERT_EQ(league.m_arrGrupos.size(), 4u);
    league.InitTemporada(2012);
    // The relegated of the data: group 0's first and group 1's second.
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(301)).m_iPosicion, 20);
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(322)).m_iPosicion, 21);
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(330)).m_iDivision, 3);
    ASSERT_EQ(league.m_arrSorteos.size(), 2u);
    JugarLiga(world, league);

    // Division 2: semi-finals 5th v 2nd and 4th v 3rd, play-outs N-2 v N-5
    // and N-4 v N-3.
    Sortear(league, league.m_arrSorteos[1].m_tFecha);
    EXPECT_EQ(Pareja(*league.m_aTorneos[1].GetPairing(league.m_aTorneos[1].m_iFirstId + 1)),
              (std::vector<int32_t>{305, 302}));
    EXPECT_EQ(Pareja(*league.m_aPlayOut[2].GetPairing(league.m_aPlayOut[2].m_iFirstId)),
              (std::vector<int32_t>{329, 326}));
    for (int g = 1; g <= 2; ++g)
    {
        JugarFase(world, league, league.m_aTorneos[g].GetStage(1));
        JugarFase(world, league, league.m_aPlayOut[g].GetStage(0));
        JugarFase(world, league, league.m_aTorneos[g].GetStage(0));
    }
    EXPECT_EQ(league.m_aTorneos[1].GetPairing(league.m_aTorneos[1].m_iFirstId)->GetWinner(), world.Equipo(305));
    EXPECT_EQ(EventosFinal(world, 2), 2);

    // Division 1: 3rd and 4th are 6 points apart (play-off played); 18th
    // and 19th too (more than 4: no play-out).
    Sortear(league, league.m_arrSorteos[0].m_tFecha);
    EXPECT_TRUE(league.m_bPlayPlayoff);
    EXPECT_FALSE(league.m_bPlayPlayout);
    EXPECT_EQ(league.GetPlayOut(1, 0), nullptr);
    EXPECT_EQ(world.m_arrQuitados.size(), 2u);
    JugarFase(world, league, league.m_aTorneos[0].GetStage(1));
    EXPECT_FALSE(league.m_bFinished);
    JugarFase(world, league, league.m_aTorneos[0].GetStage(0));
    EXPECT_TRUE(league.m_bFinished);
    EXPECT_EQ(EventosFinal(world, 1), 1);

    // Saved and loaded: the flags and the play-outs come back.
    CQvnJParam root;
    league.Save(&root);
    CQvnLigaIT loaded;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(DefinicionES(2, 10, 6).c_str()));
    loaded.LoadDefinition(doc.child("competicion"));
    loaded.Load(&root);
    EXPECT_FALSE(loaded.m_bPlayPlayout);
    EXPECT_EQ(loaded.m_aPlayOut[0].GetPairing(loaded.m_aPlayOut[0].m_iFirstId)->GetWinner(), world.Equipo(218));
    EXPECT_EQ(loaded.m_aPlayOut[1].GetPairing(loaded.m_aPlayOut[1].m_iFirstId)->GetWinner(), world.Equipo(309));

    league.FinalTemporada();
    ComprobarPlazas(league, 20 + 22 + 20 + 6, 3);
    const auto& top = league.GetGroup(0, 0)->m_vEquipos;
    EXPECT_EQ(IdsLigasNacionales({top[17], top[18], top[19]}), (std::vector<int32_t>{201, 202, 206}));
    const auto& second = league.GetGroup(1, 0)->m_vEquipos;
    EXPECT_EQ(IdsLigasNacionales({second[0], second[3], second[4], second[5], second[17]}),
              (std::vector<int32_t>{118, 203, 204, 205, 218}));
    EXPECT_EQ(IdsLigasNacionales({second[18], second[19], second[20], second[21]}),
              (std::vector<int32_t>{301, 321, 305, 325}));
    EXPECT_EQ(IdsLigasNacionales(league.m_arrBolsa), (std::vector<int32_t>{310, 306, 308, 330, 326, 328}));
    EXPECT_EQ(world.Equipo(219)->m_uDivision, 2);
}

TEST(QvnLigasNacionalesCopasESITTest, SpanishCupDrawsAndPlaysItsBracketToAWinner)
{
    CWorld world;
    CQvnLigaES league;
    CargarES(world, league, 4);
    world.Equipo(202)->m_iParent = 101;
    world.m_pLiga = &league;
    league.InitTemporada(2012);
    CQvnCopaES cup;
    cup.m_iPais = 0;
    cup.InitTemporada(2012);
    ASSERT_FALSE(cup.m_arrSorteos.empty());
    CQvProperties bag;
    bag.Set<CQvnDate>("Day", cup.m_arrSorteos[0].m_tFecha);
    cup.OnSorteo(bag);
    EXPECT_TRUE(cup.m_bStarted);
    CQvnTournament::SRonda ronda;
    cup.GetRondaActual(ronda);
    EXPECT_EQ(ronda.m_eStage, CQvnTournament::E_FASE_TREINTAIDOSAVOS);
    std::vector<CQvnEquipo*> entrants;
    cup.m_tournament.GetStage(CQvnTournament::E_FASE_TREINTAIDOSAVOS).GetEquipos(entrants);
    ASSERT_EQ(entrants.size(), 64u);
    std::vector<int32_t> ids = IdsLigasNacionales(entrants);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // A reserve side never enters.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 202), 0);

    // Rounds follow the bracket; once both teams of a tie are known, the
    // lower category is at home.
    for (int32_t stage = CQvnTournament::E_FASE_TREINTAIDOSAVOS; stage >= 0; --stage)
    {
        CQvnStage& s = cup.m_tournament.GetStage(stage);
        for (const CQvnPairing& tie : s.m_arrPairings)
        {
            const CQvnEquipo* home = tie.m_pIda->GetEquipoLocal();
            const CQvnEquipo* away = tie.m_pIda->GetEquipoVisitante();
            ASSERT_TRUE(home && away) << stage;
            if (stage < CQvnTournament::E_FASE_TREINTAIDOSAVOS)
            {
                EXPECT_GE(home->m_uDivision, away->m_uDivision) << stage;
            }
        }
        // The team with the lower id wins every match.
        for (const CQvnPairing& tie : s.m_arrPairings)
            for (CQvnPartido* p : {tie.m_pIda, tie.m_pVuelta})
                if (p)
                {
                    const bool homeWins = p->GetEquipoLocalId() < p->GetEquipoVisitanteId();
                    p->SetGoles(homeWins ? 1 : 0, homeWins ? 0 : 1);
                    cup.OnPartidoJugado(p);
                }
    }
    EXPECT_TRUE(cup.m_bFinished);
    EXPECT_EQ(cup.GetUltimoCampeon(), world.Equipo(101));
    cup.GetRondaActual(ronda);
    EXPECT_EQ(ronda.m_eStage, CQvnTournament::E_FASE_FINAL);
}

TEST(QvnLigasNacionalesCopasESITTest, ItalianOrderAndFirstRoundRule)
{
    CWorld world;
    std::vector<CQvnEquipo*> list = {world.AddEquipo(1), world.AddEquipo(2), world.AddEquipo(3)};
    EXPECT_EQ(CQvnCopaIT::CompararOrden(list, list[0], list[2]), -1);
    EXPECT_EQ(CQvnCopaIT::CompararOrden(list, list[2], list[1]), 1);
    EXPECT_EQ(CQvnCopaIT::CompararOrden(list, world.AddEquipo(9), world.AddEquipo(8)), 0);
    EXPECT_EQ(CQvnCopaIT::CompararOrden({}, list[0], list[1]), 0);
    const std::pair<int32_t, int32_t> rule[] = {{0, 0}, {11, 11}, {12, 12}, {13, 12}, {14, 13}, {19, 15}};
    for (const auto& [in, out] : rule)
        EXPECT_EQ(CQvnCopaIT::SiguientePairingTurno2(in), out) << in;
}

TEST(QvnLigasNacionalesCopasESITTest, ItalianCupSeedsPlacesAndPlaysToAWinner)
{
    CWorld world;
    CQvnLigaIT league;
    CargarES(world, league, 2, 10, 6);
    world.m_pLiga = &league;
    world.m_mapCompeticiones["liga_it"] = &league;
    league.InitTemporada(2012);
    CQvnCopaIT cup;
    cup.m_iPais = 1;
    cup.InitTemporada(2012);
    ASSERT_FALSE(cup.m_arrSorteos.empty());
    CQvProperties bag;
    bag.Set<CQvnDate>("Day", cup.m_arrSorteos[0].m_tFecha);
    cup.OnSorteo(bag);
    const std::vector<CQvnEquipo*>& e = cup.m_vEquipos;
    ASSERT_EQ(e.size(), 60u);
    // The first 42 of the ranking (divisions 0 and 1) always enter.
    for (int32_t id : {101, 120, 201, 222})
        EXPECT_TRUE(std::find(e.begin(), e.end(), world.Equipo(id)) != e.end()) << id;
    auto& round1 = cup.m_tournament.GetStage(CQvnTournament::E_FASE_TURNO_2).m_arrPairings;
    auto& round3 = cup.m_tournament.GetStage(CQvnTournament::E_FASE_TURNO_3).m_arrPairings;
    auto& last16 = cup.m_tournament.GetStage(CQvnTournament::E_FASE_OCTAVOS).m_arrPairings;
    ASSERT_EQ(round1.size(), 20u);
    // While the first round is played the third round is reported.
    CQvnTournament::SRonda ronda;
    cup.GetRondaActual(ronda);
    EXPECT_EQ(ronda.m_eStage, CQvnTournament::E_FASE_TURNO_3);
    for (const CQvnPairing& tie : round1)
        EXPECT_EQ(CQvnCopaIT::CompararOrden(e, tie.m_pIda->GetEquipoLocal(), tie.m_pIda->GetEquipoVisitante()), 1);
    EXPECT_EQ(round3[3].m_pIda->GetEquipoLocalId(), -1);
    EXPECT_EQ(round3[3].m_pIda->GetEquipoVisitante(), e[11]);
    EXPECT_EQ(last16[5].m_pIda->GetEquipoVisitante(), e[5]);

    // Every round, the team with the lower id wins; the seeding rule then
    // puts the later-seeded team at home (second leg in the semi-finals).
    for (int32_t stage : {10, 9, 8, 3, 2, 1, 0})
    {
        CQvnStage& s = cup.m_tournament.GetStage(stage);
        for (const CQvnPairing& tie : s.m_arrPairings)
        {
            ASSERT_NE(tie.m_pIda->GetEquipoLocalId(), -1) << stage;
            const CQvnPartido* look = stage == 1 ? tie.m_pVuelta : tie.m_pIda;
            ASSERT_TRUE(look);
            if (stage != 10)
            {
                EXPECT_EQ(CQvnCopaIT::CompararOrden(e, look->GetEquipoLocal(), look->GetEquipoVisitante()), 1) << stage;
            }
            for (CQvnPartido* p : {tie.m_pIda, tie.m_pVuelta})
                if (p)
                {
                    const bool homeWins = p->GetEquipoLocalId() < p->GetEquipoVisitanteId();
                    p->SetGoles(homeWins ? 1 : 0, homeWins ? 0 : 1);
                    cup.OnPartidoJugado(p);
                }
        }
    }
    EXPECT_TRUE(cup.m_bFinished);
    EXPECT_EQ(cup.GetUltimoCampeon(), world.Equipo(101));

    CQvnJParam root;
    cup.Save(&root);
    CQvnCopaIT loaded;
    loaded.Load(&root);
    EXPECT_EQ(IdsLigasNacionales(loaded.m_vEquipos), IdsLigasNacionales(cup.m_vEquipos));
    EXPECT_EQ(IdsLigasNacionales(loaded.m_vCabezasSerie), IdsLigasNacionales(cup.m_vCabezasSerie));
    EXPECT_EQ(loaded.m_tournament.GetStage(CQvnTournament::E_FASE_TURNO_2).m_pfnAdvance,
              &CQvnCopaIT::SiguientePairingTurno2);
}

// Human managers feel the season's end: the champion's manager the title,
// the promoted the rise and the relegated the fall; computer clubs nothing.
TEST(QvnLigasNacionalesTest, SeasonEndReachesTheManagersValuations)
{
    CWorld world;
    CQvnLigaFR league;
    Cargar(world, league, Definicion(8, 8, "3", 3), 8, 8, 3);
    int dummy = 0;
    auto* manager = reinterpret_cast<CQvnUser*>(&dummy);
    for (int32_t id : {101, 108, 201})
        world.Equipo(id)->SetUser(manager);
    league.InitTemporada(2012);
    JugarLiga(world, league);
    league.FinalTemporada();

    using V = IQvnCompHost;
    std::vector<std::pair<int32_t, int32_t>> got = world.m_arrValoraciones;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{{101, V::VALORACION_CAMPEON_LIGA},
                                                             {108, V::VALORACION_DESCENSO},
                                                             {201, V::VALORACION_CAMPEON_LIGA},
                                                             {201, V::VALORACION_ASCENSO}}));
    for (int32_t id : {101, 108, 201})
        world.Equipo(id)->SetUser(nullptr);
}

// Groups of twenty in the Italian division 2 play 38 weeks: their rounds
// and their draw come after their own last week, never on one of its days.
TEST(QvnLigasNacionalesItalyTest, ItalianGroupRoundsFollowTheGroupsOwnLastWeek)
{
    for (int32_t size : {18, 20})
    {
        SCOPED_TRACE(size);
        CQvnPartido::DeleteAll();
        CWorld world;
        CQvnLigaIT league;
        CargarES(world, league, 2, size, 6);
        league.InitTemporada(2012);
        CQvnDate ultima;
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
            if (const CQvnPartido* p = CQvnPartido::Get(i);
                p && p->GetPairingId() == -1 && p->GetEquipoLocalId() > 300 && ultima < p->GetFecha())
                ultima = p->GetFecha();
        ASSERT_TRUE(ultima.IsValidDate());
        ASSERT_EQ(league.m_arrSorteos.size(), 2u);
        EXPECT_LT(ultima, league.m_arrSorteos[1].m_tFecha);
        int32_t rondas = 0;
        for (CQvnTournament* t :
             {&league.m_aTorneos[1], &league.m_aTorneos[2], &league.m_aPlayOut[1], &league.m_aPlayOut[2]})
            for (int32_t stage : {0, 1})
            {
                if (!t->m_mapStages.count(stage))
                    continue;
                for (const CQvnPairing& tie : t->GetStage(stage).m_arrPairings)
                    for (const CQvnPartido* p : {tie.m_pIda, tie.m_pVuelta})
                        if (p)
                        {
                            EXPECT_LT(ultima, p->GetFecha());
                            ++rondas;
                        }
            }
        EXPECT_GT(rondas, 0);
    }
    CQvnPartido::DeleteAll();
}
