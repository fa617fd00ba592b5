// The floor surface of one square of the floor's grid.
#pragma once

#include <cstdint>

#include "editor/floor/QvEFloorTile.h"
#include "editor/floor/QvESection.h"
#include "reflection/QvEPropertyMisc.h"

class CQvEFloor;

class CQvEFloorSection : public CQvESection
{
public:
    // The ripple cell that moves one vertex of the render model (two cells a tile and axis).
    struct Tile
    {
        uint16_t m_uColumn = 0;
        uint16_t m_uRow = 0;
    };

    CQvEFloorSection();
    ~CQvEFloorSection() override;

    static int32_t s_iType;

    // Both models of the square from the floor's tiles.
    void Rebuild(CQvEFloor& floor, const SQvEArray2D<CQvEFloorTile>& tiles, int32_t column, int32_t row, int32_t width,
                 int32_t height, float lowest);
    void Render() override;

    // Entry k is the ripple cell of vertex k of the render model.
    TQvEDArray<Tile> m_arrRippleCells;
    int32_t m_iRippleIndexCount = 0;
    bool m_bQuicksand = false;

private:
    void BuildModel(CQvEFloor& floor, const SQvEArray2D<CQvEFloorTile>& tiles, CQvEModel& model, bool coarse,
                    float lowest);
};
