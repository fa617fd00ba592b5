// The floor's per-frame update: the tiles the camera sees, the quicksand
// ripples, the beetles, the ambient effects of the floor textures, the walk
// grid with the blockers stamped in, the sections' detail and, after
// construction, device resets and edits, the colour map.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/QvECrc32.h"
#include "editor/QvEObjectEditor.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorParams.h"
#include "editor/floor/QvEFloorSection.h"
#include "editor/floor/QvEWallSection.h"
#include "effects/QvEEffectResource.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "scene/QvECamera.h"
#include "scene/QvEObjectContainer.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"

namespace {

constexpr int16_t kDry = 0x7FFF;
constexpr uint32_t kBlock = 64;

float UnitRandom() { return static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f; }

// The camera's view from 0 to 30 units ahead, clipped by the box; false without a camera.
bool ClippedView(const CQvEBox& box, CQvEConvexoide2& out)
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (!camera)
        return false;
    camera->Update();
    out.m_arrPlanes.SetCount(0);
    out.BuildFrustum(camera->GetWorldPosition(), camera->GetDirection(), camera->GetUp(), camera->GetRight(), 0.0f,
                     30.0f, camera->m_fTanHalfFovH, camera->m_fTanHalfFovV);
    out.ClipByBox(box);
    return true;
}

} // namespace

bool CQvEFloor::FrameMove(float dt)
{
    if (m_bFirstFrame)
    {
        m_bFirstFrame = false;
        BakeColourMap();
        RefreshWater();
        m_tBeetles.Init();
        m_tBeetles.FindImages("BEETLE", "glow");
    }
    UpdateVisibleWindow();
    UpdateRipples(dt);
    if (!CQvEObjectEditor::s_pCurrent)
        m_tBeetles.Update();
    UpdateAmbientEffects(dt);
    m_fWalkRefreshTimer += dt;
    if (m_bWalkRefresh || m_fWalkRefreshTimer > 1.0f)
    {
        m_bWalkRefresh = false;
        m_fWalkRefreshTimer = 0.0f;
        RefreshWalkGrid();
        ChooseSectionDetail();
    }
    return false;
}

void CQvEFloor::UpdateVisibleWindow()
{
    if (m_tTiles.CellCount() == 0 || !ClippedView(m_tFloorBox, m_tFootprint))
        return;
    if (m_tFootprint.m_arrPoints.count == 0)
        return;
    const CQvEBox bounds = CQvEBox::FromVolumePoints(m_tFootprint);
    WorldToTile(bounds.min, m_aVisibleWindow[0], m_aVisibleWindow[1]);
    WorldToTile(bounds.max, m_aVisibleWindow[2], m_aVisibleWindow[3]);
}

