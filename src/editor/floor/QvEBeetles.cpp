// The beetle carpet: a grid over the visible floor that the frame's sources
// cover and push aside, relaxing back over later frames.
//
// The grid's points live in grid units (point (i, j) rests at (origin + i,
// origin + j)); sources are measured against the points' world positions and
// push them by their motion in tiles, so a floor away from the origin or with
// tiles other than 1 x 1 behaves as any other.
#include "editor/floor/QvEBeetles.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/QvECrc32.h"
#include "editor/QvEShaderValues.h"
#include "editor/floor/QvEFloor.h"
#include "effects/QvEParticleParams.h"
#include "render/QvED3DDevice.h"
#include "render/QvEPostProcess.h"
#include "scene/QvESceneHooks.h"

namespace {

float UnitRandom() { return static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f; }

// The slack of 0.4 taken off a neighbour's pull.
float Slack(float d) { return d > 0.4f ? d - 0.4f : d < -0.4f ? d + 0.4f : 0.0f; }

} // namespace

CQvEBeetles::CQvEBeetles(CQvEFloor* floor) : m_pFloor(floor) {}

CQvEBeetles::BeetleGroup CQvEBeetles::FromParticle(const CQvEVector3& position, const CQvEVector3& velocity, float size,
                                                   float alpha)
{
    BeetleGroup g;
    g.m_vPosition = position;
    g.m_vMotion = velocity * 0.016666668f;
    g.m_fRadius = size < 1.5f ? 1.5f : size;
    g.m_uIntensity = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    return g;
}

void CQvEBeetles::ResetCell(Cell& cell, int32_t originColumn, int32_t originRow, uint32_t i, uint32_t j) const
{
    cell = Cell();
    cell.m_fX = static_cast<float>(originColumn + static_cast<int32_t>(i));
    cell.m_fZ = static_cast<float>(originRow + static_cast<int32_t>(j));
}

void CQvEBeetles::Init()
{
    // Without a device there is nothing to draw into, nor to draw.
    if (!m_tSpriteTarget.IsNull() || !g_pQvED3DDevice || !g_pQvED3DDevice->GetDevice())
        return;
    const uint32_t width = static_cast<uint32_t>(g_tAppView.m_fDisplayWidth);
    const uint32_t height = static_cast<uint32_t>(g_tAppView.m_fDisplayHeight);
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    pool.GetRenderTarget(m_tSpriteTarget, std::max(width / 2, 1u), std::max(height / 2, 1u), 0, 0, 0);
    pool.GetRenderTarget(m_tDepthTarget, std::max(width / 4, 1u), std::max(height / 4, 1u), 0, 0, 0);

    m_atCarpetShaders[0].LoadFromFile("beetle", "beetle");
    m_atCarpetShaders[1].LoadFromFile("Beetle2", "Beetle2");
    if (m_atCarpetShaders[2].LoadFromFile("DA_beetle", "beetle_final"))
        if (CQvEShaderResource* shader = m_atCarpetShaders[2].GetResource())
        {
            CQvETexture particles;
            particles.Load("Particles", 0);
            SetShaderTexture(*shader, 0, particles);
            WriteShaderConstant(*shader, "g_vDiffuse", SQvEFloat4{0.35f, 0.29f, 0.2f, 1.0f});
            WriteShaderConstant(*shader, "g_fSpecular", 1.0f);
        }
    if (m_atWallShaders[2].LoadFromFile("Beetle_Wall", "Beetle_Wall"))
        if (CQvEShaderResource* shader = m_atWallShaders[2].GetResource())
        {
            WriteShaderConstant(*shader, "g_vDiffuse", SQvEFloat4{0.35f, 0.29f, 0.2f, 1.0f});
            WriteShaderConstant(*shader, "g_fTexCoordsFactor", 0.5f);
            WriteShaderConstant(*shader, "g_fSpecular", 1.0f);
        }
    m_atWallShaders[0].LoadFromFile("BeetleMin", "BeetleMin");
    m_atWallShaders[1].LoadFromFile("BeetleMax", "BeetleMax");

    const float w = static_cast<float>(std::max(width / 2, 1u)), h = static_cast<float>(std::max(height / 2, 1u));
    m_arrBeetles.SetCount(200);
    for (Beetle& b : m_arrBeetles)
    {
        const float r1 = UnitRandom(), r2 = UnitRandom(), r3 = UnitRandom(), r4 = UnitRandom(), r5 = UnitRandom();
        b.m_fSize = 0.2f * r1 + 0.3f;
        b.m_fAngularSpeed = r2 + 1.0f;
        b.m_fRadius = r3 * 0.1f * w + 0.05f * w;
        b.m_fCentreY = r4 * h;
        b.m_fCentreX = r5 * w;
    }
    m_arrSprites.SetCount(32);
    for (BeetleSprite& s : m_arrSprites)
    {
        const float r1 = UnitRandom(), r2 = UnitRandom(), r3 = UnitRandom(), r4 = UnitRandom(), r5 = UnitRandom();
        s.m_fSize = 0.2f * r1 + 0.3f;
        s.m_fAngularSpeed = r2 + 1.0f;
        s.m_fRadius = 0.5f * r3;
        s.m_fCentreZ = (2.0f * r4 - 1.0f) * 0.5f;
        s.m_fCentreX = (2.0f * r5 - 1.0f) * 0.5f;
    }
}

