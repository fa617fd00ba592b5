#include "ui/QvEUILabel.h"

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
