#include "editor/QvEObjectEditor.h"

#include "reflection/QvEEngineServices.h"

CQvEObjectEditor* CQvEObjectEditor::s_pCurrent = nullptr;
bool CQvEObjectEditor::s_bCapturing = false;

CQvEObjectEditor::CQvEObjectEditor()
{
    // Pending: builds the editor window and registers it with the user interface.
    s_pCurrent = this;
}

CQvEObjectEditor::~CQvEObjectEditor()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

namespace {

// The descriptors consult the editor's state.
const bool s_bEditorServices = [] {
    SQvEEngineServices& s = QvEEngineServices();
    s.pfnEditorSimpleMode = [] { return CQvEObjectEditor::IsSimpleMode(); };
    s.pfnEditorCapturing = [] { return CQvEObjectEditor::s_bCapturing; };
    return true;
}();

} // namespace
