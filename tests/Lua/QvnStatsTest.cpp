#include <gtest/gtest.h>

#include <string>

#include "Lua/LuaTestHost.h"
#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "club/QvnJugador.h"
#include "game/QvnProfile.h"

namespace {
// Script classes behind the proxies; every method call is logged.
const char kScriptsStats[] = R"(
log = {}
local function note(s) log[#log + 1] = s end

local Stats = {}
Stats.__index = Stats
function QvnStats() return setmetatable({data = {}}, Stats) end
function Stats:Get(k) note('Get ' .. k) if k == 'boom' then error('stats broke') end return self.data[k] end
function Stats:Reset(k, v) note('Reset ' .. k) self.data[k] = v end
function Stats:Add(k, n) note('Add ' .. k) self.data[k] = (self.data[k] or 0) + n end
function Stats:Clear(flag) note('Clear ' .. tostring(flag)) self.data = {} end

local Traits_ = {}
Traits_.__index = Traits_
function TraitList() return setmetatable({names = {}, owner = false}, Traits_) end
function Traits_:Add(n) note('Add ' .. n) self.names[n] = true end
function Traits_:ForceAdd(n) note('ForceAdd ' .. n) self.names[n] = true end
function Traits_:Eval(n) note('Eval ' .. n) end
function Traits_:Remove(n) note('Remove ' .. n) self.names[n] = nil end
function Traits_:Has(n) return self.names[n] end
function Traits_:Get(n) if n == 'table' then return {data = 42} end if n == 'number' then return 7 end end
function Traits_:Clear(who) note('Clear ' .. type(who)) self.names = {} end
function Traits_:SetOwner(who) local old = self.owner self.owner = who return old or nil end

traits_list = {'Lider', 'Veloz', 3}
Traits = {}
function Traits:List() return traits_list end
)";

class QvnStatsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Start();
        ASSERT_EQ(host.Run(kScriptsStats), "");
    }

    // The log since the last call, as one text.
    std::string Log()
    {
        std::string all = host.Eval("table.concat(log, ', ')");
        host.Run("log = {}");
        return all;
    }

    // Sets the script statistics table of a proxy.
    void SetData(CQvnStats& stats, const std::string& data)
    {
        host.Run("proxy_data = " + data);
        stats.GetRef()->Push(host.L());
        lua_getglobal(host.L(), "proxy_data");
        lua_setfield(host.L(), -2, "data");
        lua_pop(host.L(), 1);
    }

    std::string Data(CQvnStats& stats, const std::string& path)
    {
        stats.GetRef()->Push(host.L());
        lua_setglobal(host.L(), "proxy");
        return host.Eval("proxy.data" + path);
    }

    CLuaTestHost host;
};
} // namespace

TEST_F(QvnStatsTest, GetWalksKeyPaths)
{
    host.Run("proxy_data = false proxy = false");
    CQvnStats stats;
    struct
    {
        const char* data;
        std::initializer_list<const char*> path;
        int32_t expected;
    } cases[] = {
        {"{}", {"PartidosJugados"}, 0},
        {"{PartidosJugados = 7}", {"PartidosJugados"}, 7},
        {"{Goles = 2.6}", {"Goles"}, 3},
        {"{a = 5}", {"a", "b"}, 5},
        {"{}", {"a", "b"}, 0},
        {"{a = {b = 4}}", {"a", "b"}, 4},
        {"{a = {b = {c = 9}}}", {"a", "b", "c"}, 9},
        {"{a = {}}", {"a", "b", "c"}, 0},
    };
    for (const auto& c : cases)
    {
        SetData(stats, c.data);
        EXPECT_EQ(stats.Get(CQvnStatsPath(&stats, c.path)), c.expected) << c.data;
    }
    EXPECT_EQ(lua_gettop(host.L()), 0);

    // A failing script call is reported and reads as 0.
    const size_t before = CLuaTestHost::ErrorCount();
    EXPECT_EQ(stats.Get("boom"), 0);
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("stats broke"), 1u);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), before + 1);
}

