#include "reflection/QvEEngineServices.h"

#include <cstring>

SQvEEngineServices& QvEEngineServices()
{
    // Built on first use, so that installers running as other files start
    // find it ready.
    static SQvEEngineServices s_services;
    return s_services;
}

bool QvEEditorSimpleMode()
{
    auto fn = QvEEngineServices().pfnEditorSimpleMode;
    return fn && fn();
}

bool QvEEditorCapturing()
{
    auto fn = QvEEngineServices().pfnEditorCapturing;
    return fn && fn();
}

void QvETextureLoad(void* texture, const char* name, uint32_t flags)
{
    if (auto fn = QvEEngineServices().pfnTextureLoad)
        fn(texture, name, flags);
}

const char* QvETextureName(const void* texture)
{
    auto fn = QvEEngineServices().pfnTextureName;
    return fn ? fn(texture) : "";
}

void QvETextureConstruct(void* texture)
{
    // Without the texture class an empty handle is a null record pointer.
    auto fn = QvEEngineServices().pfnTextureConstruct;
    if (fn)
        fn(texture);
    else
        std::memset(texture, 0, QVE_TEXTURE_HANDLE_SIZE);
}

void QvETextureDestroy(void* texture)
{
    auto fn = QvEEngineServices().pfnTextureDestroy;
    if (fn)
        fn(texture);
}

CQvEBatchRender* QvEBatchRenderLookup(const char* name)
{
    auto fn = QvEEngineServices().pfnBatchRenderLookup;
    return fn ? fn(name) : nullptr;
}

const char* QvEBatchRenderName(const CQvEBatchRender* renderer)
{
    auto fn = QvEEngineServices().pfnBatchRenderName;
    return fn && renderer ? fn(renderer) : "";
}

int QvEFindObjectType(const char* name)
{
    auto fn = QvEEngineServices().pfnFindObjectType;
    return fn ? fn(name) : -1;
}

CQvEGenericObject* QvECreateObjectOfType(int type)
{
    auto fn = QvEEngineServices().pfnCreateObjectOfType;
    return fn ? fn(type) : nullptr;
}

CQvEUIElement* QvEEditorValueButton(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                                    int click, const char* const* items, int itemCount, int selected)
{
    auto fn = QvEEngineServices().pfnEditorValueButton;
    return fn ? fn(value, shownName, ownerTypeName, click, items, itemCount, selected) : nullptr;
}

CQvEUIElement* QvEEditorComboBox(const char* const* items, int itemCount, int selected)
{
    auto fn = QvEEngineServices().pfnEditorComboBox;
    return fn ? fn(items, itemCount, selected) : nullptr;
}

CQvEUIElement* QvEEditorNumberField(float value, float minimum, float maximum, float step, bool integer)
{
    auto fn = QvEEngineServices().pfnEditorNumberField;
    return fn ? fn(value, minimum, maximum, step, integer) : nullptr;
}

CQvEUIElement* QvEEditorTextField(const char* text)
{
    auto fn = QvEEngineServices().pfnEditorTextField;
    return fn ? fn(text) : nullptr;
}

CQvEUIElement* QvEEditorStructLabel(const char* caption, const char* tooltip)
{
    auto fn = QvEEngineServices().pfnEditorStructLabel;
    return fn ? fn(caption, tooltip) : nullptr;
}

CQvEUIElement* QvEEditorPushButton(const char* caption, void (*click)(CQvEUIElement* sender, void* userData),
                                   void* userData)
{
    auto fn = QvEEngineServices().pfnEditorPushButton;
    return fn ? fn(caption, click, userData) : nullptr;
}

CQvEUIElement* QvEEditorFileButton(const char* caption, const char* pattern, const char* folder,
                                   const char* currentFile, bool cutExtension)
{
    auto fn = QvEEngineServices().pfnEditorFileButton;
    return fn ? fn(caption, pattern, folder, currentFile, cutExtension) : nullptr;
}

bool QvEEditorEditSingle(CQvEUIElement* control, void (*edit)(CQvEPropertyValue& value, void* context), void* context)
{
    auto fn = QvEEngineServices().pfnEditorEditSingle;
    return fn && control && edit && fn(control, edit, context);
}

bool QvEEditorEditSingleParent(CQvEUIElement* control, void (*edit)(CQvEPropertyValue& value, void* context),
                               void* context)
{
    auto fn = QvEEngineServices().pfnEditorEditSingleParent;
    return fn && control && edit && fn(control, edit, context);
}

