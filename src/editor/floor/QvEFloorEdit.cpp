// The floor's editing in the object editor: the tile brush's selection and
// every edit of the selected tiles, each an undoable floor command (with the
// moves and removals of the objects standing on them in the same step).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/InputEngine.h"
#include "core/QvECase.h"
#include "core/QvETranslate.h"
#include "core/math/QvEHitInfo.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorEditCopy.h"
#include "editor/floor/QvEFloorParams.h"
#include "editor/floor/QvEWallStyle.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyEditor.h"
#include "reflection/QvEPropertyEnum.h"
#include "scene/QvECamera.h"
#include "scene/QvEObjectState.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"
#include "ui/QvEUI.h"

namespace {

enum EEditorEffect
{
    FX_CREATE = 0,
    FX_REMOVE = 1,
    FX_MOVE = 2,
    FX_TEX_FLOOR = 3,
    FX_TEX_WALLS = 4,
};

// DirectInput codes of the brush's keys.
constexpr int kKeyReturn = 0x1C, kKeyNumpadEnter = 0x9C, kKeyDelete = 0xD3, kKeyAdd = 0x4E, kKeySubtract = 0x4A;
constexpr int kKeyUp = 0xC8, kKeyDown = 0xD0, kKeyLeft = 0xCB, kKeyRight = 0xCD, kKeyLShift = 0x2A, kKeyRShift = 0x36;
constexpr uint32_t kFieldHidden = CQvEPropertyInstance::FLAG_NO_SCENE_STATE;

// The registry keeps its type names in capitals.
int32_t TypeNamed(const char* name)
{
    for (int i = 0; i < CQvEObjectDesc::GetTypeCount(); ++i)
        if (QvStrICmp(CQvEObjectDesc::GetType(i)->GetName(), name) == 0)
            return i;
    return -1;
}

CQvEFloor* EditedFloor()
{
    // The floor of the scene that the editor edits: the first of its type.
    const TQvEDArray<CQvEGenericObject*>* list = CQvEScene::s_pCurrent && CQvEFloor::s_iType >= 0
                                                     ? CQvEScene::s_pCurrent->GetObjects(CQvEFloor::s_iType)
                                                     : nullptr;
    if (list && list->count && (*list)[0])
        return static_cast<CQvEFloor*>((*list)[0]);
    return nullptr;
}

bool KeyPressed(int key)
{
    if (!g_pInputEngine || !g_pInputEngine->IsWindowFocused())
        return false;
    return (g_pInputEngine->GetKeyboardState()[key] & 0x80) && !(g_pInputEngine->GetPrevKeyboardState()[key] & 0x80);
}

// The after-grid word of a selected tile; null outside the command's rectangle.
uint32_t* AfterWord(CQvEObjectEditorCommandFloor& command, int32_t column, int32_t row)
{
    const int32_t i = column - command.m_iX, j = row - command.m_iY;
    if (i < 0 || j < 0 || static_cast<uint32_t>(i) >= command.m_tAfter.m_uCount0 ||
        static_cast<uint32_t>(j) >= command.m_tAfter.m_uCount1)
        return nullptr;
    return &command.m_tAfter.At(static_cast<uint32_t>(i), static_cast<uint32_t>(j));
}

// Each selected tile's word in the command's after-grid, as a tile.
template <class F> void ForEachSelected(CQvEFloor& floor, CQvEObjectEditorCommandFloor& command, F&& f)
{
    for (const CQvEFloorTileSelected& t : floor.m_tSelection.m_arrTiles)
        if (uint32_t* word = AfterWord(command, t.m_iColumn, t.m_iRow))
        {
            CQvEFloorTile tile(*word);
            f(tile, t);
            *word = tile.m_uWord;
        }
}

const CQvEWallStyle* StyleOfSlot(const CQvEFloor& floor, uint32_t slot)
{
    return slot < CQvEFloor::WALL_STYLE_SLOTS ? floor.m_apWallStyleSlots[slot] : nullptr;
}

// The style slot a new floor or pit takes: the brush's default.
uint32_t DefaultStyle(const CQvEFloor& floor)
{
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    if (!params)
        return 0;
    return static_cast<uint32_t>(floor.m_tDrag.m_bRectangle ? params->m_iWallDefault : params->m_iWallNaturalDefault);
}

void SpawnEffect(CQvEFloor& floor, int effect, const CQvEVector3* at = nullptr)
{
    CQvEVector3 p;
    if (at)
        p = *at;
    else
        floor.GetSoundPosition(p);
    if (!floor.m_atEditorEffects[effect].IsEmpty())
        floor.m_atEditorEffects[effect].CreateInstance(nullptr, p);
}

// Redo, then the undo stack (which may fold it into the previous command).
void Push(CQvEObjectEditorCommand* command)
{
    command->Redo();
    CQvEObjectEditor::AddCommand(command);
}

void SetFieldShown(CQvEObjectDesc* desc, const char* name, bool shown, bool& changed)
{
    CQvEPropertyInstance* field = nullptr;
    if (!desc || !desc->FindField(name, &field) || !field)
        return;
    const uint32_t before = field->m_uFlags;
    field->m_uFlags = shown ? (field->m_uFlags & ~kFieldHidden) : (field->m_uFlags | kFieldHidden);
    changed |= before != field->m_uFlags;
}

CQvEVector3 ObjectPosition(const CQvEObjectEditorCommandModify& modify)
{
    CQvEVector3 p(0.0f, 0.0f, 0.0f);
    CQvEObjectState::GetInitialPosition(modify.m_tAfter.m_tValues, p);
    return p;
}

// A Modify of the object whose stored position moves by the offset, already applied.
CQvEObjectEditorCommandModify* MoveObject(CQvEGenericObject* object, const CQvEVector3& offset)
{
    auto* modify = new CQvEObjectEditorCommandModify(object);
    CQvEObjectState::SetInitialPosition(modify->m_tAfter.m_tValues, ObjectPosition(*modify) + offset);
    modify->Redo();
    return modify;
}

} // namespace

