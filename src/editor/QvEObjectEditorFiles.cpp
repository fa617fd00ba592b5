// The object editor's files: opening scene and object files, saving edited objects.
#include "editor/QvEObjectEditor.h"

void CQvEObjectEditor::HandleFileKeys() {}
void CQvEObjectEditor::ShowSceneBrowser() {}
void CQvEObjectEditor::ShowObjectBrowser() {}
bool CQvEObjectEditor::OpenSceneFile(const char*) { return false; }
bool CQvEObjectEditor::OpenObjectFile(const char*) { return false; }
void CQvEObjectEditor::OnSaveConfirmed(CQvEUIElement*, void*) {}