void CQvEBeetles::ReleaseTargets()
{
    m_tSpriteTarget.Release();
    m_tDepthTarget.Release();
}

void CQvEBeetles::FindImages(const char* beetle, const char* glow)
{
    const CQvEParticleParams* params = CQvEParticleParams::GetCurrent();
    m_iBeetleImage = params ? params->FindImage(beetle) : -1;
    m_iGlowImage = params ? params->FindImage(glow) : -1;
}

void CQvEBeetles::FollowView()
{
    const CQvEFloor& floor = *m_pFloor;
    const int32_t cols = static_cast<int32_t>(floor.m_tTiles.m_uCols),
                  rows = static_cast<int32_t>(floor.m_tTiles.m_uRows);
    const int32_t ws0 = std::max(floor.m_aVisibleWindow[0] - 6, 0), we0 = std::min(floor.m_aVisibleWindow[2] + 6, cols);
    const int32_t ws1 = std::max(floor.m_aVisibleWindow[1] - 6, 0), we1 = std::min(floor.m_aVisibleWindow[3] + 6, rows);
    const int32_t width = std::max(we0 - ws0, 0), height = std::max(we1 - ws1, 0);
    if (m_tGridA.m_uColumns < static_cast<uint32_t>(width) || m_tGridA.m_uRows < static_cast<uint32_t>(height))
    {
        const uint32_t nc = static_cast<uint32_t>(width) * 2, nr = static_cast<uint32_t>(height) * 2;
        m_aOrigin[0] = ws0 - static_cast<int32_t>(nc) / 4;
        m_aOrigin[1] = ws1 - static_cast<int32_t>(nr) / 4;
        for (Grid* g : {&m_tGridA, &m_tGridB})
        {
            g->m_uColumns = nr ? nc : 0;
            g->m_uRows = nc ? nr : 0;
            if (g->m_uColumns == 0)
                g->m_arrCells.Free();
            else
                g->m_arrCells.SetCount(nc * nr, false);
            for (uint32_t i = 0; i < g->m_uColumns; ++i)
                for (uint32_t j = 0; j < g->m_uRows; ++j)
                    ResetCell(g->At(i, j), m_aOrigin[0], m_aOrigin[1], i, j);
        }
    }
    const int32_t gc = static_cast<int32_t>(m_tGridA.m_uColumns), gr = static_cast<int32_t>(m_tGridA.m_uRows);
    if (m_aOrigin[0] <= ws0 && we0 <= m_aOrigin[0] + gc && m_aOrigin[1] <= ws1 && we1 <= m_aOrigin[1] + gr)
        return;
    // Recentred on the window, the overlap carried over.
    const int32_t oldOrigin[2] = {m_aOrigin[0], m_aOrigin[1]};
    m_aOrigin[0] = ws0 - static_cast<int32_t>(static_cast<uint32_t>(gc + ws0 - we0) / 2u);
    m_aOrigin[1] = ws1 - static_cast<int32_t>(static_cast<uint32_t>(gr + ws1 - we1) / 2u);
    m_aOrigin[0] = std::clamp(m_aOrigin[0], 0, std::max(cols - gc, 0));
    m_aOrigin[1] = std::clamp(m_aOrigin[1], 0, std::max(rows - gr, 0));
    Grid& from = m_uGridFlag ? m_tGridA : m_tGridB;
    Grid& to = m_uGridFlag ? m_tGridB : m_tGridA;
    for (int32_t i = 0; i < gc; ++i)
        for (int32_t j = 0; j < gr; ++j)
        {
            const int32_t si = i + m_aOrigin[0] - oldOrigin[0], sj = j + m_aOrigin[1] - oldOrigin[1];
            if (si >= 0 && sj >= 0 && si < gc && sj < gr)
                to.At(static_cast<uint32_t>(i), static_cast<uint32_t>(j)) =
                    from.At(static_cast<uint32_t>(si), static_cast<uint32_t>(sj));
            else
                ResetCell(to.At(static_cast<uint32_t>(i), static_cast<uint32_t>(j)), m_aOrigin[0], m_aOrigin[1],
                          static_cast<uint32_t>(i), static_cast<uint32_t>(j));
        }
    m_uGridFlag ^= 1;
}

