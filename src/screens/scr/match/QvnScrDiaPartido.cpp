#include "screens/scr/match/QvnScrDiaPartido.h"

#include <algorithm>

#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnStadium.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnUI.h"
#include "screens/assistant/QvnUISIPStack.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/frame/QvnUIScreenNav.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUICompositeButton.h"
#include "screens/widgets/QvnUIRoundButton.h"
#include "screens/windows/QvnUIDialog.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

const CQvEColor kHubWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Placed by its own pivot at the parent's pivot plus the offset.
void HubPlace(CQvEUIElement* element, float x, float y, uint32_t pivot, uint32_t parentPivot)
{
    element->m_vPos = CQvEVector2(x, y);
    element->m_uPivot = pivot;
    element->m_uParentPivot = parentPivot;
}

CQvEUIIcon* HubPicture(const char* image)
{
    auto* icon = new CQvEUIIcon;
    QvnUI::SetImageAndSize(icon, "on", image, kHubWhite);
    icon->SetEnabled(false);
    return icon;
}

CQvEUILabel* HubLabel(const CQvEString& text, const char* font, int32_t size)
{
    auto* label = new CQvEUILabel(text.c_str());
    QvnUI::SetTextParamsTtf(label, font, size, kHubWhite);
    label->SetEnabled(false);
    return label;
}

CQvEString HubUpper(const CQvEString& text)
{
    CQvEString out;
    out.AssignUpper(text);
    return out;
}

TQvnScreenList HubMenu(std::initializer_list<SQvnScreenListEntry> entries)
{
    TQvnScreenList list;
    for (const SQvnScreenListEntry& entry : entries)
        list.Append(entry);
    return list;
}

} // namespace

CQvnScrDiaPartido::~CQvnScrDiaPartido() { m_arrButtons.Free(); }

CQvnScrDiaPartido* CQvnScrDiaPartido::Unlocked(void* screen)
{
    auto* self = static_cast<CQvnScrDiaPartido*>(screen);
    return self && !self->m_bLocked ? self : nullptr;
}

void CQvnScrDiaPartido::AddEntryMessages()
{
    CQvnMain* main = g_pQvnMain;
    CQvnUser* user = main ? main->GetCurrentUser() : nullptr;
    CQvnSIP* sip = user ? user->GetSIP() : nullptr;
    if (!sip)
        return;
    const bool welcome = !QvnGameOptions().bDisableWelcomeMsgs;
    CQvnJObject* entered = user->GetParam("screens_entered");
    const bool seen = entered->HasChild(m_Name.c_str()) && entered->GetChild(m_Name.c_str())->GetBool();
    if (!seen && welcome)
        sip->AddMessage(1182, CQvnSIP::CParams(), false);
    const bool visited = std::find(sip->m_arrVisitedScreens.begin(), sip->m_arrVisitedScreens.end(), m_Name) !=
                         sip->m_arrVisitedScreens.end();
    if (user->GetParam("played_matches")->GetUInt() == 1 && welcome && !visited)
        sip->AddMessage(1185, CQvnSIP::CParams(), false);
    if (main->m_tCalendario.GetTemporada() == main->m_iTemporadaInicial + 1 &&
        user->GetParam("played_matches_season")->GetUInt() == 0 && !visited)
        sip->AddMessage(1193, CQvnSIP::CParams(), false);
    // Before the club's first match in a European competition, once per competition.
    const CQvnPartido* fixture = main->m_pPartidoActual;
    static const struct
    {
        const char* key;
        int64_t money1, money2;
    } kEuropean[] = {{"copa_europa", 1000000, 500000}, {"liga_europa", 200000, 100000}};
    for (const auto& cup : kEuropean)
    {
        if (!fixture || fixture->GetCompeticion() != cup.key)
            continue;
        CQvnJObject* marks = user->GetParam(cup.key);
        if (marks->HasChild("first_match"))
            continue;
        marks->GetChild("first_match")->SetBool(true);
        CQvnSIP::CParams params;
        params.GetChild("money1")->SetInt64(cup.money1);
        params.GetChild("money2")->SetInt64(cup.money2);
        sip->AddMessage(1146, params, false);
    }
}

