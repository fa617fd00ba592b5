#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "match/QueriesFixture.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "scene/trees/QvEInterception.h"

namespace {

class QvSoccerPlayerSupportTest : public QueriesFixture
{
};

// Where the play will be: nothing for the player on the ball, the teammate
// on it (his own position while slow), or the ball a second ahead.
TEST_F(QvSoccerPlayerSupportTest, PlayReference)
{
    CQvSoccerPlayer* me = P(0, 8);
    CQvSoccerPlayer* mate = P(0, 7);
    CQvEVector3 out, dir;
    CQvSoccerPlayer* who = nullptr;
    bool onBall = false;
    m_pBall->SetOwner(me);
    me->GetPlayReference(out, 2.0f, dir, who, onBall);
    EXPECT_TRUE(onBall);
    EXPECT_EQ(out, CQvEVector3(0.0f, 0.0f, 0.0f));

    m_pBall->SetOwner(mate);
    me->GetPlayReference(out, 2.0f, dir, who, onBall);
    EXPECT_FALSE(onBall);
    EXPECT_EQ(who, mate);
    EXPECT_EQ(out, CQvEVector3(mate->GetPosition().x, 0.0f, mate->GetPosition().z));
    EXPECT_EQ(dir, mate->GetAttackDirection());

    // A loose ball: its path's sample a second on, else its speed ahead along his attack.
    m_pBall->SetOwner(P(1, 5));
    m_pBall->SetOwner(nullptr);
    PlaceBall(CQvEVector3(4.0f, 0.5f, 6.0f));
    m_pBall->m_arrPath.SetCount(0);
    for (int i = 0; i < 60; ++i)
        m_pBall->m_arrPath.Append(CQvEVector3(static_cast<float>(i), 1.0f, 0.0f));
    m_pBall->m_fSpeed = 4.0f;
    me->GetPlayReference(out, 2.0f, dir, who, onBall);
    EXPECT_EQ(who, nullptr);
    EXPECT_EQ(out, CQvEVector3(4.0f, 0.0f, 6.0f - 3.0f));
    m_pBall->m_arrPath.Append(CQvEVector3(60.0f, 1.0f, 0.0f));
    me->GetPlayReference(out, 2.0f, dir, who, onBall);
    EXPECT_EQ(out, CQvEVector3(60.0f, 0.0f, 0.0f));
}

// The support point falls back to 3 m ahead of his demarcation point when he
// is on the ball or a goalkeeper holds it; else he runs.
TEST_F(QvSoccerPlayerSupportTest, ShortPassSupportPoint)
{
    CQvSoccerPlayer* me = P(0, 8);
    me->m_tDemarcacionPoint = CQvEVector3(5.0f, 0.0f, 5.0f);
    const CQvEVector3 fallback = CQvEVector3(5.0f, 0.0f, 5.0f) + me->GetAttackDirection() * 3.0f;
    CQvEVector3 out;
    m_pBall->SetOwner(me);
    me->m_bInRun = true;
    me->GetShortPassSupportPoint(out);
    EXPECT_EQ(out, fallback);
    EXPECT_FALSE(me->m_bInRun);
    for (CQvSoccerPlayer* keeper : {P(0, 0), P(1, 0)})
    {
        m_pBall->SetOwner(keeper);
        me->GetShortPassSupportPoint(out);
        EXPECT_EQ(out, fallback);
    }
    // A teammate on the ball near him: a point of the ring about him, and a run.
    CQvSoccerPlayer* mate = P(0, 7);
    Put(me, mate->GetPosition() + CQvEVector3(6.0f, 0.0f, 0.0f));
    m_pBall->SetOwner(mate);
    me->GetShortPassSupportPoint(out);
    EXPECT_TRUE(me->m_bInRun);
    const float d = std::sqrt(qvplayer::DistSq2D(out, mate->GetPosition()));
    EXPECT_TRUE(std::fabs(d - 7.0f) < 1e-3f || std::fabs(d - 9.0f) < 1e-3f) << d;
}

// Every outfield teammate gets an estimate; with the keeper alone, none.
TEST_F(QvSoccerPlayerSupportTest, CanTeammateCutRivalRecordsEveryEstimate)
{
    CQvSoccerPlayer* me = P(0, 8);
    CQvSoccerTeam* team = Team(0);
    for (int i = 0; i < 11; ++i)
        team->m_tPlayers.m_arrPlayers[i]->m_mapGaitSpeeds.clear();
    for (int i = 0; i < 11; ++i)
        for (int32_t g = 0; g < CQvSoccerPlayer::kGaitCount; ++g)
        {
            P(0, i)->m_mapGaitSpeeds[g + 1] = CQvSoccerPlayer::kGaitSpeeds[g];
            P(1, i)->m_mapGaitSpeeds[g + 1] = CQvSoccerPlayer::kGaitSpeeds[g];
        }
    CQvSoccerPlayer* rival = P(1, 10);
    Put(rival, CQvEVector3(0.0f, 0.0f, 20.0f));
    m_pBall->SetOwner(rival);
    me->CanTeammateCutRival(rival);
    for (int i = 0; i < 11; ++i)
    {
        const bool expected = i != 0 && i != 8;
        EXPECT_EQ(team->GetEstimateTime(P(0, i)) == m_tClock.GetTime(), expected) << i;
    }

    CQvSoccerTeam lone(0, m_pCamp->m_apGoals[0], &m_pCamp->m_aSides[0]);
    CQvSoccerPlayer keeper, solo;
    keeper.m_iDemarcacion = 1;
    keeper.m_pTeam = solo.m_pTeam = &lone;
    keeper.m_iAgentId = 40;
    solo.m_iAgentId = 41;
    lone.AddPlayer(&keeper);
    lone.AddPlayer(&solo);
    EXPECT_FALSE(solo.CanTeammateCutRival(rival));
    EXPECT_TRUE(lone.m_mapPlayerEstimates.empty());
    lone.m_tPlayers.Clear();
}

// Asked by one teammate after another in a frame, while players move with the
// clock stopped and then in the next frame, the answer and every record are
// those of the estimates worked out afresh for that moment.
TEST_F(QvSoccerPlayerSupportTest, CanTeammateCutRivalAnswersAsAFreshEstimateWhateverWasAskedBefore)
{
    CQvSoccerTeam* team = Team(0);
    for (int i = 0; i < 11; ++i)
        for (int32_t g = 0; g < CQvSoccerPlayer::kGaitCount; ++g)
        {
            P(0, i)->m_mapGaitSpeeds[g + 1] = CQvSoccerPlayer::kGaitSpeeds[g];
            P(1, i)->m_mapGaitSpeeds[g + 1] = CQvSoccerPlayer::kGaitSpeeds[g];
        }
    CQvSoccerPlayer* rival = P(1, 10);
    Put(rival, CQvEVector3(0.0f, 0.0f, 20.0f));
    m_pBall->SetOwner(rival);
    struct SFresh
    {
        bool m_bAny = false;
        float m_afValues[11] = {};
    };
    // Every outfield teammate but the asker, as the estimate itself works it out.
    auto fresh = [&](CQvSoccerPlayer* asker) {
        SFresh out;
        const CQvEVector3 a = rival->GetPosition();
        const CQvEVector3 g = qvplayer::OwnGoal(team)->GetNearestGoalPoint(a);
        const float runner = qvplayer::ApproxSqrt(rival->GetGaitSpeed(3, false));
        for (int i = 0; i < 11; ++i)
        {
            CQvSoccerPlayer* k = P(0, i);
            if (k == asker || k->m_iDemarcacion == QVN_DEMARCACION_PORTERO)
                continue;
            CQvEVector3 point;
            float value = 0.0f;
            const bool ok =
                FindInterceptionPoint(a, g, k->GetPosition(), 0.1f, 1.5f,
                                      qvplayer::ApproxSqrt(k->GetGaitSpeed(4, false)), runner, point, value);
            out.m_bAny = out.m_bAny || ok;
            out.m_afValues[i] = ok ? value : 0.0f;
        }
        return out;
    };
    struct SStep
    {
        const char* m_pWhat;
        int m_iAsker;
        std::function<void()> m_pfnChange;
        // The change is to alter the estimate of this teammate (-1: none).
        int m_iChanged;
    };
    const SStep steps[] = {
        {"the first question", 8, nullptr, -1},
        {"another teammate, the same frame", 7, nullptr, -1},
        {"the first again", 8, nullptr, -1},
        {"an interceptor moved, clock stopped", 7, [this] { Put(P(0, 5), CQvEVector3(2.0f, 0.0f, 6.0f)); }, 5},
        {"he moves back, clock stopped", 8, [this] { Put(P(0, 5), CQvEVector3(-14.0f, 0.0f, 30.0f)); }, 5},
        {"the rival moved, clock stopped", 8, [this] { Put(P(1, 10), CQvEVector3(-3.0f, 0.0f, 12.0f)); }, 9},
        {"an interceptor slower, clock stopped", 7, [this] { P(0, 9)->m_mapGaitSpeeds[3].m_fValue *= 0.25f; }, 9},
        {"the next frame", 6, [this] { m_tClock.m_fTime += 1.0f / 60.0f; }, -1},
        {"the asker's own estimate next", 5, nullptr, -1},
    };
    SFresh before = fresh(P(0, 8));
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.m_pWhat);
        if (step.m_pfnChange)
            step.m_pfnChange();
        CQvSoccerPlayer* asker = P(0, step.m_iAsker);
        const SFresh want = fresh(asker);
        if (step.m_iChanged >= 0)
            ASSERT_NE(want.m_afValues[step.m_iChanged], before.m_afValues[step.m_iChanged]);
        before = want;
        team->m_mapPlayerEstimates.clear();
        EXPECT_EQ(asker->CanTeammateCutRival(rival), want.m_bAny);
        for (int i = 0; i < 11; ++i)
        {
            CQvSoccerPlayer* k = P(0, i);
            const bool recorded = k != asker && k->m_iDemarcacion != QVN_DEMARCACION_PORTERO;
            EXPECT_EQ(team->GetEstimateTime(k), recorded ? m_tClock.GetTime() : FLT_MAX) << i;
            EXPECT_EQ(team->GetEstimateValue(k), recorded ? want.m_afValues[i] : FLT_MAX) << i;
        }
    }
}

