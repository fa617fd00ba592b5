// "/simulator", a developer's shortcut: the program goes straight to a
// manager's next match, shows it in the 3-D match and ends at full time. It
// starts the new game itself (one manager at the first club of the first
// national league) and presses the real screens' own buttons on the way: the
// continue key of every day-loop screen, the hub's play button after his
// staff's line-up, the pre-match and half-time screens' watch buttons, the
// substitution screen's own exit, and the shoot-out window's choice of takers.
#include "app/QvnSimulatorMode.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <vector>

#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/staff/QvnEmpleado.h"
#include "competitions/base/QvnCompeticion.h"
#include "core/QvELog.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "match/QvnSimMain.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnUIPenaltyWin.h"
#include "screens/QvnUITabla.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/scr/match/QvnScrMitadPartido.h"
#include "screens/scr/match/QvnScrPrevioPartido.h"
#include "ui/QvEUI.h"

namespace {
bool g_bSimulatorMode = false;

constexpr const char* kSubstitutionScreen = QvnScreenName::kTacticasPartido;
// About ten seconds of frames.
constexpr int kStepsBeforeDayLoop = 600;

// The club of the first national league that a new manager takes.
CQvnEquipo* FirstLeagueClub(CQvnMain& main)
{
    for (CQvnCompeticion* c = main.m_tCompeticiones.GetFirst(); c; c = main.m_tCompeticiones.GetNext())
    {
        if (c->m_eTipo != QVN_TIPO_COMPETICION_LIGA)
            continue;
        std::vector<CQvnEquipo*> teams;
        c->GetEquipos(teams);
        for (CQvnEquipo* team : teams)
            if (team && !team->GetUser())
                return team;
    }
    return nullptr;
}

// The manager's part before his match: his staff pick the line-ups of his clubs.
void PickLineUps(CQvnPartido& fixture)
{
    for (CQvnEquipo* team : {fixture.GetEquipoLocal(), fixture.GetEquipoVisitante()})
        if (team && team->IsUserManaged())
            CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(team, fixture.GetCompeticion().c_str());
}

// What the assistant holds the manager back for, seen to as the notice's own action does.
void SeeToStoppers(CQvnMain& main)
{
    CQvnUser* user = main.GetCurrentUser();
    CQvnSIP* sip = user ? user->GetSIP() : nullptr;
    for (int guard = 0; sip && guard < 5; ++guard)
    {
        CQvnSIP::CMessage* stopper = sip->GetStopperMessage(QvnScreenName::kDiaPartido);
        if (!stopper || stopper->GetDefinition().accion.IsEmpty())
            return;
        // Taken out before its action runs: the action may raise messages of its own.
        CQvnSIP::CMessage copy = *stopper;
        sip->RemoveMessage(stopper);
        sip->RunAction(copy.GetDefinition().accion, copy);
    }
}

// The screen's own action pressed, and what it asked for; empty when it asked for nothing.
CQvEString Pressed(CQvnMain& main, const std::function<void()>& press)
{
    main.m_sNextScreen.Clear();
    press();
    return main.m_sNextScreen;
}
} // namespace

bool QvnSimulatorShootOutChoice()
{
    auto* window = g_pQvEUI ? dynamic_cast<CQvnUIPenaltyWin*>(g_pQvEUI->FindElement("penalties")) : nullptr;
    if (!window || !window->m_bEdicion)
        return false;
    for (bool local : {true, false})
    {
        if (!window->IsHuman(local) || window->IsReady(local))
            continue;
        // The staff's order of the starters, then any starter left who may kick, until the round's count.
        TQvEDArray<CQvnJugador*> staff;
        CQvnEmpleadoEquipoTecnico::SeleccionarTiradoresPenaltis(window->GetTitulares(local), staff);
        const TQvEDArray<CQvnJugador*>& starters = window->GetTitulares(local);
        for (uint32_t i = 0; i < starters.count; ++i)
            staff.Append(starters[i]);
        TQvEDArray<CQvnJugador*>& takers = window->GetLanzadores(local);
        const uint32_t needed = window->TakersNeeded(local);
        for (uint32_t k = 0; k < staff.count && takers.count < needed; ++k)
        {
            int32_t at = -1;
            if (starters.Find(staff[k], at) && window->CanDragStarter(local, static_cast<uint32_t>(at)))
                takers.Append(staff[k]);
        }
        for (CQvnUITabla* table : {local ? window->m_pTablaLanzadoresLocal : window->m_pTablaLanzadoresVisitante,
                                   local ? window->m_pTablaTitularesLocal : window->m_pTablaTitularesVisitante})
            if (table)
                table->SyncRows();
        window->SetReady(local);
    }
    if (!window->IsReady(true) || !window->IsReady(false))
        return false;
    CQvnUIPenaltyWin::OnOkClick(window->m_pBotonOk, window);
    return true;
}

