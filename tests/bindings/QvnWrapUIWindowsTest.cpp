// The game's windows as the scripts open them: the message dialog's forms and
// its answers, the input dialog typed into by the keys, the box window, and
// the screen's lock.
#include <gtest/gtest.h>

#include <string>

#include "Lua/Lua/LuaParams.h"
#include "UIBindingTestSupport.h"
#include "bindings/QvnWrapUIElement.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUITableFrame.h"
#include "screens/windows/QvnUIBoxWindow.h"
#include "screens/windows/QvnUIDialog.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"

namespace {

const char kWindowHelpers[] = "log = {} function LOG(text) log[#log + 1] = text end\n"
                              "function LOGGED() local t = table.concat(log, ' ') log = {} return t end\n"
                              "function SIZE(e) return e.width .. 'x' .. e.height end\n";

class QvnWrapUIWindowsTest : public qvtest::CUIBindingTest
{
protected:
    QvnWrapUIWindowsTest() : CUIBindingTest(kWindowHelpers) {}
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            QvnAnim::RunSequencers(1.0f / 60.0f);
            m_tUI.m_tUI.FrameMove(1.0f / 60.0f);
        }
    }
    void ClickOn(const CQvEUIElement* element)
    {
        const CQvEVector2 centre = element->GetAbsBox().GetCenter();
        m_tUI.Click(centre.x, centre.y);
    }
};

template <class T> T* WindowGlobal(const char* name) { return qvtest::LuaGlobalObject<T>(name); }

// A screen with nothing to build.
class CWindowsTestScreen : public CQvnUIScreen
{
public:
    CWindowsTestScreen() : CQvnUIScreen("Prueba") {}
    void Init() override {}
};

} // namespace

TEST_F(QvnWrapUIWindowsTest, TheDialogsFormsChooseTitleSizeAndButtons)
{
    struct SCase
    {
        const char* args;
        const char* size;
        const char* title;
        bool cancel;
    } const cases[] = {
        {"'Hello'", "520x240", "", false},
        {"'Text', UI.DialogType.E_OK_CANCEL", "520x240", "", true},
        {"'Title', 'Text', UI.DialogType.E_OK_CANCEL", "520x240", "Title", true},
        {"'Title', 'Text', 600, 300, UI.DialogType.E_OK", "600x300", "Title", false},
        {"'Title', 'Text', 600, 300, UI.DialogType.E_OK_CANCEL", "600x300", "Title", true},
        // Two arguments after the text: the first is the type, 600 is no E_OK_CANCEL.
        {"'Title', 'Text', 600, 300", "520x240", "Title", false},
    };
    for (const SCase& c : cases)
    {
        const std::string chunk = std::string("d = UIDialog.New(") + c.args + ")";
        ASSERT_EQ(Error(chunk.c_str()), "") << chunk;
        const auto* dialog = WindowGlobal<CQvnUIDialog>("d");
        ASSERT_NE(dialog, nullptr) << chunk;
        EXPECT_EQ(Eval("SIZE(d) .. ' ' .. getmetatable(d)._name .. ' ' .. s(UI.IsAdded(d))"),
                  std::string(c.size) + " UIDialog true")
            << chunk;
        EXPECT_STREQ(dialog->GetTitleLabel()->m_Caption.c_str(), c.title) << chunk;
        EXPECT_NE(dialog->GetOkButton(), nullptr) << chunk;
        EXPECT_EQ(dialog->GetCancelButton() != nullptr, c.cancel) << chunk;
    }
    EXPECT_EQ(Eval("#QvnHelp['UIDialog.New'] .. QvnHelp['UIDialog.New'][2]"), "3(text, type = E_OK)");
}

