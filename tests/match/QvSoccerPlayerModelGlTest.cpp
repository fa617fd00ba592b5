// A dressed player in his outfield and his goalkeeper kit, and a painted
// shirt number, drawn on OpenGL and compared with reference pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/QvEThreadPool.h"
#include "match/QvSoccerPlayer.h"
#include "match/QvnSimMain.h"
#include "render/FrameTestSupport.h"
#include "render/RenderTestSupport.h"
#include "render/QvETexture.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "ui/QvEFont.h"

namespace {

constexpr UINT kWidth = 96;
constexpr UINT kHeight = 128;

// The application's "h1" font for the shirt numbers.
class CFontApp : public IQvnSimApp
{
public:
    CQvEFont* GetFont(const char* name) override { return std::strcmp(name, "h1") == 0 ? &m_tFont : nullptr; }
    CQvEFont m_tFont;
};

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
        QvnSetSimApp(nullptr);
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        qvtest::CFrameTest::TearDown();
    }
};

const char* const kHome[3] = {"KitPlayerTemplateAA", "KitPlayerTemplateAA", "KitPlayerTemplateAA"};
const uint32_t kHomeColours[9] = {0xFFD01010, 0xFFFFFFFF, 0xFF101010, 0xFFFFFFFF, 0xFFD01010,
                                  0xFF101010, 0xFFD01010, 0xFFD01010, 0xFF101010};

// The player from the front, lit from behind the camera, in the kit's look.
std::vector<uint8_t> DrawPlayer(CQvED3DDevice& device, bool keeper)
{
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    frame.AddSun(scene, 0.9f);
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
    auto* body = new CQvE3DPhysiqueObject;
    body->SetModelWithChildren(dressed);
    body->SetPosition(CQvEVector3(0.0f, 0.0f, 0.0f));
    scene.InsertInContainer(body);
    frame.camera.SetFovAspect(0.9f, 2.0f * std::atan(std::tan(0.45f) * float(kHeight) / float(kWidth)));
    frame.camera.SetLookAt(CQvEVector3(0.0f, 0.9f, 2.6f), CQvEVector3(0.0f, 0.85f, 0.0f), CQvEVector3(0, 1, 0));
    // Textures are read on the texture pool: the second frame has them.
    frame.Draw(device, scene);
    CQvETexture::GetPool().WaitAllDone();
    frame.Draw(device, scene);
    std::vector<uint8_t> picture = qvtest::BackBufferRGBA(device, kWidth, kHeight);
    delete body;
    CQvEScene::s_pCurrent = nullptr;
    return picture;
}

TEST_F(QvSoccerPlayerModelGlTest, APlayerInHisOutfieldAndGoalkeeperKitsMatchesTheReferences)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    const std::vector<uint8_t> home = DrawPlayer(*rig.m_pDevice, false);
    const std::vector<uint8_t> keeper = DrawPlayer(*rig.m_pDevice, true);
    ASSERT_EQ(home.size(), size_t(kWidth) * kHeight * 4);
    ASSERT_EQ(keeper.size(), home.size());
    // The kits differ on the picture: red home shirts, a green goalkeeper.
    size_t red = 0, green = 0;
    for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i)
    {
        red += home[i * 4] > home[i * 4 + 1] + 60 ? 1 : 0;
        green += keeper[i * 4 + 1] > keeper[i * 4] + 40 ? 1 : 0;
    }
    EXPECT_GT(red, 50u);
    EXPECT_GT(green, 50u);
    size_t off = qvtest::PixelsOffReference(home, kWidth, kHeight, "render/player_home_kit.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
    off = qvtest::PixelsOffReference(keeper, kWidth, kHeight, "render/player_keeper_kit.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
}

TEST_F(QvSoccerPlayerModelGlTest, AShirtNumberIsPaintedWhiteInItsRenderTexture)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, 64, 64))
        GTEST_SKIP() << "no OpenGL device here";
    qvtest::SFrameRig frame;
    CFontApp app;
    ASSERT_TRUE(app.m_tFont.LoadTtf("textures\\fonts\\LatoBold.ttf", 64));
    QvnSetSimApp(&app);
    CQvETexture texture;
    texture.CreateRenderTarget("Dorsal_23", 64, 64, plat::D3DFMT_A8R8G8B8, false);
    texture.GetD3DBaseTexture();
    CQvSoccerPlayer::RenderShirtNumberTexture(23);
    CQvETextureResource* res = texture.m_pResource;
    ASSERT_TRUE(res && res->m_pSurface);
    plat::D3DLOCKED_RECT r{};
    ASSERT_TRUE(SUCCEEDED(res->m_pSurface->LockRect(&r, nullptr, plat::D3DLOCK_READONLY)));
    std::vector<uint8_t> shown;
    size_t white = 0;
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
        {
            uint32_t c;
            std::memcpy(&c, static_cast<uint8_t*>(r.pBits) + size_t(y) * r.Pitch + x * 4, 4);
            const uint8_t a = uint8_t(c >> 24), g = uint8_t(c >> 8);
            white += (a > 200 && g > 200) ? 1 : 0;
            const uint8_t v = uint8_t(g * a / 255);
            shown.insert(shown.end(), {v, v, v, 255});
        }
    res->m_pSurface->UnlockRect();
    // Two digits' worth of white on a clear ground.
    EXPECT_GT(white, 64u * 64u / 20u);
    EXPECT_LT(white, 64u * 64u / 2u);
    const size_t off = qvtest::PixelsOffReference(shown, 64, 64, "render/shirt_number_23.png");
    EXPECT_LE(off, size_t(64) * 64 / 100) << "pixels off the reference: " << off;
}

} // namespace
