#pragma once
// What the editor-driven descriptors (names picked in the view, fonts, yaw
// rings, paths, colour functions) need of the object editor's rows and
// selection. The editor installs this port when the program starts; without
// it there is no selection and no row.
#include <cstdint>

#include "core/QvnPort.h"

class CQvEGenericObject;
class CQvEProperty;
class CQvEPropertyValue;
class CQvEUIElement;

class IQvEEditorRowPort
{
public:
    virtual ~IQvEEditorRowPort() = default;

    // The editor row (property path index) that the control belongs to; -1 when none.
    virtual int ControlRow(const CQvEUIElement* /*control*/) { return -1; }
    // The row's value in the object (the single selected one when null), handed to read.
    virtual bool ReadRow(CQvEGenericObject* /*object*/, int /*row*/,
                         void (*)(const CQvEPropertyValue& value, void* context), void* /*context*/)
    {
        return false;
    }
    // The row's value in the single selected object changed as one undo
    // step; the rows are rebuilt only when asked. False (nothing done) unless
    // exactly one object is selected and the row's value is found.
    virtual bool EditRow(int /*row*/, void (*)(CQvEPropertyValue& value, void* context), void* /*context*/,
                         bool /*refresh*/)
    {
        return false;
    }
    // Rebuilds the rows from the selection.
    virtual void RefreshRows() {}
    // The number of selected objects.
    virtual int SelectionCount() { return 0; }
    // Makes the object the editor's only selected one.
    virtual void SelectObject(CQvEGenericObject* /*object*/) {}
    // The pick prompt for the row with the question; its accept button runs
    // accept with the context. While it is open only that row edits in the view.
    virtual void OpenPickPrompt(int /*row*/, const char* /*question*/, void (*)(void* context), void* /*context*/) {}
    virtual bool PickPromptOpen() { return false; }
    virtual void ClosePickPrompt() {}
    // A value button carrying the value whose click runs the handler.
    virtual CQvEUIElement* ClickValueButton(const CQvEPropertyValue& /*value*/, const char* /*shownName*/,
                                            const char* /*ownerTypeName*/, void (*)(CQvEUIElement* sender, void* user),
                                            void* /*user*/)
    {
        return nullptr;
    }
    // The control's change of value runs the handler in place of the editor's.
    virtual void SetChangeHandler(CQvEUIElement* /*control*/, void (*)(CQvEUIElement* sender, void* user),
                                  void* /*user*/)
    {
    }
    // Runs the editor's own change handler for the control (every selected object).
    virtual void ApplyEdit(CQvEUIElement* /*control*/) {}
    // A list control widened to its longest entry.
    virtual void WidenToEntries(CQvEUIElement* /*control*/) {}
    // The names of the fonts that the interface has loaded, in load order.
    virtual int FontCount() { return 0; }
    virtual const char* FontName(int /*index*/) { return ""; }
    // Opens the colour-function window on the row's function in the single
    // selected object; each change is written back through the descriptor.
    virtual void OpenColorFunctionEditor(int /*row*/, CQvEProperty* /*descriptor*/) {}
};

inline IQvEEditorRowPort& QvEEditorRowPort() { return TQvnPort<IQvEEditorRowPort>::Get(); }
// The caller keeps ownership; null puts the "none" answers back.
inline void QvESetEditorRowPort(IQvEEditorRowPort* port) { TQvnPort<IQvEEditorRowPort>::Set(port); }
