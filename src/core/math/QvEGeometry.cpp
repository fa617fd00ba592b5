#include "core/math/QvEGeometry.h"

#include <cmath>

#include "core/math/QvEGeometryHelpers.h"
#include "core/math/QvEHitInfo.h"

namespace {

float Dot3Geometry(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Slack that keeps a point found on a face inside the box despite rounding.
constexpr float kSegmentSlack = 0.0001f;

} // namespace

bool UpdateMaxFlagged(CQvEContact& contact, float depth)
{
    if (depth > contact.depth)
    {
        contact.depth = depth;
        contact.flags |= QV_CONTACT_UPDATED | QV_CONTACT_HIT;
        return true;
    }
    contact.flags &= ~QV_CONTACT_UPDATED;
    return false;
}

SSegment3D::SSegment3D(const CQvEVector3& from, const CQvEVector3& to) : a(from), b(to), dir(to - from)
{
    dir.NormalizeKeepLength(length);
}

bool SSegment3D::IntersectSphere(const CQvEVector3& centre, float radius, CQvEHitInfo& hit) const
{
    CQvEVector3 nearest;
    const float along = ClosestPoint(centre, nearest);
    const CQvEVector3 gap = nearest - centre;
    const float r2 = radius * radius;
    if (!(Dot3Geometry(gap, gap) < r2))
        return false;
    float t = 0.0f;
    if (along > 0.0f)
    {
        const CQvEVector3 off = a + dir * along - centre;
        const float inside = r2 - Dot3Geometry(off, off);
        t = along - std::sqrt(inside > 0.0f ? inside : 0.0f);
        if (t < 0.0f)
            t = 0.0f;
    }
    hit.m_fValue = t;
    hit.m_vPoint = a + dir * t;
    return true;
}

float SSegment3D::ClosestPoint(const CQvEVector3& p, CQvEVector3& out) const
{
    const float t = Dot3Geometry(p - a, dir);
    SegmentPointAt(a, b, dir, length, t, out);
    return t;
}

float SSegment3D::DistanceSq(const CQvEVector3& p) const
{
    CQvEVector3 q;
    ClosestPoint(p, q);
    return (p - q).LengthSq();
}

float SSegment3D::Distance(const CQvEVector3& p) const { return std::sqrt(DistanceSq(p)); }

void SCapsule3D::Set(const CQvEVector3& p0, const CQvEVector3& p1, float r, bool exact, bool limit)
{
    dir = p1 - p0;
    float len = 0.0f;
    dir.NormalizeKeepLength(len);
    radius = r;
    if (exact)
    {
        a = p0;
        b = p1;
        length = len;
        return;
    }
    if (limit && radius > 0.499f * len)
    {
        radius = 0.499f * len;
    }
    a = p0 + dir * radius;
    b = p1 - dir * radius;
    length = len - 2.0f * radius;
}

bool CQvEOrientedBox::IsInside(const CQvEVector3& p) const
{
    const CQvEVector3 d = p - center;
    for (const Axis& ax : axis)
    {
        if (!(std::fabs(Dot3Geometry(ax.dir, d)) <= ax.extent))
        {
            return false;
        }
    }
    return true;
}

void CQvEOrientedBox::Enlarged(const CQvEOrientedBox& src, float d)
{
    *this = src;
    for (Axis& ax : axis)
    {
        ax.extent += d;
        if (ax.extent < 0.0f)
        {
            ax.extent = -ax.extent;
            ax.dir = -ax.dir;
        }
    }
}

void CQvEOrientedBox::GetCorner(unsigned int index, CQvEVector3& out) const
{
    out = center;
    for (int k = 0; k < 3; ++k)
    {
        const float s = (index & (1u << k)) ? -1.0f : 1.0f;
        out += axis[k].dir * (s * axis[k].extent);
    }
}

void CQvEOrientedBox::GetFacePlane(const CQvEVector3& direction, int axisIndex, CQvEPlane& out) const
{
    const Axis& ax = axis[axisIndex];
    CQvEVector3 n = ax.dir;
    if (Dot3Geometry(n, direction) > 0.0f)
    {
        n = -n;
    }
    const CQvEVector3 onFace = center + n * ax.extent;
    out = CQvEPlane(n.x, n.y, n.z, -Dot3Geometry(n, onFace));
}

float CQvEOrientedBox::ClosestPoint(const CQvEVector3& p, CQvEVector3& out) const
{
    out = center;
    float worst = -QV_FLOAT_MAX;
    float sum = 0.0f;
    for (const Axis& ax : axis)
    {
        const float t = Dot3Geometry(ax.dir, p) - Dot3Geometry(ax.dir, center);
        const float excess = std::fabs(t) - ax.extent;
        if (excess > worst)
        {
            worst = excess;
        }
        if (excess > 0.0f)
        {
            sum += excess * excess;
        }
        if (t > ax.extent)
        {
            out += ax.dir * ax.extent;
        }
        else if (t < -ax.extent)
        {
            out -= ax.dir * ax.extent;
        }
        else
        {
            out += ax.dir * t;
        }
    }
    return worst >= 0.0f ? sum : -(worst * worst);
}

bool CQvEOrientedBox::IntersectSegment(const CQvEVector3& from, const CQvEVector3& to, CQvEVector3& outPoint,
                                       CQvEVector3& outNormal) const
{
    const CQvEVector3 d = to - from;
    CQvEVector3 normal = d;
    float entry = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        CQvEPlane face;
        GetFacePlane(d, k, face);
        const float sTo = face.Distance(to);
        if (sTo >= 0.0f)
        {
            return false; // the end is still outside this face
        }
        const float sFrom = face.Distance(from);
        if (sFrom >= 0.0f)
        {
            const float t = sFrom / (sFrom - sTo);
            if (t > entry)
            {
                entry = t;
                normal = CQvEVector3(face.a, face.b, face.c);
            }
        }
    }
    const CQvEVector3 p = from + d * entry;
    CQvEOrientedBox slack;
    slack.Enlarged(*this, kSegmentSlack);
    if (!slack.IsInside(p))
    {
        return false;
    }
    outPoint = p;
    plat::D3DXVec3Normalize(&outNormal, &normal);
    return true;
}