void CQvnScrDiaPartido::AddWeatherPanel()
{
    m_pWeatherPanel = HubPicture("menu_principal\\back_weather_info");
    m_pWeatherPanel->m_Name = "weather_panel";
    HubPlace(m_pWeatherPanel, 0.0f, -158.0f, ALIGN_BOTTOM_CENTRE, ALIGN_CENTRE);
    AddElement(m_pWeatherPanel);
    CQvnMain* main = g_pQvnMain;
    const CQvnPartido* fixture = main ? main->m_pPartidoActual : nullptr;
    CQvnStadium* stadium = fixture ? fixture->GetStadium() : nullptr;
    CQvnEquipo* owner = stadium ? stadium->GetEquipo() : nullptr;
    CQvEUILabel* club = HubLabel(HubUpper(owner ? owner->m_sNombreLargo : CQvEString()), "LatoBlack", 24);
    club->m_Name = "weather_club";
    club->m_fWidth = 240.0f;
    club->m_fHeight = 44.0f;
    club->m_uTextGravityX = CQvEUIElement::GRAVITY_CENTRE;
    // Inside the panel's top edge: 13 above it would stand half out of this art, which has no tab there.
    HubPlace(club, 0.0f, -3.0f, ALIGN_TOP_CENTRE, ALIGN_TOP_CENTRE);
    m_pWeatherPanel->AddElement(club);
    CQvEUILabel* name = HubLabel(HubUpper(stadium ? stadium->GetName() : CQvEString()), "LatoBlack", 20);
    name->m_Name = "weather_stadium";
    HubPlace(name, 0.0f, 33.0f, ALIGN_TOP_CENTRE, ALIGN_TOP_CENTRE);
    m_pWeatherPanel->AddElement(name);
    CQvEUILabel* title = HubLabel(CQvEString(Translate("SCR_NAV_PREVISION_CLIMA")), "LatoBlack", 16);
    HubPlace(title, 0.0f, 72.0f, ALIGN_TOP_CENTRE, ALIGN_TOP_CENTRE);
    m_pWeatherPanel->AddElement(title);
    const int32_t weather = main ? main->m_iTiempo : 0;
    CQvEUIIcon* icon = HubPicture(CQvEString::FromFormat("menu_principal\\tiempo_%d", weather).c_str());
    icon->m_Name = "weather_icon";
    HubPlace(icon, 65.0f, 109.0f, ALIGN_TOP_LEFT, ALIGN_TOP_LEFT);
    m_pWeatherPanel->AddElement(icon);
    // The degree sign of the Windows-1252 texts.
    CQvEUILabel* temperature =
        HubLabel(CQvEString::FromFormat("%d\xBA", main ? main->m_iTemperatura : 0), "LatoBlack", 36);
    temperature->m_Name = "weather_temperature";
    HubPlace(temperature, -65.0f, 109.0f, ALIGN_TOP_RIGHT, ALIGN_TOP_RIGHT);
    m_pWeatherPanel->AddElement(temperature);
}

