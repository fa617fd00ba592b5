// A frame drawn on OpenGL before a lost device and after the application's
// own recoveries (release, reset, make again) is the same picture: every
// owner of a default-pool buffer fills it again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/QvnApplication.h"
#include "registry/QvEProperties.h"
#include "render/FrameTestSupport.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvEPostProcess.h"
#include "render/QvERenderManager.h"
#include "render/RenderTestSupport.h"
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

constexpr UINT kWidth = 64;
constexpr UINT kHeight = 48;

// An orange lit card and a blue one, side by side in front of the camera.
const char kScene[] =
    "SHADER\n{\n\tstring name \"orange\"\n\tresource_ex_effect effect \"Lit\" { vector4 g_vDiffuse { 1.0 0.5 0.0 1.0 "
    "} }\n}\n"
    "SHADER\n{\n\tstring name \"blue\"\n\tresource_ex_effect effect \"Lit\" { vector4 g_vDiffuse { 0.0 0.3 1.0 1.0 } "
    "}\n}\n"
    "LOSS_BLOCK\n{\n\tstring name \"left\"\n\tvector3 pos { -1.2 0.0 10.0 }\n}\n"
    "LOSS_BLOCK\n{\n\tstring name \"right\"\n\tvector3 pos { 1.2 0.5 9.0 }\n}\n";

// The engine application on the test's device; the device and the registry stay the test's.
class CLossApp : public CQvnApplication
{
public:
    explicit CLossApp(CQvED3DDevice* device) : CQvnApplication("Test", nullptr, "/NOTRACE")
    {
        ResetFpuControl();
        m_pDevice = device;
        m_bFullScreen = false;
    }
    ~CLossApp() override
    {
        m_pDevice = nullptr;
        g_pQvEProperties = nullptr;
    }
};

using AppDeviceLossTest = qvtest::CFrameTest;

// The application's frame, read back.
std::vector<uint8_t> Picture(qvtest::SFrameRig& frame, CQvED3DDevice& d, CQvEScene& scene)
{
    frame.Draw(d, scene);
    return qvtest::BackBufferRGBA(d, kWidth, kHeight);
}

// Pixels farther than a rounding step from the other picture.
size_t PixelsOff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t off = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 2)
            {
                ++off;
                break;
            }
    return off;
}

} // namespace

TEST_F(AppDeviceLossTest, FiveRecoveriesDrawTheSamePicture)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    CPackageFixture files;
    files.Dir().Write("Effects/Lit.qobj", qvtest::kLitEffect);
    files.Dir().Write("loss.qet", kScene);
    const int block = RegisterBlockType("LOSS_BLOCK", 0);

    qvtest::SFrameRig frame;
    auto app = std::make_unique<CLossApp>(rig.m_pDevice.get());
    g_bAppActive = true;
    {
        CQvEScene scene;
        ASSERT_TRUE(scene.Read("loss.qet"));
        const TQvEDArray<CQvEGenericObject*>* blocks = scene.GetObjects(block);
        ASSERT_TRUE(blocks && blocks->count == 2);
        static_cast<CTestBlock*>((*blocks)[0])->SetModel(qvtest::Card("MOD_LossLeft", "orange"));
        static_cast<CTestBlock*>((*blocks)[1])->SetModel(qvtest::Card("MOD_LossRight", "blue"));
        qvtest::SFrameRig::AddSun(scene, 0.8f);

        const std::vector<uint8_t> before = Picture(frame, *rig.m_pDevice, scene);
        ASSERT_EQ(before.size(), size_t(kWidth) * kHeight * 4);
        // Both cards show: the picture is not the clear colour alone.
        size_t lit = 0;
        for (size_t i = 0; i < before.size(); i += 4)
            lit += before[i] != 0x20 || before[i + 1] != 0x20 || before[i + 2] != 0x20;
        ASSERT_GT(lit, size_t(kWidth) * kHeight / 20);

        for (int round = 0; round < 5; ++round)
        {
            // Lost as a device is lost, recovered as the idle turn recovers it.
            plat::SimulateDeviceLost(rig.m_pDevice->m_pDevice);
            rig.m_pDevice->m_bLost = true;
            for (int turn = 0; turn < 5 && rig.m_pDevice->m_bLost; ++turn)
                app->RestoreFromDeviceLost();
            ASSERT_FALSE(rig.m_pDevice->m_bLost) << "round " << round;
            const std::vector<uint8_t> after = Picture(frame, *rig.m_pDevice, scene);
            EXPECT_EQ(PixelsOff(before, after), 0u) << "round " << round;
        }
        // The resets made the post effects' shaders in this scene: they go with it.
        for (CQvEShader& shader : CQvEPostProcess::Get().m_aStoreShaders)
            shader = CQvEShader();
    }
    CQvEProperties* registry = g_pQvEProperties;
    app.reset();
    g_pQvEProperties = registry;
}
