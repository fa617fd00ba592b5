// The accordion driven by clicks: a category unfolds, the later buttons slide
// over, the previous one folds, and clicks during the animation are ignored.
#include <gtest/gtest.h>

#include "screens/widgets/QvnUIAccordion.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "ui/controls/QvEUIButton.h"

using namespace qvtest;

namespace {

// Four categories with contents 300, 200, 100 and 50 wide, at (100, 100).
CQvnUIAccordion* MakeAccordion(CUIFixture& ui)
{
    auto* accordion = new CQvnUIAccordion;
    accordion->m_vPos = CQvEVector2(100.0f, 100.0f);
    const float widths[] = {300.0f, 200.0f, 100.0f, 50.0f};
    const char* names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i)
        accordion->AddCategory(names[i], new CQvEUIElement(0.0f, 0.0f, widths[i], 100.0f, ""));
    ui.m_tUI.AddElement(accordion);
    return accordion;
}

} // namespace

TEST(QvnUIAccordionTest, ContentsStartFoldedAndTheButtonsStandInARow)
{
    CWidgetFixture ui;
    CQvnUIAccordion* accordion = MakeAccordion(ui);
    EXPECT_EQ(accordion->GetNumButtons(), 4u);
    EXPECT_EQ(accordion->m_fWidth, 3.0f * 142.0f + 133.0f);
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(accordion->GetButton(i)->m_vPos.x, 142.0f * static_cast<float>(i));
        EXPECT_EQ(accordion->GetContent(i)->m_fWidth, 0.0f);
        EXPECT_FALSE(accordion->GetContent(i)->m_bVisible);
    }
    accordion->SetOpen(-1);
    EXPECT_FALSE(accordion->IsAnimationRunning()) << "closing with nothing open does nothing";
}

TEST(QvnUIAccordionTest, SwitchingCategoriesSlidesTheLaterButtonsByTheWidths)
{
    CWidgetFixture ui;
    CQvnUIAccordion* accordion = MakeAccordion(ui);
    ui.ClickOn(accordion->GetButton(0));
    EXPECT_EQ(accordion->GetOpen(), 0);
    // A click while it unfolds is ignored.
    ui.ClickOn(accordion->GetButton(2));
    EXPECT_EQ(accordion->GetOpen(), 0);
    ui.Frames(30);
    EXPECT_EQ(accordion->GetContent(0)->m_fWidth, 300.0f);
    EXPECT_EQ(accordion->GetButton(1)->m_vPos.x, 142.0f + 300.0f);

    ui.ClickOn(accordion->GetButton(2));
    EXPECT_EQ(accordion->GetOpen(), 2);
    ui.Frames(30);
    EXPECT_EQ(accordion->GetButton(1)->m_vPos.x, 142.0f) << "back by the width of content 0";
    EXPECT_EQ(accordion->GetButton(3)->m_vPos.x, 3.0f * 142.0f + 100.0f) << "by opening - closing";
    EXPECT_FALSE(accordion->GetContent(0)->m_bVisible);
    EXPECT_EQ(accordion->GetContent(2)->m_fWidth, 100.0f);
    EXPECT_EQ(accordion->m_fWidth, 3.0f * 142.0f + 133.0f + 100.0f);

    // A click on the open one folds it; the later buttons slide back.
    ui.ClickOn(accordion->GetButton(2));
    ui.Frames(30);
    EXPECT_EQ(accordion->GetOpen(), -1);
    EXPECT_EQ(accordion->GetButton(3)->m_vPos.x, 3.0f * 142.0f);
    EXPECT_EQ(accordion->GetContent(2)->GetAttr("accordion_width")->m_iValue, 100);
}
