#pragma once
// The game's Lua host: the engine's host whose lines also go to the in-game
// Lua console, errors in their own colour.
#include "Lua/Lua/Lua.h"

class CQvEColor;

// The in-game Lua console, as the host sees it. The console installs itself
// when the program starts; until then the lines go to the trace only.
class IQvnLuaConsole
{
public:
    // Splits the text at line feeds and appends each line in the print colour.
    virtual void AddText(const char* text) = 0;
    virtual void SetPrintColor(const CQvEColor& color) = 0;
    // Opens the console when the configuration allows it and none is open.
    virtual void OpenIfEnabled() = 0;

    static void Install(IQvnLuaConsole* console) { s_pConsole = console; }
    static IQvnLuaConsole* Get() { return s_pConsole; }

protected:
    ~IQvnLuaConsole() = default;

private:
    static inline IQvnLuaConsole* s_pConsole = nullptr;
};

class CQvnLua : public CLuaVM
{
public:
    void Print(const char* text) override;
    void PrintError(const char* text) override;
    void OnError(lua_State* L = nullptr) override;
};
