#include "screens/tables/QvnUILanzadoresDescriptor.h"

#include <utility>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "screens/QvnUIPenaltyWin.h"
#include "screens/tables/QvnUITabla.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIImage.h"

namespace {
void Fill(CQvEUIElement* e, const CQvEColor& colour)
{
    CQvEUIImage& on = e->GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
    on.m_tColorFill = colour;
    on.m_tColorBorder = colour;
    on.m_iBorderWidth = 0;
}
} // namespace

// --- Takers

CQvnUILanzadoresDescriptor::CQvnUILanzadoresDescriptor(bool local, CQvnUIPenaltyWin* window)
    : m_pWindow(window), m_bLocal(local)
{
}

TQvEDArray<CQvnJugador*>& CQvnUILanzadoresDescriptor::Lista() { return m_pWindow->GetLanzadores(m_bLocal); }

float CQvnUILanzadoresDescriptor::GetHeight() { return 38.0f * static_cast<float>(m_pWindow->m_uRondas) + 34.0f; }

CQvEVector2 CQvnUILanzadoresDescriptor::GetPadding()
{
    const uint32_t r = m_pWindow->m_uRondas;
    if (r <= CQvnUIPenaltyWin::RONDAS)
        return CQvEVector2(0.0f, 0.0f);
    return CQvEVector2(-7.0f, 38.0f * static_cast<float>(r - 2) + 34.0f);
}

void CQvnUILanzadoresDescriptor::OnTablaInit(CQvnUITabla* tabla)
{
    if (!tabla)
        return;
    for (uint32_t i = 0; i < m_pWindow->m_uRondas; ++i)
    {
        auto* fondo = new CQvEUIFrame(1.0f, 38.0f * static_cast<float>(i) + 34.0f, 285.0f, 34.0f, "fondo");
        Fill(fondo, CQvEColor(1.0f, 1.0f, 1.0f, 0.05f));
        tabla->AddElement(fondo);
    }
    tabla->m_fHeight = GetHeight();
}

uint32_t CQvnUILanzadoresDescriptor::GetNumFilas()
{
    return m_pWindow->m_uRondas <= CQvnUIPenaltyWin::RONDAS ? m_pWindow->m_uRondas : 1;
}

uint32_t CQvnUILanzadoresDescriptor::KickOfRow(uint32_t row) const
{
    const uint32_t r = m_pWindow->m_uRondas;
    return r <= CQvnUIPenaltyWin::RONDAS ? row : row + r - 1;
}

void CQvnUILanzadoresDescriptor::OnRowFrameFilled(uint32_t row, CQvEUIElement* element)
{
    const uint32_t k = KickOfRow(row);
    TQvEDArray<CQvnJugador*>& lista = Lista();
    const bool shown = k < lista.count && m_pWindow->m_bEdicion;
    if (CQvEUIElement* name = element ? element->FindChild("label_name") : nullptr)
        name->SetVisible(shown);
    if (!shown)
    {
        // An empty kick carries nothing to drag or to drop.
        SetRowObject(row, "", nullptr);
        return;
    }
    // The taker's cells, with his attributes as trained this week: no bonus, and their trend's colour.
    CQvnUITablaDescriptorModularJugs::FillPlayerCellsOf(nullptr, element, lista[k], k, false, true);
    // Bound by the row that shows the kick.
    SetRowObject(row, TipoLanzador(), lista[k]);
}

bool CQvnUILanzadoresDescriptor::HasHover()
{
    const CQvnEquipo* e = m_pWindow->GetEquipo(m_bLocal);
    return e && e->IsUserManaged() && m_pWindow->GetGoles(m_bLocal).count < GetNumFilas();
}

bool CQvnUILanzadoresDescriptor::CanDrag()
{
    if (m_pWindow->m_uRondas <= CQvnUIPenaltyWin::RONDAS)
        return m_pWindow->GetGoles(m_bLocal).count < GetNumFilas();
    return m_pWindow->m_bEdicion;
}

bool CQvnUILanzadoresDescriptor::CanDragRow(uint32_t row)
{
    return KickOfRow(row) < Lista().count && m_pWindow->IsHuman(m_bLocal) && m_pWindow->m_bEdicion;
}

bool CQvnUILanzadoresDescriptor::CanDropOnRow(uint32_t, const SRowObject* entry)
{
    return (entry->m_sTypeName == TipoTitular() || entry->m_sTypeName == TipoLanzador()) && m_pWindow->m_bEdicion;
}

bool CQvnUILanzadoresDescriptor::CanDropOnTable(const SRowObject* entry)
{
    TQvEDArray<CQvnJugador*>& lista = Lista();
    if (lista.count < m_pWindow->m_uRondas && entry->m_sTypeName == TipoTitular())
        return true;
    if (entry->m_sTypeName == TipoLanzador())
    {
        int32_t at = -1;
        return !lista.Find(static_cast<CQvnJugador*>(entry->m_pObject), at) && m_pWindow->m_bEdicion;
    }
    return false;
}

void CQvnUILanzadoresDescriptor::RaiseRefillFila(int32_t sourceRow)
{
    m_pWindow->SetAttrNumber("fila_drop", sourceRow);
    if (m_pTabla)
        m_pTabla->ExecuteCallback("Need_ReFill_Fila");
}

