// Corners on fixture dead-ball tables: the visitors attack the home goal at
// negative z, so every table is the home half's. Which table each marking
// setting reads, the attackers' spots and leftovers, the short corner's
// receiver and pressers, the markers goal-side of the attackers and the
// centre-forwards' exchange.
#include <gtest/gtest.h>

#include "match/MatchFakes.h"

namespace {
constexpr float kMark = 1.25f;
} // namespace

class QvSoccerTeamCornerTest : public SetPieceFixture
{
protected:
    CQvSoccerTeam* Home() { return Team(0); }
    CQvSoccerTeam* Away() { return Team(1); }
    CQvCampSide& Tables() { return Side(0); }
    CQvSoccerPlayer* Taker() { return Player(1, 2); }
};

TEST_F(QvSoccerTeamCornerTest, TheMarkingSettingChoosesTheTable)
{
    // Zonal: tables 2 to 5 by kind and length; the keeper's spot tells which.
    for (int t = 2; t <= 5; ++t)
        SetDeadBallTable(Tables(), t, {{1, false, static_cast<float>(t), -52.0f}});
    struct Case
    {
        int32_t kind;
        bool longCorner;
        float x;
    };
    const Case cases[] = {{5, true, 2.0f}, {4, true, 3.0f}, {5, false, 4.0f}, {4, false, 5.0f}};
    for (const Case& c : cases)
    {
        Home()->PlaceDefendersForCornerZonal(c.kind, Taker(), c.longCorner);
        EXPECT_FLOAT_EQ(Player(0, 0)->m_tSetPiecePosition.x, c.x) << c.kind << " " << c.longCorner;
    }
    // Man-marking: table 1 for a corner from the right, else table 0, for both teams.
    SetDeadBallTable(Tables(), 0, {{16, false, -6.0f, -50.0f}, {0x100, true, -7.0f, -46.0f}});
    SetDeadBallTable(Tables(), 1, {{16, false, 6.0f, -50.0f}, {0x100, true, 7.0f, -46.0f}});
    for (int32_t kind : {4, 5})
    {
        Away()->PlaceAttackersForCorner(kind, Taker());
        Home()->PlaceDefendersForCornerIndividual(kind, Taker(), nullptr);
        const float sign = kind == 5 ? 1.0f : -1.0f;
        EXPECT_FLOAT_EQ(Player(0, 3)->m_tSetPiecePosition.x, 6.0f * sign);
        EXPECT_FLOAT_EQ(Player(1, 10)->m_tSetPiecePosition.x, 7.0f * sign);
        EXPECT_TRUE(Player(1, 10)->m_bSetPieceMarked) << "the centre-forward's spot is marked by its defender";
    }
}

TEST_F(QvSoccerTeamCornerTest, AnAttackerWhoseSpotIsHeldTakesTheFirstFreeSpotAfterTheSort)
{
    Demarcations(1, {1, 2, 4, 16, 32, 0x4000, 0x200, 0x40, 0x400, 0x100, 0x100});
    SetDeadBallTable(Tables(), 1,
                     {{0x100, true, 0.0f, -47.0f},
                      {0x200, true, 1.0f, -40.0f},
                      {0x40, true, 2.0f, -46.0f},
                      {0x400, true, 3.0f, -46.0f},
                      {0x800, true, 4.0f, -45.0f},
                      {0x2000, true, 5.0f, -44.0f}});
    Away()->PlaceAttackersForCorner(E_TIPO_LANZAMIENTO_CORNERDER, Taker());
    EXPECT_FLOAT_EQ(Player(1, 9)->m_tSetPiecePosition.x, 0.0f);
    EXPECT_FLOAT_EQ(Player(1, 10)->m_tSetPiecePosition.x, 4.0f) << "the second centre-forward";
    EXPECT_TRUE(Player(1, 9)->m_bSetPieceMarked);
    EXPECT_TRUE(Player(1, 6)->m_bSetPieceMarked) << "the playmaker's spot";
    EXPECT_FALSE(Player(1, 7)->m_bSetPieceMarked);
    EXPECT_FALSE(Taker()->m_bSetPiecePlaced);
    EXPECT_FALSE(Tables().GetTable(1)[5].m_bTaken);
    // The keeper and one of each back line stay back; everybody but the taker is placed.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(Player(1, i)->m_bSetPiecePlaced, i != 2) << i;
}

