// The commands that the object editor's buttons run on the selection.
#pragma once

// Floor editing.
void EditorCreateFloor();
void EditorRemoveFloor();
void EditorFloorPit();
void EditorFloorLava();
void EditorChangeWallHeight();
void EditorCopyFloor();
void EditorHideFloor();
void EditorUnhideFloor();
// The floor editor's choice of the objects it acts on.
void EditorSelectObjects(int position, const char* text);

// The test objects' buttons.
void EditorRelativize();

// User-interface element editing.
void EditorFitToElement();
void EditorFitToBitmap();
void EditorCreateStyle();
void EditorShowUIHierarchy();
void EditorExportToQvTool();
void EditorShowThisImage();
void EditorGoToBitmap();
