#include "editor/QvEObjectEditorCommand.h"

#include <algorithm>
#include <cstdio>

#include "editor/QvEObjectEditor.h"
#include "editor/floor/QvEFloor.h"
#include "platform/win/Time.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEObjectList.h"
#include "scene/QvEScene.h"
#include "ui/QvEUIElementScene.h"

namespace {

// The type's registry flag: the scene holds one object of it at most.
constexpr uint32_t kSingleInstance = 2;

const TQvEDArray<CQvEGenericObject*>* ObjectsOf(int type)
{
    return CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->GetObjects(type) : nullptr;
}

uint32_t CountOf(int type)
{
    const TQvEDArray<CQvEGenericObject*>* list = ObjectsOf(type);
    return list ? list->count : 0;
}

CQvEGenericObject* ObjectAt(int type, int index)
{
    const TQvEDArray<CQvEGenericObject*>* list = ObjectsOf(type);
    if (!list || index < 0 || static_cast<uint32_t>(index) >= list->count)
        return nullptr;
    return (*list)[static_cast<uint32_t>(index)];
}

int IndexOf(const CQvEGenericObject* object)
{
    const TQvEDArray<CQvEGenericObject*>* list = object ? ObjectsOf(object->m_iType) : nullptr;
    for (uint32_t i = 0; list && i < list->count; ++i)
        if ((*list)[i] == object)
            return static_cast<int>(i);
    return -1;
}

// After an object of the type left the scene or came back: the editor's lists and selection follow.
void AfterListChange(int type)
{
    if (CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent)
    {
        if (editor->GetSelectedType() == type)
            editor->RefreshObjectList();
        editor->ClearSelection();
    }
    if (type >= 0 && type == CQvEScene::FindTypeByName("UI_ELEMENT"))
        RebuildUIElementScenes();
}

// The field of that name whose descriptor is the given one; null when none.
const CQvEPropertyInstance* FieldOf(CQvEObjectDesc* desc, const char* name, const CQvEProperty* property)
{
    CQvEPropertyInstance* field = nullptr;
    if (!desc->FindField(name, &field) || !field || field->m_pProperty != property)
        return nullptr;
    return field;
}

} // namespace

// --- add ----------------------------------------------------------------------------------

std::time_t (*CQvEObjectEditorCommandAdd::s_pfnNow)() = [] { return std::time(nullptr); };

