// The scripts' competitions over the sample world (lookups, teams, image keys,
// the competitions' events as the scripts' handlers receive them, cups and
// European groups) and over fixtures of the competitions model (knock-outs,
// a cup's rounds, league groups and tables, draws).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bindings/SampleBindingWorld.h"
#include "competitions/CompTestLiga.h"
#include "competitions/EuropaTestWorld.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/base/QvnTournament.h"
#include "competitions/cups/QvnCopasNacionales.h"
#include "competitions/europe/QvnCompeticionEuropea.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvETranslate.h"
#include "gamedata/QvnDate.h"
#include "matchsim/QvnPartido.h"

namespace {

class QvnWrapCompeticionTest : public SampleBindingWorld
{
protected:
    void ExpectAll(const std::vector<std::pair<std::string, std::string>>& cases)
    {
        for (const auto& [expression, expected] : cases)
            EXPECT_EQ(m_host.Eval(expression), expected) << expression;
    }
};

} // namespace

TEST_F(QvnWrapCompeticionTest, LookupsByKeyOrTypeAndTheIdentity)
{
    StartSeason();
    ExpectAll({
        {"Competicion.Get('liga_es').id", "1"},
        {"Competicion.Get('liga_es').name", "liga_es"},
        {"Competicion.Get('liga_es').type", "1"},
        {"Competicion.Get('liga_es').country .. '/' .. Competicion.Get('liga_es').pais", "0/0"},
        {"Competicion.Get('nope')", "nil"},
        {"Competicion.Get(5, 3).name", "copa_europa"},
        {"Competicion.Get(5).name", "copa_europa"},
        {"Competicion.Get(1, 0).name", "liga_es"},
        {"Competicion.Get(2, 1).name", "copa_it"},
        // 246 is an id like any other here: no league has its key.
        {"Competicion.Get(1)", "nil"},
        // Neither a key nor a number: type 0.
        {"Competicion.Get({}).name", "amistosa"},
        {"Competicion.Get('liga_es'):Get_name()", "liga_es"},
    });
    EXPECT_TRUE(Fails("Competicion.Get('liga_es').id = 3", "Can't modify a read-only property (CQvnCompeticion::id)"));
    EXPECT_TRUE(Fails("Competicion.Get('liga_es').finalResult = 3",
                      "Can't modify a read-only property (QvnWrapCompeticion::finalResult)"));
    EXPECT_TRUE(Fails("Competicion.Get_id(nil)", "Null object reference (QvnWrapCompeticion::id)"));
}

TEST_F(QvnWrapCompeticionTest, TeamsOfALeagueDivisionOrOfAWholeCup)
{
    StartSeason();
    // A knock-out competition with teams at the start of the season: the
    // places of ties not drawn yet hold no team and are left out.
    std::string cupKey;
    std::vector<CQvnEquipo*> cupTeams;
    for (const char* key : {"copa_europa", "liga_europa", "copa_es"})
    {
        m_main.m_tCompeticiones.GetCompeticion(key)->GetEquipos(cupTeams);
        std::erase(cupTeams, nullptr);
        if (!cupTeams.empty())
        {
            cupKey = key;
            break;
        }
    }
    ASSERT_FALSE(cupKey.empty());
    ASSERT_EQ(m_host.Run("l = Competicion.Get('liga_es') n = Competicion.Get('copa_es') c = Competicion.Get('" +
                         cupKey + "')"),
              "");
    ExpectAll({
        {"#l:GetEquipos()", "20"},
        {"l:GetEquipos()[1].id .. ' ' .. l:GetEquipos()[20].id", "1001 1020"},
        {"#l:GetEquipos(1) .. ' ' .. l:GetEquipos(1, 0)[1].id", "22 1021"},
        // No such division: nil, not an empty table.
        {"l:GetEquipos(9)", "nil"},
        {"l:GetEquipos(0, 1)", "nil"},
        // A cup ignores both.
        {"#c:GetEquipos(3, 2)", std::to_string(cupTeams.size())},
        {"#c:GetEquipos() == #c:GetEquipos(3, 2)", "true"},
        {"l:GetPosition(l:GetEquipos()[1]) >= 0", "true"},
        // The league's champion is the first of its top group; its deciding
        // tie is the shared empty one, a cup's is none before its final.
        {"l.winner.id", "1001"},
        {"l.finalResult ~= nil", "true"},
        {"n:GetEquipos()", "nil"},
        {"n.winner", "nil"},
    });
    EXPECT_TRUE(
        Fails("l:GetPosition(nil)", "Null object reference (QvnWrapCompeticion::QvnWrapCompeticion::GetPosition)"));
    EXPECT_TRUE(
        Fails("l:GetHomeMatch(nil)", "Null object reference (QvnWrapCompeticion::QvnWrapCompeticion::GetHomeMatch)"));
    EXPECT_TRUE(Fails("Competicion.GetEquipos(nil)",
                      "Null object reference (QvnWrapCompeticion::QvnWrapCompeticion::GetEquipos)"));
}

