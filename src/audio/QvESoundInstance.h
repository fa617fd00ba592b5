// The playing part of a sound sub-effect: one voice on one of the sound's
// files, its gain following the sound's curve times the instance's volume
// and the manager's sound gain, its rate following the global pitch when the
// sound is affected by it.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "effects/QvEFunctionEx.h"
#include "effects/QvESubEffectInstance.h"

class CQvESound;
class CQvEEffectInstance;
struct SQvEVoiceParams;

class CQvESoundInstance : public CQvESubEffectInstance
{
public:
    // Null when the sound may not start now (no device, sound off, within its
    // minimum period, no file for the listener's distance, or the file cannot
    // be played); otherwise the sound's last start becomes now.
    static CQvESoundInstance* Create(CQvESound& sound, CQvEEffectInstance& owner);
    ~CQvESoundInstance() override;

    bool FrameMove(float dt) override;
    bool Stop() override;
    bool IsFinished() const override { return m_bFinished; }
    void OnLostAudioDevice() override;

    const CQvEString& GetFile() const { return m_sFile; }

private:
    CQvESoundInstance(const CQvESound& sound, CQvEEffectInstance& owner, const char* file);
    void Fill(SQvEVoiceParams& params) const;
    bool StartVoice();

    CQvEEffectInstance& m_rOwner;
    CQvEString m_sFile;
    CQvEFunctionEx m_tGain;
    float m_fGainSpread = 0.0f;
    float m_fPitch = 1.0f;
    float m_fDistMax = 100.0f;
    float m_fDelay = 0.0f;
    float m_fTime = 0.0f;
    bool m_bLoop = false;
    bool m_bFlat = false;
    bool m_bAffectedByGlobalPitch = true;
    bool m_bFinished = false;
    uint32_t m_uVoice = 0;
};