void CQvEBeetles::Update()
{
    m_uActive = m_arrGroups.count > 0 ? 1 : 0;
    CQvEParticleParams* params = CQvEParticleParams::GetCurrent();
    if (m_uActive && params && m_iBeetleImage >= 0 && static_cast<uint32_t>(m_iBeetleImage) < params->m_arrImages.count)
        params->m_arrImages[static_cast<uint32_t>(m_iBeetleImage)].m_bLive = true;
    if (!m_uActive || !m_pFloor || m_pFloor->m_tTiles.CellCount() == 0)
    {
        m_arrGroups.SetCount(0);
        return;
    }
    FollowView();
    Grid& acc = Accumulating();
    Grid& out = Output();
    m_uGridFlag ^= 1;
    const uint32_t gc = acc.m_uColumns, gr = acc.m_uRows;
    if (gc == 0 || gr == 0)
    {
        m_arrGroups.SetCount(0);
        return;
    }
    for (Cell& c : acc.m_arrCells)
    {
        c.m_fPushX = c.m_fPushZ = 0.0f;
        c.m_uCoverage = 0;
        c.m_uCount = 0;
        c.m_uLowest = 255;
        c.m_uHighest = 0;
    }
    m_tBounds = CQvEBox();
    float lowestMotion = 0.0f;
    const CQvEVector2 from = m_pFloor->m_vFrom, size = m_pFloor->m_vTileSize;
    for (const BeetleGroup& g : m_arrGroups)
    {
        const CQvEVector3 r(g.m_fRadius, g.m_fRadius, g.m_fRadius);
        const CQvEBox box(g.m_vPosition - r, g.m_vPosition + r);
        int32_t c0, r0, c1, r1;
        m_pFloor->WorldToTile(box.min, c0, r0);
        m_pFloor->WorldToTile(box.max, c1, r1);
        lowestMotion = std::min(lowestMotion, g.m_vMotion.y);
        m_tBounds.Merge(box);
        const float height = (g.m_vPosition.y + 64.0f) * 2.0f;
        const uint8_t h = height > -2147483648.0f && height < 2147483647.0f
                              ? static_cast<uint8_t>(static_cast<int32_t>(height) & 0xFF)
                              : 0;
        const uint8_t lo = static_cast<uint8_t>(h - 1), hi = static_cast<uint8_t>(h + 1);
        for (int32_t c = c0; c <= c1; ++c)
            for (int32_t rr = r0; rr <= r1; ++rr)
            {
                const uint32_t i = static_cast<uint32_t>(std::clamp(c - m_aOrigin[0], 0, static_cast<int32_t>(gc) - 1));
                const uint32_t j =
                    static_cast<uint32_t>(std::clamp(rr - m_aOrigin[1], 0, static_cast<int32_t>(gr) - 1));
                Cell& cell = acc.At(i, j);
                const float wx = static_cast<float>(m_aOrigin[0] + static_cast<int32_t>(i)) * size.x + from.x;
                const float wz = static_cast<float>(m_aOrigin[1] + static_cast<int32_t>(j)) * size.y + from.y;
                const float dx = g.m_vPosition.x - wx, dz = g.m_vPosition.z - wz;
                const float d = FloorFastSqrt(dx * dx + dz * dz);
                const float w = std::clamp(1.0f - d / g.m_fRadius, 0.0f, 1.0f);
                cell.m_uCoverage =
                    static_cast<uint8_t>(std::min(255, cell.m_uCoverage + static_cast<int32_t>(w * 255.0f)));
                cell.m_fPushX -= 8.0f * g.m_vMotion.x * w / size.x;
                cell.m_fPushZ -= 8.0f * g.m_vMotion.z * w / size.y;
                cell.m_uLowest = std::min(cell.m_uLowest, lo);
                cell.m_uHighest = std::max(cell.m_uHighest, hi);
                if (cell.m_uCount < 255)
                    ++cell.m_uCount;
            }
    }
    m_fShift = std::fmod(m_fShift - 0.1f * lowestMotion, 1.0f);
    float meanX = 0.0f, meanZ = 0.0f;
    uint32_t moved = 0;
    for (uint32_t i = 0; i < gc; ++i)
        for (uint32_t j = 0; j < gr; ++j)
        {
            Cell& cell = acc.At(i, j);
            if (cell.m_uCount == 0)
                continue;
            cell.m_fX += cell.m_fPushX / cell.m_uCount;
            cell.m_fZ += cell.m_fPushZ / cell.m_uCount;
            meanX += cell.m_fX - static_cast<float>(m_aOrigin[0] + static_cast<int32_t>(i));
            meanZ += cell.m_fZ - static_cast<float>(m_aOrigin[1] + static_cast<int32_t>(j));
            ++moved;
        }
    if (moved)
    {
        meanX /= static_cast<float>(moved);
        meanZ /= static_cast<float>(moved);
    }
    const bool neighbours = g_tPostEffectSettings.m_iEnvironmentQuality > 2;
    for (uint32_t i = 0; i < gc; ++i)
        for (uint32_t j = 0; j < gr; ++j)
        {
            const Cell& src = acc.At(i, j);
            Cell& dst = out.At(i, j);
            dst.m_uCoverage = src.m_uCoverage;
            dst.m_fX = src.m_fX;
            dst.m_fZ = src.m_fZ;
            const float restX = static_cast<float>(m_aOrigin[0] + static_cast<int32_t>(i)) + meanX;
            const float restZ = static_cast<float>(m_aOrigin[1] + static_cast<int32_t>(j)) + meanZ;
            if (!neighbours)
            {
                dst.m_fX += (restX - dst.m_fX) * 0.16f;
                dst.m_fZ += (restZ - dst.m_fZ) * 0.16f;
                continue;
            }
            float maxX = 0.0f, minX = 0.0f, maxZ = 0.0f, minZ = 0.0f;
            const int32_t offsets[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
            for (const auto& o : offsets)
            {
                const int32_t ni = static_cast<int32_t>(i) + o[0], nj = static_cast<int32_t>(j) + o[1];
                if (ni < 0 || nj < 0 || ni >= static_cast<int32_t>(gc) || nj >= static_cast<int32_t>(gr))
                    continue;
                const Cell& n = acc.At(static_cast<uint32_t>(ni), static_cast<uint32_t>(nj));
                const float ex = Slack((n.m_fX - static_cast<float>(o[0])) - src.m_fX);
                const float ez = Slack((n.m_fZ - static_cast<float>(o[1])) - src.m_fZ);
                maxX = std::max(maxX, ex);
                minX = std::min(minX, ex);
                maxZ = std::max(maxZ, ez);
                minZ = std::min(minZ, ez);
            }
            dst.m_fX += (maxX + minX) * 0.5f;
            dst.m_fZ += (maxZ + minZ) * 0.5f;
            dst.m_fX += (restX - dst.m_fX) * 0.01f;
            dst.m_fZ += (restZ - dst.m_fZ) * 0.01f;
        }
    m_arrGroups.SetCount(0);
}