// --- the tile edits of the brush ----------------------------------------------------------------

void CQvEFloor::SetLavaOnSelection()
{
    CQvEFloor* floor = EditedFloor();
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    if (!floor || !params)
        return;
    auto* command = new CQvEObjectEditorCommandFloor(*floor, true);
    const bool rectangle = floor->m_tDrag.m_bRectangle;
    const uint32_t style = static_cast<uint32_t>(rectangle ? params->m_iWallDefault : params->m_iWallNaturalDefault);
    ForEachSelected(*floor, *command, [&](CQvEFloorTile& tile, const CQvEFloorTileSelected&) {
        if (!tile.HasFloor())
            return;
        if (tile.IsQuicksand())
            s_pCurrent->m_bWaterDirty = true;
        tile.SetTexture(static_cast<uint32_t>(params->m_iFloorLava) & 15);
        tile.SetBits(QVE_FLOOR_TILE_QUICKSAND, false);
        tile.SetHeightCode(108);
        if (tile.IsNaturalWall() != !rectangle)
            tile.SetStyleSlot(style);
    });
    SpawnEffect(*floor, FX_MOVE);
    Push(command);
}

void CQvEFloor::SetTextureOnSelection(int32_t index, const char* name)
{
    CQvEFloor* floor = EditedFloor();
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    if (index == -1 || !floor || !params || !name)
        return;
    int32_t texture = -1;
    for (uint32_t i = 0; i < params->m_arrTexs.count && texture < 0; ++i)
        if (std::strcmp(params->m_arrTexs[i].m_Name.c_str(), name) == 0 &&
            static_cast<int32_t>(i) != params->m_iFloorPit)
            texture = static_cast<int32_t>(i);
    if (texture < 0)
        return;
    auto* command = new CQvEObjectEditorCommandFloor(*floor, true);
    ForEachSelected(*floor, *command, [&](CQvEFloorTile& tile, const CQvEFloorTileSelected&) {
        if (tile.HasFloor())
            tile.SetTexture(static_cast<uint32_t>(texture));
    });
    SpawnEffect(*floor, FX_TEX_FLOOR);
    Push(command);
}

void CQvEFloor::SetWallStyleOnSelection(int32_t index, const char* name)
{
    CQvEFloor* floor = EditedFloor();
    if (index == -1 || !floor || !name || !CQvEScene::s_pCurrent)
        return;
    const TQvEDArray<CQvEGenericObject*>* styles = CQvEScene::s_pCurrent->GetObjects(CQvEWallStyle::s_iType);
    const CQvEWallStyle* style = nullptr;
    for (uint32_t i = 0; styles && i < styles->count && !style; ++i)
        if ((*styles)[i] && std::strcmp((*styles)[i]->GetName().c_str(), name) == 0)
            style = static_cast<const CQvEWallStyle*>((*styles)[i]);
    int32_t slot = -1;
    for (uint32_t s = 0; style && s < WALL_STYLE_SLOTS && slot < 0; ++s)
        if (floor->m_apWallStyleSlots[s] == style)
            slot = static_cast<int32_t>(s);
    if (slot < 0)
        return;
    auto* command = new CQvEObjectEditorCommandFloor(*floor, true);
    ForEachSelected(*floor, *command, [&](CQvEFloorTile& tile, const CQvEFloorTileSelected&) {
        if (tile.HasFloor())
            tile.SetStyleSlot(static_cast<uint32_t>(slot));
    });
    SpawnEffect(*floor, FX_TEX_WALLS);
    Push(command);
}

void CQvEFloor::SetLitOnSelection(bool lit)
{
    CQvEFloor* floor = EditedFloor();
    if (!floor)
        return;
    auto* command = new CQvEObjectEditorCommandFloor(*floor, true);
    ForEachSelected(*floor, *command, [&](CQvEFloorTile& tile, const CQvEFloorTileSelected&) {
        tile.SetBits(QVE_FLOOR_TILE_LIT, lit && tile.HasFloor());
    });
    floor->m_bColourMapDirty = true;
    Push(command);
}

void CQvEFloor::ToggleWallHeight()
{
    CQvEFloor* floor = EditedFloor();
    CQvEObjectDesc* desc = floor ? floor->GetTypeEntry() : nullptr;
    CQvEPropertyInstance* field = nullptr;
    if (!desc || !desc->FindField("wall_height", &field) || !field)
        return;
    auto* modify = new CQvEObjectEditorCommandModify(CQvEFloor::s_iType, 0);
    const float height = floor->m_fWallHeight == 15.0f ? 5.0f : 15.0f;
    CQvEObjectState::SetMember(modify->m_tAfter, field->m_iOffset, &height);
    Push(modify);
}

