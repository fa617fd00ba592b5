#include "screens/tables/QvnUITabla.h"

#include <algorithm>

#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/widgets/QvnUIScrollFrame.h"
#include "screens/widgets/inputs/QvnUIEditLabel.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIImage.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

void DeleteTablaChild(CQvEUIElement* element)
{
    if (element->m_pParent)
        element->m_pParent->RemoveElement(element);
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(element, true, true);
    else
        delete element;
}

void DeleteChildrenLater(CQvEUIElement* element)
{
    while (element->m_aChildren.count > 0)
        DeleteTablaChild(element->m_aChildren[element->m_aChildren.count - 1]);
}

void PlainRowImage(CQvEUIElement* e)
{
    e->m_uFlags = 0;
    CQvEUIImage& on = e->GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_NONE;
    on.m_iBorderWidth = 0;
}

void TablaFilled(CQvEUIElement* e, const CQvEColor& colour)
{
    QvnUI::SetFlatColour(e, colour);
    e->GetOrCreateState("on").m_tColorBorder = colour;
}

int64_t TablaAttrNumber(const CQvEUIElement* e, const char* name)
{
    const CQvEUIElement::SAttr* a = e->GetAttr(name);
    return a ? a->m_iValue : 0;
}

} // namespace

CQvnUITabla::CQvnUITabla(CQvnTablaManager* manager) : m_pManager(manager)
{
    m_Name = "tabla";
    SetAttrNumber("is_table", 1);
}

CQvnUITabla::~CQvnUITabla()
{
    // The rows are children: the element base frees them.
    delete m_pDescriptor;
}

CQvEUIElement* CQvnUITabla::GetContentElement() const
{
    return m_pScrollFrame ? m_pScrollFrame->GetContent() : const_cast<CQvnUITabla*>(this);
}

