#include <gtest/gtest.h>

#include <thread>

#include "ai/conditions/QvShootingConditions.h"
#include "ai/leaves/PlayLeafFixture.h"

// Team 0 attacks the goal at negative z; team 1 stands far behind the play
// unless a case places someone.
class QvShootingConditionsTest : public PlayLeafFixture
{
protected:
    void SetUp() override
    {
        PlayLeafFixture::SetUp();
        Clear(1);
        Put(P(1, 0), CQvEVector3(0.0f, 0.0f, -52.0f));
        m_pShooter = P(0, 10);
    }
    // How many of n decisions shoot from the point.
    int Shots(const CQvEVector3& at, int n)
    {
        Put(m_pShooter, at);
        int shots = 0;
        for (int i = 0; i < n; ++i)
            shots += CQvAnguloDeTiroCondition::Decide(m_pShooter, 1.0f / 60.0f) ? 1 : 0;
        return shots;
    }
    CQvSoccerPlayer* m_pShooter = nullptr;
};

TEST_F(QvShootingConditionsTest, TheShareOfShotsByPlaceAngleAndRivals)
{
    // Free inside the near zone: always.
    EXPECT_EQ(Shots(CQvEVector3(0.0f, 0.0f, -47.0f), 200), 200);
    // In the area outside the near zone with a wide enough angle: 7 in 100.
    const int inArea = Shots(CQvEVector3(4.0f, 0.0f, -38.0f), 2000);
    EXPECT_GT(inArea, 90);
    EXPECT_LT(inArea, 200);
    // A rival in the triangle there: 4 in 100.
    Put(P(1, 5), CQvEVector3(1.5f, 0.0f, -45.0f));
    const int blocked = Shots(CQvEVector3(4.0f, 0.0f, -38.0f), 2000);
    EXPECT_GT(blocked, 40);
    EXPECT_LT(blocked, 130);
    Put(P(1, 5), CQvEVector3(-28.0f, 0.0f, 51.0f));
    // An angle of 25 degrees or less: 1 in 100, wherever he stands.
    const int narrow = Shots(CQvEVector3(0.0f, 0.0f, -20.0f), 3000);
    EXPECT_GT(narrow, 10);
    EXPECT_LT(narrow, 60);
    // Outside the area with four rivals within 4 m and nobody between him
    // and the goal line: 2 in 10 before the angle counts.
    for (int i = 1; i <= 4; ++i)
        Put(P(1, i), CQvEVector3(-4.5f + 1.8f * i, 0.0f, -18.0f));
    const int pressed = Shots(CQvEVector3(0.0f, 0.0f, -20.0f), 2000);
    EXPECT_GT(pressed, 330);
    EXPECT_LT(pressed, 520);
}

// Inside the area, the keeper in the shooting triangle more than 17.3 m away: never.
TEST_F(QvShootingConditionsTest, AKeeperFarInTheTriangleStopsTheShot)
{
    Put(P(1, 0), CQvEVector3(1.8f, 0.0f, -51.0f));
    EXPECT_EQ(Shots(CQvEVector3(16.0f, 0.0f, -37.0f), 300), 0);
}

TEST_F(QvShootingConditionsTest, TheThrottlesAndTheQuietWindow)
{
    Put(m_pShooter, CQvEVector3(0.0f, 0.0f, -47.0f));
    auto angle = Make("CQvAnguloDeTiroCondition", m_pShooter, "AnguloDeTiro");
    // The first 5 s of every 20 are quiet.
    m_tClock.m_fTime = 101.0f;
    EXPECT_FALSE(Holds(angle.get()));
    m_tClock.m_fTime = 110.0f;
    EXPECT_TRUE(Holds(angle.get()));
    m_tClock.m_fTime = 110.2f;
    EXPECT_FALSE(Holds(angle.get()));
    m_tClock.m_fTime = 110.3f;
    EXPECT_TRUE(Holds(angle.get()));

    // A teammate's chance, at most once a second; his own throttle is left alone.
    Put(P(0, 9), CQvEVector3(0.0f, 0.0f, -47.0f));
    Put(m_pShooter, CQvEVector3(0.0f, 0.0f, 0.0f));
    const float kept = P(0, 9)->m_fShotAngleScratch;
    auto mate = Make("CQvAlgunCompaneroConAnguloTiroCondition", m_pShooter, "AlgunCompaneroConAnguloTiro");
    m_tClock.m_fTime = 112.0f;
    EXPECT_TRUE(Holds(mate.get()));
    m_tClock.m_fTime = 112.9f;
    EXPECT_FALSE(Holds(mate.get()));
    m_tClock.m_fTime = 113.1f;
    EXPECT_TRUE(Holds(mate.get()));
    EXPECT_EQ(P(0, 9)->m_fShotAngleScratch, kept);
}

