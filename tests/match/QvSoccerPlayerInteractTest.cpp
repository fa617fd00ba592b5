#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "core/QvECrc32.h"
#include "match/QueriesFixture.h"
#include "match/pitch/QvGoal.h"
#include "match/view/QvFieldEffect.h"
#include "match/view/QvPulseEffect.h"
#include "scene/QvEAnimListResource.h"
#include "scene/anim/QvEAnimQueue.h"

namespace {

// An animation set of one entry per group: its file title is its name, its
// labels the group it is filed under and its tags, and one contact event.
struct SAnimSpec
{
    const char* name;
    std::vector<const char*> labels;
    const char* event;
    float time;
    uint8_t limb;
};

class QvSoccerPlayerInteractTest : public QueriesFixture
{
protected:
    void SetUp() override
    {
        QueriesFixture::SetUp();
        const SAnimSpec specs[] = {
            {"PASS_A", {"PASS"}, "KICK", 0.2f, 0},
            {"INTERCEPTA_A", {"INTERCEPTA"}, "KICK", 0.1f, 0},
            {"PARADA_A", {"PARADA"}, "CATCH", 0.1f, CQvEAnimListResource::BODY_POSITION_RIGHT_WEAPON},
            {"SHOOT_A", {"SHOOT"}, "KICK", 0.2f, 0},
            {"PASS_TURBO_A", {"PASS_TURBO", "PASS"}, "KICK", 0.2f, 0},
        };
        for (const SAnimSpec& spec : specs)
        {
            CQvEAnimListResource::Anim anim;
            anim.m_Filename = (std::string("anims/") + spec.name + ".qva").c_str();
            for (const char* label : spec.labels)
                anim.m_arrLabels.Append(CQvEString(label));
            CQvEAnimListResource::AnimEvent event;
            event.m_Name = spec.event;
            event.m_fTime = spec.time;
            event.m_uPosition = spec.limb;
            anim.m_arrEvents.Append(event);
            m_tList.m_arrAnims.Append(anim);
        }
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
                P(t, i)->m_tAnimQueue.m_pList = &m_tList;
        g_pQvnSimMain->m_pCamp = m_pCamp;
        g_pQvnSimMain->m_pBall = m_pBall;
        m_pfnSavedShootOutResult = g_pfnQvShootOutResult;
    }

    void TearDown() override
    {
        g_pQvnSimMain->m_pCamp = nullptr;
        g_pQvnSimMain->m_pBall = nullptr;
        g_pQvnSimMain->m_iPeriod = 0;
        // The window's own hook is back for the suites that follow.
        g_pfnQvShootOutResult = m_pfnSavedShootOutResult;
        for (CQvFieldEffect* effect : m_pCamp->GetFieldEffects())
            delete effect;
        m_pCamp->GetFieldEffects().clear();
        QueriesFixture::TearDown();
    }

    // The ball's predicted path: sample i at f(i).
    template <class F> void SetPath(int count, F f)
    {
        m_pBall->m_arrPath.SetCount(0);
        for (int i = 0; i < count; ++i)
            m_pBall->m_arrPath.Append(f(i));
        m_pBall->m_tFlight.outPosition = m_pBall->m_arrPath[0];
    }

    // A play of the player's queue about to meet the ball at the point.
    void PlanKick(CQvSoccerPlayer* p, float time, const CQvEVector3& at)
    {
        CQvEAnimPlay play;
        play.m_auWords[0] = 0;
        play.m_afValues[1] = time;
        play.m_vFirst = at;
        play.m_bUsed = 1;
        p->m_tAnimQueue.AddStep(play);
    }

