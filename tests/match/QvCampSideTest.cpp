#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "core/QvECrc32.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"

namespace {

constexpr float kTol = 1e-3f;

void ExpectNear(const CQvEVector3& a, const CQvEVector3& b, float tol = kTol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The half turn about the centre spot.
CQvEVector3 Turned(const CQvEVector3& p) { return CQvEVector3(-p.x, p.y, -p.z); }

// The relative place (d, v) of a side-0 point: d from the positive-z end line, v from x = +30.
float DepthOf(const CQvEVector3& p) { return (52.45f - p.z) / 104.9f; }
float AcrossOf(const CQvEVector3& p) { return (30.0f - p.x) / 60.0f; }

CQvSoccerPlayer* MakePlayer(CQvSoccerPlayer& p, int32_t role)
{
    p.m_iDemarcacion = role;
    return &p;
}

} // namespace

TEST(QvCampSideTest, LandmarksSpotsAndSizesOfBothSides)
{
    const CQvCampSide side0 = MakeCampSide(0), side1 = MakeCampSide(1);
    EXPECT_EQ(side0.GetSide(), 0);
    EXPECT_EQ(side1.GetSide(), 1);
    // The centre-forward's corner spot, the first of table 0.
    CQvCampSide s0 = side0, s1 = side1;
    ExpectNear(s0.GetTable(0)[0].m_vPosition, CQvEVector3(4.2f, 0.0f, 47.6246f));
    ExpectNear(s1.GetTable(0)[0].m_vPosition, CQvEVector3(-4.2f, 0.0f, -47.6246f));
    EXPECT_EQ(s1.GetTable(0)[0].m_iRoleMask, 256);
    EXPECT_TRUE(s1.GetTable(0)[0].m_bAttacking);

    ExpectNear(side0.GetGoalAreaCornerA(), CQvEVector3(-9.0f, 0.0f, 47.205f));
    ExpectNear(side0.GetGoalAreaCornerB(), CQvEVector3(9.0f, 0.0f, 47.205f));
    ExpectNear(side0.GetPenaltyAreaCornerA(), CQvEVector3(-17.88f, 0.0f, 35.9807f));
    ExpectNear(side0.GetPenaltyAreaCornerB(), CQvEVector3(17.88f, 0.0f, 35.9807f));
    // Side 1's landmark corners turn b only: A keeps its x.
    ExpectNear(side1.GetGoalAreaCornerA(), CQvEVector3(-9.0f, 0.0f, -47.205f));
    ExpectNear(side1.GetPenaltyAreaCornerB(), CQvEVector3(17.88f, 0.0f, -35.9807f));
    ExpectNear(side0.GetPenaltySpot(), CQvEVector3(0.0f, 0.0f, 41.4355f));
    ExpectNear(side1.GetPenaltySpot(), CQvEVector3(0.0f, 0.0f, -41.4355f));

    const uint32_t sizes[] = {16, 16, 11, 11, 11, 11, 15, 15, 7, 7, 7, 7, 0};
    const uint32_t attacking[] = {12, 12, 0, 0, 0, 0, 6, 6, 0, 0, 0, 0, 0};
    for (int32_t t = 0; t < CQvCampSide::kTableCount; ++t)
    {
        ASSERT_EQ(s0.GetTable(t).count, sizes[t]) << t;
        uint32_t n = 0;
        for (uint32_t i = 0; i < s0.GetTable(t).count; ++i)
        {
            const CQvDeadBallPosition& spot = s0.GetTable(t)[i];
            // Attacking spots first, then the defending ones; one role bit each.
            EXPECT_EQ(spot.m_bAttacking, i < attacking[t]) << t << " " << i;
            n += spot.m_bAttacking;
            EXPECT_EQ(spot.m_iRoleMask & (spot.m_iRoleMask - 1), 0);
            EXPECT_FALSE(spot.m_bTaken);
            EXPECT_EQ(spot.m_pPlayer, nullptr);
        }
        EXPECT_EQ(n, attacking[t]);
    }
    // The constructor alone leaves the tables empty.
    CQvCampSide bare(1);
    EXPECT_EQ(bare.GetTable(0).count, 0u);
    ExpectNear(bare.GetGoalAreaCornerA(), side1.GetGoalAreaCornerA());
}

TEST(QvCampSideTest, SideOneIsSideZeroTurnedHalfATurn)
{
    CQvCampSide s0 = MakeCampSide(0), s1 = MakeCampSide(1);
    for (int32_t t = 0; t < CQvCampSide::kSetPieceTables; ++t)
        for (uint32_t i = 0; i < s0.GetTable(t).count; ++i)
        {
            const CQvDeadBallPosition& a = s0.GetTable(t)[i];
            const CQvDeadBallPosition& b = s1.GetTable(t)[i];
            ExpectNear(b.m_vPosition, Turned(a.m_vPosition));
            EXPECT_EQ(a.m_iRoleMask, b.m_iRoleMask);
            EXPECT_EQ(a.m_bAttacking, b.m_bAttacking);
        }
    for (int32_t k = 0; k < 2; ++k)
    {
        ExpectNear(s1.m_avCornerPoints[k], Turned(s0.m_avCornerPoints[k]));
        for (uint32_t i = 0; i < 4; ++i)
            ExpectNear(s1.m_arrWallLists[k][i], Turned(s0.m_arrWallLists[k][i]));
        for (uint32_t i = 0; i < s0.m_arrFans[k].count; ++i)
            ExpectNear(s1.m_arrFans[k][i].m_vDir, Turned(s0.m_arrFans[k][i].m_vDir), 1e-5f);
    }
    for (int32_t z = 0; z < 4; ++z)
        for (int32_t c = 0; c < 4; ++c)
            ExpectNear(s1.m_aCornerZones[z].m_avCorners[c], Turned(s0.m_aCornerZones[z].m_avCorners[c]));
    for (int32_t c = 0; c < CQvCampSide::kCellCount; ++c)
        for (int32_t k = 0; k < 4; ++k)
            ExpectNear(s1.m_aavCells[c][k], Turned(s0.m_aavCells[c][k]));

    // Fans of unit directions 20 and 15 degrees apart about the side's axis.
    ASSERT_EQ(s0.m_arrFans[0].count, 4u);
    ASSERT_EQ(s0.m_arrFans[1].count, 5u);
    const float fan1[] = {-30.0f, -10.0f, 10.0f, 30.0f};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(s0.m_arrFans[0][i].m_vDir.Length(), 1.0f, 1e-6f);
        EXPECT_NEAR(std::atan2(s0.m_arrFans[0][i].m_vDir.x, s0.m_arrFans[0][i].m_vDir.z) * 180.0f / 3.14159265f,
                    fan1[i], 1e-3f);
        EXPECT_EQ(s0.m_arrFans[0][i].m_fW, 0.0f);
    }
    ExpectNear(s0.m_arrFans[1][2].m_vDir, CQvEVector3(0.0f, 0.0f, 1.0f), 1e-6f);
    ExpectNear(s1.m_vConeAxis, CQvEVector3(0.0f, 0.0f, -1.0f), 0.0f);
    EXPECT_EQ(s0.m_fConeAngle, 60.0f);
    EXPECT_NEAR(s0.m_vConeBoundary.x, -std::sin(60.0f * 3.14159265f / 180.0f), 1e-5f);
}