TEST_F(QvShootingConditionsTest, AFinishingPassNeedsTheAreaAndRoomFromTheKeeper)
{
    auto pass = Make("CQvSituacionPaseParaRemateCondition", m_pShooter, "SituacionPaseParaRemate");
    Put(m_pShooter, CQvEVector3(0.0f, 0.0f, -30.0f));
    EXPECT_FALSE(Holds(pass.get()));
    Put(m_pShooter, CQvEVector3(0.0f, 0.0f, -48.1f));
    m_tClock.m_fTime += 1.0f;
    EXPECT_FALSE(Holds(pass.get()));
}

TEST_F(QvShootingConditionsTest, FirstTimeClearancesBicycleKicksAndBallTests)
{
    CQvSoccerPlayer* defender = P(0, 3);
    PlaceBall(CQvEVector3(0.0f, 0.5f, 45.0f));
    auto clear = Make("CQvOneTouchClearShotCondition", defender, "OneTouchClearShot");
    CQvKickDesc kick;
    SetLastKick(P(1, 10), kick);
    EXPECT_TRUE(Holds(clear.get()));
    // After any kick of a goalkeeper, no.
    SetLastKick(P(1, 0), kick);
    EXPECT_FALSE(Holds(clear.get()));
    auto shot = Make("CQvIsBallShotCondition", defender, "IsBallShot");
    EXPECT_FALSE(Holds(shot.get()));
    kick.m_iTrajectoryMode = CQvKickDesc::kShot;
    SetLastKick(P(1, 10), kick);
    EXPECT_TRUE(Holds(shot.get()));
    EXPECT_FALSE(Holds(clear.get()));

    // The bicycle kick: never after a shot; else 2 s of every 10 for the allowed ranks.
    auto chilena = Make("CQvPuedoHacerChilenaCondition", m_pShooter, "PuedoHacerChilena");
    m_pShooter->m_fBicycleFactor = 2.0f;
    m_tClock.m_fTime = 101.0f;
    EXPECT_FALSE(Holds(chilena.get()));
    kick.m_iTrajectoryMode = CQvKickDesc::kPass;
    SetLastKick(P(1, 10), kick);
    EXPECT_TRUE(Holds(chilena.get()));
    m_tClock.m_fTime = 103.0f;
    EXPECT_FALSE(Holds(chilena.get()));

    auto interceptable = Make("CQvIsBallInterceptableCondition", defender, "IsBallInterceptable");
    EXPECT_TRUE(Holds(interceptable.get()));
    m_pBall->SetOwner(P(1, 10));
    EXPECT_FALSE(Holds(interceptable.get()));
}

TEST_F(QvShootingConditionsTest, TheByLineTests)
{
    auto room = Make("CQvEspacioLibreHastaLineaFondoCondition", m_pShooter, "EspacioLibreHastaLineaFondo");
    Put(m_pShooter, CQvEVector3(25.0f, 0.0f, -40.0f));
    EXPECT_TRUE(Holds(room.get()));
    Put(m_pShooter, CQvEVector3(25.0f, 0.0f, -46.0f));
    EXPECT_FALSE(Holds(room.get()));
    Put(m_pShooter, CQvEVector3(25.0f, 0.0f, -40.0f));
    Put(P(1, 6), CQvEVector3(25.0f, 0.0f, -44.0f));
    EXPECT_FALSE(Holds(room.get()));

    auto wide = Make("CQvBalonFueraAreaCercaLineaFondoCondition", m_pShooter, "BalonFueraAreaCercaLineaFondo");
    PlaceBall(CQvEVector3(25.0f, 0.11f, -40.0f));
    EXPECT_TRUE(Holds(wide.get()));
    PlaceBall(CQvEVector3(5.0f, 0.11f, -40.0f));
    EXPECT_FALSE(Holds(wide.get()));
    PlaceBall(CQvEVector3(25.0f, 0.11f, -30.0f));
    EXPECT_FALSE(Holds(wide.get()));
}