    CQvEAnimListResource m_tList;
    PFNQvShootOutResult m_pfnSavedShootOutResult = nullptr;
};

// The ball path a player plans on: a held ball's straight second, a ball at rest, another
// player's contact window, and a ball that leaves the pitch.
TEST_F(QvSoccerPlayerInteractTest, ThePlannedPathFollowsTheBallAndOtherContacts)
{
    CQvSoccerPlayer* me = P(0, 7);
    CQvEAnimPlay plan;

    // Held: 60 samples from the ball along the holder's velocity.
    CQvSoccerPlayer* holder = P(1, 10);
    m_pBall->SetOwner(holder);
    holder->m_tVelocity = CQvEVector3(3.0f, 0.0f, 0.0f);
    SetPath(1, [&](int) { return me->GetPosition() + CQvEVector3(0.5f, 0.0f, 0.0f); });
    me->CanInteractWithBall(plan, "PASS", "KICK", false, nullptr);
    ASSERT_EQ(me->m_arrBallPath.count, 60u);
    EXPECT_NEAR(me->m_arrBallPath[59].x - me->m_arrBallPath[0].x, 3.0f * 59.0f / 60.0f, 1e-4f);
    EXPECT_EQ(me->m_fBallPathDuration, FLT_MAX);
    m_pBall->SetOwner(nullptr);

    // Loose and at rest: the ball lies where it is for the second planned, and a touch meets it there.
    me->CanInteractWithBall(plan, "PASS", "KICK", false, nullptr);
    ASSERT_EQ(me->m_arrBallPath.count, 60u);
    EXPECT_EQ(me->m_arrBallPath[59], me->m_arrBallPath[0]);
    EXPECT_TRUE(me->CanInteractWithBall(plan, "PASS", "KICK", true, nullptr));

    // Another player kicks at Q in 0.5 s: only frames 18..41 stay at Q.
    const CQvEVector3 q = me->GetPosition();
    CQvSoccerPlayer* other = P(1, 9);
    m_pCamp->m_pInteractingPlayer = other;
    PlanKick(other, 0.5f, q);
    SetPath(120, [&](int i) { return q + CQvEVector3(0.0f, 0.0f, 0.1f * static_cast<float>(i)); });
    ASSERT_TRUE(me->CanInteractWithBall(plan, "PASS", "KICK", false, nullptr));
    ASSERT_EQ(me->m_arrBallPath.count, 120u);
    const CQvEVector3 low = me->m_arrBallPath[18];
    for (uint32_t i = 0; i < 120; ++i)
    {
        SCOPED_TRACE(i);
        const bool reachable = i >= 18 && i <= 41;
        EXPECT_NEAR(me->m_arrBallPath[i].y, low.y + (reachable ? 0.0f : 10.0f), 1e-4f);
    }
    EXPECT_GE(plan.m_afValues[1], 18.0f / 60.0f - 1e-5f);
    EXPECT_LE(plan.m_afValues[1], 41.0f / 60.0f + 1e-5f);
    // The same contact planned 0.3 s ago for 0.8 s after his plan: the window
    // counts from now, not from his plan.
    CQvEAnimPlay& his = other->m_tAnimQueue.m_arrPlays[0];
    his.m_afValues[1] = 0.8f;
    his.m_afMore[0] = 0.3f;
    ASSERT_TRUE(me->CanInteractWithBall(plan, "PASS", "KICK", false, nullptr));
    for (uint32_t i = 0; i < 120; ++i)
    {
        SCOPED_TRACE(i);
        const bool reachable = i >= 18 && i <= 41;
        EXPECT_NEAR(me->m_arrBallPath[i].y, low.y + (reachable ? 0.0f : 10.0f), 1e-4f);
    }
    // His contact 0.2 s beyond the path's end leaves nothing to reach: refused.
    his.m_afMore[0] = 0.0f;
    his.m_afValues[1] = 120.0f / 60.0f + 12.0f / 60.0f + 0.2f;
    EXPECT_FALSE(me->CanInteractWithBall(plan, "PASS", "KICK", false, nullptr));
    m_pCamp->m_pInteractingPlayer = nullptr;

    // Leaving the pitch at sample 40: 40 samples, 30 resting copies, D = 70/60.
    me->m_tPosition = CQvEVector3(25.0f, 0.0f, 0.0f);
    SetPath(100, [](int i) { return CQvEVector3(0.76f * static_cast<float>(i), 0.11f, 0.0f); });
    me->CanInteractWithBall(plan, "PASS", "KICK", false, nullptr);
    ASSERT_EQ(me->m_arrBallPath.count, 70u);
    EXPECT_EQ(me->m_arrBallPath[69], me->m_arrBallPath[39]);
    EXPECT_NEAR(me->m_arrBallPath[39].x, 0.76f * 39.0f, 1e-4f);
    EXPECT_FLOAT_EQ(me->m_fBallPathDuration, 70.0f / 60.0f);
}

// Refusals of real touches that a probe does not get, and the keeper's hands.
TEST_F(QvSoccerPlayerInteractTest, RealTouchesAreRefusedWhereProbesAreNot)
{
    CQvSoccerPlayer* me = P(0, 7);
    CQvEAnimPlay plan;
    SetPath(60, [&](int) { return me->GetPosition() + CQvEVector3(0.3f, 0.11f, 0.0f); });

    m_pBall->m_fLastKickTime = m_tClock.m_fTime - 0.3f;
    EXPECT_FALSE(me->CanInteractWithBall(plan, "INTERCEPTA", "KICK", true, nullptr));
    EXPECT_TRUE(me->CanInteractWithBall(plan, "INTERCEPTA", "KICK", false, nullptr));
    m_pBall->m_fLastKickTime = m_tClock.m_fTime - 0.6f;
    EXPECT_TRUE(me->CanInteractWithBall(plan, "INTERCEPTA", "KICK", true, nullptr));

    // A teammate's accepted touch, or a ball beyond its speed + 10 m, refuses a real touch.
    m_pCamp->m_pInteractingPlayer = P(0, 5);
    EXPECT_FALSE(me->CanInteractWithBall(plan, "INTERCEPTA", "KICK", true, nullptr));
    m_pCamp->m_pInteractingPlayer = nullptr;
    SetPath(60, [&](int) { return me->GetPosition() + CQvEVector3(11.0f, 0.11f, 0.0f); });
    EXPECT_FALSE(me->CanInteractWithBall(plan, "INTERCEPTA", "KICK", true, nullptr));

    // The keeper catches only inside his area shrunk by 2 m.
    CQvSoccerPlayer* keeper = P(0, 0);
    const CQvCampSide::SGroundBox& box = m_pCamp->GetSideOf(keeper)->m_tPenaltyBox;
    for (const float inset : {1.0f, 3.0f})
    {
        SCOPED_TRACE(inset);
        const CQvEVector3 at(0.0f, 0.5f, box.m_fMinZ + inset);
        keeper->m_tPosition = at;
        SetPath(60, [&](int) { return at; });
        EXPECT_EQ(keeper->CanInteractWithBall(plan, "PARADA", "CATCH", true, nullptr), inset > 2.0f);
    }
}

// A pass spoilt by the passer's skill, and the lead time his team is given.
TEST_F(QvSoccerPlayerInteractTest, PassErrorsAndLeadTimes)
{
    CQvSoccerPlayer* me = P(0, 7);
    me->m_fRendimiento = 1.0f;
    const CQvEVector3 target(0.0f, 0.0f, 0.0f);
    me->m_tPosition = CQvEVector3(-10.0f, 0.0f, 20.0f);

    // Above 0.8 the target stands and nothing is drawn; at exactly 0.8 the
    // error is applied (its size is then 0) and its two draws are taken.
    me->m_fPase = 0.81f;
    Seed(5);
    EXPECT_EQ(me->ApplyPassError(target), target);
    EXPECT_EQ(g_RandomState, 5u);
    me->m_fPase = 0.8f;
    me->ApplyPassError(target);
    EXPECT_NE(g_RandomState, 5u) << "the skill test is strict";

    me->m_fPase = 0.0f;
    float maxX = 0.0f, minZ = FLT_MAX, maxZ = 0.0f;
    for (uint32_t seed = 1; seed < 400; ++seed)
    {
        Seed(seed);
        const CQvEVector3 p = me->ApplyPassError(target);
        EXPECT_GE(p.x, 0.0f) << "towards the side of the target";
        EXPECT_LE(p.z, 0.0f) << "along his attack";
        maxX = std::fmax(maxX, p.x);
        minZ = std::fmin(minZ, -p.z);
        maxZ = std::fmax(maxZ, -p.z);
    }
    EXPECT_NEAR(maxX, 3.0f, 0.05f);
    EXPECT_NEAR(minZ, 7.0f, 0.05f);
    EXPECT_NEAR(maxZ, 9.0f, 0.05f);

    // Lead times: beyond 20 m always 3.0; 10 m with no second point 1.5.
    CQvSoccerPlayer* receiver = P(0, 10);
    CQvSoccerTeam* team = me->m_pTeam;
    struct
    {
        float distance;
        float lead;
    } leads[] = {{25.0f, 3.0f}, {10.0f, 1.5f}};
    for (const auto& c : leads)
    {
        SCOPED_TRACE(c.distance);
        CQvKickDesc kick;
        kick.m_pReceiver = receiver;
        kick.m_vTarget = me->m_tPosition + CQvEVector3(0.0f, 0.0f, -c.distance);
        me->RequestKick(kick);
        EXPECT_TRUE(me->m_bPassPending);
        EXPECT_EQ(team->m_pPassReceiver, receiver);
        EXPECT_FLOAT_EQ(team->m_fPassArrivalTime, m_tClock.m_fTime + c.lead);
    }
    // A second point (the ball's speed) shortens the lead: 10 m at 20 m/s.
    CQvKickDesc quick;
    quick.m_pReceiver = receiver;
    quick.m_vTarget = me->m_tPosition + CQvEVector3(0.0f, 0.0f, -10.0f);
    quick.m_vVelocity = CQvEVector3(0.0f, 0.0f, -20.0f);
    me->RequestKick(quick);
    EXPECT_FLOAT_EQ(team->m_fPassArrivalTime, m_tClock.m_fTime + 0.5f);

    // No target: stored, the team not told. A receiver off the pitch: dropped.
    team->m_pPassReceiver = nullptr;
    CQvKickDesc blind;
    blind.m_pReceiver = receiver;
    me->RequestKick(blind);
    EXPECT_EQ(me->m_tKick.m_pReceiver, receiver);
    EXPECT_EQ(team->m_pPassReceiver, nullptr);
    CQvSoccerPlayer outside;
    outside.m_pTeam = team;
    CQvKickDesc gone;
    gone.m_pReceiver = &outside;
    gone.m_vTarget = CQvEVector3(1.0f, 0.0f, 1.0f);
    me->RequestKick(gone);
    EXPECT_EQ(me->m_tKick.m_pReceiver, receiver);

    // A shot order is a shot; his animations already playing it leave it alone.
    CQvKickDesc shot;
    shot.m_iTrajectoryMode = CQvKickDesc::kShot;
    shot.m_sAnimation = "SHOOT";
    me->OrderKick(shot);
    EXPECT_TRUE(me->m_bShotPending);
    EXPECT_FALSE(me->m_bPassPending);
    EXPECT_EQ(me->m_tKick.m_sAnimation, "SHOOT");
}

// Penalty aims by kind, drawn on a seeded generator.
TEST_F(QvSoccerPlayerInteractTest, PenaltyAimsByKind)
{
    static int32_t s_iKind = 0;
    g_pfnQvShootOutResult = [](int32_t, int32_t, int32_t& result) {
        result = s_iKind;
        return true;
    };
    g_pQvnSimMain->m_iPeriod = 4;
    CQvSoccerPlayer* taker = P(0, 10);
    taker->m_pTeam->m_pRivalGoal = m_pCamp->GetGoal(1);
    const CQvGoal* goal = taker->m_pTeam->m_pRivalGoal;
    ASSERT_NE(goal, nullptr);
    const float postA = goal->m_pLeftPost->m_tSegment.a.x;
    const float postB = goal->m_pRightPost->m_tSegment.a.x;
    const float bar = goal->m_pCrossbar->m_tSegment.a.y;
    for (uint32_t seed = 1; seed < 60; ++seed)
    {
        SCOPED_TRACE(seed);
        CQvEVector3 aim;
        s_iKind = 2;
        Seed(seed);
        taker->GetPenaltyKickTarget(aim);
        EXPECT_NEAR(aim.y, bar * 1.05f, 1e-4f);
        EXPECT_GT(aim.y, bar);
        EXPECT_EQ(taker->m_tShotTarget, aim);
        s_iKind = 1;
        taker->GetPenaltyKickTarget(aim);
        EXPECT_TRUE(std::fabs(aim.x - postA * 1.02f) < 1e-4f || std::fabs(aim.x - postB * 1.02f) < 1e-4f);
        EXPECT_LT(aim.y, bar - 0.3f + 1e-4f);
        s_iKind = 0;
        taker->GetPenaltyKickTarget(aim);
        EXPECT_GE(aim.x, std::fmin(postA, postB) + 0.2f * std::fabs(postB - postA) - 1e-3f);
        EXPECT_LE(aim.x, std::fmax(postA, postB) - 0.2f * std::fabs(postB - postA) + 1e-3f);
        EXPECT_NEAR(aim.z, goal->GetPosition().z, 1e-4f);
    }
}

// Restart receiver points keep their pattern's distances from the spot.
TEST_F(QvSoccerPlayerInteractTest, RestartReceiverPointsStayInTheirPatterns)
{
    CQvSoccerPlayer* p = P(0, 5);
    for (uint32_t seed = 1; seed < 40; ++seed)
        for (int32_t kind = 1; kind <= 3; ++kind)
        {
            Seed(seed);
            int32_t result = 7;
            CQvEVector3 out;
            p->GetRestartReceiverPoint(out, 30.5f, 0.25f, 10.0f, result, kind);
            EXPECT_EQ(result, 0);
            EXPECT_EQ(out.y, 0.25f);
            EXPECT_LE(out.x, 30.5f - 5.0f + 1e-4f) << "inside from the touch line";
            EXPECT_GE(out.x, 30.5f - 9.0f - 1e-4f);
            EXPECT_LE(std::fabs(out.z - 10.0f), 10.0f + 1e-4f);
        }
}

// Set-piece steps: taking one up, finishing it, and its follow-ups.
TEST_F(QvSoccerPlayerInteractTest, SetPieceStepsStartAndFinish)
{
    CQvSoccerPlayer* me = P(0, 7);
    CQvSoccerPlayer* mate = P(0, 10);
    SQueuedMessage current, next, reopened, cancelled, reference;
    current.m_iKind = 5;
    current.m_lstFollowUps = {&next, &reopened};
    current.m_lstPrerequisites = {&cancelled};
    current.m_lstDependents = {&reference};
    next.m_iKind = 1;
    reopened.m_iKind = 3;
    me->SetSetPieceAction(&current);

    SQueuedMessage order(mate, CQvEVector3(0.0f, 0.0f, 0.0f), 0, 0.0f, 2, me);
    me->StartSetPieceStep(&order, true, false, false);
    EXPECT_EQ(me->GetSetPieceAction(), &order);
    EXPECT_EQ(order.m_iKind, 2) << "interrupting keeps the new message's kind";
    EXPECT_EQ(current.m_iKind, 3);
    EXPECT_EQ(next.m_iKind, 2);
    EXPECT_EQ(reopened.m_iKind, 3) << "a finished follow-up is never reopened";
    EXPECT_EQ(cancelled.m_iKind, 3);
    ASSERT_EQ(me->m_pTeam->m_lstKickMessageRefs.size(), 1u);
    EXPECT_EQ(me->m_pTeam->m_lstKickMessageRefs.front(), &reference);
    EXPECT_EQ(me->m_tKick.m_pReceiver, mate);
    EXPECT_EQ(me->m_tKick.m_vTarget, mate->GetPosition());

    // A point off the pitch is clamped into it; start sets the kind 5.
    SQueuedMessage point(nullptr, CQvEVector3(40.0f, 0.0f, 60.0f), 0, 0.0f, 2, me);
    me->StartSetPieceStep(&point, false, true, false);
    EXPECT_EQ(point.m_iKind, 5);
    EXPECT_EQ(me->m_tKick.m_vTarget, CQvEVector3(29.0f, 0.0f, 51.45f));
    EXPECT_EQ(order.m_iKind, 3);
    me->m_pTeam->m_lstKickMessageRefs.clear();
}

// The message a pass follows, and the message after another.
TEST_F(QvSoccerPlayerInteractTest, PassMessagesAndTheListWalk)
{
    CQvSoccerPlayer* me = P(0, 7);
    auto& list = me->m_lstQueuedMessages;
    list.emplace_back(nullptr, CQvEVector3(0, 0, 0), 5, 0.0f, 2, me); // S
    list.emplace_back(nullptr, CQvEVector3(0, 0, 0), 0, 0.0f, 4, me); // N
    SQueuedMessage* s = &list.front();
    SQueuedMessage* n = &*std::next(list.begin());
    me->SetSetPieceAction(s);
    // K: his first kick message of step 0 is S itself unless one stands before.
    list.emplace_front(nullptr, CQvEVector3(0, 0, 0), 0, 0.0f, 2, me);
    SQueuedMessage* k = &list.front();
    SQueuedMessage* out = nullptr;
    bool f1, f2, f3, f4;
    EXPECT_TRUE(me->FindPassMessage(out, f1, f2, f3, f4));
    EXPECT_FALSE(f1);
    EXPECT_TRUE(f2);
    EXPECT_FALSE(f3);
    EXPECT_TRUE(f4);
    EXPECT_EQ(out, n);
    EXPECT_EQ(me->GetMessageAfter(k), s);
    EXPECT_EQ(me->GetMessageAfter(n), nullptr);
    SQueuedMessage stranger;
    EXPECT_EQ(me->GetMessageAfter(&stranger), nullptr);
    EXPECT_EQ(me->GetMessageAfter(nullptr), nullptr);
    me->SetSetPieceAction(nullptr);
    list.clear();
}

TEST_F(QvSoccerPlayerInteractTest, ContrastColourChoice)
{
    auto colours = [](std::initializer_list<CQvEColor> c) {
        TQvEDArray<CQvEColor> out;
        for (const CQvEColor& each : c)
            out.Append(each);
        return out;
    };
    const CQvEColor white(1, 1, 1, 1), black(0, 0, 0, 1), red(1, 0, 0, 1);
    CQvEColor out(0.5f, 0.5f, 0.5f, 0.5f);
    ChooseContrastColour(out, colours({white, black}), colours({white}), colours({}));
    EXPECT_EQ(out, black);
    ChooseContrastColour(out, colours({red, red}), colours({white}), colours({}));
    EXPECT_EQ(out, red);
    ChooseContrastColour(out, colours({white, red}), colours({white}), colours({white, red}));
    EXPECT_EQ(out, black) << "every candidate excluded";
    ChooseContrastColour(out, colours({}), colours({white}), colours({}));
    EXPECT_EQ(out, black);
}

// A through ball to the most advanced player leaves a growing pulse at its
// target, a long pass under direct assault a shrinking one; others none.
TEST_F(QvSoccerPlayerInteractTest, KickPulsesAreLeftOnThePitch)
{
    CQvSoccerPlayer* me = P(0, 7);
    PlaceBall(me->GetPosition());
    auto& effects = m_pCamp->GetFieldEffects();
    struct
    {
        int32_t kind;
        float size;
        bool inverse;
    } cases[] = {{16, 15.0f, false}, {14, 18.0f, true}, {29, 0.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const size_t before = effects.size();
        CQvKickDesc kick;
        kick.m_iKickKind = c.kind;
        kick.m_vTarget = CQvEVector3(5.0f, 0.0f, -10.0f);
        me->m_tKick = kick;
        m_pBall->Kick(me, kick);
        if (c.kind == 29)
        {
            EXPECT_EQ(effects.size(), before);
            continue;
        }
        ASSERT_EQ(effects.size(), before + 1);
        EXPECT_EQ(me->m_tKick.m_iKickKind, CQvKickDesc::kKickKindNone);
        auto* pulse = dynamic_cast<CQvPulseEffect*>(effects.back());
        ASSERT_NE(pulse, nullptr);
        EXPECT_EQ(dynamic_cast<CQvInversePulseEffect*>(pulse) != nullptr, c.inverse);
        EXPECT_EQ(pulse->m_iKind, 2);
        EXPECT_EQ(pulse->m_iTag, 35);
        EXPECT_FLOAT_EQ(pulse->m_fRadius, c.size);
        EXPECT_EQ(pulse->m_vCentre, kick.m_vTarget);
        EXPECT_FLOAT_EQ(pulse->m_tColour.g, 0.33f);
        float half = 0.0f, alpha = 0.0f;
        QvPulseShape(pulse->m_fDuration, pulse->m_fRemaining, c.inverse, pulse->m_fRadius, half, alpha);
        EXPECT_FLOAT_EQ(half, c.inverse ? c.size : 0.0f);
        EXPECT_FLOAT_EQ(alpha, c.inverse ? 0.0f : 0.7f);
        QvPulseShape(pulse->m_fDuration, pulse->m_fDuration - 0.75f, c.inverse, pulse->m_fRadius, half, alpha);
        EXPECT_FLOAT_EQ(half, c.size * 0.5f);
    }
}

// The holder's pending pass: "PASS" turns into "PASS_TURBO" within 45 m of
// the rival goal line, and waits 0.2 s after his last touch.
TEST_F(QvSoccerPlayerInteractTest, TheHoldersPendingPass)
{
    CQvSoccerPlayer* me = P(0, 7);
    for (const float distance : {40.0f, 50.0f})
    {
        SCOPED_TRACE(distance);
        me->m_tPosition = CQvEVector3(0.0f, 0.0f, -52.45f + distance);
        PlaceBall(me->GetPosition());
        m_pBall->SetOwner(me);
        me->m_tAnimQueue.Reset(false);
        CQvKickDesc kick;
        kick.m_pReceiver = P(0, 10);
        kick.m_vTarget = P(0, 10)->GetPosition();
        me->RequestKick(kick);
        me->m_fLastTouchTime = m_tClock.m_fTime - 0.1f;
        me->UpdatePendingKick();
        EXPECT_FALSE(me->m_bTouchPending) << "too soon after his touch";
        me->m_fLastTouchTime = m_tClock.m_fTime - 0.3f;
        me->UpdatePendingKick();
        EXPECT_TRUE(me->m_bTouchPending);
        EXPECT_EQ(me->m_tPendingKick.m_sAnimation, distance < 45.0f ? "PASS_TURBO" : "PASS");
        EXPECT_FLOAT_EQ(me->m_fContactWeight, 3.0f);
        me->m_bTouchPending = false;
    }
    m_pBall->SetOwner(nullptr);
}

// A pass request outside the playing state is a plain touch: queued, the
// touching player recorded, but no pass order.
TEST_F(QvSoccerPlayerInteractTest, APassOutsidePlayIsAPlainTouch)
{
    CQvSoccerPlayer* me = P(0, 7);
    SetPath(60, [&](int) { return me->GetPosition() + CQvEVector3(0.3f, 0.11f, 0.0f); });
    me->m_tPendingKick.m_pReceiver = P(0, 10);
    int32_t kind = 1;
    ASSERT_TRUE(me->InteractWithBall("PASS", "KICK", true, &kind, false));
    EXPECT_FALSE(me->m_bPassPending);
    EXPECT_EQ(m_pCamp->m_pInteractingPlayer, me);
    EXPECT_FALSE(me->m_bFakeTouch);
    ASSERT_EQ(me->m_tAnimQueue.m_arrPlays.count, 1u);
    EXPECT_TRUE(me->m_tAnimQueue.HasStepNamed("PASS"));
    EXPECT_FLOAT_EQ(me->m_fContactWeight, 1.0f);
    // A touch on his team's pass is one of its recent events.
    EXPECT_EQ(me->m_pTeam->CountRecentEvents(), 1);
    // A second real touch by him is refused while his own is the accepted one.
    EXPECT_FALSE(me->InteractWithBall("PASS", "KICK", true, &kind, false));
    EXPECT_EQ(me->m_pTeam->CountRecentEvents(), 1);
}

class QvSoccerPlayerInteractThreadsTest : public QvSoccerPlayerInteractTest
{
};

// Orders from another player's tree job and his own update do not tear his kick.
TEST_F(QvSoccerPlayerInteractThreadsTest, KickOrdersFromWorkersKeepTheKickWhole)
{
    CQvSoccerPlayer* me = P(0, 7);
    CQvKickDesc a, b;
    a.m_pReceiver = P(0, 10);
    a.m_vTarget = CQvEVector3(1.0f, 0.0f, 1.0f);
    a.m_sAnimation = "PASS";
    b.m_pReceiver = P(0, 9);
    b.m_vTarget = CQvEVector3(2.0f, 0.0f, 2.0f);
    b.m_sAnimation = "PASS_LONG";
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            me->RequestKick(i % 2 ? a : b);
    });
    for (int i = 0; i < 200; ++i)
    {
        me->m_csAnimQueue.Enter();
        const CQvKickDesc seen = me->m_tKick;
        me->m_csAnimQueue.Leave();
        if (seen.m_pReceiver == a.m_pReceiver)
            EXPECT_EQ(seen.m_sAnimation, "PASS");
        else if (seen.m_pReceiver == b.m_pReceiver)
            EXPECT_EQ(seen.m_sAnimation, "PASS_LONG");
    }
    worker.join();
}

