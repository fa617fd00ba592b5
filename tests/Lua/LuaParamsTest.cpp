#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Lua/Lua/LuaKeptMethods.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLeerReferencia.h"
#include "Lua/QvnLua2JObject.h"
#include "Lua/QvnLuaSerializableObject.h"
#include "LuaTestHost.h"

namespace {
// Script functions that read their argument through one conversion each and
// give back what the program got.
int ToInt(lua_State* L)
{
    CLuaParams p(L);
    p.PushInteger(static_cast<int>(CLuaParam(p)));
    return p.m_iPushed;
}

int ToUInt(lua_State* L)
{
    CLuaParams p(L);
    p.PushNumber(static_cast<unsigned int>(CLuaParam(p)));
    return p.m_iPushed;
}

int ToULong(lua_State* L)
{
    CLuaParams p(L);
    p.PushNumber(static_cast<double>(static_cast<unsigned long>(CLuaParam(p))));
    return p.m_iPushed;
}

int ToI64(lua_State* L)
{
    CLuaParams p(L);
    p.PushNumber(static_cast<double>(static_cast<int64_t>(CLuaParam(p))));
    return p.m_iPushed;
}

int ToByte(lua_State* L)
{
    CLuaParams p(L);
    p.PushInteger(static_cast<unsigned char>(CLuaParam(p)));
    return p.m_iPushed;
}

int ToFloat(lua_State* L)
{
    CLuaParams p(L);
    p.PushNumber(static_cast<float>(CLuaParam(p)));
    return p.m_iPushed;
}

int ToBool(lua_State* L)
{
    CLuaParams p(L);
    p.PushBool(static_cast<bool>(CLuaParam(p)));
    return p.m_iPushed;
}

int ToStr(lua_State* L)
{
    CLuaParams p(L);
    CQvEString s = CLuaParam(p);
    lua_pushstring(L, s.c_str());
    return 1;
}

// Two optional numbers: the second read only when given.
int FloatOr(lua_State* L)
{
    CLuaParams p(L);
    float a = p.GetFloatOr(7.0f);
    float b = p.GetFloatOr(9.0f);
    p.PushNumber(a);
    p.PushNumber(b);
    return p.m_iPushed;
}

void RegisterProbes(lua_State* L)
{
    lua_register(L, "to_int", ToInt);
    lua_register(L, "to_uint", ToUInt);
    lua_register(L, "to_ulong", ToULong);
    lua_register(L, "to_i64", ToI64);
    lua_register(L, "to_byte", ToByte);
    lua_register(L, "to_float", ToFloat);
    lua_register(L, "to_bool", ToBool);
    lua_register(L, "to_str", ToStr);
    lua_register(L, "float_or", FloatOr);
}

struct SConversion
{
    const char* expression;
    const char* expected;
};
} // namespace

