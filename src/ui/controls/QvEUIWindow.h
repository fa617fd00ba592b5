// A window: a top-level frame with a title bar above it and a close box,
// that Escape can close, and that closes with a fade before it leaves the
// manager.
#pragma once

#include "ui/QvEUIFrame.h"

class CQvEUIWindow : public CQvEUIFrame
{
public:
    enum EWindowFlag : uint32_t
    {
        // On a window: no close box (neither drawn nor clickable).
        FLAG_NO_CLOSE_BOX = 0x00010000,
        // No title bar and no caption.
        FLAG_NO_TITLE = 0x00080000
    };

    CQvEUIWindow();
    CQvEUIWindow(float x, float y, float width, float height, const char* title);
    // The default style of windows: type 2, the title font, the window,
    // title and close box images.
    void InitWindow();
    // Marks the window as closing (flag 0x40000000), runs its hide step and
    // removes it from the manager; with `fade`, after its alpha has run to 0.
    // Without `destroy` the window is only taken off the screen: it can be
    // shown again as it was.
    virtual void Close(bool fade, bool destroy = true);
    // The hide step of closing: tells the "window_close" handlers.
    virtual void Hide();
    // While on, releasing Escape runs the cancel-key callback or, without one, Close with fade.
    void SetEnabledCancelKey(bool on) { m_bCancelKey = on; }
    // Escape was released over the interface; true when the window took it.
    bool OnCancelKey();
    bool IsClosing() const { return m_bClosing; }
    // Shown with its ancestors and the mouse inside the window or its title bar.
    bool IsMouseOver() const;
    // The window with its title bar; a modal window takes the mouse everywhere.
    CQvEBox2 GetHitBox() const override;
    // The close box, in layout units; an empty box when the window has none.
    CQvEBox2 GetCloseBox() const;
    // A click on the close box closes the window.
    bool OnInput(const SQvEUIInput& input) override;
    // The window's image, the title bar with the caption, and the close box.
    void Draw() override;

    bool m_bCancelKey = true;
    // While set, clicks outside the window land on it and go no further.
    bool m_bModal = false;
    // The button Return presses while the window is the modal one on top (a dialog's OK).
    CQvEUIElementRef m_tDefaultButton;
    // Seconds of the closing fade.
    static constexpr float CLOSE_FADE = 0.25f;
    static constexpr float TITLE_HEIGHT = 30.0f;
    static constexpr float CLOSE_WIDTH = 26.0f;
    static constexpr float CLOSE_HEIGHT = 27.0f;

private:
    void FinishClose(bool destroy);
    bool InCloseBox() const;

    bool m_bClosing = false;
    bool m_bClosePressed = false;
    // The alpha before the closing fade, given back to a window kept for later.
    float m_fAlphaBeforeClose = 1.0f;
};
