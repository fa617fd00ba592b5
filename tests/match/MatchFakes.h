#pragma once
// Instrumented stand-ins for the match objects the states drive: a pitch with
// two teams of eleven, a ball, a scoreboard, a camera and a commentary. Each
// writes what it is asked into one shared log, so that a test can assert the
// order of a frame; jobs may write from worker threads.
#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "club/QvnJugador.h"
#include "core/QvELog.h"
#include "core/QvEventManager.h"
#include "game/QvnUser.h"
#include "match/MatchFixture.h"
#include "match/QvCommentaryManager.h"
#include "match/QvPhysicsManager.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvScoreBoard.h"
#include "scene/QvEScreenFade.h"

struct MatchLog
{
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> guard(m_tLock);
        m_arrEntries.push_back(entry);
    }
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> guard(m_tLock);
        std::vector<std::string> out;
        out.swap(m_arrEntries);
        return out;
    }
    std::mutex m_tLock;
    std::vector<std::string> m_arrEntries;
    bool m_bOn = false;
};

class FakePlayer : public CQvSoccerPlayer
{
public:
    FakePlayer(MatchLog& log, std::string name, bool animated)
        : m_rLog(log), m_sName(std::move(name)), m_bAnimated(animated)
    {
    }
    void Update(float) override { Log("update"); }
    void PostUpdate(float) override { Log("post"); }
    bool HasBehaviour() const override { return m_bBehaviour; }
    void TickBehaviour(float) override
    {
        if (!m_sComment.empty() && g_pCommentaryManager)
            g_pCommentaryManager->AddComment(CQvCommentaryMessage(m_sComment.c_str()));
        m_uSeed = static_cast<uint32_t>(g_RandomState);
        m_tThread = std::this_thread::get_id();
        Log("tree");
    }
    bool NeedsAnimation() const override { return m_bAnimated; }
    void EvaluateAnimation() override { Log("anim"); }
    void UpdateModelTransform() override { Log("model"); }
    int32_t GetBallArea() const override { return m_iBallArea; }
    void RestoreDemarcacion() override
    {
        m_bSavedPlacement = false;
        ++m_iRestored;
    }
    void Reset() override { ++m_iResets; }
    int32_t GetMatchRole() const override { return m_iRole; }

    void Log(const char* what)
    {
        if (m_rLog.m_bOn)
            m_rLog.Add(std::string(what) + " " + m_sName);
    }

    MatchLog& m_rLog;
    std::string m_sName;
    bool m_bAnimated;
    bool m_bBehaviour = true;
    int32_t m_iBallArea = 3;
    // 1 a goalkeeper; 20 unknown.
    int32_t m_iRole = 20;
    int32_t m_iRestored = 0;
    int32_t m_iResets = 0;
    uint32_t m_uSeed = 0;
    std::thread::id m_tThread;
    // What his tree asks the commentary for, if anything.
    std::string m_sComment;
};

class FakeTeam : public CQvSoccerTeam
{
public:
    explicit FakeTeam(MatchLog& log) : m_rLog(log) {}
    void Update(float dt) override
    {
        Log("team");
        if (m_bRealUpdate)
            CQvSoccerTeam::Update(dt);
    }
    void ApplySubstitutions() override { Log("apply"); }
    void ApplyMarcajes() override { Log("marking"); }
    void ApplyVeteranInfluence() override { Log("discipline"); }
    void Substitute(CQvSoccerPlayer* out, CQvnJugador* in) override
    {
        m_pOut = out;
        m_pIn = in;
    }
    void RecordGoal(int32_t kind, CQvSoccerPlayer* scorer, CQvSoccerPlayer* assistant) override
    {
        m_iGoalKind = kind;
        m_pScorer = scorer;
        m_pAssistant = assistant;
        ++m_iGoals;
    }
    int32_t GetStatisticTotal() const override { return m_iStatistic; }
    int32_t GetAreaOfPoint(const CQvEVector3&) const override { return m_iArea; }
    void ApplyFatigueSince(int32_t minute) override { Log(("fatigue since " + std::to_string(minute)).c_str()); }
    void Log(const char* what)
    {
        if (m_rLog.m_bOn)
            m_rLog.Add(what);
    }

