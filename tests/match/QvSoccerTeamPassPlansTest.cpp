#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/QvECrc32.h"
#include "match/QueriesFixture.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"

namespace {
// The tactic cards are not built yet: this team says which kinds are in
// force and who the side-play card's targets are.
class CardTeam : public CQvSoccerTeam
{
public:
    using CQvSoccerTeam::CQvSoccerTeam;
    bool IsPassCardActive(int32_t kind) const override { return m_setCards.count(kind) != 0; }
    bool GetSidePlayTargets(CQvSoccerPlayer*& second, CQvSoccerPlayer*& first) const override
    {
        second = first = nullptr;
        if (!IsPassCardActive(3))
            return false;
        second = m_pSecond;
        first = m_pFirst;
        return true;
    }
    std::set<int32_t> m_setCards;
    CQvSoccerPlayer* m_pSecond = nullptr;
    CQvSoccerPlayer* m_pFirst = nullptr;
};

class PlansFixture : public QueriesFixture
{
protected:
    CQvSoccerTeam* MakeTeam(int32_t t, CQvGoal* goal, CQvCampSide* side) override
    {
        return new CardTeam(t, goal, side);
    }
    CardTeam& Cards(int t) { return *static_cast<CardTeam*>(Team(t)); }
    // Every player of team t but the listed ones on a line across the pitch at z.
    void Park(int t, float z, std::initializer_list<int> keep = {})
    {
        for (int i = 1; i < 11; ++i)
            if (std::find(keep.begin(), keep.end(), i) == keep.end())
                Put(P(t, i), CQvEVector3(-27.0f + 6.0f * static_cast<float>(i - 1), 0.0f, z));
    }
    static float Dist(const CQvEVector3& a, const CQvEVector3& b) { return (a - b).Length(); }
    static int Id(const CQvSoccerPlayer* p) { return p ? p->m_iAgentId : -1; }
};

class QvSoccerTeamPassPlansThreatTest : public PlansFixture
{
protected:
    // The level around the centre spot (looking towards -z) with the first
    // rival at one point and the ten others at another.
    int32_t Level(const CQvEVector3& first, const CQvEVector3& rest, bool highestWins, float* nearest = nullptr)
    {
        Put(P(1, 0), first);
        for (int i = 1; i < 11; ++i)
            Put(P(1, i), rest);
        float d2 = 0.0f;
        int32_t level = -1;
        Team(0)->EvaluateRivalThreat(CQvEVector3(0, 0, 0), CQvEVector3(0, 0, -2), d2, level, 5.0f, 12.0f, false, 45.0f,
                                     highestWins);
        if (nearest)
            *nearest = d2;
        return level;
    }
};

// Per rival: 5 close in the cone, 3 close out of it, 4 and 2 between the
// radii, 1 beyond; the fold keeps the later level of the threat order.
TEST_F(QvSoccerTeamPassPlansThreatTest, LevelsAndTheirFold)
{
    const CQvEVector3 close(0, 0, -3), closeBehind(0, 0, 3), mid(0, 0, -8), far(0, 0, -20);
    float nearest = 0.0f;
    EXPECT_EQ(Level(close, closeBehind, false, &nearest), 3) << "5 then 3";
    EXPECT_FLOAT_EQ(nearest, 9.0f);
    EXPECT_EQ(Level(closeBehind, close, false), 3) << "3 then 5";
    EXPECT_EQ(Level(mid, far, false), 4) << "4 then 1";
    EXPECT_EQ(Level(close, closeBehind, true), 5);
    EXPECT_EQ(Level(far, CQvEVector3(12, 0, 0), true), 2) << "at the outer radius out of the cone";
    EXPECT_EQ(Level(far, CQvEVector3(0, 0, -12), true), 4) << "at the outer radius in the cone";
    EXPECT_EQ(Level(far, CQvEVector3(0, 0, -12.01f), true), 1);
    EXPECT_EQ(Level(far, CQvEVector3(0, 0, -5), true), 5) << "the inner radius counts as within";

    // No rival player at all.
    const int32_t count = Team(1)->m_tPlayers.m_iCount;
    Team(1)->m_tPlayers.m_iCount = 0;
    float d2 = 0.0f;
    int32_t level = -1;
    Team(0)->EvaluateRivalThreat(CQvEVector3(0, 0, 0), CQvEVector3(0, 0, -1), d2, level, 5, 12, false, 45, true);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(d2, FLT_MAX);
    TRatedReceivers rating;
    SPlayerList two;
    two.Add(P(0, 8));
    two.Add(P(0, 9));
    Team(0)->RateReceivers(rating, two, 5, 10, false, false);
    ASSERT_EQ(rating.size(), 2u);
    EXPECT_EQ(rating.count(1), 2u) << "with nobody to fear every receiver is open";
    EXPECT_EQ(rating.begin()->second.second, FLT_MAX);
    Team(1)->m_tPlayers.m_iCount = count;
}

// A rival 3 m behind a candidate makes him covered, one 8 m in front leaves
// him open; equal levels keep the candidates' order.
TEST_F(QvSoccerTeamPassPlansThreatTest, OpenAndCoveredGroups)
{
    Clear(1);
    Put(P(1, 0), CQvEVector3(15, 0, 8));
    Put(P(1, 1), CQvEVector3(-15, 0, -3));
    CQvSoccerPlayer* behindMarked = P(0, 8);
    CQvSoccerPlayer* frontMarked = P(0, 9);
    SPlayerList candidates;
    candidates.Add(frontMarked);
    candidates.Add(behindMarked);
    TReceiverGroup open, covered;
    std::vector<int32_t> openLevels{1, 2, 4}, coveredLevels{3, 5};
    Team(0)->SplitReceiversByThreat(candidates, 5, 12, open, covered, openLevels, coveredLevels, false, false);
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(covered.size(), 1u);
    EXPECT_EQ(open.begin()->second.first, frontMarked);
    EXPECT_FLOAT_EQ(open.begin()->second.second, 64.0f);
    EXPECT_EQ(covered.begin()->second.first, behindMarked);
    EXPECT_FLOAT_EQ(covered.begin()->second.second, 9.0f);

    // Empty lists stand for the default levels; no candidate gives two empty groups.
    std::vector<int32_t> noOpen, noCovered;
    Team(0)->SplitReceiversByThreat(SPlayerList(), 5, 12, open, covered, noOpen, noCovered, false, false);
    EXPECT_TRUE(open.empty());
    EXPECT_TRUE(covered.empty());
    EXPECT_EQ(noOpen, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(noCovered, (std::vector<int32_t>{4, 5}));

    Clear(1);
    TRatedReceivers rating;
    Team(0)->RateReceivers(rating, candidates, 5, 12, false, false);
    ASSERT_EQ(rating.size(), 2u);
    EXPECT_EQ(rating.begin()->second.first, frontMarked);
    EXPECT_EQ(std::next(rating.begin())->second.first, behindMarked);

    std::vector<int32_t> order;
    CQvSoccerTeam::GetLevelOrderFrom(order, 4, {1, 2, 4, 3, 5});
    EXPECT_EQ(order, (std::vector<int32_t>{4, 3, 5}));
    CQvSoccerTeam::GetLevelOrderFrom(order, 7, {1, 2, 4});
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 4}));
}

