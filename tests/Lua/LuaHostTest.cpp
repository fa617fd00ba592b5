#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "LuaTestHost.h"
#include "support/TraceCapture.h"

namespace {
// Each module of the fixture tree records its name when it runs.
const char kRecord[] = "local t = rawget(_G, 'LOADED') or {}; rawset(_G, 'LOADED', t); t[#t + 1] = ...\n";

CLuaTestHost::Files ScriptTree(bool caseVariants)
{
    std::string r = kRecord;
    CLuaTestHost::Files files = {
        {"scripts/fichajes.lua", r},
        {"scripts/Strict.lua", r},
        {"scripts/mobdebug.lua", r},
        {"scripts/socket.lua", r},
        {"scripts/ui/menus/main.lua", r},
        {"scripts/ui/menu2.lua", r},
        // Dots in a file name cannot be required: reported, nothing else.
        {"scripts/dotted/a.b.lua", r},
        {"scripts/libs/hidden.lua", r},
        {"scripts/libs_old/hidden3.lua", r},
        {"scripts/Development/hidden4.lua", r},
        {"scripts/.svn/hidden5.lua", r},
    };
    if (caseVariants)
    {
        files.push_back({"scripts/strict.lua", r});
        files.push_back({"scripts/STRICT.LUA", r});
        files.push_back({"scripts/LIBS/hidden2.lua", r});
    }
    return files;
}

std::vector<std::string> Loaded(CLuaTestHost& host)
{
    std::vector<std::string> names;
    lua_State* L = host.L();
    lua_getglobal(L, "LOADED");
    if (lua_istable(L, -1))
        for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i)
        {
            lua_rawgeti(L, -1, i);
            names.emplace_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
    lua_pop(L, 1);
    return names;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// Packages list their names upper-cased, so the module names are too.
void ExpectScriptTreeLoaded(CLuaTestHost& host, bool upper)
{
    std::vector<std::string> loaded = Loaded(host);
    auto name = [upper](const char* n) { return upper ? Upper(n) : std::string(n); };
    std::vector<std::string> sorted = loaded;
    std::sort(sorted.begin(), sorted.end());
    // A package names Strict.lua "STRICT.LUA", one of the excluded names.
    std::vector<std::string> expected = {name("fichajes"), name("ui.menu2"), name("ui.menus.main")};
    if (!upper)
        expected.push_back("Strict");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    // The files of a folder before its sub-folders, depth first.
    auto pos = [&](const char* n) { return std::find(loaded.begin(), loaded.end(), name(n)) - loaded.begin(); };
    EXPECT_LT(pos("fichajes"), pos("ui.menu2"));
    if (!upper)
    {
        EXPECT_LT(pos("Strict"), pos("ui.menu2"));
    }
    EXPECT_LT(pos("ui.menu2"), pos("ui.menus.main"));
    EXPECT_EQ(host.ErrorCount(), 1u);
    EXPECT_EQ(host.ErrorsContaining("module '" + name("dotted.a.b") + "' not found"), 1u);
}
} // namespace

TEST(LuaHostTest, LoadsTheScriptTreeFromDiskUnderDottedNames)
{
    CLuaTestHost host(ScriptTree(true));
    host.Start();
    g_pLuaVM->LoadScripts("", false);
    ExpectScriptTreeLoaded(host, false);
    EXPECT_EQ(g_pLuaVM->GetLoadedModules().count, 5u);
    EXPECT_NE(std::find(host.Output().begin(), host.Output().end(), "Loading scripts in: scripts"),
              host.Output().end());
}

TEST(LuaHostTest, AMissingScriptsFolderLoadsNothingAndEndsTheWalk)
{
    // Folders beside a missing scripts folder are not taken for its own.
    CLuaTestHost host({{"other/a.lua", kRecord}, {"other/deeper/b.lua", kRecord}});
    host.Start();
    g_pLuaVM->LoadScripts("missing", false);
    EXPECT_TRUE(Loaded(host).empty());
    EXPECT_EQ(g_pLuaVM->GetLoadedModules().count, 0u);
    EXPECT_NE(std::find(host.Output().begin(), host.Output().end(), "No scripts folder: missing"), host.Output().end());
}

TEST(LuaHostTest, LoadsTheScriptTreeFromAPackage)
{
    CLuaTestHost host({}, false, QVZIP_PACKAGES_FIRST);
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [name, text] : ScriptTree(false))
        entries.emplace_back(name, text);
    for (const char* lib : {"class_wrapper.lua", "QvnHelp.lua", "pl/init.lua", "pl/strict.lua"})
        entries.emplace_back(std::string("scripts/libs/") + lib, CLuaTestHost::GameLibrary(lib));
    ASSERT_TRUE(host.Fixture().AddPackage("SCRIPTS", entries));
    host.Start();
    g_pLuaVM->LoadScripts("", false);
    ExpectScriptTreeLoaded(host, true);
}

