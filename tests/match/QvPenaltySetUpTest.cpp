// The penalty placement: the two penalty tables the pitch builds, the spots
// filled from both teams, the line 5 m outside the area, and the shoot-out's
// scatter around the centre circle.
#include <gtest/gtest.h>

#include <cmath>

#include "match/MatchFakes.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"

namespace {

const CQvDeadBallPosition* FindAt(const TQvEDArray<CQvDeadBallPosition>& table, float x, float z)
{
    for (const CQvDeadBallPosition& spot : table)
        if (std::fabs(spot.m_vPosition.x - x) < 1e-4f && std::fabs(spot.m_vPosition.z - z) < 1e-4f)
            return &spot;
    return nullptr;
}
} // namespace

TEST(QvPenaltySetUpTest, TheTablesHold21SpotsClearOfThePenaltySpotMirroredAndSortedByTheirDistanceFromTheAxis)
{
    CQvCamp camp;
    const CQvEVector3 kSpot(0.0f, 0.0f, camp.GetGoal(0)->GetPosition().z * 0.79f);
    TQvEDArray<CQvDeadBallPosition>& side0 = camp.m_aSides[0].GetTable(CQvCampSide::kPenaltyTable);
    TQvEDArray<CQvDeadBallPosition>& side1 = camp.m_aSides[1].GetTable(CQvCampSide::kPenaltyTable);
    ASSERT_EQ(side0.count, 21u);
    ASSERT_EQ(side1.count, 21u);
    int attacking = 0;
    for (uint32_t i = 0; i < side0.count; ++i)
    {
        const CQvDeadBallPosition& spot = side0[i];
        EXPECT_GE((spot.m_vPosition - kSpot).Length(), 9.35f - 1e-4f) << i;
        EXPECT_LT(spot.m_vPosition.z, 52.45f - 16.0f) << "outside the area";
        EXPECT_FALSE(spot.m_bTaken);
        EXPECT_EQ(spot.m_pPlayer, nullptr);
        attacking += spot.m_bAttacking ? 1 : 0;
        if (i > 0)
        {
            EXPECT_LE(std::fabs(side0[i - 1].m_vPosition.x), std::fabs(spot.m_vPosition.x));
            EXPECT_LE(std::fabs(side1[i - 1].m_vPosition.x), std::fabs(side1[i].m_vPosition.x));
        }
        // Side 1's spot is the same spot across the centre line.
        const CQvDeadBallPosition* mirrored = FindAt(side1, spot.m_vPosition.x, -spot.m_vPosition.z);
        ASSERT_NE(mirrored, nullptr) << i;
        EXPECT_EQ(mirrored->m_bAttacking, spot.m_bAttacking);
    }
    // Rows of 4, 13 and 4: even, even and odd places attack.
    EXPECT_EQ(attacking, 2 + 7 + 2);
    // The roles change places: side 0's first spot (left winger) is side 1's right winger.
    const CQvDeadBallPosition* leftWinger = nullptr;
    for (const CQvDeadBallPosition& spot : side0)
        if (spot.m_iRoleMask == 8192)
            leftWinger = &spot;
    ASSERT_NE(leftWinger, nullptr);
    const CQvDeadBallPosition* across = FindAt(side1, leftWinger->m_vPosition.x, -leftWinger->m_vPosition.z);
    ASSERT_NE(across, nullptr);
    EXPECT_EQ(across->m_iRoleMask, 2048);
    // Spots that stood within 9.35 m were pushed to exactly that distance.
    int pushed = 0;
    for (const CQvDeadBallPosition& spot : side0)
        if (std::fabs((spot.m_vPosition - kSpot).Length() - 9.35f) < 1e-3f)
            ++pushed;
    EXPECT_GT(pushed, 0);
}

TEST(QvPenaltySetUpTest, TheTableOrderKeepsEqualDistancesInTheirBuildOrder)
{
    TQvEDArray<CQvDeadBallPosition> spots;
    for (int i = 0; i < 4; ++i)
    {
        CQvDeadBallPosition spot;
        spot.m_vPosition = CQvEVector3(i % 2 ? 2.0f : -2.0f, 0.0f, static_cast<float>(i));
        spots.Append(spot);
    }
    EXPECT_EQ(ComparePositionAbsX(spots[0], spots[1]), 0);
    EXPECT_EQ(ComparePositionAbsX(spots[0], CQvDeadBallPosition()), 1);
    EXPECT_EQ(ComparePositionAbsX(CQvDeadBallPosition(), spots[0]), -1);
}

