#pragma once
// The calls the editor-driven descriptors (names picked in the view, fonts,
// yaw rings, paths, colour functions) make of the scene, the interface and the
// object editor above them. The editor installs their ports when the program
// starts (QvESceneQueryPort.h, QvEEditorRowPort.h, QvEViewDrawPort.h); a port
// not installed answers "none": no objects, no mouse, no selection, nothing
// drawn.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

class CQvEGenericObject;
class CQvEProperty;
class CQvEPropertyValue;
class CQvEUIElement;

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
