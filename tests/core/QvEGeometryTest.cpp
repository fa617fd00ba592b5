#include "core/math/QvEGeometry.h"

#include <gtest/gtest.h>

#include "core/VectorExpect.h"

#include <cmath>
#include <initializer_list>

namespace {

CQvEVector3Array Polyline(std::initializer_list<CQvEVector3> points)
{
    CQvEVector3Array line;
    for (const CQvEVector3& p : points)
    {
        line.Append(p);
    }
    return line;
}

CQvEOrientedBox Cube(float half = 0.5f, CQvEVector3 centre = {0, 0, 0})
{
    CQvEOrientedBox box;
    box.axis[0] = {CQvEVector3(1, 0, 0), half};
    box.axis[1] = {CQvEVector3(0, 1, 0), half};
    box.axis[2] = {CQvEVector3(0, 0, 1), half};
    box.center = centre;
    return box;
}

TEST(QvEGeometryTest, ClosestPointSignsInsideAndOutside)
{
    const CQvEOrientedBox cube = Cube();
    struct Case
    {
        CQvEVector3 p;
        CQvEVector3 closest;
        float result;
    } cases[] = {
        {{2, 0, 0}, {0.5f, 0, 0}, 2.25f},
        {{0.1f, 0, 0}, {0.1f, 0, 0}, -0.16f},
        {{0.5f, 0, 0}, {0.5f, 0, 0}, 0.0f},           // on a face: outside rule, 0
        {{1, 1, 0}, {0.5f, 0.5f, 0}, 0.5f},           // beyond an edge: both axes add
        {{0, -0.3f, 0.1f}, {0, -0.3f, 0.1f}, -0.04f}, // nearest face decides
    };
    for (const Case& c : cases)
    {
        CQvEVector3 out;
        EXPECT_NEAR(cube.ClosestPoint(c.p, out), c.result, 1e-6f);
        ExpectVec(out, c.closest.x, c.closest.y, c.closest.z);
    }
}

TEST(QvEGeometryTest, InsideEnlargedAndCorners)
{
    const CQvEOrientedBox cube = Cube();
    EXPECT_TRUE(cube.IsInside(CQvEVector3(0.5f, 0, 0)));
    EXPECT_FALSE(cube.IsInside(CQvEVector3(0.5001f, 0, 0)));
    EXPECT_TRUE(cube.IsInside(CQvEVector3(-0.5f, 0.5f, -0.5f)));

    CQvEOrientedBox shrunk;
    shrunk.Enlarged(cube, -1.0f);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(shrunk.axis[k].extent, 0.5f);
        EXPECT_EQ(shrunk.axis[k].dir, -cube.axis[k].dir);
    }
    CQvEOrientedBox grown;
    grown.Enlarged(cube, 0.25f);
    EXPECT_EQ(grown.axis[1].extent, 0.75f);
    EXPECT_EQ(grown.axis[1].dir, cube.axis[1].dir);

    struct Corner
    {
        unsigned int index;
        CQvEVector3 p;
    } corners[] = {
        {0, {0.5f, 0.5f, 0.5f}},  {1, {-0.5f, 0.5f, 0.5f}},   {2, {0.5f, -0.5f, 0.5f}},
        {4, {0.5f, 0.5f, -0.5f}}, {7, {-0.5f, -0.5f, -0.5f}},
    };
    for (const Corner& c : corners)
    {
        CQvEVector3 out;
        cube.GetCorner(c.index, out);
        EXPECT_EQ(out, c.p) << c.index;
    }
}

TEST(QvEGeometryTest, FacePlaneFacesAgainstTheDirection)
{
    const CQvEOrientedBox box = Cube(0.5f, CQvEVector3(10, 0, 0));
    CQvEPlane plane;
    box.GetFacePlane(CQvEVector3(-1, 0, 0), 0, plane); // moving -x meets the +x face
    EXPECT_EQ(plane.a, 1.0f);
    EXPECT_FLOAT_EQ(plane.d, -10.5f);
    box.GetFacePlane(CQvEVector3(1, 0, 0), 0, plane);
    EXPECT_EQ(plane.a, -1.0f);
    EXPECT_FLOAT_EQ(plane.d, 9.5f);
    EXPECT_FLOAT_EQ(plane.Distance(CQvEVector3(9, 0, 0)), 0.5f);
}

