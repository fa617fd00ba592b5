// The number field of the editor's rows.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
// Layout units of sideways drag per step of the value.
constexpr float kDragUnitsPerStep = 4.0f;

CQvEString FormatNumber(float value, bool integer)
{
    if (integer)
        return CQvEString::FromFormat("%d", static_cast<int>(std::lround(value)));
    std::string text = CQvEString::FromFormat("%.3f", static_cast<double>(value)).c_str();
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return CQvEString(text == "-0" ? "0" : text.c_str());
}

} // namespace

CQvEUIInputNumber::CQvEUIInputNumber() : CQvEUIElement(TYPE_INPUT_NUMBER) { RefreshText(); }

CQvEUIInputNumber::CQvEUIInputNumber(float x, float y, float width, float height)
    : CQvEUIElement(x, y, width, height, "", TYPE_INPUT_NUMBER)
{
    RefreshText();
}

void CQvEUIInputNumber::RefreshText()
{
    m_sDisplayText = IsUnset() ? CQvEString() : FormatNumber(m_fValue, (m_uWidgetFlags & WIDGET_INTEGER) != 0);
    if (!m_bEditing)
        m_sEditText = m_sDisplayText;
    m_Caption = m_bEditing ? m_sEditText : m_sDisplayText;
}

void CQvEUIInputNumber::SetValue(float value, bool notify)
{
    if (!IsUnsetValue(value))
    {
        if (std::isnan(value))
            return;
        if (m_fMinimum < m_fMaximum)
            value = std::clamp(value, m_fMinimum, m_fMaximum);
        if (m_uWidgetFlags & WIDGET_INTEGER)
            value = std::round(value);
    }
    const bool changed = std::bit_cast<uint32_t>(value) != std::bit_cast<uint32_t>(m_fValue);
    m_fValue = value;
    RefreshText();
    if (changed && notify)
        FireEvent(OnChangeValue);
}

void CQvEUIInputNumber::SetUnset() { SetValue(UnsetValue()); }

void CQvEUIInputNumber::CommitEdit()
{
    m_bEditing = false;
    const std::string text = m_sEditText.c_str();
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    const bool number = !text.empty() && end && *end == '\0' && std::isfinite(value);
    if (number)
        SetValue(value, true);
    else
        RefreshText();
}

bool CQvEUIInputNumber::OnInput(const SQvEUIInput& input)
{
    if (!m_bEnabled)
        return false;
    if (input.m_iKind == 1 && input.m_uKey == 0 && input.m_uFlags != 0 && g_pQvEUI)
    {
        // A press starts a drag; the focus that the manager gives then lets the user type.
        m_bDragging = true;
        m_fDragStartX = g_pQvEUI->m_vMouse.x;
        m_fDragStartValue = IsUnset() ? 0.0f : m_fValue;
        return false;
    }
    if (!IsFocusOnMe())
        return false;
    if (input.m_iKind == 4)
    {
        const unsigned char c = input.m_uKey;
        // The character of a key that moves on (Tab, Enter, Escape) types nothing.
        if (c < 0x20 && c != kBackspace)
            return true;
        if (!m_bEditing)
        {
            m_bEditing = true;
            m_sEditText = "";
        }
        std::string text = m_sEditText.c_str();
        if (c == kBackspace)
        {
            if (!text.empty())
                text.pop_back();
        }
        else if ((c >= '0' && c <= '9') || c == '-' || c == '+' ||
                 ((c == '.' || c == ',') && !(m_uWidgetFlags & WIDGET_INTEGER)))
        {
            text.push_back(c == ',' ? '.' : static_cast<char>(c));
        }
        m_sEditText = text.c_str();
        m_Caption = m_sEditText;
        return true;
    }
    if (input.m_iKind == 2 && input.m_uKey == kEnter)
    {
        if (input.m_uFlags == 0 && m_bEditing)
            CommitEdit();
        return true;
    }
    return false;
}

void CQvEUIInputNumber::FrameMove(float)
{
    if (m_bEditing && !IsFocusOnMe())
        CommitEdit();
    if (!m_bDragging)
        return;
    if (!g_pQvEUI || !g_pQvEUI->m_bLeftDown)
    {
        m_bDragging = false;
        if (g_pQvEUI)
            g_pQvEUI->m_bDraggingNumber = false;
        return;
    }
    const float moved = g_pQvEUI->m_vMouse.x - m_fDragStartX;
    if (std::fabs(moved) < 1.0f && !g_pQvEUI->m_bDraggingNumber)
        return;
    g_pQvEUI->m_bDraggingNumber = true;
    const float step = m_fStep > 0.0f ? m_fStep : 1.0f;
    SetValue(m_fDragStartValue + std::trunc(moved / kDragUnitsPerStep) * step, true);
}

void CQvEUIInputNumber::Draw()
{
    const float alpha = GetAlphaInHierarchy();
    const CQvEBox2 box = GetAbsBox();
    const CQvEUIImage* image = GetCurrentState();
    if (image)
        DrawImageIn(*image, box, alpha);
    CQvEColor colour = image ? image->m_tTextColor : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    colour.a *= alpha;
    DrawCaption(box, colour);
}
