#include "screens/widgets/inputs/QvnUISlider.h"

#include "effects/QvEEffect.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/QvEUIFrame.h"

namespace {
int32_t s_iSliderType = -1;
CQvEUIElement* MakeSlider()
{
    auto* slider = new CQvnUISlider;
    slider->SetRange(0.0f, 1.0f, 0.0f);
    return slider;
}
} // namespace

CQvEUIElement* CopySlider(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUISlider&>(source);
    // The copy builds parts of its own and takes the range, the value and the drag.
    auto* copy = new CQvnUISlider;
    copy->m_vPos = from.m_vPos;
    copy->m_uPivot = from.m_uPivot;
    copy->m_uParentPivot = from.m_uParentPivot;
    copy->m_fMinimum = from.m_fMinimum;
    copy->m_fMaximum = from.m_fMaximum;
    copy->Set(from.m_fValue, false);
    copy->m_bDragging = from.m_bDragging;
    return copy;
}

int32_t CQvnUISlider::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iSliderType, "CQvnUISlider", &MakeSlider, &CopySlider);
}

CQvnUISlider::CQvnUISlider(const CQvEColor& fill) { Init(fill); }

void CQvnUISlider::Init(const CQvEColor& fill)
{
    GetTypeId();
    m_fMinimum = m_fMaximum = m_fValue = 0.0f;
    m_bDragging = false;
    const CQvEColor white(1.0f, 1.0f, 1.0f, 1.0f);
    QvnUI::SetImageAndSize(this, "on", "general\\slider", white);

    m_pFill = new CQvEUIFrame(0.0f, 0.0f, m_fWidth, m_fHeight, "");
    m_pFill->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    m_pFill->m_uFlags |= FLAG_CLIP_CHILDREN;
    auto* fillImage = new CQvEUIElement(0.0f, 0.0f, 0.0f, 0.0f, "");
    QvnUI::SetImageAndSize(fillImage, "on", "general\\slider_on", fill);
    fillImage->SetEnabled(false);
    m_pFill->AddElement(fillImage);
    m_pFill->SetEnabled(false);
    AddElement(m_pFill);

    m_pKnob = new CQvEUIElement(0.0f, 0.0f, 6.0f, 22.0f, "");
    const struct
    {
        const char* state;
        CQvEColor colour;
    } looks[] = {{"on", CQvEColor(0.596078f, 0.192157f, 0.07451f, 1.0f)},
                 {"over", CQvEColor(0.784314f, 0.294118f, 0.101961f, 1.0f)}};
    for (const auto& look : looks)
        SetBoxLook(*m_pKnob, look.state, look.colour, white, 0, white);
    m_pKnob->SetImagesOnOverOff("on", "over", "on");
    QvnUI::SetPositionWithPivot(m_pKnob, 0.0f, m_fHeight * 0.5f, ALIGN_CENTRE);
    m_pKnob->SetEnabled(true);
    SetCallbackSlot(OnLeftButtonPress, &OnPress, this);
    m_pKnob->SetCallbackSlot(OnLeftButtonPress, &OnPress, this);
    AddElement(m_pKnob);
    SetEnabled(true);
}

void CQvnUISlider::SetRange(float minimum, float maximum, float value)
{
    m_fMinimum = minimum;
    m_fMaximum = maximum;
    Set(value, true);
}

void CQvnUISlider::Set(float value, bool notify)
{
    // The upper end first: an inverted range settles on the minimum.
    value = value > m_fMaximum ? m_fMaximum : value;
    value = value < m_fMinimum ? m_fMinimum : value;
    m_fValue = value;
    const float range = m_fMaximum - m_fMinimum;
    // An empty range has no position: the slider shows its minimum at the left edge.
    const float x = range > 0.0f ? m_fWidth * (m_fValue - m_fMinimum) / range : 0.0f;
    if (m_pKnob)
        QvnUI::SetPositionWithPivot(m_pKnob, x, m_fHeight * 0.5f, ALIGN_CENTRE);
    if (m_pFill)
        m_pFill->m_fWidth = x;
    if (notify)
        FireEvent(OnChangeValue);
}

void CQvnUISlider::OnPress(CQvEUIElement*, void* slider) { static_cast<CQvnUISlider*>(slider)->m_bDragging = true; }

void CQvnUISlider::FrameMove(float dt)
{
    CQvEUIElement::FrameMove(dt);
    if (!m_bDragging || !g_pQvEUI)
        return;
    float x = g_pQvEUI->m_vMouse.x - GetAbsPosition().x;
    x = x > m_fWidth ? m_fWidth : x;
    x = x < 0.0f ? 0.0f : x;
    const CQvEUIElementRef alive(this);
    Set(m_fWidth > 0.0f ? m_fMinimum + (m_fMaximum - m_fMinimum) * x / m_fWidth : m_fMinimum, true);
    if (!alive.Get() || g_pQvEUI->m_bLeftDown)
        return;
    m_bDragging = false;
    if (!m_aCallbacks[OnLeftButtonRelease].function || !m_bEventsEnabled)
        return;
    if (m_sClickSound.Length() > 0)
        PlaySound(m_sClickSound.c_str());
    FireEvent(OnLeftButtonRelease);
}

bool CQvnUISlider::OnInput(const SQvEUIInput& input)
{
    // The drag's own update reports the release: the engine's click would report it twice.
    return m_bDragging && input.m_iKind == 1 && input.m_uKey == 0 && input.m_uFlags == 0;
}
