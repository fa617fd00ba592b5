// The match player's frame on the match's own frame path: his update, his
// stub tree on the worker pool, his post-update and his team's update; the
// animation events that catch, kick and tackle; fouls and cards; his start,
// messages and stop.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/conditions/QvIsBusyCondition.h"
#include "core/QvECrc32.h"
#include "core/QvEventManager.h"
#include "match/MatchFakes.h"
#include "match/QvJugadaEnCurso.h"
#include "match/QvPhysicsManager.h"
#include "match/QvnTeamStats.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/pitch/QvPitchGrid.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvTacticCards.h"
#include "render/QvEDebugRender.h"
#include "support/TraceCapture.h"
#include "ui/QvEUIElement.h"

namespace {

// A real match player whose tree is a stub (he walks to his home point) and
// whose animation queue answers from a set of tags.
class StubPlayer : public CQvSoccerPlayer
{
public:
    bool HasBehaviour() const override { return m_bTree; }
    void TickBehaviour(float) override
    {
        if (m_bGoHome)
            GoTo(m_tHome, 0);
    }
    bool NeedsAnimation() const override { return false; }
    void UpdateModelTransform() override {}
    bool HasAnimation(const char* name) const override { return name && m_setTags.count(name) > 0; }
    bool IsAnimationBusy() const override { return m_setTags.count("BUSY") > 0; }
    void ResetAnimationQueue() override
    {
        m_tAnimQueue.m_arrCommands.SetCount(0);
        m_arrQueued.clear();
    }
    void QueueAnimation(const char* name, float) override { m_arrQueued.emplace_back(name); }
    int32_t GetMatchRole() const override { return m_iDemarcacion == 1 ? 1 : 20; }

    // Whether his queue holds a command for the animation.
    bool Queued(const char* name) const
    {
        for (uint32_t i = 0; i < m_tAnimQueue.m_arrCommands.count; ++i)
            if (m_tAnimQueue.m_arrCommands[i].m_uAnim == HashName(name))
                return true;
        for (const std::string& q : m_arrQueued)
            if (q == name)
                return true;
        return false;
    }

    bool m_bTree = true;
    bool m_bGoHome = false;
    CQvEVector3 m_tHome{0.0f, 0.0f, 0.0f};
    std::set<std::string> m_setTags;
    std::vector<std::string> m_arrQueued;
};

CQvSoccerPlayer::SAnimEvent Event(const char* name, const CQvEVector3& bone, int32_t special = -1,
                                  float strength = 1.0f)
{
    CQvSoccerPlayer::SAnimEvent e;
    e.m_strName = name;
    e.m_tBonePosition = bone;
    e.m_iSpecialBone = special;
    e.m_iBone = special >= 0 ? 0x100 * (special + 1) : 7;
    e.m_fStrength = strength;
    e.m_strAnimation = "ANIM";
    return e;
}

// The match of the state tests with real players in place of the fakes:
// home (team 0) defends the goal at negative z, the visitors the one at positive z.
class QvSoccerPlayerFrameTest : public MatchStatesFixture
{
protected:
    void SetUp() override
    {
        MatchStatesFixture::SetUp();
        StartMatch();
        static const int32_t kDemarcations[11] = {1, 2, 4, 16, 32, 0x4000, 512, 64, 1024, 8192, 256};
        for (int t = 0; t < 2; ++t)
        {
            CQvSoccerTeam* team = m_pCamp->m_pTeams[t];
            Team(t)->m_bRealUpdate = true;
            team->m_pRivalGoal = m_arrGoals[static_cast<size_t>(1 - t)].get();
            team->StartStats(true);
            for (int i = 0; i < 11; ++i)
            {
                CQvSoccerPlayer* old = team->m_tPlayers.m_arrPlayers[i];
                auto* p = new StubPlayer;
                p->m_pTeam = team;
                p->m_iAgentId = old->m_iAgentId;
                p->m_pJugador = old->m_pJugador;
                p->m_strName = ((t == 0 ? "h" : "a") + std::to_string(i)).c_str();
                p->m_iDemarcacion = kDemarcations[i];
                p->m_tPosition = CQvEVector3(5.0f * (static_cast<float>(i) - 5.0f), 0.0f, t == 0 ? -20.0f : 20.0f);
                team->m_tPlayers.m_arrPlayers[i] = p;
                delete old;
                p->Start();
                p->Teleport(p->m_tPosition);
            }
            team->m_pGoalkeeper = team->m_tPlayers.m_arrPlayers[0];
        }
        // The stand-ins are gone; the teams own the real players.
        m_arrPlayers.clear();
        m_pBall->SetOwner(nullptr);
        m_pBall->PlaceAt(CQvEVector3(0.0f, 0.0f, 0.0f));
        Play();
    }

    void TearDown() override
    {
        // Without a scene nobody adopted the players' models: their Stop frees them.
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
                if (CQvSoccerPlayer* p = m_pCamp->m_pTeams[t]->m_tPlayers.m_arrPlayers[i])
                    p->Stop();
        MatchStatesFixture::TearDown();
    }

    StubPlayer* P(int t, int i) { return static_cast<StubPlayer*>(m_pCamp->m_pTeams[t]->m_tPlayers.m_arrPlayers[i]); }
    CQvSoccerTeam* T(int t) { return m_pCamp->m_pTeams[t]; }
    void Frame() { m_tSim.Update(kFrame); }
    void SetNow(float t) { g_pMatchClock->m_fTime = t; }
    void SetMinute(int32_t minute, int32_t second = 0)
    {
        g_pMatchClock->m_iMinute = minute;
        g_pMatchClock->m_iSecond = second;
    }
    // The ball in the player's possession at his feet.
    void GiveBall(CQvSoccerPlayer* p, const CQvEVector3& offset = CQvEVector3(0.0f, 0.0f, -0.5f))
    {
        m_pBall->SetOwner(nullptr);
        m_pBall->PlaceAt(p->m_tPosition + offset);
        m_pBall->SetOwner(p);
    }
};

} // namespace

TEST_F(QvSoccerPlayerFrameTest, PlayersWalkToTheirPointsWithTheGaitInItsRangeAndTheTeamsKeepTheirOrders)
{
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 11; ++i)
        {
            StubPlayer* p = P(t, i);
            p->m_bGoHome = true;
            p->m_tHome = p->m_tPosition + CQvEVector3(1.5f, 0.0f, t == 0 ? 3.0f : -3.0f);
        }
    bool allHome = false;
    for (int frame = 0; frame < 900 && !allHome; ++frame)
    {
        Frame();
        allHome = true;
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
            {
                StubPlayer* p = P(t, i);
                ASSERT_GE(p->m_iGait, 2);
                ASSERT_LE(p->m_iGait, 5);
                ASSERT_LE(p->m_arrPositionHistory.size(), 20u);
                ASSERT_TRUE(std::isfinite(p->m_tPosition.x) && std::isfinite(p->m_tPosition.z));
                const CQvEVector3 d = p->m_tHome - p->m_tPosition;
                allHome = allHome && d.x * d.x + d.z * d.z < 0.25f;
            }
    }
    EXPECT_TRUE(allHome);
    EXPECT_EQ(P(0, 3)->m_arrPositionHistory.size(), 20u);
    // Both sides walked towards the goal they attack: both advance.
    EXPECT_TRUE(P(0, 3)->m_bAdvancing);
    EXPECT_TRUE(P(1, 3)->m_bAdvancing);

    // The offside line of the side defending negative z is never above 0, and
    // the ball-time order runs from the nearest to the farthest.
    for (int t = 0; t < 2; ++t)
    {
        SCOPED_TRACE(t);
        CQvSoccerTeam* team = T(t);
        if (t == 0)
            EXPECT_LE(team->m_fOffsideLine, 0.0f);
        else
            EXPECT_GE(team->m_fOffsideLine, 0.0f);
        ASSERT_EQ(team->m_tPlayersByBallTime.Size(), 11);
        for (int i = 1; i < 11; ++i)
            EXPECT_LE(team->m_tPlayersByBallTime.m_arrPlayers[i - 1]->m_fBallReachTime,
                      team->m_tPlayersByBallTime.m_arrPlayers[i]->m_fBallReachTime);
        ASSERT_NE(team->m_pNearestToBall, nullptr);
        EXPECT_EQ(team->m_tPlayersByBallTime.m_arrPlayers[0], team->m_pNearestToBall);
    }
}

