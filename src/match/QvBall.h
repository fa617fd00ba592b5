// The ball of a 3-D match.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

// Pending: moves the ball by its physics and raises the ball events.
class CQvBall : public CQvE3DObject
{
public:
    CQvBall();
    ~CQvBall() override;

    static int32_t s_iType;
};
