// The match camera's broadcast, aerial and replay views drawn on OpenGL over
// a fixture pitch (grass, white lines, the game's goals and a yellow block
// for the ball, in the game's shaders) and compared with reference pictures.
// Each view is also checked against where its landmarks must fall on the
// picture, worked out by hand from the view the camera must take.
// QV_WRITE_PICTURES=<folder> keeps the pictures; a reference is remade by
// copying its picture into tests/fixtures/render after looking at it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "match/MatchViewFixture.h"
#include "match/pitch/QvGoal.h"
#include "match/view/QvCamera.h"
#include "match/view/QvnMatchReplay.h"
#include "render/FrameTestSupport.h"
#include "render/RenderTestSupport.h"
#include "scene/SceneFixture.h"

namespace {

constexpr UINT kWidthCameraGl = 160;
constexpr UINT kHeightCameraGl = 120;
constexpr float kHalfBall = 0.75f;

struct SColour
{
    int r, g, b;
};
// The game's flat colours: a light from straight above lights the ground
// half directly and half through the ambient term it adds.
constexpr SColour kGrass{51, 140, 51};
constexpr SColour kLine{255, 255, 255};
constexpr SColour kBall{230, 230, 51};
constexpr SColour kNet{230, 230, 230};
constexpr SColour kClearCameraGl{32, 32, 32};

// The white lines of the fixture pitch, half a metre wide: touch lines, goal
// lines, the halfway line and both penalty areas.
void AddLines(CQvESubModel& m)
{
    const CQvEVector3 up(0, 1, 0);
    const float w = 0.25f, hx = 30.0f, hz = 52.45f;
    auto along = [&](float x0, float x1, float z) {
        qvtest::AddQuad(m, CQvEVector3((x0 + x1) * 0.5f, 0, z), up, CQvEVector3((x1 - x0) * 0.5f + w, 0, 0),
                        CQvEVector3(0, 0, w));
    };
    auto across = [&](float x, float z0, float z1) {
        qvtest::AddQuad(m, CQvEVector3(x, 0, (z0 + z1) * 0.5f), up, CQvEVector3(w, 0, 0),
                        CQvEVector3(0, 0, (z1 - z0) * 0.5f + w));
    };
    across(-hx, -hz, hz);
    across(hx, -hz, hz);
    along(-hx, hx, -hz);
    along(-hx, hx, hz);
    along(-hx, hx, 0.0f);
    for (float end : {-1.0f, 1.0f})
    {
        const float line = end * hz, box = end * (hz - 16.5f);
        along(-20.15f, 20.15f, box);
        across(-20.15f, std::fmin(line, box), std::fmax(line, box));
        across(20.15f, std::fmin(line, box), std::fmax(line, box));
    }
}

// Where a world point falls on the picture for a view (eye, target, up and
// a horizontal field of view in degrees), worked out from the look-at frame.
bool ScreenPoint(const CQvEVector3& eye, const CQvEVector3& target, const CQvEVector3& upHint, float fovDegrees,
                 const CQvEVector3& world, float& sx, float& sy)
{
    auto unit = [](CQvEVector3 v) { return v / v.Length(); };
    const CQvEVector3 forward = unit(target - eye);
    CQvEVector3 right, up;
    right.Cross(upHint, forward);
    right = unit(right);
    up.Cross(forward, right);
    const float focal = float(kWidthCameraGl) * 0.5f / std::tan(fovDegrees * 0.017453292f * 0.5f);
    const CQvEVector3 d = world - eye;
    const float z = d.x * forward.x + d.y * forward.y + d.z * forward.z;
    if (z <= 0.0f)
        return false;
    sx = float(kWidthCameraGl) * 0.5f + focal * (d.x * right.x + d.y * right.y + d.z * right.z) / z;
    sy = float(kHeightCameraGl) * 0.5f - focal * (d.x * up.x + d.y * up.y + d.z * up.z) / z;
    return sx >= 0.0f && sy >= 0.0f && sx < float(kWidthCameraGl) && sy < float(kHeightCameraGl);
}

bool Near(const uint8_t* p, const SColour& c, int step)
{
    return std::abs(p[0] - c.r) <= step && std::abs(p[1] - c.g) <= step && std::abs(p[2] - c.b) <= step;
}

// A landmark of the pitch and the colour the picture shows around it.
struct SLandmark
{
    const char* what;
    CQvEVector3 at;
    SColour colour;
};

class QvCameraGlTest : public MatchViewFixture
{
protected:
    void SetUp() override
    {
        MatchViewFixture::SetUp();
        qvtest::UseGameFolder();
        if (!m_tRig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidthCameraGl, kHeightCameraGl))
            GTEST_SKIP() << "no OpenGL device here";
        CQvEBatchRender::s_pDefault = &m_tBatch;
        QvEInstallDeviceSceneHooks();
        QvEInstallRenderManagerHooks();
        CQvEModel::CreateCache();
        StartMatch();
        // Out of the opening kick-off's fade, which would cut the view at every frame.
        CQvEScreenFade::Get().Reset();
        MakePitch();
    }
    void TearDown() override
    {
        if (m_pScene && m_pBall->m_iType >= 0)
            m_pScene->RemoveObject(m_pBall);
        MatchViewFixture::TearDown();
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        m_pGuard.reset();
    }

