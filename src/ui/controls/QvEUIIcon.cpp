#include "ui/controls/QvEUIIcon.h"

CQvEUIIcon::CQvEUIIcon() : CQvEUIElement(TYPE_ICON) { InitIcon(); }

CQvEUIIcon::CQvEUIIcon(float x, float y, float width, float height, const char* caption)
    : CQvEUIElement(x, y, width, height, caption, TYPE_ICON)
{
    InitIcon();
}

void CQvEUIIcon::InitIcon()
{
    m_iType = TYPE_ICON;
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::PAINT_BITMAP;
    if ((m_fWidth == 0.0f || m_fHeight == 0.0f) && on.HasTexture())
    {
        m_fWidth = on.GetWidth();
        m_fHeight = on.GetHeight();
    }
}

void CQvEUIIcon::SetTexture(const CQvETexture& texture)
{
    CQvEUIImage& on = GetOrCreateState("on");
    on.GetFrame(0).m_tTexture = texture;
    InitIcon();
}
