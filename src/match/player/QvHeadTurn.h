// The head's turn about the vertical, in the same floats as the general forms it stands for.
#pragma once

#include <cmath>

#include "core/math/QvEMath.h"

// FromAxisAngle((0, 1, 0), angle): normalised, the axis is itself, so the elements are the half
// angle's sine times 0, 1 and 0, and its cosine.
inline CQvEQuaternion VerticalTurn(float angle)
{
    const float sine = std::sin(angle * 0.5f);
    return CQvEQuaternion(0.0f * sine, sine, 0.0f * sine, std::cos(angle * 0.5f));
}

// std::remainder(angle, 6.2831853f): an angle no farther from zero than half the turn is its own.
inline float WrapTurn(float angle)
{
    constexpr float kTurn = 6.2831853f;
    return std::fabs(angle) <= kTurn * 0.5f ? angle : std::remainder(angle, kTurn);
}