TEST(LuaParamsTest, ConversionsOfArguments)
{
    CLuaTestHost host;
    host.Start(false);
    RegisterProbes(host.L());
    const SConversion cases[] = {
        // Integers round to the nearest, halves to even, and saturate.
        {"to_int(2.7)", "3"},
        {"to_int(2.5)", "2"},
        {"to_int(3.5)", "4"},
        {"to_int(-2.5)", "-2"},
        {"to_int(-2.7)", "-3"},
        {"to_int('7')", "7"},
        {"to_int('x')", "0"},
        {"to_int(nil)", "0"},
        {"to_int()", "0"},
        {"to_int(1e20)", "2147483647"},
        {"to_int(-1e20)", "-2147483648"},
        {"to_int(0/0)", "0"},
        {"to_uint(-1)", "4294967295"},
        {"to_uint(4294967296.5)", "0"},
        {"to_uint(4294967297.9)", "1"},
        {"to_ulong(-1)", "4294967295"},
        {"to_ulong(4294967297.9)", "1"},
        {"to_i64(-2.9)", "-2"},
        {"to_i64(1e300)", "0"},
        {"to_byte(300)", "44"},
        {"to_float(0.1)", "0.10000000149012"},
        {"to_bool(0)", "true"},
        {"to_bool('')", "true"},
        {"to_bool(false)", "false"},
        {"to_bool(nil)", "false"},
        {"to_bool()", "false"},
        {"to_str(5)", "5"},
        {"to_str('abc')", "abc"},
        {"select(1, float_or())", "7"},
        {"select(2, float_or())", "9"},
        {"select(1, float_or(nil))", "0"},
        {"select(2, float_or(1, 2))", "2"},
    };
    for (const SConversion& c : cases)
        EXPECT_EQ(host.Eval(c.expression), c.expected) << c.expression;
    EXPECT_NE(host.Run("to_str(nil)").find("bad argument #1 to 'to_str' (string expected, got nil)"),
              std::string::npos);
    // With nothing at all on the stack: the assert and the empty text.
    EXPECT_EQ(host.Eval("to_str()"), "");
    ASSERT_FALSE(host.Asserts().empty());
    EXPECT_EQ(host.Asserts().back(), "CLuaParam::operator CQvEString - No hay datos en la pila");
    EXPECT_EQ(host.Eval("to_ulong()"), "0");
    EXPECT_EQ(host.Asserts().back(), "CLuaParam::operator DWORD - No hay datos en la pila");
    EXPECT_NE(host.Run("to_str({})").find("string expected, got table"), std::string::npos);
}

TEST(LuaParamsTest, ResultsAreReadFromTheLastOne)
{
    CLuaTestHost host;
    host.Start(false);
    host.Run("function pair() return 10, 'b', true end");
    CLuaParams call = LuaGetGlobal("pair");
    call.Call();
    bool c = CLuaParam(call);
    CQvEString b = CLuaParam(call);
    int a = CLuaParam(call);
    EXPECT_TRUE(c);
    EXPECT_STREQ(b.c_str(), "b");
    EXPECT_EQ(a, 10);
    EXPECT_EQ(lua_gettop(host.L()), 0);
}

TEST(LuaParamsTest, FailedCallIsReportedOnceAndReadsDefaults)
{
    CLuaTestHost host;
    host.Start(false);
    host.Run("function fails(x) error('went wrong ' .. x) end");
    size_t before = host.ErrorCount();
    CLuaParams call = LuaGetGlobal("fails");
    call.PushInteger(3);
    call.Call();
    EXPECT_EQ(host.ErrorCount(), before + 1);
    EXPECT_EQ(host.ErrorsContaining("went wrong 3"), 1u);
    int i = CLuaParam(call);
    float f = CLuaParam(call);
    CQvEString s = CLuaParam(call);
    bool b = CLuaParam(call);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(f, 0.0f);
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_FALSE(b);
    EXPECT_EQ(call.GetObject(nullptr), nullptr);
    ASSERT_FALSE(host.Asserts().empty());
    EXPECT_EQ(host.Asserts()[0], "CLuaParam::operator int - No hay datos en la pila");
}

TEST(LuaParamsTest, ResultsNobodyReadsDoNotPileUp)
{
    CLuaTestHost host;
    host.Start(false);
    host.Run("function many() return 1, 2, 3, 4 end");
    for (int i = 0; i < 2000; ++i)
    {
        CLuaParams call = LuaGetGlobal("many");
        call.Call();
        LuaRunString("return 5, 6");
    }
    EXPECT_LE(lua_gettop(host.L()), 4);
}

TEST(LuaParamsTest, RegistryReferences)
{
    CLuaTestHost host;
    host.Start(false);
    lua_pushstring(host.L(), "kept");
    CLuaRef* ref = CLuaRef::FromStack(-1);
    EXPECT_EQ(lua_gettop(host.L()), 0);
    ref->Push();
    EXPECT_STREQ(lua_tostring(host.L(), -1), "kept");
    lua_pop(host.L(), 1);
    ref->Release();
    ref->Release();
    EXPECT_EQ(ref->m_iRef, LUA_NOREF);
    ref->Push();
    EXPECT_TRUE(lua_isnil(host.L(), -1));
    lua_pop(host.L(), 1);
    delete ref;
}

