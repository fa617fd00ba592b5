#include <gtest/gtest.h>

#include <string>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaRegister.h"
#include "LuaTestHost.h"

namespace {
int Answer(lua_State* L)
{
    lua_pushstring(L, "method");
    return 1;
}

int ClassAnswer(lua_State* L)
{
    lua_pushstring(L, "class function");
    return 1;
}

int GetValue(lua_State* L)
{
    lua_pushinteger(L, 42);
    return 1;
}

const luaL_Reg kMethods[] = {{"Answer", Answer}, {"Shared", Answer}, {nullptr, nullptr}};
const luaL_Reg kMidMethods[] = {{"Mid", Answer}, {nullptr, nullptr}};
const luaL_Reg kLeafMethods[] = {{"Leaf", Answer}, {nullptr, nullptr}};
const luaL_Reg kClassFunctions[] = {{"Shared", ClassAnswer}, {nullptr, nullptr}};
const luaL_Reg kGetters[] = {{"value", GetValue}, {nullptr, nullptr}};
const luaL_Reg kSetters[] = {{"value", LuaReadOnlySetter<"TestRoot", "value">}, {nullptr, nullptr}};

TQvEDArray<CQvEStringPair>& Help()
{
    static TQvEDArray<CQvEStringPair> s_help;
    if (s_help.count == 0)
    {
        LuaAddHelpEntry(s_help, "Answer", "");
        LuaAddHelpEntry(s_help, "Shared", "  (a, b = 1)\n\n \t\n\t(c)\r\n");
    }
    return s_help;
}

void RegisterRoot() { LuaRegisterClass(CQvEString("TestRoot"), kClassFunctions, kMethods, kGetters, kSetters, Help()); }
void RegisterMid()
{
    LuaRegisterDerivedClass(CQvEString("TestMid"), CQvEString("TestRoot"), nullptr, kMidMethods, kGetters, kSetters,
                            Help());
}
void RegisterLeaf()
{
    LuaRegisterDerivedClass(CQvEString("TestLeaf"), CQvEString("TestMid"), nullptr, kLeafMethods, nullptr, nullptr,
                            Help());
}
void RegisterPlain() { LuaRegisterClass(CQvEString("TestPlain"), nullptr, kMethods, nullptr, nullptr, Help()); }
void RegisterLibrary() { LuaRegisterClass(CQvEString("test_lib"), kClassFunctions, nullptr, nullptr, nullptr, Help()); }
void RegisterOrphan()
{
    LuaRegisterDerivedClass(CQvEString("TestOrphan"), CQvEString("NoSuchBase"), nullptr, kMethods, nullptr, nullptr,
                            Help());
}
} // namespace

TEST(LuaRegisterTest, EveryClassOfTheProgramExistsInLua)
{
    CLuaTestHost host;
    host.Start();
    for (const char* name : {"Vector2", "Box2", "Color", "Date"})
    {
        std::string n = name;
        EXPECT_EQ(host.Eval(n + "._name"), n);
        EXPECT_EQ(host.Eval("debug.getregistry()['" + n + "'] == " + n), "true") << n;
        EXPECT_EQ(host.Eval("type(rawget(" + n + ", '_getters'))"), "table") << n;
        EXPECT_EQ(host.Eval("QvnHelp['" + n + "'][1]"), "") << n;
    }
    EXPECT_EQ(host.Eval("type(utils_lib.FormatSeconds)"), "function");
    EXPECT_EQ(host.Eval("rawget(utils_lib, '_name')"), "nil");
    EXPECT_EQ(host.Eval("QvnHelp['utils_lib.FormatSeconds'][1]"), "(value, matchMode = false)");
    EXPECT_EQ(host.Eval("EPais.E_PAIS_ES"), "0");
    EXPECT_EQ(host.ErrorCount(), 0u);
    EXPECT_TRUE(host.Asserts().empty());
}

TEST(LuaRegisterTest, DerivedClassesQueuedFirstRegisterAfterTheirBases)
{
    LuaQueueRegistration(RegisterLeaf, "TestMid");
    LuaQueueRegistration(RegisterMid, "TestRoot");
    LuaQueueRegistration(RegisterRoot, nullptr);
    LuaQueueRegistration(RegisterPlain, nullptr);
    LuaQueueRegistration(RegisterLibrary, nullptr);
    CLuaTestHost host;
    host.Start();
    EXPECT_EQ(host.Eval("getmetatable(TestLeaf) == TestMid and getmetatable(TestMid) == TestRoot"), "true");
    EXPECT_EQ(host.Eval("TestLeaf._name"), "TestLeaf");
    // A class function replaces the method of the same name.
    EXPECT_EQ(host.Eval("TestRoot.Shared()"), "class function");
    EXPECT_EQ(host.Eval("TestRoot.Answer()"), "method");
    // Names missing from a derived class are found in its bases.
    EXPECT_EQ(host.Eval("TestLeaf.Shared()"), "class function");
    // Properties go through the getters and setters of the class wrapper.
    host.Run("obj = setmetatable({}, TestMid)");
    EXPECT_EQ(host.Eval("obj.value"), "42");
    EXPECT_NE(host.Run("obj.value = 1").find("Can't modify a read-only property (TestRoot::value)"), std::string::npos);
    // Without getters and setters: no property tables.
    EXPECT_EQ(host.Eval("rawget(TestLeaf, '_getters') == nil and rawget(TestPlain, '_setters') == nil"), "true");
    // Without methods: a plain library.
    EXPECT_EQ(host.Eval("test_lib.Shared()"), "class function");
    EXPECT_EQ(host.Eval("rawget(test_lib, '_name') == nil and getmetatable(test_lib) == nil"), "true");
    // Help texts: one empty line for the class and for an empty signature;
    // the lines of a signature, trimmed, without the empty ones.
    EXPECT_EQ(host.Eval("#QvnHelp['TestPlain'] == 1 and QvnHelp['TestPlain'][1]"), "");
    EXPECT_EQ(host.Eval("QvnHelp['TestLeaf.Answer'][1]"), "");
    // An empty part is dropped; a part of blanks stays as an empty line.
    EXPECT_EQ(host.Eval("#QvnHelp['TestRoot.Shared']"), "3");
    EXPECT_EQ(host.Eval("table.concat(QvnHelp['TestRoot.Shared'], '|')"), "(a, b = 1)||(c)");
    EXPECT_TRUE(host.Asserts().empty());
}

TEST(LuaRegisterTest, AClassWhoseBaseNeverRegistersIsReportedOnce)
{
    LuaQueueRegistration(RegisterOrphan, "NoSuchBase");
    CLuaTestHost host;
    host.Start();
    ASSERT_EQ(host.Asserts().size(), 1u);
    EXPECT_EQ(host.Asserts()[0], "CLuaVM - No se han podido registrar todas las funciones");
    EXPECT_EQ(host.Eval("rawget(_G, 'TestOrphan')"), "nil");
    EXPECT_EQ(host.Eval("Vector2._name"), "Vector2");
    // Once the base exists the class registers; nothing is left queued.
    host.Run("rawset(_G, 'NoSuchBase', {})");
    CLuaVM::RegisterExposedFunctions();
    EXPECT_EQ(host.Eval("TestOrphan._name"), "TestOrphan");
    EXPECT_EQ(host.Asserts().size(), 1u);
}
