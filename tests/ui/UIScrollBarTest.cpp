// The scroll bar's value: snapped to the step, the position clamped, and
// OnChangeValue only when the position moved.
#include <gtest/gtest.h>

#include "ui/QvEUIElement.h"
#include "ui/UITestSupport.h"

namespace {

void CountChangeUIScrollBar(CQvEUIElement*, void* userData) { ++*static_cast<int*>(userData); }

} // namespace

TEST(UIScrollBarTest, SetValueSnapsClampsAndReportsOnlyChanges)
{
    struct Case
    {
        float start, value, expectedPosition;
        int changes;
    };
    // minimum 10, range 100, page 20: positions 0 .. 80 in steps of 5.
    const Case cases[] = {
        {0.0f, 10.0f, 0.0f, 0},   // the same position: no event
        {0.0f, 22.4f, 10.0f, 1},  // 12.4 snaps down to 10
        {0.0f, 22.6f, 15.0f, 1},  // 12.6 snaps up to 15
        {0.0f, 500.0f, 80.0f, 1}, // above range - page
        {40.0f, -50.0f, 0.0f, 1}, // below the minimum
        {80.0f, 91.0f, 80.0f, 0}, // snapped and clamped back to where it was
    };
    for (const Case& c : cases)
    {
        CQvEUIScrollBar bar;
        bar.SetRange(10.0f, 100.0f, 20.0f, 5.0f);
        bar.m_fPosition = c.start;
        int changes = 0;
        bar.SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountChangeUIScrollBar, &changes);
        bar.SetValue(c.value);
        EXPECT_FLOAT_EQ(bar.m_fPosition, c.expectedPosition) << c.value;
        EXPECT_FLOAT_EQ(bar.GetValue(), c.expectedPosition + 10.0f) << c.value;
        EXPECT_EQ(changes, c.changes) << c.value;
    }
}

TEST(UIScrollBarTest, PageLargerThanRangeKeepsTheStart)
{
    CQvEUIScrollBar bar;
    bar.SetRange(0.0f, 10.0f, 50.0f, 0.0f);
    int changes = 0;
    bar.SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountChangeUIScrollBar, &changes);
    bar.SetValue(7.0f);
    EXPECT_FLOAT_EQ(bar.m_fPosition, 0.0f);
    EXPECT_EQ(changes, 0);
}

TEST(UIScrollBarTest, PressOnTheTrackAndWheelMoveTheValue)
{
    qvtest::CUIFixture ui;
    auto* bar = new CQvEUIScrollBar(100.0f, 100.0f, 200.0f, 20.0f, false);
    bar->SetRange(0.0f, 100.0f, 0.0f, 1.0f);
    ui.m_tUI.AddElement(bar);
    int changes = 0;
    bar->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountChangeUIScrollBar, &changes);
    // The thumb is as wide as the bar is thick: the far end of the track is the largest value.
    ui.Click(299.0f, 110.0f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 100.0f);
    ui.MoveTo(150.0f, 110.0f);
    ui.m_tUI.OnMouseWheel(120 * 3);
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 97.0f);
    EXPECT_EQ(changes, 2);
}