// One player plans his touch in his job while another's job reads it.
TEST_F(QvSoccerPlayerInteractThreadsTest, ATouchIsPlannedWhileAnotherReadsIt)
{
    CQvSoccerPlayer* toucher = P(1, 10);
    CQvSoccerPlayer* reader = P(0, 7);
    toucher->m_tPosition = reader->m_tPosition + CQvEVector3(1.0f, 0.0f, 0.0f);
    SetPath(60, [&](int) { return reader->GetPosition() + CQvEVector3(0.5f, 0.11f, 0.0f); });
    std::thread job([&] {
        for (int i = 0; i < 100; ++i)
        {
            int32_t kind = 0;
            toucher->InteractWithBall("PASS", "KICK", false, &kind, false);
        }
    });
    int planned = 0;
    for (int i = 0; i < 100; ++i)
    {
        CQvEAnimPlay plan;
        planned += reader->CanInteractWithBall(plan, "PASS", "KICK", false, nullptr) ? 1 : 0;
    }
    job.join();
    EXPECT_GT(planned, 0);
    EXPECT_EQ(m_pCamp->m_pInteractingPlayer.load(), toucher);
}

// The passer's job tells his team of the pass, which sets the receiver's
// rush time under the team lock, while the receiver's own job plans a control
// that reads it; and touches on the team's passes add recent events that a
// team-mate's job counts.
TEST_F(QvSoccerPlayerInteractThreadsTest, ThePassersJobSetsTheRushTimeTheReceiversJobReads)
{
    CQvSoccerPlayer* passer = P(0, 6);
    CQvSoccerPlayer* receiver = P(0, 7);
    CQvSoccerPlayer* toucher = P(0, 9);
    SetPath(60, [&](int) { return receiver->GetPosition() + CQvEVector3(0.5f, 0.11f, 0.0f); });
    CQvKickDesc pass;
    pass.m_pReceiver = receiver;
    // Farther than he can run before the ball arrives: he rushes.
    pass.m_vTarget = receiver->GetPosition() + CQvEVector3(0.0f, 0.0f, 25.0f);
    pass.m_sAnimation = "PASS";
    std::thread job([&] {
        for (int i = 0; i < 200; ++i)
        {
            passer->RequestKick(pass);
            int32_t kind = 1;
            toucher->InteractWithBall("CONTROL", "KICK", false, &kind, false);
        }
    });
    int recent = 0;
    for (int i = 0; i < 200; ++i)
    {
        CQvEAnimPlay plan;
        receiver->CanInteractWithBall(plan, "CONTROL", "KICK", false, nullptr);
        recent = std::max(recent, receiver->m_pTeam->CountRecentEvents());
    }
    job.join();
    EXPECT_EQ(passer->m_pTeam->m_pPassReceiver, receiver);
    EXPECT_FLOAT_EQ(receiver->m_fRushUntil, passer->m_pTeam->m_fPassArrivalTime);
    std::printf("recent events seen: %d\n", recent);
}

