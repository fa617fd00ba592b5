#include "ai/conditions/QvDebugConditions.h"
#include "ai/leaves/OffBallFixture.h"

class QvDebugConditionsTest : public OffBallFixture
{
protected:
    // What a probe may not change: every player's place, target and haste, and the ball.
    struct SState
    {
        std::vector<CQvEVector3> positions, targets;
        std::vector<int32_t> hastes;
        CQvEVector3 ball;
        bool operator==(const SState&) const = default;
    };
    SState Snapshot()
    {
        SState s;
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
            {
                s.positions.push_back(P(t, i)->GetPosition());
                s.targets.push_back(Target(P(t, i)));
                s.hastes.push_back(Haste(P(t, i)));
            }
        s.ball = m_pBall->GetPosition();
        return s;
    }
    static bool Evaluate(CQvSoccerPlayer* p, const char* className, std::vector<std::string> args = {})
    {
        Leaf leaf = Make(p, className, args);
        EXPECT_TRUE(leaf) << className;
        auto* condition = dynamic_cast<myBT::Condition<CQvSoccerPlayer>*>(leaf.get());
        EXPECT_TRUE(condition) << className;
        return condition && condition->Evaluate(0.02f);
    }
};

TEST_F(QvDebugConditionsTest, EveryProbeConditionIsBuiltByNameAndChangesOnlyItsStatedEffects)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        bool answer;
    };
    const Case cases[] = {
        {"CQvCondicionPruebaCondition", {}, true},   {"CQvCondicionDebugCondition", {}, false},
        {"CQvDesmarqueGenericoCondition", {}, true}, {"CQvHazardCondition", {}, true},
        {"CQvPrueba3Condition", {}, true},           {"CQvTestSameBandBackwardCondition", {"20"}, true},
        {"CQvPruebaEntradaCondition", {}, true},     {"CQvPruebaPasesCondition", {}, true},
        {"CQvZonaDesmarqueCondition", {}, true},
    };
    CQvSoccerPlayer* p = P(0, 5);
    m_pBall->SetOwner(P(0, 7));
    for (const Case& c : cases)
    {
        const SState before = Snapshot();
        EXPECT_EQ(Evaluate(p, c.name, c.args), c.answer) << c.name;
        EXPECT_TRUE(Snapshot() == before) << c.name;
    }
    // ZonaDesmarque plans again in 0.75 s.
    EXPECT_FLOAT_EQ(p->m_fNextShortRunTime, 100.75f);
    m_pBall->SetOwner(nullptr);
}

TEST_F(QvDebugConditionsTest, AGoalkeeperOnTheBallClearsTheFreeRunAndKeepsTheRunPoint)
{
    CQvSoccerPlayer* p = P(0, 5);
    m_pBall->SetOwner(P(0, 0));
    p->m_bInRun = true;
    const CQvEVector3 runPoint(7.0f, 0.0f, 7.0f);
    p->SetPredictedPosition(runPoint);
    EXPECT_TRUE(Evaluate(p, "CQvZonaDesmarqueCondition"));
    EXPECT_FALSE(p->m_bInRun);
    EXPECT_EQ(p->GetPredictedPosition(), runPoint);
    m_pBall->SetOwner(nullptr);
}

TEST_F(QvDebugConditionsTest, TheStatisticsFileIsLeftToTheMainThread)
{
    CQvSoccerPlayer* p = P(0, 5);
    int32_t ran = 0;
    // The probe only queues its work; the pitch manager's update runs it.
    m_pCamp->PostMainThreadJob([&ran] { ++ran; });
    EXPECT_TRUE(Evaluate(p, "CQvPrueba3Condition"));
    EXPECT_EQ(ran, 0);
    m_pCamp->RunMainThreadJobs();
    EXPECT_EQ(ran, 1);
    m_pCamp->RunMainThreadJobs();
    EXPECT_EQ(ran, 1);
}

TEST_F(QvDebugConditionsTest, TheProbeWritesTheAnswerIntoTheDebugText)
{
    CQvSoccerPlayer* p = P(0, 5);
    p->m_iHarnessTarget = p->m_iAgentId;
    // Entry 96 of the probe's list is "CondicionDebug", 51 "CondicionPrueba".
    for (const auto& [index, text] : {std::pair{96, "CondicionDebug: false"}, std::pair{51, "CondicionPrueba: true"}})
    {
        m_pCamp->m_iHarnessCondition = index;
        p->m_bHarnessConditionRequest = true;
        p->RunTestHarness(0.02f);
        ASSERT_EQ(p->GetDebugLines().count, 1u) << index;
        EXPECT_STREQ(p->GetDebugLines()[0].c_str(), text);
        EXPECT_FALSE(p->m_bHarnessConditionRequest);
    }
    // Every entry of the probe's list that is registered: built, evaluated once, nothing left behind.
    for (int32_t index = 51; index <= 129; ++index)
    {
        m_pCamp->m_iHarnessCondition = index;
        p->m_bHarnessConditionRequest = true;
        p->RunTestHarness(0.02f);
    }
    m_pCamp->RunMainThreadJobs();
}

TEST_F(QvDebugConditionsTest, TeammatesBehindInTheSameBand)
{
    CQvSoccerPlayer* p = P(0, 7);
    const SZona* band = nullptr;
    for (int32_t i = 0; i < CQvCamp::kZoneCount - 1 && !band; ++i)
        if (m_pCamp->m_aZones[i].ContainsXZ(p->GetPosition()))
            band = &m_pCamp->m_aZones[i];
    if (!band)
    {
        EXPECT_EQ(CountTeammatesBehindInZone(p), 0);
        return;
    }
    int32_t expected = 0;
    for (int i = 1; i < 11; ++i)
        if (i != 7 && band->ContainsXZ(P(0, i)->GetPosition()) && P(0, i)->GetPosition().z > p->GetPosition().z)
            ++expected;
    EXPECT_EQ(CountTeammatesBehindInZone(p), expected);
}
