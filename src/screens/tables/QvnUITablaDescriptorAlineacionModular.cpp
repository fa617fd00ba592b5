#include "screens/tables/QvnUITablaDescriptorAlineacionModular.h"

#include <algorithm>
#include <cstring>

#include "Lua/Lua/LuaParams.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvEString.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnCurrentGame.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/tables/QvnUITableStatus.h"
#include "screens/windows/QvnDemarcacionWin.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr const char* kTitular = "JugadorTitular";
constexpr const char* kSuplente = "JugadorSuplente";

CQvnJugador* EntryPlayer(const SRowObject* entry) { return static_cast<CQvnJugador*>(entry->m_pObject); }
bool IsType(const SRowObject* entry, const char* type) { return entry->m_sTypeName == type; }

bool Contains(const TJugadores& list, const CQvnJugador* j)
{
    return j && std::find(list.begin(), list.end(), j) != list.end();
}

// The club's side of the current match as the drop rules read it.
struct SMatchSide
{
    const CQvnPartido* partido = nullptr;
    TJugadores eleven;
    TJugadores bench;
    TCambios made;
    // Substitutions left less the changes the line-up holds since the match
    // last recorded it; signed, so that changes past the substitutions left allow none.
    int32_t available = 0;

    explicit SMatchSide(CQvnEquipo* club)
    {
        partido = QvnCurrentPartido();
        if (!partido)
            return;
        const bool home = !club || partido->GetEquipoLocalId() == club->m_iId;
        eleven = partido->GetTitularesRegistrados(home);
        bench = partido->GetSuplentesRegistrados(home);
        made = partido->GetCambios(home);
        int32_t pending = 0;
        // Before the match records its line-ups nothing is pending.
        const uint32_t n = club && !eleven.empty() ? std::min<uint32_t>(11, club->GetNumJugadores()) : 0;
        for (uint32_t i = 0; i < n; ++i)
            pending += Contains(eleven, club->GetJugadorPorTitularidad(i)) ? 0 : 1;
        available = partido->GetCambiosRestantes(home) - pending;
    }

    bool Banned(CQvnJugador* p) const
    {
        const SSancion* s = partido ? p->GetSancionLeida(partido->GetCompeticion().c_str()) : nullptr;
        return s && s->jornadas > 0;
    }
    bool CannotPlay(CQvnJugador* p) const
    {
        return p->GetSemanasLesionado() != 0 || Banned(p) || !p->CanPlayPartido(partido);
    }
    bool SentOffOrBanned(CQvnJugador* p) const
    {
        const int32_t e = p->IsExpulsadoPartido(partido);
        return e == 0 || e == 1 || Banned(p);
    }
    bool SubstitutedOff(const CQvnJugador* p) const
    {
        return std::any_of(made.begin(), made.end(), [p](const SCambioPartido& c) { return c.jugadorSale == p; });
    }
    bool InEleven(const CQvnJugador* p) const { return Contains(eleven, p); }
    bool InBench(const CQvnJugador* p) const { return Contains(bench, p); }
};

const CQvEColor kMarkerGrey(0.8666667f, 0.8666667f, 0.8666667f, 1.0f);
const CQvEColor kLineupWhite(1.0f, 1.0f, 1.0f, 1.0f);
// A starter's demarcation marker: its button's width, its name's left and its flap's inset from the right.
constexpr float kMarkerWidth = 225.0f;
constexpr float kMarkerLabelX = 28.0f;
constexpr float kFlapInset = 2.0f;

// A copy of the "on" state under another name, with its text or fill colour changed.
void AddOverState(CQvEUIElement* e, bool text, const CQvEColor& colour)
{
    const CQvEUIImage on = e->GetOrCreateState("on");
    CQvEUIImage& over = e->GetOrCreateState("onOver");
    over = on;
    over.m_Name = "onOver";
    if (text)
        over.m_tTextColor = colour;
    else
        over.m_tColorFill = colour;
}

