// The floodlight glows: their alpha by depth and camera height, none for a
// black glow colour, and no wrapped alpha behind the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "match/view/QvStadiumModel.h"
#include "render/QvEBatchRender.h"
#include "render/ShaderSceneSupport.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "stadium/QvnParams.h"

namespace {

class QvStadiumModelTest : public ShaderSceneTest
{
protected:
    void SetUp() override
    {
        ShaderSceneTest::SetUp();
        batch = std::make_unique<CQvEBatchRender>(2, "glows");
        saved = CQvEBatchRender::s_pDefault;
        CQvEBatchRender::s_pDefault = batch.get();
        context.SetCamera(&camera);
    }
    void TearDown() override
    {
        CQvEBatchRender::s_pDefault = saved;
        batch.reset();
        ShaderSceneTest::TearDown();
    }
    // The scene's parameters with one light set of that glow colour.
    void Light(const CQvEColor& glows, float size)
    {
        ASSERT_GE(CQvnParams::s_iType, 0);
        auto* params = dynamic_cast<CQvnParams*>(m_pScene->CreateObject(CQvnParams::s_iType));
        ASSERT_NE(params, nullptr);
        CQvnParams::LightParams light;
        light.m_tLightGlows = glows;
        light.m_fGlowsSize = size;
        params->m_arrLightParams.Append(light);
        params->m_iCurrentLightParams = 0;
    }
    std::vector<uint32_t> Alphas() const
    {
        std::vector<uint32_t> out;
        for (const CQvEToRender& r : batch->GetQueue())
            out.push_back(r.m_pColors[0] >> 24);
        return out;
    }

    CQvERenderContext context;
    CQvECamera camera;
    std::unique_ptr<CQvEBatchRender> batch;
    CQvEBatchRender* saved = nullptr;
};

} // namespace

TEST_F(QvStadiumModelTest, GlowAlphaFollowsDepthAndNeverWraps)
{
    struct SCase
    {
        float depth, size, fade;
        uint32_t alpha;
    };
    const SCase cases[] = {
        {8.0f, 8.0f, 1.0f, 255}, {4.0f, 8.0f, 1.0f, 127}, {80.0f, 8.0f, 0.5f, 127},
        {4.0f, 8.0f, 0.0f, 0},   {-4.0f, 8.0f, 1.0f, 0},  {-400.0f, 8.0f, 1.0f, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.depth);
        const uint32_t colour = CQvStadiumModel::GlowColour(c.depth, c.size, 0x123456, c.fade);
        EXPECT_EQ(colour >> 24, c.alpha);
        EXPECT_EQ(colour & 0xFFFFFF, 0x123456u);
    }
}

TEST_F(QvStadiumModelTest, SixGlowsAreQueuedFacingTheCameraAndFadeWithItsHeight)
{
    Light(CQvEColor(1.0f, 0.5f, 0.0f, 1.0f), 8.0f);
    CQvStadiumModel stadium;
    EXPECT_EQ(stadium.m_hGlowShader.m_uPassFlags, 4);
    EXPECT_EQ(std::string(stadium.m_hGlowShader.m_sName.c_str()), "TexT521_Particles");

    // Low behind one end, looking down the pitch: every glow is far in front.
    camera.SetLookAt(CQvEVector3(0, 20, -120), CQvEVector3(0, 20, 0), CQvEVector3(0, 1, 0));
    stadium.Render();
    ASSERT_EQ(batch->GetQueue().count, 6u);
    EXPECT_FLOAT_EQ(stadium.m_fGlowFade, 0.75f);
    for (uint32_t a : Alphas())
        EXPECT_EQ(a, uint32_t(0.75f * 255.0f));
    const CQvEToRender& first = batch->GetQueue()[0];
    EXPECT_EQ(first.m_pColors[0] & 0xFFFFFF, 0xFF7F00u);
    // The first glow's corners: 8 m square around (25, 30, 50), UVs of the glow cell.
    CQvEVector3 centre(0, 0, 0);
    for (int i = 0; i < 4; ++i)
        centre += first.m_pPositions[i];
    centre *= 0.25f;
    EXPECT_NEAR(centre.x, 25.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 50.0f, 1e-3f);
    EXPECT_NEAR((first.m_pPositions[3] - first.m_pPositions[0]).Length(), 8.0f * 1.41421356f, 1e-3f);
    EXPECT_EQ(first.m_pUV[0][1], CQvEVector2(0.5f, 0.5f));

    // From 80 m up the glows are still queued, with alpha 0.
    batch->Truncate(0);
    camera.SetLookAt(CQvEVector3(0, 80, -120), CQvEVector3(0, 0, 0), CQvEVector3(0, 1, 0));
    stadium.Render();
    EXPECT_EQ(batch->GetQueue().count, 6u);
    EXPECT_EQ(Alphas(), std::vector<uint32_t>(6, 0u));
}

