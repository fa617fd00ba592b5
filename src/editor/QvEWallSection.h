// A section of the walls around the tile floor.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: builds and draws the walls of its part of the floor.
class CQvEWallSection : public CQvE3DObject
{
public:
    CQvEWallSection();
    ~CQvEWallSection() override;

    static int32_t s_iType;
};
