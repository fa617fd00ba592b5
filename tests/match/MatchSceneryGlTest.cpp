// The game's goal net after a push and the night floodlight glows, drawn on
// OpenGL and compared with reference pictures; each picture is also checked
// against one drawn without the effect in the same test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "match/pitch/QvGoalModel.h"
#include "match/view/QvStadiumModel.h"
#include "render/FrameTestSupport.h"
#include "render/RenderTestSupport.h"
#include "stadium/QvnParams.h"

namespace {

constexpr UINT kWidth = 160;
constexpr UINT kHeight = 120;
constexpr uint32_t kClear = 0x20;
constexpr float kFovH = 1.2f;

// The same field of view across and up as the picture's shape.
void Aim(CQvECamera& camera, const CQvEVector3& eye, const CQvEVector3& target, const CQvEVector3& up)
{
    camera.SetFovAspect(kFovH, 2.0f * std::atan(std::tan(kFovH * 0.5f) * float(kHeight) / float(kWidth)));
    camera.SetLookAt(eye, target, up);
}

// The game folder serves shaders, effects and textures, and the models' root.
class MatchSceneryGlTest : public qvtest::CFrameTest
{
protected:
    void SetUp() override
    {
        qvtest::CFrameTest::SetUp();
        qvtest::UseGameFolder();
        g_arrGoalNetPushes.SetCount(0);
    }
    void TearDown() override
    {
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        g_arrGoalNetPushes.Free();
        qvtest::CFrameTest::TearDown();
    }
};

bool Lit(const std::vector<uint8_t>& rgba, size_t pixel, uint32_t above)
{
    const uint8_t* p = &rgba[pixel * 4];
    return p[0] > above || p[1] > above || p[2] > above;
}

// The lowest row holding any pixel brighter than the clear colour; -1 when none.
int LowestDrawnRow(const std::vector<uint8_t>& rgba)
{
    for (int y = int(kHeight) - 1; y >= 0; --y)
        for (UINT x = 0; x < kWidth; ++x)
            if (Lit(rgba, size_t(y) * kWidth + x, kClear + 8))
                return y;
    return -1;
}

// The goal, seen from above its back, with the net pushed (or not) a second before the picture.
std::vector<uint8_t> DrawNet(CQvED3DDevice& device, bool push)
{
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    CQvERenderManager::Light sun;
    sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = 0.8f;
    sun.m_vDirection = CQvEVector3(0.0f, -0.8f, -0.6f);
    CQvERenderManager::ForScene(&scene)->m_arrLights.Append(sun);
    auto* goal = dynamic_cast<CQvGoalModel*>(scene.CreateObject(CQvGoalModel::s_iType));
    if (!goal)
        return {};
    scene.InsertInContainer(goal);
    scene.m_fTime = 1.0f;
    // A hard shot into the middle of the back of the net.
    if (push)
        goal->Push(CQvEVector4(0.0f, 1.2f, -2.4f, 1.5f), CQvEVector3(0.0f, 0.0f, -0.3f));
    for (int i = 0; i < 30; ++i)
    {
        scene.m_fTime += 1.0f / 60.0f;
        goal->FrameMove(1.0f / 60.0f);
    }
    // Straight down on the back of the net; up on the picture is towards the pitch.
    Aim(frame.camera, CQvEVector3(0.0f, 7.0f, -2.2f), CQvEVector3(0.0f, 0.0f, -2.2f), CQvEVector3(0.0f, 0.0f, 1.0f));
    frame.Draw(device, scene);
    CQvEScene::s_pCurrent = nullptr;
    return qvtest::BackBufferRGBA(device, kWidth, kHeight);
}

// The stadium's glows at night from a camera low behind one goal, in that glow colour and size, drawn once or
// twice (the sprite's texture is built by the first frame). With `whole` given, the glows are drawn whole or
// trimmed to the sprite's lit texels, and `margin` gets the margin they were trimmed by.
struct SGlows
{
    CQvEColor colour{1.0f, 0.9f, 0.6f, 1.0f};
    float size = 8.0f;
    int frames = 1;
    std::optional<bool> whole;
    float* margin = nullptr;
};

std::vector<uint8_t> DrawGlows(CQvED3DDevice& device, const SGlows& glows)
{
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    auto* params = dynamic_cast<CQvnParams*>(scene.CreateObject(CQvnParams::s_iType));
    if (!params)
        return {};
    scene.InsertInContainer(params);
    CQvnParams::LightParams night;
    night.m_tLightGlows = glows.colour;
    night.m_fGlowsSize = glows.size;
    params->m_arrLightParams.Append(night);
    params->m_iCurrentLightParams = 0;
    Aim(frame.camera, CQvEVector3(0.0f, 10.0f, -110.0f), CQvEVector3(0.0f, 20.0f, 0.0f), CQvEVector3(0.0f, 1.0f, 0.0f));
    CQvStadiumModel stadium;
    if (glows.whole)
        stadium.m_bGlowMarginRead = *glows.whole;
    for (int i = 0; i < glows.frames; ++i)
    {
        stadium.Render();
        frame.Draw(device, scene);
    }
    if (glows.margin)
        *glows.margin = stadium.m_fGlowMargin;
    CQvEScene::s_pCurrent = nullptr;
    return qvtest::BackBufferRGBA(device, kWidth, kHeight);
}

} // namespace

