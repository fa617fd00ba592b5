// The super button's arrow scrolling, number hand-over and read-back.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "core/QvETranslate.h"
#include "core/math/QvEMath.h"
#include "ui/QvEUIEditorPort.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUITable.h"
#include "ui/UITestSupport.h"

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

namespace {

// Texts of the test's own, cleared afterwards.
struct STexts
{
    STexts()
    {
        CQvETranslateTable& t = CQvETranslateTable::Get();
        t.Replace("PROPNAME_light_intensity", "Intensidad");
        t.Replace("PROPTIP_light_intensity", "Brillo de la luz");
        t.Replace("TITLE_LIGHT_INTENSITY", "LUZ");
    }
    ~STexts() { CQvETranslateTable::Get().Clear(); }
};

void CountChange(CQvEUIElement*, void* userData) { ++*static_cast<int*>(userData); }

} // namespace

TEST(SuperButtonTest, InitTakesTheTableIconElseTheTranslatedCaption)
{
    qvtest::CUIFixture ui;
    STexts texts;
    CQvEUITable table;
    CQvEUITable::IconData* undo = table.m_arrIcons.AddNew();
    undo->m_Name = "undo";
    undo->m_tTexCoords = CQvEBox2(0.5f, 0.0f, 1.0f, 0.5f);
    struct Case
    {
        const char* name;
        const char* prefix;
        const char* expectedName;
        bool icon;
        const char* caption;
        const char* title;
    };
    const Case cases[] = {
        {"cmd undo", "", "undo", true, "", ""},
        // The prefixed key first, then the name alone.
        {"undo", "editor", "undo", true, "", ""},
        {"intensity", "light", "intensity", false, "Intensidad", "LUZ"},
        {"radius", "light", "radius", false, "radius", ""},
    };
    for (const Case& c : cases)
    {
        CQvEUISuperButton button;
        button.Init(c.name, c.prefix);
        EXPECT_EQ(button.m_iType, CQvEUIElement::TYPE_SUPER_BUTTON);
        EXPECT_STREQ(button.m_Name.c_str(), c.expectedName) << c.name;
        EXPECT_EQ(button.m_bHasIcon, c.icon) << c.name;
        EXPECT_STREQ(button.m_Caption.c_str(), c.caption) << c.name;
        EXPECT_STREQ(button.m_sTitle.c_str(), c.title) << c.name;
        EXPECT_EQ((button.m_uFlags & CQvEUISuperButton::FLAG_CAPTION_ONLY) != 0, !c.icon) << c.name;
        if (c.icon)
        {
            ASSERT_NE(button.GetState("on")->FindFrame(0), nullptr);
            EXPECT_FLOAT_EQ(button.GetState("on")->FindFrame(0)->m_tTexRect.min.x, 0.5f);
        }
        else
        {
            EXPECT_FLOAT_EQ(button.m_fTextScaleX, 0.66f);
        }
    }
    CQvEUISuperButton tipped;
    tipped.Init("intensity", "light");
    EXPECT_STREQ(tipped.m_sToolTip.c_str(), "Brillo de la luz");
}

TEST(SuperButtonTest, ClickUnfoldsTheStripWhoseChoiceFoldsItAndReports)
{
    qvtest::CUIFixture ui;
    auto* button = new CQvEUISuperButton;
    button->m_vPos = CQvEVector2(100.0f, 100.0f);
    button->m_fWidth = 60.0f;
    button->m_fHeight = 30.0f;
    button->Init("mode", "");
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    for (int i = 0; i < 12; ++i)
        button->AddItem(names[i], i * 10);
    ui.m_tUI.AddElement(button);
    int changes = 0;
    button->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountChange, &changes);
    ui.Click(120.0f, 110.0f);
    ASSERT_EQ(button->m_uUnfoldedCount, 12u);
    ASSERT_NE(button->m_pScrollLeft, nullptr);
    EXPECT_STREQ(button->m_pScrollLeft->m_Name.c_str(), "scroll_left");
    EXPECT_STREQ(button->m_pScrollRight->m_Name.c_str(), "scroll_right");
    // The options inside the window fade in by a tenth a frame; the rest stay out.
    for (int f = 0; f < 10; ++f)
        ui.m_tUI.FrameMove(1.0f / 60.0f);
    int shown = 0;
    for (uint32_t i = 0; i < button->m_aChildren.count; ++i)
        if (button->m_aChildren[i]->HasAttr("option") && button->m_aChildren[i]->m_bVisible)
            ++shown;
    EXPECT_EQ(shown, 10);
    EXPECT_FLOAT_EQ(button->m_pScrollLeft->m_fAlpha, 0.5f);
    EXPECT_FLOAT_EQ(button->m_pScrollRight->m_fAlpha, 1.0f);
    // Slide by one and choose the strip's first shown option ("b").
    const CQvEBox2 right = button->m_pScrollRight->GetAbsBox();
    ui.Click(right.min.x + 5.0f, right.min.y + 5.0f);
    EXPECT_EQ(button->m_uFirstVisible, 1u);
    for (int f = 0; f < 10; ++f)
        ui.m_tUI.FrameMove(1.0f / 60.0f);
    CQvEUIElement* b = nullptr;
    for (uint32_t i = 0; i < button->m_aChildren.count; ++i)
        if (const CQvEUIElement::SAttr* a = button->m_aChildren[i]->GetAttr("option"); a && a->m_iValue == 1)
            b = button->m_aChildren[i];
    ASSERT_NE(b, nullptr);
    const CQvEBox2 box = b->GetAbsBox();
    ui.Click(box.min.x + 5.0f, box.min.y + 5.0f);
    EXPECT_EQ(button->m_iSelected, 1);
    EXPECT_EQ(button->m_uUnfoldedCount, 0u);
    EXPECT_EQ(button->m_pScrollLeft, nullptr);
    EXPECT_EQ(changes, 1);
    // The first visible option is kept for the next unfolding.
    EXPECT_EQ(button->m_uFirstVisible, 1u);
}