// --- tile operations of the selection -------------------------------------------------------

void CQvEFloor::CreateFloorOnSelection()
{
    CQvEFloor* floor = EditedFloor();
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    if (!floor || !params)
        return;
    auto* command = new CQvEObjectEditorCommandFloor(*floor, true);
    uint32_t texture = static_cast<uint32_t>(params->m_iFloorDefault) & 15;
    uint32_t style = DefaultStyle(*floor);
    // A neighbour with floor lends its texture, and its style when that is of
    // the brush's kind of wall.
    CQvEFloorArea grown = floor->m_tSelection;
    grown.Grow(1);
    const bool rectangle = floor->m_tDrag.m_bRectangle;
    for (const CQvEFloorTileSelected& t : grown.m_arrTiles)
    {
        const CQvEFloorTile* tile = TileOf(floor->m_tWalkGrid, t.m_iColumn, t.m_iRow);
        if (!tile || !tile->HasFloor() || tile->IsLava() || tile->IsPit())
            continue;
        texture = tile->Texture();
        const CQvEWallStyle* s = StyleOfSlot(*floor, tile->StyleSlot());
        if (s && s->m_bNatural == !rectangle)
            style = tile->StyleSlot();
        break;
    }
    ForEachSelected(*floor, *command, [&](CQvEFloorTile& tile, const CQvEFloorTileSelected&) {
        if (tile.IsQuicksand())
            floor->m_bWaterDirty = true;
        tile.SetHeightCode(128);
        tile.SetTexture(texture);
        tile.SetStyleSlot(style);
        tile.SetBits(QVE_FLOOR_TILE_QUICKSAND, false);
    });
    SpawnEffect(*floor, FX_CREATE);
    Push(command);
}

void CQvEFloor::RemoveFloorOnSelection()
{
    CQvEFloor* floor = EditedFloor();
    if (!floor)
        return;
    auto* command = new CQvEObjectEditorCommandFloor(*floor, true);
    ForEachSelected(*floor, *command,
                    [&](CQvEFloorTile& tile, const CQvEFloorTileSelected&) { tile.MakeWall(*floor); });
    floor->m_bColourMapDirty = true;
    SpawnEffect(*floor, FX_REMOVE);
    command->Redo();
    TQvEDArray<CQvEGenericObject*> objects;
    floor->CollectObjectsTouchingSelection(objects, -1);
    auto* group = new CQvEObjectEditorCommandMultiple();
    group->Add(command);
    for (CQvEGenericObject* object : objects)
    {
        auto* remove = new CQvEObjectEditorCommandRemove(object);
        remove->Redo();
        group->Add(remove);
    }
    CQvEObjectEditor::AddCommand(group);
}

void CQvEFloor::RaiseSelection(int32_t n)
{
    CQvEFloor* floor = EditedFloor();
    if (!floor)
        return;
    auto* command = new CQvEObjectEditorCommandFloor(*floor, true);
    ForEachSelected(*floor, *command, [&](CQvEFloorTile& tile, const CQvEFloorTileSelected&) {
        const int32_t code = static_cast<int32_t>(tile.HeightCode()) + n;
        if (tile.HasFloor() && !tile.IsPit() && code >= 1 && code <= 254)
            tile.SetHeightCode(static_cast<uint32_t>(code));
    });
    TQvEDArray<CQvEGenericObject*> objects;
    floor->CollectObjectsOnSelection(objects, -1);
    SpawnEffect(*floor, FX_MOVE);
    command->Redo();
    auto* group = new CQvEObjectEditorCommandMultiple();
    group->Add(command);
    for (CQvEGenericObject* object : objects)
        group->Add(MoveObject(object, CQvEVector3(0.0f, static_cast<float>(n) * 0.5f, 0.0f)));
    CQvEObjectEditor::AddCommand(group);
}

void CQvEFloor::SetHeightOnSelection(float height)
{
    CQvEFloor* floor = EditedFloor();
    if (!floor || std::isnan(height))
        return;
    auto* command = new CQvEObjectEditorCommandFloor(*floor, true);
    const uint32_t code = FloorHeightCode(height);
    ForEachSelected(*floor, *command, [&](CQvEFloorTile& tile, const CQvEFloorTileSelected&) {
        if (tile.HasFloor() && !tile.IsPit())
            tile.SetHeightCode(code);
    });
    TQvEDArray<CQvEGenericObject*> objects;
    floor->CollectObjectsOnSelection(objects, -1);
    // Each object follows the change of its own tile.
    TQvEDArray<float> changes;
    for (CQvEGenericObject* object : objects)
    {
        float change = 0.0f;
        CQvE3DObject* o = object->Get3DObject();
        int32_t c, r;
        if (o && floor->WorldToTile(o->GetWorldPosition(), c, r))
            if (const uint32_t* after = AfterWord(*command, c, r))
                if (const CQvEFloorTile* before = TileOf(floor->m_tTiles, c, r))
                    change = CQvEFloorTile(*after).Height() - before->Height();
        changes.Append(change);
    }
    SpawnEffect(*floor, FX_MOVE);
    command->Redo();
    auto* group = new CQvEObjectEditorCommandMultiple();
    group->Add(command);
    for (uint32_t i = 0; i < objects.count; ++i)
        group->Add(MoveObject(objects[i], CQvEVector3(0.0f, changes[i], 0.0f)));
    CQvEObjectEditor::AddCommand(group);
}