// A rival in the lane who faces it can cut the pass; facing away he can only
// when he stands in the narrow lane; behind the passer he never can.
TEST_F(QvSoccerTeamPassPlansThreatTest, PassLanes)
{
    Clear(1);
    CQvSoccerPlayer* passer = P(0, 7);
    CQvSoccerPlayer* receiver = P(0, 10);
    Put(passer, CQvEVector3(0, 0, 0));
    Put(receiver, CQvEVector3(0, 0, -20));
    CQvSoccerPlayer* rival = P(1, 5);
    SPlayerList one, safe, risky;
    one.Add(receiver);
    float margins[SPlayerList::kCapacity] = {};
    bool predicted = false;

    Put(rival, CQvEVector3(2, 0, -10));
    rival->m_tFacing = CQvEVector3(-1, 0, 0);
    Team(0)->SplitReceiversByLane(passer->GetPosition(), one, safe, risky, false, margins);
    ASSERT_EQ(risky.Size(), 1);
    EXPECT_EQ(safe.Size(), 0);
    EXPECT_NEAR(margins[0], 2.0f / rival->GetMaxSpeed(), 1e-4f);
    EXPECT_FALSE(Team(0)->IsPassLaneSafe(passer->GetPosition(), receiver, predicted));

    rival->m_tFacing = CQvEVector3(1, 0, 0);
    EXPECT_TRUE(Team(0)->IsPassLaneSafe(passer->GetPosition(), receiver, predicted)) << "facing away, wide lane only";

    // Facing away but in the narrow lane of a longer pass: cut, a second later.
    Put(receiver, CQvEVector3(0, 0, -40));
    Put(rival, CQvEVector3(1, 0, -30));
    rival->m_tFacing = CQvEVector3(1, 0, 0);
    Team(0)->SplitReceiversByLane(passer->GetPosition(), one, safe, risky, false, margins);
    ASSERT_EQ(risky.Size(), 1);
    EXPECT_NEAR(margins[0], 1.0f / rival->GetMaxSpeed() + 1.0f, 1e-4f);

    Put(receiver, CQvEVector3(0, 0, -20));
    Put(rival, CQvEVector3(0.5f, 0, 2));
    rival->m_tFacing = CQvEVector3(0, 0, -1);
    EXPECT_TRUE(Team(0)->IsPassLaneSafe(passer->GetPosition(), receiver, predicted));
    EXPECT_FALSE(Team(0)->IsPassLaneSafe(passer->GetPosition(), nullptr, predicted));
}

