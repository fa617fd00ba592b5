// The provisional league table of a 3D league match: the matchday's fixtures
// at their score at the match's minute, the 3D match at the scoreboard's, and
// the script call when a goal elsewhere moves a tracked club.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Lua/LuaTestHost.h"
#include "club/QvnJugador.h"
#include "club/QvnStadium.h"
#include "competitions/CompTestLiga.h"
#include "competitions/CompTestWorld.h"
#include "competitions/base/QvnEquipoSorter.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "match/QvnProvisionalClassification.h"
#include "match/QvnSimMain.h"
#include "match/states/QvMatchClock.h"
#include "match/view/QvScoreBoard.h"
#include "support/TraceCapture.h"

namespace {

class CWeekLiga : public CTestLiga
{
public:
    CWeekLiga() : CTestLiga("liga") {}
    uint32_t GetCurrentWeek() override { return m_uWeek; }
    uint32_t m_uWeek = 1;
};

// A cup is any competition of another type.
class CTestCup : public CTestLiga
{
public:
    CTestCup() : CTestLiga("copa") { m_eTipo = QVN_TIPO_COMPETICION_COPA; }
};

std::string ReadGameScript(const char* name)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/game/scripts/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Six clubs in one group of two matchdays; matchday 1 holds the 3D match
// 1-2 first, then 3-4 and 5-6. A script records every CreateClassification.
class QvnProvisionalClassificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tHost.Start();
        g_pLuaVM->LoadScripts("", false);
        ASSERT_EQ(CLuaTestHost::ErrorCount(), 0u);
        m_tHost.Run("calls = {}\n"
                    "function CreateClassification(t, r, equipo, minuto, partido, gl, gv, jugador, estadio)\n"
                    "  calls[#calls + 1] = {n = #t, nr = #r, equipo = equipo, minuto = minuto, partido = partido,\n"
                    "    gl = gl, gv = gv, jugador = jugador, estadio = estadio, primero = t[1], ref = r[1]}\n"
                    "end\n");
        std::vector<CQvnEquipo*> clubs = m_tWorld.AddEquipos(1, 6);
        m_tLiga.m_arrGrupos.push_back(std::make_unique<CQvnLeagueGroup>(clubs, nullptr, 0, 0));
        m_pGroup = m_tLiga.m_arrGrupos[0].get();
        m_pGroup->SetSorter(new CQvnCompareLigaESIT(m_pGroup));
        m_pGroup->m_arrJornadas.resize(2);
        m_tWorld.m_pLiga = &m_tLiga;
        m_tWorld.m_mapCompeticiones["liga"] = &m_tLiga;
        m_tWorld.m_mapCompeticiones["copa"] = &m_tCup;
        for (int32_t i = 0; i < 6; ++i)
            m_arrScorers.push_back(std::make_unique<CQvnJugador>());
        m_pPlayed = AddFixture(1, 2);
        m_pX = AddFixture(3, 4);
        m_pY = AddFixture(5, 6);
        m_tMain.m_pPartidoActual = m_pPlayed;
        g_pQvnMain = &m_tMain;
        g_pQvnSimMain = &m_tSim;
        m_tSim.m_pScoreBoard = &m_tBoard;
        g_pMatchClock = &m_tClock;
        m_tClock.m_iMinute = 0;
    }

    void TearDown() override
    {
        m_tSim.m_pScoreBoard = nullptr;
        g_pQvnSimMain = nullptr;
        g_pQvnMain = nullptr;
        g_pMatchClock = nullptr;
    }

    CQvnPartido* AddFixture(int32_t home, int32_t away, const char* key = "liga")
    {
        CQvnPartido* p = CQvnPartido::Crear(CQvnDate(1, 9, 2012), home, away, 1, key, 1);
        p->SetGoles(0, 0);
        p->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
        m_pGroup->m_arrJornadas[0].push_back(p);
        return p;
    }

    // A goal of the simulated fixture, as its first half records it.
    void AddGoal(CQvnPartido* fixture, bool home, int32_t minute, CQvnJugador* scorer)
    {
        CQvnPartePartido* first = fixture->GetPrimeraParte();
        first->GetGoleadores(home).push_back({scorer, minute, 0, nullptr});
        first->m_iGoles[home ? 0 : 1] = first->m_iGoles[home ? 0 : 1] + 1;
    }

    void UpdateAt(int32_t minute)
    {
        m_tClock.m_iMinute = minute;
        m_pProvisional->Update(false);
    }

    std::vector<int32_t> Order(const TQvEDArray<CQvnEquipoLiga>& table) const
    {
        std::vector<int32_t> ids;
        for (uint32_t i = 0; i < table.count; ++i)
            ids.push_back(table[i].m_pEquipo->m_iId);
        return ids;
    }

    const CQvnEquipoLiga* Row(const TQvEDArray<CQvnEquipoLiga>& table, int32_t id) const
    {
        for (uint32_t i = 0; i < table.count; ++i)
            if (table[i].m_pEquipo->m_iId == id)
                return &table[i];
        return nullptr;
    }

    int32_t Calls() { return std::stoi(m_tHost.Eval("#calls")); }
    // The program object a recorded argument wraps.
    void* Object(const std::string& expression)
    {
        CLuaParams r = LuaRunString(("return " + expression).c_str());
        return r.GetObject(nullptr);
    }

    // The main object first: the world's hosts replace the ones it installs.
    CQvnMain m_tMain;
    CCompTestWorld m_tWorld;
    CLuaTestHost m_tHost{{{"scripts/QvnStadium.lua", ReadGameScript("QvnStadium.lua")}}};
    CWeekLiga m_tLiga;
    CTestCup m_tCup;
    CQvnLeagueGroup* m_pGroup = nullptr;
    std::vector<std::unique_ptr<CQvnJugador>> m_arrScorers;
    CQvnPartido* m_pPlayed = nullptr;
    CQvnPartido* m_pX = nullptr;
    CQvnPartido* m_pY = nullptr;
    CQvnSimMain m_tSim;
    CQvScoreBoard m_tBoard;
    CQvMatchClock m_tClock;
    CQvnProvisionalClassification* m_pProvisional = m_tSim.m_pProvisional;
};

} // namespace

