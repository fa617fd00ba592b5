#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Lua/LuaTestHost.h"
#include "Lua/QvnLua2JObject.h"
#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "gamedata/QvnJObject.h"

// The sample world's record scripts, loaded as the game loads its scripts,
// driven through the program's own proxies.
namespace {
std::string SampleScript()
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/game/scripts/QvnRegistros.lua", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class QvnSampleScriptsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Start();
        g_pLuaVM->LoadScripts("", false);
        ASSERT_EQ(CLuaTestHost::ErrorCount(), 0u);
    }

    CLuaTestHost host{{{"scripts/QvnRegistros.lua", SampleScript()}}};
};

// Calls made and skipped by what `fn` does, as "made/skipped".
template <typename F> std::string Calls(F&& fn)
{
    const uint64_t run = CQvnScriptCall::s_uRun, skipped = CQvnScriptCall::s_uSkipped;
    fn();
    return std::to_string(CQvnScriptCall::s_uRun - run) + "/" + std::to_string(CQvnScriptCall::s_uSkipped - skipped);
}
// `de` saved and loaded back into `en`, as a saved game is.
void Recargar(CQvnStats& de, CQvnStats& en)
{
    CQvnJParam node;
    ASSERT_TRUE(de.Serialize(&node));
    ASSERT_TRUE(en.Deserialize(&node));
}
} // namespace