TEST_F(QvStadiumModelTest, ABlackGlowColourQueuesNothing)
{
    Light(CQvEColor(0.0f, 0.0f, 0.0f, 1.0f), 8.0f);
    CQvStadiumModel stadium;
    camera.SetLookAt(CQvEVector3(0, 20, -120), CQvEVector3(0, 20, 0), CQvEVector3(0, 1, 0));
    stadium.Render();
    EXPECT_EQ(batch->GetQueue().count, 0u);
}

// The margin of the glow's cell where no texel a bilinear read can reach has alpha: the billboard is trimmed by it.
TEST(QvStadiumModelMarginTest, TheClearMarginIsWhereNoReadTexelHasAlpha)
{
    // Two 8 x 8 cells side by side; the left one is the sprite.
    constexpr int kW = 16, kH = 8;
    const float left[4] = {0.0f, 0.0f, 0.5f, 1.0f};
    const auto image = [](const std::function<uint32_t(int, int)>& alpha) {
        std::vector<uint32_t> argb(size_t(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                argb[size_t(y) * kW + size_t(x)] = std::min(alpha(x, y), 255u) << 24 | 0xFFFFFFu;
        return argb;
    };
    // The sample data's glow: a disc of radius 3.5 texels fading to nothing.
    const auto disc = [](int x, int y) {
        if (x >= 8)
            return 0u;
        const double d = std::hypot(x - 3.5, y - 3.5) / 3.5;
        return uint32_t(std::max(0, int(255 * (1 - d))));
    };
    struct SCase
    {
        const char* what;
        std::function<uint32_t(int, int)> alpha;
        float margin;
    };
    const SCase cases[] = {
        {"the glow's disc: its outer ring of texels is clear, read half a texel in", disc, 0.5f / 8.0f},
        {"only the middle two by two", [](int x, int y) { return (x == 3 || x == 4) && (y == 3 || y == 4) ? 9u : 0u; },
         2.5f / 8.0f},
        {"narrower than tall: the smaller margin",
         [](int x, int y) { return x >= 2 && x <= 5 && y >= 1 && y <= 6 ? 1u : 0u; }, 0.5f / 8.0f},
        {"a lit texel on the cell's edge", [](int x, int y) { return x == 0 && y == 4 ? 1u : 0u; }, 0.0f},
        {"the next cell's first column, which the filter reads", [](int x, int) { return x == 8 ? 200u : 0u; }, 0.0f},
        {"the image's last column, read wrapped round", [](int x, int) { return x == 15 ? 200u : 0u; }, 0.0f},
        {"light only beyond the filter's reach", [](int x, int) { return x == 12 ? 255u : 0u; }, 0.5f},
        {"nothing lit", [](int, int) { return 0u; }, 0.5f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> argb = image(c.alpha);
        EXPECT_FLOAT_EQ(CQvStadiumModel::ClearMargin(argb.data(), kW, kH, kW, left), c.margin);
    }
    // What cannot be read is never trimmed.
    const std::vector<uint32_t> clear = image([](int, int) { return 0u; });
    const float outside[4] = {0.0f, 0.0f, 2.0f, 1.0f};
    EXPECT_EQ(CQvStadiumModel::ClearMargin(nullptr, kW, kH, kW, left), 0.0f);
    EXPECT_EQ(CQvStadiumModel::ClearMargin(clear.data(), kW, kH, kW - 1, left), 0.0f);
    EXPECT_EQ(CQvStadiumModel::ClearMargin(clear.data(), kW, kH, kW, outside), 0.0f);
}
