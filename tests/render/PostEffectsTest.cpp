// The post passes of the scene's special objects: when ambient occlusion and
// the sun's map run, and how the passes nest around the frame's targets.
#include <gtest/gtest.h>

#include "render/QvEImageBasedAntiAliasing.h"
#include "render/QvERenderManager.h"
#include "render/RenderTestSupport.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shadows/QvEAdvancedShadows.h"
#include "render/shadows/QvEShadowMap.h"
#include "scene/QvEScene.h"

using namespace plat;
using namespace qvtest;

namespace {

TEST(PostEffectsAdvancedShadowsTest, AmbientOcclusionNeedsQualityShadersCapsAndNoAntialiasing)
{
    struct Case
    {
        int quality, antialiasing;
        bool ps3;
        uint32_t caps;
        bool on;
    };
    const Case cases[] = {
        {4, 0, true, 0x40000, true},  {5, 0, true, 0x40001, true},   {3, 0, true, 0x40000, false},
        {4, 2, true, 0x40000, false}, {4, 0, false, 0x40000, false}, {4, 0, true, 0x20000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQvEAdvancedShadows::IsAmbientOcclusionOn(c.quality, c.antialiasing, c.ps3, c.caps), c.on)
            << c.quality << " " << c.antialiasing << " " << c.ps3 << " " << c.caps;
}

TEST(PostEffectsAdvancedShadowsTest, VolumeScaleIsWhatTheSunLeavesOfTheStrength)
{
    EXPECT_FLOAT_EQ(CQvEAdvancedShadows::VolumeScale(3.0f, {1.0f, 1.0f, 1.0f}), 0.0f);
    EXPECT_FLOAT_EQ(CQvEAdvancedShadows::VolumeScale(3.0f, {0.5f, 0.5f, 0.5f}), 1.5f);
    EXPECT_FLOAT_EQ(CQvEAdvancedShadows::VolumeScale(3.0f, {2.0f, 2.0f, 2.0f}), 0.0f);
}

TEST(PostEffectsImageBasedAntiAliasingTest, ShaderReceivesTheReciprocalTextureSize)
{
    float inverse[2];
    CQvEImageBasedAntiAliasing::InverseSize(1280, 720, inverse);
    EXPECT_FLOAT_EQ(inverse[0], 0.00078125f);
    EXPECT_FLOAT_EQ(inverse[1], 0.0013888889f);
    CQvEImageBasedAntiAliasing::InverseSize(0, 0, inverse);
    EXPECT_EQ(inverse[0], 0.0f);
}

class PostEffectsPassesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvETexture::CreateTable(0);
        ASSERT_TRUE(m_Rig.Make(EDeviceBackEnd::Null, false, 64, 64));
        CQvEPostProcess::Get().ReleaseTargets();
        CQvEPostProcess::CreateDeviceObjects();
        g_tPostEffectSettings = SQvEPostEffectSettings{};
        g_uShaderContextKey = 0;
    }
    void TearDown() override
    {
        g_tPostEffectSettings = SQvEPostEffectSettings{};
        g_uShaderContextKey = 0;
        g_tShaderGlobals.tFloatZ.Release();
        CQvEPostProcess::Get().ReleaseTargets();
        CQvETexture::DestroyAll();
        CQvETexture::CreateTable(0);
    }
    IDirect3DSurface9* Colour() const { return m_Rig->m_tCurrentState.m_pColor; }
    CDeviceRig m_Rig;
};

TEST_F(PostEffectsPassesTest, SunMapSetsTheKeyBitOnlyWithASunAndShadersThree)
{
    ASSERT_TRUE(QvEDeviceHasPixelShader3());
    CQvEShadowMap map;
    map.m_iSamples = 4;
    g_uShaderContextKey = QV_KEY_SUN_SHADOW | 0x1;
    map.Render();
    EXPECT_EQ(g_uShaderContextKey, 0x1u);
    EXPECT_EQ(map.m_iActiveSamples, 0);

    map.m_vSunColor = {1.0f, 0.9f, 0.8f};
    map.m_bScreenSpace = true;
    map.Render();
    EXPECT_EQ(map.m_uKeyBit, 0u);

    map.m_bScreenSpace = false;
    IDirect3DSurface9* before = Colour();
    map.Render();
    EXPECT_EQ(map.m_uKeyBit, QV_KEY_SUN_SHADOW);
    EXPECT_EQ(g_uShaderContextKey, QV_KEY_SUN_SHADOW | 0x1u);
    EXPECT_EQ(map.m_iActiveSamples, 4);
    // The map was drawn into its own target and the frame's target is back.
    EXPECT_EQ(Colour(), before);
    ASSERT_NE(map.m_tMap.m_pResource, nullptr);
    EXPECT_EQ(map.m_tMap.m_pResource->m_uWidth, 1024u);
    EXPECT_EQ(map.m_tMap.m_pResource->m_eFormat, D3DFORMAT(114));
}

