// A dressed player in his outfield and his goalkeeper kit, drawn on OpenGL
// and compared with reference pictures; the same player through the match's
// camera filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/QvEThreadPool.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "render/FrameTestSupport.h"
#include "render/QvEContextKey.h"
#include "render/QvEPostProcess.h"
#include "render/RenderTestSupport.h"
#include "render/textures/QvETexture.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "stadium/CameraFilter.h"

namespace {

constexpr UINT kWidthSoccerPlayerModelGl = 96;
constexpr UINT kHeightSoccerPlayerModelGl = 128;

class QvSoccerPlayerModelGlTest : public qvtest::CFrameTest
{
protected:
    void SetUp() override
    {
        qvtest::CFrameTest::SetUp();
        qvtest::UseGameFolder();
    }
    void TearDown() override
    {
        for (CQvEShader& shader : CQvEPostProcess::Get().m_aStoreShaders)
            shader.Release();
        CQvEPostProcess::Get().ReleaseTargets();
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        qvtest::CFrameTest::TearDown();
    }
};

const char* const kHome[3] = {"KitPlayerTemplateAA", "KitPlayerTemplateAA", "KitPlayerTemplateAA"};
const uint32_t kHomeColours[9] = {0xFFD01010, 0xFFFFFFFF, 0xFF101010, 0xFFFFFFFF, 0xFFD01010,
                                  0xFF101010, 0xFFD01010, 0xFFD01010, 0xFF101010};

// The player from the front, lit from behind the camera, in the kit's look; with `filtered`, through the
// camera filter's captured scene at its resting look (no grey, no contrast).
std::vector<uint8_t> DrawPlayer(CQvED3DDevice& device, bool keeper, bool filtered = false)
{
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    CQvERenderManager::Light sun;
    sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = 0.9f;
    sun.m_vDirection = CQvEVector3(0.0f, -0.4f, -1.0f);
    CQvERenderManager::ForScene(&scene)->m_arrLights.Append(sun);
    const char* templates[3];
    uint32_t colours[9];
    if (keeper)
        CQvSoccerPlayer::GetGoalkeeperLayout(2, templates, colours);
    else
    {
        std::memcpy(templates, kHome, sizeof(templates));
        std::memcpy(colours, kHomeColours, sizeof(colours));
    }
    const CQvEModel dressed =
        CQvSoccerPlayer::BuildPlayerModel(templates, colours, 1, 2, 2, 8, keeper, 0xFF000000u, "Jugador.qom");
    auto* body = dynamic_cast<CQvSoccerPlayerModel*>(scene.CreateObject(CQvSoccerPlayerModel::s_iType));
    if (!body)
        return {};
    body->SetModelWithChildren(dressed);
    body->SetPosition(CQvEVector3(0.0f, 0.0f, 0.0f));
    // As the match adds him: adopted by the scene and filed with its objects.
    scene.InsertInContainer(body);
    if (filtered)
    {
        CQvEPostProcess::CreateDeviceObjects();
        auto* filter = dynamic_cast<CCameraFilter*>(scene.CreateObject(CCameraFilter::s_iType));
        if (!filter)
            return {};
        filter->ReInit();
        filter->m_fIntensity = 0.7f;
    }
    frame.camera.SetFovAspect(
        0.9f, 2.0f * std::atan(std::tan(0.45f) * float(kHeightSoccerPlayerModelGl) / float(kWidthSoccerPlayerModelGl)));
    frame.camera.SetLookAt(CQvEVector3(0.0f, 0.9f, 2.6f), CQvEVector3(0.0f, 0.85f, 0.0f), CQvEVector3(0, 1, 0));
    // Textures are read on the texture pool: the second frame has them.
    frame.Draw(device, scene);
    CQvETexture::GetPool().WaitAllDone();
    frame.Draw(device, scene);
    std::vector<uint8_t> picture =
        qvtest::BackBufferRGBA(device, kWidthSoccerPlayerModelGl, kHeightSoccerPlayerModelGl);
    CQvEScene::s_pCurrent = nullptr;
    g_uShaderContextKey = 0;
    return picture;
}

size_t RedPixels(const std::vector<uint8_t>& rgba)
{
    size_t red = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        red += rgba[i] > rgba[i + 1] + 60 ? 1 : 0;
    return red;
}

TEST_F(QvSoccerPlayerModelGlTest, APlayerInHisOutfieldAndGoalkeeperKitsMatchesTheReferences)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidthSoccerPlayerModelGl, kHeightSoccerPlayerModelGl))
        GTEST_SKIP() << "no OpenGL device here";
    const std::vector<uint8_t> home = DrawPlayer(*rig.m_pDevice, false);
    const std::vector<uint8_t> keeper = DrawPlayer(*rig.m_pDevice, true);
    ASSERT_EQ(home.size(), size_t(kWidthSoccerPlayerModelGl) * kHeightSoccerPlayerModelGl * 4);
    ASSERT_EQ(keeper.size(), home.size());
    // The kits differ on the picture: red home shirts, a green goalkeeper.
    size_t red = 0, green = 0;
    for (size_t i = 0; i < size_t(kWidthSoccerPlayerModelGl) * kHeightSoccerPlayerModelGl; ++i)
    {
        red += home[i * 4] > home[i * 4 + 1] + 60 ? 1 : 0;
        green += keeper[i * 4 + 1] > keeper[i * 4] + 20 ? 1 : 0;
    }
    EXPECT_GT(red, 50u);
    EXPECT_GT(green, 50u);
    size_t off = qvtest::PixelsOffReference(home, kWidthSoccerPlayerModelGl, kHeightSoccerPlayerModelGl,
                                            "render/player_home_kit.png");
    EXPECT_LE(off, size_t(kWidthSoccerPlayerModelGl) * kHeightSoccerPlayerModelGl / 100)
        << "pixels off the reference: " << off;
    off = qvtest::PixelsOffReference(keeper, kWidthSoccerPlayerModelGl, kHeightSoccerPlayerModelGl,
                                     "render/player_keeper_kit.png");
    EXPECT_LE(off, size_t(kWidthSoccerPlayerModelGl) * kHeightSoccerPlayerModelGl / 100)
        << "pixels off the reference: " << off;
}

// The filter captures the whole scene: the players are drawn into its picture with the rest, not onto the
// screen before it (where the composed picture would cover them and their depth would cut their shapes out of
// the grass, leaving dark figures).
TEST_F(QvSoccerPlayerModelGlTest, ThroughTheCameraFilterHeShowsInHisKit)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidthSoccerPlayerModelGl, kHeightSoccerPlayerModelGl))
        GTEST_SKIP() << "no OpenGL device here";
    const std::vector<uint8_t> plain = DrawPlayer(*rig.m_pDevice, false);
    const std::vector<uint8_t> filtered = DrawPlayer(*rig.m_pDevice, false, true);
    ASSERT_EQ(filtered.size(), plain.size());
    const size_t red = RedPixels(plain);
    ASSERT_GT(red, 50u);
    EXPECT_GT(RedPixels(filtered), red * 8 / 10);
    // At its resting look the filter changes the picture little: the player stands where he stood.
    size_t off = 0;
    for (size_t i = 0; i + 3 < plain.size(); i += 4)
    {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(plain[i + c]) - int(filtered[i + c])));
        off += d > 48 ? 1 : 0;
    }
    EXPECT_LE(off, plain.size() / 4 / 20) << "pixels unlike the unfiltered picture: " << off;
}

} // namespace
