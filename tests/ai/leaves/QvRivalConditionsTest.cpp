#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ai/conditions/QvRivalConditions.h"
#include "ai/leaves/PlayerConditionFixture.h"
#include "match/player/QvSoccerPlayerQueries.h"

namespace {
const CQvEVector3 kOrigin(0.0f, 0.0f, 0.0f);
} // namespace

// Team 0 defends the positive-z goal and attacks towards negative z: "ahead"
// of one of its players is a smaller z.
class QvRivalConditionsTest : public PlayerConditionFixture
{
protected:
    // Every player of the team at that depth, spread across the pitch.
    void Line(int t, float z)
    {
        for (int i = 0; i < 11; ++i)
            Put(P(t, i), CQvEVector3(-27.0f + 5.0f * i, 0.0f, z));
    }
    CQvSoccerPlayer* Subject() { return P(0, 10); }
};

TEST_F(QvRivalConditionsTest, NearRivalsCountStrictlyWithinTheirRadiusAndTheKeeperOnlyForTheFirst)
{
    struct Case
    {
        int slot;
        float distance;
        bool any, outfield;
    };
    const Case cases[] = {
        {0, 15.0f, false, false}, {0, 14.9f, true, false}, {5, 15.0f, false, false}, {5, 14.9f, true, true}};
    for (const Case& c : cases)
    {
        Line(1, 50.0f);
        Put(Subject(), CQvEVector3(0.0f, 0.0f, 0.0f));
        Put(P(1, c.slot), CQvEVector3(0.0f, 0.0f, -c.distance));
        EXPECT_EQ(Holds("CQvHayRivalesCercaCondition", Subject()), c.any) << c.slot << " " << c.distance;
        EXPECT_EQ(Holds("CQvAlgunRivalMenosQuinceMetrosCondition", Subject()), c.outfield)
            << c.slot << " " << c.distance;
    }
}

