#include "core/QvEVector2Array.h"

void CQvEVector2Array::Bracket(float x, uint32_t& lo, uint32_t& hi) const
{
    lo = 0;
    hi = count - 1;
    uint32_t mid = hi / 2;
    while (mid != lo)
    {
        if (x <= data[mid].x)
            hi = mid;
        else
            lo = mid;
        mid = (lo + hi) / 2;
    }
}

float CQvEVector2Array::Evaluate(float x) const
{
    if (count == 0)
        return 0.0f; // no curve: nothing to read
    if (x <= data[0].x)
        return data[0].y;
    if (x >= data[count - 1].x)
        return data[count - 1].y;
    uint32_t lo, hi;
    Bracket(x, lo, hi);
    const CQvEVector2& a = data[lo];
    const CQvEVector2& b = data[hi];
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

float CQvEVector2Array::EvaluateStep(float x) const
{
    if (count == 0)
        return 0.0f;
    if (x <= data[0].x)
        return data[0].y;
    if (x >= data[count - 1].x)
        return data[count - 1].y;
    uint32_t lo, hi;
    Bracket(x, lo, hi);
    return data[lo].y;
}