TEST_F(QvnSampleScriptsTest, StatisticsCountAndSurviveASave)
{
    CQvnStats stats;
    ASSERT_TRUE(stats.HasObject());
    EXPECT_EQ(stats.Get("PartidosJugados"), 0);
    stats.Add("PartidosJugados", 3);
    stats.Add("PartidosJugados", 2);
    stats.Set("DiasLesionado", 9);
    CQvnStatsPath(&stats, {"LigasJugadas", "ESP"}).Add(4);
    EXPECT_EQ(stats.Get("PartidosJugados"), 5);
    EXPECT_EQ(stats.Get("DiasLesionado"), 9);
    EXPECT_EQ(CQvnStatsPath(&stats, {"LigasJugadas", "ESP"}).Get(), 4);

    // Loaded back, the object still answers through its methods.
    CQvnJParam node;
    ASSERT_TRUE(stats.Serialize(&node));
    CQvnStats loaded;
    ASSERT_TRUE(loaded.Deserialize(&node));
    EXPECT_EQ(loaded.Get("PartidosJugados"), 5);
    loaded.Add("PartidosJugados", 1);
    EXPECT_EQ(loaded.Get("PartidosJugados"), 6);
    EXPECT_EQ(CQvnStatsPath(&loaded, {"LigasJugadas", "ESP"}).Get(), 4);

    // A season's end keeps the season's matches as last season's.
    // Everything else is gone, and the emptied table counts afresh.
    loaded.Clear(true);
    EXPECT_EQ(loaded.Get("PartidosJugados"), 0);
    EXPECT_EQ(loaded.Get("PartidosJugadosTemporadaAnterior"), 6);
    EXPECT_EQ(loaded.Get("DiasLesionado"), 0);
    EXPECT_EQ(CQvnStatsPath(&loaded, {"LigasJugadas", "ESP"}).Get(), 0);
    loaded.Add("DiasLesionado", 2);
    EXPECT_EQ(loaded.Get("DiasLesionado"), 2);
    loaded.Clear(false);
    EXPECT_EQ(loaded.Get("PartidosJugadosTemporadaAnterior"), 0);
    EXPECT_EQ(loaded.Get("DiasLesionado"), 0);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// A statistics object as older saved games hold it (its counters by name
// under "datos") answers with its counts and is saved in the current form.
TEST_F(QvnSampleScriptsTest, StatisticsOfTheOlderLayoutKeepTheirCounts)
{
    ASSERT_EQ(host.Run("OLD = setmetatable({datos = {PartidosJugados = 4, Propia = 2, "
                       "LigasJugadas = {ESP = 1}}}, QvnStats)"),
              "");
    CQvnStats stats;
    lua_getglobal(host.L(), "OLD");
    stats.SetRef(CLuaRef::FromStack(-1, host.L()));
    EXPECT_EQ(stats.Get("PartidosJugados"), 4);
    EXPECT_EQ(stats.Get("Propia"), 2);
    EXPECT_EQ(CQvnStatsPath(&stats, {"LigasJugadas", "ESP"}).Get(), 1);
    stats.Add("PartidosJugados", 1);
    stats.Add("Goles", 2);

    CQvnStats loaded;
    Recargar(stats, loaded);
    EXPECT_EQ(loaded.Get("PartidosJugados"), 5);
    EXPECT_EQ(loaded.Get("Goles"), 2);
    EXPECT_EQ(loaded.Get("Propia"), 2);
    EXPECT_EQ(CQvnStatsPath(&loaded, {"LigasJugadas", "ESP"}).Get(), 1);
    EXPECT_EQ(host.Run("assert(rawget(OLD, 'datos') == nil)"), "");
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// An object as games of the shorter array hold it (55 entries: the official
// starts among the other names in slot 1's table) reads the same numbers
// through the program, takes the current array and is saved by name as
// before; the others' table goes once nothing is left in it.
TEST_F(QvnSampleScriptsTest, StatisticsOfTheShorterArrayKeepTheirCounts)
{
    const char* corto = "function Corto(otros) "
                        "  local s = loadstring('return {' .. string.rep('0, ', 55) .. '}')() "
                        "  s[1] = otros s[2] = 4 "
                        "  return setmetatable(s, QvnStats) "
                        "end";
    ASSERT_EQ(host.Run(corto), "");
    struct
    {
        const char* otros;
        const char* propia; // what "Propia" reads afterwards ("nil" for none)
        const char* uno;    // slot 1 afterwards, "table" or false
    } cases[] = {
        {"{VecesTitularOficiales = 3, TotalVecesTitularOficiales = 7}", "nil", "false"},
        {"{VecesTitularOficiales = 3, TotalVecesTitularOficiales = 7, Propia = 2}", "2", "table"},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(host.Run(std::string("OLD = Corto(") + c.otros + ") assert(#OLD == 55)"), "");
        CQvnStats stats;
        lua_getglobal(host.L(), "OLD");
        stats.SetRef(CLuaRef::FromStack(-1, host.L()));
        EXPECT_EQ(stats.Get("TotalVecesTitularOficiales"), 7) << c.otros;
        EXPECT_EQ(stats.Get("PartidosJugados"), 4);
        {
            CQvnStatsLote lote(&stats);
            lote.Add("VecesTitularOficiales");
            lote.Add("TotalVecesTitularOficiales");
        }
        EXPECT_EQ(stats.Get("VecesTitularOficiales"), 4);
        EXPECT_EQ(stats.Get("TotalVecesTitularOficiales"), 8);
        EXPECT_EQ(host.Eval("tostring(OLD:Get('Propia'))"), c.propia);
        EXPECT_EQ(host.Eval("type(OLD[1]) == 'table' and 'table' or tostring(OLD[1])"), c.uno);
        EXPECT_EQ(host.Eval("#OLD .. tostring(OLD[1] and OLD[1].TotalVecesTitularOficiales)"),
                  std::string("57") + (*c.uno == 't' ? "nil" : "false"));

        CQvnStats loaded;
        Recargar(stats, loaded);
        EXPECT_EQ(loaded.Get("VecesTitularOficiales"), 4);
        EXPECT_EQ(loaded.Get("TotalVecesTitularOficiales"), 8);
        EXPECT_EQ(loaded.Get("PartidosJugados"), 4);
        loaded.Clear(true);
        EXPECT_EQ(loaded.Get("VecesTitularOficiales"), 0);
        EXPECT_EQ(loaded.Get("PartidosJugadosTemporadaAnterior"), 4);
    }
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

TEST_F(QvnSampleScriptsTest, TraitsLogsAndCalendarEventsAnswerWithoutErrors)
{
    CQvnTraits traits;
    EXPECT_FALSE(traits.Has("lider"));
    traits.Add("lider");
    EXPECT_TRUE(traits.Has("lider"));
    traits.Eval("trotamundos");
    traits.Remove("lider");
    EXPECT_FALSE(traits.Has("lider"));
    TQvEDArray<CQvEString> names;
    CQvnTraits::List(names);
    // The footballers' traits of the sample world, the team files' own among them.
    ASSERT_EQ(names.count, 16u);
    EXPECT_STREQ(names[0].c_str(), "veloz");
    int32_t index = 0;
    for (const char* name : {"lider", "fiel", "trotamundos", "hat_trick"})
        EXPECT_TRUE(names.Find(CQvEString(name), index)) << name;
    EXPECT_FALSE(names.Find(CQvEString("portero_pretemporada"), index));
    // A list never has named fields of its own (a method looked up on it
    // finds none), whatever is asked of it.
    EXPECT_EQ(host.Run("local function SinCampos(t) for k in pairs(t) do assert(type(k) == 'number') end end "
                       "local t = TraitList() t:Clear() t:Remove('lider') t:Eval('lider') t:Update() "
                       "assert(not t:Has('lider') and t:Get('lider') == nil) SinCampos(t) "
                       "t:Add('lider') assert(t:Has('lider') and t:Get('lider') == 'lider') SinCampos(t) "
                       "t:Clear() assert(not t:Has('lider'))"),
              "");
    // A name the program asks about and one it does not: each added,
    // asked, got and removed on its own.
    EXPECT_EQ(host.Run("local t = TraitList() t:Add('en_forma') t:Add('capitan') "
                       "assert(t:Has('en_forma') == true and t:Has('capitan') == true) "
                       "assert(t:Get('en_forma') == 'en_forma' and t:Get('capitan') == 'capitan') "
                       "assert(not t:Has('motivado') and not t:Has('otro') and t:Get('otro') == nil) "
                       "t:Remove('en_forma') assert(not t:Has('en_forma') and t:Has('capitan')) "
                       "t:Remove('capitan') assert(not t:Has('capitan')) t:Remove('nunca') "
                       "t:Add('capitan') t:Add('motivado') t:Clear() "
                       "assert(not t:Has('capitan') and not t:Has('motivado'))"),
              "");
    // Lists as older saved games hold them (their names under "nombres",
    // or all in one table in the first slot) answer with their names,
    // whichever method comes first, and take the current layout.
    EXPECT_EQ(host.Run("local function Vieja(campo) local n = {lider = true, en_forma = true, capitan = true} "
                       "return setmetatable(campo and {nombres = n} or {n}, TraitList) end "
                       "for _, campo in ipairs({true, false}) do "
                       "local t = Vieja(campo) assert(t:Has('lider') and not t:Has('rookie')) "
                       "assert(rawget(t, 'nombres') == nil and t:Has('capitan') and t:Has('en_forma')) "
                       "t = Vieja(campo) t:Add('rookie') assert(t:Has('rookie') and t:Get('lider') == 'lider') "
                       "t = Vieja(campo) t:Add('otro') assert(t:Has('otro') and t:Has('en_forma')) "
                       "t = Vieja(campo) t:Remove('capitan') assert(not t:Has('capitan') and t:Has('lider')) "
                       "t = Vieja(campo) t:Remove('en_forma') assert(not t:Has('en_forma') and t:Has('capitan')) "
                       "t = Vieja(campo) t:Clear() assert(not t:Has('lider') and not t:Has('capitan')) "
                       "t = Vieja(campo) assert(t:Get('capitan') == 'capitan') end "
                       "local v = setmetatable({}, TraitList) assert(not v:Has('lider')) "
                       "v:Add('lider') assert(v:Has('lider'))"),
              "");
    // Saved and loaded, a list keeps its names, those with a slot and the
    // others, and an older list is saved in the current form.
    auto reload = [](CQvnTraits& from, CQvnTraits& to) {
        CQvnJParam node;
        return from.Serialize(&node) && to.Deserialize(&node);
    };
    CQvnTraits saved, loaded;
    saved.Add("en_forma");
    saved.Add("capitan");
    ASSERT_TRUE(reload(saved, loaded));
    EXPECT_TRUE(loaded.Has("en_forma"));
    EXPECT_TRUE(loaded.Has("capitan"));
    EXPECT_FALSE(loaded.Has("motivado"));
    ASSERT_EQ(host.Run("OLDT = setmetatable({{lider = true, capitan = true}}, TraitList)"), "");
    CQvnTraits old, oldLoaded;
    lua_getglobal(host.L(), "OLDT");
    old.SetRef(CLuaRef::FromStack(-1, host.L()));
    ASSERT_TRUE(reload(old, oldLoaded));
    EXPECT_TRUE(oldLoaded.Has("lider"));
    EXPECT_TRUE(oldLoaded.Has("capitan"));
    EXPECT_FALSE(oldLoaded.Has("en_forma"));

    EXPECT_EQ(host.Run("local l = EventLog() l:AddTeamEvent('TeamStats', nil, {Goles = 3, origen = {}}) "
                       "assert(#l == 1 and l[1].nombre == 'TeamStats' and l[1].Goles == 3 and l[1].origen == nil) "
                       "l:Clear() assert(#l == 0) "
                       "l:AddTeamEvent('SetEquipo', nil) l:AddTeamEvent('SetEquipo', nil, {payment = 5}) "
                       "assert(#l == 2 and l[1] == 'SetEquipo' and l[2].nombre == 'SetEquipo' and l[2].payment == 5) "
                       "l:Clear() "
                       "Events.WeekChange() Events.MonthChange(1, 2) Events.OnDiaPartido() "
                       "Events.StartTemporada() Events.EndTemporada() Events.OnEndPretemporada()"),
              "");
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// The sample world's empty trait methods are skipped, but a mod whose class
// (here one deriving from the sample's) or whose object defines them has
// them called, and the list keeps answering through the inherited methods.
TEST_F(QvnSampleScriptsTest, AModThatDefinesTheEmptyMethodsHasThemCalled)
{
    CQvnTraits traits;
    ASSERT_TRUE(traits.HasObject());
    auto calls = [](auto&& fn) { return Calls(fn); };
    auto update = [&] { EXPECT_TRUE(CQvnScriptCall(traits, "Update").Run()); };
    auto week = [&] { EXPECT_TRUE(CQvnScriptCall(traits, "UpdateWeek").Run()); };
    auto both = [&] { CQvnScriptCall::RunEach(traits, {"Update", "UpdateWeek"}); };
    EXPECT_EQ(calls(update), "0/1");
    // The week's two found empty in one lookup: neither is called.
    EXPECT_EQ(calls(both), "0/2");
    // The check alone gives the same answer, both counted, nothing called.
    auto empty = [&] { return CQvnScriptCall::SkipIfEmpty(traits, {"Update", "UpdateWeek"}); };
    EXPECT_EQ(calls([&] { EXPECT_TRUE(empty()); }), "0/2");

    lua_rawgeti(host.L(), LUA_REGISTRYINDEX, traits.GetRef()->GetRef());
    lua_setglobal(host.L(), "OBJ");
    ASSERT_EQ(host.Run("UPDATES = 0 Mod = setmetatable({}, {__index = TraitList}) Mod.__index = Mod "
                       "function Mod:Update() UPDATES = UPDATES + 1 end setmetatable(OBJ, Mod)"),
              "");
    EXPECT_EQ(calls([&] { update(), week(); }), "1/1");
    EXPECT_EQ(host.Eval("UPDATES"), "1");
    // Together, the mod's Update is called and the inherited empty
    // UpdateWeek still skipped; the check alone calls and counts nothing.
    EXPECT_EQ(calls([&] { EXPECT_FALSE(empty()); }), "0/0");
    EXPECT_EQ(calls(both), "1/1");
    EXPECT_EQ(host.Eval("UPDATES"), "2");

    // The object's own field comes before its class's empty method.
    ASSERT_EQ(host.Run("OBJ.UpdateWeek = function(self) UPDATES = UPDATES + 10 end"), "");
    week();
    EXPECT_EQ(host.Eval("UPDATES"), "12");
    ASSERT_EQ(host.Run("OBJ.UpdateWeek = nil"), "");

    // A method the first call defines is the one the second call finds.
    ASSERT_EQ(host.Run("function Mod:Update() UPDATES = UPDATES + 1 "
                       "self.UpdateWeek = function() UPDATES = UPDATES + 100 end end"),
              "");
    EXPECT_EQ(calls(both), "2/0");
    EXPECT_EQ(host.Eval("UPDATES"), "113");
    // An object's own empty field is skipped like its class's.
    ASSERT_EQ(host.Run("setmetatable(OBJ, TraitList) OBJ.UpdateWeek = function() end"), "");
    EXPECT_EQ(calls(both), "0/2");
    // And its own method before the class's empty ones that earlier calls kept.
    ASSERT_EQ(host.Run("OBJ.UpdateWeek = function() UPDATES = UPDATES + 10000 end"), "");
    EXPECT_EQ(calls(both), "1/1");
    EXPECT_EQ(host.Eval("UPDATES"), "10113");
    ASSERT_EQ(host.Run("OBJ.UpdateWeek = nil UPDATES = 113"), "");
    // The class's empty methods, found (and kept) by the calls before, give
    // way to a replacement made on the class itself, and back.
    EXPECT_EQ(calls(both), "0/2");
    ASSERT_EQ(host.Run("function TraitList:UpdateWeek() UPDATES = UPDATES + 1000 end"), "");
    EXPECT_EQ(calls(both), "1/1");
    EXPECT_EQ(host.Eval("UPDATES"), "1113");
    ASSERT_EQ(host.Run("function TraitList:UpdateWeek() end"), "");
    EXPECT_EQ(calls(both), "0/2");
    traits.Add("lider");
    EXPECT_TRUE(traits.Has("lider"));
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// A clear writes every slot: each counter of the statistics back to 0 (a
// season's end keeps its matches as last season's), each trait false, the
// tables of the other names emptied, and the objects keep their sizes.
TEST_F(QvnSampleScriptsTest, AClearEmptiesEverySlot)
{
    ASSERT_EQ(host.Run("for _, fin in ipairs({false, true}) do "
                       "  local s = QvnStats() local n = #s "
                       "  for i = 2, n do s[i] = i end "
                       "  s:Add('Propia', 4) "
                       "  s:Clear(fin) "
                       "  assert(#s == n and n > 50, 'size') "
                       "  local anterior = s:Get('PartidosJugadosTemporadaAnterior') "
                       "  assert(anterior == (fin and s:Get('PartidosJugados') + 2 or 0), 'last season') "
                       "  for i = 2, n do "
                       "    assert(s[i] == 0 or s[i] == anterior, 'slot ' .. i) "
                       "  end "
                       "  assert(s:Get('Propia') == nil and next(s[1]) == nil, 'others') "
                       "end "
                       "local t = TraitList() local n = #t "
                       "for i = 2, n do t[i] = true end "
                       "t:Add('capitan') t:Clear() "
                       "assert(#t == n and n > 15, 'size') "
                       "for i = 2, n do assert(t[i] == false, 'trait ' .. i) end "
                       "assert(not t:Has('capitan') and next(t[1]) == nil, 'others')"),
              "");
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// The traits' empty Eval is skipped with no call opened; a mod's own Eval,
// on the class or the object, is called with the name, and the empty one
// put back is skipped again.
TEST_F(QvnSampleScriptsTest, TheEmptyEvalIsSkippedButAModsOwnIsCalled)
{
    CQvnTraits traits;
    ASSERT_TRUE(traits.HasObject());
    auto eval = [&] { return Calls([&] { traits.Eval("lider"); }); };
    EXPECT_EQ(eval(), "0/1");
    EXPECT_EQ(eval(), "0/1");
    ASSERT_EQ(host.Run("EVALS = '' function TraitList:Eval(n) EVALS = EVALS .. n end"), "");
    EXPECT_EQ(eval(), "1/0");
    EXPECT_EQ(host.Eval("EVALS"), "lider");
    ASSERT_EQ(host.Run("function TraitList:Eval() end"), "");
    EXPECT_EQ(eval(), "0/1");
    lua_rawgeti(host.L(), LUA_REGISTRYINDEX, traits.GetRef()->GetRef());
    lua_setglobal(host.L(), "OBJ");
    ASSERT_EQ(host.Run("OBJ.Eval = function(self, n) EVALS = EVALS .. '+' .. n end"), "");
    EXPECT_EQ(eval(), "1/0");
    EXPECT_EQ(host.Eval("EVALS"), "lider+lider");
    ASSERT_EQ(host.Run("OBJ.Eval = nil"), "");
    EXPECT_EQ(eval(), "0/1");
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

namespace {
// A step of a run: a write ('A' add, 'S' set) or a read ('G') between writes.
struct SPaso
{
    char que;
    std::vector<const char*> claves;
    int32_t valor = 1;
};

CQvnStatsPath Ruta(CQvnStats* stats, const std::vector<const char*>& claves)
{
    CQvnStatsPath ruta(stats, claves[0]);
    for (size_t i = 1; i < claves.size(); ++i)
        ruta.m_arrKeys.Append(claves[i]);
    return ruta;
}

// volcar(v): every value under v, keys sorted, with its type.
const char* const kVolcar = "function volcar(v) if type(v) ~= 'table' then return type(v) .. ':' .. tostring(v) end "
                            "local ks = {} for k in pairs(v) do ks[#ks + 1] = k end "
                            "table.sort(ks, function(a, b) return tostring(a) < tostring(b) end) local out = {} "
                            "for _, k in ipairs(ks) do out[#out + 1] = tostring(k) .. '=' .. volcar(rawget(v, k)) end "
                            "return '{' .. table.concat(out, ',') .. '}' end";

// The steps on `lote` (a batch of its object's writes), as the write sites
// make them; the reads are returned.
std::vector<int32_t> EnLote(CQvnStats& stats, const std::vector<SPaso>& pasos)
{
    std::vector<int32_t> leidos;
    CQvnStatsLote lote(&stats);
    for (const SPaso& p : pasos)
    {
        const auto& k = p.claves;
        if (p.que == 'G')
            leidos.push_back(lote.Get(Ruta(&stats, k)));
        else if (p.que == 'S')
            lote.Set(k[0], p.valor);
        else if (k.size() == 1)
            lote.Add(k[0], p.valor);
        else if (k.size() == 2)
            lote.Add(k[0], k[1], p.valor);
        else
            lote.Add(k[0], k[1], k[2], p.valor);
    }
    return leidos;
}

// The same steps as calls of their own.
std::vector<int32_t> UnoAUno(CQvnStats& stats, const std::vector<SPaso>& pasos)
{
    std::vector<int32_t> leidos;
    for (const SPaso& p : pasos)
    {
        const CQvnStatsPath ruta = Ruta(&stats, p.claves);
        if (p.que == 'G')
            leidos.push_back(stats.Get(ruta));
        else if (p.que == 'S')
            stats.Set(ruta, p.valor);
        else
            stats.Add(ruta, p.valor);
    }
    return leidos;
}
} // namespace

// A batch of writes leaves the object as the calls one by one leave it, reads
// between them included, whatever the object holds on the way: the plain
// cases made in its table, the others (another layout, values the program
// reads its own way, metatables, a write that fails) as the calls make them.
TEST_F(QvnSampleScriptsTest, ABatchOfWritesLeavesWhatTheCallsOneByOneLeave)
{
    ASSERT_EQ(host.Run(kVolcar), "");
    const std::vector<const char*> part = {"Competicion", "liga", "VecesParticipado"};
    const std::vector<const char*> dem = {"PartidosEnDemarcaciones", "4"};
    struct
    {
        const char* prep; // run on both objects first, as s
        std::vector<SPaso> pasos;
    } cases[] = {
        {"",
         {{'A', {"PartidosJugados"}},
          {'A', {"TotalPartidosJugados"}, 2},
          {'A', {"VecesInternacional"}},
          {'A', {"VecesInternacional"}},
          {'S', {"PartidosSinMarcarConsecutivos"}, 0},
          {'A', part},
          {'A', part},
          {'A', dem},
          {'G', dem},
          {'A', dem, -3},
          {'S', {"Otra"}, 5},
          {'G', {"Otra"}},
          {'A', {"Otra"}},
          {'G', {"Otra"}}}},
        // What the program reads as the counter on the way.
        {"s:Reset('Competicion', {liga = 5})", {{'A', part}, {'A', part}}},
        {"s:Reset('Competicion', {liga = {VecesParticipado = 2.6}})", {{'A', part}, {'A', {"Goles"}}}},
        {"s:Reset('Competicion', 7)", {{'A', part}, {'A', part}}},
        {"s:Reset('Competicion', 'x')", {{'A', part}, {'A', {"PartidosJugados"}}}},
        {"s:Reset('PartidosEnDemarcaciones', {['4'] = 2147483647, ['8'] = -2147483648})",
         {{'A', dem}, {'A', {"PartidosEnDemarcaciones", "8"}, -1}, {'A', {"PartidosEnDemarcaciones", "16"}, 4}}},
        // An object of the older layout.
        {"for k in pairs(s) do s[k] = nil end s.datos = {PartidosJugados = 4, Propia = 2, "
         "Competicion = {liga = {VecesParticipado = 1}}}",
         {{'S', {"Goles"}, 3}, {'A', {"Propia"}}, {'A', part}, {'A', {"PartidosJugados"}}, {'G', {"PartidosJugados"}}}},
        // An object of the shorter array, the official starts among the others.
        {"s[#s] = nil s[#s] = nil s[1] = {VecesTitularOficiales = 3, TotalVecesTitularOficiales = 7, Propia = 1}",
         {{'A', {"VecesTitularOficiales"}},
          {'G', {"VecesTitularOficiales"}},
          {'A', {"TotalVecesTitularOficiales"}, 2},
          {'A', {"Propia"}},
          {'G', {"TotalVecesTitularOficiales"}}}},
        // A table on the way whose reads raise: the program's read reports it and reads nothing.
        {"s:Reset('PartidosEnDemarcaciones', setmetatable({}, {__index = function() error('leida') end}))",
         {{'A', {"PartidosJugados"}}, {'A', dem}, {'A', {"TotalPartidosJugados"}}}},
        // Writes that fail in the script, each reported, the others made.
        {"s:Reset('Goles', {}) s:Reset('Propia', 'x') s:Reset('Numero', '4')",
         {{'A', {"PartidosJugados"}},
          {'A', {"Goles"}},
          {'A', {"TotalGoles"}},
          {'A', {"Propia"}},
          {'A', {"Numero"}},
          {'S', {"Goles"}, 3},
          {'A', {"Goles"}}}},
    };
    lua_State* L = host.L();
    for (const auto& c : cases)
    {
        CQvnStats a, b;
        ASSERT_EQ(host.Run(std::string("prep = function(s) ") + c.prep + " end"), "");
        for (CQvnStats* s : {&a, &b})
        {
            s->GetRef()->Push(L);
            lua_setglobal(L, "X");
            ASSERT_EQ(host.Run("prep(X)"), "") << c.prep;
        }
        const size_t antes = CLuaTestHost::ErrorCount();
        const std::vector<int32_t> leidosA = EnLote(a, c.pasos);
        const size_t erroresA = CLuaTestHost::ErrorCount() - antes;
        const std::vector<int32_t> leidosB = UnoAUno(b, c.pasos);
        const size_t erroresB = CLuaTestHost::ErrorCount() - antes - erroresA;
        EXPECT_EQ(leidosA, leidosB) << c.prep;
        EXPECT_EQ(erroresA, erroresB) << c.prep;
        a.GetRef()->Push(L);
        lua_setglobal(L, "A");
        b.GetRef()->Push(L);
        lua_setglobal(L, "B");
        EXPECT_EQ(host.Eval("volcar(A)"), host.Eval("volcar(B)")) << c.prep;
        EXPECT_EQ(lua_gettop(L), 0);
    }
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("leida"), 2u);

    // Once the object holds the tables they write into, plain writes make
    // no call (the first run builds them, and the script's answer for the
    // class is kept while the methods it finds are the same).
    CQvnStats stats;
    const std::vector<SPaso> escrituras = {
        {'A', {"PartidosJugados"}}, {'S', {"Rojas"}, 2}, {'A', {"Otra"}}, {'A', part}, {'A', dem}};
    EnLote(stats, escrituras);
    const uint64_t llamadas = CQvnScriptCall::s_uRun;
    EnLote(stats, escrituras);
    EXPECT_EQ(CQvnScriptCall::s_uRun - llamadas, 0u);
    EXPECT_EQ(UnoAUno(stats, {{'G', {"PartidosJugados"}}, {'G', {"Rojas"}}, {'G', {"Otra"}}, {'G', part}, {'G', dem}}),
              (std::vector<int32_t>{2, 2, 2, 2, 2}));
}

// A path's write whose first key's slot holds a number (the 0 a clear
// leaves, or any other) makes no call, and leaves there the tables that the
// calls of Get and Reset leave, that number read as the counter was; an
// object whose methods are not the class's own still takes the calls.
TEST_F(QvnSampleScriptsTest, APathOverANumberInItsSlotBuildsWhatGetAndResetBuild)
{
    ASSERT_EQ(host.Run(kVolcar), "");
    lua_State* L = host.L();
    const std::vector<const char*> part = {"Competicion", "liga", "VecesParticipado"};
    const std::vector<const char*> dem = {"PartidosEnDemarcaciones", "4"};
    const char* numeros[] = {"0", "7", "2.6", "-0.0", "2147483647", "-2147483648", "1e300", "0/0"};
    // The class's answer of its slots, asked once.
    CQvnStats primero;
    EnLote(primero, {{'A', {"Goles"}}, {'A', {"Goles"}}});
    for (const char* numero : numeros)
        for (const auto& pasos :
             {std::vector<SPaso>{{'A', part, 3}, {'A', {"Goles"}}},
              std::vector<SPaso>{{'A', {"Goles"}}, {'A', dem, -2}, {'A', part}}, std::vector<SPaso>{{'A', dem}}})
            for (bool lote : {true, false})
            {
                // b's own Get makes every write of its a call, as the calls make it.
                CQvnStats a, b;
                for (CQvnStats* s : {&a, &b})
                {
                    s->GetRef()->Push(L);
                    lua_setglobal(L, "X");
                    ASSERT_EQ(host.Run(std::string("X:Reset('Competicion', ") + numero +
                                       ") X:Reset('PartidosEnDemarcaciones', " + numero + ")"),
                              "");
                }
                ASSERT_EQ(host.Run("X.Get = function(self, k) return QvnStats.Get(self, k) end"), "");
                const std::string llamadas = Calls([&] { lote ? EnLote(a, pasos) : UnoAUno(a, pasos); });
                const std::string suyas = Calls([&] { lote ? EnLote(b, pasos) : UnoAUno(b, pasos); });
                EXPECT_EQ(llamadas, "0/0") << numero;
                EXPECT_NE(suyas, "0/0") << numero;
                ASSERT_EQ(host.Run("X.Get = nil"), "");
                a.GetRef()->Push(L);
                lua_setglobal(L, "A");
                EXPECT_EQ(host.Eval("volcar(A)"), host.Eval("volcar(X)")) << numero << " " << pasos.size() << lote;
            }
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// The class's answer of its slots that a clear asks for serves the writes
// too: a single write after it makes no call; a class whose methods are not
// its own keeps every write's call.
TEST_F(QvnSampleScriptsTest, TheSlotsAClearAsksForServeTheWritesAfterIt)
{
    for (bool propios : {true, false})
    {
        if (!propios)
        {
            // A new state, whose first clear asks again.
            delete g_pLuaVM;
            host.Start();
            g_pLuaVM->LoadScripts("", false);
            ASSERT_EQ(host.Run("vistas = 0 RESET = QvnStats.Reset "
                               "function QvnStats:Reset(k, v) vistas = vistas + 1 return RESET(self, k, v) end"),
                      "");
        }
        CQvnStats limpio, stats;
        limpio.LimpiarNuevo();
        EXPECT_EQ(Calls([&] { stats.Set("_estado_forma_inicial", 3); }), propios ? "0/0" : "1/0");
        EXPECT_EQ(Calls([&] { stats.Add("PartidosJugados", 2); }), propios ? "0/0" : "1/0");
        EXPECT_EQ(stats.Get("_estado_forma_inicial"), 3);
        EXPECT_EQ(stats.Get("PartidosJugados"), 2);
        if (!propios)
            EXPECT_EQ(host.Eval("vistas"), "1");
    }
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// A run of a single write is made in the object's table as a write of its
// own is, with no call; a path's write the table cannot take (its first
// key's counter a text) takes the calls, once, and the next writes of the
// run are made in the table again.
TEST_F(QvnSampleScriptsTest, ARunsWritesTheTableCannotTakeAreCallsAndTheRestAreNot)
{
    CQvnStats stats;
    {
        CQvnStatsLote lote(&stats);
        lote.Add("PartidosJugados");
        lote.Add("Otra");
    }
    uint64_t llamadas = CQvnScriptCall::s_uRun;
    for (const char* clave : {"PartidosJugados", "Otra"})
    {
        CQvnStatsLote lote(&stats);
        lote.Add(clave, 2);
    }
    EXPECT_EQ(CQvnScriptCall::s_uRun - llamadas, 0u);
    stats.GetRef()->Push(host.L());
    lua_setglobal(host.L(), "X");
    ASSERT_EQ(host.Run("X:Reset('Competicion', 'x')"), "");
    llamadas = CQvnScriptCall::s_uRun;
    {
        CQvnStatsLote lote(&stats);
        lote.Add("Goles");
        lote.Add("Competicion", "liga", "VecesTitular");
        lote.Add("TotalGoles");
        lote.Add("Otra");
    }
    // The path's Get and Reset.
    EXPECT_EQ(CQvnScriptCall::s_uRun - llamadas, 2u);
    llamadas = CQvnScriptCall::s_uRun;
    {
        CQvnStatsLote lote(&stats);
        lote.Add("Competicion", "liga", "VecesTitular", 4);
    }
    EXPECT_EQ(CQvnScriptCall::s_uRun - llamadas, 0u);
    EXPECT_EQ(UnoAUno(stats, {{'G', {"PartidosJugados"}},
                              {'G', {"Otra"}},
                              {'G', {"Goles"}},
                              {'G', {"TotalGoles"}},
                              {'G', {"Competicion", "liga", "VecesTitular"}}}),
              (std::vector<int32_t>{3, 4, 1, 1, 5}));
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// Once a path's tables are there, its writes are made in them with no call,
// each key found by what its text says at the write: a text whose bytes
// changed in place names the other key, also one whose bytes hash the same.
TEST_F(QvnSampleScriptsTest, APathsWritesInItsTablesFollowTheKeysTextsOfTheMoment)
{
    CQvnStats stats;
    char clave[8] = {};
    // "glbvs" and "yacxa" share their 32-bit FNV-1a hash.
    const struct
    {
        const char* texto;
        int32_t n;
    } claves[] = {{"liga", 1}, {"copa", 10}, {"glbvs", 100}, {"yacxa", 1000}};
    auto escribir = [&](const char* texto, int32_t n) {
        std::snprintf(clave, sizeof clave, "%s", texto);
        CQvnStatsLote lote(&stats);
        lote.Add("PartidosJugados");
        lote.Add("Competicion", clave, "VecesParticipado", n);
        lote.Add("PartidosEnDemarcaciones", clave, n);
        lote.Add(clave, n);
    };
    // Built by the calls, then written by the program's reads of the tables,
    // then in place.
    for (int k = 0; k < 3; ++k)
        for (const auto& c : claves)
            escribir(c.texto, c.n);
    const uint64_t llamadas = CQvnScriptCall::s_uRun;
    for (const auto& c : claves)
        escribir(c.texto, c.n);
    EXPECT_EQ(CQvnScriptCall::s_uRun - llamadas, 0u);
    stats.GetRef()->Push(host.L());
    lua_setglobal(host.L(), "X");
    for (const auto& c : claves)
    {
        const std::string k = std::string("'") + c.texto + "'";
        EXPECT_EQ(host.Eval("X:Get('Competicion')[" + k +
                            "].VecesParticipado .. ' ' .. X:Get('PartidosEnDemarcaciones')[" + k +
                            "] .. ' ' .. X:Get(" + k + ")"),
                  std::to_string(4 * c.n) + " " + std::to_string(4 * c.n) + " " + std::to_string(4 * c.n))
            << c.texto;
    }
    EXPECT_EQ(host.Eval("X:Get('PartidosJugados')"), "16");
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// What a script left in the tables below the object, after their keys were
// written there before, is read as the script's own methods would read it,
// in a batch and call by call: a counter that is a text, a table on the way
// replaced by a number or emptied, the others' table gone, the class's
// table of slots put on the way (the write into it moves the slot that the
// next write of the same name finds).
TEST_F(QvnSampleScriptsTest, WhatAScriptLeftBelowTheObjectIsReadAsItsMethodsRead)
{
    const std::vector<const char*> part = {"Competicion", "liga", "VecesParticipado"};
    const std::vector<const char*> dem = {"PartidosEnDemarcaciones", "Goles"};
    lua_State* L = host.L();
    struct
    {
        const char* prep;
        std::vector<SPaso> pasos;
        const char* leido; // evaluated after the steps
        const char* esperado;
    } cases[] = {
        {"X:Get('Competicion').liga.VecesParticipado = '5'",
         {{'A', part}},
         "type(X:Get('Competicion').liga.VecesParticipado) .. X:Get('Competicion').liga.VecesParticipado",
         "number6"},
        {"X:Get('Competicion').liga = 7", {{'A', part}}, "X:Get('Competicion').liga.VecesParticipado", "8"},
        {"X:Get('Competicion').liga.VecesParticipado = nil",
         {{'A', part}, {'A', part}},
         "X:Get('Competicion').liga.VecesParticipado",
         "2"},
        {"X:Get('PartidosEnDemarcaciones').Goles = {}", {{'A', dem}}, "X:Get('PartidosEnDemarcaciones').Goles", "1"},
        {"rawset(X, 1, false)", {{'A', {"Otra"}}, {'S', {"Otra2"}, 4}}, "X:Get('Otra') .. X:Get('Otra2')", "14"},
        {"R = X:Ranuras() G = R.Goles X:Reset('PartidosEnDemarcaciones', R)",
         {{'A', dem}, {'A', {"Goles"}}},
         "(R.Goles - G) .. ' ' .. rawget(X, G) .. ' ' .. rawget(X, G + 1)",
         "1 0 1"},
    };
    for (const auto& c : cases)
        for (const bool lote : {true, false})
        {
            CQvnStats stats;
            stats.GetRef()->Push(L);
            lua_setglobal(L, "X");
            // The tables built and their keys written there before.
            const std::vector<SPaso> antes = {
                {'A', part}, {'A', dem}, {'A', {"Otra"}}, {'S', {"Otra2"}, 3}, {'S', {"Goles"}, 0}};
            for (int k = 0; k < 3; ++k)
                EnLote(stats, antes);
            ASSERT_EQ(host.Run(c.prep), "") << c.prep;
            if (lote)
                EnLote(stats, c.pasos);
            else
                UnoAUno(stats, c.pasos);
            EXPECT_EQ(host.Eval(c.leido), c.esperado) << c.prep << " " << lote;
            // The slots as the class had them, for the next objects.
            ASSERT_EQ(host.Run("if rawget(_G, 'R') then R.Goles = G R = nil end"), "");
        }
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// The last table of a path with a metatable is read and written as the
// script reads and writes it: a missing counter through its __index, a new
// one through its __newindex, in a batch and call by call.
TEST_F(QvnSampleScriptsTest, APathsLastTableWithAMetatableRunsItsMetamethods)
{
    const std::vector<const char*> part = {"Competicion", "liga", "VecesParticipado"};
    const std::vector<const char*> dem = {"PartidosEnDemarcaciones", "4"};
    ASSERT_EQ(host.Run("meta = {__index = function() return 5 end, "
                       "__newindex = function(t, k, v) rawset(t, k, v * 10) end} "
                       "prep = function(s) s:Reset('Competicion', {liga = setmetatable({}, meta)}) end"),
              "");
    lua_State* L = host.L();
    for (const bool lote : {true, false})
    {
        CQvnStats stats;
        stats.GetRef()->Push(L);
        lua_setglobal(L, "X");
        ASSERT_EQ(host.Run("prep(X)"), "");
        // Plain writes first, so that the batch's answer for the class is kept.
        const std::vector<SPaso> pasos = {{'A', {"PartidosJugados"}}, {'A', dem}, {'A', part}, {'A', part}};
        if (lote)
            EnLote(stats, pasos);
        else
            UnoAUno(stats, pasos);
        // 5 read through __index, 6 stored as 60, then 61 written over it.
        EXPECT_EQ(host.Eval("rawget(X:Get('Competicion').liga, 'VecesParticipado')"), "61") << lote;
        EXPECT_EQ(UnoAUno(stats, {{'G', part}, {'G', dem}}), (std::vector<int32_t>{61, 1})) << lote;
    }
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// A method of the class that another script redefined, or an object's own,
// sees every write of a batch, in order, also after batches that found the
// class's own.
TEST_F(QvnSampleScriptsTest, ARedefinedMethodSeesEveryWriteOfABatch)
{
    const std::vector<SPaso> escrituras = {
        {'A', {"PartidosJugados"}}, {'S', {"Rojas"}, 2}, {'A', {"Otra"}}, {'A', {"Competicion", "liga"}}};
    CQvnStats antes;
    EnLote(antes, escrituras);
    EnLote(antes, escrituras);
    ASSERT_EQ(
        host.Run("vistas = {} ADD, RESET = QvnStats.Add, QvnStats.Reset "
                 "function QvnStats:Add(k, n) vistas[#vistas + 1] = 'Add ' .. k return ADD(self, k, n) end "
                 "function QvnStats:Reset(k, v) vistas[#vistas + 1] = 'Reset ' .. k return RESET(self, k, v) end"),
        "");
    const char* vistas = "Add PartidosJugados, Reset Rojas, Add Otra, Reset Competicion";
    CQvnStats stats;
    EnLote(stats, escrituras);
    EXPECT_EQ(host.Eval("table.concat(vistas, ', ')"), vistas);
    EXPECT_EQ(
        UnoAUno(stats, {{'G', {"PartidosJugados"}}, {'G', {"Rojas"}}, {'G', {"Otra"}}, {'G', {"Competicion", "liga"}}}),
        (std::vector<int32_t>{1, 2, 1, 1}));
    ASSERT_EQ(host.Run("vistas = {}"), "");
    EnLote(antes, escrituras);
    EXPECT_EQ(host.Eval("table.concat(vistas, ', ')"), "Add PartidosJugados, Reset Rojas, Add Otra");

    // An object's own method, the class's being its own again.
    ASSERT_EQ(host.Run("vistas = {} QvnStats.Add, QvnStats.Reset = ADD, RESET"), "");
    antes.GetRef()->Push(host.L());
    lua_setglobal(host.L(), "X");
    ASSERT_EQ(host.Run("function X:Add(k, n) vistas[#vistas + 1] = 'propia ' .. k return ADD(self, k, n) end"), "");
    EnLote(antes, escrituras);
    EXPECT_EQ(host.Eval("table.concat(vistas, ', ')"), "propia PartidosJugados, propia Otra");
    EXPECT_EQ(UnoAUno(antes, {{'G', {"PartidosJugados"}}, {'G', {"Otra"}}, {'G', {"Competicion", "liga"}}}),
              (std::vector<int32_t>{4, 4, 4}));
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// The hints ahead of a run of path writes only read: whatever a script left
// on the way (a number, a text, a table with a metatable, a field of the
// object's own, no object at all, more objects than one pass takes) is
// neither written nor called, and the writes after them count as before.
TEST_F(QvnSampleScriptsTest, HintsAheadOfPathWritesTouchNothing)
{
    lua_State* L = host.L();
    ASSERT_EQ(
        host.Run("function Volcar(t, visto) visto = visto or {} if type(t) ~= 'table' then return tostring(t) end "
                 "if visto[t] then return '@' end visto[t] = true local ks = {} "
                 "for k in next, t do ks[#ks + 1] = k end "
                 "table.sort(ks, function(a, b) return tostring(a) < tostring(b) end) local s = '{' "
                 "for _, k in ipairs(ks) do s = s .. tostring(k) .. '=' .. Volcar(rawget(t, k), visto) .. ',' end "
                 "return s .. '}' end "
                 "trampa = {__index = function() error('read') end, __newindex = function() error('written') end}"),
        "");
    const char* const preps[] = {
        "",
        "X:Reset('Competicion', 7)",
        "X:Get('Competicion').liga = 'cinco'",
        "X:Get('Competicion').liga = setmetatable({}, trampa)",
        "setmetatable(X:Get('Competicion'), trampa)",
        "rawset(X, 'propio', 1)",
        "X:Reset('PartidosJugadosPorDemarcacionEnLiga', 3)",
        "X:Get('PartidosJugadosPorDemarcacionEnLiga')['4'] = {}",
    };
    std::vector<std::unique_ptr<CQvnStats>> objetos;
    for (const char* prep : preps)
    {
        auto stats = std::make_unique<CQvnStats>();
        // Three runs, so that the slots and the keys' strings are kept.
        for (int k = 0; k < 3; ++k)
        {
            CQvnStatsLote lote(stats.get());
            lote.Add("PartidosJugados");
            lote.Add("Competicion", "liga", "VecesParticipado");
            lote.Add("PartidosJugadosPorDemarcacionEnLiga", "4");
        }
        stats->GetRef()->Push(L);
        lua_setglobal(L, "X");
        ASSERT_EQ(host.Run(prep), "") << prep;
        objetos.push_back(std::move(stats));
    }
    std::vector<CQvnStats*> run;
    std::vector<const char*> claves;
    const char* const texto[] = {"4", nullptr, "glbvs", "4"};
    for (size_t i = 0; i < 30; ++i)
    {
        run.push_back(i % 9 == 8 ? nullptr : objetos[i % 9 % objetos.size()].get());
        claves.push_back(texto[i % 4]);
    }
    auto volcados = [&] {
        std::string todo;
        for (const auto& stats : objetos)
        {
            stats->GetRef()->Push(L);
            lua_setglobal(L, "X");
            todo += host.Eval("Volcar(X)") + "\n";
        }
        return todo;
    };
    const std::string antes = volcados();
    const uint64_t llamadas = CQvnScriptCall::s_uRun;
    const auto n = static_cast<uint32_t>(run.size());
    CQvnStats::AnticiparCamino(run.data(), n, "Competicion", "liga", "VecesParticipado");
    CQvnStats::AnticiparCamino(run.data(), n, "Competicion", "liga");
    CQvnStats::AnticiparCamino(run.data(), n, "PartidosJugadosPorDemarcacionEnLiga", claves.data());
    CQvnStats::AnticiparCamino(run.data(), n, "Otra", "liga", "VecesParticipado");
    EXPECT_EQ(CQvnScriptCall::s_uRun, llamadas);
    EXPECT_EQ(volcados(), antes);
    // The first object's writes count on in place, with no call.
    {
        CQvnStatsLote lote(objetos[0].get());
        lote.Add("Competicion", "liga", "VecesParticipado");
    }
    EXPECT_EQ(CQvnScriptCall::s_uRun, llamadas);
    EXPECT_EQ(CQvnStatsPath(objetos[0].get(), {"Competicion", "liga", "VecesParticipado"}).Get(), 4);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// The season's record appended to a log in place leaves the log that the
// class's AddTeamEvent leaves (the same entries, their keys met in the same
// order), with no call; a log with a key of its own, a log of a derived
// class and a log whose class replaced AddTeamEvent have theirs called.
TEST_F(QvnSampleScriptsTest, TheSeasonsRecordInPlaceIsWhatTheClassesOwnCallLeaves)
{
    lua_State* L = host.L();
    ASSERT_EQ(host.Run("function Volcar(l) local s = {} for _, e in ipairs(l) do "
                       "if type(e) == 'table' then for k, v in pairs(e) do s[#s + 1] = k .. '=' .. tostring(v) end "
                       "else s[#s + 1] = tostring(e) end s[#s + 1] = ';' end return table.concat(s, ' ') end "
                       "Derivado = setmetatable({}, {__index = EventLog}) Derivado.__index = Derivado"),
              "");
    CQvnLuaObject enSitio("EventLog"), propio("EventLog"), derivado;
    propio.GetRef()->Push(L);
    lua_pushboolean(L, 1);
    lua_setfield(L, -2, "marca");
    lua_pop(L, 1);
    ASSERT_EQ(host.Run("DERIVADO = setmetatable({}, Derivado)"), "");
    lua_getglobal(L, "DERIVADO");
    derivado.SetRef(CLuaRef::FromStack(-1, L));
    const auto volcado = [&](CQvnLuaObject& log) {
        CLuaParams call = LuaGetGlobal("Volcar");
        log.GetRef()->Push(L);
        ++call.m_iPushed;
        call.Call();
        return std::string(static_cast<CQvEString>(CLuaParam(call)).c_str());
    };
    const auto registro = [](CQvnLuaObject& log, int k) {
        log.AddTeamEvent("TeamStats", SQvnScriptObject{}, 30 + k, k, 2 * k, 0, 5 - k, k % 2, 70 + k);
    };
    // The class is asked once the host knows its tables' layout; a log is
    // found in place once its reference lies in the registry's array. Then
    // no record makes a call.
    CQvnLuaObject previo("EventLog");
    for (int k = 0; k < 3; ++k)
        registro(previo, k);
    registro(enSitio, 0);
    for (int k = 1; k < 20; ++k)
        EXPECT_EQ(Calls([&] { registro(enSitio, k); }), "0/0") << k;
    for (int k = 0; k < 20; ++k)
    {
        EXPECT_EQ(Calls([&] { registro(propio, k); }), "1/0") << k;
        EXPECT_EQ(Calls([&] { registro(derivado, k); }), "1/0") << k;
    }
    const std::string esperado = volcado(propio);
    EXPECT_NE(esperado.find("nombre=TeamStats"), std::string::npos);
    EXPECT_EQ(volcado(enSitio), esperado);
    EXPECT_EQ(volcado(derivado), esperado);

    ASSERT_EQ(host.Run("EventLog.AddTeamEvent = function(self, n) rawset(self, #self + 1, 'mod:' .. n) end"), "");
    EXPECT_EQ(Calls([&] { registro(enSitio, 0); }), "2/0");
    EXPECT_EQ(Calls([&] { registro(enSitio, 1); }), "1/0");
    EXPECT_NE(volcado(enSitio).find("mod:TeamStats ; mod:TeamStats ;"), std::string::npos);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}
