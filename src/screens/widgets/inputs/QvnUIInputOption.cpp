#include "screens/widgets/inputs/QvnUIInputOption.h"

#include "screens/QvnUI.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/controls/QvEUIButton.h"

namespace {

int32_t s_iInputOptionType = -1;
const CQvEColor kInputWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kInputBlack(0.0f, 0.0f, 0.0f, 1.0f);
const CQvEColor kInputRed(1.0f, 0.0f, 0.0f, 1.0f);

CQvEUIElement* MakeInputOption() { return new CQvnUIInputOption(); }
CQvEUIElement* CopyInputOption(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUIInputOption&>(source);
    auto* copy = new CQvnUIInputOption(from.m_fHeight > 25.0f, from.m_fWidth);
    for (const CQvEString& text : from.GetOptions())
        copy->AddOption(text);
    copy->SetSelected(from.GetSelected());
    return copy;
}

} // namespace

CQvEUIButton* QvnUIInputs::CreateSmallArrow(bool right)
{
    const char* picture = right ? "general\\dropdown_arrow_right" : "general\\dropdown_arrow_left";
    auto* arrow = new CQvEUIButton();
    QvnUI::SetImageAndSize(arrow, "on", picture, kInputBlack);
    QvnUI::SetImage(arrow, "over", picture, kInputRed);
    const float grey = right ? 0.3686275f : 0.4313726f;
    QvnUI::SetImage(arrow, "off", picture, CQvEColor(grey, grey, grey, 1.0f));
    arrow->SetImagesOnOverOff("on", "over", "off");
    arrow->SetCaption("");
    arrow->m_vPos = CQvEVector2(0.0f, 0.0f);
    arrow->m_uPivot = right ? CQvEUIElement::ALIGN_TOP_RIGHT : CQvEUIElement::ALIGN_TOP_LEFT;
    arrow->m_uParentPivot = arrow->m_uPivot;
    arrow->SetEnabled(false);
    return arrow;
}

void QvnUIInputs::SetWhiteLook(CQvEUIElement* input, bool red)
{
    SetBoxLook(*input, "on", kInputWhite, kInputWhite, 0, kInputBlack);
    if (red)
    {
        CQvEUIImage over = *input->GetState("on");
        over.m_Name = "over";
        over.m_tColorFill = kInputRed;
        over.m_tTextColor = kInputWhite;
        input->GetOrCreateState("over") = over;
    }
    input->SetImagesOnOverOff("on", red ? "over" : "on", "on");
}

void QvnUIInputs::FireChange(CQvEUIElement* input) { input->FireEvent(CQvEUIElement::OnChangeValue); }

int32_t CQvnUIInputOption::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iInputOptionType, "CQvnUIInputOption", &MakeInputOption, &CopyInputOption);
}

CQvnUIInputOption::CQvnUIInputOption(bool large, float width) : m_bLarge(large)
{
    GetTypeId();
    if (large)
    {
        SetBoxLook(*this, "on", CQvEColor(0.6039216f, 0.03921569f, 0.007843138f, 1.0f), kInputBlack, 0, kInputWhite);
        QvnUI::SetTextParamsTtf(this, "LatoBlack", 25, kInputWhite);
        m_aPadding[2] = 15.0f;
        m_uTextGravityX = GRAVITY_RIGHT;
    }
    else
    {
        QvnUIInputs::SetWhiteLook(this, false);
        QvnUI::SetTextParamsTtf(this, "LatoRegular", 15, kInputBlack);
        m_uTextGravityX = GRAVITY_CENTRE;
    }
    m_uTextGravityY = GRAVITY_CENTRE;
    m_fWidth = width;
    m_fHeight = large ? 50.0f : 25.0f;

    for (const bool right : {false, true})
    {
        CQvEUIElement* arrow = nullptr;
        if (large)
        {
            auto* button = new CQvnUIBoxButton(CQvEString(), false, false,
                                               right ? CQvnUIBoxButton::E_NAV_RIGHT : CQvnUIBoxButton::E_NAV_LEFT);
            button->m_fWidth = 66.0f;
            button->m_fHeight = 50.0f;
            // Outside the input: the left arrow's top-right 10 left of its corner, the right arrow's mirrored.
            button->m_uPivot = right ? ALIGN_TOP_LEFT : ALIGN_TOP_RIGHT;
            button->m_uParentPivot = right ? ALIGN_TOP_RIGHT : ALIGN_TOP_LEFT;
            button->m_vPos = CQvEVector2(right ? 10.0f : -10.0f, 0.0f);
            button->SetEnabled(false);
            arrow = button;
        }
        else
            arrow = QvnUIInputs::CreateSmallArrow(right);
        arrow->SetCallbackSlot(OnLeftButtonRelease, right ? &OnRightClick : &OnLeftClick, this);
        arrow->m_sClickSound = "input_arrow";
        AddElement(arrow);
        (right ? m_pRight : m_pLeft) = arrow;
    }
}

