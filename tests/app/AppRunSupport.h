// Running the program itself on a private X server: the server, the start
// and end of the program in a copy of the game's folder, its traces.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qvapp {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every trace file the runs wrote below `folder`, as one text.
inline std::string TraceTexts(const fs::path& folder)
{
    std::string all;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".html")
            all += ReadAll(it->path());
    // The trace escapes "<", ">" and "&" for its page: read back as written, so "Lua> ERROR" is found.
    std::string text;
    text.reserve(all.size());
    static const std::pair<std::string, char> kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
    for (size_t i = 0; i < all.size();)
    {
        const auto* e = std::find_if(std::begin(kEntities), std::end(kEntities), [&](const auto& entity) {
            return all.compare(i, entity.first.size(), entity.first) == 0;
        });
        text += e != std::end(kEntities) ? e->second : all[i];
        i += e != std::end(kEntities) ? e->first.size() : 1;
    }
    return text;
}

// Windows come and go while the tree is searched; Xlib's own handler would end the test process there
// and leave the server holding the test runner's output open.
inline int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The child forgets the runner's output and dies with the test.
inline void DetachChild()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0)
    {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        close(quiet);
    }
}

// A private Xvfb for the test's life.
class CPrivateDisplay
{
public:
    // The server's one screen is `width` by `height`.
    explicit CPrivateDisplay(int width = 800, int height = 600)
    {
        XSetErrorHandler(IgnoreXError);
        // The server picks a free display number itself and says which once it takes connections: a number
        // chosen here would race another test's server (the runs of separate process namespaces even share
        // their process ids).
        int ready[2];
        if (pipe(ready) != 0)
            return;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const std::string fd = std::to_string(ready[1]);
        m_iServer = fork();
        if (m_iServer == 0)
        {
            close(ready[0]);
            DetachChild();
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                  nullptr);
            _exit(127);
        }
        close(ready[1]);
        if (m_iServer < 0)
        {
            close(ready[0]);
            return;
        }
        std::string number;
        pollfd wait{ready[0], POLLIN, 0};
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end)
        {
            char c[16];
            if (poll(&wait, 1, 100) <= 0)
                continue;
            const ssize_t got = read(ready[0], c, sizeof c);
            if (got <= 0)
                break;
            number.append(c, size_t(got));
        }
        close(ready[0]);
        if (number.empty() || number.find('\n') == std::string::npos)
            return;
        m_iDisplay = std::atoi(number.c_str());
        m_sName = ":" + std::to_string(m_iDisplay);
        m_pDisplay = XOpenDisplay(m_sName.c_str());
    }
    ~CPrivateDisplay()
    {
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
        if (m_iServer > 0)
        {
            kill(m_iServer, SIGTERM);
            waitpid(m_iServer, nullptr, 0);
        }
    }
    bool Ready() const { return m_pDisplay != nullptr; }

    // The top-level window titled `title`, waiting up to `limit`.
    Window FindWindow(const char* title, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        do
        {
            if (Window w = Search(DefaultRootWindow(m_pDisplay), title))
                return w;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < end);
        return 0;
    }

    // What the window manager's close button sends.
    void Close(Window w)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(m_pDisplay, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(m_pDisplay, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_pDisplay, w, False, NoEventMask, &e);
        XFlush(m_pDisplay);
    }

    // The server goes away under its clients, as when it crashes. This side's
    // own connection is dropped unused: a word on it now would end the test.
    void Kill()
    {
        if (m_iServer > 0)
        {
            kill(m_iServer, SIGKILL);
            waitpid(m_iServer, nullptr, 0);
            m_iServer = -1;
        }
        m_pDisplay = nullptr;
    }

    Display* m_pDisplay = nullptr;
    std::string m_sName;

private:
    Window Search(Window w, const char* title)
    {
        char* name = nullptr;
        if (XFetchName(m_pDisplay, w, &name) && name)
        {
            const bool match = std::string(name) == title;
            XFree(name);
            if (match)
                return w;
        }
        // The display library's message boxes name their window in UTF-8 only.
        Atom type = 0;
        int format = 0;
        unsigned long length = 0, after = 0;
        unsigned char* utf8 = nullptr;
        if (XGetWindowProperty(m_pDisplay, w, XInternAtom(m_pDisplay, "_NET_WM_NAME", False), 0, 256, False,
                               XInternAtom(m_pDisplay, "UTF8_STRING", False), &type, &format, &length, &after,
                               &utf8) == Success &&
            utf8)
        {
            const bool match = format == 8 && std::string(reinterpret_cast<char*>(utf8), length) == title;
            XFree(utf8);
            if (match)
                return w;
        }
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree(m_pDisplay, w, &root, &parent, &children, &count))
        {
            for (unsigned int i = 0; i < count && !found; ++i)
                found = Search(children[i], title);
            if (children)
                XFree(children);
        }
        return found;
    }

    int m_iDisplay = 0;
    pid_t m_iServer = -1;
};

