#include "core/QvEConvexoide.h"

#include "core/QvEGeometry.h"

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
