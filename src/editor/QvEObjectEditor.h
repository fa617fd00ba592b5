// The in-game object editor: a developer window over the running program
// that lists the registry's types and the scene's objects, edits the selected
// objects' properties, and keeps the process-wide undo stack of its commands.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "effects/QvEEffect.h"
#include "reflection/QvEProperty.h"
#include "reflection/QvEPropertyValue.h"
#include "render/shaders/QvEShader.h"
#include "ui/controls/QvEUIWindow.h"

class CQvE3DObject;
class CQvEGenericObject;
class CQvEObjectEditorCommand;
class CQvEObjectEditorRow;
class CQvEUIComboBox;
class CQvEUIFileBrowser;
class CQvEUIFrame;
class CQvEUILabel;
class CQvEUISuperButton;

class CQvEObjectEditor : public CQvEUIWindow
{
public:
    // A property of a selected object whose row exists: its descriptor may
    // show editing aids in the scene meanwhile.
    struct PropertyEditing
    {
        TQvEDArray<CQvEPropertyId> m_arrPath;
        int m_iPathIndex = -1;
        CQvEGenericObject* m_pObject = nullptr;
    };
    // An object named by its type and its id, which no later object takes:
    // found again in the scene only while it lives there.
    struct SObjectKey
    {
        int32_t m_iType = -1;
        int32_t m_iId = 0;
        static SObjectKey Of(const CQvEGenericObject* object);
        CQvEGenericObject* Find() const;
    };

    // An object lit up under the mouse, with the strength of its highlight.
    struct SHoverEntry
    {
        CQvE3DObject* m_pObject = nullptr;
        float m_fIntensity = 0.0f;
    };

    // Builds the window in mode 0 and shows it over the interface; reselects
    // the object selected last when it is still in the scene.
    CQvEObjectEditor();
    ~CQvEObjectEditor() override;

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

    // 0: the panel with the type and object lists; 1: the toolbar with compact rows.
    void SetMode(int mode);
    // Escape: closes the radial menu, the cursor tool, the pick prompt or the
    // tutorial, the first of them open, else the editor.
    static void OnCancelKey(CQvEUIElement* sender, void* userData);

    // Element flag of a value button of an int row: its number popup edits whole numbers.
    static constexpr uint32_t VALUE_BUTTON_INT = 0x40000;
    // The change handler of the row controls: the control's value, read by
    // the row's descriptor, goes into every selected object as one undo step.
    static void ApplyPropertyEdit(CQvEUIElement* control, void* userData);

    // What the commands ask of the open editor.
    void RefreshSelection();
    void RefreshObjectList();
    void ClearSelection();
    // The list becomes the selection (unless it is the selection already).
    void SetSelection(const TQvEDArray<CQvEGenericObject*>& objects);
    // Selects the object, or deselects it when it is selected.
    void ToggleSelection(CQvEGenericObject* object);
    // The object alone becomes the selection (the others get their deselect hook).
    void SelectOnly(CQvEGenericObject* object);
    // Runs the object's select hook and makes it the current entry of the history.
    static uint32_t PushSelectionHistory(CQvEGenericObject* object);
    int GetSelectedType() const;
    static void OnTypeChanged(CQvEUIElement* sender, void* userData);
    static void OnObjectChanged(CQvEUIElement* sender, void* userData);
    // "<name>-copy<nnn>" with the smallest number no object of the type holds.
    static void MakeCopyName(CQvEString& out, const char* source, int type);
    static int GetCopyNumber(const char* name);
    // Clears the leaves of the merged tree whose values differ in the other.
    static void ClearDifferingValues(CQvEProperty* property, CQvEPropertyValue& merged, const CQvEPropertyValue& other);
    void BeginPropertyEditing();
    void EndPropertyEditing();
    // Scroll bars of the property frame after the mode.
    void LayoutPanel();
    void CloseRadialMenu();
    // The fold and tool buttons of mode 1 and the save button of mode 0.
    static void OnScroll(CQvEUIElement* sender, void* userData);
    static void OnTilesSquare(CQvEUIElement* sender, void* userData);
    static void OnOpenMenu(CQvEUIElement* sender, void* userData);
    static void OnTutorial(CQvEUIElement* sender, void* userData);
    // The panel's "Herramientas": the toolbar layout.
    static void OnToolsButton(CQvEUIElement* sender, void* userData);
    // The tutorial box's buttons: begin the scene's first tutorial, or stop the running one.
    static void OnTutorialStart(CQvEUIElement* sender, void* userData);
    static void OnTutorialQuit(CQvEUIElement* sender, void* userData);
    static void OnTest(CQvEUIElement* sender, void* userData);
    static void OnUndoButton(CQvEUIElement* sender, void* userData);
    static void OnRedoButton(CQvEUIElement* sender, void* userData);
    static void OnLight(CQvEUIElement* sender, void* userData);
    static void OnSnapshot(CQvEUIElement* sender, void* userData);
    static void OnSave(CQvEUIElement* sender, void* userData);
    void ClosePickPrompt();
    void DeletePickPrompt();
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
    // The object selected last; kept while the editor is closed, found again
    // by its key before anything reads it.
    static CQvEGenericObject* s_pLastSelected;
    static SObjectKey s_tLastSelected;
    // H is held: the editor's helpers are not drawn.
    static bool s_bHideHelpers;
    static bool s_bLight;
    // The objects selected before, oldest first, and the current entry.
    static TQvEDArray<SObjectKey> s_arrHistory;
    static uint32_t s_uHistoryPos;
    // The key help shown as the help label's tooltip.
    static const char* const kKeyHelp;
    // Set while the editor captures an undo snapshot of an object.
    static bool s_bCapturing;
    // Every stored command, oldest first, and how many of them are applied.
    static TQvEDArray<CQvEObjectEditorCommand*> s_arrCommands;
    static uint32_t s_uCommandPos;

