// The sample level's floor drawn on OpenGL from above: its grass, its lava
// pool, its pit and its walls where the tiles put them, matching a
// reference picture; and the editor's selection pulse over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/QvECrc32.h"
#include "editor/QvEObjectEditor.h"
#include "editor/floor/QvEBeetles.h"
#include "editor/floor/QvEFloor.h"
#include "render/FrameTestSupport.h"
#include "render/QvEPostProcess.h"
#include "render/RenderTestSupport.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModel.h"

namespace {

constexpr UINT kWidth = 160;
constexpr UINT kHeight = 160;

class QvEFloorGlTest : public qvtest::CFrameTest
{
protected:
    void SetUp() override
    {
        qvtest::CFrameTest::SetUp();
        qvtest::UseGameFolder();
    }
    void TearDown() override
    {
        CQvEPostProcess::Get().ReleaseTargets();
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        qvtest::CFrameTest::TearDown();
    }
};

struct SRgb
{
    int r, g, b;
};

SRgb At(const std::vector<uint8_t>& rgba, UINT x, UINT y)
{
    const uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
    return SRgb{p[0], p[1], p[2]};
}

// The picture of the level from straight above its middle; the floor tile
// (c, r) is near the pixel (c + 0.5, r + 0.5) x 160 / 24, z up the picture.
CQvEMatrix g_mViewProj;

std::vector<uint8_t> DrawLevel(CQvED3DDevice& device, bool selected)
{
    // The floor's vertex colours and colour map carry a little noise: the same every time.
    g_RandomState = kRandomInitialState;
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    if (!scene.Read("Levels\\Sample_Floor.qet"))
        return {};
    CQvERenderManager::Light sun;
    sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = 0.9f;
    sun.m_vDirection = CQvEVector3(0.3f, -1.0f, 0.2f);
    CQvERenderManager::ForScene(&scene)->m_arrLights.Append(sun);
    CQvEFloor* floor = CQvEFloor::GetCurrent();
    if (!floor)
        return {};
    // Looking down from high above, so that the whole 24 x 24 floor fills the picture.
    const float fov = 2.0f * std::atan(12.0f / 60.0f);
    frame.camera.SetFovAspect(fov, fov);
    frame.camera.SetLookAt(CQvEVector3(12.0f, 60.0f, 12.0f), CQvEVector3(12.0f, 0.0f, 12.0f),
                           CQvEVector3(0.0f, 0.0f, 1.0f));
    floor->FrameMove(1.0f / 60.0f);
    std::unique_ptr<CQvEObjectEditor> editor;
    if (selected)
    {
        editor = std::make_unique<CQvEObjectEditor>();
        editor->m_arrSelection.Append(floor);
        for (int32_t c = 2; c < 6; ++c)
            for (int32_t r = 18; r < 21; ++r)
                floor->m_tSelection.AddTile(c, r, false);
        floor->RefreshWalkGrid();
    }
    frame.Draw(device, scene);
    g_mViewProj = frame.camera.m_mViewProj;
    std::vector<uint8_t> rgba = qvtest::BackBufferRGBA(device, kWidth, kHeight);
    editor.reset();
    // The pool's targets and blurs hold this scene's shaders: they go with it.
    floor->ReleaseDeviceResources();
    CQvEPostProcess::Get().ReleaseTargets();
    CQvEScene::s_pCurrent = nullptr;
    return rgba;
}

// The pixel a world point fell on in the last picture.
std::pair<UINT, UINT> Project(float x, float y, float z)
{
    const CQvEMatrix& m = g_mViewProj;
    const float cx = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
    const float cy = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
    const float cw = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
    const float px = (cx / cw + 1.0f) * 0.5f * float(kWidth), py = (1.0f - cy / cw) * 0.5f * float(kHeight);
    return {UINT(std::clamp(px, 0.0f, float(kWidth - 1))), UINT(std::clamp(py, 0.0f, float(kHeight - 1)))};
}

} // namespace

