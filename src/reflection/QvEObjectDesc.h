// The record of one object type in the global type table: the structure of
// the type's saved properties plus the type's own data.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "reflection/QvEPropertyStruct.h"

class CQvEGenericObject;

// Creates an object of one class in its default state; null when out of memory.
typedef CQvEGenericObject* (*QvEObjectFactory)();

class CQvEObjectDesc : public CQvEPropertyStruct
{
public:
    CQvEObjectDesc();
    ~CQvEObjectDesc() override;

    uint32_t m_uFlags = 0;
    QvEObjectFactory m_pFactory = nullptr;
    int32_t m_iOrderKey = 0;
    float m_fUpdateFraction = 1.0f;
    TQvEDArray<CQvEGenericObject*> m_arrFreePool;
    // Called with an object after it was created or read again; may be null.
    void (*m_pObjectCallback)(CQvEGenericObject* object) = nullptr;
    // Puts an object back to its state before the scene changed under it (the
    // floor's objects after a floor edit); may be null.
    void (*m_pResetHook)(CQvEGenericObject* object) = nullptr;

    // The type table. Records keep their address for the whole run, so the
    // table holds them by pointer; a type's index is its position.
    static int GetTypeCount();
    static CQvEObjectDesc* GetType(int index); // null when out of range
    // Appends a record (the table owns it from then on) and returns its index.
    static int AppendType(CQvEObjectDesc* desc);
    // Destroys every record and empties the table (application teardown).
    static void DestroyTypes();
};