bool QvEEditorReadSingleParent(CQvEUIElement* control, void (*read)(CQvEPropertyValue& value, void* context),
                               void* context)
{
    auto fn = QvEEngineServices().pfnEditorReadSingleParent;
    return fn && control && read && fn(control, read, context);
}

const char* QvEEditorControlPathLast(const CQvEUIElement* control)
{
    auto fn = QvEEngineServices().pfnEditorControlPathLast;
    const char* last = fn && control ? fn(control) : nullptr;
    return last ? last : "";
}

void QvEEditorMenuEntry(CQvEUIElement* control, const char* caption,
                        void (*handler)(CQvEUIElement* control, CQvEProperty* descriptor), CQvEProperty* descriptor)
{
    if (auto fn = QvEEngineServices().pfnEditorMenuEntry; fn && control && handler)
        fn(control, caption ? caption : "", handler, descriptor);
}

int QvEEditorControlSelection(const CQvEUIElement* control)
{
    auto fn = QvEEngineServices().pfnEditorControlSelection;
    return fn && control ? fn(control) : -1;
}

const char* QvEEditorControlText(const CQvEUIElement* control)
{
    auto fn = QvEEngineServices().pfnEditorControlText;
    const char* text = fn && control ? fn(control) : nullptr;
    return text ? text : "";
}

bool QvEEditorControlNumber(const CQvEUIElement* control, float& number)
{
    auto fn = QvEEngineServices().pfnEditorControlNumber;
    return fn && control && fn(control, &number);
}

bool QvEEditorIsValueButton(const CQvEUIElement* control)
{
    auto fn = QvEEngineServices().pfnEditorIsValueButton;
    return fn && control && fn(control);
}

// --- the rest of the descriptors' controls ---

int QvEBatchRenderCount()
{
    auto fn = QvEEngineServices().pfnBatchRenderCount;
    return fn ? fn() : 0;
}

const char* QvEBatchRenderNameAt(int index)
{
    auto fn = QvEEngineServices().pfnBatchRenderNameAt;
    const char* name = fn ? fn(index) : nullptr;
    return name ? name : "";
}

CQvEUIElement* QvEEditorTextButton(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                                   const char* text)
{
    auto fn = QvEEngineServices().pfnEditorTextButton;
    return fn ? fn(value, shownName, ownerTypeName, text ? text : "") : nullptr;
}

void QvEEditorSetControlText(CQvEUIElement* control, const char* text, bool change)
{
    if (auto fn = QvEEngineServices().pfnEditorSetControlText; fn && control)
        fn(control, text ? text : "", change);
}

CQvEUIElement* QvEEditorCaptureButton(const char* caption,
                                      void (*captured)(CQvEUIElement* control, uint32_t code, void* userData),
                                      void* userData)
{
    auto fn = QvEEngineServices().pfnEditorCaptureButton;
    return fn ? fn(caption, captured, userData) : nullptr;
}

CQvEUIElement* QvEEditorChoice(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                               const char* const* items, int itemCount, int selected)
{
    if (QvEEditorSimpleMode())
        return QvEEditorValueButton(value, shownName, ownerTypeName, QVE_EDITOR_CLICK_ITEMS, items, itemCount,
                                    selected);
    return QvEEditorComboBox(items, itemCount, selected);
}

bool QvEEditorReadSingle(CQvEUIElement* control, void (*read)(CQvEPropertyValue& value, void* context), void* context)
{
    auto fn = QvEEngineServices().pfnEditorReadSingle;
    return fn && control && read && fn(control, read, context);
}

bool QvEEditorCurve(CQvEUIElement* control, const float* points, uint32_t count,
                    void (*write)(CQvEPropertyValue& value, const float* points, uint32_t count,
                                  CQvEProperty* descriptor),
                    CQvEProperty* descriptor)
{
    auto fn = QvEEngineServices().pfnEditorCurve;
    return fn && control && write && fn(control, points, count, write, descriptor);
}

bool QvEScenePointUnderMouse(float* point)
{
    auto fn = QvEEngineServices().pfnScenePointUnderMouse;
    return fn && point && fn(point);
}

void QvEEditorDrawPositionMarker(const float* point)
{
    if (auto fn = QvEEngineServices().pfnEditorDrawPositionMarker; fn && point)
        fn(point);
}
