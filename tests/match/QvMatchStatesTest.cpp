// The match states on fakes: a whole half, the leave dialog, the shoot-out,
// pause, substitutions, goals, the crowd, and the order of a match frame with
// the worker pool on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/QvETranslate.h"
#include "match/MatchFakes.h"
#include "match/QvMessageQueue.h"
#include "match/QvnTeamStats.h"
#include "matchsim/FixtureCompetitionCalls.h"
#include "matchsim/QvnPartePartido.h"
#include "platform/steam/Steam.h"
#include "support/TraceCapture.h"

namespace {
void Fire(const char* name, int value) { CQvEventManager::GetEvent<int>(name)->Fire(value); }

size_t CountMatchStates(const std::vector<std::string>& log, const std::string& prefix)
{
    return static_cast<size_t>(std::count_if(
        log.begin(), log.end(), [&](const std::string& e) { return e.compare(0, prefix.size(), prefix) == 0; }));
}

size_t IndexOf(const std::vector<std::string>& log, const std::string& entry, size_t from = 0)
{
    for (size_t i = from; i < log.size(); ++i)
        if (log[i] == entry)
            return i;
    return log.size();
}
} // namespace

using QvMatchStatesTest = MatchStatesFixture;

TEST_F(QvMatchStatesTest, AHalfRunsFromLoadThroughStoppageToTheHalfTimeScreen)
{
    StartMatch();
    ASSERT_EQ(Top(), g_pQvMatchGameState);
    ASSERT_EQ(Child(), g_pQvKickOffGameState);
    // Load made the match objects and started the pitch once.
    ASSERT_NE(g_pMatchClock, nullptr);
    EXPECT_NE(g_pPhysicsManager, nullptr);
    EXPECT_NE(m_tSim.m_pCamera, nullptr);
    EXPECT_NE(CQvMessageQueue<int>::GetQueue(), nullptr);
    EXPECT_NE(CQvMessageQueue<CQvKickDesc>::GetQueue(), nullptr);
    EXPECT_EQ(m_pCamp->m_iStarts, 1);
    EXPECT_EQ(m_pBall->m_iResets, 1);
    EXPECT_EQ(g_pBall, m_pBall);
    EXPECT_EQ(m_tCommentary.m_iResets, 1);
    EXPECT_EQ(g_pQvMatchGameState->m_iSpeed, 1u);

    for (auto& p : m_arrPlayers)
        p->m_bBehaviour = false;
    // The Load state gave the new fixture's teams their statistics.
    ASSERT_NE(Team(0)->m_pStats, nullptr);
    ASSERT_NE(Team(1)->m_pStats, nullptr);
    Team(0)->m_pStats->AddPossessionTime(2.0f);
    Team(1)->m_pStats->AddPossessionTime(1.0f);
    Team(0)->m_iStatistic = 6;
    Play();
    ASSERT_TRUE(RunUntil([] { return Child() == g_pQvPostPlayingGameState; }, 20000));
    const CQvMatchClock& clock = *g_pMatchClock;
    // Nobody holds the ball: the referee waits for ten seconds of stoppage.
    EXPECT_TRUE(clock.m_bStoppage);
    EXPECT_GE(clock.m_iStoppage, 0);
    EXPECT_LE(clock.m_iStoppage, 2);
    EXPECT_EQ(clock.m_iMinute, 45 + clock.m_iStoppage);
    EXPECT_EQ(clock.m_iSecond, 10);
    EXPECT_EQ(clock.GetDisplayMinute(), 45);
    // 45 minutes of nine match seconds per real second, plus stoppage.
    EXPECT_NEAR(clock.GetTime(), (2700.0f + 60.0f * clock.m_iStoppage + 10.0f) / 9.0f, 0.2f);

    // The whistle: four seconds, a fade, the figures into the period.
    const float whistle = clock.GetTime();
    EXPECT_NEAR(g_pQvPostPlayingGameState->m_fEndTime, whistle + 4.0f, 2 * kFrame);
    EXPECT_EQ(CQvEScreenFade::Get().m_iDirection, 1);
    EXPECT_FLOAT_EQ(CQvEScreenFade::Get().m_fRemaining, 3.5f);
    EXPECT_EQ(m_pScoreBoard->m_iPeriodEnds, 1);
    CQvnPartePartido* first = m_tFixture.GetPrimeraParte();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_iMinuto, 45);
    // The home share of the match so far, unrounded.
    EXPECT_FLOAT_EQ(first->GetPosesion(true), 200.0f / 3.0f);
    // A period longer than the displayed minute, one the rest would like to
    // see goals in: the pitch played it all, the rest draws nothing more.
    first->m_iDuracion = 47;
    first->m_bAmbosMarcan = 1;

    ASSERT_TRUE(RunUntil([] { return g_bMatchExitRequested; }, 400));
    EXPECT_GT(g_pMatchClock->GetTime(), g_pQvPostPlayingGameState->m_fEndTime);
    EXPECT_STREQ(g_sMatchNextScreen.c_str(), "Scr_MitadPartido");
    EXPECT_EQ(m_tFixture.GetEstado(), 1);
    EXPECT_TRUE(first->HaTerminado());
    EXPECT_EQ(first->m_iMinuto, 47);
    // Closed as a simulated period is: the line-ups at its end, which tell who played to the whistle.
    EXPECT_EQ(first->GetTitularesFin(true).size(), 11u);
    EXPECT_EQ(first->GetTitularesFin(false).size(), 11u);
    for (bool local : {true, false})
    {
        EXPECT_TRUE(first->GetGoleadores(local).empty());
        EXPECT_TRUE(first->GetAmarillas(local).empty());
        EXPECT_TRUE(first->GetRojas(local).empty());
        EXPECT_TRUE(first->GetLesionados(local).empty());
    }
    // The chances and the possession of the 3-D match stand after the simulated rest.
    EXPECT_EQ(first->GetOcasionesGol(true), 6);
    EXPECT_FLOAT_EQ(first->GetPosesion(true), 200.0f / 3.0f);
    EXPECT_EQ(m_tFixture.GetUltimoEvento(), 0);
    EXPECT_EQ(Top(), g_pQvMatchGameState);

    // The next match frame unloads.
    m_tSim.Update(kFrame);
    EXPECT_EQ(Top(), g_pQvUnloadGameState);
    EXPECT_EQ(m_tSim.m_iPeriod, 5);
    EXPECT_EQ(g_pMatchClock, nullptr);
    EXPECT_EQ(g_pPhysicsManager, nullptr);
    EXPECT_EQ(CQvMessageQueue<int>::GetQueue(), nullptr);
    EXPECT_EQ(m_tSim.m_pScoreBoard, nullptr);
    EXPECT_EQ(m_tSim.m_pCamera, nullptr);
    EXPECT_EQ(m_pCamp->m_iStops, 1);
    EXPECT_EQ(m_pBall->m_iShutdowns, 1);
    EXPECT_STREQ(m_tMain.m_sNextScreen.c_str(), "Scr_MitadPartido");
    EXPECT_EQ(CQvEventManager::GetEvent<int>("ON_FINISH")->GetListenerCount(), 0u);

    m_tSim.Shutdown();
    EXPECT_EQ(g_pQvMainGameState, nullptr);
    EXPECT_EQ(g_pQvPostPlayingGameState, nullptr);
}

