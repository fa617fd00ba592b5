#include "platform/win/Dialogs.h"

#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <string>

#include "platform/win/Paths.h"

namespace plat {
namespace {

bool HasDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int AssertPolicy()
{
    const char* policy = std::getenv("QVENDO_ASSERT");
    if (policy && std::strcmp(policy, "always") == 0)
        return IDC_ASSERT_ALWAYS;
    if (policy && std::strcmp(policy, "debug") == 0)
        return IDC_ASSERT_DEBUG;
    return IDC_ASSERT_CONTINUE;
}

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// The display library turns SIGTERM and SIGINT into a quit event that a
// message box never reads: while one waits, they end the program as usual.
class CDefaultStopSignals
{
public:
    CDefaultStopSignals()
    {
        struct sigaction byDefault
        {
        };
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        sigaction(SIGTERM, &byDefault, &m_term);
        sigaction(SIGINT, &byDefault, &m_int);
    }
    ~CDefaultStopSignals()
    {
        sigaction(SIGTERM, &m_term, nullptr);
        sigaction(SIGINT, &m_int, nullptr);
    }
    CDefaultStopSignals(const CDefaultStopSignals&) = delete;
    CDefaultStopSignals& operator=(const CDefaultStopSignals&) = delete;

private:
    struct sigaction m_term
    {
    };
    struct sigaction m_int
    {
    };
};

} // namespace

bool HasDesktop()
{
    return HasDisplay() && (Set("XDG_CURRENT_DESKTOP") || Set("XDG_SESSION_DESKTOP") || Set("DESKTOP_SESSION"));
}

int MessageBox(const char* text, const char* caption, UINT flags)
{
    std::string body = TextToUtf8(text);
    std::string title = TextToUtf8(caption);
    Uint32 sdlFlags = (flags & 0xF0u) == MB_ICONERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    if (HasDesktop())
    {
        const CDefaultStopSignals stoppable;
        if (SDL_ShowSimpleMessageBox(sdlFlags, title.c_str(), body.c_str(), nullptr) == 0)
            return IDOK;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    return IDOK;
}

int AssertDialog(const char* expression, const char* file, const char* function, UINT line, bool* answeredByPerson)
{
    if (answeredByPerson)
        *answeredByPerson = false;
    std::string text = std::string("\nAssertion Failed!\n\nExpresión: ") + (expression ? expression : "") +
                       "\nFichero: " + (file ? file : "") + "\nFunción: " + (function ? function : "") +
                       "\nLínea: " + std::to_string(line);
    std::string message = TextToUtf8(text.c_str());
    if (HasDisplay())
    {
        const SDL_MessageBoxButtonData buttons[] = {
            {0, IDC_ASSERT_DEBUG, "Depurar"},
            {0, IDC_ASSERT_CONTINUE, "Continuar"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDC_ASSERT_ALWAYS, "Continuar Siempre"},
        };
        SDL_MessageBoxData data{};
        data.flags = SDL_MESSAGEBOX_ERROR;
        data.title = "Qv Assert";
        data.message = message.c_str();
        data.numbuttons = 3;
        data.buttons = buttons;
        int pressed = 0;
        if (SDL_ShowMessageBox(&data, &pressed) == 0)
        {
            if (answeredByPerson)
                *answeredByPerson = true;
            return pressed > 0 ? pressed : IDC_ASSERT_CONTINUE;
        }
    }
    int answer = AssertPolicy();
    std::fprintf(stderr, "Qv Assert:%s\n(%s)\n", message.c_str(),
                 answer == IDC_ASSERT_ALWAYS  ? "Continuar Siempre"
                 : answer == IDC_ASSERT_DEBUG ? "Depurar"
                                              : "Continuar");
    return answer;
}

bool IsDebuggerPresent()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return false;
    char row[256];
    bool traced = false;
    while (std::fgets(row, sizeof(row), status))
        if (std::strncmp(row, "TracerPid:", 10) == 0)
        {
            traced = std::atoi(row + 10) != 0;
            break;
        }
    std::fclose(status);
    return traced;
}

void DebugBreak()
{
    if (IsDebuggerPresent())
        std::raise(SIGTRAP);
}

} // namespace plat
