#include <gtest/gtest.h>

#include <cmath>

#include "ai/leaves/LeafFixture.h"
#include "ai/leaves/QvPositionLeaves.h"
#include "match/pitch/QvGoal.h"

class QvPositionLeavesTest : public LeafFixture
{
protected:
    static const CQvEVector3& Target(const CQvSoccerPlayer* p) { return p->m_tSeek.m_tTarget; }
    static void ExpectPoint(const CQvEVector3& got, float x, float z)
    {
        EXPECT_NEAR(got.x, x, 1e-3f);
        EXPECT_NEAR(got.z, z, 1e-3f);
    }
    // His run (gait 4) and a rival's jog (gait 3) without the ball, m/s.
    static void SetSpeeds(CQvSoccerPlayer* p, float run, float jog)
    {
        p->m_mapGaitSpeeds[3] = {run, 1.0f};
        p->m_mapGaitSpeeds[2] = {jog, 1.0f};
    }
};

TEST_F(QvPositionLeavesTest, GoingToTheTacticalPositionStaysOnThePitchAndHurriesBeyondTwentyMetres)
{
    // The centre-forward's zone does not move his target.
    CQvSoccerPlayer* p = P(0, 10);
    ASSERT_EQ(p->m_iDemarcacion, 0x100);
    auto* leaf = Make("CQvGoToDemarcationAction", p, {"0", "1"});
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->GetExecutionClass(), 0);
    struct Case
    {
        CQvEVector3 demarcation, position;
        float x, z;
        int32_t haste;
    };
    const Case cases[] = {
        {{35.0f, 0.0f, 0.0f}, {7.0f, 0.0f, 0.0f}, 27.0f, 0.0f, 3},    // 3 m inside the crossed touchline
        {{0.0f, 0.0f, -60.0f}, {0.0f, 0.0f, 0.0f}, 0.0f, -49.45f, 4}, // and the goal line
        {{10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 20.0f}, 10.0f, 0.0f, 3},  // exactly 20 m
        {{10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 20.01f}, 10.0f, 0.0f, 4},
        {{28.0f, 0.0f, 0.0f}, {28.0f, 0.0f, 1.0f}, 28.0f, 0.0f, 3}, // inside stays
    };
    for (const Case& c : cases)
    {
        p->m_tDemarcacionPoint = c.demarcation;
        Put(p, c.position);
        // Each case a fresh offside check, not the point kept from the last.
        p->m_fAdvanceCheckUntil = 0.0f;
        EXPECT_EQ(Tick(leaf), myBT::STATUS_RUNNING);
        ExpectPoint(Target(p), c.x, c.z);
        EXPECT_EQ(p->m_iHasteRequest, c.haste) << c.demarcation.x << " " << c.demarcation.z;
    }
    // With the side-play card in play he keeps 5 m inside every line.
    PlayTestCard(Team(0), 3);
    p->m_tDemarcacionPoint = CQvEVector3(28.0f, 0.0f, 50.0f);
    Tick(leaf);
    ExpectPoint(Target(p), 25.0f, 47.45f);
}

