// "/simulator": the program goes straight to a manager's next match, shows it
// in the 3-D match and ends at full time. Until the management screens exist
// it takes their part on the way there: the title's new game with one manager
// at the first club of the first national league, the continue action past
// every screen the day loop asks for, the pre-match screen's watch action and
// the half-time screen's watch action, each with the screen's kit choice, the
// manager's Escape on the substitution screen and the shoot-out window's
// choice of takers.
#include "app/QvnSimulatorMode.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "club/QvnEmpleado.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "competitions/base/QvnCompeticion.h"
#include "core/QvELog.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "match/QvnSimMain.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnUIPenaltyWin.h"
#include "screens/QvnUIScreen.h"
#include "screens/QvnUITabla.h"
#include "ui/QvEUI.h"

namespace {
bool g_bSimulatorMode = false;

const char kSimulador[] = "Scr_Simulador";
const char kSubstitutionScreen[] = "Scr_TacticasPartido";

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

// The pre-match screen's watch action: the manager's clubs take the line-ups
// their staff propose, and the first half goes to the 3-D match.
void WatchMatch(CQvnMain& main, CQvnPartido& fixture)
{
    for (CQvnEquipo* team : {fixture.GetEquipoLocal(), fixture.GetEquipoVisitante()})
        if (team && team->IsUserManaged())
            CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(team, fixture.GetCompeticion().c_str());
    // The screen's kit choice: the home club in its first kit, the visitor in its second when the first kits clash.
    fixture.ResetEquipacionEquipoLocal();
    fixture.ElegirEquipacionVisitante();
    fixture.PrePartidoActions();
    main.m_pPartido3D = &fixture;
    if (g_pQvnSimMain)
        g_pQvnSimMain->m_iPeriod = 0;
    if (CQvnPartePartido* first = fixture.GetPrimeraParte())
    {
        first->PrePartePartido();
        first->ResetMarcador(true);
    }
    // The competition, the clubs and the kits they wear (0 the first, 1 the second).
    LogPrintf("#*[Simulador] %s %s: %d - %d, equipaciones %d - %d\n", fixture.GetCompeticion().c_str(),
              fixture.GetInfo().c_str(), fixture.GetEquipoLocalId(), fixture.GetEquipoVisitanteId(),
              fixture.GetEquipacionEquipoLocal(), fixture.GetEquipacionEquipoVisitante());
    main.GoToScreen(kSimulador);
}

// The half-time screen's watch action: the next period goes to the 3-D match.
void WatchNextPeriod(CQvnMain& main, CQvnPartido& fixture)
{
    main.m_pPartido3D = &fixture;
    fixture.ResetEquipacionEquipoLocal();
    fixture.ElegirEquipacionVisitante();
    const int32_t state = fixture.GetEstado();
    const int32_t period = state >= 2 && state <= 4 ? state : 1;
    fixture.SetEstado(period, true);
    if (g_pQvnSimMain)
        g_pQvnSimMain->m_iPeriod = period;
    if (CQvnPartePartido* next = fixture.GetUltimaParte())
        next->PrePartePartido();
    main.GoToScreen(kSimulador);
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
    if (screen == kSimulador)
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
    if (screen == "Scr_FinalPartido")
    {
        if (fixture)
            LogPrintf("#*[Simulador] Final del partido: %d - %d\n", fixture->GetGoles(true), fixture->GetGoles(false));
        g_bSimulatorMode = false;
        return true;
    }
    if (screen == "Scr_MitadPartido" && fixture)
    {
        WatchNextPeriod(main, *fixture);
        return false;
    }
    if (fixture && fixture->GetEstado() == 0 && main.IsHumanFixture(fixture) &&
        (screen == "Scr_Cortinilla" || screen == "Scr_DiaPartido" || screen == "Scr_PrevioPartido"))
    {
        WatchMatch(main, *fixture);
        return false;
    }
    // The season ends before the manager plays: nothing to watch.
    if (screen == "Scr_FinalTemporada" || screen == "Scr_GameOver")
    {
        LogPrintf("#![Simulador] La temporada acaba sin partido del manager\n");
        g_bSimulatorMode = false;
        return true;
    }
    // Every other screen goes on as its continue action does.
    main.RequestDayLoop();
    return false;
}
