// Typing into a text input on a real SDL window under a private Xvfb: the X
// server's key events become SDL's text and key events, the platform layer's
// window messages, the application's message procedure hands them to the
// interface, and the focused input takes them; Enter runs its handler.
#include <gtest/gtest.h>

#include "app/QvnApplication.h"
#include "platform/window/Window.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIInputText.h"

// Xlib's macros last: they would rename the engine's own words.
#include "app/AppRunSupport.h"

#include <X11/keysym.h>

#include <cstring>
#include <string>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

const char* const kTitle = "qvendo input text";

bool s_bEntered = false;
std::string s_sEntered;

void OnEnter(CQvEUIElement* e, void*)
{
    s_bEntered = true;
    s_sEntered = e->m_Caption.c_str();
}

// Key messages go through the application's own procedure, as in the game.
plat::LRESULT Procedure(plat::HWND window, UINT message, plat::WPARAM wParam, plat::LPARAM lParam)
{
    if (g_pApp && (message == plat::WM_KEYDOWN || message == plat::WM_KEYUP || message == plat::WM_CHAR))
        return g_pApp->MsgProc(window, message, wParam, lParam);
    return plat::DefWindowProc(window, message, wParam, lParam);
}

// The child: the window and the interface, until Enter or 60 s; the text entered goes to `out`.
int RunWindow(const std::string& display, int out)
{
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    CQvnApplication app("Test", nullptr, "/NOTRACE");
    plat::RegisterWindowProc(Procedure);
    plat::HWND window = plat::CreateWindow(kTitle, plat::WS_CAPTION | plat::WS_VISIBLE, 0, 0, 320, 200);
    if (!window)
        return 10;
    auto* input = new CQvEUIInputText(100, 100, 400, 40, "");
    input->SetCallbackSlot(CQvEUIElement::OnChangeValue, OnEnter, nullptr);
    g_pQvEUI->AddElement(input);
    g_pQvEUI->SetFocusElement(input);
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!s_bEntered && std::chrono::steady_clock::now() < end)
    {
        plat::MSG msg{};
        while (plat::PeekMessage(&msg, true))
            plat::DispatchMessage(&msg);
        g_pQvEUI->FrameMove(1.0f / 60.0f);
        std::this_thread::sleep_for(5ms);
    }
    const std::string text = s_bEntered ? s_sEntered : std::string("<no Enter>");
    if (write(out, text.data(), text.size()) < 0)
        return 12;
    plat::DestroyWindow(window);
    return s_bEntered ? 0 : 11;
}

} // namespace

TEST(UIInputTextWindowTest, TextTypedIntoTheWindowReachesTheInputAndEnterFiresItsHandler)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display;
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        DetachChild();
        close(pipes[0]);
        _exit(RunWindow(display.m_sName, pipes[1]));
    }
    close(pipes[1]);
    const Window window = display.FindWindow(kTitle, 30s);
    ASSERT_NE(window, 0u) << "the window did not open";
    // Let the window settle and map before typing.
    std::this_thread::sleep_for(300ms);
    // "Gol2" and a dot, which the input's default classes (digits and letters) refuse.
    PressKey(display.m_pDisplay, window, XK_g, ShiftMask);
    PressKey(display.m_pDisplay, window, XK_o);
    PressKey(display.m_pDisplay, window, XK_period);
    PressKey(display.m_pDisplay, window, XK_l);
    PressKey(display.m_pDisplay, window, XK_2);
    PressKey(display.m_pDisplay, window, XK_Return);

    std::string got;
    char buffer[256];
    for (ssize_t n; (n = read(pipes[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, size_t(n));
    close(pipes[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the window's process did not end by itself";
    EXPECT_EQ(WEXITSTATUS(status), 0) << got;
    EXPECT_EQ(got, "Gol2");
}
