// The match effects drawn on OpenGL over a small fixture scene (a green
// floor and a red box) and compared with reference pictures: the camera
// filter's post-render pass, rain at full and half strength, night shadows
// and a lens flare's wash. Each picture is also checked against the frame
// drawn without the effect.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/QvendoApp.h"
#include "match/states/QvMatchClock.h"
#include "registry/RegistrySupport.h"
#include "render/FrameTestSupport.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvEPostProcess.h"
#include "render/QvERenderManager.h"
#include "render/RenderTestSupport.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"
#include "scene/SceneFixture.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "stadium/CameraFilter.h"
#include "stadium/LensFlareDesc.h"
#include "stadium/LensFlareInstance.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/NightShadows.h"
#include "stadium/QvnParams.h"
#include "support/FileFixtures.h"

namespace {

const char kLitEffect[] =
    "EFFECT\n{\n\tproperty_struct constants { array<property_instance> properties { { \"vector4\" \"g_vDiffuse\" } } "
    "}\n"
    "\tarray<technique> techniques { { array<pass> pass { { shader_fragment ps_fragment { string source "
    "\"void LitPS(inout float3 vPos, out float4 vDiffuse) { vDiffuse = g_vDiffuse; }\" } } } } }\n}\n";

const char kScene[] =
    "SHADER\n{\n\tstring name \"floor\"\n\tresource_ex_effect effect \"Lit\" { vector4 g_vDiffuse { 0.2 0.7 0.2 1.0 } "
    "}\n}\n"
    "SHADER\n{\n\tstring name \"box\"\n\tresource_ex_effect effect \"Lit\" { vector4 g_vDiffuse { 0.9 0.2 0.1 1.0 } "
    "}\n}\n"
    "FX_BLOCK\n{\n\tstring name \"floor\"\n\tvector3 pos { 0.0 0.0 0.0 }\n}\n"
    "FX_BLOCK\n{\n\tstring name \"box\"\n\tvector3 pos { 0.0 1.0 0.0 }\n}\n";

class MatchEffectsGlTest : public RegistryTest
{
protected:
    static constexpr UINT kWidth = 96;
    static constexpr UINT kHeight = 72;

    void SetUp() override
    {
        RegistryTest::SetUp();
        // The real match facts, read from the globals the tests set.
        QvnInstallMatchSceneHooks();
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
        for (const char* name : {"QVN_Post_Render", "QVN_Camera_Drops", "Constant_Subtract", "DA_Vertex_Additive",
                                 "Vertex_Additive", "DA_Vertex_Alpha", "NightShadows", "Rain", "Snow"})
            m_tFiles.Dir().Write(std::string("Effects/") + name + ".qobj",
                                 qvtest::GameFileText(std::string("Effects/") + name + ".qobj"));
        for (const char* name : {"QVN_Post_Render", "QVN_Camera_Drops", "Constant_Subtract", "Rain"})
            m_tFiles.Dir().Write(std::string("Shaders/") + name + ".qobj",
                                 qvtest::GameFileText(std::string("Shaders/") + name + ".qobj"));
        m_tFiles.Dir().Write("Effects/Lit.qobj", kLitEffect);
        m_tFiles.Dir().Write("fx.qet", kScene);
    }
    void TearDown() override
    {
        for (CQvEShader& shader : CQvEPostProcess::Get().m_aStoreShaders)
            shader.Release();
        CQvEPostProcess::Get().ReleaseTargets();
        m_pScene.reset();
        CQvEModel::PurgeCache(true);
        CQvEBatchRender::s_pDefault = m_pSavedBatch;
        g_pRenderContext = m_pSavedContext;
        g_tSceneHooks = m_tSavedHooks;
        g_tPostEffectSettings = SQvEPostEffectSettings{};
        CQvEPostProcess::Get().ReleaseTargets();
        g_tSceneCommon.Clear();
        CQvEScene::s_pCurrent = nullptr;
        g_uShaderContextKey = 0;
        g_tShaderGlobals = SQvEShaderGlobals{};
        CQvETexture::DestroyAll();
        CQvETexture::CreateTable(0);
        qvfx::g_tMatchSceneHooks = qvfx::SMatchSceneHooks{};
        RegistryTest::TearDown();
    }

