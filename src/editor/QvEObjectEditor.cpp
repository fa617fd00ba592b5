#include "editor/QvEObjectEditor.h"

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
