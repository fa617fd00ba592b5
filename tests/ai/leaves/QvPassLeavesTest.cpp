#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ai/leaves/PlayLeafFixture.h"
#include "ai/leaves/QvPassLeaves.h"
#include "match/QvJugadaEnCurso.h"

class QvPassLeavesTest : public PlayLeafFixture
{
};

// The distance-range pass's animation: a goalkeeper's throw is short below
// 10 m; an ordinary pass beyond 16 m is a long one.
TEST_F(QvPassLeavesTest, TheAnimationOfTheDistanceRangePass)
{
    struct Case
    {
        const char* leaf;
        float receiver, target;
        const char* played;
    };
    const Case cases[] = {
        {"SAQUE_MANO", 9.0f, 9.0f, "SAQUE_MANO_CORTO"},
        {"SAQUE_MANO", 12.0f, 12.0f, "SAQUE_MANO"},
        {"SAQUE_MANO", 10.0f, 10.0f, "SAQUE_MANO"},
        {"PASS", 20.0f, 20.0f, "PASS_LONG"},
        {"PASS", 15.0f, 16.0f, "PASS"},
        {"PASS", 9.0f, 17.0f, "PASS_LONG"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CQvBallPassAction::PickAnimation(c.leaf, c.receiver * c.receiver, c.target * c.target), c.played)
            << c.leaf << " " << c.receiver;
}

// DoPass requests one kick on its first Update, to the nearest player when the
// team finds no short pass, and nothing more until it is entered again (or,
// should he still hold the ball, his retry time has passed).
TEST_F(QvPassLeavesTest, DoPassKicksOnceAndFallsBackToTheNearestPlayer)
{
    CQvSoccerPlayer* passer = P(0, 7);
    m_pBall->SetOwner(passer);
    auto pass = Make("CQvDoPassAction", passer, "DoPass");
    pass->OnEnter();
    EXPECT_EQ(pass->Update(1.0f / 60.0f), myBT::STATUS_SUCCESS);
    EXPECT_TRUE(passer->m_bPassPending);
    ASSERT_NE(passer->m_tKick.m_pReceiver, nullptr);
    passer->m_bPassPending = false;
    passer->m_fKickRetryTime = QvMatchTime() + 0.5f;
    EXPECT_EQ(pass->Update(1.0f / 60.0f), myBT::STATUS_RUNNING);
    EXPECT_FALSE(passer->m_bPassPending);
    pass->OnEnter();
    EXPECT_EQ(pass->Update(1.0f / 60.0f), myBT::STATUS_SUCCESS);
    EXPECT_TRUE(passer->m_bPassPending);
}

// Without a teammate in the rival area the cross goes near the penalty spot
// to nobody.
TEST_F(QvPassLeavesTest, ACrossWithNobodyInTheAreaGoesNearThePenaltySpot)
{
    CQvSoccerPlayer* passer = P(0, 8);
    passer->m_fPase = 0.99f;
    Put(passer, CQvEVector3(25.0f, 0.0f, -40.0f));
    m_pBall->SetOwner(passer);
    auto cross = Make("CQvCentrarAlAreaContrariaAction", passer, "CentrarAlAreaContraria", {"\"PASS_LONG\""});
    for (int i = 0; i < 20; ++i)
    {
        passer->m_bPassPending = false;
        cross->OnEnter();
        ASSERT_TRUE(passer->m_bPassPending);
        const CQvKickDesc& kick = passer->m_tKick;
        EXPECT_EQ(kick.m_pReceiver, nullptr);
        EXPECT_EQ(kick.m_iKickKind, 28);
        EXPECT_EQ(kick.m_sAnimation, "PASS_LONG");
        const CQvEVector3 spot(0.0f, 0.0f, 0.79f * -52.56f);
        EXPECT_LE((kick.m_vTarget - spot).Length(), 3.0001f);
    }
    // The kick wait: running while the pass is pending, over once the ball has gone.
    EXPECT_EQ(cross->Update(1.0f / 60.0f), myBT::STATUS_RUNNING);
    passer->m_bPassPending = false;
    m_pBall->SetOwner(nullptr);
    EXPECT_EQ(cross->Update(1.0f / 60.0f), myBT::STATUS_SUCCESS);
    passer->m_bHarnessRequest = true;
    cross->OnExit(false);
    EXPECT_FALSE(passer->m_bHarnessRequest);
}

// Two candidates: always the farther; three: one of the two farthest; four:
// one of the three farthest.
TEST_F(QvPassLeavesTest, TheCrossPicksFromTheFartherHalf)
{
    const CQvEVector3 passer(25.0f, 0.0f, -40.0f);
    for (int n = 2; n <= 4; ++n)
    {
        SPlayerList all;
        for (int i = 0; i < n; ++i)
        {
            Put(P(0, 1 + i), CQvEVector3(15.0f - 5.0f * i, 0.0f, -45.0f));
            all.Add(P(0, 1 + i));
        }
        std::set<CQvSoccerPlayer*> picked;
        for (int k = 0; k < 200; ++k)
        {
            SPlayerList candidates = all;
            picked.insert(CQvCentrarAlAreaContrariaAction::PickReceiver(candidates, passer));
        }
        const int expected = n <= 2 ? 1 : n / 2 + 1;
        EXPECT_EQ(static_cast<int>(picked.size()), expected) << n;
        // The nearest is never picked.
        EXPECT_EQ(picked.count(P(0, 1)), 0u) << n;
    }
}

// No finisher, or the ball no longer his: no pass, and the wait ends at once.
TEST_F(QvPassLeavesTest, APassForAFinishNeedsTheBallAndAFinisher)
{
    CQvSoccerPlayer* passer = P(0, 8);
    auto pass = Make("CQvPaseParaRemateAction", passer, "PaseParaRemate", {"\"PASS\""});
    m_pBall->SetOwner(passer);
    pass->OnEnter();
    EXPECT_FALSE(passer->m_bPassPending);
    EXPECT_EQ(pass->Update(1.0f / 60.0f), myBT::STATUS_SUCCESS);

    CQvSoccerPlayer* finisher = P(0, 10);
    Put(finisher, CQvEVector3(0.0f, 0.0f, -40.0f));
    Team(0)->m_pRematador = finisher;
    pass->OnEnter();
    ASSERT_TRUE(passer->m_bPassPending);
    EXPECT_EQ(passer->m_tKick.m_pReceiver, finisher);
    EXPECT_EQ(passer->m_tKick.m_iKickKind, 23);
    EXPECT_EQ(passer->m_tKick.m_iTrajectoryMode, CQvKickDesc::kLob);
    EXPECT_EQ(passer->m_tKick.m_sAnimation, "PASS_LONG");
    EXPECT_EQ(passer->m_fLastPlateTime, m_tClock.m_fTime);
    EXPECT_EQ(pass->Update(1.0f / 60.0f), myBT::STATUS_RUNNING);

    passer->m_bPassPending = false;
    m_pBall->SetOwner(P(1, 3));
    pass->OnEnter();
    EXPECT_FALSE(passer->m_bPassPending);
}

// The team's choosers: the through ball and the long-pass card kick only
// what they are given, and the long ball retries while it finds nothing.
TEST_F(QvPassLeavesTest, TheChooserPassesRequestOnlyWhatTheyFind)
{
    CQvSoccerPlayer* passer = P(0, 5);
    m_pBall->SetOwner(passer);
    auto card = Make("CQvLongPassCardAction", passer, "LongPassCard");
    card->OnEnter();
    EXPECT_TRUE(passer->m_bPassPending);
    EXPECT_NE(passer->m_tKick.m_pReceiver, nullptr);
    EXPECT_EQ(card->Update(1.0f / 60.0f), myBT::STATUS_SUCCESS);
    for (const char* name :
         {"CQvThroughBallPassAction", "CQvThroughBallForcedPassAction", "CQvPaseDelanteroCentroAction"})
    {
        auto leaf = Make(name, passer, "Pass");
        ASSERT_NE(leaf, nullptr);
        leaf->OnEnter();
        leaf->Tick("1", 1.0f / 60.0f);
    }
    auto along = Make("CQvPaseLargoAction", passer, "PaseLargo", {"\"PASS_LONG\""});
    along->OnEnter();
    const int32_t first = along->Update(1.0f / 60.0f);
    if (first == myBT::STATUS_SUCCESS)
        EXPECT_EQ(along->Update(1.0f / 60.0f), myBT::STATUS_RUNNING);
}

// A long ball or a pass his team cannot find leaves him standing on the
// ball, and the play around him waits for him: past the spell of a hold he
// plays his team's pass, else to the nearest player, all the same.
TEST_F(QvPassLeavesTest, AHolderWhoseChooserFindsNothingPassesOnceHeHasHeldTheBallTooLong)
{
    // Nobody of his side ahead of him or within a pass: every mate far behind.
    Clear(0);
    CQvSoccerPlayer* passer = P(0, 8);
    Put(passer, CQvEVector3(-22.0f, 0.0f, -9.0f));
    m_pBall->SetOwner(passer);
    for (const char* name : {"CQvPaseLargoAction", "CQvPaseDelanteroCentroAction"})
    {
        const bool withAnimation = std::string(name) == "CQvPaseLargoAction";
        auto leaf = withAnimation ? Make(name, passer, "Pass", {"\"PASS_LONG\""}) : Make(name, passer, "Pass");
        ASSERT_NE(leaf, nullptr) << name;
        passer->m_bPassPending = false;
        passer->m_fTimeWithBall = 2.0f;
        leaf->OnEnter();
        // Early in his hold the leaf keeps trying and orders nothing.
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_RUNNING) << name;
        ASSERT_FALSE(passer->m_bPassPending) << name;
        passer->m_fTimeWithBall = 9.9f;
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_RUNNING) << name;
        EXPECT_FALSE(passer->m_bPassPending) << name;
        passer->m_fTimeWithBall = 10.1f;
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_SUCCESS) << name;
        EXPECT_TRUE(passer->m_bPassPending) << name;
        EXPECT_NE(passer->m_tKick.m_pReceiver, nullptr) << name;
        EXPECT_NE(passer->m_tKick.m_pReceiver, passer) << name;
        // Once asked, it waits on that kick.
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_RUNNING) << name;
    }
    // Without the ball he orders nothing, however long the leaf runs.
    passer->m_bPassPending = false;
    m_pBall->SetOwner(nullptr);
    auto leaf = Make("CQvPaseLargoAction", passer, "Pass", {"\"PASS_LONG\""});
    leaf->OnEnter();
    EXPECT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_RUNNING);
    EXPECT_FALSE(passer->m_bPassPending);
}

