#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/QvECrc32.h"
#include "match/QueriesFixture.h"
#include "match/QvnTeamStats.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "support/TraceCapture.h"

namespace {
bool HasLine(const CTraceCapture& trace, const std::string& part)
{
    for (const std::string& line : trace.Lines())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

class QvSoccerPlayerQueriesTest : public QueriesFixture
{
};

// Both sides ask the same questions of mirrored formations and get the same answers.
TEST_F(QvSoccerPlayerQueriesTest, MirroredSidesGiveTheSameAnswers)
{
    for (int t = 0; t < 2; ++t)
    {
        SCOPED_TRACE(t);
        CQvSoccerPlayer* mid = P(t, 7);
        SPlayerList out;
        mid->GetTeammatesAhead(out);
        EXPECT_EQ(Ids(out), (std::vector<int32_t>{5, 6, 8, 9, 10}));
        mid->GetTeammatesBehind(out);
        EXPECT_EQ(Ids(out), (std::vector<int32_t>{1, 2, 3, 4})); // keeper excluded
        mid->GetRivalsAhead(out);
        EXPECT_EQ(Ids(out), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        mid->GetRivalsBehind(out);
        EXPECT_TRUE(Ids(out).empty());
        EXPECT_EQ(mid->GetNearestTeammate(0.0f), P(t, 5)); // 12 m away, before slot 6 at the same distance
        EXPECT_EQ(mid->GetNearestRival(), P(1 - t, 10));
        EXPECT_EQ(mid->GetDeepestRival(), P(1 - t, 10));
        EXPECT_EQ(mid->GetRearmostTeammate(), P(t, 3));
        EXPECT_NEAR(mid->GetDistanceAlongLengthToRivalGoal(), t == 0 ? 74.56f : 74.46f, 1e-3f);
        EXPECT_EQ(mid->GetAttackAxis().z, t == 0 ? -1.0f : 1.0f);
        EXPECT_EQ(mid->GetAttackDirection().z, t == 0 ? -1.0f : 1.0f);
        EXPECT_EQ(mid->IsInsideAreaOfSide(), 2);
        EXPECT_EQ(P(t, 0)->IsInsideAreaOfSide(), 1);
        EXPECT_EQ(P(1 - t, 10)->IsInsideAreaOfSide(), 2);
        EXPECT_TRUE(mid->IsInOwnHalf());
        EXPECT_EQ(CountTeammatesInOwnHalf(mid), 9);
        EXPECT_EQ(mid->CountTeammatesInRivalHalf(), 0);
        EXPECT_TRUE(mid->IsPlayerAheadOfMe(P(t, 10)));
        EXPECT_TRUE(mid->IsPlayerBehind(P(t, 3)));
        EXPECT_EQ(mid->GetRivalPressure(true), 0.0f);
        // A rival 10 m ahead presses with 10; one 5 m behind, outside the cone, with 15 x 0.33.
        Put(P(1 - t, 9), mid->m_tPosition + mid->GetAttackAxis() * 10.0f);
        EXPECT_FLOAT_EQ(mid->GetRivalPressure(true), 10.0f);
        Put(P(1 - t, 8), mid->m_tPosition - mid->GetAttackAxis() * 5.0f);
        EXPECT_FLOAT_EQ(mid->GetRivalPressure(true), 10.0f);
        Put(P(1 - t, 9), mid->m_tPosition + mid->GetAttackAxis() * 30.0f);
        EXPECT_NEAR(mid->GetRivalPressure(true), 15.0f * 0.33f, 1e-4f);
        Form();
    }
}

// The halfway line is both halves' own, and a player level with another is neither ahead nor behind.
TEST_F(QvSoccerPlayerQueriesTest, LevelAndHalfwayEdges)
{
    for (int t = 0; t < 2; ++t)
    {
        SCOPED_TRACE(t);
        CQvSoccerPlayer* a = P(t, 8);
        CQvSoccerPlayer* b = P(t, 9);
        Put(a, CQvEVector3(10.0f, 0.0f, 0.0f));
        Put(b, CQvEVector3(-10.0f, 0.0f, 0.0f));
        EXPECT_TRUE(a->IsInOwnHalf());
        EXPECT_TRUE(a->IsPointInOwnHalf(CQvEVector3(0.0f, 0.0f, 0.0f)));
        EXPECT_FALSE(a->IsPlayerAheadOfMe(b));
        EXPECT_FALSE(a->IsPlayerBehind(b));
        SPlayerList out;
        a->GetTeammatesAhead(out);
        for (int32_t id : Ids(out))
            EXPECT_NE(id, 9);
        a->GetTeammatesBehind(out);
        for (int32_t id : Ids(out))
            EXPECT_NE(id, 9);
        Form();
    }
}

// A radius of 0 is a minimum for the nearest teammate and an empty circle for the filters.
TEST_F(QvSoccerPlayerQueriesTest, ZeroRadius)
{
    CQvSoccerPlayer* p = P(0, 7);
    EXPECT_EQ(p->GetNearestTeammate(0.0f), P(0, 5));
    // A minimum of 13 m passes over the two at 12.
    EXPECT_EQ(p->GetNearestTeammate(13.0f), P(0, 3));
    SPlayerList out;
    EXPECT_EQ(p->GetTeammatesInRadius(out, 0.0f), 0);
    EXPECT_EQ(p->GetPlayersInRadius(out, 0.0f), 0);
    EXPECT_EQ(p->GetTeammatesNear(out, p->m_tPosition, 0.0f, false), 0);
    EXPECT_EQ(FilterPlayersInRadius(out, Team(0)->m_tPlayers, 0.0f, p->m_tPosition, false), 0);
    EXPECT_EQ(p->CountRivalsInRadius(0.0f), 0);
    // The near lists never hold the asker; the nearest-to-point list does.
    EXPECT_EQ(p->GetTeammatesNear(out, p->m_tPosition, 13.0f, false), 2);
    p->GetTeammatesNearestToPoint(out, SPlayerList(), p->m_tPosition);
    EXPECT_EQ(out.m_arrPlayers[0], p);
    EXPECT_EQ(out.Size(), 11);
}

// Area codes on the zones' boundaries belong to the lower code, for both sides.
TEST_F(QvSoccerPlayerQueriesTest, AreaCodesOnBoundaries)
{
    struct SCase
    {
        float u;
        int32_t side0, side1;
    };
    // u along the length from the negative-z goal line.
    const SCase cases[] = {{1.0f, 1, 3},  {0.72f, 1, 2}, {0.71f, 2, 2}, {0.5f, 2, 2},
                           {0.28f, 2, 1}, {0.27f, 3, 1}, {0.0f, 3, 1}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.u);
        // The relative point the pitch itself builds its zones from.
        CQvEVector3 at;
        ASSERT_TRUE(m_pCamp->GetRelativePoint(m_pCamp->GetZone(CQvCamp::kWholePitchZone), c.u, 0.5f, at));
        PlaceBall(CQvEVector3(0.0f, 0.11f, at.z));
        EXPECT_EQ(P(0, 7)->GetBallArea(), c.side0);
        EXPECT_EQ(P(1, 7)->GetBallArea(), c.side1);
    }
    // Off the pitch is area 3.
    PlaceBall(CQvEVector3(40.0f, 0.11f, 45.0f));
    EXPECT_EQ(P(0, 7)->GetBallArea(), 3);
}

// The near-finishing test answers alike for both sides (it held for side 1 only).
TEST_F(QvSoccerPlayerQueriesTest, BallNearFinishingZoneIsMirrored)
{
    for (float z : {-10.0f, -18.0f, -20.0f, -30.0f})
    {
        PlaceBall(CQvEVector3(0.0f, 0.11f, z));
        const bool side0 = P(0, 7)->IsBallNearFinishingZone(12.0f);
        PlaceBall(CQvEVector3(0.0f, 0.11f, -z));
        EXPECT_EQ(P(1, 7)->IsBallNearFinishingZone(12.0f), side0) << z;
    }
    PlaceBall(CQvEVector3(0.0f, 0.11f, -20.0f));
    EXPECT_TRUE(P(0, 7)->IsBallNearFinishingZone(12.0f));
    PlaceBall(CQvEVector3(0.0f, 0.11f, 0.0f));
    EXPECT_FALSE(P(0, 7)->IsBallNearFinishingZone(12.0f));
}

// Queries that need something missing give the empty answer.
TEST_F(QvSoccerPlayerQueriesTest, MissingThingsGiveEmptyAnswers)
{
    CQvSoccerPlayer* p = P(0, 7);
    // A loose ball is nobody's, and nobody races the player for it.
    EXPECT_FALSE(p->IsBallOwnedByMyTeam());
    m_pBall->m_iAvailable = 0;
    EXPECT_FALSE(p->IsBallInterceptable(CQvEVector3(0.0f, 0.0f, 5.0f)));
    // The holder first in the rivals' list and nearest: the search starts from him.
    m_pBall->SetOwner(P(1, 0));
    Put(P(1, 0), p->m_tPosition + CQvEVector3(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(p->IsBallOwnedByMyTeam());
    EXPECT_EQ(p->GetNearestRivalNotHoldingBall(), P(1, 0));
    EXPECT_EQ(p->GetRivalToPress(), P(1, 0));
    Put(P(1, 10), p->m_tPosition + CQvEVector3(1.5f, 0.0f, 0.0f));
    EXPECT_EQ(p->GetNearestRivalNotHoldingBall(), P(1, 0)) << "nobody strictly nearer than the holder";
    Put(P(1, 10), p->m_tPosition + CQvEVector3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(p->GetNearestRivalNotHoldingBall(), P(1, 10));
    m_pBall->SetOwner(P(0, 8));
    EXPECT_TRUE(p->IsBallOwnedByMyTeam());
    // An empty path answers with the ball where it is.
    m_pBall->m_arrPath.SetCount(0);
    EXPECT_FALSE(p->IsBallPathAbove(0.0f));
    const CQvEVector3 at = m_pBall->GetPathPointAt(3.0f);
    EXPECT_EQ(at.z, m_pBall->GetPosition().z);
    // Without a goalkeeper the rebound point is the zero vector.
    Team(0)->m_pGoalkeeper = nullptr;
    CQvEVector3 out(1.0f, 1.0f, 1.0f);
    GetReboundPoint(out, p);
    EXPECT_EQ(out, CQvEVector3(0.0f, 0.0f, 0.0f));
    // A team without players.
    CQvSoccerTeam lonely(0);
    CQvSoccerPlayer alone;
    alone.m_pTeam = &lonely;
    EXPECT_EQ(alone.GetNearestTeammate(0.0f), nullptr);
    SPlayerList list;
    EXPECT_EQ(alone.GetTeammatesOfDemarcacion(list, 0x2), 0);
    EXPECT_EQ(alone.GetMostAdvancedTeammateOfDemarcacion(0x2), nullptr);
}

class QvSoccerPlayerQueriesBallTest : public QueriesFixture
{
};

// Taking the ball: the owner again changes nothing; a keeper's catch of a
// rival's shot is a save; a steal in open play is a recovery, not before.
TEST_F(QvSoccerPlayerQueriesBallTest, OwnershipBookkeeping)
{
    CQvSoccerPlayer* striker = P(1, 10);
    CQvSoccerPlayer* keeper = P(0, 0);
    CQvSoccerPlayer* defender = P(0, 3);
    CQvnTeamStats& stats = *Team(0)->m_pStats;
    {
        CTraceCapture trace;
        striker->DoOwnerBall(true);
        EXPECT_EQ(m_pBall->GetOwner(), striker);
        EXPECT_EQ(m_pBall->m_iAvailable, 0);
        EXPECT_EQ(m_pCamp->m_pLastOutfieldOwner, striker);
        EXPECT_TRUE(HasLine(trace, "#*[DoOwnerBall] b10 dist"));
    }
    {
        CTraceCapture trace;
        striker->m_bPassPending = true;
        striker->DoOwnerBall(false);
        EXPECT_TRUE(striker->m_bPassPending) << "the owner again is a no-op";
        EXPECT_FALSE(HasLine(trace, "[DoOwnerBall]"));
    }
    // The striker shoots: the ball is loose, a shot in flight, kick kind 6.
    m_pBall->SetOwner(nullptr);
    m_pBall->m_iAvailable = 1;
    m_pBall->m_tKick.m_iTrajectoryMode = CQvKickDesc::kShot;
    P(1, 8)->m_fDesmarqueTimer = 5.0f;
    keeper->DoOwnerBall(false);
    EXPECT_EQ(stats.m_iSaves, 1);
    EXPECT_EQ(stats.m_iSteals, 0) << "a keeper's save is no recovery";
    EXPECT_EQ(m_pBall->m_iAvailable, 0);
    EXPECT_EQ(m_pCamp->m_pLastOutfieldOwner, striker) << "keepers are never the last outfield owner";
    EXPECT_EQ(P(1, 8)->m_fDesmarqueTimer, 0.0f);

    // A steal from the striker right after a restart (kind 1): no recovery yet.
    m_pBall->m_tKick.m_iTrajectoryMode = CQvKickDesc::kPass;
    m_pBall->SetOwner(nullptr);
    m_pCamp->m_pLastOutfieldOwner = striker;
    m_pBall->m_tKick.m_iPassKind = 1;
    defender->DoOwnerBall(false);
    EXPECT_EQ(stats.m_iSteals, 0);
    // Once play is open again a steal counts.
    m_pBall->SetOwner(nullptr);
    m_pCamp->m_pLastOutfieldOwner = striker;
    m_pBall->m_tKick.m_iPassKind = CQvKickDesc::kPassNone;
    m_pBall->m_iAvailable = 0;
    defender->DoOwnerBall(false);
    EXPECT_EQ(stats.m_iSteals, 1);
    EXPECT_EQ(m_pBall->m_iAvailable, 0) << "a counter at 0 stays 0";
}

// The pass in flight has arrived when its receiver takes the ball early.
TEST_F(QvSoccerPlayerQueriesBallTest, TheReceiverTakingThePassEndsIt)
{
    CQvSoccerPlayer* receiver = P(0, 9);
    Team(0)->m_pPassReceiver = receiver;
    Team(0)->m_fPassArrivalTime = 105.0f;
    m_pCamp->m_pPassReceiver = P(0, 8);
    receiver->m_arrTackleAttempts.Append(std::make_pair(P(1, 3), 99.0f));
    receiver->DoOwnerBall(false);
    EXPECT_EQ(Team(0)->m_fPassArrivalTime, 100.0f);
    EXPECT_EQ(m_pCamp->m_pPassReceiver, nullptr);
    EXPECT_EQ(receiver->m_arrTackleAttempts.count, 0u);
}

// Interception: a meeting earlier than 0.33 s is refused; the kick's path has to come by the point.
TEST_F(QvSoccerPlayerQueriesBallTest, Interception)
{
    CQvSoccerPlayer* p = P(0, 7);
    Put(p, CQvEVector3(0.0f, 0.0f, 0.0f));
    CQvEVector3 velocity;
    float t = 0.0f;
    // A still target 1 m away is met in 1 / max speed seconds (about 0.21 s).
    EXPECT_FALSE(p->CanInterceptPass(CQvEVector3(1.0f, 0.0f, 0.0f), CQvEVector3(0, 0, 0), 5.0f, velocity, t));
    EXPECT_NEAR(t, 1.0f / p->GetMaxSpeed(), 1e-4f);
    EXPECT_TRUE(p->CanInterceptPass(CQvEVector3(4.0f, 0.0f, 0.0f), CQvEVector3(0, 0, 0), 5.0f, velocity, t));
    EXPECT_NEAR(velocity.Length(), p->GetMaxSpeed(), 1e-3f);
    EXPECT_FALSE(p->CanInterceptPass(CQvEVector3(4.0f, 0.0f, 0.0f), CQvEVector3(0, 0, 0), 0.5f, velocity, t));
    // A target running away faster than he can is never met.
    EXPECT_FALSE(p->CanInterceptPass(CQvEVector3(4.0f, 0.0f, 0.0f), CQvEVector3(20, 0, 0), 50.0f, velocity, t));

    // Owned ball: who arrives first.
    m_pBall->SetOwner(P(1, 7));
    m_pBall->m_iAvailable = 0;
    EXPECT_TRUE(p->IsBallInterceptable(CQvEVector3(0.0f, 0.0f, -3.0f)));
    EXPECT_FALSE(p->IsBallInterceptable(CQvEVector3(0.0f, 0.0f, -21.0f)));
}

class QvSoccerPlayerQueriesShotTest : public QueriesFixture
{
protected:
    // A first draw below 0.1 from the seed found here.
    static uint32_t SeedWithFirstDrawBelow(float limit, float above = 0.0f)
    {
        for (uint32_t seed = 1; seed < 100000; ++seed)
        {
            g_RandomState = seed;
            const float r = static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f;
            if (r < limit && r >= above)
                return seed;
        }
        return 0;
    }
    // The shot-outcome rule's answer held for him: the shot is not to score.
    void NoGoal(CQvSoccerPlayer* p)
    {
        p->m_bShotScores = false;
        p->m_fShotDecisionUntil = m_tClock.m_fTime + 10.0f;
    }
};

// The fan of 30 rays: the longest run of free rays, its middle ray.
TEST_F(QvSoccerPlayerQueriesShotTest, FreeRunChoice)
{
    struct SCase
    {
        std::vector<int32_t> free;
        int32_t ray;
    };
    const SCase cases[] = {{{3, 4, 5, 9, 10, 11, 12}, 10}, {{0, 1, 2, 5, 6, 7}, 1}, {{29}, 29}, {{}, 0}};
    for (const SCase& c : cases)
    {
        CQvRayCastingHelper rays[30];
        for (auto& ray : rays)
        {
            ray.m_uHitCount = 1;
            ray.m_fNearestHitDist = 5.0f;
        }
        for (int32_t i : c.free)
        {
            rays[i].m_uHitCount = 0;
            rays[i].m_fNearestHitDist = -1.0f;
        }
        bool free = false;
        EXPECT_EQ(ChooseShotLaneRay(rays, 30, free), c.ray);
        EXPECT_EQ(free, !c.free.empty());
    }
    // All blocked: the farthest hit wins.
    CQvRayCastingHelper rays[30];
    for (int i = 0; i < 30; ++i)
    {
        rays[i].m_uHitCount = 1 + i % 2;
        rays[i].m_fNearestHitDist = i == 17 ? 9.0f : 3.0f;
    }
    bool free = true;
    EXPECT_EQ(ChooseShotLaneRay(rays, 30, free), 17);
    EXPECT_FALSE(free);
}

// No blocker: ray 14 at half the nearer goal's distance; a rival at 2.4 m is no blocker, one at 2.6 m is.
TEST_F(QvSoccerPlayerQueriesShotTest, ShotLaneAgainstRivals)
{
    Clear(1);
    CQvSoccerPlayer* p = P(0, 10);
    Put(p, CQvEVector3(0.0f, 0.0f, -10.0f));
    const CQvEVector3 goal = m_pCamp->m_apGoals[1]->GetPosition();
    const float a = std::atan2(goal.z - p->m_tPosition.z, goal.x - p->m_tPosition.x);
    const float theta = a - 14.0f * (45.0f * 2.0f * 3.1415927f / 360.0f) / 30.0f;
    const float reach = 0.5f * (goal - p->m_tPosition).Length();
    const CQvEVector3 expected = p->m_tPosition + CQvEVector3(std::cos(theta), 0.0f, std::sin(theta)) * reach;
    CQvEVector3 got = p->FindShotLanePoint(45.0f, false);
    EXPECT_NEAR(got.x, expected.x, 1e-3f);
    EXPECT_NEAR(got.z, expected.z, 1e-3f);

    // The rival keeper never blocks, even straight ahead.
    Put(P(1, 0), p->m_tPosition + CQvEVector3(0.0f, 0.0f, -6.0f));
    Put(P(1, 5), p->m_tPosition + CQvEVector3(0.0f, 0.0f, -2.4f));
    got = p->FindShotLanePoint(45.0f, false);
    EXPECT_NEAR(got.x, expected.x, 1e-3f);
    EXPECT_NEAR(got.z, expected.z, 1e-3f);
    // At 2.6 m the sphere of 2 m covers the whole fan: half-way to the farthest hit.
    Put(P(1, 5), p->m_tPosition + CQvEVector3(0.0f, 0.0f, -2.6f));
    got = p->FindShotLanePoint(45.0f, false);
    EXPECT_LT((got - p->m_tPosition).Length(), 1.3f);
    EXPECT_GT((got - p->m_tPosition).Length(), 0.2f);
}

TEST_F(QvSoccerPlayerQueriesShotTest, ShotTargets)
{
    Clear(1);
    CQvSoccerPlayer* p = P(0, 10);
    Put(p, CQvEVector3(0.0f, 0.0f, -40.0f));
    const CQvGoal* goal = m_pCamp->m_apGoals[1];
    const float h = goal->m_pCrossbar->m_tSegment.a.y;
    NoGoal(p);
    // No epic misses allowed: a draw below 0.1 hits the post.
    g_RandomState = SeedWithFirstDrawBelow(0.1f);
    CQvEVector3 t = p->GetBestDestinyGoal(false, false, false, false);
    EXPECT_EQ(std::fabs(t.x), CQvGoal::kHalfWidth);
    EXPECT_EQ(t.z, goal->GetPosition().z);
    EXPECT_GE(t.y, 0.5f);
    EXPECT_LE(t.y, h - 0.3f);
    g_RandomState = SeedWithFirstDrawBelow(0.1f);
    t = p->GetBestDestinyGoal(false, true, false, false);
    EXPECT_GT(t.y, h + 3.9f) << "an epic miss when allowed";

    // 12.5 m wide of the posts: no open-goal shortcut even with the mouth free.
    Put(p, CQvEVector3(12.5f, 0.0f, -45.0f));
    PlaceBall(CQvEVector3(12.5f, 0.11f, -45.0f));
    EXPECT_FALSE(p->IsGoalOpen());
    g_RandomState = SeedWithFirstDrawBelow(1.0f, 0.6f);
    t = p->GetBestDestinyGoal(false, false, false, false);
    EXPECT_GT(t.y, h * 1.19f) << "over the bar";
    Put(p, CQvEVector3(11.5f, 0.0f, -45.0f));
    PlaceBall(CQvEVector3(11.5f, 0.11f, -45.0f));
    EXPECT_TRUE(p->IsGoalOpen());
    Put(P(1, 0), CQvEVector3(3.0f, 0.0f, -50.0f));
    EXPECT_FALSE(p->IsGoalOpen()) << "the keeper stands in the triangle";

    // The designated shooter aims at the top corner, far from the keeper.
    Put(p, CQvEVector3(0.0f, 0.0f, -40.0f));
    m_pCamp->m_pDesignatedPlayer = p;
    t = p->GetBestDestinyGoal(false, true, false, false);
    const CQvEVector3 far =
        p->m_fShotDistSqA > p->m_fShotDistSqB ? goal->m_pLeftPost->m_tSegment.a : goal->m_pRightPost->m_tSegment.a;
    EXPECT_FLOAT_EQ(t.x, far.x * 0.75f);
    EXPECT_FLOAT_EQ(t.y, h - 0.5f);
    EXPECT_LT(far.x * P(1, 0)->m_tPosition.x, 0.0f) << "the post away from the keeper";
    m_pCamp->m_pDesignatedPlayer = nullptr;
}

TEST_F(QvSoccerPlayerQueriesShotTest, GoalGeometry)
{
    CQvSoccerPlayer* p = P(0, 10);
    const CQvGoal* goal = m_pCamp->m_apGoals[1];
    const CQvEVector3 c = goal->GetPosition();
    // On the goal line between the posts the mouth is a straight angle.
    Put(p, c);
    EXPECT_NEAR(p->GetGoalMouthAngle(), 3.1415927f, 1e-4f);
    // On the line between the centre and a post the shot angle is shut; in front of a post it is open.
    Put(p, CQvEVector3(c.x + 1.5f, 0.0f, c.z));
    EXPECT_FALSE(p->IsShotAngleOpen());
    Put(p, CQvEVector3(c.x + CQvGoal::kHalfWidth, 0.0f, c.z + 10.0f));
    EXPECT_TRUE(p->IsShotAngleOpen());
    // In his attacking third, by the zone he stands in.
    struct SCase
    {
        float x, z, value;
    };
    for (const SCase& k : {SCase{0.0f, -50.0f, 1.0f}, SCase{0.0f, -45.0f, 0.85f}, SCase{15.0f, -40.0f, 0.7f},
                           SCase{20.0f, -30.0f, 0.35f}, SCase{25.0f, -35.0f, 0.2f}})
    {
        Put(p, CQvEVector3(k.x, 0.0f, k.z));
        EXPECT_FLOAT_EQ(p->GetShootingZoneValue(), k.value) << k.x << " " << k.z;
    }
}

// Pressing: a presser 1.6 m deeper than the rival gives up at once.
TEST_F(QvSoccerPlayerQueriesShotTest, PressPoint)
{
    CQvSoccerPlayer* p = P(0, 7);
    CQvSoccerPlayer* r = P(1, 7);
    Put(r, CQvEVector3(5.0f, 0.0f, 10.0f));
    Put(p, CQvEVector3(0.0f, 0.0f, 11.6f));
    CQvEVector3 out(1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(p->FindPressPoint(r, out));
    EXPECT_EQ(out, CQvEVector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(p->CanPress(r));
    // Goal-side of him in his channel: his own depth in the channel (K1, 4 m from the rival).
    Put(p, CQvEVector3(5.0f, 0.0f, 14.0f));
    ASSERT_TRUE(p->FindPressPoint(r, out));
    EXPECT_EQ(out, CQvEVector3(5.0f, 0.0f, 14.0f));
    // K1 within 4 m of the rival and K2 reachable too: K2, on the rival's way to goal.
    Put(p, CQvEVector3(4.0f, 0.0f, 13.0f));
    ASSERT_TRUE(p->CanPress(r));
    ASSERT_TRUE(p->FindPressPoint(r, out));
    EXPECT_FLOAT_EQ(out.x, 5.0f);
    EXPECT_NEAR(out.z, 10.0f + std::sqrt(10.0f), 1e-4f);
}

// The marking point at a restart and the ball-line cut.
TEST_F(QvSoccerPlayerQueriesShotTest, MarkingAndInterceptPoints)
{
    CQvSoccerPlayer* p = P(0, 3);
    CQvEVector3 out(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(p->GetSetPieceMarkingPoint(out));
    EXPECT_EQ(out, CQvEVector3(7.0f, 7.0f, 7.0f));
    p->m_pSetPieceMarkTarget = P(1, 10);
    Put(P(1, 10), CQvEVector3(2.0f, 0.0f, 45.0f)); // inside side 0's big area
    ASSERT_TRUE(p->GetSetPieceMarkingPoint(out));
    EXPECT_EQ(out, CQvEVector3(2.0f, 0.0f, 46.25f));

    // Standing on the ball's line inside the pitch: his own ground position.
    PlaceBall(CQvEVector3(0.0f, 0.11f, 0.0f));
    Put(p, CQvEVector3(0.0f, 0.0f, 10.0f));
    p->GetBallLineInterceptPoint(out, CQvEVector3(0.0f, 3.0f, 1.0f));
    EXPECT_EQ(out, CQvEVector3(0.0f, 0.0f, 10.0f));
    // A line that stays inside: R = 0.85 P + 0.15 B for a player far from it.
    Put(p, CQvEVector3(20.0f, 0.0f, 20.0f));
    p->GetBallLineInterceptPoint(out, CQvEVector3(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(out.x, 17.0f, 1e-4f);
    EXPECT_NEAR(out.z, 17.0f, 1e-4f);

    SZona zone;
    MakeRectangleZone(zone, CQvEVector3(1.0f, 0.0f, 2.0f), 4.0f, 6.0f);
    EXPECT_EQ(zone.m_vMin, CQvEVector3(-1.0f, 0.0f, -1.0f));
    EXPECT_EQ(zone.m_vMax, CQvEVector3(3.0f, 0.0f, 5.0f));
    EXPECT_EQ(zone.m_vOrigin, CQvEVector3(3.0f, 0.0f, -1.0f));
}

// The most advanced of a demarcation and the farthest-from-point test.
TEST_F(QvSoccerPlayerQueriesTest, DemarcationAndFarthest)
{
    CQvSoccerPlayer* asker = P(0, 7);
    for (int i : {8, 9, 10})
        P(0, i)->m_iDemarcacion = 0x100;
    Put(P(0, 8), CQvEVector3(0.0f, 0.0f, 52.46f - 10.0f));
    Put(P(0, 9), CQvEVector3(0.0f, 0.0f, 52.46f - 30.0f));
    Put(P(0, 10), CQvEVector3(0.0f, 0.0f, 52.46f - 20.0f));
    EXPECT_EQ(asker->GetMostAdvancedTeammateOfDemarcacion(0x100), P(0, 9));
    const CQvEVector3 point(0.0f, 0.0f, 52.0f);
    EXPECT_TRUE(P(0, 9)->IsFarthestTeammateFromPoint(point, nullptr) == false);
    Form();
    // Slots 8 and 9 stand equally far: a tie is not farther.
    EXPECT_TRUE(P(0, 8)->IsFarthestTeammateFromPoint(point, nullptr));
    EXPECT_TRUE(P(0, 9)->IsFarthestTeammateFromPoint(point, nullptr));
    EXPECT_FALSE(P(0, 10)->IsFarthestTeammateFromPoint(point, nullptr));
    Put(P(0, 9), CQvEVector3(25.0f, 0.0f, 0.0f));
    EXPECT_FALSE(P(0, 8)->IsFarthestTeammateFromPoint(point, nullptr));
    EXPECT_TRUE(P(0, 8)->IsFarthestTeammateFromPoint(point, P(0, 9))) << "the ignored teammate does not count";
}

// A kick cut out by a rival running into its cone; a rival 6.5 m away and running off is no threat.
TEST_F(QvSoccerPlayerQueriesShotTest, KickInterception)
{
    Clear(1);
    CQvSoccerPlayer* p = P(0, 7);
    Put(p, CQvEVector3(0.0f, 0.0f, 0.0f));
    CQvKickDesc kick;
    kick.m_vTarget = CQvEVector3(0.0f, 0.0f, -20.0f);
    CQvSoccerPlayer* r = P(1, 5);
    auto run = [&](const CQvEVector3& at, const CQvEVector3& facing, float speed) {
        r->m_tPosition = at;
        r->m_tFacing = facing;
        r->m_tPrevPosition = at - facing * (speed * m_tClock.GetDeltaTime());
    };
    run(CQvEVector3(3.0f, 0.0f, -3.0f), CQvEVector3(-1.0f, 0.0f, 0.0f), 3.0f);
    EXPECT_TRUE(p->IsKickInterceptable(kick));
    run(CQvEVector3(3.0f, 0.0f, -3.0f), CQvEVector3(-1.0f, 0.0f, 0.0f), 2.0f);
    EXPECT_FALSE(p->IsKickInterceptable(kick)) << "a run shorter than 2.5 m";
    run(CQvEVector3(6.5f, 0.0f, -1.0f), CQvEVector3(1.0f, 0.0f, 0.0f), 3.0f);
    EXPECT_FALSE(p->IsKickInterceptable(kick));
}

TEST_F(QvSoccerPlayerQueriesShotTest, SmallHelpers)
{
    Clear(1);
    CQvSoccerPlayer* p = P(0, 7);
    // Dragging the ball towards a point behind it against the aim moves it only sideways.
    PlaceBall(CQvEVector3(0.0f, 0.0f, 0.0f));
    p->m_tAimPoint = CQvEVector3(0.0f, 0.0f, -10.0f);
    p->DragBallTowards(CQvEVector3(3.0f, 0.0f, 5.0f));
    EXPECT_NEAR(m_pBall->GetPosition().x, 2.5f, 1e-4f);
    EXPECT_NEAR(m_pBall->GetPosition().z, 0.0f, 1e-4f);

    // No teammate ahead of the reference in his lane: no support spot.
    CQvEVector3 out(1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(p->FindSupportSpot(1.0f, true, CQvEVector3(0.0f, 0.0f, -50.0f), SPlayerList(), out));
    EXPECT_EQ(out, CQvEVector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(p->FindSupportSpot(1.0f, true, CQvEVector3(0.0f, 0.0f, 30.0f), SPlayerList(), out));
    EXPECT_EQ(out, P(0, 7)->m_tPosition) << "his own spot is the nearest ahead of the reference in his lane";

    // A band of no depth: P, F, P, F.
    Put(p, CQvEVector3(20.0f, 0.0f, 10.0f));
    SZona band;
    p->GetNearestBandQuad(band, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(band.m_avCorners[0], CQvEVector3(20.0f, 0.0f, 10.0f));
    EXPECT_EQ(band.m_avCorners[1], CQvEVector3(30.0f, 0.0f, 10.0f));
    EXPECT_EQ(band.m_avCorners[2], band.m_avCorners[0]);
    EXPECT_EQ(band.m_avCorners[3], band.m_avCorners[1]);

    // The block point on his line across the pitch; none when the plane runs along it.
    Put(p, CQvEVector3(5.0f, 0.0f, 40.0f));
    Put(P(1, 9), CQvEVector3(0.0f, 0.0f, 30.0f));
    ASSERT_TRUE(GetGoalLineBlockPoint(p, P(1, 9), out));
    EXPECT_NEAR(out.x, 0.0f, 1e-4f);
    EXPECT_EQ(out.z, 40.0f);
    Put(P(1, 9), CQvEVector3(10.0f, 0.0f, m_pCamp->m_apGoals[0]->GetPosition().z));
    out = CQvEVector3(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(GetGoalLineBlockPoint(p, P(1, 9), out));
    EXPECT_EQ(out, CQvEVector3(7.0f, 7.0f, 7.0f));

    // The rebound point lies on the front line of his keeper's goal area.
    const CQvCampSide& side = m_pCamp->m_aSides[0];
    GetReboundPoint(out, p);
    EXPECT_NEAR(out.z, side.GetGoalAreaCornerA().z, 1e-4f);
    EXPECT_LE(std::fabs(out.x), std::fabs(side.GetGoalAreaCornerA().x));
}

// A model leaving the scene leaves every draw list; the others keep their order.
TEST(QvSoccerPlayerQueriesDrawListTest, RemovesEveryEntryOfTheObject)
{
    struct SEntry
    {
        const int* m_pObject;
        int m_iPass;
    };
    const int a = 0, b = 0;
    TQvEDArray<SEntry> list;
    for (const SEntry& e : {SEntry{&a, 1}, SEntry{&b, 2}, SEntry{&a, 3}, SEntry{&b, 4}})
        list.Append(e);
    RemoveFromDrawList(list, &a);
    ASSERT_EQ(list.count, 2u);
    EXPECT_EQ(list[0].m_iPass, 2);
    EXPECT_EQ(list[1].m_iPass, 4);
}

class QvSoccerPlayerQueriesThreadsTest : public QueriesFixture
{
};

// Ten threads query one frozen formation at once and get the answers of a lone run.
TEST_F(QvSoccerPlayerQueriesThreadsTest, TenThreadsAgreeWithALoneRun)
{
    m_pBall->SetOwner(P(1, 7));
    auto run = [this](std::vector<float>& out) {
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
            {
                CQvSoccerPlayer* p = P(t, i);
                out.push_back(static_cast<float>(p->GetNearestTeammate(0.0f)->m_iAgentId));
                out.push_back(p->GetRivalPressure(true));
                const CQvEVector3 lane = p->FindShotLanePoint(45.0f, false);
                out.push_back(lane.x);
                out.push_back(lane.z);
                CQvEVector3 press;
                out.push_back(p->FindPressPoint(P(1 - t, 7), press) ? press.x + press.z : -1.0f);
                SPlayerList list;
                p->GetTeammatesNearestToPoint(list, SPlayerList(), CQvEVector3(0.0f, 0.0f, 0.0f));
                out.push_back(static_cast<float>(list.m_arrPlayers[0]->m_iAgentId));
                out.push_back(p->IsFarthestTeammateFromPoint(CQvEVector3(0.0f, 0.0f, 0.0f), nullptr) ? 1.0f : 0.0f);
                const CQvSoccerPlayer* press2 = p->GetRivalToPress();
                out.push_back(press2 ? static_cast<float>(press2->m_iAgentId) : -1.0f);
                CQvKickDesc kick;
                kick.m_vTarget = CQvEVector3(0.0f, 0.0f, 0.0f);
                kick.m_pReceiver = P(t, 10);
                out.push_back(p->IsKickInterceptable(kick) ? 1.0f : 0.0f);
                CQvEVector3 spot;
                out.push_back(p->FindSupportSpot(1.0f, true, p->m_tPosition, SPlayerList(), spot) ? spot.z : 0.0f);
            }
    };
    std::vector<float> lone;
    run(lone);
    std::vector<std::vector<float>> results(10);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&run, &r] {
            for (int k = 0; k < 20; ++k)
            {
                r.clear();
                run(r);
            }
        });
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, lone);
}
} // namespace
