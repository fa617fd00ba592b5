#include "effects/QvEFunctionEx.h"

CQvEFunctionEx::CQvEFunctionEx(float value, float random) : m_fValue(value), m_fRandom(random)
{
    m_tFunction.Append(CQvEVector2(0.0f, value));
}

CQvEColorFunctionEx::CQvEColorFunctionEx(const CQvEColor& value) : m_tValue(value)
{
    m_tFunction.SetConstantColor(value);
}