bool CQvEOrientedBox::SphereContact(const CQvEVector3& c, float r, CQvEContact& contact) const
{
    if (IsInside(c))
    {
        // Push out through the nearest face; faces at equal distance blend.
        CQvEVector3 push(0.0f, 0.0f, 0.0f);
        for (const Axis& ax : axis)
        {
            const float t = Dot3Geometry(ax.dir, c) - Dot3Geometry(ax.dir, center);
            const float s = t >= 0.0f ? 1.0f : -1.0f;
            const float gap = ax.extent - std::fabs(t);
            push += ax.dir * (s / (gap * gap + 0.000001f));
        }
        if (push.Length() > 1e-7f)
        {
            plat::D3DXVec3Normalize(&push, &push);
        }
        else
        {
            push = axis[0].dir;
        }
        const float reach = 2.0f * std::sqrt(axis[0].extent * axis[0].extent + axis[1].extent * axis[1].extent +
                                             axis[2].extent * axis[2].extent);
        CQvEVector3 exit;
        CQvEVector3 faceNormal;
        if (!IntersectSegment(c + push * reach, c - push * reach, exit, faceNormal))
        {
            // Only rounding at a face gets here: the centre is as good as on it.
            exit = c;
        }
        const float depth = (exit - c).Length() + r;
        if (depth > contact.depth)
        {
            contact.depth = depth;
            contact.flags |= QV_CONTACT_UPDATED | QV_CONTACT_INSIDE | QV_CONTACT_HIT;
            contact.flags &= ~QV_CONTACT_OTHER;
            contact.point = exit;
            contact.normal = push;
        }
        else
        {
            contact.flags &= ~QV_CONTACT_UPDATED;
        }
        return true;
    }

    CQvEVector3 q;
    const float distSq = ClosestPoint(c, q);
    if (!(r * r > distSq))
    {
        return false;
    }
    const float depth = r - std::sqrt(distSq);
    if (depth > contact.depth)
    {
        contact.depth = depth;
        contact.flags |= QV_CONTACT_UPDATED | QV_CONTACT_HIT;
        contact.flags &= ~(QV_CONTACT_OTHER | QV_CONTACT_INSIDE);
        contact.point = q;
        contact.normal = c - q;
    }
    else
    {
        contact.flags &= ~QV_CONTACT_UPDATED;
    }
    return true;
}

bool CQvEOrientedBox::OverlapsBox(const CQvEBox& box) const
{
    CQvEBox around;
    around.AddOrientedBox(*this);
    return around.min.x <= box.max.x && box.min.x <= around.max.x && around.min.y <= box.max.y &&
           box.min.y <= around.max.y && around.min.z <= box.max.z && box.min.z <= around.max.z;
}

void CQvEBox::AddOrientedBox(const CQvEOrientedBox& box)
{
    for (unsigned int i = 0; i < 8; ++i)
    {
        CQvEVector3 corner;
        box.GetCorner(i, corner);
        AddPoint(corner);
    }
}

bool CQvEVector3Array::ClosestPoint(const CQvEVector3& p, CQvEVector3& out, uint32_t* index, float* param) const
{
    const CQvEVector3* points = data;
    if (count == 0)
    {
        return false;
    }
    if (count == 1)
    {
        out = p;
        return true;
    }
    float best = QV_FLOAT_MAX;
    bool found = false;
    uint32_t bestIndex = 0;
    float bestParam = 0.0f;
    for (uint32_t k = 0; k + 1 < count; ++k)
    {
        const SSegment3D seg(points[k], points[k + 1]);
        const float distSq = seg.DistanceSq(p);
        if (distSq < best)
        { // ties keep the earlier segment
            best = distSq;
            bestIndex = k;
            bestParam = seg.ClosestPoint(p, out);
            found = true;
        }
    }
    if (!found)
    {
        return false;
    }
    if (index)
    {
        *index = bestIndex;
    }
    if (param)
    {
        *param = bestParam;
    }
    return true;
}

namespace {

// Moves i past the vertices that lie on the chord of their neighbours.
uint32_t SkipChordVertices(const CQvEVector3* pts, uint32_t count, uint32_t i, float toleranceSq)
{
    while (i > 0 && i + 1 < count)
    {
        const SSegment3D chord(pts[i - 1], pts[i + 1]);
        CQvEVector3 q;
        chord.ClosestPoint(pts[i], q);
        if (!((pts[i] - q).LengthSq() < toleranceSq))
        {
            break;
        }
        ++i;
    }
    return i;
}

} // namespace

bool CQvEVector3Array::FollowsWithin(const CQvEVector3Array& other, float toleranceSq) const
{
    const CQvEVector3* a = data;
    const CQvEVector3* b = other.data;
    const uint32_t countA = count;
    const uint32_t countB = other.count;
    uint32_t i = 0;
    uint32_t j = 0;
    for (;;)
    {
        if (i >= countA)
        {
            return j >= countB;
        }
        if (j >= countB)
        {
            return false;
        }
        i = SkipChordVertices(a, countA, i, toleranceSq);
        j = SkipChordVertices(b, countB, j, toleranceSq);
        if ((a[i] - b[j]).LengthSq() > toleranceSq)
        {
            return false;
        }
        ++i;
        ++j;
    }
}
