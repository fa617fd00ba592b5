#include "screens/QvnTablaManager.h"

#include "effects/QvEEffect.h"

#include "screens/QvnUITabla.h"
#include "screens/QvnUITablaDescriptor.h"

CQvnTablaManager::CQvnTablaManager() { m_Name = "tabla_manager"; }

CQvnUITabla* CQvnTablaManager::AddTabla(CQvnUITablaDescriptor* descriptor, CQvEUIElement* parent)
{
    auto* tabla = new CQvnUITabla(descriptor);
    (parent ? parent : this)->AddElement(tabla);
    descriptor->BuildRowBackgrounds();
    tabla->SyncRows();
    m_arrTablas.Append(tabla);
    // Pending: picking rows up with the mouse, the highlight, the cursor and the snap-back animation; drops run through Drop.
    return tabla;
}

bool CQvnTablaManager::CanPick(CQvnUITabla* source, uint32_t row)
{
    CQvnUITablaDescriptor* d = source ? source->GetDescriptor() : nullptr;
    return d && d->IsDragEnabled() && d->CanDragRow(row);
}

bool CQvnTablaManager::Drop(CQvnUITabla* source, uint32_t sourceRow, CQvnUITabla* target, int32_t targetRow)
{
    CQvnUITablaDescriptor* from = source ? source->GetDescriptor() : nullptr;
    if (!from || !CanPick(source, sourceRow))
        return false;
    SQvnDragInfo drag;
    drag.m_iFila = static_cast<int32_t>(sourceRow);
    drag.m_pTabla = source;
    if (!from->GetRowObject(sourceRow, drag.m_sTipo, drag.m_pJugador))
        return false;
    CQvnUITablaDescriptor* to = target ? target->GetDescriptor() : nullptr;
    bool taken = false;
    if (to && targetRow >= 0)
    {
        const auto row = static_cast<uint32_t>(targetRow);
        if (to->RowsAcceptDrops() && to->AcceptsDragOnRow(row, drag) && to->OnDropOnRow(row, drag))
        {
            taken = true;
            target->RefreshRow(row);
        }
    }
    else if (to)
    {
        if (to->FreeSpaceAcceptsDrops() && to->AcceptsDragOnFreeSpace(drag) && to->OnDropOnFreeSpace(drag))
        {
            taken = true;
            target->SyncRows();
        }
    }
    if (taken)
    {
        PlaySound("drag_ok");
        return true;
    }
    PlaySound("drag_error");
    // A refused drop over a table returns the row; dropped outside every table, a row that does not snap back goes.
    if (!to && !from->SnapsBack())
    {
        from->OnRowRemoved(sourceRow);
        source->SyncRows();
    }
    return false;
}
