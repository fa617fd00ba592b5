// The frame's scroll bars: made when the shown children reach beyond it,
// moving them, hidden when no longer needed.
#include <gtest/gtest.h>

#include "ui/QvEUIFrame.h"
#include "ui/UITestSupport.h"

TEST(UIFrameTest, ScrollBarsFollowTheContentAndMoveIt)
{
    qvtest::CUIFixture ui;
    auto* frame = new CQvEUIFrame(100.0f, 100.0f, 300.0f, 200.0f, "panel");
    ui.m_tUI.AddElement(frame);
    auto* row = new CQvEUIElement(0.0f, 0.0f, 200.0f, 50.0f, "");
    auto* last = new CQvEUIElement(0.0f, 450.0f, 200.0f, 50.0f, "");
    frame->AddElement(row);
    frame->AddElement(last);
    frame->UpdateScrollBars(true, true, 8.0f, 100.0f);
    CQvEUIScrollBar* v = frame->GetScrollBar(true);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(frame->GetScrollBar(false), nullptr);
    EXPECT_TRUE(v->m_bVisible);
    EXPECT_FLOAT_EQ(v->m_fWidth, 8.0f);
    // The content reaches 500; with the margin the bar runs to 600 - 200.
    EXPECT_FLOAT_EQ(v->MaxPosition(), 400.0f);
    v->SetValue(150.0f);
    EXPECT_FLOAT_EQ(last->GetAbsBox().min.y, 100.0f + 450.0f - 150.0f);
    EXPECT_FLOAT_EQ(v->GetAbsBox().min.y, 100.0f);
    // The far row removed: no bar, the content back in place.
    delete last;
    frame->UpdateScrollBars(true, true, 8.0f, 100.0f);
    EXPECT_FALSE(v->m_bVisible);
    EXPECT_FLOAT_EQ(row->GetAbsBox().min.y, 100.0f);
    frame->UpdateScrollBars(true, true, 8.0f, 100.0f);
    EXPECT_EQ(frame->GetScrollBar(true), v);
    auto* wide = new CQvEUIElement(250.0f, 0.0f, 200.0f, 50.0f, "");
    frame->AddElement(wide);
    frame->UpdateScrollBars(true, true, 8.0f, 0.0f);
    ASSERT_NE(frame->GetScrollBar(false), nullptr);
    EXPECT_TRUE(frame->GetScrollBar(false)->m_bVisible);
    frame->HideScrollBars();
    EXPECT_FALSE(frame->GetScrollBar(false)->m_bVisible);
    EXPECT_FALSE(frame->GetScrollBar(false)->m_bEnabled);
    // A bar deleted elsewhere is forgotten.
    frame->RemoveAllElements(true);
    ui.m_tUI.FlushRemovals();
    EXPECT_EQ(frame->GetScrollBar(false), nullptr);
}
