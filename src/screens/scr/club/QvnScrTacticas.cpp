#include "screens/scr/club/QvnScrTacticas.h"

#include <algorithm>
#include <initializer_list>

#include "Lua/Lua/LuaParams.h"
#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnCurrentGame.h"
#include "screens/QvnScreenHelpers.h"
#include "screens/QvnUI.h"
#include "screens/QvnUITabla.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/inputs/QvnUIInputOption.h"
#include "screens/widgets/pitch/QvnUICampoDemarcaciones.h"
#include "screens/widgets/pitch/QvnUICampoTacticas.h"
#include "screens/widgets/pitch/QvnUIEsquemasTactica.h"
#include "ui/controls/QvEUILabel.h"

namespace {
constexpr const char* kTacticsStarter = "JugadorTitular";
constexpr const char* kTacticsSubstitute = "JugadorSuplente";
constexpr uint32_t kTacticsPitchFlag = 0x1000000;
const char* const kBalanceButtons[5] = {"button_total_off", "button_plus_off", "button_off", "button_def",
                                        "button_plus_def"};
const CQvEColor kTacticsTitleWhite(1.0f, 1.0f, 1.0f, 1.0f);

CQvnJugador* TacticsEntryPlayer(const SRowObject* entry)
{
    return entry ? static_cast<CQvnJugador*>(entry->m_pObject) : nullptr;
}

void ShowControl(CQvEUIElement* e, bool visible)
{
    if (e)
        e->SetVisible(visible);
}

void ShowControlEnabled(CQvEUIElement* e, bool on)
{
    if (!e)
        return;
    e->SetVisible(on);
    e->SetEnabled(on);
}

// A titled panel of the screen: a filled box with its heading at (14, 9).
CQvEUIElement* TacticsTitledBox(float width, float height, const char* key)
{
    auto* box = new CQvEUIElement();
    box->m_fWidth = width;
    box->m_fHeight = height;
    CQvEUIImage& on = box->GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.7333333f);
    on.m_tColorBorder = CQvEColor(0.1098f, 0.1098f, 0.1098f, 1.0f);
    box->SetEnabled(false);
    auto* title = new CQvEUILabel(Translate(key));
    QvnUI::SetTextParamsTtf(title, "LatoRegular", 18, kTacticsTitleWhite);
    title->ResizeToCaption();
    title->m_vPos = CQvEVector2(14.0f, 9.0f);
    title->SetEnabled(false);
    box->AddElement(title);
    return box;
}

// The entry an option input shows (-1 for none), and the input set to show another.
int32_t OptionSelected(const CQvnUIInputOption* input) { return input ? input->GetSelected() : -1; }
void OptionSelect(CQvnUIInputOption* input, int32_t index)
{
    if (input)
        input->SetSelected(index);
}
void OptionSetTexts(CQvnUIInputOption* input, const TQvEDArray<CQvEString>& texts)
{
    if (!input)
        return;
    input->ClearOptions();
    for (const CQvEString& text : texts)
        input->AddOption(text);
}
} // namespace

// --- The starters' table

CTablaDescriptorTacticas::CTablaDescriptorTacticas(CQvnEquipo* equipo, bool partido)
    : CQvnUITablaDescriptorAlineacionModular(equipo, partido), m_bPartidoContext(partido)
{
    TakeRows();
}

void CTablaDescriptorTacticas::TakeRows()
{
    m_arrRows.SetCount(0);
    ClearRowObjects();
    const uint32_t n = m_pEquipo ? std::min<uint32_t>(11, m_pEquipo->GetNumJugadores()) : 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvnJugador* j = m_pEquipo->GetJugadorPorTitularidad(i);
        m_arrRows.Append(j);
        SetRowObject(i, kTacticsStarter, j);
    }
}

void CTablaDescriptorTacticas::OnTablaBuilt(CQvnUITabla* /*tabla*/)
{
    CQvnUIScreen::RunLuaChunk(
        CQvEString::FromFormat("%s.AnimRendimiento:fillRendimientos()", QvnScreenName::kTacticas).c_str());
}

bool CTablaDescriptorTacticas::IsUnavailable(CQvnJugador* jugador)
{
    if (!jugador)
        return true;
    const CQvnPartido* partido = QvnCurrentPartido();
    return jugador->GetSemanasLesionado() != 0 ||
           (partido && jugador->IsSancionado(partido->GetCompeticion().c_str())) || !jugador->CanPlayPartido(partido);
}

