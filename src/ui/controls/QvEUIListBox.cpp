#include "ui/controls/QvEUIListBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIEditorPort.h"

namespace {

constexpr float kDefaultRowHeight = 20.0f;

} // namespace

CQvEUIListBox::CQvEUIListBox() : CQvEUIElement(TYPE_LIST_BOX) { InitListBox(); }

CQvEUIListBox::CQvEUIListBox(float x, float y, float width, float height)
    : CQvEUIElement(x, y, width, height, "", TYPE_LIST_BOX)
{
    InitListBox();
}

void CQvEUIListBox::InitListBox()
{
    m_uFlags |= FLAG_CLIP_CHILDREN;
    m_uTextGravityX = GRAVITY_LEFT;
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.08f, 0.08f, 0.1f, 0.92f);
    on.m_tColorBorder = CQvEColor(0.45f, 0.45f, 0.5f, 1.0f);
    CQvEUIImage& selected = GetOrCreateState("selected");
    selected.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
    selected.m_tColorFill = CQvEColor(0.25f, 0.45f, 0.8f, 1.0f);
    selected.m_tColorBorder = selected.m_tColorFill;
}

int32_t CQvEUIListBox::AddItem(const char* text)
{
    m_arrItems.Append(CQvEString(text ? text : ""));
    return GetCount() - 1;
}

void CQvEUIListBox::Clear()
{
    m_arrItems.Free();
    m_iSelected = -1;
    m_iFirstShown = 0;
}

const char* CQvEUIListBox::GetItem(int32_t position) const
{
    return position >= 0 && position < GetCount() ? m_arrItems[static_cast<uint32_t>(position)].c_str() : "";
}

int32_t CQvEUIListBox::FindItem(const char* text) const
{
    if (!text)
        return -1;
    for (int32_t i = 0; i < GetCount(); ++i)
        if (std::strcmp(m_arrItems[static_cast<uint32_t>(i)].c_str(), text) == 0)
            return i;
    return -1;
}

void CQvEUIListBox::SetSelected(int32_t position)
{
    m_iSelected = position >= 0 && position < GetCount() ? position : -1;
    // The selected row is brought into view.
    const int32_t rows = std::max(1, GetVisibleRows());
    if (m_iSelected >= 0 && m_iSelected < m_iFirstShown)
        m_iFirstShown = m_iSelected;
    else if (m_iSelected >= m_iFirstShown + rows)
        m_iFirstShown = m_iSelected - rows + 1;
}

const char* CQvEUIListBox::GetSelectedText() const { return GetItem(m_iSelected); }

float CQvEUIListBox::GetRowHeight() const
{
    const CQvEFont* font = GetFont();
    const float h = font ? GetLineHeight(*font) : 0.0f;
    return h > 0.0f ? h : kDefaultRowHeight;
}

int32_t CQvEUIListBox::GetVisibleRows() const
{
    const float inner = m_fHeight - m_aPadding[1] - m_aPadding[3];
    return std::max(0, static_cast<int32_t>(std::floor(inner / GetRowHeight())));
}

float CQvEUIListBox::MeasureWidestItem() const
{
    const CQvEFont* font = GetFont();
    float widest = 0.0f;
    if (!font)
        return widest;
    for (uint32_t i = 0; i < m_arrItems.count; ++i)
        widest = std::max(widest, font->GetTextWidth(m_arrItems[i].c_str()) * m_fTextScaleX);
    return widest;
}

bool CQvEUIListBox::OnInput(const SQvEUIInput& input)
{
    if (!m_bEnabled || !g_pQvEUI)
        return false;
    if (input.m_iKind == 5)
    {
        const int32_t notches = static_cast<int32_t>(input.m_uFlags) / 120;
        const int32_t last = std::max(0, GetCount() - GetVisibleRows());
        m_iFirstShown = std::clamp(m_iFirstShown - notches, 0, last);
        return true;
    }
    if (input.m_iKind == 1 && input.m_uKey == 0 && input.m_uFlags == 0)
    {
        const CQvEBox2 box = GetAbsBox();
        if (!box.Contains(g_pQvEUI->m_vMouse))
            return false;
        const float y = g_pQvEUI->m_vMouse.y - box.min.y - m_aPadding[1];
        const int32_t row = m_iFirstShown + static_cast<int32_t>(std::floor(y / GetRowHeight()));
        if (y < 0.0f || row < 0 || row >= GetCount() || row >= m_iFirstShown + GetVisibleRows())
            return false;
        QvEUINoteInputTaken();
        SetSelected(row);
        FireEvent(OnChangeValue);
        return true;
    }
    return false;
}

void CQvEUIListBox::Draw()
{
    const float alpha = GetAlphaInHierarchy();
    const CQvEBox2 box = GetAbsBox();
    if (const CQvEUIImage* on = GetImageOrOn("on"))
        DrawImageIn(*on, box, alpha);
    const float rowHeight = GetRowHeight();
    const int32_t rows = GetVisibleRows();
    const CQvEUIImage* selected = GetState("selected");
    const CQvEString caption = m_Caption;
    for (int32_t r = 0; r < rows && m_iFirstShown + r < GetCount(); ++r)
    {
        const int32_t item = m_iFirstShown + r;
        const float top = box.min.y + m_aPadding[1] + rowHeight * static_cast<float>(r);
        const CQvEBox2 row(box.min.x + 1.0f, top, box.max.x - 1.0f, top + rowHeight);
        if (item == m_iSelected && selected)
            DrawImageIn(*selected, row, alpha);
        m_Caption = m_arrItems[static_cast<uint32_t>(item)];
        CQvEColor colour(1.0f, 1.0f, 1.0f, alpha);
        DrawCaption(row, colour);
    }
    m_Caption = caption;
}

void CQvEUIListBox::FitWidthToItems() { m_fWidth = std::max(m_fWidth, MeasureWidestItem()); }
