#include "core/math/QvEConvexoide.h"

#include <algorithm>
#include <cmath>

#include "core/math/QvEGeometry.h"

bool CQvEConvexoide::TouchesBox(const CQvEBox& box) const
{
    for (const CQvEPlane& p : m_arrPlanes)
    {
        // The corner farthest inside: the smallest n.p.
        const CQvEVector3 corner(p.a > 0.0f ? box.min.x : box.max.x, p.b > 0.0f ? box.min.y : box.max.y,
                                 p.c > 0.0f ? box.min.z : box.max.z);
        if (p.Distance(corner) > 0.0f)
            return false;
    }
    return true;
}

bool CQvEBox::IntersectSegment(const CQvEVector3& s, const CQvEVector3& e, CQvEVector3& point, float& fraction) const
{
    const float* sv = &s.x;
    const float* ev = &e.x;
    const float* lo = &min.x;
    const float* hi = &max.x;
    float t = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        float c, d;
        if (ev[axis] > sv[axis])
        {
            c = lo[axis] - sv[axis];
            d = lo[axis] - ev[axis];
        }
        else
        {
            c = sv[axis] - hi[axis];
            d = ev[axis] - hi[axis];
        }
        if (c > 0.0f)
        {
            if (d >= 0.0f)
                return false;
            const float f = c / (c - d);
            if (axis == 0 || f > t)
                t = f;
        }
    }
    CQvEVector3 p(s.x + (e.x - s.x) * t, s.y + (e.y - s.y) * t, s.z + (e.z - s.z) * t);
    const float* pv = &p.x;
    for (int axis = 0; axis < 3; ++axis)
        if (pv[axis] < lo[axis] - 0.0001f || pv[axis] > hi[axis] + 0.0001f)
            return false;
    point = p;
    fraction = t;
    return true;
}

CQvEBox CQvEBox::FromSegment(const CQvEVector3& a, const CQvEVector3& b)
{
    CQvEBox box(a, a);
    box.AddPoint(b);
    return box;
}

CQvEBox CQvEBox::FromVolumePoints(const CQvEConvexoide2& volume)
{
    CQvEBox box;
    for (const CQvEVector3& p : volume.m_arrPoints)
        box.AddPoint(p);
    return box;
}

CQvEBox CQvEBox::FromTransformedBox(const CQvEBox& box, const CQvEQuaternion& rotation, const CQvEVector3& translation)
{
    CQvEMatrix m;
    plat::D3DXMatrixRotationQuaternion(&m, &rotation);
    m.m[3][0] = translation.x;
    m.m[3][1] = translation.y;
    m.m[3][2] = translation.z;
    const CQvEVector3 half((box.max.x - box.min.x) * 0.5f, (box.max.y - box.min.y) * 0.5f,
                           (box.max.z - box.min.z) * 0.5f);
    const float* h = &half.x;
    CQvEOrientedBox obox;
    for (int i = 0; i < 3; ++i)
    {
        CQvEVector3 row(m.m[i][0] * h[i], m.m[i][1] * h[i], m.m[i][2] * h[i]);
        const float len = row.Length();
        obox.axis[i].dir = len > 0.0f ? row / len : CQvEVector3(1.0f, 0.0f, 0.0f);
        obox.axis[i].extent = len;
    }
    obox.center = box.GetCenter();
    obox.center.TransformCoord(m);
    CQvEBox out;
    out.AddOrientedBox(obox);
    return out;
}

bool CQvEBox::TouchesVolume(const CQvEConvexoide& volume) const { return volume.TouchesBox(*this); }