bool CTablaDescriptorTacticas::CanDropOnRow(uint32_t row, const SRowObject* entry)
{
    CQvnJugador* dragged = TacticsEntryPlayer(entry);
    CQvnJugador* occupant = row < GetNumFilas() ? GetRowItem(row) : nullptr;
    if (!IsLineupEntry(entry) || dragged == occupant)
        return false;
    if (!m_bPartidoContext)
        return true;
    if (row == 0 && IsUnavailable(dragged))
        return false;
    // The goalkeeper leaves his row only for a player who may stand in it.
    const bool keeperDragged = entry->m_pDescriptor == this && entry->m_uRow == 0;
    return !(keeperDragged && IsUnavailable(occupant));
}

bool CTablaDescriptorTacticas::DropOnRow(uint32_t row, const SRowObject* entry)
{
    if (!entry || (entry->m_sTypeName != kTacticsStarter && entry->m_sTypeName != kTacticsSubstitute))
        return false;
    const bool fromBench = entry->m_sTypeName == kTacticsSubstitute;
    CQvnJugador* dragged = nullptr;
    CQvnJugador* replaced = nullptr;
    if (!SwapOnDrop(row, entry, kTacticsStarter, dragged, replaced))
        return false;
    // A drop from this very table rebound its own row; the list follows the club.
    TakeRows();
    if (entry->m_pDescriptor && entry->m_pDescriptor != this)
        entry->m_pDescriptor->SetRowObject(entry->m_uRow, entry->m_sTypeName.c_str(), replaced);
    if (m_bPartidoContext)
        SetMatchDropAttributes(dragged, replaced, fromBench);
    NotifyDrop();
    return true;
}

void CTablaDescriptorTacticas::PushRowArgs(CLuaParams& call, uint32_t row)
{
    CQvnUITablaDescriptorAlineacionModular::PushRowArgs(call, row);
    call.PushBool(m_bPartidoContext);
}

// --- The screen

CQvnScrTacticas::CQvnScrTacticas(const char* name) : CQvnUIScreen(name) {}

CQvnEquipo* CQvnScrTacticas::Club() const
{
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    return user ? user->GetEquipo() : nullptr;
}

CTablaDescriptorTacticas* CQvnScrTacticas::Descriptor() const
{
    return m_pTabla ? dynamic_cast<CTablaDescriptorTacticas*>(m_pTabla->GetDescriptor()) : nullptr;
}

bool CQvnScrTacticas::HasSelectedFigurine() const
{
    return m_pCampo && m_pCampo->m_iState != 0 && m_pCampo->Selected();
}

CQvnJugador* CQvnScrTacticas::SelectedPlayer() const
{
    return HasSelectedFigurine() ? m_pCampo->Selected()->m_pJugador : nullptr;
}

int32_t CQvnScrTacticas::ClubStyle() const
{
    CQvnEquipo* club = Club();
    return club ? club->GetTactica().m_iEstiloJuego : 0;
}

int32_t CQvnScrTacticas::FilterStyle() const { return m_pFilterStyles ? m_pFilterStyles->GetSelected() : ClubStyle(); }

