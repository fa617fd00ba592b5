#include "screens/scr/match/QvnMatchFlow.h"

#include <algorithm>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "match/QvnSimMain.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "matchsim/QvnPartidoCompeticion.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/pitch/QvnUIEsquemaGrande2.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

// A period simulated event by event to its end; closed unless told otherwise (the shoot-out stays open).
void FlowSimulatePeriod(CQvnPartePartido* period, bool prepare, bool close)
{
    if (!period)
        return;
    if (prepare)
        period->PrePartePartido();
    period->ResetMarcador(false);
    if (close)
        period->ApplyResult();
}

void FlowPeriodToWatch(int32_t period)
{
    if (g_pQvnSimMain)
        g_pQvnSimMain->m_iPeriod = period;
}

CQvEString FlowUpper(const char* text)
{
    CQvEString out;
    out.AssignUpper(CQvEString(text ? text : ""));
    return out;
}

} // namespace

namespace QvnMatchFlow {

CQvnPartido* MatchToPlay()
{
    CQvnMain* main = g_pQvnMain;
    if (!main || !main->m_sNextScreen.IsEmpty() || main->m_bSwitching)
        return nullptr;
    return main->m_pPartidoActual;
}

bool IsBeforeKickOff(const CQvnPartido& fixture)
{
    const CQvnPartePartido* first = fixture.GetPrimeraParte();
    return fixture.GetEstado() == 0 && (!first || !first->HaTerminado());
}

void BookPeriod(CQvnPartido& fixture)
{
    IQvnPartidoCompeticion& comp = QvnPartidoCompeticion();
    if (comp.Tiene(&fixture))
        comp.OnJugado(&fixture);
    else
        fixture.SetEstado(CQvnPartido::ESTADO_JUGADO, false);
}

const char* PlayMatch(CQvnPartido& fixture)
{
    fixture.PrePartidoActions();
    fixture.PlayNonInteractiveMatch();
    BookPeriod(fixture);
    // Each block on the state the one before reached: a level tie plays both halves of extra time and, still
    // level, the shoot-out.
    if (fixture.GetEstado() == 2)
    {
        fixture.SetEstado(2, true);
        FlowSimulatePeriod(fixture.GetProrrogaPrimeraParte(), false, true);
        BookPeriod(fixture);
    }
    if (fixture.GetEstado() == 3)
    {
        fixture.SetEstado(3, true);
        FlowSimulatePeriod(fixture.GetProrrogaSegundaParte(), false, true);
        BookPeriod(fixture);
    }
    if (fixture.GetEstado() == 4)
    {
        fixture.SetEstado(4, true);
        FlowSimulatePeriod(fixture.GetPenalties(), true, false);
        BookPeriod(fixture);
    }
    return QvnScreenName::kFinalPartido;
}

const char* PlayFirstHalf(CQvnPartido& fixture)
{
    fixture.PrePartidoActions();
    FlowSimulatePeriod(fixture.GetPrimeraParte(), true, true);
    return QvnScreenName::kMitadPartido;
}

const char* WatchFirstHalf(CQvnMain& main, CQvnPartido& fixture)
{
    fixture.PrePartidoActions();
    main.m_pPartido3D = &fixture;
    FlowPeriodToWatch(0);
    if (CQvnPartePartido* first = fixture.GetPrimeraParte())
    {
        first->PrePartePartido();
        first->ResetMarcador(true);
    }
    return QvnScreenName::kSimulador;
}

const char* ContinueAfterBreak(CQvnPartido& fixture)
{
    switch (fixture.GetEstado())
    {
    case 0:
    case 1:
        fixture.SetEstado(1, true);
        FlowSimulatePeriod(fixture.GetSegundaParte(), true, true);
        BookPeriod(fixture);
        break;
    case 2:
        fixture.SetEstado(2, true);
        FlowSimulatePeriod(fixture.GetProrrogaPrimeraParte(), true, true);
        // The break before the second half of extra time: the competition books the tie after it.
        fixture.SetEstado(3, false);
        break;
    case 3:
        fixture.SetEstado(3, true);
        FlowSimulatePeriod(fixture.GetProrrogaSegundaParte(), true, true);
        BookPeriod(fixture);
        break;
    default:
        // A shoot-out pending or the match played: nothing is left to simulate here, and a played match is
        // never opened again.
        break;
    }
    const int32_t state = fixture.GetEstado();
    return state == 2 || state == 3 ? QvnScreenName::kMitadPartido : QvnScreenName::kFinalPartido;
}

const char* WatchNextPeriod(CQvnMain& main, CQvnPartido& fixture)
{
    const int32_t state = fixture.GetEstado();
    if (state == CQvnPartido::ESTADO_JUGADO)
        return QvnScreenName::kFinalPartido;
    main.m_pPartido3D = &fixture;
    const int32_t period = state >= 2 && state <= 4 ? state : 1;
    fixture.SetEstado(period, true);
    FlowPeriodToWatch(period);
    if (CQvnPartePartido* next = fixture.GetParte(static_cast<uint32_t>(period)))
        next->PrePartePartido();
    return QvnScreenName::kSimulador;
}

const char* FindStopper(CQvnPartido& fixture)
{
    const char* key = fixture.GetCompeticion().c_str();
    bool injured = false, keeper = false;
    for (const bool home : {true, false})
    {
        CQvnEquipo* club = fixture.GetEquipo(home);
        if (!club || !club->GetUser())
            continue;
        const bool canChange = fixture.GetCambiosRestantes(home) > 0;
        const uint32_t starters = std::min<uint32_t>(11, club->GetNumJugadores());
        for (uint32_t i = 0; i < starters; ++i)
        {
            CQvnJugador* player = club->GetJugadorPorTitularidad(i);
            if (!player)
                continue;
            const bool suspended = player->IsSancionado(key);
            const bool sentOff = player->IsExpulsadoPartido(&fixture) == 1;
            if (player->GetDiasLesionado() != 0 && canChange && !suspended && !sentOff)
                injured = true;
            if (i == 0 && (suspended || sentOff))
                keeper = true;
        }
    }
    if (injured)
        return "SCR_MITAD_PARTIDO_STOPPER";
    return keeper ? "SCR_MITAD_PARTIDO_PORTERO_STOPPER" : nullptr;
}

bool IsBreak(const CQvnPartido& fixture)
{
    const CQvnPartePartido* last = fixture.GetUltimaParte();
    return !last || last->HaTerminado() || last->m_iGoles[0] < 0;
}

void ChooseKits(CQvnPartido& fixture)
{
    fixture.ResetEquipacionEquipoLocal();
    fixture.ElegirEquipacionVisitante();
}

void AddDiagrams(CQvnUIScreen* screen, CQvnPartido& fixture, int32_t shirts, CQvnUIEsquemaGrande2*& home,
                 CQvnUIEsquemaGrande2*& away)
{
    home = new CQvnUIEsquemaGrande2(fixture.GetEquipoLocal(), &fixture, true, true, shirts);
    home->m_vPos = CQvEVector2(368.0f, 275.0f);
    home->m_Name = "esquema_local";
    screen->AddElement(home);
    away = new CQvnUIEsquemaGrande2(fixture.GetEquipoVisitante(), &fixture, fixture.GetEquipacionEquipoVisitante() == 0,
                                    false, shirts);
    away->m_vPos = CQvEVector2(1554.0f - away->m_fWidth, 275.0f);
    away->m_Name = "esquema_visitante";
    screen->AddElement(away);
}

void AddLinkButtons(CQvnUIScreen* screen, CQvnPartido& fixture, void (*rival)(CQvEUIElement*, void*),
                    void (*tactics)(CQvEUIElement*, void*), void (*lineUp)(CQvEUIElement*, void*))
{
    CQvnEquipo* home = fixture.GetEquipoLocal();
    CQvnEquipo* away = fixture.GetEquipoVisitante();
    if (!home || !away || !home->GetUser() || !away->GetUser())
        return;
    const struct
    {
        const char* key;
        const char* name;
        void (*click)(CQvEUIElement*, void*);
    } links[] = {{"SCR_NAV_VER_RIVAL", "link_rival", rival},
                 {"SCR_NAV_TACTICAS", "link_tacticas", tactics},
                 {"SCR_NAV_ONCE_TITULAR", "link_alineacion", lineUp}};
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* button = new CQvnUIBoxButton(FlowUpper(Translate(links[i].key)));
        button->m_Name = links[i].name;
        button->m_fWidth = 163.0f;
        button->m_fHeight = 39.0f;
        button->m_uPivot = button->m_uParentPivot = CQvEUIElement::ALIGN_BOTTOM_LEFT;
        button->m_vPos =
            CQvEVector2(105.0f + 165.0f * static_cast<float>(i / 2), -2.0f - 41.0f * static_cast<float>(i % 2));
        button->m_sClickSound = "swap_screen";
        button->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, links[i].click, screen);
        screen->AddElement(button);
    }
}

