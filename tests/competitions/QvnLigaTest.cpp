// Leagues built from their definition files: groups, zones, objectives,
// match weeks, fixtures, positions and the saved state.
#include <gtest/gtest.h>

#include <map>
#include <pugixml.hpp>

#include <string>

#include "club/QvnJugador.h"
#include "competitions/CompTestLiga.h"
#include "competitions/CompTestWorld.h"
#include "competitions/base/QvnEquipoSorter.h"
#include "core/QvETranslate.h"
#include "core/QvProperties.h"
#include "core/files/QvEFileManager.h"
#include "gamedata/QvnJObject.h"
#include "support/TraceCapture.h"

namespace {
// Runs the file layer from the competitions' fixture folder.
class CFixtureFolder
{
public:
    CFixtureFolder() { CQvEFileManager::PushDirectory((QV_TEST_FIXTURES + "/competitions").c_str()); }
    ~CFixtureFolder() { CQvEFileManager::PopDirectory(); }
};

std::vector<int32_t> Ids(const std::vector<CQvnEquipo*>& teams)
{
    std::vector<int32_t> ids;
    for (const CQvnEquipo* t : teams)
        ids.push_back(t ? t->m_iId : 0);
    return ids;
}
} // namespace

TEST(QvnLigaTest, DefinitionBuildsGroupsZonesObjectivesAndWeeks)
{
    CCompTestWorld world;
    CTraceCapture trace;
    for (int32_t id : {0, 101, 102, 103, 104, 105, 106, 201, 202, 203, 204, 301})
        world.AddEquipo(id);
    CFixtureFolder folder;
    CTestLiga league;
    league.LoadConfig();

    EXPECT_EQ(league.m_iId, 9);
    EXPECT_EQ(league.m_eTipo, QVN_TIPO_COMPETICION_LIGA);
    EXPECT_EQ(league.m_iPais, 4);
    ASSERT_EQ(league.m_setDepends.size(), 2u);
    EXPECT_STREQ(league.m_setDepends.begin()->c_str(), "amistosa");

    ASSERT_EQ(league.m_arrGrupos.size(), 2u);
    const CQvnLeagueGroup* top = league.GetGroup(0, 0);
    const CQvnLeagueGroup* second = league.GetGroup(1, 0);
    ASSERT_TRUE(top && second);
    EXPECT_EQ(Ids(top->m_vEquipos), (std::vector<int32_t>{101, 102, 103, 104, 105, 106}));
    EXPECT_EQ(Ids(second->m_vEquipos), (std::vector<int32_t>{201, 202, 203, 204}));
    EXPECT_TRUE(trace.Contains("#?WARN: Equipo desconocido [999] en la definición de la competición"));
    EXPECT_TRUE(trace.Contains("#?WARN: Equipo desconocido [0] en la definición de la competición"));
    EXPECT_TRUE(trace.Contains("#!ERROR: [liga_test] división [0] grupo [1] fuera de rango"));
    EXPECT_EQ(world.Equipo(301)->m_uDivision, 0);
    EXPECT_EQ(world.Equipo(203)->m_uDivision, 1);
    EXPECT_EQ(league.GetGroupEquipo(world.Equipo(203)), second);

    EXPECT_EQ(top->GetNumJornadas(), 10u);
    EXPECT_EQ((std::map<int32_t, int32_t>(top->m_mapZonas)),
              (std::map<int32_t, int32_t>{{1, 1}, {2, 2}, {3, 1}, {4, 1}}));
    EXPECT_EQ(top->GetZona(5), ZONE_Lower_0);
    EXPECT_EQ(top->GetObjetivo(3), E_OBJ_PERMANENCIA);
    // A division without zones gets empty ones: every place is in none.
    EXPECT_EQ(second->GetZona(0), ZONE_None);

    ASSERT_EQ(league.m_arrFechasDef.size(), 2u);
    EXPECT_EQ(league.m_arrFechasDef[0].m_uNumero, 1u);
    EXPECT_EQ(league.m_arrFechasDef[1].m_tFecha, CQvnDate(3, 11, 2012));
    EXPECT_EQ(league.m_arrFechasDef[0].m_iDiaSemana, 5);
    EXPECT_EQ(league.GetFechaInicio(), CQvnDate(18, 8, 2012));
    // The definition's order is last season's table.
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(202)).m_iDivision, 1);
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(202)).m_iPosicion, 1);
    EXPECT_EQ(league.GetPrevSeason(world.Equipo(301)).m_iDivision, 4);

    // A saved game loads over the groups the definition made: the zones and
    // objectives, which it does not hold, stay with them.
    const std::map<int32_t, int32_t> objectives = top->m_mapObjetivos;
    CQvnJParam root;
    league.Save(&root);
    league.Load(&root);
    const CQvnLeagueGroup* reloaded = league.GetGroup(0, 0);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(Ids(reloaded->m_vEquipos), (std::vector<int32_t>{101, 102, 103, 104, 105, 106}));
    EXPECT_EQ(reloaded->GetZona(5), ZONE_Lower_0);
    EXPECT_EQ(reloaded->m_mapObjetivos, objectives);
    EXPECT_FALSE(objectives.empty());
}

