#include "scene/QvEGeometryTree.h"

#include <gtest/gtest.h>

#include "core/VectorExpect.h"
#include "scene/QvE3DObject.h"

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

} // namespace