TEST_F(QvMatchStatesTest, TheLeaveDialogEndsThePeriodAfterOneSecondWithoutAWhistle)
{
    StartMatch();
    Play();
    m_tSim.Update(kFrame);
    g_pQvMatchGameState->m_bAbandoned = true;
    const float now = g_pMatchClock->GetTime();
    Fire("ON_FINISH", 0);
    ASSERT_EQ(Child(), g_pQvPostPlayingGameState);
    EXPECT_FLOAT_EQ(g_pQvPostPlayingGameState->m_fEndTime, now + 1.0f);
    EXPECT_FLOAT_EQ(CQvEScreenFade::Get().m_fRemaining, 0.9f);
    ASSERT_TRUE(RunUntil([] { return g_bMatchExitRequested; }, 100));
    EXPECT_LE(g_pMatchClock->GetTime(), now + 1.1f);
    // The record decides: after the first half comes the second.
    EXPECT_STREQ(g_sMatchNextScreen.c_str(), "Scr_MitadPartido");
    EXPECT_EQ(m_tFixture.GetEstado(), 1);
}

namespace {
bool AnyCompetition(const CQvnPartido*) { return true; }
// The competition settles the shoot-out.
void SettleShootOut(CQvnPartido* fixture) { fixture->SetEstado(CQvnPartido::ESTADO_JUGADO, false); }

// The competition calls of the test, put back at its end.
struct CompetitionCalls : qvtest::CFixtureCompetitionCalls
{
    bool Tiene(const CQvnPartido* fixture) override { return AnyCompetition(fixture); }
    void OnJugado(CQvnPartido* fixture) override { SettleShootOut(fixture); }
};
} // namespace