TEST_F(QvnStatsTest, SetAndAddBuildMissingTables)
{
    host.Run("proxy_data = false proxy = false");
    CQvnStats stats;
    Log();

    stats.Set("Goles", 3);
    EXPECT_EQ(Log(), "Reset Goles");
    EXPECT_EQ(Data(stats, ".Goles"), "3");

    // Nothing under the first key: Reset gets a table holding the value.
    stats.Set(CQvnStatsPath(&stats, {"Liga", "Goles"}), 4);
    EXPECT_EQ(Log(), "Get Liga, Reset Liga");
    EXPECT_EQ(Data(stats, ".Liga.Goles"), "4");

    stats.Set(CQvnStatsPath(&stats, {"Copa", "Fase", "Goles"}), 5);
    EXPECT_EQ(Data(stats, ".Copa.Fase.Goles"), "5");

    // A table without the second key gets one new table under it.
    SetData(stats, "{Liga = {Otros = 1}}");
    stats.Set(CQvnStatsPath(&stats, {"Liga", "Temporada", "Goles"}), 6);
    EXPECT_EQ(Data(stats, ".Liga.Temporada.Goles"), "6");
    EXPECT_EQ(Data(stats, ".Liga.Otros"), "1");
    // A value of another type on the way is replaced.
    SetData(stats, "{Liga = {Temporada = 'x'}}");
    stats.Set(CQvnStatsPath(&stats, {"Liga", "Temporada", "Jornada", "Goles"}), 7);
    EXPECT_EQ(Data(stats, ".Liga.Temporada.Jornada.Goles"), "7");
    // Every key leads to a table: the last one is written in place.
    stats.Set(CQvnStatsPath(&stats, {"Liga", "Temporada", "Jornada", "Goles"}), 8);
    EXPECT_EQ(Data(stats, ".Liga.Temporada.Jornada.Goles"), "8");
    // A path longer than the few keys a path holds in place.
    const CQvnStatsPath largo(&stats, {"A", "B", "C", "D", "E", "F", "G", "H"});
    stats.Set(largo, 9);
    EXPECT_EQ(Data(stats, ".A.B.C.D.E.F.G.H"), "9");
    stats.Add(largo, 1);
    EXPECT_EQ(stats.Get(largo), 10);
    Log();

    stats.Add("Rojas", 2);
    EXPECT_EQ(Log(), "Add Rojas");
    stats.Add(CQvnStatsPath(&stats, {"Liga", "Amarillas"}), 2);
    stats.Add(CQvnStatsPath(&stats, {"Liga", "Amarillas"}), 3);
    EXPECT_EQ(Data(stats, ".Liga.Amarillas"), "5");
    // At the ends of the range the value stays there.
    stats.Set(CQvnStatsPath(&stats, {"Liga", "Max"}), INT32_MAX);
    stats.Add(CQvnStatsPath(&stats, {"Liga", "Max"}), 1);
    EXPECT_EQ(Data(stats, ".Liga.Max"), "2147483647");
    stats.Set(CQvnStatsPath(&stats, {"Liga", "Min"}), INT32_MIN);
    stats.Add(CQvnStatsPath(&stats, {"Liga", "Min"}), -1);
    EXPECT_EQ(Data(stats, ".Liga.Min"), "-2147483648");

    Log();
    stats.Clear(true);
    EXPECT_EQ(Log(), "Clear true");
    EXPECT_EQ(lua_gettop(host.L()), 0);
}

// The tables a path's write builds give, as more keys are written in them,
// the order `pairs` gives for tables the script builds key by key (saves
// and dumps keep that order).
TEST_F(QvnStatsTest, TablesAPathBuildsKeepTheOrderOfTablesBuiltByTheScript)
{
    host.Run("proxy_data = false proxy = false");
    ASSERT_EQ(host.Run("function mas(t, n) for i = 1, n do t['k' .. i] = i end t[1] = 1 t[3] = 3 "
                       "local ks = {} for k in pairs(t) do ks[#ks + 1] = tostring(k) end "
                       "return table.concat(ks, ',') end "
                       "function hecha(k, v) local t = {} t[k] = v return t end"),
              "");
    for (const int n : {1, 2, 3, 4, 6, 9, 21})
    {
        CQvnStats stats;
        SetData(stats, "{Copa = {}}");
        // Reset given the new tables, and new tables below a table there.
        stats.Set(CQvnStatsPath(&stats, {"Liga", "Temporada", "Goles"}), 6);
        stats.Add(CQvnStatsPath(&stats, {"Copa", "Fase", "Goles"}), 2);
        stats.GetRef()->Push(host.L());
        lua_setglobal(host.L(), "proxy");
        auto con = [&](const std::string& t) { return host.Eval("mas(" + t + ", " + std::to_string(n) + ")"); };
        const std::string hoja = con("hecha('Goles', 6)");
        EXPECT_EQ(con("proxy.data.Liga.Temporada"), hoja) << n;
        EXPECT_EQ(con("proxy.data.Copa.Fase"), hoja) << n;
        EXPECT_EQ(con("proxy.data.Liga"), con("hecha('Temporada', {})")) << n;
    }
}

