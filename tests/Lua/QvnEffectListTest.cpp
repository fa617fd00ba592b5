#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Lua/LuaTestHost.h"
#include "Lua/QvnEffectList.h"
#include "Lua/QvnEventFunction.h"
#include "Lua/QvnLuaSerializableObject.h"
#include "club/QvnEquipo.h"
#include "gamedata/QvnDate.h"

namespace {
// Rule objects that count the calls that reach them: numbers are doubled
// (plus a number argument), texts get the argument appended.
const char kScripts[] = R"(
calls = 0
hook = false
last = false
fail = false
removed = {}
keep_rules = {}
function Event(flag)
  local e = {flag = flag}
  e.__call = function(self, v, a)
    calls = calls + 1
    if hook then local h = hook hook = nil h() end
    last = tostring(v) .. '|' .. tostring(a)
    if fail then error('rule broke') end
    if v == nil then return end
    if type(v) == 'number' then return v * 2 + (type(a) == 'number' and a or 0) end
    return v .. (a and tostring(a) or '')
  end
  e.Clear = function(self)
    self.cleared = true
    if hook then local h = hook hook = nil h() end
  end
  return e
end
map_hook = false
function Map()
  if map_hook then local h = map_hook map_hook = nil h() end
  return {}
end
function EventFunction:RemoveByName(name)
  removed[#removed + 1] = name
  if hook then local h = hook hook = nil h() end
  if keep_rules == 'error' then error('remove broke') end
  return keep_rules[self.event.flag] and 1 or 0
end

log = {}
function EventLog()
  return {AddTeamEvent = function(self, name, team, info)
    local parts = {name, type(team)}
    if info then
      for _, k in ipairs({'origin', 'payment', 'PartidosJugados', 'Goles', 'GolesEncajados', 'AsistenciasGol',
                          'Amarillas', 'Rojas', 'Score'}) do
        if info[k] ~= nil then parts[#parts + 1] = k .. '=' .. (type(info[k]) == 'table' and 'team' or tostring(info[k])) end
      end
    end
    log[#log + 1] = table.concat(parts, ' ')
  end}
end
)";

class QvnEffectListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Start();
        ASSERT_EQ(host.Run(kScripts), "");
    }

    int Calls() { return std::stoi(host.Eval("calls")); }

    // The list as the Lua global `list` (a reference, as the program hands it out).
    void Expose(CQvnEffectList& list)
    {
        CLuaParams p(host.L(), lua_gettop(host.L()), 1, false, 0);
        LuaPushObject(p, &list, "EffectList");
        lua_setglobal(host.L(), "list");
    }

    CLuaTestHost host;
};
} // namespace

TEST_F(QvnEffectListTest, HashesAndKeysAreFixed)
{
    EXPECT_EQ(CQvnEffectList::HashName("Velocidad", 9), 0x297142CAu);
    EXPECT_EQ(CQvnEffectList::HashName("\xE9", 1), 0xEBF38B44u);
    EXPECT_EQ(CQvnEffectList::HashName("", 0), 0x811C9DC5u);
    const double zeroDouble = 0.0;
    const int32_t zeroInt = 0;
    EXPECT_EQ(CQvnEventFunction::KeyOf(&zeroDouble, 8), 0x6522DF69u);
    EXPECT_EQ(CQvnEventFunction::KeyOf(&zeroInt, 4), 0x2144DF1Cu);
    EXPECT_EQ(CQvnEventFunction::KeyOf(CQvEString()), 0u);
    EXPECT_EQ(CQvnEventFunction::PackDate(CQvnDate(1, 8, 2013)), 0x010807DDu);
}

TEST_F(QvnEffectListTest, EmptyListPassesValuesWithoutLua)
{
    CQvnEffectList list;
    EXPECT_EQ(list.ApplyEffect("Velocidad", int32_t(70)), 70);
    EXPECT_EQ(list.ApplyEffect("Evolucion", uint32_t(4000000000u)), 4000000000u);
    EXPECT_EQ(list.ApplyEffect("Rendimiento", 0.5f), 0.5f);
    EXPECT_EQ(list.ApplyEffect("Cotizacion", int64_t(1) << 40), int64_t(1) << 40);
    EXPECT_STREQ(list.ApplyEffect(CQvEString("x"), CQvEString("abc")).c_str(), "abc");
    list.Call("Velocidad");
    list.Get("Tiro");
    EXPECT_EQ(list.ApplyEffect("Velocidad", int32_t(70)), 70); // no rule under that name
    EXPECT_EQ(Calls(), 0);
}

