// A playing part of an effect instance: one for each sub-effect of the
// effect. The folders that play a kind of sub-effect add a factory for it.
// Every part is listed by its kind, in one of two lists: playing, or asked to
// stop and still finishing (a sound fading out). The application deletes what
// the lists still hold when it ends.
#pragma once

#include <cstdint>

class CQvESubEffect;
class CQvEEffectInstance;

// The kinds of playing parts, in the order the application deletes them at its end.
enum EQvESubEffectKind : int32_t
{
    QVE_SUB_EFFECT_SHAKE = 0,
    QVE_SUB_EFFECT_SNAKE,
    QVE_SUB_EFFECT_LIGHT_EFFECT,
    QVE_SUB_EFFECT_LIGHTNINGS,
    QVE_SUB_EFFECT_PARTICLE_SYSTEM,
    QVE_SUB_EFFECT_SHADER_FX,
    QVE_SUB_EFFECT_SOUND,
    QVE_SUB_EFFECT_KIND_COUNT
};

class CQvESubEffectInstance
{
public:
    // Lists the part among the playing ones of its kind.
    explicit CQvESubEffectInstance(EQvESubEffectKind kind);
    CQvESubEffectInstance(const CQvESubEffectInstance&) = delete;
    CQvESubEffectInstance& operator=(const CQvESubEffectInstance&) = delete;
    // Takes the part off its kind's lists.
    virtual ~CQvESubEffectInstance();

    // One step of the owning instance; false once the part has finished.
    virtual bool FrameMove(float dt) = 0;
    // Asks the part to stop; true when it may be deleted now.
    virtual bool Stop() = 0;
    virtual bool IsFinished() const = 0;
    // The audio device goes away: drop what was made on it.
    virtual void OnLostAudioDevice() {}

    EQvESubEffectKind GetKind() const { return m_eKind; }
    // The effect instance that holds the part (set when it is made through the factories).
    CQvEEffectInstance* m_pHolder = nullptr;

private:
    EQvESubEffectKind m_eKind;
};

// Makes the playing part of a sub-effect for the instance, or null when the
// factory does not play that kind or the part cannot start now.
using QvESubEffectInstanceFactory = CQvESubEffectInstance* (*)(CQvESubEffect& subEffect, CQvEEffectInstance& owner);

// Adds a factory (once per factory); the factories are asked in the order added.
void QvEAddSubEffectInstanceFactory(QvESubEffectInstanceFactory factory);
// The part from the first factory that makes one, held by the owner; null when none does.
CQvESubEffectInstance* QvECreateSubEffectInstance(CQvESubEffect& subEffect, CQvEEffectInstance& owner);

// Moves a part that was asked to stop and is still finishing to its kind's second list.
void QvEMarkSubEffectStopping(CQvESubEffectInstance* part);
// How many parts of the kind are listed: playing, or stopping.
uint32_t QvECountSubEffectInstances(EQvESubEffectKind kind, bool stopping);
// Deletes every part still listed, kind by kind in the order of the kinds,
// each kind's playing list first; a holder still alive lets go of its part.
void QvEDeleteSubEffectInstances();
