// A section of the tile floor, built from the floor's tiles.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: builds and draws the geometry of its part of the floor.
class CQvEFloorSection : public CQvE3DObject
{
public:
    CQvEFloorSection();
    ~CQvEFloorSection() override;

    static int32_t s_iType;
};
