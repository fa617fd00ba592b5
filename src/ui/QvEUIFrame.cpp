#include "ui/QvEUIFrame.h"

#include <algorithm>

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

// --- scroll bars ---

CQvEUIScrollBar* CQvEUIFrame::GetScrollBar(bool vertical) const
{
    return static_cast<CQvEUIScrollBar*>((vertical ? m_tScrollV : m_tScrollH).Get());
}

void CQvEUIFrame::UpdateScrollBars(bool vertical, bool horizontal, float thickness, float margin)
{
    const CQvEUIElement* bars[2] = {GetScrollBar(true), GetScrollBar(false)};
    // The content's extent as laid out, before any scrolling.
    float right = 0.0f;
    float bottom = 0.0f;
    for (uint32_t i = 0; i < m_aChildren.count; ++i)
    {
        const CQvEUIElement* child = m_aChildren[i];
        if (child == bars[0] || child == bars[1] || !child->m_bVisible)
            continue;
        const CQvEVector2 topLeft = child->m_vPos - PivotOffset(child->m_uPivot, child->m_fWidth, child->m_fHeight) +
                                    PivotOffset(child->m_uParentPivot, m_fWidth, m_fHeight);
        right = std::max(right, topLeft.x + child->m_fWidth);
        bottom = std::max(bottom, topLeft.y + child->m_fHeight);
    }
    auto place = [&](CQvEUIElementRef& ref, bool need, bool isVertical, float extent, float page) {
        auto* bar = static_cast<CQvEUIScrollBar*>(ref.Get());
        if (!need)
        {
            if (bar)
            {
                bar->m_fPosition = 0.0f;
                bar->SetVisible(false);
                bar->SetEnabled(false);
            }
            return;
        }
        if (!bar)
        {
            bar = new CQvEUIScrollBar(0.0f, 0.0f, 0.0f, 0.0f, isVertical);
            bar->m_Name = isVertical ? "scroll_v" : "scroll_h";
            bar->SetCallbackSlot(OnChangeValue, &CQvEUIFrame::OnScroll, this);
            // Drawn and hit above the content.
            bar->ZDelta = 1.0f;
            AddElement(bar);
            ref = CQvEUIElementRef(bar);
        }
        bar->m_uPivot = bar->m_uParentPivot = ALIGN_TOP_LEFT;
        bar->m_vPos = isVertical ? CQvEVector2(m_fWidth - thickness, 0.0f) : CQvEVector2(0.0f, m_fHeight - thickness);
        bar->m_fWidth = isVertical ? thickness : m_fWidth;
        bar->m_fHeight = isVertical ? m_fHeight : thickness;
        bar->SetRange(0.0f, extent + margin, page, 1.0f);
        bar->SetVisible(true);
        bar->SetEnabled(true);
    };
    place(m_tScrollV, vertical && bottom > m_fHeight, true, bottom, m_fHeight);
    place(m_tScrollH, horizontal && right > m_fWidth, false, right, m_fWidth);
    OnScroll(nullptr, this);
}

void CQvEUIFrame::HideScrollBars()
{
    for (CQvEUIScrollBar* bar : {GetScrollBar(true), GetScrollBar(false)})
        if (bar)
        {
            bar->SetVisible(false);
            bar->SetEnabled(false);
        }
}

void CQvEUIFrame::OnScroll(CQvEUIElement*, void* userData)
{
    auto* frame = static_cast<CQvEUIFrame*>(userData);
    const CQvEUIScrollBar* v = frame->GetScrollBar(true);
    const CQvEUIScrollBar* h = frame->GetScrollBar(false);
    const float dx = h && h->m_bVisible ? h->m_fPosition : 0.0f;
    const float dy = v && v->m_bVisible ? v->m_fPosition : 0.0f;
    for (uint32_t i = 0; i < frame->m_aChildren.count; ++i)
    {
        CQvEUIElement* child = frame->m_aChildren[i];
        if (child != v && child != h)
            child->m_vOffset = CQvEVector2(-dx, -dy);
    }
}
