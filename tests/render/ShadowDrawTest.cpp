// The two shadow pipelines switched on and drawn on OpenGL: a box floating
// over a floor darkens it by stencil volumes of a point light, and by its
// silhouette projected from the shadow atlas. Each frame is compared with a
// reference picture and with a few pixels worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "render/shadows/QvEAdvancedShadows.h"
#include "render/shadows/ShadowEngine.h"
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

constexpr UINT kWidth = 64;
constexpr UINT kHeight = 48;

// A grey floor and an orange box, lit from straight above (the floor's 0.8 comes out at 204).
const char kSceneShadowDraw[] =
    "SHADER\n{\n\tstring name \"floor\"\n\tresource_ex_effect effect \"Lit\" { vector4 g_vDiffuse { 0.8 0.8 0.8 1.0 } "
    "}\n}\n"
    "SHADER\n{\n\tstring name \"box\"\n\tresource_ex_effect effect \"Lit\" { vector4 g_vDiffuse { 1.0 0.5 0.0 1.0 } "
    "}\n}\n"
    "SHADOW_BLOCK\n{\n\tstring name \"floor\"\n\tvector3 pos { 0.0 0.0 0.0 }\n}\n"
    "SHADOW_BLOCK\n{\n\tstring name \"box\"\n\tvector3 pos { 0.0 1.0 0.0 }\n}\n";

class ShadowDrawTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_tSavedHooks = g_tSceneHooks;
        m_pSavedBatch = CQvEBatchRender::s_pDefault;
        m_pSavedContext = g_pRenderContext;
    }
    void TearDown() override
    {
        CQvEShadowEngine::s_pGlobal = nullptr;
        g_pRenderContext = m_pSavedContext;
        CQvEBatchRender::s_pDefault = m_pSavedBatch;
        g_tSceneHooks = m_tSavedHooks;
        g_tSceneCommon.Clear();
        CQvEScene::s_pCurrent = nullptr;
        g_uShaderContextKey = 0;
        g_tShaderGlobals = SQvEShaderGlobals{};
        CQvEPostProcess::Get().ReleaseTargets();
        RegistryTest::TearDown();
    }

    // Device, files, scene objects and camera; false when there is no OpenGL here.
    bool Prepare()
    {
        if (!m_tRig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
            return false;
        CQvEPostProcess::Get().ReleaseTargets();
        CQvEPostProcess::CreateDeviceObjects();
        m_tFiles.Dir().Write("Effects/Lit.qobj", qvtest::kLitEffect);
        for (const char* name : {"shadow_volume", "shadow_volume_dark", "Shadow1", "Shadow3"})
            m_tFiles.Dir().Write(std::string("Effects/") + name + ".qobj",
                                 qvtest::GameFileText(std::string("Effects/") + name + ".qobj"));
        m_iBlock = RegisterBlockType("SHADOW_BLOCK", 0);
        CQvEBatchRender::s_pDefault = &m_tBatch;
        QvEInstallDeviceSceneHooks();
        QvEInstallRenderManagerHooks();
        CQvEModel::CreateCache();
        m_tContext.SetCamera(&m_tCamera);
        m_tCamera.SetFovAspect(1.2f, 0.9f);
        m_tCamera.SetLookAt(CQvEVector3(0, 10, -6), CQvEVector3(0, 0, 0.5f), CQvEVector3(0, 1, 0));
        g_pRenderContext = &m_tContext;
        return true;
    }

    // Reads the scene, places the floor and the box, and lights them from straight above.
    bool ReadScene(CQvEScene& scene)
    {
        if (!scene.Read("shadows.qet"))
            return false;
        const TQvEDArray<CQvEGenericObject*>* blocks = scene.GetObjects(m_iBlock);
        if (!blocks || blocks->count != 2)
            return false;
        m_pFloor = static_cast<CTestBlock*>((*blocks)[0]);
        m_pBox = static_cast<CTestBlock*>((*blocks)[1]);
        m_pFloor->SetModel(qvtest::FloorModel("MOD_ShadowFloor", "floor", 4.0f, 4.0f));
        m_pBox->SetModel(qvtest::CubeModel("MOD_ShadowBox", "box", 0.5f));
        CQvERenderManager::Light sun;
        sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = 0.5f;
        sun.m_vDirection = CQvEVector3(0, -1, 0);
        CQvERenderManager::ForScene(&scene)->m_arrLights.Append(sun);
        return true;
    }

    // The main pass as the application draws it, up to the scene's render.
    void BeginFrame(CQvEScene& scene)
    {
        qvtest::BeginSceneFrame(*m_tRig.m_pDevice, m_tContext, m_tBatch, scene, 0xFF202020u,
                                plat::D3DCLEAR_TARGET | plat::D3DCLEAR_ZBUFFER | plat::D3DCLEAR_STENCIL);
    }

    void EndFrame() { qvtest::EndSceneFrame(m_tContext, m_tBatch); }

    // The pixel that a floor point falls on.
    void FloorPixel(float x, float z, UINT& px, UINT& py)
    {
        m_tCamera.UpdateView();
        m_tCamera.UpdateProjection();
        const CQvEMatrix m = m_tCamera.m_mView * m_tCamera.m_mProjection;
        const float cx = x * m.m[0][0] + z * m.m[2][0] + m.m[3][0];
        const float cy = x * m.m[0][1] + z * m.m[2][1] + m.m[3][1];
        const float cw = x * m.m[0][3] + z * m.m[2][3] + m.m[3][3];
        px = UINT((cx / cw * 0.5f + 0.5f) * float(kWidth));
        py = UINT((0.5f - cy / cw * 0.5f) * float(kHeight));
    }

    // The floor's brightness at a point (red channel) in the frame.
    int FloorRed(const std::vector<uint8_t>& frame, float x, float z)
    {
        UINT px = 0, py = 0;
        FloorPixel(x, z, px, py);
        EXPECT_LT(px, kWidth);
        EXPECT_LT(py, kHeight);
        if (px >= kWidth || py >= kHeight)
            return -1;
        return frame[(size_t(py) * kWidth + px) * 4];
    }

    void ExpectReference(const std::vector<uint8_t>& frame, const char* name)
    {
        const size_t off = qvtest::PixelsOffReference(frame, kWidth, kHeight, std::string("render/") + name);
        EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << name << ": pixels off the reference: " << off;
    }

    SQvESceneHooks m_tSavedHooks;
    CQvEBatchRender* m_pSavedBatch = nullptr;
    CQvERenderContext* m_pSavedContext = nullptr;
    qvtest::CDeviceRig m_tRig;
    CPackageFixture m_tFiles;
    int m_iBlock = -1;
    CQvEBatchRender m_tBatch{2};
    CQvERenderContext m_tContext;
    CQvECamera m_tCamera;
    CTestBlock* m_pFloor = nullptr;
    CTestBlock* m_pBox = nullptr;
};

} // namespace