void CQvEFloor::TogglePitOnSelection()
{
    CQvEFloor* floor = EditedFloor();
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    if (!floor || !params)
        return;
    auto* command = new CQvEObjectEditorCommandFloor(*floor, true);
    bool allPits = true;
    for (const CQvEFloorTileSelected& t : floor->m_tSelection.m_arrTiles)
        if (const CQvEFloorTile* tile = TileOf(floor->m_tTiles, t.m_iColumn, t.m_iRow); tile && !tile->IsPit())
            allPits = false;
    CQvEFloorArea grown = floor->m_tSelection;
    grown.Grow(1);
    const bool rectangle = floor->m_tDrag.m_bRectangle;
    if (!allPits)
    {
        uint32_t style = DefaultStyle(*floor);
        for (const CQvEFloorTileSelected& t : grown.m_arrTiles)
            if (const CQvEFloorTile* tile = TileOf(floor->m_tWalkGrid, t.m_iColumn, t.m_iRow); tile && tile->IsPit())
            {
                const CQvEWallStyle* s = StyleOfSlot(*floor, tile->StyleSlot());
                if (s && s->m_bNatural == !rectangle)
                    style = tile->StyleSlot();
                break;
            }
        ForEachSelected(*floor, *command, [&](CQvEFloorTile& tile, const CQvEFloorTileSelected&) {
            if (!tile.HasFloor())
                return;
            if (tile.IsQuicksand())
                floor->m_bWaterDirty = true;
            tile.SetTexture(static_cast<uint32_t>(params->m_iFloorPit) & 15);
            tile.SetHeightCode(0x6C);
            tile.SetBits(QVE_FLOOR_TILE_QUICKSAND, false);
            tile.SetStyleSlot(style);
        });
    }
    else
    {
        uint32_t texture = 0;
        for (const CQvEFloorTileSelected& t : grown.m_arrTiles)
            if (const CQvEFloorTile* tile = TileOf(floor->m_tWalkGrid, t.m_iColumn, t.m_iRow);
                tile && tile->HasFloor() && !tile->IsPit())
            {
                texture = tile->Texture();
                break;
            }
        ForEachSelected(*floor, *command, [&](CQvEFloorTile& tile, const CQvEFloorTileSelected&) {
            if (!tile.HasFloor())
                return;
            tile.SetHeightCode(128);
            tile.SetTexture(texture);
        });
    }
    SpawnEffect(*floor, FX_MOVE);
    Push(command);
}

void CQvEFloor::SetQuicksandOnSelection(bool on)
{
    CQvEFloor* floor = EditedFloor();
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    if (!floor || !params)
        return;
    if (on)
    {
        uint32_t layers[3];
        params->GetAddLayers(layers);
        if (layers[1] < params->m_arrTexs.count)
            SetTextureOnSelection(static_cast<int32_t>(layers[1]), params->m_arrTexs[layers[1]].m_Name.c_str());
    }
    auto* command = new CQvEObjectEditorCommandFloor(*floor, true);
    ForEachSelected(*floor, *command, [&](CQvEFloorTile& tile, const CQvEFloorTileSelected&) {
        if (tile.HasFloor())
            tile.SetBits(QVE_FLOOR_TILE_QUICKSAND, on);
    });
    floor->m_bWaterDirty = true;
    SpawnEffect(*floor, FX_TEX_FLOOR);
    Push(command);
}

void CQvEFloor::MoveSelection(int32_t dx, int32_t dz)
{
    CQvEFloor* floor = EditedFloor();
    if (!floor)
        return;
    auto* command = new CQvEObjectEditorCommandFloor();
    int32_t mx = dx, mz = dz;
    command->Capture(*floor, true, mx, mz);
    TQvEDArray<CQvEGenericObject*> objects;
    floor->CollectObjectsOnSelection(objects, -1);
    int32_t restX = mx, restZ = mz;
    while (restX != 0 || restZ != 0)
    {
        const int32_t sx = restX > 0 ? 1 : (restX < 0 ? -1 : 0), sz = restZ > 0 ? 1 : (restZ < 0 ? -1 : 0);
        restX -= sx;
        restZ -= sz;
        // The block and the tiles behind it move one step.
        CQvEFloorArea behind = floor->m_tSelection;
        for (CQvEBox2& box : behind.m_arrBoxes)
        {
            if (sx > 0)
                box.min.x -= floor->m_vTileSize.x;
            else if (sx < 0)
                box.max.x += floor->m_vTileSize.x;
            if (sz > 0)
                box.min.y -= floor->m_vTileSize.y;
            else if (sz < 0)
                box.max.y += floor->m_vTileSize.y;
        }
        behind.BoxesToTiles();
        for (const CQvEFloorTileSelected& t : behind.m_arrTiles)
        {
            const CQvEFloorTile* source = TileOf(floor->m_tWalkGrid, t.m_iColumn, t.m_iRow);
            if (uint32_t* target = AfterWord(*command, t.m_iColumn + sx, t.m_iRow + sz); target && source)
                *target = source->m_uWord;
        }
        for (CQvEFloorTileSelected& t : floor->m_tSelection.m_arrTiles)
        {
            t.m_iColumn += sx;
            t.m_iRow += sz;
        }
        floor->m_tSelection.TilesToBoxes();
        floor->m_bColourMapDirty = true;
        command->Redo();
    }
    auto* group = new CQvEObjectEditorCommandMultiple();
    group->Add(command);
    const CQvEVector3 offset(static_cast<float>(mx) * floor->m_vTileSize.x, 0.0f,
                             static_cast<float>(mz) * floor->m_vTileSize.y);
    for (CQvEGenericObject* object : objects)
        group->Add(MoveObject(object, offset));
    CQvEObjectEditor::AddCommand(group);
    if (floor->m_tSelection.m_arrTiles.count)
    {
        const CQvEFloorTileSelected& last = floor->m_tSelection.m_arrTiles[floor->m_tSelection.m_arrTiles.count - 1];
        const CQvEVector3 centre = floor->TileCenter(last.m_iColumn, last.m_iRow);
        SpawnEffect(*floor, FX_MOVE, &centre);
    }
}