TEST_F(QvnWrapUIWindowsTest, ADialogFiresOkAndCancelOnItselfAndCloses)
{
    ASSERT_EQ(
        Error("d = UIDialog.New('Title', 'Text', UI.DialogType.E_OK_CANCEL) "
              "d:SetCallback('ok', function() LOG('ok') end) d:SetCallback('cancel', function() LOG('cancel') end) "
              "e = UIDialog.New('Otra') e:SetCallback('ok', function() LOG('e ok') end)"),
        "");
    auto* d = WindowGlobal<CQvnUIDialog>("d");
    auto* e = WindowGlobal<CQvnUIDialog>("e");
    const CQvEUIElementRef dAlive(d);
    const CQvEUIElementRef eAlive(e);
    ClickOn(e->GetOkButton());
    EXPECT_EQ(Eval("LOGGED()"), "e ok");
    Frames(30);
    EXPECT_EQ(eAlive.Get(), nullptr);
    ClickOn(d->GetCancelButton());
    EXPECT_EQ(Eval("LOGGED()"), "cancel");
    Frames(30);
    EXPECT_EQ(dAlive.Get(), nullptr);
}

TEST_F(QvnWrapUIWindowsTest, TheInputDialogTakesTheTypedTextAndLocks)
{
    ASSERT_EQ(Error("q = UIInputDialog.New('Name')"), "");
    auto* q = WindowGlobal<CQvnUIInputDialog>("q");
    EXPECT_EQ(Eval("SIZE(q) .. ' [' .. q.text .. '] ' .. getmetatable(q)._name"), "420x150 [] UIInputDialog");
    EXPECT_EQ(q->GetInput()->m_iMaxChars, 16);
    EXPECT_EQ(q->GetCancelButton(), nullptr);
    ASSERT_EQ(Error("q.OnChangeValue = function() LOG('confirm ' .. q.text) end"), "");
    for (const char c : std::string("Ramon"))
        m_tUI.m_tUI.QueueKey(4, static_cast<unsigned char>(c), 0);
    m_tUI.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(Eval("q.text .. q:Get_text()"), "RamonRamon");
    // OK calls the script, which decides; the dialog stays open.
    ClickOn(q->GetOkButton());
    EXPECT_EQ(Eval("LOGGED()"), "confirm Ramon");
    EXPECT_FALSE(q->IsClosing());
    ASSERT_EQ(Error("q:ShowLock('Guardando') q:ShowLock('Guardando otra vez')"), "");
    m_tUI.m_tUI.FrameMove(0.0f);
    EXPECT_FALSE(q->GetInput()->m_bVisible);
    EXPECT_FALSE(q->GetOkButton()->m_bVisible);
    ASSERT_NE(q->GetLockLabel(), nullptr);
    EXPECT_STREQ(q->GetLockLabel()->m_Caption.c_str(), "Guardando otra vez");
    EXPECT_NE(Error("q.text = 'x'").find("Can't modify a read-only property (CQvnUIInputDialog::text)"),
              std::string::npos);

    ASSERT_EQ(Error("c = UIInputDialog.New('Name', 'partida', true, 4)"), "");
    auto* c = WindowGlobal<CQvnUIInputDialog>("c");
    EXPECT_EQ(Eval("c.text"), "partida");
    EXPECT_EQ(c->GetInput()->m_iMaxChars, 4);
    ASSERT_NE(c->GetCancelButton(), nullptr);
    EXPECT_LT(c->GetOkButton()->GetAbsBox().max.x, c->GetCancelButton()->GetAbsBox().min.x) << "OK to its left";
    EXPECT_EQ(Eval("QvnHelp['UIInputDialog.ShowLock'][1]"), "(text)");
}