// An addition down a path reads the counter as Get would and writes the sum
// as Set would, with one call of Get (and one of Reset when the first key
// holds no table).
TEST_F(QvnStatsTest, AddDownAPathReadsAndWritesAsGetAndSet)
{
    host.Run("proxy_data = false proxy = false");
    CQvnStats stats;
    struct
    {
        const char* data;
        std::initializer_list<const char*> path;
        int32_t amount;
        const char* read; // where the result is read, from proxy.data
        const char* expected;
        const char* log;
    } cases[] = {
        {"{a = {b = 4}}", {"a", "b"}, 3, ".a.b", "7", "Get a"},
        {"{a = {b = 2.6}}", {"a", "b"}, 1, ".a.b", "4", "Get a"},
        {"{a = {b = {}}}", {"a", "b", "c"}, -2, ".a.b.c", "-2", "Get a"},
        {"{a = {}}", {"a", "b", "c"}, 1, ".a.b.c", "1", "Get a"},
        {"{a = {b = 6}}", {"a", "b", "c"}, 1, ".a.b.c", "7", "Get a"},
        {"{a = {x = 1}}", {"a", "b", "c", "d"}, 5, ".a.b.c.d", "5", "Get a"},
        {"{a = {b = 4}}", {"a", "b"}, INT32_MAX, ".a.b", "2147483647", "Get a"},
        {"{}", {"a", "b"}, 2, ".a.b", "2", "Get a, Reset a"},
        {"{a = 5}", {"a", "b"}, 2, ".a.b", "7", "Get a, Reset a"},
    };
    for (const auto& c : cases)
    {
        SetData(stats, c.data);
        Log();
        stats.Add(CQvnStatsPath(&stats, c.path), c.amount);
        EXPECT_EQ(Data(stats, c.read), c.expected) << c.data;
        EXPECT_EQ(Log(), c.log) << c.data;
        EXPECT_EQ(lua_gettop(host.L()), 0) << c.data;
    }
    // A failing Get is reported once and reads as 0.
    SetData(stats, "{}");
    Log();
    const size_t before = CLuaTestHost::ErrorCount();
    stats.Add(CQvnStatsPath(&stats, {"boom", "b"}), 4);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), before + 1);
    EXPECT_EQ(Log(), "Get boom, Reset boom");
    EXPECT_EQ(Data(stats, ".boom.b"), "4");
    EXPECT_EQ(lua_gettop(host.L()), 0);
    // The other keys of the tables on the way stay.
    SetData(stats, "{a = {b = {c = 1, d = 2}, e = 3}}");
    stats.Add(CQvnStatsPath(&stats, {"a", "b", "c"}), 1);
    EXPECT_EQ(Data(stats, ".a.b.c + proxy.data.a.b.d * 10 + proxy.data.a.e * 100"), "322");
}

