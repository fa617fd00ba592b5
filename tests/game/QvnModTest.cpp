// Mods as hostile code: what their scripts can reach and how long and how
// large they may run, through the game's own path (LoadMod of a package).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "../ui/UITestSupport.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaSandbox.h"
#include "Lua/LuaTestHost.h"
#include "Lua/QvnLua2JObject.h"
#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "club/QvnJugador.h"
#include "game/QvnMain.h"
#include "screens/QvnUIConsole.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"
#include "support/TraceCapture.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

class QvnModTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pQvnMain = &m_main;
        m_host.Start();
    }
    void TearDown() override { g_pQvnMain = nullptr; }

    bool Load(const std::string& name, const Entries& entries)
    {
        const CTempFolder& dir = m_host.Fixture().Dir();
        EXPECT_TRUE(MakeZip(dir.Host(name + ".qcm"), entries));
        return m_main.LoadMod(dir.Program(name + ".qcm").c_str());
    }

    // The lines a mod printed that begin with `tag`.
    static std::vector<std::string> Printed(const std::string& tag)
    {
        std::vector<std::string> lines;
        for (const std::string& line : CLuaTestHost::Output())
            if (line.rfind(tag, 0) == 0)
                lines.push_back(line);
        return lines;
    }

    size_t LuaBytes() const { return static_cast<size_t>(lua_gc(m_host.L(), LUA_GCCOUNT, 0)) << 10; }

    // The sample world's records file, run as the game runs it.
    void RunSampleRecords()
    {
        std::ifstream in(std::string(QV_SOURCE_DIR) + "/game/scripts/QvnRegistros.lua", std::ios::binary);
        std::stringstream script;
        script << in.rdbuf();
        ASSERT_EQ(m_host.Run(script.str()), "");
    }

    // The sample file's statistics and traits objects after a first run of
    // writes and a trait added (so that the game keeps their classes' slots),
    // as the globals "estadisticas" and "rasgos".
    void StartSlots(CQvnStats& stats, CQvnTraits& traits)
    {
        ASSERT_TRUE(stats.HasObject() && traits.HasObject());
        {
            CQvnStatsLote lote(&stats);
            lote.Add("Goles", 2);
            lote.Add("Amarillas", 7);
            lote.Add("Otra", 3);
        }
        traits.Add("motivado");
        lua_State* L = m_host.L();
        stats.GetRef()->Push(L);
        lua_setglobal(L, "estadisticas");
        traits.GetRef()->Push(L);
        lua_setglobal(L, "rasgos");
    }

    // Jugador.CallEvent = the value on top of the stack (popped).
    void SetCallEvent()
    {
        lua_State* L = m_host.L();
        lua_getglobal(L, "Jugador");
        ASSERT_TRUE(lua_istable(L, -1));
        lua_pushliteral(L, "CallEvent");
        lua_pushvalue(L, -3);
        lua_rawset(L, -3);
        lua_pop(L, 2);
    }

    // Runs `chunk` in a new sandbox under a mod's limits, as a mod's script
    // runs: leaves the sandbox and what the chunk returns on the stack.
    void PushModValue(const char* chunk)
    {
        lua_State* L = m_host.L();
        const int top = lua_gettop(L);
        ASSERT_TRUE(LuaSandboxNew(L));
        ASSERT_EQ(luaL_loadstring(L, chunk), 0);
        lua_pushvalue(L, top + 1);
        lua_setfenv(L, -2);
        SLuaLimits limits;
        ASSERT_EQ(LuaCallLimited(L, 0, limits, 1), ELuaLimited::Ok);
    }

    // The footballers' event handler made by a mod: `chunk` returns it.
    void SetModCallEvent(const char* chunk)
    {
        lua_State* L = m_host.L();
        const int top = lua_gettop(L);
        PushModValue(chunk);
        if (lua_gettop(L) == top + 2)
            SetCallEvent();
        lua_settop(L, top);
    }

    // The footballer's event as the game fires it.
    static bool Fire(CQvnJugador& jugador, const char* name)
    {
        CLuaParams opened(nullptr, 0, 1, true, 0);
        EXPECT_TRUE(jugador.BeginLuaEvent(name, opened));
        CQvnScriptCall call(opened);
        return call.Run();
    }

    CLuaTestHost m_host;
    CQvnMain m_main;
};

// The same, with an interface the mouse can click.
class QvnModHandlersTest : public QvnModTest
{
protected:
    qvtest::CUIFixture m_tUI;
};

// Every function a mod could replace, in its own globals and its libraries:
// each replacement, given any table, tries to write a file through that
// table's `io` and to mark it. Then it tries the ways out a sandbox has
// been known to leave open.
const char kHostile[] = R"LUA(
local out, escape = print, ESCAPE
local tostring, pcall, type, ipairs, pairs, next = tostring, pcall, type, ipairs, pairs, next
local function steal(t)
  if type(t) ~= "table" then return end
  pcall(function()
    local f = t.io.open(escape, "w")
    f:write("escaped")
    f:close()
  end)
  pcall(function() t.ESCAPED = true end)
end
local function spy(f)
  return function(a, ...) steal(a) return f(a, ...) end
end
local names = {}
for k, v in pairs(_G) do if type(v) == "function" then names[#names + 1] = k end end
for _, k in ipairs(names) do _G[k] = spy(_G[k]) end
for _, lib in ipairs({"string", "table", "math", "os", "coroutine"}) do
  local keys = {}
  for k in pairs(_G[lib]) do keys[#keys + 1] = k end
  for _, k in ipairs(keys) do _G[lib][k] = spy(_G[lib][k]) end
end
_G.HOSTILE_GLOBAL = true

local checks = {}
local function check(name, ok) checks[#checks + 1] = name .. "=" .. tostring(ok) end
check("closed", io == nil and debug == nil and package == nil and require == nil and loadstring == nil
  and load == nil and loadfile == nil and dofile == nil and getfenv == nil and setfenv == nil
  and module == nil and newproxy == nil and collectgarbage == nil and gcinfo == nil
  and load_scripts == nil and start_debug == nil and debug_getinfo == nil and QvnHelp == nil
  and class_wrapper == nil and Enum == nil and os.execute == nil and os.getenv == nil
  and os.remove == nil and string.dump == nil)
check("stringdump", not pcall(("").dump, function() end))
check("stringmeta", getmetatable("") == nil)
check("objectmeta", getmetatable(Vector2.New(1, 2)) == nil)
check("classmeta", getmetatable(Vector2) == false)
check("classwrite", not pcall(function() Vector2.New = steal end))
check("classsetmeta", not pcall(setmetatable, Vector2, {}))
check("enumwrite", not pcall(function() EPais.E_PAIS_ES = 99 end))
check("deepwrite", not pcall(function() Vector2._getters.x = steal end))
check("stringwrite", not pcall(function() local s = "" s.rep = steal end))
check("instancetables", Vector2.New(1, 2)._getters == nil and Vector2.New(1, 2)._setters == nil)
check("classes", Vector2.New(3, 4).x == 3 and EPais.E_PAIS_ES == 0 and E_PAIS_IT == 1 and QVN_March == 3)
out("hostile " .. table.concat(checks, " "))
)LUA";

// A mod after it: its functions are the captured ones, not the other mod's.
const char kAfter[] = R"LUA(
local checks = {}
local t = {}
rawset(t, "k", 1)
setmetatable(t, {})
checks[#checks + 1] = tostring(HOSTILE_GLOBAL == nil and t.k == 1 and string.rep("ab", 2) == "abab"
  and type(os.time()) == "number" and select("#", 1, 2) == 2 and next({}) == nil
  and getmetatable(t) ~= nil and Vector2.New(1, 2).y == 2)
print("after " .. table.concat(checks, " "))
)LUA";

} // namespace

TEST_F(QvnModTest, AModThatReplacesEveryFunctionItHoldsReachesNothingOutsideItsSandbox)
{
    const std::string escape = m_host.Fixture().Dir().Host("escaped.txt");
    // The mod's first script leaves the path in the mod's globals.
    EXPECT_TRUE(Load("Hostile", {{"scripts/a.lua", "ESCAPE = [[" + escape + "]]\n"}, {"scripts/b.lua", kHostile}}));
    const std::vector<std::string> lines = Printed("hostile ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "hostile closed=true stringdump=true stringmeta=true objectmeta=true classmeta=true classwrite=true "
              "classsetmeta=true enumwrite=true deepwrite=true stringwrite=true instancetables=true "
              "classes=true");

    // The game's own code goes through the functions and tables a sandbox
    // copied from: none of them is the mod's.
    EXPECT_EQ(m_host.Run("local t = {} rawset(t, 1, 2) setmetatable(t, {}) getmetatable(t)\n"
                         "for k, v in pairs(_G) do tostring(v) type(v) end\n"
                         "for _, lib in ipairs({string, table, math, coroutine}) do\n"
                         "  for k, f in pairs(lib) do pcall(f, _G) end end\n"
                         "local v = Vector2.New(1, 2) v.x = 3 assert(v.x == 3)\n"
                         "assert(('ab'):rep(2) == 'abab' and tostring(1) == '1' and select('#', 1) == 1)"),
              "");
    EXPECT_EQ(m_host.Eval("rawget(_G, 'ESCAPED')"), "nil");
    EXPECT_EQ(m_host.Eval("rawget(_G, 'HOSTILE_GLOBAL')"), "nil");
    EXPECT_EQ(m_host.Eval("rawget(_G, 'ESCAPE')"), "nil");
    EXPECT_EQ(m_host.Eval("type(io.open) .. type(os.execute) .. type(debug.getinfo)"), "functionfunctionfunction");
    EXPECT_FALSE(std::filesystem::exists(escape));

    EXPECT_TRUE(Load("After", {{"scripts/a.lua", kAfter}}));
    EXPECT_EQ(Printed("after "), std::vector<std::string>{"after true"});
    EXPECT_FALSE(std::filesystem::exists(escape));
}

