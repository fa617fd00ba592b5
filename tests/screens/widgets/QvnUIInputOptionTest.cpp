#include <gtest/gtest.h>

#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/inputs/QvnUIInputOption.h"

namespace {
void CountOptionChange(CQvEUIElement*, void* counter) { ++*static_cast<int*>(counter); }
} // namespace

class QvnUIInputOptionTest : public ::testing::Test, public qvtest::CWidgetFixture
{
protected:
    void SetUp() override
    {
        AddPicture("general\\dropdown_arrow_left", 16.0f, 16.0f);
        AddPicture("general\\dropdown_arrow_right", 16.0f, 16.0f);
    }
    CQvnUIInputOption* Open(bool large)
    {
        auto* input = new CQvnUIInputOption(large, 260.0f);
        input->m_vPos = CQvEVector2(400.0f, 300.0f);
        m_tUI.AddElement(input);
        input->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountOptionChange, &m_iChanges);
        m_tUI.FrameMove(0.0f);
        return input;
    }
    int m_iChanges = 0;
};

TEST_F(QvnUIInputOptionTest, TheArrowsFollowThePositionInTheList)
{
    CQvnUIInputOption* input = Open(false);
    EXPECT_EQ(input->GetSelected(), -1);
    EXPECT_FLOAT_EQ(input->m_fWidth, 260.0f);
    EXPECT_FLOAT_EQ(input->m_fHeight, 25.0f);
    input->AddOption("1");
    EXPECT_EQ(input->GetSelected(), 0);
    EXPECT_EQ(input->m_Caption, "1");
    EXPECT_FALSE(input->GetLeftArrow()->m_bEnabled);
    EXPECT_FALSE(input->GetRightArrow()->m_bEnabled);
    input->AddOption("2");
    input->AddOption("3");
    input->SetSelected(1);
    EXPECT_TRUE(input->GetLeftArrow()->m_bEnabled);
    EXPECT_TRUE(input->GetRightArrow()->m_bEnabled);
    // The right arrow's click moves on and tells the form; at the end it is off.
    ClickOn(input->GetRightArrow());
    EXPECT_EQ(input->GetSelected(), 2);
    EXPECT_EQ(input->m_Caption, "3");
    EXPECT_EQ(m_iChanges, 1);
    EXPECT_FALSE(input->GetRightArrow()->m_bEnabled);
    ClickOn(input->GetLeftArrow());
    EXPECT_EQ(input->GetSelected(), 1);
    EXPECT_EQ(m_iChanges, 2);

    // Locked, neither arrow works; unlocked, they follow the position again.
    input->LockArrows(true);
    EXPECT_FALSE(input->GetLeftArrow()->m_bEnabled);
    EXPECT_FALSE(input->GetRightArrow()->m_bEnabled);
    input->LockArrows(false);
    EXPECT_TRUE(input->GetLeftArrow()->m_bEnabled);
    EXPECT_TRUE(input->GetRightArrow()->m_bEnabled);

    // Cleared, the caption stays and the next option added is selected.
    input->ClearOptions();
    EXPECT_EQ(input->GetSelected(), -1);
    EXPECT_EQ(input->m_Caption, "2");
    EXPECT_FALSE(input->GetRightArrow()->m_bEnabled);
    input->AddOption("a");
    EXPECT_EQ(input->GetSelected(), 0);
    EXPECT_EQ(input->m_Caption, "a");
}

TEST_F(QvnUIInputOptionTest, WithoutOptionsSelectingAndUnlockingDoNothing)
{
    CQvnUIInputOption* input = Open(false);
    input->SetCaption("keep");
    input->SetSelected(0);
    input->LockArrows(false);
    EXPECT_EQ(input->GetSelected(), -1);
    EXPECT_EQ(input->m_Caption, "keep");
    EXPECT_FALSE(input->GetLeftArrow()->m_bEnabled);
    EXPECT_FALSE(input->GetRightArrow()->m_bEnabled);
    input->AddOption("x");
    input->SetSelected(4);
    EXPECT_EQ(input->GetSelected(), 0);
}

TEST_F(QvnUIInputOptionTest, TheLargeInputHasItsArrowsOutsideAndScalingKeepsTheirCentres)
{
    CQvnUIInputOption* input = Open(true);
    EXPECT_FLOAT_EQ(input->m_fHeight, 50.0f);
    const CQvEBox2 box = input->GetAbsBox();
    const CQvEBox2 left = input->GetLeftArrow()->GetAbsBox();
    const CQvEBox2 right = input->GetRightArrow()->GetAbsBox();
    EXPECT_FLOAT_EQ(left.max.x, box.min.x - 10.0f);
    EXPECT_FLOAT_EQ(right.min.x, box.max.x + 10.0f);
    EXPECT_FLOAT_EQ(left.max.x - left.min.x, 66.0f);
    const CQvEVector2 before = right.GetCenter();
    input->SetArrowScale(0.5f);
    const CQvEBox2 after = input->GetRightArrow()->GetAbsBox();
    EXPECT_FLOAT_EQ(after.max.x - after.min.x, 33.0f);
    EXPECT_FLOAT_EQ(after.GetCenter().x, before.x);
    EXPECT_FLOAT_EQ(after.GetCenter().y, before.y);
}