void SwitchMarker(CQvEUIElement* button, const char* state)
{
    for (const char* name : {"flap", "label"})
        if (const CQvEUIElement::SAttr* a = button->GetAttr(name))
            if (CQvEUIElement* e = a->m_tElement.Get())
                e->SetImagesOnOverOff(state, state, state);
}

void OnMarkerEnter(CQvEUIElement* sender, void*) { SwitchMarker(sender, "onOver"); }
void OnMarkerExit(CQvEUIElement* sender, void*) { SwitchMarker(sender, "on"); }

} // namespace

// --- Line-up base

CQvnUITablaDescriptorAlineacionModular::CQvnUITablaDescriptorAlineacionModular(CQvnEquipo* equipo, bool partido)
    : CQvnUITablaDescriptorModularJugs(equipo, "", true, true), m_pEquipo(equipo), m_bPartido(partido)
{
}

bool CQvnUITablaDescriptorAlineacionModular::IsLineupEntry(const SRowObject* entry)
{
    return entry && entry->m_pObject && (IsType(entry, kTitular) || IsType(entry, kSuplente));
}

bool CQvnUITablaDescriptorAlineacionModular::CanDropOnRow(uint32_t row, const SRowObject* entry)
{
    return IsLineupEntry(entry) && EntryPlayer(entry) != GetRowItem(row);
}

void CQvnUITablaDescriptorAlineacionModular::PushRowArgs(CLuaParams& call, uint32_t row)
{
    CQvnUITablaDescriptorModularJugs::PushRowArgs(call, row);
    LuaPushObject(call, m_pEquipo, "Equipo");
    CQvnJugador* j = row < GetNumFilas() ? GetRowItem(row) : nullptr;
    if (!j)
        if (CQvnEquipo* current = QvnCurrentEquipo())
            j = current->GetJugadorPorTitularidad(0);
    LuaPushTableStatus(call, j, m_bPartido);
}

bool CQvnUITablaDescriptorAlineacionModular::SwapOnDrop(uint32_t row, const SRowObject* entry, const char* tipo,
                                                        CQvnJugador*& dragged, CQvnJugador*& replaced)
{
    if (!IsLineupEntry(entry) || !m_pEquipo)
        return false;
    dragged = EntryPlayer(entry);
    replaced = row < GetNumFilas() ? GetRowItem(row) : nullptr;
    if (!replaced || !m_pEquipo->ContieneJugador(dragged) || !m_pEquipo->ContieneJugador(replaced))
        return false;
    m_pEquipo->SwapTitularidades(dragged, replaced);
    if (entry->m_pDescriptor)
        entry->m_pDescriptor->SetRowObject(entry->m_uRow, entry->m_sTypeName.c_str(), replaced);
    SetRowObject(row, tipo, dragged);
    return true;
}

void CQvnUITablaDescriptorAlineacionModular::SetMatchDropAttributes(CQvnJugador* dragged, CQvnJugador* replaced,
                                                                    bool fromOtherTable)
{
    if (!m_pTabla)
        return;
    m_pTabla->SetAttrNumber("titularidad_jugador_entrante", dragged->GetTitularidad());
    m_pTabla->SetAttrNumber("titularidad_jugador_saliente", replaced->GetTitularidad());
    m_pTabla->SetAttrNumber("cambio_en_partido", fromOtherTable ? 1 : 0);
}

void CQvnUITablaDescriptorAlineacionModular::NotifyDrop()
{
    if (m_pTabla)
        m_pTabla->FireEvent(CQvEUIElement::OnChangeValue);
}

// --- Starters