TEST_F(QvMatchStatesTest, AShootOutFollowsWhenTheRecordAsksForItAndEndsTenSecondsAfterItsLastKick)
{
    CompetitionCalls competition;
    for (int32_t state = 1; state <= 3; ++state)
        m_tFixture.SetEstado(state, true);
    m_tSim.m_iPeriod = 3;
    StartMatch();
    g_pQvKickOffGameState->m_bPeriodStarted = true;
    Play();
    Fire("ON_FINISH", 3);
    // The competition has sent the tie to penalties.
    m_tFixture.SetEstado(4, true);
    ASSERT_TRUE(RunUntil([] { return Child() == g_pQvKickOffGameState; }, 400));
    EXPECT_EQ(m_tSim.m_iPeriod, 4);
    EXPECT_FALSE(g_pQvKickOffGameState->m_bPeriodStarted);
    EXPECT_EQ(m_pScoreBoard->m_iShootOuts, 1);
    EXPECT_FALSE(g_bMatchExitRequested);
    // No substitutions in the shoot-out.
    g_pQvKickOffGameState->m_bPeriodStarted = true;
    EXPECT_FALSE(g_pQvMatchGameState->RequestSubstitution(m_pHome));

    // The clock never ends a shoot-out; its last kick does.
    Play();
    g_pMatchClock->m_iMinute = 200;
    g_pMatchClock->m_iSecond = 59;
    m_tSim.Update(kFrame);
    ASSERT_EQ(Child(), g_pQvPlayingGameState);
    const float now = g_pMatchClock->GetTime();
    Fire("ON_FINISH", 4);
    ASSERT_EQ(Child(), g_pQvPostPlayingGameState);
    EXPECT_FLOAT_EQ(g_pQvPostPlayingGameState->m_fEndTime, now + 10.0f);
    EXPECT_FLOAT_EQ(CQvEScreenFade::Get().m_fRemaining, 9.5f);
    ASSERT_TRUE(RunUntil([] { return g_bMatchExitRequested; }, 1000));
    EXPECT_GT(g_pMatchClock->GetTime(), now + 10.0f);
    EXPECT_LT(g_pMatchClock->GetTime(), now + 10.1f);
    EXPECT_STREQ(g_sMatchNextScreen.c_str(), "Scr_FinalPartido");
    EXPECT_EQ(m_tFixture.GetEstado(), CQvnPartido::ESTADO_JUGADO);
}

TEST_F(QvMatchStatesTest, AFinishedMatchRequestsTheFinalScreen)
{
    m_tFixture.SetEstado(1, true);
    m_tSim.m_iPeriod = 1;
    StartMatch();
    Play();
    Fire("ON_FINISH", 1);
    ASSERT_TRUE(RunUntil([] { return g_bMatchExitRequested; }, 400));
    // Without a competition the second half's whistle ends the match.
    EXPECT_STREQ(g_sMatchNextScreen.c_str(), "Scr_FinalPartido");
    EXPECT_EQ(m_tFixture.GetUltimoEvento(), 7);
}

TEST_F(QvMatchStatesTest, AMatchLeftMidPlayLeavesNothingToTheNextOne)
{
    StartMatch();
    Play();
    for (int i = 0; i < 30; ++i)
        m_tSim.Update(kFrame);
    m_tSim.Shutdown();
    StartMatch();
    EXPECT_LT(g_pMatchClock->GetTime(), 2 * kFrame);
    EXPECT_EQ(CQvEventManager::GetEvent<int>("ON_FINISH")->GetListenerCount(), 1u);
    EXPECT_EQ(g_pMatchClock->m_iMinute, 0);
}

TEST_F(QvMatchStatesTest, TheMatchOpensWithItsIntroductionAndKeepsTheFixturesStatistics)
{
    StartMatch();
    // The fixture's league has no introduction of its own: the empty code, then the greetings.
    EXPECT_EQ(m_tCommentary.m_arrCodes, (std::vector<std::string>{"", "HOLANO1_", "HOLANO2_"}));
    CQvnTeamStats* stats = Team(0)->m_pStats;
    ASSERT_NE(stats, nullptr);
    stats->m_iPasses = 7;
    Play();
    for (int i = 0; i < 30; ++i)
        m_tSim.Update(kFrame);
    m_pBall->m_tFlight.outPosition = CQvEVector3(0.0f, 1.0f, 52.0f);
    Fire("ON_GOAL", 1);
    // A goal always restarts with a kick-off, even with nobody recorded on the ball.
    m_tSim.Update(kFrame);
    EXPECT_EQ(Child(), g_pQvKickOffGameState);
    EXPECT_EQ(g_pQvKickOffGameState->m_eKind, E_TIPO_SAQUE_CENTRO);

    // The same fixture entered again keeps its statistics.
    m_tSim.Shutdown();
    StartMatch();
    EXPECT_EQ(Team(0)->m_pStats, stats);
    EXPECT_EQ(stats->m_iPasses, 7);
}