void CQvEFloor::CopySelection()
{
    CQvEFloor* floor = EditedFloor();
    if (!floor || !CQvEScene::s_pCurrent || CQvEFloorEditCopy::s_iType < 0)
        return;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(CQvEFloorEditCopy::s_iType);
    CQvEFloorEditCopy* copy = list && list->count ? static_cast<CQvEFloorEditCopy*>((*list)[0]) : nullptr;
    if (!copy)
        copy = static_cast<CQvEFloorEditCopy*>(scene->CreateObject(CQvEFloorEditCopy::s_iType));
    if (!copy)
        return;
    copy->m_tArea = floor->m_tSelection;
    if (CQvEObjectEditor::s_pCurrent)
        CQvEObjectEditor::s_pCurrent->SelectOnly(copy);
}

void CQvEFloor::HideSelection()
{
    CQvEFloor* floor = EditedFloor();
    if (!floor)
        return;
    floor->m_tAreaHidden.AppendBoxes(floor->m_tSelection);
    floor->m_tAreaHidden.BoxesToTiles();
    if (g_pQvEUI)
        g_pQvEUI->MessageBox("EDITOR", "Esta acción no se puede deshacer");
}

void CQvEFloor::UnhideSelection()
{
    CQvEFloor* floor = EditedFloor();
    if (!floor)
        return;
    for (const CQvEBox2& box : floor->m_tSelection.m_arrBoxes)
        floor->m_tAreaHidden.Subtract(box);
    floor->m_tAreaHidden.BoxesToTiles();
    floor->m_tAreaHidden.BoxesToTiles();
    if (g_pQvEUI)
        g_pQvEUI->MessageBox("EDITOR", "Esta acción no se puede deshacer");
}

void CQvEFloor::SelectObjectsOnSelection(const char* text)
{
    CQvEFloor* floor = EditedFloor();
    if (!floor || !text)
        return;
    int32_t type = -1;
    if (std::strcmp(text, Translate("EDITOR_SELECT_ALL")) != 0)
    {
        type = CQvEScene::FindTypeByDisplayName(text);
        if (type < 0)
            return;
    }
    TQvEDArray<CQvEGenericObject*> objects;
    floor->CollectObjectsOnSelection(objects, type);
    if (CQvEObjectEditor::s_pCurrent)
        CQvEObjectEditor::s_pCurrent->SetSelection(objects);
}

// --- queries --------------------------------------------------------------------------------

namespace {

// The scene's 3-D objects whose boxes overlap the selection's bounds (y -100 to 100).
void QuerySelection(const CQvEFloorArea& selection, TQvEDArray<CQvE3DObject*>& out)
{
    out.SetCount(0);
    if (!CQvEScene::s_pCurrent || selection.m_arrBoxes.count == 0)
        return;
    CQvEBox bounds;
    selection.GetBounds3D(bounds, -100.0f, 100.0f);
    CQvEScene::s_pCurrent->m_tContainer.GetObjectsOverlappingBox(out, bounds);
}

template <class T, class U> void AppendOnce(TQvEDArray<T>& list, U value)
{
    int32_t index = -1;
    if (!list.Find(static_cast<T>(value), index))
        list.Append(static_cast<T>(value));
}

bool Overlaps(const CQvEBox& a, const CQvEBox2& b)
{
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.z <= b.max.y && a.max.z >= b.min.y && a.min.y <= 100.0f &&
           a.max.y >= -100.0f;
}

} // namespace

void CQvEFloor::CollectObjectsOnSelection(TQvEDArray<CQvEGenericObject*>& list, int32_t type)
{
    TQvEDArray<CQvE3DObject*> found;
    QuerySelection(m_tSelection, found);
    for (CQvE3DObject* o : found)
    {
        if (!o || o->m_iType == s_iType || !CQvEScene::IsTypeEditable(o->m_iType) || !(o->m_uObjectFlags & 1) ||
            (type >= 0 && o->m_iType != type))
            continue;
        o->EnsureWorldBounds();
        const CQvEVector2 c((o->m_tWorldBox.min.x + o->m_tWorldBox.max.x) * 0.5f,
                            (o->m_tWorldBox.min.z + o->m_tWorldBox.max.z) * 0.5f);
        const float cy = (o->m_tWorldBox.min.y + o->m_tWorldBox.max.y) * 0.5f;
        for (const CQvEBox2& box : m_tSelection.m_arrBoxes)
            if (box.Contains(c) && cy >= -100.0f && cy <= 100.0f)
            {
                AppendOnce(list, o);
                break;
            }
    }
}

