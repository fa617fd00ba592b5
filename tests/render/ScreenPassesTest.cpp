// The screen passes on OpenGL, each against a reference picture: a blurred
// region of a target, a floor shadowed by a box under the sun, and the
// frame redirected for anti-aliasing with ambient occlusion laid over it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "registry/RegistrySupport.h"
#include "render/FrameTestSupport.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvEImageBasedAntiAliasing.h"
#include "render/QvEPostProcess.h"
#include "render/QvERenderManager.h"
#include "render/RenderTestSupport.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEAdvancedShadows.h"
#include "render/shadows/QvEShadowMap.h"
#include "scene/QvECamera.h"
#include "scene/QvEMatrixHelpers.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"
#include "scene/SceneFixture.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "support/FileFixtures.h"

namespace {

// A surface lit per pixel, so that the sun's map is sampled per pixel.
const char kSunLitEffect[] =
    "EFFECT\n{\n\tproperty_struct constants { array<property_instance> properties { { \"vector4\" \"g_vDiffuse\" } } "
    "}\n"
    "\tarray<technique> techniques { { array<pass> pass { { shader_fragment ps_fragment { string source "
    "\"void SunLitPS(inout float3 vPos, out float4 vDiffuse) { vDiffuse = g_vDiffuse; }\" } } } } }\n}\n";

// A grey floor and a red box, with the shader instances the post passes load by name.
const char kScene[] =
    "SHADER\n{\n\tstring name \"floor\"\n\tresource_ex_effect effect \"SunLit\" { vector4 g_vDiffuse { 0.8 0.8 0.8 1.0 "
    "} }\n}\n"
    "SHADER\n{\n\tstring name \"box\"\n\tresource_ex_effect effect \"SunLit\" { vector4 g_vDiffuse { 0.9 0.2 0.1 1.0 } "
    "}\n}\n"
    "SHADER\n{\n\tstring name \"Shadow_map\"\n\tresource_ex_effect effect \"Shadow_map\" { }\n}\n"
    "SHADER\n{\n\tstring name \"Shadow_map_pre_blur\"\n\tresource_ex_effect effect \"Shadow_map_pre_blur\" { }\n}\n"
    "SHADER\n{\n\tstring name \"orn_filter_ssao\"\n\tresource_ex_effect effect \"orn_filter_ssao\" { }\n}\n"
    "SHADER\n{\n\tstring name \"Shadows_to_scene\"\n\tresource_ex_effect effect \"Shadows_to_scene\" { }\n}\n"
    "SHADER\n{\n\tstring name \"ImageBasedAntiAliasing\"\n\tresource_ex_effect effect \"ImageBasedAntiAliasing\" { "
    "}\n}\n"
    "SCREEN_BLOCK\n{\n\tstring name \"floor\"\n\tvector3 pos { 0.0 0.0 0.0 }\n}\n"
    "SCREEN_BLOCK\n{\n\tstring name \"box\"\n\tvector3 pos { 0.0 1.5 0.0 }\n}\n";

class ScreenPassesTest : public RegistryTest
{
protected:
    static constexpr UINT kWidth = 96;
    static constexpr UINT kHeight = 72;