TEST_F(QvEFloorGlTest, TheSampleFloorShowsItsGrassLavaPitAndWalls)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    const std::vector<uint8_t> rgba = DrawLevel(*rig.m_pDevice, false);
    ASSERT_EQ(rgba.size(), size_t(kWidth) * kHeight * 4);
    auto tile = [&](float c, float r, float height) {
        const auto [x, y] = Project(c + 0.5f, height, r + 0.5f);
        return At(rgba, x, y);
    };
    const SRgb grass = tile(10.0f, 10.0f, 0.0f), lava = tile(5.0f, 13.5f, -10.0f), pit = tile(9.5f, 16.5f, -3.0f);
    EXPECT_GT(grass.g, grass.r) << "grass is green";
    EXPECT_GT(grass.g, 40);
    EXPECT_GT(lava.r, lava.g + 40) << "lava glows red";
    EXPECT_LT(pit.r + pit.g + pit.b, grass.r + grass.g + grass.b) << "the pit lies dark";
    const size_t off = qvtest::PixelsOffReference(rgba, kWidth, kHeight, "editor/floor_sample.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 50) << "pixels off the reference: " << off;
}

TEST_F(QvEFloorGlTest, TheSelectedTilesLightUpOverTheFloor)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    const std::vector<uint8_t> plain = DrawLevel(*rig.m_pDevice, false);
    const std::vector<uint8_t> selected = DrawLevel(*rig.m_pDevice, true);
    ASSERT_EQ(selected.size(), plain.size());
    ASSERT_FALSE(plain.empty());
    const auto [x, y] = Project(3.5f, 0.33f, 19.5f);
    const SRgb before = At(plain, x, y), after = At(selected, x, y);
    EXPECT_GT(after.r + after.g + after.b, before.r + before.g + before.b + 60) << "the highlight is bright";
    // Tiles outside the selection do not change.
    const auto [ox, oy] = Project(10.5f, 0.0f, 10.5f);
    const SRgb outsideBefore = At(plain, ox, oy), outsideAfter = At(selected, ox, oy);
    EXPECT_LE(std::abs(outsideAfter.g - outsideBefore.g), 8);
    const size_t off = qvtest::PixelsOffReference(selected, kWidth, kHeight, "editor/floor_selected.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 50) << "pixels off the reference: " << off;
}