// The support direction: zero without teammates within 20 m or with too few
// directions away from the ball; else the shortlisted one nearest the reference.
TEST_F(QvSoccerPlayerSupportTest, SupportDirection)
{
    Clear(0);
    CQvSoccerPlayer* me = P(0, 5);
    Put(me, CQvEVector3(0.0f, 0.0f, 0.0f));
    PlaceBall(CQvEVector3(0.0f, 0.0f, 10.0f));
    CQvEVector3 out(1.0f, 1.0f, 1.0f);
    me->FindSupportDirection(out, CQvEVector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(out, CQvEVector3(0.0f, 0.0f, 0.0f));

    Put(P(0, 6), CQvEVector3(0.0f, 0.0f, -5.0f));
    me->FindSupportDirection(out, CQvEVector3(-1.0f, 0.0f, 0.0f));
    // 15 directions point away from the ball, 3 are shortlisted: those nearest
    // square to the line to the teammate behind; nearest -x of them.
    EXPECT_NEAR(out.x, -std::cos(3.14159265f / 16.0f), 1e-4f);
    EXPECT_NEAR(out.z, -std::sin(3.14159265f / 16.0f), 1e-4f);

    // A teammate straight above him scores every direction alike: each pick
    // takes the first kept direction again (21 sixteenths from -x), however
    // far it lies from the reference.
    Put(P(0, 6), CQvEVector3(0.0f, 10.0f, 0.0f));
    me->FindSupportDirection(out, CQvEVector3(-1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(out.x, -std::cos(21.0f * 3.14159265f / 16.0f), 1e-4f);
    EXPECT_NEAR(out.z, std::sin(21.0f * 3.14159265f / 16.0f), 1e-4f);

    // The ball on him: no direction points away from it.
    PlaceBall(CQvEVector3(0.0f, 0.0f, 0.0f));
    me->FindSupportDirection(out, CQvEVector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(out, CQvEVector3(0.0f, 0.0f, 0.0f));
}

// Of the two points beside the reference, the nearer one (the second on a tie).
TEST_F(QvSoccerPlayerSupportTest, NearerSidePoint)
{
    CQvSoccerPlayer* me = P(0, 5);
    Put(me, CQvEVector3(3.0f, 0.0f, 0.0f));
    CQvEVector3 out, dir;
    me->GetNearerSidePoint(out, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, dir);
    EXPECT_EQ(out, CQvEVector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(dir, CQvEVector3(1.0f, 0.0f, 0.0f));
    Put(me, CQvEVector3(0.0f, 0.0f, 3.0f));
    me->GetNearerSidePoint(out, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, dir);
    EXPECT_EQ(out, CQvEVector3(-1.0f, 0.0f, 0.0f));
}

} // namespace
