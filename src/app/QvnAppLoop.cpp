// The main loop: fixed simulation steps, rendering and the pacing of frames.
#include "app/QvnApplication.h"

#include "app/QvendoApp.h"
#include "audio/QvESoundManager.h"
#include "core/InputEngine.h"
#include "core/QvEAssert.h"
#include "core/QvEGlobals.h"
#include "core/QvELog.h"
#include "core/QvETrace.h"
#include "core/files/QvEFileManager.h"
#include "editor/QvEObjectEditor.h"
#include "platform/d3d/Device.h"
#include "platform/input/KeyCodes.h"
#include "platform/steam/Steam.h"
#include "platform/window/Window.h"
#include "reflection/QvEObjectDesc.h"
#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/QvEDebugRender.h"
#include "render/textures/QvETextureStats.h"
#include "scene/QvECamera.h"
#include "scene/QvEPostRenderEffectManager.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIMouseCursor.h"
#include "ui/QvnAnim.h"

#include <algorithm>

float* GetHistorySlot(TQvEFrameRing<float>& ring, int32_t frame) { return &ring.At(frame); }

int32_t StepLimit(float maxFramePeriod, float step)
{
    const int32_t steps = static_cast<int32_t>(maxFramePeriod / step) + 1;
    return steps > 10 ? steps : 10;
}

uint32_t MinimumFrameTime(int32_t maxFps)
{
    if (maxFps <= 0)
        return 0;
    const int32_t t = 1000 / maxFps - 1;
    return t > 0 ? static_cast<uint32_t>(t) : 0;
}

bool NeedsPresentPacing(uint32_t refreshRate, uint32_t interval)
{
    if (refreshRate == 0 || interval > 8)
        return true;
    uint32_t divisor = 1;
    switch (interval)
    {
    case 2: divisor = 2; break;
    case 4: divisor = 3; break;
    case 8: divisor = 4; break;
    default: break;
    }
    return refreshRate / divisor != 60;
}

namespace {

// The process-wide time the engine steps have accumulated, in seconds.
float s_fAccumulatedTime = 0.0f;

uint32_t PresentInterval()
{
    return g_pQvED3DDevice ? g_pQvED3DDevice->m_tPresentParams.PresentationInterval
                           : plat::D3DPRESENT_INTERVAL_IMMEDIATE;
}

} // namespace

int CQvnApplication::Run()
{
    LogPrintf("#*[Engine] Run App\n");
    plat::MSG msg;
    plat::PeekMessage(&msg, false);
    // The timer's resolution is already one millisecond here.
    LogPrintf("#*[Engine] Ponemos resolución de timer a %d mseg.\n", 1);
    m_bTimerRaised = true;
    if (g_pProfiler)
        g_pProfiler->Reset();
    LogPrintf("#*[Engine] Entering loop\n");

    if (auto* game = dynamic_cast<CQvendoApp*>(this))
        game->StartApp(this);

    do
    {
        // Every message pending at the turn's start is handled before its frame: one a turn would let typing
        // and pointer motion queue up for minutes behind a slow frame, and a close wait behind them. Messages
        // that arrive meanwhile wait for the next turn, so a flood cannot hold the frame back.
        bool ended = false;
        m_bTurnHadMessages = false;
        for (size_t pending = std::max<size_t>(plat::PumpMessages(), 1); pending > 0 && !ended; --pending)
        {
            if (!plat::PeekMessage(&msg, true))
                break;
            m_bTurnHadMessages = true;
            {
                CQvEProfileScope scope("App.ProcessMsg");
                plat::DispatchMessage(&msg);
            }
            // A message that destroyed the window (a close) ends the loop before a frame is drawn for it.
            ended = msg.message == plat::WM_QUIT || msg.message == plat::WM_DESTROY || m_bQuit;
        }
        if (ended)
            break;
        const HRESULT hr = Idle();
        if (FAILED(hr) && hr != plat::D3DERR_DEVICELOST)
        {
            LogResult(hr, "#!Termina la aplicación por error en Idle");
            plat::DestroyWindow(m_hWnd);
            break;
        }
    } while (!m_bQuit);

    if (auto* game = dynamic_cast<CQvendoApp*>(this))
        game->EndApp(this);

    LogPrintf("#*Cerrando la aplicación. Entramos en el bucle para despachar los mensajes finales\n");
    for (;;)
    {
        if ((m_bQuit || m_bInBrowserAtCreate) && CanQuit())
            break;
        if (!plat::PeekMessage(&msg, true))
            continue;
        if (plat::IsWindow(m_hWnd))
            plat::DispatchMessage(&msg);
        if (msg.message == plat::WM_QUIT)
            break;
    }
    LogPrintf("#*Cerrando la aplicación. Destruimos las ventanas\n");
    m_bTimerRaised = false;

    Destroy();
    AllowShortcutKeys(true);
    // Only a run that asked for it ("/WRITETRACE") leaves a report of a clean exit.
    if (g_bTraceExitReport)
        CQvEMiniDumper::TopLevelFilter(nullptr);
    return m_iExitCode;
}

