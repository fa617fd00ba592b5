// A whole frame on OpenGL, drawn in the application's order: a scene read
// from its file with a lit model and a translucent one, and a batch of
// vertex-coloured quads, compared with a reference picture.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "registry/RegistrySupport.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvERenderManager.h"
#include "render/QvEShader.h"
#include "render/QvEShaderConstants.h"
#include "scene/QvECamera.h"
#include "scene/QvEModel.h"
#include "scene/QvEModelResource.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"
#include "scene/SceneFixture.h"
#include "support/FileFixtures.h"

namespace {

constexpr UINT kWidth = 64;
constexpr UINT kHeight = 48;

// Lit by the frame's lights; the colour is the shader's.
const char kLitEffect[] =
    "EFFECT\n{\n\tproperty_struct constants { array<property_instance> properties { { \"vector4\" \"g_vDiffuse\" } } "
    "}\n"
    "\tarray<technique> techniques { { array<pass> pass { { shader_fragment ps_fragment { string source "
    "\"void LitPS(out float4 vDiffuse) { vDiffuse = g_vDiffuse; }\" } } } } }\n}\n";
// The vertices' own colour, unlit.
const char kColourEffect[] =
    "EFFECT\n{\n\tarray<technique> techniques { { array<pass> pass { { flags8 flags 0x07 shader_fragment ps_fragment "
    "{ string source \"void ColourPS(inout float4 vDiffuse) { }\" } } } } }\n}\n";

// An orange lit card facing the camera, a half-transparent blue one in front
// of its right half (its shader blends), the quads in the lower left.
const char kScene[] =
    "SHADER\n{\n\tstring name \"card\"\n\tresource_ex_effect effect \"Lit\" { vector4 g_vDiffuse { 1.0 0.5 0.0 1.0 } "
    "}\n}\n"
    "SHADER\n{\n\tstring name \"glass\"\n\tresource_ex_effect effect \"Lit\" { vector4 g_vDiffuse { 0.0 0.0 1.0 0.5 } "
    "}\n"
    "\tblend_op pass_blend_op \"add\"\n\tblend pass_src_blend \"srcalpha\"\n\tblend pass_dest_blend \"invsrcalpha\"\n"
    "\tflags8 pass_flags 0x01\n}\n"
    "SHADER\n{\n\tstring name \"quads\"\n\tresource_ex_effect effect \"Colour\" { }\n}\n"
    "FRAME_BLOCK\n{\n\tstring name \"card\"\n\tvector3 pos { 0.0 0.0 10.0 }\n}\n"
    "FRAME_BLOCK\n{\n\tstring name \"glass\"\n\tvector3 pos { 1.0 0.0 8.0 }\n}\n";

// A square of side 2 about the origin, facing -z, drawn with one shader.
CQvEModel Card(const char* key, const char* shader)
{
    CQvEModel model = CQvEModel::Load("", key);
    CQvEModelResource& res = *model.GetResource();
    res.m_tMesh.Clear();
    res.m_arrGroups.SetCount(0);
    CQvESubModel& m = res.m_tMesh;
    for (CQvEVector3 p : {CQvEVector3(-1, 1, 0), CQvEVector3(1, 1, 0), CQvEVector3(-1, -1, 0), CQvEVector3(1, -1, 0)})
    {
        m.m_arrPositions.Append(p);
        m.m_arrNormals.Append(CQvEVector3(0, 0, -1));
    }
    for (uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u})
        m.m_arrIndices.Append(i);
    model.CloseGroup(shader);
    res.ComputeBounds();
    return model;
}

std::vector<uint8_t> BackBufferRGBA(CQvED3DDevice& d) { return qvtest::BackBufferRGBA(d, kWidth, kHeight); }

class FirstFrameTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_tSavedHooks = g_tSceneHooks;
        m_pSavedBatch = CQvEBatchRender::s_pDefault;
    }
    void TearDown() override
    {
        CQvEBatchRender::s_pDefault = m_pSavedBatch;
        g_tSceneHooks = m_tSavedHooks;
        g_tSceneCommon.Clear();
        CQvEScene::s_pCurrent = nullptr;
        g_uShaderContextKey = 0;
        g_tShaderGlobals = SQvEShaderGlobals{};
        RegistryTest::TearDown();
    }

    SQvESceneHooks m_tSavedHooks;
    CQvEBatchRender* m_pSavedBatch = nullptr;
};

} // namespace