TEST(LuaParamsTest, ScriptObjectHandles)
{
    CLuaTestHost host;
    host.Start(false);
    host.Run("function Counter() return { n = 0, Add = function(self, k) self.n = self.n + k return self.n end,"
             " Clear = function(self) self.n = 0 end,"
             " __call = function(self) self.n = self.n + 100 end } end\n"
             "function Broken() error('no factory') end");
    CQvnLuaSerializableObject counter("Counter");
    ASSERT_TRUE(counter.HasObject());
    CLuaParams add = counter.GetMethod("Add");
    add.PushInteger(5);
    add.Call();
    EXPECT_EQ(static_cast<int>(CLuaParam(add)), 5);
    counter.Call();
    CLuaParams again = counter.GetMethod("Add");
    again.PushInteger(1);
    again.Call();
    EXPECT_EQ(static_cast<int>(CLuaParam(again)), 106);
    counter.Clear();
    CLuaParams read = counter.GetMethod("Add");
    read.PushInteger(0);
    read.Call();
    EXPECT_EQ(static_cast<int>(CLuaParam(read)), 0);

    size_t before = host.ErrorCount();
    CQvnLuaSerializableObject broken("Broken");
    EXPECT_FALSE(broken.HasObject());
    EXPECT_EQ(host.ErrorsContaining("no factory"), 1u);
    broken.Clear();
    CLuaParams none = broken.GetMethod("Add");
    none.Call();
    EXPECT_EQ(host.ErrorCount(), before + 3);
    EXPECT_LE(lua_gettop(host.L()), 1);
}

namespace {
// Objects of a class: the calls on them teach the host its tables' layout.
const char kObjetoConArray[] = "local Clase = {Get = function(self, i) return self[i] end} Clase.__index = Clase\n"
                               "function Obj() local t = {} for i = 1, 40 do t[i] = i end"
                               " return setmetatable(t, Clase) end";

int LeerDe(CQvnLuaSerializableObject& objeto, int i)
{
    CLuaParams call = objeto.GetMethod("Get");
    call.PushInteger(i);
    call.Call();
    return static_cast<int>(CLuaParam(call));
}

// Every hint a handle can be asked for, one at a time and in a batch.
void Anticipar(CQvnLuaSerializableObject* objeto)
{
    QvnLeerReferencia(objeto);
    QvnAnticiparLineas(objeto, 0, 3);
    QvnAnticiparCabecera(objeto);
    const CQvnAnticipoLote lote;
    lote.Referencia(objeto);
    lote.Lineas(objeto, 0, 11);
    lote.Lineas(objeto, 1, 3);
}
} // namespace

