// The video settings: choosing the adapter, checking and applying the
// configuration, changing the video mode and the 2-D screen metrics.
#include "app/QvnApplication.h"

#include <algorithm>
#include <cstdio>

#include "app/QvEConfig.h"
#include "app/QvnConfig.h"
#include "audio/QvESoundManager.h"
#include "core/QvELog.h"
#include "core/files/QvEFileManager.h"
#include "editor/floor/QvEFloor.h"
#include "render/QvED3DDevice.h"
#include "render/QvEPostProcess.h"
#include "render/shadows/ShadowEngine.h"
#include "scene/QvECamera.h"
#include "scene/QvEPostRenderEffectManager.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"
#include "ui/QvEUI.h"

namespace {

// Independent bit depths of several targets: what the high environment mode needs.
constexpr DWORD kCapsIndependentDepthsAppVideo = 0x40000;
constexpr DWORD kPixelShader2 = 0xFFFF0200u;
constexpr DWORD kPixelShader3AppVideo = 0xFFFF0300u;

const CQvVideoAdapterCaps* AdapterOf(const CQvCaps& caps, int32_t index)
{
    return index >= 0 && static_cast<uint32_t>(index) < caps.m_tVideoAdaptersCaps.count
               ? &caps.m_tVideoAdaptersCaps[static_cast<uint32_t>(index)]
               : nullptr;
}

} // namespace

int32_t MultisampleFromSetting(int32_t antialiasing)
{
    switch (antialiasing)
    {
    case 1: return 2;
    case 2: return 4;
    case 3: return 8;
    case 4: return 16;
    default: return 0;
    }
}

int32_t AntialiasingFromMultisample(int32_t samples)
{
    if (samples >= 16)
        return 4;
    if (samples >= 8)
        return 3;
    if (samples >= 4)
        return 2;
    if (samples >= 2)
        return 1;
    return 0;
}

int32_t AnisotropyFromSetting(int32_t anisotropic) { return anisotropic == 2 ? 2 : (anisotropic == 3 ? 4 : 1); }

bool CQvnApplication::SelectAdapter(const CQvCaps& caps, int32_t adapter, int32_t mode)
{
    const CQvVideoAdapterCaps* a = caps.IsValid() ? AdapterOf(caps, adapter) : nullptr;
    if (!a || mode < 0 || static_cast<uint32_t>(mode) >= a->m_tModes.m_tModes.count)
        return false;
    const CQvVideoMode& m = a->m_tModes.m_tModes[static_cast<uint32_t>(mode)];
    m_tSettings.m_sDeviceDescription = caps.m_tSystemCaps.m_sVendor;
    m_tSettings.m_aAdapterIds[0] = a->m_iAdapter;
    m_tSettings.m_aAdapterIds[1] = a->m_iDeviceType;
    m_tSettings.m_aAdapterIds[2] = a->m_iDriverVersionHigh;
    m_tSettings.m_aAdapterIds[3] = a->m_iDriverVersionLow;
    m_tSettings.m_sAdapterName = a->m_sName;
    m_tSettings.m_iAdapter = adapter;
    m_tSettings.m_sModeName = CQvEString::FromFormat("%dx%d", m.m_iWidth, m.m_iHeight);
    m_tSettings.m_iMode = mode;
    return true;
}

int CQvnApplication::ValidateConfig(const CQvCaps& caps, SQvnVideoSettings& settings, CQvEConfig& config)
{
    if (!caps.IsValid())
        return 0;
    const CQvVideoAdapterCaps* adapter = AdapterOf(caps, settings.m_iAdapter);
    CQvEResolution& r = config.m_tResolution;
    if (config.m_bFullScreen && (!adapter || !adapter->m_tModes.IsModeSupported(r.m_iWidth, r.m_iHeight, 60)))
    {
        LogPrintf("#![CQvEApp_ValidateConfig] La resolucion (%dx%d_%dhz) solicitada no esta soportada !!!\n",
                  r.m_iWidth, r.m_iHeight, 60);
        LogPrintf("#![CQvEApp_ValidateConfig] Utilizando una resolucion (%dx%d_%dhz) segura.\n", 640, 480, 60);
        r.m_iWidth = 640;
        r.m_iHeight = 480;
    }
    const int32_t anisotropy = AnisotropyFromSetting(config.m_iAnisotropic);
    if (!adapter || !adapter->IsAnisotropySupported(anisotropy))
    {
        LogPrintf("#![CQvEApp_ValidateConfig] El numero de muestras (x%d) solicitado para el filtrado anisotropico no "
                  "esta soportado !!!\n",
                  anisotropy);
        LogPrintf("#![CQvEApp_ValidateConfig] Utilizando un numero de muestras (x%d) seguro.\n", 1);
        config.m_iAnisotropic = 0;
    }
    const int32_t samples = MultisampleFromSetting(config.m_iAntialiasing);
    if (!adapter || adapter->FindMultisample(samples, -1) < 0)
    {
        LogPrintf("#![CQvEApp_ValidateConfig] El numero de muestras (x%d) solicitadas para el multisample (FSAA) no "
                  "están soportadas !!!\n",
                  samples);
        LogPrintf("#![CQvEApp_ValidateConfig] Utilizando un numero de muestras (x%d) seguro.\n", 0);
        config.m_iAntialiasing = 0;
    }
    return 1;
}

