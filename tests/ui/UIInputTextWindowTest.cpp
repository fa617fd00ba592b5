// Typing into a text input on a real SDL window under a private Xvfb: the X
// server's key events become SDL's text and key events, the platform layer's
// window messages, the application's message procedure hands them to the
// interface, and the focused input takes them; Enter runs its handler.
#include <gtest/gtest.h>

#include "app/AppWindowChild.h"
#include "app/QvnApplication.h"
#include "platform/window/Window.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIInputText.h"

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

void OnEnterUIInputTextWindow(CQvEUIElement* e, void*)
{
    s_bEntered = true;
    s_sEntered = e->m_Caption.c_str();
}

// The child: the window and the interface, until Enter or 60 s; the text entered goes to `out`.
int RunWindow(const std::string& display, int out)
{
    UseDisplay(display);
    CQvnApplication app("Test", nullptr, "/NOTRACE");
    plat::HWND window = OpenKeyWindow(kTitle);
    if (!window)
        return 10;
    auto* input = new CQvEUIInputText(100, 100, 400, 40, "");
    input->SetCallbackSlot(CQvEUIElement::OnChangeValue, OnEnterUIInputTextWindow, nullptr);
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
    // "Gol2" and a dot, which the input's default classes (digits and letters) refuse.
    const SWindowChildRun run = RunWindowChild(display, kTitle, RunWindow, [&](Window window) {
        PressKey(display.m_pDisplay, window, XK_g, ShiftMask);
        PressKey(display.m_pDisplay, window, XK_o);
        PressKey(display.m_pDisplay, window, XK_period);
        PressKey(display.m_pDisplay, window, XK_l);
        PressKey(display.m_pDisplay, window, XK_2);
        PressKey(display.m_pDisplay, window, XK_Return);
    });
    ASSERT_TRUE(run.windowFound) << "the window did not open";
    ASSERT_TRUE(run.exited) << "the window's process did not end by itself";
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "Gol2");
}
