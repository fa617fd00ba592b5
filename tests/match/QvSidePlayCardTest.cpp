#include <gtest/gtest.h>

#include <vector>

#include "match/CardsFixture.h"
#include "match/view/QvFieldEffect.h"

namespace {

// Team 0 (defending positive z) plays the card. Its wings: left lateral 2,
// interior 6 and winger 9; right lateral 1, interior 5 and winger 8.
class QvSidePlayCardTest : public CardsFixture
{
protected:
    void SetUp() override
    {
        CardsFixture::SetUp();
        for (int i = 0; i < 11; ++i)
        {
            P(0, i)->m_uGridColumn = static_cast<uint32_t>(i);
            P(0, i)->m_uGridRow = 5;
            P(0, i)->m_iRol = 100 + i;
        }
        m_pCamp->m_pPossessionTeam = Team(0);
        Team(0)->ActivateCard(CARD_SIDE_PLAY);
        m_pCard = Team(0)->GetActiveSidePlayCard();
        ASSERT_NE(m_pCard, nullptr);
        // The first update sets the card up.
        m_pCard->Update();
    }
    static bool OnCell(const CQvSoccerPlayer* p, uint32_t x, uint32_t y)
    {
        return p->m_uGridColumn == x && p->m_uGridRow == y;
    }
    void SetDepth(int i, float z) { Put(P(0, i), CQvEVector3(P(0, i)->GetPosition().x, 0.0f, z)); }

    CQvSidePlayCard* m_pCard = nullptr;
};

TEST_F(QvSidePlayCardTest, TheFirstUpdateEntersBothWingsAndDrawsTwoArrows)
{
    EXPECT_TRUE(Team(0)->m_bSidePlayCardFlag);
    const auto players = [](const std::vector<SSidePlayEntry>& wing) {
        std::vector<int32_t> ids;
        for (const SSidePlayEntry& e : wing)
            ids.push_back(e.m_pPlayer->m_iAgentId);
        return ids;
    };
    EXPECT_EQ(players(m_pCard->GetLeftWing()), (std::vector<int32_t>{2, 6, 9}));
    EXPECT_EQ(players(m_pCard->GetRightWing()), (std::vector<int32_t>{1, 5, 8}));
    const SSidePlayEntry& lateral = m_pCard->GetLeftWing()[0];
    EXPECT_EQ(lateral.m_uCellX, 2u);
    EXPECT_EQ(lateral.m_uCellY, 5u);
    EXPECT_EQ(lateral.m_uSidePlayX, 3u);
    EXPECT_EQ(lateral.m_uSidePlayY, 0u);
    EXPECT_EQ(lateral.m_iRol, 102);
    EXPECT_TRUE(m_pCard->IsLeftWingPlayer(P(0, 6)));
    EXPECT_FALSE(m_pCard->IsRightWingPlayer(P(0, 6)));
    EXPECT_FALSE(m_pCard->IsLeftWingPlayer(P(0, 7)));
    EXPECT_FALSE(m_pCard->IsLeftWingPlayer(nullptr));
    EXPECT_TRUE(IsLeftWingDemarcation(0x20000));
    EXPECT_FALSE(IsLeftWingDemarcation(0x80));
    EXPECT_EQ(MakeRightWingDemarcations().count, 5u);

    // Two arrows from the own goal line at x = 24 and -24, 25 m up the pitch.
    const std::vector<CQvFieldEffect*>& effects = m_pCamp->GetFieldEffects();
    ASSERT_EQ(effects.size(), 2u);
    const float goalZ = Team(0)->GetOwnGoalCentre().z;
    for (size_t i = 0; i < 2; ++i)
    {
        const auto* arrow = dynamic_cast<const CQvSidePlayArrow*>(effects[i]);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->m_iKind, 4);
        EXPECT_FLOAT_EQ(arrow->m_vStart.x, i == 0 ? 24.0f : -24.0f);
        EXPECT_FLOAT_EQ(arrow->m_vStart.z, goalZ);
        EXPECT_FLOAT_EQ(arrow->m_vEnd.z, goalZ - 25.0f);
        EXPECT_FLOAT_EQ(arrow->m_fLength, 25.0f);
        EXPECT_EQ(arrow->m_fDuration, 4.0f);
    }
}