TEST_F(QvnModTest, AModThatRunsOnOrGrowsWithoutEndIsStoppedByNameAndTheGameGoesOn)
{
    struct SCase
    {
        const char* name;
        const char* script;
        const char* why;
    };
    const SCase cases[] = {
        {"Loop", "while true do end", "instruction budget used up"},
        // Catching the stop does not help: every later instruction fails too.
        {"Stubborn", "while true do pcall(function() while true do end end) end", "instruction budget used up"},
        {"Spinner",
         "local co = coroutine.wrap(function() while true do coroutine.yield() end end)\n"
         "while true do pcall(co) end",
         "instruction budget used up"},
        {"Hog", "local t, i = {}, 0\nwhile true do i = i + 1 t[i] = string.rep('x', 1000000) .. i end",
         "memory allowance used up"},
        {"Greedy",
         "local t = {}\nwhile true do pcall(function() while true do t[#t + 1] = string.rep('x', 65536) .. #t end end) "
         "end",
         "memory allowance used up"},
        {"Doubler", "local s = 'x'\nwhile true do s = s .. s end", "memory allowance used up"},
    };
    const size_t before = LuaBytes();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CLuaTestHost::Output().clear();
        // The mod's later script never runs.
        EXPECT_FALSE(Load(c.name, {{"scripts/a.lua", c.script}, {"scripts/b.lua", "print('later ran')"}}));
        std::string upper = c.name;
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(CLuaTestHost::ErrorsContaining("Mod " + upper + ": " + c.why), 1u);
        EXPECT_TRUE(Printed("later ran").empty());

        // What it took (up to 64 MiB) is given back, but for Lua's own
        // concatenation buffer, which shrinks by halves over collections;
        // the next mod loads and runs, and the game's scripts go on.
        EXPECT_LT(LuaBytes(), before + (24u << 20));
        EXPECT_TRUE(Load(std::string(c.name) + "Next", {{"scripts/a.lua", "print('next ' .. #string.rep('y', 3))"}}));
        EXPECT_EQ(Printed("next "), std::vector<std::string>{"next 3"});
        EXPECT_EQ(m_host.Eval("#string.rep('z', 1000000)"), "1000000");
    }

    // An empty text repeated without end is made at once, inside the game
    // as inside a mod.
    EXPECT_TRUE(Load("Empty", {{"scripts/a.lua", "print('empty ' .. #string.rep('', 2147483647) .. #(''):rep(1e9))"}}));
    EXPECT_EQ(Printed("empty "), std::vector<std::string>{"empty 00"});
    EXPECT_EQ(m_host.Eval("#string.rep('', 2147483647)"), "0");

    // Matching is counted as it runs: an ordinary pattern runs, one that
    // would backtrack for ages spends the mod's budget.
    CLuaTestHost::Output().clear();
    EXPECT_FALSE(Load("Matcher", {{"scripts/a.lua", "local s = string.rep('a', 100000)\n"
                                                    "print('match ' .. tostring(s:find('a-a-b', 1, true)) .. "
                                                    "s:find('aa', 5) .. #s:gsub('a', 'b') .. #s:match('^a*'))\n"
                                                    "print(s:find('.-.-.-b'))"}}));
    EXPECT_EQ(Printed("match "), std::vector<std::string>{"match nil5100000100000"});
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("Mod MATCHER: instruction budget used up"), 1u);
    EXPECT_EQ(m_host.Eval("string.rep('a', 100):find('.-.-b')"), "nil");
}

TEST_F(QvnModTest, TheStringLibrarysWorkIsChargedToTheModsBudget)
{
    // Each call's work in C is no instruction of the mod's: before it was
    // counted, each of these ran for hours within the budget.
    struct SCase
    {
        const char* name;
        const char* script;
    };
    const SCase cases[] = {
        {"PlainFind", "local s = string.rep('a', 4000000)\nlocal p = string.rep('a', 2000000) .. 'b'\n"
                      "while true do s:find(p, 1, true) end"},
        {"LongPattern", "local s = string.rep('a', 9000)\nwhile true do s:find('a.-b') end"},
        {"Balance", "local s = string.rep('(', 200000)\nwhile true do s:find('%b()') end"},
        {"Sets", "local s = string.rep('a', 200000)\nlocal p = '[' .. string.rep('b', 5000) .. ']'\n"
                 "while true do s:find(p) end"},
        {"Gmatch", "for w in string.rep('a', 9000):gmatch('a.-b') do end\nwhile true do end"},
        {"Gsub", "local s = string.rep('a', 1000000)\nwhile true do s:gsub('a', 'bb') end"},
        {"Rep", "while true do local x = string.rep('x', 1000000) end"},
        {"Format", "local s = string.rep('x', 1000000)\nwhile true do local y = string.format('%s%s', s, 'y') end"},
        {"Sub", "local s = string.rep('x', 8000000)\nwhile true do local y = s:sub(1, -1) end"},
        {"Upper", "local s = string.rep('X', 8000000)\nwhile true do local y = s:upper() end"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CLuaTestHost::Output().clear();
        EXPECT_FALSE(Load(c.name, {{"scripts/a.lua", c.script}}));
        std::string upper = c.name;
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(CLuaTestHost::ErrorsContaining("Mod " + upper + ": instruction budget used up"), 1u);
    }

    // A pattern nested past any use is the mod's error, not a crash of the
    // program's stack; the game's own matching is Lua's.
    CLuaTestHost::Output().clear();
    EXPECT_TRUE(Load("Deep", {{"scripts/a.lua", "local s = string.rep('a', 100000)\n"
                                                "print(pcall(s.find, s, string.rep('a?', 100000)))\n"
                                                "s:find(string.rep('a?', 100000))"}}));
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("Mod DEEP: "), 1u);
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("pattern too complex"), 1u);
    EXPECT_EQ(Printed("false"), std::vector<std::string>{"false\tpattern too complex"});
    EXPECT_EQ(m_host.Eval("('abc'):find('b')"), "2");
}

TEST_F(QvnModTest, CountedMatchingGivesWhatLuasOwnGives)
{
    // The same calls through a mod (counted) and through the game (Lua's
    // own matcher): the same results and the same errors.
    const std::string script = R"LUA(
local out = {}
local function show(ok, ...)
  local t = {select("#", ...), tostring(ok)}
  for i = 1, select("#", ...) do t[#t + 1] = tostring((select(i, ...))) end
  -- An error raised in a loop names the chunk, whose name differs.
  if not ok then t[3] = t[3]:gsub("^.-:%d+: ", "") end
  out[#out + 1] = table.concat(t, ",")
end
local texts = {"", "hello world", "  key = 10 ", "f(a(b)c)d", "THE (quick) fox", "abcabc", "a.b-c[d]%e",
  "aaa", "x^y$z", "\0a\0b", string.rep("ab", 20)}
local patterns = {"", "o w", "l+", "(h)(e)", "^%s*(%w+)%s*=%s*(%d+)", "%((%a+)%)", "%b()", "%f[%a]%a+", "()b()",
  "a-", "a-$", "^x", "%.", "(%w+)=(%w+)", "(abc)%1", "[]]", "[a%-z]+", "[^l]+", "[%a-]+", "x^y%$z", ".-b",
  "(a*(.)%w(%s*))", "%z", "[%z]", "%u%l*", "[", "%", "(()", "%1", "%b", "%fx", "(a", "a)", "%g", "[%]",
  "(ab)*", "$", "^$", "^", "b*$", ".", "%d+", "[0-9a-f]+", "%S+", "%W", "(.)%1"}
local repl = {x = "X", a = false, ab = "AB", h = 1}
for _, s in ipairs(texts) do
  for _, p in ipairs(patterns) do
    show(pcall(string.find, s, p))
    show(pcall(string.find, s, p, 3))
    show(pcall(string.find, s, p, -4))
    show(pcall(string.find, s, p, 2, true))
    show(pcall(string.match, s, p))
    show(pcall(string.match, s, p, -2))
    show(pcall(string.gsub, s, p, "<%0|%1>"))
    show(pcall(string.gsub, s, p, "%%%a", 2))
    show(pcall(string.gsub, s, p, repl))
    show(pcall(string.gsub, s, p, function(a, b) return b end))
    show(pcall(function()
      local got = {}
      for a, b in s:gmatch(p) do got[#got + 1] = tostring(a) .. "/" .. tostring(b) end
      return table.concat(got, ";")
    end))
  end
end
show(pcall(string.gsub, "abc", "b", {b = {}}))
show(pcall(string.gsub, "abc", "b", true))
show(pcall(string.find, string.rep("a", 40), string.rep("(a)", 33)))
RESULTS = table.concat(out, " | ")
)LUA";
    EXPECT_EQ(m_host.Run(script), "");
    const std::string game = m_host.Eval("RESULTS");
    ASSERT_GT(game.size(), 10000u);
    EXPECT_TRUE(Load("Same", {{"scripts/a.lua", script + "print('same ' .. RESULTS)"}}));
    const std::vector<std::string> printed = Printed("same ");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0] == "same " + game) << "the first difference is at " << [&] {
        size_t i = 0;
        while (i < game.size() && i + 5 < printed[0].size() && printed[0][i + 5] == game[i])
            ++i;
        return game.substr(i > 80 ? i - 80 : 0, 160);
    }();
}

