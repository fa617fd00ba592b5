// Shadow-volume meshes: flat copies, bridged edges and the closed-component rule.
#include <gtest/gtest.h>

#include <vector>

#include "render/shadows/QvEShadowVolume.h"
#include "scene/SceneFixture.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEBoxTree.h"
#include "scene/trees/QvEModelBoxTree.h"

namespace {

struct SSource
{
    std::vector<CQvEVector3> positions;
    std::vector<uint32_t> indices;

    // A closed unit cube at `origin`, faces wound outwards.
    void AddCube(const CQvEVector3& origin)
    {
        const uint32_t base = uint32_t(positions.size());
        for (int i = 0; i < 8; ++i)
            positions.push_back(origin + CQvEVector3(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)));
        const uint32_t quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                      {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
        for (const auto& q : quads)
            AddQuad(base + q[0], base + q[1], base + q[2], base + q[3]);
    }
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { indices.insert(indices.end(), {a, b, c, a, c, d}); }
    std::vector<SQvEVolumeGroup> All() const { return {{0, uint32_t(indices.size()), false}}; }
};

SSource OpenQuad(const CQvEVector3& origin)
{
    SSource s;
    s.positions = {origin, origin + CQvEVector3(1, 0, 0), origin + CQvEVector3(1, 0, 1), origin + CQvEVector3(0, 0, 1)};
    s.AddQuad(0, 1, 2, 3);
    return s;
}

} // namespace

TEST(ShadowVolumeTest, CubeCopiesAndBridges)
{
    SSource cube;
    cube.AddCube({0, 0, 0});
    struct Case
    {
        bool skinned;
        size_t indices;
    };
    // Skinned: all 18 shared edges; static: the six face diagonals are flat.
    const Case cases[] = {{true, 36 + 108}, {false, 36 + 72}};
    for (const Case& c : cases)
    {
        SQvEShadowVolumeMesh mesh;
        BuildShadowVolumeMesh(cube.positions.data(), 8, cube.indices.data(), cube.All(), c.skinned, mesh);
        EXPECT_EQ(mesh.triangleCount, 12u);
        EXPECT_EQ(mesh.positions.size(), 36u);
        EXPECT_EQ(mesh.indices.size(), c.indices) << c.skinned;
        for (uint32_t j : mesh.adjacency)
            EXPECT_NE(j, SQvEShadowVolumeMesh::kNoNeighbour);
    }
}

TEST(ShadowVolumeTest, BridgeJoinsTheTwoCopiesOfAnEdge)
{
    SSource cube;
    cube.AddCube({0, 0, 0});
    SQvEShadowVolumeMesh mesh;
    BuildShadowVolumeMesh(cube.positions.data(), 8, cube.indices.data(), cube.All(), false, mesh);
    // Each quad: a0, Jp, a1, a0, J, Jp with J at a0's place and Jp at a1's.
    for (size_t q = 36; q + 6 <= mesh.indices.size(); q += 6)
    {
        const uint32_t* i = &mesh.indices[q];
        EXPECT_EQ(mesh.positions[i[0]], mesh.positions[i[4]]);
        EXPECT_EQ(mesh.positions[i[2]], mesh.positions[i[1]]);
        EXPECT_NE(i[0] / 3, i[4] / 3);
        // The faces meet at a right angle (no flat edge is bridged).
        const CQvEVector3& a = mesh.normals[i[0]];
        const CQvEVector3& b = mesh.normals[i[4]];
        EXPECT_NEAR(a.x * b.x + a.y * b.y + a.z * b.z, 0.0f, 1e-6f);
    }
    // Flat face normals.
    EXPECT_EQ(mesh.normals[0], CQvEVector3(-1, 0, 0));
}

TEST(ShadowVolumeTest, OpenComponentsAndBlendedGroups)
{
    {
        SSource quad = OpenQuad({0, 0, 0});
        SQvEShadowVolumeMesh mesh;
        BuildShadowVolumeMesh(quad.positions.data(), 4, quad.indices.data(), quad.All(), false, mesh);
        EXPECT_EQ(mesh.triangleCount, 0u);
        EXPECT_TRUE(mesh.indices.empty());
        // Skinned meshes keep open parts; the diagonal is bridged.
        BuildShadowVolumeMesh(quad.positions.data(), 4, quad.indices.data(), quad.All(), true, mesh);
        EXPECT_EQ(mesh.triangleCount, 2u);
        EXPECT_EQ(mesh.indices.size(), 12u);
    }
    {
        // A closed cube survives next to an open quad.
        SSource s;
        s.AddCube({0, 0, 0});
        const uint32_t base = uint32_t(s.positions.size());
        for (const CQvEVector3& p : OpenQuad({5, 0, 0}).positions)
            s.positions.push_back(p);
        s.AddQuad(base, base + 1, base + 2, base + 3);
        SQvEShadowVolumeMesh mesh;
        BuildShadowVolumeMesh(s.positions.data(), uint32_t(s.positions.size()), s.indices.data(), s.All(), false, mesh);
        EXPECT_EQ(mesh.triangleCount, 12u);
        for (const CQvEVector3& p : mesh.positions)
            EXPECT_LT(p.x, 2.0f);
    }
    {
        // A blending group casts nothing; what is left of the cube is open.
        SSource cube;
        cube.AddCube({0, 0, 0});
        const std::vector<SQvEVolumeGroup> groups = {{0, 18, false}, {18, 18, true}};
        SQvEShadowVolumeMesh mesh;
        BuildShadowVolumeMesh(cube.positions.data(), 8, cube.indices.data(), groups, true, mesh);
        EXPECT_EQ(mesh.triangleCount, 6u);
        BuildShadowVolumeMesh(cube.positions.data(), 8, cube.indices.data(), groups, false, mesh);
        EXPECT_EQ(mesh.triangleCount, 0u);
    }
    {
        // Corners beyond the vertex table are left out, not read.
        const std::vector<CQvEVector3> p = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        const std::vector<uint32_t> idx = {0, 1, 2, 0, 1, 7};
        SQvEShadowVolumeMesh mesh;
        BuildShadowVolumeMesh(p.data(), 3, idx.data(), {{0, 6, false}}, true, mesh);
        EXPECT_EQ(mesh.triangleCount, 1u);
    }
}

