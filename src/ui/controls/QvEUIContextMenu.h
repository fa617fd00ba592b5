// Context menus: entries kept per element; a right click on the element
// opens them as a popup list at the pointer, and choosing one calls its
// handler with the element and the entry's descriptor.
#pragma once

#include "ui/QvEUIElement.h"

class CQvEProperty;

class CQvEUIContextMenu : public CQvEUIElement
{
public:
    using tHandler = void (*)(CQvEUIElement* row, CQvEProperty* descriptor);

    // Adds an entry to the element's context menu.
    static void AddEntry(CQvEUIElement* element, const char* caption, tHandler handler, CQvEProperty* descriptor);
    // The element's entry count.
    static uint32_t GetEntryCount(const CQvEUIElement* element);
    // Opens the element's menu at the pointer; null when it has no entries.
    static CQvEUIContextMenu* Open(CQvEUIElement* element);

    CQvEUIContextMenu();
    // Calls the entry's handler and closes the menu.
    void Choose(uint32_t index);

private:
    struct SEntry
    {
        CQvEString m_sCaption;
        tHandler m_pfnHandler = nullptr;
        CQvEProperty* m_pDescriptor = nullptr;
    };
    // The entries live with the element, in a hidden child menu that goes with it.
    static CQvEUIContextMenu* Holder(const CQvEUIElement* element);
    static void OnRightClick(CQvEUIElement* sender, void* userData);
    static void OnEntryClick(CQvEUIElement* sender, void* userData);

    TQvEDArray<SEntry> m_arrEntries;
    CQvEUIElementRef m_tOwner;
};
