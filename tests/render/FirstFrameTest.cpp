// A whole frame on OpenGL, drawn in the application's order: a scene read
// from its file with a lit model and a translucent one, and a batch of
// vertex-coloured quads, compared with a reference picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "RenderTestSupport.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvERenderManager.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderConstants.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"
#include "scene/SceneFixture.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "support/FileFixtures.h"

namespace {

constexpr UINT kWidthFirstFrame = 64;
constexpr UINT kHeightFirstFrame = 48;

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

std::vector<uint8_t> BackBufferRGBA(CQvED3DDevice& d)
{
    return qvtest::BackBufferRGBA(d, kWidthFirstFrame, kHeightFirstFrame);
}

using FirstFrameTest = qvtest::CFrameTest;

} // namespace

TEST_F(FirstFrameTest, ASceneFromItsFileDrawsLikeTheReference)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidthFirstFrame, kHeightFirstFrame))
        GTEST_SKIP() << "no OpenGL device here";
    CPackageFixture files;
    files.Dir().Write("Effects/Lit.qobj", qvtest::kLitEffect);
    files.Dir().Write("Effects/Colour.qobj", kColourEffect);
    files.Dir().Write("frame.qet", kScene);
    const int block = RegisterBlockType("FRAME_BLOCK", 0);

    qvtest::SFrameRig frame;
    CQvEBatchRender& main = frame.main;
    {
        CQvEScene scene;
        ASSERT_TRUE(scene.Read("frame.qet"));
        const TQvEDArray<CQvEGenericObject*>* blocks = scene.GetObjects(block);
        ASSERT_TRUE(blocks && blocks->count == 2);
        static_cast<CTestBlock*>((*blocks)[0])->SetModel(qvtest::Card("MOD_FrameCard", "card"));
        static_cast<CTestBlock*>((*blocks)[1])->SetModel(qvtest::Card("MOD_FrameGlass", "glass"));
        qvtest::SFrameRig::AddSun(scene, 0.6f);

        // Four quads of the batch: red, green, yellow, white, along the lower left.
        const float uv[4] = {0, 0, 1, 1};
        const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFFFFFF00u, 0xFFFFFFFFu};
        for (int i = 0; i < 4; ++i)
            main.AddQuad3D(CQvEVector3(-5.0f + 1.2f * float(i), -3.0f, 9.0f), CQvEVector3(0, 0, -1),
                           CQvEVector3(0, 1, 0), 0.5f, CQvEShader("quads"), uv, colours[i], 1.0f);

        frame.Draw(*rig.m_pDevice, scene);
        EXPECT_EQ(main.GetQueue().count, 0u);
    }

    const std::vector<uint8_t> got = BackBufferRGBA(*rig.m_pDevice);
    ASSERT_EQ(got.size(), size_t(kWidthFirstFrame) * kHeightFirstFrame * 4);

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
        const uint8_t* px = &got[(size_t(p.y) * kWidthFirstFrame + p.x) * 4];
        EXPECT_NEAR(px[0], p.r, 3) << p.x << "," << p.y;
        EXPECT_NEAR(px[1], p.g, 3) << p.x << "," << p.y;
        EXPECT_NEAR(px[2], p.b, 3) << p.x << "," << p.y;
    }

    const size_t off = qvtest::PixelsOffReference(got, kWidthFirstFrame, kHeightFirstFrame, "render/first_frame.png");
    EXPECT_LE(off, size_t(kWidthFirstFrame) * kHeightFirstFrame / 100) << "pixels off the reference: " << off;
}