TEST_F(QvnEffectListTest, RuleResultsAreCachedByInput)
{
    CQvnEffectList list;
    CQvnEventFunction* speed = list.Get("Velocidad");
    EXPECT_EQ(list.Get("Velocidad"), speed);
    EXPECT_EQ(host.Eval("last"), "false");

    struct
    {
        int32_t value;
        int32_t result;
        int callsAfter;
    } steps[] = {{70, 140, 1}, {70, 140, 1}, {71, 142, 2}, {70, 140, 2}};
    for (const auto& s : steps)
    {
        EXPECT_EQ(list.ApplyEffect("Velocidad", s.value), s.result);
        EXPECT_EQ(Calls(), s.callsAfter);
    }
    speed->ClearCache();
    EXPECT_EQ(list.ApplyEffect("Velocidad", int32_t(70)), 140);
    EXPECT_EQ(Calls(), 3);

    // Without the cache every call reaches Lua, and the entries stay.
    speed->cacheable = false;
    EXPECT_EQ(list.ApplyEffect("Velocidad", int32_t(70)), 140);
    EXPECT_EQ(list.ApplyEffect("Velocidad", int32_t(70)), 140);
    EXPECT_EQ(Calls(), 5);
    EXPECT_EQ(speed->cache.size(), 1u);
    speed->cacheable = true;
    EXPECT_EQ(list.ApplyEffect("Velocidad", int32_t(70)), 140);
    EXPECT_EQ(Calls(), 5);

    // The day goes into the key when asked.
    speed->addDayToKey = true;
    const int32_t value = 70;
    const uint32_t dayKey = (CQvnEventFunction::KeyOf(&value, 4) + 527u) * 31u + CQvnEventFunction::PackedToday();
    EXPECT_EQ(list.ApplyEffect("Velocidad", value), 140);
    EXPECT_EQ(Calls(), 6);
    EXPECT_EQ(speed->cache.count(dayKey), 1u);
    EXPECT_EQ(list.ApplyEffect("Velocidad", value), 140);
    EXPECT_EQ(Calls(), 6);
}

TEST_F(QvnEffectListTest, EveryTypedFormPassesThroughTheRules)
{
    CQvnEffectList list;
    list.Get("R");
    const CQvEString name("R");
    EXPECT_EQ(list.ApplyEffect("R", uint32_t(3000000000u)), 6000000000u & 0xFFFFFFFFu);
    EXPECT_EQ(list.ApplyEffect("R", 1.25f), 2.5f);
    EXPECT_EQ(list.ApplyEffect("R", int64_t(1) << 40), int64_t(1) << 41);
    EXPECT_EQ(list.ApplyEffect(name, 1.5), 3.0);
    EXPECT_EQ(list.ApplyEffect(name, 1.5, 1.0), 4.0);
    EXPECT_EQ(list.ApplyEffect(name, 1.5, CQvEString("x")), 3.0);
    EXPECT_STREQ(list.ApplyEffect(name, CQvEString("ab")).c_str(), "ab");
    EXPECT_STREQ(list.ApplyEffect(name, CQvEString("ab"), 2.0).c_str(), "ab2");
    EXPECT_STREQ(list.ApplyEffect(name, CQvEString("ab"), CQvEString("cd")).c_str(), "abcd");
    // Same inputs in another form are another call.
    EXPECT_EQ(Calls(), 9);

    list.Call("R");
    EXPECT_EQ(host.Eval("last"), "nil|nil");
    EXPECT_EQ(Calls(), 10);
    EXPECT_EQ(lua_gettop(host.L()), 0);
}

TEST_F(QvnEffectListTest, FailedRuleCallsAreNotCached)
{
    CQvnEffectList list;
    list.Get("Tiro");
    host.Run("fail = true");
    const size_t before = CLuaTestHost::ErrorCount();
    EXPECT_EQ(list.ApplyEffect("Tiro", int32_t(60)), 60);
    EXPECT_STREQ(list.ApplyEffect(CQvEString("Tiro"), CQvEString("x")).c_str(), "x");
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("rule broke"), 2u);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), before + 2);
    host.Run("fail = false");
    EXPECT_EQ(list.ApplyEffect("Tiro", int32_t(60)), 120);
    EXPECT_EQ(Calls(), 3);
    EXPECT_EQ(lua_gettop(host.L()), 0);
}

