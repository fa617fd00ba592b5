// The team's set-piece helpers on the match fakes: who takes a kick, the
// push out of the ball's radius, the designated player's spot, the cross of
// a taker from the wrong wing and the spreading of restart spots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "club/QvnJugador.h"
#include "match/MatchFakes.h"
#include "match/team/QvSetPieceSupport.h"

namespace {
float Distance(const CQvEVector3& a, const CQvEVector3& b) { return (a - b).Length(); }
} // namespace

using QvSoccerTeamSetPieceTest = SetPieceFixture;

TEST_F(QvSoccerTeamSetPieceTest, ATakerIsPickedByDemarcationThenByRecordThenAnyOutfieldPlayer)
{
    CQvSoccerTeam* team = Team(0);
    TQvEDArray<E_DEMARCACION> a, b;
    a.Append(QVN_DEMARCACION_LATERALIZQUIERDO);
    b.Append(QVN_DEMARCACION_EXTREMODERECHO);
    // By his demarcation: list a for mode 0.
    EXPECT_EQ(team->PickPlayerByDemarcaciones(0, a, b, nullptr), Player(0, 2));
    // Nobody plays Extremo DCHO: the records' slots, slot 0 of everyone before slot 1.
    for (int i = 0; i < 11; ++i)
        std::fill(std::begin(Player(0, i)->m_pJugador->m_aDemarcaciones),
                  std::end(Player(0, i)->m_pJugador->m_aDemarcaciones), 0);
    Player(0, 7)->m_pJugador->m_aDemarcaciones[1] = QVN_DEMARCACION_EXTREMODERECHO;
    Player(0, 9)->m_pJugador->m_aDemarcaciones[0] = QVN_DEMARCACION_EXTREMODERECHO;
    EXPECT_EQ(team->PickPlayerByDemarcaciones(1, a, b, nullptr), Player(0, 9));
    EXPECT_EQ(team->PickPlayerByDemarcaciones(1, a, b, Player(0, 9)), Player(0, 7));
    // Any other mode: the first outfield player but the excluded one.
    EXPECT_EQ(team->PickPlayerByDemarcaciones(2, a, b, Player(0, 1)), Player(0, 2));
    ShortenTo(0, 1);
    EXPECT_EQ(team->PickPlayerByDemarcaciones(2, a, b, nullptr), nullptr) << "a keeper alone takes nothing";
}

TEST_F(QvSoccerTeamSetPieceTest, TheMostAdvancedPlayerIsDrawnAmongTheFrontOnes)
{
    CQvSoccerTeam* team = Team(0);
    Demarcations(0, {1, 2, 2, 2, 2});
    Player(0, 1)->m_uGridColumn = 3;
    Player(0, 2)->m_uGridColumn = 7;
    Player(0, 3)->m_uGridColumn = 7;
    Player(0, 4)->m_uGridColumn = 5;
    for (uint32_t seed = 1; seed < 20; ++seed)
    {
        Seed(seed);
        const CQvSoccerPlayer* p = team->PickMostAdvanced(team->m_tPlayers, 2);
        EXPECT_TRUE(p == Player(0, 2) || p == Player(0, 3));
    }
    EXPECT_EQ(team->PickMostAdvanced(team->m_tPlayers, 1), Player(0, 0));
    EXPECT_EQ(team->PickMostAdvanced(team->m_tPlayers, 0x800), nullptr);
}

