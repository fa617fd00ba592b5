#include "screens/scr/club/QvnScrAlineacion.h"

#include <algorithm>
#include <cmath>

#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnScreenHelpers.h"
#include "screens/QvnUI.h"
#include "screens/QvnUITabla.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITablaDescriptorAlineacionModular.h"
#include "screens/widgets/QvnUIRowFrame.h"
#include "screens/widgets/pitch/QvnUICampoDemarcaciones.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {
const CQvEColor kChangesGold(0.9725f, 0.8039f, 0.3451f, 1.0f);
const CQvEColor kLabelWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kBetterGreen(0.18824f, 0.69412f, 0.17255f, 1.0f);
const CQvEColor kEqualGrey(0.86667f, 0.86667f, 0.86667f, 1.0f);
const CQvEColor kWorseRed(1.0f, 0.0f, 0.0f, 1.0f);

// The row's player when the row is a shown one.
CQvnJugador* LineupRowPlayer(CQvnUITabla* tabla, int32_t row)
{
    auto* d = tabla ? dynamic_cast<CQvnUITablaDescriptorModularJugs*>(tabla->GetDescriptor()) : nullptr;
    if (!d || row < 0 || static_cast<uint32_t>(row) >= d->GetNumFilas())
        return nullptr;
    return d->GetRowItem(static_cast<uint32_t>(row));
}

// The table's highlighted row, else its hovered row; -1 for neither.
int32_t LineupRowOfInterest(CQvnUITabla* tabla)
{
    if (!tabla)
        return -1;
    return tabla->GetForcedHover() >= 0 ? tabla->GetForcedHover() : tabla->GetHoveredIndex();
}

// PerformancePercent, rounded half away from zero.
int32_t PerformancePercent(float value)
{
    return static_cast<int32_t>(std::lround(static_cast<double>(value) * 100.0));
}
} // namespace

CQvnScrAlineacion::CQvnScrAlineacion(const char* name) : CQvnUIScreen(name) {}

CQvnEquipo* CQvnScrAlineacion::Club() const
{
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    return user ? user->GetEquipo() : nullptr;
}

void CQvnScrAlineacion::Init()
{
    m_bPartidoContext = m_Name == QvnScreenName::kAlineacionPartido || m_Name == QvnScreenName::kAlineacionPrevio;
    m_bPrevio = m_Name == QvnScreenName::kAlineacionPrevio;
    m_pTablaTitulares = m_pTablaSuplentes = m_pTablaNoConvocados = nullptr;
    m_pPanelCambios = nullptr;
    m_pLabelCambios = nullptr;
    m_pPlayerCard = nullptr;
    m_pCampoDemarcaciones = nullptr;
    m_pShownPlayer = nullptr;
    m_pPartido = nullptr;
    m_arrRendimientos.SetCount(0);
    RunLuaChunk(CQvEString::FromFormat("%s.AnimRendimiento:reset()", QvnScreenName::kAlineacion).c_str());

    m_pTablaManager = new CQvnTablaManager();
    AddElement(m_pTablaManager);
    m_tTree = CQvEUIElementRef(m_pTablaManager);
    CQvnEquipo* club = Club();
    if (club)
    {
        m_pTablaTitulares = m_pTablaManager->AddTabla(
            new CQvnUITablaDescriptorTitularesModular(club, m_bPartidoContext, m_bPrevio), nullptr);
        QvnUI::SetPositionWithPivot(m_pTablaTitulares, 390.0f, 106.0f, 0);
        m_pTablaSuplentes = m_pTablaManager->AddTabla(
            new CQvnUITablaDescriptorSuplentesModular(club, m_bPartidoContext, m_bPrevio), nullptr);
        QvnUI::SetPositionWithPivot(m_pTablaSuplentes, 615.0f, 558.0f, 0);
        const CQvEUIElement::tCallback changed =
            m_Name == QvnScreenName::kAlineacionPartido ? &OnMatchLineUpChanged : &OnLineUpChanged;
        if (m_bPartidoContext)
            m_pPartido = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
        for (CQvnUITabla* tabla : {m_pTablaTitulares, m_pTablaSuplentes})
            tabla->SetCallbackSlot(CQvEUIElement::OnChangeValue, changed, this);
        m_pTablaTitulares->AddEventHandler("change_over", &QvnIgnoreEvent, this);
        if (m_Name == QvnScreenName::kAlineacionPartido)
        {
            BuildChangesPanel();
            for (uint32_t i = 0; i < kSlots; ++i)
                if (CQvnJugador* j = club->GetJugadorPorTitularidad(i))
                    j->GetMoral().ActualizarModDemarcacion();
        }
        else if (!m_bPartidoContext)
        {
            m_pTablaNoConvocados =
                m_pTablaManager->AddTabla(new CQvnUITablaDescriptorNoConvocadosModular(club, false), nullptr);
            m_pTablaNoConvocados->SetCallbackSlot(CQvEUIElement::OnChangeValue, &OnLineUpChanged, this);
            QvnUI::SetPositionWithPivot(m_pTablaNoConvocados, 615.0f, 865.0f, 0);
        }

        m_pPlayerCard = new CQvnUIPlayerCard(club);
        m_pPlayerCard->m_fWidth = 380.0f;
        m_pPlayerCard->m_fHeight = 440.0f;
        m_pPlayerCard->m_Name = "player_card";
        QvnUI::SetPositionWithPivot(m_pPlayerCard, 1500.0f, 104.0f, 0);
        AddElement(m_pPlayerCard);
        m_pPlayerCard->SetPlayer(nullptr);

        m_pCampoDemarcaciones = new CQvnUICampoDemarcaciones();
        CQvEUIElement* frame = CQvnUICampoDemarcaciones::BuildContainer(m_pCampoDemarcaciones, CQvEString());
        QvnUI::SetPositionWithPivot(frame, 1508.0f, 579.0f, 0);
        AddElement(frame);
        m_pCampoDemarcaciones->ShowEsquema(club);
        m_pCampoDemarcaciones->SetCallbackSlot(CQvEUIElement::OnChangeValue, &OnPickerChanged, this);
    }
    SetLuaField("enPartido", m_bPartidoContext);
    CallLua("Init");
    BuildPerformanceLabels();
    InitBars();
}

