#include "reflection/QvESceneEditServices.h"

#include "reflection/QvEEditorRowPort.h"
#include "reflection/QvESceneQueryPort.h"
#include "reflection/QvEViewDrawPort.h"

const TQvEDArray<CQvEGenericObject*>* QvESceneObjectsOfType(int type)
{
    return type >= 0 ? QvESceneQueryPort().ObjectsOfType(type) : nullptr;
}

CQvEGenericObject* QvESceneFindObject(const char* name, int type)
{
    return name && type >= 0 ? QvESceneQueryPort().FindObject(name, type) : nullptr;
}

CQvEGenericObject* QvESceneObjectUnderMouse() { return QvESceneQueryPort().ObjectUnderMouse(); }

bool QvESceneObjectPlacement(CQvEGenericObject* object, CQvEVector3* position, CQvEVector3* scale, CQvEBox* box)
{
    return object && QvESceneQueryPort().ObjectPlacement(object, position, scale, box);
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

bool QvESceneMouseRay(CQvEVector3& eye, CQvEVector3& direction) { return QvESceneQueryPort().MouseRay(eye, direction); }

bool QvESceneLeftDown() { return QvESceneQueryPort().LeftDown(); }

bool QvESceneLeftPressed() { return QvESceneQueryPort().LeftPressed(); }

bool QvESceneMouseOverInterface() { return QvESceneQueryPort().MouseOverInterface(); }

int QvEEditorControlRow(const CQvEUIElement* control) { return control ? QvEEditorRowPort().ControlRow(control) : -1; }

bool QvEEditorReadRow(CQvEGenericObject* object, int row, void (*read)(const CQvEPropertyValue& value, void* context),
                      void* context)
{
    return read && row >= 0 && QvEEditorRowPort().ReadRow(object, row, read, context);
}

bool QvEEditorEditRow(int row, void (*edit)(CQvEPropertyValue& value, void* context), void* context, bool refresh)
{
    return edit && row >= 0 && QvEEditorRowPort().EditRow(row, edit, context, refresh);
}

void QvEEditorRefreshRows() { QvEEditorRowPort().RefreshRows(); }

int QvEEditorSelectionCount() { return QvEEditorRowPort().SelectionCount(); }

void QvEEditorSelectObject(CQvEGenericObject* object)
{
    if (object)
        QvEEditorRowPort().SelectObject(object);
}

void QvEEditorOpenPickPrompt(int row, const char* question, void (*accept)(void* context), void* context)
{
    if (accept)
        QvEEditorRowPort().OpenPickPrompt(row, question ? question : "", accept, context);
}

bool QvEEditorPickPromptOpen() { return QvEEditorRowPort().PickPromptOpen(); }

void QvEEditorClosePickPrompt() { QvEEditorRowPort().ClosePickPrompt(); }

CQvEUIElement* QvEEditorClickValueButton(const CQvEPropertyValue& value, const char* shownName,
                                         const char* ownerTypeName, void (*click)(CQvEUIElement* sender, void* user),
                                         void* user)
{
    return click ? QvEEditorRowPort().ClickValueButton(value, shownName, ownerTypeName, click, user) : nullptr;
}

void QvEEditorSetChangeHandler(CQvEUIElement* control, void (*change)(CQvEUIElement* sender, void* user), void* user)
{
    if (control && change)
        QvEEditorRowPort().SetChangeHandler(control, change, user);
}

void QvEEditorApplyEdit(CQvEUIElement* control)
{
    if (control)
        QvEEditorRowPort().ApplyEdit(control);
}

void QvEEditorWidenToEntries(CQvEUIElement* control)
{
    if (control)
        QvEEditorRowPort().WidenToEntries(control);
}

int QvEEditorFontCount() { return QvEEditorRowPort().FontCount(); }

const char* QvEEditorFontName(int index)
{
    const char* name = QvEEditorRowPort().FontName(index);
    return name ? name : "";
}

void QvEEditorOpenColorFunctionEditor(int row, CQvEProperty* descriptor)
{
    if (descriptor && row >= 0)
        QvEEditorRowPort().OpenColorFunctionEditor(row, descriptor);
}

void QvESceneDrawSegment(const CQvEVector3& a, const CQvEVector3& b, float width, uint32_t colour, const char* texture)
{
    QvEViewDrawPort().DrawSegment(a, b, width, colour, texture);
}

void QvESceneDrawMarker(const CQvEVector3& centre, float size, uint32_t colour)
{
    QvEViewDrawPort().DrawMarker(centre, size, colour);
}

void* QvEPathDisplayNew() { return QvEViewDrawPort().PathDisplayNew(); }

void QvEPathDisplayUpdate(void* display, float seconds)
{
    if (display)
        QvEViewDrawPort().PathDisplayUpdate(display, seconds);
}

void QvEPathDisplayDraw(void* display, const float* points, int count, bool closed, int selected)
{
    if (display)
        QvEViewDrawPort().PathDisplayDraw(display, points, count, closed, selected);
}

void QvEPathDisplayDelete(void* display)
{
    if (display)
        QvEViewDrawPort().PathDisplayDelete(display);
}
