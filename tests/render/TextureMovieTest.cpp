// Movie textures: the fixture "bands.qvv" (20x12, 4 frames at 4 a second; top
// 6 rows red, green, blue, yellow in turn, bottom 6 rows grey 0x404040) plays
// into a 32x16 texture, advances and loops; broken files stay black.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "render/QvEVertexBuffer.h"
#include "render/RenderTestSupport.h"
#include "render/textures/QvETexture.h"
#include "render/textures/QvETextureMovie.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

using namespace plat;
using namespace qvtest;

namespace {

class TextureMovieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A unique folder: tests in other pid namespaces may run under the same pid.
        m_Folder = m_Temp.Host();
        ASSERT_FALSE(m_Folder.empty());
        std::filesystem::create_directories(m_Folder);
        std::filesystem::copy_file(std::string(QV_TEST_FIXTURES) + "/movies/bands.qvv", m_Folder / "bands.qvv");
        g_tTextureApp = SQvETextureApp{};
        CQvETexture::CreateTable(1);
        ASSERT_TRUE(m_Rig.Make());
    }

    void TearDown() override
    {
        CQvETexture::DestroyAll();
        CQvETexture::CreateTable(0);
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }

    std::string Name(const char* stem) const { return (m_Folder / stem).string(); }

    // Texel (x, y) of level 0 as 0xRRGGBB (the copy thread may hold the lock for a moment).
    static uint32_t Texel(CQvETexture& t, int x, int y)
    {
        auto* tex = static_cast<IDirect3DTexture9*>(t.m_pResource->m_pTexture);
        for (int attempt = 0; attempt < 1000; ++attempt)
        {
            D3DLOCKED_RECT locked{};
            if (SUCCEEDED(tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
            {
                const uint32_t v =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch)[x];
                tex->UnlockRect(0);
                return v & 0xFFFFFF;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "texture stays locked";
        return 0;
    }

    // Waits (at most 10 s) until texel (0, 0) shows `colour`.
    static bool WaitForTop(CQvETexture& t, uint32_t colour)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end)
        {
            if (Texel(t, 0, 0) == colour)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    CTempFolder m_Temp;
    std::filesystem::path m_Folder;
    CDeviceRig m_Rig;
};

int LinesContaining(const CTraceCapture& trace, const std::string& part)
{
    int n = 0;
    for (const std::string& line : trace.Lines())
        n += line.find(part) != std::string::npos;
    return n;
}

} // namespace

TEST_F(TextureMovieTest, PlaysUprightIntoAPowerOfTwoTextureAdvancesAndLoops)
{
    CQvETexture movie;
    movie.Load(Name("bands").c_str(), QV_TEXTURE_MOVIE);
    ASSERT_NE(*movie.GetD3DBaseTexture(), nullptr);
    auto* record = static_cast<CQvETextureMovieResource*>(movie.m_pResource);
    EXPECT_EQ(record->m_iVideoWidth, 20);
    EXPECT_EQ(record->m_iVideoHeight, 12);
    EXPECT_EQ(record->m_uWidth, 32u);
    EXPECT_EQ(record->m_uHeight, 16u);
    // Black until it plays.
    EXPECT_EQ(Texel(movie, 0, 0), 0u);

    CQvETextureMovie::Play(movie);
    ASSERT_TRUE(WaitForTop(movie, 0xFF0000));
    // Upright: the grey half at the bottom; outside the video stays black.
    EXPECT_EQ(Texel(movie, 19, 11), 0x404040u);
    EXPECT_EQ(Texel(movie, 20, 0), 0u);
    EXPECT_EQ(Texel(movie, 0, 12), 0u);
    // Frames advance in order and the movie starts again after the last.
    for (uint32_t colour : {0x00FF00u, 0x0000FFu, 0xFFFF00u, 0xFF0000u, 0x00FF00u})
        EXPECT_TRUE(WaitForTop(movie, colour)) << std::hex << colour;
    EXPECT_TRUE(record->m_bPlaying);
}

TEST_F(TextureMovieTest, BrokenOrUnnamableFilesGiveABlackTextureAndOneTraceLine)
{
    std::ofstream(m_Folder / "broken.qvv", std::ios::binary) << std::string(4096, '\x5a');
    struct Case
    {
        std::string name;
    } cases[] = {{Name("broken")}, {Name("absent")}, {Name("") + std::string(600, 'n')}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name.substr(0, 80));
        CTraceCapture trace;
        CQvETexture movie;
        movie.Load(c.name.c_str(), QV_TEXTURE_MOVIE);
        auto* tex = static_cast<IDirect3DTexture9*>(*movie.GetD3DBaseTexture());
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(Texel(movie, 0, 0), 0u);
        CQvETextureMovie::Play(movie);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(Texel(movie, 1, 1), 0u);
        EXPECT_EQ(LinesContaining(trace, "CQvETextureMovie: Error en AddSourceFilter"), 1);
        EXPECT_EQ(LinesContaining(trace, "#!"), 1);
    }
}

TEST_F(TextureMovieTest, AResetResumesPlayingMoviesAndKeepsPausedOnesPaused)
{
    float now = 50.0f;
    static float* s_pNow = &now;
    g_tTextureApp.m_pfnAppTime = [] { return *s_pNow; };
    std::filesystem::copy_file(m_Folder / "bands.qvv", m_Folder / "still.qvv");
    CQvETexture playing, still;
    playing.Load(Name("bands").c_str(), QV_TEXTURE_MOVIE);
    still.Load(Name("still").c_str(), QV_TEXTURE_MOVIE);
    ASSERT_NE(*playing.GetD3DBaseTexture(), nullptr);
    ASSERT_NE(*still.GetD3DBaseTexture(), nullptr);
    CQvETextureMovie::Play(playing);

    CQvETexture::OnLostDevice();
    m_Rig->OnLostDevice();
    CQvEVertexBuffer::OnLostDeviceAll();
    auto* p = static_cast<CQvETextureMovieResource*>(playing.m_pResource);
    auto* s = static_cast<CQvETextureMovieResource*>(still.m_pResource);
    EXPECT_EQ(p->m_pSource, nullptr);
    EXPECT_EQ(p->m_uFlags & QV_TEXTURE_MOVIE_PAUSED, 0u);
    EXPECT_NE(s->m_uFlags & QV_TEXTURE_MOVIE_PAUSED, 0u);
    ASSERT_EQ(m_Rig->Reset(), D3D_OK);
    m_Rig->OnResetDevice();
    CQvEVertexBuffer::OnResetDeviceAll();
    CQvETexture::RestoreAll();
    EXPECT_TRUE(p->m_bPlaying);
    EXPECT_FALSE(s->m_bPlaying);
    EXPECT_TRUE(WaitForTop(playing, 0x00FF00));
}

TEST_F(TextureMovieTest, ReleasingTheLastHandleEndsTheCopyThreadAndTheRecord)
{
    {
        CQvETexture movie;
        movie.Load(Name("bands").c_str(), QV_TEXTURE_MOVIE);
        ASSERT_NE(*movie.GetD3DBaseTexture(), nullptr);
        CQvETextureMovie::Play(movie);
    }
    // The copy thread takes the record out of the table: it is read under the table's lock.
    const auto records = [] {
        CQvETexture::GetLock().LockWrite();
        const uint32_t n = CQvETexture::GetRecords().count;
        CQvETexture::GetLock().UnlockWrite();
        return n;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (records() != 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(records(), 0u);
}