HRESULT CQvnApplication::Idle()
{
    if (m_pDevice && m_pDevice->m_bLost)
    {
        if (plat::IsIconic(m_hWnd))
        {
            SleepMs(100);
            return 0;
        }
        RestoreFromDeviceLost();
        if (m_pDevice->m_bLost)
            return 0;
    }

    m_fStep = 1.0f / 60.0f;
    int32_t steps = 0;
    do
    {
        const DWORD stepStart = Now();
        m_fTime += m_fStep;
        m_uTick = static_cast<uint32_t>(m_fTime * 120.0f);
        if (g_pProfiler)
            g_pProfiler->FrameUpdate();
        const uint64_t cycles = g_pProfiler ? g_pProfiler->Ticks() : 0;
        FrameMove(m_fStep);
        OnGameFrameMove(m_fStep);
        if (g_pProfiler)
            *GetHistorySlot(g_pProfiler->stepTimes, g_pProfiler->frame) =
                static_cast<float>(static_cast<double>(g_pProfiler->Ticks() - cycles) * g_pProfiler->SecondsPerTick());
        ++steps;
        if (steps > StepLimit(m_fMaxFramePeriod, m_fStep))
            m_uClockBase = Now() - static_cast<uint32_t>(m_fTime * 1000.0f);
        const DWORD now = Now();
        const uint32_t elapsed = now - m_uClockBase;
        const uint32_t simulated = static_cast<uint32_t>(m_fTime * 1000.0f);
        g_uLastStepDuration = now - stepStart;
        if (!(g_uLastRenderDuration + simulated < elapsed))
            break;
    } while (true);

    if (m_pCamera && g_pRenderContext && g_pRenderContext->GetCamera())
    {
        CQvECamera* camera = g_pRenderContext->GetCamera();
        camera->Update();
        if (g_pSoundManager)
        {
            g_pSoundManager->SetListener(camera);
            g_pSoundManager->SetListenerOrientation(camera->GetDirection(), camera->GetUp());
        }
    }

    if (m_pDevice && m_pDevice->m_bLost)
    {
        SleepMs(10);
        return 0;
    }

    const uint64_t renderCycles = g_pProfiler ? g_pProfiler->Ticks() : 0;
    uint32_t frameDuration = 0;
    for (;;)
    {
        const DWORD start = Now();
        bool presented = false;
        bool presentFailed = false;
        if (ProbeStillFrame())
        {
            presented = true;
            ++m_uFramesStill;
        }
        else if (Render() == 0)
        {
            presented = SUCCEEDED(PresentFrame());
            presentFailed = !presented;
            m_uFramesPresented += presented ? 1 : 0;
        }
        frameDuration = Now() - start;
        const uint32_t minimum = MinimumFrameTime(m_iMaxFps);
        if (g_uLastStepDuration + g_uLastRenderDuration < minimum)
            SleepMs(minimum - (g_uLastStepDuration + g_uLastRenderDuration));
        // A frame that could not be presented (a lost device, a closed window) ends the turn's frames.
        if (presentFailed || m_bQuit)
            break;
        // Without vertical synchronisation the turn lasts while the simulation is ahead of real time.
        const uint32_t simulated = static_cast<uint32_t>(m_fTime * 1000.0f);
        if (PresentInterval() != plat::D3DPRESENT_INTERVAL_IMMEDIATE ||
            !(g_uLastStepDuration + (Now() - m_uClockBase) < simulated))
            break;
        // A presented frame shows the last step; another one would show the same step again: sleep until real
        // time reaches the simulation instead.
        if (presented)
        {
            WaitUntil(m_uClockBase + simulated - g_uLastStepDuration);
            break;
        }
    }
    g_uLastRenderDuration = frameDuration;
    if (g_pProfiler)
        *GetHistorySlot(g_pProfiler->renderTimes, g_pProfiler->frame) = static_cast<float>(
            static_cast<double>(g_pProfiler->Ticks() - renderCycles) * g_pProfiler->SecondsPerTick());
    SleepMs(0);
    return 0;
}

