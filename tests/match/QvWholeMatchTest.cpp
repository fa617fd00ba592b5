// The real headless match: two clubs of the test world, the installed trees,
// the scene of the game's registered types with the sample data's
// positioning, the event manager; the match controller run frame by frame
// from its Load state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ai/trees/QvTreeBuilders.h"
#include "app/QvnProperties.h"
#include "bt/BT.h"
#include "core/QvEventManager.h"
#include "core/files/QvEZip.h"
#include "match/MatchFixture.h"
#include "match/QvBehaviour.h"
#include "match/StallDump.h"
#include "match/ball/QvBall.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "render/FrameTestSupport.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "screens/scr/match/QvnScrMitadPartido.h"
#include "stadium/QvnPlayerPositioning.h"
#include "support/TraceCapture.h"

namespace {

class QvWholeMatchTest : public MatchFixture
{
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        // The program runs in the game's folder: its start scene, models,
        // animation set and the sample data's positioning come from there.
        qvtest::UseGameFolder();
        CQvEventManager::Init();
        m_pRegistry = new CQvnProperties;
        m_pRegistry->m_tObjectPropertyValue.CreatePerType();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        CQvEModel::CreateCache();
        ASSERT_TRUE(m_pScene->Read("scene.qet"));
        auto* positioning =
            dynamic_cast<CQvnPlayerPositioning*>(m_pScene->EnsureObjectOfType("PLAYER_POSITIONING", true));
        ASSERT_NE(positioning, nullptr);
        positioning->LoadFromFile();
        ASSERT_GT(positioning->m_arrPositioning.count, 0u);
        QvInstallBehaviourTrees();
    }

