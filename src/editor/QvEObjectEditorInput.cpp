// The object editor's mouse: hover, click and band selection, dragging,
// turning, and the shader pick.
#include "editor/QvEObjectEditor.h"

void CQvEObjectEditor::HandleMouse(float, bool) {}
void CQvEObjectEditor::HandleShaderPick() {}
