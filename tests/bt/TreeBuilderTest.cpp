#include <gtest/gtest.h>

#include <functional>

#include "bt/BTFakes.h"
#include "bt/TreeBuilder.h"
#include "bt/TreeWalk.h"

using namespace myBT;
using treewalk::Shape;

namespace {

using Builder = TreeBuilder<FakeOwner>;

Builder::Subtree FindTestSubtree(const std::string& name);

const Builder& TestBuilder()
{
    static const Builder s_tBuilder(TestLeaves(), &FindTestSubtree);
    return s_tBuilder;
}

// A sub-tree of two blocks whose chain its caller continues.
void CrearSubarbolPrueba(FakeNode** cursor)
{
    static const STreeDescription s_tDescription = ParseTreeDescription("CrearSubarbolPrueba", R"(
- `560` IsBusy -> Stop
- `562` not HasBall -> Go
)");
    *cursor = TestBuilder().Build(s_tDescription, *cursor);
}

Builder::Subtree FindTestSubtree(const std::string& name)
{
    return name == "CrearSubarbolPrueba" ? &CrearSubarbolPrueba : nullptr;
}

const char* const kKeeper = R"(
- `24` IsBusy or not IsPlaying -> Stop
- `30` HasBall ->
  - `32` CanPass(0, FLT_MAX, 1) and (Near or not IsBusy) -> BallPass("PASS", 0, FLT_MAX, 1)
  - else -> Despeje (fuera area) [Go]
- `36` Near -> GoToDemarcation(0, 1)
- else -> Relajado [Go]
)";

// Every node has the parent it hangs from and the root's owner.
void ExpectLinked(FakeNode* node, FakeOwner* owner)
{
    EXPECT_EQ(node->GetOwner(), owner) << node->GetName();
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
    {
        EXPECT_EQ(node->GetChild(i)->GetParent(), node);
        ExpectLinked(node->GetChild(i), owner);
    }
}

struct Tree
{
    FakeOwner owner;
    Parallel<FakeOwner> root{&owner, "root", 0, 0, 3};
    ~Tree() { root.DeleteChildren(); }
};

} // namespace

TEST(TreeBuilderTest, ADescriptionBecomesItsBlocksNodeForNode)
{
    Tree tree;
    const STreeDescription description = ParseTreeDescription("keeper", kKeeper);
    ASSERT_TRUE(TestBuilder().Check(description, false).empty())
        << FormatDescriptionErrors("keeper", TestBuilder().Check(description, false));
    FakeNode* last = TestBuilder().Build(description, &tree.root);
    EXPECT_EQ(Shape(&tree.root),
              "root(selector_24(asercion_24(or_24(IsBusy, !IsPlaying), Stop), "
              "selector_30(asercion_30(HasBall, selector_32(asercion_32(and_32(CanPass, or_32(Near, !IsBusy)), "
              "BallPass), Despeje (fuera area))), "
              "selector_36(asercion_36(Near, GoToDemarcation), Relajado))))");
    EXPECT_EQ(last->GetName(), "selector_36");
    ExpectLinked(&tree.root, &tree.owner);

    // The negated term: flag, marked name, plain label; the parameters in field order.
    auto* playing = dynamic_cast<TestCondition*>(tree.root.GetChild(0)->GetChild(0)->GetChild(0)->GetChild(1));
    ASSERT_NE(playing, nullptr);
    EXPECT_TRUE(playing->m_bNegate);
    EXPECT_EQ(playing->GetLabel(), "IsPlaying");
    FakeNode* inner = tree.root.GetChild(0)->GetChild(1)->GetChild(0)->GetChild(1);
    auto* pass = dynamic_cast<TestPassAction*>(inner->GetChild(0)->GetChild(1));
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->m_sAnimation, "PASS");
    EXPECT_TRUE(pass->m_bFlag);
    auto* canPass = dynamic_cast<TestRangeCondition*>(inner->GetChild(0)->GetChild(0)->GetChild(0));
    ASSERT_NE(canPass, nullptr);
    EXPECT_TRUE(canPass->m_bFlag);
}

TEST(TreeBuilderTest, TheBuiltTreeTicksToTheFirstBlockThatHolds)
{
    Tree tree;
    TestBuilder().Build(ParseTreeDescription("keeper", kKeeper), &tree.root);
    tree.owner.m_setHolding = {"IsPlaying", "Near"};
    TickRoot<FakeOwner>(&tree.root, 0.1f);
    EXPECT_EQ(tree.owner.GetActiveLeaf("1.1")->GetName(), "GoToDemarcation");
    tree.owner.m_setHolding = {"IsPlaying", "HasBall", "CanPass"};
    TickRoot<FakeOwner>(&tree.root, 0.1f);
    EXPECT_EQ(tree.owner.GetActiveLeaf("1.1")->GetName(), "BallPass");
    tree.owner.m_setHolding = {"IsPlaying"};
    TickRoot<FakeOwner>(&tree.root, 0.1f);
    EXPECT_EQ(tree.owner.GetActiveLeaf("1.1")->GetName(), "Relajado");
    tree.owner.m_setHolding = {};
    TickRoot<FakeOwner>(&tree.root, 0.1f);
    EXPECT_EQ(tree.owner.GetActiveLeaf("1.1")->GetName(), "Stop");
}

