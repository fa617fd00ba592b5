// The OpenAL side of the sound manager: the device and context, the decoded
// files (one buffer per file, made on first use) and the voices (sources,
// up to the manager's count). Only the audio folder's sources include it.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/math/QvEMath.h"

// What a voice plays with; the position is in the world's (left-handed) frame.
struct SQvEVoiceParams
{
    bool bLoop = false;
    bool bFlat = true;
    CQvEVector3 vPosition{0.0f, 0.0f, 0.0f};
    float fGain = 1.0f;
    float fPitch = 1.0f;
    float fMaxDistance = 100.0f;
};

class CQvEAudioDevice
{
public:
    CQvEAudioDevice(ALCdevice* device, ALCcontext* context, int32_t maxVoices, bool loopback);
    ~CQvEAudioDevice();
    CQvEAudioDevice(const CQvEAudioDevice&) = delete;
    CQvEAudioDevice& operator=(const CQvEAudioDevice&) = delete;

    // The buffer of the file, decoded on first use; 0 (traced once) when the
    // file cannot be played.
    ALuint GetBuffer(const char* path);
    // Starts a voice on the file's buffer; 0 when none is free.
    uint32_t StartVoice(ALuint buffer, const SQvEVoiceParams& params);
    bool IsVoicePlaying(uint32_t voice) const;
    void UpdateVoice(uint32_t voice, const SQvEVoiceParams& params);
    void StopVoice(uint32_t voice);
    // Stops every voice and deletes the sources and the decoded files.
    void ReleaseSources();
    void SetListener(const CQvEVector3& position, const CQvEVector3& direction, const CQvEVector3& up);

    bool IsLoopback() const { return m_bLoopback; }
    ALCdevice* GetDevice() const { return m_pDevice; }

private:
    struct SVoice
    {
        ALuint source = 0;
        uint32_t id = 0; // 0 while free
    };
    struct SBuffer
    {
        ALuint buffer = 0;
        bool bFailed = false;
    };

    SVoice* FindVoice(uint32_t id);
    const SVoice* FindVoice(uint32_t id) const;
    void Apply(ALuint source, const SQvEVoiceParams& params, bool first);

    ALCdevice* m_pDevice;
    ALCcontext* m_pContext;
    int32_t m_iMaxVoices;
    bool m_bLoopback;
    std::vector<SVoice> m_arrVoices;
    std::unordered_map<std::string, SBuffer> m_mapBuffers;
};
