// A horizontal accordion: a row of square category buttons, each owning a
// content panel that unfolds to the right of its button. At most one is
// open; opening one folds the previous one and the later buttons slide over.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "ui/QvEUIElement.h"

class CQvEUIButton;

class CQvnUIAccordion : public CQvEUIElement
{
public:
    CQvnUIAccordion();

    void AddCategory(const CQvEString& name, CQvEUIElement* content);
    // Opens category n, or with -1 folds the open one; the open one again, or
    // an index of no category, changes nothing.
    void SetOpen(int32_t n);
    void Close() { SetOpen(-1); }
    void Toggle(int32_t i) { SetOpen(i == m_iOpen ? -1 : i); }
    int32_t GetOpen() const { return m_iOpen; }
    uint32_t GetNumButtons() const { return m_arrButtons.count; }
    CQvEUIButton* GetButton(uint32_t i) const { return i < m_arrButtons.count ? m_arrButtons[i] : nullptr; }
    CQvEUIElement* GetContent(uint32_t i) const { return i < m_arrContents.count ? m_arrContents[i] : nullptr; }

    static int32_t GetTypeId();

private:
    friend CQvEUIElement* CopyAccordion(const CQvEUIElement& source);
    static void OnButtonClick(CQvEUIElement* button, void* accordion);

    TQvEDArray<CQvEUIButton*> m_arrButtons;
    TQvEDArray<CQvEUIElement*> m_arrContents;
    int32_t m_iOpen = -1;
};
