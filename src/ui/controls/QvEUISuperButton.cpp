// The super button's set-up, strip, drawing and default handlers.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "core/QvECase.h"
#include "core/QvETranslate.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIEditorPort.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUITable.h"
#include "ui/controls/QvEUIButton.h"

namespace {

constexpr float kOptionWidth = 90.0f;
constexpr float kGap = 4.0f;
constexpr float kArrowWidth = 24.0f;
constexpr float kFadeStep = 0.1f;
// Seconds for the button to show itself.
constexpr float kAppearTime = 0.25f;
constexpr const char* kOptionAttr = "option";

float Towards(float value, float target, float step)
{
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

const CQvEUIImage* DefaultStyle()
{
    return g_pQvEUI && g_pQvEUI->m_arrStyles.count > CQvEUISuperButton::STYLE
               ? &g_pQvEUI->m_arrStyles[CQvEUISuperButton::STYLE]
               : nullptr;
}

// The side of an item button in the editor's radial menu.
constexpr float kRadialItemSize = 75.0f;

bool EditorRadialMenuOpen() { return QvEUIEditorPort().HasRadialMenu(); }

// One item of a super button shown in the editor's radial menu: a button of
// its own that finds its owner again by reference, since either may go first.
class CRadialItem : public CQvEUISuperButton
{
public:
    CRadialItem(const CQvEUISuperButton& owner, uint32_t index)
        : CQvEUISuperButton(owner.m_arrItems[index].name.c_str(), ""), m_tOwner(&owner), m_uIndex(index)
    {
        const Child& item = owner.m_arrItems[index];
        // The item's own name, blanks and all.
        m_Name = item.name;
        if (!m_bHasIcon)
            SetCaption(item.caption.IsEmpty() ? item.name.c_str() : item.caption.c_str());
        m_fWidth = m_fHeight = kRadialItemSize;
        SetCallbackSlot(OnLeftButtonRelease, &CRadialItem::OnClick, nullptr);
    }

    // The default item handler in the radial menu: the item becomes the
    // owner's selection, the menu closes, the owner's change handler runs.
    static void OnClick(CQvEUIElement* sender, void*)
    {
        auto* item = dynamic_cast<CRadialItem*>(sender);
        if (!item)
            return;
        auto* owner = dynamic_cast<CQvEUISuperButton*>(item->m_tOwner.Get());
        const uint32_t index = item->m_uIndex;
        const bool valid = owner && index < owner->m_arrItems.count;
        if (valid)
            owner->m_iSelected = static_cast<int32_t>(index);
        const CQvEUIElementRef kept(owner);
        QvEUIEditorPort().CloseRadialMenu();
        if (CQvEUIElement* still = kept.Get(); valid && still)
            still->FireEvent(OnChangeValue);
    }

    CQvEUIElementRef m_tOwner;
    uint32_t m_uIndex = 0;
};

} // namespace

void IQvEUIEditorPort::AddRadialItem(CQvEUIElement* element) { delete element; }

void QvEUINoteInputTaken() { QvEUIEditorPort().InputTaken(); }

void CQvEUISuperButton::Init(const char* name, const char* prefix)
{
    m_iType = TYPE_SUPER_BUTTON;
    if (const CQvEUIImage* style = DefaultStyle())
        GetOrCreateState("on") = *style;
    SetCallbackSlot(OnLeftButtonRelease, &CQvEUISuperButton::OnDefaultClick, nullptr);
    m_iSelected = 0;
    // "<word> <name>": the name is what follows the first blank.
    std::string plain = name ? name : "";
    if (const size_t blank = plain.find(' '); blank != std::string::npos)
        plain.erase(0, blank + 1);
    m_Name = plain.c_str();
    const std::string pre = prefix ? prefix : "";
    const std::string key = pre.empty() ? plain : pre + "_" + plain;
    const CQvEUITable* table = CQvEUITable::s_pCurrent;
    const CQvEUITable::IconData* icon = table ? table->FindIcon(key.c_str()) : nullptr;
    if (!icon && table)
        icon = table->FindIcon(plain.c_str());
    m_bHasIcon = icon != nullptr;
    if (icon)
    {
        CQvEUITable::SetImageToIcon(GetOrCreateState("on"), *icon);
        SetCaption("");
    }
    else
    {
        const CQvEString nameKey = CQvEString::FromFormat("PROPNAME_%s_%s", pre.c_str(), plain.c_str());
        SetCaption(HasTranslation(nameKey.c_str()) ? Translate(nameKey.c_str()) : plain.c_str());
        SetTextScale(CAPTION_SCALE, CAPTION_SCALE);
        m_uFlags |= FLAG_CAPTION_ONLY;
        const CQvEString tipKey = CQvEString::FromFormat("PROPTIP_%s", key.c_str());
        if (HasTranslation(tipKey.c_str()))
            SetToolTip(Translate(tipKey.c_str()));
    }
    std::string titleKey = "TITLE_" + key;
    for (char& c : titleKey)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (HasTranslation(titleKey.c_str()))
    {
        m_sTitle = Translate(titleKey.c_str());
        if (const CQvEUIImage* style = DefaultStyle())
            GetOrCreateState("title") = *style;
    }
    const CQvEString tooltipKey = CQvEString::FromFormat("TOOLTIP_%s", plain.c_str());
    if (HasTranslation(tooltipKey.c_str()))
        SetToolTip(Translate(tooltipKey.c_str()));
}

CQvEUISuperButton::CQvEUISuperButton(const char* name, const char* prefix) : CQvEUIElement(TYPE_SUPER_BUTTON)
{
    Init(name, prefix);
}

CQvEUISuperButton::CQvEUISuperButton(const char* name, const char* prefix, const CQvEPropertyValue& value,
                                     tCallback click, int userData)
    : CQvEUIElement(TYPE_SUPER_BUTTON)
{
    Init(name, prefix);
    m_Value = value;
    // In place of the one the set-up put there.
    SetCallbackSlot(OnLeftButtonRelease, click, reinterpret_cast<void*>(static_cast<intptr_t>(userData)));
}

void CQvEUISuperButton::AddItem(const char* name) { AddItem(name, 0); }

void CQvEUISuperButton::AddItem(const char* name, int userData)
{
    Child item;
    item.name = name ? name : "";
    item.click = &CQvEUISuperButton::OnItemClick;
    item.userData = userData;
    m_arrItems.Append(item);
}

bool CQvEUISuperButton::FindItem(const char* name, int& index) const
{
    for (uint32_t i = 0; i < m_arrItems.count; ++i)
        if (QvStrICmp(m_arrItems[i].name.c_str(), name ? name : "") == 0)
        {
            index = static_cast<int>(i);
            return true;
        }
    index = -1;
    return false;
}

void CQvEUISuperButton::Fold()
{
    for (uint32_t i = 0; i < m_arrStrip.count; ++i)
        delete m_arrStrip[i];
    m_arrStrip.Free();
    delete m_pScrollLeft;
    delete m_pScrollRight;
    m_pScrollLeft = m_pScrollRight = nullptr;
    m_uUnfoldedCount = 0;
}

void CQvEUISuperButton::ToggleStrip()
{
    if (m_uUnfoldedCount != 0)
    {
        Fold();
        return;
    }
    for (uint32_t i = 0; i < m_arrItems.count; ++i)
    {
        const Child& item = m_arrItems[i];
        auto* option = new CQvEUIButton(0.0f, 0.0f, kOptionWidth, m_fHeight,
                                        item.caption.IsEmpty() ? item.name.c_str() : item.caption.c_str());
        // "<button>/<item>": found by its button and its item, as the screen report lists it.
        option->m_Name = (std::string(m_Name.c_str()) + "/" + item.name.c_str()).c_str();
        option->SetAttrNumber(kOptionAttr, static_cast<int64_t>(i));
        option->SetCallbackSlot(OnLeftButtonRelease, item.click ? item.click : &CQvEUISuperButton::OnItemClick,
                                reinterpret_cast<void*>(static_cast<intptr_t>(item.userData)));
        // Fades in from nothing at its place in the strip.
        option->m_fAlpha = 0.0f;
        AddElement(option);
        m_arrStrip.Append(option);
    }
    m_uUnfoldedCount = m_arrItems.count;
    if (m_uUnfoldedCount > m_uVisibleCount)
    {
        for (CQvEUIElement** arrow : {&m_pScrollLeft, &m_pScrollRight})
        {
            *arrow = new CQvEUIButton(0.0f, 0.0f, kArrowWidth, m_fHeight, arrow == &m_pScrollLeft ? "<" : ">");
            (*arrow)->m_Name = arrow == &m_pScrollLeft ? "scroll_left" : "scroll_right";
            (*arrow)->SetCallbackSlot(OnLeftButtonRelease, &CQvEUISuperButton::OnArrowClick, nullptr);
            AddElement(*arrow);
        }
    }
    FrameMove(0.0f);
}

void CQvEUISuperButton::SelectOption(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= m_arrItems.count)
        return;
    m_iSelected = index;
    Fold();
    FireEvent(OnChangeValue);
}

