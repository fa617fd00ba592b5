#include "screens/widgets/QvnUIProgressGradient.h"

#include <cmath>

#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"

namespace {

constexpr float kBoxWidth = 80.0f;
constexpr float kBoxHeight = 16.0f;
constexpr float kGradientSeconds = 0.8f;
const CQvEColor kBox(0.172549f, 0.5333334f, 0.0f, 1.0f);
const CQvEColor kBase(0.3333333f, 0.9921569f, 0.0f, 1.0f);

int32_t s_iGradientType = -1;

CQvEColor Towards(const CQvEColor& from, const CQvEColor& to, float f)
{
    return CQvEColor(from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f, from.b + (to.b - from.b) * f,
                     from.a + (to.a - from.a) * f);
}

CQvEUIElement* MakeGradient() { return new CQvnUIProgressGradient; }

} // namespace

CQvEUIElement* CopyProgressGradient(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUIProgressGradient&>(source);
    auto* copy = new CQvnUIProgressGradient(from.GetMaxValue());
    copy->m_vPos = from.m_vPos;
    copy->m_uPivot = from.m_uPivot;
    copy->m_uParentPivot = from.m_uParentPivot;
    copy->SetValue(from.GetValue(), false);
    return copy;
}

int32_t CQvnUIProgressGradient::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iGradientType, "CQvnUIProgressGradient", &MakeGradient, &CopyProgressGradient);
}

CQvnUIProgressGradient::CQvnUIProgressGradient(float maximum) : m_fMaxValue(maximum) { Init(); }

void CQvnUIProgressGradient::Init()
{
    GetTypeId();
    m_fWidth = kBoxWidth;
    m_fHeight = kBoxHeight;
    QvnUI::SetFlatColour(this, kBox);
    m_pBar = new CQvEUIElement(0.0f, 0.0f, BarWidth(m_fValue), kBoxHeight, "");
    QvnUI::SetFlatColour(m_pBar, kBase);
    m_pBar->SetEnabled(false);
    AddElement(m_pBar);
}

float CQvnUIProgressGradient::BarWidth(float value) const
{
    // A maximum of 0 has no share to show: an empty bar rather than a division by zero.
    return m_fMaxValue > 0.0f ? value / m_fMaxValue * m_fWidth : 0.0f;
}

void CQvnUIProgressGradient::SetLabelText(float v)
{
    if (CQvEUIElement* label = m_tAttachedLabel.Get())
        label->m_Caption = CQvEString::FromFormat("%2d", static_cast<int32_t>(std::lround(v * 100.0f)));
}

void CQvnUIProgressGradient::SetValue(float value, bool animate)
{
    if (value < 0.0f)
        value = 0.0f;
    if (value > m_fMaxValue)
        value = m_fMaxValue;
    const float width = BarWidth(value);
    if (!animate)
    {
        m_pBar->m_fWidth = width;
        SetLabelText(value);
        m_fValue = value;
        return;
    }
    const CQvEColor flash = value > m_fValue   ? Towards(kBase, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f), 0.75f)
                            : value < m_fValue ? Towards(kBase, CQvEColor(1.0f, 0.0f, 0.0f, 1.0f), 0.65f)
                                               : kBase;
    StopAnimations();
    const QvnAnim::SCubicBezier easing;
    const CQvEUIImage* on = m_pBar->GetState("on");
    const CQvEColor current = on ? on->m_tColorFill : kBase;
    auto* all = QvnAnim::CQvnAnimSequencerParallel::Create();
    all->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::Width(m_pBar, false), m_pBar->m_fWidth, width, easing)
                 ->SetTime(kGradientSeconds));
    all->Add(QvnAnim::MakeTween<float>(AnimAttachedLabel(this), m_fValue, value, easing)->SetTime(kGradientSeconds));
    auto* flashing = QvnAnim::CQvnAnimSequencerSequencial::Create();
    const QvnAnim::UI::BackgroundColor colour(m_pBar);
    flashing->Add(QvnAnim::MakeTween<CQvEColor>(colour, current, flash, easing)->SetTime(kGradientSeconds / 3.0f));
    flashing->Add(QvnAnim::MakeWait(kGradientSeconds / 3.0f));
    flashing->Add(QvnAnim::MakeTween<CQvEColor>(colour, flash, kBase, easing)->SetTime(kGradientSeconds / 3.0f));
    all->Add(flashing);
    AddAnimation(all);
    m_fValue = value;
}

void CQvnUIProgressGradient::SetMaxValue(float maximum, bool animate)
{
    m_fMaxValue = maximum;
    SetValue(m_fValue, animate);
}