TEST(ShadowVolumeTest, FloodCountsOnlyNewTriangles)
{
    SSource s;
    s.AddCube({0, 0, 0});
    s.AddCube({3, 0, 0});
    SQvEShadowVolumeMesh mesh;
    BuildShadowVolumeMesh(s.positions.data(), 16, s.indices.data(), s.All(), true, mesh);
    std::vector<bool> set(mesh.triangleCount, false);
    EXPECT_EQ(FloodVolumeComponent(mesh.adjacency, mesh.triangleCount, 0, set), 12u);
    EXPECT_EQ(FloodVolumeComponent(mesh.adjacency, mesh.triangleCount, 5, set), 0u);
    EXPECT_EQ(FloodVolumeComponent(mesh.adjacency, mesh.triangleCount, 12, set), 12u);
}

TEST(ShadowVolumeTest, OfTwoClosedComponentsThatMeetTheSmallerGoes)
{
    // Cube A (12 triangles) runs into cube B (12) and into a tetrahedron T (4).
    SSource s;
    s.AddCube(CQvEVector3(0, 0, 0));
    s.AddCube(CQvEVector3(0.5f, 0.5f, 0.5f));
    const uint32_t base = uint32_t(s.positions.size());
    s.positions.insert(s.positions.end(), {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {5, 0, 1}});
    s.indices.insert(s.indices.end(), {base, base + 2, base + 1, base, base + 1, base + 3, base, base + 3, base + 2,
                                       base + 1, base + 2, base + 3});
    struct Case
    {
        const char* what;
        uint32_t from, to;
        uint32_t kept;
        uint32_t firstKept;
    } cases[] = {
        {"a tie drops the component that was hit", 3, 12, 16, 0},
        {"the smaller one goes, hit or hitting", 3, 24, 24, 0},
        {"the smaller one goes when it is the one asking", 25, 0, 24, 0},
        {"a face of its own component is no obstacle", 3, 5, 28, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        uint32_t asked = 0;
        const FQvEVolumeObstacle obstacle = [&](uint32_t t, const CQvEVector3*, const std::vector<bool>& ignored) {
            ++asked;
            // The asking triangle's own component is never an obstacle.
            EXPECT_TRUE(ignored[t]);
            return t == c.from ? c.to : SQvEShadowVolumeMesh::kNoNeighbour;
        };
        SQvEShadowVolumeMesh mesh;
        BuildShadowVolumeMesh(s.positions.data(), uint32_t(s.positions.size()), s.indices.data(), s.All(), false, mesh,
                              obstacle);
        EXPECT_EQ(mesh.triangleCount, c.kept);
        EXPECT_EQ(mesh.sourceTriangles.front(), c.firstKept);
        EXPECT_GT(asked, 0u);
    }
}

class ShadowVolumeModelTest : public SceneFixture
{
};

TEST_F(ShadowVolumeModelTest, InterpenetratingBoxesAskTheModelsOwnBoxTree)
{
    CQvEModel::CreateCache();
    SSource s;
    s.AddCube(CQvEVector3(0, 0, 0));
    s.AddCube(CQvEVector3(0.5f, 0.5f, 0.5f));
    CQvEModel model = CQvEModel::Load("", "MOD_TwoBoxes");
    CQvEModelResource& res = *model.GetResource();
    res.m_tMesh.Clear();
    res.m_arrGroups.SetCount(0);
    for (const CQvEVector3& p : s.positions)
        res.m_tMesh.m_arrPositions.Append(p);
    for (uint32_t i : s.indices)
        res.m_tMesh.m_arrIndices.Append(i);
    model.CloseGroup("");
    RebuildModelBoxTree(res, false);
    ASSERT_NE(res.m_tTrees.m_pBoxTree, nullptr);
    model.ComputeShadowVolume();
    ASSERT_NE(res.m_pShadowModel, nullptr);
    const CQvEModelResource* volume = res.m_pShadowModel->GetResource();
    ASSERT_NE(volume, nullptr);
    // The first box runs into the second first; equal sizes: the second goes.
    ASSERT_EQ(volume->m_tMesh.m_arrPositions.count, 36u);
    for (const CQvEVector3& p : volume->m_tMesh.m_arrPositions)
    {
        EXPECT_LE(p.x, 1.0f);
        EXPECT_LE(p.y, 1.0f);
        EXPECT_LE(p.z, 1.0f);
    }
    EXPECT_EQ(volume->m_tMesh.m_arrIndices.count, 108u);
    EXPECT_EQ(volume->m_arrGroups.count, 1u);
    // The tree is left as it was: no face stays disabled.
    for (uint32_t f = 0; f < res.m_tTrees.m_pBoxTree->m_uTriangleCount; ++f)
        EXPECT_FALSE(res.m_tTrees.m_pBoxTree->m_tDisabledFaces.Get(f));
}
