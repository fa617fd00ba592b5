#include <gtest/gtest.h>

#include "ai/leaves/PlayLeafFixture.h"
#include "ai/leaves/QvGoalkeeperKickLeaves.h"
#include "core/QvEventManager.h"
#include "match/QvMessageQueue.h"
#include "match/QvnSimMain.h"
#include "match/view/QvScoreBoard.h"

class QvGoalkeeperKickLeavesTest : public PlayLeafFixture
{
protected:
    void SetUp() override
    {
        PlayLeafFixture::SetUp();
        m_tSim.m_pScoreBoard = &m_tBoard;
        g_pQvnSimMain = &m_tSim;
        m_pKeeper = P(0, 0);
        m_pBall->SetOwner(m_pKeeper);
        m_pKeeper->m_iBallBone = 3;
        m_pKeeper->m_pEvtInPass = &m_tInPass;
        m_tInPass.SubscribeFn(m_pKeeper, [this](const CQvKickDesc& kick) { m_arrDelivered.push_back(kick); });
    }
    void TearDown() override
    {
        m_tInPass.Unsubscribe(m_pKeeper);
        m_pKeeper->m_pEvtInPass = nullptr;
        m_tSim.m_pScoreBoard = nullptr;
        g_pQvnSimMain = nullptr;
        PlayLeafFixture::TearDown();
    }
    // The delayed messages of the kick event, delivered at that match time.
    size_t DeliverAt(float time)
    {
        m_tClock.m_fTime = time;
        m_tQueue.Deliver();
        return m_arrDelivered.size();
    }

    CQvnSimMain m_tSim;
    CQvScoreBoard m_tBoard;
    CQvEvent<CQvKickDesc> m_tInPass{1, "IN_PASS"};
    CQvMessageQueue<CQvKickDesc> m_tQueue;
    std::vector<CQvKickDesc> m_arrDelivered;
    CQvSoccerPlayer* m_pKeeper = nullptr;
};

// Inside his area with his side doing well he bounces the ball for 3 s
// before the kick is asked for; otherwise at once.
TEST_F(QvGoalkeeperKickLeavesTest, TheClearanceWaitsOnlyInsideTheAreaWithAGoodResult)
{
    struct Case
    {
        float z;
        int32_t own, other;
        float delay;
    };
    const Case cases[] = {{50.0f, 1, 0, 3.0f}, {50.0f, 0, 0, 0.0f}, {30.0f, 1, 0, 0.0f}};
    for (const Case& c : cases)
    {
        m_arrDelivered.clear();
        Put(m_pKeeper, CQvEVector3(0.0f, 0.0f, c.z));
        m_tBoard.m_aiScore[0] = c.own;
        m_tBoard.m_aiScore[1] = c.other;
        const float now = 100.0f;
        m_tClock.m_fTime = now;
        auto clear = Make("CQvPosicionaPorteroDespejeAction", m_pKeeper, "PosicionaPorteroDespeje");
        clear->OnEnter();
        EXPECT_EQ(m_pCamp->m_fLastSaveTime.load(), now);
        EXPECT_EQ(DeliverAt(now + c.delay - 0.01f), 0u) << c.z << " " << c.own;
        ASSERT_EQ(DeliverAt(now + c.delay + 0.01f), 1u) << c.z << " " << c.own;
        EXPECT_EQ(m_arrDelivered[0].m_sAnimation, "SAQUE_DESDE_MANO");
        EXPECT_EQ(m_arrDelivered[0].m_iTrajectoryMode, CQvKickDesc::kLob);
        EXPECT_FALSE(m_arrDelivered[0].m_bClearanceComment);
        EXPECT_EQ(clear->Update(1.0f / 60.0f), myBT::STATUS_RUNNING);
    }
    // From the ground the clearance is a shot-animation clearance with the comment.
    m_pKeeper->m_iBallBone = 0;
    Team(0)->m_iEstilo = 2;
    m_arrDelivered.clear();
    auto clear = Make("CQvPosicionaPorteroDespejeAction", m_pKeeper, "PosicionaPorteroDespeje");
    clear->OnEnter();
    ASSERT_EQ(DeliverAt(m_tClock.m_fTime + 0.01f), 1u);
    EXPECT_EQ(m_arrDelivered[0].m_sAnimation, "SHOOT");
    EXPECT_TRUE(m_arrDelivered[0].m_bClearanceComment);
    m_pBall->SetOwner(nullptr);
    EXPECT_EQ(clear->Update(1.0f / 60.0f), myBT::STATUS_SUCCESS);
}