TEST_F(QvSidePlayCardTest, InPossessionTheMostAdvancedWingPlayerMovesUp)
{
    // The left lateral and interior level, the winger behind them.
    SetDepth(2, 5.0f);
    SetDepth(6, 5.0f);
    SetDepth(9, 10.0f);
    m_pCard->Update();
    EXPECT_TRUE(OnCell(P(0, 2), 3, 0));
    EXPECT_TRUE(OnCell(P(0, 6), 8, 0));
    EXPECT_TRUE(OnCell(P(0, 9), 9, 5));
    // On a tie the later entry is the chosen player; he plays the card's role.
    EXPECT_EQ(m_pCard->GetLeftWingPlayer(), P(0, 6));
    EXPECT_EQ(P(0, 6)->m_iRol, CQvSoccerTeam::GetSidePlayRole(0x400));
    // The right winger stands farthest up his wing (z 5 against 20 and 35).
    EXPECT_EQ(m_pCard->GetTargetPlayer(), P(0, 8));
    CQvSoccerPlayer *second = nullptr, *first = nullptr;
    EXPECT_TRUE(Team(0)->GetSidePlayTargets(second, first));
    EXPECT_EQ(second, P(0, 6));
    EXPECT_EQ(first, P(0, 8));

    // His advance is marked from his job; the chosen right winger is still pending.
    EXPECT_TRUE(Team(0)->IsSidePlayPlayerPending(P(0, 6)));
    m_pCard->MarkAdvanced(P(0, 6));
    EXPECT_FALSE(Team(0)->IsSidePlayPlayerPending(P(0, 6)));
    EXPECT_TRUE(Team(0)->IsSidePlayPlayerPending(P(0, 8)));
    EXPECT_FALSE(Team(0)->IsSidePlayPlayerPending(P(0, 2)));

    // The interior drops back with the ball: he keeps his cell while he holds it.
    SetDepth(6, 15.0f);
    m_pBall->SetOwner(P(0, 6));
    m_pCard->Update();
    EXPECT_TRUE(OnCell(P(0, 6), 8, 0));
    EXPECT_TRUE(OnCell(P(0, 2), 3, 0));
    m_pBall->SetOwner(nullptr);
    m_pCard->Update();
    EXPECT_TRUE(OnCell(P(0, 6), 6, 5));
    EXPECT_EQ(m_pCard->GetLeftWingPlayer(), nullptr);

    // Out of possession nothing is applied.
    SetDepth(9, -20.0f);
    m_pCamp->m_pPossessionTeam = Team(1);
    m_pCard->Update();
    EXPECT_TRUE(OnCell(P(0, 9), 9, 5));
}

TEST_F(QvSidePlayCardTest, LosingTheBallRestoresTheCellsInThatFrame)
{
    m_pCard->Update();
    ASSERT_NE(m_pCard->GetTargetPlayer(), nullptr);
    m_pCard->MarkAdvanced(m_pCard->GetTargetPlayer());
    const CQvSoccerPlayer* winger = m_pCard->GetTargetPlayer();
    ASSERT_FALSE(OnCell(winger, winger->m_iAgentId, 5));
    // A rival takes the ball: the pitch's frame restores team 0's wings.
    m_pBall->SetOwner(P(1, 8));
    m_pCamp->Update(1.0f / 60.0f);
    EXPECT_EQ(m_pCamp->m_pPossessionTeam, Team(1));
    for (int i : {1, 2, 5, 6, 8, 9})
        EXPECT_TRUE(OnCell(P(0, i), static_cast<uint32_t>(i), 5)) << i;
    EXPECT_EQ(m_pCard->GetLeftWingPlayer(), nullptr);
    EXPECT_EQ(m_pCard->GetTargetPlayer(), nullptr);
    EXPECT_TRUE(m_pCard->IsRightAdvanced());
    EXPECT_EQ(m_pCard->GetRightWing().size(), 3u);
}

TEST_F(QvSidePlayCardTest, EndingTheCardRestoresCellsAndRoles)
{
    m_pCard->Update();
    ASSERT_NE(m_pCard->GetLeftWingPlayer(), nullptr);
    Team(0)->DeactivateCard(CARD_SIDE_PLAY);
    EXPECT_FALSE(Team(0)->m_bSidePlayCardFlag);
    for (int i : {1, 2, 5, 6, 8, 9})
    {
        EXPECT_TRUE(OnCell(P(0, i), static_cast<uint32_t>(i), 5)) << i;
        EXPECT_EQ(P(0, i)->m_iRol, 100 + i);
    }
    EXPECT_TRUE(m_pCard->GetLeftWing().empty());
    EXPECT_EQ(m_pCard->GetTargetPlayer(), nullptr);
    EXPECT_EQ(Team(0)->GetActiveSidePlayCard(), nullptr);
    // Played again, it sets itself up afresh.
    Team(0)->ActivateCard(CARD_SIDE_PLAY);
    m_pCard->Update();
    EXPECT_EQ(m_pCard->GetLeftWing().size(), 3u);
}

TEST_F(QvSidePlayCardTest, AChosenPlayerInTheCentralBandIsReported)
{
    m_pCard->Update();
    CQvSoccerPlayer* chosen = m_pCard->GetLeftWingPlayer();
    ASSERT_NE(chosen, nullptr);
    EXPECT_FALSE(m_pCard->IsChosenPlayerInCentralBand(chosen));
    Put(chosen, CQvEVector3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(m_pCard->IsChosenPlayerInCentralBand(chosen));
    EXPECT_FALSE(m_pCard->IsChosenPlayerInCentralBand(P(0, 7)));
    EXPECT_FALSE(m_pCard->IsChosenPlayerInCentralBand(nullptr));
}

} // namespace
