#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "core/math/QvETriangleEx.h"
#include "scene/ModelFixtures.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"
#include "scene/SceneFixture.h"
#include "scene/model/QvEMeshInterface.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelDraw.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvECollisionQuery.h"
#include "scene/trees/QvEGeometryTree.h"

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

TEST(CollisionQueryTest, SegmentAgainstPlane)
{
    struct Case
    {
        const char* name;
        uint32_t flags;
        CQvEVector3 a;
        CQvEVector3 b;
        bool hits;
        float value;
    };
    const Case cases[] = {
        {"from above", QV_HIT_CULLING | QV_HIT_NEAREST, {1, 2, 3}, {1, -1, 3}, true, 1.0f},
        // A start exactly on the plane counts as in front.
        {"start on the plane", QV_HIT_CULLING | QV_HIT_NEAREST, {1, 0, 3}, {1, -1, 3}, true, 1.0f},
        {"from below, culling", QV_HIT_CULLING | QV_HIT_NEAREST, {1, -1, 3}, {1, 2, 3}, false, 0.0f},
        {"from below, no culling", QV_HIT_NEAREST, {1, -1, 3}, {1, 2, 3}, true, 2.0f},
        {"end on the plane from below", QV_HIT_NEAREST, {1, -1, 3}, {1, 0, 3}, false, 0.0f},
        {"above it all along", QV_HIT_NEAREST, {1, 1, 3}, {5, 2, 3}, false, 0.0f},
    };
    const CQvEPlane ground(0, 1, 0, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CQvEHitInfo hit = Fresh(c.flags);
        EXPECT_EQ(ground.IntersectSegment(SSegment3D(c.a, c.b), hit), c.hits);
        EXPECT_FLOAT_EQ(hit.m_fValue, c.value);
        if (c.hits)
        {
            EXPECT_EQ(hit.m_vPoint, CQvEVector3(1, 0, 3));
            EXPECT_EQ(hit.GetNormal(), CQvEVector3(0, 1, 0));
        }
    }
    // Entering strictly from the front: a start on the plane does not enter.
    CQvEVector3 point;
    float t = -1.0f;
    EXPECT_FALSE(SegmentEntersPlane({0, 0, 0}, {0, -1, 0}, 0.0f, -1.0f, point, t));
    ASSERT_TRUE(ground.CrossSegment({0, 3, 0}, {0, -1, 0}, point, t));
    EXPECT_FLOAT_EQ(t, 0.75f);
}

TEST(CollisionQueryTest, SpherePrimitives)
{
    const CQvESphere unit(CQvEVector3(0, 0, 0), 1.0f);
    // Strict for segments, touching counts between spheres.
    EXPECT_FALSE(unit.TouchesSegment(SSegment3D({-5, 1, 0}, {5, 1, 0})));
    EXPECT_TRUE(unit.TouchesSegment(SSegment3D({-5, 0.99f, 0}, {5, 0.99f, 0})));
    EXPECT_FALSE(unit.TouchesSegment(SSegment3D({2, 0, 0}, {5, 0, 0})));
    EXPECT_TRUE(unit.Overlaps(CQvESphere(CQvEVector3(3, 0, 0), 2.0f)));
    EXPECT_FALSE(unit.Overlaps(CQvESphere(CQvEVector3(3.01f, 0, 0), 2.0f)));
    // A zero-length segment never hits.
    CQvEHitInfo hit = Fresh(QV_HIT_NEAREST);
    EXPECT_FALSE(unit.IntersectSegment(SSegment3D({0, 0, 0}, {0, 0, 0}), hit));

    // A query sphere against a node sphere: depth, the query's deepest point
    // in the node, the normal facing the query.
    struct Case
    {
        const char* name;
        uint32_t flags;
        float stored;
        bool contact;
        bool improves;
    };
    const Case cases[] = {
        {"fresh", QV_HIT_NEAREST, 0.0f, true, true},
        {"nearest, shallower stored", QV_HIT_NEAREST | QV_HIT_FOUND, 0.4f, true, true},
        {"nearest, equal stored", QV_HIT_NEAREST | QV_HIT_FOUND, 0.5f, false, false},
        {"nearest, deeper stored", QV_HIT_NEAREST | QV_HIT_FOUND, 0.6f, false, false},
        {"all contacts, deeper stored", QV_HIT_FOUND, 0.7f, true, false},
    };
    const CQvESphere node(CQvEVector3(1.5f, 0, 0), 1.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CQvEHitInfo h = Fresh(c.flags);
        h.m_uFlags = c.flags;
        h.m_fValue = c.stored;
        EXPECT_EQ(unit.IntersectSphere(node, h), c.contact);
        EXPECT_EQ((h.m_uFlags & QV_HIT_IMPROVED) != 0, c.improves);
        if (!c.improves)
            continue;
        EXPECT_FLOAT_EQ(h.m_fValue, 0.5f);
        EXPECT_EQ(h.m_vPoint, CQvEVector3(1, 0, 0));
        EXPECT_EQ(h.GetNormal(), CQvEVector3(-1, 0, 0));
    }
    CQvEHitInfo same = Fresh(QV_HIT_NEAREST);
    ASSERT_TRUE(unit.IntersectSphere(CQvESphere(CQvEVector3(0, 0, 0), 0.5f), same));
    EXPECT_EQ(same.GetNormal(), CQvEVector3(0, 1, 0));
}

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

