#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bt/BTFakes.h"
#include "bt/TreeBuilder.h"
#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "match/QvBehaviour.h"

namespace {

std::vector<int32_t> g_arrBuilt;

void RecordBuild(int32_t type, FakeNode* root)
{
    g_arrBuilt.push_back(type);
    root->AddChild(new TestAction(root->m_pOwner, "Built"));
}

} // namespace

TEST(QvBehaviourTest, OnlyASingleOfTheEighteenBitsGivesABehaviourType)
{
    for (int32_t bit = 0; bit < 18; ++bit)
        EXPECT_EQ(GetBehaviourTypeForDemarcacion(1u << bit), bit);
    for (uint32_t mask : {0u, 0x40000u, 0x3u, 0x80000000u, 0x20001u})
        EXPECT_EQ(GetBehaviourTypeForDemarcacion(mask), -1) << mask;
}

TEST(QvBehaviourTest, BuildTreeRunsTheInstalledBuilderForItsType)
{
    FakeOwner owner;
    {
        CQvBehaviour<FakeOwner> uninstalled(&owner, 3);
        uninstalled.BuildTree();
        EXPECT_EQ(uninstalled.GetRoot()->GetChildCount(), 0u);
    }
    CQvBehaviour<FakeOwner>::InstallTreeBuilder(&RecordBuild);
    g_arrBuilt.clear();
    for (int32_t type : {0, 17, 18, -1})
    {
        CQvBehaviour<FakeOwner> behaviour(&owner, type);
        EXPECT_EQ(behaviour.GetRoot()->GetName(), "root");
        behaviour.BuildTree();
        EXPECT_EQ(behaviour.GetRoot()->GetChildCount(), type == 0 || type == 17 ? 1u : 0u);
    }
    EXPECT_EQ(g_arrBuilt, (std::vector<int32_t>{0, 17}));
    CQvBehaviour<FakeOwner>::InstallTreeBuilder(nullptr);
}

namespace {

FakeNode* g_pAskedWhileBuilt = nullptr;

// Three hundred blocks (more than the arena's first chunk holds), and a
// question its owner keeps the answer of, asked while the tree is built.
void BuildLongTree(int32_t, FakeNode* root)
{
    std::string text;
    for (int32_t block = 1; block <= 300; ++block)
        text += "- `" + std::to_string(block) + "` IsBusy and Near -> Go\n";
    text += "- else -> Relajado [Go]\n";
    const myBT::TreeBuilder<FakeOwner> builder(TestLeaves(), nullptr);
    builder.Build(myBT::ParseTreeDescription("long", text.c_str()), root);
    g_pAskedWhileBuilt = root->m_pOwner->FindNamedLeaf("CQvIsBusyCondition", "IsBusy", {}, [&] {
        return TestLeaves().Create("CQvIsBusyCondition", root->m_pOwner, "IsBusy", std::vector<myBT::SLeafParam>{});
    });
}

// The chain's selectors, assertions and guards in the arena itself, the
// blocks' bodies (the actions) in its arena of bodies.
void ExpectAllInArena(const myBT::NodeArena& arena, const FakeNode* node, int32_t& count)
{
    ++count;
    const bool body = dynamic_cast<const myBT::Action<FakeOwner>*>(node) != nullptr;
    const myBT::NodeArena* where = body ? arena.GetCold() : &arena;
    ASSERT_NE(where, nullptr);
    EXPECT_TRUE(where->Contains(node)) << node->GetName();
    if (const auto* composite = dynamic_cast<const myBT::TreeNodeComposite<FakeOwner>*>(node))
    {
        EXPECT_TRUE(where->Contains(composite->m_arrChildren.data())) << node->GetName();
    }
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
        ExpectAllInArena(arena, node->GetChild(i), count);
}

} // namespace

