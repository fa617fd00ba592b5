// The management screen and the game's windows as Lua classes: the message
// dialog with UI.DialogType's buttons, the dialog that asks for a line of
// text, the window framed as a table frame, and the box window every game
// window is made on.
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIControls.h"
#include "bindings/QvnWrapUIElement.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/widgets/QvnUITableFrame.h"
#include "screens/windows/QvnUIBoxWindow.h"
#include "screens/windows/QvnUIDialog.h"
#include "ui/controls/QvEUIInputText.h"

namespace qvnwrapuiwindows {
namespace {
using E = CQvEUIElement;

// --- UIScreen ---------------------------------------------------------------------------

// True while a screen change that involves the screen runs.
int IsLocked(CLuaParams& p, CQvnUIScreen* screen)
{
    p.PushBool(screen->IsLocked());
    return p.m_iPushed;
}

// --- UIDialog ---------------------------------------------------------------------------

// (title, text, type = E_OK), (text, type = E_OK) or, with three arguments
// after the text, (title, text, width, height, type = E_OK); with only two
// after it the first is the type.
int NewDialog(lua_State* L)
{
    CLuaParams p(L);
    const char* first = QvnTextArg(p);
    const char* title = "";
    const char* text = first;
    float width = 520.0f;
    float height = 240.0f;
    if (p.PeekType() == LUA_TSTRING)
    {
        title = first;
        text = QvnTextArg(p);
        if (p.Remaining() >= 3)
        {
            width = CLuaParam(p);
            height = CLuaParam(p);
        }
    }
    const int32_t type = static_cast<int32_t>(p.GetOptionalUInt(0));
    // The dialog shows itself at once, centred, as a top-level window.
    QvnPushElement(p, new CQvnUIDialog(title, text, type, width, height), "UIDialog");
    return p.m_iPushed;
}

// --- UIInputDialog ----------------------------------------------------------------------

using ID = CQvnUIInputDialog;
constexpr auto InputDialogSelf = QvnWidgetSelf<ID, "UIInputDialog">;

int NewInputDialog(lua_State* L)
{
    CLuaParams p(L);
    const char* title = QvnTextArg(p);
    const char* startText = QvnTextArg(p, "");
    const bool closeButton = QvnOptionalFlag(p, false);
    const int32_t maxChars = p.HasMore() ? static_cast<int32_t>(CLuaParam(p)) : 16;
    QvnPushElement(p, new ID(title, startText, closeButton, maxChars), "UIInputDialog");
    return p.m_iPushed;
}

CQvEString InputText(const ID& d) { return d.GetInput() ? d.GetInput()->m_Caption : CQvEString(); }

int ShowLock(CLuaParams& p, ID* d)
{
    d->ShowLock(QvnTextArg(p));
    return 0;
}

// --- UITFrameWindow --------------------------------------------------------------------

int NewFrameWindow(lua_State* L)
{
    CLuaParams p(L);
    const float width = CLuaParam(p);
    const float height = CLuaParam(p);
    const char* text = QvnTextArg(p, "");
    QvnPushElement(p, new CQvnUITFrameWindow(width, height, text), "UITFrameWindow");
    return p.m_iPushed;
}

// Reached also on the player window, whose Lua class derives from this one
// though it is a box window: on any window but a framed one it does nothing.
int ShowFramedCloseButton(CLuaParams& p, E* window)
{
    const bool show = QvnOptionalFlag(p, true);
    if (auto* framed = dynamic_cast<CQvnUITFrameWindow*>(window))
        framed->ShowCloseButton(show);
    return 0;
}

E* FrameWindowSelf(CLuaParams& p, const char* member)
{
    return QvnCheckElementOf(p, "UITFrameWindow", kQvnWidgetSource, member);
}

// --- UIBoxWindow ------------------------------------------------------------------------

using BW = CQvnUIBoxWindow;

int NewBoxWindow(lua_State* L)
{
    CLuaParams p(L);
    const float width = CLuaParam(p);
    const float height = CLuaParam(p);
    const char* text = QvnTextArg(p, "");
    const bool shine = QvnOptionalFlag(p, true);
    QvnPushElement(p, new BW(width, height, text, shine), "UIBoxWindow");
    return p.m_iPushed;
}

int ShowCloseButton(CLuaParams& p, BW* w)
{
    w->ShowCloseButton(QvnOptionalFlag(p, true));
    return 0;
}

CLuaClassTables s_tUIScreen;
[[maybe_unused]] const int s_iUIScreen =
    s_tUIScreen.Gc(LuaGcDeleteElement)
        .Method(QvnWidgetRow<CQvnUIScreen, "UIScreen", "QvnWrapUIScreen", "IsLocked", IsLocked>)
        .End();

CLuaClassTables s_tUIDialog;
[[maybe_unused]] const int s_iUIDialog =
    s_tUIDialog.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewDialog,
                       "(title, text, type = E_OK) \n(text, type = E_OK) \n(title, text, width, height, type = E_OK)")
        .End();

CLuaClassTables s_tUIInputDialog;
[[maybe_unused]] const int s_iUIInputDialog =
    s_tUIInputDialog.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewInputDialog, "(title, startText = '', closeButton = false, maxChars = 16)")
        .Property(LuaReadOnly<InputDialogSelf, "CQvnUIInputDialog", "text", LuaText, InputText>)
        .Method(QvnWidgetRow<ID, "UIInputDialog", "QvnWrapUIInputDialog", "ShowLock", ShowLock>, "(text)")
        .End();

CLuaClassTables s_tUITFrameWindow;
[[maybe_unused]] const int s_iUITFrameWindow =
    s_tUITFrameWindow.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewFrameWindow, "(width, height, text = '')")
        .Method(LuaMethod<FrameWindowSelf, "QvnWrapUITFrameWindow", "ShowCloseButton", ShowFramedCloseButton>,
                "(show = true)")
        .End();

CLuaClassTables s_tUIBoxWindow;
[[maybe_unused]] const int s_iUIBoxWindow =
    s_tUIBoxWindow.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewBoxWindow, "(width, height, text = '', shine = true)")
        .Method(QvnWidgetRow<BW, "UIBoxWindow", "QvnWrapUIBoxWindow", "ShowCloseButton", ShowCloseButton>,
                "(show = true)")
        .End();
} // namespace
} // namespace qvnwrapuiwindows

void QvnRegisterUIScreen() { qvnwrapuiwindows::s_tUIScreen.RegisterPropertyClass("UIScreen", "UIElement"); }

void QvnRegisterUIDialog() { qvnwrapuiwindows::s_tUIDialog.RegisterPropertyClass("UIDialog", "UIWindow"); }

void QvnRegisterUIInputDialog()
{
    qvnwrapuiwindows::s_tUIInputDialog.RegisterPropertyClass("UIInputDialog", "UIWindow");
}

void QvnRegisterUITFrameWindow()
{
    qvnwrapuiwindows::s_tUITFrameWindow.RegisterPropertyClass("UITFrameWindow", "UIWindow");
}

void QvnRegisterUIBoxWindow() { qvnwrapuiwindows::s_tUIBoxWindow.RegisterPropertyClass("UIBoxWindow", "UIWindow"); }
