// The rehearsed play under way: the one record that the rehearsed-plays card
// fills and the players' pass and kick decisions follow step by step.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "match/QvSoccerPlayer.h"

class CQvJugadaEnCurso
{
public:
    // Cancels the play: no steps, no time; with a match under way every
    // player of both teams also drops his current step.
    void Reset();
    // Whether a step still to play is his.
    bool HasStepFor(const CQvSoccerPlayer* player) const;

    // Seconds since the play started, and the seconds it may last.
    float m_fElapsed = 0.0f;
    float m_fTimeLimit = 0.0f;
    // The steps in order, each naming its player.
    TQvEDArray<SRehearsedPlayOrder> m_arrSteps;
};

extern CQvJugadaEnCurso g_tJugadaEnCurso;
