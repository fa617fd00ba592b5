// The match player's movement requests, the long-kick target, the release of
// the ball, the crown effect and the open heading of a run with the ball.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/QvECrc32.h"
#include "match/MatchFakes.h"
#include "match/ball/QvBall.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvPlayerCrownEffect.h"

namespace {

// A pitch with the two teams: the player's (whose area answer the test sets)
// and the rivals'. The pitch owns the teams, the teams their players.
class QvSoccerPlayerMoveOpenHeadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pCamp = std::make_unique<CQvCamp>();
        m_pOwn = new FakeTeam(m_tLog);
        m_pRivals = new CQvSoccerTeam(1);
        m_pCamp->m_arrTeams.Append(m_pOwn);
        m_pCamp->m_arrTeams.Append(m_pRivals);
        m_pCamp->m_pTeams[0] = m_pOwn;
        m_pCamp->m_pTeams[1] = m_pRivals;
        m_pPlayer = new CQvSoccerPlayer;
        m_pPlayer->m_pTeam = m_pOwn;
        m_pOwn->AddPlayer(m_pPlayer);
    }
    void TearDown() override { m_pCamp.reset(); }

    CQvSoccerPlayer* AddRival(const CQvEVector3& at, const CQvEVector3& facing)
    {
        auto* rival = new CQvSoccerPlayer;
        rival->m_tPosition = at;
        rival->m_tFacing = facing;
        rival->m_pTeam = m_pRivals;
        m_pRivals->AddPlayer(rival);
        return rival;
    }
    // The turn from the straight heading, in degrees, and the distance kept.
    static float TurnDegrees(const CQvEVector3& from, const CQvEVector3& straight, const CQvEVector3& result)
    {
        const CQvEVector3 a = straight - from, b = result - from;
        return std::acos((a.x * b.x + a.z * b.z) / (a.Length() * b.Length())) * 180.0f / 3.14159265f;
    }

    MatchLog m_tLog;
    std::unique_ptr<CQvCamp> m_pCamp;
    FakeTeam* m_pOwn = nullptr;
    CQvSoccerTeam* m_pRivals = nullptr;
    CQvSoccerPlayer* m_pPlayer = nullptr;
};

} // namespace

TEST(QvSoccerPlayerMoveTest, GoToAndPursueRequestsAndTheRunHeading)
{
    CQvSoccerPlayer player;
    player.m_tPosition = CQvEVector3(0, 0, 0);
    CQvSoccerPlayer rival;

    // Two requests in one tick: the second wins.
    player.PursueAgent(&rival, 5);
    EXPECT_TRUE(player.m_tPursue.m_bActive);
    EXPECT_EQ(player.m_tPursue.m_pTarget, &rival);
    player.GoTo({5, 0, 5}, 4);
    player.GoTo({-5, 0, 8}, 3);
    EXPECT_EQ(player.m_iHasteRequest, 3);
    EXPECT_TRUE(player.m_tSeek.m_bActive);
    EXPECT_FALSE(player.m_tPursue.m_bActive);
    EXPECT_EQ(player.m_tSeek.m_tTarget, CQvEVector3(-5, 0, 8));

    struct Case
    {
        float distance;
        bool kept;
    };
    const Case cases[] = {{0.9f, false}, {1.1f, true}};
    for (const Case& c : cases)
    {
        player.m_tRunHeading = CQvEVector3(1, 0, 0);
        player.GoTo({0, 0, c.distance}, 3);
        EXPECT_EQ(player.m_tRunHeading == CQvEVector3(1, 0, 0), c.kept) << c.distance;
    }
    // No heading yet: the steering velocity becomes it.
    player.m_tRunHeading = CQvEVector3(0, 0, 0);
    player.m_tDesiredVelocity = CQvEVector3(0, 0, 2);
    player.GoTo({0, 0, 10}, 3);
    EXPECT_EQ(player.m_tRunHeading, CQvEVector3(0, 0, 2));
}

TEST(QvSoccerPlayerMoveTest, AtTargetWithinTheAvoidanceRadiusOnTheGround)
{
    CQvSoccerPlayer player;
    player.m_tPosition = CQvEVector3(1, 0, 1);
    struct Case
    {
        CQvEVector3 target;
        bool at;
    };
    const Case cases[] = {{{1.40f, 0, 1}, true}, {{1.42f, 0, 1}, false}, {{1, 7, 1.40f}, true}, {{1, 0, 0.58f}, false}};
    for (const Case& c : cases)
    {
        player.GoTo(c.target, 1);
        EXPECT_EQ(player.IsAtTarget(), c.at) << c.target.x << "," << c.target.y << "," << c.target.z;
    }
}

