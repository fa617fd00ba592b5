#include "ai/leaves/QvCoverLeaves.h"
#include "ai/leaves/OffBallFixture.h"

class QvCoverLeavesTest : public OffBallFixture
{
protected:
    // Side t's rivals all 40 m up the pitch but the threat Q, his team-mates
    // on the halfway line but the rearmost man at depth; the centre-back
    // (index 3) at his own position. Coordinates are side 0's.
    void Scene(int t, const CQvEVector3& q, float rearmost, const CQvEVector3& at)
    {
        for (int i = 0; i < 11; ++i)
        {
            Put(P(1 - t, i), Mirror(t, CQvEVector3(-25.0f + 5.0f * i, 0.0f, -40.0f)));
            if (i != 0)
                Put(P(t, i), Mirror(t, CQvEVector3(-25.0f + 5.0f * i, 0.0f, 0.0f)));
        }
        Put(P(1 - t, 10), Mirror(t, q));
        Put(P(t, 4), Mirror(t, CQvEVector3(-6.0f, 0.0f, rearmost)));
        Stand(P(t, 3), Mirror(t, at));
        PlaceBall(Mirror(t, CQvEVector3(0.0f, 0.11f, -10.0f)));
    }
};

TEST_F(QvCoverLeavesTest, TheRearmostLineMeetsTheGoalThreatLineOfTheMostAdvancedRival)
{
    struct Case
    {
        CQvEVector3 q;
        float rearmost;
        CQvEVector3 at;
        CQvEVector3 target;
        int32_t haste;
    };
    // The own goal centre of side 0 stands at z 52.46: Q is 20 m in front of it.
    const Case cases[] = {
        // Level with the rearmost line on the straight line from the goal centre to Q.
        {{6.0f, 0.0f, 32.46f}, 42.46f, {3.0f, 0.0f, 44.0f}, {3.0f, 0.0f, 42.46f}, 4},
        {{6.0f, 0.0f, 32.46f}, 42.46f, {3.0f, 0.0f, 47.0f}, {3.0f, 0.0f, 42.46f}, 3},
        // The rearmost line beyond Q: 3 m goal-side of him instead.
        {{6.0f, 0.0f, 32.46f}, 22.46f, {0.0f, 0.0f, 40.0f}, {5.14f, 0.0f, 35.33f}, 3},
    };
    for (const Case& c : cases)
    {
        CQvEVector3 targets[2];
        for (int t = 0; t < 2; ++t)
        {
            Scene(t, c.q, c.rearmost, c.at);
            Leaf leaf = Make(P(t, 3), "CQvIrMasRetrasadoLineaRivalMasAdelantadoAction");
            EXPECT_EQ(Step(leaf), 0);
            targets[t] = Target(P(t, 3));
            EXPECT_EQ(Haste(P(t, 3)), c.haste) << "side " << t;
        }
        EXPECT_NEAR(targets[0].x, c.target.x, 0.05f);
        EXPECT_NEAR(targets[0].z, c.target.z, 0.05f);
        ExpectMirrored(targets[0], targets[1], "cover point");
    }
}

TEST_F(QvCoverLeavesTest, AThreatLevelWithTheGoalCentreKeepsTheCurrentTarget)
{
    for (int t = 0; t < 2; ++t)
    {
        // Level with the own goal centre along the pitch: the plane is parallel to the line across.
        const float goalZ = std::fabs(Team(t)->m_pOwnGoal->GetPosition().z);
        Scene(t, CQvEVector3(6.0f, 0.0f, goalZ), 42.46f, CQvEVector3(3.0f, 0.0f, 44.0f));
        CQvSoccerPlayer* p = P(t, 3);
        const CQvEVector3 kept = Mirror(t, CQvEVector3(1.0f, 0.0f, 40.0f));
        p->GoTo(kept, 3);
        Leaf l = Make(p, "CQvIrMasRetrasadoLineaRivalMasAdelantadoAction");
        l->Update(0.02f);
        EXPECT_NEAR(Target(p).x, kept.x, 1e-4f) << "side " << t;
        EXPECT_NEAR(Target(p).z, kept.z, 1e-4f) << "side " << t;
        EXPECT_TRUE(std::isfinite(Target(p).x) && std::isfinite(Target(p).z));
    }
}

TEST_F(QvCoverLeavesTest, ARivalBehindTheLineSendsHimOneMetreGoalSideOfTheBall)
{
    for (int t = 0; t < 2; ++t)
    {
        Scene(t, CQvEVector3(6.0f, 0.0f, 46.0f), 42.46f, CQvEVector3(3.0f, 0.0f, 40.0f));
        CQvSoccerPlayer* q = P(1 - t, 10);
        m_pBall->SetOwner(q);
        Leaf leaf = Make(P(t, 3), "CQvIrMasRetrasadoLineaRivalAction");
        EXPECT_EQ(leaf->Update(0.02f), 0);
        const CQvEVector3 expected = q->GetPosition() + Mirror(t, CQvEVector3(0.0f, 0.0f, 1.0f));
        EXPECT_NEAR(Target(P(t, 3)).x, expected.x, 0.01f);
        EXPECT_NEAR(Target(P(t, 3)).z, expected.z, 0.01f);
        EXPECT_EQ(Haste(P(t, 3)), 4);
        m_pBall->SetOwner(nullptr);
    }
}

TEST_F(QvCoverLeavesTest, BoxAndBallPlaces)
{
    for (int t = 0; t < 2; ++t)
    {
        // A fifth of the ball's way across; 1.5 m towards the rival goal.
        CQvSoccerPlayer* p = P(t, 3);
        Stand(p, Mirror(t, CQvEVector3(2.0f, 0.0f, 40.0f)));
        PlaceBall(Mirror(t, CQvEVector3(20.0f, 0.11f, 20.0f)));
        Leaf box = Make(p, "CQvIrInteriorAreaAlturaBalonAction");
        box->Update(0.02f);
        EXPECT_NEAR(Target(p).x, Mirror(t, CQvEVector3(4.0f, 0.0f, 0.0f)).x, 1e-4f);
        EXPECT_NEAR(Target(p).z, Mirror(t, CQvEVector3(0.0f, 0.0f, 34.5f)).z, 1e-4f);

        // The nearest rival 1 m from the ball: 1.75 m from the ball on his side, beyond him.
        PlaceBall(CQvEVector3(0.0f, 0.0f, 0.0f));
        Put(P(1 - t, 10), Mirror(t, CQvEVector3(1.0f, 0.0f, 0.0f)));
        Stand(p, Mirror(t, CQvEVector3(3.0f, 0.0f, 3.0f)));
        Leaf between = Make(p, "CQvIrEntreBalonYRivalMasProximoAction");
        EXPECT_EQ(between->Update(0.02f), 0);
        EXPECT_NEAR(Target(p).x, Mirror(t, CQvEVector3(1.75f, 0.0f, 0.0f)).x, 1e-4f);
        EXPECT_NEAR(Target(p).z, 0.0f, 1e-4f);
        m_pBall->SetOwner(p);
        EXPECT_EQ(between->Update(0.02f), 1) << "with the ball he gives way";
        m_pBall->SetOwner(nullptr);
    }
}