void CQvEUISuperButton::OnDefaultClick(CQvEUIElement* sender, void*)
{
    auto* button = dynamic_cast<CQvEUISuperButton*>(sender);
    if (!button)
        return;
    // Options shown in the editor's radial menu are not unfolded here.
    if (button->ShowsItemsRadially())
        button->ToggleRadialItems();
    else
        button->ToggleStrip();
}

bool CQvEUISuperButton::ShowsItemsRadially() const
{
    return (m_uFlags & FLAG_RADIAL) && !(m_uFlags & FLAG_NOT_RADIAL) && EditorRadialMenuOpen();
}

void CQvEUISuperButton::ToggleRadialItems()
{
    IQvEUIEditorPort& h = QvEUIEditorPort();
    if (!EditorRadialMenuOpen())
        return;
    bool out = false;
    for (const CQvEUIElementRef& ref : m_arrRadialItems)
        if (const CQvEUIElement* item = ref.Get())
            out = out || h.InRadialMenu(item);
    m_arrRadialItems.clear();
    if (out || m_arrItems.count == 0)
    {
        h.CloseRadialMenu();
        return;
    }
    // A button that is itself an item of the menu stays in it among its own
    // items, growing in again: its items still need it to choose through.
    if (h.InRadialMenu(this))
        m_fAppear = 0.0f;
    for (uint32_t i = 0; i < m_arrItems.count; ++i)
    {
        auto* item = new CRadialItem(*this, i);
        // Taken first: a menu that cannot take the item deletes it.
        m_arrRadialItems.emplace_back(item);
        h.AddRadialItem(item);
    }
    // What the menu showed before goes; the new items have not begun to appear and stay.
    h.CloseRadialMenu();
    const CQvEBox2 box = GetAbsBox();
    h.PlaceRadialMenu(CQvEVector2((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f));
}

bool CQvEUISuperButton::OnInput(const SQvEUIInput& input)
{
    if (input.m_iKind == 1 && input.m_uKey == 0 && m_bEnabled && g_pQvEUI && GetAbsBox().Contains(g_pQvEUI->m_vMouse))
        QvEUINoteInputTaken();
    return false;
}

void CQvEUISuperButton::OnItemClick(CQvEUIElement* sender, void*)
{
    auto* button = sender ? dynamic_cast<CQvEUISuperButton*>(sender->m_pParent) : nullptr;
    const SAttr* option = sender ? sender->GetAttr(kOptionAttr) : nullptr;
    if (button && option)
        button->SelectOption(static_cast<int32_t>(option->m_iValue));
}

void CQvEUISuperButton::FrameMove(float dt)
{
    m_fAppear = std::min(1.0f, m_fAppear + (kAppearTime > 0.0f ? dt / kAppearTime : 1.0f));
    if (m_uUnfoldedCount == 0 || m_arrStrip.count == 0)
        return;
    const bool arrows = m_pScrollLeft && m_pScrollRight;
    const float start = m_fWidth + kGap + (arrows ? kArrowWidth + kGap : 0.0f);
    // A strip that would pass the right edge of a frame that clips it (the editor's property panel) could be
    // neither seen nor clicked: it unfolds downwards over the rows below, drawn and hit above them.
    bool down = false;
    if (!arrows)
    {
        const float right = GetAbsBox().min.x + start + static_cast<float>(m_arrStrip.count) * (kOptionWidth + kGap);
        for (const CQvEUIElement* e = m_pParent; e && !down; e = e->m_pParent)
            down = (e->m_uFlags & FLAG_CLIP_CHILDREN) && right > e->GetAbsBox().max.x;
    }
    for (uint32_t i = 0; i < m_arrStrip.count; ++i)
    {
        CQvEUIElement* option = m_arrStrip[i];
        const float slot = static_cast<float>(i) - static_cast<float>(m_uFirstVisible);
        option->m_uPivot = option->m_uParentPivot = ALIGN_TOP_LEFT;
        option->m_vPos = down ? CQvEVector2(0.0f, (slot + 1.0f) * (m_fHeight + kGap))
                              : CQvEVector2(start + slot * (kOptionWidth + kGap), 0.0f);
        option->ZDelta = down ? 1.0f : 0.0f;
        const bool inside = i >= m_uFirstVisible && i < m_uFirstVisible + m_uVisibleCount;
        option->m_fAlpha = Towards(option->m_fAlpha, inside ? 1.0f : 0.0f, kFadeStep);
        option->m_bEnabled = inside;
        option->m_bVisible = option->m_fAlpha > 0.0f;
    }
    if (!arrows)
        return;
    const uint32_t shown = std::min(m_uVisibleCount, m_uUnfoldedCount);
    m_pScrollLeft->m_uPivot = m_pScrollLeft->m_uParentPivot = ALIGN_TOP_LEFT;
    m_pScrollLeft->m_vPos = CQvEVector2(m_fWidth + kGap, 0.0f);
    m_pScrollRight->m_uPivot = m_pScrollRight->m_uParentPivot = ALIGN_TOP_LEFT;
    m_pScrollRight->m_vPos = CQvEVector2(start + static_cast<float>(shown) * (kOptionWidth + kGap), 0.0f);
    m_pScrollLeft->m_fAlpha = m_uFirstVisible > 0 ? 1.0f : 0.5f;
    m_pScrollRight->m_fAlpha = m_uFirstVisible + m_uVisibleCount < m_uUnfoldedCount ? 1.0f : 0.5f;
}

void CQvEUISuperButton::Draw()
{
    const float alpha = GetAlphaInHierarchy() * m_fAppear;
    const CQvEBox2 box = GetAbsBox();
    if (const CQvEUIImage* image = GetCurrentState())
        DrawImageIn(*image, box, alpha);
    if (!m_sTitle.IsEmpty())
    {
        const CQvEBox2 titleBox(box.min.x, box.min.y - 20.0f, box.max.x, box.min.y);
        if (const CQvEUIImage* title = GetState("title"))
            DrawImageIn(*title, titleBox, alpha);
        std::swap(m_Caption, m_sTitle);
        DrawCaption(titleBox, CQvEColor(1.0f, 1.0f, 1.0f, alpha));
        std::swap(m_Caption, m_sTitle);
    }
    if (!m_Caption.IsEmpty())
    {
        const CQvEUIImage* image = GetCurrentState();
        CQvEColor colour = image ? image->m_tTextColor : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
        colour.a *= alpha;
        DrawCaption(box, colour);
    }
}