TEST(LuaHostTest, ScriptErrorsAreReportedOnceWithFileAndLineAndLoadingGoesOn)
{
    CTraceCapture trace;
    CLuaTestHost host({{"scripts/broken.lua", "local a = 1\nx = = 2\n"},
                       {"scripts/boom.lua", "local a = 1\nerror('boom')\n"},
                       {"scripts/fine.lua", kRecord}});
    host.Start();
    size_t before = host.ErrorCount();
    g_pLuaVM->LoadScripts("", false);
    EXPECT_EQ(host.ErrorCount() - before, 2u);
    EXPECT_EQ(host.ErrorsContaining("Error loading module 'broken'"), 1u);
    EXPECT_EQ(host.ErrorsContaining("\"broken\"]:2:"), 1u);
    EXPECT_EQ(host.ErrorsContaining("\"boom\"]:2: boom"), 1u);
    EXPECT_EQ(Loaded(host), std::vector<std::string>{"fine"});
    // Failed modules are recorded all the same.
    EXPECT_EQ(g_pLuaVM->GetLoadedModules().count, 3u);
    size_t traced = 0;
    for (const std::string& line : trace.Lines())
        traced += line.find("Lua> ERROR: ") != std::string::npos && line.find("boom") != std::string::npos;
    EXPECT_EQ(traced, 1u);
}

TEST(LuaHostTest, ModuleLoaderSearchOrderAndMissingModules)
{
    CLuaTestHost host({{"scripts/a/b.lua", "return 'scripts'"},
                       {"scripts/libs/a/b.lua", "return 'libs'"},
                       {"scripts/libs/only.lua", "return 'only'"},
                       {"scripts/libs/pkg/init.lua", "return 'init'"},
                       {"scripts/bad.lua", "return = 1"}});
    host.Start();
    EXPECT_EQ(host.Eval("require('a.b')"), "scripts");
    EXPECT_EQ(host.Eval("require('only')"), "only");
    EXPECT_EQ(host.Eval("require('pkg')"), "init");
    EXPECT_NE(host.Run("require('nothere')").find("No file 'nothere'"), std::string::npos);
    EXPECT_NE(host.Run("require('bad')").find("Error loading module 'bad':\n\t"), std::string::npos);
}

TEST(LuaHostTest, PrintWritesEachArgumentByItsType)
{
    CLuaTestHost host;
    host.Start();
    host.Output().clear();
    host.Run("print(1, 2.5, 'x', true, nil, {}) print() print(-3, 1e10)");
    ASSERT_GE(host.Output().size(), 3u);
    EXPECT_EQ(host.Output()[0], "1\t2.500000\tx\ttrue\tnil\ttable");
    EXPECT_EQ(host.Output()[1], "");
    EXPECT_EQ(host.Output()[2], "-3\t10000000000");
}

TEST(LuaHostTest, DebugGetinfoAndGlobalsOfTheHost)
{
    CLuaTestHost host;
    host.Start();
    EXPECT_EQ(host.Eval("select('#', debug_getinfo(100))"), "0");
    EXPECT_EQ(host.Eval("select(2, debug_getinfo(0))"), "C");
    EXPECT_EQ(host.Eval("_DEBUG"), "false");
    EXPECT_EQ(host.Eval("_FINAL"), "true");
    EXPECT_EQ(host.Eval("type(QvnHelp)"), "table");
    EXPECT_EQ(host.Eval("type(string.startswith)"), "function");
    // No native module is ever looked for in the working folder.
    EXPECT_EQ(host.Eval("string.find(package.cpath, '%.[/\\\\]') == nil"), "true");
    EXPECT_EQ(host.ErrorCount(), 0u);
}

TEST(LuaHostTest, StringCaseFollowsTheTextsCodePage)
{
    CLuaTestHost host;
    host.Start();
    // The texts' bytes are Windows-1252, as this file's literals are compiled.
    EXPECT_EQ(host.Eval("string.upper('Supercopa de España')"), "SUPERCOPA DE ESPAÑA");
    EXPECT_EQ(host.Eval("('Clasificación, Günter, Ólafur'):upper()"), "CLASIFICACIÓN, GÜNTER, ÓLAFUR");
    EXPECT_EQ(host.Eval("string.lower('ÁNGEL NÚÑEZ 10')"), "ángel núñez 10");
    EXPECT_EQ(host.ErrorCount(), 0u);
}

TEST(LuaHostTest, ReloadRunsEveryScriptAgainButKeepsLibraries)
{
    CLuaTestHost host({{"scripts/counter.lua", "require('helper') runs = (rawget(_G, 'runs') or 0) + 1"},
                       {"scripts/libs/helper.lua", "helper_runs = (rawget(_G, 'helper_runs') or 0) + 1"}});
    host.Start();
    g_pLuaVM->LoadScripts("", false);
    g_pLuaVM->UnloadScripts();
    EXPECT_EQ(host.Eval("package.loaded['counter']"), "nil");
    EXPECT_EQ(host.Eval("package.loaded['helper']"), "true");
    g_pLuaVM->LoadScripts("", false);
    EXPECT_EQ(host.Eval("runs"), "2");
    EXPECT_EQ(host.Eval("helper_runs"), "1");
}

