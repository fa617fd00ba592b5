#pragma once
// The game's Lua host: the engine's host whose lines also go to the in-game
// Lua console, errors in their own colour.
#include "Lua/Lua/Lua.h"

class CQvnLua : public CLuaVM
{
public:
    void Print(const char* text) override;
    void PrintError(const char* text) override;
    void OnError(lua_State* L = nullptr) override;
};
