#pragma once
// What the descriptors' editor rows need of the object editor above them: its
// state and the controls it makes and reads back. The editor installs this
// port when the program starts; without it no editor is open and no control
// is made.
#include <cstdint>

#include "core/QvnPort.h"

class CQvEProperty;
class CQvEPropertyValue;
class CQvEUIElement;

// What a row edits, as the descriptor gives it: the editor chooses the
// control that shows it (in its simple mode a value button, otherwise a
// combo box, a number field or a text field).
// One of the texts, selected -1 for none; `hidden`, when given, marks the
// entries the simple controls leave out. `widen`: a combo box as wide as its
// longest entry.
struct SQvEEditorChoice
{
    const CQvEPropertyValue* value = nullptr;
    const char* shownName = nullptr;
    const char* ownerTypeName = nullptr;
    const char* const* items = nullptr;
    int itemCount = 0;
    int selected = -1;
    const bool* hidden = nullptr;
    bool widen = false;
};

// A number. The value button edits `buttonValue`, a copy of the row's value
// that holds the number as a float; the field shows `fieldNumber` within the
// bounds.
struct SQvEEditorNumber
{
    const CQvEPropertyValue* buttonValue = nullptr;
    const char* shownName = nullptr;
    const char* ownerTypeName = nullptr;
    bool integer = false;
    float fieldNumber = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float step = 1.0f;
};

// A text; the value button asks for a new one in the text dialog.
struct SQvEEditorText
{
    const CQvEPropertyValue* value = nullptr;
    const char* shownName = nullptr;
    const char* ownerTypeName = nullptr;
    const char* text = "";
};

class IQvEEditorControlPort
{
public:
    virtual ~IQvEEditorControlPort() = default;

