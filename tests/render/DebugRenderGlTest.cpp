// The debug renderer's one-frame primitives drawn on OpenGL by the
// application's frame over a grass floor: a textured ground square, an
// untextured square and a flat arrow, each where the camera puts it and in
// its colour, and against a reference picture.
// QV_WRITE_PICTURES=<folder> keeps the picture; the reference is remade by
// copying it into tests/fixtures/render after looking at it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/QvnApplication.h"
#include "render/FrameTestSupport.h"
#include "render/QvEDebugRender.h"
#include "render/RenderTestSupport.h"
#include "scene/SceneFixture.h"

namespace {

// Straight down on the origin from 30 m, +z up the picture and +x to the right.
constexpr float kFovH = 1.2f, kEyeHeight = 30.0f;
constexpr UINT kWidth = 160, kHeight = 120;

class DebugRenderGlTest : public qvtest::CFrameTest
{
protected:
    void SetUp() override
    {
        qvtest::CFrameTest::SetUp();
        if (!m_tRig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL device here";
        qvtest::UseGameFolder();
        m_pFrame = std::make_unique<qvtest::SFrameRig>();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        ASSERT_NE(qvtest::AddLitGrass(*m_pScene, RegisterBlockType("DEBUG_FLOOR", 0), "MOD_DebugGrass", 40.0f, 40.0f),
                  nullptr);
        qvtest::LookStraightDown(m_pFrame->camera, CQvEVector3(0.0f, 0.0f, 0.0f), kEyeHeight, kFovH, float(kWidth),
                                 float(kHeight));
        m_pDebug = std::make_unique<qvtest::SDebugRenderRig>();
    }
    void TearDown() override
    {
        m_pDebug.reset();
        m_pScene.reset();
        m_pFrame.reset();
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        qvtest::CFrameTest::TearDown();
    }

    // The application's frame: the scene, then the debug renderer's pass.
    std::vector<uint8_t> Picture()
    {
        QvnDrawSceneFrame(*m_tRig.m_pDevice, *m_pScene, 0xFF202020u);
        return qvtest::BackBufferRGBA(*m_tRig.m_pDevice, kWidth, kHeight);
    }

    // Where a point of the ground falls on the picture.
    static void OnPicture(const CQvEVector3& p, int& x, int& y)
    {
        const float focal = float(kWidth) * 0.5f / std::tan(kFovH * 0.5f);
        const float depth = kEyeHeight - p.y;
        x = int(float(kWidth) * 0.5f + focal * p.x / depth);
        y = int(float(kHeight) * 0.5f - focal * p.z / depth);
    }
    const uint8_t* At(const std::vector<uint8_t>& picture, const CQvEVector3& p) const
    {
        int x = 0, y = 0;
        OnPicture(p, x, y);
        return &picture[(size_t(y) * kWidth + size_t(x)) * 4];
    }

    qvtest::CDeviceRig m_tRig;
    std::unique_ptr<qvtest::SFrameRig> m_pFrame;
    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<qvtest::SDebugRenderRig> m_pDebug;
};

std::string Rgb(const uint8_t* p)
{
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

} // namespace

TEST_F(DebugRenderGlTest, OneFramePrimitivesShowOverTheGrassForTheirFrameOnly)
{
    const std::vector<uint8_t> grass = Picture();
    ASSERT_EQ(grass.size(), size_t(kWidth) * kHeight * 4);
    // What an update issues: the frame's queue is open.
    m_pDebug->render.FrameMove(1.0f / 60.0f);
    const CQvEVector3 square[4] = {
        {-6.0f, 0.1f, -2.0f}, {-10.0f, 0.1f, -2.0f}, {-6.0f, 0.1f, 2.0f}, {-10.0f, 0.1f, 2.0f}};
    m_pDebug->render.AddSquare(0.0f, square, "zona-pase", CQvEColor(1.0f, 1.0f, 0.0f, 1.0f), false);
    const CQvEVector3 plain[4] = {{10.0f, 0.1f, -2.0f}, {6.0f, 0.1f, -2.0f}, {10.0f, 0.1f, 2.0f}, {6.0f, 0.1f, 2.0f}};
    m_pDebug->render.AddSquareNoTex(0.0f, plain, CQvEColor(1.0f, 0.0f, 0.0f, 1.0f));
    m_pDebug->render.AddArrow(0.0f, CQvEVector3(-10.0f, 0.15f, -8.0f), CQvEVector3(10.0f, 0.15f, -8.0f), 0xFF0000FFu,
                              "flecha-jugadas", 1.8f, 1.0f, false, 0xFFFFFFFFu);
    EXPECT_EQ(m_pDebug->render.m_aPrimitives.count, 3u);
    const std::vector<uint8_t> drawn = Picture();
    ASSERT_EQ(drawn.size(), grass.size());
    const size_t off = qvtest::PixelsOffReference(drawn, kWidth, kHeight, "render/debug_primitives.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;

    const uint8_t* g = At(drawn, CQvEVector3(0.0f, 0.0f, 5.0f));
    EXPECT_GT(g[1], g[0] + 40) << "grass " << Rgb(g);
    const uint8_t* s = At(drawn, CQvEVector3(-8.0f, 0.1f, 0.0f));
    EXPECT_GT(s[0], 180) << "textured square " << Rgb(s);
    EXPECT_GT(s[1], 180) << "textured square " << Rgb(s);
    EXPECT_LT(s[2], 80) << "textured square " << Rgb(s);
    const uint8_t* r = At(drawn, CQvEVector3(8.0f, 0.1f, 0.0f));
    EXPECT_GT(r[0], 180) << "plain square " << Rgb(r);
    EXPECT_LT(r[1], 60) << "plain square " << Rgb(r);
    const uint8_t* a = At(drawn, CQvEVector3(0.0f, 0.15f, -8.0f));
    EXPECT_GT(a[2], 180) << "arrow " << Rgb(a);
    EXPECT_LT(a[0], 60) << "arrow " << Rgb(a);

    // The next update drops them: the frame after is grass again.
    m_pDebug->render.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(m_pDebug->render.m_aPrimitives.count, 0u);
    const std::vector<uint8_t> after = Picture();
    size_t differ = 0;
    for (size_t i = 0; i < after.size(); ++i)
        differ += std::abs(int(after[i]) - int(grass[i])) > 8 ? 1 : 0;
    EXPECT_EQ(differ, 0u);
}