namespace {

// The level from a low camera looking down over the lit platform (tiles 12 to 14, 4 to 6),
// with or without its lit bits and with beetle sources on the open grass around (10.5, 12.5),
// beyond what the front wall hides from that camera.
std::vector<uint8_t> DrawLowView(CQvED3DDevice& device, bool lit, bool beetles)
{
    g_RandomState = kRandomInitialState;
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    if (!scene.Read("Levels\\Sample_Floor.qet"))
        return {};
    CQvERenderManager::Light sun;
    sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = 0.9f;
    sun.m_vDirection = CQvEVector3(0.3f, -1.0f, 0.2f);
    CQvERenderManager::ForScene(&scene)->m_arrLights.Append(sun);
    CQvEFloor* floor = CQvEFloor::GetCurrent();
    if (!floor)
        return {};
    if (!lit)
        for (uint32_t i = 0; i < floor->m_tTiles.CellCount(); ++i)
            floor->m_tTiles.m_pCells[i].SetBits(QVE_FLOOR_TILE_LIT, false);
    frame.camera.SetFovAspect(1.2f, 1.2f);
    frame.camera.SetLookAt(CQvEVector3(11.0f, 9.0f, -6.0f), CQvEVector3(11.0f, 0.0f, 7.0f),
                           CQvEVector3(0.0f, 1.0f, 0.0f));
    floor->FrameMove(1.0f / 60.0f);
    // The particle systems hand their sources over every frame, after the floor's update: the
    // update takes them into the carpet, the drawing puts sprites around them.
    auto handOver = [&] {
        if (beetles)
            for (int k = 0; k < 3; ++k)
                floor->m_tBeetles.m_arrGroups.Append(CQvEBeetles::FromParticle(
                    CQvEVector3(10.5f + 0.6f * float(k), 0.0f, 12.5f), CQvEVector3(0.0f, 0.0f, 0.0f), 1.5f, 1.0f));
    };
    handOver();
    floor->FrameMove(1.0f / 60.0f);
    handOver();
    frame.Draw(device, scene);
    g_mViewProj = frame.camera.m_mViewProj;
    std::vector<uint8_t> rgba = qvtest::BackBufferRGBA(device, kWidth, kHeight);
    floor->ReleaseDeviceResources();
    CQvEPostProcess::Get().ReleaseTargets();
    CQvEScene::s_pCurrent = nullptr;
    return rgba;
}

// How many pixels are brighter in b than in a by more than `by` (channels summed).
size_t Brighter(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int by)
{
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        n += (b[i] + b[i + 1] + b[i + 2]) - (a[i] + a[i + 1] + a[i + 2]) > by ? 1 : 0;
    return n;
}

// How many pixels differ between a and b, and how many of them lie farther than `radius` pixels from (cx, cy).
std::pair<size_t, size_t> Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, UINT cx = 0,
                                  UINT cy = 0, int radius = 1 << 20)
{
    size_t n = 0, away = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24)
        {
            const int x = int((i / 4) % kWidth) - int(cx), y = int((i / 4) / kWidth) - int(cy);
            ++n;
            away += x * x + y * y > radius * radius ? 1 : 0;
        }
    return {n, away};
}

} // namespace

TEST_F(QvEFloorGlTest, GodRaysRiseOverTheLitTiles)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    const std::vector<uint8_t> dark = DrawLowView(*rig.m_pDevice, false, false);
    const std::vector<uint8_t> rays = DrawLowView(*rig.m_pDevice, true, false);
    ASSERT_EQ(dark.size(), size_t(kWidth) * kHeight * 4);
    ASSERT_EQ(rays.size(), dark.size());
    EXPECT_GT(Brighter(dark, rays, 30), size_t(50)) << "the rays add light";
    const size_t off = qvtest::PixelsOffReference(rays, kWidth, kHeight, "editor/floor_god_rays.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 50) << "pixels off the reference: " << off;
}

TEST_F(QvEFloorGlTest, BeetlesCoverTheirSources)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    const std::vector<uint8_t> rays = DrawLowView(*rig.m_pDevice, true, false);
    const std::vector<uint8_t> swarm = DrawLowView(*rig.m_pDevice, true, true);
    ASSERT_EQ(swarm.size(), rays.size());
    // The carpet and the sprites lie around the sources, nowhere else.
    const auto [x, y] = Project(11.1f, 0.0f, 12.5f);
    const auto [changed, away] = Changed(rays, swarm, x, y, 24);
    EXPECT_GT(changed, size_t(40)) << "the beetles show";
    EXPECT_LT(away, changed / 20) << "the beetles stay by their sources";
    const size_t off = qvtest::PixelsOffReference(swarm, kWidth, kHeight, "editor/floor_beetles.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 50) << "pixels off the reference: " << off;
}

namespace {

// The colour map's texels as RGBA, read back from the device.
std::vector<uint8_t> ColourMapTexels(const CQvETexture& map, uint32_t& width, uint32_t& height)
{
    std::vector<uint8_t> rgba;
    width = height = 0;
    auto* texture = static_cast<plat::IDirect3DTexture9*>(map.GetBuiltTexture());
    plat::IDirect3DSurface9* surface = nullptr;
    if (!texture || FAILED(texture->GetSurfaceLevel(0, &surface)))
        return rgba;
    plat::D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    plat::D3DLOCKED_RECT r{};
    if (SUCCEEDED(surface->LockRect(&r, nullptr, plat::D3DLOCK_READONLY)))
    {
        width = desc.Width;
        height = desc.Height;
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x)
            {
                uint32_t c;
                std::memcpy(&c, static_cast<uint8_t*>(r.pBits) + size_t(y) * r.Pitch + x * 4, 4);
                rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)});
            }
        surface->UnlockRect();
    }
    surface->Release();
    return rgba;
}

} // namespace

