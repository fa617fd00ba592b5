// The referee's card and injury decisions on the match fakes: the last man in
// the central lane, the last defenders, the third foul, the angle of a tackle
// from behind, and the injury draw.
#include <gtest/gtest.h>

#include <string>

#include "match/MatchFakes.h"
#include "match/QvnTeamStats.h"

// The home team (0) defends side 1 at negative z and attacks towards
// positive z; the visitors defend side 0. The fouler F is a visitor, the
// fouled player V a home attacker running at the visitors' goal.
class QvMatchStatesRefereeTest : public MatchStatesFixture
{
protected:
    void SetUp() override
    {
        MatchStatesFixture::SetUp();
        StartPlaying();
        // The visitors' keeper on his line, the others well behind the play.
        // A keeper by his demarcation; his squad role is the plain keeper's (0).
        Player(1, 0)->m_iDemarcacion = 1;
        Player(1, 0)->m_iRole = 0;
        Player(1, 0)->m_tPosition = CQvEVector3(0.0f, 0.0f, 52.0f);
        for (int i = 1; i < 11; ++i)
            Player(1, i)->m_tPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
        Fouled()->m_tPosition = CQvEVector3(0.0f, 0.0f, 30.0f);
        Fouled()->m_tFacing = CQvEVector3(0.0f, 0.0f, 1.0f);
        Fouler()->m_tPosition = CQvEVector3(1.0f, 0.0f, 31.0f);
    }

    FakePlayer* Fouler() { return Player(1, 4); }
    FakePlayer* Fouled() { return Player(0, 9); }
    static bool Red(const CQvSoccerPlayer* f, const CQvSoccerPlayer* v, bool tackle)
    {
        return g_pQvMatchGameState->IsRedCardFoul(f, v, tackle);
    }
    static bool Yellow(const CQvSoccerPlayer* f, const CQvSoccerPlayer* v, bool tackle)
    {
        return g_pQvMatchGameState->IsYellowCardFoul(f, v, tackle);
    }
    // The bit and the state the next draw will give, without drawing.
    static uint32_t NextState()
    {
        const uint32_t saved = g_RandomState;
        const uint32_t next = RandomNext();
        g_RandomState = saved;
        return next;
    }
};

