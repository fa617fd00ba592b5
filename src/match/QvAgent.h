// What steering and pursuit code asks of a moving match object, the ball or
// a footballer.
#pragma once

#include "core/QvEMath.h"

class CQvAgent
{
public:
    virtual ~CQvAgent() = default;
    virtual const CQvEVector3& GetPosition() const = 0;
    // Unit direction of movement.
    virtual const CQvEVector3& GetHeading() const = 0;
    virtual float GetSpeed() const = 0;
    virtual float GetMaxSpeed() const = 0;
};
