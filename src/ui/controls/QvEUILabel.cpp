#include "ui/controls/QvEUILabel.h"

#include <algorithm>

CQvEUILabel::CQvEUILabel(const char* text) : CQvEUIElement(TYPE_LABEL)
{
    InitLabel();
    SetCaption(text);
}

CQvEUILabel::CQvEUILabel(float x, float y, float width, float height, const char* text)
    : CQvEUIElement(x, y, width, height, nullptr, TYPE_LABEL)
{
    InitLabel();
    SetCaption(text);
}

void CQvEUILabel::InitLabel()
{
    m_iType = TYPE_LABEL;
    m_uTextGravityX = GRAVITY_LEFT;
    m_uTextGravityY = GRAVITY_CENTRE;
}

CQvEUILabel* QvEUITooltipTextLabel(const char* text, const char* font, int32_t size, const CQvEColor& colour,
                                   float maxWidth)
{
    auto* label = new CQvEUILabel(text);
    label->m_uTextGravityX = CQvEUIElement::GRAVITY_LEFT;
    label->m_uTextGravityY = CQvEUIElement::GRAVITY_CENTRE;
    label->SetTextParamsTtf(font, size, colour);
    label->m_fLineHeight = 24.0f;
    for (float& margin : label->m_aPadding)
        margin = 0.0f;
    const float textWidth = label->GetTextPixelWidth() * label->m_fTextScaleX;
    float w = 0.0f, h = 0.0f;
    // The height of the text wrapped at the widest a tooltip gets.
    label->m_bCaptionWrap = true;
    label->m_fWidth = label->m_fTextScaleX > 0.0f ? maxWidth / label->m_fTextScaleX : maxWidth;
    label->MeasureCaption(w, h, label->m_Caption.c_str(), label->GetFont());
    label->m_fWidth = std::min(textWidth, maxWidth);
    label->m_fHeight = h;
    // A text that fits on one line is never broken again at its own width.
    label->m_bCaptionWrap = textWidth > maxWidth;
    return label;
}
