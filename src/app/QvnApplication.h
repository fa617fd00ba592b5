// The engine's application object: creation, window and messages, main
// loop and frame timing, device loss and the video settings.
#pragma once

#include <cstdint>

#include "core/QvCaps.h"
#include "core/QvEDArray.h"
#include "core/QvEProfiler.h"
#include "core/QvEString.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/window/Window.h"
#include "ui/QvEUIScreenArea.h"

class CQvEConfig;
class CQvEFont;
class CQvEScene;
class CQvECamera;
class CQvED3DDevice;
class CQvEProperties;
class CShadowEngine;

// The settings block: the chosen adapter and mode and the sound driver.
struct SQvnVideoSettings
{
    CQvEString m_sDeviceDescription;
    CQvEString m_sAdapterName;
    int32_t m_iAdapter = -1;
    CQvEString m_sModeName;
    int32_t m_iMode = -1;
    int32_t m_aAdapterIds[4] = {-1, -1, -1, -1};
    int32_t m_aCounters[2] = {0, 0};
    int32_t m_aValues[6] = {-1, -1, -1, -1, -1, -1};
    int32_t m_iFlag = 1;
    float m_fGamma = -1.0f;
    int32_t m_iSoundDriver = 0;
    int32_t m_iEAX = 0;
    float m_fValue = -1.0f;
};

// Values the video settings hand to the render layer.
struct SQvnRenderSettings
{
    int32_t m_iTextureSkip = 0;
    int32_t m_iEnvironmentQuality = 0;
    bool m_bShadowHigh = false;
    int32_t m_iWaterQuality = 0;
    bool m_bHighEnvironment = false;
    int32_t m_iShadowMode = 0;
};
extern SQvnRenderSettings g_tRenderSettings;

// The last step's and the last frame's durations, in ms.
extern uint32_t g_uLastStepDuration;
extern uint32_t g_uLastRenderDuration;
// Whether the program is the active application.
extern bool g_bAppActive;

// The entry of a profiler history for a frame number (moving forward clears
// the entries passed over).
float* GetHistorySlot(TQvEFrameRing<float>& ring, int32_t frame);

class CQvnApplication
{
public:
    CQvnApplication(const char* appName, void* instance, const char* commandLine);
    virtual ~CQvnApplication();
    CQvnApplication(const CQvnApplication&) = delete;
    CQvnApplication& operator=(const CQvnApplication&) = delete;