TEST_F(QvSoccerPlayerFrameTest, TheOffsideLineIsNeverOnTheWrongSideOfHalfway)
{
    // The visitors defend positive z: their second-last player at z = -3 and
    // the ball at z = -10 give the line 0.
    CQvSoccerTeam* team = T(1);
    for (int i = 0; i < 11; ++i)
        P(1, i)->m_tPosition = CQvEVector3(0.0f, 0.0f, -20.0f - static_cast<float>(i));
    P(1, 9)->m_tPosition.z = -3.0f;
    P(1, 10)->m_tPosition.z = -2.0f;
    m_pBall->PlaceAt(CQvEVector3(0.0f, 0.0f, -10.0f));
    team->Update(kFrame);
    EXPECT_FLOAT_EQ(team->m_fOffsideLine, 0.0f);
}

TEST_F(QvSoccerPlayerFrameTest, ThePassReceiverLeadsTheBallOrderAndABusyPlayerTrailsIt)
{
    CQvSoccerTeam* team = T(0);
    StubPlayer* far = P(0, 10);
    StubPlayer* busy = P(0, 5);
    busy->m_tPosition = CQvEVector3(0.5f, 0.0f, 0.0f);
    busy->m_setTags.insert("BUSY");
    // The keeper stands in his area.
    for (FakeSide& side : m_pCamp->m_aFakeSides)
        side.m_tPenaltyBox = {-100.0f, -100.0f, 100.0f, 100.0f};
    // A rival holds the ball: everybody else has a time to meet him.
    GiveBall(P(1, 5));
    team->SetPassTarget(far, CQvEVector3(20.0f, 0.0f, 0.0f), 2.0f, 0);
    team->m_fBallReachStamp = CQvSoccerTeam::kLowest;
    team->Update(kFrame);
    EXPECT_EQ(team->m_tPlayersByBallTime.m_arrPlayers[0], far);
    EXPECT_EQ(far->m_fBallReachTime, 0.0f);
    EXPECT_EQ(team->m_tPlayersByBallTime.m_arrPlayers[10], busy);
    // The receiver runs to a pass he cannot reach in time.
    EXPECT_FLOAT_EQ(far->m_fPassDueTime, team->m_fPassArrivalTime);
    EXPECT_FLOAT_EQ(far->m_fRushUntil, team->m_fPassArrivalTime);

    // Recent times exactly the window old stay, older ones go.
    const float now = QvMatchTime();
    team->m_vecRecentTimes = {now - 6.0f, now - 5.0f, now - 1.0f};
    team->Update(kFrame);
    EXPECT_EQ(team->m_vecRecentTimes, (std::vector<float>{now - 5.0f, now - 1.0f}));
}

// Who reaches a loose ball first: each player's time is the first sample of the ball's path (one a
// 1/60 s) within his run plus half a metre, looked for only while it beats the best so far; the
// team's refresh gives the times the plain search over every sample gives (before what a busy man
// or one outside his zones adds), for slow and fast, low and high balls and any pace.
TEST_F(QvSoccerPlayerFrameTest, TheBallReachTimesAreThoseOfTheSearchOverEverySample)
{
    struct Case
    {
        CQvEVector3 from, velocity; // the path: a straight run, one sample a 1/60 s
        float height;               // samples above 3 m are out of reach
        float pace;                 // the players' speed factor
    };
    for (const Case c : {Case{{-30, 0, -25}, {8, 0, 3}, 0.0f, 1.0f}, Case{{20, 0, -10}, {-25, 0, -4}, 0.0f, 1.05f},
                         Case{{0, 0, 0}, {0, 0, -40}, 0.0f, 0.95f}, Case{{-10, 0, -18}, {3, 0, -1}, 3.5f, 1.0f},
                         Case{{5, 0, -21}, {0.5f, 0, 0}, 0.0f, 0.0f}})
    {
        SCOPED_TRACE(testing::Message() << "velocity " << c.velocity.x << ", " << c.velocity.z);
        CQvSoccerTeam* team = T(0);
        m_pBall->SetOwner(nullptr);
        m_pBall->PlaceAt(c.from);
        m_pBall->m_arrPath.SetCount(0);
        for (int k = 0; k < 240; ++k)
        {
            CQvEVector3 at = c.from + c.velocity * (static_cast<float>(k + 1) / 60.0f);
            at.y = k < 120 ? c.height : 0.0f;
            m_pBall->m_arrPath.Append(at);
        }
        float best = FLT_MAX;
        std::vector<float> expected;
        for (int i = 0; i < 11; ++i)
        {
            StubPlayer* p = P(0, i);
            p->m_fSpeedFactor = c.pace;
            float time = FLT_MAX;
            for (uint32_t k = 0; k < m_pBall->m_arrPath.count; ++k)
            {
                const float t = static_cast<float>(k + 1) * (1.0f / 60.0f);
                if (!(t < best))
                    break;
                const CQvEVector3& sample = m_pBall->m_arrPath[k];
                if (sample.y > 3.0f)
                    continue;
                if (!(std::max((sample - p->GetPosition()).Length() - 0.5f, 0.0f) / t > p->GetMaxSpeed()))
                {
                    time = t;
                    best = std::min(best, t);
                    break;
                }
            }
            if (time == FLT_MAX)
                time = (p->GetPosition() - m_pBall->m_arrPath[m_pBall->m_arrPath.count - 1]).LengthSq() + 10000.0f;
            expected.push_back(time);
        }
        team->m_fBallReachStamp = CQvSoccerTeam::kLowest;
        team->Update(kFrame);
        for (int i = 0; i < 11; ++i)
        {
            const float got = P(0, i)->m_fBallReachTime;
            const float e = expected[static_cast<size_t>(i)];
            EXPECT_TRUE(got == e || got == e + 5000.0f || got == e + 10000.0f || got == e + 15000.0f)
                << "player " << i << ": " << got << " for " << e;
        }
    }
}

// A holder whose tree never gives the ball up (the stub only walks) keeps it
// for the retention's spell of 10 s, then his update plays it on.
TEST_F(QvSoccerPlayerFrameTest, AHolderWhoseTreeNeverPassesGivesTheBallUpAfterTheSpell)
{
    StubPlayer* holder = P(0, 6);
    GiveBall(holder);
    int frames = 0;
    while (!holder->m_bPassPending && frames < 60 * 12)
    {
        holder->m_tPosition = m_pBall->GetPosition() + CQvEVector3(0.0f, 0.0f, 0.5f);
        Frame();
        ++frames;
    }
    ASSERT_TRUE(holder->m_bPassPending) << "held " << holder->m_fTimeWithBall << " s";
    EXPECT_GE(frames, 60 * 10);
    EXPECT_LE(frames, 60 * 11 + 2);
    const CQvEVector3 to = holder->m_tKick.m_vTarget;
    EXPECT_GT(to.x * to.x + to.z * to.z, 0.0f) << "the pass or the clearance has somewhere to go";
}

// Pressed by two rivals, the pass his team finds him is the one at whoever
// stands nearest, which the kick drops when nobody confirms it: he clears
// the ball instead, or he would hold on for ever.
TEST_F(QvSoccerPlayerFrameTest, AHeldBallPressedByTwoRivalsIsClearedAfterTheSpell)
{
    StubPlayer* holder = P(0, 6);
    GiveBall(holder);
    int frames = 0;
    while (!holder->m_bPassPending && frames < 60 * 12)
    {
        const CQvEVector3 at = m_pBall->GetPosition();
        holder->m_tPosition = at + CQvEVector3(0.0f, 0.0f, 0.5f);
        P(1, 5)->m_tPosition = at + CQvEVector3(1.5f, 0.0f, 0.5f);
        P(1, 6)->m_tPosition = at + CQvEVector3(-1.5f, 0.0f, 0.5f);
        Frame();
        ++frames;
    }
    ASSERT_TRUE(holder->m_bPassPending) << "held " << holder->m_fTimeWithBall << " s";
    EXPECT_FALSE(holder->m_tKick.m_bCancelIfUnconfirmed);
    EXPECT_EQ(holder->m_tKick.m_iTrajectoryMode, CQvKickDesc::kLob) << "a clearance";
}

