#include <gtest/gtest.h>

#include <cmath>

#include "ai/leaves/ActionLeafFixture.h"
#include "ai/leaves/QvHoldBallLeaves.h"

class QvHoldBallLeavesTest : public ActionLeafFixture
{
protected:
    void SetUp() override
    {
        ActionLeafFixture::SetUp();
        Clear(1);
        Put(Me(), CQvEVector3(0.0f, 0.0f, 0.0f));
        GiveBall(Me());
        Freeze();
    }
    // The central midfielder of side 0, who attacks the goal at negative z.
    CQvSoccerPlayer* Me() { return P(0, 7); }
    bool Passed()
    {
        const bool passed = Me()->m_bPassPending;
        Me()->m_bPassPending = false;
        return passed;
    }
};

TEST_F(QvHoldBallLeavesTest, OneSpellOfHoldingTheBallLastsTenSeconds)
{
    const float start = m_tClock.m_fTime;
    TLeaf diagonal = Make("CQvRetencionAvanceDiagonalAction", Me());
    diagonal->OnEnter();
    EXPECT_FLOAT_EQ(Me()->m_fRetentionDeadline, start + 10.0f);

    // A second leaf entered within the spell keeps its deadline.
    m_tClock.m_fTime = start + 4.0f;
    TLeaf slow = Make("CQvRalentizarJuegoAction", Me());
    slow->OnEnter();
    EXPECT_FLOAT_EQ(Me()->m_fRetentionDeadline, start + 10.0f);
    TLeaf again = Make("CQvRetencionAvanceDiagonalAction", Me());
    again->OnEnter();
    EXPECT_FLOAT_EQ(Me()->m_fRetentionDeadline, start + 10.0f);

    // Past it, every one of them passes.
    m_tClock.m_fTime = start + 10.5f;
    for (const char* name : {"CQvRetencionAvanceDiagonalAction", "CQvRetencionAvanceLineaRectaAction",
                             "CQvRalentizarJuegoAction", "CQvRetenerBalonAction"})
    {
        SCOPED_TRACE(name);
        Me()->m_fRetentionDeadline = start + 10.0f;
        TLeaf leaf = Make(name, Me());
        EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_SUCCESS);
        EXPECT_TRUE(Passed());
    }

    // With the ball taken anew the straight walk starts a spell once the
    // last is over, and keeps a running one: a holder swinging between
    // advancing and the walk hands the ball on ten seconds after the spell
    // began.
    m_pBall->SetOwner(nullptr);
    Me()->DoOwnerBall(false);
    const float walk = m_tClock.m_fTime;
    TLeaf straight = Make("CQvRetencionAvanceLineaRectaAction", Me());
    straight->OnEnter();
    EXPECT_FLOAT_EQ(Me()->m_fRetentionDeadline, walk + 10.0f);
    for (int entry = 1; entry <= 3; ++entry)
    {
        m_tClock.m_fTime = walk + 3.0f * static_cast<float>(entry);
        straight->OnEnter();
        EXPECT_FLOAT_EQ(Me()->m_fRetentionDeadline, walk + 10.0f) << entry;
        EXPECT_EQ(straight->Update(0.016f), myBT::STATUS_RUNNING) << entry;
        EXPECT_FALSE(Passed()) << entry;
    }
    m_tClock.m_fTime = walk + 10.5f;
    EXPECT_EQ(straight->Update(0.016f), myBT::STATUS_SUCCESS);
    EXPECT_TRUE(Passed());
    // The shield starts a spell of its own.
    m_tClock.m_fTime += 3.0f;
    TLeaf shield = Make("CQvRetenerBalonAction", Me());
    shield->OnEnter();
    EXPECT_FLOAT_EQ(Me()->m_fRetentionDeadline, m_tClock.m_fTime + 10.0f);
}

// A holder whose tree leaves the retention for a run with the ball and comes
// back to it after the spell's end hands the ball on; only a ball taken anew
// starts another spell.
TEST_F(QvHoldBallLeavesTest, AHolderComingBackToARetentionPastItsSpellHandsTheBallOn)
{
    for (const char* name :
         {"CQvRetencionAvanceDiagonalAction", "CQvRetencionAvanceLineaRectaAction", "CQvRalentizarJuegoAction"})
    {
        SCOPED_TRACE(name);
        m_pBall->SetOwner(nullptr);
        Me()->DoOwnerBall(false);
        ASSERT_EQ(m_pBall->GetOwner(), Me());
        m_tClock.m_fTime += 20.0f;
        const float start = m_tClock.m_fTime;
        TLeaf first = Make(name, Me());
        first->OnEnter();
        EXPECT_FLOAT_EQ(Me()->m_fRetentionDeadline, start + 10.0f);
        EXPECT_EQ(first->Update(0.016f), myBT::STATUS_RUNNING);
        first->OnExit(false);
        // Back to it, and to another retention, after the spell's end.
        for (const float later : {10.5f, 14.0f})
        {
            m_tClock.m_fTime = start + later;
            TLeaf other = Make("CQvRetencionAvanceDiagonalAction", Me());
            for (myBT::TreeNodeLeaf<CQvSoccerPlayer>* leaf : {first.get(), other.get()})
            {
                leaf->OnEnter();
                EXPECT_FLOAT_EQ(Me()->m_fRetentionDeadline, start + 10.0f) << later;
                EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_SUCCESS) << later;
                EXPECT_TRUE(Passed()) << later;
                leaf->OnExit(false);
            }
        }
        // He loses the ball and takes it again: a new spell.
        m_pBall->SetOwner(nullptr);
        Me()->DoOwnerBall(false);
        const float again = m_tClock.m_fTime;
        TLeaf next = Make(name, Me());
        next->OnEnter();
        EXPECT_FLOAT_EQ(Me()->m_fRetentionDeadline, again + 10.0f);
        EXPECT_EQ(next->Update(0.016f), myBT::STATUS_RUNNING);
        EXPECT_FALSE(Passed());
    }
}