void CQvnScrDiaPartido::AddMenus()
{
    struct SMenu
    {
        CQvEUIElement** panel;
        const char* picture;
        const char* name;
        float x, y;
        uint32_t pivot;
        const char* title;
        bool left;
        TQvnScreenList screens;
    };
    SMenu menus[] = {
        {&m_pPanelEntrenamiento, "menu_principal\\back_entrenamiento", "menu_entrenamiento", 74.0f, -106.0f,
         ALIGN_BOTTOM_LEFT, "SCR_DIA_PARTIDO_ENTRENAMIENTO", false,
         HubMenu({{QvnScreenName::kAlineacion, true},
                  {QvnScreenName::kTacticas, false},
                  {QvnScreenName::kVerRival, false},
                  {QvnScreenName::kEntrenamiento, false},
                  {QvnScreenName::kEntrenamientoColectivo, false},
                  {QvnScreenName::kCuidadoLesiones, false},
                  {QvnScreenName::kTiradores, false}})},
        {&m_pPanelPlantilla, "menu_principal\\back_plantilla", "menu_plantilla", 74.0f, 101.0f, ALIGN_TOP_LEFT,
         "SCR_DIA_PARTIDO_PLANTILLA", false,
         HubMenu({{QvnScreenName::kPlantilla, true},
                  {QvnScreenName::kJuveniles, false},
                  {QvnScreenName::kBusquedaJugadores, false},
                  {QvnScreenName::kMercado, false},
                  {QvnScreenName::kDireccionDeportiva, false}})},
        {&m_pPanelCompeticiones, "menu_principal\\back_competiciones", "menu_competiciones", -74.0f, -106.0f,
         ALIGN_BOTTOM_RIGHT, "SCR_DIA_PARTIDO_COMPETICIONES", true,
         HubMenu({{QvnScreenName::kEstadisticas, false},
                  {QvnScreenName::kClasificacion, false},
                  {QvnScreenName::kCalendario, true},
                  {QvnScreenName::kResultados, true}})},
        {&m_pPanelGestion, "menu_principal\\back_gestion", "menu_gestion", -74.0f, 101.0f, ALIGN_TOP_RIGHT,
         "SCR_DIA_PARTIDO_GESTION", true,
         HubMenu({{QvnScreenName::kEmpleados, true},
                  {QvnScreenName::kJuntaDirectiva, false},
                  {QvnScreenName::kFinanzas, false},
                  {QvnScreenName::kEstadio, false},
                  {QvnScreenName::kHistorialManager, false}})},
    };
    for (SMenu& menu : menus)
    {
        CQvEUIIcon* panel = HubPicture(menu.picture);
        panel->m_Name = menu.name;
        // The menu's buttons take clicks inside it.
        panel->SetEnabled(true);
        HubPlace(panel, menu.x, menu.y, menu.pivot, ALIGN_CENTRE);
        AddElement(panel);
        *menu.panel = panel;
    }
    AddWeatherPanel();
    for (SMenu& menu : menus)
    {
        CQvEUILabel* title = HubLabel(CQvEString(Translate(menu.title)), "LatoBlack", 36);
        if (menu.left)
            HubPlace(title, 15.0f, -7.0f, ALIGN_BOTTOM_LEFT, ALIGN_TOP_LEFT);
        else
            HubPlace(title, -15.0f, -7.0f, ALIGN_BOTTOM_RIGHT, ALIGN_TOP_RIGHT);
        (*menu.panel)->AddElement(title);
    }
    m_pBalon = HubPicture("menu_principal\\balon");
    m_pBalon->m_Name = "balon";
    HubPlace(m_pBalon, 0.0f, 8.0f, ALIGN_CENTRE, ALIGN_CENTRE);
    AddElement(m_pBalon);
    for (SMenu& menu : menus)
    {
        CQvEUIFrame* switches = BuildScreenSwitchPanel(this, menu.screens);
        if (!switches)
            continue;
        if (menu.left)
            HubPlace(switches, 7.0f, 7.0f, ALIGN_MIDDLE_LEFT, ALIGN_MIDDLE_LEFT);
        else
            HubPlace(switches, -7.0f, -7.0f, ALIGN_MIDDLE_RIGHT, ALIGN_MIDDLE_RIGHT);
        (*menu.panel)->AddElement(switches);
    }
}

