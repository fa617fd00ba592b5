// An area of the current floor, held twice over: as rectangles in world x
// and z (the stored form) and as the list of the tiles they cover (the
// working form the tile brush builds). The editor's selection, the hidden
// part of the floor and the tutorial's floor conditions are areas.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

// A tile that a selection or a blocker covers, with its highlight (0 to 1,
// lowered by the editor over time).
struct CQvEFloorTileSelected
{
    int32_t m_iColumn = 0;
    int32_t m_iRow = 0;
    float m_fHighlight = 0.0f;
};

class CQvEFloorArea
{
public:
    // Tiles from the boxes, each once, ordered by row and column.
    void BoxesToTiles();
    // Every box n tiles larger on each side, then the tiles again.
    void Grow(uint32_t n);
    // Boxes from the tiles by greedy rectangles.
    void TilesToBoxes();
    // Boxes from the tiles, the tiles on the set's border getting boxes of
    // their own unless only the interior is asked for.
    void TilesToBoxesWithBorder(bool interiorOnly);
    // Takes the rectangle (min x, min z, max x, max z) out of the boxes.
    void Subtract(const CQvEBox2& rect);
    void AppendBoxes(const CQvEFloorArea& other);
    bool ContainsTile(int32_t column, int32_t row) const;
    // One box, as a prism from y0 to y1, holds the whole box.
    bool ContainsBox(const CQvEBox& box, float y0, float y1) const;
    void GetBounds3D(CQvEBox& out, float y0, float y1) const;
    // Some box, as a prism from y0 to y1, is in the current camera's view.
    bool IsVisible(float y0, float y1) const;
    // The nearest point of the boxes' prisms; (0, 0, 0) without boxes.
    void NearestPoint(const CQvEVector3& point, float y0, float y1, CQvEVector3& out) const;

    // Extremes of the tiles (an empty list gives the largest int as minimum
    // and the smallest as maximum).
    void GetTileBounds(int32_t& minColumn, int32_t& minRow, int32_t& maxColumn, int32_t& maxRow) const;
    // Looks for the tile among the first `limit` entries: removes it (the
    // last entry taking its place) or appends it; true when the list changed.
    bool SetTile(uint32_t limit, int32_t column, int32_t row, bool remove, float highlight);
    bool AddTile(int32_t column, int32_t row, bool remove);
    // Adds every tile that the listed tiles enclose, ring by ring.
    void FillEnclosed();
    void Clear();

    TQvEDArray<CQvEBox2> m_arrBoxes;
    TQvEDArray<CQvEFloorTileSelected> m_arrTiles;
    CQvEBox2 m_tBounds{QV_FLOAT_MAX, QV_FLOAT_MAX, -QV_FLOAT_MAX, -QV_FLOAT_MAX};

private:
    void ComputeBounds();
};