TEST_F(QvHoldBallLeavesTest, SlowingTheGameStandsThenWalksAndPassesWhenARivalComesClose)
{
    TLeaf leaf = Make("CQvRalentizarJuegoAction", Me());
    auto* slow = dynamic_cast<CQvRalentizarJuegoAction*>(leaf.get());
    leaf->OnEnter();
    EXPECT_GE(slow->m_fResumeTime, m_tClock.m_fTime + 1.25f);
    EXPECT_LE(slow->m_fResumeTime, m_tClock.m_fTime + 2.0f);

    // First he stands on the ball.
    Me()->GoTo(CQvEVector3(5.0f, 0.0f, 5.0f), 3);
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_RUNNING);
    EXPECT_TRUE(IsStopped(Me()));
    // Then he walks it 10 m on.
    m_tClock.m_fTime += 2.1f;
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_RUNNING);
    CQvEVector3 target;
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_NEAR(target.z, -10.0f, 1e-4f);
    EXPECT_EQ(Me()->m_iHasteRequest, 2);
    EXPECT_FALSE(Passed());

    // A rival within 6 m makes him pass, even while he still stands.
    TLeaf fresh = Make("CQvRalentizarJuegoAction", Me());
    Me()->m_fRetentionDeadline = CQvSoccerPlayer::kLowest;
    fresh->OnEnter();
    Put(P(1, 6), CQvEVector3(0.0f, 0.0f, -5.9f));
    const float passedAt = m_tClock.m_fTime;
    EXPECT_EQ(fresh->Update(0.016f), myBT::STATUS_SUCCESS);
    EXPECT_TRUE(Passed());

    // The team does not slow the game down again for 20 s.
    EXPECT_FLOAT_EQ(Team(0)->GetLastSlowdownTime(), passedAt);
    if (IsRegistered("CQvLastSlowdownTimeCondition"))
    {
        myBT::SLeafParam twenty;
        twenty.m_cType = 'f';
        twenty.m_fValue = 20.0f;
        TLeaf condition = Make("CQvLastSlowdownTimeCondition", Me(), {twenty});
        auto* evaluate = dynamic_cast<myBT::Condition<CQvSoccerPlayer>*>(condition.get());
        ASSERT_NE(evaluate, nullptr);
        for (const auto& [later, holds] : {std::pair{1.0f, false}, {19.5f, false}, {20.0f, false}, {20.5f, true}})
        {
            m_tClock.m_fTime = passedAt + later;
            EXPECT_EQ(evaluate->Evaluate(0.016f), holds) << later;
        }
    }
}

TEST_F(QvHoldBallLeavesTest, TheDiagonalTurnsAwayFromTheNearestRivalAhead)
{
    struct Case
    {
        float distance;
        float turn;
    };
    // Up to about 56 degrees with the rival 3 m away; none from 11.6 m on.
    for (const Case& c : {Case{3.0f, 56.0f}, Case{6.0f, 44.0f}, Case{11.7f, 0.0f}})
    {
        SCOPED_TRACE(c.distance);
        Clear(1);
        // Slightly to his right (positive x) and ahead.
        const float a = 0.2f;
        Put(P(1, 6), CQvEVector3(c.distance * std::sin(a), 0.0f, -c.distance * std::cos(a)));
        Freeze();
        Me()->m_fRetentionDeadline = m_tClock.m_fTime + 8.0f;
        Me()->ScanRivalsAhead(5.0f, 12.0f);
        TLeaf leaf = Make("CQvRetencionAvanceDiagonalAction", Me());
        EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_RUNNING);
        CQvEVector3 target;
        ASSERT_TRUE(GoesTo(Me(), target));
        const CQvEVector3 d = target / target.Length();
        EXPECT_NEAR(target.Length(), 7.5f, 1e-3f);
        EXPECT_NEAR(std::acos(-d.z) * 57.29578f, c.turn, 0.6f);
        if (c.turn > 0.0f)
        {
            EXPECT_LT(d.x, 0.0f) << "away from the rival";
        }
        EXPECT_EQ(Me()->m_iHasteRequest, 3) << "more than 3.5 s of the spell left";
    }
}