CQvnUITablaDescriptorTitularesModular::CQvnUITablaDescriptorTitularesModular(CQvnEquipo* equipo, bool partido,
                                                                             bool previo)
    : CQvnUITablaDescriptorAlineacionModular(equipo, partido), m_bPrevio(previo)
{
    m_arrRows.SetCount(std::min<uint32_t>(11, m_arrRows.count));
    m_bBarraDerecha = false;
    for (uint32_t i = 0; i < m_arrRows.count; ++i)
        SetRowObject(i, kTitular, equipo->GetJugadorPorTitularidad(i));
}

uint32_t CQvnUITablaDescriptorTitularesModular::GetNumFilas()
{
    return m_pEquipo ? std::min<uint32_t>(11, m_pEquipo->GetNumJugadores()) : 0;
}

CQvnJugador* CQvnUITablaDescriptorTitularesModular::GetRowItem(uint32_t row)
{
    return m_pEquipo ? m_pEquipo->GetJugadorPorTitularidad(row) : nullptr;
}

bool CQvnUITablaDescriptorTitularesModular::CanDropOnRow(uint32_t row, const SRowObject* entry)
{
    if (!IsLineupEntry(entry))
        return false;
    CQvnJugador* t = EntryPlayer(entry);
    CQvnJugador* r = GetRowItem(row);
    if (IsType(entry, kTitular))
    {
        if (t == r)
            return false;
        if (m_bPartido)
        {
            const SMatchSide side(m_pEquipo);
            if (row == 0 && side.CannotPlay(t))
                return false;
            if (entry->m_uRow == 0 && r && side.CannotPlay(r))
                return false;
        }
        return true;
    }
    // A substitute brought in.
    if (!m_bPartido)
        return true;
    const SMatchSide side(m_pEquipo);
    if (m_bPrevio)
    {
        if (r && side.SentOffOrBanned(r))
            return false;
        if (row == 0)
            return !side.CannotPlay(t);
        return !side.CannotPlay(t) || side.InEleven(t);
    }
    if (side.SubstitutedOff(t))
        return false;
    if (r && side.SentOffOrBanned(r))
        return false;
    if (side.CannotPlay(t))
        return row != 0 && side.InEleven(t);
    return side.InEleven(t) || side.InBench(r) || side.available > 0;
}

bool CQvnUITablaDescriptorTitularesModular::DropOnRow(uint32_t row, const SRowObject* entry)
{
    CQvnJugador* t = nullptr;
    CQvnJugador* r = nullptr;
    const bool fromBench = entry && IsType(entry, kSuplente);
    if (!SwapOnDrop(row, entry, kTitular, t, r))
        return false;
    if (m_bPartido && !m_bPrevio)
        SetMatchDropAttributes(t, r, fromBench);
    NotifyDrop();
    RefreshRowsExcept(t, r);
    return true;
}

void CQvnUITablaDescriptorTitularesModular::PushRowArgs(CLuaParams& call, uint32_t row)
{
    CQvnUITablaDescriptorAlineacionModular::PushRowArgs(call, row);
    call.PushBool(m_bPartido);
}

void CQvnUITablaDescriptorTitularesModular::RefreshRowsExcept(const CQvnJugador* a, const CQvnJugador* b)
{
    if (!m_pTabla)
        return;
    const uint32_t n = std::min(GetNumFilas(), m_pTabla->GetNumRows());
    for (uint32_t i = 0; i < n; ++i)
    {
        const CQvnJugador* j = GetRowItem(i);
        if (j != a && j != b)
            m_pTabla->RefreshRow(i);
    }
}

