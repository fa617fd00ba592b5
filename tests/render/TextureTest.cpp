// The texture table: records by name, lazy builds on the worker pool, skip
// levels, the budget's eviction order, in-memory DDS images, lost devices.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/QvEThreadPool.h"
#include "render/QvEVertexBuffer.h"
#include "render/RenderTestSupport.h"
#include "render/textures/QvETexture.h"
#include "render/textures/QvETextureStats.h"
#include "scene/QvESceneHooks.h"
#include "support/FileFixtures.h"
#include "support/RegistryScene.h"
#include "support/TraceCapture.h"

using namespace plat;
using namespace qvtest;

namespace {

float g_fNow = 0.0f;

std::string FixturePath(const char* name) { return std::string(QV_TEST_FIXTURES) + "/images/" + name; }

// A data folder of its own with a "Textures" folder, the device and a clean table.
class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A unique folder: tests in other pid namespaces may run under the same pid.
        m_Folder = m_Temp.Host();
        ASSERT_FALSE(m_Folder.empty());
        std::filesystem::create_directories(m_Folder / "Textures");
        std::string folder = m_Folder.string() + "/";
        g_tTextureApp = SQvETextureApp{};
        g_tTextureApp.m_sDataFolder = folder.c_str();
        g_tTextureApp.m_pfnAppTime = [] { return g_fNow; };
        g_fNow = 100.0f;
        CQvETexture::ResetBudget();
        CQvETexture::CreateTable(2);
        ASSERT_TRUE(m_Rig.Make());
    }

    void TearDown() override
    {
        CQvETexture::DestroyAll();
        CQvETexture::CreateTable(0);
        g_tTextureApp = SQvETextureApp{};
        CQvETexture::ResetBudget();
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }

    void CopyFixture(const char* fixture, const std::string& as)
    {
        std::filesystem::copy_file(FixturePath(fixture), m_Folder / "Textures" / as,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    void WriteFile(const std::string& as, const std::string& bytes)
    {
        std::ofstream(m_Folder / "Textures" / as, std::ios::binary) << bytes;
    }

    static uint32_t Levels(CQvETexture& t)
    {
        IDirect3DBaseTexture9* base = *t.GetD3DBaseTexture();
        return base ? base->GetLevelCount() : 0;
    }

    CTempFolder m_Temp;
    std::filesystem::path m_Folder;
    CDeviceRig m_Rig;
};

// Lines of the trace that start with `prefix`.
int LinesStartingWith(const CTraceCapture& trace, const std::string& prefix)
{
    int n = 0;
    for (const std::string& line : trace.Lines())
        n += line.rfind(prefix, 0) == 0;
    return n;
}

// A flat colour image of w x h.
struct SFlatImage
{
    SFlatImage(int32_t w, int32_t h, const CQvEColor& c) : colours(size_t(w) * h, c) { image = {w, h, colours.data()}; }
    std::vector<CQvEColor> colours;
    SQvEFloatImage image;
};

} // namespace

TEST_F(TextureTest, NamesDifferingInCaseOrBeforeTheLast64CharactersShareOneRecord)
{
    CQvETexture lower, upper, third;
    lower.Load("stadium\\grass", 0);
    upper.Load("STADIUM\\GRASS", 0);
    third.Load("other", 0);
    ASSERT_EQ(lower.m_pResource, upper.m_pResource);
    EXPECT_EQ(lower.m_pResource->m_uReferences, 2u);
    EXPECT_STREQ(lower.m_pResource->m_pShortName, "grass");
    EXPECT_TRUE(lower.m_pResource->m_bMissing);

    const std::string tail(64, 'x');
    CQvETexture longA, longB;
    longA.Load(("a_prefix\\" + tail).c_str(), 0);
    longB.Load(("B_OTHER_PREFIX\\" + tail).c_str(), 0);
    EXPECT_EQ(longA.m_pResource, longB.m_pResource);

    // Releasing both deletes the record; the array's last record takes its slot.
    CQvETextureResource* moved = longA.m_pResource;
    ASSERT_EQ(CQvETexture::GetRecords().count, 3u);
    lower.Release();
    EXPECT_EQ(upper.m_pResource->m_uReferences, 1u);
    upper.Release();
    ASSERT_EQ(CQvETexture::GetRecords().count, 2u);
    EXPECT_EQ(CQvETexture::GetRecords()[0], moved);
    EXPECT_EQ(moved->m_iIndex, 0);
    // A copy and an assignment each count once.
    CQvETexture copy(third), assigned;
    assigned = third;
    EXPECT_EQ(third.m_pResource->m_uReferences, 3u);
}