TEST_F(QvnEffectListTest, RemoveAsksEveryFunction)
{
    CQvnEffectList list;
    // The flag of each event object tells the script whether to keep it.
    list.Get("A");
    list.Get("B");
    list.Get("C");
    host.Run("keep_rules = {[true] = true}");
    list.Remove("Moral");
    EXPECT_EQ(host.Eval("#removed .. removed[1]"), "3Moral");
    EXPECT_EQ(list.GetCount(), 3u);
    host.Run("keep_rules = {}");
    list.Remove("Moral");
    EXPECT_TRUE(list.IsEmpty());

    // A script error keeps the rules.
    list.Get("A");
    host.Run("keep_rules = 'error'");
    list.Remove("Moral");
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("remove broke"), 1u);

    CQvnEffectList empty;
    host.Run("removed = {}");
    empty.Remove("Moral");
    EXPECT_EQ(host.Eval("#removed"), "0");
}

TEST_F(QvnEffectListTest, ClearResetsEventAndIndex)
{
    CQvnEffectList list;
    CQvnEventFunction* f = list.Get("A");
    EXPECT_EQ(list.ApplyEffect("A", int32_t(1)), 2);
    // The old index object is marked in Lua: the new one is told apart by
    // what it holds, not by where it lies in memory.
    ASSERT_NE(f->index->GetRef(), nullptr);
    f->index->GetRef()->Push(host.L());
    lua_pushboolean(host.L(), 1);
    lua_setfield(host.L(), -2, "old");
    lua_pop(host.L(), 1);
    f->Clear();
    EXPECT_TRUE(f->cache.empty());
    ASSERT_NE(f->index->GetRef(), nullptr);
    f->index->GetRef()->Push(host.L());
    lua_setglobal(host.L(), "idx");
    EXPECT_EQ(host.Eval("type(idx) .. tostring(idx.old)"), "tablenil");
    f->event->GetRef()->Push(host.L());
    lua_setglobal(host.L(), "ev");
    EXPECT_EQ(host.Eval("ev.cleared"), "true");
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

// Rules that end their own function or empty their list while the program
// is inside a call on it. Each runs in a child: the fault was a crash.
TEST_F(QvnEffectListTest, RulesThatChangeTheirListWhileCalled)
{
    struct Case
    {
        const char* hook; // run by the script reached first
        int step;         // 0 ApplyEffect, 1 Call, 2 Remove, 3 the function's Clear
        bool emptied;
        const char* where = "hook"; // or "map_hook": the index factory runs it
    } cases[] = {
        {"list:Clear()", 0, true},
        {"list:Remove('A')", 0, true},
        {"list:Clear()", 1, true},
        {"list:Clear()", 2, true},
        {"list:Get('B') list:Remove('B')", 2, true},
        {"list:Clear()", 3, true},
        {"list:Clear()", 3, true, "map_hook"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EXIT(
            {
                CQvnEffectList list;
                Expose(list);
                list.Get("A");
                list.Get("Z");
                host.Run(std::string(c.where) + " = function() " + c.hook + " end");
                int code = 0;
                switch (c.step)
                {
                case 0: code = list.ApplyEffect("A", int32_t(5)) == 10 ? 0 : 3; break;
                case 1: list.Call("A"); break;
                case 2: list.Remove("A"); break;
                default: list.Get("A")->Clear(); break;
                }
                if (code == 0 && list.IsEmpty() != c.emptied)
                    code = 4;
                // The list goes on working.
                list.Get("A");
                if (code == 0 && list.ApplyEffect("A", int32_t(6)) != 12)
                    code = 5;
                std::_Exit(code);
            },
            ::testing::ExitedWithCode(0), "")
            << c.hook << " at step " << c.step;
    }
}

// A function that a script kept after its list ended it is refused, not used.
TEST_F(QvnEffectListTest, FunctionsKeptByScriptsAfterTheirListEnds)
{
    EXPECT_EXIT(
        {
            CQvnEffectList list;
            Expose(list);
            host.Run("kept = list:Get('A') list:Clear()");
            const std::string called = host.Eval("select(2, pcall(function() return kept(5) end))");
            const std::string flag = host.Eval("select(2, pcall(function() return kept.cacheable end))");
            const bool refused = called.find("Null object reference") != std::string::npos &&
                                 flag.find("Null object reference") != std::string::npos;
            std::_Exit(refused ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(QvnEffectListTest, EventLogsGetTeamEvents)
{
    CQvnLuaSerializableObject eventLog("EventLog");
    auto* team = reinterpret_cast<CQvnEquipo*>(&eventLog);
    eventLog.AddTeamEvent("SetEquipo", ScriptObjectOf(team));
    eventLog.AddTeamEvent("SetEquipo", ScriptObjectOf(static_cast<CQvnEquipo*>(nullptr)), ScriptObjectOf(team),
                          1500000);
    eventLog.AddTeamEvent("TeamStats", ScriptObjectOf(team), 30, 12, 0, 4, 3, 1, 7);
    EXPECT_EQ(host.Eval("log[1]"), "SetEquipo table");
    EXPECT_EQ(host.Eval("log[2]"), "SetEquipo nil origin=team payment=1500000");
    EXPECT_EQ(host.Eval("log[3]"),
              "TeamStats table PartidosJugados=30 Goles=12 GolesEncajados=0 AsistenciasGol=4 Amarillas=3 Rojas=1 "
              "Score=7");
    EXPECT_EQ(lua_gettop(host.L()), 0);
}

TEST_F(QvnEffectListTest, ScriptsReachListsAndFunctions)
{
    CQvnEffectList list;
    Expose(list);
    struct
    {
        const char* expression;
        const char* result;
    } cases[] = {
        {"list('Tiro', 60)", "60"},
        {"type(list('Tiro', '60'))", "string"},
        {"list('Tiro', '60')", "60"},
        {"(function() local a, b = list:Get('Velocidad'), list:Get('Velocidad') a.cacheable = false "
         "return tostring(b.cacheable) .. tostring(b:Get_cacheable()) end)()",
         "falsefalse"},
        {"(function() local f = list:Get('Velocidad') f:Set_cacheable(nil) return f.cacheable end)()", "false"},
        {"(function() local f = list:Get('Velocidad') f.cacheable = 1 return f.cacheable end)()", "true"},
        {"list:Get('Velocidad')(70)", "140"},
        {"list:Get('Velocidad')(70, 3)", "143"},
        {"list:Get('Velocidad')(70, 'x')", "140"},
        {"list:Get('Velocidad')('s')", "s"},
        {"list:Get('Velocidad')('s', 2)", "s2"},
        {"list:Get('Velocidad')('s', 't')", "st"},
        {"select('#', list:Get('Velocidad')(70, true))", "0"},
        {"select('#', list:Get('Velocidad')('s', {}))", "0"},
        {"select('#', list:Get('Velocidad')())", "0"},
        {"list('Velocidad', 10)", "20"},
        {"list('Velocidad', 'a', 'b')", "ab"},
        {"select('#', list('Velocidad', 10, false))", "0"},
        {"list:Get('Velocidad').event == list:Get('Velocidad').event", "true"},
        {"type(list:Get('Velocidad').index)", "table"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host.Eval(c.expression), c.result) << c.expression;
    EXPECT_EQ(list.GetCount(), 1u);

    // Calls that must not reach a rule.
    const int before = Calls();
    host.Eval("list:Get('Velocidad')(70, true)");
    host.Eval("list('Velocidad', 1, {})");
    EXPECT_EQ(Calls(), before);
    host.Eval("list:Get('Velocidad')(true)");
    host.Eval("list('Velocidad')");
    EXPECT_EQ(Calls(), before + 2);
    EXPECT_EQ(host.Eval("last"), "nil|nil");

    host.Run("list:Remove('Velocidad')");
    EXPECT_TRUE(list.IsEmpty());
    host.Run("list:Get('X') list:Clear()");
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(QvnEffectListTest, ScriptMisuseRaisesTheStandardErrors)
{
    CQvnEffectList list;
    Expose(list);
    struct
    {
        const char* chunk;
        const char* error;
    } cases[] = {
        {"list:Get('V').event = 1", "Can't modify a read-only property (QvnEffectList::event)"},
        {"list:Get('V'):Set_index(1)", "Can't modify a read-only property (QvnEffectList::index)"},
        {"EffectList.Get(nil, 'x')", "Null object reference (QvnEffectList::QvnWrapEffectList::Get)"},
        {"EffectList.__call(nil, 'x')", "Null object reference (QvnEffectList::QvnWrapEffectList::__call)"},
        {"EventFunction.ClearCache(nil)", "Null object reference (QvnEffectList::QvnWrapEventFunction::ClearCache)"},
        {"EventFunction.Get_cacheable(nil)", "Null object reference (QvnEffectList::cacheable)"},
        {"EventFunction.Get_event(nil)", "Null object reference (QvnEffectList::QvnWrapEventFunction::Get_event)"},
        {"list:Get({})", "bad argument"},
    };
    for (const auto& c : cases)
        EXPECT_NE(host.Run(c.chunk).find(c.error), std::string::npos) << c.chunk;
    EXPECT_EQ(host.Eval("select('#', EventFunction.TestCollisionsInt())"), "0");
    EXPECT_EQ(host.Eval("select('#', EventFunction.TestCollisionsFloat())"), "0");
}
