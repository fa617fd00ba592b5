// The text input: which Windows-1252 bytes each character class lets in, and
// typing through the manager's key queue as the window hands keys over.
#include <gtest/gtest.h>

#include <string>

#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIInputText.h"

using namespace qvtest;

namespace {

int g_iEnter = 0;
std::string g_sEntered;
void OnEnter(CQvEUIElement* e, void*)
{
    ++g_iEnter;
    g_sEntered = e->m_Caption.c_str();
}

// Typed characters as the window queues them (kind 4, one byte each).
void Type(CUIFixture& ui, const std::string& bytes)
{
    for (unsigned char c : bytes)
        ui.m_tUI.QueueKey(4, c, 1);
    ui.m_tUI.FrameMove(0.0f);
}

} // namespace

TEST(UIInputTextTest, EachClassLetsItsBytesIn)
{
    using I = CQvEUIInputText;
    struct SCase
    {
        uint32_t set;
        unsigned char typed;
        unsigned char result;
    };
    const SCase cases[] = {
        // Digits, letters and "_", upper case; the default set is the three.
        {I::ALLOW_DEFAULT, '7', '7'},
        {I::ALLOW_DEFAULT, 'q', 'q'},
        {I::ALLOW_DEFAULT, 'Q', 'Q'},
        {I::ALLOW_DEFAULT, '_', '_'},
        {I::ALLOW_DEFAULT, ' ', 0},
        {I::ALLOW_DEFAULT, '.', 0},
        {I::ALLOW_DIGITS, 'a', 0},
        {I::ALLOW_LOWER, 'A', 0},
        // Upper case without lower case forces capitals, accented ones too.
        {I::ALLOW_UPPER, 'q', 'Q'},
        {I::ALLOW_UPPER | I::ALLOW_ACCENTED_UPPER, 0xE9 /* é */, 0xC9 /* É */},
        {I::ALLOW_UPPER | I::ALLOW_ACCENTED_UPPER, 0xF1 /* ñ */, 0xD1 /* Ñ */},
        {I::ALLOW_UPPER | I::ALLOW_ACCENTED_UPPER, 0x9C /* œ */, 0x8C /* Œ */},
        {I::ALLOW_UPPER | I::ALLOW_ACCENTED_UPPER, 0xFF /* ÿ */, 0x9F /* Ÿ */},
        {I::ALLOW_UPPER | I::ALLOW_ACCENTED_UPPER, 0xDF /* ß has no capital */, 0},
        {I::ALLOW_UPPER | I::ALLOW_ACCENTED_UPPER, 0xF7 /* ÷ is no letter */, 0},
        // Accented letters by case.
        {I::ALLOW_ACCENTED_LOWER, 0xE1 /* á */, 0xE1},
        {I::ALLOW_ACCENTED_LOWER, 0xC1 /* Á */, 0},
        {I::ALLOW_ACCENTED_UPPER, 0xC1, 0xC1},
        {I::ALLOW_ACCENTED_LOWER, 0x9A /* š */, 0x9A},
        {I::ALLOW_ACCENTED_UPPER, 0xD7 /* × */, 0},
        {I::ALLOW_DEFAULT, 0xE1, 0},
        // Space, punctuation and symbols.
        {I::ALLOW_SPACE, ' ', ' '},
        {I::ALLOW_PUNCTUATION, '?', '?'},
        {I::ALLOW_PUNCTUATION, 0xBF /* ¿ */, 0xBF},
        {I::ALLOW_PUNCTUATION, 0xA1 /* ¡ */, 0xA1},
        {I::ALLOW_PUNCTUATION, '@', 0},
        {I::ALLOW_SYMBOLS, '@', '@'},
        {I::ALLOW_SYMBOLS, 0x80 /* € */, 0x80},
        {I::ALLOW_SYMBOLS, '.', 0},
        // Any printable ASCII character, none beyond it.
        {I::ALLOW_PRINTABLE, '~', '~'},
        {I::ALLOW_PRINTABLE, '.', '.'},
        {I::ALLOW_PRINTABLE, 'z', 'z'},
        {I::ALLOW_PRINTABLE, ' ', 0},
        {I::ALLOW_PRINTABLE, 0xE9, 0},
        // Control and undefined bytes never.
        {0xFFFFFFFFu, 0x07, 0},
        {0xFFFFFFFFu, 0x7F, 0},
        {0xFFFFFFFFu, 0x81, 0},
        {0xFFFFFFFFu, 0xA0, 0},
        // The edit labels' sets: 0x19D forces capitals, 0x19D | 0x42 keeps small letters.
        {0x19D, 'm', 'M'},
        {0x19D, 0xF3 /* ó */, 0xD3},
        {0x19D | 0x42, 'm', 'm'},
        {0x19D | 0x42, 0xF3, 0xF3},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CQvEUIInputText::FilterChar(c.set, c.typed), c.result)
            << "set 0x" << std::hex << c.set << ", byte 0x" << int(c.typed);
}