TEST_F(TextureTest, MissingAndDamagedFilesStayValidEmptyTextures)
{
    CTraceCapture trace;
    WriteFile("broken.dds", std::string("DDS ") + std::string(60, '\x7f'));
    CQvETexture missing, broken;
    missing.Load("nowhere", 0);
    broken.Load("broken", 0);
    EXPECT_TRUE(missing.m_pResource->m_bMissing);
    EXPECT_TRUE(broken.m_pResource->m_bMissing);
    EXPECT_STRNE(broken.m_pResource->m_FileName.c_str(), "");
    EXPECT_EQ(LinesStartingWith(trace, "#![Textures] La textura '"), 1);
    missing.Request();
    EXPECT_EQ(missing.m_pResource->m_uFlags & QV_TEXTURE_BUILD_PENDING, 0u);
    EXPECT_EQ(*missing.GetD3DBaseTexture(), nullptr);
    EXPECT_EQ(*broken.GetD3DBaseTexture(), nullptr);
}

TEST_F(TextureTest, SkipLevelsFollowQualityFlagsAndVideoMemory)
{
    CopyFixture("mips.dds", "mips.dds");  // 16x8, 5 levels
    CopyFixture("image.tga", "flat.tga"); // 6x4, 1 level
    struct Case
    {
        const char* name;
        int32_t skip;
        uint32_t flags;
        bool lowMemory;
        uint32_t width, height, levels;
    } cases[] = {
        {"mips", 0, 0, false, 16, 8, 5},
        {"mips", 2, 0, false, 4, 2, 3},
        {"mips", 2, QV_TEXTURE_FULL_QUALITY, false, 16, 8, 5},
        {"mips", 2, 0, true, 16, 8, 5},
        {"mips", 2, QV_TEXTURE_ONE_LEVEL, false, 4, 2, 1},
        {"flat", 2, 0, false, 1, 1, 1},
        {"flat", 1, 0, false, 3, 2, 1},
        {"flat", 0, 0, false, 6, 4, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " skip " + std::to_string(c.skip));
        g_tTextureApp.m_iSkipLevels = c.skip;
        m_Rig->m_bLowVideoMemory = c.lowMemory;
        CQvETexture t;
        t.Load(c.name, c.flags);
        ASSERT_NE(*t.GetD3DBaseTexture(), nullptr);
        auto* tex = static_cast<IDirect3DTexture9*>(*t.GetD3DBaseTexture());
        D3DSURFACE_DESC desc{};
        tex->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, c.width);
        EXPECT_EQ(desc.Height, c.height);
        EXPECT_EQ(Levels(t), c.levels);
        t.Release();
        CQvETexture::DestroyAll();
        CQvETexture::CreateTable(2);
    }
}

TEST_F(TextureTest, BudgetEvictsTheLeastRecentlyUsedButNothingUsedWithinASecond)
{
    // 3 MiB of video memory: a budget of floor(2 * 0.8) = 1 MiB.
    g_tTextureApp.m_uVideoMemoryMiB = 3;
    EXPECT_EQ(CQvETexture::GetBudget(), 1024.0 * 1024.0);
    g_tTextureApp.m_uVideoMemoryMiB = 1024;
    CQvETexture::ResetBudget();
    EXPECT_EQ(CQvETexture::GetBudget(), 409.0 * 1024 * 1024);
    g_tTextureApp.m_uVideoMemoryMiB = 3;
    CQvETexture::ResetBudget();

    // Three 256x256 images with full chains: about 341 KiB each.
    SFlatImage image(256, 256, CQvEColor(1.0f, 0.0f, 0.0f, 1.0f));
    CQvETexture a, b, c;
    const char* names[] = {"gen_a", "gen_b", "gen_c"};
    CQvETexture* handles[] = {&a, &b, &c};
    const float uses[] = {3.0f, 2.6f, 2.8f};
    for (int i = 0; i < 3; ++i)
    {
        handles[i]->Load(names[i], 0);
        handles[i]->SetImage(image.image);
        g_fNow = uses[i];
        ASSERT_NE(*handles[i]->GetD3DBaseTexture(), nullptr);
    }
    // The sum made on the main thread once every build is done: whether the last one was made before or after
    // its handle asked for it depends on the workers' timing.
    CQvETexture::GetPool().WaitIdle();
    CQvETexture::ComputeTextureMemory();
    const double each = CQvETexture::GetTotalMemory() / 3.0;
    EXPECT_NEAR(each, 256.0 * 256 * 4 * 4 / 3, 16.0);

    // All used within the last second: refused, nothing evicted.
    g_fNow = 3.5f;
    EXPECT_FALSE(CQvETexture::MakeRoom(each));
    EXPECT_NE(b.m_pResource->m_pTexture, nullptr);

    // Later: b (used at 2.6) goes first, then c (2.8); a stays.
    g_fNow = 10.0f;
    EXPECT_TRUE(CQvETexture::MakeRoom(each));
    EXPECT_EQ(b.m_pResource->m_pTexture, nullptr);
    EXPECT_NE(c.m_pResource->m_pTexture, nullptr);
    EXPECT_TRUE(CQvETexture::MakeRoom(2 * each));
    EXPECT_EQ(c.m_pResource->m_pTexture, nullptr);
    EXPECT_NE(a.m_pResource->m_pTexture, nullptr);

    // An evicted generated texture is built again on its next use.
    EXPECT_NE(*b.GetD3DBaseTexture(), nullptr);
}