TEST_F(QvnWrapCompeticionTest, ImageKeysOfALeagueCarryTheDivision)
{
    StartSeason();
    ExpectAll({
        {"Competicion.GetImagePath('liga_es')", "liga_es_0"},
        {"Competicion.GetImagePath('copa_es', 2)", "copa_es"},
        {"Competicion.Get('liga_es'):GetImagePath(1)", "liga_es_1"},
        {"Competicion.Get('copa_es'):GetImagePath(1)", "copa_es"},
        {"Competicion.GetImagePath('nope', 3)", "nope"},
    });
    EXPECT_TRUE(Fails("Competicion.GetImagePath(nil)",
                      "Null object reference (QvnWrapCompeticion::QvnWrapCompeticion::GetImagePath)"));
}

// The tie comes first when there is one, the team last; a script without the
// handler leaves the competition's work undisturbed.
TEST_F(QvnWrapCompeticionTest, TheScriptsHandlersReceiveTheCompetitionsObjects)
{
    StartSeason();
    CQvnCompeticion* copa = m_main.m_tCompeticiones.GetCompeticion("copa_es");
    ASSERT_NE(copa, nullptr);
    CQvnEquipo* team = m_main.GetEquipo(1003);
    ASSERT_EQ(m_host.Run("rawset(_G, 'Events', rawget(_G, 'Events') or {}) rawset(_G, 'seen', {})\n"
                         "function Events.OnEndStage(c, s) seen[#seen + 1] = c.name .. ':' .. s end\n"
                         "function Events.OnEquipoEliminado(c, s, e) seen[#seen + 1] = c.name .. ':' .. s .. ':' .. "
                         "e.id end\n"
                         "function Events.OnPairingSolved(p, c, s, x) seen[#seen + 1] = type(p) .. ':' .. c.name .. "
                         "':' .. s .. ':' .. tostring(x) end\n"
                         "function Events.OnEndCompeticion(c) seen[#seen + 1] = c.id .. ':' .. c.name .. ':' .. c.type "
                         "end"),
              "");
    CQvnPairing tie;
    QvnFireEventoCompeticion("OnEndStage", copa, nullptr, 12, nullptr);
    QvnFireEventoCompeticion("OnEquipoEliminado", copa, nullptr, 3, team);
    QvnFireEventoCompeticion("OnPairingSolved", copa, &tie, 4, nullptr);
    copa->SetFinalizada(true);
    ASSERT_EQ(m_host.Eval("#seen"), "4");
    ExpectAll({
        {"seen[1]", "copa_es:12"},
        {"seen[2]", "copa_es:3:1003"},
        {"seen[3]", "table:copa_es:4:nil"},
        {"seen[4]", std::to_string(copa->m_iId) + ":copa_es:2"},
    });
    ASSERT_EQ(m_host.Run("Events.OnEndStage = nil"), "");
    QvnFireEventoCompeticion("OnEndStage", copa, nullptr, 12, nullptr);
    EXPECT_EQ(m_host.Eval("#seen"), "4");
}

// A tie's loser is the other team of its first leg once decided, its home team
// before; a tie without matches (a league's deciding one) has neither.
TEST_F(QvnWrapCompeticionTest, ATiesMatchesWinnerAndLoser)
{
    StartSeason();
    CQvnPairing tie;
    tie.m_pIda = CQvnPartido::Crear(CQvnDate(1, 9, 2012), 1001, 1002, 0, "copa_es", 0);
    CQvnEquipo* home = tie.m_pIda->GetEquipoLocal();
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(m_host.Run("rawset(_G, 'Events', rawget(_G, 'Events') or {})\n"
                         "function Events.OnPairingSolved(p) rawset(_G, 'tie', p) end"),
              "");
    QvnFireEventoCompeticion("OnPairingSolved", m_main.m_tCompeticiones.GetCompeticion("copa_es"), &tie, 2, nullptr);
    ExpectAll({
        {"tie.home ~= nil", "true"},
        {"tie.away", "nil"},
        {"tie.replay", "nil"},
        {"tie.winner", "nil"},
        {"tie.loser.id", std::to_string(home->m_iId)},
    });
    tie.m_pGanador = home;
    ExpectAll({
        {"tie.winner.id", std::to_string(home->m_iId)},
        {"tie.loser.id", std::to_string(tie.m_pIda->GetEquipoVisitante()->m_iId)},
    });
    EXPECT_TRUE(Fails("tie.winner = nil", "Can't modify a read-only property (CQvnPairing::winner)"));
    ASSERT_EQ(m_host.Run("f = Competicion.Get('liga_es').finalResult"), "");
    EXPECT_EQ(m_host.Eval("tostring(f.home) .. tostring(f.winner) .. tostring(f.loser)"), "nilnilnil");
}