void CQvnUITablaDescriptorTitularesModular::OnTablaBuilt(CQvnUITabla* tabla)
{
    m_arrMarcadores.SetCount(0);
    const uint32_t n = GetNumFilas();
    const float h = GetFilaHeight();
    const bool controls = HasPositionControls();
    for (uint32_t i = 0; tabla && m_pEquipo && i < n; ++i)
    {
        const CQvEVector2 p = GetFilaPosition(i);
        auto* button = new CQvEUIIcon(p.x, p.y, kMarkerWidth, h, "");
        button->m_Name = "back_btn";
        CQvEUIImage& on = button->GetOrCreateState("on");
        on.m_uPaint = CQvEUIImage::E_NONE;
        on.m_tColorFill = on.m_tColorBorder = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f);
        on.m_iBorderWidth = 0;
        if (controls)
        {
            CQvEUIImage& over = button->GetOrCreateState("over");
            over.m_uPaint = CQvEUIImage::E_BOX_FILLED;
            over.m_tColorFill = over.m_tColorBorder = CQvEColor(0.8000001f, 0.13333334f, 0.03137255f, 1.0f);
            over.m_iBorderWidth = 0;
            button->SetImagesOnOverOff("on", "over", "on");
            button->SetEnabled(true);
            button->SetAttrNumber("index", i);
            button->SetCallback(CQvEUIElement::OnLeftButtonRelease, &OnMarkerClick, this);
        }
        else
            button->SetEnabled(false);
        tabla->AddElement(button);

        const int32_t demarcacion = m_pEquipo->GetTactica().GetDemarcacionParaIndice(static_cast<int32_t>(i));
        CQvEUILabel* label = CQvnImageAtlas::CreateLabel(
            CQvnMain::GetNombreDemarcacion(static_cast<uint32_t>(demarcacion)).c_str(), "hn18");
        label->m_Name = "marcador_nombre";
        QvnUI::SetTextParamsTtf(label, "LatoRegular", 16, kMarkerGrey);
        AddOverState(label, true, kLineupWhite);
        QvnUI::SetPositionWithPivot(label, p.x + kMarkerLabelX, p.y + h * 0.5f, 3);
        label->SetEnabled(false);
        tabla->AddElement(label);

        auto* icon = new CQvEUIIcon();
        CQvEUIImage& iconOn = icon->GetOrCreateState("on");
        iconOn.m_uPaint = CQvEUIImage::E_NONE;
        iconOn.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
        QvnUI::SetImage(icon, "main", "alineacion\\dem_preferida", kLineupWhite);
        QvnUI::SetImageAndSize(icon, "secondary", "alineacion\\dem_secundaria", kLineupWhite);
        QvnUI::SetPositionWithPivot(icon, p.x + 16.0f, p.y + h * 0.5f, 4);
        icon->SetEnabled(false);
        tabla->AddElement(icon);
        m_arrMarcadores.Append({label, icon});

        float flapLeft = kMarkerWidth;
        if (controls)
        {
            auto* flap = new CQvEUIIcon();
            flap->m_Name = "marcador_flap";
            QvnUI::SetImageAndSize(flap, "on", "general\\flap_triangle",
                                   CQvEColor(0.57254905f, 0.57254905f, 0.5764706f, 1.0f));
            AddOverState(flap, false, kLineupWhite);
            flap->m_uPivot = flap->m_uParentPivot = CQvEUIElement::ALIGN_BOTTOM_RIGHT;
            flap->m_vPos = CQvEVector2(-kFlapInset, -6.0f);
            flap->SetEnabled(false);
            flap->SetAttrElement("label", label, "UIElement");
            button->AddElement(flap);
            button->SetAttrElement("flap", flap, "UIElement");
            button->SetAttrElement("label", label, "UIElement");
            button->SetCallback(CQvEUIElement::OnEnterMouse, &OnMarkerEnter, nullptr);
            button->SetCallback(CQvEUIElement::OnExitMouse, &OnMarkerExit, nullptr);
            flapLeft = kMarkerWidth - kFlapInset - flap->m_fWidth;
        }
        // A long name ("Mediocentro organizador") ends before the row's flap, or before the row's button does.
        label->ShortenCaption(flapLeft - kMarkerLabelX - 4.0f);
        label->ResizeToCaption();
    }
    if (tabla)
        LuaRunString(
            CQvEString::FromFormat("%s.AnimRendimiento:fillRendimientos()", QvnScreenName::kAlineacion).c_str());
    CQvnUITablaDescriptorModularJugs::OnTablaBuilt(tabla);
}

