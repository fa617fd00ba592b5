#include "screens/frame/QvnUIScreen.h"

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "core/QvETrace.h"
#include "game/QvnMain.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/frame/QvnUIOverlay.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "ui/QvEUI.h"

namespace {
constexpr uint8_t kKeyBackspace = 8;
constexpr uint8_t kKeyEscape = 27;
constexpr uint8_t kKeySpace = 32;
constexpr uint8_t kKeyDelete = 46;

lua_State* ScreenLuaState() { return g_pLuaVM ? g_pLuaVM->GetState() : nullptr; }

// The call frame of a method the Lua half does not have: calling it does nothing.
int DoNothing(lua_State*) { return 0; }
} // namespace

CQvEString QvnScreenBackground(const char* folder) { return CQvEString::FromFormat("%s\\%s", folder, folder); }

CQvnUIScreen::CQvnUIScreen(const char* name)
{
    m_Name = name ? name : "";
    m_sScreenName = m_Name;
    m_fWidth = 1920.0f;
    m_fHeight = 1080.0f;
    CQvEUIElement::SetEnabled(true);
}

CQvnUIScreen::~CQvnUIScreen() = default;

// --- the element's operations --------------------------------------------------------

bool CQvnUIScreen::OnInput(const SQvEUIInput& input)
{
    if (m_bLocked)
        return true;
    // Keys only, as they go down.
    if (input.m_iKind != 2 || input.m_uFlags != 0)
        return false;
    switch (input.m_uKey)
    {
    case kKeyEscape:
    case kKeyDelete:
    case kKeyBackspace: return OnBackKey();
    case kKeySpace: return OnContinueKey();
    default: return false;
    }
}

void CQvnUIScreen::FrameMove(float dt)
{
    CQvEUIElement::FrameMove(dt);
    if (!g_pQvEUI || !g_pQvnMain || g_pQvnMain->GetCurrentScreen() != static_cast<IQvnScreen*>(this))
        return;
    // Keys go to the focused element and up its parents: the screen takes those its elements leave, and
    // all of them while nothing shown holds the focus.
    CQvEUIElement* focus = g_pQvEUI->GetFocusElement();
    // The frame around the screens holds no keys of its own (a click on its bands gives it the focus).
    const bool elsewhere =
        focus && focus != m_pParent && g_pQvEUI->IsAddedHierarchy(focus, true) && focus->IsVisibleInHierarchy();
    if (focus == this || elsewhere)
        return;
    g_pQvEUI->SetFocusElement(this);
}

void CQvnUIScreen::SetEnabled(bool enabled) { CQvEUIElement::SetEnabled(enabled); }

void CQvnUIScreen::SetPopup(bool popup) { CQvEUIElement::m_bPopup = popup; }

// --- the screen's operations ---------------------------------------------------------

void CQvnUIScreen::Reset() { CQvEUIElement::StopAnimations(); }

void CQvnUIScreen::OnScreenEnter() { CallLua("OnScreenEnter"); }

void CQvnUIScreen::OnScreenExit(const tDoneFunction& done) { CompleteExit(done); }

void CQvnUIScreen::CompleteExit(const tDoneFunction& done)
{
    if (done)
    {
        done(m_Name);
        return;
    }
    TracePrintf("#?[CQvnUIScreen] %s: salida sin función de fin; el cambio de pantalla se completa", m_Name.c_str());
    if (g_pQvnMain)
        g_pQvnMain->OnScreenExitDone(m_Name);
}

void CQvnUIScreen::PlayScreenIn() { AddAnimation(QvnAnim::ScreenIn(this, QvnAnim::SCubicBezier{})); }

void CQvnUIScreen::PlayScreenOut(const tDoneFunction& done)
{
    Animate(QvnAnim::ScreenOut(this, QvnAnim::SCubicBezier{}), [this, done] { CompleteExit(done); });
}

void CQvnUIScreen::Refresh()
{
    if (g_pQvnMain)
        g_pQvnMain->RefreshScreen();
}

CQvEString CQvnUIScreen::GetBackground() const { return QvnScreenBackground("background_loop_1200"); }

bool CQvnUIScreen::OnContinueKey()
{
    CQvnMainNavigation& navigation = QvnMainNavigation();
    if (!navigation.HasScreen() || !navigation.m_pNavButtons)
        return false;
    bool mainMenu = false, continueScreen = false, newGame = false;
    GetNavScreenFlags(m_Name.c_str(), mainMenu, continueScreen, newGame);
    if (!continueScreen || !navigation.m_pNavButtons->IsActionAvailable())
        return false;
    navigation.m_pNavButtons->Proceed();
    return true;
}

