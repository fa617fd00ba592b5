// Polygon cutter: clipping cases with their tolerances, and the edge plane.
#include <gtest/gtest.h>

#include "render/QvECutter.h"

namespace {

void AddTriangle(CQvECutter& cutter, const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c)
{
    cutter.AddVertex()->position = a;
    cutter.AddVertex()->position = b;
    cutter.AddVertex()->position = c;
}

// Plane y = 0 with the upper half outside.
const CQvEPlane kUp(0.0f, 1.0f, 0.0f, 0.0f);

TQvEDArray<CQvEPlane> Planes(std::initializer_list<CQvEPlane> list)
{
    TQvEDArray<CQvEPlane> out;
    for (const CQvEPlane& p : list)
        out.Append(p);
    return out;
}

std::vector<uint32_t> Result(const CQvECutter& cutter)
{
    const auto& r = cutter.GetResult();
    return std::vector<uint32_t>(r.begin(), r.end());
}

} // namespace

TEST(CutterTest, WholeTrianglesKeptOrDropped)
{
    struct Case
    {
        const char* name;
        float y0, y1, y2;
        std::vector<uint32_t> result;
        std::vector<int16_t> uses;
    };
    const Case cases[] = {
        {"all inside", -1, -1, -2, {0, 1, 2}, {1, 1, 1}},
        {"all outside", 1, 2, 0, {}, {0, 0, 0}},
        // A corner on the plane counts as outside, but only just: kept whole.
        {"corner on plane", 0, -1, -1, {0, 1, 2}, {1, 1, 1}},
        {"outside corner under tolerance", 0.00005f, -1, -1, {0, 1, 2}, {1, 1, 1}},
        // The only inside corner barely inside: the sliver is dropped.
        {"inside corner under tolerance", -0.00005f, 1, 1, {}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CQvECutter cutter;
        AddTriangle(cutter, {0, c.y0, 0}, {1, c.y1, 0}, {0, c.y2, 1});
        cutter.ClipByPlanes(Planes({kUp}));
        EXPECT_EQ(Result(cutter), c.result);
        ASSERT_EQ(cutter.m_aVertices.count, 3u);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(cutter.m_aVertices[k].useCount, c.uses[k]);
    }
}

TEST(CutterTest, CornerCutOffGivesTwoTrianglesSharingFirstCut)
{
    CQvECutter cutter;
    // Corner 1 is outside (y = 1); 2 and 0 follow it in cyclic order.
    AddTriangle(cutter, {0, -1, 0}, {2, 1, 0}, {4, -1, 0});
    cutter.ClipByPlanes(Planes({kUp}));
    // P on 1-2 (first cut edge), Q on 1-0.
    EXPECT_EQ(Result(cutter), (std::vector<uint32_t>{3, 2, 0, 3, 0, 4}));
    ASSERT_EQ(cutter.m_aVertices.count, 5u);
    const auto& v = cutter.m_aVertices;
    EXPECT_EQ(v[3].useCount, 2);
    EXPECT_EQ(v[4].useCount, 1);
    EXPECT_EQ(v[1].useCount, 0);
    EXPECT_EQ(v[0].useCount, 2);
    EXPECT_EQ(v[2].useCount, 1);
    EXPECT_FLOAT_EQ(v[3].position.x, 3.0f);
    EXPECT_FLOAT_EQ(v[3].position.y, 0.0f);
    EXPECT_FLOAT_EQ(v[4].position.x, 1.0f);
    EXPECT_FLOAT_EQ(v[4].position.y, 0.0f);
}

TEST(CutterTest, OneCornerInsideKeepsItsTipFacingTheSameWay)
{
    CQvECutter cutter;
    AddTriangle(cutter, {0, 1, 0}, {2, -1, 0}, {4, 1, 0});
    cutter.ClipByPlanes(Planes({kUp}));
    EXPECT_EQ(Result(cutter), (std::vector<uint32_t>{1, 3, 4}));
    const auto& v = cutter.m_aVertices;
    EXPECT_FLOAT_EQ(v[3].position.x, 3.0f); // on 1-2
    EXPECT_FLOAT_EQ(v[4].position.x, 1.0f); // on 1-0
    EXPECT_EQ(v[0].useCount, 0);
    EXPECT_EQ(v[2].useCount, 0);
    // Same winding: the normal of the kept part points like the input's.
    const CQvEVector3 e1 = v[3].position - v[1].position, e2 = v[4].position - v[1].position;
    CQvEVector3 n;
    n.Cross(e1, e2);
    EXPECT_GT(n.z, 0.0f);
}

TEST(CutterTest, PlanesApplyInOrderAndEmptyListKeepsInput)
{
    CQvECutter cutter;
    AddTriangle(cutter, {0, -1, 0}, {1, -1, 0}, {0, -1, 1});
    AddTriangle(cutter, {0, 5, 0}, {1, 5, 0}, {0, 5, 1});
    cutter.ClipByPlanes(Planes({}));
    EXPECT_EQ(Result(cutter), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    // Below y = 0 and at x < 0.5: both planes cut the first triangle.
    cutter.ClipByPlanes(Planes({kUp, CQvEPlane(1, 0, 0, -0.5f)}));
    const auto result = Result(cutter);
    ASSERT_FALSE(result.empty());
    for (uint32_t i : result)
    {
        EXPECT_LE(cutter.m_aVertices[i].position.x, 0.5f + 1e-6f);
        EXPECT_LT(cutter.m_aVertices[i].position.y, 0.0f);
    }
    EXPECT_EQ(cutter.m_aVertices[3].useCount, 0);
}

TEST(CutterTest, FullMeshRefusesNewVertices)
{
    CQvECutter cutter;
    cutter.m_aVertices.SetCount(CQvECutter::kMaxVertices);
    EXPECT_EQ(cutter.AddVertex(), nullptr);
}

TEST(CutterTest, PlaneFromEdgeAndDirection)
{
    // Edge along x, direction down: normal = (0,-1,0) x (1,0,0) = (0,0,1).
    const CQvEPlane p = CQvEPlane::FromEdgeAndDirection({0, -1, 0}, {1, 2, 3}, {4, 2, 3});
    EXPECT_FLOAT_EQ(p.a, 0.0f);
    EXPECT_FLOAT_EQ(p.b, 0.0f);
    EXPECT_FLOAT_EQ(p.c, 1.0f);
    EXPECT_FLOAT_EQ(p.d, -3.0f);
}