bool CQvnApplication::ApplyConfig(CQvEConfig& config, bool textureQualityChanged)
{
    bool result = true;
    const CQvVideoAdapterCaps* adapter = AdapterOf(m_tCaps, m_tSettings.m_iAdapter);
    if (!adapter || adapter->m_iTotalMemory < 128)
        config.m_iTextureQuality = 0;
    else if (adapter->m_iTotalMemory < 256)
        config.m_iTextureQuality = 1;

    const bool device = m_pDevice && m_pDevice->GetDevice();
    const DWORD psVersion = device ? m_pDevice->m_tCaps.PixelShaderVersion : 0;
    const DWORD miscCaps = device ? m_pDevice->m_tCaps.PrimitiveMiscCaps : 0;
    if (device && (psVersion < kPixelShader2 || !(miscCaps & kCapsIndependentDepthsAppVideo)))
        config.m_iEnvironmentQuality = std::min(config.m_iEnvironmentQuality, 3);
    g_tRenderSettings.m_bHighEnvironment = config.m_iEnvironmentQuality >= 4 && psVersion >= kPixelShader3AppVideo &&
                                           (miscCaps & kCapsIndependentDepthsAppVideo) && config.m_iAntialiasing == 0;
    g_tRenderSettings.m_iEnvironmentQuality = config.m_iEnvironmentQuality;
    g_tRenderSettings.m_bShadowHigh = config.m_iShadowQuality >= 3;
    g_tRenderSettings.m_iWaterQuality = config.m_iWaterQuality;
    g_tPostEffectSettings.m_iEnvironmentQuality = config.m_iEnvironmentQuality;
    const CQvEString optionO = GetCommandLineArg("O");
    std::snprintf(g_tPostEffectSettings.m_szOptionO, sizeof(g_tPostEffectSettings.m_szOptionO), "%s", optionO.c_str());
    if (CQvEFloor* floor = CQvEFloor::GetCurrent())
        floor->RefreshForVideoQuality();

    const int32_t skip = 2 - config.m_iTextureQuality;
    if (skip != g_tRenderSettings.m_iTextureSkip)
        textureQualityChanged = true;
    g_tRenderSettings.m_iTextureSkip = skip;

    if (device)
    {
        m_bFullScreen = config.m_bFullScreen;
        if (m_bFullScreen)
            FitResolution(config);
        result = ChangeVideoMod(config.m_tResolution.m_iWidth, config.m_tResolution.m_iHeight,
                                MultisampleFromSetting(config.m_iAntialiasing), config.m_bVSync, textureQualityChanged,
                                true);
        const DWORD anisotropy = static_cast<DWORD>(AnisotropyFromSetting(config.m_iAnisotropic));
        for (DWORD s = 0; s < 16; ++s)
            m_pDevice->SetSamplerState(s, plat::D3DSAMP_MAXANISOTROPY, anisotropy);
        g_tPostEffectSettings.m_iShadowQuality = config.m_iShadowQuality;
        g_tPostEffectSettings.m_iEnvironmentQuality = config.m_iEnvironmentQuality;
        g_tPostEffectSettings.m_iAntialiasing = config.m_iAntialiasing;
        const auto* game = dynamic_cast<const CQvnConfig*>(&config);
        g_tPostEffectSettings.m_bImageBasedAntiAliasing =
            game && game->m_bAntiAliasing && psVersion >= kPixelShader3AppVideo;
        g_tPostEffectSettings.m_uBackgroundColour = m_uClearColor;
        if (m_pShadowEngine)
        {
            // Usable once it has made its surfaces (a shadow mode other than 0).
            const bool usable = (m_pShadowEngine->m_uState & CQvEShadowEngine::STATE_INITIALISED) != 0;
            if (usable && config.m_iShadowQuality >= 2)
                m_pShadowEngine->m_uState |= CQvEShadowEngine::STATE_HIGH_QUALITY;
            else
                m_pShadowEngine->m_uState &= ~CQvEShadowEngine::STATE_HIGH_QUALITY;
        }
        const float gamma = std::clamp(static_cast<float>(config.m_iGamma) / 100.0f, 0.01f, 1.99f);
        m_pDevice->ApplyGamma(gamma);
        if (!(m_bInBrowserAtCreate && !m_bFullScreen))
        {
            config.m_tResolution.m_iWidth = m_iWidth;
            config.m_tResolution.m_iHeight = m_iHeight;
        }
        config.m_iAntialiasing = AntialiasingFromMultisample(m_iMultisample);
        if (psVersion < kPixelShader2)
            config.m_iEnvironmentQuality = std::min(config.m_iEnvironmentQuality, 3);
    }

    config.m_iSoundDriverQuality = 1;
    if (m_tSettings.m_iSoundDriver != 2 || m_tSettings.m_iEAX != config.m_iEAXQuality + 1)
    {
        const bool started = m_tSettings.m_iSoundDriver != 0;
        m_tSettings.m_iSoundDriver = 2;
        m_tSettings.m_iEAX = config.m_iEAXQuality + 1;
        if (started)
        {
            OnLostAudioDevice();
            OnResetAudioDevice();
        }
    }
    config.m_iEAXQuality = m_tSettings.m_iEAX - 1;
    if (g_pSoundManager)
    {
        g_pSoundManager->m_fSoundGain = static_cast<float>(config.m_iSoundGain) / 100.0f;
        g_pSoundManager->m_fMusicGain = static_cast<float>(config.m_iMusicGain) / 100.0f;
        g_pSoundManager->ApplyGains();
    }
    return result;
}

