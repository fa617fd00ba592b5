// The frame of every game window: a translucent black box with a thin
// dark-grey border, a title in the top corner and an optional close button
// in the top-right corner.
#pragma once

#include "core/QvEString.h"
#include "ui/controls/QvEUIWindow.h"

class CQvEUILabel;
class CQvnUIBoxButton;

class CQvnUIBoxWindow : public CQvEUIWindow
{
public:
    CQvnUIBoxWindow(float width, float height, const CQvEString& title, bool shine = true);

    // Shows (and enables) or hides the close button; the title moves to the free corner.
    CQvnUIBoxButton* ShowCloseButton(bool show);
    // The title label's text; the window's own caption is left alone.
    void SetCaption(const CQvEString& text) override;
    using CQvEUIWindow::SetCaption;

    CQvEUILabel* GetTitleLabel() const { return m_pTitle; }
    CQvnUIBoxButton* GetCloseButton() const { return m_pCloseButton; }
    bool IsCloseButtonShown() const { return m_bCloseShown; }

private:
    static void OnCloseClick(CQvEUIElement* button, void* window);

    bool m_bCloseShown = false;
    CQvEUILabel* m_pTitle = nullptr;
    CQvnUIBoxButton* m_pCloseButton = nullptr;
};
