// The ball in a headless match: the out-of-play events the Match state acts
// on, contacts with players, kicks and their solvers, and a prediction that
// changes nothing but the path.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/QvECrc32.h"
#include "match/BallFixture.h"
#include "support/TraceCapture.h"

namespace {

constexpr float kStepBall = 1.0f / 60.0f;

// Records the out-of-play events.
struct EventLog
{
    EventLog()
    {
        for (const char* name : {"ON_BAND", "ON_CORNER", "ON_GOALKICK"})
            CQvEventManager::GetEvent<CQvEVector2>(name)->SubscribeFn(this, [this, name](const CQvEVector2& uv) {
                m_arrEvents.push_back({name, uv.x, uv.y, 0});
            });
        CQvEventManager::GetEvent<int>("ON_GOAL")->SubscribeFn(this, [this](const int& end) {
            m_arrEvents.push_back({"ON_GOAL", 0, 0, end});
        });
    }
    ~EventLog()
    {
        for (const char* name : {"ON_BAND", "ON_CORNER", "ON_GOALKICK", "ON_GOAL"})
            if (CQvEventBase* e = CQvEventManager::FindEvent(name))
                e->Unsubscribe(this);
    }
    struct Entry
    {
        std::string name;
        float u, v;
        int end;
    };
    std::vector<Entry> m_arrEvents;
};

using QvBallTest = BallFixture;

TEST_F(QvBallTest, ABallRollingOverTheTouchLineFiresOnBandOnce)
{
    Play();
    EventLog log;
    // Somebody played it: a dead ball nobody touched goes straight back to play.
    m_pCamp->m_pLastToucher = Player(1, 4);
    PlaceBall(CQvEVector3(29.5f, kRadius, 10), CQvEVector3(6, 0, 0));
    for (int i = 0; i < 120; ++i)
        m_tSim.Update(kStepBall);
    ASSERT_EQ(log.m_arrEvents.size(), 1u);
    EXPECT_EQ(log.m_arrEvents[0].name, "ON_BAND");
    EXPECT_GE(log.m_arrEvents[0].u, 1.0f);
    EXPECT_EQ(Child(), g_pQvKickOffGameState) << "the Match state went to the restart";
}

TEST_F(QvBallTest, EndLineCrossingsFireByWhereTheBallIsAndWhoTouchedItLast)
{
    FakePlayer* attacker = Player(0, 9); // team 0 attacks +z
    FakePlayer* defender = Player(1, 4); // team 1 defends +z
    struct Case
    {
        const char* what;
        CQvEVector3 at;
        FakePlayer* toucher;
        int32_t aim;
        const char* event;
        int end;
        const char* comment;
    };
    const Case cases[] = {
        {"centre beyond the line, not the whole ball", {0, 0.5f, 52.5f}, attacker, 6, nullptr, 0, nullptr},
        {"whole ball in the goal at +z", {0, 0.5f, 52.6f}, attacker, 6, "ON_GOAL", 1, nullptr},
        {"whole ball in the goal at -z", {1, 0.5f, -52.6f}, defender, 6, "ON_GOAL", 0, nullptr},
        {"over the bar off a defender", {0, 3.0f, 53.0f}, defender, 6, "ON_CORNER", 0, nullptr},
        {"over the bar after a shot", {0, 3.0f, 53.0f}, attacker, 4, "ON_GOALKICK", 0, "BALLHIG"},
        {"wide of the post after a shot", {8, 0.5f, 53.0f}, attacker, 4, "ON_GOALKICK", 0, "BALLOUT"},
        {"over the line without a last touch", {8, 0.5f, 53.0f}, nullptr, 6, nullptr, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Play();
        EventLog log;
        m_tCommentary.m_arrCodes.clear();
        PlaceBall(c.at);
        m_pCamp->m_pLastToucher = c.toucher;
        Ball().m_tKick.m_iCheckKind = c.aim;
        Ball().m_fLastKickTime = 0.0f;
        SetNow(0.5f);
        Ball().Update(kStepBall);
        if (!c.event)
        {
            EXPECT_TRUE(log.m_arrEvents.empty());
            continue;
        }
        ASSERT_EQ(log.m_arrEvents.size(), 1u);
        EXPECT_EQ(log.m_arrEvents[0].name, c.event);
        EXPECT_EQ(log.m_arrEvents[0].end, c.end);
        // The ball's own comments (the restart state adds its own).
        std::vector<std::string> ours;
        for (const std::string& code : m_tCommentary.m_arrCodes)
            if (code == "BALLHIG" || code == "BALLOUT")
                ours.push_back(code);
        if (c.comment)
            EXPECT_EQ(ours, std::vector<std::string>{c.comment});
        else
            EXPECT_TRUE(ours.empty());
    }
}

TEST_F(QvBallTest, AFastBallOrAFreshlyLooseOneGlancesOffAPlayerWhoElseTakesIt)
{
    FakePlayer* player = Player(1, 3);
    player->m_tPosition = CQvEVector3(0, 0, 10);
    GiveBody(1, 3);
    struct Case
    {
        const char* what;
        float speed;
        float looseFor;
        bool passTarget;
        bool taken;
    };
    const Case cases[] = {
        {"a fast ball at a player who is not the pass target", 25.0f, 5.0f, false, false},
        {"a fast ball at the pass target", 25.0f, 5.0f, true, true},
        {"a slow ball loose for 0.1 s", 4.0f, 0.1f, false, false},
        {"a slow ball loose for a while", 4.0f, 5.0f, false, true},
    };
    float now = 10.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Play();
        now += 10.0f;
        SetNow(now);
        Ball().SetOwner(nullptr);
        player->m_fLastTouchTime = -1e30f;
        player->m_pTeam->m_pPassReceiver = c.passTarget ? player : nullptr;
        // Just short of him, coming at him.
        PlaceBall(CQvEVector3(0, 1.0f, 10.0f - c.speed * kStepBall), CQvEVector3(0, 0, c.speed));
        Ball().m_fLooseTime = c.looseFor;
        Ball().Update(kStepBall);
        EXPECT_EQ(Ball().m_pOwner == player, c.taken);
        if (c.taken)
            continue;
        EXPECT_EQ(player->m_fLastTouchTime, now);
        EXPECT_EQ(Ball().m_fLooseTime, 0.0f);
        // The next step reflects it back, at 0.35 of its speed.
        Ball().Update(kStepBall);
        EXPECT_LT(Ball().m_tFlight.velocity.z, 0.0f);
    }
}

// Two rivals in the ball's cell both touch it: the one nearer the ball takes
// it, whichever side he plays for (the cell lists the home bodies first).
TEST_F(QvBallTest, OfTwoRivalsTouchingTheBallTheNearerTakesIt)
{
    FakePlayer* home = Player(0, 3);
    FakePlayer* away = Player(1, 3);
    const CQvPitchGrid& grid = *m_pCamp->m_pGrid;
    // Both inside one cell, a few centimetres apart along the pitch.
    const CQvEVector3 corner(grid.m_vOrigin.x + 40 * grid.m_fCellWidth, 0.0f,
                             grid.m_vOrigin.z + 40 * grid.m_fCellDepth);
    const CQvEVector3 a = corner + CQvEVector3(0.5f * grid.m_fCellWidth, 0.0f, 0.3f * grid.m_fCellDepth);
    const CQvEVector3 b = corner + CQvEVector3(0.5f * grid.m_fCellWidth, 0.0f, 0.7f * grid.m_fCellDepth);
    ASSERT_EQ(grid.GetCellIndex(a), grid.GetCellIndex(b));
    const CQvEVector3 ball = a + (b - a) * 0.4f + CQvEVector3(0.0f, 1.0f, 0.0f);
    float now = 10.0f;
    for (const bool homeNearer : {false, true})
    {
        SCOPED_TRACE(homeNearer ? "the home player nearer" : "the away player nearer");
        m_pCamp->m_pGrid->Build();
        for (auto& body : m_arrBodies)
            body->SetModel(CQvEModel());
        m_arrBodies.clear();
        home->m_tPosition = homeNearer ? a : b;
        away->m_tPosition = homeNearer ? b : a;
        GiveBody(0, 3);
        GiveBody(1, 3);
        Play();
        now += 10.0f;
        SetNow(now);
        Ball().SetOwner(nullptr);
        home->m_fLastTouchTime = away->m_fLastTouchTime = -1e30f;
        home->m_pTeam->m_pPassReceiver = away->m_pTeam->m_pPassReceiver = nullptr;
        PlaceBall(ball);
        Ball().m_fLooseTime = 5.0f;
        Ball().Update(kStepBall);
        EXPECT_EQ(Ball().m_pOwner, homeNearer ? static_cast<CQvSoccerPlayer*>(home) : away);
    }
}

// The grid lists a player by his body index. After a sending-off his team's
// list is one shorter and the players behind the one sent off move up a
// place: the ball must still meet the player the grid names, not the one who
// now stands at that place in the list, or it passes through him.
TEST_F(QvBallTest, AfterASendingOffTheBallStillMeetsThePlayersBehindInTheList)
{
    FakeTeam* away = Team(1);
    FakePlayer* sentOff = Player(1, 2);
    FakePlayer* behind = Player(1, 5);
    ASSERT_EQ(behind->m_iAgentId, 16);
    ASSERT_TRUE(away->m_tPlayers.Remove(sentOff, true));
    ASSERT_EQ(Player(1, 4), behind);
    behind->m_tPosition = CQvEVector3(0, 0, 10);
    GiveBody(1, 4);
    Play();
    SetNow(20.0f);
    Ball().SetOwner(nullptr);
    behind->m_fLastTouchTime = -1e30f;
    PlaceBall(CQvEVector3(0, 1.0f, 10.0f - 4.0f * kStepBall), CQvEVector3(0, 0, 4.0f));
    Ball().m_fLooseTime = 5.0f;
    Ball().Update(kStepBall);
    EXPECT_EQ(Ball().m_pOwner, behind);
    // The team's list no longer owns him: the fixture's teardown frees it.
    away->m_tPlayers.Add(sentOff);
}

TEST_F(QvBallTest, TheBallsFootprintCellsAreTheCellsOfItsCorners)
{
    const CQvPitchGrid& grid = *m_pCamp->m_pGrid;
    ASSERT_EQ(grid.m_iColumns, 66);
    ASSERT_EQ(grid.m_iRows, 72);
    const int32_t off = grid.m_iColumns * grid.m_iRows;
    EXPECT_EQ(grid.GetCellIndex(grid.m_vOrigin), 0);
    EXPECT_EQ(grid.GetCellIndex(CQvEVector3(-100, 0, 0)), off);
    EXPECT_EQ(grid.GetCellIndex(CQvEVector3(0, 0, 1e30f)), off);
    EXPECT_EQ(grid.GetCellIndex(grid.m_vOrigin + CQvEVector3(grid.m_fWidth, 0, 0)), off) << "one past the last column";

    // A ball on the corner of four cells: its four corners, (-x, +z) first, clockwise seen from above.
    const CQvEVector3 at(grid.m_vOrigin.x + 33 * grid.m_fCellWidth, kRadius, grid.m_vOrigin.z + 36 * grid.m_fCellDepth);
    PlaceBall(at);
    Ball().Update(kStepBall);
    const float hx = Ball().m_tGridBox.halfX, hz = Ball().m_tGridBox.halfZ;
    const int32_t expected[4] = {32 + 66 * 36, 33 + 66 * 36, 33 + 66 * 35, 32 + 66 * 35};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Ball().m_aiGridCells[i], expected[i]) << i << " " << hx << " " << hz;
}

