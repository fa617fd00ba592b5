// The object editor's window: its elements, its two layouts, Escape, and the
// actions of its mode-1 buttons.
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdio>

#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorRow.h"
#include "editor/QvETutorial.h"
#include "editor/floor/QvEFloorParams.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIScreenArea.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIComboBox.h"
#include "ui/controls/QvEUILabel.h"
#include "ui/controls/QvEUIListBox.h"

const char* const CQvEObjectEditor::kEffectNames[EFFECT_COUNT] = {"editor_fall",
                                                                  "editor_grow",
                                                                  "editor_undo",
                                                                  "editor_do",
                                                                  "editor_button_unfold",
                                                                  "editor_button_fold",
                                                                  "editor_property_unfold",
                                                                  "editor_property_fold",
                                                                  "editor_slider",
                                                                  "editor_push_button",
                                                                  "editor_camera",
                                                                  "editor_camera_rotate"};

const char* const CQvEObjectEditor::kKeyHelp =
    "Bienvenido al '''EDITOR DE OBJETOS''' :)\n\n"
    "* LCONTROL + INSERT: crear objeto del tipo seleccionado en la posición del ratón\n"
    "* LCONTROL + DELETE: borrar objetos seleccionados\n"
    "* LCONTROL + Z: deshacer\n"
    "* LCONTROL + Y: rehacer\n"
    "* LCONTROL + C: copiar objetos seleccionados\n"
    "* LCONTROL + V: pegar objetos seleccionados en la posición del ratón\n"
    "* F3: seleccionar shader del triángulo apuntado por el ratón\n";

bool CQvEObjectEditor::s_bHideHelpers = false;
bool CQvEObjectEditor::s_bLight = false;

namespace {

const float kNone = std::bit_cast<float>(int32_t{-1});
// No band selection and no drag running: the value -1 itself.
constexpr float kNoBand = -1.0f;
constexpr float kWidth = 335.0f, kHeight = 738.0f;

// One of the manager's default styles; null without a manager or past its styles.
const CQvEUIImage* DefaultStyle(uint32_t index)
{
    return g_pQvEUI && index < g_pQvEUI->m_arrStyles.count ? &g_pQvEUI->m_arrStyles[index] : nullptr;
}

CQvEColor DefaultStyleTextColour(uint32_t index)
{
    const CQvEUIImage* style = DefaultStyle(index);
    return style ? style->m_tTextColor : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
}

// The element's image of that name becomes a copy of the style (named as before).
void SetImageFromStyle(CQvEUIElement& element, const char* name, uint32_t style)
{
    const CQvEUIImage* from = DefaultStyle(style);
    if (!from)
        return;
    CQvEUIImage& image = element.GetOrCreateState(name);
    image = *from;
    image.m_Name = name;
}

void SetCurrentImageAlphas(CQvEUIElement& element, float alpha)
{
    if (CQvEUIImage* image = element.GetCurrentState())
    {
        image->m_tColorFill.a = alpha;
        image->m_tColorBorder.a = alpha;
    }
}

void ShowElement(CQvEUIElement* element, bool on)
{
    if (!element)
        return;
    element->SetVisible(on);
    element->SetEnabled(on);
}

void SpawnEditorEffect(const CQvEEffect& effect)
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (camera && CQvEScene::s_pCurrent)
        effect.CreateInstance(nullptr, camera->GetWorldPosition());
}

CQvEFloorParams* CurrentFloorParams()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const TQvEDArray<CQvEGenericObject*>* list = scene ? scene->GetObjects(CQvEFloorParams::s_iType) : nullptr;
    return list && list->count ? static_cast<CQvEFloorParams*>((*list)[0]) : nullptr;
}

} // namespace

// --- construction -------------------------------------------------------------------------

