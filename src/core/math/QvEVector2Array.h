#pragma once
// A curve of (x, y) points sorted by ascending x.
#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

class CQvEVector2Array : public TQvEDArray<CQvEVector2>
{
public:
    // Piecewise-linear value at x; the end values hold beyond the ends.
    float Evaluate(float x) const;
    // The value of the last point strictly left of x (the first point's at
    // or before the start, the last point's at or beyond the end).
    float EvaluateStep(float x) const;

private:
    // The indices of the points around x; false, with the end value, when x
    // lies at or beyond an end of the curve.
    bool Bracket(float x, uint32_t& lo, uint32_t& hi, float& end) const;
};