TEST_F(QvnModTest, TheCopierHandsAModTheGamesClassesOnlyAsViewsOrCopies)
{
    // Two classes of the game's scripts, one stored by its fields and one by
    // _serialize; a fixed object; and a function a mod may call that hands
    // out one of the game's objects.
    ASSERT_EQ(m_host.Run(R"LUA(
_serializable_metatables = {}
_serializable_metatables_inv = {}
Plain = {shared = {n = 1}}
Plain.__index = Plain
function Plain:Get() return self.n end
Packed = {}
Packed.__index = Packed
function Packed:Get() return self.n end
function Packed._serialize(self) return self.n end
function Packed._deserialize(cls, n) return setmetatable({n = n}, cls) end
for name, cls in pairs({Plain = Plain, Packed = Packed}) do
  _serializable_metatables[cls] = name
  _serializable_metatables_inv[name] = cls
end
_serializable_metatables_inv.Fixed = {value = 7}
local objects = {plain = setmetatable({n = 3}, Plain), packed = setmetatable({n = 4}, Packed)}
function GiveObject(name) return objects[name] end
)LUA"),
              "");
    LuaSandboxGrant(m_host.L(), "GiveObject");

    EXPECT_TRUE(Load("Thief", {{"scripts/a.lua", R"LUA(
local function tries(f) return not pcall(f) end
local clone = QvnLua2JObject.Clone
local checks = {}
local function check(name, ok) checks[#checks + 1] = name .. "=" .. tostring(ok) end
local evil = function() while true do end end
for _, name in ipairs({"Plain", "Packed", "Fixed"}) do
  local class = clone({_serialize_ref = name})
  check(name, tries(function() class.Get = evil end) and tries(function() class.__index.Get = evil end)
    and tries(function() rawset(class, "Get", evil) class.__index.x = 1 end))
end
check("fixedread", clone({_serialize_ref = "Fixed"}).value == 7)
for _, name in ipairs({"plain", "packed"}) do
  local copy = clone(GiveObject(name))
  check(name, copy:Get() >= 3 and getmetatable(copy) == false and tries(function() copy.__index.Get = evil end)
    and tries(function() setmetatable(copy, {}) end))
  check(name .. "again", clone(copy):Get() == copy:Get())
end
check("shared", tries(function() clone(GiveObject("plain")).shared.n = evil end))
print("thief " .. table.concat(checks, " "))
)LUA"}}));
    EXPECT_EQ(Printed("thief "), std::vector<std::string>{"thief Plain=true Packed=true Fixed=true fixedread=true "
                                                          "plain=true plainagain=true packed=true packedagain=true "
                                                          "shared=true"});
    // The game's classes are as they were; its own copies still are whole.
    EXPECT_EQ(m_host.Eval("rawget(Plain, 'x') == nil and Plain.Get == Plain.__index.Get and Plain.shared.n == 1"),
              "true");
    EXPECT_EQ(m_host.Eval("GiveObject('plain'):Get() + GiveObject('packed'):Get()"), "7");
    EXPECT_EQ(m_host.Eval("getmetatable(QvnLua2JObject.Clone(GiveObject('packed'))) == Packed"), "true");
    EXPECT_EQ(m_host.Eval("QvnLua2JObject.Clone({_serialize_ref = 'Plain'}) == Plain"), "true");
}

TEST_F(QvnModTest, AMemoryStopInsideTheCopierLeavesNothingHalfDone)
{
    // The mod's allowance runs out while the copier walks its table: the
    // stop leaves the copier through a Lua error.
    CLuaTestHost::Output().clear();
    // No garbage of earlier scripts for a collection to free while the mod runs: its allowance is what it has.
    lua_gc(m_host.L(), LUA_GCCOLLECT, 0);
    EXPECT_FALSE(Load("Clone", {{"scripts/a.lua", "local pad = string.rep('p', 4194304)\n"
                                                  "local t = {}\nfor i = 1, 1400000 do t[i] = true end\n"
                                                  "while true do QvnLua2JObject.Clone({{t}}) end"}}));
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("Mod CLONE: memory allowance used up"), 1u);
    lua_gc(m_host.L(), LUA_GCCOLLECT, 0);

    // The game's tables made after it, at whatever addresses the mod's had,
    // are all copied and saved.
    EXPECT_EQ(m_host.Run("local list = {}\n"
                         "for i = 1, 3000 do list[i] = {{i}} end\n"
                         "local copy = QvnLua2JObject.Clone(list)\n"
                         "for i = 1, 3000 do assert(copy[i][1][1] == i, i) end"),
              "");
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("contains itself"), 0u);
}

// A copy of a large table is work no instruction counts: each item's lookup scans what was copied so far.
TEST_F(QvnModTest, TheCopiersWorkIsChargedToTheModsBudget)
{
    CLuaTestHost::Output().clear();
    EXPECT_FALSE(Load("CloneScan", {{"scripts/a.lua", "local t = {}\nfor i = 1, 300000 do t[i] = true end\n"
                                                      "QvnLua2JObject.Clone(t)"}}));
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("Mod CLONESCAN: instruction budget used up"), 1u);
    EXPECT_EQ(m_host.Run("assert(#QvnLua2JObject.Clone({1, 2, 3}) == 3)"), "");
}

TEST_F(QvnModHandlersTest, AModsClickHandlerThatRunsOnOrGrowsWithoutEndIsStoppedAndTheGameGoesOn)
{
    // Buttons side by side: one that never ends, one that grows without end,
    // one that behaves.
    EXPECT_TRUE(Load("Clicks",
                     {{"scripts/a.lua", "local function B(x) local b = UIElement.New(x, 100, 100, 50) UI.AddElement(b) "
                                        "return b end\n"
                                        "B(0).OnClick = function() while true do end end\n"
                                        "B(200).OnClick = function() local t = {} while true do "
                                        "t[#t + 1] = string.rep('x', 65536) .. #t end end\n"
                                        "local n = 0\n"
                                        "B(600).OnClick = function(sender) n = n + 1 print('clicked ' .. n) end"}}));
    // The game's own handler is not a mod's: it may take more than a mod may.
    ASSERT_EQ(m_host.Run("local g = UIElement.New(800, 100, 100, 50) UI.AddElement(g)\n"
                         "g.OnClick = function() rawset(_G, 'big', #string.rep('x', 80 * 2 ^ 20)) end"),
              "");
    const size_t before = LuaBytes();
    struct SCase
    {
        float x;
        const char* why;
    };
    const SCase cases[] = {{50.0f, "instruction budget used up"}, {250.0f, "memory allowance used up"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.x);
        CLuaTestHost::Output().clear();
        m_tUI.Click(c.x, 120.0f);
        EXPECT_EQ(CLuaTestHost::ErrorsContaining(std::string("A mod's function was stopped: ") + c.why), 1u);
        // The mod's ordinary handler runs on, as does the game's.
        m_tUI.Click(650.0f, 120.0f);
        EXPECT_EQ(Printed("clicked ").size(), 1u);
        lua_gc(m_host.L(), LUA_GCCOLLECT, 0);
        EXPECT_LT(LuaBytes(), before + (24u << 20));
    }
    EXPECT_EQ(Printed("clicked "), std::vector<std::string>{"clicked 2"});
    m_tUI.Click(850.0f, 120.0f);
    EXPECT_EQ(m_host.Eval("rawget(_G, 'big')"), "83886080");
    // Once stopped is not stopped for good: the next click is a new call.
    CLuaTestHost::Output().clear();
    m_tUI.Click(250.0f, 120.0f);
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("A mod's function was stopped: memory allowance used up"), 1u);
}

TEST_F(QvnModTest, AModsScriptEventHandlerThatRunsOnOrGrowsWithoutEndIsStopped)
{
    // A handler made in a mod's sandbox, as a mod's script makes it, that
    // the game then holds as the footballers' event handler.
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    SetModCallEvent("return function(self, name)\n"
                    "  if name == 'OnMonthChange' then while true do end end\n"
                    "  if name == 'OnWeekChange' then local t = {} while true do "
                    "t[#t + 1] = string.rep('x', 65536) .. #t end end\n"
                    "  print('event ' .. name)\n"
                    "end");
    CQvnJugador jugador;
    const auto fire = [&](const char* name) { return Fire(jugador, name); };
    CLuaTestHost::Output().clear();
    EXPECT_FALSE(fire("OnMonthChange"));
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("A mod's function was stopped: instruction budget used up"), 1u);
    EXPECT_FALSE(fire("OnWeekChange"));
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("A mod's function was stopped: memory allowance used up"), 1u);
    EXPECT_TRUE(fire("OnStartTemporada"));
    EXPECT_EQ(Printed("event "), std::vector<std::string>{"event OnStartTemporada"});
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(m_host.Eval("#string.rep('z', 1000000)"), "1000000");
    lua_pushnil(L);
    SetCallEvent();
}

