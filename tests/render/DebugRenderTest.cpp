// Debug renderer: arrow and square geometry, primitive lifetimes and the
// queue, texts and the camera test of 3-D labels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/QvEDebugRender.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/SceneTestSupport.h"
#include "support/FileFixtures.h"
#include "support/RegistryScene.h"

namespace {

class DebugRenderTest : public SceneStateTest
{
protected:
    void SetUp() override
    {
        SceneStateTest::SetUp();
        m_pSavedBatch = CQvEBatchRender::s_pDefault;
        CQvEBatchRender::s_pDefault = &m_Batch;
        g_pDebugRender = &m_Render;
    }
    void TearDown() override
    {
        // Expired squares wait in the process-wide pool until the application frees it at exit.
        m_Render.FrameMove(1.0e9f);
        CQvEFinalSquare::FreePool();
        g_pDebugRender = nullptr;
        CQvEBatchRender::s_pDefault = m_pSavedBatch;
        SceneStateTest::TearDown();
    }
    const std::vector<CQvEBatchGeometry>& Requests() const { return m_Batch.GetRequests(); }

    CQvEBatchRender m_Batch{0, "debug-test"};
    CQvEDebugRender m_Render;
    CQvEBatchRender* m_pSavedBatch = nullptr;
};

void ExpectNear(const CQvEVector3& v, float x, float y, float z, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

const float kU[4] = {0.0664059966802597f, 0.0976559966802597f, 0.6933590173721313f, 0.9335929751396179f};

} // namespace

TEST_F(DebugRenderTest, ShortStraightArrowShrinksHeadAndTail)
{
    // Along +x, length 0.57, head length 1: head 0.5, tail 0.07.
    CQvEDebugRender::DrawArrow({1, 0, 2}, {1.57f, 0, 2}, 0xFF00FF00u, "arrow", 0.4f, 1.0f, true, 0x80FF0000u);
    ASSERT_EQ(Requests().size(), 1u);
    const CQvEBatchGeometry& r = Requests()[0];
    EXPECT_EQ(r.m_uFVF, 0x142u);
    EXPECT_EQ(r.m_uIndexCount, 18u);
    EXPECT_TRUE(r.m_bStrip && r.m_bAlphaBlend && r.m_bCullOff && r.m_bDepthTest);
    EXPECT_STREQ(r.m_Texture.c_str(), "arrow");
    ASSERT_EQ(r.m_aVertices.size(), 8u);
    // Side = normalise(d.z, 0, -d.x) * width / 2 = (0, 0, -0.2).
    const float xs[4] = {1.0f, 1.07f, 1.07f, 1.57f};
    for (int i = 0; i < 4; ++i)
    {
        const SQvEBatchVertex& plus = r.m_aVertices[2 * i];
        const SQvEBatchVertex& minus = r.m_aVertices[2 * i + 1];
        ExpectNear(plus.position, xs[i], 0.1f, 1.8f, "plus side");
        ExpectNear(minus.position, xs[i], 0.1f, 2.2f, "minus side");
        EXPECT_FLOAT_EQ(plus.u, kU[i]);
        EXPECT_EQ(plus.v, 0.0f);
        EXPECT_EQ(minus.v, 1.0f);
        const uint32_t expected = i < 2 ? 0x80FF0000u : 0xFF00FF00u;
        EXPECT_EQ(plus.colour, expected);
        EXPECT_EQ(minus.colour, expected);
    }
}

TEST_F(DebugRenderTest, ZeroLengthArrowDrawsNothing)
{
    CQvEDebugRender::DrawArrow({1, 2, 3}, {1, 2, 3}, 0xFFFFFFFFu, "arrow", 1.0f, 1.0f, false, 0);
    CQvECurvedArrow curved(0, {1, 2, 3}, {1, 2, 3}, 0xFFFFFFFFu, "arrow", 1, 1, 0, false, false, 0);
    curved.Render();
    EXPECT_TRUE(Requests().empty());
}

TEST_F(DebugRenderTest, CurvedArrowArcsOverItsLength)
{
    CQvECurvedArrow arrow(0, {0, 0, 0}, {0, 0, 25}, 0xFF0000FFu, "arrow", 1.0f, 1.0f, 0.0f, false, true, 0xFFFF0000u);
    arrow.Render();
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[0].m_aVertices.size(), 8u); // the shadow
    EXPECT_EQ(Requests()[0].m_aVertices[0].colour, 0x20000000u);
    const CQvEBatchGeometry& r = Requests()[1];
    // 25 segments: 58 vertices and 168 indices.
    ASSERT_EQ(r.m_aVertices.size(), 58u);
    EXPECT_EQ(r.m_uIndexCount, 168u);
    EXPECT_GE(m_Batch.GetStripIndexCount(), 168u);
    const auto& v = r.m_aVertices;
    // Height 2 (25 / 10 clamped): 0 at the start, the top halfway.
    EXPECT_EQ(v[0].position.y, 0.0f);
    float top = 0.0f;
    for (const SQvEBatchVertex& x : v)
        top = std::max(top, x.position.y);
    EXPECT_NEAR(top, 2.0f, 0.01f);
    EXPECT_LE(top, 2.0f);
    const int pairs = 29;
    const float mid = float(pairs / 2) / pairs;
    EXPECT_NEAR(v[2 * (pairs / 2)].position.y, 2.0f * (1 - 4 * (0.5f - mid) * (0.5f - mid)), 1e-5f);
    EXPECT_FLOAT_EQ(v[0].u, kU[0]);
    EXPECT_FLOAT_EQ(v[2].u, kU[1]);
    EXPECT_FLOAT_EQ(v[54].u, kU[2]);
    EXPECT_FLOAT_EQ(v[56].u, kU[3]);
    EXPECT_NEAR(v[56].position.z, 25.0f, 1e-5f);
    // Gradient: the first pair is all second colour (w = 0); neck and tip the colour.
    EXPECT_EQ(v[0].colour, 0xFFFF0000u);
    EXPECT_EQ(v[1].colour, 0xFFFF0000u);
    for (int i = 54; i < 58; ++i)
        EXPECT_EQ(v[i].colour, 0xFF0000FFu);
    EXPECT_NE(v[28].colour, 0xFF0000FFu);
}

