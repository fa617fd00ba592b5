// The music player of a scene: its moods, each with its songs. The mood set
// last plays its songs through the sound manager's music, one after another
// in a shuffled order (or one song over and over), until another mood is set.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"

class CQvEJukebox : public CQvEGenericObject
{
public:
    class CMood
    {
    public:
        CQvEString m_Name;
        bool m_bRepeatOneSong = false;
        // Holds the music: another mood takes over only when forced.
        bool m_bHighPriority = false;
        // Where the mood's first song starts, in seconds.
        float m_fJumpToTime = 0.0f;
        TQvEDArray<CQvEString> m_arrSongs;
    };

    CQvEJukebox();
    ~CQvEJukebox() override;

    // The mood of that name (without regard to case) plays next unless it is
    // the current one; a name no mood has selects none, and the music stops.
    // Without the force flag nothing changes while the current mood holds.
    void SetMood(const char* name, bool force);
    // The current mood (-1: none) and the one to play next.
    int32_t GetCurrentMood() const { return m_iCurrentMood; }
    int32_t GetNextMood() const { return m_iNextMood; }

    // Switches to the next mood and starts the next song when one ends.
    bool FrameMove(float dt) override;
    void OnLostAudioDevice() override;

    static int32_t s_iType;

    TQvEDArray<CMood> m_arrMoods;
    bool m_bEnabled = false;
    float m_fVolume = 0.0f;
    // Part of the state, never of a file: the current mood's songs still to
    // play, the next last.
    TQvEDArray<int32_t> m_arrNextSongs;

private:
    void StartSong(bool firstOfMood);

    int32_t m_iCurrentMood = -1;
    int32_t m_iNextMood = -1;
    int32_t m_iSong = -1;
    uint32_t m_uSongId = 0;
};

// Asked before the jukebox plays: true while the application plays its
// own music. The application installs it at start.
void QvESetMusicHook(bool (*hook)());
