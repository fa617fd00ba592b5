// A playing part of an effect instance: one for each sub-effect of the
// effect. The folders that play a kind of sub-effect add a factory for it.
#pragma once

#include <cstdint>

class CQvESubEffect;
class CQvEEffectInstance;

class CQvESubEffectInstance
{
public:
    CQvESubEffectInstance() = default;
    CQvESubEffectInstance(const CQvESubEffectInstance&) = delete;
    CQvESubEffectInstance& operator=(const CQvESubEffectInstance&) = delete;
    virtual ~CQvESubEffectInstance();

    // One step of the owning instance; false once the part has finished.
    virtual bool FrameMove(float dt) = 0;
    // Asks the part to stop; true when it may be deleted now.
    virtual bool Stop() = 0;
    virtual bool IsFinished() const = 0;
    // The audio device goes away: drop what was made on it.
    virtual void OnLostAudioDevice() {}
};

// Makes the playing part of a sub-effect for the instance, or null when the
// factory does not play that kind or the part cannot start now.
using QvESubEffectInstanceFactory = CQvESubEffectInstance* (*)(CQvESubEffect& subEffect, CQvEEffectInstance& owner);

// Adds a factory (once per factory); the factories are asked in the order added.
void QvEAddSubEffectInstanceFactory(QvESubEffectInstanceFactory factory);
// The part from the first factory that makes one; null when none does.
CQvESubEffectInstance* QvECreateSubEffectInstance(CQvESubEffect& subEffect, CQvEEffectInstance& owner);
