// Tooltips: shown after the mouse rests on an element, gone when it leaves;
// the game's content and callout factories are used when installed.
#include <gtest/gtest.h>

#include "ui/UITestSupport.h"
#include "ui/controls/QvEUILabel.h"
#include "ui/controls/QvEUITooltip.h"

using namespace qvtest;

namespace {

int g_iCallouts = 0;
CQvEUIElement* MakeContent(CQvEUIElement* target)
{
    auto* content = new CQvEUIElement(0, 0, 120, 60, nullptr);
    content->m_Name = target->m_Name;
    return content;
}
CQvEUITooltip* CountCallout(CQvEUIElement*, CQvEUIElement*)
{
    ++g_iCallouts;
    // The engine's own frame still carries the content.
    return nullptr;
}

} // namespace

TEST(UITooltipTest, ShowsAfterARestAndGoesWhenTheMouseLeaves)
{
    CUIFixture ui;
    auto* panel = new CQvEUIElement(0, 0, 1920, 1080, nullptr);
    // A screen's panel, which pauses nothing: only the tooltip could.
    panel->m_uFlags |= CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW;
    auto* target = new CQvEUIElement(100, 100, 200, 50, "Fichar");
    target->SetToolTip("Ficha al jugador");
    panel->AddElement(target);
    ui.m_tUI.AddElement(panel);

    ui.MoveTo(150, 120, 0.0f);
    ui.m_tUI.FrameMove(0.3f);
    EXPECT_EQ(CQvEUITooltip::GetShown(), nullptr) << "not before half a second's rest";
    ui.m_tUI.FrameMove(0.3f);
    CQvEUITooltip* tip = CQvEUITooltip::GetShown();
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(tip->m_aChildren.count, 1u);
    EXPECT_STREQ(tip->m_aChildren[0]->m_Caption.c_str(), "Ficha al jugador");
    // Below its target, never a window that pauses the game.
    EXPECT_GE(tip->GetAbsBox().min.y, 150.0f);
    EXPECT_TRUE(tip->m_uFlags & CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW);
    EXPECT_FALSE(ui.m_tUI.HasActiveElements());

    const CQvEUIElementRef tipRef(tip);
    ui.MoveTo(800, 800, 0.1f);
    EXPECT_EQ(tipRef.Get(), nullptr) << "destroyed at once";
    EXPECT_EQ(CQvEUITooltip::GetShown(), nullptr);

    // A target at the bottom gets its tooltip above it; the game's factories are used.
    g_pfnQvEUITooltipContent = MakeContent;
    g_pfnQvEUITooltipFactory = CountCallout;
    auto* low = new CQvEUIElement(100, 1040, 200, 40, nullptr);
    low->m_Name = "low";
    low->SetToolTip("abajo");
    panel->AddElement(low);
    ui.MoveTo(150, 1060, 0.0f);
    ui.m_tUI.FrameMove(0.6f);
    ui.m_tUI.FrameMove(0.0f);
    tip = CQvEUITooltip::GetShown();
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip->m_aChildren[0]->m_Name.c_str(), "low");
    EXPECT_EQ(g_iCallouts, 1);
    EXPECT_LE(tip->GetAbsBox().max.y, 1040.0f);
    g_pfnQvEUITooltipContent = nullptr;
    g_pfnQvEUITooltipFactory = nullptr;

    // The target dying takes the tooltip with it at the next frame.
    delete low;
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(CQvEUITooltip::GetShown(), nullptr);
}
