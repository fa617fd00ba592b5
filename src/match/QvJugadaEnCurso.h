// The rehearsed play under way: the one record that the rehearsed-plays card
// fills and the players' pass and kick decisions follow step by step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "match/QvSoccerPlayer.h"

class CQvJugadaEnCurso
{
public:
    // Cancels the play: no steps, no time; with a match under way every
    // player of both teams also drops his current step.
    void Reset();

    // Seconds since the play started, and the seconds it may last.
    float m_fElapsed = 0.0f;
    float m_fTimeLimit = 0.0f;
    // The steps in order; a step names its player in its first word.
    TQvEDArray<SRehearsedPlayOrder> m_arrSteps;

    // Combination plays.
    // A step as the holder's tree decides it: who plays it, its kind (1 give
    // it at once, 2 give it and wait for his ball play, 3 play its animation
    // on him now) and its kick. A finish's target is the best goal point,
    // worked out for him when the step is written.
    struct SComboStep
    {
        CQvSoccerPlayer* m_pPlayer = nullptr;
        int32_t m_iKind = 0;
        CQvKickDesc m_tKick;
        bool m_bBestGoalTarget = false;
        bool m_bBestGoalEpicMiss = false;
    };
    // What one holder's tree asked for during the frame's jobs. The trees
    // only ask; the main thread applies it after the jobs, so that the record,
    // every player's step and a rival's animations never change under a job.
    struct SComboRequest
    {
        bool m_bSet = false;
        CQvSoccerTeam* m_pTeam = nullptr;
        float m_fDuration = 0.0f;
        std::vector<SComboStep> m_arrSteps;
        // The comment to queue (empty for none), with its delay when it has one.
        std::string m_sComment;
        bool m_bCommentDelayed = false;
        float m_fCommentDelay = 0.0f;
        // The rival chipped over, who plays "RECIBE_SOMBRERITO" unless busy.
        CQvSoccerPlayer* m_pChipped = nullptr;
    };
    // Whether a combination runs: duration above elapsed.
    bool IsComboRunning() const { return m_fTimeLimit > m_fElapsed; }
    // The step's player is named by his agent id in the step's first word.
    bool HasStepFor(const CQvSoccerPlayer* player) const;
    // Keeps the frame's request: one with steps replaces one without, else
    // the first stays. Any thread.
    void RequestCombo(const SComboRequest& request);
    bool HasComboRequest();
    // Main thread, after the frame's jobs: the record is reset and, when the
    // request has steps whose players are all still on the pitch, filled; the
    // team's time of its last combination, the comment and the rival's
    // animation follow. False when nothing was applied.
    bool ApplyComboRequest();
    CQvECriticalSection m_csComboRequest;
    SComboRequest m_tComboRequest;
};

extern CQvJugadaEnCurso g_tJugadaEnCurso;
