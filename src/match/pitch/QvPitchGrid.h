// The pitch cut into equal cells; the match files its moving objects in them.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/math/QvEMath.h"

// One cell: its index (column + columns x row), centre and half sizes, and
// the ids of the objects in it (avoidance body indices, the ball -1), kept
// ordered so that walks over a cell repeat.
struct SQvPitchCell
{
    int32_t m_iIndex = 0;
    CQvEVector3 m_vCenter{0.0f, 0.0f, 0.0f};
    float m_fHalfWidth = 0.0f;
    float m_fHalfDepth = 0.0f;
    int32_t m_iReserved = 0;
    std::set<int32_t> m_setOccupants;
};

class CQvPitchGrid
{
public:
    // Recomputes the cell sizes and, when the count changed, makes the cells
    // again, row by row.
    void Build();
    // The cell of the point (truncated toward zero), or columns x rows, one
    // past the last cell, off the grid.
    int32_t GetCellIndex(const CQvEVector3& point) const;
    // The cells of a box's corners (centre, half extents on x and z), in the
    // order (-x, +z), (+x, +z), (+x, -z), (-x, -z); a cell may repeat.
    void GetBoxCells(const CQvEVector3& centre, float halfX, float halfZ, int32_t out[4]) const;

    CQvEVector3 m_vOrigin{0.0f, 0.0f, 0.0f};
    int32_t m_iColumns = 10;
    int32_t m_iRows = 10;
    float m_fWidth = 100.0f;
    float m_fDepth = 100.0f;
    std::vector<SQvPitchCell> m_lstCells;
    float m_fCellWidth = 0.0f;
    float m_fCellDepth = 0.0f;
    float m_fInvCellWidth = 0.0f;
    float m_fInvCellDepth = 0.0f;
    int32_t m_iLastIndex = 0;
};
