// The object editor's key commands.
#include "editor/QvEObjectEditor.h"

void CQvEObjectEditor::HandleHistoryKeys() {}
void CQvEObjectEditor::HandleCycleKeys() {}
void CQvEObjectEditor::HandleCreateKey() {}
void CQvEObjectEditor::HandleDeleteKey() {}
void CQvEObjectEditor::HandleUndoRedoKeys() {}
void CQvEObjectEditor::HandleArrowKeys() {}
void CQvEObjectEditor::HandleFontsKey() {}
void CQvEObjectEditor::HandleIconKey() {}
bool CQvEObjectEditor::CanApplyFloorTool() { return false; }