    // Grass, lines, the game's goals, a light from above and the ball as a
    // yellow block in the scene, where the replay can move it.
    void MakePitch()
    {
        // The ball takes part in the replay but is drawn as the block. Its own
        // model handle is left alone: made before the game's folder was set,
        // from the second test of a run on it can point at a resource the
        // model cache has already handed back.
        m_pBall->m_iType = CQvBall::s_iType;
        ASSERT_GE(m_pBall->m_iType, 0);
        m_pScene->AdoptObject(m_pBall);
        m_pBall->m_fOpacity = 0.0f;
        const int block = RegisterBlockType("PITCH_BLOCK", 0);
        m_pBallBlock = dynamic_cast<CTestBlock*>(m_pScene->CreateObject(block));
        ASSERT_NE(m_pBallBlock, nullptr);
        m_pBallBlock->SetModel(qvtest::CubeModel("MOD_BallBlock", "GLOVE", kHalfBall));
        MoveBall(CQvEVector3(0.0f, 0.0f, 0.0f));

        CQvERenderManager::Light sun;
        sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = 0.5f;
        sun.m_vDirection = CQvEVector3(0.0f, -1.0f, 0.0f);
        CQvERenderManager::ForScene(m_pScene.get())->m_arrLights.Append(sun);
        auto* grass = dynamic_cast<CTestBlock*>(m_pScene->CreateObject(block));
        auto* lines = dynamic_cast<CTestBlock*>(m_pScene->CreateObject(block));
        ASSERT_TRUE(grass && lines);
        grass->Place(CQvEVector3(0.0f, 0.0f, 0.0f));
        grass->SetModel(qvtest::FloorModel("MOD_PitchGrass", "GRASS", 37.0f, 55.5f));
        lines->Place(CQvEVector3(0.0f, 0.02f, 0.0f));
        lines->SetModel(qvtest::MakeModel("MOD_PitchLines", "PORTERIA_MARCO", AddLines));
        m_pScene->InsertInContainer(grass);
        m_pScene->InsertInContainer(lines);
        for (int side = 0; side < 2; ++side)
        {
            delete m_pCamp->m_apGoals[side];
            m_pCamp->m_apGoals[side] = new CQvGoal(side);
            m_pCamp->m_apGoals[side]->Start();
            ASSERT_NE(m_pCamp->GetGoal(side)->GetModel(), nullptr);
            m_pScene->InsertInContainer(m_pCamp->GetGoal(side)->GetModel());
        }
    }

    // The ball resting on the ground there.
    void MoveBall(const CQvEVector3& ground)
    {
        m_pBall->SetPosition(ground + CQvEVector3(0.0f, kHalfBall, 0.0f));
        m_pScene->InsertInContainer(m_pBall);
        FollowBall();
    }
    // The block stands where the ball is (the replay moves the ball).
    void FollowBall()
    {
        m_pBallBlock->Place(m_pBall->GetPosition());
        m_pScene->InsertInContainer(m_pBallBlock);
    }