// Zone sizes past the group's places, or below none, read as the group's
// places or none: zones add up and the relegation zone is walked without
// overflow.
TEST(QvnLigaTest, ZoneSizesStayWithinTheGroup)
{
    CCompTestWorld world;
    world.AddEquipos(1, 4);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<competicion><liga><division name="1">
        <equipo>1</equipo><equipo>2</equipo><equipo>3</equipo><equipo>4</equipo>
        <zone name="upper_0" size="2147483647"/><zone name="upper_1" size="2"/>
        <zone name="lower_0" size="-2147483648"/><zone name="lower_1" size="1"/>
        </division></liga><week num="1" date="18/8/2012" week_day="sat"/></competicion>)"));
    CTestLiga league;
    league.LoadDefinition(doc.child("competicion"));
    ASSERT_EQ(league.m_arrGrupos.size(), 1u);
    CQvnLeagueGroup* g = league.GetGroup(0, 0);
    EXPECT_EQ((std::map<int32_t, int32_t>(g->m_mapZonas)),
              (std::map<int32_t, int32_t>{{ZONE_Upper_0, 4}, {ZONE_Upper_1, 6}, {ZONE_Lower_0, 0}, {ZONE_Lower_1, 1}}));
    for (int32_t p = 0; p < 4; ++p)
        EXPECT_EQ(g->GetZona(p), ZONE_Upper_0) << p;
    league.InitTemporada(2012);
    for (CQvnPartido* p : g->GetJornada(1))
    {
        p->SetGoles(1, 0);
        world.m_tHoy = p->GetFecha();
        league.OnPartidoJugado(p);
    }
    EXPECT_TRUE(league.IsJornadaJugada(0, -1, 1));
}

TEST(QvnLigaTest, MissingOrBrokenDefinitionLeavesDefaults)
{
    CCompTestWorld world;
    CTraceCapture trace;
    CFixtureFolder folder;
    CTestLiga missing("liga_zz");
    missing.LoadConfig();
    EXPECT_EQ(missing.m_iId, 0);
    EXPECT_EQ(missing.m_eTipo, QVN_TIPO_COMPETICION_NUM);
    EXPECT_EQ(missing.m_iPais, 246);
    EXPECT_TRUE(missing.m_arrGrupos.empty());
    EXPECT_TRUE(trace.Contains("#!ERROR: El fichero de datos no existe: [data/liga_zz.xml]"));

    CTestLiga broken("copa_fr");
    broken.LoadConfig();
    EXPECT_EQ(broken.m_iId, 0);
    bool reported = false;
    for (const std::string& line : trace.Lines())
        reported = reported || line.rfind("#!ERROR: XML incorrecto [data/copa_fr.xml] [", 0) == 0;
    EXPECT_TRUE(reported);

    const std::pair<const char*, int32_t> kinds[] = {{"amistosa", 0},      {"liga", 1}, {"copa2", 3},
                                                     {"internacional", 8}, {"Liga", 9}, {"", 9}};
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(CQvnCompeticion::GetTipoCompeticion(name), kind) << name;
}