TEST_F(QvMatchStatesTest, PauseStopsTheMatchFramesButNotTheBoardOrTheCamera)
{
    StartMatch();
    Play();
    m_tSim.Update(kFrame);
    Fire("ON_PAUSE", 1);
    EXPECT_TRUE(g_pQvMatchGameState->m_bPaused);
    const float time = g_pMatchClock->GetTime();
    const int updates = m_pScoreBoard->m_iUpdates;
    m_tLog.m_bOn = true;
    for (int i = 0; i < 10; ++i)
        m_tSim.Update(kFrame);
    EXPECT_EQ(g_pMatchClock->GetTime(), time);
    EXPECT_EQ(m_pScoreBoard->m_iUpdates, updates + 10);
    EXPECT_EQ(CountMatchStates(m_tLog.Take(), "ball"), 0u);
    Fire("ON_PAUSE", 0);
    m_tSim.Update(kFrame);
    EXPECT_GT(g_pMatchClock->GetTime(), time);
    EXPECT_EQ(CountMatchStates(m_tLog.Take(), "ball"), 1u);

    // The platform's overlay pauses and resumes through the same event.
    plat::GameOverlayActivated_t overlay;
    overlay.m_bActive = 1;
    plat::SteamPostCallback(plat::GameOverlayActivated_t::k_iCallback, &overlay, sizeof(overlay));
    plat::SteamAPI_RunCallbacks();
    EXPECT_TRUE(g_pQvMatchGameState->m_bPaused);
    overlay.m_bActive = 0;
    plat::SteamPostCallback(plat::GameOverlayActivated_t::k_iCallback, &overlay, sizeof(overlay));
    plat::SteamAPI_RunCallbacks();
    EXPECT_FALSE(g_pQvMatchGameState->m_bPaused);
}

TEST_F(QvMatchStatesTest, NothingIsDeliveredWhilePaused)
{
    StartMatch();
    Play();
    int delivered = 0;
    CQvEvent<int>* event = CQvEventManager::GetEvent<int>("TEST_LATER");
    event->SubscribeFn(&delivered, [&](const int& v) { delivered = v; });
    event->SendDelayed(&delivered, 7, 0.05f, 0);
    Fire("ON_PAUSE", 1);
    for (int i = 0; i < 30; ++i)
        m_tSim.Update(kFrame);
    EXPECT_EQ(delivered, 0);
    Fire("ON_PAUSE", 0);
    for (int i = 0; i < 4; ++i)
        m_tSim.Update(kFrame);
    EXPECT_EQ(delivered, 7);
}

TEST_F(QvMatchStatesTest, SubstitutionsPauseOpenTheTacticsScreenFadeAndApply)
{
    StartMatch();
    Play();
    // The opening's black screen has cleared.
    CQvEScreenFade::Get().Reset();
    // Refused before the period's opening kick-off, for a club without a
    // human team, and for a club not in the fixture.
    g_pQvKickOffGameState->m_bPeriodStarted = false;
    EXPECT_FALSE(g_pQvMatchGameState->RequestSubstitution(m_pHome));
    g_pQvKickOffGameState->m_bPeriodStarted = true;
    EXPECT_FALSE(g_pQvMatchGameState->RequestSubstitution(m_pAway));
    EXPECT_FALSE(g_pQvMatchGameState->RequestSubstitution(nullptr));
    ASSERT_TRUE(g_pQvMatchGameState->RequestSubstitution(m_pHome));
    EXPECT_TRUE(Team(0)->GetSubstitutionRequest());
    EXPECT_EQ(m_pScoreBoard->m_iButtonSide, 0);
    // The team asks once.
    EXPECT_FALSE(g_pQvMatchGameState->RequestSubstitution(m_pHome));
    ASSERT_EQ(m_pCamp->m_lstSubstitutionRequests.size(), 1u);
    Team(1)->m_pPendingInjured = Player(1, 3)->m_pJugador;

    // Play goes on until a restart opens the window.
    m_tSim.Update(kFrame);
    EXPECT_FALSE(g_pQvMatchGameState->m_bPaused);
    g_pQvMatchGameState->SetSubstitutionWindow(true);
    EXPECT_FALSE(g_pQvMatchGameState->RequestSubstitution(m_pHome));
    m_tSim.Update(kFrame);
    EXPECT_TRUE(g_pQvMatchGameState->m_bPaused);
    EXPECT_FALSE(Team(0)->GetSubstitutionRequest());
    EXPECT_STREQ(m_tMain.m_sNextScreen.c_str(), "Scr_TacticasPartido");
    EXPECT_FALSE(g_pQvMatchGameState->m_bFading);

    // While the tactics screen is shown nothing moves.
    m_tMain.m_sCurrentScreen = "Scr_TacticasPartido";
    const float time = g_pMatchClock->GetTime();
    for (int i = 0; i < 5; ++i)
        m_tSim.Update(kFrame);
    EXPECT_FALSE(g_pQvMatchGameState->m_bFading);
    EXPECT_EQ(g_pMatchClock->GetTime(), time);

    // Back on the match: fade to black, then apply.
    m_tMain.m_sCurrentScreen = "Scr_Simulador";
    m_tLog.m_bOn = true;
    m_tSim.Update(kFrame);
    EXPECT_TRUE(g_pQvMatchGameState->m_bFading);
    EXPECT_EQ(CQvEScreenFade::Get().m_iDirection, 1);
    for (int i = 0; i < 100 && g_pQvMatchGameState->m_bFading; ++i)
    {
        CQvEScreenFade::Get().FrameMove(kFrame);
        m_tSim.Update(kFrame);
    }
    EXPECT_FALSE(g_pQvMatchGameState->m_bFading);
    EXPECT_FALSE(g_pQvMatchGameState->m_bPaused);
    EXPECT_FALSE(g_pQvMatchGameState->m_bSubstitutionWindow);
    EXPECT_TRUE(m_pCamp->m_lstSubstitutionRequests.empty());
    ASSERT_EQ(m_pScoreBoard->m_arrTaken.size(), 1u);
    EXPECT_EQ(m_pScoreBoard->m_arrTaken[0], Team(0));
    EXPECT_EQ(m_pScoreBoard->m_iShowTeams, 1);
    EXPECT_TRUE(Player(1, 3)->m_bWithdrawn);
    EXPECT_EQ(Team(1)->m_pPendingInjured, nullptr);
    const std::vector<std::string> log = m_tLog.Take();
    const size_t apply = IndexOf(log, "apply");
    ASSERT_LT(apply, log.size());
    EXPECT_EQ(IndexOf(log, "marking", apply), apply + 1);
    EXPECT_EQ(IndexOf(log, "fatigue", apply), apply + 3);
    EXPECT_EQ(IndexOf(log, "balance 2", apply), apply + 4);
    EXPECT_EQ(IndexOf(log, "ratings", apply), apply + 5);
    // Play resumes in the same frame.
    EXPECT_EQ(CountMatchStates(log, "ball"), 1u);
}