TEST_F(TextureTest, DdsImageRoundTripsThroughWriterReaderAndDevice)
{
    // 2x3, colours column by column: (x, y) = (x * 0.5, y * 0.25, 1, 1).
    std::vector<CQvEColor> colours;
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 3; ++y)
            colours.emplace_back(x * 1.0f, y * 0.5f, 1.0f, 1.0f);
    CQvETexture t;
    t.Load("computed", 0);
    CQvETexture::WriteDDSImage(t.m_pResource, {2, 3, colours.data()});
    const TQvEDArray<uint8_t>& dds = t.m_pResource->m_arrDDSImage;
    ASSERT_EQ(dds.count, 128u + 2 * 3 * 4);
    // Header fields by hand: magic, size 124, flags 0x1007, height 3, width 2, pitch 8,
    // pixel format flags 0x41 with masks, caps 0x1000.
    auto u32 = [&](uint32_t at) {
        return uint32_t(dds[at]) | uint32_t(dds[at + 1]) << 8 | uint32_t(dds[at + 2]) << 16 |
               uint32_t(dds[at + 3]) << 24;
    };
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dds.data), 4), "DDS ");
    EXPECT_EQ(u32(4), 124u);
    EXPECT_EQ(u32(8), 0x1007u);
    EXPECT_EQ(u32(12), 3u);
    EXPECT_EQ(u32(16), 2u);
    EXPECT_EQ(u32(20), 8u);
    EXPECT_EQ(u32(76), 32u);
    EXPECT_EQ(u32(80), 0x41u);
    EXPECT_EQ(u32(88), 32u);
    EXPECT_EQ(u32(92), 0xFF0000u);
    EXPECT_EQ(u32(104), 0xFF000000u);
    EXPECT_EQ(u32(108), 0x1000u);
    // Row by row: pixel (1, 2) is the sixth: red 255, green 255, blue 255.
    EXPECT_EQ(u32(128), 0xFF0000FFu);
    EXPECT_EQ(u32(128 + 4), 0xFFFF00FFu);
    EXPECT_EQ(u32(128 + 5 * 4), 0xFFFFFFFFu);
    EXPECT_EQ(t.m_pResource->m_iLastColumn, 1);
    EXPECT_EQ(t.m_pResource->m_iLastRow, 2);
    // Average: red 0.5, green 0.5, blue 1, alpha 1.
    EXPECT_EQ(t.m_pResource->m_uAverageColor, 0xFF7F7FFFu);

    // Read back into another record: same bytes; foreign formats are refused.
    CTraceCapture trace;
    CQvETexture other;
    other.Load("copy", 0);
    std::vector<uint8_t> bytes(dds.data, dds.data + dds.count);
    CQvETexture::ReadDDSImage(other.m_pResource, "copy", bytes.data(), uint32_t(bytes.size()), true);
    ASSERT_EQ(other.m_pResource->m_arrDDSImage.count, dds.count);
    EXPECT_EQ(std::memcmp(other.m_pResource->m_arrDDSImage.data, dds.data, dds.count), 0);
    EXPECT_TRUE(trace.Contains("#*Leída textura DDS copy: 2x3 con 4 bpp"));
    // A header that promises more pixels than there are is refused.
    CQvETexture::ReadDDSImage(other.m_pResource, "cut", bytes.data(), uint32_t(bytes.size()) - 4, true);
    EXPECT_EQ(other.m_pResource->m_arrDDSImage.count, 128u);
    EXPECT_TRUE(trace.Contains("#*Formato de textura DDS no reconocido: cut"));

    // Through the device: a generated texture holds the same texels.
    t.SetImage({2, 3, colours.data()});
    auto* tex = static_cast<IDirect3DTexture9*>(*t.GetD3DBaseTexture());
    ASSERT_NE(tex, nullptr);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* row2 = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + 2 * locked.Pitch);
    EXPECT_EQ(row2[1], 0xFFFFFFFFu);
    EXPECT_EQ(row2[0], 0xFF00FFFFu);
    tex->UnlockRect(0);
}