bool CQvnApplication::ProbeStillFrame()
{
    plat::IDirect3DDevice9* device = m_pDevice ? m_pDevice->GetDevice() : nullptr;
    const uint32_t exposures = plat::WindowExposures();
    const bool exposed = exposures != m_uExposures;
    m_uExposures = exposures;
    if (!device)
        return false;
    if (exposed)
    {
        plat::ForgetShownFrame(device);
        return false;
    }
    // Only a screen whose last two frames were the same is probed: a moving one would pay its walk twice.
    if (!plat::LastFrameRepeated(device))
    {
        m_uProbeRest = 0;
        m_uStillProbes = 0;
        return false;
    }
    if (m_bTurnHadMessages)
        m_uProbeRest = 0;
    else if (m_uProbeRest > 0)
    {
        --m_uProbeRest;
        return true;
    }
    // Two seconds of still probes (every other step) make it every fourth.
    m_uProbeRest = m_uStillProbes < 60 ? 1 : 3;
    plat::BeginFrameProbe(device);
    const bool drawn = Render() == 0 && SUCCEEDED(m_pDevice->Present(nullptr, nullptr, nullptr));
    const bool still = plat::EndFrameProbe(device) && drawn;
    m_uStillProbes = still ? m_uStillProbes + 1 : 0;
    return still;
}

HRESULT CQvnApplication::PresentFrame()
{
    const uint32_t interval = PresentInterval();
    if (interval != plat::D3DPRESENT_INTERVAL_IMMEDIATE && m_uPresentPeriod != 0)
    {
        const uint32_t refresh = m_bFullScreen && g_pQvED3DDevice
                                     ? g_pQvED3DDevice->m_tPresentParams.FullScreen_RefreshRateInHz
                                     : static_cast<uint32_t>(plat::GetDesktopRefreshRate());
        if (NeedsPresentPacing(refresh, interval))
        {
            const DWORD now = Now();
            const DWORD target = m_uLastPresent + m_uPresentPeriod;
            // Paced by sleeping to the target, never more than 100 ms.
            if (static_cast<int32_t>(target - now) > 0)
                WaitUntil(now + (target - now < 100 ? target - now : 100));
            m_uLastPresent = Now();
        }
    }
    return m_pDevice ? m_pDevice->Present(nullptr, nullptr, nullptr) : E_FAIL;
}

void CQvnApplication::FrameMove(float step)
{
    CQvEProfileScope scope("App.FrameMove");
    s_fAccumulatedTime += step;
    if (g_pRenderContext && g_pRenderContext->GetCamera())
    {
        CQvECamera* camera = g_pRenderContext->GetCamera();
        camera->UpdateView();
        camera->m_mPreviousView = camera->m_mView;
    }
    if (g_pDebugRender)
        g_pDebugRender->FrameMove(step);
    g_pInputEngine->FrameMove(step);
    if (g_pQvEUI && g_pQvEUI->m_pMouseCursor)
        g_pQvEUI->m_pMouseCursor->FrameMove(step);
    QvEUpdateTextureStats();
    QvnAnim::RunSequencers(step);
    // What worker jobs asked of the interface (plates, overlays) is done here, on the main thread.
    if (g_pQvEUI)
        g_pQvEUI->RunMainThreadJobs();
    const bool focused = plat::GetForegroundWindow() == m_hWnd && m_hWnd;
    if (g_pInputEngine->IsKeyReleased(plat::DIK_F10) && focused)
        TraceFlushWindow(0);

    if (g_pQvEUI && g_pQvEUI->m_arrTopLevel.count > 0)
    {
        const bool active = g_pQvEUI->HasActiveElements();
        g_pQvEUI->FrameMove(step);
        if (active)
        {
            // The 3-D world is paused but for the types that run under the interface.
            if (g_pSoundManager)
                g_pSoundManager->FrameMove(step);
            if (m_pScene)
            {
                CQvEPostRenderEffectManager::Get().FrameMove(step);
                // The common camera follows the scene's view even while the world is paused.
                g_tSceneCommon.FrameMove(step);
                // The open editor steps the scene in its own frame, for the types it keeps running.
                if (!CQvEObjectEditor::s_pCurrent)
                {
                    m_pScene->AdvanceTime(step, false);
                    for (int type = 0; type < CQvEObjectDesc::GetTypeCount(); ++type)
                        if (const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
                            desc && (desc->m_uFlags & 0x20000))
                            m_pScene->UpdateObjects(step, type);
                }
            }
            if (g_pInputEngine->IsKeyDown(plat::DIK_F6) && focused && !CQvEObjectEditor::s_pCurrent)
                new CQvEObjectEditor;
            return;
        }
    }
    if (g_pInputEngine->IsKeyDown(plat::DIK_ESCAPE) && focused)
    {
        OnEscape();
        return;
    }
    {
        CQvEProfileScope sound("App.FrameMove.SoundManager");
        if (g_pSoundManager)
            g_pSoundManager->FrameMove(step);
    }
    if (m_pScene)
    {
        m_pScene->FrameMove(step);
        CQvEPostRenderEffectManager::Get().FrameMove(step);
        // The view the scene's objects asked for (the match camera, the viewer) reaches the render camera.
        g_tSceneCommon.FrameMove(step);
        if (m_pScene->m_bQuit)
        {
            LogPrintf("#* 736 Saliendo\n");
            plat::DestroyWindow(m_hWnd);
        }
    }
}

