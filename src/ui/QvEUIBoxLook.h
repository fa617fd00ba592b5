// The plain-box look of the engine's controls until the interface's default
// styles replace it: a visual state filled with a colour and outlined.
#pragma once

#include "ui/QvEUIElement.h"

// The state (made when missing) painted as a filled, outlined box with its text colour.
inline CQvEUIImage& SetBoxLook(CQvEUIElement& element, const char* state, const CQvEColor& fill,
                               const CQvEColor& border, int32_t borderWidth, const CQvEColor& text)
{
    CQvEUIImage& image = element.GetOrCreateState(state);
    image.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
    image.m_tColorFill = fill;
    image.m_tColorBorder = border;
    image.m_iBorderWidth = borderWidth;
    image.m_tTextColor = text;
    return image;
}

// A filled box of one colour, border included, as a free-standing image.
inline CQvEUIImage FilledBoxImage(const CQvEColor& colour)
{
    CQvEUIImage image;
    image.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
    image.m_tColorFill = colour;
    image.m_tColorBorder = colour;
    return image;
}
