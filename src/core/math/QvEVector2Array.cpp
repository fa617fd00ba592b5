#include "core/math/QvEVector2Array.h"

bool CQvEVector2Array::Bracket(float x, uint32_t& lo, uint32_t& hi, float& end) const
{
    if (count == 0)
    {
        end = 0.0f; // no curve: nothing to read
        return false;
    }
    if (x <= data[0].x || x >= data[count - 1].x)
    {
        end = x <= data[0].x ? data[0].y : data[count - 1].y;
        return false;
    }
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
    return true;
}

float CQvEVector2Array::Evaluate(float x) const
{
    uint32_t lo, hi;
    float end;
    if (!Bracket(x, lo, hi, end))
        return end;
    const CQvEVector2& a = data[lo];
    const CQvEVector2& b = data[hi];
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

float CQvEVector2Array::EvaluateStep(float x) const
{
    uint32_t lo, hi;
    float end;
    if (!Bracket(x, lo, hi, end))
        return end;
    return data[lo].y;
}
