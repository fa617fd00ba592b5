#include <gtest/gtest.h>

#include <memory>

#include "ai/leaves/QvMinimumRunTime.h"
#include "bt/LeafRegistry.h"
#include "match/QueriesFixture.h"
#include "match/QvJugadaEnCurso.h"

namespace {
// A low-priority positioning action that counts its entries and exits.
class CountingPositioning : public myBT::Action<CQvSoccerPlayer>
{
public:
    CountingPositioning(myBT::Subject<CQvSoccerPlayer>* owner) : Action(owner, "Positioning") { m_iExecutionClass = 0; }
    void OnEnter() override { ++m_iEnters; }
    void OnExit(bool) override { ++m_iExits; }
    int32_t Update(float) override { return myBT::STATUS_RUNNING; }
    int m_iEnters = 0;
    int m_iExits = 0;
};
} // namespace

class QvMinimumRunTimeTest : public QueriesFixture
{
protected:
    void SetUp() override
    {
        QueriesFixture::SetUp();
        m_pPlayer = P(0, 5);
        Put(m_pPlayer, CQvEVector3(0.0f, 0.0f, 30.0f));
        std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>> leaf(
            myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create("CQvTiempoDeEjecucionMinimoBajaPrioridadCondition",
                                                                   m_pPlayer, "TiempoDeEjecucionMinimoBajaPrioridad",
                                                                   std::vector<myBT::SDescriptionArg>{}));
        m_pCondition.reset(dynamic_cast<CQvTiempoDeEjecucionMinimoBajaPrioridadCondition*>(leaf.release()));
        ASSERT_TRUE(m_pCondition);
    }
    void TearDown() override
    {
        m_pCondition.reset();
        m_pPlayer->m_pActiveLeaf = nullptr;
        QueriesFixture::TearDown();
    }
    bool Ask() { return m_pCondition->Evaluate(1.0f / 60.0f); }
    // His current action as the leaf's activation records it.
    void Current(myBT::TreeNodeLeaf<CQvSoccerPlayer>* leaf, float startedAgo)
    {
        m_pPlayer->m_pActiveLeaf = leaf;
        m_pPlayer->m_fActiveLeafTime = m_tClock.m_fTime - startedAgo;
    }

    CQvSoccerPlayer* m_pPlayer = nullptr;
    std::unique_ptr<CQvTiempoDeEjecucionMinimoBajaPrioridadCondition> m_pCondition;
};

TEST_F(QvMinimumRunTimeTest, APositioningActionIsHeldForItsMinimumTime)
{
    CountingPositioning positioning(m_pPlayer);
    // The ball 30 m away: 0.5 s.
    Current(&positioning, 0.3f);
    EXPECT_FALSE(Ask());
    EXPECT_FLOAT_EQ(m_pPlayer->m_fMinLeafTime, 0.5f);
    Current(&positioning, 0.5f);
    EXPECT_TRUE(Ask());
    // The ball 10 m away: 0.25 s.
    PlaceBall(CQvEVector3(0.0f, 0.11f, 20.0f));
    Current(&positioning, 0.3f);
    EXPECT_TRUE(Ask());
    Current(&positioning, 0.2f);
    EXPECT_FALSE(Ask());
    // No current action, or an ordinary one (class 2), is never held.
    Current(nullptr, 0.1f);
    EXPECT_TRUE(Ask());
    positioning.m_iExecutionClass = 2;
    Current(&positioning, 0.1f);
    EXPECT_TRUE(Ask());
}

