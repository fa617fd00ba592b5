#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/leaves/QvComboLeaves.h"
#include "bt/LeafRegistry.h"
#include "match/QueriesFixture.h"
#include "match/QvJugadaEnCurso.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"

// Team 0 attacks the goal at negative z. Everybody stands off the pitch
// unless a test places him; rival 4 stands near the goal, so that no
// attacker is the nearest to it.
class QvComboLeavesTest : public QueriesFixture
{
protected:
    void SetUp() override
    {
        QueriesFixture::SetUp();
        Team(0)->m_pRivalGoal = m_pCamp->m_apGoals[1];
        Team(1)->m_pRivalGoal = m_pCamp->m_apGoals[0];
        for (int i = 0; i < 11; ++i)
        {
            Put(P(0, i), CQvEVector3(-300.0f, 0.0f, 5.0f * static_cast<float>(i)));
            Put(P(1, i), CQvEVector3(300.0f, 0.0f, 5.0f * static_cast<float>(i)));
            P(0, i)->m_fCalidad = 0.9f;
        }
        Put(P(1, 4), CQvEVector3(0.0f, 0.0f, -48.0f));
        OpenZones(0);
        m_pHolder = P(0, 8);
        Clean();
    }
    void TearDown() override
    {
        Clean();
        QueriesFixture::TearDown();
    }
    static void Clean()
    {
        g_tJugadaEnCurso.ApplyComboRequest();
        g_tJugadaEnCurso.Reset();
    }
    // The holder at the point, with a rival right in front of him.
    void Hold(const CQvEVector3& at)
    {
        Put(m_pHolder, at);
        Put(P(1, 3), at + CQvEVector3(0.0f, 0.0f, -4.0f));
        m_pBall->SetOwner(m_pHolder);
    }
    // Asks the holder's tree once, then lets the main thread apply it.
    bool Activate(float clock)
    {
        m_tClock.m_fTime = clock;
        CQvActivateComboCondition condition(m_pHolder, "");
        const bool started = condition.Evaluate(1.0f / 60.0f);
        g_tJugadaEnCurso.ApplyComboRequest();
        return started;
    }
    // The steps as (agent id, kind, receiver's agent id or -1, trajectory mode).
    static std::vector<std::vector<int32_t>> Steps()
    {
        std::vector<std::vector<int32_t>> out;
        for (uint32_t i = 0; i < g_tJugadaEnCurso.m_arrSteps.count; ++i)
        {
            const SRehearsedPlayOrder& s = g_tJugadaEnCurso.m_arrSteps[i];
            const CQvSoccerPlayer* who = CQvJugadaEnCurso::GetStepPlayer(s);
            out.push_back({who ? who->m_iAgentId : -1, s.m_iMode,
                           s.m_tKick.m_pReceiver ? s.m_tKick.m_pReceiver->m_iAgentId : -1,
                           s.m_tKick.m_iTrajectoryMode});
        }
        return out;
    }
    static const CQvKickDesc& Kick(uint32_t i) { return g_tJugadaEnCurso.m_arrSteps[i].m_tKick; }

    CQvSoccerPlayer* m_pHolder = nullptr;
};

TEST_F(QvComboLeavesTest, TheCloseOneTwoKeepsTheLastPartnerWithinItsDistances)
{
    // Holder 15.5 m from the goal (12 and more, central): pass back, then his finish.
    const CQvEVector3 at(0.0f, 0.0f, -37.0f);
    Hold(at);
    Put(P(0, 9), at + CQvEVector3(12.0f, 0.0f, 0.0f));
    Put(P(0, 10), at + CQvEVector3(-12.0f, 0.0f, 0.0f));
    Seed(11);
    const bool head = (RandomNext() & 1) != 0;
    Seed(11);
    // 92 s: the close window [1, 6] of 15 s.
    ASSERT_TRUE(Activate(92.0f));
    EXPECT_TRUE(g_tJugadaEnCurso.IsComboRunning());
    EXPECT_FLOAT_EQ(g_tJugadaEnCurso.m_fTimeLimit, 3.0f);
    EXPECT_FLOAT_EQ(Team(0)->m_fLastComboTime, 92.0f);
    const int32_t s = m_pHolder->m_iAgentId, p = P(0, 10)->m_iAgentId;
    EXPECT_EQ(Steps(), (std::vector<std::vector<int32_t>>{
                           {p, 1, -1, 2}, {s, 2, p, 2}, {s, 1, -1, 2}, {p, 2, s, 0}, {s, 2, -1, 1}}));
    // Both run 20 m towards the goal at negative z.
    EXPECT_FLOAT_EQ(Kick(0).m_vTarget.z, at.z - 20.0f);
    EXPECT_FLOAT_EQ(Kick(0).m_vTarget.x, -12.0f);
    EXPECT_FLOAT_EQ(Kick(2).m_vTarget.z, at.z - 20.0f);
    EXPECT_EQ(Kick(4).m_sAnimation, head ? "REMATA_CABEZA" : "REMATA_EMPALME");
    // A running play is not replaced, and every tree sees it.
    CQvIsComboRunningCondition running(P(1, 2), "IsComboRunning");
    EXPECT_TRUE(running.Evaluate(0.0f));
    EXPECT_FALSE(Activate(92.0f));
    g_tJugadaEnCurso.m_fElapsed = 3.0f;
    EXPECT_FALSE(running.Evaluate(0.0f));
    EXPECT_TRUE(g_tJugadaEnCurso.HasStepFor(P(0, 10)));
    EXPECT_FALSE(g_tJugadaEnCurso.HasStepFor(P(0, 9)));
}

