// The program itself on a private X server: its window opens and runs the
// loop, a second copy is refused, closing the window ends it with 0, and a
// model given on the command line opens the viewer.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every trace file the runs wrote below `folder`, as one text.
std::string TraceTexts(const fs::path& folder)
{
    std::string all;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".html")
            all += ReadAll(it->path());
    return all;
}

// Windows come and go while the tree is searched; Xlib's own handler would end the test process there
// and leave the server holding the test runner's output open.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The child forgets the runner's output and dies with the test.
void DetachChild()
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
    CPrivateDisplay()
    {
        XSetErrorHandler(IgnoreXError);
        for (int n = 470 + getpid() % 400; n < 1000; ++n)
        {
            struct stat st;
            if (stat(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), &st) != 0 &&
                stat(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), &st) != 0)
            {
                m_iDisplay = n;
                break;
            }
        }
        if (!m_iDisplay)
            return;
        m_sName = ":" + std::to_string(m_iDisplay);
        m_iServer = fork();
        if (m_iServer == 0)
        {
            DetachChild();
            execl("/usr/bin/Xvfb", "Xvfb", m_sName.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(m_iDisplay);
        struct stat st;
        for (int i = 0; i < 100 && stat(socket.c_str(), &st) != 0; ++i)
            std::this_thread::sleep_for(50ms);
        if (stat(socket.c_str(), &st) == 0)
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

// Starts the program in `folder` with its own home and cache, on `display`; what it says on its error
// output goes to `errors` when given, and `setting` ("NAME=value") is added to its environment.
pid_t Start(const fs::path& folder, const std::string& display, const char* argument = nullptr,
            const fs::path* errors = nullptr, const char* setting = nullptr)
{
    const std::string program = std::string(QV_TEST_BINARY_DIR) + "/../qvendo";
    const pid_t child = fork();
    if (child == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", (folder / "home").c_str(), 1);
        setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        if (errors && !freopen(errors->c_str(), "w", stderr))
            _exit(125);
        if (setting)
            putenv(const_cast<char*>(setting));
        // The system's display libraries keep a little memory to the end; the exit code is the program's.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        alarm(300); // never hang the suite
        if (argument)
            execl(program.c_str(), "qvendo", argument, nullptr);
        else
            execl(program.c_str(), "qvendo", nullptr);
        _exit(127);
    }
    return child;
}

// The exit status, or -1 when the child did not end within `limit`.
int Wait(pid_t child, std::chrono::milliseconds limit)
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

// What a screenshot of the window holds, by the loading picture's colours.
struct SShot
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    double green = 0.0, navy = 0.0, white = 0.0;

    bool ShowsLoadingPicture() const { return green > 0.3 && navy > 0.05 && white > 0.002; }
};

SShot TakeShot(Display* display, Window window)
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
    size_t green = 0, navy = 0, white = 0;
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
        }
    XDestroyImage(image);
    const double n = double(shot.width) * double(shot.height);
    shot.green = double(green) / n;
    shot.navy = double(navy) / n;
    shot.white = double(white) / n;
    return shot;
}

// The child's exit status when it has ended, else -1 (it keeps running).
int ExitedWith(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, WNOHANG) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// Every crash report or dump file below `folder`.
std::vector<std::string> Reports(const fs::path& folder)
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
fs::path CopyGameFolder()
{
    char pattern[] = "/tmp/qvapp-XXXXXX";
    if (!mkdtemp(pattern))
        return {};
    const fs::path folder = pattern;
    fs::copy(fs::path(QV_SOURCE_DIR) / "game", folder, fs::copy_options::recursive);
    fs::create_directories(folder / "home");
    fs::create_directories(folder / "cache");
    const std::string models =
        "python3 " + std::string(QV_SOURCE_DIR) + "/tools/make_sample_models.py " + folder.string() + " >/dev/null";
    if (std::system(models.c_str()) != 0)
        return {};
    return folder;
}

