// The round button's pictures by style, its size taken from the picture when
// it is made and scaled by each Set, and its caption label over the top edge.
#include <gtest/gtest.h>

#include "screens/widgets/QvnUIRoundButton.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "ui/controls/QvEUIIcon.h"

using namespace qvtest;

TEST(QvnUIRoundButtonTest, StylesPickTheirPicturesAndUnknownOnesTheNormalOnes)
{
    CWidgetFixture ui;
    CWidgetFixture::AddPicture("general\\btn_round", 40.0f, 40.0f);
    CWidgetFixture::AddPicture("general\\btn_cerrar", 30.0f, 32.0f);
    struct SCase
    {
        int32_t style;
        float width;
    } const cases[] = {{12, 40.0f}, {-1, 40.0f}, {CQvnUIRoundButton::E_CLOSE, 30.0f}};
    for (const SCase& c : cases)
    {
        CQvnUIRoundButton button(c.style, "", 1.0f);
        EXPECT_EQ(button.m_fWidth, c.width) << c.style;
        EXPECT_EQ(button.GetCaptionLabel(), nullptr);
    }
    // Half a close button, halved again: each Set scales the size it finds.
    CQvnUIRoundButton close(CQvnUIRoundButton::E_CLOSE, "", 0.5f);
    EXPECT_EQ(close.m_fWidth, 15.0f);
    EXPECT_EQ(close.m_fHeight, 16.0f);
    close.Set(CQvnUIRoundButton::E_CLOSE, "", 0.5f);
    EXPECT_EQ(close.m_fWidth, 7.5f);
    EXPECT_EQ(close.m_fHeight, 8.0f);
    const CQvEUIImage* off = close.GetState("off");
    ASSERT_NE(off, nullptr);
    EXPECT_NEAR(off->m_tColorFill.r, 0.4705882f, 1e-6f);
    close.SetCaption("Cerrar");
    EXPECT_EQ(close.GetCaptionLabel(), nullptr) << "no caption label is made by SetCaption";
}

TEST(QvnUIRoundButtonTest, TheCaptionStandsCentredOverTheTopEdgeAndGoesWithAnEmptyCaption)
{
    CWidgetFixture ui;
    CWidgetFixture::AddPicture("general\\btn_plus", 40.0f, 40.0f);
    auto* button = new CQvnUIRoundButton(CQvnUIRoundButton::E_PLUS, "Fichar", 1.0f);
    ui.m_tUI.AddElement(button);
    CQvEUIIcon* label = button->GetCaptionLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->m_Caption, CQvEString("Fichar"));
    const CQvEBox2 box = label->GetAbsBox();
    EXPECT_FLOAT_EQ((box.min.x + box.max.x) * 0.5f, 20.0f);
    EXPECT_FLOAT_EQ(box.max.y, 6.0f);
    const CQvEUIElementRef gone(label);
    button->Set(CQvnUIRoundButton::E_PLUS, "", 1.0f);
    EXPECT_EQ(button->GetCaptionLabel(), nullptr);
    ui.Frame();
    EXPECT_EQ(gone.Get(), nullptr);
}