void CQvnUITabla::Init(CQvnUITablaDescriptor* descriptor)
{
    m_iHoveredIndex = m_iForcedHoverIndex = m_iSelectedIndex = -1;
    m_uFlags = 0;
    m_pScrollFrame = nullptr;
    m_pHoveredRow = nullptr;
    m_pSortArrow = nullptr;
    m_iSortField = 0;
    m_iSortDirection = 1;
    QvnUI::SetFlatColour(this, CQvEColor(0.0f, 0.0f, 0.0f, 0.0f));
    SetEnabled(true);

    if (descriptor != m_pDescriptor)
        delete m_pDescriptor;
    m_pDescriptor = descriptor;
    if (!m_pDescriptor)
        return;
    CQvnUITablaDescriptor* d = m_pDescriptor;
    d->m_pTabla = this;
    m_fWidth = d->GetWidth();
    m_fHeight = d->GetHeight();
    const CQvEVector2 offset = d->GetContentOffset();
    const CQvEVector2 size = d->GetContentSize();
    const CQvEVector2 padding = d->GetPadding();
    const float rowHeight = d->GetFilaHeight();

    if (d->IsScrollable())
    {
        m_pScrollFrame = new CQvnUIScrollFrame();
        m_pScrollFrame->Init(size.x, size.y, d->GetContentHeight());
        m_pScrollFrame->m_uPivot = m_pScrollFrame->m_uParentPivot = 0;
        m_pScrollFrame->m_vPos = offset;
        AddElement(m_pScrollFrame);
    }

    d->PushLayoutGlobals();
    {
        // The scripts learn the row's layout from a first fill of a scratch row.
        auto* scratch = new CQvEUIElement();
        d->FillRow(0, scratch, true);
        delete scratch;
    }
    d->FillTabla(this);

    CQvEUIElement* content = GetContentElement();
    const CQvEVector2 tl = d->GetHoverInsetTopLeft();
    const CQvEVector2 br = d->GetHoverInsetBottomRight();
    m_pHover = new CQvEUIIcon();
    m_pHover->m_Name = "hover";
    m_pHover->m_vPos =
        CQvEVector2(offset.x + padding.x - (content->GetAbsPosition().x - GetAbsPosition().x) + tl.x, offset.y + tl.y);
    m_pHover->m_fWidth = size.x - padding.x - (tl.x + br.x);
    m_pHover->m_fHeight = rowHeight - (tl.y + br.y);
    TablaFilled(m_pHover, CQvEColor(0.8f, 0.133333f, 0.031373f, 1.0f));
    m_pHover->SetVisible(false);
    m_pHover->SetEnabled(false);
    content->AddElement(m_pHover);

    m_pSelectionFrame = new CQvEUIFrame(0.0f, 0.0f, size.x - padding.x, rowHeight, "selection");
    TablaFilled(m_pSelectionFrame, CQvEColor(0.603922f, 0.039216f, 0.007843f, 1.0f));
    m_pSelectionFrame->SetVisible(false);
    m_pSelectionFrame->SetEnabled(false);
    content->AddElement(m_pSelectionFrame);
    m_pSelectionGlow = new CQvEUIIcon();
    QvnUI::SetAtlasImage(m_pSelectionGlow, "lights\\brillo_boton", 1.0f);
    QvnUI::SetPositionWithPivot(m_pSelectionGlow, -m_pSelectionGlow->m_fWidth, rowHeight * 0.5f, 3);
    m_pSelectionFrame->AddElement(m_pSelectionGlow);

    d->OnTablaInit(this);

    const uint32_t n = d->GetNumFilas();
    for (uint32_t row = 0; row < n; ++row)
    {
        auto* frame = new CQvEUIFrame();
        auto* background = new CQvEUIFrame();
        PlainRowImage(frame);
        PlainRowImage(background);
        frame->SetCallback(OnLeftButtonPress, &CQvnUITabla::OnRowPress, this);
        frame->SetCallback(OnLeftButtonRelease, &CQvnUITabla::OnRowClick, this);
        background->SetVisible(false);
        frame->SetEnabled(true);
        const CQvEVector2 pos = d->GetFilaPosition(row);
        for (CQvEUIElement* e : {static_cast<CQvEUIElement*>(background), static_cast<CQvEUIElement*>(frame)})
        {
            e->m_fWidth = size.x - padding.x;
            e->m_fHeight = rowHeight;
            e->m_uPivot = e->m_uParentPivot = 0;
            e->m_vPos = pos;
            AddElement(e);
        }
        m_vBackgrounds.push_back(background);
        m_vRows.push_back(frame);
        RefreshRow(row);
        m_vRowPositions.push_back(pos);
    }

    if (m_pScrollFrame)
    {
        RemoveElement(m_pScrollFrame);
        AddElement(m_pScrollFrame);
        for (uint32_t row = 0; row < n; ++row)
        {
            QvnUI::ChangeParent(m_vBackgrounds[row], content);
            QvnUI::ChangeParent(m_vRows[row], content);
            m_vRowPositions[row] = m_vRows[row]->m_vPos;
        }
    }

    d->FillHeader(this);
    d->OnTablaBuilt(this);
}

void CQvnUITabla::Reinit()
{
    for (uint32_t i = m_aChildren.count; i-- > 0;)
        if (!m_aChildren[i]->HasAttr("noreinit"))
            DeleteTablaChild(m_aChildren[i]);
    // Headers may have gone with the children: sorting never reaches a deleted one.
    m_arrHeaders.SetCount(0);
    m_vRows.clear();
    m_vBackgrounds.clear();
    m_vRowPositions.clear();
    m_pHover = nullptr;
    m_pSelectionFrame = nullptr;
    m_pSelectionGlow = nullptr;
    Init(m_pDescriptor);
}

void CQvnUITabla::SyncRows()
{
    if (!m_pDescriptor)
        return;
    if (m_pDescriptor->GetNumFilas() == m_vRows.size())
    {
        for (uint32_t i = 0; i < m_vRows.size(); ++i)
            RefreshRow(i);
        return;
    }
    const float scroll = m_pScrollFrame ? m_pScrollFrame->GetContent()->m_vPos.y : 0.0f;
    Reinit();
    if (m_pScrollFrame)
        m_pScrollFrame->GetContent()->m_vPos.y = scroll;
}

void CQvnUITabla::RefreshRow(uint32_t row)
{
    if (!m_pDescriptor || row >= m_vRows.size())
        return;
    CQvEUIElement* frame = m_vRows[row];
    CQvEUIElement* background = m_vBackgrounds[row];
    DeleteChildrenLater(frame);
    DeleteChildrenLater(background);
    if (m_pDescriptor->CanDrag())
    {
        m_pDescriptor->FillRow(row, background, true);
        m_pDescriptor->OnBackgroundFilled(row, background);
    }
    m_pDescriptor->FillRow(row, frame, false);
    m_pDescriptor->OnRowFrameFilled(row, frame);
    if (m_pDescriptor->m_bGradientsEnabled)
        m_pDescriptor->SetGradientFields(row, frame);
}