void CQvnScrDiaPartido::Init()
{
    m_arrButtons.SetCount(0);
    m_pBalon = m_pWeatherPanel = m_pBtnJugar = nullptr;
    m_pPanelEntrenamiento = m_pPanelPlantilla = m_pPanelCompeticiones = m_pPanelGestion = nullptr;
    m_pSIPStack = nullptr;
    AddEntryMessages();
    AddMenus();
    CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons;
    if (bar)
        bar->SetScreen(this);

    auto* editor = new CQvnUIRoundButton(CQvnUIRoundButton::E_EDITOR);
    editor->m_Name = "btn_editor";
    // Beside the bar's corner, where the bar rests: read from the bar while the hub still slides in, the place
    // moved with the slide and left the button below the screen's edge.
    editor->m_vPos = CQvEVector2(m_fWidth - 54.0f, m_fHeight - 41.0f);
    editor->SetToolTip(Translate("SCR_DIA_PARTIDO_EDITOR"));
    editor->SetCallbackSlot(OnLeftButtonRelease, &OnEditorClick, this);
    AddElement(editor);

    auto* play = new CQvnUICompositeButton();
    play->m_Name = "btn_jugar";
    QvnUI::SetImageAndSize(play, "on", "menu_principal\\playbtn", kHubWhite);
    QvnUI::SetImage(play, "over", "menu_principal\\playbtn_over", kHubWhite);
    CQvEUILabel* caption = HubLabel(CQvEString(Translate("SCR_DIA_PARTIDO_JUGAR")), "LatoBlack", 42);
    HubPlace(caption, 0.0f, -4.0f, ALIGN_CENTRE, ALIGN_CENTRE);
    play->AddElement(caption);
    play->Init();
    HubPlace(play, 0.0f, 184.0f, ALIGN_CENTRE, ALIGN_CENTRE);
    play->SetCallbackSlot(OnLeftButtonRelease, &OnPlayClick, this);
    AddElement(play);
    m_pBtnJugar = play;

    const struct
    {
        const char* key;
        const char* name;
        float y;
        tCallback click;
    } buttons[] = {{"SCR_DIA_PARTIDO_GUARDAR", "btn_guardar", 910.0f, &OnSaveClick},
                   {"SCR_DIA_PARTIDO_OPCIONES", "btn_opciones", 965.0f, &OnOptionsClick},
                   {"SCR_DIA_PARTIDO_SALIR", "btn_salir", 1020.0f, &OnQuitClick}};
    for (const auto& entry : buttons)
    {
        auto* button = new CQvnUIBoxButton(CQvEString(Translate(entry.key)));
        button->m_Name = entry.name;
        button->m_fWidth = 230.0f;
        button->m_vPos = CQvEVector2(160.0f, entry.y);
        button->SetCallbackSlot(OnLeftButtonRelease, entry.click, this);
        AddElement(button);
        m_arrButtons.Append(button);
    }

    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    if (CQvnSIP* sip = user ? user->GetSIP() : nullptr)
        sip->EvalMessages(m_Name.c_str(), false);
    CQvEUIIcon* shadow = HubPicture("sip\\shadow");
    HubPlace(shadow, 0.0f, 1080.0f - 22.0f, ALIGN_BOTTOM_CENTRE, ALIGN_TOP_CENTRE);
    AddElement(shadow);
    m_pSIPStack = new CQvnUISIPStack();
    m_pSIPStack->m_Name = "sip_stack";
    HubPlace(m_pSIPStack, 0.0f, 1080.0f - 22.0f, ALIGN_BOTTOM_CENTRE, ALIGN_TOP_CENTRE);
    AddElement(m_pSIPStack);

    if (m_bPlayed)
    {
        m_bPlayed = false;
        if (!g_pQvnMain || !g_pQvnMain->Autosave())
            new CQvnUIDialog(CQvEString(Translate("MSG_BOX_ERROR")), CQvEString(Translate("SCR_SAVEGAME_ERROR")), 0);
    }
    CallLua("Init");
    CQvnUICabecera::AttachToScreen(this, true);
}

void CQvnScrDiaPartido::OnScreenEnter()
{
    if (g_pQvnMain)
        g_pQvnMain->PlayMusic(1, 4.0f, -1, true);
    PlayScreenIn();
}

void CQvnScrDiaPartido::OnScreenExit(const tDoneFunction& done) { PlayScreenOut(done); }

bool CQvnScrDiaPartido::OnContinueKey()
{
    Play();
    return true;
}

