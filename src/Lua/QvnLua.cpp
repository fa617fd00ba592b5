#include "Lua/QvnLua.h"

#include "screens/QvnUIConsole.h"

namespace
{
// 227/255, 116/255, 116/255.
const CQvEColor kErrorColor(0.8901961f, 0.45490196f, 0.45490196f, 1.0f);
const CQvEColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
} // namespace

void CQvnLua::Print(const char* text)
{
    CLuaVM::Print(text);
    ConsoleAddText(text);
}

void CQvnLua::PrintError(const char* text)
{
    CLuaVM::Print(text);
    g_tConsolePrintColor = kErrorColor;
    ConsoleAddText(text);
    g_tConsolePrintColor = kWhite;
    ConsoleOpenIfEnabled();
}

void CQvnLua::OnError(lua_State* L)
{
    g_tConsolePrintColor = kErrorColor;
    CLuaVM::OnError(L);
    g_tConsolePrintColor = kWhite;
    ConsoleOpenIfEnabled();
}