TEST_F(ShadowDrawTest, PointLightVolumesDarkenTheFloorUnderTheBox)
{
    if (!Prepare())
        GTEST_SKIP() << "no OpenGL device here";
    m_tFiles.Dir().Write("shadows.qet", kSceneShadowDraw);
    std::vector<uint8_t> frame;
    {
        CQvEScene scene;
        ASSERT_TRUE(ReadScene(scene));
        CQvEAdvancedShadows volumes;
        volumes.PrepareVolumeShaders();
        BeginFrame(scene);
        // A white point light 6 above the floor, darkening by half where the stencil count is not 0.
        CQvERenderManager::Light point;
        point.m_uType = 1;
        point.m_fColor[0] = point.m_fColor[1] = point.m_fColor[2] = 1.0f;
        point.m_vPosition = CQvEVector3(0, 6, 0);
        point.m_fRange = 20.0f;
        // As the advanced-shadows pass runs it: after the main pass, with a clear context key.
        const uint32_t key = g_uShaderContextKey;
        g_uShaderContextKey = 0;
        volumes.RenderLightVolumes(CQvETexture(), point, 0.5f);
        g_uShaderContextKey = key;
        EndFrame();
        // The box's volume mesh: 36 corners, 36 + 72 indices (coplanar diagonals not bridged).
        const CQvEModelResource* box = m_pBox->m_tModel.GetResource();
        ASSERT_TRUE(box && box->m_pShadowModel && box->m_pShadowModel->GetResource());
        EXPECT_EQ(box->m_pShadowModel->GetResource()->m_tMesh.m_arrPositions.count, 36u);
        EXPECT_EQ(box->m_pShadowModel->GetResource()->m_tMesh.m_arrIndices.count, 108u);
        frame = qvtest::BackBufferRGBA(*m_tRig.m_pDevice, kWidth, kHeight);
    }
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
    // The box's top at 1.5 throws its shadow to 0.67 from the centre (the box itself hides the floor
    // beyond z = -0.21); the darkening quad's alpha is the light's grey 1 x 0.5 x intensity 1.
    EXPECT_NEAR(FloorRed(frame, 0.0f, -1.2f), 204, 4);
    EXPECT_NEAR(FloorRed(frame, 0.0f, -0.5f), 102, 4);
    EXPECT_NEAR(FloorRed(frame, 1.5f, 0.0f), 204, 4);
    ExpectReference(frame, "shadow_volumes.png");
}

TEST_F(ShadowDrawTest, ProjectedShadowFallsUnderTheBox)
{
    if (!Prepare())
        GTEST_SKIP() << "no OpenGL device here";
    m_tFiles.Dir().Write("shadows.qet", kSceneShadowDraw);
    std::vector<uint8_t> frame;
    {
        CQvEScene scene;
        ASSERT_TRUE(ReadScene(scene));
        CShadowEngine engine;
        CQvEShadowEngine::s_pGlobal = &engine;
        // Light straight above each caster.
        engine.Init(1);
        ASSERT_TRUE(engine.m_uState & CQvEShadowEngine::STATE_ENABLED);
        // Plain objects do not cast by default; this box does.
        m_pBox->m_tShadowLink.m_uFlags |= CQvEShadowLink::CASTS | CQvEShadowLink::CASTS_CACHED;
        BeginFrame(scene);
        ASSERT_TRUE(engine.m_uState & CQvEShadowEngine::STATE_IN_PASS);
        engine.AddCaster(m_pBox);
        engine.AddPlane(CQvEPlane(0.0f, 1.0f, 0.0f, 0.0f));
        CQvEPushCamera* pass = m_tContext.GetTopCamera();
        ASSERT_TRUE(pass && pass->m_arrObjects.count == 1 && pass->m_arrPlanes.count == 1);
        // The pass's end draws the shadows and empties the lists.
        EndFrame();
        EXPECT_EQ(pass->m_arrObjects.count, 0u);
        EXPECT_GT(m_pBox->m_tShadowLink.GetPush().m_fProjectedSize, 0.0f);
        frame = qvtest::BackBufferRGBA(*m_tRig.m_pDevice, kWidth, kHeight);
    }
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
    // The silhouette seen from 20 above the box covers its footprint (0.54 from the centre); the
    // receiver shader darkens by 0.6 of the atlas: 204 x 0.4, a little less near the soft edge.
    EXPECT_NEAR(FloorRed(frame, 0.0f, -1.2f), 204, 4);
    EXPECT_NEAR(FloorRed(frame, 0.0f, -0.35f), 82, 10);
    EXPECT_NEAR(FloorRed(frame, 1.5f, 0.0f), 204, 4);
    ExpectReference(frame, "projected_shadow.png");
}
