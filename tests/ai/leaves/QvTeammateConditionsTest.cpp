#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ai/conditions/QvTeammateConditions.h"
#include "ai/leaves/PlayerConditionFixture.h"

// Team 0 defends the positive-z goal; its goalkeeper fills slot 0.
class QvTeammateConditionsTest : public PlayerConditionFixture
{
protected:
    void TearDown() override
    {
        // Players left out of a shortened list are the team's again, to be deleted with it.
        for (int t = 0; t < 2; ++t)
            if (m_aiSavedCount[t] >= 0)
            {
                Team(t)->m_tPlayers = m_atSaved[t];
                m_aiSavedCount[t] = -1;
            }
        PlayerConditionFixture::TearDown();
    }

    // The team reduced to the listed slots, in that order.
    void Keep(int t, std::vector<int> slots)
    {
        if (m_aiSavedCount[t] < 0)
        {
            m_atSaved[t] = Team(t)->m_tPlayers;
            m_aiSavedCount[t] = m_atSaved[t].m_iCount;
        }
        SPlayerList kept;
        for (int s : slots)
            kept.Add(m_atSaved[t].m_arrPlayers[s]);
        Team(t)->m_tPlayers = kept;
    }

    SPlayerList m_atSaved[2];
    int32_t m_aiSavedCount[2] = {-1, -1};
};

TEST_F(QvTeammateConditionsTest, OneOfTheTwoNearestRanksTheSideWithoutItsKeeperAndItsHolder)
{
    struct Case
    {
        std::vector<int> slots;
        int holder; // -1: loose ball
        std::vector<int> nearest;
    };
    // The ball at the centre spot; team 0's nearest are 10 (3 m), 8 and 9
    // (15.8 m), 7 (22 m), then the rest.
    const Case cases[] = {
        {{0, 10}, -1, {10}},          // only the subject ranked
        {{0, 5}, -1, {5}},            // far away, yet one of the only one
        {{0, 10, 7}, 10, {7}},        // the holder is not ranked
        {{0, 7, 8, 10}, -1, {10, 8}}, // in any order of the list
        {{0}, -1, {}},
    };
    for (const Case& c : cases)
    {
        Keep(0, c.slots);
        if (c.holder >= 0)
            GiveBall(m_atSaved[0].m_arrPlayers[c.holder]);
        else
            PlaceBall(CQvEVector3(0.0f, 0.11f, 0.0f));
        for (int s : c.slots)
        {
            const bool expected = std::find(c.nearest.begin(), c.nearest.end(), s) != c.nearest.end();
            EXPECT_EQ(Holds("CQvSoyUnoDeDosCompanerosMasCercaBalonCondition", m_atSaved[0].m_arrPlayers[s]), expected)
                << "slot " << s << " of " << c.slots.size();
            EXPECT_EQ(Holds("CQvUnoDeDosMasCercaBalonDefensivoCondition", m_atSaved[0].m_arrPlayers[s]), expected);
        }
    }
}

