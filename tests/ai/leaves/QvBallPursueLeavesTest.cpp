#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "ai/leaves/ActionLeafFixture.h"
#include "ai/leaves/QvBallPursueLeaves.h"
#include "match/QvPlayerTimeRegistry.h"
#include "match/pitch/QvGoal.h"

namespace {
const CQvEVector3 kZero(0.0f, 0.0f, 0.0f);

float DistanceToSegment(const CQvEVector3& q, const CQvEVector3& a, const CQvEVector3& b)
{
    const CQvEVector3 ab = b - a;
    float t = ((q - a).x * ab.x + (q - a).y * ab.y + (q - a).z * ab.z) / ab.LengthSq();
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return (q - (a + ab * t)).Length();
}
} // namespace

class QvBallPursueLeavesTest : public ActionLeafFixture
{
protected:
    // A centre-back of side 0 (defending z = 52.46) and the rival forward.
    CQvSoccerPlayer* Me() { return P(0, 3); }
    CQvSoccerPlayer* Rival() { return P(1, 10); }

    // The rival runs at the goal with the ball: from far out, with the
    // defender on his way (found), or from close in, with the defender far off.
    void Stage(bool found)
    {
        Put(Rival(), CQvEVector3(0.0f, 0.0f, found ? 20.0f : 45.0f));
        Put(Me(), found ? CQvEVector3(0.0f, 0.0f, 40.0f) : CQvEVector3(20.0f, 0.0f, -20.0f));
        GiveBall(Rival());
        Me()->m_tDemarcacionPoint = CQvEVector3(6.0f, 0.0f, 38.0f);
        Team(0)->m_vBallReachPoint = CQvEVector3(5.0f, 0.0f, 5.0f);
    }
    CQvEVector3 GoalPoint() { return Team(0)->m_pOwnGoal->GetNearestGoalPoint(Rival()->GetPosition()); }
    CQvEVector3 Cover() { return Rival()->GetPosition() * 0.35f + GoalPoint() * 0.65f; }
    int32_t Tick(int32_t mode)
    {
        TLeaf leaf = Make("CQvBallPursueAction", Me(), {Int(mode)});
        ClearRequests(Me());
        return leaf ? leaf->Update(1.0f / 60.0f) : -1;
    }
};

TEST_F(QvBallPursueLeavesTest, EveryModeWithAndWithoutAnInterception)
{
    // What each mode aims at: the ball's point, the interception point on the
    // ball's way to goal, the covering point, the ball itself (a zero target),
    // the team's reception point, or 3.5 m goal-side of the rival. Haste -1:
    // it depends on the teammates behind him in his lane.
    enum EAim
    {
        kBall,
        kBallSpot,
        kIntercept,
        kCover,
        kPursueBall,
        kReception,
        kGoalSideOfRival,
        kTactical
    };
    struct Case
    {
        int32_t mode;
        EAim foundAim;
        int32_t foundHaste;
        EAim missedAim;
        int32_t missedHaste;
    };
    const Case cases[] = {
        {0, kBall, 4, kBall, 4},
        {1, kCover, 3, kPursueBall, 4},
        {2, kIntercept, 4, kCover, 4},
        {3, kIntercept, -1, kCover, -1},
        {4, kIntercept, 4, kCover, 4},
        {5, kBallSpot, 4, kBallSpot, 4},
        {6, kReception, -1, kReception, -1},
        {7, kIntercept, -1, kCover, -1},
        {8, kIntercept, 4, kCover, 4},
        {9, kIntercept, 4, kCover, 4},
        {10, kIntercept, -1, kGoalSideOfRival, -1},
        {11, kTactical, 3, kTactical, 3},
    };
    for (const bool found : {true, false})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << (found ? " found" : " missed"));
            Stage(found);
            EXPECT_EQ(Tick(c.mode), myBT::STATUS_RUNNING);
            const EAim aim = found ? c.foundAim : c.missedAim;
            const int32_t haste = found ? c.foundHaste : c.missedHaste;
            if (haste >= 0)
            {
                EXPECT_EQ(Me()->m_iHasteRequest, haste);
            }
            CQvEVector3 target;
            if (aim == kPursueBall)
            {
                EXPECT_TRUE(Me()->m_tPursue.m_bActive);
                EXPECT_EQ(Me()->m_tPursue.m_pTarget, m_pBall);
                continue;
            }
            ASSERT_TRUE(GoesTo(Me(), target));
            switch (aim)
            {
            case kBall: EXPECT_EQ(target, Rival()->GetPosition()); break;
            case kBallSpot: EXPECT_EQ(target, m_pBall->GetPosition()); break;
            case kCover: EXPECT_EQ(target, Cover()); break;
            case kReception: EXPECT_EQ(target, Team(0)->m_vBallReachPoint); break;
            case kTactical: EXPECT_EQ(target, Me()->m_tDemarcacionPoint); break;
            case kGoalSideOfRival:
                if (!IsRegistered("CQvPuedoLlegarAreaSinSerEntradoCondition"))
                {
                    EXPECT_EQ(target, Rival()->GetPosition() - Me()->GetAttackDirection() * 3.5f);
                }
                break;
            default:
                // On the ball's way to goal, nearer the ball than the covering point.
                EXPECT_LT(DistanceToSegment(target, Rival()->GetPosition(), GoalPoint()), 0.05f);
                EXPECT_LT(std::fabs(target.z - Rival()->GetPosition().z),
                          std::fabs(Cover().z - Rival()->GetPosition().z));
                break;
            }
        }
}