    // Rendered frames of the camera (and of the replay, when one plays).
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (CQvnMatchReplay* replay = CQvnMatchReplay::Get(false); replay && replay->IsPlaying())
                replay->FrameMove(kFrame);
            Camera().Update(kFrame);
        }
        FollowBall();
    }

    // The shown view on the render camera, then the application's frame.
    std::vector<uint8_t> Picture()
    {
        g_tSceneCommon.FrameMove(0.0f);
        qvtest::DrawSceneFrame(*m_tRig.m_pDevice, *m_pContext, m_tBatch, *m_pScene, 0xFF202020u);
        return qvtest::BackBufferRGBA(*m_tRig.m_pDevice, kWidthCameraGl, kHeightCameraGl);
    }

    // Every landmark shows its colour within a pixel of where the view puts
    // it, and the picture matches its reference.
    void Expect(const std::vector<uint8_t>& picture, const CQvEVector3& eye, const CQvEVector3& target,
                const CQvEVector3& up, float fov, const std::vector<SLandmark>& landmarks, const char* reference)
    {
        ASSERT_EQ(picture.size(), size_t(kWidthCameraGl) * kHeightCameraGl * 4);
        for (const SLandmark& mark : landmarks)
        {
            float sx = 0.0f, sy = 0.0f;
            if (!ScreenPoint(eye, target, up, fov, mark.at, sx, sy))
            {
                ADD_FAILURE() << mark.what << " is out of the view";
                continue;
            }
            bool found = false;
            for (int y = int(sy) - 1; y <= int(sy) + 1; ++y)
                for (int x = int(sx) - 1; x <= int(sx) + 1; ++x)
                    if (x >= 0 && y >= 0 && x < int(kWidthCameraGl) && y < int(kHeightCameraGl))
                        found = found || Near(&picture[(size_t(y) * kWidthCameraGl + size_t(x)) * 4], mark.colour, 12);
            const uint8_t* seen = &picture[(size_t(sy) * kWidthCameraGl + size_t(sx)) * 4];
            EXPECT_TRUE(found) << mark.what << " at " << sx << "," << sy << " shows " << int(seen[0]) << ","
                               << int(seen[1]) << "," << int(seen[2]);
        }
        const size_t off =
            qvtest::PixelsOffReference(picture, kWidthCameraGl, kHeightCameraGl, std::string("render/") + reference);
        EXPECT_LE(off, size_t(kWidthCameraGl) * kHeightCameraGl / 100)
            << reference << ": pixels off the reference: " << off;
    }

    std::unique_ptr<qvtest::SFrameStateGuard> m_pGuard = std::make_unique<qvtest::SFrameStateGuard>();
    CQvEBatchRender m_tBatch{2};
    qvtest::CDeviceRig m_tRig;
    CTestBlock* m_pBallBlock = nullptr;
};

} // namespace