TEST(QvSoccerPlayerMoveTest, LongKickTargetCapsTheRatingAndLimitsByTheSide)
{
    CQvSoccerPlayer kicker;
    kicker.m_iTiroAttr = 120;
    g_RandomState = 77;
    const uint32_t draw = RandomNext();
    const float x = (float(draw & 0x7FFFu) * 2.0f / 32767.0f - 1.0f) * 20.0f;
    g_RandomState = 77;
    CQvEVector3 out;
    kicker.GetRandomLongKickTarget(out, false);
    EXPECT_EQ(out, CQvEVector3(x, 0, 15)) << "a rating of 120 counts as 99";
    kicker.m_iTiroAttr = 33;
    kicker.GetRandomLongKickTarget(out, false);
    EXPECT_FLOAT_EQ(out.z, 5.0f);
    EXPECT_GE(out.x, -20.0f);
    EXPECT_LE(out.x, 20.0f);

    // Side 0 attacks the goal at negative z. Its players but the first stand
    // at z 15 on average: 15 m deep in their own half, so at most 10 m into
    // the rival half.
    CQvSoccerTeam team(0);
    CQvSoccerPlayer keeper, back, forward;
    keeper.m_tPosition = CQvEVector3(0, 0, 50);
    back.m_tPosition = CQvEVector3(0, 0, 25);
    forward.m_tPosition = CQvEVector3(0, 0, 5);
    team.m_tPlayers.Add(&keeper);
    team.m_tPlayers.Add(&back);
    team.m_tPlayers.Add(&forward);
    kicker.m_pTeam = &team;
    kicker.m_iTiroAttr = 99;
    kicker.GetRandomLongKickTarget(out, false);
    EXPECT_FLOAT_EQ(out.z, -15.0f);
    kicker.GetRandomLongKickTarget(out, true);
    EXPECT_FLOAT_EQ(out.z, -10.0f);
    team.m_tPlayers.Clear();
}

TEST(QvSoccerPlayerMoveTest, ReleasingTheBallOnlyWhenHeldAndRestartKicks)
{
    CQvBall ball;
    CQvSoccerPlayer holder, other;
    ball.m_arrPath.SetCount(0);
    ball.m_arrPath.Append({1, 1, 1});
    ball.m_arrPath.Append({2, 2, 2});
    ball.SetOwner(&holder);
    other.ReleaseBall(true);
    EXPECT_EQ(ball.GetOwner(), &holder) << "only the holder lets go";
    holder.ReleaseBall(false);
    EXPECT_EQ(ball.GetOwner(), nullptr);
    EXPECT_EQ(ball.m_arrPath.count, 2u);
    ball.SetOwner(&holder);
    holder.ReleaseBall(true);
    ASSERT_EQ(ball.m_arrPath.count, 1u);
    EXPECT_EQ(ball.m_arrPath[0], ball.GetPosition());

    CQvKickDesc kick;
    EXPECT_FALSE(kick.IsRestartKick()) << "the default kind 29";
    for (int32_t kind : {17, 18, 19, 20})
    {
        kick.m_iKickKind = kind;
        EXPECT_TRUE(kick.IsRestartKick()) << kind;
    }
    kick.m_iKickKind = 21;
    EXPECT_FALSE(kick.IsRestartKick());
}

TEST(QvSoccerPlayerMoveTest, CrownEffectMarksItsPlayerAndIsFoundForHim)
{
    CQvCamp camp;
    CQvSoccerPlayer crowned, other;
    crowned.m_fCrown = 0.7f;
    auto* crown = new CQvPlayerCrownEffect(2.5f, &crowned);
    EXPECT_EQ(crown->m_iKind, 5);
    EXPECT_EQ(crown->m_fDuration, 2.5f);
    EXPECT_EQ(crown->m_fRemaining, 2.5f);
    EXPECT_EQ(crowned.m_uCrownFlag, 1);
    EXPECT_EQ(crowned.m_fCrown, 0.0f);
    camp.GetFieldEffects().push_back(new CQvPlayerCrownEffect(1.0f, nullptr));
    camp.GetFieldEffects().push_back(crown);
    EXPECT_TRUE(camp.FindFieldEffect(5, &crowned));
    EXPECT_FALSE(camp.FindFieldEffect(5, &other));
    for (CQvFieldEffect* effect : camp.GetFieldEffects())
        delete effect;
    camp.GetFieldEffects().clear();
    EXPECT_EQ(crowned.m_uCrownFlag, 0);
}

TEST_F(QvSoccerPlayerMoveOpenHeadingTest, WithNoRivalTheFirstProbeWins)
{
    m_pPlayer->m_tPosition = CQvEVector3(0, 0, 0);
    CQvEVector3 target(0, 0, 20);
    CQvSoccerPlayer::FindOpenHeading(m_pPlayer, target, true);
    // 30 degrees clockwise of straight ahead (+z), the distance kept.
    EXPECT_NEAR(target.x, 10.0f, 1e-4f);
    EXPECT_NEAR(target.z, 17.3205f, 1e-3f);
    EXPECT_NEAR(target.Length(), 20.0f, 1e-4f);
}

