// The object editor's visual feedback: objects that drop into place with a
// tumble, the pulsing highlights of the hovered and selected objects, the
// band of a band selection, the properties' editing aids and the cursor icon.
#include <cmath>
#include <cstdint>

#include "core/InputEngine.h"
#include "core/QvECase.h"
#include "core/QvECrc32.h"
#include "editor/QvEObjectEditor.h"
#include "reflection/QvEEngineServices.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/QvE2DTools.h"
#include "render/QvEDebugRender.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"
#include "ui/QvEUI.h"
#include "ui/QvEUITable.h"

const char* const CQvEObjectEditor::kHighlightShader = "editor_highlight";

namespace {

constexpr float kDrawPi = 3.14159265358979f;
// The hide-helpers key.
constexpr int kDrawKeyH = 0x23;
// The window's hide flag while H shows the edited interface alone.
constexpr uint32_t kHiddenFlag = 1u << 29;

CQvECamera* DrawCamera() { return g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr; }

// The point lies inside every frustum plane of the camera, or at most margin outside one.
bool IsPointVisible(CQvECamera& camera, const CQvEVector3& point, float margin)
{
    const CQvEPlane* planes = camera.GetFrustumPlanes();
    for (int i = 0; i < 6; ++i)
        if (planes[i].Distance(point) < -margin)
            return false;
    return true;
}

// A rotation drawn from the engine's generator: an axis and an angle.
CQvEQuaternion RandomRotation()
{
    CQvEVector3 axis(RandomSigned(1.0f), RandomSigned(1.0f), RandomSigned(1.0f));
    const float length = axis.Length();
    axis = length > 0.0001f ? axis * (1.0f / length) : CQvEVector3(0.0f, 1.0f, 0.0f);
    CQvEQuaternion q;
    q.FromAxisAngle(axis, RandomScaled(2.0f * kDrawPi, 0.0f));
    return q;
}

void PlaceAndFile(CQvE3DObject* object, const CQvEVector3& position, const CQvEQuaternion& rotation,
                  const CQvEVector3& scale)
{
    object->SetPosition(position);
    object->SetRotation(rotation);
    object->SetScale(scale);
    if (CQvEScene::s_pCurrent)
        CQvEScene::s_pCurrent->InsertInContainer(object);
}

// A constant that the shader lacks is left unwritten.
void WriteHighlight(CQvEShader& shader, const CQvEPropertyInstance* constant, const void* value)
{
    CQvEShaderResource* resource = shader.GetResource();
    if (!constant || !resource)
        return;
    CQvEShader::WriteConstant(resource->m_tEffect.m_arrParams, *constant, value);
}

} // namespace

// --- drop-in ----------------------------------------------------------------------------------

void CQvEObjectEditor::CQvEObjectEditorAnimation::Start(CQvE3DObject* object, int kind)
{
    m_pObject = object;
    m_iKind = kind;
    m_vStartPosition = object->GetWorldPosition();
    if (object->m_pParent)
    {
        object->GetWorldMatrix();
        m_qStartRotation = object->m_qWorldRotation;
    }
    else
        object->GetLocalRotation(m_qStartRotation);
    // The unset scale of a fresh object is the default one.
    m_vStartScale = object->m_vScale.x == -1.0f ? CQvEVector3(1.0f, 1.0f, 1.0f) : object->m_vScale;
    m_fDuration = RandomScaled(0.05f, 0.3f);
    m_fRemaining = m_fDuration;
    const float dz = RandomSigned(5.0f);
    const float dx = RandomSigned(5.0f);
    const CQvEVector3 landing = m_vStartPosition + CQvEVector3(dx, 0.0f, dz);
    float drop = 0.0f;
    CQvECamera* camera = DrawCamera();
    if (camera && IsPointVisible(*camera, landing, 0.0f))
    {
        // From the top of the view.
        CQvEVector3 crossing;
        float t = 0.0f;
        const CQvEPlane& top = camera->GetFrustumPlanes()[4];
        if (top.CrossSegment(landing, landing + CQvEVector3(0.0f, 1000.0f, 0.0f), crossing, t) &&
            crossing.y > landing.y)
            drop = crossing.y - m_vStartPosition.y;
    }
    m_vDropVelocity = CQvEVector3(0.0f, drop, 0.0f) * (1.0f / m_fDuration);
    m_vSpreadVelocity = CQvEVector3(dx, 0.0f, dz) * (1.0f / m_fDuration);
    m_qTumble = RandomRotation();
    Step();
}