bool CQvnScrDiaPartido::OnBackKey()
{
    AskQuit();
    return true;
}

void CQvnScrDiaPartido::Play()
{
    CQvnMain* main = g_pQvnMain;
    // A change on its way (a second press of the same moment) plays nothing twice.
    if (!main || !main->m_sNextScreen.IsEmpty() || main->m_bSwitching)
        return;
    CQvnUser* user = main->GetCurrentUser();
    CQvnSIP* sip = user ? user->GetSIP() : nullptr;
    if (sip)
    {
        sip->DailyUpdate(true);
        sip->EvalMessages(m_Name.c_str(), true);
        if (sip->GetStopperMessage(m_Name.c_str()))
        {
            if (m_pSIPStack)
            {
                m_pSIPStack->Rebuild();
                m_pSIPStack->PressStopper();
            }
            return;
        }
        sip->DailyUpdate(false);
    }
    if (user)
        for (const char* counter : {"played_matches", "played_matches_season"})
        {
            CQvnJObject* played = user->GetParam(counter);
            played->SetUInt(played->GetUInt() + 1);
        }
    CQvnPartido* fixture = main->m_pPartidoActual;
    CQvnEquipo* home = fixture ? main->GetEquipo(fixture->GetEquipoLocalId()) : nullptr;
    CQvnEquipo* away = fixture ? main->GetEquipo(fixture->GetEquipoVisitanteId()) : nullptr;
    m_bPlayed = true;
    // Two managers meet: the visitor hands over to the day loop, which brings the home manager to the match.
    if (home && home->GetUser() && away && user && away->GetUser() == user)
    {
        main->RequestDayLoop();
        return;
    }
    if (home && fixture)
    {
        if (home->m_pStadium && home->m_pStadium == fixture->GetStadium())
            home->m_pStadium->CalcularAsistenciaLocal(away);
        else if (CQvnStadium* venue = fixture->GetStadium())
            venue->CalcularAsistencia(home, away);
    }
    main->GoToScreen(QvnScreenName::kPrevioPartido);
}

void CQvnScrDiaPartido::AskQuit()
{
    auto* dialog = new CQvnUIDialog(CQvEString(Translate("SCR_DIA_PARTIDO_CONFIRM_EXIT_TITLE")),
                                    CQvEString(Translate("SCR_DIA_PARTIDO_CONFIRM_EXIT")), 1, 520.0f, 240.0f);
    dialog->m_Name = "dialog_salir";
    dialog->AddEventHandler("ok", &OnQuitConfirmed, this);
}

void CQvnScrDiaPartido::OnPlayClick(CQvEUIElement*, void* screen)
{
    if (CQvnScrDiaPartido* self = Unlocked(screen))
        self->Play();
}

void CQvnScrDiaPartido::OnSaveClick(CQvEUIElement*, void* screen)
{
    if (Unlocked(screen) && g_pQvnMain)
        g_pQvnMain->PushScreen(QvnScreenName::kSavePartida);
}

void CQvnScrDiaPartido::OnOptionsClick(CQvEUIElement*, void* screen)
{
    if (Unlocked(screen) && g_pQvnMain)
        g_pQvnMain->PushScreen(QvnScreenName::kOpciones);
}

void CQvnScrDiaPartido::OnQuitClick(CQvEUIElement*, void* screen)
{
    if (CQvnScrDiaPartido* self = Unlocked(screen))
        self->AskQuit();
}

void CQvnScrDiaPartido::OnEditorClick(CQvEUIElement*, void* screen)
{
    if (Unlocked(screen) && g_pQvnMain)
        g_pQvnMain->PushScreen(QvnScreenName::kEditor);
}

void CQvnScrDiaPartido::OnQuitConfirmed(CQvEUIElement*, void*)
{
    if (!g_pQvnMain)
        return;
    g_pQvnMain->RemoveAllUsers();
    g_pQvnMain->GoToScreen(QvnScreenName::kPantallaInicio);
}
