#include "screens/scr/match/QvnScrTiradores.h"

#include <algorithm>

#include "Lua/Lua/LuaParams.h"
#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvEString.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnScreenHelpers.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "ui/controls/QvEUILabel.h"

namespace {
constexpr const char* kTakerSquadType = "Tirador";
constexpr const char* kTakerSlotType = "Lanzador";
const char* const kSectionKeys[CQvnScrTiradores::kKinds] = {
    "SCR_TIRADORES_PENALTIS",       "SCR_TIRADORES_TIPO_FALTA_DIR",  "SCR_TIRADORES_TIPO_FALTA_IZQ",
    "SCR_TIRADORES_TIPO_FALTA_DER", "SCR_TIRADORES_TIPO_CORNER_IZQ", "SCR_TIRADORES_TIPO_CORNER_DER"};

CQvnEquipo* TakersUserClub()
{
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    return user ? user->GetEquipo() : nullptr;
}

// UpperText case of the Windows-1252 text, letter by letter.
CQvEString UpperText(const CQvEString& text)
{
    CQvEString out;
    out.AssignUpper(text);
    return out;
}
} // namespace

// --- The squad tables

CQvnUITiradoresDescriptor::CQvnUITiradoresDescriptor(CQvnEquipo* equipo, bool titulares)
    : CQvnUITablaDescriptorAlineacionModular(equipo, false), m_bTitulares(titulares)
{
    m_arrRows.SetCount(0);
    const uint32_t n = equipo ? equipo->GetNumJugadores() : 0;
    for (uint32_t i = titulares ? 0 : 11; i < (titulares ? std::min<uint32_t>(11, n) : n); ++i)
        m_arrRows.Append(equipo->GetJugadorPorTitularidad(i));
    BindAllRows();
}

void CQvnUITiradoresDescriptor::BindAllRows()
{
    ClearRowObjects();
    for (uint32_t i = 0; i < m_arrRows.count; ++i)
        SetRowObject(i, kTakerSquadType, m_arrRows[i]);
}

void CQvnUITiradoresDescriptor::Sort(const CQvEString& field, int32_t mode)
{
    CQvnUITablaDescriptorAlineacionModular::Sort(field, mode);
    BindAllRows();
}

// --- The slots

CQvnUILanzamientosDescriptor::CQvnUILanzamientosDescriptor(int32_t tipo, CQvnEquipo* equipo, int32_t plaza)
    : m_pEquipo(equipo), m_iTipo(tipo), m_iPlaza(plaza)
{
    m_tFila.tipo = tipo;
    SetRowObject(0, "", nullptr);
}

uint32_t CQvnUILanzamientosDescriptor::NumLanzadores() const
{
    return m_pEquipo ? m_pEquipo->GetNumLanzadores(m_iTipo) : 0;
}

CQvnJugador* CQvnUILanzamientosDescriptor::Lanzador() const
{
    return static_cast<uint32_t>(m_iPlaza) < NumLanzadores() ? m_pEquipo->GetLanzador(m_iTipo, m_iPlaza) : nullptr;
}

void CQvnUILanzamientosDescriptor::BindRow(uint32_t row)
{
    m_tFila.jugador = Lanzador();
    if (m_tFila.jugador)
        SetRowObject(row, kTakerSlotType, &m_tFila);
    else
        SetRowObject(row, "", nullptr);
}

void CQvnUILanzamientosDescriptor::FillRow(uint32_t row, CQvEUIElement* element, bool isBackground)
{
    BindRow(row);
    CQvnUITablaDescriptor::FillRow(row, element, isBackground);
}

bool CQvnUILanzamientosDescriptor::CanDrag() { return Lanzador() != nullptr; }

CQvnJugador* CQvnUILanzamientosDescriptor::ItemPlayer(const SRowObject* entry)
{
    if (!entry || !entry->m_pObject)
        return nullptr;
    if (entry->m_sTypeName == kTakerSquadType)
        return static_cast<CQvnJugador*>(entry->m_pObject);
    if (entry->m_sTypeName == kTakerSlotType)
        return static_cast<SLanzador*>(entry->m_pObject)->jugador;
    return nullptr;
}

bool CQvnUILanzamientosDescriptor::IsSameKindSlot(const SRowObject* entry) const
{
    if (!entry || entry->m_sTypeName != kTakerSlotType || !entry->m_pObject)
        return false;
    return static_cast<SLanzador*>(entry->m_pObject)->tipo == m_iTipo;
}

bool CQvnUILanzamientosDescriptor::CanDropOnRow(uint32_t row, const SRowObject* entry)
{
    CQvnJugador* jugador = ItemPlayer(entry);
    if (!jugador || !m_pEquipo)
        return false;
    if (IsSameKindSlot(entry))
    {
        CQvnJugador* here = Lanzador();
        return here && here != jugador;
    }
    if (m_pEquipo->IsLanzador(m_iTipo, jugador))
        return false;
    return row < NumLanzadores();
}