CQvnUIInputOption::~CQvnUIInputOption() { m_arrOptions.Free(); }

void CQvnUIInputOption::UpdateArrows()
{
    const uint32_t index = static_cast<uint32_t>(m_iSelected);
    m_pLeft->SetEnabled(m_iSelected != 0);
    m_pRight->SetEnabled(index < m_arrOptions.count - 1u);
}

void CQvnUIInputOption::AddOption(const CQvEString& text)
{
    m_arrOptions.Append(text);
    if (m_iSelected == -1)
        SetSelected(0);
    UpdateArrows();
}

void CQvnUIInputOption::SetSelected(int32_t index)
{
    // Only an index of an option: with none the text to show does not exist.
    if (index < 0 || static_cast<uint32_t>(index) >= m_arrOptions.count)
        return;
    m_iSelected = index;
    SetCaption(m_arrOptions[static_cast<uint32_t>(index)]);
    UpdateArrows();
}

void CQvnUIInputOption::ClearOptions()
{
    m_arrOptions.Free();
    m_iSelected = -1;
    m_pLeft->SetEnabled(false);
    m_pRight->SetEnabled(false);
}

void CQvnUIInputOption::LockArrows(bool locked)
{
    if (m_arrOptions.count == 0)
        return;
    m_pLeft->SetEnabled(!locked);
    m_pRight->SetEnabled(!locked);
    if (!locked)
        SetSelected(m_iSelected);
}

void CQvnUIInputOption::SetArrowScale(float scale)
{
    for (CQvEUIElement* arrow : {m_pLeft, m_pRight})
    {
        // The centre stays whatever corner the arrow is placed by.
        const float w = arrow->m_fWidth * scale;
        const float h = arrow->m_fHeight * scale;
        const CQvEVector2 before = PivotOffset(arrow->m_uPivot, arrow->m_fWidth, arrow->m_fHeight);
        const CQvEVector2 after = PivotOffset(arrow->m_uPivot, w, h);
        arrow->m_vPos.x += arrow->m_fWidth / 2.0f - w / 2.0f + after.x - before.x;
        arrow->m_vPos.y += arrow->m_fHeight / 2.0f - h / 2.0f + after.y - before.y;
        arrow->m_fWidth = w;
        arrow->m_fHeight = h;
    }
}

void CQvnUIInputOption::OnLeftClick(CQvEUIElement*, void* input)
{
    auto* self = static_cast<CQvnUIInputOption*>(input);
    self->SetSelected(self->m_iSelected - 1);
    QvnUIInputs::FireChange(self);
}

void CQvnUIInputOption::OnRightClick(CQvEUIElement*, void* input)
{
    auto* self = static_cast<CQvnUIInputOption*>(input);
    self->SetSelected(self->m_iSelected + 1);
    QvnUIInputs::FireChange(self);
}