TEST(QvBehaviourTest, ItsTreeLiesInItsArenaAndWhatTheOwnerKeepsOutlivesIt)
{
    FakeOwner owner;
    CQvBehaviour<FakeOwner>::InstallTreeBuilder(&BuildLongTree);
    {
        CQvBehaviour<FakeOwner> behaviour(&owner, 2);
        behaviour.BuildTree();
        int32_t count = 0;
        ExpectAllInArena(behaviour.m_tArena, behaviour.GetRoot(), count);
        // The root, a selector, assertion, and, two conditions and an action a block, and the else.
        EXPECT_EQ(count, 1 + 300 * 6 + 1);
        ASSERT_NE(g_pAskedWhileBuilt, nullptr);
        EXPECT_FALSE(behaviour.m_tArena.Contains(g_pAskedWhileBuilt));
        EXPECT_FALSE(behaviour.m_tArena.GetCold()->Contains(g_pAskedWhileBuilt));
        owner.m_setHolding = {"IsBusy"};
        EXPECT_EQ(myBT::TickRoot<FakeOwner>(behaviour.GetRoot(), 0.1f), myBT::STATUS_RUNNING);
        EXPECT_EQ(owner.GetActiveLeaf("1.1")->GetName(), "Relajado");
    }
    // The behaviour and its arena are gone; the owner's answer is still his (the sanitizers see no use
    // after free).
    EXPECT_EQ(g_pAskedWhileBuilt->Tick("1", 0.0f), myBT::STATUS_SUCCESS);
    CQvBehaviour<FakeOwner>::InstallTreeBuilder(nullptr);
    g_pAskedWhileBuilt = nullptr;
}

TEST(QvBehaviourTest, TheActivePathShowsGuardsPassedAndTheLastOneFailed)
{
    FakeOwner owner;
    myBT::Parallel<FakeOwner> root(&owner, "root", 0, 0, 3);
    const myBT::TreeBuilder<FakeOwner> builder(TestLeaves(), nullptr);
    builder.Build(myBT::ParseTreeDescription("keeper", R"(
- `24` IsBusy -> Stop
- `30` HasBall ->
  - `31` not IsPlaying -> Go
  - `32` IsBusy and Near -> Go
  - else -> Despeje [Go]
- else -> Relajado [Go]
)"),
                  &root);
    FakeNode* ball = root.GetChild(0)->GetChild(1)->GetChild(0);
    FakeNode* otherwise = ball->GetChild(1)->GetChild(1)->GetChild(1);
    ASSERT_EQ(otherwise->GetName(), "Despeje");
    // A failed negated guard shows as the condition that held.
    const std::string path = ComposeActivePath<FakeOwner>(otherwise);
    EXPECT_EQ(path, "->!IsBusy->|HasBall|->!!IsPlaying->!and_32->Despeje");
    EXPECT_EQ(SplitActivePathLines("12.00 Pepe ", path), (std::vector<std::string>{"HasBall", "!and_32", "Despeje"}));
    // Through a negated guard that held, and down the top chain's else.
    FakeNode* go = ball->GetChild(1)->GetChild(0)->GetChild(1);
    EXPECT_EQ(SplitActivePathLines("", ComposeActivePath<FakeOwner>(go)),
              (std::vector<std::string>{"HasBall", "!IsPlaying", "Go"}));
    FakeNode* relajado = root.GetChild(0)->GetChild(1)->GetChild(1);
    EXPECT_EQ(ComposeActivePath<FakeOwner>(relajado), "->!IsBusy->!HasBall->Relajado");
    EXPECT_EQ(SplitActivePathLines("1.00 Pepe ", ComposeActivePath<FakeOwner>(relajado)),
              (std::vector<std::string>{"!HasBall", "Relajado"}));
    root.DeleteChildren();
}

namespace {

// A player with the members his behaviour works on.
struct FakeMatchPlayer : myBT::Subject<FakeMatchPlayer>
{
    struct SSteering
    {
        bool m_bActive = true;
    };
    ~FakeMatchPlayer() override
    {
        StopBehaviourOf(*this);
        delete m_pOneOffAction;
    }
    void OnLeafActivated(myBT::TreeNodeLeaf<FakeMatchPlayer>* leaf) override
    {
        if (RecordActiveLeaf(*this, leaf, m_fClock))
            DumpActivePathOf(*this, leaf, m_fClock, m_bHoldsBall, false);
    }

