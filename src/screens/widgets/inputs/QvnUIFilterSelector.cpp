#include "screens/widgets/inputs/QvnUIFilterSelector.h"

#include "effects/QvEEffect.h"
#include "screens/QvnUI.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

int32_t s_iFilterSelectorType = -1;
const CQvEColor kSelectorWhite(1.0f, 1.0f, 1.0f, 1.0f);

CQvEUIElement* MakeFilterSelector() { return new CQvnUIFilterSelector; }
CQvEUIElement* CopyFilterSelector(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUIFilterSelector&>(source);
    auto* copy = new CQvnUIFilterSelector;
    for (int32_t i = 0; i < from.GetNumLabels(); ++i)
        copy->AddLabel(from.GetTextLabel(i));
    copy->m_vPos = from.m_vPos;
    return copy;
}

// A colour as its packed form gives it back.
CQvEColor Packed(const CQvEColor& colour) { return CQvEColor(colour.ToARGB()); }

CQvEUIImage& On(CQvEUIElement* element) { return element->GetOrCreateState("on"); }

} // namespace

int32_t CQvnUIFilterSelector::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iFilterSelectorType, "CQvnUIFilterSelector", &MakeFilterSelector,
                                      &CopyFilterSelector);
}

CQvnUIFilterSelector::CQvnUIFilterSelector()
    : m_tNotSelected(0.4f, 0.4f, 0.4f, 1.0f), m_tHovered(0.6f, 0.6f, 0.6f, 1.0f),
      m_tSelected(Packed(CQvEColor(1.0f, 1.0f, 1.0f, 1.0f))), m_tDisabled(0.4f, 0.4f, 0.4f, 0.3f),
      m_tLockedColour(0.4f, 0.4f, 0.4f, 0.1f)
{
    InitSelector();
}

CQvnUIFilterSelector::CQvnUIFilterSelector(bool hasHighlight, bool hasBackground, bool small)
    : m_tNotSelected(0.6f, 0.6f, 0.6f, 1.0f), m_tHovered(0.9f, 0.9f, 0.9f, 1.0f),
      m_tSelected(Packed(CQvEColor(1.0f, 1.0f, 1.0f, 1.0f))), m_tDisabled(0.6f, 0.6f, 0.6f, 0.3f),
      m_tLockedColour(0.4f, 0.4f, 0.4f, 0.3f), m_bHasBackground(hasBackground), m_bHasHighlight(hasHighlight),
      m_bSmall(small)
{
    InitSelector();
    if (hasBackground)
    {
        m_pBackground = new CQvEUIElement(0.0f, 0.0f, 0.0f, 0.0f, nullptr);
        const CQvEVector2 border(70.0f, 0.0f);
        QvnUI::SetImageAndSize(m_pBackground, "on", "general\\tab_background", kSelectorWhite, border, border);
        QvnUI::SetImage(m_pBackground, "off", "general\\tab_background", kSelectorWhite, border, border);
        if (small)
            for (const char* state : {"on", "off"})
                m_pBackground->GetOrCreateState(state).m_uPaint = CQvEUIImage::E_BITMAP_MIRROR_Y;
        m_pBackground->m_vPos = CQvEVector2(-90.0f, -5.0f);
        AddElement(m_pBackground);
        m_pBackground->SetEnabled(false);
    }
    if (hasHighlight)
    {
        m_pHighlight = new CQvEUIElement(0.0f, 0.0f, 0.0f, 0.0f, nullptr);
        QvnUI::SetImageAndSize(m_pHighlight, "on", "general\\filtros_selector_peq", kSelectorWhite);
        QvnUI::SetImage(m_pHighlight, "off", "general\\filtros_selector_peq", kSelectorWhite);
        m_pHighlight->m_vPos = CQvEVector2(-90.0f, small ? -4.0f : -1.0f);
        AddElement(m_pHighlight);
        m_pHighlight->SetEnabled(false);
    }
}

