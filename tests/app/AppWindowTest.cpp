// The program itself on a private X server: its window opens and runs the
// loop on its first screen, a second copy is refused, closing the window ends it with 0, and a
// model given on the command line opens the viewer.
#include <gtest/gtest.h>

#include "app/AppRunSupport.h"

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
using namespace qvapp;

// One test for every run: the program refuses a second copy of itself, so
// its runs must not overlap other tests' runs.
// The trace of a viewer run on the file, opened in its window for a second and closed; empty when its window did
// not open.
std::string RunViewer(CPrivateDisplay& display, const fs::path& folder, const char* file)
{
    fs::remove_all(folder / "cache");
    fs::create_directories(folder / "cache");
    Window window = 0;
    int ended = -1;
    SRunningCopy viewer{StartWithWindow(display, folder, window, ended, file)};
    EXPECT_NE(window, 0u) << "the viewer of " << file << " ended with " << ended;
    if (window == 0)
        return std::string();
    std::this_thread::sleep_for(1000ms);
    display.Close(window);
    EXPECT_EQ(Wait(viewer.pid, 60s), 0);
    return TraceTexts(folder / "cache");
}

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

    // Then the main loop's frames show the first screen, the title's stand-in, on the title's background:
    // the same picture, drawn by the interface, never black frames.
    std::this_thread::sleep_for(3s);
    const SShot running = TakeShot(display.m_pDisplay, window);
    EXPECT_GT(running.width, 0);
    EXPECT_TRUE(running.ShowsLoadingPicture()) << "the first screen's background is not shown; green " << running.green
                                               << ", navy " << running.navy << ", white " << running.white;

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
    for (const char* error : {"Error al Present", "Generando DUMP", "Termina la aplicaci", "Event Leak"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
    EXPECT_TRUE(Reports(folder / "cache").empty()) << Reports(folder / "cache").front();

    // The viewer: the model given on the command line, in a scene of its own.
    const std::string viewerTrace = RunViewer(display, folder, "Models/Ball.qom");
    // The version banner heads the run's trace.
    EXPECT_NE(viewerTrace.find("Qvendo 1.0 v2.4.1.51"), std::string::npos);
    EXPECT_NE(viewerTrace.find("PreMainLoop"), std::string::npos);
    EXPECT_NE(viewerTrace.find("Entering loop"), std::string::npos);
    EXPECT_NE(viewerTrace.find("Visor 3D: 1 objetos"), std::string::npos);
    // The model given as "Models/Ball.qom" is loaded from the models folder (its shader is made for it).
    EXPECT_NE(viewerTrace.find("del modelo 'BALL.QOM'"), std::string::npos);
    EXPECT_NE(viewerTrace.find("WM_DESTROY"), std::string::npos);

    // A kit file: one player for each kit, each dressed by the match's kit builder in a model of his own.
    {
        std::ofstream kits(folder / "Kits.qvn");
        kits
            << "<equipos><equipo><player_home_shirt_template_file>KitPlayerTemplateAA</player_home_shirt_template_file>"
               "<player_home_shirt_col_a>C81E1E</player_home_shirt_col_a></equipo>"
               "<equipo><player_home_shirt_template_file>KitPlayerTemplateAB</player_home_shirt_template_file>"
               "<player_home_shirt_col_a>1E1EC8</player_home_shirt_col_a></equipo></equipos>";
    }
    const std::string kitTrace = RunViewer(display, folder, "Kits.qvn");
    EXPECT_NE(kitTrace.find("Visor 3D: 2 objetos"), std::string::npos);
    size_t dressed = 0;
    for (size_t at = kitTrace.find("en 'Jugador_0x"); at != std::string::npos;
         at = kitTrace.find("en 'Jugador_0x", at + 1))
        ++dressed;
    EXPECT_EQ(dressed, 2u) << "each kit dresses a model of its own";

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

    // A windowed size of -5 by -5 cannot be a window.
    WriteWindowedConfig(folder, -5, -5);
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

// A start without the game's data says why on one line and ends with 1; on a
// desktop the dialog also shows, and SIGTERM still ends the program.
TEST(AppWindowTest, AStartWithoutTheGameDataSaysWhyOnOneLineAndEndsWithOne)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display;
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    const fs::path folder = CopyGameFolder();
    ASSERT_FALSE(folder.empty());
    fs::remove(folder / "scene.qet");

    // The program's own line is the only one that is the program's; the sound
    // library may complain of a missing sound card on its own.
    auto programLines = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("qvendo:", 0) == 0 || line.rfind("Error:", 0) == 0)
                lines.push_back(line);
        return lines;
    };
    const std::string line = "qvendo: the game could not start: El fichero de escena 'scene.qet' no existe";
    const fs::path said = folder / "noscene.txt";
    EXPECT_EQ(RunAlone(folder, display.m_sName, &said, nullptr), 1);
    EXPECT_EQ(programLines(ReadAll(said)), std::vector<std::string>{line});

    // On a desktop the dialog shows where the display can show one (else the
    // start ends as above); SIGTERM ends the program under it.
    const fs::path onDesktop = folder / "desktop.txt";
    Window dialog = 0;
    int ended = -1;
    for (int attempt = 0; attempt < 20 && !dialog; ++attempt)
    {
        SRunningCopy game{Start(folder, display.m_sName, nullptr, &onDesktop, "XDG_CURRENT_DESKTOP=Test")};
        const auto end = std::chrono::steady_clock::now() + 90s;
        ended = -1;
        while (!dialog && ended < 0 && std::chrono::steady_clock::now() < end)
        {
            dialog = display.FindWindow("Error", 500ms);
            ended = ExitedWith(game.pid);
        }
        if (dialog)
        {
            kill(game.pid, SIGTERM);
            EXPECT_EQ(Wait(game.pid, 10s), 1000 + SIGTERM) << "SIGTERM did not end the program under its dialog";
            game.pid = -1;
        }
        else if (ended != 255)
            break;
        std::this_thread::sleep_for(5s); // another copy of the machine's tests runs
    }
    if (!dialog)
    {
        EXPECT_EQ(ended, 1) << "neither a dialog nor a failed start";
        const std::vector<std::string> lines = programLines(ReadAll(onDesktop));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), line);
    }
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
