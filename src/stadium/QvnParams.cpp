#include "stadium/QvnParams.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/QvESoundManager.h"
#include "core/QvECrc32.h"
#include "core/QvEHelpers.h"
#include "render/QvED3DDevice.h"
#include "render/QvEPostProcess.h"
#include "render/QvERenderManager.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowMap.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/model/QvEModelResource.h"
#include "stadium/CameraFilter.h"
#include "stadium/LensFlareInstance.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/NightShadows.h"

int32_t CQvnParams::s_iType = -1;

namespace {

// The elevation of the sun or floodlights, in radians.
constexpr float kLightElevation = -0.94099998f;

// Four corners of a particle quad around its centre.
void AppendQuad(CQvESubModel& mesh, const CQvEVector3& p, float halfWidth, float height, uint32_t colour,
                const float uv[4])
{
    const uint32_t base = mesh.m_arrPositions.count;
    mesh.m_arrPositions.Append(CQvEVector3(p.x - halfWidth, p.y + height, p.z));
    mesh.m_arrPositions.Append(CQvEVector3(p.x + halfWidth, p.y + height, p.z));
    mesh.m_arrPositions.Append(CQvEVector3(p.x + halfWidth, p.y - height, p.z));
    mesh.m_arrPositions.Append(CQvEVector3(p.x - halfWidth, p.y - height, p.z));
    mesh.m_arrUV0.Append(CQvEVector2(uv[0], uv[1]));
    mesh.m_arrUV0.Append(CQvEVector2(uv[2], uv[1]));
    mesh.m_arrUV0.Append(CQvEVector2(uv[2], uv[3]));
    mesh.m_arrUV0.Append(CQvEVector2(uv[0], uv[3]));
    for (int i = 0; i < 4; ++i)
        mesh.m_arrColors.Append(colour);
    const uint32_t corners[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t c : corners)
        mesh.m_arrIndices.Append(base + c);
}

CQvEVector3 RandomCubePoint()
{
    const float x = (2.0f * qvfx::Uniform() - 1.0f) * 20.0f;
    const float y = (2.0f * qvfx::Uniform() - 1.0f) * 20.0f;
    const float z = (2.0f * qvfx::Uniform() - 1.0f) * 20.0f;
    return CQvEVector3(x, y, z);
}

uint32_t RandomGrey()
{
    const uint32_t g = 200 + RandomNext() % 56;
    return 0xFF000000u | (g << 16) | (g << 8) | g;
}

CQvE3DObject* FirstSolid(CQvEScene* scene, int type)
{
    CQvEGenericObject* object = qvfx::FirstObject(scene, type, false);
    return object ? object->Get3DObject() : nullptr;
}

} // namespace

CQvnParams::CQvnParams() = default;

CQvnParams::~CQvnParams()
{
    m_hRainSound.Release();
    CQvEReadWriteLock& lock = CQvEModel::GetLock();
    lock.LockWrite();
    m_tRainModel.Release();
    m_tSnowModel.Release();
    lock.UnlockWrite();
}

const CQvnParams::LightParams* CQvnParams::GetCurrent() const
{
    if (m_arrLightParams.count == 0)
        return nullptr;
    const uint32_t i = uint32_t(m_iCurrentLightParams);
    return &m_arrLightParams[i < m_arrLightParams.count ? i : 0];
}

void CQvnParams::BakeVertexLight(CQvE3DObject* object, bool day, bool alphaFromLight)
{
    if (!object)
        return;
    if (CQvEModelResource* res = object->m_tModel.GetResource(); res && res->m_tMesh.m_arrPositions.count)
    {
        CQvESubModel& mesh = res->m_tMesh;
        const CQvEMatrix& world = object->GetWorldMatrix();
        mesh.m_arrColors.SetCount(mesh.m_arrPositions.count);
        for (uint32_t i = 0; i < mesh.m_arrPositions.count; ++i)
        {
            CQvEVector3 p = mesh.m_arrPositions[i];
            p.TransformCoord(world);
            const float v = std::clamp(BakedLight(p, day), 0.0f, 1.0f);
            mesh.m_arrColors[i] = CQvEColor(v, v, v, alphaFromLight ? v : 1.0f).ToARGB();
        }
        // The streams are filled again from the new colours.
        res->m_uFlags |= QV_MODEL_STREAMS_STALE;
    }
    for (CQvE3DObject* child = object->m_pFirstChild; child; child = child->m_pNextSibling)
        BakeVertexLight(child, day, alphaFromLight);
}

