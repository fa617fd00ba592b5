// A camera, liquid, animation and physics shake of an effect.
#pragma once

#include "effects/QvEFunctionEx.h"
#include "effects/QvESubEffect.h"

class CQvEShake : public CQvESubEffect
{
public:
    CQvEShake();
    CQvEShake(const CQvEShake& other);
    ~CQvEShake() override;

    // After reading: stretches the key times of its curve to its duration.
    void AfterRead();

    float m_fMaxSystemTime = 0.0f;
    float m_fCameraShake = 0.0f;
    float m_fLiquidPerturb = 0.0f;
    float m_fAnimShake = 0.0f;
    float m_fPhysicImpulse = 0.0f;
    CQvEFunctionEx m_tPhysicRadius;
    bool m_bBandagesShake = false;
};
