// Numeric helpers that the floor's builders, frame and renderer share.
#include <algorithm>
#include <bit>
#include <cmath>

#include "core/QvECrc32.h"
#include "core/math/QvEGeometry.h"
#include "editor/floor/QvEFloor.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"

float FloorFastSqrt(float x)
{
    const int32_t bits = std::bit_cast<int32_t>(x);
    return std::bit_cast<float>((bits >> 1) + 0x1FC00000);
}

CQvEVector3 BilinearPoint(const CQvEVector3& p0, const CQvEVector3& p1, const CQvEVector3& p2, const CQvEVector3& p3,
                          float u, float v)
{
    const CQvEVector3 a = p0 + (p1 - p0) * u;
    const CQvEVector3 b = p2 + (p3 - p2) * u;
    return a + (b - a) * v;
}

uint32_t BilinearColour(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u, float v)
{
    auto unpack = [](uint32_t c) {
        return CQvEColor(static_cast<float>((c >> 16) & 0xFF) * 0.003921569f,
                         static_cast<float>((c >> 8) & 0xFF) * 0.003921569f,
                         static_cast<float>(c & 0xFF) * 0.003921569f, static_cast<float>(c >> 24) * 0.003921569f);
    };
    auto lerp = [](const CQvEColor& a, const CQvEColor& b, float t) {
        return CQvEColor(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
    };
    const CQvEColor top = lerp(unpack(c0), unpack(c1), u);
    const CQvEColor bottom = lerp(unpack(c2), unpack(c3), u);
    return lerp(top, bottom, v).ToARGB();
}

float DistanceToRay(const CQvEVector3& p, const CQvEVector3& o, const CQvEVector3& r)
{
    const CQvEVector3 d = p - o;
    const float m = r.x * d.x + r.y * d.y + r.z * d.z;
    const CQvEVector3 closest = m > 0.0f ? o + r * m : o;
    return FloorFastSqrt((closest - p).LengthSq());
}

CQvEOrientedBox ToOrientedBox(const CQvEBox& box)
{
    CQvEOrientedBox out;
    const CQvEVector3 half = (box.max - box.min) * 0.5f;
    out.axis[0].dir = CQvEVector3(1.0f, 0.0f, 0.0f);
    out.axis[0].extent = half.x;
    out.axis[1].dir = CQvEVector3(0.0f, 1.0f, 0.0f);
    out.axis[1].extent = half.y;
    out.axis[2].dir = CQvEVector3(0.0f, 0.0f, 1.0f);
    out.axis[2].extent = half.z;
    out.center = (box.max + box.min) * 0.5f;
    return out;
}

bool CreateGridIndexBuffer(CQvEIndexBuffer& out, uint32_t w, uint32_t h)
{
    if (!out.Create(w * h * 6, true))
        return false;
    out.FillGrid(w, h);
    return true;
}

uint32_t RandomIndex(uint32_t count) { return RandomNext() % std::max(count, 1u); }

void CQvEFloor::SampleLiquidSurface(CQvEVector3& p, CQvEVector3& normal, int32_t c, int32_t s1, int32_t s2, int32_t s3,
                                    int32_t s4)
{
    normal = CQvEVector3(0.0f, 1.0f, 0.0f);
    for (int32_t v : {c, s1, s2, s3, s4})
        if (v == 0x7FFF)
            return;
    p.y += static_cast<float>(c) * 7.62986e-6f;
    normal.x += static_cast<float>(s1 - s2) * 1.525972e-5f;
    normal.z += static_cast<float>(s4 - s3) * 1.525972e-5f;
}

void CQvEFloor::PlacePointOnFloor(CQvEVector3& p, const CQvEVector3& q, float d) const
{
    int32_t c = 0, r = 0, qc = 0, qr = 0;
    if (!WorldToTile(p, c, r) || !WorldToTile(q, qc, qr) || m_tWalkGrid.CellCount() == 0)
        return;
    p.y = (q.y - ClampedTile(m_tTiles, qc, qr).Height()) + ClampedTile(m_tWalkGrid, c, r).Height();
    const CQvEVector3 v = p - q;
    p = q + v * (d / FloorFastSqrt(v.LengthSq()));
}

void CQvEFloor::GetSoundPosition(CQvEVector3& out) const
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    out = camera ? camera->GetWorldPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);
    out.y = std::clamp(out.y, m_tFloorBox.min.y, m_tFloorBox.max.y);
}

namespace {

// std::floor without the library call for the floor's coordinates: exact
// below 2^23, where every float has an integer part a 32-bit int holds; zeros
// keep their sign, and anything else goes to the library.
inline float FloorOf(float v)
{
    if (!(std::fabs(v) < 8388608.0f) || v == 0.0f)
        return std::floor(v);
    const float t = static_cast<float>(static_cast<int32_t>(v));
    return t > v ? t - 1.0f : t;
}

} // namespace

CQvEVector3 SnapToTenth(const CQvEVector3& p)
{
    auto snap = [](float c) { return FloorOf((c + 0.05f) * 10.0f) * 0.1f; };
    return CQvEVector3(snap(p.x), snap(p.y), snap(p.z));
}

CQvEVector3 SnapToHundredth(const CQvEVector3& p)
{
    auto snap = [](float c) { return FloorOf((c + 0.005f) * 100.0f) * 0.01f; };
    return CQvEVector3(snap(p.x), snap(p.y), snap(p.z));
}

void WallNoise(CQvEVector3& p, float a)
{
    const float height = std::fabs(p.y);
    p.x += a * std::cos(2.0f * (p.y + p.z));
    p.y += a * std::min(height, 1.0f) * std::cos(2.0f * (p.x + p.z));
    p.z += a * std::cos(2.0f * (p.x + p.y));
}
