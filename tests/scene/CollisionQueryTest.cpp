#include <gtest/gtest.h>

#include <vector>

#include "core/QvEHitInfo.h"
#include "core/QvETriangleEx.h"
#include "scene/QvEMeshInterface.h"

namespace {

// The unit right triangle on the ground y = 0, facing up: x >= 0, z >= 0,
// x + z <= 1.
CQvETriangleEx Ground(uint32_t kind = 0)
{
    return CQvETriangleEx(CQvEVector3(0, 0, 0), CQvEVector3(0, 0, 1), CQvEVector3(1, 0, 0), kind);
}

CQvEHitInfo Fresh(uint32_t flags)
{
    CQvEHitInfo hit;
    hit.InitWithFlags(flags);
    return hit;
}

TEST(CollisionQueryTest, SegmentAgainstTriangleWithCulling)
{
    struct Case
    {
        const char* name;
        CQvEVector3 a;
        CQvEVector3 b;
        bool hits;
    };
    const Case cases[] = {
        {"down through the middle", {0.2f, 1, 0.2f}, {0.2f, -1, 0.2f}, true},
        {"start on the plane (d0 = 0)", {0.2f, 0, 0.2f}, {0.2f, -1, 0.2f}, false},
        {"end on the plane (d1 = 0)", {0.2f, 1, 0.2f}, {0.2f, 0, 0.2f}, false},
        {"up from behind", {0.2f, -1, 0.2f}, {0.2f, 1, 0.2f}, false},
        {"0.001 outside an edge", {-0.001f, 1, 0.2f}, {-0.001f, -1, 0.2f}, true},
        {"0.0011 outside an edge", {-0.0011f, 1, 0.2f}, {-0.0011f, -1, 0.2f}, false},
    };
    const CQvETriangleEx triangle = Ground();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CQvEHitInfo hit = Fresh(QV_HIT_CULLING | QV_HIT_NEAREST);
        EXPECT_EQ(triangle.IntersectSegment(c.a, c.b, hit), c.hits);
        EXPECT_EQ((hit.m_uFlags & QV_HIT_FOUND) != 0, c.hits);
        if (c.hits)
        {
            EXPECT_FLOAT_EQ(hit.m_fValue, 1.0f); // from the hit to the segment's end
            EXPECT_FLOAT_EQ(hit.m_vPoint.y, 0.0f);
            EXPECT_EQ(hit.GetNormal(), CQvEVector3(0, 1, 0));
        }
    }
    // Two crossings at one distance: the first stays, a later one must beat it.
    CQvETriangleEx twin = Ground();
    CQvEHitInfo hit = Fresh(QV_HIT_CULLING);
    ASSERT_TRUE(triangle.IntersectSegment({0.2f, 1, 0.2f}, {0.2f, -1, 0.2f}, hit));
    EXPECT_TRUE(twin.IntersectSegment({0.2f, 1, 0.2f}, {0.2f, -1, 0.2f}, hit));
    EXPECT_EQ(hit.m_uFlags & QV_HIT_IMPROVED, 0u);
}

TEST(CollisionQueryTest, PlaneHitIsOfferedByItsDistanceToTheSegmentEnd)
{
    CQvEHitInfo hit = Fresh(QV_HIT_CULLING | QV_HIT_NEAREST);
    const CQvEPlane ground(0, 1, 0, 0);
    EXPECT_TRUE(hit.OfferPlaneHit({1, 0, 2}, {1, -3, 2}, ground));
    EXPECT_EQ(hit.m_fValue, 3.0f);
    EXPECT_EQ(hit.m_uFlags & 0xF0u, QV_HIT_FOUND | QV_HIT_IMPROVED | QV_HIT_UNIT_NORMAL | QV_HIT_PLANE);
    EXPECT_FALSE(hit.OfferPlaneHit({5, 0, 5}, {5, -3, 5}, ground)); // equal is not better
    EXPECT_EQ(hit.m_vPoint, CQvEVector3(1, 0, 2));
    EXPECT_EQ(hit.m_uFlags & QV_HIT_IMPROVED, 0u);
}

