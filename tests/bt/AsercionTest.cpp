#include <gtest/gtest.h>

#include "bt/BT.h"
#include "bt/BTFakes.h"

using namespace myBT;

TEST(AsercionTest, TheGuardDecidesAndAFinishedBodyStillRuns)
{
    struct Case
    {
        int32_t guard;
        bool negate;
        int32_t body;
        int32_t expected;
        int32_t bodyTicks;
    };
    const Case cases[] = {
        {STATUS_SUCCESS, false, STATUS_RUNNING, STATUS_RUNNING, 1},
        {STATUS_SUCCESS, false, STATUS_SUCCESS, STATUS_RUNNING, 1},
        {STATUS_SUCCESS, false, STATUS_FAILURE, STATUS_FAILURE, 1},
        {STATUS_SUCCESS, false, STATUS_RESTART, STATUS_RESTART, 1},
        {STATUS_SUCCESS, false, STATUS_ERROR, STATUS_ERROR, 1},
        {STATUS_SUCCESS, false, 5, STATUS_ERROR, 1},
        {STATUS_FAILURE, false, STATUS_RUNNING, STATUS_FAILURE, 0},
        {STATUS_FAILURE, true, STATUS_RUNNING, STATUS_RUNNING, 1},
        {STATUS_SUCCESS, true, STATUS_RUNNING, STATUS_FAILURE, 0},
        {STATUS_RUNNING, false, STATUS_RUNNING, STATUS_ERROR, 0},
        {STATUS_RESTART, false, STATUS_RUNNING, STATUS_ERROR, 0},
    };
    for (const Case& c : cases)
    {
        FakeOwner owner;
        Asercion<FakeOwner> asercion(&owner, "asercion_1");
        asercion.m_bNegate = c.negate;
        ScriptNode guard(&owner, c.guard), body(&owner, c.body);
        asercion.AddChild(&guard)->AddChild(&body);
        EXPECT_EQ(asercion.Tick("1.1", 0.0f), c.expected) << c.guard << " " << c.body;
        EXPECT_EQ(body.m_iTicks, c.bodyTicks);
        EXPECT_TRUE(asercion.m_bStarted);
    }
}

TEST(AsercionTest, AnythingButTwoChildrenIsAnError)
{
    FakeOwner owner;
    Asercion<FakeOwner> asercion(&owner, "asercion_1");
    ScriptNode a(&owner, STATUS_SUCCESS), b(&owner, STATUS_RUNNING), c(&owner, STATUS_RUNNING);
    EXPECT_EQ(asercion.Tick("1.1", 0.0f), STATUS_ERROR);
    asercion.AddChild(&a);
    EXPECT_EQ(asercion.Tick("1.1", 0.0f), STATUS_ERROR);
    EXPECT_EQ(a.m_iTicks, 0);
    asercion.AddChild(&b)->AddChild(&c);
    EXPECT_EQ(asercion.Tick("1.1", 0.0f), STATUS_ERROR);
    EXPECT_FALSE(asercion.m_bStarted);
}

TEST(AsercionTest, AFailingGuardGivesTheFailureStatus)
{
    FakeOwner owner;
    Asercion<FakeOwner> asercion(&owner, "asercion_1");
    asercion.m_iFailureStatus = STATUS_RESTART;
    ScriptCondition guard(&owner, "G", false);
    ScriptAction body(&owner, "B");
    asercion.AddChild(&guard)->AddChild(&body);
    EXPECT_EQ(asercion.Tick("1.1", 0.0f), STATUS_RESTART);
}
