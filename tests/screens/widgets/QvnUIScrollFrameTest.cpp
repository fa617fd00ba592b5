// The scroll frame's motion counted in frames: the knob's size and place,
// the wheel's notches, the spring back past either end and the knob's drag.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/QvnUI.h"
#include "screens/widgets/QvnUIScrollFrame.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "ui/controls/QvEUIIcon.h"

using namespace qvtest;

namespace {

// A window of 300 x 250 at (100, 100) onto a content of the given height.
CQvnUIScrollFrame* MakeFrame(CUIFixture& ui, float contentHeight)
{
    auto* frame = new CQvnUIScrollFrame;
    frame->Init(300.0f, 250.0f, contentHeight);
    frame->m_vPos = CQvEVector2(100.0f, 100.0f);
    ui.m_tUI.AddElement(frame);
    return frame;
}

} // namespace

TEST(QvnUIScrollFrameTest, TheKnobShowsTheShareAndThePlaceOfTheContent)
{
    CWidgetFixture ui;
    CQvnUIScrollFrame* frame = MakeFrame(ui, 1000.0f);
    EXPECT_EQ(frame->m_fWidth, 320.0f);
    ui.Frame();
    const CQvEUIIcon* knob = frame->GetKnob();
    EXPECT_FLOAT_EQ(knob->m_fHeight, 62.5f);
    EXPECT_FLOAT_EQ(knob->m_vPos.y, 0.0f);
    EXPECT_FLOAT_EQ(knob->GetAbsBox().GetCenter().x, 100.0f + 310.0f);
    frame->SetScrollPosition(-750.0f);
    ui.Frame();
    EXPECT_FLOAT_EQ(frame->GetScrollPosition(), -750.0f) << "at rest nothing moves";
    EXPECT_FLOAT_EQ(knob->m_vPos.y, 187.5f);
    frame->ResetScroll();
    EXPECT_EQ(frame->GetScrollPosition(), 0.0f);

    // Content that fits: no knob, and nothing moves.
    CQvnUIScrollFrame* fits = MakeFrame(ui, 200.0f);
    fits->ImpulseDown();
    ui.Frames(5);
    EXPECT_FALSE(fits->GetKnob()->m_bVisible);
    EXPECT_EQ(fits->GetScrollPosition(), 0.0f);
}

TEST(QvnUIScrollFrameTest, ContentPulledPastItsTopSpringsBackAndTheKnobShrinks)
{
    CWidgetFixture ui;
    CQvnUIScrollFrame* frame = MakeFrame(ui, 1000.0f);
    frame->SetScrollPosition(40.0f);
    ui.Frame();
    EXPECT_FLOAT_EQ(frame->GetKnob()->m_fHeight, 62.5f - 40.0f * 0.25f);
    float previous = frame->GetScrollPosition();
    for (int i = 0; i < 60; ++i)
    {
        ui.Frame();
        const float y = frame->GetScrollPosition();
        EXPECT_LE(std::fabs(y - previous), 10.0f);
        previous = y;
    }
    EXPECT_NEAR(frame->GetScrollPosition(), 0.0f, 0.5f);
}

TEST(QvnUIScrollFrameTest, AWheelNotchMovesAboutThirtyAndHalfANotchNothing)
{
    CWidgetFixture ui;
    CQvnUIScrollFrame* frame = MakeFrame(ui, 1000.0f);
    frame->SetScrollPosition(-500.0f);
    ui.MoveTo(200.0f, 200.0f);
    // Half a notch: n = 0, so a rest stays a rest and a downward speed stops.
    ui.m_tUI.OnMouseWheel(60);
    ui.Frame();
    EXPECT_EQ(frame->GetSpeed(), 0.0f);
    frame->ImpulseDown();
    ui.m_tUI.OnMouseWheel(60);
    ui.Frame();
    EXPECT_EQ(frame->GetSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(frame->GetScrollPosition(), -500.0f);

    // One notch up from rest: 3 + 2.7 + 2.43 + ... units, frame by frame.
    ui.m_tUI.OnMouseWheel(120);
    ui.Frames(200);
    EXPECT_NEAR(frame->GetScrollPosition(), -470.0f, 0.5f);
    // A notch while the pointer is elsewhere is not the frame's.
    ui.MoveTo(1000.0f, 900.0f);
    ui.m_tUI.OnMouseWheel(-120);
    ui.Frames(10);
    EXPECT_NEAR(frame->GetScrollPosition(), -470.0f, 0.5f);
}

TEST(QvnUIScrollFrameTest, DraggingTheKnobScrollsAndTheReleaseOutsideFadesItOut)
{
    CWidgetFixture ui;
    CQvnUIScrollFrame* frame = MakeFrame(ui, 1000.0f);
    ui.Frame();
    const CQvEVector2 grab = frame->GetKnob()->GetAbsBox().GetCenter();
    ui.MoveTo(grab.x, grab.y);
    ui.m_tUI.OnMouseButton(0, true);
    ui.Frame();
    EXPECT_TRUE(frame->IsDragging());
    ui.MoveTo(grab.x, grab.y + 500.0f);
    EXPECT_FLOAT_EQ(frame->GetScrollPosition(), -750.0f) << "held at the bottom";
    ui.MoveTo(grab.x + 600.0f, grab.y + 93.75f);
    EXPECT_NEAR(frame->GetScrollPosition(), -375.0f, 0.01f) << "half way down the track";
    ui.m_tUI.OnMouseButton(0, false);
    ui.Frame();
    EXPECT_FALSE(frame->IsDragging());
    ui.Frames(30);
    EXPECT_NEAR(QvnUI::GetAlpha(frame->GetKnob()), 0.0f, 1e-4f);
}