// Tables are the script's own copies: a result played later leaves them as
// they were, while a new table counts it.
TEST_F(QvnWrapCompeticionTest, LeagueTablesAreCopiesCountingTheWeeksAsked)
{
    StartSeason();
    auto* liga = dynamic_cast<CQvnLiga*>(m_main.m_tCompeticiones.GetCompeticion("liga_es"));
    ASSERT_NE(liga, nullptr);
    CQvnLeagueGroup* group = liga->GetGroup(0, 0);
    ASSERT_NE(group, nullptr);
    const uint32_t weeks = group->GetNumJornadas();
    ASSERT_GT(weeks, 1u);
    ASSERT_EQ(m_host.Run("l = Liga.Get(0) before = l:GetClasificacion(0, 0)"), "");
    ExpectAll({
        {"l.name", "liga_es"},
        {"Liga.Get(nil).name", "liga_es"},
        {"Liga.Get(77)", "nil"},
        {"#before .. ' ' .. before[1].points .. ' ' .. before[1].playedMatches", "20 0 0"},
        {"#l:GetClasificacion(0, 0, 0)", "20"},
        {"l:GetClasificacion(9, 0)", "nil"},
        {"l:GetCurrentWeek(0, 0) <= " + std::to_string(weeks), "true"},
        {"l:GetCurrentWeek(9, 0)", "nil"},
        {"#l:GetPartidos(0, 0, 1)", "10"},
        {"#l:GetPartidos(0, 0, " + std::to_string(weeks) + ")", "10"},
        {"l:GetPartidos(0, 0, 0)", "nil"},
        {"l:GetPartidos(0, 0, " + std::to_string(weeks + 1) + ")", "nil"},
        {"l:GetPartidos(9, 0, 1)", "nil"},
        {"l:GetWinner(9)", "nil"},
        {"tostring(l:HasPlayOff(0)) .. ' ' .. tostring(l:GetPlayOff(9))", "false nil"},
        {"l:GetGroup(1) ~= nil", "true"},
        {"l:GetGroup(9)", "nil"},
        {"l:GetGroup(l:GetEquipos(1)[1]) ~= nil", "true"},
        {"type(l:GetFinalResult(0))", "table"},
    });
    // Week 0 counts nothing: the rows come in the order of the teams' names.
    ASSERT_EQ(m_host.Run("w0 = l:GetClasificacion(0, 0, 0)"), "");
    for (int i = 1; i < 20; ++i)
    {
        const int32_t first = std::stoi(m_host.Eval("w0[" + std::to_string(i) + "].team.id"));
        const int32_t next = std::stoi(m_host.Eval("w0[" + std::to_string(i + 1) + "].team.id"));
        EXPECT_LE(
            std::strcmp(QvnComp::EquipoNombre(m_main.GetEquipo(first)), QvnComp::EquipoNombre(m_main.GetEquipo(next))),
            0)
            << i;
    }

    CQvnPartido* match = group->GetJornada(1).front();
    match->SetGoles(3, 0);
    liga->OnPartidoJugado(match);
    const std::string winner = std::to_string(match->GetEquipoLocalId());
    ASSERT_EQ(m_host.Run("after = l:GetClasificacion(0, 0) late = l:GetClasificacion(0, 0, 99)"), "");
    ExpectAll({
        {"after[1].team.id .. ' ' .. after[1].points .. ' ' .. after[1].goalsFor .. ' ' .. after[1].wonMatches",
         winner + " 3 3 1"},
        {"late[1].points", "3"},
        {"after[20].goalsAgainst .. ' ' .. after[20].lostMatches", "3 1"},
        {"before[1].points .. ' ' .. before[1].playedMatches", "0 0"},
    });
    EXPECT_TRUE(Fails("after[1].points = 9", "Can't modify a read-only property (CQvnEquipoLiga::points)"));
    EXPECT_TRUE(Fails("l:GetWinner()", "Not enough parameters (QvnWrapCompeticion::QvnWrapLiga::GetWinner)"));
    EXPECT_TRUE(Fails("l:GetGroup()", "Not enough parameters (QvnWrapCompeticion::QvnWrapLiga::GetGroup)"));
    EXPECT_TRUE(Fails("Liga.GetPartidos(nil, 0, 0, 1)",
                      "Null object reference (QvnWrapCompeticion::QvnWrapLiga::GetPartidos)"));
    EXPECT_TRUE(Fails("l.currentWeek = 3", "Can't modify a read-only property (CQvnLiga::currentWeek)"));
}