bool CQvnUILanzadoresDescriptor::DropOnRow(uint32_t row, const SRowObject* entry)
{
    const uint32_t t = KickOfRow(row);
    TQvEDArray<CQvnJugador*>& lista = Lista();
    const bool deTitular = entry->m_sTypeName == "TitularLocal" || entry->m_sTypeName == "TitularVisitante";
    if (!deTitular)
    {
        int32_t j = -1;
        if (lista.Find(static_cast<CQvnJugador*>(entry->m_pObject), j))
        {
            if (t < lista.count)
                std::swap(lista[static_cast<uint32_t>(j)], lista[t]);
            else
            {
                lista.RemoveAt(static_cast<uint32_t>(j), false);
                lista.Append(static_cast<CQvnJugador*>(entry->m_pObject));
            }
            if (m_pTabla)
                m_pTabla->SyncRows();
        }
    }
    else if (t < lista.count)
        lista[t] = static_cast<CQvnJugador*>(entry->m_pObject);
    else
    {
        lista.Append(static_cast<CQvnJugador*>(entry->m_pObject));
        if (m_pTabla)
            m_pTabla->SyncRows();
    }
    // A drop on a row waits for both lists when both clubs are human.
    const bool both = m_pWindow->IsHuman(true) && m_pWindow->IsHuman(false);
    if (both)
    {
        if (m_pWindow->GetLanzadores(true).count == m_pWindow->TakersNeeded(true) &&
            m_pWindow->GetLanzadores(false).count == m_pWindow->TakersNeeded(false))
            m_pWindow->SetReady(m_bLocal);
    }
    else if (lista.count == m_pWindow->TakersNeeded(m_bLocal))
        m_pWindow->SetReady(m_bLocal);
    RaiseRefillFila(static_cast<int32_t>(entry->m_uRow));
    return true;
}

bool CQvnUILanzadoresDescriptor::DropOnTable(const SRowObject* entry)
{
    TQvEDArray<CQvnJugador*>& lista = Lista();
    lista.Append(static_cast<CQvnJugador*>(entry->m_pObject));
    if (m_pTabla)
        m_pTabla->SyncRows();
    if (lista.count == m_pWindow->TakersNeeded(m_bLocal))
        m_pWindow->SetReady(m_bLocal);
    RaiseRefillFila(static_cast<int32_t>(entry->m_uRow));
    return true;
}

void CQvnUILanzadoresDescriptor::OnRowRemoved(uint32_t row)
{
    const uint32_t k = KickOfRow(row);
    TQvEDArray<CQvnJugador*>& lista = Lista();
    if (k < lista.count)
        lista.RemoveAt(k, false);
    if (m_pTabla)
        m_pTabla->SyncRows();
    if (lista.count < m_pWindow->TakersNeeded(m_bLocal))
        m_pWindow->ClearReady(m_bLocal);
    if (m_pTabla)
        m_pTabla->ExecuteCallback("Need_ReFill");
}

void CQvnUILanzadoresDescriptor::PushRowArgs(CLuaParams& call, uint32_t row)
{
    // The row's taker (nil for an empty kick), then the editing flag and the side.
    const uint32_t k = KickOfRow(row);
    TQvEDArray<CQvnJugador*>& lista = Lista();
    LuaPushObject(call, k < lista.count ? lista[k] : nullptr, "Jugador");
    call.PushBool(m_pWindow->m_bEdicion);
    call.PushBool(m_bLocal);
}

// --- Starters

CQvnUITitularesLanzadoresDescriptor::CQvnUITitularesLanzadoresDescriptor(bool local, CQvnUIPenaltyWin* window)
    : CQvnUITablaDescriptorModularJugs(&window->GetTitulares(local), "", false, false), m_pWindow(window),
      m_bLocal(local)
{
}

void CQvnUITitularesLanzadoresDescriptor::OnRowFrameFilled(uint32_t row, CQvEUIElement* element)
{
    CQvnUITablaDescriptorModularJugs::OnRowFrameFilled(row, element);
    if (element)
        Fill(element, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
    TQvEDArray<CQvnJugador*>& titulares = m_pWindow->GetTitulares(m_bLocal);
    if (row < titulares.count)
    {
        SetRowObject(row, m_bLocal ? "TitularLocal" : "TitularVisitante", titulares[row]);
    }
}

bool CQvnUITitularesLanzadoresDescriptor::CanDragRow(uint32_t row) { return m_pWindow->CanDragStarter(m_bLocal, row); }

bool CQvnUITitularesLanzadoresDescriptor::CanDropOnRow(uint32_t, const SRowObject* entry)
{
    return entry->m_sTypeName == (m_bLocal ? "LanzadorLocal" : "LanzadorVisitante");
}

bool CQvnUITitularesLanzadoresDescriptor::DropOnRow(uint32_t row, const SRowObject* entry)
{
    TQvEDArray<CQvnJugador*>& titulares = m_pWindow->GetTitulares(m_bLocal);
    CQvnJugador* nuevo = row < titulares.count ? titulares[row] : nullptr;
    auto* antiguo = static_cast<CQvnJugador*>(entry->m_pObject);
    m_pWindow->SetAttrNumber("swap_lanzador_antiguo", antiguo ? antiguo->GetTitularidad() : -1);
    m_pWindow->SetAttrNumber("swap_lanzador_nuevo", nuevo ? nuevo->GetTitularidad() : -1);
    m_pWindow->SetAttrNumber("swap_lanzador_local", m_bLocal ? 1 : 0);
    if (m_pTabla)
        m_pTabla->ExecuteCallback("Swap_jugadores");
    return true;
}

void CQvnUITitularesLanzadoresDescriptor::PushRowArgs(CLuaParams& call, uint32_t row)
{
    CQvnUITablaDescriptorModularJugs::PushRowArgs(call, row);
    call.PushBool(m_bLocal);
}
