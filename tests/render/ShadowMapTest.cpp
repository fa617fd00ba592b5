// The sun's projection over the view volume: the 30-unit box, the texel
// snapping, the texture-space matrix, and the settings that shape the map.
#include <gtest/gtest.h>

#include <cmath>

#include "render/shadows/QvEShadowMap.h"

namespace {

CQvEVector3 Transform(const CQvEMatrix& m, const CQvEVector3& p)
{
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

TEST(ShadowMapFitTest, ExtentsGrowToTheNextMultipleOfThirty)
{
    const float cases[][2] = {{95.0f, 120.0f}, {90.0f, 120.0f}, {0.0f, 30.0f}, {29.5f, 30.0f}, {30.0f, 60.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CQvEShadowMap::SnapExtent(c[0]), c[1]) << c[0];
}

TEST(ShadowMapFitTest, QualityGivesSamplesPerAxis)
{
    const int cases[][2] = {{0, 2}, {2, 2}, {3, 4}, {5, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(CQvEShadowMap::SamplesForQuality(c[0]), c[1]) << c[0];
}

TEST(ShadowMapFitTest, SunFromAboveMapsPointsIntoTheSnappedBox)
{
    // Sun straight down: up = (0, 0, 1), so view x = world x, view y = world z,
    // view z = height above. Box 95 x 40 x 90 grows to 120 x 60 x 120; the
    // centre (47.5, 20) is cut to whole texels of 120/1022 and 60/1022:
    // -404 and -340 texels, i.e. -47.43640 and -19.96086; near z is -15.
    TQvEDArray<CQvEVector3> points;
    points.Append({0.0f, 0.0f, 0.0f});
    points.Append({95.0f, 0.0f, 40.0f});
    points.Append({0.0f, -90.0f, 0.0f});
    CQvEMatrix p;
    ASSERT_TRUE(CQvEShadowMap::ComputeLightProjection(points, {0.0f, -1.0f, 0.0f}, 1024, p));
    const CQvEMatrix t = CQvEShadowMap::ToTextureMatrix(p);
    struct Case
    {
        CQvEVector3 world, uvz;
    };
    const Case cases[] = {
        {{95.0f, 0.0f, 40.0f}, {0.8963633f, 0.1660144f, 0.125f}},
        {{0.0f, -90.0f, 0.0f}, {0.1046967f, 0.8326810f, 0.875f}},
        {{0.0f, 0.0f, 0.0f}, {0.1046967f, 0.8326810f, 0.125f}},
    };
    for (const Case& c : cases)
    {
        const CQvEVector3 r = Transform(t, c.world);
        EXPECT_NEAR(r.x, c.uvz.x, 1e-5f);
        EXPECT_NEAR(r.y, c.uvz.y, 1e-5f);
        EXPECT_NEAR(r.z, c.uvz.z, 1e-5f);
    }
}

TEST(ShadowMapFitTest, EmptyVolumeAndSunAlongX)
{
    TQvEDArray<CQvEVector3> none;
    CQvEMatrix p;
    p.m[0][0] = 7.0f;
    EXPECT_FALSE(CQvEShadowMap::ComputeLightProjection(none, {0.0f, -1.0f, 0.0f}, 1024, p));
    EXPECT_TRUE(p.IsIdentity());

    TQvEDArray<CQvEVector3> points;
    points.Append({0.0f, 0.0f, 0.0f});
    points.Append({10.0f, 5.0f, 5.0f});
    ASSERT_TRUE(CQvEShadowMap::ComputeLightProjection(points, {1.0f, 0.0f, 0.0f}, 1024, p));
    for (auto& row : p.m)
        for (float v : row)
            EXPECT_TRUE(std::isfinite(v));
}

TEST(ShadowMapFitTest, CastersNeedGeometryAndAreHiddenUnlessForced)
{
    struct Case
    {
        bool geometry;
        float opacity;
        uint32_t flags;
        bool special, casts;
        float alpha;
    };
    const Case cases[] = {
        {true, 1.0f, 0x0, false, true, 1.0f},     {false, 1.0f, 0x0, false, false, 1.0f},
        {true, 0.0f, 0x0, false, false, 0.0f},    {true, 0.5f, 0x400, false, false, 0.5f},
        {true, 0.5f, 0x1000, false, false, 0.5f}, {true, 0.5f, 0xC00, false, true, 1.0f},
        {true, 0.0f, 0x800, false, true, 1.0f},   {true, 1.0f, 0x0, true, false, 1.0f},
        {true, 0.5f, 0x0, false, true, 0.5f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CQvEShadowMap::IsCaster(c.geometry, c.opacity, c.flags, c.special), c.casts)
            << c.geometry << " " << c.opacity << " " << c.flags << " " << c.special;
        EXPECT_FLOAT_EQ(CQvEShadowMap::CasterAlpha(c.opacity, c.flags), c.alpha);
    }
}

TEST(ShadowMapFitTest, VolumeExtendsTowardsTheSun)
{
    // A unit cube: the face whose normal points along the extension moves out.
    CQvEConvexoide2 cube;
    cube.m_arrPlanes.Append({0.0f, 0.0f, -1.0f, 0.0f});
    cube.m_arrPlanes.Append({0.0f, 0.0f, 1.0f, -1.0f});
    for (int i = 0; i < 8; ++i)
        cube.m_arrPoints.Append({float(i & 1), float((i >> 1) & 1), float(i >> 2)});
    CQvEConvexoide2 out;
    CQvEShadowMap::ExtendVolume(cube, {0.0f, 0.0f, -500.0f}, out);
    ASSERT_EQ(out.m_arrPlanes.count, 2u);
    EXPECT_FLOAT_EQ(out.m_arrPlanes[0].d, -500.0f);
    EXPECT_FLOAT_EQ(out.m_arrPlanes[1].d, -1.0f);
    EXPECT_EQ(CQvEBox::FromVolumePoints(out), CQvEBox({0, 0, -500}, {1, 1, 1}));
}

TEST(ShadowMapFitTest, ViewVolumeIsCutByTheWorldBox)
{
    // A view volume from (0, 0, -10) along +z, 90 degrees wide both ways, 100 deep.
    CQvEConvexoide2 frustum;
    frustum.BuildFrustum({0, 0, -10}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, 0.0f, 100.0f, 1.0f, 1.0f);
    struct Case
    {
        CQvEBox box;
        CQvEBox expected;
        uint32_t points, edges;
    } cases[] = {
        // Wholly inside the view: the box itself, its 8 corners and 12 edges.
        {CQvEBox({-2, -2, 0}, {2, 2, 4}), CQvEBox({-2, -2, 0}, {2, 2, 4}), 8, 12},
        // Wider than the view near the eye: the four side planes cut the box's front.
        {CQvEBox({-20, -1, -5}, {20, 1, 5}), CQvEBox({-15, -1, -5}, {15, 1, 5}), 8, 12},
    };
    for (const Case& c : cases)
    {
        CQvEConvexoide2 v = frustum;
        CQvEShadowMap::ClipVolumeByBox(v, c.box);
        EXPECT_EQ(v.m_arrPoints.count, c.points);
        EXPECT_EQ(v.m_arrEdges.count, c.edges);
        const CQvEBox got = CQvEBox::FromVolumePoints(v);
        for (int a = 0; a < 3; ++a)
        {
            EXPECT_NEAR((&got.min.x)[a], (&c.expected.min.x)[a], 1e-3f) << a;
            EXPECT_NEAR((&got.max.x)[a], (&c.expected.max.x)[a], 1e-3f) << a;
        }
        for (const CQvEVector3& p : v.m_arrPoints)
            for (const CQvEPlane& plane : frustum.m_arrPlanes)
                EXPECT_LE(plane.Distance(p), 1e-3f);
    }
    // A box behind the eye leaves nothing; an empty box leaves the volume as it was.
    CQvEConvexoide2 v = frustum;
    CQvEShadowMap::ClipVolumeByBox(v, CQvEBox({-1, -1, -30}, {1, 1, -20}));
    EXPECT_EQ(v.m_arrPoints.count, 0u);
    v = frustum;
    CQvEShadowMap::ClipVolumeByBox(v, CQvEBox());
    EXPECT_EQ(v.m_arrPoints.count, frustum.m_arrPoints.count);
}

} // namespace