TEST_F(TextureTest, RestoreAfterResetRebuildsTargetsAndRecentTexturesOnly)
{
    CopyFixture("mips.dds", "recent.dds");
    CopyFixture("mips.dds", "old.dds");
    CQvETexture target, recent, old;
    target.CreateRenderTarget("target", 32, 16, D3DFMT_UNKNOWN, true);
    target.Request();
    ASSERT_NE(target.m_pResource->m_pTexture, nullptr);
    EXPECT_NE(target.m_pResource->m_pDepthSurface, nullptr);
    EXPECT_EQ(target.m_pResource->m_eFormat, D3DFMT_A8R8G8B8);
    recent.Load("recent", 0);
    old.Load("old", 0);
    g_fNow = 90.0f;
    ASSERT_NE(*old.GetD3DBaseTexture(), nullptr);
    g_fNow = 99.5f;
    ASSERT_NE(*recent.GetD3DBaseTexture(), nullptr);
    g_fNow = 100.0f;

    CQvETexture::OnLostDevice();
    m_Rig->OnLostDevice();
    CQvEVertexBuffer::OnLostDeviceAll();
    EXPECT_EQ(target.m_pResource->m_pTexture, nullptr);
    EXPECT_NE(target.m_pResource->m_uFlags & QV_TEXTURE_CONTENTS_LOST, 0u);
    EXPECT_EQ(recent.m_pResource->m_pTexture, nullptr);
    ASSERT_EQ(m_Rig->Reset(), D3D_OK);
    m_Rig->OnResetDevice();
    CQvEVertexBuffer::OnResetDeviceAll();

    CQvETexture::RestoreAll();
    CQvETexture::GetPool().WaitIdle();
    EXPECT_NE(target.m_pResource->m_pTexture, nullptr);
    EXPECT_NE(target.m_pResource->m_pSurface, nullptr);
    EXPECT_NE(recent.m_pResource->m_pTexture, nullptr);
    EXPECT_EQ(old.m_pResource->m_pTexture, nullptr);
    // The old one comes back on its next use.
    EXPECT_NE(*old.GetD3DBaseTexture(), nullptr);
}

TEST_F(TextureTest, WorkerThreadsBuildWhileTheMainThreadDraws)
{
    constexpr int kCount = 24;
    std::vector<CQvETexture> textures(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        const std::string name = "tex" + std::to_string(i);
        CopyFixture(i % 2 ? "mips.dds" : "image.tga", name + (i % 2 ? ".dds" : ".tga"));
        textures[i].Load(name.c_str(), QV_TEXTURE_FULL_QUALITY);
    }
    for (CQvETexture& t : textures)
        t.Request();
    // The main thread keeps the device busy meanwhile.
    for (int frame = 0; frame < 50; ++frame)
    {
        m_Rig->Clear(0xFF000000u);
        m_Rig->Present(nullptr, nullptr, nullptr);
    }
    // A job lets go of its reference after it has published the texture.
    CQvETexture::GetPool().WaitIdle();
    for (int i = 0; i < kCount; ++i)
    {
        auto* tex = static_cast<IDirect3DTexture9*>(*textures[i].GetD3DBaseTexture());
        ASSERT_NE(tex, nullptr) << i;
        D3DSURFACE_DESC desc{};
        tex->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, i % 2 ? 16u : 6u);
        EXPECT_EQ(textures[i].m_pResource->m_uReferences, 1u);
    }
}