TEST(QvnLigaTest, SeasonFixturesPositionsAndPlayedWeeks)
{
    CCompTestWorld world;
    CTestLiga league;
    league.Construir(world.AddEquipos(1, 4), world.AddEquipos(11, 3));
    league.GetGroup(0, 0)->SetSorter(new CQvnCompareLigaFRUK(league.GetGroup(0, 0)));
    league.GetGroup(1, 0)->SetSorter(new CQvnCompareLigaFRUK(league.GetGroup(1, 0)));
    league.InitTemporada(2012);
    // 4 teams: 12 fixtures; 3 teams (a rest each week): 6.
    EXPECT_EQ(CQvnPartido::GetCount(), 18);
    CQvnLeagueGroup* top = league.GetGroup(0, 0);
    for (CQvnPartido* p : top->GetJornada(1))
    {
        p->SetGoles(p->GetEquipoLocalId() == 1 ? 3 : 1, 0);
        world.m_tHoy = p->GetFecha();
        league.OnPartidoJugado(p);
        EXPECT_EQ(p->GetEstado(), 5);
    }
    EXPECT_EQ(league.GetCurrentWeek(), 1u);
    EXPECT_TRUE(league.IsJornadaJugada(0, -1, 1));
    EXPECT_FALSE(league.IsJornadaJugada(-1, -1, 1));
    EXPECT_FALSE(league.IsJornadaJugada(-1, -1, 7));
    const int32_t leader = top->GetEquipo(0)->m_iId;
    EXPECT_EQ(league.GetPosicionEquipo(world.Equipo(leader), -1), 0);
    EXPECT_EQ(league.GetCampeon(), world.Equipo(leader));
    EXPECT_EQ(league.GetEquipoLiga(world.Equipo(leader), -1)->m_iPuntos, 3);
    EXPECT_EQ(league.GetEquipoLiga(world.Equipo(leader), 0)->m_iPuntos, 0);
    EXPECT_EQ(league.GetPosicionEquipo(world.AddEquipo(99), 1), -1);

    // Distance to the objective (staying up, by default): its limit minus
    // the position; 0 before the season.
    top->m_mapObjetivos[E_OBJ_PERMANENCIA] = 3;
    const int32_t second = top->GetEquipo(1)->m_iId;
    EXPECT_EQ(league.GetDistanciaObjetivo(world.Equipo(second), false), 2);
    world.m_tHoy = CQvnDate(1, 8, 2012);
    EXPECT_EQ(league.GetDistanciaObjetivo(world.Equipo(second), false), 0);
    world.m_tHoy = top->GetJornada(1)[0]->GetFecha();

    // Labels: the week fills the first "%d" of the text only.
    CQvETranslateTable::Get().Replace("PARTIDO_INFO_LIGA", "Jornada %d %s");
    CQvETranslateTable::Get().Replace("PARTIDO_INFO_PROMOCION", "Promoción");
    CQvnPartido* weekOne = top->GetJornada(1)[0];
    EXPECT_STREQ(league.GetPartidoInfo(weekOne).c_str(), "Jornada 1 %s");
    weekOne->SetPairingId(4);
    EXPECT_STREQ(league.GetPartidoInfo(weekOne).c_str(), "Promoción");
    weekOne->SetPairingId(-1);

    CQvEString text;
    bool champion = true;
    league.GetInfoCampeon(world.Equipo(leader), nullptr, text, champion);
    EXPECT_FALSE(champion);

    league.UpdateRanking();
    EXPECT_EQ(league.GetPrevCampeon(0), world.Equipo(leader));
    EXPECT_EQ(league.GetPrevCampeon(1), league.GetGroup(1, 0)->GetEquipo(0));
    EXPECT_EQ(league.GetPrevSubcampeon(1), league.GetGroup(1, 0)->GetEquipo(1));
    EXPECT_EQ(league.GetPrevCampeon(2), nullptr);
}

TEST(QvnLigaTest, MatchWeekOfADate)
{
    CCompTestWorld world;
    CTestLiga league;
    CQvnMatchDay a, b;
    a.m_uNumero = 1;
    a.m_tFecha = CQvnDate(18, 8, 2012);
    a.m_iDiaSemana = 5;
    b.m_uNumero = 18;
    b.m_tFecha = CQvnDate(19, 1, 2013);
    b.m_iDiaSemana = 5;
    league.m_arrFechas = {a, b};
    const std::pair<CQvnDate, uint32_t> cases[] = {
        {CQvnDate(17, 8, 2012), 0}, {CQvnDate(18, 8, 2012), 1},   {CQvnDate(24, 8, 2012), 1},
        {CQvnDate(25, 8, 2012), 2}, {CQvnDate(29, 12, 2012), 17}, {CQvnDate(19, 1, 2013), 18},
        {CQvnDate(2, 2, 2013), 20},
    };
    for (const auto& [date, week] : cases)
        EXPECT_EQ(league.GetJornada(date), week) << date.ToString().c_str();

    // One anchor, a season across New Year: 2012 has 52 ISO weeks, 2015 has 53.
    for (const auto& [year, weeks] : {std::pair<int, uint32_t>{2012, 21u}, {2015, 21u}})
    {
        CQvnMatchDay only;
        only.m_uNumero = 1;
        only.m_tFecha = CQvnDate(22, 8, year);
        only.m_tFecha.NextWeekDay(5);
        only.m_iDiaSemana = 5;
        league.m_arrFechas = {only};
        CQvnDate date = only.m_tFecha;
        date.AddWeeks(20);
        EXPECT_EQ(league.GetJornada(date), weeks) << year;
    }
}

