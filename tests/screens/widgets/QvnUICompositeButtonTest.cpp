// The composite button driven by the pointer: the group lights up over 4
// frames and fades over 20, a press on a child presses the composite.
#include <gtest/gtest.h>

#include "screens/widgets/QvnUICompositeButton.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "ui/controls/QvEUIIcon.h"

using namespace qvtest;

namespace {

int g_iClicks = 0;
void CountClick(CQvEUIElement*, void*) { ++g_iClicks; }

// A composite of 50 x 40 at (100, 100) with one child inside it and one beside it.
struct SComposite
{
    explicit SComposite(CUIFixture& ui, bool besideOwnCallbacks = false)
    {
        button = new CQvnUICompositeButton;
        button->m_vPos = CQvEVector2(100.0f, 100.0f);
        button->m_fWidth = 50.0f;
        button->m_fHeight = 40.0f;
        inside = new CQvEUIIcon(5.0f, 5.0f, 20.0f, 20.0f, "");
        beside = new CQvEUIIcon(60.0f, 0.0f, 40.0f, 40.0f, "");
        button->AddElement(inside);
        button->AddElement(beside);
        if (besideOwnCallbacks)
            beside->SetAttr("disable_composite", "1");
        button->Init();
        button->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &CountClick, nullptr);
        ui.m_tUI.AddElement(button);
    }
    CQvnUICompositeButton* button;
    CQvEUIIcon* inside;
    CQvEUIIcon* beside;
};

} // namespace

TEST(QvnUICompositeButtonTest, LightsUpInFourFramesAndFadesInTwenty)
{
    CWidgetFixture ui;
    SComposite c(ui);
    ui.MoveTo(500.0f, 500.0f);
    EXPECT_EQ(c.button->GetHoverFactor(), 0.0f);
    for (int frame = 1; frame <= 4; ++frame)
    {
        ui.MoveTo(180.0f, 120.0f);
        EXPECT_FLOAT_EQ(c.button->GetHoverFactor(), 0.25f * frame) << "frame " << frame;
    }
    // Over another part of the group it stays lit.
    ui.MoveTo(110.0f, 110.0f);
    EXPECT_EQ(c.button->GetHoverFactor(), 1.0f);
    EXPECT_EQ(c.button->GetHoverCount(), 1);
    for (int frame = 1; frame < 20; ++frame)
        ui.MoveTo(500.0f, 500.0f);
    EXPECT_GT(c.button->GetHoverFactor(), 0.0f) << "still fading after 19 frames";
    ui.MoveTo(500.0f, 500.0f);
    EXPECT_NEAR(c.button->GetHoverFactor(), 0.0f, 1e-6f) << "dark after 20 frames";
    // The "on" image drawn follows the factor: the saved "on" once dark.
    ui.MoveTo(500.0f, 500.0f);
    EXPECT_EQ(c.button->GetHoverFactor(), 0.0f);
    EXPECT_EQ(c.button->GetState("on")->m_tColorFill.r, c.button->GetState("btn_on")->m_tColorFill.r);
}

TEST(QvnUICompositeButtonTest, APressOnAChildPressesTheCompositeAndItsReleaseClicks)
{
    CWidgetFixture ui;
    SComposite c(ui);
    g_iClicks = 0;
    // The child beside the composite's own box: only the forwarded press makes it pressed.
    ui.MoveTo(180.0f, 120.0f);
    EXPECT_FALSE(c.button->IsPressed());
    ui.m_tUI.OnMouseButton(0, true);
    ui.Frame();
    EXPECT_TRUE(c.button->IsPressed());
    EXPECT_FALSE(c.button->CQvEUIButton::IsPressed()) << "the engine button itself is not under the pointer";
    ui.m_tUI.OnMouseButton(0, false);
    ui.Frame();
    EXPECT_FALSE(c.button->IsPressed());
    EXPECT_EQ(g_iClicks, 1);

    // A press that leaves the group is forgotten: its release elsewhere does not click.
    ui.m_tUI.OnMouseButton(0, true);
    ui.MoveTo(500.0f, 500.0f);
    ui.m_tUI.OnMouseButton(0, false);
    ui.Frame();
    EXPECT_EQ(g_iClicks, 1);
}

TEST(QvnUICompositeButtonTest, AChildMarkedDisableCompositeKeepsItsOwnClicks)
{
    CWidgetFixture ui;
    SComposite c(ui, true);
    g_iClicks = 0;
    ui.Click(180.0f, 120.0f);
    EXPECT_EQ(g_iClicks, 0);
    ui.Click(110.0f, 110.0f);
    EXPECT_EQ(g_iClicks, 1);
}

TEST(QvnUICompositeButtonTest, DisablingShowsTheSavedOnImageAndThenTheOffImage)
{
    CWidgetFixture ui;
    SComposite c(ui);
    for (int i = 0; i < 4; ++i)
        ui.MoveTo(180.0f, 120.0f);
    c.button->SetEnabled(false);
    EXPECT_FALSE(c.inside->m_bEnabled);
    EXPECT_EQ(c.button->GetState("on")->m_tColorFill.r, c.button->GetState("btn_on")->m_tColorFill.r);
    ui.MoveTo(500.0f, 500.0f);
    EXPECT_EQ(c.button->GetState("on")->m_tColorFill.r, c.button->GetState("btn_off")->m_tColorFill.r);
    c.button->ResetImages();
    EXPECT_TRUE(c.button->HasImage("over")) << "the engine's own hover swap is back";
}