void CQvEFloor::UpdateRipples(float dt)
{
    if (!m_bRippleActive && !m_bRippleStep)
        return;
    const int32_t cols = static_cast<int32_t>(m_aRipples[0].m_uCols),
                  rows = static_cast<int32_t>(m_aRipples[0].m_uRows);
    if (cols == 0 || rows == 0 || m_aRipples[1].m_uCols != m_aRipples[0].m_uCols ||
        m_aRipples[2].m_uCols != m_aRipples[0].m_uCols)
    {
        m_bRippleStep = false;
        return;
    }
    const int32_t tileCols = static_cast<int32_t>(m_tTiles.m_uCols), tileRows = static_cast<int32_t>(m_tTiles.m_uRows);
    const int32_t i0 = 2 * std::max(m_aVisibleWindow[0] - 6, 0), j0 = 2 * std::max(m_aVisibleWindow[1] - 6, 0);
    const int32_t i1 = std::min(2 * std::min(m_aVisibleWindow[2] + 6, tileCols - 1) + 1, cols - 1);
    const int32_t j1 = std::min(2 * std::min(m_aVisibleWindow[3] + 6, tileRows - 1) + 1, rows - 1);
    SQvEArray2D<int16_t>& a = m_aRipples[m_uRippleBuffer ? 0 : 1];
    SQvEArray2D<int16_t>& b = m_aRipples[m_uRippleBuffer ? 1 : 0];
    SQvEArray2D<int16_t>& out = m_aRipples[2];
    auto at = [rows](SQvEArray2D<int16_t>& g, int32_t i, int32_t j) -> int16_t& {
        return g.m_pCells[static_cast<size_t>(i) * rows + j];
    };
    for (int32_t i = i0; i <= i1; ++i)
        for (int32_t j = j0; j <= j1; ++j)
            if (at(a, i, j) != kDry)
                at(out, i, j) = static_cast<int16_t>(static_cast<float>(at(b, i, j)) * m_fRipplePhase +
                                                     static_cast<float>(at(a, i, j)) * (1.0f - m_fRipplePhase));
    m_fRipplePhase += 10.0f * dt;
    if (m_fRipplePhase >= 1.0f)
    {
        m_fRipplePhase = 0.0f;
        m_bQuicksandMoving = false;
        int32_t largest = INT_MIN;
        for (int32_t i = i0; i <= i1; ++i)
            for (int32_t j = j0; j <= j1; ++j)
            {
                int16_t& cell = at(a, i, j);
                if (cell == kDry)
                    continue;
                const int16_t n[4] = {at(b, std::max(i - 1, 0), j), at(b, std::min(i + 1, cols - 1), j),
                                      at(b, i, std::max(j - 1, 0)), at(b, i, std::min(j + 1, rows - 1))};
                if (n[0] == kDry || n[1] == kDry || n[2] == kDry || n[3] == kDry)
                    continue;
                const int32_t v = (n[0] + n[1] + n[2] + n[3]) / 2 - cell;
                const bool quicksand =
                    m_tTiles.m_pCells[static_cast<size_t>(i / 2) * m_tTiles.m_uRows + j / 2].IsQuicksand();
                const int32_t damped = v - (v >> (quicksand ? 2 : 5));
                // Kept off the dry mark.
                cell = static_cast<int16_t>(std::clamp(damped, -32767, 32766));
                largest = std::max(largest, static_cast<int32_t>(cell));
                if (quicksand && cell > 0)
                    m_bQuicksandMoving = true;
            }
        m_bRippleActive = largest > 0;
        m_uRippleBuffer ^= 1;
    }
    m_bRippleStep = false;
}

void CQvEFloor::UpdateAmbientEffects(float dt)
{
    m_fAmbientCountdown -= dt;
    if (m_fAmbientCountdown > 0.0f)
        return;
    m_fAmbientCountdown = 0.5f + 0.5f * UnitRandom();
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    if (!camera || !params || m_tTiles.CellCount() == 0)
        return;
    const CQvEVector3 eye = camera->GetWorldPosition();
    const CQvEBox around(eye - CQvEVector3(15.0f, 15.0f, 15.0f), eye + CQvEVector3(15.0f, 15.0f, 15.0f));
    if (!around.Intersects(g_tSceneWorldBox))
        return;
    const float x = around.min.x + 30.0f * UnitRandom();
    const float z = around.min.z + 30.0f * UnitRandom();
    int32_t c = 0, r = 0;
    WorldToTile(CQvEVector3(x, 0.0f, z), c, r);
    const CQvEFloorTile& tile = ClampedTile(m_tTiles, c, r);
    if (!tile.HasFloor() || tile.Texture() >= params->m_arrTexs.count)
        return;
    const TQvEDArray<CQvEResourcePtr>& effects = params->m_arrTexs[tile.Texture()].m_arrEffects;
    if (const CQvEResourcePtr* chosen = RandomElement(effects); chosen && chosen->Get())
        CQvEEffect(chosen->Get()->GetName().c_str()).CreateInstance(nullptr, CQvEVector3(x, tile.Height(), z));
}

