// The in-game object editor: its state as the property descriptors see it,
// and the process-wide undo stack of its commands.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"

class CQvE3DObject;
class CQvEGenericObject;
class CQvEObjectEditorCommand;
class CQvEPropertyValue;

class CQvEObjectEditor
{
public:
    // An object lit up under the mouse, with the strength of its highlight.
    struct SHoverEntry
    {
        CQvE3DObject* m_pObject = nullptr;
        float m_fIntensity = 0.0f;
    };

    CQvEObjectEditor();
    ~CQvEObjectEditor();

    CQvEObjectEditor(const CQvEObjectEditor&) = delete;
    CQvEObjectEditor& operator=(const CQvEObjectEditor&) = delete;

    // True while an editor is open and shows its simplified controls.
    static bool IsSimpleMode() { return s_pCurrent != nullptr && s_pCurrent->m_bSimpleMode; }

    // The undo stack. AddCommand takes a command whose change is already in
    // effect (it may delete it at once by merging it into the last one).
    static void AddCommand(CQvEObjectEditorCommand* command);
    static void Undo();
    static void Redo();
    static void ClearCommands();
    static bool IsLastCommand(const CQvEObjectEditorCommand* command);
    // Records an object that other code has just created as the last of its type.
    static void RecordObjectCreated(int type);
    // Lights up the object, its following siblings and all their descendants:
    // an object already listed keeps the stronger of the two intensities.
    static void AddObjectOverHierarchy(TQvEDArray<SHoverEntry>& hover, CQvE3DObject* object, float intensity);

    // What the commands ask of the open editor.
    void RefreshSelection();
    void RefreshObjectList();
    void ClearSelection();
    void SelectOnly(CQvEGenericObject* object);
    int GetSelectedType() const;
    void StopAnimations(CQvEGenericObject* object);
    void StartAnimation(CQvE3DObject* object);
    void UpdateRows(const CQvEPropertyValue& values);

    // The icon shown by the mouse while a tool is held: the user-interface table's
    // icon of that name (its default icon when it has none); a null or empty name
    // shows none.
    void SetCursorIcon(const char* name);
    bool HasCursorIcon() const;
    // The object is one of the editor's selected objects.
    bool IsSelected(const CQvEGenericObject* object) const;

    static CQvEObjectEditor* s_pCurrent;
    // Set while the editor captures an undo snapshot of an object.
    static bool s_bCapturing;
    // Every stored command, oldest first, and how many of them are applied.
    static TQvEDArray<CQvEObjectEditorCommand*> s_arrCommands;
    static uint32_t s_uCommandPos;

    bool m_bSimpleMode = true;
    int m_iSelectedType = -1;
    // The selected objects, in the order they were selected.
    TQvEDArray<CQvEGenericObject*> m_arrSelection;
    // The cursor icon's part of the table's texture; none while its first word is -1.
    CQvEBox2 m_rcCursorIcon;
};