CQvnUIFilterSelector::~CQvnUIFilterSelector() = default;

void CQvnUIFilterSelector::InitSelector()
{
    GetTypeId();
    On(this).m_uPaint = CQvEUIImage::E_NONE;
    SetCallbackSlot(OnLeftButtonRelease, &OnClick, this);
    SetCallbackSlot(OnMouseMoveOnMe, &OnHover, this);
    SetCallbackSlot(OnExitMouse, &OnHover, this);
}

CQvEUILabel* CQvnUIFilterSelector::AddLabel(const CQvEString& text)
{
    auto* label = new CQvEUILabel(text.c_str());
    CQvEUIImage& on = On(label);
    const bool first = m_arrLabels.count == 0;
    float x = 0.0f;
    if (first)
    {
        on.m_tTextColor = m_tSelected;
        on.m_tTextGlowColor = m_tGlowColour;
        on.m_fTextGlowSize = m_fGlowSize;
    }
    else
    {
        const uint32_t last = m_arrLabels.count - 1;
        x = m_arrPositions[last] + m_fSepSpace + m_arrLabels[last]->m_fWidth;
        on.m_tTextColor = m_tNotSelected;
    }
    if (g_pQvEUI && g_pQvEUI->FindFont(m_sFont.c_str()))
        label->SetFont(m_sFont.c_str());
    label->ResizeToCaption();
    label->m_uTextGravityX = GRAVITY_LEFT;
    label->m_uTextGravityY = GRAVITY_CENTRE;
    label->m_vPos = CQvEVector2(x, 0.0f);
    // The selector takes the pointer: its labels are only read.
    label->SetEnabled(false);
    m_arrLabels.Append(label);
    m_arrPositions.Append(x);
    m_arrSelected.Append(first);
    m_arrEnabled.Append(true);
    AddElement(label);
    Layout();
    return label;
}

CQvEUILabel* CQvnUIFilterSelector::GetLabel(int32_t i) const
{
    return InRange(i) ? m_arrLabels[static_cast<uint32_t>(i)] : nullptr;
}

void CQvnUIFilterSelector::SetTextLabel(const CQvEString& text, int32_t i)
{
    if (InRange(i))
    {
        m_arrLabels[static_cast<uint32_t>(i)]->SetCaption(text);
        m_arrLabels[static_cast<uint32_t>(i)]->ResizeToCaption();
    }
    Layout();
}

CQvEString CQvnUIFilterSelector::GetTextLabel(int32_t i) const
{
    return InRange(i) ? m_arrLabels[static_cast<uint32_t>(i)]->m_Caption : CQvEString("");
}

void CQvnUIFilterSelector::SetPositionX(int32_t i, float x)
{
    if (InRange(i))
        m_arrPositions[static_cast<uint32_t>(i)] = x;
    Layout();
}

void CQvnUIFilterSelector::SetSepSpace(float space)
{
    m_fSepSpace = space;
    RecomputePositions();
    Layout();
}

