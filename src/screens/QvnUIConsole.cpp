#include "screens/QvnUIConsole.h"

#include <cstring>

#include "Lua/QvnLua.h"

TQvEDArray<std::pair<CQvEString, CQvEColor>> g_arrConsoleLines;
CQvEColor g_tConsolePrintColor(1.0f, 1.0f, 1.0f, 1.0f);

void ConsoleAddText(const char* text)
{
    const char* p = text ? text : "";
    while (true)
    {
        const char* end = strchr(p, '\n');
        size_t len = end ? static_cast<size_t>(end - p) : strlen(p);
        CQvEString line;
        line.AssignSubstring(p, 0, static_cast<unsigned>(len));
        g_arrConsoleLines.Append(std::make_pair(line, g_tConsolePrintColor));
        if (!end)
            break;
        p = end + 1;
    }
}

// Pending: creates and opens the console window when enable_console is set
// and no console exists; the console window is not built yet.
void ConsoleOpenIfEnabled() {}

namespace {
// The Lua host's lines go to this console.
class CLuaConsole final : public IQvnLuaConsole
{
public:
    CLuaConsole() { Install(this); }
    void AddText(const char* text) override { ConsoleAddText(text); }
    void SetPrintColor(const CQvEColor& color) override { g_tConsolePrintColor = color; }
    void OpenIfEnabled() override { ConsoleOpenIfEnabled(); }
} s_luaConsole;
} // namespace
