#include "ui/QvEUIFrame.h"

#include <cfloat>

#include "core/QvETrace.h"

CQvEUIFrame::CQvEUIFrame() : CQvEUIElement(TYPE_FRAME) { InitFrame(); }

CQvEUIFrame::CQvEUIFrame(float x, float y, float width, float height, const char* name)
    : CQvEUIElement(x, y, width, height, nullptr, TYPE_FRAME)
{
    InitFrame();
    m_Name = name ? name : "";
}

CQvEUIFrame::CQvEUIFrame(float x, float y, const CQvETexture& texture, const CQvEColor& colour)
    : CQvEUIElement(x, y, 0.0f, 0.0f, nullptr, TYPE_FRAME)
{
    InitFrame();
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::PAINT_BITMAP;
    on.m_tColorFill = colour;
    on.GetFrame(0).m_tTexture = texture;
    uint32_t width = 0, height = 0, bits = 0, last = 0;
    double bytes = 0.0;
    bool cube = false;
    texture.GetInfo(width, height, bits, last, bytes, cube);
    if (width == 0 || height == 0)
        TracePrintf("Marco sin tamaño de textura: [%s]", texture.GetName());
    m_fWidth = static_cast<float>(width);
    m_fHeight = static_cast<float>(height);
}

void CQvEUIFrame::InitFrame()
{
    m_iType = TYPE_FRAME;
    m_uFlags |= FLAG_CLIP_CHILDREN;
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f);
    on.m_tColorBorder = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f);
}

CQvEBox2 CQvEUIFrame::GetClipBox() const
{
    if (m_uFlags & FLAG_CLIP_CHILDREN)
        return GetAbsBox();
    return CQvEBox2(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX);
}

void CQvEUIFrame::SetElement(const CQvEUIElement* element)
{
    if (!element || !element->m_pParent || !m_pParent)
        return;
    m_uPivot = m_uParentPivot = 0;
    m_vPos = element->GetAbsPosition(0) - m_pParent->GetAbsPosition(0);
    m_fWidth = element->m_fWidth;
    m_fHeight = element->m_fHeight;
}
