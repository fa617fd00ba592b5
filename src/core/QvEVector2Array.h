#pragma once
// A curve of (x, y) points sorted by ascending x.
#include "core/QvEDArray.h"
#include "core/QvEMath.h"

class CQvEVector2Array : public TQvEDArray<CQvEVector2>
{
public:
    // Piecewise-linear value at x; the end values hold beyond the ends.
    float Evaluate(float x) const;
    // The value of the last point strictly left of x (the first point's at
    // or before the start, the last point's at or beyond the end).
    float EvaluateStep(float x) const;

private:
    // Indices of the points around x, for x strictly inside the curve.
    void Bracket(float x, uint32_t& lo, uint32_t& hi) const;
};