TEST_F(QvBallPursueLeavesTest, ABallOutOfPlayOrARestartKickChangesThePursuit)
{
    Stage(true);
    // A restart kick (kinds 17 to 20): the loose-ball rule, here the ball's own spot.
    m_pBall->m_tKick.m_iKickKind = 18;
    Tick(2);
    CQvEVector3 target;
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_EQ(target, m_pBall->GetPosition());
    m_pBall->m_tKick.m_iKickKind = 29;

    // Going out of play: the ball's spot brought 2 m inside, haste 3, or 2 after a rival's kick.
    m_pBall->SetOwner(nullptr);
    PlaceBall(CQvEVector3(40.0f, 0.11f, 10.0f));
    m_pCamp->m_bBallOutOfReach = true;
    struct Case
    {
        CQvSoccerPlayer* kicker;
        int32_t haste;
    };
    for (const Case& c : {Case{nullptr, 3}, Case{P(0, 8), 3}, Case{Rival(), 2}})
    {
        m_pBall->m_pKicker = c.kicker;
        for (int32_t mode : {0, 1, 5, 10})
        {
            SCOPED_TRACE(mode);
            Tick(mode);
            ASSERT_TRUE(GoesTo(Me(), target));
            EXPECT_FLOAT_EQ(target.x, 28.0f);
            EXPECT_FLOAT_EQ(target.z, 10.0f);
            EXPECT_EQ(Me()->m_iHasteRequest, c.haste);
        }
    }
}

TEST_F(QvBallPursueLeavesTest, AHighBallThatNeverComesDownIsPursuedItself)
{
    Stage(true);
    m_pBall->SetOwner(nullptr);
    PlaceBall(CQvEVector3(0.0f, 5.0f, 10.0f));
    m_pBall->m_fSpeed = 12.0f;
    m_pBall->m_arrPath.SetCount(0);
    for (int i = 0; i < 30; ++i)
        m_pBall->m_arrPath.Append(CQvEVector3(0.0f, 5.0f + 0.1f * i, 10.0f + 0.2f * i));
    Tick(5);
    EXPECT_TRUE(Me()->m_tPursue.m_bActive);
    EXPECT_EQ(Me()->m_tPursue.m_pTarget, m_pBall);
    EXPECT_EQ(Me()->m_iHasteRequest, 4);

    // Coming down to 0.5 m: he runs to where it does.
    m_pBall->m_arrPath.Append(CQvEVector3(1.0f, 0.4f, 20.0f));
    Tick(5);
    CQvEVector3 target;
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_EQ(target, CQvEVector3(1.0f, 0.4f, 20.0f));

    // A fast low pass of a rival to a rival, without the possession card: haste 3.
    m_pBall->m_arrPath.SetCount(0);
    PlaceBall(CQvEVector3(0.0f, 0.11f, 10.0f));
    m_pBall->m_fSpeed = 12.0f;
    m_pBall->m_pKicker = P(1, 8);
    m_pBall->m_tKick.m_pReceiver = Rival();
    Tick(5);
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_EQ(target, Team(0)->m_vBallReachPoint);
    EXPECT_EQ(Me()->m_iHasteRequest, 3);
}