    virtual HRESULT Create(void* instance, const char* commandLine);
    virtual int Destroy();
    virtual int Run();
    virtual plat::LRESULT MsgProc(plat::HWND window, UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
    virtual bool CanQuit() { return true; }
    virtual void OnLostDevice();
    virtual void OnResetDevice(bool drawLoadingView);
    [[noreturn]] virtual void OnOutOfVideoMemory();
    virtual bool InitSound();
    virtual void OnLoadingFrame(float) {}
    virtual void SceneRenderHook() {}
    virtual bool MusicHook() { return false; }
    virtual HRESULT InitDeviceObjects();
    virtual int ReleaseUIAndSound();
    virtual void FrameMove(float step);
    virtual void OnGameFrameMove(float) {}
    virtual HRESULT Render();
    virtual HRESULT Idle();
    virtual CQvEProperties* CreateProperties();
    // The texture workers: every processor but the first (none on one processor).
    static uint32_t TextureWorkerCount();
    virtual void ReservedHook() {}
    virtual void OnEscape() {}
    virtual void TextureNameHook(const char**) {}
    virtual void FillMap(void*, void*, void*) {}
    virtual void ResetFpuControl();

    // Creation helpers.
    void CreateDeviceObjects(int32_t adapterIndex, int32_t ordinal, int32_t deviceType,
                             const plat::D3DPRESENT_PARAMETERS& params);
    void LoadTextTables();
    int32_t LoadFonts(const char* folder);
    CQvEFont* GetFont(const char* name) const;
    void ClearFonts();
    // The render targets' noise texture and the 2-D view's share of them; after the device exists.
    void InitRenderTargets();
    void SetClearColor(uint32_t argb);
    // The configured resolution fitted to the full-screen modes or the screen.
    void FitResolution(CQvEConfig& config);
    // The language extension of the packages' "FileVersions.*" file, when only packages are read.
    void ReadLanguageFromPackages();
    // The window (in a host frame when one is found); false when none opens.
    bool OpenWindowAtCreate();

    // Main loop.
    virtual HRESULT PresentFrame();
    // A still screen's next frame drawn first as a probe (the interface's walk, no pixels): true when it would
    // show what the window shows already, so that it needs no drawing.
    bool ProbeStillFrame();
    static void PumpLoadingView();

    // Window and messages.
    static plat::LRESULT WindowProc(plat::HWND window, UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
    void CreateAppWindow();
    plat::HWND FindBrowserFrame(int32_t width, int32_t height);
    CQvEString GetCommandLineArg(const char* name) const;
    bool IsCommandLineArg(const char* name, const char* value) const;
    void AllowShortcutKeys(bool allow);
    void ShowSystemCursor(bool show);
    void DefineStandardBindings();
    void FillKeyNames();

    // Device loss.
    void RestoreFromDeviceLost();
    // Ends the run after a recovery that cannot succeed: one log line, the quit flag, exit code 1.
    void GiveUpRecovery(const char* reason);
    void MinimizeApp();
    void SetDefaultRenderStates();
    void ReuploadModelGeometry();

    // Video settings.
    bool SelectAdapter(const CQvCaps& caps, int32_t adapter, int32_t mode);
    int ValidateConfig(const CQvCaps& caps, SQvnVideoSettings& settings, CQvEConfig& config);
    bool ApplyConfig(CQvEConfig& config, bool textureQualityChanged);
    bool ChangeVideoMod(int32_t width, int32_t height, int32_t samples, bool vsync, bool force, bool fallBack);
    void UpdateScreenMetrics();
    void OnLostAudioDevice();
    void OnResetAudioDevice();

    // Identity.
    const char* m_szTitle = "Qv Application";
    const char* m_szAppName = nullptr;
    CQvEString m_sExeName;
    CQvEString m_sComputerName;
    void* m_hInstance = nullptr;
    CQvEString m_sCommandLine;
    char m_szLanguage[8] = {};
    CQvEString m_sConfigPath;
    CQvEString m_sProgramFolder;
    CQvEString m_sTextFolder;

    // Window.
    plat::HWND m_hWnd = nullptr;
    plat::HWND m_hBrowserFrame = nullptr;
    plat::HWND m_hRequestedFrame = nullptr;
    int32_t m_iFrameWidth = 640;
    int32_t m_iFrameHeight = 479;
    bool m_bFullScreen = true;
    bool m_bFullScreenAtCreate = false;
    bool m_bInBrowser = false;
    bool m_bInBrowserAtCreate = false;
    DWORD m_uStyle = 0;
    int32_t m_iPosX = 0;
    int32_t m_iPosY = 0;
    int32_t m_iWidth = 1920;
    int32_t m_iHeight = 1080;
    int32_t m_iBackBufferWidth = 1920;
    int32_t m_iBackBufferHeight = 1080;
    plat::RECT m_tWorkArea;
    int32_t m_iScreenWidth = 0;
    int32_t m_iScreenHeight = 0;

    // Configuration.
    CQvEConfig* m_pConfig = nullptr;
    SQvnVideoSettings m_tSettings;
    CQvCaps m_tCaps;

    // Device.
    CQvED3DDevice* m_pDevice = nullptr;
    // The projected-shadow engine, made with the device.
    CShadowEngine* m_pShadowEngine = nullptr;
    int32_t m_iAdapter = -1;
    int32_t m_iDeviceType = 0;
    int32_t m_iRefreshRate = -1;
    int32_t m_iAnisotropy = 1;
    int32_t m_iMultisample = 0;
    uint32_t m_uClearColor = 0xFF000000u;
    float m_fClearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    // Timing.
    float m_fStep = 1.0f / 60.0f;
    float m_fTime = 0.0f;
    uint32_t m_uTick = 0;
    uint32_t m_uClockBase = 0;
    float m_fMaxFramePeriod = 1.0f / 30.0f;
    uint32_t m_uPresentPeriod = 0;
    uint32_t m_uLastPresent = 0;
    // The window's exposures seen (plat::WindowExposures); frames presented and frames found still by a probe.
    uint32_t m_uExposures = 0;
    uint64_t m_uFramesPresented = 0;
    uint64_t m_uFramesStill = 0;
    // A still screen is probed every other step while no input comes, every fourth once it has been still for two
    // seconds: the probe's walk is most of an idle screen's cost, and a step that took a message is probed at once.
    uint32_t m_uProbeRest = 0;
    uint32_t m_uStillProbes = 0;
    bool m_bTurnHadMessages = false;
    int32_t m_iMaxFps = 1000;
    uint32_t m_uLastLoadingRedraw = 0;
    uint32_t m_uLoadingRedraws = 0;
    uint32_t m_uLoadingTime = 0;
    // The clock and the sleep of the loop (the system's unless replaced).
    DWORD (*m_pfnNow)() = nullptr;
    void (*m_pfnSleep)(DWORD) = nullptr;

    // Why create failed (one line for the user; empty while it has not).
    CQvEString m_sStartError;
    // What the run ends with: 0, or 1 after a device that could not be recovered.
    int m_iExitCode = 0;

    // Flags.
    bool m_bQuit = false;
    bool m_bDeviceObjectsLost = false;
    bool m_bRestoring = false;
    bool m_bLowMemory = false;
    bool m_bGameHook = true;
    bool m_bTimerRaised = false;
    int32_t m_iAlphaBlendMask = 0;
    int32_t m_iAlphaBlendConstant = -1;

    // Objects.
    CQvEScene* m_pScene = nullptr;
    CQvECamera* m_pCamera = nullptr;
    TQvEDArray<CQvEFont*> m_arrFonts;
    CQvEFont* m_pDefaultFont = nullptr;
    float m_fFontScale = 1.0f;
    DWORD m_uMainThread = 0;

    // Standard input bindings.
    int m_iDirX = -1;
    int m_iDirY = -1;
    int m_iAccept = -1;
    int m_iCancel = -1;
    int m_iClick = -1;
    int m_iAltClick = -1;
    int m_iWheel = -1;
    int m_iPointerWheel = -1;
    int m_iPointerX = -1;
    int m_iPointerY = -1;

    // The saved accessibility settings.
    plat::STICKYKEYS m_tStickyKeys;
    plat::TOGGLEKEYS m_tToggleKeys;
    plat::FILTERKEYS m_tFilterKeys;

    DWORD Now() const;
    void SleepMs(DWORD ms) const;
    // Sleeps until the loop's clock reads `target` (an absolute time, so late wake-ups do not add up).
    void WaitUntil(DWORD target) const;
};

// The current application: the object under construction or running.
extern CQvnApplication* g_pApp;

// The language extension of a command line holding "/LANG" (at most 6
// characters after the dot, upper case); false when it holds none.
bool ParseLanguageSwitch(const char* commandLine, char extension[8]);
// The fixed-step arithmetic of the loop.
// The frame's drawing inside the device's scene: the clear, the scene through
// the render manager, the batches, the debug primitives, the scene's
// post-render and the interface.
void QvnDrawSceneFrame(CQvED3DDevice& device, CQvEScene& scene, uint32_t clearColour);
int32_t StepLimit(float maxFramePeriod, float step);
uint32_t MinimumFrameTime(int32_t maxFps);
// Whether presents at this refresh rate and interval need pacing.
bool NeedsPresentPacing(uint32_t refreshRate, uint32_t interval);
// The sample count of the antialiasing and anisotropy settings.
int32_t MultisampleFromSetting(int32_t antialiasing);
int32_t AntialiasingFromMultisample(int32_t samples);
int32_t AnisotropyFromSetting(int32_t anisotropic);
// The virtual size of the 2-D interface for a back buffer.