// The codes the competitions hand the scripts are the members' positions.
TEST_F(QvnWrapCompeticionTest, EnumerationsNameTheCompetitionsCodes)
{
    ExpectAll({
        {"EAdvance.Advance_auto .. ' ' .. EAdvance.Advance_none", "0 3"},
        {"EStage.E_FASE_FINAL .. ' ' .. EStage.E_FASE_LIGUILLA .. ' ' .. EStage.E_FASE_NINGUNA", "0 12 13"},
        {"RankZone.ZONE_Upper_0 .. ' ' .. RankZone.ZONE_Lower_0 .. ' ' .. RankZone.ZONE_Max_Zone", "1 4 5"},
        {"Result.RESULT_Campeon .. ' ' .. Result.RESULT_Descenso", "1 6"},
        {"Enum.Types.EStage == EStage", "true"},
        {"type(QvnHelp.RankZone)", "table"},
    });
}

// The cups, the European competitions and the league's draws of the sample
// world as their own classes reach them.
TEST_F(QvnWrapCompeticionTest, CupsAndEuropeanCompetitionsByTheirOwnClasses)
{
    StartSeason();
    auto* europa = dynamic_cast<CQvnCompeticionEuropea*>(m_main.m_tCompeticiones.GetCompeticion("copa_europa"));
    ASSERT_NE(europa, nullptr);
    ExpectAll({
        {"Copa.Get().name", "copa_es"},
        {"Copa.Get(nil).name", "copa_es"},
        {"Copa.Get(77)", "nil"},
        {"Copa.Get().stages.numStages > 0", "true"},
        {"type(Copa.Get().draws)", "table"},
        {"type(Liga.Get().draws)", "table"},
        // Both European classes ignore any argument and fix their groups.
        {"CopaEuropa.Get(1, 2).name .. ' ' .. CopaEuropa.Get().numGroups", "copa_europa 8"},
        {"LigaEuropa.Get().name .. ' ' .. LigaEuropa.Get().numGroups", "liga_europa 12"},
        // Groups count from 1; one outside the competition's gives nil.
        {"CopaEuropa.Get():GetPartidosGrupo(0, 1)", "nil"},
        {"CopaEuropa.Get():GetPartidosGrupo(9, 1)", "nil"},
        {"LigaEuropa.Get():GetClasificacionGrupo(13, 1)", "nil"},
        {"LigaEuropa.Get():GetPartidosGrupo(12, 1) ~= nil", "true"},
        // A league is no cup, and a competition pushed as such offers none of
        // the derived members.
        {"Copa.GetCurrentWeek", "nil"},
        {"Competicion.Get('copa_europa').numGroups", "nil"},
    });
    EXPECT_TRUE(Fails("Copa.Get_draws(Liga.Get())", "Copa expected"));
    EXPECT_TRUE(Fails("CopaEuropa.Get().stages = 1", "Can't modify a read-only property (CQvnCopaEuropa::stages)"));
    EXPECT_TRUE(Fails("LigaEuropa.Get_currentRound(nil)",
                      "Null object reference (QvnWrapCompeticion::QvnWrapLigaEuropa::Get_currentRound)"));

    // The group draw, then the first match week played.
    europa->ProcesarDia(europa->m_tSorteoGrupos);
    ASSERT_EQ(europa->m_arrInfoLiguilla.size(), 8u);
    ASSERT_EQ(m_host.Run("c = CopaEuropa.Get() week1 = c:GetPartidosGrupo(1, 1)"), "");
    ExpectAll({
        {"#week1", "2"},
        {"#c:GetPartidosGrupo(8, 6)", "2"},
        {"tostring(c:GetPartidosGrupo(1, 7)) .. ' ' .. tostring(c:GetPartidosGrupo(1, 0))", "nil nil"},
        {"c.currentRound.stageId .. ' ' .. tostring(c.currentRound.secondHalf)", "12 false"},
        {"c.currentRound.stageNum", "nil"},
        {"#c:GetClasificacionGrupo(1, 1)", "4"},
    });
    std::vector<CQvnPartido*> group = europa->GetPartidosGrupo(0, 1);
    ASSERT_EQ(group.size(), 2u);
    for (CQvnPartido* match : group)
    {
        match->SetGoles(2, 0);
        europa->OnPartidoJugado(match);
    }
    const std::string winner = std::to_string(group[0]->GetEquipoLocalId());
    // The day after the first match day the second week is the current one;
    // week -1 is the week before it.
    CQvnDate next = europa->m_arrJornadas[0];
    next.IncDay();
    europa->ProcesarDia(next);
    ASSERT_EQ(m_host.Run("t = c:GetClasificacionGrupo(1, -1)"), "");
    ExpectAll({
        {"c.currentWeek", "2"},
        {"c:GetClasificacionGrupo(1, 1)[1].points", "3"},
        {"t[1].points .. ' ' .. t[1].goalsFor .. ' ' .. t[4].goalsAgainst", "3 2 2"},
        {"t[1].team.id == " + winner + " or t[2].team.id == " + winner, "true"},
        // A week beyond the current one: every team, nothing counted.
        {"c:GetClasificacionGrupo(1, 5)[1].points .. ' ' .. #c:GetClasificacionGrupo(1, 5)", "0 4"},
    });
}

