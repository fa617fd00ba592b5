// The object editor's frame: the scene stepped for the types that run while
// the editor is open, the editor light, the drag's push at the screen edges,
// the fading of old elements, the toolbar layout of mode 1 with its quick
// popup, and then the keys and the mouse unless something took the input.
#include <algorithm>
#include <cfloat>
#include <cstdint>

#include "core/InputEngine.h"
#include "core/QvEProfiler.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorRow.h"
#include "editor/QvETutorial.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorTile.h"
#include "platform/input/KeyCodes.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "render/QvERenderManager.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"

namespace {

// The hide-helpers key.
constexpr int kFrameKeyH = 0x23;
// V, for the paste.
constexpr int kFrameKeyV = 0x2F;

bool KeyHeld(int key) { return g_pInputEngine && g_pInputEngine->IsKeyDown(key); }

// Both keys down now, one of them up in the previous frame.
bool KeysPressed(int first, int second)
{
    const int keys[2] = {first, second};
    return g_pInputEngine && g_pInputEngine->IsKeyComboPressed(keys, 2);
}

CQvECamera* FrameCamera() { return g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr; }

// The mouse in screen pixels (the screen's middle before the pointer is known).
CQvEVector2 FrameMousePixels()
{
    if (g_pQvEUI && g_pQvEUI->m_vMouse.x > -1.0e8f)
        return g_pQvEUI->LayoutToPixels(g_pQvEUI->m_vMouse.x, g_pQvEUI->m_vMouse.y);
    return CQvEVector2(g_tAppView.m_fDisplayWidth * 0.5f, g_tAppView.m_fDisplayHeight * 0.5f);
}

CQvEVector3 Normalised(const CQvEVector3& v)
{
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : v;
}

// Every image of the element fades: fill, border and text.
bool FadeImages(CQvEUIElement& element, float amount)
{
    bool shown = false;
    if (CQvEUIImage* image = element.GetCurrentState())
    {
        for (float* alpha : {&image->m_tColorFill.a, &image->m_tColorBorder.a, &image->m_tTextColor.a})
        {
            *alpha -= amount;
            shown = shown || *alpha > 0.0f;
        }
    }
    for (CQvEUIElement* child : element.m_aChildren)
        if (child && FadeImages(*child, amount))
            shown = true;
    return shown;
}

// The alpha of the element's current fill moves towards the target by at most 0.1.
void EaseFillAlpha(CQvEUIElement* element, float target)
{
    CQvEUIImage* image = element ? element->GetCurrentState() : nullptr;
    if (!image)
        return;
    float& alpha = image->m_tColorFill.a;
    const float distance = target - alpha;
    alpha = distance > 0.1f ? alpha + 0.1f : distance < -0.1f ? alpha - 0.1f : target;
}

void SpawnAtFrameCamera(const CQvEEffect& effect)
{
    CQvECamera* camera = FrameCamera();
    if (camera && CQvEScene::s_pCurrent)
        effect.CreateInstance(nullptr, camera->GetWorldPosition());
}

} // namespace

void CQvEObjectEditor::FrameMove(float dt) { FrameMoveElement(dt); }

