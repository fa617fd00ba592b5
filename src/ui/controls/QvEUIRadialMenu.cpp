#include "ui/controls/QvEUIRadialMenu.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvnAnim.h"

namespace {

constexpr float kEdgeMargin = 80.0f;
constexpr float kGrowTime = 0.2f;

} // namespace

float RadialMenuRadius(uint32_t count)
{
    if (count <= 1)
        return 50.0f;
    if (count <= 4)
        return 170.0f;
    return static_cast<float>(std::max(count, 12u)) * 100.0f / (2.0f * std::numbers::pi_v<float>);
}

void ArrangeRadialMenu(const TQvEDArray<CQvEUIElement*>& elements, const CQvEVector2& centre, const CQvEVector2& origin,
                       TQvEDArray<SQvEUIRadialPlacement>* out)
{
    if (out)
        out->SetCount(0);
    const uint32_t count = elements.count;
    if (count == 0)
        return;
    const float radius = RadialMenuRadius(count);
    // The screen in layout units; the circle keeps clear of its edges.
    const float left = g_tLayoutRect.m_fLeft;
    const float top = g_tLayoutRect.m_fTop;
    const float right = g_tLayoutRect.m_fRight;
    const float bottom = g_tLayoutRect.m_fBottom;
    const float margin = radius + kEdgeMargin;
    CQvEVector2 abs(origin.x + centre.x, origin.y + centre.y);
    // A screen too small for the circle keeps it centred.
    abs.x = right - left > 2.0f * margin ? std::clamp(abs.x, left + margin, right - margin) : (left + right) * 0.5f;
    abs.y = bottom - top > 2.0f * margin ? std::clamp(abs.y, top + margin, bottom - margin) : (top + bottom) * 0.5f;
    const CQvEVector2 rel(abs.x - origin.x, abs.y - origin.y);
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        CQvEUIElement* e = elements[i];
        SQvEUIRadialPlacement p;
        p.m_vStart = rel;
        p.m_vCentre = rel;
        p.m_fRadius = radius;
        p.m_fAngle = -std::numbers::pi_v<float> * 0.5f + step * static_cast<float>(i);
        p.m_vEnd = CQvEVector2(rel.x + radius * std::cos(p.m_fAngle), rel.y + radius * std::sin(p.m_fAngle));
        if (out)
            out->Append(p);
        if (!e)
            continue;
        // Centred on its point of the circle, grown from the centre.
        e->m_uPivot = CQvEUIElement::ALIGN_CENTRE;
        e->m_uParentPivot = CQvEUIElement::ALIGN_TOP_LEFT;
        e->m_vPos = p.m_vStart;
        e->StopAnimations();
        QvnAnim::CQvnAnimSequencerParallel* grow = e->AddAnimation();
        grow->Add(QvnAnim::MakeTween(e, QvnAnim::Element::PosX, p.m_vStart.x, p.m_vEnd.x)->SetTime(kGrowTime));
        grow->Add(QvnAnim::MakeTween(e, QvnAnim::Element::PosY, p.m_vStart.y, p.m_vEnd.y)->SetTime(kGrowTime));
    }
}