bool CQvnUILanzamientosDescriptor::CanDropOnTable(const SRowObject* entry)
{
    CQvnJugador* jugador = ItemPlayer(entry);
    if (!jugador || !m_pEquipo || !entry || entry->m_pDescriptor == this)
        return false;
    if (m_pEquipo->IsLanzador(m_iTipo, jugador))
        return false;
    return NumLanzadores() < GetNumFilas();
}

bool CQvnUILanzamientosDescriptor::DropOnRow(uint32_t /*row*/, const SRowObject* entry)
{
    CQvnJugador* jugador = ItemPlayer(entry);
    if (!jugador || !m_pEquipo)
        return false;
    if (IsSameKindSlot(entry))
    {
        const int32_t from = m_pEquipo->GetPosicionLanzador(m_iTipo, jugador);
        CQvnJugador* here = m_pEquipo->GetLanzador(m_iTipo, m_iPlaza);
        m_pEquipo->SetLanzador(m_iTipo, jugador, m_iPlaza);
        if (from >= 0)
            m_pEquipo->SetLanzador(m_iTipo, here, from);
    }
    else
        m_pEquipo->SetLanzador(m_iTipo, jugador, std::min(m_iPlaza, static_cast<int32_t>(NumLanzadores())));
    Raise("fila_insertada", jugador, false);
    return true;
}

bool CQvnUILanzamientosDescriptor::DropOnTable(const SRowObject* entry)
{
    CQvnJugador* jugador = ItemPlayer(entry);
    if (!jugador || !m_pEquipo)
        return false;
    const uint32_t n = NumLanzadores();
    if (n >= static_cast<uint32_t>(CQvnScrTiradores::kPlaces))
        return false;
    m_pEquipo->SetLanzador(m_iTipo, jugador, static_cast<int32_t>(n));
    Raise("fila_insertada", jugador, true);
    return true;
}

void CQvnUILanzamientosDescriptor::OnRowRemoved(uint32_t /*row*/)
{
    CQvnJugador* jugador = Lanzador();
    if (!jugador)
        return;
    m_pEquipo->QuitarLanzador(m_iTipo, jugador);
    Raise("fila_borrada", jugador, true);
}

void CQvnUILanzamientosDescriptor::Raise(const char* event, CQvnJugador* jugador, bool withTitularidad)
{
    if (!m_pTabla)
        return;
    if (withTitularidad)
        m_pTabla->SetAttrNumber("titularidad", m_pEquipo->GetTitularidadJugador(jugador));
    m_pTabla->ExecuteCallback(event);
}

void CQvnUILanzamientosDescriptor::PushRowArgs(CLuaParams& call, uint32_t /*row*/)
{
    CQvnJugador* jugador = Lanzador();
    LuaPushObject(call, jugador, "Jugador");
    call.PushInteger(m_iPlaza);
    if (jugador)
        call.PushInteger(m_iTipo);
}

// --- The screen

CQvnScrTiradores::CQvnScrTiradores() : CQvnUIScreen(QvnScreenName::kTiradores) {}

CQvnUITabla* CQvnScrTiradores::GetSlot(int32_t kind, int32_t place) const
{
    if (kind < 0 || static_cast<uint32_t>(kind) >= m_arrSlots.count || place < 0 ||
        static_cast<uint32_t>(place) >= m_arrSlots[static_cast<uint32_t>(kind)].count)
        return nullptr;
    return m_arrSlots[static_cast<uint32_t>(kind)][static_cast<uint32_t>(place)];
}