// The hints read an object's table where the registry's slot holds it at
// the hint, never at the address the handle took: its slot released behind
// its back, its table collected and the slot reused, or the handle outliving
// its state, are hinted at whatever the registry holds then (the sanitizer
// sees any read of the freed tables).
TEST(LuaParamsTest, HintsReadTheRegistryAsItHoldsItNow)
{
    {
        CLuaTestHost host;
        host.Start(false);
        lua_State* L = host.L();
        host.Run(kObjetoConArray);
        CQvnLuaSerializableObject vivo("Obj"), suelto("Obj");
        for (int i = 1; i <= 3; ++i)
            ASSERT_EQ(LeerDe(vivo, i), i);
        const int ref = suelto.GetRef()->GetRef();
        // The in-place path is the one under test.
        ASSERT_NE(qv_lua_kept::RegistrySlot(L, ref), nullptr);
        const int top = lua_gettop(L);
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
        lua_gc(L, LUA_GCCOLLECT, 0);
        for (int caso = 0; caso < 4; ++caso)
        {
            if (caso == 0)
                lua_pushnumber(L, 7);
            else if (caso == 1)
                lua_newtable(L);
            else if (caso == 2)
            {
                lua_getglobal(L, "Obj");
                lua_call(L, 0, 1);
            }
            else
                lua_pushnil(L);
            if (caso == 0)
                ASSERT_EQ(luaL_ref(L, LUA_REGISTRYINDEX), ref);
            else
                lua_rawseti(L, LUA_REGISTRYINDEX, ref);
            Anticipar(&suelto);
            Anticipar(&vivo);
            lua_gc(L, LUA_GCCOLLECT, 0);
            EXPECT_EQ(lua_gettop(L), top) << caso;
        }
        EXPECT_EQ(LeerDe(vivo, 40), 40);
        EXPECT_EQ(host.ErrorCount(), 0u);
    }

    // A handle whose state was closed, with another state open since.
    std::unique_ptr<CQvnLuaSerializableObject> viejo;
    {
        CLuaTestHost host;
        host.Start(false);
        host.Run(kObjetoConArray);
        viejo = std::make_unique<CQvnLuaSerializableObject>("Obj");
        ASSERT_EQ(LeerDe(*viejo, 5), 5);
    }
    {
        CLuaTestHost host;
        host.Start(false);
        host.Run(kObjetoConArray);
        CQvnLuaSerializableObject nuevo("Obj");
        ASSERT_EQ(LeerDe(nuevo, 5), 5);
        const int top = lua_gettop(host.L());
        Anticipar(viejo.get());
        EXPECT_EQ(lua_gettop(host.L()), top);
        EXPECT_EQ(LeerDe(nuevo, 6), 6);
    }
    viejo.reset();
}

// Names are pushed from kept strings: a buffer reused with other contents,
// and a new host after the old one closed, still push what the text says.
TEST(LuaParamsTest, KeptNamesFollowTheirText)
{
    for (int round = 0; round < 2; ++round)
    {
        CLuaTestHost host;
        host.Start(false);
        host.Run("function Echo(self, k) return k end\nfunction Obj() return { Echo = Echo } end");
        CQvnLuaSerializableObject obj("Obj");
        char buffer[16] = "Goles";
        const char* literal = "PartidosJugados";
        for (const char* expected : {"Goles", "Rojas", "Rojas", "", "Goles"})
        {
            std::snprintf(buffer, sizeof buffer, "%s", expected);
            for (const char* text : {static_cast<const char*>(buffer), literal})
            {
                CLuaParams call = obj.GetMethod("Echo");
                call.PushName(text);
                call.Call();
                EXPECT_EQ(static_cast<CQvEString>(CLuaParam(call)), CQvEString(text)) << round;
            }
        }
        EXPECT_EQ(host.ErrorCount(), 0u);
    }
}

