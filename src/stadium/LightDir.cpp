#include "stadium/LightDir.h"

#include <cmath>

#include "render/QvERenderManager.h"
#include "render/shadows/QvEShadowMap.h"
#include "scene/QvEScene.h"
#include "stadium/MatchSceneEffects.h"

int32_t CLightDir::s_iType = -1;

CLightDir::CLightDir() = default;

CLightDir::~CLightDir() = default;

void CLightDir::ReInit()
{
    CQvE3DObject::ReInit();
    const float c = std::cos(m_fPitch);
    m_vDirection = CQvEVector3(c * std::cos(m_fYaw), std::sin(m_fPitch), c * std::sin(m_fYaw));
}

void CLightDir::SetLight(const CQvEColor& colour, float yaw, float pitch, bool main)
{
    m_fYaw = yaw;
    m_fPitch = pitch;
    m_tColor = colour;
    m_bSolar = main;
    m_bTurn = false;
    const float c = std::cos(pitch);
    m_vDirection = CQvEVector3(std::cos(yaw) * c, std::sin(pitch), std::sin(yaw) * c);
}

CQvEVector3 CLightDir::TurningDirection(float time)
{
    CQvEVector3 d(std::cos(time), -0.2f, std::sin(time));
    return d / d.Length();
}

bool CLightDir::FrameMove(float dt)
{
    CQvE3DObject::FrameMove(dt);
    const CQvEVector3 direction = m_bTurn ? TurningDirection(qvfx::ApplicationTime()) : m_vDirection;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene)
        return false;
    auto* sun = m_bSolar ? dynamic_cast<CQvEShadowMap*>(scene->m_pShadowMapObject) : nullptr;
    if (sun)
    {
        sun->m_vSunColor = CQvEVector3(m_tColor.r, m_tColor.g, m_tColor.b);
        sun->m_vSunDir = direction;
        return false;
    }
    CQvERenderManager::Light light;
    light.m_uType = 3;
    light.m_fColor[0] = m_tColor.r;
    light.m_fColor[1] = m_tColor.g;
    light.m_fColor[2] = m_tColor.b;
    light.m_vDirection = direction;
    CQvERenderManager::ForScene(scene)->m_arrLights.Append(light);
    return false;
}
