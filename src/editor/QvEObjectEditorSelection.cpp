// The object editor's selection helpers: selecting one object, the history
// of selected objects, the type and object lists, copy names, the merge of a
// multiple selection and the hooks around property editing.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/QvETranslate.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorRow.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvEObjectState.h"
#include "scene/QvEScene.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUIComboBox.h"
#include "ui/controls/QvEUILabel.h"
#include "ui/controls/QvEUIListBox.h"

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

void CQvEObjectEditor::RefreshSelection()
{
    if (m_bRefreshing)
        return;
    // The old rows leave the panel and are deleted at the end of the
    // interface's frame: a refresh may run from a handler of one of their controls.
    TQvEDArray<CQvEObjectEditorRow*> old = m_arrRows;
    m_arrRows.SetCount(0);
    EndPropertyEditing();
    m_arrPropertyPaths.SetCount(0);
    auto dropOld = [&]() {
        for (uint32_t i = 0; i < old.count; ++i)
        {
            if (g_pQvEUI)
                g_pQvEUI->RemoveElement(old[i], true, true);
            else
                delete old[i];
        }
        old.SetCount(0);
    };
    if (m_arrSelection.count == 0)
    {
        dropOld();
        m_uTopPathCount = 0;
        if (m_pStatusLabel)
        {
            m_pStatusLabel->SetCaption("");
            m_pStatusLabel->SetToolTip("");
        }
        if (m_pTutorialButton)
            m_pTutorialButton->SetToolTip("");
        LayoutPanel();
        return;
    }
    m_bRefreshing = true;
    TQvEDArray<CQvEObjectDesc*> types;
    for (CQvEGenericObject* object : m_arrSelection)
    {
        CQvEObjectDesc* type = object ? object->GetTypeEntry() : nullptr;
        bool seen = false;
        for (CQvEObjectDesc* t : types)
            seen = seen || t == type;
        if (type && !seen)
            types.Append(type);
    }
    CQvEGenericObject* first = m_arrSelection[0];
    if (types.count == 1 && m_pTypeList && m_pObjectList)
    {
        const int type = first->m_iType;
        m_pTypeList->SetSelectedIndexNotify(type < m_pTypeList->GetCount() ? type : -1);
        int index = -1;
        const TQvEDArray<CQvEGenericObject*>* list = SceneObjectsOfType(type);
        for (uint32_t i = 0; list && i < list->count && index < 0; ++i)
            if ((*list)[i] == first)
                index = static_cast<int>(i);
        m_pObjectList->SetSelectedIndexNotify(index < m_pObjectList->GetCount() ? index : -1);
    }
    else
        OnTypeChanged(m_pTypeList, this);

    CQvEObjectDesc* desc = first->GetTypeEntry();
    const bool several = m_arrSelection.count >= 2;
    const bool compact = m_iMode == 1;
    float cursorX = compact ? -50.0f : 0.0f, cursorY = 0.0f;
    for (uint32_t f = 0; desc && f < desc->GetFieldCount(); ++f)
    {
        const CQvEPropertyInstance& field = desc->GetField(f);
        if (!field.m_pProperty || (several && field.m_pProperty->HideInMultiSelection()))
            continue;
        // Shared by every selected object: a field of the same name and descriptor.
        bool shared = true;
        for (uint32_t k = 1; k < m_arrSelection.count && shared; ++k)
        {
            const CQvEObjectDesc* other = m_arrSelection[k]->GetTypeEntry();
            const int at = other ? other->FindFieldIndex(field.m_Name.c_str()) : -1;
            shared = at >= 0 && other->GetField(static_cast<uint32_t>(at)).m_pProperty == field.m_pProperty;
        }
        if (!shared || (field.m_uFlags & (2u | 4u)) ||
            (compact && ((field.m_uFlags & (8u | 0x10u)) || (desc->m_uFlags & 0x20u))))
            continue;
        CQvEPropertyId id;
        id.SetName(field.m_Name.c_str());
        id.m_pProperty = field.m_pProperty;
        field.m_pProperty->ToValue(m_valueFirst, reinterpret_cast<char*>(first) + field.m_iOffset);
        m_valueFirst.m_uId = field.m_uId;
        for (uint32_t k = 1; k < m_arrSelection.count; ++k)
        {
            CQvEGenericObject* other = m_arrSelection[k];
            const CQvEObjectDesc* otherDesc = other->GetTypeEntry();
            const CQvEPropertyInstance& record =
                otherDesc->GetField(static_cast<uint32_t>(otherDesc->FindFieldIndex(field.m_Name.c_str())));
            record.m_pProperty->ToValue(m_valueOther, reinterpret_cast<char*>(other) + record.m_iOffset);
            ClearDifferingValues(field.m_pProperty, m_valueFirst, m_valueOther);
        }
        // The row registers its own path, then those of its parts.
        m_arrCurrentPath.SetCount(0);
        auto* row =
            new CQvEObjectEditorRow(m_valueFirst, id, true, several, compact, cursorX, cursorY, 320.0f, desc, nullptr);
        m_arrRows.Append(row);
        if (m_pPropertyFrame)
            m_pPropertyFrame->AddElement(row);
    }
    m_uTopPathCount = m_arrPropertyPaths.count;

    const uint32_t fits = m_pPropertyFrame ? static_cast<uint32_t>(m_pPropertyFrame->m_fHeight / 20.0f) : 0u;
    if (compact || fits >= CQvEObjectEditorRow::CountAll(m_arrRows))
        CQvEObjectEditorRow::SetFoldedAll(m_arrRows, true);
    else
        CQvEObjectEditorRow::CopyFoldStates(m_arrRows, old);
    CQvEUIElement* lastControl = nullptr;
    CQvEObjectEditorRow::LinkFocusForward(m_arrRows, lastControl);
    lastControl = nullptr;
    CQvEObjectEditorRow::LinkFocusBackward(m_arrRows, lastControl);
    if (compact && CQvEObjectEditorRow::SameLayout(m_arrRows, old))
        for (uint32_t i = 0; i < m_arrRows.count; ++i)
            m_arrRows[i]->m_vPos = old[i]->m_vPos;
    dropOld();

    if (m_pStatusLabel)
        m_pStatusLabel->SetToolTip("");
    if (m_pTutorialButton)
        m_pTutorialButton->SetToolTip("");
    if (m_arrSelection.count == 1)
    {
        CQvEString name;
        first->GetTypeDisplayName(name);
        CQvEString key;
        key.Format("OBJHELP_%s", desc ? desc->GetName() : "");
        const char* help = HasTranslation(key.c_str()) ? Translate(key.c_str()) : "";
        if (m_pStatusLabel)
        {
            m_pStatusLabel->SetCaption(name);
            m_pStatusLabel->SetToolTip(help);
        }
        if (m_pTutorialButton)
            m_pTutorialButton->SetToolTip(help);
    }
    else if (m_pStatusLabel)
        m_pStatusLabel->SetCaption(Translate("EDITOR_MULTIPLE_SELECTION"));
    BeginPropertyEditing();
    LayoutPanel();
    m_bRefreshing = false;
}