TEST(SuperButtonTest, AButtonFlaggedForTheRadialMenuUnfoldsItsStripWhenNoEditorTakesItsItems)
{
    qvtest::CUIFixture ui;
    struct Case
    {
        uint32_t flags;
        bool editor;
        uint32_t unfolded;
    };
    // An editor that takes the items puts them in its menu; the strip stays folded.
    static int s_added = 0;
    struct CTakingEditor : IQvEUIEditorPort
    {
        bool HasRadialMenu() const override { return true; }
        void AddRadialItem(CQvEUIElement* item) override
        {
            ++s_added;
            delete item;
        }
    } editor;
    const Case cases[] = {
        {CQvEUISuperButton::FLAG_RADIAL, false, 2},
        {CQvEUISuperButton::FLAG_RADIAL | CQvEUISuperButton::FLAG_NOT_RADIAL, true, 2},
        {CQvEUISuperButton::FLAG_RADIAL, true, 0},
    };
    for (const Case& c : cases)
    {
        s_added = 0;
        if (c.editor)
            QvEUISetEditorPort(&editor);
        auto* button = new CQvEUISuperButton("size", "");
        button->m_uFlags |= c.flags;
        button->AddItem("small");
        button->AddItem("large");
        CQvEUISuperButton::OnDefaultClick(button, nullptr);
        EXPECT_EQ(button->m_uUnfoldedCount, c.unfolded) << c.flags << " " << c.editor;
        EXPECT_EQ(s_added, c.unfolded ? 0 : 2);
        delete button;
        QvEUISetEditorPort(nullptr);
    }
}

// In a frame that clips its children (the editor's property panel), a strip that would pass the frame's right
// edge unfolds downwards, above the rows below it, and its choice is taken; with room it stays beside the button.
TEST(SuperButtonTest, AStripThatWouldLeaveItsClippingFrameUnfoldsDownwardsAndIsChosen)
{
    for (const float frameWidth : {320.0f, 1000.0f})
    {
        qvtest::CUIFixture ui;
        auto* frame = new CQvEUIFrame(0.0f, 0.0f, frameWidth, 300.0f, nullptr);
        frame->m_uFlags |= CQvEUIElement::FLAG_CLIP_CHILDREN;
        auto* button = new CQvEUISuperButton;
        button->m_vPos = CQvEVector2(170.0f, 20.0f);
        button->m_fWidth = 150.0f;
        button->m_fHeight = 18.0f;
        button->Init("solar", "");
        button->AddItem("TRUE");
        button->AddItem("FALSE");
        frame->AddElement(button);
        // The next row, added later, lies where a downward strip goes.
        auto* below = new CQvEUIElement(CQvEVector2(170.0f, 40.0f), 150.0f, 18.0f, "");
        frame->AddElement(below);
        ui.m_tUI.AddElement(frame);
        int changes = 0;
        button->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountChange, &changes);
        ui.Click(200.0f, 25.0f);
        for (int f = 0; f < 10; ++f)
            ui.m_tUI.FrameMove(1.0f / 60.0f);
        CQvEUIElement* no = nullptr;
        for (CQvEUIElement* child : button->m_aChildren)
            if (child->m_Name == "solar/FALSE")
                no = child;
        ASSERT_NE(no, nullptr) << "the options are named after the button and the item";
        const CQvEBox2 box = no->GetAbsBox();
        if (frameWidth < 500.0f)
        {
            EXPECT_LE(box.max.x, frameWidth) << "inside the frame";
            EXPECT_GT(box.min.y, 38.0f) << "below the button";
        }
        else
            EXPECT_GT(box.min.x, 320.0f) << "beside the button";
        EXPECT_EQ(ui.m_tUI.FindElementAt(CQvEVector2(box.min.x + 5.0f, box.min.y + 5.0f)), no);
        ui.Click(box.min.x + 5.0f, box.min.y + 5.0f);
        EXPECT_EQ(button->m_iSelected, 1);
        EXPECT_EQ(changes, 1);
    }
}
