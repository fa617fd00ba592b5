// The scene's path finder: request slots that objects claim, and the frame's
// turn that goes round the claimed slots, one slot a frame.
#include "scene/QvEPathFinder.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"

TEST(QvEPathFinderTest, TheTurnGoesRoundTheClaimedSlotsOneAFrame)
{
    CQvEPathFinder finder;
    finder.Schedule();
    EXPECT_EQ(finder.GetTurn(), -1) << "no slots before Init";
    finder.Init();
    finder.Schedule();
    EXPECT_EQ(finder.GetTurn(), -1) << "nothing claimed";

    EXPECT_EQ(finder.Claim(0), -1) << "0 is no owner";
    const int32_t a = finder.Claim(11), b = finder.Claim(12), c = finder.Claim(13);
    ASSERT_EQ((std::vector<int32_t>{a, b, c}), (std::vector<int32_t>{0, 1, 2}));
    std::vector<int32_t> turns;
    for (int frame = 0; frame < 4; ++frame)
    {
        finder.Schedule();
        turns.push_back(finder.GetTurn());
    }
    EXPECT_EQ(turns, (std::vector<int32_t>{0, 1, 2, 0}));

    // A slot given back leaves the round, and is the first claimed again.
    finder.Release(b);
    EXPECT_EQ(finder.GetOwner(b), 0u);
    finder.Schedule();
    EXPECT_EQ(finder.GetTurn(), c);
    finder.Schedule();
    EXPECT_EQ(finder.GetTurn(), a);
    EXPECT_EQ(finder.Claim(14), b);
    finder.Release(-1);
    finder.Release(int32_t(CQvEPathFinder::kSlots));

    // Every slot taken: a further claim is refused.
    for (uint32_t i = 3; i < CQvEPathFinder::kSlots; ++i)
        EXPECT_GE(finder.Claim(100 + i), 0);
    EXPECT_EQ(finder.Claim(999), -1);

    finder.Clear();
    finder.Schedule();
    EXPECT_EQ(finder.GetTurn(), -1);
    EXPECT_EQ(finder.Claim(5), -1) << "a cleared finder holds no slots";
}

class QvEPathFinderSceneTest : public SceneFixture
{
};

TEST_F(QvEPathFinderSceneTest, EachSceneStepHandsTheTurnOn)
{
    CQvEScene scene;
    const int32_t first = scene.m_tPathFinder.Claim(7);
    const int32_t second = scene.m_tPathFinder.Claim(8);
    scene.AdvanceTime(1.0f / 60.0f, false);
    EXPECT_EQ(scene.m_tPathFinder.GetTurn(), first);
    scene.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(scene.m_tPathFinder.GetTurn(), second);
}
