// Shadow engine geometry: atlas rectangles, their allocation and the light
// cone fitted round a caster.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/shadows/ShadowEngine.h"
#include "scene/QvE3DObject.h"

namespace {

void ExpectBox(const CQvEBox2& b, float x0, float y0, float x1, float y1)
{
    EXPECT_FLOAT_EQ(b.min.x, x0);
    EXPECT_FLOAT_EQ(b.min.y, y0);
    EXPECT_FLOAT_EQ(b.max.x, x1);
    EXPECT_FLOAT_EQ(b.max.y, y1);
}

float DotShadowPacking(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

TEST(ShadowPackingTest, CasterRectangleSizes)
{
    struct Case
    {
        float ratioMean, size, silhouette, atlasW, atlasH, w, h;
    };
    const Case cases[] = {
        // Tiny sizes count as 0.1; a ratio below 1 narrows the width.
        {1, 0.05f, 1, 1024, 512, 0.075f * 0.999f + 1 / 1024.f, 0.15f + 1 / 512.f},
        // A tall silhouette lowers the height instead.
        {1, 0.1f, 2, 1024, 512, 0.075f + 1 / 1024.f, 0.15f / 1.665f + 1 / 512.f},
        // Clamped to 0.05 .. 1.
        {0.1f, 0, 1, 1024, 1024, 0.05f, 0.05f},
        {4, 1, 1, 1024, 1024, 1, 1},
    };
    for (const Case& c : cases)
    {
        float w, h;
        CShadowEngine::CasterRectSize(c.ratioMean, c.size, c.silhouette, c.atlasW, c.atlasH, w, h);
        EXPECT_NEAR(w, c.w, 1e-6f) << c.size << " " << c.silhouette;
        EXPECT_NEAR(h, c.h, 1e-6f) << c.size << " " << c.silhouette;
    }
}

TEST(ShadowPackingTest, AllocationSplitsAlongTheLongerLeftover)
{
    CShadowEngine engine;
    engine.ResetFreeRects();
    CQvEBox2 r;
    // Leftover height (0.75) beats width (0.5): the strip below stays whole.
    ASSERT_TRUE(engine.AllocateRect(0.5f, 0.25f, r));
    ExpectBox(r, 0, 0, 0.5f, 0.25f);
    ASSERT_EQ(engine.m_aFreeRects.count, 2u);
    ExpectBox(engine.m_aFreeRects[0], 0, 0.25f, 1, 1);
    ExpectBox(engine.m_aFreeRects[1], 0.5f, 0, 1, 0.25f);
    // A too-high request skips the full-width strip for nothing and fails.
    EXPECT_FALSE(engine.AllocateRect(0.6f, 0.8f, r));
    // The first free area that fits is used, in list order.
    ASSERT_TRUE(engine.AllocateRect(0.4f, 0.2f, r));
    ExpectBox(r, 0, 0.25f, 0.4f, 0.45f);
    ASSERT_TRUE(engine.AllocateRect(0.5f, 0.25f, r));
    ExpectBox(r, 0.4f, 0.25f, 0.9f, 0.5f);

    // Leftover width beats height: the strip to the right stays whole.
    engine.ResetFreeRects();
    ASSERT_TRUE(engine.AllocateRect(0.25f, 0.9f, r));
    ExpectBox(engine.m_aFreeRects[0], 0.25f, 0, 1, 1);
    ExpectBox(engine.m_aFreeRects[1], 0, 0.9f, 0.25f, 1);
}

TEST(ShadowPackingTest, LightFrameAxes)
{
    struct Case
    {
        CQvEVector3 apex, centre, x, y, z;
    };
    const Case cases[] = {
        // Straight down or up: a horizontal helper axis.
        {{0, 20, 0}, {0, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{-10, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
        {{0, -20, 0}, {0, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        const SQvELightFrame f = CShadowEngine::ComputeLightFrame(c.apex, c.centre);
        for (int k = 0; k < 3; ++k)
        {
            const CQvEVector3& got = k == 0 ? f.x : k == 1 ? f.y : f.z;
            const CQvEVector3& want = k == 0 ? c.x : k == 1 ? c.y : c.z;
            EXPECT_NEAR(got.x, want.x, 1e-6f) << k;
            EXPECT_NEAR(got.y, want.y, 1e-6f) << k;
            EXPECT_NEAR(got.z, want.z, 1e-6f) << k;
        }
    }
}

TEST(ShadowPackingTest, ConeFitsTheBoxTightly)
{
    struct Case
    {
        CQvEVector3 apex;
        CQvEVector3 half; // box half extents round S = (1, 2, 3)
        bool fits;
        float n, w, h;
    };
    const Case cases[] = {
        // Light from -x: n = 10 - 1, the box's 1 / 9 slope gives width 2.
        {{-9, 2, 3}, {1, 1, 1}, true, 9, 2, 2},
        {{-9, 2, 3}, {1, 0.5f, 2}, true, 9, 4, 1},
        {{1, 12, 3}, {1, 1, 1}, true, 9, 2, 2},
        // The apex barely in front of the box: no shadow.
        {{-0.2f, 2, 3}, {1, 1, 1}, false, 0, 0, 0},
    };
    const CQvEVector3 s(1, 2, 3);
    for (const Case& c : cases)
    {
        CQvEVector3 corners[8];
        for (int i = 0; i < 8; ++i)
            corners[i] = s + CQvEVector3(i & 1 ? -c.half.x : c.half.x, i & 2 ? -c.half.y : c.half.y,
                                         i & 4 ? -c.half.z : c.half.z);
        const SQvELightFrame f = CShadowEngine::ComputeLightFrame(c.apex, s);
        SQvELightFit fit;
        ASSERT_EQ(CShadowEngine::FitLightFrame(f, s, corners, fit), c.fits);
        if (!c.fits)
            continue;
        EXPECT_NEAR(fit.nearDistance, c.n, 1e-5f);
        if (c.w > 0)
        {
            EXPECT_NEAR(fit.width, c.w, 1e-4f);
            EXPECT_NEAR(fit.height, c.h, 1e-4f);
        }
        // Every corner inside every cone plane, and each side touches one.
        for (const CQvEPlane& p : fit.conePlanes)
        {
            float most = -1e9f;
            for (const CQvEVector3& corner : corners)
                most = std::max(most, p.Distance(corner));
            EXPECT_LE(most, 1e-4f);
            EXPECT_NEAR(most, 0.0f, 1e-4f);
        }
        EXPECT_LT(fit.clipPlanes[0].Distance(f.apex + f.z * (fit.nearDistance + 0.1f)), 0.0f);
        EXPECT_GT(fit.clipPlanes[0].Distance(f.apex + f.z * (fit.nearDistance + 0.01f)), 0.0f);
        EXPECT_NEAR(DotShadowPacking(f.x, f.z), 0.0f, 1e-6f);
    }
}

TEST(ShadowPackingTest, CastersThatDoNotFitWaitForTheNextCycle)
{
    CShadowEngine engine;
    engine.m_fAtlasWidth = engine.m_fAtlasHeight = 100.0f;
    int objects[4];
    TQvEDArray<CQvE3DObject*> waiting;
    TQvEDArray<CQvEVector2> sizes;
    const CQvEVector2 wanted[4] = {{0.6f, 0.6f}, {0.6f, 0.6f}, {0.35f, 0.35f}, {0.3f, 1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        waiting.Append(reinterpret_cast<CQvE3DObject*>(&objects[i]));
        sizes.Append(wanted[i]);
    }
    TQvEDArray<CCatchingGeometry_WORLD> packed;
    engine.PackCycle(waiting, sizes, packed);
    // The first and third fit; the second and fourth wait, in order.
    ASSERT_EQ(packed.count, 2u);
    EXPECT_EQ(packed[0].caster, reinterpret_cast<CQvE3DObject*>(&objects[0]));
    EXPECT_EQ(packed[1].caster, reinterpret_cast<CQvE3DObject*>(&objects[2]));
    ExpectBox(packed[0].rect, 0, 0, 0.6f, 0.6f);
    ExpectBox(packed[0].innerRect, 0.02f, 0.02f, 0.58f, 0.58f);
    ASSERT_EQ(waiting.count, 2u);
    EXPECT_EQ(waiting[0], reinterpret_cast<CQvE3DObject*>(&objects[1]));
    EXPECT_EQ(waiting[1], reinterpret_cast<CQvE3DObject*>(&objects[3]));
}

TEST(ShadowPackingTest, ReceiversAreClippedToTheCone)
{
    // A unit box at (0, 1, 0) lit from 20 above; the cone reaches the ground
    // at depth 21 with half-size 21 / 39.
    const CQvEVector3 s(0, 1, 0);
    CQvEVector3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = s + CQvEVector3(i & 1 ? -0.5f : 0.5f, i & 2 ? -0.5f : 0.5f, i & 4 ? -0.5f : 0.5f);
    const SQvELightFrame frame = CShadowEngine::ComputeLightFrame(s + CQvEVector3(0, 20, 0), s);
    SQvELightFit fit;
    ASSERT_TRUE(CShadowEngine::FitLightFrame(frame, s, corners, fit));
    const CQvEBox2 rect(0, 0, 0.5f, 0.5f);
    struct Case
    {
        const char* name;
        float y, x0;
        bool kept;
    };
    // Ground under the box; ground far to the side; a floor above the near face.
    const Case cases[] = {{"ground", 0, -5, true}, {"aside", 0, 95, false}, {"above", 2, -5, false}};
    CShadowEngine engine;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CQvEVector3 quad[6] = {{c.x0, c.y, -5}, {c.x0 + 10, c.y, -5}, {c.x0 + 10, c.y, 5},
                                     {c.x0, c.y, -5}, {c.x0 + 10, c.y, 5},  {c.x0, c.y, 5}};
        engine.ClipReceiver(quad, 2, frame, fit, rect);
        EXPECT_EQ(engine.m_aTriangles.count > 0, c.kept);
        EXPECT_EQ(engine.m_aTriangles.count % 3, 0u);
        EXPECT_EQ(engine.m_aVertexFlags.count, engine.m_aShadowVertices.count);
        for (uint32_t i : engine.m_aTriangles)
            ASSERT_LT(i, engine.m_aShadowVertices.count);
        for (const CQvEShadowVertex& v : engine.m_aShadowVertices)
        {
            EXPECT_LE(std::abs(v.position.x), 21.0f / 39.0f + 1e-3f);
            EXPECT_LE(std::abs(v.position.z), 21.0f / 39.0f + 1e-3f);
            EXPECT_NEAR(v.cone.z, 21.0f, 1e-3f);
            // The cone's edge lands on the rectangle's edge.
            EXPECT_LE(std::abs(v.u - 0.25f), 0.25f + 1e-3f);
            EXPECT_LE(std::abs(v.v - 0.25f), 0.25f + 1e-3f);
        }
    }
    // The cut reaches the cone's edges: some vertex sits on the rectangle's border.
    const CQvEVector3 ground[3] = {{-50, 0, -50}, {50, 0, -50}, {0, 0, 50}};
    engine.ClipReceiver(ground, 1, frame, fit, rect);
    float widest = 0;
    for (const CQvEShadowVertex& v : engine.m_aShadowVertices)
        widest = std::max(widest, std::abs(v.u - 0.25f));
    EXPECT_NEAR(widest, 0.25f, 1e-3f);
}

TEST(ShadowPackingTest, CastersSortMarkedFirstThenLargestAndStopAtSixteen)
{
    std::vector<CQvE3DObject*> objects;
    TQvEDArray<CQvE3DObject*> casters;
    for (int i = 0; i < 20; ++i)
    {
        CQvE3DObject* o = new CQvE3DObject;
        o->m_tShadowLink.GetPush().m_fProjectedSize = 0.01f * float(i);
        objects.push_back(o);
        casters.Append(o);
    }
    objects[3]->m_tShadowLink.m_uFlags |= CQvEShadowLink::FIRST_CASTER;
    objects[1]->m_tShadowLink.m_uFlags |= CQvEShadowLink::FIRST_CASTER;
    CShadowEngine::SortCasters(casters);
    ASSERT_EQ(casters.count, 16u);
    // Marked ones keep their order; then sizes 0.19, 0.18, ...
    EXPECT_EQ(casters[0], objects[1]);
    EXPECT_EQ(casters[1], objects[3]);
    EXPECT_EQ(casters[2], objects[19]);
    EXPECT_EQ(casters[15], objects[6]);
    for (CQvE3DObject* o : objects)
        delete o;
}

TEST(ShadowPackingTest, ReceiverTrianglesAreSplitAndCutAtTheAtlasRectangle)
{
    // Rectangle (0, 0, 1, 1) with centre 0.5 and scale 0.5: a vertex at depth d
    // lands on u = 0.5 - 0.5 x / d, v = 0.5 - 0.5 y / d.
    struct Corner
    {
        float u, v, depth;
    };
    struct Case
    {
        const char* name;
        Corner c[3];
        float threshold;
        uint32_t triangles;
    };
    const Case cases[] = {
        {"inside and short", {{0.4f, 0.4f, 1}, {0.6f, 0.4f, 1}, {0.4f, 0.6f, 1}}, 1.0f, 1},
        {"all beyond one edge", {{-0.2f, 0.1f, 1}, {-0.1f, 0.1f, 1}, {-0.2f, 0.2f, 1}}, 1.0f, 0},
        {"one long edge halves", {{0.1f, 0.1f, 1}, {0.9f, 0.1f, 1}, {0.5f, 0.15f, 1}}, 0.5f, 2},
        {"two long edges: corner and quad", {{0.1f, 0.1f, 1}, {0.9f, 0.1f, 1}, {0.85f, 0.2f, 1}}, 0.7f, 3},
        {"three long edges: four", {{0.1f, 0.1f, 1}, {0.5f, 0.1f, 1}, {0.3f, 0.3f, 1}}, 0.35f, 4},
        {"depth steps split like long edges", {{0.4f, 0.4f, 1}, {0.41f, 0.4f, 1}, {0.4f, 0.41f, 1.4f}}, 1.0f, 3},
        {"two corners barely outside: whole", {{0.5f, 0.5f, 1}, {1.00004f, 0.5f, 1}, {1.00004f, 0.6f, 1}}, 9.0f, 1},
        {"one corner barely outside: whole", {{0.5f, 0.5f, 1}, {1.00004f, 0.5f, 1}, {0.5f, 0.6f, 1}}, 9.0f, 1},
        {"one corner outside: two pieces", {{0.5f, 0.5f, 1}, {1.2f, 0.5f, 1}, {0.5f, 0.6f, 1}}, 9.0f, 2},
        {"one corner inside: its tip", {{0.9f, 0.5f, 1}, {1.5f, 0.4f, 1}, {1.5f, 0.6f, 1}}, 9.0f, 1},
        {"lone corner barely inside: dropped", {{0.99996f, 0.5f, 1}, {1.5f, 0.4f, 1}, {1.5f, 0.6f, 1}}, 9.0f, 0},
        // Right edge: two pieces; bottom edge: one of them loses a corner, the other keeps its tip.
        {"across a corner of the rectangle", {{0.8f, 0.8f, 1}, {1.3f, 0.8f, 1}, {0.8f, 1.3f, 1}}, 9.0f, 3},
    };
    CShadowEngine engine;
    engine.m_tRect = CQvEBox2(0, 0, 1, 1);
    engine.m_vRectCentre = CQvEVector2(0.5f, 0.5f);
    engine.m_vRectScale = CQvEVector2(0.5f, 0.5f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.m_aShadowVertices.SetCount(0);
        engine.m_aVertexFlags.SetCount(0);
        engine.m_aTriangles.SetCount(0);
        for (const Corner& k : c.c)
        {
            CQvEShadowVertex v{};
            v.cone = CQvEVector3((1 - 2 * k.u) * k.depth, (1 - 2 * k.v) * k.depth, k.depth);
            v.position = v.cone;
            uint16_t code = 0;
            engine.PlaceInAtlas(v, code);
            engine.m_aShadowVertices.Append(v);
            engine.m_aVertexFlags.Append(code);
            engine.m_aTriangles.Append(engine.m_aTriangles.count);
        }
        const float area =
            (c.c[1].u - c.c[0].u) * (c.c[2].v - c.c[0].v) - (c.c[1].v - c.c[0].v) * (c.c[2].u - c.c[0].u);
        engine.EmitReceivers(c.threshold);
        ASSERT_EQ(engine.m_aFinal.count % 3, 0u);
        EXPECT_EQ(engine.m_aFinal.count / 3, c.triangles);
        for (uint32_t t = 0; t + 3 <= engine.m_aFinal.count; t += 3)
        {
            const CQvEShadowVertex* p[3];
            for (int k = 0; k < 3; ++k)
            {
                ASSERT_TRUE(engine.m_aVertexFlags[engine.m_aFinal[t + k]] & 0x8000);
                p[k] = &engine.m_aShadowVertices[engine.m_aFinal[t + k]];
                EXPECT_GE(p[k]->u, -0.00005f);
                EXPECT_LE(p[k]->u, 1.00005f);
                EXPECT_GE(p[k]->v, -0.00005f);
                EXPECT_LE(p[k]->v, 1.00005f);
            }
            // Every piece faces the way the triangle did.
            const float a = (p[1]->u - p[0]->u) * (p[2]->v - p[0]->v) - (p[1]->v - p[0]->v) * (p[2]->u - p[0]->u);
            EXPECT_GT(a * area, 0.0f);
        }
    }
}

TEST(ShadowPackingTest, OnlyTheLitFaceClipsAndItSitsBelowTheFaceItself)
{
    // A unit box at (0, 1, 0) lit from 20 above: only its top looks at the light.
    CQvEOrientedBox box;
    box.center = CQvEVector3(0, 1, 0);
    box.axis[0] = {CQvEVector3(1, 0, 0), 0.5f};
    box.axis[1] = {CQvEVector3(0, 1, 0), 0.5f};
    box.axis[2] = {CQvEVector3(0, 0, 1), 0.5f};
    CQvEVector3 corners[8];
    for (unsigned i = 0; i < 8; ++i)
        box.GetCorner(i, corners[i]);
    SQvELightFit fit;
    CShadowEngine::AddLitFacePlanes(CQvEVector3(0, 21, 0), box.center, box, corners, fit);
    ASSERT_EQ(fit.clipPlanes.count, 1u);
    const CQvEPlane& p = fit.clipPlanes[0];
    EXPECT_NEAR(std::abs(p.b), 1.0f, 1e-4f);
    // The floor keeps the shadow; the top face itself is cut away (no shadow of the box on itself).
    EXPECT_LT(p.Distance(CQvEVector3(0, 0, 0)), 0.0f);
    EXPECT_GT(p.Distance(CQvEVector3(0, 1.5f, 0)), 0.0f);
    // Every corner moved away from the light, at least a sixteenth of the shortest edge.
    for (unsigned i = 0; i < 8; ++i)
    {
        CQvEVector3 before;
        box.GetCorner(i, before);
        EXPECT_GE((corners[i] - before).Length(), 1.0f / 16.0f - 1e-5f);
        EXPECT_LT(corners[i].y, before.y);
    }
}

TEST(ShadowPackingTest, ReceiversLookUpTheAtlasWhereTheSilhouetteWasDrawn)
{
    // An oblique light: a point's place in the light camera's picture of the
    // rectangle must be where its receiver vertex reads the atlas (no mirroring).
    const CQvEVector3 s(0, 1, 0);
    CQvEVector3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = s + CQvEVector3(i & 1 ? -0.5f : 0.5f, i & 2 ? -0.5f : 0.5f, i & 4 ? -0.5f : 0.5f);
    const SQvELightFrame frame = CShadowEngine::ComputeLightFrame(CQvEVector3(3, 15, -4), s);
    SQvELightFit fit;
    ASSERT_TRUE(CShadowEngine::FitLightFrame(frame, s, corners, fit));
    CShadowEngine engine;
    engine.SetLightCamera(frame, fit);
    const CQvEBox2 rect(0.25f, 0.25f, 0.75f, 0.6f);
    const CQvEVector3 ground[3] = {{-50, 0, -50}, {50, 0, -50}, {0, 0, 50}};
    engine.ClipReceiver(ground, 1, frame, fit, rect);
    const CQvEMatrix& m = engine.m_tLightCamera.m_mViewProj;
    for (const CQvEVector3& p : {corners[0], corners[3], corners[5], CQvEVector3(0.3f, 0.0f, -0.2f)})
    {
        const float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
        const float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
        const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
        const float u = rect.min.x + (x / w + 1.0f) * 0.5f * (rect.max.x - rect.min.x);
        const float v = rect.min.y + (1.0f - y / w) * 0.5f * (rect.max.y - rect.min.y);
        CQvEShadowVertex vertex{};
        const CQvEVector3 r = p - frame.apex;
        vertex.cone =
            CQvEVector3(DotShadowPacking(r, frame.x), DotShadowPacking(r, frame.y), DotShadowPacking(r, frame.z));
        uint16_t code = 0;
        engine.PlaceInAtlas(vertex, code);
        EXPECT_NEAR(vertex.u, u, 1e-3f);
        EXPECT_NEAR(vertex.v, v, 1e-3f);
    }
}
