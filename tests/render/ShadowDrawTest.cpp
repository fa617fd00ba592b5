// The two shadow pipelines switched on and drawn on OpenGL: a box floating
// over a floor darkens it by stencil volumes of a point light, and by its
// silhouette projected from the shadow atlas. Each frame is compared with a
// reference picture and with a few pixels worked out by hand.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "registry/RegistrySupport.h"
#include "render/QvEAdvancedShadows.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvEPostProcess.h"
#include "render/QvERenderManager.h"
#include "render/QvEShader.h"
#include "render/QvEShaderConstants.h"
#include "render/ShadowEngine.h"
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

const char kLitEffect[] =
    "EFFECT\n{\n\tproperty_struct constants { array<property_instance> properties { { \"vector4\" \"g_vDiffuse\" } } "
    "}\n"
    "\tarray<technique> techniques { { array<pass> pass { { shader_fragment ps_fragment { string source "
    "\"void LitPS(out float4 vDiffuse) { vDiffuse = g_vDiffuse; }\" } } } } }\n}\n";

// A grey floor and an orange box, lit from straight above (the floor's 0.8 comes out at 204).
const char kScene[] =
    "SHADER\n{\n\tstring name \"floor\"\n\tresource_ex_effect effect \"Lit\" { vector4 g_vDiffuse { 0.8 0.8 0.8 1.0 } "
    "}\n}\n"
    "SHADER\n{\n\tstring name \"box\"\n\tresource_ex_effect effect \"Lit\" { vector4 g_vDiffuse { 1.0 0.5 0.0 1.0 } "
    "}\n}\n"
    "SHADOW_BLOCK\n{\n\tstring name \"floor\"\n\tvector3 pos { 0.0 0.0 0.0 }\n}\n"
    "SHADOW_BLOCK\n{\n\tstring name \"box\"\n\tvector3 pos { 0.0 1.0 0.0 }\n}\n";

std::string GameEffect(const char* name)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/game/Effects/" + name + ".qobj");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Appends a quad wound so that its face normal (p1 - p0) x (p2 - p1) is `normal`.
void AddQuad(CQvESubModel& m, const CQvEVector3& centre, const CQvEVector3& normal, const CQvEVector3& u,
             const CQvEVector3& v)
{
    const uint32_t base = m.m_arrPositions.count;
    const CQvEVector3 corners[4] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
    for (const CQvEVector3& c : corners)
    {
        m.m_arrPositions.Append(c);
        m.m_arrNormals.Append(normal);
    }
    const CQvEVector3 e1 = corners[1] - corners[0], e2 = corners[2] - corners[1];
    const CQvEVector3 n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
    const bool same = n.x * normal.x + n.y * normal.y + n.z * normal.z > 0.0f;
    const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
    for (uint32_t i : same ? order : flipped)
        m.m_arrIndices.Append(base + i);
}

CQvEModel MakeModel(const char* key, const char* shader, bool box)
{
    CQvEModel model = CQvEModel::Load("", key);
    CQvEModelResource& res = *model.GetResource();
    res.m_tMesh.Clear();
    res.m_arrGroups.SetCount(0);
    CQvESubModel& m = res.m_tMesh;
    if (box)
    {
        // A closed unit cube about the object's origin.
        const CQvEVector3 axes[3] = {CQvEVector3(1, 0, 0), CQvEVector3(0, 1, 0), CQvEVector3(0, 0, 1)};
        for (int a = 0; a < 3; ++a)
            for (float sign : {1.0f, -1.0f})
            {
                const CQvEVector3 n = axes[a] * sign;
                AddQuad(m, n * 0.5f, n, axes[(a + 1) % 3] * 0.5f, axes[(a + 2) % 3] * 0.5f);
            }
    }
    else
        AddQuad(m, CQvEVector3(0, 0, 0), CQvEVector3(0, 1, 0), CQvEVector3(4, 0, 0), CQvEVector3(0, 0, 4));
    model.CloseGroup(shader);
    res.ComputeBounds();
    return model;
}

std::vector<uint8_t> BackBufferRGBA(CQvED3DDevice& d) { return qvtest::BackBufferRGBA(d, kWidth, kHeight); }

