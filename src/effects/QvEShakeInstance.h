// The playing part of a shake: it starts the main camera's shake when it
// starts and lasts the shake's time.
#pragma once

#include "effects/QvESubEffectInstance.h"

class CQvEShake;

class CQvEShakeInstance : public CQvESubEffectInstance
{
public:
    explicit CQvEShakeInstance(const CQvEShake& shake);

    bool FrameMove(float dt) override;
    bool Stop() override { return true; }
    bool IsFinished() const override { return m_fTimeLeft <= 0.0f; }

private:
    float m_fTimeLeft;
};