TEST(CollisionQueryTest, SphereAgainstTriangleFromEitherSide)
{
    struct Case
    {
        const char* name;
        bool twoSided;
        bool culling;
        float centreY;
        float radius;
        bool hits;
        float depth;
        float normalY;
    };
    const Case cases[] = {
        {"two-sided, behind, reaching", true, true, -0.5f, 1.0f, true, 0.5f, -1.0f},
        {"two-sided, behind, short", true, true, -0.5f, 0.4f, false, 0, 0},
        {"one-sided, behind, culled", false, true, -0.5f, 1.0f, false, 0, 0},
        {"one-sided, behind, no culling", false, false, -0.2f, 1.0f, true, 1.2f, 1.0f},
        {"front", false, true, 0.25f, 1.0f, true, 0.75f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CQvETriangleEx triangle = Ground(c.twoSided ? QV_TRIANGLE_TWO_SIDED : 0);
        CQvEHitInfo hit = Fresh(c.culling ? QV_HIT_CULLING | QV_HIT_NEAREST : QV_HIT_NEAREST);
        const CQvEVector3 centre(0.25f, c.centreY, 0.25f);
        const bool hits = c.culling ? triangle.IntersectSphere(centre, c.radius, hit)
                                    : triangle.IntersectSphereNoCulling(centre, c.radius, hit);
        EXPECT_EQ(hits, c.hits);
        if (!c.hits)
            continue;
        EXPECT_FLOAT_EQ(hit.m_fValue, c.depth);
        EXPECT_NEAR(hit.m_vPoint.x, 0.25f, 1e-6f);
        EXPECT_NEAR(hit.m_vPoint.y, 0.0f, 1e-6f);
        EXPECT_NEAR(hit.m_vPoint.z, 0.25f, 1e-6f);
        EXPECT_EQ(hit.GetNormal().y, c.normalY);
    }
}

TEST(CollisionQueryTest, DegenerateTriangleAndZeroNormal)
{
    const CQvETriangleEx line(CQvEVector3(0, 0, 0), CQvEVector3(1, 0, 0), CQvEVector3(2, 0, 0), 0);
    EXPECT_EQ(line.GetNormal(), CQvEVector3(0, 0, 0));
    CQvEHitInfo hit = Fresh(QV_HIT_CULLING | QV_HIT_NEAREST);
    EXPECT_FALSE(line.IntersectSphere({1, 0, 0}, 1.0f, hit));
    EXPECT_FALSE(line.IntersectSegment({1, 1, 0}, {1, -1, 0}, hit));
    // A stored zero normal reads as straight up.
    hit.m_vPlane = CQvEVector4(0, 0, 0, 0);
    EXPECT_EQ(hit.GetNormal(), CQvEVector3(0, 1, 0));
    EXPECT_NE(hit.m_uFlags & QV_HIT_UNIT_NORMAL, 0u);
}

// A mesh of `faces` triangles on the ground, each the unit triangle.
struct GroundMesh
{
    std::vector<CQvEVector3> vertices{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    std::vector<uint32_t> indices;
    CQvEMeshInterfaceEx<CQvEVector3> mesh;

    explicit GroundMesh(uint32_t faces)
    {
        for (uint32_t f = 0; f < faces; ++f)
            indices.insert(indices.end(), {0u, 1u, 2u});
        mesh.SetVertices(vertices.data(), static_cast<uint32_t>(vertices.size()));
        const uint32_t count = static_cast<uint32_t>(indices.size());
        mesh.SetIndices(indices.data(), &count);
    }
};

// A face's prepared triangle survives 16383 further builds, not 16384.
TEST(CollisionQueryTest, TriangleCacheRebuildsAfterTheRingWrapsRound)
{
    for (uint32_t others : {QV_TRIANGLE_RING_SIZE - 2, QV_TRIANGLE_RING_SIZE - 1})
    {
        SCOPED_TRACE(others);
        GroundMesh mine(1);
        GroundMesh filler(others);
        SQvETriangleRing& ring = GetCollisionTriangleRing();
        CQvETriangleEx triangle;
        mine.mesh.GetTriangle(0, triangle);
        for (uint32_t f = 0; f < others; ++f)
            filler.mesh.GetTriangle(f, triangle);
        const uint32_t before = ring.m_uCounter;
        mine.mesh.GetTriangle(0, triangle);
        EXPECT_EQ(ring.m_uCounter - before, others == QV_TRIANGLE_RING_SIZE - 1 ? 1u : 0u);
        EXPECT_EQ(triangle.GetNormal(), CQvEVector3(0, 1, 0));
        // Setting the faces again makes every triangle stale.
        const uint32_t count = 3;
        mine.mesh.SetIndices(mine.indices.data(), &count);
        const uint32_t again = ring.m_uCounter;
        mine.mesh.GetTriangle(0, triangle);
        EXPECT_EQ(ring.m_uCounter - again, 1u);
    }
}

TEST(CollisionQueryTest, DisabledFaceLiesFarBelowTheWorld)
{
    GroundMesh ground(2);
    ground.mesh.m_tDisabledFaces.ResizeCleared(2);
    ground.mesh.m_tDisabledFaces.Set(1);
    CQvETriangleEx triangle;
    ground.mesh.GetTriangle(1, triangle);
    EXPECT_EQ(triangle.GetVertex(0), CQvEVector3(0, -10000.0f, 0));
    CQvEHitInfo hit = Fresh(QV_HIT_CULLING | QV_HIT_NEAREST);
    EXPECT_FALSE(triangle.IntersectSegment({0.2f, 1, 0.2f}, {0.2f, -1, 0.2f}, hit));
    ground.mesh.GetTriangle(0, triangle);
    EXPECT_TRUE(triangle.IntersectSegment({0.2f, 1, 0.2f}, {0.2f, -1, 0.2f}, hit));
}

} // namespace
