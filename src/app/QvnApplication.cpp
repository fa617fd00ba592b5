#include "app/QvnApplication.h"

#include "render/shaders/QvEShader.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

#include "app/QvEConfig.h"
#include "app/QvnEntry.h"
#include "audio/QvEJukebox.h"
#include "audio/QvESoundManager.h"
#include "core/InputEngine.h"
#include "core/QvECase.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/QvEThreadPool.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEZip.h"
#include "effects/QvESubEffectInstance.h"
#include "platform/win/Files.h"
#include "platform/win/Paths.h"
#include "platform/win/Sync.h"
#include "platform/win/Time.h"
#include "reflection/QvEObjectDesc.h"
#include "registry/QvEProperties.h"
#include "render/QvE2DTools.h"
#include "render/QvEAppContext.h"
#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/QvEDebugRender.h"
#include "render/QvEPostProcess.h"
#include "render/QvERenderManager.h"
#include "render/QvEVertexBuffer.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowBlackList.h"
#include "render/shadows/ShadowEngine.h"
#include "render/textures/QvETexture.h"
#include "scene/QvECamera.h"
#include "scene/QvEObjectList.h"
#include "scene/QvEPostRenderEffectManager.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"
#include "scene/anim/QvEAnim.h"
#include "scene/model/QvEModel.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"

CQvnApplication* g_pApp = nullptr;
SQvnRenderSettings g_tRenderSettings;
uint32_t g_uLastStepDuration = 0;
uint32_t g_uLastRenderDuration = 0;
bool g_bAppActive = false;
// The scene the program starts with, unless set before create.
char g_szScenePath[MAX_PATH] = "";

namespace {

void OutOfVideoMemory()
{
    if (g_pApp)
        g_pApp->OnOutOfVideoMemory();
}

bool PrepareFpu()
{
    if (g_pApp)
        g_pApp->ResetFpuControl();
    return true;
}

bool HasFocus() { return g_pApp && g_pApp->m_hWnd && plat::GetForegroundWindow() == g_pApp->m_hWnd; }

// The name of a path without folder and extension.
CQvEString BaseName(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            base = p + 1;
    const char* dot = std::strrchr(base, '.');
    CQvEString name;
    name.AssignSubstring(base, 0, dot ? static_cast<unsigned>(dot - base) : static_cast<unsigned>(std::strlen(base)));
    return name;
}

} // namespace

bool ParseLanguageSwitch(const char* commandLine, char extension[8])
{
    const char* p = commandLine ? std::strstr(commandLine, "/LANG") : nullptr;
    if (!p)
        return false;
    p += 5;
    // The one character after the switch is skipped, whatever it is.
    if (*p)
        ++p;
    if (*p == ':')
        ++p;
    while (*p == ' ' || *p == '\t')
        ++p;
    extension[0] = '.';
    int n = 1;
    for (; n < 7 && *p; ++n, ++p)
        extension[n] = *p;
    extension[n] = 0;
    QvStrUpr(extension);
    return true;
}

CQvnApplication::CQvnApplication(const char* appName, void* instance, const char* commandLine)
{
    g_pApp = this;
    m_szAppName = appName;
    m_hInstance = instance;
    m_pConfig = new CQvEConfig;
    m_tWorkArea = plat::RECT{};
    std::strcpy(m_szLanguage, ".ES");

    // Trace switches: the trace runs unless told otherwise; "/WRITETRACE" also asks for the exit report.
    TraceReadSwitches(commandLine ? commandLine : "");
    if (g_bTraceEnabled)
    {
        char temp[MAX_PATH] = {};
        plat::GetTempPath(MAX_PATH, temp);
        TraceInit(appName, temp, 256, 0x300000, false);
    }

    if (!g_pQvEUI)
        g_pQvEUI = new CQvEUI;

    m_bQuit = false;
    m_hWnd = nullptr;
    m_uMainThread = plat::GetCurrentThreadId();
    plat::GetWorkArea(&m_tWorkArea);
    m_iScreenWidth = plat::GetScreenWidth();
    m_iScreenHeight = plat::GetScreenHeight();
    char computer[16] = {};
    if (plat::GetComputerName(computer, sizeof computer))
        m_sComputerName = computer;
    g_bAppActive = false;

    m_iAdapter = -1;
    m_bFullScreen = true;
    m_iRefreshRate = -1;
    m_iAnisotropy = 1;
    SetClearColor(0xFF000000u);
    m_fStep = 1.0f / 60.0f;
    m_fMaxFramePeriod = 1.0f / 30.0f;
    m_iWidth = m_iBackBufferWidth = 1920;
    m_iHeight = m_iBackBufferHeight = 1080;

    // Divisions by zero and overflows stop the program where they happen;
    // the rest of the environment stays as it is.
    feenableexcept(FE_DIVBYZERO | FE_OVERFLOW);

    std::set_terminate(OnTerminate);

    plat::GetStickyKeys(&m_tStickyKeys);
    plat::GetToggleKeys(&m_tToggleKeys);
    plat::GetFilterKeys(&m_tFilterKeys);
    AllowShortcutKeys(false);
}

