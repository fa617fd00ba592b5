// A play made with the scripted mouse on the open play graph and drawn on
// OpenGL by the application's frame: the drag's arrow while the button is
// held, then the run's arrow and its end's mark over the grass, where the
// camera puts them and in their colours, and against a reference picture.
// QV_WRITE_PICTURES=<folder> keeps the picture; the reference is remade by
// copying it into tests/fixtures/render after looking at it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/QvnApplication.h"
#include "match/MatchViewFixture.h"
#include "match/view/QvnTacticGraph.h"
#include "render/FrameTestSupport.h"
#include "render/QvEDebugRender.h"
#include "render/RenderTestSupport.h"
#include "scene/SceneFixture.h"

namespace {

// Straight down from 25 m on a point of the pitch, +z up the picture and +x to the right.
constexpr UINT kWidth = 160, kHeight = 120;
constexpr float kFovH = 1.2f, kEyeHeight = 25.0f;
const CQvEVector3 kLookAt(-5.0f, 0.0f, 10.0f);
// The scripted cursor moves on the application's 1024 x 768 view.
constexpr float kToPicture = float(kWidth) / 1024.0f;

// The fixture grass lit from above. The run's arrow shades from its tail's
// orange to its yellow at 0.8 over its shadow on the grass; the run's end
// is marked in the slot yellow.
constexpr uint32_t kGrass = 0x338C33u;
constexpr uint32_t kRunOrange = 0xFF8B01u;
constexpr uint32_t kRunYellow = 0xD5E409u;
constexpr uint32_t kSlotYellow = 0xFFDA1Au;
// Half way between the orange and the yellow.
constexpr uint32_t kRunBetween = 0xEAB705u;

// Whether the pixel's red, green and blue are each within the step of the colour's (0xRRGGBB).
bool Near(const uint8_t* pixel, uint32_t rgb, int step)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(pixel[c]) - int((rgb >> (16 - 8 * c)) & 0xFF)) > step)
            return false;
    return true;
}

class QvnTacticGraphGlTest : public MatchViewFixture
{
protected:
    void SetUp() override
    {
        MatchViewFixture::SetUp();
        if (!m_tRig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL device here";
        qvtest::UseGameFolder();
        // The application's batch renderer, hooks and render camera.
        m_pFrame = std::make_unique<qvtest::SFrameRig>();
        StartMatch();
        // Out of the opening kick-off's fade.
        CQvEScreenFade::Get().Reset();
        UseScriptedInput();
        Play();
        ASSERT_NE(qvtest::AddLitGrass(*m_pScene, RegisterBlockType("GRAPH_PITCH", 0), "MOD_GraphGrass", 37.0f, 55.5f),
                  nullptr);
        qvtest::LookStraightDown(m_pFrame->camera, kLookAt, kEyeHeight, kFovH, float(kWidth), float(kHeight));
        m_pDebug = std::make_unique<qvtest::SDebugRenderRig>();
    }
    void TearDown() override
    {
        m_pDebug.reset();
        if (m_pCamp)
            Team(0)->m_bBulletTimeActive = false;
        m_pFrame.reset();
        MatchViewFixture::TearDown();
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        m_pGuard.reset();
    }

    // One update as the application runs it: the debug primitives' frame
    // opens, the input is read, then the match state handles it.
    void Frame()
    {
        m_pDebug->render.FrameMove(kFrame);
        Poll();
        g_pQvMatchGameState->HandleInput(kFrame);
    }
    void MoveTo(int x, int y)
    {
        m_tInput.SetCursor(x, y);
        Frame();
    }
    void Button(bool down)
    {
        m_tInput.SetMouseButton(0, down);
        Frame();
    }
    std::vector<uint8_t> Picture()
    {
        QvnDrawSceneFrame(*m_tRig.m_pDevice, *m_pScene, 0xFF202020u);
        return qvtest::BackBufferRGBA(*m_tRig.m_pDevice, kWidth, kHeight);
    }

    // Whether a pixel within one of the picture point shows the colour.
    static bool ShowsNear(const std::vector<uint8_t>& picture, float px, float py, uint32_t colour, int step)
    {
        for (int y = int(py) - 1; y <= int(py) + 1; ++y)
            for (int x = int(px) - 1; x <= int(px) + 1; ++x)
                if (x >= 0 && y >= 0 && x < int(kWidth) && y < int(kHeight) &&
                    Near(&picture[(size_t(y) * kWidth + size_t(x)) * 4], colour, step))
                    return true;
        return false;
    }

    std::unique_ptr<qvtest::SFrameStateGuard> m_pGuard = std::make_unique<qvtest::SFrameStateGuard>();
    std::unique_ptr<qvtest::SFrameRig> m_pFrame;
    qvtest::CDeviceRig m_tRig;
    std::unique_ptr<qvtest::SDebugRenderRig> m_pDebug;
};

} // namespace