    void TearDown() override
    {
        if (const char* dump = std::getenv("QV_DUMP_TRACE"))
        {
            FILE* f = std::fopen(dump, "w");
            for (const std::string& line : m_tTrace.Lines())
                std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
        m_tSim.Shutdown();
        // A match left mid-play keeps its clock until the next load.
        delete g_pMatchClock;
        g_pMatchClock = nullptr;
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        CQvEModel::PurgeCache(true);
        g_tSceneCommon.Clear();
        CQvEventManager::Shutdown();
        MatchFixture::TearDown();
        delete m_pRegistry;
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
        qvtest::LeaveGameFolder();
    }

    CQvMatchState* MatchChild() const
    {
        return g_pQvMatchGameState ? g_pQvMatchGameState->GetSM()->m_pCurrent : nullptr;
    }

    void Frames(int count)
    {
        for (int f = 0; f < count; ++f)
            m_tSim.Update(1.0f / 60.0f);
    }

    CQvSoccerTeam* Team(int t) const { return m_tSim.m_pCamp->m_pTeams[t]; }

    // What a fan sees of the play: who has the ball, how often it changes
    // hands, and each restart as the referee gives it.
    struct SWatch
    {
        int frames = 0;
        int handovers = 0;
        int ownedFrames[2] = {};
        int restarts[E_TIPO_SAQUE_COUNT] = {};
        const CQvSoccerPlayer* lastOwner = nullptr;
        bool inRestart = false;
    };

    void Watch(SWatch& w, int count)
    {
        for (int f = 0; f < count; ++f)
        {
            m_tSim.Update(1.0f / 60.0f);
            ++w.frames;
            const CQvSoccerPlayer* owner = g_pBall ? g_pBall->GetOwner() : nullptr;
            if (owner)
            {
                if (w.lastOwner && owner->m_pTeam != w.lastOwner->m_pTeam)
                    ++w.handovers;
                w.lastOwner = owner;
                ++w.ownedFrames[owner->m_pTeam == Team(0) ? 0 : 1];
            }
            const bool restart = MatchChild() == g_pQvKickOffGameState;
            if (restart && !w.inRestart)
                ++w.restarts[g_pQvKickOffGameState->m_eKind];
            w.inRestart = restart;
        }
    }

    // Goals as the sides record them during play.
    int Goals(int t) const
    {
        const CQvnTeamStats* stats = Team(t)->m_pStats;
        return stats->CountEvents(E_SIM_EVENT_GOL) + stats->CountEvents(E_SIM_EVENT_GOL_PENALTI);
    }

    int Passes(int t) const
    {
        int passes = 0;
        for (int i = 0; i < Team(t)->m_tPlayers.Size(); ++i)
            passes += Team(t)->m_tPlayers.m_arrPlayers[i]->m_aiStats[4];
        return passes;
    }

    void Print(const SWatch& w) const
    {
        const int owned = w.ownedFrames[0] + w.ownedFrames[1];
        std::printf("%.1f min: %d-%d, ball held %d%%-%d%%, %d changes of hands, shots %d-%d, passes %d-%d; "
                    "restarts: throw-ins %d, goal kicks %d, corners %d, free kicks %d, penalties %d, kick-offs %d\n",
                    w.frames / 3600.0f, Goals(0), Goals(1), owned ? 100 * w.ownedFrames[0] / owned : 0,
                    owned ? 100 * w.ownedFrames[1] / owned : 0, w.handovers, Team(0)->m_pStats->GetShots(),
                    Team(1)->m_pStats->GetShots(), Passes(0), Passes(1), w.restarts[E_TIPO_SAQUE_BANDA],
                    w.restarts[E_TIPO_SAQUE_PUERTA], w.restarts[E_TIPO_SAQUE_CORNER], w.restarts[E_TIPO_SAQUE_FALTA],
                    w.restarts[E_TIPO_SAQUE_PENALTI], w.restarts[E_TIPO_SAQUE_CENTRO]);
    }

    CTraceCapture m_tTrace;
    CQvnProperties* m_pRegistry = nullptr;
    std::unique_ptr<CQvEScene> m_pScene;

    // The side's record as the match keeps it: goals, then the counters
    // steals, fouls, passes, tackles, shots, saves and corners, then the
    // seconds it had the ball.
    static constexpr int kFigures = 9;
    enum
    {
        kGoals,
        kSteals,
        kFouls,
        kPasses,
        kTackles,
        kShots,
        kSaves,
        kCorners,
        kPossession
    };
    void ReadFigures(int t, int (&out)[kFigures]) const
    {
        const CQvnTeamStats* s = Team(t)->m_pStats;
        out[kGoals] = Goals(t);
        out[kSteals] = s->m_iSteals;
        out[kFouls] = s->m_iFouls;
        out[kPasses] = s->m_iPasses;
        out[kTackles] = s->m_iTackles;
        out[kShots] = s->GetShots();
        out[kSaves] = s->m_iSaves;
        out[kCorners] = s->m_iCorners;
        out[kPossession] = static_cast<int>(s->GetPossessionTime());
    }

    // What a fan takes home from one whole match.
    struct SMatchFigures
    {
        int goals[2] = {};
        int shots[2] = {};
        int passes[2] = {};
        int record[2][kFigures] = {};
        int handovers = 0;
        int ownedFrames[2] = {};
        int restarts[E_TIPO_SAQUE_COUNT] = {};
        int halves = 0;
        bool leftTheMatch = false;
        CQvEString nextScreen;
    };

    // One half from the match screen's entry to the Main state leaving the
    // match; its figures are read while the sides are still on the pitch.
    bool PlayHalf(SMatchFigures& m, int maxFrames)
    {
        SWatch w;
        int goals[2] = {}, shots[2] = {}, passes[2] = {};
        int record[2][kFigures] = {}, recordBefore[2][kFigures] = {};
        // The sides' records run on through the second half: only what this
        // half adds counts.
        int before[3][2] = {};
        bool inMatch = false;
        for (int f = 0; f < maxFrames; ++f)
        {
            Watch(w, 1);
            const CQvState<CQvnSimMain>* main = g_pQvMainGameState ? g_pQvMainGameState->GetSM()->m_pCurrent : nullptr;
            if (main == g_pQvMatchGameState)
            {
                for (int t = 0; t < 2; ++t)
                {
                    goals[t] = Goals(t);
                    shots[t] = Team(t)->m_pStats->GetShots();
                    passes[t] = Passes(t);
                    ReadFigures(t, record[t]);
                    if (!inMatch)
                    {
                        std::copy(std::begin(record[t]), std::end(record[t]), std::begin(recordBefore[t]));
                        before[0][t] = goals[t];
                        before[1][t] = shots[t];
                        before[2][t] = passes[t];
                    }
                }
                inMatch = true;
            }
            else if (inMatch)
            {
                for (int t = 0; t < 2; ++t)
                {
                    m.goals[t] += goals[t] - before[0][t];
                    m.shots[t] += shots[t] - before[1][t];
                    m.passes[t] += passes[t] - before[2][t];
                    for (int k = 0; k < kFigures; ++k)
                        m.record[t][k] += record[t][k] - recordBefore[t][k];
                    m.ownedFrames[t] += w.ownedFrames[t];
                }
                m.handovers += w.handovers;
                for (int k = 0; k < E_TIPO_SAQUE_COUNT; ++k)
                    m.restarts[k] += w.restarts[k];
                ++m.halves;
                m.leftTheMatch = main == g_pQvUnloadGameState;
                m.nextScreen = g_sMatchNextScreen;
                return true;
            }
        }
        // QV_DUMP_STALL=1: where a half that never ended stands.
        if (std::getenv("QV_DUMP_STALL"))
            PrintStall(m_tSim);
        return false;
    }

    // Kick-off to full time; at half time the test presses the half-time
    // screen's watch button: the match screen is left, the second half is
    // set and the match screen entered again.
    SMatchFigures PlayMatch(uint32_t seed)
    {
        SMatchFigures m;
        // Each half's start seeds the match generator: the second half too
        // plays from the seed, not from the clock.
        m_tSim.SetSeed(seed);
        if (!m_tSim.Initialize())
            return m;
        Seed(seed);
        constexpr int kHalfFrames = 60 * 60 * 12;
        if (!PlayHalf(m, kHalfFrames) || !(m.nextScreen == "Scr_MitadPartido"))
            return m;
        m_tSim.Shutdown();
        // The game's change to the half-time screen is done; its watch button hands on the second half.
        m_tMain.m_sNextScreen.Clear();
        CQvnScrMitadPartido::OnWatchMatch(nullptr, nullptr);
        if (!(m_tMain.m_sNextScreen == "Scr_Simulador") || m_tSim.m_iPeriod != 1)
            return m;
        if (!m_tSim.Initialize())
            return m;
        PlayHalf(m, kHalfFrames);
        return m;
    }

    static void Print(const SMatchFigures& m)
    {
        const int owned = m.ownedFrames[0] + m.ownedFrames[1];
        std::printf("%d-%d after %d halves (next screen %s), possession %d%%-%d%%, %d changes of hands, shots %d-%d, "
                    "passes %d-%d; restarts: throw-ins %d, goal kicks %d, corners %d, free kicks %d, penalties %d, "
                    "kick-offs %d\n",
                    m.goals[0], m.goals[1], m.halves, m.nextScreen.c_str(), owned ? 100 * m.ownedFrames[0] / owned : 0,
                    owned ? 100 * m.ownedFrames[1] / owned : 0, m.handovers, m.shots[0], m.shots[1], m.passes[0],
                    m.passes[1], m.restarts[E_TIPO_SAQUE_BANDA], m.restarts[E_TIPO_SAQUE_PUERTA],
                    m.restarts[E_TIPO_SAQUE_CORNER], m.restarts[E_TIPO_SAQUE_FALTA], m.restarts[E_TIPO_SAQUE_PENALTI],
                    m.restarts[E_TIPO_SAQUE_CENTRO]);
        const int* a = m.record[0];
        const int* b = m.record[1];
        const int held = a[kPossession] + b[kPossession];
        std::printf(
            "    the sides' record: goals %d-%d, possession %d%%-%d%%, shots %d-%d, passes %d-%d, steals %d-%d, "
            "tackles %d-%d, fouls %d-%d, saves %d-%d, corners %d-%d\n",
            a[kGoals], b[kGoals], held ? 100 * a[kPossession] / held : 0, held ? 100 * b[kPossession] / held : 0,
            a[kShots], b[kShots], a[kPasses], b[kPasses], a[kSteals], b[kSteals], a[kTackles], b[kTackles], a[kFouls],
            b[kFouls], a[kSaves], b[kSaves], a[kCorners], b[kCorners]);
    }
};

} // namespace

