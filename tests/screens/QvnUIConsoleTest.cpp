// The Lua console as a user meets it: its key opens it (when allowed), lines
// typed into its input run as Lua, Shift+Enter gathers lines into one chunk,
// "=" prints a value, Tab asks for help, Up and Down browse the history, and
// the log shows its newest lines.
#include <gtest/gtest.h>

#include <string>

#include "Lua/LuaTestHost.h"
#include "core/InputEngine.h"
#include "game/QvnGameOptions.h"
#include "platform/input/ScriptedInput.h"
#include "screens/QvnConsoleManager.h"
#include "screens/QvnUIConsole.h"
#include "support/TraceCapture.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIInputText.h"

using namespace qvtest;

namespace {

class QvnUIConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::SetInputSystem(&m_tWorld);
        m_tWorld.SetForegroundWindow(&m_iWindow);
        m_tWorld.SetFocusWindow(&m_iWindow);
        ASSERT_EQ(g_pInputEngine->Init(nullptr, &m_iWindow, false), S_OK);
        m_tHost.Start();
        LuaRunString("_CONSOLE_CHECK_ = 0");
        g_arrConsoleLines.Free();
        g_arrConsoleHistory.Free();
        QvnGameOptions().bEnableConsole = true;
    }
    void TearDown() override
    {
        if (CQvnUIConsole::Get())
            CQvnUIConsole::Toggle();
        m_tUI.m_tUI.FlushRemovals();
        QvnGameOptions().bEnableConsole = false;
        g_arrConsoleLines.Free();
        g_arrConsoleHistory.Free();
        g_pInputEngine->Shutdown();
        plat::SetInputSystem(nullptr);
    }

    // Holds a key of the keyboard state (DirectInput numbering) from the next frame on.
    void Hold(BYTE key, bool down)
    {
        m_tWorld.SetKey(key, down);
        g_pInputEngine->FrameMove(1.0f / 60.0f);
    }
    void Type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            m_tUI.m_tUI.QueueKey(4, static_cast<unsigned char>(*p), 0);
        m_tUI.m_tUI.FrameMove(0.0f);
    }
    void Press(uint8_t key)
    {
        m_tUI.m_tUI.QueueKey(2, key, 0);
        m_tUI.m_tUI.QueueKey(2, key, 0x80000000LL);
        m_tUI.m_tUI.FrameMove(0.0f);
    }
    void Enter(const char* text)
    {
        Type(text);
        Press(CQvnUIConsole::kKeyEnter);
    }
    CQvnUIConsole* Open()
    {
        if (!CQvnUIConsole::Get())
            CQvnUIConsole::Toggle();
        return CQvnUIConsole::Get();
    }
    static bool LogHas(const std::string& line)
    {
        for (uint32_t i = 0; i < g_arrConsoleLines.count; ++i)
            if (line == g_arrConsoleLines[i].first.c_str())
                return true;
        return false;
    }
    std::string Input() const { return CQvnUIConsole::Get()->GetInput()->m_Caption.c_str(); }

    plat::CScriptedInput m_tWorld;
    int m_iWindow = 0;
    CLuaTestHost m_tHost;
    CUIFixture m_tUI;
};

} // namespace

