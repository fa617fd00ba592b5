#include "screens/scr/QvnScrBusquedaJugadores.h"

#include <algorithm>

#include "assistant/QvnSIP.h"
#include "club/QvnBusquedaJugadores.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/QvnUITabla.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/QvnDirectorParts.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIRowFrame.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/inputs/QvnUIDropdown.h"
#include "screens/widgets/pitch/QvnUICampoDemarcaciones.h"
#include "screens/windows/QvnUIDialog.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUICheckBox.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr uint32_t kSearchNotice = 13001;
constexpr float kSearchFade = 0.125f;
constexpr float kSearchPanelClosed = 100.0f;
constexpr float kSearchPanelOpen = 220.0f;
constexpr uint32_t kSearchTabs = 5;

CQvEString SearchText(const char* key) { return CQvEString(Translate(key)); }

// A dark header band above a table, kept by the table when it rebuilds its rows.
CQvEUIIcon* SearchHeader(CQvnUITabla* tabla, float width, float height)
{
    auto* header = new CQvEUIIcon(0.0f, 0.0f, width, height, "");
    QvnUI::SetFlatColour(header, QvnDirectorUI::kPanelBlack);
    header->SetAttrNumber("noreinit", 1);
    QvnDirectorUI::Place(header, 0.0f, 0.0f, CQvEUIElement::ALIGN_BOTTOM_LEFT, CQvEUIElement::ALIGN_TOP_LEFT);
    tabla->AddElement(header);
    return header;
}

// A panel of the screens' black with its shine.
CQvEUIFrame* SearchPanel(float x, float y, float width, float height, float shine)
{
    auto* frame = new CQvEUIFrame(x, y, width, height, "");
    QvnUI::SetFlatColour(frame, QvnDirectorUI::kPanelBlack);
    frame->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    CQvnUIShine::Add(frame, shine, false);
    return frame;
}

} // namespace

CQvnScrBusquedaJugadores::CQvnScrBusquedaJugadores() : CQvnUIScreen(QvnScreenName::kBusquedaJugadores) {}

CQvnEmpleadoDirectorDeportivo* CQvnScrBusquedaJugadores::Director() const
{
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    return user ? dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(user->GetEmpleado(E_DIRECTOR_DEPORTIVO)) : nullptr;
}

CQvnBusquedaJugadores* CQvnScrBusquedaJugadores::GetShownSearch() const
{
    CQvnEmpleadoDirectorDeportivo* director = Director();
    return director && m_uSlot < CQvnEmpleadoDirectorDeportivo::kNumBusquedas ? &director->m_aBusquedas[m_uSlot]
                                                                              : nullptr;
}

void CQvnScrBusquedaJugadores::Init()
{
    m_pCriterios = nullptr;
    m_pResultados = m_pTracking = nullptr;
    m_pBuscar = nullptr;
    m_pCard = nullptr;
    m_pClubLabel = nullptr;
    m_pClubShield = nullptr;
    m_pEstado = nullptr;
    m_pCampo = nullptr;
    m_pCampoFrame = nullptr;
    std::fill(std::begin(m_apDropdowns), std::end(m_apDropdowns), nullptr);
    std::fill(std::begin(m_apChecks), std::end(m_apChecks), nullptr);
    std::fill(std::begin(m_apCriterioLabels), std::end(m_apCriterioLabels), nullptr);
    std::fill(std::begin(m_apCheckLabels), std::end(m_apCheckLabels), nullptr);
    std::fill(std::begin(m_apTabs), std::end(m_apTabs), nullptr);

    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    CQvnEquipo* club = user ? user->GetEquipo() : nullptr;
    CQvnEmpleadoDirectorDeportivo* director = Director();
    if (!club || !director)
    {
        // Only inside a game: without a manager and his director there is nothing to search with.
        InitBars();
        return;
    }
    // A slot past the usable ones (the director's quality fell) shows as slot 0; the stored index stays.
    const uint32_t usable = std::min<uint32_t>(director->GetMaxBusquedas(), kSearchTabs);
    m_uSlot = director->m_uBusquedaActual < usable ? director->m_uBusquedaActual : 0;
    CQvnBusquedaJugadores& search = director->m_aBusquedas[m_uSlot];

    // A result who has since joined the manager's club is no longer one.
    TQvEDArray<CQvnJugador*>& found = search.m_arrEncontrados;
    for (uint32_t i = found.count; i-- > 0;)
        if (!found[i] || found[i]->m_iEquipo == club->m_iId)
            found.RemoveAt(i, false);

    BuildTables(search);
    const bool idle = search.m_iEstado == CQvnBusquedaJugadores::E_INACTIVA;
    BuildCriteriaPanel(idle, director->GetDatos().calidad, club->m_uDivision);
    BuildStatusLine(search);
    BuildDetails();
    BuildSearchPanel(search);

    CQvnUICabecera::AttachToScreen(this, true);
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}