void CQvEObjectEditor::FrameMoveElement(float dt)
{
    CQvEProfileScope scope("CQvEObjectEditor::FrameMoveElement");
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (scene && scene->m_bLoading)
        return;
    m_fPulseTime += dt;
    Trace("edge");
    UpdateEdgeVelocity(dt);
    // The scene's own update sees every dropping object where it will land.
    Trace("finish");
    for (CQvEObjectEditorAnimation& animation : m_arrAnimations)
        animation.Finish();
    Trace("step");
    if (scene)
    {
        scene->AdvanceTime(dt, false);
        // LCONTROL+T moves the frozen types on by exactly one frame a press.
        const bool stepAll = KeysPressed(plat::DIK_LCONTROL, plat::DIK_T);
        for (uint32_t i = 0; i < scene->m_arrUpdateOrder.count; ++i)
        {
            const int type = static_cast<int>(scene->m_arrUpdateOrder[i]);
            const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
            if (stepAll || (desc && (desc->m_uFlags & 0x40)))
                scene->UpdateObjects(dt, type);
        }
    }
    Trace("light");
    ApplyEditorLight();

    bool busy = m_bInputTaken;
    Trace("properties");
    if (m_arrSelection.count == 1)
        for (uint32_t i = 0; i < m_arrPropertyPaths.count; ++i)
        {
            if (m_arrPromptElements.count && static_cast<int>(i) != m_iPromptPath)
                continue;
            const TQvEDArray<CQvEPropertyId>& path = m_arrPropertyPaths[i];
            CQvEProperty* last = path.count ? path[path.count - 1].m_pProperty : nullptr;
            if (last && last->HandleSceneInput(dt, reinterpret_cast<void*>(static_cast<intptr_t>(i))))
                busy = true;
        }
    Trace("objects");
    // A hook may close the editor: nothing of it is touched then.
    for (uint32_t i = 0; i < m_arrSelection.count; ++i)
    {
        CQvEGenericObject* object = m_arrSelection[i];
        if (object && object->EditorFrameMove(dt))
            busy = true;
        if (s_pCurrent != this)
            return;
    }
    Trace("animations");
    StepAnimations(dt);
    Trace("dying");
    UpdateDyingElements(dt);
    const bool overWindow = g_pQvEUI && g_pQvEUI->IsMouseOverWindow();
    if (m_iMode == 1)
    {
        Trace("layout");
        FrameLayoutMode1(busy, overWindow);
    }
    // H hides the helpers, unless H is being typed into a field.
    const CQvEUIElement* focus = g_pQvEUI ? g_pQvEUI->GetFocusElement() : nullptr;
    const bool typing = focus && (focus->m_iType == TYPE_INPUT_TEXT || focus->m_iType == TYPE_INPUT_NUMBER ||
                                  focus->m_iType == TYPE_LIST_BOX);
    s_bHideHelpers = !typing && KeyHeld(kFrameKeyH);
    if (busy)
    {
        Trace("busy");
        m_bInputTaken = false;
        return;
    }
    Trace("input");
    // A key may close the editor (a file opened, the scene read): nothing of it is touched then.
    const auto gone = [this] { return s_pCurrent != this; };
    HandleHistoryKeys();
    HandleCycleKeys();
    HandleCreateKey();
    HandleDeleteKey();
    HandleUndoRedoKeys();
    if (gone())
        return;
    if (KeysPressed(plat::DIK_LCONTROL, plat::DIK_C))
        CopySelectionToClipboard();
    if (KeysPressed(plat::DIK_LCONTROL, kFrameKeyV))
        PasteClipboard();
    HandleMouse(dt, overWindow);
    if (gone())
        return;
    HandleArrowKeys();
    HandleShaderPick();
    m_fRefreshTimer += dt;
    if (m_fRefreshTimer >= 0.25f)
    {
        m_fRefreshTimer = 0.0f;
        if (m_arrSelection.count == 1 && m_arrSelection[0])
            m_arrSelection[0]->EditorRefresh();
    }
    HandleFontsKey();
    HandleFileKeys();
    if (gone())
        return;
    HandleIconKey();
    if (g_pQvEUI)
        m_vLastMouse = g_pQvEUI->m_vMouse;
}