TEST(LuaHostTest, RunFileReportsMissingAndFailingFiles)
{
    CTraceCapture trace;
    CLuaTestHost host({{"scripts/ok.lua", "ran = true"}, {"scripts/err.lua", "error('no')"}});
    host.Start();
    EXPECT_TRUE(g_pLuaVM->RunFile("scripts\\ok.lua"));
    EXPECT_EQ(host.Eval("ran"), "true");
    size_t before = host.ErrorCount();
    EXPECT_FALSE(g_pLuaVM->RunFile("scripts\\err.lua"));
    EXPECT_EQ(host.ErrorsContaining("err.lua\"]:1: no"), 1u);
    EXPECT_FALSE(g_pLuaVM->RunFile("scripts\\none.lua"));
    EXPECT_EQ(host.ErrorCount(), before + 1);
    bool missing = false;
    for (const std::string& line : trace.Lines())
        missing =
            missing || line.find("#!ERROR: El fichero de datos no existe: [scripts\\none.lua]") != std::string::npos;
    EXPECT_TRUE(missing);
}

TEST(LuaHostTest, RemoteDebuggerStartsOnlyWhenSwitchedOn)
{
    CLuaTestHost host({{"scripts/libs/mobdebug.lua", "return { start = function() debugger_started = true end }"},
                       {"scripts/libs/socket.lua", "socket_loaded = true"}});
    host.Start();
    host.Run("start_debug()");
    EXPECT_EQ(host.Eval("rawget(_G, 'debugger_started')"), "nil");
    CLuaVM::SetRemoteDebuggerEnabled(true);
    host.Run("start_debug()");
    CLuaVM::SetRemoteDebuggerEnabled(false);
    EXPECT_EQ(host.Eval("rawget(_G, 'debugger_started')"), "true");
    EXPECT_EQ(host.Eval("rawget(_G, 'socket_loaded')"), "true");
}

TEST(LuaHostTest, ErrorsOfCallsFromTheProgramNeverPanic)
{
    CLuaTestHost host(CLuaTestHost::Files{{"scripts/events.lua",
                                           "Events = { Bad = function() error('bad handler') end }\n"
                                           "Trap = setmetatable({}, { __index = function() error('trap') end })"}});
    host.Start();
    g_pLuaVM->LoadScripts("", false);
    size_t before = host.ErrorCount();
    CLuaParams call = LuaGetGlobal("NoSuchFunction");
    call.Call();
    CLuaParams bad = LuaGetGlobal("Events");
    bad.GetField("Bad", false);
    bad.Call();
    CLuaParams trap = LuaGetGlobal("Trap");
    trap.GetField("anything", false);
    trap.Call();
    EXPECT_EQ(host.ErrorsContaining("bad handler"), 1u);
    EXPECT_EQ(host.ErrorsContaining("trap"), 1u);
    EXPECT_GE(host.ErrorCount() - before, 3u);
    EXPECT_EQ(lua_gettop(host.L()) <= 2, true);
}

namespace {
int g_iHeld = 0;

struct SHeld
{
    SHeld() { ++g_iHeld; }
    ~SHeld() { --g_iHeld; }
    SHeld(const SHeld&) = delete;
    SHeld& operator=(const SHeld&) = delete;
};

int RaiseHolding(lua_State* L)
{
    const SHeld held;
    const std::string text(64, 'x');
    return luaL_error(L, "raised %d", static_cast<int>(text.size()));
}

// The error comes from the script this function calls, through its frame.
int CallHolding(lua_State* L)
{
    const SHeld held;
    lua_pushvalue(L, 1);
    lua_call(L, 0, 0);
    return 0;
}
} // namespace

// Bindings hold the program's objects (texts, locks) while they read a script's
// arguments or call it back: an error must unwind through them as through any
// other frame, never skip their destructors.
TEST(LuaHostTest, AScriptErrorRunsTheDestructorsOfTheFramesItLeaves)
{
    lua_State* L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    lua_register(L, "RaiseHolding", RaiseHolding);
    lua_register(L, "CallHolding", CallHolding);
    const struct
    {
        const char* script;
        const char* message;
    } cases[] = {
        {"return pcall(RaiseHolding)", "raised 64"},
        {"return pcall(CallHolding, function() error('from the script', 0) end)", "from the script"},
        {"return pcall(CallHolding, function() CallHolding(function() local t = nil; return t.x end) end)",
         "attempt to index"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        g_iHeld = 0;
        ASSERT_EQ(luaL_dostring(L, c.script), 0);
        EXPECT_FALSE(lua_toboolean(L, -2));
        ASSERT_NE(lua_tostring(L, -1), nullptr);
        EXPECT_NE(std::string(lua_tostring(L, -1)).find(c.message), std::string::npos);
        EXPECT_EQ(g_iHeld, 0);
        lua_settop(L, 0);
    }
    lua_close(L);
}
