#include "editor/QvEEditorCommands.h"

#include "editor/QvEFloor.h"
#include "editor/QvEObjectEditor.h"
#include "ui/QvEUI.h"

namespace {

// The floor's buttons act on the current floor's selected tiles.
template <void (CQvEFloor::*Operation)()> void OnCurrentFloor()
{
    if (CQvEFloor* floor = CQvEFloor::GetCurrent())
        (floor->*Operation)();
}

} // namespace

void EditorCreateFloor() { OnCurrentFloor<&CQvEFloor::CreateFloorOnSelection>(); }
void EditorRemoveFloor() { OnCurrentFloor<&CQvEFloor::RemoveFloorOnSelection>(); }
void EditorFloorPit() { OnCurrentFloor<&CQvEFloor::TogglePitOnSelection>(); }
void EditorFloorLava() { OnCurrentFloor<&CQvEFloor::SetLavaOnSelection>(); }
void EditorChangeWallHeight() { OnCurrentFloor<&CQvEFloor::ToggleWallHeight>(); }
void EditorCopyFloor() { OnCurrentFloor<&CQvEFloor::CopySelection>(); }
void EditorHideFloor() { OnCurrentFloor<&CQvEFloor::HideSelection>(); }
void EditorUnhideFloor() { OnCurrentFloor<&CQvEFloor::UnhideSelection>(); }
void EditorSelectObjects(int, const char* text)
{
    if (CQvEFloor* floor = CQvEFloor::GetCurrent())
        floor->SelectObjectsOnSelection(text);
}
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