void CQvnScrBusquedaJugadores::BuildTables(CQvnBusquedaJugadores& search)
{
    CQvnEmpleadoDirectorDeportivo* director = Director();
    auto* manager = new CQvnTablaManager;
    AddElement(manager);

    // Goalkeepers first, then by name byte by byte and by id, whatever order the search stored them in.
    std::vector<CQvnJugador*> sorted(search.m_arrEncontrados.begin(), search.m_arrEncontrados.end());
    std::sort(sorted.begin(), sorted.end(), &CQvnUITablaDescriptorModularJugs::SortByPosition);
    auto* results = new CQvnUITablaDescBusquedaJugadores(sorted);
    m_pResultados = manager->AddTabla(results, nullptr);
    m_pResultados->m_Name = "tabla_busqueda";
    QvnUI::SetPositionWithPivot(m_pResultados, 237.0f, 420.0f, ALIGN_TOP_LEFT);
    m_pResultados->AddEventHandler("change_over", &OnChangeOver, this);

    CQvEUIIcon* header = SearchHeader(m_pResultados, results->GetWidth(), 50.0f);
    header->m_Name = "busqueda_cabecera";
    CQvEUILabel* found = QvnDirectorUI::Label(header, SearchText("SCR_BUSQUEDA_JUGADORES_ENCONTRADOS_TITLE"),
                                              "LatoRegular", 22, QvnDirectorUI::kWhite);
    QvnDirectorUI::Place(found, -15.0f, 0.0f, ALIGN_MIDDLE_RIGHT, ALIGN_MIDDLE_RIGHT);

    const uint32_t usable = std::min<uint32_t>(director->GetMaxBusquedas(), kSearchTabs);
    const char* tabKey = "SCR_BUSQUEDA_JUGADORES_TAB";
    for (uint32_t i = 0; i < kSearchTabs; ++i)
    {
        auto* tab = new CQvnUIBoxButton(QvEFormatChecked(tabKey, Translate(tabKey), {i + 1}), false, false);
        tab->m_Name = CQvEString::FromFormat("busqueda_tab_%u", i);
        tab->m_fWidth = 160.0f;
        tab->m_fHeight = 40.0f;
        QvnDirectorUI::Place(tab, 8.0f + 165.0f * static_cast<float>(i), 0.0f, ALIGN_MIDDLE_LEFT, ALIGN_MIDDLE_LEFT);
        tab->SetEnabled(i < usable);
        tab->SetAttrNumber("search_index", i);
        tab->SetSelected(i == m_uSlot);
        tab->SetCallbackSlot(OnLeftButtonRelease, &OnTabClick, this);
        header->AddElement(tab);
        m_apTabs[i] = tab;
    }

    auto* title = new CQvEUILabel("");
    title->m_Name = "tracking_titulo";
    auto* tracking = new CQvnUITablaDescTracking(director, title);
    m_pTracking = manager->AddTabla(tracking, nullptr);
    m_pTracking->m_Name = "tabla_tracking";
    QvnUI::SetPositionWithPivot(m_pTracking, 237.0f, 797.0f, ALIGN_TOP_LEFT);
    m_pTracking->AddEventHandler("change_over", &OnChangeOver, this);
    CQvEUIIcon* trackingHeader = SearchHeader(m_pTracking, results->GetWidth(), 40.0f);
    trackingHeader->m_Name = "tracking_cabecera";
    QvnUI::SetTextParamsTtf(title, "LatoRegular", 22, QvnDirectorUI::kWhite);
    title->SetEnabled(false);
    trackingHeader->AddElement(title);
    QvnDirectorUI::Place(title, -15.0f, 0.0f, ALIGN_MIDDLE_RIGHT, ALIGN_MIDDLE_RIGHT);
    tracking->UpdateTitle();
}

