#include "core/math/QvEConvexoide.h"

#include <gtest/gtest.h>

#include "core/VectorExpect.h"

#include <cmath>

namespace {

const CQvEBox kUnit(CQvEVector3(0, 0, 0), CQvEVector3(1, 1, 1));

TEST(QvEConvexoideBoxHelpersTest, SegmentEntersTheUnitBox)
{
    struct Case
    {
        CQvEVector3 s, e;
        bool hit;
        float fraction;
        CQvEVector3 point;
    } cases[] = {
        // Starting inside: fraction 0 at the start.
        {{0.5f, 0.5f, 0.5f}, {3, 3, 3}, true, 0.0f, {0.5f, 0.5f, 0.5f}},
        {{-2, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, true, 0.5f, {0, 0.5f, 0.5f}},
        // Backwards along x, entering through the top face.
        {{2, 0.5f, 0.5f}, {-2, 0.5f, 0.5f}, true, 0.25f, {1, 0.5f, 0.5f}},
        // Stops before the box.
        {{-2, 0.5f, 0.5f}, {-1, 0.5f, 0.5f}, false, 0, {}},
        // The entry is decided by the later axis: enters y at 0.5, x was already inside.
        {{0.5f, -1, 0.5f}, {0.5f, 3, 0.5f}, true, 0.25f, {0.5f, 0, 0.5f}},
        // Passes beside the box.
        {{-1, 2, 0.5f}, {2, 2, 0.5f}, false, 0, {}},
        // Enters x = 0 just above the edge y = 1: within the tolerance.
        {{-1, 1, 0.5f}, {1, 1.0001f, 0.5f}, true, 0.5f, {0, 1.00005f, 0.5f}},
        // Beyond the tolerance.
        {{-1, 1, 0.5f}, {1, 1.004f, 0.5f}, false, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.s.x << "," << c.s.y << " -> " << c.e.x << "," << c.e.y);
        CQvEVector3 p(9, 9, 9);
        float f = -1.0f;
        ASSERT_EQ(kUnit.IntersectSegment(c.s, c.e, p, f), c.hit);
        if (c.hit)
        {
            EXPECT_NEAR(f, c.fraction, 1e-6f);
            ExpectVec(p, c.point.x, c.point.y, c.point.z, 1e-5f);
        }
    }
}

TEST(QvEConvexoideBoxHelpersTest, BoxesFromSegmentsVolumesAndPlacedBoxes)
{
    const CQvEBox s = CQvEBox::FromSegment(CQvEVector3(3, -1, 2), CQvEVector3(1, 4, 2));
    ExpectVec(s.min, 1, -1, 2);
    ExpectVec(s.max, 3, 4, 2);

    CQvEConvexoide2 volume;
    const CQvEBox empty = CQvEBox::FromVolumePoints(volume);
    EXPECT_EQ(empty.min.x, QV_FLOAT_MAX);
    EXPECT_EQ(empty.max.x, -QV_FLOAT_MAX);
    volume.m_arrPoints.Append(CQvEVector3(1, 2, 3));
    volume.m_arrPoints.Append(CQvEVector3(-1, 5, 0));
    const CQvEBox fromPoints = CQvEBox::FromVolumePoints(volume);
    ExpectVec(fromPoints.min, -1, 2, 0);
    ExpectVec(fromPoints.max, 1, 5, 3);

    // A 2 x 1 x 1 box turned 90 degrees about y, then moved: x and z swap.
    CQvEQuaternion q;
    q.FromAxisAngle(CQvEVector3(0, 1, 0), 1.5707964f);
    const CQvEBox placed =
        CQvEBox::FromTransformedBox(CQvEBox(CQvEVector3(0, 0, 0), CQvEVector3(2, 1, 1)), q, CQvEVector3(10, 0, 0));
    ExpectVec(placed.min, 10.0f, 0.0f, -2.0f, 1e-5f);
    ExpectVec(placed.max, 11.0f, 1.0f, 0.0f, 1e-5f);
}

TEST(QvEConvexoideBoxHelpersTest, VolumeTouchesBoxes)
{
    // The slab 0 <= x <= 1 as two planes with outward normals.
    CQvEConvexoide2 slab;
    EXPECT_TRUE(kUnit.TouchesVolume(slab));
    slab.m_arrPlanes.Append(CQvEPlane(-1, 0, 0, 0));
    slab.m_arrPlanes.Append(CQvEPlane(1, 0, 0, -1));
    struct Case
    {
        float minX, maxX;
        bool touches;
    } cases[] = {{0.2f, 0.4f, true}, {-5, 5, true}, {1, 2, true}, {1.01f, 2, false}, {-3, -0.01f, false}};
    for (const Case& c : cases)
    {
        const CQvEBox box(CQvEVector3(c.minX, 0, 0), CQvEVector3(c.maxX, 1, 1));
        EXPECT_EQ(slab.TouchesBox(box), c.touches) << c.minX << ".." << c.maxX;
        EXPECT_EQ(box.TouchesVolume(slab), c.touches);
    }
}

TEST(QvEConvexoideBoxHelpersTest, SignedAngleTakesTheAxisSide)
{
    const CQvEVector3 x(1, 0, 0), z(0, 0, 1), up(0, 1, 0);
    // x cross z points down (-y).
    EXPECT_NEAR(CQvEVector3::SignedAngle(x, z, up), -1.5707964f, 1e-6f);
    EXPECT_NEAR(CQvEVector3::SignedAngle(z, x, up), 1.5707964f, 1e-6f);
    EXPECT_NEAR(CQvEVector3::SignedAngle(x, -x, up), 3.1415927f, 1e-6f);
}

} // namespace
