#include <gtest/gtest.h>

#include "bt/BT.h"
#include "bt/BTFakes.h"

using namespace myBT;

namespace {

// A selector that counts its restarts and returns a set status.
class RestartCounter : public Selector<FakeOwner>
{
public:
    RestartCounter(FakeOwner* owner, int32_t status) : Selector(owner, "counter"), m_iResult(status) {}
    int32_t Tick(const std::string& path, float) override
    {
        m_arrPaths.push_back(path);
        return m_iResult;
    }
    void RestartSelf() override { ++m_iRestarts; }
    int32_t m_iResult;
    int32_t m_iRestarts = 0;
    std::vector<std::string> m_arrPaths;
};

} // namespace

TEST(ParallelTest, PoliciesDecideTheResultAndSuccessWins)
{
    struct Case
    {
        int32_t failure, success;
        std::vector<int32_t> children;
        int32_t expected;
    };
    const Case cases[] = {
        {0, 0, {}, STATUS_RUNNING},
        {2, 0, {}, STATUS_FAILURE},
        {0, 2, {}, STATUS_SUCCESS},
        {2, 2, {}, STATUS_SUCCESS},
        {1, 1, {STATUS_FAILURE, STATUS_SUCCESS}, STATUS_SUCCESS},
        {1, 0, {STATUS_RUNNING, STATUS_FAILURE}, STATUS_FAILURE},
        {2, 0, {STATUS_FAILURE, STATUS_RUNNING}, STATUS_RUNNING},
        {2, 0, {STATUS_FAILURE, STATUS_FAILURE}, STATUS_FAILURE},
        {0, 1, {STATUS_RUNNING, STATUS_SUCCESS}, STATUS_SUCCESS},
        {0, 2, {STATUS_SUCCESS, STATUS_RUNNING}, STATUS_RUNNING},
        {0, 0, {STATUS_FAILURE, STATUS_SUCCESS, STATUS_ERROR}, STATUS_RUNNING},
        {3, 3, {STATUS_FAILURE, STATUS_SUCCESS}, STATUS_RUNNING},
    };
    for (const Case& c : cases)
    {
        FakeOwner owner;
        Parallel<FakeOwner> parallel(&owner, "p", c.failure, c.success, 0);
        ScriptChildren children(&owner, parallel, c.children);
        EXPECT_EQ(parallel.Tick("1", 0.0f), c.expected) << c.failure << " " << c.success;
        // Every child is ticked every time.
        EXPECT_EQ(children.Ticks(), std::vector<int32_t>(c.children.size(), 1));
    }
}

TEST(ParallelTest, RestartPoliciesRestartTheChildInTheSameTick)
{
    struct Case
    {
        int32_t failure, success, restart;
        int32_t status;
        int32_t restarts;
    };
    const Case cases[] = {
        {3, 0, 0, STATUS_FAILURE, 1}, {3, 0, 0, STATUS_SUCCESS, 0}, {0, 3, 0, STATUS_SUCCESS, 1},
        {0, 0, 3, STATUS_RESTART, 1}, {0, 0, 0, STATUS_RESTART, 0}, {3, 3, 3, STATUS_RUNNING, 0},
    };
    for (const Case& c : cases)
    {
        FakeOwner owner;
        Parallel<FakeOwner> parallel(&owner, "p", c.failure, c.success, c.restart);
        RestartCounter child(&owner, c.status);
        parallel.AddChild(&child);
        EXPECT_EQ(parallel.Tick("1", 0.0f), STATUS_RUNNING);
        EXPECT_EQ(child.m_iRestarts, c.restarts) << c.failure << c.success << c.restart << " " << c.status;
    }
}

TEST(ParallelTest, ChildrenGetNumberedPathsAndGoOnTheVisitedList)
{
    FakeOwner owner;
    Parallel<FakeOwner> root(&owner, "root", 0, 0, 3);
    RestartCounter first(&owner, STATUS_RUNNING), second(&owner, STATUS_RUNNING);
    root.AddChild(&first)->AddChild(&second);
    TickRoot<FakeOwner>(&root, 0.0f);
    EXPECT_EQ(first.m_arrPaths, std::vector<std::string>{"1.1"});
    EXPECT_EQ(second.m_arrPaths, std::vector<std::string>{"1.2"});
    EXPECT_EQ(owner.m_arrVisitedNodes, (std::vector<FakeNode*>{&root, &first, &second}));
    EXPECT_EQ(root.m_uIndex, 2u);

    // The numbered paths follow the parallel's own path when it changes, and
    // a child added later gets the next number.
    RestartCounter third(&owner, STATUS_RUNNING);
    root.AddChild(&third);
    root.Tick("1", 0.0f);
    root.Tick("2.3", 0.0f);
    EXPECT_EQ(first.m_arrPaths, (std::vector<std::string>{"1.1", "1.1", "2.3.1"}));
    EXPECT_EQ(third.m_arrPaths, (std::vector<std::string>{"1.3", "2.3.3"}));
}
