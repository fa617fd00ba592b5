// Time spent in each phase of the match frame, summed while a reader (a
// benchmark) has installed a record; without one a phase costs one test of a
// null pointer. The worker jobs add their own time, so the tree and animation
// phases count every thread's share.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/QvEProfiler.h"

enum EQvMatchPhase : int32_t
{
    QV_PHASE_BALL,
    QV_PHASE_PLAYERS,
    QV_PHASE_TREES,
    QV_PHASE_ANIMATION,
    // The main thread from the first submission to the last job's end.
    QV_PHASE_JOBS_WAIT,
    QV_PHASE_POST,
    QV_PHASE_PITCH,
    QV_PHASE_MESSAGES,
    QV_PHASE_AVOIDANCE,
    // The whole match frame.
    QV_PHASE_FRAME,
    QV_PHASE_COUNT
};

// Time in ticks of the profiler's clock (the processor's counter where it
// serves, a few times cheaper to read than the system clock: a frame has
// some fifty phases to time).
struct SQvMatchPhaseTimes
{
    std::atomic<uint64_t> m_aTicks[QV_PHASE_COUNT] = {};
    std::atomic<uint64_t> m_aCalls[QV_PHASE_COUNT] = {};

    double Seconds(int32_t phase) const
    {
        return static_cast<double>(m_aTicks[phase].load(std::memory_order_relaxed)) * g_dSecondsPerTick;
    }
};

inline SQvMatchPhaseTimes* g_pMatchPhaseTimes = nullptr;

class CQvMatchPhaseScope
{
public:
    explicit CQvMatchPhaseScope(EQvMatchPhase phase) : m_pTimes(g_pMatchPhaseTimes), m_ePhase(phase)
    {
        if (m_pTimes)
            m_uStart = QvETimeStamp();
    }
    ~CQvMatchPhaseScope()
    {
        if (!m_pTimes)
            return;
        m_pTimes->m_aTicks[m_ePhase].fetch_add(QvETimeStamp() - m_uStart, std::memory_order_relaxed);
        m_pTimes->m_aCalls[m_ePhase].fetch_add(1, std::memory_order_relaxed);
    }
    CQvMatchPhaseScope(const CQvMatchPhaseScope&) = delete;
    CQvMatchPhaseScope& operator=(const CQvMatchPhaseScope&) = delete;

private:
    SQvMatchPhaseTimes* m_pTimes;
    EQvMatchPhase m_ePhase;
    uint64_t m_uStart = 0;
};
