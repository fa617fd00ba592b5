#include <gtest/gtest.h>

#include <string>

#include "ai/conditions/QvSituationConditions.h"
#include "ai/leaves/LeafFixture.h"
#include "match/view/QvScoreBoard.h"
#include "matchsim/FixtureCompetitionCalls.h"

class QvSituationConditionsTest : public LeafFixture
{
protected:
    bool Ask(const std::string& name, CQvSoccerPlayer* p, std::vector<std::string> args = {})
    {
        return Holds(Make(("CQv" + name + "Condition").c_str(), p, std::move(args), name.c_str()));
    }
};

TEST_F(QvSituationConditionsTest, CardConditionsAnswerForTheirOwnTeamsCardOfTheirKind)
{
    const std::pair<const char*, int32_t> cards[] = {{"CartaDefensaActivada", 0},
                                                     {"CartaPresionActivada", 1},
                                                     {"SidePlayCardActive", 3},
                                                     {"BallPossessionCardActive", 4},
                                                     {"ClearShotCardActive", 8}};
    for (const auto& [name, kind] : cards)
    {
        EXPECT_FALSE(Ask(name, P(0, 5))) << name;
        PlayTestCard(Team(0), kind);
        EXPECT_TRUE(Ask(name, P(0, 5))) << name;
        EXPECT_FALSE(Ask(name, P(1, 5))) << name;
        Team(0)->DeleteCards();
    }
    // No press card: nobody presses and nothing is set up.
    EXPECT_FALSE(Ask("SoyJugadorPresion", P(0, 5)));
    EXPECT_FALSE(Ask("PresionArmada", P(0, 5)));
    EXPECT_FALSE(Ask("AmISidePlayCardMostForward", P(0, 5)));
}

TEST_F(QvSituationConditionsTest, MarkingConditionsReadTheMarkedRival)
{
    CQvSoccerPlayer* p = P(0, 3);
    CQvSoccerPlayer* rival = P(1, 10);
    EXPECT_FALSE(Ask("MarcajeManagerAsignado", p));
    EXPECT_FALSE(Ask("MarcajeManagerCerca", p, {"225"}));
    p->m_pMarkedRival = rival;
    EXPECT_TRUE(Ask("MarcajeManagerAsignado", p));
    Put(p, CQvEVector3(0.0f, 0.0f, 20.0f));
    Put(rival, CQvEVector3(0.0f, 0.0f, 5.0f));
    EXPECT_FALSE(Ask("MarcajeManagerCerca", p, {"225"}));
    Put(rival, CQvEVector3(0.0f, 0.0f, 5.01f));
    EXPECT_TRUE(Ask("MarcajeManagerCerca", p, {"225"}));
    EXPECT_FALSE(Ask("BalonControladoOpMarcado", p));
    m_pBall->SetOwner(rival);
    EXPECT_TRUE(Ask("BalonControladoOpMarcado", p));
    m_pBall->SetOwner(nullptr);
    // Man to man: the paired rival's team has the ball in its finishing zone.
    Team(0)->m_tTacticMod.marcajes = 0;
    p->m_bUsePairedFactor = true;
    PlaceBall(CQvEVector3(0.0f, 0.11f, 45.0f));
    EXPECT_TRUE(Ask("CondicionMarcajeAlHombre", p));
    PlaceBall(CQvEVector3(0.0f, 0.11f, -45.0f));
    EXPECT_FALSE(Ask("CondicionMarcajeAlHombre", p));
    PlaceBall(CQvEVector3(0.0f, 0.11f, 45.0f));
    Team(0)->m_tTacticMod.marcajes = 1;
    EXPECT_FALSE(Ask("CondicionMarcajeAlHombre", p));
}