TEST_F(MatchSceneryGlTest, GlowsTrimmedToTheSpritesLitTexelsDrawTheSamePicture)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    ASSERT_GE(CQvnParams::s_iType, 0);
    float wholeMargin = -1.0f, trimmedMargin = -1.0f;
    const std::vector<uint8_t> whole =
        DrawGlows(*rig.m_pDevice, {.size = 30.0f, .frames = 2, .whole = true, .margin = &wholeMargin});
    const std::vector<uint8_t> trimmed =
        DrawGlows(*rig.m_pDevice, {.size = 30.0f, .frames = 2, .whole = false, .margin = &trimmedMargin});
    ASSERT_EQ(whole.size(), size_t(kWidth) * kHeight * 4);
    ASSERT_EQ(trimmed.size(), whole.size());
    EXPECT_EQ(wholeMargin, 0.0f);
    // The sample data's sprite has a clear ring of texels round its disc.
    EXPECT_FLOAT_EQ(trimmedMargin, 1.0f / 16.0f);
    size_t lit = 0, off = 0;
    int worst = 0;
    for (size_t i = 0; i < whole.size(); ++i)
    {
        const int d = std::abs(int(whole[i]) - int(trimmed[i]));
        worst = std::max(worst, d);
        off += d > 0 ? 1 : 0;
        lit += i % 4 != 3 && whole[i] > kClear + 2 ? 1 : 0;
    }
    EXPECT_GT(lit, size_t(kWidth) * kHeight / 10);
    // The same light everywhere, but for rounding of the coordinates across a smaller quad.
    EXPECT_LE(worst, 1);
    EXPECT_LE(off, whole.size() / 100);
}

TEST_F(MatchSceneryGlTest, APushedNetBulgesBeyondTheRestingOneAndMatchesTheReference)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    ASSERT_GE(CQvGoalModel::s_iType, 0);
    const std::vector<uint8_t> resting = DrawNet(*rig.m_pDevice, false);
    const std::vector<uint8_t> pushed = DrawNet(*rig.m_pDevice, true);
    ASSERT_EQ(resting.size(), size_t(kWidth) * kHeight * 4);
    ASSERT_EQ(pushed.size(), resting.size());

    // The back of the net lies lower on the picture once the ball has pushed it away from the pitch.
    const int restingBack = LowestDrawnRow(resting), pushedBack = LowestDrawnRow(pushed);
    ASSERT_GE(restingBack, 0);
    EXPECT_GE(pushedBack, restingBack + 3);

    const size_t off = qvtest::PixelsOffReference(pushed, kWidth, kHeight, "render/goal_net_pushed.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
}

TEST_F(MatchSceneryGlTest, NightGlowsLightTheFloodlightsAndMatchTheReference)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    ASSERT_GE(CQvnParams::s_iType, 0);
    const std::vector<uint8_t> night = DrawGlows(*rig.m_pDevice, {});
    const std::vector<uint8_t> black = DrawGlows(*rig.m_pDevice, {.colour = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f)});
    ASSERT_EQ(night.size(), size_t(kWidth) * kHeight * 4);
    ASSERT_EQ(black.size(), night.size());

    // Black glows leave the cleared picture.
    size_t blackLit = 0;
    for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i)
        blackLit += Lit(black, i, kClear + 2) ? 1 : 0;
    EXPECT_EQ(blackLit, 0u);

    // Each floodlight in view has bright pixels around where it projects, worked out by hand from the camera.
    const CQvEVector3 eye(0.0f, 10.0f, -110.0f);
    CQvEVector3 forward = CQvEVector3(0.0f, 20.0f, 0.0f) - eye;
    forward = forward / forward.Length();
    CQvEVector3 right, up;
    right.Cross(CQvEVector3(0.0f, 1.0f, 0.0f), forward);
    right = right / right.Length();
    up.Cross(forward, right);
    const float focal = (float(kWidth) * 0.5f) / std::tan(kFovH * 0.5f);
    int inView = 0;
    for (const CQvEVector3& light : CQvStadiumModel::s_aGlowPositions)
    {
        const CQvEVector3 d = light - eye;
        const float z = d.x * forward.x + d.y * forward.y + d.z * forward.z;
        const float sx = float(kWidth) * 0.5f + focal * (d.x * right.x + d.y * right.y + d.z * right.z) / z;
        const float sy = float(kHeight) * 0.5f - focal * (d.x * up.x + d.y * up.y + d.z * up.z) / z;
        if (sx < 3 || sy < 3 || sx > float(kWidth) - 4 || sy > float(kHeight) - 4)
            continue;
        ++inView;
        int bright = 0;
        for (int y = int(sy) - 2; y <= int(sy) + 2; ++y)
            for (int x = int(sx) - 2; x <= int(sx) + 2; ++x)
                bright += Lit(night, size_t(y) * kWidth + size_t(x), 0x60) ? 1 : 0;
        EXPECT_GT(bright, 0) << light.x << "," << light.y << "," << light.z << " at " << sx << "," << sy;
    }
    EXPECT_EQ(inView, 6);

    const size_t off = qvtest::PixelsOffReference(night, kWidth, kHeight, "render/night_glows.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
}