TEST_F(QvSoccerPlayerFrameTest, HasteFollowsTheSituation)
{
    struct Case
    {
        const char* what;
        int team, slot;
        bool shootOut, selected, celebrating, runningHolder;
        int32_t expected;
    };
    const Case cases[] = {
        {"keeper without a request", 0, 0, false, false, false, false, 0},
        {"keeper in a shoot-out", 0, 0, true, false, false, false, 1},
        {"selected player", 0, 4, false, true, false, false, 3},
        {"celebrating scorer", 0, 4, false, true, true, false, 7},
        {"holder of a fast ball after running", 0, 4, false, false, false, true, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StubPlayer* p = P(c.team, c.slot);
        m_tSim.m_iPeriod = c.shootOut ? 4 : 0;
        p->m_bSelected = c.selected;
        m_pCamp->m_pCelebratingScorer = c.celebrating ? p : nullptr;
        p->m_iGait = 2;
        if (c.runningHolder)
        {
            GiveBall(p);
            m_pBall->m_fSpeed = 3.0f;
            p->m_iHaste = 3;
        }
        else
        {
            m_pBall->SetOwner(nullptr);
            m_pBall->m_fSpeed = 0.0f;
            p->m_iHaste = 0;
        }
        p->UpdateHaste(m_pBall->GetOwner());
        EXPECT_EQ(p->m_iHaste, c.expected);
        EXPECT_EQ(p->m_iHasteRequest, 0);
        p->m_bSelected = false;
    }
    m_tSim.m_iPeriod = 0;
    m_pCamp->m_pCelebratingScorer = nullptr;
}

TEST_F(QvSoccerPlayerFrameTest, WithTheSpeedFactorOneTheBodyLeadsHimExactly)
{
    StubPlayer* p = P(0, 4);
    p->m_fSpeedFactor = p->m_fSpeedFactorTarget = 1.0f;
    g_pPhysicsManager->SetPosition(p->m_iAgentId, CQvEVector3(3.0f, 0.0f, -7.0f));
    p->Update(kFrame);
    EXPECT_FLOAT_EQ(p->m_tPosition.x, 3.0f);
    EXPECT_FLOAT_EQ(p->m_tPosition.z, -7.0f);

    // A position that is not a number goes back to the last one.
    p->m_tPosition = CQvEVector3(1.0f, 0.0f, 2.0f);
    g_pPhysicsManager->SetPosition(p->m_iAgentId, CQvEVector3(NAN, 0.0f, 2.0f));
    p->Update(kFrame);
    EXPECT_FLOAT_EQ(p->m_tPosition.x, 1.0f);
    g_pPhysicsManager->SetPosition(p->m_iAgentId, p->m_tPosition);
}

// The interacting player keeps the next touch to himself only while his
// planned touch is still to come: once it is over without meeting the ball,
// his frame lets it go for anybody to plan.
TEST_F(QvSoccerPlayerFrameTest, AnInteractionThatMissedTheBallIsLetGo)
{
    StubPlayer* p = P(0, 4);
    StubPlayer* other = P(1, 4);
    CQvEAnimPlay play;
    play.m_bUsed = 1;
    p->m_tAnimQueue.AddStep(play);
    m_pCamp->m_pInteractingPlayer = p;
    other->Update(kFrame);
    EXPECT_EQ(m_pCamp->m_pInteractingPlayer.load(), p) << "only his own frame decides";
    p->m_tAnimQueue.m_arrPlays.SetCount(0);
    p->m_tAnimQueue.m_arrCommands.SetCount(0);
    p->Update(kFrame);
    EXPECT_EQ(m_pCamp->m_pInteractingPlayer.load(), nullptr);
}

// A kick sends the ball away while the kicker's animation plays on: his
// interaction lasts till it ends, so a rival's touch planned at the kick
// stays shifted off the ball, and a control (which no catch so soon after a
// kick could complete) is not planned at all. Let go at the kick, it went to
// the rival pressing the kicker, and the receiver's touch was made fake for
// the whole of the rival's doomed control. A push that leaves him the ball,
// or anybody taking it, ends his interaction.
TEST_F(QvSoccerPlayerFrameTest, AKickersInteractionLastsWhileHisKickingAnimationPlays)
{
    StubPlayer* kicker = P(0, 6);
    StubPlayer* mate = P(0, 9);
    StubPlayer* rival = P(1, 4);
    const CQvEVector3 foot = kicker->m_tPosition + CQvEVector3(0.0f, 0.0f, 0.3f);
    auto kickWithTheAnimationPlaying = [&](bool shot) {
        GiveBall(kicker);
        CQvKickDesc kick;
        kick.m_pReceiver = shot ? nullptr : mate;
        kick.m_vTarget = shot ? CQvEVector3(0.0f, 1.0f, 40.0f) : kicker->m_tPosition + CQvEVector3(15.0f, 0.0f, 0.0f);
        kicker->m_tKick = kick;
        (shot ? kicker->m_bShotPending : kicker->m_bPassPending) = true;
        CQvEAnimPlay play;
        play.m_bUsed = 1;
        kicker->m_tAnimQueue.AddStep(play);
        m_pCamp->m_pInteractingPlayer = kicker;
        kicker->HandleAnimationEvent(Event("KICK", foot));
        EXPECT_EQ(m_pBall->GetOwner(), nullptr);
    };
    for (const bool shot : {false, true})
    {
        SCOPED_TRACE(shot ? "shot" : "pass");
        kickWithTheAnimationPlaying(shot);
        EXPECT_EQ(m_pCamp->m_pInteractingPlayer.load(), kicker);
        rival->Update(kFrame);
        EXPECT_EQ(m_pCamp->m_pInteractingPlayer.load(), kicker);
        // His animation over, anybody may plan the next touch.
        kicker->m_tAnimQueue.m_arrPlays.SetCount(0);
        kicker->m_tAnimQueue.m_arrCommands.SetCount(0);
        kicker->Update(kFrame);
        EXPECT_EQ(m_pCamp->m_pInteractingPlayer.load(), nullptr);
    }

    // The ball taken by anybody.
    kickWithTheAnimationPlaying(false);
    mate->DoOwnerBall(false);
    EXPECT_EQ(m_pCamp->m_pInteractingPlayer.load(), nullptr);
    kicker->m_tAnimQueue.m_arrPlays.SetCount(0);

    // A drive's push leaves him the ball and his touch done.
    GiveBall(kicker);
    kicker->m_tAimPoint = kicker->m_tPosition + CQvEVector3(5.0f, 0.0f, 0.0f);
    m_pCamp->m_pInteractingPlayer = kicker;
    kicker->HandleAnimationEvent(Event("DRIVE", foot));
    EXPECT_EQ(m_pBall->GetOwner(), kicker);
    EXPECT_EQ(m_pCamp->m_pInteractingPlayer.load(), nullptr);
}

// A player stays listed in every cell under his footprint as he moves: two
// corners sharing a cell once dropped him from it, and a ball rolling
// through that cell passed through him.
TEST_F(QvSoccerPlayerFrameTest, TheZoneGridListsHimUnderEveryCorner)
{
    StubPlayer* p = P(0, 4);
    ASSERT_NE(m_pCamp->m_pGrid, nullptr);
    m_pCamp->m_pGrid->Build();
    const CQvPitchGrid& grid = *m_pCamp->m_pGrid;
    ASSERT_GT(grid.m_fCellWidth, 2.0f * p->m_fGridExtentX);
    // His footprint straddles a corner of four cells, then moves one cell on.
    const float border = grid.m_vOrigin.x + 3.0f * grid.m_fCellWidth;
    const float z = grid.m_vOrigin.z + 2.0f * grid.m_fCellDepth;
    for (float x : {border, border + grid.m_fCellWidth, border + 2.0f * grid.m_fCellWidth})
    {
        SCOPED_TRACE(x);
        g_pPhysicsManager->SetPosition(p->m_iAgentId, CQvEVector3(x, 0.0f, z));
        p->Update(kFrame);
        int32_t cells[4];
        grid.GetBoxCells(p->m_tPosition, p->m_fGridExtentX, p->m_fGridExtentZ, cells);
        for (int32_t cell : cells)
        {
            ASSERT_GE(cell, 0);
            EXPECT_EQ(grid.m_lstCells[static_cast<size_t>(cell)].m_setOccupants.count(p->m_iAgentId), 1u) << cell;
        }
    }
}

TEST_F(QvSoccerPlayerFrameTest, TheGaitLevelHoldsWhileHeCelebrates)
{
    StubPlayer* p = P(0, 4);
    p->m_iGait = 3;
    p->m_fGaitLevel = 1.4f;
    p->m_iHaste = 7;
    p->UpdateGait();
    EXPECT_FLOAT_EQ(p->m_fGaitLevel, 1.4f);
    EXPECT_EQ(p->m_iGait, 3);
    // Towards a faster haste the level climbs, never past 4.
    p->m_iHaste = 5;
    for (int i = 0; i < 600; ++i)
        p->UpdateGait();
    EXPECT_EQ(p->m_iGait, 5);
    EXPECT_LE(p->m_fGaitLevel, 4.0f);
}

TEST_F(QvSoccerPlayerFrameTest, CatchesReachFurtherForTheGoalkeeper)
{
    struct Case
    {
        int slot;
        float distance;
        bool caught;
    };
    // 1.2 + 0.5 for the keeper, 1.0 + 0.5 for an outfield player.
    for (const Case& c : {Case{0, 1.65f, true}, Case{0, 1.75f, false}, Case{4, 1.45f, true}, Case{4, 1.55f, false}})
    {
        SCOPED_TRACE(c.slot);
        SCOPED_TRACE(c.distance);
        StubPlayer* p = P(0, c.slot);
        m_pBall->SetOwner(nullptr);
        m_pBall->m_fLastKickTime = -FLT_MAX;
        m_pBall->PlaceAt(p->m_tPosition + CQvEVector3(c.distance, 0.0f, 0.0f));
        p->HandleAnimationEvent(Event("CATCH", p->m_tPosition, 1));
        EXPECT_EQ(m_pBall->GetOwner() == p, c.caught);
    }
}

// The player sent for the ball is not to catch back the touch his own order
// just gave; an order of the last period is not his latest one. The clock
// starts again with every period, so a stamp left from the last one lay
// ahead of it and kept him from ever catching the ball at his feet.
TEST_F(QvSoccerPlayerFrameTest, TheInteractingPlayerCatchesOnceHisOrderIsASecondOld)
{
    StubPlayer* p = P(0, 4);
    const CQvEVector3 foot = p->m_tPosition + CQvEVector3(0.0f, 0.0f, -0.3f);
    auto tryCatch = [&] {
        m_pBall->SetOwner(nullptr);
        m_pBall->m_fLastKickTime = -FLT_MAX;
        m_pBall->PlaceAt(foot);
        m_pCamp->m_pInteractingPlayer = p;
        p->HandleAnimationEvent(Event("CATCH", foot));
        return m_pBall->GetOwner() == p;
    };
    SetNow(100.0f);
    for (const auto& [since, caught] : {std::pair{0.5f, false}, std::pair{1.5f, true}})
    {
        SCOPED_TRACE(since);
        p->m_fLastOrderTime = 100.0f - since;
        EXPECT_EQ(tryCatch(), caught);
    }
    // Half time: his last order came late in the first half; the second
    // half's clock starts again and he is started again with his side.
    p->m_fLastOrderTime = 195.0f;
    p->Stop();
    SetNow(10.0f);
    p->Start();
    EXPECT_TRUE(tryCatch());
}

// A ball that leaves its holder, kicked or let go, is in play again: the
// interception tests race its path. Left at 0 after the first take, a pass
// in flight was nobody's to cut out.
TEST_F(QvSoccerPlayerFrameTest, ABallLeavingItsHolderIsOneToRaceForAgain)
{
    StubPlayer* kicker = P(0, 6);
    StubPlayer* mate = P(0, 9);
    StubPlayer* rival = P(1, 4);
    const CQvEVector3 foot = kicker->m_tPosition + CQvEVector3(0.0f, 0.0f, 0.3f);

    GiveBall(kicker);
    m_pBall->m_iAvailable = 0;
    CQvKickDesc kick;
    kick.m_pReceiver = mate;
    kick.m_vTarget = kicker->m_tPosition + CQvEVector3(20.0f, 0.0f, 0.0f);
    kicker->m_tKick = kick;
    kicker->m_bPassPending = true;
    kicker->HandleAnimationEvent(Event("KICK", foot));
    ASSERT_EQ(m_pBall->GetOwner(), nullptr);
    EXPECT_EQ(m_pBall->m_iAvailable, m_pBall->m_iCapacity);
    // A rival standing far ahead on the ball's course gets there first.
    const CQvEVector3 ahead = m_pBall->m_arrPath[m_pBall->m_arrPath.count - 1];
    rival->m_tPosition = ahead + CQvEVector3(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(rival->IsBallInterceptable(CQvEVector3(ahead.x, 0.0f, ahead.z)));

    // Taken and let go loose.
    rival->DoOwnerBall(false);
    EXPECT_EQ(m_pBall->m_iAvailable, 0);
    rival->ReleaseBall(false);
    EXPECT_EQ(m_pBall->GetOwner(), nullptr);
    EXPECT_EQ(m_pBall->m_iAvailable, m_pBall->m_iCapacity);
}

TEST_F(QvSoccerPlayerFrameTest, KicksCountPassesAndShotsAndAnnounceThePass)
{
    StubPlayer* kicker = P(0, 6);
    StubPlayer* mate = P(0, 9);
    const CQvEVector3 foot = kicker->m_tPosition + CQvEVector3(0.0f, 0.0f, 0.3f);

    // Nothing pending: the ball stays his.
    GiveBall(kicker);
    kicker->HandleAnimationEvent(Event("KICK", foot));
    EXPECT_EQ(m_pBall->GetOwner(), kicker);
    EXPECT_EQ(kicker->m_aiStats[4], 0);

    struct Case
    {
        const char* what;
        CQvSoccerPlayer* receiver;
        float target;
        float duration;
    };
    const Case cases[] = {
        {"short pass", mate, 10.0f, 1.5f},
        {"long pass", mate, 25.0f, 3.0f},
        {"pass to himself", kicker, 10.0f, 3.0f},
    };
    int passes = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GiveBall(kicker);
        CQvKickDesc kick;
        kick.m_pReceiver = c.receiver;
        kick.m_vTarget = kicker->m_tPosition + CQvEVector3(c.target, 0.0f, 0.0f);
        kicker->m_tKick = kick;
        kicker->m_bPassPending = true;
        const float now = QvMatchTime();
        kicker->HandleAnimationEvent(Event("KICK", foot));
        EXPECT_EQ(kicker->m_aiStats[4], ++passes);
        // The side's record counts the pass too.
        EXPECT_EQ(T(0)->m_pStats->m_iPasses, passes);
        EXPECT_EQ(m_pBall->GetOwner(), nullptr);
        EXPECT_EQ(T(0)->m_pPassReceiver, c.receiver);
        EXPECT_NEAR(T(0)->m_fPassArrivalTime - now, c.duration, 1e-4f);
        EXPECT_FALSE(kicker->m_bPassPending);
    }

    // A shot counts; a rehearsed play running cancels the kick: he keeps the
    // ball and nudges it ahead.
    GiveBall(kicker);
    kicker->m_tKick = CQvKickDesc();
    kicker->m_tKick.m_vTarget = CQvEVector3(0.0f, 1.0f, 40.0f);
    kicker->m_bShotPending = true;
    kicker->HandleAnimationEvent(Event("KICK", foot));
    EXPECT_EQ(kicker->m_aiStats[2], 1);
    EXPECT_EQ(m_pBall->GetOwner(), nullptr);

    // A shot at the goal mouth that will not score, a rival at his foot: the
    // rival is fouled and the shot still leaves him (he used to keep the ball
    // with the order gone, standing in the box for good).
    if (kicker->m_pTeam->m_pRivalGoal)
    {
        GiveBall(kicker);
        StubPlayer* rival = P(1, 4);
        rival->m_tPosition = foot;
        kicker->m_tKick = CQvKickDesc();
        kicker->m_tKick.m_vTarget = kicker->GetRivalTeam()->GetOwnGoalCentre();
        kicker->m_bShotDecided = true;
        kicker->m_bShotScores = false;
        kicker->m_bShotPending = true;
        kicker->HandleAnimationEvent(Event("KICK", foot));
        EXPECT_EQ(kicker->m_aiStats[2], 2);
        EXPECT_EQ(m_pCamp->m_pInfringer, kicker);
        EXPECT_EQ(m_pBall->GetOwner(), nullptr);
        EXPECT_FALSE(kicker->m_bShotPending);
        kicker->m_bShotDecided = false;
    }
    else
        ADD_FAILURE() << "the fixture's sides have no goals";

    GiveBall(kicker);
    T(1)->m_bBulletTimeActive = true;
    kicker->m_bPassPending = true;
    kicker->m_tKick.m_pReceiver = mate;
    kicker->HandleAnimationEvent(Event("KICK", foot));
    T(1)->m_bBulletTimeActive = false;
    EXPECT_FALSE(kicker->m_bPassPending);
    EXPECT_GT(m_pBall->m_tFlight.velocity.LengthSq(), 0.0f);
    EXPECT_EQ(kicker->m_aiStats[4], passes);
    EXPECT_EQ(T(0)->m_pStats->m_iPasses, passes);
    EXPECT_EQ(T(1)->m_pStats->m_iPasses, 0);
}

TEST_F(QvSoccerPlayerFrameTest, AKickWhoseVelocityIsNotGivenIsTracedSoAndLaunchedFromItsTarget)
{
    StubPlayer* kicker = P(0, 6);
    StubPlayer* mate = P(0, 9);
    const CQvEVector3 foot = kicker->m_tPosition + CQvEVector3(0.0f, 0.0f, 0.3f);
    struct Case
    {
        const char* what;
        bool given;
        const char* traced;
    };
    const Case cases[] = {
        {"the ball works out the launch", false, "con vel (no dada) target"},
        {"the chooser gave the launch", true, "con vel (12.00,0.00,0.00) target"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTraceCapture trace;
        GiveBall(kicker);
        CQvKickDesc kick;
        kick.m_pReceiver = mate;
        kick.m_vTarget = kicker->m_tPosition + CQvEVector3(10.0f, 0.0f, 0.0f);
        if (c.given)
            kick.m_vVelocity = CQvEVector3(12.0f, 0.0f, 0.0f);
        kicker->m_tKick = kick;
        kicker->m_bPassPending = true;
        kicker->HandleAnimationEvent(Event("KICK", foot));
        bool traced = false;
        for (const std::string& line : trace.Lines())
            if (line.find("llama a DoKick") != std::string::npos)
            {
                traced = line.find(c.traced) != std::string::npos;
                EXPECT_EQ(line.find("nan"), std::string::npos) << line;
            }
        EXPECT_TRUE(traced);
        // Either way the ball leaves towards the target on a finite launch.
        const CQvEVector3 v = m_pBall->m_tFlight.velocity;
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_GT(v.x, 1.0f);
        EXPECT_EQ(m_pBall->GetOwner(), nullptr);
    }
}

TEST_F(QvSoccerPlayerFrameTest, ScriptedEventsOfTheFrameChangePossession)
{
    StubPlayer* keeper = P(1, 0);
    keeper->Teleport(CQvEVector3(0.0f, 0.0f, 50.0f));
    m_pBall->PlaceAt(CQvEVector3(0.5f, 0.0f, 50.0f));
    m_pBall->m_fLastKickTime = -FLT_MAX;
    keeper->m_arrFrameEvents.push_back(Event("CATCH", keeper->m_tPosition, 1));
    Frame();
    EXPECT_EQ(m_pBall->GetOwner(), keeper);
    EXPECT_TRUE(keeper->m_arrFrameEvents.empty());
}

TEST_F(QvSoccerPlayerFrameTest, TacklesWinCleanlyFoulOrMiss)
{
    StubPlayer* tackler = P(0, 3);
    StubPlayer* holder = P(1, 9);
    auto setUp = [&] {
        tackler->m_tPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
        tackler->m_tFacing = CQvEVector3(0.0f, 0.0f, 1.0f);
        tackler->m_fDefensa = tackler->m_fVelocidad = 0.9f;
        holder->m_tPosition = CQvEVector3(0.0f, 0.0f, 0.6f);
        holder->m_fRegate = holder->m_fVelocidad = 0.1f;
        holder->m_iBallBone = 0;
        holder->m_arrTackleAttempts.SetCount(0);
        GiveBall(holder, CQvEVector3(0.0f, 0.0f, -0.1f));
        Play();
    };
    const CQvEVector3 foot(0.0f, 0.0f, 0.3f);
    auto& stats = *T(0)->m_pStats;

    // Minute 1: a foul is impossible, the tackle wins the ball.
    SetMinute(1);
    for (int i = 0; i < 20; ++i)
    {
        setUp();
        tackler->HandleAnimationEvent(Event("ROBO", foot));
        ASSERT_NE(m_pBall->GetOwner(), holder) << i;
        ASSERT_EQ(m_pBall->GetLastKicker(), tackler) << i;
    }
    EXPECT_EQ(stats.m_iFouls, 0);
    EXPECT_EQ(stats.m_iTackles, 20);
    // The holder was within reach: he went down.
    EXPECT_TRUE(holder->Queued("WAKEUP_BOCAABAJO_FAST") || holder->Queued("WAKEUP_BOCAARRIBA_FAST"));

    // Within five match seconds of a foul only a clean win is possible, also
    // across a minute's turn.
    SetMinute(20, 58);
    m_pCamp->m_iFoulThrottle = 20 * 60 + 58 + 5;
    SetMinute(21, 2);
    for (int i = 0; i < 20; ++i)
    {
        setUp();
        tackler->HandleAnimationEvent(Event("ROBO", foot));
        ASSERT_NE(m_pBall->GetOwner(), holder) << i;
    }
    EXPECT_EQ(stats.m_iFouls, 0);

    // Later, aggressive tackling fouls sooner or later.
    SetMinute(30);
    T(0)->m_tTacticMod.entrada = 0;
    bool fouled = false;
    for (int i = 0; i < 40 && !fouled; ++i)
    {
        m_pCamp->m_iFoulThrottle = 0;
        setUp();
        tackler->HandleAnimationEvent(Event("ROBO", foot));
        fouled = stats.m_iFouls > 0;
    }
    EXPECT_TRUE(fouled);
    EXPECT_EQ(m_pCamp->m_pInfringer, tackler);
    EXPECT_EQ(m_pBall->GetOwner(), nullptr);
    EXPECT_EQ(g_pQvMatchGameState->GetSM()->m_pCurrent, g_pQvKickOffGameState);
    EXPECT_TRUE(holder->Queued("GOLPEADO_BOCAABAJO") || holder->Queued("GOLPEADO_BOCAARRIBA"));

    // No tackle: from behind beyond 1 m, in a shoot-out, on a ball in the keeper's hands.
    struct Case
    {
        const char* what;
        bool behind, shootOut, hands;
    };
    for (const Case& c : {Case{"from behind", true, false, false}, Case{"shoot-out", false, true, false},
                          Case{"in the hands", false, false, true}})
    {
        SCOPED_TRACE(c.what);
        SetMinute(1);
        setUp();
        const int32_t tackles = stats.m_iTackles;
        CQvEVector3 bone = foot;
        if (c.behind)
        {
            tackler->m_tFacing = CQvEVector3(0.0f, 0.0f, -1.0f);
            bone = CQvEVector3(0.0f, 0.0f, -0.6f);
            holder->m_fRegate = holder->m_fVelocidad = 0.1f;
        }
        m_tSim.m_iPeriod = c.shootOut ? 4 : 0;
        holder->m_iBallBone = c.hands ? 0x200 : 0;
        tackler->HandleAnimationEvent(Event("ROBO", bone));
        EXPECT_EQ(m_pBall->GetOwner(), holder);
        EXPECT_EQ(stats.m_iTackles, c.behind ? tackles + 1 : tackles);
        m_tSim.m_iPeriod = 0;
        holder->m_iBallBone = 0;
    }

    // A combination begun by the holder's side keeps the tackle off the ball; one of the tackler's own does not.
    for (StubPlayer* first : {holder, P(0, 5)})
    {
        SetMinute(1);
        setUp();
        g_tJugadaEnCurso.Reset();
        g_tJugadaEnCurso.AddStep(CQvJugadaEnCurso::MakeStep(first, CQvJugadaEnCurso::kRun, CQvKickDesc{}));
        tackler->HandleAnimationEvent(Event("ROBO", foot));
        EXPECT_EQ(m_pBall->GetOwner() == holder, first == holder);
        g_tJugadaEnCurso.Reset();
    }
}

TEST_F(QvSoccerPlayerFrameTest, ASecondYellowShowsBothPlatesAndSendsHimOff)
{
    StubPlayer* fouler = P(0, 3);
    StubPlayer* victim = P(1, 9);
    // The board's incident icons: yellow left 1, right 1, left 2, right 2, red, injury.
    CQvEUIElement icons[8];
    for (int i = 0; i < 8; ++i)
        m_pScoreBoard->m_apIncidentIcons[i] = &icons[i];
    auto blinking = [&] {
        std::vector<std::pair<CQvEUIElement*, CQvSoccerPlayer*>> out;
        for (uint32_t i = 0; i < m_pScoreBoard->m_arrBlinking.count; ++i)
            out.emplace_back(m_pScoreBoard->m_arrBlinking[i].m_pElement, m_pScoreBoard->m_arrBlinking[i].m_pPlayer);
        m_pScoreBoard->m_arrBlinking.SetCount(0);
        return out;
    };
    GiveBall(victim);
    fouler->CommitFoul(victim, 1, false);
    EXPECT_FALSE(fouler->m_bSentOff);
    EXPECT_EQ(blinking(), (std::vector<std::pair<CQvEUIElement*, CQvSoccerPlayer*>>{{&icons[0], fouler}}));
    ASSERT_EQ(m_pScoreBoard->m_arrPlates.size(), 1u);
    EXPECT_EQ(m_pScoreBoard->m_arrPlates[0], std::make_pair(0, 0));
    EXPECT_EQ(m_pBall->GetOwner(), nullptr);
    EXPECT_EQ(g_pQvMatchGameState->GetSM()->m_pCurrent, g_pQvKickOffGameState);
    EXPECT_TRUE(victim->Queued("WAKEUP_BOCAABAJO") || victim->Queued("WAKEUP_BOCAARRIBA"));
    EXPECT_TRUE(fouler->Queued("PROTESTA"));

    Play();
    m_pScoreBoard->m_arrPlates.clear();
    fouler->CommitFoul(victim, 1, false);
    EXPECT_TRUE(fouler->m_bSentOff);
    EXPECT_EQ(m_pScoreBoard->m_arrPlates, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}}));
    EXPECT_EQ(blinking(),
              (std::vector<std::pair<CQvEUIElement*, CQvSoccerPlayer*>>{{&icons[0], fouler}, {&icons[2], fouler}}));
    EXPECT_EQ(T(0)->CountMatchEventsOfJugador(E_SIM_EVENT_TAMARILLA, fouler->m_pJugador), 2);
    EXPECT_EQ(T(0)->CountMatchEventsOfJugador(E_SIM_EVENT_TROJA, fouler->m_pJugador), 0);
    EXPECT_EQ(m_pCamp->m_iYellowCards, 2);

    // An injury lays the victim down for good and goes on the record.
    Play();
    fouler->CommitFoul(P(1, 8), 0, true);
    EXPECT_TRUE(P(1, 8)->Queued("LESION_BOCAABAJO") || P(1, 8)->Queued("LESION_BOCAARRIBA"));
    EXPECT_EQ(T(1)->CountMatchEventsOfJugador(E_SIM_EVENT_LESION, P(1, 8)->m_pJugador), 1);
    EXPECT_EQ(blinking(), (std::vector<std::pair<CQvEUIElement*, CQvSoccerPlayer*>>{{&icons[7], P(1, 8)}}));
    for (CQvEUIElement*& icon : m_pScoreBoard->m_apIncidentIcons)
        icon = nullptr;
}

