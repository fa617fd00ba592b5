#pragma once
// What the descriptors need of the engine folders above them: the object
// editor's state, texture handles, batch renderers, and object types and
// objects by name. Each folder installs its part when the program starts (a
// static registration in that folder); a part not installed answers "none":
// no editor open, no texture, no renderer, no type, no object.
#include <cstddef>
#include <cstdint>

class CQvEBatchRender;
class CQvEGenericObject;
class CQvEPropertyValue;
class CQvEProperty;
class CQvEUIElement;

// What a click on an editor value button does.
enum EQvEEditorClick
{
    // Unfolds the button's items; choosing one changes the value.
    QVE_EDITOR_CLICK_ITEMS = 0,
    // Opens the number popup on the button's number; int rows edit whole numbers.
    QVE_EDITOR_CLICK_INT = 1,
    QVE_EDITOR_CLICK_FLOAT = 2
};

// A texture handle is one pointer to its shared record; the texture class
// checks that it keeps this shape.
inline constexpr size_t QVE_TEXTURE_HANDLE_SIZE = sizeof(void*);
inline constexpr size_t QVE_TEXTURE_HANDLE_ALIGN = alignof(void*);

struct SQvEEngineServices
{
    // The object editor: an editor is open and shows its simplified controls.
    bool (*pfnEditorSimpleMode)() = nullptr;
    // The object editor is capturing an undo snapshot of an object.
    bool (*pfnEditorCapturing)() = nullptr;

    // Makes the texture handle refer to the named texture.
    void (*pfnTextureLoad)(void* texture, const char* name, uint32_t flags) = nullptr;
    // The name the texture handle was loaded with, "" for none.
    const char* (*pfnTextureName)(const void* texture) = nullptr;
    // Builds an empty texture handle in raw storage, and releases one.
    void (*pfnTextureConstruct)(void* texture) = nullptr;
    void (*pfnTextureDestroy)(void* texture) = nullptr;

    // The last batch renderer of that name, else the default one.
    CQvEBatchRender* (*pfnBatchRenderLookup)(const char* name) = nullptr;
    const char* (*pfnBatchRenderName)(const CQvEBatchRender* renderer) = nullptr;

    // Index of the type whose stored name equals the text; -1 when none.
    int (*pfnFindObjectType)(const char* name) = nullptr;
    // A new object of the type, not yet in any scene; null when none.
    CQvEGenericObject* (*pfnCreateObjectOfType)(int type) = nullptr;

    // The object editor's row controls. A new control's change of value runs
    // the editor's change handler, which writes it into every selected object.
    // A value button carries a copy of the row's value and, for items, the
    // texts with the one selected (-1 for none).
    CQvEUIElement* (*pfnEditorValueButton)(const CQvEPropertyValue& value, const char* shownName,
                                           const char* ownerTypeName, int click, const char* const* items,
                                           int itemCount, int selected) = nullptr;
    CQvEUIElement* (*pfnEditorComboBox)(const char* const* items, int itemCount, int selected) = nullptr;
    CQvEUIElement* (*pfnEditorNumberField)(float value, float minimum, float maximum, float step,
                                           bool integer) = nullptr;
    CQvEUIElement* (*pfnEditorTextField)(const char* text) = nullptr;
    CQvEUIElement* (*pfnEditorStructLabel)(const char* caption, const char* tooltip) = nullptr;
    // A push button whose click runs the handler with the user data.
    CQvEUIElement* (*pfnEditorPushButton)(const char* caption, void (*click)(CQvEUIElement* sender, void* userData),
                                          void* userData) = nullptr;
    // A push button captioned with the file name; a click opens a file browser
    // on the pattern, the folder and the current file, and a chosen file
    // becomes the caption (its extension cut when asked) and a change.
    CQvEUIElement* (*pfnEditorFileButton)(const char* caption, const char* pattern, const char* folder,
                                          const char* currentFile, bool cutExtension) = nullptr;
    // Edits the value of the control's row in the one selected object as an
    // undo step and rebuilds the rows; false (nothing done) unless exactly
    // one object is selected and the row's value is found in it.
    bool (*pfnEditorEditSingle)(CQvEUIElement* control, void (*edit)(CQvEPropertyValue& value, void* context),
                                void* context) = nullptr;
    // The same on the node that holds the row's value (its array or structure).
    bool (*pfnEditorEditSingleParent)(CQvEUIElement* control, void (*edit)(CQvEPropertyValue& value, void* context),
                                      void* context) = nullptr;
    // The node that holds the row's value, handed to read (no change, no command).
    bool (*pfnEditorReadSingleParent)(CQvEUIElement* control, void (*read)(CQvEPropertyValue& value, void* context),
                                      void* context) = nullptr;
    // The last name of the row's property path ("" when none): an element row's "<index> <type>".
    const char* (*pfnEditorControlPathLast)(const CQvEUIElement* control) = nullptr;
    // An entry of the control's context menu; its handler gets the control and the descriptor.
    void (*pfnEditorMenuEntry)(CQvEUIElement* control, const char* caption,
                               void (*handler)(CQvEUIElement* control, CQvEProperty* descriptor),
                               CQvEProperty* descriptor) = nullptr;
    // Reading a control back: the selected position (-1 for none or no
    // list), the text (the selected entry's, the field's or the caption; ""
    // for none), the number (false when unset or no number control).
    int (*pfnEditorControlSelection)(const CQvEUIElement* control) = nullptr;
    const char* (*pfnEditorControlText)(const CQvEUIElement* control) = nullptr;
    bool (*pfnEditorControlNumber)(const CQvEUIElement* control, float* number) = nullptr;
    bool (*pfnEditorIsValueButton)(const CQvEUIElement* control) = nullptr;

