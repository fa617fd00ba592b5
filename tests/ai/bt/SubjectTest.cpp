#include <gtest/gtest.h>

#include "ai/bt/BT.h"
#include "ai/bt/BTFakes.h"

using namespace myBT;

using Log = std::vector<std::string>;

TEST(SubjectTest, EntriesAndExitsRunOnlyWhenThePathChangesLeaf)
{
    FakeOwner owner;
    ScriptAction a(&owner, "A", STATUS_RUNNING);
    ScriptAction b(&owner, "B", STATUS_SUCCESS);
    for (ScriptAction* leaf : {&a, &a, &b, &a})
        leaf->Tick("1.1", 0.0f);
    // A was running when B took over; B had finished when A came back.
    EXPECT_EQ(owner.m_arrLog, (Log{"enter A", "activated A", "exit A interrupted", "enter B", "activated B", "exit B",
                                   "enter A", "activated A"}));
    const auto& slot = owner.m_mapActiveLeaves.at("1.1");
    EXPECT_EQ(slot.m_pActive, &a);
    EXPECT_EQ(slot.m_pPrevious, &b);
}

TEST(SubjectTest, TheFirstLeafOfAPathHasNoPredecessor)
{
    FakeOwner owner;
    ScriptAction a(&owner, "A");
    a.Tick("1.2", 0.0f);
    EXPECT_EQ(owner.m_arrLog, (Log{"enter A", "activated A"}));
    EXPECT_EQ(owner.m_mapActiveLeaves.at("1.2").m_pPrevious, nullptr);
    EXPECT_EQ(owner.GetActiveLeaf("1.1"), nullptr);
}

TEST(SubjectTest, ConditionsAndNullLeavesLeaveTheMapAlone)
{
    FakeOwner owner;
    ScriptCondition condition(&owner, "C", true);
    condition.Tick("1.1", 0.0f);
    owner.SetActiveLeaf("1.1", nullptr);
    EXPECT_TRUE(owner.m_mapActiveLeaves.empty());
    EXPECT_TRUE(owner.m_arrLog.empty());
}

TEST(SubjectTest, AnAsercionWithStopRunsAndInterruptsTheRunningAction)
{
    for (int32_t previous : {STATUS_RUNNING, STATUS_SUCCESS})
    {
        FakeOwner owner;
        ScriptAction before(&owner, "Before", previous);
        before.Tick("1.1", 0.0f);
        Asercion<FakeOwner> asercion(&owner, "asercion_1");
        ScriptCondition guard(&owner, "G", true);
        Completed<FakeOwner> stop(&owner, "Stop");
        asercion.AddChild(&guard)->AddChild(&stop);
        owner.m_arrLog.clear();
        EXPECT_EQ(asercion.Tick("1.1", 0.0f), STATUS_RUNNING);
        EXPECT_EQ(owner.m_arrLog.front(), previous == STATUS_RUNNING ? "exit Before interrupted" : "exit Before");
        EXPECT_EQ(owner.GetActiveLeaf("1.1"), &stop);
    }
}

TEST(SubjectTest, TheVisitedListHoldsWhatSelectorsAsercionsAndParallelsTicked)
{
    FakeOwner owner;
    Parallel<FakeOwner> root(&owner, "root", 0, 0, 3);
    auto* selector = new Selector<FakeOwner>(&owner, "selector_1");
    auto* asercion = new Asercion<FakeOwner>(&owner, "asercion_1");
    auto* guard = new And<FakeOwner>(&owner, "and_1");
    auto* c1 = new ScriptCondition(&owner, "C1", true);
    auto* c2 = new ScriptCondition(&owner, "C2", true);
    auto* body = new ScriptAction(&owner, "Body");
    guard->AddChild(c1)->AddChild(c2);
    asercion->AddChild(guard)->AddChild(body);
    selector->AddChild(asercion);
    root.AddChild(selector);
    EXPECT_EQ(TickRoot<FakeOwner>(&root, 0.1f), STATUS_RUNNING);
    // The And's conditions are not recorded; the owner's own append (made
    // inside the lock when the body became active) comes between.
    const std::vector<FakeNode*> expected = {&root, selector, asercion, guard, body, body};
    EXPECT_EQ(owner.m_arrVisitedNodes, expected);
    EXPECT_EQ(body->m_arrFirstPath[0], "1.1");
    owner.ClearVisited();
    EXPECT_TRUE(owner.m_arrVisitedNodes.empty());
    root.DeleteChildren();
}

TEST(SubjectTest, ClearingTheActiveLeavesForgetsEveryPath)
{
    FakeOwner owner;
    ScriptAction a(&owner, "A");
    a.Tick("1.1", 0.0f);
    owner.ClearActiveLeaves();
    EXPECT_EQ(owner.GetActiveLeaf("1.1"), nullptr);
    owner.m_arrLog.clear();
    // The same leaf on the same path enters again: nothing remembers it.
    a.Tick("1.1", 0.0f);
    EXPECT_EQ(owner.m_arrLog, (Log{"enter A", "activated A"}));
}
