#include "screens/widgets/QvnUIScrollFrame.h"

#include <cmath>

#include "core/InputEngine.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

// DirectInput codes of the arrow keys.
constexpr int kKeyUp = 0xC8;
constexpr int kKeyDown = 0xD0;
constexpr float kHoverTime = 0.125f;

// The hover tweens' easing.
QvnAnim::SCubicBezier HoverCurve()
{
    QvnAnim::SCubicBezier curve;
    curve.x0 = 0.006666667f;
    curve.y0 = 0.006666667f;
    curve.x1 = 0.75f;
    curve.y1 = 0.9633334f;
    curve.x2 = 0.9033334f;
    curve.y2 = 0.9566667f;
    curve.x3 = 1.0f;
    curve.y3 = 1.0f;
    return curve;
}

// Stops what runs on the element and hands it the new animation.
void Restart(CQvEUIElement* element, QvnAnim::CQvnAnimSequencer* animation)
{
    element->StopAnimations();
    if (animation)
        element->AddAnimation()->Add(animation->SetTime(kHoverTime));
}

QvnAnim::CQvnAnimSequencer* SizeTween(CQvEUIElement* element, bool width, float from, float to)
{
    const QvnAnim::SCubicBezier curve = HoverCurve();
    if (width)
        return QvnAnim::MakeTween<float>(QvnAnim::UI::Width(element, true), from, to, curve);
    return QvnAnim::MakeTween<float>(QvnAnim::UI::Height(element, true), from, to, curve);
}

CQvEUIButton* MakeArrow(const char* picture)
{
    if (CQvEUIButton* arrow = CQvnImageAtlas::CreateImageButton(picture, picture, picture))
        return arrow;
    // Without the interface's art the arrow is an empty button of the picture's place.
    return new CQvEUIButton(0.0f, 0.0f, 10.0f, 10.0f, "");
}

} // namespace

CQvnUIScrollFrame::CQvnUIScrollFrame()
{
    InitFrame();
    QvnUI::SetFlatColour(this, CQvEColor(0.0f, 0.0f, 0.0f, 0.0f));
    QvnUI::SetBorderWidth(this, 0);
}