TEST_F(QvSoccerPlayerFrameTest, TheKeeperStaysOnHisLineAndAHolderNearHisBall)
{
    // The home keeper defends the goal at negative z.
    StubPlayer* keeper = P(0, 0);
    const float line = std::fabs(T(0)->GetOwnGoalCentre().z) + 0.2f;
    keeper->m_tPosition = CQvEVector3(1.0f, 0.0f, -line - 1.0f);
    // His dressed model stands where the frame put him.
    if (keeper->m_pModel)
        keeper->m_pModel->SetPosition(keeper->m_tPosition);
    keeper->PostUpdate(kFrame);
    EXPECT_FLOAT_EQ(keeper->m_tPosition.z, -line);

    StubPlayer* holder = P(0, 6);
    GiveBall(holder, CQvEVector3(0.0f, 0.0f, 3.0f));
    holder->PostUpdate(kFrame);
    const CQvEVector3 d = holder->m_tPosition - m_pBall->GetPosition();
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 1.75f, 1e-4f);

    // His avoidance body is pulled in with him: the next frame's body, which
    // leads him, starts by the ball and not where the model ran off to.
    const CQvEVector3 body = g_pPhysicsManager->GetPosition(holder->m_iAgentId);
    EXPECT_NEAR(body.x, holder->m_tPosition.x, 1e-4f);
    EXPECT_NEAR(body.z, holder->m_tPosition.z, 1e-4f);
    holder->m_fSpeedFactor = holder->m_fSpeedFactorTarget = 1.0f;
    holder->Update(kFrame);
    const CQvEVector3 e = holder->m_tPosition - m_pBall->GetPosition();
    EXPECT_LT(std::sqrt(e.x * e.x + e.z * e.z), 1.75f + 0.2f);
}