void CQvnScrAlineacion::BuildChangesPanel()
{
    m_pPanelCambios = new CQvEUIElement();
    m_pPanelCambios->m_Name = "cambios_panel";
    m_pPanelCambios->m_fWidth = 256.0f;
    m_pPanelCambios->m_fHeight = 200.0f;
    m_pPanelCambios->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    QvnUI::SetPositionWithPivot(m_pPanelCambios, 188.0f, 546.0f, 0);
    AddElement(m_pPanelCambios);

    auto* title = new CQvEUILabel(Translate("SCR_ALINEACION_MITA_PARTIDO_CAMBIOS_DISPONIBLES"));
    QvnUI::SetTextParams(title, "hnOb", kChangesGold, 1.0f);
    title->ResizeToCaption();
    QvnUI::SetPositionWithPivot(title, 128.0f, 38.0f, CQvEUIElement::ALIGN_TOP_CENTRE);
    m_pPanelCambios->AddElement(title);

    m_pLabelCambios = new CQvEUILabel(SubstitutionsText(m_pPartido, Club()).c_str());
    m_pLabelCambios->m_Name = "cambios_label";
    QvnUI::SetTextParams(m_pLabelCambios, "h1", kLabelWhite, 0.6f);
    m_pLabelCambios->ResizeToCaption();
    QvnUI::SetPositionWithPivot(m_pLabelCambios, 132.0f, 98.0f, CQvEUIElement::ALIGN_TOP_CENTRE);
    m_pPanelCambios->AddElement(m_pLabelCambios);

    for (int i = 0; i < 2; ++i)
    {
        auto* arrow = new CQvEUIIcon();
        QvnUI::SetImageAndSize(arrow, "on", "alineacion\\intermedio_flecha", kLabelWhite);
        arrow->m_vPos = i == 0 ? CQvEVector2(45.0f, 69.0f) : CQvEVector2(72.0f, 148.0f);
        if (i == 1)
            arrow->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_BITMAP_MIRROR_X;
        m_pPanelCambios->AddElement(arrow);
    }
    // The Lua half fades it in.
    QvnUI::SetAlphaRecursive(m_pPanelCambios, 0.0f, true);
}

