// Box and oriented-box tests against triangles and swept spheres, and the
// closest points of two segments.
#include <cmath>

#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "core/math/QvEMath.h"
#include "core/math/QvETriangleEx.h"

namespace {

float ContactDot(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Slack that keeps an entry point found on a face inside the box.
constexpr float kEntrySlack = 0.0001f;

// Signed distance of p to face `face` of the box: face 2k lies on the
// negative side of axis k, face 2k + 1 on the positive side.
float FaceDistance(const CQvEOrientedBox& box, int face, const CQvEVector3& p)
{
    const CQvEOrientedBox::Axis& ax = box.axis[face / 2];
    const float s = ContactDot(ax.dir, p - box.center);
    return ((face & 1) ? s : -s) - ax.extent;
}

CQvEVector3 FaceNormal(const CQvEOrientedBox& box, int face)
{
    const CQvEVector3& dir = box.axis[face / 2].dir;
    return (face & 1) ? dir : -dir;
}

// A segment that ends strictly inside the box: where it enters (its start
// when it starts inside).
bool SegmentEndsInside(const CQvEOrientedBox& box, const CQvEVector3& a, const CQvEVector3& b, CQvEVector3& entry)
{
    float fraction = 0.0f;
    for (int face = 0; face < 6; ++face)
    {
        const float sb = FaceDistance(box, face, b);
        if (!(sb < 0.0f))
            return false;
        const float sa = FaceDistance(box, face, a);
        if (sa >= 0.0f)
        {
            const float f = sa / (sa - sb);
            if (f > fraction)
                fraction = f;
        }
    }
    entry = a + (b - a) * fraction;
    CQvEOrientedBox slack;
    slack.Enlarged(box, kEntrySlack);
    return slack.IsInside(entry);
}

// The record update of a face contact.
void RecordFaceContact(CQvEHitInfo& hit, float depth, const CQvEVector3& point, const CQvEVector3& normal)
{
    if (depth > hit.m_fValue)
    {
        hit.m_fValue = depth;
        hit.m_uFlags |= QV_HIT_IMPROVED | QV_HIT_FOUND;
        hit.m_vPoint = point;
        hit.m_vPlane.x = normal.x;
        hit.m_vPlane.y = normal.y;
        hit.m_vPlane.z = normal.z;
        hit.m_uFlags = (hit.m_uFlags & ~QV_HIT_PLANE) | QV_HIT_UNIT_NORMAL;
    }
    else
    {
        hit.m_uFlags &= ~QV_HIT_IMPROVED;
    }
}

// Whether the intervals [lo1, hi1] and [lo2, hi2] overlap (touching does not).
bool IntervalsMeet(float lo1, float hi1, float lo2, float hi2) { return lo1 < hi2 && lo2 < hi1; }

} // namespace

// ---------------------------------------------------------------------------
// Axis-aligned box

bool CQvEBox::OverlapsTriangle(const CQvETriangleEx& triangle) const
{
    CQvEBox around;
    for (int i = 0; i < 3; ++i)
    {
        const CQvEVector3& p = triangle.GetVertex(i);
        if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z)
            return true;
        around.AddPoint(p);
    }
    if (!(around.min.x <= max.x && min.x <= around.max.x && around.min.y <= max.y && min.y <= around.max.y &&
          around.min.z <= max.z && min.z <= around.max.z))
        return false;
    CQvEVector3 entry;
    float fraction = 0.0f;
    for (const SSegment3D& edge : triangle.m_tEdges)
    {
        if (IntersectSegment(edge.a, edge.b, entry, fraction))
            return true;
    }
    for (unsigned int k = 0; k < 4; ++k)
    {
        const CQvEVector3 from((k & 1) ? min.x : max.x, (k & 2) ? min.y : max.y, min.z);
        const CQvEVector3 to((k & 1) ? max.x : min.x, (k & 2) ? max.y : min.y, max.z);
        if (triangle.IsSegmentThrough(from, to))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Segments

void SSegment3D::ClosestPoints(const SSegment3D& p, const SSegment3D& q, CQvEVector3& onP, CQvEVector3& onQ)
{
    const double wx = double(p.a.x) - q.a.x;
    const double wy = double(p.a.y) - q.a.y;
    const double wz = double(p.a.z) - q.a.z;
    const double b = double(p.dir.x) * q.dir.x + double(p.dir.y) * q.dir.y + double(p.dir.z) * q.dir.z;
    const double d = double(p.dir.x) * wx + double(p.dir.y) * wy + double(p.dir.z) * wz;
    const double e = double(q.dir.x) * wx + double(q.dir.y) * wy + double(q.dir.z) * wz;
    // [1, -b; b, -1] (s, t) = (-d, -e)
    const double det = b * b - 1.0;
    if (std::fabs(det) > 1e-10)
    {
        const double s = (d - b * e) / det;
        const double t = (b * d - e) / det;
        if (s < 0.0 || s > p.length)
        {
            onP = s < 0.0 ? p.a : p.b;
            q.ClosestPoint(onP, onQ);
        }
        else if (t < 0.0 || t > q.length)
        {
            onQ = t < 0.0 ? q.a : q.b;
            p.ClosestPoint(onQ, onP);
        }
        else
        {
            onP = CQvEVector3(float(p.a.x + s * p.dir.x), float(p.a.y + s * p.dir.y), float(p.a.z + s * p.dir.z));
            onQ = CQvEVector3(float(q.a.x + t * q.dir.x), float(q.a.y + t * q.dir.y), float(q.a.z + t * q.dir.z));
        }
        return;
    }
    CQvEVector3 first;
    p.ClosestPoint(q.a, first);
    q.ClosestPoint(first, onQ);
    p.ClosestPoint(onQ, onP);
}

// ---------------------------------------------------------------------------
// Oriented box

uint32_t CQvEOrientedBox::GetOutcode(const CQvEVector3& p, uint32_t* outsideCount) const
{
    uint32_t code = 0;
    uint32_t count = 0;
    for (int k = 0; k < 3; ++k)
    {
        const float s = ContactDot(axis[k].dir, p - center);
        const uint32_t below = 1u << (2 * k);
        if (s < -axis[k].extent)
            code |= below;
        if (s > axis[k].extent)
            code |= below << 1;
        if (code & (3u << (2 * k)))
            ++count;
    }
    if (outsideCount)
        *outsideCount = count;
    return code;
}

CQvEVector3 CQvEOrientedBox::GetCorner(uint32_t outcode) const
{
    CQvEVector3 out = center;
    for (int k = 0; k < 3; ++k)
    {
        const float sign = (outcode & (1u << (2 * k))) ? -1.0f : 1.0f;
        out += axis[k].dir * (sign * axis[k].extent);
    }
    return out;
}

bool CQvEOrientedBox::GetEdge(uint32_t outcode, SSegment3D& out) const
{
    int k;
    if (!(outcode & 3u))
        k = 0;
    else if (outcode & 12u)
        k = 2;
    else
        k = 1;
    if (outcode & (3u << (2 * k)))
        return false; // all three axes outside: a corner, not an edge
    const uint32_t below = 1u << (2 * k);
    out.a = GetCorner(outcode | below);
    out.b = GetCorner(outcode | (below << 1));
    out.dir = axis[k].dir;
    out.length = 2.0f * axis[k].extent;
    return true;
}

bool CQvEOrientedBox::OverlapsTriangle(const CQvETriangleEx& triangle) const
{
    const CQvEVector3& a = triangle.GetVertex(0);
    const CQvEVector3& b = triangle.GetVertex(1);
    const CQvEVector3& c = triangle.GetVertex(2);
    auto boxRadius = [this](const CQvEVector3& l) {
        return std::fabs(ContactDot(axis[0].dir, l)) * axis[0].extent +
               std::fabs(ContactDot(axis[1].dir, l)) * axis[1].extent +
               std::fabs(ContactDot(axis[2].dir, l)) * axis[2].extent;
    };
    auto separates = [&](const CQvEVector3& l) {
        const float pa = ContactDot(a, l);
        const float pb = ContactDot(b, l);
        const float pc = ContactDot(c, l);
        const float lo = std::fmin(pa, std::fmin(pb, pc));
        const float hi = std::fmax(pa, std::fmax(pb, pc));
        const float mid = ContactDot(center, l);
        const float r = boxRadius(l);
        return !IntervalsMeet(lo, hi, mid - r, mid + r);
    };

    CQvEVector3 n;
    n.Cross(b - a, c - a);
    {
        const float mid = ContactDot(center, n);
        const float r = boxRadius(n);
        const float an = ContactDot(a, n);
        if (!(mid - r < an && an < mid + r))
            return false;
    }
    for (const Axis& ax : axis)
    {
        if (separates(ax.dir))
            return false;
    }
    const CQvEVector3 edges[3] = {b - a, c - a, c - b};
    for (const CQvEVector3& edge : edges)
    {
        for (const Axis& ax : axis)
        {
            CQvEVector3 l;
            l.Cross(edge, ax.dir);
            // An edge parallel to a box axis gives no axis at all; it must
            // not count as separating.
            if (l.LengthSq() <= 1e-12f * edge.LengthSq())
                continue;
            if (separates(l))
                return false;
        }
    }
    return true;
}

bool CQvEOrientedBox::IntersectSweptSphere(const SCapsule3D& capsule, CQvEHitInfo& hit) const
{
    const CQvEVector3& a = capsule.a;
    const CQvEVector3& b = capsule.b;
    const float r = capsule.radius;

    CQvEOrientedBox grown;
    grown.Enlarged(*this, r);
    CQvEVector3 p;
    if (!SegmentEndsInside(grown, a, b, p))
        return false;

    // The face the capsule meets: the one under the path's midpoint when
    // there is one, else the one the path comes closest to.
    const CQvEVector3 m = (a + b) * 0.5f;
    int midFace = -1;
    float midKey = 0.0f;
    int distFace = -1;
    float distKey = 0.0f;
    for (int face = 0; face < 6; ++face)
    {
        const int k = face / 2;
        const CQvEVector3 normal = FaceNormal(*this, face);
        const CQvEVector3 faceCentre = center + normal * axis[k].extent;
        const CQvEVector3 onPlane = m - normal * ContactDot(normal, m - faceCentre);
        bool within = true;
        for (int j = 0; j < 3; ++j)
        {
            if (j != k && !(std::fabs(ContactDot(axis[j].dir, onPlane - center)) <= axis[j].extent))
                within = false;
        }
        if (within)
        {
            const float key = (m - faceCentre).LengthSq();
            if (midFace < 0 || key < midKey)
            {
                midFace = face;
                midKey = key;
            }
        }
        const float key = std::fabs(std::fmin(FaceDistance(grown, face, a), FaceDistance(grown, face, b)));
        if (distFace < 0 || key < distKey)
        {
            distFace = face;
            distKey = key;
        }
    }
    const int face = midFace >= 0 ? midFace : distFace;
    const CQvEVector3 n = FaceNormal(grown, face);
    const float depth = std::fabs(std::fmin(FaceDistance(grown, face, a), FaceDistance(grown, face, b)));

    uint32_t outside = 0;
    const uint32_t outcode = GetOutcode(p, &outside);
    switch (outside)
    {
    case 0: RecordFaceContact(hit, depth, a, n); return true;
    case 1: RecordFaceContact(hit, depth, p + capsule.dir * r, n); return depth > 0.0f;
    case 2:
    {
        CQvEVector3 entry;
        if (SegmentEndsInside(*this, a, b, entry))
        {
            RecordFaceContact(hit, depth, entry, n);
            return depth > 0.0f;
        }
        SSegment3D edge;
        GetEdge(outcode, edge);
        CQvEVector3 q;
        CQvEVector3 qe;
        SSegment3D::ClosestPoints(capsule, edge, q, qe);
        const float distSq = (q - qe).LengthSq();
        if (!(distSq < r * r))
            return false;
        if (UpdateMaxFlagged(hit, r - std::sqrt(distSq)))
        {
            CQvEVector3 normal = q - qe;
            plat::D3DXVec3Normalize(&normal, &normal);
            hit.m_vPoint = q;
            hit.m_vPlane.x = normal.x;
            hit.m_vPlane.y = normal.y;
            hit.m_vPlane.z = normal.z;
            hit.m_uFlags = (hit.m_uFlags & ~QV_HIT_PLANE) | QV_HIT_UNIT_NORMAL;
        }
        return depth > 0.0f;
    }
    default: return IntersectCapsulePoint(capsule, GetCorner(outcode), r, hit);
    }
}
