// Every engine object that the property system can create by type name.
#pragma once

#include <cstdint>

#include "core/QvEString.h"

class CQvEObjectDesc;

class CQvEGenericObject
{
public:
    CQvEGenericObject();
    virtual ~CQvEGenericObject();

    CQvEGenericObject(const CQvEGenericObject&) = delete;
    CQvEGenericObject& operator=(const CQvEGenericObject&) = delete;

    // Called after the object's properties were read or changed.
    virtual void ReInit();

    const CQvEString& GetName() const { return m_Name; }
    void SetName(const char* name);
    CQvEObjectDesc* GetTypeEntry() const;

    int32_t m_iMessengerId = -1;
    uint8_t m_uFlags = 5;
    int32_t m_iType = -1;
    // Resource types: number of CQvEResourcePtr handles; others: weak-handle slot.
    int32_t m_iRefCount = -1;
    int32_t m_iId = 0;
    CQvEString m_Name;
    uint8_t m_bModified = 0;
};

// A counted reference to a resource object (a generic object of a resource
// type). The scene owns the object; the count never deletes it.
class CQvEResourcePtr
{
public:
    CQvEResourcePtr() = default;
    CQvEResourcePtr(const CQvEResourcePtr& other) { Set(other.m_pObject); }
    CQvEResourcePtr& operator=(const CQvEResourcePtr& other);
    ~CQvEResourcePtr();

    void Set(CQvEGenericObject* object);
    void Release();
    // Keeps the target when it has that type and exactly that name, else
    // looks the resource up in the current scene; true when one is set.
    bool Find(int type, const char* name);
    CQvEGenericObject* Get() const { return m_pObject; }

private:
    CQvEGenericObject* m_pObject = nullptr;
};
