// The editor's clipboard: object states and a block of floor tiles, copied
// together and pasted at the mouse as one undo step.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/QvECase.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "editor/QvETutorial.h"
#include "editor/floor/QvEFloor.h"
#include "platform/win/Time.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEObjectState.h"
#include "scene/QvEScene.h"

namespace {

constexpr uint32_t kUniqueNames = 0x100;

struct SClipboard
{
    CQvEVector3 m_vAnchor{0.0f, 0.0f, 0.0f};
    TQvEDArray<CQvEObjectState> m_arrStates;
    CQvEObjectEditorCommandFloor m_tFloorBlock;
    CQvEFloorArea m_tFloorArea;
    int32_t m_iPasteCounter = 0;
};

// Process-wide: it outlives every editor window.
SClipboard& Clipboard()
{
    static SClipboard s_tClipboard;
    return s_tClipboard;
}

const CQvEPropertyInstance* FieldNamed(int32_t type, const char* name)
{
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    CQvEPropertyInstance* field = nullptr;
    return desc && desc->FindField(name, &field) ? field : nullptr;
}

// The text of the state's "NAME" field; null when it has none.
const char* StateName(const CQvEObjectState& state)
{
    const CQvEPropertyInstance* field = FieldNamed(state.m_iType, "NAME");
    if (!field)
        return nullptr;
    for (uint32_t i = 0; i < state.m_tValues.GetChildCount(); ++i)
        if (const CQvEPropertyValue& child = state.m_tValues.GetChild(i); child.m_uId == field->m_uId)
            return child.HasText() ? child.GetText() : nullptr;
    return nullptr;
}

bool HasUniqueNames(int32_t type)
{
    const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    return desc && (desc->m_uFlags & kUniqueNames);
}

} // namespace

void CQvEObjectEditor::ClearClipboard()
{
    SClipboard& clip = Clipboard();
    clip.m_vAnchor = CQvEVector3(0.0f, 0.0f, 0.0f);
    clip.m_arrStates.SetCount(0);
    clip.m_tFloorBlock.m_iX = clip.m_tFloorBlock.m_iY = 0;
    clip.m_tFloorBlock.m_tBefore.Resize(0, 0);
    clip.m_tFloorBlock.m_tAfter.Resize(0, 0);
    clip.m_tFloorArea.Clear();
}

void CQvEObjectEditor::CopySelectionToClipboard()
{
    if (m_arrSelection.count == 0)
        return;
    ClearClipboard();
    SClipboard& clip = Clipboard();
    CQvEFloor* floor = CQvEFloor::GetCurrent();
    if (floor && IsSelected(floor))
    {
        clip.m_tFloorArea = floor->m_tSelection;
        int32_t dx = 0, dy = 0;
        clip.m_tFloorBlock.Capture(*floor, true, dx, dy);
        const int32_t w = static_cast<int32_t>(clip.m_tFloorBlock.m_tAfter.m_uCount0);
        const int32_t d = static_cast<int32_t>(clip.m_tFloorBlock.m_tAfter.m_uCount1);
        clip.m_vAnchor = CQvEVector3(static_cast<float>(clip.m_tFloorBlock.m_iX + w / 2) * floor->m_vTileSize.x, 0.0f,
                                     static_cast<float>(clip.m_tFloorBlock.m_iY + d / 2) * floor->m_vTileSize.y);
        // The objects standing on the tiles come along.
        TQvEDArray<CQvEGenericObject*> standing;
        floor->CollectObjectsOnSelection(standing, -1);
        for (CQvEGenericObject* object : standing)
            if (!IsSelected(object))
            {
                m_arrSelection.Append(object);
                s_pLastSelected = object;
                s_tLastSelected = SObjectKey::Of(object);
                PushSelectionHistory(object);
            }
    }
    for (CQvEGenericObject* object : m_arrSelection)
    {
        if (!object || object == floor)
            continue;
        clip.m_arrStates.SetCount(clip.m_arrStates.count + 1);
        CQvEObjectState& state = clip.m_arrStates[clip.m_arrStates.count - 1];
        CQvEObjectState::Capture(state, object, false);
        state.m_iType = object->m_iType;
        if (CQvE3DObject* solid = object->Get3DObject())
        {
            solid->EnsureWorldBounds();
            const CQvEVector3 c = (solid->m_tWorldBox.min + solid->m_tWorldBox.max) * 0.5f;
            if (clip.m_vAnchor.x == 0.0f && clip.m_vAnchor.y == 0.0f && clip.m_vAnchor.z == 0.0f)
                clip.m_vAnchor = c;
        }
    }
}

bool CQvEObjectEditor::PasteClipboard()
{
    if (!CQvEScene::s_pCurrent)
        return false;
    return PasteClipboardAt(CQvEScene::s_pCurrent->PickPoint());
}

