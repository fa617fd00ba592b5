// The slider driven by the pointer: a press on the track or the knob drags,
// the value follows the mouse within the range, the release clicks once.
#include <gtest/gtest.h>

#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/inputs/QvnUISlider.h"
#include "ui/QvEUIFrame.h"

using namespace qvtest;

namespace {

int g_iSliderChanges = 0;
int g_iSliderReleases = 0;
void CountSliderChange(CQvEUIElement*, void*) { ++g_iSliderChanges; }
void CountSliderRelease(CQvEUIElement*, void*) { ++g_iSliderReleases; }

// A 200 x 20 track at (100, 100) over 0 .. 10.
CQvnUISlider* MakeSlider(CUIFixture& ui)
{
    CWidgetFixture::AddPicture("general\\slider", 200.0f, 20.0f);
    auto* slider = new CQvnUISlider;
    slider->SetRange(0.0f, 10.0f, 0.0f);
    slider->m_vPos = CQvEVector2(100.0f, 100.0f);
    slider->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountSliderChange, nullptr);
    slider->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &CountSliderRelease, nullptr);
    ui.m_tUI.AddElement(slider);
    g_iSliderChanges = 0;
    g_iSliderReleases = 0;
    return slider;
}

} // namespace

TEST(QvnUISliderTest, SetClampsToTheRangeAndPlacesKnobAndFill)
{
    CWidgetFixture ui;
    CQvnUISlider* slider = MakeSlider(ui);
    struct SCase
    {
        float value;
        float stored;
        float knobX;
    } const cases[] = {{-5.0f, 0.0f, 0.0f}, {7.0f, 7.0f, 140.0f}, {70.0f, 10.0f, 200.0f}};
    for (const SCase& c : cases)
    {
        slider->Set(c.value, true);
        EXPECT_EQ(slider->GetValue(), c.stored);
        EXPECT_FLOAT_EQ(slider->GetKnob()->GetAbsBox().GetCenter().x - 100.0f, c.knobX);
        EXPECT_FLOAT_EQ(slider->GetMask()->m_fWidth, c.knobX);
    }
    EXPECT_EQ(g_iSliderChanges, 3);
    slider->Set(3.0f, false);
    EXPECT_EQ(g_iSliderChanges, 3) << "without notice";

    // An empty range shows its minimum at the left edge.
    slider->SetRange(2.0f, 2.0f, 5.0f);
    EXPECT_EQ(slider->GetValue(), 2.0f);
    EXPECT_FLOAT_EQ(slider->GetKnob()->GetAbsBox().GetCenter().x, 100.0f);
}

TEST(QvnUISliderTest, AClickOnTheTrackJumpsThereAndReleasesOnce)
{
    CWidgetFixture ui;
    CQvnUISlider* slider = MakeSlider(ui);
    ui.MoveTo(150.0f, 110.0f);
    ui.m_tUI.OnMouseButton(0, true);
    EXPECT_TRUE(slider->IsDragging());
    ui.m_tUI.OnMouseButton(0, false);
    ui.Frame();
    EXPECT_FLOAT_EQ(slider->GetValue(), 2.5f);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(g_iSliderReleases, 1);
}

TEST(QvnUISliderTest, DraggingTheKnobHoldsTheValueAtTheEnds)
{
    CWidgetFixture ui;
    CQvnUISlider* slider = MakeSlider(ui);
    slider->Set(5.0f, false);
    const CQvEVector2 knob = slider->GetKnob()->GetAbsBox().GetCenter();
    ui.MoveTo(knob.x, knob.y);
    ui.m_tUI.OnMouseButton(0, true);
    EXPECT_TRUE(slider->IsDragging());
    ui.MoveTo(900.0f, 400.0f);
    EXPECT_EQ(slider->GetValue(), 10.0f);
    // A second press during the drag changes nothing.
    ui.m_tUI.OnMouseButton(0, true);
    ui.MoveTo(20.0f, 400.0f);
    EXPECT_EQ(slider->GetValue(), 0.0f);
    EXPECT_TRUE(slider->IsDragging());
    ui.m_tUI.OnMouseButton(0, false);
    ui.Frame();
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(g_iSliderReleases, 1);
    ui.MoveTo(250.0f, 400.0f);
    EXPECT_EQ(slider->GetValue(), 0.0f) << "no longer dragging";
}