void CQvnScrAlineacion::BuildPerformanceLabels()
{
    m_arrRendimientos.SetCount(kSlots);
    for (uint32_t i = 0; i < kSlots; ++i)
        m_arrRendimientos[i] = nullptr;
    if (!m_pTablaTitulares)
        return;
    for (uint32_t i = 0; i < kSlots && i < m_pTablaTitulares->GetNumRows(); ++i)
    {
        CQvEUIElement* row = m_pTablaTitulares->GetRow(i);
        CQvEUIElement* bar = RequireChild(this, row, "rendimiento_progBar");
        if (!bar)
            continue;
        auto* label = new CQvEUILabel("999");
        CQvEUIImage& on = label->GetOrCreateState("on");
        on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
        on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.4f);
        on.m_tColorBorder = CQvEColor(1.0f, 1.0f, 1.0f, 0.5f);
        label->SetTextParamsTtf("LatoRegular", 17, kLabelWhite);
        label->m_uTextGravityX = label->m_uTextGravityY = CQvEUIElement::GRAVITY_CENTRE;
        label->m_fWidth = 64.0f;
        label->m_fHeight = 32.0f;
        label->m_Name = CQvEString::FromFormat("rendimiento_%u", i);
        AddElement(label);
        const CQvEVector2 at = bar->GetAbsPosition();
        label->SetAbsPosition(CQvEVector2(at.x + bar->m_fWidth + 24.0f, at.y - 10.0f), 0, 0);
        label->SetVisible(false);
        m_arrRendimientos[i] = label;
    }
}

bool CQvnScrAlineacion::OnInput(const SQvEUIInput& input)
{
    if (!IsLocked() && input.m_iKind == 1 && input.m_uKey == 0 && input.m_uFlags == 0)
        return true;
    return CQvnUIScreen::OnInput(input);
}

void CQvnScrAlineacion::OnScreenEnter() { PlayScreenIn(); }

void CQvnScrAlineacion::OnScreenExit(const tDoneFunction& done)
{
    QvnCloseOpenWindow();
    PlayScreenOut(done);
}

void CQvnScrAlineacion::ShowAssistantNotice(CQvnUser* user)
{
    CQvnSIP* sip = user ? user->GetSIP() : nullptr;
    if (!sip || m_Name != QvnScreenName::kAlineacion)
        return;
    sip->AddMessage(4002, CQvnSIP::CParams(), false);
    sip->AddMessage(4003, CQvnSIP::CParams(), false);
}

void CQvnScrAlineacion::RunAutomatedTask(CQvnUser* user)
{
    CQvnEquipo* club = user ? user->GetEquipo() : nullptr;
    const CQvnPartido* partido = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    if (club)
        CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(club,
                                                                 partido ? partido->GetCompeticion().c_str() : "");
}

void CQvnScrAlineacion::AfterLineUpChange()
{
    CQvnUICabecera::RefreshTeams();
    if (m_pPlayerCard)
        m_pPlayerCard->Refresh();
}

void CQvnScrAlineacion::OnLineUpChanged(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrAlineacion*>(screen);
    self->AfterLineUpChange();
    self->CallLua("OnUpdateProportions");
    if (CQvnEquipo* club = self->Club())
        for (uint32_t i = 0; i < kSlots; ++i)
            if (CQvnJugador* j = club->GetJugadorPorTitularidad(i))
                j->GetMoral().ActualizarModDemarcacion();
}

void CQvnScrAlineacion::OnMatchLineUpChanged(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrAlineacion*>(screen);
    self->AfterLineUpChange();
    CQvnEquipo* club = self->Club();
    if (club)
        for (uint32_t i = 0; i < kSlots; ++i)
            if (CQvnJugador* j = club->GetJugadorPorTitularidad(i))
                j->GetMoral().ActualizarModDemarcacion();
    if (CQvEUILabel* label = self->m_pLabelCambios)
    {
        label->SetCaption(SubstitutionsText(self->m_pPartido, club));
        label->ResizeToCaption();
    }
}

CQvEString CQvnScrAlineacion::SubstitutionsText(const CQvnPartido* partido, CQvnEquipo* club)
{
    if (!partido || !club)
        return CQvEString("0 / 0");
    const bool home = partido->GetEquipoLocal() == club;
    const TJugadores& recorded = partido->GetTitularesRegistrados(home);
    int32_t pending = 0;
    for (uint32_t i = 0; i < kSlots; ++i)
    {
        CQvnJugador* j = club->GetJugadorPorTitularidad(i);
        if (j && std::find(recorded.begin(), recorded.end(), j) == recorded.end())
            ++pending;
    }
    const int32_t maximum = partido->GetCompeticion() == "amistosa" ? 7 : 3;
    return CQvEString::FromFormat("%d / %d", partido->GetCambiosRestantes(home) - pending, maximum);
}

