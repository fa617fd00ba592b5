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
    // One file the sound can play, heard while the listener's distance lies
    // within the range.
    class Sound
    {
    public:
        CQvEString m_Name;
        float m_fDistMin = 0.0f;
        float m_fDistMax = FLT_MAX;
    };

    // How the sound is heard by the listeners of sound events.
    class SoundEvent
    {
    public:
        float m_fRange = 1.0f;
        int32_t m_iPriority = 1;
    };

    CQvESound();
    CQvESound(const CQvESound& other);
    ~CQvESound() override;

    // Entries hold no decoded sound of their own: the sound manager keeps the
    // decoded files by name, so an entry whose file changed plays the new one.
    void AfterRead();

    // Adds the file unless it is listed already, with the open distance range.
    void AddFile(const char* path);
    // True when an instance may start at `now` (application seconds): the
    // last start lies at least the minimum period back.
    bool MayStart(double now) const;

    // The kind id of the sound class in the sub-effect list (set by the registry).
    static int32_t s_iKindId;

    // Defaults of the "sound" structure.
    TQvEDArray<Sound> m_arrSounds;
    bool m_b2D = false;
    bool m_bLoop = false;
    float m_fDistMax = 100.0f;
    CQvEFunctionEx m_tGain{1.0f, 0.0f};
    float m_fPitchMin = 1.0f;
    float m_fPitchMax = 1.0f;
    float m_fMinPeriod = 0.0f;
    int32_t m_iMaxInstances = 10;
    bool m_bAffectedByGlobalPitch = true;
    float m_fDelay = 0.0f;
    uint32_t m_uTerrainBehaviour = 0;
    bool m_bBroadcastEvent = false;
    SoundEvent m_tSoundEvent;
    // Application seconds of the last start; never started before.
    double m_dLastStartTime = -1.0e30;
};
