#include "screens/tables/QvnTablaManager.h"

#include <algorithm>

#include "effects/QvEEffect.h"
#include "screens/QvnUI.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnim.h"

namespace {

constexpr int32_t kButtonType = 5;

bool HasClickHandler(const CQvEUIElement* e)
{
    return e->m_aCallbacks[CQvEUIElement::OnLeftButtonRelease].function != nullptr;
}

uint32_t RowIndex(CQvnUITabla* tabla, const CQvEUIElement* row)
{
    return static_cast<uint32_t>(std::max(tabla->IndexOf(row), 0));
}

// A row frame still among the table's rows (a rebuilt table dropped it).
bool IsRowOf(CQvnUITabla* tabla, const CQvEUIElement* row)
{
    const int32_t i = tabla ? tabla->IndexOf(row) : -1;
    return i >= 0 && static_cast<uint32_t>(i) < tabla->GetNumRows();
}

} // namespace

void SGradientHelper::Apply(const CQvEVector2& value) const
{
    auto* tabla = static_cast<CQvnUITabla*>(m_tTabla.Get());
    CQvEUIElement* row = m_tRow.Get();
    if (!row)
        return;
    row->SetAbsPosition(value, 0, 0);
    if (m_pManager && tabla && tabla->GetDescriptor())
        m_pManager->ApplyGradients(tabla, row, tabla->GetDescriptor()->GetDragPivot(RowIndex(tabla, row)));
}

CQvnTablaManager::CQvnTablaManager() { m_Name = "tabla_manager"; }

CQvnUITabla* CQvnTablaManager::AddTabla(CQvnUITablaDescriptor* descriptor, CQvEUIElement* parent)
{
    auto* tabla = new CQvnUITabla(this);
    (parent ? parent : this)->AddElement(tabla);
    tabla->Init(descriptor);
    m_vTablas.push_back(tabla);
    return tabla;
}

uint32_t CQvnTablaManager::AddGradient()
{
    m_bGradientsEnabled = true;
    m_vGradients.emplace_back();
    return static_cast<uint32_t>(m_vGradients.size());
}

void CQvnTablaManager::AddGradientSegment(uint32_t gradient, const CQvEVector2& from, const CQvEVector2& to)
{
    if (gradient < m_vGradients.size())
        m_vGradients[gradient].emplace_back(from, to);
}

std::vector<float> CQvnTablaManager::GetGradientValues(const CQvEVector2& p) const
{
    std::vector<float> values;
    for (const auto& gradient : m_vGradients)
    {
        float value = 0.0f;
        for (const auto& [a, b] : gradient)
        {
            const float dx = b.x - a.x;
            const float dy = b.y - a.y;
            const float length2 = dx * dx + dy * dy;
            const float dot = std::max((p.x - a.x) * dx + (p.y - a.y) * dy, 0.0f);
            // A segment of no length has no direction to follow.
            if (length2 > 0.0f)
                value += std::clamp(dot / length2, 0.0f, 1.0f);
        }
        values.push_back(std::clamp(value, 0.0f, 1.0f));
    }
    return values;
}

void CQvnTablaManager::ApplyGradients(CQvnUITabla* tabla, CQvEUIElement* row, const CQvEVector2& point)
{
    CQvnUITablaDescriptor* d = tabla ? tabla->GetDescriptor() : nullptr;
    if (!d || !row)
        return;
    const uint32_t index = RowIndex(tabla, row);
    d->UpdateGradients(index, GetGradientValues(d->GetDragPivot(index)), point);
}

bool CQvnTablaManager::CanPick(CQvnUITabla* source, uint32_t row)
{
    CQvnUITablaDescriptor* d = source ? source->GetDescriptor() : nullptr;
    return d && d->CanDrag() && d->CanDragRow(row);
}

