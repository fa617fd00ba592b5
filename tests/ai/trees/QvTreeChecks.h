// Checks shared by the tests of the players' trees: building on a bare root,
// counting by kind, the links every tree must keep, and the match fixture in
// which the players build and tick the program's trees.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "ai/bt/BT.h"
#include "ai/bt/TreeWalk.h"
#include "ai/trees/QvTreeBuilders.h"
#include "match/MatchFakes.h"
#include "match/QvBehaviour.h"

namespace treechecks {

using namespace treewalk;
using PlayerNode = myBT::TreeNode<CQvSoccerPlayer>;

// A root as a behaviour makes it, without a player: every node gets a null
// owner, which the leaves' constructors accept.
struct SRoot
{
    SRoot() = default;
    SRoot(const SRoot&) = delete;
    SRoot& operator=(const SRoot&) = delete;
    ~SRoot() { m_tRoot.DeleteChildren(); }
    myBT::Parallel<CQvSoccerPlayer> m_tRoot{nullptr, "root", 0, 0, 3};
};

// The nodes below the root by kind; the leaves' split into conditions and
// actions only where the figures give it.
inline void ExpectKinds(const PlayerNode& root, const SKinds& expected, int32_t total, bool leafKinds)
{
    SKinds kinds;
    CountKinds<CQvSoccerPlayer>(&root, kinds);
    EXPECT_EQ(kinds.m_iSelectors, expected.m_iSelectors);
    EXPECT_EQ(kinds.m_iAsercions, expected.m_iAsercions);
    EXPECT_EQ(kinds.m_iAnds, expected.m_iAnds);
    EXPECT_EQ(kinds.m_iOrs, expected.m_iOrs);
    if (leafKinds)
    {
        EXPECT_EQ(kinds.m_iConditions, expected.m_iConditions);
        EXPECT_EQ(kinds.m_iActions, expected.m_iActions);
    }
    EXPECT_EQ(kinds.All(), total);
}

// Each node hangs from exactly one parent, the one it names; every Asercion
// holds a guard and a body; a selector holds its Asercion and, unless it
// ends a sub-tree's chain, the next selector or the else leaf.
inline void CheckLinks(const PlayerNode* node, std::set<const PlayerNode*>& seen, bool wholeTree)
{
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
    {
        const PlayerNode* child = node->GetChild(i);
        ASSERT_NE(child, nullptr) << node->GetName();
        EXPECT_TRUE(seen.insert(child).second) << child->GetName() << " hangs twice";
        EXPECT_EQ(child->m_pParent, node) << child->GetName();
        CheckLinks(child, seen, wholeTree);
    }
    const std::string& name = node->GetName();
    switch (node->GetType())
    {
    case myBT::KIND_ASSERT:
    {
        ASSERT_EQ(node->GetChildCount(), 2u) << name;
        const int32_t guard = node->GetChild(0)->GetType();
        EXPECT_TRUE(guard == myBT::KIND_CONDITION || guard == myBT::KIND_AND || guard == myBT::KIND_OR) << name;
        const int32_t body = node->GetChild(1)->GetType();
        EXPECT_TRUE(body == myBT::KIND_ACTION || body == myBT::KIND_SELECTOR) << name;
        break;
    }
    case myBT::KIND_SELECTOR:
    {
        if (wholeTree)
        {
            EXPECT_EQ(node->GetChildCount(), 2u) << name << ": every chain of a whole tree ends on an else leaf";
        }
        ASSERT_GE(node->GetChildCount(), 1u) << name;
        EXPECT_EQ(node->GetChild(0)->GetName(), "asercion_" + std::to_string(BlockNumber(name)));
        if (node->GetChildCount() == 2)
        {
            const int32_t next = node->GetChild(1)->GetType();
            EXPECT_TRUE(next == myBT::KIND_ACTION || next == myBT::KIND_SELECTOR) << name;
        }
        break;
    }
    case myBT::KIND_AND:
    case myBT::KIND_OR:
        EXPECT_GE(node->GetChildCount(), 2u) << name;
        EXPECT_EQ(BlockNumber(name), BlockNumber(node->m_pParent->GetName())) << name;
        break;
    case myBT::KIND_CONDITION:
    {
        const auto* condition = dynamic_cast<const myBT::Condition<CQvSoccerPlayer>*>(node);
        ASSERT_NE(condition, nullptr) << name;
        EXPECT_EQ(condition->m_bNegate, name[0] == '!') << name;
        EXPECT_EQ(condition->GetLabel(), condition->m_bNegate ? name.substr(1) : name) << name;
        break;
    }
    default: break;
    }
}

// A whole tree or one sub-tree built on a fresh root, searched by name.
struct SBuilt : SRoot
{
    explicit SBuilt(PFNCrearArbol build) { build(&m_tRoot); }
    explicit SBuilt(PFNCrearSubarbol build)
    {
        PlayerNode* cursor = &m_tRoot;
        build(&cursor);
    }
    const PlayerNode* Node(const std::string& name) const { return FindOne<CQvSoccerPlayer>(&m_tRoot, name); }
    std::string ShapeOf(const std::string& name) const { return Shape(Node(name)); }
    // A block's guard, whose nested And and Or bear the same names.
    std::string GuardOf(int32_t block) const
    {
        const PlayerNode* asercion = Node("asercion_" + std::to_string(block));
        return asercion ? Shape(asercion->GetChild(0)) : "<none>";
    }
    // The leaf that a block's guard or body holds, as its class.
    template <class Leaf> const Leaf* Child(const std::string& parent, uint32_t index) const
    {
        const PlayerNode* node = Node(parent);
        if (!node || index >= node->GetChildCount())
            return nullptr;
        return dynamic_cast<const Leaf*>(node->GetChild(index));
    }
};

// The match in play with the program's own trees installed, as the match
// start installs them.
class TreeMatchFixture : public SetPieceFixture
{
protected:
    void SetUp() override
    {
        SetPieceFixture::SetUp();
        QvInstallBehaviourTrees();
        StartPlaying();
        g_pMatchClock->m_fTime = 100.0f;
    }
    void TearDown() override
    {
        CQvBehaviour<CQvSoccerPlayer>::InstallTreeBuilder(nullptr);
        SetPieceFixture::TearDown();
    }
    // One frame of every player's tree, as the frame's tree jobs tick them.
    void TickAll()
    {
        for (FakePlayer* p : m_arrPlayers)
            if (p->m_pBehaviour)
                myBT::TickRoot<CQvSoccerPlayer>(p->m_pBehaviour->GetRoot(), kFrame);
        g_pMatchClock->m_fTime += kFrame;
    }
};

} // namespace treechecks
