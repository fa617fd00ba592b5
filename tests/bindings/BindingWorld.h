#pragma once
// The club test world with what the binding tests share: objects pushed as
// the program pushes them, and the classes of the scripts' side that a test
// only needs to pass the class check.
#include <string>

#include "Lua/Lua/LuaParams.h"
#include "club/ClubTestWorld.h"

class BindingWorld : public ClubWorld
{
protected:
    // The object as the Lua global `name`, pushed as a reference.
    void Expose(const char* name, void* object, const char* className)
    {
        CLuaParams p(m_tHost.L(), lua_gettop(m_tHost.L()), 1, false, 0);
        LuaPushObject(p, object, className);
        lua_setglobal(m_tHost.L(), name);
    }

    // A class whose objects pass the class check, where its binding is not
    // the one under test.
    void DeclareClass(const char* className)
    {
        luaL_newmetatable(m_tHost.L(), className);
        lua_pop(m_tHost.L(), 1);
    }

    // Whether running the chunk fails with an error holding `text`.
    bool Fails(const std::string& chunk, const std::string& text)
    {
        return m_tHost.Run(chunk).find(text) != std::string::npos;
    }
};