void CQvEFloor::RefreshWalkGrid()
{
    if (m_tTiles.CellCount() == 0)
        return;
    if (m_tWalkGrid.m_uCols != m_tTiles.m_uCols || m_tWalkGrid.m_uRows != m_tTiles.m_uRows)
        m_tWalkGrid = m_tTiles;
    const int32_t rows = static_cast<int32_t>(m_tTiles.m_uRows);
    const int32_t c0 = m_aVisibleWindow[0], r0 = m_aVisibleWindow[1];
    const int32_t c1 = std::max(m_aVisibleWindow[2], c0), r1 = std::max(m_aVisibleWindow[3], r0);
    for (int32_t c = c0; c < c1; ++c)
        for (int32_t r = r0; r < r1; ++r)
            m_tWalkGrid.m_pCells[static_cast<size_t>(c) * rows + r] =
                m_tTiles.m_pCells[static_cast<size_t>(c) * rows + r];
    bool stamped = false;
    for (SFloorBlocker& b : m_arrBlockers)
        stamped = StampBlocker(b) || stamped;
    if (stamped)
        RefreshWalkWindow();
}

void CQvEFloor::RefreshWalkWindow()
{
    // The distances in the window come down to the blocked tiles: the tile
    // after a blocked one is at the edge, and the count runs on from there.
    const int32_t rows = static_cast<int32_t>(m_tWalkGrid.m_uRows);
    const int32_t c0 = m_aVisibleWindow[0], r0 = m_aVisibleWindow[1];
    const int32_t w = std::max(m_aVisibleWindow[2] - c0, 0), h = std::max(m_aVisibleWindow[3] - r0, 0);
    if (w == 0 || h == 0)
        return;
    static const int32_t kSteps[12][3] = {{1, -1, 0},  {1, 0, 0},  {1, 1, 0},  {-1, 1, 1},  {0, 1, 1},  {1, 1, 1},
                                          {-1, -1, 0}, {-1, 0, 0}, {-1, 1, 0}, {-1, -1, 1}, {0, -1, 1}, {1, -1, 1}};
    for (int32_t s = 0; s < 12; ++s)
    {
        const bool fromEnd = s >= 6, nextColumn = kSteps[s][2] != 0;
        const int32_t lines = nextColumn ? w : h, dir = fromEnd ? -1 : 1;
        int32_t sc = fromEnd ? c0 + w - 1 : c0, sr = fromEnd ? r0 + h - 1 : r0;
        for (int32_t l = 0; l < lines; ++l)
        {
            int64_t run = INT_MAX;
            bool previousBlocked = false;
            for (int32_t c = sc, r = sr; c >= c0 && r >= r0 && c < c0 + w && r < r0 + h;
                 c += kSteps[s][0], r += kSteps[s][1])
            {
                CQvEFloorTile& tile = m_tWalkGrid.m_pCells[static_cast<size_t>(c) * rows + r];
                const int64_t stored = tile.EdgeDistance();
                run = previousBlocked ? 0 : std::min(run + 1, stored);
                if (stored > run)
                    tile.SetEdgeDistance(static_cast<uint32_t>(run));
                previousBlocked = tile.IsBlocked();
            }
            if (nextColumn)
                sc += dir;
            else
                sr += dir;
        }
    }
}

void CQvEFloor::ChooseSectionDetail()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene)
        return;
    const int level = CQvEShaderEffectResource::GetDetailLevel();
    if (const TQvEDArray<CQvEGenericObject*>* sections = scene->GetObjects(CQvEFloorSection::s_iType))
        for (CQvEGenericObject* o : *sections)
        {
            auto* section = static_cast<CQvEFloorSection*>(o);
            section->ChooseModel();
            if (level > 0)
                if (CQvEModelResource* res = section->m_tRenderModel.GetResource())
                    res->m_arrGroups = level == 1 ? section->m_arrGroupsLow : section->m_arrGroupsHigh;
        }
    if (const TQvEDArray<CQvEGenericObject*>* walls = scene->GetObjects(CQvEWallSection::s_iType))
        for (CQvEGenericObject* o : *walls)
            static_cast<CQvEWallSection*>(o)->ChooseShaders();
}

