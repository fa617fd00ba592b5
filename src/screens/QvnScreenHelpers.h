#pragma once
// Small pieces several screens share: a named element that the screen's Lua
// half was to build (one trace line the first time it is missing), the
// handler that takes a named event and does nothing, and the closing of the
// window that stays open over a screen as the screen is left.
#include "ui/QvEUIElement.h"

class CQvnUIScreen;

// One trace line for the screen's element, once per screen and name.
void QvnReportScriptElement(const CQvnUIScreen* screen, const char* name, const char* what);
// The element of that name under `root` (the screen itself when null); a
// missing one is reported once per screen and name, and the caller leaves
// its control out.
CQvEUIElement* QvnFindScriptElement(const CQvnUIScreen* screen, CQvEUIElement* root, const char* name);
// The same, of a given class: an element of another class counts as missing.
template <class T> T* QvnFindScriptElementOf(const CQvnUIScreen* screen, CQvEUIElement* root, const char* name)
{
    CQvEUIElement* e = QvnFindScriptElement(screen, root, name);
    T* typed = dynamic_cast<T*>(e);
    if (e && !typed)
        QvnReportScriptElement(screen, name, "es de otra clase");
    return typed;
}
// A named event's handler that does nothing (the event is the screen's to take).
void QvnIgnoreEvent(CQvEUIElement* sender, void* userData);
// The window the interface manager keeps open over the screens (a player's
// window) is hidden, disabled and let go; screens are never such a window.
void QvnCloseOpenWindow();