    // The object editor is part of the program (editor-only objects are real).
    virtual bool Exists() const { return false; }
    // The object editor: an editor is open and shows its simplified controls.
    virtual bool SimpleMode() { return false; }
    // The object editor is capturing an undo snapshot of an object.
    virtual bool Capturing() { return false; }
    // The control of a row of each kind of value, chosen by the editor.
    virtual CQvEUIElement* ChoiceControl(const SQvEEditorChoice& /*choice*/) { return nullptr; }
    virtual CQvEUIElement* NumberControl(const SQvEEditorNumber& /*number*/) { return nullptr; }
    virtual CQvEUIElement* TextControl(const SQvEEditorText& /*text*/) { return nullptr; }
    // The object editor's row controls. A new control's change of value runs
    // the editor's change handler, which writes it into every selected object.
    // A value button carries a copy of the row's value and, for items, the
    // texts with the one selected (-1 for none).
    virtual CQvEUIElement* ValueButton(const CQvEPropertyValue& /*value*/, const char* /*shownName*/,
                                       const char* /*ownerTypeName*/, int /*click*/, const char* const* /*items*/,
                                       int /*itemCount*/, int /*selected*/)
    {
        return nullptr;
    }
    virtual CQvEUIElement* ComboBox(const char* const* /*items*/, int /*itemCount*/, int /*selected*/)
    {
        return nullptr;
    }
    virtual CQvEUIElement* NumberField(float /*value*/, float /*minimum*/, float /*maximum*/, float /*step*/,
                                       bool /*integer*/)
    {
        return nullptr;
    }
    virtual CQvEUIElement* TextField(const char* /*text*/) { return nullptr; }
    virtual CQvEUIElement* StructLabel(const char* /*caption*/, const char* /*tooltip*/) { return nullptr; }
    // A push button whose click runs the handler with the user data.
    virtual CQvEUIElement* PushButton(const char* /*caption*/, void (*)(CQvEUIElement* sender, void* userData),
                                      void* /*userData*/)
    {
        return nullptr;
    }
    // A push button captioned with the file name; a click opens a file browser
    // on the pattern, the folder and the current file, and a chosen file
    // becomes the caption (its extension cut when asked) and a change.
    virtual CQvEUIElement* FileButton(const char* /*caption*/, const char* /*pattern*/, const char* /*folder*/,
                                      const char* /*currentFile*/, bool /*cutExtension*/)
    {
        return nullptr;
    }
    // Edits the value of the control's row in the one selected object as an
    // undo step and rebuilds the rows; false (nothing done) unless exactly
    // one object is selected and the row's value is found in it.
    virtual bool EditSingle(CQvEUIElement* /*control*/, void (*)(CQvEPropertyValue& value, void* context),
                            void* /*context*/)
    {
        return false;
    }
    // The same on the node that holds the row's value (its array or structure).
    virtual bool EditSingleParent(CQvEUIElement* /*control*/, void (*)(CQvEPropertyValue& value, void* context),
                                  void* /*context*/)
    {
        return false;
    }
    // The node that holds the row's value, handed to read (no change, no command).
    virtual bool ReadSingleParent(CQvEUIElement* /*control*/, void (*)(CQvEPropertyValue& value, void* context),
                                  void* /*context*/)
    {
        return false;
    }
    // The last name of the row's property path ("" when none): an element row's "<index> <type>".
    virtual const char* ControlPathLast(const CQvEUIElement* /*control*/) { return ""; }
    // An entry of the control's context menu; its handler gets the control and the descriptor.
    virtual void MenuEntry(CQvEUIElement* /*control*/, const char* /*caption*/,
                           void (*)(CQvEUIElement* control, CQvEProperty* descriptor), CQvEProperty* /*descriptor*/)
    {
    }
    // Reading a control back: the selected position (-1 for none or no
    // list), the text (the selected entry's, the field's or the caption; ""
    // for none), the number (false when unset or no number control).
    virtual int ControlSelection(const CQvEUIElement* /*control*/) { return -1; }
    virtual const char* ControlText(const CQvEUIElement* /*control*/) { return ""; }
    virtual bool ControlNumber(const CQvEUIElement* /*control*/, float* /*number*/) { return false; }
    virtual bool IsValueButton(const CQvEUIElement* /*control*/) { return false; }
    // A value button holding the text; a click asks for a new one in the
    // text dialog, which becomes the button's text and a change.
    virtual CQvEUIElement* TextButton(const CQvEPropertyValue& /*value*/, const char* /*shownName*/,
                                      const char* /*ownerTypeName*/, const char* /*text*/)
    {
        return nullptr;
    }
    // The control's text (a button's caption) becomes the text; with `change`
    // the control then reports a change of value.
    virtual void SetControlText(CQvEUIElement* /*control*/, const char* /*text*/, bool /*change*/) {}
    // A push button that, once clicked, waits for the next input of any device
    // and hands its code to the handler.
    virtual CQvEUIElement* CaptureButton(const char* /*caption*/,
                                         void (*)(CQvEUIElement* control, uint32_t code, void* userData),
                                         void* /*userData*/)
    {
        return nullptr;
    }
    // The row's value in the one selected object, handed to read (no change).
    virtual bool ReadSingle(CQvEUIElement* /*control*/, void (*)(CQvEPropertyValue& value, void* context),
                            void* /*context*/)
    {
        return false;
    }
    // Opens the curve editor on the points; each change it reports edits the
    // value of the control's row in the one selected object as an undo step.
    virtual bool Curve(CQvEUIElement* /*control*/, const float* /*points*/, uint32_t /*count*/,
                       void (*)(CQvEPropertyValue& value, const float* points, uint32_t count,
                                CQvEProperty* descriptor),
                       CQvEProperty* /*descriptor*/)
    {
        return false;
    }
    // The point of the scene under the pointer (the first hit, else a point along the ray).
    virtual bool ScenePointUnderMouse(float* /*point*/) { return false; }
    // Draws the editor's position marker above the point, bobbing with the editor's clock.
    virtual void DrawPositionMarker(const float* /*point*/) {}
};

inline IQvEEditorControlPort& QvEEditorControlPort() { return TQvnPort<IQvEEditorControlPort>::Get(); }
// The caller keeps ownership; null puts the "none" answers back.
inline void QvESetEditorControlPort(IQvEEditorControlPort* port) { TQvnPort<IQvEEditorControlPort>::Set(port); }
