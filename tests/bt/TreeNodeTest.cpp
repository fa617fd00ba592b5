#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "bt/BT.h"
#include "bt/BTFakes.h"
#include "core/QvECrc32.h"

using namespace myBT;

namespace {

// Counts destructions, so that a test can see a tree freed whole.
class CountedAction : public Action<FakeOwner>
{
public:
    CountedAction(FakeOwner* owner, int& deleted) : Action(owner, "Counted"), m_rDeleted(deleted) {}
    ~CountedAction() override { ++m_rDeleted; }
    int& m_rDeleted;
};

class CountedSelector : public Selector<FakeOwner>
{
public:
    CountedSelector(FakeOwner* owner, int& deleted) : Selector(owner, "selector_1"), m_rDeleted(deleted) {}
    ~CountedSelector() override { ++m_rDeleted; }
    int& m_rDeleted;
};

} // namespace

TEST(TreeNodeTest, KindNamesFollowTheTableAndOthersAreUnknown)
{
    const char* expected[] = {
        "Action",   "Assert",   "Condition", "For",  "Fortime", "Parallel", "Selector", "SelectorProbabilidad",
        "Semaforo", "Sequence", "While",     "True", "False",   "And",      "Or"};
    for (int32_t kind = 0; kind < 15; ++kind)
        EXPECT_STREQ(GetKindName(kind), expected[kind]) << kind;
    EXPECT_STREQ(GetKindName(15), "UNKNOWN");
    EXPECT_STREQ(GetKindName(-1), "UNKNOWN");

    FakeOwner owner;
    Action<FakeOwner> action(&owner, "a");
    Condition<FakeOwner> condition(&owner, "c");
    Completed<FakeOwner> stop(&owner, "Stop");
    Selector<FakeOwner> selector(&owner, "s");
    Asercion<FakeOwner> asercion(&owner, "as");
    And<FakeOwner> andNode(&owner, "and");
    Or<FakeOwner> orNode(&owner, "or");
    Parallel<FakeOwner> parallel(&owner, "root", 0, 0, 3);
    const std::pair<FakeNode*, const char*> nodes[] = {
        {&action, "Action"},   {&condition, "Condition"}, {&stop, "Action"}, {&selector, "Selector"},
        {&asercion, "Assert"}, {&andNode, "And"},         {&orNode, "Or"},   {&parallel, "Parallel"}};
    for (const auto& [node, name] : nodes)
        EXPECT_EQ(node->GetTypeName(), name) << node->GetName();
}

TEST(TreeNodeTest, NewLeavesHoldTheirDefaults)
{
    FakeOwner owner;
    Condition<FakeOwner> condition(&owner, "IsPlaying");
    Action<FakeOwner> action(&owner, "Go");
    EXPECT_EQ(condition.GetName(), "IsPlaying");
    EXPECT_EQ(condition.GetLabel(), "IsPlaying");
    EXPECT_EQ(condition.GetParent(), nullptr);
    EXPECT_EQ(condition.GetOwner(), &owner);
    EXPECT_FALSE(condition.m_bNegate);
    EXPECT_EQ(condition.FirstPaths()[0], "none");
    EXPECT_EQ(condition.FirstPaths()[1], "none");
    EXPECT_EQ(action.m_iExecutionClass, 2);
    EXPECT_FALSE(action.IsCompleted());
    // A leaf keeps no children.
    Action<FakeOwner> other(&owner, "Other");
    EXPECT_EQ(action.AddChild(&other), &action);
    EXPECT_EQ(action.GetChildCount(), 0u);
    EXPECT_EQ(action.GetChild(0), nullptr);
    EXPECT_EQ(other.GetParent(), nullptr);
    EXPECT_EQ(action.Update(0.0f), STATUS_SUCCESS);
    EXPECT_TRUE(condition.Evaluate(0.0f));
}

TEST(TreeNodeTest, TheFirstTickFixesTheFirstPath)
{
    FakeOwner owner;
    ScriptAction action(&owner, "Go");
    ScriptCondition condition(&owner, "IsPlaying", true);
    for (FakeLeaf* leaf : {static_cast<FakeLeaf*>(&action), static_cast<FakeLeaf*>(&condition)})
    {
        leaf->Tick("1.1", 0.0f);
        leaf->Tick("1.2", 0.0f);
        EXPECT_EQ(leaf->FirstPaths()[0], "1.1") << leaf->GetName();
        EXPECT_EQ(leaf->FirstPaths()[1], "1.1") << leaf->GetName();
    }
}