// The manager presses on his player, drags up and to the right and lets go:
// the drag shows its arrow as it goes, and the run it makes is drawn as a
// yellow arrow from the player to where the button was let go.
TEST_F(QvnTacticGraphGlTest, ADragOnThePlayGraphDrawsTheRunOverTheGrass)
{
    const int fromX = 300, fromY = 500, toX = 760, toY = 230;
    const CQvEVector3 at = GroundAt(float(fromX), float(fromY)), drop = GroundAt(float(toX), float(toY));
    Player(0, 3)->m_tPosition = at;
    CQvnBulletTimeNode* node = OpenGraphWith(Player(0, 3), at);
    CQvnTacticGraphManager* graph = Team(0)->m_pTacticGraph;

    const std::vector<uint8_t> before = Picture();
    ASSERT_EQ(before.size(), size_t(kWidth) * kHeight * 4);
    MoveTo(fromX, fromY);
    ASSERT_EQ(graph->GetHovered(), node);
    Button(true);
    ASSERT_EQ(graph->GetBulletTimeNode(), node);
    // Half way: the drag's arrow already shows between the player and the pointer.
    MoveTo((fromX + toX) / 2, (fromY + toY) / 2);
    const std::vector<uint8_t> dragging = Picture();
    size_t changed = 0;
    for (size_t i = 0; i < dragging.size(); i += 4)
        changed += Near(&dragging[i], kGrass, 12) ? 0 : 1;
    EXPECT_GT(changed, 20u) << "the drag's arrow";
    MoveTo(toX, toY);
    Button(false);
    ASSERT_TRUE(node->HasMoveLink());
    EXPECT_LT((node->GetMoveLink()->GetPosition() - drop).Length(), 1e-3f);
    // The pointer leaves for plain grass; the play stays drawn.
    MoveTo(900, 700);
    const std::vector<uint8_t> played = Picture();
    ASSERT_EQ(played.size(), before.size());

    auto pixel = [&](float t) {
        const float x = (float(fromX) + (float(toX) - float(fromX)) * t) * kToPicture;
        const float y = (float(fromY) + (float(toY) - float(fromY)) * t) * kToPicture;
        return std::pair{x, y};
    };
    // Orange by the player, yellow by the head, shading between; the end's mark over the head.
    const auto [tailX, tailY] = pixel(0.1f);
    EXPECT_TRUE(ShowsNear(played, tailX, tailY, kRunOrange, 12)) << "the arrow's tail";
    const auto [headX, headY] = pixel(0.9f);
    EXPECT_TRUE(ShowsNear(played, headX, headY, kRunYellow, 12)) << "the arrow's head";
    const auto [endX, endY] = pixel(1.0f);
    EXPECT_TRUE(Near(&played[(size_t(endY) * kWidth + size_t(endX)) * 4], kSlotYellow, 12)) << "the run's end";
    for (float t : {0.3f, 0.5f, 0.7f})
    {
        const auto [x, y] = pixel(t);
        EXPECT_TRUE(ShowsNear(played, x, y, kRunBetween, 48)) << "the arrow at " << t;
    }
    // The arrow starts 0.75 m off the player: his own spot stays grass, as does the pitch beside the arrow.
    const auto [startX, startY] = pixel(0.0f);
    EXPECT_TRUE(Near(&played[(size_t(startY) * kWidth + size_t(startX)) * 4], kGrass, 12)) << "the player's spot";
    for (const auto& [x, y] : {std::pair{300, 230}, {760, 500}, {100, 100}, {950, 700}})
        EXPECT_TRUE(ShowsNear(played, float(x) * kToPicture, float(y) * kToPicture, kGrass, 12)) << x << "," << y;
    // Without the play the picture is grass all over.
    size_t grass = 0;
    for (size_t i = 0; i < before.size(); i += 4)
        grass += Near(&before[i], kGrass, 12) ? 1 : 0;
    EXPECT_EQ(grass, size_t(kWidth) * kHeight);

    const size_t off = qvtest::PixelsOffReference(played, kWidth, kHeight, "render/tactic_graph_run.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
}