    MatchLog& m_rLog;
    CQvSoccerPlayer* m_pOut = nullptr;
    CQvnJugador* m_pIn = nullptr;
    int32_t m_iGoalKind = 0;
    int32_t m_iGoals = 0;
    CQvSoccerPlayer* m_pScorer = nullptr;
    CQvSoccerPlayer* m_pAssistant = nullptr;
    int32_t m_iStatistic = 0;
    // What GetAreaOfPoint answers for every point.
    int32_t m_iArea = 3;
    // The team's own frame update runs after the log line.
    bool m_bRealUpdate = false;
};

class FakeSide : public CQvCampSide
{
public:
    bool IsInAreaBig(const CQvEVector3&) const override { return m_bInAreaBig; }
    bool IsBallInPenaltyArea() const override { return m_bBallInArea; }
    bool m_bInAreaBig = false;
    bool m_bBallInArea = false;
};

class FakeCamp : public CQvCamp
{
public:
    explicit FakeCamp(MatchLog& log) : m_rLog(log) {}
    void Start() override { ++m_iStarts; }
    void Stop() override { ++m_iStops; }
    void Update(float dt) override
    {
        if (m_rLog.m_bOn)
        {
            m_rLog.Add("pitch");
            if (g_pPhysicsManager)
                m_rLog.Add("body " + std::to_string(g_pPhysicsManager->GetPosition(0).x));
        }
        CQvCamp::Update(dt);
    }
    void ApplyTeamFatigue() override { Log("fatigue"); }
    void ComputeMatchBalance(int32_t reason) override { Log(("balance " + std::to_string(reason)).c_str()); }
    void RefreshTeamRatings() override { Log("ratings"); }
    CQvSoccerTeam* GetPossessionTeam() const override { return m_pPossession; }
    CQvCampSide* GetSide(int32_t index) override { return index == 0 || index == 1 ? &m_aFakeSides[index] : nullptr; }
    CQvCampSide* GetSideOf(const CQvSoccerPlayer* player) override
    {
        return &m_aFakeSides[player && player->m_pTeam == m_pTeams[1] ? 1 : 0];
    }
    void Log(const char* what)
    {
        if (m_rLog.m_bOn)
            m_rLog.Add(what);
    }

    MatchLog& m_rLog;
    FakeSide m_aFakeSides[2];
    CQvSoccerTeam* m_pPossession = nullptr;
    int32_t m_iStarts = 0;
    int32_t m_iStops = 0;
};

class FakeBall : public CQvBall
{
public:
    explicit FakeBall(MatchLog& log) : m_rLog(log) {}
    void Update(float) override
    {
        if (m_rLog.m_bOn)
        {
            m_rLog.Add("ball");
            if (g_pPhysicsManager)
                m_rLog.Add("body " + std::to_string(g_pPhysicsManager->GetPosition(0).x));
        }
    }
    void Reset() override { ++m_iResets; }
    void Shutdown() override { ++m_iShutdowns; }
    MatchLog& m_rLog;
    int32_t m_iResets = 0;
    int32_t m_iShutdowns = 0;
};

class FakeScoreBoard : public CQvScoreBoard
{
public:
    void Update(float) override
    {
        ++m_iUpdates;
        m_bLastInPlay = m_bBallInPlay;
        m_bBallInPlay = false;
    }
    void ShowPeriodEnd() override { ++m_iPeriodEnds; }
    void ShowShootOut() override { ++m_iShootOuts; }
    void ShowTeams() override { ++m_iShowTeams; }
    void SetSubstitutionButtonOver(int32_t side) override { m_iButtonSide = side; }
    void TakeSubstitutions(const std::vector<CQvSoccerTeam*>& teams) override { m_arrTaken = teams; }
    void ShowEventPlate(const char* text, const CQvEVector3&, float, float, float) override
    {
        m_sPlate = text;
        ++m_iEventPlates;
    }
    void RefreshSpeedButtons() override { ++m_iSpeedRefreshes; }
    void PlayCard(CQvSoccerTeam* team, int32_t kind) override { m_arrCards.emplace_back(team, kind); }
    void ShowMatchEventPlate(int32_t side, int32_t kind) override { m_arrPlates.emplace_back(side, kind); }
    // (side, kind) of the match-event plates shown.
    std::vector<std::pair<int32_t, int32_t>> m_arrPlates;
    void ShowTraitOverlay(const char* trait, const char* player) override
    {
        m_arrTraits.emplace_back(std::string(trait) + " " + player);
    }
    std::vector<std::string> m_arrTraits;
    int32_t m_iSpeedRefreshes = 0;
    std::vector<std::pair<CQvSoccerTeam*, int32_t>> m_arrCards;
    int32_t m_iUpdates = 0;
    int32_t m_iPeriodEnds = 0;
    int32_t m_iShootOuts = 0;
    int32_t m_iShowTeams = 0;
    int32_t m_iButtonSide = -1;
    bool m_bLastInPlay = false;
    std::vector<CQvSoccerTeam*> m_arrTaken;
    std::string m_sPlate;
    int32_t m_iEventPlates = 0;
};