TEST_F(QvTeammateConditionsTest, OneOfTheThreeRearmostNeedsThreeOutfieldPlayers)
{
    Keep(0, {0, 1, 10});
    for (int s : {0, 1, 10})
        EXPECT_FALSE(Holds("CQvEntreTresCompanerosMasRetrasadosCondition", m_atSaved[0].m_arrPlayers[s])) << s;
    Keep(0, {0, 1, 5, 10});
    for (int s : {1, 5, 10})
        EXPECT_TRUE(Holds("CQvEntreTresCompanerosMasRetrasadosCondition", m_atSaved[0].m_arrPlayers[s])) << s;
    EXPECT_FALSE(Holds("CQvEntreTresCompanerosMasRetrasadosCondition", m_atSaved[0].m_arrPlayers[0]));
    // The whole side: the four defenders at 35 and 38 m; the two at 38 and one at 35.
    Keep(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_TRUE(Holds("CQvEntreTresCompanerosMasRetrasadosCondition", P(0, 3)));
    EXPECT_TRUE(Holds("CQvEntreTresCompanerosMasRetrasadosCondition", P(0, 4)));
    EXPECT_TRUE(Holds("CQvEntreTresCompanerosMasRetrasadosCondition", P(0, 1)));
    EXPECT_FALSE(Holds("CQvEntreTresCompanerosMasRetrasadosCondition", P(0, 2)));
    EXPECT_FALSE(Holds("CQvEntreTresCompanerosMasRetrasadosCondition", P(0, 10)));
}

TEST_F(QvTeammateConditionsTest, TheRearmostIsOneOutfieldPlayerUnlessTwoStandLevel)
{
    int rearmost = 0;
    for (int i = 0; i < 11; ++i)
        rearmost += Holds("CQvMasRetrasadoMiEquipoCondition", P(0, i)) ? 1 : 0;
    // The two centre-backs stand level at 38 m.
    EXPECT_EQ(rearmost, 2);
    EXPECT_TRUE(Holds("CQvMasRetrasadoMiEquipoCondition", P(0, 3)));
    EXPECT_TRUE(Holds("CQvMasRetrasadoMiEquipoCondition", P(0, 4)));
    EXPECT_FALSE(Holds("CQvMasRetrasadoMiEquipoCondition", P(0, 0)));
    Put(P(0, 4), CQvEVector3(-6.0f, 0.0f, 37.0f));
    EXPECT_TRUE(Holds("CQvMasRetrasadoMiEquipoCondition", P(0, 3)));
    EXPECT_FALSE(Holds("CQvMasRetrasadoMiEquipoCondition", P(0, 4)));
    // Somebody deeper than him, the keeper left out.
    EXPECT_TRUE(Holds("CQvHayAlgunCompaneroMasAtrasCondition", P(0, 4)));
    EXPECT_FALSE(Holds("CQvHayAlgunCompaneroMasAtrasCondition", P(0, 3)));
}

TEST_F(QvTeammateConditionsTest, TheMostAdvancedNowAndInASecondAndAHalf)
{
    EXPECT_TRUE(Holds("CQvSoyElMasAdelantadoMiEquipoCondition", P(0, 10)));
    EXPECT_FALSE(Holds("CQvSoyElMasAdelantadoMiEquipoCondition", P(0, 8)));
    EXPECT_TRUE(Holds("CQvSoyElMasAdelantadoMiEquipoFutureCondition", P(0, 10)));
    // A winger 2 m behind him running at 2 m/s towards the rival goal.
    P(0, 8)->m_tVelocity = CQvEVector3(0.0f, 0.0f, -2.0f);
    EXPECT_FALSE(Holds("CQvSoyElMasAdelantadoMiEquipoFutureCondition", P(0, 10)));
    EXPECT_TRUE(Holds("CQvSoyElMasAdelantadoMiEquipoCondition", P(0, 10)));
}

TEST_F(QvTeammateConditionsTest, NearestToTheHolderIgnoresStoppedTeamMatesAndNeverServesAKeeperOrTheHolder)
{
    GiveBall(P(1, 10));
    // Team 0's centre-forward 3 m from the rival holder, the wingers farther.
    EXPECT_TRUE(Holds("CQvMasCercanoAPoseedorMiEquipoCondition", P(0, 10)));
    EXPECT_FALSE(Holds("CQvMasCercanoAPoseedorMiEquipoCondition", P(0, 8)));
    // A stopped centre-forward does not keep the winger from it (new answers after 0.05 s).
    P(0, 10)->m_bStopped = true;
    SetNow(100.1f);
    EXPECT_TRUE(Holds("CQvMasCercanoAPoseedorMiEquipoCondition", P(0, 8)));
    // Nobody while a goalkeeper holds it; not the holder himself.
    P(0, 10)->m_bStopped = false;
    GiveBall(P(1, 0));
    SetNow(100.2f);
    for (int i = 0; i < 11; ++i)
        EXPECT_FALSE(Holds("CQvMasCercanoAPoseedorMiEquipoCondition", P(0, i))) << i;
    GiveBall(P(0, 10));
    SetNow(100.3f);
    EXPECT_FALSE(Holds("CQvMasCercanoAPoseedorMiEquipoCondition", P(0, 10)));
}

TEST_F(QvTeammateConditionsTest, NearestToTheBallAmongOutfieldersAndDefenders)
{
    PlaceBall(CQvEVector3(0.0f, 0.11f, 0.0f));
    EXPECT_TRUE(Holds("CQvMasCercanoBalonMiEquipoCondition", P(0, 10)));
    EXPECT_FALSE(Holds("CQvMasCercanoBalonMiEquipoCondition", P(0, 7)));
    // A goalkeeper is never the nearest outfielder, however near.
    Put(P(0, 0), CQvEVector3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(Holds("CQvMasCercanoBalonMiEquipoCondition", P(0, 0)));
    EXPECT_TRUE(Holds("CQvMasCercanoBalonMiEquipoCondition", P(0, 10)));
    // The defenders: a centre-forward is none; the nearest defender is.
    PlaceBall(CQvEVector3(15.0f, 0.11f, 30.0f));
    EXPECT_FALSE(Holds("CQvSoyDefensorMasCercanoBalonCondition", P(0, 10)));
    EXPECT_TRUE(Holds("CQvSoyDefensorMasCercanoBalonCondition", P(0, 1)));
    EXPECT_FALSE(Holds("CQvSoyDefensorMasCercanoBalonCondition", P(0, 3)));
}

TEST_F(QvTeammateConditionsTest, WhereTheTeamMatesStand)
{
    // Nearer the rival goal and within 10 m: the wingers are 15.1 m away from the centre-forward.
    EXPECT_FALSE(Holds("CQvCompaneroMasAdelantadoCercanoCondition", P(0, 7)));
    EXPECT_FALSE(Holds("CQvCompaneroMasAdelantadoCercanoCondition", P(0, 10)));
    Put(P(0, 8), CQvEVector3(4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Holds("CQvCompaneroMasAdelantadoCercanoCondition", P(0, 10)));

    // Own half: every outfielder of the formation but the forwards.
    EXPECT_TRUE(Holds("CQvAlgunCompaneroCampoPropioCondition", P(0, 10)));
    EXPECT_FALSE(Holds("CQvUnSoloCompaneroCampoPropioCondition", P(0, 10)));
    for (int i = 1; i <= 9; ++i)
        Put(P(0, i), CQvEVector3(-20.0f + 5.0f * i, 0.0f, -10.0f));
    Put(P(0, 10), CQvEVector3(0.0f, 0.0f, -3.0f));
    Put(P(0, 1), CQvEVector3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(Holds("CQvUnSoloCompaneroCampoPropioCondition", P(0, 10)));
    EXPECT_FALSE(Holds("CQvUnSoloCompaneroCampoPropioCondition", P(0, 1)));

    // The rival penalty area and spot.
    EXPECT_FALSE(Holds("CQvAlgunCompaneroEnAreaContrariaCondition", P(0, 1)));
    EXPECT_FALSE(Holds("CQvHayCompaneroCercaPuntoPenaltiCondition", P(0, 1)));
    Put(P(0, 9), CQvEVector3(3.0f, 0.0f, -44.0f));
    EXPECT_TRUE(Holds("CQvAlgunCompaneroEnAreaContrariaCondition", P(0, 1)));
    EXPECT_TRUE(Holds("CQvHayCompaneroCercaPuntoPenaltiCondition", P(0, 1)));
    // The player himself does not count.
    EXPECT_FALSE(Holds("CQvHayCompaneroCercaPuntoPenaltiCondition", P(0, 9)));
}

TEST_F(QvTeammateConditionsTest, TheAreaCentreIsCoveredWithoutTheAskingPlayer)
{
    // A rival forward on the ball 20 m out; only the asking back stands in the area.
    CQvSoccerPlayer* forward = P(1, 10);
    Put(forward, CQvEVector3(0.0f, 0.0f, 20.0f));
    PlaceBall(CQvEVector3(0.0f, 0.11f, 19.0f));
    Team(1)->m_pNearestToBall = forward;
    Put(P(0, 4), CQvEVector3(-6.0f, 0.0f, 30.0f));
    CQvSoccerPlayer* back = P(0, 3);
    Put(back, CQvEVector3(0.0f, 0.0f, 47.0f));
    bool with = false, without = false;
    Team(0)->IsAreaCentreCovered(back, with, without);
    EXPECT_TRUE(with);
    EXPECT_FALSE(without);
    EXPECT_FALSE(Holds("CQvCentroAreaCubiertoCondition", back));
    Put(P(0, 4), CQvEVector3(-3.0f, 0.0f, 46.0f));
    EXPECT_TRUE(Holds("CQvCentroAreaCubiertoCondition", back));
    // The goalkeeper never covers it.
    Put(P(0, 4), CQvEVector3(-6.0f, 0.0f, 30.0f));
    Put(P(0, 0), CQvEVector3(0.0f, 0.0f, 46.0f));
    EXPECT_FALSE(Holds("CQvCentroAreaCubiertoCondition", back));
    // Without a rival near the ball there is nobody to cover against.
    Put(P(0, 4), CQvEVector3(-3.0f, 0.0f, 46.0f));
    Team(1)->m_pNearestToBall = nullptr;
    EXPECT_FALSE(Holds("CQvCentroAreaCubiertoCondition", back));
}

TEST_F(QvTeammateConditionsTest, RequestsOfOthersCountWhileFreshAndNeverTheAskingPlayersOwn)
{
    MakeRegistries(0);
    CQvPlayerTimeRegistry* pursuers = Team(0)->m_pBallPursuers;
    CQvSoccerPlayer* me = P(0, 7);
    struct Case
    {
        int slot;
        float time;
        bool counts;
    };
    const Case cases[] = {{7, 100.0f, false}, {5, 98.9f, false}, {5, 99.0f, true}, {6, 100.0f, true}};
    for (const Case& c : cases)
    {
        pursuers->ExpireAll();
        pursuers->Register(P(0, c.slot), c.time);
        EXPECT_EQ(Holds("CQvAlgunCompaneroYendoPorBalonCondition", me, {"1"}), c.counts) << c.slot << " " << c.time;
    }
}

TEST_F(QvTeammateConditionsTest, ArrivingFirstComparesFreshEstimatesWithTheMarginAndEqualTimesPass)
{
    MakeRegistries(0);
    CQvSoccerPlayer* me = P(0, 7);
    CQvSoccerPlayer* other = P(0, 5);
    Team(0)->m_fBallReachStamp = 100.0f;
    struct Case
    {
        float mine, theirs, margin, time;
        bool first;
    };
    // New answers every 0.05 s of match time.
    const Case cases[] = {
        {2.0f, 2.0f, 0.0f, 100.0f, true},  {2.1f, 2.0f, 0.0f, 100.02f, false}, {1.0f, 2.0f, 0.0f, 100.04f, true},
        {1.5f, 2.0f, 0.5f, 100.06f, true}, {1.6f, 2.0f, 0.5f, 100.08f, false},
    };
    Team(0)->m_pBallPursuers->Register(other, 100.0f);
    for (const Case& c : cases)
    {
        SetNow(c.time);
        Team(0)->m_fBallReachStamp = c.time;
        me->m_fBallReachTime = c.mine;
        other->m_fBallReachTime = c.theirs;
        char margin[16];
        std::snprintf(margin, sizeof margin, "%g", c.margin);
        EXPECT_EQ(Holds("CQvLlegoAntesQueBallPursuersCondition", me, {"1", margin}), c.first)
            << c.mine << " " << c.theirs << " " << c.margin;
    }
    // Without another fresh request he goes: his own entry does not count.
    Team(0)->m_pBallPursuers->ExpireAll();
    Team(0)->m_pBallPursuers->Register(me, 100.1f);
    SetNow(100.2f);
    EXPECT_TRUE(Holds("CQvLlegoAntesQueBallPursuersCondition", me, {"1", "0"}));
    // The cut-off askers keep their answer for 0.1 s.
    Team(0)->m_pCutOpponentAskers->Register(other, 100.2f);
    me->m_fBallReachTime = 3.0f;
    Team(0)->m_fBallReachStamp = 100.2f;
    EXPECT_FALSE(Holds("CQvLlegoAntesTodosSePreguntanCortarOppCondition", me, {"1", "0"}));
    me->m_fBallReachTime = 1.0f;
    SetNow(100.25f);
    EXPECT_FALSE(Holds("CQvLlegoAntesTodosSePreguntanCortarOppCondition", me, {"1", "0"}));
    SetNow(100.35f);
    EXPECT_TRUE(Holds("CQvLlegoAntesTodosSePreguntanCortarOppCondition", me, {"1", "0"}));
}

TEST_F(QvTeammateConditionsTest, StaleEstimatesAreWorkedOutInTheCall)
{
    MakeRegistries(0);
    CQvSoccerPlayer* me = P(0, 10);
    // A ball rolling from the centre towards team 0's goal: the centre-forward meets it first.
    KickedBall(CQvEVector3(0.0f, 0.11f, 0.0f), CQvEVector3(0.0f, 0.0f, 8.0f), P(1, 10), nullptr, CQvKickDesc::kPass,
               99.5f);
    Team(0)->m_fBallReachStamp = 90.0f;
    // Stored estimates that would say otherwise are too old to be read.
    me->m_fBallReachTime = 50.0f;
    P(0, 7)->m_fBallReachTime = 0.0f;
    SPlayerList others;
    others.Add(P(0, 7));
    EXPECT_TRUE(me->ArrivesBeforeAll(others, 0.0f, 0.05f));
    EXPECT_FALSE(P(0, 7)->ArrivesBeforeAll(SPlayerList{{me}, 1}, 0.0f, 0.05f));
    // Nothing was written on the players.
    EXPECT_EQ(me->m_fBallReachTime, 50.0f);
    EXPECT_EQ(P(0, 7)->m_fBallReachTime, 0.0f);
}