// The pull back to the ball takes his avoidance body along: the next update
// follows the body by his speed factor, and a faster player (factor above 1)
// following a body left where he stood drifted further every frame, until he
// stood kilometres off the pitch while his ball lay still.
TEST_F(QvSoccerPlayerFrameTest, AHolderPulledBackToHisBallTakesHisBodyAlong)
{
    StubPlayer* holder = P(0, 6);
    holder->m_fSpeedFactor = holder->m_fSpeedFactorTarget = 1.05f;
    GiveBall(holder, CQvEVector3(0.0f, 0.0f, 3.0f));
    const CQvEVector3 ball = m_pBall->GetPosition();
    for (int frame = 0; frame < 120; ++frame)
    {
        holder->PostUpdate(kFrame);
        const CQvEVector3 body = g_pPhysicsManager->GetPosition(holder->m_iAgentId);
        ASSERT_NEAR(body.x, holder->m_tPosition.x, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(body.z, holder->m_tPosition.z, 1e-4f) << "frame " << frame;
        holder->Update(kFrame);
        const CQvEVector3 d = holder->m_tPosition - ball;
        ASSERT_LE(std::sqrt(d.x * d.x + d.z * d.z), 2.0f) << "frame " << frame;
    }
}

TEST_F(QvSoccerPlayerFrameTest, MessagesReachHimBetweenStartAndStop)
{
    StubPlayer* p = P(0, 6);
    auto* teleport = CQvEventManager::GetEvent<CQvEVector3>("IN_TELEPORT");
    auto* shot = CQvEventManager::GetEvent<CQvKickDesc>("IN_SHOT");
    auto* invalid = CQvEventManager::GetEvent<int32_t>("IN_INVALID");
    ASSERT_TRUE(teleport && shot && invalid);

    teleport->Fire(CQvEVector3(4.0f, 0.0f, -9.0f));
    EXPECT_FLOAT_EQ(p->m_tPosition.x, 4.0f);
    EXPECT_FLOAT_EQ(p->m_tPrevPosition.z, -9.0f);

    // A shot whose animation he already plays changes nothing.
    CQvKickDesc kick;
    kick.m_sAnimation = "SHOOT";
    p->m_setTags.insert("SHOOT");
    p->m_fLastOrderTime = CQvSoccerPlayer::kLowest;
    shot->Fire(kick);
    EXPECT_FALSE(p->m_bShotPending);
    EXPECT_EQ(p->m_fLastOrderTime, CQvSoccerPlayer::kLowest);
    p->m_setTags.clear();
    shot->Fire(kick);
    EXPECT_TRUE(p->m_bShotPending);

    // A knock-down plays the fall on the next update and loses the ball.
    GiveBall(p);
    invalid->Fire(0);
    EXPECT_TRUE(p->m_bKnockDown);
    p->Update(kFrame);
    EXPECT_FALSE(p->m_bKnockDown);
    EXPECT_EQ(m_pBall->GetOwner(), nullptr);
    EXPECT_TRUE(p->Queued("GOLPEADO_BOCAABAJO") || p->Queued("GOLPEADO_BOCAARRIBA"));

    // While he is down the trees' busy condition holds.
    CQvIsBusyCondition busy(p, "IsBusy");
    EXPECT_FALSE(busy.Evaluate(0.0f));
    p->m_setTags.insert("BUSY");
    EXPECT_TRUE(busy.Evaluate(0.0f));

    // Stopped twice, he hears nothing more.
    p->Stop();
    p->Stop();
    teleport->Fire(CQvEVector3(9.0f, 0.0f, 9.0f));
    EXPECT_FLOAT_EQ(p->m_tPosition.x, 4.0f);
}

TEST_F(QvSoccerPlayerFrameTest, TheCamerasSlowMotionDoublesTheBodiesAndATouchOrATackleCutsItShort)
{
    // The match's own camera, made by its load.
    if (!m_tSim.m_pCamera)
        m_tSim.m_pCamera = new CQvCamera;
    CQvCamera* camera = m_tSim.m_pCamera;
    auto run = [&] {
        camera->m_tPath.SetCount(1);
        camera->m_fSeqRemaining = 5.0f;
    };
    StubPlayer* p = P(0, 4);

    // The bodies' clock: double while a sequence runs, plain otherwise.
    run();
    p->UpdateHaste(nullptr);
    EXPECT_FLOAT_EQ(p->m_tAnimDrive.m_fTimeScale, 2.0f);
    camera->m_tPath.SetCount(0);
    p->UpdateHaste(nullptr);
    EXPECT_FLOAT_EQ(p->m_tAnimDrive.m_fTimeScale, 1.0f);

    // A catch within reach leaves at most a second of the sequence.
    run();
    m_pBall->SetOwner(nullptr);
    m_pBall->m_fLastKickTime = -FLT_MAX;
    m_pBall->PlaceAt(p->m_tPosition + CQvEVector3(0.5f, 0.0f, 0.0f));
    p->HandleAnimationEvent(Event("CATCH", p->m_tPosition, 1));
    ASSERT_EQ(m_pBall->GetOwner(), p);
    EXPECT_FLOAT_EQ(camera->m_fSeqRemaining, 1.0f);

    // So does a tackle that reaches the ball; one out of reach leaves it running.
    StubPlayer* tackler = P(1, 3);
    for (const float reach : {0.3f, 3.0f})
    {
        SCOPED_TRACE(reach);
        SetMinute(1);
        run();
        p->m_tPosition = CQvEVector3(0.0f, 0.0f, 0.6f);
        p->m_iBallBone = 0;
        GiveBall(p, CQvEVector3(0.0f, 0.0f, -0.1f));
        tackler->m_tPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
        tackler->m_tFacing = CQvEVector3(0.0f, 0.0f, 1.0f);
        Play();
        tackler->HandleAnimationEvent(Event("ROBO", CQvEVector3(0.0f, 0.0f, reach)));
        EXPECT_FLOAT_EQ(camera->m_fSeqRemaining, reach < 1.0f ? 1.0f : 5.0f);
    }
    camera->m_tPath.SetCount(0);
}

TEST_F(QvSoccerPlayerFrameTest, AnOpenPlayPassIsCheckedAgainAtContact)
{
    StubPlayer* kicker = P(0, 6);
    // The centre-forward, whose zones take any point, 15 m ahead; the rivals far off at first.
    StubPlayer* mate = P(0, 10);
    mate->Teleport(kicker->m_tPosition + CQvEVector3(0.0f, 0.0f, 15.0f));
    for (int i = 1; i <= 10; ++i)
        P(1, i)->Teleport(CQvEVector3(6.0f * static_cast<float>(i) - 33.0f, 0.0f, 45.0f));
    const CQvEVector3 foot = kicker->m_tPosition + CQvEVector3(0.0f, 0.0f, 0.3f);
    // His last kick long enough ago for a pass to be checked at all.
    auto rested = [&] { kicker->m_fLastKickTime = QvMatchTime() - 1.0f; };
    auto pass = [&](bool cancelIfUnconfirmed, int32_t checkKind) {
        GiveBall(kicker);
        rested();
        CQvKickDesc kick;
        kick.m_pReceiver = mate;
        kick.m_vTarget = mate->m_tPosition + CQvEVector3(0.0f, 0.0f, 3.0f);
        kick.m_bCancelIfUnconfirmed = cancelIfUnconfirmed;
        kick.m_iCheckKind = checkKind;
        kicker->m_tKick = kick;
        kicker->m_bPassPending = true;
        kicker->HandleAnimationEvent(Event("KICK", foot));
    };

    // A free receiver: the team's pass target becomes the point the check found.
    CQvKickDesc probe;
    probe.m_pReceiver = mate;
    rested();
    ASSERT_TRUE(kicker->IsPassable(mate, probe, false));
    pass(true, CQvKickDesc::kAimOrdinary);
    EXPECT_EQ(m_pBall->GetOwner(), nullptr);
    EXPECT_EQ(T(0)->m_pPassReceiver, mate);
    EXPECT_NEAR((T(0)->m_vPassTarget - probe.m_vTarget).Length(), 0.0f, 1e-3f);
    EXPECT_EQ(kicker->m_aiStats[4], 1);

    // A receiver hemmed in by rivals: the pass is dropped only when its chooser asked for that,
    // and a kick aimed as a shot at goal is not checked.
    for (int i = 1; i <= 8; ++i)
    {
        const float a = static_cast<float>(i) * 0.785f;
        P(1, i)->Teleport(mate->m_tPosition + CQvEVector3(1.2f * std::cos(a), 0.0f, 1.2f * std::sin(a)));
    }
    P(1, 9)->Teleport((kicker->m_tPosition + mate->m_tPosition) * 0.5f);
    P(1, 10)->Teleport((kicker->m_tPosition * 0.25f) + (mate->m_tPosition * 0.75f));
    probe = CQvKickDesc();
    probe.m_pReceiver = mate;
    rested();
    ASSERT_FALSE(kicker->IsPassable(mate, probe, false));
    struct Case
    {
        const char* what;
        bool cancelIfUnconfirmed;
        int32_t checkKind;
        bool played;
    };
    int passes = kicker->m_aiStats[4];
    for (const Case& c : {Case{"dropped", true, CQvKickDesc::kAimOrdinary, false},
                          Case{"played unconfirmed", false, CQvKickDesc::kAimOrdinary, true},
                          Case{"not checked", true, CQvKickDesc::kAimShotAtGoal, true}})
    {
        SCOPED_TRACE(c.what);
        pass(c.cancelIfUnconfirmed, c.checkKind);
        // A dropped pass is no pass: he nudges the ball on by himself.
        EXPECT_EQ(kicker->m_aiStats[4], c.played ? ++passes : passes);
        EXPECT_EQ(m_pBall->GetLastKick().m_pReceiver == mate, c.played);
        EXPECT_FALSE(kicker->m_bPassPending);
    }
}

// The head turns towards the ball by at most 60 degrees from where the
// animation points it, easing in, and only the head bone moves.
TEST_F(QvSoccerPlayerFrameTest, TheHeadTurnsTowardsTheBallAtMostSixtyDegrees)
{
    StubPlayer* p = P(0, 5);
    CQvSoccerPlayerModel* saved = p->m_pModel;
    CQvSoccerPlayerModel model;
    model.m_arrBones.SetCount(16);
    for (uint32_t i = 0; i < 16; ++i)
    {
        model.m_arrBones[i] = CQvEBoneState();
        model.m_arrBones[i].m_iParent = static_cast<int32_t>(i) - 1;
        model.m_arrBones[i].m_vLocalPosition = CQvEVector3(0.0f, i == 0 ? 0.0f : 0.12f, 0.0f);
    }
    // The neck leans a little, so the head's vertical is not its parent's.
    model.m_arrBones[12].m_qLocalRotation.FromAxisAngle(CQvEVector3(1.0f, 0.0f, 0.0f), 0.3f);
    p->m_pModel = &model;
    p->m_tPosition = CQvEVector3(0.0f, 0.0f, -20.0f);
    model.SetPosition(p->m_tPosition);
    const CQvEVector3 feet = p->m_tPosition;

    struct Case
    {
        float bearing; // degrees from his facing (-z), towards +x
        float expected;
        bool animated; // the animation renews the head's pose each frame
    };
    for (const Case c : {Case{30.0f, 30.0f, true}, Case{-45.0f, -45.0f, true}, Case{120.0f, 60.0f, true},
                         Case{-170.0f, -60.0f, true}, Case{90.0f, 60.0f, false}})
    {
        SCOPED_TRACE(c.bearing);
        p->m_tHeadLook = CQvEQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
        model.SetBoneLocalRotation(13, CQvEQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
        const CQvEMatrix before = model.GetBoneWorldMatrix(13);
        const float a = c.bearing * 3.14159265f / 180.0f;
        m_pBall->SetOwner(nullptr);
        m_pBall->PlaceAt(feet + CQvEVector3(10.0f * std::sin(a), 0.0f, -10.0f * std::cos(a)));
        float previous = 0.0f;
        for (int frame = 0; frame < 300; ++frame)
        {
            if (c.animated)
                model.SetBoneLocalRotation(13, CQvEQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
            p->m_fHeadLookWeight = 1.0f;
            p->PostUpdate(kFrame);
            const CQvEMatrix head = model.GetBoneWorldMatrix(13);
            // Positive towards +x, as the bearing.
            const float turn = std::atan2(-before.m[2][0], -before.m[2][2]) - std::atan2(-head.m[2][0], -head.m[2][2]);
            const float deg = std::remainder(turn, 6.2831853f) * 180.0f / 3.14159265f;
            ASSERT_LE(std::fabs(deg), 60.01f) << "frame " << frame;
            // Easing: the turn never overshoots and never goes back.
            ASSERT_GE(std::fabs(deg) + 1e-3f, std::fabs(previous)) << "frame " << frame;
            previous = deg;
            // The head turns where it stands; the body does not move.
            ASSERT_NEAR(head.m[3][0], before.m[3][0], 1e-4f);
            ASSERT_NEAR(head.m[3][2], before.m[3][2], 1e-4f);
            ASSERT_NEAR(p->m_tPosition.x, feet.x, 1e-5f);
            ASSERT_NEAR(p->m_tPosition.z, feet.z, 1e-5f);
        }
        EXPECT_NEAR(previous, c.expected, 0.5f);
        EXPECT_EQ(model.m_arrBones[12].m_qLocalRotation.x, std::sin(0.15f));
    }

    // Busy or with the ball his weight is 0: the pose stays as animated.
    model.SetBoneLocalRotation(13, CQvEQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    p->m_fHeadLookWeight = 0.0f;
    p->PostUpdate(kFrame);
    const CQvEQuaternion& q = model.m_arrBones[13].m_qLocalRotation;
    EXPECT_NEAR(q.w, 1.0f, 1e-6f);
    p->m_pModel = saved;
}

// Debug texts are built only when asked for.
TEST_F(QvSoccerPlayerFrameTest, TheDebugTextsAreBuiltWhenAskedFor)
{
    StubPlayer* p = P(0, 5);
    p->m_strDebugName = "";
    p->UpdateBookkeeping(m_pBall->GetPosition(), false);
    EXPECT_STREQ(p->m_strDebugName.c_str(), "");
    p->m_bRefreshDebugName = true;
    p->UpdateBookkeeping(m_pBall->GetPosition(), false);
    EXPECT_NE(std::string(p->m_strDebugName.c_str()).find("h5"), std::string::npos);
    EXPECT_NE(std::string(p->m_strDebugAnim.c_str()).find("Animacion (t = "), std::string::npos);
}

namespace {

// The frame's queued squares, by kind.
struct SQueuedSquares
{
    std::vector<const CQvEFinalSquare*> textured;
    std::vector<const CQvEFinalSquareNoTex*> plain;
};

SQueuedSquares Squares(const CQvEDebugRender& debug)
{
    SQueuedSquares out;
    for (uint32_t i = 0; i < debug.m_aPrimitives.count; ++i)
    {
        if (auto* s = dynamic_cast<const CQvEFinalSquare*>(debug.m_aPrimitives[i]))
            out.textured.push_back(s);
        else if (auto* n = dynamic_cast<const CQvEFinalSquareNoTex*>(debug.m_aPrimitives[i]))
            out.plain.push_back(n);
    }
    return out;
}

// A debug renderer whose queue is open, put in place for the test.
struct ScopedDebugRender
{
    ScopedDebugRender() : saved(g_pDebugRender)
    {
        debug.m_bQueueOpen = true;
        g_pDebugRender = &debug;
    }
    ~ScopedDebugRender()
    {
        g_pDebugRender = saved;
        Clear();
        // Drawn squares wait in their pool for the next frame.
        CQvEFinalSquare::FreePool();
    }
    ScopedDebugRender(const ScopedDebugRender&) = delete;
    ScopedDebugRender& operator=(const ScopedDebugRender&) = delete;
    void Clear()
    {
        for (uint32_t i = 0; i < debug.m_aPrimitives.count; ++i)
            delete debug.m_aPrimitives[i];
        debug.m_aPrimitives.SetCount(0);
    }
    CQvEDebugRender debug;
    CQvEDebugRender* saved;
};

} // namespace

// The disc under a player shows only while the camera's slow-motion sequence
// runs, highlighted when his team highlights, and not when the match hides discs.
TEST_F(QvSoccerPlayerFrameTest, TheDiscShowsOnlyDuringTheSlowMotionSequence)
{
    ScopedDebugRender render;
    if (!m_tSim.m_pCamera)
        m_tSim.m_pCamera = new CQvCamera;
    CQvCamera* camera = m_tSim.m_pCamera;
    StubPlayer* p = P(0, 5);
    auto texturesDrawn = [&] {
        std::set<std::string> names;
        for (const CQvEFinalSquare* s : Squares(render.debug).textured)
            names.insert(s->m_Texture.c_str());
        render.Clear();
        return names;
    };

    camera->m_tPath.SetCount(0);
    p->UpdateBookkeeping(m_pBall->GetPosition(), false);
    EXPECT_TRUE(texturesDrawn().empty());

    camera->m_tPath.SetCount(1);
    camera->m_fSeqRemaining = 5.0f;
    T(0)->m_bDiscHighlight = true;
    p->UpdateBookkeeping(m_pBall->GetPosition(), false);
    EXPECT_EQ(texturesDrawn().count("chapa-borde-intermitente"), 1u);

    T(0)->m_bDiscHighlight = false;
    p->UpdateBookkeeping(m_pBall->GetPosition(), false);
    const std::set<std::string> plain = texturesDrawn();
    EXPECT_EQ(plain.count("chapa-centro"), 1u);
    EXPECT_EQ(plain.count("chapa-borde-intermitente"), 0u);

    m_tSim.m_bDiscsHidden = true;
    p->UpdateBookkeeping(m_pBall->GetPosition(), false);
    EXPECT_TRUE(texturesDrawn().empty());
    m_tSim.m_bDiscsHidden = false;
    camera->m_tPath.SetCount(0);
    T(0)->m_bDiscHighlight = true;
}

// With the offside trap on, the defending team marks the line at the rival's
// most advanced player while the rival has the ball, half a metre towards its goal.
TEST_F(QvSoccerPlayerFrameTest, TheOffsideTrapMarksTheLineWhileTheRivalHasTheBall)
{
    ScopedDebugRender render;
    // The visitors attack the home goal at negative z; their striker is deepest.
    P(1, 9)->m_tPosition = CQvEVector3(3.0f, 0.0f, -30.0f);
    GiveBall(P(1, 6));
    T(1)->Update(kFrame);
    ASSERT_EQ(T(1)->m_tPlayersByDepth.m_arrPlayers[0], P(1, 9));
    render.Clear();

    // The home team holds an offside-trap card; the team does not own it.
    CQvSimulatorCard card(CARD_OFFSIDES, 600.0f, false, T(0));
    struct Held
    {
        CQvSoccerTeam* team;
        ~Held() { team->m_mapCardsByKind.erase(CARD_OFFSIDES); }
    } held{T(0)};
    T(0)->m_mapCardsByKind[CARD_OFFSIDES].Append(&card);

    struct Case
    {
        bool card;
        bool rivalHasBall;
        size_t quads;
    };
    for (const Case c : {Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 2}})
    {
        SCOPED_TRACE(testing::Message() << c.card << c.rivalHasBall);
        card.SetActive(c.card);
        GiveBall(c.rivalHasBall ? P(1, 6) : P(0, 6));
        T(0)->Update(kFrame);
        const SQueuedSquares squares = Squares(render.debug);
        ASSERT_EQ(squares.plain.size(), c.quads);
        for (const CQvEFinalSquareNoTex* s : squares.plain)
        {
            float zMin = FLT_MAX, zMax = -FLT_MAX, xMin = FLT_MAX, xMax = -FLT_MAX;
            for (const CQvEVector3& k : s->m_vCorners)
            {
                EXPECT_FLOAT_EQ(k.y, 0.05f);
                zMin = std::min(zMin, k.z);
                zMax = std::max(zMax, k.z);
                xMin = std::min(xMin, k.x);
                xMax = std::max(xMax, k.x);
            }
            EXPECT_FLOAT_EQ(xMin, -30.0f);
            EXPECT_FLOAT_EQ(xMax, 30.0f);
            // The line stands at -30.5, the band reaches from it towards the home goal.
            EXPECT_LE(zMin, -30.5f + 1e-4f);
            EXPECT_GE(zMax, -30.5f - 1e-4f);
            EXPECT_LE(zMax, -30.45f + 1e-4f);
        }
        if (c.quads == 2)
        {
            EXPECT_FLOAT_EQ(squares.plain[0]->m_Colour.a, 1.0f);
            EXPECT_FLOAT_EQ(squares.plain[1]->m_Colour.a, 0.25f);
        }
        render.Clear();
    }
}
