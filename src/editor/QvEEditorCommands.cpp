#include "editor/QvEEditorCommands.h"

#include "editor/QvEObjectEditor.h"
#include "ui/QvEUI.h"

// Pending: puts floor on the selected tiles as an undoable command.
void EditorCreateFloor() {}
// Pending: removes the floor of the selected tiles as an undoable command.
void EditorRemoveFloor() {}
// Pending: makes the selected tiles a pit.
void EditorFloorPit() {}
// Pending: makes the selected tiles lava.
void EditorFloorLava() {}
// Pending: sets the wall height of the selected tiles.
void EditorChangeWallHeight() {}
// Pending: copies the selected tiles into the copy buffer.
void EditorCopyFloor() {}
// Pending: hides the selected area of the floor.
void EditorHideFloor() {}
// Pending: shows the hidden area of the floor again.
void EditorUnhideFloor() {}
// Pending: makes the floor editor act on the chosen objects.
void EditorSelectObjects(int, const char*) {}
void EditorRelativize()
{
    if (g_pQvEUI)
        g_pQvEUI->MessageBox("ERROR", "No vuelvas a pulsar este botón. Gracias.");
}
// Pending: sizes the selected bitmap to its element.
void EditorFitToElement() {}
// Pending: sizes the selected element to its bitmap.
void EditorFitToBitmap() {}
// Pending: makes a style from the selected element.
void EditorCreateStyle() {}
// Pending: selects the parent of the selected element.
void EditorShowUIHierarchy() {}
void EditorExportToQvTool() { ExportUIElementsToQvTool(); }
// Pending: shows only the chosen image of the selected element.
void EditorShowThisImage() {}
// Pending: selects the bitmap that the chosen image uses.
void EditorGoToBitmap() {}