TEST(UIInputTextTest, TypingFillsTheTextAndEnterRunsChangeValue)
{
    CUIFixture ui;
    g_iEnter = 0;
    auto* input = new CQvEUIInputText(100, 100, 400, 40, "Equipo");
    EXPECT_EQ(input->m_iType, CQvEUIElement::TYPE_INPUT_TEXT);
    EXPECT_EQ(input->m_iMaxChars, 2147483647);
    EXPECT_EQ(input->m_uAllowSet, 7u);
    EXPECT_FALSE(input->m_bPassword);
    input->SetCallbackSlot(CQvEUIElement::OnChangeValue, OnEnter, nullptr);
    ui.m_tUI.AddElement(input);

    // Without the focus nothing is typed.
    Type(ui, "x");
    EXPECT_STREQ(input->m_Caption.c_str(), "Equipo");
    ui.Click(200, 120);
    ASSERT_TRUE(input->IsFocusOnMe());

    Type(ui, "s 1.");
    EXPECT_STREQ(input->m_Caption.c_str(), "Equipos1") << "space and dot are outside the default set";
    Type(ui, "\b\b");
    EXPECT_STREQ(input->m_Caption.c_str(), "Equipo");

    // The first key replaces a selected text; Backspace empties it.
    input->SetTextSelected(true);
    Type(ui, "R");
    EXPECT_STREQ(input->m_Caption.c_str(), "R");
    input->SetTextSelected(true);
    Type(ui, "\b");
    EXPECT_STREQ(input->m_Caption.c_str(), "");
    // A refused key leaves the selection as it was.
    input->m_Caption = "Viejo";
    input->SetTextSelected(true);
    Type(ui, "#");
    EXPECT_STREQ(input->m_Caption.c_str(), "Viejo");
    EXPECT_TRUE(input->m_bTextSelected);

    // The maximum length, with accented capitals added to the set.
    input->SetTextSelected(false);
    input->m_Caption = "";
    input->m_iMaxChars = 4;
    input->AddAllowSet(CQvEUIInputText::ALLOW_ACCENTED_UPPER | CQvEUIInputText::ALLOW_SPACE);
    Type(ui, "\xC1"
             "b c de");
    EXPECT_STREQ(input->m_Caption.c_str(), "\xC1"
                                           "b c");

    // Enter as the window queues it: the key (kind 2) and its character (kind 4).
    ui.m_tUI.QueueKey(2, 0x0D, 0);
    ui.m_tUI.QueueKey(4, 0x0D, 1);
    ui.m_tUI.QueueKey(2, 0x0D, 0x80000000LL);
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(g_iEnter, 1);
    EXPECT_EQ(g_sEntered, "\xC1"
                          "b c");
    EXPECT_STREQ(input->m_Caption.c_str(), "\xC1"
                                           "b c");

    // With the Enter class, Enter types a line break and runs nothing.
    input->m_iMaxChars = 10;
    input->AddAllowSet(CQvEUIInputText::ALLOW_ENTER);
    ui.m_tUI.QueueKey(2, 0x0D, 0);
    ui.m_tUI.QueueKey(4, 0x0D, 1);
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(g_iEnter, 1);
    EXPECT_STREQ(input->m_Caption.c_str(), "\xC1"
                                           "b c\n");

    // Disabled: nothing typed.
    input->SetEnabled(false);
    Type(ui, "z");
    EXPECT_STREQ(input->m_Caption.c_str(), "\xC1"
                                           "b c\n");
}
