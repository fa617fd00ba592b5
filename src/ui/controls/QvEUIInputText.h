// A one-line text input: typed characters (Windows-1252 bytes) are filtered
// by an allowed set of character classes and a maximum length; Enter runs
// OnChangeValue.
#pragma once

#include <cstdint>

#include "ui/QvEUIElement.h"

class CQvEUIInputText : public CQvEUIElement
{
public:
    // Character classes of the allowed set.
    enum EAllow : uint32_t
    {
        ALLOW_DIGITS = 0x1,
        // a to z and "_".
        ALLOW_LOWER = 0x2,
        // A to Z; without ALLOW_LOWER typed letters are turned upper case.
        ALLOW_UPPER = 0x4,
        // Any other printable ASCII character.
        ALLOW_PRINTABLE = 0x8,
        ALLOW_SPACE = 0x10,
        ALLOW_ACCENTED_LOWER = 0x40,
        // Without ALLOW_ACCENTED_LOWER typed accented letters are turned upper case.
        ALLOW_ACCENTED_UPPER = 0x80,
        ALLOW_PUNCTUATION = 0x100,
        ALLOW_SYMBOLS = 0x200,
        // Enter types a line break instead of running OnChangeValue.
        ALLOW_ENTER = 0x400,
        ALLOW_DEFAULT = ALLOW_DIGITS | ALLOW_LOWER | ALLOW_UPPER
    };

    explicit CQvEUIInputText(const char* text = nullptr);
    CQvEUIInputText(float x, float y, float width, float height, const char* text);
    // The default style of inputs: type 6, the text from the caption, the default limits.
    void InitInputText();
    void SetAllowSet(uint32_t mask) { m_uAllowSet = mask; }
    void AddAllowSet(uint32_t mask) { m_uAllowSet |= mask; }
    void RemoveAllowSet(uint32_t mask) { m_uAllowSet &= ~mask; }
    // While set, the next typed character or Backspace first empties the text.
    void SetTextSelected(bool selected) { m_bTextSelected = selected; }
    // The byte as the set lets it be typed (upper-cased where forced); 0 when refused.
    static unsigned char FilterChar(uint32_t allowSet, unsigned char c);
    // Kind 4 typed characters (Backspace 8, Enter 13) and kind 2 Enter, while focused.
    bool OnInput(const SQvEUIInput& input) override;
    // The box, the selection, the text (masked for passwords) and the caret.
    void Draw() override;

    bool m_bPassword = false;
    int32_t m_iMaxChars = 2147483647;
    uint32_t m_uAllowSet = ALLOW_DEFAULT;
    bool m_bTextSelected = false;

private:
    void Type(unsigned char c);
    void Enter();
};
