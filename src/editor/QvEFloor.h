// The tile floor of a scene (one per scene), with the values that the floor
// editor applies to the selected tiles.
#pragma once

#include <cstdint>

#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "editor/QvEFloorArea.h"
#include "reflection/QvEPropertyMisc.h"
#include "scene/QvE3DObject.h"

// One tile of the floor's grids.
typedef int32_t CQvEFloorTile;

// Pending: builds its sections and walls from the tiles and renders the floor.
class CQvEWallStyle;

// A tile that a selection or a blocker covers.
struct CQvEFloorTileSelected
{
    int32_t m_iColumn = 0;
    int32_t m_iRow = 0;
    int32_t m_iHighlight = 0;
};

class CQvEFloor : public CQvE3DObject
{
public:
    // Where on the terrain an effect may play.
    enum TerrainBehaviour : uint32_t
    {
        TERRAIN_ALWAYS = 0,
        TERRAIN_ON_DEFAULT = 1,
        TERRAIN_OVER_WATER = 2,
        TERRAIN_UNDER_WATER = 3,
        TERRAIN_ON_WATER = 4,
        TERRAIN_ON_OIL = 5,
        TERRAIN_ON_QUICKSAND = 6,
    };

    CQvEFloor();
    ~CQvEFloor() override;

    static int32_t s_iType;
    static constexpr uint32_t WALL_STYLE_SLOTS = 7;

    // The floor that every floor query and the editor use: the first one made, until it goes.
    static CQvEFloor* GetCurrent() { return s_pCurrent; }
    // Takes the scene's wall styles, in order, that are natural or as high as
    // the walls, up to seven; the slots past the last taken repeat slot 0.
    void FillWallStyleSlots();
    // Empties every wall style slot that names the style (it is being destroyed).
    void ForgetWallStyle(const CQvEWallStyle* style);

    // A dynamic obstacle owned by a game object, with the tiles it covers
    // (worked out on its first stamping into the walk grid).
    struct SFloorBlocker
    {
        CQvE3DObject* m_pOwner = nullptr;
        TQvEDArray<CQvEFloorTileSelected> m_arrTiles;
    };

    // The tile under a world point, kept off the border tiles (column 1 to
    // columns - 2, likewise the row); false only for a grid without tiles.
    bool WorldToTile(const CQvEVector3& world, int32_t& column, int32_t& row) const;
    // The word of tile (column, row) of a grid shaped like the tiles; null outside it.
    static CQvEFloorTile* TileOf(const SQvEArray2D<CQvEFloorTile>& grid, int32_t column, int32_t row);

    CQvEVector2 m_vFrom{0.0f, 0.0f};
    CQvEVector2 m_vTileSize{0.0f, 0.0f};
    SQvEArray2D<CQvEFloorTile> m_tTilesAux;
    SQvEArray2D<CQvEFloorTile> m_tTiles;
    float m_fWallHeight = 0.0f;
    int32_t m_iSectionSize = 0;
    CQvEString m_DefaultMood;
    CQvEString m_DefaultAction;
    bool m_bRenderPits = false;
    float m_fQuicksandSpeed = 0.0f;
    float m_fLavaEmissiveFactor = 0.0f;
    int32_t m_iVersion = 0;
    CQvEFloorArea m_tAreaHidden;
    // Applied by the floor editor to the selected tiles.
    uint32_t m_uTilesFloorTex = 0;
    uint32_t m_uTilesWallStyle = 0;
    float m_fTilesHeight = 0.0f;
    bool m_bTilesLit = false;
    bool m_bTilesQuicksand = false;

    // The styles that a tile's style slot names; empty until the floor fills them.
    CQvEWallStyle* m_apWallStyleSlots[WALL_STYLE_SLOTS] = {};
    float m_fPrevWallHeight = 0.0f;
    CQvEFloorArea m_tSelection;
    // The tiles with the blockers stamped in: what things moving on the floor read.
    SQvEArray2D<CQvEFloorTile> m_tWalkGrid;
    TQvEDArray<SFloorBlocker> m_arrBlockers;
    bool m_bWalkRefresh = false;
    float m_fWalkRefreshTimer = 0.0f;
    // First and last column and row that the camera sees.
    int32_t m_aVisibleWindow[4] = {};
    // The ripple grids must be reset from the tiles.
    bool m_bWaterDirty = true;
    // Quicksand ripples, two cells a tile each way: two buffers and the blend.
    SQvEArray2D<int16_t> m_aRipples[3];
    // The next ReInit and FrameMove do the full work.
    bool m_bFirstFrame = true;
    bool m_bColourMapDirty = true;

private:
    static CQvEFloor* s_pCurrent;
};
