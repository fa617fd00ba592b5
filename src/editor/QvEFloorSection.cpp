#include "editor/QvEFloorSection.h"

#include "editor/QvEFloor.h"

int32_t CQvEFloorSection::s_iType = -1;

CQvEFloorSection::CQvEFloorSection() = default;

CQvEFloorSection::~CQvEFloorSection() = default;

void CQvEFloorSection::Rebuild(CQvEFloor& floor, const SQvEArray2D<CQvEFloorTile>& tiles, int32_t column, int32_t row,
                               int32_t width, int32_t height, float lowest)
{
    // Pending: the collision and render models of the square's floor tiles.
    (void)floor;
    (void)tiles;
    (void)lowest;
    m_aKey[0] = column;
    m_aKey[1] = row;
    m_aKey[2] = width;
    m_aKey[3] = height;
}

void CQvEFloorSection::Render() { CQvESection::Render(); }
