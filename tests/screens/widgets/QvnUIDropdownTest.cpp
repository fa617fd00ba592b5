// The dropdown as a user meets it: clicks open and fold it, one at a time,
// an option click selects; and the clamped caption of SetSelected.
#include <gtest/gtest.h>

#include "screens/widgets/QvnUICompositeButton.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/inputs/QvnUIDropdown.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"

using namespace qvtest;

namespace {

int g_iDropdownChanges = 0;
void CountDropdownChange(CQvEUIElement*, void*) { ++g_iDropdownChanges; }

CQvnUIDropdown* MakeDropdown(CUIFixture& ui, float x, float y)
{
    auto* dropdown = new CQvnUIDropdown;
    dropdown->m_vPos = CQvEVector2(x, y);
    dropdown->AddOption("Uno");
    dropdown->AddOption("Dos");
    dropdown->AddOption("Tres");
    ui.m_tUI.AddElement(dropdown);
    return dropdown;
}

// The option label of that index in the dropdown's list.
CQvEUIElement* OptionLabel(CQvnUIDropdown* dropdown, int64_t index)
{
    CQvEUIElement* content = dropdown->GetContent();
    for (uint32_t i = 0; i < content->m_aChildren.count; ++i)
        if (const CQvEUIElement::SAttr* attr = content->m_aChildren[i]->GetAttr("index");
            attr && attr->m_iValue == index)
            return content->m_aChildren[i];
    return nullptr;
}

} // namespace

TEST(QvnUIDropdownTest, TheCaptionShowsTheNearestOptionWhileTheIndexIsKept)
{
    CWidgetFixture ui;
    CQvnUIDropdown* dropdown = MakeDropdown(ui, 100.0f, 100.0f);
    EXPECT_EQ(dropdown->GetContent()->m_fHeight, 96.0f);
    EXPECT_EQ(dropdown->GetDisplay()->m_Caption, CQvEString("Uno"));
    struct SCase
    {
        int32_t index;
        const char* shown;
    } const cases[] = {{7, "Tres"}, {-1, "Uno"}, {1, "Dos"}, {3, "Tres"}};
    for (const SCase& c : cases)
    {
        dropdown->SetSelected(c.index, false);
        EXPECT_EQ(dropdown->GetSelected(), c.index);
        EXPECT_EQ(dropdown->GetDisplay()->m_Caption, CQvEString(c.shown)) << c.index;
    }
    dropdown->Clear();
    EXPECT_EQ(dropdown->GetOptions().count, 0u);
    EXPECT_EQ(dropdown->GetContent()->m_aChildren.count, 0u);
    EXPECT_EQ(dropdown->GetDisplay()->m_Caption, CQvEString("Tres")) << "kept until the next selection";
    dropdown->SetSelected(2, false);
    EXPECT_EQ(dropdown->GetDisplay()->m_Caption, CQvEString("Tres")) << "no options: the caption stays";
}

TEST(QvnUIDropdownTest, OpeningASecondDropdownClosesTheFirstAndAnOptionClickSelects)
{
    CWidgetFixture ui;
    CQvnUIDropdown* first = MakeDropdown(ui, 100.0f, 100.0f);
    CQvnUIDropdown* second = MakeDropdown(ui, 600.0f, 100.0f);
    second->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountDropdownChange, nullptr);
    ui.ClickOn(first->GetDisplay());
    EXPECT_TRUE(first->IsExpanded());
    EXPECT_EQ(CQvnUIDropdown::GetOpen(), first);
    ui.Frames(20);
    EXPECT_EQ(first->GetListFrame()->m_fHeight, 200.0f);
    ui.ClickOn(second->GetDisplay());
    EXPECT_FALSE(first->IsExpanded());
    EXPECT_TRUE(second->IsExpanded());
    ui.Frames(20);
    EXPECT_FALSE(first->GetListFrame()->m_bVisible) << "folded and hidden";

    g_iDropdownChanges = 0;
    CQvEUIElement* third = OptionLabel(second, 2);
    ASSERT_NE(third, nullptr);
    ui.ClickOn(third);
    EXPECT_FALSE(second->IsExpanded());
    EXPECT_EQ(second->GetSelected(), 2);
    EXPECT_EQ(second->GetDisplay()->m_Caption, CQvEString("Tres"));
    EXPECT_EQ(g_iDropdownChanges, 1);
    EXPECT_EQ(CQvnUIDropdown::GetOpen(), nullptr);

    // A press anywhere else folds an open dropdown.
    ui.ClickOn(first->GetDisplay());
    ui.Frames(20);
    ui.Click(1500.0f, 900.0f);
    EXPECT_FALSE(first->IsExpanded());
}

TEST(QvnUIDropdownTest, ACopyHasOptionsOfItsOwn)
{
    CWidgetFixture ui;
    CQvnUIDropdown* dropdown = MakeDropdown(ui, 100.0f, 100.0f);
    dropdown->SetSelected(1, false);
    CQvEUIElement* copy = CQvEUI::CopyElementOfType(CQvnUIDropdown::GetTypeId(), *dropdown);
    ASSERT_NE(copy, nullptr);
    auto* other = static_cast<CQvnUIDropdown*>(copy);
    EXPECT_EQ(other->GetOptions().count, 3u);
    EXPECT_EQ(other->GetSelected(), 1);
    EXPECT_NE(other->GetContent(), dropdown->GetContent());
    dropdown->Clear();
    EXPECT_EQ(other->GetContent()->m_aChildren.count, 6u) << "three labels and their bars";
    delete copy;
}
