// The pitch manager in play: the match start (ends, human teams, discs,
// sponsors), the frame update (possession, comments, reach check,
// checkpoints), the two-step offside rule and the shot outcome.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "club/QvnStadium.h"
#include "game/QvnUser.h"
#include "match/BallFixture.h"
#include "match/MatchFakes.h"
#include "match/MatchViewFixture.h"
#include "match/QvSimulatorBenchmark.h"
#include "match/QvnTeamStats.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/pitch/QvGoalModel.h"
#include "match/states/QvMatchClock.h"
#include "match/view/QvFieldEffect.h"
#include "matchsim/QvnPartePartido.h"
#include "render/FrameTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "scene/QvEScene.h"
#include "stadium/QvnParams.h"
#include "support/TraceCapture.h"

namespace {

int Count(const std::vector<std::string>& log, const std::string& entry)
{
    int n = 0;
    for (const std::string& e : log)
        n += e == entry;
    return n;
}

// A real pitch manager on the fixture of the club world, without a scene.
class QvCampPlayStartTest : public MatchFixture
{
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        m_pCamp = std::make_unique<CQvCamp>();
    }
    void TearDown() override
    {
        TearDownUsers();
        // As the match unload does: the players' models, in no scene here, go with the stop.
        m_pCamp->Stop();
        m_pCamp.reset();
        MatchFixture::TearDown();
    }

    void TearDownUsers()
    {
        for (CQvnUser* user : m_tMain.m_vecUsers)
        {
            if (user->GetEquipo())
                user->GetEquipo()->SetUser(nullptr);
            user->SetEquipo(nullptr);
            delete user;
        }
        m_tMain.m_vecUsers.clear();
    }

    CQvnUser* AddUser(CQvnEquipo* club)
    {
        auto* user = new CQvnUser;
        user->SetEquipo(club);
        club->SetUser(user);
        m_tMain.m_vecUsers.push_back(user);
        return user;
    }

    void StartPeriod(int32_t period, bool newFixture)
    {
        m_tSim.m_iPeriod = period;
        m_tSim.m_bNewMatch = newFixture;
        m_pCamp->Start();
    }

    CQvSoccerTeam* Slot(int t) const { return m_pCamp->m_pTeams[t]; }

    std::unique_ptr<CQvCamp> m_pCamp;
};

} // namespace

TEST_F(QvCampPlayStartTest, EndsChangeByPeriodAndTheStatisticsStayWithTheClub)
{
    StartPeriod(0, true);
    ASSERT_EQ(m_pCamp->m_arrTeams.count, 2u);
    CQvSoccerTeam* first = Slot(0);
    CQvSoccerTeam* second = Slot(1);
    for (CQvSoccerTeam* team : {first, second})
        team->StartStats(true);
    CQvnTeamStats* homeStats = first->m_pStats;
    CQvnTeamStats* awayStats = second->m_pStats;

    struct Case
    {
        int32_t period;
        int32_t homeDefends;
        bool swapped;
    };
    for (const Case& c : {Case{0, 1, false}, Case{1, 0, true}, Case{2, 1, false}, Case{4, 0, true}})
    {
        SCOPED_TRACE(c.period);
        StartPeriod(c.period, false);
        EXPECT_EQ(m_pCamp->m_arrTeams.count, 2u);
        EXPECT_EQ(m_pCamp->m_arrTeams[0], Slot(0));
        EXPECT_EQ(Slot(0), c.swapped ? second : first);
        EXPECT_EQ(Slot(0)->m_iSide, 0);
        EXPECT_EQ(Slot(1)->m_iSide, 1);
        EXPECT_EQ(Slot(0)->m_pEquipo, m_pHome);
        EXPECT_EQ(Slot(1)->m_pEquipo, m_pAway);
        EXPECT_EQ(DefendedSide(Slot(0)), c.homeDefends);
        EXPECT_EQ(Slot(0)->m_pOwnGoal, m_pCamp->GetGoal(c.homeDefends));
        EXPECT_EQ(m_pCamp->GetLocalTeam(), Slot(0));
        EXPECT_EQ(m_pCamp->GetSideOf(nullptr), nullptr);
        // The home club's statistics follow it to the other team object.
        EXPECT_EQ(Slot(0)->m_pStats, homeStats);
        EXPECT_EQ(Slot(1)->m_pStats, awayStats);
    }
}

TEST_F(QvCampPlayStartTest, StartResetsThePerMatchState)
{
    StartPeriod(0, true);
    m_pCamp->m_arrBalanceLog.Append(SQvBalanceRecord());
    m_pCamp->m_iCheckpoint = 4;
    CQvSoccerPlayer toucher;
    m_pCamp->m_pLastToucher = &toucher;
    // The old record is freed, so the new one may take its address: mark it instead.
    ASSERT_NE(m_pCamp->m_pBenchmark, nullptr);
    m_pCamp->m_pBenchmark->m_lstMatches.emplace_back();
    StartPeriod(1, false);
    // The period's balance run is the log's only record in period 0; later periods keep the log.
    EXPECT_EQ(m_pCamp->m_arrBalanceLog.count, 3u);
    EXPECT_EQ(m_pCamp->m_arrBalanceLog[2].m_iEventReason, 0);
    EXPECT_EQ(m_pCamp->m_pLastToucher, nullptr);
    EXPECT_EQ(m_pCamp->m_lstCheckpoints, std::vector<bool>(6, false));
    EXPECT_EQ(m_pCamp->m_iCheckpoint, 0);
    EXPECT_FLOAT_EQ(m_pCamp->m_fMarkerValue, 0.3f);
    ASSERT_NE(m_pCamp->m_pBenchmark, nullptr);
    EXPECT_TRUE(m_pCamp->m_pBenchmark->m_lstMatches.empty());
    EXPECT_EQ(m_pCamp->m_fLastPossessionComment, -FLT_MAX);
    // Every sample starts as "none": stray bytes never count as possession.
    ASSERT_EQ(m_pCamp->m_arrPossessionSamples.count, 60u);
    for (uint8_t sample : m_pCamp->m_arrPossessionSamples)
        EXPECT_EQ(sample, 255);
    StartPeriod(0, true);
    EXPECT_EQ(m_pCamp->m_arrBalanceLog.count, 1u);
}