TEST_F(QvRivalConditionsTest, TheRadiusConditionsReadTheirParameterAndAnEmptyRivalSideIsNeverNear)
{
    Line(1, 50.0f);
    Put(Subject(), kOrigin);
    Put(P(1, 4), CQvEVector3(5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Holds("CQvRivalesMuyCercaCondition", Subject(), {"7"}));
    EXPECT_FALSE(Holds("CQvRivalesMuyCercaCondition", Subject(), {"3"}));
    EXPECT_FALSE(Holds("CQvRivalesMuyCercaCondition", Subject(), {"5"}));
    EXPECT_TRUE(Holds("CQvAnyOppNearCondition", Subject(), {"15"}));
    EXPECT_FALSE(Holds("CQvAnyOppNearCondition", Subject(), {"5"}));
    // A rival side with nobody on the pitch.
    const int32_t count = Team(1)->m_tPlayers.m_iCount;
    Team(1)->m_tPlayers.m_iCount = 0;
    EXPECT_FALSE(Holds("CQvAnyOppNearCondition", Subject(), {"15"}));
    EXPECT_FALSE(Holds("CQvHayRivalesCercaCondition", Subject()));
    Team(1)->m_tPlayers.m_iCount = count;
}

TEST_F(QvRivalConditionsTest, TheSurveysSeeARivalBehindAndOneAheadAndKeepTheirAnswerForATenthOfASecond)
{
    Line(1, 50.0f);
    Put(Subject(), CQvEVector3(0.0f, 0.0f, 3.0f));
    Put(P(1, 3), CQvEVector3(0.0f, 0.0f, -1.0f)); // 4 m ahead
    Put(P(1, 4), CQvEVector3(0.0f, 0.0f, 7.0f));  // 4 m behind
    auto ahead = Make("CQvRivalesDelanteCercaLejosCondition", Subject());
    auto behind = Make("CQvRivalesDetrasCercaLejosCondition", Subject());
    auto close = Make("CQvRivalesCercaDetrasCondition", Subject());
    auto tick = [](const std::unique_ptr<PlayerConditionFixture::Leaf>& leaf) {
        return leaf->Tick("1", 0.0f) == myBT::STATUS_SUCCESS;
    };
    EXPECT_TRUE(tick(ahead));
    EXPECT_TRUE(tick(behind));
    EXPECT_TRUE(tick(close));
    EXPECT_EQ(Subject()->GetFrontScanResult().first, 5);
    EXPECT_EQ(Subject()->GetRearScanResult().first, 3);
    // The rivals go; the answers stand until the surveys are more than 0.1 s old.
    Line(1, 50.0f);
    SetNow(100.1f);
    EXPECT_TRUE(tick(ahead));
    EXPECT_TRUE(tick(behind));
    EXPECT_TRUE(tick(close));
    SetNow(100.15f);
    EXPECT_FALSE(tick(ahead));
    EXPECT_FALSE(tick(behind));
    EXPECT_FALSE(tick(close));
    // A rival 8 m behind is between the radii: behind, but not close behind.
    Put(P(1, 4), CQvEVector3(0.0f, 0.0f, 11.0f));
    SetNow(100.3f);
    EXPECT_TRUE(tick(behind));
    EXPECT_FALSE(tick(close));
}

TEST_F(QvRivalConditionsTest, RivalsBetweenHimAndTheGoalLineAreOutfieldersNearerItsFoot)
{
    struct Case
    {
        float subjectZ;
        int slot;
        float x, z;
        int count;
    };
    const Case cases[] = {
        {3.0f, 0, 0.0f, -30.0f, 0},    // the goalkeeper never counts
        {3.0f, 5, 0.0f, -30.0f, 1},    // straight ahead
        {3.0f, 5, 25.0f, -40.0f, 1},   // wide but nearer the foot
        {-40.0f, 5, 28.0f, -45.0f, 0}, // ahead yet farther from the foot than he is
        {3.0f, 5, 0.0f, 10.0f, 0},     // behind him
    };
    for (const Case& c : cases)
    {
        Line(1, 50.0f);
        Put(Subject(), CQvEVector3(0.0f, 0.0f, c.subjectZ));
        Put(P(1, c.slot), CQvEVector3(c.x, 0.0f, c.z));
        EXPECT_EQ(Subject()->CountRivalsCloserToGoalLine(), c.count) << c.slot << " " << c.x << " " << c.z;
        EXPECT_EQ(Holds("CQvNingunAdversarioEntreYoYLineaFondoCondition", Subject()), c.count == 0);
        EXPECT_EQ(Holds("CQvUnSoloAdversarioEntreYoYLineaFondoCondition", Subject()), c.count == 1);
    }
}

TEST_F(QvRivalConditionsTest, AnOutfieldRivalBehindHasGotPastHim)
{
    Line(1, -50.0f);
    Put(Subject(), CQvEVector3(0.0f, 0.0f, 3.0f));
    EXPECT_FALSE(Holds("CQvRivalMeHaSuperadoDefensaCondition", Subject()));
    Put(P(1, 0), CQvEVector3(0.0f, 0.0f, 20.0f));
    EXPECT_FALSE(Holds("CQvRivalMeHaSuperadoDefensaCondition", Subject()));
    Put(P(1, 7), CQvEVector3(0.0f, 0.0f, 20.0f));
    EXPECT_TRUE(Holds("CQvRivalMeHaSuperadoDefensaCondition", Subject()));
}

TEST_F(QvRivalConditionsTest, ARivalNearBothTheGoalAndHimBlocksTheWayButNotTheKeeper)
{
    Line(1, 50.0f);
    // 20 m from the goal centre at z = -52.45: D = 23 m.
    Put(Subject(), CQvEVector3(0.0f, 0.0f, -32.45f));
    EXPECT_TRUE(Holds("CQvNingunRivalHastaPorteriaSalvoPorteroCondition", Subject()));
    Put(P(1, 0), CQvEVector3(0.0f, 0.0f, -45.0f));
    EXPECT_TRUE(Holds("CQvNingunRivalHastaPorteriaSalvoPorteroCondition", Subject()));
    Put(P(1, 6), CQvEVector3(10.0f, 0.0f, -45.0f));
    EXPECT_FALSE(Holds("CQvNingunRivalHastaPorteriaSalvoPorteroCondition", Subject()));
    // Near the goal, but farther than D from him.
    Put(P(1, 6), CQvEVector3(22.0f, 0.0f, -52.0f));
    EXPECT_TRUE(Holds("CQvNingunRivalHastaPorteriaSalvoPorteroCondition", Subject()));
}

TEST_F(QvRivalConditionsTest, ARivalGoalSideOfTheBallInHisHomeZone)
{
    Line(1, -50.0f);
    CQvSoccerPlayer* back = P(0, 3);
    MakeRectangleZone(back->m_tZona, CQvEVector3(0.0f, 0.0f, 30.0f), 20.0f, 20.0f);
    Put(P(1, 10), CQvEVector3(0.0f, 0.0f, 10.0f));
    GiveBall(P(1, 10));
    EXPECT_FALSE(Holds("CQvRivalMasArribaBalonMiZonaCondition", back));
    // Nearer team 0's goal line than the ball, inside his zone.
    Put(P(1, 8), CQvEVector3(5.0f, 0.0f, 30.0f));
    EXPECT_TRUE(Holds("CQvRivalMasArribaBalonMiZonaCondition", back));
    // Outside his zone.
    Put(P(1, 8), CQvEVector3(25.0f, 0.0f, 30.0f));
    EXPECT_FALSE(Holds("CQvRivalMasArribaBalonMiZonaCondition", back));
}

TEST_F(QvRivalConditionsTest, RivalsAdvancingCountOnlyWhileHisSideHasNotGotTheBallAndTheAnswerIsKept)
{
    CQvSoccerPlayer* back = P(0, 3);
    P(1, 9)->m_bAdvancing = 1;
    GiveBall(P(0, 5));
    EXPECT_FALSE(Holds("CQvRivalAvanzaAMiPorteriaCondition", back));
    // His side last kicked the loose ball.
    KickedBall(kOrigin, CQvEVector3(0.0f, 0.0f, -5.0f), P(0, 5), nullptr, CQvKickDesc::kPass, 99.0f);
    SetNow(100.2f);
    EXPECT_FALSE(Holds("CQvRivalAvanzaAMiPorteriaCondition", back));
    // A rival kicked it: true, but only once the kept answer is older than 0.1 s.
    m_pBall->m_pKicker = P(1, 9);
    SetNow(100.25f);
    EXPECT_FALSE(Holds("CQvRivalAvanzaAMiPorteriaCondition", back));
    SetNow(100.35f);
    EXPECT_TRUE(Holds("CQvRivalAvanzaAMiPorteriaCondition", back));
    // The rival goalkeeper's mark does not count.
    P(1, 9)->m_bAdvancing = 0;
    P(1, 0)->m_bAdvancing = 1;
    SetNow(100.5f);
    EXPECT_FALSE(Holds("CQvRivalAvanzaAMiPorteriaCondition", back));
}

TEST_F(QvRivalConditionsTest, NumbersAroundHimAndInHisInitiationZone)
{
    // Deep in the rival half only their keeper is ahead of him, and nine
    // outfield team-mates are behind him.
    Put(Subject(), CQvEVector3(0.0f, 0.0f, -45.0f));
    EXPECT_FALSE(Holds("CQvLowerMatesOutnumberedCondition", Subject()));
    Line(1, -48.0f);
    EXPECT_TRUE(Holds("CQvLowerMatesOutnumberedCondition", Subject()));

    ASSERT_EQ(Team(0)->GetAreaOfPoint(CQvEVector3(0.0f, 0.0f, 40.0f)), 1);
    ASSERT_EQ(Team(0)->GetAreaOfPoint(CQvEVector3(0.0f, 0.0f, -30.0f)), 3);
    Line(0, -30.0f);
    Line(1, -30.0f);
    Put(P(0, 0), CQvEVector3(0.0f, 0.0f, 40.0f));
    for (int i = 1; i <= 4; ++i)
        Put(P(0, i), CQvEVector3(-15.0f + 6.0f * i, 0.0f, 40.0f));
    // Five rivals, their keeper among them, against four outfielders (the
    // asking one included, his keeper not).
    for (int i = 0; i <= 4; ++i)
        Put(P(1, i), CQvEVector3(-15.0f + 6.0f * i, 0.0f, 41.0f));
    EXPECT_TRUE(Holds("CQvMasRivalesQueCompanerosIniciacionCondition", P(0, 1)));
    Put(P(1, 4), CQvEVector3(0.0f, 0.0f, -30.0f));
    EXPECT_FALSE(Holds("CQvMasRivalesQueCompanerosIniciacionCondition", P(0, 1)));
}

TEST_F(QvRivalConditionsTest, AnOutfieldRivalRightAheadHoldsOnlyWhileHeIsNotBehindTheBall)
{
    Line(1, -50.0f);
    Put(Subject(), CQvEVector3(0.0f, 0.0f, 3.0f));
    Put(P(1, 7), CQvEVector3(0.0f, 0.0f, 1.0f));
    PlaceBall(CQvEVector3(0.0f, 0.11f, 5.0f));
    EXPECT_TRUE(Holds("CQvHayRivalPegadoAMiPosicionCondition", Subject()));
    // The ball ahead of him: he is behind it.
    PlaceBall(CQvEVector3(0.0f, 0.11f, -5.0f));
    EXPECT_FALSE(Holds("CQvHayRivalPegadoAMiPosicionCondition", Subject()));
    // The only rival within 3 m is the goalkeeper.
    PlaceBall(CQvEVector3(0.0f, 0.11f, 5.0f));
    Put(P(1, 7), CQvEVector3(0.0f, 0.0f, -40.0f));
    Put(P(1, 0), CQvEVector3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(Holds("CQvHayRivalPegadoAMiPosicionCondition", Subject()));
}

// Every condition of the rival, team-mate, reach and receiver families, with
// the parameters the trees give them.
class QvRivalConditionsThreadsTest : public QvRivalConditionsTest
{
};

TEST_F(QvRivalConditionsThreadsTest, TenTreesEvaluateEveryConditionOnOneFrozenState)
{
    struct Named
    {
        const char* name;
        std::vector<std::string> params;
    };
    const std::vector<Named> conditions = {
        {"CQvHayRivalesCercaCondition", {}},
        {"CQvAlgunRivalMenosQuinceMetrosCondition", {}},
        {"CQvRivalesMuyCercaCondition", {"7"}},
        {"CQvAnyOppNearCondition", {"15"}},
        {"CQvHayRivalPegadoAMiPosicionCondition", {}},
        {"CQvRivalesDelanteCercaLejosCondition", {}},
        {"CQvRivalesDetrasCercaLejosCondition", {}},
        {"CQvRivalesCercaDetrasCondition", {}},
        {"CQvNingunAdversarioEntreYoYLineaFondoCondition", {}},
        {"CQvUnSoloAdversarioEntreYoYLineaFondoCondition", {}},
        {"CQvRivalMeHaSuperadoDefensaCondition", {}},
        {"CQvNingunRivalHastaPorteriaSalvoPorteroCondition", {}},
        {"CQvRivalMasArribaBalonMiZonaCondition", {}},
        {"CQvRivalAvanzaAMiPorteriaCondition", {}},
        {"CQvLowerMatesOutnumberedCondition", {}},
        {"CQvMasRivalesQueCompanerosIniciacionCondition", {}},
        {"CQvMasCercanoAPoseedorMiEquipoCondition", {}},
        {"CQvMasCercanoBalonMiEquipoCondition", {}},
        {"CQvSoyDefensorMasCercanoBalonCondition", {}},
        {"CQvSoyUnoDeDosCompanerosMasCercaBalonCondition", {}},
        {"CQvUnoDeDosMasCercaBalonDefensivoCondition", {}},
        {"CQvMasRetrasadoMiEquipoCondition", {}},
        {"CQvEntreTresCompanerosMasRetrasadosCondition", {}},
        {"CQvHayAlgunCompaneroMasAtrasCondition", {}},
        {"CQvSoyElMasAdelantadoMiEquipoCondition", {}},
        {"CQvSoyElMasAdelantadoMiEquipoFutureCondition", {}},
        {"CQvCompaneroMasAdelantadoCercanoCondition", {}},
        {"CQvAlgunCompaneroCampoPropioCondition", {}},
        {"CQvUnSoloCompaneroCampoPropioCondition", {}},
        {"CQvAlgunCompaneroEnAreaContrariaCondition", {}},
        {"CQvHayCompaneroCercaPuntoPenaltiCondition", {}},
        {"CQvCentroAreaCubiertoCondition", {}},
        {"CQvBestDefensiveOrganizerToPassCondition", {}},
        {"CQvAlgunOtroCortarOponenteConBalonCondition", {}},
        {"CQvAlgunCompaneroYendoPorBalonCondition", {"1"}},
        {"CQvLlegoAntesQueBallPursuersCondition", {"1", "0"}},
        {"CQvLlegoAntesTodosSePreguntanCortarOppCondition", {"1", "0"}},
        {"CQvBalonInterceptableCondition", {}},
        {"CQvBalonAltoCercaHaciaJugadorCondition", {"17.5", "2", "1"}},
        {"CQvPuedoEntrarRivalConBalonCondition", {}},
        {"CQvPuedoLlegarAreaSinSerEntradoCondition", {}},
        {"CQvCompaneroCercaParaRemateCondition", {}},
        {"CQvCanPassCondition", {"0", "FLT_MAX", "1"}},
        {"CQvPaseInterceptableCondition", {}},
        {"CQvFilterPassableMatesCondition", {}},
        {"CQvLowPassCondition", {}},
        {"CQvBallThroughPointsCondition", {}},
        {"CQvPrueba1Condition", {}},
        {"CQvPruebaPasesRasosCondition", {}},
        {"CQvPruebaTiroAPuertaCondition", {}},
        {"CQvPruebaCorreccionPaseHuecoCondition", {}},
    };
    for (int t = 0; t < 2; ++t)
    {
        MakeRegistries(t);
        for (int i = 1; i <= 6; ++i)
        {
            Team(t)->m_pBallPursuers->Register(P(t, i), 99.8f);
            Team(t)->m_pCutOpponentAskers->Register(P(t, i), 99.8f);
        }
    }
    // A rival pass in flight over the middle of the pitch.
    KickedBall(CQvEVector3(3.0f, 1.5f, -8.0f), CQvEVector3(1.0f, 0.5f, 12.0f), P(1, 10), P(1, 8), CQvKickDesc::kPass,
               99.5f);
    P(1, 9)->m_bAdvancing = 1;
    // Each tree makes its own leaves: made on the main thread, as trees are.
    std::vector<CQvSoccerPlayer*> players;
    std::vector<std::vector<std::unique_ptr<Leaf>>> trees(10);
    for (int k = 0; k < 10; ++k)
    {
        players.push_back(P(k % 2, 1 + k / 2));
        for (const Named& c : conditions)
            trees[k].push_back(Make(c.name, players[k], c.params));
    }
    std::atomic<int32_t> ticks{0};
    std::vector<std::thread> threads;
    for (int k = 0; k < 10; ++k)
        threads.emplace_back([&, k] {
            for (int round = 0; round < 5; ++round)
                for (const auto& leaf : trees[k])
                    if (leaf)
                    {
                        const int32_t status = leaf->Tick("1", 1.0f / 60.0f);
                        if (status == myBT::STATUS_SUCCESS || status == myBT::STATUS_FAILURE)
                            ++ticks;
                    }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(ticks.load(), static_cast<int32_t>(10 * 5 * conditions.size()));
}
