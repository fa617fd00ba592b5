#include "ui/controls/QvEUIInputText.h"

#include <algorithm>
#include <string>
#include <utility>

#include "render/QvE2DTools.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"

namespace {

constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kEnter = 0x0D;

bool IsAccentedLower(unsigned char c)
{
    return c == 0x9A || c == 0x9C || c == 0x9E || c == 0xDF || (c >= 0xE0 && c != 0xF7);
}

bool IsAccentedUpper(unsigned char c)
{
    return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

// The Windows-1252 capital of an accented small letter; ß has none.
unsigned char AccentedUpper(unsigned char c)
{
    switch (c)
    {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    case 0xDF: return c;
    default: return static_cast<unsigned char>(c - 0x20);
    }
}

bool IsPunctuation(unsigned char c)
{
    switch (c)
    {
    case '.':
    case ',':
    case ';':
    case ':':
    case '!':
    case '?':
    case '\'':
    case '"':
    case '(':
    case ')':
    case '-':
    case 0xA1:
    case 0xBF:
    case 0xAB:
    case 0xBB:
    case 0x91:
    case 0x92:
    case 0x93:
    case 0x94:
    case 0x96:
    case 0x97:
    case 0x85: return true;
    default: return false;
    }
}

// Bytes that Windows-1252 leaves undefined, and the no-break space.
bool IsUndefined(unsigned char c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || c == 0xA0; }

} // namespace

CQvEUIInputText::CQvEUIInputText(const char* text) : CQvEUIElement(TYPE_INPUT_TEXT)
{
    SetCaption(text);
    InitInputText();
}

CQvEUIInputText::CQvEUIInputText(float x, float y, float width, float height, const char* text)
    : CQvEUIElement(x, y, width, height, nullptr, TYPE_INPUT_TEXT)
{
    SetCaption(text);
    InitInputText();
}

void CQvEUIInputText::InitInputText()
{
    m_iType = TYPE_INPUT_TEXT;
    m_uTextGravityX = GRAVITY_LEFT;
    m_uTextGravityY = GRAVITY_CENTRE;
    m_aPadding[0] = 6.0f;
    m_bPassword = false;
    m_iMaxChars = 2147483647;
    m_uAllowSet = ALLOW_DEFAULT;
    m_bTextSelected = false;
    const struct
    {
        const char* name;
        CQvEColor fill, border;
    } looks[] = {
        {"on", CQvEColor(0.05f, 0.06f, 0.10f, 1.0f), CQvEColor(0.50f, 0.55f, 0.65f, 1.0f)},
        {"over", CQvEColor(0.08f, 0.10f, 0.16f, 1.0f), CQvEColor(0.75f, 0.80f, 0.90f, 1.0f)},
        {"off", CQvEColor(0.15f, 0.15f, 0.17f, 1.0f), CQvEColor(0.35f, 0.35f, 0.37f, 1.0f)},
        {"selection", CQvEColor(0.20f, 0.40f, 0.85f, 1.0f), CQvEColor(0.0f, 0.0f, 0.0f, 0.0f)},
    };
    for (const auto& look : looks)
        SetBoxLook(*this, look.name, look.fill, look.border, 1, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    SetImagesOnOverOff("on", "over", "off");
}

unsigned char CQvEUIInputText::FilterChar(uint32_t allowSet, unsigned char c)
{
    if (c >= 'a' && c <= 'z' && !(allowSet & ALLOW_LOWER) && (allowSet & ALLOW_UPPER))
        c = static_cast<unsigned char>(c - 'a' + 'A');
    else if (IsAccentedLower(c) && !(allowSet & ALLOW_ACCENTED_LOWER) && (allowSet & ALLOW_ACCENTED_UPPER))
        c = AccentedUpper(c);

    if (c < 0x20 || c == 0x7F || IsUndefined(c))
        return 0;
    bool allowed = false;
    if (c >= '0' && c <= '9')
        allowed = allowSet & (ALLOW_DIGITS | ALLOW_PRINTABLE);
    else if ((c >= 'a' && c <= 'z') || c == '_')
        allowed = allowSet & (ALLOW_LOWER | ALLOW_PRINTABLE);
    else if (c >= 'A' && c <= 'Z')
        allowed = allowSet & (ALLOW_UPPER | ALLOW_PRINTABLE);
    else if (c == ' ')
        allowed = allowSet & ALLOW_SPACE;
    else if (IsAccentedLower(c))
        allowed = allowSet & ALLOW_ACCENTED_LOWER;
    else if (IsAccentedUpper(c))
        allowed = allowSet & ALLOW_ACCENTED_UPPER;
    else if (IsPunctuation(c))
        allowed = allowSet & (ALLOW_PUNCTUATION | (c < 0x80 ? ALLOW_PRINTABLE : 0u));
    else
        allowed = allowSet & (ALLOW_SYMBOLS | (c < 0x80 ? ALLOW_PRINTABLE : 0u));
    return allowed ? c : 0;
}

void CQvEUIInputText::Type(unsigned char c)
{
    if (c == kBackspace)
    {
        if (m_bTextSelected)
            m_Caption.Clear();
        else if (m_Caption.Length() > 0)
            m_Caption = CQvEString(m_Caption, 0, m_Caption.Length() - 1);
        m_bTextSelected = false;
        return;
    }
    if (c == kEnter)
    {
        // A line break only where the set allows Enter; otherwise Enter came as a key.
        if (!(m_uAllowSet & ALLOW_ENTER))
            return;
    }
    else if ((c = FilterChar(m_uAllowSet, c)) == 0)
        return;
    if (m_bTextSelected)
        m_Caption.Clear();
    m_bTextSelected = false;
    if (static_cast<int64_t>(m_Caption.Length()) >= m_iMaxChars)
        return;
    const char text[2] = {c == kEnter ? '\n' : static_cast<char>(c), 0};
    m_Caption += text;
}

void CQvEUIInputText::Enter()
{
    if (m_uAllowSet & ALLOW_ENTER)
        return;
    m_bTextSelected = false;
    FireEvent(OnChangeValue);
}

bool CQvEUIInputText::OnInput(const SQvEUIInput& input)
{
    if (!m_bEnabled || !IsFocusOnMe())
        return false;
    if (input.m_iKind == 4)
    {
        Type(input.m_uKey);
        return true;
    }
    if (input.m_iKind == 2 && input.m_uKey == kEnter)
    {
        if (input.m_uFlags == 0)
            Enter();
        return true;
    }
    return false;
}

void CQvEUIInputText::Draw()
{
    const CQvEBox2 box = GetAbsBox();
    const float alpha = GetAlphaInHierarchy();
    const CQvEUIImage* image = GetCurrentState();
    if (image)
        DrawImageIn(*image, box, alpha);
    const CQvEString shown = m_bPassword ? CQvEString(std::string(m_Caption.Length(), '*').c_str()) : m_Caption;
    const CQvEFont* font = GetFont();
    // The caption drawn is what the user may see of the text: one line.
    CQvEString text = shown;
    text.Replace("\n", " ");
    const float textWidth = font ? font->GetTextWidth(text.c_str()) * m_fTextScaleX : 0.0f;
    const float left = box.min.x + m_aPadding[0];
    const float right = box.max.x - m_aPadding[2];
    // A text wider than the field scrolls left so that its end and the caret after it show; what lies
    // beyond the field's edges is cut.
    constexpr float kCaretRoom = 4.0f;
    const bool scrolled = textWidth + kCaretRoom > right - left;
    const float shift = scrolled ? textWidth + kCaretRoom - (right - left) : 0.0f;
    // Where the text starts: as the caption's gravity places it while it fits, at the left edge once it scrolls.
    float start = left;
    if (!scrolled && (m_uTextGravityX & GRAVITY_RIGHT))
        start = right - textWidth;
    else if (!scrolled && !(m_uTextGravityX & GRAVITY_LEFT))
        start = (left + right - textWidth) * 0.5f;
    start -= shift;
    if (m_bTextSelected && shown.Length() > 0)
        if (const CQvEUIImage* selection = GetState("selection"))
            DrawImageIn(
                *selection,
                CQvEBox2(std::max(start, left), box.min.y + 3.0f, std::min(start + textWidth, right), box.max.y - 3.0f),
                alpha);
    CQvEColor colour = image ? image->m_tTextColor : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    colour.a *= alpha;
    if (g_pQvEUI && scrolled)
    {
        const CQvEVector2 a = g_pQvEUI->LayoutToPixels(left, box.min.y);
        const CQvEVector2 b = g_pQvEUI->LayoutToPixels(right, box.max.y);
        const float clip[4] = {a.x, a.y, b.x, b.y};
        CQvEFont::SetClip(clip);
    }
    const uint32_t gravity = m_uTextGravityX;
    m_uTextGravityX = GRAVITY_LEFT;
    std::swap(text, m_Caption);
    DrawCaption(CQvEBox2(start - m_aPadding[0], box.min.y, start + textWidth + m_aPadding[2], box.max.y), colour);
    std::swap(text, m_Caption);
    m_uTextGravityX = gravity;
    CQvEFont::SetClip(nullptr);
    if (IsFocusOnMe() && g_pQvEUI)
    {
        // The caret after the text.
        const float caret = std::min(start + textWidth + 1.0f, right - 2.0f);
        const CQvEVector2 a = g_pQvEUI->LayoutToPixels(caret, box.min.y + 5.0f);
        const CQvEVector2 b = g_pQvEUI->LayoutToPixels(caret + 2.0f, box.max.y - 5.0f);
        const uint32_t c = colour.ToARGB();
        g_t2DTools.AddRect(a.x, a.y, b.x, b.y, c, c, c, c, true);
    }
}
