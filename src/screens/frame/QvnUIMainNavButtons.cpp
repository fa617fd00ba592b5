#include "screens/frame/QvnUIMainNavButtons.h"

#include <cstring>

#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnScreenTable.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIOverlay.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/frame/QvnUIScreenNav.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIRoundButton.h"
#include "ui/QvEUIScreenArea.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

const CQvEColor kBarWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr float kFadeSeconds = 0.25f;

// The swap groups, in the order the bar stores them after its empty first group.
const char* const kGroup1[] = {QvnScreenName::kResultados, QvnScreenName::kCalendario, QvnScreenName::kClasificacion,
                               QvnScreenName::kEstadisticas};
const char* const kGroup2[] = {
    QvnScreenName::kTiradores,     QvnScreenName::kCuidadoLesiones, QvnScreenName::kEntrenamientoColectivo,
    QvnScreenName::kEntrenamiento, QvnScreenName::kVerRival,        QvnScreenName::kTacticas,
    QvnScreenName::kAlineacion};
const char* const kGroup3[] = {QvnScreenName::kHistorialManager, QvnScreenName::kEstadio, QvnScreenName::kFinanzas,
                               QvnScreenName::kJuntaDirectiva, QvnScreenName::kEmpleados};
const char* const kGroup4[] = {QvnScreenName::kDireccionDeportiva, QvnScreenName::kMercado,
                               QvnScreenName::kBusquedaJugadores, QvnScreenName::kJuveniles, QvnScreenName::kPlantilla};
const char* const kGroup5[] = {QvnScreenName::kVerRivalPrevio, QvnScreenName::kTacticasPrevio,
                               QvnScreenName::kAlineacionPrevio};
const char* const kGroup6[] = {QvnScreenName::kVerRivalPartido, QvnScreenName::kTacticasPartido,
                               QvnScreenName::kAlineacionPartido};
// The screens the end of a season's click goes through.
const char* const kLoopOnlyScreens[] = {
    QvnScreenName::kSorteoCompeticiones, QvnScreenName::kComienzoLiga, QvnScreenName::kEquiposEnCompeticiones,
    QvnScreenName::kFinalCompeticion,    QvnScreenName::kPromocion,    QvnScreenName::kResumenJornada};

template <size_t N> bool In(const char* name, const char* const (&list)[N])
{
    for (const char* entry : list)
        if (std::strcmp(entry, name) == 0)
            return true;
    return false;
}

template <size_t N> void Fill(TQvEDArray<CQvEString>& out, const char* const (&list)[N])
{
    out.Free();
    for (const char* entry : list)
        out.Append(CQvEString(entry));
}

const char* NameOf(const CQvnUIScreen* screen) { return screen ? screen->m_Name.c_str() : ""; }

// Shown or hidden first, then enabled or disabled.
void ShowButton(CQvEUIElement* button, bool shown)
{
    if (!button)
        return;
    button->SetVisible(shown);
    button->SetEnabled(shown);
}

bool ShownUpToRoot(const CQvEUIElement* e)
{
    for (; e; e = e->m_pParent)
        if (!e->m_bVisible)
            return false;
    return true;
}

// A label of the main-menu button: the pointer goes through it to the button.
CQvEUILabel* MenuLabel(CQvEUIElement* button, const char* key, const char* font, int32_t size, float y)
{
    auto* label = new CQvEUILabel(Translate(key));
    QvnUI::SetTextParamsTtf(label, font, size, kBarWhite);
    label->m_vPos = CQvEVector2(-9.0f, y);
    label->m_uPivot = label->m_uParentPivot = CQvEUIElement::ALIGN_BOTTOM_RIGHT;
    label->m_uTextGravityX = CQvEUIElement::GRAVITY_RIGHT;
    label->m_uTextGravityY = CQvEUIElement::GRAVITY_BOTTOM;
    label->SetEnabled(false);
    button->AddElement(label);
    return label;
}

void Place(CQvEUIElement* child, CQvEUIElement* parent, float x, float y)
{
    child->m_vPos = CQvEVector2(x, y);
    child->m_uPivot = child->m_uParentPivot = CQvEUIElement::ALIGN_BOTTOM_RIGHT;
    parent->AddElement(child);
}

} // namespace