void CQvnScrTacticas::Init()
{
    m_bPartidoContext = m_Name == QvnScreenName::kTacticasPartido || m_Name == QvnScreenName::kTacticasPrevio;
    m_pTabla = nullptr;
    m_pTablaManager = nullptr;
    m_pCajaCampo = nullptr;
    m_pCampo = nullptr;
    m_pCampoDemarcaciones = nullptr;
    m_pEsquemas = nullptr;
    m_pFilterStyles = nullptr;
    m_bHighlighting = false;
    CQvnEquipo* club = Club();

    CQvnUICabecera::AttachToScreen(this, true);
    RunLuaChunk(CQvEString::FromFormat("%s.AnimRendimiento:reset()", QvnScreenName::kTacticas).c_str());
    CallLua("Init");
    if (club)
    {
        m_pCajaCampo = TacticsTitledBox(545.0f, 823.0f, "SCR_TACTICAS_CAMPO_TITLE");
        m_pCajaCampo->m_Name = "tactics_pitch_box";
        QvnUI::SetPositionWithPivot(m_pCajaCampo, 948.0f, 132.0f, 0);
        AddElement(m_pCajaCampo);

        BuildSchemeChooser(club);

        m_pTablaManager = new CQvnTablaManager();
        AddElement(m_pTablaManager);
        m_pTabla = m_pTablaManager->AddTabla(new CTablaDescriptorTacticas(club, m_bPartidoContext), nullptr);
        m_pTabla->m_Name = "tactics_table";
        QvnUI::SetPositionWithPivot(m_pTabla, 164.0f, 131.0f, 0);
        m_pTabla->AddEventHandler("change_selected", &OnRowSelected, this);
        m_pTabla->AddEventHandler("change_over", &OnRowHover, this);
        m_pTabla->SetCallbackSlot(CQvEUIElement::OnChangeValue, &OnTableChanged, this);

        m_pCampo = new CQvnUICampoTacticas();
        m_pCampo->m_Name = "tactics_pitch";
        AddElement(m_pCampo);
        m_pCampo->SetEquipo(club);
        m_pCampo->SetAbsPosition(CQvEVector2(989.0f, 197.0f), 0, 0);
        const struct
        {
            const char* event;
            CQvEUIElement::tCallback handler;
        } pitchEvents[] = {{"figurine_pressed", &OnFigurinePressed},
                           {"campo_pressed", &OnPitchPressed},
                           {"campo_swap_titulares", &OnPitchSwap},
                           {"campo_jugador_en_casilla", &OnPlayerOnCell},
                           {"Over_figurine", &OnFigurineOver},
                           {"Exit_figurine", &OnFigurineExit},
                           {"rol_changed", &OnRolChanged}};
        for (const auto& e : pitchEvents)
            m_pCampo->AddEventHandler(e.event, e.handler, this);
        m_pCampo->m_uFlags |= kTacticsPitchFlag;

        m_pCampoDemarcaciones = new CQvnUICampoDemarcaciones();
        CQvEUIElement* frame = CQvnUICampoDemarcaciones::BuildContainer(m_pCampoDemarcaciones, CQvEString());
        QvnUI::SetPositionWithPivot(frame, 1508.0f, 579.0f, 0);
        AddElement(frame);
        m_pCampoDemarcaciones->ShowEsquema(club);
    }
    FindScriptControls();
    ShowInstructions(false, nullptr);
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}

void CQvnScrTacticas::FindScriptControls()
{
    m_pInputPase = m_pInputTiro = m_pInputConduccion = m_pInputPortero = m_pInputRol = nullptr;
    m_pLabelPase = m_pLabelTiro = m_pLabelConduccion = m_pLabelPortero = m_pLabelRol = nullptr;
    m_pPersInput = m_pLabelStyleDesc = nullptr;
    for (CQvnUIBoxButton*& b : m_apBalance)
        b = nullptr;
    if (!Club())
        return;
    CQvEUIElement* back = RequireChild(this, nullptr, "tactics_back_frame");
    if (!back)
        return;
    m_pFilterStyles = RequireChild<CQvnUIBoxFilter>(this, back, "filter_styles");
    if (m_pFilterStyles)
    {
        m_pFilterStyles->SetSelected(ClubStyle());
        m_pFilterStyles->SetCallbackSlot(CQvEUIElement::OnChangeValue, &OnStyleChanged, this);
    }
    const struct
    {
        CQvnUIInputOption** input;
        CQvEUIElement** label;
        const char* inputName;
        const char* labelName;
        CQvEUIElement::tCallback handler;
    } controls[] = {
        {&m_pInputPase, &m_pLabelPase, "input_pass", "label_pass", &OnInstructionChanged},
        {&m_pInputTiro, &m_pLabelTiro, "input_shot", "label_shot", &OnInstructionChanged},
        {&m_pInputConduccion, &m_pLabelConduccion, "input_dribbling", "label_dribbling", &OnInstructionChanged},
        {&m_pInputPortero, &m_pLabelPortero, "input_goalkeeper", "label_goalkeeper", &OnInstructionChanged},
        {&m_pInputRol, &m_pLabelRol, "input_rol", "label_rol", &OnRolChanged}};
    for (const auto& c : controls)
    {
        *c.input = RequireChild<CQvnUIInputOption>(this, back, c.inputName);
        *c.label = RequireChild(this, back, c.labelName);
        if (*c.input)
        {
            (*c.input)->SetCallbackSlot(CQvEUIElement::OnChangeValue, c.handler, this);
            (*c.input)->SetVisible(false);
        }
        ShowControl(*c.label, false);
    }
    const bool custom = ClubStyle() == E_ESTILO_JUEGO_PERSONALIZADO;
    m_pPersInput = RequireChild(this, back, "pers_input");
    ShowControlEnabled(m_pPersInput, custom);
    m_pLabelStyleDesc = RequireChild(this, back, "label_style_desc");
    ShowControl(m_pLabelStyleDesc, !custom);
    const int32_t balance = Club()->GetTactica().m_iEquilibrioTactica;
    for (int32_t n = 0; n < 5; ++n)
    {
        CQvnUIBoxButton* button = RequireChild<CQvnUIBoxButton>(this, back, kBalanceButtons[n]);
        m_apBalance[n] = button;
        if (!button)
            continue;
        button->SetAttrNumber("equilibrio", n);
        button->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &OnBalanceClicked, this);
        button->SetSelected(n == balance);
    }
}