TEST_F(QvPositionLeavesTest, HoldingFallsBackToTheMidpointAndThenKeepsItsDistanceFromTheGoal)
{
    CQvSoccerPlayer* p = P(0, 3);
    CQvSoccerPlayer* rival = P(1, 10);
    SetSpeeds(p, 1.0f, 1.0f);
    SetSpeeds(rival, 100.0f, 100.0f);
    const CQvGoal* goal = m_pCamp->m_apGoals[0];
    ASSERT_NE(goal, nullptr);
    const CQvEVector3 threat(0.0f, 0.0f, 22.0f);
    Put(rival, threat);
    m_pBall->SetOwner(rival);
    const CQvEVector3 g = goal->GetNearestGoalPoint(threat);
    const CQvEVector3 middle = (threat + g) * 0.5f;
    // Far off the line and slow: no point he reaches first, so the midpoint.
    Put(p, CQvEVector3(25.0f, 0.0f, 45.0f));
    auto* leaf = Make("CQvAguantarPosicionAction", p);
    EXPECT_EQ(Tick(leaf), myBT::STATUS_RUNNING);
    ExpectPoint(Target(p), middle.x, middle.z);
    EXPECT_EQ(p->m_iHasteRequest, 4);
    EXPECT_EQ(p->m_tHoldPosition.m_uFlag, 0);
    // Within 2 m of it he holds his distance from the goal point.
    const CQvEVector3 at = middle + CQvEVector3(1.5f, 0.0f, 0.0f);
    Put(p, at);
    Tick(leaf);
    EXPECT_EQ(p->m_tHoldPosition.m_uFlag, 1);
    const float hold = p->m_tHoldPosition.m_fValue;
    // The approximate root, kept as the play was tuned with it.
    EXPECT_NEAR(hold, std::sqrt((at - g).LengthSq()), 0.1f * hold);
    // The threat moves across: he slides along its line at the same distance.
    const CQvEVector3 moved(12.0f, 0.0f, 24.0f);
    Put(rival, moved);
    Tick(leaf);
    const CQvEVector3 g2 = goal->GetNearestGoalPoint(moved);
    EXPECT_NEAR(std::sqrt((Target(p) - g2).LengthSq()), hold, 1e-3f);
    const CQvEVector3 along = (moved - g2) / std::sqrt((moved - g2).LengthSq());
    const CQvEVector3 out = (Target(p) - g2) / hold;
    EXPECT_NEAR(out.x, along.x, 1e-3f);
    EXPECT_NEAR(out.z, along.z, 1e-3f);
    // Near his target with the rival far: no hurry.
    EXPECT_EQ(p->m_iHasteRequest, 4);
    Put(p, Target(p));
    Tick(leaf);
    EXPECT_EQ(p->m_iHasteRequest, 3);
    // The threat gets nearer the goal than he is: the hold ends.
    Put(rival, CQvEVector3(0.0f, 0.0f, 50.0f));
    Tick(leaf);
    EXPECT_EQ(p->m_tHoldPosition.m_uFlag, 0);
    // Leaving the leaf clears it too.
    p->m_tHoldPosition.m_uFlag = 1;
    leaf->OnExit(false);
    EXPECT_EQ(p->m_tHoldPosition.m_uFlag, 0);
    EXPECT_EQ(p->m_tHoldPosition.m_fValue, 0.0f);
}

TEST_F(QvPositionLeavesTest, AFastDefenderCutsTheLineNearerTheThreat)
{
    CQvSoccerPlayer* p = P(0, 3);
    CQvSoccerPlayer* rival = P(1, 10);
    SetSpeeds(p, 100.0f, 100.0f);
    SetSpeeds(rival, 1.0f, 1.0f);
    const CQvEVector3 threat(0.0f, 0.0f, 12.0f);
    Put(rival, threat);
    m_pBall->SetOwner(rival);
    Put(p, CQvEVector3(10.0f, 0.0f, 30.0f));
    Tick(Make("CQvAguantarPosicionAction", p));
    const CQvEVector3 g = m_pCamp->m_apGoals[0]->GetNearestGoalPoint(threat);
    const CQvEVector3 t = Target(p);
    EXPECT_NEAR(t.x, 0.0f, 1e-3f);
    EXPECT_GE(t.z, threat.z);
    EXPECT_LT(t.z, (threat.z + g.z) * 0.5f);
}