CQvnApplication::~CQvnApplication()
{
    LogPrintf("#*[App] --- Entrando en ~CQvnApplication\n");
    delete m_pConfig;
    m_pConfig = nullptr;
    LogPrintf("#*[App] --- ~CQvnApplication terminado\n");
    ClearFonts();
    TraceShutdown();
    delete g_pQvEUI;
    g_pQvEUI = nullptr;
    // Made with the device and normally deleted by Destroy; an application that never ran keeps it to here.
    delete m_pShadowEngine;
    m_pShadowEngine = nullptr;
    delete m_pDevice;
    m_pDevice = nullptr;
    if (g_pQvEProperties)
        delete g_pQvEProperties;
    if (g_pApp == this)
        g_pApp = nullptr;
}

DWORD CQvnApplication::Now() const { return m_pfnNow ? m_pfnNow() : plat::timeGetTime(); }

void CQvnApplication::SleepMs(DWORD ms) const
{
    if (m_pfnSleep)
        m_pfnSleep(ms);
    else
        plat::Sleep(ms);
}

void CQvnApplication::WaitUntil(DWORD target) const
{
    // A replaced clock (tests) is waited on through the replaced sleep.
    if (m_pfnNow || m_pfnSleep)
    {
        const DWORD now = Now();
        if (static_cast<int32_t>(target - now) > 0)
            SleepMs(target - now);
        return;
    }
    plat::SleepUntil(target);
}

