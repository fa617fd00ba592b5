#include "editor/floor/QvEFloor.h"

#include <algorithm>
#include <cmath>

#include "audio/QvEJukebox.h"
#include "core/QvELog.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "editor/floor/QvEFloorParams.h"
#include "editor/floor/QvEWallStyle.h"
#include "reflection/QvEObjectDesc.h"
#include "render/QvEEditPath.h"
#include "scene/QvEObjectContainer.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"

namespace {

constexpr uint32_t kDefaultGrid = 256;
constexpr int32_t kDefaultSectionSize = 32;
// Four times the default floor's tiles, and its sections: past these a floor
// is damaged data, not a level. A load builds every section, a scene object
// looked up among all the others, so its work grows with the tiles and with
// the square of the sections (a few bytes asking for 4096 x 4096 tiles took
// minutes).
constexpr uint32_t kMaxGridSide = 512;
constexpr uint64_t kMaxSections = 256;
// Four bytes of colour-map vertex: x, y, z, rhw and the colour.
constexpr uint32_t kColourMapVertexBytes = 20;
constexpr uint32_t kColourMapBlock = 64;
constexpr uint32_t kFloorTypeFlag = 0x8000;

// The editor's path drawing stands its drop lines on the current floor.
float FloorGroundHeight(float x, float z) { return GetFloorTileHeightAt(CQvEVector3(x, 0.0f, z)); }

// trunc((value - from) / size), then into [1, count - 2] (into the grid when it is narrower).
int32_t TileIndex(float value, float from, float size, uint32_t count)
{
    const float f = (value - from) / size;
    const int32_t last = count >= 3 ? static_cast<int32_t>(count) - 2 : static_cast<int32_t>(count) - 1;
    const int32_t first = count >= 3 ? 1 : 0;
    // Compared as floats first: NaN and values past the int range never reach the conversion.
    if (!(f >= static_cast<float>(first)))
        return first;
    if (f >= static_cast<float>(last))
        return last;
    return static_cast<int32_t>(f);
}

// What the scene asks of the floor: objects that stand on it as blockers of the walk grid.
void InstallSceneHooks()
{
    g_tSceneHooks.floorExists = [] { return CQvEFloor::GetCurrent() != nullptr; };
    g_tSceneHooks.floorUpdate = [](CQvE3DObject* object) {
        if (CQvEFloor* floor = CQvEFloor::GetCurrent())
            if (object && (object->m_uObjectFlags & CQvE3DObject::OBJ_IN_FLOOR) && object != floor)
                floor->AddBlocker(object);
    };
    g_tSceneHooks.floorRemove = [](CQvE3DObject* object) {
        if (CQvEFloor* floor = CQvEFloor::GetCurrent())
            floor->RemoveBlocker(object);
    };
    g_tSceneHooks.floorMarkRebuild = [] {
        if (CQvEFloor* floor = CQvEFloor::GetCurrent())
            floor->m_bFirstFrame = true;
    };
    g_tSceneHooks.floorHeightAt = [](float x, float z) { return GetFloorHeightAt(CQvEVector3(x, 0.0f, z)); };
}

void RemoveSceneHooks()
{
    g_tSceneHooks.floorExists = nullptr;
    g_tSceneHooks.floorUpdate = nullptr;
    g_tSceneHooks.floorRemove = nullptr;
    g_tSceneHooks.floorMarkRebuild = nullptr;
    g_tSceneHooks.floorHeightAt = nullptr;
}

} // namespace

int32_t CQvEFloor::s_iType = -1;
CQvEFloor* CQvEFloor::s_pCurrent = nullptr;
TQvEDArray<int32_t> CQvEFloor::s_arrFloorTypes;