TEST_F(DebugRenderTest, CurvedArrowHeightAndSegmentsLimits)
{
    struct Case
    {
        float length, height;
        bool given;
        size_t vertices;
        float expectedTopAtMostOf;
    };
    // A given height is not capped at 2; 2.5 rounds down to 2 segments; very
    // long arrows stop at 1024 segments.
    const Case cases[] = {{10, 5, true, 2 * 10 + 8, 5},
                          {2.5f, 0, false, 2 * 2 + 8, 0.25f},
                          {5000, 0, false, 2 * 1024 + 8, 2},
                          {10, -3, true, 28, 0}};
    for (const Case& c : cases)
    {
        m_Batch.ClearRequests();
        CQvECurvedArrow arrow(0, {0, 0, 0}, {c.length, 0, 0}, 0xFFFFFFFFu, "a", 1, 1, c.height, c.given, false, 0);
        arrow.Render();
        ASSERT_EQ(Requests().size(), 2u);
        const auto& v = Requests()[1].m_aVertices;
        EXPECT_EQ(v.size(), c.vertices) << c.length;
        float top = 0;
        for (const SQvEBatchVertex& x : v)
            top = std::max(top, x.position.y);
        EXPECT_LE(top, c.expectedTopAtMostOf + 1e-5f);
        EXPECT_GE(top, c.expectedTopAtMostOf * 0.98f);
    }
}

