#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/QvEArrayBit.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelEdit.h"
#include "scene/model/QvEModelResource.h"

namespace {

void SetPositions(CQvESubModel& m, std::initializer_list<CQvEVector3> p)
{
    m.m_arrPositions.SetCount(0);
    for (const CQvEVector3& v : p)
        m.m_arrPositions.Append(v);
}

void SetIndices(CQvESubModel& m, std::initializer_list<uint32_t> i)
{
    m.m_arrIndices.SetCount(0);
    for (uint32_t v : i)
        m.m_arrIndices.Append(v);
}

std::vector<uint32_t> Indices(const CQvESubModel& m)
{
    return std::vector<uint32_t>(m.m_arrIndices.begin(), m.m_arrIndices.end());
}

// A mesh of n vertices at (i, 0, 0).
void Line(CQvESubModel& m, uint32_t n)
{
    m.m_arrPositions.SetCount(0);
    for (uint32_t i = 0; i < n; ++i)
        m.m_arrPositions.Append(CQvEVector3(static_cast<float>(i), 0, 0));
}

TEST(ModelEditTest, ArrayOperations)
{
    CQvESubModel mesh, src;
    Line(mesh, 5);
    SetIndices(mesh, {0, 1, 2, 2, 3, 4});
    Line(src, 3);
    SetIndices(src, {0, 1, 2});
    mesh.InsertArrays(src, 2, 3);
    EXPECT_EQ(Indices(mesh), (std::vector<uint32_t>{0, 1, 5, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(mesh.m_arrPositions.count, 8u);
    EXPECT_EQ(mesh.m_arrPositions[2], CQvEVector3(0, 0, 0));

    // Appending onto a mesh without colours: white before, or zero for a selection.
    CQvESubModel a, b, four;
    Line(a, 10);
    Line(b, 20);
    Line(four, 4);
    for (uint32_t i = 0; i < 4; ++i)
        four.m_arrColors.Append(0xFF00FF00u);
    four.m_arrNormals.SetCountZeroed(4, true);
    four.m_arrNormals[0] = CQvEVector3(0, 1, 0);
    CQvEMatrix twice;
    twice.m[0][0] = twice.m[1][1] = twice.m[2][2] = 2.0f;
    a.AppendTransformed(four, twice, 0, 4);
    ASSERT_EQ(a.m_arrColors.count, 14u);
    EXPECT_EQ(a.m_arrColors[9], 0xFFFFFFFFu);
    EXPECT_EQ(a.m_arrColors[10], 0xFF00FF00u);
    EXPECT_EQ(a.m_arrNormals[10], CQvEVector3(0, 2, 0));
    EXPECT_EQ(a.m_arrPositions[13], CQvEVector3(6, 0, 0));
    TQvEDArray<int32_t> selection;
    for (int32_t s : {0, 5, 0, 7})
        selection.Append(s);
    b.AppendSelected(four, CQvEMatrix(), selection, 0);
    EXPECT_EQ(selection[1], 20);
    EXPECT_EQ(selection[3], 21);
    EXPECT_EQ(selection[0], 0);
    ASSERT_EQ(b.m_arrPositions.count, 22u);
    EXPECT_EQ(b.m_arrPositions[21], CQvEVector3(3, 0, 0));
    EXPECT_EQ(b.m_arrColors[0], 0u);

    CQvESubModel sparse;
    Line(sparse, 10);
    SetIndices(sparse, {3, 5, 9});
    sparse.RemoveUnusedVertices();
    EXPECT_EQ(Indices(sparse), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(sparse.m_arrPositions[2], CQvEVector3(9, 0, 0));

    CQvESubModel range;
    Line(range, 10);
    SetIndices(range, {7, 3, 9});
    CQvEModelResource::IndexGroup g;
    g.m_uIndexCount = 3;
    g.ComputeVertexRange(range);
    EXPECT_EQ(g.m_uBaseVertex, 3u);
    EXPECT_EQ(g.m_uVertexCount, 7u);
}

TEST(ModelEditTest, AdjacencyChainsAndFloodFill)
{
    CQvESubModel m;
    SetPositions(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}});
    SetIndices(m, {0, 1, 2, 5, 4, 3});
    TQvEDArray<CQvESubModel::Tri> adj;
    m.ComputeTriangleAdjacency(adj);
    EXPECT_EQ(adj[0].e[1], 4);
    EXPECT_EQ(adj[1].e[0], 2);
    EXPECT_EQ(adj[0].e[0], -1);
    // The same edge in the same direction does not link.
    SetIndices(m, {0, 1, 2, 1, 2, 3});
    m.ComputeTriangleAdjacency(adj);
    EXPECT_EQ(adj[0].e[1], -1);
    EXPECT_EQ(adj[1].e[0], -1);

    CQvEArrayBit marks;
    marks.ResizeCleared(2);
    SetIndices(m, {0, 1, 2, 5, 4, 3});
    m.ComputeTriangleAdjacency(adj);
    EXPECT_EQ(FloodFillTriangles(adj, 1, marks), 2u);
    EXPECT_EQ(FloodFillTriangles(adj, 0, marks), 0u);

    // One triangle: one chain of its three open edges, closed.
    CQvESubModel tri;
    SetPositions(tri, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    SetIndices(tri, {0, 1, 2});
    TQvEDArray<TQvEDArray<uint32_t>> chains;
    tri.GetOpenEdgeChains(chains, adj);
    ASSERT_EQ(chains.count, 1u);
    EXPECT_EQ(std::vector<uint32_t>(chains[0].begin(), chains[0].end()), (std::vector<uint32_t>{0, 1, 2, 0}));

    // (a, b), (b, c), (d, a) join into d, a, b, c.
    CQvESubModel pts;
    SetPositions(pts, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    TQvEDArray<TQvEDArray<uint32_t>> list;
    for (auto pair : {std::pair<uint32_t, uint32_t>{0, 1}, {1, 2}, {3, 0}})
    {
        TQvEDArray<uint32_t>* c = list.AddNew();
        c->SetCount(0);
        c->Append(pair.first);
        c->Append(pair.second);
    }
    pts.JoinChains(list);
    ASSERT_EQ(list.count, 1u);
    EXPECT_EQ(std::vector<uint32_t>(list[0].begin(), list[0].end()), (std::vector<uint32_t>{3, 0, 1, 2}));
}

TEST(ModelEditTest, SmoothNormalsWithAndWithoutWeld)
{
    // Two faces at a right angle along the x axis, six separate vertices.
    CQvEVector3Array positions;
    for (CQvEVector3 p : {CQvEVector3(0, 0, 0), CQvEVector3(1, 0, 0), CQvEVector3(0, 0, -1), CQvEVector3(1, 0, 0),
                          CQvEVector3(0, 0, 0), CQvEVector3(0, 1, 0)})
        positions.Append(p);
    TQvEDArray<uint32_t> indices;
    for (uint32_t i : {0u, 1u, 2u, 4u, 3u, 5u})
        indices.Append(i);
    CQvEVector3Array normals;
    ComputeSmoothNormals(normals, positions, indices, 0, false);
    EXPECT_NEAR(normals[0].y, 1.0f, 1e-6f);
    EXPECT_NEAR(normals[4].z, 1.0f, 1e-6f);
    ComputeSmoothNormals(normals, positions, indices, 0, true);
    const float h = std::sqrt(0.5f);
    for (uint32_t v : {0u, 1u, 3u, 4u})
    {
        EXPECT_NEAR(normals[v].y, h, 1e-6f) << v;
        EXPECT_NEAR(normals[v].z, h, 1e-6f) << v;
    }
    EXPECT_NEAR(normals[2].y, 1.0f, 1e-6f);
    // From the vertex count on nothing changes but the count.
    normals[0] = CQvEVector3(5, 5, 5);
    ComputeSmoothNormals(normals, positions, indices, 6, true);
    EXPECT_EQ(normals[0], CQvEVector3(5, 5, 5));

    CQvESubModel a, b;
    SetPositions(a, {{0, 0, 0}});
    SetPositions(b, {{0, 0, 0}});
    a.m_arrNormals.Append(CQvEVector3(1, 0, 0));
    b.m_arrNormals.Append(CQvEVector3(0, 1, 0));
    AverageSeamNormals(a, b);
    EXPECT_EQ(a.m_arrNormals[0], CQvEVector3(0.5f, 0.5f, 0));
    EXPECT_EQ(b.m_arrNormals[0], CQvEVector3(0.5f, 0.5f, 0));
}

class ModelEditGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvEModel::CreateCache();
        model = CQvEModel::Load("", "MOD_Proc");
    }
    void TearDown() override { CQvEModel::PurgeCache(true); }

    // A procedural model: no file stands behind it.
    CQvEModel model;
    CQvEModelResource& Res() { return *model.GetResource(); }
    void AddQuad(float x)
    {
        CQvESubModel& m = Res().m_tMesh;
        const uint32_t base = m.m_arrPositions.count;
        for (CQvEVector3 p : {CQvEVector3(x, 0, 0), CQvEVector3(x + 1, 0, 0), CQvEVector3(x, 1, 0)})
            m.m_arrPositions.Append(p);
        for (uint32_t i : {0u, 1u, 2u})
            m.m_arrIndices.Append(base + i);
    }
};

TEST_F(ModelEditGroupTest, CloseGroupMovesGeometryBehindItsShadersGroup)
{
    AddQuad(0);
    model.CloseGroup("A");
    AddQuad(1);
    model.CloseGroup("B");
    AddQuad(2);
    model.CloseGroup("C");
    AddQuad(3);
    model.CloseGroup("A");
    const auto& g = Res().m_arrGroups;
    ASSERT_EQ(g.count, 3u);
    const uint32_t want[3][4] = {{0, 0, 6, 6}, {6, 6, 3, 3}, {9, 9, 3, 3}};
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(g[i].m_uFirstIndex, want[i][0]) << i;
        EXPECT_EQ(g[i].m_uBaseVertex, want[i][1]) << i;
        EXPECT_EQ(g[i].m_uIndexCount, want[i][2]) << i;
        EXPECT_EQ(g[i].m_uVertexCount, want[i][3]) << i;
    }
    EXPECT_EQ(Indices(Res().m_tMesh), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(Res().m_tMesh.m_arrPositions[3], CQvEVector3(3, 0, 0));
    EXPECT_EQ(Res().m_tMesh.m_arrPositions[6], CQvEVector3(1, 0, 0));

    // New triangles over older vertices make a group of their own.
    CQvESubModel& m = Res().m_tMesh;
    for (uint32_t i : {4u, 7u, 8u})
        m.m_arrIndices.Append(i);
    model.CloseGroup("A");
    ASSERT_EQ(g.count, 4u);
    EXPECT_EQ(g[3].m_uBaseVertex, 4u);
    EXPECT_EQ(g[3].m_uVertexCount, 5u);
    // Vertices without triangles are dropped.
    m.m_arrPositions.Append(CQvEVector3(9, 9, 9));
    model.CloseGroup("D");
    EXPECT_EQ(m.m_arrPositions.count, 12u);
    EXPECT_EQ(g.count, 4u);
}

TEST_F(ModelEditGroupTest, WeldAndCompact)
{
    // A cube of 24 vertices welds to 8.
    CQvESubModel& m = Res().m_tMesh;
    for (int f = 0; f < 6; ++f)
    {
        const int axis = f % 3;
        const float side = f < 3 ? 1.0f : -1.0f;
        const uint32_t base = m.m_arrPositions.count;
        for (int c = 0; c < 4; ++c)
        {
            float p[3];
            p[axis] = side;
            p[(axis + 1) % 3] = (c & 1) ? 1.0f : -1.0f;
            p[(axis + 2) % 3] = (c & 2) ? 1.0f : -1.0f;
            m.m_arrPositions.Append(CQvEVector3(p[0], p[1], p[2]));
        }
        for (uint32_t i : {0u, 1u, 3u, 0u, 3u, 2u})
            m.m_arrIndices.Append(base + i);
    }
    model.CloseGroup("A");
    model.WeldGroups();
    EXPECT_EQ(m.m_arrPositions.count, 8u);
    EXPECT_EQ(Res().m_arrGroups[0].m_uVertexCount, 8u);
    EXPECT_EQ(m.m_arrIndices.count, 36u);
    for (uint32_t i : m.m_arrIndices)
        EXPECT_LT(i, 8u);

    // Compact with the first of a group's three triangles marked.
    CQvEModel other = CQvEModel::Load("", "MOD_Proc2");
    CQvEModelResource& r = *other.GetResource();
    for (int t = 0; t < 4; ++t)
    {
        for (int c = 0; c < 3; ++c)
        {
            r.m_tMesh.m_arrPositions.Append(CQvEVector3(static_cast<float>(t), static_cast<float>(c), 0));
            r.m_tMesh.m_arrIndices.Append(3 * t + c);
        }
        if (t == 0)
            other.CloseGroup("A");
    }
    other.CloseGroup("B");
    CQvEArrayBit bits;
    bits.ResizeCleared(4);
    bits.Set(1);
    other.Compact(&bits);
    ASSERT_EQ(r.m_arrGroups.count, 2u);
    EXPECT_EQ(r.m_arrGroups[1].m_uFirstIndex, 3u);
    EXPECT_EQ(r.m_arrGroups[1].m_uIndexCount, 6u);
    EXPECT_EQ(r.m_arrGroups[1].m_uBaseVertex, 3u);
    EXPECT_EQ(r.m_arrGroups[1].m_uVertexCount, 6u);
    EXPECT_EQ(r.m_tMesh.m_arrPositions.count, 9u);
    EXPECT_EQ(r.m_tMesh.m_arrPositions[3], CQvEVector3(2, 0, 0));
    EXPECT_EQ(r.m_tMesh.m_arrIndices[3], 3u);

    // Without bits, indices outside every group go with their vertices.
    r.m_tMesh.m_arrPositions.Append(CQvEVector3(7, 7, 7));
    r.m_tMesh.m_arrIndices.Append(9);
    r.m_tMesh.m_arrIndices.Append(0);
    r.m_tMesh.m_arrIndices.Append(1);
    other.Compact(nullptr);
    EXPECT_EQ(r.m_tMesh.m_arrIndices.count, 9u);
    EXPECT_EQ(r.m_tMesh.m_arrPositions.count, 9u);
}

} // namespace