TEST_F(FirstFrameTest, ASceneFromItsFileDrawsLikeTheReference)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    CPackageFixture files;
    files.Dir().Write("Effects/Lit.qobj", kLitEffect);
    files.Dir().Write("Effects/Colour.qobj", kColourEffect);
    files.Dir().Write("frame.qet", kScene);
    const int block = RegisterBlockType("FRAME_BLOCK", 0);

    // What the application sets up before and around the scene's read.
    CQvEBatchRender main(2);
    CQvEBatchRender::s_pDefault = &main;
    QvEInstallDeviceSceneHooks();
    QvEInstallRenderManagerHooks();
    CQvEModel::CreateCache();
    CQvERenderContext context;
    CQvECamera camera;
    context.SetCamera(&camera);
    camera.SetFovAspect(1.2f, 0.9f);
    camera.SetLookAt(CQvEVector3(0, 0, 0), CQvEVector3(0, 0, 10), CQvEVector3(0, 1, 0));
    CQvERenderContext* savedContext = g_pRenderContext;
    g_pRenderContext = &context;
    {
        CQvEScene scene;
        ASSERT_TRUE(scene.Read("frame.qet"));
        const TQvEDArray<CQvEGenericObject*>* blocks = scene.GetObjects(block);
        ASSERT_TRUE(blocks && blocks->count == 2);
        static_cast<CTestBlock*>((*blocks)[0])->SetModel(Card("MOD_FrameCard", "card"));
        static_cast<CTestBlock*>((*blocks)[1])->SetModel(Card("MOD_FrameGlass", "glass"));
        // A grey sun shining straight away from the camera.
        CQvERenderManager::Light sun;
        sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = 0.6f;
        sun.m_vDirection = CQvEVector3(0, 0, 1);
        CQvERenderManager::ForScene(&scene)->m_arrLights.Append(sun);

        // Four quads of the batch: red, green, yellow, white, along the lower left.
        const float uv[4] = {0, 0, 1, 1};
        const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFFFFFF00u, 0xFFFFFFFFu};
        for (int i = 0; i < 4; ++i)
            main.AddQuad3D(CQvEVector3(-5.0f + 1.2f * float(i), -3.0f, 9.0f), CQvEVector3(0, 0, -1),
                           CQvEVector3(0, 1, 0), 0.5f, CQvEShader("quads"), uv, colours[i], 1.0f);

        // The application's frame.
        rig->m_pDevice->Clear(0, nullptr, plat::D3DCLEAR_TARGET | plat::D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
        context.BeginFrameScissor();
        context.BeginFrameCamera();
        main.m_iSortMode = 2;
        scene.Render();
        context.PopCamera();
        context.PopScissor();
        for (int mode : {2, 1, 1, 1})
        {
            main.m_iSortMode = mode;
            main.BatchRender(0, CQvEMatrix(), 3);
        }
        EXPECT_EQ(main.GetQueue().count, 0u);
    }
    g_pRenderContext = savedContext;

    const std::vector<uint8_t> got = BackBufferRGBA(*rig.m_pDevice);
    ASSERT_EQ(got.size(), size_t(kWidth) * kHeight * 4);
    // QV_WRITE_FRAME=<path> keeps this frame as a picture to look at.
    if (const char* out = std::getenv("QV_WRITE_FRAME"))
        stbi_write_png(out, int(kWidth), int(kHeight), 4, got.data(), int(kWidth) * 4);

    // A few pixels worked out by hand: the card is its colour times the 0.6 sun, the glass is half its lit
    // blue over what lies behind, the quads keep their vertex colours.
    struct Probe
    {
        UINT x, y;
        uint8_t r, g, b;
    } probes[] = {
        {2, 2, 0x20, 0x20, 0x20}, {29, 24, 153, 77, 0}, {34, 24, 76, 38, 77},
        {40, 24, 16, 16, 93},     {6, 40, 255, 0, 0},   {25, 40, 255, 255, 255},
    };
    for (const Probe& p : probes)
    {
        const uint8_t* px = &got[(size_t(p.y) * kWidth + p.x) * 4];
        EXPECT_NEAR(px[0], p.r, 3) << p.x << "," << p.y;
        EXPECT_NEAR(px[1], p.g, 3) << p.x << "," << p.y;
        EXPECT_NEAR(px[2], p.b, 3) << p.x << "," << p.y;
    }

    const std::string reference = std::string(QV_TEST_FIXTURES) + "/render/first_frame.png";
    int w = 0, h = 0, channels = 0;
    stbi_uc* expected = stbi_load(reference.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(expected, nullptr) << reference;
    ASSERT_EQ(w, int(kWidth));
    ASSERT_EQ(h, int(kHeight));
    // Software rasterisers differ by a step or two on edges and in rounding.
    size_t off = 0;
    for (size_t i = 0; i < got.size(); i += 4)
    {
        bool near = true;
        for (size_t c = 0; c < 3; ++c)
            near = near && std::abs(int(got[i + c]) - int(expected[i + c])) <= 8;
        off += near ? 0 : 1;
    }
    stbi_image_free(expected);
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
}