void CQvnUIFilterSelector::BuildSeparators()
{
    for (CQvEUIIcon* separator : m_arrSeparators)
    {
        RemoveElement(separator);
        delete separator;
    }
    m_arrSeparators.SetCount(0);
    if (m_sSeparatorImage.IsEmpty())
        return;
    for (uint32_t i = 1; i < m_arrLabels.count; ++i)
    {
        auto* separator = new CQvEUIIcon;
        QvnUI::SetImageAndSize(separator, "on", m_sSeparatorImage.c_str(), kSelectorWhite);
        separator->SetEnabled(false);
        AddElementAt(separator, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
        m_arrSeparators.Append(separator);
    }
}

void CQvnUIFilterSelector::SetSetPath(const CQvEString& image)
{
    m_sSeparatorImage = image;
    BuildSeparators();
    RecomputePositions();
    Layout();
}

void CQvnUIFilterSelector::RecomputePositions()
{
    float x = 0.0f;
    const float separator =
        !m_sSeparatorImage.IsEmpty() && m_arrSeparators.count > 0 ? m_arrSeparators[0]->m_fWidth : 0.0f;
    for (uint32_t i = 0; i < m_arrLabels.count; ++i)
    {
        m_arrPositions[i] = x;
        x += m_arrLabels[i]->m_fWidth + 2.0f * m_fSepSpace + separator;
    }
}

void CQvnUIFilterSelector::SetBackgroundWidth(float width)
{
    if (!m_pBackground || m_arrLabels.count == 0)
        return;
    const uint32_t last = m_arrLabels.count - 1;
    m_pBackground->m_fWidth = width;
    m_pBackground->m_vPos.x = (m_arrPositions[last] + m_arrLabels[last]->m_fWidth) / 2.0f - width / 2.0f;
}

int32_t CQvnUIFilterSelector::GetSelected() const
{
    for (uint32_t i = 0; i < m_arrSelected.count; ++i)
        if (m_arrSelected[i])
            return static_cast<int32_t>(i);
    return -1;
}

CQvEUILabel* CQvnUIFilterSelector::GetSelectedLabel() const { return GetLabel(GetSelected()); }

bool CQvnUIFilterSelector::IsSelected(int32_t i) const { return InRange(i) && m_arrSelected[static_cast<uint32_t>(i)]; }

void CQvnUIFilterSelector::SetLocked(bool locked)
{
    m_bLocked = locked;
    Layout();
}

void CQvnUIFilterSelector::Deselect(int32_t i)
{
    m_arrSelected[static_cast<uint32_t>(i)] = false;
    CQvEUIImage& on = On(m_arrLabels[static_cast<uint32_t>(i)]);
    on.m_fTextGlowSize = 0.0f;
    on.m_tTextColor = m_tNotSelected;
}

void CQvnUIFilterSelector::Layout()
{
    const uint32_t n = m_arrLabels.count;
    float lift = 0.0f;
    if (!m_sSeparatorImage.IsEmpty() && n >= 2)
    {
        if (m_arrSeparators.count < n - 1)
            BuildSeparators();
        if (m_arrSeparators.count > 0)
            lift = m_arrSeparators[0]->m_fHeight - m_arrLabels[0]->m_fHeight;
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        if (i > 0 && i - 1 < m_arrSeparators.count)
        {
            CQvEUIIcon* separator = m_arrSeparators[i - 1];
            separator->m_uGravityX = separator->m_uGravityY = 0;
            separator->m_uPivot = separator->m_uParentPivot = ALIGN_TOP_LEFT;
            separator->m_vPos = CQvEVector2(m_arrPositions[i] - separator->m_fWidth - m_fSepSpace, -lift / 2.0f);
        }
        CQvEUILabel* label = m_arrLabels[i];
        label->m_vPos = CQvEVector2(m_arrPositions[i], 0.0f);
        CQvEUIImage& on = On(label);
        if (m_arrSelected[i])
        {
            on.m_tTextColor = m_tSelected;
            on.m_tTextGlowColor = m_tGlowColour;
            on.m_fTextGlowSize = m_bLocked ? 0.0f : m_fGlowSize;
        }
        else
        {
            on.m_fTextGlowSize = 0.0f;
            on.m_tTextColor = m_bLocked ? m_tLockedColour : m_tNotSelected;
        }
    }
    if (n > 0)
    {
        m_fWidth = m_arrPositions[n - 1] + m_arrLabels[n - 1]->m_fWidth;
        m_fHeight = m_arrLabels[n - 1]->m_fHeight;
        if (m_pBackground)
            m_pBackground->m_fWidth = m_fWidth + 180.0f;
    }
    if (m_pHighlight)
    {
        // Only the highlight moves: selecting again would drop a second selection.
        if (const CQvEUILabel* selected = GetSelectedLabel())
            m_pHighlight->m_vPos.x = selected->m_vPos.x + (selected->m_fWidth - m_pHighlight->m_fWidth) / 2.0f;
        m_pHighlight->SetVisible(!m_bLocked);
    }
}

void CQvnUIFilterSelector::SetLabelAsSelected(int32_t i)
{
    if (!InRange(i) || m_bLocked)
        return;
    const bool wasSelected = IsSelected(i);
    int32_t count = 0, highest = -1;
    for (uint32_t k = 0; k < m_arrSelected.count; ++k)
        if (m_arrSelected[k])
        {
            ++count;
            highest = static_cast<int32_t>(k);
        }
    if (count >= m_iMaxSelected && highest >= 0)
        Deselect(highest);
    m_arrSelected[static_cast<uint32_t>(i)] = true;
    CQvEUIImage& on = On(m_arrLabels[static_cast<uint32_t>(i)]);
    on.m_tTextGlowColor = m_tGlowColour;
    on.m_fTextGlowSize = m_fGlowSize;
    on.m_tTextColor = m_tSelected;
    if (m_pHighlight)
        if (const CQvEUILabel* selected = GetSelectedLabel())
            m_pHighlight->m_vPos.x = selected->m_vPos.x + (selected->m_fWidth - m_pHighlight->m_fWidth) / 2.0f;
    // Last: the handler may delete the selector.
    if (!wasSelected)
        FireEvent(OnChangeValue);
}

void CQvnUIFilterSelector::SetLabelEnabled(int32_t i, bool enabled)
{
    if (!InRange(i))
        return;
    m_arrEnabled[static_cast<uint32_t>(i)] = enabled;
    On(m_arrLabels[static_cast<uint32_t>(i)]).m_tTextColor = enabled ? m_tNotSelected : m_tDisabled;
}

void CQvnUIFilterSelector::SelectMouseOnMe()
{
    if (m_bLocked)
        return;
    const CQvEUIElementRef self(this);
    for (uint32_t i = 0; self.Get() && i < m_arrLabels.count; ++i)
    {
        if (!m_arrEnabled[i] || !m_arrLabels[i]->IsMouseOnMeIgnoringChildren())
            continue;
        if (!m_arrSelected[i])
            CQvEUIElement::PlaySound("filter_click");
        SetLabelAsSelected(static_cast<int32_t>(i));
    }
}

void CQvnUIFilterSelector::PassMouseOnMe()
{
    if (!m_bLocked)
        for (uint32_t i = 0; i < m_arrLabels.count; ++i)
        {
            CQvEUIImage& on = On(m_arrLabels[i]);
            if (!m_arrEnabled[i])
                on.m_tTextColor = m_tDisabled;
            else if (m_arrSelected[i])
                on.m_tTextColor = m_tSelected;
            else
                on.m_tTextColor = m_arrLabels[i]->IsMouseOnMeIgnoringChildren() ? m_tHovered : m_tNotSelected;
        }
    const CQvEUIElementRef self(this);
    for (uint32_t i = 0; self.Get() && i < m_arrLabels.count; ++i)
    {
        if (m_arrLabels[i]->IsMouseOnMeIgnoringChildren())
        {
            m_iLastOver = static_cast<int32_t>(i);
            ExecuteCallback("mouse_over_filter");
        }
        else if (static_cast<int32_t>(i) == m_iLastOver)
            ExecuteCallback("mouse_exit_filter");
    }
}

void CQvnUIFilterSelector::OnClick(CQvEUIElement*, void* selector)
{
    static_cast<CQvnUIFilterSelector*>(selector)->SelectMouseOnMe();
}

void CQvnUIFilterSelector::OnHover(CQvEUIElement*, void* selector)
{
    static_cast<CQvnUIFilterSelector*>(selector)->PassMouseOnMe();
}
