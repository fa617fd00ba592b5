#include "platform/window/Window.h"

#include "platform/DriverFpuScope.h"
#include "platform/input/KeyCodes.h"
#include "platform/win/Files.h"
#include "platform/win/Paths.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace plat {

namespace {

WNDPROC s_pfnProc = nullptr;
std::deque<MSG> s_queue;
SDL_Window* s_pWindow = nullptr;
bool s_bQuitPosted = false;
uint32_t s_uExposures = 0;
int s_iQuitCode = 0;

STICKYKEYS s_tSticky{sizeof(STICKYKEYS), SKF_HOTKEYACTIVE | SKF_CONFIRMHOTKEY};
TOGGLEKEYS s_tToggle{sizeof(TOGGLEKEYS), SKF_HOTKEYACTIVE | SKF_CONFIRMHOTKEY};
FILTERKEYS s_tFilter{sizeof(FILTERKEYS), SKF_HOTKEYACTIVE | SKF_CONFIRMHOTKEY, 0, 0, 0, 0};

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// lParam of a key message: repeat count 1, the scan code in bits 16..23,
// bit 30 the previous state (down), bit 31 the transition (released).
LPARAM KeyLParam(int scancode, bool down, bool repeat)
{
    uint32_t v = 1u | (static_cast<uint32_t>(scancode & 0xFF) << 16);
    if (repeat || !down)
        v |= 1u << 30;
    if (!down)
        v |= 1u << 31;
    return static_cast<LPARAM>(v);
}

void Push(std::vector<MSG>& out, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    out.push_back(MSG{window, message, wParam, lParam});
}

// The X display library's handler of a lost connection to the display server.
struct _XDisplay;
using XIOErrorHandler = int (*)(_XDisplay*);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);

// The display server went away (stopped, crashed, its connection cut). The
// library's own handler prints two lines and exits through the static
// destructors while the game's threads (the match's workers, the sound's)
// still run on the objects they free: a double free. One line and an end
// at once instead; saves are never left half-written (each is written whole
// and then renamed).
int OnDisplayLost(_XDisplay*)
{
    static const char kLine[] = "qvendo: the display went away; the game ends\n";
    [[maybe_unused]] const ssize_t written = write(2, kLine, sizeof kLine - 1);
    _exit(1);
}

// On X, the lost display ends the program by the handler above (the library
// is loaded already when the video runs on it).
void WatchForDisplayLoss()
{
    static bool s_bWatching = false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (s_bWatching || !driver || std::strcmp(driver, "x11") != 0)
        return;
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return;
    if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(library, "XSetIOErrorHandler")))
    {
        set(&OnDisplayLost);
        s_bWatching = true;
    }
    dlclose(library);
}

} // namespace

bool HasDisplay(std::string* reason)
{
    if (VideoUp())
        return true;
    // Without a display server to talk to there is nothing to try (and the
    // display libraries' own complaints stay off the terminal).
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland))
    {
        if (reason)
            *reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        if (reason)
            *reason = SDL_GetError();
        return false;
    }
    if (SDL_GetNumVideoDisplays() <= 0)
    {
        if (reason)
            *reason = "no video display";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    WatchForDisplayLoss();
    return true;
}

void RegisterWindowProc(WNDPROC proc) { s_pfnProc = proc; }

HWND CreateWindow(const char* title, DWORD style, int x, int y, int width, int height)
{
    if (!HasDisplay())
        return nullptr;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!(style & WS_CAPTION))
        flags |= SDL_WINDOW_BORDERLESS;
    if (!(style & WS_VISIBLE))
        flags |= SDL_WINDOW_HIDDEN;
    const std::string utf8 = TextToUtf8(title ? title : "");
    SDL_Window* w = nullptr;
    {
        // An OpenGL window opens the driver, which may start its threads here.
        const CDriverFpuScope driverFpu;
        w = SDL_CreateWindow(utf8.c_str(), x, y, width, height, flags);
    }
    if (!w)
        return nullptr;
    s_pWindow = w;
    // The smallest size the window can be dragged to.
    SDL_SetWindowMinimumSize(w, 100, 100);
    SDL_StartTextInput();
    return w;
}