// A started copy that a failed check left running would make the next start refused: it is killed.
struct SRunningCopy
{
    pid_t pid = -1;
    ~SRunningCopy()
    {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Starts the program as Start does and waits for its window. While another copy runs (other tests of the
// machine), the start is refused with 255 and tried again a little later. `ended` gets the exit status when
// the program ended without a window (else -1).
pid_t StartWithWindow(CPrivateDisplay& display, const fs::path& folder, Window& window, int& ended,
                      const char* argument = nullptr)
{
    for (int attempt = 0;; ++attempt)
    {
        const pid_t child = Start(folder, display.m_sName, argument);
        const auto end = std::chrono::steady_clock::now() + 90s;
        window = 0;
        ended = -1;
        while (ended < 0 && std::chrono::steady_clock::now() < end)
        {
            if ((window = display.FindWindow("qvendo", 500ms)))
                return child;
            ended = ExitedWith(child);
        }
        if (ended != 255 || attempt == 20)
            return child;
        std::this_thread::sleep_for(5s);
    }
}

// Runs the program to its end as Start does, trying again while another copy runs; its exit status.
int RunAlone(const fs::path& folder, const std::string& display, const fs::path* errors, const char* setting)
{
    for (int attempt = 0;; ++attempt)
    {
        const int status = Wait(Start(folder, display, nullptr, errors, setting), 90s);
        if (status != 255 || attempt == 20 || ReadAll(*errors).find("already running") == std::string::npos)
            return status;
        std::this_thread::sleep_for(5s);
    }
}

// One test for every run: the program refuses a second copy of itself, so
// its runs must not overlap other tests' runs.
TEST(AppWindowTest, RunsRefusesASecondCopyClosesWithZeroAndOpensTheViewer)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display;
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";

    const fs::path folder = CopyGameFolder();
    ASSERT_FALSE(folder.empty());

    Window window = 0;
    int ended = -1;
    SRunningCopy first{StartWithWindow(display, folder, window, ended)};
    ASSERT_NE(window, 0u) << "the window did not open; the program ended with " << ended;

    // The loading view is drawn while the start scene is read and stays up while the game starts.
    SShot loading;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!loading.ShowsLoadingPicture() && std::chrono::steady_clock::now() < end)
    {
        loading = TakeShot(display.m_pDisplay, window);
        if (!loading.ShowsLoadingPicture())
            std::this_thread::sleep_for(10ms);
    }
    // Kept next to the test binary to be looked at.
    const std::string picture = std::string(QV_TEST_BINARY_DIR) + "/app_window_loading_view.png";
    if (loading.width > 0)
        stbi_write_png(picture.c_str(), loading.width, loading.height, 3, loading.rgb.data(), loading.width * 3);
    EXPECT_TRUE(loading.ShowsLoadingPicture())
        << "no loading picture; green " << loading.green << ", navy " << loading.navy << ", white " << loading.white;

    // Then the main loop's frames replace it: nothing in the start scene draws, so they are the black clear colour.
    SShot running = loading;
    const auto later = std::chrono::steady_clock::now() + 90s;
    while (running.ShowsLoadingPicture() && ExitedWith(first.pid) < 0 && std::chrono::steady_clock::now() < later)
    {
        std::this_thread::sleep_for(100ms);
        running = TakeShot(display.m_pDisplay, window);
    }
    EXPECT_GT(running.width, 0);
    EXPECT_FALSE(running.ShowsLoadingPicture()) << "the loop drew no frame after the loading view";
    EXPECT_EQ(running.green + running.navy + running.white, 0.0);

    // A second copy is refused, and says so on one line.
    const fs::path said = folder / "second.txt";
    EXPECT_EQ(Wait(Start(folder, display.m_sName, nullptr, &said), 30s), 255) << "a second copy must be refused";
    const std::string second = ReadAll(said);
    EXPECT_EQ(second.rfind("qvendo: the game is already running", 0), 0u) << second;
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 1) << second;

