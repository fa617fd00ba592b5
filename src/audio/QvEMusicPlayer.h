// The sound manager's music: two slots of streamed songs that cross-fade, a
// song queued to follow, a song to resume and the songs a style continues
// with. Songs stream from their Ogg files into queued OpenAL buffers, fed by
// a thread of the player's own; every field is guarded by one lock. Only the
// audio folder's sources include it.
#pragma once

#include <AL/al.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "audio/QvEOggFile.h"

class CQvEMusicPlayer
{
public:
    struct SSong
    {
        std::string m_sFile;
        // -1: a song outside the styles (the jukebox's).
        int32_t m_iStyle = -1;
        int32_t m_iIndex = 0;
    };

    struct SRequest
    {
        SSong m_tSong;
        // The songs of the style, in order: the song's successor comes from
        // here when it ends with nothing queued or to resume.
        std::vector<SSong> m_arrFollowing;
        // 2: starts now in the other slot, cross-fading; 1: follows the song
        // playing (at once when none plays).
        int32_t m_iCommand = 2;
        float m_fFade = 0.0f;
        // Where the song starts, in seconds.
        double m_dStart = 0.0;
        // Starts where the song last stopped instead.
        bool m_bKeepPosition = false;
        // The song replaced comes back, where it was, when the new one ends.
        bool m_bResumePrevious = false;
        // The song's own share of the music volume.
        float m_fGain = 1.0f;
    };

    // A real device: the fades follow the clock and the thread wakes by
    // itself. A loopback device: the fades follow the samples rendered
    // (Advance) and each render first waits for a pass of the thread (Sync).
    explicit CQvEMusicPlayer(bool realClock);
    ~CQvEMusicPlayer();
    CQvEMusicPlayer(const CQvEMusicPlayer&) = delete;
    CQvEMusicPlayer& operator=(const CQvEMusicPlayer&) = delete;

    // The id of the song that sounds from the request (0: none started, or
    // the request changed nothing); a queued song gets its id when it starts.
    uint32_t Play(const SRequest& request);
    // Fades every song out over the time and stops it (at once for 0 or less);
    // nothing stays queued or to resume.
    void Stop(float fadeSeconds);
    // The music volume: the music gain times the master gain.
    void SetVolume(float volume);

    // The current song's style, -1 when none plays.
    int32_t GetStyle();
    // The current song's id, 0 when none plays.
    uint32_t GetSongId();
    // Seconds into the current song, -1 when none plays.
    double GetPosition();

    // Loopback: one pass of the thread over the state as it is now.
    void Sync();
    // Loopback: the samples rendered move the music's clock on.
    void Advance(double seconds);

private:
    static constexpr int kBuffers = 4;

    struct SSlot
    {
        ALuint m_uSource = 0;
        ALuint m_arrBuffers[kBuffers] = {};
        // Frames held by each queued buffer, oldest first.
        std::vector<int64_t> m_arrQueued;
        std::vector<ALuint> m_arrFree;
        CQvEOggStream m_tStream;
        SSong m_tSong;
        std::vector<SSong> m_arrFollowing;
        uint32_t m_uId = 0;
        bool m_bActive = false;
        bool m_bEnd = false;
        int64_t m_iStartFrame = 0;
        int64_t m_iPlayedFrames = 0;
        float m_fSongGain = 1.0f;
        // The fade: from one level to another over a time; the slot stops at
        // its end when asked.
        float m_fFadeFrom = 1.0f;
        float m_fFadeTo = 1.0f;
        double m_dFadeStart = 0.0;
        double m_dFadeLength = 0.0;
        bool m_bStopAfterFade = false;
    };

    struct SPending
    {
        bool m_bSet = false;
        SSong m_tSong;
        std::vector<SSong> m_arrFollowing;
        float m_fGain = 1.0f;
        double m_dStart = 0.0;
        bool m_bKeepPosition = false;
    };

    void Run();
    void ServiceLocked();
    double Now() const;
    float FadeLevel(const SSlot& slot, double now) const;
    void ApplyGain(SSlot& slot, double now);
    double PositionOf(SSlot& slot);
    // Opens the song in the slot at the second and starts it, fading in over
    // the seconds given; false (the file traced once and left out of what
    // follows) when it cannot play.
    bool StartSong(SSlot& slot, const SSong& song, double seconds, float gain, float fadeIn);
    // Fills and queues the slot's free buffers; false when the song is damaged.
    bool Feed(SSlot& slot);
    void Release(SSlot& slot, bool keepPosition);
    // The current song ended: what is queued, what is to resume, or the next
    // song of its style starts in its slot.
    void Follow(SSlot& slot);
    SSlot* Current();

    std::mutex m_tLock;
    std::condition_variable m_tWake;
    std::condition_variable m_tServiced;
    std::thread m_tThread;
    bool m_bQuit = false;
    bool m_bRealClock;
    double m_dClock = 0.0;
    uint64_t m_uPasses = 0;
    uint64_t m_uPassesWanted = 0;

    SSlot m_arrSlots[2];
    int32_t m_iCurrent = -1;
    float m_fVolume = 1.0f;
    uint32_t m_uNextId = 1;
    SPending m_tQueued;
    // The song to resume, its start the position it had when it was replaced.
    SPending m_tResume;
    // Where each song stopped last (the keep-position flag), by file.
    std::map<std::string, double> m_mapPositions;
    // Files that could not play: traced once, never chosen again.
    std::set<std::string> m_setFailed;
    std::vector<char> m_arrScratch;
};