CQvEObjectEditor::CQvEObjectEditor() : CQvEUIWindow(0.0f, 0.0f, kWidth, kHeight, "EDITOR")
{
    s_pCurrent = this;
    m_uFlags |= FLAG_NO_BACKDROP;
    // The editor draws plainly: high-quality rendering off (the option stays as it is).
    if (g_pQvEUI)
        g_pQvEUI->m_bHighQuality = false;
    g_bQvEUIHighQuality = false;
    BuildPanelElements();
    BuildToolbarElements();
    m_iMode = 1;
    SetMode(0);
    m_fRefreshTimer = FLT_MAX;
    m_bRefreshing = m_bInputTaken = false;
    m_fBandX = kNoBand;
    m_vDragAnchor.x = kNoBand;
    m_fScroll = m_fScrollTarget = 0.0f;
    s_bHideHelpers = false;
    for (int i = 0; i < EFFECT_COUNT; ++i)
        m_aEffects[i].Load(kEffectNames[i]);
    {
        CQvEShader highlight;
        if (CQvEScene::s_pCurrent)
            highlight.Load(kHighlightShader);
        SetHighlightShader(highlight);
        g_tSceneHooks.editorForget = &CQvEObjectEditor::ForgetFromCurrent;
        // The scene's free camera flies only while an editor is open; H leaves out the helpers.
        g_tSceneHooks.editorIsOpen = [] { return s_pCurrent != nullptr; };
        g_tSceneHooks.editorHideSwitch = [] { return s_bHideHelpers; };
    }
    InstallToolkitPort(true);
    for (int type = 0; type < CQvEObjectDesc::GetTypeCount(); ++type)
    {
        const uint32_t flags = CQvEObjectDesc::GetType(type)->m_uFlags;
        if (flags & 4)
            m_iDefaultType = type;
        if (flags & 8)
            m_iQuickType = type;
    }
    m_rcCursorIcon = CQvEBox2();
    m_rcCursorIcon.min.x = kNone;
    m_iPromptPath = -1;
    SetCallbackSlot(OnCancelKeyRelease, &CQvEObjectEditor::OnCancelKey, nullptr);
    m_Name = "object_editor";
    if (g_pQvEUI)
    {
        StepAsideShownElements();
        const SQvEUIScreenArea& area = g_tQvEUIScreenArea;
        g_pQvEUI->AddElementAt(this, GRAVITY_LEFT, GRAVITY_TOP, area.fLeft - 1.0f, area.fTop + 35.0f);
        g_pQvEUI->m_pEditorWindow = this;
    }
    if (CQvEScene* scene = CQvEScene::s_pCurrent)
    {
        const int effects = CQvEScene::FindTypeByName("EFFECT");
        const TQvEDArray<CQvEGenericObject*>* list = effects >= 0 ? scene->GetObjects(effects) : nullptr;
        for (uint32_t i = 0; list && i < list->count; ++i)
            if ((*list)[i])
                (*list)[i]->EditorRefresh();
    }
    // Found by its key: the object that was selected may have gone meanwhile,
    // and another may stand at its address.
    if (CQvEGenericObject* last = s_tLastSelected.Find())
    {
        const CQvEObjectDesc* type = CQvEObjectDesc::GetType(last->m_iType);
        if (type && !(type->m_uFlags & 0x20))
            SelectOnly(last);
    }
}