// The duel value: level ratings give 0.3, each other tackler of the holder
// (at most three) adds his own chance, and the value stays within 0..2.
TEST_F(QvSoccerPlayerInteractTest, DuelValues)
{
    CQvSoccerPlayer* me = P(1, 5);
    me->m_fRendimiento = 1.0f;
    me->m_fDefensa = me->m_fVelocidad = 0.5f;
    EXPECT_FLOAT_EQ(me->GetDuelValue(0.5f, 0.5f), 0.3f);
    EXPECT_NEAR(me->GetDuelValue(0.0f, 0.0f), 0.7f * std::sqrt(0.4f / 1.9f) + 0.3f, 1e-5f);
    CQvSoccerPlayer* holder = P(0, 10);
    m_pBall->SetOwner(holder);
    // He and four others tried; three others count, each adding 0.1 to d.
    holder->m_arrTackleAttempts.Append({me, 0.0f});
    for (int i = 6; i <= 9; ++i)
    {
        P(1, i)->m_fDefensa = P(1, i)->m_fVelocidad = 0.1f;
        holder->m_arrTackleAttempts.Append({P(1, i), 0.0f});
    }
    float expected = 0.3f;
    for (int k = 1; k <= 3; ++k)
        expected += 0.7f * std::sqrt(0.1f * static_cast<float>(k) / 1.9f) + 0.3f;
    ASSERT_LT(expected, 2.0f);
    EXPECT_NEAR(me->GetDuelValue(0.5f, 0.5f), expected, 1e-4f);
    m_pBall->SetOwner(nullptr);
    holder->m_arrTackleAttempts.SetCount(0);
}

