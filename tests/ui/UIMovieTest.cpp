// The movie element: a movie texture in its "on" image (the fixture
// "bands.qvv": 20x12, four frames at 4 a second, the top rows red, green,
// blue, yellow in turn), and a file it cannot play leaves the picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "render/RenderTestSupport.h"
#include "render/textures/QvETextureMovie.h"
#include "support/FileFixtures.h"
#include "ui/QvEUIMovie.h"
#include "ui/UITestSupport.h"

using namespace plat;
using namespace qvtest;

namespace {

// Texel (0, 0) of the movie's texture as 0xRRGGBB; 1 while the copy thread holds it.
uint32_t TopLeft(const CQvETexture& t)
{
    auto* tex = static_cast<IDirect3DTexture9*>(t.m_pResource->m_pTexture);
    D3DLOCKED_RECT locked{};
    if (!tex || FAILED(tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        return 1;
    const uint32_t v = *static_cast<const uint32_t*>(locked.pBits) & 0xFFFFFF;
    tex->UnlockRect(0);
    return v;
}

} // namespace

TEST(UIMovieTest, PlaysAMovieInItsOnImageAndStops)
{
    // A unique folder: tests in other pid namespaces may run under the same pid.
    const CTempFolder temp;
    const std::filesystem::path folder = temp.Host();
    ASSERT_FALSE(folder.empty());
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::string(QV_TEST_FIXTURES) + "/movies/bands.qvv", folder / "bands.qvv",
                               std::filesystem::copy_options::overwrite_existing);
    g_tTextureApp = SQvETextureApp{};
    CQvETexture::CreateTable(1);
    {
        CDeviceRig rig;
        ASSERT_TRUE(rig.Make());
        CUIFixture ui;
        CQvEUIMovie movie(0, 0, 320, 180, nullptr);
        movie.m_bVisible = false;
        ASSERT_TRUE(movie.Play((folder / "bands").string().c_str(), false, true));
        EXPECT_TRUE(movie.m_bVisible);
        const CQvEUIImage* on = movie.GetState("on");
        ASSERT_TRUE(on->HasTexture());
        EXPECT_EQ(on->m_uPaint, CQvEUIImage::PAINT_BITMAP);
        // The video's part of its 32 x 16 texture.
        EXPECT_FLOAT_EQ(on->FindFrame(0)->m_tTexRect.max.x, 20.0f / 32.0f);
        EXPECT_FLOAT_EQ(on->FindFrame(0)->m_tTexRect.max.y, 12.0f / 16.0f);
        const CQvETexture& texture = on->FindFrame(0)->m_tTexture;
        auto* record = static_cast<CQvETextureMovieResource*>(texture.m_pResource);
        EXPECT_TRUE(record->m_bLooping);
        // It plays: the top rows turn red, then green.
        for (uint32_t colour : {0xFF0000u, 0x00FF00u})
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (TopLeft(texture) != colour && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_EQ(TopLeft(texture), colour) << std::hex << colour;
        }
        movie.Stop();
        EXPECT_FALSE(record->m_bPlaying);
    }
    CQvETexture::DestroyAll();
    CQvETexture::CreateTable(0);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST(UIMovieTest, AFileItCannotPlayLeavesTheStillPicture)
{
    CUIFixture ui;
    CQvEUIMovie movie(0, 0, 320, 180, nullptr);
    EXPECT_EQ(movie.m_iType, CQvEUIElement::TYPE_ICON);
    const CQvEUIImage* on = movie.GetState("on");
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->m_uPaint, CQvEUIImage::PAINT_BOX_FILLED);
    EXPECT_TRUE(on->m_tColorFill == CQvEColor(0, 0, 0, 1)) << "black until a movie plays";
    movie.m_bVisible = false;
    EXPECT_FALSE(movie.Play("Videos\\no_existe", false, true));
    EXPECT_FALSE(movie.Play("", false, false));
    on = movie.GetState("on");
    EXPECT_EQ(on->m_uPaint, CQvEUIImage::PAINT_BOX_FILLED);
    EXPECT_FALSE(on->HasTexture());
    EXPECT_FALSE(movie.m_bVisible);
    // Stopping what never played does nothing.
    movie.Stop();
}