void CQvEObjectEditor::BuildPanelElements()
{
    m_pHelpLabel = new CQvEUILabel(5.0f, 5.0f, 200.0f, 25.0f, "AYUDA");
    m_pHelpLabel->SetToolTip(kKeyHelp);
    m_pHelpLabel->m_Name = "editor_ayuda";
    // The way to the toolbar layout, whose tool buttons hold the tutorial: without it no user reaches them.
    auto* tools = new CQvEUIButton(210.0f, 5.0f, 115.0f, 23.0f, "Herramientas");
    tools->m_Name = "editor_herramientas";
    tools->SetCallbackSlot(OnLeftButtonRelease, &CQvEObjectEditor::OnToolsButton, nullptr);
    auto* typeCaption = new CQvEUILabel(5.0f, 30.0f, 170.0f, 25.0f, "TIPOS:");
    typeCaption->m_Name = "editor_tipos_titulo";
    m_pTypeList = new CQvEUIComboBox(175.0f, 30.0f, 150.0f, 23.0f);
    for (int type = 0; type < CQvEObjectDesc::GetTypeCount(); ++type)
        m_pTypeList->AddItem(CQvEObjectDesc::GetType(type)->GetName());
    m_pTypeList->m_Name = "editor_tipos";
    m_pTypeList->SetCallbackSlot(OnChangeValue, &CQvEObjectEditor::OnTypeChanged, this);
    // Named for the screen report, which lists an open list's rows under the box's name.
    m_pTypeList->m_Name = "editor_tipos";
    auto* objectCaption = new CQvEUILabel(5.0f, 55.0f, 170.0f, 25.0f, "OBJETOS:");
    objectCaption->m_Name = "editor_objetos_titulo";
    m_pObjectList = new CQvEUIComboBox(175.0f, 55.0f, 150.0f, 23.0f);
    m_pObjectList->m_Name = "editor_objetos";
    m_pObjectList->SetCallbackSlot(OnChangeValue, &CQvEObjectEditor::OnObjectChanged, this);
    m_pObjectList->m_Name = "editor_objetos";
    m_pPropertyFrame = new CQvEUIFrame(5.0f, 80.0f, 320.0f, kHeight - 130.0f, nullptr);
    auto* save = new CQvEUIButton(5.0f, 698.0f, 325.0f, 25.0f, "Guardar");
    save->m_Name = "editor_guardar";
    save->SetCallbackSlot(OnLeftButtonRelease, &CQvEObjectEditor::OnSave, nullptr);
    // Children draw in order: the lists' drop-downs open over what lies below them (the object list, the
    // property frame), so those come first; the tools button stands above the type list, clear of its drop-down.
    for (CQvEUIElement* e : {static_cast<CQvEUIElement*>(m_pHelpLabel), static_cast<CQvEUIElement*>(m_pPropertyFrame),
                             static_cast<CQvEUIElement*>(save), static_cast<CQvEUIElement*>(objectCaption),
                             static_cast<CQvEUIElement*>(m_pObjectList), static_cast<CQvEUIElement*>(typeCaption),
                             static_cast<CQvEUIElement*>(m_pTypeList), static_cast<CQvEUIElement*>(tools)})
    {
        AddElement(e);
        if (e != m_pPropertyFrame)
            m_arrPanelElements.Append(e);
    }
}

void CQvEObjectEditor::BuildToolbarElements()
{
    auto button = [&](const char* name, tCallback click, int userData, float size) {
        auto* b = new CQvEUISuperButton(name, "", m_valueFirst, click, userData);
        b->m_fWidth = b->m_fHeight = size;
        AddElement(b);
        m_arrToolbarElements.Append(b);
        return b;
    };
    m_pFoldUp = button("fold_up", &CQvEObjectEditor::OnScroll, -1, 30.0f);
    m_pFoldUp->GetOrCreateState("on").m_tColorFill.a = 0.0f;
    m_pFoldDown = button("fold_down", &CQvEObjectEditor::OnScroll, 1, 30.0f);
    m_pFoldDown->GetOrCreateState("on").m_tColorFill.a = 0.0f;

    m_pStatusLabel = new CQvEUILabel(0.0f, -35.0f, m_pPropertyFrame->m_fWidth, 25.0f, "");
    m_pStatusLabel->m_uTextGravityX = GRAVITY_CENTRE;
    m_pStatusLabel->m_uTextGravityY = GRAVITY_CENTRE;
    const CQvEColor text = DefaultStyleTextColour(21);
    m_pStatusLabel->SetColor(text.ToARGB());
    m_pPropertyFrame->AddElement(m_pStatusLabel);
    m_arrToolbarElements.Append(m_pStatusLabel);

    auto* separator = new CQvEUIFrame(25.0f, -5.0f, 270.0f, 1.0f, nullptr);
    if (CQvEUIImage* image = separator->GetCurrentState())
    {
        image->m_uPaint = CQvEUIImage::E_BOX;
        image->m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f);
        image->m_tColorBorder = text;
        image->m_iBorderWidth = 0;
    }
    m_pPropertyFrame->AddElement(separator);
    m_arrToolbarElements.Append(separator);

    const CQvEFloorParams* params = CurrentFloorParams();
    m_pTilesButton = button(params && params->m_bAutoSquare ? "tiles_square" : "tiles_no_square",
                            &CQvEObjectEditor::OnTilesSquare, 0, 75.0f);
    m_pOpenMenuButton = button("open_menu", &CQvEObjectEditor::OnOpenMenu, 0, 75.0f);
    m_pTutorialButton = button("tutorial", &CQvEObjectEditor::OnTutorial, 0, 75.0f);
    m_pTestButton = button("test", &CQvEObjectEditor::OnTest, 0, 75.0f);
    m_pUndoButton = button("undo", &CQvEObjectEditor::OnUndoButton, 0, 75.0f);
    m_pRedoButton = button("redo", &CQvEObjectEditor::OnRedoButton, 0, 75.0f);
    m_pLightButton = button("light", &CQvEObjectEditor::OnLight, 0, 75.0f);
    m_pSnapshotButton = button("snapshot", &CQvEObjectEditor::OnSnapshot, 0, 75.0f);
}

