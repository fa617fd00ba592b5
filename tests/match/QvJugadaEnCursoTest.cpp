#include <gtest/gtest.h>

#include "match/QueriesFixture.h"
#include "match/QvJugadaEnCurso.h"

namespace {

class QvJugadaEnCursoTest : public QueriesFixture
{
protected:
    void SetUp() override
    {
        QueriesFixture::SetUp();
        m_tSim.m_pCamp = m_pCamp;
        g_tJugadaEnCurso.Reset();
    }
    void TearDown() override
    {
        g_tJugadaEnCurso.Reset();
        m_tSim.m_pCamp = nullptr;
        QueriesFixture::TearDown();
    }
    static void Add(CQvSoccerPlayer* player, int32_t mode, CQvSoccerPlayer* receiver = nullptr)
    {
        CQvKickDesc kick;
        kick.m_pReceiver = receiver;
        kick.m_vTarget = CQvEVector3(1.0f, 0.0f, 2.0f);
        g_tJugadaEnCurso.AddStep(CQvJugadaEnCurso::MakeStep(player, mode, kick));
    }
    static constexpr float kFrame = 1.0f / 60.0f;
};

// Steps that complete at once all play in one frame; the play then ends.
TEST_F(QvJugadaEnCursoTest, CompletedStepsPlayInOneFrameAndEndThePlay)
{
    g_tJugadaEnCurso.m_fTimeLimit = 10.0f;
    Add(P(0, 1), 0);
    Add(P(0, 2), 0);
    Add(P(0, 3), CQvJugadaEnCurso::kRun);
    EXPECT_TRUE(g_tJugadaEnCurso.NamesPlayer(P(0, 3)));
    EXPECT_FALSE(g_tJugadaEnCurso.NamesPlayer(P(0, 4)));
    EXPECT_EQ(g_tJugadaEnCurso.GetFirstStepTeam(), Team(0));
    g_tJugadaEnCurso.Update(kFrame);
    EXPECT_EQ(g_tJugadaEnCurso.m_arrSteps.count, 0u);
    EXPECT_FALSE(g_tJugadaEnCurso.IsRunning());
    // The end of the play empties every player's step, the run's too.
    EXPECT_EQ(P(0, 3)->m_tRehearsedOrder.m_iMode, 0);
}

// A pass step is given again every frame until its player has touched the
// ball and let it go; a wait ends when its player has the ball.
TEST_F(QvJugadaEnCursoTest, PassAndWaitSteps)
{
    g_tJugadaEnCurso.m_fTimeLimit = 10.0f;
    Add(P(0, 7), CQvJugadaEnCurso::kPass, P(0, 10));
    Add(P(0, 10), CQvJugadaEnCurso::kWaitForBall);
    Add(P(0, 10), CQvJugadaEnCurso::kRun);
    g_tJugadaEnCurso.Update(kFrame);
    ASSERT_EQ(g_tJugadaEnCurso.m_arrSteps.count, 3u);
    EXPECT_EQ(P(0, 7)->m_tRehearsedOrder.m_iMode, CQvJugadaEnCurso::kPass);
    EXPECT_EQ(P(0, 7)->m_tRehearsedOrder.m_tKick.m_pReceiver, P(0, 10));
    EXPECT_EQ(CQvJugadaEnCurso::GetStepPlayer(P(0, 7)->m_tRehearsedOrder), P(0, 7));
    EXPECT_TRUE(g_tJugadaEnCurso.IsRunning());

    // He touched it and still holds it: not yet.
    m_pCamp->m_pLastToucher = P(0, 7);
    m_pBall->SetOwner(P(0, 7));
    g_tJugadaEnCurso.Update(kFrame);
    EXPECT_EQ(g_tJugadaEnCurso.m_arrSteps.count, 3u);
    // Kicked: the pass is done; the receiver has not touched it yet.
    m_pBall->SetOwner(nullptr);
    g_tJugadaEnCurso.Update(kFrame);
    EXPECT_EQ(g_tJugadaEnCurso.m_arrSteps.count, 2u);
    m_pCamp->m_pLastToucher = P(0, 10);
    g_tJugadaEnCurso.Update(kFrame);
    EXPECT_EQ(g_tJugadaEnCurso.m_arrSteps.count, 0u);
}

// A play whose limit is crossed this frame ends after this frame's steps,
// even with steps left; a step whose player left the pitch is skipped.
TEST_F(QvJugadaEnCursoTest, ExpiryAndDepartedPlayers)
{
    g_tJugadaEnCurso.m_fTimeLimit = 0.02f;
    Add(P(0, 1), 0);
    Add(P(0, 7), CQvJugadaEnCurso::kPass, P(0, 10));
    g_tJugadaEnCurso.Update(kFrame);
    EXPECT_EQ(g_tJugadaEnCurso.m_arrSteps.count, 1u);
    g_tJugadaEnCurso.Update(kFrame);
    EXPECT_EQ(g_tJugadaEnCurso.m_arrSteps.count, 0u);
    EXPECT_EQ(P(0, 7)->m_tRehearsedOrder.m_iMode, 0);

    g_tJugadaEnCurso.m_fTimeLimit = 10.0f;
    CQvSoccerPlayer* gone = P(0, 9);
    Add(gone, CQvJugadaEnCurso::kWaitForBall);
    Team(0)->m_tPlayers.Remove(gone, true);
    EXPECT_EQ(CQvJugadaEnCurso::GetStepPlayer(g_tJugadaEnCurso.m_arrSteps[0]), nullptr);
    g_tJugadaEnCurso.Update(kFrame);
    EXPECT_EQ(g_tJugadaEnCurso.m_arrSteps.count, 0u);
    Team(0)->m_tPlayers.Add(gone);
    // A step naming nobody names nobody.
    EXPECT_EQ(CQvJugadaEnCurso::GetStepPlayer(SRehearsedPlayOrder()), nullptr);
}

} // namespace
