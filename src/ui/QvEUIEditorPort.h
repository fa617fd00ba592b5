// What the toolkit's controls ask of the object editor, which sits above the
// toolkit: the editor installs its port while a window of it is open, and
// without it the controls act as they do with no editor.
#pragma once

#include "core/QvnPort.h"
#include "core/math/QvEMath.h"

class CQvEUIElement;

class IQvEUIEditorPort
{
public:
    virtual ~IQvEUIEditorPort() = default;

    // An editor is open and shows the super buttons' items in its radial menu.
    virtual bool HasRadialMenu() const { return false; }
    // A control acted on a mouse click: the editor does none of its own
    // picking and key handling in this frame.
    virtual void InputTaken() {}
    // The editor's radial menu: whether an element is one of its items,
    // adding an item (the menu owns it; one it cannot take it deletes),
    // placing the items around a point (layout units), and closing the items
    // that have begun to appear.
    virtual bool InRadialMenu(const CQvEUIElement* /*element*/) const { return false; }
    virtual void AddRadialItem(CQvEUIElement* element);
    virtual void PlaceRadialMenu(const CQvEVector2& /*point*/) {}
    virtual void CloseRadialMenu() {}
};

inline IQvEUIEditorPort& QvEUIEditorPort() { return TQvnPort<IQvEUIEditorPort>::Get(); }
// The caller keeps ownership; null puts the no-editor answers back.
inline void QvEUISetEditorPort(IQvEUIEditorPort* port) { TQvnPort<IQvEUIEditorPort>::Set(port); }

// A click was taken by a control: told to the open editor, if any.
void QvEUINoteInputTaken();
