// Free kicks at the home goal (negative z): the direct kick's wall by zone
// and angle, its defending block and attackers, the indirect kick's kind,
// box attackers and defence, and the wide kick's wall and second taker.
#include <gtest/gtest.h>

#include <cmath>

#include "club/QvnJugador.h"
#include "match/MatchFakes.h"
#include "match/team/QvSetPieceSupport.h"

namespace {
float GroundDistance(const CQvEVector3& a, const CQvEVector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
} // namespace

class QvSoccerTeamFreeKickTest : public SetPieceFixture
{
protected:
    CQvSoccerTeam* Home() { return Team(0); }
    CQvSoccerTeam* Away() { return Team(1); }
    void ClearBoth()
    {
        Home()->ClearSetPiecePlacement();
        Away()->ClearSetPiecePlacement();
    }
};

TEST_F(QvSoccerTeamFreeKickTest, TheWallGrowsWithTheZoneAndTheAngleAtTheNearPost)
{
    struct Case
    {
        CQvEVector3 ball;
        int32_t size;
    };
    const Case cases[] = {
        {CQvEVector3(-17.0f, 0.0f, -33.0f), 2}, // the box at the edge of the area
        {CQvEVector3(10.0f, 0.0f, -30.0f), 3},  // a wide band
        {CQvEVector3(-10.0f, 0.0f, -28.0f), 3}, // the other one
        {CQvEVector3(0.0f, 0.0f, -30.0f), 4},   // the central band, 81 degrees at the post
        {CQvEVector3(-3.66f, 0.0f, -30.0f), 5}, // straight out from the near post
        {CQvEVector3(25.0f, 0.0f, -30.0f), 0},  // none of them
    };
    for (const Case& c : cases)
    {
        ClearBoth();
        SPlayerList wall;
        CQvEVector3 centre;
        Home()->BuildDirectFreeKickWall(wall, Player(1, 10), c.ball, centre);
        ASSERT_EQ(wall.Size(), c.size) << c.ball.x;
        EXPECT_NEAR(GroundDistance(centre, c.ball), 9.0f, 1e-4f);
        for (int32_t i = 0; i < wall.Size(); ++i)
        {
            EXPECT_NE(wall.m_arrPlayers[i], Player(0, 0)) << "never the keeper";
            EXPECT_NEAR(GroundDistance(wall.m_arrPlayers[i]->m_tSetPiecePosition, centre), 0.7f * i, 1e-4f);
        }
    }
}

TEST_F(QvSoccerTeamFreeKickTest, TheBlockStartsAtTheWallAndTheAttackersFillIt)
{
    const CQvEVector3 ball(0.0f, 0.0f, -30.0f);
    const CQvEVector3 farCorner = Side(0).GetPenaltyAreaCornerA();
    for (uint32_t seed = 1; seed <= 8; ++seed)
    {
        Seed(seed);
        ClearBoth();
        SPlayerList wall;
        CQvEVector3 centre;
        Home()->BuildDirectFreeKickWall(wall, Player(1, 10), ball, centre);
        SZona block;
        CQvSoccerPlayer* handed = nullptr;
        Home()->PlaceDefendersForDirectFreeKick(block, Player(1, 10), ball, wall, centre, handed);
        ASSERT_NE(handed, nullptr);
        EXPECT_FALSE(handed->m_bSetPiecePlaced) << "the attackers place him";
        // Along the wall line: 2.5 to 4 past the centre, 0.5 to 3 short of the far corner.
        EXPECT_FLOAT_EQ(block.m_avCorners[0].z, centre.z);
        const float nearEnd = GroundDistance(block.m_avCorners[0], centre);
        EXPECT_GE(nearEnd, 2.5f - 1e-4f);
        EXPECT_LE(nearEnd, 4.0f + 1e-4f);
        const float farEnd = std::fabs(block.m_avCorners[1].x - farCorner.x);
        EXPECT_GE(farEnd, 0.5f - 1e-4f);
        EXPECT_LE(farEnd, 3.0f + 1e-4f);
        // Towards the ball (positive z for the home side) by 2 to 3.
        const float reach = block.m_avCorners[2].z - block.m_avCorners[0].z;
        EXPECT_GE(reach, 2.0f - 1e-4f);
        EXPECT_LE(reach, 3.0f + 1e-4f);
        // The keeper 2.5 from the far post towards the near one, a metre out.
        const CQvEVector3 keeper = Player(0, 0)->m_tSetPiecePosition;
        EXPECT_NEAR(keeper.x, -3.66f + 2.5f, 1e-3f);
        EXPECT_NEAR(keeper.z, Home()->m_pOwnGoal->GetPosition().z + 1.0f, 1e-3f);
        // The others between the block line and the wall line.
        for (int i = 1; i < 11; ++i)
        {
            const CQvSoccerPlayer* p = Player(0, i);
            if (p == handed || wall.Contains(p))
                continue;
            ASSERT_TRUE(p->m_bSetPiecePlaced) << i;
        }

        Away()->PlaceAttackersForDirectFreeKick(block, Player(1, 10), Player(1, 9), handed, centre, ball,
                                                wall.Size() != 2);
        const float second = GroundDistance(Player(1, 9)->m_tSetPiecePosition, ball);
        EXPECT_GE(second, 2.5f - 1e-4f);
        EXPECT_LE(second, 3.0f + 1e-4f);
        EXPECT_TRUE(handed->m_bSetPiecePlaced);
        EXPECT_GE(GroundDistance(handed->m_tSetPiecePosition, ball), 9.0f - 1e-3f);
        for (int i = 0; i < 9; ++i)
        {
            ASSERT_TRUE(Player(1, i)->m_bSetPiecePlaced) << i;
            EXPECT_TRUE(std::isfinite(Player(1, i)->m_tSetPiecePosition.z));
        }
        EXPECT_FALSE(Player(1, 10)->m_bSetPiecePlaced) << "the taker is the kick-off state's";
    }
}

TEST_F(QvSoccerTeamFreeKickTest, AnIndirectKickHasAtMostFourBoxAttackersAndTheUsersPlayerFirst)
{
    // A ball as far from both posts counts for the second post, for both teams.
    const CQvEVector3 ball(0.0f, 0.0f, -30.0f);
    EXPECT_EQ(CQvSoccerTeam::GetIndirectKind(Home()->m_pOwnGoal, ball), E_TIPO_LANZAMIENTO_FALTAIZQ);
    EXPECT_EQ(CQvSoccerTeam::GetIndirectKind(Away()->m_pRivalGoal, ball), E_TIPO_LANZAMIENTO_FALTAIZQ);
    EXPECT_EQ(CQvSoccerTeam::GetIndirectKind(Home()->m_pOwnGoal, CQvEVector3(-5.0f, 0.0f, -30.0f)),
              E_TIPO_LANZAMIENTO_FALTADER);

    for (int i = 0; i < 11; ++i)
        std::fill(std::begin(Player(1, i)->m_pJugador->m_aFlagsDemarcacion),
                  std::end(Player(1, i)->m_pJugador->m_aFlagsDemarcacion), true);
    Player(1, 4)->m_bSelected = true;
    ClearBoth();
    SPlayerList box;
    Away()->PlaceAttackersForIndirectFreeKick(box, ball, Player(1, 1), false);
    ASSERT_EQ(box.Size(), 4);
    EXPECT_FALSE(box.Contains(Player(1, 0)));
    const TQvEDArray<CQvEVector3>& targets = Side(0).m_arrWallLists[1];
    EXPECT_FLOAT_EQ(Player(1, 4)->m_tSetPiecePosition.x, targets[0].x) << "the user's player";
    int atTargets = 0;
    for (int32_t i = 0; i < box.Size(); ++i)
        for (uint32_t k = 1; k < 4; ++k)
            atTargets += GroundDistance(box.m_arrPlayers[i]->m_tSetPiecePosition, targets[k]) < 1e-4f ? 1 : 0;
    EXPECT_EQ(atTargets, 3) << "the box attackers start at the second target";
    // The others stand no nearer the goal line than the ball.
    for (int i = 0; i < 11; ++i)
        if (i != 1)
            EXPECT_TRUE(Player(1, i)->m_bSetPiecePlaced) << i;
    EXPECT_LE(Player(1, 0)->m_tSetPiecePosition.z, 52.45f);
    EXPECT_GE(Player(1, 0)->m_tSetPiecePosition.z, ball.z);
    Player(1, 4)->m_bSelected = false;

    CQvSoccerPlayer* wall = Home()->PlaceDefendersForIndirectFreeKick(ball, Player(1, 1), false);
    ASSERT_NE(wall, nullptr);
    EXPECT_NEAR(GroundDistance(wall->m_tSetPiecePosition, ball), 9.0f, 1e-4f);
    const CQvEVector3 nearest = Home()->m_pOwnGoal->GetNearestGoalPoint(ball);
    EXPECT_NEAR(GroundDistance(Player(0, 0)->m_tSetPiecePosition, nearest + CQvEVector3(0.0f, 0.0f, 2.0f)), 2.5f,
                1e-3f);
    // The table-placed defenders stand within 0.75 of their spots.
    for (const CQvDeadBallPosition& spot : Side(0).GetTable(10))
        if (spot.m_bTaken && spot.m_pPlayer)
            EXPECT_LE(GroundDistance(spot.m_pPlayer->m_tSetPiecePosition, spot.m_vPosition), 0.75f + 1e-4f);
}

TEST_F(QvSoccerTeamFreeKickTest, AWideKickHasATwoManWallAndTheSecondTakerBesideTheBall)
{
    SPlayerList wall;
    Home()->PlaceDefendersForWideFreeKick(wall, E_TIPO_LANZAMIENTO_FALTADER, Player(1, 7));
    ASSERT_EQ(wall.Size(), 2);
    // The top of the first priority list: the centre-forward and the left winger.
    EXPECT_EQ(wall.m_arrPlayers[0], Player(0, 10));
    EXPECT_EQ(wall.m_arrPlayers[1], Player(0, 9));
    EXPECT_FALSE(Player(0, 10)->m_bSetPiecePlaced);
    EXPECT_TRUE(Player(0, 0)->m_bSetPiecePlaced) << "the keeper's spot of the table";

    // A ball by the touchline: the second taker level with it, 4 to 4.5 along.
    for (uint32_t seed = 1; seed <= 4; ++seed)
    {
        Seed(seed);
        const CQvEVector3 ball(29.0f, 0.0f, -40.0f);
        Away()->PlaceAttackersForWideFreeKick(E_TIPO_LANZAMIENTO_FALTADER, ball, Player(1, 7), Player(1, 8));
        const CQvEVector3 second = Player(1, 8)->m_tSetPiecePosition;
        EXPECT_FLOAT_EQ(second.x, 29.0f);
        EXPECT_GE(second.z - ball.z, 4.0f - 1e-4f);
        EXPECT_LE(second.z - ball.z, 4.5f + 1e-4f);
        EXPECT_FALSE(Player(1, 7)->m_bSetPiecePlaced) << "the taker is the kick-off state's";
        for (int i = 0; i < 11; ++i)
            EXPECT_TRUE(i == 7 || Player(1, i)->m_bSetPiecePlaced) << i;
    }
    // In open field the point 2.5 beyond the ball stays inside.
    const CQvEVector3 inside(10.0f, 0.0f, -40.0f);
    Away()->PlaceAttackersForWideFreeKick(E_TIPO_LANZAMIENTO_FALTAIZQ, inside, Player(1, 7), Player(1, 8));
    EXPECT_NEAR(GroundDistance(Player(1, 8)->m_tSetPiecePosition, inside), 2.5f, 1e-4f);
}

TEST_F(QvSoccerTeamFreeKickTest, ShortSidesAndSmallTablesStillPlaceEveryoneOnThePitch)
{
    ShortenTo(0, 5);
    ShortenTo(1, 4);
    for (int t = 0; t < 12; ++t)
        SetDeadBallTable(Side(0), t, {{0x100, true, 1.0f, -45.0f}, {2, false, 2.0f, -50.0f}});
    const CQvEVector3 ball(-3.66f, 0.0f, -30.0f);
    auto onPitch = [](const CQvSoccerTeam* team) {
        for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
        {
            const CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i];
            const CQvEVector3 at = p->m_bSetPiecePlaced ? p->m_tSetPiecePosition : p->GetPosition();
            if (!std::isfinite(at.x) || !std::isfinite(at.z) || std::fabs(at.x) > 30.0f || std::fabs(at.z) > 52.45f)
                return false;
        }
        return true;
    };
    SPlayerList wall, box;
    CQvEVector3 centre;
    SZona block;
    CQvSoccerPlayer* handed = nullptr;
    Home()->BuildDirectFreeKickWall(wall, Player(1, 3), ball, centre);
    EXPECT_EQ(wall.Size(), 4) << "as many as there are outfield players";
    Home()->PlaceDefendersForDirectFreeKick(block, Player(1, 3), ball, wall, centre, handed);
    Away()->PlaceAttackersForDirectFreeKick(block, Player(1, 3), Player(1, 2), handed, centre, ball, true);
    EXPECT_TRUE(onPitch(Home()) && onPitch(Away()));
    for (bool crossing : {false, true})
    {
        ClearBoth();
        Away()->PlaceAttackersForIndirectFreeKick(box, ball, Player(1, 3), crossing);
        Home()->PlaceDefendersForIndirectFreeKick(ball, Player(1, 3), crossing);
        EXPECT_TRUE(onPitch(Home()) && onPitch(Away()));
    }
    Away()->PlaceAttackersForWideFreeKick(E_TIPO_LANZAMIENTO_FALTAIZQ, ball, Player(1, 3), Player(1, 2));
    Home()->PlaceDefendersForWideFreeKick(wall, E_TIPO_LANZAMIENTO_FALTAIZQ, Player(1, 3));
    Home()->FormWall(Home()->GetNearPostChoice(ball), wall, ball, 1.0f);
    for (int32_t kind : {4, 5})
    {
        Home()->PlaceDefendersForCornerZonal(kind, Player(1, 3), true);
        Away()->PlaceAttackersForCorner(kind, Player(1, 3));
        Away()->PlaceShortCornerReceiver(kind, Player(1, 3));
        Home()->PlaceDefendersForCornerIndividual(kind, Player(1, 3), Player(1, 2));
    }
    EXPECT_TRUE(onPitch(Home()) && onPitch(Away()));
    // Without any table at all nothing is read.
    for (int t = 0; t < 12; ++t)
        Side(0).GetTable(t).SetCount(0);
    Home()->PlaceDefendersForIndirectFreeKick(ball, Player(1, 3), false);
    Away()->PlaceAttackersForIndirectFreeKick(box, ball, Player(1, 3), false);
    Home()->PlaceDefendersForCornerIndividual(5, Player(1, 3), Player(1, 2));
    EXPECT_TRUE(onPitch(Home()) && onPitch(Away()));
}
