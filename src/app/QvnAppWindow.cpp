// The application's window, its messages, the command-line lookup, the
// system cursor, the accessibility keys and the standard input bindings.
#include "app/QvnApplication.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>

#include "core/InputEngine.h"
#include "core/QvELog.h"
#include "core/QvETranslate.h"
#include "platform/input/KeyCodes.h"
#include "render/QvED3DDevice.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"

namespace {

bool s_bCursorHidden = false;

// Drives the display counter to exactly 0 (shown) or -1 (hidden).
void SetCursorCounter(bool show)
{
    if (show)
    {
        while (plat::ShowCursor(TRUE) < 1)
        {
        }
        while (plat::ShowCursor(FALSE) > 0)
        {
        }
    }
    else
    {
        while (plat::ShowCursor(FALSE) > -2)
        {
        }
        while (plat::ShowCursor(TRUE) < -1)
        {
        }
    }
    s_bCursorHidden = !show;
}

bool UIHasElements() { return g_pQvEUI && g_pQvEUI->m_arrTopLevel.count > 0; }

// A text or number input with the focus types Space, Backspace and Delete; elsewhere they are plain keys.
bool FocusTakesCharacters()
{
    const CQvEUIElement* focus = g_pQvEUI ? g_pQvEUI->GetFocusElement() : nullptr;
    return focus &&
           (focus->m_iType == CQvEUIElement::TYPE_INPUT_TEXT || focus->m_iType == CQvEUIElement::TYPE_INPUT_NUMBER);
}

} // namespace

plat::LRESULT CQvnApplication::WindowProc(plat::HWND window, UINT message, plat::WPARAM wParam, plat::LPARAM lParam)
{
    if (g_pApp)
        return g_pApp->MsgProc(window, message, wParam, lParam);
    if (message == plat::WM_CLOSE)
    {
        plat::DestroyWindow(window);
        plat::PostQuitMessage(0);
        return 0;
    }
    return plat::DefWindowProc(window, message, wParam, lParam);
}

