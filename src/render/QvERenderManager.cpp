#include "render/QvERenderManager.h"

#include <algorithm>
#include <map>
#include <memory>

#include "core/QvEConstants.h"
#include "core/QvEProfiler.h"
#include "reflection/QvEObjectDesc.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shadows/QvEAdvancedShadows.h"
#include "render/shadows/QvEShadowMap.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"

int32_t g_iQvEDynamicLighting = 1;
float g_fQvEViewDistanceScale = QV_FLOAT_MAX;
float g_fQvEViewDistanceScaleSq = QV_FLOAT_MAX;
float CQvERenderManager::s_fLowestFloor = QV_FLOAT_MAX;
float CQvERenderManager::s_fModelDetailDistance = QV_FLOAT_MAX;

namespace {

constexpr float kUnbounded = 3.4028235e38f;
constexpr uint32_t kRenderFlagFrame = 0x400000;

std::map<const CQvEScene*, std::unique_ptr<CQvERenderManager>>& Managers()
{
    static std::map<const CQvEScene*, std::unique_ptr<CQvERenderManager>> managers;
    return managers;
}

CQvERenderManager::Light MakeLight(uint32_t type, float range)
{
    CQvERenderManager::Light light;
    light.m_uType = type;
    light.m_fRange = range;
    return light;
}

const char* TypeName(const CQvEGenericObject* object)
{
    const CQvEObjectDesc* type = object ? object->GetTypeEntry() : nullptr;
    return type ? type->GetName() : "";
}

// Objects so flagged draw their models and their children's themselves.
constexpr uint32_t kObjectDrawsItself = 0x400;

// The object's render operation, then its model and its children's when it is seen.
void RenderStep(CQvE3DObject* object)
{
    object->Render();
    if ((object->m_uObjectFlags & kObjectDrawsItself) || !object->IsVisible() || object->m_fOpacity <= 1.1920929e-6f)
        return;
    object->GetWorldMatrix();
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
    if ((object->m_uObjectFlags & CQvE3DObject::OBJ_DRAWN_BEHIND) && batch)
        batch->AddObject(object, object->m_fOpacity, 3);
    else
        object->m_tModel.RenderObject(object, object->m_fOpacity, 3, nullptr);
    if (object->m_pFirstChild)
        object->m_pFirstChild->SubmitRender(&object->m_fOpacity, nullptr, nullptr);
}

void FlushMain()
{
    if (CQvEBatchRender* batch = CQvEBatchRender::s_pDefault)
    {
        batch->m_iSortMode = 2;
        batch->BatchRender(0, CQvEMatrix(), 3);
    }
}

} // namespace

CQvERenderManager::CQvERenderManager(CQvEScene* scene) : m_pScene(scene)
{
    m_arrSelected.SetCapacity(13, false);
    // Shader model 3 vertex shaders take thirteen lights, earlier ones five.
    const CQvED3DDevice* d = g_pQvED3DDevice;
    m_uLightLimit = d && d->m_uVertexShaderVersion > 0xFFFE0200u ? 13 : 5;
}

CQvERenderManager* CQvERenderManager::ForScene(CQvEScene* scene)
{
    std::unique_ptr<CQvERenderManager>& slot = Managers()[scene];
    if (!slot)
        slot = std::make_unique<CQvERenderManager>(scene);
    return slot.get();
}

void CQvERenderManager::ForgetScene(CQvEScene* scene) { Managers().erase(scene); }

void CQvERenderManager::Clear()
{
    m_arrLights.SetCount(0);
    for (float& f : m_fAmbient)
        f = 0.0f;
    if (m_pScene)
        m_pScene->m_tFrameAmbient = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f);
    CQvEGenericObject* map = m_pScene ? m_pScene->m_pShadowMapObject : nullptr;
    if (map && CQvEShadowMap::s_iType >= 0 && map->m_iType == CQvEShadowMap::s_iType)
        static_cast<CQvEShadowMap*>(map)->m_vSunColor = CQvEVector3(0.0f, 0.0f, 0.0f);
}