void CQvnApplication::SetClearColor(uint32_t argb)
{
    m_uClearColor = argb;
    m_fClearColor[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    m_fClearColor[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    m_fClearColor[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    m_fClearColor[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

void CQvnApplication::ResetFpuControl()
{
    // Clear the status, mask every exception; doubles are 64-bit here anyway.
    std::feclearexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT);
}

CQvEProperties* CQvnApplication::CreateProperties() { return new CQvEProperties; }

uint32_t CQvnApplication::TextureWorkerCount()
{
    const int32_t processors = CQvEThreadPool::GetProcessorCount();
    return processors > 1 ? static_cast<uint32_t>(processors - 1) : 0u;
}

HRESULT CQvnApplication::Create(void* instance, const char* commandLine)
{
    // The Direct3D object, in the device wrapper.
    m_pDevice = new CQvED3DDevice;
    if (!m_pDevice->m_pD3D)
        LogPrintf("#![CQvEApp::Create] Error al inicializar DirectX3D. Comprueba que estás usando las librerías "
                  "adecuadas\n");

    char module[MAX_PATH] = {};
    plat::GetModuleFileName(module, MAX_PATH);
    m_sExeName = BaseName(module);

    char folder[MAX_PATH] = {};
    CQvEFileManager::GetCurrentDirectory(MAX_PATH, folder);
    CQvEFileManager::SetDirectory(folder, true);
    m_sConfigPath = CQvEString::FromFormat("%s\\config.txt", folder);
    LogPrintf("#*[App] ==============================================================\n");
    LogPrintf("\f&[App] Comienzo del programa en %s.\n", folder);
    m_sProgramFolder = folder;

    g_tZipList.MountStartupPackages(folder);
    // Models and their caches are named from the working folder, which relative paths already start from.
    SetModelDataRoot("");

    m_fMaxFramePeriod = 0.0f;
    m_iWidth = m_tWorkArea.right - m_tWorkArea.left > 1024 ? 1024 : 800;
    m_iHeight = static_cast<int32_t>(static_cast<float>(m_iWidth) * 0.75f);
    m_szTitle = m_sExeName.c_str();
    std::strcpy(m_szLanguage, ".ES");
    m_bFullScreen = true;
    ClearFonts();

    if (ParseLanguageSwitch(commandLine, m_szLanguage))
        LogPrintf("#*[Language] Extensión para ficheros de lenguaje: '%s'\n", m_szLanguage);

    m_sTextFolder = "Text\\";
    LoadTextTables();
    CreateProperties();

    QvEReadShaderContexts();
    m_iAlphaBlendMask = static_cast<int32_t>(g_uQvEAlphaBlendMask);
    m_iAlphaBlendConstant = g_iQvEAlphaBlendConstant;

    m_tCaps.Measure(m_pDevice->m_pD3D, 32, false, !m_bFullScreen, false, true);
    CQvEThreadPool::SetProcessorCount(m_tCaps.m_tSystemCaps.m_iCores * m_tCaps.m_tSystemCaps.m_iLogicalPerCore);
    // Textures build on every processor but the first, which the main thread keeps; the device restores the table.
    CQvETexture::CreateTable(TextureWorkerCount());
    if (!SelectAdapter(m_tCaps, 0, 0))
    {
        LogPrintf("#![CQvEApp::Create] Error al actualizar la configuración !!! \n");
        m_sStartError = "no video adapter with a display mode was found";
        return E_FAIL;
    }

    ReadConfigFile(*m_pConfig, m_sConfigPath.c_str(), m_iScreenWidth, m_iScreenHeight);
    CQvEConfig& config = *m_pConfig;
    m_bFullScreen = config.m_bFullScreen;
    FitResolution(config);
    if (config.m_iEnvironmentQuality < 1)
        config.m_iEnvironmentQuality = 1;
    ApplyConfig(config, false);
    LogPrintf("#*[CQvnApplication] ApplyConfig %dx%d@%d multisample=%d vsync=%s fullscreen=%s\n",
              config.m_tResolution.m_iWidth, config.m_tResolution.m_iHeight, m_iRefreshRate, m_iMultisample,
              config.m_bVSync ? "true" : "false", m_bFullScreen ? "true" : "false");
    g_tRenderSettings.m_iShadowMode = 3;
    ReadLanguageFromPackages();

    if (!ValidateConfig(m_tCaps, m_tSettings, config))
    {
        LogPrintf("#![CQvEApp::Create] Error al validar las opciones de configuracion !!! \n");
        m_sStartError = "the video settings could not be validated";
        return E_FAIL;
    }

    const bool validAdapter = m_tSettings.m_iAdapter >= 0 &&
                              static_cast<uint32_t>(m_tSettings.m_iAdapter) < m_tCaps.m_tVideoAdaptersCaps.count;
    m_iAdapter = m_tSettings.m_iAdapter;
    const CQvVideoAdapterCaps* adapter = validAdapter ? &m_tCaps.m_tVideoAdaptersCaps[m_iAdapter] : nullptr;
    const int32_t ordinal = adapter ? adapter->m_iAdapter : -1;
    m_iDeviceType = adapter ? adapter->m_iDeviceType : 0;

    m_bFullScreenAtCreate = m_bFullScreen;
    m_iWidth = config.m_tResolution.m_iWidth;
    m_iHeight = config.m_tResolution.m_iHeight;
    UpdateScreenMetrics();
    m_iRefreshRate = m_bFullScreen ? 60 : plat::GetDesktopRefreshRate();
    m_iMultisample = MultisampleFromSetting(config.m_iAntialiasing);
    m_iAnisotropy = AnisotropyFromSetting(config.m_iAnisotropic);

    m_hInstance = instance;
    m_sCommandLine = commandLine ? commandLine : "";
    m_uClockBase = Now();
    m_fTime = 0.0f;
    m_uTick = 0;
    m_iMaxFps = 1000;
    m_iPosX = m_iPosY = 0;

    if (!OpenWindowAtCreate())
    {
        m_sStartError = "the window could not be opened";
        return E_FAIL;
    }

    g_pInputEngine->OnActivateApp();
    const HRESULT input = g_pInputEngine->Init(instance, m_hWnd, m_bInBrowser);
    if (FAILED(input))
        LogResult(input, "#!Error al inicializar el InputEngine\n");
    ShowSystemCursor(m_bInBrowser);

    plat::D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = static_cast<UINT>(m_iWidth);
    params.BackBufferHeight = static_cast<UINT>(m_iHeight);
    params.BackBufferFormat = adapter ? adapter->m_tModes.m_iBackBufferFormat : -1;
    params.BackBufferCount = 2;
    params.MultiSampleType = m_iMultisample;
    params.MultiSampleQuality = 0;
    params.SwapEffect = plat::D3DSWAPEFFECT_DISCARD;
    params.hDeviceWindow = m_hWnd;
    params.Windowed = !m_bFullScreen;
    params.EnableAutoDepthStencil = FALSE;
    params.AutoDepthStencilFormat = adapter ? adapter->m_tModes.m_iDepthStencilFormat : -1;
    params.Flags = 0;
    params.FullScreen_RefreshRateInHz = m_bFullScreen ? static_cast<UINT>(m_iRefreshRate) : 0;
    params.PresentationInterval = plat::D3DPRESENT_INTERVAL_IMMEDIATE;
    m_pDevice->m_bLowVideoMemory = adapter && adapter->m_iTotalMemory < 110;
    CreateDeviceObjects(m_iAdapter, ordinal, m_iDeviceType, params);
    if (!m_pDevice->GetDevice())
    {
        LogPrintf("#![CQvEApp::Create] No se ha podido crear el Device.\n");
        m_sStartError = "the graphics device could not be created (OpenGL 3.3 with clip control is needed)";
        return E_FAIL;
    }

    const uint32_t textureMb = m_pDevice->m_uTextureMemory >> 20;
    LogPrintf("#*[QvEApp::Create] Memoria de video que da el Direct3d9::GetAvailableTextureMem: %ld Mb\n",
              static_cast<long>(textureMb));
    if (m_tCaps.m_tVideoAdaptersCaps.count > 0)
    {
        m_tCaps.m_tVideoAdaptersCaps[0].m_iTotalMemory = static_cast<int32_t>(textureMb);
        m_tCaps.m_tVideoAdaptersCaps[0].m_iAvailableMemory = static_cast<int32_t>(textureMb);
    }
    g_tRenderSettings.m_iShadowMode = config.m_iShadowQuality > 0 && !g_tRenderSettings.m_bHighEnvironment ? 3 : 0;

    OnLoadingFrame(0.0f);
    OnLoadingFrame(0.0f);

    if (m_tSettings.m_fGamma >= 0.0f)
        m_pDevice->ApplyGamma(m_tSettings.m_fGamma);
    if (config.m_iAnisotropic == 2 || config.m_iAnisotropic == 3)
        for (DWORD s = 0; s < 16; ++s)
            m_pDevice->SetSamplerState(s, plat::D3DSAMP_MAXANISOTROPY, config.m_iAnisotropic == 2 ? 2 : 4);

    g_pInputEngine->m_bGamepadSearch = false;
    g_pInputEngine->SetDeadZone(0.25f);

    m_fMaxFramePeriod = 1.0f / 60.0f;
    m_uPresentPeriod = 16;

    LogPrintf("#*[Engine] PreMainLoop\n");
    g_bAppActive = true;

    FillKeyNames();
    g_tAppView.m_uFrameCounter += 16384;
    DefineStandardBindings();

    m_pCamera = new CQvECamera;
    m_pCamera->SetName("GameCamera");
    m_pCamera->Update();
    if (!g_pRenderContext)
        g_pRenderContext = new CQvERenderContext;
    g_pRenderContext->SetCamera(m_pCamera);
    // The main batch renderer comes with the render context; the scene reaches the device and the
    // render manager through its hooks.
    if (!CQvEBatchRender::s_pDefault)
        CQvEBatchRender::s_pDefault = new CQvEBatchRender(2);
    // The debug queue that the frame's render pass draws after the scene.
    if (!g_pDebugRender)
        g_pDebugRender = new CQvEDebugRender;
    // Debug texts go out in the application's default font, at its font scale.
    g_pDebugRender->m_fTextScale = m_fFontScale;
    g_pDebugRender->m_pfnDrawText = [](float x, float y, const char* text, uint32_t colour, float scale,
                                       int alignment) {
        if (CQvEFont* font = g_pApp ? g_pApp->m_pDefaultFont : nullptr)
            font->DrawText(x, y, text, colour, scale, scale, uint32_t(alignment), 0, 0.0f, 0.0f, 0.0f, 0.0f);
    };
    QvEInstallDeviceSceneHooks();
    QvEInstallRenderManagerHooks();

    m_pScene = new CQvEScene;

    LogPrintf("#*[App] Inicializando 2DTools.\n");
    g_t2DTools.Init();
    InitRenderTargets();
    QvECreateDefaultShaders();

    LoadFonts("Textures\\Fonts\\");
    m_pDefaultFont = GetFont("508font14");
    if (!m_pDefaultFont && m_arrFonts.count > 0)
        m_pDefaultFont = m_arrFonts[0];
    // Without bitmap fonts, the interface's own TrueType face: no element is left without one.
    if (!m_pDefaultFont)
        m_pDefaultFont = CQvEFont::GetDefaultTtf();
    m_fFontScale = 1.0f;
    g_pQvEUI->m_pDefaultFont = m_pDefaultFont;
    // The interface's controls ask for the application's fonts by name.
    g_pfnQvEUIFindFont = [](const char* name) { return g_pApp ? g_pApp->GetFont(name) : nullptr; };
    g_pQvEUI->Init(15);
    g_tScreenMetrics.m_bFixedVirtualSize = true;
    UpdateScreenMetrics();

    g_tSceneHooks.loadingProgress = PumpLoadingView;
    g_tSceneHooks.hasFocus = HasFocus;
    QvESetMusicHook([] { return g_pApp && g_pApp->MusicHook(); });

    if (!g_szScenePath[0])
        std::strcpy(g_szScenePath, "scene.qet");
    if (!CQvEFileManager::Exists(g_szScenePath))
    {
        char text[MAX_PATH + 64];
        std::snprintf(text, sizeof text, "El fichero de escena '%s' no existe", g_szScenePath);
        LogPrintf("#![App] %s\n", text);
        // The message box comes on top of the window, not behind it.
        if (!plat::IsIconic(m_hWnd))
            MinimizeApp();
        ReportFailedStart(text);
        std::_Exit(1);
    }
    CQvEModel::CreateCache();
    m_pScene->Read(g_szScenePath);

    if (m_pShadowEngine)
    {
        m_pShadowEngine->m_uState |= CQvEShadowEngine::STATE_POLYGON_CLIPPER;
        m_pShadowEngine->Init(g_tRenderSettings.m_iShadowMode);
        if (config.m_iShadowQuality >= 2 && !g_tRenderSettings.m_bHighEnvironment)
            m_pShadowEngine->m_uState |= CQvEShadowEngine::STATE_HIGH_QUALITY;
        else
            m_pShadowEngine->m_uState &= ~CQvEShadowEngine::STATE_HIGH_QUALITY;
    }

    ApplyConfig(config, false);
    return S_OK;
}

void CQvnApplication::ReadLanguageFromPackages()
{
    if (g_tZipList.GetDefaultLookupOrder() != QVZIP_PACKAGES_ONLY)
        return;
    TQvEDArray<CQvEString> versions;
    CQvEFileManager::GetFilesFromWildcards(versions, "FileVersions.*", QVFILE_LIST_FILES);
    if (versions.count > 1)
    {
        LogPrintf("#\xA1[App] Hay varios ficheros FileVersions.*. No podemos determinar el idioma\n");
        return;
    }
    if (versions.count == 0)
    {
        LogPrintf("#\xA1[App] No ha fichero FileVersions.*. No podemos determinar el idioma\n");
        return;
    }
    const char* dot = std::strrchr(versions[0].c_str(), '.');
    if (!dot)
    {
        LogPrintf("#\xA1[App] El fichero '%s' no tiene extensión. No podemos determinar el idioma\n",
                  versions[0].c_str());
        return;
    }
    std::snprintf(m_szLanguage, sizeof m_szLanguage, "%s", dot);
    QvStrUpr(m_szLanguage);
    LogPrintf("#*[Language] Extensión para ficheros de lenguaje: '%s'\n", m_szLanguage);
}

namespace {

// The least window side the window procedure accepts (its minimum tracking size).
constexpr int32_t kMinWindowSide = 100;

} // namespace

void CQvnApplication::FitResolution(CQvEConfig& config)
{
    CQvEResolution& r = config.m_tResolution;
    if (m_bFullScreen)
    {
        const CQvVideoAdapterCaps* adapter =
            m_tCaps.m_tVideoAdaptersCaps.count > 0 ? &m_tCaps.m_tVideoAdaptersCaps[0] : nullptr;
        if (!adapter || adapter->m_tModes.FindMode(r.m_iWidth, r.m_iHeight, -1) >= 0)
            return;
        // The largest listed mode that is not larger in either dimension.
        int32_t bestW = 0, bestH = 0;
        for (const CQvVideoMode& mode : adapter->m_tModes.m_tModes)
            if (mode.m_iWidth <= r.m_iWidth && mode.m_iHeight <= r.m_iHeight &&
                mode.m_iWidth * mode.m_iHeight > bestW * bestH)
            {
                bestW = mode.m_iWidth;
                bestH = mode.m_iHeight;
            }
        // Nothing that small is listed (a zero or negative size): the smallest listed mode.
        if (bestW == 0)
            for (const CQvVideoMode& mode : adapter->m_tModes.m_tModes)
                if (bestW == 0 || mode.m_iWidth * mode.m_iHeight < bestW * bestH)
                {
                    bestW = mode.m_iWidth;
                    bestH = mode.m_iHeight;
                }
        if (bestW > 0)
        {
            r.m_iWidth = bestW;
            r.m_iHeight = bestH;
        }
        return;
    }
    // A window smaller than the least the window accepts (a zero or negative size) cannot be made: the
    // default window size stands in for it.
    if (r.m_iWidth < kMinWindowSide || r.m_iHeight < kMinWindowSide)
    {
        LogPrintf("#![CQvEApp_ValidateConfig] La resolucion (%dx%d) solicitada no es valida !!!\n", r.m_iWidth,
                  r.m_iHeight);
        r.m_iWidth = m_tWorkArea.right - m_tWorkArea.left > 1024 ? 1024 : 800;
        r.m_iHeight = static_cast<int32_t>(static_cast<float>(r.m_iWidth) * 0.75f);
        LogPrintf("#![CQvEApp_ValidateConfig] Utilizando una resolucion (%dx%d) segura.\n", r.m_iWidth, r.m_iHeight);
    }
    if (m_iScreenWidth > 0 && r.m_iWidth > m_iScreenWidth)
        r.m_iWidth = m_iScreenWidth;
    if (m_iScreenHeight > 0 && r.m_iHeight > m_iScreenHeight)
        r.m_iHeight = m_iScreenHeight;
}

void CQvnApplication::CreateDeviceObjects(int32_t adapterIndex, int32_t ordinal, int32_t deviceType,
                                          const plat::D3DPRESENT_PARAMETERS& params)
{
    m_iAdapter = adapterIndex;
    m_iDeviceType = deviceType;
    g_tDeviceApp.m_uAdapter = ordinal < 0 ? 0 : static_cast<UINT>(ordinal);
    g_tDeviceApp.m_hFocusWindow = m_hWnd;
    g_tDeviceApp.m_bFullScreen = m_bFullScreen;
    g_tDeviceApp.m_uBackBufferWidth = params.BackBufferWidth;
    g_tDeviceApp.m_uBackBufferHeight = params.BackBufferHeight;
    g_tDeviceApp.m_uViewWidth = params.BackBufferWidth;
    g_tDeviceApp.m_uViewHeight = params.BackBufferHeight;
    g_tDeviceApp.m_uRefreshRate = params.FullScreen_RefreshRateInHz;
    g_tDeviceApp.m_pfnPrepareFpu = PrepareFpu;
    g_tDeviceApp.m_pfnOutOfVideoMemory = OutOfVideoMemory;
    // A hardware adapter draws through OpenGL; the software one has the null device.
    m_pDevice->m_eDeviceType = deviceType == 4 ? plat::D3DDEVTYPE_NULLREF : plat::D3DDEVTYPE_HAL;
    if (!m_pDevice->CreateDevice(params))
        return;
    m_pDevice->Clear(0xFF000000u);
    m_pDevice->Present(nullptr, nullptr, nullptr);
    m_uPresentPeriod = static_cast<uint32_t>(m_fMaxFramePeriod * 1000.0f);
    const HRESULT hr = InitDeviceObjects();
    if (FAILED(hr))
        LogResult(hr, "#!Error al InitDeviceObjects");
    m_pShadowEngine = new CShadowEngine;
    LoadShadowBlackList();
}

HRESULT CQvnApplication::InitDeviceObjects()
{
    W7InitSystemClock();
    DefineStandardBindings();
    InitSound();
    SetDefaultRenderStates();
    LogPrintf("---------- Fin de InitDeviceObjects ----------\n");
    return 0;
}

bool CQvnApplication::InitSound()
{
    int32_t driver = 2;
    if (m_tSettings.m_iSoundDriver == 2)
        driver = 1;
    else if (m_tSettings.m_iSoundDriver == 3)
        driver = 0;
    else
        m_tSettings.m_iEAX = 1;
    if (m_tCaps.m_tSystemCaps.m_iAvailableMemory >= 0 && m_tCaps.m_tSystemCaps.m_iAvailableMemory < 200)
        m_bLowMemory = true;
    const int32_t eax = m_tSettings.m_iEAX == 2 ? 1 : (m_tSettings.m_iEAX == 3 ? 2 : 0);
    const int32_t memory = m_tCaps.m_tSystemCaps.m_iTotalMemory;
    return g_pSoundManager && g_pSoundManager->Init(m_hWnd, memory > 0 ? static_cast<uint32_t>(memory) : 0u, 128,
                                                    driver, eax, m_bLowMemory);
}

int CQvnApplication::ReleaseUIAndSound()
{
    if (g_pQvEUI)
        g_pQvEUI->Release();
    if (g_pSoundManager)
        g_pSoundManager->ReleaseSources();
    return 0;
}

void CQvnApplication::LoadTextTables()
{
    TQvEDArray<CQvEString> names;
    const CQvEString pattern = CQvEString::FromFormat("%sTranslateTable*.*", m_sTextFolder.c_str());
    CQvEFileManager::GetFilesFromWildcards(names, pattern.c_str(), QVFILE_LIST_FILES);
    TQvEDArray<CQvEString> unique;
    for (const CQvEString& found : names)
    {
        CQvEString name = m_sTextFolder;
        name += found.c_str();
        if (name.Length() > 4 && QvStrICmp(name.c_str() + name.Length() - 4, ".bin") == 0)
            name = CQvEString(name, 0, name.Length() - 4);
        bool seen = false;
        for (const CQvEString& u : unique)
            seen = seen || QvStrICmp(u.c_str(), name.c_str()) == 0;
        if (!seen)
            unique.Append(name);
    }
    for (const CQvEString& name : unique)
        LoadTranslateTable(name.c_str());
}

int32_t CQvnApplication::LoadFonts(const char* folder)
{
    TQvEDArray<CQvEString> names;
    const CQvEString pattern = CQvEString::FromFormat("%s*.*", folder);
    CQvEFileManager::GetFilesFromWildcards(names, pattern.c_str(), QVFILE_LIST_FILES);
    int32_t added = 0;
    for (const CQvEString& found : names)
    {
        CQvEString upper;
        upper.AssignUpper(found);
        const CQvEString name = BaseName(upper.c_str());
        if (GetFont(name.c_str()))
            continue;
        if (!std::strstr(upper.c_str(), ".DDS") && !std::strstr(upper.c_str(), ".TGA"))
            continue;
        const CQvEString path = CQvEString::FromFormat("%s%s", folder, upper.c_str());
        TracePrintf("Cargando fuente: [%s]", path.c_str());
        auto* font = new CQvEFont;
        font->Load(path.c_str());
        m_arrFonts.Append(font);
        ++added;
    }
    return added;
}

namespace {

// Random unit vectors packed into 0..1, with a random fourth value: what the
// screen-space shaders sample to turn their kernels per pixel.
void FillNoise(std::vector<CQvEColor>& texels)
{
    auto draw = [] { return static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f; };
    for (CQvEColor& texel : texels)
    {
        float x, y, z, lengthSq;
        do
        {
            x = (draw() - 0.5f) * 2.0f;
            y = (draw() - 0.5f) * 2.0f;
            z = (draw() - 0.5f) * 2.0f;
            lengthSq = x * x + y * y + z * z;
        } while (lengthSq > 1.0f || lengthSq == 0.0f);
        const float inv = 1.0f / std::sqrt(lengthSq);
        texel.r = x * inv * 0.5f + 0.5f;
        texel.g = y * inv * 0.5f + 0.5f;
        texel.b = z * inv * 0.5f + 0.5f;
        texel.a = draw();
    }
}

} // namespace

void CQvnApplication::InitRenderTargets()
{
    // Sized from this device's back buffer every time: the pool outlives
    // devices, and a size left by an earlier one would be kept.
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    CQvEPostProcess::CreateDeviceObjects();
    const uint32_t poolWidth = pool.m_uWidth, poolHeight = pool.m_uHeight;

    // One noise texel per 16 by 16 pixels of the render targets.
    const uint32_t noiseWidth = std::max(poolWidth / 16, 1u), noiseHeight = std::max(poolHeight / 16, 1u);
    std::vector<CQvEColor> texels(size_t(noiseWidth) * noiseHeight);
    FillNoise(texels);
    CQvETexture& noise = g_tShaderGlobals.tNoise;
    noise.Load("noise", 0);
    SQvEFloatImage image;
    image.m_iWidth = static_cast<int32_t>(noiseWidth);
    image.m_iHeight = static_cast<int32_t>(noiseHeight);
    image.m_pColors = texels.data();
    noise.SetImage(image);
    if (noise.m_pResource)
        noise.m_pResource->m_uFlags &= ~QV_TEXTURE_RENDER_TARGET_NEW;
    g_tDeviceApp.m_uNoiseWidth = noiseWidth;
    g_tDeviceApp.m_uNoiseHeight = noiseHeight;
    if (m_pDevice)
        m_pDevice->ComputeScreenArea();

    // The 2-D view's share of the render targets.
    float sx = poolWidth ? static_cast<float>(m_iWidth) / static_cast<float>(poolWidth) : 1.0f;
    float sy = poolHeight ? static_cast<float>(m_iHeight) / static_cast<float>(poolHeight) : 1.0f;
    const float larger = sx > sy ? sx : sy;
    if (larger > 1.0f)
    {
        sx /= larger;
        sy /= larger;
    }
    g_tDeviceApp.m_fScale2DX = sx;
    g_tDeviceApp.m_fScale2DY = sy;
}

CQvEFont* CQvnApplication::GetFont(const char* name) const
{
    for (CQvEFont* font : m_arrFonts)
        if (QvStrICmp(font->GetName().c_str(), name) == 0)
            return font;
    return nullptr;
}

void CQvnApplication::ClearFonts()
{
    for (CQvEFont* font : m_arrFonts)
        delete font;
    m_arrFonts.Free();
    m_pDefaultFont = nullptr;
}

int CQvnApplication::Destroy()
{
    if (m_pScene)
    {
        delete m_pScene;
        m_pScene = nullptr;
    }
    // What the scenes let go of waits in its type's free pool (a match's stadium once the match has unloaded):
    // it holds shaders and textures and goes now, while their tables and the device exist; left to the end of
    // the process it would release them into tables already destroyed.
    for (int type = 0; type < CQvEObjectDesc::GetTypeCount(); ++type)
        if (CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type); desc && !(desc->m_uFlags & 0x1))
            QvEDeleteObjects(desc->m_arrFreePool);
    CQvEPostRenderEffectManager::Get().Release();
    // Playing parts of effects that outlived their scene (their instances are held elsewhere) go now.
    QvEDeleteSubEffectInstances();
    g_bAppActive = false;
    ReleaseUIAndSound();
    ClearFonts();
    // The fonts' glyph textures and shaders go while their tables exist.
    CQvEFont::ReleaseDeviceObjects();
    // Models go while the device still exists: their streams hold device buffers. Releases are held
    // back first so that models let go by others during the purge are not released twice.
    CQvEModel::SuspendReleases(true);
    CQvEModel::PurgeCache(false);
    // The shadow engine's shaders and atlas go before the shader lists and the device.
    delete m_pShadowEngine;
    m_pShadowEngine = nullptr;
    delete g_pDebugRender;
    g_pDebugRender = nullptr;
    CQvEFinalSquare::FreePool();
    delete CQvEBatchRender::s_pDefault;
    CQvEBatchRender::s_pDefault = nullptr;
    if (g_pRenderContext)
    {
        g_pRenderContext->ClearCamera();
        delete g_pRenderContext;
        g_pRenderContext = nullptr;
    }
    delete m_pCamera;
    m_pCamera = nullptr;
    // The shaders left (and their effects) go while the texture table and the device still exist:
    // they hold textures and compiled programs.
    for (int type : {CQvEShaderResource::s_iType, CQvEShaderEffectResource::s_iType})
        if (CQvEObjectList* list = type >= 0 ? g_tSceneCommon.GetList(type) : nullptr)
        {
            QvEDeleteObjects(list->m_arrObjects);
            list->Clear();
        }
    // The shared handles outlive the application: they let go before their records are destroyed.
    for (CQvETexture* shared : {&g_tShaderGlobals.tCube, &g_tShaderGlobals.tAlphaZ, &g_tShaderGlobals.tCloudMap,
                                &g_tShaderGlobals.tNoise, &g_tShaderGlobals.tFloatZ, &g_tShaderGlobals.tDefault})
        shared->Release();
    CQvEPostProcess::Get().ReleaseTargets();
    // Every record goes with its device objects; handles let go after this do nothing.
    CQvETexture::DestroyAll();
    CQvETexture::ReleaseAllD3D();
    if (m_pDevice)
        m_pDevice->ReleaseDevice();
    CQvEAnimNameTable::Clear();
    return 0;
}
