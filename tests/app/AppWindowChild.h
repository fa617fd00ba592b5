#pragma once
// The child process of a window test that runs the application's pieces in
// this test program: it draws on the private display and hands the window's
// key messages to the application's own procedure, as in the game.
#include <cstdlib>
#include <string>

#include "app/QvnApplication.h"
#include "platform/window/Window.h"

namespace qvapp {

inline plat::LRESULT ForwardKeysToApp(plat::HWND window, UINT message, plat::WPARAM wParam, plat::LPARAM lParam)
{
    if (g_pApp && (message == plat::WM_KEYDOWN || message == plat::WM_KEYUP || message == plat::WM_CHAR))
        return g_pApp->MsgProc(window, message, wParam, lParam);
    return plat::DefWindowProc(window, message, wParam, lParam);
}

// Before anything opens a window: the private display, never a Wayland one.
inline void UseDisplay(const std::string& display)
{
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
}

// A small window with the application's key procedure; null when it could not be made.
inline plat::HWND OpenKeyWindow(const char* title)
{
    plat::RegisterWindowProc(ForwardKeysToApp);
    return plat::CreateWindow(title, plat::WS_CAPTION | plat::WS_VISIBLE, 0, 0, 320, 200);
}

} // namespace qvapp