// A table with a metatable further down a path is read and written as an
// ordinary read and write would, through its __index, and the plain tables
// after it as well; an addition and a setting alike.
TEST_F(QvnStatsTest, ATableWithAMetatableDownAPathIsReadThroughIt)
{
    host.Run("proxy_data = false proxy = false");
    CQvnStats stats;
    const char* const data = "{a = {b = setmetatable({}, {__index = shared})}}";
    struct
    {
        bool add;
        int32_t amount;
        const char* expected; // shared.c.d, then whether b holds a c of its own
    } cases[] = {{true, 3, "13 false"}, {false, 4, "4 false"}};
    for (const auto& c : cases)
    {
        host.Run("shared = {c = {d = 10}}");
        SetData(stats, data);
        const CQvnStatsPath path(&stats, {"a", "b", "c", "d"});
        if (c.add)
            stats.Add(path, c.amount);
        else
            stats.Set(path, c.amount);
        EXPECT_EQ(host.Eval("shared.c.d .. ' ' .. tostring(rawget(proxy_data.a.b, 'c') ~= nil)"), c.expected) << c.add;
        EXPECT_EQ(stats.Get(path), c.add ? 13 : 4) << c.add;
        EXPECT_EQ(lua_gettop(host.L()), 0) << c.add;
    }
}

// A class without the batch method takes a batch's writes as calls of
// their own, in order; so does an object without a script object (each
// call reported, as a call of nothing is).
TEST_F(QvnStatsTest, ABatchToAClassWithoutItsMethodIsMadeCallByCall)
{
    host.Run("proxy_data = false proxy = false");
    CQvnStats stats;
    Log();
    {
        CQvnStatsLote lote(&stats);
        lote.Add("a");
        lote.Set("b", 2);
        lote.Add("c", "d", 3);
        EXPECT_EQ(Log(), "");
        EXPECT_EQ(lote.Get("a"), 1);
        EXPECT_EQ(Log(), "Add a, Reset b, Get c, Reset c, Get a");
        lote.Add("a", 4);
    }
    EXPECT_EQ(Log(), "Add a");
    EXPECT_EQ(Data(stats, ".a + proxy.data.b * 10 + proxy.data.c.d * 100"), "325");
    EXPECT_EQ(lua_gettop(host.L()), 0);

    CQvnStats none;
    none.SetRef(nullptr);
    const size_t before = CLuaTestHost::ErrorCount();
    {
        CQvnStatsLote lote(&none);
        lote.Add("a");
        lote.Add("b");
    }
    EXPECT_EQ(CLuaTestHost::ErrorCount(), before + 2);
    EXPECT_EQ(lua_gettop(host.L()), 0);
}

TEST_F(QvnStatsTest, TraitsForwardToTheScripts)
{
    CQvnTraits traits;
    Log();
    traits.Add("Lider");
    traits.ForceAdd("Veloz");
    traits.Eval("Lider");
    traits.Remove("Veloz");
    EXPECT_EQ(Log(), "Add Lider, ForceAdd Veloz, Eval Lider, Remove Veloz");
    EXPECT_TRUE(traits.Has("Lider"));
    EXPECT_FALSE(traits.Has("Veloz")); // nil
    EXPECT_FALSE(traits.Has("Nadie"));

    CLuaParams data = traits.Get("table");
    EXPECT_EQ(static_cast<int>(CLuaParam(data)), 42);
    CLuaParams number = traits.Get("number");
    EXPECT_EQ(static_cast<int>(CLuaParam(number)), 7);

    // The owner handed back is the wrapped object given before.
    auto* player = reinterpret_cast<CQvnJugador*>(&traits);
    EXPECT_EQ(traits.SetOwner(ScriptObjectOf(player)), nullptr);
    EXPECT_EQ(traits.SetOwner(ScriptObjectOf(static_cast<CQvnProfile*>(nullptr))), &traits);
    traits.Clear(ScriptObjectOf(player));
    EXPECT_EQ(Log(), "Clear table");

    TQvEDArray<CQvEString> names;
    CQvnTraits::List(names);
    ASSERT_EQ(names.count, 3u);
    EXPECT_STREQ(names[0].c_str(), "Lider");
    EXPECT_STREQ(names[1].c_str(), "Veloz");
    EXPECT_STREQ(names[2].c_str(), "3");
    host.Run("traits_list = {}");
    CQvnTraits::List(names);
    EXPECT_EQ(names.count, 0u);
    // Entries that are not names are read as empty texts, not as errors.
    host.Run("traits_list = {'a', {}, 'c'}");
    CQvnTraits::List(names);
    ASSERT_EQ(names.count, 3u);
    EXPECT_STREQ(names[1].c_str(), "");
    EXPECT_STREQ(names[2].c_str(), "c");
}