TEST(TreeNodeTest, ALeafMadeWhereAnotherWasFreedHasOnlyItsOwnTexts)
{
    // The leaves' questions make and free leaves on the stack by the thousand: each new one starts afresh.
    FakeOwner owner;
    for (const char* name : {"IsPlaying", "", "A name longer than any short text buffer holds"})
    {
        {
            ScriptCondition before(&owner, "Before, a long name that the heap holds", true);
            before.Negate();
            before.Tick("1.7.3", 0.0f);
        }
        ScriptCondition after(&owner, name, true);
        EXPECT_EQ(after.GetName(), name);
        EXPECT_EQ(after.GetLabel(), name);
        EXPECT_EQ(after.FirstPaths()[0], "none");
        EXPECT_EQ(after.FirstPaths()[1], "none");
        after.Tick("1.1", 0.0f);
        EXPECT_EQ(after.FirstPaths()[1], "1.1");
    }
}

TEST(TreeNodeTest, ANegatedConditionAnswersTheOtherWayUnderAMarkedName)
{
    FakeOwner owner;
    ScriptCondition playing(&owner, "IsPlaying", true);
    playing.Negate();
    EXPECT_EQ(playing.GetName(), "!IsPlaying");
    EXPECT_EQ(playing.GetLabel(), "IsPlaying");
    EXPECT_TRUE(playing.m_bNegate);
    EXPECT_EQ(playing.Tick("1.1", 0.0f), STATUS_FAILURE);
    playing.m_bValue = false;
    EXPECT_EQ(playing.Tick("1.1", 0.0f), STATUS_SUCCESS);
    EXPECT_EQ(playing.GetStatus(), STATUS_SUCCESS);
}

TEST(TreeNodeTest, StopSucceedsAtOnceAndCountsAsCompleted)
{
    FakeOwner owner;
    Completed<FakeOwner> stop(&owner, "Stop");
    EXPECT_TRUE(stop.IsCompleted());
    EXPECT_EQ(stop.Tick("1.1", 0.0f), STATUS_SUCCESS);
    EXPECT_EQ(owner.GetActiveLeaf("1.1"), &stop);
}

TEST(TreeNodeTest, AddChildChainsAndIgnoresNull)
{
    FakeOwner owner;
    Selector<FakeOwner> selector(&owner, "selector_1");
    Action<FakeOwner> a(&owner, "A"), b(&owner, "B");
    EXPECT_EQ(selector.AddChild(nullptr), &selector);
    EXPECT_EQ(selector.GetChildCount(), 0u);
    selector.AddChild(&a)->AddChild(&b);
    ASSERT_EQ(selector.GetChildCount(), 2u);
    EXPECT_EQ(selector.GetChild(0), &a);
    EXPECT_EQ(selector.GetChild(1), &b);
    EXPECT_EQ(a.GetParent(), &selector);
    EXPECT_EQ(b.GetParent(), &selector);
}

TEST(TreeNodeTest, RemoveChildTakesOutTheFirstOccurrenceOnly)
{
    FakeOwner owner;
    Selector<FakeOwner> selector(&owner, "selector_1");
    Action<FakeOwner> a(&owner, "A"), b(&owner, "B"), c(&owner, "C"), stranger(&owner, "D");
    selector.AddChild(&a)->AddChild(&b)->AddChild(&c);
    selector.RemoveChild(&stranger);
    selector.RemoveChild(nullptr);
    EXPECT_EQ(selector.GetChildCount(), 3u);
    selector.RemoveChild(&b);
    ASSERT_EQ(selector.GetChildCount(), 2u);
    EXPECT_EQ(selector.GetChild(0), &a);
    EXPECT_EQ(selector.GetChild(1), &c);
    EXPECT_EQ(b.GetParent(), nullptr);
    EXPECT_EQ(a.GetParent(), &selector);
    EXPECT_EQ(c.GetParent(), &selector);
}

