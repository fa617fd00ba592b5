#pragma once
// Curved paths through a few points, travelled at constant speed: a chain of
// cubic Hermite segments, each with a small arc-length table that turns a
// distance along it into a curve parameter without a square root per step.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

struct SHermiteWeights
{
    float h00;
    float h01;
    float h10;
    float h11;
};

SHermiteWeights HermiteBasis(float t);

// Square root from the float's bit pattern (halved exponent); overestimates
// by at most about 6 per cent. Zero and below give 0.
float FastSqrt(float squared);

class CQvESpLineBaseVec3
{
public:
    static constexpr int kTableSize = 16;

    // Per axis: start point, end point, start tangent, end tangent.
    float m_fX[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_fY[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_fZ[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // 1 / length, 0 when the length is not positive.
    float m_fInvLength = 0.0f;
    // Arc length from t = 0 to t = k / 15.
    float m_fArcTable[kTableSize] = {};

    void Set(const CQvEVector3& p0, const CQvEVector3& p1, const CQvEVector3& t0, const CQvEVector3& t1);
    CQvEVector3 Evaluate(float t) const;
    // Fills the table and the inverse length; returns the length.
    float ComputeArcLength();
    float GetLength() const { return m_fArcTable[kTableSize - 1]; }
    // s is an arc length normalised to 0..1; returns the curve parameter.
    float ArcToParam(float s) const;
    void Assign(const CQvESpLineBaseVec3& other) { *this = other; }
};

class CQvESpLinePath : public TQvEDArray<CQvESpLineBaseVec3>
{
public:
    uint32_t m_uSegment = 0;
    float m_fParam = 0.0f;
    float m_fSegmentDistance = 0.0f;
    float m_fTravelled = 0.0f;
    float m_fTotalLength = 0.0f;

    void Append(const CQvESpLineBaseVec3& segment);
    // count - 1 segments through the points, tangents scaled to
    // tangentLength. A tangent whose x has the undefined bit pattern is not
    // given. Mode 1 (tangents along the neighbouring chords) is the only one.
    void Build(const CQvEVector3* points, uint32_t count, float tangentLength, const CQvEVector3& startTangent,
               const CQvEVector3& endTangent, int mode);
    // Moves the cursor on; false once the end has been passed.
    bool Advance(float distance);
    CQvEVector3 GetCursorPoint() const;
    // The point at an absolute distance from the start, held to the path.
    CQvEVector3 GetPointAtDistance(float distance) const;
};
