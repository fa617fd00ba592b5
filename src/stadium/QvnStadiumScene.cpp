#include "stadium/QvnStadiumScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Lua/Lua/LuaParams.h"
#include "core/QvEGeometry.h"
#include "core/QvEHitInfo.h"
#include "core/QvETranslate.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "stadium/LightAmbient.h"
#include "stadium/LightDir.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/QvnStadiumSlotGroup.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvEUILabel.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
// One update of an immediate apply.
constexpr float kImmediateStep = 0.016666668f;

// An element the view can be dragged through: one that fills nothing.
bool TransparentBackground(const CQvEUIElement* element)
{
    if (!element || element->m_arrImages.count == 0)
        return true;
    const uint32_t index = element->m_uOnImage < element->m_arrImages.count ? element->m_uOnImage : 0;
    const CQvEColor& fill = element->m_arrImages[index].m_tColorFill;
    return fill.r == 0.0f && fill.g == 0.0f && fill.b == 0.0f && fill.a == 0.0f;
}

// The translation of a key made from a format; the key is cut at 1023 bytes.
CQvEString TranslateFormat(const char* format, const char* value)
{
    char key[1024];
    std::snprintf(key, sizeof(key), format, value);
    return CQvEString(Translate(key));
}

constexpr float kTooltipWidth = 600.0f;
constexpr float kTooltipLineHeight = 24.0f;

// Lines of the text wrapped at the width, for the label's height.
uint32_t WrappedLines(const CQvEFont* font, const CQvEString& text)
{
    if (!font)
        return 1;
    uint32_t lines = 0;
    const std::string all(text.c_str());
    size_t start = 0;
    while (start <= all.size())
    {
        const size_t end = std::min(all.find('\n', start), all.size());
        const std::string paragraph = all.substr(start, end - start);
        std::string line;
        size_t word = 0;
        uint32_t count = 1;
        while (word < paragraph.size())
        {
            size_t next = paragraph.find(' ', word);
            next = next == std::string::npos ? paragraph.size() : next;
            const std::string candidate =
                line.empty() ? paragraph.substr(word, next - word) : line + " " + paragraph.substr(word, next - word);
            if (!line.empty() && font->GetTextWidth(candidate.c_str()) > kTooltipWidth)
            {
                ++count;
                line = paragraph.substr(word, next - word);
            }
            else
                line = candidate;
            word = next + 1;
        }
        lines += count;
        start = end + 1;
    }
    return lines ? lines : 1;
}

void Approach(float& now, float goal, float k) { now += (goal - now) * k; }

void ApproachRgb(CQvEColor& now, const CQvEColor& goal, float k)
{
    Approach(now.r, goal.r, k);
    Approach(now.g, goal.g, k);
    Approach(now.b, goal.b, k);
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

CQvnStadiumScene* CQvnStadiumScene::s_pCurrent = nullptr;
CQvEVector3 CQvnStadiumScene::s_vPublishedEye{0.0f, 0.0f, 0.0f};
CQvEVector3 CQvnStadiumScene::s_vPublishedTarget{0.0f, 0.0f, 1.0f};
CQvEVector3 CQvnStadiumScene::s_vPublishedUp{0.0f, 1.0f, 0.0f};

CQvnStadiumScene::CQvnStadiumScene(CQvnStadium* stadium) : m_pStadium(stadium) { s_pCurrent = this; }

CQvnStadiumScene::~CQvnStadiumScene()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    for (CQvnStadiumSlotGroup* group : m_arrSlotGroups)
        delete group;
    m_arrSlotGroups.SetCount(0);
    if (CQvEScene::s_pCurrent == &m_tScene)
        CQvEScene::s_pCurrent = nullptr;
}

CQvEUIElement* CQvnStadiumScene::BuildFacilityTooltip(CQvEUIElement* /*hotSpot*/, CQvnStadiumFacility* facility)
{
    if (!facility)
        return nullptr;
    int32_t level = 1;
    if (!CQvnStadiumFacility::GetScreenFacilityLevel(facility->m_sName.c_str(), true, level) || level < 1)
        level = 1;
    const CQvEString key = CQvEString::FromFormat("STADIUM_FACILITIES_%s_%d", facility->m_sName.c_str(), level);
    CQvEString title;
    title.AssignUpper(CQvEString(Translate(key.c_str())));
    const CQvEString text = title + "\n" + TranslateFormat("%s_TIP", key.c_str());
    auto* label = new CQvEUILabel(text.c_str());
    label->m_uTextGravityX = GRAVITY_LEFT;
    label->m_uTextGravityY = GRAVITY_CENTRE;
    label->SetTextParamsTtf("LatoRegular", 20, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    for (float& margin : label->m_aPadding)
        margin = 0.0f;
    const CQvEFont* font = label->GetFont();
    float width = font ? font->GetTextWidth(text.c_str()) : kTooltipWidth;
    label->SetWidthValue(std::min(width, kTooltipWidth));
    label->m_fHeight = kTooltipLineHeight * float(WrappedLines(font, text));
    return label;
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

CQvnStadiumParams* CQvnStadiumScene::Params()
{
    const TQvEDArray<CQvEGenericObject*>* objects = m_tScene.GetObjects(CQvnStadiumParams::s_iType);
    if (objects && objects->count)
        return dynamic_cast<CQvnStadiumParams*>((*objects)[0]);
    if (CQvnStadiumParams::s_iType < 0)
        return nullptr;
    return dynamic_cast<CQvnStadiumParams*>(m_tScene.CreateObject(CQvnStadiumParams::s_iType));
}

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
    FrameMove(kImmediateStep);
}

void CQvnStadiumScene::FrameMove(float dt)
{
    CQvEScene* main = CQvEScene::s_pCurrent == &m_tScene ? nullptr : CQvEScene::s_pCurrent;
    m_tScene.MakeCurrent();
    m_tScene.FrameMove(dt);
    for (CQvnStadiumSlotGroup* group : m_arrSlotGroups)
        group->FrameMove(dt);

    CQvECamera* camera = qvfx::CurrentCamera();
    const CQvEVector3 eye = camera ? camera->GetWorldPosition() : m_tCameraNow.m_vPos;
    const CQvEVector3 end = eye + CQvEScene::GetMouseRayDirection() * kPickLength;
    const CQvEUIElement* under = g_pQvEUI ? g_pQvEUI->GetElementUnderMouse() : nullptr;
    const bool canStart = !m_pHeldFacility && !qvfx::InObjectEditor() && TransparentBackground(under);
    UpdateCameraDrag(eye, end, g_pQvEUI && g_pQvEUI->m_bLeftDown, g_pQvEUI && g_pQvEUI->m_bLeftPressed, canStart);
    UpdateCameraAndLights(dt);
    if (main)
        main->MakeCurrent();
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