void GetNavScreenFlags(const char* name, bool& mainMenu, bool& continueScreen, bool& newGame)
{
    const EQvnNavKind kind = QvnNavKindOf(name);
    newGame = kind == EQvnNavKind::NewGame;
    continueScreen = newGame || kind == EQvnNavKind::Continue;
    mainMenu = !continueScreen && kind != EQvnNavKind::Back && kind != EQvnNavKind::MatchBreak;
}

bool HasNavButtons(const char* name)
{
    const EQvnNavKind kind = QvnNavKindOf(name);
    return kind != EQvnNavKind::Hub && kind != EQvnNavKind::MatchBreak;
}

void GetSwapScreens(const char* name, TQvEDArray<CQvEString>& list)
{
    list.Free();
    const char* n = name ? name : "";
    if (std::strcmp(n, QvnScreenName::kMitadPartido) == 0)
    {
        Fill(list, kGroup6);
        return;
    }
    if (std::strcmp(n, QvnScreenName::kPrevioPartido) == 0)
    {
        Fill(list, kGroup5);
        return;
    }
    const CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons;
    if (bar && bar->GetSwapGroups().count > 0)
    {
        const TQvEDArray<TQvEDArray<CQvEString>>& groups = bar->GetSwapGroups();
        for (uint32_t g = groups.count; g-- > 0;)
            for (uint32_t i = 0; i < groups[g].count; ++i)
                if (groups[g][i] == n)
                {
                    list = groups[g];
                    return;
                }
        return;
    }
    // Before the bar is built: the same table.
    const struct
    {
        const char* const* names;
        size_t count;
    } groups[] = {{kGroup1, std::size(kGroup1)}, {kGroup2, std::size(kGroup2)}, {kGroup3, std::size(kGroup3)},
                  {kGroup4, std::size(kGroup4)}, {kGroup5, std::size(kGroup5)}, {kGroup6, std::size(kGroup6)}};
    for (size_t g = std::size(groups); g-- > 0;)
        for (size_t i = 0; i < groups[g].count; ++i)
            if (std::strcmp(groups[g].names[i], n) == 0)
            {
                for (size_t j = 0; j < groups[g].count; ++j)
                    list.Append(CQvEString(groups[g].names[j]));
                return;
            }
}

CQvnUIMainNavButtons::CQvnUIMainNavButtons() : m_iSwapButtonCount(kSwapButtons) {}

CQvnUIMainNavButtons::~CQvnUIMainNavButtons()
{
    // A bar deleted with the screen it stands on (the game's end) leaves the holder without one.
    if (QvnMainNavigation().m_pNavButtons == this)
        QvnMainNavigation().m_pNavButtons = nullptr;
    m_arrSwapList.Free();
    m_arrSwapGroups.Free();
    m_arrSwapButtons.Free();
}