TEST(TreeBuilderTest, ASubtreeContinuesTheCursorAtTheTopOrInsideABody)
{
    Tree tree;
    TestBuilder().Build(ParseTreeDescription("outfield", R"(
- blocks of CrearSubarbolPrueba
- `30` HasBall ->
  - blocks of CrearSubarbolPrueba
  - `31` Near -> Go
- `40` IsPlaying ->
  - `41` Near -> Go
  - blocks of CrearSubarbolPrueba
- else -> Go
)"),
                        &tree.root);
    // At the top it opens the chain; in a body it becomes the Asercion's
    // body and the caller's next block its last selector's second child.
    EXPECT_EQ(Shape(&tree.root),
              "root(selector_560(asercion_560(IsBusy, Stop), selector_562(asercion_562(!HasBall, Go), "
              "selector_30(asercion_30(HasBall, selector_560(asercion_560(IsBusy, Stop), "
              "selector_562(asercion_562(!HasBall, Go), selector_31(asercion_31(Near, Go))))), "
              "selector_40(asercion_40(IsPlaying, selector_41(asercion_41(Near, Go), "
              "selector_560(asercion_560(IsBusy, Stop), selector_562(asercion_562(!HasBall, Go))))), Go)))))");
    ExpectLinked(&tree.root, &tree.owner);
}

TEST(TreeBuilderTest, ASubtreeOnASelectorWithItsAsercionBecomesItsSecondChild)
{
    Tree tree;
    auto* selector = new Selector<FakeOwner>(&tree.owner, "selector_1");
    selector->AddChild(new Asercion<FakeOwner>(&tree.owner, "asercion_1"));
    tree.root.AddChild(selector);
    FakeNode* cursor = selector;
    CrearSubarbolPrueba(&cursor);
    EXPECT_EQ(selector->GetChild(1)->GetName(), "selector_560");
    EXPECT_EQ(cursor->GetName(), "selector_562");
    EXPECT_EQ(cursor->GetChildCount(), 1u);
}

TEST(TreeBuilderTest, ChecksNameTheLineOfEveryFault)
{
    struct Case
    {
        const char* text;
        bool subtree;
        int32_t line;
        const char* message;
    };
    const Case cases[] = {
        {"- `1` IsBusy -> Go\n- `2` IsTired -> Go", false, 2, "unknown class CQvIsTiredCondition"},
        {"- `1` IsBusy -> Run", false, 1, "unknown class CQvRunAction"},
        {"- `1` IsBusy -> Go\n- else -> HasBall", false, 2, "unknown class CQvHasBallAction"},
        {"- `1` CanPass(0, 1) -> Go", false, 1, "CQvCanPassCondition takes 3 parameters, not 2"},
        {"- `1` IsBusy -> BallPass(PASS, 0, 1, 1)", false, 1, "parameter 1 must be a quoted text"},
        {"- `1` IsBusy -> Go\n- blocks of CrearSubarbolNada", false, 2, "no sub-tree builder CrearSubarbolNada"},
        {"- `1` IsBusy ->\n  - `1` HasBall -> Go", false, 2, "block 1 is there twice"},
        {"- `1` IsBusy -> Go\n- else -> Go", true, 2, "ends without else"},
        {"- `1` IsBusy -> Go\n- `2` IsBusy X", false, 2, "\"->\" is missing"},
    };
    for (const Case& c : cases)
    {
        const auto errors = TestBuilder().Check(ParseTreeDescription("bad", c.text), c.subtree);
        ASSERT_EQ(errors.size(), 1u) << c.text << "\n" << FormatDescriptionErrors("bad", errors);
        EXPECT_EQ(errors[0].m_iLine, c.line) << c.text;
        EXPECT_NE(errors[0].m_sText.find(c.message), std::string::npos) << errors[0].m_sText;
    }
}

TEST(TreeBuilderTest, ABrokenDescriptionBuildsNothing)
{
    Tree tree;
    FakeNode* last = TestBuilder().Build(ParseTreeDescription("bad", "- `1` IsBusy -> Go\n- `2` IsBusy X"), &tree.root);
    EXPECT_EQ(last, &tree.root);
    EXPECT_EQ(tree.root.GetChildCount(), 0u);
    EXPECT_EQ(TestBuilder().Build(ParseTreeDescription("empty", ""), &tree.root), &tree.root);
}

TEST(TreeBuilderTest, ABehaviourFreesAThreeLevelTreeWhole)
{
    struct Behaviour : IBehaviour<FakeOwner>
    {
        using IBehaviour::IBehaviour;
        void BuildTree() override { TestBuilder().Build(ParseTreeDescription("keeper", kKeeper), m_pRoot); }
    };
    FakeOwner owner;
    auto behaviour = std::make_unique<Behaviour>(&owner);
    behaviour->BuildTree();
    EXPECT_EQ(CountNodes(behaviour->GetRoot()), 24);
    // The player's teardown: hook, delete the nodes, then the behaviour; the
    // sanitizers see every node freed.
    behaviour->GetRoot()->PropagateHook();
    behaviour->GetRoot()->DeleteChildren();
    EXPECT_EQ(behaviour->GetRoot()->GetChildCount(), 0u);
    behaviour.reset();
}
