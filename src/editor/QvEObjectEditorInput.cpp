// The object editor's mouse: hover, click and band selection (interface
// element objects by their boxes, 3-D objects by the mouse ray), dragging in
// half-unit steps that keeps each object's height above the floor, Control
// dragging to turn, and the F3 shader pick.
#include <cmath>

#include "core/InputEngine.h"
#include "core/math/QvEHitInfo.h"
#include "core/math/QvEMath.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "editor/QvEObjectEditorKeys.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorTile.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvEObjectState.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"
#include "scene/model/QvEModelResource.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElementScene.h"

using namespace qveditorkeys;

namespace {

constexpr uint32_t kMouseNotClicked = 0x10;
constexpr uint32_t kMouseNotDragged = 0x200;
constexpr uint8_t kNoHighlight = 0x10;
constexpr uint32_t kNoFloorTexture = 15;
constexpr float kMouseNone = -1.0f;

uint32_t MouseTypeFlags(int type)
{
    const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    return desc ? desc->m_uFlags : 0;
}

CQvEGenericObject* FirstOfType(int type)
{
    const TQvEDArray<CQvEGenericObject*>* list =
        type >= 0 && CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->GetObjects(type) : nullptr;
    return list && list->count ? (*list)[0] : nullptr;
}

// The pointer in window pixels, as the pick rays take it.
CQvEVector2 MousePixels()
{
    float x = g_tAppView.m_fDisplayWidth * 0.5f, y = g_tAppView.m_fDisplayHeight * 0.5f;
    if (g_tSceneHooks.uiMousePosition)
        g_tSceneHooks.uiMousePosition(&x, &y);
    return CQvEVector2(x, y);
}

CQvECamera* CurrentCamera() { return g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr; }

// Where the 1000-unit segment from the eye along the direction meets the
// horizontal plane at that height; false when it does not.
bool MeetHorizontalPlane(const CQvEVector3& eye, const CQvEVector3& direction, float height, CQvEVector3& out)
{
    const CQvEVector3 end = eye + direction * 1000.0f;
    const float da = eye.y - height, db = end.y - height;
    if ((da > 0.0f && db > 0.0f) || (da < 0.0f && db < 0.0f) || da == db)
        return false;
    const float t = da / (da - db);
    out = eye + (end - eye) * t;
    return true;
}

// Turns an object to its new rotation and back; with a Modify beside it in
// the same group, which marks the object modified.
class CTurnCommand : public CQvEObjectEditorCommand
{
public:
    CTurnCommand(CQvEGenericObject* object, const CQvEQuaternion& before, const CQvEQuaternion& after)
        : m_iType(object->m_iType), m_iId(object->m_iId), m_qBefore(before), m_qAfter(after)
    {
    }
    void Redo() override { Apply(m_qAfter); }
    void Undo() override { Apply(m_qBefore); }
    bool CanMerge(CQvEObjectEditorCommand* next) override
    {
        auto* turn = dynamic_cast<CTurnCommand*>(next);
        return turn && turn->m_iType == m_iType && turn->m_iId == m_iId;
    }
    void Merge(CQvEObjectEditorCommand* next) override { m_qAfter = static_cast<CTurnCommand*>(next)->m_qAfter; }

private:
    void Apply(const CQvEQuaternion& rotation)
    {
        CQvEObjectEditor::SObjectKey key;
        key.m_iType = m_iType;
        key.m_iId = m_iId;
        CQvEGenericObject* object = key.Find();
        CQvE3DObject* solid = object ? object->Get3DObject() : nullptr;
        if (!solid)
            return;
        solid->SetRotation(rotation);
        object->m_bModified = 1;
        if (CQvEScene::s_pCurrent)
            CQvEScene::s_pCurrent->InsertInContainer(object);
    }

