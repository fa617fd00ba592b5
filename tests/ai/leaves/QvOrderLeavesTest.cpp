#include <gtest/gtest.h>

#include <memory>

#include "ai/leaves/QvOrderLeaves.h"
#include "bt/LeafRegistry.h"
#include "match/MatchFakes.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvPlayerCrownEffect.h"

TEST(QvOrderLeavesTest, APursuerLeadsAFarBallAlongItsPath)
{
    CQvEVector3 path[120];
    for (int i = 0; i < 120; ++i)
        path[i] = CQvEVector3(static_cast<float>(i), 1.0f, 0.0f);
    CQvEVector3 out;
    // Within 4 m he goes for the ball itself.
    EXPECT_FALSE(GetPursuitLeadPoint(path, 120, 3.0f * 3.0f, out));
    EXPECT_FALSE(GetPursuitLeadPoint(path, 0, 100.0f, out));
    // 10 m: 0.75 s ahead, the 45th point; its height dropped.
    ASSERT_TRUE(GetPursuitLeadPoint(path, 120, 10.0f * 10.0f, out));
    EXPECT_EQ(out.x, 44.0f);
    EXPECT_EQ(out.y, 0.0f);
    // A shorter path gives its last point.
    ASSERT_TRUE(GetPursuitLeadPoint(path, 30, 10.0f * 10.0f, out));
    EXPECT_EQ(out.x, 29.0f);
    // 20 m and beyond: 1.5 s ahead.
    ASSERT_TRUE(GetPursuitLeadPoint(path, 120, 20.0f * 20.0f, out));
    EXPECT_EQ(out.x, 89.0f);
    ASSERT_TRUE(GetPursuitLeadPoint(path, 120, 35.0f * 35.0f, out));
    EXPECT_EQ(out.x, 89.0f);
}

// The orders carried out in a match in play.
class QvOrderLeavesPlayTest : public MatchStatesFixture
{
protected:
    void SetUp() override
    {
        MatchStatesFixture::SetUp();
        StartPlaying();
        g_pMatchClock->m_fTime = 100.0f;
    }
    template <class Leaf>
    std::unique_ptr<Leaf> Make(const char* className, CQvSoccerPlayer* owner,
                               std::vector<myBT::SDescriptionArg> args = {})
    {
        auto* leaf = myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(className, owner, "", args);
        EXPECT_NE(dynamic_cast<Leaf*>(leaf), nullptr) << className;
        return std::unique_ptr<Leaf>(dynamic_cast<Leaf*>(leaf));
    }
    static SQueuedMessage* Give(CQvSoccerPlayer* p, int32_t kind, CQvSoccerPlayer* target)
    {
        SQueuedMessage order;
        order.m_iStep = kind;
        order.m_iKind = 2;
        order.m_pTarget = target;
        return p->QueueNodeMessage(order);
    }
};

TEST_F(QvOrderLeavesPlayTest, AMarkingOrderWithoutAMarkingPointEndsAtOnceAndIsFinished)
{
    CQvSoccerPlayer* p = Player(0, 5);
    CQvSoccerPlayer* rival = Player(1, 7);
    SQueuedMessage* order = Give(p, 2, rival);
    auto leaf = Make<CQvMarcajePrototipoAction>("CQvMarcajePrototipoAction", p);
    leaf->OnEnter();
    EXPECT_EQ(p->GetSetPieceAction(), order);
    EXPECT_EQ(p->m_pMarkedRival, rival);
    EXPECT_FLOAT_EQ(leaf->m_fEndTime, 106.5f);
    // His team keeps no marking group for him: no marking point.
    EXPECT_EQ(leaf->Update(0.0f), myBT::STATUS_SUCCESS);
    EXPECT_EQ(order->m_iKind, SQueuedMessage::kCancelled);
    EXPECT_EQ(p->m_pMarkedRival, nullptr);
}

TEST_F(QvOrderLeavesPlayTest, AnOrderGoneBeforeOnEnterMeansSuccessWithNothingDone)
{
    CQvSoccerPlayer* p = Player(0, 5);
    SQueuedMessage* order = Give(p, 2, Player(1, 7));
    // The order handling finished it between the guard and OnEnter.
    order->m_iKind = 3;
    auto mark = Make<CQvMarcajePrototipoAction>("CQvMarcajePrototipoAction", p);
    mark->OnEnter();
    EXPECT_EQ(p->GetSetPieceAction(), nullptr);
    EXPECT_EQ(mark->Update(0.0f), myBT::STATUS_SUCCESS);
    mark->OnExit(false);
    auto pursue = Make<CQvPerseguirBalonPrototipoAction>("CQvPerseguirBalonPrototipoAction", p, {{false, "6.5"}});
    pursue->OnEnter();
    EXPECT_EQ(p->GetSetPieceAction(), nullptr);
    EXPECT_EQ(pursue->Update(0.0f), myBT::STATUS_SUCCESS);
    EXPECT_EQ(p->m_tSeek.m_bActive, false);
}