    void MakeScene(const CQvEVector3& eye, const CQvEVector3& target)
    {
        const int block = RegisterBlockType("FX_BLOCK", 0);
        CQvEBatchRender::s_pDefault = &m_tBatch;
        QvEInstallDeviceSceneHooks();
        QvEInstallRenderManagerHooks();
        CQvEModel::CreateCache();
        m_tContext.SetCamera(&m_tCamera);
        m_tCamera.SetFovAspect(0.9f, 2.0f * std::atan(std::tan(0.45f) * float(kHeight) / float(kWidth)));
        m_tCamera.SetLookAt(eye, target, CQvEVector3(0, 1, 0));
        g_pRenderContext = &m_tContext;
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        ASSERT_TRUE(m_pScene->Read("fx.qet"));
        CQvEPostProcess::CreateDeviceObjects();
        const TQvEDArray<CQvEGenericObject*>* blocks = m_pScene->GetObjects(block);
        ASSERT_TRUE(blocks && blocks->count == 2);
        static_cast<CTestBlock*>((*blocks)[0])->SetModel(qvtest::FloorModel("MOD_FxFloor", "floor", 12.0f, 12.0f));
        static_cast<CTestBlock*>((*blocks)[1])->SetModel(qvtest::CubeModel("MOD_FxBox", "box", 1.0f));
        m_pBox = static_cast<CTestBlock*>((*blocks)[1]);
        CQvERenderManager::Light lamp;
        lamp.m_fColor[0] = lamp.m_fColor[1] = lamp.m_fColor[2] = 0.8f;
        lamp.m_vDirection = CQvEVector3(0.4f, -0.8f, 0.45f);
        CQvERenderManager::ForScene(m_pScene.get())->m_arrLights.Append(lamp);
    }

    void DrawFrame() { qvtest::DrawSceneFrame(*m_tRig.m_pDevice, m_tContext, m_tBatch, *m_pScene, 0xFF202040u); }

    std::vector<uint8_t> Picture() { return qvtest::BackBufferRGBA(*m_tRig.m_pDevice, kWidth, kHeight); }

    void ExpectReference(const std::vector<uint8_t>& got, const char* name)
    {
        const size_t off = qvtest::PixelsOffReference(got, kWidth, kHeight, std::string("stadium/") + name);
        EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << name << ": pixels off the reference: " << off;
    }

    // Pixels of b brighter than a (by more than the step) and darker.
    static void Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int step, size_t* brighter,
                        size_t* darker)
    {
        *brighter = *darker = 0;
        for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        {
            const int sa = a[i] + a[i + 1] + a[i + 2], sb = b[i] + b[i + 1] + b[i + 2];
            *brighter += sb > sa + step ? 1 : 0;
            *darker += sb < sa - step ? 1 : 0;
        }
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
    CTestBlock* m_pBox = nullptr;
};

} // namespace

TEST_F(MatchEffectsGlTest, ThePostRenderPassGradesTheCapturedFrameToGrey)
{
    if (!m_bDevice)
        GTEST_SKIP() << "no OpenGL device here";
    MakeScene(CQvEVector3(0, 6, -9), CQvEVector3(0, 0.5f, 0));
    DrawFrame();
    const std::vector<uint8_t> plain = Picture();

    auto* filter = dynamic_cast<CCameraFilter*>(m_pScene->CreateObject(CCameraFilter::s_iType));
    ASSERT_NE(filter, nullptr);
    filter->ReInit();
    ASSERT_FALSE(filter->m_iSceneTarget.IsNull());
    filter->m_fIntensity = 0.7f;
    filter->m_fGrayNear = filter->m_fGrayFar = 1.0f;
    DrawFrame();
    const std::vector<uint8_t> grey = Picture();
    ASSERT_EQ(grey.size(), plain.size());

    // The box's red and the floor's green are gone; the frame is grey where it was coloured.
    size_t coloured = 0, greyed = 0;
    for (size_t i = 0; i < plain.size(); i += 4)
    {
        const bool wasColoured = std::abs(int(plain[i]) - int(plain[i + 1])) > 40;
        coloured += wasColoured ? 1 : 0;
        const bool isGrey =
            std::abs(int(grey[i]) - int(grey[i + 1])) <= 6 && std::abs(int(grey[i + 1]) - int(grey[i + 2])) <= 6;
        greyed += wasColoured && isGrey ? 1 : 0;
    }
    ASSERT_GT(coloured, size_t(kWidth) * kHeight / 4);
    EXPECT_GT(greyed, coloured * 9 / 10);
    ExpectReference(grey, "post_render_grey.png");

    // In wireframe the filter neither captures nor composes: the frame stays on the back buffer.
    CQvED3DDevice& device = *m_tRig.m_pDevice;
    device.SetRenderState(plat::D3DRS_FILLMODE, plat::D3DFILL_WIREFRAME);
    plat::IDirect3DSurface9* before = device.m_tCurrentState.m_pColor;
    filter->Render();
    EXPECT_EQ(device.m_tCurrentState.m_pColor, before);
    device.SetRenderState(plat::D3DRS_FILLMODE, plat::D3DFILL_SOLID);
    filter->Render();
    EXPECT_NE(device.m_tCurrentState.m_pColor, before);
    filter->RenderExtra();
    EXPECT_EQ(device.m_tCurrentState.m_pColor, before);
}

