#pragma once
// Small pieces several screens share: a named element that the screen's or
// window's Lua half must build (one trace line the first time it is missing),
// the handler that takes a named event and does nothing, and the closing of
// the window that stays open over a screen as the screen is left.
#include "ui/QvEUIElement.h"

class CQvnUIScreen;

// One trace line for the owner's element, once per owner and name.
void QvnReportScriptElement(const char* owner, const char* name, const char* what);

// The element of that name under `root` that the Lua half must build, of the
// class asked for: a missing one, or one of another class, is reported once
// per owner and name, and the caller leaves its control out. Each owner lists
// the names it requires beside its class.
template <class T = CQvEUIElement> T* RequireChild(const char* owner, CQvEUIElement* root, const char* name)
{
    CQvEUIElement* e = root ? root->FindChild(name) : nullptr;
    T* typed = dynamic_cast<T*>(e);
    if (!e)
        QvnReportScriptElement(owner, name, "no existe");
    else if (!typed)
        QvnReportScriptElement(owner, name, "es de otra clase");
    return typed;
}
// A screen's element, under `root` or the screen itself; the screen's name is the owner.
const char* QvnScreenOwnerName(const CQvnUIScreen* screen);
CQvEUIElement* QvnScreenRoot(const CQvnUIScreen* screen);
template <class T = CQvEUIElement> T* RequireChild(const CQvnUIScreen* screen, CQvEUIElement* root, const char* name)
{
    return RequireChild<T>(QvnScreenOwnerName(screen), root ? root : QvnScreenRoot(screen), name);
}
// A named event's handler that does nothing (the event is the screen's to take).
void QvnIgnoreEvent(CQvEUIElement* sender, void* userData);
// The window the interface manager keeps open over the screens (a player's
// window) is hidden, disabled and let go; screens are never such a window.
void QvnCloseOpenWindow();