    int32_t m_iDemarcacion = 0x40000;
    CQvBehaviour<FakeMatchPlayer>* m_pBehaviour = nullptr;
    myBT::TreeNodeLeaf<FakeMatchPlayer>* m_pActiveLeaf = nullptr;
    myBT::TreeNodeLeaf<FakeMatchPlayer>* m_pPrevLeaf = nullptr;
    myBT::TreeNodeLeaf<FakeMatchPlayer>* m_pOneOffAction = nullptr;
    float m_fActiveLeafTime = 0.0f;
    CQvEString m_strActiveLeafName;
    CQvEString m_strPrevLeafName;
    CQvEString m_strName = "Pepe";
    TQvEDArray<CQvEString> m_arrDebugLines;
    bool m_bSelected = false;
    SSteering m_tSeek;
    SSteering m_tPursue;
    float m_fClock = 12.0f;
    bool m_bHoldsBall = false;
    // What the test tree's guard reads.
    bool m_bBusy = false;
};

class PlayerAction : public myBT::Action<FakeMatchPlayer>
{
public:
    using Action::Action;
    int32_t Update(float) override { return myBT::STATUS_RUNNING; }
};

class BusyCondition : public myBT::Condition<FakeMatchPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float) override { return GetOwner()->m_bBusy; }
};

// Block 24: busy -> Stop; block 30: not busy -> "Juega"; else "Espera".
void BuildPlayerTree(int32_t, myBT::TreeNode<FakeMatchPlayer>* root)
{
    auto* owner = root->m_pOwner;
    auto* busy = new myBT::Selector<FakeMatchPlayer>(owner, "selector_24");
    auto* stop = new myBT::Asercion<FakeMatchPlayer>(owner, "asercion_24");
    stop->AddChild(new BusyCondition(owner, "IsBusy"))->AddChild(new myBT::Completed<FakeMatchPlayer>(owner, "Stop"));
    auto* play = new myBT::Selector<FakeMatchPlayer>(owner, "selector_30");
    auto* free = new myBT::Asercion<FakeMatchPlayer>(owner, "asercion_30");
    auto* notBusy = new BusyCondition(owner, "IsBusy");
    notBusy->Negate();
    free->AddChild(notBusy)->AddChild(new PlayerAction(owner, "Juega"));
    play->AddChild(free)->AddChild(new PlayerAction(owner, "Espera"));
    busy->AddChild(stop)->AddChild(play);
    root->AddChild(busy);
}

struct PlayerTrees
{
    PlayerTrees() { CQvBehaviour<FakeMatchPlayer>::InstallTreeBuilder(&BuildPlayerTree); }
    ~PlayerTrees() { CQvBehaviour<FakeMatchPlayer>::InstallTreeBuilder(nullptr); }
};

} // namespace

TEST(QvBehaviourPlayerTest, OnlyASingleDemarcationBitCreatesABehaviour)
{
    PlayerTrees trees;
    FakeMatchPlayer player;
    for (int32_t bit = 0; bit < 18; ++bit)
    {
        player.m_iDemarcacion = 1 << bit;
        CreateBehaviourForDemarcacionOf(player);
        ASSERT_NE(player.m_pBehaviour, nullptr);
        EXPECT_EQ(player.m_pBehaviour->GetBehaviourType(), bit);
        // Creating does not build.
        EXPECT_EQ(player.m_pBehaviour->GetRoot()->GetChildCount(), 0u);
    }
    CQvBehaviour<FakeMatchPlayer>* kept = player.m_pBehaviour;
    for (int32_t mask : {0x40000, 0, 0x3})
    {
        player.m_iDemarcacion = mask;
        CreateBehaviourForDemarcacionOf(player);
        EXPECT_EQ(player.m_pBehaviour, kept) << mask;
    }
    StopBehaviourOf(player);
    EXPECT_EQ(player.m_pBehaviour, nullptr);
    StartBehaviourOf(player);
    EXPECT_EQ(player.m_pBehaviour, nullptr);
}

