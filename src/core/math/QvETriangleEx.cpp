#include "core/math/QvETriangleEx.h"

#include <cmath>

#include "core/QvELocks.h"
#include "core/math/QvEHitInfo.h"

namespace {

float TriDot(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool NearestActive(const CQvEHitInfo& hit)
{
    return (hit.m_uFlags & (QV_HIT_NEAREST | QV_HIT_FOUND)) == (QV_HIT_NEAREST | QV_HIT_FOUND);
}

} // namespace

bool IntersectSphereEdge(const CQvEVector3& c, float r, const SSegment3D& edge, CQvEHitInfo& hit)
{
    CQvEVector3 q;
    edge.ClosestPoint(c, q);
    const float distSq = (c - q).LengthSq();
    const float b = NearestActive(hit) ? hit.m_fValue : 0.0f;
    if (!((r - b) * (r - b) > distSq))
        return false;
    const float depth = r - std::sqrt(distSq);
    if (depth <= hit.m_fValue)
    {
        hit.m_uFlags &= ~QV_HIT_IMPROVED;
        return true;
    }
    hit.m_fValue = depth;
    hit.m_uFlags |= QV_HIT_IMPROVED | QV_HIT_FOUND;
    hit.m_vPoint = q;
    const CQvEVector3 n = c - q;
    hit.m_vPlane.x = n.x;
    hit.m_vPlane.y = n.y;
    hit.m_vPlane.z = n.z;
    hit.m_uFlags &= ~(QV_HIT_UNIT_NORMAL | QV_HIT_PLANE);
    return true;
}

void CQvETriangleEx::Build(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c, uint32_t kind)
{
    m_tEdges[0] = SSegment3D(a, b);
    m_tEdges[1] = SSegment3D(b, c);
    m_tEdges[2] = SSegment3D(c, a);
    m_uFlags = kind;
    ComputePlanes();
    ComputeObtuseBit();
}

void CQvETriangleEx::ComputePlanes()
{
    CQvEVector3 n;
    n.Cross(m_tEdges[0].dir, m_tEdges[1].dir);
    plat::D3DXVec3Normalize(&n, &n); // a degenerate triangle keeps the zero normal
    m_tPlane = CQvEPlane(n.x, n.y, n.z, -TriDot(n, m_tEdges[0].a));
    for (int i = 0; i < 3; ++i)
    {
        CQvEVector3 e;
        e.Cross(m_tEdges[i].dir, n);
        m_tEdgePlanes[i] = CQvEPlane(e.x, e.y, e.z, -TriDot(e, m_tEdges[i].a));
    }
}

void CQvETriangleEx::ComputeObtuseBit()
{
    const CQvEVector3& d0 = m_tEdges[0].dir;
    const CQvEVector3& d1 = m_tEdges[1].dir;
    const CQvEVector3& d2 = m_tEdges[2].dir;
    if (TriDot(d0, d1) > 0.0f || TriDot(d1, d2) > 0.0f || TriDot(d0, d2) > 0.0f)
        m_uFlags |= QV_TRIANGLE_OBTUSE;
    else
        m_uFlags &= ~QV_TRIANGLE_OBTUSE;
}

bool SegmentPlaneCrossing(const CQvEVector3& a, const CQvEVector3& b, float d0, float d1, CQvEVector3& point, float& t)
{
    if ((d0 >= 0.0f && d1 >= 0.0f) || (d0 < 0.0f && d1 < 0.0f))
        return false;
    t = d0 / (d0 - d1);
    point.Lerp(a, b, t);
    return true;
}

bool SegmentEntersPlane(const CQvEVector3& a, const CQvEVector3& b, float d0, float d1, CQvEVector3& point, float& t)
{
    if (!(d0 > 0.0f && d1 < 0.0f))
        return false;
    t = d0 / (d0 - d1);
    point.Lerp(a, b, t);
    return true;
}

bool CQvEPlane::CrossSegment(const CQvEVector3& a, const CQvEVector3& b, CQvEVector3& point, float& t) const
{
    return SegmentPlaneCrossing(a, b, Distance(a), Distance(b), point, t);
}

bool CQvEPlane::IntersectSegment(const SSegment3D& segment, CQvEHitInfo& hit) const
{
    const float d0 = Distance(segment.a);
    CQvEVector3 point;
    float t = 0.0f;
    if (!SegmentPlaneCrossing(segment.a, segment.b, d0, Distance(segment.b), point, t))
        return false;
    if ((hit.m_uFlags & QV_HIT_CULLING) && d0 < 0.0f)
        return false;
    return hit.OfferPlaneHit(point, segment.b, *this);
}

bool CQvETriangleEx::CrossFront(const CQvEVector3& a, const CQvEVector3& b, CQvEVector3& point) const
{
    float t = 0.0f;
    return SegmentEntersPlane(a, b, m_tPlane.Distance(a), m_tPlane.Distance(b), point, t);
}

bool CQvETriangleEx::IsInsideEdges(const CQvEVector3& p) const
{
    for (const CQvEPlane& e : m_tEdgePlanes)
    {
        if (!(e.Distance(p) <= QV_TRIANGLE_EDGE_SLACK))
            return false;
    }
    return true;
}

bool CQvETriangleEx::IsSegmentThrough(const CQvEVector3& a, const CQvEVector3& b) const
{
    CQvEVector3 p;
    float t = 0.0f;
    return SegmentPlaneCrossing(a, b, m_tPlane.Distance(a), m_tPlane.Distance(b), p, t) && IsInsideEdges(p);
}

bool CQvETriangleEx::IntersectSegment(const CQvEVector3& start, const CQvEVector3& end, CQvEHitInfo& hit) const
{
    const CQvEVector3 to = NearestActive(hit) ? hit.m_vPoint : end;
    CQvEVector3 p;
    if (!CrossFront(start, to, p) || !IsInsideEdges(p))
        return false;
    if (UpdateMaxFlagged(hit, (end - p).Length()))
        hit.SetHit(p, m_tPlane);
    return true;
}

bool CQvETriangleEx::IntersectSegmentTwoSided(const CQvEVector3& start, const CQvEVector3& end, CQvEHitInfo& hit) const
{
    const CQvEVector3 to = NearestActive(hit) ? hit.m_vPoint : end;
    CQvEVector3 p;
    float t = 0.0f;
    if (!SegmentPlaneCrossing(start, to, m_tPlane.Distance(start), m_tPlane.Distance(to), p, t) || !IsInsideEdges(p))
        return false;
    if (UpdateMaxFlagged(hit, (end - p).Length()))
        hit.SetHit(p, m_tPlane);
    return true;
}

int CQvETriangleEx::EdgeWalk(const CQvEVector3& c, float r, float depth, CQvEHitInfo& hit) const
{
    const float b = NearestActive(hit) ? hit.m_fValue : 0.0f;
    if (!(depth > b))
        return 0;
    bool inside = true;
    for (int i = 0; i < 2; ++i)
    {
        if (!IsOutsideEdge(i, c))
            continue;
        if (IntersectSphereEdge(c, r, m_tEdges[i], hit))
            return 1;
        if (!(m_uFlags & QV_TRIANGLE_OBTUSE))
            return 0;
        inside = false;
    }
    if (IsOutsideEdge(2, c))
        return IntersectSphereEdge(c, r, m_tEdges[2], hit) ? 1 : 0;
    return inside ? -1 : 0;
}

bool CQvETriangleEx::IntersectSphere(const CQvEVector3& c, float r, CQvEHitInfo& hit) const
{
    const CQvEVector3 n = GetNormal();
    if (n.LengthSq() <= 1.1920929e-7f)
        return false;
    const float s = m_tPlane.Distance(c);
    if (s < 0.0f)
    {
        if ((m_uFlags & QV_TRIANGLE_TWO_SIDED) && r > -s)
            return IntersectSphereNoCulling(c, r, hit);
        return false;
    }
    const float depth = r - s;
    const int walk = EdgeWalk(c, r, depth, hit);
    if (walk >= 0)
        return walk == 1;
    if (UpdateMaxFlagged(hit, depth))
        hit.SetHit(c - n * s, m_tPlane);
    return true;
}

bool CQvETriangleEx::IntersectSphereNoCulling(const CQvEVector3& c, float r, CQvEHitInfo& hit) const
{
    const CQvEVector3 n = GetNormal();
    const float s = m_tPlane.Distance(c);
    const float gate = r - std::fabs(s);
    if (!(gate > 0.0f))
        return false;
    const bool twoSided = (m_uFlags & QV_TRIANGLE_TWO_SIDED) != 0;
    const float depth = twoSided ? gate : r - s;
    const int walk = EdgeWalk(c, r, depth, hit);
    if (walk >= 0)
        return walk == 1;
    if (UpdateMaxFlagged(hit, depth))
    {
        if (twoSided && s < 0.0f)
        {
            hit.SetHit(c + n * (r - depth), m_tPlane);
            hit.FlipNormal();
        }
        else
        {
            hit.SetHit(c - n * (r - depth), m_tPlane);
        }
    }
    return true;
}

bool IntersectTriangleTriangle(const CQvETriangleEx& a, const CQvETriangleEx& b, CQvEHitInfo& hit, float tolerance,
                               uint32_t /*flags*/)
{
    float da[3];
    float db[3];
    for (int i = 0; i < 3; ++i)
    {
        da[i] = b.m_tPlane.Distance(a.GetVertex(i));
        db[i] = a.m_tPlane.Distance(b.GetVertex(i));
    }
    auto oneSide = [tolerance](const float* d) {
        return (d[0] > tolerance && d[1] > tolerance && d[2] > tolerance) ||
               (d[0] < -tolerance && d[1] < -tolerance && d[2] < -tolerance);
    };
    if (oneSide(da) || oneSide(db))
        return false;

    // The points where the edges of each triangle pass through the other.
    CQvEVector3 sum(0.0f, 0.0f, 0.0f);
    int found = 0;
    auto collect = [&](const CQvETriangleEx& edges, const float* d, const CQvETriangleEx& face) {
        for (int i = 0; i < 3; ++i)
        {
            const int j = (i + 1) % 3;
            const CQvEVector3& p0 = edges.GetVertex(i);
            const CQvEVector3& p1 = edges.GetVertex(j);
            CQvEVector3 p;
            if (std::fabs(d[i]) <= tolerance && std::fabs(d[j]) <= tolerance)
            {
                // Edge lying in the other's plane: its ends count where they
                // fall inside the other triangle.
                for (const CQvEVector3* q : {&p0, &p1})
                {
                    if (face.IsInsideEdges(*q))
                    {
                        sum += *q;
                        ++found;
                    }
                }
                continue;
            }
            if ((d[i] > tolerance && d[j] > tolerance) || (d[i] < -tolerance && d[j] < -tolerance))
                continue;
            const float t = d[i] / (d[i] - d[j]);
            p.Lerp(p0, p1, t);
            if (face.IsInsideEdges(p))
            {
                sum += p;
                ++found;
            }
        }
    };
    collect(a, da, b);
    collect(b, db, a);
    if (found == 0)
        return false;
    const CQvEVector3 contact = sum / static_cast<float>(found);
    float value = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float d = (contact - b.GetVertex(i)).Length();
        if (d > value)
            value = d;
    }
    if (value > hit.m_fValue)
    {
        hit.m_fValue = value;
        hit.m_uFlags |= QV_HIT_IMPROVED | QV_HIT_FOUND;
        hit.SetHit(contact, a.m_tPlane);
    }
    else
    {
        hit.m_uFlags &= ~QV_HIT_IMPROVED;
    }
    return true;
}

