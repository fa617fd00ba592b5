#include "ui/controls/QvEUIComboBox.h"

#include <algorithm>

#include "ui/QvEUI.h"
#include "ui/controls/QvEUIListBox.h"

CQvEUIComboBox::CQvEUIComboBox() : CQvEUIElement(TYPE_COMBO_BOX) { m_pList = new CQvEUIListBox; }

CQvEUIComboBox::CQvEUIComboBox(float x, float y, float width, float height)
    : CQvEUIElement(x, y, width, height, "", TYPE_COMBO_BOX)
{
    m_pList = new CQvEUIListBox(0.0f, height, width, height * 4.0f);
    m_uTextGravityX = GRAVITY_LEFT;
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.15f, 0.15f, 0.18f, 1.0f);
    on.m_tColorBorder = CQvEColor(0.55f, 0.55f, 0.6f, 1.0f);
}

CQvEUIComboBox::~CQvEUIComboBox()
{
    // While open the list is a child and goes with the children.
    if (m_pList && m_pList->m_pParent != this)
        delete m_pList;
    m_pList = nullptr;
}

int32_t CQvEUIComboBox::AddItem(const char* text) { return m_pList->AddItem(text); }

int32_t CQvEUIComboBox::FindItem(const char* text) const { return m_pList->FindItem(text); }

void CQvEUIComboBox::SetSelected(int32_t position)
{
    m_pList->SetSelected(position);
    RefreshCaption();
}

int32_t CQvEUIComboBox::GetSelected() const { return m_pList->GetSelected(); }

void CQvEUIComboBox::SetSelectedIndexNotify(int32_t index)
{
    const int32_t before = GetSelected();
    if (index >= 0 && index < GetCount())
    {
        m_pList->SetSelected(index);
        m_pList->m_iFirstShown = index;
    }
    else
        m_pList->SetSelected(-1);
    RefreshCaption();
    if (GetSelected() != before && m_bEnabled)
        FireEvent(OnChangeValue);
}

const char* CQvEUIComboBox::GetSelectedText() const { return m_pList->GetSelectedText(); }

int32_t CQvEUIComboBox::GetCount() const { return m_pList->GetCount(); }

void CQvEUIComboBox::Clear()
{
    m_pList->Clear();
    RefreshCaption();
}

void CQvEUIComboBox::RefreshCaption() { m_Caption = GetSelectedText(); }

bool CQvEUIComboBox::IsOpen() const { return m_pList->m_pParent == this; }

void CQvEUIComboBox::Open()
{
    if (IsOpen())
        return;
    const int32_t rows = std::clamp(GetCount(), 1, std::max(1, m_iMaxRows));
    m_pList->m_vPos = CQvEVector2(0.0f, m_fHeight);
    m_pList->m_uPivot = m_pList->m_uParentPivot = ALIGN_TOP_LEFT;
    m_pList->m_fWidth = m_fWidth;
    m_pList->m_pFont = m_pFont;
    m_pList->m_fTextScaleX = m_fTextScaleX;
    m_pList->m_fTextScaleY = m_fTextScaleY;
    m_pList->m_fHeight =
        m_pList->GetRowHeight() * static_cast<float>(rows) + m_pList->m_aPadding[1] + m_pList->m_aPadding[3];
    // Drawn and hit above what lies under the box.
    m_pList->ZDelta = 1.0f;
    m_pList->SetCallbackSlot(OnChangeValue, &CQvEUIComboBox::OnListChange, this);
    m_pList->SetSelected(GetSelected());
    AddElement(m_pList);
}

void CQvEUIComboBox::Close()
{
    if (IsOpen())
        RemoveElement(m_pList);
}

void CQvEUIComboBox::OnListChange(CQvEUIElement*, void* userData)
{
    auto* combo = static_cast<CQvEUIComboBox*>(userData);
    combo->RefreshCaption();
    combo->Close();
    combo->FireEvent(OnChangeValue);
}

bool CQvEUIComboBox::OnInput(const SQvEUIInput& input)
{
    if (!m_bEnabled || !g_pQvEUI)
        return false;
    // A release over the box itself opens or closes the list.
    if (input.m_iKind == 1 && input.m_uKey == 0 && input.m_uFlags == 0 && GetAbsBox().Contains(g_pQvEUI->m_vMouse))
    {
        if (IsOpen())
            Close();
        else
            Open();
        return true;
    }
    return false;
}

void CQvEUIComboBox::Draw()
{
    const float alpha = GetAlphaInHierarchy();
    const CQvEBox2 box = GetAbsBox();
    if (const CQvEUIImage* image = GetCurrentState())
        DrawImageIn(*image, box, alpha);
    // The arrow at the right end.
    CQvEUIImage arrow;
    arrow.m_uPaint = IsOpen() ? CQvEUIImage::PAINT_ARROW_UP : CQvEUIImage::PAINT_ARROW_DOWN;
    const float side = m_fHeight * 0.5f;
    const float cy = (box.min.y + box.max.y) * 0.5f;
    DrawImageIn(arrow, CQvEBox2(box.max.x - side * 1.5f, cy - side * 0.5f, box.max.x - side * 0.5f, cy + side * 0.5f),
                alpha);
    DrawCaption(CQvEBox2(box.min.x, box.min.y, box.max.x - side * 1.5f, box.max.y), CQvEColor(1.0f, 1.0f, 1.0f, alpha));
}
