#include "editor/QvEFloor.h"

#include "editor/QvEFloorTile.h"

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
        s_pCurrent = this;
}

CQvEFloor::~CQvEFloor()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void CQvEFloor::ForgetWallStyle(const CQvEWallStyle* style)
{
    for (CQvEWallStyle*& slot : m_apWallStyleSlots)
        if (slot == style)
            slot = nullptr;
}
