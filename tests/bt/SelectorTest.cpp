#include <gtest/gtest.h>

#include "bt/BT.h"
#include "bt/BTFakes.h"

using namespace myBT;

namespace {

struct SelectorCase
{
    FakeOwner owner;
    Selector<FakeOwner> selector{&owner, "selector_1"};
    ScriptChildren children;

    explicit SelectorCase(const std::vector<int32_t>& statuses) : children(&owner, selector, statuses) {}
    std::vector<int32_t> Ticks() const { return children.Ticks(); }
};

} // namespace

TEST(SelectorTest, TheFirstChildThatDoesNotFailDecidesTheTick)
{
    struct Case
    {
        std::vector<int32_t> statuses;
        int32_t expected;
        std::vector<int32_t> ticks;
    };
    const Case cases[] = {
        {{STATUS_FAILURE, STATUS_RUNNING}, STATUS_RUNNING, {1, 1}},
        {{STATUS_SUCCESS, STATUS_RUNNING}, STATUS_SUCCESS, {1, 0}},
        {{STATUS_FAILURE, STATUS_RESTART}, STATUS_RESTART, {1, 1}},
        {{STATUS_FAILURE, STATUS_FAILURE}, STATUS_FAILURE, {1, 1}},
        {{STATUS_ERROR, STATUS_RUNNING}, STATUS_ERROR, {1, 0}},
        {{7, STATUS_RUNNING}, STATUS_ERROR, {1, 0}},
        {{}, STATUS_ERROR, {}},
    };
    for (const Case& c : cases)
    {
        SelectorCase tree(c.statuses);
        EXPECT_EQ(tree.selector.Tick("1.1", 0.0f), c.expected);
        EXPECT_EQ(tree.Ticks(), c.ticks);
    }
}

TEST(SelectorTest, WithRestartOnResultEveryTickBeginsAtTheFirstChild)
{
    SelectorCase tree({STATUS_FAILURE, STATUS_RUNNING});
    tree.selector.Tick("1.1", 0.0f);
    tree.selector.Tick("1.1", 0.0f);
    EXPECT_EQ(tree.Ticks(), (std::vector<int32_t>{2, 2}));
    // Without it the selector resumes at the child that last ran.
    SelectorCase resume({STATUS_FAILURE, STATUS_RUNNING});
    resume.selector.m_bRestartOnResult = false;
    resume.selector.Tick("1.1", 0.0f);
    resume.selector.Tick("1.1", 0.0f);
    EXPECT_EQ(resume.Ticks(), (std::vector<int32_t>{1, 2}));
}

TEST(SelectorTest, ASelectorThatFailedThroughKeepsFailingUntilRestarted)
{
    SelectorCase tree({STATUS_FAILURE, STATUS_FAILURE});
    tree.selector.m_iFailureStatus = 9;
    EXPECT_EQ(tree.selector.Tick("1.1", 0.0f), 9);
    EXPECT_EQ(tree.selector.Tick("1.1", 0.0f), 9);
    EXPECT_EQ(tree.Ticks(), (std::vector<int32_t>{1, 1}));
    tree.selector.Restart();
    tree.selector.Tick("1.1", 0.0f);
    EXPECT_EQ(tree.Ticks(), (std::vector<int32_t>{2, 2}));
    // With loop it restarts itself at the end and runs.
    SelectorCase loop({STATUS_FAILURE});
    loop.selector.m_bLoop = true;
    EXPECT_EQ(loop.selector.Tick("1.1", 0.0f), STATUS_RUNNING);
    EXPECT_FALSE(loop.selector.m_bStarted);
}

TEST(SelectorTest, AnErrorLeavesTheIndexAtTheChildThatErred)
{
    SelectorCase tree({STATUS_FAILURE, STATUS_ERROR, STATUS_RUNNING});
    EXPECT_EQ(tree.selector.Tick("1.1", 0.0f), STATUS_ERROR);
    EXPECT_EQ(tree.selector.Tick("1.1", 0.0f), STATUS_ERROR);
    // The higher-priority first child is skipped on the later tick.
    EXPECT_EQ(tree.Ticks(), (std::vector<int32_t>{1, 2, 0}));
}

TEST(SelectorTest, ShuffleAndReverseApplyWhenTheSelectorStarts)
{
    SelectorCase tree({STATUS_RUNNING, STATUS_RUNNING, STATUS_RUNNING});
    tree.selector.m_bReverse = true;
    tree.selector.Tick("1.1", 0.0f);
    EXPECT_EQ(tree.Ticks(), (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(tree.selector.GetChild(0), tree.children.m_arrNodes[2].get());
}
