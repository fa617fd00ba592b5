#include "ai/leaves/QvLinePositionLeaves.h"
#include "ai/leaves/OffBallFixture.h"

class QvLinePositionLeavesTest : public OffBallFixture
{
};

TEST_F(QvLinePositionLeavesTest, SwingAndLineTargetsMirrorBetweenTheSides)
{
    struct Case
    {
        const char* leaf;
        std::vector<std::string> args;
        int index;
        CQvEVector3 demarcation, position, ball;
        CQvEVector3 target;
        int32_t haste;
    };
    // Side 0's numbers; side 1 plays the same turned through the centre spot.
    const Case cases[] = {
        // Halfway to the long axis, keeping his place along the pitch.
        {"CQvBascularHaciaCentroCampoAction", {}, 1, {20, 0, 30}, {13, 0, 10}, {0, 0.11f, -10}, {10, 0, 10}, 2},
        {"CQvBascularHaciaCentroCampoAction", {}, 1, {20, 0, 30}, {0, 0, 10}, {0, 0.11f, -10}, {10, 0, 10}, 3},
        // The penalty spot's line, never more than 3 m off the axis.
        {"CQvBascularAlturaPuntoPenaltiAction",
         {},
         3,
         {2.5f, 0, 30},
         {2.5f, 0, 41.4f},
         {0, 0.11f, 41.4f},
         {2.5f, 0, 41.4f},
         3},
        {"CQvBascularAlturaPuntoPenaltiAction",
         {},
         3,
         {-12, 0, 30},
         {-3, 0, 41.4f},
         {0, 0.11f, 41.4f},
         {-3, 0, 41.4f},
         3},
        // At most 2 m past the halfway line; a place in the own half stays.
        {"CQvAdelantarHastaCampoContrarioAction", {}, 7, {0, 0, -15}, {0, 0, 20}, {0, 0.11f, -40}, {0, 0, -2}, 4},
        {"CQvAdelantarHastaCampoContrarioAction", {}, 7, {0, 0, 10}, {0, 0, 20}, {0, 0.11f, -40}, {0, 0, 10}, 4},
        // Up to 3 m into the own half with the ball on the halfway line, moved by |offset| up the pitch.
        {"CQvIrCentroGeometricoTerrenoJuegoAction", {"-6"}, 7, {0, 0, 20}, {0, 0, 20}, {0, 0.11f, 0}, {0, 0, -3}, 4},
        {"CQvIrCentroGeometricoTerrenoJuegoAction", {"1"}, 7, {0, 0, 20}, {0, 0, 2}, {0, 0.11f, 0}, {0, 0, 2}, 3},
        // 5 m with the ball level with his place, then the offset into the own half.
        {"CQvIrCercaLineaDivisoriaCentroCampoAction",
         {"8"},
         5,
         {12, 0, 20},
         {12, 0, 20},
         {0, 0.11f, 20},
         {12, 0, 13},
         3},
        // 1 m inside the own half, dropped up to 5 m more the nearer the ball is along the pitch;
        // haste 3 within 10 m.
        {"CQvRetrasarPosicionCentroCampoAction", {}, 5, {12, 0, 20}, {12, 0, 15}, {0, 0.11f, 0}, {12, 0, 5.29f}, 3},
        {"CQvRetrasarPosicionCentroCampoAction", {}, 5, {12, 0, 20}, {12, 0, 16.5f}, {0, 0.11f, 0}, {12, 0, 5.21f}, 4},
    };
    for (const Case& c : cases)
    {
        CQvEVector3 targets[2];
        for (int t = 0; t < 2; ++t)
        {
            CQvSoccerPlayer* p = P(t, c.index);
            p->m_tDemarcacionPoint = Mirror(t, c.demarcation);
            Put(p, Mirror(t, c.position));
            PlaceBall(Mirror(t, c.ball));
            // The offside check's decision of the previous case has expired.
            p->m_fAdvanceCheckUntil = 0.0f;
            Leaf leaf = Make(p, c.leaf, c.args);
            ASSERT_TRUE(leaf) << c.leaf;
            EXPECT_EQ(Step(leaf), 0) << c.leaf;
            targets[t] = Target(p);
            EXPECT_EQ(Haste(p), c.haste) << c.leaf << " side " << t;
        }
        EXPECT_NEAR(targets[0].x, c.target.x, 0.05f) << c.leaf;
        EXPECT_NEAR(targets[0].z, c.target.z, 0.15f) << c.leaf;
        ExpectMirrored(targets[0], targets[1], c.leaf);
    }
}

TEST_F(QvLinePositionLeavesTest, TheDefendingZoneFlagIsRaisedOnEntryAndLoweredOnExit)
{
    CQvSoccerPlayer* fullBack = P(0, 1);
    CQvSoccerPlayer* winger = P(0, 8);
    CQvSoccerPlayer* centreBack = P(0, 3);
    for (CQvSoccerPlayer* p : {fullBack, winger, centreBack})
        p->m_bZonaBForced = false;

    Leaf swing = Make(fullBack, "CQvBascularHaciaCentroCampoAction");
    swing->OnEnter();
    EXPECT_TRUE(fullBack->m_bZonaBForced);
    fullBack->m_bHarnessRequest = true;
    swing->OnExit(true);
    EXPECT_FALSE(fullBack->m_bZonaBForced);
    EXPECT_FALSE(fullBack->m_bHarnessRequest) << "the one-off exit ends the test-action mode";

    // The ball-side swing lowers the flag again when he leaves it.
    Leaf ball = Make(winger, "CQvBascularHaciaPosicionBalonAction");
    ball->OnEnter();
    EXPECT_TRUE(winger->m_bZonaBForced);
    ball->OnExit(false);
    EXPECT_FALSE(winger->m_bZonaBForced);

    // A demarcation outside the list is never touched.
    Leaf other = Make(centreBack, "CQvBascularHaciaPosicionBalonAction");
    centreBack->m_bZonaBForced = true;
    other->OnEnter();
    other->OnExit(false);
    EXPECT_TRUE(centreBack->m_bZonaBForced);
}