void CQvnUIMainNavButtons::Build()
{
    // Names of our own: tests and the scripts find the bar's buttons by them.
    m_Name = "NavBar";
    SetEnabled(false);
    m_pBackButton = new CQvnUIBoxButton(Translate("SCR_NAV_VOLVER"), false, false, CQvnUIBoxButton::E_PREV, nullptr);
    m_pContinueButton = new CQvnUIBoxButton(Translate("SCR_CONTINUAR"), false, false, CQvnUIBoxButton::E_NEXT, nullptr);
    m_pBackButton->m_Name = "NavBack";
    m_pContinueButton->m_Name = "NavContinue";
    for (CQvnUIBoxButton* button : {m_pBackButton, m_pContinueButton})
    {
        Place(button, this, -156.0f, -21.0f);
        button->SetCallbackSlot(OnLeftButtonRelease, &OnNavButtonClick, this);
        button->m_sClickSound = "swap_screen";
    }

    m_pMenuButton = new CQvEUIButton();
    m_pMenuButton->m_Name = "NavMenu";
    QvnUI::SetImageAndSize(m_pMenuButton, "on", "general\\boton-menuprincipal", CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
    QvnUI::SetImage(m_pMenuButton, "over", "general\\boton-menuprincipal", CQvEColor(1.0f, 0.0f, 0.0f, 1.0f));
    m_pMenuButton->SetImagesOnOverOff("on", "over", "on");
    Place(m_pMenuButton, this, -3.0f, -2.0f);
    m_pMenuTitle = MenuLabel(m_pMenuButton, "SCR_NAV_MENU", "LatoBlack", 24, -22.0f);
    m_pMenuSubtitle = MenuLabel(m_pMenuButton, "SCR_NAV_PRINCIPAL", "LatoRegular", 16, -8.0f);
    auto* arrow = new CQvEUIIcon;
    QvnUI::SetImageAndSize(arrow, "on", "general\\btn_ico_next", kBarWhite);
    arrow->SetEnabled(false);
    Place(arrow, m_pMenuButton, -8.0f, -45.0f);
    m_pMenuExtraIcon = new CQvEUIIcon(0.0f, 0.0f, 103.0f, 83.0f, "");
    m_pMenuExtraIcon->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    m_pMenuExtraIcon->SetEnabled(false);
    m_pMenuButton->AddElement(m_pMenuExtraIcon);
    m_pMenuButton->SetCallbackSlot(OnLeftButtonRelease, &OnNavButtonClick, this);
    m_pMenuButton->m_sClickSound = "swap_screen";

    for (int32_t i = 0; i < m_iSwapButtonCount; ++i)
    {
        auto* swap = new CQvnUIBoxButton(CQvEString(), false, false, CQvnUIBoxButton::E_NONE, nullptr);
        swap->m_fWidth = 163.0f;
        swap->m_fHeight = 39.0f;
        Place(swap, this, -105.0f - 165.0f * static_cast<float>(i / 2), -2.0f - 41.0f * static_cast<float>(i % 2));
        swap->SetCallbackSlot(OnLeftButtonRelease, &OnSwapButtonClick, this);
        swap->SetAttrNumber("index", i);
        swap->m_Name = CQvEString::FromFormat("NavSwap%d", i);
        m_arrSwapButtons.Append(swap);
    }

    m_pHelpButton = new CQvnUIRoundButton(CQvnUIRoundButton::E_HELP, CQvEString());
    m_pHelpButton->m_Name = "NavHelp";
    Place(m_pHelpButton, this, -3.0f, -86.0f);
    m_pHelpButton->SetCallbackSlot(OnLeftButtonRelease, &OnHelpButtonClick, this);
    m_pHelpButton->SetToolTip(Translate("HELP_BUTTON_TIP"), 16);

    m_arrSwapGroups.Free();
    m_arrSwapGroups.AddNew();
    TQvEDArray<CQvEString> group;
    Fill(group, kGroup1);
    m_arrSwapGroups.Append(group);
    Fill(group, kGroup2);
    m_arrSwapGroups.Append(group);
    Fill(group, kGroup3);
    m_arrSwapGroups.Append(group);
    Fill(group, kGroup4);
    m_arrSwapGroups.Append(group);
    Fill(group, kGroup5);
    m_arrSwapGroups.Append(group);
    Fill(group, kGroup6);
    m_arrSwapGroups.Append(group);
}

void CQvnUIMainNavButtons::UpdateMenuCaption(const char* name)
{
    const bool match = QvnNavKindOf(name) == EQvnNavKind::MatchTeam;
    m_pMenuTitle->SetCaption(Translate(match ? "SCR_NAV_VOLVER_A" : "SCR_NAV_MENU"));
    m_pMenuSubtitle->SetCaption(Translate(match ? "SCR_NAV_PARTIDO" : "SCR_NAV_PRINCIPAL"));
    m_pMenuTitle->ResizeToCaption();
    m_pMenuSubtitle->ResizeToCaption();
}

bool CQvnUIMainNavButtons::ShowActionButtons(const char* name)
{
    bool mainMenu = false, continueScreen = false, newGame = false;
    GetNavScreenFlags(name, mainMenu, continueScreen, newGame);
    if (!HasNavButtons(name))
    {
        for (CQvEUIElement* button :
             {static_cast<CQvEUIElement*>(m_pMenuButton), static_cast<CQvEUIElement*>(m_pBackButton),
              static_cast<CQvEUIElement*>(m_pContinueButton)})
            ShowButton(button, false);
        return false;
    }
    ShowButton(m_pMenuButton, mainMenu);
    ShowButton(m_pContinueButton, !mainMenu && continueScreen);
    ShowButton(m_pBackButton, !mainMenu && !continueScreen);
    return true;
}

void CQvnUIMainNavButtons::SetScreen(CQvnUIScreen* screen)
{
    SetVisible(true);
    m_pScreen = screen;
    const char* name = NameOf(screen);
    UpdateMenuCaption(name);
    ShowActionButtons(name);
    UpdateSwapButtons(name);
    if (screen)
    {
        screen->AddElement(this);
        QvnUI::SetPositionWithPivot(this, g_tQvEUIScreenArea.fRight, g_tQvEUIScreenArea.fBottom, ALIGN_BOTTOM_RIGHT);
    }
    m_pHelpButton->Clear();
}

void CQvnUIMainNavButtons::UpdateSwapButtons(const char* name)
{
    m_pHelpButton->SetVisible(HasHelpOverlay());
    GetSwapScreens(name, m_arrSwapList);
    for (uint32_t i = 0; i < m_arrSwapButtons.count; ++i)
    {
        CQvnUIBoxButton* swap = m_arrSwapButtons[i];
        if (i < m_arrSwapList.count)
        {
            swap->SetEnabled(true);
            swap->SetVisible(true);
            swap->SetCaption(GetScreenNavTitle(m_arrSwapList[i].c_str(), true));
            swap->SetSelected(m_arrSwapList[i] == name);
            continue;
        }
        swap->SetEnabled(false);
        swap->SetVisible(false);
        swap->SetSelected(false);
    }
}

void CQvnUIMainNavButtons::Detach()
{
    SetVisible(false);
    if (m_pParent)
        m_pParent->RemoveElement(this);
    m_pScreen = nullptr;
}

void CQvnUIMainNavButtons::Proceed() { OnNavButtonClick(this, this); }

bool CQvnUIMainNavButtons::HasHelpOverlay() const
{
    return m_pScreen && CQvnUIOverlay::HasPicture(m_pScreen->m_Name.c_str());
}

TQvEDArray<CQvEString> CQvnUIMainNavButtons::GetSwapList() const { return m_arrSwapList; }

bool CQvnUIMainNavButtons::IsActionAvailable() const
{
    for (const CQvEUIElement* button :
         {static_cast<const CQvEUIElement*>(m_pBackButton), static_cast<const CQvEUIElement*>(m_pContinueButton),
          static_cast<const CQvEUIElement*>(m_pMenuButton)})
        if (button && button->m_bEnabled && ShownUpToRoot(button))
            return true;
    return false;
}

void CQvnUIMainNavButtons::EnableContinue(bool enabled, bool animated)
{
    const char* name = NameOf(m_pScreen);
    UpdateMenuCaption(name);
    bool mainMenu = false, continueScreen = false, newGame = false;
    GetNavScreenFlags(name, mainMenu, continueScreen, newGame);
    if (!HasNavButtons(name))
        return;
    CQvnUIBoxButton* target = nullptr;
    if (mainMenu)
    {
        // The main-menu button is not the one a task holds back: it stays as it is.
        ShowButton(m_pBackButton, false);
        ShowButton(m_pContinueButton, false);
        return;
    }
    if (continueScreen)
    {
        ShowButton(m_pBackButton, false);
        ShowButton(m_pMenuButton, false);
        target = m_pContinueButton;
    }
    else
    {
        ShowButton(m_pContinueButton, false);
        ShowButton(m_pMenuButton, false);
        target = m_pBackButton;
    }
    if (!animated)
    {
        ShowButton(target, enabled);
        return;
    }
    target->StopAnimations();
    auto* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
    if (enabled)
    {
        target->SetEnabled(true);
        steps->Add(QvnAnim::MakeCall([target] { target->SetVisible(true); }));
        steps->Add(QvnAnim::FadeInRecursive(target, QvnAnim::SCubicBezier())->SetTime(kFadeSeconds));
        steps->Add(QvnAnim::MakeCall([target] { target->SetEnabled(true); }));
    }
    else
    {
        target->SetEnabled(false);
        steps->Add(QvnAnim::MakeCall([target] { target->SetEnabled(false); }));
        steps->Add(QvnAnim::FadeOutRecursive(target, QvnAnim::SCubicBezier())->SetTime(kFadeSeconds));
        steps->Add(QvnAnim::MakeCall([target] { target->SetVisible(false); }));
    }
    target->AddAnimation(steps);
}

void CQvnUIMainNavButtons::ShowHelp() { OnHelpButtonClick(m_pHelpButton, this); }

void CQvnUIMainNavButtons::OnNavButtonClick(CQvEUIElement*, void* data)
{
    auto* bar = static_cast<CQvnUIMainNavButtons*>(data);
    CQvnUIScreen* screen = bar ? bar->m_pScreen : nullptr;
    CQvnMain* main = g_pQvnMain;
    // A locked screen takes no bar click; without a screen there is nothing to leave.
    if (!screen || screen->m_bLocked || !main)
        return;
    main->RequestDayLoop();
    const CQvEString name = screen->m_Name;
    const char* n = name.c_str();
    if (name == QvnScreenName::kFinalPartido || name == QvnScreenName::kOfertasManager)
        screen->OnScreenContinue();
    else if (name == QvnScreenName::kAlineacionPartido || name == QvnScreenName::kTacticasPartido ||
             name == QvnScreenName::kTacticasPrevio || name == QvnScreenName::kVerRivalPartido)
        main->PopScreen();
    else if (name == QvnScreenName::kMitadPartido)
    {
        screen->OnScreenContinue();
        main->GoToScreen(QvnScreenName::kFinalPartido);
    }
    else if (name == QvnScreenName::kNuevaPartida)
    {
        if (bar->m_pContinueButton && ShownUpToRoot(bar->m_pContinueButton))
        {
            screen->OnScreenContinue();
            main->PushEvento(QVN_MAINEVENT_SHOW_EQUIPOSENCOMPETICION, nullptr, 0, 0);
        }
    }
    else if (name == QvnScreenName::kPretemporada)
    {
        screen->OnScreenContinue();
        // Every human manager passes the preseason screen in turn.
        const bool last = main->IsLastUser();
        main->NextUser();
        if (!last)
            main->GoToScreen(QvnScreenName::kPretemporada);
    }
    else if (In(n, kLoopOnlyScreens))
    {
    }
    else if (name == QvnScreenName::kGameOver)
        main->ProcessGameOver(main->GetCurrentUser());
    else if (name == QvnScreenName::kFinalTemporada)
    {
        for (CQvnUser* user : main->m_vecUsers)
            main->PushEvento(QVN_MAINEVENT_CHECK_DESPIDOS, user, 0, 0);
        main->PushEvento(QVN_MAINEVENT_NEW_TEMPORADA, nullptr, 0, 0);
        main->PushEvento(QVN_MAINEVENT_START_TEMPORADA, nullptr, 0, 0);
        CQvnUser* current = main->GetCurrentUser();
        if (current && current->m_bDesafio)
            for (CQvnUser* user : main->m_vecUsers)
                main->PushEvento(QVN_MAINEVENT_SHOWPANTALLA_OFERTAS, user, 0, 0);
        else
            main->PushEvento(QVN_MAINEVENT_MANAGE_MANAGERS, nullptr, 0, 0);
        main->PushEvento(QVN_MAINEVENT_SHOW_EQUIPOSENCOMPETICION, nullptr, 0, 0);
    }
    else if (main->HayScreensApiladas())
        main->PopScreen();
    else
        main->GoToScreen(QvnScreenName::kDiaPartido);
}

void CQvnUIMainNavButtons::OnSwapButtonClick(CQvEUIElement* button, void* data)
{
    auto* bar = static_cast<CQvnUIMainNavButtons*>(data);
    CQvnUIScreen* screen = bar ? bar->m_pScreen : nullptr;
    CQvnMain* main = g_pQvnMain;
    if (!screen || screen->m_bLocked || !main || !button)
        return;
    const CQvEUIElement::SAttr* attr = button->GetAttr("index");
    const int64_t index = attr ? attr->m_iValue : -1;
    const CQvEString& name = screen->m_Name;
    const bool inMatch = name == QvnScreenName::kMitadPartido || name == QvnScreenName::kFinalPartido;
    if (inMatch || name == QvnScreenName::kPrevioPartido)
    {
        // Two human managers: the away side's takes the tabs of the match.
        CQvnPartido* match = main->m_pPartidoActual;
        CQvnEquipo* home = match ? match->GetEquipoLocal() : nullptr;
        CQvnEquipo* away = match ? match->GetEquipoVisitante() : nullptr;
        if (home && away && home->GetUser() && away->GetUser())
        {
            CQvnUICabecera::Dismiss();
            main->SetCurrentUser(away->GetUser());
        }
        static const char* const kMatchTabs[2][3] = {
            {QvnScreenName::kVerRivalPartido, QvnScreenName::kTacticasPartido, QvnScreenName::kAlineacionPartido},
            {QvnScreenName::kVerRivalPrevio, QvnScreenName::kTacticasPrevio, QvnScreenName::kAlineacionPrevio}};
        const char* const* tabs = kMatchTabs[inMatch ? 0 : 1];
        main->PushScreen(index == 0 ? tabs[0] : (index == 1 ? tabs[1] : tabs[2]));
        return;
    }
    // Only the buttons below the list's count are shown; an index outside it changes nothing.
    if (index < 0 || index >= static_cast<int64_t>(bar->m_arrSwapList.count))
        return;
    main->GoToScreen(bar->m_arrSwapList[static_cast<uint32_t>(index)].c_str());
}

void CQvnUIMainNavButtons::OnHelpButtonClick(CQvEUIElement* button, void* data)
{
    auto* bar = static_cast<CQvnUIMainNavButtons*>(data);
    if (!bar || !bar->m_pScreen || !button)
        return;
    const CQvEVector2 corner = button->GetAbsPosition(0);
    bar->m_pScreen->ShowOverlay(CQvEVector2(corner.x + button->m_fWidth * 0.5f, corner.y + button->m_fHeight * 0.5f));
}

void CQvnMainNavigation::Create()
{
    if (m_pNavButtons)
        return;
    m_pNavButtons = new CQvnUIMainNavButtons;
    m_pNavButtons->Build();
}

void CQvnMainNavigation::Destroy()
{
    if (!m_pNavButtons)
        return;
    m_pNavButtons->Detach();
    delete m_pNavButtons;
    m_pNavButtons = nullptr;
}

void CQvnMainNavigation::Detach()
{
    if (m_pNavButtons)
        m_pNavButtons->Detach();
}

void CQvnMainNavigation::Proceed()
{
    if (m_pNavButtons)
        m_pNavButtons->Proceed();
}

void CQvnMainNavigation::AttachMessages(CQvnUIScreen* screen) { m_tMessages.OnScreenEnter(screen); }

bool CQvnMainNavigation::IsCurrentScreen(const CQvnUIScreen* screen) const
{
    return m_pNavButtons && screen && m_pNavButtons->m_pScreen == screen;
}

bool CQvnMainNavigation::HasScreen() const { return m_pNavButtons && m_pNavButtons->m_pScreen; }

bool CQvnMainNavigation::ToggleCurrentScreenHelp()
{
    CQvnUIScreen* current = g_pQvnMain ? dynamic_cast<CQvnUIScreen*>(g_pQvnMain->GetCurrentScreen()) : nullptr;
    if (!current || !IsCurrentScreen(current))
        return false;
    // From the bar's own point, the screen's bottom-right corner.
    current->ShowOverlay(m_pNavButtons->GetAbsPosition(CQvEUIElement::ALIGN_CENTRE));
    return true;
}

CQvnMainNavigation& QvnMainNavigation()
{
    static CQvnMainNavigation s_tNavigation;
    return s_tNavigation;
}