TEST_F(QvSoccerTeamPassPlansThreatTest, PointAwayFromPathAndOwnGoalPoint)
{
    CQvSoccerTeam* team = Team(0);
    TQvEDArray<CQvEVector3> path;
    path.Append(CQvEVector3(0, 0, 0));
    const CQvEVector3 start(0, 0, 0), end(0, 0, 5);
    CQvEVector3 out;
    // Step 2 over 5 m tries 2 and 4 only.
    EXPECT_EQ(team->FindPointAwayFromPath(out, path, start, end, 2.0f, 4.5f), CQvEVector3(0, 0, 0));
    EXPECT_EQ(team->FindPointAwayFromPath(out, path, start, end, 2.0f, 3.5f), CQvEVector3(0, 0, 4));
    EXPECT_EQ(team->FindPointAwayFromPath(out, TQvEDArray<CQvEVector3>(), CQvEVector3(1, 0, 1), end, 2, 1),
              CQvEVector3(1, 0, 1));
    EXPECT_EQ(team->FindPointAwayFromPath(out, path, start, end, 5.0f, 1.0f), CQvEVector3(0, 0, 0));
    EXPECT_EQ(team->FindPointAwayFromPath(out, path, start, end, 0.0f, 1.0f), CQvEVector3(0, 0, 0));

    // The post on the point's side of the goal the team defends.
    team->GetNearestOwnGoalPoint(out, CQvEVector3(10, 0, 50));
    EXPECT_GT(out.x, 3.0f);
    EXPECT_LT(out.x, 4.0f);
    EXPECT_NEAR(std::fabs(out.z), 52.45f, 0.1f);
    team->GetNearestOwnGoalPoint(out, CQvEVector3(0, 0, 40));
    EXPECT_EQ(out.x, 0.0f) << "in front of the goal its centre";
}

class QvSoccerTeamPassPlansChoiceTest : public PlansFixture
{
protected:
    bool Choose(CQvSoccerPlayer* p, CQvKickDesc& kick, bool plain = false)
    {
        return p->m_pTeam->ChooseBallPlay(p, kick, plain);
    }
};

// The cards first, then the play style, then the fallback.
TEST_F(QvSoccerTeamPassPlansChoiceTest, CardsAndStyles)
{
    CardTeam& cards = Cards(0);
    CQvKickDesc kick;

    // The clear card overrides everything, for the goalkeeper too.
    cards.m_setCards = {8, 3, 5};
    EXPECT_TRUE(Choose(P(0, 0), kick));
    EXPECT_TRUE(kick.m_bClearanceComment);
    EXPECT_EQ(kick.m_sAnimation, "PASS_LONG");
    EXPECT_EQ(kick.m_iKickKind, 19);

    // Side play: the goalkeeper plays short, an outfield player to a winger.
    cards.m_setCards = {3};
    cards.m_pSecond = P(0, 8);
    cards.m_pFirst = P(0, 9);
    PlaceBall(CQvEVector3(0, 0.11f, -30));
    EXPECT_TRUE(Choose(P(0, 0), kick));
    EXPECT_NE(kick.m_iKickKind, 24);
    EXPECT_EQ(kick.m_iTrajectoryMode, CQvKickDesc::kPass);
    ASSERT_NE(kick.m_pReceiver, nullptr);
    EXPECT_EQ(kick.m_pReceiver->m_pTeam, Team(0));
    EXPECT_TRUE(Choose(P(0, 7), kick));
    EXPECT_EQ(kick.m_iKickKind, 24);
    EXPECT_EQ(kick.m_pReceiver, P(0, 8));

    // Inside the rival area the side-play card gives way to the others.
    cards.m_setCards = {3, 4};
    Put(P(0, 10), CQvEVector3(0, 0, -45));
    ASSERT_TRUE(Team(1)->m_pCampSide->IsInAreaBig(P(0, 10)->GetPosition()));
    EXPECT_TRUE(Choose(P(0, 10), kick));
    EXPECT_TRUE(kick.m_bHighlight) << "the possession pass";
    EXPECT_EQ(kick.m_iTrajectoryMode, 0);
    Form();
    PlaceBall(CQvEVector3(0, 0.11f, 0));

    // Direct assault outside the finishing zone: the long pass.
    cards.m_setCards = {2};
    EXPECT_TRUE(Choose(P(0, 7), kick));
    EXPECT_EQ(kick.m_iKickKind, 14);
    EXPECT_EQ(kick.m_pReceiver, P(0, 10));
    // Between the lines: the forced through ball.
    cards.m_setCards = {5};
    EXPECT_TRUE(Choose(P(0, 7), kick));
    EXPECT_EQ(kick.m_iKickKind, 16);
    EXPECT_TRUE(kick.m_bLeadsReceiver);
    // Possession: the holder waits a moment, then passes.
    cards.m_setCards = {4};
    EXPECT_FALSE(Choose(P(0, 7), kick));
    m_tClock.m_fTime += 0.4f;
    EXPECT_TRUE(Choose(P(0, 7), kick));
    EXPECT_TRUE(kick.m_bHighlight);
    cards.m_setCards.clear();

    // A mixed-style defender in his own half kicks forward: of the safe
    // receivers within 20 m ("corto_seguro"), the one out on a wing, led.
    P(0, 4)->m_iEstilo = 3;
    EXPECT_TRUE(Choose(P(0, 4), kick));
    EXPECT_EQ(kick.m_pReceiver, P(0, 2));
    EXPECT_EQ(kick.m_sAnimation, "PASS");
    EXPECT_TRUE(kick.m_bLeadsReceiver);

    // When every plan fails the nearest player gets it, here a rival.
    CQvSoccerPlayer* striker = P(0, 10);
    striker->m_iEstilo = 0;
    Put(striker, CQvEVector3(0, 0, -2));
    for (int i : {8, 9})
        Put(P(0, i), CQvEVector3(i == 8 ? 15.0f : -15.0f, 0, 12));
    EXPECT_FALSE(Choose(striker, kick));
    EXPECT_EQ(kick.m_pReceiver, P(1, 10));
    EXPECT_TRUE(kick.m_bCancelIfUnconfirmed);
    EXPECT_EQ(kick.m_vTarget, P(1, 10)->GetPosition());

    // No passer, or another team's: the defaults and false.
    EXPECT_FALSE(Team(0)->ChooseBallPlay(nullptr, kick, false));
    EXPECT_EQ(kick.m_pReceiver, nullptr);
    EXPECT_FALSE(Team(0)->ChooseBallPlay(P(1, 7), kick, false));
    EXPECT_EQ(kick.m_vTarget, CQvEVector3(0, 0, 0));
}