bool CQvnUIScreen::OnBackKey()
{
    CQvnMainNavigation& navigation = QvnMainNavigation();
    if (!navigation.HasScreen() || !navigation.m_pNavButtons)
        return false;
    bool mainMenu = false, continueScreen = false, newGame = false;
    GetNavScreenFlags(m_Name.c_str(), mainMenu, continueScreen, newGame);
    // A step of the day loop is left by continuing only; the new-game screen goes back too.
    if (continueScreen && !newGame)
        return false;
    navigation.m_pNavButtons->Proceed();
    return true;
}

void CQvnUIScreen::CallLua(const char* method)
{
    RunLuaChunk(CQvEString::FromFormat("UI.CallScreen('%s', '%s')", m_Name.c_str(), method ? method : "").c_str());
}

void CQvnUIScreen::RunLuaChunk(const char* chunk)
{
    lua_State* L = ScreenLuaState();
    if (!L || !chunk)
        return;
    // Earlier results nobody read go first, so that the stack's top is this call's base.
    LuaBeginOpening(L);
    const int top = lua_gettop(L);
    LuaRunString(chunk);
    if (lua_gettop(L) > top)
        lua_settop(L, top);
}

bool CQvnUIScreen::CheckLua(const char* method)
{
    lua_State* L = ScreenLuaState();
    if (!L)
        return false;
    const CQvEString chunk =
        CQvEString::FromFormat("return UI.CheckScreen('%s', '%s')", m_Name.c_str(), method ? method : "");
    LuaBeginOpening(L);
    const int top = lua_gettop(L);
    LuaRunString(chunk.c_str());
    // Only a true boolean says yes: nil, another value or a failed chunk (its error reported) say no.
    const bool yes = lua_gettop(L) > top && lua_isboolean(L, top + 1) && lua_toboolean(L, top + 1);
    if (lua_gettop(L) > top)
        lua_settop(L, top);
    return yes;
}

CLuaCall CQvnUIScreen::PrepareLuaCall(const char* method)
{
    lua_State* L = ScreenLuaState();
    if (!L)
        return CLuaCall(nullptr, 0, 1, true, 0);
    if (!CheckLua(method))
    {
        LuaBeginOpening(L);
        lua_checkstack(L, 2);
        LuaPushKeptFunction(L, &DoNothing);
        return CLuaCall(L, lua_gettop(L), 1, true, 1);
    }
    CLuaCall call = LuaGetGlobal("UI");
    call.GetField("CallScreen", false);
    call.PushString(m_Name);
    call.PushString(method ? method : "");
    return call;
}

void CQvnUIScreen::InitBars()
{
    CQvnUICabecera::AttachToScreen(this, true);
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}

void CQvnUIScreen::InitLuaAndBars()
{
    CallLua("Init");
    InitBars();
}

void CQvnUIScreen::Unlock()
{
    m_bLocked = false;
    SetPopup(false);
    SetEnabled(true);
}

void CQvnUIScreen::ShowOverlay(const CQvEVector2& origin)
{
    if (m_pOverlay)
    {
        // A second press asks the shown overlay to leave; one already leaving is left alone.
        if (m_pOverlay->m_bEnabled)
            CQvnUIOverlay::Dismiss(m_pOverlay, m_pOverlay);
        return;
    }
    if (m_bLocked || !CQvnUIOverlay::HasPicture(m_Name.c_str()) || !g_pQvEUI)
        return;
    m_pOverlay = new CQvnUIOverlay(m_Name, origin);
    g_pQvEUI->AddElementAt(m_pOverlay, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
}

bool CQvnUIScreen::HideOverlay()
{
    if (!m_pOverlay)
        return false;
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(m_pOverlay, true, true);
    m_pOverlay = nullptr;
    return true;
}

void CQvnUIScreen::DeleteAllChildren()
{
    while (m_aChildren.count > 0)
    {
        CQvEUIElement* child = m_aChildren[m_aChildren.count - 1];
        RemoveElement(child);
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(child, true, true);
        else
            delete child;
    }
}

void OnOverlayClosed(CQvEUIElement* overlay)
{
    auto* screen = g_pQvnMain ? dynamic_cast<CQvnUIScreen*>(g_pQvnMain->GetCurrentScreen()) : nullptr;
    if (screen)
        screen->Unlock();
    if ((!screen || !screen->HideOverlay()) && overlay && g_pQvEUI)
        g_pQvEUI->RemoveElement(overlay, true, true);
}