// Counts pixels further than 8 steps from the reference picture in any channel.
size_t PixelsOffReference(const std::vector<uint8_t>& got, const char* file)
{
    const std::string reference = std::string(QV_TEST_FIXTURES) + "/render/" + file;
    int w = 0, h = 0, channels = 0;
    stbi_uc* expected = stbi_load(reference.c_str(), &w, &h, &channels, 4);
    if (!expected || w != int(kWidth) || h != int(kHeight) || got.size() != size_t(w) * h * 4)
    {
        stbi_image_free(expected);
        return got.size();
    }
    size_t off = 0;
    for (size_t i = 0; i < got.size(); i += 4)
    {
        bool near = true;
        for (size_t c = 0; c < 3; ++c)
            near = near && std::abs(int(got[i + c]) - int(expected[i + c])) <= 8;
        off += near ? 0 : 1;
    }
    stbi_image_free(expected);
    return off;
}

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
        m_tFiles.Dir().Write("Effects/Lit.qobj", kLitEffect);
        for (const char* name : {"shadow_volume", "shadow_volume_dark", "Shadow1", "Shadow3"})
            m_tFiles.Dir().Write(std::string("Effects/") + name + ".qobj", GameEffect(name));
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
        m_pFloor->SetModel(MakeModel("MOD_ShadowFloor", "floor", false));
        m_pBox->SetModel(MakeModel("MOD_ShadowBox", "box", true));
        CQvERenderManager::Light sun;
        sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = 0.5f;
        sun.m_vDirection = CQvEVector3(0, -1, 0);
        CQvERenderManager::ForScene(&scene)->m_arrLights.Append(sun);
        return true;
    }

    // The main pass as the application draws it, up to the scene's render.
    void BeginFrame(CQvEScene& scene)
    {
        m_tRig->m_pDevice->Clear(0, nullptr, plat::D3DCLEAR_TARGET | plat::D3DCLEAR_ZBUFFER | plat::D3DCLEAR_STENCIL,
                                 0xFF202020u, 1.0f, 0);
        m_tContext.BeginFrameScissor();
        m_tContext.BeginFrameCamera();
        m_tBatch.m_iSortMode = 2;
        scene.Render();
    }

    void EndFrame()
    {
        m_tContext.PopCamera();
        m_tContext.PopScissor();
        for (int mode : {2, 1, 1, 1})
        {
            m_tBatch.m_iSortMode = mode;
            m_tBatch.BatchRender(0, CQvEMatrix(), 3);
        }
    }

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

    void Keep(const std::vector<uint8_t>& frame, const char* name)
    {
        // QV_WRITE_FRAME=<folder> keeps the frames as pictures to look at.
        if (const char* out = std::getenv("QV_WRITE_FRAME"))
            stbi_write_png((std::string(out) + "/" + name).c_str(), int(kWidth), int(kHeight), 4, frame.data(),
                           int(kWidth) * 4);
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
    m_tFiles.Dir().Write("shadows.qet", kScene);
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
        frame = BackBufferRGBA(*m_tRig.m_pDevice);
    }
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
    Keep(frame, "shadow_volumes.png");
    // The box's top at 1.5 throws its shadow to 0.67 from the centre (the box itself hides the floor
    // beyond z = -0.21); the darkening quad's alpha is the light's grey 1 x 0.5 x intensity 1.
    EXPECT_NEAR(FloorRed(frame, 0.0f, -1.2f), 204, 4);
    EXPECT_NEAR(FloorRed(frame, 0.0f, -0.5f), 102, 4);
    EXPECT_NEAR(FloorRed(frame, 1.5f, 0.0f), 204, 4);
    const size_t off = PixelsOffReference(frame, "shadow_volumes.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
}

TEST_F(ShadowDrawTest, ProjectedShadowFallsUnderTheBox)
{
    if (!Prepare())
        GTEST_SKIP() << "no OpenGL device here";
    m_tFiles.Dir().Write("shadows.qet", kScene);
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
        frame = BackBufferRGBA(*m_tRig.m_pDevice);
    }
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight * 4);
    Keep(frame, "projected_shadow.png");
    // The silhouette seen from 20 above the box covers its footprint (0.54 from the centre); the
    // receiver shader darkens by 0.6 of the atlas: 204 x 0.4, a little less near the soft edge.
    EXPECT_NEAR(FloorRed(frame, 0.0f, -1.2f), 204, 4);
    EXPECT_NEAR(FloorRed(frame, 0.0f, -0.35f), 82, 10);
    EXPECT_NEAR(FloorRed(frame, 1.5f, 0.0f), 204, 4);
    const size_t off = PixelsOffReference(frame, "projected_shadow.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
}
