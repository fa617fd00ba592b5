// The super button's arrow scrolling, number hand-over and read-back.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "core/QvEMath.h"
#include "ui/QvEUIElement.h"

namespace {

// A super button with its two arrows and `options` option buttons unfolded.
struct SStrip
{
    explicit SStrip(uint32_t options)
    {
        button.m_pScrollLeft = new CQvEUIElement;
        button.m_pScrollRight = new CQvEUIElement;
        button.AddChild(button.m_pScrollLeft);
        button.AddChild(button.m_pScrollRight);
        for (CQvEUIElement* arrow : {button.m_pScrollLeft, button.m_pScrollRight})
            arrow->SetCallback(CQvEUIElement::OnLeftButtonRelease, &CQvEUISuperButton::OnArrowClick, nullptr);
        button.m_uUnfoldedCount = options;
    }
    void Click(CQvEUIElement* arrow, int times)
    {
        for (int i = 0; i < times; ++i)
            arrow->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    }
    CQvEUISuperButton button;
};

float ValueFloat(const CQvEUISuperButton& b)
{
    uint32_t bits;
    std::memcpy(&bits, b.m_Value.GetBytes(), 4);
    return std::bit_cast<float>(bits);
}

} // namespace

TEST(SuperButtonTest, ArrowsKeepTheStripInRange)
{
    struct Case
    {
        uint32_t options, start;
        int left, right;
        uint32_t expected;
    };
    const Case cases[] = {
        {12, 0, 0, 5, 2}, // stops at options - visible
        {12, 2, 5, 0, 0}, // and back to 0, no further
        {12, 0, 1, 0, 0}, // left at 0 changes nothing
        {12, 2, 0, 1, 2}, // first + visible = options: right changes nothing
        {10, 0, 0, 3, 0}, // no more options than shown
    };
    for (const Case& c : cases)
    {
        SStrip s(c.options);
        s.button.m_uFirstVisible = c.start;
        s.Click(s.button.m_pScrollLeft, c.left);
        s.Click(s.button.m_pScrollRight, c.right);
        EXPECT_EQ(s.button.m_uFirstVisible, c.expected) << c.options << " " << c.start;
    }
}

TEST(SuperButtonTest, NumberReachesTheButtonAndItsHandler)
{
    struct SLog
    {
        int calls = 0;
        float seen = 0;
    } log;
    auto* button = new CQvEUISuperButton;
    auto* input = new CQvEUIInputNumber;
    button->AddChild(input);
    input->SetCallback(CQvEUIElement::OnChangeValue, &CQvEUISuperButton::OnNumberChange, nullptr);

    // Without a handler the number is only stored.
    input->m_fValue = 2.5f;
    input->FireEvent(CQvEUIElement::OnChangeValue);
    EXPECT_EQ(ValueFloat(*button), 2.5f);

    // The handler reads the number back, and may delete the button.
    button->SetCallback(
        CQvEUIElement::OnChangeValue,
        [](CQvEUIElement* sender, void* user) {
            auto* l = static_cast<SLog*>(user);
            ++l->calls;
            l->seen = static_cast<CQvEUISuperButton*>(sender)->GetEditedValue();
            delete sender;
        },
        &log);
    input->m_fValue = -7.0f;
    input->FireEvent(CQvEUIElement::OnChangeValue);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.seen, -7.0f);
}

TEST(SuperButtonTest, NoValuePatternAndDisabledEventsAndScrollBar)
{
    CQvEUISuperButton button;
    button.m_Value.SetFloat(1.0f);
    auto* input = new CQvEUIInputNumber;
    button.AddChild(input);
    int calls = 0;
    button.SetCallback(
        CQvEUIElement::OnChangeValue, [](CQvEUIElement*, void* c) { ++*static_cast<int*>(c); }, &calls);
    button.m_bEventsEnabled = false;
    input->m_fValue = QV_UNDEFINED_FLOAT_VALUE;
    CQvEUISuperButton::OnNumberChange(input, nullptr);
    uint32_t bits;
    std::memcpy(&bits, button.m_Value.GetBytes(), 4);
    EXPECT_EQ(bits, QV_UNDEFINED_BITS);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(IsUndefinedFloat(button.GetEditedValue()));

    CQvEUISuperButton slider;
    auto* bar = new CQvEUIScrollBar;
    bar->m_fPosition = 3.0f;
    bar->m_fMinimum = -1.0f;
    slider.AddChild(bar);
    EXPECT_EQ(slider.GetEditedValue(), 2.0f);
}
