#include "Lua/QvnScriptEvent.h"

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaKeptMethods.h"
#include "Lua/QvnLua2JObject.h"

namespace {
// One text for both looks, so that the kept answer finds the name by it.
constexpr char kCallEvent[] = "CallEvent";

[[gnu::noinline]] bool OpenClassEvent(lua_State* L, void* object, const char* className, const char* name,
                                      CLuaParams& call)
{
    // Raw reads along the class and its bases: no script runs to find it, and
    // the empty handler pushes nothing at all (every footballer, every week).
    const int top = lua_gettop(L);
    CLuaParams opened(L, top, 1, true, 0);
    const int method = LuaPushClassMethod(opened, className, kCallEvent);
    if (method <= 0)
    {
        if (method == 0)
            ++CQvnScriptCall::s_uSkipped;
        return false;
    }
    // A class whose scripts handle no events at all.
    if (lua_type(L, -1) != LUA_TFUNCTION)
    {
        lua_settop(L, top);
        return false;
    }
    LuaPushObject(opened, object, className);
    opened.PushName(name);
    call = opened;
    return true;
}
} // namespace

bool QvnBeginClassEvent(void* object, const char* className, const char* name, CLuaParams& call)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L || !object || !className || !name)
        return false;
    // The empty handler kept from an earlier event, while neither the class
    // nor the registry's names were written since (every footballer, every
    // week): nothing is pushed or looked up. The last class's is checked
    // first, in place: a club's week asks it of each of its footballers.
    static const char* s_pUltimaClase = nullptr;
    static SLuaKeptEmptyMember s_tUltimoVacio;
    if (className == s_pUltimaClase && LuaKeptEmptyMemberHolds(s_tUltimoVacio))
    {
        ++CQvnScriptCall::s_uSkipped;
        return false;
    }
    if (LuaClassMethodKnownEmpty(L, className, kCallEvent, &s_tUltimoVacio))
    {
        s_pUltimaClase = className;
        ++CQvnScriptCall::s_uSkipped;
        return false;
    }
    return OpenClassEvent(L, object, className, name, call);
}
