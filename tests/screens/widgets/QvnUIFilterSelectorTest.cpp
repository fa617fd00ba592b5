// The filter selector: the first label selected, clicks selecting up to the
// maximum (the highest selected index giving way), disabled labels, the
// lock, the separators and the hover events.
#include <gtest/gtest.h>

#include <string>

#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/inputs/QvnUIFilterSelector.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

namespace {

int g_iFilterChanges = 0;
std::string g_sFilterEvents;
void CountFilterChange(CQvEUIElement*, void*) { ++g_iFilterChanges; }
void NoteOver(CQvEUIElement*, void*) { g_sFilterEvents += "over "; }
void NoteExit(CQvEUIElement*, void*) { g_sFilterEvents += "exit "; }

CQvnUIFilterSelector* Make(CWidgetFixture& ui, bool highlight = false)
{
    auto* selector = highlight ? new CQvnUIFilterSelector(true, true) : new CQvnUIFilterSelector;
    selector->m_vPos = CQvEVector2(300.0f, 300.0f);
    for (const char* text : {"Todos", "Porteros", "Defensas"})
        selector->AddLabel(text);
    selector->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountFilterChange, nullptr);
    ui.m_tUI.AddElement(selector);
    g_iFilterChanges = 0;
    return selector;
}

std::string Selected(const CQvnUIFilterSelector& selector)
{
    std::string out;
    for (int32_t i = 0; i < selector.GetNumLabels(); ++i)
        out += selector.IsSelected(i) ? '1' : '0';
    return out;
}

} // namespace

TEST(QvnUIFilterSelectorTest, ANewSelectorHasItsFirstLabelSelectedAndLaysTheLabelsOut)
{
    CWidgetFixture ui;
    CQvnUIFilterSelector* selector = Make(ui);
    EXPECT_EQ(selector->GetSelected(), 0);
    EXPECT_EQ(selector->GetSelectedLabel(), selector->GetLabel(0));
    EXPECT_EQ(selector->GetLabel(0)->GetState("on")->m_tTextColor, selector->m_tSelected);
    EXPECT_EQ(selector->GetLabel(1)->GetState("on")->m_tTextColor, selector->m_tNotSelected);
    EXPECT_FLOAT_EQ(selector->GetLabel(0)->GetState("on")->m_fTextGlowSize, 1.8f);
    EXPECT_FLOAT_EQ(selector->GetPosition(1), selector->GetLabel(0)->m_fWidth + 1.0f);
    const CQvEUILabel* last = selector->GetLabel(2);
    EXPECT_FLOAT_EQ(selector->m_fWidth, last->m_vPos.x + last->m_fWidth);
    EXPECT_EQ(selector->GetNumLabels(), 3);
    EXPECT_EQ(selector->GetLabel(3), nullptr);
    EXPECT_STREQ(selector->GetTextLabel(5).c_str(), "");
    EXPECT_STREQ(selector->GetTextLabel(1).c_str(), "Porteros");
}

TEST(QvnUIFilterSelectorTest, ClicksSelectUpToTheMaximumAndTheHighestSelectedGivesWay)
{
    CWidgetFixture ui;
    CQvnUIFilterSelector* selector = Make(ui);
    // Maximum 1: label 2 takes the selection from label 0, once.
    ui.ClickOn(selector->GetLabel(2));
    EXPECT_EQ(Selected(*selector), "001");
    EXPECT_EQ(g_iFilterChanges, 1);
    ui.ClickOn(selector->GetLabel(2));
    EXPECT_EQ(g_iFilterChanges, 1) << "selecting it again fires nothing";

    // Maximum 2 with 0 and 1 selected: selecting 2 drops 1.
    selector->SetMaxSelected(2);
    selector->SetLabelAsSelected(0);
    selector->SetLabelAsSelected(1);
    EXPECT_EQ(Selected(*selector), "110");
    selector->SetLabelAsSelected(2);
    EXPECT_EQ(Selected(*selector), "101");

    // A disabled label ignores clicks; selecting it from the program still works.
    selector->SetMaxSelected(1);
    selector->SetLabelEnabled(1, false);
    EXPECT_EQ(selector->GetLabel(1)->GetState("on")->m_tTextColor, selector->m_tDisabled);
    ui.ClickOn(selector->GetLabel(1));
    EXPECT_FALSE(selector->IsSelected(1));
    selector->SetLabelAsSelected(1);
    EXPECT_TRUE(selector->IsSelected(1));
    selector->SetLabelAsSelected(-1);
    selector->SetLabelAsSelected(7);
}