TEST(QvBehaviourPlayerTest, HeRecordsTheActionsHisTreeSwitchesToButNotStop)
{
    PlayerTrees trees;
    FakeMatchPlayer player;
    player.m_iDemarcacion = 0x1;
    StartBehaviourOf(player);
    myBT::TickRoot<FakeMatchPlayer>(player.m_pBehaviour->GetRoot(), 0.1f);
    EXPECT_EQ(player.m_pActiveLeaf->GetName(), "Juega");
    EXPECT_EQ(player.m_strActiveLeafName, "Juega>");
    EXPECT_EQ(player.m_strPrevLeafName, ">");
    EXPECT_FLOAT_EQ(player.m_fActiveLeafTime, 12.0f);
    ASSERT_EQ(player.m_arrDebugLines.count, 2u);
    EXPECT_EQ(player.m_arrDebugLines[0], "!IsBusy");
    EXPECT_EQ(player.m_arrDebugLines[1], "Juega");

    // Stop becomes the path's active leaf, yet his record stays.
    player.m_bBusy = true;
    player.m_fClock = 13.0f;
    myBT::TickRoot<FakeMatchPlayer>(player.m_pBehaviour->GetRoot(), 0.1f);
    EXPECT_EQ(player.GetActiveLeaf("1.1")->GetName(), "Stop");
    EXPECT_EQ(player.m_pActiveLeaf->GetName(), "Juega");
    EXPECT_FLOAT_EQ(player.m_fActiveLeafTime, 12.0f);
    EXPECT_EQ(player.m_arrDebugLines[1], "Juega");
}

TEST(QvBehaviourPlayerTest, ARebuildFreesTheOldTreeAndForgetsItsLeaves)
{
    PlayerTrees trees;
    FakeMatchPlayer player;
    player.m_iDemarcacion = 0x2;
    StartBehaviourOf(player);
    myBT::TickRoot<FakeMatchPlayer>(player.m_pBehaviour->GetRoot(), 0.1f);
    player.m_pOneOffAction = new PlayerAction(&player, "OneOff");
    player.m_iDemarcacion = 0x100;
    RebuildBehaviourOf(player);
    ASSERT_NE(player.m_pBehaviour, nullptr);
    EXPECT_EQ(player.m_pBehaviour->GetBehaviourType(), 8);
    EXPECT_EQ(player.m_pBehaviour->GetRoot()->GetChildCount(), 1u);
    EXPECT_TRUE(player.m_mapActiveLeaves.empty());
    EXPECT_TRUE(player.m_arrVisitedNodes.empty());
    EXPECT_EQ(player.m_pActiveLeaf, nullptr);
    EXPECT_EQ(player.m_pPrevLeaf, nullptr);
    // The one-off action is freed (the sanitizers see no leak), the steering is off.
    EXPECT_EQ(player.m_pOneOffAction, nullptr);
    EXPECT_FALSE(player.m_tSeek.m_bActive);
    EXPECT_FALSE(player.m_tPursue.m_bActive);
    // The new tree's first action enters afresh.
    myBT::TickRoot<FakeMatchPlayer>(player.m_pBehaviour->GetRoot(), 0.1f);
    EXPECT_EQ(player.m_strPrevLeafName, ">");
    // A mask of none leaves him without a tree after the rebuild.
    player.m_iDemarcacion = 0x40000;
    RebuildBehaviourOf(player);
    EXPECT_EQ(player.m_pBehaviour, nullptr);
}

TEST(QvBehaviourPlayerTest, TheHeaderMarksTheBallHolderTheSelectionAndTheCamera)
{
    FakeMatchPlayer player;
    player.m_bSelected = true;
    // A leaf right below the root: its path's first stretch is the header.
    myBT::Parallel<FakeMatchPlayer> root(&player, "root", 0, 0, 3);
    PlayerAction leaf(&player, "Juega");
    root.AddChild(&leaf);
    DumpActivePathOf(player, static_cast<myBT::TreeNodeLeaf<FakeMatchPlayer>*>(&leaf), 12.5f, true, true);
    ASSERT_EQ(player.m_arrDebugLines.count, 2u);
    EXPECT_EQ(player.m_arrDebugLines[0], "12.50 Pepe CONBALON SELECCIONADO ENCAMARA ");
    EXPECT_EQ(player.m_arrDebugLines[1], "Juega");
    player.m_bSelected = false;
    DumpActivePathOf(player, static_cast<myBT::TreeNodeLeaf<FakeMatchPlayer>*>(&leaf), 3.0f, false, false);
    EXPECT_EQ(player.m_arrDebugLines[0], "3.00 Pepe ");
    // A completed leaf leaves the lines as they were.
    myBT::Completed<FakeMatchPlayer> stop(&player, "Stop");
    root.AddChild(&stop);
    DumpActivePathOf(player, static_cast<myBT::TreeNodeLeaf<FakeMatchPlayer>*>(&stop), 4.0f, false, false);
    EXPECT_EQ(player.m_arrDebugLines[1], "Juega");
}
