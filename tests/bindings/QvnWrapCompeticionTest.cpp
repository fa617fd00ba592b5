// The scripts' competitions over the sample world: lookups, teams, image keys
// and the competitions' events as the scripts' handlers receive them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bindings/SampleBindingWorld.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/base/QvnTournament.h"
#include "competitions/leagues/QvnLiga.h"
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
