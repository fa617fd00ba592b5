#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

#include "bt/BTFakes.h"
#include "bt/LeafRegistry.h"

using namespace myBT;

TEST(LeafRegistryTest, LeavesAreMadeByClassNameWithTheirFieldsInOrder)
{
    FakeOwner owner;
    const LeafRegistry<FakeOwner>& registry = TestLeaves();
    std::unique_ptr<TreeNodeLeaf<FakeOwner>> pass(registry.Create(
        "CQvBallPassAction", &owner, "SaqueMano",
        std::vector<SDescriptionArg>{{true, "SAQUE_MANO"}, {false, "0"}, {false, "FLT_MAX"}, {false, "1"}}));
    auto* made = dynamic_cast<TestPassAction*>(pass.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "SaqueMano");
    EXPECT_EQ(made->GetOwner(), &owner);
    EXPECT_EQ(made->m_sAnimation, "SAQUE_MANO");
    EXPECT_EQ(made->m_fHigh, FLT_MAX);
    EXPECT_TRUE(made->m_bFlag);

    // A constructor that takes its parameters in another order still gets
    // them by field: the bool first, the int second.
    std::unique_ptr<TreeNodeLeaf<FakeOwner>> go(
        registry.Create("CQvGoToDemarcationAction", &owner, "GoToDemarcation",
                        std::vector<SDescriptionArg>{{false, "0"}, {false, "1"}}));
    auto* goTo = dynamic_cast<TestGoToAction*>(go.get());
    ASSERT_NE(goTo, nullptr);
    EXPECT_FALSE(goTo->m_bFlag);
    EXPECT_EQ(goTo->m_iMode, 1);
}

TEST(LeafRegistryTest, UnknownClassesAndUnfitParametersMakeNothing)
{
    FakeOwner owner;
    const LeafRegistry<FakeOwner>& registry = TestLeaves();
    EXPECT_EQ(registry.Create("CQvUnknownAction", &owner, "x", std::vector<SDescriptionArg>{}), nullptr);
    EXPECT_EQ(registry.Create("CQvCanPassCondition", &owner, "x", std::vector<SDescriptionArg>{{false, "0"}}), nullptr);
    SLeafParam text;
    text.m_cType = 's';
    EXPECT_EQ(registry.Create("CQvCanPassCondition", &owner, "x", std::vector<SLeafParam>{text, text, text}), nullptr);
    EXPECT_EQ(registry.Find("CQvCanPassCondition")->m_sSignature, "ffb");
    EXPECT_EQ(registry.Find("CQvGoAction")->m_sSignature, "");

    LeafRegistry<FakeOwner> own;
    EXPECT_TRUE((LeafClass<FakeOwner, TestAction>::Register(own, "CQvGoAction")));
    EXPECT_FALSE((LeafClass<FakeOwner, TestAction>::Register(own, "CQvGoAction")));
    EXPECT_EQ(own.GetClassNames(), std::vector<std::string>{"CQvGoAction"});
}