    bool m_bSimpleMode = true;
    uint8_t m_iMode = 0;
    CQvEUILabel* m_pHelpLabel = nullptr;
    CQvEUIComboBox* m_pTypeList = nullptr;
    CQvEUIComboBox* m_pObjectList = nullptr;
    CQvEUIFrame* m_pPropertyFrame = nullptr;
    TQvEDArray<CQvEUIElement*> m_arrToolbarElements;
    TQvEDArray<CQvEUIElement*> m_arrPanelElements;
    TQvEDArray<CQvEUIElement*> m_arrPromptElements;
    int m_iPromptPath = -1;
    TQvEDArray<CQvEObjectEditorRow*> m_arrRows;
    bool m_bRefreshing = false;
    bool m_bInputTaken = false;
    TQvEDArray<TQvEDArray<CQvEPropertyId>> m_arrPropertyPaths;
    TQvEDArray<CQvEPropertyId> m_arrCurrentPath;
    TQvEDArray<PropertyEditing> m_arrPropertyEditing;
    uint32_t m_uTopPathCount = 0;
    // The selected objects, in the order they were selected.
    TQvEDArray<CQvEGenericObject*> m_arrSelection;
    int m_iDefaultType = -1;
    int m_iQuickType = -1;
    float m_fBandX = 0.0f, m_fBandY = 0.0f;
    TQvEDArray<CQvEGenericObject*> m_arrBand;
    CQvEVector3 m_vDragAnchor{0.0f, 0.0f, 0.0f};
    TQvEDArray<float> m_arrDragHeights;
    CQvEVector2 m_vLastMouse{0.0f, 0.0f};
    CQvEVector3 m_vEdgeVelocity{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vDragEdgeShift{0.0f, 0.0f, 0.0f};
    bool m_bTriangleHeld = false;
    float m_fRefreshTimer = 0.0f;
    // "editor_fall" ... "editor_camera_rotate", in the order of kEffectNames.
    static constexpr int EFFECT_COUNT = 12;
    CQvEEffect m_aEffects[EFFECT_COUNT];
    // The cursor icon's part of the table's texture; none while its first word is -1.
    CQvEBox2 m_rcCursorIcon;
    TQvEDArray<CQvEUIElement*> m_arrDyingElements;
    CQvEUISuperButton* m_pFoldUp = nullptr;
    CQvEUISuperButton* m_pFoldDown = nullptr;
    CQvEUISuperButton* m_pTilesButton = nullptr;
    CQvEUISuperButton* m_pOpenMenuButton = nullptr;
    CQvEUISuperButton* m_pTutorialButton = nullptr;
    CQvEUISuperButton* m_pTestButton = nullptr;
    CQvEUISuperButton* m_pUndoButton = nullptr;
    CQvEUISuperButton* m_pRedoButton = nullptr;
    CQvEUISuperButton* m_pLightButton = nullptr;
    CQvEUISuperButton* m_pSnapshotButton = nullptr;
    CQvEUILabel* m_pStatusLabel = nullptr;
    float m_fScroll = 0.0f, m_fScrollTarget = 0.0f;
    TQvEDArray<CQvEUIElement*> m_arrRadialMenu;
    CQvEPropertyValue m_valueFirst;
    CQvEPropertyValue m_valueOther;
    CQvEString m_strFile;
    CQvEPropertyValue m_valueScratch;

    static const char* const kEffectNames[EFFECT_COUNT];

    // --- Mouse, keys and files (the frame loop calls these in its last step,
    // in this order, only in frames in which nothing else took the input) ---
    // PAGE UP / PAGE DOWN: back and forward through the selection history.
    void HandleHistoryKeys();
    // LCONTROL+PAGE DOWN / PAGE UP: the next or previous object of the selected type.
    void HandleCycleKeys();
    // LCONTROL+INSERT: an object of the chosen type at the mouse.
    void HandleCreateKey();
    // DELETE: the selection leaves the scene as one undo step.
    void HandleDeleteKey();
    // LCONTROL+Z / LCONTROL+Y.
    void HandleUndoRedoKeys();
    // Hover, click and band selection, dragging and Control-drag turning.
    // overWindow: the mouse is captured by or lies over a top-level window.
    void HandleMouse(float dt, bool overWindow);
    // Arrow keys released: the selection moves by 0.5.
    void HandleArrowKeys();
    // F3 held, then released: the shader of the model part under the mouse.
    void HandleShaderPick();
    // LCONTROL+F: a window with a sample of every loaded font.
    void HandleFontsKey();
    // LCONTROL+O / LCONTROL+W: the scene and object file browsers.
    void HandleFileKeys();
    // LCONTROL+I: an icon element object from the element under the mouse.
    void HandleIconKey();
    // The floor copy tool's gate: false (and the selection emptied) on a
    // right button or a history, undo or clipboard key; else a left press
    // outside every window.
    static bool CanApplyFloorTool();
    // The file browsers of LCONTROL+O and LCONTROL+W, and their change
    // handlers (the browser is the sender). Opening reads and checks the new
    // file first: on a failure the scene's objects and the undo history stay.
    static CQvEUIFileBrowser* ShowSceneBrowser();
    static CQvEUIFileBrowser* ShowObjectBrowser();
    static void OpenSceneFile(CQvEUIElement* browser, void* userData);
    static void OpenObjectFile(CQvEUIElement* browser, void* userData);
    // The same for a path; false (and the message box) when it is refused.
    static bool OpenScenePath(const char* path);
    static bool OpenObjectPath(const char* path);
    // "Guardar" confirmed: the scene file and every modified object of a file-backed type.
    static void OnSaveConfirmed(CQvEUIElement* sender, void* userData);

    // The drag's two motions: turning the selection to face the mouse ray,
    // and moving it by the snapped step between the two rays.
    void TurnSelection(const CQvEVector3& eye, const CQvEVector3& ray);
    void MoveSelection(const CQvEVector3& eye, const CQvEVector3& previousRay, const CQvEVector3& currentRay);

    // The objects lit up under the mouse, each fading out after it is left.
    TQvEDArray<SHoverEntry> m_arrObjectsOver;
    // The shader under the mouse while F3 is held.
    CQvEResourcePtr m_pTriangleShader;
    // The modified objects of file-backed types that the confirmed save writes.
    TQvEDArray<SObjectKey> m_arrSaveList;
    // --- end of mouse, keys and files ---

    // --- frame loop, drop-in, drawing, radial menu ----------------------------------------
    // A running drop-in: the object falls from above the view with a tumble
    // and lands on the transform it had when the animation started.
    struct CQvEObjectEditorAnimation
    {
        CQvE3DObject* m_pObject = nullptr;
        CQvEVector3 m_vStartPosition{0.0f, 0.0f, 0.0f};
        CQvEQuaternion m_qStartRotation{0.0f, 0.0f, 0.0f, 1.0f};
        CQvEVector3 m_vStartScale{1.0f, 1.0f, 1.0f};
        int m_iKind = 0;
        float m_fRemaining = 0.0f;
        float m_fDuration = 0.0f;
        CQvEVector3 m_vDropVelocity{0.0f, 0.0f, 0.0f};
        CQvEVector3 m_vSpreadVelocity{0.0f, 0.0f, 0.0f};
        CQvEQuaternion m_qTumble{0.0f, 0.0f, 0.0f, 1.0f};

        void Start(CQvE3DObject* object, int kind);
        // The pose at the record's remaining time.
        void Step();
        // The stored transform, exactly.
        void Finish();
    };

    // The window's per-frame update: the scene stepped for the flagged types
    // only, the editor's aids, then its keys and mouse unless a control,
    // a property or a selected object took the input.
    void FrameMove(float dt) override;
    void FrameMoveElement(float dt);
    // Drop-ins advanced by dt: finished ones land and leave the list.
    void StepAnimations(float dt);
    // Drops the object's hover entries and drop-ins without touching it (it is going).
    void ForgetObject(CQvE3DObject* object);
    // The scene's hook for a dying 3-D object: the open editor forgets it.
    static void ForgetFromCurrent(CQvE3DObject* object);
    // The 3-D aids, then the window unless H hides it.
    void Draw() override;
    void DrawAfterChildren() override;
    void SetPulseConstants();
    // Binds the highlight shader's "g_vDiffuse" and "g_fDot"; a missing one stays unbound.
    void SetHighlightShader(const CQvEShader& shader);
    void AddRadialItem(CQvEUIElement* element);
    void PlaceRadialMenu(const CQvEVector2& point);
    void OpenPickPrompt(int pathIndex, const char* text, tCallback accept, void* userData);

    TQvEDArray<CQvEObjectEditorAnimation> m_arrAnimations;
    // The highlight shader context and its two constants (null: not in the shader).
    CQvEShader m_tHighlightShader;
    CQvEPropertyInstance* m_pDiffuseConst = nullptr;
    CQvEPropertyInstance* m_pDotConst = nullptr;
    // The look-at the editor draws its aids with (none while the eye's x is -1 as a word).
    CQvEVector3 m_vEditorEye{0.0f, 0.0f, 0.0f};
    // Seconds the editor has run: the pulse's clock.
    float m_fPulseTime = 0.0f;
    // Children hidden for one draw while H shows the edited interface alone.
    TQvEDArray<CQvEUIElement*> m_arrHiddenChildren;
    // Each frame's order of work, for whoever wants to watch it (null: not recorded).
    void (*m_pfnFrameTrace)(const char* step) = nullptr;
    // The name of the highlight shader context.
    static const char* const kHighlightShader;

    // --- the clipboard (LCONTROL+C, LCONTROL+V) ---
    // Copies the selected objects, and the selected tiles with the objects on
    // them when the floor is selected.
    void CopySelectionToClipboard();
    // Pastes the copy at the point under the mouse as one undo step; false
    // when there is nothing to paste or the tutorial forbids it.
    bool PasteClipboard();
    // The same at a given scene point (the mouse's point in the editor's frame).
    bool PasteClipboardAt(const CQvEVector3& target);
    // Empties the process-wide clipboard (tests, teardown).
    static void ClearClipboard();

    // --- the toolkit's port into the open editor ---
    // The toolkit's controls reach the open editor's radial menu and its
    // input-taken flag through it: installed while an editor exists.
    static void InstallToolkitPort(bool install);
    // --- end of the toolkit's port ---

private:
    void UpdateEdgeVelocity(float dt);
    void ApplyEditorLight();
    void UpdateDyingElements(float dt);
    void FrameLayoutMode1(bool busy, bool overWindow);
    void OpenQuickPopup();
    void Trace(const char* step) const
    {
        if (m_pfnFrameTrace)
            m_pfnFrameTrace(step);
    }

    void BuildPanelElements();
    void BuildToolbarElements();
    // The window's and the property frame's look of the mode.
    void ApplyModeLook();
};

// The "ui_element" export: the open file's bitmaps and elements, and each
// root style with the styles derived from it in a file of its own.
void ExportUIElementsToQvTool();
