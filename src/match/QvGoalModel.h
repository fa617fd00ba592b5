// A goal of a 3-D match, with its net.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: draws the goal and moves its net.
class CQvGoalModel : public CQvE3DObject
{
public:
    CQvGoalModel();
    ~CQvGoalModel() override;

    static int32_t s_iType;
};