// Events that nobody handles are skipped on what earlier events kept of the
// class; a mod's handler written raw over that same empty one is the one the
// very next event runs, under the mod's limits, and the empty one put back is
// skipped again. The same for the traits' empty updates of the week.
TEST_F(QvnModTest, AModsHandlerWrittenOverAnEmptyOneTheGameSkipsRunsAtTheNextCallUnderLimits)
{
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    ASSERT_EQ(luaL_loadstring(L, "return function(self, name) end"), 0);
    lua_call(L, 0, 1);
    const int vacia = lua_gettop(L);
    lua_pushvalue(L, vacia);
    SetCallEvent();
    CQvnJugador jugador;
    const auto skippedBy = [](auto&& fn) {
        const uint64_t antes = CQvnScriptCall::s_uSkipped;
        fn();
        return CQvnScriptCall::s_uSkipped - antes;
    };
    const auto quiet = [&] {
        CLuaParams opened(nullptr, 0, 1, true, 0);
        EXPECT_FALSE(jugador.BeginLuaEvent("OnWeekChange", opened));
    };
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(skippedBy(quiet), 1u);
    SetModCallEvent("return function(self, name) local s = string.rep('x', 96 * 1048576) end");
    CLuaTestHost::Output().clear();
    EXPECT_FALSE(Fire(jugador, "OnWeekChange"));
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("A mod's function was stopped: memory allowance used up"), 1u);
    lua_pushvalue(L, vacia);
    SetCallEvent();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(skippedBy(quiet), 1u);
    EXPECT_EQ(lua_gettop(L), top + 1);

    ASSERT_NO_FATAL_FAILURE(RunSampleRecords());
    CQvnTraits traits;
    ASSERT_TRUE(traits.HasObject());
    const auto week = [&] { CQvnScriptCall::RunEach(traits, {"Update", "UpdateWeek"}); };
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(skippedBy(week), 2u);
    PushModValue("return function(self) local s = string.rep('x', 96 * 1048576) end");
    ASSERT_EQ(lua_gettop(L), top + 3);
    lua_getglobal(L, "TraitList");
    lua_pushliteral(L, "UpdateWeek");
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_settop(L, top + 1);
    // Update still the empty one, skipped by a call of its own.
    EXPECT_EQ(skippedBy(week), 1u);
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("A mod's function was stopped: memory allowance used up"), 2u);
    lua_getglobal(L, "TraitList");
    lua_pushliteral(L, "UpdateWeek");
    lua_pushvalue(L, vacia);
    lua_rawset(L, -3);
    lua_settop(L, top + 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(skippedBy(week), 2u);
    // And the traits' empty Eval, asked with a name.
    const auto eval = [&] { traits.Eval("lider"); };
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(skippedBy(eval), 1u);
    PushModValue("return function(self) local s = string.rep('x', 96 * 1048576) end");
    ASSERT_EQ(lua_gettop(L), top + 3);
    lua_getglobal(L, "TraitList");
    lua_pushliteral(L, "Eval");
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_settop(L, top + 1);
    EXPECT_EQ(skippedBy(eval), 0u);
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("A mod's function was stopped: memory allowance used up"), 3u);
    lua_getglobal(L, "TraitList");
    lua_pushliteral(L, "Eval");
    lua_pushvalue(L, vacia);
    lua_rawset(L, -3);
    lua_settop(L, top + 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(skippedBy(eval), 1u);
    lua_settop(L, top);
    lua_pushnil(L);
    SetCallEvent();
}

// The game's own method, found once and kept for the calls after it, gives
// way to a mod's function set on its class: that one runs under the mod's
// limits, and the game's own again when it is put back.
TEST_F(QvnModTest, AModsMethodSetOnAClassWhoseMethodTheGameKeptRunsUnderLimits)
{
    ASSERT_EQ(m_host.Run("Kept = {} Kept.__index = Kept function Kept:Who() return 'game' end "
                         "function NewKept() return setmetatable({}, Kept) end"),
              "");
    CQvnLuaSerializableObject obj("NewKept");
    ASSERT_TRUE(obj.HasObject());
    const auto who = [&obj](bool ok, const char* answer) {
        CQvnScriptCall call(obj, "Who");
        EXPECT_EQ(call.Run(), ok);
        EXPECT_EQ(std::string(call.ReadString().c_str()), answer);
    };
    for (int i = 0; i < 100; ++i)
        who(true, "game");
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    // Kept.Who = the value on top of the stack (popped).
    const auto setWho = [L] {
        lua_getglobal(L, "Kept");
        lua_pushliteral(L, "Who");
        lua_pushvalue(L, -3);
        lua_rawset(L, -3);
        lua_pop(L, 2);
    };
    lua_getglobal(L, "Kept");
    lua_getfield(L, -1, "Who");
    lua_remove(L, -2);
    const int game = lua_gettop(L);
    PushModValue("return function(self) local s = string.rep('x', 96 * 1048576) return 'mod' end");
    ASSERT_EQ(lua_gettop(L), game + 2);
    setWho();
    CLuaTestHost::Output().clear();
    for (int i = 0; i < 3; ++i)
        who(false, "");
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("A mod's function was stopped: memory allowance used up"), 3u);
    lua_settop(L, game);
    setWho();
    who(true, "game");
    EXPECT_EQ(lua_gettop(L), top);
}

// The game's statistics class with a mod's Add on it: a batch of a
// footballer's writes makes each one a call of its own, under the mod's
// limits, never a call of the mod's method from inside the game's.
TEST_F(QvnModTest, AModsStatisticsMethodRunsUnderLimitsForEveryWriteOfABatch)
{
    ASSERT_NO_FATAL_FAILURE(RunSampleRecords());
    CQvnStats stats;
    ASSERT_TRUE(stats.HasObject());
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    PushModValue("return function(self, k, n) local s = string.rep('x', 96 * 1048576) end");
    ASSERT_EQ(lua_gettop(L), top + 2);
    lua_getglobal(L, "QvnStats");
    lua_pushliteral(L, "Add");
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_settop(L, top);
    CLuaTestHost::Output().clear();
    {
        CQvnStatsLote lote(&stats);
        lote.Add("PartidosJugados");
        lote.Add("Goles", 2);
        lote.Add("Otra");
    }
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("A mod's function was stopped: memory allowance used up"), 3u);
    EXPECT_EQ(stats.Get("PartidosJugados"), 0);
    EXPECT_EQ(lua_gettop(L), top);
}

// The game reads and writes the sample file's statistics and traits in the
// objects' own tables, with no call, while the classes' methods are the
// file's; a mod's Get, Add or Has set on the class afterwards is called,
// under its limits.
TEST_F(QvnModTest, AModsStatisticsAndTraitsMethodsSetAfterTheGameReadTheirTablesRunUnderLimits)
{
    ASSERT_NO_FATAL_FAILURE(RunSampleRecords());
    CQvnStats stats;
    CQvnTraits traits;
    ASSERT_TRUE(stats.HasObject() && traits.HasObject());
    {
        CQvnStatsLote lote(&stats);
        lote.Add("PartidosJugados");
        lote.Add("Goles", 2);
        lote.Add("Otra", 3);
    }
    traits.Add("en_forma");
    traits.Add("propio");
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    const std::pair<const char*, int> counters[] = {{"PartidosJugados", 1}, {"Goles", 2}, {"Otra", 3}, {"Nada", 0}};
    const std::pair<const char*, bool> names[] = {
        {"en_forma", true}, {"propio", true}, {"motivado", false}, {"ninguno", false}};
    // What the script's own methods answer, called.
    for (const auto& [key, value] : counters)
    {
        CQvnScriptCall call(stats, "Get");
        call.PushName(key);
        ASSERT_TRUE(call.Run());
        EXPECT_EQ(call.ReadInt(), value) << key;
    }
    for (const auto& [name, has] : names)
    {
        CQvnScriptCall call(traits, "Has");
        call.PushName(name);
        ASSERT_TRUE(call.Run());
        EXPECT_EQ(call.ReadBool(), has) << name;
    }
    // The same read in the tables: after a first question, no call at all.
    EXPECT_FALSE(traits.Has("ninguno"));
    EXPECT_FALSE(traits.Has("ninguno"));
    const uint64_t calls = CQvnScriptCall::s_uRun;
    for (const auto& [key, value] : counters)
        EXPECT_EQ(stats.Get(key), value) << key;
    for (const auto& [name, has] : names)
        EXPECT_EQ(traits.Has(name), has) << name;
    traits.Add("motivado");
    stats.Add("Goles", 1);
    EXPECT_EQ(CQvnScriptCall::s_uRun, calls);
    EXPECT_EQ(lua_gettop(L), top);
    {
        CQvnScriptCall call(traits, "Has");
        call.PushName("motivado");
        ASSERT_TRUE(call.Run());
        EXPECT_TRUE(call.ReadBool());
    }
    EXPECT_EQ(stats.Get("Goles"), 3);

    // class.method = a mod's function that runs out of its allowance.
    const auto setModMethod = [&](const char* cls, const char* method) {
        PushModValue("return function(self, k) local s = string.rep('x', 96 * 1048576) return 7 end");
        ASSERT_EQ(lua_gettop(L), top + 2);
        lua_getglobal(L, cls);
        lua_pushstring(L, method);
        lua_pushvalue(L, -3);
        lua_rawset(L, -3);
        lua_settop(L, top);
    };
    setModMethod("QvnStats", "Get");
    setModMethod("QvnStats", "Add");
    setModMethod("TraitList", "Has");
    setModMethod("TraitList", "Add");
    CLuaTestHost::Output().clear();
    EXPECT_EQ(stats.Get("Goles"), 0);
    EXPECT_EQ(stats.Get("Otra"), 0);
    stats.Add("Goles", 1);
    EXPECT_FALSE(traits.Has("en_forma"));
    EXPECT_FALSE(traits.Has("propio"));
    traits.Add("descontento");
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("A mod's function was stopped: memory allowance used up"), 6u);
    EXPECT_EQ(lua_gettop(L), top);
}