bool IsWindow(HWND window) { return window && window == s_pWindow; }

bool DestroyWindow(HWND window)
{
    if (!IsWindow(window))
        return false;
    if (s_pfnProc)
        s_pfnProc(window, WM_DESTROY, 0, 0);
    SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    s_pWindow = nullptr;
    // Messages of the closed window are dropped; a posted quit stays.
    for (auto it = s_queue.begin(); it != s_queue.end();)
        it = it->hwnd == window ? s_queue.erase(it) : it + 1;
    return true;
}

bool SetWindowText(HWND window, const char* title)
{
    if (!IsWindow(window))
        return false;
    SDL_SetWindowTitle(static_cast<SDL_Window*>(window), TextToUtf8(title ? title : "").c_str());
    return true;
}

bool IsIconic(HWND window)
{
    return IsWindow(window) && (SDL_GetWindowFlags(static_cast<SDL_Window*>(window)) & SDL_WINDOW_MINIMIZED);
}

bool MinimizeWindow(HWND window)
{
    if (!IsWindow(window))
        return false;
    SDL_MinimizeWindow(static_cast<SDL_Window*>(window));
    return true;
}

bool RestoreWindow(HWND window)
{
    if (!IsWindow(window))
        return false;
    SDL_RestoreWindow(static_cast<SDL_Window*>(window));
    return true;
}

bool SetWindowStyle(HWND window, DWORD style)
{
    if (!IsWindow(window))
        return false;
    SDL_SetWindowBordered(static_cast<SDL_Window*>(window), (style & WS_CAPTION) ? SDL_TRUE : SDL_FALSE);
    if (style & WS_VISIBLE)
        SDL_ShowWindow(static_cast<SDL_Window*>(window));
    return true;
}

bool SetWindowPos(HWND window, int x, int y, int width, int height)
{
    if (!IsWindow(window))
        return false;
    auto* w = static_cast<SDL_Window*>(window);
    SDL_SetWindowPosition(w, x, y);
    if (width > 0 && height > 0)
        SDL_SetWindowSize(w, width, height);
    return true;
}

bool GetWindowSize(HWND window, int* width, int* height)
{
    if (!IsWindow(window))
        return false;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window), width, height);
    return true;
}

HWND GetForegroundWindow() { return VideoUp() ? SDL_GetKeyboardFocus() : nullptr; }

bool SetFocus(HWND window)
{
    if (!IsWindow(window))
        return false;
    SDL_RaiseWindow(static_cast<SDL_Window*>(window));
    return true;
}

UINT VirtualKeyFromSdl(int32_t key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + static_cast<UINT>(key - SDLK_KP_1);
    switch (key)
    {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
    }
}