void CQvEFloor::BakeColourMap()
{
    if (!m_bColourMapDirty || m_bFirstFrame)
        return;
    m_bColourMapDirty = false;
    CQvED3DDevice* device = g_pQvED3DDevice;
    const uint32_t cols = m_tTiles.m_uCols, rows = m_tTiles.m_uRows;
    if (!device || !device->GetDevice() || cols == 0 || rows == 0 || !m_tColourMapVertices.m_pBuffer ||
        !m_tColourMapIndices.m_pBuffer)
        return;
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    const CQvEColor base = params ? params->m_tBaseColour : CQvEColor(0.3f, 0.3f, 0.3f, 1.0f);
    const CQvEVector3 tint = params ? params->m_vLitTint : CQvEVector3(0.0f, 0.0f, 0.0f);
    CQvERenderTargetHandle target;
    CQvEPostProcess::Get().GetRenderTarget(target, cols, rows, 0, 0, 0);
    const CQvETexture texture = target.Acquire();
    const bool opened = !device->m_bInScene;
    if (opened && device->GetDevice())
    {
        device->GetDevice()->BeginScene();
        device->m_bInScene = true;
    }
    CQvERenderTargetScope scope;
    scope.Begin(texture, 0, 15, true);
    for (uint32_t bc = 0; bc < cols; bc += kBlock)
        for (uint32_t br = 0; br < rows; br += kBlock)
        {
            struct SVertex
            {
                float x, y, z, rhw;
                uint32_t colour;
            };
            auto* v = static_cast<SVertex*>(m_tColourMapVertices.Lock((kBlock + 1) * (kBlock + 1) * sizeof(SVertex)));
            if (!v)
                continue;
            for (uint32_t r = 0; r <= kBlock; ++r)
                for (uint32_t c = 0; c <= kBlock; ++c)
                {
                    const uint32_t tc = std::min(bc + c, cols - 1), tr = std::min(br + r, rows - 1);
                    const CQvEFloorTile& tile = m_tTiles.m_pCells[static_cast<size_t>(tc) * rows + tr];
                    CQvEColor colour(0.0f, 0.0f, 0.0f, 1.0f);
                    if (tile.HasFloor() && tile.EdgeDistance() >= 3)
                    {
                        colour = base;
                        if (tile.IsLit())
                        {
                            colour.r += tint.x;
                            colour.g += tint.y;
                            colour.b += tint.z;
                        }
                    }
                    const float noise =
                        ((colour.r + colour.g + colour.b) / 3.0f) * 0.33f * (2.0f * UnitRandom() - 1.0f);
                    colour.r = std::clamp(colour.r + noise, 0.0f, 1.0f);
                    colour.g = std::clamp(colour.g + noise, 0.0f, 1.0f);
                    colour.b = std::clamp(colour.b + noise, 0.0f, 1.0f);
                    *v++ = SVertex{static_cast<float>(bc + c) - 0.5f, static_cast<float>(br + r) - 0.5f, 0.0f, 1.0f,
                                   colour.ToARGB()};
                }
            m_tColourMapVertices.Unlock();
            m_tColourMapVertices.DrawIndexed(plat::D3DFVF_XYZRHW | plat::D3DFVF_DIFFUSE, m_tColourMapIndices,
                                             kBlock * kBlock * 2, &g_tQvEShaderVertexColor);
        }
    scope.End();
    target.ReleaseOwnership();
    CQvEBoxBlur whole;
    whole.m_fRadius = 1.0f;
    whole.ComputeLevel();
    CQvEPostProcess::Get().Blur(m_tColourMap, target, whole, 1.0f, 0);
    if (m_tColourMap.IsNull())
        m_tColourMap = target;
    g_tQvEFloorColour = m_tColourMap.GetTexture();
    if (opened && device->GetDevice())
    {
        device->GetDevice()->EndScene();
        device->m_bInScene = false;
    }
}