void CQvnScrAlineacion::OnPickerChanged(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrAlineacion*>(screen);
    if (!self->m_pTablaTitulares || !self->m_pCampoDemarcaciones)
        return;
    CQvnJugador* over = self->m_pCampoDemarcaciones->m_pPlayerOver;
    self->m_pTablaTitulares->SetForcedHover(over ? over->GetTitularidad() : -1);
}

CQvEColor CQvnScrAlineacion::PerformanceColour(int32_t rendimiento, int32_t ocupante, bool puedeJugar)
{
    if (!puedeJugar || rendimiento < ocupante)
        return kWorseRed;
    return rendimiento > ocupante ? kBetterGreen : kEqualGrey;
}

CQvnJugador* CQvnScrAlineacion::PlayerOfInterest() const
{
    // A highlight past a table's rows (the picker's player stands in another table) is none of that table's.
    for (CQvnUITabla* tabla : {m_pTablaTitulares, m_pTablaSuplentes, m_pTablaNoConvocados})
        if (CQvnJugador* jugador = LineupRowPlayer(tabla, LineupRowOfInterest(tabla)))
            return jugador;
    return nullptr;
}

void CQvnScrAlineacion::HidePerformance()
{
    for (CQvEUILabel* label : m_arrRendimientos)
        if (label)
            label->SetVisible(false);
}

void CQvnScrAlineacion::ShowPerformance(CQvnJugador* jugador)
{
    CQvnEquipo* club = Club();
    CQvnEquipo* own = jugador->GetEquipo();
    if (!club || !own)
    {
        HidePerformance();
        return;
    }
    const CQvnPartido* partido = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    const bool puede = m_bPartidoContext ? jugador->CanPlayPartido(partido)
                                         : jugador->CanPlay(partido ? partido->GetCompeticion().c_str() : "");
    for (uint32_t i = 0; i < kSlots && i < m_arrRendimientos.count; ++i)
    {
        CQvEUILabel* label = m_arrRendimientos[i];
        if (!label)
            continue;
        const int32_t d = club->GetTactica().GetDemarcacionParaIndice(static_cast<int32_t>(i));
        const int32_t g = PerformancePercent(own->GetRendimientoJugadorEnDemarcacion(jugador, d, false, true));
        CQvnJugador* ocupante = club->GetJugadorPorTitularidad(i);
        const int32_t q = ocupante ? PerformancePercent(club->GetRendimientoJugador(ocupante)) : 0;
        label->SetCaption(CQvEString::FromFormat("%d", g));
        QvnUI::SetTextColor(label, PerformanceColour(g, q, puede));
        label->SetVisible(true);
    }
}

void CQvnScrAlineacion::FrameMove(float dt)
{
    CQvnUIScreen::FrameMove(dt);
    FrameMoveElement(dt);
}

void CQvnScrAlineacion::FrameMoveElement(float /*dt*/)
{
    CQvEUIElement* tree = m_tTree.Get();
    if (!tree || tree->m_pParent != this || !m_pPlayerCard)
        return;
    const CQvEProfileScope scope("CQvnScrAlineacion::FrameMoveElement");
    CQvnJugador* jugador = PlayerOfInterest();
    if (jugador != m_pShownPlayer)
    {
        const CQvEProfileScope highlight("CQvnScrAlineacion::FrameMoveElement Highlight");
        m_pShownPlayer = jugador;
        auto* titulares = m_pTablaTitulares
                              ? dynamic_cast<CQvnUITablaDescriptorTitularesModular*>(m_pTablaTitulares->GetDescriptor())
                              : nullptr;
        if (titulares && !m_pTablaManager->GetDraggedRow())
        {
            TQvEDArray<int32_t> otras;
            for (int32_t k = 1; jugador && k < CQvnJugador::kNumDemarcaciones; ++k)
            {
                const int32_t d = jugador->GetDemarcacion(k);
                if (d != 0 && d != QVN_DEMARCACION_INDEFINIDA)
                    otras.Append(d);
            }
            titulares->HighlightDemarcaciones(jugador ? jugador->GetDemarcacion(0) : QVN_DEMARCACION_INDEFINIDA, otras);
        }
        bool labels = jugador != nullptr;
        if (m_pCampoDemarcaciones && !m_pCampoDemarcaciones->IsMouseOnMe())
        {
            if (jugador)
                m_pCampoDemarcaciones->ShowPlayer(jugador);
            else
            {
                m_pCampoDemarcaciones->ShowEsquema(Club());
                labels = false;
            }
        }
        if (labels)
            ShowPerformance(jugador);
        else
            HidePerformance();
    }
    m_pPlayerCard->SetPlayer(jugador);
}