TEST_F(QvMatchStatesTest, AnInjuredPlayerWithoutAReplacementLeavesThePitch)
{
    StartMatch();
    Play();
    g_pQvMatchGameState->m_bInjuryChange = true;
    g_pQvMatchGameState->m_pInjuredPlayer = Player(1, 4);
    // The change waits for a black screen; the opening's has cleared.
    CQvEScreenFade::Get().Reset();
    m_tSim.Update(kFrame);
    EXPECT_TRUE(g_pQvMatchGameState->m_bInjuryChange);
    CQvEScreenFade::Get().FadeToBlack(0.0f);
    m_tLog.m_bOn = true;
    m_tSim.Update(kFrame);
    EXPECT_FALSE(g_pQvMatchGameState->m_bInjuryChange);
    EXPECT_EQ(g_pQvMatchGameState->m_pInjuredPlayer, nullptr);
    EXPECT_FALSE(g_pQvMatchGameState->m_bPaused);
    EXPECT_TRUE(Player(1, 4)->m_bWithdrawn);
    EXPECT_EQ(Team(1)->m_pIn, nullptr);
    EXPECT_EQ(CountMatchStates(m_tLog.Take(), "marking"), 2u);
}

TEST_F(QvMatchStatesTest, AGoalIsCreditedByOneRuleAndRestartsWithAKickOff)
{
    StartMatch();
    Play();
    m_tSim.m_pCamera->m_iMode = 1;
    // The ball is in the visitor's goal: the home team scored.
    m_pBall->m_tFlight.outPosition = CQvEVector3(0.0f, 1.0f, 52.0f);
    m_pBall->m_pAssistant = Player(0, 8);
    Team(0)->m_pLastOnBall = Player(0, 9);
    Team(0)->m_iScorerSlot = 7;
    const float now = g_pMatchClock->GetTime();
    Fire("ON_GOAL", 1);
    EXPECT_EQ(Team(0)->m_iGoals, 1);
    EXPECT_EQ(Team(1)->m_iGoals, 0);
    EXPECT_EQ(Team(0)->m_pScorer, Player(0, 9));
    EXPECT_EQ(Team(0)->m_pAssistant, Player(0, 8));
    EXPECT_EQ(Team(0)->m_iGoalKind, 4);
    EXPECT_FLOAT_EQ(m_pCamp->m_fGoalCelebrationEnd, now + 10.0f);
    EXPECT_EQ(Child(), g_pQvKickOffGameState);
    EXPECT_EQ(g_pQvKickOffGameState->m_eKind, E_TIPO_SAQUE_CENTRO);
    EXPECT_EQ(m_pScoreBoard->m_sPlate, std::string(Translate("SIM_GOAL")));

    // A penalty kick into the home goal: the visitor scored, kind 5; the
    // scorer falls back to the scorer slot, then the last occupied slot.
    Play();
    m_pBall->m_tFlight.outPosition = CQvEVector3(0.0f, 1.0f, -52.0f);
    m_pBall->m_tKick.m_iKickKind = 21;
    Team(1)->m_iScorerSlot = 7;
    Fire("ON_GOAL", 1);
    EXPECT_EQ(Team(1)->m_pScorer, Player(1, 7));
    EXPECT_EQ(Team(1)->m_iGoalKind, 5);
    Play();
    Team(1)->m_iScorerSlot = -1;
    Fire("ON_GOAL", 1);
    EXPECT_EQ(Team(1)->m_pScorer, Player(1, 10));
    // The celebration asks the same rule.
    EXPECT_EQ(Team(1)->GetGoalScorer(), Team(1)->m_pScorer);
}

