#include "screens/widgets/QvnUIBoxButton.h"

#include "screens/QvnUI.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

const CQvEColor kBoxWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kBoxBorder(28.0f / 255.0f, 28.0f / 255.0f, 28.0f / 255.0f, 1.0f);

void SetBoxState(CQvEUIElement* element, const char* name, const CQvEColor& fill, const CQvEColor& text)
{
    SetBoxLook(*element, name, fill, kBoxBorder, 1, text);
}

} // namespace

CQvnUIBoxButton::CQvnUIBoxButton(const CQvEString& caption, bool selected, bool large, int32_t iconType,
                                 CQvEUIElement* iconElement)
{
    InitButton();
    m_pIcon = nullptr;
    Set(caption, selected, large, iconType, iconElement);
}

void CQvnUIBoxButton::Set(const CQvEString& caption, bool selected, bool large, int32_t iconType,
                          CQvEUIElement* iconElement)
{
    m_bSelected = selected;
    // The icon given again stays: deleting it would leave the button showing a freed element.
    if (m_pIcon && m_pIcon != iconElement)
    {
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(m_pIcon, true, true);
        else
        {
            RemoveElement(m_pIcon);
            delete m_pIcon;
        }
        m_pIcon = nullptr;
    }
    if (iconType != E_NONE || iconElement)
    {
        static const char* const kIcons[] = {nullptr,
                                             "general\\btn_ico_close",
                                             "general\\btn_ico_plus",
                                             "general\\btn_ico_next",
                                             "general\\btn_ico_prev",
                                             "general\\btn_ico_nav_left",
                                             "general\\btn_ico_nav_right",
                                             "general\\btn_ico_switch"};
        const bool named = iconType > E_NONE && iconType <= E_SWITCH;
        const char* on = named ? kIcons[iconType] : "general\\btn_round";
        const char* over = named ? kIcons[iconType] : "general\\btn_round_over";
        CQvEUIElement* icon = iconElement;
        if (!icon)
        {
            auto* made = new CQvEUIIcon;
            made->InitIcon();
            QvnUI::SetImageAndSize(made, "on", on, kBoxWhite);
            QvnUI::SetImage(made, "over", over, kBoxWhite);
            icon = made;
        }
        const CQvEUIImage onImage = *icon->GetImageOrOn("on");
        icon->GetOrCreateState("off") = onImage;
        icon->m_vPos = CQvEVector2(32.0f, 0.0f);
        icon->m_uPivot = ALIGN_CENTRE;
        icon->m_uParentPivot = ALIGN_MIDDLE_LEFT;
        icon->SetEnabled(false);
        AddElement(icon);
        m_pIcon = icon;
    }
    SetCaption(caption);
    QvnUI::SetTextParamsTtf(this, "LatoRegular", large ? 24 : 14, kBoxWhite);
    m_uTextGravityX = GRAVITY_RIGHT;
    m_uTextGravityY = GRAVITY_CENTRE;
    m_fHeight = large ? 50.0f : 40.0f;
    m_fWidth += large ? 69.0f : 64.0f;
    for (float& margin : m_aPadding)
        margin = 14.0f;
    const CQvEColor black(0.0f, 0.0f, 0.0f, 1.0f);
    SetBoxState(this, "on", black, kBoxWhite);
    SetBoxState(this, "selected", CQvEColor(154.0f / 255.0f, 10.0f / 255.0f, 2.0f / 255.0f, 1.0f), kBoxWhite);
    SetBoxState(this, "over", CQvEColor(1.0f, 0.0f, 0.0f, 1.0f), kBoxWhite);
    SetBoxState(this, "off", black, CQvEColor(94.0f / 255.0f, 94.0f / 255.0f, 94.0f / 255.0f, 1.0f));
    SetImagesOnOverOff(selected ? "selected" : "on", "over", "off");
}

void CQvnUIBoxButton::Draw()
{
    // The caption is right-aligned: its room ends a little past the icon, else just inside the box's left side
    // (a caption that fits the box is left as its screen laid it out).
    const float left = m_pIcon ? m_pIcon->m_vPos.x + m_pIcon->m_fWidth * 0.5f + 4.0f : 4.0f;
    const float room = m_fWidth - m_aPadding[2] - left;
    if (m_Caption.Length() == 0 || room <= 0.0f)
    {
        CQvEUIButton::Draw();
        return;
    }
    const void* font = GetFont();
    if (m_sCutFrom != m_Caption || m_fCutRoom != room || m_pCutFont != font)
    {
        m_sCutFrom = m_Caption;
        m_fCutRoom = room;
        m_pCutFont = font;
        ShortenCaption(room);
        m_sCut = m_Caption;
        m_Caption = m_sCutFrom;
    }
    if (m_sCut == m_Caption)
    {
        CQvEUIButton::Draw();
        return;
    }
    const CQvEString whole = m_Caption;
    m_Caption = m_sCut;
    CQvEUIButton::Draw();
    m_Caption = whole;
}

void CQvnUIBoxButton::SetSelected(bool selected)
{
    if (selected == m_bSelected)
        return;
    m_bSelected = selected;
    SetImagesOnOverOff(selected ? "selected" : "on", "over", "off");
}

CQvnUIBoxFilter::CQvnUIBoxFilter(float spacing, bool vertical) : m_fSpacing(spacing), m_bVertical(vertical)
{
    m_fWidth = 0.0f;
    m_fHeight = 0.0f;
    GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
}

CQvnUIBoxButton* CQvnUIBoxFilter::AddOption(const CQvEString& caption, int32_t iconType, CQvEUIElement* iconElement)
{
    const bool selected = m_iSelected == static_cast<int32_t>(m_arrOptions.count);
    auto* button = new CQvnUIBoxButton(caption, selected, true, iconType, iconElement);
    AddOption(button);
    return button;
}

void CQvnUIBoxFilter::AddOption(CQvEUIElement* option)
{
    if (!option)
        return;
    const float gap = m_arrOptions.count > 0 ? m_fSpacing : 0.0f;
    const float x = m_fWidth + gap;
    const float y = m_fHeight + gap;
    option->m_uPivot = ALIGN_TOP_LEFT;
    option->m_uParentPivot = ALIGN_TOP_LEFT;
    option->m_vPos = m_bVertical ? CQvEVector2(0.0f, y) : CQvEVector2(x, 0.0f);
    option->SetCallbackSlot(OnLeftButtonRelease, &OnOptionClick, this);
    AddElement(option);
    if (m_bVertical)
    {
        m_fWidth = m_fWidth > option->m_fWidth ? m_fWidth : option->m_fWidth;
        m_fHeight = y + option->m_fHeight;
    }
    else
    {
        m_fWidth = x + option->m_fWidth;
        m_fHeight = m_fHeight > option->m_fHeight ? m_fHeight : option->m_fHeight;
    }
    m_arrOptions.Append(option);
}

void CQvnUIBoxFilter::SetSelected(int32_t index)
{
    for (uint32_t i = 0; i < m_arrOptions.count; ++i)
        if (auto* button = dynamic_cast<CQvnUIBoxButton*>(m_arrOptions[i]))
            button->SetSelected(static_cast<int32_t>(i) == index);
    m_iSelected = index;
}

void CQvnUIBoxFilter::OnOptionClick(CQvEUIElement* option, void* filter)
{
    auto* self = static_cast<CQvnUIBoxFilter*>(filter);
    for (uint32_t i = 0; i < self->m_arrOptions.count; ++i)
    {
        if (self->m_arrOptions[i] != option)
            continue;
        self->SetSelected(static_cast<int32_t>(i));
        self->FireEvent(OnChangeValue);
        return;
    }
}