// Render targets built on the main thread count the memory of every record
// while the workers are still building some of them; the main thread also
// asks for sizes and requests again meanwhile. Each build keeps the record to
// itself until it ends (tools/tsan.sh sees any field read too early), and no
// flag set on either side is lost.
TEST_F(TextureTest, TheMainThreadMeasuresRecordsWhileWorkersBuildThem)
{
    constexpr int kCount = 18;
    const char* fixtures[] = {"mips.dds", "image.tga", "cube.dds"};
    std::vector<CQvETexture> textures(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        const std::string name = "tex" + std::to_string(i);
        CopyFixture(fixtures[i % 3], name + (i % 3 == 1 ? ".tga" : ".dds"));
        textures[i].Load(name.c_str(), QV_TEXTURE_FULL_QUALITY);
    }
    for (CQvETexture& t : textures)
        t.Request();
    std::vector<CQvETexture> targets(6);
    for (size_t i = 0; i < targets.size(); ++i)
    {
        targets[i].CreateRenderTarget(("target" + std::to_string(i)).c_str(), 16, 16, D3DFMT_UNKNOWN, false);
        targets[i].Request();
        for (CQvETexture& t : textures)
        {
            uint32_t w, h, bpp, last;
            double bytes;
            bool cube;
            t.GetInfo(w, h, bpp, last, bytes, cube);
            t.Request();
        }
    }
    CQvETexture::GetPool().WaitIdle();
    CQvETexture::ComputeTextureMemory();

    double total = 0.0;
    for (int i = 0; i < kCount; ++i)
    {
        SCOPED_TRACE(i);
        const CQvETextureResource* res = textures[i].m_pResource;
        ASSERT_NE(res->m_pTexture, nullptr);
        EXPECT_EQ(res->m_uReferences, 1u);
        const uint32_t flags = res->m_uFlags;
        EXPECT_EQ(flags & ~QV_TEXTURE_CUBE, QV_TEXTURE_FULL_QUALITY);
        EXPECT_EQ((flags & QV_TEXTURE_CUBE) != 0, i % 3 == 2);
    }
    for (CQvETexture& t : textures)
    {
        uint32_t w, h, bpp, last;
        double bytes;
        bool cube;
        t.GetInfo(w, h, bpp, last, bytes, cube);
        total += std::trunc(bytes);
    }
    for (CQvETexture& t : targets)
    {
        ASSERT_NE(t.m_pResource->m_pTexture, nullptr);
        EXPECT_EQ(t.m_pResource->m_uFlags & QV_TEXTURE_BUILD_PENDING, 0u);
        total += 16.0 * 16.0 * 4.0;
    }
    EXPECT_EQ(CQvETexture::GetTotalMemory(), total);
}

TEST(TextureThreadPoolTest, RunsEveryJobAndRunsAtOnceWithoutThreads)
{
    for (uint32_t threads : {0u, 3u})
    {
        CQvEThreadPool pool;
        pool.Start(threads, true);
        std::atomic<int> done{0};
        for (int i = 0; i < 100; ++i)
            pool.Queue([&done] { ++done; });
        if (threads == 0)
            EXPECT_EQ(done.load(), 100);
        pool.WaitIdle();
        EXPECT_EQ(done.load(), 100);
    }
}

TEST_F(TextureTest, RenderTargetsTakeTheSizeTheDeviceNeedsAndSayWhy)
{
    D3DCAPS9 caps = DefaultDeviceCaps();
    caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
    OverrideDeviceCaps(&caps);
    ASSERT_TRUE(m_Rig.Make());
    CTraceCapture trace;
    CQvETexture target;
    target.CreateRenderTarget("post\\glow", 1000, 600, D3DFMT_UNKNOWN, false);
    target.Request();
    ASSERT_NE(target.m_pResource->m_pTexture, nullptr);
    EXPECT_EQ(target.m_pResource->m_uWidth, 1024u);
    EXPECT_EQ(target.m_pResource->m_uHeight, 1024u);
    EXPECT_TRUE(trace.Contains("#?[Texture]Se ha pedido crear una textura RenderTarget de 1000x600, pero se creará de "
                               "1024x1024 por requerimientos de tarjeta. ('glow')"));
}

TEST_F(TextureTest, SceneHooksForgetUseTimesAndReportMemory)
{
    SQvESceneHooks saved = g_tSceneHooks;
    CQvETexture::InstallSceneHooks();
    CopyFixture("mips.dds", "mips.dds");
    CQvETexture t;
    t.Load("mips", QV_TEXTURE_FULL_QUALITY);
    ASSERT_NE(*t.GetD3DBaseTexture(), nullptr);
    EXPECT_EQ(t.m_pResource->m_fLastUse, 100.0f);
    // 16x8 at 32 bits with four smaller levels.
    EXPECT_NEAR(g_tSceneHooks.textureMemoryInUse(), 512.0 * (1 + 0.25 + 0.0625 + 0.015625 + 0.00390625), 1.0);
    g_tSceneHooks.resetTextureUseTimes();
    EXPECT_EQ(t.m_pResource->m_fLastUse, -QV_FLOAT_MAX);
    g_tSceneHooks = saved;
    g_tTextureApp.m_pfnPreloadNearCamera = nullptr;
}

