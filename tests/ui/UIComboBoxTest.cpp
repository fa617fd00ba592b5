// The combo box over its inner list box: entries, selection by position and
// text, and a choice made with the mouse.
#include <gtest/gtest.h>

#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIComboBox.h"
#include "ui/controls/QvEUIListBox.h"

namespace {

void CountChangeUIComboBox(CQvEUIElement*, void* userData) { ++*static_cast<int*>(userData); }

} // namespace

TEST(UIComboBoxTest, SelectByPositionNoneAndFindByText)
{
    CQvEUIComboBox combo(0.0f, 0.0f, 200.0f, 30.0f);
    EXPECT_EQ(combo.GetSelected(), -1);
    EXPECT_STREQ(combo.GetSelectedText(), "");
    for (const char* text : {"alpha", "beta", "gamma", "beta"})
        combo.AddItem(text);
    EXPECT_EQ(combo.GetCount(), 4);
    EXPECT_EQ(combo.FindItem("beta"), 1);
    EXPECT_EQ(combo.FindItem("Beta"), -1);
    EXPECT_EQ(combo.FindItem("delta"), -1);
    combo.SetSelected(2);
    EXPECT_EQ(combo.GetSelected(), 2);
    EXPECT_STREQ(combo.GetSelectedText(), "gamma");
    EXPECT_STREQ(combo.m_Caption.c_str(), "gamma");
    for (int none : {-1, 4, 99})
    {
        combo.SetSelected(2);
        combo.SetSelected(none);
        EXPECT_EQ(combo.GetSelected(), -1) << none;
        EXPECT_STREQ(combo.GetSelectedText(), "") << none;
    }
    combo.Clear();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST(UIComboBoxTest, ClickOpensTheListAndARowChoosesAndCloses)
{
    qvtest::CUIFixture ui;
    auto* combo = new CQvEUIComboBox(100.0f, 100.0f, 200.0f, 30.0f);
    for (const char* text : {"alpha", "beta", "gamma"})
        combo->AddItem(text);
    ui.m_tUI.AddElement(combo);
    int changes = 0;
    combo->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountChangeUIComboBox, &changes);
    ui.Click(150.0f, 115.0f);
    ASSERT_TRUE(combo->IsOpen());
    CQvEUIListBox* list = combo->GetListBox();
    const CQvEBox2 box = list->GetAbsBox();
    EXPECT_FLOAT_EQ(box.min.y, 130.0f);
    // The third row.
    const float row = list->GetRowHeight();
    ui.Click(150.0f, box.min.y + list->m_aPadding[1] + row * 2.5f);
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(combo->GetSelected(), 2);
    EXPECT_STREQ(combo->m_Caption.c_str(), "gamma");
    EXPECT_EQ(changes, 1);
    // Open and closed again without a choice: nothing changes.
    ui.Click(150.0f, 115.0f);
    ui.Click(150.0f, 115.0f);
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(changes, 1);
}