TEST_F(QvnProvisionalClassificationTest, AGoalElsewhereThatMovesTheTrackedClubCallsTheScriptInItsMinute)
{
    CQvnJugador* scorer5 = m_arrScorers[4].get();
    auto* stadium = new CQvnStadium(m_tWorld.Equipo(5), "Estadio del Sur", 3);
    m_tWorld.Equipo(5)->m_pStadium = stadium;
    AddGoal(m_pX, true, 30, m_arrScorers[2].get());
    AddGoal(m_pY, true, 30, scorer5);
    AddGoal(m_pY, false, 80, m_arrScorers[5].get());
    m_pProvisional->Reset();
    EXPECT_EQ(Order(m_pProvisional->m_arrReferencia), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    UpdateAt(29);
    EXPECT_EQ(Calls(), 0);
    // 3 and 5 win 1-0 at minute 30: the local club 1 drops from first to
    // third, and 5-6 stands nearer it (5 second) than 3-4 (3 first, 4 fifth).
    UpdateAt(30);
    EXPECT_EQ(Order(m_pProvisional->m_arrClasificacion), (std::vector<int32_t>{3, 5, 1, 2, 4, 6}));
    ASSERT_EQ(Calls(), 1);
    EXPECT_EQ(Object("calls[1].equipo"), m_tWorld.Equipo(1));
    EXPECT_EQ(m_tHost.Eval("calls[1].minuto"), "30");
    EXPECT_EQ(Object("calls[1].partido"), m_pY);
    // The score at that minute: 6's goal in the 80th is not yet in.
    EXPECT_EQ(m_tHost.Eval("calls[1].gl .. '-' .. calls[1].gv"), "1-0");
    EXPECT_EQ(Object("calls[1].jugador"), scorer5);
    EXPECT_EQ(m_tHost.Eval("calls[1].estadio"), "Estadio del Sur");
    EXPECT_EQ(m_tHost.Eval("calls[1].n .. ' ' .. calls[1].nr"), "6 6");
    auto* first = static_cast<CQvnEquipoLiga*>(Object("calls[1].primero"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_pEquipo, m_tWorld.Equipo(3));
    EXPECT_EQ(first->m_iPuntos, 3);
    EXPECT_EQ(static_cast<CQvnEquipoLiga*>(Object("calls[1].ref"))->m_pEquipo, m_tWorld.Equipo(1));
    // Nobody moves in the next minute.
    UpdateAt(31);
    EXPECT_EQ(Calls(), 1);
    // The rows handed over are the script's own: they outlive the tables.
    m_pProvisional->m_arrClasificacion.Free();
    m_pProvisional->m_arrReferencia.Free();
    EXPECT_EQ(m_tHost.Eval("calls[1].n"), "6");
    EXPECT_EQ(static_cast<CQvnEquipoLiga*>(Object("calls[1].primero"))->m_iPuntos, 3);
    m_tWorld.Equipo(5)->m_pStadium = nullptr;
    delete stadium;
}

TEST_F(QvnProvisionalClassificationTest, OnEqualDistanceTheEarlierFixtureIsTheCause)
{
    AddGoal(m_pX, true, 30, m_arrScorers[2].get());
    AddGoal(m_pY, true, 30, m_arrScorers[4].get());
    m_pProvisional->Reset();
    // 1 also leads on the board: 1, 3, 5 on three points, 2, 4, 6 on none.
    m_tBoard.m_aiScore[0] = 1;
    UpdateAt(30);
    EXPECT_EQ(Order(m_pProvisional->m_arrClasificacion), (std::vector<int32_t>{1, 3, 5, 2, 4, 6}));
    // The local club stays first; the visitor 2 (fourth) is examined and
    // both 3-4 and 5-6 stand one place from it.
    ASSERT_EQ(Calls(), 1);
    EXPECT_EQ(Object("calls[1].equipo"), m_tWorld.Equipo(2));
    EXPECT_EQ(Object("calls[1].partido"), m_pX);
    EXPECT_EQ(Object("calls[1].jugador"), m_arrScorers[2].get());
}

TEST_F(QvnProvisionalClassificationTest, OnlyTheUserManagedClubIsTrackedAndAMoveWithoutAGoalCallsNothing)
{
    CQvnUser user;
    m_tWorld.Equipo(2)->SetUser(&user);
    AddGoal(m_pX, true, 30, m_arrScorers[2].get());
    m_pProvisional->Reset();
    // Club 2 moves from second to third at minute 30, but the clock jumps
    // past it: no goal in the minute of the update, no call; the table
    // still changes.
    UpdateAt(35);
    EXPECT_EQ(Calls(), 0);
    EXPECT_EQ(Order(m_pProvisional->m_arrClasificacion), (std::vector<int32_t>{3, 1, 2, 5, 6, 4}));
    // With force, the club is examined even when it did not move: 3's
    // second goal leaves the order as it was and is the cause.
    AddGoal(m_pX, true, 40, m_arrScorers[2].get());
    m_tClock.m_iMinute = 40;
    m_pProvisional->Update(true);
    EXPECT_EQ(Order(m_pProvisional->m_arrClasificacion), (std::vector<int32_t>{3, 1, 2, 5, 6, 4}));
    ASSERT_EQ(Calls(), 1);
    EXPECT_EQ(Object("calls[1].equipo"), m_tWorld.Equipo(2));
    EXPECT_EQ(Object("calls[1].partido"), m_pX);
    EXPECT_EQ(m_tHost.Eval("calls[1].gl .. '-' .. calls[1].gv"), "2-0");
    m_tWorld.Equipo(2)->SetUser(nullptr);
}

TEST_F(QvnProvisionalClassificationTest, TheThreeDMatchCountsWithTheBoardsScoreOnce)
{
    // The goal the 3D match recorded in the fixture, and the same goal on the board.
    AddGoal(m_pPlayed, true, 20, m_arrScorers[0].get());
    m_tBoard.m_aiScore[0] = 1;
    UpdateAt(25);
    const CQvnEquipoLiga* row = Row(m_pProvisional->m_arrClasificacion, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_iGolesFavor, 1);
    EXPECT_EQ(row->m_iPuntos, 3);
    EXPECT_EQ(Row(m_pProvisional->m_arrClasificacion, 2)->m_iGolesContra, 1);
    // The fixtures themselves are left as they were.
    EXPECT_EQ(m_pPlayed->GetGoles(true), 1);
    EXPECT_EQ(m_pPlayed->GetGoleadores(true).size(), 1u);
}

TEST_F(QvnProvisionalClassificationTest, NothingToComputeLeavesTheTablesAndCallsNothing)
{
    AddGoal(m_pX, true, 30, m_arrScorers[2].get());
    m_pProvisional->Reset();
    const std::vector<int32_t> before = Order(m_pProvisional->m_arrClasificacion);
    ASSERT_EQ(before.size(), 6u);

    struct SCase
    {
        const char* name;
        std::function<void()> set;
        bool traced;
    };
    CQvnPartido* cupTie = CQvnPartido::Crear(CQvnDate(1, 9, 2012), 1, 2, 0, "copa", 1);
    CQvnPartido* elsewhere = CQvnPartido::Crear(CQvnDate(1, 9, 2012), 1, 2, 1, "liga", 1);
    const std::vector<SCase> cases = {
        {"cup", [&] { m_tMain.m_pPartidoActual = cupTie; }, false},
        {"missing fixture", [&] { m_tMain.m_pPartidoActual = elsewhere; }, true},
        {"past the last matchday", [&] { m_tLiga.m_uWeek = 3; }, false},
        {"before the first matchday", [&] { m_tLiga.m_uWeek = 0; }, false},
        {"no league", [&] { m_tWorld.m_pLiga = nullptr; }, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTraceCapture trace;
        c.set();
        UpdateAt(30);
        EXPECT_EQ(Order(m_pProvisional->m_arrClasificacion), before);
        EXPECT_EQ(Order(m_pProvisional->m_arrReferencia), before);
        EXPECT_EQ(Calls(), 0);
        EXPECT_EQ(trace.Contains("#¡Error en QvnScoreBoard CQvnProvisionalClassification::ComputeClassification 2417"),
                  c.traced);
        m_tMain.m_pPartidoActual = m_pPlayed;
        m_tLiga.m_uWeek = 1;
        m_tWorld.m_pLiga = &m_tLiga;
    }
}

TEST_F(QvnProvisionalClassificationTest, AFailingScriptIsReportedAndTheMatchGoesOn)
{
    m_tHost.Run("function CreateClassification() error('tabla rota') end");
    AddGoal(m_pX, true, 30, m_arrScorers[2].get());
    m_pProvisional->Reset();
    const size_t errors = CLuaTestHost::ErrorCount();
    UpdateAt(30);
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("tabla rota"), 1u);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), errors + 1);
    EXPECT_EQ(Order(m_pProvisional->m_arrClasificacion), (std::vector<int32_t>{3, 1, 2, 5, 6, 4}));
    // No function at all: reported as well.
    m_tHost.Run("CreateClassification = nil");
    AddGoal(m_pY, true, 31, m_arrScorers[4].get());
    UpdateAt(31);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), errors + 2);
}
