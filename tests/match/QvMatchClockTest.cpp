// The match clock: period ends, the displayed minute, seconds and minutes of
// large steps, minute cues, stoppage draws and the rules that end a period.
#include <gtest/gtest.h>

#include "core/QvECrc32.h"
#include "match/MatchFakes.h"

namespace {
// A clock of the period, alone (no match running).
struct PeriodClock
{
    explicit PeriodClock(int32_t period)
    {
        m_tSim.m_iPeriod = period;
        g_pQvnSimMain = &m_tSim;
        m_pClock = std::make_unique<CQvMatchClock>();
    }
    ~PeriodClock()
    {
        m_pClock.reset();
        g_pQvnSimMain = nullptr;
    }
    CQvnSimMain m_tSim;
    std::unique_ptr<CQvMatchClock> m_pClock;
};

constexpr float kStepMatchClock = 1.0f / 60.0f;
} // namespace

TEST(QvMatchClockTest, EachPeriodStartsWhereTheLastEnded)
{
    const int32_t ends[] = {45, 90, 105, 120, 0, 0};
    for (uint32_t p = 0; p < 6; ++p)
        EXPECT_EQ(CQvMatchClock::GetPeriodEndMinute(p), ends[p]) << p;
    EXPECT_EQ(CQvMatchClock::GetPeriodEndMinute(static_cast<uint32_t>(-1)), 0);
    for (int32_t p = 0; p < 5; ++p)
    {
        PeriodClock c(p);
        EXPECT_EQ(c.m_pClock->m_iMinute, p == 0 ? 0 : ends[p - 1]) << p;
        EXPECT_EQ(c.m_pClock->m_iPeriodEnd, ends[p]) << p;
        EXPECT_EQ(g_pMatchClock, c.m_pClock.get());
    }
    EXPECT_EQ(g_pMatchClock, nullptr);
}

TEST(QvMatchClockTest, TheDisplayedMinuteHoldsAtThePeriodEndDuringStoppage)
{
    struct Case
    {
        int32_t period, minute;
        bool stoppage;
        int32_t shown;
    };
    const Case cases[] = {
        {0, 0, false, 0},    {0, 44, false, 44},  {0, 45, true, 45},  {0, 47, true, 45},
        {1, 45, false, 0},   {1, 89, false, 44},  {1, 90, true, 45},  {1, 94, true, 45},
        {2, 90, false, 0},   {2, 104, false, 14}, {2, 106, true, 15}, {3, 105, false, 0},
        {3, 119, false, 14}, {3, 121, true, 15},  {4, 0, false, 0},   {5, 90, false, 0},
    };
    for (const Case& c : cases)
    {
        PeriodClock clock(c.period);
        clock.m_pClock->m_iMinute = c.minute;
        clock.m_pClock->m_bStoppage = c.stoppage;
        EXPECT_EQ(clock.m_pClock->GetDisplayMinute(), c.shown) << c.period << " " << c.minute;
    }
}

TEST(QvMatchClockTest, OneStepCountsEverySecondAndMinuteItCovers)
{
    PeriodClock c(0);
    CQvMatchClock& clock = *c.m_pClock;
    clock.m_fSecondFraction = 2.5f;
    clock.Step(&kStepMatchClock);
    EXPECT_EQ(clock.m_iSecond, 2);
    EXPECT_FLOAT_EQ(clock.m_fSecondFraction, 0.5f);

    // Two cue minutes in one step: the later cue wins.
    clock.m_iMinute = 14;
    clock.m_iSecond = 60 * 16 + 5;
    clock.Step(&kStepMatchClock);
    EXPECT_EQ(clock.m_iMinute, 30);
    EXPECT_EQ(clock.m_iSecond, 5);
    EXPECT_EQ(clock.m_iMinuteCue, 30);
    // No commentary: the cue waits.
    EXPECT_EQ(clock.m_iMinuteCue, 30);

    // Outside a match state nothing is in play: match time stands still,
    // real time runs.
    EXPECT_FLOAT_EQ(clock.m_fSecondFraction, 0.5f);
    EXPECT_FLOAT_EQ(clock.GetTime(), 2 * kStepMatchClock);
}