TEST_F(DebugRenderTest, SquaresWithAndWithoutTexture)
{
    const CQvEVector3 corners[4] = {{1, 0, 2}, {3, 0, 2}, {1, 0, 4}, {3, 0, 4}};
    const CQvEColor red(1, 0, 0, 1);
    CQvEFinalSquare(0, corners, "grass", red, true).Render();
    CQvEFinalSquare(0, corners, "grass", red, false).Render();
    CQvEFinalSquareNoTex(0, corners, red).Render();
    ASSERT_EQ(Requests().size(), 3u);
    const auto& world = Requests()[0];
    EXPECT_STREQ(world.m_Shader.c_str(), "Square_Final_grass");
    EXPECT_EQ(world.m_uFVF, 0x142u);
    EXPECT_EQ(world.m_uIndexCount, 6u);
    EXPECT_TRUE(world.m_bCullOff);
    const float fixedUV[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(world.m_aVertices[i].position, corners[i]);
        EXPECT_EQ(world.m_aVertices[i].colour, 0xFFFF0000u);
        EXPECT_EQ(world.m_aVertices[i].u, corners[i].x);
        EXPECT_EQ(world.m_aVertices[i].v, corners[i].z);
        EXPECT_EQ(Requests()[1].m_aVertices[i].u, fixedUV[i][0]);
        EXPECT_EQ(Requests()[1].m_aVertices[i].v, fixedUV[i][1]);
    }
    const auto& plain = Requests()[2];
    EXPECT_STREQ(plain.m_Shader.c_str(), "VertexColor");
    EXPECT_EQ(plain.m_uFVF, 0x42u);
    EXPECT_TRUE(plain.m_bCullOff && plain.m_bDepthTest);
}

TEST_F(DebugRenderTest, ShotArrowIsAShadowAndARaisedRedArrow)
{
    CQvEShotArrow(0, {0, 0, 0}, {0, 0, 10}).Render();
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[0].m_aVertices[0].colour, 0x20000000u);
    EXPECT_EQ(Requests()[1].m_aVertices[0].colour, CQvEColor(1, 0, 0, 0.8f).ToARGB());
    EXPECT_NEAR(Requests()[1].m_aVertices[0].position.y, 1.1f, 1e-6f);
    EXPECT_STREQ(Requests()[1].m_Texture.c_str(), "flecha-jugadas");
}

TEST_F(DebugRenderTest, LifetimesQueueAndLineCursor)
{
    const float next = QV_UNDEFINED_FLOAT_VALUE;
    m_Render.FrameMove(0.0f);
    // Queue open: lifetime 0 waits for exactly one PostRender.
    m_Render.AddString2D(0, next, 0, "a");
    m_Render.AddString2D(0, next, 0, "b");
    m_Render.AddString2D(0.5f, next, 0, "c");
    m_Render.BeginFrame();
    m_Render.PostRender();
    ASSERT_EQ(m_Render.m_aTexts.size(), 3u);
    EXPECT_EQ(m_Render.m_aTexts[0].y, 100.0f);
    EXPECT_EQ(m_Render.m_aTexts[1].y, 120.0f);
    EXPECT_EQ(m_Render.m_aTexts[2].y, 140.0f);
    EXPECT_EQ(m_Render.m_aTexts[2].x, 0.0f);

    m_Render.FrameMove(0.1f);
    m_Render.BeginFrame();
    m_Render.PostRender();
    ASSERT_EQ(m_Render.m_aTexts.size(), 1u);
    EXPECT_STREQ(m_Render.m_aTexts[0].text.c_str(), "c");
    EXPECT_EQ(m_Render.m_aTexts[0].y, 100.0f);

    // Paused: no time passes.
    m_Render.SetPaused(true);
    m_Render.FrameMove(10.0f);
    EXPECT_EQ(m_Render.m_aPrimitives.count, 1u);
    m_Render.SetPaused(false);
    m_Render.FrameMove(0.4f);
    EXPECT_EQ(m_Render.m_aPrimitives.count, 0u);

    // Queue closed (rendering): drawn at once, never queued.
    m_Render.BeginFrame();
    m_Render.m_aTexts.clear();
    m_Render.AddString2D(0, 5, 6, "now");
    EXPECT_EQ(m_Render.m_aPrimitives.count, 0u);
    ASSERT_EQ(m_Render.m_aTexts.size(), 1u);
    EXPECT_EQ(m_Render.m_aTexts[0].x, 5.0f);
    EXPECT_EQ(m_Render.m_aTexts[0].y, 6.0f);
    // Empty text draws nothing.
    m_Render.AddString2D(0, 5, 6, "");
    EXPECT_EQ(m_Render.m_aTexts.size(), 1u);
}

