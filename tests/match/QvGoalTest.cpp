// The goals without a scene: bars and net boxes placed per side, the ball's
// sweep against them, contact sounds by speed, the comments of a hit on the
// woodwork, the net push and the mouth box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/QvECrc32.h"
#include "match/QvCommentaryManager.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvGoal.h"

namespace {

class CRecordingCommentary : public CQvCommentaryManager
{
public:
    void AddComment(const CQvCommentaryMessage& message) override { codes.push_back(message.m_sCode.c_str()); }
    std::vector<std::string> codes;
};

class QvGoalTest : public ::testing::Test
{
protected:
    void SetUp() override { g_pCommentaryManager = &commentary; }
    void TearDown() override { g_pCommentaryManager = nullptr; }

    // A ball near side 1's goal line, still at the point.
    static SQvGoalBall BallAt(const CQvEVector3& p, float speed = 15.0f)
    {
        SQvGoalBall b;
        b.position = b.previous = p;
        b.speed = speed;
        b.velocity = CQvEVector3(0, 0, -speed);
        b.v = p.z < 0.0f ? 0.995f : 0.005f;
        b.kickOrigin = p;
        return b;
    }

    CRecordingCommentary commentary;
};

} // namespace

TEST_F(QvGoalTest, BarsAndNetsStandWhereEachSideNeedsThem)
{
    CQvGoal one(1), zero(0);
    EXPECT_EQ(one.GetPosition(), CQvEVector3(0, 0, -52.56f));
    EXPECT_EQ(zero.GetPosition(), CQvEVector3(0, 0, 52.46f));
    // Side 0 is seen from the other end: its right post stands at -x.
    EXPECT_FLOAT_EQ(one.m_pRightPost->m_tSegment.a.x, 3.66f);
    EXPECT_FLOAT_EQ(zero.m_pRightPost->m_tSegment.a.x, -3.66f);
    EXPECT_FLOAT_EQ(zero.m_pLeftPost->m_tSegment.b.y, 2.44f);
    EXPECT_FLOAT_EQ(one.m_pCrossbar->m_fLength, 7.32f);
    EXPECT_NEAR(one.m_pCrossbar->m_vDirection.x, -1.0f, 1e-6f);
    // The nets, in member order 1, 0, 3, 2; "behind" is -z at side 1, +z at side 0.
    ASSERT_EQ(one.m_apNets[0]->m_iKind, CQvGoalNet::BACK);
    EXPECT_EQ(one.m_apNets[3]->m_iKind, CQvGoalNet::SIDE_A);
    const CQvGoalNet* back = one.GetNet(CQvGoalNet::BACK);
    EXPECT_NEAR(back->m_vMin.z, -55.21f, 1e-4f);
    EXPECT_NEAR(back->m_vMax.z, -55.06f, 1e-4f);
    const CQvGoalNet* roof = zero.GetNet(CQvGoalNet::ROOF);
    EXPECT_NEAR(roof->m_vMin.z, 52.46f, 1e-4f);
    EXPECT_NEAR(roof->m_vMax.z, 54.96f, 1e-4f);
    EXPECT_NEAR(roof->m_vMin.y, 2.365f, 1e-4f);
    EXPECT_NEAR(one.GetNet(CQvGoalNet::SIDE_A)->m_vMin.x, -3.735f, 1e-4f);
    EXPECT_NEAR(zero.GetNet(CQvGoalNet::SIDE_A)->m_vMin.x, 3.585f, 1e-4f);

    // The mouth box: 5 % of depth behind the line, z ordered for side 1.
    one.Start();
    CQvEVector3 lo, hi;
    one.GetMouthBox(lo, hi);
    EXPECT_NEAR(lo.z, -52.56f * 1.05f, 1e-3f);
    EXPECT_NEAR(hi.z, -52.56f, 1e-4f);
    EXPECT_FLOAT_EQ(hi.y, 2.44f);
    EXPECT_FLOAT_EQ(one.m_pCrossbar->m_fLastHitTime, -3.4028235e38f);
    EXPECT_FLOAT_EQ(one.MouthDistanceSq(CQvEVector3(0, 1, 0)), 0.0f);
    EXPECT_FLOAT_EQ(one.MouthDistanceSq(CQvEVector3(5.66f, 3.44f, 0)), 5.0f);
    EXPECT_EQ(one.GetNearestGoalPoint(CQvEVector3(10, 0, -52)), one.m_pRightPost->m_tSegment.a);
    EXPECT_EQ(one.GetFarthestGoalPoint(CQvEVector3(10, 0, -52)), one.m_pLeftPost->m_tSegment.a);
}

