#include "match/QvPitchGrid.h"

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