void CQvnTablaManager::StartDrag(CQvnUITabla* tabla, CQvEUIElement* row)
{
    if (m_pDraggedRow || !IsRowOf(tabla, row) || CQvnUITabla::IsNameEditing())
        return;
    const uint32_t index = RowIndex(tabla, row);
    if (!CanPick(tabla, index))
        return;
    if (CQvEUIElement* background = tabla->GetBackground(index))
        background->SetVisible(true);
    QvnUI::ChangeParent(row, this);
    m_pDraggedRow = row;
    m_pSourceTabla = tabla;
}

void CQvnTablaManager::EndDrag(CQvnUITabla* tabla, CQvEUIElement*)
{
    if (!tabla || !tabla->GetDescriptor() || !tabla->GetDescriptor()->CanDrag() || !m_pDraggedRow)
        return;
    const CQvEVector2 mouse = g_pQvEUI ? g_pQvEUI->m_vMouse : m_vLastMouse;
    CQvnUITabla* target = TableAt(mouse);
    PerformDrop(target, target ? target->RowAt(mouse, m_pDraggedRow) : nullptr);
    m_pDraggedRow = nullptr;
    m_pSourceTabla = nullptr;
}

bool CQvnTablaManager::CanDropOnRow(CQvnUITabla* tabla, CQvEUIElement* row, const SRowObject* entry)
{
    if (!tabla || !row || !tabla->GetDescriptor())
        return false;
    const uint32_t index = RowIndex(tabla, row);
    return tabla->GetDescriptor()->IsRowDropTarget(index) && tabla->GetDescriptor()->CanDropOnRow(index, entry);
}

bool CQvnTablaManager::CanDropOnTable(CQvnUITabla* tabla, const SRowObject* entry)
{
    CQvnUITablaDescriptor* d = tabla ? tabla->GetDescriptor() : nullptr;
    return d && d->AcceptsDropOnTable() && d->CanDropOnTable(entry);
}

CQvnUITabla* CQvnTablaManager::TableAt(const CQvEVector2& mouse) const
{
    for (CQvnUITabla* t : m_vTablas)
    {
        if (!t->m_bEnabled || !t->IsVisibleInHierarchy())
            continue;
        if (CQvnUITabla::HoldsPoint(t, mouse))
            return t;
    }
    return nullptr;
}

const SRowObject* CQvnTablaManager::Entry() const
{
    if (!m_pSourceTabla || !m_pSourceTabla->GetDescriptor())
        return nullptr;
    return m_pSourceTabla->GetDescriptor()->GetRowObject(RowIndex(m_pSourceTabla, m_pDraggedRow));
}

void CQvnTablaManager::Fly(const CQvEVector2& to)
{
    SGradientHelper flight;
    flight.m_pManager = this;
    flight.m_tTabla = CQvEUIElementRef(m_pSourceTabla);
    flight.m_tRow = CQvEUIElementRef(m_pDraggedRow);
    flight.m_vFrom = m_pDraggedRow->GetAbsPosition();
    flight.m_vTo = to;
    m_vFlights.push_back(flight);
}

