// An area of the floor as a list of rectangles.
#pragma once

#include "core/QvEDArray.h"
#include "core/QvEMath.h"

class CQvEFloorArea
{
public:
    TQvEDArray<CQvEBox2> m_arrBoxes;
};