TEST_F(QvBallPursueLeavesTest, ThePursuerListHoldsEachPlayerOnceAndNeverMoreThanTwentyTwo)
{
    SPlayerList& list = Team(0)->m_tBallPursuers;
    TLeaf first = Make("CQvBallPursueAction", Me(), {Int(1)});
    TLeaf second = Make("CQvBallPursueAction", Me(), {Int(2)});
    first->OnEnter();
    second->OnEnter();
    EXPECT_EQ(list.Size(), 1) << "a second entry of one player is refused";

    // Other pursuers keep their order when one leaves.
    TLeaf other = Make("CQvBallPursueAction", P(0, 5), {Int(4)});
    TLeaf third = Make("CQvBallPursueAction", P(0, 8), {Int(4)});
    other->OnEnter();
    third->OnEnter();
    first->OnExit(true);
    ASSERT_EQ(list.Size(), 2);
    EXPECT_EQ(list.m_arrPlayers[0], P(0, 5));
    EXPECT_EQ(list.m_arrPlayers[1], P(0, 8));

    // However many enter, 22 at most.
    std::vector<std::unique_ptr<CQvSoccerPlayer>> extra;
    for (int i = 0; i < 30; ++i)
    {
        extra.push_back(std::make_unique<CQvSoccerPlayer>());
        extra.back()->m_pTeam = Team(0);
        Make("CQvBallPursueAction", extra.back().get(), {Int(4)})->OnEnter();
    }
    EXPECT_EQ(list.Size(), SPlayerList::kCapacity);
    EXPECT_EQ(list.m_iCount, SPlayerList::kCapacity);
    list.Clear();

    // A tree torn down without exits (a rebuild) or a player leaving the pitch takes his entry away.
    Me()->CreateBehaviourForDemarcacion();
    ASSERT_NE(Me()->m_pBehaviour, nullptr);
    Make("CQvBallPursueAction", Me(), {Int(4)})->OnEnter();
    Make("CQvBallPursueAction", P(0, 5), {Int(4)})->OnEnter();
    Me()->RebuildBehaviour();
    Make("CQvBallPursueAction", Me(), {Int(4)})->OnEnter();
    EXPECT_EQ(list.Size(), 2);
    Me()->RebuildBehaviour();
    ASSERT_EQ(list.Size(), 1);
    EXPECT_EQ(list.m_arrPlayers[0], P(0, 5));
    P(0, 5)->LeavePitch();
    EXPECT_EQ(list.Size(), 0);
}

TEST_F(QvBallPursueLeavesTest, EveryTickRecordsHisPursuitTime)
{
    CQvPlayerTimeRegistry registry(0);
    Team(0)->m_pBallPursuers = &registry;
    Stage(true);
    m_tClock.m_fTime = 250.0f;
    Tick(2);
    EXPECT_EQ(registry.CountRecent(nullptr, 0.5f), 1u);
    m_tClock.m_fTime = 252.0f;
    EXPECT_EQ(registry.CountRecent(nullptr, 0.5f), 0u);
    Team(0)->m_pBallPursuers = nullptr;
}

TEST_F(QvBallPursueLeavesTest, TheForwardShootsWhenHeHasTheBallAndLeavesItToATeammate)
{
    TLeaf leaf = Make("CQvIrPorBalonEIntentarRematarComoSeaAction", P(0, 10));
    // A teammate on the ball: done, no move.
    GiveBall(P(0, 8));
    ClearRequests(P(0, 10));
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_SUCCESS);
    EXPECT_TRUE(IsStopped(P(0, 10)));
    // A rival on it, or nobody: after the ball with haste 4.
    for (CQvSoccerPlayer* holder : {Rival(), static_cast<CQvSoccerPlayer*>(nullptr)})
    {
        if (holder)
            GiveBall(holder);
        else
            PlaceBall(CQvEVector3(3.0f, 0.11f, -4.0f));
        EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_RUNNING);
        CQvEVector3 target;
        ASSERT_TRUE(GoesTo(P(0, 10), target));
        EXPECT_EQ(target, m_pBall->GetPosition());
        EXPECT_EQ(P(0, 10)->m_iHasteRequest, 4);
    }
    // His own ball: the shot, at once.
    GiveBall(P(0, 10));
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_SUCCESS);
}