void CQvEFloor::CollectObjectsTouchingSelection(TQvEDArray<CQvEGenericObject*>& list, int32_t type)
{
    TQvEDArray<CQvE3DObject*> found;
    QuerySelection(m_tSelection, found);
    for (CQvE3DObject* o : found)
    {
        const CQvEObjectDesc* desc = o ? CQvEObjectDesc::GetType(o->m_iType) : nullptr;
        if (!desc || o->m_iType == s_iType || (desc->m_uFlags & 0x10) || !CQvEScene::IsTypeEditable(o->m_iType) ||
            !(o->m_uObjectFlags & 1) || (type >= 0 && o->m_iType != type))
            continue;
        o->EnsureWorldBounds();
        for (const CQvEBox2& box : m_tSelection.m_arrBoxes)
            if (Overlaps(o->m_tWorldBox, box))
            {
                AppendOnce(list, o);
                break;
            }
    }
}

void CQvEFloor::CollectObjectTypesOnSelection(TQvEDArray<int32_t>& list)
{
    TQvEDArray<CQvE3DObject*> found;
    QuerySelection(m_tSelection, found);
    const int32_t skip[3] = {TypeNamed("floor_section"), TypeNamed("wall"), s_iType};
    for (CQvE3DObject* o : found)
    {
        if (!o || std::find(std::begin(skip), std::end(skip), o->m_iType) != std::end(skip))
            continue;
        o->EnsureWorldBounds();
        for (const CQvEBox2& box : m_tSelection.m_arrBoxes)
            if (Overlaps(o->m_tWorldBox, box))
            {
                AppendOnce(list, o->m_iType);
                break;
            }
    }
}

bool CQvEFloor::PickTile(int32_t& column, int32_t& row, CQvEHitInfo& hit)
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (!camera || !CQvEScene::s_pCurrent)
        return false;
    const CQvEVector3 start = camera->GetWorldPosition();
    const CQvEVector3 end = start + CQvEScene::GetMouseRayDirection() * 1000.0f;
    TQvEDArray<int32_t> types;
    types.Append(TypeNamed("floor_section"));
    types.Append(TypeNamed("wall"));
    hit.Init();
    if (!CQvEScene::s_pCurrent->IntersectSegmentTypes(start, end, types, hit, false))
        return false;
    return WorldToTile(hit.m_vPoint, column, row);
}

// --- the editor's panel ---------------------------------------------------------------------

