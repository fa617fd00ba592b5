#include "scene/trees/QvEBoxTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>
#include <vector>

#include "scene/BoxTreeSupport.h"
#include "scene/trees/QvEBoxTreeScratch.h"

namespace {

std::set<uint32_t> Faces(const CQvEBoxTreeNode& node) { return {node.m_arrFaces.begin(), node.m_arrFaces.end()}; }

bool IsNaNLeaf(const CQvEBoxTreeNode& node)
{
    return node.m_iChild == -1 && node.m_sAxis == -1 && std::bit_cast<uint32_t>(node.m_fCut) == 0xFFFFFFFFu;
}

TEST(BoxTreeBuildTest, OneTriangle)
{
    STestMesh mesh;
    mesh.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    CQvEBoxTree tree;
    mesh.Bind(tree);
    ASSERT_TRUE(tree.Build(true));

    EXPECT_EQ(CQvEBoxTreeScratch::Get().m_uDepthLimit, 1u);
    EXPECT_EQ(tree.m_tBox, CQvEBox(CQvEVector3(0, 0, 0), CQvEVector3(1, 1, 0)));
    ASSERT_EQ(tree.m_arrNodes.count, 3u);
    // Cost 2 on every axis: x wins, cut at the triangle's largest x.
    EXPECT_EQ(tree.m_arrNodes[0].m_iChild, 1);
    EXPECT_EQ(tree.m_arrNodes[0].m_sAxis, 0);
    EXPECT_EQ(tree.m_arrNodes[0].m_fCut, 1.0f);
    EXPECT_EQ(tree.m_arrNodes[0].m_arrFaces.count, 0u);
    EXPECT_TRUE(IsNaNLeaf(tree.m_arrNodes[1]));
    EXPECT_EQ(Faces(tree.m_arrNodes[1]), std::set<uint32_t>{0});
    EXPECT_TRUE(IsNaNLeaf(tree.m_arrNodes[2]));
    EXPECT_EQ(tree.m_arrNodes[2].m_arrFaces.count, 0u);
}

TEST(BoxTreeBuildTest, Cube)
{
    STestMesh mesh = CubeMesh();
    CQvEBoxTree tree;
    mesh.Bind(tree);
    ASSERT_TRUE(tree.Build(true));

    // trunc(ln 12 x 1.2) + 1
    EXPECT_EQ(CQvEBoxTreeScratch::Get().m_uDepthLimit, 3u);
    EXPECT_EQ(tree.m_tBox, CQvEBox(CQvEVector3(0, 0, 0), CQvEVector3(1, 1, 1)));
    // Root: on x the cut at 0 costs |10 - 11| + 21 = 22, the cut at 1 costs 24;
    // y and z tie with x, which wins.
    const CQvEBoxTreeNode& root = tree.m_arrNodes[0];
    EXPECT_EQ(root.m_sAxis, 0);
    EXPECT_EQ(root.m_fCut, 0.0f);
    EXPECT_EQ(root.m_iChild, 1);
    // The two faces in the plane x = 0 go low only (fallback rule); the low
    // node splits them once more and its low child takes both, so it is a
    // leaf at once; the high child is an empty leaf.
    const CQvEBoxTreeNode& low = tree.m_arrNodes[1];
    ASSERT_EQ(low.m_iChild, 3);
    EXPECT_EQ(low.m_sAxis, 0);
    EXPECT_EQ(low.m_fCut, 0.0f);
    EXPECT_TRUE(IsNaNLeaf(tree.m_arrNodes[3]));
    EXPECT_EQ(Faces(tree.m_arrNodes[3]), (std::set<uint32_t>{0, 1}));
    EXPECT_TRUE(IsNaNLeaf(tree.m_arrNodes[4]));
    EXPECT_EQ(tree.m_arrNodes[4].m_arrFaces.count, 0u);

    // Every face is listed somewhere, children come in pairs after their
    // parent, and no pair of empty leaves is left.
    std::set<uint32_t> all;
    for (uint32_t i = 0; i < tree.m_arrNodes.count; ++i)
    {
        const CQvEBoxTreeNode& n = tree.m_arrNodes[i];
        all.insert(n.m_arrFaces.begin(), n.m_arrFaces.end());
        if (n.m_iChild < 0)
            continue;
        ASSERT_GT(n.m_iChild, static_cast<int32_t>(i));
        ASSERT_LT(static_cast<uint32_t>(n.m_iChild) + 1, tree.m_arrNodes.count);
        const CQvEBoxTreeNode& a = tree.m_arrNodes[n.m_iChild];
        const CQvEBoxTreeNode& b = tree.m_arrNodes[n.m_iChild + 1];
        EXPECT_FALSE(a.m_iChild < 0 && b.m_iChild < 0 && a.m_arrFaces.count == 0 && b.m_arrFaces.count == 0);
    }
    EXPECT_EQ(all.size(), 12u);
}

TEST(BoxTreeBuildTest, DepthLimitFollowsTheTriangleCount)
{
    STestMesh mesh = RandomSoup(7, 1000, 50.0f, 1.0f);
    CQvEBoxTree tree;
    mesh.Bind(tree);
    ASSERT_TRUE(tree.Build(true));
    EXPECT_EQ(CQvEBoxTreeScratch::Get().m_uDepthLimit, 9u);

    // Without the limit flag the thread's limit stays as it is.
    CQvEBoxTreeScratch::Get().m_uDepthLimit = 2;
    ASSERT_TRUE(tree.Build(false));
    EXPECT_EQ(CQvEBoxTreeScratch::Get().m_uDepthLimit, 2u);
    for (const CQvEBoxTreeNode& n : tree.m_arrNodes)
    {
        if (n.m_iChild >= 0)
        {
            EXPECT_LT(static_cast<uint32_t>(n.m_iChild), 7u); // two levels below the root at most
        }
    }
    CQvEBoxTreeScratch::Get().m_uDepthLimit = 31;
}

TEST(BoxTreeBuildTest, EmptyAndDamagedMeshes)
{
    // No positions: the zero box and one empty leaf.
    CQvEBoxTree empty;
    ASSERT_TRUE(empty.Build(true));
    EXPECT_EQ(CQvEBoxTreeScratch::Get().m_uDepthLimit, 1u);
    EXPECT_EQ(empty.m_tBox, CQvEBox(CQvEVector3(0, 0, 0), CQvEVector3(0, 0, 0)));
    ASSERT_EQ(empty.m_arrNodes.count, 1u);
    EXPECT_TRUE(IsNaNLeaf(empty.m_arrNodes[0]));
    EXPECT_EQ(empty.m_arrNodes[0].m_arrFaces.count, 0u);

    // An index past the positions: refused, nothing read out of bounds.
    STestMesh bad;
    bad.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    bad.indices[2] = 3;
    CQvEBoxTree tree;
    bad.Bind(tree);
    EXPECT_FALSE(tree.Build(true));
    ASSERT_EQ(tree.m_arrNodes.count, 1u);
    EXPECT_EQ(tree.m_arrNodes[0].m_arrFaces.count, 0u);
}

TEST(BoxTreeBuildTest, ClearsDisabledFacesAndHandles)
{
    STestMesh mesh = CubeMesh();
    CQvEBoxTree tree;
    tree.m_tDisabledFaces.ResizeCleared(3);
    tree.m_tDisabledFaces.Set(1);
    mesh.Bind(tree);
    EXPECT_EQ(tree.m_arrTriangleHandles.count, 12u);
    ASSERT_TRUE(tree.Build(true));
    EXPECT_EQ(tree.m_tDisabledFaces.GetCount(), 12u);
    for (uint32_t f = 0; f < 12; ++f)
        EXPECT_FALSE(tree.m_tDisabledFaces.Get(f));
}

TEST(BoxTreeBuildTest, RebuildGivesTheSameTree)
{
    STestMesh mesh = RandomSoup(11, 400, 20.0f, 2.0f);
    CQvEBoxTree a;
    CQvEBoxTree b;
    mesh.Bind(a);
    mesh.Bind(b);
    ASSERT_TRUE(a.Build(true));
    ASSERT_TRUE(b.Build(true));
    ASSERT_TRUE(b.Build(true));
    EXPECT_TRUE(SameNodes(a, b));
}

// Large meshes sort their faces by key rather than by comparison: -0 still
// counts as +0 and equal coordinates keep the faces' order, so the tree is the
// one a mesh written with +0 gives.
TEST(BoxTreeBuildTest, SignedZerosAndEqualCoordinatesSortAsEqual)
{
    STestMesh withSigns, plain;
    for (uint32_t k = 0; k < 240; ++k)
    {
        const float y = static_cast<float>(k % 7), z = static_cast<float>(k / 12);
        const float far = 1.0f + static_cast<float>(k % 5);
        withSigns.AddTriangle(CQvEVector3(k % 2 ? -0.0f : 0.0f, y, z), CQvEVector3(far, y + 1.0f, z),
                              CQvEVector3(far, y, z + 1.0f));
        plain.AddTriangle(CQvEVector3(0.0f, y, z), CQvEVector3(far, y + 1.0f, z), CQvEVector3(far, y, z + 1.0f));
    }
    CQvEBoxTree a, b;
    withSigns.Bind(a);
    plain.Bind(b);
    ASSERT_TRUE(a.Build(true));
    ASSERT_TRUE(b.Build(true));
    ASSERT_EQ(a.m_arrNodes.count, b.m_arrNodes.count);
    ASSERT_GT(a.m_arrNodes.count, 1u);
    for (uint32_t i = 0; i < a.m_arrNodes.count; ++i)
    {
        const CQvEBoxTreeNode& x = a.m_arrNodes[i];
        const CQvEBoxTreeNode& y = b.m_arrNodes[i];
        EXPECT_EQ(x.m_iChild, y.m_iChild) << "node " << i;
        EXPECT_EQ(x.m_sAxis, y.m_sAxis) << "node " << i;
        // Leaves carry NaN; a cut may be either zero.
        EXPECT_EQ(std::bit_cast<uint32_t>(x.m_fCut + 0.0f), std::bit_cast<uint32_t>(y.m_fCut + 0.0f)) << "node " << i;
        EXPECT_EQ(std::vector<uint32_t>(x.m_arrFaces.begin(), x.m_arrFaces.end()),
                  std::vector<uint32_t>(y.m_arrFaces.begin(), y.m_arrFaces.end()))
            << "node " << i;
    }
}

TEST(BoxTreeCopyTest, SharesTheSourceArraysAndKeepsItsOwnFaceFlags)
{
    STestMesh mesh = CubeMesh();
    CQvEBoxTree source;
    mesh.Bind(source);
    ASSERT_TRUE(source.Build(true));
    int32_t sourceFlags[12] = {};
    int32_t copyFlags[12] = {};
    source.SetFaceFlags(sourceFlags);
    source.m_tDisabledFaces.ResizeCleared(12);
    source.m_tDisabledFaces.Set(4);
    source.m_tDisabledFaces.Set(11);
    source.m_uMeshFlags = 0x100;

    CQvEBoxTree copy;
    copy.SetFaceFlags(copyFlags);
    copy.m_arrNodes.SetCount(40); // a larger tree before: the count follows the source
    copy = source;
    EXPECT_EQ(copy.m_uMeshFlags, 0u);
    EXPECT_EQ(copy.m_pIndices, source.m_pIndices);
    EXPECT_EQ(copy.m_pVertices, source.m_pVertices);
    EXPECT_EQ(copy.m_uTriangleCount, 12u);
    EXPECT_EQ(copy.m_pFaceFlags, copyFlags);
    EXPECT_TRUE(copy.m_tDisabledFaces == source.m_tDisabledFaces);
    EXPECT_EQ(copy.m_tBox, source.m_tBox);
    EXPECT_EQ(copy.m_uBuildFlags, source.m_uBuildFlags);
    EXPECT_TRUE(SameNodes(copy, source));
    EXPECT_GE(copy.m_arrNodes.capacity, 40u);

    copy = copy; // assigning to itself changes nothing
    EXPECT_TRUE(SameNodes(copy, source));
}

} // namespace
