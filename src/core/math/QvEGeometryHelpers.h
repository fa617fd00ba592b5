#pragma once
// Small geometry shared by the match's positioning code: the quick square
// root, a 2-D segment, line-plane crossings, quad interpolation and clamps.
#include <bit>
#include <cstdint>

#include "core/math/QvEMath.h"

// The float whose bits are the input's, shifted right by one as a signed
// 32-bit integer, plus 0x1FC00000: exact for even powers of two, otherwise
// within about 6 % of the root. Callers tuned to its values rely on the
// exact formula.
inline float ApproxSqrt(float x)
{
    return std::bit_cast<float>(static_cast<uint32_t>(std::bit_cast<int32_t>(x) >> 1) + 0x1FC00000u);
}

// The point of a segment at the projection t (measured from a along the
// unit direction), held to its ends.
template <class V> void SegmentPointAt(const V& a, const V& b, const V& dir, float length, float t, V& out)
{
    if (t <= 0.0f)
        out = a;
    else if (t >= length)
        out = b;
    else
        out = a + dir * t;
}

// Segment in the plane, with its unit direction and length.
struct CQvESegment2Ex
{
    CQvEVector2 a;
    CQvEVector2 b;
    CQvEVector2 dir;
    float length = 0.0f;

    CQvESegment2Ex() = default;
    // A zero-length segment points along (0, 1).
    CQvESegment2Ex(const CQvEVector2& from, const CQvEVector2& to);
    // The segment's point nearest p; returns the unclamped projection of p
    // measured from a along dir.
    float ClosestPoint(const CQvEVector2& p, CQvEVector2& out) const;
    // How many points (0 to 2) of the segment lie on the circle, written in
    // order from a; an out point without a crossing keeps what it held.
    int32_t IntersectCircle(const CQvEVector2& centre, float radius, CQvEVector2& first, CQvEVector2& second) const;
    // Where the two segments cross (ends included); false for parallel
    // segments or ones that do not reach each other, out untouched.
    bool IsIntersecting(const CQvESegment2Ex& other, CQvEVector2& out) const;
};

// Two points, a then b.
struct SPointPair
{
    CQvEVector3 a;
    CQvEVector3 b;

    SPointPair() = default;
    SPointPair(const CQvEVector3& first, const CQvEVector3& second) : a(first), b(second) {}
};

// Four corners, interpolated by BilerpQuad.
struct SQuad
{
    CQvEVector3 p0;
    CQvEVector3 p1;
    CQvEVector3 p2;
    CQvEVector3 p3;

    void GetPoint(CQvEVector3& out, float a, float b) const;
};

// Where the line through o along e crosses the plane through p0 with normal
// n. A line parallel to the plane has no answer: false, out untouched.
bool IntersectLinePlane(const CQvEVector3& n, const CQvEVector3& p0, const CQvEVector3& e, const CQvEVector3& o,
                        CQvEVector3& out);

// out = (1 - b) ((1 - a) p1 + a p2) + b (a p3 + (1 - a) p4).
void BilerpQuad(CQvEVector3& out, const CQvEVector3& p1, const CQvEVector3& p2, const CQvEVector3& p3,
                const CQvEVector3& p4, float a, float b);

// Normalises (x, y) and keeps the former length in z; a length of at most
// 1e-7 gives (0, 1).
void Normalize2DWithLength(CQvEVector3& v);

// Brings v into [lo, hi]; true when it changed.
template <typename T> bool ClampInPlace(T& v, const T& lo, const T& hi)
{
    if (lo > v)
    {
        v = lo;
        return true;
    }
    if (v > hi)
    {
        v = hi;
        return true;
    }
    return false;
}
