#include "Lua/QvnScriptEvent.h"

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"

bool QvnBeginClassEvent(void* object, const char* className, const char* name, CLuaParams& call)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L || !object || !className || !name)
        return false;
    LuaBeginOpening(L);
    if (!lua_checkstack(L, 8))
        return false;
    const int base = lua_gettop(L);
    // Raw reads along the class and its bases: no script runs to find it.
    luaL_getmetatable(L, className);
    bool found = false;
    for (int depth = 0; depth < 32 && lua_istable(L, -1); ++depth)
    {
        LuaPushName(L, "CallEvent");
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1))
        {
            found = true;
            break;
        }
        lua_pop(L, 1);
        if (!lua_getmetatable(L, -1))
            break;
        lua_remove(L, -2);
    }
    if (!found || lua_type(L, -1) != LUA_TFUNCTION || LuaIsEmptyFunction(L, -1))
    {
        lua_settop(L, base);
        return false;
    }
    lua_remove(L, -2);
    call = CLuaParams(L, 0, 1, true, 1);
    LuaPushObject(call, object, className);
    LuaPushName(L, name);
    ++call.m_iPushed;
    call.m_iTop = lua_gettop(L);
    return true;
}