CQvEFloor::CQvEFloor() : m_tBeetles(this)
{
    // A new floor: 256 x 256 tiles at height 0 without floor, one unit a tile.
    m_vTileSize = CQvEVector2(1.0f, 1.0f);
    m_tTiles.Resize(kDefaultGrid, kDefaultGrid);
    for (uint32_t i = 0; i < m_tTiles.CellCount(); ++i)
        m_tTiles.m_pCells[i] = CQvEFloorTile(QVE_FLOOR_TILE_DEFAULT);
    if (!s_pCurrent)
    {
        s_pCurrent = this;
        CQvEPropertyPath::CEditPath::s_pfnGroundHeight = &FloorGroundHeight;
        InstallSceneHooks();
    }
}

CQvEFloor::~CQvEFloor()
{
    m_tColourMapIndices.Release();
    m_tColourMap.Release();
    if (s_pCurrent == this)
    {
        g_tQvEFloorColour = CQvETexture();
        s_pCurrent = nullptr;
        CQvEPropertyPath::CEditPath::s_pfnGroundHeight = nullptr;
        RemoveSceneHooks();
    }
}

void CQvEFloor::ReleaseDeviceResources()
{
    m_tColourMap.Release();
    m_tBeetles.ReleaseTargets();
    if (s_pCurrent == this)
        g_tQvEFloorColour = CQvETexture();
    m_bFirstFrame = true;
    m_bColourMapDirty = true;
}

void CQvEFloor::RefreshForVideoQuality()
{
    ReleaseDeviceResources();
    ReInit();
}

void CQvEFloor::OnResetDevice()
{
    CQvE3DObject::OnResetDevice();
    m_tColourMapIndices.Release();
    CreateGridIndexBuffer(m_tColourMapIndices, kColourMapBlock, kColourMapBlock);
    m_bColourMapDirty = true;
    BakeColourMap();
}

bool CQvEFloor::IsLoaded() const
{
    if (!CQvE3DObject::IsLoaded())
        return false;
    return const_cast<CQvEShader&>(m_tShaderGodRays).IsLoaded();
}

const CQvEFloorTile& CQvEFloor::ClampedTile(const SQvEArray2D<CQvEFloorTile>& grid, int32_t column, int32_t row) const
{
    const int32_t c = std::clamp(column, 0, static_cast<int32_t>(grid.m_uCols) - 1);
    const int32_t r = std::clamp(row, 0, static_cast<int32_t>(grid.m_uRows) - 1);
    return grid.m_pCells[static_cast<size_t>(c) * grid.m_uRows + static_cast<uint32_t>(r)];
}

bool CQvEFloor::WorldToTile(const CQvEVector3& world, int32_t& column, int32_t& row) const
{
    if (m_tTiles.CellCount() == 0)
    {
        column = row = 0;
        return false;
    }
    column = TileIndex(world.x, m_vFrom.x, m_vTileSize.x, m_tTiles.m_uCols);
    row = TileIndex(world.z, m_vFrom.y, m_vTileSize.y, m_tTiles.m_uRows);
    return true;
}

CQvEFloorTile* CQvEFloor::TileOf(const SQvEArray2D<CQvEFloorTile>& grid, int32_t column, int32_t row)
{
    if (grid.CellCount() == 0 || column < 0 || row < 0 || static_cast<uint32_t>(column) >= grid.m_uCols ||
        static_cast<uint32_t>(row) >= grid.m_uRows)
        return nullptr;
    return &grid.m_pCells[static_cast<size_t>(column) * grid.m_uRows + static_cast<uint32_t>(row)];
}

// --- re-initialisation ----------------------------------------------------------------------