TEST_F(QvSoccerPlayerMoveOpenHeadingTest, ARivalStraightAheadTurnsTheRunAtMostThirtyDegrees)
{
    m_pPlayer->m_tPosition = CQvEVector3(5, 0, -10);
    AddRival({5, 0, 0}, {0, 0, 1});
    const CQvEVector3 straight(5, 0, 10);
    CQvEVector3 target = straight;
    CQvSoccerPlayer::FindOpenHeading(m_pPlayer, target, false);
    const float turn = TurnDegrees(m_pPlayer->m_tPosition, straight, target);
    EXPECT_GT(turn, 1.0f) << "away from the rival";
    EXPECT_LE(turn, 30.01f);
    EXPECT_NEAR((target - m_pPlayer->m_tPosition).Length(), 20.0f, 1e-3f);
}

TEST_F(QvSoccerPlayerMoveOpenHeadingTest, NearTheTouchLineOnlyInnerProbesCount)
{
    // At x 29 running along +z: the outer probes end beyond 29.5 and are skipped.
    m_pPlayer->m_tPosition = CQvEVector3(29, 0, 0);
    CQvEVector3 target(29, 0, 20);
    CQvSoccerPlayer::FindOpenHeading(m_pPlayer, target, false);
    EXPECT_NEAR(target.x, 29.0f, 1e-3f) << "the first probe that ends inside is straight ahead";
    EXPECT_NEAR(target.z, 20.0f, 1e-3f);

    // No probe inside at all: the target stays.
    m_pPlayer->m_tPosition = CQvEVector3(29.9f, 0, 0);
    target = CQvEVector3(60, 0, 0);
    CQvSoccerPlayer::FindOpenHeading(m_pPlayer, target, true);
    EXPECT_EQ(target, CQvEVector3(60, 0, 0));
}

TEST_F(QvSoccerPlayerMoveOpenHeadingTest, TheSidestepOnlyInTheLastThird)
{
    // A rival 3 m straight ahead, standing still: every probe passes near him.
    m_pPlayer->m_tPosition = CQvEVector3(0, 0, 0);
    AddRival({0, 0, 3}, {0, 0, 0});
    struct Case
    {
        int32_t area;
        bool sidestep;
    };
    const Case cases[] = {{3, true}, {1, false}, {2, false}};
    for (const Case& c : cases)
    {
        m_pOwn->m_iArea = c.area;
        CQvEVector3 target(0, 0, 20);
        CQvSoccerPlayer::FindOpenHeading(m_pPlayer, target, true);
        if (c.sidestep)
        {
            // Across the pitch, away from the side the rival faces (none: towards -x).
            EXPECT_NEAR(target.x, -20.0f, 1e-4f);
            EXPECT_NEAR(target.z, 0.0f, 1e-4f);
        }
        else
        {
            EXPECT_GT(target.z, 15.0f) << "area " << c.area;
        }
        EXPECT_NEAR(target.Length(), 20.0f, 1e-3f);
    }
}

TEST_F(QvSoccerPlayerMoveOpenHeadingTest, PathToGoalIsClearWithNoOutfieldRivalWithinSixtyDegrees)
{
    // The player's side defends the goal at positive z and attacks towards -z.
    m_pPlayer->m_tPosition = CQvEVector3(0, 0, 0);
    EXPECT_TRUE(m_pPlayer->IsPathToGoalClearFromHere()) << "no rival at all";
    CQvSoccerPlayer* keeper = AddRival({0, 0, -30}, {0, 0, 1});
    keeper->m_iDemarcacion = QVN_DEMARCACION_PORTERO;
    AddRival({0, 0, 10}, {0, 0, 1});
    AddRival({10, 0, -5}, {0, 0, 1});
    EXPECT_TRUE(m_pPlayer->IsPathToGoalClearFromHere()) << "the keeper, a rival behind and one wide of 60 degrees";
    CQvSoccerPlayer* ahead = AddRival({3, 0, -10}, {0, 0, 1});
    EXPECT_FALSE(m_pPlayer->IsPathToGoalClearFromHere());
    EXPECT_TRUE(CQvSoccerPlayer::IsPathToGoalClear({3, 0, -12}, m_pOwn)) << "from beyond him";
    ahead->m_tPosition = CQvEVector3(0, 0, 30);
    EXPECT_EQ(m_pPlayer->IsInsideAreaOfSide(), 3);
    m_pOwn->m_iArea = 1;
    EXPECT_EQ(m_pPlayer->IsInsideAreaOfSide(), 1);
}
