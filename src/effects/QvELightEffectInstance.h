// The playing part of a light effect: it lasts the light's time, or until it
// is stopped when the light loops.
#pragma once

#include "effects/QvESubEffectInstance.h"

class CQvELightEffect;

class CQvELightEffectInstance : public CQvESubEffectInstance
{
public:
    explicit CQvELightEffectInstance(const CQvELightEffect& light);

    bool FrameMove(float dt) override;
    bool Stop() override;
    bool IsFinished() const override { return m_bFinished; }

    // Seconds since the start, wrapped to the light's time when it loops.
    float m_fTime = 0.0f;

private:
    float m_fDuration;
    bool m_bLoop;
    bool m_bFinished = false;
};
