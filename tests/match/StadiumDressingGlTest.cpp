// The stadium's dressing drawn on OpenGL with the game's data: a board's
// render target, a stand's atlas of seats and spectators, and a composed
// stadium; each picture is checked for what it must show and compared with
// a reference picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/QvECrc32.h"
#include "core/QvEThreadPool.h"
#include "match/pitch/QvCamp.h"
#include "match/view/AdvertisingTexture.h"
#include "match/view/QvCrowd.h"
#include "render/FrameTestSupport.h"
#include "render/QvE2DTools.h"
#include "render/RenderTestSupport.h"
#include "stadium/QvnParams.h"

namespace {

// The pixels of a render target as RGBA rows, alpha kept; empty when they cannot be read.
std::vector<uint8_t> TargetRGBA(const CQvETexture& texture)
{
    std::vector<uint8_t> rgba;
    CQvETextureResource* res = texture.m_pResource;
    if (!res || !res->m_pSurface)
        return rgba;
    plat::D3DLOCKED_RECT r{};
    if (FAILED(res->m_pSurface->LockRect(&r, nullptr, plat::D3DLOCK_READONLY)))
        return rgba;
    for (uint32_t y = 0; y < res->m_uHeight; ++y)
        for (uint32_t x = 0; x < res->m_uWidth; ++x)
        {
            uint32_t c;
            std::memcpy(&c, static_cast<uint8_t*>(r.pBits) + size_t(y) * r.Pitch + x * 4, 4);
            rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)});
        }
    res->m_pSurface->UnlockRect();
    return rgba;
}

// A box average of the picture, factor times smaller on each side.
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, uint32_t factor)
{
    std::vector<uint8_t> out;
    for (uint32_t y = 0; y < height / factor; ++y)
        for (uint32_t x = 0; x < width / factor; ++x)
        {
            uint32_t sum[3] = {0, 0, 0};
            for (uint32_t dy = 0; dy < factor; ++dy)
                for (uint32_t dx = 0; dx < factor; ++dx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += rgba[((size_t(y) * factor + dy) * width + x * factor + dx) * 4 + size_t(c)];
            for (int c = 0; c < 3; ++c)
                out.push_back(uint8_t(sum[c] / (factor * factor)));
            out.push_back(255);
        }
    return out;
}

size_t Lit(const std::vector<uint8_t>& rgba, size_t from, size_t to, uint32_t above)
{
    size_t n = 0;
    for (size_t i = from; i < to && i * 4 + 2 < rgba.size(); ++i)
        n += (rgba[i * 4] > above || rgba[i * 4 + 1] > above || rgba[i * 4 + 2] > above) ? 1 : 0;
    return n;
}

class StadiumDressingGlTest : public qvtest::CFrameTest
{
protected:
    void SetUp() override
    {
        qvtest::CFrameTest::SetUp();
        qvtest::UseGameFolder();
        g_RandomState = 11;
        QvSRand(11);
        CQvCrowd::s_bAlternate = false;
    }
    void TearDown() override
    {
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        qvtest::CFrameTest::TearDown();
    }
};

} // namespace

