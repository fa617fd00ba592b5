// A text element: left-aligned, vertically centred, no backdrop.
#pragma once

#include "ui/QvEUIElement.h"

class CQvEUILabel : public CQvEUIElement
{
public:
    explicit CQvEUILabel(const char* text = nullptr);
    CQvEUILabel(float x, float y, float width, float height, const char* text);
    // Answers whether the label can show its text: enabled, with a font.
    bool QueryFlag() const override { return m_bEnabled && GetFont() != nullptr; }
    // The default style of labels.
    void InitLabel();
};

// A tooltip's text: left-aligned and vertically centred in the TrueType font,
// lines of 24, no margins, as wide as the text up to the width and as high
// as the text wrapped there (wrapped only when wider).
CQvEUILabel* QvEUITooltipTextLabel(const char* text, const char* font, int32_t size, const CQvEColor& colour,
                                   float maxWidth);