// Every pass leaf with no team under it does nothing.
TEST_F(QvPassLeavesTest, NoTeamNoKick)
{
    CQvSoccerPlayer lone;
    for (const char* name : {"CQvDoPassAction", "CQvPaseDelanteroCentroAction", "CQvLongPassCardAction",
                             "CQvThroughBallPassAction", "CQvThroughBallForcedPassAction"})
    {
        auto leaf = Make(name, &lone, "Pass");
        leaf->OnEnter();
        leaf->Update(1.0f / 60.0f);
    }
    for (const char* name : {"CQvPaseLargoAction", "CQvPaseParaRemateAction", "CQvCentrarAlAreaContrariaAction"})
    {
        auto leaf = Make(name, &lone, "Pass", {"\"PASS\""});
        leaf->OnEnter();
        leaf->Update(1.0f / 60.0f);
    }
    auto ballPass = Make("CQvBallPassAction", &lone, "BallPass", {"\"PASS\"", "0", "3.4028235e38", "1"});
    ballPass->OnEnter();
    EXPECT_FALSE(lone.m_bPassPending);
}

// A pass taken back at contact leaves the passer with the ball while the
// leaf stays his active one: after his retry time he chooses a pass again
// rather than standing with the ball for good.
// A pass taken back at contact leaves him the ball with the pass leaf still
// active and ticked again without a new entry. The leaves that choose on
// their first update and those that ask on entry (the cross, the pass for a
// finish) all ask again once his retry time has passed, or he would stand on
// the ball for minutes.
TEST_F(QvPassLeavesTest, APassTakenBackIsChosenAgainAfterTheRetryTime)
{
    CQvSoccerPlayer* passer = P(0, 5);
    CQvSoccerPlayer* finisher = P(0, 10);
    Put(finisher, CQvEVector3(0.0f, 0.0f, -40.0f));
    Team(0)->m_pRematador = finisher;
    m_pBall->SetOwner(passer);
    struct Case
    {
        const char* name;
        bool onEntry;
    };
    const Case cases[] = {{"CQvPaseDelanteroCentroAction", false},
                          {"CQvPaseLargoAction", false},
                          {"CQvDoPassAction", false},
                          {"CQvCentrarAlAreaContrariaAction", true},
                          {"CQvPaseParaRemateAction", true}};
    for (const Case& c : cases)
    {
        const std::string name = c.name;
        const bool withAnimation = name != "CQvPaseDelanteroCentroAction" && name != "CQvDoPassAction";
        auto leaf = withAnimation ? Make(c.name, passer, "Pass", {"\"PASS_LONG\""}) : Make(c.name, passer, "Pass");
        ASSERT_NE(leaf, nullptr) << name;
        // What he waits on once he has asked; what he does when he asks again.
        const int32_t waits = c.onEntry ? myBT::STATUS_SUCCESS : myBT::STATUS_RUNNING;
        const int32_t asks = c.onEntry ? myBT::STATUS_RUNNING : myBT::STATUS_SUCCESS;
        passer->m_bPassPending = false;
        passer->m_fKickRetryTime = QvMatchTime();
        leaf->OnEnter();
        if (!c.onEntry)
            ASSERT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_SUCCESS) << name;
        ASSERT_TRUE(passer->m_bPassPending) << name;
        // Still on order: he waits for the kick.
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), myBT::STATUS_RUNNING) << name;
        // Taken back: not before his retry time, then anew.
        passer->m_bPassPending = false;
        passer->m_fKickRetryTime = QvMatchTime() + 0.5f;
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), waits) << name;
        EXPECT_FALSE(passer->m_bPassPending) << name;
        passer->m_fKickRetryTime = QvMatchTime();
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), asks) << name;
        EXPECT_TRUE(passer->m_bPassPending) << name;
        // Once the ball has left him the leaf orders nothing more.
        passer->m_bPassPending = false;
        m_pBall->SetOwner(nullptr);
        EXPECT_EQ(leaf->Update(1.0f / 60.0f), waits) << name;
        EXPECT_FALSE(passer->m_bPassPending) << name;
        m_pBall->SetOwner(passer);
    }
    // The pass that runs for as long as he holds the ball (the goalkeeper's
    // throw among others) asks again too.
    auto ballPass = Make("CQvBallPassAction", passer, "BallPass", {"\"PASS\"", "0", "3.4028235e38", "1"});
    ASSERT_NE(ballPass, nullptr);
    m_tClock.m_fTime = 100.0f;
    // A rehearsed play's pass names his receiver.
    passer->m_tRehearsedOrder.m_iMode = CQvJugadaEnCurso::kPass;
    passer->m_tRehearsedOrder.m_tKick.m_pReceiver = P(0, 6);
    Put(P(0, 6), passer->GetPosition() + CQvEVector3(0.0f, 0.0f, -8.0f));
    passer->m_bPassPending = false;
    passer->m_fKickRetryTime = QvMatchTime();
    ballPass->OnEnter();
    ASSERT_TRUE(passer->m_bPassPending);
    passer->m_bPassPending = false;
    passer->m_fKickRetryTime = QvMatchTime() + 0.5f;
    EXPECT_EQ(ballPass->Update(1.0f / 60.0f), myBT::STATUS_RUNNING);
    EXPECT_FALSE(passer->m_bPassPending);
    passer->m_fKickRetryTime = QvMatchTime();
    EXPECT_EQ(ballPass->Update(1.0f / 60.0f), myBT::STATUS_RUNNING);
    EXPECT_TRUE(passer->m_bPassPending);
    passer->m_bPassPending = false;
    passer->m_tRehearsedOrder.m_iMode = 0;
    Team(0)->m_pRematador = nullptr;
    m_pBall->SetOwner(nullptr);
    EXPECT_EQ(ballPass->Update(1.0f / 60.0f), myBT::STATUS_SUCCESS);
    EXPECT_FALSE(passer->m_bPassPending);
}