    int32_t m_iType;
    int32_t m_iId;
    CQvEQuaternion m_qBefore;
    CQvEQuaternion m_qAfter;
};

// The shader of the model part that the hit triangle belongs to; null when none.
CQvEGenericObject* ShaderOfHit(const CQvEHitInfo& hit)
{
    auto* solid = static_cast<CQvE3DObject*>(hit.m_pObject);
    CQvEModelResource* model = solid ? solid->m_tModel.GetResource() : nullptr;
    if (!model || hit.m_iFace < 0)
        return nullptr;
    const uint32_t index = static_cast<uint32_t>(hit.m_iFace) * 3u;
    for (const CQvEModelResource::IndexGroup& group : model->m_arrGroups)
        if (index >= group.m_uFirstIndex && index < group.m_uFirstIndex + group.m_uIndexCount)
            return group.m_hShader.IsEmpty() ? nullptr : CQvEShader(group.m_hShader.c_str()).GetResource();
    return nullptr;
}

} // namespace

void CQvEObjectEditor::HandleMouse(float dt, bool overWindow)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || !g_pQvEUI)
        return;
    const CQvEVector2 mouse = MousePixels();
    const bool shift = ShiftHeld();
    const bool control = ControlHeld();
    const bool leftDown = g_pQvEUI->m_bLeftDown;
    const bool leftPressed = g_pQvEUI->m_bLeftPressed;
    bool clickTaken = false;

    // Hover.
    CQvE3DObject* hovered = scene->GetObjectUnderMouse();
    if (hovered && !(hovered->m_uObjectFlags & kNoHighlight) && !overWindow)
        AddObjectOverHierarchy(m_arrObjectsOver, hovered, 1.0f);
    for (uint32_t i = 0; i < m_arrObjectsOver.count;)
    {
        m_arrObjectsOver[i].m_fIntensity -= 4.0f * dt;
        if (m_arrObjectsOver[i].m_fIntensity <= 0.0f)
            m_arrObjectsOver.RemoveAt(i, true);
        else
            ++i;
    }

    // Click and band start.
    if (m_fBandX == kMouseNone && leftPressed && mouse.y < g_tAppView.m_fDisplayHeight - 1.0f &&
        !(IsMouseOver() || control || (hovered && IsSelected(hovered))))
    {
        clickTaken = true;
        if (m_iMode == 0)
        {
            m_fBandX = mouse.x;
            m_fBandY = mouse.y;
        }
        else
        {
            CQvEGenericObject* o = hovered;
            if (!o || (MouseTypeFlags(o->m_iType) & kMouseNotClicked))
                o = m_iDefaultType >= 0 ? FirstOfType(m_iDefaultType) : nullptr;
            if (o)
            {
                if (shift && o->m_iType != m_iDefaultType)
                    ToggleSelection(o);
                else if (!(m_arrSelection.count == 1 && m_arrSelection[0] == o))
                    SelectOnly(o);
            }
        }
    }

    // Band (mode 0). It is gathered also in the frame of its start and of
    // its release, so that a click shorter than a frame still selects.
    if (m_fBandX != kMouseNone)
    {
        {
            m_arrBand.SetCount(0);
            const CQvEVector2 a = g_pQvEUI->PixelsToLayout(std::fmin(m_fBandX, mouse.x), std::fmin(m_fBandY, mouse.y));
            const CQvEVector2 b = g_pQvEUI->PixelsToLayout(std::fmax(m_fBandX, mouse.x), std::fmax(m_fBandY, mouse.y));
            CQvEBox2 rect;
            rect.min = a;
            rect.max = b;
            CQvEGenericObject* single = nullptr;
            if (m_arrSelection.count == 1 && m_arrSelection[0] == s_pLastSelected && !shift && m_arrSelection[0] &&
                m_arrSelection[0]->m_iType == CQvEUIElementScene::s_iType)
                single = m_arrSelection[0];
            TQvEDArray<CQvEUIElementScene*> found;
            if (!IsMouseOver())
                CollectUIElementsInRect(rect, static_cast<CQvEUIElementScene*>(single), found);
            if (found.count)
            {
                for (CQvEUIElementScene* element : found)
                    m_arrBand.Append(element);
            }
            else if (hovered && CQvEObjectDesc::GetType(hovered->m_iType) &&
                     !(MouseTypeFlags(hovered->m_iType) & kMouseNotClicked))
                m_arrBand.Append(hovered);
            else if (CQvEGenericObject* first = FirstOfType(m_iDefaultType))
                m_arrBand.Append(first);
        }
        if (!leftDown)
        {
            if (!shift)
                SetSelection(m_arrBand);
            else
            {
                while (m_arrBand.count)
                {
                    CQvEGenericObject* object = m_arrBand[m_arrBand.count - 1];
                    m_arrBand.RemoveAt(m_arrBand.count - 1, false);
                    ToggleSelection(object);
                }
                RefreshSelection();
            }
            m_arrBand.SetCount(0);
            m_fBandX = kMouseNone;
        }
    }

    // Drag start.
    if (m_vDragAnchor.x == kMouseNone && leftPressed && !overWindow && !clickTaken && hovered &&
        !(MouseTypeFlags(hovered->m_iType) & kMouseNotDragged) && IsSelected(hovered))
    {
        m_vDragAnchor = hovered->GetWorldPosition();
        m_vDragEdgeShift = CQvEVector3(0.0f, 0.0f, 0.0f);
        const bool floor = CQvEFloor::GetCurrent() != nullptr;
        m_arrDragHeights.SetCount(0);
        for (CQvEGenericObject* object : m_arrSelection)
        {
            CQvE3DObject* solid = object ? object->Get3DObject() : nullptr;
            float height = 0.0f;
            if (solid)
                height = floor ? GetHeightAboveFloor(solid->GetWorldPosition()) : solid->GetWorldPosition().y;
            m_arrDragHeights.Append(height);
        }
    }

    // Dragging.
    if (m_vDragAnchor.x == kMouseNone)
        return;
    if (!leftDown)
    {
        m_vDragAnchor.x = kMouseNone;
        RefreshSelection();
        return;
    }
    m_vDragEdgeShift = m_vDragEdgeShift + m_vEdgeVelocity;
    CQvECamera* camera = CurrentCamera();
    if (!camera)
        return;
    const CQvEVector3 eye = camera->GetWorldPosition();
    if (control)
        TurnSelection(eye, CQvEScene::GetMouseRayDirection());
    else
        MoveSelection(eye, camera->UnprojectScreenPoint(m_vLastMouse.x, m_vLastMouse.y),
                      camera->UnprojectScreenPoint(mouse.x, mouse.y));
}

