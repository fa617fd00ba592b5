#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

#include "match/QvPlayerTimeRegistry.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"

class QvPlayerTimeRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pMatchClock = &m_tClock;
        m_tClock.m_fTime = 50.0f;
        // Agent ids out of creation order, to tell the map's order.
        const int32_t ids[] = {7, 2, 5};
        for (int i = 0; i < 3; ++i)
            m_atPlayers[i].m_iAgentId = ids[i];
    }
    void TearDown() override { g_pMatchClock = nullptr; }
    CQvMatchClock m_tClock;
    CQvSoccerPlayer m_atPlayers[3];
};

TEST_F(QvPlayerTimeRegistryTest, AnExpiredEntryNeverCountsUntilItsPlayerRegistersAgain)
{
    CQvPlayerTimeRegistry registry(CQvPlayerTimeRegistry::kBallPursuers);
    registry.Register(&m_atPlayers[0], 49.0f);
    registry.Register(&m_atPlayers[1], 50.0f);
    EXPECT_EQ(registry.CountRecent(nullptr, 1.0f), 2u);
    // Exactly at the window counts; beyond it does not.
    EXPECT_EQ(registry.CountRecent(nullptr, 0.5f), 1u);
    registry.ExpireAll();
    for (float window : {0.0f, 1.0f, 1e30f, FLT_MAX, std::numeric_limits<float>::infinity()})
        EXPECT_EQ(registry.CountRecent(nullptr, window), 0u) << window;
    SPlayerList list;
    EXPECT_EQ(registry.GetRecent(list, nullptr, FLT_MAX).m_iCount, 0);
    EXPECT_EQ(registry.GetEntryCount(), 2u);
    registry.Register(&m_atPlayers[0], 50.0f);
    EXPECT_EQ(registry.CountRecent(nullptr, 0.0f), 1u);
}

TEST_F(QvPlayerTimeRegistryTest, TheAskingPlayerIsNeverCountedAndTheOrderIsByAgentId)
{
    CQvPlayerTimeRegistry registry(CQvPlayerTimeRegistry::kCutOpponentAskers);
    for (CQvSoccerPlayer& p : m_atPlayers)
        registry.Register(&p, 45.0f);
    // The asker registered last, yet is left out.
    registry.Register(&m_atPlayers[2], 50.0f);
    EXPECT_EQ(registry.CountRecent(&m_atPlayers[2], 10.0f), 2u);
    EXPECT_EQ(registry.CountRecent(&m_atPlayers[2], 1.0f), 0u);
    SPlayerList list;
    list.m_iCount = 9;
    registry.GetRecent(list, nullptr, 10.0f);
    ASSERT_EQ(list.m_iCount, 3);
    EXPECT_EQ(list.m_arrPlayers[0], &m_atPlayers[1]); // id 2
    EXPECT_EQ(list.m_arrPlayers[1], &m_atPlayers[2]); // id 5
    EXPECT_EQ(list.m_arrPlayers[2], &m_atPlayers[0]); // id 7
    registry.GetRecent(list, &m_atPlayers[1], 10.0f);
    EXPECT_EQ(list.m_iCount, 2);
    registry.Register(nullptr, 50.0f);
    EXPECT_EQ(registry.GetEntryCount(), 3u);
}