namespace {
// A fixture world of the competitions model with a script host: a league of
// one top group of six clubs (named against their id order) and a second
// division of twenty, a cup and a free-standing knock-out.
class QvnWrapCompeticionFixtureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Start();
        const char* names[6] = {"F", "E", "D", "C", "B", "A"};
        std::vector<CQvnEquipo*> top, second;
        for (int32_t i = 0; i < 6; ++i)
            top.push_back(m_world.AddEquipo(1 + i, names[i]));
        for (int32_t i = 0; i < 20; ++i)
            second.push_back(m_world.AddEquipo(101 + i));
        m_liga.Construir(top, second);
        m_liga.InitTemporada(2012);
        m_world.m_pLiga = &m_liga;
        m_world.m_mapCompeticiones["liga_test"] = &m_liga;
        Expose("l", &m_liga, "Liga");
    }

    // The object as the Lua global `name`, pushed as the bindings push it.
    void Expose(const char* name, void* object, const char* className)
    {
        CLuaParams p(m_host.L(), lua_gettop(m_host.L()), 1, false, 0);
        LuaPushObject(p, object, className);
        lua_setglobal(m_host.L(), name);
    }
    void Expose(const char* name, CQvnCompeticion* competition, const char* className)
    {
        Expose(name, static_cast<void*>(competition), className);
    }

    void ExpectAll(const std::vector<std::pair<std::string, std::string>>& cases)
    {
        for (const auto& [expression, expected] : cases)
            EXPECT_EQ(m_host.Eval(expression), expected) << expression;
    }

    bool Fails(const std::string& chunk, const std::string& text)
    {
        return m_host.Run(chunk).find(text) != std::string::npos;
    }

    // Every fixture of a league match week won 2-1 at home.
    void PlayWeek(int32_t week)
    {
        for (CQvnPartido* match : m_liga.GetGroup(0, 0)->GetJornada(week))
        {
            match->SetGoles(2, 1);
            m_liga.OnPartidoJugado(match);
        }
    }

    // A tie of one match (two with `twoLegs`) between two clubs.
    CQvnPairing Tie(int32_t home, int32_t away, bool twoLegs = false)
    {
        CQvnPairing tie;
        tie.m_pIda = CQvnPartido::Crear(CQvnDate(1, 9, 2012), home, away, 0, "copa_de", 0);
        if (twoLegs)
            tie.m_pVuelta = CQvnPartido::Crear(CQvnDate(8, 9, 2012), away, home, 0, "copa_de", 0);
        return tie;
    }

    CLuaTestHost m_host;
    CEuropaWorld m_world;
    CTestLiga m_liga{"liga_test"};
};
} // namespace

