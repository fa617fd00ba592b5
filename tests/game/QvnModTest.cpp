// Mods as hostile code: what their scripts can reach and how long and how
// large they may run, through the game's own path (LoadMod of a package).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "Lua/LuaTestHost.h"
#include "game/QvnMain.h"
#include "support/FileFixtures.h"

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

    CLuaTestHost m_host;
    CQvnMain m_main;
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
    EXPECT_EQ(lines[0], "hostile closed=true stringmeta=true objectmeta=true classmeta=true classwrite=true "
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

    // Matching runs outside the count: a pattern that would backtrack for
    // ages is refused as the script's error; an ordinary one runs.
    CLuaTestHost::Output().clear();
    EXPECT_TRUE(Load("Matcher", {{"scripts/a.lua", "local s = string.rep('a', 100000)\n"
                                                   "print('match ' .. tostring(s:find('a-a-b', 1, true)) .. "
                                                   "s:find('aa', 5) .. #s:gsub('a', 'b') .. #s:match('^a*'))\n"
                                                   "print(s:find('.-.-.-b'))"}}));
    EXPECT_EQ(Printed("match "), std::vector<std::string>{"match nil5100000100000"});
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("pattern too costly"), 1u);
    EXPECT_EQ(m_host.Eval("string.rep('a', 100):find('.-.-b')"), "nil");
}
