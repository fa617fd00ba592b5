// The players' small numeric helpers: the duel curve, kick kinds, angles and
// the quaternion, plane and point steps in the Direct3D conventions.
#include <gtest/gtest.h>

#include <cmath>

#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerAccessors.h"

namespace {
void ExpectVector(const CQvEVector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

constexpr float kHalfRoot = 0.70710678f;
} // namespace

TEST(QvSoccerPlayerAccessorsTest, TheDuelCurveRunsFromItsFloorThroughItsKnee)
{
    const struct
    {
        float a, b, expected;
    } cases[] = {
        {1.0f, 1.0f, 0.3f},  // level: the knee
        {0.1f, 2.0f, 1.0f},  // the widest margin for b
        {2.0f, 0.1f, 0.0f},  // the widest margin for a
        {5.0f, -3.0f, 0.0f}, // clamped to [0.1, 2] first
        {1.0f, 1.95f, 0.7f * std::sqrt(0.5f) + 0.3f},
        {1.95f, 1.0f, 0.3f * std::pow(0.5f, 4.0f)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(QualityCurve(c.a, c.b), c.expected, 1e-6f) << c.a << " " << c.b;

    const int32_t kinds[] = {1, 2, 3, 4, 5, 6, 7};
    const int32_t mapped[] = {-1, 0, 1, 2, 3, 4, -1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(MapKickKind(&kinds[i]), mapped[i]) << kinds[i];
    EXPECT_EQ(MapKickKind(nullptr), -1);
}

TEST(QvSoccerPlayerAccessorsTest, QuaternionStepsFollowTheDirect3DOrder)
{
    // A quarter turn about x, then about y.
    const CQvEQuaternion aboutX(kHalfRoot, 0.0f, 0.0f, kHalfRoot);
    const CQvEQuaternion aboutY(0.0f, kHalfRoot, 0.0f, kHalfRoot);
    CQvEQuaternion delta;
    // conjugate(a) then b: the Hamilton product b conjugate(a), worked by hand.
    QuaternionDelta(&delta, &aboutX, &aboutY);
    EXPECT_NEAR(delta.x, -0.5f, 1e-6f);
    EXPECT_NEAR(delta.y, 0.5f, 1e-6f);
    EXPECT_NEAR(delta.z, 0.5f, 1e-6f);
    EXPECT_NEAR(delta.w, 0.5f, 1e-6f);
    // From a rotation to itself: none; a half turn about y less a quarter is a quarter.
    QuaternionDelta(&delta, &aboutY, &aboutY);
    EXPECT_NEAR(delta.w, 1.0f, 1e-6f);
    const CQvEQuaternion halfY(0.0f, 1.0f, 0.0f, 0.0f);
    QuaternionDelta(&delta, &aboutY, &halfY);
    EXPECT_NEAR(delta.y, kHalfRoot, 1e-6f);
    EXPECT_NEAR(delta.w, kHalfRoot, 1e-6f);

    // A quarter turn about y takes +x to -z in the left-handed frame, as the matrix does.
    ExpectVector(RotateByQuaternion(aboutY, CQvEVector3(1.0f, 0.0f, 0.0f)), 0.0f, 0.0f, -1.0f);
    CQvEMatrix m;
    MatrixFromQuaternion(&m, &aboutY, CQvEVector3(4.0f, 5.0f, 6.0f));
    ExpectVector(CQvEVector3(m.m[0][0], m.m[0][1], m.m[0][2]), 0.0f, 0.0f, -1.0f);
    ExpectVector(CQvEVector3(m.m[3][0], m.m[3][1], m.m[3][2]), 4.0f, 5.0f, 6.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);
}

TEST(QvSoccerPlayerAccessorsTest, PointsMoveOntoPlanesAndTowardsTargets)
{
    ExpectVector(ProjectOnPlane(CQvEPlane(0.0f, 1.0f, 0.0f, -1.0f), CQvEVector3(3.0f, 5.0f, 2.0f)), 3.0f, 1.0f, 2.0f);

    const CQvEVector3 target(3.0f, 0.0f, 4.0f);
    CQvEVector3 point(0.0f, 0.0f, 0.0f);
    MovePointTowards(point, 2.0f, target);
    ExpectVector(point, 1.2f, 0.0f, 1.6f);
    // A step longer than what is left lands exactly on the target.
    MovePointTowards(point, 10.0f, target);
    EXPECT_TRUE(point == target);
    // Exactly the distance moves the step, which also reaches it.
    CQvEVector3 exact(0.0f, 0.0f, 0.0f);
    MovePointTowards(exact, 5.0f, target);
    ExpectVector(exact, 3.0f, 0.0f, 4.0f);

    CQvSoccerPlayer a, b;
    a.m_tPosition = CQvEVector3(1.0f, 0.0f, 1.0f);
    b.m_tPosition = CQvEVector3(1.0f, 3.0f, -4.0f);
    const SPlayerAngle angle(&a, &b);
    EXPECT_EQ(angle.m_pPlayer, &b);
    EXPECT_NEAR(angle.m_fAngle, -1.5707964f, 1e-6f);

    CQvCampSide side = MakeCampSide(0);
    const CQvCampSide::SGroundBox& box = side.m_tPenaltyBox;
    const CQvEVector3 justOutside(box.m_fMaxX + 4.0f, 0.0f, box.m_fMinZ);
    EXPECT_FALSE(side.IsInsideExpanded(justOutside, 3.0f));
    EXPECT_TRUE(side.IsInsideExpanded(justOutside, 4.0f));
    EXPECT_TRUE(side.IsInsideExpanded(CQvEVector3(box.m_fMinX, 0.0f, box.m_fMaxZ), 0.0f));

    EXPECT_TRUE(a.SetSelected(7));
    EXPECT_FALSE(a.SetSelected(0));
}