TEST(QvCampSideTest, MirroredTablePairsAreEqualUnderVToOneMinusV)
{
    CQvCampSide s0 = MakeCampSide(0);
    for (int32_t t = 0; t < CQvCampSide::kSetPieceTables; t += 2)
    {
        const TQvEDArray<CQvDeadBallPosition>& a = s0.GetTable(t);
        const TQvEDArray<CQvDeadBallPosition>& b = s0.GetTable(t + 1);
        ASSERT_EQ(a.count, b.count) << t;
        for (uint32_t i = 0; i < a.count; ++i)
        {
            EXPECT_NEAR(DepthOf(a[i].m_vPosition), DepthOf(b[i].m_vPosition), 1e-5f) << t << " " << i;
            EXPECT_NEAR(AcrossOf(a[i].m_vPosition), 1.0f - AcrossOf(b[i].m_vPosition), 1e-5f) << t << " " << i;
            EXPECT_EQ(a[i].m_bAttacking, b[i].m_bAttacking);
        }
    }
}

TEST(QvCampSideTest, PenaltyAreaCellsAndBoxes)
{
    const CQvCampSide s0(0), s1(1);
    struct Case
    {
        float x, z, half;
        int32_t cell;
    } const cases[] = {
        {0.0f, 50.0f, 0.0f, 1},    // the goal area
        {-12.0f, 50.0f, 0.0f, 0},  // beside it, towards x = -30
        {12.0f, 50.0f, 0.0f, 2},   //
        {-12.0f, 40.0f, 0.0f, 3},  // the far row
        {0.0f, 40.0f, 0.0f, 4},    //
        {12.0f, 40.0f, 0.0f, 5},   //
        {-9.0f, 47.205f, 0.0f, 0}, // a shared corner: the first cell in order
        {0.0f, 30.0f, 0.0f, 7},    // in front of the area: none (never 6)
        {0.0f, 35.0f, 0.99f, 4},   // its box reaches the area
        {0.0f, 35.0f, 0.5f, 7},    //
        {25.0f, 50.0f, 0.0f, 7},   // wide of it
        {0.0f, -50.0f, 0.0f, 7},   // the other end
    };
    for (const Case& c : cases)
    {
        CQvSoccerPlayer p;
        p.m_tGridPosition = CQvEVector3(c.x, 0.0f, c.z);
        p.m_fGridExtentX = p.m_fGridExtentZ = c.half;
        EXPECT_EQ(s0.GetPenaltyAreaCell(&p), c.cell) << c.x << " " << c.z;
        p.m_tGridPosition = Turned(p.m_tGridPosition);
        EXPECT_EQ(s1.GetPenaltyAreaCell(&p), c.cell) << "side 1 " << c.x << " " << c.z;
    }
    EXPECT_EQ(s0.GetPenaltyAreaCell(nullptr), CQvCampSide::kNoCell);

    // The penalty box, edges included.
    const CQvCampSide::SGroundBox& box = s0.m_tPenaltyBox;
    EXPECT_NEAR(box.m_fMinX, -17.88f, kTol);
    EXPECT_NEAR(box.m_fMaxX, 17.88f, kTol);
    EXPECT_NEAR(box.m_fMinZ, 35.9807f, kTol);
    EXPECT_NEAR(box.m_fMaxZ, 52.45f, kTol);
    EXPECT_TRUE(s0.IsInAreaBig(CQvEVector3(box.m_fMaxX, 0.0f, box.m_fMaxZ)));
    EXPECT_TRUE(s0.IsInAreaBig(CQvEVector3(box.m_fMinX, 0.0f, box.m_fMinZ)));
    EXPECT_FALSE(s0.IsInAreaBig(CQvEVector3(0.0f, 0.0f, 35.9f)));
    EXPECT_FALSE(s0.IsInAreaBig(CQvEVector3(0.0f, 0.0f, 52.5f)));
    EXPECT_TRUE(s1.IsInAreaBig(CQvEVector3(0.0f, 0.0f, -40.0f)));
    EXPECT_FALSE(s1.IsInAreaBig(CQvEVector3(0.0f, 0.0f, 40.0f)));
    CQvSoccerPlayer p;
    p.m_tPosition = CQvEVector3(5.0f, 0.0f, 45.0f);
    EXPECT_TRUE(s0.IsPlayerInPenaltyArea(&p));
    EXPECT_FALSE(s1.IsPlayerInPenaltyArea(&p));
    // Open behind the goal line.
    EXPECT_EQ(s0.m_tOpenBox.m_fMaxZ, FLT_MAX);
    EXPECT_EQ(s1.m_tOpenBox.m_fMinZ, -FLT_MAX);

    // The farther corner; A on a tie.
    EXPECT_EQ(s0.GetFartherGoalAreaCorner(CQvEVector3(-20.0f, 0.0f, 40.0f)), s0.GetGoalAreaCornerB());
    EXPECT_EQ(s0.GetFartherGoalAreaCorner(CQvEVector3(20.0f, 0.0f, 40.0f)), s0.GetGoalAreaCornerA());
    EXPECT_EQ(s0.GetFartherGoalAreaCorner(CQvEVector3(0.0f, 0.0f, 40.0f)), s0.GetGoalAreaCornerA());
    EXPECT_EQ(s0.GetFartherPenaltyAreaCorner(CQvEVector3(-20.0f, 0.0f, 40.0f)), s0.GetPenaltyAreaCornerB());
    EXPECT_EQ(s0.GetFartherPenaltyAreaCorner(CQvEVector3(20.0f, 0.0f, 40.0f)), s0.GetPenaltyAreaCornerA());
}

