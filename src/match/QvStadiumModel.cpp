#include "match/QvStadiumModel.h"

#include <algorithm>
#include <cstring>

#include "render/QvEBatchRender.h"
#include "render/QvETexture.h"
#include "scene/QvECamera.h"
#include "scene/QvEModelResource.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "stadium/QvnParams.h"

int32_t CQvStadiumModel::s_iType = -1;

const CQvEVector3 CQvStadiumModel::s_aGlowPositions[6] = {{25, 30, 50},   {-25, 30, 50},  {25, 30, -50},
                                                          {-25, 30, -50}, {-25, 30, -16}, {-25, 30, 16}};
const float CQvStadiumModel::s_aGlowRect[4] = {0.5f, 0.25f, 0.625f, 0.5f};

// The scene's game parameters, made when the scene has none.
CQvnParams* CQvStadiumModel::SceneParams()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || CQvnParams::s_iType < 0)
        return nullptr;
    const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(CQvnParams::s_iType);
    if (list && list->count)
        return dynamic_cast<CQvnParams*>((*list)[0]);
    CQvEGenericObject* created = scene->CreateObject(CQvnParams::s_iType);
    if (created)
        scene->InsertInContainer(created);
    return dynamic_cast<CQvnParams*>(created);
}

CQvStadiumModel::CQvStadiumModel()
{
    CQvETexture texture;
    texture.Load("Particles", 0);
    m_hGlowShader = CQvEShader::CreateFromTextureT(texture, 5, 2, 1);
    // The handle keeps its own reference to the texture.
    texture.Release();
    m_hGlowShader.m_uPassFlags = 4;
    m_fGlowFade = 1.0f;
}

CQvStadiumModel::~CQvStadiumModel() = default;

void CQvStadiumModel::Render()
{
    CQvnParams* params = SceneParams();
    if (!params || params->m_iCurrentLightParams < 0 ||
        uint32_t(params->m_iCurrentLightParams) >= params->m_arrLightParams.count)
        return;
    const CQvnParams::LightParams& light = params->m_arrLightParams[uint32_t(params->m_iCurrentLightParams)];
    const uint32_t rgb = light.m_tLightGlows.ToARGB() & 0x00FFFFFFu;
    if (rgb == 0)
        return;
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    const float height = camera ? camera->GetWorldPosition().y : 0.0f;
    m_fGlowFade = std::clamp(1.0f - height * 0.0125f, 0.0f, 1.0f);
    for (const CQvEVector3& p : s_aGlowPositions)
        DrawGlow(p, light.m_fGlowsSize, rgb, m_fGlowFade);
}

uint32_t CQvStadiumModel::GlowColour(float depth, float size, uint32_t rgb, float fade)
{
    float k = size != 0.0f ? depth / size : 0.0f;
    k = std::clamp(k, 0.0f, 1.0f);
    const uint32_t alpha = uint32_t(std::clamp(int(k * fade * 255.0f), 0, 255));
    return alpha << 24 | (rgb & 0x00FFFFFFu);
}

void CQvStadiumModel::DrawGlow(const CQvEVector3& position, float size, uint32_t rgb, float fade)
{
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (!batch || !camera)
        return;
    const CQvEVector3 d = position - camera->GetWorldPosition();
    const CQvEVector3 view = camera->GetDirection();
    const float depth = view.x * d.x + view.y * d.y + view.z * d.z;
    batch->AddBillboard(position, size, m_hGlowShader, s_aGlowRect, GlowColour(depth, size, rgb, fade), -1.0f);
}

void CQvStadiumModel::EmptyModel(CQvEModel& model)
{
    CQvEModelResource* res = model.GetResource();
    if (!res)
        return;
    res->ReleaseStreams();
    res->m_tMesh.Clear();
    res->m_arrGroups.SetCount(0);
    while (res->m_arrChildren.count)
        res->RemoveChild(res->m_arrChildren.count - 1, false);
    res->m_tTrees.DeleteBoxTree();
    res->m_tTrees.DeleteBallTree();
    res->m_uFlags &= ~(0x00800000u | 0x01000000u);
}

const char* CQvStadiumModel::PitchModelForLevel(int32_t level)
{
    static const char* const kModels[] = {"Campo_0_A.qom", "Campo_1_A.qom", "Campo_2_A.qom",
                                          "Campo_3_A.qom", "Campo_4_A.qom", "Campo_5_A.qom"};
    return level >= 0 && level <= 5 ? kModels[level] : kModels[3];
}

bool CQvStadiumModel::KeepsStandParts(const CQvEString* grass, uint32_t count)
{
    for (int32_t n = 0; n <= 4; ++n)
    {
        char digits[3] = {'0', char('0' + n), 0};
        for (uint32_t i = 0; i < count; ++i)
            if (std::strstr(grass[i].c_str(), digits))
                return n <= 1;
    }
    return false;
}

CQvEString CQvStadiumModel::BaseName(const CQvEString& name)
{
    CQvEString base = name;
    base.StripPath();
    base.RemoveExtension();
    return base;
}