void CQvnUITabla::Select(int32_t index, bool notify)
{
    if (!m_pDescriptor || !m_pDescriptor->HasSelection() || index == m_iSelectedIndex)
        return;
    m_iSelectedIndex = index;
    if (index < 0 || static_cast<uint32_t>(index) >= m_pDescriptor->GetNumFilas() ||
        static_cast<uint32_t>(index) >= m_vRows.size())
    {
        if (m_pSelectionFrame)
            m_pSelectionFrame->SetVisible(false);
    }
    else if (m_pSelectionFrame)
    {
        m_pSelectionFrame->SetVisible(true);
        const CQvEUIElement* target = m_pDescriptor->CanDrag() ? m_vBackgrounds[index] : m_vRows[index];
        QvnUI::SetPositionWithPivot(m_pSelectionFrame, m_pSelectionFrame->m_vPos.x,
                                    target->m_vPos.y + m_pDescriptor->GetFilaHeight() * 0.5f, 3);
        if (m_pSelectionGlow)
            m_pSelectionFrame->AddAnimation()->Add(
                QvnAnim::SwipeRight(m_pSelectionGlow, QvnAnim::SLerpInterpolator())->SetTime(0.25f));
    }
    if (notify)
        ExecuteCallback("change_selected");
}

void CQvnUITabla::AddCampo(CQvEUIElement* header, const char* field)
{
    if (!header)
        return;
    CQvEUIImage& over = header->GetOrCreateState("over");
    over.m_tTextColor = CQvEColor(0.6313726f, 0.7882353f, 0.92156863f, 1.0f);
    over.m_tTextGlowColor = CQvEColor(0.6313726f, 0.7882353f, 0.92156863f, 0.15686275f);
    over.m_fTextGlowSize = 1.5f;
    header->SetEnabled(true);
    header->SetAttrNumber("index", m_arrHeaders.count);
    header->SetAttr("order_field", field ? field : "");
    m_arrHeaders.Append(header);
    header->SetCallback(OnLeftButtonRelease, &CQvnUITabla::OnSortClick, this);
    if (m_pSortArrow)
        return;
    m_pSortArrow = new CQvEUIIcon();
    m_pSortArrow->m_Name = "sort_arrow";
    QvnUI::SetImageAndSize(m_pSortArrow, "asc", "flecha_arriba", CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_pSortArrow->m_fWidth *= 0.8f;
    m_pSortArrow->m_fHeight *= 0.8f;
    QvnUI::SetImage(m_pSortArrow, "desc", "flecha_abajo", CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_pSortArrow->GetOrCreateState("on") = *m_pSortArrow->GetState("desc");
    m_pSortArrow->SetVisible(false);
    m_pSortArrow->SetEnabled(false);
    m_pSortArrow->SetCallback(OnLeftButtonRelease, &CQvnUITabla::OnSortClick, this);
    m_pSortArrow->SetAttrNumber("index", 0);
    m_pSortArrow->SetAttr("order_field", field ? field : "");
    AddElement(m_pSortArrow);
}

void CQvnUITabla::SetDefaultCampo(int32_t index, int32_t direction)
{
    if (index < 0 || static_cast<uint32_t>(index) >= m_arrHeaders.count || !m_pSortArrow)
        return;
    m_iSortField = index;
    m_iSortDirection = direction;
    CQvEUIElement* header = m_arrHeaders[static_cast<uint32_t>(index)];
    QvnUI::ChangeParent(m_pSortArrow, header);
    QvnUI::SetPositionWithPivot(m_pSortArrow, header->m_fWidth - 2.0f, header->m_fHeight * 0.5f, 3);
    m_pSortArrow->GetOrCreateState("on") = *m_pSortArrow->GetState(direction % 2 != 0 ? "desc" : "asc");
    m_pSortArrow->SetVisible(true);
    m_pSortArrow->SetEnabled(true);
    m_pSortArrow->SetAttrNumber("index", index);
    // A click on the arrow sorts its own column again, not the first one registered.
    const CQvEUIElement::SAttr* field = header->GetAttr("order_field");
    m_pSortArrow->SetAttr("order_field", field ? field->m_sText.c_str() : "");
}

void CQvnUITabla::OnSortClick(CQvEUIElement* sender, void* table)
{
    auto* self = static_cast<CQvnUITabla*>(table);
    const auto i = static_cast<int32_t>(TablaAttrNumber(sender, "index"));
    const CQvEUIElement::SAttr* attr = sender->GetAttr("order_field");
    const CQvEString field = attr ? attr->m_sText : CQvEString();
    if (i == self->m_iSortField)
    {
        if (field == "nombre")
            self->m_iSortDirection = (self->m_iSortDirection + 1) % 4;
        else
            self->m_iSortDirection = 1 - (self->m_iSortDirection % 2);
    }
    else
    {
        self->m_iSortField = i;
        self->m_iSortDirection = 1;
    }
    self->SetDefaultCampo(i, self->m_iSortDirection);
    if (self->m_pDescriptor)
        self->m_pDescriptor->Sort(field, self->m_iSortDirection);
    self->SyncRows();
}

int32_t CQvnUITabla::IndexOf(const CQvEUIElement* row) const
{
    if (!row)
        return -1;
    const auto it = std::find(m_vRows.begin(), m_vRows.end(), row);
    return static_cast<int32_t>(it - m_vRows.begin());
}

bool CQvnUITabla::HoldsPoint(const CQvEUIElement* element, const CQvEVector2& point)
{
    const CQvEVector2 p = element->GetAbsPosition();
    return point.x >= p.x && point.x <= p.x + element->m_fWidth - 0.1f && point.y >= p.y &&
           point.y <= p.y + element->m_fHeight - 0.1f;
}

CQvEUIElement* CQvnUITabla::RowAt(const CQvEVector2& point, const CQvEUIElement* excluded) const
{
    const CQvEUIElement* content = GetContentElement();
    for (CQvEUIElement* row : m_vRows)
    {
        if (row == excluded || (row->m_pParent != this && row->m_pParent != content))
            continue;
        if (HoldsPoint(row, point))
            return row;
    }
    return nullptr;
}

CQvEVector2 CQvnUITabla::GetHomePosition(const CQvEUIElement* row) const
{
    const int32_t i = IndexOf(row);
    return i >= 0 && static_cast<uint32_t>(i) < m_vRowPositions.size() ? m_vRowPositions[i] : CQvEVector2(0.0f, 0.0f);
}

void CQvnUITabla::PutBack(CQvEUIElement* row)
{
    const int32_t i = IndexOf(row);
    if (i < 0 || static_cast<uint32_t>(i) >= m_vRows.size())
        return;
    CQvEUIElement* background = m_vBackgrounds[i];
    background->SetVisible(false);
    if (row->m_pParent)
        row->m_pParent->RemoveElement(row);
    (background->m_pParent ? background->m_pParent : GetContentElement())->AddElement(row);
    row->m_uPivot = row->m_uParentPivot = 0;
    row->m_vPos = m_vRowPositions[i];
    RefreshRow(static_cast<uint32_t>(i));
}

void CQvnUITabla::OnRowPress(CQvEUIElement* sender, void* table)
{
    auto* self = static_cast<CQvnUITabla*>(table);
    if (self->m_pManager)
        self->m_pManager->StartDrag(self, sender);
}

bool CQvnUITabla::IsNameEditing()
{
    const TQvEDArray<CQvnUIEditLabel*>& labels = CQvnUIEditLabel::GetList();
    return labels.count > 0 && labels[0] && labels[0]->IsEditing();
}

void CQvnUITabla::OnRowClick(CQvEUIElement* sender, void* table)
{
    auto* self = static_cast<CQvnUITabla*>(table);
    if (IsNameEditing())
        return;
    const int32_t index = self->IndexOf(sender);
    if (index < 0 || static_cast<uint32_t>(index) >= self->m_vRows.size() || !self->m_pDescriptor)
        return;
    self->m_pDescriptor->OnRowActivate(static_cast<uint32_t>(index));
    const int32_t h = self->m_iForcedHoverIndex != -1 ? self->m_iForcedHoverIndex : self->m_iHoveredIndex;
    if (h == -1 || h != index)
        return;
    self->Select(h == self->m_iSelectedIndex ? -1 : h, true);
}

void CQvnUITabla::UpdateHover()
{
    if (!m_pDescriptor || !m_pDescriptor->HasHover() || !m_pHover)
        return;
    CQvEUIElement* candidate = nullptr;
    const CQvEVector2 mouse = g_pQvEUI ? g_pQvEUI->m_vMouse : CQvEVector2(-1.0e9f, -1.0e9f);
    const CQvEVector2 abs = GetAbsPosition() + m_pDescriptor->GetHoverAreaOffset();
    const bool over = mouse.x >= abs.x && mouse.x <= abs.x + m_fWidth && mouse.y >= abs.y &&
                      mouse.y <= abs.y + m_fHeight && IsVisibleInHierarchy();
    if (over)
    {
        candidate = RowAt(mouse, nullptr);
        if (!candidate)
            candidate = m_pHoveredRow;
        m_iForcedHoverIndex = -1;
    }
    else if (m_iForcedHoverIndex >= 0 && static_cast<uint32_t>(m_iForcedHoverIndex) < m_vRows.size())
        candidate = m_vRows[m_iForcedHoverIndex];

    CQvEUIElement* old = m_pHoveredRow;
    const int32_t oldIndex = m_iHoveredIndex;
    if (candidate)
    {
        if (candidate != old)
        {
            const float rowHeight = m_pDescriptor->GetFilaHeight();
            // The highlight's steps all run on it, so stopping its animations stops every one of them.
            m_pHover->StopAnimations();
            if (old)
            {
                const CQvEVector2 from(m_pHover->m_vPos.x, m_pHover->m_vPos.y + rowHeight * 0.5f);
                const CQvEVector2 to(m_pHover->m_vPos.x, candidate->m_vPos.y + rowHeight * 0.5f);
                // The widgets' standard easing.
                const QvnAnim::SCubicBezier glide;
                m_pHover->AddAnimation()->Add(
                    QvnAnim::MakeTween<CQvEVector2>(QvnAnim::UI::QvnPos(m_pHover, 3), from, to, glide)
                        ->SetTime(0.071428575f));
            }
            else
            {
                const CQvEVector2 tl = m_pDescriptor->GetHoverInsetTopLeft();
                const CQvEVector2 br = m_pDescriptor->GetHoverInsetBottomRight();
                const float height = rowHeight - (tl.y + br.y);
                m_pHover->m_vPos.y = candidate->m_vPos.y + tl.y;
                m_pHover->m_fHeight = height;
                QvnUI::SetAlpha(m_pHover, 0.0f);
                const QvnAnim::SSlowAccelerationCubedInterpolator grow;
                QvnAnim::CQvnAnimSequencerParallel* steps = m_pHover->AddAnimation();
                steps->Add(QvnAnim::FadeTo(m_pHover, 1.0f, grow)->SetTime(0.125f));
                steps->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::Height(m_pHover, true), 0.0f, height, grow)
                               ->SetTime(0.125f));
            }
            m_pHoveredRow = candidate;
            m_iHoveredIndex = IndexOf(candidate);
        }
        m_pHover->SetVisible(true);
    }
    else if (old)
    {
        m_pHover->StopAnimations();
        m_pHover->AddAnimation()->Add(QvnAnim::FadeOut(m_pHover, QvnAnim::SCubicBezier())->SetTime(0.25f));
        m_pHoveredRow = nullptr;
        m_iHoveredIndex = -1;
    }
    if (m_pHoveredRow != old && m_iForcedHoverIndex == -1)
    {
        if (oldIndex >= 0 && static_cast<uint32_t>(oldIndex) < m_vRows.size() && m_vRows[oldIndex] == old)
            m_pDescriptor->OnRowExit(static_cast<uint32_t>(oldIndex));
        if (m_iHoveredIndex >= 0 && static_cast<uint32_t>(m_iHoveredIndex) < m_vRows.size())
            m_pDescriptor->OnRowEnter(static_cast<uint32_t>(m_iHoveredIndex));
        ExecuteCallback("change_over");
    }
}

void CQvnUITabla::FrameMove(float dt)
{
    UpdateHover();
    CQvEUIElement::FrameMove(dt);
}
