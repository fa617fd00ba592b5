#include "stadium/QvnStadiumScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Lua/Lua/LuaParams.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "render/QvE2DTools.h"
#include "render/QvEAppContext.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvEImageBasedAntiAliasing.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEAdvancedShadows.h"
#include "render/shadows/QvEShadowDraw.h"
#include "render/shadows/QvEShadowMap.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvESceneHooks.h"
#include "stadium/LightAmbient.h"
#include "stadium/LightDir.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/QvnStadiumSceneObject.h"
#include "stadium/QvnStadiumSceneSupport.h"
#include "stadium/QvnStadiumScreenLua.h"
#include "stadium/QvnStadiumSlotGroup.h"
#include "stadium/QvnVignette.h"
#include "ui/QvEUI.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
// One update of an immediate apply.
constexpr float kImmediateStep = 0.016666668f;
// The sky behind the stadium.
constexpr float kSky[4] = {0.9372549f, 0.9647059f, 1.0f, 1.0f};

// An element the view can be dragged through: one that fills nothing.
bool TransparentBackground(const CQvEUIElement* element)
{
    if (!element || element->m_arrImages.count == 0)
        return true;
    const uint32_t index = element->m_uOnImage < element->m_arrImages.count ? element->m_uOnImage : 0;
    const CQvEColor& fill = element->m_arrImages[index].m_tColorFill;
    return fill.r == 0.0f && fill.g == 0.0f && fill.b == 0.0f && fill.a == 0.0f;
}

void Approach(float& now, float goal, float k) { now += (goal - now) * k; }

void ApproachRgb(CQvEColor& now, const CQvEColor& goal, float k)
{
    Approach(now.r, goal.r, k);
    Approach(now.g, goal.g, k);
    Approach(now.b, goal.b, k);
}

// The shaders of the pitch's halves: two textures blended by the description's value.
void MakePitchShader(CQvEShader& shader, const char* name, const CQvEString& first, const CQvEString& second,
                     float blend)
{
    shader = QvnStadiumShader("D_D_Lerp_ZBias", name);
    const CQvEString* textures[2] = {&first, &second};
    for (uint32_t stage = 0; stage < 2; ++stage)
    {
        CQvETexture texture;
        texture.Load(textures[stage]->c_str(), 0);
        qvfx::SetShaderTexture(shader, stage, texture);
        if (CQvETextureResource* res = texture.m_pResource)
            res->m_uFlags |= QV_TEXTURE_ONE_LEVEL;
    }
    QvnWriteShaderFloat(shader, "g_fSpecular", 0.0f);
    QvnWriteShaderFloat(shader, "g_fGloss", 30.0f);
    QvnWriteShaderFloat(shader, "g_fLerp", blend);
}

void MakeSelectionShader(CQvEShader& shader, const char* name, float green)
{
    shader = QvnStadiumShader("Stadium_Select", name);
    QvnWriteShaderFloat(shader, "g_fSpecular", 0.0f);
    QvnWriteShaderFloat(shader, "g_fGloss", 30.0f);
    QvnWriteShaderFloat(shader, "g_fOutlineWidth", 0.5f);
    QvnWriteShaderColour(shader, "g_vDiffuse", CQvEColor(0.41960788f, green, 0.70980394f, 0.86666673f));
}

// The stadium's models draw none of the crowd's place holders.
void HideCrowdPositions(CQvE3DObject* object)
{
    if (!object)
        return;
    if (const CQvEModelResource* res = object->m_tModel.GetResource())
        for (const CQvEModelResource::IndexGroup& group : res->m_arrGroups)
            if (std::strcmp(group.m_hShader.c_str(), "CROWD_POSITIONS_SJ") == 0)
                if (CQvEShaderResource* shader = CQvEShader(group.m_hShader.c_str()).GetResource())
                    shader->m_uFlags |= QV_SHADER_HIDDEN;
    for (CQvE3DObject* child = object->m_pFirstChild; child; child = child->m_pNextSibling)
        HideCrowdPositions(child);
}

