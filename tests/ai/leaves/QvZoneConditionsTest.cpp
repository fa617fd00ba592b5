#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ai/conditions/QvZoneConditions.h"
#include "ai/leaves/LeafFixture.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"

class QvZoneConditionsTest : public LeafFixture
{
protected:
    bool Ask(const char* name, CQvSoccerPlayer* p)
    {
        return Holds(Make((std::string("CQv") + name + "Condition").c_str(), p, {}, name));
    }
    void BallAt(float x, float z)
    {
        PlaceBall(CQvEVector3(x, 0.11f, z));
        m_pBall->m_pKicker = nullptr;
        m_pBall->m_arrPath.SetCount(0);
    }
};

TEST_F(QvZoneConditionsTest, TheHalfwayLineBelongsToBothOwnHalves)
{
    // Team 0 attacks the goal at negative z, team 1 the one at positive z.
    struct Case
    {
        float z;
        bool rivalHalf0, rivalHalf1, beyond10_0, beyond10_1;
    };
    const Case cases[] = {
        {0.0f, false, false, false, false},  {-0.1f, true, false, false, false}, {0.1f, false, true, false, false},
        {-10.0f, true, false, false, false}, {-10.5f, true, false, true, false}, {10.5f, false, true, false, true},
    };
    for (const Case& c : cases)
    {
        BallAt(5.0f, c.z);
        EXPECT_EQ(Ask("BalonEnCampoContrario", P(0, 7)), c.rivalHalf0) << c.z;
        EXPECT_EQ(Ask("BalonEnCampoContrario", P(1, 7)), c.rivalHalf1) << c.z;
        EXPECT_EQ(Ask("BalonEnCampoContrarioMas10m", P(0, 7)), c.beyond10_0) << c.z;
        EXPECT_EQ(Ask("BalonEnCampoContrarioMas10m", P(1, 7)), c.beyond10_1) << c.z;
    }
}

TEST_F(QvZoneConditionsTest, TheGoalkeepersThirdsPutTheirBoundariesInTheMiddleThird)
{
    struct Case
    {
        float v;
        int third0, third1; // 1 initiation, 2 creation, 3 finishing; 0 none
    };
    const Case cases[] = {
        {1.0f / 3.0f, 2, 2}, {2.0f / 3.0f, 2, 2}, {0.3f, 1, 3}, {0.0f, 1, 3}, {0.7f, 3, 1}, {1.0f, 3, 1},
    };
    const char* names[] = {"HasBallAreaIniciacion", "HasBallAreaCreacion", "HasBallAreaFinalizacion"};
    for (const Case& c : cases)
    {
        m_pBall->m_vNormalised = CQvEVector2(0.5f, c.v);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(Ask(names[k], P(0, 0)), c.third0 == k + 1) << c.v << " " << names[k];
            EXPECT_EQ(Ask(names[k], P(1, 0)), c.third1 == k + 1) << c.v << " " << names[k];
        }
    }
    // Off the pitch's width the ball is in no third.
    m_pBall->m_vNormalised = CQvEVector2(1.01f, 0.5f);
    EXPECT_FALSE(Ask("HasBallAreaCreacion", P(0, 0)));
}

TEST_F(QvZoneConditionsTest, TheBallsThirdUsesItsPointKeptInsideThePitch)
{
    // Beyond the touchline in side 0's initiation third (u 0.72..1 of the length), in the air.
    PlaceBall(CQvEVector3(31.0f, 3.0f, 40.0f));
    EXPECT_TRUE(Ask("BalonEnZonaIniciacion", P(0, 7)));
    EXPECT_FALSE(Ask("BalonEnZonaCreacion", P(0, 7)));
    EXPECT_TRUE(Ask("BalonEnZonaFinalizacion", P(1, 7)));
    // The unclamped ball lies in no zone of either side.
    EXPECT_TRUE(Ask("EnZonaFinalizacion", P(0, 7)));
    BallAt(0.0f, 0.0f);
    EXPECT_TRUE(Ask("BalonEnZonaCreacion", P(0, 7)));
    EXPECT_TRUE(Ask("BalonEnZonaCreacion", P(1, 7)));
    EXPECT_FALSE(Ask("EnZonaFinalizacion", P(0, 7)));
}

TEST_F(QvZoneConditionsTest, NearTheByLineReachesThePenaltyAreaOnlyForAWeakPasserUnderPressure)
{
    CQvSoccerPlayer* p = P(0, 10);
    Clear(1);
    const CQvCampSide& rival = m_pCamp->m_aSides[1];
    const float goalZ = m_pCamp->m_apGoals[1]->GetPosition().z;
    const float g = std::fabs(goalZ - rival.GetGoalAreaCornerA().z);
    const float h = std::fabs(rival.GetPenaltyAreaCornerA().z - rival.GetGoalAreaCornerA().z);
    ASSERT_GT(g, 1.0f);
    ASSERT_GT(h, 1.0f);
    auto at = [&](float depth) { Put(p, CQvEVector3(5.0f, 0.0f, goalZ + depth)); };
    p->m_fPase = 0.8f;
    at(g);
    EXPECT_TRUE(Ask("CercaLineaFondo", p));
    at(g + 0.1f);
    EXPECT_FALSE(Ask("CercaLineaFondo", p));
    // A weak passer with a rival at his shoulder gets the whole penalty-area depth, and no more.
    p->m_fPase = 0.5f;
    Put(P(1, 3), CQvEVector3(5.0f, 0.0f, goalZ + g + h - 0.05f));
    at(g + h - 0.05f);
    EXPECT_TRUE(Ask("CercaLineaFondo", p));
    at(g + h + 0.2f);
    Put(P(1, 3), CQvEVector3(5.0f, 0.0f, goalZ + g + h + 0.2f));
    EXPECT_FALSE(Ask("CercaLineaFondo", p));
    // With the nearest rival 5 m away, half of it.
    at(g + 0.5f * h - 0.1f);
    Put(P(1, 3), CQvEVector3(10.0f, 0.0f, goalZ + g + 0.5f * h - 0.1f));
    EXPECT_TRUE(Ask("CercaLineaFondo", p));
    at(g + 0.5f * h + 0.1f);
    Put(P(1, 3), CQvEVector3(10.0f, 0.0f, goalZ + g + 0.5f * h + 0.1f));
    EXPECT_FALSE(Ask("CercaLineaFondo", p));
}

