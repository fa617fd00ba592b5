#include "reflection/QvEObjectHandle.h"

namespace {

// Destroyed at exit like any global; handles released after that find an
// empty table and leave it alone.
constinit CQvEObjectHandleTable s_HandleTable;
// The table in use: the one a higher layer installed, else the one above.
constinit CQvEObjectHandleTable* s_pHandleTable = &s_HandleTable;

// Slot 0 serves null handles; it holds a reference of its own so that it
// never reaches the free list.
CQvEObjectHandleTable& TableWithNullSlot()
{
    CQvEObjectHandleTable& t = *s_pHandleTable;
    if (t.slots.count == 0)
    {
        t.slots.Append(CQvEObjectPointerAux{nullptr, 0, 1, nullptr});
        t.freeHead = t.slots.count;
    }
    return t;
}

} // namespace

CQvEObjectHandleTable& CQvEObjectHandle::GetTable() { return TableWithNullSlot(); }

void CQvEObjectHandle::SetTable(CQvEObjectHandleTable* table)
{
    CQvEObjectHandleTable* next = table ? table : &s_HandleTable;
    if (next == s_pHandleTable)
        return;
    // Live handles keep their indices: an empty table takes over the slots.
    if (next->slots.count == 0)
    {
        next->slots = s_pHandleTable->slots;
        next->freeHead = s_pHandleTable->freeHead;
    }
    s_pHandleTable->slots.Free();
    s_pHandleTable->freeHead = 0;
    s_pHandleTable = next;
}

CQvEObjectHandle::CQvEObjectHandle(CQvEGenericObject* object, int32_t* handleIndex)
{
    CQvEObjectHandleTable& t = TableWithNullSlot();
    if (!object || !handleIndex)
    {
        m_index = 0;
        ++t.slots[0].refCount;
        return;
    }
    uint32_t index = static_cast<uint32_t>(*handleIndex);
    if (index >= t.slots.count)
    {
        if (t.freeHead < t.slots.count)
        {
            index = t.freeHead;
            t.freeHead = t.slots[index].nextFree;
        }
        else
        {
            index = t.slots.count;
            t.slots.Grow();
            ++t.slots.count;
            t.freeHead = t.slots.count;
        }
        CQvEObjectPointerAux& slot = t.slots[index];
        slot.object = object;
        slot.nextFree = 0;
        slot.refCount = 0;
        slot.handleIndex = handleIndex;
        *handleIndex = static_cast<int32_t>(index);
    }
    ++t.slots[index].refCount;
    m_index = index;
}

CQvEObjectHandle::CQvEObjectHandle(const CQvEObjectHandle& other) : m_index(other.m_index) { AddRef(m_index); }

CQvEObjectHandle& CQvEObjectHandle::operator=(const CQvEObjectHandle& other)
{
    if (m_index != other.m_index)
    {
        Release(m_index);
        m_index = other.m_index;
        AddRef(m_index);
    }
    return *this;
}

CQvEObjectHandle::~CQvEObjectHandle() { Release(m_index); }

CQvEGenericObject* CQvEObjectHandle::Get() const
{
    const CQvEObjectHandleTable& t = *s_pHandleTable;
    return m_index < t.slots.count ? t.slots[m_index].object : nullptr;
}

void CQvEObjectHandle::OnObjectDestroyed(int32_t handleIndex)
{
    CQvEObjectHandleTable& t = *s_pHandleTable;
    const auto index = static_cast<uint32_t>(handleIndex);
    if (index == 0 || index >= t.slots.count)
        return;
    t.slots[index].object = nullptr;
    t.slots[index].handleIndex = nullptr;
}

void CQvEObjectHandle::AddRef(uint32_t index)
{
    CQvEObjectHandleTable& t = *s_pHandleTable;
    if (index < t.slots.count)
        ++t.slots[index].refCount;
}

void CQvEObjectHandle::Release(uint32_t index)
{
    CQvEObjectHandleTable& t = *s_pHandleTable;
    if (index >= t.slots.count)
        return;
    CQvEObjectPointerAux& slot = t.slots[index];
    if (--slot.refCount != 0)
        return;
    slot.nextFree = t.freeHead;
    t.freeHead = index;
    if (slot.object && slot.handleIndex)
        *slot.handleIndex = -1;
    slot.object = nullptr;
    slot.handleIndex = nullptr;
}
