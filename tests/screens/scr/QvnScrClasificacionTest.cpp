// The standings over the sample world with the game's scripts: the table of
// the group and week the Lua half selects, computed each time it raises
// "OnChangeRank"; one handler however often the screen is entered; the rows'
// arguments; a script that gives no group; and the calendar and results
// screens' notices and exits.
#include <gtest/gtest.h>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "assistant/QvnSIP.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/leagues/QvnLiga.h"
#include "screens/scr/MatchDayWorld.h"
#include "screens/scr/match/QvnScrDiaPartido.h"
#include "screens/scr/match/QvnScrResultados.h"
#include "screens/scr/season/QvnScrCalendario.h"
#include "screens/scr/season/QvnScrClasificacion.h"
#include "screens/tables/QvnUITabla.h"

namespace {

class QvnScrClasificacionTest : public matchday::CMatchDayWorld
{
protected:
    void SetUp() override
    {
        CMatchDayWorld::SetUp();
        for (CQvnUIScreen* screen : {static_cast<CQvnUIScreen*>(&m_tStandings), static_cast<CQvnUIScreen*>(&m_tHub),
                                     static_cast<CQvnUIScreen*>(&m_tCalendar), static_cast<CQvnUIScreen*>(&m_tResults)})
            Register(*screen);
        ASSERT_NE(ManagersLeagueFixture(), nullptr);
    }
    CQvnUITablaDescClasificacion* Descriptor()
    {
        return m_tStandings.m_pTabla
                   ? dynamic_cast<CQvnUITablaDescClasificacion*>(m_tStandings.m_pTabla->GetDescriptor())
                   : nullptr;
    }
    int Handlers(const char* name) const
    {
        int n = 0;
        for (uint32_t i = 0; i < m_tStandings.m_arrEventHandlers.count; ++i)
            n += m_tStandings.m_arrEventHandlers[i].m_sName == name;
        return n;
    }
    CQvnLeagueGroup* ManagersGroup()
    {
        auto* liga = dynamic_cast<CQvnLiga*>(Main().GetLiga(Club()->m_iPais));
        return liga ? liga->GetGroupEquipo(Club()) : nullptr;
    }

    CQvnScrClasificacion m_tStandings;
    CQvnScrDiaPartido m_tHub;
    CQvnScrCalendario m_tCalendar;
    CQvnScrResultados m_tResults;
};

} // namespace

TEST_F(QvnScrClasificacionTest, TheLuaHalfsChoiceFillsTheTableAndOneHandlerStaysAfterReEntering)
{
    Show("Scr_Clasificacion");
    ASSERT_EQ(Main().GetCurrentScreenName(), "Scr_Clasificacion");
    CQvnLeagueGroup* group = ManagersGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(Descriptor(), nullptr);
    EXPECT_EQ(Descriptor()->m_pGroup, group) << "the manager's group, chosen by the Lua half";
    EXPECT_EQ(Descriptor()->GetNumFilas(), group->GetNumEquipos());
    EXPECT_EQ(Descriptor()->m_arrFilas.count, group->GetNumEquipos());
    EXPECT_EQ(Handlers("OnChangeRank"), 1);
    // The week filter's next week: the table after it, the week handed to every row.
    CQvEUIElement* next = m_tStandings.FindChild("jornada_siguiente");
    ASSERT_NE(next, nullptr);
    const int32_t week = Descriptor()->m_iWeek;
    next->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(Descriptor()->m_iWeek, week + 1);
    EXPECT_NE(m_tStandings.FindChild("fila_clasificacion_0"), nullptr) << "the rows the script fills";
    Show("Scr_DiaPartido");
    Show("Scr_Clasificacion");
    EXPECT_EQ(Handlers("OnChangeRank"), 1) << "after leaving and entering again";
    EXPECT_EQ(Descriptor()->m_pGroup, group);
}

