// The team editor's kit preview drawn on OpenGL through the interface's
// frame: the player of the game folder's preview model in a red shirt, blue
// shorts and yellow socks over the grey the frame was cleared to, compared
// with a reference picture; and every device, camera, light and shader state
// it changes given back after its draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "club/QvnEquipo.h"
#include "core/QvEThreadPool.h"
#include "render/FrameTestSupport.h"
#include "render/QvE2DTools.h"
#include "render/RenderTestSupport.h"
#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "screens/widgets/QvnUIEquipationModel.h"
#include "ui/QvEUI.h"
#include "ui/UITestSupport.h"

namespace {

// A quarter of a layout unit a pixel.
constexpr UINT kKitW = 480;
constexpr UINT kKitH = 270;
constexpr uint32_t kKitGrey = 0xFF404040u;
// The preview's box in layout units, and in pixels.
constexpr float kKitLeft = 640.0f, kKitTop = 120.0f, kKitBoxW = 600.0f, kKitBoxH = 800.0f;
constexpr int kKitPixL = 160, kKitPixT = 30, kKitPixR = 310, kKitPixB = 230;

class QvnUIEquipationModelGlTest : public qvtest::CFrameTest
{
protected:
    void SetUp() override
    {
        qvtest::CFrameTest::SetUp();
        qvtest::UseGameFolder();
    }
    void TearDown() override
    {
        g_t2DTools.m_tShader = CQvEShader();
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        qvtest::CFrameTest::TearDown();
    }
};

CQvnEquipo::SLayout KitRedBlueYellow()
{
    CQvnEquipo::SLayout layout;
    for (CQvnEquipo::SLayout::SPrenda* garment : {&layout.homeShirt, &layout.homeShorts, &layout.homeSocks})
        garment->sTemplate = "KitPlayerTemplateAA";
    // The plain template colours the shirt and socks by their A, the shorts by B over C.
    layout.homeShirt.colA = CQvEColor(0.85f, 0.08f, 0.08f, 1.0f);
    layout.homeShorts.colB = layout.homeShorts.colC = CQvEColor(0.1f, 0.2f, 0.85f, 1.0f);
    layout.homeSocks.colA = CQvEColor(0.9f, 0.8f, 0.1f, 1.0f);
    return layout;
}

// Everything outside the device's own resources that the preview sets while it draws.
struct SKitDrawState
{
    DWORD raw[plat::kRenderStateCount];
    DWORD cached[plat::kRenderStateCount];
    plat::D3DVIEWPORT9 viewport;
    float camera[8];
    CQvEMatrix projection, view;
    float ambient[4], shaderAmbient[4];
    std::vector<float> lights, shaderLights;
    uint32_t key;

