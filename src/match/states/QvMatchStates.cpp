#include "match/states/QvMatchStates.h"

#include "core/InputEngine.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "match/QvCommentaryManager.h"
#include "match/QvMessageQueue.h"
#include "match/QvPhysicsManager.h"
#include "match/QvnProvisionalClassification.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoalModel.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvScoreBoard.h"
#include "match/view/QvnMatchReplay.h"
#include "platform/input/KeyCodes.h"
#include "scene/QvEScene.h"
#include "ui/QvEUI.h"

CQvMainGameState* g_pQvMainGameState = nullptr;
CQvLoadGameState* g_pQvLoadGameState = nullptr;
CQvUnloadGameState* g_pQvUnloadGameState = nullptr;
CQvMatchGameState* g_pQvMatchGameState = nullptr;
CQvPlayingGameState* g_pQvPlayingGameState = nullptr;
CQvKickOffGameState* g_pQvKickOffGameState = nullptr;
CQvPostPlayingGameState* g_pQvPostPlayingGameState = nullptr;

namespace {
template <class T> T* CreateOnce(T*& global, CQvnSimMain* owner)
{
    if (!global)
        global = new T(owner);
    return global;
}

CQvMessageQueue<int>* g_pIntQueue = nullptr;
CQvMessageQueue<float>* g_pFloatQueue = nullptr;
CQvMessageQueue<CQvEVector3>* g_pVectorQueue = nullptr;
CQvMessageQueue<CQvKickDesc>* g_pKickQueue = nullptr;
} // namespace

CQvMainGameState* CreateMainGameState(CQvnSimMain* owner) { return CreateOnce(g_pQvMainGameState, owner); }
CQvLoadGameState* CreateLoadGameState(CQvnSimMain* owner) { return CreateOnce(g_pQvLoadGameState, owner); }
CQvUnloadGameState* CreateUnloadGameState(CQvnSimMain* owner) { return CreateOnce(g_pQvUnloadGameState, owner); }
CQvMatchGameState* CreateMatchGameState(CQvnSimMain* owner) { return CreateOnce(g_pQvMatchGameState, owner); }
CQvPlayingGameState* CreatePlayingGameState(CQvnSimMain* owner) { return CreateOnce(g_pQvPlayingGameState, owner); }
CQvKickOffGameState* CreateKickOffGameState(CQvnSimMain* owner) { return CreateOnce(g_pQvKickOffGameState, owner); }
CQvPostPlayingGameState* CreatePostPlayingGameState(CQvnSimMain* owner)
{
    return CreateOnce(g_pQvPostPlayingGameState, owner);
}

void DestroyKickOffGameState()
{
    delete g_pQvKickOffGameState;
    g_pQvKickOffGameState = nullptr;
}

void CreateMatchMessageQueues()
{
    if (!g_pIntQueue)
        g_pIntQueue = new CQvMessageQueue<int>;
    if (!g_pFloatQueue)
        g_pFloatQueue = new CQvMessageQueue<float>;
    if (!g_pVectorQueue)
        g_pVectorQueue = new CQvMessageQueue<CQvEVector3>;
    if (!g_pKickQueue)
        g_pKickQueue = new CQvMessageQueue<CQvKickDesc>;
}

void DeleteMatchMessageQueues()
{
    delete g_pIntQueue;
    g_pIntQueue = nullptr;
    delete g_pFloatQueue;
    g_pFloatQueue = nullptr;
    delete g_pVectorQueue;
    g_pVectorQueue = nullptr;
    delete g_pKickQueue;
    g_pKickQueue = nullptr;
}

void DeliverMatchMessages()
{
    if (auto* q = CQvMessageQueue<int>::GetQueue())
        q->Deliver();
    if (auto* q = CQvMessageQueue<float>::GetQueue())
        q->Deliver();
    if (auto* q = CQvMessageQueue<CQvEVector3>::GetQueue())
        q->Deliver();
    if (auto* q = CQvMessageQueue<CQvKickDesc>::GetQueue())
        q->Deliver();
    if (auto* q = CQvMessageQueue<CQvProperties>::GetQueue())
        q->Deliver();
}

void MakeClubUserCurrent(const CQvnEquipo* club)
{
    if (!g_pQvnMain)
        return;
    const size_t users = g_pQvnMain->m_vecUsers.size();
    if (users <= 1)
        return;
    for (size_t i = 0; i < users; ++i)
    {
        const CQvnUser* user = g_pQvnMain->GetCurrentUser();
        if (user && user->GetEquipo() == club)
            return;
        g_pQvnMain->NextUser();
    }
}

// ---------------------------------------------------------------------------
// Main

