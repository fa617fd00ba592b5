// A window: a top-level frame that Escape can close, and that closes with a
// fade before it leaves the manager.
#pragma once

#include "ui/QvEUIFrame.h"

class CQvEUIWindow : public CQvEUIFrame
{
public:
    CQvEUIWindow();
    CQvEUIWindow(float x, float y, float width, float height, const char* title);
    // The default style of windows: type 2.
    void InitWindow();
    // Marks the window as closing (flag 0x40000000), runs its hide step and
    // removes it from the manager; with `fade`, after its alpha has run to 0.
    virtual void Close(bool fade);
    // The hide step of closing: tells the "window_close" handlers.
    virtual void Hide();
    // While on, releasing Escape runs the cancel-key callback or, without one, Close with fade.
    void SetEnabledCancelKey(bool on) { m_bCancelKey = on; }
    // Escape was released over the interface; true when the window took it.
    bool OnCancelKey();
    bool IsClosing() const { return m_bClosing; }

    bool m_bCancelKey = true;
    // Seconds of the closing fade.
    static constexpr float CLOSE_FADE = 0.25f;

private:
    void FinishClose();

    bool m_bClosing = false;
};