TEST_F(QvMatchStatesTest, EventsTheStateDoesNotExpectAreIgnoredWithATraceLine)
{
    StartMatch();
    // A throw-in while a restart is set up keeps the restart.
    CQvEventManager::GetEvent<CQvEVector2>("ON_BAND")->Fire(CQvEVector2(0.0f, 0.0f));
    EXPECT_EQ(Child(), g_pQvKickOffGameState);
    Play();
    CQvEventManager::GetEvent<CQvEVector2>("ON_CORNER")->Fire(CQvEVector2(0.0f, 0.0f));
    EXPECT_EQ(Child(), g_pQvKickOffGameState);
    Play();
    Fire("ON_FINISH", 0);
    ASSERT_EQ(Child(), g_pQvPostPlayingGameState);
    CTraceCapture trace;
    Fire("ON_GOAL", 1);
    CQvEventManager::GetEvent<CQvEVector2>("ON_GOALKICK")->Fire(CQvEVector2(0.0f, 0.0f));
    Fire("ON_FINISH", 0);
    EXPECT_EQ(Child(), g_pQvPostPlayingGameState);
    EXPECT_EQ(Team(0)->m_iGoals + Team(1)->m_iGoals, 0);
    EXPECT_TRUE(trace.Contains("#![CQvMatchGameState::OnGoal] Gol fuera de juego: se ignora"));
    EXPECT_TRUE(trace.Contains("#![CQvMatchGameState::GoToKickOff] El periodo ha terminado: se ignora la reanudacion"));
    EXPECT_TRUE(trace.Contains("#![CQvnSimMain::OnFinish] El partido no esta en juego: se ignora el final"));
}

TEST_F(QvMatchStatesTest, TheCrowdFollowsPossessionNearGoalThenTheScore)
{
    StartMatch();
    CQvMatchGameState& match = *g_pQvMatchGameState;
    struct Case
    {
        int possession; // -1 none
        float z;        // ball along the length
        int home, away;
        int situation;
    };
    const Case cases[] = {
        {0, 52.45f - 34.9f, 0, 0, 1},                                // home attacks, within 35 m of the visitor's goal
        {0, 52.45f - 35.1f, 2, 1, 3},                                // just outside: the score decides
        {1, -52.45f + 20.0f, 2, 1, 2}, {1, 52.45f - 10.0f, 0, 1, 4}, // the visitor near its own goal
        {-1, 50.0f, 1, 1, 0},
    };
    for (const Case& c : cases)
    {
        m_pCamp->m_pPossession = c.possession < 0 ? nullptr : m_pCamp->m_pTeams[c.possession];
        m_pBall->m_tFlight.outPosition = CQvEVector3(0.0f, 0.0f, c.z);
        m_pScoreBoard->m_aiScore[0] = c.home;
        m_pScoreBoard->m_aiScore[1] = c.away;
        EXPECT_EQ(match.GetAmbienceSituation(), c.situation) << c.z;
    }

    using M = CQvMatchGameState;
    // Targets per situation 0..4: normal, winning, losing, home near, visitor near.
    const float v = 0.8f;
    const float expected[5][M::AMBIENCE_COUNT] = {
        {v, 0, 0, 0, 0}, {v, 0, 0, v, 0}, {v, 0, 0, 0, v}, {0, v, 0, 0, 0}, {0, 0, v, 0, 0}};
    for (int s = 0; s < 5; ++s)
        for (int k = 0; k < M::AMBIENCE_COUNT; ++k)
            EXPECT_EQ(M::GetAmbienceTarget(static_cast<M::EAmbience>(k), s, v), expected[s][k]) << s << " " << k;

    const std::pair<int, float> volumes[] = {{0, 0.33f},     {4999, 0.33f},  {5000, 0.5f}, {9999, 0.5f},
                                             {10000, 0.75f}, {14999, 0.75f}, {15000, 1.0f}};
    for (auto [attendance, volume] : volumes)
        EXPECT_FLOAT_EQ(M::GetAmbienceVolume(attendance), volume) << attendance;
    // Under the tactics screen, or while the goal sound plays: half, faster.
    struct Level
    {
        bool screen, special;
        float level, rate;
    };
    const Level levels[] = {{true, false, 0.8f, 0.01f}, {false, false, 0.4f, 0.05f}, {true, true, 0.4f, 0.05f}};
    for (const Level& l : levels)
    {
        float rate = 0.0f;
        EXPECT_FLOAT_EQ(M::GetAmbienceLevel(0.8f, l.screen, l.special, rate), l.level);
        EXPECT_FLOAT_EQ(rate, l.rate);
    }
    EXPECT_STREQ(M::GetWinningSound(9999, 0), "ambiente_ganando_menos_gente");
    EXPECT_STREQ(M::GetWinningSound(10000, 0), "ambiente_ganando_espana");
    EXPECT_STREQ(M::GetWinningSound(10000, 1), "ambiente_ganando_italia");
    EXPECT_STREQ(M::GetWinningSound(10000, 2), "ambiente_ganando");
    EXPECT_STREQ(M::GetWinningSound(10000, 3), "ambiente_ganando_inglaterra");
    EXPECT_STREQ(M::GetWinningSound(10000, 4), "ambiente_ganando_alemania");
}