TEST_F(QvHoldBallLeavesTest, TheDiagonalPausesOnlyWhileNobodyIsClose)
{
    TLeaf leaf = Make("CQvRetencionAvanceDiagonalAction", Me());
    leaf->OnEnter();
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_RUNNING);
    EXPECT_TRUE(IsStopped(Me()));
    // A rival within 5 m: he moves on this tick, the pause stays armed.
    Put(P(1, 6), CQvEVector3(1.0f, 0.0f, -4.0f));
    Freeze();
    leaf->Update(0.016f);
    EXPECT_FALSE(IsStopped(Me()));
    Clear(1);
    Freeze();
    leaf->Update(0.016f);
    EXPECT_TRUE(IsStopped(Me()));
    // Past its resume time it is over for good.
    m_tClock.m_fTime += 2.1f;
    leaf->Update(0.016f);
    EXPECT_FALSE(IsStopped(Me()));
    m_tClock.m_fTime -= 1.0f;
    leaf->Update(0.016f);
    EXPECT_FALSE(IsStopped(Me()));
}

TEST_F(QvHoldBallLeavesTest, NearTheRivalGoalLineATargetOffTheFieldMakesHimStepBack)
{
    // By the touchline, 7.5 m from the goal line: the straight walk would leave the field.
    Put(Me(), CQvEVector3(29.0f, 0.0f, -45.0f));
    GiveBall(Me());
    TLeaf leaf = Make("CQvRetencionAvanceLineaRectaAction", Me());
    leaf->OnEnter();
    leaf->Update(0.016f);
    CQvEVector3 target;
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_NEAR(target.x, 29.0f, 1e-4f);
    EXPECT_NEAR(target.z, -40.0f, 1e-4f);
    EXPECT_EQ(Me()->m_iHasteRequest, 2);
    // Farther out he walks on along the line.
    Put(Me(), CQvEVector3(29.0f, 0.0f, -20.0f));
    GiveBall(Me());
    leaf->Update(0.016f);
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_NEAR(target.z, -27.5f, 1e-4f);
}

TEST_F(QvHoldBallLeavesTest, ShieldingTheBall)
{
    TLeaf leaf = Make("CQvRetenerBalonAction", Me());
    leaf->OnEnter();
    ASSERT_NE(dynamic_cast<CQvRetenerBalonAction*>(leaf.get())->m_pZone, nullptr);
    // Nobody within 10 m: a metre on, haste 3.
    EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_RUNNING);
    CQvEVector3 target;
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_NEAR(target.z, -1.0f, 1e-4f);
    EXPECT_EQ(Me()->m_iHasteRequest, 3);

    // A rival 6 m off his side, nobody of the zone ahead: 10 m away from him, haste 4.
    Put(P(1, 6), CQvEVector3(0.0f, 0.0f, 6.0f));
    Freeze();
    leaf->Update(0.016f);
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_NEAR(target.z, -10.0f, 1e-3f);
    EXPECT_EQ(Me()->m_iHasteRequest, 4);

    // Entered off every lane of the pitch: he holds his place.
    Put(Me(), CQvEVector3(31.0f, 0.0f, 0.0f));
    GiveBall(Me());
    Put(P(1, 6), CQvEVector3(31.0f, 0.0f, 4.0f));
    Freeze();
    TLeaf outside = Make("CQvRetenerBalonAction", Me());
    outside->OnEnter();
    EXPECT_EQ(dynamic_cast<CQvRetenerBalonAction*>(outside.get())->m_pZone, nullptr);
    EXPECT_EQ(outside->Update(0.016f), myBT::STATUS_RUNNING);
    ASSERT_TRUE(GoesTo(Me(), target));
    EXPECT_EQ(target, Me()->GetPosition());
}

TEST_F(QvHoldBallLeavesTest, WithoutAnyRivalEveryRetentionWalksOn)
{
    // The rival side's list emptied for the test (its players stay owned).
    const int32_t count = Team(1)->m_tPlayers.m_iCount;
    Team(1)->m_tPlayers.m_iCount = 0;
    for (const char* name : {"CQvRetencionAvanceDiagonalAction", "CQvRetencionAvanceLineaRectaAction",
                             "CQvRalentizarJuegoAction", "CQvRetenerBalonAction"})
    {
        SCOPED_TRACE(name);
        Me()->m_fRetentionDeadline = m_tClock.m_fTime + 5.0f;
        TLeaf leaf = Make(name, Me());
        EXPECT_EQ(leaf->Update(0.016f), myBT::STATUS_RUNNING);
        EXPECT_FALSE(Passed());
    }
    Team(1)->m_tPlayers.m_iCount = count;
}
