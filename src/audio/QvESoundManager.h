#pragma once
// The engine's sound manager: one process-wide instance reached through
// g_pSoundManager, which refers to it from the start. It plays the sounds of
// effects on OpenAL Soft; without an audio device it runs silent: every call
// succeeds and sounds played give empty handles.

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEObjectHandle.h"

class CQvE3DObject;
class CQvEAudioDevice;
class CQvEMusicCollection;
class CQvEMusicPlayer;
class CQvEEffect;
class CQvEEffectHandle;

class CQvESoundManager
{
public:
    // Opens the default audio device; false (silent, one trace line) when
    // there is none. Already started: true.
    bool Init(void* window, uint32_t memoryMB, int32_t voices, int32_t driver, int32_t eax, bool lowMemory);
    // Opens a device that mixes into memory at the rate (16-bit stereo),
    // read with RenderLoopback; used to record the mix.
    bool InitLoopback(uint32_t frequency, int32_t voices);
    // Mixes the next frames of a loopback device (two samples a frame); zeros
    // without one.
    void RenderLoopback(int16_t* out, uint32_t frames);
    // Stops all sounds and releases the sound library's context and sources.
    void Shutdown();
    // Stops every sound and lets go of the sources and decoded files; they
    // are made again on demand (audio device lost, interface and sound released).
    void ReleaseSources();
    bool IsEnabled() const { return m_pDevice != nullptr; }
    CQvEAudioDevice* GetDevice() const { return m_pDevice; }

    // One step: the listener follows its object.
    void FrameMove(float dt);
    // The listener goes with the object (a camera) and looks along the direction.
    void SetListener(CQvE3DObject* object);
    void SetListenerOrientation(const CQvEVector3& direction, const CQvEVector3& up);
    const CQvEVector3& GetListenerPosition() const { return m_vListenerPosition; }
    // Effective gains: the sound and music gains times the master gain.
    void ApplyGains();

    // Registers the file under the name: the effect of that name (created
    // when missing) gets a sound as its last part when it has none there, and
    // the file joins that sound's files unless listed. Always true.
    bool AddSoundFile(const char* name, const char* path);
    void AddSound(const char* name, const char* path) { AddSoundFile(name, path); }
    // Plays the effect of that name once, without position, at the volume;
    // a name ending in ".ogg" that names no effect yet becomes one playing
    // that file. The flag sets the looping of the effect's sounds. An unknown
    // name plays nothing.
    CQvEEffectHandle PlaySound(const char* name, float volume = 1.0f, bool loop = false);
    // Moves the volume of the looped sound in the handle by at most the rate
    // towards the target, starting the sound (at volume 0) when the handle is
    // empty and the target is above 0; at volume 0 with target 0 the sound
    // stops and the handle empties.
    void FadeLoopedSound(CQvEEffectHandle& handle, const CQvEEffect& sound, float target, float rate);
    // Plays the file once, as a sound of the "sound" structure's defaults
    // whose only file it is (the tutorial's voices).
    CQvEEffectHandle PlaySoundFile(const char* path);

    // Music of the collection's style (0-13): song -1 lets the collection
    // choose; command 2 starts it now in the other music slot, cross-fading
    // over the seconds, command 1 queues it behind the song playing (at once
    // when none plays). The style playing already changes nothing but drops
    // a queued song. The keep-position flag starts the song where it last
    // stopped; with the resume flag the song replaced comes back when the new
    // one ends, unless the new style is 3 or 9. Nothing without a device.
    void PlayMusic(const CQvEMusicCollection& collection, int32_t style, int32_t song, bool keepPosition,
                   int32_t command, bool resumePrevious, float fadeSeconds);
    // 0 or less stops the music at once; otherwise it fades to silence over
    // the seconds and then stops.
    void StopMusic(float fadeSeconds);
    // A song outside the collection (the jukebox's) starts now, cross-fading
    // over the seconds from the second given, at its share of the music
    // volume; its id, 0 when it cannot play.
    uint32_t PlayMusicFile(const char* path, float fadeSeconds, float startSeconds, float gain);
    // The style and the id of the song playing (-1 and 0 when none), and
    // the seconds into it (-1).
    int32_t GetMusicStyle() const;
    uint32_t GetMusicSongId() const;
    double GetMusicPosition() const;

    float m_fMasterGain = 1.0f;
    float m_fSoundGain = 1.0f;
    float m_fMusicGain = 1.0f;
    float m_fEffectiveSoundGain = 1.0f;
    float m_fEffectiveMusicGain = 1.0f;
    // Playback-rate factor of the sounds affected by the global pitch.
    float m_fGlobalPitch = 1.0f;
    // Off: no new sound starts.
    bool m_bSoundOn = true;

private:
    bool Start(CQvEAudioDevice* device, uint32_t loopbackRate);
    CQvEEffectHandle PlayEffect(const char* name, float volume, bool loop, bool fromFile);

    CQvEAudioDevice* m_pDevice = nullptr;
    CQvEMusicPlayer* m_pMusic = nullptr;
    uint32_t m_uLoopbackRate = 0;
    // A weak handle to the listener's object (made on first use, so that the
    // manager's initial data stays constant).
    CQvEObjectHandle* m_pListener = nullptr;
    CQvEVector3 m_vListenerPosition{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vListenerDirection{0.0f, 0.0f, 1.0f};
    CQvEVector3 m_vListenerUp{0.0f, 1.0f, 0.0f};
};

extern CQvESoundManager* g_pSoundManager;
