// The player search's two tables: the results and the tracking list, with
// the drag of a result into the tracking list and of a tracked player out of
// every table.
#include <algorithm>

#include "club/QvnJugador.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "screens/scr/QvnScrBusquedaJugadores.h"
#include "screens/tables/QvnUITabla.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr const char* kSearchRowType = "JugadorBusqueda";
constexpr const char* kTrackingRowType = "JugadorTracking";

// Every row bound to its player under the type.
void BindSearchRows(CQvnUITablaDescriptorModularJugs* d, const char* type)
{
    d->ClearRowObjects();
    for (uint32_t i = 0; i < d->m_pRows->count; ++i)
        d->SetRowObject(i, type, (*d->m_pRows)[i]);
}

std::vector<CQvnJugador*> TrackedPlayers(const CQvnEmpleadoDirectorDeportivo* director)
{
    std::vector<CQvnJugador*> list;
    if (director)
        for (CQvnJugador* j : director->m_arrSeguimiento)
            if (j)
                list.push_back(j);
    return list;
}

} // namespace

// --- the results --------------------------------------------------------------------------

CQvnUITablaDescBusquedaJugadores::CQvnUITablaDescBusquedaJugadores(const std::vector<CQvnJugador*>& jugadores)
    : CQvnUITablaDescriptorMercado(jugadores, "")
{
    BindSearchRows(this, kSearchRowType);
}

void CQvnUITablaDescBusquedaJugadores::Sort(const CQvEString& field, int32_t mode)
{
    CQvnUITablaDescriptorMercado::Sort(field, mode);
    BindSearchRows(this, kSearchRowType);
}

// --- the tracking list --------------------------------------------------------------------

CQvnUITablaDescTracking::CQvnUITablaDescTracking(CQvnEmpleadoDirectorDeportivo* director, CQvEUILabel* title)
    : CQvnUITablaDescriptorMercado(TrackedPlayers(director), ""), m_pDirector(director), m_tTitle(title)
{
    BindSearchRows(this, kTrackingRowType);
}

uint32_t CQvnUITablaDescTracking::GetLimit() const { return m_pDirector ? m_pDirector->GetMaxSeguimiento() : 0; }

void CQvnUITablaDescTracking::Sort(const CQvEString& field, int32_t mode)
{
    CQvnUITablaDescriptorMercado::Sort(field, mode);
    BindSearchRows(this, kTrackingRowType);
}

void CQvnUITablaDescTracking::OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame)
{
    CQvnUITablaDescriptorMercado::OnRowFilled(row, element, isRowFrame);
    if (isRowFrame && row < m_pRows->count)
        SetRowObject(row, kTrackingRowType, (*m_pRows)[row]);
}

bool CQvnUITablaDescTracking::CanDropOnTable(const SRowObject* entry)
{
    return entry && entry->m_sTypeName == kSearchRowType && GetLimit() >= m_pRows->count + 1;
}

bool CQvnUITablaDescTracking::DropOnTable(const SRowObject* entry)
{
    if (!entry || !(entry->m_sTypeName == kSearchRowType) || !entry->m_pObject)
        return false;
    if (GetLimit() < m_pRows->count + 1)
        return false;
    auto* jugador = static_cast<CQvnJugador*>(entry->m_pObject);
    int32_t index = 0;
    if (m_pRows->Find(jugador, index))
        return false;
    m_pRows->Append(jugador);
    StoreList();
    UpdateTitle();
    return true;
}

bool CQvnUITablaDescTracking::DropOnRow(uint32_t, const SRowObject* entry)
{
    if (!DropOnTable(entry))
        return false;
    // A drop on a row leaves only that row to be filled again: the new row is made here.
    if (m_pTabla)
        m_pTabla->SyncRows();
    return true;
}

void CQvnUITablaDescTracking::OnRowRemoved(uint32_t row)
{
    if (row >= m_pRows->count)
        return;
    m_pRows->RemoveAt(row, false);
    StoreList();
    UpdateTitle();
}

void CQvnUITablaDescTracking::StoreList()
{
    BindSearchRows(this, kTrackingRowType);
    if (!m_pDirector)
        return;
    m_pDirector->m_arrSeguimiento.SetCount(0);
    for (CQvnJugador* j : *m_pRows)
        m_pDirector->m_arrSeguimiento.Append(j);
}

void CQvnUITablaDescTracking::UpdateTitle()
{
    auto* title = static_cast<CQvEUILabel*>(m_tTitle.Get());
    if (!title)
        return;
    const char* key = "SCR_BUSQUEDA_JUGADORES_TRACKING_TITLE";
    title->SetCaption(QvEFormatChecked(key, Translate(key), {m_pRows->count, GetLimit()}));
    title->ResizeToCaption();
}