    // Closing the window ends the program with 0, and a clean exit leaves no error in its trace and no report.
    display.Close(window);
    const auto closed = std::chrono::steady_clock::now();
    EXPECT_EQ(Wait(first.pid, 60s), 0);
    std::printf("[ time     ] the game ended %.1f s after its window was closed\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count());
    // The game's run traces so much that its trace keeps only its end; the viewer's run shows the start.
    const std::string trace = TraceTexts(folder / "cache");
    EXPECT_NE(trace.find("WM_DESTROY"), std::string::npos);
    for (const char* error : {"Error al Present", "Generando DUMP", "Termina la aplicaci"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
    EXPECT_TRUE(Reports(folder / "cache").empty()) << Reports(folder / "cache").front();

    // The viewer: the model given on the command line, in a scene of its own.
    fs::remove_all(folder / "cache");
    fs::create_directories(folder / "cache");
    Window viewerWindow = 0;
    SRunningCopy viewer{StartWithWindow(display, folder, viewerWindow, ended, "Models/Ball.qom")};
    ASSERT_NE(viewerWindow, 0u) << "the viewer ended with " << ended;
    std::this_thread::sleep_for(1000ms);
    display.Close(viewerWindow);
    EXPECT_EQ(Wait(viewer.pid, 60s), 0);
    const std::string viewerTrace = TraceTexts(folder / "cache");
    // The version banner heads the run's trace.
    EXPECT_NE(viewerTrace.find("Qvendo 1.0 v2.4.1.51"), std::string::npos);
    EXPECT_NE(viewerTrace.find("PreMainLoop"), std::string::npos);
    EXPECT_NE(viewerTrace.find("Entering loop"), std::string::npos);
    EXPECT_NE(viewerTrace.find("Visor 3D: 1 objetos"), std::string::npos);
    // The model given as "Models/Ball.qom" is loaded from the models folder (its shader is made for it).
    EXPECT_NE(viewerTrace.find("del modelo 'BALL.QOM'"), std::string::npos);
    EXPECT_NE(viewerTrace.find("WM_DESTROY"), std::string::npos);

    fs::remove_all(folder);
}

// A start that fails says why on one line and fails; a window size that cannot be made is repaired.
TEST(AppWindowTest, AFailedStartSaysWhyAndABadWindowSizeIsRepaired)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display;
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    const fs::path folder = CopyGameFolder();
    ASSERT_FALSE(folder.empty());

    // config.txt lives in the user's documents folder; a windowed size of -5 by -5 cannot be a window.
    const fs::path user = folder / "home" / "Documents" / "Qvendo Games" / "Qvendo";
    fs::create_directories(user);
    std::ofstream(user / "config.txt")
        << "\n{\n\tresolution video_resolution { -5 -5 }\n\tbool video_full_screen no\n}\n";
    int ended = -1;
    Window window = 0;
    SRunningCopy game{StartWithWindow(display, folder, window, ended)};
    ASSERT_NE(window, 0u) << "no window for a repaired size; the program ended with " << ended;
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display.m_pDisplay, window, &attributes));
    EXPECT_GE(attributes.width, 100);
    EXPECT_GE(attributes.height, 100);
    display.Close(window);
    EXPECT_EQ(Wait(game.pid, 60s), 0);

    // Without the OpenGL the device needs, the start fails, says why and ends with a failure.
    const fs::path said = folder / "failed.txt";
    const int status = RunAlone(folder, display.m_sName, &said, "MESA_GL_VERSION_OVERRIDE=2.1");
    const std::string text = ReadAll(said);
    EXPECT_NE(status, 0) << text;
    EXPECT_GT(status, 0) << "it did not end by itself";
    EXPECT_NE(text.find("qvendo: the game could not start: "), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    fs::remove_all(folder);
}

// Without a display the program says so on one line and fails at once.
TEST(AppWindowTest, WithoutADisplayTheProgramSaysSoAndFails)
{
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(QV_TEST_BINARY_DIR) + "/../qvendo 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char line[512];
    while (fgets(line, sizeof line, p))
        output += line;
    const int rc = pclose(p);
    EXPECT_EQ(output.rfind("qvendo: no display available", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(WEXITSTATUS(rc), 0);
}

} // namespace