TEST(QvCampSideTest, AssignmentsByRoleThenTheRest)
{
    CQvCampSide side = MakeCampSide(1);
    CQvSoccerPlayer cf, lw, gk, lcb;
    CQvSoccerPlayer* players[] = {MakePlayer(cf, 256), MakePlayer(lw, 8192), MakePlayer(gk, 1), MakePlayer(lcb, 16)};
    lcb.m_bSetPiecePlaced = true;
    TQvEDArray<CQvDeadBallPosition>& table = side.GetTable(0);

    side.AssignDeadBallPositionsByRole(0, true, players, 4);
    EXPECT_EQ(table[0].m_pPlayer, &cf);
    EXPECT_TRUE(table[0].m_bTaken);
    EXPECT_TRUE(cf.m_bSetPiecePlaced);
    EXPECT_EQ(cf.m_tDemarcacionPoint, table[0].m_vPosition);
    EXPECT_EQ(cf.m_tSetPiecePosition, table[0].m_vPosition);
    EXPECT_EQ(table[1].m_pPlayer, &lw);
    // No attacking goalkeeper spot; the placed centre-back keeps his place.
    EXPECT_FALSE(gk.m_bSetPiecePlaced);
    EXPECT_FALSE(table[11].m_bTaken);

    // The rest take the first free spots of the flag, in list order.
    side.AssignRemainingDeadBallPositions(0, true, players, 4);
    EXPECT_EQ(table[2].m_pPlayer, &gk);
    EXPECT_EQ(gk.m_tDemarcacionPoint, table[2].m_vPosition);
    EXPECT_FALSE(table[3].m_bTaken);
    EXPECT_TRUE(side.HasFreeDeadBallPosition(0, true));
    EXPECT_TRUE(side.HasFreeDeadBallPosition(0, false));

    // Releasing with both flags clear changes nothing; then the attacking ones.
    side.ReleaseDeadBallPositions(0, false, false);
    EXPECT_TRUE(table[0].m_bTaken);
    EXPECT_EQ(table[2].m_pPlayer, &gk);
    table[12].m_bTaken = true;
    side.ReleaseDeadBallPositions(0, true, false);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(!table[i].m_bTaken && !table[i].m_pPlayer) << i;
    EXPECT_TRUE(table[12].m_bTaken);
    side.ReleaseDeadBallPositions(0, false, true);
    EXPECT_FALSE(table[12].m_bTaken);

    // Role lookups in table 0, taken or not.
    EXPECT_EQ(side.FindDeadBallPosition(16, true), &table[11]);
    EXPECT_EQ(side.FindDeadBallPosition(16, false), &table[13]);
    EXPECT_EQ(side.FindDeadBallPosition(1, true), nullptr);
}