namespace {

float Dot3(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The plane through the point with the normal made unit.
CQvEPlane PlaneThrough(CQvEVector3 normal, const CQvEVector3& point)
{
    float length = 0.0f;
    normal.NormalizeKeepLength(length);
    return CQvEPlane(normal.x, normal.y, normal.z, -Dot3(normal, point));
}

} // namespace

void CQvEConvexoide2::BuildFrustum(const CQvEVector3& eye, const CQvEVector3& direction, const CQvEVector3& up,
                                   const CQvEVector3& right, float nearDistance, float farDistance, float tanHalfH,
                                   float tanHalfV)
{
    m_arrPlanes.SetCount(0);
    m_arrEdges.SetCount(0);
    m_arrPoints.SetCount(0);
    const float distances[2] = {nearDistance, farDistance};
    for (float d : distances)
    {
        const CQvEVector3 centre = eye + direction * d;
        const CQvEVector3 h = right * (tanHalfH * d);
        const CQvEVector3 v = up * (tanHalfV * d);
        m_arrPoints.Append(centre - h + v);
        m_arrPoints.Append(centre + h + v);
        m_arrPoints.Append(centre + h - v);
        m_arrPoints.Append(centre - h - v);
    }
    m_arrPlanes.Append(PlaneThrough(-direction, eye + direction * nearDistance));
    m_arrPlanes.Append(PlaneThrough(direction, eye + direction * farDistance));
    m_arrPlanes.Append(PlaneThrough(-right - direction * tanHalfH, eye));
    m_arrPlanes.Append(PlaneThrough(right - direction * tanHalfH, eye));
    m_arrPlanes.Append(PlaneThrough(up - direction * tanHalfV, eye));
    m_arrPlanes.Append(PlaneThrough(-up - direction * tanHalfV, eye));
    for (uint32_t i = 0; i < 4; ++i)
    {
        const uint32_t next = (i + 1) % 4;
        m_arrEdges.Append(Edge{m_arrPoints[i], m_arrPoints[next]});
        m_arrEdges.Append(Edge{m_arrPoints[4 + i], m_arrPoints[4 + next]});
        m_arrEdges.Append(Edge{m_arrPoints[i], m_arrPoints[4 + i]});
    }
}

void CQvEConvexoide2::ClipByPlane(const CQvEPlane& plane)
{
    TQvEDArray<Edge> kept;
    TQvEDArray<CQvEVector3> cut;
    auto addCut = [&](const CQvEVector3& p) {
        for (const CQvEVector3& q : cut)
            if (q == p)
                return;
        cut.Append(p);
    };
    for (const Edge& e : m_arrEdges)
    {
        const float da = plane.Distance(e.a), db = plane.Distance(e.b);
        if (da <= 0.0f && db <= 0.0f)
        {
            kept.Append(e);
            if (da == 0.0f)
                addCut(e.a);
            if (db == 0.0f)
                addCut(e.b);
            continue;
        }
        if (da > 0.0f && db > 0.0f)
            continue;
        const CQvEVector3 x = e.a + (e.b - e.a) * (da / (da - db));
        kept.Append(da <= 0.0f ? Edge{e.a, x} : Edge{x, e.b});
        addCut(x);
    }
    // The cut face is convex: its corners in angle order around their centre close it.
    if (cut.count >= 2)
    {
        CQvEVector3 centre(0.0f, 0.0f, 0.0f);
        for (const CQvEVector3& p : cut)
            centre += p;
        centre /= static_cast<float>(cut.count);
        const CQvEVector3 n(plane.a, plane.b, plane.c);
        CQvEVector3 u = cut[0] - centre;
        if (u.LengthSq() == 0.0f)
            u = CQvEVector3(1.0f, 0.0f, 0.0f);
        CQvEVector3 v;
        v.Cross(n, u);
        auto angle = [&](const CQvEVector3& p) {
            const CQvEVector3 d = p - centre;
            return std::atan2(d.x * v.x + d.y * v.y + d.z * v.z, d.x * u.x + d.y * u.y + d.z * u.z);
        };
        std::sort(&cut[0], &cut[0] + cut.count,
                  [&](const CQvEVector3& a, const CQvEVector3& b) { return angle(a) < angle(b); });
        for (uint32_t i = 0; i < cut.count; ++i)
        {
            const CQvEVector3& a = cut[i];
            const CQvEVector3& b = cut[(i + 1) % cut.count];
            if (cut.count > 2 || i == 0)
                kept.Append(Edge{a, b});
        }
    }
    m_arrEdges = kept;
    m_arrPoints.SetCount(0);
    for (const Edge& e : m_arrEdges)
        for (const CQvEVector3& p : {e.a, e.b})
        {
            bool known = false;
            for (const CQvEVector3& q : m_arrPoints)
                known = known || q == p;
            if (!known)
                m_arrPoints.Append(p);
        }
    m_arrPlanes.Append(plane);
}

void CQvEConvexoide2::ClipByBox(const CQvEBox& box)
{
    ClipByPlane(CQvEPlane(1.0f, 0.0f, 0.0f, -box.max.x));
    ClipByPlane(CQvEPlane(-1.0f, 0.0f, 0.0f, box.min.x));
    ClipByPlane(CQvEPlane(0.0f, 1.0f, 0.0f, -box.max.y));
    ClipByPlane(CQvEPlane(0.0f, -1.0f, 0.0f, box.min.y));
    ClipByPlane(CQvEPlane(0.0f, 0.0f, 1.0f, -box.max.z));
    ClipByPlane(CQvEPlane(0.0f, 0.0f, -1.0f, box.min.z));
}