// A press and a release of `key` (with the modifier `state`) as the window's keyboard sees them. The input
// engine reads the keys' state once a step: each event lasts past one.
inline void PressKey(Display* display, Window window, KeySym key, unsigned int state = 0)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, key);
    for (const int type : {KeyPress, KeyRelease})
    {
        XEvent e{};
        e.xkey.type = type;
        e.xkey.display = display;
        e.xkey.window = window;
        e.xkey.root = DefaultRootWindow(display);
        e.xkey.time = CurrentTime;
        e.xkey.same_screen = True;
        e.xkey.keycode = code;
        e.xkey.state = state;
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        XFlush(display);
        std::this_thread::sleep_for(300ms);
    }
}

// The program this test tree built.
inline std::string TestedProgram() { return std::string(QV_TEST_BINARY_DIR) + "/../qvendo"; }

// Starts `program` (by default the program this test tree built) in `folder` with its own home, cache and
// runtime folder (so its own lock: copies of other tests never block it), on `display`; what it says on its
// error output goes to `errors` when given, and `setting` ("NAME=value") is added to its environment, and
// each of `settings`. It is killed after `limit` seconds. `beforeStart` runs in the child right before the
// program replaces it.
inline pid_t Start(const fs::path& folder, const std::string& display, const char* argument = nullptr,
                   const fs::path* errors = nullptr, const char* setting = nullptr, unsigned limit = 300,
                   const std::string& executable = {}, const std::vector<std::string>& settings = {},
                   void (*beforeStart)() = nullptr)
{
    const std::string program = executable.empty() ? TestedProgram() : executable;
    const pid_t child = fork();
    if (child == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A group of its own: what the copy starts (a message box's process) goes with it.
        setpgid(0, 0);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", (folder / "home").c_str(), 1);
        setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        // A virtual display is no desktop, whatever the runner's session is.
        for (const char* desktop : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION"})
            unsetenv(desktop);
        if (errors && !freopen(errors->c_str(), "w", stderr))
            _exit(125);
        if (setting)
            putenv(const_cast<char*>(setting));
        for (const std::string& extra : settings)
        {
            const size_t equals = extra.find('=');
            if (equals != std::string::npos)
                setenv(extra.substr(0, equals).c_str(), extra.substr(equals + 1).c_str(), 1);
        }
        // The system's display libraries keep a little memory to the end; the exit code is the program's.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        alarm(limit); // never hang the suite
        if (beforeStart)
            beforeStart();
        if (argument)
            execl(program.c_str(), "qvendo", argument, nullptr);
        else
            execl(program.c_str(), "qvendo", nullptr);
        _exit(127);
    }
    return child;
}

// The exit status, or -1 when the child did not end within `limit`.
inline int Wait(pid_t child, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        std::this_thread::sleep_for(50ms);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

// The child's exit status when it has ended, else -1 (it keeps running).
inline int ExitedWith(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, WNOHANG) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// Every crash report or dump file below `folder`.
inline std::vector<std::string> Reports(const fs::path& folder)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (name.find("_Dump.zip") != std::string::npos || it->path().extension() == ".dmp")
            found.push_back(name);
    }
    return found;
}

// A copy of the game's working folder with the sample models: the runs must not write into the sources.
inline fs::path CopyGameFolder()
{
    char pattern[] = "/tmp/qvapp-XXXXXX";
    if (!mkdtemp(pattern))
        return {};
    const fs::path folder = pattern;
    fs::copy(fs::path(QV_SOURCE_DIR) / "game", folder, fs::copy_options::recursive);
    fs::create_directories(folder / "home");
    fs::create_directories(folder / "cache");
    fs::create_directory(folder / "run");
    fs::permissions(folder / "run", fs::perms::owner_all, fs::perm_options::replace);
    const std::string models =
        "python3 " + std::string(QV_SOURCE_DIR) + "/tools/make_sample_models.py " + folder.string() + " >/dev/null";
    if (std::system(models.c_str()) != 0)
        return {};
    return folder;
}

// A private X server and a copy of the game's folder for each test. A failed test keeps the folder: its
// trace and any crash report tell what happened.
class CDisplayAndFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            GTEST_SKIP() << "no Xvfb on this machine";
        if (!m_tDisplay.Ready())
            GTEST_SKIP() << "Xvfb did not start";
        m_tFolder = CopyGameFolder();
        ASSERT_FALSE(m_tFolder.empty());
    }
    void TearDown() override
    {
        if (m_tFolder.empty())
            return;
        if (HasFailure())
            std::printf("[ kept     ] %s\n", m_tFolder.c_str());
        else
            fs::remove_all(m_tFolder);
    }
    CPrivateDisplay m_tDisplay;
    fs::path m_tFolder;
};