// From the Load state through the kick-off into play: each side spread over
// its formation in its own half, the keepers calm while the ball lies at the
// centre, and the taker's pass sends the ball off the spot.
TEST_F(QvWholeMatchTest, KickOffLeadsIntoPlayWithTheSidesInFormation)
{
    ASSERT_TRUE(m_tSim.Initialize());
    Seed(7);
    ASSERT_NE(g_pBall, nullptr);
    ASSERT_NE(m_tSim.m_pCamp, nullptr);

    int playFrame = -1;
    for (int f = 0; f < 1200 && playFrame < 0; ++f)
    {
        m_tSim.Update(1.0f / 60.0f);
        if (MatchChild() == g_pQvPlayingGameState)
            playFrame = f;
    }
    std::printf("play from frame %d\n", playFrame);
    ASSERT_GE(playFrame, 0) << "the kick-off never handed over to play";

    for (int t = 0; t < 2; ++t)
    {
        const CQvSoccerTeam* team = Team(t);
        ASSERT_EQ(team->m_tPlayers.Size(), 11);
        const float ownZ = team->GetOwnGoalCentre().z;
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (int i = 0; i < 11; ++i)
        {
            const CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i];
            const CQvEVector3 at = p->GetPosition();
            std::printf("  t%d p%d (%.1f, %.1f) %s\n", t, i, at.x, at.z,
                        p->m_pActiveLeaf ? p->m_pActiveLeaf->GetName().c_str() : "-");
            minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
            minZ = std::min(minZ, at.z), maxZ = std::max(maxZ, at.z);
            // No two men of a side on one spot.
            for (int j = 0; j < i; ++j)
            {
                const CQvEVector3 other = team->m_tPlayers.m_arrPlayers[j]->GetPosition();
                EXPECT_GT(std::hypot(at.x - other.x, at.z - other.z), 1.5f) << "t" << t << " p" << i << " p" << j;
            }
            if (p->m_iDemarcacion == QVN_DEMARCACION_PORTERO)
            {
                EXPECT_LT(std::fabs(at.z - ownZ), 10.0f);
                if (p->m_pActiveLeaf)
                {
                    EXPECT_NE(p->m_pActiveLeaf->GetName(), "PosicionaPorteroPeligro");
                }
            }
        }
        // Spread over the width and the depth of the pitch.
        EXPECT_GT(maxX - minX, 25.0f);
        EXPECT_GT(maxZ - minZ, 25.0f);
    }

    // The kick-off pass sends the ball off the spot, and in the half minute
    // after it players take the ball and pass it on.
    SWatch w;
    float farthest = 0.0f;
    for (int f = 0; f < 300; ++f)
    {
        Watch(w, 1);
        const CQvEVector3 ball = g_pBall->GetPosition();
        farthest = std::max(farthest, std::hypot(ball.x, ball.z));
    }
    EXPECT_GT(farthest, 2.0f);
    Watch(w, 1500);
    Print(w);
    EXPECT_GT(w.ownedFrames[0] + w.ownedFrames[1], 0);
    EXPECT_GE(Team(0)->m_pStats->m_iPasses + Team(1)->m_pStats->m_iPasses, 2);
}

