#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "core/math/QvETriangleEx.h"
#include "scene/BoxTreeSupport.h"
#include "scene/QvE3DObject.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelDraw.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEBoxTree.h"
#include "scene/trees/QvEBoxTreeScratch.h"

namespace {

CQvEMatrix Placement(int kind, CQvEVector3& scale)
{
    CQvEMatrix m;
    scale = CQvEVector3(1, 1, 1);
    if (kind == 0)
        return m;
    CQvEMatrix rot;
    CQvEMatrix move;
    plat::D3DXMatrixRotationYawPitchRoll(&rot, 0.7f, -0.3f, 1.1f);
    plat::D3DXMatrixTranslation(&move, 3.0f, -2.0f, 5.0f);
    if (kind == 2)
    {
        CQvEMatrix grow;
        plat::D3DXMatrixScaling(&grow, 2.0f, 2.0f, 2.0f);
        rot = grow * rot;
        scale = CQvEVector3(2, 2, 2);
    }
    return rot * move;
}

// The answer of a query tested face by face, without the tree.
struct SBrute
{
    CQvEBoxTree& tree;
    CQvEMatrix inverse;

    explicit SBrute(CQvEBoxTree& t) : tree(t)
    {
        plat::D3DXMatrixInverse(&inverse, nullptr, &tree.m_tTransform.m_mMatrix);
    }

    CQvETriangleEx Face(uint32_t f) const
    {
        const uint32_t* i = tree.m_pIndices + 3 * f;
        return CQvETriangleEx(tree.m_pVertices[i[0]], tree.m_pVertices[i[1]], tree.m_pVertices[i[2]]);
    }
    CQvEVector3 Local(CQvEVector3 p) const { return p.TransformCoord(inverse); }