CQvEObjectEditor::~CQvEObjectEditor()
{
    EndPropertyEditing();
    for (CQvEGenericObject* object : m_arrSelection)
        if (object)
            object->OnEditorDeselect();
    // Every dropping object stands at its stored transform.
    for (uint32_t i = m_arrAnimations.count; i-- > 0;)
        m_arrAnimations[i].Finish();
    m_arrAnimations.Free();
    m_arrObjectsOver.Free();
    // Fading elements go now: a deferred removal would outlive their window.
    for (uint32_t i = m_arrDyingElements.count; i-- > 0;)
    {
        CQvEUIElement* element = m_arrDyingElements[i];
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(element, true, false);
        else
            delete element;
    }
    m_arrDyingElements.Free();
    m_arrRadialMenu.Free();
    // A tutorial window hanging from the editor stays on screen.
    if (CQvEUIFrame* tutorial = CQvETutorial::GetWindow(); tutorial && tutorial->m_pParent == this)
        tutorial->SetParentEx(nullptr, true);
    m_arrSelection.Free();
    for (uint32_t i = 0; i < m_arrRows.count; ++i)
        delete m_arrRows[i];
    m_arrRows.Free();
    if (g_pQvEUI && g_pQvEUI->m_pEditorWindow == this)
        g_pQvEUI->m_pEditorWindow = nullptr;
    // The backdrop of the screens opened from an object file goes with the editor.
    if (g_pQvEUI)
        g_pQvEUI->m_tBackground = CQvETexture();
    if (s_pCurrent == this)
    {
        s_pCurrent = nullptr;
        InstallToolkitPort(false);
    }
    s_bHideHelpers = false;
    // The game's own view requests count again.
    g_tSceneCommon.m_bEngaged = false;
    BringBackShownElements();
}

// --- the screens under the editor -----------------------------------------------------------

void CQvEObjectEditor::StepAsideShownElements()
{
    // Every screen covers the whole 3-D view: while they show, nothing of a level can be clicked.
    for (uint32_t i = 0; i < g_pQvEUI->m_arrTopLevel.count; ++i)
        if (CQvEUIElement* e = g_pQvEUI->m_arrTopLevel[i];
            e && e != this && e->m_bVisible && e != g_pQvEUI->m_pTipElement)
        {
            e->SetVisible(false);
            m_arrSteppedAside.emplace_back(e);
        }
    // A hidden element takes no keys, and keeps the focus for the way back.
    m_tFocusBefore = CQvEUIElementRef(g_pQvEUI->GetFocusElement());
    g_pQvEUI->ForgetElementUnderMouse();
}

