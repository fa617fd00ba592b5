#pragma once
// The sample world's new game with the game's scripts and the screens' bars,
// for the market, the team map, the offers to the manager and the preseason:
// Ana Gil manages club 1001 and is the current manager. Every script error
// written to the debugger output fails the test.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../game/SeasonWorld.h"
#include "game/QvnGameOptions.h"
#include "matchsim/QvnPartido.h"
#include "platform/win/DebugOutput.h"
#include "screens/frame/QvnUIScreenFrame.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

class MarketWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Errors().clear();
        m_pfnPreviousSink = plat::SetDebugOutputSink(&CatchErrors);
        QvnGameOptions() = SQvnGameOptions();
        CSeasonWorld::Reseed(7);
        m_pWorld = std::make_unique<CSeasonWorld>();
        ReadTranslateTable((CSeasonWorld::kGame + "/text/TranslateTableMarket.esp").c_str());
        QvnStartUpScreens();
        ASSERT_TRUE(m_pWorld->NewGame(7));
        Main().m_uCurrentUser = 0;
    }
    void TearDown() override
    {
        QvnShutDownScreens();
        for (CQvEUIElement* screen : m_vScreens)
        {
            m_tUI.m_tUI.RemoveElement(screen, false, false);
            screen->RemoveAllElements(true);
        }
        m_vScreens.clear();
        QvnAnim::StopAllHandlers();
        m_tUI.m_tUI.FrameMove(0.0f);
        m_tUI.m_tUI.Release();
        Main().m_mapScreens.clear();
        Main().RemoveAllUsers();
        m_pWorld.reset();
        // Fixtures taken out of the calendar are still the match records' own.
        CQvnPartido::DeleteAll();
        QvnGameOptions() = SQvnGameOptions();
        plat::SetDebugOutputSink(m_pfnPreviousSink);
        EXPECT_EQ(Errors(), std::vector<std::string>()) << "the Lua halves ran without errors";
    }

    CQvnMain& Main() { return m_pWorld->Main(); }
    CQvnUser* User() { return Main().m_vecUsers.front(); }
    CQvnEquipo* Club() { return User()->GetEquipo(); }
    // A screen of the test's, registered under its name, shown at the interface's top level, and taken
    // off and emptied before the world goes.
    template <class T> T& Show(T& screen)
    {
        Main().m_mapScreens[screen.m_Name] = &screen;
        m_tUI.m_tUI.AddElement(&screen);
        m_vScreens.push_back(&screen);
        return screen;
    }
    // A frame of the interface: deferred removals done, animations stepped.
    void Frame(float dt = 0.0f)
    {
        QvnAnim::UpdateHandlers(dt);
        m_tUI.m_tUI.FrameMove(dt);
    }

    static std::vector<std::string>& Errors()
    {
        static std::vector<std::string> s_vErrors;
        return s_vErrors;
    }
    static void CatchErrors(const char* text)
    {
        if (text && std::strstr(text, "ERROR"))
            Errors().push_back(text);
    }

    qvtest::CUIFixture m_tUI;
    CSeasonHome m_tHome;
    std::unique_ptr<CSeasonWorld> m_pWorld;
    std::vector<CQvEUIElement*> m_vScreens;
    plat::DebugOutputSink m_pfnPreviousSink = nullptr;
};
