#include <gtest/gtest.h>

#include "ai/bt/BTFakes.h"
#include "ai/bt/TreeBuilder.h"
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
