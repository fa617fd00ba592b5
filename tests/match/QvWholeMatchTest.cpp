// The real headless match: two clubs of the test world, the installed trees,
// the scene of the game's registered types with the sample data's
// positioning, the event manager; the match controller run frame by frame
// from its Load state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ai/bt/BT.h"
#include "ai/trees/QvTreeBuilders.h"
#include "app/QvnProperties.h"
#include "core/QvEZip.h"
#include "core/QvEventManager.h"
#include "match/MatchFixture.h"
#include "match/QvBall.h"
#include "match/QvBehaviour.h"
#include "match/QvMatchStates.h"
#include "match/QvSoccerPlayer.h"
#include "match/QvSoccerTeam.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "render/FrameTestSupport.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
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

    void Print(const SWatch& w) const
    {
        const int owned = w.ownedFrames[0] + w.ownedFrames[1];
        std::printf("%.1f min: %d-%d, ball held %d%%-%d%%, %d changes of hands, shots %d-%d, passes %d-%d; "
                    "restarts: throw-ins %d, goal kicks %d, corners %d, free kicks %d, penalties %d, kick-offs %d\n",
                    w.frames / 3600.0f, m_tFixture.GetGoles(true), m_tFixture.GetGoles(false),
                    owned ? 100 * w.ownedFrames[0] / owned : 0, owned ? 100 * w.ownedFrames[1] / owned : 0, w.handovers,
                    Team(0)->m_pStats->GetShots(), Team(1)->m_pStats->GetShots(), Team(0)->m_pStats->m_iPasses,
                    Team(1)->m_pStats->m_iPasses, w.restarts[E_TIPO_SAQUE_BANDA], w.restarts[E_TIPO_SAQUE_PUERTA],
                    w.restarts[E_TIPO_SAQUE_CORNER], w.restarts[E_TIPO_SAQUE_FALTA], w.restarts[E_TIPO_SAQUE_PENALTI],
                    w.restarts[E_TIPO_SAQUE_CENTRO]);
    }

    CTraceCapture m_tTrace;
    CQvnProperties* m_pRegistry = nullptr;
    std::unique_ptr<CQvEScene> m_pScene;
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
    // after it players take the ball and it changes hands.
    SWatch w;
    Watch(w, 300);
    const CQvEVector3 ball = g_pBall->GetPosition();
    EXPECT_GT(std::hypot(ball.x, ball.z), 2.0f) << ball.x << "," << ball.z;
    Watch(w, 1500);
    Print(w);
    EXPECT_GT(w.ownedFrames[0] + w.ownedFrames[1], 0);
    EXPECT_GE(w.handovers, 1);
}