void FlagTree(CQvE3DObject* object, uint32_t flags)
{
    object->m_uObjectFlags |= flags;
    for (CQvE3DObject* child = object->m_pFirstChild; child; child = child->m_pNextSibling)
        FlagTree(child, flags);
}

} // namespace

float WrapAngleNear(float a, float b)
{
    const float d = b + std::fmod(a - b, kTwoPi);
    if (b - d > kPi)
        return d + kTwoPi;
    if (b - d < -kPi)
        return d - kTwoPi;
    return d;
}

float ApproachAngle(float angle, float step, float goal)
{
    angle = WrapAngleNear(angle, goal);
    if (step >= std::fabs(goal - angle))
        return goal;
    return goal > angle ? angle + step : angle - step;
}

float AngleDifference(float a, float b) { return a - WrapAngleNear(b, a); }

CQvEBox2 GetScreenRect(CQvE3DObject* object)
{
    CQvECamera* camera = qvfx::CurrentCamera();
    if (!camera || !object)
        return CQvEBox2(0.0f, 0.0f, 0.0f, 0.0f);
    camera->UpdateView();
    camera->UpdateProjection();
    const CQvEMatrix viewProjection = camera->m_mView * camera->m_mProjection;
    object->EnsureWorldBounds();
    const CQvEBox& box = object->m_tWorldBox;
    CQvEBox2 rect;
    for (int corner = 0; corner < 8; ++corner)
    {
        const plat::D3DXVECTOR3 p{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                  corner & 4 ? box.max.z : box.min.z};
        plat::D3DXVECTOR4 clip;
        plat::D3DXVec3Transform(&clip, &p, &viewProjection);
        // Behind the eye a corner has no place on the screen.
        if (!(clip.w > 1.0e-6f))
            continue;
        // The viewport's pixels and the interface's units share the screen's extent.
        rect.AddPoint(
            CQvEVector2((clip.x / clip.w + 1.0f) * 0.5f * 1920.0f, (1.0f - clip.y / clip.w) * 0.5f * 1080.0f));
    }
    if (rect.min.x > rect.max.x)
        return CQvEBox2(0.0f, 0.0f, 0.0f, 0.0f);
    return rect;
}

SQvnStadiumSceneHooks g_tStadiumSceneHooks;

CQvnStadiumScene* CQvnStadiumScene::s_pCurrent = nullptr;
CQvEVector3 CQvnStadiumScene::s_vPublishedEye{0.0f, 0.0f, 0.0f};
CQvEVector3 CQvnStadiumScene::s_vPublishedTarget{0.0f, 0.0f, 1.0f};
CQvEVector3 CQvnStadiumScene::s_vPublishedUp{0.0f, 1.0f, 0.0f};

// --- the camera's and the scene's scope ---------------------------------------------

CQvnStadiumScene::CViewScope::CViewScope(CQvnStadiumScene& view)
{
    m_pPrevious = CQvEScene::s_pCurrent == &view.m_tScene ? view.m_pMainScene : CQvEScene::s_pCurrent;
    view.m_tScene.MakeCurrent();
    m_fFactor = g_tAppView.m_fEyeDistMaxInv;
    g_tAppView.m_fEyeDistMaxInv = kCameraFactor;
    m_pCamera = qvfx::CurrentCamera();
    if (!m_pCamera)
        return;
    m_pCamera->GetView(m_vEye, m_vTarget, m_vUp);
    m_fFovH = m_pCamera->m_fFovH;
    m_fFovV = m_pCamera->m_fFovV;
    m_fNear = m_pCamera->m_fNear;
    m_fFar = m_pCamera->m_fFar;
    m_pCamera->SetNearFar(kNear, kFar);
    m_pCamera->SetLookAt(s_vPublishedEye, s_vPublishedTarget, s_vPublishedUp);
    const float fov = view.m_tCameraNow.m_fFov;
    if (fov > 0.0f && m_pCamera->m_fFovV != fov)
        m_pCamera->SetFovAspect(2.0f * std::atan(std::tan(fov * 0.5f) * m_pCamera->m_fAspect), fov);
}

