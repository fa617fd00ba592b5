#include <gtest/gtest.h>

#include <cfloat>

#include "core/math/QvETriangleEx.h"
#include "match/QueriesFixture.h"
#include "match/pitch/QvPassLanes.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/player/QvSoccerPlayerRuns.h"

namespace {

class QvSoccerPlayerRunsTest : public QueriesFixture
{
};

void ExpectNear(const CQvEVector3& a, const CQvEVector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The fan's side points turn (-1, 0, 0) toward +z; lines and fans are empty
// for degenerate input.
TEST_F(QvSoccerPlayerRunsTest, SamplersAndTheRotationSense)
{
    TQvEDArray<float> radii;
    radii.Append(0.5f);
    TQvPoints fan;
    MakeFanPoints(fan, CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(-1.0f, 0.0f, 0.0f), 2, 1.0f, radii);
    ASSERT_EQ(fan.count, 4u);
    ExpectNear(fan[0], CQvEVector3(0.0f, 0.0f, 0.5f));
    ExpectNear(fan[1], CQvEVector3(0.0f, 0.0f, -0.5f));
    ExpectNear(fan[2], CQvEVector3(-1.0f, 0.0f, 0.5f));
    radii.Append(1.5f);
    MakeFanPoints(fan, CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(0.0f, 0.0f, 3.0f), 10, 5.0f, radii);
    EXPECT_EQ(fan.count, 40u);
    MakeFanPoints(fan, CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(0.0f, 0.0f, 0.0f), 10, 5.0f, radii);
    EXPECT_EQ(fan.count, 0u);

    TQvPoints line;
    MakeLinePoints(line, CQvEVector3(1.0f, 0.0f, 2.0f), -1.0f, 9.0f, 4);
    ASSERT_EQ(line.count, 4u);
    ExpectNear(line[3], CQvEVector3(-8.0f, 0.0f, 2.0f));
    MakeLinePoints(line, CQvEVector3(1.0f, 0.0f, 2.0f), 1.0f, 0.0f, 4);
    EXPECT_EQ(line.count, 0u);
    MakeLinePoints(line, CQvEVector3(1.0f, 0.0f, 2.0f), 1.0f, 5.0f, 1);
    EXPECT_EQ(line.count, 0u);

    TQvPoints odd;
    for (int i = 0; i < 3; ++i)
        odd.Append(CQvEVector3(static_cast<float>(i), 0.0f, 0.0f));
    ReversePoints(odd);
    EXPECT_EQ(odd[0].x, 2.0f);
    EXPECT_EQ(odd[1].x, 1.0f);
    EXPECT_EQ(MinSquaredDistanceBetween(odd, TQvPoints()), FLT_MAX);
    EXPECT_FLOAT_EQ(AbsDifference(2.0f, 5.5f), 3.5f);
}

// Of the candidates, the ones a rival facing them can see are dropped.
TEST_F(QvSoccerPlayerRunsTest, VisionCones)
{
    CQvSoccerPlayer* rival = P(1, 5);
    Put(rival, CQvEVector3(0.0f, 0.0f, 15.0f));
    rival->m_tFacing = CQvEVector3(0.0f, 0.0f, -1.0f);
    TQvEDArray<CQvETriangleEx> cones;
    cones.Append(MakeVisionCone(rival));
    TQvPoints candidates, kept;
    candidates.Append(CQvEVector3(0.0f, 0.0f, 30.0f));
    candidates.Append(CQvEVector3(20.0f, 0.0f, 0.0f));
    candidates.Append(CQvEVector3(7.0f, 0.0f, 8.0f));
    FilterPointsOutsideCones(kept, CQvEVector3(0.0f, 0.0f, 0.0f), candidates, cones);
    ASSERT_EQ(kept.count, 1u);
    EXPECT_EQ(kept[0], candidates[1]);
}

// The attacking line: the goal line without the ball, else the second-last
// rival or the ball; offside points go, a point on the line stays.
TEST_F(QvSoccerPlayerRunsTest, OffsideLine)
{
    float z = 1.0f;
    EXPECT_EQ(ComputeOffsideLineZ(nullptr, z, false), 0.0f);
    EXPECT_EQ(ComputeOffsideLineZ(Team(0), z, false), qvplayer::RivalGoalCentre(Team(0)).z);
    m_pBall->SetOwner(P(0, 7));
    // Rivals by depth: the keeper at -50, then two at -38.
    EXPECT_FLOAT_EQ(ComputeOffsideLineZ(Team(0), z, false), -38.0f);
    TQvPoints points;
    points.Append(CQvEVector3(0.0f, 0.0f, -38.0f));
    points.Append(CQvEVector3(0.0f, 0.0f, -39.0f));
    points.Append(CQvEVector3(0.0f, 0.0f, -10.0f));
    RemoveOffsidePoints(points, Team(0), false);
    ASSERT_EQ(points.count, 2u);
    EXPECT_EQ(points[0].z, -38.0f);
    EXPECT_EQ(points[1].z, -10.0f);
}

// Near the line with nobody ahead: 5 ahead of himself in the pitch, then 5 on;
// a null player gets zero everywhere; a player level with the goal samples toward +x.
TEST_F(QvSoccerPlayerRunsTest, RunPointsAndTheirEdges)
{
    Clear(1);
    CQvSoccerPlayer* runner = P(0, 8);
    Put(runner, CQvEVector3(10.0f, 0.0f, -5.0f));
    m_pBall->SetOwner(P(0, 7));
    CQvEVector3 out;
    ComputeDesmarquePoint(out, runner);
    ExpectNear(out, CQvEVector3(10.0f, 0.0f, -15.0f));
    // Near the goal line the clamps hold him 0.5 inside the pitch.
    Put(runner, CQvEVector3(10.0f, 0.0f, -49.0f));
    Put(P(1, 0), CQvEVector3(0.0f, 0.0f, -52.0f));
    Put(P(1, 1), CQvEVector3(0.0f, 0.0f, -51.0f));
    ComputeDesmarquePoint(out, runner);
    EXPECT_GE(out.z, -52.45f + 0.5f - 1e-4f);

    ComputeDesmarquePoint(out, nullptr);
    EXPECT_EQ(out, CQvEVector3(0.0f, 0.0f, 0.0f));
    TQvEDArray<float> radii;
    EXPECT_FALSE(FindFreeSpacePoint(nullptr, out, CQvEVector3(1.0f, 0.0f, 1.0f), 5.0f, radii));
    EXPECT_EQ(FindLineSpacePoint(out, nullptr, CQvEVector3(1.0f, 0.0f, 1.0f), 5.0f, 5, true),
              CQvEVector3(0.0f, 0.0f, 0.0f));
    UpdateTeamPredictedPositions(nullptr);

    Put(runner, CQvEVector3(0.0f, 0.0f, -10.0f));
    Put(P(1, 3), CQvEVector3(0.0f, 0.0f, -10.0f));
    FindLineSpacePoint(out, runner, runner->GetPosition(), 10.0f, 5, false);
    EXPECT_GT(out.x, 0.0f);
}

// The free-space choice keeps the leading 35 % of more than three points.
// The reachable targets are the points whose lane from the origin no blocker
// cuts, each tested against each blocker (at his predicted place when asked),
// or all of them when no lane is cut; the blockers' segments are worked out
// once for all the points, and must be the ones each lane test makes.
TEST_F(QvSoccerPlayerRunsTest, TheReachableTargetsAreThoseNoBlockerCutsTheLaneTo)
{
    const CQvEVector3 origin(1.0f, 0.11f, -3.0f);
    TQvPoints points;
    for (int i = -4; i <= 4; ++i)
        for (int k = -4; k <= 4; ++k)
            points.Append(CQvEVector3(2.5f * static_cast<float>(i), 0.0f, -3.0f + 2.5f * static_cast<float>(k)));
    // A point on the origin: a lane of no length.
    points.Append(CQvEVector3(origin.x, 0.0f, origin.z));
    SPlayerList blockers;
    struct Blocker
    {
        CQvEVector3 at, predicted, facing;
    };
    // Facing the passer (the longer segment), facing away, side on; predicted places elsewhere.
    const Blocker placed[] = {
        {CQvEVector3(4.0f, 0.0f, 1.0f), CQvEVector3(3.0f, 0.0f, 2.0f), CQvEVector3(-0.6f, 0.0f, -0.8f)},
        {CQvEVector3(-3.0f, 0.0f, -6.0f), CQvEVector3(-5.0f, 0.0f, -7.5f), CQvEVector3(-0.8f, 0.0f, -0.6f)},
        {CQvEVector3(1.0f, 0.0f, 5.5f), CQvEVector3(1.0f, 0.0f, 3.5f), CQvEVector3(1.0f, 0.0f, 0.0f)},
        {CQvEVector3(6.0f, 0.0f, -9.0f), CQvEVector3(7.0f, 0.0f, -8.0f), CQvEVector3(0.0f, 0.0f, 1.0f)},
        {CQvEVector3(-7.5f, 0.0f, 4.0f), CQvEVector3(-6.0f, 0.0f, 4.5f), CQvEVector3(0.7071f, 0.0f, -0.7071f)},
    };
    for (int i = 0; i < 5; ++i)
    {
        CQvSoccerPlayer* r = P(1, i + 1);
        Put(r, placed[i].at);
        r->m_tFacing = placed[i].facing;
        r->SetPredictedPosition(placed[i].predicted);
        blockers.Add(r);
    }
    CQvSoccerPlayer* passer = P(0, 5);
    for (const bool predicted : {false, true})
        for (const int count : {5, 1, 0})
        {
            SCOPED_TRACE(testing::Message() << "predicted " << predicted << ", blockers " << count);
            SPlayerList some;
            for (int i = 0; i < count; ++i)
                some.Add(blockers.m_arrPlayers[i]);
            TQvPoints expected;
            bool anyCut = false;
            for (uint32_t p = 0; p < points.count; ++p)
            {
                bool cut = false;
                for (int i = 0; i < count; ++i)
                    cut = cut || qvlanes::IsLaneCut(origin, points[p], predicted ? placed[i].predicted : placed[i].at,
                                                    placed[i].facing);
                anyCut = anyCut || cut;
                if (!cut)
                    expected.Append(points[p]);
            }
            if (count > 0)
                EXPECT_TRUE(anyCut);
            if (!anyCut)
                expected = points;
            const TQvPoints kept = passer->FilterReachableTargets(points, some, origin, predicted);
            ASSERT_EQ(kept.count, expected.count);
            for (uint32_t p = 0; p < kept.count; ++p)
                EXPECT_EQ(kept[p], expected[p]) << p;
        }
    EXPECT_EQ(passer->FilterReachableTargets(TQvPoints(), blockers, origin, true).count, 0u);
}

TEST_F(QvSoccerPlayerRunsTest, LeadingFraction)
{
    for (uint32_t n : {4u, 3u, 10u})
    {
        TQvPoints points;
        for (uint32_t i = 0; i < n; ++i)
            points.Append(CQvEVector3(static_cast<float>(i), 0.0f, 0.0f));
        if (points.count > 3)
            Team(0)->KeepLeadingFraction(points, 0.35f);
        EXPECT_EQ(points.count, n == 4 ? 1u : (n == 3 ? 3u : 3u)) << n;
        EXPECT_EQ(points[0].x, 0.0f);
    }
}

} // namespace