TEST(CollisionQueryTest, TriangleCacheStaysSoundPastHalfTheCounterRange)
{
    // Faces set afresh carry the stamp 0; once the counter has run past 2^31
    // they must still read as stale, not as a record of the ring.
    SQvETriangleRing& ring = GetCollisionTriangleRing();
    ring.m_uCounter = 0x80000010u;
    GroundMesh mesh(1);
    CQvETriangleEx triangle;
    mesh.mesh.GetTriangle(0, triangle);
    EXPECT_EQ(ring.m_uCounter, 0x80000011u);
    EXPECT_EQ(triangle.GetNormal(), CQvEVector3(0, 1, 0));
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

// An inner sphere over two leaves on the x axis.
struct TwoBalls
{
    CQvEBallTree tree;
    TwoBalls()
    {
        tree.AddLeaf(CQvESphere(CQvEVector3(0, 0, 0), 10.0f), 0);
        tree.AddLeaf(CQvESphere(CQvEVector3(-2, 0, 0), 1.0f), 1);
        tree.AddLeaf(CQvESphere(CQvEVector3(3, 0, 0), 1.0f), 2);
        tree.m_arrNodes[0].m_iChild = 1;
        tree.m_arrRoots.Append(0);
    }
};

TEST(CollisionQueryTest, BallTreeSegmentVisitsEveryBranchTheSegmentPasses)
{
    struct Case
    {
        const char* name;
        uint32_t flags;
        CQvEVector3 a;
        CQvEVector3 b;
        bool contact;
        int32_t node;
        float value;
    };
    const Case cases[] = {
        // Nearest: the segment is cut at the first leaf's entry, so the
        // second is never reached.
        {"nearest", QV_HIT_NEAREST, {-10, 0, 0}, {10, 0, 0}, true, 1, 13.0f},
        // Without it the second leaf reports contact too and names the node,
        // but does not beat the stored value.
        {"all contacts", 0, {-10, 0, 0}, {10, 0, 0}, true, 2, 13.0f},
        {"from the other end", QV_HIT_NEAREST, {10, 0, 0}, {-10, 0, 0}, true, 2, 14.0f},
        {"past the root", QV_HIT_NEAREST, {-10, 20, 0}, {10, 20, 0}, false, -1, 0.0f},
        {"between the leaves", QV_HIT_NEAREST, {0.5f, -5, 0}, {0.5f, 5, 0}, false, -1, 0.0f},
        {"starting inside a leaf", QV_HIT_NEAREST, {-2, 0, 0}, {-2, 0, 4}, true, 1, 4.0f},
        {"zero length inside a leaf", QV_HIT_NEAREST, {-2, 0, 0}, {-2, 0, 0}, false, -1, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TwoBalls balls;
        CQvEHitInfo hit = Fresh(c.flags);
        EXPECT_EQ(balls.tree.IntersectSegment(c.a, c.b, hit), c.contact);
        EXPECT_EQ(hit.m_iNode, c.node);
        EXPECT_FLOAT_EQ(hit.m_fValue, c.value);
        EXPECT_EQ(hit.m_iFace, -1);
    }
    // The entry point and its outward normal; face detail without face lists
    // names face 0.
    TwoBalls balls;
    CQvEHitInfo hit = Fresh(QV_HIT_NEAREST | QV_HIT_FACE);
    ASSERT_TRUE(balls.tree.IntersectSegment({-10, 0, 0}, {10, 0, 0}, hit));
    EXPECT_EQ(hit.m_vPoint, CQvEVector3(-3, 0, 0));
    EXPECT_EQ(hit.GetNormal(), CQvEVector3(-1, 0, 0));
    EXPECT_EQ(hit.m_iFace, 0);
}

TEST(CollisionQueryTest, BallTreeSphereQueryRefreshesOnlyTheNodesItReaches)
{
    // Touching the root is enough to go down; the leaves are then refreshed
    // although neither is touched.
    TwoBalls touching;
    CQvEHitInfo hit = Fresh(QV_HIT_CULLING | QV_HIT_NEAREST);
    EXPECT_FALSE(touching.tree.QuerySphere(CQvESphere(CQvEVector3(0, 11, 0), 1.0f), hit));
    for (uint32_t n = 0; n < 3; ++n)
        EXPECT_EQ(touching.tree.m_arrNodes[n].m_iStamp, touching.tree.m_iStamp) << n;
    // Missing the root leaves the leaves stale.
    TwoBalls apart;
    EXPECT_FALSE(apart.tree.QuerySphere(CQvESphere(CQvEVector3(0, 12, 0), 1.0f), hit));
    EXPECT_EQ(apart.tree.m_arrNodes[0].m_iStamp, apart.tree.m_iStamp);
    EXPECT_EQ(apart.tree.m_arrNodes[1].m_iStamp, 0);
    // A sphere reaching into the second leaf.
    TwoBalls balls;
    ASSERT_TRUE(balls.tree.QuerySphere(CQvESphere(CQvEVector3(4.5f, 0, 0), 1.0f), hit));
    EXPECT_EQ(hit.m_iNode, 2);
    EXPECT_FLOAT_EQ(hit.m_fValue, 0.5f);
    EXPECT_EQ(hit.m_vPoint, CQvEVector3(3.5f, 0, 0));
}

TEST(CollisionQueryTest, BallTreeQueryFromAnotherThreadIsRefused)
{
    // Off the main thread the assert is only traced; the query answers
    // nothing and leaves the record and the tree alone.
    TwoBalls balls;
    bool contact = true;
    CQvEHitInfo hit = Fresh(QV_HIT_NEAREST);
    std::thread worker([&] { contact = balls.tree.IntersectSegment({-10, 0, 0}, {10, 0, 0}, hit); });
    worker.join();
    EXPECT_FALSE(contact);
    EXPECT_EQ(hit.m_uFlags, QV_HIT_NEAREST);
    EXPECT_EQ(balls.tree.m_arrNodes[0].m_iStamp, 0);
    EXPECT_TRUE(balls.tree.IntersectSegment({-10, 0, 0}, {10, 0, 0}, hit));
}

// Blending groups are those whose shader is called "GLASS".
bool GlassBlends(const CQvEModelResource::IndexGroup& group) { return group.m_hShader == "GLASS"; }

// A model of a 2 x 2 grid (eight faces, one leaf) on y = 0, its first two
// faces in a glass group, held by an object and its ball tree, placed twice
// as large and 5 up.
class CollisionQueryDetailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvEModel::CreateCache();
        m_tOwner.SetModel(CQvEModel::Load("", "MOD_DetailGrid"));
        CQvEModelResource& res = *m_tOwner.m_tModel.GetResource();
        res.m_tMesh.Clear();
        res.m_arrGroups.SetCount(0);
        for (uint32_t z = 0; z <= 2; ++z)
            for (uint32_t x = 0; x <= 2; ++x)
                res.m_tMesh.m_arrPositions.Append(CQvEVector3(float(x), 0.0f, float(z)));
        for (uint32_t z = 0; z < 2; ++z)
            for (uint32_t x = 0; x < 2; ++x)
            {
                const uint32_t b = z * 3 + x;
                for (uint32_t i : {b, b + 3, b + 1, b + 1, b + 3, b + 4})
                    res.m_tMesh.m_arrIndices.Append(i);
            }
        CQvEModelResource::IndexGroup group;
        group.m_uIndexCount = 6;
        group.m_hShader = "GLASS";
        res.m_arrGroups.Append(group);
        group.m_uFirstIndex = 6;
        group.m_uIndexCount = 18;
        group.m_hShader = "GRASS";
        res.m_arrGroups.Append(group);
        ASSERT_TRUE(m_tTree.BuildFromMesh(&res.m_tMesh.m_arrPositions[0], res.m_tMesh.m_arrPositions.count,
                                          &res.m_tMesh.m_arrIndices[0], 8));
        ASSERT_EQ(m_tTree.m_arrNodes.count, 1u);
        m_tTree.SetOwner(&m_tOwner);
        CQvEMatrix m;
        m.m[0][0] = m.m[1][1] = m.m[2][2] = 2.0f;
        m.m[3][1] = 5.0f;
        CQvETransform placement;
        placement.Build(m, CQvEVector3(2, 2, 2));
        m_tTree.SetTransform(placement);
        m_pfnSavedBlends = g_tModelDrawHooks.groupBlends;
        g_tModelDrawHooks.groupBlends = GlassBlends;
    }
    void TearDown() override
    {
        g_tModelDrawHooks.groupBlends = m_pfnSavedBlends;
        m_tOwner.SetModel(CQvEModel());
    }

    CQvE3DObject m_tOwner;
    CQvEBallTree m_tTree;
    bool (*m_pfnSavedBlends)(const CQvEModelResource::IndexGroup&) = nullptr;
};

