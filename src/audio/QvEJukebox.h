// The music player of a scene: its moods, each with its songs.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"

// Pending: plays the songs of the current mood.
class CQvEJukebox : public CQvEGenericObject
{
public:
    class CMood
    {
    public:
        CQvEString m_Name;
        bool m_bRepeatOneSong = false;
        bool m_bHighPriority = false;
        float m_fJumpToTime = 0.0f;
        TQvEDArray<CQvEString> m_arrSongs;
    };

    CQvEJukebox();
    ~CQvEJukebox() override;

    static int32_t s_iType;

    TQvEDArray<CMood> m_arrMoods;
    bool m_bEnabled = false;
    float m_fVolume = 0.0f;
    // Part of the state, never of a file.
    TQvEDArray<int32_t> m_arrNextSongs;
};