TEST_F(QvSituationConditionsTest, TheGameIsSlowedAgainOnlyWhenTheTimeIsStrictlyPast)
{
    Team(0)->m_fLastSlowdownTime = 80.0f;
    m_tClock.m_fTime = 99.0f;
    EXPECT_FALSE(Ask("LastSlowdownTime", P(0, 5), {"20"}));
    m_tClock.m_fTime = 100.0f;
    EXPECT_FALSE(Ask("LastSlowdownTime", P(0, 5), {"20"}));
    m_tClock.m_fTime = 100.01f;
    EXPECT_TRUE(Ask("LastSlowdownTime", P(0, 5), {"20"}));
}

class QvSituationConditionsResultsTest : public QvSituationConditionsTest
{
protected:
    void SetUp() override
    {
        QvSituationConditionsTest::SetUp();
        m_tSim.m_pScoreBoard = &m_tBoard;
        Team(0)->m_pEquipo = m_pHome;
        Team(1)->m_pEquipo = m_pAway;
        m_pHome->m_fCalidad = 0.6f;
        m_pAway->m_fCalidad = 0.6f;
        m_pFirstLegCalls = std::make_unique<CFirstLegCalls>();
    }
    void TearDown() override
    {
        m_pFirstLegCalls.reset();
        s_pFirstLeg = nullptr;
        m_tSim.m_pScoreBoard = nullptr;
        QvSituationConditionsTest::TearDown();
    }
    bool Good(int t) { return Ask("IsGoodResults", P(t, 5)); }
    void Score(int home, int away)
    {
        m_tBoard.m_aiScore[0] = home;
        m_tBoard.m_aiScore[1] = away;
    }

    CQvScoreBoard m_tBoard;
    // The competition answers the first leg that a test sets.
    struct CFirstLegCalls : qvtest::CFixtureCompetitionCalls
    {
        CQvnPartido* PartidoIda(CQvnPartido*) override { return s_pFirstLeg; }
    };
    std::unique_ptr<CFirstLegCalls> m_pFirstLegCalls;
    static inline CQvnPartido* s_pFirstLeg = nullptr;
};

TEST_F(QvSituationConditionsResultsTest, ADrawSuitsOnlyAClearlyWeakerClub)
{
    Score(1, 0);
    EXPECT_TRUE(Good(0));
    EXPECT_FALSE(Good(1));
    Score(2, 2);
    EXPECT_FALSE(Good(0));
    EXPECT_FALSE(Good(1));
    m_pHome->m_fCalidad = 0.47f; // below 0.8 of 0.6
    EXPECT_TRUE(Good(0));
    EXPECT_FALSE(Good(1));
    m_pHome->m_fCalidad = 0.49f;
    EXPECT_FALSE(Good(0));
}

TEST_F(QvSituationConditionsResultsTest, ATwoLegTieAddsTheFirstLegAndBreaksALevelAggregateOnAwayGoals)
{
    // The first leg, played the other way round: the away club at home.
    CQvnPartido firstLeg;
    firstLeg.Init(CQvnDate(1, 8, 2012), 2, 1, CQvnPartido::FLAG_LIGA, "liga", 1);
    s_pFirstLeg = &firstLeg;
    struct Case
    {
        int legHome, legAway, home, away;
        bool good0, good1;
    };
    const Case cases[] = {
        {1, 0, 1, 0, false, false}, // 1-1 on aggregate, no away goal either side: level, and not weaker
        {2, 1, 1, 0, true, false},  // 2-2; one away goal against none
        {2, 0, 3, 1, false, true},  // 3-3; no away goal against one
        {1, 1, 1, 1, false, false}, // 2-2, one away goal each
        {1, 0, 2, 0, true, false},  // ahead on aggregate
        {2, 0, 1, 0, false, true},  // behind on aggregate
    };
    for (const Case& c : cases)
    {
        firstLeg.SetGoles(c.legHome, c.legAway);
        Score(c.home, c.away);
        EXPECT_EQ(Good(0), c.good0) << c.legHome << "-" << c.legAway << ", " << c.home << "-" << c.away;
        EXPECT_EQ(Good(1), c.good1) << c.legHome << "-" << c.legAway << ", " << c.home << "-" << c.away;
    }
}
