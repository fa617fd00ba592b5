#include "match/pitch/QvPitchGrid.h"

#include <cstddef>

void CQvPitchGrid::Build()
{
    if (m_iColumns <= 0 || m_iRows <= 0)
    {
        m_lstCells.clear();
        m_iLastIndex = -1;
        return;
    }
    m_fCellWidth = m_fWidth / static_cast<float>(m_iColumns);
    m_fCellDepth = m_fDepth / static_cast<float>(m_iRows);
    m_fInvCellWidth = 1.0f / m_fCellWidth;
    m_fInvCellDepth = 1.0f / m_fCellDepth;
    const int32_t cells = m_iColumns * m_iRows;
    m_iLastIndex = cells - 1;
    if (m_lstCells.size() == static_cast<std::size_t>(cells))
        return;
    m_lstCells.clear();
    m_lstCells.reserve(static_cast<std::size_t>(cells));
    for (int32_t r = 0; r < m_iRows; ++r)
        for (int32_t c = 0; c < m_iColumns; ++c)
        {
            SQvPitchCell& cell = m_lstCells.emplace_back();
            cell.m_iIndex = m_iColumns * r + c;
            cell.m_vCenter =
                CQvEVector3(m_vOrigin.x + static_cast<float>(c) * m_fCellWidth + m_fCellWidth / 2.0f, m_vOrigin.y,
                            m_vOrigin.z + static_cast<float>(r) * m_fCellDepth + m_fCellDepth / 2.0f);
            cell.m_fHalfWidth = m_fCellWidth / 2.0f;
            cell.m_fHalfDepth = m_fCellDepth / 2.0f;
        }
}

int32_t CQvPitchGrid::GetCellIndex(const CQvEVector3& point) const
{
    const float column = (point.x - m_vOrigin.x) * m_fInvCellWidth;
    const float row = (point.z - m_vOrigin.z) * m_fInvCellDepth;
    // Compared as floats first: a far point must not overflow the conversion.
    if (column >= 0.0f && row >= 0.0f && column < static_cast<float>(m_iColumns) && row < static_cast<float>(m_iRows))
    {
        const int32_t c = static_cast<int32_t>(column), r = static_cast<int32_t>(row);
        if (c < m_iColumns && r < m_iRows)
            return c + m_iColumns * r;
    }
    return m_iColumns * m_iRows;
}

void CQvPitchGrid::GetBoxCells(const CQvEVector3& centre, float halfX, float halfZ, int32_t out[4]) const
{
    out[0] = GetCellIndex(CQvEVector3(centre.x - halfX, centre.y, centre.z + halfZ));
    out[1] = GetCellIndex(CQvEVector3(centre.x + halfX, centre.y, centre.z + halfZ));
    out[2] = GetCellIndex(CQvEVector3(centre.x + halfX, centre.y, centre.z - halfZ));
    out[3] = GetCellIndex(CQvEVector3(centre.x - halfX, centre.y, centre.z - halfZ));
}