TEST_F(QvCampPlayStartTest, HumanTeamsAndDiscsByTheUsers)
{
    CQvnEquipo* other = EquipoCompleto(kScheme, {50, 50, 50, 50, 50}, 3);
    struct Case
    {
        std::vector<CQvnEquipo*> clubs;
        uint32_t current;
        int first, second; // team slots, -1 none
    };
    const Case cases[] = {
        {{}, 0, -1, -1},
        {{m_pHome}, 0, 0, -1},
        {{m_pAway}, 0, 1, -1},
        {{other}, 0, -1, -1}, // a fixture no user plays in has no human team
        {{m_pAway, m_pHome}, 0, 1, 0},
        {{m_pAway, m_pHome}, 1, 0, 1},
        {{other, m_pHome, m_pAway}, 1, 0, 1},
        {{m_pHome, other}, 0, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.clubs.size()) + " users, current " + std::to_string(c.current));
        for (CQvnEquipo* club : c.clubs)
            AddUser(club);
        if (!c.clubs.empty())
            m_tMain.SetCurrentUser(m_tMain.m_vecUsers[c.current]);
        StartPeriod(0, false);
        auto slot = [&](int i) { return i < 0 ? nullptr : Slot(i); };
        EXPECT_EQ(m_pCamp->GetHumanTeam(0), slot(c.first));
        EXPECT_EQ(m_pCamp->GetHumanTeam(1), slot(c.second));
        EXPECT_EQ(m_pCamp->GetBothTeamsHuman(), c.first >= 0 && c.second >= 0);
        // The walk over the users ends where it began.
        EXPECT_EQ(m_tMain.GetCurrentUser(), c.clubs.empty() ? nullptr : m_tMain.m_vecUsers[c.current]);
        // Discs: the computer's team (or the second human's) fades.
        for (int t = 0; t < 2; ++t)
        {
            const bool faded = c.second >= 0 ? t == c.second : (c.first >= 0 ? t != c.first : t == 0);
            EXPECT_STREQ(Slot(t)->m_strDiscTexture.c_str(), faded ? "ChapaAB" : "ChapaAA") << t;
            EXPECT_FLOAT_EQ(Slot(t)->m_fDiscAlpha, faded ? 0.25f : 0.6f);
        }
        TearDownUsers();
    }
}