// A method is found as obj[name] finds it: the object's own field first,
// then along a chain of __index tables, or through an __index function; an
// error of the lookup, a missing method and a loop of __index tables are
// reported once, as failed calls, and leave the stack as it was.
TEST(LuaParamsTest, MethodsAreFoundAsIndexingFindsThem)
{
    CLuaTestHost host;
    host.Start(false);
    ASSERT_EQ(host.Run(R"(
local Base = { Who = function(self) return "base" end, Deep = function(self) return "deep" end }
Base.__index = Base
local Middle = setmetatable({ Who = function(self) return "middle" end }, Base)
Middle.__index = Middle
function Chained() return setmetatable({}, Middle) end
function Own() return setmetatable({ Who = function(self) return "own" end }, Middle) end
function ByFunction()
    return setmetatable({}, { __index = function(t, k)
        if k == "Who" then return function(self) return "function" end end
        error("no method " .. k)
    end })
end
local Loop = {}
Loop.__index = setmetatable({}, Loop)
getmetatable(Loop.__index).__index = Loop.__index
function Looping() return setmetatable({}, Loop) end
function Plain() return {} end
function Bare() return setmetatable({}, {}) end
)"),
              "");
    struct Caso
    {
        const char* factory;
        const char* method;
        const char* result; // nullptr: a reported error
    } casos[] = {
        {"Chained", "Who", "middle"},      {"Chained", "Deep", "deep"},      {"Own", "Who", "own"},
        {"ByFunction", "Who", "function"}, {"ByFunction", "Other", nullptr}, {"Chained", "Missing", nullptr},
        {"Looping", "Who", nullptr},       {"Plain", "Who", nullptr},        {"Bare", "Who", nullptr},
    };
    for (const Caso& c : casos)
    {
        CQvnLuaSerializableObject obj(c.factory);
        ASSERT_TRUE(obj.HasObject()) << c.factory;
        const int top = lua_gettop(host.L());
        const size_t errors = host.ErrorCount();
        {
            CQvnScriptCall call(obj, c.method);
            const bool ok = call.Run();
            EXPECT_EQ(ok, c.result != nullptr) << c.factory << ":" << c.method;
            EXPECT_EQ(call.ReadString(), CQvEString(c.result ? c.result : "")) << c.factory << ":" << c.method;
        }
        EXPECT_EQ(host.ErrorCount(), errors + (c.result ? 0 : 1)) << c.factory << ":" << c.method;
        EXPECT_EQ(lua_gettop(host.L()), top) << c.factory << ":" << c.method;
    }
    EXPECT_EQ(host.ErrorsContaining("no method Other"), 1u);
    EXPECT_EQ(host.ErrorsContaining("attempt to call a nil value"), 3u);
    EXPECT_EQ(host.ErrorsContaining("loop in gettable"), 1u);
}

// A function that returns nothing at once is known as empty, and a call of
// it is skipped with the outcome of a call (no results, no error); any other
// function is called.
TEST(LuaParamsTest, EmptyFunctionsAreSkippedAndOthersCalled)
{
    CLuaTestHost host;
    host.Start(false);
    ASSERT_EQ(host.Run(R"(
CALLS = 0
local C = {}
C.__index = C
function C:Nothing() end
function C:NothingWithArguments(a, b, ...) end
function C:JustReturn() return end
function C:Counts() CALLS = CALLS + 1 end
function C:Answers() return 7 end
function C:Fails() error("broken") end
C.Native = print
function Obj() return setmetatable({}, C) end
)" + std::string(600, '\n') +
                       "-- a chunk's whole text is its source name: a long one is read past"),
              "");
    struct Caso
    {
        const char* method;
        bool skipped;
    } casos[] = {
        {"Nothing", true},    {"NothingWithArguments", true},
        {"JustReturn", true}, {"Counts", false},
        {"Answers", false},   {"Fails", false},
        {"Native", false},
    };
    CQvnLuaSerializableObject obj("Obj");
    // Twice: the second time each function is already known.
    for (int round = 0; round < 2; ++round)
        for (const Caso& c : casos)
        {
            const uint64_t run = CQvnScriptCall::s_uRun, skipped = CQvnScriptCall::s_uSkipped;
            {
                CQvnScriptCall call(obj, c.method);
                call.Args().PushInteger(1);
                EXPECT_EQ(call.Run(), std::string(c.method) != "Fails") << c.method;
                EXPECT_EQ(call.HasResult(), std::string(c.method) == "Answers") << c.method;
            }
            EXPECT_EQ(CQvnScriptCall::s_uSkipped - skipped, c.skipped ? 1u : 0u) << c.method;
            EXPECT_EQ(CQvnScriptCall::s_uRun - run, c.skipped ? 0u : 1u) << c.method;
        }
    EXPECT_EQ(host.Eval("CALLS"), "2");
    EXPECT_EQ(host.ErrorsContaining("broken"), 2u);

    // A class whose method is replaced (a mod defining it) has the new one
    // called from then on; an empty replacement is skipped again.
    ASSERT_EQ(host.Run("local C = getmetatable(Obj()) function C:Nothing(n) CALLS = CALLS + 10 end"), "");
    CQvnScriptCall(obj, "Nothing").Run();
    EXPECT_EQ(host.Eval("CALLS"), "12");
    ASSERT_EQ(host.Run("getmetatable(Obj()).Nothing = function() end"), "");
    const uint64_t skipped = CQvnScriptCall::s_uSkipped;
    CQvnScriptCall(obj, "Nothing").Run();
    EXPECT_EQ(CQvnScriptCall::s_uSkipped - skipped, 1u);
    EXPECT_EQ(host.Eval("CALLS"), "12");
}