TEST_F(StadiumDressingGlTest, ABoardDrawsItsLogoInTheBoardColourIntoItsRenderTarget)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, 64, 64))
        GTEST_SKIP() << "no OpenGL device here";
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    auto* boards = dynamic_cast<CAdvertisingTexture*>(scene.CreateObject(CAdvertisingTexture::s_iType));
    ASSERT_NE(boards, nullptr);
    boards->AddBoardTexture("Sponsors\\Transparent\\Darwin", 0xFFA49725u);
    boards->AddAdsMatching("Darwin");
    ASSERT_EQ(boards->m_arrRotation.count, 1u);
    // Two seconds after the switch: the transition and the white sweep are over.
    scene.m_fTime = 2.0f;
    boards->m_fLastSwitch = 0.0f;
    boards->m_iTransition = 4;
    CQvETextureResource* target = boards->m_tRenderTarget.m_pResource;
    ASSERT_NE(target, nullptr);
    // Unused by any board for more than a second: nothing is drawn.
    target->m_fLastUse = -5.0f;
    boards->Render();
    target->m_fLastUse = 2.0f;
    rig->m_pDevice->BeginScene();
    boards->Render();
    // The logo is read on the texture pool: the next frame has it.
    CQvETexture::GetPool().WaitAllDone();
    target->m_fLastUse = 2.0f;
    boards->Render();
    rig->m_pDevice->EndScene();
    ASSERT_NE(boards->m_tLogo.m_pResource, nullptr);
    EXPECT_FALSE(boards->m_tLogo.m_pResource->m_bMissing) << boards->m_tLogo.m_pResource->m_FileName.c_str();
    EXPECT_NE(boards->m_tLogo.GetBuiltTexture(), nullptr);
    const uint32_t w = target->m_uWidth, h = target->m_uHeight;
    const std::vector<uint8_t> pixels = TargetRGBA(boards->m_tRenderTarget);
    ASSERT_EQ(pixels.size(), size_t(w) * h * 4);
    // The logo, tinted by the board's colour, on a clear ground: the boards show it by its alpha.
    size_t logo = 0, tinted = 0;
    std::vector<uint8_t> shown(pixels.size());
    for (size_t i = 0; i < size_t(w) * h; ++i)
    {
        const uint8_t* p = &pixels[i * 4];
        if (p[3] > 128)
        {
            ++logo;
            tinted += (std::abs(p[0] - 0xA4 * 0xA4 / 255) < 12 && std::abs(p[1] - 0x97 * 0x97 / 255) < 12 &&
                       std::abs(p[2] - 0x25 * 0x25 / 255) < 12)
                          ? 1
                          : 0;
        }
        for (int c = 0; c < 3; ++c)
            shown[i * 4 + size_t(c)] = uint8_t(p[c] * p[3] / 255);
        shown[i * 4 + 3] = 255;
    }
    EXPECT_GT(logo, size_t(w) * h / 10);
    EXPECT_LT(logo, size_t(w) * h * 9 / 10);
    EXPECT_GT(tinted, logo * 9 / 10);
    const std::vector<uint8_t> small = Shrink(shown, w, h, 4);
    const size_t off = qvtest::PixelsOffReference(small, w / 4, h / 4, "render/board_target.png");
    EXPECT_LE(off, size_t(w / 4) * (h / 4) / 100) << "pixels off the reference: " << off;
}

TEST_F(StadiumDressingGlTest, AStandAtlasShowsEmptySeatsAndSpectators)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, 64, 64))
        GTEST_SKIP() << "no OpenGL device here";
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    qvtest::SFrameRig::AddSun(scene, 0.8f);
    auto* params = dynamic_cast<CQvnParams*>(scene.CreateObject(CQvnParams::s_iType));
    ASSERT_NE(params, nullptr);
    scene.InsertInContainer(params);
    for (const char* name : {"Crowd\\Espectador_A.qom", "Crowd\\Espectador_B.qom", "Crowd\\Espectador_C.qom"})
        params->m_arrCrowdCharacters.Append(CQvEString(name));
    for (const char* name : {"Crowd\\Hincha_Local.qom", "Crowd\\Hincha_Visitante.qom"})
        params->m_arrCrowdCharactersPlayers.Append(CQvEString(name));
    // The game camera on the pitch, looking at the stand behind a goal.
    frame.camera.SetLookAt(CQvEVector3(0.0f, 10.0f, 0.0f), CQvEVector3(0.0f, 10.0f, 10.0f),
                           CQvEVector3(0.0f, 1.0f, 0.0f));
    CQvCrowd::s_pfnToday = [](int32_t& month, int32_t& day) {
        month = 5;
        day = 1;
    };
    CQvCrowd crowd;
    crowd.BuildSeats(12, CQvEVector3(0.0f, 0.0f, -1.0f));
    CQvCrowd::s_pfnToday = nullptr;
    TQvEDArray<CQvCrowd::Position> seats;
    for (int i = 0; i < 40; ++i)
        seats.Append(CQvCrowd::Position{float(i) - 20.0f, 5.0f, 70.0f, 0xFFFFFFFFu, 0.5f, 0.5f});
    crowd.Fill(seats, 0.8f);
    crowd.CreateMaterial();
    rig->m_pDevice->BeginScene();
    crowd.Render();
    rig->m_pDevice->EndScene();
    const std::vector<uint8_t> pixels = TargetRGBA(crowd.m_tAtlas);
    ASSERT_EQ(pixels.size(), size_t(CQvCrowd::kAtlasSize) * CQvCrowd::kAtlasSize * 4);
    const uint32_t factor = 16, side = CQvCrowd::kAtlasSize / factor;
    const std::vector<uint8_t> small = Shrink(pixels, CQvCrowd::kAtlasSize, CQvCrowd::kAtlasSize, factor);
    // Every cell shows its seat; a spectator's cell shows more than an empty seat's.
    size_t emptyLit = 0, spectatorLit = 0;
    for (uint32_t record = 0; record < 16; ++record)
    {
        size_t lit = 0;
        const uint32_t cx = (record % 4) * side / 4, cy = (record / 4) * side / 4;
        for (uint32_t y = cy; y < cy + side / 4; ++y)
            lit += Lit(small, size_t(y) * side + cx, size_t(y) * side + cx + side / 4, 4);
        EXPECT_GT(lit, 0u) << record;
        (record < 4 ? emptyLit : spectatorLit) += lit;
    }
    EXPECT_GT(spectatorLit / 12, emptyLit / 4);
    const size_t off = qvtest::PixelsOffReference(small, side, side, "render/crowd_atlas.png");
    EXPECT_LE(off, size_t(side) * side / 100) << "pixels off the reference: " << off;
}