float CQvnParams::BakedLight(const CQvEVector3& p, bool day)
{
    if (day)
        return 1.0f;
    // The floodlights stand along the long sides (x = +-35) over the length of the pitch.
    const float outside = std::max(0.0f, std::fabs(p.x) - 35.0f) + std::max(0.0f, std::fabs(p.z) - 55.0f);
    return std::clamp(1.0f - outside * 0.0125f, 0.4f, 1.0f);
}

uint32_t CQvnParams::VisibleQuads(uint32_t quads, float factor)
{
    factor = std::clamp(factor, 0.0f, 1.0f);
    return uint32_t(std::lround(double(quads) * double(factor)));
}

void CQvnParams::Activate(uint32_t index)
{
    m_iCurrentLightParams = int32_t(index);
    Apply();
}

void CQvnParams::BuildWeatherModel(const LightParams& light)
{
    CQvEModel& model = light.m_fRain > 0.0f ? m_tRainModel : m_tSnowModel;
    if (!(light.m_fRain > 0.0f) && !(light.m_fSnow > 0.0f))
        return;
    if (const CQvEModelResource* res = model.GetResource(); res && res->m_tMesh.m_arrPositions.count)
        return;
    qvfx::CEffectRandomScope stream;
    if (&model == &m_tRainModel)
        BuildRain();
    else
        BuildSnow();
}

void CQvnParams::BuildRain()
{
    m_tRainModel.LoadInto("Rain", "");
    CQvEModelResource* res = m_tRainModel.GetResource();
    if (!res || res->m_tMesh.m_arrPositions.count)
        return;
    CQvESubModel& mesh = res->m_tMesh;
    for (uint32_t i = 0; i < kRainQuads; ++i)
    {
        const CQvEVector3 p = RandomCubePoint();
        const float width = 0.01f * qvfx::Uniform() + 0.03f;
        const uint32_t colour = RandomGrey();
        const float c = float(RandomNext() & 15);
        const float uv[4] = {c / 16.0f, 0.0f, (c + 1.0f) / 16.0f, 1.0f};
        AppendQuad(mesh, p, width * 0.5f, 0.3f, colour, uv);
    }
    m_tRainModel.CloseGroup("Rain");
    m_tRainModel.ComputeBounds();
}

void CQvnParams::BuildSnow()
{
    m_tSnowModel.LoadInto("Snow", "");
    CQvEModelResource* res = m_tSnowModel.GetResource();
    if (!res || res->m_tMesh.m_arrPositions.count)
        return;
    CQvESubModel& mesh = res->m_tMesh;
    for (uint32_t i = 0; i < kSnowQuads; ++i)
    {
        const CQvEVector3 p = RandomCubePoint();
        const float size = 0.01f * qvfx::Uniform() + 0.03f;
        const uint32_t colour = RandomGrey();
        const float cx = float(RandomNext() & 3) * 0.25f;
        const float cy = float(RandomNext() & 3) * 0.25f;
        const float uv[4] = {cx, cy, cx + 0.25f, cy + 0.25f};
        AppendQuad(mesh, p, size * 0.5f, size * 0.5f, colour, uv);
    }
    m_tSnowModel.CloseGroup("Snow");
    m_tSnowModel.ComputeBounds();
    CQvEShader snow;
    snow.LoadFromFile("Snow", "Snow");
    CQvETexture texture;
    texture.Load("snow", 0);
    qvfx::SetShaderTexture(snow, 0, texture);
    texture.Release();
    const float diffuse[4] = {0.9f, 0.9f, 0.95f, 1.0f};
    WriteModelConstant(m_tSnowModel, "g_vDiffuse", diffuse, 4);
}