CQvnStadiumScene::CViewScope::~CViewScope()
{
    if (m_pCamera)
    {
        m_pCamera->SetNearFar(m_fNear, m_fFar);
        if (m_fFovV > 0.0f && (m_pCamera->m_fFovV != m_fFovV || m_pCamera->m_fFovH != m_fFovH))
            m_pCamera->SetFovAspect(m_fFovH, m_fFovV);
        m_pCamera->SetLookAt(m_vEye, m_vTarget, m_vUp);
        m_pCamera->UpdateProjection();
    }
    g_tAppView.m_fEyeDistMaxInv = m_fFactor;
    CQvEScene::s_pCurrent = m_pPrevious;
}

// --- making and unmaking ------------------------------------------------------------

CQvnStadiumScene::CQvnStadiumScene(CQvnStadium* stadium, const CQvnStadium::ModelInfo& info)
    : m_pStadium(stadium), m_tModelInfo(info), m_pMainScene(CQvEScene::s_pCurrent)
{
    s_pCurrent = this;
    qvfx::FirstOf<CQvEImageBasedAntiAliasing>(&m_tScene, true);
    if (auto* shadows = qvfx::FirstOf<CQvEAdvancedShadows>(&m_tScene, true))
    {
        QvnWriteShaderFloat(shadows->m_hAOShader, "g_fScale", 1.0f);
        QvnWriteShaderFloat(shadows->m_hAOShader, "g_fAlpha", 6.0f);
        QvnWriteShaderFloat(shadows->m_hAOShader, "g_fBlur", 4.0f);
        QvnWriteShaderFloat(shadows->m_hAOShader, "g_fBias", 0.1f);
    }
    qvfx::FirstOf<CQvnVignette>(&m_tScene, true);
    CQvEScene::s_pCurrent = m_pMainScene;
    m_bHighQualityBefore = g_bQvEUIHighQuality;
    g_bQvEUIHighQuality = false;
    CQvnVignette::s_bPostRender = CQvEAdvancedShadows::IsAmbientOcclusionOn();
}

CQvnStadiumScene::~CQvnStadiumScene()
{
    StopAnimations();
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    CQvEScene* previous = CQvEScene::s_pCurrent == &m_tScene ? m_pMainScene : CQvEScene::s_pCurrent;
    m_tScene.MakeCurrent();
    FreeObjects();
    CQvEScene::s_pCurrent = previous == &m_tScene ? nullptr : previous;
    g_bQvEUIHighQuality =
        g_tStadiumSceneHooks.highQualityDrawing ? g_tStadiumSceneHooks.highQualityDrawing() : m_bHighQualityBefore;
}

void CQvnStadiumScene::FreeObjects()
{
    RemoveSlotGroups();
    // A facility being dragged is one of the scene's objects until it lands.
    m_pHeldFacility = nullptr;
    QvnDeleteAllOfType(m_tScene, QvnGenericObjectType());
    m_pStadiumModel = m_pSurroundings = m_pPitch = m_pExtraModel = nullptr;
    m_arrStands.SetCount(0);
    m_arrUpgradeModels.SetCount(0);
}

// --- building -------------------------------------------------------------------------

void CQvnStadiumScene::Build()
{
    CQvEScene* previous = CQvEScene::s_pCurrent == &m_tScene ? m_pMainScene : CQvEScene::s_pCurrent;
    m_tScene.MakeCurrent();
    const CQvnStadium::ModelInfo& info = m_tModelInfo;
    MakePitchShader(m_hPitchShaderLeft, "OBJ_PITCH_D_L", info.m_asGrass[0], info.m_asGrass[2], info.m_fGrassBlend);
    MakePitchShader(m_hPitchShaderRight, "OBJ_PITCH_D_R", info.m_asGrass[1], info.m_asGrass[3], info.m_fGrassBlend);
    QvnSetContextFloat("g_fSwipePos", kSwipeNormal);
    MakeSelectionShader(m_hSelectionShader, "Stadium_Select", 0.62352943f);
    MakeSelectionShader(m_hQueuedShader, "Stadium_Queued", 0.74901962f);
    BuildObjects();
    CQvEScene::s_pCurrent = previous;
    // The view's camera, planes and factor are set for each of its updates and draws.
    ApplyStadiumParams(true);
    SetCallbackSlot(OnLeftButtonRelease, &CQvnStadiumScene::OnStandClick, this);
}