void CQvEObjectEditor::BringBackShownElements()
{
    if (!g_pQvEUI)
        return;
    for (const CQvEUIElementRef& ref : m_arrSteppedAside)
        if (CQvEUIElement* e = ref.Get())
            e->SetVisible(true);
    m_arrSteppedAside.clear();
    CQvEUIElement* before = m_tFocusBefore.Get();
    m_tFocusBefore = CQvEUIElementRef();
    CQvEUIElement* now = g_pQvEUI->GetFocusElement();
    if (!before || now == before)
        return;
    // The editor's own fields lose it as they would to a click elsewhere; a focus taken outside the editor stays.
    bool inside = false;
    for (const CQvEUIElement* e = now; e && !inside; e = e->m_pParent)
        inside = e == this;
    if (now && !inside)
        return;
    const CQvEUIElementRef keep(before);
    if (now)
        g_pQvEUI->SetFocusElement(nullptr);
    if (CQvEUIElement* e = keep.Get())
        g_pQvEUI->SetFocusElement(e);
}

// --- modes ----------------------------------------------------------------------------------

void CQvEObjectEditor::SetMode(int mode)
{
    if (m_iMode == mode)
        return;
    DeletePickPrompt();
    m_iMode = static_cast<uint8_t>(mode);
    for (CQvEUIElement* e : m_arrPanelElements)
        ShowElement(e, mode == 0);
    for (CQvEUIElement* e : m_arrToolbarElements)
        ShowElement(e, mode == 1);
    ApplyModeLook();
    if (mode == 1)
    {
        m_fBandX = kNoBand;
        m_arrBand.SetCount(0);
        RefreshSelection();
    }
    else
    {
        CloseRadialMenu();
        RefreshSelection();
    }
}

void CQvEObjectEditor::OnToolsButton(CQvEUIElement*, void*)
{
    if (s_pCurrent)
        s_pCurrent->SetMode(1);
}

void CQvEObjectEditor::ApplyModeLook()
{
    if (m_iMode == 1)
    {
        SetImageFromStyle(*this, "on", 21);
        GetOrCreateState("on").m_tTextColor.a = 0.0f;
        for (const char* name : {"close_on", "close_over"})
        {
            CQvEUIImage& image = GetOrCreateState(name);
            image.m_uPaint = CQvEUIImage::E_NONE;
            image.m_tColorFill = image.m_tColorBorder = CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
            image.m_iBorderWidth = 0;
        }
        m_pPropertyFrame->m_vPos = CQvEVector2(5.0f, 15.0f);
        m_pPropertyFrame->m_fWidth = 320.0f;
        m_pPropertyFrame->m_fHeight = 675.0f;
        m_pPropertyFrame->SetEnabled(false);
        SetCurrentImageAlphas(*m_pPropertyFrame, 0.0f);
        m_pPropertyFrame->m_uFlags &= ~FLAG_CLIP_CHILDREN;
        const float x = (m_pPropertyFrame->m_fWidth - m_pFoldUp->m_fWidth) / 2.0f + 3.0f;
        m_pFoldUp->m_vPos = CQvEVector2(x, 11.0f);
        m_pFoldDown->m_vPos = CQvEVector2(x, m_pPropertyFrame->m_fHeight - 7.0f);
        return;
    }
    SetImageFromStyle(*this, "on", 8);
    SetImageFromStyle(*this, "close_on", 6);
    SetImageFromStyle(*this, "close_over", 7);
    m_fHeight = kHeight;
    m_pPropertyFrame->m_vPos = CQvEVector2(5.0f, 80.0f);
    m_pPropertyFrame->m_fWidth = 320.0f;
    m_pPropertyFrame->m_fHeight = kHeight - 130.0f;
    m_pPropertyFrame->SetEnabled(true);
    SetCurrentImageAlphas(*m_pPropertyFrame, 1.0f);
    m_pPropertyFrame->m_uFlags |= FLAG_CLIP_CHILDREN;
}

void CQvEObjectEditor::LayoutPanel()
{
    if (!m_pPropertyFrame)
        return;
    if (m_iMode == 0)
        m_pPropertyFrame->UpdateScrollBars(true, false, 8.0f, m_pPropertyFrame->m_fHeight * 0.5f);
    else
        m_pPropertyFrame->HideScrollBars();
}