TEST(QvnUIFilterSelectorTest, ALockedSelectorTakesNoClicksButStillTellsOfTheHover)
{
    CWidgetFixture ui;
    CWidgetFixture::AddPicture("general\\filtros_selector_peq", 64.0f, 32.0f);
    CWidgetFixture::AddPicture("general\\tab_background", 128.0f, 32.0f);
    CQvnUIFilterSelector* selector = Make(ui, true);
    selector->AddEventHandler("mouse_over_filter", &NoteOver, nullptr);
    selector->AddEventHandler("mouse_exit_filter", &NoteExit, nullptr);
    ASSERT_NE(selector->GetHighlight(), nullptr);
    EXPECT_FLOAT_EQ(selector->GetBackground()->m_fWidth, selector->m_fWidth + 180.0f);
    // The highlight centred under the selected label.
    ui.ClickOn(selector->GetLabel(1));
    const CQvEUILabel* label = selector->GetLabel(1);
    EXPECT_FLOAT_EQ(selector->GetHighlight()->m_vPos.x, label->m_vPos.x + (label->m_fWidth - 64.0f) / 2.0f);

    selector->SetLocked(true);
    EXPECT_FALSE(selector->GetHighlight()->m_bVisible);
    EXPECT_EQ(selector->GetLabel(0)->GetState("on")->m_tTextColor, selector->m_tLockedColour);
    EXPECT_FLOAT_EQ(selector->GetLabel(1)->GetState("on")->m_fTextGlowSize, 0.0f);
    g_iFilterChanges = 0;
    const CQvEVector2 label0 = selector->GetLabel(0)->GetAbsBox().GetCenter();
    ui.MoveTo(label0.x, label0.y);
    EXPECT_EQ(selector->GetLastOver(), 0);
    g_sFilterEvents.clear();
    ui.ClickOn(selector->GetLabel(2));
    EXPECT_EQ(Selected(*selector), "010");
    EXPECT_EQ(g_iFilterChanges, 0);
    EXPECT_EQ(selector->GetLastOver(), 2);
    EXPECT_EQ(g_sFilterEvents, "exit over ") << "hover events fire while locked: leaving 0, over 2";
    selector->SetLocked(false);
    EXPECT_TRUE(selector->GetHighlight()->m_bVisible);
}

TEST(QvnUIFilterSelectorTest, SeparatorsStandBetweenTheLabels)
{
    CWidgetFixture ui;
    CWidgetFixture::AddPicture("general\\separador_filtro", 2.0f, 30.0f);
    CQvnUIFilterSelector* selector = Make(ui);
    selector->SetSepSpace(10.0f);
    selector->SetSetPath("general\\separador_filtro");
    ASSERT_EQ(selector->GetSeparators().count, 2u);
    const float w0 = selector->GetLabel(0)->m_fWidth;
    EXPECT_FLOAT_EQ(selector->GetPosition(1), w0 + 20.0f + 2.0f);
    const CQvEUIIcon* first = selector->GetSeparators()[0];
    EXPECT_FLOAT_EQ(first->m_vPos.x, selector->GetPosition(1) - 2.0f - 10.0f);
    const float lift = 30.0f - selector->GetLabel(0)->m_fHeight;
    EXPECT_FLOAT_EQ(first->m_vPos.y, -lift / 2.0f);
    // A label added later gets its separator at the next layout.
    selector->AddLabel("Medios");
    EXPECT_EQ(selector->GetSeparators().count, 3u);
}