void CQvnStadiumScene::Rebuild(const CQvnStadium::ModelInfo& info)
{
    StopAnimations();
    CQvEScene* previous = CQvEScene::s_pCurrent == &m_tScene ? m_pMainScene : CQvEScene::s_pCurrent;
    m_tScene.MakeCurrent();
    FreeObjects();
    m_tModelInfo = info;
    m_iHoveredStand = -1;
    BuildObjects();
    CQvEScene::s_pCurrent = previous;
}

CQvnStadiumSceneObject* CQvnStadiumScene::CreateHiddenObject(const CQvEString& model)
{
    auto* object = new CQvnStadiumSceneObject(model, &m_hSelectionShader);
    object->SetOpacityRecursive(0.0f);
    QvnAdoptIntoScene(m_tScene, object);
    return object;
}

void CQvnStadiumScene::BuildObjects()
{
    CQvnStadium::ModelInfo& info = m_tModelInfo;
    info.ComputeProceduralBuildingsIfEmpty();
    if (m_pStadium)
        info.RenderShieldAndBanner(m_pStadium->GetEquipo(), m_pStadium->GetName());
    const auto add = [this](const CQvEString& model) {
        auto* object = new CQvnStadiumSceneObject(model, nullptr);
        QvnAdoptIntoScene(m_tScene, object);
        return object;
    };
    m_pStadiumModel = add(info.m_sModel);
    m_pSurroundings = add(info.m_sSurroundings);

    m_pPitch = add("Campo");
    if (CQvEModelResource* res = m_pPitch->m_tModel.GetResource())
    {
        const CQvEShader* halves[2] = {&m_hPitchShaderLeft, &m_hPitchShaderRight};
        for (uint32_t i = 0; i < 2 && i < res->m_arrGroups.count; ++i)
            res->m_arrGroups[i].m_hShader = halves[i]->m_sName;
    }

    CQvnStadiumSceneObject* goal = add("Porteria");
    goal->SetLocalPosition(CQvEVector3(0.0f, 0.0f, -52.56f));
    goal = add("Porteria");
    goal->SetLocalPosition(CQvEVector3(0.0f, 0.0f, 52.46f));
    CQvEQuaternion turned;
    turned.FromAxisAngle(CQvEVector3(0.0f, 1.0f, 0.0f), kPi);
    goal->SetLocalRotation(turned);

    m_arrStands.SetCount(0);
    for (const CQvEString& stand : info.m_asStands)
        m_arrStands.Append(add(stand));

    RemoveAllElements(true);
    m_arrStandHotSpots.SetCount(0);
    for (int32_t k = 0; k < 4; ++k)
    {
        CQvEUIElement* spot = QvnInvisibleElement();
        spot->m_Name = CQvEString::FromFormat("stand_%d", k);
        spot->m_pfnToolTip = &CQvnStadiumScene::BuildStandTooltip;
        spot->m_pToolTipData = reinterpret_cast<void*>(intptr_t(k));
        spot->m_iToolTipPlacement = 1;
        spot->SetCallbackSlot(OnLeftButtonRelease, &CQvnStadiumScene::OnStandClick, this);
        AddElement(spot);
        m_arrStandHotSpots.Append(spot);
    }
    m_pFacilityHotSpot = QvnInvisibleElement();
    m_pFacilityHotSpot->m_Name = "facility";
    AddElement(m_pFacilityHotSpot);

    for (CQvE3DObject* object : {static_cast<CQvE3DObject*>(m_pStadiumModel),
                                 static_cast<CQvE3DObject*>(m_pSurroundings), static_cast<CQvE3DObject*>(m_pPitch)})
        HideCrowdPositions(object);
    for (CQvnStadiumSceneObject* stand : m_arrStands)
        HideCrowdPositions(stand);

    m_pExtraModel = info.m_sExtra.IsEmpty() ? nullptr : add(info.m_sExtra);

    m_arrUpgradeModels.SetCount(0);
    for (const CQvEString& upgrade : info.m_asUpgrades)
    {
        CQvnStadiumSceneObject* model = CreateHiddenObject(upgrade);
        FlagTree(model, 0x1000);
        m_arrUpgradeModels.Append(model);
    }
    m_arrCanUpgrade.SetCount(0);
    m_arrQueued.SetCount(0);
    for (bool can : info.m_abCanUpgrade)
    {
        m_arrCanUpgrade.Append(can);
        m_arrQueued.Append(false);
    }
    // The scene's container is filed over the new objects, for the view's
    // culling and the picking of the stands.
    m_tScene.BuildContainer(CQvEBox(), QvEUnboundedBox());
}

