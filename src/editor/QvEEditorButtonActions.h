// What the buttons of the object editor's rows run on the selection (its undoable
// commands are QvEObjectEditorCommand.h).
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

// User-interface element editing. Changes are one undo step; a button
// pressed with nothing fit for it selected does nothing, and one that cannot
// act on what is selected says why.
// The selected bitmaps' size becomes that of the element that shows them.
void EditorFitToElement();
// The selected elements' size becomes that of the bitmap they show.
void EditorFitToBitmap();
// A new root style with the selected element's look, which the element then names.
void EditorCreateStyle();
// The parents of the selected elements become the selection.
void EditorShowUIHierarchy();
void EditorExportToQvTool();
// The selected element's live element shows the pressed row's image in every state.
void EditorShowThisImage();
// The bitmap object that the pressed row's image names becomes the selection.
void EditorGoToBitmap();