TEST(QvMatchClockTest, TheMinuteCueIsSpokenWithinThreeMinutesOrNotAtAll)
{
    PeriodClock c(0);
    CQvMatchClock& clock = *c.m_pClock;
    FakeCommentary commentary;
    g_pCommentaryManager = &commentary;
    clock.m_iMinute = 14;
    clock.m_iSecond = 60;
    clock.Step(&kStepMatchClock);
    ASSERT_EQ(commentary.m_arrCodes.size(), 1u);
    EXPECT_EQ(commentary.m_arrCodes[0], "MINU15");
    EXPECT_EQ(clock.m_iMinuteCue, 0);

    // Busy until the cue is three minutes old: it is dropped silently.
    commentary.m_bAccepts = false;
    clock.m_iMinute = 29;
    clock.m_iSecond = 60;
    clock.Step(&kStepMatchClock);
    EXPECT_EQ(clock.m_iMinuteCue, 30);
    commentary.m_bAccepts = true;
    clock.m_iSecond = 180;
    clock.Step(&kStepMatchClock);
    EXPECT_EQ(clock.m_iMinute, 33);
    EXPECT_EQ(commentary.m_arrCodes.size(), 1u);
    EXPECT_EQ(clock.m_iMinuteCue, 30);
    g_pCommentaryManager = nullptr;
}

TEST(QvMatchClockTest, StoppageIsDrawnOnceWhenTheRegularMinutesEnd)
{
    // Period: the draws below 0.4 (or 0.5), below 0.8 and above.
    struct Band
    {
        int32_t period;
        int32_t low, mid, high;
        float first, second;
    };
    const Band bands[] = {
        {0, 0, 1, 2, 0.4f, 0.8f}, {1, 2, 3, 4, 0.4f, 0.8f}, {2, 0, 1, 1, 0.5f, 2.0f}, {3, 0, 1, 1, 0.5f, 2.0f}};
    for (const Band& b : bands)
    {
        std::set<int32_t> seen;
        for (uint32_t seed = 1; seed <= 200; ++seed)
        {
            PeriodClock c(b.period);
            CQvMatchClock& clock = *c.m_pClock;
            g_RandomState = seed;
            const float x = static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f;
            g_RandomState = seed;
            clock.m_iMinute = clock.m_iPeriodEnd - 1;
            clock.m_iSecond = 60;
            clock.Step(&kStepMatchClock);
            ASSERT_TRUE(clock.m_bStoppage);
            const int32_t want = x <= b.first ? b.low : (x <= b.second ? b.mid : b.high);
            EXPECT_EQ(clock.m_iStoppage, want) << b.period << " " << seed;
            seen.insert(clock.m_iStoppage);
            // Past the end the draw is not repeated.
            const uint32_t state = g_RandomState;
            clock.m_iSecond = 60;
            clock.Step(&kStepMatchClock);
            EXPECT_EQ(static_cast<uint32_t>(g_RandomState), state);
        }
        EXPECT_EQ(seen.size(), b.period >= 2 ? 2u : 3u) << b.period;
    }
}

// --- The end of a period, with the match state running on fakes.

using QvMatchClockFinishTest = MatchStatesFixture;