// config.txt in the user's documents folder of a copy of the game's folder: a window of `width` by `height`,
// and the typed keys of `extra` (one a line) when given.
inline void WriteWindowedConfig(const fs::path& folder, int width, int height, const char* extra = "")
{
    const fs::path user = folder / "home" / "Documents" / "Qvendo Games" / "Qvendo";
    fs::create_directories(user);
    std::ofstream(user / "config.txt") << "\n{\n\tresolution video_resolution { " << width << " " << height
                                       << " }\n\tbool video_full_screen no\n"
                                       << extra << "}\n";
}

// A started copy that a failed check left running would make the next start refused: it is killed, with
// whatever it started (an orphan holding the test's output open keeps CTest waiting).
struct SRunningCopy
{
    pid_t pid = -1;
    ~SRunningCopy()
    {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0)
        {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Starts the program as Start does and waits for its window. `ended` gets the exit status when the program
// ended without a window (else -1). The program is killed after `limit` seconds; `settings` ("NAME=value")
// join its environment.
inline pid_t StartWithWindow(CPrivateDisplay& display, const fs::path& folder, Window& window, int& ended,
                             const char* argument = nullptr, unsigned limit = 300, const std::string& executable = {},
                             const std::vector<std::string>& settings = {})
{
    const pid_t child = Start(folder, display.m_sName, argument, nullptr, nullptr, limit, executable, settings);
    const auto end = std::chrono::steady_clock::now() + 90s;
    window = 0;
    ended = -1;
    while (ended < 0 && std::chrono::steady_clock::now() < end)
    {
        if ((window = display.FindWindow("qvendo", 500ms)))
            return child;
        ended = ExitedWith(child);
    }
    return child;
}

// What a screenshot of the window holds, by the loading picture's colours.
struct SShot
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    double green = 0.0, navy = 0.0, white = 0.0;
    // The share of pixels with a channel above 48: what is not near black.
    double lit = 0.0;

    bool ShowsLoadingPicture() const { return green > 0.3 && navy > 0.05 && white > 0.002; }
};

inline SShot TakeShot(Display* display, Window window)
{
    SShot shot;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width <= 0 || attributes.height <= 0)
        return shot;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.rgb.reserve(size_t(shot.width) * size_t(shot.height) * 3);
    size_t green = 0, navy = 0, white = 0, lit = 0;
    auto near = [](int r, int g, int b, int R, int G, int B) {
        return std::abs(r - R) <= 12 && std::abs(g - G) <= 12 && std::abs(b - B) <= 12;
    };
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
        {
            const unsigned long p = XGetPixel(image, x, y);
            const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
            shot.rgb.insert(shot.rgb.end(), {uint8_t(r), uint8_t(g), uint8_t(b)});
            // The picture's two mown greens, its navy bands and its white lines and letters.
            green += near(r, g, b, 46, 125, 50) || near(r, g, b, 56, 142, 60);
            navy += near(r, g, b, 11, 30, 63);
            white += r > 235 && g > 235 && b > 235;
            lit += r > 48 || g > 48 || b > 48;
        }
    XDestroyImage(image);
    const double n = double(shot.width) * double(shot.height);
    shot.green = double(green) / n;
    shot.navy = double(navy) / n;
    shot.white = double(white) / n;
    shot.lit = double(lit) / n;
    return shot;
}

// A child process that opens a window titled `title` on the private display and runs `body` (the display's
// name, a pipe to write its findings to); this process acts on the window with `drive` once it shows.
struct SWindowChildRun
{
    bool windowFound = false;
    bool exited = false;
    int exitCode = -1;
    std::string output;
};

template <class Body, class Drive>
inline SWindowChildRun RunWindowChild(CPrivateDisplay& display, const char* title, Body body, Drive drive)
{
    SWindowChildRun run;
    int pipes[2];
    if (pipe(pipes) != 0)
        return run;
    const pid_t child = fork();
    if (child < 0)
        return run;
    if (child == 0)
    {
        DetachChild();
        close(pipes[0]);
        _exit(body(display.m_sName, pipes[1]));
    }
    close(pipes[1]);
    const Window window = display.FindWindow(title, 30s);
    run.windowFound = window != 0;
    if (run.windowFound)
    {
        // Let the window settle and map before it is driven.
        std::this_thread::sleep_for(300ms);
        drive(window);
    }
    else
        kill(child, SIGKILL);
    char buffer[256];
    for (ssize_t n; (n = read(pipes[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, size_t(n));
    close(pipes[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace qvapp