CQvnStadiumParams* CQvnStadiumScene::Params()
{
    const TQvEDArray<CQvEGenericObject*>* objects = m_tScene.GetObjects(CQvnStadiumParams::s_iType);
    if (objects && objects->count)
        return dynamic_cast<CQvnStadiumParams*>((*objects)[0]);
    if (CQvnStadiumParams::s_iType < 0)
        return nullptr;
    auto* made = dynamic_cast<CQvnStadiumParams*>(m_tScene.CreateObject(CQvnStadiumParams::s_iType));
    // The values come from the game's own scene, which read them from its scene file.
    const TQvEDArray<CQvEGenericObject*>* main =
        m_pMainScene && m_pMainScene != &m_tScene ? m_pMainScene->GetObjects(CQvnStadiumParams::s_iType) : nullptr;
    if (made && main && main->count)
        if (const auto* source = dynamic_cast<const CQvnStadiumParams*>((*main)[0]))
            made->CopyValues(*source);
    return made;
}

// --- the element ----------------------------------------------------------------------

void CQvnStadiumScene::ClearBackground()
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->GetDevice())
        return;
    const CQvEColor sky(kSky[0], kSky[1], kSky[2], kSky[3]);
    d->GetDevice()->Clear(0, nullptr, plat::D3DCLEAR_TARGET | plat::D3DCLEAR_ZBUFFER, sky.ToARGB(), 1.0f, 0);
    d->GetDevice()->Clear(0, nullptr, plat::D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

void CQvnStadiumScene::Draw()
{
    CQvEUIElement::Draw();
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->GetDevice() || !g_pRenderContext)
        return;
    // What the interface queued so far lies under the view.
    g_t2DTools.Flush();
    ClearBackground();
    CViewScope scope(*this);
    const DWORD depth = d->GetRenderState(plat::D3DRS_ZENABLE);
    if (m_bBuildMode && m_arrSlotGroups.count == 4)
        DrawGuideLines();
    const float swipe = QvnContextFloat("g_fSwipePos", kSwipeNormal);
    if (auto* map = dynamic_cast<CQvEShadowMap*>(m_tScene.m_pShadowMapObject))
        map->m_bEnabled = CQvEAdvancedShadows::IsAmbientOcclusionOn() && swipe < 0.0f;
    const uint32_t savedKey = g_uShaderContextKey;
    g_uShaderContextKey |= CQvEAppContext::GetMask("fog");
    if (swipe < kSwipeNormal)
        g_uShaderContextKey |= CQvEAppContext::GetMask("swipe");
    QvnSetContextFloat("g_fFogDistMin", m_fFogNearNow);
    const float interval = m_fFogFarNow - m_fFogNearNow;
    QvnSetContextFloat("g_fFogDistIntervalInv", interval != 0.0f ? 1.0f / interval : 0.0f);
    const int fog = qvfx::FindShaderContextVariable("g_colFog");
    if (fog >= 0)
    {
        const float colour[4] = {m_tFogColorNow.r, m_tFogColorNow.g, m_tFogColorNow.b, m_tFogColorNow.a};
        qvfx::SetShaderContextVector(fog, colour);
    }
    g_pRenderContext->BeginFrameCamera();
    if (CQvEBatchRender::s_pDefault)
        CQvEBatchRender::s_pDefault->m_iSortMode = 2;
    m_tScene.Render();
    g_pRenderContext->PopCamera();
    if (CQvEBatchRender* batch = CQvEBatchRender::s_pDefault)
    {
        batch->m_iSortMode = 2;
        batch->BatchRender(0, CQvEMatrix(), 3);
    }
    g_uShaderContextKey = savedKey;
    d->SetRenderState(plat::D3DRS_ZENABLE, depth);
}