TEST_F(QvCampPlayStartTest, SponsorsForTheBoards)
{
    CQvnStadium stadium;
    m_pHome->m_pStadium = &stadium;
    // No names: nothing drawn, one trace line says why.
    {
        CTraceCapture trace;
        EXPECT_TRUE(m_pCamp->ChooseSponsors(false).empty());
        int lines = 0;
        for (const std::string& line : trace.Lines())
            lines += line.find("[CQvCamp]") != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
    m_pCamp->m_lstSponsorNames = {CQvEString("Voleda"), CQvEString("Yotura")};
    StartPeriod(0, true);
    // A computer-managed host: one sponsor drawn for the club that owns the stadium.
    ASSERT_EQ(m_pCamp->ChooseSponsors(true).size(), 1u);
    // A human host whose stadium has no sponsor of its own: one drawn for the boards.
    AddUser(m_pHome);
    StartPeriod(0, false);
    EXPECT_EQ(m_pCamp->ChooseSponsors(false).size(), 1u);
    EXPECT_TRUE(m_pCamp->ChooseSponsors(true).empty());
    m_pHome->m_pStadium = nullptr;
}

// ---------------------------------------------------------------------------
// The frame update, on the match of the state tests.

namespace {
class QvCampPlayUpdateTest : public MatchStatesFixture
{
protected:
    void SetUp() override
    {
        MatchStatesFixture::SetUp();
        StartMatch();
        // The fixture's home team defends the negative-z end (side 1), the visitors side 0.
        m_pCamp->CQvCamp::Start();
        for (auto& p : m_arrPlayers)
            p->m_tPosition = CQvEVector3(-25.0f, 0.0f, -40.0f);
        Play();
    }
    void TearDown() override
    {
        // As the match unload does: the players' models, in no scene here, go with the stop.
        m_pCamp->CQvCamp::Stop();
        MatchStatesFixture::TearDown();
    }
    void Frame(float at)
    {
        g_pMatchClock->m_fTime = at;
        m_pCamp->Update(kFrame);
    }
    CQvBall& Ball() { return *m_pBall; }
};
} // namespace

TEST_F(QvCampPlayUpdateTest, APossessionCommentNeedsMoreThan45OfTheLast60Samples)
{
    Ball().SetOwner(Player(0, 5));
    m_tCommentary.m_arrCodes.clear();
    float t = 1.0f;
    for (int sample = 1; sample <= 46; ++sample)
    {
        t += 1.01f;
        Frame(t);
        const bool spoken = !m_tCommentary.m_arrCodes.empty();
        EXPECT_EQ(spoken, sample == 46) << sample;
    }
    ASSERT_EQ(m_tCommentary.m_arrCodes.size(), 1u);
    const std::string code = m_tCommentary.m_arrCodes[0];
    EXPECT_TRUE(code == "BUJUPL" || code == "BJGAPL") << code;
    // Not again within a minute; a visitor ahead on the board never hears the home side praised.
    for (int i = 0; i < 30; ++i)
        Frame(t += 1.01f);
    EXPECT_EQ(m_tCommentary.m_arrCodes.size(), 1u);
    // The goalkeeper's ball is no sample at all.
    Player(0, 0)->m_iDemarcacion = 1;
    Ball().SetOwner(Player(0, 0));
    Frame(t += 1.01f);
    const uint32_t written = static_cast<uint32_t>(m_pCamp->m_iPossessionSampleIndex + 59) % 60u;
    EXPECT_EQ(m_pCamp->m_arrPossessionSamples[written], 255);
}

TEST_F(QvCampPlayUpdateTest, ShotsAndPoorPlayCommentsByRecentShotsAndTheScore)
{
    Ball().SetOwner(Player(0, 5));
    struct Case
    {
        std::vector<float> local, visitor;
        int32_t localGoals, visitorGoals;
        float now;
        std::vector<std::string> codes; // either of a pair counts as its first
    };
    const Case cases[] = {
        {{100, 110, 125}, {}, 0, 0, 130, {"BUJUOL", "MAJUEV"}},
        {{100, 110, 125}, {}, 0, 1, 130, {}},         // behind on the board: no praise
        {{100, 110, 114}, {}, 0, 0, 130, {"MAJUEV"}}, // the latest shot is 16 s old
        {{5, 110, 125}, {}, 0, 0, 130, {"MAJUEV"}},   // one shot is older than two minutes
        {{100}, {90, 110, 125}, 0, 0, 130, {}},       // the visitors shoot, the home side has the ball
        {{100}, {}, 0, 0, 110, {}},                   // no poor-play comment in the first two minutes
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.now + static_cast<float>(c.local.size() * 10 + c.visitor.size()));
        Team(0)->m_vecShotTimes = c.local;
        Team(1)->m_vecShotTimes = c.visitor;
        m_pScoreBoard->m_aiScore[0] = c.localGoals;
        m_pScoreBoard->m_aiScore[1] = c.visitorGoals;
        m_pCamp->m_fLastShotsComment = m_pCamp->m_fLastPoorPlayComment = -FLT_MAX;
        m_pCamp->m_fLastPossessionSample = 0.0f;
        m_tCommentary.m_arrCodes.clear();
        Frame(c.now);
        std::vector<std::string> codes;
        for (const std::string& code : m_tCommentary.m_arrCodes)
            codes.push_back(code == "BJGAOL" ? "BUJUOL" : code);
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(QvCampPlayUpdateTest, APossessionChangeIsConfirmedAfterFiveSecondsOrAtOnceForARestartTaker)
{
    Ball().SetOwner(Player(0, 3));
    Frame(10.0f);
    EXPECT_EQ(m_pCamp->m_pPossessionTeam, Team(0));
    EXPECT_EQ(m_pCamp->m_pConfirmedPossessionTeam, nullptr);
    Frame(15.0f);
    EXPECT_EQ(m_pCamp->m_pConfirmedPossessionTeam, nullptr);
    Frame(15.01f);
    EXPECT_EQ(m_pCamp->m_pConfirmedPossessionTeam, Team(0));
    EXPECT_FLOAT_EQ(m_pCamp->m_fConfirmedPossessionTime, 10.0f);

    Player(1, 4)->m_iRestartAction = 1;
    Ball().SetOwner(Player(1, 4));
    Frame(20.0f);
    EXPECT_EQ(m_pCamp->m_pConfirmedPossessionTeam, Team(1));
    EXPECT_FLOAT_EQ(m_pCamp->m_fConfirmedPossessionTime, 20.0f);

    // Possession time goes to the team on the ball while it is in play.
    Team(1)->StartStats(true);
    Frame(21.0f);
    EXPECT_FLOAT_EQ(Team(1)->m_pStats->GetPossessionTime(), kFrame);
}

TEST_F(QvCampPlayUpdateTest, TheReachFlagComesWithinAQuarterSecondOnlyForABallNobodyReaches)
{
    // The ball runs from (28, 0, 0) over the touchline x = 30.
    CQvBall& ball = Ball();
    ball.m_tFlight.outPosition = CQvEVector3(28.0f, 0.11f, 0.0f);
    ball.m_tFlight.direction = CQvEVector3(1.0f, 0.0f, 0.0f);
    auto path = [&](float endX) {
        ball.m_arrPath.SetCount(0);
        for (int i = 1; i <= 120; ++i)
            ball.m_arrPath.Append(CQvEVector3(28.0f + (endX - 28.0f) * static_cast<float>(i) / 120.0f, 0.11f, 0.0f));
    };
    path(29.9f);
    float t = 5.0f;
    for (int i = 0; i < 30; ++i)
        Frame(t += kFrame);
    EXPECT_FALSE(m_pCamp->GetBallOutOfReach());

    path(32.0f);
    int frames = 0;
    while (!m_pCamp->GetBallOutOfReach() && frames < 60)
    {
        Frame(t += kFrame);
        ++frames;
    }
    EXPECT_TRUE(m_pCamp->GetBallOutOfReach());
    EXPECT_LE(frames, 16);
    EXPECT_FLOAT_EQ(m_pCamp->m_fBallLeaveTime, 2.0f);

    // A player near the ball's line can still reach it.
    float leave = 0.0f;
    Player(1, 2)->m_tPosition = CQvEVector3(40.0f, 0.0f, 10.0f);
    EXPECT_FALSE(m_pCamp->IsBallOutOfReach(&leave));
    Player(1, 2)->m_tPosition = CQvEVector3(40.0f, 0.0f, 20.0f);
    EXPECT_TRUE(m_pCamp->IsBallOutOfReach(&leave));
    ball.m_arrPath.SetCount(0);
    EXPECT_FALSE(m_pCamp->IsBallOutOfReach(&leave));
}

TEST_F(QvCampPlayUpdateTest, CheckpointsEverySevenMinutesOnceEachAndSixAtMost)
{
    m_tLog.m_bOn = true;
    CQvnPartePartido* period = m_tFixture.GetUltimaParte();
    ASSERT_NE(period, nullptr);
    for (int32_t minute = 0; minute <= 45; ++minute)
    {
        g_pMatchClock->m_iMinute = minute;
        for (int frame = 0; frame < 3; ++frame)
            Frame(static_cast<float>(minute) * 6.0f + static_cast<float>(frame) * kFrame);
        if (minute == 7)
        {
            const std::vector<std::string> log = m_tLog.Take();
            EXPECT_EQ(Count(log, "fatigue"), 1);
            EXPECT_EQ(Count(log, "balance 8"), 1);
            EXPECT_EQ(Count(log, "ratings"), 1);
            EXPECT_EQ(period->m_iMinuto, 7);
        }
    }
    // In the second half the displayed minutes run again from 1: no seventh checkpoint.
    m_tSim.m_iPeriod = 1;
    for (int32_t minute = 46; minute <= 60; ++minute)
    {
        g_pMatchClock->m_iMinute = minute;
        Frame(static_cast<float>(minute) * 6.0f);
    }
    std::vector<std::string> log = m_tLog.Take();
    EXPECT_EQ(Count(log, "balance 8"), 5);
    EXPECT_EQ(period->m_iMinuto, 42);
    EXPECT_EQ(m_pCamp->m_lstCheckpoints, std::vector<bool>(6, true));

    // Each team's fatigue runs from the last application to the clock's minute.
    m_pCamp->CQvCamp::ApplyTeamFatigue();
    m_pCamp->CQvCamp::ApplyTeamFatigue();
    log = m_tLog.Take();
    EXPECT_EQ(Count(log, "fatigue since 0"), 2);
    EXPECT_EQ(Count(log, "fatigue since 60"), 2);
}

TEST_F(QvCampPlayUpdateTest, AFieldEffectWithNoLifeLeftGoesInTheSameFrame)
{
    auto* effect = new CQvFieldEffect;
    effect->m_fRemaining = g_pMatchClock->GetDeltaTime();
    auto* lasting = new CQvFieldEffect;
    lasting->m_fRemaining = 10.0f;
    m_pCamp->GetFieldEffects() = {effect, lasting};
    m_pCamp->UpdateFieldEffects();
    EXPECT_EQ(m_pCamp->GetFieldEffects(), std::vector<CQvFieldEffect*>{lasting});
}

// ---------------------------------------------------------------------------
// Offside.

namespace {
class QvCampPlayOffsideTest : public QvCampPlayUpdateTest
{
protected:
    void SetUp() override
    {
        QvCampPlayUpdateTest::SetUp();
        // The visitors hold their line at z = 30; the home side attacks towards positive z.
        Team(1)->m_fOffsideLine = 30.0f;
        Passer()->m_tPosition = CQvEVector3(0.0f, 0.0f, 5.0f);
        Runner()->m_tPosition = CQvEVector3(5.0f, 0.0f, 35.0f);
        Level()->m_tPosition = CQvEVector3(-5.0f, 0.0f, 30.0f);
        Kick(CQvKickDesc::kAimOrdinary, nullptr);
    }
    FakePlayer* Passer() { return Player(0, 6); }
    FakePlayer* Runner() { return Player(0, 9); }
    FakePlayer* Level() { return Player(0, 10); }
    FakePlayer* Rival() { return Player(1, 4); }
    void Kick(int32_t aim, CQvSoccerPlayer* receiver)
    {
        Ball().m_tKick.m_iCheckKind = aim;
        Ball().m_tKick.m_pReceiver = receiver;
    }
};
} // namespace

TEST_F(QvCampPlayOffsideTest, APlayerBeyondTheLineAtThePassIsCalledOnHisTouch)
{
    m_pCamp->OnBallTouched(Passer());
    EXPECT_TRUE(Runner()->m_bOffside);
    EXPECT_FALSE(Level()->m_bOffside); // level is onside
    EXPECT_FALSE(Passer()->m_bOffside);
    EXPECT_EQ(m_pCamp->m_pLastToucher, Passer());

    Ball().SetOwner(Runner());
    g_pMatchClock->m_fTime = 33.0f;
    m_pCamp->OnBallTouched(Runner());
    EXPECT_EQ(m_pCamp->m_pInfringer, Runner());
    EXPECT_EQ(m_pCamp->m_iInfringementCard, 0);
    EXPECT_EQ(Ball().GetOwner(), nullptr);
    EXPECT_FLOAT_EQ(Runner()->m_fReleaseTime, 33.0f);
    EXPECT_EQ(Count(m_tCommentary.m_arrCodes, "FUEJUE"), 1);
    EXPECT_EQ(Child(), g_pQvKickOffGameState);
    EXPECT_EQ(m_pCamp->m_pPreviousToucher, Passer());
    EXPECT_EQ(m_pCamp->m_pLastToucher, Runner());
}

TEST_F(QvCampPlayOffsideTest, ARivalTouchClearsTheFlagsAndARetouchOnlyRecomputes)
{
    m_pCamp->OnBallTouched(Passer());
    ASSERT_TRUE(Runner()->m_bOffside);
    m_pCamp->OnBallTouched(Rival());
    EXPECT_FALSE(Runner()->m_bOffside);
    m_pCamp->OnBallTouched(Runner());
    EXPECT_EQ(m_pCamp->m_pInfringer, nullptr);
    EXPECT_EQ(Child(), g_pQvPlayingGameState);

    // Touching again: no call, no change of history, but the flags follow the players.
    m_pCamp->OnBallTouched(Passer());
    CQvSoccerPlayer* previous = m_pCamp->m_pPreviousToucher;
    Level()->m_tPosition.z = 31.0f;
    Runner()->m_bOffside = true;
    Runner()->m_tPosition.z = 20.0f;
    m_pCamp->OnBallTouched(Passer());
    EXPECT_EQ(m_pCamp->m_pPreviousToucher, previous);
    EXPECT_EQ(m_pCamp->m_pLastToucher, Passer());
    EXPECT_TRUE(Level()->m_bOffside);
    EXPECT_FALSE(Runner()->m_bOffside);
    EXPECT_EQ(Team(0)->m_pLastOnBall, Passer());

    // A shot flags nobody.
    Kick(CQvKickDesc::kAimShotAtGoal, nullptr);
    m_pCamp->OnBallTouched(Passer());
    EXPECT_FALSE(Level()->m_bOffside);
}

TEST_F(QvCampPlayOffsideTest, NoCallOutsidePlayAndTheGoodPassNeedsRangeAndGain)
{
    g_pQvMatchGameState->ChangeState(g_pQvKickOffGameState);
    m_pCamp->OnBallTouched(Passer());
    ASSERT_TRUE(Runner()->m_bOffside);
    m_pCamp->OnBallTouched(Runner());
    EXPECT_EQ(m_pCamp->m_pInfringer, nullptr);
    EXPECT_EQ(Count(m_tCommentary.m_arrCodes, "FUEJUE"), 0);
    Play();

    // Distances to the goal the home side attacks.
    const CQvEVector3 goal = m_pCamp->GetGoal(0)->GetPosition();
    struct Case
    {
        float passer, receiver;
        bool praised;
    };
    for (const Case& c : {Case{40.0f, 24.9f, true}, Case{39.8f, 24.9f, false}, Case{45.0f, 25.1f, false}})
    {
        SCOPED_TRACE(c.receiver);
        m_tCommentary.m_arrCodes.clear();
        Team(1)->m_fOffsideLine = 52.0f;
        Passer()->m_tPosition = CQvEVector3(goal.x, goal.y, goal.z - c.passer);
        Level()->m_tPosition = CQvEVector3(goal.x, goal.y, goal.z - c.receiver);
        m_pCamp->OnBallTouched(Rival());
        m_pCamp->OnBallTouched(Passer());
        Kick(CQvKickDesc::kAimOrdinary, Level());
        m_pCamp->OnBallTouched(Level());
        EXPECT_EQ(Count(m_tCommentary.m_arrCodes, "PASBUE"), c.praised ? 1 : 0);
        Kick(CQvKickDesc::kAimOrdinary, nullptr);
    }
}

// ---------------------------------------------------------------------------
// Shot outcome.

namespace {
int32_t g_aiWindow[2][4];
int32_t g_aiWindowCount[2] = {0, 0};
bool WindowResult(int32_t team, int32_t kick, int32_t& result)
{
    if (team < 0 || team > 1 || kick < 1 || kick > g_aiWindowCount[team])
        return false;
    result = g_aiWindow[team][kick - 1];
    return true;
}

class QvCampPlayShotTest : public QvCampPlayUpdateTest
{
protected:
    void SetUp() override
    {
        QvCampPlayUpdateTest::SetUp();
        Keeper()->m_iDemarcacion = 1;
        // The rates below are for both at their full expected performance.
        Keeper()->m_fRendimiento = Shooter()->m_fRendimiento = 1.0f;
        m_pfnSavedShootOutResult = g_pfnQvShootOutResult;
        // The rates are sampled: the same draws on every run (the match's start seeds from the clock).
        Seed(7);
    }
    void TearDown() override
    {
        // The window's own hook is back for the suites that follow.
        g_pfnQvShootOutResult = m_pfnSavedShootOutResult;
        QvCampPlayUpdateTest::TearDown();
    }
    PFNQvShootOutResult m_pfnSavedShootOutResult = nullptr;
    FakePlayer* Shooter() { return Player(0, 9); }
    FakePlayer* Keeper() { return Player(1, 0); }
    static void Forget(CQvSoccerPlayer* p)
    {
        p->m_bShotDecided = false;
        p->m_fShotDecisionUntil = 0.0f;
    }
    // The share of goals over many evaluations, each decided afresh.
    double Rate(bool penalty, int n)
    {
        int goals = 0;
        for (int i = 0; i < n; ++i)
        {
            Forget(Shooter());
            goals += m_pCamp->IsShotGoal(Shooter(), penalty, false);
        }
        return static_cast<double>(goals) / n;
    }
};
} // namespace

TEST_F(QvCampPlayShotTest, PenaltiesScoreAtFiveAOverFiveAPlusB)
{
    struct Case
    {
        float shooting, defence;
    };
    for (const Case& c : {Case{0.8f, 0.6f}, Case{0.3f, 0.9f}, Case{0.5f, 0.0f}})
    {
        SCOPED_TRACE(c.shooting);
        Shooter()->m_fTiro = c.shooting;
        Shooter()->m_fDefensa = c.defence;
        const double expected = 5.0 * c.shooting / (5.0 * c.shooting + c.defence);
        EXPECT_NEAR(Rate(true, 6000), expected, 0.015);
    }
    // Zero ratings: r = 0 is not above b = 0.
    Shooter()->m_fTiro = Shooter()->m_fDefensa = 0.0f;
    EXPECT_EQ(Rate(true, 200), 0.0);
    // The decision holds for 2 s and the miss costs the kicker a point, the keeper gains one.
    Forget(Shooter());
    g_pMatchClock->m_fTime = 50.0f;
    CQvnPuntuacionJugador& kicker = Shooter()->m_pJugador->m_tPuntuacion;
    CQvnPuntuacionJugador& keeper = Keeper()->m_pJugador->m_tPuntuacion;
    kicker.SetPuntuacion(5, false, 0);
    keeper.SetPuntuacion(5, false, 0);
    const int32_t kickerBefore = kicker.GetPuntuacion(false, 0);
    const int32_t keeperBefore = keeper.GetPuntuacion(false, 0);
    EXPECT_FALSE(m_pCamp->IsShotGoal(Shooter(), true, false));
    EXPECT_TRUE(Shooter()->m_bShotDecided);
    EXPECT_FLOAT_EQ(Shooter()->m_fShotDecisionUntil, 52.0f);
    EXPECT_EQ(kicker.GetPuntuacion(false, 0), kickerBefore - 1);
    EXPECT_EQ(keeper.GetPuntuacion(false, 0), keeperBefore + 1);
    // A penalty kick's result code: 4 when it scores.
    Forget(Shooter());
    Shooter()->m_fTiro = 1.0f;
    EXPECT_EQ(m_pCamp->GetPenaltyKickResult(Shooter()), 4);
}

TEST_F(QvCampPlayShotTest, TheShootOutTakesTheWindowsResultsAndEndsWithoutThem)
{
    m_tSim.m_iPeriod = 4;
    g_pfnQvShootOutResult = &WindowResult;
    g_aiWindowCount[0] = 2;
    g_aiWindow[0][0] = 4;
    g_aiWindow[0][1] = 2;
    int finishes = 0;
    CQvEventManager::GetEvent<int>("ON_FINISH")->SubscribeFn(&finishes, [&](const int&) { ++finishes; });
    Shooter()->m_fTiro = 1.0f;
    Team(0)->m_iPenaltiesTaken = 1;
    EXPECT_TRUE(m_pCamp->IsShotGoal(Shooter(), true, true));
    EXPECT_EQ(m_pCamp->GetPenaltyKickResult(Shooter()), 4);
    Team(0)->m_iPenaltiesTaken = 2;
    EXPECT_FALSE(m_pCamp->IsShotGoal(Shooter(), true, true));
    EXPECT_EQ(m_pCamp->GetPenaltyKickResult(Shooter()), 2);
    EXPECT_EQ(finishes, 0);
    // Past the window's results every call asks to finish; the clock decides the kick.
    Team(0)->m_iPenaltiesTaken = 3;
    g_pMatchClock->m_fTime = 64.5f; // 4.5 s into a period of 6
    EXPECT_TRUE(m_pCamp->IsShotGoal(Shooter(), true, true));
    g_pMatchClock->m_fTime = 65.5f;
    EXPECT_FALSE(m_pCamp->IsShotGoal(Shooter(), true, true));
    EXPECT_EQ(finishes, 2);
    CQvEventManager::GetEvent<int>("ON_FINISH")->Unsubscribe(&finishes);
}

TEST_F(QvCampPlayShotTest, LuckyGoalsByTheForwardsRole)
{
    // Nothing else can score: no rating, no place to shoot from.
    Team(0)->m_iArea = 1;
    Shooter()->m_tPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
    Shooter()->m_fTiro = 0.0f;
    struct Case
    {
        int32_t demarcacion, role, area;
        double rate;
    };
    const Case cases[] = {
        {256, 0, 3, 0.01}, {8192, 4, 3, 0.01}, {2048, 3, 3, 0.03}, {256, 1, 3, 0.05},
        {256, 2, 3, 0.0},  {256, 20, 3, 0.0},  {4096, 1, 3, 0.0},  {256, 1, 2, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.demarcacion) + " role " + std::to_string(c.role));
        Shooter()->m_iDemarcacion = c.demarcacion;
        Shooter()->m_iRole = c.role;
        Shooter()->m_iBallArea = c.area;
        EXPECT_NEAR(Rate(false, 30000), c.rate, 0.005);
    }
}

TEST_F(QvCampPlayShotTest, ABetterGoalkeeperInTheWayMakesAGoalLessLikely)
{
    // Eleven metres out from the goal at the positive-z end, the keeper on his line.
    Shooter()->m_tPosition = CQvEVector3(0.0f, 0.0f, 41.45f);
    Shooter()->m_iDemarcacion = 4096;
    Shooter()->m_fTiro = 0.5f;
    Keeper()->m_tPosition = CQvEVector3(0.0f, 0.0f, 51.5f);
    // From inside the small box at the best angle with nobody in the way:
    // e = 0.6 x 0.5 + 0.4 x 0.85 = 0.64 against the keeper's defence.
    struct Case
    {
        float keeperDefence;
        double rate;
    };
    for (const Case& c : {Case{1.0f, 0.1}, Case{0.64f, 0.33}, Case{0.34f, 0.75}})
    {
        SCOPED_TRACE(c.keeperDefence);
        Keeper()->m_fDefensa = c.keeperDefence;
        EXPECT_NEAR(Rate(false, 6000), c.rate, 0.02);
    }
    // The answer holds a second once given with the ball in open play.
    Forget(Shooter());
    g_pMatchClock->m_fTime = 80.0f;
    const bool first = m_pCamp->IsShotGoal(Shooter(), false, false);
    EXPECT_FLOAT_EQ(Shooter()->m_fShotDecisionUntil, 81.0f);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(m_pCamp->IsShotGoal(Shooter(), false, false), first);
}

// ---------------------------------------------------------------------------
// The start's scene objects.

namespace {
class QvCampPlaySceneTest : public ShaderSceneTest
{
protected:
    uint32_t Count(int type) const
    {
        const TQvEDArray<CQvEGenericObject*>* list = type >= 0 ? m_pScene->GetObjects(type) : nullptr;
        return list ? list->count : 0u;
    }
    CQvnParams* Weather() const
    {
        const TQvEDArray<CQvEGenericObject*>* list = m_pScene->GetObjects(CQvnParams::s_iType);
        return list && list->count ? dynamic_cast<CQvnParams*>((*list)[0]) : nullptr;
    }
};
} // namespace

TEST_F(QvCampPlaySceneTest, WeatherOnlyForANewFixtureAndNoShieldsInTheShootOut)
{
    const int shields = CQvEScene::FindTypeByName("FIELD_SHIELDS");
    ASSERT_GE(shields, 0);
    ASSERT_GE(CQvnParams::s_iType, 0);
    CQvnMain main;
    main.m_iTiempo = 1;
    CQvnSimMain sim;
    g_pQvnMain = &main;
    g_pQvnSimMain = &sim;
    {
        CQvCamp camp;
        sim.m_bNewMatch = true;
        camp.Start();
        EXPECT_EQ(Count(shields), 1u);
        EXPECT_EQ(Count(CQvEScene::FindTypeByName("VIGNETTE")), 1u);
        EXPECT_EQ(camp.m_arrTeams.count, 2u); // no fixture: no clubs, no human team, no crash
        EXPECT_EQ(camp.GetHumanTeam(0), nullptr);
        ASSERT_NE(Weather(), nullptr);
        EXPECT_EQ(Weather()->m_iCurrentLightParams, 1);
        camp.Stop();
        EXPECT_EQ(Count(shields), 0u);

        // The same fixture again, now its shoot-out: the weather stays as it is.
        Weather()->m_iCurrentLightParams = 3;
        sim.m_bNewMatch = false;
        sim.m_iPeriod = 4;
        camp.Start();
        EXPECT_EQ(Count(shields), 0u);
        EXPECT_EQ(Weather()->m_iCurrentLightParams, 3);
        camp.Stop();
    }
    g_pQvnSimMain = nullptr;
    g_pQvnMain = nullptr;
}

// ---------------------------------------------------------------------------
// The ball against the stadium.

namespace {
using QvCampPlayStadiumTest = BallFixture;
} // namespace

TEST_F(QvCampPlayStadiumTest, ABallOutsideThePitchBouncesOffTheStadiumsObjects)
{
    Play();
    // A wall 2 m wide and 2 m high across the touchline at x = 30, under the pitch's root.
    CQvEModel model = SkinnedModel("MOD_Wall", 1, {{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {{}, {}, {}});
    auto wall = std::make_unique<CQvE3DObject>();
    wall->SetModel(model);
    wall->SetPosition(CQvEVector3(30.5f, 0.0f, 0.0f));
    auto* tree = new CQvEBallTree;
    tree->SetOwner(wall.get());
    tree->LoadOrBuild("", "", false);
    model.SetBallTree(tree);
    m_pCamp->m_pRoot->AddChild(wall.get());

    CQvBall& ball = Ball();
    struct Case
    {
        float x, from, to;
        uint32_t contacts;
    };
    // Inside the pitch nothing is tested; outside it the swept ball meets the wall.
    for (const Case& c :
         {Case{29.8f, -0.5f, -0.05f, 0u}, Case{30.3f, -0.5f, -0.05f, 1u}, Case{30.3f, -3.0f, -2.6f, 0u}})
    {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.to));
        PlaceBall(CQvEVector3(c.x, 0.5f, c.to));
        ball.m_vPrevPosition = CQvEVector3(c.x, 0.5f, c.from);
        ball.m_tFlight.contacts.SetCount(0);
        g_pMatchClock->m_fTime += kFrame;
        m_pCamp->Update(kFrame);
        ASSERT_EQ(ball.m_tFlight.contacts.count, c.contacts);
        if (c.contacts)
        {
            const CollisionEffect& contact = ball.m_tFlight.contacts[0];
            EXPECT_FLOAT_EQ(contact.strength, 0.4f);
            EXPECT_NEAR(contact.normal.Length(), 1.0f, 1e-4f);
            EXPECT_EQ(contact.player, nullptr);
            EXPECT_EQ(contact.bar, nullptr);
        }
    }
    m_pCamp->m_pRoot->RemoveChild(wall.get());
    wall->SetModel(CQvEModel());
}

// ---------------------------------------------------------------------------
// A click on a goal net.

namespace {
class QvCampPlayNetPushTest : public MatchViewFixture
{
protected:
    void SetUp() override
    {
        // The cursor positions below are on a 1024 by 768 display; an application test before may have left
        // its own size.
        g_tAppView.m_fDisplayWidth = 1024.0f;
        g_tAppView.m_fDisplayHeight = 768.0f;
        MatchViewFixture::SetUp();
        qvtest::UseGameFolder();
        CQvEModel::CreateCache();
        StartMatch();
        UseScriptedInput();
        // The game's goals, built now that the scene is there.
        for (int side = 0; side < 2; ++side)
        {
            delete m_pCamp->m_apGoals[side];
            m_pCamp->m_apGoals[side] = new CQvGoal(side);
            m_pCamp->m_apGoals[side]->Start();
        }
    }
    void TearDown() override
    {
        MatchViewFixture::TearDown();
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
    }
    CQvGoalModel* Net(int side) { return dynamic_cast<CQvGoalModel*>(m_pCamp->GetGoal(side)->GetModel()); }
    // The sum of the net's vertex speeds: 0 until something pushes it.
    float Kicked(int side)
    {
        float sum = 0.0f;
        for (const CQvGoalModel::Vertex& v : Net(side)->GetNetVertices())
            sum += v.velocity.Length();
        return sum;
    }
    void Look(const CQvEVector3& eye, const CQvEVector3& target)
    {
        m_pRenderCamera->SetLookAt(eye, target, CQvEVector3(0.0f, 1.0f, 0.0f));
    }
    // One poll of the mouse with the left button as given, then the pitch's frame.
    void Frame(bool down)
    {
        m_tInput.SetMouseButton(0, down);
        Poll();
        m_pCamp->Update(kFrame);
    }
};
} // namespace

// The button going down over a net pushes that net along the mouse ray;
// holding it, letting it go or clicking beside the goals pushes nothing.
TEST_F(QvCampPlayNetPushTest, AClickPushesTheNetUnderTheMouseOnly)
{
    ASSERT_NE(Net(0), nullptr);
    ASSERT_NE(Net(1), nullptr);
    ASSERT_GT(Net(0)->GetNetVertices().size(), 20u);
    // From the penalty spot towards the middle of the +z goal's back net.
    Look(CQvEVector3(0.0f, 1.2f, 41.45f), CQvEVector3(0.0f, 1.2f, 60.0f));
    m_tInput.SetCursor(512, 384);

    // A click beside the goal, into the crowd: nothing moves.
    m_tInput.SetCursor(1000, 384);
    Frame(false);
    Frame(true);
    EXPECT_EQ(Kicked(0), 0.0f);
    EXPECT_EQ(Net(0)->GetLastPushTime(), CQvGoalModel::kNeverPushed);
    Frame(false);

    // Over the net: held down in the frame before, nothing yet; the frame it goes down, a push.
    m_tInput.SetCursor(512, 384);
    Frame(false);
    EXPECT_EQ(Kicked(0), 0.0f);
    Frame(true);
    const float first = Kicked(0);
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(Net(0)->GetLastPushTime(), CQvGoalModel::kNeverPushed);
    EXPECT_EQ(Kicked(1), 0.0f);
    // Every kicked vertex lies within 3 m of where the ray meets the net and moves away from the camera.
    const CQvEVector3* positions = Net(0)->m_tModel.GetResource()->m_tMesh.m_arrPositions.data;
    const CQvEMatrix& world = Net(0)->GetWorldMatrix();
    int kicked = 0;
    for (const CQvGoalModel::Vertex& v : Net(0)->GetNetVertices())
    {
        if (v.velocity.Length() == 0.0f)
            continue;
        ++kicked;
        CQvEVector3 p = positions[v.index];
        p.TransformCoord(world);
        EXPECT_LT((p - CQvEVector3(0.0f, 1.2f, 54.96f)).Length(), 3.2f);
        CQvEVector3 push = v.velocity;
        push.TransformNormal(world);
        EXPECT_GT(push.z, 0.0f);
        EXPECT_LE(push.Length(), 0.25f + 1e-5f);
    }
    EXPECT_GT(kicked, 3);

    // Held: no second push; let go: none either.
    Frame(true);
    EXPECT_EQ(Kicked(0), first);
    Frame(false);
    EXPECT_EQ(Kicked(0), first);

    // The other goal's net seen from behind it, outside the stadium's end: it is pushed towards the pitch.
    Look(CQvEVector3(0.0f, 1.2f, -70.0f), CQvEVector3(0.0f, 1.2f, -50.0f));
    Frame(true);
    EXPECT_GT(Kicked(1), 0.0f);
    EXPECT_EQ(Kicked(0), first);
}