// From the gantry: over the centre spot the eye stands at (50, 29, 0) and
// looks at the spot; with the ball on the +z goal line the eye moves 22.28
// along and looks at the inner focus (0, 0, 38.95), the goal in sight.
TEST_F(QvCameraGlTest, TheBroadcastViewFollowsTheBallAlongTheGantry)
{
    Camera().m_iMode = 0;
    Run(600);
    const CQvEVector3 eye(50.0f, 29.0f, 0.0f), target(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    const float fov = CameraZoom(60.0f, (CQvEVector3(0.0f, kHalfBall, 0.0f) - eye).Length());
    EXPECT_LT((Camera().m_vSmoothEye - eye).Length(), 0.05f);
    EXPECT_LT((Camera().m_vSmoothTarget - target).Length(), 0.05f);
    EXPECT_NEAR(Camera().m_fSmoothFov, fov, 0.01f);
    Expect(Picture(), eye, target, up, fov,
           {{"the ball on the centre spot", {0.0f, kHalfBall, 0.0f}, kBall},
            {"the halfway line beyond the ball", {-12.0f, 0.0f, 0.0f}, kLine},
            {"the halfway line before it", {12.0f, 0.0f, 0.0f}, kLine},
            {"the floor beyond the grass", {-45.0f, 0.0f, 0.0f}, kClearCameraGl},
            {"the grass", {10.0f, 0.0f, 10.0f}, kGrass}},
           "camera_broadcast.png");

    MoveBall(CQvEVector3(0.0f, 0.0f, 52.45f));
    Run(900);
    const CQvEVector3 eye2(50.0f, 29.0f, 22.28f), target2(0.0f, 0.0f, 38.95f);
    const float fov2 = CameraZoom(60.0f, (CQvEVector3(0.0f, kHalfBall, 52.45f) - eye2).Length());
    EXPECT_LT((Camera().m_vSmoothEye - eye2).Length(), 0.05f);
    EXPECT_LT((Camera().m_vSmoothTarget - target2).Length(), 0.05f);
    EXPECT_NEAR(Camera().m_fSmoothFov, fov2, 0.01f);
    Expect(Picture(), eye2, target2, up, fov2,
           {{"the ball on the goal line", {0.0f, kHalfBall, 52.45f}, kBall},
            {"the goal's net", {0.0f, 2.44f, 53.7f}, kNet},
            {"the penalty area's line", {-10.0f, 0.0f, 35.95f}, kLine},
            {"the grass", {-10.0f, 0.0f, 30.0f}, kGrass}},
           "camera_broadcast_goal.png");
}

// From 70 m straight down, never beyond 30 m from the halfway line: the
// pitch runs across the picture, +z to the right and +x down.
TEST_F(QvCameraGlTest, TheAerialViewLooksStraightDownOverThePlay)
{
    ASSERT_EQ(Camera().m_iMode, 1);
    MoveBall(CQvEVector3(10.0f, 0.0f, 40.0f));
    Run(600);
    const CQvEVector3 eye(5.0f, 70.0f, 30.0f), target(5.0f, 0.0f, 30.0f), up(-1.0f, 0.0f, 0.0f);
    EXPECT_LT((Camera().m_vSmoothEye - eye).Length(), 0.05f);
    EXPECT_LT((Camera().m_vSmoothTarget - target).Length(), 0.05f);
    EXPECT_NEAR(Camera().m_fSmoothFov, 57.0f, 0.01f);
    Expect(Picture(), eye, target, up, 57.0f,
           {{"the ball", {10.0f, 2.0f * kHalfBall, 40.0f}, kBall},
            {"the halfway line", {0.0f, 0.0f, 0.0f}, kLine},
            {"the goal line", {-15.0f, 0.0f, 52.45f}, kLine},
            {"the near touch line", {30.0f, 0.0f, 20.0f}, kLine},
            {"the penalty area's line", {-10.0f, 0.0f, 35.95f}, kLine},
            {"the grass", {0.0f, 0.0f, 20.0f}, kGrass}},
           "camera_aerial.png");
}

// A replay of the recorded ball: the eye cuts to the replay's free point,
// 50 to 60 m from where the ball was when the replay starts and 0.2 to 0.6
// rad above it, and the view settles on the replayed ball, not the live one.
TEST_F(QvCameraGlTest, TheReplayViewWatchesTheRecordedBallFromItsOwnPoint)
{
    Camera().m_iMode = 0;
    CQvnMatchReplay* replay = CQvnMatchReplay::Get(true);
    ASSERT_NE(replay, nullptr);
    // One second's run from A to B, three seconds at rest on B.
    const CQvEVector3 a(-10.0f, 0.0f, -20.0f), b(5.0f, 0.0f, -35.0f);
    for (int i = 0; i < 240; ++i)
    {
        MoveBall(i < 60 ? a + (b - a) * (float(i) / 60.0f) : b);
        replay->FrameMove(kFrame);
        Camera().Update(kFrame);
    }
    EXPECT_EQ(replay->m_uStored, 120u);
    // The live ball goes elsewhere; the replay brings back the recorded one.
    MoveBall(CQvEVector3(20.0f, 0.0f, 20.0f));
    // The match start seeds the generator from the clock; the replay's point is drawn from a known state.
    Seed(69);
    ASSERT_TRUE(replay->StartReplay(4.0f, 4.0f));
    CQvEScreenFade::Get().Reset();
    const CQvEVector3 eye = Camera().m_vReplayEye;
    const CQvEVector3 from = eye - (a + CQvEVector3(0.0f, kHalfBall, 0.0f));
    EXPECT_GE(from.Length(), 50.0f);
    EXPECT_LE(from.Length(), 60.0f);
    EXPECT_GE(std::asin(from.y / from.Length()), 0.2f - 1e-4f);
    EXPECT_LE(std::asin(from.y / from.Length()), 0.6f + 1e-4f);

    for (int i = 0; i < 180; ++i)
    {
        Run(1);
        ASSERT_TRUE(replay->IsPlaying());
        ASSERT_EQ(Camera().m_vSmoothEye, eye);
    }
    const CQvEVector3 ball = b + CQvEVector3(0.0f, kHalfBall, 0.0f);
    EXPECT_LT((m_pBall->GetPosition() - ball).Length(), 1e-4f);
    const CQvEVector3 target(b.x, 0.0f, b.z), up(0.0f, 1.0f, 0.0f);
    const float fov = CameraZoom(60.0f, (ball - eye).Length());
    EXPECT_LT((Camera().m_vSmoothTarget - target).Length(), 0.05f);
    EXPECT_NEAR(Camera().m_fSmoothFov, fov, 0.05f);
    Expect(Picture(), eye, target, up, fov,
           {{"the replayed ball", ball, kBall}, {"the grass", {b.x + 3.0f, 0.0f, b.z}, kGrass}}, "camera_replay.png");
    replay->Stop();
}