    template <class TTest> bool Run(CQvEHitInfo& hit, TTest test)
    {
        CQvEHitInfo local;
        local.InitWithFlags(hit.m_uFlags);
        bool found = false;
        for (uint32_t f = 0; f < tree.m_uTriangleCount; ++f)
            found |= test(Face(f), local);
        return found && (local.m_uFlags & QV_HIT_FOUND) && TakeLocalHit(hit, local, tree.m_tTransform);
    }
};

void ExpectSameHit(bool treeResult, const CQvEHitInfo& t, bool bruteResult, const CQvEHitInfo& b)
{
    ASSERT_EQ(treeResult, bruteResult);
    // A segment cut at an earlier hit crosses the next face from a nearer
    // end: the same point, rounded differently.
    EXPECT_NEAR(t.m_fValue, b.m_fValue, 1e-5f * std::fabs(b.m_fValue));
    EXPECT_EQ(t.m_uFlags, b.m_uFlags);
    if (treeResult)
    {
        EXPECT_NEAR(t.m_vPoint.x, b.m_vPoint.x, 1e-3f);
        EXPECT_NEAR(t.m_vPoint.y, b.m_vPoint.y, 1e-3f);
        EXPECT_NEAR(t.m_vPoint.z, b.m_vPoint.z, 1e-3f);
    }
}

CQvEOrientedBox RandomBox(std::mt19937& rng, float extent)
{
    std::uniform_real_distribution<float> where(-2.0f, extent + 2.0f);
    std::uniform_real_distribution<float> half(0.1f, 2.0f);
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
    CQvEMatrix rot;
    plat::D3DXMatrixRotationYawPitchRoll(&rot, angle(rng), angle(rng), angle(rng));
    CQvEOrientedBox box;
    for (int k = 0; k < 3; ++k)
        box.axis[k] = {CQvEVector3(rot.m[k][0], rot.m[k][1], rot.m[k][2]), half(rng)};
    box.center = CQvEVector3(where(rng), where(rng), where(rng));
    return box;
}

TEST(BoxTreeQueryTest, MatchesFaceByFaceTestsOnRandomSoups)
{
    const float extent = 20.0f;
    for (uint32_t seed = 1; seed <= 3; ++seed)
    {
        STestMesh soup = RandomSoup(seed, 300, extent, 1.5f);
        CQvEBoxTree tree;
        soup.Bind(tree);
        ASSERT_TRUE(tree.Build(true));
        for (int placement = 0; placement < 3; ++placement)
        {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " placement " << placement);
            CQvEVector3 scale;
            const CQvEMatrix world = Placement(placement, scale);
            tree.SetMatrix(world, scale);
            SBrute brute(tree);
            std::mt19937 rng(seed * 100 + placement);
            std::uniform_real_distribution<float> where(-2.0f, extent + 2.0f);
            std::uniform_real_distribution<float> radius(0.1f, 3.0f);
            auto worldPoint = [&] {
                CQvEVector3 p(where(rng), where(rng), where(rng));
                return p.TransformCoord(world);
            };
            int hits[4] = {0, 0, 0, 0};
            for (int q = 0; q < 100; ++q)
            {
                const uint32_t flags = static_cast<uint32_t>(q % 4) | ((q % 3) == 0 ? QV_HIT_FACE : 0u);
                // Sphere.
                const CQvEVector3 c = worldPoint();
                const float r = radius(rng) * scale.x;
                CQvEHitInfo a;
                CQvEHitInfo b;
                a.InitWithFlags(flags);
                b.InitWithFlags(flags);
                const bool ta = tree.IntersectSphere(c, r, a);
                const CQvEVector3 lc = brute.Local(c);
                const float lr = r / tree.m_tTransform.m_fMaxScale;
                const bool tb = brute.Run(b, [&](const CQvETriangleEx& t, CQvEHitInfo& h) {
                    return (h.m_uFlags & QV_HIT_CULLING) ? t.IntersectSphere(lc, lr, h)
                                                         : t.IntersectSphereNoCulling(lc, lr, h);
                });
                ExpectSameHit(ta, a, tb, b);
                hits[0] += ta;
                if (ta && (flags & QV_HIT_FACE))
                {
                    // The face recorded gives that very value on its own.
                    ASSERT_GE(a.m_iFace, 0);
                    CQvEHitInfo one;
                    one.InitWithFlags(flags & ~QV_HIT_NEAREST);
                    const CQvETriangleEx t = brute.Face(static_cast<uint32_t>(a.m_iFace));
                    (flags & QV_HIT_CULLING) ? t.IntersectSphere(lc, lr, one) : t.IntersectSphereNoCulling(lc, lr, one);
                    EXPECT_NEAR(one.m_fValue * tree.m_tTransform.m_fMaxScale, a.m_fValue, 1e-5f * a.m_fValue);
                }

                // Segment.
                const CQvEVector3 s0 = worldPoint();
                const CQvEVector3 s1 = worldPoint();
                a.InitWithFlags(flags);
                b.InitWithFlags(flags);
                const bool sa = tree.IntersectSegment(s0, s1, a);
                const CQvEVector3 l0 = brute.Local(s0);
                const CQvEVector3 l1 = brute.Local(s1);
                const bool sb = brute.Run(b, [&](const CQvETriangleEx& t, CQvEHitInfo& h) {
                    return (h.m_uFlags & QV_HIT_CULLING) ? t.IntersectSegment(l0, l1, h)
                                                         : t.IntersectSegmentTwoSided(l0, l1, h);
                });
                ExpectSameHit(sa, a, sb, b);
                hits[1] += sa;

                // Triangle.
                CQvEVector3 corner = worldPoint();
                const CQvETriangleEx query(corner, corner + CQvEVector3(radius(rng), 0.5f, -radius(rng)) * scale.x,
                                           corner + CQvEVector3(-0.5f, radius(rng), radius(rng)) * scale.x);
                a.InitWithFlags(flags);
                b.InitWithFlags(flags);
                const bool ra = tree.IntersectTriangle(query, a);
                const CQvETriangleEx lq(brute.Local(query.GetVertex(0)), brute.Local(query.GetVertex(1)),
                                        brute.Local(query.GetVertex(2)));
                const bool rb = brute.Run(b, [&](const CQvETriangleEx& t, CQvEHitInfo& h) {
                    return IntersectTriangleTriangle(t, lq, h, 1e-6f, 0);
                });
                ExpectSameHit(ra, a, rb, b);
                hits[2] += ra;

                // Oriented box, built in mesh space and placed with the tree.
                CQvEOrientedBox local = RandomBox(rng, extent);
                CQvEOrientedBox placed = local;
                for (auto& ax : placed.axis)
                {
                    CQvEVector3 v = ax.dir * ax.extent;
                    v.TransformNormal(world);
                    v.NormalizeKeepLength(ax.extent);
                    ax.dir = v;
                }
                placed.center.TransformCoord(world);
                const bool oa = tree.IsIntersectingBox(placed);
                bool ob = false;
                for (uint32_t f = 0; f < tree.m_uTriangleCount && !ob; ++f)
                    ob = local.OverlapsTriangle(brute.Face(f));
                // Moving the box there and back rounds; only clear cases count.
                CQvEOrientedBox smaller = local;
                CQvEOrientedBox larger = local;
                for (int k = 0; k < 3; ++k)
                {
                    smaller.axis[k].extent *= 0.999f;
                    larger.axis[k].extent *= 1.001f;
                }
                bool sureIn = false;
                bool sureOut = true;
                for (uint32_t f = 0; f < tree.m_uTriangleCount; ++f)
                {
                    sureIn |= smaller.OverlapsTriangle(brute.Face(f));
                    sureOut &= !larger.OverlapsTriangle(brute.Face(f));
                }
                if (sureIn || sureOut)
                {
                    EXPECT_EQ(oa, ob);
                }
                hits[3] += oa;
            }
            // The queries must have met the mesh often enough to mean something.
            for (int h : hits)
                EXPECT_GT(h, 4);
        }
    }
}