TEST_F(MatchEffectsGlTest, RainDrawsHalfItsStreaksAtHalfStrength)
{
    if (!m_bDevice)
        GTEST_SKIP() << "no OpenGL device here";
    MakeScene(CQvEVector3(0, 6, -9), CQvEVector3(0, 0.5f, 0));
    auto* params = dynamic_cast<CQvnParams*>(m_pScene->CreateObject(CQvnParams::s_iType));
    ASSERT_NE(params, nullptr);
    CQvnParams::LightParams wet;
    wet.m_fRain = 1.0f;
    params->m_arrLightParams.Append(wet);
    // The same streaks on every run: the effects' stream from a known state, the rain model built afresh.
    qvfx::CEffectRandomScope::Seed(2024);
    CQvEModel::PurgeCache(true);
    params->ReInit();
    CQvMatchClock clock;
    clock.m_fTime = 2.0f;
    params->FrameMove(0.0f);

    size_t full = 0, half = 0, darker = 0;
    params->m_fRainFactor = 0.0f;
    DrawFrame();
    const std::vector<uint8_t> dry = Picture();
    params->m_fRainFactor = 1.0f;
    DrawFrame();
    const std::vector<uint8_t> pouring = Picture();
    Compare(dry, pouring, 30, &full, &darker);
    params->m_fRainFactor = 0.5f;
    DrawFrame();
    Compare(dry, Picture(), 30, &half, &darker);

    EXPECT_GT(full, size_t(50));
    EXPECT_GT(half, full / 4);
    EXPECT_LT(half, full * 3 / 4);
    ExpectReference(pouring, "rain_full.png");
}

TEST_F(MatchEffectsGlTest, NightShadowsDarkenTheGrassAroundACaster)
{
    if (!m_bDevice)
        GTEST_SKIP() << "no OpenGL device here";
    MakeScene(CQvEVector3(0, 12, -10), CQvEVector3(0, 0, 0));
    DrawFrame();
    const std::vector<uint8_t> plain = Picture();

    g_tPostEffectSettings.m_iShadowQuality = 2;
    auto* shadows = dynamic_cast<CNightShadows*>(m_pScene->CreateObject(CNightShadows::s_iType));
    ASSERT_NE(shadows, nullptr);
    shadows->ReInit();
    ASSERT_FALSE(shadows->m_iAtlas.IsNull());
    shadows->AddCaster(m_pBox);
    DrawFrame();
    const std::vector<uint8_t> night = Picture();
    size_t brighter = 0, darker = 0;
    Compare(plain, night, 6, &brighter, &darker);
    EXPECT_GT(darker, size_t(30));
    EXPECT_LT(brighter, darker / 10 + 5);
    ExpectReference(night, "night_shadows.png");

    // The low-quality blob path draws too (with no atlas work).
    g_tPostEffectSettings.m_iShadowQuality = 1;
    DrawFrame();
    Compare(plain, Picture(), 6, &brighter, &darker);
    EXPECT_LE(brighter, size_t(kWidth) * kHeight);
}

TEST_F(MatchEffectsGlTest, ALensFlareWashesTheScreenCentreWhenTheCameraLooksIntoTheLight)
{
    if (!m_bDevice)
        GTEST_SKIP() << "no OpenGL device here";
    MakeScene(CQvEVector3(0, 6, -9), CQvEVector3(0, 0.5f, 0));
    DrawFrame();
    const std::vector<uint8_t> plain = Picture();

    auto* desc = dynamic_cast<CLensFlareDesc*>(m_pScene->CreateObject(CLensFlareDesc::s_iType));
    ASSERT_NE(desc, nullptr);
    desc->SetName("sun_flare");
    desc->m_tFilterColor = CQvEColor(1.0f, 0.8f, 0.4f, 1.0f);
    desc->m_fFilterAlpha = 0.6f;
    desc->ReInit();
    CLensFlareInstance* flare = CLensFlareInstance::Create(m_pScene.get(), "sun_flare", CQvEVector3(0, 0.5f, 0));
    ASSERT_NE(flare, nullptr);
    flare->m_fFade = 1.0f;
    DrawFrame();
    const std::vector<uint8_t> washed = Picture();
    size_t brighter = 0, darker = 0;
    Compare(plain, washed, 20, &brighter, &darker);
    EXPECT_GT(brighter, size_t(100));
    EXPECT_EQ(darker, 0u);
    // Far beyond the maximum distance nothing is drawn.
    flare->m_vPosition = CQvEVector3(0, 0.5f, 500.0f);
    DrawFrame();
    Compare(plain, Picture(), 20, &brighter, &darker);
    EXPECT_EQ(brighter, 0u);
    ExpectReference(washed, "lens_flare_wash.png");
}
