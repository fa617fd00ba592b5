#include "screens/QvnUIConsole.h"

#include <cstring>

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