TEST(QvEGeometryTest, IntersectSegment)
{
    const CQvEOrientedBox cube = Cube();
    struct Case
    {
        CQvEVector3 from, to;
        bool hit;
        CQvEVector3 point, normal;
    } cases[] = {
        {{2, 0, 0}, {0, 0, 0}, true, {0.5f, 0, 0}, {1, 0, 0}},
        {{2, 0, 0}, {1, 0, 0}, false, {}, {}},
        {{0, -3, 0.2f}, {0, 3, 0.2f}, true, {0, -0.5f, 0.2f}, {0, -1, 0}}, // passes through: its entry
        {{0, -3, 0.2f}, {0, -0.6f, 0.2f}, false, {}, {}},                  // stops short of the face
        {{0, -3, 0.2f}, {0, 0, 0.2f}, true, {0, -0.5f, 0.2f}, {0, -1, 0}},
        {{0.1f, 0, 0}, {0.2f, 0, 0}, true, {0.1f, 0, 0}, {1, 0, 0}}, // starts inside: its start, D normalised
        {{2, 2, 0}, {0.2f, 0.8f, 0}, false, {}, {}},                 // crosses the y face plane outside the box
    };
    for (const Case& c : cases)
    {
        CQvEVector3 point(9, 9, 9), normal(9, 9, 9);
        EXPECT_EQ(cube.IntersectSegment(c.from, c.to, point, normal), c.hit) << c.from.x << "," << c.from.y;
        if (c.hit)
        {
            ExpectVec(point, c.point.x, c.point.y, c.point.z);
            ExpectVec(normal, c.normal.x, c.normal.y, c.normal.z);
        }
    }
}

TEST(QvEGeometryTest, SphereOutsideRecordsOnlyDeeperContacts)
{
    const CQvEOrientedBox cube = Cube();
    CQvEContact contact;
    contact.flags = QV_CONTACT_OTHER | QV_CONTACT_INSIDE;
    EXPECT_TRUE(cube.SphereContact(CQvEVector3(1, 0, 0), 1.0f, contact));
    EXPECT_FLOAT_EQ(contact.depth, 0.5f);
    EXPECT_EQ(contact.flags, 0x90u);
    ExpectVec(contact.point, 0.5f, 0, 0);
    ExpectVec(contact.normal, 0.5f, 0, 0); // not normalised

    EXPECT_TRUE(cube.SphereContact(CQvEVector3(1, 0, 0), 1.0f, contact));
    EXPECT_EQ(contact.flags, 0x10u);
    EXPECT_FLOAT_EQ(contact.depth, 0.5f);

    // Missing leaves the record alone, touching exactly is a miss.
    const CQvEContact before = contact;
    EXPECT_FALSE(cube.SphereContact(CQvEVector3(3, 0, 0), 1.0f, contact));
    EXPECT_FALSE(cube.SphereContact(CQvEVector3(1.5f, 0, 0), 1.0f, contact));
    EXPECT_EQ(contact.flags, before.flags);
    EXPECT_EQ(contact.depth, before.depth);
}

TEST(QvEGeometryTest, SphereInsidePushesThroughTheNearestFace)
{
    const CQvEOrientedBox cube = Cube();
    CQvEContact contact;
    contact.flags = QV_CONTACT_OTHER;
    EXPECT_TRUE(cube.SphereContact(CQvEVector3(0.4f, 0, 0), 0.1f, contact));
    EXPECT_EQ(contact.flags, 0x80u | 0x20u | 0x10u);

    CQvEVector3 push(1.0f / 0.010001f, 1.0f / 0.250001f, 1.0f / 0.250001f);
    plat::D3DXVec3Normalize(&push, &push);
    ExpectVec(contact.normal, push.x, push.y, push.z, 1e-6f);
    // The exit point lies on the +x face, along the push direction from the centre.
    EXPECT_NEAR(contact.point.x, 0.5f, 1e-5f);
    const CQvEVector3 along = contact.point - CQvEVector3(0.4f, 0, 0);
    EXPECT_NEAR(contact.depth, along.Length() + 0.1f, 1e-6f);
    EXPECT_NEAR(along.y / along.x, push.y / push.x, 1e-4f);

    // A shallower test afterwards only clears the update flag.
    EXPECT_TRUE(cube.SphereContact(CQvEVector3(0.45f, 0, 0), 0.0f, contact));
    EXPECT_EQ(contact.flags, 0x20u | 0x10u);
}

TEST(QvEGeometryTest, UpdateMaxFlagged)
{
    CQvEContact contact;
    EXPECT_TRUE(UpdateMaxFlagged(contact, 0.3f));
    EXPECT_EQ(contact.flags, 0x90u);
    EXPECT_FALSE(UpdateMaxFlagged(contact, 0.3f));
    EXPECT_EQ(contact.flags, 0x10u);
    EXPECT_EQ(contact.depth, 0.3f);
}

