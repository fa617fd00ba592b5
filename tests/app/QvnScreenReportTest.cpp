// What the program reports it shows for a test driver: the screens' state, and
// the window boxes of the shown elements that have names with the words they
// show.
#include <gtest/gtest.h>

#include <string>

#include "app/QvnScreenReport.h"
#include "game/QvnMain.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIComboBox.h"
#include "ui/controls/QvEUIListBox.h"
#include "ui/controls/QvEUIWindow.h"

namespace {

TEST(QvnScreenReportTest, TheReportNamesTheScreensAndTheShownElementsInWindowPixels)
{
    qvtest::CUIFixture ui;
    // A window of half the canvas: boxes come out at half their layout size.
    ui.m_tUI.UpdateScale(960, 540);
    CQvnMain main;
    g_pQvnMain = &main;
    main.m_sCurrentScreen = "Scr_Calendario";
    main.m_sNextScreen = "Scr_Finanzas";

    auto* top = new CQvEUIElement(CQvEVector2(100.0f, 200.0f), 400.0f, 100.0f, "");
    top->m_Name = "panel";
    auto* child = new CQvEUIElement(CQvEVector2(10.0f, 20.0f), 50.0f, 30.0f, "");
    child->m_Name = "two words";
    child->SetCaption("Gol\nde cabeza");
    child->SetEnabled(false);
    top->AddElement(child);
    // A named element without words of its own shows those of its first unnamed child that has some.
    auto* unnamed = new CQvEUIElement(CQvEVector2(0.0f, 0.0f), 10.0f, 10.0f, "");
    top->AddElement(unnamed);
    auto* badge = new CQvEUIElement(CQvEVector2(0.0f, 0.0f), 10.0f, 10.0f, "");
    badge->SetCaption("59");
    unnamed->AddElement(badge);
    auto* hidden = new CQvEUIElement(CQvEVector2(0.0f, 0.0f), 10.0f, 10.0f, "");
    hidden->m_Name = "hidden";
    hidden->SetVisible(false);
    auto* underHidden = new CQvEUIElement;
    underHidden->m_Name = "under";
    hidden->AddElement(underHidden);
    ui.m_tUI.AddElement(top);
    ui.m_tUI.AddElement(hidden);

    EXPECT_EQ(QvnScreenReportText(), "screen Scr_Calendario\n"
                                     "pending Scr_Finanzas\n"
                                     "switching 0\n"
                                     "locked 0\n"
                                     "element 50 100 200 50 1 panel\n"
                                     "caption 59\n"
                                     "element 55 110 25 15 0 two words\n"
                                     "caption Gol de cabeza\n");
    g_pQvnMain = nullptr;
    EXPECT_EQ(QvnScreenReportText().rfind("screen -\npending -\n", 0), 0u);
}

// A list's rows are drawn, not elements: the shown ones are reported as "<list>/<text>", a combo box's open list
// under the box's name, from the first row scrolled to.
TEST(QvnScreenReportTest, ShownRowsOfAListAndOfAnOpenComboBoxAreReportedByTheirText)
{
    qvtest::CUIFixture ui;
    ui.m_tUI.UpdateScale(960, 540);
    auto* combo = new CQvEUIComboBox(100.0f, 100.0f, 200.0f, 20.0f);
    combo->m_Name = "tipos";
    for (const char* item : {"uno", "dos", "tres"})
        combo->AddItem(item);
    ui.m_tUI.AddElement(combo);
    EXPECT_EQ(QvnScreenReportText().find("tipos/"), std::string::npos) << "a closed box shows no rows";
    combo->Open();
    CQvEUIListBox* list = combo->GetListBox();
    list->m_iFirstShown = 1;
    const std::string report = QvnScreenReportText();
    const float top = (list->GetAbsBox().min.y + list->m_aPadding[1]) / 2.0f;
    EXPECT_EQ(report.find("tipos/uno"), std::string::npos) << report;
    const std::string dos = "element 50 " + std::to_string(static_cast<int>(top)) + " 100 ";
    EXPECT_NE(report.find(dos), std::string::npos) << report;
    EXPECT_NE(report.find("tipos/dos\n"), std::string::npos) << report;
    EXPECT_NE(report.find("tipos/tres\n"), std::string::npos) << report;
    EXPECT_LT(report.find("tipos/dos"), report.find("tipos/tres"));
    // An unnamed list of its own reports nothing.
    auto* plain = new CQvEUIListBox(0.0f, 0.0f, 100.0f, 100.0f);
    plain->AddItem("suelto");
    ui.m_tUI.AddElement(plain);
    EXPECT_EQ(QvnScreenReportText().find("suelto"), std::string::npos);
}

// A box closed by its button fades out and, until it has gone, still takes the clicks meant for what lies under
// it: the report marks it, and a driver waits for it before its next click.
TEST(QvnScreenReportTest, AWindowFadingOutAfterItsCloseIsMarkedClosing)
{
    qvtest::CUIFixture ui;
    ui.m_tUI.UpdateScale(960, 540);
    CQvEUIWindow* box = ui.m_tUI.MessageBox("GUARDADO", "", nullptr, nullptr);
    ASSERT_TRUE(box);
    const std::string shown = QvnScreenReportText();
    ASSERT_NE(shown.find(" message_box\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("closing"), std::string::npos) << shown;
    box->Close(true);
    const std::string closing = QvnScreenReportText();
    const size_t at = closing.find(" message_box\n");
    ASSERT_NE(at, std::string::npos) << closing;
    // On the line after the window's own (and its caption's), before its children.
    const size_t mark = closing.find("\nclosing\n", at);
    ASSERT_NE(mark, std::string::npos) << closing;
    EXPECT_LT(mark, closing.find(" ok\n", at)) << closing;
}

} // namespace