namespace {

// A stored grid that no floor operation can use is replaced by a new floor's.
bool RepairStoredFields(CQvEFloor& floor)
{
    bool repaired = false;
    if (floor.m_tTiles.CellCount() == 0 || floor.m_tTiles.m_uCols < 3 || floor.m_tTiles.m_uRows < 3 ||
        floor.m_tTiles.m_uCols > kMaxGridSide || floor.m_tTiles.m_uRows > kMaxGridSide)
    {
        floor.m_tTiles.Resize(0, 0);
        floor.m_tTiles.Resize(kDefaultGrid, kDefaultGrid);
        for (uint32_t i = 0; i < floor.m_tTiles.CellCount(); ++i)
            floor.m_tTiles.m_pCells[i] = CQvEFloorTile(QVE_FLOOR_TILE_DEFAULT);
        repaired = true;
    }
    if (!(floor.m_vTileSize.x > 0.0f) || !(floor.m_vTileSize.y > 0.0f) || !std::isfinite(floor.m_vTileSize.x) ||
        !std::isfinite(floor.m_vTileSize.y))
    {
        floor.m_vTileSize = CQvEVector2(1.0f, 1.0f);
        repaired = true;
    }
    if (!std::isfinite(floor.m_vFrom.x) || !std::isfinite(floor.m_vFrom.y))
    {
        floor.m_vFrom = CQvEVector2(0.0f, 0.0f);
        repaired = true;
    }
    const auto sections = [&floor](uint64_t side) {
        return ((floor.m_tTiles.m_uCols + side - 1) / side) * ((floor.m_tTiles.m_uRows + side - 1) / side);
    };
    if (floor.m_iSectionSize < 1 || sections(static_cast<uint64_t>(floor.m_iSectionSize)) > kMaxSections)
    {
        floor.m_iSectionSize = kDefaultSectionSize;
        repaired = true;
    }
    if (!std::isfinite(floor.m_fWallHeight))
    {
        floor.m_fWallHeight = 5.0f;
        repaired = true;
    }
    return repaired;
}

} // namespace

void CQvEFloor::RebuildAll()
{
    CQvEObjectEditorCommandFloor command(*this, false);
    command.Redo();
}

void CQvEFloor::ReInit()
{
    CQvE3DObject::ReInit();
    if (RepairStoredFields(*this))
        LogPrintf("#\xA1[CQvEFloor] El suelo '%s' tiene datos dañados; se usan los valores por defecto.\n",
                  GetName().c_str());
    const float width = static_cast<float>(m_tTiles.m_uCols) * m_vTileSize.x;
    const float depth = static_cast<float>(m_tTiles.m_uRows) * m_vTileSize.y;
    m_tFloorBox =
        CQvEBox(CQvEVector3(m_vFrom.x, -64.0f, m_vFrom.y), CQvEVector3(m_vFrom.x + width, 63.5f, m_vFrom.y + depth));
    m_tWorldBox = m_tFloorBox;
    if (s_pCurrent == this)
        g_tSceneWorldBox = m_tFloorBox;
    if (CQvEScene* scene = CQvEScene::s_pCurrent; scene && scene->ContainsObject(this))
        scene->InsertInContainer(this);
    m_tAreaHidden.BoxesToTiles();

    m_tShaderSelected.Load("floor_selected");
    m_tShaderGodRays.Load("floor_godrays");
    static const char* const kEffects[5] = {"editor_create_floor", "editor_remove_floor", "editor_move_floor",
                                            "editor_tex_floor", "editor_tex_walls"};
    for (uint32_t i = 0; i < 5; ++i)
        m_atEditorEffects[i].Load(kEffects[i]);

    if (!m_tColourMapVertices.m_pBuffer)
    {
        m_tColourMapVertices.Create((kColourMapBlock + 1) * (kColourMapBlock + 1) * kColourMapVertexBytes, true);
        CreateGridIndexBuffer(m_tColourMapIndices, kColourMapBlock, kColourMapBlock);
    }

    const uint32_t rippleCols = m_tTiles.m_uCols * 2, rippleRows = m_tTiles.m_uRows * 2;
    for (SQvEArray2D<int16_t>& grid : m_aRipples)
        grid.Resize(rippleCols, rippleRows);
    m_uRippleBuffer = 1;
    m_bQuicksandMoving = false;
    m_bQuicksandMovingDrawn = false;
    for (int32_t& w : m_aVisibleWindow)
        w = 0;
    m_fWalkRefreshTimer = QV_FLOAT_MAX;

    if (!m_bFirstFrame && m_fWallHeight != m_fPrevWallHeight)
    {
        FillWallStyleSlots();
        const uint32_t code = FloorHeightCode(m_fWallHeight);
        for (uint32_t i = 0; i < m_tTiles.CellCount(); ++i)
            if (!m_tTiles.m_pCells[i].HasFloor())
                m_tTiles.m_pCells[i].SetHeightCode(code);
        RebuildAll();
    }
    m_fPrevWallHeight = m_fWallHeight;

    static bool s_bTypesCollected = false;
    if (!s_bTypesCollected)
    {
        s_bTypesCollected = true;
        for (int t = 0; t < CQvEObjectDesc::GetTypeCount(); ++t)
            if (const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(t); desc && (desc->m_uFlags & kFloorTypeFlag))
                s_arrFloorTypes.Append(t);
    }

    if (m_bFirstFrame)
    {
        if (m_iVersion < 5)
            UpgradeTiles();
        m_iVersion = 5;
        FillWallStyleSlots();
        RebuildAll();
        RefreshWater();
        ComputeEdgeDistances();
        if (CQvEScene* scene = CQvEScene::s_pCurrent)
        {
            const TQvEDArray<CQvEGenericObject*>* players = scene->GetObjects(CQvEJukebox::s_iType);
            if (players && players->count > 0 && (*players)[0])
                static_cast<CQvEJukebox*>((*players)[0])->SetMood(m_DefaultMood.c_str(), false);
        }
    }
}

