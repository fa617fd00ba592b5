// The match's state machine: switching rules of composites and leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/QvState.h"

namespace {
struct COwner
{
};

using Log = std::vector<std::string>;

class CRecordingLeaf : public CQvLeafState<COwner>
{
public:
    CRecordingLeaf(const char* name, Log* log) : CQvLeafState(name, nullptr), m_pLog(log) {}
    void Start() override
    {
        m_pLog->push_back("start " + m_sName);
        if (m_pOnStart)
            ChangeState(m_pOnStart);
    }
    void Update(float) override { m_pLog->push_back("update " + m_sName); }
    void Exit() override { m_pLog->push_back("exit " + m_sName); }
    CQvState<COwner>* m_pOnStart = nullptr;

private:
    Log* m_pLog;
};

struct Tree
{
    Log log;
    CQvCompositeState<COwner> root{"root", nullptr};
    CRecordingLeaf a{"a", &log}, b{"b", &log}, c{"c", &log};
    CRecordingLeaf stranger{"x", &log};

    Tree()
    {
        root.AddChild(&a);
        root.AddChild(&b);
        root.AddChild(&c);
        root.GetSM()->m_pInitial = &a;
    }
};
} // namespace

TEST(QvStateTest, SwitchingFollowsTheRulesOfTheComposite)
{
    struct Case
    {
        const char* name;
        void (*act)(Tree&);
        Log expected;
        const char* current;
    };
    const Case cases[] = {
        {"start enters the initial child", [](Tree&) {}, {}, "a"},
        {"change to a child exits then starts", [](Tree& t) { t.root.ChangeState(&t.b); }, {"exit a", "start b"}, "b"},
        {"change to a stranger does nothing", [](Tree& t) { t.root.ChangeState(&t.stranger); }, {}, "a"},
        {"change to the current child does nothing", [](Tree& t) { t.root.ChangeState(&t.a); }, {}, "a"},
        {"change to null does nothing", [](Tree& t) { t.root.ChangeState(nullptr); }, {}, "a"},
        {"not running: nothing happens",
         [](Tree& t) {
             t.root.Exit();
             t.root.ChangeState(&t.b);
             t.root.RevertToPrevious();
         },
         {},
         "a"},
        {"exit then start keeps the current child without restarting it",
         [](Tree& t) {
             t.root.Exit();
             t.root.Start();
         },
         {},
         "a"},
        {"revert right after start does nothing", [](Tree& t) { t.root.RevertToPrevious(); }, {}, "a"},
        {"revert goes back",
         [](Tree& t) {
             t.root.ChangeState(&t.b);
             t.root.RevertToPrevious();
         },
         {"exit a", "start b", "exit b", "start a"},
         "a"},
        {"a leaf switches its parent to a sibling", [](Tree& t) { t.a.ChangeState(&t.c); }, {"exit a", "start c"}, "c"},
        {"a leaf's switch to a stranger does nothing", [](Tree& t) { t.a.ChangeState(&t.stranger); }, {}, "a"},
        {"update reaches the current child only", [](Tree& t) { t.root.Update(0.1f); }, {"update a"}, "a"},
        // A nested change inside Start compares against the old child and
        // the outer switch then makes its own target current.
        {"a change inside start sees the old child as current",
         [](Tree& t) {
             t.b.m_pOnStart = &t.c;
             t.root.ChangeState(&t.b);
         },
         {"exit a", "start b", "exit a", "start c"},
         "b"},
    };
    for (const Case& k : cases)
    {
        Tree t;
        t.root.Start();
        ASSERT_EQ(t.log, Log{"start a"}) << k.name;
        t.log.clear();
        k.act(t);
        EXPECT_EQ(t.log, k.expected) << k.name;
        EXPECT_EQ(t.root.GetSM()->m_pCurrent->GetName(), k.current) << k.name;
    }
}

TEST(QvStateTest, ChildrenAreKeptOnceAndUnlinkedOnRemoval)
{
    Tree t;
    t.root.AddChild(&t.a);
    EXPECT_EQ(t.root.GetChildCount(), 3);
    EXPECT_EQ(t.a.GetParent(), &t.root);
    t.root.RemoveChild(&t.b);
    EXPECT_EQ(t.root.GetChildCount(), 2);
    EXPECT_EQ(t.b.GetParent(), nullptr);
    t.root.RemoveChild(&t.stranger);
    EXPECT_EQ(t.root.GetChildCount(), 2);
    EXPECT_EQ(t.a.GetChildCount(), 0);
}

TEST(QvStateTest, DebugTreeNamesTheCompositeAndMarksItsCurrentChild)
{
    Tree t;
    t.root.Start();
    SQvDebugTreeNode top;
    t.root.BuildDebugTree(&top);
    t.root.SetDebugColours(&top);
    ASSERT_EQ(top.arrChildren.size(), 1u);
    const SQvDebugTreeNode& node = *top.arrChildren[0];
    EXPECT_EQ(node.sText, "root (3 hijos)");
    EXPECT_EQ(node.tColor.r, 1.0f);
    EXPECT_EQ(node.tColor.g, 0.0f);
    ASSERT_EQ(node.arrChildren.size(), 3u);
    EXPECT_EQ(node.arrChildren[0]->tColor.g, 1.0f);
    EXPECT_FLOAT_EQ(node.arrChildren[1]->tColor.g, 76.0f / 255.0f);
}
