#include "editor/QvEObjectEditor.h"

#include <algorithm>
#include <bit>

#include "editor/QvEObjectEditorCommand.h"
#include "editor/QvEObjectEditorRow.h"
#include "effects/QvEEffect.h"
#include "reflection/QvEEngineServices.h"
#include "reflection/QvEGenericObject.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "ui/QvEUITable.h"

CQvEObjectEditor* CQvEObjectEditor::s_pCurrent = nullptr;
bool CQvEObjectEditor::s_bCapturing = false;
TQvEDArray<CQvEObjectEditorCommand*> CQvEObjectEditor::s_arrCommands;
uint32_t CQvEObjectEditor::s_uCommandPos = 0;
CQvEGenericObject* CQvEObjectEditor::s_pLastSelected = nullptr;
CQvEObjectEditor::SObjectKey CQvEObjectEditor::s_tLastSelected;
TQvEDArray<CQvEObjectEditor::SObjectKey> CQvEObjectEditor::s_arrHistory;
uint32_t CQvEObjectEditor::s_uHistoryPos = 0;

namespace {

// The first word of a cursor icon region that shows none.
const float kNoCursorIcon = std::bit_cast<float>(int32_t{-1});

} // namespace

void CQvEObjectEditor::SetCursorIcon(const char* name)
{
    const CQvEUITable* table = CQvEUITable::s_pCurrent;
    if (!name || !name[0] || !table)
    {
        m_rcCursorIcon = CQvEBox2();
        m_rcCursorIcon.min.x = kNoCursorIcon;
        return;
    }
    m_rcCursorIcon = table->GetIconOrDefault(name).m_tTexCoords;
}

bool CQvEObjectEditor::IsSelected(const CQvEGenericObject* object) const
{
    for (const CQvEGenericObject* selected : m_arrSelection)
        if (selected == object)
            return true;
    return false;
}

bool CQvEObjectEditor::HasCursorIcon() const { return std::bit_cast<int32_t>(m_rcCursorIcon.min.x) != -1; }

namespace {

// The editor's sound and sparkle of an undo or a redo, where the camera is.
void SpawnAtCamera(const char* effect)
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (!camera || !CQvEScene::s_pCurrent)
        return;
    CQvEEffect(effect).CreateInstance(nullptr, camera->GetWorldPosition());
}

} // namespace

// --- the undo stack -----------------------------------------------------------------------

void CQvEObjectEditor::AddCommand(CQvEObjectEditorCommand* command)
{
    if (!command)
        return;
    // The undone tail goes, newest first.
    while (s_arrCommands.count > s_uCommandPos)
    {
        CQvEObjectEditorCommand* dropped = s_arrCommands[s_arrCommands.count - 1];
        s_arrCommands.SetCount(s_arrCommands.count - 1);
        delete dropped;
    }
    if (s_arrCommands.count > 0 && s_arrCommands[s_arrCommands.count - 1]->CanMerge(command))
    {
        s_arrCommands[s_arrCommands.count - 1]->Merge(command);
        delete command;
        return;
    }
    s_arrCommands.Append(command);
    s_uCommandPos = s_arrCommands.count;
}

void CQvEObjectEditor::Undo()
{
    if (s_uCommandPos == 0)
        return;
    --s_uCommandPos;
    s_arrCommands[s_uCommandPos]->Undo();
    if (s_pCurrent)
        s_pCurrent->RefreshSelection();
    SpawnAtCamera("editor_undo");
}

void CQvEObjectEditor::Redo()
{
    if (s_uCommandPos >= s_arrCommands.count)
        return;
    CQvEObjectEditorCommand* command = s_arrCommands[s_uCommandPos++];
    command->Redo();
    if (s_pCurrent)
        s_pCurrent->RefreshSelection();
    SpawnAtCamera("editor_do");
}

void CQvEObjectEditor::ClearCommands()
{
    for (uint32_t i = s_arrCommands.count; i-- > 0;)
        delete s_arrCommands[i];
    s_arrCommands.Free();
    s_uCommandPos = 0;
}

bool CQvEObjectEditor::IsLastCommand(const CQvEObjectEditorCommand* command)
{
    if (s_arrCommands.count == 0)
        return command == nullptr;
    return s_arrCommands[s_arrCommands.count - 1] == command;
}

void CQvEObjectEditor::RecordObjectCreated(int type)
{
    const TQvEDArray<CQvEGenericObject*>* list =
        CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->GetObjects(type) : nullptr;
    if (!list || list->count == 0)
        return;
    CQvEGenericObject* object = (*list)[list->count - 1];
    auto* add = new CQvEObjectEditorCommandAdd(type, CQvEVector3(0.0f, 0.0f, 0.0f));
    if (CQvE3DObject* solid = object->Get3DObject())
        add->m_vPosition = solid->GetWorldPosition();
    auto* group = new CQvEObjectEditorCommandMultiple;
    group->Add(add);
    group->Add(new CQvEObjectEditorCommandModify(type, static_cast<int>(list->count) - 1));
    AddCommand(group);
}

void CQvEObjectEditor::AddObjectOverHierarchy(TQvEDArray<SHoverEntry>& hover, CQvE3DObject* object, float intensity)
{
    for (CQvE3DObject* o = object; o; o = o->m_pNextSibling)
    {
        SHoverEntry* entry = nullptr;
        for (uint32_t i = 0; i < hover.count && !entry; ++i)
            if (hover[i].m_pObject == o)
                entry = &hover[i];
        if (entry)
            entry->m_fIntensity = std::max(entry->m_fIntensity, intensity);
        else
            hover.Append(SHoverEntry{o, intensity});
        AddObjectOverHierarchy(hover, o->m_pFirstChild, intensity);
    }
}

// --- what the commands ask of the open editor ---------------------------------------------

void CQvEObjectEditor::UpdateRows(const CQvEPropertyValue& values)
{
    for (CQvEObjectEditorRow* row : m_arrRows)
        for (uint32_t i = 0; row && i < values.GetChildCount(); ++i)
            if (values.GetChild(i).m_uId == row->m_uValueId)
            {
                row->UpdateFromValue(values.GetChild(i));
                break;
            }
}
