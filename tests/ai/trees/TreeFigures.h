// Figures and checks of the built trees, shared by the trees' tests: the
// counts by kind, the links, the sub-trees' blocks, and a match in play with
// the program's own trees installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ai/trees/QvTreeBuilders.h"
#include "bt/BT.h"
#include "bt/TreeWalk.h"
#include "match/MatchFakes.h"
#include "match/QvBehaviour.h"

namespace treefigures {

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

struct SSubtreeFigures
{
    const char* m_szName;
    PFNCrearSubarbol m_pfnBuild;
    SKinds m_tKinds;
    int32_t m_iTotal;
    // Its selectors' block numbers, depth first; the last top-level one is
    // where it leaves the cursor.
    std::vector<int32_t> m_arrBlocks;
    int32_t m_iCursor;
};

inline const std::vector<SSubtreeFigures>& Subtrees()
{
    static const std::vector<SSubtreeFigures> kSubtrees = {
        {"CrearSubarbolComun", &CrearSubarbolComun, {2, 2, 0, 1, 0, 0}, 11, {560, 562}, 562},
        {"CrearSubarbolControlBalon", &CrearSubarbolControlBalon, {2, 2, 2, 0, 0, 0}, 16, {227, 230}, 230},
        {"CrearSubarbolRemate",
         &CrearSubarbolRemate,
         {16, 16, 16, 0, 0, 0},
         112,
         {127, 129, 131, 133, 138, 140, 142, 144, 147, 149, 151, 153, 155, 157, 160, 162},
         162},
        {"CrearSubarbolPase", &CrearSubarbolPase, {2, 2, 2, 2, 0, 0}, 21, {269, 271}, 271},
        {"CrearSubarbolPaseLibero", &CrearSubarbolPaseLibero, {2, 2, 2, 2, 0, 0}, 21, {314, 316}, 316},
        {"CrearSubarbolPaseExtremo", &CrearSubarbolPaseExtremo, {2, 2, 2, 2, 0, 0}, 22, {284, 286}, 286},
        {"CrearSubarbolPaseMediapunta", &CrearSubarbolPaseMediapunta, {2, 2, 2, 2, 0, 0}, 22, {299, 301}, 301},
        {"CrearSubarbolPaseDelanteroCentro", &CrearSubarbolPaseDelanteroCentro, {1, 1, 1, 0, 0, 0}, 9, {329}, 329},
        {"CrearSubarbolPaseMediocentro", &CrearSubarbolPaseMediocentro, {1, 1, 1, 1, 0, 0}, 11, {343}, 343},
        {"CrearSubarbolCartaBanda", &CrearSubarbolCartaBanda, {2, 2, 1, 0, 0, 0}, 10, {354, 355}, 354},
        {"CrearSubarbolCartaBandaAdelantar", &CrearSubarbolCartaBandaAdelantar, {1, 1, 1, 0, 0, 0}, 6, {514}, 514},
        {"CrearSubarbolJuegoBanda",
         &CrearSubarbolJuegoBanda,
         {11, 11, 3, 1, 0, 0},
         56,
         {381, 382, 383, 386, 389, 391, 394, 399, 402, 404, 407},
         381},
        {"CrearSubarbolBalonLibre", &CrearSubarbolBalonLibre, {5, 5, 2, 0, 0, 0}, 27, {58, 59, 60, 67, 69}, 69},
        {"CrearSubarbolIntercepcion", &CrearSubarbolIntercepcion, {6, 6, 3, 0, 0, 0}, 32, {81, 82, 83, 90, 92, 94}, 94},
        {"CrearSubarbolPresion", &CrearSubarbolPresion, {4, 4, 6, 1, 0, 0}, 34, {525, 528, 530, 533}, 533},
        {"CrearSubarbolMarcaje", &CrearSubarbolMarcaje, {3, 3, 3, 0, 0, 0}, 21, {544, 547, 549}, 549},
    };
    return kSubtrees;
}

inline const SSubtreeFigures& Subtree(const std::string& name)
{
    for (const SSubtreeFigures& figures : Subtrees())
        if (name == figures.m_szName)
            return figures;
    ADD_FAILURE() << name;
    return Subtrees()[0];
}

struct STreeFigures
{
    const char* m_szName;
    PFNCrearArbol m_pfnBuild;
    SKinds m_tKinds;
    int32_t m_iTotal;
    int32_t m_iFirst, m_iLast, m_iOwnBlocks;
    // The sub-trees it splices, in order.
    std::vector<const char*> m_arrCalls;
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
        EXPECT_EQ(child->GetParent(), node) << child->GetName();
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
        EXPECT_EQ(BlockNumber(name), BlockNumber(node->GetParent()->GetName())) << name;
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

// A whole tree: its root's one child, its nodes kind by kind, its links.
inline void ExpectTreeFigures(const STreeFigures& figures)
{
    SCOPED_TRACE(figures.m_szName);
    SRoot root;
    figures.m_pfnBuild(&root.m_tRoot);
    ASSERT_EQ(root.m_tRoot.GetChildCount(), 1u);
    EXPECT_EQ(root.m_tRoot.GetChild(0)->GetName(), figures.m_arrCalls.empty() ? "selector_24" : "selector_560");

    ExpectKinds(root.m_tRoot, figures.m_tKinds, figures.m_iTotal, true);

    std::set<const PlayerNode*> seen;
    CheckLinks(&root.m_tRoot, seen, true);
    EXPECT_EQ(static_cast<int32_t>(seen.size()), figures.m_iTotal);
}

// A whole tree's own selectors rise within its range; the spliced ones are
// the sub-trees' in call order.
inline void ExpectOwnBlocksAndCalls(const STreeFigures& figures)
{
    SCOPED_TRACE(figures.m_szName);
    SRoot root;
    figures.m_pfnBuild(&root.m_tRoot);
    std::vector<int32_t> blocks;
    SelectorBlocks<CQvSoccerPlayer>(&root.m_tRoot, blocks);

    std::vector<int32_t> own;
    std::vector<int32_t> spliced;
    for (int32_t block : blocks)
        (block >= figures.m_iFirst && block <= figures.m_iLast ? own : spliced).push_back(block);
    EXPECT_EQ(static_cast<int32_t>(own.size()), figures.m_iOwnBlocks);
    for (size_t i = 1; i < own.size(); ++i)
        EXPECT_LT(own[i - 1], own[i]);

    std::vector<int32_t> expected;
    for (const char* call : figures.m_arrCalls)
    {
        const std::vector<int32_t>& its = Subtree(call).m_arrBlocks;
        expected.insert(expected.end(), its.begin(), its.end());
    }
    EXPECT_EQ(spliced, expected);
}

// The tree's two side-play card copies: distinct nodes with the same names,
// each opening the chain under the ball-control guard of its third; every
// other selector's name is the tree's own.
inline void ExpectTwoSidePlayCardCopies(PFNCrearArbol build, const std::string& first, const std::string& second)
{
    SRoot root;
    build(&root.m_tRoot);
    for (const char* name : {"selector_354", "asercion_354", "selector_355", "and_355", "!InCentralBand"})
    {
        std::vector<const PlayerNode*> found;
        FindAll<CQvSoccerPlayer>(&root.m_tRoot, name, found);
        ASSERT_EQ(found.size(), 2u) << name;
        EXPECT_NE(found[0], found[1]) << name;
    }
    std::vector<const PlayerNode*> copies;
    FindAll<CQvSoccerPlayer>(&root.m_tRoot, "selector_354", copies);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->GetParent()->GetName(), first);
    EXPECT_EQ(copies[1]->GetParent()->GetName(), second);
    std::vector<int32_t> blocks;
    SelectorBlocks<CQvSoccerPlayer>(&root.m_tRoot, blocks);
    std::multiset<int32_t> counted(blocks.begin(), blocks.end());
    for (int32_t block : counted)
        EXPECT_EQ(counted.count(block), block == 354 || block == 355 ? 2u : 1u) << block;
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

} // namespace treefigures
