// The object editor's files: opening scene and object files, saving edited objects.
#include "editor/QvEObjectEditor.h"

void CQvEObjectEditor::HandleFileKeys() {}
CQvEUIFileBrowser* CQvEObjectEditor::ShowSceneBrowser() { return nullptr; }
CQvEUIFileBrowser* CQvEObjectEditor::ShowObjectBrowser() { return nullptr; }
void CQvEObjectEditor::OpenSceneFile(CQvEUIElement*, void*) {}
void CQvEObjectEditor::OpenObjectFile(CQvEUIElement*, void*) {}
bool CQvEObjectEditor::OpenScenePath(const char*) { return false; }
bool CQvEObjectEditor::OpenObjectPath(const char*) { return false; }
void CQvEObjectEditor::OnSaveConfirmed(CQvEUIElement*, void*) {}