// --- Escape ---------------------------------------------------------------------------------

void CQvEObjectEditor::OnCancelKey(CQvEUIElement*, void*)
{
    CQvEObjectEditor* editor = s_pCurrent;
    if (!editor)
        return;
    if (editor->m_arrRadialMenu.count)
    {
        editor->CloseRadialMenu();
        return;
    }
    if (editor->HasCursorIcon())
    {
        editor->ClearSelection();
        editor->SetCursorIcon(nullptr);
        return;
    }
    if (editor->m_arrPromptElements.count)
    {
        editor->ClosePickPrompt();
        return;
    }
    if (CQvETutorial::GetCurrent() && g_pQvEUI)
    {
        g_pQvEUI->QuestionBox("TUTORIAL", "¿Seguro que quieres salir del tutorial?", &CQvEObjectEditor::OnTutorialQuit,
                              nullptr);
        return;
    }
    if (g_pQvEUI)
        g_pQvEUI->RemoveElementIfPresent(editor, true);
}

// --- radial menu and pick prompt ------------------------------------------------------------

void CQvEObjectEditor::CloseRadialMenu()
{
    if (!m_arrRadialMenu.count)
        return;
    SpawnEditorEffect(m_aEffects[5]);
    for (uint32_t i = 0; i < m_arrRadialMenu.count;)
    {
        CQvEUIElement* e = m_arrRadialMenu[i];
        const bool appeared =
            e && e->m_iType == TYPE_SUPER_BUTTON ? static_cast<CQvEUISuperButton*>(e)->m_fAppear > 1.0f / 60.0f : true;
        if (!appeared)
        {
            ++i;
            continue;
        }
        bool listed = false;
        for (CQvEUIElement* d : m_arrDyingElements)
            listed = listed || d == e;
        if (!listed)
            m_arrDyingElements.Append(e);
        m_arrRadialMenu.RemoveAt(i, true);
    }
}

void CQvEObjectEditor::DeletePickPrompt()
{
    for (uint32_t i = m_arrPromptElements.count; i-- > 0;)
        delete m_arrPromptElements[i];
    m_arrPromptElements.SetCount(0);
    m_iPromptPath = -1;
}

void CQvEObjectEditor::ClosePickPrompt()
{
    DeletePickPrompt();
    RefreshSelection();
}

// --- the mode-1 buttons ---------------------------------------------------------------------

void CQvEObjectEditor::OnScroll(CQvEUIElement*, void* userData)
{
    if (s_pCurrent)
        s_pCurrent->m_fScrollTarget +=
            static_cast<float>(static_cast<int>(reinterpret_cast<intptr_t>(userData))) * 75.0f;
}

void CQvEObjectEditor::OnTilesSquare(CQvEUIElement* sender, void*)
{
    CQvEFloorParams* params = CurrentFloorParams();
    if (!params)
        return;
    params->m_bAutoSquare = !params->m_bAutoSquare;
    if (sender && sender->m_iType == TYPE_SUPER_BUTTON)
        static_cast<CQvEUISuperButton*>(sender)->Init(params->m_bAutoSquare ? "tiles_square" : "tiles_no_square", "");
}

void CQvEObjectEditor::OnUndoButton(CQvEUIElement*, void*)
{
    if (CQvETutorial::IsCommandAllowed("UNDO"))
        Undo();
}

void CQvEObjectEditor::OnRedoButton(CQvEUIElement*, void*)
{
    if (CQvETutorial::IsCommandAllowed("REDO"))
        Redo();
}

void CQvEObjectEditor::OnLight(CQvEUIElement*, void*) { s_bLight = !s_bLight; }

void CQvEObjectEditor::OnSnapshot(CQvEUIElement*, void*)
{
    if (g_pQvEUI)
        g_pQvEUI->MessageBox("EN CONSTRUCCIÓN", "Funcionalidad aún no implementada.");
}

void CQvEObjectEditor::OnTest(CQvEUIElement*, void*) {}

void CQvEObjectEditor::OnOpenMenu(CQvEUIElement*, void*) {}
