#include "core/math/QvEGeometryHelpers.h"

#include <cmath>

namespace {

constexpr float kMinLength = 1e-7f;

float Dot(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

CQvESegment2Ex::CQvESegment2Ex(const CQvEVector2& from, const CQvEVector2& to) : a(from), b(to)
{
    CQvEVector3 d(to.x - from.x, to.y - from.y, 0.0f);
    Normalize2DWithLength(d);
    dir = CQvEVector2(d.x, d.y);
    length = d.z;
}

float CQvESegment2Ex::ClosestPoint(const CQvEVector2& p, CQvEVector2& out) const
{
    const float t = (p.x - a.x) * dir.x + (p.y - a.y) * dir.y;
    SegmentPointAt(a, b, dir, length, t, out);
    return t;
}

bool CQvESegment2Ex::IsIntersecting(const CQvESegment2Ex& other, CQvEVector2& out) const
{
    const CQvEVector2 d1 = b - a, d2 = other.b - other.a, w = other.a - a;
    const float denominator = d1.x * d2.y - d1.y * d2.x;
    if (denominator == 0.0f)
        return false;
    const float t = (w.x * d2.y - w.y * d2.x) / denominator;
    const float u = (w.x * d1.y - w.y * d1.x) / denominator;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
        return false;
    out = a + d1 * t;
    return true;
}

int32_t CQvESegment2Ex::IntersectCircle(const CQvEVector2& centre, float radius, CQvEVector2& first,
                                        CQvEVector2& second) const
{
    const CQvEVector2 d = b - a;
    const CQvEVector2 f = a - centre;
    const float qa = d.x * d.x + d.y * d.y;
    if (!(qa > 0.0f))
        return 0;
    const float qb = 2.0f * (f.x * d.x + f.y * d.y);
    const float qc = f.x * f.x + f.y * f.y - radius * radius;
    const float disc = qb * qb - 4.0f * qa * qc;
    if (disc < 0.0f)
        return 0;
    const float root = std::sqrt(disc);
    const float t0 = (-qb - root) / (2.0f * qa);
    const float t1 = (-qb + root) / (2.0f * qa);
    const float ts[2] = {t0, t1};
    int32_t n = 0;
    for (float t : ts)
    {
        // A tangent counts once.
        if (t < 0.0f || t > 1.0f || (n == 1 && t0 == t1))
            continue;
        (n == 0 ? first : second) = a + d * t;
        ++n;
    }
    return n;
}

void SQuad::GetPoint(CQvEVector3& out, float a, float b) const { BilerpQuad(out, p0, p1, p2, p3, a, b); }

bool IntersectLinePlane(const CQvEVector3& n, const CQvEVector3& p0, const CQvEVector3& e, const CQvEVector3& o,
                        CQvEVector3& out)
{
    const float den = Dot(n, e);
    if (den == 0.0f)
        return false;
    const float t = (Dot(n, p0) - Dot(n, o)) / den;
    out = o + e * t;
    return true;
}

void BilerpQuad(CQvEVector3& out, const CQvEVector3& p1, const CQvEVector3& p2, const CQvEVector3& p3,
                const CQvEVector3& p4, float a, float b)
{
    out = (p1 * (1.0f - a) + p2 * a) * (1.0f - b) + (p3 * a + p4 * (1.0f - a)) * b;
}

void Normalize2DWithLength(CQvEVector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > kMinLength)
    {
        v.x /= length;
        v.y /= length;
    }
    else
    {
        v.x = 0.0f;
        v.y = 1.0f;
    }
    v.z = length;
}

CQvEVector3& CQvEVector3::SetDirection(const CQvEVector3& a, const CQvEVector3& b)
{
    *this = b - a;
    const float length = Length();
    *this *= length > kMinLength ? 1.0f / length : 1e7f;
    return *this;
}

bool CQvEVector3::ExtendToLength(float r)
{
    const float lengthSq = LengthSq();
    if (!(lengthSq < r * r))
        return false;
    // A zero vector has no direction to stretch along.
    if (lengthSq > 0.0f)
        *this *= r / std::sqrt(lengthSq);
    return true;
}
