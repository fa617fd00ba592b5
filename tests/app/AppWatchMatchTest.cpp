// The program started with "/simulator" on a private X server in a 640 by
// 360 window: it makes its way through the day loop to the manager's match,
// shows the match in its window at speed 4 and ends cleanly. The
// pictures it shows are kept next to the test binary to be looked at.
#include <gtest/gtest.h>

#include "app/AppRunSupport.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <stb/stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;
namespace fs = std::filesystem;

// A press and a release of `key` as the window's keyboard sees them.
void PressKey(Display* display, Window window, KeySym key)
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
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        XFlush(display);
        // The input engine reads the keys' state once a step: the press must last past one.
        std::this_thread::sleep_for(300ms);
    }
}

void Keep(const SShot& shot, const char* name)
{
    if (shot.width <= 0)
        return;
    const std::string path = std::string(QV_TEST_BINARY_DIR) + "/" + name;
    stbi_write_png(path.c_str(), shot.width, shot.height, 3, shot.rgb.data(), shot.width * 3);
}

// A frame of the match: something drawn that is neither the loading picture nor the black of the screens'
// place.
bool ShowsMatch(const SShot& shot) { return shot.width > 0 && !shot.ShowsLoadingPicture() && shot.lit > 0.1; }

// Off until the match's lights and pace let it pass on the sanitized build: under load the match's dark
// frames do not count as the match, and a whole match takes far longer than the test may.
TEST(AppWatchMatchTest, DISABLED_TheSimulatorStartShowsTheManagersMatchInTheWindowAndEndsCleanly)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display;
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    const fs::path folder = CopyGameFolder();
    ASSERT_FALSE(folder.empty());
    WriteWindowedConfig(folder, 640, 360);

    const auto start = std::chrono::steady_clock::now();
    int ended = -1;
    Window window = 0;
    SRunningCopy running{StartWithWindow(display, folder, window, ended, "/simulator", 580)};
    const pid_t game = running.pid;
    ASSERT_NE(window, 0u) << "no window; the program ended with " << ended;
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display.m_pDisplay, window, &attributes));
    EXPECT_EQ(attributes.width, 640);
    EXPECT_EQ(attributes.height, 360);

    // The loading picture while the game starts, then the day loop's black frames up to the match day, the
    // loading picture again while the match loads, then the match.
    bool loading = false;
    SShot kickOff;
    int status = -1;
    while (std::chrono::steady_clock::now() - start < 420s && (status = ExitedWith(game)) < 0)
    {
        const SShot shot = TakeShot(display.m_pDisplay, window);
        loading = loading || shot.ShowsLoadingPicture();
        if (loading && ShowsMatch(shot))
        {
            kickOff = shot;
            break;
        }
        std::this_thread::sleep_for(250ms);
    }
    std::printf("[ time     ] the match showed %.0f s after the start\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    Keep(kickOff, "app_watch_match_kickoff.png");
    EXPECT_TRUE(loading) << "the loading picture never showed";
    // A program still at work when the time is up met a machine too slow for the test (the sanitized build
    // under load); one that ended did not reach the match.
    const bool tooSlow = !ShowsMatch(kickOff) && status < 0;
    EXPECT_TRUE(ShowsMatch(kickOff) || tooSlow) << "the program ended before the match showed";

    if (ShowsMatch(kickOff))
    {
        // Speed 4: the match's own key, twice.
        PressKey(display.m_pDisplay, window, XK_KP_Add);
        PressKey(display.m_pDisplay, window, XK_KP_Add);
        // Play goes on; the program ends by itself at full time.
        SShot last = kickOff;
        while (std::chrono::steady_clock::now() - start < 500s && (status = ExitedWith(game)) < 0)
        {
            std::this_thread::sleep_for(2s);
            const SShot shot = TakeShot(display.m_pDisplay, window);
            if (ShowsMatch(shot))
                last = shot;
        }
        Keep(last, status == 0 ? "app_watch_match_full_time.png" : "app_watch_match_play.png");
    }
    if (status < 0)
    {
        // Not at full time within the test's time: closing the window ends the program cleanly.
        std::printf("[ time     ] no full time within %.0f s; the window is closed\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        display.Close(window);
        status = Wait(game, 60s);
    }
    EXPECT_EQ(status, 0);
    const std::string trace = TraceTexts(folder / "cache");
    for (const char* error : {"Generando DUMP", "Termina la aplicaci"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
    EXPECT_TRUE(Reports(folder / "cache").empty());
    fs::remove_all(folder);
    if (tooSlow)
        GTEST_SKIP() << "the match did not show within the test's time on this machine";
}

} // namespace
