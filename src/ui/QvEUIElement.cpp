#include "ui/QvEUIElement.h"

#include <cstring>

CQvEUIElement::~CQvEUIElement()
{
    for (uint32_t i = m_aChildren.count; i-- > 0;)
        delete m_aChildren[i];
    m_aChildren.Free();
}

void CQvEUIElement::AddChild(CQvEUIElement* child)
{
    child->m_pParent = this;
    m_aChildren.Append(child);
}

void CQvEUIElement::SetCallback(int event, tCallback function, void* userData)
{
    if (event < 0 || event >= EVENT_COUNT)
        return;
    m_aCallbacks[event].function = function;
    m_aCallbacks[event].userData = userData;
}

void CQvEUIElement::FireEvent(int event)
{
    if (event < 0 || event >= EVENT_COUNT || !m_bEventsEnabled || !m_aCallbacks[event].function)
        return;
    const tCallbackData entry = m_aCallbacks[event];
    entry.function(this, entry.userData);
}

void CQvEUISuperButton::OnArrowClick(CQvEUIElement* sender, void*)
{
    CQvEUISuperButton* button = sender ? dynamic_cast<CQvEUISuperButton*>(sender->m_pParent) : nullptr;
    if (!button)
        return;
    if (sender == button->m_pScrollLeft && button->m_uFirstVisible > 0)
    {
        --button->m_uFirstVisible;
        return;
    }
    // Unsigned like the counts; with no more options than shown the arrows
    // do not exist, and a right click can only move while options remain.
    if (sender == button->m_pScrollRight && button->m_uUnfoldedCount > button->m_uVisibleCount &&
        button->m_uFirstVisible < button->m_uUnfoldedCount - button->m_uVisibleCount)
        ++button->m_uFirstVisible;
}

void CQvEUISuperButton::OnNumberChange(CQvEUIElement* sender, void*)
{
    CQvEUISuperButton* button = sender ? dynamic_cast<CQvEUISuperButton*>(sender->m_pParent) : nullptr;
    auto* input = dynamic_cast<CQvEUIInputNumber*>(sender);
    if (!button || !input)
        return;
    TQvEDArray<unsigned char>& bytes = button->m_Value.m_arrBytes;
    if (bytes.count < 4)
        bytes.SetCountZeroed(4, true);
    // All 32 bits as they are, the no-value pattern included.
    std::memcpy(&bytes[0], &input->m_fValue, 4);
    button->FireEvent(OnChangeValue);
}

float CQvEUISuperButton::GetEditedValue() const
{
    if (m_aChildren.count == 0)
        return 0.0f;
    const CQvEUIElement* child = m_aChildren[0];
    if (child->m_iType == TYPE_SCROLL_BAR)
    {
        const auto* bar = static_cast<const CQvEUIScrollBar*>(child);
        return bar->m_fPosition + bar->m_fMinimum;
    }
    if (const auto* input = dynamic_cast<const CQvEUIInputNumber*>(child))
        return input->m_fValue;
    return 0.0f;
}