void CQvnUIScrollFrame::Init(float w, float h, float c)
{
    m_uFlags |= FLAG_CLIP_CHILDREN;
    m_fWidth = w + 20.0f;
    m_fHeight = h;
    m_fVisibleWidth = w;
    m_fVisibleHeight = h;
    GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;

    m_pUpArrow = MakeArrow("scroll_up");
    m_pUpArrow->m_iType = TYPE_SCROLL_BAR;
    m_pUpArrow->m_fWidth *= 1.5f;
    m_pUpArrow->m_fHeight *= 1.5f;
    QvnUI::SetPositionWithPivot(m_pUpArrow, w + 10.0f, 10.0f, ALIGN_BOTTOM_CENTRE);
    m_pUpArrow->SetEnabled(true);
    m_pUpArrow->SetCallbackSlot(OnEnterMouse, &OnArrowEnter, this);
    m_pUpArrow->SetCallbackSlot(OnExitMouse, &OnArrowExit, this);
    AddElement(m_pUpArrow);
    m_fArrowBaseWidth = m_pUpArrow->m_fWidth;
    m_fArrowBaseHeight = m_pUpArrow->m_fHeight;
    m_pUpArrow->SetVisible(false);
    m_pUpArrow->SetEnabled(false);

    m_pDownArrow = MakeArrow("scroll_down");
    m_pDownArrow->m_iType = TYPE_SCROLL_BAR;
    m_pDownArrow->m_fWidth *= 1.5f;
    m_pDownArrow->m_fHeight *= 1.5f;
    QvnUI::SetPositionWithPivot(m_pDownArrow, w + 10.0f, h + 10.0f, ALIGN_TOP_CENTRE);
    m_pDownArrow->SetEnabled(true);
    m_pDownArrow->SetCallbackSlot(OnEnterMouse, &OnArrowEnter, this);
    m_pDownArrow->SetCallbackSlot(OnExitMouse, &OnArrowExit, this);
    AddElement(m_pDownArrow);
    m_pDownArrow->SetVisible(false);
    m_pDownArrow->SetEnabled(false);

    m_pKnob = new CQvEUIIcon;
    m_pKnob->InitIcon();
    m_pKnob->m_fWidth = 7.0f;
    m_pKnob->m_fHeight = 10.0f;
    m_pKnob->m_iType = TYPE_SCROLL_BAR;
    m_fKnobBaseWidth = 7.0f;
    const struct
    {
        const char* state;
        CQvEColor colour;
    } looks[] = {{"on", CQvEColor(0.6039216f, 0.03921569f, 0.007843138f, 1.0f)},
                 {"over", CQvEColor(1.0f, 0.0f, 0.0f, 1.0f)}};
    for (const auto& look : looks)
        SetBoxLook(*m_pKnob, look.state, look.colour, look.colour, 0, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_pKnob->SetImagesOnOverOff("on", "over", "on");
    m_pKnob->SetEnabled(true);
    QvnUI::SetPositionWithPivot(m_pKnob, w + 10.0f, 0.0f, ALIGN_TOP_CENTRE);
    m_pKnob->m_fHeight = 100.0f;
    AddElement(m_pKnob);

    QvnUI::SetAlpha(m_pKnob, 0.0f);
    QvnUI::SetAlpha(m_pUpArrow, 0.0f);
    QvnUI::SetAlpha(m_pDownArrow, 0.0f);

    SetCallbackSlot(OnEnterMouse, &OnFrameEnter, this);
    SetCallbackSlot(OnExitMouse, &OnFrameExit, this);
    SetCallbackSlot(OnMouseWheelOnMe, &OnFrameWheel, this);
    SetEnabled(true);
    m_pKnob->SetCallbackSlot(OnEnterMouse, &OnKnobEnter, this);
    m_pKnob->SetCallbackSlot(OnExitMouse, &OnKnobExit, this);
    m_pKnob->SetCallbackSlot(OnLeftButtonPress, &OnKnobPress, this);

    m_pContent = new CQvEUIElement(0.0f, 0.0f, w, c, "");
    m_pContent->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    m_pContent->SetEnabled(false);
    AddElement(m_pContent);
    QvnUI::SetPositionWithPivot(m_pContent, 0.0f, 0.0f, ALIGN_TOP_LEFT);
}

void CQvnUIScrollFrame::ResetScroll()
{
    if (m_pContent)
        m_pContent->m_vPos = CQvEVector2(0.0f, 0.0f);
}

float CQvnUIScrollFrame::GetScrollPosition() const { return m_pContent ? m_pContent->m_vPos.y : 0.0f; }

void CQvnUIScrollFrame::SetScrollPosition(float y)
{
    if (m_pContent)
        m_pContent->m_vPos.y = y;
}

void CQvnUIScrollFrame::Wheel(int32_t d)
{
    if (d > 0)
    {
        const float n = static_cast<float>(d / 120);
        m_fSpeed = m_fSpeed > 0.0f ? m_fSpeed + 3.0f * n : 3.0f * n;
    }
    else if (d < 0)
    {
        const float n = static_cast<float>(d / -120);
        m_fSpeed = m_fSpeed < 0.0f ? m_fSpeed - 3.0f * n : -3.0f * n;
    }
}

void CQvnUIScrollFrame::Motion()
{
    float v = m_fSpring + m_fSpeed;
    if (std::fabs(v) > 10.0f)
        v = v > 0.0f ? 10.0f : -10.0f;
    if (std::fabs(v) < 0.01f)
        v = 0.0f;
    const float y = m_pContent->m_vPos.y;
    const float next = y + v;
    if (y > m_fUpperBound)
        m_fSpring = m_fUpperBound - next;
    if (y < m_fLowerBound)
        m_fSpring = m_fLowerBound - next;
    m_fSpring *= 0.2f;
    m_pContent->m_vPos.y = next;
    m_fSpeed *= 0.9f;
}

void CQvnUIScrollFrame::LayoutKnob()
{
    const float contentHeight = m_pContent->m_fHeight;
    float r = contentHeight > 0.0f ? m_fVisibleHeight / contentHeight : 1.0f;
    if (r > 1.0f)
        r = 1.0f;
    m_pKnob->m_fHeight = m_fVisibleHeight * r;
    const float range = m_fUpperBound - m_fLowerBound;
    const float y = m_pContent->m_vPos.y;
    // No range to scroll: the knob stays at the top.
    float f = range > 0.0f ? (m_fUpperBound - y) / range : 0.0f;
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    QvnUI::SetPositionWithPivot(m_pKnob, m_fVisibleWidth + 10.0f,
                                QvnAnim::LerpClamped(0.0f, m_fVisibleHeight - m_pKnob->m_fHeight, f), ALIGN_TOP_CENTRE);
    if (y > m_fUpperBound)
        m_pKnob->m_fHeight -= (y - m_fUpperBound) * r;
    if (y < m_fLowerBound)
    {
        m_pKnob->m_fHeight -= (m_fLowerBound - y) * r;
        QvnUI::SetPositionWithPivot(m_pKnob, m_fVisibleWidth + 10.0f, m_fVisibleHeight, ALIGN_BOTTOM_CENTRE);
    }
}

void CQvnUIScrollFrame::FrameMove(float)
{
    if (!m_pContent || !m_pKnob)
        return;
    // The pointer is mostly over the content or a part of it, which take the
    // enter and exit events: the frame follows its whole tree.
    const bool hovered = IsMouseOnMe();
    if (hovered != m_bHovered)
        hovered ? OnFrameEnter(this, this) : OnFrameExit(this, this);
    m_fVisibleWidth = m_fWidth - 20.0f;
    m_fVisibleHeight = m_fHeight;
    m_fMaxScroll = m_pContent->m_fHeight - m_fVisibleHeight;
    if (m_fMaxScroll < 0.0f)
        m_fMaxScroll = 0.0f;
    m_fLowerBound = -m_fMaxScroll;
    m_fUpperBound = 0.0f;
    const bool scrollable = m_fMaxScroll > 0.0f;
    if (scrollable != m_bScrollable)
    {
        m_bScrollable = scrollable;
        m_pKnob->SetVisible(scrollable);
    }
    if (!m_bScrollable && !(m_pContent->m_vPos.y < -5.0f))
        return;
    if (m_bDragging)
    {
        const float track = m_fVisibleHeight - m_pKnob->m_fHeight;
        float k = (g_pQvEUI ? g_pQvEUI->m_vMouse.y : 0.0f) - GetAbsPosition().y - m_fGrabOffset;
        k = k > track ? track : k;
        k = k < 0.0f ? 0.0f : k;
        m_pKnob->m_vPos.y = k;
        // A knob as tall as the window leaves no track: the content stays at its top.
        m_pContent->m_vPos.y =
            track > 0.0f ? m_fUpperBound - k / track * (m_fUpperBound - m_fLowerBound) : m_fUpperBound;
        if (!g_pQvEUI || !g_pQvEUI->m_bLeftDown)
        {
            m_bDragging = false;
            if (!m_pKnob->IsMouseOnMe())
                OnKnobExit(m_pKnob, this);
            if (!IsMouseOnMe())
                OnFrameExit(this, this);
        }
        return;
    }
    Motion();
    LayoutKnob();
    if (m_pUpArrow && m_pUpArrow->IsPressed())
        ImpulseUp();
    if (m_pDownArrow && m_pDownArrow->IsPressed())
        ImpulseDown();
    if (!IsMouseOnMe())
        return;
    if (g_pInputEngine && g_pInputEngine->IsWindowFocused())
    {
        if (g_pInputEngine->IsKeyDown(kKeyDown))
            ImpulseDown();
        if (g_pInputEngine->IsKeyDown(kKeyUp))
            ImpulseUp();
    }
    if (m_bAutoScroll && g_pQvEUI && g_pQvEUI->m_bLeftDown)
    {
        const float e = 0.2f * m_fHeight;
        const float g = g_pQvEUI->m_vMouse.y - GetAbsPosition().y;
        if (g <= e)
            m_fSpeed += (1.0f - g / e) * 0.4f;
        else if (g >= m_fHeight - e)
            m_fSpeed += (g - (m_fHeight - e)) / e * -0.4f;
    }
}

void CQvnUIScrollFrame::OnFrameEnter(CQvEUIElement*, void* frame)
{
    auto* self = static_cast<CQvnUIScrollFrame*>(frame);
    if (self->m_bHovered)
        return;
    self->m_bHovered = true;
    Restart(self, QvnAnim::FadeIn(self->m_pKnob, HoverCurve()));
}

void CQvnUIScrollFrame::OnFrameExit(CQvEUIElement*, void* frame)
{
    auto* self = static_cast<CQvnUIScrollFrame*>(frame);
    // Leaving the frame for one of its parts is no exit.
    if (self->m_bDragging || !self->m_bHovered || self->IsMouseOnMe())
        return;
    self->m_bHovered = false;
    Restart(self, QvnAnim::FadeOut(self->m_pKnob, HoverCurve()));
}

void CQvnUIScrollFrame::OnFrameWheel(CQvEUIElement*, void* frame)
{
    auto* self = static_cast<CQvnUIScrollFrame*>(frame);
    if (!g_pQvEUI || !self->IsMouseOnMe() || g_pQvEUI->m_iWheel == 0)
        return;
    self->Wheel(g_pQvEUI->TakeWheel());
}

void CQvnUIScrollFrame::OnKnobEnter(CQvEUIElement*, void* frame)
{
    auto* self = static_cast<CQvnUIScrollFrame*>(frame);
    if (self->m_bDragging)
        return;
    Restart(self->m_pKnob, SizeTween(self->m_pKnob, true, self->m_fKnobBaseWidth, self->m_fKnobBaseWidth * 2.0f));
}

void CQvnUIScrollFrame::OnKnobExit(CQvEUIElement*, void* frame)
{
    auto* self = static_cast<CQvnUIScrollFrame*>(frame);
    if (self->m_bDragging)
        return;
    Restart(self->m_pKnob, SizeTween(self->m_pKnob, true, self->m_pKnob->m_fWidth, self->m_fKnobBaseWidth));
}

void CQvnUIScrollFrame::OnKnobPress(CQvEUIElement*, void* frame)
{
    auto* self = static_cast<CQvnUIScrollFrame*>(frame);
    self->m_bDragging = true;
    const float mouseY = g_pQvEUI ? g_pQvEUI->m_vMouse.y : 0.0f;
    self->m_fGrabOffset = mouseY - self->GetAbsPosition().y - self->m_pKnob->m_vPos.y;
}

void CQvnUIScrollFrame::OnArrowEnter(CQvEUIElement* arrow, void* frame)
{
    auto* self = static_cast<CQvnUIScrollFrame*>(frame);
    auto* both = QvnAnim::CQvnAnimSequencerParallel::Create();
    both->Add(SizeTween(arrow, false, self->m_fArrowBaseHeight, self->m_fArrowBaseHeight * 1.5f)->SetTime(kHoverTime));
    both->Add(SizeTween(arrow, true, self->m_fArrowBaseWidth, self->m_fArrowBaseWidth * 1.5f)->SetTime(kHoverTime));
    arrow->StopAnimations();
    arrow->AddAnimation(both);
}

void CQvnUIScrollFrame::OnArrowExit(CQvEUIElement* arrow, void* frame)
{
    auto* self = static_cast<CQvnUIScrollFrame*>(frame);
    auto* both = QvnAnim::CQvnAnimSequencerParallel::Create();
    both->Add(SizeTween(arrow, false, arrow->m_fHeight, self->m_fArrowBaseHeight)->SetTime(kHoverTime));
    both->Add(SizeTween(arrow, true, arrow->m_fWidth, self->m_fArrowBaseWidth)->SetTime(kHoverTime));
    arrow->StopAnimations();
    arrow->AddAnimation(both);
}
