#pragma once
// The mouse cursor as the engine sees it: a confinement rectangle in screen
// coordinates and a display counter (shown while it is 0 or more).
#include "platform/win/WinTypes.h"

namespace plat {

struct RECT
{
    LONG left = 0, top = 0, right = 0, bottom = 0;
};

// The rectangle the cursor is confined to; the whole desktop when it is free
// (an empty rectangle when there is no display).
bool GetClipCursor(RECT* rect);
// Confines the cursor to `rect` (screen coordinates); nullptr frees it.
bool ClipCursor(const RECT* rect);
// Moves the display counter up or down by one and returns its new value.
int ShowCursor(BOOL show);

} // namespace plat