TEST_F(QvGoalkeeperKickLeavesTest, TheDropKickFromTheHandsOrTheGround)
{
    Put(m_pKeeper, CQvEVector3(0.0f, 0.0f, 50.0f));
    auto kick = Make("CQvPosicionaPorteroSaquePieAction", m_pKeeper, "PosicionaPorteroSaquePie");
    kick->OnEnter();
    EXPECT_TRUE(m_pKeeper->m_bPassPending);
    EXPECT_EQ(m_pKeeper->m_tKick.m_sAnimation, "SAQUE_DESDE_MANO");
    EXPECT_EQ(m_pKeeper->m_tKick.m_iTrajectoryMode, CQvKickDesc::kLob);
    kick->Reset();
    EXPECT_EQ(kick->GetExecutionClass(), 0);

    m_pKeeper->m_bPassPending = false;
    m_pKeeper->m_iBallBone = 0;
    Team(0)->m_iEstilo = 2;
    kick->OnEnter();
    EXPECT_TRUE(m_pKeeper->m_bPassPending);
    EXPECT_EQ(m_pKeeper->m_tKick.m_sAnimation, "SHOOT");
}

// The walk to 2 m inside the front edge of his area; none from nearer the halfway line.
TEST_F(QvGoalkeeperKickLeavesTest, TheWalkToTheEdgeOfTheArea)
{
    const auto& box = m_pCamp->m_aSides[0].m_tPenaltyBox;
    const float line = box.m_fMinZ + 2.0f;
    EXPECT_NEAR(CQvPosicionaPorteroSaquePieAction::ComputeWalkDistance(50.0f, box.m_fMinZ, box.m_fMaxZ), 50.0f - line,
                1e-4f);
    EXPECT_EQ(CQvPosicionaPorteroSaquePieAction::ComputeWalkDistance(line - 1.0f, box.m_fMinZ, box.m_fMaxZ), 0.0f);
    const auto& other = m_pCamp->m_aSides[1].m_tPenaltyBox;
    EXPECT_NEAR(CQvPosicionaPorteroSaquePieAction::ComputeWalkDistance(-50.0f, other.m_fMinZ, other.m_fMaxZ),
                (other.m_fMaxZ - 2.0f) + 50.0f, 1e-4f);
}