bool CQvnScrTacticas::OnInput(const SQvEUIInput& input)
{
    if (!IsLocked() && input.m_iKind == 1 && input.m_uKey == 0 && input.m_uFlags == 0)
    {
        if (HasSelectedFigurine())
            m_pCampo->Unselect();
        if (m_pTabla)
            m_pTabla->Select(-1, true);
        return true;
    }
    return CQvnUIScreen::OnInput(input);
}

void CQvnScrTacticas::OnScreenEnter() { PlayScreenIn(); }

void CQvnScrTacticas::OnScreenExit(const tDoneFunction& done)
{
    QvnCloseOpenWindow();
    PlayScreenOut(done);
}

void CQvnScrTacticas::OnScreenLeave()
{
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    CQvnEquipo* club = user ? user->GetEquipo() : nullptr;
    CQvnSIP* sip = user ? user->GetSIP() : nullptr;
    if (m_Name != QvnScreenName::kTacticas || !club || !sip)
        return;
    const CQvnTactica& tactica = club->GetTactica();
    if (tactica.GetNumDefensas() < 2)
        sip->AddMessage(1194, CQvnSIP::CParams(), false);
    if (tactica.GetNumMedios() < 3)
        sip->AddMessage(1195, CQvnSIP::CParams(), false);
    if (tactica.GetNumDelanteros() < 1)
        sip->AddMessage(1196, CQvnSIP::CParams(), false);
}

void CQvnScrTacticas::ShowAssistantNotice(CQvnUser* user)
{
    if (CQvnSIP* sip = user ? user->GetSIP() : nullptr)
    {
        sip->AddMessage(8004, CQvnSIP::CParams(), false);
        sip->AddMessage(8005, CQvnSIP::CParams(), false);
    }
}

void CQvnScrTacticas::RunAutomatedTask(CQvnUser* /*user*/)
{
    if (CQvnEquipo* club = Club())
        CQvnEmpleadoEquipoTecnico::ModificarTacticaAutomatica(club,
                                                              g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr);
}

void CQvnScrTacticas::ShowInstructions(bool show, CQvnJugador* jugador)
{
    CQvnEquipo* club = Club();
    const int32_t index = jugador ? jugador->GetTitularidad() : -1;
    const bool outfield = show && jugador && index != 0;
    const bool keeper = show && jugador && index == 0;
    for (CQvEUIElement* e : std::initializer_list<CQvEUIElement*>{m_pInputPase, m_pInputTiro, m_pInputConduccion,
                                                                  m_pLabelPase, m_pLabelTiro, m_pLabelConduccion})
        ShowControl(e, outfield);
    for (CQvEUIElement* e : std::initializer_list<CQvEUIElement*>{m_pInputPortero, m_pLabelPortero})
        ShowControl(e, keeper);
    if (outfield)
    {
        OptionSelect(m_pInputPase, jugador->m_iModificadorPase);
        OptionSelect(m_pInputTiro, jugador->m_iModificadorTiro);
        OptionSelect(m_pInputConduccion, jugador->m_iModificadorConduccion);
    }
    if (keeper)
        OptionSelect(m_pInputPortero, jugador->m_iModificadorPortero);

    m_arrRoles.SetCount(0);
    if (!jugador || !club || index < 0 || index >= CQvnTactica::kNumIndices)
    {
        ShowControl(m_pInputRol, false);
        ShowControl(m_pLabelRol, false);
        return;
    }
    const bool selected = HasSelectedFigurine();
    ShowControlEnabled(m_pInputRol, selected);
    ShowControlEnabled(m_pLabelRol, selected);
    const int32_t d = club->GetTactica().GetDemarcacionParaIndice(index);
    CQvnTactica::GetRolesDemarcacion(d, m_arrRoles);
    TQvEDArray<CQvEString> texts;
    for (int32_t rol : m_arrRoles)
        texts.Append(Translate(CQvnTactica::GetTextoRol(rol).c_str()));
    OptionSetTexts(m_pInputRol, texts);
    // His role made one of the demarcation's, of the same kind.
    int32_t at = -1;
    if (!m_arrRoles.Find(jugador->m_iRol, at))
    {
        jugador->m_iRol = CQvnTactica::GetRolDemarcacion(d, CQvnTactica::GetTendenciaRol(jugador->m_iRol));
        m_arrRoles.Find(jugador->m_iRol, at);
    }
    OptionSelect(m_pInputRol, at < 0 ? 0 : at);
}

