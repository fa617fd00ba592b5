#include "Lua/QvnLua.h"

#include <string>

#include "core/math/QvEMath.h"

namespace {
// 227/255, 116/255, 116/255.
const CQvEColor kErrorColor(0.8901961f, 0.45490196f, 0.45490196f, 1.0f);
const CQvEColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
} // namespace

void CQvnLua::Print(const char* text)
{
    CLuaVM::Print(text);
    if (IQvnLuaConsole* console = IQvnLuaConsole::Get())
        console->AddText((std::string("Lua> ") + (text ? text : "")).c_str());
}

void CQvnLua::PrintError(const char* text)
{
    CLuaVM::Print(text);
    if (IQvnLuaConsole* console = IQvnLuaConsole::Get())
    {
        console->SetPrintColor(kErrorColor);
        console->AddText(text);
        console->SetPrintColor(kWhite);
        console->OpenIfEnabled();
    }
}

void CQvnLua::OnError(lua_State* L)
{
    IQvnLuaConsole* console = IQvnLuaConsole::Get();
    if (console)
        console->SetPrintColor(kErrorColor);
    CLuaVM::OnError(L);
    // The error's printing may have changed the installed console.
    if ((console = IQvnLuaConsole::Get()))
    {
        console->SetPrintColor(kWhite);
        console->OpenIfEnabled();
    }
}