void CQvERenderManager::ChooseFrameLights()
{
    if (m_arrLights.count == 0)
        m_arrLights.Append(MakeLight(3, 0.0f));
    m_arrWorking = m_arrLights;
    m_fAmbientSum[0] = m_fAmbientSum[1] = m_fAmbientSum[2] = 0.0f;
    m_fAmbientSum[3] = 1.0f;
    const bool dynamic = g_iQvEDynamicLighting > 0;
    uint32_t positional = 0;
    for (uint32_t i = 0; i < m_arrWorking.count;)
    {
        Light& light = m_arrWorking[i];
        if (light.IsDirectional())
            light.m_tBounds = CQvEBox(CQvEVector3(-kUnbounded, -kUnbounded, -kUnbounded),
                                      CQvEVector3(kUnbounded, kUnbounded, kUnbounded));
        else
        {
            light.m_tBounds = CQvEBox::FromSphere(light.m_vPosition, light.m_fRange);
        }
        bool keep = light.m_tBounds.Intersects(m_tVisibleBox);
        if (keep && light.IsDirectional())
        {
            if (!dynamic)
                for (float& c : light.m_fColor)
                    c = std::max(c, 0.33f);
            const float t = -light.m_vDirection.y;
            for (int c = 0; c < 3; ++c)
                m_fAmbientSum[c] += light.m_fColor[c] * t;
        }
        else if (keep)
        {
            keep = dynamic;
            positional += keep ? 1 : 0;
        }
        if (keep)
            ++i;
        else
            m_arrWorking.RemoveAt(i, true);
    }
    if (dynamic && positional == 0)
        m_arrWorking.Append(MakeLight(1, 1.0f));

    float f = 1.0f - (m_fAmbientSum[0] + m_fAmbientSum[1] + m_fAmbientSum[2]) / 3.0f;
    f = std::clamp(f, 0.2f, 1.0f);
    for (int c = 0; c < 3; ++c)
        m_fAmbientSum[c] += m_fAmbient[c];

    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_arrWorking.count;)
    {
        Light& light = m_arrWorking[i];
        if (light.IsDirectional())
        {
            ++i;
            continue;
        }
        if (kept + 1 < m_uLightLimit)
        {
            for (float& c : light.m_fColor)
                c *= f;
            ++kept;
            ++i;
        }
        else
            m_arrWorking.RemoveAt(i, false);
    }
}

void CQvERenderManager::Render()
{
    CQvEProfileScope scope("CQvERenderManager::Render");
    CQvEScene* scene = m_pScene;
    if (scene)
    {
        if (g_tSceneHooks.floorExists && g_tSceneHooks.floorExists())
        {
            scene->m_tWorldBox = scene->m_tContainer.m_tBox;
            scene->m_tWorldBox.min.y = s_fLowestFloor;
        }
        else
            scene->m_tWorldBox.Merge(scene->m_tContainer.m_tBox);
        s_fLowestFloor = QV_FLOAT_MAX;
        m_fAmbient[0] = scene->m_tFrameAmbient.r;
        m_fAmbient[1] = scene->m_tFrameAmbient.g;
        m_fAmbient[2] = scene->m_tFrameAmbient.b;
    }
    ChooseFrameLights();
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (camera && camera->m_fFovV != 0.0f)
    {
        g_fQvEViewDistanceScale = QV_FLOAT_MAX / camera->m_fFovV;
        g_fQvEViewDistanceScaleSq = g_fQvEViewDistanceScale * g_fQvEViewDistanceScale;
    }
    for (int c = 0; c < 4; ++c)
        g_tShaderGlobals.vAmbient[c] = m_fAmbientSum[c];
    SetLights(m_arrWorking);
    RenderObjects1();
    if (scene)
    {
        CQvEProfileScope post("GetObjsRenderSpecial PostRender");
        for (uint32_t i = 0; i < scene->m_arrSpecialObjects.count; ++i)
        {
            CQvE3DObject* object = scene->m_arrSpecialObjects[i];
            CQvEProfileScope type(TypeName(object));
            object->RenderExtra();
        }
    }
    FlushMain();
    if (g_pRenderContext)
        g_pRenderContext->m_uRenderFlags &= ~kRenderFlagFrame;
}

void CQvERenderManager::RenderObjects1()
{
    CQvEProfileScope scope("CQvERenderManager::RenderObjects1");
    CQvEScene* scene = m_pScene;
    if (!scene)
        return;
    TQvEDArray<CQvE3DObject*>& visible = m_arrVisible;
    visible.SetCount(0);
    for (uint32_t i = scene->m_arrSpecialObjects.count; i-- > 0;)
    {
        CQvE3DObject* object = scene->m_arrSpecialObjects[i];
        CQvEProfileScope type(TypeName(object));
        RenderStep(object);
    }
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (camera)
    {
        camera->GetUp();
        const CQvEVector3 eye = camera->GetWorldPosition();
        const CQvEVector3 direction = camera->GetDirection();
        const CQvEVector3 up = camera->GetUp();
        scene->GetObjectsInFrustum(visible, m_tVisibleBox, eye, direction, up, camera->m_fFar, camera->m_fTanHalfFovH,
                                   camera->m_fTanHalfFovV, &scene->m_tContainer.m_tBox);
    }
    RenderObjects2(visible, 0);
    FlushMain();
}