void CQvnScrTacticas::ShowInstructionsForSelection()
{
    ShowInstructions(HasSelectedFigurine() && FilterStyle() == E_ESTILO_JUEGO_PERSONALIZADO, SelectedPlayer());
}

void CQvnScrTacticas::ShowStyleDescription(bool visible) { ShowControl(m_pLabelStyleDesc, visible); }

void CQvnScrTacticas::ShowOnPicker(CQvnJugador* jugador)
{
    if (!m_pCampoDemarcaciones)
        return;
    if (jugador)
        m_pCampoDemarcaciones->ShowPlayer(jugador);
    else
        m_pCampoDemarcaciones->ShowEsquema(Club());
}

void CQvnScrTacticas::ResyncTable()
{
    if (CTablaDescriptorTacticas* d = Descriptor())
        d->TakeRows();
    if (m_pTabla)
        m_pTabla->SyncRows();
}

void CQvnScrTacticas::DeselectBalance()
{
    for (CQvnUIBoxButton* b : m_apBalance)
        if (b)
            b->SetSelected(false);
}

TQvEDArray<TPlayerPos> CQvnScrTacticas::FigurineCells() const
{
    TQvEDArray<TPlayerPos> cells;
    CQvnEquipo* club = Club();
    if (!club || !m_pCampo)
        return cells;
    cells.SetCount(CQvnTactica::kNumIndices);
    for (int32_t i = 0; i < CQvnTactica::kNumIndices; ++i)
        club->GetTactica().GetCasilla(i, cells[i].x, cells[i].y);
    for (CQvnUIFigurineTacticas* f : m_pCampo->m_arrFigurines)
    {
        const int32_t i = f->m_pJugador ? club->GetTitularidadJugador(f->m_pJugador) : -1;
        if (i >= 0 && i < CQvnTactica::kNumIndices)
        {
            cells[i].x = f->m_tCasilla.line;
            cells[i].y = f->m_tCasilla.lane;
        }
    }
    return cells;
}

// --- Handlers

void CQvnScrTacticas::OnRowSelected(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    if (!self->m_pTabla || !self->m_pCampo)
        return;
    const int32_t row = self->m_pTabla->GetSelectedIndex();
    CQvnJugador* jugador =
        row >= 0 && self->Descriptor() ? self->Descriptor()->GetRowItem(static_cast<uint32_t>(row)) : nullptr;
    const bool custom = self->ClubStyle() == E_ESTILO_JUEGO_PERSONALIZADO;
    if (!jugador)
    {
        self->m_pCampo->Unselect();
        self->ShowInstructions(false, nullptr);
        self->ShowStyleDescription(true);
        self->ShowOnPicker(nullptr);
        return;
    }
    self->m_pCampo->SelectIndex(static_cast<uint32_t>(row));
    self->ShowInstructions(custom, jugador);
    self->ShowStyleDescription(!custom);
    self->ShowOnPicker(jugador);
}

void CQvnScrTacticas::OnRowHover(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    if (!self->m_pTabla || !self->m_pCampo || !self->Descriptor())
        return;
    const int32_t forced = self->m_pTabla->GetForcedHover();
    const int32_t row = forced >= 0 ? forced : self->m_pTabla->GetHoveredIndex();
    if (row >= 0 && static_cast<uint32_t>(row) < self->Descriptor()->GetNumFilas())
    {
        self->m_bHighlighting = true;
        self->m_pCampo->HoverIndex(static_cast<uint32_t>(row));
        self->m_bHighlighting = false;
        self->ShowOnPicker(self->Descriptor()->GetRowItem(static_cast<uint32_t>(row)));
        return;
    }
    self->m_bHighlighting = true;
    self->m_pCampo->OnFigurineExit();
    self->m_bHighlighting = false;
    if (self->m_pTabla->GetSelectedIndex() < 0)
        self->ShowOnPicker(nullptr);
}

