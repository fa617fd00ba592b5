#include <gtest/gtest.h>

#include "match/QueriesFixture.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

namespace {

class QvSoccerPlayerZonesTest : public QueriesFixture
{
protected:
    // Player i of team t with the demarcation, his zones computed.
    CQvSoccerPlayer* WithZones(int t, int i, int32_t demarcation)
    {
        CQvSoccerPlayer* p = P(t, i);
        p->m_iDemarcacion = demarcation;
        p->ComputeZones();
        return p;
    }
    static void ExpectBounds(const SZona& z, float x0, float x1, float z0, float z1)
    {
        EXPECT_NEAR(z.m_vMin.x, x0, 1e-3f);
        EXPECT_NEAR(z.m_vMax.x, x1, 1e-3f);
        EXPECT_NEAR(z.m_vMin.z, z0, 1e-3f);
        EXPECT_NEAR(z.m_vMax.z, z1, 1e-3f);
    }
    static void ExpectSameZone(const SZona& a, const SZona& b)
    {
        EXPECT_EQ(a.m_vMin, b.m_vMin);
        EXPECT_EQ(a.m_vMax, b.m_vMax);
    }
};

// The right full-back of the side defending -z spans the right flank of his
// own 62.5 %; the other side's is its point reflection.
TEST_F(QvSoccerPlayerZonesTest, RightFullBackOnBothSides)
{
    ASSERT_EQ(Team(1)->GetDefendedSide(), 1);
    const CQvSoccerPlayer* side1 = WithZones(1, 1, 0x2);
    ExpectBounds(side1->m_tZona, 10.2f, 30.0f, -52.45f, 13.1125f);
    // Influence Z3 (the whole flank) and third zone Z1 (own half, right).
    ExpectBounds(side1->m_tZonaInfluencia, 10.2f, 30.0f, -52.45f, 52.45f);
    ExpectBounds(side1->m_tZonaB, 0.0f, 30.0f, -52.45f, 0.0f);
    ExpectSameZone(side1->m_tZonaD, side1->m_tZona);
    ExpectSameZone(side1->m_tZonaE, side1->m_tZonaInfluencia);

    const CQvSoccerPlayer* side0 = WithZones(0, 1, 0x2);
    ExpectBounds(side0->m_tZona, -30.0f, -10.2f, -13.1125f, 52.45f);
    EXPECT_NEAR(side0->m_tZonaCentro.x, -20.1f, 1e-3f);
}

// The centre-forward's zone centre is at depth 0.8453, mid-width.
TEST_F(QvSoccerPlayerZonesTest, CentreForwardCentre)
{
    const CQvSoccerPlayer* side1 = WithZones(1, 10, 0x100);
    EXPECT_NEAR(side1->m_tZonaCentro.x, 0.0f, 1e-3f);
    EXPECT_NEAR(side1->m_tZonaCentro.z, 36.22f, 1e-2f);
    const CQvSoccerPlayer* side0 = WithZones(0, 10, 0x100);
    EXPECT_NEAR(side0->m_tZonaCentro.z, -36.22f, 1e-2f);
}

// Wingers and attacking midfielders of a flank share their zones; a
// goalkeeper, "Indefinida" and a mask of two bits keep what they had.
TEST_F(QvSoccerPlayerZonesTest, SharedZonesAndDemarcationsWithout)
{
    for (int t = 0; t < 2; ++t)
    {
        const CQvSoccerPlayer* winger = WithZones(t, 8, 0x800);
        const CQvSoccerPlayer* mediapunta = WithZones(t, 9, 0x8000);
        ExpectSameZone(winger->m_tZona, mediapunta->m_tZona);
        ExpectSameZone(winger->m_tZonaB, mediapunta->m_tZonaB);
        const CQvSoccerPlayer* left = WithZones(t, 6, 0x2000);
        const CQvSoccerPlayer* leftMp = WithZones(t, 7, 0x10000);
        ExpectSameZone(left->m_tZona, leftMp->m_tZona);
        ExpectSameZone(left->m_tZonaB, leftMp->m_tZonaB);
    }
    for (int32_t demarcation : {0x1, 0x40000, 0x6})
    {
        CQvSoccerPlayer fresh;
        fresh.m_pTeam = Team(0);
        fresh.m_iDemarcacion = demarcation;
        fresh.ComputeZones();
        EXPECT_EQ(fresh.m_tZona.m_vMax, CQvEVector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(fresh.m_tZonaCentro, CQvEVector3(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(fresh.IsPointInMyZones(CQvEVector3(29.0f, 0.0f, 50.0f)));
    }
}

// A point on a zone's edge is inside; the wider zones count only while at
// most four teammates stand in their own half and he does too.
TEST_F(QvSoccerPlayerZonesTest, MembershipAndTheOwnHalfRule)
{
    CQvSoccerPlayer* back = WithZones(0, 3, 0x20); // Central DCHO: Z8 own, Z10 influence.
    const SZona& own = back->m_tZonaD;
    EXPECT_TRUE(back->IsPointInMyZones(CQvEVector3(own.m_vMax.x, 0.0f, own.m_vMin.z)));
    EXPECT_TRUE(back->IsPointInMyZones(own.m_avCorners[2]));
    // In Z10 (all the length) but beyond Z8's depth.
    const CQvEVector3 deep(own.m_vCenter.x, 0.0f, -30.0f);
    ASSERT_FALSE(own.ContainsXZ(deep));
    ASSERT_TRUE(back->m_tZonaInfluencia.ContainsXZ(deep));
    // The formation has nine outfield teammates in their own half.
    EXPECT_FALSE(back->IsPointInMyZones(deep));
    // Five of them left: still too many.
    for (int i = 5; i <= 8; ++i)
        Put(P(0, i), CQvEVector3(0.0f, 0.0f, -10.0f));
    ASSERT_EQ(CountTeammatesInOwnHalf(back), 5);
    EXPECT_FALSE(back->IsPointInMyZones(deep));
    Put(P(0, 4), CQvEVector3(0.0f, 0.0f, -10.0f));
    EXPECT_TRUE(back->IsPointInMyZones(deep));
    // Not when he himself has gone up.
    Put(back, CQvEVector3(6.0f, 0.0f, -1.0f));
    EXPECT_FALSE(back->IsPointInMyZones(deep));
    // The centre-forward's zones never refuse a point.
    EXPECT_TRUE(WithZones(0, 10, 0x100)->IsPointInMyZones(CQvEVector3(29.0f, 0.0f, 50.0f)));
}

} // namespace
