// What the floor draws every frame over its sections: the editor's tile
// selection, the moving quicksand, the beetles and god rays over lit tiles.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "editor/QvEObjectEditor.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorParams.h"
#include "editor/floor/QvEFloorSection.h"
#include "render/QvEBatchRender.h"
#include "render/QvERenderManager.h"
#include "render/QvEVertexBuffer.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"

namespace {

constexpr uint32_t kMaxQuadsPerRequest = 8192;
constexpr uint32_t kQuadLayout = QV_BATCH_POSITIONS | QV_BATCH_COLORS | 0x100;

uint32_t Mix(const CQvEColor& full, const CQvEColor& none, float highlight)
{
    if (highlight > 1.0f)
        return 0;
    const float t = std::max(highlight, 0.0f);
    return CQvEColor(none.r + (full.r - none.r) * t, none.g + (full.g - none.g) * t, none.b + (full.b - none.b) * t,
                     none.a + (full.a - none.a) * t)
        .ToARGB();
}

// The scene's directional light; straight down without one.
CQvEVector3 LightDirection()
{
    if (CQvERenderManager* manager = CQvERenderManager::ForScene(CQvEScene::s_pCurrent))
        for (const CQvERenderManager::Light& light : manager->m_arrLights)
            if (light.IsDirectional())
                return light.m_vDirection;
    return CQvEVector3(0.0f, -1.0f, 0.0f);
}

} // namespace

void CQvEFloor::Render()
{
    if (const CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent; editor && editor->IsSelected(this))
        DrawSelection();

    if (m_bQuicksandMoving || m_bQuicksandMoving != m_bQuicksandMovingDrawn)
    {
        m_bQuicksandMovingDrawn = m_bQuicksandMoving;
        AnimateQuicksand();
    }
    m_tBeetles.Render();
    DrawGodRays();
}

void CQvEFloor::AnimateQuicksand()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const SQvEArray2D<int16_t>& ripples = m_aRipples[2];
    if (!scene || ripples.CellCount() == 0)
        return;
    TQvEDArray<CQvE3DObject*> found;
    const int32_t c0 = m_aVisibleWindow[0], r0 = m_aVisibleWindow[1];
    scene->CollectObjectsOfTypeInBox(found, TileBox(c0, r0, m_aVisibleWindow[2] - c0 + 1, m_aVisibleWindow[3] - r0 + 1),
                                     CQvEFloorSection::s_iType);
    const int32_t maxU = static_cast<int32_t>(ripples.m_uCols) - 1, maxV = static_cast<int32_t>(ripples.m_uRows) - 1;
    auto cell = [&](int32_t u, int32_t v) {
        return static_cast<int32_t>(
            ripples.m_pCells[static_cast<size_t>(std::clamp(u, 0, maxU)) * ripples.m_uRows + std::clamp(v, 0, maxV)]);
    };
    for (CQvE3DObject* o : found)
    {
        auto* section = static_cast<CQvEFloorSection*>(o);
        CQvEModelResource* res = section->m_tRenderModel.GetResource();
        if (!section->m_bQuicksand || section->m_tModel != section->m_tRenderModel || !res || !res->m_pStreams)
            continue;
        const uint32_t n = std::min(section->m_arrRippleCells.count, res->m_tMesh.m_arrPositions.count);
        TQvEDArray<CQvEVector3> positions, normals;
        positions.SetCount(n);
        normals.SetCount(n);
        for (uint32_t j = 0; j < n; ++j)
        {
            const CQvEFloorSection::Tile& t = section->m_arrRippleCells[j];
            const int32_t u = t.m_uColumn, v = t.m_uRow;
            positions[j] = res->m_tMesh.m_arrPositions[j];
            const int32_t around[5] = {cell(u, v), cell(u - 1, v), cell(u + 1, v), cell(u, v + 1), cell(u, v - 1)};
            SampleLiquidSurface(positions[j], normals[j], around[0], around[1], around[2], around[3], around[4]);
            // A dry vertex of the section keeps its own normal: the sampler would stand it
            // straight up, and the grass around the pool would change its light as the pool moves.
            if (std::find(std::begin(around), std::end(around), 0x7FFF) != std::end(around) &&
                j < res->m_tMesh.m_arrNormals.count)
                normals[j] = res->m_tMesh.m_arrNormals[j];
        }
        if (n == 0)
            continue;
        res->m_pStreams->m_aStreams[CQvEVertexStreams::Positions].Fill(&positions[0], n * 12, true);
        res->m_pStreams->m_aStreams[CQvEVertexStreams::Normals].Fill(&normals[0], n * 12, true);
    }
}

void CQvEFloor::DrawSelection()
{
    const float t = CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->m_fTime : 0.0f;
    DrawTileQuads(m_tSelection.m_arrTiles, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f),
                  CQvEColor(1.0f, 0.753f, 0.627f, 0.85f + 0.15f * std::cos(6.2831855f * t)));
}