// The bake lays every tile's colour on its texel's corner, as the floor's own vertices
// stand on the tiles' corners: a floor patch across the first block's edge (column 64)
// shows in the (blurred, half-size) map centred where its tiles are, with no seam.
TEST_F(QvEFloorGlTest, TheColourMapPutsEveryTileOnItsTexelCorner)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    g_RandomState = kRandomInitialState;
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    // The bake draws with the application's vertex-colour shader and blurs with its passes.
    QvECreateDefaultShaders();
    CQvEPostProcess::CreateDeviceObjects();
    auto* floor = static_cast<CQvEFloor*>(scene.CreateObject(CQvEFloor::s_iType));
    ASSERT_NE(floor, nullptr);
    constexpr uint32_t kCols = 80, kRows = 32;
    floor->m_tTiles.Resize(0, 0);
    floor->m_tTiles.Resize(kCols, kRows);
    for (uint32_t c = 0; c < kCols; ++c)
        for (uint32_t r = 0; r < kRows; ++r)
        {
            const bool patch = c >= 50 && c < 77 && r >= 3 && r < 25;
            floor->m_tTiles.m_pCells[c * kRows + r] =
                CQvEFloorTile(patch ? CQvEFloorTile::Compose(0.0f, 0, 0, 0) : QVE_FLOOR_TILE_DEFAULT);
        }
    floor->m_vTileSize = CQvEVector2(1.0f, 1.0f);
    floor->m_iSectionSize = 16;
    floor->m_fWallHeight = 5.0f;
    floor->ReInit();
    floor->FrameMove(1.0f / 60.0f);
    uint32_t w = 0, h = 0;
    const std::vector<uint8_t> map = ColourMapTexels(floor->m_tColourMap.GetTexture(), w, h);
    ASSERT_GT(w, 0u);
    ASSERT_GT(h, 0u);
    ASSERT_EQ(kCols * h, kRows * w) << "the map covers the grid";
    // Where the coloured tile corners are, in tiles: their mean.
    double tilesX = 0.0, tilesY = 0.0, count = 0.0;
    for (uint32_t c = 0; c < kCols; ++c)
        for (uint32_t r = 0; r < kRows; ++r)
        {
            const CQvEFloorTile& t = floor->m_tTiles.m_pCells[c * kRows + r];
            if (t.HasFloor() && t.EdgeDistance() >= 3)
                tilesX += c, tilesY += r, count += 1.0;
        }
    ASSERT_GT(count, 0.0);
    // Where the map is bright, in tiles: a texel's centre stands for the grid's point (x + 0.5) x scale.
    const double scale = double(kCols) / double(w);
    double mapX = 0.0, mapY = 0.0, weight = 0.0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            const uint8_t* p = &map[(size_t(y) * w + x) * 4];
            const double b = p[0] + p[1] + p[2];
            mapX += b * (x + 0.5) * scale;
            mapY += b * (y + 0.5) * scale;
            weight += b;
        }
    ASSERT_GT(weight, 0.0);
    EXPECT_NEAR(mapX / weight, tilesX / count, 0.2);
    EXPECT_NEAR(mapY / weight, tilesY / count, 0.2);
    // No seam where the second block of 64 columns begins.
    const uint32_t row = h / 2, seam = uint32_t(64 / scale);
    for (uint32_t x = seam - 2; x <= seam + 1; ++x)
    {
        const uint8_t* p = &map[(size_t(row) * w + x) * 4];
        EXPECT_GT(p[0] + p[1] + p[2], 60) << "texel " << x << " inside the patch is lit";
    }
    floor->ReleaseDeviceResources();
    CQvEPostProcess::Get().ReleaseTargets();
    // The default and the pool's shaders are objects of the scene: they go before it.
    for (CQvEShader* shader : {&g_tQvEShaderConstant, &g_tQvEShaderConstantBlend, &g_tQvEShaderVertexColor})
        shader->Release();
    for (CQvEShader& shader : CQvEPostProcess::Get().m_aStoreShaders)
        shader.Release();
    CQvEScene::s_pCurrent = nullptr;
}

