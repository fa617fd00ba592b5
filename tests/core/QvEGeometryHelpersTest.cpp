// The match's small geometry: the quick square root, line-plane crossings,
// quads, 2-D segments and the vector helpers that degenerate inputs reach.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "core/QvECrc32.h"
#include "core/VectorExpect.h"
#include "core/math/QvEGeometry.h"
#include "core/math/QvEGeometryHelpers.h"

TEST(QvEGeometryHelpersTest, ApproxSqrtTable)
{
    struct Case
    {
        float x;
        float root;
    };
    // Exact at even powers of two, a few per cent off elsewhere.
    const Case cases[] = {{4.0f, 2.0f}, {2.0f, 1.5f}, {100.0f, 10.25f}, {225.0f, 15.03125f}, {784.0f, 28.25f}};
    for (const Case& c : cases)
        EXPECT_EQ(ApproxSqrt(c.x), c.root) << c.x;
    // Zero is not a root of zero but a tiny positive number (bits 0x1FC00000).
    EXPECT_EQ(std::bit_cast<uint32_t>(ApproxSqrt(0.0f)), 0x1FC00000u);
    EXPECT_GT(ApproxSqrt(0.0f), 0.0f);
    EXPECT_LT(ApproxSqrt(0.0f), 1e-19f);
}

TEST(QvEGeometryHelpersTest, LinePlaneCrossingAndTheParallelLine)
{
    // The plane z = 5 and a line along z through (1, 2, 0).
    CQvEVector3 out(7.0f, 7.0f, 7.0f);
    ASSERT_TRUE(IntersectLinePlane({0, 0, 1}, {0, 0, 5}, {0, 0, 2}, {1, 2, 0}, out));
    ExpectVec(out, 1.0f, 2.0f, 5.0f);
    // A line along x never meets it: no answer and the output untouched.
    out = CQvEVector3(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(IntersectLinePlane({0, 0, 1}, {0, 0, 5}, {1, 0, 0}, {1, 2, 0}, out));
    ExpectVec(out, 7.0f, 7.0f, 7.0f);
    // A zero direction is parallel to every plane.
    EXPECT_FALSE(IntersectLinePlane({0, 0, 1}, {0, 0, 5}, {0, 0, 0}, {1, 2, 0}, out));
    ExpectVec(out, 7.0f, 7.0f, 7.0f);
}

TEST(QvEGeometryHelpersTest, QuadCornersAndCentre)
{
    // p1 at (0,0), p2 at (a=1,b=0), p3 at (1,1), p4 at (0,1): a runs p1->p2, b towards p4/p3.
    const SQuad quad{{0, 0, 0}, {10, 0, 0}, {10, 0, 20}, {0, 0, 20}};
    struct Case
    {
        float a, b, x, z;
    };
    const Case cases[] = {{0, 0, 0, 0},  {1, 0, 10, 0},       {1, 1, 10, 20},
                          {0, 1, 0, 20}, {0.5f, 0.5f, 5, 10}, {0.25f, 0.75f, 2.5f, 15}};
    for (const Case& c : cases)
    {
        CQvEVector3 out;
        quad.GetPoint(out, c.a, c.b);
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b);
        ExpectVec(out, c.x, 0.0f, c.z, 1e-5f);
    }
}

TEST(QvEGeometryHelpersTest, SegmentsOfZeroLengthPointUp)
{
    // 3-D: direction (0, 1, 0), and every projection ends at a or b.
    const SSegment3D flat({1, 0, 1}, {1, 0, 1});
    ExpectVec(flat.dir, 0, 1, 0);
    EXPECT_EQ(flat.length, 0.0f);
    CQvEVector3 q;
    EXPECT_LT(flat.ClosestPoint({1, -3, 1}, q), 0.0f);
    ExpectVec(q, 1, 0, 1);
    EXPECT_FLOAT_EQ(flat.DistanceSq({4, 0, 5}), 25.0f);
    // A point behind a: a and a negative t.
    const SSegment3D seg({0, 0, 0}, {10, 0, 0});
    EXPECT_FLOAT_EQ(seg.ClosestPoint({-2, 3, 0}, q), -2.0f);
    ExpectVec(q, 0, 0, 0);

    // 2-D: direction (0, 1) and the length kept.
    const CQvESegment2Ex point({2, 3}, {2, 3});
    EXPECT_EQ(point.dir, CQvEVector2(0, 1));
    EXPECT_EQ(point.length, 0.0f);
    const CQvESegment2Ex s2({0, 0}, {0, 4});
    EXPECT_EQ(s2.dir, CQvEVector2(0, 1));
    EXPECT_EQ(s2.length, 4.0f);
    CQvEVector2 p;
    EXPECT_FLOAT_EQ(s2.ClosestPoint({3, 2}, p), 2.0f);
    EXPECT_EQ(p, CQvEVector2(0, 2));
    EXPECT_FLOAT_EQ(s2.ClosestPoint({3, 9}, p), 9.0f);
    EXPECT_EQ(p, CQvEVector2(0, 4));
}