void CQvEFloor::DrawTileQuads(const TQvEDArray<CQvEFloorTileSelected>& tiles, const CQvEColor& full,
                              const CQvEColor& none)
{
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
    if (!batch || tiles.count == 0)
        return;
    const float h = m_vTileSize.x * 0.5f;
    for (uint32_t first = 0; first < tiles.count; first += kMaxQuadsPerRequest)
    {
        const uint32_t n = std::min(tiles.count - first, kMaxQuadsPerRequest);
        CQvEBatchGeometry* request = batch->AddToRender("floor_selected", n * 4, n * 6, kQuadLayout, false);
        request->m_fSortDepth = 1000.0f;
        for (uint32_t k = 0; k < n; ++k)
        {
            const CQvEFloorTileSelected& t = tiles[first + k];
            SQvEBatchVertex* v = &request->m_aVertices[k * 4];
            const CQvEFloorTile* tile = TileOf(m_tWalkGrid, t.m_iColumn, t.m_iRow);
            const uint32_t colour = Mix(full, none, t.m_fHighlight);
            if (!tile)
            {
                for (int i = 0; i < 4; ++i)
                    v[i] = SQvEBatchVertex{CQvEVector3(0.0f, 0.0f, 0.0f), colour, 0.0f, 0.0f};
                continue;
            }
            const float x = (static_cast<float>(t.m_iColumn) + 0.5f) * m_vTileSize.x + m_vFrom.x;
            const float z = (static_cast<float>(t.m_iRow) + 0.5f) * m_vTileSize.y + m_vFrom.y;
            const float y = tile->Height() + 0.33f + (tile->IsLava() ? 1.0f : 0.0f);
            v[0] = SQvEBatchVertex{CQvEVector3(x - h, y, z - h), colour, 0.0f, 0.0f};
            v[1] = SQvEBatchVertex{CQvEVector3(x - h, y, z + h), colour, 0.0f, 1.0f};
            v[2] = SQvEBatchVertex{CQvEVector3(x + h, y, z - h), colour, 1.0f, 0.0f};
            v[3] = SQvEBatchVertex{CQvEVector3(x + h, y, z + h), colour, 1.0f, 1.0f};
        }
    }
}

void CQvEFloor::DrawGodRays()
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    CQvEBatchRender* batch = CQvEBatchRender::Find("add");
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    if (!camera || !batch || !params || m_tTiles.CellCount() == 0)
        return;
    const CQvEVector3 eye = camera->GetWorldPosition();
    const CQvEVector3 u = camera->GetDirection();
    const CQvEVector3 light = LightDirection();
    // A light along the horizon casts no rays down onto the floor.
    if (light.y == 0.0f)
        return;
    const float g =
        std::clamp((m_fWallHeight + 15.0f - eye.y) / 15.0f, 0.0f, 1.0f) * std::clamp(-2.0f * u.y, 0.0f, 1.0f);
    if (g <= 0.0f)
        return;
    CQvEConvexoide2 view;
    view.BuildFrustum(eye, u, camera->GetUp(), camera->GetRight(), 0.0f, 30.0f, camera->m_fTanHalfFovH,
                      camera->m_fTanHalfFovV);
    view.ClipByBox(m_tFloorBox);
    if (view.m_arrPoints.count == 0)
        return;
    CQvEBox bounds = CQvEBox::FromVolumePoints(view);
    bounds.min.x = std::max(bounds.min.x, eye.x - 20.0f);
    bounds.min.z = std::max(bounds.min.z, eye.z - 20.0f);
    bounds.max.x = std::min(bounds.max.x, eye.x + 20.0f);
    bounds.max.z = std::min(bounds.max.z, eye.z + 20.0f);
    if (bounds.min.x > bounds.max.x || bounds.min.z > bounds.max.z)
        return;
    int32_t c0, r0, c1, r1;
    WorldToTile(bounds.min, c0, r0);
    WorldToTile(bounds.max, c1, r1);
    CQvEVector3 n(u.z, 0.0f, -u.x);
    const float nl = std::sqrt(n.x * n.x + n.z * n.z);
    n = nl > 0.0f ? n / nl : CQvEVector3(1.0f, 0.0f, 0.0f);
    const float k = std::fabs(m_fWallHeight / light.y);
    const CQvEVector3 ray = CQvEVector3(light.x, -light.y, light.z) * k;
    const CQvEVector3 side = n * 0.2f;
    const float rayLength = std::sqrt(ray.LengthSq());
    for (int32_t c = c0; c <= c1; ++c)
        for (int32_t r = r0; r <= r1; ++r)
        {
            if (!ClampedTile(m_tTiles, c, r).IsLit())
                continue;
            const CQvEVector3 p((static_cast<float>(c) + 0.5f) * m_vTileSize.x + m_vFrom.x, 0.0f,
                                (static_cast<float>(r) + 0.5f) * m_vTileSize.y + m_vFrom.y);
            // Distance from the eye to the ray's line through P.
            const CQvEVector3 d = eye - p;
            float distance = std::sqrt(d.LengthSq());
            if (rayLength > 0.0f)
            {
                const CQvEVector3 along = ray / rayLength;
                const float m = d.x * along.x + d.y * along.y + d.z * along.z;
                distance = std::sqrt(std::max((d - along * m).LengthSq(), 0.0f));
            }
            const float w = std::clamp((distance - 7.5f) * 0.2f, 0.0f, 1.0f) * g;
            if (w <= 0.0f)
                continue;
            const CQvEColor& gc = params->m_tGodRayColour;
            const uint32_t colour = CQvEColor(gc.r * w, gc.g * w, gc.b * w, 1.0f).ToARGB();
            CQvEBatchGeometry* request = batch->AddToRender("floor_godrays", 4, 6, kQuadLayout, false);
            request->m_aVertices[0] = SQvEBatchVertex{p + side + ray * 10.0f, colour, 1.0f, 0.5f};
            request->m_aVertices[1] = SQvEBatchVertex{p + n, 0, 1.0f, 0.5f};
            request->m_aVertices[2] = SQvEBatchVertex{p + ray * 10.0f - side, colour, 0.0f, 0.5f};
            request->m_aVertices[3] = SQvEBatchVertex{p - n, 0, 0.0f, 0.5f};
        }
}