TEST(QvnLigaTest, SeasonWeeksMoveToTheirWeekDay)
{
    CCompTestWorld world;
    CTestLiga league;
    CQvnMatchDay a;
    a.m_uNumero = 1;
    a.m_tFecha = CQvnDate(18, 8, 2012);
    a.m_iDiaSemana = 5;
    league.m_arrFechasDef = {a};
    EXPECT_EQ(league.CreateFechasTemporada(2013), 1u);
    // 18 August 2013 is a Sunday: the next Saturday.
    EXPECT_EQ(league.m_arrFechas[0].m_tFecha, CQvnDate(24, 8, 2013));
    EXPECT_EQ(CQvnLiga::GetDiaSemana("WEDNESDAY"), 2);
    EXPECT_EQ(CQvnLiga::GetDiaSemana("su"), 6);
    EXPECT_EQ(CQvnLiga::GetDiaSemana("xyz"), 6);
}

TEST(QvnLigaTest, SaveAndLoadKeepTheSeason)
{
    CCompTestWorld world;
    CTestLiga league;
    league.Construir(world.AddEquipos(1, 4), world.AddEquipos(11, 4));
    league.InitTemporada(2012);
    league.m_arrBolsa = {world.AddEquipo(21)};
    league.UpdateRanking();
    league.UpdatePrevSeason();
    league.AddSorteo(CQvnDate(1, 5, 2013), 1, 0, 1);
    league.m_bStarted = true;
    CQvnJParam root;
    league.Save(&root);

    // Loaded over a league that already set up its season, as a loaded game
    // does: the saved season replaces it.
    CTestLiga loaded;
    loaded.Construir(world.AddEquipos(31, 2), {});
    loaded.InitTemporada(2012);
    loaded.UpdatePrevSeason();
    loaded.UpdateRanking();
    loaded.Load(&root);
    EXPECT_TRUE(loaded.m_bStarted);
    EXPECT_EQ(loaded.m_arrFechas.size(), 1u);
    EXPECT_EQ(loaded.m_arrFechas[0].m_tFecha, CQvnDate(18, 8, 2012));
    ASSERT_EQ(loaded.m_arrGrupos.size(), 2u);
    EXPECT_EQ(loaded.m_arrGrupos[1]->GetNumJornadas(), 6u);
    EXPECT_EQ(Ids(loaded.m_arrBolsa), (std::vector<int32_t>{21}));
    EXPECT_EQ(Ids(loaded.m_arrRanking), Ids(league.m_arrRanking));
    EXPECT_EQ(loaded.GetPrevSeason(world.Equipo(31)).m_iDivision, 4);
    const SPrevSeason prev = loaded.GetPrevSeason(world.Equipo(13));
    EXPECT_EQ(prev.m_iDivision, 1);
    EXPECT_EQ(prev.m_iPosicion, 2);
    ASSERT_EQ(loaded.m_arrSorteos.size(), 1u);
    EXPECT_EQ(loaded.m_arrSorteos[0].m_tFecha, CQvnDate(1, 5, 2013));
    EXPECT_STREQ(loaded.GetNombreEventoSorteo(1, 0, 1).c_str(), "OnSorteo_liga_test_1_0_semi");

    // The draw's day event reaches the loaded league once; a league that
    // cleared its draws hears nothing.
    league.ClearSorteos();
    loaded.Load(&root);
    CQvProperties bag;
    bag.Set<CQvnDate>("Day", CQvnDate(1, 5, 2013));
    CQvEventManager::GetEvent<CQvProperties>("OnSorteo_liga_test_1_0_semi")->Fire(bag);
    EXPECT_EQ(loaded.m_iSorteos, 1);
    EXPECT_EQ(league.m_iSorteos, 0);
}