CQvEGenericObject* CQvEObjectEditorCommandAdd::Create(bool select)
{
    m_bCreated = false;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(m_iType);
    if (!scene || !desc)
        return nullptr;
    if ((desc->m_uFlags & kSingleInstance) && CountOf(m_iType) > 0)
        return nullptr;
    CQvEGenericObject* object = scene->CreateObject(m_iType);
    if (!object)
        return nullptr;
    m_bCreated = true;
    desc->SetDefaults(object);
    char* base = reinterpret_cast<char*>(object);
    if (const CQvEPropertyInstance* pos = FieldOf(desc, "POS_INITIAL", CQvEPropertyVector3::Instance()))
        *reinterpret_cast<CQvEVector3*>(base + pos->m_iOffset) = m_vPosition;
    if (const CQvEPropertyInstance* name = FieldOf(desc, "NAME", CQvEPropertyString::Instance()))
    {
        const std::time_t now = s_pfnNow ? s_pfnNow() : std::time(nullptr);
        std::tm utc{};
        plat::gmtime_s(&utc, &now);
        char text[128];
        std::snprintf(text, sizeof text, "%s_%02d%02d%02d%02d%02d%02d", desc->GetName(), utc.tm_year % 100,
                      utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
        *reinterpret_cast<CQvEString*>(base + name->m_iOffset) = text;
    }
    CQvE3DObject* solid = object->Get3DObject();
    if (solid)
    {
        solid->SetLocalPosition(m_vPosition);
        scene->InsertInContainer(object);
    }
    object->OnEditorCreate();
    if (desc->m_pObjectCallback)
        desc->m_pObjectCallback(object);
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    if (select && editor)
    {
        if (editor->GetSelectedType() == m_iType)
            editor->RefreshObjectList();
        editor->ClearSelection();
        editor->SelectOnly(object);
        if (solid)
            editor->StartAnimation(solid);
    }
    return object;
}

void CQvEObjectEditorCommandAdd::Undo()
{
    // Only the object this command made leaves: undoing a paste of a
    // single-instance type keeps the object that was there before.
    if (!m_bCreated || !CQvEScene::s_pCurrent)
        return;
    const uint32_t count = CountOf(m_iType);
    if (count == 0)
        return;
    CQvEScene::s_pCurrent->RecycleObject(m_iType, count - 1);
    AfterListChange(m_iType);
}

// --- remove -------------------------------------------------------------------------------

CQvEObjectEditorCommandRemove::CQvEObjectEditorCommandRemove(CQvEGenericObject* object)
    : m_iType(object ? object->m_iType : -1), m_iIndex(IndexOf(object))
{
    CQvEObjectState::Capture(m_tState, object, false);
}

void CQvEObjectEditorCommandRemove::Redo()
{
    if (!CQvEScene::s_pCurrent || m_iIndex < 0)
        return;
    CQvEScene::s_pCurrent->RecycleObject(m_iType, static_cast<uint32_t>(m_iIndex));
    AfterListChange(m_iType);
}

void CQvEObjectEditorCommandRemove::Undo()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    CQvEGenericObject* object = scene ? CreateObjectOfType(m_iType) : nullptr;
    if (!object)
        return;
    // Filed first, so that applying the state moves its container entry.
    scene->AddObject(object);
    CQvEObjectState::Restore(m_tState, object, false);
    // Back at its old index: later commands name it by that place.
    if (CQvEObjectList* list = scene->GetList(m_iType); list && m_iIndex >= 0)
    {
        TQvEDArray<CQvEGenericObject*>& objects = list->m_arrObjects;
        const uint32_t at =
            static_cast<uint32_t>(m_iIndex) < objects.count ? static_cast<uint32_t>(m_iIndex) : objects.count - 1;
        objects.RemoveAt(objects.count - 1, false);
        objects.InsertAt(object, at);
    }
    AfterListChange(m_iType);
    if (CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent)
    {
        editor->SelectOnly(object);
        if (CQvE3DObject* solid = object->Get3DObject())
            editor->StartAnimation(solid);
    }
}

// --- modify -------------------------------------------------------------------------------

CQvEObjectEditorCommandModify::CQvEObjectEditorCommandModify(CQvEGenericObject* object)
    : m_iType(object ? object->m_iType : -1), m_iIndex(IndexOf(object))
{
    Capture(object);
}

CQvEObjectEditorCommandModify::CQvEObjectEditorCommandModify(int type, int index) : m_iType(type), m_iIndex(index)
{
    Capture(ObjectAt(type, index));
}

void CQvEObjectEditorCommandModify::Capture(CQvEGenericObject* object)
{
    // The fields kept out of undo snapshots stay out of both states.
    CQvEObjectEditor::s_bCapturing = true;
    CQvEObjectState::Capture(m_tBefore, object, false);
    CQvEObjectEditor::s_bCapturing = false;
    m_tBefore.m_iType = m_iType;
    m_tAfter = m_tBefore;
}

void CQvEObjectEditorCommandModify::Apply(const CQvEObjectState& state)
{
    CQvEGenericObject* object = ObjectAt(m_iType, m_iIndex);
    if (!object)
        return;
    object->m_bModified = 1;
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    if (editor)
        editor->StopAnimations(object);
    // Field by field: the fields a Modify snapshot leaves out keep their values
    // instead of falling back to their defaults.
    CQvEObjectState::Restore(state, object, true);
    if (editor)
        editor->UpdateRows(state.m_tValues);
}