// The method lookup is the program's own: scripts that empty the globals
// before the first call change neither which method is called nor what is
// skipped, and a missing method is still reported.
TEST(LuaParamsTest, MethodLookupIgnoresTheScriptsGlobals)
{
    CLuaTestHost host;
    host.Start(false);
    ASSERT_EQ(host.Run(R"(
local C = {}
C.__index = C
function C:Answer(k) return k + 1 end
function C:Nothing() end
local set = setmetatable
function Obj() return set({}, C) end
local env, rawset = getfenv(1), rawset
for name in pairs(env) do
    if name ~= "Obj" then rawset(env, name, nil) end
end
)"),
              "");
    CQvnLuaSerializableObject obj("Obj");
    ASSERT_TRUE(obj.HasObject());
    const uint64_t skipped = CQvnScriptCall::s_uSkipped;
    {
        CQvnScriptCall call(obj, "Answer");
        call.Args().PushInteger(41);
        ASSERT_TRUE(call.Run());
        EXPECT_EQ(call.ReadInt(), 42);
    }
    EXPECT_TRUE(CQvnScriptCall(obj, "Nothing").Run());
    EXPECT_EQ(CQvnScriptCall::s_uSkipped - skipped, 1u);
    EXPECT_FALSE(CQvnScriptCall(obj, "Missing").Run());
    EXPECT_EQ(host.ErrorsContaining("attempt to call a nil value"), 1u);
}

