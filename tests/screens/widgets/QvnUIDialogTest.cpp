// The message and input dialogs as a user meets them: centred, OK in the
// bottom-right corner, answered by clicks, Enter and Escape.
#include <gtest/gtest.h>

#include <string>

#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "screens/windows/QvnUIDialog.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

namespace {
int g_iOk = 0;
int g_iCancel = 0;
int g_iConfirm = 0;
void OnOk(CQvEUIElement*, void*) { ++g_iOk; }
void OnCancel(CQvEUIElement*, void*) { ++g_iCancel; }
void OnConfirm(CQvEUIElement*, void*) { ++g_iConfirm; }

// The corner of a child in the dialog's own coordinates.
CQvEVector2 BottomRight(const CQvEUIElement* dialog, const CQvEUIElement* child)
{
    return child->GetAbsBox().max - dialog->GetAbsBox().min;
}
} // namespace

TEST(QvnUIDialogTest, OkSitsInTheCornerAndCancelTakesItsPlaceWhenThere)
{
    CWidgetFixture ui;
    auto* plain = new CQvnUIDialog("Aviso", "Texto", 0);
    EXPECT_TRUE(ui.m_tUI.IsTopLevel(plain));
    EXPECT_EQ(plain->GetCancelButton(), nullptr);
    const CQvEVector2 ok = BottomRight(plain, plain->GetOkButton());
    EXPECT_FLOAT_EQ(ok.x, 510.0f);
    EXPECT_FLOAT_EQ(ok.y, 230.0f);
    const CQvEBox2 box = plain->GetAbsBox();
    EXPECT_NEAR((box.min.x + box.max.x) * 0.5f, 960.0f, 0.5f);
    EXPECT_NEAR((box.min.y + box.max.y) * 0.5f, 540.0f, 0.5f);
    EXPECT_EQ(ui.m_tUI.GetFocusElement(), plain->GetOkButton());

    auto* both = new CQvnUIDialog("Salir", "\xBFSalir?", 1);
    const CQvEVector2 cancel = BottomRight(both, both->GetCancelButton());
    EXPECT_FLOAT_EQ(cancel.x, 510.0f);
    EXPECT_FLOAT_EQ(cancel.y, 230.0f);
    const CQvEVector2 ok2 = BottomRight(both, both->GetOkButton());
    EXPECT_FLOAT_EQ(ok2.x, 510.0f - both->GetCancelButton()->m_fWidth - 10.0f);
    EXPECT_FLOAT_EQ(ok2.y, 230.0f);
    EXPECT_FALSE(both->GetCloseButton()->m_bVisible);
}

TEST(QvnUIDialogTest, ClicksRunTheirHandlersAndEscapeClosesWithoutCancel)
{
    CWidgetFixture ui;
    g_iOk = g_iCancel = 0;
    auto* dialog = new CQvnUIDialog("Salir", "\xBFSalir?", 1);
    dialog->AddEventHandler("ok", &OnOk, nullptr);
    dialog->AddEventHandler("cancel", &OnCancel, nullptr);
    const CQvEUIElementRef alive(dialog);
    ui.ClickOn(dialog->GetCancelButton());
    EXPECT_EQ(g_iCancel, 1);
    EXPECT_EQ(g_iOk, 0);
    ui.Frames(30);
    EXPECT_EQ(alive.Get(), nullptr);

    auto* second = new CQvnUIDialog("Salir", "\xBFSalir?", 1);
    second->AddEventHandler("ok", &OnOk, nullptr);
    second->AddEventHandler("cancel", &OnCancel, nullptr);
    const CQvEUIElementRef secondAlive(second);
    ui.ClickOn(second->GetOkButton());
    EXPECT_EQ(g_iOk, 1);
    ui.Frames(30);
    EXPECT_EQ(secondAlive.Get(), nullptr);

    auto* escaped = new CQvnUIDialog("Salir", "\xBFSalir?", 1);
    escaped->AddEventHandler("cancel", &OnCancel, nullptr);
    const CQvEUIElementRef escapedAlive(escaped);
    ui.m_tUI.QueueKey(2, 0x1B, 0x80000000LL);
    ui.Frames(30);
    EXPECT_EQ(escapedAlive.Get(), nullptr);
    EXPECT_EQ(g_iCancel, 1) << "Escape does not run the cancel handlers";
}

TEST(QvnUIDialogTest, TheInputDialogConfirmsThroughItsCallbackAndLocks)
{
    CWidgetFixture ui;
    g_iConfirm = 0;
    auto* dialog = new CQvnUIInputDialog("Guardar", "partida", true, 10);
    EXPECT_EQ(ui.m_tUI.GetFocusElement(), dialog->GetInput());
    dialog->SetCallbackSlot(CQvEUIElement::OnChangeValue, &OnConfirm, nullptr);
    // The first key replaces the initial text, later keys append, the length stops at 10.
    for (const char c : std::string("abcdefghijkl"))
        ui.m_tUI.QueueKey(4, static_cast<unsigned char>(c), 0);
    ui.Frame();
    EXPECT_EQ(dialog->GetInput()->m_Caption, CQvEString("abcdefghij"));
    // Enter confirms through the callback; the dialog stays open for the script.
    ui.m_tUI.QueueKey(2, 0x0D, 0);
    ui.Frame();
    EXPECT_EQ(g_iConfirm, 1);
    EXPECT_FALSE(dialog->IsClosing());
    ui.ClickOn(dialog->GetOkButton());
    EXPECT_EQ(g_iConfirm, 2);

    dialog->ShowLock("Guardando...");
    dialog->ShowLock("Guardando otra vez...");
    ui.Frame();
    EXPECT_FALSE(dialog->GetInput()->m_bVisible);
    EXPECT_FALSE(dialog->GetOkButton()->m_bVisible);
    EXPECT_FALSE(dialog->GetCancelButton()->m_bVisible);
    ASSERT_NE(dialog->GetLockLabel(), nullptr);
    EXPECT_EQ(dialog->GetLockLabel()->m_Caption, CQvEString("Guardando otra vez..."));
    uint32_t shown = 0;
    for (uint32_t i = 0; i < dialog->m_aChildren.count; ++i)
        shown += dialog->m_aChildren[i]->m_bVisible && dynamic_cast<CQvEUILabel*>(dialog->m_aChildren[i]);
    EXPECT_EQ(shown, 2u) << "the title and the lock text";
}
