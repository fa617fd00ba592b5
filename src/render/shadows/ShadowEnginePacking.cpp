// The shadow engine's geometry: atlas packing and the light cone fitted
// round each caster.
#include <algorithm>
#include <cmath>

#include "render/shadows/ShadowEngine.h"
#include "scene/QvE3DObject.h"

namespace {

float DotShadowEnginePacking(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

CQvEVector3 Unit(const CQvEVector3& v)
{
    const float length = v.Length();
    return length > 0.0f ? v / length : v;
}

// The plane with unit normal n through p.
CQvEPlane PlaneThrough(const CQvEVector3& n, const CQvEVector3& p)
{
    return CQvEPlane(n.x, n.y, n.z, -DotShadowEnginePacking(n, p));
}

constexpr float kSideReach = 64.0f;

} // namespace

void CShadowEngine::CasterRectSize(float ratioMean, float projectedSize, float silhouetteRatio, float atlasWidth,
                                   float atlasHeight, float& w, float& h)
{
    const float base = ratioMean * (projectedSize < 0.1f ? 0.1f : projectedSize);
    w = base * 0.75f;
    h = base * (atlasWidth / atlasHeight) * 0.75f;
    const float l = (silhouetteRatio + 0.5f) * 0.666f;
    if (l > 1.0f)
        h /= l;
    else
        w *= l;
    w = std::clamp(w + 1.0f / atlasWidth, 0.05f, 1.0f);
    h = std::clamp(h + 1.0f / atlasHeight, 0.05f, 1.0f);
}

void CShadowEngine::SortCasters(TQvEDArray<CQvE3DObject*>& casters)
{
    auto first = [](CQvE3DObject* o) { return (o->m_tShadowLink.m_uFlags & CQvEShadowLink::FIRST_CASTER) != 0; };
    std::stable_sort(casters.begin(), casters.end(), [&](CQvE3DObject* a, CQvE3DObject* b) {
        if (first(a) != first(b))
            return first(a);
        if (first(a))
            return false;
        return a->m_tShadowLink.GetPush().m_fProjectedSize > b->m_tShadowLink.GetPush().m_fProjectedSize;
    });
    if (casters.count > 16)
        casters.SetCount(16);
}

void CShadowEngine::ResetFreeRects()
{
    m_aFreeRects.SetCount(0);
    m_aFreeRects.Append(m_tAtlasRect);
}

bool CShadowEngine::AllocateRect(float w, float h, CQvEBox2& out)
{
    for (uint32_t i = 0; i < m_aFreeRects.count; ++i)
    {
        const CQvEBox2 free = m_aFreeRects[i];
        const float width = free.max.x - free.min.x;
        const float height = free.max.y - free.min.y;
        if (width < w || height < h)
            continue;
        out = CQvEBox2(free.min.x, free.min.y, free.min.x + w, free.min.y + h);
        // Split along the longer leftover so the larger piece stays whole.
        if (width - w > height - h)
        {
            m_aFreeRects[i] = CQvEBox2(out.max.x, free.min.y, free.max.x, free.max.y);
            m_aFreeRects.Append(CQvEBox2(free.min.x, out.max.y, out.max.x, free.max.y));
        }
        else
        {
            m_aFreeRects[i] = CQvEBox2(free.min.x, out.max.y, free.max.x, free.max.y);
            m_aFreeRects.Append(CQvEBox2(out.max.x, free.min.y, free.max.x, out.max.y));
        }
        return true;
    }
    return false;
}

void CShadowEngine::PackCycle(TQvEDArray<CQvE3DObject*>& waiting, const TQvEDArray<CQvEVector2>& sizes,
                              TQvEDArray<CCatchingGeometry_WORLD>& packed)
{
    ResetFreeRects();
    packed.SetCount(0);
    const float tx = 2.0f / m_fAtlasWidth, ty = 2.0f / m_fAtlasHeight;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < waiting.count; ++i)
    {
        CQvEBox2 rect;
        if (i < sizes.count && AllocateRect(sizes[i].x, sizes[i].y, rect))
        {
            CCatchingGeometry_WORLD* g = packed.AddNew();
            *g = CCatchingGeometry_WORLD();
            g->caster = waiting[i];
            g->rect = rect;
            g->innerRect = CQvEBox2(rect.min.x + tx, rect.min.y + ty, rect.max.x - tx, rect.max.y - ty);
            continue;
        }
        waiting[kept++] = waiting[i];
    }
    waiting.SetCount(kept);
}

SQvELightFrame CShadowEngine::ComputeLightFrame(const CQvEVector3& apex, const CQvEVector3& centre)
{
    SQvELightFrame f;
    f.apex = apex;
    f.z = Unit(centre - apex);
    // Near-vertical light takes a horizontal helper so the cross product stays defined.
    CQvEVector3 helper(0.0f, 1.0f, 0.0f);
    if (f.z.y > 0.95f)
        helper = CQvEVector3(0.0f, 0.0f, -1.0f);
    else if (f.z.y < -0.95f)
        helper = CQvEVector3(0.0f, 0.0f, 1.0f);
    CQvEVector3 x;
    f.x = x.NormalizedCross(f.z, helper);
    CQvEVector3 y;
    f.y = y.NormalizedCross(f.x, f.z);
    return f;
}