void CQvMainGameState::Update(float dt)
{
    CQvEProfileScope scope("CQvCompositeState<CQvnSimMain>::Update");
    CQvCompositeState::Update(dt);
    if (g_pMatchClock)
    {
        const bool slow = g_pInputEngine && g_pInputEngine->IsKeyDown(plat::DIK_K);
        const float scale = slow ? 0.3f : 1.0f;
        g_pMatchClock->SetTimeScale(&scale);
    }
    CQvnSimMain* sim = GetOwner();
    if (sim && sim->m_pCamera && sim->m_pCamera->m_iMode == 3 && g_pQvEUI && !g_pQvEUI->HasActiveElements())
        g_pQvEUI->m_bCursorVisible = false;
}

// ---------------------------------------------------------------------------
// Load

namespace {
// What a match that ended without its Unload state (the program left it
// mid-play) left behind: the next match starts from nothing.
void ReleaseLeftovers(CQvnSimMain* sim)
{
    delete sim->m_pScoreBoard;
    sim->m_pScoreBoard = nullptr;
    delete sim->m_pCamera;
    sim->m_pCamera = nullptr;
    DeleteMatchMessageQueues();
    delete g_pMatchClock;
    g_pMatchClock = nullptr;
    CQvPhysicsManager::Destroy();
    if (CQvEventBase* finish = g_pEventManager ? CQvEventManager::FindEvent("ON_FINISH") : nullptr)
        finish->Unsubscribe(sim);
}
} // namespace

void CQvLoadGameState::Start()
{
    g_bMatchExitRequested = false;
    CQvnSimMain* sim = GetOwner();
    ReleaseLeftovers(sim);
    sim->m_pScoreBoard = new CQvScoreBoard;
    sim->m_pCamera = new CQvCamera;
    sim->m_pCamera->Init();
    // The replay object outlives the scenes: a new match records afresh, and
    // the last one's net pushes not yet recorded stay out of it.
    g_arrGoalNetPushes.SetCount(0);
    if (CQvnMatchReplay* replay = CQvnMatchReplay::Get(false))
        replay->Reset();
    CreateMatchMessageQueues();
    new CQvMatchClock;
    CQvPhysicsManager::Create();
    if (!sim->m_pBall && CQvEScene::s_pCurrent && CQvBall::s_iType >= 0)
        sim->m_pBall = dynamic_cast<CQvBall*>(CQvEScene::s_pCurrent->CreateObject(CQvBall::s_iType));
    // The pitch measures its padded corners by the ball.
    if (sim->m_pBall)
        g_pBall = sim->m_pBall;
    if (!sim->m_pCamp)
        sim->m_pCamp = new CQvCamp;
    if (g_pPhysicsManager)
        g_pPhysicsManager->Init();
    sim->m_pCamp->Start();
    // Statistics run over the whole fixture: only a new one starts them afresh.
    for (CQvSoccerTeam* team : sim->m_pCamp->m_pTeams)
        if (team)
            team->StartStats(sim->m_bNewMatch);
    sim->m_pScoreBoard->SetUpScoreBand();
    if (sim->m_pProvisional)
        sim->m_pProvisional->Reset();
    if (sim->m_pBall)
        sim->m_pBall->Reset();
    if (CQvEvent<int>* finish = CQvEventManager::GetEvent<int>("ON_FINISH"))
        finish->Subscribe(sim, &CQvnSimMain::OnFinish);
}

void CQvLoadGameState::Update(float)
{
    // Loading is done in Start: hand over to the match.
    ChangeState(g_pQvMatchGameState);
}

// ---------------------------------------------------------------------------
// Unload

void CQvUnloadGameState::Start()
{
    CQvnSimMain* sim = GetOwner();
    if (sim->m_pCamp)
        sim->m_pCamp->Stop();
    if (sim->m_pScoreBoard)
        sim->m_pScoreBoard->TearDownWindows();
    if (sim->m_pBall)
        sim->m_pBall->Shutdown();
    DeleteMatchMessageQueues();
    delete sim->m_pCamera;
    sim->m_pCamera = nullptr;
    delete sim->m_pScoreBoard;
    sim->m_pScoreBoard = nullptr;
    delete g_pMatchClock;
    g_pMatchClock = nullptr;
    CQvPhysicsManager::Destroy();
    if (CQvEvent<int>* finish = CQvEventManager::GetEvent<int>("ON_FINISH"))
        finish->Unsubscribe(sim);
    sim->m_iPeriod = 5;
    if (g_pQvnMain)
        g_pQvnMain->GoToScreen(g_sMatchNextScreen.c_str());
}