TEST_F(QvGoalTest, ABarHitSoundsByTheBallSpeed)
{
    struct SCase
    {
        float speed;
        const char* sound;
    };
    const SCase cases[] = {{9.99f, "Balon_Vs_Porteria_Debil"},
                           {15.0f, "Balon_Vs_porteria_Medio"},
                           {19.99f, "Balon_Vs_porteria_Medio"},
                           {20.0f, "Balon_Vs_Porteria_Fuerte"}};
    CQvGoal goal(1);
    goal.Start();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.speed);
        // Just outside the right post, 0.2 from its axis: within 0.12 + 0.11.
        goal.Update(0.016f, BallAt(CQvEVector3(3.86f, 1.0f, -52.56f), c.speed));
        ASSERT_EQ(goal.GetFrameContacts().count, 1u);
        const SQvGoalContact& contact = goal.GetFrameContacts()[0];
        EXPECT_STREQ(CQvGoalBar::s_aSoundNames[contact.soundIndex], c.sound);
        EXPECT_EQ(contact.bar, goal.m_pRightPost);
        EXPECT_FLOAT_EQ(contact.strength, 0.3f);
        EXPECT_NEAR(contact.normal.x, 1.0f, 1e-6f);
    }
}

TEST_F(QvGoalTest, TheBallIsSweptAlongItsLastMovementAndTestedOnlyNearTheLine)
{
    CQvGoal goal(1);
    goal.Start();
    // Passing through the post between two frames still hits it.
    SQvGoalBall ball = BallAt(CQvEVector3(4.5f, 1.0f, -52.56f));
    ball.previous = CQvEVector3(2.5f, 1.0f, -52.56f);
    goal.Update(0.016f, ball);
    ASSERT_GE(goal.GetFrameContacts().count, 1u);
    EXPECT_EQ(goal.GetFrameContacts()[0].bar, goal.m_pRightPost);
    // Far up the pitch no test runs, even for a ball on the post.
    commentary.codes.clear();
    ball = BallAt(CQvEVector3(3.86f, 1.0f, -52.56f));
    ball.v = 0.5f;
    goal.Update(0.016f, ball);
    EXPECT_EQ(goal.GetFrameContacts().count, 0u);
    EXPECT_TRUE(commentary.codes.empty());
    // An owner about to kick keeps the bars quiet.
    ball.v = 0.995f;
    ball.ownerKicking = true;
    goal.Update(0.016f, ball);
    EXPECT_EQ(goal.GetFrameContacts().count, 0u);
}

TEST_F(QvGoalTest, WoodworkCommentsDependOnTheBarTheShotAndTheDistance)
{
    struct SCase
    {
        int32_t kind;
        bool shot, far, bit;
        const char* first;
        const char* second;
    };
    const SCase cases[] = {
        {CQvGoalBar::CROSSBAR, true, true, false, "RD8LAR", "RD36CO"},
        {CQvGoalBar::CROSSBAR, true, false, true, "RD8LAR", "RD17CO"},
        {CQvGoalBar::CROSSBAR, true, false, false, "RD8LAR", "RD27CO"},
        {CQvGoalBar::CROSSBAR, false, false, false, "RD8LAR", nullptr},
        {CQvGoalBar::LEFT_POST, false, true, false, "RD8POS", "RD36CO"},
        {CQvGoalBar::RIGHT_POST, true, false, false, "RD8POS", "RD26CO"},
        {CQvGoalBar::RIGHT_POST, false, false, false, "RD8POS", "RD16CO"},
    };
    for (const SCase& c : cases)
    {
        const char* codes[2];
        CQvGoalBar::CommentCodes(c.kind, c.shot, c.far, c.bit, codes);
        EXPECT_STREQ(codes[0], c.first);
        EXPECT_STREQ(codes[1], c.second);
    }

    // Through the goal: a shot on the crossbar from 25 m, then from 10 m.
    CQvGoal goal(1);
    goal.Start();
    SQvGoalBall ball = BallAt(CQvEVector3(0.0f, 2.6f, -52.56f));
    ball.shot = true;
    ball.kickOrigin = ball.position + CQvEVector3(0, 0, 25);
    goal.Update(0.016f, ball);
    EXPECT_EQ(commentary.codes, (std::vector<std::string>{"RD8LAR", "RD36CO"}));
    commentary.codes.clear();
    ball.kickOrigin = ball.position + CQvEVector3(0, 0, 10);
    goal.Update(0.016f, ball);
    ASSERT_EQ(commentary.codes.size(), 2u);
    EXPECT_EQ(commentary.codes[0], "RD8LAR");
    EXPECT_TRUE(commentary.codes[1] == "RD17CO" || commentary.codes[1] == "RD27CO") << commentary.codes[1];

    // In the shoot-out the bar still bounces the ball but nobody comments.
    CQvnSimMain sim;
    sim.m_iPeriod = 4;
    g_pQvnSimMain = &sim;
    commentary.codes.clear();
    goal.Update(0.016f, ball);
    ASSERT_GE(goal.GetFrameContacts().count, 1u);
    EXPECT_EQ(goal.GetFrameContacts()[0].bar, goal.m_pCrossbar);
    EXPECT_TRUE(commentary.codes.empty());
    g_pQvnSimMain = nullptr;
}