bool CQvnApplication::ChangeVideoMod(int32_t width, int32_t height, int32_t samples, bool vsync, bool force,
                                     bool fallBack)
{
    if (m_bInBrowserAtCreate && !m_bFullScreen)
    {
        width = m_iFrameWidth;
        height = m_iFrameHeight;
    }
    if (plat::IsIconic(m_hWnd))
    {
        plat::RestoreWindow(m_hWnd);
        force = true;
    }
    if (!m_pDevice || !m_pDevice->GetDevice())
        return true;
    plat::D3DPRESENT_PARAMETERS params = m_pDevice->m_tPresentParams;
    const bool currentVsync = params.PresentationInterval != plat::D3DPRESENT_INTERVAL_IMMEDIATE;
    if (!force && width == m_iWidth && height == m_iHeight && samples == m_iMultisample &&
        (vsync == currentVsync || !m_bFullScreen) && (params.Windowed != 0) == !m_bFullScreen)
        return true;
    LogPrintf("#*[CQvEApp] ChangeVideoMod %dx%d@%d multisample=%d vsync=%s fullscreen=%s\n", width, height,
              m_iRefreshRate, samples, vsync ? "true" : "false", m_bFullScreen ? "true" : "false");

    // The adapter's best multisample type not above the wanted one.
    const int32_t wanted = samples < 2 ? 0 : samples;
    int32_t type = 0;
    int32_t quality = 0;
    if (const CQvVideoAdapterCaps* first = AdapterOf(m_tCaps, 0))
        for (uint32_t i = first->m_tMultisampleTypes.count; i-- > 0;)
            if (first->m_tMultisampleTypes[i].m_iType <= wanted)
            {
                type = first->m_tMultisampleTypes[i].m_iType;
                quality = first->m_tMultisampleTypes[i].m_iQuality - 1;
                break;
            }
    params.BackBufferWidth = static_cast<UINT>(width);
    params.BackBufferHeight = static_cast<UINT>(height);
    params.Windowed = !m_bFullScreen;
    params.SwapEffect = plat::D3DSWAPEFFECT_DISCARD;
    params.Flags = 0;
    params.MultiSampleType = type;
    params.MultiSampleQuality = quality < 0 ? 0 : static_cast<DWORD>(quality);
    params.PresentationInterval = vsync ? plat::D3DPRESENT_INTERVAL_ONE : plat::D3DPRESENT_INTERVAL_IMMEDIATE;
    const CQvVideoAdapterCaps* adapter = AdapterOf(m_tCaps, m_iAdapter);
    params.FullScreen_RefreshRateInHz = m_bFullScreen ? static_cast<UINT>(m_iRefreshRate) : 0;
    if (m_bFullScreen)
        params.BackBufferFormat = adapter ? adapter->m_tModes.m_iBackBufferFormat : -1;

    OnLoadingFrame(0.0f);
    m_bDeviceObjectsLost = false;
    OnLostDevice();

    m_bInBrowser = false;
    m_uStyle = m_bFullScreen
                   ? (plat::WS_POPUP | plat::WS_VISIBLE)
                   : (plat::WS_POPUP | plat::WS_VISIBLE | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_MINIMIZEBOX);
    ShowSystemCursor(false);
    const bool sized = plat::SetWindowStyle(m_hWnd, m_uStyle) && plat::SetWindowPos(m_hWnd, 0, 0, width, height);

    g_tDeviceApp.m_uBackBufferWidth = g_tDeviceApp.m_uViewWidth = params.BackBufferWidth;
    g_tDeviceApp.m_uBackBufferHeight = g_tDeviceApp.m_uViewHeight = params.BackBufferHeight;
    g_tDeviceApp.m_bFullScreen = m_bFullScreen;
    const HRESULT hr = m_pDevice->Reset(&params);
    if (SUCCEEDED(hr) && (sized || !m_hWnd))
    {
        m_iWidth = width;
        m_iHeight = height;
        m_iMultisample = type;
        UpdateScreenMetrics();
        // Files read while the objects are made again keep the loading view moving.
        const std::function<void()> saved = CQvEFileManager::GetOpenHook();
        if (m_pScene && g_tSceneHooks.loadingProgress)
            CQvEFileManager::SetOpenHook(g_tSceneHooks.loadingProgress);
        OnResetDevice(false);
        OnLoadingFrame(0.0f);
        CQvEFileManager::SetOpenHook(saved);
        return true;
    }
    LogResult(hr, "#![CQvEApp::ChangeVideoMod] Error al Resetear el Device !!!\n");
    g_tDeviceApp.m_uBackBufferWidth = g_tDeviceApp.m_uViewWidth = static_cast<UINT>(m_iWidth);
    g_tDeviceApp.m_uBackBufferHeight = g_tDeviceApp.m_uViewHeight = static_cast<UINT>(m_iHeight);
    // The failed reset left the device unusable: the return to the previous mode must reset it even though
    // that mode's values are the ones already recorded.
    if (fallBack)
        ChangeVideoMod(m_iWidth, m_iHeight, m_iMultisample, currentVsync, true, false);
    return false;
}

