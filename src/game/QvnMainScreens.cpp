// The frame hook and the switching of screens by name: a change is asked
// for by name and carried out on the next frame; the old screen may play an
// exit before the change completes.
#include <cstring>

#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/QvEventManager.h"
#include "core/QvnScreenName.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "game/QvnMatchView.h"
#include "game/QvnScreenFrame.h"
#include "game/QvnUser.h"
#include "ui/QvEUIScreenArea.h"

namespace {
SQvnGameOptions g_tGameOptions;

void FirePause(int32_t value)
{
    if (auto* event = CQvEventManager::GetEvent<int>("ON_PAUSE"))
        event->Fire(value);
}
} // namespace

SQvnGameOptions& QvnGameOptions() { return g_tGameOptions; }

void CQvnMain::FrameMove(float seconds)
{
    CQvEProfileScope scope("CQvnMain::FrameMove");
    IQvnFrontEnd& fe = QvnFrontEnd();
    const SQvEUIScreenArea& area = g_tQvEUIScreenArea;
    float x = 0.0f, y = 0.0f, w = 1.0f, h = 1.0f;
    fe.GetMouse(x, y, w, h);
    if (w > 0.0f && h > 0.0f)
    {
        m_tMouse.x = (x / w) * ((area.fRight - area.fLeft) / area.fRefWidth) + area.fLeft;
        m_tMouse.y = (y / h) * ((area.fBottom - area.fTop) / area.fRefHeight) + area.fTop;
    }

    // The debug run ends once the calendar reaches its target.
    if (m_tFastDebugHasta.IsValidDate() && !IsFastDebug())
        StopFastDebug();
    if (!m_sNextScreen.IsEmpty())
        SetCurrentScreen(CQvEString(m_sNextScreen));
    else if (m_bDayLoop)
        RunDayLoop();

    if (m_sCurrentScreen == QvnScreenName::kSimulador || m_bPartidoSuspendido)
        QvnMatchView().UpdateMatch(seconds * QvnMatchView().GetSceneTimeScale());
    QvnMatchView().UpdateCommentary(seconds);
}

void CQvnMain::StartFastDebug(const CQvnDate& hasta, bool skip)
{
    m_tFastDebugHasta = hasta;
    m_bFastDebugSkip = skip;
}

void CQvnMain::StopFastDebug()
{
    m_tFastDebugHasta = CQvnDate();
    m_bFastDebugSkip = false;
}

bool CQvnMain::IsFastDebug() const
{
    return m_tFastDebugHasta.IsValidDate() && m_tCalendario.GetDiaActual() < m_tFastDebugHasta;
}

bool CQvnMain::IsFastDebugSkip() const { return m_bFastDebugSkip && IsFastDebug(); }

void CQvnMain::GoToScreen(const char* name) { m_sNextScreen = name ? name : ""; }

void CQvnMain::PushScreen(const char* name)
{
    m_vecScreenStack.push_back(m_sCurrentScreen);
    if (m_sCurrentScreen == QvnScreenName::kSimulador)
        m_bPartidoSuspendido = true;
    GoToScreen(name);
}

void CQvnMain::PopScreen()
{
    // Callers test HayScreensApiladas first; an empty stack changes nothing.
    if (m_vecScreenStack.empty())
        return;
    m_sNextScreen = m_vecScreenStack.back();
    m_vecScreenStack.pop_back();
}

IQvnScreen* CQvnMain::GetScreen(const CQvEString& name) const
{
    const auto it = m_mapScreens.find(name);
    return it == m_mapScreens.end() ? nullptr : it->second;
}

void CQvnMain::FirstEntry(IQvnScreen* screen)
{
    if (m_vecUsers.empty() || !screen)
        return;
    CQvnUser* user = GetCurrentUser();
    if (!user)
        return;
    CQvnJObject* entered = user->GetParam("screens_entered");
    const char* name = screen->m_sScreenName.c_str();
    const bool seen = entered->HasChild(name) && entered->GetChild(name)->GetBool();
    if (!seen && !QvnGameOptions().bDisableWelcomeMsgs)
        screen->FirstEntryNotice(user);
    // The notice may have changed the users: look the parameter up again.
    if (CQvnUser* current = GetCurrentUser())
        current->GetParam("screens_entered")->GetChild(name)->SetBool(true);
}

void CQvnMain::ShowScreen(IQvnScreen* screen)
{
    screen->MakeBusy();
    QvnScreenFrame().DismissHeaderPopup(screen);
}

