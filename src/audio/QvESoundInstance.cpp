#include "audio/QvESoundInstance.h"

#include <algorithm>
#include <cmath>

#include "audio/QvEAudioDevice.h"
#include "audio/QvESoundManager.h"
#include "core/QvECrc32.h"
#include "core/QvETrace.h"
#include "effects/QvEEffectInstance.h"
#include "effects/QvESound.h"

namespace {

CQvESubEffectInstance* CreateSoundPart(CQvESubEffect& subEffect, CQvEEffectInstance& owner)
{
    if (subEffect.m_iKind != CQvESound::s_iKindId)
        return nullptr;
    return CQvESoundInstance::Create(static_cast<CQvESound&>(subEffect), owner);
}

const bool s_bRegistered = (QvEAddSubEffectInstanceFactory(&CreateSoundPart), true);

} // namespace

CQvESoundInstance* CQvESoundInstance::Create(CQvESound& sound, CQvEEffectInstance& owner)
{
    CQvESoundManager& manager = *g_pSoundManager;
    CQvEAudioDevice* device = manager.GetDevice();
    if (!device || !manager.m_bSoundOn || sound.m_arrSounds.count == 0)
        return nullptr;
    const double now = W7GetSystemTime();
    if (!sound.MayStart(now))
        return nullptr;
    const bool flat = sound.m_b2D || owner.m_bFlat;
    float distance = 0.0f;
    if (!flat)
    {
        const CQvEVector3 d = owner.GetWorldPosition() - manager.GetListenerPosition();
        distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    // One of the files heard at this distance, at random.
    TQvEDArray<uint32_t> choices;
    for (uint32_t i = 0; i < sound.m_arrSounds.count; ++i)
        if (distance >= sound.m_arrSounds[i].m_fDistMin && distance <= sound.m_arrSounds[i].m_fDistMax)
            choices.Append(i);
    if (choices.count == 0)
        return nullptr;
    uint32_t pick = 0;
    {
        const CQvEPresentationDraws draws;
        pick = choices[static_cast<uint32_t>(RandomInt(0, static_cast<int32_t>(choices.count) - 1))];
    }
    const char* file = sound.m_arrSounds[pick].m_Name.c_str();
    if (!device->GetBuffer(file))
        return nullptr;
    auto* part = new CQvESoundInstance(sound, owner, file);
    if (part->m_fDelay <= 0.0f && !part->StartVoice())
    {
        delete part;
        return nullptr;
    }
    sound.m_dLastStartTime = now;
    return part;
}

CQvESoundInstance::CQvESoundInstance(const CQvESound& sound, CQvEEffectInstance& owner, const char* file)
    : CQvESubEffectInstance(QVE_SUB_EFFECT_SOUND), m_rOwner(owner), m_sFile(file), m_tGain(sound.m_tGain),
      m_fDistMax(sound.m_fDistMax), m_fDelay(sound.m_fDelay), m_bLoop(sound.m_bLoop),
      m_bFlat(sound.m_b2D || owner.m_bFlat), m_bAffectedByGlobalPitch(sound.m_bAffectedByGlobalPitch)
{
    const CQvEPresentationDraws draws;
    m_fGainSpread = sound.m_tGain.m_fRandom * RandomUnit();
    m_fPitch =
        sound.m_fPitchMax > sound.m_fPitchMin ? RandomRange(sound.m_fPitchMin, sound.m_fPitchMax) : sound.m_fPitchMin;
}

CQvESoundInstance::~CQvESoundInstance()
{
    if (m_uVoice)
        if (CQvEAudioDevice* device = g_pSoundManager->GetDevice())
            device->StopVoice(m_uVoice);
}

void CQvESoundInstance::Fill(SQvEVoiceParams& params) const
{
    const CQvESoundManager& manager = *g_pSoundManager;
    const float curve = m_tGain.m_tFunction.count ? m_tGain.m_tFunction.Evaluate(m_fTime) : m_tGain.m_fValue;
    params.bLoop = m_bLoop;
    params.bFlat = m_bFlat;
    params.vPosition = m_rOwner.GetWorldPosition();
    params.fGain = std::max(curve + m_fGainSpread, 0.0f) * m_rOwner.m_fVolume * manager.m_fEffectiveSoundGain;
    params.fPitch = m_fPitch * (m_bAffectedByGlobalPitch ? manager.m_fGlobalPitch : 1.0f);
    params.fMaxDistance = m_fDistMax;
}

bool CQvESoundInstance::StartVoice()
{
    CQvEAudioDevice* device = g_pSoundManager->GetDevice();
    const ALuint buffer = device ? device->GetBuffer(m_sFile.c_str()) : 0;
    if (!buffer)
        return false;
    SQvEVoiceParams params;
    Fill(params);
    m_uVoice = device->StartVoice(buffer, params);
    return m_uVoice != 0;
}

bool CQvESoundInstance::FrameMove(float dt)
{
    if (m_bFinished)
        return false;
    CQvEAudioDevice* device = g_pSoundManager->GetDevice();
    if (!device)
    {
        m_bFinished = true;
        return false;
    }
    if (m_fDelay > 0.0f)
    {
        m_fDelay -= dt;
        if (m_fDelay > 0.0f)
            return true;
        if (!StartVoice())
        {
            m_bFinished = true;
            return false;
        }
        return true;
    }
    m_fTime += dt;
    if (!device->IsVoicePlaying(m_uVoice))
    {
        device->StopVoice(m_uVoice);
        m_uVoice = 0;
        m_bFinished = true;
        return false;
    }
    SQvEVoiceParams params;
    Fill(params);
    device->UpdateVoice(m_uVoice, params);
    return true;
}

bool CQvESoundInstance::Stop()
{
    if (m_uVoice)
        if (CQvEAudioDevice* device = g_pSoundManager->GetDevice())
            device->StopVoice(m_uVoice);
    m_uVoice = 0;
    m_bFinished = true;
    return true;
}

void CQvESoundInstance::OnLostAudioDevice() { Stop(); }
