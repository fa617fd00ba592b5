#include "reflection/QvEEngineServices.h"

#include "reflection/QvEBatchRenderPort.h"
#include "reflection/QvEEditorControlPort.h"
#include "reflection/QvEObjectTypePort.h"
#include "reflection/QvETexturePort.h"

bool QvEEditorSimpleMode() { return QvEEditorControlPort().SimpleMode(); }

bool QvEEditorCapturing() { return QvEEditorControlPort().Capturing(); }

void QvETextureLoad(void* texture, const char* name, uint32_t flags) { QvETexturePort().Load(texture, name, flags); }

const char* QvETextureName(const void* texture) { return QvETexturePort().Name(texture); }

void QvETextureConstruct(void* texture) { QvETexturePort().Construct(texture); }

void QvETextureDestroy(void* texture) { QvETexturePort().Destroy(texture); }

CQvEBatchRender* QvEBatchRenderLookup(const char* name) { return QvEBatchRenderPort().Lookup(name); }

const char* QvEBatchRenderName(const CQvEBatchRender* renderer)
{
    return renderer ? QvEBatchRenderPort().Name(renderer) : "";
}

int QvEFindObjectType(const char* name) { return QvEObjectTypePort().FindObjectType(name); }

CQvEGenericObject* QvECreateObjectOfType(int type) { return QvEObjectTypePort().CreateObjectOfType(type); }

CQvEUIElement* QvEEditorValueButton(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                                    int click, const char* const* items, int itemCount, int selected)
{
    return QvEEditorControlPort().ValueButton(value, shownName, ownerTypeName, click, items, itemCount, selected);
}

CQvEUIElement* QvEEditorComboBox(const char* const* items, int itemCount, int selected)
{
    return QvEEditorControlPort().ComboBox(items, itemCount, selected);
}

CQvEUIElement* QvEEditorNumberField(float value, float minimum, float maximum, float step, bool integer)
{
    return QvEEditorControlPort().NumberField(value, minimum, maximum, step, integer);
}

CQvEUIElement* QvEEditorTextField(const char* text) { return QvEEditorControlPort().TextField(text); }

CQvEUIElement* QvEEditorStructLabel(const char* caption, const char* tooltip)
{
    return QvEEditorControlPort().StructLabel(caption, tooltip);
}

CQvEUIElement* QvEEditorPushButton(const char* caption, void (*click)(CQvEUIElement* sender, void* userData),
                                   void* userData)
{
    return QvEEditorControlPort().PushButton(caption, click, userData);
}

CQvEUIElement* QvEEditorFileButton(const char* caption, const char* pattern, const char* folder,
                                   const char* currentFile, bool cutExtension)
{
    return QvEEditorControlPort().FileButton(caption, pattern, folder, currentFile, cutExtension);
}

bool QvEEditorEditSingle(CQvEUIElement* control, void (*edit)(CQvEPropertyValue& value, void* context), void* context)
{
    return control && edit && QvEEditorControlPort().EditSingle(control, edit, context);
}

bool QvEEditorEditSingleParent(CQvEUIElement* control, void (*edit)(CQvEPropertyValue& value, void* context),
                               void* context)
{
    return control && edit && QvEEditorControlPort().EditSingleParent(control, edit, context);
}

bool QvEEditorReadSingleParent(CQvEUIElement* control, void (*read)(CQvEPropertyValue& value, void* context),
                               void* context)
{
    return control && read && QvEEditorControlPort().ReadSingleParent(control, read, context);
}

const char* QvEEditorControlPathLast(const CQvEUIElement* control)
{
    const char* last = control ? QvEEditorControlPort().ControlPathLast(control) : nullptr;
    return last ? last : "";
}

void QvEEditorMenuEntry(CQvEUIElement* control, const char* caption,
                        void (*handler)(CQvEUIElement* control, CQvEProperty* descriptor), CQvEProperty* descriptor)
{
    if (control && handler)
        QvEEditorControlPort().MenuEntry(control, caption ? caption : "", handler, descriptor);
}

int QvEEditorControlSelection(const CQvEUIElement* control)
{
    return control ? QvEEditorControlPort().ControlSelection(control) : -1;
}

const char* QvEEditorControlText(const CQvEUIElement* control)
{
    const char* text = control ? QvEEditorControlPort().ControlText(control) : nullptr;
    return text ? text : "";
}

bool QvEEditorControlNumber(const CQvEUIElement* control, float& number)
{
    return control && QvEEditorControlPort().ControlNumber(control, &number);
}

bool QvEEditorIsValueButton(const CQvEUIElement* control)
{
    return control && QvEEditorControlPort().IsValueButton(control);
}

// --- the rest of the descriptors' controls ---

int QvEBatchRenderCount() { return QvEBatchRenderPort().Count(); }

const char* QvEBatchRenderNameAt(int index)
{
    const char* name = QvEBatchRenderPort().NameAt(index);
    return name ? name : "";
}

CQvEUIElement* QvEEditorTextButton(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                                   const char* text)
{
    return QvEEditorControlPort().TextButton(value, shownName, ownerTypeName, text ? text : "");
}

void QvEEditorSetControlText(CQvEUIElement* control, const char* text, bool change)
{
    if (control)
        QvEEditorControlPort().SetControlText(control, text ? text : "", change);
}

CQvEUIElement* QvEEditorCaptureButton(const char* caption,
                                      void (*captured)(CQvEUIElement* control, uint32_t code, void* userData),
                                      void* userData)
{
    return QvEEditorControlPort().CaptureButton(caption, captured, userData);
}

CQvEUIElement* QvEEditorChoice(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                               const char* const* items, int itemCount, int selected, bool widen)
{
    return QvEEditorControlPort().ChoiceControl({.value = &value,
                                                 .shownName = shownName,
                                                 .ownerTypeName = ownerTypeName,
                                                 .items = items,
                                                 .itemCount = itemCount,
                                                 .selected = selected,
                                                 .widen = widen});
}

bool QvEEditorReadSingle(CQvEUIElement* control, void (*read)(CQvEPropertyValue& value, void* context), void* context)
{
    return control && read && QvEEditorControlPort().ReadSingle(control, read, context);
}

bool QvEEditorCurve(CQvEUIElement* control, const float* points, uint32_t count,
                    void (*write)(CQvEPropertyValue& value, const float* points, uint32_t count,
                                  CQvEProperty* descriptor),
                    CQvEProperty* descriptor)
{
    return control && write && QvEEditorControlPort().Curve(control, points, count, write, descriptor);
}

bool QvEScenePointUnderMouse(float* point) { return point && QvEEditorControlPort().ScenePointUnderMouse(point); }

void QvEEditorDrawPositionMarker(const float* point)
{
    if (point)
        QvEEditorControlPort().DrawPositionMarker(point);
}