void CQvnUITablaDescriptorTitularesModular::HighlightDemarcaciones(int32_t preferida, const TQvEDArray<int32_t>& otras)
{
    if (!m_pEquipo)
        return;
    for (uint32_t i = 0; i < m_arrMarcadores.count; ++i)
    {
        const int32_t d = m_pEquipo->GetTactica().GetDemarcacionParaIndice(static_cast<int32_t>(i));
        int32_t at = -1;
        const char* image = "on";
        CQvEColor colour(0.8627451f, 0.8627451f, 0.8627451f, 0.4f);
        if (d == preferida)
        {
            image = "main";
            colour = kLineupWhite;
        }
        else if (otras.Find(d, at))
        {
            image = "secondary";
            colour = kLineupWhite;
        }
        else if (preferida == QVN_DEMARCACION_INDEFINIDA)
            colour = kMarkerGrey;
        auto [label, icon] = m_arrMarcadores[i];
        icon->SetImagesOnOverOff(image, image, image);
        label->SetColor(colour.ToARGB());
    }
}

void CQvnUITablaDescriptorTitularesModular::OnMarkerClick(CQvEUIElement* sender, void* descriptor)
{
    auto* self = static_cast<CQvnUITablaDescriptorTitularesModular*>(descriptor);
    const CQvEUIElement::SAttr* a = sender->GetAttr("index");
    const int32_t index = a ? static_cast<int32_t>(a->m_iValue) : -1;
    if (!self->m_pEquipo || index < 0 || index >= CQvnTactica::kNumIndices)
        return;
    // On a match screen only the match squad is offered.
    auto* window = new CQvnDemarcacionWin(
        self->m_pEquipo, self->m_pEquipo->GetTactica().GetDemarcacionParaIndice(index), !self->m_bPartido);
    window->SetAttrNumber("index", index);
    window->SetCallback(CQvEUIElement::OnChangeValue, &OnDemarcacionChosen, self);
}

void CQvnUITablaDescriptorTitularesModular::OnDemarcacionChosen(CQvEUIElement* window, void*)
{
    auto* w = static_cast<CQvnDemarcacionWin*>(window);
    const CQvEUIElement::SAttr* a = w->GetAttr("index");
    const uint32_t index = a && a->m_iValue >= 0 ? static_cast<uint32_t>(a->m_iValue) : 0;
    CQvnEquipo* current = QvnCurrentEquipo();
    CQvnJugador* chosen = w->m_pSelectedPlayer;
    CQvnJugador* there = current ? current->GetJugadorPorTitularidad(index) : nullptr;
    const CQvEUIElementRef alive(w);
    if (chosen && there && chosen != there)
    {
        current->SwapTitularidades(there, chosen);
        // The screen builds itself again, and this table with it.
        QvnUI::RefreshCurrentScreen();
    }
    if (alive.Get())
        w->Close(true);
}

CQvnUITablaDescriptorTitularesRival::CQvnUITablaDescriptorTitularesRival(CQvnEquipo* rival, bool partido)
    : CQvnUITablaDescriptorTitularesModular(rival, partido, false)
{
}

// --- Substitutes

CQvnUITablaDescriptorSuplentesModular::CQvnUITablaDescriptorSuplentesModular(CQvnEquipo* equipo, bool partido,
                                                                             bool previo)
    : CQvnUITablaDescriptorAlineacionModular(equipo, partido), m_bPrevio(previo)
{
    m_arrRows.SetCount(0);
    m_bBarraIzquierda = m_bBarraDerecha = false;
    for (uint32_t i = 0; i < GetNumFilas(); ++i)
        SetRowObject(i, kSuplente, GetRowItem(i));
}