TEST_F(QvGoalTest, TheNetPushGrowsWithTheBallSpeedUpToAFifth)
{
    struct SCase
    {
        float speed, radius, factor;
    };
    const SCase cases[] = {{30.0f, 3.0f, 0.2f}, {7.5f, 1.5f, 0.1f}, {0.0f, 0.0f, 0.0f}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.speed);
        SQvGoalBall ball = BallAt(CQvEVector3(1, 1, -54), c.speed);
        CQvEVector4 sphere;
        CQvEVector3 push;
        CQvGoalNet::NetPush(ball, sphere, push);
        EXPECT_NEAR(sphere.w, c.radius, 1e-5f);
        EXPECT_EQ(CQvEVector3(sphere.x, sphere.y, sphere.z), ball.position);
        EXPECT_NEAR(push.z, -c.speed * c.factor, 1e-5f);
    }
}

TEST_F(QvGoalTest, ABallRestingInTheNetLeavesThroughTheNearestFace)
{
    CQvGoal goal(1);
    goal.Start();
    // In the back panel (z -55.21 .. -55.06), nearer its face towards the pitch.
    goal.Update(0.016f, BallAt(CQvEVector3(1.0f, 1.0f, -55.1f), 2.0f));
    ASSERT_EQ(goal.GetFrameContacts().count, 1u);
    const SQvGoalContact& contact = goal.GetFrameContacts()[0];
    // The weights favour the nearest face strongly, not exclusively.
    EXPECT_NEAR(contact.normal.z, 1.0f, 1e-3f);
    EXPECT_NEAR(contact.normal.x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(contact.strength, 0.1f);
    EXPECT_EQ(contact.bar, nullptr);
    EXPECT_EQ(contact.soundIndex, -1);

    // The box test itself: depth is the way out plus the radius.
    CQvEHitInfo hit;
    hit.Init();
    const CQvEBox box(CQvEVector3(0, 0, 0), CQvEVector3(4, 2, 1));
    ASSERT_TRUE(CQvGoalNet::IntersectSphere(box, CQvEVector3(2, 1.9f, 0.5f), 0.1f, hit));
    EXPECT_NEAR(hit.GetNormal().y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.m_fValue, 0.2f, 1e-3f);
    EXPECT_NEAR(hit.m_vPoint.y, 2.0f, 1e-3f);
    // Outside: the nearest box point, no contact beyond the radius.
    hit.Init();
    ASSERT_TRUE(CQvGoalNet::IntersectSphere(box, CQvEVector3(5, 1, 0.5f), 1.5f, hit));
    EXPECT_NEAR(hit.m_fValue, 0.5f, 1e-5f);
    hit.Init();
    EXPECT_FALSE(CQvGoalNet::IntersectSphere(box, CQvEVector3(6, 1, 0.5f), 2.0f, hit));
}

// The real ball: a hit on the woodwork reaches its flight as a contact and
// stamps the time of the last hit on the frame.
TEST_F(QvGoalTest, AHitReachesTheBallsFlightAndStampsThePostTime)
{
    CQvBall* saved = g_pBall;
    g_pBall = nullptr;
    {
        CQvBall ball;
        ASSERT_EQ(g_pBall, &ball);
        const CQvEVector3 at(3.86f, 1.0f, -52.56f);
        ball.m_tFlight.outPosition = ball.m_tFlight.prevOutPosition = ball.m_tFlight.position = at;
        ball.m_tFlight.SetVelocity(CQvEVector3(0, 0, -15.0f));
        ball.m_vPrevPosition = at;
        ball.m_fSpeed = 15.0f;
        const int32_t before = ball.GetContactCount();
        const float lastPost = ball.m_fLastPostTime;

        CQvGoal goal(1);
        goal.Start();
        goal.Update(0.016f);
        ASSERT_EQ(goal.GetFrameContacts().count, 1u);
        EXPECT_EQ(ball.GetContactCount(), before + 1);
        EXPECT_GT(ball.m_fLastPostTime, lastPost);
        goal.Stop();
    }
    g_pBall = saved;
}