TEST_F(QvOrderLeavesPlayTest, APursuitOrderRunsToTheBallsPathAndEndsWhenATeammateHasIt)
{
    CQvSoccerPlayer* p = Player(0, 5);
    p->m_tPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
    SQueuedMessage* order = Give(p, 5, nullptr);
    auto leaf = Make<CQvPerseguirBalonPrototipoAction>("CQvPerseguirBalonPrototipoAction", p, {{false, "6.5"}});
    EXPECT_FLOAT_EQ(leaf->m_fDuration, 6.5f);
    leaf->OnEnter();
    EXPECT_EQ(p->GetSetPieceAction(), order);
    CQvBall* ball = g_pBall;
    ASSERT_NE(ball, nullptr);
    ball->SetOwner(nullptr);
    ball->m_tFlight.outPosition = CQvEVector3(0.0f, 0.0f, 10.0f);
    ball->m_arrPath.SetCount(0);
    for (int i = 0; i < 100; ++i)
        ball->m_arrPath.Append(CQvEVector3(0.1f * static_cast<float>(i), 0.5f, 10.0f));
    EXPECT_EQ(leaf->Update(0.0f), myBT::STATUS_RUNNING);
    EXPECT_TRUE(p->m_tSeek.m_bActive);
    EXPECT_FLOAT_EQ(p->m_tSeek.m_tTarget.x, 4.4f);
    EXPECT_EQ(p->m_tSeek.m_tTarget.y, 0.0f);
    EXPECT_EQ(p->m_iHasteRequest, 4);

    ball->SetOwner(Player(0, 6));
    EXPECT_EQ(leaf->Update(0.0f), myBT::STATUS_SUCCESS);
    EXPECT_EQ(order->m_iKind, SQueuedMessage::kCancelled);
    ball->SetOwner(nullptr);
}

TEST_F(QvOrderLeavesPlayTest, TheReceiverRunsToThePassTargetAndEndsItWhenTheBallGoesAway)
{
    CQvSoccerPlayer* p = Player(0, 5);
    CQvSoccerTeam* team = p->m_pTeam;
    team->m_vPassTarget = CQvEVector3(5.0f, 0.0f, 5.0f);
    team->m_fPassArrivalTime = 103.0f;
    team->m_iPassKind = 0;
    auto leaf = Make<CQvGoToPassTargetAction>("CQvGoToPassTargetAction", p);
    p->m_tPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(leaf->Update(0.0f), myBT::STATUS_RUNNING);
    EXPECT_EQ(p->m_iHasteRequest, 5);
    g_pBall->SetOwner(nullptr);
    g_pBall->m_tFlight.outPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
    g_pBall->m_tFlight.direction = CQvEVector3(1.0f, 0.0f, 1.0f);
    // 0.4 m away: there; the ball still comes towards him.
    p->m_tPosition = CQvEVector3(5.0f, 0.0f, 4.6f);
    EXPECT_EQ(leaf->Update(0.0f), myBT::STATUS_SUCCESS);
    EXPECT_EQ(team->m_fPassArrivalTime, 103.0f);
    // Moving away from him: his team's pass target ends now.
    g_pBall->m_tFlight.direction = CQvEVector3(-1.0f, 0.0f, -1.0f);
    EXPECT_EQ(leaf->Update(0.0f), myBT::STATUS_SUCCESS);
    EXPECT_EQ(team->m_fPassArrivalTime, 100.0f);
    // 0.42 m away is not there yet.
    p->m_tPosition = CQvEVector3(5.0f, 0.0f, 4.58f);
    EXPECT_EQ(leaf->Update(0.0f), myBT::STATUS_RUNNING);
}

TEST_F(QvOrderLeavesPlayTest, UnderThePossessionCardTheReceiverIsCrownedUntilTheBallArrives)
{
    CQvSoccerPlayer* p = Player(0, 5);
    CQvSoccerTeam* team = p->m_pTeam;
    team->m_vPassTarget = CQvEVector3(5.0f, 0.0f, 5.0f);
    team->m_iPassKind = 0;
    p->m_tPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
    g_pBall->SetOwner(nullptr);
    g_pBall->m_tFlight.outPosition = CQvEVector3(20.0f, 0.0f, 0.0f);
    g_pBall->m_tKick.m_fArrivalTime = 102.0f;
    g_pBall->m_tKick.m_pReceiver = p;
    auto crowned = [&] {
        for (CQvFieldEffect* effect : g_pCamp->GetFieldEffects())
            if (auto* crown = dynamic_cast<CQvPlayerCrownEffect*>(effect); crown && crown->m_pPlayer == p)
                return crown->m_fRemaining;
        return -1.0f;
    };
    auto leaf = Make<CQvGoToPassTargetAction>("CQvGoToPassTargetAction", p);

    // No card: no crown.
    leaf->Update(0.0f);
    g_pCamp->RunMainThreadJobs();
    EXPECT_LT(crowned(), 0.0f);

    // The possession card crowns him until the ball arrives, once however often he runs.
    CQvSimulatorCard possession(4, 10.0f, true, team);
    team->m_mapCardsByKind[4].Append(&possession);
    leaf->Update(0.0f);
    leaf->Update(0.0f);
    g_pCamp->RunMainThreadJobs();
    EXPECT_FLOAT_EQ(crowned(), 2.0f);
    int crowns = 0;
    for (CQvFieldEffect* effect : g_pCamp->GetFieldEffects())
        crowns += dynamic_cast<CQvPlayerCrownEffect*>(effect) ? 1 : 0;
    EXPECT_EQ(crowns, 1);
    team->m_mapCardsByKind.erase(4);
}