class FakeCommentary : public CQvCommentaryManager
{
public:
    void ResetForMatch() override { ++m_iResets; }
    bool IsQuietMoment() const override { return m_bAccepts; }
    void AddComment(const CQvCommentaryMessage& message) override { m_arrCodes.push_back(message.m_sCode.c_str()); }
    bool m_bAccepts = true;
    int32_t m_iResets = 0;
    std::vector<std::string> m_arrCodes;
};

// A match of the fixture's clubs on fakes: the home club is the human one.
class MatchStatesFixture : public MatchFixture
{
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        CQvEventManager::Init();
        CQvEScreenFade::Get().Reset();
        m_tMain.m_sCurrentScreen = "Scr_Simulador";
        m_pUser = new CQvnUser;
        m_pUser->SetEquipo(m_pHome);
        m_pHome->SetUser(m_pUser);
        m_tMain.m_vecUsers.push_back(m_pUser);
        m_tFixture.PlayPartido();
        g_pCommentaryManager = &m_tCommentary;

        m_pCamp = new FakeCamp(m_tLog);
        for (int t = 0; t < 2; ++t)
        {
            auto team = std::make_unique<FakeTeam>(m_tLog);
            team->m_pEquipo = t == 0 ? m_pHome : m_pAway;
            team->m_iSide = t;
            // The home team defends the goal at negative z.
            m_arrGoals.push_back(std::make_unique<CQvGoal>(t == 0 ? 1 : 0));
            team->m_pOwnGoal = m_arrGoals.back().get();
            for (int i = 0; i < 11; ++i)
            {
                auto p = std::make_unique<FakePlayer>(m_tLog, (t == 0 ? "h" : "a") + std::to_string(i), i % 2 == 0);
                p->m_pTeam = team.get();
                p->m_iAgentId = t * 11 + i;
                p->m_pJugador = team->m_pEquipo->m_arrJugadores[static_cast<uint32_t>(i)];
                // The team owns its players.
                team->AddPlayer(p.get());
                m_arrPlayers.push_back(p.release());
            }
            m_pCamp->m_pTeams[t] = team.get();
            // The pitch owns its teams.
            m_pCamp->m_arrTeams.Append(team.release());
        }
        m_pCamp->m_pFirstHumanTeam = m_pCamp->m_pTeams[0];
        m_pBall = new FakeBall(m_tLog);
        m_tSim.m_pCamp = m_pCamp;
        m_tSim.m_pBall = m_pBall;
    }

    void TearDown() override
    {
        m_tSim.Shutdown();
        m_tSim.m_pBall = nullptr;
        delete m_pBall;
        g_pBall = nullptr;
        g_pCommentaryManager = nullptr;
        CQvPhysicsManager::Destroy();
        delete g_pMatchClock;
        DeleteMatchMessageQueues();
        m_pHome->SetUser(nullptr);
        m_pUser->SetEquipo(nullptr);
        m_tMain.m_vecUsers.clear();
        delete m_pUser;
        CQvEventManager::Shutdown();
        CQvEScreenFade::Get().Reset();
        MatchFixture::TearDown();
        // The controller deletes the pitch and its teams, and the teams their players.
    }

    // Initialize, the Load state's hand-over, and the fakes that Load made real.
    void StartMatch()
    {
        ASSERT_TRUE(m_tSim.Initialize());
        delete m_tSim.m_pScoreBoard;
        m_pScoreBoard = new FakeScoreBoard;
        m_tSim.m_pScoreBoard = m_pScoreBoard;
        m_tSim.Update(kFrame);
    }

    // A started match in play with no trees ticking: the home team defends
    // side 1 at negative z, the visitors side 0.
    void StartPlaying()
    {
        StartMatch();
        for (auto& p : m_arrPlayers)
            p->m_bBehaviour = false;
        Play();
    }

    // Both teams in one line-up, slot by slot: goalkeeper, full-backs,
    // centre-backs, holding and playmaking midfielders, interiors, left winger
    // and centre-forward; each player in his own half, `spacing` apart across
    // and `depth` from the centre line.
    void LineUp(float spacing, float depth)
    {
        static const int32_t kDemarcations[11] = {1, 2, 4, 16, 32, 0x4000, 512, 64, 1024, 8192, 256};
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
            {
                FakePlayer* p = Player(t, i);
                p->m_iDemarcacion = kDemarcations[i];
                p->m_iRole = i == 0 ? 1 : 20;
                p->m_tPosition = CQvEVector3(spacing * (static_cast<float>(i) - 5.0f), 0.0f, t == 0 ? -depth : depth);
            }
    }

    // The restart was taken: the ball is in play.
    static void Play() { g_pQvMatchGameState->ChangeState(g_pQvPlayingGameState); }

    static CQvMatchState* Child() { return g_pQvMatchGameState->GetSM()->m_pCurrent; }
    static CQvMatchState* Top() { return g_pQvMainGameState->GetSM()->m_pCurrent; }
    FakeTeam* Team(int t) { return static_cast<FakeTeam*>(m_pCamp->m_pTeams[t]); }
    FakePlayer* Player(int t, int i)
    {
        return static_cast<FakePlayer*>(m_pCamp->m_pTeams[t]->m_tPlayers.m_arrPlayers[i]);
    }

    // Rendered frames until the predicate holds; false after the limit.
    template <class F> bool RunUntil(F done, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            m_tSim.Update(kFrame);
        }
        return done();
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    MatchLog m_tLog;
    FakeCamp* m_pCamp = nullptr;
    FakeBall* m_pBall = nullptr;
    FakeScoreBoard* m_pScoreBoard = nullptr;
    FakeCommentary m_tCommentary;
    CQvnUser* m_pUser = nullptr;
    std::vector<FakePlayer*> m_arrPlayers;
    std::vector<std::unique_ptr<CQvGoal>> m_arrGoals;
};