TEST_F(QvnWrapCompeticionFixtureTest, KnockOutStagesByShortNameOrIndex)
{
    CQvnTournament t;
    const int32_t ids[4] = {CQvnTournament::E_FASE_OCTAVOS, CQvnTournament::E_FASE_CUARTOS,
                            CQvnTournament::E_FASE_SEMIFINAL, CQvnTournament::E_FASE_FINAL};
    const char* names[4] = {"$COMPETICION_FASE_OCTAVOS", "STAGE_KEY_MISSING", "$COMPETICION_FASE_SEMIFINAL x",
                            "$COMPETICION_FASE_FINAL"};
    for (int k = 0; k < 4; ++k)
        t.SetStage(ids[k], CQvnStage(names[k], CQvnStage::Advance_auto, 0));
    // The 1/8 stage: three ties; the final: a deciding tie without matches.
    CQvnStage& eighths = t.GetStage(CQvnTournament::E_FASE_OCTAVOS);
    for (int32_t k = 0; k < 3; ++k)
        eighths.AddPairing(Tie(1 + 2 * k, 2 + 2 * k));
    t.GetStage(CQvnTournament::E_FASE_FINAL).AddPairing(CQvnPairing());
    CQvETranslateTable::Get().Replace("COMPETICION_FASE_FINAL", "Final");
    CQvETranslateTable::Get().Replace("COMPETICION_FASE_SEMIFINAL", "Semifinal");
    Expose("t", &t, "Tournament");
    ExpectAll({
        {"t.numStages", "4"},
        {"t.stages['1/8'].name .. '|' .. t.stages['1/4'].name .. '|' .. t.stages.semi.name .. '|' .. "
         "t.stages.final.name",
         "$COMPETICION_FASE_OCTAVOS|STAGE_KEY_MISSING|$COMPETICION_FASE_SEMIFINAL x|$COMPETICION_FASE_FINAL"},
        {"t:GetStage(0).name", "$COMPETICION_FASE_FINAL"},
        {"t:GetStage(3).name", "$COMPETICION_FASE_OCTAVOS"},
        {"t:GetStage(4)", "nil"},
        {"t:HasStage(4)", "false"},
        {"t:HasStage(3)", "true"},
        {"t:HasStage('FINAL')", "true"},
        {"t:HasStage('quarter')", "false"},
        {"t:HasStage(true)", "nil"},
        {"t:GetStage('1/4').name", "STAGE_KEY_MISSING"},
        {"t:GetStage(nil)", "nil"},
        // Variables from the text tables; a plain name is a text key.
        {"t.stages.final.nameTranslated", "Final"},
        {"t.stages.semi.nameTranslated", "Semifinal x"},
        {"t.stages['1/4'].nameTranslated", ""},
        {"#t.stages['1/8'].teams .. ' ' .. #t.stages['1/8'].pairings", "6 3"},
        {"t.stages['1/8'].teams[6].id", "6"},
        // A tie without a first leg adds no team and has no loser.
        {"#t.stages.final.teams .. ' ' .. tostring(t.stages.final.pairings[1].loser)", "0 nil"},
        {"#t.stages['1/4'].teams", "0"},
    });
    // The setters change the model's own stage, the advance type unchecked.
    ASSERT_EQ(m_host.Run("s = t:GetStage(0) s.name = 'LAST' s.advanceType = 77"), "");
    EXPECT_EQ(t.GetStage(0).m_sNombre, "LAST");
    EXPECT_EQ(t.GetStage(0).m_eAdvance, 77);
    EXPECT_TRUE(Fails("s.name = {}", "string expected"));
    EXPECT_TRUE(Fails("t:HasStage()", "Not enough parameters (QvnWrapCompeticion::QvnWrapTournament::HasStage)"));
    EXPECT_TRUE(Fails("t:GetStage()", "Not enough parameters (QvnWrapCompeticion::QvnWrapTournament::GetStage)"));
    EXPECT_TRUE(Fails("t.numStages = 1", "Can't modify a read-only property (CQvnTournament::numStages)"));
    // A stage and a tie the tournament drops read as no object.
    ASSERT_EQ(m_host.Run("tie = t.stages['1/8'].pairings[1]"), "");
    t.Clear();
    EXPECT_TRUE(Fails("return s.name", "Null object reference (QvnWrapCompeticion::name)"));
    EXPECT_TRUE(Fails("return tie.home", "Null object reference (QvnWrapCompeticion::home)"));
    ExpectAll({
        {"t.numStages .. ' ' .. t.currentRound.stageId .. ' ' .. tostring(t.currentRound.secondHalf)", "0 13 false"},
        {"t.currentRound.stageNum", "nil"},
    });
}

// A cup of four clubs: two-legged semi-finals and a single final.
TEST_F(QvnWrapCompeticionFixtureTest, ACupsCurrentRoundThroughItsLife)
{
    CQvnCopaDE cup;
    CQvnStage semis("$COMPETICION_FASE_SEMIFINAL", CQvnStage::Advance_auto, 0);
    semis.AddPairing(Tie(1, 2, true));
    semis.AddPairing(Tie(3, 4, true));
    cup.m_tournament.SetStage(CQvnTournament::E_FASE_SEMIFINAL, semis);
    CQvnStage final("$COMPETICION_FASE_FINAL", CQvnStage::Advance_none, 0);
    final.AddPairing(Tie(1, 3));
    cup.m_tournament.SetStage(CQvnTournament::E_FASE_FINAL, final);
    Expose("c", &cup, "Copa");
    ASSERT_EQ(m_host.Run("function round(r) return tostring(r.stageNum) .. ' ' .. r.stageId .. ' ' .. "
                         "tostring(r.secondHalf) end"),
              "");
    CQvnStage& semi = cup.m_tournament.GetStage(CQvnTournament::E_FASE_SEMIFINAL);
    const auto expect = [&](const char* when, const std::string& round) {
        EXPECT_EQ(m_host.Eval("round(c.currentRound)"), round) << when;
        EXPECT_EQ(m_host.Eval("round(c.stages.currentRound)"), round) << when;
    };
    expect("nothing played", "1 1 false");
    for (CQvnPairing& tie : semi.m_arrPairings)
        tie.m_pIda->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
    expect("first legs played", "1 1 true");
    for (CQvnPairing& tie : semi.m_arrPairings)
        tie.m_pGanador = tie.m_pIda->GetEquipoLocal();
    expect("semi-finals decided", "0 0 false");
    cup.m_tournament.GetStage(CQvnTournament::E_FASE_FINAL).m_arrPairings[0].m_pGanador = m_world.Equipo(1);
    expect("final decided", "0 0 true");
    EXPECT_TRUE(Fails("c.currentRound = 1", "Can't modify a read-only property (QvnWrapCompeticion::currentRound)"));
    EXPECT_TRUE(Fails("return Copa.Get_currentRound(nil)",
                      "Null object reference (QvnWrapCompeticion::QvnWrapCopa::Get_currentRound)"));
}

