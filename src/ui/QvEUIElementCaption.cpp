// Caption operations of the element that lean on its font: shortening to a width.
#include "ui/QvEFont.h"
#include "ui/QvEUIElement.h"

PFNQvEUIFindFont g_pfnQvEUIFindFont = nullptr;

void CQvEUIElement::ShortenCaption(float maxWidth)
{
    if (maxWidth <= 0.0f)
        maxWidth = m_fWidth;
    // Equal widths count as too wide.
    if (GetTextPixelWidth() < maxWidth)
        return;
    if (!m_Caption.EndsWith("..."))
        m_Caption += "...";
    const CQvEFont* font = GetFont();
    while (m_Caption.Length() > 3)
    {
        const float w = font ? font->GetTextWidth(m_Caption.c_str()) * m_fTextScaleX : 0.0f;
        if (w < maxWidth)
            return;
        // One character of the text goes per pass; the ellipsis stays.
        m_Caption = CQvEString(m_Caption, 0, m_Caption.Length() - 4) + "...";
    }
}
