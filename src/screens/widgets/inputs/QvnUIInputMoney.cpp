#include "screens/widgets/inputs/QvnUIInputMoney.h"

#include <cinttypes>
#include <cstdlib>

#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/widgets/inputs/QvnUIInputOption.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIInputText.h"

namespace {

int32_t s_iInputMoneyType = -1;
constexpr float kRepeatDelay = 0.45f;
constexpr float kSlowInterval = 0.05f;
constexpr float kFastInterval = 0.00065f;

CQvEUIElement* MakeInputMoney() { return new CQvnUIInputMoney(); }
CQvEUIElement* CopyInputMoney(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUIInputMoney&>(source);
    return new CQvnUIInputMoney(from.m_fWidth, from.GetMinimum(), from.GetMaximum(), from.GetAmount(), from.GetStep());
}

} // namespace

int32_t CQvnUIInputMoney::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iInputMoneyType, "CQvnUIInputMoney", &MakeInputMoney, &CopyInputMoney);
}

CQvnUIInputMoney::CQvnUIInputMoney(float width, int64_t minimum, int64_t maximum, int64_t amount, int64_t step)
{
    GetTypeId();
    QvnUIInputs::SetWhiteLook(this, true);
    QvnUI::SetTextParamsTtf(this, "LatoRegular", 16, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
    m_uTextGravityX = GRAVITY_CENTRE;
    m_uTextGravityY = GRAVITY_CENTRE;
    m_fWidth = width;
    m_fHeight = 25.0f;

    // Held arrows are read every frame: they have no click of their own.
    m_pLeft = QvnUIInputs::CreateSmallArrow(false);
    m_pRight = QvnUIInputs::CreateSmallArrow(true);
    AddElement(m_pLeft);
    AddElement(m_pRight);

    m_pEdit = new CQvEUIInputText("");
    QvnUI::InitInputStyle(m_pEdit);
    m_pEdit->SetVisible(false);
    m_pEdit->m_fHeight = m_fHeight;
    m_pEdit->m_fWidth = m_fWidth - 10.0f;
    m_pEdit->SetAllowSet(1);
    m_pEdit->m_iMaxChars = 10;
    m_pEdit->SetCallbackSlot(OnChangeValue, &OnEditEnter, this);
    AddElementAt(m_pEdit, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);

    SetCallbackSlot(OnLeftButtonRelease, &OnClick, this);
    SetEnabled(true);
    SetRange(minimum, maximum, amount, step);
}

CQvnUIInputMoney::~CQvnUIInputMoney() = default;

void CQvnUIInputMoney::ShowAmount()
{
    m_pLeft->SetEnabled(m_iAmount > m_iMinimum);
    m_pRight->SetEnabled(m_iAmount < m_iMaximum);
    SetCaption(FormatCurrency(m_iAmount));
}

void CQvnUIInputMoney::SetRange(int64_t minimum, int64_t maximum, int64_t amount, int64_t step)
{
    m_iMinimum = minimum;
    m_iMaximum = maximum;
    m_iAmount = amount;
    m_iStep = step;
    ShowAmount();
}

void CQvnUIInputMoney::Add(int64_t delta)
{
    // Saturating: an amount near the ends of the range of numbers does not wrap.
    int64_t sum = 0;
    if (__builtin_add_overflow(m_iAmount, delta, &sum))
        sum = delta < 0 ? INT64_MIN : INT64_MAX;
    m_iAmount = sum;
    if (m_iAmount < m_iMinimum)
        m_iAmount = m_iMinimum;
    else if (m_iAmount > m_iMaximum)
        m_iAmount = m_iMaximum;
    ShowAmount();
    QvnUIInputs::FireChange(this);
}

void CQvnUIInputMoney::FrameMove(float dt)
{
    CQvEUILabel::FrameMove(dt);
    if (IsEditing())
    {
        const bool focused = g_pQvEUI && g_pQvEUI->GetFocusElement() == m_pEdit;
        if (m_bEditFocused && !focused)
        {
            CommitEdit();
            return;
        }
        m_bEditFocused = focused;
    }
    const bool left = m_pLeft->IsPressed();
    const bool right = m_pRight->IsPressed();
    if (!left && !right)
    {
        m_fRepeatTimer = 0.0f;
        m_fHoldTime = 0.0f;
        m_bRepeating = false;
        return;
    }
    const CQvEUIElementRef alive(this);
    CQvEUIButton* held = left ? m_pLeft : m_pRight;
    m_fRepeatTimer -= dt;
    while (m_fRepeatTimer < 0.0f)
    {
        Add(left ? -m_iStep : m_iStep);
        if (!alive.Get())
            return;
        if (!m_bRepeating)
            m_fRepeatTimer += kRepeatDelay;
        else
        {
            float t = m_fHoldTime * 0.25f;
            t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
            m_fRepeatTimer += (1.0f - t) * kSlowInterval + t * kFastInterval;
        }
        if (m_tSound.IsEmpty())
            m_tSound = PlaySound("input_money");
        // At the end of the range the arrow is off: no further steps this frame.
        if (!held->m_bEnabled)
        {
            m_fRepeatTimer = 0.0f;
            break;
        }
    }
    m_bRepeating = true;
    m_fHoldTime += dt;
}

bool CQvnUIInputMoney::IsEditing() const { return m_pEdit && m_pEdit->IsVisibleInHierarchy(); }

void CQvnUIInputMoney::BeginEdit()
{
    if (IsEditing())
    {
        CommitEdit();
        return;
    }
    if (m_iAmount > 0)
        m_pEdit->SetCaption(CQvEString::FromFormat("%" PRId64, m_iAmount));
    else
        m_pEdit->SetCaption("");
    m_pEdit->SetTextSelected(true);
    m_pEdit->SetVisible(true);
    m_pLeft->SetVisible(false);
    m_pRight->SetVisible(false);
    m_bEditFocused = false;
    if (!g_pQvEUI)
        return;
    // The press that asked for typing gave this input the keys: they are free for the field.
    const CQvEUIElement* focus = g_pQvEUI->GetFocusElement();
    if (!focus || !focus->IsEnabledAndShown() || focus == this)
    {
        g_pQvEUI->SetFocusElement(m_pEdit);
        m_bEditFocused = true;
    }
}

int64_t CQvnUIInputMoney::ParseAmount(const char* text)
{
    if (!text)
        return 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // Out of range gives the nearest end, which the range then clamps.
    return end == text ? 0 : static_cast<int64_t>(value);
}

void CQvnUIInputMoney::CommitEdit()
{
    m_pEdit->SetVisible(false);
    m_pLeft->SetVisible(true);
    m_pRight->SetVisible(true);
    m_bEditFocused = false;
    if (g_pQvEUI && g_pQvEUI->GetFocusElement() == m_pEdit)
        g_pQvEUI->SetFocusElement(nullptr);
    int64_t value = ParseAmount(m_pEdit->m_Caption.c_str());
    if (value < m_iMinimum)
        value = m_iMinimum;
    else if (value > m_iMaximum)
        value = m_iMaximum;
    SetRange(m_iMinimum, m_iMaximum, value, m_iStep);
    QvnUIInputs::FireChange(this);
}

bool CQvnUIInputMoney::OnInput(const SQvEUIInput& input)
{
    if (IsEditing())
    {
        const bool outside = g_pQvEUI && !GetAbsBox().Contains(g_pQvEUI->m_vMouse);
        const bool enter =
            input.m_iKind == 2 && input.m_uKey == 13 && g_pQvEUI && g_pQvEUI->GetFocusElement() == m_pEdit;
        if ((input.m_iKind == 1 && input.m_uFlags == 0 && outside) || enter)
        {
            CommitEdit();
            return true;
        }
    }
    return CQvEUILabel::OnInput(input);
}

void CQvnUIInputMoney::OnClick(CQvEUIElement*, void* input) { static_cast<CQvnUIInputMoney*>(input)->BeginEdit(); }

void CQvnUIInputMoney::OnEditEnter(CQvEUIElement*, void* input)
{
    auto* self = static_cast<CQvnUIInputMoney*>(input);
    if (self->IsEditing())
        self->CommitEdit();
}
