#include "platform/win/Dialogs.h"

#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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

// The children of the thread that shows a box, as "/proc/.../children" lists
// them: the display library shows its box from a child process (or a helper
// program), which must not stay on the screen when the program ends.
char s_szChildren[64];
pid_t s_arrEarlier[64]; // the children the thread had before the box
int s_iEarlier = 0;

// The pids of a children list, at most `capacity`; safe in a signal handler.
int ReadChildren(pid_t* pids, int capacity)
{
    const int fd = ::open(s_szChildren, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[1024];
    const ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    int count = 0;
    pid_t pid = 0;
    for (ssize_t i = 0; i <= n && count < capacity; ++i)
    {
        if (i < n && text[i] >= '0' && text[i] <= '9')
        {
            pid = pid * 10 + (text[i] - '0');
            continue;
        }
        if (pid > 0)
            pids[count++] = pid;
        pid = 0;
    }
    return count;
}

// SIGTERM or SIGINT while a box waits: the box goes, and the signal ends the
// program as it does by default.
void EndWithTheBox(int signal)
{
    pid_t now[64];
    const int count = ReadChildren(now, 64);
    int ending = 0;
    for (int i = 0; i < count; ++i)
    {
        bool earlier = false;
        for (int j = 0; j < s_iEarlier && !earlier; ++j)
            earlier = s_arrEarlier[j] == now[i];
        if (!earlier && ::kill(now[i], SIGTERM) == 0)
            now[ending++] = now[i];
    }
    // The box is gone from the screen when the program is: up to a second for it to end.
    for (int waited = 0; ending > 0 && waited < 100; ++waited)
    {
        int left = 0;
        for (int i = 0; i < ending; ++i)
            if (::waitpid(now[i], nullptr, WNOHANG) == 0)
                now[left++] = now[i];
        ending = left;
        const timespec tick{0, 10 * 1000 * 1000};
        if (ending > 0)
            ::nanosleep(&tick, nullptr);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// The display library turns SIGTERM and SIGINT into a quit event that a
// message box never reads: while one waits, they end the program.
class CStopSignalsEndTheBox
{
public:
    CStopSignalsEndTheBox()
    {
        std::snprintf(s_szChildren, sizeof s_szChildren, "/proc/self/task/%d/children", static_cast<int>(::gettid()));
        s_iEarlier = ReadChildren(s_arrEarlier, 64);
        struct sigaction ending
        {
        };
        ending.sa_handler = EndWithTheBox;
        sigemptyset(&ending.sa_mask);
        sigaction(SIGTERM, &ending, &m_term);
        sigaction(SIGINT, &ending, &m_int);
    }
    ~CStopSignalsEndTheBox()
    {
        sigaction(SIGTERM, &m_term, nullptr);
        sigaction(SIGINT, &m_int, nullptr);
    }
    CStopSignalsEndTheBox(const CStopSignalsEndTheBox&) = delete;
    CStopSignalsEndTheBox& operator=(const CStopSignalsEndTheBox&) = delete;

private:
    struct sigaction m_term
    {
    };
    struct sigaction m_int
    {
    };
};

// The text with each of its lines broken at spaces to at most `width`
// characters (UTF-8), as a message box wraps what does not fit its width.
std::string Wrapped(const std::string& text, size_t width)
{
    std::string out;
    size_t column = 0, lastSpace = std::string::npos, columnAtSpace = 0;
    for (char c : text)
    {
        if (c == '\n')
        {
            out += c;
            column = 0;
            lastSpace = std::string::npos;
            continue;
        }
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++column;
        if (c == ' ')
        {
            lastSpace = out.size();
            columnAtSpace = column;
        }
        out += c;
        if (column > width && lastSpace != std::string::npos)
        {
            out[lastSpace] = '\n';
            column -= columnAtSpace;
            lastSpace = std::string::npos;
        }
    }
    return out;
}

} // namespace

bool HasDesktop()
{
    return HasDisplay() && (Set("XDG_CURRENT_DESKTOP") || Set("XDG_SESSION_DESKTOP") || Set("DESKTOP_SESSION"));
}

int MessageBox(const char* text, const char* caption, UINT flags, EMessageBoxWhere where)
{
    std::string body = TextToUtf8(text);
    std::string title = TextToUtf8(caption);
    Uint32 sdlFlags = (flags & 0xF0u) == MB_ICONERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    if (where == EMessageBoxWhere::AnyDisplay ? HasDisplay() : HasDesktop())
    {
        const CStopSignalsEndTheBox stoppable;
        if (SDL_ShowSimpleMessageBox(sdlFlags, title.c_str(), Wrapped(body, 72).c_str(), nullptr) == 0)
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
