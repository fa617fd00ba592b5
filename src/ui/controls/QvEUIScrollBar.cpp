// The scroll bar: a track and a thumb, moved by a press or a drag on the
// track and by the wheel.
#include <algorithm>
#include <cmath>

#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/QvEUIEditorPort.h"
#include "ui/QvEUIElement.h"

CQvEUIScrollBar::CQvEUIScrollBar() : CQvEUIElement(TYPE_SCROLL_BAR) {}

CQvEUIScrollBar::CQvEUIScrollBar(float x, float y, float width, float height, bool vertical)
    : CQvEUIElement(x, y, width, height, "", TYPE_SCROLL_BAR), m_bVertical(vertical)
{
}

float CQvEUIScrollBar::MaxPosition() const { return std::max(0.0f, m_fRange - m_fPageSize); }

void CQvEUIScrollBar::SetRange(float minimum, float range, float pageSize, float step)
{
    m_fMinimum = minimum;
    m_fRange = std::max(0.0f, range);
    m_fPageSize = std::max(0.0f, pageSize);
    m_fStep = std::max(0.0f, step);
    m_fPosition = std::clamp(m_fPosition, 0.0f, MaxPosition());
}

void CQvEUIScrollBar::SetValue(float value)
{
    float position = value - m_fMinimum;
    if (m_fStep > 0.0f)
        position = std::round(position / m_fStep) * m_fStep;
    // A NaN from outside falls to the start rather than poisoning the bar.
    if (std::isnan(position))
        position = 0.0f;
    position = std::clamp(position, 0.0f, MaxPosition());
    if (position == m_fPosition)
        return;
    m_fPosition = position;
    FireEvent(OnChangeValue);
}

CQvEBox2 CQvEUIScrollBar::GetThumbBox() const
{
    const CQvEBox2 box = GetAbsBox();
    const float length = m_bVertical ? box.max.y - box.min.y : box.max.x - box.min.x;
    // The thumb shows the page's share of the range, never smaller than the bar is thick.
    const float thick = m_bVertical ? box.max.x - box.min.x : box.max.y - box.min.y;
    float size = m_fRange > 0.0f ? length * std::min(1.0f, m_fPageSize / m_fRange) : length;
    size = std::clamp(size, std::min(thick, length), length);
    const float maxPos = MaxPosition();
    const float start = maxPos > 0.0f ? (length - size) * (m_fPosition / maxPos) : 0.0f;
    if (m_bVertical)
        return CQvEBox2(box.min.x, box.min.y + start, box.max.x, box.min.y + start + size);
    return CQvEBox2(box.min.x + start, box.min.y, box.min.x + start + size, box.max.y);
}

void CQvEUIScrollBar::SetFromPointer()
{
    if (!g_pQvEUI)
        return;
    const CQvEBox2 box = GetAbsBox();
    const CQvEBox2 thumb = GetThumbBox();
    const float length = m_bVertical ? box.max.y - box.min.y : box.max.x - box.min.x;
    const float size = m_bVertical ? thumb.max.y - thumb.min.y : thumb.max.x - thumb.min.x;
    const float pointer = m_bVertical ? g_pQvEUI->m_vMouse.y - box.min.y : g_pQvEUI->m_vMouse.x - box.min.x;
    const float free = length - size;
    const float f = free > 0.0f ? std::clamp((pointer - size * 0.5f) / free, 0.0f, 1.0f) : 0.0f;
    SetValue(m_fMinimum + f * MaxPosition());
}

bool CQvEUIScrollBar::OnInput(const SQvEUIInput& input)
{
    if (!m_bEnabled)
        return false;
    if (input.m_iKind == 1 && input.m_uKey == 0)
    {
        m_bDragging = input.m_uFlags != 0;
        if (m_bDragging)
        {
            QvEUINoteInputTaken();
            const CQvEUIElementRef self(this);
            SetFromPointer();
            if (!self.Get())
                return true;
        }
        return false;
    }
    if (input.m_iKind == 5)
    {
        const int32_t delta = static_cast<int32_t>(input.m_uFlags);
        const float step = m_fStep > 0.0f ? m_fStep : std::max(1.0f, m_fPageSize * 0.1f);
        SetValue(GetValue() - static_cast<float>(delta / 120) * step);
        return true;
    }
    return false;
}

void CQvEUIScrollBar::FrameMove(float)
{
    if (!m_bDragging)
        return;
    if (!g_pQvEUI || !g_pQvEUI->m_bLeftDown)
    {
        m_bDragging = false;
        return;
    }
    SetFromPointer();
}

void CQvEUIScrollBar::Draw()
{
    const float alpha = GetAlphaInHierarchy();
    DrawImageIn(FilledBoxImage(CQvEColor(0.0f, 0.0f, 0.0f, 0.35f)), GetAbsBox(), alpha);
    const bool hot = m_bDragging || IsOver();
    DrawImageIn(FilledBoxImage(hot ? CQvEColor(1.0f, 1.0f, 1.0f, 0.9f) : CQvEColor(0.8f, 0.8f, 0.8f, 0.75f)),
                GetThumbBox(), alpha);
}