TEST_F(QvPositionLeavesTest, TheRearLineComesFromTheSweeperElseTheLeftCentreBackElseTheRearmostMate)
{
    CQvSoccerPlayer* right = P(0, 3); // Central DCHO (bit 5)
    CQvSoccerPlayer* left = P(0, 4);  // Central IZDO (bit 4)
    ASSERT_EQ(right->m_iDemarcacion, 0x20);
    ASSERT_EQ(left->m_iDemarcacion, 0x10);
    auto* leaf = Make("CQvIrDemarcacionConMasRetrasadoAction", right);
    right->m_tDemarcacionPoint = CQvEVector3(6.0f, 0.0f, 30.0f);
    Put(left, CQvEVector3(-6.0f, 0.0f, 41.0f));
    Tick(leaf);
    ExpectPoint(Target(right), 6.0f, 41.0f);
    EXPECT_EQ(right->m_iHasteRequest, 3);
    // A sweeper goes before the left centre-back.
    P(0, 7)->m_iDemarcacion = 0x8;
    Put(P(0, 7), CQvEVector3(0.0f, 0.0f, 46.0f));
    Tick(leaf);
    ExpectPoint(Target(right), 6.0f, 46.0f);
    EXPECT_EQ(right->m_iHasteRequest, 4); // 8 m from his place
    // Neither: the rearmost outfield mate.
    P(0, 7)->m_iDemarcacion = 0x4000;
    left->m_iDemarcacion = 0x4;
    Put(P(0, 1), CQvEVector3(20.0f, 0.0f, 44.0f));
    Tick(leaf);
    ExpectPoint(Target(right), 6.0f, 46.0f);
    Put(P(0, 7), CQvEVector3(0.0f, 0.0f, 20.0f));
    Tick(leaf);
    ExpectPoint(Target(right), 6.0f, 44.0f);
}

TEST_F(QvPositionLeavesTest, TheSweeperAndTheLeftCentreBackStayInTheirZoneAndHurryWhenTheBallIsAsDeep)
{
    for (int32_t demarcation : {0x8, 0x10})
    {
        CQvSoccerPlayer* p = P(0, 4);
        p->m_iDemarcacion = demarcation;
        p->m_tZonaE.SetCorners(CQvEVector3(-20.0f, 0.0f, 50.0f), CQvEVector3(10.0f, 0.0f, 50.0f),
                               CQvEVector3(10.0f, 0.0f, 20.0f), CQvEVector3(-20.0f, 0.0f, 20.0f));
        p->m_tDemarcacionPoint = CQvEVector3(-6.0f, 0.0f, 10.0f);
        Put(p, CQvEVector3(-6.0f, 0.0f, 38.0f));
        auto* leaf = Make("CQvIrDemarcacionConMasRetrasadoAction", p);
        PlaceBall(CQvEVector3(0.0f, 0.11f, 0.0f));
        Tick(leaf);
        // Pulled 1 m inside his zone.
        ExpectPoint(Target(p), -6.0f, 21.0f);
        EXPECT_EQ(p->m_iHasteRequest, 3) << demarcation;
        PlaceBall(CQvEVector3(0.0f, 0.11f, 38.0f));
        Tick(leaf);
        EXPECT_EQ(p->m_iHasteRequest, 4) << demarcation;
    }
}

TEST_F(QvPositionLeavesTest, TheOneOffPositionsEndTheTestActionWhenTheyStop)
{
    CQvSoccerPlayer* p = P(0, 5);
    p->m_tZonaCentro = CQvEVector3(3.0f, 0.0f, 4.0f);
    auto* home = Make("CQvIrAMiDemarcacionAction", p);
    Tick(home);
    ExpectPoint(Target(p), 3.0f, 4.0f);
    EXPECT_EQ(p->m_iHasteRequest, 0);
    p->m_bHarnessRequest = true;
    home->OnExit(false);
    EXPECT_FALSE(p->m_bHarnessRequest);
    // The rebound point beside his goalkeeper: hurried from afar.
    auto* rebound = Make("CQvIrPorteriaRechazePorteroAction", p);
    Put(p, CQvEVector3(0.0f, 0.0f, 0.0f));
    Tick(rebound);
    EXPECT_EQ(p->m_iHasteRequest, 4);
    Put(p, Target(p));
    Tick(rebound);
    EXPECT_EQ(p->m_iHasteRequest, 3);
}
