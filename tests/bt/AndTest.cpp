#include <gtest/gtest.h>

#include "bt/BT.h"
#include "bt/BTFakes.h"

using namespace myBT;

TEST(AndTest, OnlySuccessCountsAndShortCircuitStopsAtTheFirstFalse)
{
    struct Case
    {
        std::vector<int32_t> children;
        bool shortCircuit;
        bool negate;
        int32_t expected;
        std::vector<int32_t> ticks;
    };
    const Case cases[] = {
        {{STATUS_SUCCESS, STATUS_SUCCESS}, true, false, STATUS_SUCCESS, {1, 1}},
        {{STATUS_FAILURE, STATUS_SUCCESS, STATUS_SUCCESS}, true, false, STATUS_FAILURE, {1, 0, 0}},
        {{STATUS_FAILURE, STATUS_SUCCESS, STATUS_SUCCESS}, false, false, STATUS_FAILURE, {1, 1, 1}},
        {{STATUS_SUCCESS, STATUS_RUNNING}, true, false, STATUS_FAILURE, {1, 1}},
        {{STATUS_SUCCESS, STATUS_ERROR}, true, true, STATUS_SUCCESS, {1, 1}},
        {{STATUS_SUCCESS, STATUS_SUCCESS}, true, true, STATUS_FAILURE, {1, 1}},
        // Without the short circuit every child is ticked, negated or not.
        {{STATUS_FAILURE, STATUS_SUCCESS}, false, true, STATUS_SUCCESS, {1, 1}},
        {{STATUS_SUCCESS, STATUS_SUCCESS}, false, true, STATUS_FAILURE, {1, 1}},
        // Without children it is malformed, negated or not.
        {{}, true, true, STATUS_ERROR, {}},
        {{}, true, false, STATUS_ERROR, {}},
    };
    for (const Case& c : cases)
    {
        FakeOwner owner;
        And<FakeOwner> node(&owner, "and_1");
        node.m_bShortCircuit = c.shortCircuit;
        node.m_bNegate = c.negate;
        ScriptChildren children(&owner, node, c.children);
        EXPECT_EQ(node.Tick("1.1", 0.0f), c.expected);
        EXPECT_EQ(children.Ticks(), c.ticks);
        EXPECT_TRUE(owner.m_arrVisitedNodes.empty());
    }
}
