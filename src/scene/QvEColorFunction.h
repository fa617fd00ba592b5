// A colour that changes over time: keys of a time and a colour.
#pragma once

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

class CQvEColorFunction
{
public:
    class CColorTime
    {
    public:
        float m_fTime = 0.0f;
        CQvEColor m_tColor{0.0f, 0.0f, 0.0f, 0.0f};
    };

    // Two keys, at time 0 and time 1, both with the colour.
    void SetConstantColor(const CQvEColor& color);

    TQvEDArray<CColorTime> m_arrColors;
};
