// The rehearsed play under way: the one record that the rehearsed-plays card
// fills and the players' pass and kick decisions follow step by step.
// Written on the main thread, or under its own lock; the players' tree jobs
// only read it (their own current step lives in m_tRehearsedOrder) and ask
// for a cancel, which the next frame's Update carries out.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "match/player/QvSoccerPlayer.h"

class CQvJugadaEnCurso
{
public:
    // Step modes.
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kRun = 1;
    static constexpr int32_t kPass = 2;
    static constexpr int32_t kAnimation = 3;
    static constexpr int32_t kWaitForBall = 4;

    // Cancels the play: no steps, no time; with a match under way every
    // player of both teams also drops his current step.
    void Reset();

    // One match frame (main thread): the elapsed time runs towards the limit
    // and the steps play in order until one is not yet complete; an expired
    // play, or one without steps left, ends. A cancel asked for by a tree
    // job ends it first.
    void Update(float dt);
    // Plays one step; true when it is complete.
    bool RunStep(const SRehearsedPlayOrder& step);

    // A step for the player (who carries it out), its mode and kick.
    static SRehearsedPlayOrder MakeStep(const CQvSoccerPlayer* player, int32_t mode, const CQvKickDesc& kick);
    // The player a step names: the match player of its agent id, or null
    // when none or when he is no longer on the pitch.
    static CQvSoccerPlayer* GetStepPlayer(const SRehearsedPlayOrder& step);
    // Appends a step (under the lock).
    void AddStep(const SRehearsedPlayOrder& step);
    // Whether the play still runs: elapsed below the limit.
    bool IsRunning() const;
    // Whether a step names the player.
    bool NamesPlayer(const CQvSoccerPlayer* player) const;
    // The team of the first step's player, or null.
    CQvSoccerTeam* GetFirstStepTeam() const;
    // From a tree job: the play is to end on the next frame.
    void RequestCancel() { m_bCancelRequested.store(true); }
    bool IsCancelRequested() const { return m_bCancelRequested.load(); }

    // Seconds since the play started, and the seconds it may last.
    float m_fElapsed = 0.0f;
    float m_fTimeLimit = 0.0f;
    // The steps in order; a step names its player by m_iLead (his agent id
    // plus one; 0 none).
    TQvEDArray<SRehearsedPlayOrder> m_arrSteps;
    // Guards the steps against readers on the worker threads.
    mutable std::recursive_mutex m_tLock;

private:
    std::atomic<bool> m_bCancelRequested{false};

public:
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
    bool IsComboRunning() const { return IsRunning(); }
    // Whether a step names the player (NamesPlayer).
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
