// The beetles' four passes: crawling beetles drawn into a tileable sprite
// target, the carpet laid over the floor sections under the sources, the
// wall beetles fed by a depth map of the sources, and beetle sprites around
// every source.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "editor/QvEShaderValues.h"
#include "editor/floor/QvEBeetles.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorSection.h"
#include "editor/floor/QvEWallSection.h"
#include "effects/QvEParticleParams.h"
#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/QvEPostProcess.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"

namespace {

constexpr uint32_t kColourUv = QV_BATCH_POSITIONS | QV_BATCH_COLORS | 0x100;
constexpr uint32_t kNormalColourUv = QV_BATCH_POSITIONS | QV_BATCH_NORMALS | QV_BATCH_COLORS | 0x100;

// Fewer beetles and sprites: low environment quality, or "/O" with any value but "1".
bool Reduced()
{
    const char* option = g_tPostEffectSettings.m_szOptionO;
    return g_tPostEffectSettings.m_iEnvironmentQuality <= 1 || (option[0] && std::strcmp(option, "1") != 0);
}

void ImageRect(int32_t image, float out[4])
{
    out[0] = out[1] = 0.0f;
    out[2] = out[3] = 1.0f;
    const CQvEParticleParams* params = CQvEParticleParams::GetCurrent();
    if (!params || image < 0 || static_cast<uint32_t>(image) >= params->m_arrImages.count)
        return;
    const CQvEBox2& r = params->m_arrImages[static_cast<uint32_t>(image)].m_tTexCoords;
    out[0] = r.min.x;
    out[1] = r.min.y;
    out[2] = r.max.x;
    out[3] = r.max.y;
}

float SceneTime() { return CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->m_fTime : 0.0f; }

float Dot(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

void CQvEBeetles::Render()
{
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
    CQvED3DDevice* device = g_pQvED3DDevice;
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!m_uActive || !batch || !device || !device->GetDevice() || !camera || !scene || !m_pFloor)
        return;
    const CQvEParticleParams* params = CQvEParticleParams::GetCurrent();
    CQvETexture atlas;
    if (params && !params->m_tAtlas.IsEmpty())
        atlas = params->m_tAtlas;
    else
        atlas.Load("Particles", 0);
    float beetleRect[4], glowRect[4];
    ImageRect(m_iBeetleImage, beetleRect);
    ImageRect(m_iGlowImage, glowRect);
    const bool reduced = Reduced();
    const float t = SceneTime();

    // 1. The sprite texture: crawling beetles, wrapped at the target's edges.
    if (CQvEShaderResource* shader = m_atCarpetShaders[1].GetResource())
        SetShaderTexture(*shader, 0, atlas);
    if (m_tSpriteTarget.IsNull())
        Init();
    if (!m_tSpriteTarget.IsNull())
    {
        CQvERenderTargetHandle target = m_tSpriteTarget;
        const CQvETexture texture = target.Acquire();
        uint32_t width = 0, height = 0, bits = 0, mips = 0;
        double bytes = 0.0;
        bool cube = false;
        texture.GetInfo(width, height, bits, mips, bytes, cube);
        CQvERenderTargetScope scope;
        scope.Begin(texture, 0, 7, true);
        device->Clear(0);
        const uint32_t first = batch->GetQueue().count;
        const uint32_t n = reduced ? static_cast<uint32_t>(m_arrBeetles.count) >> 2 : m_arrBeetles.count;
        const float w = static_cast<float>(std::max(width, 1u)), h = static_cast<float>(std::max(height, 1u));
        for (uint32_t k = 0; k < n; ++k)
        {
            const Beetle& b = m_arrBeetles[k];
            const float angle = b.m_fAngularSpeed * t;
            const float x = b.m_fCentreX + b.m_fRadius * std::cos(angle);
            const float y = b.m_fCentreY + b.m_fRadius * std::sin(angle);
            const float half = b.m_fSize * w * 0.25f;
            const uint32_t value = static_cast<uint32_t>(255.0f * static_cast<float>(k) / 200.0f);
            const uint32_t colour = 0xFF000000u | value << 16 | value << 8 | value;
            for (int32_t dx = -1; dx <= 1; ++dx)
                for (int32_t dy = -1; dy <= 1; ++dy)
                {
                    const float ox = static_cast<float>(dx) * w, oy = static_cast<float>(dy) * h;
                    const float rect[4] = {x - half + ox, y - half + oy, x + half + ox, y + half + oy};
                    // Only the copies that reach into the target.
                    if (rect[2] < 0.0f || rect[0] > w || rect[3] < 0.0f || rect[1] > h)
                        continue;
                    batch->AddScreenQuad(rect, beetleRect, m_atCarpetShaders[1], colour);
                }
        }
        // Only the target's own quads: what the frame queued before is drawn at its own flush.
        batch->BatchRender(first, CQvEMatrix(), 0xFFFFFFFFu);
        scope.End();
        target.ReleaseOwnership();
    }

    // 2. The carpet: the sections under the sources, white with the coverage as alpha.
    const CQvEVector3 eye = camera->GetWorldPosition(), forward = camera->GetDirection();
    if (g_tPostEffectSettings.m_iEnvironmentQuality >= 1)
    {
        m_arrFoundSections.SetCount(0);
        scene->CollectObjectsOfTypeInBox(m_arrFoundSections, m_tBounds, CQvEFloorSection::s_iType);
        const Grid& grid = Output();
        for (CQvE3DObject* o : m_arrFoundSections)
        {
            auto* section = static_cast<CQvEFloorSection*>(o);
            const CQvEModelResource* res = section->m_tRenderModel.GetResource();
            const uint32_t n = std::min(section->m_arrRippleCells.count, res ? res->m_tMesh.m_arrPositions.count : 0);
            const uint32_t indices = std::min(static_cast<uint32_t>(std::max(section->m_iRippleIndexCount, 0)),
                                              res ? res->m_tMesh.m_arrIndices.count : 0);
            if (n == 0 || indices == 0 || grid.m_uColumns == 0)
                continue;
            bool visible = false;
            std::vector<uint32_t> colours(n);
            std::vector<CQvEVector2> uvs(n);
            for (uint32_t k = 0; k < n; ++k)
            {
                const CQvEFloorSection::Tile& t = section->m_arrRippleCells[k];
                const int32_t c = t.m_uColumn / 2, r = t.m_uRow / 2;
                const uint32_t i =
                    static_cast<uint32_t>(std::clamp(c - m_aOrigin[0], 0, static_cast<int32_t>(grid.m_uColumns) - 1));
                const uint32_t j =
                    static_cast<uint32_t>(std::clamp(r - m_aOrigin[1], 0, static_cast<int32_t>(grid.m_uRows) - 1));
                const Cell& cell = grid.At(i, j);
                const uint32_t code =
                    m_pFloor
                        ->ClampedTile(m_pFloor->m_tWalkGrid.CellCount() ? m_pFloor->m_tWalkGrid : m_pFloor->m_tTiles, c,
                                      r)
                        .HeightCode();
                const uint32_t alpha = code < cell.m_uLowest || code > cell.m_uHighest ? 0u : cell.m_uCoverage;
                visible = visible || alpha != 0;
                colours[k] = alpha << 24 | 0xFFFFFFu;
                uvs[k] = CQvEVector2(cell.m_fX * m_fTextureScale, cell.m_fZ * m_fTextureScale);
            }
            if (!visible)
                continue;
            CQvEToRender* item =
                batch->AddToRender(m_atCarpetShaders[2], n, indices, kNormalColourUv, &res->m_tMesh.m_arrIndices[0]);
            item->m_fSortDepth = Dot(section->m_vCentre - eye, forward);
            for (uint32_t k = 0; k < n; ++k)
            {
                item->m_pPositions[k] = res->m_tMesh.m_arrPositions[k] + CQvEVector3(0.0f, 0.1f, 0.0f);
                item->m_pNormals[k] =
                    k < res->m_tMesh.m_arrNormals.count ? res->m_tMesh.m_arrNormals[k] : CQvEVector3(0.0f, 1.0f, 0.0f);
                item->m_pColors[k] = colours[k];
                item->m_pUV[0][k] = uvs[k];
            }
        }
        // Drawn with the frame's batch, after the floor's own sections, sorted by their depth.
    }

    // 3. The walls near the sources, fed by the sources' depths between the nearest and farthest.
    if (device->m_tCaps.PixelShaderVersion >= 0xFFFF0300u && !m_tDepthTarget.IsNull())
    {
        float dmin = QV_FLOAT_MAX, dmax = -QV_FLOAT_MAX;
        for (int32_t k = 0; k < 8; ++k)
        {
            const CQvEVector3 corner((k & 1) ? m_tBounds.max.x : m_tBounds.min.x,
                                     (k & 2) ? m_tBounds.max.y : m_tBounds.min.y,
                                     (k & 4) ? m_tBounds.max.z : m_tBounds.min.z);
            const float d = Dot(corner - eye, forward);
            dmin = std::min(dmin, d);
            dmax = std::max(dmax, d);
        }
        const float scale = dmax > dmin ? 1.0f / (dmax - dmin) : 1.0f;
        CQvERenderTargetHandle target = m_tDepthTarget;
        const CQvETexture depth = target.Acquire();
        {
            CQvERenderTargetScope scope;
            scope.Begin(depth, 0, 15, true);
            device->Clear(0x00FF00FFu);
            const uint32_t first = batch->GetQueue().count;
            for (const BeetleGroup& g : m_arrGroups)
            {
                const float a = std::clamp((Dot(g.m_vPosition - eye, forward) - dmin) * scale, 0.0f, 1.0f);
                const uint32_t v = static_cast<uint32_t>(std::lround(a * 255.0f));
                const uint32_t colour = v << 24 | v << 16 | v << 8 | v;
                batch->AddBillboard(g.m_vPosition, 2.0f * g.m_fRadius, m_atWallShaders[0], glowRect, colour, -1.0f);
                batch->AddBillboard(g.m_vPosition, 2.0f * g.m_fRadius, m_atWallShaders[1], glowRect, colour, -1.0f);
            }
            batch->BatchRender(first, CQvEMatrix(), 0xFFFFFFFFu);
            scope.End();
        }
        target.ReleaseOwnership();
        if (CQvEShaderResource* wall = m_atWallShaders[2].GetResource())
        {
            SetShaderTexture(*wall, 0, atlas);
            SetShaderTexture(*wall, 1, depth);
            WriteShaderConstant(*wall, "g_fShiftY", m_fShift);
            WriteShaderConstant(*wall, "g_fDistMin", dmin);
            WriteShaderConstant(*wall, "g_fDistScale", scale);
        }
        m_arrFoundSections.SetCount(0);
        scene->CollectObjectsOfTypeInBox(m_arrFoundSections, m_tBounds, CQvEWallSection::s_iType);
        // Queued with the frame's batch, just in front of the walls' own draws, so that the
        // walls do not cover them again.
        for (CQvE3DObject* o : m_arrFoundSections)
        {
            batch->AddObject(o, 1.0f, 3);
            CQvEToRender& request = batch->GetRequest(batch->GetQueue().count - 1);
            request.m_hShader = m_atWallShaders[2];
            request.m_fSortDepth -= 0.01f;
        }
    }

    // 4. Sprites around every source, standing on the walk grid.
    const uint32_t m = reduced ? m_arrSprites.count >> 2 : m_arrSprites.count;
    if (m > 0 && m_arrGroups.count > 0)
    {
        for (uint32_t k = 0; k < m; ++k)
        {
            BeetleSprite& s = m_arrSprites[k];
            const float angle = s.m_fAngularSpeed * t;
            s.m_fCurrentX = s.m_fCentreX + s.m_fRadius * std::cos(angle);
            s.m_fCurrentZ = s.m_fCentreZ + s.m_fRadius * std::sin(angle);
        }
        const CQvEShader& material =
            params && !params->m_tMaterial.IsEmpty() ? params->m_tMaterial : m_atCarpetShaders[2];
        const uint32_t quads = m_arrGroups.count * m;
        batch->ReserveQuadIndices(quads * 6);
        CQvEToRender* item =
            batch->AddToRender(material, quads * 4, quads * 6, kNormalColourUv, batch->GetQuadIndices().data);
        item->m_fSortDepth = 500.0f;
        const CQvEVector3 right = camera->GetRight() * 0.5f, up = camera->GetUp() * 0.5f;
        uint32_t v = 0;
        for (const BeetleGroup& g : m_arrGroups)
            for (uint32_t k = 0; k < m; ++k)
            {
                const BeetleSprite& s = m_arrSprites[k];
                const float size = s.m_fSize;
                CQvEVector3 p(g.m_vPosition.x + g.m_fRadius * s.m_fCurrentX, g.m_vPosition.y + size * 0.5f,
                              g.m_vPosition.z + g.m_fRadius * s.m_fCurrentZ);
                m_pFloor->PlacePointOnFloor(p, g.m_vPosition, g.m_fRadius * s.m_fRadius);
                const CQvEVector3 corners[4] = {p + (-right - up) * size, p + (-right + up) * size,
                                                p + (right - up) * size, p + (right + up) * size};
                const float uv[4][2] = {{beetleRect[0], beetleRect[3]},
                                        {beetleRect[0], beetleRect[1]},
                                        {beetleRect[2], beetleRect[3]},
                                        {beetleRect[2], beetleRect[1]}};
                for (int32_t i = 0; i < 4; ++i, ++v)
                {
                    item->m_pPositions[v] = corners[i];
                    item->m_pNormals[v] = -forward;
                    item->m_pColors[v] = 0xFFFFFFFFu;
                    item->m_pUV[0][v] = CQvEVector2(uv[i][0], uv[i][1]);
                }
            }
    }
}
