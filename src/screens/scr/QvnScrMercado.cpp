#include "screens/scr/QvnScrMercado.h"

#include <algorithm>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnStats.h"
#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnCalendarPort.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnCurrentGame.h"
#include "screens/QvnUI.h"
#include "screens/QvnUITabla.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIRowFrame.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/pitch/QvnUICampoDemarcaciones.h"
#include "screens/windows/QvnPlayerWindow.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kMarketFade = 0.125f;
constexpr float kMarketCellFade = 0.25f;
constexpr uint32_t kMarketNotice = 10002;

CQvnJugador* MarketRowPlayer(CQvnUITablaDescriptorMercado* d, uint32_t row)
{
    return row < d->GetNumFilas() ? d->GetRowItem(row) : nullptr;
}

} // namespace

CQvEUIElement* QvnOpenPlayerWindow(CQvnJugador* jugador, bool first, bool second)
{
    return jugador ? new CQvnPlayerWindow(jugador, first, second) : nullptr;
}

// --- the rows ---------------------------------------------------------------------------

CQvnUITablaDescriptorMercado::CQvnUITablaDescriptorMercado(const std::vector<CQvnJugador*>& jugadores,
                                                           const char* nombre)
    : CQvnUITablaDescriptorModularJugs(jugadores, nombre, true, true)
{
}

void CQvnUITablaDescriptorMercado::OnRowActivate(uint32_t row)
{
    if (CQvnJugador* jugador = MarketRowPlayer(this, row))
        QvnOpenPlayerWindow(jugador, false, false);
}

void CQvnUITablaDescriptorMercado::OnRowEnter(uint32_t row)
{
    CQvEUIElement* cell = GetDemarcacionCell(row);
    if (!cell)
        return;
    cell->StopAnimations();
    QvnUI::SetAlpha(cell, 0.01f);
    QvnAnim::CQvnAnimSequencerParallel* steps = cell->AddAnimation();
    steps->Add(QvnAnim::FadeTextIn(cell, QvnAnim::SCubicBezier())->SetTime(kMarketCellFade));
    steps->Add(QvnAnim::FadeIn(cell, QvnAnim::SCubicBezier())->SetTime(kMarketCellFade));
}

void CQvnUITablaDescriptorMercado::OnRowExit(uint32_t row)
{
    CQvEUIElement* cell = GetDemarcacionCell(row);
    if (!cell)
        return;
    cell->StopAnimations();
    QvnAnim::CQvnAnimSequencerParallel* steps = cell->AddAnimation();
    steps->Add(QvnAnim::FadeTextOut(cell, QvnAnim::SCubicBezier())->SetTime(kMarketCellFade));
    steps->Add(QvnAnim::FadeOut(cell, QvnAnim::SCubicBezier())->SetTime(kMarketCellFade));
}

void CQvnUITablaDescriptorMercado::PushRowArgs(CLuaParams& call, uint32_t row)
{
    CQvnUITablaDescriptorModularJugs::PushRowArgs(call, row);
    if (CQvnJugador* jugador = MarketRowPlayer(this, row))
    {
        call.PushInteger(CountLiveOffers(jugador));
        call.PushInteger(WeeksOnMarket(jugador));
        return;
    }
    // The stand-in player the base pushed for a row past the list.
    CQvnEquipo* club = QvnCurrentEquipo();
    CQvnJugador* substitute = club ? club->GetJugadorPorTitularidad(0) : nullptr;
    call.PushInteger(substitute ? CountLiveOffers(substitute) : 0);
    call.PushInteger(0);
}

int32_t CQvnUITablaDescriptorMercado::CountLiveOffers(const CQvnJugador* jugador)
{
    return jugador ? static_cast<int32_t>(jugador->GetNumOfertas(true, true)) : 0;
}

int32_t CQvnUITablaDescriptorMercado::WeeksOnMarket(const CQvnJugador* jugador)
{
    const int64_t since = jugador && jugador->m_pStats ? jugador->m_pStats->Get("SemanaMercado") : 0;
    const int64_t weeks = static_cast<int64_t>(QvnCalendarPort().GetSemanaActual()) - since;
    return static_cast<int32_t>(std::clamp<int64_t>(weeks, 1, INT32_MAX));
}

// --- the screen -----------------------------------------------------------------------

