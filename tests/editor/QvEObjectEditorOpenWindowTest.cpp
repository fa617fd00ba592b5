// F6 held on the application's own window under a private Xvfb: the key
// reaches the input engine through SDL, the application's frame update opens
// the object editor on the first frame that sees it and no second one while
// the key stays down.
#include <gtest/gtest.h>

#include "app/AppWindowChild.h"
#include "app/QvnApplication.h"
#include "core/InputEngine.h"
#include "editor/QvEObjectEditor.h"
#include "platform/input/KeyCodes.h"
#include "platform/window/Window.h"
#include "ui/QvEUI.h"

// Xlib's macros last: they would rename the engine's own words.
#include "app/AppRunSupport.h"

#include <X11/keysym.h>

#include <cstdio>
#include <string>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

const char* const kTitle = "qvendo editor key";

// The child: the application's frames until F6 has been down and up again (or 30 s); what it saw goes to `out`
// as "<frames F6 was down> <editors made> <editor windows at the top level>".
int RunWindow(const std::string& display, int out)
{
    UseDisplay(display);
    CQvnApplication app("Test", nullptr, "/NOTRACE");
    plat::HWND window = OpenKeyWindow(kTitle);
    if (!window)
        return 10;
    app.m_hWnd = window;
    if (FAILED(g_pInputEngine->Init(nullptr, window, false)))
        return 12;
    // The interface's path of the frame update runs while an element is shown.
    g_pQvEUI->AddElement(new CQvEUIElement(0.0f, 0.0f, 100.0f, 100.0f, nullptr));
    int held = 0, made = 0, after = 0;
    const CQvEObjectEditor* seen = nullptr;
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (after < 10 && std::chrono::steady_clock::now() < end)
    {
        plat::MSG msg{};
        while (plat::PeekMessage(&msg, true))
            plat::DispatchMessage(&msg);
        app.FrameMove(1.0f / 60.0f);
        if (g_pInputEngine->IsKeyDown(plat::DIK_F6))
            ++held;
        else if (held > 0)
            ++after;
        if (CQvEObjectEditor::s_pCurrent && CQvEObjectEditor::s_pCurrent != seen)
        {
            seen = CQvEObjectEditor::s_pCurrent;
            ++made;
        }
        std::this_thread::sleep_for(5ms);
    }
    int windows = 0;
    for (uint32_t i = 0; i < g_pQvEUI->m_arrTopLevel.count; ++i)
        windows += g_pQvEUI->m_arrTopLevel[i]->m_Name == CQvEString("object_editor");
    const std::string text = std::to_string(held) + " " + std::to_string(made) + " " + std::to_string(windows);
    if (write(out, text.data(), text.size()) < 0)
        return 13;
    plat::DestroyWindow(window);
    return 0;
}

} // namespace

TEST(QvEObjectEditorOpenWindowTest, F6HeldForSeveralFramesOpensOneEditor)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    CPrivateDisplay display;
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    // Down for 300 ms: a good many frames of 5 ms and more.
    const SWindowChildRun run =
        RunWindowChild(display, kTitle, RunWindow, [&](Window window) { PressKey(display.m_pDisplay, window, XK_F6); });
    ASSERT_TRUE(run.windowFound) << "the window did not open";
    ASSERT_TRUE(run.exited) << "the window's process did not end by itself";
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int held = 0, made = 0, windows = 0;
    ASSERT_EQ(std::sscanf(run.output.c_str(), "%d %d %d", &held, &made, &windows), 3) << run.output;
    EXPECT_GE(held, 3) << "F6 stayed down for several frames";
    EXPECT_EQ(made, 1);
    EXPECT_EQ(windows, 1);
}