void CQvEObjectEditor::TurnSelection(const CQvEVector3& eye, const CQvEVector3& ray)
{
    CQvEVector3 h;
    if (!MeetHorizontalPlane(eye, ray, m_vDragAnchor.y, h))
        return;
    CQvEVector3 d = h - m_vDragAnchor;
    if (d.x * d.x + d.y * d.y + d.z * d.z <= 0.01f)
        return;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    d = length > 1e-7f ? d * (1.0f / length) : CQvEVector3(0.0f, 1.0f, 0.0f);
    const float angle = std::atan2(d.z, d.x);
    CQvEQuaternion q;
    q.FromAxisAngle(CQvEVector3(0.0f, 1.0f, 0.0f), -angle);
    // Recorded, so that the turn can be undone and is saved with the object.
    CQvEObjectEditorCommandMultiple* group = nullptr;
    for (CQvEGenericObject* object : m_arrSelection)
    {
        CQvE3DObject* solid = object ? object->Get3DObject() : nullptr;
        if (!solid)
            continue;
        CQvEQuaternion before;
        solid->GetLocalRotation(before);
        if (!group)
            group = new CQvEObjectEditorCommandMultiple;
        auto* modify = new CQvEObjectEditorCommandModify(object);
        solid->SetRotation(q);
        // What the turn changed in the object's own fields, kept out of undo snapshots as a Modify keeps them.
        s_bCapturing = true;
        CQvEObjectState::Capture(modify->m_tAfter, object, false);
        s_bCapturing = false;
        modify->m_tAfter.m_iType = object->m_iType;
        group->Add(modify);
        group->Add(new CTurnCommand(object, before, q));
    }
    if (!group)
        return;
    group->Redo();
    AddCommand(group);
}

