// The match's two times: the real play time in seconds, the time base of
// every match module, and the match time in minutes shown on the scoreboard,
// which runs nine times faster and only while the ball is in play or a
// restart is being prepared. It draws each period's stoppage time, queues the
// minute cues and ends the period by firing "ON_FINISH".
#pragma once

#include <cstdint>

struct CQvMatchClock
{
    CQvMatchClock();
    ~CQvMatchClock();
    CQvMatchClock(const CQvMatchClock&) = delete;
    CQvMatchClock& operator=(const CQvMatchClock&) = delete;

    // 45, 90, 105, 120 for the periods 0 to 3; 0 for any other.
    static int32_t GetPeriodEndMinute(uint32_t period);

    float GetTime() const { return m_fTime; }
    // The real seconds of one match frame.
    float GetDeltaTime() const { return m_fStep * m_fScale; }
    // The match seconds of one match frame.
    float GetMatchSecondsStep() const { return m_fStep * 9.0f * m_fScale; }
    // Takes effect from the next GetDeltaTime; the bodies' step follows it.
    void SetTimeScale(const float* scale);
    // The minute the scoreboard shows in the current period.
    int32_t GetDisplayMinute() const;
    // Advances the clock by one match frame of the given real length.
    void Step(const float* step);

    float m_fTime = 0.0f;
    float m_fStep = 1.0f / 60.0f;
    float m_fScale = 1.0f;
    int32_t m_iSecond = 0;
    int32_t m_iMinute = 0;
    int32_t m_iPeriodEnd = 0;
    int32_t m_iStoppage = 0;
    int32_t m_iMinuteCue = 0;
    float m_fSecondFraction = 0.0f;
    float m_fDeadBallTime = 0.0f;
    bool m_bStoppage = false;

private:
    void CheckEndOfPeriod();
};

// The clock of the match being played; null outside a match.
extern CQvMatchClock* g_pMatchClock;

// The real play time of the match, 0 outside a match.
float QvMatchTime();