void CQvnStadiumScene::FrameMove(float dt)
{
    CViewScope scope(*this);
    m_tScene.FrameMove(dt);
    for (uint32_t i = 0; i < m_arrSlotGroups.count; ++i)
        m_arrSlotGroups[i]->FrameMove(dt);

    CQvECamera* camera = qvfx::CurrentCamera();
    const CQvEVector3 eye = camera ? camera->GetWorldPosition() : m_tCameraNow.m_vPos;
    const CQvEVector3 end = eye + CQvEScene::GetMouseRayDirection() * kPickLength;
    if (m_bBuildMode)
    {
        SetHoveredStand(m_pHeldFacility ? -1 : PickStand(eye, end));
        if (m_pHeldFacility)
            UpdateDrag(dt);
    }
    const CQvEUIElement* under = g_pQvEUI ? g_pQvEUI->GetElementUnderMouse() : nullptr;
    const bool canStart = !m_pHeldFacility && !qvfx::InObjectEditor() && TransparentBackground(under);
    UpdateCameraDrag(eye, end, g_pQvEUI && g_pQvEUI->m_bLeftDown, g_pQvEUI && g_pQvEUI->m_bLeftPressed, canStart);
    UpdateCameraAndLights(dt);
}

// --- tooltips -------------------------------------------------------------------------

CQvEUIElement* CQvnStadiumScene::BuildFacilityTooltip(CQvEUIElement* /*hotSpot*/, void* data)
{
    auto* facility = static_cast<CQvnStadiumFacility*>(data);
    if (!facility)
        return nullptr;
    int32_t level = 1;
    if (!QvnStadiumScreenLua::GetFacilityLevel(facility->m_sName.c_str(), true, level) || level < 1)
        level = 1;
    // Built piece by piece: a name from the scripts is no format.
    const std::string key =
        std::string("STADIUM_FACILITIES_") + facility->m_sName.c_str() + "_" + std::to_string(level);
    CQvEString title;
    title.AssignUpper(CQvEString(Translate(key.c_str())));
    const CQvEString text = title + "\n" + Translate((key + "_TIP").c_str());
    return QvnStadiumTooltipLabel(text);
}

uint32_t CQvnStadiumScene::GetStadiumLevel()
{
    CLuaParams result = EvalLuaExpression("return math.max(qvn.GetCurrentEquipo().stadium.stands[1].level,"
                                          "qvn.GetCurrentEquipo().stadium.stands[2].level)");
    if (!result.m_pL || lua_gettop(result.m_pL) == 0 || !lua_isnumber(result.m_pL, -1))
    {
        if (result.m_pL && lua_gettop(result.m_pL) > 0)
            lua_pop(result.m_pL, 1);
        return 0;
    }
    const lua_Number level = lua_tonumber(result.m_pL, -1);
    lua_pop(result.m_pL, 1);
    return level > 0.0 && level < 1.0e6 ? uint32_t(level) : 0u;
}

float CQvnStadiumScene::HeldFacilityAlpha(float mouseY) { return std::clamp((mouseY - 800.0f) / 1.0f, 0.0f, 1.0f); }

// --- camera and lights ----------------------------------------------------------------