bool QvnSimulatorSwitch(const char* commandLine)
{
    static const char kSwitch[] = "/simulator";
    const size_t n = std::strlen(kSwitch);
    for (const char* p = commandLine; p && *p; ++p)
    {
        size_t i = 0;
        while (i < n && p[i] && std::tolower(static_cast<unsigned char>(p[i])) == kSwitch[i])
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

bool QvnStartSimulatorMode()
{
    g_bSimulatorMode = false;
    if (!g_pQvnMain)
        return false;
    CQvnMain& main = *g_pQvnMain;
    main.StartNewGame();
    CQvnEquipo* club = FirstLeagueClub(main);
    if (!club)
    {
        LogPrintf("#![Simulador] No hay ningún club de liga: no hay partido que ver\n");
        return false;
    }
    auto* user = new CQvnUser();
    user->m_sName = "Manager";
    if (!user->SetEquipo(club))
    {
        delete user;
        return false;
    }
    club->SetUserManaged();
    main.m_vecUsers.push_back(user);
    main.SetCurrentUser(user);
    main.PushEvento(QVN_MAINEVENT_SHOW_EQUIPOSENCOMPETICION, nullptr, 0, 0);
    LogPrintf("#*[Simulador] El manager dirige el club %d\n", club->m_iId);
    g_bSimulatorMode = true;
    return true;
}

bool QvnSimulatorModeStep()
{
    if (!g_bSimulatorMode || !g_pQvnMain)
        return false;
    CQvnMain& main = *g_pQvnMain;
    // A change on its way or the day loop at work: their turn first.
    if (!main.m_sNextScreen.IsEmpty() || main.m_bSwitching || main.m_bDayLoop)
        return false;
    const CQvEString& screen = main.GetCurrentScreenName();
    if (screen == QvnScreenName::kSimulador)
    {
        // A shoot-out of the 3-D match waits for the manager's takers.
        QvnSimulatorShootOutChoice();
        return false;
    }
    // A screen pushed over the match that goes on underneath (the substitution screen after an injury or a
    // sending-off of his players): left by its own exit, as the manager's Escape leaves it, he keeping his
    // eleven. The day loop must not run past a match still alive.
    if (main.m_bPartidoSuspendido)
    {
        auto* screen = dynamic_cast<CQvnUIScreen*>(main.GetCurrentScreen());
        if (screen && screen->m_Name == kSubstitutionScreen && !screen->IsLocked())
            screen->CallLua("OnScreenExit");
        return false;
    }
    CQvnPartido* fixture = main.m_pPartidoActual;
    if (screen == QvnScreenName::kFinalPartido)
    {
        if (fixture)
            LogPrintf("#*[Simulador] Final del partido: %d - %d\n", fixture->GetGoles(true), fixture->GetGoles(false));
        g_bSimulatorMode = false;
        return true;
    }
    auto* current = dynamic_cast<CQvnUIScreen*>(main.GetCurrentScreen());
    if (screen == QvnScreenName::kMitadPartido && fixture)
    {
        // The half-time screen's watch button; a starter to replace first gets his staff's line-up.
        if (Pressed(main, [current] { CQvnScrMitadPartido::OnWatchMatch(nullptr, current); }).IsEmpty())
            PickLineUps(*fixture);
        return false;
    }
    if (fixture && fixture->GetEstado() == 0 && main.IsHumanFixture(fixture))
    {
        // The curtain before the hub goes on by itself.
        if (screen == QvnScreenName::kCortinilla)
            return false;
        if (screen == QvnScreenName::kDiaPartido && current)
        {
            PickLineUps(*fixture);
            if (Pressed(main, [current] { current->OnScreenContinue(); }).IsEmpty() && !main.m_bDayLoop)
                SeeToStoppers(main);
            return false;
        }
        if (screen == QvnScreenName::kPrevioPartido)
        {
            if (!Pressed(main, [] { CQvnScrPrevioPartido::OnWatchMatch(nullptr, nullptr); }).IsEmpty())
                // The competition, the clubs and the kits they wear (0 the first, 1 the second).
                LogPrintf("#*[Simulador] %s %s: %d - %d, equipaciones %d - %d\n", fixture->GetCompeticion().c_str(),
                          fixture->GetInfo().c_str(), fixture->GetEquipoLocalId(), fixture->GetEquipoVisitanteId(),
                          fixture->GetEquipacionEquipoLocal(), fixture->GetEquipacionEquipoVisitante());
            return false;
        }
    }
    // The season ends before the manager plays: nothing to watch.
    if (screen == QvnScreenName::kFinalTemporada || screen == QvnScreenName::kGameOver)
    {
        LogPrintf("#![Simulador] La temporada acaba sin partido del manager\n");
        g_bSimulatorMode = false;
        return true;
    }
    // The title still shows the game this mode started in its place: the day loop takes it on, as the new
    // game screen's continue does.
    if (screen == QvnScreenName::kPantallaInicio)
    {
        main.RequestDayLoop();
        return false;
    }
    // Every other screen goes on by the continue key a manager presses, or the bar's button of a screen left
    // backwards; while the bar's buttons fade in, nothing is pressed yet.
    if (current && !current->IsLocked())
    {
        if (current->OnContinueKey())
            return false;
        CQvnMainNavigation& navigation = QvnMainNavigation();
        if (navigation.IsCurrentScreen(current) && navigation.m_pNavButtons->IsActionAvailable())
        {
            navigation.Proceed();
            return false;
        }
    }
    // A screen with no button to go on by after a while: the day loop goes on, and the trace names the screen.
    static CQvEString s_waitingOn;
    static int s_waitedSteps = 0;
    if (s_waitingOn != screen)
    {
        s_waitingOn = screen;
        s_waitedSteps = 0;
    }
    if (++s_waitedSteps < kStepsBeforeDayLoop)
        return false;
    LogPrintf("#![Simulador] La pantalla %s no tiene con qué continuar\n", screen.c_str());
    s_waitedSteps = 0;
    main.RequestDayLoop();
    return false;
}