TEST_F(CollisionQueryDetailTest, FaceDetailFindsTheFaceInModelSpace)
{
    // World (x, z) = 2 x model (x, z); the model's faces: 0 and 1 in cell
    // (0, 0), 2 and 3 in cell (1, 0), 4 to 7 in the row z = 1.
    struct Case
    {
        const char* name;
        uint32_t flags;
        CQvEVector3 a;
        CQvEVector3 b;
        int32_t face;
    };
    const Case cases[] = {
        {"down through face 3", QV_HIT_NEAREST | QV_HIT_FACE, {3.5f, 9, 1.5f}, {3.5f, 1, 1.5f}, 3},
        {"down through face 6", QV_HIT_NEAREST | QV_HIT_FACE, {2.5f, 9, 2.5f}, {2.5f, 1, 2.5f}, 6},
        // Faces whose group blends are passed over with the material flag.
        {"glass face 0, filtered",
         QV_HIT_NEAREST | QV_HIT_FACE | QV_HIT_MATERIAL,
         {0.5f, 9, 0.5f},
         {0.5f, 1, 0.5f},
         -1},
        {"glass face 0", QV_HIT_NEAREST | QV_HIT_FACE, {0.5f, 9, 0.5f}, {0.5f, 1, 0.5f}, 0},
        {"grass face 7, filter on",
         QV_HIT_NEAREST | QV_HIT_FACE | QV_HIT_MATERIAL,
         {3.5f, 9, 3.5f},
         {3.5f, 1, 3.5f},
         7},
        // From below the faces are culled, and so is the sphere round the
        // hit: the leaf's first face stands for the hit.
        {"from below", QV_HIT_NEAREST | QV_HIT_FACE, {3.5f, 1, 1.5f}, {3.5f, 9, 1.5f}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CQvEHitInfo hit = Fresh(c.flags);
        ASSERT_TRUE(m_tTree.IntersectSegment(c.a, c.b, hit));
        EXPECT_EQ(hit.m_iNode, 0);
        EXPECT_EQ(hit.m_iFace, c.face);
    }
    // A sphere pressing on face 7 from above.
    CQvEHitInfo hit = Fresh(QV_HIT_CULLING | QV_HIT_NEAREST | QV_HIT_FACE);
    const CQvESphere ball(CQvEVector3(3.0f, 5.5f, 3.5f), 0.6f);
    ASSERT_TRUE(m_tTree.QuerySphere(ball, hit));
    m_tTree.DetailSphere(ball, hit);
    EXPECT_EQ(hit.m_iFace, 7);
}

TEST_F(CollisionQueryDetailTest, FaceDetailKeepsToTheTreeAndTheModel)
{
    // A node index past the tree leaves the face as it was.
    const SSegment3D down({3.5f, 9, 1.5f}, {3.5f, 1, 1.5f});
    CQvEHitInfo hit = Fresh(QV_HIT_NEAREST | QV_HIT_FACE);
    hit.m_iNode = 5;
    hit.m_iFace = 42;
    m_tTree.DetailSegment(down, hit);
    EXPECT_EQ(hit.m_iFace, 42);
    // A cached leaf list naming faces the model does not have: they are
    // skipped.
    m_tTree.m_arrNodeIds[0].Append(999);
    m_tTree.m_arrNodeIds[0].Append(65535);
    // Nor does the shared mesh keep the face flags of the model it showed before.
    int32_t otherFlags[1] = {-1};
    g_tCollisionMeshInterface.SetFaceFlags(otherFlags);
    hit.m_iNode = 0;
    m_tTree.DetailSegment(down, hit);
    EXPECT_EQ(hit.m_iFace, 3);
    EXPECT_EQ(g_tCollisionMeshInterface.m_pFaceFlags, nullptr);
    // The shared mesh now shows the owner's model: face 3 of the model.
    CQvETriangleEx triangle;
    g_tCollisionMeshInterface.GetTriangle(3, triangle);
    EXPECT_EQ(triangle.GetVertex(0), CQvEVector3(2, 0, 0));
    EXPECT_EQ(g_tCollisionMeshInterface.m_pOwner, &m_tOwner);
    // An object's world corners of a face; a face past the model is a point.
    CQvEVector3 corners[3];
    m_tOwner.GetWorldFaceCorners(3, corners);
    EXPECT_EQ(corners[2], CQvEVector3(2, 0, 1));
    m_tOwner.BuildFaceTriangle(8, triangle, 0);
    EXPECT_EQ(triangle.GetVertex(1), CQvEVector3(0, 0, 0));
    EXPECT_EQ(triangle.GetNormal(), CQvEVector3(0, 0, 0));
}

// Scene objects with the unit cube [0, 1]^3 as their model.
class CollisionQuerySceneTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_tCube = MakeUnitCubeModel("MOD_CollisionCube");
        m_iA = RegisterBlockType("CUBE_A", 0);
        m_iB = RegisterBlockType("CUBE_B", 0);
    }
    void TearDown() override
    {
        m_tCube = CQvEModel();
        SceneFixture::TearDown();
    }

    CQvE3DObject* Place(CQvEScene& scene, int type, const CQvEVector3& at)
    {
        CTestBlock* object = static_cast<CTestBlock*>(CreateObjectOfType(type));
        object->SetModel(m_tCube);
        object->Place(at);
        scene.AddObject(object);
        return object;
    }

    CQvEModel m_tCube;
    int m_iA = -1, m_iB = -1;
};