void CQvnScrBusquedaJugadores::BuildStatusLine(const CQvnBusquedaJugadores& search)
{
    const char* key = nullptr;
    if (search.m_iEstado == CQvnBusquedaJugadores::E_INACTIVA)
        key = "SCR_BUSQUEDA_JUGADORES_NO_BUSQUEDA";
    else if (search.m_iEstado == CQvnBusquedaJugadores::E_BUSCANDO)
        key = "SCR_BUSQUEDA_JUGADORES_BUSCANDO";
    else if (search.m_arrEncontrados.count == 0)
        key = "SCR_BUSQUEDA_JUGADORES_NO_JUGADORES";
    if (!key || !m_pResultados)
        return;
    auto* status = new CQvEUILabel(Translate(key));
    status->m_Name = "busqueda_estado_linea";
    QvnUI::SetTextParamsTtf(status, "LatoRegular", 24, QvnDirectorUI::kWhite);
    status->m_uTextGravityX = GRAVITY_CENTRE;
    status->m_uTextGravityY = GRAVITY_CENTRE;
    status->m_fWidth = m_pResultados->m_fWidth;
    status->m_fHeight = m_pResultados->m_fHeight - 35.0f;
    QvnUI::SetFlatColour(status, CQvEColor(0.0f, 0.0f, 0.0f, 0.5f));
    status->SetEnabled(false);
    m_pResultados->AddElementAt(status, GRAVITY_CENTRE, GRAVITY_BOTTOM, 0.0f, 0.0f);
}

void CQvnScrBusquedaJugadores::BuildDetails()
{
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    m_pCard = new CQvnUIPlayerCard(user ? user->GetEquipo() : nullptr);
    m_pCard->m_Name = "carta_busqueda";
    m_pCard->SetPlayer(nullptr);
    m_pCard->m_vPos = CQvEVector2(1445.0f, 139.0f);
    m_pCard->SetVisible(false);
    AddElement(m_pCard);

    m_pCampo = new CQvnUICampoDemarcaciones;
    m_pCampoFrame = new CQvEUIFrame(0.0f, 0.0f, m_pCampo->m_fWidth + 20.0f, m_pCampo->m_fHeight + 20.0f, "");
    m_pCampoFrame->m_Name = "campo_busqueda";
    QvnUI::SetFlatColour(m_pCampoFrame, QvnDirectorUI::kPanelBlack);
    m_pCampoFrame->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    CQvnUIShine::Add(m_pCampoFrame, -56.0f, false);
    QvnDirectorUI::Place(m_pCampo, 0.0f, 0.0f, ALIGN_CENTRE, ALIGN_CENTRE);
    m_pCampoFrame->AddElement(m_pCampo);
    m_pCampoFrame->m_vPos = CQvEVector2(1465.0f, 624.0f);
    AddElement(m_pCampoFrame);
    m_pCampoFrame->SetVisible(false);

    m_pClubLabel = new CQvEUILabel(1474.0f, 551.0f, 235.0f, 40.0f, "");
    m_pClubLabel->m_Name = "club_busqueda";
    QvnUI::SetTextParams(m_pClubLabel, "h4", QvnDirectorUI::kWhite, 1.0f);
    m_pClubLabel->m_fWidth = 235.0f;
    m_pClubLabel->m_fHeight = 40.0f;
    m_pClubLabel->m_uTextGravityX = GRAVITY_CENTRE;
    m_pClubLabel->m_uTextGravityY = GRAVITY_CENTRE;
    CreateFrameBackground(m_pClubLabel, false);
    AddElement(m_pClubLabel);
    m_pClubShield = new CQvnUIShield(nullptr, 1);
    m_pClubShield->m_Name = "escudo_busqueda";
    QvnDirectorUI::Place(m_pClubShield, 0.0f, 20.0f, ALIGN_CENTRE, ALIGN_TOP_LEFT);
    m_pClubLabel->AddElement(m_pClubShield);
    QvnUI::SetAlphaRecursive(m_pClubLabel, 0.0f, true);
}