bool CQvEObjectEditorCommandModify::CanMerge(CQvEObjectEditorCommand* next)
{
    CQvEObjectEditorCommandModify* m = next ? next->AsModify() : nullptr;
    if (!m || m->m_iType != m_iType || m->m_iIndex != m_iIndex)
        return false;
    TQvEDArray<uint32_t> mine, theirs;
    CQvEPropertyValue::DiffChildren(mine, m_tBefore.m_tValues, m_tAfter.m_tValues);
    CQvEPropertyValue::DiffChildren(theirs, m->m_tBefore.m_tValues, m->m_tAfter.m_tValues);
    if (mine.count != theirs.count)
        return false;
    for (uint32_t i = 0; i < mine.count; ++i)
        if (mine[i] != theirs[i])
            return false;
    return true;
}

void CQvEObjectEditorCommandModify::Merge(CQvEObjectEditorCommand* next)
{
    if (CQvEObjectEditorCommandModify* m = next ? next->AsModify() : nullptr)
        m_tAfter = m->m_tAfter;
}

bool CQvEObjectEditorCommandModify::RefersTo(const CQvEGenericObject* object) const
{
    return object && ObjectAt(m_iType, m_iIndex) == object;
}

// --- multiple -----------------------------------------------------------------------------

CQvEObjectEditorCommandMultiple::~CQvEObjectEditorCommandMultiple()
{
    for (uint32_t i = m_arrCommands.count; i-- > 0;)
        delete m_arrCommands[i];
}

void CQvEObjectEditorCommandMultiple::Redo()
{
    for (uint32_t i = 0; i < m_arrCommands.count; ++i)
        m_arrCommands[i]->Redo();
}

void CQvEObjectEditorCommandMultiple::Undo()
{
    for (uint32_t i = m_arrCommands.count; i-- > 0;)
        m_arrCommands[i]->Undo();
}

bool CQvEObjectEditorCommandMultiple::CanMerge(CQvEObjectEditorCommand* next)
{
    CQvEObjectEditorCommandMultiple* g = next ? next->AsMultiple() : nullptr;
    if (!g || g->m_arrCommands.count != m_arrCommands.count)
        return false;
    for (uint32_t i = 0; i < m_arrCommands.count; ++i)
        if (!m_arrCommands[i]->CanMerge(g->m_arrCommands[i]))
            return false;
    return true;
}

void CQvEObjectEditorCommandMultiple::Merge(CQvEObjectEditorCommand* next)
{
    CQvEObjectEditorCommandMultiple* g = next ? next->AsMultiple() : nullptr;
    for (uint32_t i = 0; g && i < m_arrCommands.count && i < g->m_arrCommands.count; ++i)
        m_arrCommands[i]->Merge(g->m_arrCommands[i]);
}

void CQvEObjectEditorCommandMultiple::Add(CQvEObjectEditorCommand* command)
{
    if (command)
        m_arrCommands.Append(command);
}

CQvEObjectEditorCommandModify* CQvEObjectEditorCommandMultiple::FindModify(const CQvEGenericObject* object) const
{
    for (uint32_t i = 0; i < m_arrCommands.count; ++i)
        if (CQvEObjectEditorCommandModify* m = m_arrCommands[i]->AsModify(); m && m->RefersTo(object))
            return m;
    return nullptr;
}

CQvEObjectEditorCommandModify* CQvEObjectEditorCommandMultiple::GetModify(CQvEGenericObject* object)
{
    if (CQvEObjectEditorCommandModify* found = FindModify(object))
        return found;
    auto* modify = new CQvEObjectEditorCommandModify(object);
    m_arrCommands.Append(modify);
    return modify;
}