class QvShootingConditionsThreadsTest : public PlayLeafFixture
{
};

// One tree job per player on one frozen state, all at once: the conditions
// of the shots, the goalkeeper and the ball play, and the actions that only
// move or order their own player.
TEST_F(QvShootingConditionsThreadsTest, TwentyTwoJobsTickTheirLeavesAtOnce)
{
    const std::vector<std::pair<const char*, std::vector<std::string>>> classes = {
        {"CQvAnguloDeTiroCondition", {}},
        {"CQvAlgunCompaneroConAnguloTiroCondition", {}},
        {"CQvSituacionPaseParaRemateCondition", {}},
        {"CQvOneTouchClearShotCondition", {}},
        {"CQvPuedoHacerChilenaCondition", {}},
        {"CQvEspacioLibreHastaLineaFondoCondition", {}},
        {"CQvBalonFueraAreaCercaLineaFondoCondition", {}},
        {"CQvIsBallShotCondition", {}},
        {"CQvIsBallInterceptableCondition", {}},
        {"CQvPorteroDeberiaIrPorBalonCondition", {}},
        {"CQvPorteroParadaNormalCondition", {}},
        {"CQvCondicionJuegoAereoCondition", {}},
        {"CQvCondicionJuegoAereoPorteroCondition", {}},
        {"CQvIsBadResultsCondition", {}},
        {"CQvGoalKeeperCanCatchBallCondition", {}},
        {"CQvGoalKeeperCanTakeBallInHandsCondition", {}},
        {"CQvHasBallInHandsCondition", {}},
        {"CQvHaveContraryNearCondition", {"10"}},
        {"CQvIsContraryLastPlayerWithBallCondition", {}},
        {"CQvIsNearBallCondition", {"36"}},
        {"CQvIsBallFastCondition", {"15"}},
        {"CQvEsPenaltiCondition", {}},
        {"CQvBalonEsSaqueLanzamientoCondition", {}},
        {"CQvPuedoRematarCabezaCondition", {}},
        {"CQvCanInteractWithBallCondition", {"\"PASS\"", "\"KICK\"", "5"}},
        {"CQvPosicionaPorteroAction", {"2"}},
        {"CQvGoalKeeperPursueBallAction", {}},
        {"CQvDoShotAction", {"\"SHOOT\""}},
        {"CQvDespejarDeCabezaAction", {}},
        {"CQvEjecutarHastaTiempoMinimoAction", {}},
    };
    CQvKickDesc kick;
    kick.m_iTrajectoryMode = CQvKickDesc::kLob;
    SetLastKick(P(1, 6), kick);
    PlaceBall(CQvEVector3(3.0f, 3.0f, -30.0f));
    m_tClock.m_fTime = 110.0f;
    std::vector<std::vector<LeafPtr>> trees(22);
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i)
            for (const auto& [name, args] : classes)
                trees[t * 11 + i].push_back(Make(name, P(t, i), name, args));
    std::vector<std::thread> jobs;
    for (auto& tree : trees)
        jobs.emplace_back([&tree] {
            g_RandomState.store(777u);
            for (int round = 0; round < 5; ++round)
                for (auto& leaf : tree)
                    leaf->Tick("1", 1.0f / 60.0f);
        });
    for (std::thread& job : jobs)
        job.join();
    // Orders from the jobs are no shots struck: the ball counts those.
    EXPECT_EQ(Team(0)->m_pStats->GetShots() + Team(1)->m_pStats->GetShots(), 0);
}
