#include "scene/QvEScene.h"

#include <cstring>

#include "core/QvECase.h"
#include "core/QvEFileManager.h"
#include "core/QvELog.h"
#include "core/QvEUtilFileTXT.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvEGenericObject.h"

CQvEScene* CQvEScene::s_pCurrent = nullptr;

namespace {

// Names are keyed by their last 32 characters without regard to case.
bool SameNameKey(const char* a, const char* b)
{
    size_t la = std::strlen(a), lb = std::strlen(b);
    const char* ta = la > 32 ? a + (la - 32) : a;
    const char* tb = lb > 32 ? b + (lb - 32) : b;
    return QvStrICmp(ta, tb) == 0;
}

} // namespace

CQvEScene::CQvEScene()
{
    // Pending: the container, render manager, update order and the rest of the scene's state.
    s_pCurrent = this;
}

CQvEScene::~CQvEScene()
{
    for (uint32_t t = m_arrTypeLists.count; t > 0; --t) {
        TQvEDArray<CQvEGenericObject*>* list = m_arrTypeLists[t - 1];
        if (!list)
            continue;
        // A dying object leaves the list itself, and may take its children with it.
        while (list->count)
        {
            const uint32_t before = list->count;
            delete (*list)[before - 1];
            if (list->count == before)
                list->SetCount(before - 1);
        }
        delete list;
    }
    m_arrTypeLists.SetCount(0);
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

TQvEDArray<CQvEGenericObject*>* CQvEScene::List(int type)
{
    if (type < 0 || type >= CQvEObjectDesc::GetTypeCount())
        return nullptr;
    uint32_t t = static_cast<uint32_t>(type);
    while (m_arrTypeLists.count <= t)
        m_arrTypeLists.Append(nullptr);
    if (!m_arrTypeLists[t])
        m_arrTypeLists[t] = new TQvEDArray<CQvEGenericObject*>;
    return m_arrTypeLists[t];
}

const TQvEDArray<CQvEGenericObject*>* CQvEScene::GetObjects(int type) const
{
    if (type < 0 || static_cast<uint32_t>(type) >= m_arrTypeLists.count)
        return nullptr;
    return m_arrTypeLists[static_cast<uint32_t>(type)];
}

std::string CQvEScene::MakeNameKey(const char* name)
{
    if (!name)
        name = "";
    const size_t length = std::strlen(name);
    std::string key(length > 32 ? name + (length - 32) : name);
    for (char& c : key)
        c = static_cast<char>(QvToUpper(static_cast<unsigned char>(c)));
    return key;
}

void CQvEScene::RemoveObject(CQvEGenericObject* object)
{
    TQvEDArray<CQvEGenericObject*>* list =
        object && object->m_iType >= 0 && static_cast<uint32_t>(object->m_iType) < m_arrTypeLists.count
            ? m_arrTypeLists[static_cast<uint32_t>(object->m_iType)]
            : nullptr;
    if (list)
    {
        for (uint32_t i = list->count; i > 0; --i)
        {
            if ((*list)[i - 1] == object)
            {
                list->RemoveAt(i - 1, false);
                break;
            }
        }
    }
    if (object && object->m_iType >= 0 && static_cast<size_t>(object->m_iType) < m_arrNameMaps.size())
    {
        auto& map = m_arrNameMaps[static_cast<size_t>(object->m_iType)];
        auto it = map.find(MakeNameKey(object->GetName().c_str()));
        if (it != map.end() && it->second == object)
            map.erase(it);
    }
}

void CQvEScene::RenameInNameMap(CQvEGenericObject* object, const char* newName)
{
    if (!object || object->m_iType < 0 || object->m_iType >= CQvEObjectDesc::GetTypeCount())
        return;
    const size_t type = static_cast<size_t>(object->m_iType);
    if (m_arrNameMaps.size() <= type)
        m_arrNameMaps.resize(type + 1);
    auto& map = m_arrNameMaps[type];
    // Only this object's own entry goes: another object filed under the same key keeps it.
    auto it = map.find(MakeNameKey(object->GetName().c_str()));
    if (it != map.end() && it->second == object)
        map.erase(it);
    map.emplace(MakeNameKey(newName), object);
}

CQvEGenericObject* CQvEScene::FindByNameKey(int type, const char* name) const
{
    if (type < 0 || static_cast<size_t>(type) >= m_arrNameMaps.size())
        return nullptr;
    const auto& map = m_arrNameMaps[static_cast<size_t>(type)];
    auto it = map.find(MakeNameKey(name));
    return it == map.end() ? nullptr : it->second;
}

CQvEGenericObject* CQvEScene::CreateObject(int type)
{
    CQvEGenericObject* object = CreateObjectOfType(type);
    if (object)
        AddObject(object);
    return object;
}

void CQvEScene::AddObject(CQvEGenericObject* object)
{
    // Pending: the spatial container and the special-object list.
    if (TQvEDArray<CQvEGenericObject*>* list = object ? List(object->m_iType) : nullptr)
        list->Append(object);
}

CQvEGenericObject* CQvEScene::FindObject(const char* name, int type)
{
    const TQvEDArray<CQvEGenericObject*>* list = GetObjects(type);
    if (!list || !name)
        return nullptr;
    for (uint32_t i = 0; i < list->count; ++i)
        if (QvStrICmp((*list)[i]->GetName().c_str(), name) == 0)
            return (*list)[i];
    return nullptr;
}

CQvEGenericObject* CQvEScene::FindResource(int type, const char* name)
{
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    if (!desc || !name)
        return nullptr;
    if (const TQvEDArray<CQvEGenericObject*>* list = GetObjects(type)) {
        for (uint32_t i = 0; i < list->count; ++i)
            if (SameNameKey((*list)[i]->GetName().c_str(), name))
                return (*list)[i];
    }
    // The name comes from data: it may only reach into the type's folder.
    if (!IsSafeRelativePath(name)) {
        LogPrintf("#\xA1[Engine] Nombre de recurso no v\xE1lido: '%s'\n", name);
        return nullptr;
    }
    CQvEString path;
    path.Format("%ss\\%s.qobj", desc->GetName(), name);
    CQvEUtilFileTXT file(path.c_str());
    if (file.IsEmpty())
        return nullptr;
    CQvEString token;
    file.GetToken(token);
    if (!(token == desc->GetName())) {
        LogPrintf("#\xA1[Engine] En '%s' tipo de objeto '%s' no esperado.\n", path.c_str(), token.c_str());
        return nullptr;
    }
    CQvEGenericObject* object = CreateObjectOfType(type);
    if (!object)
        return nullptr;
    object->SetName(name);
    desc->Read(file, token, object);
    List(type)->Append(object);
    return object;
}

int FindObjectType(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < CQvEObjectDesc::GetTypeCount(); ++i)
        if (std::strcmp(CQvEObjectDesc::GetType(i)->GetName(), name) == 0)
            return i;
    return -1;
}

CQvEGenericObject* CreateObjectOfType(int type)
{
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    if (!desc)
        return nullptr;
    CQvEGenericObject* object = nullptr;
    uint32_t pooled = desc->m_arrFreePool.count;
    if (pooled > 0) {
        object = desc->m_arrFreePool[pooled - 1];
        desc->m_arrFreePool.SetCount(pooled - 1);
    } else if (desc->m_pFactory) {
        object = desc->m_pFactory();
    }
    if (!object)
        return nullptr;
    object->m_iRefCount = (desc->m_uFlags & 0x1) ? 0 : -1;
    object->m_iId = CQvEGenericObject::TakeNextId();
    object->m_uFlags |= 1;
    object->m_iType = type;
    return object;
}
