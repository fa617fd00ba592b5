#pragma once
// A headless match on fakes (MatchStatesFixture) in a scene of the game's
// registered types, seen through a render camera, with an application that
// records what the match asks of it and a scripted keyboard and mouse.
#include <memory>
#include <string>
#include <vector>

#include "app/QvnProperties.h"
#include "core/InputEngine.h"
#include "match/MatchFakes.h"
#include "match/view/QvCamera.h"
#include "match/view/QvnMatchReplay.h"
#include "match/view/QvnTacticGraph.h"
#include "platform/input/ScriptedInput.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"

class RecordingSimApp : public IQvnSimApp
{
public:
    float GetApplicationTime() override { return m_fTime; }
    void OpenLeaveDialog(const CQvEString& title, const CQvEString& text) override
    {
        m_arrDialogs.push_back(std::string(title.c_str()) + "|" + text.c_str());
    }
    void CallScreenFunction(const char* screen, const char* function) override
    {
        m_arrScreenCalls.push_back(std::string(screen) + "." + function);
    }
    float m_fTime = 1000.0f;
    std::vector<std::string> m_arrDialogs;
    std::vector<std::string> m_arrScreenCalls;
};

class MatchViewFixture : public MatchStatesFixture
{
protected:
    void SetUp() override
    {
        MatchStatesFixture::SetUp();
        m_pRegistry = new CQvnProperties;
        m_pRegistry->m_tObjectPropertyValue.CreatePerType();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pContext = std::make_unique<CQvERenderContext>();
        // The context owns its camera.
        m_pRenderCamera = new CQvECamera;
        m_pContext->SetCamera(m_pRenderCamera);
        QvnSetSimApp(&m_tApp);
        g_tSceneCommon.m_fTimeScale = 1.0f;
        g_tSceneCommon.m_arrSlowMo.SetCount(0);
    }

    void TearDown() override
    {
        if (m_bInput)
        {
            g_pInputEngine->Shutdown();
            plat::SetInputSystem(nullptr);
        }
        QvnSetSimApp(nullptr);
        g_tSceneCommon.m_arrSlowMo.SetCount(0);
        g_tSceneCommon.m_fTimeScale = 1.0f;
        g_arrGoalNetPushes.SetCount(0);
        m_tSim.Shutdown();
        // A match left mid-play keeps its camera until the next load.
        delete m_tSim.m_pCamera;
        m_tSim.m_pCamera = nullptr;
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        // The replay object is one of the persistent ones, shared by the scenes.
        g_tSceneCommon.Clear();
        m_pContext.reset();
        m_pRenderCamera = nullptr;
        MatchStatesFixture::TearDown();
        delete m_pRegistry;
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
    }

    // The keyboard and mouse of the scripted world, read by the input engine.
    void UseScriptedInput()
    {
        plat::SetInputSystem(&m_tInput);
        m_tInput.SetForegroundWindow(&m_iWindow);
        m_tInput.SetFocusWindow(&m_iWindow);
        ASSERT_EQ(g_pInputEngine->Init(nullptr, &m_iWindow, false), S_OK);
        m_bInput = true;
        Poll();
    }
    static void Poll() { g_pInputEngine->FrameMove(1.0f / 60.0f); }
    // A key pressed in one poll and let go in the next.
    void Tap(BYTE key)
    {
        m_tInput.SetKey(key, true);
        Poll();
        m_tInput.SetKey(key, false);
        Poll();
    }

    void PlaceBall(const CQvEVector3& at) { m_pBall->m_tFlight.outPosition = at; }
    // The ground under a point of the application's view.
    static CQvEVector3 GroundAt(float x, float y)
    {
        CQvEVector3 eye, direction;
        EXPECT_TRUE(QvPickingRay(x, y, eye, direction));
        return eye + direction * (-eye.y / direction.y);
    }
    // The home team's play graph open (the team owns it) with one node, the player's, at that point.
    CQvnBulletTimeNode* OpenGraphWith(CQvSoccerPlayer* player, const CQvEVector3& at)
    {
        auto* graph = new CQvnTacticGraphManager;
        m_pCamp->m_pTeams[0]->m_pTacticGraph = graph;
        graph->SetTeam(m_pCamp->m_pTeams[0]);
        CQvnBulletTimeNode* node = graph->AddNode(
            CQvnBulletTimeNode(BTN_OWN_PLAYER, player, nullptr, nullptr, nullptr, at, nullptr, CQvEColor(1, 1, 0, 1)));
        m_pCamp->m_pTeams[0]->m_bBulletTimeActive = true;
        return node;
    }
    CQvCamera& Camera() { return *m_tSim.m_pCamera; }

    CQvnProperties* m_pRegistry = nullptr;
    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<CQvERenderContext> m_pContext;
    CQvECamera* m_pRenderCamera = nullptr;
    RecordingSimApp m_tApp;
    plat::CScriptedInput m_tInput;
    int m_iWindow = 0;
    bool m_bInput = false;
};
