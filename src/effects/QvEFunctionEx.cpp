#include "effects/QvEFunctionEx.h"

#include <cfloat>

CQvEFunctionEx::CQvEFunctionEx(float value, float random) : m_fValue(value), m_fRandom(random)
{
    m_tFunction.Append(CQvEVector2(0.0f, value));
}

CQvEColorFunctionEx::CQvEColorFunctionEx(const CQvEColor& value) : m_tValue(value)
{
    m_tFunction.SetConstantColor(value);
}

namespace {

// The factor that carries the last key time onto the duration; 0 when the curve stays.
float StretchFactor(uint32_t keys, float lastTime, float duration)
{
    if (keys < 2 || !(duration > FLT_EPSILON) || duration == lastTime || lastTime == 0.0f)
        return 0.0f;
    return duration / lastTime;
}

} // namespace

void QvEStretchKeyTimes(CQvEVector2Array& curve, float duration)
{
    const float factor = curve.count ? StretchFactor(curve.count, curve[curve.count - 1].x, duration) : 0.0f;
    if (factor == 0.0f)
        return;
    for (CQvEVector2& key : curve)
        key.x *= factor;
}

void QvEStretchKeyTimes(CQvEColorFunction& curve, float duration)
{
    TQvEDArray<CQvEColorFunction::CColorTime>& keys = curve.m_arrColors;
    const float factor = keys.count ? StretchFactor(keys.count, keys[keys.count - 1].m_fTime, duration) : 0.0f;
    if (factor == 0.0f)
        return;
    for (CQvEColorFunction::CColorTime& key : keys)
        key.m_fTime *= factor;
}