void CQvnScrTacticas::OnTableChanged(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    if (self->m_pCampo)
        self->m_pCampo->PlaceFigurines(true);
    CQvnUICabecera::RefreshTeams();
    self->ResyncTable();
}

void CQvnScrTacticas::OnFigurinePressed(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    if (!self->m_pCampo || !self->m_pTabla)
        return;
    CQvnJugador* jugador = self->SelectedPlayer();
    const int32_t row = jugador ? jugador->GetTitularidad() : -1;
    self->m_pTabla->Select(row, false);
    const bool custom = self->ClubStyle() == E_ESTILO_JUEGO_PERSONALIZADO;
    self->ShowInstructions(custom, jugador);
    self->ShowStyleDescription(!custom);
    self->ShowOnPicker(jugador);
}

void CQvnScrTacticas::OnPitchPressed(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    if (self->m_pTabla)
        self->m_pTabla->Select(-1, false);
    self->ShowInstructions(false, nullptr);
    self->ShowStyleDescription(true);
    self->ShowOnPicker(nullptr);
}

void CQvnScrTacticas::OnPitchSwap(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    self->ResyncTable();
    CQvnJugador* jugador = self->SelectedPlayer();
    if (self->m_pTabla)
        self->m_pTabla->Select(jugador ? jugador->GetTitularidad() : -1, false);
    self->ShowOnPicker(jugador);
    self->ShowInstructionsForSelection();
    self->ShowStyleDescription(self->ClubStyle() != E_ESTILO_JUEGO_PERSONALIZADO);
    CQvnUICabecera::RefreshTeams();
}

void CQvnScrTacticas::OnPlayerOnCell(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    CQvnEquipo* club = self->Club();
    if (!club || !self->m_pCampo)
        return;
    self->StoreCustomScheme(self->FigurineCells());
    self->ResyncTable();
    CQvnJugador* jugador = self->SelectedPlayer();
    if (self->m_pTabla)
        self->m_pTabla->Select(jugador ? jugador->GetTitularidad() : -1, false);
    CQvnUICabecera::RefreshTeams();
    self->ShowOnPicker(jugador);
    self->ShowInstructionsForSelection();
    self->ShowStyleDescription(self->ClubStyle() != E_ESTILO_JUEGO_PERSONALIZADO);
    if (CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr)
        user->GetParam("tactics")->GetChild("changed_esquemas_personalizados")->SetBool(true);
}

void CQvnScrTacticas::OnFigurineOver(CQvEUIElement* sender, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    if (self->m_bHighlighting || !self->m_pTabla || !sender)
        return;
    const CQvEUIElement::SAttr* over = sender->GetAttr("Over_figurine_titularidad");
    const int64_t index = over ? over->m_iValue : -1;
    const bool valid = self->Descriptor() && index >= 0 && index < self->Descriptor()->GetNumFilas();
    self->m_pTabla->SetForcedHover(valid ? static_cast<int32_t>(index) : -1);
    if (valid)
        self->ShowOnPicker(self->Descriptor()->GetRowItem(static_cast<uint32_t>(index)));
}

void CQvnScrTacticas::OnFigurineExit(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    if (!self->m_bHighlighting && self->m_pTabla)
        self->m_pTabla->SetForcedHover(-1);
}

void CQvnScrTacticas::ApplyRoleInput()
{
    CQvnJugador* jugador = SelectedPlayer();
    const int32_t at = OptionSelected(m_pInputRol);
    if (jugador && at >= 0 && static_cast<uint32_t>(at) < m_arrRoles.count)
        jugador->m_iRol = m_arrRoles[static_cast<uint32_t>(at)];
}

void CQvnScrTacticas::OnRolChanged(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    CQvnEquipo* club = self->Club();
    if (!club)
        return;
    if (self->m_pTabla)
    {
        const int32_t forced = self->m_pTabla->GetForcedHover();
        for (const int32_t row :
             {self->m_pTabla->GetSelectedIndex(), forced >= 0 ? forced : self->m_pTabla->GetHoveredIndex()})
            if (row >= 0)
                self->m_pTabla->RefreshRow(static_cast<uint32_t>(row));
    }
    if (self->HasSelectedFigurine())
        self->ApplyRoleInput();
    club->GetTactica().m_iEquilibrioTactica = E_EQUILIBRIO_TACTICA_SIZE;
    self->DeselectBalance();
    CQvnUICabecera::RefreshTeams();
}