    // --- the rest of the descriptors' controls ---
    // The batch renderers in list order: how many, and the name of one.
    int (*pfnBatchRenderCount)() = nullptr;
    const char* (*pfnBatchRenderNameAt)(int index) = nullptr;
    // A value button holding the text; a click asks for a new one in the
    // text dialog, which becomes the button's text and a change.
    CQvEUIElement* (*pfnEditorTextButton)(const CQvEPropertyValue& value, const char* shownName,
                                          const char* ownerTypeName, const char* text) = nullptr;
    // The control's text (a button's caption) becomes the text; with `change`
    // the control then reports a change of value.
    void (*pfnEditorSetControlText)(CQvEUIElement* control, const char* text, bool change) = nullptr;
    // A push button that, once clicked, waits for the next input of any device
    // and hands its code to the handler.
    CQvEUIElement* (*pfnEditorCaptureButton)(const char* caption,
                                             void (*captured)(CQvEUIElement* control, uint32_t code, void* userData),
                                             void* userData) = nullptr;
    // The row's value in the one selected object, handed to read (no change).
    bool (*pfnEditorReadSingle)(CQvEUIElement* control, void (*read)(CQvEPropertyValue& value, void* context),
                                void* context) = nullptr;
    // Opens the curve editor on the points; each change it reports edits the
    // value of the control's row in the one selected object as an undo step.
    bool (*pfnEditorCurve)(CQvEUIElement* control, const float* points, uint32_t count,
                           void (*write)(CQvEPropertyValue& value, const float* points, uint32_t count,
                                         CQvEProperty* descriptor),
                           CQvEProperty* descriptor) = nullptr;
    // The point of the scene under the pointer (the first hit, else a point along the ray).
    bool (*pfnScenePointUnderMouse)(float* point) = nullptr;
    // Draws the editor's position marker above the point, bobbing with the editor's clock.
    void (*pfnEditorDrawPositionMarker)(const float* point) = nullptr;
};

// The one set of services; the folders fill in their parts.
SQvEEngineServices& QvEEngineServices();

// The calls the descriptors make, each with its "none" answer.
bool QvEEditorSimpleMode();
bool QvEEditorCapturing();
void QvETextureLoad(void* texture, const char* name, uint32_t flags);
const char* QvETextureName(const void* texture);
void QvETextureConstruct(void* texture);
void QvETextureDestroy(void* texture);
CQvEBatchRender* QvEBatchRenderLookup(const char* name);
const char* QvEBatchRenderName(const CQvEBatchRender* renderer);
int QvEFindObjectType(const char* name);
CQvEGenericObject* QvECreateObjectOfType(int type);
CQvEUIElement* QvEEditorValueButton(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                                    int click, const char* const* items = nullptr, int itemCount = 0,
                                    int selected = -1);
CQvEUIElement* QvEEditorComboBox(const char* const* items, int itemCount, int selected);
CQvEUIElement* QvEEditorNumberField(float value, float minimum, float maximum, float step, bool integer);
CQvEUIElement* QvEEditorTextField(const char* text);
CQvEUIElement* QvEEditorStructLabel(const char* caption, const char* tooltip);
CQvEUIElement* QvEEditorPushButton(const char* caption, void (*click)(CQvEUIElement* sender, void* userData),
                                   void* userData);
CQvEUIElement* QvEEditorFileButton(const char* caption, const char* pattern, const char* folder,
                                   const char* currentFile, bool cutExtension);
bool QvEEditorEditSingle(CQvEUIElement* control, void (*edit)(CQvEPropertyValue& value, void* context), void* context);
bool QvEEditorEditSingleParent(CQvEUIElement* control, void (*edit)(CQvEPropertyValue& value, void* context),
                               void* context);
bool QvEEditorReadSingleParent(CQvEUIElement* control, void (*read)(CQvEPropertyValue& value, void* context),
                               void* context);
const char* QvEEditorControlPathLast(const CQvEUIElement* control);
void QvEEditorMenuEntry(CQvEUIElement* control, const char* caption,
                        void (*handler)(CQvEUIElement* control, CQvEProperty* descriptor), CQvEProperty* descriptor);
int QvEEditorControlSelection(const CQvEUIElement* control);
const char* QvEEditorControlText(const CQvEUIElement* control);
bool QvEEditorControlNumber(const CQvEUIElement* control, float& number);
bool QvEEditorIsValueButton(const CQvEUIElement* control);

int QvEBatchRenderCount();
const char* QvEBatchRenderNameAt(int index);
CQvEUIElement* QvEEditorTextButton(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                                   const char* text);
void QvEEditorSetControlText(CQvEUIElement* control, const char* text, bool change);
CQvEUIElement* QvEEditorCaptureButton(const char* caption,
                                      void (*captured)(CQvEUIElement* control, uint32_t code, void* userData),
                                      void* userData);
bool QvEEditorReadSingle(CQvEUIElement* control, void (*read)(CQvEPropertyValue& value, void* context), void* context);
// The points are x, y pairs.
bool QvEEditorCurve(CQvEUIElement* control, const float* points, uint32_t count,
                    void (*write)(CQvEPropertyValue& value, const float* points, uint32_t count,
                                  CQvEProperty* descriptor),
                    CQvEProperty* descriptor);
bool QvEScenePointUnderMouse(float* point);
void QvEEditorDrawPositionMarker(const float* point);
// A list of choices: the value button with the items in simple mode, else a combo box.
CQvEUIElement* QvEEditorChoice(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                               const char* const* items, int itemCount, int selected);
