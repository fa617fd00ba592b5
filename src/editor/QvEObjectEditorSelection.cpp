// The object editor's selection helpers: selecting one object, the history
// of selected objects, the type and object lists, copy names, the merge of a
// multiple selection and the hooks around property editing.
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/QvEObjectEditor.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvEObjectState.h"
#include "scene/QvEScene.h"
#include "ui/QvEUIComboBox.h"
#include "ui/QvEUIListBox.h"

namespace {

constexpr uint32_t kHistoryMost = 100;
constexpr uint32_t kHistoryKept = 99;

const TQvEDArray<CQvEGenericObject*>* SceneObjectsOfType(int type)
{
    return CQvEScene::s_pCurrent && type >= 0 ? CQvEScene::s_pCurrent->GetObjects(type) : nullptr;
}

} // namespace

CQvEObjectEditor::SObjectKey CQvEObjectEditor::SObjectKey::Of(const CQvEGenericObject* object)
{
    SObjectKey key;
    if (object)
    {
        key.m_iType = object->m_iType;
        key.m_iId = object->m_iId;
    }
    return key;
}

CQvEGenericObject* CQvEObjectEditor::SObjectKey::Find() const
{
    const TQvEDArray<CQvEGenericObject*>* list = SceneObjectsOfType(m_iType);
    for (uint32_t i = 0; list && i < list->count; ++i)
        if (CQvEGenericObject* o = (*list)[i]; o && o->m_iId == m_iId)
            return o;
    return nullptr;
}

void CQvEObjectEditor::ClearSelection()
{
    for (uint32_t i = m_arrSelection.count; i-- > 0;)
    {
        CQvEGenericObject* object = m_arrSelection[i];
        m_arrSelection.RemoveAt(i, false);
        if (object)
            object->OnEditorDeselect();
    }
    RefreshSelection();
}

void CQvEObjectEditor::SelectOnly(CQvEGenericObject* object)
{
    for (uint32_t i = m_arrSelection.count; i-- > 0;)
    {
        CQvEGenericObject* selected = m_arrSelection[i];
        m_arrSelection.RemoveAt(i, false);
        if (selected)
            selected->OnEditorDeselect();
    }
    m_arrSelection.Append(object);
    s_pLastSelected = object;
    s_tLastSelected = SObjectKey::Of(object);
    RefreshSelection();
    PushSelectionHistory(object);
}

uint32_t CQvEObjectEditor::PushSelectionHistory(CQvEGenericObject* object)
{
    if (object)
        object->OnEditorSelect();
    const SObjectKey key = SObjectKey::Of(object);
    if (s_uHistoryPos < s_arrHistory.count)
    {
        const SObjectKey& here = s_arrHistory[s_uHistoryPos];
        if (here.m_iType == key.m_iType && here.m_iId == key.m_iId)
            return s_uHistoryPos;
        s_arrHistory.SetCount(s_uHistoryPos + 1);
    }
    if (s_arrHistory.count > kHistoryMost)
    {
        const uint32_t from = s_arrHistory.count - kHistoryKept;
        for (uint32_t i = 0; i < kHistoryKept; ++i)
            s_arrHistory[i] = s_arrHistory[from + i];
        s_arrHistory.SetCount(kHistoryKept);
    }
    s_arrHistory.Append(key);
    s_uHistoryPos = s_arrHistory.count - 1;
    return s_uHistoryPos;
}

int CQvEObjectEditor::GetSelectedType() const { return m_pTypeList ? m_pTypeList->GetSelected() : -1; }

void CQvEObjectEditor::RefreshObjectList()
{
    if (!m_pObjectList)
        return;
    m_pObjectList->m_fWidth = 150.0f;
    const int type = GetSelectedType();
    const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    m_pObjectList->Clear();
    if (!desc)
    {
        m_pObjectList->SetSelectedIndexNotify(-1);
    }
    else
    {
        const TQvEDArray<CQvEGenericObject*>* list = SceneObjectsOfType(type);
        // A copy: describing an object must not see the list change under it.
        TQvEDArray<CQvEGenericObject*> objects;
        for (uint32_t i = 0; list && i < list->count; ++i)
            objects.Append((*list)[i]);
        static CQvEObjectState s_tState;
        for (uint32_t i = 0; i < objects.count; ++i)
        {
            CQvEGenericObject* object = objects[i];
            CQvEString item;
            if (object && ((desc->m_uFlags & 1) || !object->GetName().IsEmpty()))
                item = object->GetName();
            else if (object)
            {
                CQvEObjectState::Capture(s_tState, object, false);
                char text[256] = {};
                const_cast<CQvEObjectDesc*>(desc)->GetCaption(text, sizeof(text), "", "", s_tState.m_tValues);
                item = text;
            }
            if (item.IsEmpty())
                item.Format("%d", static_cast<int>(i));
            m_pObjectList->AddItem(item.c_str());
        }
    }
    if (CQvEUIListBox* inner = m_pObjectList->GetListBox())
        inner->FitWidthToItems();
}