void CQvnParams::WriteModelConstant(const CQvEModel& model, const char* name, const float* value, uint32_t floats)
{
    const CQvEModelResource* res = model.GetResource();
    if (!res)
        return;
    float padded[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::copy(value, value + std::min(floats, 4u), padded);
    for (const CQvEModelResource::IndexGroup& group : res->m_arrGroups)
    {
        CQvEShader shader(group.m_hShader.c_str());
        qvfx::WriteShaderConstant(shader, name, padded);
    }
}

void CQvnParams::ReInit()
{
    CQvE3DObject::ReInit();
    qvfx::CEffectRandomScope stream;
    const bool editor = qvfx::InObjectEditor();
    m_fRainFactor = m_fRainTarget = editor ? 1.0f : 0.0f;
    m_iLastRainMinute = 0;
    // Without presets the index is kept: there is nothing to read either way.
    if (m_arrLightParams.count && uint32_t(m_iCurrentLightParams) >= m_arrLightParams.count)
        m_iCurrentLightParams = 0;
    const LightParams* light = GetCurrent();

    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (light)
        if (CCameraFilter* filter = qvfx::FirstOf<CCameraFilter>(scene, false))
        {
            filter->m_fGrayNear = light->m_fGrayScale;
            filter->m_fContrast = light->m_fContrast;
            filter->m_fGrayFar = std::min(light->m_fGrayScale + 0.33f, 1.0f);
        }

    float total = 0.0f;
    for (const Boots& b : m_arrBoots)
        total += b.m_fProbability;
    for (Boots& b : m_arrBoots)
        b.m_fNormalized = total != 0.0f ? b.m_fProbability / total : 0.0f;

    if (g_pRenderContext)
        g_pRenderContext->m_uRenderFlags =
            (g_pRenderContext->m_uRenderFlags & ~0xF0000u) | ((m_uShaderMode & 15u) << 16);

    if (light && qvfx::MatchLoaded())
        ApplyToMatch(*light);
}

void CQvnParams::ApplyToMatch(const LightParams& light)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const bool day = light.m_bShadowMaps;
    qvfx::RemoveAllOfType(scene, CLensFlareInstance::s_iType);

    int32_t mode = 0;
    const bool camera = qvfx::MatchCamera(&mode);
    float azimuth = 0.86f;
    if (!camera || mode != 1)
    {
        azimuth = qvfx::Uniform() * 2.06f + 2.111f;
        if (day)
            azimuth -= std::numbers::pi_v<float>;
    }
    m_vLightDir = CQvEVector3(std::cos(kLightElevation) * std::cos(azimuth), std::sin(kLightElevation),
                              std::cos(kLightElevation) * std::sin(azimuth));

    if (day)
    {
        qvfx::RemoveAllOfType(scene, CNightShadows::s_iType);
        CLensFlareInstance::Create(scene, "lens_flares_day", CQvEVector3(35.0f, 50.0f, 0.0f));
    }
    else
    {
        if (CNightShadows* shadows = qvfx::FirstOf<CNightShadows>(scene, true))
        {
            shadows->m_arrCasters.SetCount(0);
            TQvEDArray<CQvE3DObject*> casters;
            if (qvfx::g_tMatchSceneHooks.shadowCasters)
                qvfx::g_tMatchSceneHooks.shadowCasters(casters);
            for (CQvE3DObject* caster : casters)
                shadows->AddCaster(caster);
        }
        CLensFlareInstance::Create(scene, "lens_flares_night", CQvEVector3(-25.0f, 30.0f, 50.0f));
        CLensFlareInstance::Create(scene, "lens_flares_night", CQvEVector3(-25.0f, 30.0f, -50.0f));
    }

    if (CQvE3DObject* pitch = FirstSolid(scene, CQvEScene::FindTypeByName("CAMPO")))
        BakeVertexLight(pitch, day, true);
    if (CQvE3DObject* stadium = FirstSolid(scene, CQvEScene::FindTypeByName("ESTADIO")))
    {
        BakeVertexLight(stadium, day, true);
        if (day)
            stadium->m_uObjectFlags &= ~0x1000u;
        else
            stadium->m_uObjectFlags |= 0x1000u;
    }

    qvfx::SetShaderContextFloat(qvfx::FindShaderContextVariable("g_fFogDistMin"), light.m_fFogMinDist);
    const float interval = light.m_fFogMaxDist - light.m_fFogMinDist;
    // Equal distances would divide by zero: no fog interval then.
    qvfx::SetShaderContextFloat(qvfx::FindShaderContextVariable("g_fFogDistIntervalInv"),
                                interval != 0.0f ? 1.0f / interval : 0.0f);

    CQvEModel ball = CQvEModel::Load("Balon.qom", "");
    const float emissive[4] = {light.m_tColorBall.r, light.m_tColorBall.g, light.m_tColorBall.b, light.m_tColorBall.a};
    WriteModelConstant(ball, "g_vEmissive", emissive, 4);
}