void CQvEObjectEditor::UpdateEdgeVelocity(float dt)
{
    CQvECamera* camera = FrameCamera();
    const bool dragging = g_pQvEUI && g_pQvEUI->m_bDraggingNumber;
    const bool middle = g_pQvEUI && g_pQvEUI->m_bMiddleDown;
    if (!CQvEFloor::GetCurrent() || !camera || dragging || KeyHeld(plat::DIK_RMENU) || middle)
        return;
    const CQvEVector3 eye = camera->GetWorldPosition();
    const float speed = std::max(0.4f * GetHeightAboveFloor(eye), 0.0f);
    const float limit = eye.y - 5.0f;
    const CQvEVector3 up(0.0f, 1.0f, 0.0f);
    CQvEVector3 forward, right;
    forward = Normalised(forward.Cross(camera->GetRight(), up));
    right = Normalised(right.Cross(up, forward));
    m_vEdgeVelocity = m_vEdgeVelocity * 0.7f;
    const CQvEVector2 mouse = FrameMousePixels();
    const float width = g_tAppView.m_fDisplayWidth, height = g_tAppView.m_fDisplayHeight;
    auto push = [&](const CQvEVector3& p) {
        // A wall or a rise under the push stops it.
        const CQvEFloorTile* tile = GetWalkTileAt(eye + p);
        if (tile && !(tile->Height() < limit))
            return;
        m_vEdgeVelocity = m_vEdgeVelocity + p * (speed * dt);
    };
    if (mouse.x <= 1.0f)
        push(right * -1.0f);
    else if (mouse.x >= width - 1.0f)
        push(right);
    if (mouse.y <= 1.0f)
        push(forward);
    else if (mouse.y >= height - 1.0f)
        push(forward * -1.0f);
}

void CQvEObjectEditor::ApplyEditorLight()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!s_bLight || !scene)
        return;
    TQvEDArray<CQvERenderManager::Light>& lights = CQvERenderManager::ForScene(scene)->m_arrLights;
    for (CQvERenderManager::Light& light : lights)
        if (light.IsDirectional())
        {
            light.m_fColor[0] = light.m_fColor[1] = light.m_fColor[2] = 1.0f;
            light.m_fIntensity = 1.0f;
            return;
        }
    CQvERenderManager::Light light;
    light.m_uType = 3;
    light.m_fColor[0] = light.m_fColor[1] = light.m_fColor[2] = 1.0f;
    light.m_fIntensity = 1.0f;
    light.m_vPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
    light.m_vDirection = CQvEVector3(0.0f, -1.0f, 0.0f);
    light.m_uFlag = 0;
    lights.Append(light);
}

void CQvEObjectEditor::UpdateDyingElements(float dt)
{
    for (uint32_t i = 0; i < m_arrDyingElements.count;)
    {
        CQvEUIElement* element = m_arrDyingElements[i];
        const bool shown = element && FadeImages(*element, 3.0f * dt);
        if (element)
            element->m_vPos.x -= 1000.0f * dt;
        // Mode 0 drops old elements at once; mode 1 lets them slide out faded.
        if (m_iMode == 0 || !shown)
        {
            m_arrDyingElements.RemoveAt(i, false);
            if (element && g_pQvEUI)
                g_pQvEUI->RemoveElement(element, true, true);
            else
                delete element;
            continue;
        }
        ++i;
    }
}