namespace {

// Draws what the main batch renderer holds, in the given sort mode, with the identity world matrix.
void FlushMainBatch(int mode)
{
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
    if (!batch)
        return;
    batch->m_iSortMode = mode;
    batch->BatchRender(0, CQvEMatrix(), 3);
}

} // namespace

void QvnDrawSceneFrame(CQvED3DDevice& device, CQvEScene& scene, uint32_t clearColour)
{
    if (!g_pRenderContext || !device.GetDevice())
        return;
    device.GetDevice()->Clear(0, nullptr, plat::D3DCLEAR_TARGET | plat::D3DCLEAR_ZBUFFER, clearColour, 1.0f, 0);
    // The frame's scissor and camera frame the scene's render (the render manager runs inside it).
    g_pRenderContext->BeginFrameScissor();
    g_pRenderContext->BeginFrameCamera();
    if (CQvEBatchRender::s_pDefault)
        CQvEBatchRender::s_pDefault->m_iSortMode = 2;
    scene.Render();
    g_pRenderContext->PopCamera();
    g_pRenderContext->PopScissor();
    FlushMainBatch(2);
    if (g_pDebugRender)
        g_pDebugRender->PostRender();
    FlushMainBatch(1);
    scene.PostRender();
    FlushMainBatch(1);
    if (g_pQvEUI && g_pQvEUI->m_arrTopLevel.count > 0)
        g_pQvEUI->Render();
    FlushMainBatch(1);
    if (g_pQvEUI && g_pQvEUI->m_pMouseCursor)
        g_pQvEUI->m_pMouseCursor->Render();
}

HRESULT CQvnApplication::Render()
{
    CQvEProfileScope scope("App.Render");
    if (!g_pRenderContext || !g_pRenderContext->GetCamera() || !m_pDevice || !m_pDevice->GetDevice())
        return E_FAIL;
    plat::SteamAPI_RunCallbacks();
    {
        CQvEProfileScope begin("App.BeginScene");
        m_pDevice->m_bInScene = true;
        m_pDevice->GetDevice()->BeginScene();
    }
    if (m_pScene)
        QvnDrawSceneFrame(*m_pDevice, *m_pScene, m_uClearColor);
    {
        CQvEProfileScope end("App.EndScene");
        m_pDevice->m_bInScene = false;
        m_pDevice->GetDevice()->EndScene();
    }
    return 0;
}

void CQvnApplication::PumpLoadingView()
{
    CQvnApplication* app = g_pApp;
    if (!app)
        return;
    const std::function<void()> saved = CQvEFileManager::GetOpenHook();
    CQvEFileManager::SetOpenHook(nullptr);
    const DWORD now = app->Now();
    if (now - app->m_uLastLoadingRedraw >= 100)
    {
        app->m_uLoadingTime += (now - app->m_uLastLoadingRedraw) / 100;
        ++app->m_uLoadingRedraws;
        app->OnLoadingFrame(0.0f);
        app->m_uLastLoadingRedraw = now;
    }
    CQvEFileManager::SetOpenHook(saved);
}
