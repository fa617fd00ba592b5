// The in-game object editor, as far as the property descriptors see it.
#pragma once

class CQvEObjectEditor
{
public:
    CQvEObjectEditor();
    ~CQvEObjectEditor();

    CQvEObjectEditor(const CQvEObjectEditor&) = delete;
    CQvEObjectEditor& operator=(const CQvEObjectEditor&) = delete;

    // True while an editor is open and shows its simplified controls.
    static bool IsSimpleMode() { return s_pCurrent != nullptr && s_pCurrent->m_bSimpleMode; }

    static CQvEObjectEditor* s_pCurrent;
    // Set while the editor captures an undo snapshot of an object.
    static bool s_bCapturing;
    bool m_bSimpleMode = true;
};