    void SetUp() override
    {
        RegistryTest::SetUp();
        m_tSavedHooks = g_tSceneHooks;
        m_pSavedBatch = CQvEBatchRender::s_pDefault;
        m_pSavedContext = g_pRenderContext;
        CQvETexture::CreateTable(0);
        if (!m_tRig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
            return;
        m_bDevice = true;
        CQvEPostProcess::Get().ReleaseTargets();
        CQvEPostProcess::CreateDeviceObjects();
        g_tPostEffectSettings = SQvEPostEffectSettings{};
        g_uShaderContextKey = 0;
        for (const char* name :
             {"Shadow_map", "Shadow_map_pre_blur", "orn_filter_ssao", "Shadows_to_scene", "ImageBasedAntiAliasing"})
            m_tFiles.Dir().Write(std::string("Effects/") + name + ".qobj",
                                 qvtest::GameFileText(std::string("Effects/") + name + ".qobj"));
        m_tFiles.Dir().Write("Effects/SunLit.qobj", kSunLitEffect);
        m_tFiles.Dir().Write("screen.qet", kScene);
    }
    void TearDown() override
    {
        // The pool's shaders are objects of the scene: they go first.
        for (CQvEShader& shader : CQvEPostProcess::Get().m_aStoreShaders)
            shader.Release();
        CQvEPostProcess::Get().ReleaseTargets();
        m_pScene.reset();
        CQvEBatchRender::s_pDefault = m_pSavedBatch;
        g_pRenderContext = m_pSavedContext;
        g_tSceneHooks = m_tSavedHooks;
        g_tPostEffectSettings = SQvEPostEffectSettings{};
        g_tShaderGlobals.tFloatZ.Release();
        CQvEPostProcess::Get().ReleaseTargets();
        g_tSceneCommon.Clear();
        CQvEScene::s_pCurrent = nullptr;
        g_uShaderContextKey = 0;
        g_tShaderGlobals = SQvEShaderGlobals{};
        CQvETexture::DestroyAll();
        CQvETexture::CreateTable(0);
        RegistryTest::TearDown();
    }

    // The scene with its floor and box, a camera above and in front of them, the frame's hooks.
    void MakeScene(bool light)
    {
        const int block = RegisterBlockType("SCREEN_BLOCK", 0);
        CQvEBatchRender::s_pDefault = &m_tBatch;
        QvEInstallDeviceSceneHooks();
        QvEInstallRenderManagerHooks();
        CQvEModel::CreateCache();
        m_tContext.SetCamera(&m_tCamera);
        m_tCamera.SetFovAspect(0.9f, float(kWidth) / float(kHeight));
        m_tCamera.SetLookAt(CQvEVector3(0, 7, -9), CQvEVector3(0, 0.5f, 0), CQvEVector3(0, 1, 0));
        g_pRenderContext = &m_tContext;
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        ASSERT_TRUE(m_pScene->Read("screen.qet"));
        CQvEPostProcess::CreateDeviceObjects();
        const TQvEDArray<CQvEGenericObject*>* blocks = m_pScene->GetObjects(block);
        ASSERT_TRUE(blocks && blocks->count == 2);
        static_cast<CTestBlock*>((*blocks)[0])->SetModel(qvtest::FloorModel("MOD_ScreenFloor", "floor", 5.0f, 5.0f));
        static_cast<CTestBlock*>((*blocks)[1])->SetModel(qvtest::CubeModel("MOD_ScreenBox", "box", 1.0f));
        if (!light)
            return;
        // A grey light from above and behind the camera's left shoulder.
        CQvERenderManager::Light lamp;
        lamp.m_fColor[0] = lamp.m_fColor[1] = lamp.m_fColor[2] = 0.7f;
        lamp.m_vDirection = Normalized(CQvEVector3(0.5f, -1.0f, 0.6f));
        CQvERenderManager::ForScene(m_pScene.get())->m_arrLights.Append(lamp);
    }

    void RemoveSpecial(CQvE3DObject* object)
    {
        int32_t index = -1;
        if (m_pScene->m_arrSpecialObjects.Find(object, index))
            m_pScene->m_arrSpecialObjects.RemoveAt(uint32_t(index), false);
    }

    // Where a world point lands on the screen, in whole pixels.
    void Project(const CQvEVector3& p, UINT* x, UINT* y)
    {
        m_tCamera.Update();
        CQvEVector3 c = p;
        c.TransformCoord(m_tCamera.m_mViewProj);
        *x = UINT((c.x + 1.0f) * 0.5f * kWidth);
        *y = UINT((1.0f - c.y) * 0.5f * kHeight);
    }

    // The application's frame, as far as the scene goes.
    void DrawFrame(uint32_t background)
    {
        qvtest::DrawSceneFrame(*m_tRig.m_pDevice, m_tContext, m_tBatch, *m_pScene, background);
    }

    std::vector<uint8_t> BackBufferRGBA() { return qvtest::BackBufferRGBA(*m_tRig.m_pDevice, kWidth, kHeight); }

    const uint8_t* Pixel(const std::vector<uint8_t>& rgba, UINT x, UINT y) const
    {
        return &rgba[(size_t(y) * kWidth + x) * 4];
    }

    void CompareWithReference(const std::vector<uint8_t>& got, const char* name)
    {
        ASSERT_EQ(got.size(), size_t(kWidth) * kHeight * 4);
        const size_t off = qvtest::PixelsOffReference(got, kWidth, kHeight, std::string("render/") + name);
        EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << name << ": pixels off the reference: " << off;
    }

    qvtest::CDeviceRig m_tRig;
    bool m_bDevice = false;
    CPackageFixture m_tFiles;
    SQvESceneHooks m_tSavedHooks;
    CQvEBatchRender* m_pSavedBatch = nullptr;
    CQvERenderContext* m_pSavedContext = nullptr;
    CQvEBatchRender m_tBatch{2};
    CQvERenderContext m_tContext;
    CQvECamera m_tCamera;
    std::unique_ptr<CQvEScene> m_pScene;
};

} // namespace

// Vertical stripes, four pixels white and four black; the left half blurred by
// a radius of 6 pixels at three quarters strength, the right half as it was.
TEST_F(ScreenPassesTest, ABlurredRegionAgainstTheReference)
{
    if (!m_bDevice)
        GTEST_SKIP() << "no OpenGL device here";
    m_pScene = std::make_unique<CQvEScene>();
    m_pScene->MakeCurrent();
    // The pool's store shaders live in the current scene.
    CQvEPostProcess::CreateDeviceObjects();
    CQvED3DDevice& d = *m_tRig.m_pDevice;
    SQvERenderTargetState back;
    d.GetRenderTargetState(back);
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    CQvERenderTargetHandle source;
    pool.GetRenderTarget(source, kWidth, kHeight, plat::D3DFMT_A8R8G8B8, 0, 0);
    {
        CQvETexture texture = source.Acquire();
        d.SetRenderTargetTexture(texture, 15);
        d.m_pDevice->Clear(0, nullptr, plat::D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        CQvEShader white = CQvEShader::CreateVertexColorOnly("stripes");
        for (UINT x = 0; x < kWidth; x += 8)
        {
            const float uv[4] = {float(x) / kWidth, 0.0f, float(x + 4) / kWidth, 1.0f};
            pool.DrawRect(kWidth, kHeight, uv, 0xFFFFFFFFu, &white);
        }
        source.ReleaseOwnership();
    }
    CQvEBoxBlur region;
    region.m_fRight = 0.5f;
    region.m_fRadius = 6.0f;
    CQvERenderTargetHandle out;
    pool.Blur(out, source, region, 0.75f, 0);
    ASSERT_FALSE(out.IsNull());

    d.SetRenderTarget(back.m_pColor, back.m_pDepth, 15);
    d.SetViewport(back.m_tViewport);
    d.m_pDevice->Clear(0, nullptr, plat::D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    CQvEShader shader = CQvEShader::CreateFromTexture(out.GetTexture());
    const float all[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    pool.DrawRect(kWidth, kHeight, all, 0xFFFFFFFFu, &shader);
    out.Release();
    source.Release();

    const std::vector<uint8_t> got = BackBufferRGBA();
    ASSERT_EQ(got.size(), size_t(kWidth) * kHeight * 4);
    // The copy covers every pixel, texel for texel: the right half's stripes are sharp.
    for (UINT x = 56; x < 64; ++x)
        EXPECT_EQ(Pixel(got, x, 30)[0], (x % 8) < 4 ? 255 : 0) << x;
    EXPECT_EQ(Pixel(got, 95, 71)[2], (95 % 8) < 4 ? 255 : 0);
    // The left half: the stripes are three quarters flattened towards their mean.
    for (UINT x = 8; x < 24; ++x)
    {
        const int v = Pixel(got, x, 30)[0];
        EXPECT_NEAR(v, (x % 8) < 4 ? 64 + 96 : 96, 24) << x;
    }
    CompareWithReference(got, "blurred_region.png");
}

// The sun shines down and to the right, towards the camera; the box floats
// above the floor, whose shadowed part keeps only the ambient light.
TEST_F(ScreenPassesTest, AFloorShadowedByABoxUnderTheSun)
{
    if (!m_bDevice)
        GTEST_SKIP() << "no OpenGL device here";
    ASSERT_TRUE(QvEDeviceHasPixelShader3());
    MakeScene(false);
    // The scene file's reader gives every scene its sun map.
    ASSERT_NE(m_pScene->m_pShadowMapObject, nullptr);
    ASSERT_EQ(m_pScene->m_pShadowMapObject->m_iType, CQvEShadowMap::s_iType);
    CQvEShadowMap& map = *static_cast<CQvEShadowMap*>(m_pScene->m_pShadowMapObject);
    map.m_vSunColor = CQvEVector3(0.9f, 0.9f, 0.9f);
    map.m_vSunDir = Normalized(CQvEVector3(1.0f, -1.0f, -0.6f));
    m_pScene->m_tFrameAmbient = CQvEColor(0.15f, 0.15f, 0.15f, 1.0f);
    // The models came after the scene was read, so its world box holds only the start box: the first
    // frame's map covers that, and the floor beyond the map's depth reads as shadowed. The casters
    // drawn grow the box, so that the second frame's map covers the whole floor.
    DrawFrame(0xFF202040u);
    EXPECT_EQ(map.m_uKeyBit, QV_KEY_SUN_SHADOW);
    EXPECT_EQ(map.m_arrCasters.count, 2u);
    EXPECT_FLOAT_EQ(m_pScene->m_tWorldBox.min.x, -5.0f);
    EXPECT_FLOAT_EQ(m_pScene->m_tWorldBox.max.y, 2.5f);
    EXPECT_FLOAT_EQ(m_pScene->m_tWorldBox.min.z, -5.0f);
    DrawFrame(0xFF202040u);

    const std::vector<uint8_t> got = BackBufferRGBA();
    ASSERT_EQ(got.size(), size_t(kWidth) * kHeight * 4);
    // The floor in the sun takes the ambient 0.15 and the sun's 0.9 at the slant of its direction
    // (0.651), times its grey 0.8; under the box's shadow only the ambient. The shadow falls where
    // the sun travels (+x, -z), not on the mirrored side, and the sunlit floor does not shadow itself.
    UINT sx, sy, lx, ly, mx, my;
    Project(CQvEVector3(2.0f, 0.0f, -1.2f), &sx, &sy);
    Project(CQvEVector3(-3.0f, 0.0f, -2.0f), &lx, &ly);
    Project(CQvEVector3(-2.0f, 0.0f, -1.2f), &mx, &my);
    ASSERT_TRUE(sx < kWidth && sy < kHeight && lx < kWidth && ly < kHeight && mx < kWidth && my < kHeight);
    const int shadowed = Pixel(got, sx, sy)[0], lit = Pixel(got, lx, ly)[0];
    EXPECT_NEAR(shadowed, 0.15 * 0.8 * 255, 4) << sx << "," << sy;
    EXPECT_NEAR(lit, (0.15 + 0.9 * 0.651) * 0.8 * 255, 4) << lx << "," << ly;
    EXPECT_EQ(Pixel(got, mx, my)[0], lit) << mx << "," << my;
    CompareWithReference(got, "sun_shadow.png");
}

// Ambient occlusion darkens the floor along the box's outline, composited into
// the frame that anti-aliasing redirected and then filters onto the screen.
TEST_F(ScreenPassesTest, AmbientOcclusionThenAntiAliasing)
{
    if (!m_bDevice)
        GTEST_SKIP() << "no OpenGL device here";
    MakeScene(true);
    DrawFrame(0xFF202040u);
    const std::vector<uint8_t> plain = BackBufferRGBA();

    g_tPostEffectSettings.m_iEnvironmentQuality = 4;
    g_tPostEffectSettings.m_bImageBasedAntiAliasing = true;
    g_tPostEffectSettings.m_uBackgroundColour = 0xFF202040u;
    ASSERT_TRUE(CQvEAdvancedShadows::IsAmbientOcclusionOn());
    CQvEAdvancedShadows occlusion;
    occlusion.ReInit();
    CQvEImageBasedAntiAliasing antialiasing;
    antialiasing.ReInit();
    // The special order: the anti-aliasing object after the occlusion one, so that it redirects
    // the frame first and filters it last.
    m_pScene->m_arrSpecialObjects.Append(&occlusion);
    m_pScene->m_arrSpecialObjects.Append(&antialiasing);
    DrawFrame(0xFF000000u);
    RemoveSpecial(&occlusion);
    RemoveSpecial(&antialiasing);
    const std::vector<uint8_t> got = BackBufferRGBA();
    ASSERT_EQ(got.size(), plain.size());

    // The redirected frame reached the screen: its background, not the black of the screen's clear.
    EXPECT_NEAR(Pixel(got, 2, 2)[2], 0x40, 3);
    // Open floor far from the box is neither occluded nor on an edge: as without the passes.
    UINT fx, fy;
    Project(CQvEVector3(-3.5f, 0.0f, -3.0f), &fx, &fy);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(Pixel(got, fx, fy)[c], Pixel(plain, fx, fy)[c], 3) << fx << "," << fy;
    // Somewhere on the floor next to the box the occlusion darkens it.
    int darkest = 0;
    for (UINT y = 0; y < kHeight; ++y)
        for (UINT x = 0; x < kWidth; ++x)
        {
            const uint8_t* a = Pixel(plain, x, y);
            const uint8_t* b = Pixel(got, x, y);
            // Grey floor pixels only (the box is red).
            if (a[0] == a[1] && a[1] == a[2] && a[0] > 0x50)
                darkest = std::max(darkest, int(a[1]) - int(b[1]));
        }
    EXPECT_GT(darkest, 20);
    CompareWithReference(got, "occlusion_antialiasing.png");
}