// A kick taken back at contact leaves him the ball with the leaf still
// running: once his retry time has passed he asks again, or he would stand in
// his area with the ball and the half could never end. The bounce before a
// clearance is no kick taken back.
TEST_F(QvGoalkeeperKickLeavesTest, AKickTakenBackIsAskedForAgainAfterTheRetryTime)
{
    Put(m_pKeeper, CQvEVector3(0.0f, 0.0f, 50.0f));
    m_pKeeper->m_iBallBone = 0;
    Team(0)->m_iEstilo = 2;
    m_tClock.m_fTime = 100.0f;
    m_pKeeper->m_fKickRetryTime = 99.0f;
    for (const char* name : {"CQvPosicionaPorteroSaquePieAction", "CQvPosicionaPorteroDespejeAction"})
    {
        m_arrDelivered.clear();
        m_pBall->SetOwner(m_pKeeper);
        auto leaf = Make(name, m_pKeeper, "Kick");
        ASSERT_NE(leaf, nullptr) << name;
        leaf->OnEnter();
        DeliverAt(m_tClock.m_fTime + 0.01f);
        const size_t asked = m_arrDelivered.size();
        ASSERT_TRUE(m_pKeeper->m_bPassPending || asked == 1u) << name;
        // Taken back: he keeps the ball, nothing pending, a retry time ahead.
        m_pKeeper->m_bPassPending = false;
        m_pKeeper->m_fKickRetryTime = m_tClock.m_fTime + 0.5f;
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_RUNNING) << name;
        EXPECT_FALSE(m_pKeeper->m_bPassPending) << name;
        m_tClock.m_fTime += 0.6f;
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_RUNNING) << name;
        DeliverAt(m_tClock.m_fTime + 0.01f);
        EXPECT_TRUE(m_pKeeper->m_bPassPending || m_arrDelivered.size() == asked + 1) << name;
        // Asked once: nothing more while that kick is under way.
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_RUNNING) << name;
        DeliverAt(m_tClock.m_fTime + 0.01f);
        EXPECT_LE(m_arrDelivered.size(), asked + 1) << name;
        m_pKeeper->m_bPassPending = false;
        m_pBall->SetOwner(nullptr);
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_SUCCESS) << name;
        m_tClock.m_fTime += 1.0f;
    }

    // Bouncing the ball in his area before the clearance is asked for: no
    // kick asked twice.
    m_arrDelivered.clear();
    m_pBall->SetOwner(m_pKeeper);
    m_tBoard.m_aiScore[0] = 1;
    m_tBoard.m_aiScore[1] = 0;
    m_pKeeper->m_iBallBone = 3;
    const float now = m_tClock.m_fTime;
    m_pKeeper->m_fKickRetryTime = now + 0.5f;
    auto clear = Make("CQvPosicionaPorteroDespejeAction", m_pKeeper, "PosicionaPorteroDespeje");
    clear->OnEnter();
    m_tClock.m_fTime = now + 1.0f;
    EXPECT_EQ(clear->Update(1.0f / 60.0f), myBT::STATUS_RUNNING);
    EXPECT_EQ(DeliverAt(now + 3.01f), 1u);
}

// A kick asked for that never comes on order (refused while an animation of
// its name still plays, or cleared when he takes the ball anew) leaves no
// retry time behind: a second after the ask he asks again, or the keeper
// would stand on the ball for good outside or inside his area.
TEST_F(QvGoalkeeperKickLeavesTest, AKickThatNeverCameOnOrderIsAskedForAgain)
{
    Put(m_pKeeper, CQvEVector3(0.0f, 0.0f, 30.0f));
    m_pKeeper->m_iBallBone = 0;
    Team(0)->m_iEstilo = 2;
    for (const char* name : {"CQvPosicionaPorteroSaquePieAction", "CQvPosicionaPorteroDespejeAction"})
    {
        m_tClock.m_fTime = 100.0f;
        m_pKeeper->m_fKickRetryTime = 99.0f;
        m_arrDelivered.clear();
        m_pBall->SetOwner(m_pKeeper);
        auto leaf = Make(name, m_pKeeper, "Kick");
        ASSERT_NE(leaf, nullptr) << name;
        leaf->OnEnter();
        const size_t asked = DeliverAt(m_tClock.m_fTime + 0.01f);
        ASSERT_TRUE(m_pKeeper->m_bPassPending || asked == 1u) << name;
        // Lost: nothing pending and his retry time as it was.
        m_pKeeper->m_bPassPending = false;
        m_tClock.m_fTime = 100.5f;
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_RUNNING) << name;
        EXPECT_EQ(DeliverAt(m_tClock.m_fTime + 0.01f), asked) << name;
        EXPECT_FALSE(m_pKeeper->m_bPassPending) << name;
        m_tClock.m_fTime = 101.1f;
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_RUNNING) << name;
        const size_t again = DeliverAt(m_tClock.m_fTime + 0.01f);
        EXPECT_TRUE(m_pKeeper->m_bPassPending || again == asked + 1) << name;
        m_pKeeper->m_bPassPending = false;
        m_pBall->SetOwner(nullptr);
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_SUCCESS) << name;
    }
}
