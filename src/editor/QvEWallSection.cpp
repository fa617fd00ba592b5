#include "editor/QvEWallSection.h"

#include "editor/QvEFloor.h"

int32_t CQvEWallSection::s_iType = -1;
TQvEDArray<CQvEWallSection::Place> CQvEWallSection::s_arrPlaces;
TQvEDArray<CQvEWallSection::ProgWalls> CQvEWallSection::s_arrProgWalls;
uint32_t CQvEWallSection::s_uProgWallGroups = 0;

CQvEWallSection::CQvEWallSection() = default;

CQvEWallSection::~CQvEWallSection() = default;

void CQvEWallSection::Rebuild(CQvEFloor& floor, const SQvEArray2D<CQvEFloorTile>& tiles, int32_t column, int32_t row,
                              int32_t width, int32_t height)
{
    // Pending: both wall models of the square and their placement in the scene.
    (void)floor;
    (void)tiles;
    m_aKey[0] = column;
    m_aKey[1] = row;
    m_aKey[2] = width;
    m_aKey[3] = height;
}