TEST_F(QvBallTest, PredictingThePathChangesNothingButThePath)
{
    Play();
    m_pCamp->m_bSetPieceMode = true;
    FakePlayer* possessor = Player(0, 9);
    FakePlayer* keeper = Player(1, 0);
    m_pCamp->m_pDesignatedPlayer = possessor;
    m_tSim.m_iPeriod = 4;
    PlaceBall(CQvEVector3(1, 1, 45), CQvEVector3(0, 0, 20));
    Ball().m_pKicker = Player(0, 8);
    Ball().m_tKick.m_iTrajectoryMode = CQvKickDesc::kShot;
    CollisionEffect save;
    save.normal = CQvEVector3(0, 0, -1);
    save.strength = 0.3f;
    save.player = keeper;
    Ball().AddContact(save);
    Team(0)->m_pLastOnBall = possessor;
    m_pCamp->m_pLastToucher = possessor;
    m_pCamp->m_pPreviousToucher = Player(0, 8);
    g_RandomState = 777u;
    m_tCommentary.m_arrCodes.clear();

    const uint32_t random = g_RandomState;
    const bool touched = Ball().m_bTouched;
    const CQvEVector3 velocity = Ball().m_tFlight.velocity;
    Ball().PredictPath();
    EXPECT_EQ(g_RandomState, random);
    EXPECT_EQ(Ball().m_bTouched, touched);
    EXPECT_TRUE(Ball().m_tFlight.velocity == velocity);
    EXPECT_EQ(Ball().m_tFlight.contacts.count, 1u) << "the contact waits for the real step";
    EXPECT_TRUE(m_tCommentary.m_arrCodes.empty());
    EXPECT_EQ(Child(), g_pQvPlayingGameState);
    EXPECT_EQ(Team(0)->m_pLastOnBall, possessor);
    EXPECT_EQ(m_pCamp->m_pLastToucher, possessor);
    EXPECT_EQ(m_pCamp->m_pPreviousToucher, Player(0, 8));
    EXPECT_EQ(m_pCamp->m_pDesignatedPlayer, possessor);
    EXPECT_GT(Ball().m_arrPath.count, 1u);
}

