// The number field: the all-ones value means unset, typed numbers are kept
// with Enter, ranges and whole numbers hold.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>

#include "ui/QvEUIElement.h"
#include "ui/UITestSupport.h"

namespace {

void CountChangeUIInputNumber(CQvEUIElement*, void* userData) { ++*static_cast<int*>(userData); }

void Type(CQvEUI& ui, const char* text)
{
    for (const char* p = text; *p; ++p)
        ui.QueueKey(4, static_cast<unsigned char>(*p), 0);
    ui.QueueKey(2, 13, 0);
    ui.QueueKey(2, 13, 0x80000000LL);
    ui.FrameMove(0.0f);
}

} // namespace

TEST(UIInputNumberTest, AllOnesBitsMeanUnsetAndShowNothing)
{
    CQvEUIInputNumber input;
    input.m_fStep = 0.5f;
    input.SetValue(3.5f);
    EXPECT_FALSE(input.IsUnset());
    EXPECT_STREQ(input.m_sDisplayText.c_str(), "3.5");
    input.SetUnset();
    EXPECT_TRUE(input.IsUnset());
    EXPECT_EQ(std::bit_cast<uint32_t>(input.m_fValue), 0xFFFFFFFFu);
    EXPECT_STREQ(input.m_sDisplayText.c_str(), "");
    // A range does not clamp the unset pattern into a number.
    input.m_fMinimum = 0.0f;
    input.m_fMaximum = 10.0f;
    input.SetUnset();
    EXPECT_TRUE(input.IsUnset());
}

TEST(UIInputNumberTest, SetValueClampsRoundsAndReportsChanges)
{
    struct Case
    {
        uint32_t flags;
        float value, expected;
        const char* text;
    };
    // A bounded field snaps to its step grid from the minimum (halves toward zero) and shows the step's decimals.
    const Case cases[] = {
        {0, 2.25f, 2.0f, "2"},
        {0, 2.5f, 2.0f, "2"},
        {0, 2.6f, 3.0f, "3"},
        {0, 40.0f, 10.0f, "10"},
        {0, -3.0f, -1.0f, "-1"},
        {CQvEUIInputNumber::WIDGET_INTEGER, 2.6f, 3.0f, "3"},
        {CQvEUIInputNumber::WIDGET_INTEGER, -0.4f, -0.0f, "0"},
    };
    for (const Case& c : cases)
    {
        CQvEUIInputNumber input;
        input.m_fMinimum = -1.0f;
        input.m_fMaximum = 10.0f;
        input.m_fStep = 1.0f;
        input.m_uWidgetFlags = c.flags;
        input.SetValue(c.value);
        EXPECT_FLOAT_EQ(input.m_fValue, c.expected) << c.value;
        EXPECT_STREQ(input.m_sDisplayText.c_str(), c.text) << c.value;
    }
    CQvEUIInputNumber input;
    int changes = 0;
    input.SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountChangeUIInputNumber, &changes);
    input.SetValue(0.0f, true);
    input.SetValue(1.0f, true);
    input.SetValue(input.UnsetValue(), true);
    EXPECT_EQ(changes, 2);
}

TEST(UIInputNumberTest, TypedNumberIsKeptWithEnterAndTextIsRefused)
{
    qvtest::CUIFixture ui;
    auto* input = new CQvEUIInputNumber(100.0f, 100.0f, 120.0f, 30.0f);
    input->m_fStep = 0.1f;
    input->SetUnset();
    ui.m_tUI.AddElement(input);
    int changes = 0;
    input->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountChangeUIInputNumber, &changes);
    ui.Click(150.0f, 110.0f);
    ASSERT_TRUE(input->IsFocusOnMe());
    Type(ui.m_tUI, "12,5");
    EXPECT_FLOAT_EQ(input->m_fValue, 12.5f);
    EXPECT_EQ(changes, 1);
    // Letters are not typed; "-" alone is no number: the value stays.
    Type(ui.m_tUI, "x-");
    EXPECT_FLOAT_EQ(input->m_fValue, 12.5f);
    EXPECT_STREQ(input->m_Caption.c_str(), "12.5");
    EXPECT_EQ(changes, 1);

    // A value set while something is typed ends the typing: the field shows the value, and the next key
    // starts a new number instead of adding to the old one.
    ui.m_tUI.QueueKey(4, '7', 0);
    ui.m_tUI.FrameMove(0.0f);
    ASSERT_STREQ(input->m_Caption.c_str(), "7");
    input->SetValue(3.0f);
    EXPECT_STREQ(input->m_Caption.c_str(), "3.0");
    EXPECT_TRUE(input->m_sEditText.IsEmpty());
    Type(ui.m_tUI, "4");
    EXPECT_FLOAT_EQ(input->m_fValue, 4.0f);
}

TEST(UIInputNumberTest, TheStepGivesTheGridAndTheDecimals)
{
    struct Case
    {
        float minimum, maximum, step, value, expected;
        const char* text;
    };
    const Case cases[] = {
        // The editor's unbounded fields keep the value and show the step's decimals.
        {-FLT_MAX, FLT_MAX, 0.01f, 1.23456f, 1.23456f, "1.23"},
        {-FLT_MAX, FLT_MAX, 0.5f, 2.3f, 2.3f, "2.3"},
        {-FLT_MAX, FLT_MAX, 1.0f, 7.0f, 7.0f, "7"},
        {-FLT_MAX, FLT_MAX, 0.01f, -0.001f, -0.001f, "0.00"},
        // A byte's field snaps to whole steps.
        {0.0f, 255.0f, 1.0f, 3.6f, 4.0f, "4"},
        {0.0f, 255.0f, 1.0f, 3.5f, 3.0f, "3"},
        {0.0f, 1.0f, 0.25f, 0.6f, 0.5f, "0.50"},
        {10.0f, 20.0f, 4.0f, 15.0f, 14.0f, "14"},
    };
    for (const Case& c : cases)
    {
        CQvEUIInputNumber input;
        input.m_fMinimum = c.minimum;
        input.m_fMaximum = c.maximum;
        input.m_fStep = c.step;
        input.SetValue(c.value);
        EXPECT_FLOAT_EQ(input.m_fValue, c.expected) << c.value << " step " << c.step;
        EXPECT_STREQ(input.m_sDisplayText.c_str(), c.text) << c.value << " step " << c.step;
    }
}