TEST_F(StadiumDressingGlTest, AComposedStadiumShowsItsPitchStandsAndCrowd)
{
    constexpr UINT kWidth = 160, kHeight = 120;
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    CQvERenderManager::Light sun;
    sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = 0.9f;
    sun.m_vDirection = CQvEVector3(0.3f, -0.8f, 0.5f);
    CQvERenderManager::ForScene(&scene)->m_arrLights.Append(sun);
    std::vector<uint8_t> pictures[2];
    for (int withStadium = 0; withStadium < 2; ++withStadium)
    {
        auto camp = std::make_unique<CQvCamp>();
        if (withStadium)
        {
            CQvnStadium::ModelInfo info;
            info.m_sModel = "Stadium\\Estadio_Base";
            info.m_sSurroundings = "Stadium\\Entorno";
            for (int i = 0; i < 4; ++i)
            {
                info.m_asGrass[i] = CQvEString::FromFormat("Stadium\\Cesped_01_%c", 'A' + i);
                info.m_asStands[i] = CQvEString::FromFormat("Stadium\\Grada_%d", i + 1);
            }
            // What the match start does first: the pitch, the stadium, the root and the stands go back into the
            // scene; the composition then files them in its container.
            scene.ReviveObject(camp->m_pCampModel);
            scene.ReviveObject(camp->m_pStadium);
            scene.AdoptObject(camp->m_pRoot);
            for (CQvCrowd* crowd : camp->m_arrCrowds)
                scene.ReviveObject(crowd);
            camp->ComputeStadiumModel(info);
        }
        // The broadcast view from high on one side.
        frame.camera.SetFovAspect(1.2f, 2.0f * std::atan(std::tan(0.6f) * float(kHeight) / float(kWidth)));
        frame.camera.SetLookAt(CQvEVector3(-70.0f, 35.0f, 0.0f), CQvEVector3(0.0f, 0.0f, 0.0f),
                               CQvEVector3(0.0f, 1.0f, 0.0f));
        scene.m_fTime += 1.0f;
        frame.Draw(*rig.m_pDevice, scene);
        pictures[withStadium] = qvtest::BackBufferRGBA(*rig.m_pDevice, kWidth, kHeight);
        camp->Stop();
    }
    ASSERT_EQ(pictures[1].size(), size_t(kWidth) * kHeight * 4);
    // The stadium fills the picture that was only cleared without it.
    EXPECT_LT(Lit(pictures[0], 0, size_t(kWidth) * kHeight, 0x28), size_t(kWidth) * kHeight / 20);
    EXPECT_GT(Lit(pictures[1], 0, size_t(kWidth) * kHeight, 0x28), size_t(kWidth) * kHeight / 2);
    const size_t off = qvtest::PixelsOffReference(pictures[1], kWidth, kHeight, "render/composed_stadium.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
}