TEST_F(DebugRenderTest, LongTextIsTruncated)
{
    const std::string text(3000, 'x');
    CQvEDebugString2D s(1, 0, 0, text.c_str());
    EXPECT_EQ(s.m_Text.Length(), 1024u);
}

TEST_F(DebugRenderTest, SquaresAreRecycled)
{
    const CQvEVector3 corners[4] = {};
    m_Render.FrameMove(0);
    m_Render.AddSquare(1, corners, "t", CQvEColor(1, 1, 1, 1), false);
    ASSERT_EQ(m_Render.m_aPrimitives.count, 1u);
    CQvEDebugRendereable* first = m_Render.m_aPrimitives[0];
    m_Render.FrameMove(2);
    EXPECT_EQ(m_Render.m_aPrimitives.count, 0u);
    m_Render.AddSquare(1, corners, "u", CQvEColor(1, 1, 1, 1), false);
    ASSERT_EQ(m_Render.m_aPrimitives.count, 1u);
    EXPECT_EQ(m_Render.m_aPrimitives[0], first);
    EXPECT_STREQ(static_cast<CQvEFinalSquare*>(m_Render.m_aPrimitives[0])->m_Texture.c_str(), "u");
}

TEST_F(DebugRenderTest, WorkerThreadsAddUnderTheLock)
{
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([this]() {
            for (int i = 0; i < 200; ++i)
                m_Render.AddArrow(1.0f, {0, 0, 0}, {1, 0, 0}, 0xFFFFFFFFu, "a", 1, 1, false, 0);
        });
    for (std::thread& w : workers)
        w.join();
    EXPECT_EQ(m_Render.m_aPrimitives.count, 800u);
    m_Render.PostRender();
    EXPECT_EQ(Requests().size(), 800u);
}

TEST_F(DebugRenderTest, LabelsBehindOrBesideTheCameraAreNotDrawn)
{
    CQvERenderContext context;
    CQvECamera* camera = new CQvECamera;
    context.SetCamera(camera);
    camera->SetLookAt({0, 0, 0}, {0, 0, 10}, {0, 1, 0});
    camera->Update();
    struct Case
    {
        CQvEVector3 position;
        bool drawn;
    };
    const Case cases[] = {{{0, 0, 5}, true}, {{0, 0, -5}, false}, {{5, 0, 0}, false}};
    for (const Case& c : cases)
    {
        m_Render.m_aTexts.clear();
        CQvEDebugString3D(0, "label", nullptr, c.position, CQvEColor(1, 1, 1, 1), 2.0f).Render();
        EXPECT_EQ(m_Render.m_aTexts.size(), c.drawn ? 1u : 0u) << c.position.x << "," << c.position.z;
    }
    // The label sits at the centre of the back buffer's pixels, in the 2-D scale, and goes to the drawer.
    const SQvEDeviceApp savedApp = g_tDeviceApp;
    g_tDeviceApp.m_uBackBufferWidth = 1280;
    g_tDeviceApp.m_uBackBufferHeight = 720;
    g_tDeviceApp.m_fScale2DX = 0.5f;
    static std::vector<SQvEDebugText> s_drawn;
    s_drawn.clear();
    m_Render.m_pfnDrawText = [](float x, float y, const char* text, uint32_t colour, float scale, int alignment) {
        s_drawn.push_back({x, y, CQvEString(text), colour, alignment, scale});
    };
    m_Render.m_aTexts.clear();
    CQvEDebugString3D(0, "centre", nullptr, {0, 0, 5}, CQvEColor(1, 0, 0, 1), 2.0f).Render();
    g_tDeviceApp = savedApp;
    ASSERT_EQ(s_drawn.size(), 1u);
    EXPECT_STREQ(s_drawn[0].text.c_str(), "centre");
    EXPECT_EQ(s_drawn[0].x, 320.0f);
    EXPECT_EQ(s_drawn[0].y, 360.0f);
    EXPECT_EQ(s_drawn[0].colour, 0xFFFF0000u);
    EXPECT_EQ(s_drawn[0].alignment, 2);
    EXPECT_EQ(s_drawn[0].scale, 2.0f);
    ASSERT_EQ(m_Render.m_aTexts.size(), 1u);
    EXPECT_EQ(m_Render.m_aTexts[0].x, 320.0f);
    m_Render.m_pfnDrawText = nullptr;
    context.ClearCamera();
    delete camera;
}