TEST_F(QvMatchStatesRefereeTest, TheLastManInTheCentralLaneIsSentOffEvenForACleanTackle)
{
    struct Case
    {
        const char* what;
        float fouledX;
        int extraDefender; // -1 none
        int extraDemarcacion;
        int extraRole;
        bool red;
    };
    const Case cases[] = {
        {"only the keeper goal-side, central lane", 0.0f, -1, 0, 20, true},
        {"near the lane's edge", -9.5f, -1, 0, 20, true},
        {"outside the central lane", 20.0f, -1, 0, 20, false},
        {"one more outfield defender goal-side", 0.0f, 6, 16, 20, false},
        // A keeper is one by his demarcation, whatever his squad role.
        {"a second goalkeeper goal-side", 0.0f, 6, 1, 0, true},
        {"an outfielder whose squad role reads 1", 0.0f, 6, 16, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Fouled()->m_tPosition = CQvEVector3(c.fouledX, 0.0f, 30.0f);
        const int32_t demarcacion = c.extraDefender >= 0 ? Player(1, c.extraDefender)->m_iDemarcacion : 0;
        if (c.extraDefender >= 0)
        {
            Player(1, c.extraDefender)->m_tPosition = CQvEVector3(0.0f, 0.0f, 40.0f);
            Player(1, c.extraDefender)->m_iDemarcacion = c.extraDemarcacion;
            Player(1, c.extraDefender)->m_iRole = c.extraRole;
        }
        EXPECT_EQ(Red(Fouler(), Fouled(), false), c.red);
        if (c.extraDefender >= 0)
        {
            Player(1, c.extraDefender)->m_tPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
            Player(1, c.extraDefender)->m_iDemarcacion = demarcacion;
            Player(1, c.extraDefender)->m_iRole = 20;
        }
    }
}

TEST_F(QvMatchStatesRefereeTest, ARoughTackleIsRedOnTheTopTwoPercentOfTheDraw)
{
    // Away from the central lane only the draw can make it red.
    Fouled()->m_tPosition = CQvEVector3(25.0f, 0.0f, 30.0f);
    Fouler()->m_fDisciplineFactor = 0.5f;
    int reds = 0;
    for (uint32_t seed = 1; seed <= 2000; ++seed)
    {
        Seed(seed);
        const uint32_t saved = g_RandomState;
        const float u = RandomUnit();
        g_RandomState = saved;
        const bool red = Red(Fouler(), Fouled(), true);
        EXPECT_EQ(red, u >= 0.99f) << seed;
        reds += red ? 1 : 0;
        EXPECT_FALSE(Red(Fouler(), Fouled(), false));
    }
    EXPECT_GT(reds, 5);
    EXPECT_LT(reds, 40);
}

TEST_F(QvMatchStatesRefereeTest, YellowForTheLastDefendersAndTheThirdFoulElseByTheAngleAndTheBit)
{
    // Only the keeper stands nearer the visitors' goal line than the fouler:
    // he was one of the last defenders.
    Fouler()->m_tPosition = CQvEVector3(3.0f, 0.0f, 30.0f);
    EXPECT_TRUE(Yellow(Fouler(), Fouled(), false));
    // The keeper and two defenders nearer: still booked; one more: not by that rule.
    for (int i : {1, 2})
        Player(1, i)->m_tPosition = CQvEVector3(0.0f, 0.0f, 45.0f);
    EXPECT_TRUE(Yellow(Fouler(), Fouled(), false));
    Player(1, 5)->m_tPosition = CQvEVector3(0.0f, 0.0f, 45.0f);

    // A tackle from the side (90 degrees), clean: never booked.
    for (uint32_t seed = 1; seed <= 50; ++seed)
    {
        Seed(seed);
        EXPECT_FALSE(Yellow(Fouler(), Fouled(), false));
    }
    // The third foul is booked, the fourth is not by that rule.
    Team(1)->RecordMatchEvent(E_SIM_EVENT_FALTA_NORMAL, Fouler(), Fouled());
    Team(1)->RecordMatchEvent(E_SIM_EVENT_FALTA_NORMAL, Fouler(), Fouled());
    EXPECT_TRUE(Yellow(Fouler(), Fouled(), false));
    Team(1)->RecordMatchEvent(E_SIM_EVENT_FALTA_NORMAL, Fouler(), Fouled());
    Seed(1);
    EXPECT_FALSE(Yellow(Fouler(), Fouled(), false));

    struct Case
    {
        const char* what;
        CQvEVector3 fouler;
        bool tackle;
        bool angleHolds;
    };
    const Case cases[] = {
        {"from behind, clean", CQvEVector3(0.0f, 0.0f, 29.0f), false, true},
        {"at 121 degrees, clean", CQvEVector3(0.8571673f, 0.0f, 29.4849619f), false, true},
        {"at 119 degrees, clean", CQvEVector3(0.8746197f, 0.0f, 29.5151904f), false, false},
        {"at the same spot counts as 90 degrees", CQvEVector3(0.0f, 0.0f, 30.0f), false, false},
        {"from the front, rough", CQvEVector3(0.0f, 0.0f, 31.0f), true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Fouler()->m_tPosition = c.fouler;
        for (uint32_t seed = 1; seed <= 40; ++seed)
        {
            Seed(seed);
            const bool bit = (NextState() & 1u) != 0;
            EXPECT_EQ(Yellow(Fouler(), Fouled(), c.tackle), c.angleHolds && bit) << seed;
        }
    }
}

TEST_F(QvMatchStatesRefereeTest, AnInjuryIsOneDrawInTwentyAndRehearsedPlaysAreSeenOnEitherSide)
{
    int injuries = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed)
    {
        Seed(seed);
        const bool expected = NextState() % 20u == 19u;
        const bool injury = g_pQvMatchGameState->IsInjuryFoul(nullptr, nullptr, false);
        EXPECT_EQ(injury, expected);
        injuries += injury ? 1 : 0;
    }
    EXPECT_GT(injuries, 5);
    EXPECT_LT(injuries, 45);

    EXPECT_FALSE(g_pQvMatchGameState->IsRehearsedPlayRunning());
    Team(1)->m_bBulletTimeActive = true;
    EXPECT_TRUE(g_pQvMatchGameState->IsRehearsedPlayRunning());
}