TEST(QvCampSideTest, AssignmentsByGroupAndFreeSpotsOfAList)
{
    CQvCampSide side = MakeCampSide(0);
    CQvSoccerPlayer lcb, gk, rb, lb;
    CQvSoccerPlayer* players[] = {MakePlayer(lcb, 16), MakePlayer(gk, 1), MakePlayer(rb, 2), MakePlayer(lb, 4)};
    TQvEDArray<int32_t> defenders;
    for (int32_t role : {4, 16, 32, 2})
        defenders.Append(role);
    // Table 8: LP, MCO, RP, then LB, LCB, RCB, RB, all defending.
    TQvEDArray<CQvDeadBallPosition>& table = side.GetTable(8);
    side.AssignDeadBallPositionsByGroup(8, false, players, 4, defenders);
    // Spots of the group in table order, players of the group in list order.
    EXPECT_EQ(table[3].m_pPlayer, &lcb);
    EXPECT_EQ(table[4].m_pPlayer, &rb);
    EXPECT_EQ(table[5].m_pPlayer, &lb);
    EXPECT_FALSE(table[6].m_bTaken);
    EXPECT_FALSE(table[0].m_bTaken);
    EXPECT_FALSE(gk.m_bSetPiecePlaced);
    // The attacking flag matches no spot of table 8.
    side.AssignDeadBallPositionsByGroup(8, true, players, 4, defenders);
    EXPECT_FALSE(gk.m_bSetPiecePlaced);
    EXPECT_FALSE(side.HasFreeDeadBallPosition(8, true));

    TQvEDArray<CQvDeadBallPosition*> taken;
    taken.Append(&table[3]);
    taken.Append(&table[4]);
    EXPECT_FALSE(CQvCampSide::HasFreeDeadBallPositionInList(taken, false));
    taken.Append(&table[6]);
    EXPECT_TRUE(CQvCampSide::HasFreeDeadBallPositionInList(taken, false));
    EXPECT_FALSE(CQvCampSide::HasFreeDeadBallPositionInList(taken, true));
    EXPECT_FALSE(CQvCampSide::HasFreeDeadBallPositionInList(TQvEDArray<CQvDeadBallPosition*>(), false));
}

