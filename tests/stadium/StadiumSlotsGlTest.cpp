// A slot group of the stadium's build mode with two facilities, seen and lit
// by the stadium parameters of one level through the stadium view's own
// update, drawn on OpenGL and compared with a reference picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/QvEThreadPool.h"
#include "core/files/QvEFileManager.h"
#include "render/FrameTestSupport.h"
#include "render/RenderTestSupport.h"
#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"
#include "scene/QvESceneHooks.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "stadium/LightDir.h"
#include "stadium/QvnStadiumParams.h"
#include "stadium/QvnStadiumScene.h"
#include "stadium/QvnStadiumSlotGroup.h"

namespace {

constexpr UINT kWidth = 160;
constexpr UINT kHeight = 120;

std::string ProgramPath(const std::string& path)
{
    std::string p = path + "/";
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

class StadiumSlotsGlTest : public qvtest::CFrameTest
{
protected:
    void SetUp() override
    {
        qvtest::CFrameTest::SetUp();
        const std::string game = ProgramPath(std::string(QV_SOURCE_DIR) + "/game");
        CQvEFileManager::SetDirectory(game.c_str(), false);
        SetModelDataRoot(game.c_str());
    }
    void TearDown() override
    {
        CQvEModel::PurgeCache(true);
        SetModelDataRoot("");
        CQvEFileManager::SetDirectory(ProgramPath(std::filesystem::temp_directory_path().string()).c_str(), false);
        qvtest::CFrameTest::TearDown();
    }
};

void DrawTree(CQvE3DObject* object)
{
    object->m_tModel.RenderObject(object, object->m_fOpacity, 11, nullptr);
    for (CQvE3DObject* child = object->m_pFirstChild; child; child = child->m_pNextSibling)
        DrawTree(child);
}

std::vector<uint8_t> DrawFrames(CQvED3DDevice& device, qvtest::SFrameRig& frame, CQvnStadiumSlotGroup& group);

// The group from above and in front, lit by one light of that colour.
std::vector<uint8_t> DrawSlots(CQvED3DDevice& device, const CQvEColor& light, bool highlight)
{
    qvtest::SFrameRig frame;
    frame.camera.SetAspect(float(kWidth) / float(kHeight));
    CQvnStadiumScene view(nullptr);
    CQvEScene& scene = view.GetScene();
    scene.MakeCurrent();
    auto* params = dynamic_cast<CQvnStadiumParams*>(scene.CreateObject(CQvnStadiumParams::s_iType));
    if (!params)
        return {};
    CQvnStadiumParams::Camera camera;
    camera.m_vPos = CQvEVector3(30.0f, 45.0f, 30.0f);
    camera.m_vTarget = CQvEVector3(30.0f, 0.0f, -6.0f);
    camera.m_fFov = 0.9f;
    params->m_arrCamerasInfo.Append(camera);
    CQvnStadiumParams::LightDir sun;
    sun.m_fLightYaw = 1.2f;
    sun.m_fLightPitch = -0.9f;
    sun.m_tLightColor = light;
    params->m_arrLightsDirInfo.Append(sun);
    params->m_tLightAmbientInfo = CQvEColor(0.25f, 0.25f, 0.25f, 1.0f);

    CQvnStadiumSlotGroup group(nullptr, 1, 5);
    auto* parking = new CQvnStadiumFacility(CQvEString("parking"), 1);
    auto* pool = new CQvnStadiumFacility(CQvEString("dep_piscina"), 0);
    group.SetFacilityAt(parking, 0);
    group.SetFacilityAt(pool, 3);
    parking->SetHighlight(highlight);
    // The view's own update sets the camera, the lights and the ambient term.
    view.ApplyStadiumParams(true);
    scene.MakeCurrent();
    scene.FrameMove(1.0f / 60.0f);
    const TQvEDArray<CQvEGenericObject*>* lights = scene.GetObjects(CLightDir::s_iType);
    EXPECT_TRUE(lights && lights->count == 1);
    if (lights && lights->count)
        if (const auto* made = dynamic_cast<const CLightDir*>((*lights)[0]))
        {
            EXPECT_FLOAT_EQ(made->m_tColor.r, light.r);
            EXPECT_FLOAT_EQ(made->m_fPitch, -0.9f);
            EXPECT_TRUE(made->m_bSolar);
        }
    const float nearBefore = frame.camera.m_fNear, farBefore = frame.camera.m_fFar;
    const float factorBefore = g_tAppView.m_fEyeDistMaxInv;
    std::vector<uint8_t> picture;
    {
        // The view points the current camera while it draws.
        CQvnStadiumScene::CViewScope scope(view);
        const CQvEVector3 eye = frame.camera.GetWorldPosition();
        EXPECT_FLOAT_EQ(eye.y, 45.0f);
        EXPECT_FLOAT_EQ(frame.camera.m_fFar, CQvnStadiumScene::kFar);
        EXPECT_FLOAT_EQ(g_tAppView.m_fEyeDistMaxInv, CQvnStadiumScene::kCameraFactor);
        picture = DrawFrames(device, frame, group);
    }
    // Handed back: the game's camera planes and factor as they were.
    EXPECT_FLOAT_EQ(frame.camera.m_fNear, nearBefore);
    EXPECT_FLOAT_EQ(frame.camera.m_fFar, farBefore);
    EXPECT_FLOAT_EQ(g_tAppView.m_fEyeDistMaxInv, factorBefore);
    EXPECT_NE(frame.camera.GetWorldPosition().y, 45.0f);
    CQvEScene::s_pCurrent = nullptr;
    return picture;
}

std::vector<uint8_t> DrawFrames(CQvED3DDevice& device, qvtest::SFrameRig& frame, CQvnStadiumSlotGroup& group)
{
    // The textures are read on the texture pool: the second frame has them.
    for (int pass = 0; pass < 2; ++pass)
    {
        device.m_pDevice->Clear(0, nullptr, plat::D3DCLEAR_TARGET | plat::D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
        device.m_pDevice->BeginScene();
        frame.context.BeginFrameScissor();
        frame.context.BeginFrameCamera();
        DrawTree(&group);
        frame.context.PopCamera();
        frame.context.PopScissor();
        frame.main.m_iSortMode = 1;
        frame.main.BatchRender(0, CQvEMatrix(), 3);
        device.m_pDevice->EndScene();
        CQvETexture::GetPool().WaitAllDone();
    }
    return qvtest::BackBufferRGBA(device, kWidth, kHeight);
}

size_t RedPixels(const std::vector<uint8_t>& rgba)
{
    size_t n = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        n += rgba[i] > 100 && rgba[i + 1] < 60 && rgba[i + 2] < 60 ? 1 : 0;
    return n;
}

} // namespace

TEST_F(StadiumSlotsGlTest, SlotsAndFacilitiesLitByTheLevelsParametersMatchTheReference)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    ASSERT_GE(CQvnStadiumParams::s_iType, 0);
    const std::vector<uint8_t> lit = DrawSlots(*rig.m_pDevice, CQvEColor(1.0f, 1.0f, 0.9f, 1.0f), false);
    const std::vector<uint8_t> hovered = DrawSlots(*rig.m_pDevice, CQvEColor(1.0f, 1.0f, 0.9f, 1.0f), true);
    ASSERT_EQ(lit.size(), size_t(kWidth) * kHeight * 4);
    ASSERT_EQ(hovered.size(), lit.size());

    // Something is drawn, and the level's light is what lights it.
    size_t drawn = 0;
    for (size_t i = 0; i < lit.size(); i += 4)
        drawn += lit[i] != 0x20 || lit[i + 1] != 0x20 || lit[i + 2] != 0x20 ? 1 : 0;
    EXPECT_GT(drawn, size_t(kWidth) * kHeight / 10);
    // The slots' grass shows between the white lines.
    size_t grass = 0;
    for (size_t i = 0; i < lit.size(); i += 4)
        grass += lit[i + 1] > lit[i] + 20 && lit[i + 1] > lit[i + 2] + 20 ? 1 : 0;
    EXPECT_GT(grass, size_t(kWidth) * kHeight / 20);
    // The highlighted facility turns red.
    EXPECT_GT(RedPixels(hovered), RedPixels(lit) + 20);

    const size_t off = qvtest::PixelsOffReference(lit, kWidth, kHeight, "stadium/slot_group.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
}
