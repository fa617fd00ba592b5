#include "ui/QvEUIIcon.h"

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
        uint32_t width = 0, height = 0, bits = 0, last = 0;
        double bytes = 0.0;
        bool cube = false;
        on.m_arrFrames[0].m_tTexture.GetInfo(width, height, bits, last, bytes, cube);
        const CQvEBox2& part = on.m_arrFrames[0].m_tTexRect;
        m_fWidth = static_cast<float>(width) * (part.max.x - part.min.x);
        m_fHeight = static_cast<float>(height) * (part.max.y - part.min.y);
    }
}

void CQvEUIIcon::SetTexture(const CQvETexture& texture)
{
    CQvEUIImage& on = GetOrCreateState("on");
    on.GetFrame(0).m_tTexture = texture;
    InitIcon();
}