plat::LRESULT CQvnApplication::MsgProc(plat::HWND window, UINT message, plat::WPARAM wParam, plat::LPARAM lParam)
{
    using namespace plat;
    switch (message)
    {
    case WM_DESTROY:
        LogPrintf("#*[CQvnApplication] WM_DESTROY: cerrando\n");
        m_bQuit = true;
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATE:
        if ((wParam & 0xFFFF) != 0)
            SetWindowText(window, m_szTitle);
        else if (!m_bDeviceObjectsLost && m_bFullScreen)
        {
            MinimizeApp();
            m_bRestoring = true;
        }
        return 0;
    case WM_KEYDOWN:
    {
        // Typed keys reach the interface as characters. Space, Backspace and Delete also continue and go back
        // on the screens, so their press is queued too unless a text or number input holds the focus.
        const bool editKey = wParam == VK_BACK || wParam == VK_SPACE || wParam == VK_DELETE;
        const bool typed = (wParam >= 'A' && wParam <= 'Z') || (wParam >= '0' && wParam <= '9') || wParam == VK_OEM_3 ||
                           wParam == VK_OEM_4 || (editKey && FocusTakesCharacters());
        if (UIHasElements() && !typed)
            g_pQvEUI->QueueKey(2, wParam, lParam);
        if (wParam == VK_LWIN)
            return 0;
        break;
    }
    case WM_KEYUP:
        if (UIHasElements())
            g_pQvEUI->QueueKey(2, wParam, lParam);
        break;
    case WM_CHAR:
        if (UIHasElements())
        {
            g_pQvEUI->QueueKey(4, wParam, lParam);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if (m_bFullScreen)
        {
            const WPARAM command = wParam & 0xFFF0;
            if (command == SC_SIZE || command == SC_MOVE || command == SC_MAXIMIZE || command == SC_MONITORPOWER)
                return 1;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: SetFocus(window); return 0;
    case WM_MOUSEWHEEL:
        if (UIHasElements())
            g_pQvEUI->m_iWheel = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
        break;
    case WM_CONTEXTMENU: return 0;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ACTIVATEAPP:
        g_bAppActive = wParam == 1;
        g_pInputEngine->OnActivateApp();
        break;
    case WM_SETCURSOR:
        if ((lParam & 0xFFFF) == HTCLIENT)
        {
            if (!s_bCursorHidden)
                SetCursorCounter(false);
        }
        else if (s_bCursorHidden)
            SetCursorCounter(true);
        break;
    case WM_GETMINMAXINFO: return 0;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void CQvnApplication::CreateAppWindow()
{
    m_uStyle = m_bFullScreen
                   ? (plat::WS_POPUP | plat::WS_VISIBLE)
                   : (plat::WS_POPUP | plat::WS_VISIBLE | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_MINIMIZEBOX);
    m_hWnd = plat::CreateWindow(m_szTitle, m_uStyle, m_iPosX, m_iPosY, m_iWidth, m_iHeight);
    if (m_hWnd)
        plat::SetWindowPos(m_hWnd, m_iPosX, m_iPosY, 0, 0);
    m_bInBrowser = false;
}

bool CQvnApplication::OpenWindowAtCreate()
{
    plat::RegisterWindowProc(WindowProc);
    LogPrintf("#*[CQvnApp] Línea de comandos: '%s'.\n", m_sCommandLine.c_str());
    m_iFrameWidth = 640;
    m_iFrameHeight = 479;
    const CQvEString requested = GetCommandLineArg("HWND");
    m_hRequestedFrame =
        reinterpret_cast<plat::HWND>(static_cast<uintptr_t>(std::strtoul(requested.c_str(), nullptr, 10)));
    m_hBrowserFrame =
        std::strstr(m_sCommandLine.c_str(), "/f") ? nullptr : FindBrowserFrame(m_iFrameWidth, m_iFrameHeight);
    LogPrintf("#*[CQvnApp] Frame del navegador de internet %sencontrado: %dx%d.\n", m_hBrowserFrame ? "" : "no ",
              m_iFrameWidth, m_iFrameHeight);
    CreateAppWindow();
    m_bInBrowserAtCreate = m_bInBrowser;
    if (!m_hWnd)
    {
        LogPrintf("#![CQvEApp::Create] No se ha podido abrir la ventana.\n");
        return false;
    }
    if (m_bFullScreen)
        plat::SetWindowPos(m_hWnd, m_iPosX, m_iPosY, m_iWidth, m_iHeight);
    return true;
}

plat::HWND CQvnApplication::FindBrowserFrame(int32_t, int32_t)
{
    // No web browser hosts the program here: there is never a frame to find.
    if (!m_hRequestedFrame)
        return nullptr;
    LogPrintf("[CQvnApplication] Fin de búsqueda de navegador de Internet: Saliendo del juego.\n");
    std::_Exit(-1);
}

CQvEString CQvnApplication::GetCommandLineArg(const char* name) const
{
    char key[256];
    std::snprintf(key, sizeof key, "/%s ", name);
    const char* found = std::strstr(m_sCommandLine.c_str(), key);
    CQvEString value;
    if (!found)
        return value;
    const char* start = found + std::strlen(key);
    const char* end = std::strchr(start, ' ');
    value.AssignSubstring(start, 0,
                          end ? static_cast<unsigned>(end - start) : static_cast<unsigned>(std::strlen(start)));
    return value;
}

bool CQvnApplication::IsCommandLineArg(const char* name, const char* value) const
{
    const CQvEString arg = GetCommandLineArg(name);
    return arg.IsEmpty() || std::strcmp(arg.c_str(), value) == 0;
}

void CQvnApplication::AllowShortcutKeys(bool allow)
{
    if (allow)
    {
        plat::SetStickyKeys(m_tStickyKeys);
        plat::SetToggleKeys(m_tToggleKeys);
        plat::SetFilterKeys(m_tFilterKeys);
        return;
    }
    constexpr DWORD kHotKeys = plat::SKF_HOTKEYACTIVE | plat::SKF_CONFIRMHOTKEY;
    if (!(m_tStickyKeys.dwFlags & plat::SKF_STICKYKEYSON))
    {
        plat::STICKYKEYS off = m_tStickyKeys;
        off.dwFlags &= ~kHotKeys;
        plat::SetStickyKeys(off);
    }
    if (!(m_tToggleKeys.dwFlags & plat::SKF_STICKYKEYSON))
    {
        plat::TOGGLEKEYS off = m_tToggleKeys;
        off.dwFlags &= ~kHotKeys;
        plat::SetToggleKeys(off);
    }
    if (!(m_tFilterKeys.dwFlags & plat::SKF_STICKYKEYSON))
    {
        plat::FILTERKEYS off = m_tFilterKeys;
        off.dwFlags &= ~kHotKeys;
        plat::SetFilterKeys(off);
    }
}

void CQvnApplication::ShowSystemCursor(bool show) { SetCursorCounter(show); }

void CQvnApplication::DefineStandardBindings()
{
    using namespace plat;
    CInputEngine& input = *g_pInputEngine;
    input.ResetBindings();
    input.m_fVirtualButtonRepeat = FLT_MAX;
    input.m_fVirtualAxisRepeat = 0.2f;
    int padX = -1, padY = -1, pad6 = -1, pad5 = -1, pad0 = -1;
    if (input.HasJoystick())
    {
        padX = input.DefineJoystickAxis(1, false);
        padY = input.DefineJoystickAxis(2, false);
        pad6 = input.DefineJoystickButton(6);
        pad5 = input.DefineJoystickButton(5);
        pad0 = input.DefineJoystickButton(0);
    }
    m_iPointerX = input.DefineMouseAxis(1, false);
    m_iPointerY = input.DefineMouseAxis(2, false);
    m_iPointerWheel = input.DefineMouseAxis(3, false);
    const int keysX = input.DefineKeyAxis(DIK_LEFT, DIK_RIGHT, false);
    const int keysY = input.DefineKeyAxis(DIK_DOWN, DIK_UP, false);
    const int mouse0 = input.DefineMouseButton(0);
    const int mouse1 = input.DefineMouseButton(1);
    m_iClick = input.DefineVirtualButton(true, {mouse0});
    m_iAltClick = input.DefineVirtualButton(true, {mouse1});
    m_iWheel = input.DefineMouseAxis(3, false);
    const int keyReturn = input.DefineKeyButton(DIK_RETURN);
    const int keyEnter = input.DefineKeyButton(DIK_NUMPADENTER);
    const int keyEscape = input.DefineKeyButton(DIK_ESCAPE);
    if (padX >= 0)
    {
        m_iDirX = input.DefineVirtualAxis(true, {keysX, padX});
        m_iDirY = input.DefineVirtualAxis(true, {keysY, padY});
        m_iCancel = input.DefineVirtualButton(true, {keyEscape, pad0});
        m_iAccept = input.DefineVirtualButton(true, {keyReturn, keyEnter, pad6, pad5});
    }
    else
    {
        m_iDirX = input.DefineVirtualAxis(true, {keysX});
        m_iDirY = input.DefineVirtualAxis(true, {keysY});
        m_iCancel = input.DefineVirtualButton(true, {keyEscape});
        m_iAccept = input.DefineVirtualButton(true, {keyReturn, keyEnter});
    }
}

void CQvnApplication::FillKeyNames() { FillStandardKeyNames(*g_pInputEngine, Translate); }
