#include "match/QvnSimMain.h"

#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "game/QvnMain.h"
#include "match/QvnProvisionalClassification.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/states/QvMatchStates.h"
#include "match/view/QvCamera.h"
#include "match/view/QvScoreBoard.h"
#include "platform/win/Sync.h"
#include "platform/win/Time.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModel.h"
#include "ui/QvEUI.h"

CQvnSimMain* g_pQvnSimMain = nullptr;
bool g_bMatchExitRequested = false;
CQvEString g_sMatchNextScreen;
float g_fWorldScale = 1.0f;
float g_fWorldScale5 = 5.0f * g_fWorldScale;

namespace {
IQvnSimApp g_tDefaultSimApp;
IQvnSimApp* g_pSimApp = &g_tDefaultSimApp;

// The model the ball shows: loading it first keeps it cached for the Load state.
const char kBallModel[] = "Balon.qom";

template <class T> void DeleteState(T*& global)
{
    delete global;
    global = nullptr;
}
} // namespace

float IQvnSimApp::GetApplicationTime() { return static_cast<float>(W7GetSystemTime()); }

void QvnSetSimApp(IQvnSimApp* app) { g_pSimApp = app ? app : &g_tDefaultSimApp; }
IQvnSimApp& QvnSimApp() { return *g_pSimApp; }

CQvnSimMain::CQvnSimMain() : m_pProvisional(new CQvnProvisionalClassification) {}

CQvnSimMain::~CQvnSimMain()
{
    // A match left mid-play still holds its camera and its scoreboard.
    delete m_pCamera;
    m_pCamera = nullptr;
    delete m_pScoreBoard;
    m_pScoreBoard = nullptr;
    delete m_pCamp;
    m_pCamp = nullptr;
    // The scene may have deleted the ball already (its destructor clears g_pBall);
    // a ball still alive leaves the scene's lists as it dies.
    if (m_pBall && g_pBall == m_pBall)
        delete m_pBall;
    m_pBall = nullptr;
    delete m_pProvisional;
    m_pProvisional = nullptr;
}

bool CQvnSimMain::Initialize()
{
    const uint64_t ticks = plat::ReadTimeStampCounter();
    CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    if (!fixture)
    {
        LogPrintf("#![CQvnSimMain::Initialize] No hay partido actual: el partido no empieza\n");
        return false;
    }
    CQvEModel ballModel = CQvEModel::Load(kBallModel, "");
    IQvnSimApp& app = QvnSimApp();
    app.SetLoadingKeepAlive(true);

    m_bNewMatch = fixture != m_pLastMatch;
    m_pLastMatch = fixture;
    g_pQvnMain->StopMusic(4.0f);
    app.SetMatchFont();
    g_RandomState = m_uSeed != 0 ? m_uSeed : plat::GetTickCount();

    if (!plat::SetThreadExecutionState(plat::ES_CONTINUOUS | plat::ES_AWAYMODE_REQUIRED | plat::ES_SYSTEM_REQUIRED))
        plat::SetThreadExecutionState(plat::ES_CONTINUOUS | plat::ES_SYSTEM_REQUIRED);

    g_fWorldScale = app.GetWorldScale();
    g_fWorldScale5 = 5.0f * g_fWorldScale;

    if (g_pQvEUI)
    {
        g_pQvEUI->m_bHighQuality = false;
        g_pQvEUI->m_bMatchMode = true;
        g_pQvEUI->m_bMatchModeExtra = false;
    }
    g_bQvEUIHighQuality = false;

    CreateMainGameState(this);
    CreateMatchGameState(this);
    CreateLoadGameState(this);
    CreatePlayingGameState(this);
    CreateKickOffGameState(this);
    CreateUnloadGameState(this);
    CreatePostPlayingGameState(this);

    g_pQvMainGameState->AddChild(g_pQvLoadGameState);
    g_pQvMainGameState->AddChild(g_pQvUnloadGameState);
    g_pQvMainGameState->AddChild(g_pQvMatchGameState);
    g_pQvMainGameState->GetSM()->m_pInitial = g_pQvLoadGameState;
    g_pQvMatchGameState->AddChild(g_pQvPlayingGameState);
    g_pQvMatchGameState->AddChild(g_pQvPostPlayingGameState);
    g_pQvMatchGameState->AddChild(g_pQvKickOffGameState);
    g_pQvMatchGameState->GetSM()->m_pInitial = g_pQvKickOffGameState;
    m_bRunning = true;
    g_pQvMainGameState->Start();

    app.EnsurePostRender();
    app.SetLoadingKeepAlive(false);

    const double seconds = static_cast<double>(plat::ReadTimeStampCounter() - ticks) * g_dSecondsPerTick;
    LogPrintf("#*[Timing] CQvnSimMain::Initialize %d en %.2f seg\n", 313, seconds);

    CQvEModel::GetLock().LockWrite();
    ballModel.Release();
    CQvEModel::GetLock().UnlockWrite();
    return true;
}

void CQvnSimMain::Update(float dt)
{
    if (g_pQvMainGameState)
        g_pQvMainGameState->Update(dt);
}

void CQvnSimMain::Shutdown()
{
    if (!m_bRunning)
        return;
    m_bRunning = false;
    plat::SetThreadExecutionState(plat::ES_CONTINUOUS);

    IQvnSimApp& app = QvnSimApp();
    if (g_pQvEUI)
    {
        g_pQvEUI->m_bHighQuality = app.IsUIHighQuality();
        g_pQvEUI->m_bMatchMode = false;
        g_pQvEUI->m_bMatchModeExtra = true;
    }
    g_bQvEUIHighQuality = app.IsHighQualityDrawingAllowed();

    if (g_pQvMainGameState)
        g_pQvMainGameState->Exit();
    // The Unload state has already released the match objects.
    DeleteState(g_pQvUnloadGameState);
    DeleteState(g_pQvMainGameState);
    DeleteState(g_pQvMatchGameState);
    DeleteState(g_pQvLoadGameState);
    DeleteState(g_pQvPlayingGameState);
    DestroyKickOffGameState();
    DeleteState(g_pQvPostPlayingGameState);
}

void CQvnSimMain::RequestExit(const CQvEString& screen)
{
    g_bMatchExitRequested = true;
    if (&screen != &g_sMatchNextScreen)
        g_sMatchNextScreen = screen;
}

void CQvnSimMain::OnFinish(int)
{
    if (!g_pQvMatchGameState || !g_pQvPostPlayingGameState || !g_pQvMainGameState ||
        g_pQvMainGameState->GetSM()->m_pCurrent != g_pQvMatchGameState ||
        g_pQvMatchGameState->GetSM()->m_pCurrent == g_pQvPostPlayingGameState)
    {
        LogPrintf("#![CQvnSimMain::OnFinish] El partido no esta en juego: se ignora el final\n");
        return;
    }
    g_pQvMatchGameState->ChangeState(g_pQvPostPlayingGameState);
}
