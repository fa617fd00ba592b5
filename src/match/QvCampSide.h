// One half of the pitch: its goal, areas, landmarks and set-piece tables.
#pragma once

#include "core/QvEMath.h"

// One half of the pitch with its goal, areas and set-piece tables.
class CQvCampSide
{
public:
    virtual ~CQvCampSide() = default;
    // Whether the point lies in this side's big (penalty) area.
    virtual bool IsInAreaBig(const CQvEVector3& point) const;
    // Whether the ball lies in this side's penalty area.
    virtual bool IsBallInPenaltyArea() const;
};
