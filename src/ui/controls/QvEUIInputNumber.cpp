// The number field of the editor's rows.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnterUIInputNumber = 13;
// Layout units of sideways drag per step of the value.
constexpr float kDragUnitsPerStep = 4.0f;

// The nearest integer, halves toward zero.
float RoundHalfTowardZero(float x)
{
    const float up = std::ceil(x - 0.5f);
    return x >= 0.0f ? up : -std::ceil(-x - 0.5f);
}

// The step's decimals: its fraction is shifted left until nothing but
// rounding noise (or a near-whole digit) is left. 0.01 gives 2, 1 gives 0.
int StepDecimals(float step)
{
    float whole = 0.0f;
    float fraction = std::modf(std::fabs(step), &whole);
    int decimals = 0;
    while (fraction >= 1.1920929e-7f && fraction <= 0.99f && decimals < 9)
    {
        fraction = std::modf(fraction * 10.0f, &whole);
        ++decimals;
    }
    return decimals;
}

CQvEString FormatNumber(float value, bool integer, float step)
{
    if (integer)
    {
        const double whole = std::clamp(static_cast<double>(RoundHalfTowardZero(value)), -2147483648.0, 2147483647.0);
        return CQvEString::FromFormat("%d", static_cast<int>(whole));
    }
    const std::string format = CQvEString::FromFormat("%%.%df", StepDecimals(step)).c_str();
    const std::string text = CQvEString::FromFormat(format.c_str(), static_cast<double>(value)).c_str();
    // No "-0" for a value that shows as zero.
    const bool zero = text.find_first_not_of("-0.") == std::string::npos;
    return CQvEString(zero && text[0] == '-' ? text.c_str() + 1 : text.c_str());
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
    m_sDisplayText = IsUnset() ? CQvEString() : FormatNumber(m_fValue, (m_uWidgetFlags & WIDGET_INTEGER) != 0, m_fStep);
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
        // A bounded range keeps its values on the step grid from the minimum.
        if (m_fMinimum < m_fMaximum && m_fMinimum > -FLT_MAX && m_fMaximum < FLT_MAX && m_fStep > 0.0f)
            value = RoundHalfTowardZero((value - m_fMinimum) / m_fStep) * m_fStep + m_fMinimum;
        if (m_uWidgetFlags & WIDGET_INTEGER)
            value = RoundHalfTowardZero(value);
    }
    const bool changed = std::bit_cast<uint32_t>(value) != std::bit_cast<uint32_t>(m_fValue);
    m_fValue = value;
    // A value set ends any typing: what was typed is gone and the field shows the value.
    m_bEditing = false;
    m_sEditText.Clear();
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
    if (input.m_iKind == 2 && input.m_uKey == kEnterUIInputNumber)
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
