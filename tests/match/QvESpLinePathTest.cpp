#include "match/QvESpLinePath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const CQvEVector3 kUnset = CQvEVector3::Invalid;

TEST(QvESpLinePathTest, FastSquareRootStaysWithinItsErrorBound)
{
    EXPECT_EQ(FastSqrt(0.0f), 0.0f);
    EXPECT_EQ(FastSqrt(-4.0f), 0.0f);
    // Exact at powers of four.
    EXPECT_EQ(FastSqrt(1.0f), 1.0f);
    EXPECT_EQ(FastSqrt(16.0f), 4.0f);
    EXPECT_EQ(FastSqrt(0.25f), 0.5f);
    float worst = 0.0f;
    for (float x = 1e-6f; x < 1e6f; x *= 1.0173f)
    {
        const float exact = std::sqrt(x);
        const float error = (FastSqrt(x) - exact) / exact;
        EXPECT_GE(error, -1e-6f) << x;
        worst = std::max(worst, error);
    }
    EXPECT_LE(worst, 0.0607f);
    EXPECT_GT(worst, 0.05f); // it is an approximation, not the library's root
}

TEST(QvESpLinePathTest, HermiteSegmentEndsAtItsPointsAndTablesItsLength)
{
    const SHermiteWeights h = HermiteBasis(0.5f);
    EXPECT_EQ(h.h00, 0.5f);
    EXPECT_EQ(h.h01, 0.5f);
    EXPECT_EQ(h.h10, 0.125f);
    EXPECT_EQ(h.h11, -0.125f);

    // A straight segment 10 long with tangents along it.
    CQvESpLineBaseVec3 line;
    line.Set({0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 0});
    const float length = line.ComputeArcLength();
    EXPECT_EQ(line.Evaluate(0.0f).x, 0.0f);
    EXPECT_EQ(line.Evaluate(1.0f).x, 10.0f);
    EXPECT_EQ(line.m_fArcTable[0], 0.0f);
    EXPECT_EQ(line.m_fArcTable[15], length);
    // The table's chords use the approximate root: within its bound.
    EXPECT_GE(length, 10.0f * 0.9999f);
    EXPECT_LE(length, 10.0f * 1.0607f);
    EXPECT_FLOAT_EQ(line.m_fInvLength, 1.0f / length);
    for (int k = 1; k < 16; ++k)
        EXPECT_GT(line.m_fArcTable[k], line.m_fArcTable[k - 1]);

    // Parameter bounds: start, table entries, the end and beyond.
    EXPECT_EQ(line.ArcToParam(0.0f), 0.0f);
    EXPECT_NEAR(line.ArcToParam(line.m_fInvLength * line.m_fArcTable[7]), 7.0f / 15.0f, 1e-6f);
    EXPECT_EQ(line.ArcToParam(1.0f), 1.0f);
    EXPECT_EQ(line.ArcToParam(5.0f), 1.0f);
    const float middle = line.ArcToParam(0.5f);
    EXPECT_GT(middle, 0.4f);
    EXPECT_LT(middle, 0.6f);

    CQvESpLineBaseVec3 copy;
    copy.Assign(line);
    EXPECT_EQ(copy.m_fArcTable[15], length);
    EXPECT_EQ(copy.m_fX[1], 10.0f);
}

TEST(QvESpLinePathTest, ZeroLengthSegmentMapsEveryArcLengthToTheStart)
{
    CQvESpLineBaseVec3 point;
    point.Set({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(point.ComputeArcLength(), 0.0f);
    EXPECT_EQ(point.m_fInvLength, 0.0f);
    for (float s : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f})
        EXPECT_EQ(point.ArcToParam(s), 0.0f);

    // A path through two equal points: zero tangents, no NaN, the end at once.
    const CQvEVector3 same[2] = {{1, 2, 3}, {1, 2, 3}};
    CQvESpLinePath path;
    path.Build(same, 2, 5.0f, kUnset, kUnset, 1);
    ASSERT_EQ(path.count, 1u);
    EXPECT_EQ(path[0].m_fX[2], 0.0f);
    EXPECT_FALSE(path.Advance(0.1f));
    const CQvEVector3 p = path.GetCursorPoint();
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 2.0f, 1e-6f);
    EXPECT_NEAR(p.z, 3.0f, 1e-6f);
}

TEST(QvESpLinePathTest, BuildChainsSegmentsWithChordTangents)
{
    const CQvEVector3 points[3] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    CQvESpLinePath path;
    path.Build(points, 1, 2.0f, kUnset, kUnset, 1); // fewer than two points
    EXPECT_EQ(path.count, 0u);
    EXPECT_FALSE(path.Advance(1.0f));
    path.Build(points, 3, 2.0f, kUnset, kUnset, 1);
    ASSERT_EQ(path.count, 2u);
    EXPECT_FLOAT_EQ(path.m_fTotalLength, path[0].GetLength() + path[1].GetLength());
    // First start tangent: the first chord; inner tangents: p[i+1] - p[i-1];
    // unset end tangent: the last chord; all scaled to length 2.
    EXPECT_FLOAT_EQ(path[0].m_fX[2], 2.0f);
    EXPECT_FLOAT_EQ(path[0].m_fX[3], 2.0f * std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(path[0].m_fZ[3], 2.0f * std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(path[1].m_fZ[3], 2.0f);
    EXPECT_EQ(path[1].m_fX[3], 0.0f);
    // A given start tangent is used (normalised).
    CQvESpLinePath given;
    given.Build(points, 2, 3.0f, CQvEVector3(0, 0, -5), CQvEVector3(0, 4, 0), 1);
    EXPECT_FLOAT_EQ(given[0].m_fZ[2], -3.0f);
    EXPECT_FLOAT_EQ(given[0].m_fY[3], 3.0f);
}

TEST(QvESpLinePathTest, AdvancingCrossesSegmentsAndStopsAtTheEnd)
{
    const CQvEVector3 points[3] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    CQvESpLinePath path;
    path.Build(points, 3, 10.0f, kUnset, kUnset, 1);
    const float first = path[0].GetLength();
    EXPECT_TRUE(path.Advance(first * 0.5f));
    EXPECT_EQ(path.m_uSegment, 0u);
    EXPECT_NEAR(path.GetCursorPoint().x, 5.0f, 0.05f);
    EXPECT_TRUE(path.Advance(first));
    EXPECT_EQ(path.m_uSegment, 1u);
    EXPECT_NEAR(path.GetCursorPoint().x, 15.0f, 0.05f);
    EXPECT_NEAR(path.GetPointAtDistance(first * 1.5f).x, 15.0f, 0.05f);
    EXPECT_FALSE(path.Advance(100.0f));
    EXPECT_EQ(path.m_uSegment, 1u);
    EXPECT_EQ(path.m_fParam, 1.0f);
    EXPECT_EQ(path.GetCursorPoint().x, 20.0f);
    EXPECT_FLOAT_EQ(path.m_fTravelled, first * 1.5f + 100.0f);
    EXPECT_EQ(path.GetPointAtDistance(1000.0f).x, 20.0f);
}

} // namespace
