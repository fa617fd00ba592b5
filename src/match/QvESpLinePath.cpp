#include "match/QvESpLinePath.h"

#include <bit>

SHermiteWeights HermiteBasis(float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return {2.0f * t3 - 3.0f * t2 + 1.0f, 3.0f * t2 - 2.0f * t3, t3 - 2.0f * t2 + t, t3 - t2};
}

float FastSqrt(float squared)
{
    // The bit pattern of 0 would give about 1e-19, and a zero-length chord
    // must add nothing.
    if (!(squared > 0.0f))
        return 0.0f;
    return std::bit_cast<float>((std::bit_cast<int32_t>(squared) >> 1) + 0x1FC00000);
}

void CQvESpLineBaseVec3::Set(const CQvEVector3& p0, const CQvEVector3& p1, const CQvEVector3& t0, const CQvEVector3& t1)
{
    m_fX[0] = p0.x;
    m_fX[1] = p1.x;
    m_fX[2] = t0.x;
    m_fX[3] = t1.x;
    m_fY[0] = p0.y;
    m_fY[1] = p1.y;
    m_fY[2] = t0.y;
    m_fY[3] = t1.y;
    m_fZ[0] = p0.z;
    m_fZ[1] = p1.z;
    m_fZ[2] = t0.z;
    m_fZ[3] = t1.z;
}

CQvEVector3 CQvESpLineBaseVec3::Evaluate(float t) const
{
    const SHermiteWeights h = HermiteBasis(t);
    auto axis = [&h](const float* c) { return c[0] * h.h00 + c[1] * h.h01 + c[2] * h.h10 + c[3] * h.h11; };
    return {axis(m_fX), axis(m_fY), axis(m_fZ)};
}

float CQvESpLineBaseVec3::ComputeArcLength()
{
    CQvEVector3 previous = Evaluate(0.0f);
    float sum = 0.0f;
    m_fArcTable[0] = 0.0f;
    for (int k = 1; k < kTableSize; ++k)
    {
        const CQvEVector3 point = Evaluate(static_cast<float>(k) / 15.0f);
        sum += FastSqrt((point - previous).LengthSq());
        m_fArcTable[k] = sum;
        previous = point;
    }
    m_fInvLength = sum > 0.0f ? 1.0f / sum : 0.0f;
    return sum;
}

float CQvESpLineBaseVec3::ArcToParam(float s) const
{
    const float inv = m_fInvLength;
    if (inv <= 1.1754944e-38f)
        return 0.0f;
    for (int k = 0; k < kTableSize - 1; ++k)
    {
        if (s < inv * m_fArcTable[k + 1])
        {
            const float width = inv * (m_fArcTable[k + 1] - m_fArcTable[k]);
            // Only a negative s can land in an empty first interval.
            if (!(width > 0.0f))
                return static_cast<float>(k) / 15.0f;
            return (s - inv * m_fArcTable[k]) / width * 0.06666667f + static_cast<float>(k) / 15.0f;
        }
    }
    return 1.0f;
}

void CQvESpLinePath::Append(const CQvESpLineBaseVec3& segment)
{
    TQvEDArray<CQvESpLineBaseVec3>::Append(segment);
    m_fTotalLength += segment.GetLength();
}

namespace {
CQvEVector3 ScaledTangent(CQvEVector3 tangent, float length)
{
    const float current = tangent.Length();
    // Two equal points give no direction: the tangent stays zero.
    if (!(current > 0.0f))
        return {0.0f, 0.0f, 0.0f};
    return tangent * (1.0f / current) * length;
}
} // namespace

void CQvESpLinePath::Build(const CQvEVector3* points, uint32_t count, float tangentLength,
                           const CQvEVector3& startTangent, const CQvEVector3& endTangent, int mode)
{
    if (mode != 1 || !points || count < 2)
        return;
    const bool startGiven = !IsUndefinedFloat(startTangent.x);
    const bool endGiven = !IsUndefinedFloat(endTangent.x);
    for (uint32_t i = 0; i + 1 < count; ++i)
    {
        CQvEVector3 t0;
        if (i == 0)
            t0 = startGiven ? startTangent : points[1] - points[0];
        else
            t0 = points[i + 1] - points[i - 1];
        CQvEVector3 t1;
        if (i + 2 == count)
            t1 = endGiven ? endTangent : points[i + 1] - points[i];
        else
            t1 = points[i + 2] - points[i];
        CQvESpLineBaseVec3 segment;
        segment.Set(points[i], points[i + 1], ScaledTangent(t0, tangentLength), ScaledTangent(t1, tangentLength));
        segment.ComputeArcLength();
        Append(segment);
    }
}

bool CQvESpLinePath::Advance(float distance)
{
    if (count == 0)
        return false;
    m_fSegmentDistance += distance;
    m_fTravelled += distance;
    while (m_fSegmentDistance > (*this)[m_uSegment].GetLength())
    {
        m_fSegmentDistance -= (*this)[m_uSegment].GetLength();
        if (m_uSegment + 1 >= count)
        {
            m_uSegment = count - 1;
            m_fParam = 1.0f;
            return false;
        }
        ++m_uSegment;
    }
    const CQvESpLineBaseVec3& segment = (*this)[m_uSegment];
    m_fParam = segment.ArcToParam(segment.m_fInvLength * m_fSegmentDistance);
    return true;
}

CQvEVector3 CQvESpLinePath::GetCursorPoint() const
{
    if (count == 0)
        return {0.0f, 0.0f, 0.0f};
    return (*this)[m_uSegment].Evaluate(m_fParam);
}

CQvEVector3 CQvESpLinePath::GetPointAtDistance(float distance) const
{
    if (count == 0)
        return {0.0f, 0.0f, 0.0f};
    uint32_t i = 0;
    while (i + 1 < count && distance > (*this)[i].GetLength())
    {
        distance -= (*this)[i].GetLength();
        ++i;
    }
    const CQvESpLineBaseVec3& segment = (*this)[i];
    return segment.Evaluate(segment.ArcToParam(segment.m_fInvLength * distance));
}