// The home team (0) defends side 1 at negative z and takes the penalties at side 0's goal.
class QvPenaltySetUpLineTest : public MatchStatesFixture
{
protected:
    void SetUp() override
    {
        MatchStatesFixture::SetUp();
        StartPlaying();
        LineUp(2.0f, 10.0f);
    }
};

TEST_F(QvPenaltySetUpLineTest, OnlyPlayersLessThanThreeMetresBeyondTheLineAreMovedFiveToSevenMetres)
{
    // The line lies 5 m outside side 0's area, towards the takers' own goal.
    const float line = m_pCamp->m_aSides[0].GetPenaltyAreaCornerA().z - 5.0f;
    struct Case
    {
        float z;
        bool moved;
    };
    const Case cases[] = {
        {10.0f, false}, {line - 3.05f, false}, {line - 2.9f, true}, {line + 1.0f, true}, {50.0f, true}};
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed <= 5; ++seed)
        {
            g_RandomState = seed * 31u;
            FakePlayer* player = Player(1, 4);
            player->m_tPosition = CQvEVector3(5.0f, 0.0f, c.z);
            m_pCamp->KeepBeyondPenaltyLine(player, Player(0, 10), line);
            const float z = player->m_tSetPiecePosition.z;
            if (c.moved)
            {
                EXPECT_GE(line - z, 5.0f - 1e-4f) << c.z;
                EXPECT_LE(line - z, 7.0f + 1e-4f) << c.z;
            }
            else
                EXPECT_FLOAT_EQ(z, c.z);
        }
}

TEST_F(QvPenaltySetUpLineTest, AMatchPenaltyFillsSpotsFromBothTeamsAndKeepsEveryoneBehindTheLine)
{
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i)
            Player(t, i)->m_tPosition = CQvEVector3(2.0f * static_cast<float>(i) - 10.0f, 0.0f, 38.0f);
    Player(1, 6)->m_bLineRuleExempt = true;
    FakePlayer* taker = Player(0, 10);
    m_pCamp->SetUpPenalty(taker);
    const float line = m_pCamp->m_aSides[0].GetPenaltyAreaCornerA().z - 5.0f;
    const TQvEDArray<CQvDeadBallPosition>& table = m_pCamp->m_aSides[0].GetTable(CQvCampSide::kPenaltyTable);
    int taken = 0;
    for (const CQvDeadBallPosition& spot : table)
        if (spot.m_bTaken)
        {
            ++taken;
            ASSERT_NE(spot.m_pPlayer, nullptr);
            EXPECT_NE(spot.m_pPlayer, taker);
            EXPECT_EQ(spot.m_pPlayer->m_pTeam == Team(0), spot.m_bAttacking);
        }
    // Four attackers (without keeper, defenders, holder and the taker) and
    // seven defenders (without keeper, playmaker and forwards).
    EXPECT_EQ(taken, 4 + 7);
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i)
        {
            const float z = Player(t, i)->m_tSetPiecePosition.z;
            // Exempt from the line: no destination, so the placement leaves him where he stands.
            if (t == 1 && i == 6)
                EXPECT_FALSE(Player(t, i)->m_bSetPiecePlaced);
            else
                EXPECT_LE(z, line - 5.0f + 1e-4f) << t << " " << i;
        }
}

TEST_F(QvPenaltySetUpLineTest, AShootOutScattersEverybodyAroundTheCentreCircleAndLeavesTheTableAlone)
{
    m_tSim.m_iPeriod = 4;
    m_pCamp->m_aSides[0].GetTable(CQvCampSide::kPenaltyTable)[0].m_bTaken = true;
    m_pCamp->SetUpPenalty(Player(0, 10));
    float farthest = 0.0f;
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i)
        {
            const CQvEVector3 at = Player(t, i)->m_tSetPiecePosition;
            EXPECT_EQ(at.y, 0.0f);
            EXPECT_LE(at.Length(), 9.35f + 1e-4f);
            farthest = std::max(farthest, at.Length());
        }
    EXPECT_GT(farthest, 3.0f) << "a scatter, not a heap";
    EXPECT_TRUE(m_pCamp->m_aSides[0].GetTable(CQvCampSide::kPenaltyTable)[0].m_bTaken);
}
