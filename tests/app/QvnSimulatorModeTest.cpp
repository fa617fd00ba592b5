// "/simulator" on the sample world: the program's way to the manager's match
// and through it, taking the part of the screens that do not exist yet.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Lua/LuaTestHost.h"
#include "app/QvnSimulatorMode.h"
#include "core/QvECrc32.h"
#include "core/QvEventManager.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnMain.h"
#include "screens/scr/club/QvnScrTacticas.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"
#include "support/TraceCapture.h"

namespace {
const std::string kGame = QV_TEST_FIXTURES + "/../../game";

std::string GameScript(const char* name)
{
    std::ifstream in(kGame + "/scripts/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The sample world's data, without its scripts: the mode's new game needs no more.
class QvnSimulatorModeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvEventManager::Init();
        CQvEFileManager::PushDirectory(kGame.c_str());
        g_pQvnMain = &m_main;
        m_main.LoadGlobalVars();
        m_main.m_tCompeticiones.CreateCompeticiones();
        QvSRand(20121);
    }
    void TearDown() override
    {
        CQvEFileManager::PopDirectory();
        g_pQvnMain = nullptr;
    }

    CTempFolder m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Host().c_str()};
    CQvnMain m_main;
};
} // namespace

// An injury or a sending-off of the manager's players pushes the substitution screen over the match, which
// stays alive underneath: the mode leaves it by its own exit, as the manager's Escape does, back to the match
// (the day loop would have left it suspended for ever and gone on to his next fixtures). Other screens go on
// with their continue action, and full time ends the mode.
TEST_F(QvnSimulatorModeTest, TheSubstitutionScreenGoesBackToTheMatchNotOnWithTheDays)
{
    ASSERT_TRUE(QvnStartSimulatorMode());
    CLuaTestHost host({{"scripts/QvnUI.lua", GameScript("QvnUI.lua")},
                       {"scripts/screens/QvnScrTacticas.lua", GameScript("screens/QvnScrTacticas.lua")}});
    host.Start();
    g_pLuaVM->LoadScripts("", false);
    ASSERT_EQ(CLuaTestHost::ErrorCount(), 0u);
    // The main object owns its screens.
    m_main.m_mapScreens[CQvEString("Scr_TacticasPartido")] = new CQvnScrTacticas("Scr_TacticasPartido");

    m_main.m_sNextScreen.Clear();
    m_main.m_bDayLoop = false;
    m_main.m_vecScreenStack.assign(1, CQvEString("Scr_Simulador"));
    m_main.m_sCurrentScreen = "Scr_TacticasPartido";
    m_main.m_bPartidoSuspendido = true;
    // While the screen is still entering, nothing.
    m_main.GetCurrentScreen()->MakeBusy();
    EXPECT_FALSE(QvnSimulatorModeStep());
    EXPECT_TRUE(m_main.m_sNextScreen.IsEmpty());
    m_main.GetCurrentScreen()->Ready();
    EXPECT_FALSE(QvnSimulatorModeStep());
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_Simulador");
    EXPECT_FALSE(m_main.m_bDayLoop);
    EXPECT_TRUE(m_main.m_vecScreenStack.empty());

    // A screen of the day loop with no button to go on by (no screen object here): the mode waits for one a
    // while, then the day loop goes on and the trace names the screen.
    m_main.m_sNextScreen.Clear();
    m_main.m_bPartidoSuspendido = false;
    m_main.m_sCurrentScreen = "Scr_ResumenJornada";
    CTraceCapture trace;
    int steps = 0;
    while (!m_main.m_bDayLoop && steps < 10000)
    {
        EXPECT_FALSE(QvnSimulatorModeStep());
        ++steps;
    }
    EXPECT_TRUE(m_main.m_bDayLoop);
    EXPECT_GT(steps, 100);
    EXPECT_TRUE(trace.Contains("#![Simulador] La pantalla Scr_ResumenJornada no tiene con qué continuar"));

    m_main.m_bDayLoop = false;
    m_main.m_sCurrentScreen = "Scr_FinalPartido";
    EXPECT_TRUE(QvnSimulatorModeStep());
    EXPECT_FALSE(QvnSimulatorModeStep()); // the mode is over
}