TEST_F(QvnUIConsoleTest, ItsKeyTogglesTheConsoleOnlyWhenAllowedAndNotWithRightAlt)
{
    CQvnConsoleManager manager;
    const auto frame = [&](bool toggleDown) {
        Hold(CQvnConsoleManager::kToggleKey, toggleDown);
        manager.FrameMove(1.0f / 60.0f);
        m_tUI.m_tUI.FlushRemovals();
    };
    QvnGameOptions().bEnableConsole = false;
    frame(true);
    frame(false);
    EXPECT_EQ(CQvnUIConsole::Get(), nullptr) << "not allowed";
    QvnGameOptions().bEnableConsole = true;
    frame(true);
    ASSERT_NE(CQvnUIConsole::Get(), nullptr);
    EXPECT_TRUE(CQvnUIConsole::Get()->GetInput()->IsFocusOnMe()) << "the input line takes the focus";
    frame(true);
    EXPECT_NE(CQvnUIConsole::Get(), nullptr) << "held, not pressed again";
    frame(false);
    Hold(CQvnConsoleManager::kRightAlt, true);
    frame(true);
    EXPECT_NE(CQvnUIConsole::Get(), nullptr) << "right Alt held";
    Hold(CQvnConsoleManager::kRightAlt, false);
    frame(false);
    frame(true);
    EXPECT_EQ(CQvnUIConsole::Get(), nullptr) << "pressed again: closed";
    EXPECT_EQ(m_tUI.m_tUI.m_arrTopLevel.count, 0u);
}

TEST_F(QvnUIConsoleTest, ShiftEnterGathersLinesThatEnterRunsAsOneChunk)
{
    Open();
    Press(CQvnUIConsole::kKeyEnter);
    EXPECT_EQ(g_arrConsoleHistory.count, 0u) << "an empty line does nothing";
    EXPECT_EQ(g_arrConsoleLines.count, 0u);

    Hold(42, true);
    Enter("local t = 0");
    Enter("for i = 1, 3 do t = t + i end");
    EXPECT_EQ(m_tHost.Eval("rawget(_G, 'chunkResult')"), "nil") << "nothing runs while Shift is held";
    EXPECT_EQ(std::string(CQvnUIConsole::Get()->GetPending().c_str()), "local t = 0\nfor i = 1, 3 do t = t + i end\n");
    Hold(42, false);
    Enter("chunkResult = t");
    EXPECT_EQ(m_tHost.Eval("chunkResult"), "6") << "the local of the first line is seen by the last";
    EXPECT_TRUE(CQvnUIConsole::Get()->GetPending().IsEmpty());
    EXPECT_EQ(g_arrConsoleHistory.count, 3u);
    EXPECT_TRUE(LogHas("> for i = 1, 3 do t = t + i end"));
    EXPECT_TRUE(Input().empty());
}

TEST_F(QvnUIConsoleTest, AnEqualsSignPrintsTheValueAndTheCheckIsOneOnlyDuringTheRun)
{
    Open();
    Enter("=1+1");
    EXPECT_TRUE(LogHas("Lua> 2"));
    Enter("seenDuringRun = _CONSOLE_CHECK_");
    EXPECT_EQ(m_tHost.Eval("seenDuringRun"), "1");
    EXPECT_EQ(m_tHost.Eval("_CONSOLE_CHECK_"), "0");
    Enter("=_CONSOLE_CHECK_");
    EXPECT_TRUE(LogHas("Lua> 1"));
    // Results another caller left unread do not take the value's place.
    LuaRunString("return 5, 6");
    Enter("=3 * 3");
    EXPECT_TRUE(LogHas("Lua> 9"));
    // An error of the entered Lua goes to the log; the console goes on and the mark is cleared.
    Enter("error('boom')");
    bool reported = false;
    for (uint32_t i = 0; i < g_arrConsoleLines.count; ++i)
        reported = reported || std::string(g_arrConsoleLines[i].first.c_str()).find("boom") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_EQ(m_tHost.Eval("_CONSOLE_CHECK_"), "0");
    ASSERT_NE(CQvnUIConsole::Get(), nullptr);
}

