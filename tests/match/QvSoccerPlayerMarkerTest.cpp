// A player's marker: when it draws, how it fades in and out, and the
// one-frame pass-target flag.
#include <gtest/gtest.h>

#include <string>

#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "render/QvEDebugRender.h"

namespace {

class QvSoccerPlayerMarkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tRender.m_bQueueOpen = true;
        g_pDebugRender = &m_tRender;
        g_pMatchClock = &m_tClock;
        m_tPlayer.m_pTeam = &m_tTeam;
        m_tModel.m_pOwner = &m_tPlayer;
    }
    void TearDown() override
    {
        Count();
        g_pDebugRender = nullptr;
        g_pMatchClock = nullptr;
    }
    // The squares queued since the last call.
    uint32_t Count()
    {
        const uint32_t n = m_tRender.m_aPrimitives.count;
        for (uint32_t i = 0; i < n; ++i)
            delete m_tRender.m_aPrimitives[i];
        m_tRender.m_aPrimitives.SetCount(0);
        return n;
    }

    CQvEDebugRender m_tRender;
    CQvMatchClock m_tClock;
    CQvSoccerTeam m_tTeam{0};
    CQvSoccerPlayer m_tPlayer;
    CQvSoccerPlayerModel m_tModel;
};

TEST_F(QvSoccerPlayerMarkerTest, WithoutAFlagOrStrengthNothingIsDrawn)
{
    m_tModel.Render();
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(m_tPlayer.m_fCrown, 0.0f);
}

TEST_F(QvSoccerPlayerMarkerTest, TheCrownBringsTheRingToFullStrengthInAFifthOfASecondAndItFadesAfter)
{
    m_tPlayer.m_uCrownFlag = 1;
    int frames = 0;
    while (m_tPlayer.m_fCrown < 1.0f && frames < 100)
    {
        m_tModel.Render();
        ++frames;
    }
    // Five a second at 60 frames a second: 12 frames.
    EXPECT_NEAR(frames, 12, 1);
    EXPECT_EQ(m_tPlayer.m_fCrown, 1.0f);
    m_tModel.Render();
    EXPECT_EQ(m_tPlayer.m_fCrown, 1.0f);
    EXPECT_EQ(Count(), uint32_t(frames + 1));

    // The ring: white at 0.75 with the team's highlight, black at 0.35 without.
    m_tTeam.m_bDiscHighlight = true;
    m_tModel.Render();
    auto* ring = dynamic_cast<CQvEFinalSquare*>(m_tRender.m_aPrimitives[0]);
    ASSERT_NE(ring, nullptr);
    EXPECT_STREQ(ring->m_Texture.c_str(), "chapa-borde-continuo");
    EXPECT_EQ(ring->m_Colour.r, 1.0f);
    EXPECT_FLOAT_EQ(ring->m_Colour.a, 0.75f);
    EXPECT_FLOAT_EQ(ring->m_vCorners[0].x - ring->m_vCorners[1].x, 3.3f);
    Count();
    m_tTeam.m_bDiscHighlight = false;
    m_tModel.Render();
    ring = dynamic_cast<CQvEFinalSquare*>(m_tRender.m_aPrimitives[0]);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->m_Colour.r, 0.0f);
    EXPECT_FLOAT_EQ(ring->m_Colour.a, 0.35f);
    Count();

    // The crown goes: two a second down, then nothing more is drawn.
    m_tPlayer.m_uCrownFlag = 0;
    frames = 0;
    while (m_tPlayer.m_fCrown > 0.0f && frames < 100)
    {
        m_tModel.Render();
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 1);
    Count();
    m_tModel.Render();
    EXPECT_EQ(Count(), 0u);
}

TEST_F(QvSoccerPlayerMarkerTest, ThePassTargetFlagLastsOneDrawnFrame)
{
    m_tPlayer.m_uPassTargetFlag = 1;
    m_tModel.Render();
    EXPECT_EQ(m_tPlayer.m_uPassTargetFlag, 0);
    EXPECT_FLOAT_EQ(m_tPlayer.m_fCrown, 5.0f / 60.0f);
    // The next frame fades out again.
    m_tModel.Render();
    EXPECT_FLOAT_EQ(m_tPlayer.m_fCrown, 5.0f / 60.0f - 2.0f / 60.0f);
}

TEST_F(QvSoccerPlayerMarkerTest, SlowMotionScalesTheFadesByTheFrameStep)
{
    CQvCamp camp;
    camp.m_pTeams[0] = &m_tTeam;
    g_pCamp = &camp;
    m_tTeam.m_bBulletTimeActive = true;
    m_tClock.m_fStep = 0.001f;
    m_tPlayer.m_uCrownFlag = 1;
    m_tModel.Render();
    EXPECT_FLOAT_EQ(m_tPlayer.m_fCrown, 0.001f / 0.025f * 15.0f);
    m_tPlayer.m_uCrownFlag = 0;
    m_tModel.Render();
    EXPECT_FLOAT_EQ(m_tPlayer.m_fCrown, 0.001f / 0.025f * 10.0f);
    camp.m_pTeams[0] = nullptr;
    g_pCamp = nullptr;
}

} // namespace
