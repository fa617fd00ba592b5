// The application's main loop over black frames for 10 s of real time, as
// the game shows them after its start: 1280 by 720, presentation interval
// immediate, the frame-rate cap of the game's settings, on the OpenGL back
// end (Mesa's software renderer offscreen; the null device without one).
// The loop over the real title screen in its window is BM_IdleLoopWindow
// (ScreensBench.cpp).
// Reports the frames drawn and presented, their rate, and the process's CPU
// time over the run as a share of one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "app/QvnApplication.h"
#include "platform/window/Window.h"
#include "render/QvED3DDevice.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"

namespace {

class CIdleApp : public CQvnApplication
{
public:
    CIdleApp() : CQvnApplication("Bench", nullptr, "/NOTRACE") {}
    HRESULT Render() override
    {
        const HRESULT hr = CQvnApplication::Render();
        m_iDrawn += hr == 0 ? 1 : 0;
        return hr;
    }
    HRESULT PresentFrame() override
    {
        const HRESULT hr = CQvnApplication::PresentFrame();
        m_iPresented += SUCCEEDED(hr) ? 1 : 0;
        return hr;
    }
    int64_t m_iDrawn = 0;
    int64_t m_iPresented = 0;
};

void RunIdleLoop(benchmark::State& state, bool onWindow)
{
    CIdleApp app;
    app.ResetFpuControl();
    app.m_bFullScreen = onWindow;
    app.m_iWidth = app.m_iBackBufferWidth = 1280;
    app.m_iHeight = app.m_iBackBufferHeight = 720;
    if (onWindow)
    {
        plat::RegisterWindowProc(CQvnApplication::WindowProc);
        app.CreateAppWindow();
        if (!app.m_hWnd)
        {
            state.SkipWithError("no window");
            return;
        }
    }
    app.m_pDevice = new CQvED3DDevice;
    plat::D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = 1280;
    params.BackBufferHeight = 720;
    params.BackBufferFormat = plat::D3DFMT_A8R8G8B8;
    params.BackBufferCount = 2;
    params.SwapEffect = plat::D3DSWAPEFFECT_DISCARD;
    // The depth buffer that the device makes for the frame, so that each frame clears colour and depth as the game's do.
    params.AutoDepthStencilFormat = plat::D3DFMT_D24S8;
    params.hDeviceWindow = app.m_hWnd;
    params.Windowed = onWindow ? FALSE : TRUE;
    params.FullScreen_RefreshRateInHz = onWindow ? 60 : 0;
    params.PresentationInterval = plat::D3DPRESENT_INTERVAL_IMMEDIATE;
    // Device type 1: a hardware adapter, which draws through OpenGL.
    app.CreateDeviceObjects(0, 0, 1, params);
    bool onOpenGL = app.m_pDevice->GetDevice() != nullptr;
    if (!onOpenGL && onWindow)
    {
        state.SkipWithError("no OpenGL device on the window");
        return;
    }
    if (!onOpenGL)
    {
        app.CreateDeviceObjects(0, 0, 4, params);
        if (!app.m_pDevice->GetDevice())
        {
            state.SkipWithError("no device");
            return;
        }
    }
    app.m_pCamera = new CQvECamera;
    if (!g_pRenderContext)
        g_pRenderContext = new CQvERenderContext;
    g_pRenderContext->SetCamera(app.m_pCamera);
    app.m_pScene = new CQvEScene;
    // The loop's settings after create and the game's start.
    app.m_fMaxFramePeriod = 1.0f / 60.0f;
    app.m_uPresentPeriod = 16;
    app.m_iMaxFps = 1000;

    const std::clock_t cpuStart = std::clock();
    const auto wallStart = std::chrono::steady_clock::now();
    double seconds = 0.0;
    for (auto _ : state)
    {
        app.m_uClockBase = app.Now();
        app.m_fTime = 0.0f;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end)
        {
            plat::MSG msg{};
            if (onWindow && plat::PeekMessage(&msg, true))
            {
                plat::DispatchMessage(&msg);
                continue;
            }
            app.Idle();
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    state.counters["frames_drawn"] = double(app.m_iDrawn);
    state.counters["frames_presented"] = double(app.m_iPresented);
    state.counters["frames_per_s"] = double(app.m_iPresented) / seconds;
    state.counters["steps_per_s"] = double(app.m_fTime) * 60.0 / seconds;
    state.counters["cpu_s"] = cpu;
    state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / seconds;
    state.SetLabel(onWindow   ? "OpenGL on a full-screen window 1280x720"
                   : onOpenGL ? "software OpenGL offscreen 1280x720"
                              : "null device");
    g_pRenderContext->ClearCamera();
    if (onWindow)
    {
        delete app.m_pDevice;
        app.m_pDevice = nullptr;
        plat::DestroyWindow(app.m_hWnd);
        app.m_hWnd = nullptr;
    }
}

void BM_IdleLoopBlackFrames(benchmark::State& state) { RunIdleLoop(state, false); }
BENCHMARK(BM_IdleLoopBlackFrames)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();


} // namespace