void CQvEFloor::RefreshEditorPanel(bool full)
{
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    if (!editor || !editor->IsSelected(this))
        return;
    // 1. The brush fields show the selected tiles' common value.
    const TQvEDArray<CQvEFloorTileSelected>& tiles = m_tSelection.m_arrTiles;
    bool hasFloor = false, hasNoFloor = false, hasWall = false;
    for (uint32_t i = 0; i < tiles.count; ++i)
    {
        const CQvEFloorTile* tile = TileOf(m_tTiles, tiles[i].m_iColumn, tiles[i].m_iRow);
        if (!tile)
            continue;
        const uint32_t tex = tile->Texture(), style = tile->StyleSlot();
        const float height = tile->Height();
        if (i == 0)
        {
            m_uTilesFloorTex = tex;
            m_uTilesWallStyle = style;
            m_fTilesHeight = height;
            m_bTilesLit = tile->IsLit();
            m_bTilesQuicksand = tile->IsQuicksand();
        }
        else
        {
            if (m_uTilesFloorTex != tex)
                m_uTilesFloorTex = static_cast<uint32_t>(-1);
            if (m_uTilesWallStyle != style)
                m_uTilesWallStyle = static_cast<uint32_t>(-1);
            if (!(m_fTilesHeight == height))
                m_fTilesHeight = std::nanf("");
            if (reinterpret_cast<uint8_t&>(m_bTilesLit) != static_cast<uint8_t>(tile->IsLit()))
                reinterpret_cast<uint8_t&>(m_bTilesLit) = 255;
            if (reinterpret_cast<uint8_t&>(m_bTilesQuicksand) != static_cast<uint8_t>(tile->IsQuicksand()))
                reinterpret_cast<uint8_t&>(m_bTilesQuicksand) = 255;
        }
        // 2. What the selection holds.
        (tile->HasFloor() ? hasFloor : hasNoFloor) = true;
        if (full && !hasWall)
        {
            const int32_t c = tiles[i].m_iColumn, r = tiles[i].m_iRow;
            const int32_t around[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
            for (const auto& n : around)
                if (const CQvEFloorTile* other = TileOf(m_tTiles, n[0], n[1]))
                    if (tile->Height() < other->Height() && tile->StyleSlot() != QVE_FLOOR_STYLE_NONE)
                        hasWall = true;
        }
    }
    if (tiles.count == 0)
    {
        m_uTilesFloorTex = m_uTilesWallStyle = static_cast<uint32_t>(-1);
        m_fTilesHeight = std::nanf("");
        reinterpret_cast<uint8_t&>(m_bTilesLit) = 255;
        reinterpret_cast<uint8_t&>(m_bTilesQuicksand) = 255;
    }
    // 3. The editable types standing on the selection.
    TQvEDArray<int32_t> types, editable;
    CollectObjectTypesOnSelection(types);
    for (int32_t t : types)
        if (CQvEScene::IsTypeEditable(t))
            editable.Append(t);
    // 4. The rows that the selection makes useful.
    CQvEObjectDesc* desc = GetTypeEntry();
    bool changed = false;
    SetFieldShown(desc, "crear_suelo", hasNoFloor, changed);
    SetFieldShown(desc, "borrar_suelo", hasFloor, changed);
    SetFieldShown(desc, "tiles_floor_tex", hasFloor, changed);
    if (full)
        SetFieldShown(desc, "tiles_wall_style", hasWall, changed);
    SetFieldShown(desc, "selecciona_objetos", editable.count > 0, changed);
    // 5. The wall styles the brush offers.
    CQvEPropertyInstance* field = nullptr;
    if (desc && desc->FindField("tiles_wall_style", &field) && field && field->m_pProperty &&
        field->m_pProperty->IsEnum() && CQvEScene::s_pCurrent)
    {
        auto* e = static_cast<CQvEPropertyEnumBase*>(field->m_pProperty);
        e->names.clear();
        e->values.clear();
        e->hiddenValues.SetCount(0);
        const TQvEDArray<CQvEGenericObject*>* styles = CQvEScene::s_pCurrent->GetObjects(CQvEWallStyle::s_iType);
        uint32_t n = 0;
        for (uint32_t i = 0; styles && i < styles->count; ++i)
            if (const auto* s = static_cast<const CQvEWallStyle*>((*styles)[i]);
                s && (s->m_bNatural || s->m_fHeight == m_fWallHeight))
                e->AddValue(n++, s->GetName().c_str());
    }
    // 6. The object choice: every type, then each type found.
    if (desc && desc->FindField("selecciona_objetos", &field) && field && field->m_pProperty)
        if (auto* combo = dynamic_cast<CQvEPropertyComboBox*>(field->m_pProperty))
        {
            combo->options.SetCount(0);
            combo->options.Append(CQvEString(Translate("EDITOR_SELECT_ALL")));
            for (int32_t t : editable)
            {
                const CQvEObjectDesc* td = CQvEObjectDesc::GetType(t);
                char key[160];
                std::snprintf(key, sizeof(key), "OBJNAME_%s", td ? td->GetName() : "");
                combo->options.Append(CQvEString(Translate(key)));
            }
        }
    // 7. The rows are built again when one came or went.
    if (changed || full)
        editor->RefreshSelection();
}

bool CQvEFloor::OnPropertyChanged(CQvEPropertyInstance* field, CQvEUIElement*, CQvEObjectEditorCommandMultiple* group)
{
    if (!field)
        return true;
    const char* name = field->m_Name.c_str();
    const char* brush[5] = {"tiles_floor_tex", "tiles_wall_style", "tiles_height", "tiles_lit", "tiles_quicksand"};
    int which = -1;
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(name, brush[i]) == 0)
            which = i;
    if (which < 0)
        return true;
    CQvEObjectEditorCommandModify* modify = group ? group->FindModify(this) : nullptr;
    uint32_t raw = 0;
    float value = 0.0f;
    // Read as a byte: the mixed state is 255, never a bool's value.
    uint8_t flag = 0;
    if (modify)
    {
        if (which == 2)
            CQvEObjectState::GetMember(modify->m_tAfter, field->m_iOffset, &value);
        else if (which >= 3)
            CQvEObjectState::GetMember(modify->m_tAfter, field->m_iOffset, &flag);
        else
            CQvEObjectState::GetMember(modify->m_tAfter, field->m_iOffset, &raw);
    }
    // The row's own change is not kept: the tile command records the edit.
    if (modify)
    {
        if (CQvEObjectEditor::s_pCurrent)
            CQvEObjectEditor::s_pCurrent->UpdateRows(modify->m_tAfter.m_tValues);
        int32_t at = -1;
        if (group->m_arrCommands.Find(static_cast<CQvEObjectEditorCommand*>(modify), at))
            group->m_arrCommands.RemoveAt(static_cast<uint32_t>(at), false);
        delete modify;
    }
    switch (which)
    {
    case 0:
    case 1:
        if (auto* e = field->m_pProperty && field->m_pProperty->IsEnum()
                          ? static_cast<CQvEPropertyEnumBase*>(field->m_pProperty)
                          : nullptr)
        {
            const char* text = e->NameOfValue(raw);
            if (which == 0)
                SetTextureOnSelection(static_cast<int32_t>(raw), text);
            else
                SetWallStyleOnSelection(static_cast<int32_t>(raw), text);
        }
        break;
    case 2: SetHeightOnSelection(value); break;
    case 3: SetLitOnSelection(flag == 1); break;
    case 4: SetQuicksandOnSelection(flag == 1); break;
    default: break;
    }
    return false;
}