CQvnUIBoxButton* AddPlayButton(CQvnUIScreen* screen, float x, const char* captionKey, const char* icon,
                               const char* name, void (*click)(CQvEUIElement*, void*))
{
    auto* button = new CQvnUIBoxButton(CQvEString(Translate(captionKey)));
    button->m_Name = name;
    button->m_fWidth = 232.0f;
    button->m_fHeight = 46.0f;
    button->m_vPos = CQvEVector2(x, 984.0f);
    button->m_sClickSound = "swap_screen";
    auto* picture = new CQvEUIIcon;
    QvnUI::SetImageAndSize(picture, "on", icon, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    picture->m_vPos = CQvEVector2(1.0f, 1.0f);
    picture->SetEnabled(false);
    button->AddElement(picture);
    button->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, click, screen);
    screen->AddElement(button);
    return button;
}

void GoToTeamScreen(const char* screenName)
{
    CQvnMain* main = g_pQvnMain;
    CQvnPartido* fixture = main ? main->m_pPartidoActual : nullptr;
    CQvnEquipo* home = fixture ? fixture->GetEquipoLocal() : nullptr;
    if (!home || !home->GetUser())
        return;
    CQvnUICabecera::Dismiss();
    main->SetCurrentUser(home->GetUser());
    main->PushScreen(screenName);
}

} // namespace QvnMatchFlow