bool CQvnTablaManager::PerformDrop(CQvnUITabla* target, CQvEUIElement* targetRow)
{
    CQvnUITabla* source = m_pSourceTabla;
    CQvEUIElement* row = m_pDraggedRow;
    // The drop handlers may rebuild the source table and delete the row.
    const CQvEUIElementRef rowRef(row);
    CQvnUITablaDescriptor* from = source->GetDescriptor();
    const uint32_t sourceIndex = RowIndex(source, row);
    // A copy: the drop handlers may rebind the source's rows.
    const SRowObject* bound = Entry();
    SRowObject copy = bound ? *bound : SRowObject();
    const SRowObject* entry = bound ? &copy : nullptr;
    // The drop handlers may rebuild either table: the homes are taken now.
    const CQvEVector2 home = source->GetContentElement()->GetAbsPosition() + source->GetHomePosition(row);
    CQvEVector2 rowHome{0.0f, 0.0f};
    bool onRow = false;
    bool onTable = false;
    if (target && targetRow && entry)
    {
        const uint32_t index = RowIndex(target, targetRow);
        rowHome = target->GetContentElement()->GetAbsPosition() + target->GetHomePosition(targetRow);
        if (CanDropOnRow(target, targetRow, entry))
        {
            if (target->GetDescriptor()->DropOnRow(index, entry))
            {
                target->GetDescriptor()->OnDragLeaveRow(index, entry);
                target->RefreshRow(index);
                onRow = true;
            }
        }
        else
            PlaySound("drag_error");
    }
    if (target && entry && !onRow)
    {
        if (CanDropOnTable(target, entry))
        {
            onTable = target->GetDescriptor()->DropOnTable(entry);
            target->SyncRows();
        }
        target->GetDescriptor()->OnDragLeaveTable(entry);
    }

    const bool kept = rowRef.Get() && IsRowOf(source, row);
    if (onRow)
    {
        PlaySound("drag_ok");
        if (kept)
            Fly(rowHome);
    }
    else if (!onTable)
    {
        if (from->ReturnOnFailedDrop())
        {
            if (kept)
                Fly(home);
        }
        else if (!target)
        {
            if (kept)
                source->PutBack(row);
            from->OnRowRemoved(sourceIndex);
            source->SyncRows();
            return false;
        }
        else
        {
            if (kept)
                Fly(home);
            PlaySound("drag_error");
        }
    }
    // A row that still waits for no flight goes home now; one its table no longer lists goes.
    const bool flying = !m_vFlights.empty() && m_vFlights.back().m_tRow.Get() == row;
    if (!flying && rowRef.Get() && row->m_pParent == this)
        Land(source, row);
    return onRow || onTable;
}

bool CQvnTablaManager::Drop(CQvnUITabla* source, uint32_t sourceRow, CQvnUITabla* target, int32_t targetRow)
{
    if (m_pDraggedRow || !source || !CanPick(source, sourceRow))
        return false;
    CQvEUIElement* row = source->GetRow(sourceRow);
    if (!row)
        return false;
    StartDrag(source, row);
    if (m_pDraggedRow != row)
        return false;
    CQvEUIElement* to = target && targetRow >= 0 ? target->GetRow(static_cast<uint32_t>(targetRow)) : nullptr;
    const bool taken = PerformDrop(target, to);
    m_pDraggedRow = nullptr;
    m_pSourceTabla = nullptr;
    // Nobody watches a flight here: it lands at once.
    UpdateFlights(1.0f);
    return taken;
}

void CQvnTablaManager::UpdateCursor(CQvnUITabla* target, CQvEUIElement* row)
{
    int32_t cursor = 3;
    const SRowObject* entry = Entry();
    if (m_pDraggedRow)
    {
        const bool back = m_pSourceTabla->GetDescriptor()->ReturnOnFailedDrop();
        if (!target)
            cursor = back ? 5 : 7;
        else if (row)
        {
            const uint32_t i = RowIndex(target, row);
            if (target->GetDescriptor()->CanDropOnRow(i, entry))
                cursor = target->GetDescriptor()->IsSwap(i, entry) ? 4 : 6;
            else
                cursor = 2;
        }
        else if (target->GetDescriptor()->CanDropOnTable(entry))
            cursor = 2;
        else
            cursor = back ? 5 : 2;
    }
    else if (target && target->GetDescriptor()->CanDrag())
    {
        if (row && target->GetDescriptor()->CanDragRow(RowIndex(target, row)))
            cursor = 1;
        const CQvEUIElement* under = g_pQvEUI ? g_pQvEUI->GetElementUnderMouse() : nullptr;
        if (under && under->m_iType == kButtonType && under->IsEnabledAndShown() && HasClickHandler(under))
            cursor = 3;
    }
    m_iCursor = cursor;
    QvnUI::SetCursor(cursor);
}

void CQvnTablaManager::Land(CQvnUITabla* tabla, CQvEUIElement* row)
{
    if (tabla && IsRowOf(tabla, row))
    {
        tabla->PutBack(row);
        return;
    }
    // Its table was rebuilt meanwhile: the carried row is nobody's any more.
    RemoveElement(row);
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(row, true, true);
    else
        delete row;
}