TEST_F(QvMatchClockFinishTest, TheRefereeEndsThePeriodOnlyWhenPlayAllows)
{
    StartMatch();
    CQvMatchClock& clock = *g_pMatchClock;
    clock.m_iStoppage = 2;
    FakePlayer* holder = Player(0, 5);
    struct Case
    {
        const char* name;
        int32_t second;
        int32_t holderArea; // 0: nobody holds the ball
        bool holderInOwnBigArea;
        int32_t kickState;
        bool ballInPenaltyArea;
        bool finishes;
    };
    const Case cases[] = {
        {"holder in his own half", 0, 2, false, 0, false, true},
        {"holder in his own area zone", 0, 1, false, 0, false, true},
        {"holder in his own big area", 0, 2, true, 0, false, false},
        {"holder in his own big area after the grace", 10, 2, true, 0, false, true},
        {"holder attacking", 9, 3, false, 0, false, false},
        {"holder attacking after the grace", 10, 3, false, 0, false, true},
        {"loose ball before the grace", 9, 0, false, 0, false, false},
        {"loose ball after the grace", 10, 0, false, 0, false, true},
        {"shot under way", 30, 0, false, 1, false, false},
        {"ball in a penalty area", 30, 0, false, 0, true, false},
    };
    for (const Case& c : cases)
    {
        Play();
        clock.m_iMinute = 47;
        clock.m_iSecond = c.second;
        clock.m_fSecondFraction = 0.0f;
        holder->m_iBallArea = c.holderArea;
        m_pBall->m_pOwner = c.holderArea ? holder : nullptr;
        m_pCamp->m_aFakeSides[0].m_bInAreaBig = c.holderInOwnBigArea;
        m_pBall->m_tKick.m_iTrajectoryMode = c.kickState;
        m_pCamp->m_aFakeSides[1].m_bBallInArea = c.ballInPenaltyArea;
        const float step = 1.0f / 60.0f;
        clock.Step(&step);
        EXPECT_EQ(Child() == g_pQvPostPlayingGameState, c.finishes) << c.name;
    }

    // Not before the stoppage is over, not during a restart, never in the shoot-out.
    m_pBall->m_pOwner = nullptr;
    m_pBall->m_tKick.m_iTrajectoryMode = 0;
    m_pCamp->m_aFakeSides[1].m_bBallInArea = false;
    const float step = 1.0f / 60.0f;
    Play();
    clock.m_iMinute = 46;
    clock.m_iSecond = 59;
    clock.Step(&step);
    EXPECT_EQ(Child(), g_pQvPlayingGameState);
    g_pQvMatchGameState->ChangeState(g_pQvKickOffGameState);
    clock.m_iMinute = 48;
    clock.Step(&step);
    EXPECT_EQ(Child(), g_pQvKickOffGameState);
    Play();
    m_tSim.m_iPeriod = 4;
    clock.Step(&step);
    EXPECT_EQ(Child(), g_pQvPlayingGameState);
    m_tSim.m_iPeriod = 0;
    clock.Step(&step);
    EXPECT_EQ(Child(), g_pQvPostPlayingGameState);
}

TEST_F(QvMatchClockFinishTest, MatchTimeRunsNineTimesFasterOnlyWhileTheBallIsInPlayOrARestartIsPrepared)
{
    StartMatch();
    CQvMatchClock& clock = *g_pMatchClock;
    const float step = 1.0f / 60.0f;
    const float scale = 0.3f;
    clock.SetTimeScale(&scale);
    clock.Step(&step);
    EXPECT_NEAR(clock.m_fSecondFraction, 9.0f * 0.3f / 60.0f, 1e-6f);
    EXPECT_NEAR(clock.m_fDeadBallTime, 9.0f * 0.3f / 60.0f, 1e-6f);
    EXPECT_NEAR(clock.GetTime(), 0.3f / 60.0f, 1e-6f);
    Play();
    clock.Step(&step);
    EXPECT_NEAR(clock.m_fSecondFraction, 2.0f * 9.0f * 0.3f / 60.0f, 1e-6f);
    EXPECT_NEAR(clock.m_fDeadBallTime, 9.0f * 0.3f / 60.0f, 1e-6f);
    g_pQvMatchGameState->ChangeState(g_pQvPostPlayingGameState);
    clock.Step(&step);
    EXPECT_NEAR(clock.m_fSecondFraction, 2.0f * 9.0f * 0.3f / 60.0f, 1e-6f);
    EXPECT_NEAR(clock.GetTime(), 3.0f * 0.3f / 60.0f, 1e-6f);
}