// The long-pass choice: a plain long pass without the cards, else the ball-play choice.
TEST_F(QvSoccerTeamPassPlansChoiceTest, LongPassChoice)
{
    CQvKickDesc kick;
    EXPECT_TRUE(Team(0)->ChooseLongPassPlay(P(0, 7), kick));
    EXPECT_EQ(kick.m_iKickKind, 11);
    Cards(0).m_setCards = {4};
    EXPECT_FALSE(Team(0)->ChooseLongPassPlay(P(0, 7), kick)) << "the possession pass waits";
    Cards(0).m_setCards = {8};
    EXPECT_TRUE(Team(0)->ChooseLongPassPlay(P(0, 7), kick));
    EXPECT_TRUE(kick.m_bClearanceComment);
}

class QvSoccerTeamPassPlansShortTest : public PlansFixture
{
protected:
    CQvSoccerPlayer* Short(CQvSoccerPlayer* passer, bool* ok = nullptr)
    {
        CQvKickDesc kick;
        bool success = false;
        passer->m_pTeam->PlanShortPass(kick, passer, success, false);
        if (ok)
            *ok = success;
        return success ? kick.m_pReceiver : nullptr;
    }
};

// A teammate 5 m away is never a candidate; 7 m away he is, unless a rival
// stands within 8 m of him.
TEST_F(QvSoccerTeamPassPlansShortTest, TooNearTeammates)
{
    Clear(1);
    Park(0, 0.0f, {7, 10});
    CQvSoccerPlayer* passer = P(0, 7);
    CQvSoccerPlayer* mate = P(0, 10);
    Put(passer, CQvEVector3(0, 0, -25));
    Put(mate, CQvEVector3(0, 0, -30));
    bool ok = true;
    EXPECT_EQ(Short(passer, &ok), nullptr);
    EXPECT_FALSE(ok);
    Put(mate, CQvEVector3(0, 0, -32));
    EXPECT_EQ(Short(passer), mate);
    Put(P(1, 4), CQvEVector3(7.5f, 0, -32));
    EXPECT_EQ(Short(passer), nullptr);
}

// The distance cut divides by the number of candidates, at most 10: a
// teammate ahead at 11.5 m among 13 at 9 m survives it, one at 13 m does not.
TEST_F(QvSoccerTeamPassPlansShortTest, DistanceCutDivisorStaysAtTen)
{
    Clear(1);
    CQvSoccerTeam* team = Team(0);
    for (int k = 0; k < 5; ++k)
    {
        auto* extra = new CQvSoccerPlayer;
        extra->m_pTeam = team;
        extra->m_iAgentId = 30 + k;
        extra->m_iDemarcacion = QVN_DEMARCACION_INTERIORDERECHO;
        ASSERT_TRUE(team->AddPlayer(extra));
    }
    CQvSoccerPlayer* passer = P(0, 7);
    CQvSoccerPlayer* ahead = P(0, 10);
    Put(passer, CQvEVector3(0, 0, 20));
    int k = 0;
    for (int32_t i = 1; i < team->m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i];
        if (p == passer || p == ahead)
            continue;
        const float a = (-72.0f + 12.0f * static_cast<float>(k++)) * 3.14159265f / 180.0f;
        Put(p, CQvEVector3(9.0f * std::sin(a), 0, 20.0f + 9.0f * std::cos(a)));
    }
    ASSERT_EQ(k, 13);
    Put(ahead, CQvEVector3(0, 0, 8.5f));
    EXPECT_EQ(Short(passer), ahead);
    Put(ahead, CQvEVector3(0, 0, 7.0f));
    CQvSoccerPlayer* receiver = Short(passer);
    ASSERT_NE(receiver, nullptr);
    EXPECT_NE(receiver, ahead);
    EXPECT_NEAR(Dist(receiver->GetPosition(), passer->GetPosition()), 9.0f, 1e-3f);
}