TEST_F(QvnWrapUIWindowsTest, TheBoxWindowAndTheScreensLock)
{
    ASSERT_EQ(Error("w = UIBoxWindow.New(300, 200, 'Titulo') p = UIBoxWindow.New(100, 100)"), "");
    const auto* w = WindowGlobal<CQvnUIBoxWindow>("w");
    EXPECT_EQ(Eval("SIZE(w) .. ' ' .. getmetatable(w)._name .. ' ' .. s(UI.IsAdded(w))"), "300x200 UIBoxWindow false");
    EXPECT_STREQ(w->GetTitleLabel()->m_Caption.c_str(), "Titulo");
    EXPECT_FALSE(w->IsCloseButtonShown());
    ASSERT_EQ(Error("w:ShowCloseButton()"), "");
    EXPECT_TRUE(w->IsCloseButtonShown());
    ASSERT_EQ(Error("w:ShowCloseButton(false)"), "");
    EXPECT_FALSE(w->IsCloseButtonShown());
    EXPECT_NE(Error("UIBoxWindow.ShowCloseButton(nil)")
                  .find("Null object reference (QvnWrapUIControlsQvn::QvnWrapUIBoxWindow::ShowCloseButton)"),
              std::string::npos);

    // The program hands the scripts its screens: locked while a change involves them.
    CWindowsTestScreen screen;
    CLuaParams push(m_tHost.L(), lua_gettop(m_tHost.L()), 1, false, 0);
    QvnPushElement(push, &screen, "UIScreen");
    lua_setglobal(m_tHost.L(), "screen");
    EXPECT_EQ(Eval("s(screen:IsLocked()) .. ' ' .. s(rawget(UIScreen, 'New'))"), "false nil");
    screen.MakeBusy();
    EXPECT_EQ(Eval("s(screen:IsLocked())"), "true");
    screen.Ready();
    EXPECT_EQ(Eval("s(screen:IsLocked())"), "false");
    EXPECT_NE(
        Error("UIScreen.IsLocked(nil)").find("Null object reference (QvnWrapUIControlsQvn::QvnWrapUIScreen::IsLocked)"),
        std::string::npos);
    ASSERT_EQ(Error("screen = nil"), "");
}

TEST_F(QvnWrapUIWindowsTest, TheFramedWindowsCloseButtonAndTheBoxWindowsThatReachIt)
{
    ASSERT_EQ(Error("fw = UITFrameWindow.New(400, 300, 'Ficha')"), "");
    const auto* framed = WindowGlobal<CQvnUITFrameWindow>("fw");
    EXPECT_EQ(Eval("SIZE(fw) .. ' ' .. fw.caption .. ' ' .. getmetatable(fw)._name"), "400x300 Ficha UITFrameWindow");
    EXPECT_TRUE(framed->IsCloseButtonShown());
    ASSERT_EQ(Error("fw:ShowCloseButton(false)"), "");
    EXPECT_FALSE(framed->IsCloseButtonShown());
    ASSERT_EQ(Error("fw:ShowCloseButton()"), "");
    EXPECT_TRUE(framed->IsCloseButtonShown());

    // The player window's Lua class derives from UITFrameWindow, but the window is a box window:
    // the framed window's member finds no framed window and does nothing.
    CQvnUIBoxWindow* box = new CQvnUIBoxWindow(300.0f, 200.0f, "Jugador");
    m_tUI.m_tUI.AddElement(box);
    CLuaParams push(m_tHost.L(), lua_gettop(m_tHost.L()), 1, false, 0);
    QvnPushElement(push, box, "_PlayerWindowWrapper");
    lua_setglobal(m_tHost.L(), "pw");
    ASSERT_EQ(Error("pw:ShowCloseButton(true) UITFrameWindow.ShowCloseButton(pw, false)"), "");
    EXPECT_FALSE(box->IsCloseButtonShown());
    EXPECT_EQ(Eval("pw:GetNumChildren() .. ' ' .. s(pw.visible)"), std::to_string(box->m_aChildren.count) + " true");
    EXPECT_NE(Error("UITFrameWindow.ShowCloseButton(nil)")
                  .find("Null object reference (QvnWrapUIControlsQvn::QvnWrapUITFrameWindow::ShowCloseButton)"),
              std::string::npos);
    EXPECT_EQ(Eval("QvnHelp['UITFrameWindow.New'][1] .. QvnHelp['UITFrameWindow.ShowCloseButton'][1]"),
              "(width, height, text = '')(show = true)");
}
