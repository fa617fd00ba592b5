// The Lua classes EffectList and EventFunction, through which the scripts
// keep their game rules. The program hands both out as references only: the
// lists belong to players and profiles, the event functions to their lists.
#include <lua.hpp>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "Lua/QvnEffectList.h"
#include "Lua/QvnEventFunction.h"
#include "Lua/QvnLuaSerializableObject.h"

namespace {
const char kSource[] = "QvnEffectList";
const char kEventFunctionClass[] = "EventFunction";
const char kEffectListClass[] = "EffectList";

CQvnEventFunction* Function(CLuaParams& p, const char* member)
{
    auto* function = p.GetObject<CQvnEventFunction>(kEventFunctionClass);
    // A script may keep a function that its list has ended since.
    if (!CQvnEventFunction::IsLive(function))
        LuaNullObjectError(p.m_pL, kSource, member);
    return function;
}

CQvnEffectList* List(CLuaParams& p, const char* member)
{
    auto* list = p.GetObject<CQvnEffectList>(kEffectListClass);
    if (!list)
        LuaNullObjectError(p.m_pL, kSource, member);
    return list;
}

CQvEString TextAt(lua_State* L, int index)
{
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    CQvEString result;
    result.AssignSubstring(text ? text : "", 0, static_cast<unsigned>(text ? length : 0));
    return result;
}

void PushText(CLuaParams& p, const CQvEString& text)
{
    lua_pushlstring(p.m_pL, text.c_str(), text.Length());
    ++p.m_iPushed;
}

int TypeAt(lua_State* L, int index) { return index <= lua_gettop(L) ? lua_type(L, index) : LUA_TNONE; }

// The typed pass of a value (at `at`) and an optional argument (at at + 1)
// through `pass`, by the Lua types of the two: a number or text value with no
// argument, a number or a text; anything else calls nothing and gives nothing.
template <class Pass> int PassValue(CLuaParams& p, int at, Pass&& pass)
{
    lua_State* L = p.m_pL;
    const int valueType = TypeAt(L, at);
    const int argumentType = TypeAt(L, at + 1);
    if (argumentType != LUA_TNONE && argumentType != LUA_TNUMBER && argumentType != LUA_TSTRING)
        return 0;
    if (valueType == LUA_TNUMBER)
    {
        const double value = lua_tonumber(L, at);
        if (argumentType == LUA_TNONE)
            p.PushNumber(pass.Number(value));
        else if (argumentType == LUA_TNUMBER)
            p.PushNumber(pass.Number(value, lua_tonumber(L, at + 1)));
        else
            p.PushNumber(pass.Number(value, TextAt(L, at + 1)));
    }
    else
    {
        const CQvEString value = TextAt(L, at);
        if (argumentType == LUA_TNONE)
            PushText(p, pass.Text(value));
        else if (argumentType == LUA_TNUMBER)
            PushText(p, pass.Text(value, lua_tonumber(L, at + 1)));
        else
            PushText(p, pass.Text(value, TextAt(L, at + 1)));
    }
    return p.m_iPushed;
}

bool IsValue(lua_State* L, int index)
{
    const int type = TypeAt(L, index);
    return type == LUA_TNUMBER || type == LUA_TSTRING;
}

// --- EventFunction --------------------------------------------------------------

struct SFunctionPass
{
    CQvnEventFunction* f;
    double Number(double v) { return f->Call(v); }
    double Number(double v, double a) { return f->Call(v, a); }
    double Number(double v, const CQvEString& a) { return f->Call(v, a); }
    CQvEString Text(const CQvEString& v) { return f->Call(v); }
    CQvEString Text(const CQvEString& v, double a) { return f->Call(v, a); }
    CQvEString Text(const CQvEString& v, const CQvEString& a) { return f->Call(v, a); }
};

int EventFunction_Clear(lua_State* L)
{
    CLuaParams p(L);
    Function(p, "QvnWrapEventFunction::_Clear")->Clear();
    return 0;
}

int EventFunction_ClearCache(lua_State* L)
{
    CLuaParams p(L);
    Function(p, "QvnWrapEventFunction::ClearCache")->ClearCache();
    return 0;
}

template <CQvnLuaSerializableObject* CQvnEventFunction::*Object>
int GetObjectProperty(CLuaParams& p, CQvnEventFunction* function)
{
    CQvnLuaSerializableObject* object = function->*Object;
    if (object && object->GetRef())
        object->GetRef()->Push(p.m_pL);
    else
        lua_pushnil(p.m_pL);
    ++p.m_iPushed;
    return p.m_iPushed;
}

int EventFunction_Call(lua_State* L)
{
    CLuaParams p(L);
    CQvnEventFunction* function = Function(p, "QvnWrapEventFunction::__call");
    if (!IsValue(L, 2))
    {
        // The rule may end this function: it is held across the call.
        function->Hold();
        function->event->Call();
        function->Unhold();
        return 0;
    }
    SFunctionPass pass{function};
    return PassValue(p, 2, pass);
}

// The key-collision counts of the cache's design tests leave nothing a script
// could see, so they compute nothing.
int EventFunction_TestCollisions(lua_State*) { return 0; }

void RegisterEventFunction();

CLuaClassTables s_tEventFunction;
const int s_iEventFunction =
    s_tEventFunction.Gc(LuaGcDeleteOwned)
        .Method("_Clear", EventFunction_Clear)
        .Method("ClearCache", EventFunction_ClearCache)
        .Property(
            LuaReadWrite<Function, "cacheable", LuaBool, &CQvnEventFunction::cacheable, &CQvnEventFunction::cacheable>)
        .Property(LuaReadWrite<Function, "addDayToKey", LuaBool, &CQvnEventFunction::addDayToKey,
                               &CQvnEventFunction::addDayToKey>)
        .Property(LuaSourceReadOnly<Function, "QvnWrapEventFunction", "event", LuaBody<"table">,
                                    GetObjectProperty<&CQvnEventFunction::event>, "QvnEffectList">)
        .Property(LuaSourceReadOnly<Function, "QvnWrapEventFunction", "index", LuaBody<"table">,
                                    GetObjectProperty<&CQvnEventFunction::index>, "QvnEffectList">)
        .Method("__call", EventFunction_Call)
        .ClassFunction("TestCollisionsInt", EventFunction_TestCollisions)
        .ClassFunction("TestCollisionsFloat", EventFunction_TestCollisions)
        .End();

void RegisterEventFunction() { s_tEventFunction.RegisterClass(kEventFunctionClass); }

// --- EffectList -----------------------------------------------------------------

struct SListPass
{
    CQvnEffectList* list;
    const CQvEString& name;
    double Number(double v) { return list->ApplyEffect(name, v); }
    double Number(double v, double a) { return list->ApplyEffect(name, v, a); }
    double Number(double v, const CQvEString& a) { return list->ApplyEffect(name, v, a); }
    CQvEString Text(const CQvEString& v) { return list->ApplyEffect(name, v); }
    CQvEString Text(const CQvEString& v, double a) { return list->ApplyEffect(name, v, a); }
    CQvEString Text(const CQvEString& v, const CQvEString& a) { return list->ApplyEffect(name, v, a); }
};

int EffectList_Clear(lua_State* L)
{
    CLuaParams p(L);
    List(p, "QvnWrapEffectList::Clear")->Clear();
    return 0;
}

int EffectList_Get(lua_State* L)
{
    CLuaParams p(L);
    CQvnEffectList* list = List(p, "QvnWrapEffectList::Get");
    const CQvEString name = CLuaParam(p);
    LuaPushObject(p, list->Get(name.c_str()), kEventFunctionClass);
    return p.m_iPushed;
}

int EffectList_Remove(lua_State* L)
{
    CLuaParams p(L);
    CQvnEffectList* list = List(p, "QvnWrapEffectList::Remove");
    const CQvEString name = CLuaParam(p);
    list->Remove(name.c_str());
    return 0;
}

int EffectList_Call(lua_State* L)
{
    CLuaParams p(L);
    CQvnEffectList* list = List(p, "QvnWrapEffectList::__call");
    const CQvEString name = CLuaParam(p);
    if (!IsValue(L, 3))
    {
        list->Call(name.c_str());
        return 0;
    }
    SListPass pass{list, name};
    return PassValue(p, 3, pass);
}

void RegisterEffectList();

CLuaClassTables s_tEffectList;
const int s_iEffectList = s_tEffectList.Gc(LuaGcDeleteOwned)
                              .Method("Clear", EffectList_Clear)
                              .Method("Get", EffectList_Get)
                              .Method("Remove", EffectList_Remove)
                              .Method("__call", EffectList_Call)
                              .End();

void RegisterEffectList() { s_tEffectList.RegisterClass(kEffectListClass); }
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterEventFunction() { RegisterEventFunction(); }
void QvnRegisterEffectList() { RegisterEffectList(); }
