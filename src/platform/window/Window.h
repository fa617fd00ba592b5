#pragma once
// The application window and its message queue, on SDL2: one top-level
// window whose SDL events are turned into the window messages the
// application's window procedure expects, plus the few system settings and
// queries around a window (work area, screen size, computer name, the
// accessibility shortcut settings, the process list).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/KeyCodes.h"
#include "platform/win/Cursor.h"
#include "platform/win/WinTypes.h"

namespace plat {

using HWND = void*;
using WPARAM = uint64_t;
using LPARAM = int64_t;
using LRESULT = int64_t;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct MSG
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Messages.
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;

// WM_SYSCOMMAND commands.
inline constexpr WPARAM SC_SIZE = 0xF000;
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_MONITORPOWER = 0xF170;

// WM_ACTIVATE states and WM_SETCURSOR hit-test codes.
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr LPARAM HTNOWHERE = 0;
inline constexpr LPARAM HTCLIENT = 1;
inline constexpr LPARAM HTCAPTION = 2;

// Virtual keys (with those of the input stand-in).
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_LWIN = 0x5B;
inline constexpr UINT VK_RWIN = 0x5C;
inline constexpr UINT VK_NUMPAD0 = 0x60;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_OEM_1 = 0xBA;
inline constexpr UINT VK_OEM_PLUS = 0xBB;
inline constexpr UINT VK_OEM_COMMA = 0xBC;
inline constexpr UINT VK_OEM_MINUS = 0xBD;
inline constexpr UINT VK_OEM_PERIOD = 0xBE;
inline constexpr UINT VK_OEM_2 = 0xBF;
inline constexpr UINT VK_OEM_3 = 0xC0;
inline constexpr UINT VK_OEM_4 = 0xDB;
inline constexpr UINT VK_OEM_5 = 0xDC;
inline constexpr UINT VK_OEM_6 = 0xDD;
inline constexpr UINT VK_OEM_7 = 0xDE;

// Window styles.
inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_CHILD = 0x40000000u;
inline constexpr DWORD WS_VISIBLE = 0x10000000u;
inline constexpr DWORD WS_CAPTION = 0x00C00000u;
inline constexpr DWORD WS_SYSMENU = 0x00080000u;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;

// Whether windows can be opened: starts SDL's video layer when needed.
// Without a display it answers false and says why in `reason`.
bool HasDisplay(std::string* reason = nullptr);

// The procedure that DispatchMessage and the window's own messages reach.
void RegisterWindowProc(WNDPROC proc);
// Opens the window: `style` WS_POPUP alone is a borderless (full-screen)
// window, with WS_CAPTION a normal one; the title is Windows-1252 text.
// Null when there is no display or SDL refuses.
HWND CreateWindow(const char* title, DWORD style, int x, int y, int width, int height);
// Sends WM_DESTROY to the window procedure, then closes the window.
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);
bool SetWindowText(HWND window, const char* title);
bool IsIconic(HWND window);
bool MinimizeWindow(HWND window);
bool RestoreWindow(HWND window);
// Style changes between full screen (WS_POPUP without caption) and windowed.
bool SetWindowStyle(HWND window, DWORD style);
bool SetWindowPos(HWND window, int x, int y, int width, int height);
bool GetWindowSize(HWND window, int* width, int* height);
HWND GetForegroundWindow();
bool SetFocus(HWND window);

// One message from the queue: posted messages first, then the translated
// events of SDL. False when there is none. Without `remove` it stays queued.
bool PeekMessage(MSG* msg, bool remove);
// Moves every event SDL holds into the queue; the messages queued then.
// Pointer motion stays one pending message however often the pointer moved,
// as the platform keeps it, so a slow loop never falls behind the mouse.
size_t PumpMessages();
// The messages of one SDL event queued as PumpMessages queues them.
void QueueEvent(const void* sdlEvent, HWND window);
// How often the window lost what it showed (shown, exposed, resized, restored): a frame that would draw what
// was shown before must be drawn again after one.
uint32_t WindowExposures();
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DispatchMessage(const MSG* msg);
// The default handling: WM_CLOSE destroys the window; everything else 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The messages one SDL event (an SDL_Event) stands for, appended to `out`.
void TranslateEvent(const void* sdlEvent, HWND window, std::vector<MSG>& out);
// The virtual key of an SDL key code; 0 when it has none.
UINT VirtualKeyFromSdl(int32_t sdlKey);

// The desktop work area and screen size; 0 sizes without a display.
bool GetWorkArea(RECT* area);
int GetScreenWidth();
int GetScreenHeight();
// The desktop's refresh rate in Hz (0 when unknown).
int GetDesktopRefreshRate();
// The computer name, at most size - 1 bytes; false when it cannot be read.
bool GetComputerName(char* buffer, DWORD size);

// The accessibility shortcut settings. There is no system-wide setting here:
// they are kept in memory, so the game's save and restore round-trip.
struct STICKYKEYS
{
    UINT cbSize = sizeof(STICKYKEYS);
    DWORD dwFlags = 0;
};
struct TOGGLEKEYS
{
    UINT cbSize = sizeof(TOGGLEKEYS);
    DWORD dwFlags = 0;
};
struct FILTERKEYS
{
    UINT cbSize = sizeof(FILTERKEYS);
    DWORD dwFlags = 0;
    DWORD iWaitMSec = 0;
    DWORD iDelayMSec = 0;
    DWORD iRepeatMSec = 0;
    DWORD iBounceMSec = 0;
};
inline constexpr DWORD SKF_STICKYKEYSON = 0x1;
inline constexpr DWORD SKF_HOTKEYACTIVE = 0x4;
inline constexpr DWORD SKF_CONFIRMHOTKEY = 0x8;
void GetStickyKeys(STICKYKEYS* value);
void SetStickyKeys(const STICKYKEYS& value);
void GetToggleKeys(TOGGLEKEYS* value);
void SetToggleKeys(const TOGGLEKEYS& value);
void GetFilterKeys(FILTERKEYS* value);
void SetFilterKeys(const FILTERKEYS& value);

DWORD GetCurrentProcessId();
} // namespace plat
