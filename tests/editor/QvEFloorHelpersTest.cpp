// The floor builders' numeric helpers: the fast square root on float bits,
// bilinear points and colours, the mask colour, the quicksand surface, the
// grid index buffer and the frustum clipped by a box.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/QvECrc32.h"
#include "core/math/QvEConvexoide.h"
#include "editor/floor/QvEFloor.h"
#include "render/RenderTestSupport.h"

using namespace qvtest;

TEST(QvEFloorHelpersTest, TheFastRootIsTheBitFormula)
{
    for (float x : {0.25f, 1.0f, 2.0f, 10.0f, 1234.5f, 0.0f})
    {
        const float expected = std::bit_cast<float>((std::bit_cast<int32_t>(x) >> 1) + 0x1FC00000);
        EXPECT_EQ(std::bit_cast<uint32_t>(FloorFastSqrt(x)), std::bit_cast<uint32_t>(expected)) << x;
        if (x > 0.0f)
            EXPECT_NEAR(FloorFastSqrt(x), std::sqrt(x), std::sqrt(x) * 0.07f) << x;
    }
    EXPECT_FLOAT_EQ(FloorFastSqrt(4.0f), 2.0f);
    EXPECT_FLOAT_EQ(
        DistanceToRay(CQvEVector3(3.0f, 4.0f, 0.0f), CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(0.0f, 0.0f, 1.0f)),
        FloorFastSqrt(25.0f));
}

TEST(QvEFloorHelpersTest, BilinearSamplesMixTheFourCorners)
{
    const CQvEVector3 p0(0, 0, 0), p1(2, 0, 0), p2(0, 0, 4), p3(2, 2, 4);
    EXPECT_EQ(BilinearPoint(p0, p1, p2, p3, 0.0f, 0.0f), p0);
    EXPECT_EQ(BilinearPoint(p0, p1, p2, p3, 1.0f, 1.0f), p3);
    const CQvEVector3 mid = BilinearPoint(p0, p1, p2, p3, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 1.0f);
    EXPECT_FLOAT_EQ(mid.y, 0.5f);
    EXPECT_FLOAT_EQ(mid.z, 2.0f);
    // Channels mix apart, alpha included; packing truncates.
    EXPECT_EQ(BilinearColour(0xFF000000, 0xFFFF0000, 0x00000000, 0x000000FF, 0.0f, 0.0f), 0xFF000000u);
    EXPECT_EQ(BilinearColour(0xFF000000, 0xFFFF0000, 0x00000000, 0x000000FF, 1.0f, 0.0f), 0xFFFF0000u);
    EXPECT_EQ(BilinearColour(0xFF000000, 0xFF0000FF, 0xFF000000, 0xFF0000FF, 0.5f, 0.5f), 0xFF00007Fu);
}

TEST(QvEFloorHelpersTest, MaskColoursCarryTheLevelsAndTheBrightness)
{
    const uint32_t layers[3] = {0, 1, 2};
    // All levels 0, alpha 255: 50 to 70 in the chosen channel.
    for (int i = 0; i < 20; ++i)
    {
        const uint32_t c = CQvEFloorTile::MaskColour(QVE_FLOOR_TILE_DEFAULT, layers, 3, 1, 255, 0xFF);
        EXPECT_EQ(c >> 24, 255u);
        const uint32_t g = (c >> 8) & 0xFF;
        EXPECT_GE(g, 50u);
        EXPECT_LE(g, 70u);
        EXPECT_EQ(c & 0xFF00FF, 0u);
    }
    // Level 3 of layer 0 gives 255 in red, scaled with the others to a sum of 256.
    const uint32_t word = QVE_FLOOR_TILE_DEFAULT | 3u << 15;
    const uint32_t c = CQvEFloorTile::MaskColour(word, layers, 1, 1, 255, 0xFF);
    const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF;
    EXPECT_LE(r + g, 256u);
    EXPECT_GT(r, g);
    // Only the first n layers count.
    EXPECT_EQ((CQvEFloorTile::MaskColour(word, layers, 0, 2, 255, 0xFF) >> 16) & 0xFF, 0u);
}

TEST(QvEFloorHelpersTest, TheLiquidSurfaceMovesOnlyWhereAllFiveCellsAreWet)
{
    CQvEVector3 p(1.0f, 2.0f, 3.0f), n;
    CQvEFloor::SampleLiquidSurface(p, n, 16384, 100, -100, 50, 150);
    EXPECT_FLOAT_EQ(p.y, 2.0f + 16384 * 7.62986e-6f);
    EXPECT_FLOAT_EQ(n.x, 200 * 1.525972e-5f);
    EXPECT_FLOAT_EQ(n.y, 1.0f);
    EXPECT_FLOAT_EQ(n.z, 100 * 1.525972e-5f);
    CQvEVector3 q(1.0f, 2.0f, 3.0f);
    CQvEFloor::SampleLiquidSurface(q, n, 16384, 100, 0x7FFF, 50, 150);
    EXPECT_FLOAT_EQ(q.y, 2.0f);
    EXPECT_EQ(n, CQvEVector3(0.0f, 1.0f, 0.0f));
}