void CQvnMain::SetCurrentScreen(const CQvEString& name)
{
    if (m_bSwitching)
        return;
    m_bDayLoop = false;
    IQvnFrontEnd& fe = QvnFrontEnd();

    if (name == QvnScreenName::kSimulador)
    {
        if (IQvnScreen* current = GetCurrentScreen())
        {
            if (!m_bPartidoSuspendido)
                QvnMatchView().ShowMatchLoading();
            QvnScreenFrame().HideNavBar();
            QvnScreenFrame().ShowLoadingRoot(false);
            current->StopAnimations();
            current->Reset();
            QvnScreenFrame().RemoveFromLoadingRoot(current);
            current->DeleteChildren();
        }
        m_sCurrentScreen = QvnScreenName::kSimulador;
        m_sNextScreen.Clear();
        if (!m_bPartidoSuspendido)
            QvnMatchView().StartMatch();
        else
        {
            FirePause(0);
            m_bPartidoSuspendido = false;
        }
        return;
    }

    IQvnScreen* next = GetScreen(name);
    if (m_sCurrentScreen.IsEmpty())
    {
        QvnScreenFrame().ClearLoadingRoot();
        if (next)
        {
            next->Initialize();
            FirstEntry(next);
            SetBackground(next->GetBackgroundName(), next->GetBackgroundKind());
            next->Enter();
            ShowScreen(next);
            QvnScreenFrame().AddToLoadingRoot(next);
        }
        m_sCurrentScreen = name;
        m_sNextScreen.Clear();
        return;
    }

    TracePrintf("%s: Cambio %s -> %s", "CQvnMain::SetCurrentScreen", m_sCurrentScreen.c_str(), name.c_str());

    if (m_sCurrentScreen == QvnScreenName::kSimulador)
    {
        if (!m_bPartidoSuspendido)
            QvnMatchView().FinishMatch();
        else
        {
            QvnScreenFrame().RaiseLoadingRoot();
            FirePause(1);
        }
        if (next)
        {
            next->Initialize();
            FirstEntry(next);
            QvnScreenFrame().AddToLoadingRoot(next);
        }
        QvnScreenFrame().ShowLoadingRoot(true);
        if (next)
        {
            SetBackground(next->GetBackgroundName(), next->GetBackgroundKind());
            next->Enter();
            next->Ready();
        }
        m_sCurrentScreen = name;
        m_sNextScreen.Clear();
        return;
    }

    IQvnScreen* old = GetCurrentScreen();
    fe.PurgeAmbientEffects();
    if (old && old == next)
    {
        m_tScreenProperties.Set<CQvEString>("NextScreen", name);
        m_tScreenProperties.Set<CQvEString>("Background", next->GetBackgroundName());
        GoToScreen(QvnScreenName::kCortinilla);
        return;
    }
    if (!next || !old)
    {
        // A name without a screen object: the change completes at once.
        if (old)
        {
            QvnScreenFrame().RemoveFromLoadingRoot(old);
            old->Reset();
        }
        m_sCurrentScreen = name;
        m_sNextScreen.Clear();
        return;
    }
    QvnScreenFrame().HideNavBar();
    next->Initialize();
    FirstEntry(next);
    old->LeaveNotice();
    QvnScreenFrame().AttachNavBar(next);
    SetBackground(next->GetBackgroundName(), next->GetBackgroundKind());
    next->Enter();
    ShowScreen(next);
    QvnScreenFrame().StartTutorial(next, GetCurrentUser());
    QvnScreenFrame().AddToLoadingRoot(next);

    m_bSwitching = true;
    m_sSwitchTarget = name;
    // The exit may complete at once, inside this call.
    old->MakeBusy();
    old->Exit([this](const CQvEString& done) { OnScreenExitDone(done); });
}

void CQvnMain::OnScreenExitDone(const CQvEString& /*name*/)
{
    if (!m_bSwitching)
        return;
    IQvnFrontEnd& fe = QvnFrontEnd();
    IQvnScreen* old = GetCurrentScreen();
    IQvnScreen* next = GetScreen(m_sSwitchTarget);
    if (next)
        next->Ready();
    if (old)
    {
        QvnScreenFrame().RemoveFromLoadingRoot(old);
        old->StopAnimations();
        old->Reset();
        old->RemoveWindows();
        old->Ready();
    }
    fe.SetCursor(3);
    m_sCurrentScreen = m_sSwitchTarget;
    // A request made during the change is carried out on a later frame.
    if (m_sNextScreen == m_sSwitchTarget)
        m_sNextScreen.Clear();
    m_sSwitchTarget.Clear();
    m_bSwitching = false;
    if (m_sCurrentScreen == QvnScreenName::kCortinilla)
    {
        if (IQvnScreen* curtain = GetCurrentScreen())
            curtain->Continue();
    }
}

void CQvnMain::RefreshScreen()
{
    IQvnScreen* screen = GetCurrentScreen();
    if (!screen)
        return;
    QvnScreenFrame().HideNavBar();
    screen->StopAnimations();
    screen->Reset();
    QvnScreenFrame().RemoveHeaderPopup();
    screen->RemoveWindows();
    screen->Initialize();
    QvnScreenFrame().AttachNavBar(screen);
    SetBackground(screen->GetBackgroundName(), screen->GetBackgroundKind());
}

void CQvnMain::SetBackground(const CQvEString& name, int32_t kind)
{
    if (m_bPartidoSuspendido)
    {
        QvnScreenFrame().SetBackgroundKinds(0);
        m_sBackground = name;
        return;
    }
    QvnScreenFrame().SetBackgroundKinds(1);
    if (name == m_sBackground && kind == m_iBackgroundKind)
        return;
    const float width = 1920.0f;
    const float height = std::strstr(name.c_str(), "1200") ? 1200.0f : 1080.0f;
    const float d =
        height >= 1200.0f ? 0.0f : ((g_tQvEUIScreenArea.fBottom - g_tQvEUIScreenArea.fTop) - 1080.0f) / 2.0f;
    const float u0 = (width / 2.0f - 960.0f) / width;
    const float u1 = (width / 2.0f + 960.0f) / width;
    const float v0 = d / height;
    const float v1 = (height - d) / height;
    m_sBackground = name;
    m_iBackgroundKind = kind;
    QvnScreenFrame().CrossFadeBackground(name, kind, u0, v0, u1, v1);
}