bool CQvEObjectEditor::PasteClipboardAt(const CQvEVector3& target)
{
    SClipboard& clip = Clipboard();
    const bool hasBlock = clip.m_tFloorBlock.m_tAfter.m_uCount0 && clip.m_tFloorBlock.m_tAfter.m_uCount1;
    if ((clip.m_arrStates.count == 0 && !hasBlock) || !CQvETutorial::IsCommandAllowed("PASTE") ||
        !CQvEScene::s_pCurrent)
        return false;
    CQvEVector3 offset = SnapToHalfGrid(target - clip.m_vAnchor);
    auto* group = new CQvEObjectEditorCommandMultiple();
    CQvEFloor* floor = CQvEFloor::GetCurrent();
    if (hasBlock && floor)
    {
        const CQvEObjectEditorCommandFloor& block = clip.m_tFloorBlock;
        const int32_t w = static_cast<int32_t>(block.m_tAfter.m_uCount0),
                      d = static_cast<int32_t>(block.m_tAfter.m_uCount1);
        const int32_t cols = static_cast<int32_t>(floor->m_tTiles.m_uCols),
                      rows = static_cast<int32_t>(floor->m_tTiles.m_uRows);
        int32_t dx = static_cast<int32_t>(RoundHalfTowardZero(offset.x / floor->m_vTileSize.x));
        int32_t dz = static_cast<int32_t>(RoundHalfTowardZero(offset.z / floor->m_vTileSize.y));
        // The block lands inside the outer ring (its lower bound wins on a floor too small for it).
        dx = std::max(std::min(dx, cols - 2 - block.m_iX - w), 1 - block.m_iX);
        dz = std::max(std::min(dz, rows - 2 - block.m_iY - d), 1 - block.m_iY);
        offset = CQvEVector3(static_cast<float>(dx) * floor->m_vTileSize.x, 0.0f,
                             static_cast<float>(dz) * floor->m_vTileSize.y);
        auto* f = new CQvEObjectEditorCommandFloor();
        f->m_iX = block.m_iX + dx;
        f->m_iY = block.m_iY + dz;
        f->m_tBefore.Resize(static_cast<uint32_t>(w), static_cast<uint32_t>(d));
        f->m_tAfter.CopyFrom(block.m_tAfter);
        for (int32_t i = 0; i < w; ++i)
            for (int32_t j = 0; j < d; ++j)
            {
                const uint32_t here = floor->ClampedTile(floor->m_tTiles, f->m_iX + i, f->m_iY + j).m_uWord;
                f->m_tBefore.At(static_cast<uint32_t>(i), static_cast<uint32_t>(j)) = here;
                if (!clip.m_tFloorArea.ContainsTile(block.m_iX + i, block.m_iY + j))
                    f->m_tAfter.At(static_cast<uint32_t>(i), static_cast<uint32_t>(j)) = here;
            }
        floor->m_bColourMapDirty = true;
        f->Redo();
        group->Add(f);
    }
    std::time_t now =
        CQvEObjectEditorCommandAdd::s_pfnNow ? CQvEObjectEditorCommandAdd::s_pfnNow() : std::time(nullptr);
    std::tm utc{};
    plat::gmtime_s(&utc, &now);
    char stamp[64];
    std::snprintf(stamp, sizeof(stamp), "%02d%02d%02d%02d%02d%02d_%d", utc.tm_year % 100, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, clip.m_iPasteCounter);
    ++clip.m_iPasteCounter;
    TQvEDArray<CQvEGenericObject*> pasted;
    const TQvEDArray<CQvEObjectState> states = clip.m_arrStates;
    for (uint32_t i = 0; i < states.count; ++i)
    {
        const CQvEObjectState& s = states[i];
        CQvEObjectDesc* desc = CQvEObjectDesc::GetType(s.m_iType);
        if (!desc)
            continue;
        CQvEVector3 p(0.0f, 0.0f, 0.0f);
        CQvEObjectState::GetInitialPosition(s.m_tValues, p);
        p += offset;
        auto* a = new CQvEObjectEditorCommandAdd(s.m_iType, p);
        CQvEGenericObject* o = a->Create(false);
        const TQvEDArray<CQvEGenericObject*>* list = CQvEScene::s_pCurrent->GetObjects(s.m_iType);
        if (!o || !list || list->count == 0 || (*list)[list->count - 1] != o)
        {
            // A single-instance type keeps the object it has: nothing is pasted over it.
            delete a;
            continue;
        }
        const int32_t k = static_cast<int32_t>(list->count - 1);
        auto* m = new CQvEObjectEditorCommandModify(s.m_iType, k);
        m->m_tAfter = s;
        desc->TranslateTree(m->m_tAfter.m_tValues, offset);
        CQvEObjectState::SetInitialPosition(m->m_tAfter.m_tValues, p);
        if (desc->m_uFlags & kUniqueNames)
        {
            char name[256];
            std::snprintf(name, sizeof(name), "%s_%s_%u", desc->GetName(), stamp, i);
            o->SetName(name);
            if (const CQvEPropertyInstance* field = FieldNamed(s.m_iType, "NAME"))
                CQvEObjectState::SetMember(m->m_tAfter, field->m_iOffset, &o->m_Name);
        }
        pasted.Append(o);
        // References among the copied objects follow their copies' names.
        for (uint32_t j = 0; j < states.count; ++j)
        {
            const char* n = HasUniqueNames(states[j].m_iType) ? StateName(states[j]) : nullptr;
            const CQvEObjectDesc* tdesc = CQvEObjectDesc::GetType(states[j].m_iType);
            if (!n || !*n || !tdesc)
                continue;
            const CQvEString oldName(n);
            char renamed[256];
            std::snprintf(renamed, sizeof(renamed), "%s_%s_%u", tdesc->GetName(), stamp, j);
            m->m_tAfter.m_tValues.ReplaceText(oldName.c_str(), renamed);
        }
        if (QvStrICmp(desc->GetName(), "ui_element") == 0)
            if (const CQvEPropertyInstance* field = FieldNamed(s.m_iType, "name"))
            {
                CQvEString n, copy;
                CQvEObjectState::GetMember(m->m_tAfter, field->m_iOffset, &n);
                MakeCopyName(copy, n.c_str(), s.m_iType);
                CQvEObjectState::SetMember(m->m_tAfter, field->m_iOffset, &copy);
            }
        m->Redo();
        if (CQvE3DObject* solid = o->Get3DObject(); solid && s_pCurrent)
            s_pCurrent->StartAnimation(solid);
        group->Add(a);
        group->Add(m);
    }
    AddCommand(group);
    SetSelection(pasted);
    return true;
}
