// Values of the effects that vary: a base value with a random spread and a
// curve over the effect's time, and a colour with a colour curve.
#pragma once

#include "core/math/QvEMath.h"
#include "core/math/QvEVector2Array.h"
#include "scene/QvEColorFunction.h"

class CQvEFunctionEx
{
public:
    CQvEFunctionEx() = default;
    // The value with the curve holding the single point (0, value).
    CQvEFunctionEx(float value, float random);

    float m_fValue = 0.0f;
    float m_fRandom = 0.0f;
    CQvEVector2Array m_tFunction;
};

class CQvEColorFunctionEx
{
public:
    CQvEColorFunctionEx() = default;
    // The colour with a curve of two keys, at 0 and 1, both of that colour.
    explicit CQvEColorFunctionEx(const CQvEColor& value);

    CQvEColor m_tValue{0.0f, 0.0f, 0.0f, 0.0f};
    CQvEColorFunction m_tFunction;
};

// Stretches a curve over an effect's duration: every key time is multiplied
// by duration / last key time. A curve of fewer than two keys, a duration of
// FLT_EPSILON or less, or one equal to the last key time stays as it is (as
// does a curve whose last key sits at time 0, which no factor can stretch).
void QvEStretchKeyTimes(CQvEVector2Array& curve, float duration);
void QvEStretchKeyTimes(CQvEColorFunction& curve, float duration);
