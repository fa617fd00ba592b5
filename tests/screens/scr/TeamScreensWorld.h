#pragma once
// The team's management screens over the line-up widgets' small game: the
// game's own scripts (the screens' interface base, the line-up tables and the
// screens' Lua halves) run in its Lua host, the game's assistant messages
// with the screens' texts, and the screens registered in the game's main
// object, built as the screen switch builds them.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "assistant/QvnSIP.h"
#include "core/QvETranslate.h"
#include "screens/LineupTestWorld.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"

namespace qvtest {

inline std::string ReadSourceFile(const std::string& path)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace qvtest

class TeamScreensWorld : public LineupWorld
{
protected:
    void SetUp() override
    {
        LineupWorld::SetUp();
        for (const char* script :
             {"QvnUI.lua", "QvnAlineacion.lua", "screens/QvnScrAlineacion.lua", "screens/QvnScrTacticas.lua",
              "screens/QvnScrTiradores.lua", "screens/QvnScrVerRival.lua", "screens/QvnScrEstadisticas.lua"})
            ASSERT_EQ(m_tHost.Run(qvtest::ReadSourceFile(std::string("game/scripts/") + script)), "") << script;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(qvtest::ReadSourceFile("game/data/SIP.xml").c_str()));
        CQvnSIP::InitFromDocument(doc);
        m_uErrors = CLuaTestHost::ErrorCount();
    }
    void TearDown() override
    {
        // The interface deletes the screens with its top-level elements; the main object must not again.
        m_tMain.m_mapScreens.clear();
        m_tMain.m_mapJugadores.clear();
        CQvnSIP::ClearDefinitions();
        LineupWorld::TearDown();
    }

    // The screen, registered and shown, built as the switch builds it; the current one.
    template <class S> S* Build(S* screen)
    {
        m_tMain.m_mapScreens[screen->m_Name] = screen;
        m_tMain.m_sCurrentScreen = screen->m_Name;
        m_tUI.m_tUI.AddElement(screen);
        screen->Init();
        return screen;
    }
    // A frame of the interface with the pointer at a layout point.
    void Frame(float x = -100.0f, float y = -100.0f) { m_tUI.MoveTo(x, y, 1.0f / 60.0f); }
    // The ids of the current user's queued assistant messages, in order.
    std::vector<uint32_t> Messages() const
    {
        std::vector<uint32_t> ids;
        for (const CQvnSIP::CMessage& m : m_pUser->GetSIP()->m_arrMessages)
            ids.push_back(m.id);
        return ids;
    }
    // The game's player register holds every player of the world.
    void RegisterPlayers()
    {
        for (const auto& [id, j] : m_tClub.m_mapJugadores)
            m_tMain.m_mapJugadores[static_cast<int32_t>(id)] = j;
    }
    // No script error since the set-up; else the errors.
    ::testing::AssertionResult NoScriptErrors() const
    {
        if (CLuaTestHost::ErrorCount() == m_uErrors)
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        for (const std::string& line : CLuaTestHost::Output())
            if (line.rfind("ERROR: ", 0) == 0)
                failure << line << "\n";
        return failure;
    }

    size_t m_uErrors = 0;
};