void CQvEObjectEditor::CQvEObjectEditorAnimation::Step()
{
    const float t = m_fRemaining;
    const float s = m_fDuration > 0.0f ? t / m_fDuration : 0.0f;
    const CQvEVector3 position = m_vStartPosition + m_vDropVelocity * t + m_vSpreadVelocity * (s * s);
    CQvEQuaternion rotation;
    plat::D3DXQuaternionSlerp(&rotation, &m_qStartRotation, &m_qTumble, s);
    PlaceAndFile(m_pObject, position, rotation, m_vStartScale);
}

void CQvEObjectEditor::CQvEObjectEditorAnimation::Finish()
{
    PlaceAndFile(m_pObject, m_vStartPosition, m_qStartRotation, m_vStartScale);
}

void CQvEObjectEditor::StartAnimation(CQvE3DObject* object)
{
    if (!object)
        return;
    m_arrAnimations.Append(CQvEObjectEditorAnimation{});
    m_arrAnimations[m_arrAnimations.count - 1].Start(object, 0);
    if (CQvEScene::s_pCurrent)
        m_aEffects[0].CreateInstance(object, object->GetWorldPosition());
}

void CQvEObjectEditor::StopAnimations(CQvEGenericObject* object)
{
    for (uint32_t i = 0; i < m_arrAnimations.count;)
    {
        if (static_cast<CQvEGenericObject*>(m_arrAnimations[i].m_pObject) != object)
        {
            ++i;
            continue;
        }
        m_arrAnimations[i].Finish();
        m_arrAnimations.RemoveAt(i, true);
    }
}

void CQvEObjectEditor::ForgetObject(CQvE3DObject* object)
{
    for (uint32_t i = 0; i < m_arrObjectsOver.count;)
        if (m_arrObjectsOver[i].m_pObject == object)
            m_arrObjectsOver.RemoveAt(i, true);
        else
            ++i;
    for (uint32_t i = 0; i < m_arrAnimations.count;)
        if (m_arrAnimations[i].m_pObject == object)
            m_arrAnimations.RemoveAt(i, true);
        else
            ++i;
}

void CQvEObjectEditor::StepAnimations(float dt)
{
    for (uint32_t i = 0; i < m_arrAnimations.count;)
    {
        CQvEObjectEditorAnimation& animation = m_arrAnimations[i];
        animation.m_fRemaining -= dt;
        if (animation.m_fRemaining > 0.0f)
        {
            animation.Step();
            ++i;
            continue;
        }
        animation.Finish();
        m_arrAnimations.RemoveAt(i, true);
    }
}

// --- drawing ----------------------------------------------------------------------------------

void CQvEObjectEditor::SetHighlightShader(const CQvEShader& shader)
{
    m_tHighlightShader = shader;
    m_pDiffuseConst = m_pDotConst = nullptr;
    CQvEShaderResource* resource = m_tHighlightShader.GetResource();
    CQvEPropertyStruct* constants = resource ? resource->GetConstants() : nullptr;
    if (!constants)
        return;
    if (!CQvEShader::FindConstant(*constants, "g_vDiffuse", &m_pDiffuseConst))
        m_pDiffuseConst = nullptr;
    if (!CQvEShader::FindConstant(*constants, "g_fDot", &m_pDotConst))
        m_pDotConst = nullptr;
}

void CQvEObjectEditor::SetPulseConstants()
{
    const float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float dot = 0.5f * std::cos(4.0f * kDrawPi * m_fPulseTime) + 1.0f;
    WriteHighlight(m_tHighlightShader, m_pDiffuseConst, diffuse);
    WriteHighlight(m_tHighlightShader, m_pDotConst, &dot);
}