// In an end third the passer prefers the teammates of his own end third, on
// both sides alike.
TEST_F(QvSoccerTeamPassPlansShortTest, EndThirdLaneOnEitherSide)
{
    for (int t = 0; t < 2; ++t)
    {
        SCOPED_TRACE(t);
        Form();
        Clear(1 - t);
        Park(t, 0.0f, {7, 9, 10});
        CQvSoccerPlayer* passer = P(t, 7);
        CQvSoccerPlayer* inside = P(t, 10);
        CQvSoccerPlayer* outside = P(t, 9);
        Put(passer, Mirror(t, CQvEVector3(0, 0, -25)));
        Put(inside, Mirror(t, CQvEVector3(10, 0, -19)));
        Put(outside, Mirror(t, CQvEVector3(0, 0, -15)));
        EXPECT_EQ(Short(passer), inside);
    }
}

// A pressed holder of the possession style in his own half plays long; of
// any other style he gives the ball to his nearest player at once.
TEST_F(QvSoccerTeamPassPlansShortTest, PressedPasser)
{
    CQvSoccerPlayer* passer = P(0, 7);
    Put(P(1, 7), CQvEVector3(2, 0, 21));
    Put(P(1, 10), CQvEVector3(-3, 0, 22));
    CQvKickDesc kick;
    bool ok = false;
    passer->m_iEstilo = 2;
    Team(0)->PlanShortPass(kick, passer, ok, false);
    EXPECT_TRUE(ok);
    EXPECT_EQ(kick.m_pReceiver, P(1, 7));
    EXPECT_TRUE(kick.m_bCancelIfUnconfirmed);
    passer->m_iEstilo = 0;
    Team(0)->PlanShortPass(kick, passer, ok, false);
    EXPECT_TRUE(ok);
    EXPECT_EQ(kick.m_iKickKind, 11) << "the long pass";
}

class QvSoccerTeamPassPlansLongTest : public PlansFixture
{
protected:
    void SetUp() override
    {
        PlansFixture::SetUp();
        Clear(1);
        Park(0, 0.0f, {7});
        Put(P(0, 7), CQvEVector3(0, 0, -10));
    }
    CQvKickDesc Long(bool coveredAllowed, bool* ok)
    {
        CQvKickDesc kick;
        Team(0)->PlanLongPass(kick, P(0, 7), *ok, coveredAllowed);
        return kick;
    }
};

