#include "scene/trees/QvEGeometryTree.h"

#include <gtest/gtest.h>

#include "core/VectorExpect.h"
#include "core/math/QvEHitInfo.h"
#include "scene/QvE3DObject.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"

#include <utility>
#include <vector>

#include <bit>

namespace {

using Node = CQvEGeometryNode<CQvESphere>;

CQvESphere S(float x, float y, float z, float r) { return CQvESphere(CQvEVector3(x, y, z), r); }

void ExpectSphere(const CQvESphere& s, float x, float y, float z, float r)
{
    ExpectVec(s.m_vCenter, x, y, z, 1e-5f);
    EXPECT_NEAR(s.m_fRadius, r, 1e-5f);
}

Node MakeNode(const CQvESphere& s, int16_t child)
{
    Node n;
    n.m_tShape = s;
    n.m_iChild = child;
    return n;
}

TEST(QvEGeometryTreeSphereTest, MergeCases)
{
    struct Case
    {
        CQvESphere a, b, expected;
    } cases[] = {
        // b inside a: a unchanged.
        {S(0, 0, 0, 5), S(1, 0, 0, 1), S(0, 0, 0, 5)},
        // a inside b: a becomes b.
        {S(0, 0, 0, 1), S(1, 0, 0, 5), S(1, 0, 0, 5)},
        // Same centre: the larger radius, either way round.
        {S(2, 2, 2, 1), S(2, 2, 2, 3), S(2, 2, 2, 3)},
        {S(2, 2, 2, 3), S(2, 2, 2, 1), S(2, 2, 2, 3)},
        // Apart: the sphere that just holds both.
        {S(0, 0, 0, 1), S(4, 0, 0, 1), S(2, 0, 0, 3)},
        {S(0, 0, 0, 2), S(0, 6, 0, 1), S(0, 2.5f, 0, 4.5f)},
    };
    for (const Case& c : cases)
    {
        CQvESphere a = c.a;
        a.Merge(c.b);
        ExpectSphere(a, c.expected.m_vCenter.x, c.expected.m_vCenter.y, c.expected.m_vCenter.z, c.expected.m_fRadius);
    }
    EXPECT_FLOAT_EQ(S(0, 0, 0, 1).Distance(S(3, 4, 0, 7)), 4.0f);
}

TEST(QvEGeometryTreeTest, InsertSplitsTheBestNode)
{
    CQvEPlainSphereTree tree;
    tree.Insert(S(0, 0, 0, 1), 7);
    ASSERT_EQ(tree.m_arrNodes.count, 1u);
    EXPECT_EQ(tree.m_arrNodes[0].m_iChild, -8);

    tree.Insert(S(4, 0, 0, 1), 3);
    ASSERT_EQ(tree.m_arrNodes.count, 3u);
    EXPECT_EQ(tree.m_arrNodes[0].m_iChild, 1);
    ExpectSphere(tree.m_arrNodes[0].m_tShape, 2, 0, 0, 3);
    EXPECT_EQ(tree.m_arrNodes[1].m_iChild, -8);
    ExpectSphere(tree.m_arrNodes[1].m_tShape, 0, 0, 0, 1);
    EXPECT_EQ(tree.m_arrNodes[2].m_iChild, -4);
    ExpectSphere(tree.m_arrNodes[2].m_tShape, 4, 0, 0, 1);
}

TEST(QvEGeometryTreeTest, FindInsertNodeDescendsIntoContainedChildren)
{
    CQvEPlainSphereTree tree;
    tree.m_arrNodes.Append(MakeNode(S(0, 0, 0, 100), 1));
    tree.m_arrNodes.Append(MakeNode(S(0, 0, 0, 2), 3));
    tree.m_arrNodes.Append(MakeNode(S(50, 0, 0, 1), -1));
    tree.m_arrNodes.Append(MakeNode(S(-1, 0, 0, 1), -2));
    tree.m_arrNodes.Append(MakeNode(S(1, 0, 0, 1), -3));
    // Node 1 lies inside the new sphere and is internal: descend; its leaves
    // merge to equal radii, and the tie goes to the second.
    EXPECT_EQ(tree.FindInsertNode(0, S(0, 0, 0, 10)), 4);
    // Nothing inside: the child whose merge stays smaller, without descending.
    EXPECT_EQ(tree.FindInsertNode(0, S(-1.2f, 0, 0, 0.5f)), 1);
    EXPECT_EQ(tree.FindInsertNode(3, S(0, 0, 0, 10)), 3);
}

TEST(QvEGeometryTreeTest, RemoveMovesTheSiblingUpAndRefitsOneLevel)
{
    CQvEPlainSphereTree tree;
    tree.Insert(S(0, 0, 0, 1), 0);
    // A sphere that differs in the last bit is another sphere.
    const float nudged = std::bit_cast<float>(std::bit_cast<uint32_t>(1.0f) + 1);
    EXPECT_FALSE(tree.Remove(S(0, 0, 0, nudged), 0));
    EXPECT_FALSE(tree.Remove(S(0, 0, 0, 1), 1));
    EXPECT_TRUE(tree.Remove(S(0, 0, 0, 1), 0));
    EXPECT_EQ(tree.m_arrNodes.count, 0u);

    // Parent node 0: it takes its other child's content, the pair behind goes.
    tree.m_arrNodes.Append(MakeNode(S(0, 0, 0, 50), 1));
    tree.m_arrNodes.Append(MakeNode(S(0, 0, 0, 5), 3));
    tree.m_arrNodes.Append(MakeNode(S(40, 0, 0, 1), ~int16_t(9)));
    tree.m_arrNodes.Append(MakeNode(S(-2, 0, 0, 1), ~int16_t(1)));
    tree.m_arrNodes.Append(MakeNode(S(2, 0, 0, 1), ~int16_t(2)));
    ASSERT_TRUE(tree.Remove(S(40, 0, 0, 1), 9));
    ASSERT_EQ(tree.m_arrNodes.count, 3u);
    EXPECT_EQ(tree.m_arrNodes[0].m_iChild, 1);
    ExpectSphere(tree.m_arrNodes[0].m_tShape, 0, 0, 0, 5);
    EXPECT_EQ(tree.m_arrNodes[1].m_iChild, ~int16_t(1));
    EXPECT_EQ(tree.m_arrNodes[2].m_iChild, ~int16_t(2));

    // A deeper leaf: its parent takes the sibling, the grandparent is refitted.
    tree.m_arrNodes.SetCount(0);
    tree.m_arrNodes.Append(MakeNode(S(0, 0, 0, 50), 1));
    tree.m_arrNodes.Append(MakeNode(S(-10, 0, 0, 1), ~int16_t(4)));
    tree.m_arrNodes.Append(MakeNode(S(10, 0, 0, 30), 3));
    tree.m_arrNodes.Append(MakeNode(S(10, 0, 0, 1), ~int16_t(5)));
    tree.m_arrNodes.Append(MakeNode(S(30, 0, 0, 1), ~int16_t(6)));
    ASSERT_TRUE(tree.Remove(S(30, 0, 0, 1), 6));
    ASSERT_EQ(tree.m_arrNodes.count, 3u);
    EXPECT_EQ(tree.m_arrNodes[2].m_iChild, ~int16_t(5));
    ExpectSphere(tree.m_arrNodes[0].m_tShape, 0, 0, 0, 11);

    // A root of a forest has no parent: the tree is left alone.
    tree.m_arrNodes.Append(MakeNode(S(99, 0, 0, 1), ~int16_t(8)));
    EXPECT_FALSE(tree.Remove(S(99, 0, 0, 1), 8));
    EXPECT_EQ(tree.m_arrNodes.count, 4u);
}

TEST(QvEGeometryTreeExTest, WorldSpheresFollowTheCommittedTransform)
{
    CQvESphereTreeEx tree;
    EXPECT_EQ(tree.GetStamp(), 1);
    EXPECT_EQ(tree.GetLocalStamp(), 1);
    tree.AddLeaf(S(0, 0, 0, 0), 0);
    tree.m_arrRoots.Append(0);
    auto* local = tree.m_arrLocalSpheres.AddNew();
    *local = {};
    local->m_vCenter = CQvEVector3(1, 0, 0);
    local->m_fRadius = 2.0f;

    CQvEMatrix scaleMove;
    plat::D3DXMatrixScaling(&scaleMove, 2, 2, 2);
    scaleMove.m[3][0] = 10.0f;
    CQvETransform placement;
    placement.Build(scaleMove, CQvEVector3(2, 2, 2));
    tree.SetTransform(placement);
    tree.SetTransform(placement);
    EXPECT_EQ(tree.GetStamp(), 2);

    CQvESphere root;
    ExpectSphere(tree.GetRootSphere(root), 12, 0, 0, 4);
    EXPECT_EQ(tree.m_arrNodes[0].m_iStamp, 2);
    EXPECT_EQ(tree.m_arrLocalSpheres[0].m_iStamp, 1);

    // The same matrix with another scale is no change.
    tree.SetMatrix(scaleMove, CQvEVector3(3, 3, 3));
    EXPECT_EQ(tree.GetStamp(), 2);
    EXPECT_EQ(tree.GetTransform().m_fMaxScale, 2.0f);

    // Reading does not recompute an up-to-date node.
    tree.m_arrLocalSpheres[0].m_vCenter = CQvEVector3(5, 0, 0);
    ExpectSphere(tree.GetRootSphere(root), 12, 0, 0, 4);
    EXPECT_EQ(tree.Invalidate(), 1);
    ExpectSphere(tree.GetRootSphere(root), 20, 0, 0, 4);
    EXPECT_EQ(tree.GetLocalStamp(), 2);

    tree.Reset(16);
    EXPECT_EQ(tree.GetStamp(), 0);
    EXPECT_EQ(tree.GetLocalStamp(), 0);
    EXPECT_EQ(tree.m_arrNodes.count, 0u);
    EXPECT_EQ(tree.m_arrLocalSpheres.count, 0u);
    EXPECT_GE(tree.m_arrNodes.capacity, 16u);
}

TEST(QvEGeometryTreeBallTest, OwnerChangesInvalidateAndCopiesLeaveTheOwner)
{
    CQvEBallTree tree;
    CQvE3DObject a, b;
    tree.SetOwner(&a);
    EXPECT_EQ(tree.GetStamp(), 2);
    tree.SetOwner(&a);
    EXPECT_EQ(tree.GetStamp(), 2);
    EXPECT_FALSE(tree.IsDetached());
    a.SetPosition(CQvEVector3(3, 0, 0));
    ASSERT_NE(tree.GetWorldBox(), nullptr);
    ExpectVec(tree.GetWorldBox()->min, 3, 0, 0);

    tree.m_iVersion = 2;
    tree.m_uFlags = CQvEBallTree::FOLLOW_BONES;
    tree.m_arrNodeIds.AddNew()->Append(42);
    CQvEBallTree copy;
    copy.CopyFrom(tree);
    EXPECT_EQ(copy.m_iVersion, 2);
    EXPECT_EQ(copy.m_arrNodeIds[0][0], 42);
    EXPECT_TRUE(copy.IsDetached());
    EXPECT_EQ(copy.GetWorldBox(), nullptr);
    CQvEBallTree assigned;
    assigned = tree;
    EXPECT_EQ(assigned.m_pOwner, &a);
    EXPECT_EQ(assigned.GetStamp(), tree.GetStamp());
    tree.SetOwner(&b);
    EXPECT_EQ(tree.GetStamp(), 3);
}

// A square grid of n x n cells, two faces a cell, in the plane y = 0, from (0, 0, 0) to (n, 0, n).
struct SGrid
{
    std::vector<CQvEVector3> positions;
    std::vector<uint32_t> indices;
    explicit SGrid(uint32_t n)
    {
        for (uint32_t z = 0; z <= n; ++z)
            for (uint32_t x = 0; x <= n; ++x)
                positions.push_back(CQvEVector3(float(x), 0.0f, float(z)));
        for (uint32_t z = 0; z < n; ++z)
            for (uint32_t x = 0; x < n; ++x)
            {
                const uint32_t b = z * (n + 1) + x;
                indices.insert(indices.end(), {b, b + n + 1, b + 1, b + 1, b + n + 1, b + n + 2});
            }
    }
    uint32_t Faces() const { return uint32_t(indices.size() / 3); }
};

TEST(QvEGeometryTreeBallTreeTest, BuiltOverFacesEveryFaceSitsInOneLeafInsideItsSphere)
{
    SGrid grid(12);
    CQvEBallTree tree;
    ASSERT_TRUE(
        tree.BuildFromMesh(grid.positions.data(), uint32_t(grid.positions.size()), grid.indices.data(), grid.Faces()));
    EXPECT_EQ(tree.m_iVersion, 2);
    ASSERT_EQ(tree.m_arrRoots.count, 1u);
    std::vector<int> seen(grid.Faces(), 0);
    for (uint32_t n = 0; n < tree.m_arrNodes.count; ++n)
    {
        const auto& node = tree.m_arrNodes[n];
        if (!node.IsLeaf())
        {
            // Children follow their parent, inside its sphere.
            ASSERT_GT(uint32_t(node.m_iChild), n);
            for (int c = 0; c < 2; ++c)
            {
                const CQvESphere& child = tree.m_arrNodes[uint32_t(node.m_iChild) + c].m_tShape;
                EXPECT_LE((child.m_vCenter - node.m_tShape.m_vCenter).Length() + child.m_fRadius,
                          node.m_tShape.m_fRadius * 1.0001f + 1e-4f);
            }
            continue;
        }
        for (unsigned short f : tree.m_arrNodeIds[n])
        {
            ++seen[f];
            for (int k = 0; k < 3; ++k)
                EXPECT_LE((grid.positions[grid.indices[3 * f + k]] - node.m_tShape.m_vCenter).Length(),
                          node.m_tShape.m_fRadius * 1.0001f + 1e-4f);
        }
    }
    for (int count : seen)
        EXPECT_EQ(count, 1);
    // Faces past what the 16-bit ids name, or indices past the vertices, build nothing.
    std::vector<uint32_t> bad = {0, 1, 999};
    EXPECT_FALSE(tree.BuildFromMesh(grid.positions.data(), uint32_t(grid.positions.size()), bad.data(), 1));
    EXPECT_EQ(tree.m_arrNodes.count, 0u);
}

TEST(QvEGeometryTreeBallTreeTest, SegmentsHitThePlacedTreeAndTheRecordRoundTrips)
{
    SGrid grid(12);
    CQvEModel::CreateCache();
    CQvE3DObject owner;
    owner.SetModel(CQvEModel::Load("", "MOD_BallGrid"));
    CQvESubModel& mesh = owner.m_tModel.GetResource()->m_tMesh;
    mesh.Clear();
    for (const CQvEVector3& p : grid.positions)
        mesh.m_arrPositions.Append(p);
    for (uint32_t i : grid.indices)
        mesh.m_arrIndices.Append(i);
    CQvEBallTree tree;
    tree.SetOwner(&owner);
    ASSERT_TRUE(tree.LoadOrBuild("", "", false));
    // Placed 5 units up: a segment straight down through (3.5, 5, 7.25) enters a leaf's sphere above the grid,
    // and the face detail names the face under it.
    CQvEMatrix m;
    m.m[3][1] = 5.0f;
    CQvETransform placement;
    placement.Build(m, CQvEVector3(1, 1, 1));
    tree.SetTransform(placement);
    CQvEHitInfo hit;
    hit.InitWithFlags(QV_HIT_NEAREST | QV_HIT_FACE);
    ASSERT_TRUE(tree.IntersectSegment(CQvEVector3(3.5f, 9, 7.25f), CQvEVector3(3.5f, 1, 7.25f), hit));
    ASSERT_GE(hit.m_iNode, 0);
    const CQvESphere& leaf = tree.m_arrNodes[uint32_t(hit.m_iNode)].m_tShape;
    EXPECT_NEAR((hit.m_vPoint - leaf.m_vCenter).Length(), leaf.m_fRadius, 1e-4f);
    EXPECT_GT(hit.m_vPoint.y, 5.0f);
    EXPECT_FLOAT_EQ(hit.m_fValue, hit.m_vPoint.y - 1.0f);
    EXPECT_EQ(hit.m_iFace, int32_t((7 * 12 + 3) * 2));
    // Beside the grid, nothing.
    CQvEHitInfo miss;
    miss.InitWithFlags(QV_HIT_NEAREST);
    EXPECT_FALSE(tree.IntersectSegment(CQvEVector3(20, 9, 3), CQvEVector3(20, 1, 3), miss));
    EXPECT_FALSE(miss.m_uFlags & QV_HIT_FOUND);

    // The record reads back to the same tree; cut or damaged, it is refused and leaves the tree empty.
    std::vector<uint8_t> record;
    tree.WriteRecord(record);
    CQvEBallTree copy;
    size_t used = 0;
    ASSERT_TRUE(copy.ReadRecord(record.data(), record.size(), used));
    EXPECT_EQ(used, record.size());
    ASSERT_EQ(copy.m_arrNodes.count, tree.m_arrNodes.count);
    for (uint32_t n = 0; n < tree.m_arrNodes.count; ++n)
    {
        EXPECT_EQ(copy.m_arrNodes[n].m_iChild, tree.m_arrNodes[n].m_iChild);
        EXPECT_EQ(copy.m_arrNodeIds[n].count, tree.m_arrNodeIds[n].count);
    }
    EXPECT_FALSE(copy.ReadRecord(record.data(), record.size() - 1, used));
    EXPECT_EQ(copy.m_arrNodes.count, 0u);
    std::vector<uint8_t> damaged = record;
    damaged[13] = 0xFF; // a node count past what 16-bit indices reach
    EXPECT_FALSE(copy.ReadRecord(damaged.data(), damaged.size(), used));
    owner.SetModel(CQvEModel());
}

} // namespace