TEST(QvEGeometryTest, OverlapsBoxAndAddOrientedBox)
{
    CQvEOrientedBox turned = Cube(1.0f);
    const float h = std::sqrt(0.5f);
    turned.axis[0].dir = CQvEVector3(h, 0, h);
    turned.axis[2].dir = CQvEVector3(-h, 0, h);
    CQvEBox around;
    around.AddOrientedBox(turned);
    EXPECT_NEAR(around.max.x, 2 * h, 1e-6f);
    EXPECT_NEAR(around.min.z, -2 * h, 1e-6f);
    EXPECT_EQ(around.max.y, 1.0f);

    const float reach = around.max.x;
    struct Case
    {
        CQvEBox box;
        bool overlaps;
    } cases[] = {
        {{{reach, 0, 0}, {reach + 1, 1, 1}}, true}, // touching
        {{{reach + 0.001f, 0, 0}, {reach + 1, 1, 1}}, false},
        {{{-5, -5, -5}, {5, 5, 5}}, true},
        {{{0, 1.5f, 0}, {1, 2, 1}}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(turned.OverlapsBox(c.box), c.overlaps) << c.box.min.x;
    }
}

TEST(QvEGeometryTest, OrientedBoxesOverlapWhenTouching)
{
    const CQvEOrientedBox a = Cube();
    struct Case
    {
        CQvEVector3 centre;
        bool overlaps;
    } cases[] = {
        {{1.0f, 0, 0}, true},     {{1.0001f, 0, 0}, false},   {{0, 0, -1.0f}, true},
        {{0, 1.0001f, 0}, false}, {{0.3f, 0.2f, 0.1f}, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(a.OverlapsOrientedBox(Cube(0.5f, c.centre)), c.overlaps) << c.centre.x << "," << c.centre.y;
    }

    // A box turned 45 degrees about y: its edge reaches sqrt(0.5) along x,
    // which only a cross-product or face axis of the turned box separates.
    CQvEOrientedBox turned = Cube(0.5f, CQvEVector3(1.2f, 0, 0));
    const float h = std::sqrt(0.5f);
    turned.axis[0].dir = CQvEVector3(h, 0, h);
    turned.axis[2].dir = CQvEVector3(-h, 0, h);
    EXPECT_TRUE(a.OverlapsOrientedBox(turned)); // 1.2 - 0.707 < 0.5
    turned.center = CQvEVector3(1.3f, 0, 0);
    EXPECT_FALSE(a.OverlapsOrientedBox(turned));
    EXPECT_FALSE(turned.OverlapsOrientedBox(a));

    // Edge against edge: separated only by a cross-product axis.
    CQvEOrientedBox tiltedA = Cube(0.5f);
    tiltedA.axis[0].dir = CQvEVector3(h, h, 0);
    tiltedA.axis[1].dir = CQvEVector3(-h, h, 0);
    CQvEOrientedBox tiltedB = Cube(0.5f, CQvEVector3(1.5f, 0, 0.0f));
    tiltedB.axis[1].dir = CQvEVector3(0, h, h);
    tiltedB.axis[2].dir = CQvEVector3(0, -h, h);
    EXPECT_FALSE(tiltedA.OverlapsOrientedBox(tiltedB));
    tiltedB.center = CQvEVector3(1.1f, 0, 0);
    EXPECT_TRUE(tiltedA.OverlapsOrientedBox(tiltedB));
}

TEST(QvEGeometryTest, SegmentClosestPoint)
{
    const SSegment3D seg(CQvEVector3(0, 0, 0), CQvEVector3(10, 0, 0));
    struct Case
    {
        CQvEVector3 p;
        float t;
        CQvEVector3 closest;
    } cases[] = {
        {{-2, 1, 0}, -2.0f, {0, 0, 0}},
        {{4, 3, 0}, 4.0f, {4, 0, 0}},
        {{12, 0, 0}, 12.0f, {10, 0, 0}},
    };
    for (const Case& c : cases)
    {
        CQvEVector3 out;
        EXPECT_FLOAT_EQ(seg.ClosestPoint(c.p, out), c.t);
        EXPECT_EQ(out, c.closest);
    }
    EXPECT_FLOAT_EQ(seg.DistanceSq(CQvEVector3(4, 3, 0)), 9.0f);
    EXPECT_FLOAT_EQ(seg.Distance(CQvEVector3(13, 4, 0)), 5.0f);

    const SSegment3D point(CQvEVector3(1, 1, 1), CQvEVector3(1, 1, 1));
    EXPECT_EQ(point.dir, CQvEVector3(0, 1, 0));
    EXPECT_EQ(point.length, 0.0f);
    CQvEVector3 out;
    point.ClosestPoint(CQvEVector3(1, 5, 1), out);
    EXPECT_EQ(out, CQvEVector3(1, 1, 1));
}

TEST(QvEGeometryTest, CapsuleSet)
{
    struct Case
    {
        float radius;
        bool exact, limit;
        CQvEVector3 a, b;
        float length, storedRadius;
    } cases[] = {
        {1.0f, false, false, {0, 0, 1}, {0, 0, 9}, 8.0f, 1.0f},
        {6.0f, false, true, {0, 0, 4.99f}, {0, 0, 5.01f}, 0.02f, 4.99f},
        {1.0f, true, false, {0, 0, 0}, {0, 0, 10}, 10.0f, 1.0f},
        {4.0f, false, true, {0, 0, 4}, {0, 0, 6}, 2.0f, 4.0f}, // under the limit: unchanged
    };
    for (const Case& c : cases)
    {
        SCapsule3D cap;
        cap.Set(CQvEVector3(0, 0, 0), CQvEVector3(0, 0, 10), c.radius, c.exact, c.limit);
        ExpectVec(cap.a, c.a.x, c.a.y, c.a.z, 1e-5f);
        ExpectVec(cap.b, c.b.x, c.b.y, c.b.z, 1e-5f);
        EXPECT_NEAR(cap.length, c.length, 1e-5f);
        EXPECT_FLOAT_EQ(cap.radius, c.storedRadius);
        EXPECT_EQ(cap.dir, CQvEVector3(0, 0, 1));
    }
}

TEST(QvEGeometryTest, PolylineClosestPoint)
{
    const CQvEVector3Array line = Polyline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    CQvEVector3 out;
    uint32_t index = 99;
    float param = -1.0f;
    ASSERT_TRUE(line.ClosestPoint(CQvEVector3(5, 0, 3), out, &index, &param));
    EXPECT_EQ(out, CQvEVector3(5, 0, 0));
    EXPECT_EQ(index, 0u);
    EXPECT_FLOAT_EQ(param, 5.0f);

    // Equidistant from both segments: the earlier one wins; the parameter
    // runs past the segment's end.
    ASSERT_TRUE(line.ClosestPoint(CQvEVector3(12, 0, -2), out, &index, &param));
    EXPECT_EQ(index, 0u);
    EXPECT_FLOAT_EQ(param, 12.0f);
    EXPECT_EQ(out, CQvEVector3(10, 0, 0));

    ASSERT_TRUE(line.ClosestPoint(CQvEVector3(11, 0, 7), out, nullptr, nullptr));
    EXPECT_EQ(out, CQvEVector3(10, 0, 7));

    // One point: the query point itself, outputs untouched.
    index = 99;
    const CQvEVector3Array single = Polyline({{1, 1, 1}});
    ASSERT_TRUE(single.ClosestPoint(CQvEVector3(3, 3, 3), out, &index, &param));
    EXPECT_EQ(out, CQvEVector3(3, 3, 3));
    EXPECT_EQ(index, 99u);
    EXPECT_FALSE(CQvEVector3Array().ClosestPoint(CQvEVector3(3, 3, 3), out, &index, &param));
}

TEST(QvEGeometryTest, PolylineFollowsWithin)
{
    const CQvEVector3Array bent = Polyline({{0, 0, 0}, {5, 0, 0.01f}, {10, 0, 0}});
    const CQvEVector3Array straight = Polyline({{0, 0, 0}, {10, 0, 0}});
    const CQvEVector3Array longer = Polyline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0.5f}});
    const CQvEVector3Array empty;
    struct Case
    {
        const CQvEVector3Array& a;
        const CQvEVector3Array& b;
        float tol;
        bool follows;
    } cases[] = {
        {bent, straight, 0.01f, true},    {bent, straight, 0.00001f, false},
        {straight, bent, 0.01f, true},    // skipping works on either side
        {straight, longer, 0.01f, false}, // b has a vertex left over
        {longer, straight, 0.01f, false}, // a has a vertex left over
        {straight, straight, 0.0f, true}, {empty, empty, 0.01f, true},
        {straight, empty, 0.01f, false},  {empty, straight, 0.01f, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a.FollowsWithin(c.b, c.tol), c.follows) << c.a.count << " vs " << c.b.count << " tol " << c.tol;
    }
}

} // namespace
