// The sound part of an effect: a choice of sound files with their ranges.
#pragma once

#include <cfloat>
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "effects/QvEFunctionEx.h"
#include "effects/QvESubEffect.h"

class CQvESound : public CQvESubEffect
{
public:
    class Sound
    {
    public:
        CQvEString m_Name;
        float m_fDistMin = 0.0f;
        float m_fDistMax = 0.0f;
    };

    // How the sound is heard by the listeners of sound events.
    class SoundEvent
    {
    public:
        float m_fRange = 0.0f;
        int32_t m_iPriority = 0;
    };

    CQvESound();
    CQvESound(const CQvESound& other);
    ~CQvESound() override;

    // Pending: releases every loaded sound whose file name no longer matches its entry.
    void AfterRead();

    TQvEDArray<Sound> m_arrSounds;
    bool m_b2D = false;
    bool m_bLoop = false;
    float m_fDistMax = 0.0f;
    CQvEFunctionEx m_tGain;
    float m_fPitchMin = 0.0f;
    float m_fPitchMax = 0.0f;
    float m_fMinPeriod = 0.0f;
    int32_t m_iMaxInstances = 0;
    bool m_bAffectedByGlobalPitch = false;
    float m_fDelay = 0.0f;
    uint32_t m_uTerrainBehaviour = 0;
    bool m_bBroadcastEvent = false;
    SoundEvent m_tSoundEvent;
};