TEST_F(CollisionQuerySceneTest, SegmentQueriesKeepToTheListedTypesAndVisibleTrees)
{
    CQvEScene scene;
    CQvE3DObject* nearCube = Place(scene, m_iA, CQvEVector3(0, 0, 5));
    CQvE3DObject* farCube = Place(scene, m_iB, CQvEVector3(0, 0, 10));
    const SSegment3D segment({0.5f, 0.5f, 0}, {0.5f, 0.5f, 20});

    TQvEDArray<int32_t> types;
    CQvEHitInfo hit = Fresh(QV_HIT_NEAREST);
    EXPECT_FALSE(scene.QueryObjectsOnSegment(segment, types, hit));
    EXPECT_EQ(hit.m_pObject, nullptr);
    types.Append(m_iB);
    ASSERT_TRUE(scene.QueryObjectsOnSegment(segment, types, hit));
    EXPECT_EQ(hit.m_pObject, farCube);
    EXPECT_FLOAT_EQ(hit.m_vPoint.z, 10.0f);
    types.Append(m_iA);
    hit.Reset();
    ASSERT_TRUE(scene.QueryObjectsOnSegment(segment, types, hit));
    EXPECT_EQ(hit.m_pObject, nearCube);
    EXPECT_FLOAT_EQ(hit.m_fValue, 15.0f);

    // A child is tested through its parent; a parent flagged 0x8 hides it.
    CQvE3DObject* parent = Place(scene, m_iA, CQvEVector3(5, 0, 0));
    CQvE3DObject* child = static_cast<CQvE3DObject*>(CreateObjectOfType(m_iA));
    child->SetModel(m_tCube);
    parent->AddChild(child);
    child->SetPosition(CQvEVector3(0, 0, 7));
    TQvEDArray<CQvE3DObject*> list;
    list.Append(parent);
    for (bool hidden : {false, true})
    {
        SCOPED_TRACE(hidden);
        parent->m_uObjectFlags = hidden ? CQvE3DObject::OBJ_NO_SEGMENT_QUERIES : 0u;
        hit.Reset();
        EXPECT_EQ(CQvEScene::TestObjectsAgainstSegment(list, segment, hit), !hidden);
        EXPECT_EQ(hit.m_pObject, hidden ? nullptr : child);
        // The sphere test takes the listed objects only.
        hit.Reset();
        EXPECT_FALSE(CQvEScene::TestObjectsAgainstSphere(list, CQvESphere(CQvEVector3(0.5f, 0.5f, 7.5f), 1.0f), hit));
    }
    // PickObject's recursive test is this one.
    parent->m_uObjectFlags = 0;
    hit.Reset();
    ASSERT_TRUE(CQvEScene::IntersectObjectListRecursive(segment.a, segment.b, list, hit));
    EXPECT_EQ(hit.m_pObject, child);
}