TEST(QvnLigaTest, FinalResultsOfTheLowestDivision)
{
    CCompTestWorld world;
    CTestLiga league;
    auto top = world.AddEquipos(1, 3);
    auto second = world.AddEquipos(11, 3);
    league.Construir(top, second);
    league.m_arrBolsa = {world.AddEquipo(21)};
    league.UpdatePrevSeason();
    league.m_mapPrevSeason[world.Equipo(21)] = {1, 0, 2};
    // Promotion and relegation: 11 up, 3 down, 21 in for 13.
    league.GetGroup(0, 0)->ReplaceEquipo(2, world.Equipo(11));
    league.GetGroup(1, 0)->ReplaceEquipo(0, world.Equipo(3));
    league.GetGroup(1, 0)->ReplaceEquipo(2, world.AddEquipo(22));
    league.m_arrCopaEuropa = {world.Equipo(1), world.Equipo(2)};
    CQvnLiga::TFinalResult result;
    league.GetFinalResult(1, result);
    const CQvnLiga::TFinalResult expected = {
        {world.Equipo(11), CQvnLiga::RESULT_Ascenso},
        {world.Equipo(21), CQvnLiga::RESULT_Descenso},
        {world.Equipo(22), CQvnLiga::RESULT_Ascenso},
    };
    EXPECT_EQ(result, expected);
    league.GetFinalResult(0, result);
    ASSERT_GE(result.size(), 3u);
    EXPECT_EQ(result[0], (std::pair<CQvnEquipo*, int32_t>{world.Equipo(1), CQvnLiga::RESULT_Campeon}));
    EXPECT_EQ(result.back(), (std::pair<CQvnEquipo*, int32_t>{world.Equipo(3), CQvnLiga::RESULT_Descenso}));
}

// The table's verdicts reach the clubs: a human manager in the bottom zone
// is penalised once a match week is complete; the champion's squad gets the
// title morale and its manager the title, once the last week is played.
TEST(QvnLigaTest, BottomZoneAndTitleReachManagersAndSquad)
{
    struct CWorld : CCompTestWorld
    {
        int32_t GetTipoCompeticion(const char* key) override { return std::string(key) == "liga_test" ? 1 : -1; }
    } world;
    CTestLiga league;
    league.Construir(world.AddEquipos(1, 4), {});
    CQvnLeagueGroup* top = league.GetGroup(0, 0);
    top->SetSorter(new CQvnCompareLigaFRUK(top));
    top->m_mapZonas[ZONE_Lower_0] = 1;
    league.InitTemporada(2012);
    int dummy = 0;
    auto* manager = reinterpret_cast<CQvnUser*>(&dummy);
    world.Equipo(1)->SetUser(manager);
    world.Equipo(4)->SetUser(manager);
    CQvnJugador player;
    world.Equipo(1)->m_arrJugadores.Append(&player);
    player.m_tMoral.SetValor(50.0f);

    const uint32_t weeks = top->GetNumJornadas();
    ASSERT_GT(weeks, 1u);
    for (uint32_t w = 1; w <= weeks; ++w)
        for (CQvnPartido* p : top->GetJornada(static_cast<int32_t>(w)))
        {
            // The lower id wins: the table ends in id order.
            world.m_tHoy = p->GetFecha();
            const bool homeWins = p->GetEquipoLocalId() < p->GetEquipoVisitanteId();
            p->SetGoles(homeWins ? 1 : 0, homeWins ? 0 : 1);
            league.ProcesarPartidoLiga(p);
        }

    using V = IQvnCompHost;
    const auto& got = world.m_arrValoraciones;
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[got.size() - 2], std::make_pair(1, int32_t(V::VALORACION_CAMPEON_LIGA)));
    EXPECT_EQ(got.back(), std::make_pair(4, int32_t(V::VALORACION_ZONA_DESCENSO)));
    int32_t zone = 0;
    for (const auto& [id, change] : got)
    {
        EXPECT_TRUE(change == V::VALORACION_ZONA_DESCENSO || id == 1) << id << " " << change;
        EXPECT_FALSE(id == 1 && change == V::VALORACION_ZONA_DESCENSO);
        zone += change == V::VALORACION_ZONA_DESCENSO;
    }
    // Never more than once a week; team 4 is last at least by the end.
    EXPECT_GE(zone, 1);
    EXPECT_LE(zone, static_cast<int32_t>(weeks));
    EXPECT_FLOAT_EQ(player.m_tMoral.valor, 70.0f);

    world.Equipo(1)->m_arrJugadores.SetCount(0);
    world.Equipo(1)->SetUser(nullptr);
    world.Equipo(4)->SetUser(nullptr);
}