TEST_F(QvComboLeavesTest, APartnerAtFifteenMetresIsTooFarAndOneAtTenNear)
{
    const CQvEVector3 at(0.0f, 0.0f, -37.0f);
    for (const auto& [gap, accepted] : {std::pair{15.0f, false}, {14.9f, true}, {10.0f, true}, {9.5f, false}})
    {
        Clean();
        Hold(at);
        Put(P(0, 9), at + CQvEVector3(gap, 0.0f, 0.0f));
        EXPECT_EQ(Activate(92.0f), accepted) << gap;
        EXPECT_EQ(g_tJugadaEnCurso.m_arrSteps.count != 0, accepted);
    }
}

TEST_F(QvComboLeavesTest, TheDoubleOneTwoWhenTheCloseWindowIsShut)
{
    const CQvEVector3 at(0.0f, 0.0f, -30.0f);
    Hold(at);
    Put(P(0, 9), at + CQvEVector3(12.0f, 0.0f, 0.0f));
    // 97 s: the mid window [6, 8].
    ASSERT_TRUE(Activate(97.0f));
    EXPECT_FLOAT_EQ(g_tJugadaEnCurso.m_fTimeLimit, 5.0f);
    const int32_t s = m_pHolder->m_iAgentId, p = P(0, 9)->m_iAgentId;
    EXPECT_EQ(
        Steps(),
        (std::vector<std::vector<int32_t>>{
            {p, 1, -1, 2}, {s, 2, p, 2}, {s, 1, -1, 2}, {p, 2, s, 2}, {p, 1, -1, 2}, {s, 2, p, 2}, {p, 2, -1, 1}}));
}

TEST_F(QvComboLeavesTest, TheWingMovePassesToTheForwardAndOutToTheWinger)
{
    const CQvEVector3 at(0.0f, 0.0f, -15.0f);
    Hold(at);
    // The forward 13.3 m ahead, the winger level with the holder out wide.
    Put(P(0, 10), CQvEVector3(3.0f, 0.0f, -28.0f));
    Put(P(0, 9), CQvEVector3(25.0f, 0.0f, -15.0f));
    Seed(5);
    const uint32_t b = RandomBit();
    Seed(5);
    ASSERT_TRUE(Activate(100.0f));
    const int32_t s = m_pHolder->m_iAgentId, o = P(0, 10)->m_iAgentId, h = P(0, 9)->m_iAgentId;
    const std::vector<std::vector<int32_t>> expected =
        b ? std::vector<std::vector<int32_t>>{{s, 2, o, 2}, {h, 1, -1, 2}, {s, 1, -1, 2}, {o, 2, h, 2}, {h, 2, -1, 0}}
          : std::vector<std::vector<int32_t>>{{s, 2, o, 2}, {s, 1, -1, 2}, {o, 2, h, 2}, {h, 2, s, 0}, {s, 2, -1, 1}};
    EXPECT_EQ(Steps(), expected);
    EXPECT_FLOAT_EQ(g_tJugadaEnCurso.m_fTimeLimit, 5.0f);
    // Runs of 50 m; the spot lies within 3 m of the point 0.79 of the way to the goal.
    EXPECT_FLOAT_EQ(Kick(b ? 2 : 1).m_vTarget.z, at.z - 50.0f);
    if (b)
    {
        const CQvEVector3 goal = m_pCamp->m_apGoals[1]->GetPosition();
        const CQvEVector3 spot = Kick(4).m_vTarget;
        EXPECT_LE((spot - CQvEVector3(goal.x, 0.0f, 0.79f * goal.z)).Length(), 3.0f);
    }
}

TEST_F(QvComboLeavesTest, TheQuickOneTwoKeepsTheFirstPartnerAndTheStaticOneNeedsARivalInTheWay)
{
    const CQvEVector3 at(0.0f, 0.0f, -20.0f);
    Hold(at);
    Put(P(0, 9), at + CQvEVector3(12.0f, 0.0f, 0.0f));
    Put(P(0, 10), at + CQvEVector3(-12.0f, 0.0f, 0.0f));
    // 98.5 s: the quick window [8, 9] only.
    ASSERT_TRUE(Activate(98.5f));
    const int32_t s = m_pHolder->m_iAgentId, p = P(0, 9)->m_iAgentId;
    EXPECT_EQ(Steps(), (std::vector<std::vector<int32_t>>{
                           {p, 1, -1, 2}, {p, 1, -1, 2}, {s, 2, p, 2}, {s, 1, -1, 2}, {p, 2, s, 2}}));
    EXPECT_FLOAT_EQ(g_tJugadaEnCurso.m_fTimeLimit, 3.0f);

    // Static: a partner 5 to 10 m nearer the goal and 12 to 20 m away, a rival within 5 m of the point 5 m ahead.
    Clean();
    Hold(at);
    Put(P(0, 9), CQvEVector3(12.0f, 0.0f, -29.0f));
    ASSERT_TRUE(Activate(100.0f));
    const int32_t q = P(0, 9)->m_iAgentId;
    EXPECT_EQ(Steps(), (std::vector<std::vector<int32_t>>{{q, 1, -1, 2}, {s, 2, q, 2}, {s, 1, -1, 2}, {q, 2, s, 2}}));
    EXPECT_TRUE(Kick(1).m_bPassTargetFlag);
    EXPECT_FLOAT_EQ(Kick(1).m_vTarget.z, -29.0f);
    // Without the rival in the way nothing starts.
    Clean();
    Hold(at);
    Put(P(1, 3), at + CQvEVector3(4.0f, 0.0f, -12.0f));
    EXPECT_FALSE(Activate(100.0f));
}

