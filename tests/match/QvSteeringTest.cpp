#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "match/QueriesFixture.h"
#include "match/QvSteering.h"

namespace {

// A moving object of fixed position, direction and speeds.
struct SFakeAgent : CQvAgent
{
    CQvEVector3 position{0.0f, 0.0f, 0.0f};
    CQvEVector3 direction{0.0f, 0.0f, 1.0f};
    float speed = 0.0f;
    float top = 5.0f;
    const CQvEVector3& GetPosition() const override { return position; }
    const CQvEVector3& GetVelocity() const override { return direction; }
    float GetSpeed() const override { return speed; }
    float GetMaxSpeed() const override { return top; }
};

float Length(const CQvEVector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

class QvSteeringTest : public QueriesFixture
{
protected:
    SFakeAgent m_tOwner;
};

// The seek ignores height, slows to 10 x the distance near the target and
// runs at top speed farther away.
TEST_F(QvSteeringTest, SeekArrival)
{
    CQvSteeringSeek seek;
    seek.m_pOwner = &m_tOwner;
    CQvEVector4 out(0.0f, 0.0f, 0.0f, 0.0f);
    seek.m_tTarget = CQvEVector3(0.0f, 3.0f, 0.0f);
    seek.Compute(out);
    EXPECT_EQ(out, CQvEVector4(0.0f, 0.0f, 0.0f, 0.0f));

    seek.m_tTarget = CQvEVector3(0.05f, 0.0f, 0.0f);
    seek.Compute(out);
    EXPECT_NEAR(out.x, 0.5f, 1e-5f);
    EXPECT_EQ(out.z, 0.0f);

    seek.m_tTarget = CQvEVector3(0.0f, -2.0f, -1.0f);
    seek.Compute(out);
    EXPECT_NEAR(out.z, -5.0f, 1e-5f);
    EXPECT_EQ(out.y, 0.0f);
}

// Without a target the pursuit adds nothing; the player's steering sums the
// active behaviours only.
TEST_F(QvSteeringTest, PursuitWithoutTargetAndTheSum)
{
    CQvSteeringPursue pursue;
    pursue.m_pOwner = &m_tOwner;
    CQvEVector4 out(0.0f, 0.0f, 0.0f, 0.0f);
    pursue.Compute(out);
    EXPECT_EQ(out, CQvEVector4(0.0f, 0.0f, 0.0f, 0.0f));

    CQvSoccerPlayer* p = P(0, 5);
    p->m_tPursue.m_bActive = true;
    p->m_tPursue.m_pTarget = nullptr;
    p->m_tDesiredVelocity = CQvEVector3(9.0f, 9.0f, 9.0f);
    p->UpdateSteeringBehaviours();
    EXPECT_EQ(p->m_tDesiredVelocity, CQvEVector3(0.0f, 0.0f, 0.0f));
    p->m_tPursue.m_bActive = false;
    p->GoTo(p->GetPosition() + CQvEVector3(0.0f, 0.0f, -20.0f), 3);
    p->UpdateSteeringBehaviours();
    EXPECT_LT(p->m_tDesiredVelocity.z, 0.0f);
    EXPECT_NEAR(p->m_tDesiredVelocity.Length(), p->GetMaxSpeed(), 1e-4f);
    // His run direction toward a probe is the seek's, made unit.
    const CQvEVector3 run = p->GetRunDirection(p->GetPosition() + CQvEVector3(3.0f, 5.0f, 4.0f));
    EXPECT_NEAR(run.x, 0.6f, 1e-5f);
    EXPECT_NEAR(run.z, 0.8f, 1e-5f);
    EXPECT_EQ(p->GetRunDirection(p->GetPosition()), CQvEVector3(0.0f, 0.0f, 0.0f));
}

// A target running away within 45 degrees is aimed at from his side and
// where the closing time puts him.
TEST_F(QvSteeringTest, PursuitLeadsARunner)
{
    SFakeAgent runner;
    runner.position = CQvEVector3(0.0f, 0.0f, 10.0f);
    runner.speed = 5.0f;
    CQvSteeringPursue pursue;
    pursue.m_pOwner = &m_tOwner;
    pursue.m_pTarget = &runner;
    CQvEVector4 out(0.0f, 0.0f, 0.0f, 0.0f);
    pursue.Compute(out);
    // Look-ahead 10 / (5 + 5) = 1 s; up x facing = (1, 0, 0) is square to the line: shifted +1.5.
    EXPECT_NEAR(pursue.m_tTarget.x, 1.5f, 1e-5f);
    EXPECT_NEAR(pursue.m_tTarget.z, 15.0f, 1e-5f);
    EXPECT_NEAR(Length(out), 5.0f, 1e-4f);
    // Coming toward him: no shift.
    runner.direction = CQvEVector3(0.0f, 0.0f, -1.0f);
    pursue.Compute(out);
    EXPECT_NEAR(pursue.m_tTarget.x, 0.0f, 1e-5f);
    EXPECT_NEAR(pursue.m_tTarget.z, 5.0f, 1e-5f);
}

// The loose ball is met at the first playable path entry he can reach in
// time; an empty path is the ball itself.
TEST_F(QvSteeringTest, PursuitMeetsTheLooseBall)
{
    m_tOwner.top = 7.0f;
    PlaceBall(CQvEVector3(3.0f, 0.11f, 0.0f));
    m_pBall->m_arrPath.SetCount(0);
    CQvSteeringPursue pursue;
    pursue.m_pOwner = &m_tOwner;
    pursue.m_pTarget = m_pBall;
    CQvEVector4 out(0.0f, 0.0f, 0.0f, 0.0f);
    pursue.Compute(out);
    EXPECT_EQ(pursue.m_tTarget, m_pBall->GetPosition());

    // Entries 3 + 0.01 i along x, the first ten too high to play: 7 (i + 1) / 60
    // >= 2.5 + 0.01 i first holds at i = 23.
    for (int i = 0; i < 60; ++i)
        m_pBall->m_arrPath.Append(CQvEVector3(3.0f + 0.01f * i, i < 10 ? 2.5f : 0.0f, 0.0f));
    pursue.Compute(out);
    EXPECT_NEAR(pursue.m_tTarget.x, 3.23f, 1e-5f);
    // Beyond reach all along: the last playable entry.
    m_tOwner.top = 1.0f;
    pursue.Compute(out);
    EXPECT_NEAR(pursue.m_tTarget.x, 3.59f, 1e-5f);
    // Entries off the pitch are never used.
    for (uint32_t i = 30; i < m_pBall->m_arrPath.count; ++i)
        m_pBall->m_arrPath[i].z = 60.0f;
    pursue.Compute(out);
    EXPECT_NEAR(pursue.m_tTarget.x, 3.29f, 1e-5f);
}

// The nearest of each kind, ties to the first met; a lone player's teammate
// distance stays at its reset value.
TEST_F(QvSteeringTest, Perceptions)
{
    Clear(1);
    CQvSoccerPlayer* me = P(0, 7);
    Put(me, CQvEVector3(0.0f, 0.0f, 0.0f));
    Put(P(1, 3), CQvEVector3(4.0f, 0.0f, 0.0f));
    Put(P(1, 2), CQvEVector3(-4.0f, 0.0f, 0.0f));
    Put(P(0, 9), CQvEVector3(0.0f, 0.0f, 2.0f));
    me->UpdatePerceptions();
    EXPECT_EQ(me->m_pNearestRival, P(1, 2));
    EXPECT_FLOAT_EQ(me->m_fNearestRivalDist, 16.0f);
    EXPECT_EQ(me->m_pNearestTeammate, P(0, 9));
    EXPECT_FLOAT_EQ(me->m_fNearestTeammateDist, 4.0f);

    CQvSoccerTeam lone(0, nullptr, nullptr);
    CQvSoccerPlayer solo;
    solo.m_pTeam = &lone;
    solo.UpdatePerceptions();
    EXPECT_EQ(solo.m_fNearestTeammateDist, 1e9f);
    EXPECT_LT(solo.m_fNearestRivalDist, FLT_MAX);
}

// Against a plain walk of both line-ups in order (strict <: the first met keeps a tie) over a table of
// formations: scattered, ties at equal distances, a player on top of him, and a side emptied (nobody
// found leaves that pointer as it was, at the reset distance).
TEST_F(QvSteeringTest, PerceptionsAgainstTheFullWalk)
{
    struct SCase
    {
        const char* name;
        std::function<CQvEVector3(int, int)> place;
        int emptied;
    };
    uint32_t seed = 12345u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    const SCase cases[] = {
        {"scattered", [&](int, int) { return CQvEVector3(60.0f * next() - 30.0f, 0.0f, 100.0f * next() - 50.0f); }, -1},
        {"ring of ties",
         [](int t, int i) {
             const float a = 0.5711986f * static_cast<float>(t * 11 + i);
             return CQvEVector3(5.0f * std::cos(a), 0.0f, 5.0f * std::sin(a));
         },
         -1},
        {"on one spot", [](int t, int i) { return CQvEVector3((t + i) % 3 == 0 ? 1.0f : 2.0f, 0.0f, 1.0f); }, -1},
        {"heights count", [&](int, int i) { return CQvEVector3(1.0f, static_cast<float>(i % 4), 2.0f * next()); }, -1},
        {"no rivals", [&](int, int) { return CQvEVector3(10.0f * next(), 0.0f, 10.0f * next()); }, 1},
        {"no teammates", [&](int, int) { return CQvEVector3(10.0f * next(), 0.0f, 10.0f * next()); }, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
                Put(P(t, i), c.place(t, i));
        CQvSoccerPlayer* everyone[2][11];
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
                everyone[t][i] = P(t, i);
        if (c.emptied >= 0)
            Team(c.emptied)->m_tPlayers.m_iCount = c.emptied == 0 ? 1 : 0;
        CQvSoccerPlayer* stale = everyone[1][10];
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
            {
                CQvSoccerPlayer* me = everyone[t][i];
                if (!Team(t)->m_tPlayers.Contains(me))
                    continue;
                me->m_pNearestRival = me->m_pNearestTeammate = stale;
                float mate = 1e9f, rival = FLT_MAX;
                CQvSoccerPlayer *mateWho = stale, *rivalWho = stale;
                for (int u = 0; u < 2; ++u)
                    for (int j = 0; j < Team(u)->m_tPlayers.Size(); ++j)
                    {
                        CQvSoccerPlayer* p = Team(u)->m_tPlayers.m_arrPlayers[j];
                        if (p == me)
                            continue;
                        const CQvEVector3 d = p->m_tPosition - me->m_tPosition;
                        const float dd = d.x * d.x + d.y * d.y + d.z * d.z;
                        float& best = u == t ? mate : rival;
                        if (dd < best)
                        {
                            best = dd;
                            (u == t ? mateWho : rivalWho) = p;
                        }
                    }
                me->UpdatePerceptions();
                EXPECT_EQ(me->m_pNearestTeammate, mateWho) << t << " " << i;
                EXPECT_EQ(me->m_fNearestTeammateDist, mate) << t << " " << i;
                EXPECT_EQ(me->m_pNearestRival, rivalWho) << t << " " << i;
                EXPECT_EQ(me->m_fNearestRivalDist, rival) << t << " " << i;
            }
        for (int t = 0; t < 2; ++t)
            Team(t)->m_tPlayers.m_iCount = 11;
    }
}

} // namespace
