#include "screens/QvnAnimUI.h"

#include "screens/QvnUI.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIImage.h"

namespace QvnAnim::UI {

namespace {

CQvEUIImage& On(CQvEUIElement* element) { return element->GetOrCreateState("on"); }

// The element's centre at c (its pivot kept), scaled by the matrix.
void PlaceCentre(CQvEUIElement* e, const CQvEVector2& start, const CQvEVector2& end, float v, float sx, float sy)
{
    const CQvEVector2 c(start.x + v * (end.x - start.x), start.y + v * (end.y - start.y));
    const uint32_t pivot = e->m_uPivot;
    e->m_uPivot = 4;
    e->m_vPos = c;
    e->m_vPos = e->GetPosForAnchor(pivot);
    e->m_uPivot = pivot;
    QvnUI::Scale(e, sx, sy);
}

} // namespace

void BackgroundColor::Apply(const CQvEColor& v) { QvnUI::SetFlatColour(m_pElement, v); }
void Alpha::Apply(const float& v) { QvnUI::SetAlpha(m_pElement, v); }
void AlphaText::Apply(const float& v) { QvnUI::SetAlphaText(m_pElement, v); }
void AlphaRecursive::Apply(const float& v) { QvnUI::SetAlphaRecursive(m_pElement, v, true); }
void Angle::Apply(const float& v) { QvnUI::SetAngle(m_pElement, v); }
void Color::Apply(const CQvEColor& v) { QvnUI::SetColor(m_pElement, v); }
void ColorText::Apply(const CQvEColor& v) { QvnUI::SetTextColor(m_pElement, v); }
void GlowColor::Apply(const CQvEColor& v) { On(m_pElement).m_tTextGlowColor = v; }
void GlowSize::Apply(const float& v) { On(m_pElement).m_fTextGlowSize = v; }
void Blur::Apply(const float& v) { On(m_pElement).m_fBlur = v < 0.0f ? 0.0f : v; }
void PosX::Apply(const float& v) { m_pElement->m_vPos.x = v; }
void PosY::Apply(const float& v) { m_pElement->m_vPos.y = v; }
void Pos::Apply(const CQvEVector2& v) { m_pElement->m_vPos = v; }
void AbsPos::Apply(const CQvEVector2& v) { m_pElement->SetAbsPosition(v, 0, 0); }

void PosMouse::Apply(const float& v)
{
    const CQvEVector2 p = m_pElement->GetAbsPosition(m_pElement->m_uPivot);
    const CQvEVector2 mouse = g_pQvEUI ? g_pQvEUI->m_vMouse : p;
    m_pElement->SetAbsPosition(CQvEVector2(p.x + v * (mouse.x - p.x), p.y + v * (mouse.y - p.y)), 0, 0);
}

void Dimensions::Apply(const CQvEVector2& v)
{
    m_pElement->m_fWidth = v.x;
    m_pElement->m_fHeight = v.y;
}

void DimensionAndPos::Apply(const CQvEVector4& v)
{
    m_pElement->m_vPos = CQvEVector2(v.x, v.y);
    m_pElement->m_fWidth = v.z;
    m_pElement->m_fHeight = v.w;
}

void Scale::Apply(const float& v) { QvnUI::Scale(m_pElement, v, v); }

void QvnPos::Apply(const CQvEVector2& v) { QvnUI::SetPositionWithPivot(m_pElement, v, m_uPivot); }

void Width::Apply(const float& v)
{
    if (m_bKeepCentre)
        m_pElement->m_vPos.x += (m_pElement->m_fWidth - v) * 0.5f;
    m_pElement->m_fWidth = v;
}

void Height::Apply(const float& v)
{
    if (m_bKeepCentre)
        m_pElement->m_vPos.y += (m_pElement->m_fHeight - v) * 0.5f;
    m_pElement->m_fHeight = v;
}

void TranslateAndScaleX::Apply(const float& v) { PlaceCentre(m_pElement, m_vStart, m_vEnd, v, v, 1.0f); }

void TranslateAndScaleY::Apply(const float& v) { PlaceCentre(m_pElement, m_vStart, m_vEnd, v, 1.0f, v); }

void TranslateAndScaleAbs::Apply(const float& v)
{
    const CQvEVector2 c(m_vStart.x + v * (m_vEnd.x - m_vStart.x), m_vStart.y + v * (m_vEnd.y - m_vStart.y));
    m_pElement->SetAbsPosition(c, 4, 0);
    m_pElement->SetAbsPositionTopLeft(m_pElement->GetAbsPosition(0));
    QvnUI::Scale(m_pElement, v, v);
}

} // namespace QvnAnim::UI