void CQvnScrBusquedaJugadores::BuildSearchPanel(const CQvnBusquedaJugadores& search)
{
    m_pEstado = SearchPanel(1141.0f, 110.0f, 270.0f, kSearchPanelOpen, -64.0f);
    m_pEstado->m_Name = "busqueda_panel";
    AddElement(m_pEstado);
    const bool idle = search.m_iEstado == CQvnBusquedaJugadores::E_INACTIVA;
    m_pBuscar = new CQvnUIBoxButton(
        SearchText(idle ? "SCR_BUSQUEDA_JUGADORES_SEARCH_BTN" : "SCR_BUSQUEDA_JUGADORES_CANCEL"), true, false);
    m_pBuscar->m_Name = "busqueda_boton";
    m_pBuscar->m_fWidth = 245.0f;
    m_pBuscar->m_fHeight = 40.0f;
    QvnDirectorUI::Place(m_pBuscar, 0.0f, 31.0f, ALIGN_TOP_CENTRE, ALIGN_TOP_CENTRE);
    m_pBuscar->SetCallbackSlot(OnLeftButtonRelease, idle ? &OnSearchClick : &OnCancelClick, this);
    m_pEstado->AddElement(m_pBuscar);

    FillCriteria(search);

    if (idle)
    {
        m_pEstado->m_fHeight = kSearchPanelClosed;
        return;
    }
    uint32_t count = 0;
    uint32_t total = 0;
    if (search.m_iEstado == CQvnBusquedaJugadores::E_TERMINADA)
    {
        count = search.m_arrEncontrados.count;
        total = search.m_uTotal;
    }
    else
    {
        // What the director would keep now, of how many that match.
        TQvEDArray<CQvnJugador*> now;
        CQvnBusquedaJugadores copy = search;
        copy.Buscar(g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr, now, total);
        count = now.count;
    }
    const float width = m_pEstado->m_fWidth - 16.0f;
    CQvEUIIcon* progress = QvnDirectorUI::Stripe(nullptr, 0.0f, 0.0f, width, 25.0f, QvnDirectorUI::kStripeB);
    CQvEUIIcon* players = QvnDirectorUI::Stripe(nullptr, 0.0f, 0.0f, width, 25.0f, QvnDirectorUI::kStripeB);
    QvnDirectorUI::Place(progress, 0.0f, 102.0f, ALIGN_TOP_CENTRE, ALIGN_TOP_CENTRE);
    QvnDirectorUI::Place(players, 0.0f, 152.0f, ALIGN_TOP_CENTRE, ALIGN_TOP_CENTRE);
    m_pEstado->AddElement(progress);
    m_pEstado->AddElement(players);
    const auto line = [](CQvEUIElement* stripe, const CQvEString& text, float x, uint32_t pivot) {
        CQvEUILabel* label = QvnDirectorUI::Label(stripe, text, "LatoRegular", 16, QvnDirectorUI::kGrey);
        QvnDirectorUI::Place(label, x, 0.0f, pivot, pivot);
        return label;
    };
    line(progress, SearchText("SCR_BUSQUEDA_JUGADORES_INFO_PROG"), 10.0f, ALIGN_MIDDLE_LEFT);
    line(players, SearchText("SCR_BUSQUEDA_JUGADORES_INFO_JUGS"), 10.0f, ALIGN_MIDDLE_LEFT);
    const char* dataKey = "SCR_BUSQUEDA_JUGADORES_INFO_JUGS_DATA";
    line(players, QvEFormatChecked(dataKey, Translate(dataKey), {count, total}), -10.0f, ALIGN_MIDDLE_RIGHT)->m_Name =
        "busqueda_info_jugadores";

    m_pEstado->m_fHeight = kSearchPanelClosed;
    m_pEstado->AddAnimation()->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::Height(m_pEstado, false), kSearchPanelClosed,
                                                             kSearchPanelOpen, QvnAnim::SCubicBezier())
                                       ->SetTime(0.25f));
}

void CQvnScrBusquedaJugadores::OnScreenEnter() { PlayScreenIn(); }

void CQvnScrBusquedaJugadores::OnScreenExit(const tDoneFunction& done) { PlayScreenOut(done); }

void CQvnScrBusquedaJugadores::ShowAssistantNotice(CQvnUser* user)
{
    if (CQvnSIP* sip = user ? user->GetSIP() : nullptr)
        sip->AddMessage(kSearchNotice, CQvnSIP::CParams(), false);
}

// --- the search -------------------------------------------------------------------------------

void CQvnScrBusquedaJugadores::OnSearchClick(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrBusquedaJugadores*>(screen)->StartSearch();
}

void CQvnScrBusquedaJugadores::OnCancelClick(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrBusquedaJugadores*>(screen)->ConfirmCancelSearch();
}

void CQvnScrBusquedaJugadores::OnCancelConfirmed(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrBusquedaJugadores*>(screen)->CancelSearch();
}

void CQvnScrBusquedaJugadores::StartSearch()
{
    // The slot the screen shows, never a hidden one whose index is stored.
    CQvnBusquedaJugadores* search = GetShownSearch();
    if (!search || search->m_iEstado != CQvnBusquedaJugadores::E_INACTIVA)
        return;
    WriteCriteria(*search);
    search->Iniciar();
    Refresh();
}

