#pragma once
// The club's staff screens over the sample world: a new game with its scripts
// (the screens' Lua halves among them) in which the current manager runs club
// 1001 with his initial staff, the interface manager of a test, the game's
// texts and those of these screens, and the trace, whose Lua errors a test
// can look for.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvETranslate.h"
#include "game/QvnUser.h"
#include "game/SeasonWorld.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "support/TraceCapture.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

class ClubStaffWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pWorld = std::make_unique<CSeasonWorld>();
        ReadTranslateTable((CSeasonWorld::kGame + "/text/TranslateTableClubStaff.esp").c_str());
        ASSERT_TRUE(m_pWorld->NewGame(11));
        m_pUser = Main().m_vecUsers[0];
        Main().SetCurrentUser(m_pUser);
        m_pUser->CreateInitialStaff();
        m_pClub = m_pUser->GetEquipo();
        ASSERT_NE(m_pClub, nullptr);
        ASSERT_GE(m_pClub->GetNumJugadores(), 18u);
    }
    void TearDown() override
    {
        QvnAnim::StopAllHandlers();
        Main().m_mapScreens.clear();
        for (auto& [name, screen] : m_vScreens)
            screen.reset();
        m_tUI.m_tUI.Release();
        m_pWorld.reset();
    }

    CQvnMain& Main() { return m_pWorld->Main(); }

    // The screen made and entered as the current one: registered under its name and built.
    template <class T> T* Enter()
    {
        auto screen = std::make_unique<T>();
        T* raw = screen.get();
        Main().m_sCurrentScreen = raw->m_Name;
        Main().m_mapScreens[raw->m_Name] = raw;
        m_vScreens.emplace_back(raw->m_Name.c_str(), std::move(screen));
        raw->Init();
        return raw;
    }
    // The screen left and built again, as the next entry finds it.
    void Reenter(CQvnUIScreen* screen)
    {
        screen->StopAnimations();
        screen->Reset();
        screen->RemoveWindows();
        m_tUI.m_tUI.FlushRemovals();
        screen->Init();
    }

    // The first table of the screen (depth first) whose name is given.
    static CQvnUITabla* Tabla(CQvEUIElement* screen, const char* name)
    {
        return dynamic_cast<CQvnUITabla*>(screen->FindChild(name));
    }
    // A drag from a row of one table to a row of another (-1: the table
    // outside its rows), or outside every table (no target); true when taken.
    static bool Drag(CQvnUITabla* from, uint32_t row, CQvnUITabla* to, int32_t toRow)
    {
        return from && from->GetManager() && from->GetManager()->Drop(from, row, to, toRow);
    }
    bool LuaErrors() const { return m_tTrace.Contains("Lua> ERROR"); }
    // Runs a chunk in the game's Lua state: its error text, "" when it ran.
    static std::string LuaRun(const std::string& chunk)
    {
        lua_State* L = g_pLuaVM->GetState();
        const int top = lua_gettop(L);
        std::string error;
        if (luaL_dostring(L, chunk.c_str()) != 0)
            error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_settop(L, top);
        return error;
    }
    // The value of an expression as text ("nil" for nil).
    static std::string LuaEval(const std::string& expression)
    {
        lua_State* L = g_pLuaVM->GetState();
        const int top = lua_gettop(L);
        std::string value = "error";
        if (luaL_dostring(L, ("return tostring(" + expression + ")").c_str()) == 0 && lua_isstring(L, -1))
            value = lua_tostring(L, -1);
        lua_settop(L, top);
        return value;
    }

    // An offer of the club for the player, in the state given, linked as the game links offers.
    static CQvnOferta* Offer(CQvnJugador* j, const CQvnEquipo* club, int32_t state, bool renewal = false)
    {
        auto* o = new CQvnOferta();
        o->m_uEquipo = static_cast<uint32_t>(club->m_iId);
        o->m_iState = state;
        o->m_bRenovacion = renewal;
        j->AddOferta(o, false);
        return o;
    }
    // A club of another country's league than the manager's.
    CQvnEquipo* OtherClub() const
    {
        for (const auto& [id, team] : m_pWorld->Main().m_mapEquipos)
            if (team && team != m_pClub && team->GetNumJugadores() > 0)
                return team;
        return nullptr;
    }

    CTraceCapture m_tTrace;
    qvtest::CUIFixture m_tUI;
    std::unique_ptr<CSeasonWorld> m_pWorld;
    CQvnUser* m_pUser = nullptr;
    CQvnEquipo* m_pClub = nullptr;
    std::vector<std::pair<std::string, std::unique_ptr<CQvnUIScreen>>> m_vScreens;
};