void CQvnScrTacticas::OnInstructionChanged(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    CQvnJugador* jugador = self->SelectedPlayer();
    if (!jugador)
        return;
    const struct
    {
        CQvnUIInputOption* input;
        int32_t* field;
    } fields[] = {{self->m_pInputPase, &jugador->m_iModificadorPase},
                  {self->m_pInputTiro, &jugador->m_iModificadorTiro},
                  {self->m_pInputConduccion, &jugador->m_iModificadorConduccion},
                  {self->m_pInputPortero, &jugador->m_iModificadorPortero}};
    for (const auto& f : fields)
        if (const int32_t at = OptionSelected(f.input);
            at >= 0 && static_cast<uint32_t>(at) < f.input->GetOptions().count)
            *f.field = at;
    self->ApplyRoleInput();
    CQvnUICabecera::RefreshTeams();
}

void CQvnScrTacticas::OnBalanceClicked(CQvEUIElement* sender, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    CQvnEquipo* club = self->Club();
    const CQvEUIElement::SAttr* attr = sender ? sender->GetAttr("equilibrio") : nullptr;
    // A script may have rewritten the attribute: only the five balances count.
    if (!club || !attr || attr->m_iValue < 0 || attr->m_iValue >= E_EQUILIBRIO_TACTICA_SIZE)
    {
        TracePrintf("#![Pantallas] %s: equilibrio fuera de rango; nada cambia", self->m_Name.c_str());
        return;
    }
    const auto n = static_cast<int32_t>(attr->m_iValue);
    CQvnEmpleadoEquipoTecnico::AplicarEquilibrio(club, n);
    club->GetTactica().m_iEquilibrioTactica = n;
    self->DeselectBalance();
    if (auto* button = dynamic_cast<CQvnUIBoxButton*>(sender))
        button->SetSelected(true);
    self->ShowInstructionsForSelection();
    CQvnUICabecera::RefreshTeams();
}

void CQvnScrTacticas::OnStyleChanged(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    CQvnEquipo* club = self->Club();
    const int32_t s = self->FilterStyle();
    if (!club || s < 0 || s >= E_ESTILO_JUEGO_SIZE)
        return;
    club->GetTactica().m_iEstiloJuego = s;
    const bool custom = s == E_ESTILO_JUEGO_PERSONALIZADO;
    ShowControlEnabled(self->m_pPersInput, custom);
    self->ShowStyleDescription(!(custom && self->HasSelectedFigurine()));
    if (self->m_pLabelStyleDesc)
        self->m_pLabelStyleDesc->SetCaption(
            Translate(CQvEString::FromFormat("SCR_TACTICAS_ESTILOS_DESC_%02d", s).c_str()));
    self->ShowInstructions(self->HasSelectedFigurine() && custom, self->SelectedPlayer());
    CQvnUICabecera::RefreshTeams();
}

void CQvnScrTacticas::OnEsquemaChanged(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    CQvnEquipo* club = self->Club();
    if (!club)
        return;
    self->ApplyChosenScheme();
    const int32_t row = self->m_pTabla ? self->m_pTabla->GetSelectedIndex() : -1;
    self->ShowOnPicker(row >= 0 && self->Descriptor() ? self->Descriptor()->GetRowItem(static_cast<uint32_t>(row))
                                                      : nullptr);
    if (self->m_pTabla)
    {
        self->m_pTabla->SyncRows();
        self->m_pTabla->Select(-1, false);
    }
    for (uint32_t i = 0; i < CQvnTactica::kNumIndices; ++i)
        if (CQvnJugador* j = club->GetJugadorPorTitularidad(i))
            j->GetMoral().ActualizarModDemarcacion();
    self->ResyncTable();
    CQvnUICabecera::RefreshTeams();
}

void CQvnScrTacticas::OnAddEsquema(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrTacticas*>(screen);
    if (!self->Club())
        return;
    const int32_t row = self->m_pTabla ? self->m_pTabla->GetSelectedIndex() : -1;
    self->ShowOnPicker(row >= 0 && self->Descriptor() ? self->Descriptor()->GetRowItem(static_cast<uint32_t>(row))
                                                      : nullptr);
    self->AddSchemeFromChooser();
    self->ResyncTable();
    if (CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr)
        user->GetParam("tactics")->GetChild("changed_esquemas_personalizados")->SetBool(true);
}

// --- The scheme chooser's part

