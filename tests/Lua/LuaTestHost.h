#pragma once
// A game Lua host over a scripts tree of the test's own: the game's script
// libraries (class wrapper, help, string helpers, strict globals) copied from
// game/scripts/libs, plus whatever the test writes. The debugger output is
// caught, so the reported errors can be counted.
//
//     CLuaTestHost host({{"scripts/a.lua", "x = 1"}});
//     host.Start();
//     EXPECT_EQ(host.Eval("x"), "1");
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua.h"
#include "core/QvEAssert.h"
#include "platform/win/DebugOutput.h"
#include "platform/win/Sync.h"
#include "support/FileFixtures.h"

// The application as the assert sees it: this thread is the main thread, so
// asserts reach the test's handler.
class CLuaTestReportApp : public IQvEReportApp
{
public:
    uint32_t GetMainThreadId() const override { return plat::GetCurrentThreadId(); }
    bool IsFullScreen() const override { return false; }
    bool IsInBrowserFrame() const override { return false; }
    void GetClientSize(uint32_t& width, uint32_t& height) const override { width = height = 0; }
    const char* GetConfigPath() const override { return ""; }
    const char* GetComputerName() const override { return "test"; }
    const CQvCaps* GetCaps() const override { return nullptr; }
    SQvEReportVideo GetVideo() const override { return {}; }
};

class CLuaTestHost
{
public:
    using Files = std::vector<std::pair<std::string, std::string>>;

    explicit CLuaTestHost(const Files& files = {}, bool withLibraries = true, int32_t order = QVZIP_DISK_FIRST)
        : m_fixture(order)
    {
        if (withLibraries)
            for (const char* lib : {"class_wrapper.lua", "QvnHelp.lua", "pl/init.lua", "pl/strict.lua"})
                m_fixture.Dir().Write(std::string("scripts/libs/") + lib, GameLibrary(lib));
        for (const auto& [name, text] : files)
            m_fixture.Dir().Write(name, text);
        // The application's folder: names below it are found in the packages.
        g_tZipList.m_sProgramFolder = CQvEString(m_fixture.Dir().Program().c_str());
        Output().clear();
        Asserts().clear();
        m_previousSink = plat::SetDebugOutputSink(&CLuaTestHost::Catch);
        m_previousAssert = QvSetAssertHandler(&CLuaTestHost::CatchAssert);
        m_pPreviousApp = QvEGetReportApp();
        QvESetReportApp(&m_tApp);
    }

    ~CLuaTestHost()
    {
        delete g_pLuaVM;
        g_pLuaVM = nullptr;
        plat::SetDebugOutputSink(m_previousSink);
        QvSetAssertHandler(m_previousAssert);
        QvESetReportApp(m_pPreviousApp);
    }

    CLuaTestHost(const CLuaTestHost&) = delete;
    CLuaTestHost& operator=(const CLuaTestHost&) = delete;

    // Creates the host as the game does: host pointer, Init with "scripts",
    // then the queued class registrations.
    void Start(bool registerClasses = true)
    {
        g_pLuaVM = new CQvnLua();
        g_pLuaVM->Init("scripts");
        if (registerClasses)
            CLuaVM::RegisterExposedFunctions();
    }

    lua_State* L() const { return g_pLuaVM->GetState(); }
    CPackageFixture& Fixture() { return m_fixture; }

    // tostring of a Lua expression's value, or "<error>" after a reported error.
    std::string Eval(const std::string& expression)
    {
        size_t before = ErrorCount();
        CLuaParams r = LuaRunString(("return tostring(" + expression + ")").c_str());
        if (ErrorCount() != before)
            return "<error>";
        CQvEString s = CLuaParam(r);
        return s.c_str();
    }

    // Runs statements; the text of the error they raised, or "" when none.
    std::string Run(const std::string& chunk)
    {
        size_t before = Output().size();
        LuaRunString(chunk.c_str());
        for (size_t i = before; i < Output().size(); ++i)
            if (Output()[i].rfind("ERROR: ", 0) == 0)
                return Output()[i].substr(7);
        return "";
    }

    // Lines written to the debugger output, without their line feeds.
    static std::vector<std::string>& Output()
    {
        static std::vector<std::string> s_lines;
        return s_lines;
    }

    static size_t ErrorCount()
    {
        size_t n = 0;
        for (const std::string& line : Output())
            n += line.rfind("ERROR: ", 0) == 0;
        return n;
    }

    // Errors whose text contains `part`.
    static size_t ErrorsContaining(const std::string& part)
    {
        size_t n = 0;
        for (const std::string& line : Output())
            n += line.rfind("ERROR: ", 0) == 0 && line.find(part) != std::string::npos;
        return n;
    }

    static std::vector<std::string>& Asserts()
    {
        static std::vector<std::string> s_asserts;
        return s_asserts;
    }

    static std::string GameLibrary(const std::string& name)
    {
        std::ifstream in(std::string(QV_SOURCE_DIR) + "/game/scripts/libs/" + name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    static void Catch(const char* text)
    {
        std::string line = text;
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        Output().push_back(line);
    }

    static int CatchAssert(const char* expression, const char*, const char*, unsigned int)
    {
        Asserts().push_back(expression);
        return QVASSERT_CONTINUE;
    }

    CPackageFixture m_fixture;
    plat::DebugOutputSink m_previousSink;
    QvAssertHandler m_previousAssert;
    CLuaTestReportApp m_tApp;
    IQvEReportApp* m_pPreviousApp;
};