    static SKitDrawState Read(CQvED3DDevice& d, CQvECamera& camera, CQvERenderManager& manager)
    {
        SKitDrawState s{};
        for (DWORD i = 0; i < plat::kRenderStateCount; ++i)
            d.GetDevice()->GetRenderState(i, &s.raw[i]);
        std::memcpy(s.cached, d.m_aRenderStates, sizeof s.cached);
        d.GetDevice()->GetViewport(&s.viewport);
        const float c[8] = {camera.m_fAspect,      camera.m_fInvAspect,   camera.m_fFovH,        camera.m_fFovV,
                            camera.m_fTanHalfFovH, camera.m_fTanHalfFovV, camera.m_fCosHalfFovH, camera.m_fNear};
        std::memcpy(s.camera, c, sizeof c);
        s.projection = camera.m_mProjection;
        s.view = camera.m_mView;
        std::memcpy(s.ambient, manager.m_fAmbient, sizeof s.ambient);
        std::memcpy(s.shaderAmbient, g_tShaderGlobals.vAmbient, sizeof s.shaderAmbient);
        for (const CQvERenderManager::Light& l : manager.m_arrLights)
            s.lights.insert(s.lights.end(), {float(l.m_uType), l.m_fColor[0], l.m_fColor[1], l.m_fColor[2],
                                             l.m_vDirection.x, l.m_vDirection.y, l.m_vDirection.z});
        for (const SQvEShaderGlobals::Light& l : g_tShaderGlobals.arrLights)
            s.shaderLights.insert(s.shaderLights.end(),
                                  {l.vColor[0], l.vColor[1], l.vColor[2], l.vDir[0], l.vDir[1], l.vDir[2]});
        s.key = g_uShaderContextKey;
        return s;
    }
};

bool KitSameMatrix(const CQvEMatrix& a, const CQvEMatrix& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST_F(QvnUIEquipationModelGlTest, TheKitShowsOnThePlayerAndTheDrawGivesEveryStateBack)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kKitW, kKitH))
        GTEST_SKIP() << "no OpenGL device here";
    CQvED3DDevice& d = *rig.m_pDevice;
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    QvEReadShaderContexts();
    g_t2DTools.Init();
    // The scene's own light, which the preview's three stand in for while it draws.
    qvtest::SFrameRig::AddSun(scene, 0.5f);
    CQvERenderManager& manager = *CQvERenderManager::ForScene(&scene);
    manager.SetLights(manager.m_arrLights);
    frame.camera.SetFovAspect(0.9f, 0.6f);
    frame.camera.Update();

    std::vector<uint8_t> picture;
    {
        qvtest::CUIFixture ui;
        ui.m_tUI.UpdateScale(kKitW, kKitH);
        auto* preview = new CQvnUIEquipationModel;
        preview->m_Name = "kit_preview";
        preview->m_vPos = CQvEVector2(kKitLeft, kKitTop);
        preview->m_fWidth = kKitBoxW;
        preview->m_fHeight = kKitBoxH;
        preview->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
        ui.m_tUI.AddElement(preview);
        preview->Load(KitRedBlueYellow());
        ASSERT_TRUE(preview->GetModel().HasGeometry()) << "tools/make_match_assets.py makes Kit_Editor_Player.qom";
        ASSERT_NE(preview->GetObject(), nullptr);

        // Through the interface's frame; the textures are read on the texture pool, so the second frame has them.
        for (int pass = 0; pass < 2; ++pass)
        {
            d.m_pDevice->BeginScene();
            d.m_pDevice->Clear(0, nullptr, plat::D3DCLEAR_TARGET | plat::D3DCLEAR_ZBUFFER, kKitGrey, 1.0f, 0);
            ui.m_tUI.Render();
            g_t2DTools.Flush();
            d.m_pDevice->EndScene();
            CQvETexture::GetPool().WaitAllDone();
        }
        picture = qvtest::BackBufferRGBA(d, kKitW, kKitH);

        // The drawing hook alone, between the interface's own draws: what it found once the 2-D queue it
        // flushes first has drawn, it leaves.
        d.m_pDevice->BeginScene();
        g_t2DTools.Flush();
        d.SetRenderState(plat::D3DRS_ZENABLE, FALSE);
        d.SetRenderState(plat::D3DRS_ZWRITEENABLE, FALSE);
        const SKitDrawState before = SKitDrawState::Read(d, frame.camera, manager);
        preview->Draw();
        const SKitDrawState after = SKitDrawState::Read(d, frame.camera, manager);
        d.m_pDevice->EndScene();
        for (DWORD i = 0; i < plat::kRenderStateCount; ++i)
        {
            EXPECT_EQ(after.raw[i], before.raw[i]) << "device render state " << i;
            EXPECT_EQ(after.cached[i], before.cached[i]) << "render state " << i << " as the device wrapper keeps it";
        }
        EXPECT_EQ(std::memcmp(&after.viewport, &before.viewport, sizeof before.viewport), 0) << "the viewport";
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(after.camera[i], before.camera[i]) << "camera field " << i;
        EXPECT_TRUE(KitSameMatrix(after.projection, before.projection));
        EXPECT_TRUE(KitSameMatrix(after.view, before.view));
        EXPECT_EQ(std::memcmp(after.ambient, before.ambient, sizeof before.ambient), 0);
        EXPECT_EQ(std::memcmp(after.shaderAmbient, before.shaderAmbient, sizeof before.shaderAmbient), 0);
        EXPECT_EQ(after.lights, before.lights);
        EXPECT_EQ(after.shaderLights, before.shaderLights);
        EXPECT_EQ(after.key, before.key);
        ui.m_tUI.Release();
    }
    CQvEScene::s_pCurrent = nullptr;

    ASSERT_EQ(picture.size(), size_t(kKitW) * kKitH * 4);
    auto at = [&](int x, int y) { return &picture[(size_t(y) * kKitW + size_t(x)) * 4]; };
    auto grey = [&](int x, int y) {
        const uint8_t* p = at(x, y);
        return std::abs(p[0] - 0x40) <= 2 && std::abs(p[1] - 0x40) <= 2 && std::abs(p[2] - 0x40) <= 2;
    };
    // Nothing is drawn outside the preview's box, and its corners keep the background.
    size_t outside = 0;
    for (int y = 0; y < int(kKitH); ++y)
        for (int x = 0; x < int(kKitW); ++x)
            if ((x < kKitPixL || x >= kKitPixR || y < kKitPixT || y >= kKitPixB) && !grey(x, y))
                ++outside;
    EXPECT_EQ(outside, 0u) << "pixels drawn outside the preview";
    for (const auto& [x, y] : {std::pair{kKitPixL + 2, kKitPixT + 2}, std::pair{kKitPixR - 3, kKitPixT + 2},
                               std::pair{kKitPixL + 2, kKitPixB - 3}, std::pair{kKitPixR - 3, kKitPixB - 3}})
        EXPECT_TRUE(grey(x, y)) << "the background at " << x << ", " << y;

    // Top to bottom the player wears the shirt, the shorts and the socks: each garment's colour has its own band of
    // the box, and the player fills most of the box's height.
    struct SBand
    {
        int red = 0, blue = 0, yellow = 0, first = 1 << 30, last = -1;
    } bands[3];
    const int third = (kKitPixB - kKitPixT) / 3;
    int top = kKitH, bottom = -1;
    for (int y = kKitPixT; y < kKitPixB; ++y)
        for (int x = kKitPixL; x < kKitPixR; ++x)
        {
            const uint8_t* p = at(x, y);
            const int r = p[0], g = p[1], b = p[2];
            SBand& band = bands[std::min(2, (y - kKitPixT) / third)];
            band.red += r > g + 50 && r > b + 50 ? 1 : 0;
            band.blue += b > r + 50 && b > g + 30 ? 1 : 0;
            band.yellow += r > b + 50 && g > b + 50 ? 1 : 0;
            if (!grey(x, y))
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    EXPECT_GT(bands[0].red, 400) << "the shirt";
    EXPECT_GT(bands[1].blue, 300) << "the shorts";
    EXPECT_GT(bands[2].yellow, 60) << "the socks";
    EXPECT_LT(bands[0].blue + bands[0].yellow, bands[0].red / 10);
    EXPECT_LT(bands[2].red, bands[2].yellow);
    EXPECT_GT(bottom - top, (kKitPixB - kKitPixT) * 7 / 10) << "the player's height in the box";

    const size_t off = qvtest::PixelsOffReference(picture, kKitW, kKitH, "ui/editor_kit_preview.png");
    EXPECT_LE(off, size_t(kKitW) * kKitH / 100) << "pixels off the reference: " << off;
}