void CQvnTablaManager::UpdateFlights(float dt)
{
    // Landing puts rows back, which may refill tables: work on a copy.
    std::vector<SGradientHelper> flights;
    flights.swap(m_vFlights);
    std::vector<SGradientHelper> still;
    for (SGradientHelper& f : flights)
    {
        f.m_fElapsed += dt;
        const float t = std::min(f.m_fElapsed / f.m_fDuration, 1.0f);
        const float w = QvnAnim::SCubicBezier().Weight(t);
        f.Apply(CQvEVector2(f.m_vFrom.x + (f.m_vTo.x - f.m_vFrom.x) * w, f.m_vFrom.y + (f.m_vTo.y - f.m_vFrom.y) * w));
        if (t < 1.0f)
        {
            still.push_back(f);
            continue;
        }
        auto* tabla = static_cast<CQvnUITabla*>(f.m_tTabla.Get());
        CQvEUIElement* row = f.m_tRow.Get();
        if (row && row->m_pParent == this)
            Land(tabla, row);
    }
    still.insert(still.end(), m_vFlights.begin(), m_vFlights.end());
    m_vFlights.swap(still);
}

void CQvnTablaManager::FrameMove(float dt)
{
    const CQvEVector2 mouse = g_pQvEUI ? g_pQvEUI->m_vMouse : m_vLastMouse;
    const CQvEVector2 delta(mouse.x - m_vLastMouse.x, mouse.y - m_vLastMouse.y);
    CQvnUITabla* t = TableAt(mouse);
    CQvEUIElement* r = t ? t->RowAt(mouse, m_pDraggedRow) : nullptr;
    if (m_pHoveredRow && !(m_pHoveredTabla && IsRowOf(m_pHoveredTabla, m_pHoveredRow)))
        m_pHoveredRow = nullptr;
    const SRowObject* entry = Entry();

    if (m_pDraggedRow)
    {
        m_pDraggedRow->m_vPos.x += delta.x;
        m_pDraggedRow->m_vPos.y += delta.y;
        if (t)
        {
            CQvnUITablaDescriptor* d = t->GetDescriptor();
            if (r && r != m_pHoveredRow && d->IsRowDropTarget(RowIndex(t, r)) && d->CanDropOnRow(RowIndex(t, r), entry))
            {
                d->OnDragEnterRow(RowIndex(t, r), entry);
                d->OnDragLeaveTable(entry);
            }
            else if (t != m_pHoveredTabla && d->AcceptsDropOnTable() && d->CanDropOnTable(entry))
                d->OnDragEnterTable(entry);
        }
        if (m_pHoveredTabla)
        {
            CQvnUITablaDescriptor* h = m_pHoveredTabla->GetDescriptor();
            const uint32_t hi = m_pHoveredRow ? RowIndex(m_pHoveredTabla, m_pHoveredRow) : 0;
            if (m_pHoveredRow && m_pHoveredRow != r && h->IsRowDropTarget(hi) && h->CanDropOnRow(hi, entry))
            {
                h->OnDragLeaveRow(hi, entry);
                if (r && !CanDropOnRow(t, r, entry) && CanDropOnTable(t, entry))
                    h->OnDragEnterTable(entry);
            }
            else if (t != m_pHoveredTabla && h->AcceptsDropOnTable() && h->CanDropOnTable(entry))
                h->OnDragLeaveTable(entry);
        }
        if (m_bGradientsEnabled && m_pSourceTabla->GetDescriptor()->m_bGradientsEnabled)
            ApplyGradients(m_pSourceTabla, m_pDraggedRow, mouse);
    }
    m_pHoveredTabla = t;
    m_pHoveredRow = r;
    m_vLastMouse = mouse;
    UpdateCursor(t, r);
    if (m_pDraggedRow && g_pQvEUI && !g_pQvEUI->m_bLeftDown && !CQvnUITabla::IsNameEditing())
        EndDrag(m_pSourceTabla, m_pDraggedRow);
    UpdateFlights(dt);
    CQvEUIElement::FrameMove(dt);
}