TEST_F(QvSoccerTeamPassPlansLongTest, ExclusionCoverAndAnimation)
{
    CQvSoccerPlayer* mate = P(0, 10);
    bool ok = true;
    // Within 7.5 m: never a receiver.
    Put(mate, CQvEVector3(0, 0, -17));
    Long(true, &ok);
    EXPECT_FALSE(ok);
    Put(mate, CQvEVector3(0, 0, -18));
    CQvKickDesc kick = Long(false, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(kick.m_pReceiver, mate);
    EXPECT_EQ(kick.m_iKickKind, 11);
    EXPECT_EQ(kick.m_iTrajectoryMode, 0);
    EXPECT_FALSE(kick.m_bAllowBouncePass);
    EXPECT_FALSE(kick.m_bAllowFastPass);

    // A rival 3 m from him: only with covered receivers allowed.
    Put(P(1, 3), CQvEVector3(0, 0, -15));
    Long(false, &ok);
    EXPECT_FALSE(ok);
    kick = Long(true, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(kick.m_pReceiver, mate);
    Clear(1);

    // "PASS" up to 20 m from where he is expected, "PASS_LONG" beyond.
    Put(mate, CQvEVector3(0, 0, -30));
    mate->SetPredictedPosition(CQvEVector3(0, 0, -30));
    EXPECT_EQ(Long(false, &ok).m_sAnimation, "PASS");
    mate->SetPredictedPosition(CQvEVector3(0, 0, -30.5f));
    EXPECT_EQ(Long(false, &ok).m_sAnimation, "PASS_LONG");
}

// Under the direct-assault card a receiver 12 m behind the most advanced
// teammate gives way to him; 10 m behind he keeps the ball.
TEST_F(QvSoccerTeamPassPlansLongTest, DirectAssaultPrefersTheMostAdvanced)
{
    Cards(0).m_setCards = {2};
    CQvSoccerPlayer* front = P(0, 10);
    CQvSoccerPlayer* mate = P(0, 8);
    Put(front, CQvEVector3(0, 0, -40));
    Put(P(1, 3), CQvEVector3(0, 0, -37));
    bool ok = false;
    Put(mate, CQvEVector3(10, 0, -28));
    CQvKickDesc kick = Long(false, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(kick.m_iKickKind, 14);
    EXPECT_EQ(kick.m_pReceiver, front);
    Put(mate, CQvEVector3(10, 0, -30));
    EXPECT_EQ(Long(false, &ok).m_pReceiver, mate);
}

class QvSoccerTeamPassPlansThroughTest : public PlansFixture
{
protected:
    // The passer at (0, 20) and every teammate but the listed behind him.
    void Stage(std::initializer_list<int> keep)
    {
        Clear(1);
        Park(0, 30.0f, keep);
        Put(P(0, 7), CQvEVector3(0, 0, 20));
        // A sure passer: his targets are not spoilt.
        P(0, 7)->m_fPase = 1.0f;
    }
    CQvKickDesc Through(bool forced, bool* ok)
    {
        CQvKickDesc kick;
        Team(0)->PlanThroughBall(kick, P(0, 7), *ok, forced);
        return kick;
    }
};

// A target more than 40 m away counts only for a forced pass; the receiver
// is then expected at his target.
TEST_F(QvSoccerTeamPassPlansThroughTest, FarTargetOnlyWhenForced)
{
    Stage({7, 10});
    CQvSoccerPlayer* mate = P(0, 10);
    Put(mate, CQvEVector3(0, 0, -21));
    ASSERT_GT(Dist(m_pBall->GetThroughPassTarget(P(0, 7), mate, true), P(0, 7)->GetPosition()), 40.0f);
    bool ok = true;
    Through(false, &ok);
    EXPECT_FALSE(ok);
    const CQvKickDesc kick = Through(true, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(kick.m_pReceiver, mate);
    EXPECT_EQ(kick.m_iKickKind, 15);
    EXPECT_EQ(kick.m_sAnimation, "PASS_LONG");
    EXPECT_TRUE(kick.m_bLeadsReceiver);
    // Expected at his target; a target in line with the goal mouth is moved
    // aside at the same depth.
    EXPECT_EQ(mate->GetPredictedPosition().z, kick.m_vTarget.z);
}

// A lone covered candidate: no pass unless forced.
TEST_F(QvSoccerTeamPassPlansThroughTest, SingleCoveredCandidate)
{
    Stage({7, 10});
    Put(P(0, 10), CQvEVector3(0, 0, 0));
    Put(P(1, 4), CQvEVector3(3, 0, 0));
    bool ok = true;
    Through(false, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Through(true, &ok).m_pReceiver, P(0, 10));
    EXPECT_TRUE(ok);
}

// The candidates' order comes from their agent ids, not from where they
// were allocated: two runs with the players allocated in opposite orders agree.
TEST_F(QvSoccerTeamPassPlansThroughTest, OrderIndependentOfAllocation)
{
    std::vector<int> receivers;
    std::vector<CQvEVector3> targets;
    for (bool backwards : {false, true})
    {
        FreePitch();
        BuildPitch(backwards);
        Stage({5, 6, 7, 8, 9, 10});
        bool ok = false;
        const CQvKickDesc kick = Through(false, &ok);
        ASSERT_TRUE(ok);
        receivers.push_back(Id(kick.m_pReceiver));
        targets.push_back(kick.m_vTarget);
    }
    EXPECT_EQ(receivers[0], 5) << "the first open candidate by agent id";
    EXPECT_EQ(receivers[1], receivers[0]);
    EXPECT_EQ(targets[1], targets[0]);
}

// Between the lines the most advanced teammate takes over; though no
// candidate, his target is his own pass estimate, not the centre spot.
TEST_F(QvSoccerTeamPassPlansThroughTest, TakeOverWithoutATarget)
{
    Stage({7, 8, 10});
    Cards(0).m_setCards = {5};
    Put(P(0, 8), CQvEVector3(10, 0, 0));
    Put(P(0, 10), CQvEVector3(0, 0, -25));
    bool ok = false;
    const CQvKickDesc kick = Through(false, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(kick.m_iKickKind, 16);
    EXPECT_EQ(kick.m_pReceiver, P(0, 10));
    // (at his depth; in line with the goal mouth the target moves aside)
    EXPECT_LT(std::fabs(kick.m_vTarget.z - P(0, 10)->GetPosition().z), 4.0f);
}

class QvSoccerTeamPassPlansOtherTest : public PlansFixture
{
};

// Unpressed, an outfield player waits 0.33 s before the possession pass; a
// rival coming close, or being the goalkeeper, ends the wait.
TEST_F(QvSoccerTeamPassPlansOtherTest, PossessionWait)
{
    CQvSoccerPlayer* passer = P(0, 7);
    CQvKickDesc kick;
    bool ok = true;
    Team(0)->PlanPossessionPass(kick, passer, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(passer->m_bPossessionWait);
    m_tClock.m_fTime += 0.2f;
    Team(0)->PlanPossessionPass(kick, passer, ok);
    EXPECT_FALSE(ok);
    m_tClock.m_fTime = passer->m_fPossessionWaitUntil;
    Team(0)->PlanPossessionPass(kick, passer, ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(passer->m_bPossessionWait);
    ASSERT_NE(kick.m_pReceiver, nullptr);
    EXPECT_EQ(kick.m_sAnimation, "PASS");
    EXPECT_EQ(kick.m_iTrajectoryMode, 0);
    EXPECT_TRUE(kick.m_bHighlight);
    EXPECT_NE(kick.m_pReceiver->m_iDemarcacion, QVN_DEMARCACION_PORTERO);

    Team(0)->PlanPossessionPass(kick, passer, ok);
    EXPECT_FALSE(ok) << "a new wait";
    Put(P(1, 10), CQvEVector3(0, 0, 12));
    Team(0)->PlanPossessionPass(kick, passer, ok);
    EXPECT_TRUE(ok) << "a rival within 12 m";
    Form();
    Team(0)->PlanPossessionPass(kick, P(0, 0), ok);
    EXPECT_TRUE(ok) << "the goalkeeper never waits";
}

// The clearance: long and far under the card, 33 m up the pitch without it,
// along the nearer touchline when a rival can cut it.
TEST_F(QvSoccerTeamPassPlansOtherTest, Clearance)
{
    CQvSoccerPlayer* passer = P(0, 4);
    CQvKickDesc kick;
    Team(0)->PlanClearance(kick, passer);
    EXPECT_EQ(kick.m_vTarget, CQvEVector3(-6, 0, 5));
    EXPECT_EQ(kick.m_sAnimation, "PASS_LONG");
    EXPECT_EQ(kick.m_iKickKind, 18);
    EXPECT_TRUE(kick.m_bClearanceComment);
    EXPECT_EQ(kick.m_iTrajectoryMode, 0);
    Cards(0).m_setCards = {8};
    for (int i = 0; i < 20; ++i)
    {
        Team(0)->PlanClearance(kick, passer);
        EXPECT_EQ(kick.m_sAnimation, "PASS_LONG");
        EXPECT_EQ(kick.m_iKickKind, 19);
        EXPECT_GE(passer->GetPosition().z - kick.m_vTarget.z, 45.0f - 1e-3f);
        EXPECT_LE(passer->GetPosition().z - kick.m_vTarget.z, 60.0f + 1e-3f);
        EXPECT_LE(std::fabs(kick.m_vTarget.x - passer->GetPosition().x), 10.0f + 1e-3f);
    }
    Cards(0).m_setCards.clear();

    // A rival running at him: up the nearer touchline, 15 to 20 m from well
    // inside the pitch, 30 to 40 m from near the line.
    for (float x : {0.0f, -25.0f})
    {
        SCOPED_TRACE(x);
        Form();
        CQvSoccerPlayer* kicker = P(0, 7);
        Put(kicker, CQvEVector3(x, 0, 0));
        CQvSoccerPlayer* runner = P(1, 10);
        Put(runner, CQvEVector3(x, 0, -4));
        runner->m_tPrevPosition = CQvEVector3(x, 0, -4.05f);
        Team(0)->PlanClearance(kick, kicker);
        EXPECT_EQ(kick.m_iKickKind, 20);
        EXPECT_EQ(kick.m_sAnimation, "PASS_LONG");
        EXPECT_LT(kick.m_vTarget.x, -30.0f);
        const float along = -kick.m_vTarget.z;
        if (x == 0.0f)
        {
            EXPECT_GT(along, 15.0f);
            EXPECT_LT(along, 30.0f);
        }
        else
        {
            EXPECT_GT(along, 30.0f);
            EXPECT_LT(along, 50.0f);
        }
    }
}

// The forward kick: to the nearest teammate 7.5 m away; surrounded by four
// rivals, long towards the teammate nearest the rival goal.
TEST_F(QvSoccerTeamPassPlansOtherTest, ForwardKick)
{
    Clear(1);
    CQvSoccerPlayer* passer = P(0, 7);
    Put(passer, CQvEVector3(0, 0, 0));
    for (int i = 1; i <= 3; ++i)
        Put(P(1, i), CQvEVector3(i == 2 ? 2.0f : -2.0f, 0, i == 3 ? 2.0f : -2.0f));
    CQvKickDesc kick;
    bool ok = false;
    Team(0)->PlanForwardKick(kick, passer, ok, false, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(kick.m_pReceiver, P(0, 8));
    EXPECT_EQ(kick.m_sAnimation, "PASS");
    Put(P(1, 4), CQvEVector3(2, 0, 2));
    Team(0)->PlanForwardKick(kick, passer, ok, false, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(kick.m_pReceiver, nullptr);
    EXPECT_EQ(kick.m_sAnimation, "PASS_LONG");
    EXPECT_EQ(kick.m_iTrajectoryMode, CQvKickDesc::kPass);
    EXPECT_EQ(kick.m_vTarget, P(0, 10)->GetPosition());
}

// The side-play card's wingers in the middle third count only once the ball
// is in the finishing zone; an offside winger or one who left never does.
TEST_F(QvSoccerTeamPassPlansOtherTest, SidePlayCandidates)
{
    CardTeam& cards = Cards(0);
    cards.m_setCards = {3};
    cards.m_pSecond = P(0, 8);
    cards.m_pFirst = P(0, 9);
    CQvKickDesc kick;
    bool ok = true;
    Team(0)->PlanSidePlayPass(kick, P(0, 7), ok);
    EXPECT_FALSE(ok) << "the ball in the creation zone";
    PlaceBall(CQvEVector3(0, 0.11f, -30));
    Team(0)->PlanSidePlayPass(kick, P(0, 7), ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(kick.m_pReceiver, P(0, 8));
    EXPECT_EQ(kick.m_iKickKind, 24);
    EXPECT_EQ(kick.m_iTrajectoryMode, 0);
    EXPECT_TRUE(kick.m_bHighlight) << "the target is not in the finishing zone";
    P(0, 8)->m_bOffside = true;
    Team(0)->PlanSidePlayPass(kick, P(0, 7), ok);
    EXPECT_EQ(kick.m_pReceiver, P(0, 9));
    auto gone = std::make_unique<CQvSoccerPlayer>();
    gone->m_pTeam = Team(0);
    cards.m_pFirst = gone.get();
    Team(0)->PlanSidePlayPass(kick, P(0, 7), ok);
    EXPECT_FALSE(ok);
    cards.m_setCards.clear();
    Team(0)->PlanSidePlayPass(kick, P(0, 7), ok);
    EXPECT_FALSE(ok) << "no card";
}

class QvSoccerTeamPassPlansThreadsTest : public PlansFixture
{
};

// The players of one team choose their kicks at once, as their tree jobs do,
// and get the choices of a lone run.
TEST_F(QvSoccerTeamPassPlansThreadsTest, ConcurrentChoicesAgreeWithALoneRun)
{
    for (int i = 1; i < 11; ++i)
        P(0, i)->m_iEstilo = i % 4;
    auto choose = [this](int i) {
        g_RandomState = 77u + static_cast<uint32_t>(i);
        CQvKickDesc kick;
        const bool ok = Team(0)->ChooseBallPlay(P(0, i), kick, false);
        return std::to_string(ok) + " " + std::to_string(Id(kick.m_pReceiver)) + " " +
               std::to_string(kick.m_vTarget.x) + " " + std::to_string(kick.m_vTarget.z);
    };
    std::vector<std::string> lone;
    for (int i = 1; i < 11; ++i)
        lone.push_back(choose(i));
    std::vector<std::vector<std::string>> seen(10);
    std::vector<std::thread> threads;
    for (int i = 1; i < 11; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round)
                seen[i - 1].push_back(choose(i));
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 10; ++i)
        for (const std::string& s : seen[i])
            EXPECT_EQ(s, lone[i]) << "player " << i + 1;
}
class QvSoccerTeamPassPlansPlayTest : public PlansFixture
{
};

// In an open formation every player of every style finds a teammate 7.5 to
// 45 m away on the pitch, and both sides play alike (the striker on the
// centre line aside: his nearer touchline is a tie, which goes to the same
// touchline for both).
TEST_F(QvSoccerTeamPassPlansPlayTest, EveryoneFindsATeammateAndBothSidesPlayAlike)
{
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < 11; ++i)
        {
            SCOPED_TRACE("style " + std::to_string(s) + " player " + std::to_string(i));
            int receivers[2] = {-1, -1};
            for (int t = 0; t < 2; ++t)
            {
                CQvSoccerPlayer* p = P(t, i);
                p->m_iEstilo = s;
                g_RandomState = 5u;
                CQvKickDesc kick;
                EXPECT_TRUE(Team(t)->ChooseBallPlay(p, kick, false));
                ASSERT_NE(kick.m_pReceiver, nullptr);
                EXPECT_EQ(kick.m_pReceiver->m_pTeam, Team(t));
                const float length = Dist(kick.m_vTarget, p->GetPosition());
                EXPECT_GE(length, 7.5f);
                EXPECT_LE(length, 45.0f);
                EXPECT_LE(std::fabs(kick.m_vTarget.x), 30.0f);
                EXPECT_LE(std::fabs(kick.m_vTarget.z), 52.45f);
                receivers[t] = kick.m_pReceiver->m_iAgentId % 11;
            }
            if (i != 10)
                EXPECT_EQ(receivers[0], receivers[1]);
        }
}
} // namespace