TEST(QvEGeometryHelpersTest, VectorHelpersOnDegenerateInput)
{
    CQvEVector3 d;
    d.SetDirection({1, 1, 1}, {1, 1, 4});
    ExpectVec(d, 0, 0, 1);
    // Too short to normalise: scaled by 1e7 instead.
    d.SetDirection({0, 0, 0}, {1e-8f, 0, 0});
    ExpectVec(d, 0.1f, 0, 0, 1e-7f);

    CQvEVector3 v(3, 0, 4);
    EXPECT_TRUE(v.ExtendToLength(10.0f));
    ExpectVec(v, 6, 0, 8, 1e-5f);
    EXPECT_FALSE(v.ExtendToLength(10.0f)) << "already that long";
    CQvEVector3 zero(0, 0, 0);
    EXPECT_TRUE(zero.ExtendToLength(1.0f));
    ExpectVec(zero, 0, 0, 0);

    CQvEVector3 two(3, 4, 9);
    Normalize2DWithLength(two);
    ExpectVec(two, 0.6f, 0.8f, 5.0f);
    CQvEVector3 tiny(1e-8f, 0, 9);
    Normalize2DWithLength(tiny);
    ExpectVec(tiny, 0, 1, 1e-8f);

    // "Differs" holds for any component, and for the invalid vector against itself.
    EXPECT_TRUE(CQvEVector3(1, 2, 3) != CQvEVector3(1, 2, 4));
    EXPECT_FALSE(CQvEVector3(1, 2, 3) != CQvEVector3(1, 2, 3));
    EXPECT_TRUE(CQvEVector3::Invalid != CQvEVector3::Invalid);

    float f = 5.0f;
    EXPECT_FALSE(ClampInPlace(f, 0.0f, 10.0f));
    EXPECT_TRUE(ClampInPlace(f, 6.0f, 10.0f));
    EXPECT_EQ(f, 6.0f);
    EXPECT_TRUE(ClampInPlace(f, 0.0f, 2.0f));
    EXPECT_EQ(f, 2.0f);

    const SPointPair pair({1, 2, 3}, {4, 5, 6});
    ExpectVec(pair.a, 1, 2, 3);
    ExpectVec(pair.b, 4, 5, 6);
}

TEST(QvEGeometryHelpersTest, HashNameIsTheCrcOfTheBytes)
{
    EXPECT_EQ(HashName("PASS"), Crc32("PASS", 4));
    EXPECT_EQ(HashName(""), Crc32("", 0));
    EXPECT_EQ(HashName(nullptr), HashName(""));
    EXPECT_NE(HashName("PASS"), HashName("PASS_LONG"));
}

// Crossings of a segment with a circle come in order from its start; a point
// without a crossing keeps what the caller put there.
TEST(QvEGeometryHelpersTest, SegmentCircleCrossingsInOrderFromTheStart)
{
    const CQvEVector2 keep(-9.0f, -9.0f), centre(0.0f, 0.0f);
    const struct
    {
        CQvEVector2 a, b;
        int32_t n;
        CQvEVector2 first, second;
    } cases[] = {
        {{-2, 0}, {2, 0}, 2, {-1, 0}, {1, 0}}, {{2, 0}, {-2, 0}, 2, {1, 0}, {-1, 0}}, {{0, 3}, {0, 0}, 1, {0, 1}, keep},
        {{0.5f, 0}, {0, 0.5f}, 0, keep, keep}, {{-2, 1}, {2, 1}, 1, {0, 1}, keep},    {{-2, 2}, {2, 2}, 0, keep, keep},
        {{1, 1}, {1, 1}, 0, keep, keep},
    };
    for (const auto& c : cases)
    {
        CQvEVector2 first = keep, second = keep;
        EXPECT_EQ(CQvESegment2Ex(c.a, c.b).IntersectCircle(centre, 1.0f, first, second), c.n) << c.a.x << "," << c.a.y;
        EXPECT_NEAR(first.x, c.first.x, 1e-5f);
        EXPECT_NEAR(first.y, c.first.y, 1e-5f);
        EXPECT_NEAR(second.x, c.second.x, 1e-5f);
        EXPECT_NEAR(second.y, c.second.y, 1e-5f);
    }
}