// --- The order of a match frame

using QvMatchStatesFrameTest = MatchStatesFixture;

namespace {
struct FrameRun
{
    std::vector<std::string> log;
    std::vector<uint32_t> seeds;
};
} // namespace

TEST_F(QvMatchStatesFrameTest, CommentsAskedForInTreeJobsArriveInOneOrderWithThePoolOnAndOff)
{
    StartMatch();
    Play();
    Player(1, 5)->m_sComment = "PAREDE";
    Player(0, 3)->m_sComment = "VASELI";
    Player(0, 9)->m_sComment = "SOMBRE";
    auto runFrame = [&](bool pool) {
        CQvCommentaryManager manager;
        g_pCommentaryManager = &manager;
        g_bThreadPoolEnabled = pool;
        g_RandomState = 99;
        m_tSim.Update(kFrame);
        EXPECT_EQ(manager.GetPendingJobRequests(), 0u);
        std::vector<std::string> codes;
        for (const CQvCommentaryMessage& m : manager.GetQueue())
            codes.push_back(m.m_sCode.c_str());
        g_pCommentaryManager = &m_tCommentary;
        return codes;
    };
    const std::vector<std::string> inlineCodes = runFrame(false);
    const std::vector<std::string> pooled = runFrame(true);
    g_bThreadPoolEnabled = true;
    EXPECT_EQ(inlineCodes.size(), 3u);
    EXPECT_EQ(pooled, inlineCodes);
}

TEST_F(QvMatchStatesFrameTest, AMatchFrameRunsInItsOrderWithThePoolOnAndOff)
{
    StartMatch();
    Play();
    g_pPhysicsManager->SetPreferredVelocity(0, CQvEVector3(1.0f, 0.0f, 0.0f));
    std::vector<std::string> delivered;
    CQvEvent<int>* event = CQvEventManager::GetEvent<int>("TEST_FRAME");
    event->SubscribeFn(&delivered, [this](const int&) { m_tLog.Add("deliver"); });

    auto runFrame = [&](bool pool) {
        g_bThreadPoolEnabled = pool;
        g_RandomState = 99;
        event->SendDelayed(&delivered, 1, 0.0f, 0);
        m_tLog.m_bOn = true;
        m_tSim.Update(kFrame);
        m_tLog.m_bOn = false;
        FrameRun run{m_tLog.Take(), {}};
        for (auto& p : m_arrPlayers)
            run.seeds.push_back(p->m_uSeed);
        return run;
    };
    const FrameRun inlineRun = runFrame(false);
    const FrameRun pooled = runFrame(true);
    g_bThreadPoolEnabled = true;

    // Inline: exactly the submission order; the side whose trees go first
    // is drawn for the frame.
    std::vector<std::string> expected = {"ball", inlineRun.log[1]};
    const char* sides[] = {"h", "a"};
    for (const char* s : sides)
        for (int i = 0; i < 11; ++i)
            expected.push_back("update " + std::string(s) + std::to_string(i));
    ASSERT_GT(inlineRun.log.size(), 24u);
    const bool awayFirst = inlineRun.log[24] == "tree a0";
    const char* jobSides[] = {awayFirst ? "a" : "h", awayFirst ? "h" : "a"};
    // Every tree, then every animation: a tree reads the touches that the
    // trees before it planned on their queues.
    for (const char* s : jobSides)
        for (int i = 0; i < 11; ++i)
            expected.push_back("tree " + std::string(s) + std::to_string(i));
    for (const char* s : jobSides)
        for (int i = 0; i < 11; ++i)
            expected.push_back((i % 2 == 0 ? "anim " : "model ") + std::string(s) + std::to_string(i));
    for (const char* s : sides)
        for (int i = 0; i < 11; ++i)
            expected.push_back("post " + std::string(s) + std::to_string(i));
    expected.push_back("pitch");
    expected.push_back(inlineRun.log[IndexOf(inlineRun.log, "pitch") + 1]);
    expected.push_back("team");
    expected.push_back("team");
    expected.push_back("deliver");
    EXPECT_EQ(inlineRun.log, expected);

    // Pooled: the same entries; the trees in the same order (the side drawn
    // first may differ), the animations after them in any order, everything
    // else in place.
    ASSERT_EQ(pooled.log.size(), expected.size());
    const bool pooledAwayFirst = pooled.log[24] == "tree a0";
    for (size_t i = 24; i < 46; ++i)
    {
        const size_t same = pooledAwayFirst == awayFirst ? i : (i < 35 ? i + 11 : i - 11);
        EXPECT_EQ(pooled.log[i], expected[same]) << i;
    }
    std::multiset<std::string> jobsA(inlineRun.log.begin() + 46, inlineRun.log.begin() + 68);
    std::multiset<std::string> jobsB(pooled.log.begin() + 46, pooled.log.begin() + 68);
    EXPECT_EQ(jobsA, jobsB);
    for (size_t i = 0; i < expected.size(); ++i)
        if ((i < 24 || i >= 68) && expected[i].compare(0, 4, "body") != 0)
            EXPECT_EQ(pooled.log[i], expected[i]) << i;
    // A job's seed depends on the match's generator and its slot, not on
    // the thread that ran it.
    EXPECT_EQ(inlineRun.seeds, pooled.seeds);
    std::set<uint32_t> distinct(pooled.seeds.begin(), pooled.seeds.end());
    EXPECT_EQ(distinct.size(), pooled.seeds.size());

    // The bodies stepped after the pitch: the next frame's ball sees it.
    EXPECT_NE(pooled.log[1], inlineRun.log[IndexOf(inlineRun.log, "pitch") + 1]);

    // The first tree to plan a touch holds the ball's interaction: neither
    // side may have its trees run first on every frame.
    g_bThreadPoolEnabled = false;
    int homeFirst = 0, awayFirstFrames = 0;
    for (int f = 0; f < 32; ++f)
    {
        m_tLog.m_bOn = true;
        m_tSim.Update(kFrame);
        m_tLog.m_bOn = false;
        const std::vector<std::string> log = m_tLog.Take();
        const size_t first = IndexOf(log, "update a10") + 1;
        ASSERT_LT(first, log.size());
        homeFirst += log[first] == "tree h0";
        awayFirstFrames += log[first] == "tree a0";
    }
    g_bThreadPoolEnabled = true;
    EXPECT_EQ(homeFirst + awayFirstFrames, 32);
    EXPECT_GE(homeFirst, 8);
    EXPECT_GE(awayFirstFrames, 8);
}