TEST_F(QvBallTest, TeleportPutsTheBallOnTheGroundAndIgnoresPointsThatAreNotFinite)
{
    Ball().SetOwner(Player(0, 1));
    CQvEventManager::GetEvent<CQvEVector3>("IN_RESET")->Fire(CQvEVector3(5, 7, -3));
    EXPECT_TRUE(Ball().GetPosition() == CQvEVector3(5, kRadius, -3));
    EXPECT_EQ(Ball().m_pOwner, nullptr);
    EXPECT_EQ(Ball().m_iAvailable, Ball().m_iCapacity);
    EXPECT_EQ(Ball().m_arrPath.count, 1u);
    CQvEventManager::GetEvent<CQvEVector3>("IN_RESET")
        ->Fire(CQvEVector3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    EXPECT_TRUE(Ball().GetPosition() == CQvEVector3(5, kRadius, -3));
    // Still at rest after a frame.
    Ball().Update(kStepBall);
    EXPECT_NEAR(Ball().GetPosition().x, 5.0f, 1e-5f);
}

// A window closed mid-match: the program's end deletes the named events before the scene deletes the ball.
TEST_F(QvBallTest, ABallOutlivingTheNamedEventsLetsThemGoWithoutTouchingThem)
{
    ASSERT_NE(Ball().m_pResetEvent, nullptr);
    CQvEventManager::Shutdown();
    EXPECT_EQ(Ball().LiveResetEvent(), nullptr);
    Ball().Shutdown();
    EXPECT_EQ(Ball().m_pResetEvent, nullptr);
    // The fixture's end deletes the ball with the events gone.
}

TEST_F(QvBallTest, WhoMayTakeTheBallDependsOnThePassUnderWayAndTheSetPieceMode)
{
    FakePlayer* kicker = Player(0, 6);
    FakePlayer* receiver = Player(0, 7);
    FakePlayer* other = Player(1, 7);
    struct Case
    {
        const char* what;
        bool owned;
        bool setPiece;
        int32_t passKind;
        bool highlight;
        float sinceKick;
        float speed;
        FakePlayer* asker;
        bool takes;
    };
    const Case cases[] = {
        {"nobody takes an owned ball", true, false, 6, false, 9, 0, receiver, false},
        {"the receiver takes a pass in progress", false, false, 6, true, 0.1f, 20, receiver, true},
        {"anybody takes a ball without a pass in progress", false, false, 6, false, 0.1f, 20, other, true},
        {"a pass in progress keeps others off", false, false, 6, true, 1.0f, 20, other, false},
        {"a slow pass is free after 1.5 s", false, false, 6, true, 2.0f, 4, other, true},
        {"a fast pass is not", false, false, 6, true, 2.0f, 6, other, false},
        {"any pass is free after 4 s", false, false, 6, true, 4.5f, 20, other, true},
        {"set-piece mode: a team pass is the designated player's", false, true, 3, false, 0.1f, 20, other, false},
        {"set-piece mode: he takes it", false, true, 3, false, 0.1f, 20, receiver, true},
        {"set-piece mode: an open-play ball is anybody's", false, true, 6, false, 0.1f, 20, other, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetNow(100.0f);
        Ball().SetOwner(c.owned ? kicker : nullptr);
        Ball().m_pKicker = kicker;
        Ball().m_tKick.m_pReceiver = c.setPiece ? nullptr : receiver;
        Ball().m_tKick.m_iPassKind = c.passKind;
        Ball().m_tKick.m_bHighlight = c.highlight;
        Ball().m_fLastKickTime = 100.0f - c.sinceKick;
        Ball().m_fSpeed = c.speed;
        m_pCamp->m_bSetPieceMode = c.setPiece;
        m_pCamp->m_pDesignatedPlayer = c.setPiece ? receiver : nullptr;
        EXPECT_EQ(Ball().CanPlayerTake(c.asker), c.takes);
    }
}

// ---- Kicks

using QvBallKickTest = BallFixture;

TEST_F(QvBallKickTest, LaunchSpeedsFollowTheTrajectoryMode)
{
    struct Case
    {
        const char* what;
        int32_t mode;
        float distance;
        float horizontal;
        float vertical;
    };
    const float t = 30.0f / 27.77f;
    const float lob = std::sqrt(10.0f * 9.81f) * 0.7071068f;
    // Mode 3 over 40 m stops the elevation search at the first degree that fits 27.77: 16.
    const float theta = 16.0f * 0.017453292f;
    const float r = std::sqrt(40.0f * 9.81f / std::sin(2.0f * theta));
    const Case cases[] = {
        {"an explicit zero launch at force 1: 27.77 and g T / 2", 2, 30.0f, 27.77f, 9.81f * t / 2.0f},
        {"a lob over 10 m: 45 degrees at sqrt(98.1)", 0, 10.0f, lob, lob},
        {"a searched elevation over 40 m", 3, 40.0f, r * std::cos(theta), r * std::sin(theta)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlaceBall(CQvEVector3(0, kRadius, 0));
        CQvKickDesc d;
        d.m_iTrajectoryMode = c.mode;
        d.m_vVelocity = CQvEVector3(0, 0, 0);
        d.m_vTarget = CQvEVector3(0, 0, c.distance);
        d.m_iCheckKind = 0; // no aim correction: the launch as computed
        Ball().Kick(nullptr, d);
        const CQvEVector3 v = Ball().m_tFlight.velocity;
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), c.horizontal, 1e-3f);
        EXPECT_NEAR(v.y, c.vertical, 1e-3f);
        EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    }
}

TEST_F(QvBallKickTest, APassLedAtAStillReceiverAimsAtTwoThirdsOfTheWay)
{
    PlaceBall(CQvEVector3(0, kRadius, 0));
    FakePlayer* receiver = Player(0, 7);
    receiver->m_tPosition = CQvEVector3(0, 0, 20);
    // The lead follows his facing; without one it adds nothing.
    receiver->m_tFacing = CQvEVector3(0, 0, 0);
    CQvKickDesc d; // no velocity given: the pass is led
    d.m_pReceiver = receiver;
    Ball().Kick(Player(0, 6), d);
    EXPECT_NEAR(Ball().m_tLaunch.target.z, 13.0f, 1e-4f);
    EXPECT_NEAR(Ball().m_tLaunch.target.x, 0.0f, 1e-5f);
    EXPECT_EQ(Team(0)->m_iPassCount, 1);
}

// The side's record counts the shots the ball takes; a pass counts none.
TEST_F(QvBallKickTest, AStruckShotIsCountedInTheKickersRecord)
{
    Team(0)->StartStats(true);
    Team(1)->StartStats(true);
    PlaceBall(CQvEVector3(0, kRadius, 30));
    CQvKickDesc shot;
    shot.m_iTrajectoryMode = CQvKickDesc::kShot;
    shot.m_vTarget = CQvEVector3(1, 1, 52.45f);
    Ball().Kick(Player(0, 9), shot);
    CQvKickDesc pass;
    pass.m_pReceiver = Player(0, 7);
    Ball().Kick(Player(0, 6), pass);
    EXPECT_EQ(Team(0)->m_pStats->GetShots(), 1);
    EXPECT_EQ(Team(1)->m_pStats->GetShots(), 0);
}

TEST_F(QvBallKickTest, OnlyPassesWithinFortyEightMetresAreRefined)
{
    for (float distance : {20.0f, 60.0f})
    {
        SCOPED_TRACE(distance);
        CTraceCapture trace;
        PlaceBall(CQvEVector3(0, kRadius, -30));
        FakePlayer* receiver = Player(0, 7);
        receiver->m_tPosition = CQvEVector3(0, 0, -30 + distance);
        CQvKickDesc d;
        d.m_pReceiver = receiver;
        d.m_vTarget = receiver->m_tPosition;
        Ball().Kick(Player(0, 6), d);
        bool refined = false;
        for (const std::string& line : trace.Lines())
            refined = refined || line.rfind(">>>>Pase", 0) == 0;
        EXPECT_EQ(refined, distance < 48.0f);
    }
}

TEST_F(QvBallKickTest, ALaunchThatIsNotFiniteBecomesNoneAndAKickAtItsOwnSpotStaysFinite)
{
    CTraceCapture trace;
    PlaceBall(CQvEVector3(0, kRadius, 0));
    CQvKickDesc d;
    d.m_iTrajectoryMode = CQvKickDesc::kShot;
    d.m_vTarget = CQvEVector3(std::numeric_limits<float>::quiet_NaN(), 0, 5);
    Ball().Kick(nullptr, d);
    EXPECT_TRUE(trace.Contains("Intento de patear el balón a velocidad NaN o infinita!"));
    EXPECT_TRUE(Ball().m_tFlight.velocity == CQvEVector3(0, 0, 0));

    for (int32_t mode : {0, 1, 2, 3})
    {
        SCOPED_TRACE(mode);
        PlaceBall(CQvEVector3(4, kRadius, 4));
        CQvKickDesc here;
        here.m_iTrajectoryMode = mode;
        here.m_vVelocity = CQvEVector3(0, 0, 0);
        here.m_vTarget = CQvEVector3(4, kRadius, 4);
        Ball().Kick(nullptr, here);
        EXPECT_TRUE(std::isfinite(Ball().m_tFlight.velocity.Length()));
        EXPECT_TRUE(std::isfinite(Ball().GetArrivalTime()));
    }
}

TEST_F(QvBallKickTest, TheAimCorrectionBringsThePathThroughTheTargetWithinItsJitter)
{
    for (uint32_t seed : {1u, 2u, 3u})
    {
        SCOPED_TRACE(seed);
        g_RandomState = seed;
        PlaceBall(CQvEVector3(0, kRadius, 0));
        CQvKickDesc d;
        d.m_vVelocity = CQvEVector3(0, 0, 0);
        d.m_fForceFactor = 0.6f;
        // A point the ball passes in the air, as a cross into the area.
        const CQvEVector3 target(1.2f, 1.5f, 15.0f);
        d.m_vTarget = target;
        Ball().Kick(nullptr, d);
        // The nearest approach of the corrected path, segment by segment.
        float best = 1e9f;
        const auto& path = Ball().m_arrPath;
        for (uint32_t i = 0; i + 1 < path.count; ++i)
        {
            const CQvEVector3 ab = path[i + 1] - path[i];
            const CQvEVector3 ap = target - path[i];
            float t = (ap.x * ab.x + ap.y * ab.y + ap.z * ab.z) / std::max(ab.LengthSq(), 1e-12f);
            t = std::min(std::max(t, 0.0f), 1.0f);
            best = std::min(best, (path[i] + ab * t - target).Length());
        }
        EXPECT_LE(best, 0.06f);
    }
}

TEST_F(QvBallKickTest, AThroughPassGoesAheadOfTheReceiverTowardTheGoalHisSideAttacks)
{
    FakePlayer* passer = Player(0, 5);
    FakePlayer* receiver = Player(0, 9);
    passer->m_tPosition = CQvEVector3(0, 0, 0);
    receiver->m_tPosition = CQvEVector3(5, 0, 20);
    const CQvKickDesc d = Ball().MakeThroughPass(passer, receiver, false);
    EXPECT_EQ(d.m_pReceiver, receiver);
    EXPECT_EQ(d.m_iTrajectoryMode, CQvKickDesc::kLob);
    // Team 0 defends -z: ahead is +z.
    EXPECT_GT(d.m_vTarget.z, receiver->m_tPosition.z);
    EXPECT_TRUE(d.m_vTarget == Ball().GetThroughPassTarget(passer, receiver, false));
    EXPECT_GT(d.m_vVelocity.z, 0.0f);
    EXPECT_NEAR(d.m_vVelocity.y, std::sqrt(d.m_vVelocity.x * d.m_vVelocity.x + d.m_vVelocity.z * d.m_vVelocity.z),
                1e-3f);
}

} // namespace