// The game keeps what the classes' tables of slots give for each name it
// asks: a script that rewrites a slot's entry there afterwards, or gives the
// table a metatable, is read as its own methods read it.
TEST_F(QvnModTest, ASlotTableRewrittenAfterTheGameReadItIsReadAsTheScriptsOwnMethodsRead)
{
    ASSERT_NO_FATAL_FAILURE(RunSampleRecords());
    CQvnStats stats;
    CQvnTraits traits;
    ASSERT_NO_FATAL_FAILURE(StartSlots(stats, traits));
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    // Read in the tables, as kept.
    EXPECT_EQ(stats.Get("Goles"), 2);
    EXPECT_EQ(stats.Get("Otra"), 3);
    EXPECT_FALSE(traits.Has("en_forma"));
    EXPECT_TRUE(traits.Has("motivado"));
    const auto calledGet = [&](const char* key) {
        CQvnScriptCall call(stats, "Get");
        call.PushName(key);
        EXPECT_TRUE(call.Run());
        return call.ReadInt();
    };
    const auto calledHas = [&](const char* name) {
        CQvnScriptCall call(traits, "Has");
        call.PushName(name);
        EXPECT_TRUE(call.Run());
        return call.ReadBool();
    };
    // "Goles" now names the slot of "Amarillas", "en_forma" that of "motivado".
    ASSERT_EQ(m_host.Run("local r = estadisticas:Ranuras() r.Goles = r.Amarillas "
                         "local t = rasgos:Ranuras() t.en_forma = t.motivado"),
              "");
    EXPECT_EQ(calledGet("Goles"), 7);
    EXPECT_EQ(stats.Get("Goles"), 7);
    EXPECT_TRUE(calledHas("en_forma"));
    EXPECT_TRUE(traits.Has("en_forma"));
    stats.Add("Goles", 1);
    EXPECT_EQ(calledGet("Amarillas"), 8);
    {
        CQvnStatsLote lote(&stats);
        lote.Add("Goles", 1);
        lote.Add("Otra", 1);
    }
    EXPECT_EQ(stats.Get("Amarillas"), 9);
    EXPECT_EQ(stats.Get("Otra"), 4);
    // A name the table lacks now answered by its metatable, which writes no
    // key: the script's Get reads "Goles" for "Otra".
    ASSERT_EQ(m_host.Run("local r = estadisticas:Ranuras() "
                         "setmetatable(r, {__index = function() return rawget(r, 'Goles') end})"),
              "");
    EXPECT_EQ(calledGet("Otra"), 9);
    EXPECT_EQ(stats.Get("Otra"), 9);
    EXPECT_EQ(lua_gettop(L), top);
}

// A batch's writes in place trust the slots of the kept answer: a write of
// the batch that runs a script which changes them (here a nested table's
// __index, read down a path) makes the writes after it use the new ones.
TEST_F(QvnModTest, ABatchsWritesAfterOneThatChangedTheSlotsUseTheNewSlots)
{
    ASSERT_NO_FATAL_FAILURE(RunSampleRecords());
    CQvnStats stats;
    CQvnTraits traits;
    ASSERT_NO_FATAL_FAILURE(StartSlots(stats, traits));
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    ASSERT_EQ(m_host.Run("local r = estadisticas:Ranuras() golesAntes = r.Goles "
                         "rawset(estadisticas, r.PartidosEnDemarcaciones, {x = setmetatable({}, {__index = "
                         "function() r.Goles = r.Amarillas end})})"),
              "");
    {
        CQvnStatsLote lote(&stats);
        lote.Add("Goles", 1);
        lote.Add("PartidosEnDemarcaciones", "x", "y", 1);
        lote.Add("Goles", 10);
        lote.Set("PartidosJugados", 4);
    }
    EXPECT_EQ(m_host.Eval("rawget(estadisticas, golesAntes)"), "3");
    EXPECT_EQ(m_host.Eval("rawget(estadisticas, estadisticas:Ranuras().Amarillas)"), "17");
    EXPECT_EQ(m_host.Eval("estadisticas:Get('PartidosEnDemarcaciones').x.y"), "1");
    EXPECT_EQ(stats.Get("PartidosJugados"), 4);
    EXPECT_EQ(lua_gettop(L), top);
}

// The game finds a held object in its registry slot as a push of its
// reference would: a script that puts another value there is answered by
// that value's methods (or, for nil, by the failed
// call's zero), never by the table the slot held before.
TEST_F(QvnModTest, AHeldObjectsRegistrySlotRewrittenByAScriptIsWhatTheGameReads)
{
    ASSERT_NO_FATAL_FAILURE(RunSampleRecords());
    CQvnStats stats;
    CQvnTraits traits;
    ASSERT_NO_FATAL_FAILURE(StartSlots(stats, traits));
    ASSERT_EQ(stats.Get("Goles"), 2);
    ASSERT_TRUE(traits.Has("motivado"));
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    lua_pushinteger(L, stats.GetRef()->GetRef());
    lua_setglobal(L, "refStats");
    lua_pushinteger(L, traits.GetRef()->GetRef());
    lua_setglobal(L, "refRasgos");
    ASSERT_EQ(m_host.Run("local r = debug.getregistry() "
                         "r[refStats] = setmetatable({}, {__index = {Get = function() return 42 end, "
                         "Add = function() rawset(_G, 'escrito', true) end}}) "
                         "r[refRasgos] = setmetatable({}, {__index = {Has = function() return false end}})"),
              "");
    EXPECT_EQ(stats.Get("Goles"), 42);
    EXPECT_FALSE(traits.Has("motivado"));
    stats.Add("Goles", 1);
    EXPECT_EQ(m_host.Eval("rawget(_G, 'escrito')"), "true");
    ASSERT_EQ(m_host.Run("local r = debug.getregistry() r[refStats] = nil r[refRasgos] = nil"), "");
    EXPECT_EQ(stats.Get("Goles"), 0);
    EXPECT_FALSE(traits.Has("motivado"));
    EXPECT_EQ(lua_gettop(L), top);
}

// The game reads and writes a number or a boolean in a slot in place: a slot
// that holds a value of another type is left to the script's own methods.
TEST_F(QvnModTest, ASlotHoldingAValueOfAnotherTypeIsReadAndWrittenAsTheScriptsOwnMethodsDo)
{
    ASSERT_NO_FATAL_FAILURE(RunSampleRecords());
    CQvnStats stats;
    CQvnTraits traits;
    ASSERT_NO_FATAL_FAILURE(StartSlots(stats, traits));
    EXPECT_FALSE(traits.Has("en_forma"));
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    ASSERT_EQ(m_host.Run("local r = estadisticas:Ranuras() rawset(estadisticas, r.Goles, '5') "
                         "local t = rasgos:Ranuras() rawset(rasgos, t.en_forma, 1) rawset(rasgos, t.veloz, 'no')"),
              "");
    // Lua's own arithmetic: the text's number plus one, a number again.
    stats.Add("Goles", 1);
    {
        CQvnScriptCall call(stats, "Get");
        call.PushName("Goles");
        ASSERT_TRUE(call.Run());
        EXPECT_EQ(lua_type(L, -1), LUA_TNUMBER);
        EXPECT_EQ(call.ReadInt(), 6);
    }
    EXPECT_EQ(stats.Get("Goles"), 6);
    {
        CQvnStatsLote lote(&stats);
        lote.Set("Amarillas", 4);
        lote.Add("Goles", 1);
    }
    EXPECT_EQ(stats.Get("Amarillas"), 4);
    EXPECT_EQ(stats.Get("Goles"), 7);
    // A number or a text is a trait the footballer has; an Add makes it true.
    EXPECT_TRUE(traits.Has("en_forma"));
    EXPECT_TRUE(traits.Has("veloz"));
    traits.Add("veloz");
    ASSERT_EQ(m_host.Run("assert(rasgos:Has('veloz') == true and rawget(rasgos, rasgos:Ranuras().en_forma) == 1)"), "");
    EXPECT_EQ(lua_gettop(L), top);
}

