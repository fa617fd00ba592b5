#include "match/view/QvStadiumModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/textures/QvETexture.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModelResource.h"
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
    ReadGlowMargin();
    if (m_fGlowMargin >= 0.5f)
        return;
    float rect[4] = {s_aGlowRect[0], s_aGlowRect[1], s_aGlowRect[2], s_aGlowRect[3]};
    float drawn = size;
    // The additive sprite's clear border adds nothing; on a software renderer every pixel of it costs.
    const CQvED3DDevice* device = g_pQvED3DDevice;
    if (m_fGlowMargin > 0.0f && depth > 0.0f && device && camera->m_fTanHalfFovV > 0.0f)
    {
        const float pixels = size * float(device->m_tBackBufferDesc.Height) * 0.5f / (camera->m_fTanHalfFovV * depth);
        if (pixels >= m_fGlowCellTexels)
        {
            const float du = (rect[2] - rect[0]) * m_fGlowMargin, dv = (rect[3] - rect[1]) * m_fGlowMargin;
            rect[0] += du;
            rect[2] -= du;
            rect[1] += dv;
            rect[3] -= dv;
            drawn = size * (1.0f - 2.0f * m_fGlowMargin);
        }
    }
    batch->AddBillboard(position, drawn, m_hGlowShader, rect, GlowColour(depth, size, rgb, fade), -1.0f);
}

float CQvStadiumModel::ClearMargin(const uint32_t* argb, int width, int height, int pitch, const float rect[4])
{
    if (!argb || width <= 0 || height <= 0 || pitch < width)
        return 0.0f;
    const float x0 = rect[0] * float(width), x1 = rect[2] * float(width);
    const float y0 = rect[1] * float(height), y1 = rect[3] * float(height);
    if (!(x1 > x0) || !(y1 > y0) || x1 - x0 > float(width) || y1 - y0 > float(height))
        return 0.0f;
    // A texel is read wrapped or clamped at the image's edges, whichever the sampler does.
    const auto lit = [&](int i, int j) {
        const int wi = ((i % width) + width) % width, wj = ((j % height) + height) % height;
        const int ci = std::clamp(i, 0, width - 1), cj = std::clamp(j, 0, height - 1);
        return (argb[size_t(wj) * size_t(pitch) + size_t(wi)] >> 24) != 0 ||
               (argb[size_t(cj) * size_t(pitch) + size_t(ci)] >> 24) != 0;
    };
    // Texel i (its centre at i + 0.5) is read by the filter from i - 0.5 to i + 1.5.
    float u0 = QV_FLOAT_MAX, u1 = -QV_FLOAT_MAX, v0 = QV_FLOAT_MAX, v1 = -QV_FLOAT_MAX;
    for (int j = int(std::floor(y0)) - 1; j <= int(std::ceil(y1)); ++j)
    {
        if (float(j) + 1.5f <= y0 || float(j) - 0.5f >= y1)
            continue;
        for (int i = int(std::floor(x0)) - 1; i <= int(std::ceil(x1)); ++i)
        {
            if (float(i) + 1.5f <= x0 || float(i) - 0.5f >= x1 || !lit(i, j))
                continue;
            u0 = std::min(u0, float(i) - 0.5f);
            u1 = std::max(u1, float(i) + 1.5f);
            v0 = std::min(v0, float(j) - 0.5f);
            v1 = std::max(v1, float(j) + 1.5f);
        }
    }
    if (u0 > u1)
        return 0.5f;
    const float across = std::min(std::max(0.0f, u0 - x0), std::max(0.0f, x1 - u1)) / (x1 - x0);
    const float down = std::min(std::max(0.0f, v0 - y0), std::max(0.0f, y1 - v1)) / (y1 - y0);
    return std::min(across, down);
}

void CQvStadiumModel::ReadGlowMargin()
{
    if (m_bGlowMarginRead)
        return;
    // Until the texture is built the glow is drawn whole.
    plat::IDirect3DBaseTexture9* base = m_hGlowShader.m_tTexture.GetBuiltTexture();
    if (!base)
        return;
    m_bGlowMarginRead = true;
    if (base->GetType() != plat::D3DRTYPE_TEXTURE)
        return;
    auto* texture = static_cast<plat::IDirect3DTexture9*>(base);
    plat::D3DSURFACE_DESC desc{};
    if (FAILED(texture->GetLevelDesc(0, &desc)) || desc.Format != plat::D3DFMT_A8R8G8B8)
        return;
    plat::D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, plat::D3DLOCK_READONLY)) || !locked.pBits)
        return;
    m_fGlowMargin = ClearMargin(static_cast<const uint32_t*>(locked.pBits), int(desc.Width), int(desc.Height),
                                locked.Pitch / 4, s_aGlowRect);
    texture->UnlockRect(0);
    m_fGlowCellTexels = std::max((s_aGlowRect[2] - s_aGlowRect[0]) * float(desc.Width),
                                 (s_aGlowRect[3] - s_aGlowRect[1]) * float(desc.Height));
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