void TranslateEvent(const void* sdlEvent, HWND window, std::vector<MSG>& out)
{
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type)
    {
    case SDL_QUIT: Push(out, window, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE: Push(out, window, WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Push(out, window, WM_ACTIVATEAPP, 1, 0);
            Push(out, window, WM_ACTIVATE, WA_ACTIVE, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Push(out, window, WM_ACTIVATE, WA_INACTIVE, 0);
            Push(out, window, WM_ACTIVATEAPP, 0, 0);
            break;
        case SDL_WINDOWEVENT_ENTER: Push(out, window, WM_SETCURSOR, 0, HTCLIENT); break;
        case SDL_WINDOWEVENT_LEAVE: Push(out, window, WM_SETCURSOR, 0, HTNOWHERE); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const UINT vk = VirtualKeyFromSdl(e.key.keysym.sym);
        if (vk == 0)
            break;
        const bool down = e.type == SDL_KEYDOWN;
        // The keyboard's own scan code, as the input engine numbers keys.
        const int scancode = SdlScancodeToDik(static_cast<int>(e.key.keysym.scancode));
        Push(out, window, down ? WM_KEYDOWN : WM_KEYUP, vk, KeyLParam(scancode, down, e.key.repeat != 0));
        // Keys that produce a control character have no text event.
        if (down && (vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE))
            Push(out, window, WM_CHAR, vk, KeyLParam(scancode, true, false));
        break;
    }
    case SDL_TEXTINPUT:
    {
        const std::string text = Utf8ToCp1252(e.text.text);
        for (unsigned char c : text)
            Push(out, window, WM_CHAR, c, 1);
        break;
    }
    case SDL_MOUSEMOTION: Push(out, window, WM_SETCURSOR, 0, HTCLIENT); break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
            Push(out, window, WM_LBUTTONDOWN, 1, 0);
        else if (e.button.button == SDL_BUTTON_RIGHT)
            Push(out, window, WM_RBUTTONDOWN, 2, 0);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_RIGHT)
        {
            Push(out, window, WM_RBUTTONUP, 0, 0);
            Push(out, window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
        }
        break;
    case SDL_MOUSEWHEEL:
    {
        // The wheel distance in the signed high word, 120 a notch.
        const int32_t delta = e.wheel.y * 120;
        Push(out, window, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16, 0);
        break;
    }
    default: break;
    }
}

uint32_t WindowExposures() { return s_uExposures; }

void QueueEvent(const void* sdlEvent, HWND window)
{
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
         e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESTORED))
        ++s_uExposures;
    std::vector<MSG> translated;
    TranslateEvent(sdlEvent, window, translated);
    for (const MSG& m : translated)
    {
        // Motion over the client area is one pending message, never a queue of them.
        const bool motion = m.message == WM_SETCURSOR && m.lParam == HTCLIENT;
        if (motion && std::any_of(s_queue.begin(), s_queue.end(), [&](const MSG& q) {
                return q.message == WM_SETCURSOR && q.lParam == HTCLIENT && q.hwnd == m.hwnd;
            }))
            continue;
        s_queue.push_back(m);
    }
}

size_t PumpMessages()
{
    if (VideoUp())
    {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            QueueEvent(&e, s_pWindow);
    }
    return s_queue.size();
}

bool PeekMessage(MSG* msg, bool remove)
{
    if (s_queue.empty() && VideoUp())
    {
        SDL_Event e;
        while (s_queue.empty() && SDL_PollEvent(&e))
            QueueEvent(&e, s_pWindow);
    }
    if (s_queue.empty() && s_bQuitPosted)
    {
        s_bQuitPosted = false;
        s_queue.push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s_iQuitCode), 0});
    }
    if (s_queue.empty())
        return false;
    if (msg)
        *msg = s_queue.front();
    if (remove)
        s_queue.pop_front();
    return true;
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    s_queue.push_back(MSG{window, message, wParam, lParam});
    return true;
}

void PostQuitMessage(int exitCode)
{
    // As on the platform: the quit message comes once the queue is empty.
    s_bQuitPosted = true;
    s_iQuitCode = exitCode;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg || msg->message == WM_QUIT || !s_pfnProc)
        return 0;
    return s_pfnProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}

bool GetWorkArea(RECT* area)
{
    *area = RECT{};
    if (!HasDisplay())
        return false;
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0)
        return false;
    *area = RECT{r.x, r.y, r.x + r.w, r.y + r.h};
    return true;
}

int GetScreenWidth()
{
    SDL_DisplayMode mode;
    return HasDisplay() && SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.w : 0;
}

int GetScreenHeight()
{
    SDL_DisplayMode mode;
    return HasDisplay() && SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : 0;
}

int GetDesktopRefreshRate()
{
    SDL_DisplayMode mode;
    return HasDisplay() && SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
}

bool GetComputerName(char* buffer, DWORD size)
{
    if (!buffer || size == 0)
        return false;
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return false;
    std::strncpy(buffer, name, size - 1);
    buffer[size - 1] = 0;
    return true;
}

void GetStickyKeys(STICKYKEYS* value) { *value = s_tSticky; }
void SetStickyKeys(const STICKYKEYS& value) { s_tSticky = value; }
void GetToggleKeys(TOGGLEKEYS* value) { *value = s_tToggle; }
void SetToggleKeys(const TOGGLEKEYS& value) { s_tToggle = value; }
void GetFilterKeys(FILTERKEYS* value) { *value = s_tFilter; }
void SetFilterKeys(const FILTERKEYS& value) { s_tFilter = value; }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

} // namespace plat
