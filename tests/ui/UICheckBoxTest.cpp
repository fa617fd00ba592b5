// The check box as a user meets it: clicks and Enter through the manager's
// input, the handlers in their order, and SetChecked that notifies no one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/UITestSupport.h"
#include "ui/controls/QvEUICheckBox.h"

using namespace qvtest;

namespace {

std::vector<std::string> g_log;

void LogClick(CQvEUIElement*, void*) { g_log.push_back("click"); }
void LogChange(CQvEUIElement* e, void*)
{
    g_log.push_back(static_cast<CQvEUICheckBox*>(e)->IsChecked() ? "checked" : "unchecked");
}
void DeleteOnClick(CQvEUIElement* e, void*)
{
    g_log.push_back("deleted");
    delete e;
}

} // namespace

TEST(UICheckBoxTest, SetCheckedShowsTheImagesAndNotifiesNoOne)
{
    CUIFixture ui;
    g_log.clear();
    CQvEUICheckBox box(0, 0, 200, 30, "Sonido");
    EXPECT_EQ(box.m_iType, CQvEUIElement::TYPE_CHECK_BOX);
    box.SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, LogClick, nullptr);
    box.SetCallbackSlot(CQvEUIElement::OnChangeValue, LogChange, nullptr);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_TRUE(box.GetState("on")->m_tColorFill == box.GetState("unchecked_on")->m_tColorFill);
    for (const bool notify : {false, true})
    {
        box.SetChecked(true, notify);
        EXPECT_TRUE(box.IsChecked());
        EXPECT_TRUE(box.GetState("on")->m_tColorFill == box.GetState("checked_on")->m_tColorFill);
        EXPECT_TRUE(box.GetState("over")->m_tColorFill == box.GetState("checked_over")->m_tColorFill);
        EXPECT_TRUE(box.GetState("off")->m_tColorFill == box.GetState("checked_off")->m_tColorFill);
        EXPECT_STREQ(box.GetState("on")->m_Name.c_str(), "on") << "the copy keeps the role's name";
        box.SetChecked(false, notify);
    }
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(box.GetState("off")->m_tColorFill == box.GetState("unchecked_off")->m_tColorFill);
}

TEST(UICheckBoxTest, AClickOrEnterTogglesAndRunsClickThenChange)
{
    CUIFixture ui;
    g_log.clear();
    auto* box = new CQvEUICheckBox(100, 100, 200, 30, "Sonido");
    box->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, LogClick, nullptr);
    box->SetCallbackSlot(CQvEUIElement::OnChangeValue, LogChange, nullptr);
    ui.m_tUI.AddElement(box);

    ui.Click(150, 115);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(g_log, std::vector<std::string>({"click", "checked"}));
    EXPECT_TRUE(box->IsFocusOnMe()) << "a click takes the focus";

    // Enter while focused: key down toggles, key up does nothing.
    g_log.clear();
    ui.m_tUI.QueueKey(2, 0x0D, 0);
    ui.m_tUI.QueueKey(2, 0x0D, 0x80000000LL);
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(g_log, std::vector<std::string>({"click", "unchecked"}));

    // A click that ends outside the box does nothing; a disabled box does not toggle.
    g_log.clear();
    ui.MoveTo(150, 115);
    ui.m_tUI.OnMouseButton(0, true);
    ui.MoveTo(500, 500);
    ui.m_tUI.OnMouseButton(0, false);
    EXPECT_FALSE(box->IsChecked());
    box->SetEnabled(false);
    ui.Click(150, 115);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_TRUE(g_log.empty());

    // A click handler that deletes the box: the change handler is not run on what is gone.
    box->SetEnabled(true);
    box->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, DeleteOnClick, nullptr);
    const CQvEUIElementRef ref(box);
    ui.Click(150, 115);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(g_log, std::vector<std::string>({"deleted"}));
}