// Two big triangles facing up at z = 1 and z = 2 (faces 0 and 1), and a
// small one high above at z = 5 (face 2).
STestMesh Layers()
{
    STestMesh m;
    m.AddTriangle({0, 0, 1}, {10, 0, 1}, {0, 10, 1});
    m.AddTriangle({0, 0, 2}, {10, 0, 2}, {0, 10, 2});
    m.AddTriangle({8, 8, 5}, {9, 8, 5}, {8, 9, 5});
    return m;
}

TEST(BoxTreeQueryTest, SegmentKeepsTheNearerOfTwoFaces)
{
    STestMesh mesh = Layers();
    CQvEBoxTree tree;
    mesh.Bind(tree);
    ASSERT_TRUE(tree.Build(true));
    struct Case
    {
        const char* what;
        uint32_t flags;
        bool disableUpper;
        bool result;
        float value;
        float z;
        int32_t face;
    } cases[] = {
        {"culling, nearest, face", 7, false, true, 2.0f, 2.0f, 1},
        {"two-sided, all crossings", 4, false, true, 2.0f, 2.0f, 1},
        {"upper face disabled", 7, true, true, 1.0f, 1.0f, 0},
        {"culling from below finds nothing", 7, false, false, 0.0f, NAN, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tree.m_tDisabledFaces.ResizeCleared(3);
        if (c.disableUpper)
            tree.m_tDisabledFaces.Set(1);
        const bool fromBelow = !c.result;
        CQvEHitInfo hit;
        hit.InitWithFlags(c.flags);
        const CQvEVector3 top(1, 1, 4);
        const CQvEVector3 bottom(1, 1, 0);
        EXPECT_EQ(tree.IntersectSegment(fromBelow ? bottom : top, fromBelow ? top : bottom, hit), c.result);
        EXPECT_FLOAT_EQ(hit.m_fValue, c.value);
        EXPECT_EQ(hit.m_iFace, c.face);
        if (c.result)
        {
            EXPECT_FLOAT_EQ(hit.m_vPoint.z, c.z);
            EXPECT_EQ(hit.m_uFlags & 0xF0u, 0xB0u);
        }
        else
        {
            EXPECT_EQ(hit.m_uFlags, c.flags);
        }
        // Prepared triangles must follow the disabled bits.
        tree.m_arrTriangleHandles.SetCountZeroed(0, false);
        tree.m_arrTriangleHandles.SetCountZeroed(3, true);
    }
}

TEST(BoxTreeQueryTest, FacesOfBlendingGroupsLetQueriesThroughWhenAsked)
{
    STestMesh mesh = Layers();
    CQvEBoxTree tree;
    mesh.Bind(tree);
    ASSERT_TRUE(tree.Build(true));
    // The owner's model: face 0 in an opaque group, faces 1 and 2 in a group whose shader blends.
    CQvEModel::CreateCache();
    CQvE3DObject owner;
    owner.SetModel(CQvEModel::Load("", "MOD_GlassLayers"));
    CQvEModelResource& res = *owner.m_tModel.GetResource();
    res.m_arrGroups.SetCount(2);
    res.m_arrGroups[0].m_uFirstIndex = 0;
    res.m_arrGroups[0].m_uIndexCount = 3;
    res.m_arrGroups[0].m_hShader = "WALL";
    res.m_arrGroups[1].m_uFirstIndex = 3;
    res.m_arrGroups[1].m_uIndexCount = 6;
    res.m_arrGroups[1].m_hShader = "GLASS";
    const auto savedHook = g_tModelDrawHooks.groupBlends;
    g_tModelDrawHooks.groupBlends = [](const CQvEModelResource::IndexGroup& g) { return g.m_hShader == "GLASS"; };
    tree.SetOwner(&owner);
    struct Case
    {
        uint32_t flags;
        int32_t face;
    } cases[] = {{7, 1}, {7 | 8, 0}};
    for (const Case& c : cases)
    {
        CQvEHitInfo hit;
        hit.InitWithFlags(c.flags);
        EXPECT_TRUE(tree.IntersectSegment(CQvEVector3(1, 1, 4), CQvEVector3(1, 1, 0), hit)) << c.flags;
        EXPECT_EQ(hit.m_iFace, c.face) << c.flags;
    }
    // Without an owner there is no model to ask: nothing is dropped.
    tree.SetOwner(nullptr);
    CQvEHitInfo hit;
    hit.InitWithFlags(7 | 8);
    EXPECT_TRUE(tree.IntersectSegment(CQvEVector3(1, 1, 4), CQvEVector3(1, 1, 0), hit));
    EXPECT_EQ(hit.m_iFace, 1);
    g_tModelDrawHooks.groupBlends = savedHook;
    owner.SetModel(CQvEModel());
}

TEST(BoxTreeQueryTest, SphereOutsideAFacesVerticesNeverReachesItsExactTest)
{
    STestMesh mesh = Layers();
    CQvEBoxTree tree;
    mesh.Bind(tree);
    // One leaf holding every face: only the outcode filter can drop any.
    CQvEBoxTreeScratch::Get().m_uDepthLimit = 0;
    ASSERT_TRUE(tree.Build(false));
    CQvEBoxTreeScratch::Get().m_uDepthLimit = 31;
    ASSERT_EQ(tree.m_arrNodes.count, 1u);

    CQvEHitInfo hit;
    hit.InitWithFlags(QV_HIT_FACE);
    ASSERT_TRUE(tree.IntersectSphere({2, 2, 2.5f}, 1.0f, hit));
    EXPECT_FLOAT_EQ(hit.m_fValue, 0.5f);
    EXPECT_EQ(hit.m_iFace, 1);
    // A handle is given only when a face's triangle is prepared.
    EXPECT_NE(tree.m_arrTriangleHandles[1], 0u);
    EXPECT_EQ(tree.m_arrTriangleHandles[0], 0u); // all three corners below the sphere's box
    EXPECT_EQ(tree.m_arrTriangleHandles[2], 0u);
}

TEST(BoxTreeQueryTest, PlacementScalesRadiusAndDepth)
{
    STestMesh mesh;
    mesh.AddTriangle({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    CQvEBoxTree tree;
    mesh.Bind(tree);
    ASSERT_TRUE(tree.Build(true));
    CQvEMatrix world;
    plat::D3DXMatrixScaling(&world, 2, 2, 2);
    world.m[3][0] = 100.0f;
    tree.SetMatrix(world, CQvEVector3(2, 2, 2));

    CQvEHitInfo hit;
    hit.Init();
    ASSERT_TRUE(tree.IntersectSphere({104, 4, 0.5f}, 1.0f, hit));
    // In mesh space: radius 0.5 at height 0.25, depth 0.25; doubled back.
    EXPECT_FLOAT_EQ(hit.m_fValue, 0.5f);
    EXPECT_NEAR(hit.m_vPoint.x, 104.0f, 1e-4f);
    EXPECT_NEAR(hit.m_vPoint.z, 0.0f, 1e-5f);
    EXPECT_NEAR(hit.GetPlaneNormal().z, 1.0f, 1e-6f);
    EXPECT_EQ(hit.m_uFlags, 3u | QV_HIT_FOUND | QV_HIT_IMPROVED | QV_HIT_UNIT_NORMAL);

    // A record that is already better is kept; only the improved bit goes.
    hit.m_fValue = 9.0f;
    EXPECT_FALSE(tree.IntersectSphere({104, 4, 0.5f}, 1.0f, hit));
    EXPECT_EQ(hit.m_fValue, 9.0f);
    EXPECT_EQ(hit.m_uFlags & QV_HIT_IMPROVED, 0u);

    // A sphere beside the mesh leaves the record as it was.
    CQvEHitInfo miss;
    miss.Init();
    EXPECT_FALSE(tree.IntersectSphere({200, 4, 0.5f}, 1.0f, miss));
    EXPECT_FALSE(tree.IntersectSphere({NAN, 4, 0.5f}, 1.0f, miss));
    EXPECT_EQ(miss.m_uFlags, 3u);
    EXPECT_EQ(miss.m_iFace, -1);
}

TEST(BoxTreeQueryTest, FaceFlagWords)
{
    STestMesh mesh = Layers();
    CQvEBoxTree tree;
    mesh.Bind(tree);
    ASSERT_TRUE(tree.Build(true));
    // Face 1 cannot be hit; face 0 is two-sided.
    int32_t flags[3] = {static_cast<int32_t>(0x80010000u), 0x00000100, static_cast<int32_t>(0x80000000u)};
    tree.SetFaceFlags(flags);

    CQvEHitInfo hit;
    hit.InitWithFlags(QV_HIT_CULLING | QV_HIT_FACE);
    // From below face 0 and through the place of face 1: only the two-sided
    // face 0 answers a culling sphere from behind.
    ASSERT_TRUE(tree.IntersectSphere({2, 2, 0.8f}, 0.5f, hit));
    EXPECT_EQ(hit.m_iFace, 0);
    EXPECT_FLOAT_EQ(hit.m_fValue, 0.3f);
    EXPECT_NEAR(hit.GetPlaneNormal().z, -1.0f, 1e-6f); // facing the sphere

    CQvEHitInfo up;
    up.InitWithFlags(QV_HIT_FACE);
    EXPECT_FALSE(tree.IntersectSphere({2, 2, 2.2f}, 0.5f, up)); // face 1 is not hittable
}

TEST(BoxTreeQueryTest, OrientedBoxAgainstAnIdentityTree)
{
    STestMesh mesh = CubeMesh();
    CQvEBoxTree tree;
    mesh.Bind(tree);
    ASSERT_TRUE(tree.Build(true));
    ASSERT_EQ(tree.m_tTransform.m_uFlags, CQvETransform::IDENTITY_UNIT);
    CQvEOrientedBox box;
    box.axis[0] = {CQvEVector3(1, 0, 0), 0.2f};
    box.axis[1] = {CQvEVector3(0, 1, 0), 0.2f};
    box.axis[2] = {CQvEVector3(0, 0, 1), 0.2f};
    box.center = CQvEVector3(0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(tree.IsIntersectingBox(box)); // inside the cube, touching no face
    box.center = CQvEVector3(0.9f, 0.5f, 0.5f);
    EXPECT_TRUE(tree.IsIntersectingBox(box));
    box.center = CQvEVector3(1.3f, 0.5f, 0.5f);
    EXPECT_FALSE(tree.IsIntersectingBox(box));
}

TEST(BoxTreeQueryTest, QueriesFromSeveralThreadsAgree)
{
    STestMesh soup = RandomSoup(21, 2000, 40.0f, 2.0f);
    CQvEBoxTree tree;
    soup.Bind(tree);
    ASSERT_TRUE(tree.Build(true));
    CQvEVector3 scale;
    tree.SetMatrix(Placement(1, scale), scale);

    struct SQuery
    {
        CQvEVector3 a, b;
        float r;
    };
    std::vector<SQuery> queries;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> where(-5.0f, 45.0f);
    for (int i = 0; i < 400; ++i)
        queries.push_back({{where(rng), where(rng), where(rng)}, {where(rng), where(rng), where(rng)}, 1.5f});
    auto answer = [&](const SQuery& q, uint32_t flags) {
        CQvEHitInfo s;
        s.InitWithFlags(flags);
        tree.IntersectSphere(q.a, q.r, s);
        CQvEHitInfo g;
        g.InitWithFlags(flags);
        tree.IntersectSegment(q.a, q.b, g);
        return std::vector<float>{s.m_fValue, float(s.m_iFace), g.m_fValue, float(g.m_iFace)};
    };
    std::vector<std::vector<float>> expected;
    for (const SQuery& q : queries)
        expected.push_back(answer(q, 6));

    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&, t] {
            // Each thread also builds a tree of its own meanwhile.
            STestMesh own = RandomSoup(100 + t, 300, 10.0f, 1.0f);
            CQvEBoxTree mine;
            own.Bind(mine);
            mine.Build(true);
            for (int round = 0; round < 3; ++round)
            {
                for (size_t i = 0; i < queries.size(); ++i)
                {
                    const size_t k = (i * (t + 1) + round) % queries.size();
                    if (answer(queries[k], 6) != expected[k])
                        ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    for (int m : mismatches)
        EXPECT_EQ(m, 0);
}

} // namespace

TEST(BoxTreeQueryTest, CollectInConvexKeepsFacesNotWhollyOutsideOnePlane)
{
    STestMesh mesh = CubeMesh();
    CQvEBoxTree tree;
    mesh.Bind(tree);
    ASSERT_TRUE(tree.Build(true));
    struct Case
    {
        const char* what;
        std::vector<CQvEPlane> planes;
        uint32_t flags;
        uint32_t faces;
    } cases[] = {
        {"a slab round the cube takes all", {{1, 0, 0, -2}, {-1, 0, 0, -1}}, 1, 12},
        {"a slab beside it takes none", {{1, 0, 0, -5}, {-1, 0, 0, 3}}, 1, 0},
        // The x = 1 face lies wholly beyond x = 0.5.
        {"half the cube: outcodes drop the far face", {{1, 0, 0, -0.5f}}, 1, 10},
        {"without the outcode filter every face the boxes reach stays", {{1, 0, 0, -0.5f}}, 0, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CQvEConvexoide2 volume;
        for (const CQvEPlane& p : c.planes)
            volume.m_arrPlanes.Append(p);
        EXPECT_EQ(tree.CollectInConvex(volume, c.flags), c.faces > 0);
        EXPECT_EQ(CQvEBoxTreeScratch::Get().m_pCurrent->count, c.faces);
    }
}