TEST_F(QvSoccerTeamCornerTest, MarkersStandGoalSideAndTheBetterDefendingForwardEndsInTheArea)
{
    Demarcations(0, {1, 2, 4, 16, 32, 0x4000, 0x200, 0x40, 0x400, 0x100, 0x100});
    SetDeadBallTable(Tables(), 1,
                     {{2, false, 3.0f, -50.0f},
                      {4, false, -3.0f, -50.0f},
                      {16, false, 1.0f, -48.0f},
                      {32, false, -1.0f, -48.0f},
                      {0x200, false, 0.0f, -36.0f},
                      {0x40, false, 10.0f, -30.0f},
                      {0x1000, false, 0.0f, -44.0f},
                      {0x1000, false, 5.0f, -44.0f}});
    // Three unmarked attackers placed: a centre-forward in the area, two wingers outside.
    Demarcations(1, {1, 2, 4, 16, 32, 0x4000, 0x200, 0x40, 0x800, 0x100, 0x2000});
    const CQvEVector3 spots[3] = {CQvEVector3(0.0f, 0.0f, -45.0f), CQvEVector3(20.0f, 0.0f, -25.0f),
                                  CQvEVector3(-20.0f, 0.0f, -25.0f)};
    const int attackers[3] = {9, 10, 8};
    for (int k = 0; k < 3; ++k)
    {
        Player(1, attackers[k])->m_tSetPiecePosition = spots[k];
        Player(1, attackers[k])->m_bSetPiecePlaced = true;
    }
    Player(0, 9)->m_fDefensa = 0.5f;
    Player(0, 10)->m_fDefensa = 0.9f;
    Home()->PlaceDefendersForCornerIndividual(E_TIPO_LANZAMIENTO_CORNERDER, Taker(), nullptr);

    // The two forwards mark the forward and the left winger 1.25 m towards
    // their own goal; the better defender has moved into the area.
    EXPECT_EQ(Player(0, 10)->m_pSetPieceMarkTarget, Player(1, 9));
    EXPECT_FLOAT_EQ(Player(0, 10)->m_tSetPiecePosition.z, -45.0f - kMark);
    EXPECT_EQ(Player(0, 9)->m_pSetPieceMarkTarget, Player(1, 10));
    EXPECT_FLOAT_EQ(Player(0, 9)->m_tSetPiecePosition.x, 20.0f);
    EXPECT_FLOAT_EQ(Player(0, 9)->m_tSetPiecePosition.z, -25.0f - kMark);
    EXPECT_TRUE(Player(1, 9)->m_bSetPieceMarked);
    EXPECT_TRUE(Player(1, 10)->m_bSetPieceMarked);
    EXPECT_FALSE(Player(1, 8)->m_bSetPieceMarked) << "more attackers than free defenders";
    // Table spots: the back line on its own, the others in table order.
    EXPECT_FLOAT_EQ(Player(0, 3)->m_tSetPiecePosition.x, 1.0f);
    EXPECT_FLOAT_EQ(Player(0, 5)->m_tSetPiecePosition.x, 10.0f);
    EXPECT_FLOAT_EQ(Player(0, 8)->m_tSetPiecePosition.x, 5.0f);
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(Player(0, i)->m_bSetPiecePlaced) << i;
}

TEST_F(QvSoccerTeamCornerTest, AShortCornerHasAReceiverAndPressersAsFarAsTheDefendersGo)
{
    SetDeadBallTable(Tables(), 1, {{0x40, true, 10.0f, -40.0f}});
    SetDeadBallTable(Tables(), 4, {{4, false, 25.0f, -50.0f}, {0x400, false, 22.0f, -47.0f}});
    Away()->PlaceAttackersForCorner(E_TIPO_LANZAMIENTO_CORNERDER, Taker());
    ASSERT_TRUE(Player(1, 7)->m_bSetPiecePlaced);
    CQvSoccerPlayer* receiver = Away()->PlaceShortCornerReceiver(E_TIPO_LANZAMIENTO_CORNERDER, Taker());
    // The interior comes first of the receivers; his table spot is given up.
    ASSERT_EQ(receiver, Player(1, 7));
    EXPECT_FALSE(Tables().GetTable(1)[0].m_bTaken);
    const CQvEVector3 point = Tables().m_avCornerPoints[0];
    EXPECT_FLOAT_EQ(receiver->m_tSetPiecePosition.x, point.x);
    EXPECT_FLOAT_EQ(receiver->m_tDemarcacionPoint.z, point.z);

    Home()->PlaceDefendersForCornerIndividual(E_TIPO_LANZAMIENTO_CORNERDER, Taker(), receiver);
    // The left-hand group in its order: the left back presses the taker, the
    // left centre-back the receiver; both stand there at once.
    EXPECT_EQ(Player(0, 2)->m_pSetPieceMarkTarget, Taker());
    EXPECT_FLOAT_EQ(Player(0, 2)->GetPosition().x, 25.0f);
    EXPECT_EQ(Player(0, 3)->m_pSetPieceMarkTarget, receiver);
    EXPECT_FLOAT_EQ(Player(0, 3)->m_tSetPiecePosition.z, -47.0f);

    // With one outfield defender left he presses the taker and nobody the receiver.
    ShortenTo(0, 2);
    Home()->PlaceDefendersForCornerIndividual(E_TIPO_LANZAMIENTO_CORNERDER, Taker(), receiver);
    EXPECT_EQ(Player(0, 1)->m_pSetPieceMarkTarget, Taker());
    EXPECT_TRUE(Player(0, 0)->m_bSetPiecePlaced);
}