void CQvEObjectEditor::SetSelection(const TQvEDArray<CQvEGenericObject*>& objects)
{
    bool same = objects.count == m_arrSelection.count;
    for (uint32_t i = 0; same && i < objects.count; ++i)
        same = objects[i] == m_arrSelection[i];
    if (same)
        return;
    const TQvEDArray<CQvEGenericObject*> chosen = objects;
    for (uint32_t i = m_arrSelection.count; i-- > 0;)
    {
        CQvEGenericObject* object = m_arrSelection[i];
        m_arrSelection.RemoveAt(i, false);
        if (object)
            object->OnEditorDeselect();
    }
    for (CQvEGenericObject* object : chosen)
    {
        m_arrSelection.Append(object);
        s_pLastSelected = object;
        s_tLastSelected = SObjectKey::Of(object);
    }
    RefreshSelection();
    for (CQvEGenericObject* object : chosen)
        PushSelectionHistory(object);
}

void CQvEObjectEditor::ToggleSelection(CQvEGenericObject* object)
{
    for (uint32_t i = 0; i < m_arrSelection.count; ++i)
        if (m_arrSelection[i] == object)
        {
            if (object)
                object->OnEditorDeselect();
            m_arrSelection.RemoveAt(i, false);
            RefreshSelection();
            return;
        }
    m_arrSelection.Append(object);
    RefreshSelection();
    PushSelectionHistory(object);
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