CQvEObjectEditorCommandModify* CQvEObjectEditorCommandMultiple::LastModify() const
{
    for (uint32_t i = m_arrCommands.count; i-- > 0;)
        if (CQvEObjectEditorCommandModify* m = m_arrCommands[i]->AsModify())
            return m;
    return nullptr;
}

// --- floor --------------------------------------------------------------------------------

CQvEObjectEditorCommandFloor::CQvEObjectEditorCommandFloor(CQvEFloor& floor, bool useSelection)
{
    int32_t dx = 0, dy = 0;
    Capture(floor, useSelection, dx, dy);
}

void CQvEObjectEditorCommandFloor::Capture(CQvEFloor& floor, bool useSelection, int32_t& dx, int32_t& dy)
{
    const int32_t cols = static_cast<int32_t>(floor.m_tTiles.m_uCols);
    const int32_t rows = static_cast<int32_t>(floor.m_tTiles.m_uRows);
    int32_t width = 0, depth = 0;
    if (!useSelection)
    {
        m_iX = 1;
        m_iY = 1;
        width = std::max(cols - 2, 0);
        depth = std::max(rows - 2, 0);
    }
    else
    {
        int32_t minX, minY, maxX, maxY;
        floor.m_tSelection.GetTileBounds(minX, minY, maxX, maxY);
        if (maxX < minX || maxY < minY)
        {
            m_iX = m_iY = 0;
            dx = dy = 0;
        }
        else
        {
            // The selection moved by the offset stays inside the outer ring.
            dx = std::clamp(dx, 1 - minX, std::max(cols - 2 - maxX, 1 - minX));
            dy = std::clamp(dy, 1 - minY, std::max(rows - 2 - maxY, 1 - minY));
            if (dx == 0 && dy == 0)
            {
                m_iX = minX - 1;
                m_iY = minY - 1;
                width = maxX - minX + 3;
                depth = maxY - minY + 3;
            }
            else
            {
                if (dx < 0)
                    minX += dx;
                else
                    maxX += dx;
                if (dy < 0)
                    minY += dy;
                else
                    maxY += dy;
                m_iX = minX;
                m_iY = minY;
                width = maxX - minX + 1;
                depth = maxY - minY + 1;
            }
        }
    }
    m_tBefore.Resize(static_cast<uint32_t>(std::max(width, 0)), static_cast<uint32_t>(std::max(depth, 0)));
    for (uint32_t i = 0; i < m_tBefore.m_uCount0; ++i)
        for (uint32_t j = 0; j < m_tBefore.m_uCount1; ++j)
            m_tBefore.At(i, j) =
                floor.ClampedTile(floor.m_tTiles, m_iX + static_cast<int32_t>(i), m_iY + static_cast<int32_t>(j))
                    .m_uWord;
    m_tAfter.CopyFrom(m_tBefore);
}

void CQvEObjectEditorCommandFloor::Redo()
{
    if (CQvEFloor* floor = CQvEFloor::GetCurrent())
        floor->ApplyTileBlock(m_tAfter, m_iX, m_iY);
}

void CQvEObjectEditorCommandFloor::Undo()
{
    if (CQvEFloor* floor = CQvEFloor::GetCurrent())
        floor->ApplyTileBlock(m_tBefore, m_iX, m_iY);
}

bool CQvEObjectEditorCommandFloor::CanMerge(CQvEObjectEditorCommand* next)
{
    const CQvEObjectEditorCommandFloor* other = next ? next->AsFloor() : nullptr;
    return other && other->m_iX == m_iX && other->m_iY == m_iY && other->m_tAfter.m_uCount0 == m_tAfter.m_uCount0 &&
           other->m_tAfter.m_uCount1 == m_tAfter.m_uCount1;
}

void CQvEObjectEditorCommandFloor::Merge(CQvEObjectEditorCommand* next)
{
    const CQvEObjectEditorCommandFloor* other = next ? next->AsFloor() : nullptr;
    if (other && other != this)
        m_tAfter.CopyFrom(other->m_tAfter);
}