// A table's rows: copies of the weeks asked, a team's live row through its
// group, positions and the zones of a group of twenty.
TEST_F(QvnWrapCompeticionFixtureTest, LeagueGroupTablesPositionsAndZones)
{
    CQvnLeagueGroup* group = m_liga.GetGroup(0, 0);
    ASSERT_EQ(group->GetNumJornadas(), 10u);
    // Week 0 counts nothing: the rows come in the order of the names.
    ASSERT_EQ(m_host.Run("w0 = l:GetClasificacion(0, 0, 0) ids = {} for i, r in ipairs(w0) do "
                         "ids[i] = r.team.id .. ':' .. r.points .. ':' .. r.playedMatches end "
                         "g = l:GetGroup(0) live = g:GetEquipoLiga(w0[1].team) before = l:GetClasificacion(0, 0) "
                         "outsider = l:GetClasificacion(1, 0, 0)[1].team"),
              "");
    EXPECT_EQ(m_host.Eval("table.concat(ids, ' ')"), "6:0:0 5:0:0 4:0:0 3:0:0 2:0:0 1:0:0");
    ExpectAll({
        {"g.division .. ' ' .. g.group .. ' ' .. g.numEquipos", "0 0 6"},
        {"l:GetGroup(1).numEquipos", "20"},
        {"live.team.id .. ' ' .. live.points .. ' ' .. live.playedMatches", "6 0 0"},
    });

    PlayWeek(1);
    ASSERT_EQ(m_host.Run("w1 = l:GetClasificacion(0, 0, 1) copy1 = g:GetEquipoLiga(w1[1].team, 1)"), "");
    PlayWeek(2);
    ASSERT_EQ(m_host.Run("w2 = l:GetClasificacion(0, 0, 2)"), "");
    // The previous rank of a row is its place after the week before.
    ASSERT_EQ(m_host.Run("at1 = {} for i, r in ipairs(w1) do at1[r.team.id] = i - 1 end "
                         "prev = true for i, r in ipairs(w2) do prev = prev and r.prevRank == at1[r.team.id] end"),
              "");
    ExpectAll({
        {"prev", "true"},
        {"w2[1].playedMatches .. ' ' .. w1[1].playedMatches", "2 1"},
        // Without a week, and beyond the last one: every played match.
        {"l:GetClasificacion(0, 0)[1].playedMatches .. ' ' .. l:GetClasificacion(0, 0, 99)[1].playedMatches", "2 2"},
        // Copies stay as they were; the live row follows the results.
        {"before[1].playedMatches .. ' ' .. copy1.playedMatches .. ' ' .. live.playedMatches", "0 1 2"},
        {"g:GetPosition(w1[1].team, 1) .. ' ' .. g:GetPosition(w1[6].team, 1)", "0 5"},
        {"g:GetPosition(outsider, 1)", "-1"},
        {"g:GetPosition(nil, 1)", "-1"},
        {"g:GetEquipoLiga(outsider)", "nil"},
        {"g:GetEquipoLiga(nil, 1)", "nil"},
    });
    EXPECT_TRUE(Fails("g:GetPosition(w1[1].team)",
                      "Not enough parameters (QvnWrapCompeticion::QvnWrapLeagueGroup::GetPosition)"));
    EXPECT_TRUE(
        Fails("g:GetEquipoLiga()", "Not enough parameters (QvnWrapCompeticion::QvnWrapLeagueGroup::GetEquipoLiga)"));
    EXPECT_TRUE(Fails("g:GetZone()", "Not enough parameters (QvnWrapCompeticion::QvnWrapLeagueGroup::GetZone)"));
    EXPECT_TRUE(Fails("g.division = 1", "Can't modify a read-only property (CQvnLeagueGroup::division)"));

    // Zones of twenty places: limits (1, 4, 0, 3), then zone 3 of five.
    CQvnLeagueGroup* twenty = m_liga.GetGroup(1, 0);
    twenty->m_mapZonas = {{1, 1}, {2, 4}, {3, 0}, {4, 3}};
    ASSERT_EQ(m_host.Run("g1 = l:GetGroup(1, 0) function zones() local z = {} for p = 0, 19 do "
                         "z[#z + 1] = g1:GetZone(p) end return table.concat(z) end"),
              "");
    EXPECT_EQ(m_host.Eval("zones()"), "12220000000000000444");
    twenty->m_mapZonas[3] = 5;
    EXPECT_EQ(m_host.Eval("zones()"), "12220000000000033444");

    // A row the group drops, and a group the league drops, read as no object.
    group->Reset();
    EXPECT_TRUE(Fails("return live.points", "Null object reference (QvnWrapCompeticion::points)"));
    m_liga.m_arrGrupos.pop_back();
    EXPECT_TRUE(Fails("return g1.numEquipos", "Null object reference (QvnWrapCompeticion::numEquipos)"));
    EXPECT_EQ(m_host.Eval("copy1.playedMatches"), "1");
}