TEST_F(QvComboLeavesTest, RefusalsAndTheChipOverADefender)
{
    const CQvEVector3 at(0.0f, 0.0f, -37.0f);
    Hold(at);
    Put(P(0, 9), at + CQvEVector3(12.0f, 0.0f, 0.0f));
    // Not on the ball, busy, or a teammate carrying out an order (state 2, and 5 as written).
    m_pBall->SetOwner(P(0, 9));
    EXPECT_FALSE(Activate(92.0f));
    m_pBall->SetOwner(m_pHolder);
    for (int32_t state : {2, 5})
    {
        SQueuedMessage order;
        order.m_iKind = state;
        P(0, 4)->SetSetPieceAction(&order);
        EXPECT_FALSE(Activate(92.0f)) << state;
        P(0, 4)->SetSetPieceAction(nullptr);
    }
    // Square in front of the rival goal (the middle cell of the area's first row) he plays on his own.
    const CQvCampSide* rivalHalf = Team(1)->m_pCampSide;
    ASSERT_NE(rivalHalf, nullptr);
    const CQvEVector3 grid = m_pHolder->m_tGridPosition;
    m_pHolder->m_tGridPosition = (rivalHalf->m_aavCells[1][0] + rivalHalf->m_aavCells[1][2]) * 0.5f;
    EXPECT_FALSE(Activate(92.0f));
    m_pHolder->m_tGridPosition = grid;
    SQueuedMessage done;
    done.m_iKind = 3;
    P(0, 4)->SetSetPieceAction(&done);
    EXPECT_TRUE(Activate(92.0f));
    P(0, 4)->SetSetPieceAction(nullptr);

    // The chip over a defender asks for the holder's own kick and writes no step.
    Clean();
    const CQvEVector3 chip(-5.0f, 0.0f, -20.0f);
    Put(m_pHolder, chip);
    Put(P(1, 3), chip + CQvEVector3(0.0f, 0.0f, -7.0f));
    m_pHolder->m_tVelocity = CQvEVector3(0.5f, 0.0f, -2.0f);
    m_pHolder->m_fRegate = 0.9f;
    // 90.5 s: the chip window [0, 1].
    EXPECT_TRUE(Activate(90.5f));
    EXPECT_EQ(g_tJugadaEnCurso.m_arrSteps.count, 0u);
    EXPECT_FALSE(g_tJugadaEnCurso.IsComboRunning());
}

TEST_F(QvComboLeavesTest, APartnerWhoLeftBeforeTheRequestIsAppliedRefusesThePlay)
{
    const CQvEVector3 at(0.0f, 0.0f, -37.0f);
    Hold(at);
    Put(P(0, 9), at + CQvEVector3(12.0f, 0.0f, 0.0f));
    m_tClock.m_fTime = 92.0f;
    CQvActivateComboCondition condition(m_pHolder, "");
    ASSERT_TRUE(condition.Evaluate(1.0f / 60.0f));
    // He leaves the pitch during the frame's jobs.
    CQvSoccerPlayer* partner = P(0, 9);
    Team(0)->m_tPlayers.Remove(partner, true);
    EXPECT_TRUE(g_tJugadaEnCurso.ApplyComboRequest() == false);
    EXPECT_EQ(g_tJugadaEnCurso.m_arrSteps.count, 0u);
    Team(0)->m_tPlayers.Add(partner);
}

TEST_F(QvComboLeavesTest, FindRivalNearPointMeasuresToTheBodyBox)
{
    Put(P(1, 2), CQvEVector3(10.0f, 0.0f, 10.0f));
    // The body box reaches 0.41 m towards the point: 4.59 m away from a point 5 m off his centre.
    EXPECT_EQ(FindRivalNearPoint(m_pHolder, CQvEVector3(15.0f, 0.0f, 10.0f), 4.6f), P(1, 2));
    EXPECT_EQ(FindRivalNearPoint(m_pHolder, CQvEVector3(15.0f, 0.0f, 10.0f), 4.55f), nullptr);
    EXPECT_EQ(FindRivalNearPoint(P(1, 0), CQvEVector3(15.0f, 0.0f, 10.0f), 4.6f), nullptr);
}