// --- the brush's input -----------------------------------------------------------------------

bool CQvEFloor::EditorFrameMove(float dt)
{
    for (CQvEFloorTileSelected& t : m_tSelection.m_arrTiles)
        t.m_fHighlight -= 5.0f * dt;
    CQvEHitInfo hit;
    int32_t column = 0, row = 0;
    const bool picked = PickTile(column, row, hit);
    CQvEUI* ui = g_pQvEUI;
    if (!ui)
        return false;
    if (!ui->m_bLeftDown && m_tDrag.m_bDragging)
    {
        RefreshEditorPanel(true);
        m_tDrag.m_bDragging = false;
        m_tDrag.m_bHasMouse = false;
    }
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    if (ui->m_bLeftDown && !m_tDrag.m_bDragging && ui->m_vMouse.y < g_tAppView.m_fDisplayHeight - 1.0f &&
        !ui->GetElementUnderMouse() && picked)
    {
        m_tDrag.m_bDragging = true;
        const BYTE* keys = g_pInputEngine ? g_pInputEngine->GetKeyboardState() : nullptr;
        const bool shift = g_pInputEngine && ((keys[kKeyLShift] & 0x80 && g_pInputEngine->IsWindowFocused()) ||
                                              g_pInputEngine->IsKeyDown(kKeyRShift));
        if (!shift)
            m_tSelection.Clear();
        m_tDrag.m_iAnchorColumn = column;
        m_tDrag.m_iAnchorRow = row;
        if (ui->m_bDoubleClick)
        {
            FloodSelect(m_tSelection, column, row);
            m_tDrag.m_bRectangle = false;
        }
        else
        {
            m_tSelection.SetTile(m_tSelection.m_arrTiles.count, column, row, false, 1.0f);
            m_tDrag.m_bRectangle = params && params->m_bAutoSquare;
        }
        m_tDrag.m_uCountAtStart = m_tSelection.m_arrTiles.count;
        m_tDrag.m_iColumn = column;
        m_tDrag.m_iRow = row;
        m_tSelection.TilesToBoxes();
    }
    else if (m_tDrag.m_bDragging && picked && ui->HasMouseMoved() &&
             (column != m_tDrag.m_iColumn || row != m_tDrag.m_iRow))
    {
        if (params && params->m_bAutoSquare)
        {
            m_tSelection.m_arrTiles.SetCount(std::min(m_tDrag.m_uCountAtStart, m_tSelection.m_arrTiles.count));
            const uint32_t first = m_tSelection.m_arrTiles.count;
            for (int32_t c = std::min(column, m_tDrag.m_iAnchorColumn); c <= std::max(column, m_tDrag.m_iAnchorColumn);
                 ++c)
                for (int32_t r = std::min(row, m_tDrag.m_iAnchorRow); r <= std::max(row, m_tDrag.m_iAnchorRow); ++r)
                {
                    bool present = false;
                    for (uint32_t i = 0; i < first && !present; ++i)
                        present = m_tSelection.m_arrTiles[i].m_iColumn == c && m_tSelection.m_arrTiles[i].m_iRow == r;
                    if (!present)
                        m_tSelection.m_arrTiles.Append(CQvEFloorTileSelected{c, r, 0.0f});
                }
        }
        else
        {
            int32_t c = m_tDrag.m_iColumn, r = m_tDrag.m_iRow;
            while (c != column)
            {
                c += column > c ? 1 : -1;
                m_tSelection.SetTile(m_tSelection.m_arrTiles.count, c, r, false, 1.0f);
            }
            while (r != row)
            {
                r += row > r ? 1 : -1;
                m_tSelection.SetTile(m_tSelection.m_arrTiles.count, c, r, false, 1.0f);
            }
            m_tSelection.FillEnclosed();
        }
        m_tSelection.TilesToBoxes();
        m_tDrag.m_vLastMouse = ui->m_vMouse;
        m_tDrag.m_bHasMouse = true;
        m_tDrag.m_iColumn = column;
        m_tDrag.m_iRow = row;
    }
    // Edit keys: not while a text, number or list control has the focus.
    const CQvEUIElement* focus = ui->GetFocusElement();
    const bool typing =
        focus && (focus->m_iType == CQvEUIElement::TYPE_INPUT_TEXT ||
                  focus->m_iType == CQvEUIElement::TYPE_INPUT_NUMBER || focus->m_iType == CQvEUIElement::TYPE_LIST_BOX);
    if (m_tSelection.m_arrBoxes.count == 0 || typing)
        return false;
    if (KeyPressed(kKeyReturn) || KeyPressed(kKeyNumpadEnter))
        CreateFloorOnSelection();
    else if (KeyPressed(kKeyDelete))
        RemoveFloorOnSelection();
    else if (KeyPressed(kKeyAdd))
        RaiseSelection(1);
    else if (KeyPressed(kKeySubtract))
        RaiseSelection(-1);
    else if (KeyPressed(kKeyUp))
        MoveSelection(0, 1);
    else if (KeyPressed(kKeyDown))
        MoveSelection(0, -1);
    else if (KeyPressed(kKeyLeft))
        MoveSelection(-1, 0);
    else if (KeyPressed(kKeyRight))
        MoveSelection(1, 0);
    return false;
}
