#include "ui/controls/QvEUIContextMenu.h"

#include <algorithm>

#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/controls/QvEUIButton.h"

namespace {

constexpr const char* kHolderName = "context_menu_entries";
constexpr const char* kEntryAttr = "entry";
constexpr float kEntryWidth = 220.0f;
constexpr float kEntryHeight = 28.0f;

} // namespace

CQvEUIContextMenu::CQvEUIContextMenu() : CQvEUIElement(TYPE_CONTEXT_MENU) {}

CQvEUIContextMenu* CQvEUIContextMenu::Holder(const CQvEUIElement* element)
{
    for (uint32_t i = 0; element && i < element->m_aChildren.count; ++i)
        if (element->m_aChildren[i]->m_iType == TYPE_CONTEXT_MENU &&
            element->m_aChildren[i]->m_Name == CQvEString(kHolderName))
            return static_cast<CQvEUIContextMenu*>(element->m_aChildren[i]);
    return nullptr;
}

void CQvEUIContextMenu::AddEntry(CQvEUIElement* element, const char* caption, tHandler handler,
                                 CQvEProperty* descriptor)
{
    if (!element)
        return;
    CQvEUIContextMenu* holder = Holder(element);
    if (!holder)
    {
        holder = new CQvEUIContextMenu;
        holder->m_Name = kHolderName;
        holder->m_bVisible = false;
        holder->m_bEnabled = false;
        element->AddElement(holder);
        element->SetCallbackSlot(OnRightButtonRelease, &CQvEUIContextMenu::OnRightClick, nullptr);
    }
    holder->m_arrEntries.Append(SEntry{CQvEString(caption ? caption : ""), handler, descriptor});
}

uint32_t CQvEUIContextMenu::GetEntryCount(const CQvEUIElement* element)
{
    const CQvEUIContextMenu* holder = Holder(element);
    return holder ? holder->m_arrEntries.count : 0;
}

CQvEUIContextMenu* CQvEUIContextMenu::Open(CQvEUIElement* element)
{
    const CQvEUIContextMenu* holder = Holder(element);
    if (!holder || holder->m_arrEntries.count == 0 || !g_pQvEUI)
        return nullptr;
    auto* menu = new CQvEUIContextMenu;
    menu->m_Name = "context_menu";
    menu->m_arrEntries = holder->m_arrEntries;
    menu->m_tOwner = CQvEUIElementRef(element);
    menu->m_fWidth = kEntryWidth;
    menu->m_fHeight = kEntryHeight * static_cast<float>(holder->m_arrEntries.count);
    SetBoxLook(*menu, "on", CQvEColor(0.1f, 0.1f, 0.12f, 0.95f), CQvEColor(0.5f, 0.5f, 0.55f, 1.0f), 1,
               CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    for (uint32_t i = 0; i < menu->m_arrEntries.count; ++i)
    {
        auto* entry = new CQvEUIButton(0.0f, kEntryHeight * static_cast<float>(i), kEntryWidth, kEntryHeight,
                                       menu->m_arrEntries[i].m_sCaption.c_str());
        entry->SetAttrNumber(kEntryAttr, static_cast<int64_t>(i));
        entry->SetCallbackSlot(OnLeftButtonRelease, &CQvEUIContextMenu::OnEntryClick, menu);
        menu->AddElement(entry);
    }
    // At the pointer, kept on the screen.
    const float x = std::clamp(g_pQvEUI->m_vMouse.x, g_tLayoutRect.m_fLeft, g_tLayoutRect.m_fRight - menu->m_fWidth);
    const float y = std::clamp(g_pQvEUI->m_vMouse.y, g_tLayoutRect.m_fTop, g_tLayoutRect.m_fBottom - menu->m_fHeight);
    menu->m_vPos = CQvEVector2(x, y);
    g_pQvEUI->AddElement(menu);
    menu->SetPopup(true);
    return menu;
}

void CQvEUIContextMenu::Choose(uint32_t index)
{
    if (index >= m_arrEntries.count)
        return;
    const SEntry entry = m_arrEntries[index];
    CQvEUIElement* owner = m_tOwner.Get();
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(this, true);
    // The row may have gone while the menu was open.
    if (owner && entry.m_pfnHandler)
        entry.m_pfnHandler(owner, entry.m_pDescriptor);
}

void CQvEUIContextMenu::OnRightClick(CQvEUIElement* sender, void*) { Open(sender); }

void CQvEUIContextMenu::OnEntryClick(CQvEUIElement* sender, void* userData)
{
    const SAttr* entry = sender ? sender->GetAttr(kEntryAttr) : nullptr;
    if (entry)
        static_cast<CQvEUIContextMenu*>(userData)->Choose(static_cast<uint32_t>(entry->m_iValue));
}