uint32_t CQvnUITablaDescriptorSuplentesModular::GetNumFilas()
{
    return m_pEquipo ? m_pEquipo->GetNumJugadoresSuplentes() : 0;
}

CQvnJugador* CQvnUITablaDescriptorSuplentesModular::GetRowItem(uint32_t row)
{
    return m_pEquipo ? m_pEquipo->GetJugadorPorTitularidad(11 + row) : nullptr;
}

bool CQvnUITablaDescriptorSuplentesModular::CanDropOnRow(uint32_t row, const SRowObject* entry)
{
    if (!IsLineupEntry(entry))
        return false;
    CQvnJugador* t = EntryPlayer(entry);
    CQvnJugador* b = GetRowItem(row);
    if (IsType(entry, kSuplente))
        return t != b;
    // A starter taken off.
    if (!m_bPartido || m_bPrevio)
        return true;
    const SMatchSide side(m_pEquipo);
    if (!b || side.SubstitutedOff(b) || side.CannotPlay(b))
        return false;
    // An unconfirmed substitution of a sent-off player is undone, never a new one made.
    if (side.SentOffOrBanned(t))
        return side.InBench(t);
    return side.InBench(t) || side.InEleven(b) || side.available > 0;
}

bool CQvnUITablaDescriptorSuplentesModular::DropOnRow(uint32_t row, const SRowObject* entry)
{
    CQvnJugador* t = nullptr;
    CQvnJugador* r = nullptr;
    const bool fromStarters = entry && IsType(entry, kTitular);
    if (!SwapOnDrop(row, entry, kSuplente, t, r))
        return false;
    if (m_bPartido && !m_bPrevio)
        SetMatchDropAttributes(t, r, fromStarters);
    NotifyDrop();
    const CQvEString& screen = QvnCurrentScreenName();
    if (m_pTabla && m_pTabla->GetManager() &&
        (screen == QvnScreenName::kAlineacion || screen == QvnScreenName::kAlineacionPartido))
        for (CQvnUITabla* other : m_pTabla->GetManager()->m_vTablas)
            if (auto* starters = dynamic_cast<CQvnUITablaDescriptorTitularesModular*>(other->GetDescriptor()))
                starters->RefreshRowsExcept(t, r);
    return true;
}

void CQvnUITablaDescriptorSuplentesModular::PushRowArgs(CLuaParams& call, uint32_t row)
{
    CQvnUITablaDescriptorAlineacionModular::PushRowArgs(call, row);
    call.PushBool(m_bPartido);
}

// --- Left out

CQvnUITablaDescriptorNoConvocadosModular::CQvnUITablaDescriptorNoConvocadosModular(CQvnEquipo* equipo, bool partido)
    : CQvnUITablaDescriptorAlineacionModular(equipo, partido)
{
    m_arrRows.SetCount(0);
    m_bBarraIzquierda = m_bBarraDerecha = false;
    for (uint32_t i = 0; i < GetNumFilas(); ++i)
        SetRowObject(i, kTitular, GetRowItem(i));
}

uint32_t CQvnUITablaDescriptorNoConvocadosModular::GetNumFilas()
{
    return m_pEquipo ? m_pEquipo->GetNumJugadoresNoConvocados() : 0;
}

CQvnJugador* CQvnUITablaDescriptorNoConvocadosModular::GetRowItem(uint32_t row)
{
    return m_pEquipo ? m_pEquipo->GetJugadorPorTitularidad(11 + m_pEquipo->GetNumJugadoresSuplentes() + row) : nullptr;
}

bool CQvnUITablaDescriptorNoConvocadosModular::DropOnRow(uint32_t row, const SRowObject* entry)
{
    CQvnJugador* t = nullptr;
    CQvnJugador* r = nullptr;
    if (!entry || !SwapOnDrop(row, entry, entry->m_sTypeName.c_str(), t, r))
        return false;
    NotifyDrop();
    return true;
}
