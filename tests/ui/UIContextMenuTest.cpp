// Context menus: entries added to a row open on a right click at the
// pointer, and a chosen entry calls its handler with the row and descriptor.
#include <gtest/gtest.h>

#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIContextMenu.h"
#include "ui/controls/QvEUIStructLabel.h"

namespace {

struct SCall
{
    CQvEUIElement* row = nullptr;
    CQvEProperty* descriptor = nullptr;
    int count = 0;
};
SCall g_tCall;

void Record(CQvEUIElement* row, CQvEProperty* descriptor)
{
    g_tCall.row = row;
    g_tCall.descriptor = descriptor;
    ++g_tCall.count;
}

} // namespace

TEST(UIContextMenuTest, RightClickOpensTheEntriesAndAChoiceCallsTheHandler)
{
    qvtest::CUIFixture ui;
    g_tCall = SCall();
    auto* row = new CQvEUIStructLabel("position", "Where it stands");
    row->m_vPos = CQvEVector2(100.0f, 100.0f);
    row->m_fWidth = 200.0f;
    row->m_fHeight = 30.0f;
    EXPECT_STREQ(row->m_sToolTip.c_str(), "Where it stands");
    ui.m_tUI.AddElement(row);
    auto* marker = reinterpret_cast<CQvEProperty*>(&g_tCall);
    CQvEUIContextMenu::AddEntry(row, "Copy", &Record, nullptr);
    CQvEUIContextMenu::AddEntry(row, "Reset", &Record, marker);
    EXPECT_EQ(CQvEUIContextMenu::GetEntryCount(row), 2u);
    ui.MoveTo(150.0f, 110.0f);
    ui.m_tUI.OnMouseButton(1, true);
    ui.m_tUI.OnMouseButton(1, false);
    ui.m_tUI.FrameMove(0.0f);
    CQvEUIElement* menu = ui.m_tUI.FindElement("context_menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->GetAbsBox().min.x, 150.0f);
    // The second entry.
    ui.Click(160.0f, 110.0f + 28.0f * 1.5f);
    EXPECT_EQ(g_tCall.count, 1);
    EXPECT_EQ(g_tCall.row, row);
    EXPECT_EQ(g_tCall.descriptor, marker);
    EXPECT_EQ(ui.m_tUI.FindElement("context_menu"), nullptr);
}
