#include "scene/QvEGenericObject.h"

#include "reflection/QvEObjectDesc.h"
#include "scene/QvEScene.h"

CQvEGenericObject::CQvEGenericObject() = default;

CQvEGenericObject::~CQvEGenericObject() = default;

void CQvEGenericObject::ReInit()
{
    m_uFlags |= 5;
}

void CQvEGenericObject::SetName(const char* name)
{
    // Pending: moves the object's entry in the name map of the current scene.
    m_Name = name;
}

CQvEObjectDesc* CQvEGenericObject::GetTypeEntry() const
{
    return CQvEObjectDesc::GetType(m_iType);
}

CQvEResourcePtr& CQvEResourcePtr::operator=(const CQvEResourcePtr& other)
{
    if (this != &other)
        Set(other.m_pObject);
    return *this;
}

CQvEResourcePtr::~CQvEResourcePtr()
{
    // During shutdown (no scene) the count is left alone.
    if (CQvEScene::s_pCurrent)
        Release();
}

void CQvEResourcePtr::Set(CQvEGenericObject* object)
{
    if (object == m_pObject)
        return;
    Release();
    m_pObject = object;
    if (m_pObject)
        ++m_pObject->m_iRefCount;
}

void CQvEResourcePtr::Release()
{
    if (m_pObject)
        --m_pObject->m_iRefCount;
    m_pObject = nullptr;
}

bool CQvEResourcePtr::Find(int type, const char* name)
{
    if (!name)
        name = "";
    if (m_pObject && m_pObject->m_iType == type && m_pObject->GetName() == name)
        return true;
    Release();
    CQvEGenericObject* found = nullptr;
    if (CQvEScene::s_pCurrent && name[0])
        found = CQvEScene::s_pCurrent->FindResource(type, name);
    Set(found);
    return m_pObject != nullptr;
}
