// Box buttons sized by their caption in a fixed-width face, their states, and
// the filter that keeps one of them selected as the user clicks.
#include <gtest/gtest.h>

#include <cstring>

#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "ui/controls/QvEUIIcon.h"

using namespace qvtest;

namespace {
int g_iChanges = 0;
void CountChange(CQvEUIElement*, void*) { ++g_iChanges; }
} // namespace

TEST(QvnUIBoxButtonTest, WidthIsTheCaptionPlus64Or69AndHeight40Or50)
{
    CWidgetFixture ui;
    struct SCase
    {
        const char* caption;
        bool large;
        int32_t icon;
    };
    const SCase cases[] = {{"Aceptar", false, 0}, {"Aceptar", true, 0}, {"OK", false, 1}, {"", false, 0}};
    for (const SCase& c : cases)
    {
        CQvnUIBoxButton button(c.caption, false, c.large, c.icon);
        const float advance = CWidgetFixture::Advance(c.large ? 24 : 14);
        // The caption's fit keeps the element's margins of 2 on either side.
        const float caption = c.caption[0] ? advance * static_cast<float>(std::strlen(c.caption)) + 4.0f : 0.0f;
        EXPECT_NEAR(button.m_fWidth, caption + (c.large ? 69.0f : 64.0f), 0.01f) << c.caption << " " << c.large;
        EXPECT_EQ(button.m_fHeight, c.large ? 50.0f : 40.0f);
        EXPECT_EQ(button.GetIcon() != nullptr, c.icon != 0);
        EXPECT_EQ(button.m_uTextGravityX, CQvEUIElement::GRAVITY_RIGHT);
    }
}

TEST(QvnUIBoxButtonTest, SetReplacesTheIconAndSelectionSwapsTheNormalImage)
{
    CWidgetFixture ui;
    auto* button = new CQvnUIBoxButton("Siguiente", false, false, CQvnUIBoxButton::E_NEXT);
    ui.m_tUI.AddElement(button);
    const CQvEUIElementRef first(button->GetIcon());
    auto* mine = new CQvEUIIcon(0.0f, 0.0f, 12.0f, 12.0f, "");
    button->Set("Siguiente", false, false, CQvnUIBoxButton::E_NEXT, mine);
    EXPECT_EQ(button->GetIcon(), mine) << "the given element is used as it is";
    ui.Frame();
    EXPECT_EQ(first.Get(), nullptr) << "the previous icon is gone at the end of the frame";
    EXPECT_EQ(button->m_aChildren.count, 1u);
    EXPECT_FALSE(mine->m_bEnabled);

    const uint8_t normal = button->m_uOnImage;
    button->SetSelected(false);
    EXPECT_EQ(button->m_uOnImage, normal) << "an unchanged value touches nothing";
    button->SetSelected(true);
    EXPECT_EQ(button->m_arrImages[button->m_uOnImage].m_Name, CQvEString("selected"));
    const CQvEColor fill = button->m_arrImages[button->m_uOnImage].m_tColorFill;
    EXPECT_NEAR(fill.r * 255.0f, 154.0f, 0.01f);
    EXPECT_NEAR(fill.g * 255.0f, 10.0f, 0.01f);
}

TEST(QvnUIBoxButtonTest, TheFilterLinesUpItsOptionsAndAClickSelectsOne)
{
    CWidgetFixture ui;
    auto* filter = new CQvnUIBoxFilter(10.0f, false);
    filter->m_vPos = CQvEVector2(100.0f, 100.0f);
    ui.m_tUI.AddElement(filter);
    auto* a = new CQvEUIElement(0.0f, 0.0f, 120.0f, 50.0f, "");
    auto* b = new CQvEUIElement(0.0f, 0.0f, 150.0f, 40.0f, "");
    filter->AddOption(a);
    filter->AddOption(b);
    EXPECT_EQ(filter->m_fWidth, 280.0f);
    EXPECT_EQ(filter->m_fHeight, 50.0f);
    EXPECT_EQ(b->m_vPos.x, 130.0f);

    // Box buttons: the first made while the selection is 0 is selected; later ones are not.
    CQvnUIBoxFilter column(10.0f, true);
    CQvnUIBoxButton* one = column.AddOption("Uno");
    CQvnUIBoxButton* two = column.AddOption("Dos");
    CQvnUIBoxButton* three = column.AddOption("Tres");
    EXPECT_TRUE(one->IsSelected());
    EXPECT_FALSE(two->IsSelected());
    EXPECT_EQ(three->m_vPos.y, 2.0f * (50.0f + 10.0f));
    column.SetSelected(5);
    EXPECT_EQ(column.GetSelected(), 5);
    EXPECT_FALSE(one->IsSelected() || two->IsSelected() || three->IsSelected());

    // A click on an option selects it and reports the change.
    g_iChanges = 0;
    auto* row = new CQvnUIBoxFilter(10.0f, false);
    row->m_vPos = CQvEVector2(100.0f, 300.0f);
    row->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountChange, nullptr);
    ui.m_tUI.AddElement(row);
    CQvnUIBoxButton* left = row->AddOption("Izquierda");
    CQvnUIBoxButton* right = row->AddOption("Derecha");
    ui.ClickOn(right);
    EXPECT_EQ(row->GetSelected(), 1);
    EXPECT_TRUE(right->IsSelected());
    EXPECT_FALSE(left->IsSelected());
    EXPECT_EQ(g_iChanges, 1);
}
