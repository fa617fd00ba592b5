// Lightning bolts of an effect.
#pragma once

#include <cstdint>

#include "core/math/QvEMath.h"
#include "effects/QvEFunctionEx.h"
#include "effects/QvESubEffect.h"

class CQvELightnings : public CQvESubEffect
{
public:
    enum LightningsType : uint32_t
    {
        LIGHTNINGS_EXPANSIVE = 0,
        LIGHTNINGS_IMPANSIVE = 1,
        LIGHTNINGS_OBJECT = 2,
    };

    CQvELightnings();
    CQvELightnings(const CQvELightnings& other);
    ~CQvELightnings() override;

    uint32_t m_uType = 0;
    CQvEColor m_tColor{0.0f, 0.0f, 0.0f, 0.0f};
    CQvEFunctionEx m_tDist;
    float m_fLength = 0.0f;
    float m_fVel = 0.0f;
    float m_fScale = 0.0f;
    float m_fMaxSystemTime = 0.0f;
    CQvEFunctionEx m_tFrequency;
    float m_fDelay = 0.0f;
};