TEST_F(CollisionQuerySceneTest, TheObjectUnderTheMouseIsTheRaysFirstHit)
{
    CQvERenderContext context;
    CQvECamera camera;
    context.SetCamera(&camera);
    camera.SetLookAt(CQvEVector3(0.5f, 0.5f, 0.0f), CQvEVector3(0.5f, 0.5f, 10.0f), CQvEVector3(0.0f, 1.0f, 0.0f));
    camera.SetFovAspect(1.5707964f, 1.5707964f);
    static float s_fMouse[2] = {512.0f, 384.0f};
    g_tSceneHooks.uiMousePosition = [](float* x, float* y) {
        *x = s_fMouse[0];
        *y = s_fMouse[1];
    };
    CQvEScene scene;
    CQvE3DObject* nearCube = Place(scene, m_iA, CQvEVector3(0, 0, 5));
    CQvE3DObject* farCube = Place(scene, m_iB, CQvEVector3(0, 0, 9));
    EXPECT_EQ(scene.GetObjectUnderMouse(), nearCube);
    // The same line as a segment from the far side.
    CQvEHitInfo hit = Fresh(QV_HIT_CULLING | QV_HIT_NEAREST);
    ASSERT_TRUE(scene.RayCast(SSegment3D({0.5f, 0.5f, 20}, {0.5f, 0.5f, 0}), hit));
    EXPECT_EQ(hit.m_pObject, farCube);
    // The top-left corner of the screen looks past both cubes.
    s_fMouse[0] = 0.0f;
    s_fMouse[1] = 0.0f;
    EXPECT_EQ(scene.GetObjectUnderMouse(), nullptr);
    g_tSceneHooks.uiMousePosition = nullptr;
}