CQvnScrMercado::CQvnScrMercado() : CQvnUIScreen(QvnScreenName::kMercado) {}

void CQvnScrMercado::SortMarket(std::vector<CQvnJugador*>& list)
{
    std::sort(list.begin(), list.end(), &CQvnUITablaDescriptorModularJugs::SortByPosition);
}

void CQvnScrMercado::BuildLists(std::vector<CQvnJugador*>& transfer, std::vector<CQvnJugador*>& loan)
{
    transfer.clear();
    loan.clear();
    if (!g_pQvnMain)
        return;
    for (const auto& [id, jugador] : g_pQvnMain->m_mapJugadores)
    {
        if (!jugador || jugador->m_iFicha == 0 || jugador->GetOfertaAceptada())
            continue;
        if (jugador->m_bTransferible)
            transfer.push_back(jugador);
        if (jugador->m_bCedible)
            loan.push_back(jugador);
    }
    SortMarket(transfer);
    SortMarket(loan);
}

void CQvnScrMercado::Init()
{
    BuildLists(m_vTransferibles, m_vCedibles);

    auto* manager = new CQvnTablaManager;
    AddElement(manager);
    m_pTabla = manager->AddTabla(
        new CQvnUITablaDescriptorMercado(m_vTransferibles, Translate("SCR_MERCADO_TABLA_TITULO_TRANSFER")), nullptr);
    m_pTabla->m_Name = "tabla_mercado";
    m_pTabla->AddEventHandler("change_over", &OnChangeOverEvent, this);
    QvnUI::SetPositionWithPivot(m_pTabla, 162.0f, 161.0f, ALIGN_TOP_LEFT);

    m_pFilter = new CQvnUIBoxFilter(10.0f);
    m_pFilter->m_Name = "filtro_mercado";
    m_pFilter->AddOption(CQvEString(Translate("SCR_MERCADO_FILTER_TRANSFER")))->m_Name = "filtro_transfer";
    m_pFilter->AddOption(CQvEString(Translate("SCR_MERCADO_FILTER_CEDIBLE")))->m_Name = "filtro_cedible";
    m_pFilter->SetSelected(0);
    m_pFilter->SetCallbackSlot(OnChangeValue, &OnFilterEvent, this);
    QvnUI::SetPositionWithPivot(m_pFilter, 1750.0f, 103.0f, ALIGN_TOP_RIGHT);
    AddElement(m_pFilter);

    m_pCard = new CQvnUIPlayerCard(QvnCurrentEquipo());
    m_pCard->m_Name = "carta_mercado";
    // The card's room: the right-hand panel's width and the card's four lines.
    m_pCard->m_fWidth = 285.0f;
    m_pCard->m_fHeight = 160.0f;
    m_pCard->SetPlayer(nullptr);
    m_pCard->m_vPos = CQvEVector2(1497.0f, 173.0f);
    m_pCard->SetVisible(false);
    AddElement(m_pCard);

    m_pClubLabel = new CQvEUILabel(1522.0f, 580.0f, 235.0f, 40.0f, "");
    m_pClubLabel->m_Name = "club_mercado";
    QvnUI::SetTextParams(m_pClubLabel, "h4", CQvEColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
    m_pClubLabel->m_fWidth = 235.0f;
    m_pClubLabel->m_fHeight = 40.0f;
    m_pClubLabel->m_uTextGravityX = GRAVITY_CENTRE;
    CreateFrameBackground(m_pClubLabel, false);
    AddElement(m_pClubLabel);
    m_pClubShield = new CQvnUIShield(nullptr, 1);
    m_pClubShield->m_Name = "escudo_mercado";
    m_pClubShield->m_uPivot = ALIGN_CENTRE;
    m_pClubShield->m_uParentPivot = ALIGN_CENTRE;
    m_pClubShield->m_vPos = CQvEVector2(0.0f, 20.0f);
    m_pClubLabel->AddElement(m_pClubShield);
    QvnUI::SetAlphaRecursive(m_pClubLabel, 0.0f, true);

    m_pCampo = new CQvnUICampoDemarcaciones;
    m_pCampoFrame = new CQvEUIFrame(0.0f, 0.0f, m_pCampo->m_fWidth + 20.0f, m_pCampo->m_fHeight + 20.0f, "");
    CQvEUIImage& on = m_pCampoFrame->GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.73333335f);
    m_pCampoFrame->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    CQvnUIShine::Add(m_pCampoFrame, -56.0f, false);
    m_pCampo->m_uPivot = ALIGN_CENTRE;
    m_pCampo->m_uParentPivot = ALIGN_CENTRE;
    m_pCampo->m_vPos = CQvEVector2(0.0f, 0.0f);
    m_pCampoFrame->AddElement(m_pCampo);
    m_pCampoFrame->m_vPos = CQvEVector2(1519.0f, 656.0f);
    AddElement(m_pCampoFrame);
    m_pCampoFrame->SetVisible(false);

    CQvnUICabecera::AttachToScreen(this, true);
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
    CallLua("Init");
}