TEST(QvCampSideTest, CornerTargetsFallInTheirZonesWithinTheBounds)
{
    CQvCampSide side = MakeCampSide(0);
    struct Case
    {
        int32_t type, kind, zone;
    } const cases[] = {{4, 1, 0}, {5, 1, 1}, {5, 2, 2}, {4, 2, 3}, {3, 1, -1}, {4, 0, -1}, {5, 3, -1}};
    for (const Case& c : cases)
        for (uint32_t seed = 0; seed < 20; ++seed)
        {
            g_RandomState = seed;
            const CQvEVector3 p = side.GetCornerTarget(c.type, c.kind);
            if (c.zone < 0)
            {
                EXPECT_EQ(p, CQvEVector3(0.0f, 0.0f, 0.0f));
                EXPECT_EQ(g_RandomState.load(), seed);
                continue;
            }
            // Back into the zone's own frame: u along its first edge, v along its last.
            const SZona& zone = side.m_aCornerZones[c.zone];
            const CQvEVector3 e1 = zone.m_avCorners[1] - zone.m_avCorners[0];
            const CQvEVector3 e2 = zone.m_avCorners[3] - zone.m_avCorners[0];
            const CQvEVector3 d = p - zone.m_avCorners[0];
            const float u = (d.x * e1.x + d.z * e1.z) / e1.LengthSq();
            const float v = (d.x * e2.x + d.z * e2.z) / e2.LengthSq();
            EXPECT_TRUE(u >= 0.3f - 1e-5f && u <= 0.8f + 1e-5f) << u;
            EXPECT_TRUE(v >= 0.2f - 1e-5f && v <= 0.8f + 1e-5f) << v;
        }
}

TEST(QvCampSideTest, ThePitchManagerKeepsBothSidesBuilt)
{
    CQvCamp camp;
    for (int32_t i = 0; i < 2; ++i)
    {
        CQvCampSide* side = camp.GetSide(i);
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->GetSide(), i);
        EXPECT_EQ(side->GetTable(0).count, 16u);
    }
    // The goal areas are the camp's: side 0 defends +z, side 1 -z, 5.5 m deep.
    EXPECT_TRUE(camp.GetSide(0)->GetGoalAreaZone().Contains(CQvEVector3(0.0f, 0.0f, 50.0f)));
    EXPECT_FALSE(camp.GetSide(0)->GetGoalAreaZone().Contains(CQvEVector3(0.0f, 0.0f, 46.0f)));
    EXPECT_FALSE(camp.GetSide(0)->GetGoalAreaZone().Contains(CQvEVector3(0.0f, 0.0f, -50.0f)));
    EXPECT_TRUE(camp.GetSide(1)->GetGoalAreaZone().Contains(CQvEVector3(5.0f, 0.0f, -50.0f)));
    EXPECT_FALSE(camp.GetSide(1)->GetGoalAreaZone().Contains(CQvEVector3(10.0f, 0.0f, -50.0f)));
}
