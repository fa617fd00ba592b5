#include <gtest/gtest.h>

#include <cmath>

#include "core/VectorExpect.h"
#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "core/math/QvETriangleEx.h"

namespace {

CQvEOrientedBox UnitBox()
{
    CQvEOrientedBox box;
    box.axis[0] = {CQvEVector3(1, 0, 0), 1.0f};
    box.axis[1] = {CQvEVector3(0, 1, 0), 1.0f};
    box.axis[2] = {CQvEVector3(0, 0, 1), 1.0f};
    box.center = CQvEVector3(0, 0, 0);
    return box;
}

SCapsule3D Capsule(const CQvEVector3& a, const CQvEVector3& b, float r)
{
    SCapsule3D c;
    c.Set(a, b, r, true, false);
    return c;
}

// A swept sphere against the box with half extents 1 about the origin, by
// the number of box axes the entry point lies outside of.
TEST(QvEGeometryContactTest, SweptSphereAgainstBoxTable)
{
    const float k = 1.0f / std::sqrt(2.0f);
    struct Case
    {
        const char* what;
        CQvEVector3 a, b;
        float r;
        bool result;
        float value;
        CQvEVector3 point, normal;
        uint32_t flags;
    } cases[] = {
        {"inside from the start: contact at the start",
         {0.5f, 0, 0},
         {0.2f, 0, 0},
         0.1f,
         true,
         0.9f,
         {0.5f, 0, 0},
         {1, 0, 0},
         0xB3},
        {"through one face", {3, 0, 0}, {0.5f, 0, 0}, 0.5f, true, 1.0f, {1, 0, 0}, {1, 0, 0}, 0xB3},
        {"two faces, path stops short of the edge",
         {2, 2, 0},
         {1.2f, 1.2f, 0},
         0.5f,
         true,
         0.5f - std::sqrt(0.08f),
         {1.2f, 1.2f, 0},
         {k, k, 0},
         0xB3},
        {"two faces, path enters the box", {2, 2, 0}, {0.5f, 0.5f, 0}, 0.5f, true, 1.0f, {1, 1, 0}, {1, 0, 0}, 0xB3},
        {"corner: normal from the corner, not unit",
         {2, 2, 2},
         {1.2f, 1.2f, 1.2f},
         0.5f,
         true,
         0.5f - std::sqrt(0.12f),
         {1.2f, 1.2f, 1.2f},
         {0.2f, 0.2f, 0.2f},
         0x93},
    };
    const CQvEOrientedBox box = UnitBox();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CQvEHitInfo hit;
        hit.Init();
        hit.m_uFlags |= QV_HIT_PLANE; // cleared by every contact
        EXPECT_EQ(box.IntersectSweptSphere(Capsule(c.a, c.b, c.r), hit), c.result);
        EXPECT_NEAR(hit.m_fValue, c.value, 1e-5f);
        ExpectVec(hit.m_vPoint, c.point.x, c.point.y, c.point.z, 1e-5f);
        ExpectVec(hit.GetPlaneNormal(), c.normal.x, c.normal.y, c.normal.z, 1e-5f);
        EXPECT_EQ(hit.m_uFlags, c.flags);
    }
}

