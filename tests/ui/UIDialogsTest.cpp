// The manager's message box, question box and text dialog, driven by clicks
// and keys through the manager as a user would.
#include <gtest/gtest.h>

#include <string>

#include "editor/QvEEditorButtonActions.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUIWindow.h"

using namespace qvtest;

namespace {

int g_iOk = 0;
void* g_pData = nullptr;
std::string g_sText;
void OnOk(CQvEUIElement* sender, void* data)
{
    ++g_iOk;
    g_pData = data;
    g_sText = sender->m_Caption.c_str();
}

void Frames(CUIFixture& ui, int count)
{
    for (int i = 0; i < count; ++i)
    {
        QvnAnim::RunSequencers(0.05f);
        ui.m_tUI.FrameMove(0.05f);
    }
}

// Clicks the middle of a child of the window.
void ClickChild(CUIFixture& ui, CQvEUIElement* window, const char* name)
{
    CQvEUIElement* child = window->FindChild(name);
    ASSERT_NE(child, nullptr) << name;
    const CQvEVector2 centre = child->GetAbsBox().GetCenter();
    ui.Click(centre.x, centre.y);
}

} // namespace

TEST(UIDialogsTest, TheMessageBoxRunsItsHandlerOnceAndCloses)
{
    CUIFixture ui;
    QvnAnim::StopAllHandlers();
    g_iOk = 0;
    int data = 0;
    CQvEUIWindow* box = ui.m_tUI.MessageBox("ERROR", "No vuelvas a pulsar este bot\xF3n. Gracias.", OnOk, &data);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ui.m_tUI.FindElement("message_box"), box);
    EXPECT_TRUE(ui.m_tUI.HasActiveElements());
    // Centred on the screen, wide enough for its text.
    const CQvEBox2 rect = box->GetAbsBox();
    EXPECT_NEAR((rect.min.x + rect.max.x) * 0.5f, 960.0f, 1.0f);
    EXPECT_NEAR((rect.min.y + rect.max.y) * 0.5f, 540.0f, 1.0f);
    // Modal: a click beside it lands on it and goes no further.
    EXPECT_EQ(ui.m_tUI.FindElementAt(CQvEVector2(10, 10)), box);

    const CQvEUIElementRef ref(box);
    ClickChild(ui, box, "ok");
    ClickChild(ui, box, "ok");
    EXPECT_EQ(g_iOk, 1);
    EXPECT_EQ(g_pData, &data);
    Frames(ui, 10);
    EXPECT_EQ(ref.Get(), nullptr);

    // Without a handler the button only closes the box; so does Escape.
    CQvEUIWindow* plain = ui.m_tUI.MessageBox("Aviso", "Texto", nullptr, nullptr);
    const CQvEUIElementRef plainRef(plain);
    ClickChild(ui, plain, "ok");
    Frames(ui, 10);
    EXPECT_EQ(plainRef.Get(), nullptr);
    const CQvEUIElementRef escaped(ui.m_tUI.MessageBox("Aviso", "Texto"));
    ui.m_tUI.QueueKey(2, 0x1B, 0x80000000LL);
    Frames(ui, 10);
    EXPECT_EQ(escaped.Get(), nullptr);
    EXPECT_EQ(g_iOk, 1);
}

TEST(UIDialogsTest, TheQuestionBoxCancelOnlyCloses)
{
    CUIFixture ui;
    QvnAnim::StopAllHandlers();
    g_iOk = 0;
    CQvEUIWindow* box = ui.m_tUI.QuestionBox("Salir", "\xBFSalir del juego?", OnOk, nullptr, 0, 0);
    CQvEUIElement* ok = box->FindChild("ok");
    CQvEUIElement* cancel = box->FindChild("cancel");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_LT(ok->GetAbsBox().max.x, cancel->GetAbsBox().min.x) << "side by side, OK first";
    const CQvEUIElementRef ref(box);
    ClickChild(ui, box, "cancel");
    Frames(ui, 10);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(g_iOk, 0);
}

TEST(UIDialogsTest, TheTextDialogHandsTheTypedTextOver)
{
    CUIFixture ui;
    QvnAnim::StopAllHandlers();
    g_iOk = 0;
    g_sText.clear();
    CQvEUIWindow* dialog = ui.m_tUI.TextDialog("Nombre", "Nombre del perfil:", "Jugador", OnOk, nullptr);
    auto* input = static_cast<CQvEUIInputText*>(dialog->FindChild("input"));
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->IsFocusOnMe());
    EXPECT_TRUE(input->m_uAllowSet & 0x10) << "the dialog allows spaces";
    // The first key replaces the offered text.
    for (unsigned char c : std::string("Ana Mar\xED"
                                       "a"))
        ui.m_tUI.QueueKey(4, c, 1);
    ui.m_tUI.QueueKey(2, 0x0D, 0);
    const CQvEUIElementRef ref(dialog);
    Frames(ui, 1);
    EXPECT_EQ(g_iOk, 1);
    EXPECT_EQ(g_sText, "Ana Mar\xED"
                       "a");
    Frames(ui, 10);
    EXPECT_EQ(ref.Get(), nullptr);

    // The OK button does the same.
    CQvEUIWindow* again = ui.m_tUI.TextDialog("Nombre", "Nombre del perfil:", "Jugador", OnOk, nullptr);
    ClickChild(ui, again, "ok");
    EXPECT_EQ(g_iOk, 2);
    EXPECT_EQ(g_sText, "Jugador");
}

TEST(UIDialogsTest, TheEditorsRelativizeCommandShowsItsErrorBox)
{
    CUIFixture ui;
    EditorRelativize();
    CQvEUIElement* box = ui.m_tUI.FindElement("message_box");
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->m_Caption.c_str(), "ERROR");
    bool found = false;
    for (uint32_t i = 0; i < box->m_aChildren.count; ++i)
        found = found || box->m_aChildren[i]->m_Caption == "No vuelvas a pulsar este bot\xF3n. Gracias.";
    EXPECT_TRUE(found);
}

TEST(UIDialogsTest, KeysGoToTheBoxNotToTheScreenBehindIt)
{
    CUIFixture ui;
    auto* behind = new CQvEUIInputText(100, 100, 400, 40, "");
    ui.m_tUI.AddElement(behind);
    ui.Click(200, 120);
    ASSERT_TRUE(behind->IsFocusOnMe());
    ui.m_tUI.MessageBox("Aviso", "Texto");
    ui.m_tUI.QueueKey(4, 'a', 1);
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_STREQ(behind->m_Caption.c_str(), "");
    // A click beside the modal box does not reach the screen either.
    ui.Click(200, 120);
    EXPECT_FALSE(behind->IsFocusOnMe());
}