TEST_F(QvBallPursueLeavesTest, TheRunAtGoalPlansAtMostEveryThirdOfASecond)
{
    CQvSoccerPlayer* me = P(0, 10);
    Clear(1);
    GiveBall(me);
    me->m_tDemarcacionPoint = CQvEVector3(-4.0f, 0.0f, 0.0f);
    // A pass already asked for: he looks for no receiver and runs.
    me->m_bPassPending = true;
    TLeaf leaf = Make("CQvGoPorteriaAction", me);
    // Built of the default class, of low priority once the tree is reset.
    EXPECT_EQ(leaf->GetExecutionClass(), 2);
    leaf->Reset();
    EXPECT_EQ(leaf->GetExecutionClass(), 0);
    leaf->OnEnter();
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_RUNNING);
    CQvEVector3 target;
    ASSERT_TRUE(GoesTo(me, target));
    const CQvEVector3 goal = m_pCamp->GetGoal(1)->GetPosition();
    EXPECT_EQ(target, goal) << "nothing in the way: straight at the goal";
    EXPECT_EQ(me->m_iHasteRequest, 0);

    // A rival steps in front: the plan stands until 0.33 s have passed.
    Put(P(1, 3), CQvEVector3(0.0f, 0.0f, -10.0f));
    m_tClock.m_fTime += 0.2f;
    leaf->Update(0.016f);
    ASSERT_TRUE(GoesTo(me, target));
    EXPECT_EQ(target, goal);
    m_tClock.m_fTime += 0.2f;
    leaf->Update(0.016f);
    ASSERT_TRUE(GoesTo(me, target));
    EXPECT_NE(target, goal);
    EXPECT_NEAR((target - me->GetPosition()).Length(), (CQvEVector3(-4.0f, 0.0f, goal.z) - me->GetPosition()).Length(),
                1e-3f)
        << "the open heading turns the run but keeps its length";
}

class QvBallPursueLeavesThreadsTest : public ActionLeafFixture
{
};

// Every player ticks his own pursuit, tackle and retention leaves on a thread
// of his own, as the frame's tree jobs do: the team records they share stay whole.
TEST_F(QvBallPursueLeavesThreadsTest, TwentyTwoPlayersPursueAtOnce)
{
    CQvPlayerTimeRegistry registries[2] = {CQvPlayerTimeRegistry(0), CQvPlayerTimeRegistry(0)};
    for (int t = 0; t < 2; ++t)
        Team(t)->m_pBallPursuers = &registries[t];
    GiveBall(P(1, 10));
    std::vector<std::thread> jobs;
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i)
            jobs.emplace_back([this, t, i] {
                CQvSoccerPlayer* p = P(t, i);
                TLeaf pursue = Make("CQvBallPursueAction", p, {Int(i % 11)});
                TLeaf tackle = Make("CQvEntradaAction", p, {Text("ENTRADA_LIMPIA"), Bool(false)});
                TLeaf advance = Make("CQvAvanzarAction", p);
                for (int k = 0; k < 20; ++k)
                {
                    pursue->OnEnter();
                    pursue->Update(1.0f / 60.0f);
                    tackle->OnEnter();
                    tackle->Update(1.0f / 60.0f);
                    advance->Update(1.0f / 60.0f);
                    if (k % 3 == 0)
                        pursue->OnExit(true);
                }
            });
    for (std::thread& job : jobs)
        job.join();
    for (int t = 0; t < 2; ++t)
    {
        const SPlayerList& list = Team(t)->m_tBallPursuers;
        EXPECT_EQ(list.Size(), 11) << "each player once";
        for (int i = 0; i < 11; ++i)
            EXPECT_TRUE(list.Contains(P(t, i)));
        EXPECT_EQ(registries[t].CountRecent(nullptr, 1.0f), 11u);
        Team(t)->m_pBallPursuers = nullptr;
    }
}

TEST_F(QvBallPursueLeavesTest, TheTestHarnessChasesTheBallInModeZero)
{
    // Harness action 50 is the pursuit; its table gives no mode, so it starts at 0.
    m_pCamp->m_iHarnessAction = 50;
    Me()->m_iHarnessTarget = Me()->m_iAgentId;
    Me()->m_bHarnessRequest = true;
    Me()->RunTestHarness(0.016f);
    auto* pursue = dynamic_cast<CQvBallPursueAction*>(Me()->m_pOneOffAction);
    ASSERT_NE(pursue, nullptr);
    EXPECT_EQ(pursue->m_iMode, 0);
    EXPECT_TRUE(Team(0)->m_tBallPursuers.Contains(Me())) << "entered as his one-off action";
}
