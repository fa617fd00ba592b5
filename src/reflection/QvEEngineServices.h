#pragma once
// The calls the descriptors make of the engine folders above them: the object
// editor's state and controls, texture handles, batch renderers, and object
// types and objects by name. Each folder installs its port when the program
// starts (QvEEditorControlPort.h, QvETexturePort.h, QvEBatchRenderPort.h,
// QvEObjectTypePort.h); a port not installed answers "none": no editor open,
// no texture, no renderer, no type, no object.
#include <cstddef>
#include <cstdint>

#include "reflection/QvETexturePort.h"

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
// A choice among the items; the editor picks its control (`widen`: a combo box as wide as its entries).
CQvEUIElement* QvEEditorChoice(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                               const char* const* items, int itemCount, int selected, bool widen = false);