void CQvnScrTiradores::Init()
{
    m_arrSlots.SetCount(0);
    m_pTablaPlantilla = m_pTablaTitulares = nullptr;
    m_pTablaManager = nullptr;
    for (CQvEUIElement*& s : m_apSecciones)
        s = nullptr;
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    CQvnEquipo* club = user ? user->GetEquipo() : nullptr;
    if (club)
    {
        club->m_bLanzadoresPendientes = true;
        if (user->GetSIP() && user->GetSIP()->IsAutomated(QvnScreenName::kTiradores))
            CQvnEmpleadoEquipoTecnico::SeleccionarTiradores(club);
    }
    CQvnUICabecera::AttachToScreen(this, true);
    if (club)
    {
        for (int32_t k = 0; k < kKinds; ++k)
        {
            auto* box = new CQvEUIElement();
            box->m_Name = CQvEString::FromFormat("tiradores_seccion_%d", k);
            box->m_fWidth = 815.0f;
            box->m_fHeight = 120.0f;
            QvnUI::SetPositionWithPivot(box, 945.0f, 118.0f + 147.0f * static_cast<float>(k), 0);
            CQvEUIImage& on = box->GetOrCreateState("on");
            on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
            on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.7333f);
            on.m_tColorBorder = CQvEColor(0.1098f, 0.1098f, 0.1098f, 1.0f);
            box->SetEnabled(false);
            box->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
            AddElement(box);
            auto* title = new CQvEUILabel(UpperText(Translate(kSectionKeys[k])).c_str());
            title->SetTextParamsTtf("LatoRegular", 22, CQvEColor(0.86667f, 0.86667f, 0.86667f, 1.0f));
            title->m_fWidth = 130.0f;
            title->m_fHeight = 130.0f;
            // The title keeps to its corner: a long kind's name wraps instead of running over the fifth slot.
            title->m_bCaptionWrap = true;
            title->m_uTextGravityX = CQvEUIElement::GRAVITY_RIGHT;
            title->m_uTextGravityY = CQvEUIElement::GRAVITY_TOP;
            title->m_uPivot = title->m_uParentPivot = CQvEUIElement::ALIGN_TOP_RIGHT;
            title->m_vPos = CQvEVector2(-5.0f, 2.0f);
            title->SetEnabled(false);
            box->AddElement(title);
            m_apSecciones[k] = box;
        }

        m_pTablaManager = new CQvnTablaManager();
        // The drag gradient of the screen's area: the rows fold their columns between the two points.
        m_pTablaManager->AddGradientSegment(m_pTablaManager->AddGradient() - 1, CQvEVector2(595.0f, 540.0f),
                                            CQvEVector2(1200.0f, 540.0f));
        AddElement(m_pTablaManager);
        for (const bool titulares : {true, false})
        {
            CQvnUITabla* t = m_pTablaManager->AddTabla(new CQvnUITiradoresDescriptor(club, titulares), nullptr);
            t->m_Name = titulares ? "tiradores_titulares" : "tiradores_plantilla";
            QvnUI::SetPositionWithPivot(t, 164.0f, titulares ? 110.0f : 578.0f, 0);
            t->AddEventHandler("change_over", &QvnIgnoreEvent, this);
            (titulares ? m_pTablaTitulares : m_pTablaPlantilla) = t;
        }
        m_arrSlots.SetCount(kKinds);
        // A rebuilt screen: the lists still hold the slots of the last build, freed with its children.
        for (TQvEDArray<CQvnUITabla*>& kind : m_arrSlots)
            kind.SetCount(0);
        for (int32_t k = 0; k < kKinds; ++k)
            for (int32_t j = 0; j < kPlaces; ++j)
            {
                CQvnUITabla* slot = m_pTablaManager->AddTabla(new CQvnUILanzamientosDescriptor(k, club, j), nullptr);
                slot->m_Name = CQvEString::FromFormat("tirador_%d_%d", k, j);
                m_arrSlots[static_cast<uint32_t>(k)].Append(slot);
                QvnUI::SetPositionWithPivot(slot, 955.0f + 136.0f * static_cast<float>(j),
                                            124.0f + 148.0f * static_cast<float>(k), 0);
                slot->SetAttrNumber("tipo_lanzamiento", k);
                slot->AddEventHandler("fila_insertada", &OnTakersChanged, this);
                slot->AddEventHandler("fila_borrada", &OnTakersChanged, this);
                slot->AddEventHandler("change_over", &QvnIgnoreEvent, this);
            }
    }
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}

void CQvnScrTiradores::OnScreenEnter() { PlayScreenIn(); }

void CQvnScrTiradores::OnScreenExit(const tDoneFunction& done) { PlayScreenOut(done); }

void CQvnScrTiradores::RunAutomatedTask(CQvnUser* user)
{
    if (CQvnEquipo* club = user ? user->GetEquipo() : nullptr)
        CQvnEmpleadoEquipoTecnico::SeleccionarTiradores(club);
}

void CQvnScrTiradores::OnTakersChanged(CQvEUIElement* sender, void* screen)
{
    auto* self = static_cast<CQvnScrTiradores*>(screen);
    if (self->m_pTablaPlantilla)
        self->m_pTablaPlantilla->SyncRows();
    const CQvEUIElement::SAttr* kind = sender ? sender->GetAttr("tipo_lanzamiento") : nullptr;
    if (kind && kind->m_iValue >= 0 && kind->m_iValue < static_cast<int64_t>(self->m_arrSlots.count))
        for (CQvnUITabla* slot : self->m_arrSlots[static_cast<uint32_t>(kind->m_iValue)])
            slot->SyncRows();
    if (CQvnEquipo* club = TakersUserClub())
        club->m_bLanzadoresPendientes = true;
}
