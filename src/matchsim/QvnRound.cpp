#include "matchsim/QvnRound.h"

#include <cmath>

int32_t Round(float x)
{
    float r = x > 0.0f ? std::floor(x + 0.5f) : std::ceil(x - 0.5f);
    if (std::isnan(r))
        return 0;
    if (r >= 2147483647.0f)
        return INT32_MAX;
    if (r <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(r);
}