void CQvEObjectEditor::FrameLayoutMode1(bool busy, bool overWindow)
{
    if (!m_pPropertyFrame)
        return;
    const CQvEBox2 clip = m_pPropertyFrame->GetAbsBox();
    float cursor = -m_fScroll;
    const float targetX = m_arrPromptElements.count ? -1000.0f : 1.0f;
    for (CQvEObjectEditorRow* row : m_arrRows)
        if (row)
            row->FrameLayout(targetX, cursor, 1.0f, clip);
    float content = m_fScroll + cursor;
    if (m_arrPromptElements.count)
    {
        content = 0.0f;
        for (const CQvEUIElement* e : m_arrPromptElements)
            content = std::max(content, e->m_vPos.y + e->m_fHeight);
    }
    const float frameHeight = clip.max.y - clip.min.y;
    const float maxScroll = std::max(content - frameHeight, 0.0f);
    m_fScrollTarget = std::clamp(m_fScrollTarget, 0.0f, maxScroll);
    m_fScroll += (m_fScrollTarget - m_fScroll) * 0.5f;
    m_fHeight += (std::min(content + 70.0f, 728.0f) - m_fHeight) * 0.5f;

    const float top = m_fHeight - 42.0f;
    const float lefts[7] = {25.0f, 60.0f, 95.0f, 130.0f, 165.0f, 200.0f, 235.0f};
    CQvEUISuperButton* tools[7] = {m_pTilesButton,    m_pUndoButton,     m_pRedoButton, m_pLightButton,
                                   m_pSnapshotButton, m_pTutorialButton, m_pTestButton};
    for (int i = 0; i < 7; ++i)
        if (tools[i])
        {
            tools[i]->m_fWidth = tools[i]->m_fHeight = 30.0f;
            tools[i]->m_vPos = CQvEVector2(lefts[i], top);
        }
    if (m_pOpenMenuButton)
    {
        m_pOpenMenuButton->m_vPos = CQvEVector2(270.0f, m_fHeight - 49.5f);
        m_pOpenMenuButton->m_fWidth = 30.0f;
        m_pOpenMenuButton->m_fHeight = 45.0f;
    }
    EaseFillAlpha(m_pFoldUp, m_fScroll > 0.0f ? 1.0f : 0.0f);
    EaseFillAlpha(m_pFoldDown, m_fScroll < maxScroll ? 1.0f : 0.0f);

    if (!g_pQvEUI)
        return;
    if (m_arrRadialMenu.count && g_pQvEUI->m_bLeftReleased && !busy)
        CloseRadialMenu();
    if (g_pQvEUI->m_bRightPressed && !overWindow && !busy && !m_arrPromptElements.count)
        OpenQuickPopup();
}

void CQvEObjectEditor::OpenQuickPopup()
{
    CloseRadialMenu();
    if (m_arrPropertyPaths.count > m_uTopPathCount)
        m_arrPropertyPaths.SetCount(m_uTopPathCount);
    CQvEScene* scene = CQvEScene::s_pCurrent;
    for (const int type : {m_iDefaultType, m_iQuickType})
    {
        const TQvEDArray<CQvEGenericObject*>* list = scene && type >= 0 ? scene->GetObjects(type) : nullptr;
        CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
        if (!list || !list->count || !desc)
            continue;
        CQvEGenericObject* object = (*list)[0];
        for (uint32_t f = 0; f < desc->GetFieldCount(); ++f)
        {
            const CQvEPropertyInstance& field = desc->GetField(f);
            if (!(field.m_uFlags & 8) || (field.m_uFlags & 4) || !field.m_pProperty)
                continue;
            field.m_pProperty->ToValue(m_valueFirst, reinterpret_cast<char*>(object) + field.m_iOffset);
            m_valueFirst.m_uId = field.m_uId;
            CQvEUIElement* control =
                field.m_pProperty->CreateEditorControl(m_valueFirst, field.m_Name.c_str(), desc->GetName());
            if (!control)
                continue;
            CQvEPropertyId id;
            id.SetName(field.m_Name.c_str());
            id.m_pProperty = field.m_pProperty;
            TQvEDArray<CQvEPropertyId> path;
            path.Append(id);
            control->SetAttrNumber("path", m_arrPropertyPaths.count);
            m_arrPropertyPaths.Append(path);
            control->m_fWidth = control->m_fHeight = 75.0f;
            CQvEString command;
            command.Format("%s_%s", desc->GetName(), field.m_Name.c_str());
            control->SetEnabled(!(field.m_uFlags & 2) && CQvETutorial::IsCommandAllowed(command.c_str()));
            control->m_uFlags |= 0x10000;
            AddRadialItem(control);
        }
    }
    SpawnAtFrameCamera(m_aEffects[4]);
    PlaceRadialMenu(m_vLastMouse);
}