TEST_F(CollisionQuerySceneTest, SphereQueryAndMembership)
{
    CQvEScene scene;
    CQvE3DObject* a = Place(scene, m_iA, CQvEVector3(0, 0, 0));
    CQvE3DObject* b = Place(scene, m_iB, CQvEVector3(3, 0, 0));
    // A sphere over the top of a cube of each type: only the asked type answers.
    CQvEHitInfo hit = Fresh(QV_HIT_CULLING | QV_HIT_NEAREST);
    ASSERT_TRUE(scene.QueryObjectsInSphere(CQvESphere(CQvEVector3(3.5f, 1.25f, 0.5f), 0.5f), m_iB, hit));
    EXPECT_EQ(hit.m_pObject, b);
    EXPECT_FLOAT_EQ(hit.m_fValue, 0.25f);
    hit.Reset();
    EXPECT_FALSE(scene.QueryObjectsInSphere(CQvESphere(CQvEVector3(3.5f, 1.25f, 0.5f), 0.5f), m_iA, hit));
    a->m_uObjectFlags |= CQvE3DObject::OBJ_NO_SEGMENT_QUERIES;
    EXPECT_FALSE(scene.QueryObjectsInSphere(CQvESphere(CQvEVector3(0.5f, 1.25f, 0.5f), 0.5f), m_iA, hit));

    EXPECT_TRUE(scene.ContainsObject(a));
    EXPECT_FALSE(scene.ContainsObject(nullptr));
    ASSERT_TRUE(scene.RemoveObject(a));
    EXPECT_FALSE(scene.ContainsObject(a));
    delete a;
    CQvE3DObject stray;
    EXPECT_FALSE(scene.ContainsObject(&stray)); // no type
    stray.m_iType = m_iA;                       // a type whose list is empty now
    EXPECT_FALSE(scene.ContainsObject(&stray));
}

} // namespace