// A class's method found once is kept for the calls after it, but never
// past a change of what indexing the object would find: after each change
// below, made by a script between calls, by the method itself while it runs
// or by a finaliser, every call finds what indexing finds.
TEST(LuaParamsTest, AKeptMethodGoesWithAnyChangeOfWhatIndexingFinds)
{
    CLuaTestHost host;
    host.Start(false);
    ASSERT_EQ(host.Run(R"(
local function Class(who)
    local c = {}
    c.__index = c
    c.Who = function(self) return who end
    c.Name = function(self) return "name" end
    return c
end
C = Class("class")
Other = Class("other")
Base = Class("base")
OBJ, I = false, 1
function Obj() OBJ = setmetatable({}, C) return OBJ end
-- Classes enough to fill every place the program keeps tables in.
MANY = {}
for i = 1, 40 do MANY[i] = Class("many" .. i) end
function Many() return setmetatable({}, MANY[I]) end
)"),
              "");
    CQvnLuaSerializableObject obj("Obj");
    ASSERT_TRUE(obj.HasObject());
    struct Caso
    {
        const char* change;
        const char* result;      // nullptr: no method, a reported error
        int calls = 3;           // 1 for a method that changes what the next call finds
        bool otherFirst = false; // another method of the class called first
    } casos[] = {
        {"", "class"},
        {"function C:Who() return 'replaced' end", "replaced"},
        {"rawset(C, 'Who', function() return 'raw' end)", "raw"},
        {"C.Unrelated = 1", "raw"},
        {"rawset(C, 'Who', rawget(C, 'Who'))", "raw"},
        {"C.__index = Other", "other"},
        {"Other.Who = function() return 'other again' end", "other again"},
        {"C.__index = C", "raw"},
        {"setmetatable(OBJ, Other)", "other again"},
        {"setmetatable(OBJ, C)", "raw"},
        {"rawset(OBJ, 'Who', function() return 'own' end)", "own"},
        {"OBJ.Who = nil", "raw"},
        {"C.Who = nil", nullptr},
        {"setmetatable(C, Base)", "base"},
        {"C.Who = function() return 'back' end", "back"},
        {"function C:Who() C.Who = function() return 'second' end return 'first' end", "first", 1},
        {"", "second"},
        {"function C:Who() getmetatable(self).__index = Other return 'moved' end", "moved", 1},
        {"", "other again"},
        {"C.__index = C local p = newproxy(true) "
         "getmetatable(p).__gc = function() C.Who = function() return 'finaliser' end end p = nil "
         "collectgarbage()",
         "finaliser"},
        {"C.Who = function() return 'after another' end", "after another", 3, true},
        // Values in its array only: still no field of its own, until one is set.
        {"OBJ[1] = 1 OBJ[2] = 2 OBJ[3] = 3", "after another"},
        {"rawset(OBJ, 'Who', function() return 'own again' end)", "own again"},
        {"OBJ.Who = nil OBJ[10] = 10", "after another"},
    };
    for (const Caso& c : casos)
    {
        ASSERT_EQ(host.Run(c.change), "") << c.change;
        if (c.otherFirst)
        {
            CQvnScriptCall call(obj, "Name");
            ASSERT_TRUE(call.Run());
            EXPECT_EQ(std::string(call.ReadString().c_str()), "name");
        }
        // The first call after a change may read the class again; the ones
        // after it may take what that one kept.
        for (int vez = 0; vez < c.calls; ++vez)
        {
            const size_t errors = host.ErrorCount();
            CQvnScriptCall call(obj, "Who");
            EXPECT_EQ(call.Run(), c.result != nullptr) << c.change;
            EXPECT_EQ(std::string(call.ReadString().c_str()), c.result ? c.result : "") << c.change << " " << vez;
            EXPECT_EQ(host.ErrorCount(), errors + (c.result ? 0 : 1)) << c.change;
        }
    }

    // More classes than places: each still answers as its own, before and
    // after its method is replaced.
    for (int ronda = 0; ronda < 2; ++ronda)
    {
        if (ronda == 1)
            ASSERT_EQ(host.Run("for i = 1, 40 do MANY[i].Who = function() return 'new' .. i end end"), "");
        for (int i = 1; i <= 40; ++i)
        {
            ASSERT_EQ(host.Run("I = " + std::to_string(i)), "");
            CQvnLuaSerializableObject many("Many");
            for (int vez = 0; vez < 2; ++vez)
            {
                CQvnScriptCall call(many, "Who");
                ASSERT_TRUE(call.Run());
                EXPECT_EQ(std::string(call.ReadString().c_str()), (ronda ? "new" : "many") + std::to_string(i));
            }
        }
    }
}

namespace {
CQvnLuaSerializableObject* s_pSumador = nullptr;

// obj:Add(1, ..., 6) with as many values held on the stack first; the
// values must be there after it, and the sum read (-1 on a failure).
int SumarConValores(lua_State* L, int held)
{
    // One value at a time, as code that pushes in a loop grows the stack: the
    // room left over then runs through every size.
    const int base = lua_gettop(L);
    for (int i = 0; i < held; ++i)
    {
        if (!lua_checkstack(L, 1))
            return -1;
        lua_pushinteger(L, i);
    }
    int32_t sum = -1;
    {
        CQvnScriptCall call(*s_pSumador, "Add");
        for (int a = 1; a <= 6; ++a)
            call.PushInteger(a);
        if (call.Run())
            sum = call.ReadInt();
    }
    for (int i = 0; i < held; ++i)
        if (lua_gettop(L) != base + held || lua_tointeger(L, base + i + 1) != i)
            return -1;
    lua_settop(L, base);
    return sum;
}

int SumarDesdeC(lua_State* L)
{
    lua_pushinteger(L, SumarConValores(L, static_cast<int>(luaL_checkinteger(L, 1))));
    return 1;
}
} // namespace