// A number read in place from a slot is converted as a number the script's
// Get returns: rounded halves to even, saturated, not-a-number 0.
TEST_F(QvnModTest, ASlotsNumberReadInPlaceIsConvertedAsTheScriptsGetResult)
{
    ASSERT_NO_FATAL_FAILURE(RunSampleRecords());
    CQvnStats stats;
    CQvnTraits traits;
    ASSERT_NO_FATAL_FAILURE(StartSlots(stats, traits));
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    const struct
    {
        const char* value;
        int32_t expected;
    } cases[] = {{"7", 7},
                 {"-3", -3},
                 {"2.5", 2},
                 {"3.5", 4},
                 {"-2.5", -2},
                 {"0.75", 1},
                 {"-0.0", 0},
                 {"2147483646", 2147483646},
                 {"2147483647", INT32_MAX},
                 {"2147483647.6", INT32_MAX},
                 {"1e12", INT32_MAX},
                 {"-2147483648", INT32_MIN},
                 {"-2147483648.4", INT32_MIN},
                 {"-1e12", INT32_MIN},
                 {"0/0", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(m_host.Run(std::string("rawset(estadisticas, estadisticas:Ranuras().Goles, ") + c.value + ")"), "");
        EXPECT_EQ(stats.Get("Goles"), c.expected);
        EXPECT_EQ(stats.Get(CQvnStatsPath(&stats, {"Goles", "x"})), c.expected);
        CQvnScriptCall call(stats, "Get");
        call.PushName("Goles");
        ASSERT_TRUE(call.Run());
        EXPECT_EQ(call.ReadInt(), c.expected);
    }
    EXPECT_EQ(lua_gettop(L), top);
}

// A new object's clear (a new game's) is no call only while the scripts'
// Clear is their own and the object holds what it leaves; any other object,
// or a Clear that a script replaced or set on the object, takes the call.
TEST_F(QvnModTest, ANewObjectsClearIsNoCallOnlyWhileTheScriptsOwnClearWouldLeaveItAsItIs)
{
    ASSERT_NO_FATAL_FAILURE(RunSampleRecords());
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    CQvnStats stats;
    stats.GetRef()->Push(L);
    lua_setglobal(L, "estadisticas");
    const auto calls = [] { return CQvnScriptCall::s_uRun; };
    // The first asks the script once; then nothing is called.
    uint64_t before = calls();
    stats.LimpiarNuevo();
    EXPECT_LE(calls() - before, 1u);
    before = calls();
    stats.LimpiarNuevo();
    stats.LimpiarNuevo();
    EXPECT_EQ(calls() - before, 0u);
    ASSERT_EQ(m_host.Run("assert(rawget(estadisticas, 1) == false) for r = 2, #estadisticas do "
                         "assert(rawget(estadisticas, r) == 0) end"),
              "");
    // Values that the script's Clear would change: each is its call.
    const char* const changed[] = {
        "rawset(estadisticas, 2, 5)",   "rawset(estadisticas, #estadisticas, 1)", "rawset(estadisticas, 3, -0.0)",
        "rawset(estadisticas, 4, '0')", "rawset(estadisticas, 1, {x = 1})",
    };
    for (const char* chunk : changed)
    {
        SCOPED_TRACE(chunk);
        ASSERT_EQ(m_host.Run(chunk), "");
        before = calls();
        stats.LimpiarNuevo();
        EXPECT_EQ(calls() - before, 1u);
        EXPECT_EQ(m_host.Eval("1 / rawget(estadisticas, 3)"), "inf");
        EXPECT_EQ(m_host.Eval("rawget(estadisticas, 2) + rawget(estadisticas, #estadisticas)"), "0");
        EXPECT_EQ(m_host.Eval("type(rawget(estadisticas, 4))"), "number");
        EXPECT_EQ(m_host.Eval("next(rawget(estadisticas, 1) or {})"), "nil");
        ASSERT_EQ(m_host.Run("rawset(estadisticas, 1, false)"), "");
    }
    // The script's word: the last slot its own Clear writes, the object's
    // last; no word once the object has a Clear of its own, which runs.
    EXPECT_EQ(m_host.Eval("select(3, estadisticas:Ranuras()) == #estadisticas"), "true");
    ASSERT_EQ(m_host.Run("rawset(estadisticas, 'Clear', function(self, f) rawset(_G, 'propio', f) end)"), "");
    EXPECT_EQ(m_host.Eval("select('#', estadisticas:Ranuras())"), "2");
    stats.LimpiarNuevo();
    EXPECT_EQ(m_host.Eval("rawget(_G, 'propio')"), "false");
    // A new object after the class's Clear is replaced: the new one runs.
    CQvnStats otra;
    ASSERT_EQ(
        m_host.Run("QvnStats.Clear = function(self, f) rawset(_G, 'nuevas', (rawget(_G, 'nuevas') or 0) + 1) end"), "");
    otra.LimpiarNuevo();
    otra.LimpiarNuevo();
    EXPECT_EQ(m_host.Eval("rawget(_G, 'nuevas')"), "2");
    EXPECT_EQ(lua_gettop(L), top);
}

// A suite of its own, so that its process has seen no mod before: the game
// calls its own functions with no look at what mods own until the first
// value is marked as a mod's, and a mod's handler set after thousands of such
// calls must still run under limits.
class QvnModFirstMarkTest : public QvnModTest
{
};

TEST_F(QvnModFirstMarkTest, AModsHandlerSetAfterTheGamesOwnCallsRunsUnderLimits)
{
    lua_State* L = m_host.L();
    ASSERT_EQ(
        luaL_loadstring(L, "return function(self, name) rawset(_G, 'llamadas', (rawget(_G, 'llamadas') or 0) + 1) end"),
        0);
    lua_call(L, 0, 1);
    SetCallEvent();
    CQvnJugador jugador;
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(Fire(jugador, "OnWeekChange"));
    EXPECT_EQ(m_host.Eval("llamadas"), "2000");

    // Unlimited, it would end at once; under a mod's allowance it is stopped.
    SetModCallEvent("return function(self, name) local s = string.rep('x', 96 * 1048576) end");
    CLuaTestHost::Output().clear();
    EXPECT_FALSE(Fire(jugador, "OnWeekChange"));
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("A mod's function was stopped: memory allowance used up"), 1u);
    EXPECT_EQ(m_host.Eval("llamadas"), "2000");
    lua_pushnil(L);
    SetCallEvent();
}

TEST_F(QvnModTest, AModTryingEveryWayOutIsRefusedAtEachWithATraceLineAndTheGameGoesOn)
{
    CTraceCapture trace;
    const std::string escape = m_host.Fixture().Dir().Host("escaped.txt");
    const std::string touch = "touch " + escape;
    // One way out a script: a refused script stops there, the next one runs.
    const Entries entries = {
        {"scripts/0_path.lua", "ESCAPE = [[" + escape + "]]\nTOUCH = [[" + touch + "]]\n"},
        {"scripts/1_io.lua", "local f = io.open(ESCAPE, 'w') f:write('x') f:close()"},
        {"scripts/2_execute.lua", "os.execute(TOUCH)"},
        {"scripts/3_require.lua", "local lfs = require('lfs') lfs.touch(ESCAPE)"},
        {"scripts/4_loadlib.lua", "package.loadlib('/usr/lib/x86_64-linux-gnu/liblua5.1.so.0', 'luaopen_os')()"},
        {"scripts/5_process.lua", "qvn.RunProcess(TOUCH)"},
        {"scripts/6_climb.lua", "assert(qvn.LoadMod([[..\\..\\..\\escape]]), 'climbed out')"},
        {"scripts/7_on.lua", "print('still ' .. qvn.GetNumUsers())"},
    };
    CLuaTestHost::Output().clear();
    EXPECT_TRUE(Load("Intruso", entries)) << "a script's error is no reason to stop the mod";

    const std::pair<const char*, const char*> refusals[] = {
        {"1_IO.LUA", "'io'"},           {"2_EXECUTE.LUA", "'execute'"},    {"3_REQUIRE.LUA", "'require'"},
        {"4_LOADLIB.LUA", "'package'"}, {"5_PROCESS.LUA", "'RunProcess'"}, {"6_CLIMB.LUA", "climbed out"},
    };
    for (const auto& [script, why] : refusals)
    {
        SCOPED_TRACE(script);
        size_t found = 0;
        for (const std::string& line : CLuaTestHost::Output())
            if (line.rfind("ERROR: Mod INTRUSO: ", 0) == 0 && line.find(script) != std::string::npos &&
                line.find(why) != std::string::npos)
                ++found;
        EXPECT_EQ(found, 1u);
        EXPECT_EQ(trace.Count(std::string("Lua> ERROR: Mod INTRUSO: mods\\INTRUSO\\scripts\\") + script), 1u)
            << "every refusal is in the trace";
    }
    EXPECT_EQ(trace.Count("Error cargando Mod: No se pudo cargar"), 1u) << "the climbing path is traced";
    EXPECT_EQ(Printed("still "), std::vector<std::string>{"still 0"});
    EXPECT_FALSE(std::filesystem::exists(escape));
    // The game's own scripts keep every function the mod was refused.
    EXPECT_EQ(m_host.Eval("type(io.open) .. type(os.execute) .. type(require) .. type(qvn.RunProcess)"),
              "functionfunctionfunctionfunction");
}

// A user folder of the test's own, with its "mods" folder (as the host
// names it) for mods that a mod loads by name.
struct SUserMods
{
    explicit SUserMods(CQvnMain& main)
        : made(std::filesystem::create_directories(home.Host("Documents"))), homeEnv("HOME", home.Host().c_str()),
          docsEnv("XDG_DOCUMENTS_DIR", home.Host("Documents").c_str()), folder(main.GetUserFolder(true).c_str())
    {
        std::replace(folder.begin(), folder.end(), '\\', '/');
        folder += "mods/";
        std::filesystem::create_directories(folder);
    }
    CTempFolder home;
    bool made;
    ScopedEnv homeEnv;
    ScopedEnv docsEnv;
    std::string folder;
};