TEST(TreeNodeTest, DeleteChildrenFreesEveryNodeBelowAndKeepsTheNode)
{
    FakeOwner owner;
    int deleted = 0;
    Parallel<FakeOwner> root(&owner, "root", 0, 0, 3);
    auto* top = new CountedSelector(&owner, deleted);
    auto* middle = new CountedSelector(&owner, deleted);
    middle->AddChild(new CountedAction(&owner, deleted))->AddChild(new CountedAction(&owner, deleted));
    top->AddChild(middle)->AddChild(new CountedAction(&owner, deleted));
    root.AddChild(top);
    root.DeleteChildren();
    EXPECT_EQ(deleted, 5);
    EXPECT_EQ(root.GetChildCount(), 0u);
}

TEST(TreeNodeTest, ABehaviourFreesItsTreeEvenWithoutATeardown)
{
    struct Behaviour : IBehaviour<FakeOwner>
    {
        using IBehaviour::IBehaviour;
        void BuildTree() override
        {
            auto* selector = new Selector<FakeOwner>(m_pRoot->m_pOwner, "selector_1");
            selector->AddChild(new Action<FakeOwner>(m_pRoot->m_pOwner, "A"));
            m_pRoot->AddChild(selector);
        }
    };
    FakeOwner owner;
    auto behaviour = std::make_unique<Behaviour>(&owner);
    Parallel<FakeOwner>* root = behaviour->GetRoot();
    EXPECT_EQ(root->GetName(), "root");
    EXPECT_EQ(root->m_pOwner, &owner);
    EXPECT_EQ(root->m_iFailurePolicy, 0);
    EXPECT_EQ(root->m_iSuccessPolicy, 0);
    EXPECT_EQ(root->m_iRestartPolicy, 3);
    behaviour->BuildTree();
    EXPECT_EQ(CountNodes(root), 3);
    // The sanitizers see the nodes freed with the behaviour.
    behaviour.reset();
}

TEST(TreeNodeTest, RestartReachesEveryCompositeBelow)
{
    FakeOwner owner;
    Selector<FakeOwner> selector(&owner, "selector_1");
    Asercion<FakeOwner> asercion(&owner, "asercion_1");
    ScriptCondition guard(&owner, "G", true);
    ScriptAction body(&owner, "B");
    asercion.AddChild(&guard)->AddChild(&body);
    selector.AddChild(&asercion);
    selector.Tick("1.1", 0.0f);
    EXPECT_TRUE(selector.m_bStarted);
    EXPECT_TRUE(asercion.m_bStarted);
    selector.Restart();
    EXPECT_FALSE(selector.m_bStarted);
    EXPECT_FALSE(asercion.m_bStarted);
}

TEST(TreeNodeTest, ShuffleIsASeededPermutationAndReverseTurnsTheListRound)
{
    FakeOwner owner;
    std::vector<std::unique_ptr<Action<FakeOwner>>> leaves;
    for (int i = 0; i < 10; ++i)
        leaves.push_back(std::make_unique<Action<FakeOwner>>(&owner, std::to_string(i).c_str()));
    auto order = [&](uint32_t seed) {
        Selector<FakeOwner> selector(&owner, "s");
        for (auto& leaf : leaves)
            selector.AddChild(leaf.get());
        QvSRand(seed);
        selector.ShuffleChildren();
        std::vector<std::string> names;
        for (uint32_t i = 0; i < selector.GetChildCount(); ++i)
            names.push_back(selector.GetChild(i)->GetName());
        return names;
    };
    const std::vector<std::string> first = order(7);
    EXPECT_EQ(first, order(7));
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 10u);
    std::vector<std::string> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NE(first, sorted);

    Selector<FakeOwner> empty(&owner, "e");
    empty.ShuffleChildren();
    empty.ReverseChildren();
    EXPECT_EQ(empty.GetChildCount(), 0u);
    Selector<FakeOwner> three(&owner, "t");
    three.AddChild(leaves[0].get())->AddChild(leaves[1].get())->AddChild(leaves[2].get());
    three.ReverseChildren();
    EXPECT_EQ(three.GetChild(0), leaves[2].get());
    EXPECT_EQ(three.GetChild(2), leaves[0].get());
}
