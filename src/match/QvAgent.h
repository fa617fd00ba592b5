// What steering and pursuit code asks of a moving match object, the ball or
// a footballer.
#pragma once

#include "core/math/QvEMath.h"

class CQvAgent
{
public:
    virtual ~CQvAgent() = default;
    virtual const CQvEVector3& GetPosition() const = 0;
    // A unit direction: the ball's direction of travel, a player's facing.
    virtual const CQvEVector3& GetVelocity() const = 0;
    virtual float GetSpeed() const = 0;
    virtual float GetMaxSpeed() const = 0;
};
