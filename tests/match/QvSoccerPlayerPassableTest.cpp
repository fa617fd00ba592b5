#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "match/QueriesFixture.h"
#include "match/QvJugadaEnCurso.h"

namespace {

// Team 0 attacks the negative-z goal. The passer stands on the centre spot,
// the centre-forward (whose zones take any point) ahead of him; everybody
// else stands out of the way unless a case puts him somewhere.
class QvSoccerPlayerPassableTest : public QueriesFixture
{
protected:
    void SetUp() override
    {
        QueriesFixture::SetUp();
        m_tSim.m_pCamp = m_pCamp;
        g_tJugadaEnCurso.Reset();
        for (int i = 0; i < 11; ++i)
        {
            Put(P(0, i), CQvEVector3(-25.0f + 5.0f * i, 0.0f, 45.0f));
            Put(P(1, i), CQvEVector3(-25.0f + 5.0f * i, 0.0f, 51.0f));
        }
        Put(Passer(), CQvEVector3(0.0f, 0.0f, 0.0f));
        Put(Receiver(), CQvEVector3(0.0f, 0.0f, -12.0f));
        Team(1)->m_fOffsideLine = -40.0f;
    }
    void TearDown() override
    {
        g_tJugadaEnCurso.Reset();
        m_tSim.m_pCamp = nullptr;
        QueriesFixture::TearDown();
    }
    CQvSoccerPlayer* Passer() { return P(0, 7); }
    CQvSoccerPlayer* Receiver() { return P(0, 10); }
    // The rival straight ahead of the receiver, too slow to reach any ball.
    CQvSoccerPlayer* RivalAhead()
    {
        CQvSoccerPlayer* rival = P(1, 5);
        Put(rival, CQvEVector3(0.0f, 0.0f, -14.0f));
        rival->m_fSpeedFactor = 0.01f;
        return rival;
    }
    void Rehearse(CQvSoccerPlayer* receiver)
    {
        Passer()->m_tRehearsedOrder.m_iMode = CQvJugadaEnCurso::kPass;
        Passer()->m_tRehearsedOrder.m_tKick.m_pReceiver = receiver;
        g_tJugadaEnCurso.m_fTimeLimit = 10.0f;
        CQvKickDesc kick;
        kick.m_pReceiver = receiver;
        g_tJugadaEnCurso.AddStep(CQvJugadaEnCurso::MakeStep(Passer(), CQvJugadaEnCurso::kPass, kick));
    }
};

// One rival straight ahead of the receiver gives one gap candidate per ring,
// pointing at him; the capsule rejects them, and the grid points beside his
// line are rejected too until one clears him by more than a metre.
TEST_F(QvSoccerPlayerPassableTest, GapCandidatesAndTheCapsule)
{
    RivalAhead();
    CQvKickDesc kick;
    ASSERT_TRUE(Passer()->IsPassable(Receiver(), kick, true));
    const TQvEDArray<CQvEVector3>& c = Passer()->m_arrPassCandidates;
    ASSERT_EQ(c.count, 4u + 18u);
    const float run = Receiver()->GetMaxSpeed() * 1.75f;
    const float rings[4] = {1.0f, 0.8f, 0.6f, 0.4f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(c[i].x, 0.0f, 1e-4f);
        EXPECT_NEAR(c[i].z, -12.0f - run * rings[i], 1e-4f);
    }
    EXPECT_EQ(c[4], CQvEVector3(1.0f, 0.0f, -22.0f));
    EXPECT_EQ(c[5], CQvEVector3(-1.0f, 0.0f, -22.0f));
    EXPECT_EQ(c[21], CQvEVector3(-7.0f, 0.0f, -16.0f));
    // (4, -22) is the first that clears him.
    EXPECT_EQ(kick.m_vTarget, CQvEVector3(4.0f, 0.0f, -22.0f));
    const float t = Receiver()->GetTimeToReach(kick.m_vTarget);
    const CQvEVector3 expected = kick.m_vTarget / kick.m_vTarget.Length() * (kick.m_vTarget.Length() / t);
    EXPECT_NEAR((kick.m_vVelocity - expected).Length(), 0.0f, 1e-3f);

    // A rival fast enough to meet that ball takes it away as well.
    P(1, 5)->m_fSpeedFactor = 1.0f;
    CQvKickDesc other;
    if (Passer()->IsPassable(Receiver(), other, false))
        EXPECT_NE(other.m_vTarget, CQvEVector3(4.0f, 0.0f, -22.0f));
}

// Below 7.5 m/s a point is refused even with nobody near; beyond 15 m/s the
// ball goes at 15.
TEST_F(QvSoccerPlayerPassableTest, PassSpeedBand)
{
    Put(Receiver(), CQvEVector3(0.0f, 0.0f, -3.0f));
    CQvKickDesc kick;
    ASSERT_TRUE(Passer()->IsPassable(Receiver(), kick, false));
    // Every point 10 and 7 m ahead wants less than 7.5 m/s; 4 m ahead, 1 m aside does not.
    EXPECT_EQ(kick.m_vTarget, CQvEVector3(1.0f, 0.0f, -7.0f));
    EXPECT_GE(kick.m_vVelocity.Length(), 7.5f);

    Put(Passer(), CQvEVector3(0.0f, 0.0f, 20.0f));
    CQvKickDesc far;
    ASSERT_TRUE(Passer()->IsPassable(Receiver(), far, false));
    EXPECT_EQ(far.m_vTarget, CQvEVector3(1.0f, 0.0f, -13.0f));
    EXPECT_NEAR(far.m_vVelocity.Length(), 15.0f, 1e-4f);

    // Refusals that leave the kick as it was: just kicked, a busy receiver, himself, nobody.
    Passer()->m_fLastKickTime = m_tClock.m_fTime - 0.4f;
    CQvKickDesc untouched;
    EXPECT_FALSE(Passer()->IsPassable(Receiver(), untouched, false));
    EXPECT_EQ(untouched.m_vTarget, CQvEVector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Passer()->IsPassable(Passer(), untouched, false));
    EXPECT_FALSE(Passer()->IsPassable(nullptr, untouched, false));
}

// A rehearsed pass: the wrong receiver is refused; an offside or departed
// receiver cancels the play on the next frame; a blocked one is met on his run.
TEST_F(QvSoccerPlayerPassableTest, RehearsedPass)
{
    RivalAhead();
    Rehearse(Receiver());
    CQvKickDesc kick;
    EXPECT_FALSE(Passer()->IsPassable(P(0, 9), kick, false));
    EXPECT_FALSE(g_tJugadaEnCurso.IsCancelRequested());

    // Met on his run 10 m further: ball speed 12, run 5 m/s, meeting at 12/7 s.
    Receiver()->m_tRehearsedOrder.m_iMode = CQvJugadaEnCurso::kRun;
    Receiver()->m_tRehearsedOrder.m_tKick.m_vTarget = CQvEVector3(0.0f, 0.0f, -22.0f);
    Receiver()->m_fSpeedFactor = 1.0f;
    ASSERT_TRUE(Passer()->IsPassable(Receiver(), kick, false));
    EXPECT_EQ(Passer()->m_arrPassCandidates.count, 4u) << "no grid for a rehearsed pass";
    const float speed = Receiver()->GetMaxSpeed();
    const float meeting = 12.0f / (12.0f - speed);
    EXPECT_NEAR(kick.m_vTarget.z, -12.0f - speed * meeting, 1e-3f);
    EXPECT_NEAR(kick.m_vVelocity.Length(), 12.0f, 1e-3f);
    EXPECT_FALSE(kick.m_bLeadsReceiver) << "144 is not below 100";

    // Offside: refused, and the play ends for everybody on the next frame.
    Team(1)->m_fOffsideLine = -5.0f;
    CQvKickDesc offside;
    EXPECT_FALSE(Passer()->IsPassable(Receiver(), offside, false));
    EXPECT_EQ(offside.m_vTarget, CQvEVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Passer()->m_tRehearsedOrder.m_iMode, 0);
    EXPECT_TRUE(g_tJugadaEnCurso.IsCancelRequested());
    EXPECT_FALSE(g_tJugadaEnCurso.IsRunning());
    g_tJugadaEnCurso.Update(1.0f / 60.0f);
    EXPECT_EQ(g_tJugadaEnCurso.m_arrSteps.count, 0u);
    EXPECT_EQ(Receiver()->m_tRehearsedOrder.m_iMode, 0);

    // A receiver who left the pitch cancels it as well, with no pointer kept.
    Team(1)->m_fOffsideLine = -40.0f;
    CQvSoccerPlayer* gone = P(0, 9);
    Rehearse(gone);
    Team(0)->m_tPlayers.Remove(gone, true);
    EXPECT_FALSE(Passer()->IsPassable(gone, kick, false));
    EXPECT_TRUE(g_tJugadaEnCurso.IsCancelRequested());
    Team(0)->m_tPlayers.Add(gone);
}

// The receiver choosers: the first passable player of a list within the
// band, any teammate 4 m away, and a safe receiver against nearby rivals.
TEST_F(QvSoccerPlayerPassableTest, ReceiverChoosers)
{
    CQvKickDesc kick;
    SPlayerList list;
    EXPECT_FALSE(Passer()->FindPassableInList(list, kick, 50.0f, 4.0f));
    list.Add(Passer());
    list.Add(P(0, 9));
    list.Add(Receiver());
    ASSERT_TRUE(Passer()->FindPassableInList(list, kick, 50.0f, 4.0f));
    EXPECT_EQ(kick.m_pReceiver, Receiver()) << "P(0, 9) stands 45 m behind: no pass point for him";
    EXPECT_FALSE(Passer()->FindPassableInList(list, kick, 10.0f, 4.0f)) << "12 m is beyond 10";
    EXPECT_FALSE(Passer()->FindPassableInList(list, kick, 50.0f, 13.0f)) << "12 m is within 13";

    EXPECT_TRUE(Passer()->FindPassableTeammate(kick, 30.0f));
    EXPECT_EQ(kick.m_pReceiver, Receiver());
    // Alone on his team: nobody.
    for (int i = 0; i < 11; ++i)
        if (P(0, i) != Passer())
            Put(P(0, i), CQvEVector3(0.0f, 0.0f, 2.0f));
    EXPECT_FALSE(Passer()->FindPassableTeammate(kick, 30.0f));

    // No rival near: the best receiver of the candidates; none for no candidates.
    Put(Receiver(), CQvEVector3(0.0f, 0.0f, -12.0f));
    SPlayerList candidates;
    bool found = true;
    EXPECT_EQ(Passer()->ChooseSafeReceiver(candidates, found, 4.0f), nullptr);
    EXPECT_FALSE(found);
    candidates.Add(Receiver());
    EXPECT_EQ(Passer()->ChooseSafeReceiver(candidates, found, 4.0f), Receiver());
    EXPECT_TRUE(found);
    // A rival beside him who cuts the only lane: nobody.
    Put(P(1, 4), CQvEVector3(0.0f, 0.0f, -2.5f));
    EXPECT_EQ(Passer()->ChooseSafeReceiver(candidates, found, 4.0f), nullptr);
    EXPECT_FALSE(found);
}

// The preferred receiver: lowest pass preference among the unpressed
// teammates in range that are passable; a rehearsed pass names its own.
TEST_F(QvSoccerPlayerPassableTest, FindPassReceiver)
{
    CQvSoccerPlayer* wide = P(0, 8);
    Put(wide, CQvEVector3(12.0f, 0.0f, -6.0f));
    for (int i = 0; i < 11; ++i)
        P(0, i)->m_fPassPreference = 1000.0f;
    Receiver()->m_fPassPreference = 40.0f;
    wide->m_fPassPreference = 45.0f;
    CQvSoccerPlayer* receiver = nullptr;
    CQvKickDesc kick;
    ASSERT_TRUE(Passer()->FindPassReceiver(receiver, kick, 4.0f, 40.0f, false));
    EXPECT_EQ(receiver, Receiver());
    receiver = nullptr;
    EXPECT_FALSE(Passer()->FindPassReceiver(receiver, kick, 4.0f, 10.0f, false));
    EXPECT_EQ(receiver, nullptr);

    Rehearse(wide);
    ASSERT_TRUE(Passer()->FindPassReceiver(receiver, kick, 4.0f, 40.0f, false));
    EXPECT_EQ(receiver, wide);
}

// Of the teammates who pass every test, the lowest preference; among equals
// the last in the team's order, whatever order the preferences come in.
TEST_F(QvSoccerPlayerPassableTest, FindPassReceiverTakesTheLastOfTheLowestPreference)
{
    CQvSoccerPlayer* right = P(0, 8);
    CQvSoccerPlayer* left = P(0, 9);
    Put(right, CQvEVector3(12.0f, 0.0f, -6.0f));
    Put(left, CQvEVector3(-12.0f, 0.0f, -6.0f));
    // Zones that take any point, as the centre-forward's.
    right->m_iDemarcacion = left->m_iDemarcacion = 0x100;
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct SCase
    {
        float m_fRight, m_fLeft, m_fAhead;
        CQvSoccerPlayer* m_pExpected;
    };
    const SCase cases[] = {
        {45.0f, 40.0f, 50.0f, left},
        {40.0f, 45.0f, 50.0f, right},
        {50.0f, 45.0f, 40.0f, Receiver()},
        // Equal: the last of them.
        {40.0f, 40.0f, 50.0f, left},
        {40.0f, 50.0f, 40.0f, Receiver()},
        {40.0f, 40.0f, 40.0f, Receiver()},
        {-inf, -inf, 0.0f, left},
        // Infinite is never below the first best; nobody else: nobody.
        {inf, inf, inf, nullptr},
        {inf, 45.0f, inf, left},
        // A preference that is no number is taken and lets the next teammate
        // who passes replace it, whatever his.
        {nan, 45.0f, 50.0f, left},
        {40.0f, nan, 50.0f, Receiver()},
        {40.0f, 45.0f, nan, Receiver()},
        {nan, 45.0f, inf, left},
        {nan, inf, 50.0f, Receiver()},
    };
    for (int i = 0; i < 11; ++i)
        P(0, i)->m_fPassPreference = inf;
    for (const SCase& c : cases)
    {
        right->m_fPassPreference = c.m_fRight;
        left->m_fPassPreference = c.m_fLeft;
        Receiver()->m_fPassPreference = c.m_fAhead;
        CQvSoccerPlayer* receiver = nullptr;
        CQvKickDesc kick;
        const bool found = Passer()->FindPassReceiver(receiver, kick, 4.0f, 40.0f, false);
        EXPECT_EQ(found, c.m_pExpected != nullptr) << c.m_fRight << " " << c.m_fLeft << " " << c.m_fAhead;
        EXPECT_EQ(receiver, c.m_pExpected) << c.m_fRight << " " << c.m_fLeft << " " << c.m_fAhead;
        if (c.m_pExpected)
        {
            // The kick is the chosen receiver's own.
            CQvKickDesc alone;
            ASSERT_TRUE(Passer()->IsPassable(c.m_pExpected, alone, false));
            EXPECT_EQ(kick.m_vTarget, alone.m_vTarget);
            EXPECT_EQ(kick.m_vVelocity, alone.m_vVelocity);
        }
    }
    // The lowest one pressed by a slow rival just ahead of him: the next one up.
    right->m_fPassPreference = 40.0f;
    left->m_fPassPreference = 45.0f;
    Receiver()->m_fPassPreference = 50.0f;
    Put(P(1, 3), CQvEVector3(12.0f, 0.0f, -7.0f));
    P(1, 3)->m_fSpeedFactor = 0.01f;
    ASSERT_GT(right->GetRivalPressure(false), 10.0f);
    CQvSoccerPlayer* receiver = nullptr;
    CQvKickDesc kick;
    ASSERT_TRUE(Passer()->FindPassReceiver(receiver, kick, 4.0f, 40.0f, false));
    EXPECT_EQ(receiver, left);
}

class QvSoccerPlayerPassableThreadsTest : public QueriesFixture
{
};

// Every player of both teams asks his pass and unmarking questions at once,
// as their tree jobs do, and gets the answers of a lone run.
TEST_F(QvSoccerPlayerPassableThreadsTest, ConcurrentQuestionsAgreeWithALoneRun)
{
    auto ask = [this](int t, int i) {
        CQvSoccerPlayer* me = P(t, i);
        CQvKickDesc kick;
        const bool passable = me->FindPassableTeammate(kick, 40.0f);
        bool found = false;
        CQvSoccerPlayer* forward = me->ChooseForwardReceiver(found, false, SPlayerList());
        TQvEDArray<CQvEVector3> candidates;
        for (int k = 0; k < 6; ++k)
            candidates.Append(me->GetPosition() + CQvEVector3(-7.5f + 3.0f * k, 0.0f, -6.0f + 2.0f * k));
        CQvEVector3 free;
        me->ChooseUnmarkingPoint(free, candidates, 1.0f, me->GetPosition(), m_pBall->GetPosition(), nullptr, 1);
        return std::to_string(passable) + " " + (kick.m_pReceiver ? kick.m_pReceiver->GetName() : "-") + " " +
               std::to_string(kick.m_vTarget.x) + " " + (forward ? forward->GetName() : "-") + " " +
               std::to_string(free.x) + " " + std::to_string(free.z);
    };
    std::vector<std::string> lone;
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i)
            lone.push_back(ask(t, i));
    std::vector<std::vector<std::string>> seen(22);
    std::vector<std::thread> threads;
    for (int n = 0; n < 22; ++n)
        threads.emplace_back([&, n] {
            for (int round = 0; round < 10; ++round)
                seen[n].push_back(ask(n / 11, n % 11));
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int n = 0; n < 22; ++n)
        for (const std::string& s : seen[n])
            EXPECT_EQ(s, lone[n]) << "player " << n;
}

} // namespace
