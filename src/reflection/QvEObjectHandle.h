#pragma once
// Weak references to engine objects. Each referenced object owns one slot of
// a process-wide table; the slot counts the handles and is cleared when the
// object dies, so its handles then resolve to null. Main thread only.

#include <cstdint>

#include "core/QvEDArray.h"

class CQvEGenericObject;

struct CQvEObjectPointerAux
{
    CQvEGenericObject* object;
    uint32_t nextFree;
    int32_t refCount;
    // The object's own handle index, set back to -1 when its last handle
    // goes while the object lives.
    int32_t* handleIndex;
};

struct CQvEObjectHandleTable
{
    TQvEDArray<CQvEObjectPointerAux> slots;
    uint32_t freeHead = 0;
};

class CQvEObjectHandle
{
public:
    // The null handle.
    CQvEObjectHandle() : CQvEObjectHandle(nullptr, nullptr) {}
    // `handleIndex` is the object's handle index: -1 while it has no slot.
    CQvEObjectHandle(CQvEGenericObject* object, int32_t* handleIndex);
    // For object classes that expose their handle index as HandleIndex().
    template <class TObject>
    explicit CQvEObjectHandle(TObject* object) : CQvEObjectHandle(object, object ? &object->HandleIndex() : nullptr)
    {
    }
    CQvEObjectHandle(const CQvEObjectHandle& other);
    CQvEObjectHandle& operator=(const CQvEObjectHandle& other);
    ~CQvEObjectHandle();

    // The object, or null once it is gone (and for the null handle).
    CQvEGenericObject* Get() const;
    uint32_t GetIndex() const { return m_index; }

    // Called by a dying object with its handle index: its handles resolve to
    // null from now on; the slot stays until the last of them goes.
    static void OnObjectDestroyed(int32_t handleIndex);
    static CQvEObjectHandleTable& GetTable();
    // The table that handles live in from now on (null: the built-in one).
    // The owner installs it and takes it out again before it is destroyed;
    // an empty table takes over the slots of the one in use.
    static void SetTable(CQvEObjectHandleTable* table);

private:
    static void AddRef(uint32_t index);
    static void Release(uint32_t index);

    uint32_t m_index;
};