void CQvnApplication::UpdateScreenMetrics()
{
    m_iBackBufferWidth = m_iWidth;
    m_iBackBufferHeight = m_iHeight;
    ComputeScreenMetrics(m_iWidth, m_iHeight, g_tScreenMetrics);
    if (g_pQvEUI && m_iWidth > 0 && m_iHeight > 0)
        g_pQvEUI->UpdateScale(static_cast<uint32_t>(m_iWidth), static_cast<uint32_t>(m_iHeight));
    if (m_iWidth > 0 && m_iHeight > 0)
    {
        // The size the cameras take their aspect from.
        g_tAppView.m_fDisplayWidth = static_cast<float>(m_iWidth);
        g_tAppView.m_fDisplayHeight = static_cast<float>(m_iHeight);
    }
    if (g_pRenderContext && g_pRenderContext->GetCamera())
        g_pRenderContext->GetCamera()->SetAspectFromScreen();
}

void CQvnApplication::OnLostAudioDevice()
{
    LogPrintf("#*[QvEApp] OnLostAudioDevice\n");
    CQvEPostRenderEffectManager::Get().OnLostAudioDevice();
    if (m_pScene)
        m_pScene->OnLostAudioDevice();
    if (g_pSoundManager)
        g_pSoundManager->ReleaseSources();
}

void CQvnApplication::OnResetAudioDevice()
{
    LogPrintf("#*[QvEApp] OnResetAudioDevice\n");
    // Sounds make their sources again as they start.
    InitSound();
}