// One whole match, kick-off to full time, the pool on; at half time the test
// plays the half-time screen's part. It takes minutes under the sanitizers
// (CTest label "long"): every build keeps it, for the races, the memory
// errors and the undefined behaviour of a whole match.
class QvWholeMatchFullTimeTest : public QvWholeMatchTest
{
};

TEST_F(QvWholeMatchFullTimeTest, BothHalvesArePlayedAndTheMatchIsLeftAtFullTime)
{
    const SMatchFigures m = PlayMatch(7);
    Print(m);
    ASSERT_EQ(m.halves, 2);
    EXPECT_TRUE(m.leftTheMatch);
    EXPECT_STREQ(m.nextScreen.c_str(), "Scr_FinalPartido");
    EXPECT_GE(m.handovers, 20);
    // The sides' record counts the passes its players kicked.
    EXPECT_GT(m.record[0][kPasses], 0);
    EXPECT_GT(m.record[1][kPasses], 0);
    EXPECT_GT(m.shots[0], 0);
    EXPECT_GT(m.shots[1], 0);
    EXPECT_GT(m.restarts[E_TIPO_SAQUE_BANDA] + m.restarts[E_TIPO_SAQUE_PUERTA] + m.restarts[E_TIPO_SAQUE_CORNER] +
                  m.restarts[E_TIPO_SAQUE_FALTA],
              0);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

// Twenty matches between clubs of differing strength, each on its own seed:
// what a fan would accept of the results over a round of matches. Each match
// prints its figures; the round's are checked when the last one is over.
class QvWholeMatchRoundTest : public QvWholeMatchTest, public ::testing::WithParamInterface<int>
{
protected:
    static constexpr int kMatches = 20;
    struct STally
    {
        int played = 0, goals = 0, draws00 = 0, strongerWon = 0, strongerLost = 0;
    };
    static STally& Tally()
    {
        static STally tally;
        return tally;
    }
    void SetUp() override
    {
        QvWholeMatchTest::SetUp();
        // QV_SERIAL=1 runs the jobs in turn, so that a whole round repeats
        // match for match (with the pool on, runs differ).
        g_bThreadPoolEnabled = !std::getenv("QV_SERIAL");
    }
    void TearDown() override
    {
        QvWholeMatchTest::TearDown();
        g_bThreadPoolEnabled = true;
    }
    // Every attribute of the club's players at one value.
    void SetStrength(int32_t club, int value)
    {
        for (auto& entry : m_tClub.m_mapJugadores)
            if (entry.second->m_iEquipo == club)
                for (int k = 0; k < 5; ++k)
                    entry.second->m_aParametros[k].act = entry.second->m_aParametros[k].db =
                        static_cast<uint8_t>(value);
    }
    static void TearDownTestSuite()
    {
        const STally& t = Tally();
        if (t.played < kMatches)
            return;
        const float average = static_cast<float>(t.goals) / static_cast<float>(t.played);
        std::printf("%d matches: %.2f goals a match, %d ended 0-0, the stronger side won %d and lost %d\n", t.played,
                    average, t.draws00, t.strongerWon, t.strongerLost);
        EXPECT_GE(average, 1.5f);
        EXPECT_LE(average, 4.0f);
        EXPECT_LE(t.draws00 * 5, t.played);
        EXPECT_GT(t.strongerWon, t.strongerLost);
    }
};

TEST_P(QvWholeMatchRoundTest, AMatchLooksLikeFootball)
{
    const int i = GetParam();
    // The stronger side plays at home in every other match.
    const int strong = 60 + 2 * (i % 6), weak = 54 - (i % 5);
    const bool homeStronger = i % 2 == 0;
    SetStrength(1, homeStronger ? strong : weak);
    SetStrength(2, homeStronger ? weak : strong);
    // QV_ROUND_SEED=n plays the round under other match seeds (n + the match's index).
    const char* seedBase = std::getenv("QV_ROUND_SEED");
    const SMatchFigures m = PlayMatch((seedBase ? static_cast<uint32_t>(std::strtoul(seedBase, nullptr, 10)) : 1000u) +
                                      static_cast<uint32_t>(i));
    std::printf("match %2d (%d v %d): ", i + 1, homeStronger ? strong : weak, homeStronger ? weak : strong);
    Print(m);
    ASSERT_EQ(m.halves, 2) << "the match did not reach full time";
    const int owned = m.ownedFrames[0] + m.ownedFrames[1];
    ASSERT_GT(owned, 0);
    const float home = 100.0f * static_cast<float>(m.ownedFrames[0]) / static_cast<float>(owned);
    EXPECT_GE(home, 30.0f);
    EXPECT_LE(home, 70.0f);
    EXPECT_GT(m.shots[0] + m.shots[1], 0);
    STally& t = Tally();
    ++t.played;
    t.goals += m.goals[0] + m.goals[1];
    t.draws00 += m.goals[0] + m.goals[1] == 0;
    const int margin = homeStronger ? m.goals[0] - m.goals[1] : m.goals[1] - m.goals[0];
    t.strongerWon += margin > 0;
    t.strongerLost += margin < 0;
}

INSTANTIATE_TEST_SUITE_P(Seeds, QvWholeMatchRoundTest, ::testing::Range(0, 20));

#endif
