// The ball's own physics, headless: bounces, rolling, contacts and the
// predicted path.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "match/BallFixture.h"
#include "match/pitch/QvGoal.h"

namespace {

constexpr float kStepBallFlight = 1.0f / 60.0f;

using QvBallFlightTest = BallFixture;

TEST_F(QvBallFlightTest, ADroppedBallBouncesByTheRestitutionAndComesToRestOnTheGround)
{
    CQvBall& ball = Ball();
    PlaceBall(CQvEVector3(0, 3, 0), CQvEVector3(2, 0, 0));
    CQvBallFlight& f = ball.m_tFlight;

    // Each bounce: vertical speed times -0.6, horizontal speed times 0.6.
    std::vector<float> bounces;
    int restedAt = -1;
    for (int i = 0; i < 600 && restedAt < 0; ++i)
    {
        const CQvEVector3 before = f.velocity;
        f.Step(ball, kStepBallFlight, false);
        if (before.y <= -1.5f && f.velocity.y > 0.0f)
        {
            // The step integrates after the bounce with the gravity of the step before.
            EXPECT_NEAR(f.velocity.y, -0.6f * before.y - 9.81f * kStepBallFlight, 1e-4f);
            EXPECT_NEAR(f.velocity.x, 0.6f * before.x, 1e-4f);
            bounces.push_back(f.velocity.y);
        }
        if (before.y < 0.0f && f.velocity.y == 0.0f)
            restedAt = i;
    }
    ASSERT_GE(bounces.size(), 3u);
    for (size_t i = 1; i < bounces.size(); ++i)
        EXPECT_LT(bounces[i], bounces[i - 1]);
    ASSERT_GE(restedAt, 0);
    EXPECT_FLOAT_EQ(f.outPosition.y, ball.m_fRadius);

    // At rest: no gravity acts, and the horizontal speed decays as 0.6^t.
    const float vx = f.velocity.x;
    for (int i = 0; i < 60; ++i)
        f.Step(ball, kStepBallFlight, false);
    EXPECT_FLOAT_EQ(f.outPosition.y, ball.m_fRadius);
    EXPECT_EQ(f.velocity.y, 0.0f);
    EXPECT_NEAR(f.velocity.x, vx * 0.6f, 1e-3f);
}

TEST_F(QvBallFlightTest, ABallRollingAtTenSlowsToSixInOneSecondOnTheGround)
{
    CQvBall& ball = Ball();
    PlaceBall(CQvEVector3(0, kRadius, 0), CQvEVector3(10, 0, 0));
    for (int i = 0; i < 60; ++i)
    {
        ball.m_tFlight.Step(ball, kStepBallFlight, false);
        ASSERT_FLOAT_EQ(ball.m_tFlight.outPosition.y, kRadius);
    }
    EXPECT_NEAR(ball.m_tFlight.velocity.Length(), 6.0f, 1e-3f);
}

TEST_F(QvBallFlightTest, ContactsReflectOnceAndKeepTheBallLivelyWhilePlaying)
{
    Play();
    CQvBall& ball = Ball();
    struct Case
    {
        const char* what;
        CQvEVector3 velocity;
        std::vector<CollisionEffect> contacts;
        float minSpeed;
        float minVz;
    };
    CollisionEffect net;
    net.normal = CQvEVector3(0, 0, -1);
    net.strength = 0.1f;
    CollisionEffect roof;
    roof.normal = CQvEVector3(0, 1, 0);
    roof.strength = 0.1f;
    const Case cases[] = {
        {"a net contact leaves at least 5 m/s", CQvEVector3(0, 0, 3), {net}, 5.0f, -1e9f},
        {"a net roof pushes out of the goal at 2.5", CQvEVector3(0, -3, -1), {roof}, 0.0f, 2.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlaceBall(CQvEVector3(1, 2.4f, 53), c.velocity);
        for (const CollisionEffect& e : c.contacts)
            ball.AddContact(e);
        ball.m_tFlight.Step(ball, kStepBallFlight, false);
        EXPECT_GE(ball.m_tFlight.velocity.Length(), c.minSpeed - 1e-4f);
        EXPECT_GE(ball.m_tFlight.velocity.z, c.minVz - 1e-4f);
        EXPECT_EQ(ball.m_tFlight.contacts.count, 0u);
    }

    // Two reflecting contacts in one step: only the first applies.
    CollisionEffect side;
    side.normal = CQvEVector3(-1, 0, 0);
    side.strength = 1.0f;
    CollisionEffect back;
    back.normal = CQvEVector3(0, 0, -1);
    back.strength = 1.0f;
    PlaceBall(CQvEVector3(0, 1.5f, 40), CQvEVector3(6, 0, 8));
    ball.AddContact(side);
    ball.AddContact(back);
    ball.m_tFlight.Step(ball, kStepBallFlight, false);
    EXPECT_LT(ball.m_tFlight.velocity.x, 0.0f) << "the first contact reflected x";
    EXPECT_GT(ball.m_tFlight.velocity.z, 0.0f) << "the second one was dropped";
}

TEST_F(QvBallFlightTest, ThePredictedPathOfABallAtRestHasOnePointAndAMovingOneStartsNow)
{
    CQvBall& ball = Ball();
    PlaceBall(CQvEVector3(3, kRadius, 4));
    EXPECT_EQ(ball.m_arrPath.count, 1u);
    EXPECT_TRUE(ball.m_arrPath[0] == CQvEVector3(3, kRadius, 4));

    PlaceBall(CQvEVector3(0, kRadius, 0), CQvEVector3(0, 0, 5));
    ASSERT_GT(ball.m_arrPath.count, 60u);
    ASSERT_LE(ball.m_arrPath.count, CQvBall::kMaxPathPoints);
    EXPECT_TRUE(ball.m_arrPath[0] == ball.GetPosition());
    // The path agrees with the steps that follow.
    CQvBallFlight copy = ball.m_tFlight;
    for (int i = 1; i <= 30; ++i)
    {
        copy.Step(ball, CQvBall::kPathStep, false);
        EXPECT_NEAR(copy.outPosition.z, ball.m_arrPath[static_cast<uint32_t>(i)].z, 1e-4f);
    }
    // The path queries: the nearest point, the first point below a height, the approach.
    float time = 0.0f;
    CQvEVector3 point;
    ball.GetNearestPathPoint(CQvEVector3(0, kRadius, 2), time, point);
    EXPECT_NEAR(point.z, 2.0f, 0.1f);
    EXPECT_GT(time, 0.3f);
    EXPECT_TRUE(ball.IsHeadingTowards(CQvEVector3(0, 0, 3)));
    EXPECT_FALSE(ball.IsHeadingTowards(CQvEVector3(0, 0, -3)));
    EXPECT_TRUE(ball.GetFirstPathPointBelow(1.0f, point));
    EXPECT_FALSE(ball.GetFirstPathPointBelow(0.01f, point));
    EXPECT_TRUE(point == CQvEVector3(0, 0, 0));
}

} // namespace

// The spin is only shown: a predicting step leaves it alone and moves the ball as a played
// step does, bit for bit, in the air, at a bounce and rolling.
TEST_F(QvBallFlightTest, APredictingStepMovesTheBallAsAPlayedOneAndLeavesTheSpin)
{
    CQvBall& ball = Ball();
    PlaceBall(CQvEVector3(1, 2, -3), CQvEVector3(4, 3, 9));
    CQvBallFlight played = ball.m_tFlight;
    CQvBallFlight predicted = ball.m_tFlight;
    bool spun = false;
    for (int i = 0; i < 240; ++i)
    {
        played.Step(ball, kStepBallFlight, false);
        predicted.Step(ball, kStepBallFlight, true);
        ASSERT_TRUE(played.outPosition == predicted.outPosition) << i;
        ASSERT_TRUE(played.velocity == predicted.velocity) << i;
        ASSERT_TRUE(played.position == predicted.position) << i;
        EXPECT_EQ(predicted.spinAngle, ball.m_tFlight.spinAngle) << i;
        EXPECT_TRUE(predicted.outRotation == ball.m_tFlight.outRotation) << i;
        spun = spun || played.spinAngle != predicted.spinAngle;
    }
    // The played steps did turn it.
    EXPECT_TRUE(spun);
    EXPECT_LT(played.outPosition.y, 0.2f);
}

TEST_F(QvBallFlightTest, ThePitchRecordsTouchesAndDecidesAShotOffTheBarOutsideTheShootOut)
{
    Play();
    CQvBall& ball = Ball();
    // A player's contact is his touch, unless the path is only being predicted.
    CollisionEffect body;
    body.normal = CQvEVector3(0, 0, -1);
    body.strength = 0.5f;
    body.player = Player(1, 2);
    PlaceBall(CQvEVector3(0, 0.5f, 10), CQvEVector3(0, 0, 8));
    ball.AddContact(body);
    ball.m_tFlight.Step(ball, kStepBallFlight, true);
    EXPECT_EQ(m_pCamp->m_pLastToucher, nullptr);
    PlaceBall(CQvEVector3(0, 0.5f, 10), CQvEVector3(0, 0, 8));
    ball.AddContact(body);
    ball.m_tFlight.Step(ball, kStepBallFlight, false);
    EXPECT_EQ(m_pCamp->m_pLastToucher, Player(1, 2));

    // A shot off the crossbar of the goal at positive z: in when the pitch decided a goal.
    FakePlayer* shooter = Player(0, 9);
    CollisionEffect bar;
    bar.normal = CQvEVector3(0, 0, -1);
    bar.strength = 1.0f;
    bar.bar = m_pCamp->GetGoal(0)->m_pCrossbar;
    ASSERT_NE(bar.bar, nullptr);
    int finishes = 0;
    CQvEventManager::GetEvent<int>("ON_FINISH")->SubscribeFn(&finishes, [&](const int&) { ++finishes; });
    for (const bool scores : {true, false})
    {
        SCOPED_TRACE(scores);
        shooter->m_bShotDecided = true;
        shooter->m_bShotScores = scores;
        PlaceBall(CQvEVector3(0, 2.4f, 52.0f), CQvEVector3(0, 0, 10));
        ball.m_pKicker = shooter;
        ball.m_tKick.m_iTrajectoryMode = CQvKickDesc::kShot;
        ball.AddContact(bar);
        ball.m_tFlight.Step(ball, kStepBallFlight, false);
        EXPECT_EQ(ball.m_tFlight.velocity.z > 0.0f, scores);
    }
    // Striking a shot lets the next one be decided afresh.
    shooter->m_bShotDecided = true;
    CQvKickDesc strike;
    strike.m_iTrajectoryMode = CQvKickDesc::kShot;
    strike.m_vTarget = CQvEVector3(0, 1, 52.45f);
    PlaceBall(CQvEVector3(0, 0.11f, 40.0f));
    ball.Kick(shooter, strike);
    EXPECT_FALSE(shooter->m_bShotDecided);

    // In the shoot-out the bar sends the ball back out without asking the pitch,
    // whose test would end the shoot-out.
    m_tSim.m_iPeriod = 4;
    shooter->m_bShotDecided = false;
    PlaceBall(CQvEVector3(0, 2.4f, 52.0f), CQvEVector3(0, 0, 10));
    ball.m_pKicker = shooter;
    ball.m_tKick.m_iTrajectoryMode = CQvKickDesc::kShot;
    ball.AddContact(bar);
    ball.m_tFlight.Step(ball, kStepBallFlight, true);
    EXPECT_LT(ball.m_tFlight.velocity.z, 0.0f);
    EXPECT_EQ(finishes, 0);
    CQvEventManager::GetEvent<int>("ON_FINISH")->Unsubscribe(&finishes);
}

TEST_F(QvBallFlightTest, AKeeperSavesOnlyInTheFirstTwoSecondsOfTenWithinAMinuteOfACornerPlacement)
{
    Play();
    ASSERT_NE(g_pQvKickOffGameState, nullptr);
    CQvBall& ball = Ball();
    CollisionEffect hands;
    hands.normal = CQvEVector3(0, 0, -1);
    hands.strength = 0.5f;
    hands.player = Player(1, 0);
    // Clock at 64 s: 4 s into its ten, inside the wide window, outside the narrow one.
    struct Case
    {
        const char* what;
        float cornerAt;
        bool saved;
    };
    const Case cases[] = {
        {"no corner placed yet: the wide window", 0.0f, true},
        {"a corner placed 34 s ago: the narrow window", 30.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetNow(64.0f);
        g_pQvKickOffGameState->m_fCornerPlacementTime = c.cornerAt;
        PlaceBall(CQvEVector3(1, 1.0f, 45), CQvEVector3(0, 0, 8));
        ball.m_pKicker = Player(0, 9);
        ball.AddContact(hands);
        ball.m_tFlight.Step(ball, kStepBallFlight, false);
        // A save redirects at full speed at least (a slow ball gets what
        // carries it clear); a reflection takes the contact's strength.
        if (c.saved)
            EXPECT_GE(ball.m_tFlight.velocity.Length(), 7.8f);
        else
            EXPECT_NEAR(ball.m_tFlight.velocity.Length(), 4.0f, 0.2f);
    }
    g_pQvKickOffGameState->m_fCornerPlacementTime = 0.0f;
}

// A save sends the ball beside a post or over the bar: aimed straight at that
// point, gravity brought about a third of them down under the bar and into
// the net.
TEST_F(QvBallFlightTest, ASaveNeverEndsInTheNet)
{
    Play();
    CQvBall& ball = Ball();
    g_pQvKickOffGameState->m_fCornerPlacementTime = 0.0f;
    int saves = 0, inside = 0;
    for (float speed : {8.0f, 12.0f, 20.0f})
        for (float z : {38.0f, 42.0f, 46.0f})
            for (uint32_t seed = 1; seed <= 40; ++seed)
            {
                CollisionEffect hands;
                hands.normal = CQvEVector3(0, 0, -1);
                hands.strength = 0.5f;
                hands.player = Player(1, 0);
                SetNow(64.0f);
                PlaceBall(CQvEVector3(1, 1.0f, z), CQvEVector3(0, 0, speed));
                ball.m_pKicker = Player(0, 9);
                ball.AddContact(hands);
                g_RandomState = seed * 7919u;
                ball.m_tFlight.Step(ball, kStepBallFlight, false);
                const float after = ball.m_tFlight.velocity.Length();
                // Towards the goal the kicker attacks, at its own speed when that carries it there.
                ASSERT_GT(ball.m_tFlight.velocity.z, 0.0f);
                if (speed >= 20.0f)
                    EXPECT_NEAR(after, speed, 0.01f);
                else
                    EXPECT_GE(after, speed - 0.01f);
                ++saves;
                for (int i = 0; i < 600; ++i)
                {
                    const CQvEVector3 p = ball.m_tFlight.outPosition;
                    if (p.z >= qvpitch::kHalfLength)
                    {
                        inside += std::fabs(p.x) < qvpitch::kGoalHalfWidth && p.y < qvpitch::kCrossbarHeight;
                        break;
                    }
                    ball.m_tFlight.Step(ball, kStepBallFlight, false);
                }
            }
    EXPECT_EQ(saves, 360);
    EXPECT_EQ(inside, 0);
}

// A penalty of open play decided as a miss that beat the keeper's dive is
// kept out on the line; coming back out it meets the keeper's body, which
// must not turn it back in. A touch by the kicker's own side is a rebound and
// may score.
TEST_F(QvBallFlightTest, APenaltyDecidedAsAMissComesBackOutPastTheKeeper)
{
    Play();
    CQvBall& ball = Ball();
    FakePlayer* taker = Player(0, 9);
    m_pCamp->m_pPenaltyTaker = taker;
    struct Case
    {
        const char* what;
        FakePlayer* back;
        bool scores;
    };
    const Case cases[] = {
        {"the keeper's body behind the ball", Player(1, 0), false},
        {"a defender's body behind the ball", Player(1, 4), false},
        {"an attacker's body: a rebound", Player(0, 7), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Outside the keeper's save window of the clock's ten seconds.
        SetNow(68.0f);
        taker->m_bShotDecided = true;
        taker->m_bShotScores = false;
        PlaceBall(CQvEVector3(0, kRadius, 41.45f));
        CQvKickDesc kick;
        kick.m_iTrajectoryMode = CQvKickDesc::kShot;
        kick.m_iKickKind = 21;
        kick.m_vTarget = CQvEVector3(-1.4f, 1.6f, qvpitch::kHalfLength);
        ball.Kick(taker, kick);
        bool bounced = false, touched = false, in = false;
        for (int i = 0; i < 180 && !in; ++i)
        {
            CQvBallFlight& f = ball.m_tFlight;
            bounced = bounced || f.velocity.z < 0.0f;
            // The body stands just in front of the ball coming back out, its
            // face turned to the goal, as a keeper whose dive it passed.
            if (bounced && !touched && f.outPosition.z < qvpitch::kHalfLength - 0.3f)
            {
                CollisionEffect body;
                body.normal = CQvEVector3(0, 0, 1);
                body.strength = 0.34f;
                body.player = c.back;
                ball.AddContact(body);
                touched = true;
            }
            f.Step(ball, kStepBallFlight, false);
            SetNow(68.0f + static_cast<float>(i + 1) * kStepBallFlight);
            const CQvEVector3 p = f.outPosition;
            in = p.z > qvpitch::kHalfLength && std::fabs(p.x) < qvpitch::kGoalHalfWidth &&
                 p.y < qvpitch::kCrossbarHeight;
        }
        EXPECT_TRUE(bounced) << "kept out on the line";
        EXPECT_TRUE(touched);
        EXPECT_EQ(in, c.scores);
    }
}
