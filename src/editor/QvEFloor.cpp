#include "editor/QvEFloor.h"

#include "editor/QvEEditorHelpers.h"
#include "editor/QvEFloorTile.h"
#include "editor/QvEWallStyle.h"
#include "render/QvEEditPath.h"
#include "scene/QvEScene.h"

namespace {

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

} // namespace

int32_t CQvEFloor::s_iType = -1;
CQvEFloor* CQvEFloor::s_pCurrent = nullptr;

CQvEFloor::CQvEFloor()
{
    // A new floor: 256 x 256 tiles at height 0 without floor, one unit a tile.
    m_vTileSize = CQvEVector2(1.0f, 1.0f);
    m_tTiles.Resize(256, 256);
    for (uint32_t i = 0; i < m_tTiles.CellCount(); ++i)
        m_tTiles.m_pCells[i] = static_cast<CQvEFloorTile>(QVE_FLOOR_TILE_DEFAULT);
    if (!s_pCurrent)
    {
        s_pCurrent = this;
        CQvEPropertyPath::CEditPath::s_pfnGroundHeight = &FloorGroundHeight;
    }
}

CQvEFloor::~CQvEFloor()
{
    if (s_pCurrent == this)
    {
        s_pCurrent = nullptr;
        CQvEPropertyPath::CEditPath::s_pfnGroundHeight = nullptr;
    }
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

void CQvEFloor::FillWallStyleSlots()
{
    uint32_t taken = 0;
    const TQvEDArray<CQvEGenericObject*>* styles =
        CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->GetObjects(CQvEWallStyle::s_iType) : nullptr;
    for (uint32_t i = 0; styles && i < styles->count && taken < WALL_STYLE_SLOTS; ++i)
    {
        auto* style = static_cast<CQvEWallStyle*>((*styles)[i]);
        if (style && (style->m_bNatural || style->m_fHeight == m_fWallHeight))
            m_apWallStyleSlots[taken++] = style;
    }
    // With none taken, slot 0 keeps what an earlier fill put there.
    for (uint32_t k = taken == 0 ? 1 : taken; k < WALL_STYLE_SLOTS; ++k)
        m_apWallStyleSlots[k] = m_apWallStyleSlots[0];
}

void CQvEFloor::ForgetWallStyle(const CQvEWallStyle* style)
{
    for (CQvEWallStyle*& slot : m_apWallStyleSlots)
        if (slot == style)
            slot = nullptr;
}