void CQvEFloor::UpgradeTiles()
{
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    uint32_t add[3] = {0, 0, 0};
    if (params)
        params->GetAddLayers(add);
    const int32_t version = m_iVersion;
    for (uint32_t c = 0; c < m_tTiles.m_uCols; ++c)
        for (uint32_t r = 0; r < m_tTiles.m_uRows; ++r)
        {
            CQvEFloorTile& tile = m_tTiles.m_pCells[static_cast<size_t>(c) * m_tTiles.m_uRows + r];
            if (tile.Height() > 14.9f)
                tile.MakeWall(*this);
            if (!tile.HasFloor())
                continue;
            uint32_t tex = tile.Texture();
            if (version == 0 && tex > 4)
                ++tex;
            if (version < 2 && tex > 6)
                ++tex;
            if (version < 3 && tex >= 8)
                ++tex;
            if (version < 4 && tex > 11)
                tex = 0;
            tile.SetTexture(tex);
            if (version < 5 && !tile.IsPit() && !tile.IsLava())
            {
                for (int32_t layer = 2; layer >= 0; --layer)
                {
                    uint32_t count = 0;
                    for (int32_t d = 0; d < 4; ++d)
                        if (ClampedTile(m_tTiles, static_cast<int32_t>(c) + (d & 1), static_cast<int32_t>(r) + (d >> 1))
                                .MaskLevel(static_cast<uint32_t>(layer)) == 3)
                            ++count;
                    if (count >= 3)
                    {
                        tile.SetTexture(add[layer]);
                        break;
                    }
                }
            }
        }
}

// --- the editor ---------------------------------------------------------------------------

void CQvEFloor::OnEditorSelect()
{
    m_tSelection.m_arrTiles.SetCount(0);
    m_tDrag = SSelectionDrag();
    m_tDrag.m_bRectangle = false;
}

void CQvEFloor::OnEditorDeselect()
{
    m_tSelection.m_arrTiles.SetCount(0);
    RefreshWater();
    ComputeEdgeDistances();
    RefreshFloorObjects();
    // The create, remove and object-choice buttons show again only when the
    // floor's panel is refreshed.
    if (CQvEObjectDesc* desc = GetTypeEntry())
        for (const char* name : {"crear_suelo", "borrar_suelo", "selecciona_objetos"})
        {
            CQvEPropertyInstance* field = nullptr;
            if (desc->FindField(name, &field) && field)
                field->m_uFlags |= CQvEPropertyInstance::FLAG_NO_SCENE_STATE;
        }
}