void CQvERenderManager::RenderObjects2(TQvEDArray<CQvE3DObject*>& objects, uint32_t first)
{
    CQvEProfileScope scope("CQvERenderManager::RenderObjects2");
    for (uint32_t i = first; i < objects.count; ++i)
        RenderStep(objects[i]);
}

void CQvERenderManager::SetLights(const TQvEDArray<Light>& lights, const CQvEVector3*)
{
    m_arrSelected.SetCount(0);
    const uint32_t n = std::min(lights.count, m_uLightLimit);
    // A copy first: the list may be one of ours.
    TQvEDArray<Light> taking;
    taking.SetCount(n);
    for (uint32_t i = 0; i < n; ++i)
        taking[i] = lights[i];
    for (uint32_t i = 0; i < n; ++i)
        if (taking[i].IsDirectional())
            m_arrSelected.Append(taking[i]);
    m_uDirectionalCount = m_arrSelected.count;
    m_uOtherCount = n - m_uDirectionalCount;
    for (uint32_t i = 0; i < n; ++i)
        if (!taking[i].IsDirectional())
            m_arrSelected.Append(taking[i]);
    // Storage past the handed lights reads as black, zero-range lights.
    for (uint32_t i = n; i < m_arrSelected.capacity; ++i)
        m_arrSelected.data[i] = Light{
            0, {0.0f, 0.0f, 0.0f}, 0.0f, CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(0.0f, 0.0f, 0.0f), 0.0f, {0, 0},
            0, CQvEBox()};
    // The shaders read the handed lights from their globals; the rest of the table goes dark.
    for (uint32_t i = 0; i < 15; ++i)
    {
        SQvEShaderGlobals::Light& to = g_tShaderGlobals.arrLights[i];
        to = SQvEShaderGlobals::Light{};
        if (i >= n)
            continue;
        const Light& from = m_arrSelected[i];
        for (int c = 0; c < 3; ++c)
            to.vColor[c] = from.m_fColor[c] * from.m_fIntensity;
        to.vColor[3] = 1.0f;
        to.vPos[0] = from.m_vPosition.x;
        to.vPos[1] = from.m_vPosition.y;
        to.vPos[2] = from.m_vPosition.z;
        to.vDir[0] = -from.m_vDirection.x;
        to.vDir[1] = -from.m_vDirection.y;
        to.vDir[2] = -from.m_vDirection.z;
        to.fRange = from.m_fRange;
    }
    g_uShaderContextKey = QvEKeyWithLightCounts(g_uShaderContextKey, m_uDirectionalCount, m_uOtherCount);
}

void CQvERenderManager::SetDirectionalLightsOnly()
{
    m_arrWorking.SetCount(0);
    for (const Light& light : m_arrLights)
        if (light.IsDirectional())
            m_arrWorking.Append(light);
    SetLights(m_arrWorking);
}

void CQvERenderManager::SetFirstLights()
{
    const uint32_t n = std::min(m_arrLights.count, m_uLightLimit);
    m_arrWorking.SetCount(0);
    for (uint32_t i = 0; i < n; ++i)
        m_arrWorking.Append(m_arrLights[i]);
    if (CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr)
    {
        if (camera->m_pParent)
            camera->GetWorldMatrix();
        camera->GetDirection();
    }
    SetLights(m_arrWorking);
}

void CQvERenderManager::SetNoLights()
{
    TQvEDArray<Light> none;
    SetLights(none);
}

namespace {

// A dying object leaves the model combo of the scene's first advanced-shadows
// object, so the combo never draws from it again.
void LeaveShadowCombo(CQvE3DObject* object)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const int32_t type = CQvEAdvancedShadows::s_iType;
    const TQvEDArray<CQvEGenericObject*>* list = scene && type >= 0 ? scene->GetObjects(type) : nullptr;
    // The shadows object itself: its combo is gone by now.
    if (!list || list->count == 0 || (*list)[0] == static_cast<CQvEGenericObject*>(object))
        return;
    // Null once that object is down to its 3-D part (its children die then).
    auto* shadows = dynamic_cast<CQvEAdvancedShadows*>((*list)[0]);
    // The combo is a 3-D object too, and dies with the shadows object.
    if (shadows && object != &shadows->m_tCombo)
        shadows->m_tCombo.RemoveObject(object);
}

} // namespace

void QvEInstallRenderManagerHooks()
{
    g_tSceneHooks.detach3DObject = LeaveShadowCombo;
    g_tSceneHooks.renderScene = [](CQvEScene* scene) { CQvERenderManager::ForScene(scene)->Render(); };
    g_tSceneHooks.clearRenderLights = [](CQvEScene* scene) { CQvERenderManager::ForScene(scene)->Clear(); };
    g_tSceneHooks.sceneDestroyed = [](CQvEScene* scene) { CQvERenderManager::ForgetScene(scene); };
}