// Both teams lined up for a set piece: the home team (0) defends side 1's
// goal at negative z with side 1's half, the visitors side 0's; each knows
// its keeper and the goal it attacks, and no club record flags its player's
// demarcation, so that only the demarcations choose.
class SetPieceFixture : public MatchStatesFixture
{
protected:
    void SetUp() override
    {
        MatchStatesFixture::SetUp();
        LineUp(3.0f, 20.0f);
        for (int t = 0; t < 2; ++t)
        {
            CQvSoccerTeam* team = Team(t);
            team->m_pCampSide = &Side(t);
            team->m_pRivalGoal = Team(1 - t)->m_pOwnGoal;
            team->m_pGoalkeeper = Player(t, 0);
            for (int i = 0; i < 11; ++i)
            {
                CQvnJugador* record = Player(t, i)->m_pJugador;
                std::fill(std::begin(record->m_aFlagsDemarcacion), std::end(record->m_aFlagsDemarcacion), false);
                Player(t, i)->m_tSetPiecePosition = Player(t, i)->m_tPosition;
            }
        }
        Seed(81);
    }
    // The half the team defends.
    CQvCampSide& Side(int t) { return m_pCamp->m_aSides[t == 0 ? 1 : 0]; }
    // The team's demarcations slot by slot.
    void Demarcations(int t, std::initializer_list<int32_t> list)
    {
        int i = 0;
        for (int32_t d : list)
            Player(t, i++)->m_iDemarcacion = d;
    }
    // Players from the slot on leave the team's list (a side short of players).
    void ShortenTo(int t, int count)
    {
        for (int i = count; i < Team(t)->m_tPlayers.Size(); ++i)
            Team(t)->m_tOffPitchPlayers.Add(Team(t)->m_tPlayers.m_arrPlayers[i]);
        Team(t)->m_tPlayers.m_iCount = count;
    }
};