bool CQvnParams::FrameMove(float dt)
{
    CQvE3DObject::FrameMove(dt);
    const LightParams* light = GetCurrent();
    float clockSeconds = 0.0f;
    int32_t minute = 0;
    if (!qvfx::MatchClock(&clockSeconds, &minute) || !light)
    {
        m_hRainSound.Release();
        return false;
    }
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const bool editor = qvfx::InObjectEditor();

    // 1. Lights.
    if (scene)
    {
        scene->m_tFrameAmbient.r += light->m_tLightAmbient.r;
        scene->m_tFrameAmbient.g += light->m_tLightAmbient.g;
        scene->m_tFrameAmbient.b += light->m_tLightAmbient.b;
        CQvEShadowMap* shadowMap = dynamic_cast<CQvEShadowMap*>(scene->m_pShadowMapObject);
        if (g_tPostEffectSettings.m_iShadowQuality < 1 || !light->m_bShadowMaps || !shadowMap)
        {
            CQvERenderManager::Light sun;
            sun.m_uType = 3;
            sun.m_fColor[0] = light->m_tLightDir.r;
            sun.m_fColor[1] = light->m_tLightDir.g;
            sun.m_fColor[2] = light->m_tLightDir.b;
            sun.m_vDirection = m_vLightDir;
            CQvERenderManager::ForScene(scene)->m_arrLights.Append(sun);
        }
        else
        {
            shadowMap->m_vSunDir = m_vLightDir;
            shadowMap->m_vSunColor = CQvEVector3(light->m_tLightDir.r, light->m_tLightDir.g, light->m_tLightDir.b);
        }
    }

    // 2. The particles' clock.
    BuildWeatherModel(*light);
    const bool replay = qvfx::ReplayPlaying();
    const float clock = (editor || replay) ? qvfx::ApplicationTime() : clockSeconds;
    const float t = std::fmod(clock, 60.0f);
    WriteModelConstant(m_tRainModel, "g_fRainTime", &t, 1);
    WriteModelConstant(m_tSnowModel, "g_fRainTime", &t, 1);
    WriteModelConstant(m_tRainModel, "g_fDeltaTime", &dt, 1);
    WriteModelConstant(m_tSnowModel, "g_fDeltaTime", &dt, 1);

    // 3. Fog: thinner while it is dry.
    CQvEColor fog = light->m_tFogColor;
    if (light->m_fRain > 0.0f || light->m_fSnow > 0.0f)
        fog.a *= 0.5f + 0.5f * m_fRainFactor;
    const float fogValue[4] = {fog.r, fog.g, fog.b, fog.a};
    qvfx::SetShaderContextVector(qvfx::FindShaderContextVariable("g_colFog"), fogValue);

    // 4-5. The rain's strength follows a target drawn every 15 match minutes.
    MoveTowards(m_fRainFactor, dt / 15.0f, m_fRainTarget);
    if (minute >= m_iLastRainMinute + 15)
    {
        m_iLastRainMinute = minute;
        {
            qvfx::CEffectRandomScope stream;
            m_fRainTarget = float(RandomInt(0, 2)) * 0.5f;
        }
        if (light->m_fRain > 0.0f && g_pSoundManager)
            g_pSoundManager->PlaySound("thunder", 1.0f);
    }

    // 6. The rain's sound.
    if (light->m_fRain > 0.0f && g_pSoundManager)
    {
        if (m_tRainEffect.IsEmpty())
            m_tRainEffect.Load("rain_medium");
        g_pSoundManager->FadeLoopedSound(m_hRainSound, m_tRainEffect, m_fRainFactor, 0.05f);
    }
    return false;
}

void CQvnParams::RenderExtra()
{
    const LightParams* light = GetCurrent();
    if (!light)
        return;
    // The object editor draws without a match clock, so without FrameMove's build.
    BuildWeatherModel(*light);
    CQvEModel* model = light->m_fRain > 0.0f ? &m_tRainModel : light->m_fSnow > 0.0f ? &m_tSnowModel : nullptr;
    CQvEModelResource* res = model ? model->GetResource() : nullptr;
    if (!res || res->m_arrGroups.count == 0)
        return;
    if (CQvECamera* camera = qvfx::CurrentCamera())
    {
        const float fromUp = std::max(0.0f, -camera->GetDirection().y);
        WriteModelConstant(m_tRainModel, "g_fFromUp", &fromUp, 1);
    }
    const float factor = qvfx::InObjectEditor() ? 1.0f : m_fRainFactor;
    CQvEModelResource::IndexGroup& group = res->m_arrGroups[0];
    const uint32_t quads = group.m_uIndexCount / 6;
    const uint32_t n = VisibleQuads(quads, factor);
    if (n == 0)
        return;
    // Only the first n quads: the group is cut for this one draw.
    const CQvEModelResource::IndexGroup whole = group;
    group.m_uIndexCount = n * 6;
    group.m_uVertexCount = std::min(whole.m_uVertexCount, n * 4);
    const CQvEMatrix identity;
    model->Render(identity, nullptr, 1.0f, CQvEModel::DRAW_OPAQUE | CQvEModel::DRAW_BLENDING | CQvEModel::DRAW_NOW,
                  nullptr);
    group = whole;
}