TEST_F(QvSoccerTeamSetPieceTest, PlayersInsideTheRadiusArePushedTowardsTheirOwnGoal)
{
    // The visitors defend +z: pushed to larger z, one metre beyond the circle.
    CQvSoccerTeam* team = Team(1);
    const CQvEVector3 ball(0.0f, 0.0f, 10.0f);
    Player(1, 1)->m_tSetPiecePosition = CQvEVector3(0.0f, 0.0f, 12.0f);
    Player(1, 2)->m_tSetPiecePosition = CQvEVector3(6.0f, 0.0f, 9.0f);
    Player(1, 3)->m_tSetPiecePosition = CQvEVector3(0.0f, 0.0f, 11.0f);
    Player(1, 4)->m_tSetPiecePosition = CQvEVector3(0.0f, 0.0f, 30.0f);
    // Near the goal line the push ends inside the pitch.
    Player(1, 5)->m_tSetPiecePosition = CQvEVector3(0.0f, 0.0f, 50.0f);
    SPlayerList excluded;
    excluded.Add(Player(1, 3));
    team->PushOutOfBallRadius(excluded, ball, 9.15f, true);
    EXPECT_NEAR(Player(1, 1)->m_tSetPiecePosition.z, 10.0f + 9.15f + 1.0f, 1e-4f);
    EXPECT_NEAR(Player(1, 2)->m_tSetPiecePosition.z, 10.0f + std::sqrt(9.15f * 9.15f - 36.0f) + 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Player(1, 2)->m_tSetPiecePosition.x, 6.0f);
    EXPECT_FLOAT_EQ(Player(1, 3)->m_tSetPiecePosition.z, 11.0f) << "excluded";
    EXPECT_FLOAT_EQ(Player(1, 4)->m_tSetPiecePosition.z, 30.0f) << "outside the circle";
    EXPECT_NE(Player(1, 1)->GetPosition().z, Player(1, 1)->m_tSetPiecePosition.z) << "models kept";

    const CQvEVector3 nearLine(0.0f, 0.0f, 48.0f);
    team->PushOutOfBallRadius(SPlayerList(), nearLine, 9.15f, false);
    EXPECT_FLOAT_EQ(Player(1, 5)->m_tSetPiecePosition.z, 52.45f - 0.5f);
    EXPECT_FLOAT_EQ(Player(1, 5)->GetPosition().z, 52.45f - 0.5f) << "teleported";
}

TEST_F(QvSoccerTeamSetPieceTest, TheDesignatedPlayerGetsTheBestOfFewSpotsAndDisplacesTheOccupant)
{
    // The visitors attack side 1's goal at negative z: the corner tables are the home half's.
    CQvSoccerTeam* team = Team(1);
    SetDeadBallTable(Side(0), 0,
                     {{0x100, true, 0.0f, -45.0f}, {0x2000, true, 8.0f, -40.0f}, {0x10, false, 0.0f, -48.0f}});
    CQvSoccerPlayer* taker = Player(1, 1);
    taker->m_tSetPiecePosition = CQvEVector3(29.8f, 0.0f, -52.1f);
    // Two spots only: he still gets the one nearer the goal.
    team->PlaceDesignatedOnBestSpot(E_TIPO_LANZAMIENTO_CORNERIZQ, taker, taker, CQvEVector3(29.8f, 0.0f, -52.1f), false,
                                    Player(1, 7));
    EXPECT_FLOAT_EQ(Player(1, 7)->m_tSetPiecePosition.z, -45.0f);
    EXPECT_TRUE(Player(1, 7)->m_bSetPiecePlaced);

    // The nearest spot to the point.
    team->PlaceDesignatedOnNearestSpot(E_TIPO_LANZAMIENTO_CORNERIZQ, taker, false, CQvEVector3(9.0f, 0.0f, -39.0f),
                                       Player(1, 8));
    EXPECT_FLOAT_EQ(Player(1, 8)->m_tSetPiecePosition.x, 8.0f);

    // The pitch manager's designated player claims the spot nearest the goal from its occupant.
    TQvEDArray<CQvDeadBallPosition>& table = Side(0).GetTable(0);
    qvsetpiece::TakeSpot(table[0], Player(1, 10));
    m_pCamp->m_pDesignatedPlayer = Player(1, 9);
    TQvEDArray<CQvDeadBallPosition*> spots;
    spots.Append(&table[0]);
    spots.Append(&table[1]);
    team->ClaimBestSpotForDesignated(spots, CQvEVector3(10.0f, 0.0f, -30.0f), taker, CQvEVector3(10.0f, 0.0f, -30.0f));
    EXPECT_EQ(table[0].m_pPlayer, Player(1, 9));
    EXPECT_FLOAT_EQ(Player(1, 9)->m_tSetPiecePosition.z, -45.0f);
    EXPECT_TRUE(Player(1, 10)->m_bSetPiecePlaced) << "the occupant goes elsewhere";
    m_pCamp->m_pDesignatedPlayer = nullptr;
}