TEST(QvEGeometryContactTest, SweptSphereMissesLeaveTheRecord)
{
    const CQvEOrientedBox box = UnitBox();
    struct Case
    {
        const char* what;
        CQvEVector3 a, b;
        float r;
    } cases[] = {
        {"end outside the grown box, start touching", {1.2f, 0, 0}, {3, 0, 0}, 0.5f},
        {"path beside the box", {3, 3, 0}, {2, 3, 0}, 0.5f},
        {"edge passed at a distance", {2, 2, 0}, {1.45f, 1.45f, 0}, 0.5f},
        {"NaN path", {NAN, 0, 0}, {0, 0, 0}, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CQvEHitInfo hit;
        hit.Init();
        EXPECT_FALSE(box.IntersectSweptSphere(Capsule(c.a, c.b, c.r), hit));
        EXPECT_EQ(hit.m_uFlags, 3u);
        EXPECT_EQ(hit.m_fValue, 0.0f);
        EXPECT_TRUE(std::isnan(hit.m_vPoint.x));
    }
}

TEST(QvEGeometryContactTest, ShallowerContactKeepsTheRecordAndClearsImproved)
{
    CQvEHitInfo hit;
    hit.Init();
    hit.m_fValue = 5.0f;
    hit.m_vPoint = CQvEVector3(7, 7, 7);
    hit.m_uFlags |= QV_HIT_FOUND | QV_HIT_IMPROVED;
    EXPECT_TRUE(UnitBox().IntersectSweptSphere(Capsule({0.5f, 0, 0}, {0.2f, 0, 0}, 0.1f), hit));
    EXPECT_EQ(hit.m_fValue, 5.0f);
    ExpectVec(hit.m_vPoint, 7, 7, 7);
    EXPECT_EQ(hit.m_uFlags, 3u | QV_HIT_FOUND);
}

TEST(QvEGeometryContactTest, SweptSphereUsesTheBoxAxes)
{
    // The box turned a quarter about z: its first axis is world y.
    CQvEOrientedBox box = UnitBox();
    box.axis[0] = {CQvEVector3(0, 1, 0), 2.0f};
    box.axis[1] = {CQvEVector3(-1, 0, 0), 1.0f};
    box.center = CQvEVector3(10, 0, 0);
    CQvEHitInfo hit;
    hit.Init();
    EXPECT_TRUE(box.IntersectSweptSphere(Capsule({10, 5, 0}, {10, 2.2f, 0}, 0.5f), hit));
    EXPECT_NEAR(hit.m_fValue, 0.3f, 1e-5f);
    ExpectVec(hit.m_vPoint, 10, 2, 0, 1e-5f);
    ExpectVec(hit.GetPlaneNormal(), 0, 1, 0);
}

TEST(QvEGeometryContactTest, OutcodeCornerAndEdge)
{
    const CQvEOrientedBox box = UnitBox();
    uint32_t outside = 9;
    EXPECT_EQ(box.GetOutcode({2, -2, 0}, &outside), 2u | 4u);
    EXPECT_EQ(outside, 2u);
    EXPECT_EQ(box.GetOutcode({0, 0, -1}, &outside), 0u); // on a face is inside
    EXPECT_EQ(outside, 0u);
    EXPECT_EQ(box.GetOutcode({-3, 3, 3}, &outside), 1u | 8u | 32u);
    EXPECT_EQ(outside, 3u);

    ExpectVec(box.GetCorner(1u | 16u), -1, 1, -1);
    ExpectVec(box.GetCorner(0u), 1, 1, 1);

    struct Case
    {
        uint32_t outcode;
        CQvEVector3 a, b, dir;
    } edges[] = {
        {4u | 32u, {-1, -1, 1}, {1, -1, 1}, {1, 0, 0}},   // x free
        {2u | 8u, {1, 1, -1}, {1, 1, 1}, {0, 0, 1}},      // z free
        {1u | 16u, {-1, -1, -1}, {-1, 1, -1}, {0, 1, 0}}, // y free
    };
    for (const Case& c : edges)
    {
        SCOPED_TRACE(c.outcode);
        SSegment3D edge;
        ASSERT_TRUE(box.GetEdge(c.outcode, edge));
        ExpectVec(edge.a, c.a.x, c.a.y, c.a.z);
        ExpectVec(edge.b, c.b.x, c.b.y, c.b.z);
        ExpectVec(edge.dir, c.dir.x, c.dir.y, c.dir.z);
        EXPECT_EQ(edge.length, 2.0f);
    }
    SSegment3D none;
    EXPECT_FALSE(box.GetEdge(1u | 4u | 16u, none));
}

TEST(QvEGeometryContactTest, ClosestPointsOfTwoSegments)
{
    struct Case
    {
        const char* what;
        CQvEVector3 p0, p1, q0, q1;
        CQvEVector3 onP, onQ;
    } cases[] = {
        {"crossing at right angles", {-1, 0, 0}, {1, 0, 0}, {0.5f, 1, -1}, {0.5f, 1, 1}, {0.5f, 0, 0}, {0.5f, 1, 0}},
        {"line point before P's start", {0, 0, 0}, {1, 0, 0}, {-2, 1, -1}, {-2, 1, 1}, {0, 0, 0}, {-2, 1, 0}},
        {"line point past Q's end", {-1, 0, 0}, {1, 0, 0}, {0.5f, 1, 2}, {0.5f, 1, 3}, {0.5f, 0, 0}, {0.5f, 1, 2}},
        {"parallel, overlapping", {0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {2, 1, 0}, {1, 0, 0}, {1, 1, 0}},
        {"parallel, apart", {0, 0, 0}, {1, 0, 0}, {3, 1, 0}, {5, 1, 0}, {1, 0, 0}, {3, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CQvEVector3 onP;
        CQvEVector3 onQ;
        SSegment3D::ClosestPoints(SSegment3D(c.p0, c.p1), SSegment3D(c.q0, c.q1), onP, onQ);
        ExpectVec(onP, c.onP.x, c.onP.y, c.onP.z, 1e-5f);
        ExpectVec(onQ, c.onQ.x, c.onQ.y, c.onQ.z, 1e-5f);
    }
}

TEST(QvEGeometryContactTest, BoxSegmentSlabTest)
{
    const CQvEBox unit(CQvEVector3(0, 0, 0), CQvEVector3(1, 1, 1));
    struct Case
    {
        const char* what;
        CQvEVector3 s, e;
        bool result;
        float fraction;
        CQvEVector3 point;
    } cases[] = {
        {"starts inside", {0.5f, 0.5f, 0.5f}, {5, 5, 5}, true, 0.0f, {0.5f, 0.5f, 0.5f}},
        {"enters halfway", {-2, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, true, 0.5f, {0, 0.5f, 0.5f}},
        {"stops short", {-2, 0.5f, 0.5f}, {-1, 0.5f, 0.5f}, false, 0, {}},
        {"grazes an edge within the slack", {-1, 1.00004f, 0.5f}, {1, 1.00006f, 0.5f}, true, 0.5f, {0, 1.00005f, 0.5f}},
        {"parallel just outside a face", {-1, 1.00005f, 0.5f}, {2, 1.00005f, 0.5f}, false, 0, {}},
        {"passes beside", {-1, 1.01f, 0.5f}, {2, 1.01f, 0.5f}, false, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CQvEVector3 p;
        float f = -1.0f;
        ASSERT_EQ(unit.IntersectSegment(c.s, c.e, p, f), c.result);
        if (c.result)
        {
            EXPECT_NEAR(f, c.fraction, 1e-6f);
            ExpectVec(p, c.point.x, c.point.y, c.point.z);
        }
    }
}

TEST(QvEGeometryContactTest, BoxAgainstTriangle)
{
    const CQvEBox unit(CQvEVector3(0, 0, 0), CQvEVector3(1, 1, 1));
    struct Case
    {
        const char* what;
        CQvEVector3 a, b, c;
        bool overlaps;
    } cases[] = {
        {"corner inside", {0.5f, 0.5f, 0.5f}, {5, 0, 0}, {0, 5, 0}, true},
        {"edge through the box", {-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, {2, 9, 9}, true},
        {"box pierces the face", {-5, -5, 0.5f}, {5, -5, 0.5f}, {0, 10, 0.5f}, true},
        {"on a face, bounds included", {1, 0.2f, 0.2f}, {1, 0.8f, 0.2f}, {1, 0.2f, 0.8f}, true},
        {"near but beside", {1.5f, -1, 0}, {1.5f, 2, 0}, {1.5f, 0, 2}, false},
        {"bounding boxes meet, triangle passes the corner",
         {1.2f, -0.5f, 0.5f},
         {-0.5f, 1.2f, 0.5f},
         {-0.5f, -0.5f, 0.5f},
         true},
        {"diagonal triangle past the corner", {3.5f, 0, 0}, {0, 3.5f, 0}, {0, 0, 3.5f}, false},
        {"diagonal triangle cutting the corner", {2.5f, 0, 0}, {0, 2.5f, 0}, {0, 0, 2.5f}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(unit.OverlapsTriangle(CQvETriangleEx(c.a, c.b, c.c)), c.overlaps);
    }
}

TEST(QvEGeometryContactTest, OrientedBoxAgainstTriangle)
{
    CQvEOrientedBox box = UnitBox();
    struct Case
    {
        const char* what;
        CQvEVector3 a, b, c;
        bool overlaps;
    } cases[] = {
        {"axis-aligned triangle through the middle", {-5, -5, 0}, {5, -5, 0}, {0, 5, 0}, true},
        {"axis-aligned triangle beside", {2, -5, 0}, {2, 5, 0}, {3, 0, 0}, false},
        {"touching a face is apart", {1, -5, -5}, {1, 5, -5}, {1, 0, 5}, false},
        {"diagonal plane missing the corner", {3.1f, 0, 0}, {0, 3.1f, 0}, {0, 0, 3.1f}, false},
        {"diagonal plane cutting the corner", {2.9f, 0, 0}, {0, 2.9f, 0}, {0, 0, 2.9f}, true},
        {"flat triangle never overlaps", {0, 0, 0}, {0.5f, 0, 0}, {0.25f, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(box.OverlapsTriangle(CQvETriangleEx(c.a, c.b, c.c)), c.overlaps);
    }
}

} // namespace
