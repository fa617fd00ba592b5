// The engine's push button: a caption on a box that changes under the mouse.
#pragma once

#include "ui/QvEUIElement.h"

class CQvEUIButton : public CQvEUIElement
{
public:
    CQvEUIButton();
    // A button sized to its caption.
    explicit CQvEUIButton(const char* caption);
    CQvEUIButton(float x, float y, float width, float height, const char* caption);
    // The default style of buttons: type 5, font "Round18", the off, on and over images.
    void InitButton();
    // Enabled, shown, under the mouse and with the left button held.
    virtual bool IsPressed() const;
};
