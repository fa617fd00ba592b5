#include "ai/leaves/QvAttackPositionLeaves.h"
#include "ai/leaves/OffBallFixture.h"
#include "match/pitch/QvCampSide.h"

class QvAttackPositionLeavesTest : public OffBallFixture
{
protected:
    float RivalGoalZ(int t) { return qvplayer::RivalGoalCentre(Team(t)).z; }
    // Runs the leaf for side t's player: his target.
    CQvEVector3 Run(int t, int index, const char* leaf, std::vector<std::string> args = {})
    {
        Leaf l = Make(P(t, index), leaf, args);
        EXPECT_TRUE(l) << leaf;
        EXPECT_EQ(Step(l), 0) << leaf;
        return Target(P(t, index));
    }
};

TEST_F(QvAttackPositionLeavesTest, TheFinishingPositionDependsOnTheDemarcation)
{
    CQvEVector3 forward[2], interior[2], other[2];
    for (int t = 0; t < 2; ++t)
    {
        // The ball deep in the rival half: no offside correction applies.
        PlaceBall(Mirror(t, CQvEVector3(0.0f, 0.11f, -45.0f)));
        // A centre-forward on the rival penalty spot's line goes to the goal line, 0.5 m inside it.
        CQvSoccerPlayer* cf = P(t, 10);
        cf->m_tDemarcacionPoint = CQvEVector3(0.0f, 0.0f, 0.79f * RivalGoalZ(t));
        forward[t] = Run(t, 10, "CQvIrPosicionRemateMasAvanzadaAction");
        EXPECT_NEAR(forward[t].z, t == 0 ? -51.95f : 51.95f, 1e-3f);
        EXPECT_EQ(Haste(cf), 5);

        // An interior whose zones hold the rival area's front corners: the second corner's line,
        // moved 0.67 of its way to the goal with the ball level with his place.
        CQvSoccerPlayer* in = P(t, 5);
        in->m_tDemarcacionPoint = Mirror(t, CQvEVector3(12.0f, 0.0f, -45.0f));
        const float y = Team(1 - t)->m_pCampSide->GetPenaltyAreaCornerB().z;
        interior[t] = Run(t, 5, "CQvIrPosicionRemateMasAvanzadaAction");
        EXPECT_NEAR(interior[t].z, y + (RivalGoalZ(t) - y) * 0.67f * (1.0f - 0.0f), 0.2f);
        EXPECT_NEAR(interior[t].x, in->m_tDemarcacionPoint.x, 1e-4f);

        // Any other demarcation keeps his own demarcation point.
        CQvSoccerPlayer* back = P(t, 1);
        other[t] = Run(t, 1, "CQvIrPosicionRemateMasAvanzadaAction");
        EXPECT_EQ(other[t], back->m_tDemarcacionPoint);
    }
    ExpectMirrored(forward[0], forward[1], "centre-forward");
    ExpectMirrored(interior[0], interior[1], "interior");
    ExpectMirrored(other[0], other[1], "full-back");
}

TEST_F(QvAttackPositionLeavesTest, TheAreaEdgeBacksOffOnlyWhileTheBallIsNearerTheOwnGoal)
{
    CQvEVector3 backed[2];
    for (int t = 0; t < 2; ++t)
    {
        const float line = Team(1 - t)->m_pCampSide->GetPenaltyAreaCornerA().z;
        const float own = t == 0 ? 1.0f : -1.0f;
        const float span = std::fabs(qvplayer::OwnGoalCentre(Team(t)).z - RivalGoalZ(t));
        // The ball 10 m nearer the own goal than the area line: 10 m + s outside it.
        PlaceBall(CQvEVector3(0.0f, 0.11f, line + own * 10.0f));
        backed[t] = Run(t, 10, "CQvIrPosicionRemateBordeAreaGrandeAction", {"10"});
        EXPECT_NEAR(backed[t].z, line + own * (10.0f + 5.0f * 10.0f / span), 1e-3f);
        // Level with the line: on it (the offside check's kept decision expired).
        P(t, 10)->m_fAdvanceCheckUntil = 0.0f;
        PlaceBall(CQvEVector3(0.0f, 0.11f, line));
        EXPECT_NEAR(Run(t, 10, "CQvIrPosicionRemateBordeAreaGrandeAction", {"10"}).z, line, 1e-3f);
    }
    ExpectMirrored(backed[0], backed[1], "area edge");
}

TEST_F(QvAttackPositionLeavesTest, TheHoldingPositionStaysWithinTwoMetresOfTheHalfwayLine)
{
    for (int t = 0; t < 2; ++t)
    {
        CQvSoccerTeam* rival = Team(1 - t);
        rival->m_tPlayersByDepth.Clear();
        rival->m_tPlayersByDepth.Add(P(1 - t, 10));
        // 5 m goal-side of him would be 3 m past the limit.
        Put(P(1 - t, 10), Mirror(t, CQvEVector3(0.0f, 0.0f, -10.0f)));
        EXPECT_NEAR(Run(t, 3, "CQvIrCampoRivalMasCercaQueOponenteAction").z, Mirror(t, CQvEVector3(0, 0, -2)).z, 1e-4f);
        Put(P(1 - t, 10), Mirror(t, CQvEVector3(0.0f, 0.0f, 10.0f)));
        EXPECT_NEAR(Run(t, 3, "CQvIrCampoRivalMasCercaQueOponenteAction").z, Mirror(t, CQvEVector3(0, 0, 15)).z, 1e-4f);
        // Without a most advanced rival: half his place.
        rival->m_tPlayersByDepth.Clear();
        EXPECT_NEAR(Run(t, 3, "CQvIrCampoRivalMasCercaQueOponenteAction").z,
                    P(t, 3)->m_tDemarcacionPoint.z * 0.5f + (t == 0 ? 5.0f : -5.0f), 1e-4f);
    }
}