void CQvEObjectEditor::OnTypeChanged(CQvEUIElement*, void* userData)
{
    auto* editor = static_cast<CQvEObjectEditor*>(userData);
    if (!editor)
        return;
    editor->RefreshObjectList();
    const int type = editor->GetSelectedType();
    if (editor->m_bRefreshing || type < 0 || type >= CQvEObjectDesc::GetTypeCount())
        return;
    const TQvEDArray<CQvEGenericObject*>* list = SceneObjectsOfType(type);
    if (list && list->count == 1)
    {
        editor->SelectOnly((*list)[0]);
        return;
    }
    bool removed = false;
    for (uint32_t i = 0; i < editor->m_arrSelection.count;)
    {
        CQvEGenericObject* object = editor->m_arrSelection[i];
        if (object && object->m_iType == type)
        {
            ++i;
            continue;
        }
        editor->m_arrSelection.RemoveAt(i, true);
        if (object)
            object->OnEditorDeselect();
        removed = true;
    }
    if (removed)
        editor->RefreshSelection();
}

void CQvEObjectEditor::OnObjectChanged(CQvEUIElement*, void* userData)
{
    auto* editor = static_cast<CQvEObjectEditor*>(userData);
    if (!editor || editor->m_bRefreshing || !editor->m_pObjectList)
        return;
    const int type = editor->GetSelectedType();
    const int index = editor->m_pObjectList->GetSelected();
    const TQvEDArray<CQvEGenericObject*>* list = SceneObjectsOfType(type);
    if (type < CQvEObjectDesc::GetTypeCount() && list && index >= 0 && static_cast<uint32_t>(index) < list->count)
        editor->SelectOnly((*list)[static_cast<uint32_t>(index)]);
}

int CQvEObjectEditor::GetCopyNumber(const char* name)
{
    const char* at = name ? std::strstr(name, "-copy") : nullptr;
    if (!at || at[5] < '0' || at[5] > '9')
        return 0;
    return std::atoi(at + 5);
}

void CQvEObjectEditor::MakeCopyName(CQvEString& out, const char* source, int type)
{
    std::string base = source ? source : "";
    const size_t at = base.find("-copy");
    base = at == std::string::npos ? base + "-copy" : base.substr(0, at + 5);
    const TQvEDArray<CQvEGenericObject*>* list = SceneObjectsOfType(type);
    int n = 1;
    for (bool taken = true; taken; ++n)
    {
        taken = false;
        for (uint32_t i = 0; list && i < list->count && !taken; ++i)
            taken = (*list)[i] && GetCopyNumber((*list)[i]->GetName().c_str()) == n;
        if (!taken)
            break;
    }
    out.Format("%s%03d", base.c_str(), n);
}

void CQvEObjectEditor::ClearDifferingValues(CQvEProperty* property, CQvEPropertyValue& merged,
                                            const CQvEPropertyValue& other)
{
    if (merged.GetChildCount() != other.GetChildCount())
        return;
    if (merged.GetChildCount())
    {
        for (uint32_t i = 0; i < merged.GetChildCount(); ++i)
            ClearDifferingValues(property, merged.GetChild(i), other.GetChild(i));
        return;
    }
    if (merged.GetByteCount() != other.GetByteCount() ||
        (merged.GetByteCount() && std::memcmp(merged.GetBytes(), other.GetBytes(), merged.GetByteCount()) != 0))
        merged.Clear();
}

void CQvEObjectEditor::BeginPropertyEditing()
{
    for (CQvEGenericObject* object : m_arrSelection)
        for (uint32_t p = 0; p < m_arrPropertyPaths.count; ++p)
        {
            const TQvEDArray<CQvEPropertyId>& path = m_arrPropertyPaths[p];
            PropertyEditing entry;
            entry.m_arrPath = path;
            entry.m_iPathIndex = static_cast<int>(p);
            entry.m_pObject = object;
            m_arrPropertyEditing.Append(entry);
            if (path.count && path[path.count - 1].m_pProperty)
                path[path.count - 1].m_pProperty->BeginSceneEdit(object, static_cast<int>(p));
        }
}

void CQvEObjectEditor::EndPropertyEditing()
{
    for (const PropertyEditing& entry : m_arrPropertyEditing)
        if (entry.m_arrPath.count && entry.m_arrPath[entry.m_arrPath.count - 1].m_pProperty)
            entry.m_arrPath[entry.m_arrPath.count - 1].m_pProperty->EndSceneEdit(entry.m_pObject, entry.m_iPathIndex);
    m_arrPropertyEditing.SetCount(0);
}