// A call into the scripts finds room for its method, self and arguments
// whatever the stack holds already, at the top level and inside a C
// function a script called.
TEST(LuaParamsTest, CallsIntoTheScriptsFindRoomWhateverTheStackHolds)
{
    CLuaTestHost host;
    host.Start(false);
    ASSERT_EQ(
        host.Run("function Sumador() return { Add = function(self, a, b, c, d, e, f) return a + b + c + d + e + f "
                 "end } end"),
        "");
    CQvnLuaSerializableObject sumador("Sumador");
    s_pSumador = &sumador;
    lua_register(host.L(), "sumar_desde_c", SumarDesdeC);
    for (int held = 0; held <= 250; ++held)
    {
        SCOPED_TRACE(held);
        EXPECT_EQ(SumarConValores(host.L(), held), 21);
        EXPECT_EQ(host.Eval("sumar_desde_c(" + std::to_string(held) + ")"), "21");
        EXPECT_EQ(lua_gettop(host.L()), 0);
    }
    s_pSumador = nullptr;
}

namespace {
// probe(v): the number stored in v's object, or "none".
int LeerSonda(lua_State* L)
{
    CLuaParams p(L);
    const auto* value = static_cast<const int*>(p.GetObject(nullptr));
    if (value)
        lua_pushinteger(L, *value);
    else
        lua_pushliteral(L, "none");
    return 1;
}

void Exponer(lua_State* L, const char* name, int* object)
{
    CLuaParams p(L, lua_gettop(L), 1, false, 0);
    LuaPushObject(p, object, "Sonda");
    lua_setglobal(L, name);
}
} // namespace

// Every value of a forgotten object reads as no object, and so does every
// value made through one; a later object, at the same address or at another
// that takes its anchor's place, is read only through its own values. The
// anchors are the program's: a collection neither frees nor moves them.
TEST(LuaParamsTest, ValuesOfAForgottenObjectReadAsNoneWhateverComesAfterIt)
{
    CLuaTestHost host;
    host.Start(false);
    lua_State* L = host.L();
    luaL_newmetatable(L, "Sonda");
    lua_pop(L, 1);
    lua_register(L, "probe", LeerSonda);
    int objetos[3] = {10, 20, 30};
    Exponer(L, "a1", &objetos[0]);
    Exponer(L, "a2", &objetos[0]);
    Exponer(L, "b", &objetos[1]);
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(host.Eval("probe(a1) .. ' ' .. probe(a2) .. ' ' .. probe(b)"), "10 10 20");

    LuaForgetObject(&objetos[0]);
    LuaForgetObject(&objetos[0]); // twice: nothing more
    EXPECT_EQ(host.Eval("probe(a1) .. ' ' .. probe(a2) .. ' ' .. probe(b)"), "none none 20");

    // A new object at the old address, and another that takes the freed place.
    objetos[0] = 11;
    Exponer(L, "c", &objetos[0]);
    LuaForgetObject(&objetos[0]);
    Exponer(L, "d", &objetos[2]);
    Exponer(L, "e", &objetos[0]);
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(host.Eval("probe(a1) .. ' ' .. probe(c) .. ' ' .. probe(d) .. ' ' .. probe(e) .. ' ' .. probe(b)"),
              "none none 30 11 20");

    // A value made through a live one follows its object's end too.
    CLuaParams p(L, lua_gettop(L), 1, false, 0);
    lua_getglobal(L, "d");
    LuaPushDependentObject(p, &objetos[1], "Sonda", -1);
    lua_setglobal(L, "through_d");
    lua_pop(L, 1);
    EXPECT_EQ(host.Eval("probe(through_d)"), "20");
    LuaForgetObject(&objetos[2]);
    EXPECT_EQ(host.Eval("probe(through_d) .. ' ' .. probe(d) .. ' ' .. probe(e)"), "none none 11");
    LuaForgetObject(&objetos[0]);
    LuaForgetObject(&objetos[1]);
    EXPECT_EQ(host.ErrorCount(), 0u);
}