void CQvEObjectEditor::Draw()
{
    const bool canRender = !m_tHighlightShader.IsEmpty() && m_tHighlightShader.GetResource();
    for (const SHoverEntry& over : m_arrObjectsOver)
    {
        const float a = over.m_fIntensity;
        const float diffuse[4] = {0.2f * a, 0.3f * a, 0.6f * a, 1.0f};
        const float dot = 1.5f;
        WriteHighlight(m_tHighlightShader, m_pDiffuseConst, diffuse);
        WriteHighlight(m_tHighlightShader, m_pDotConst, &dot);
        if (over.m_pObject && canRender && !over.m_pObject->m_tModel.IsEmpty())
            over.m_pObject->m_tModel.RenderObject(over.m_pObject, 1.0f, 3, &m_tHighlightShader);
    }
    SetPulseConstants();
    const TQvEDArray<CQvEGenericObject*>& pulsing = m_arrBand.count ? m_arrBand : m_arrSelection;
    for (CQvEGenericObject* object : pulsing)
    {
        CQvE3DObject* solid = object ? object->Get3DObject() : nullptr;
        if (!solid)
            continue;
        if (!solid->m_tModel.IsEmpty() && solid->m_tModel.HasGeometry())
        {
            if (canRender)
                solid->m_tModel.RenderObject(solid, 1.0f, 3, &m_tHighlightShader);
        }
        else if (g_pDebugRender)
        {
            const CQvEObjectDesc* type = object->GetTypeEntry();
            g_pDebugRender->AddString3D(0.0f, type ? type->GetName() : "", solid, solid->GetWorldPosition(),
                                        CQvEColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
        }
    }
    if (m_fBandX != -1.0f && g_pQvEUI)
    {
        // The band's corner is kept in pixels, as the mouse code reads it.
        const CQvEVector2 from(m_fBandX, m_fBandY);
        const CQvEVector2 to = g_pQvEUI->LayoutToPixels(g_pQvEUI->m_vMouse.x, g_pQvEUI->m_vMouse.y);
        g_t2DTools.AddRect(from.x, from.y, to.x, to.y, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false);
        g_t2DTools.Flush();
    }
    for (CQvEGenericObject* object : m_arrSelection)
        if (object)
            object->DrawEditor();
    if (m_arrSelection.count == 1)
        for (uint32_t i = 0; i < m_arrPropertyPaths.count; ++i)
        {
            if (m_arrPromptElements.count && static_cast<int>(i) != m_iPromptPath)
                continue;
            const TQvEDArray<CQvEPropertyId>& path = m_arrPropertyPaths[i];
            if (CQvEProperty* last = path.count ? path[path.count - 1].m_pProperty : nullptr)
                last->RenderSceneOverlay(reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        }

    // H shows the interface being edited alone: the window and its children stay undrawn.
    int elements = -1;
    for (int t = 0; t < CQvEObjectDesc::GetTypeCount() && elements < 0; ++t)
        if (QvStrICmp(CQvEObjectDesc::GetType(t)->GetName(), "ui_element") == 0)
            elements = t;
    const TQvEDArray<CQvEGenericObject*>* list =
        CQvEScene::s_pCurrent && elements >= 0 ? CQvEScene::s_pCurrent->GetObjects(elements) : nullptr;
    const bool hide = g_pInputEngine && g_pInputEngine->IsKeyDown(kDrawKeyH) && list && list->count;
    m_arrHiddenChildren.SetCount(0);
    if (hide)
    {
        m_uFlags |= kHiddenFlag;
        for (CQvEUIElement* child : m_aChildren)
            if (child && child->m_bVisible)
            {
                child->m_bVisible = false;
                m_arrHiddenChildren.Append(child);
            }
        return;
    }
    m_uFlags &= ~kHiddenFlag;
    CQvEUIWindow::Draw();
}

void CQvEObjectEditor::DrawAfterChildren()
{
    for (CQvEUIElement* child : m_arrHiddenChildren)
        child->m_bVisible = true;
    m_arrHiddenChildren.SetCount(0);
    // The held tool's icon by the mouse, in mode 1 only.
    const CQvEUITable* table = CQvEUITable::s_pCurrent;
    if (m_iMode != 1 || !HasCursorIcon() || !table || !g_pQvEUI || (m_uFlags & kHiddenFlag))
        return;
    CQvEUIImage image;
    CQvEUITable::SetImageToIcon(image, table->m_tIconDefault);
    image.SetFrame(0, table->m_tIconDefault.m_tTexture, m_rcCursorIcon);
    const CQvEVector2 mouse = g_pQvEUI->m_vMouse;
    DrawImageIn(image, CQvEBox2(mouse.x + 50.0f, mouse.y, mouse.x + 75.0f, mouse.y + 25.0f), 1.0f);
}

void CQvEObjectEditor::ForgetFromCurrent(CQvE3DObject* object)
{
    if (s_pCurrent)
        s_pCurrent->ForgetObject(object);
}