void CQvnStadiumScene::ApplyStadiumParams(bool immediately)
{
    const uint32_t level = GetStadiumLevel();
    CQvnStadiumParams* params = Params();
    if (!params)
        return;
    m_fFogNearGoal = params->m_fFogDistMinInfo;
    m_fFogFarGoal = params->m_fFogDistMaxInfo;
    m_tFogColorGoal = params->m_tFogColorInfo;
    const TQvEDArray<CQvnStadiumParams::Camera>& cameras =
        m_bBuildMode ? params->m_arrCamerasBuild : params->m_arrCamerasInfo;
    // A level beyond the file's cameras takes the last one.
    if (cameras.count)
    {
        const CQvnStadiumParams::Camera& camera = cameras[std::min(level, cameras.count - 1)];
        m_tCameraGoal.m_vPos = camera.m_vPos;
        m_tCameraGoal.m_vTarget = camera.m_vTarget;
        m_tCameraGoal.m_fFov = camera.m_fFov;
    }
    if (m_bBuildMode)
    {
        m_arrLightsGoal = params->m_arrLightsDirBuild;
        m_tAmbientGoal = params->m_tLightAmbientBuild;
        m_tFogColorGoal.a = 0.0f;
    }
    else
    {
        m_arrLightsGoal = params->m_arrLightsDirInfo;
        m_tAmbientGoal = params->m_tLightAmbientInfo;
    }
    if (!immediately)
        return;
    m_tCameraNow = m_tCameraGoal;
    m_arrLightsNow = m_arrLightsGoal;
    m_tAmbientNow = m_tAmbientGoal;
    m_tFogColorNow = m_tFogColorGoal;
    m_fFogNearNow = m_fFogNearGoal;
    m_fFogFarNow = m_fFogFarGoal;
    s_vPublishedEye = m_tCameraNow.m_vPos;
    s_vPublishedTarget = m_tCameraNow.m_vTarget;
    FrameMove(kImmediateStep);
}

void CQvnStadiumScene::UpdateCameraDrag(const CQvEVector3& rayStart, const CQvEVector3& rayEnd, bool leftDown,
                                        bool leftPressed, bool canStart)
{
    if (!m_bHasAnchor && !(leftPressed && canStart))
        return;
    if (m_bHasAnchor && leftDown)
    {
        const CQvEPlane ground(0.0f, 1.0f, 0.0f, -m_vDragAnchor.y);
        CQvEVector3 hit;
        float t = 0.0f;
        if (ground.CrossSegment(rayStart, rayEnd, hit, t))
        {
            m_vCameraPan = m_vCameraPan - (hit - m_vDragAnchor);
            m_vCameraPan.x = std::clamp(m_vCameraPan.x, -kPanLimit, kPanLimit);
            m_vCameraPan.z = std::clamp(m_vCameraPan.z, -kPanLimit, kPanLimit);
            m_vDragAnchor = hit;
        }
        return;
    }
    if (m_bHasAnchor)
    {
        // The view springs back once the button is up.
        m_bHasAnchor = false;
        m_vCameraPan = CQvEVector3(0.0f, 0.0f, 0.0f);
        return;
    }
    TQvEDArray<CQvE3DObject*> candidates;
    m_tScene.m_tContainer.GetObjectsInBox(candidates, rayStart, rayEnd);
    CQvEHitInfo hit;
    hit.Init();
    if (CQvEScene::IntersectObjectList(rayStart, rayEnd, candidates, hit))
    {
        m_bHasAnchor = true;
        m_vDragAnchor = hit.m_vPoint;
    }
}