void CQvnScrTacticas::BuildSchemeChooser(CQvnEquipo* club)
{
    m_pEsquemas = new CQvnUIEsquemasTactica();
    m_pEsquemas->m_Name = "tactics_schemes";
    QvnUI::SetPositionWithPivot(m_pEsquemas, 1508.0f, 131.0f, 0);
    AddElement(m_pEsquemas);
    m_pEsquemas->Build(club);
    m_pEsquemas->SetCallbackSlot(CQvEUIElement::OnChangeValue, &OnEsquemaChanged, this);
    m_pEsquemas->AddEventHandler("Esquema_AddEsquema", &OnAddEsquema, this);
    auto* title = new CQvEUILabel(Translate("SCR_TACTICAS_ESQUEMAS_JUEGO"));
    QvnUI::SetTextParamsTtf(title, "LatoRegular", 18, kTacticsTitleWhite);
    title->ResizeToCaption();
    title->m_vPos = CQvEVector2(14.0f, 9.0f);
    title->SetEnabled(false);
    m_pEsquemas->AddElement(title);
}

void CQvnScrTacticas::RefreshPitch()
{
    if (!m_pCampo)
        return;
    const bool selected = HasSelectedFigurine();
    const uint32_t index = m_pCampo->m_uSelected;
    m_pCampo->PlaceFigurines(false);
    if (selected)
        m_pCampo->SelectIndex(index);
}

void CQvnScrTacticas::StoreCustomScheme(const TQvEDArray<TPlayerPos>& cells)
{
    CQvnEquipo* club = Club();
    if (!club || !m_pEsquemas || cells.count != CQvnTactica::kNumIndices)
        return;
    CQvnTactica& tactica = club->GetTactica();
    if (m_pEsquemas->IsCustomMode())
    {
        const auto index = static_cast<uint32_t>(std::max(m_pEsquemas->GetSelectedCustom(), 0));
        if (index < tactica.m_arrTacticaPers.count)
            tactica.m_arrTacticaPers[index] = cells;
        m_pEsquemas->UpdateCustomScheme(index, cells);
    }
    // With no room for another scheme the chooser takes none, and the figurines go back to the tactic's cells.
    else
        m_pEsquemas->AddCustomScheme(cells, true, 0);
    const TQvEDArray<TPlayerPos>* chosen = tactica.GetEsquemaPersonalizado(tactica.m_uEsquemaPersSel);
    if (tactica.m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO && chosen)
        for (uint32_t i = 0; i < chosen->count && i < static_cast<uint32_t>(CQvnTactica::kNumIndices); ++i)
            tactica.m_aCasillasPers[i] = (*chosen)[i];
    RefreshPitch();
}

void CQvnScrTacticas::ApplyChosenScheme()
{
    CQvnEquipo* club = Club();
    if (!club || !m_pEsquemas || !m_pCampo)
        return;
    CQvnTactica& tactica = club->GetTactica();
    if (!m_pEsquemas->IsCustomMode())
    {
        tactica.m_iNumPredefEsquema = m_pEsquemas->GetEsquema();
        m_pCampo->PlaceFigurines(true);
        return;
    }
    const auto chosen = static_cast<uint32_t>(std::max(m_pEsquemas->GetSelectedCustom(), 0));
    const bool changed = tactica.m_uEsquemaPersSel != chosen || tactica.m_iNumPredefEsquema != QVN_ESQ_PERSONALIZADO;
    tactica.m_uEsquemaPersSel = chosen;
    const TQvEDArray<TPlayerPos>& cells = m_pEsquemas->GetCustomPositions();
    if (!changed || cells.count < static_cast<uint32_t>(CQvnTactica::kNumIndices))
        return;
    for (int32_t i = 0; i < CQvnTactica::kNumIndices; ++i)
        tactica.SetPosicion(cells[static_cast<uint32_t>(i)].x, cells[static_cast<uint32_t>(i)].y, i);
    m_pCampo->PlaceFigurines(true);
    RefreshPitch();
}

void CQvnScrTacticas::AddSchemeFromChooser()
{
    CQvnEquipo* club = Club();
    if (!club || !m_pEsquemas)
        return;
    const CQvnTactica& tactica = club->GetTactica();
    const TQvEDArray<TPlayerPos>* chosen = tactica.GetEsquemaPersonalizado(tactica.m_uEsquemaPersSel);
    const TQvEDArray<TPlayerPos> cells =
        tactica.m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO && chosen ? *chosen : FigurineCells();
    m_pEsquemas->AddCustomScheme(cells, true, 0);
}