// A rehearsed header far from the rival goal becomes a volley; a finish by
// the ball holder becomes a shot and is handed to him.
TEST_F(QvSoccerPlayerInteractTest, RehearsedKickStepsPickTheirAnimation)
{
    CQvSoccerPlayer* me = P(0, 10);
    me->m_pTeam->m_pRivalGoal = m_pCamp->GetGoal(1);
    struct
    {
        const char* ordered;
        float distance;
        bool holds;
        const char* played;
    } cases[] = {
        {"REMATA_CABEZA", 30.0f, false, "REMATA_EMPALME"},
        {"REMATA_CABEZA", 8.0f, false, "REMATA_CABEZA"},
        {"REMATA", 30.0f, true, "SHOOT"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.played);
        me->m_tPosition = CQvEVector3(0.0f, 0.0f, -52.45f + c.distance);
        // A loose ball far out of his reach, or his own.
        PlaceBall(c.holds ? me->GetPosition() : CQvEVector3(-25.0f, 0.11f, 40.0f));
        if (c.holds)
            m_pBall->SetOwner(me);
        me->m_tRehearsedOrder.m_iMode = 2;
        me->m_tRehearsedOrder.m_tKick.Reset();
        me->m_tRehearsedOrder.m_tKick.m_sAnimation = c.ordered;
        me->m_tRehearsedOrder.m_tKick.m_vTarget = CQvEVector3(0.0f, 1.0f, -52.45f);
        me->UpdateRehearsedStep(false);
        EXPECT_EQ(me->m_tPendingKick.m_sAnimation, c.played);
        EXPECT_EQ(me->m_tRehearsedOrder.m_tKick.m_sAnimation, c.holds ? c.played : c.ordered);
        EXPECT_EQ(me->m_bPassPending, c.holds) << "handed to him only when he can play it";
        me->m_bPassPending = false;
        m_pBall->SetOwner(nullptr);
    }
}

} // namespace