TEST_F(QvMatchStatesFrameTest, TheBodiesWaitWhileARestartIsPlacedAndSpeedRunsSeveralFrames)
{
    StartMatch();
    g_pPhysicsManager->SetPreferredVelocity(0, CQvEVector3(1.0f, 0.0f, 0.0f));
    auto bodyX = [] { return g_pPhysicsManager->GetPosition(0).x; };
    // KickOff with its timer running: no body step.
    g_pQvKickOffGameState->m_fTimer = 0.0f;
    float x = bodyX();
    m_tSim.Update(kFrame);
    EXPECT_EQ(bodyX(), x);
    // The opening placement stood the fixture's players on top of one
    // another: spread the bodies, and no placement this frame.
    for (int32_t i = 0; i < 22; ++i)
        g_pPhysicsManager->SetPosition(i, CQvEVector3(3.0f * static_cast<float>(i) - 30.0f, 0.0f, 30.0f));
    CQvEScreenFade::Get().Reset();
    g_pQvKickOffGameState->m_fTimer = -1.0f;
    x = bodyX();
    m_tSim.Update(kFrame);
    EXPECT_GT(bodyX(), x);

    Play();
    g_pQvMatchGameState->m_iSpeed = 4;
    m_tLog.m_bOn = true;
    const float time = g_pMatchClock->GetTime();
    m_tSim.Update(kFrame);
    EXPECT_EQ(CountMatchStates(m_tLog.Take(), "ball"), 4u);
    EXPECT_NEAR(g_pMatchClock->GetTime() - time, 4.0f * kFrame, 1e-5f);
    EXPECT_TRUE(m_pScoreBoard->m_bLastInPlay);

    // The exit request unloads at the end of the frame: no frame follows.
    g_bMatchExitRequested = true;
    g_sMatchNextScreen = "Scr_FinalPartido";
    m_tSim.Update(kFrame);
    EXPECT_EQ(CountMatchStates(m_tLog.Take(), "ball"), 1u);
    EXPECT_EQ(Top(), g_pQvUnloadGameState);
    EXPECT_STREQ(m_tMain.m_sNextScreen.c_str(), "Scr_FinalPartido");
    m_tSim.Update(kFrame);
    EXPECT_TRUE(m_tLog.Take().empty());
}

TEST_F(QvMatchStatesFrameTest, TheSlowMotionKeyScalesTheClock)
{
    StartMatch();
    const float slow = 0.3f;
    g_pMatchClock->SetTimeScale(&slow);
    EXPECT_FLOAT_EQ(g_pMatchClock->GetDeltaTime(), 0.3f / 60.0f);
    // Without the key the Main state puts the scale back every frame.
    m_tSim.Update(kFrame);
    EXPECT_FLOAT_EQ(g_pMatchClock->m_fScale, 1.0f);
}