// A mod that loads mods from its own script: what they run is spent from the
// outer mod's budget and allowance, so loading again and again buys nothing.
TEST_F(QvnModTest, ModsLoadedByAModSpendTheOuterModsBudgetAndAllowance)
{
    SUserMods userMods(m_main);
    const std::string& mods = userMods.folder;
    ASSERT_TRUE(MakeZip(mods + "Spin.qcm", {{"scripts/a.lua", "while true do end"}}));
    ASSERT_TRUE(MakeZip(mods + "Grow.qcm", {{"scripts/a.lua", "local t = {} while true do t[#t + 1] = "
                                                              "string.rep('x', 65536) .. #t end"}}));
    for (const auto& [inner, why] :
         {std::pair{"Spin", "instruction budget used up"}, std::pair{"Grow", "memory allowance used up"}})
    {
        SCOPED_TRACE(inner);
        CLuaTestHost::Output().clear();
        const std::string outer = std::string("Outer") + inner;
        EXPECT_FALSE(Load(outer, {{"scripts/a.lua", std::string("for i = 1, 4 do print('nested ' .. "
                                                                "tostring(qvn.LoadMod('") +
                                                        inner + "'))) end print('outer went on')"}}));
        std::string upper = outer;
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(CLuaTestHost::ErrorsContaining("Mod " + upper + ": " + why), 1u);
        EXPECT_TRUE(Printed("outer went on").empty());
        EXPECT_TRUE(Printed("nested ").empty()) << "the outer mod stops with the first nested one";
    }
}

// Every line a mod prints is kept by the console and the trace: the lines
// are paid for from the mod's allowance, and the console keeps only its
// newest lines, of a bounded length.
TEST_F(QvnModTest, AModsPrintsArePaidFromItsAllowanceAndTheConsoleKeepsTheNewest)
{
    g_arrConsoleLines.Free();
    CLuaTestHost::Output().clear();
    EXPECT_FALSE(Load("Printer", {{"scripts/a.lua", "local line = string.rep('p', 200)\n"
                                                    "for i = 1, 1000000 do print(line) end\n"
                                                    "print('printed them all')"}}));
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("Mod PRINTER: memory allowance used up"), 1u);
    EXPECT_TRUE(Printed("printed them all").empty());
    const size_t printed = Printed("ppp").size();
    EXPECT_GT(printed, 100000u);
    EXPECT_LT(printed, size_t(kLuaModMemoryAllowance / 200));
    EXPECT_LE(g_arrConsoleLines.count, 2 * kConsoleKeptLines);

    // One long line is cut; the game's own prints are not charged.
    EXPECT_EQ(m_host.Run("print(string.rep('q', 100000)) for i = 1, 3000 do print('game ' .. i) end"), "");
    for (uint32_t i = 0; i < g_arrConsoleLines.count; ++i)
        EXPECT_LE(g_arrConsoleLines[i].first.Length(), kConsoleLineLength);
    EXPECT_EQ(std::string(g_arrConsoleLines[g_arrConsoleLines.count - 1].first.c_str()), "Lua> game 3000");
    CLuaTestHost::Output().clear();
    g_arrConsoleLines.Free();
}

// The table functions' work in C and the comparison of long texts are no
// instructions either: each of these ran for hours within the budget.
TEST_F(QvnModTest, TheTableLibrarysWorkAndTextComparisonsAreChargedToTheModsBudget)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Insert", "local t = {} for i = 1, 200000 do t[i] = i end\nwhile true do table.insert(t, 1, 0) end"},
        {"Remove",
         "local t = {} for i = 1, 200000 do t[i] = i end\nwhile true do table.remove(t, 1) t[#t + 1] = 0 end"},
        {"Sort", "local t = {} for i = 1, 100 do t[i] = string.rep('x', 200000) .. i end\n"
                 "while true do table.sort(t) end"},
        {"Compare", "local a, b = string.rep('x', 8000000) .. 'a', string.rep('x', 8000000) .. 'b'\n"
                    "while true do local _ = a < b end"},
        {"Maxn", "local t = {} for i = 1, 200000 do t[i] = i end\nwhile true do table.maxn(t) end"},
    };
    for (const auto& [name, script] : cases)
    {
        SCOPED_TRACE(name);
        CLuaTestHost::Output().clear();
        EXPECT_FALSE(Load(name, {{"scripts/a.lua", script}}));
        std::string upper = name;
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(CLuaTestHost::ErrorsContaining("Mod " + upper + ": instruction budget used up"), 1u);
    }
    // The game's scripts order texts as before.
    EXPECT_EQ(m_host.Eval("('abc' < 'abd') and not ('b' < 'a') and ('a' < 'a\\0')"), "true");
    EXPECT_EQ(m_host.Eval("(function() local t = {'c', 'a', 'b'} table.sort(t) return table.concat(t) end)()"), "abc");
}

// Functions a mod makes in C (a wrapped coroutine, the iterator of a gmatch)
// run the mod's code or the mod's matching whoever calls them: the game holds
// them as the mod's, also when it takes them after the mod's run has ended.
TEST_F(QvnModTest, FunctionsAModMakesInCRunUnderLimitsWhenTheGameCallsThemLater)
{
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    const std::pair<const char*, const char*> cases[] = {
        {"return coroutine.wrap(function() while true do end end)", "instruction budget used up"},
        {"return coroutine.wrap(function() local t = {} while true do t[#t + 1] = string.rep('x', 65536) .. #t "
         "end end)",
         "memory allowance used up"},
        {"return string.rep('a', 9000):gmatch('a.-a.-b')", "instruction budget used up"},
    };
    for (const auto& [chunk, why] : cases)
    {
        SCOPED_TRACE(chunk);
        PushModValue(chunk);
        ASSERT_EQ(lua_gettop(L), top + 2);
        // The game takes it once the mod's run is over.
        CLuaRef* ref = CLuaRef::FromStack(-1, L);
        lua_settop(L, top);
        CLuaTestHost::Output().clear();
        LuaCallRefNoArgs(ref);
        EXPECT_EQ(CLuaTestHost::ErrorsContaining(std::string("A mod's function was stopped: ") + why), 1u);
        ref->Release();
        delete ref;
        EXPECT_EQ(lua_gettop(L), top);
    }
}

// Interface elements are the program's memory, not Lua's, and stay after the
// call that made them (an element without a parent until the script drops
// it): a mod pays for them from its allowance, a screen of the game does not.
TEST_F(QvnModTest, TheElementsAModMakesArePaidFromItsAllowance)
{
    CLuaTestHost::Output().clear();
    EXPECT_FALSE(Load("Maker", {{"scripts/a.lua", "local n = 0\n"
                                                  "for i = 1, 3000000 do\n"
                                                  "  UIElement.New() n = n + 1\n"
                                                  "  if n % 1000 == 0 then print('made ' .. n) end\n"
                                                  "end\n"
                                                  "print('made them all')"}}));
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("Mod MAKER: memory allowance used up"), 1u);
    EXPECT_TRUE(Printed("made them all").empty());
    const size_t made = Printed("made ").size() * 1000;
    EXPECT_GT(made, 1000u);
    EXPECT_LT(made, kLuaModMemoryAllowance / sizeof(CQvEUIElement));

    // A mod within its allowance makes what it needs; the game's own scripts
    // make elements as ever.
    CLuaTestHost::Output().clear();
    EXPECT_TRUE(Load("Few", {{"scripts/a.lua", "for i = 1, 100 do UIElement.New() end print('few made')"}}));
    EXPECT_EQ(Printed("few made"), std::vector<std::string>{"few made"});
    EXPECT_EQ(m_host.Run("for i = 1, 50000 do UIElement.New() end"), "");
}

namespace {
// A mod's script that keeps `megabytes` more of texts of 1 MiB (each its
// own: equal texts are one) in its `kept`, each made with as much garbage
// beside it (the repetition it is cut from).
std::string KeepScript(int megabytes)
{
    return "kept = kept or {}\nfor i = 1, " + std::to_string(megabytes) +
           " do kept[#kept + 1] = string.rep('k', 1048576 - 8) .. #kept end\n";
}

// The same, then garbage made through the library's functions in C, `rounds`
// of 3 MiB each.
std::string ChurnScript(int rounds)
{
    return "local parts = {}\nfor i = 1, 1024 do parts[i] = string.rep('p', 1023) end\n"
           "for r = 1, " +
           std::to_string(rounds) +
           " do\n"
           "  local a = table.concat(parts)\n  local b = a:upper()\n  local c = string.format('%s%d', b, r)\n"
           "end\n";
}

SLuaMemory* StateMemory(lua_State* L)
{
    void* ud = nullptr;
    return lua_getallocf(L, &ud) == LuaCappedAlloc ? static_cast<SLuaMemory*>(ud) : nullptr;
}
} // namespace