void CQvEObjectEditor::MoveSelection(const CQvEVector3& eye, const CQvEVector3& previousRay,
                                     const CQvEVector3& currentRay)
{
    CQvEVector3 a, b;
    if (!MeetHorizontalPlane(eye, previousRay, m_vDragAnchor.y, a) ||
        !MeetHorizontalPlane(eye, currentRay, m_vDragAnchor.y, b))
        return;
    a = SnapToHalfGrid(a);
    b = SnapToHalfGrid(b);
    CQvEVector3 step(0.0f, 0.0f, 0.0f);
    step.x = m_vDragEdgeShift.x - std::fmod(m_vDragEdgeShift.x, 0.5f);
    m_vDragEdgeShift.x -= step.x;
    step.z = m_vDragEdgeShift.z - std::fmod(m_vDragEdgeShift.z, 0.5f);
    m_vDragEdgeShift.z -= step.z;
    const CQvEVector3 delta = step + (b - a);
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z <= 0.0001f)
        return;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const bool floor = CQvEFloor::GetCurrent() != nullptr;
    auto* group = new CQvEObjectEditorCommandMultiple;
    for (uint32_t i = 0; i < m_arrSelection.count; ++i)
    {
        CQvEGenericObject* object = m_arrSelection[i];
        CQvE3DObject* solid = object ? object->Get3DObject() : nullptr;
        if (!solid)
            continue;
        const CQvEVector3 p = solid->GetWorldPosition();
        // The floor is read where the object lands, so that it stands at its
        // height above the floor after the step that brought it there.
        const CQvEVector3 landing(p.x + delta.x, p.y, p.z + delta.z);
        float dy = 0.0f;
        const CQvEFloorTile* tile = floor ? GetWalkTileAt(landing) : nullptr;
        if (tile && tile->Texture() != kNoFloorTexture && i < m_arrDragHeights.count)
            dy = m_arrDragHeights[i] - GetHeightAboveFloor(landing);
        const CQvEVector3 n = SnapToHalfGrid(CQvEVector3(p.x + delta.x, p.y + dy, p.z + delta.z));
        solid->SetPosition(n);
        scene->InsertInContainer(object);
        auto* modify = new CQvEObjectEditorCommandModify(object);
        if (CQvEObjectDesc* desc = object->GetTypeEntry())
            desc->TranslateTree(modify->m_tAfter.m_tValues, delta);
        CQvEObjectState::SetInitialPosition(modify->m_tAfter.m_tValues, n);
        group->Add(modify);
    }
    group->Redo();
    AddCommand(group);
}

void CQvEObjectEditor::HandleShaderPick()
{
    const bool held = Held(KEY_F3);
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (held)
    {
        m_pTriangleShader.Release();
        CQvECamera* camera = CurrentCamera();
        if (scene && camera)
        {
            const CQvEVector3 eye = camera->GetWorldPosition();
            CQvEHitInfo hit;
            hit.InitWithFlags(15);
            if (scene->RayCast(SSegment3D(eye, eye + CQvEScene::GetMouseRayDirection() * 1000.0f), hit))
                m_pTriangleShader.Set(ShaderOfHit(hit));
        }
    }
    else if (m_bTriangleHeld && m_pTriangleShader.Get())
    {
        SelectOnly(m_pTriangleShader.Get());
        m_pTriangleShader.Release();
    }
    m_bTriangleHeld = held;
}
