// A button showing the selected entry that opens its entries in an inner
// list box below it; a choice closes the list and fires OnChangeValue.
#pragma once

#include <cstdint>

#include "ui/QvEUIElement.h"

class CQvEUIListBox;

class CQvEUIComboBox : public CQvEUIElement
{
public:
    CQvEUIComboBox();
    CQvEUIComboBox(float x, float y, float width, float height);
    ~CQvEUIComboBox() override;

    int32_t AddItem(const char* text);
    int32_t AddEntry(const char* text) { return AddItem(text); }
    int32_t FindItem(const char* text) const;
    // -1 for none; the caption shows the selected entry's text.
    void SetSelected(int32_t position);
    int32_t GetSelected() const;
    // Selects the entry (and shows it first in the list), or none when the
    // index is past the entries; a change of selection fires OnChangeValue
    // while the box is enabled.
    void SetSelectedIndexNotify(int32_t index);
    const char* GetSelectedText() const;
    int32_t GetCount() const;
    void Clear();
    // Shows the list below the box (at most `m_iMaxRows` rows), or hides it.
    void Open();
    void Close();
    bool IsOpen() const;
    CQvEUIListBox* GetListBox() const { return m_pList; }
    bool OnInput(const SQvEUIInput& input) override;
    void Draw() override;

    int32_t m_iMaxRows = 8;

private:
    static void OnListChange(CQvEUIElement* sender, void* userData);
    void RefreshCaption();
    // The inner list: a child while open, else kept aside.
    CQvEUIListBox* m_pList = nullptr;
};