TEST(QvEFloorHelpersTest, TheGridIndexBufferHasTwoTrianglesPerCell)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    CQvEIndexBuffer grid;
    ASSERT_TRUE(CreateGridIndexBuffer(grid, 64, 64));
    void* p = nullptr;
    ASSERT_TRUE(SUCCEEDED(grid.m_pBuffer->Lock(0, 0, &p, plat::D3DLOCK_READONLY)));
    ASSERT_GE(grid.m_pBuffer->GetSize(), 64u * 64u * 6u * 4u);
    std::vector<uint32_t> indices(64 * 64 * 6);
    std::memcpy(indices.data(), p, indices.size() * 4);
    grid.m_pBuffer->Unlock();
    for (auto [i, j] : {std::pair{0u, 0u}, {3u, 5u}, {63u, 63u}})
    {
        const uint32_t b = i * 65 + j, at = (i * 64 + j) * 6;
        const uint32_t expected[6] = {b, b + 1, b + 66, b, b + 66, b + 65};
        for (uint32_t k = 0; k < 6; ++k)
            EXPECT_EQ(indices[at + k], expected[k]) << i << "," << j;
    }
}

TEST(QvEFloorHelpersTest, AFrustumClippedByABoxKeepsTheCornersOfTheirOverlap)
{
    CQvEConvexoide2 v;
    // Looking down +z from (0, 0, -5), 90 degrees wide and high, 0 to 30 deep.
    v.BuildFrustum(CQvEVector3(0, 0, -5), CQvEVector3(0, 0, 1), CQvEVector3(0, 1, 0), CQvEVector3(1, 0, 0), 0.0f, 30.0f,
                   1.0f, 1.0f);
    v.ClipByBox(CQvEBox(CQvEVector3(-2, -2, 0), CQvEVector3(2, 2, 10)));
    const CQvEBox bounds = CQvEBox::FromVolumePoints(v);
    EXPECT_NEAR(bounds.min.x, -2.0f, 1e-4f);
    EXPECT_NEAR(bounds.max.y, 2.0f, 1e-4f);
    EXPECT_NEAR(bounds.min.z, 0.0f, 1e-4f);
    EXPECT_NEAR(bounds.max.z, 10.0f, 1e-4f);
    // A box wholly outside leaves nothing.
    CQvEConvexoide2 w;
    w.BuildFrustum(CQvEVector3(0, 0, -5), CQvEVector3(0, 0, 1), CQvEVector3(0, 1, 0), CQvEVector3(1, 0, 0), 0.0f, 30.0f,
                   1.0f, 1.0f);
    w.ClipByBox(CQvEBox(CQvEVector3(100, 100, 0), CQvEVector3(101, 101, 1)));
    EXPECT_EQ(w.m_arrPoints.count, 0u);
}

TEST(QvEFloorHelpersTest, SnapsAreTheFloorFormulaToTheBit)
{
    // Zeros of both signs, just either side of a step, negatives that truncate to 0, the largest
    // exact floats and beyond, infinities and NaN.
    const float values[] = {0.0f,   -0.0f,   -0.05f,   -0.0500001f, 0.0499999f, -0.3f,      0.95f,
                            -7.25f, 255.95f, -255.95f, 1024.04f,    8388607.0f, 8388608.0f, -8388609.0f,
                            3.0e9f, -3.0e9f, INFINITY, -INFINITY,   NAN,        1.0e-40f,   -1.0e-40f};
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (float v : values)
    {
        const CQvEVector3 tenth = SnapToTenth(CQvEVector3(v, -v, v * 0.5f));
        const CQvEVector3 hundredth = SnapToHundredth(CQvEVector3(v, -v, v * 0.5f));
        auto wantTenth = [](float c) { return std::floor((c + 0.05f) * 10.0f) * 0.1f; };
        auto wantHundredth = [](float c) { return std::floor((c + 0.005f) * 100.0f) * 0.01f; };
        EXPECT_EQ(bits(tenth.x), bits(wantTenth(v))) << v;
        EXPECT_EQ(bits(tenth.y), bits(wantTenth(-v))) << v;
        EXPECT_EQ(bits(tenth.z), bits(wantTenth(v * 0.5f))) << v;
        EXPECT_EQ(bits(hundredth.x), bits(wantHundredth(v))) << v;
        EXPECT_EQ(bits(hundredth.y), bits(wantHundredth(-v))) << v;
    }
}
