#include "reflection/QvESceneEditServices.h"

SQvESceneEditServices& QvESceneEditServices()
{
    // Built on first use, so that installers running as other files start
    // find it ready.
    static SQvESceneEditServices s_services;
    return s_services;
}

namespace {
const SQvESceneEditServices& S() { return QvESceneEditServices(); }
} // namespace

const TQvEDArray<CQvEGenericObject*>* QvESceneObjectsOfType(int type)
{
    return S().pfnObjectsOfType && type >= 0 ? S().pfnObjectsOfType(type) : nullptr;
}

CQvEGenericObject* QvESceneFindObject(const char* name, int type)
{
    return S().pfnFindObject && name && type >= 0 ? S().pfnFindObject(name, type) : nullptr;
}

CQvEGenericObject* QvESceneObjectUnderMouse() { return S().pfnObjectUnderMouse ? S().pfnObjectUnderMouse() : nullptr; }

bool QvESceneObjectPlacement(CQvEGenericObject* object, CQvEVector3* position, CQvEVector3* scale, CQvEBox* box)
{
    return S().pfnObjectPlacement && object && S().pfnObjectPlacement(object, position, scale, box);
}

bool QvESceneHoldsObject(int type, const CQvEGenericObject* object)
{
    const TQvEDArray<CQvEGenericObject*>* list = object ? QvESceneObjectsOfType(type) : nullptr;
    if (!list)
        return false;
    for (uint32_t i = 0; i < list->count; ++i)
        if ((*list)[i] == object)
            return true;
    return false;
}

bool QvESceneMouseRay(CQvEVector3& eye, CQvEVector3& direction)
{
    return S().pfnMouseRay && S().pfnMouseRay(eye, direction);
}

bool QvESceneLeftDown() { return S().pfnLeftDown && S().pfnLeftDown(); }

bool QvESceneLeftPressed() { return S().pfnLeftPressed && S().pfnLeftPressed(); }

bool QvESceneMouseOverInterface() { return S().pfnMouseOverInterface && S().pfnMouseOverInterface(); }

int QvEEditorControlRow(const CQvEUIElement* control)
{
    return S().pfnControlRow && control ? S().pfnControlRow(control) : -1;
}

bool QvEEditorReadRow(CQvEGenericObject* object, int row, void (*read)(const CQvEPropertyValue& value, void* context),
                      void* context)
{
    return S().pfnReadRow && read && row >= 0 && S().pfnReadRow(object, row, read, context);
}

bool QvEEditorEditRow(int row, void (*edit)(CQvEPropertyValue& value, void* context), void* context, bool refresh)
{
    return S().pfnEditRow && edit && row >= 0 && S().pfnEditRow(row, edit, context, refresh);
}

void QvEEditorRefreshRows()
{
    if (S().pfnRefreshRows)
        S().pfnRefreshRows();
}

int QvEEditorSelectionCount() { return S().pfnSelectionCount ? S().pfnSelectionCount() : 0; }

void QvEEditorSelectObject(CQvEGenericObject* object)
{
    if (S().pfnSelectObject && object)
        S().pfnSelectObject(object);
}

void QvEEditorOpenPickPrompt(int row, const char* question, void (*accept)(void* context), void* context)
{
    if (S().pfnOpenPickPrompt && accept)
        S().pfnOpenPickPrompt(row, question ? question : "", accept, context);
}

bool QvEEditorPickPromptOpen() { return S().pfnPickPromptOpen && S().pfnPickPromptOpen(); }

void QvEEditorClosePickPrompt()
{
    if (S().pfnClosePickPrompt)
        S().pfnClosePickPrompt();
}

CQvEUIElement* QvEEditorClickValueButton(const CQvEPropertyValue& value, const char* shownName,
                                         const char* ownerTypeName, void (*click)(CQvEUIElement* sender, void* user),
                                         void* user)
{
    return S().pfnClickValueButton && click ? S().pfnClickValueButton(value, shownName, ownerTypeName, click, user)
                                            : nullptr;
}

void QvEEditorSetChangeHandler(CQvEUIElement* control, void (*change)(CQvEUIElement* sender, void* user), void* user)
{
    if (S().pfnSetChangeHandler && control && change)
        S().pfnSetChangeHandler(control, change, user);
}

void QvEEditorApplyEdit(CQvEUIElement* control)
{
    if (S().pfnApplyEdit && control)
        S().pfnApplyEdit(control);
}

void QvEEditorWidenToEntries(CQvEUIElement* control)
{
    if (S().pfnWidenToEntries && control)
        S().pfnWidenToEntries(control);
}

int QvEEditorFontCount() { return S().pfnFontCount ? S().pfnFontCount() : 0; }

const char* QvEEditorFontName(int index)
{
    const char* name = S().pfnFontName ? S().pfnFontName(index) : nullptr;
    return name ? name : "";
}

void QvEEditorOpenColorFunctionEditor(int row, CQvEProperty* descriptor)
{
    if (S().pfnOpenColorFunctionEditor && descriptor && row >= 0)
        S().pfnOpenColorFunctionEditor(row, descriptor);
}

void QvESceneDrawSegment(const CQvEVector3& a, const CQvEVector3& b, float width, uint32_t colour, const char* texture)
{
    if (S().pfnDrawSegment)
        S().pfnDrawSegment(a, b, width, colour, texture);
}

void QvESceneDrawMarker(const CQvEVector3& centre, float size, uint32_t colour)
{
    if (S().pfnDrawMarker)
        S().pfnDrawMarker(centre, size, colour);
}

void* QvEPathDisplayNew() { return S().pfnPathDisplayNew ? S().pfnPathDisplayNew() : nullptr; }

void QvEPathDisplayUpdate(void* display, float seconds)
{
    if (S().pfnPathDisplayUpdate && display)
        S().pfnPathDisplayUpdate(display, seconds);
}

void QvEPathDisplayDraw(void* display, const float* points, int count, bool closed, int selected)
{
    if (S().pfnPathDisplayDraw && display)
        S().pfnPathDisplayDraw(display, points, count, closed, selected);
}

void QvEPathDisplayDelete(void* display)
{
    if (S().pfnPathDisplayDelete && display)
        S().pfnPathDisplayDelete(display);
}