bool CShadowEngine::FitLightFrame(const SQvELightFrame& frame, const CQvEVector3& centre, const CQvEVector3 corners[8],
                                  SQvELightFit& fit)
{
    // Box faces round S: how far the near and far faces move out.
    float nearOut = 0.0f, farOut = 0.0f;
    // Side slopes (across or up per unit of depth): +X, -X, +Y, -Y.
    float slope[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 8; ++i)
    {
        const float depthFromS = DotShadowEnginePacking(corners[i] - centre, frame.z);
        nearOut = std::max(nearOut, -depthFromS);
        farOut = std::max(farOut, depthFromS);
    }
    const float apexToS = DotShadowEnginePacking(centre - frame.apex, frame.z);
    fit.nearDistance = apexToS - nearOut;
    if (!(fit.nearDistance >= 0.5f))
        return false;
    for (int i = 0; i < 8; ++i)
    {
        const CQvEVector3 r = corners[i] - frame.apex;
        const float depth = DotShadowEnginePacking(r, frame.z);
        const float across = DotShadowEnginePacking(r, frame.x) / depth;
        const float up = DotShadowEnginePacking(r, frame.y) / depth;
        slope[0] = std::max(slope[0], across);
        slope[1] = std::max(slope[1], -across);
        slope[2] = std::max(slope[2], up);
        slope[3] = std::max(slope[3], -up);
    }
    const CQvEVector3 axes[4] = {frame.x, -frame.x, frame.y, -frame.y};
    for (int k = 0; k < 4; ++k)
        fit.sides[k] = PlaneThrough(Unit(axes[k] - frame.z * slope[k]), frame.apex);
    // The wider side sets the size (the minus side on a tie); a side that
    // never meets the 64-unit reach is held at it.
    const float n = fit.nearDistance;
    fit.width = 2.0f * std::min(n * std::max(slope[0], slope[1]), kSideReach);
    fit.height = 2.0f * std::min(n * std::max(slope[2], slope[3]), kSideReach);

    const CQvEVector3 nearPoint = frame.apex + frame.z * n;
    fit.nearFace = PlaneThrough(-frame.z, nearPoint);
    fit.farFace = PlaneThrough(frame.z, frame.apex + frame.z * (apexToS + farOut));
    fit.conePlanes.SetCount(0);
    for (const CQvEPlane& p : fit.sides)
        fit.conePlanes.Append(p);
    fit.conePlanes.Append(fit.nearFace);
    fit.clipPlanes.SetCount(0);
    fit.clipPlanes.Append(PlaneThrough(-frame.z, nearPoint + frame.z * 0.05f));
    return true;
}

void CShadowEngine::ClipReceiver(const CQvEVector3* positions, uint32_t triangleCount, const SQvELightFrame& frame,
                                 const SQvELightFit& fit, const CQvEBox2& rect)
{
    m_aShadowVertices.SetCount(0);
    m_aVertexFlags.SetCount(0);
    m_aTriangles.SetCount(0);
    m_tCutter.UsePair(&m_aWork[0], &m_aWork[1], &m_bWorkToggle);
    m_tCutter.Reset();
    for (uint32_t i = 0; i < 3 * triangleCount; ++i)
    {
        CQvECutterVertex* v = m_tCutter.AddVertex();
        if (!v)
            break;
        v->position = positions[i];
    }
    // An unfinished last triangle (full mesh) is not clipped.
    TQvEDArray<uint32_t>& input = m_tCutter.GetInput();
    input.SetCount(input.count - input.count % 3);
    m_tCutter.ClipByPlanes(fit.conePlanes);
    m_tCutter.ClipByPlanes(fit.clipPlanes);

    // Cone slopes at the rectangle's edges: half the projection per unit of depth.
    const float halfW = 0.5f * (rect.max.x - rect.min.x), halfH = 0.5f * (rect.max.y - rect.min.y);
    const float slopeX = fit.nearDistance > 0.0f ? 0.5f * fit.width / fit.nearDistance : 0.0f;
    const float slopeY = fit.nearDistance > 0.0f ? 0.5f * fit.height / fit.nearDistance : 0.0f;
    m_tRect = rect;
    m_vRectCentre = rect.GetCenter();
    m_vRectScale = CQvEVector2(slopeX > 0.0f ? halfW / slopeX : 0.0f, slopeY > 0.0f ? halfH / slopeY : 0.0f);

    // Vertices the result still uses, renumbered in first-use order.
    const TQvEDArray<uint32_t>& result = m_tCutter.GetResult();
    TQvEDArray<uint32_t> remap(m_tCutter.m_aVertices.count, true, false);
    for (uint32_t& r : remap)
        r = UINT32_MAX;
    for (uint32_t index : result)
    {
        if (remap[index] == UINT32_MAX)
        {
            const CQvEVector3& p = m_tCutter.m_aVertices[index].position;
            const CQvEVector3 r = p - frame.apex;
            CQvEShadowVertex* v = m_aShadowVertices.AddNew();
            v->position = p;
            v->cone = CQvEVector3(DotShadowEnginePacking(r, frame.x), DotShadowEnginePacking(r, frame.y),
                                  DotShadowEnginePacking(r, frame.z));
            uint16_t code = 0;
            PlaceInAtlas(*v, code);
            m_aVertexFlags.Append(code);
            remap[index] = m_aShadowVertices.count - 1;
        }
        m_aTriangles.Append(remap[index]);
    }
}

void CShadowEngine::PlaceInAtlas(CQvEShadowVertex& v, uint16_t& code) const
{
    const float depth = v.cone.z > 0.0f ? v.cone.z : 1e-6f;
    v.u = m_vRectCentre.x - v.cone.x / depth * m_vRectScale.x;
    v.v = m_vRectCentre.y - v.cone.y / depth * m_vRectScale.y;
    code = 0;
    if (v.u < m_tRect.min.x)
        code |= 1;
    if (v.u > m_tRect.max.x)
        code |= 2;
    if (v.v < m_tRect.min.y)
        code |= 4;
    if (v.v > m_tRect.max.y)
        code |= 8;
}
