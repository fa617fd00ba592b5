// The colour editor: one pop-up open at a time, the swatch showing the
// colour, inputs clamped to 0..255, and only the user's edits raising the
// change callback.
#include <gtest/gtest.h>

#include "screens/widgets/inputs/QvnUIColorEditor.h"
#include "screens/widgets/inputs/QvnUISlider.h"
#include "ui/QvEUI.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIInputText.h"

namespace {

int g_iColorChanges = 0;
void CountColorChange(CQvEUIElement*, void*) { ++g_iColorChanges; }

} // namespace

TEST(QvnUIColorEditorTest, OnePopupOpensAtATimeAndOnlyEditsRaiseTheChange)
{
    qvtest::CUIFixture ui;
    auto* screen = new CQvEUIElement(0.0f, 0.0f, 1920.0f, 1080.0f, "");
    ui.m_tUI.AddElement(screen);
    auto* a = new CQvnUIColorEditor;
    auto* b = new CQvnUIColorEditor;
    a->m_vPos = CQvEVector2(600.0f, 100.0f);
    b->m_vPos = CQvEVector2(600.0f, 300.0f);
    screen->AddElement(a);
    screen->AddElement(b);
    a->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountColorChange, nullptr);
    g_iColorChanges = 0;

    a->SetColor(CQvEColor(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(g_iColorChanges, 0);
    EXPECT_FLOAT_EQ(a->GetState("on")->m_tColorFill.g, 0.5f);
    EXPECT_STREQ(a->GetChannelInput(1)->m_Caption.c_str(), "127");
    EXPECT_FLOAT_EQ(a->GetChannelSlider(0)->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(a->GetValueSlider()->GetValue(), 1.0f);

    a->Open();
    EXPECT_TRUE(a->IsOpen());
    EXPECT_EQ(a->GetPopup()->m_pParent, screen) << "over the rest of the screen while open";
    b->Open();
    EXPECT_FALSE(a->IsOpen());
    EXPECT_EQ(a->GetPopup()->m_pParent, a) << "closed: back under its swatch";
    EXPECT_FALSE(a->GetPopup()->m_bVisible);
    EXPECT_EQ(CQvnUIColorEditor::GetOpen(), b);

    // Typed values outside 0..255 are clamped.
    a->GetChannelInput(0)->SetCaption("999");
    a->GetChannelInput(1)->SetCaption("-4");
    a->GetChannelInput(2)->SetCaption("51");
    a->GetChannelInput(2)->FireEvent(CQvEUIElement::OnChangeValue);
    EXPECT_EQ(g_iColorChanges, 1);
    EXPECT_FLOAT_EQ(a->GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(a->GetColor().g, 0.0f);
    EXPECT_FLOAT_EQ(a->GetColor().b, 0.2f);
    // A channel slider moved by the user.
    a->GetChannelSlider(1)->Set(1.0f, true);
    EXPECT_EQ(g_iColorChanges, 2);
    EXPECT_FLOAT_EQ(a->GetColor().g, 1.0f);

    // An open editor deleted takes its pop-up along.
    screen->RemoveElement(b);
    delete b;
    EXPECT_EQ(CQvnUIColorEditor::GetOpen(), nullptr);
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(screen->m_aChildren.count, 1u);
}