TEST_F(QvZoneConditionsTest, OnlyInteriorsAndWingersLeaveTheBallToOthers)
{
    BallAt(0.0f, -30.0f);
    for (int i = 0; i < 11; ++i)
    {
        CQvSoccerPlayer* p = P(0, i);
        const int32_t d = p->m_iDemarcacion;
        const bool wide = d == 0x40 || d == 0x400 || d == 0x800 || d == 0x2000;
        // The ball is in team 0's finishing third, on no flank: interiors leave it, wingers do not.
        const bool expected = d == 0x40 || d == 0x400;
        EXPECT_EQ(Ask("BalonLejosMiZona", p), expected) << d;
        if (!wide)
            EXPECT_FALSE(Ask("BalonLejosMiZona", p)) << d;
    }
    // A winger leaves a finishing-third ball on the far flank: side 0's right is the x = -30 flank.
    CQvSoccerPlayer* rightWinger = P(0, 8);
    ASSERT_EQ(rightWinger->m_iDemarcacion, 0x800);
    BallAt(25.0f, -40.0f);
    EXPECT_TRUE(Ask("BalonLejosMiZona", rightWinger));
    BallAt(-25.0f, -40.0f);
    EXPECT_FALSE(Ask("BalonLejosMiZona", rightWinger));
}

TEST_F(QvZoneConditionsTest, TheAreasAndBandsOfThePitch)
{
    CQvSoccerPlayer* p = P(0, 7);
    Put(p, CQvEVector3(0.0f, 0.0f, 45.0f));
    EXPECT_TRUE(Ask("IsInAreaBig", p));
    EXPECT_FALSE(Ask("IsInAreaBigContrary", p));
    EXPECT_TRUE(Ask("InCentralBand", p));
    Put(p, CQvEVector3(0.0f, 0.0f, -45.0f));
    EXPECT_TRUE(Ask("IsInAreaBigContrary", p));
    EXPECT_TRUE(Ask("EnZonaTiroMediaDist", p));
    EXPECT_TRUE(Ask("EnZonaTiroLargaDist", p));
    EXPECT_FALSE(Ask("EnZonaTiroMediaDist", P(1, 7)));
    Put(p, CQvEVector3(0.0f, 0.0f, -32.0f));
    EXPECT_FALSE(Ask("EnZonaTiroMediaDist", p));
    EXPECT_TRUE(Ask("EnZonaTiroLargaDist", p));
    BallAt(0.0f, -50.0f);
    EXPECT_TRUE(Ask("BalonEnAreaRivalPequ", p));
    EXPECT_FALSE(Ask("BalonEnAreaRivalPequ", P(1, 7)));
    // Opposite wing bands.
    Put(p, CQvEVector3(-25.0f, 0.0f, 0.0f));
    BallAt(25.0f, 10.0f);
    EXPECT_TRUE(Ask("BalonEnBandaContraria", p));
    BallAt(-25.0f, 10.0f);
    EXPECT_FALSE(Ask("BalonEnBandaContraria", p));
    EXPECT_TRUE(Ask("NearestBandQuad", p));
}

TEST_F(QvZoneConditionsTest, TheBallFarFromHisZoneIsMeasuredFromItsCornersAndCentreButNeverInsideIt)
{
    CQvSoccerPlayer* p = P(0, 7);
    ASSERT_EQ(p->m_iDemarcacion, 0x4000); // a central midfielder: 15 m
    p->m_tZona.SetCorners(CQvEVector3(-20.0f, 0.0f, 40.0f), CQvEVector3(20.0f, 0.0f, 40.0f),
                          CQvEVector3(20.0f, 0.0f, -40.0f), CQvEVector3(-20.0f, 0.0f, -40.0f));
    BallAt(0.0f, 30.0f); // inside, 20 m from the centre and farther from the corners
    EXPECT_FALSE(Ask("BalonLejosZonaInfluencia", p));
    EXPECT_TRUE(Ask("BalonEnMiZona", p));
    BallAt(-20.0f, 54.99f); // just within 15 m of a corner
    EXPECT_FALSE(Ask("BalonEnMiZona", p));
    EXPECT_FALSE(Ask("BalonLejosZonaInfluencia", p));
    BallAt(-20.0f, 55.01f);
    EXPECT_TRUE(Ask("BalonLejosZonaInfluencia", p));
    p->m_iDemarcacion = 0x2;
    EXPECT_FALSE(Ask("BalonLejosZonaInfluencia", p));
}
