#include "audio/QvEAudioDevice.h"

#include <algorithm>

#include "audio/QvEOggFile.h"
#include "core/QvECase.h"

namespace {

// Voice ids never repeat within a run, so a stale id finds no voice.
uint32_t s_uNextVoiceId = 1;

// The key of a file: separators as the program writes them, upper case.
std::string FileKey(const char* path)
{
    std::string key(path);
    for (char& c : key)
        c = c == '/' ? '\\' : QvToUpper(c);
    return key;
}

} // namespace

CQvEAudioDevice::CQvEAudioDevice(ALCdevice* device, ALCcontext* context, int32_t maxVoices, bool loopback)
    : m_pDevice(device), m_pContext(context), m_iMaxVoices(maxVoices > 0 ? maxVoices : 1), m_bLoopback(loopback)
{
    alcMakeContextCurrent(m_pContext);
    // Sounds fade out linearly up to their largest distance.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
}

CQvEAudioDevice::~CQvEAudioDevice()
{
    ReleaseSources();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_pContext);
    alcCloseDevice(m_pDevice);
}

ALuint CQvEAudioDevice::GetBuffer(const char* path)
{
    if (!path || !path[0])
        return 0;
    SBuffer& entry = m_mapBuffers[FileKey(path)];
    if (entry.buffer || entry.bFailed)
        return entry.buffer;
    SQvEPcm pcm;
    if (!QvEDecodeOggFile(path, pcm))
    {
        entry.bFailed = true;
        return 0;
    }
    alGetError();
    alGenBuffers(1, &entry.buffer);
    if (alGetError() != AL_NO_ERROR)
    {
        entry.buffer = 0;
        entry.bFailed = true;
        return 0;
    }
    const ALenum format = pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(entry.buffer, format, pcm.samples.data(), static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)),
                 pcm.rate);
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &entry.buffer);
        entry.buffer = 0;
        entry.bFailed = true;
    }
    return entry.buffer;
}

CQvEAudioDevice::SVoice* CQvEAudioDevice::FindVoice(uint32_t id)
{
    if (id == 0)
        return nullptr;
    for (SVoice& voice : m_arrVoices)
        if (voice.id == id)
            return &voice;
    return nullptr;
}

const CQvEAudioDevice::SVoice* CQvEAudioDevice::FindVoice(uint32_t id) const
{
    return const_cast<CQvEAudioDevice*>(this)->FindVoice(id);
}

uint32_t CQvEAudioDevice::StartVoice(ALuint buffer, const SQvEVoiceParams& params)
{
    if (!buffer)
        return 0;
    SVoice* free = nullptr;
    for (SVoice& voice : m_arrVoices)
        if (voice.id == 0)
        {
            free = &voice;
            break;
        }
    if (!free)
    {
        if (static_cast<int32_t>(m_arrVoices.size()) >= m_iMaxVoices)
            return 0;
        SVoice voice;
        alGetError();
        alGenSources(1, &voice.source);
        if (alGetError() != AL_NO_ERROR)
            return 0;
        m_arrVoices.push_back(voice);
        free = &m_arrVoices.back();
    }
    alSourceStop(free->source);
    alSourcei(free->source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(free->source, params, true);
    alSourcePlay(free->source);
    free->id = s_uNextVoiceId++;
    if (s_uNextVoiceId == 0)
        s_uNextVoiceId = 1;
    return free->id;
}

bool CQvEAudioDevice::IsVoicePlaying(uint32_t id) const
{
    const SVoice* voice = FindVoice(id);
    if (!voice)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED || state == AL_INITIAL;
}

void CQvEAudioDevice::UpdateVoice(uint32_t id, const SQvEVoiceParams& params)
{
    if (SVoice* voice = FindVoice(id))
        Apply(voice->source, params, false);
}

void CQvEAudioDevice::StopVoice(uint32_t id)
{
    SVoice* voice = FindVoice(id);
    if (!voice)
        return;
    alSourceStop(voice->source);
    alSourcei(voice->source, AL_BUFFER, 0);
    voice->id = 0;
}

void CQvEAudioDevice::ReleaseSources()
{
    for (SVoice& voice : m_arrVoices)
    {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
    }
    m_arrVoices.clear();
    for (auto& [key, entry] : m_mapBuffers)
        if (entry.buffer)
            alDeleteBuffers(1, &entry.buffer);
    m_mapBuffers.clear();
}

void CQvEAudioDevice::Apply(ALuint source, const SQvEVoiceParams& params, bool first)
{
    if (first)
    {
        alSourcei(source, AL_LOOPING, params.bLoop ? AL_TRUE : AL_FALSE);
        alSourcei(source, AL_SOURCE_RELATIVE, params.bFlat ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, params.bFlat ? 0.0f : 1.0f);
    }
    alSourcef(source, AL_MAX_DISTANCE, std::max(params.fMaxDistance, 1.0f));
    alSourcef(source, AL_GAIN, std::max(params.fGain, 0.0f));
    alSourcef(source, AL_PITCH, std::clamp(params.fPitch, 0.01f, 10.0f));
    // OpenAL's frame is right-handed: z turns round.
    if (params.bFlat)
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    else
        alSource3f(source, AL_POSITION, params.vPosition.x, params.vPosition.y, -params.vPosition.z);
}

void CQvEAudioDevice::SetListener(const CQvEVector3& position, const CQvEVector3& direction, const CQvEVector3& up)
{
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    const ALfloat orientation[6] = {direction.x, direction.y, -direction.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}