bool IntersectCapsulePoint(const SSegment3D& path, const CQvEVector3& k, float r, CQvEHitInfo& hit)
{
    CQvEVector3 q;
    path.ClosestPoint(k, q);
    const float distSq = (k - q).LengthSq();
    if (r * r <= distSq || !(distSq >= 0.0f))
        return false;
    const float depth = r - std::sqrt(distSq);
    if (depth > hit.m_fValue)
    {
        hit.m_fValue = depth;
        hit.m_vPoint = q;
        const CQvEVector3 n = q - k;
        hit.m_vPlane.x = n.x;
        hit.m_vPlane.y = n.y;
        hit.m_vPlane.z = n.z;
        hit.m_uFlags = (hit.m_uFlags & ~0xF0u) | QV_HIT_IMPROVED | QV_HIT_FOUND;
    }
    else
    {
        hit.m_uFlags &= ~QV_HIT_IMPROVED;
    }
    return true;
}

namespace {

struct STriangleRingStore
{
    SQvETriangleRing ring;
    CQvECriticalSection lock;
    STriangleRingStore() { ring.m_pSlots = new CQvETriangleEx[QV_TRIANGLE_RING_SIZE]; }
    ~STriangleRingStore() { delete[] ring.m_pSlots; }
};

STriangleRingStore& RingStore()
{
    static STriangleRingStore store;
    return store;
}

} // namespace

SQvETriangleRing& GetCollisionTriangleRing() { return RingStore().ring; }

void LockCollisionTriangleRing() { RingStore().lock.Enter(); }

void UnlockCollisionTriangleRing() { RingStore().lock.Leave(); }