void CQvnStadiumScene::UpdateCameraAndLights(float dt)
{
    const float k = kCameraRate * dt;
    m_tCameraNow.m_vPos = m_tCameraNow.m_vPos + (m_tCameraGoal.m_vPos + m_vCameraPan - m_tCameraNow.m_vPos) * k;
    m_tCameraNow.m_vTarget =
        m_tCameraNow.m_vTarget + (m_tCameraGoal.m_vTarget + m_vCameraPan - m_tCameraNow.m_vTarget) * k;
    m_tCameraNow.m_fFov += dt * kCameraRate * (m_tCameraGoal.m_fFov - m_tCameraNow.m_fFov);
    s_vPublishedEye = m_tCameraNow.m_vPos;
    s_vPublishedTarget = m_tCameraNow.m_vTarget;
    s_vPublishedUp = CQvEVector3(0.0f, 1.0f, 0.0f);
    if (CQvECamera* camera = qvfx::CurrentCamera())
    {
        camera->SetLookAt(s_vPublishedEye, s_vPublishedTarget, s_vPublishedUp);
        if (camera->m_fFovV != m_tCameraNow.m_fFov)
            camera->SetFovAspect(2.0f * std::atan(std::tan(m_tCameraNow.m_fFov * 0.5f) * camera->m_fAspect),
                                 m_tCameraNow.m_fFov);
    }

    const float r = kLightRate * dt;
    const CQvnStadiumParams::LightDir dark{0.0f, 0.0f, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f)};
    while (m_arrLightsNow.count < m_arrLightsGoal.count)
        m_arrLightsNow.Append(dark);
    while (m_arrLightsGoal.count < m_arrLightsNow.count)
        m_arrLightsGoal.Append(dark);
    TQvEDArray<CLightDir*> lights;
    if (const TQvEDArray<CQvEGenericObject*>* objects = m_tScene.GetObjects(CLightDir::s_iType))
        for (CQvEGenericObject* object : *objects)
            if (auto* light = dynamic_cast<CLightDir*>(object))
                lights.Append(light);
    while (lights.count < m_arrLightsNow.count && CLightDir::s_iType >= 0)
    {
        auto* light = dynamic_cast<CLightDir*>(m_tScene.CreateObject(CLightDir::s_iType));
        if (!light)
            break;
        lights.Append(light);
    }
    for (uint32_t i = 0; i < m_arrLightsNow.count; ++i)
    {
        CQvnStadiumParams::LightDir& now = m_arrLightsNow[i];
        const CQvnStadiumParams::LightDir& goal = m_arrLightsGoal[i];
        now.m_fLightYaw = WrapAngleNear(now.m_fLightYaw, goal.m_fLightYaw);
        now.m_fLightYaw = ApproachAngle(
            now.m_fLightYaw, dt * std::fabs(goal.m_fLightYaw - now.m_fLightYaw) * kLightRate, goal.m_fLightYaw);
        now.m_fLightPitch = WrapAngleNear(now.m_fLightPitch, goal.m_fLightPitch);
        now.m_fLightPitch = ApproachAngle(
            now.m_fLightPitch, dt * std::fabs(goal.m_fLightPitch - now.m_fLightPitch) * kLightRate, goal.m_fLightPitch);
        ApproachRgb(now.m_tLightColor, goal.m_tLightColor, r);
        if (i < lights.count)
            lights[i]->SetLight(now.m_tLightColor, now.m_fLightYaw, now.m_fLightPitch, i == 0);
    }

    ApproachRgb(m_tAmbientNow, m_tAmbientGoal, r);
    m_fFogFarNow += dt * (m_fFogFarGoal - m_fFogFarNow) * kLightRate;
    m_fFogNearNow += dt * (m_fFogNearGoal - m_fFogNearNow) * kLightRate;
    ApproachRgb(m_tFogColorNow, m_tFogColorGoal, r);

    CLightAmbient* ambient = nullptr;
    if (const TQvEDArray<CQvEGenericObject*>* objects = m_tScene.GetObjects(CLightAmbient::s_iType))
        if (objects->count)
            ambient = dynamic_cast<CLightAmbient*>((*objects)[0]);
    if (!ambient && CLightAmbient::s_iType >= 0)
        ambient = dynamic_cast<CLightAmbient*>(m_tScene.CreateObject(CLightAmbient::s_iType));
    if (ambient)
        ambient->m_tColor = m_tAmbientNow;
}