TEST_F(QvnScrClasificacionTest, ARowPastTheTableIsABlankRowOfTheFreeAgentsAndTheWeekFollows)
{
    CQvnUITablaDescClasificacion descriptor;
    descriptor.SetSelection(ManagersGroup(), 3);
    ASSERT_GT(descriptor.m_arrFilas.count, 0u);
    lua_State* L = g_pLuaVM->GetState();
    const int top = lua_gettop(L);
    for (const uint32_t row : {0u, descriptor.m_arrFilas.count + 2})
    {
        CLuaParams call(L, lua_gettop(L), 1, true, 0);
        descriptor.PushRowArgs(call, row);
        ASSERT_EQ(call.m_iPushed, 2);
        EXPECT_EQ(lua_tointeger(L, -1), 3) << row;
        lua_getfield(L, -2, "_self");
        const auto* data = static_cast<const SLuaUserData*>(lua_touserdata(L, -1));
        ASSERT_NE(data, nullptr);
        const auto* shown = static_cast<const CQvnEquipoLiga*>(data->pObject);
        if (row == 0)
        {
            // A copy: the rows are computed again at each selection while a
            // script may still hold one.
            EXPECT_TRUE(data->bOwned);
            EXPECT_NE(shown, &descriptor.m_arrFilas[0]);
            EXPECT_EQ(shown->m_pEquipo, descriptor.m_arrFilas[0].m_pEquipo);
            EXPECT_EQ(shown->m_iPuntos, descriptor.m_arrFilas[0].m_iPuntos);
        }
        else
        {
            EXPECT_TRUE(data->bOwned) << "a copy the script owns";
            EXPECT_EQ(shown->m_pEquipo, Main().GetEquipo(0));
            EXPECT_EQ(shown->m_iPuntos + shown->m_iJugados + shown->m_iGolesFavor, 0);
        }
        lua_settop(L, top);
    }
    // No group: no rows.
    descriptor.SetSelection(nullptr, 4);
    EXPECT_EQ(descriptor.GetNumFilas(), 0u);
    EXPECT_EQ(descriptor.m_arrFilas.count, 0u);
}

TEST_F(QvnScrClasificacionTest, AScriptThatGivesNoLeagueGroupShowsNoTable)
{
    Show("Scr_Clasificacion");
    ASSERT_NE(Descriptor(), nullptr);
    for (const char* answer : {"nil", "qvn.GetCurrentEquipo()", "{}", "42"})
    {
        const std::string chunk =
            std::string("function Scr_Clasificacion:GetSelectedGroup() return ") + answer + " end";
        ASSERT_EQ(luaL_dostring(g_pLuaVM->GetState(), chunk.c_str()), 0) << answer;
        m_tStandings.ExecuteCallback("OnChangeRank");
        ASSERT_NE(Descriptor(), nullptr) << answer;
        EXPECT_EQ(Descriptor()->m_pGroup, nullptr) << answer;
        EXPECT_EQ(Descriptor()->GetNumFilas(), 0u) << answer;
    }
}

TEST_F(QvnScrClasificacionTest, EachCompetitionScreenRaisesItsOwnNoticeOnTheFirstEntry)
{
    CQvnSIP& sip = *Manager()->GetSIP();
    const struct
    {
        const char* screen;
        uint32_t message;
        int32_t category;
    } cases[] = {{"Scr_Calendario", 15001, 0}, {"Scr_Resultados", 20001, 0}, {"Scr_Clasificacion", 14001, 4}};
    for (const auto& c : cases)
    {
        Show(c.screen);
        ASSERT_EQ(Main().GetCurrentScreenName(), c.screen);
        int n = 0;
        for (const CQvnSIP::CMessage& m : sip.m_arrMessages)
            n += m.id == c.message;
        EXPECT_EQ(n, 1) << c.screen;
        EXPECT_EQ(dynamic_cast<CQvnUIScreen*>(Main().GetCurrentScreen())->GetCategory(), c.category) << c.screen;
    }
    // The calendar keeps its animations when it is left.
    Show("Scr_Calendario");
    m_tCalendar.AddAnimation(QvnAnim::MakeWait(30.0f));
    m_tCalendar.Reset();
    EXPECT_TRUE(m_tCalendar.IsAnimationRunning());
    m_tCalendar.StopAnimations();
}
