// A list of text rows, one of which may be selected, scrolled by the wheel.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "ui/QvEUIElement.h"

class CQvEUIListBox : public CQvEUIElement
{
public:
    CQvEUIListBox();
    CQvEUIListBox(float x, float y, float width, float height);

    // Appends a row; returns its position.
    int32_t AddItem(const char* text);
    void Clear();
    int32_t GetCount() const { return static_cast<int32_t>(m_arrItems.count); }
    const char* GetItem(int32_t position) const;
    // The first row with exactly that text; -1 when none.
    int32_t FindItem(const char* text) const;
    // -1 (or any position outside the rows) selects none. Fires nothing.
    void SetSelected(int32_t position);
    int32_t GetSelected() const { return m_iSelected; }
    // The selected row's text; empty when none is selected.
    const char* GetSelectedText() const;
    // The row height: the font's line at the text scale, else 20 units.
    float GetRowHeight() const;
    int32_t GetVisibleRows() const;
    // The widest row text at the list's font and text scale.
    float MeasureWidestItem() const;
    // Widens the list to its widest row; it never narrows.
    void FitWidthToItems();
    // A click on a row selects it and fires OnChangeValue; the wheel scrolls.
    bool OnInput(const SQvEUIInput& input) override;
    void Draw() override;

    TQvEDArray<CQvEString> m_arrItems;
    int32_t m_iSelected = -1;
    int32_t m_iFirstShown = 0;

private:
    void InitListBox();
};
