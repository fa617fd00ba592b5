// What the toolkit's controls ask of the object editor, which sits above the
// toolkit: the editor installs the hooks while a window of it is open, and
// without them the controls act as they do with no editor.
#pragma once

#include "core/QvEMath.h"

class CQvEUIElement;

struct SQvEUIEditorHooks
{
    // A control acted on a mouse click: the editor does none of its own
    // picking and key handling in this frame.
    void (*m_pfnInputTaken)() = nullptr;
    // The editor's radial menu: whether an element is one of its items,
    // adding an item, placing the items around a point (layout units), and
    // closing the items that have begun to appear.
    bool (*m_pfnInRadialMenu)(const CQvEUIElement* element) = nullptr;
    void (*m_pfnAddRadialItem)(CQvEUIElement* element) = nullptr;
    void (*m_pfnPlaceRadialMenu)(const CQvEVector2& point) = nullptr;
    void (*m_pfnCloseRadialMenu)() = nullptr;
};

extern SQvEUIEditorHooks g_tQvEUIEditorHooks;

// A click was taken by a control: told to the open editor, if any.
void QvEUINoteInputTaken();