namespace {

class DebugRenderSquareTest : public DebugRenderTest
{
protected:
    void SetUp() override
    {
        DebugRenderTest::SetUp();
        m_pWorld = std::make_unique<CRegistryScene>();
    }
    void TearDown() override
    {
        m_pWorld.reset();
        DebugRenderTest::TearDown();
    }

    CPackageFixture m_tFiles;
    std::unique_ptr<CRegistryScene> m_pWorld;
};

} // namespace

// A textured square draws with a shader of its own, made once from its effect with the texture on its first stage;
// without the effect it still shows, through the plain one-texture shader.
TEST_F(DebugRenderSquareTest, ATexturedSquareDrawsWithAShaderMadeFromItsEffect)
{
    const CQvEVector3 corners[4] = {{1, 0, 2}, {3, 0, 2}, {1, 0, 4}, {3, 0, 4}};
    CQvEFinalSquare(0, corners, "grass", CQvEColor(1, 1, 1, 1), false).Render();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_STREQ(Requests()[0].m_Texture.c_str(), "grass") << "no effect file: the plain shader";

    m_tFiles.Dir().Write("Effects/DA_Shadows_without_lighting.qobj",
                         "EFFECT { array<technique> techniques { { array<pass> pass { { flags8 flags 0x04 } } } } }");
    CQvEFinalSquare(0, corners, "sand", CQvEColor(1, 1, 1, 1), false).Render();
    CQvEFinalSquare(0, corners, "sand", CQvEColor(1, 1, 1, 1), true).Render();
    ASSERT_EQ(Requests().size(), 3u);
    for (size_t i = 1; i < 3; ++i)
    {
        EXPECT_STREQ(Requests()[i].m_Shader.c_str(), "Square_Final_sand");
        EXPECT_TRUE(Requests()[i].m_Texture.IsEmpty()) << "drawn with its own shader";
    }
    CQvEShader shader("Square_Final_sand");
    const CQvEShaderResource* resource = shader.GetResource();
    ASSERT_NE(resource, nullptr);
    EXPECT_NE(resource->GetEffect(), nullptr);
    EXPECT_TRUE(resource->m_uFlags & 1) << "culling off";
    ASSERT_GE(resource->m_arrTextures.count, 1u);
    ASSERT_NE(resource->m_arrTextures[0].m_tTexture.m_pResource, nullptr);
    EXPECT_STREQ(resource->m_arrTextures[0].m_tTexture.m_pResource->m_Name.c_str(), "sand");
    // One shader object for every square of that texture.
    const TQvEDArray<CQvEGenericObject*>* shaders = m_pWorld->Scene().GetObjects(CQvEShaderResource::s_iType);
    ASSERT_NE(shaders, nullptr);
    uint32_t named = 0;
    for (CQvEGenericObject* o : *shaders)
        named += o->GetName() == "Square_Final_sand" ? 1 : 0;
    EXPECT_EQ(named, 1u);
}