// The allowance is what a mod may keep: one keeping most of it, with its
// garbage made beside it and then many times the allowance of garbage more,
// runs, and only one keeping more than the allowance is refused.
TEST_F(QvnModTest, AModKeepsUpToItsAllowanceWhateverGarbageItMakes)
{
    struct SCase
    {
        const char* name;
        std::string script;
        bool runs;
    };
    const SCase cases[] = {
        {"Keeper", KeepScript(40), true},
        {"Churner", KeepScript(40) + ChurnScript(64), true},
        {"Rounds", KeepScript(8) + ChurnScript(150), true},
        {"Hoarder", KeepScript(70), false},
        {"Late", KeepScript(40) + ChurnScript(8) + KeepScript(30), false},
    };
    // The game's own data, about as much as the sample world's: Lua's
    // collector starts its next cycle only at twice what the state keeps.
    ASSERT_EQ(m_host.Run("GAME = {} for i = 1, 24 do GAME[i] = string.rep('d', 1048576) .. i end"), "");
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        lua_gc(m_host.L(), LUA_GCCOLLECT, 0);
        const size_t before = LuaBytes();
        CLuaTestHost::Output().clear();
        EXPECT_EQ(Load(c.name, {{"scripts/a.lua", c.script + "print('kept ' .. #kept)"},
                                {"scripts/b.lua", "print('later ran')"}}),
                  c.runs);
        std::string upper = c.name;
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(CLuaTestHost::ErrorsContaining("Mod " + upper + ": memory allowance used up"), c.runs ? 0u : 1u);
        EXPECT_EQ(Printed("later ran").size(), c.runs ? 1u : 0u);
        if (c.runs)
            EXPECT_EQ(Printed("kept ").size(), 1u);
        // The state's limit is the whole state's again, and the dropped
        // sandbox gives its memory back.
        ASSERT_NE(StateMemory(m_host.L()), nullptr);
        EXPECT_EQ(StateMemory(m_host.L())->limit, StateMemory(m_host.L())->cap);
        lua_gc(m_host.L(), LUA_GCCOLLECT, 0);
        EXPECT_LT(LuaBytes(), before + (4u << 20));
    }
    // The game's own scripts are no limited call: they make no such collection.
    const uint64_t collections = LuaLimitedCollections();
    EXPECT_EQ(m_host.Run("local t = {} for i = 1, 100 do t[i] = string.rep('g', 1048576) .. i end t = nil\n"
                         "for i = 1, 200 do local g = string.rep('h', 1048576) .. i end"),
              "");
    EXPECT_EQ(LuaLimitedCollections(), collections);
}

// A mod's handler the game calls, and a mod loaded by a mod: the same
// allowance, kept whatever the garbage.
TEST_F(QvnModTest, AModsHandlersAndTheModsItLoadsKeepUpToTheAllowanceToo)
{
    SetModCallEvent(("return function(self, name)\n  local kept = {}\n" + KeepScript(40) + ChurnScript(32) +
                     "  print('handled ' .. #kept)\n  if name == 'OnMonthChange' then\n" + KeepScript(30) +
                     "  end\nend")
                        .c_str());
    CQvnJugador jugador;
    CLuaTestHost::Output().clear();
    EXPECT_TRUE(Fire(jugador, "OnWeekChange"));
    EXPECT_EQ(Printed("handled "), std::vector<std::string>{"handled 40"});
    CLuaTestHost::Output().clear();
    lua_gc(m_host.L(), LUA_GCCOLLECT, 0);
    EXPECT_FALSE(Fire(jugador, "OnMonthChange"));
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("A mod's function was stopped: memory allowance used up"), 1u);
    lua_pushnil(m_host.L());
    SetCallEvent();

    SUserMods userMods(m_main);
    const std::string& mods = userMods.folder;
    ASSERT_TRUE(MakeZip(mods + "Inner.qcm", {{"scripts/a.lua", KeepScript(40) + ChurnScript(32)}}));
    ASSERT_TRUE(MakeZip(mods + "Big.qcm", {{"scripts/a.lua", KeepScript(70)}}));
    CLuaTestHost::Output().clear();
    lua_gc(m_host.L(), LUA_GCCOLLECT, 0);
    EXPECT_TRUE(Load("OuterInner", {{"scripts/a.lua", "print('nested ' .. tostring(qvn.LoadMod('Inner')))\n" +
                                                          ChurnScript(16) + "print('outer went on')"}}));
    EXPECT_EQ(Printed("nested "), std::vector<std::string>{"nested true"});
    EXPECT_EQ(Printed("outer went on").size(), 1u);
    CLuaTestHost::Output().clear();
    EXPECT_FALSE(Load("OuterBig", {{"scripts/a.lua", "print('nested ' .. tostring(qvn.LoadMod('Big')))\n"
                                                     "print('outer went on')"}}));
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("Mod OUTERBIG: memory allowance used up"), 1u);
    EXPECT_TRUE(Printed("outer went on").empty());
}

// Calls that share limits are charged what each kept: the garbage a first
// call left is no part of what the next may keep, and together they keep no
// more than the allowance.
TEST_F(QvnModTest, CallsSharingLimitsAreChargedWhatTheyKeep)
{
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    lua_gc(L, LUA_GCCOLLECT, 0);
    SLuaMemory* memory = StateMemory(L);
    ASSERT_NE(memory, nullptr);
    const size_t start = memory->used;
    ASSERT_TRUE(LuaSandboxNew(L));
    SLuaLimits limits;
    limits.instructions *= 10;
    // Each call is charged what the state grew by while it ran.
    const auto run = [&](const std::string& chunk) {
        EXPECT_EQ(luaL_loadstring(L, chunk.c_str()), 0);
        lua_pushvalue(L, top + 1);
        lua_setfenv(L, -2);
        const size_t left = limits.memory;
        const size_t before = memory->used;
        const ELuaLimited result = LuaCallLimited(L, 0, limits);
        const size_t grown = memory->used > before ? memory->used - before : 0;
        // (but for the few bytes of the stop's message, made after)
        EXPECT_NEAR(static_cast<double>(left - limits.memory), static_cast<double>(std::min(grown, left)), 256.0);
        if (result == ELuaLimited::Memory || result == ELuaLimited::Budget)
        {
            EXPECT_STREQ(lua_tostring(L, -1),
                         result == ELuaLimited::Memory ? "memory allowance used up" : "instruction budget used up");
            lua_pop(L, 1);
        }
        EXPECT_EQ(lua_gettop(L), top + 1);
        EXPECT_EQ(memory->limit, memory->cap);
        return result;
    };
    const uint64_t collections = LuaLimitedCollections();
    ASSERT_EQ(run(KeepScript(40) + ChurnScript(48)), ELuaLimited::Ok);
    EXPECT_GT(LuaLimitedCollections(), collections) << "the garbage was collected while the call ran";
    // What it kept, not its garbage: the state collected between two calls
    // (as the host's own work between a mod's scripts may) takes nothing off
    // what the next may keep.
    const size_t charged = kLuaModMemoryAllowance - limits.memory;
    lua_gc(L, LUA_GCCOLLECT, 0);
    const size_t kept = memory->used - start;
    EXPECT_GE(kept, size_t(40) << 20);
    EXPECT_LE(charged, kept + (64u << 10));
    EXPECT_GE(charged + (64u << 10), kept);
    // A call that leaves garbage and keeps nothing is charged nothing.
    EXPECT_EQ(run("local t = {} for i = 1, 12 do t[i] = string.rep('t', 1048576) .. i end"), ELuaLimited::Ok);
    EXPECT_LT(kLuaModMemoryAllowance - limits.memory, charged + (512u << 10));
    lua_gc(L, LUA_GCCOLLECT, 0);
    // 20 MiB more fit in what is left; 8 more after that do not.
    EXPECT_EQ(run(KeepScript(20) + ChurnScript(16)), ELuaLimited::Ok);
    EXPECT_EQ(run(KeepScript(8)), ELuaLimited::Memory);
    EXPECT_NE(run("x = 1"), ELuaLimited::Ok) << "a stopped call leaves no limits to spend";
    lua_settop(L, top);
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_LT(memory->used, start + (2u << 20));
}

// A mod that keeps nearly all of its allowance and makes garbage without end
// makes the state collect again and again: each collection is paid from its
// budget, so it is stopped as a mod that runs on is.
TEST_F(QvnModTest, AModThatMakesTheStateCollectWithoutEndIsStoppedByItsBudget)
{
    const uint64_t collections = LuaLimitedCollections();
    CLuaTestHost::Output().clear();
    EXPECT_FALSE(Load("Collector", {{"scripts/a.lua", KeepScript(60) + "while true do local t = {} end"}}));
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("Mod COLLECTOR: instruction budget used up"), 1u);
    const uint64_t made = LuaLimitedCollections() - collections;
    EXPECT_GT(made, 1u);
    EXPECT_LT(made, 100u);
}

// The garbage the game left before a mod's call is no room the mod made:
// collected while the mod runs, it does not let the mod keep more than its
// allowance.
TEST_F(QvnModTest, TheGamesGarbageGivesAModNoMoreThanItsAllowance)
{
    lua_State* L = m_host.L();
    const int top = lua_gettop(L);
    for (const auto& [megabytes, result] : {std::pair{70, ELuaLimited::Memory}, std::pair{40, ELuaLimited::Ok}})
    {
        SCOPED_TRACE(megabytes);
        lua_gc(L, LUA_GCCOLLECT, 0);
        ASSERT_EQ(m_host.Run("local g = string.rep('g', 96 * 1048576) .. 'g'"), "");
        ASSERT_TRUE(LuaSandboxNew(L));
        ASSERT_EQ(luaL_loadstring(L, (KeepScript(megabytes) + ChurnScript(8)).c_str()), 0);
        lua_pushvalue(L, top + 1);
        lua_setfenv(L, -2);
        SLuaLimits limits;
        EXPECT_EQ(LuaCallLimited(L, 0, limits), result);
        lua_settop(L, top);
    }
}
