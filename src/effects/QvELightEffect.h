// A point light of an effect with a varying colour and range.
#pragma once

#include <cstdint>

#include "core/math/QvEMath.h"
#include "effects/QvEFunctionEx.h"
#include "effects/QvESubEffect.h"

class CQvELightEffect : public CQvESubEffect
{
public:
    CQvELightEffect();
    CQvELightEffect(const CQvELightEffect& other);
    ~CQvELightEffect() override;

    // After reading: stretches the key times of its two curves to its duration.
    void AfterRead();

    CQvEVector3 m_vRelPos{0.0f, 0.0f, 0.0f};
    float m_fMaxSystemTime = 0.0f;
    bool m_bLoop = false;
    CQvEFunctionEx m_tColorIntensity;
    CQvEFunctionEx m_tRange;
    CQvEColorFunctionEx m_tColorRGB;
    float m_fPosNoise = 0.0f;
    uint8_t m_uFlags = 0;
};
