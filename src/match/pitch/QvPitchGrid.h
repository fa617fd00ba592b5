// The pitch cut into equal cells; the match files its moving objects in them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/QvEMath.h"

// The ids of one cell's objects, ascending and each once. A cell holds a few,
// and every player files each corner of his square again every frame: a
// sorted array answers that without a tree's walk or a node.
class CQvPitchOccupants
{
public:
    using const_iterator = std::vector<int32_t>::const_iterator;

    // True when the id was not there.
    bool insert(int32_t id)
    {
        const auto at = std::lower_bound(m_arrIds.begin(), m_arrIds.end(), id);
        if (at != m_arrIds.end() && *at == id)
            return false;
        m_arrIds.insert(at, id);
        return true;
    }
    // The number removed (0 or 1).
    size_t erase(int32_t id)
    {
        const auto at = std::lower_bound(m_arrIds.begin(), m_arrIds.end(), id);
        if (at == m_arrIds.end() || *at != id)
            return 0;
        m_arrIds.erase(at);
        return 1;
    }
    size_t count(int32_t id) const { return std::binary_search(m_arrIds.begin(), m_arrIds.end(), id) ? 1 : 0; }
    size_t size() const { return m_arrIds.size(); }
    bool empty() const { return m_arrIds.empty(); }
    void clear() { m_arrIds.clear(); }
    const_iterator begin() const { return m_arrIds.begin(); }
    const_iterator end() const { return m_arrIds.end(); }

private:
    std::vector<int32_t> m_arrIds;
};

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
    CQvPitchOccupants m_setOccupants;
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
