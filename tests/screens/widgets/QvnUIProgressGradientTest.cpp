// The gradient bar: the clamped value, the bar's share of the box, the
// attached number, the flash of an animated change and a second change that
// starts where the first one had got to.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "screens/widgets/QvnUIProgressGradient.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

namespace {

CQvEColor BarColour(const CQvnUIProgressGradient& gradient) { return gradient.GetBar()->GetState("on")->m_tColorFill; }

} // namespace

TEST(QvnUIProgressGradientTest, TheValueIsClampedAndTheNumberShowsItTwoPlacesWide)
{
    CWidgetFixture ui;
    CQvnUIProgressGradient gradient;
    CQvEUILabel label("");
    gradient.SetAttachedLabel(&label);
    EXPECT_FLOAT_EQ(gradient.m_fWidth, 80.0f);
    EXPECT_FLOAT_EQ(gradient.m_fHeight, 16.0f);
    struct SCase
    {
        float value;
        float stored, width;
        const char* text;
    } const cases[] = {{1.5f, 1.0f, 80.0f, "100"},
                       {0.05f, 0.05f, 4.0f, " 5"},
                       {-1.0f, 0.0f, 0.0f, " 0"},
                       {0.125f, 0.125f, 10.0f, "13"}};
    for (const SCase& c : cases)
    {
        gradient.SetValue(c.value, false);
        EXPECT_FLOAT_EQ(gradient.GetValue(), c.stored) << c.value;
        EXPECT_FLOAT_EQ(gradient.GetBar()->m_fWidth, c.width) << c.value;
        EXPECT_EQ(std::string(label.m_Caption.c_str()), c.text) << c.value;
    }
    // A larger maximum halves the bar; the number still shows the value, not its share.
    gradient.SetValue(1.0f, false);
    gradient.SetMaxValue(2.0f, false);
    EXPECT_FLOAT_EQ(gradient.GetBar()->m_fWidth, 40.0f);
    EXPECT_EQ(std::string(label.m_Caption.c_str()), "100");
    // A maximum of 0 shows an empty bar, never a division by zero.
    gradient.SetMaxValue(0.0f, false);
    EXPECT_FLOAT_EQ(gradient.GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(gradient.GetBar()->m_fWidth, 0.0f);
}

TEST(QvnUIProgressGradientTest, AnAnimatedRiseGrowsTheBarAndFlashesLighter)
{
    CWidgetFixture ui;
    auto* gradient = new CQvnUIProgressGradient;
    ui.m_tUI.AddElement(gradient);
    auto* label = new CQvEUILabel("");
    ui.m_tUI.AddElement(label);
    gradient->SetAttachedLabel(label);
    gradient->SetValue(0.5f, true);
    EXPECT_FLOAT_EQ(gradient->GetValue(), 0.5f) << "stored at once";
    const CQvEColor base = BarColour(*gradient);
    ui.Frames(16);
    const CQvEColor flash = BarColour(*gradient);
    EXPECT_GT(flash.r, base.r + 0.3f) << "towards white";
    EXPECT_GT(gradient->GetBar()->m_fWidth, 0.0f);
    EXPECT_LT(gradient->GetBar()->m_fWidth, 40.0f);

    // A fall during the rise starts from the width reached and flashes redder.
    const float reached = gradient->GetBar()->m_fWidth;
    gradient->SetValue(0.25f, true);
    ui.Frame();
    EXPECT_NEAR(gradient->GetBar()->m_fWidth, reached, 1.0f);
    ui.Frames(60);
    EXPECT_FLOAT_EQ(gradient->GetBar()->m_fWidth, 20.0f);
    EXPECT_EQ(std::string(label->m_Caption.c_str()), "25");
    EXPECT_FLOAT_EQ(BarColour(*gradient).g, 0.9921569f) << "back to the base colour";

    // The same value again still runs, flashing nothing.
    gradient->SetValue(0.25f, true);
    EXPECT_TRUE(gradient->IsAnimationRunning());
    ui.Frames(16);
    EXPECT_FLOAT_EQ(BarColour(*gradient).r, 0.3333333f);

    // The label goes first: the gradient forgets it and animates on without text.
    delete label;
    gradient->SetValue(1.0f, true);
    ui.Frames(60);
    EXPECT_EQ(gradient->GetAttachedLabel(), nullptr);
    EXPECT_FLOAT_EQ(gradient->GetBar()->m_fWidth, 80.0f);
}
