#pragma once
// What the editor-driven descriptors (names picked in the view, fonts, yaw
// rings, paths, colour functions) need of the scene, the interface and the
// object editor above them. The editor installs these when the program
// starts; a part not installed answers "none": no objects, no mouse, no
// selection, nothing drawn.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"

class CQvEGenericObject;
class CQvEProperty;
class CQvEPropertyValue;
class CQvEUIElement;

struct SQvESceneEditServices
{
    // --- the scene ---------------------------------------------------------
    // The objects of the type in the current scene, in list order; null when none.
    const TQvEDArray<CQvEGenericObject*>* (*pfnObjectsOfType)(int type) = nullptr;
    // The object of the type with that name (case ignored), or null.
    CQvEGenericObject* (*pfnFindObject)(const char* name, int type) = nullptr;
    // The object that the mouse ray meets first, or null.
    CQvEGenericObject* (*pfnObjectUnderMouse)() = nullptr;
    // A 3-D object's world position, scale and world box; false for other objects.
    bool (*pfnObjectPlacement)(CQvEGenericObject* object, CQvEVector3* position, CQvEVector3* scale,
                               CQvEBox* box) = nullptr;

    // --- the mouse ---------------------------------------------------------
    // The eye and the direction under the mouse; false without a camera.
    bool (*pfnMouseRay)(CQvEVector3& eye, CQvEVector3& direction) = nullptr;
    // The left button is held; it went down this frame.
    bool (*pfnLeftDown)() = nullptr;
    bool (*pfnLeftPressed)() = nullptr;
    // The mouse is over an interface element (not over the view).
    bool (*pfnMouseOverInterface)() = nullptr;

    // --- the object editor -----------------------------------------------------
    // The editor row (property path index) that the control belongs to; -1 when none.
    int (*pfnControlRow)(const CQvEUIElement* control) = nullptr;
    // The row's value in the object (the single selected one when null), handed to read.
    bool (*pfnReadRow)(CQvEGenericObject* object, int row, void (*read)(const CQvEPropertyValue& value, void* context),
                       void* context) = nullptr;
    // The row's value in the single selected object changed as one undo
    // step; the rows are rebuilt only when asked. False (nothing done) unless
    // exactly one object is selected and the row's value is found.
    bool (*pfnEditRow)(int row, void (*edit)(CQvEPropertyValue& value, void* context), void* context,
                       bool refresh) = nullptr;
    // Rebuilds the rows from the selection.
    void (*pfnRefreshRows)() = nullptr;
    // The number of selected objects.
    int (*pfnSelectionCount)() = nullptr;
    // Makes the object the editor's only selected one.
    void (*pfnSelectObject)(CQvEGenericObject* object) = nullptr;
    // The pick prompt for the row with the question; its accept button runs
    // accept with the context. While it is open only that row edits in the view.
    void (*pfnOpenPickPrompt)(int row, const char* question, void (*accept)(void* context), void* context) = nullptr;
    bool (*pfnPickPromptOpen)() = nullptr;
    void (*pfnClosePickPrompt)() = nullptr;
    // A value button carrying the value whose click runs the handler.
    CQvEUIElement* (*pfnClickValueButton)(const CQvEPropertyValue& value, const char* shownName,
                                          const char* ownerTypeName, void (*click)(CQvEUIElement* sender, void* user),
                                          void* user) = nullptr;
    // The control's change of value runs the handler in place of the editor's.
    void (*pfnSetChangeHandler)(CQvEUIElement* control, void (*change)(CQvEUIElement* sender, void* user),
                                void* user) = nullptr;
    // Runs the editor's own change handler for the control (every selected object).
    void (*pfnApplyEdit)(CQvEUIElement* control) = nullptr;
    // A list control widened to its longest entry.
    void (*pfnWidenToEntries)(CQvEUIElement* control) = nullptr;
    // The names of the fonts that the interface has loaded, in load order.
    int (*pfnFontCount)() = nullptr;
    const char* (*pfnFontName)(int index) = nullptr;
    // Opens the colour-function window on the row's function in the single
    // selected object; each change is written back through the descriptor.
    void (*pfnOpenColorFunctionEditor)(int row, CQvEProperty* descriptor) = nullptr;