TEST_F(PostEffectsPassesTest, WithoutTheMapTheSunLightsAsTheFirstDirectionalLight)
{
    CQvEScene scene;
    scene.MakeCurrent();
    TQvEDArray<CQvERenderManager::Light>& lights = CQvERenderManager::ForScene(&scene)->m_arrLights;
    CQvERenderManager::Light lamp;
    lamp.m_uType = 1;
    lights.Append(lamp);
    CQvEShadowMap map;
    map.m_vSunColor = {0.5f, 0.4f, 0.3f};
    map.m_vSunDir = {0.0f, -1.0f, 0.0f};
    map.m_bScreenSpace = true;
    // No directional light yet: one is put in front of the others.
    map.Render();
    ASSERT_EQ(lights.count, 2u);
    EXPECT_TRUE(lights[0].IsDirectional());
    EXPECT_FLOAT_EQ(lights[0].m_fColor[0], 0.5f);
    EXPECT_FLOAT_EQ(lights[0].m_fColor[2], 0.3f);
    EXPECT_EQ(lights[0].m_vDirection, CQvEVector3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(lights[1].m_uType, 1u);
    // A directional light already there takes the sun's direction and adds its colour.
    lights[0].m_vDirection = {1.0f, 0.0f, 0.0f};
    map.Render();
    ASSERT_EQ(lights.count, 2u);
    EXPECT_FLOAT_EQ(lights[0].m_fColor[0], 1.0f);
    EXPECT_EQ(lights[0].m_vDirection, CQvEVector3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(map.m_uKeyBit, 0u);
    CQvERenderManager::ForgetScene(&scene);
    CQvEScene::s_pCurrent = nullptr;
}

TEST_F(PostEffectsPassesTest, AntiAliasingWrapsTheOtherPassesOfTheFrame)
{
    g_tPostEffectSettings.m_bImageBasedAntiAliasing = true;
    CQvEImageBasedAntiAliasing aa;
    CQvEPostProcess::Get().GetScreenTarget(aa.m_iTarget, 0, 0, QV_TEXTURE_MULTISAMPLED);
    CQvEShadowMap map;
    map.m_vSunColor = {1.0f, 1.0f, 1.0f};
    IDirect3DSurface9* backBuffer = Colour();

    // Render operations run last to first: the redirect comes before the map.
    aa.Render();
    IDirect3DSurface9* frame = Colour();
    ASSERT_NE(frame, backBuffer);
    EXPECT_EQ(frame, aa.m_iTarget.GetTexture().m_pResource->m_pSurface);
    EXPECT_TRUE(g_uShaderContextKey & QV_KEY_EYE_DEPTH_ALPHA);
    map.Render();
    EXPECT_EQ(Colour(), frame);

    // Post-render operations run first to last: the anti-aliasing draws back last.
    map.RenderExtra();
    EXPECT_EQ(Colour(), frame);
    const uint32_t key = g_uShaderContextKey;
    aa.RenderExtra();
    EXPECT_EQ(Colour(), backBuffer);
    EXPECT_EQ(g_uShaderContextKey, key);

    // Switched off: the frame goes to the back buffer untouched.
    g_tPostEffectSettings.m_bImageBasedAntiAliasing = false;
    aa.Render();
    EXPECT_EQ(Colour(), backBuffer);
    aa.RenderExtra();
    EXPECT_EQ(Colour(), backBuffer);
}

TEST_F(PostEffectsPassesTest, AmbientOcclusionBindsTheNormalTargetOnlyWhileActive)
{
    m_Rig->m_tCaps.PrimitiveMiscCaps |= 0x40000;
    g_tPostEffectSettings.m_iEnvironmentQuality = 4;
    CQvEAdvancedShadows ao;
    ao.Render();
    ASSERT_TRUE(ao.m_bActive);
    ASSERT_FALSE(g_tShaderGlobals.tFloatZ.IsEmpty());
    EXPECT_EQ(g_tShaderGlobals.tFloatZ.m_pResource->m_eFormat, D3DFORMAT(QV_FORMAT_NORMAL_DEPTH));
    EXPECT_EQ(m_Rig->m_tCurrentState.m_pColor1, g_tShaderGlobals.tFloatZ.m_pResource->m_pSurface);
    EXPECT_TRUE(g_uShaderContextKey & QV_KEY_NORMAL_DEPTH);

    IDirect3DSurface9* frame = Colour();
    ao.RenderExtra();
    EXPECT_EQ(m_Rig->m_tCurrentState.m_pColor1, nullptr);
    EXPECT_EQ(Colour(), frame);

    // Anti-aliasing switches it off; the second target is unset.
    g_tPostEffectSettings.m_iAntialiasing = 2;
    ao.Render();
    EXPECT_FALSE(ao.m_bActive);
    EXPECT_EQ(m_Rig->m_tCurrentState.m_pColor1, nullptr);

    // A reset drops the normal target; the next active frame takes a new one.
    ao.OnResetDevice();
    EXPECT_TRUE(g_tShaderGlobals.tFloatZ.IsEmpty());
}

} // namespace