TEST_F(QvSoccerTeamSetPieceTest, ACrossFromTheWrongWingGoesAstrayByThePassRating)
{
    CQvSoccerTeam* team = Team(0);
    CQvSoccerPlayer* taker = Player(0, 3);
    struct Case
    {
        int32_t first;
        int32_t kind;
        bool opposite;
    };
    const Case cases[] = {
        {QVN_DEMARCACION_CENTRALIZQUIERDO, E_TIPO_LANZAMIENTO_CORNERDER, true},
        {QVN_DEMARCACION_LATERALDERECHO, E_TIPO_LANZAMIENTO_FALTADER, false},
        {QVN_DEMARCACION_EXTREMODERECHO, E_TIPO_LANZAMIENTO_CORNERIZQ, true},
        {QVN_DEMARCACION_DELANTEROCENTRO, E_TIPO_LANZAMIENTO_CORNERDER, false},
        {QVN_DEMARCACION_CENTRALIZQUIERDO, E_TIPO_LANZAMIENTO_FALTADIRECTA, false},
    };
    for (const Case& c : cases)
    {
        taker->m_pJugador->m_aDemarcaciones[0] = c.first;
        EXPECT_EQ(team->IsOppositeWingTaker(taker, c.kind), c.opposite) << c.first << " " << c.kind;
    }
    // A perfect passer only has the target clamped into the pitch.
    CQvEVector3 target(31.0f, 0.0f, 51.0f);
    taker->m_fPase = 0.95f;
    team->ApplySetPieceCrossError(taker, target, E_TIPO_LANZAMIENTO_CORNERIZQ);
    EXPECT_FLOAT_EQ(target.x, 29.0f);
    EXPECT_FLOAT_EQ(target.z, 51.0f);
    // A poor one misses by 7 across towards the first post and 3 along.
    target = CQvEVector3(0.0f, 0.0f, 40.0f);
    taker->m_fPase = 0.3f;
    team->ApplySetPieceCrossError(taker, target, E_TIPO_LANZAMIENTO_CORNERIZQ);
    const CQvGoal* goal = Team(0)->m_pRivalGoal;
    EXPECT_NEAR(std::fabs(target.x), 7.0f, 1e-4f);
    EXPECT_EQ(target.x > 0.0f, qvsetpiece::FirstPost(goal).x > qvsetpiece::SecondPost(goal).x);
    EXPECT_NEAR(std::fabs(target.z - 40.0f), 3.0f, 1e-4f);
}

TEST_F(QvSoccerTeamSetPieceTest, RestartSpotsAreSpreadApartButFixedAndSharedSpotsStay)
{
    CQvSoccerTeam* team = Team(1);
    for (int i = 0; i < 11; ++i)
        Player(1, i)->m_tSetPiecePosition = CQvEVector3(-20.0f + 4.0f * static_cast<float>(i), 0.0f, 30.0f);
    Player(1, 1)->m_tSetPiecePosition = CQvEVector3(0.0f, 0.0f, 10.0f);
    Player(1, 2)->m_tSetPiecePosition = CQvEVector3(4.9f, 0.0f, 10.0f);
    Player(1, 3)->m_tSetPiecePosition = CQvEVector3(0.0f, 0.0f, 10.0f);
    SPlayerList fixed;
    fixed.Add(Player(1, 1));
    team->SpreadRestartSpots(fixed, 5.0f);
    EXPECT_FLOAT_EQ(Player(1, 1)->m_tSetPiecePosition.x, 0.0f);
    EXPECT_FLOAT_EQ(Player(1, 3)->m_tSetPiecePosition.x, 0.0f) << "the very same spot stays";
    // 4.9 from the fixed spot: moved in 2 m steps towards the nearer touchline.
    const CQvEVector3 moved = Player(1, 2)->m_tSetPiecePosition;
    EXPECT_FLOAT_EQ(moved.z, 10.0f);
    EXPECT_NEAR(std::remainder(moved.x - 4.9f, 2.0f), 0.0f, 1e-4f);
    EXPECT_GT(moved.x, 4.9f);
    EXPECT_GE(Distance(moved, CQvEVector3(0.0f, 0.0f, 10.0f)), 5.0f);
}