// Draw records as references, their dates as copies; the draw screen's
// descriptor with its pots, groups and stage.
TEST_F(QvnWrapCompeticionFixtureTest, DrawsAndTheDrawScreensDescriptor)
{
    m_liga.AddSorteo(CQvnDate(3, 1, 2013), 1, 0, CQvnTournament::E_FASE_SEMIFINAL);
    ASSERT_EQ(m_host.Run("d = l.draws[1] day = d.date day:Set(9, 9, 2019)"), "");
    ExpectAll({
        {"#l.draws", "1"},
        {"d.division .. ' ' .. d.group .. ' ' .. d.stageId", "1 0 1"},
        {"d.date.day .. '/' .. d.date.month .. '/' .. d.date.year", "3/1/2013"},
    });
    ASSERT_EQ(m_host.Run("d.stageId = 40 d.division = 2"), "");
    EXPECT_EQ(m_liga.m_arrSorteos[0].m_eStage, 40);
    EXPECT_EQ(m_liga.m_arrSorteos[0].m_uDivision, 2u);
    EXPECT_TRUE(Fails("d.date = 1", "Can't modify a read-only property (QvnWrapCompeticion::date)"));
    m_liga.ClearSorteos();
    EXPECT_TRUE(Fails("return d.stageId", "Null object reference (QvnWrapCompeticion::stageId)"));
    EXPECT_EQ(m_host.Eval("#l.draws"), "0");

    CQvnCopaDE cup;
    CQvnStage quarters("$COMPETICION_FASE_CUARTOS", CQvnStage::Advance_auto, 0);
    for (int32_t k = 0; k < 4; ++k)
        quarters.AddPairing(Tie(1 + k, 101 + k));
    cup.m_tournament.SetStage(CQvnTournament::E_FASE_CUARTOS, quarters);
    CQvnDrawDescriptor draw(&cup, &cup.m_tournament.GetStage(CQvnTournament::E_FASE_CUARTOS));
    CQvnDrawDescriptor empty(&cup, nullptr);
    // As the draw screen hands it over: the script's own copy.
    for (auto [name, descriptor] : {std::pair{"dd", &draw}, std::pair{"de", &empty}})
    {
        CLuaParams p(m_host.L(), lua_gettop(m_host.L()), 1, false, 0);
        p.PushCopy(descriptor, "DrawDescriptor");
        lua_setglobal(m_host.L(), name);
    }
    ExpectAll({
        {"#dd.rollers .. ' ' .. #dd.rollers[1] .. ' ' .. #dd.rollers[2] .. ' ' .. #dd.groups", "2 4 4 0"},
        {"dd.rollers[1][1].id .. ' ' .. dd.rollers[2][4].id", "1 104"},
        {"dd.stage.name .. ' ' .. dd.competicion.name", "$COMPETICION_FASE_CUARTOS copa_de"},
        {"tostring(de.stage) .. ' ' .. #de.rollers", "nil 0"},
    });
    EXPECT_TRUE(Fails("dd.stage = 1", "Can't modify a read-only property (CQvnDrawDescriptor::stage)"));
    // A stage the cup no longer holds is none, for a copy that outlived it.
    cup.m_tournament.Clear();
    EXPECT_EQ(m_host.Eval("dd.stage"), "nil");
}
