#include "platform/gwen/Gwen.h"

namespace Gwen {

String Utility::UnicodeToString(const UnicodeString& text)
{
    String out;
    out.reserve(text.size());
    for (wchar_t c : text)
        out.push_back(c >= 0 && c <= 255 ? static_cast<char>(c) : '?');
    return out;
}

UnicodeString Utility::StringToUnicode(const String& text)
{
    UnicodeString out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return out;
}

namespace Renderer {

Base::Base() = default;
Base::~Base() = default;

void Base::DrawTexturedRect(Texture*, Rect rect, float, float, float, float) { DrawFilledRect(rect); }

void Base::DrawMissingImage(Rect rect) { DrawFilledRect(rect); }

void Base::RenderText(Font* font, Point pos, const String& text)
{
    RenderText(font, pos, Utility::StringToUnicode(text));
}

void Base::RenderText(Font* font, Point pos, const UnicodeString& text)
{
    // Without a text renderer every character is a small filled box.
    const int size = font ? static_cast<int>(font->size) : 10;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != L' ')
            DrawFilledRect(Rect(pos.x + static_cast<int>(i) * size, pos.y, size - 1, size));
}

Point Base::MeasureText(Font* font, const String& text) { return MeasureText(font, Utility::StringToUnicode(text)); }

Point Base::MeasureText(Font* font, const UnicodeString& text)
{
    const int size = font ? static_cast<int>(font->size) : 10;
    return Point(static_cast<int>(text.size()) * size, size);
}

void Base::DrawLinedRect(Rect rect)
{
    DrawFilledRect(Rect(rect.x, rect.y, rect.w, 1));
    DrawFilledRect(Rect(rect.x, rect.y + rect.h - 1, rect.w, 1));
    DrawFilledRect(Rect(rect.x, rect.y, 1, rect.h));
    DrawFilledRect(Rect(rect.x + rect.w - 1, rect.y, 1, rect.h));
}

void Base::DrawPixel(int x, int y) { DrawFilledRect(Rect(x, y, 1, 1)); }

void Base::DrawShavedCornerRect(Rect rect, bool slight)
{
    // The four edges without their corner pixels.
    const int cut = slight ? 1 : 2;
    DrawFilledRect(Rect(rect.x + cut, rect.y, rect.w - cut * 2, 1));
    DrawFilledRect(Rect(rect.x + cut, rect.y + rect.h - 1, rect.w - cut * 2, 1));
    DrawFilledRect(Rect(rect.x, rect.y + cut, 1, rect.h - cut * 2));
    DrawFilledRect(Rect(rect.x + rect.w - 1, rect.y + cut, 1, rect.h - cut * 2));
}

void Base::Translate(int& x, int& y)
{
    x = static_cast<int>(static_cast<float>(x + m_RenderOffset.x) * m_fScale);
    y = static_cast<int>(static_cast<float>(y + m_RenderOffset.y) * m_fScale);
}

void Base::Translate(Rect& rect)
{
    Translate(rect.x, rect.y);
    rect.w = static_cast<int>(static_cast<float>(rect.w) * m_fScale);
    rect.h = static_cast<int>(static_cast<float>(rect.h) * m_fScale);
}

void Base::AddRenderOffset(const Rect& offset)
{
    m_RenderOffset.x += offset.x;
    m_RenderOffset.y += offset.y;
}

} // namespace Renderer

namespace Skin {

TexturedBase::~TexturedBase()
{
    if (m_Render)
        m_Render->FreeTexture(&m_Texture);
}

void TexturedBase::Init(const String& textureName)
{
    m_Texture.name = Utility::StringToUnicode(textureName);
    if (m_Render)
        m_Render->LoadTexture(&m_Texture);
}

} // namespace Skin

} // namespace Gwen
