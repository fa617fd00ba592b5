// Covers a panel whose content is not available: a faint striped area with
// a short text at its bottom-left and a padlock at its bottom-right.
#pragma once

#include "core/QvEString.h"
#include "ui/QvEUIElement.h"

class CQvEUIIcon;
class CQvEUILabel;

class CQvnUILockedFrame : public CQvEUIElement
{
public:
    CQvnUILockedFrame(float width, float height, const CQvEString& text = CQvEString(), bool hideLock = false);

    void SetText(const CQvEString& text);
    // Places the text and the lock inside the rectangle of the frame.
    void SetInfoArea(const CQvEBox2& box);

    CQvEUIIcon* GetLock() const { return m_pLock; }
    CQvEUILabel* GetLabel() const { return m_pLabel; }

private:
    CQvEUIIcon* m_pLock = nullptr;
    CQvEUILabel* m_pLabel = nullptr;
};
