// The match controller: the seven states built, linked and freed, the new
// match flag, the exit request and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "core/QvEConstants.h"
#include "core/math/QvEHitInfo.h"
#include "match/MatchFixture.h"
#include "match/states/QvMatchStates.h"
#include "support/TraceCapture.h"

namespace {
bool AllStatesNull()
{
    return !g_pQvMainGameState && !g_pQvLoadGameState && !g_pQvUnloadGameState && !g_pQvMatchGameState &&
           !g_pQvPlayingGameState && !g_pQvKickOffGameState && !g_pQvPostPlayingGameState;
}
} // namespace

class QvnSimMainTest : public MatchFixture
{
protected:
    void TearDown() override
    {
        m_tSim.Shutdown();
        // As the match unload does: the players' models, in no scene here, go with the stop.
        if (m_tSim.m_pCamp)
            m_tSim.m_pCamp->Stop();
        MatchFixture::TearDown();
    }
};

TEST_F(QvnSimMainTest, InitializeBuildsTheTreeAndShutdownFreesIt)
{
    ASSERT_TRUE(AllStatesNull());
    ASSERT_TRUE(m_tSim.Initialize());
    ASSERT_FALSE(AllStatesNull());
    const auto& main = g_pQvMainGameState->GetChildren();
    ASSERT_EQ(main.size(), 3u);
    EXPECT_EQ(main.front(), g_pQvLoadGameState);
    EXPECT_EQ(main.back(), g_pQvMatchGameState);
    const auto& match = g_pQvMatchGameState->GetChildren();
    ASSERT_EQ(match.size(), 3u);
    EXPECT_EQ(match.front(), g_pQvPlayingGameState);
    EXPECT_EQ(match.back(), g_pQvKickOffGameState);
    EXPECT_EQ(g_pQvMainGameState->GetSM()->m_pCurrent, g_pQvLoadGameState);
    EXPECT_FALSE(g_bMatchExitRequested);
    EXPECT_FLOAT_EQ(g_fWorldScale5, 5.0f * g_fWorldScale);

    // The first update hands over from Load to the match, which kicks off.
    m_tSim.Update(1.0f / 60.0f);
    EXPECT_EQ(g_pQvMainGameState->GetSM()->m_pCurrent, g_pQvMatchGameState);
    EXPECT_EQ(g_pQvMatchGameState->GetSM()->m_pCurrent, g_pQvKickOffGameState);

    // "ON_FINISH" ends the part.
    m_tSim.OnFinish(0);
    EXPECT_EQ(g_pQvMatchGameState->GetSM()->m_pCurrent, g_pQvPostPlayingGameState);

    m_tSim.Shutdown();
    EXPECT_TRUE(AllStatesNull());
    m_tSim.Shutdown(); // a second one does nothing
    EXPECT_TRUE(AllStatesNull());
}

TEST_F(QvnSimMainTest, TheSameFixtureTwiceIsNotANewMatch)
{
    ASSERT_TRUE(m_tSim.Initialize());
    EXPECT_TRUE(m_tSim.m_bNewMatch);
    m_tSim.Shutdown();
    ASSERT_TRUE(m_tSim.Initialize());
    EXPECT_FALSE(m_tSim.m_bNewMatch);
    m_tSim.Shutdown();
    CQvnPartido other;
    m_tMain.m_pPartidoActual = &other;
    ASSERT_TRUE(m_tSim.Initialize());
    EXPECT_TRUE(m_tSim.m_bNewMatch);
    EXPECT_EQ(m_tSim.m_pLastMatch, &other);
}

TEST_F(QvnSimMainTest, WithoutAFixtureTheMatchIsRefusedWithATraceLine)
{
    m_tMain.m_pPartidoActual = nullptr;
    CTraceCapture trace;
    EXPECT_FALSE(m_tSim.Initialize());
    EXPECT_TRUE(trace.Contains("#![CQvnSimMain::Initialize] No hay partido actual: el partido no empieza"));
    EXPECT_TRUE(AllStatesNull());
    m_tSim.Update(0.1f);
    m_tSim.Shutdown();
    EXPECT_TRUE(AllStatesNull());
}

TEST_F(QvnSimMainTest, RequestExitKeepsTheScreenUnlessItIsItsOwn)
{
    g_sMatchNextScreen = "";
    m_tSim.RequestExit(CQvEString("Scr_MitadPartido"));
    EXPECT_TRUE(g_bMatchExitRequested);
    EXPECT_STREQ(g_sMatchNextScreen.c_str(), "Scr_MitadPartido");
    g_bMatchExitRequested = false;
    m_tSim.RequestExit(g_sMatchNextScreen);
    EXPECT_TRUE(g_bMatchExitRequested);
    EXPECT_STREQ(g_sMatchNextScreen.c_str(), "Scr_MitadPartido");
    g_bMatchExitRequested = false;
}

TEST(QvnSimMainConstantsTest, InvalidValuesAndTheDirectionTables)
{
    EXPECT_FALSE(CQvEVector3::Invalid == CQvEVector3::Invalid);
    const CQvEHitInfo fresh;
    EXPECT_EQ(fresh.m_uFlags, 3u);
    EXPECT_TRUE(std::isnan(fresh.m_vPlane.w));

    TQvEDArray<CQvEVector3> axis;
    InitAxisDirectionTable(axis);
    ASSERT_EQ(axis.count, 8u);
    EXPECT_FLOAT_EQ(axis[1].x, -0.70710677f);
    EXPECT_FLOAT_EQ(axis[1].z, 0.70710677f);

    // Entry k lies k(k+1)/2 sixteenths of half a turn from -x towards +z.
    TQvEDArray<CQvEVector3> table;
    InitDirectionTable32(table);
    ASSERT_EQ(table.count, 32u);
    const int order[32] = {0, 1,  3,  6,  10, 15, 21, 28, 4,  13, 23, 2,  14, 27, 9,  24,
                           8, 25, 11, 30, 18, 7,  29, 20, 12, 5,  31, 26, 22, 19, 17, 16};
    for (int k = 0; k < 32; ++k)
    {
        const double a = order[k] * 3.14159265358979 / 16.0;
        EXPECT_NEAR(table[k].x, -std::cos(a), 1e-4) << k;
        EXPECT_NEAR(table[k].z, std::sin(a), 1e-4) << k;
        EXPECT_EQ(table[k].y, 0.0f) << k;
        EXPECT_EQ(order[k], (k * (k + 1) / 2) % 32) << k;
    }
}