    // --- drawing in the view ----------------------------------------------------
    // A camera-facing ribbon from a to b; texture null for the editor's path ribbon.
    void (*pfnDrawSegment)(const CQvEVector3& a, const CQvEVector3& b, float width, uint32_t colour,
                           const char* texture) = nullptr;
    // A camera-facing point marker.
    void (*pfnDrawMarker)(const CQvEVector3& centre, float size, uint32_t colour) = nullptr;
    // The editor's display of one path: made, stepped, drawn (points of
    // three floats, the caller's) and freed.
    void* (*pfnPathDisplayNew)() = nullptr;
    void (*pfnPathDisplayUpdate)(void* display, float seconds) = nullptr;
    void (*pfnPathDisplayDraw)(void* display, const float* points, int count, bool closed, int selected) = nullptr;
    void (*pfnPathDisplayDelete)(void* display) = nullptr;
};

SQvESceneEditServices& QvESceneEditServices();

// The calls, each with its "none" answer.
const TQvEDArray<CQvEGenericObject*>* QvESceneObjectsOfType(int type);
CQvEGenericObject* QvESceneFindObject(const char* name, int type);
CQvEGenericObject* QvESceneObjectUnderMouse();
bool QvESceneObjectPlacement(CQvEGenericObject* object, CQvEVector3* position, CQvEVector3* scale, CQvEBox* box);
// Whether the pointer is still one of the type's objects (it is not read).
bool QvESceneHoldsObject(int type, const CQvEGenericObject* object);
bool QvESceneMouseRay(CQvEVector3& eye, CQvEVector3& direction);
bool QvESceneLeftDown();
bool QvESceneLeftPressed();
bool QvESceneMouseOverInterface();
int QvEEditorControlRow(const CQvEUIElement* control);
bool QvEEditorReadRow(CQvEGenericObject* object, int row, void (*read)(const CQvEPropertyValue& value, void* context),
                      void* context);
bool QvEEditorEditRow(int row, void (*edit)(CQvEPropertyValue& value, void* context), void* context, bool refresh);
void QvEEditorRefreshRows();
int QvEEditorSelectionCount();
void QvEEditorSelectObject(CQvEGenericObject* object);
void QvEEditorOpenPickPrompt(int row, const char* question, void (*accept)(void* context), void* context);
bool QvEEditorPickPromptOpen();
void QvEEditorClosePickPrompt();
CQvEUIElement* QvEEditorClickValueButton(const CQvEPropertyValue& value, const char* shownName,
                                         const char* ownerTypeName, void (*click)(CQvEUIElement* sender, void* user),
                                         void* user);
void QvEEditorSetChangeHandler(CQvEUIElement* control, void (*change)(CQvEUIElement* sender, void* user), void* user);
void QvEEditorApplyEdit(CQvEUIElement* control);
void QvEEditorWidenToEntries(CQvEUIElement* control);
int QvEEditorFontCount();
const char* QvEEditorFontName(int index);
void QvEEditorOpenColorFunctionEditor(int row, CQvEProperty* descriptor);
void QvESceneDrawSegment(const CQvEVector3& a, const CQvEVector3& b, float width, uint32_t colour,
                         const char* texture = nullptr);
void QvESceneDrawMarker(const CQvEVector3& centre, float size, uint32_t colour);
void* QvEPathDisplayNew();
void QvEPathDisplayUpdate(void* display, float seconds);
void QvEPathDisplayDraw(void* display, const float* points, int count, bool closed, int selected);
void QvEPathDisplayDelete(void* display);