void CQvnScrMercado::OnScreenEnter() { PlayScreenIn(); }

void CQvnScrMercado::OnScreenExit(const tDoneFunction& done) { PlayScreenOut(done); }

void CQvnScrMercado::ShowAssistantNotice(CQvnUser* user)
{
    if (CQvnSIP* sip = user ? user->GetSIP() : nullptr)
        sip->AddMessage(kMarketNotice, CQvnSIP::CParams(), false);
}

void CQvnScrMercado::Refresh()
{
    if (m_pTabla)
        m_pTabla->Reinit();
}

void CQvnScrMercado::OnFilterEvent(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrMercado*>(screen)->OnFilterChanged();
}

void CQvnScrMercado::OnChangeOverEvent(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrMercado*>(screen)->OnChangeOver();
}

void CQvnScrMercado::OnFilterChanged()
{
    if (!m_pTabla || !m_pFilter)
        return;
    if (g_pQvEUI && g_pQvEUI->IsTopLevel(m_pTabla))
        g_pQvEUI->RemoveElement(m_pTabla, false, false);
    auto* d = static_cast<CQvnUITablaDescriptorMercado*>(m_pTabla->GetDescriptor());
    const bool transfer = m_pFilter->GetSelected() == 0;
    const std::vector<CQvnJugador*>& list = transfer ? m_vTransferibles : m_vCedibles;
    d->m_arrRows.Free();
    for (CQvnJugador* j : list)
        d->m_arrRows.Append(j);
    d->m_sNombre = Translate(transfer ? "SCR_MERCADO_TABLA_TITULO_TRANSFER" : "SCR_MERCADO_TABLA_TITULO_CEDIBLE");
    m_pTabla->Reinit();
}

void CQvnScrMercado::FadePanel(float alpha)
{
    if (!m_pClubLabel || !m_pCampoFrame)
        return;
    m_pClubLabel->StopAnimations();
    QvnAnim::CQvnAnimSequencerParallel* steps = m_pClubLabel->AddAnimation();
    for (CQvEUIElement* e : {static_cast<CQvEUIElement*>(m_pCampoFrame), static_cast<CQvEUIElement*>(m_pClubLabel)})
        steps->Add(QvnAnim::StandardTween(QvnAnim::UI::AlphaRecursive(e), QvnUI::GetAlpha(e), alpha, kMarketFade));
}

void CQvnScrMercado::OnChangeOver()
{
    if (!m_pTabla || !m_pCard)
        return;
    auto* d = static_cast<CQvnUITablaDescriptorMercado*>(m_pTabla->GetDescriptor());
    const int32_t row = m_pTabla->GetHoveredIndex();
    CQvnJugador* jugador = row >= 0 ? MarketRowPlayer(d, static_cast<uint32_t>(row)) : nullptr;
    if (!jugador)
    {
        m_pCard->SetPlayer(nullptr);
        m_pCard->SetVisible(false);
        FadePanel(0.0f);
        return;
    }
    m_pCard->SetVisible(true);
    m_pCard->SetPlayer(jugador);
    m_pCampoFrame->SetVisible(true);
    m_pCampo->ShowPlayer(jugador);
    FadePanel(1.0f);
    CQvnEquipo* club = g_pQvnMain ? g_pQvnMain->GetEquipo(jugador->m_iEquipo) : nullptr;
    m_pClubLabel->SetCaption(club ? club->m_sNombreLargo : CQvEString());
    m_pClubShield->Set(club, 1);
}