namespace {

// The quicksand pool (tiles 19 and 20, rows 3 and 4) from close above, at rest or a few
// frames after a blow at its middle.
std::vector<uint8_t> DrawQuicksand(CQvED3DDevice& device, bool disturbed)
{
    g_RandomState = kRandomInitialState;
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    if (!scene.Read("Levels\\Sample_Floor.qet"))
        return {};
    CQvERenderManager::Light sun;
    sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = 0.9f;
    sun.m_vDirection = CQvEVector3(0.6f, -0.6f, 0.5f);
    CQvERenderManager::ForScene(&scene)->m_arrLights.Append(sun);
    CQvEFloor* floor = CQvEFloor::GetCurrent();
    if (!floor)
        return {};
    frame.camera.SetFovAspect(1.0f, 1.0f);
    frame.camera.SetLookAt(CQvEVector3(20.0f, 2.5f, 2.0f), CQvEVector3(20.0f, 0.0f, 4.0f),
                           CQvEVector3(0.0f, 1.0f, 0.0f));
    // Near the camera the sections draw their detailed models, whose vertices the ripples move.
    const int level = CQvEShaderEffectResource::GetDetailLevel();
    CQvEShaderEffectResource::SetDetailLevel(2);
    floor->ChooseSectionDetail();
    floor->FrameMove(1.0f / 60.0f);
    if (disturbed)
    {
        // A blow on both buffers, as the shakes give it, at the ripple cell (39, 7): cells are
        // two a tile each way, and the pool's inner cells are 39 and 40 across, 7 and 8 down.
        for (SQvEArray2D<int16_t>* grid : {&floor->m_aRipples[0], &floor->m_aRipples[1]})
            grid->m_pCells[39 * grid->m_uRows + 7] = 32000;
        // The shakes go on striking, so the surface keeps stepping (one strike alone steps only once).
        floor->m_bRippleStep = true;
        floor->m_bRippleActive = true;
    }
    for (int i = 0; i < 9; ++i)
        floor->FrameMove(1.0f / 60.0f);
    frame.Draw(device, scene);
    g_mViewProj = frame.camera.m_mViewProj;
    std::vector<uint8_t> rgba = qvtest::BackBufferRGBA(device, kWidth, kHeight);
    CQvEShaderEffectResource::SetDetailLevel(level);
    floor->ReleaseDeviceResources();
    CQvEPostProcess::Get().ReleaseTargets();
    CQvEScene::s_pCurrent = nullptr;
    return rgba;
}

} // namespace

TEST_F(QvEFloorGlTest, QuicksandMovesWhereItWasStruck)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    const std::vector<uint8_t> still = DrawQuicksand(*rig.m_pDevice, false);
    const std::vector<uint8_t> moving = DrawQuicksand(*rig.m_pDevice, true);
    ASSERT_EQ(still.size(), size_t(kWidth) * kHeight * 4);
    ASSERT_EQ(moving.size(), still.size());
    const auto [x, y] = Project(20.0f, 0.0f, 4.0f);
    const auto [changed, away] = Changed(still, moving, x, y, 45);
    EXPECT_GT(changed, size_t(100)) << "the surface moves";
    EXPECT_LT(away, changed / 20) << "only the pool moves";
    const size_t off = qvtest::PixelsOffReference(moving, kWidth, kHeight, "editor/floor_quicksand.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 50) << "pixels off the reference: " << off;
}