void CQvnScrBusquedaJugadores::ConfirmCancelSearch()
{
    auto* dialog = new CQvnUIDialog(SearchText("SCR_BUSQUEDA_JUGADORES_CANCEL_CONFIRM_TITLE"),
                                    SearchText("SCR_BUSQUEDA_JUGADORES_CANCEL_CONFIRM"), 1, 520.0f, 240.0f);
    dialog->m_Name = "busqueda_cancelar";
    if (CQvEUIElement* ok = dialog->GetOkButton())
        ok->m_Name = "busqueda_cancelar_ok";
    // The screen object lives as long as the game: the dialog may outlast this build of it.
    dialog->AddEventHandler("ok", &OnCancelConfirmed, this);
}

void CQvnScrBusquedaJugadores::CancelSearch()
{
    CQvnBusquedaJugadores* search = GetShownSearch();
    if (!search)
        return;
    search->Cancelar();
    Refresh();
}

void CQvnScrBusquedaJugadores::OnTabClick(CQvEUIElement* sender, void* screen)
{
    static_cast<CQvnScrBusquedaJugadores*>(screen)->SelectSearchTab(sender);
}

void CQvnScrBusquedaJugadores::SelectSearchTab(CQvEUIElement* tab)
{
    CQvnEmpleadoDirectorDeportivo* director = Director();
    if (!director || !tab)
        return;
    const int64_t index = QvnUI::GetAttrNumber(tab, "search_index", -1);
    const uint32_t usable = std::min<uint32_t>(director->GetMaxBusquedas(), kSearchTabs);
    // A script or a stale element could carry any number: only a usable slot is taken.
    if (index < 0 || index >= static_cast<int64_t>(usable))
        return;
    director->m_uBusquedaActual = static_cast<uint32_t>(index);
    Refresh();
}

void CQvnScrBusquedaJugadores::OnChangeOver(CQvEUIElement* sender, void* screen)
{
    static_cast<CQvnScrBusquedaJugadores*>(screen)->ShowSelectedPlayer(dynamic_cast<CQvnUITabla*>(sender));
}

void CQvnScrBusquedaJugadores::ShowSelectedPlayer(CQvnUITabla* tabla)
{
    if (!tabla || !m_pCard || !m_pClubLabel || !m_pCampoFrame)
        return;
    auto* d = dynamic_cast<CQvnUITablaDescriptorModularJugs*>(tabla->GetDescriptor());
    const int32_t row = tabla->GetHoveredIndex();
    CQvnJugador* jugador = d && row >= 0 && static_cast<uint32_t>(row) < d->GetNumFilas()
                               ? d->GetRowItem(static_cast<uint32_t>(row))
                               : nullptr;
    m_pClubLabel->StopAnimations();
    QvnAnim::CQvnAnimSequencerParallel* steps = m_pClubLabel->AddAnimation();
    if (!jugador)
    {
        m_pCard->SetPlayer(nullptr);
        m_pCard->SetVisible(false);
        CQvEUIFrame* frame = m_pCampoFrame;
        auto* hide = QvnAnim::CQvnAnimSequencerSequencial::Create();
        hide->Add(
            QvnAnim::StandardTween(QvnAnim::UI::AlphaRecursive(frame), QvnUI::GetAlpha(frame), 0.0f, kSearchFade));
        const CQvEUIElementRef alive(frame);
        hide->Add(QvnAnim::MakeCall([alive] {
            if (CQvEUIElement* e = alive.Get())
                e->SetVisible(false);
        }));
        steps->Add(hide);
        steps->Add(QvnAnim::StandardTween(QvnAnim::UI::AlphaRecursive(m_pClubLabel), QvnUI::GetAlpha(m_pClubLabel),
                                          0.0f, kSearchFade));
        return;
    }
    m_pCard->SetVisible(true);
    m_pCard->SetPlayer(jugador);
    m_pCampoFrame->SetVisible(true);
    m_pCampo->ShowPlayer(jugador);
    steps->Add(QvnAnim::StandardTween(QvnAnim::UI::AlphaRecursive(m_pCampoFrame), QvnUI::GetAlpha(m_pCampoFrame), 1.0f,
                                      kSearchFade));
    steps->Add(QvnAnim::StandardTween(QvnAnim::UI::AlphaRecursive(m_pClubLabel), QvnUI::GetAlpha(m_pClubLabel), 1.0f,
                                      kSearchFade));
    CQvnEquipo* club = g_pQvnMain ? g_pQvnMain->GetEquipo(jugador->m_iEquipo) : nullptr;
    m_pClubLabel->SetCaption(club ? club->m_sNombreLargo : CQvEString());
    m_pClubShield->Set(club, 1);
}