TEST_F(TextureTest, CubeMapFilesBecomeCubeTextures)
{
    CopyFixture("cube.dds", "sky.dds");
    g_tTextureApp.m_iSkipLevels = 2;
    CQvETexture sky;
    sky.Load("sky", 0);
    IDirect3DBaseTexture9* base = *sky.GetD3DBaseTexture();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetType(), D3DRTYPE_CUBETEXTURE);
    EXPECT_NE(sky.m_pResource->m_uFlags & QV_TEXTURE_CUBE, 0u);
    // Cube maps keep every level: no skipping.
    EXPECT_EQ(base->GetLevelCount(), 2u);
    EXPECT_EQ(sky.m_pResource->m_uWidth, 8u);
}

namespace {

// The texture table with a scene of its own whose effects are read from a folder of the test.
class TexturePaintTest : public TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        m_tFiles.Dir().Write(
            "Effects/Vertex_Alpha.qobj",
            "EFFECT { array<technique> techniques { { array<pass> pass { { shader_fragment "
            "ps_fragment { string source \"void VertexAlphaPS(inout float4 vDiffuse) { }\" } } } } } }");
        m_pWorld = std::make_unique<CRegistryScene>();
    }
    void TearDown() override
    {
        m_pWorld.reset();
        TextureTest::TearDown();
    }

    CPackageFixture m_tFiles;
    std::unique_ptr<CRegistryScene> m_pWorld;
};

} // namespace

// An image given to a render target is painted into it in tiles of 64 by 64 pixels, and the device's own target
// comes back afterwards.
TEST_F(TexturePaintTest, AnImageIsPaintedIntoARenderTargetTileByTile)
{
    CQvETexture target;
    target.CreateRenderTarget("painted", 100, 70, D3DFMT_A8R8G8B8, false);
    target.Request();
    ASSERT_NE(target.m_pResource->m_pTexture, nullptr);
    IDirect3DDevice9* device = m_Rig->m_pDevice;
    const uint32_t before = m_Rig->m_tCurrentState.m_tViewport.Width;
    ClearDeviceRecord(device);
    SFlatImage red(100, 70, CQvEColor(2.0f, 0.0f, 0.0f, 1.0f));
    target.SetImage(red.image);
    const std::vector<SDeviceRecord>* record = GetDeviceRecord(device);
    ASSERT_NE(record, nullptr);
    int tiles = 0;
    for (const SDeviceRecord& r : *record)
        if (r.kind == SDeviceRecord::DrawIndexed)
        {
            ++tiles;
            EXPECT_EQ(r.args[2], 8192) << "two triangles for each pixel of a tile";
            EXPECT_EQ(r.viewport.Width, 100u);
            EXPECT_EQ(r.viewport.Height, 70u);
        }
    EXPECT_EQ(tiles, 4);
    EXPECT_EQ(m_Rig->m_tCurrentState.m_tViewport.Width, before);
    EXPECT_EQ(target.m_pResource->m_uFlags & QV_TEXTURE_RENDER_TARGET, QV_TEXTURE_RENDER_TARGET);
}

// Builds that end on the loader's workers ask for the memory sum; the frame's step on the main thread makes it.
TEST_F(TextureTest, TheFrameSumsTheMemoryOfTexturesBuiltOnWorkers)
{
    CopyFixture("mips.dds", "late.dds");
    CQvETexture texture;
    texture.Load("late", QV_TEXTURE_FULL_QUALITY);
    texture.Request();
    CQvETexture::GetPool().WaitIdle();
    uint32_t w, h, bpp, last;
    double bytes;
    bool cube;
    texture.GetInfo(w, h, bpp, last, bytes, cube);
    ASSERT_GT(bytes, 0.0);
    QvEUpdateTextureStats();
    EXPECT_EQ(CQvETexture::GetTotalMemory(), std::trunc(bytes));
    // Asked for nothing since, the next frame leaves the sum as it is.
    QvEUpdateTextureStats();
    EXPECT_EQ(CQvETexture::GetTotalMemory(), std::trunc(bytes));
}