TEST_F(QvMinimumRunTimeTest, TheExceptionsNeverHold)
{
    CountingPositioning positioning(m_pPlayer);
    Current(&positioning, 0.1f);
    ASSERT_FALSE(Ask());
    // On the ball.
    m_pBall->SetOwner(m_pPlayer);
    EXPECT_TRUE(Ask());
    m_pBall->SetOwner(nullptr);
    // The pass target.
    Team(0)->m_pPassReceiver = m_pPlayer;
    Team(0)->m_fPassArrivalTime = m_tClock.m_fTime + 1.0f;
    Team(0)->m_vPassTarget = CQvEVector3(1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(Ask());
    Team(0)->m_pPassReceiver = nullptr;
    // Inside the rival big area (team 0 attacks the negative-z end).
    Put(m_pPlayer, CQvEVector3(0.0f, 0.0f, -45.0f));
    EXPECT_TRUE(Ask());
    Put(m_pPlayer, CQvEVector3(0.0f, 0.0f, 30.0f));
    // A team pass under way.
    m_pBall->m_tKick.m_iPassKind = 2;
    EXPECT_TRUE(Ask());
    m_pBall->m_tKick.m_iPassKind = CQvKickDesc::kPassNone;
    // A combination under way.
    g_tJugadaEnCurso.m_fTimeLimit = 3.0f;
    g_tJugadaEnCurso.m_fElapsed = 1.0f;
    EXPECT_TRUE(Ask());
    g_tJugadaEnCurso.m_fTimeLimit = g_tJugadaEnCurso.m_fElapsed = 0.0f;
    EXPECT_FALSE(Ask());
}

TEST_F(QvMinimumRunTimeTest, ARivalsPassHoldsOnceWhileItIsUnderASecondOld)
{
    CountingPositioning positioning(m_pPlayer);
    // An ordinary action: only the hold can keep him.
    positioning.m_iExecutionClass = 2;
    Current(&positioning, 2.0f);
    // The pass 0.5 s ago: held, and the flag is used up.
    Team(0)->SetLowPriorityHold(true, m_tClock.m_fTime + 0.5f);
    EXPECT_FALSE(Ask());
    EXPECT_FALSE(m_pPlayer->GetLowPriorityHold());
    EXPECT_TRUE(Ask());
    // A pass 1.2 s ago: not held, flag used up all the same.
    Team(0)->SetLowPriorityHold(true, m_tClock.m_fTime - 0.2f);
    EXPECT_TRUE(Ask());
    EXPECT_FALSE(m_pPlayer->GetLowPriorityHold());
    // An evaluation that stops at an exception leaves the flag for a later one.
    Team(0)->SetLowPriorityHold(true, m_tClock.m_fTime + 0.5f);
    m_pBall->SetOwner(m_pPlayer);
    EXPECT_TRUE(Ask());
    EXPECT_TRUE(m_pPlayer->GetLowPriorityHold());
    m_pBall->SetOwner(nullptr);
    EXPECT_FALSE(Ask());
}

// As the outfield trees place it: the negated condition guards the completed
// action, and below it the positioning action; every leaf shares the path.
TEST_F(QvMinimumRunTimeTest, TheHeldActionLeavesAndEntersAgainEveryWindow)
{
    CountingPositioning positioning(m_pPlayer);
    myBT::Completed<CQvSoccerPlayer> runUntilMinimum(m_pPlayer, "EjecutarHastaTiempoMinimo");
    runUntilMinimum.m_iExecutionClass = 0;
    m_pCondition->Negate();
    for (int k = 0; k < 120; ++k)
    {
        m_tClock.m_fTime = 100.0f + static_cast<float>(k) / 60.0f;
        if (m_pCondition->Tick("1.1", 1.0f / 60.0f) == myBT::STATUS_SUCCESS)
            runUntilMinimum.Tick("1.1", 1.0f / 60.0f);
        else
            positioning.Tick("1.1", 1.0f / 60.0f);
        // The completed action never becomes his current one.
        EXPECT_EQ(m_pPlayer->m_pActiveLeaf, &positioning);
    }
    // Entered at 0, 0.5, 1.0 and 1.5 s, each time left on the next tick.
    EXPECT_EQ(positioning.m_iEnters, 4);
    EXPECT_EQ(positioning.m_iExits, 4);
    m_pPlayer->ClearActiveLeaves();
}
