#include <gtest/gtest.h>

#include "bt/BT.h"
#include "bt/BTFakes.h"

using namespace myBT;

TEST(OrTest, ShortCircuitTicksOnlyUpToTheFirstThatHolds)
{
    for (bool shortCircuit : {true, false})
    {
        FakeOwner owner;
        Or<FakeOwner> node(&owner, "or_1");
        node.m_bShortCircuit = shortCircuit;
        ScriptCondition a(&owner, "A", true), b(&owner, "B", false), c(&owner, "C", true);
        node.AddChild(&a)->AddChild(&b)->AddChild(&c);
        EXPECT_EQ(node.Tick("1.1", 0.0f), STATUS_SUCCESS);
        EXPECT_EQ(a.m_iTicks + b.m_iTicks + c.m_iTicks, shortCircuit ? 1 : 3);
    }
}

TEST(OrTest, RunningRestartAndErrorCountAsFalse)
{
    struct Case
    {
        std::vector<int32_t> children;
        bool negate;
        int32_t expected;
    };
    const Case cases[] = {
        {{STATUS_RUNNING, STATUS_RESTART, STATUS_ERROR}, false, STATUS_FAILURE},
        {{STATUS_RUNNING, STATUS_RESTART, STATUS_ERROR}, true, STATUS_SUCCESS},
        {{STATUS_FAILURE, STATUS_SUCCESS}, true, STATUS_FAILURE},
        {{}, true, STATUS_ERROR},
    };
    for (const Case& c : cases)
    {
        FakeOwner owner;
        Or<FakeOwner> node(&owner, "or_1");
        node.m_bNegate = c.negate;
        ScriptChildren children(&owner, node, c.children);
        EXPECT_EQ(node.Tick("1.1", 0.0f), c.expected);
    }
}