TEST_F(QvnUIConsoleTest, TabHelpPassesTheTypedTextWithItsQuotesIntact)
{
    m_tHost.Run("function help(text, n) rawset(_G, 'helpAsked', text); rawset(_G, 'helpLevel', n); "
                "print('about ' .. text) end");
    Open();
    Type("say \"hi\" \\ ]]");
    Press(CQvnUIConsole::kKeyTab);
    EXPECT_EQ(m_tHost.Eval("helpAsked"), "say \"hi\" \\ ]]");
    EXPECT_EQ(m_tHost.Eval("helpLevel"), "8");
    ASSERT_GE(g_arrConsoleLines.count, 2u);
    EXPECT_EQ(std::string(g_arrConsoleLines[0].first.c_str()), "Help: say \"hi\" \\ ]]");
    EXPECT_NEAR(g_arrConsoleLines[0].second.r, 130.0f / 255.0f, 1e-5f);
    EXPECT_FLOAT_EQ(g_arrConsoleLines[1].second.g, 0.5f) << "the help's own lines in orange";
    EXPECT_FLOAT_EQ(g_tConsolePrintColor.g, 1.0f) << "white again";
    EXPECT_EQ(g_arrConsoleHistory.count, 0u) << "help is no entry";
}

TEST_F(QvnUIConsoleTest, UpAndDownBrowseTheHistory)
{
    Open();
    Press(CQvnUIConsole::kKeyUp);
    Press(CQvnUIConsole::kKeyDown);
    EXPECT_TRUE(Input().empty()) << "nothing to browse";
    Enter("a = 1");
    Enter("b = 2");
    Press(CQvnUIConsole::kKeyDown);
    EXPECT_TRUE(Input().empty()) << "not browsing";
    const struct
    {
        uint8_t key;
        const char* shown;
    } steps[] = {{CQvnUIConsole::kKeyUp, "b = 2"}, {CQvnUIConsole::kKeyUp, "a = 1"},
                 {CQvnUIConsole::kKeyUp, "a = 1"}, {CQvnUIConsole::kKeyDown, "b = 2"},
                 {CQvnUIConsole::kKeyDown, ""},    {CQvnUIConsole::kKeyUp, "b = 2"}};
    for (const auto& step : steps)
    {
        Press(step.key);
        EXPECT_EQ(Input(), step.shown);
    }
}

TEST_F(QvnUIConsoleTest, F5ReloadsTheScriptsAndF9AsksForTheRemoteDebugger)
{
    m_tHost.Fixture().Dir().Write("scripts/Reloaded.lua", "rawset(_G, 'loads', (rawget(_G, 'loads') or 0) + 1)");
    Open();
    Press(CQvnUIConsole::kKeyF5);
    EXPECT_EQ(m_tHost.Eval("rawget(_G, 'loads')"), "1");
    Press(CQvnUIConsole::kKeyF5);
    EXPECT_EQ(m_tHost.Eval("rawget(_G, 'loads')"), "2");
    // The debugger starts only when a developer switched it on; this run has not.
    CTraceCapture trace;
    Press(CQvnUIConsole::kKeyF9);
    EXPECT_EQ(trace.Count("El depurador remoto no est"), 1u);
}

TEST_F(QvnUIConsoleTest, TheLogShowsItsNewestLinesAndOutlivesThePanel)
{
    CQvnUIConsole* console = Open();
    // 0.3 of 1080 holds (324 - 23) / 23 = 13 lines.
    for (int i = 0; i < 20; ++i)
        ConsoleAddText(CQvEString::FromFormat("line %d", i).c_str());
    CQvEUIElement* log = console->GetLogFrame();
    ASSERT_EQ(log->m_aChildren.count, 13u);
    EXPECT_EQ(std::string(log->m_aChildren[0]->m_Caption.c_str()), "line 7");
    EXPECT_EQ(std::string(log->m_aChildren[12]->m_Caption.c_str()), "line 19");
    EXPECT_FLOAT_EQ(log->m_aChildren[12]->m_vPos.y, 12.0f * 23.0f);
    CQvnUIConsole::Toggle();
    m_tUI.m_tUI.FlushRemovals();
    ConsoleAddText("two\nlines");
    console = Open();
    ASSERT_EQ(console->GetLogFrame()->m_aChildren.count, 13u);
    EXPECT_EQ(std::string(console->GetLogFrame()->m_aChildren[12]->m_Caption.c_str()), "lines");
}
