// The options screen's view of the application: the configuration, the
// device's capabilities and display modes, and applying and saving.
#include "app/QvEConfig.h"
#include "app/QvendoApp.h"
#include "app/QvnConfig.h"
#include "game/QvnGameOptions.h"
#include "render/QvED3DDevice.h"
#include "screens/scr/QvnScrOpciones.h"

namespace {

constexpr DWORD kOptionsPixelShader3 = 0xFFFF0300u;

class CQvnAppOptionsHost : public IQvnOptionsHost
{
public:
    bool ReadConfig(SQvnOptionsConfig& out) override
    {
        const CQvnConfig* c = Config();
        if (!c)
            return false;
        out.iResolutionWidth = c->m_tResolution.m_iWidth;
        out.iResolutionHeight = c->m_tResolution.m_iHeight;
        out.bFullScreen = c->m_bFullScreen;
        out.bVSync = c->m_bVSync;
        out.iGamma = c->m_iGamma;
        out.iEnvironmentQuality = c->m_iEnvironmentQuality;
        out.iShadowQuality = c->m_iShadowQuality;
        out.iVideoAntialiasing = c->m_iAntialiasing;
        out.iSoundGain = c->m_iSoundGain;
        out.iMusicGain = c->m_iMusicGain;
        out.bUIHighQuality = c->m_bUIHighQuality;
        out.bAntiAliasing = c->m_bAntiAliasing;
        out.bPostRender = c->m_bPostRender;
        out.bAutosave = c->m_bAutosave;
        out.bDisableTooltips = c->m_bDisableTooltips;
        out.bDisableWelcomeMsgs = c->m_bDisableWelcomeMsgs;
        out.bDisableMod = c->m_bDisableMod;
        out.iCrowdQuality = c->m_iCrowdQuality;
        out.fCommentsVolume = c->m_fCommentsVolume;
        out.fCommentsVolumeES = c->m_fCommentsVolumeES;
        out.fCommentsVolumeIT = c->m_fCommentsVolumeIT;
        return true;
    }

    void GetDevice(SQvnOptionsDevice& out) override
    {
        const CQvED3DDevice* device = g_pQvED3DDevice;
        if (device && device->GetDevice())
        {
            out.bPixelShader3 = device->m_tCaps.PixelShaderVersion >= kOptionsPixelShader3;
            out.bFullScreenGamma = (device->m_tCaps.Caps2 & plat::D3DCAPS2_FULLSCREENGAMMA) != 0;
            out.bIndependentDepths =
                (device->m_tCaps.PrimitiveMiscCaps & plat::D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS) != 0;
        }
        // The adapter's modes as the capabilities listed them, in their order.
        auto& modes = g_tDeviceApp.m_arrDisplayModes;
        modes.SetCount(0);
        if (g_pQvendoApp && g_pQvendoApp->m_tCaps.IsValid())
        {
            const CQvCaps& caps = g_pQvendoApp->m_tCaps;
            const int32_t adapter = g_pQvendoApp->m_tSettings.m_iAdapter < 0 ? 0 : g_pQvendoApp->m_tSettings.m_iAdapter;
            if (static_cast<uint32_t>(adapter) < caps.m_tVideoAdaptersCaps.count)
                for (const CQvVideoMode& mode :
                     caps.m_tVideoAdaptersCaps[static_cast<uint32_t>(adapter)].m_tModes.m_tModes)
                    modes.Append(std::make_pair(mode.m_iWidth, mode.m_iHeight));
        }
        CQvED3DDevice::EnumerateResolutions(out.arrModes);
    }

    void ApplyConfig(const SQvnOptionsConfig& in) override
    {
        CQvnConfig* c = Config();
        if (!c)
            return;
        c->m_tResolution.m_iWidth = in.iResolutionWidth;
        c->m_tResolution.m_iHeight = in.iResolutionHeight;
        c->m_bFullScreen = in.bFullScreen;
        c->m_bVSync = in.bVSync;
        c->m_iGamma = in.iGamma;
        c->m_iEnvironmentQuality = in.iEnvironmentQuality;
        c->m_iShadowQuality = in.iShadowQuality;
        c->m_iSoundGain = in.iSoundGain;
        c->m_iMusicGain = in.iMusicGain;
        c->m_bUIHighQuality = in.bUIHighQuality;
        c->m_bAntiAliasing = in.bAntiAliasing;
        c->m_bPostRender = in.bPostRender;
        c->m_bAutosave = in.bAutosave;
        c->m_bDisableTooltips = in.bDisableTooltips;
        c->m_bDisableWelcomeMsgs = in.bDisableWelcomeMsgs;
        c->m_bDisableMod = in.bDisableMod;
        c->m_iCrowdQuality = in.iCrowdQuality;
        c->m_fCommentsVolume = in.fCommentsVolume;
        // The game core reads its options from its own copy.
        SQvnGameOptions& o = QvnGameOptions();
        o.bUIHighQuality = c->m_bUIHighQuality;
        o.bAntiAliasing = c->m_bAntiAliasing;
        o.bAutosave = c->m_bAutosave;
        o.bDisableTooltips = c->m_bDisableTooltips;
        o.bDisableWelcomeMsgs = c->m_bDisableWelcomeMsgs;
        o.bDisableMod = c->m_bDisableMod;
        o.iVideoShadowQuality = c->m_iShadowQuality;
        g_pQvendoApp->ApplyConfig(*c, false);
        o.iVideoAntialiasing = c->m_iAntialiasing;
        WriteConfigFile(*c, g_pQvendoApp->m_sConfigPath.c_str());
        g_pQvendoApp->ApplyScreenArea();
    }

private:
    static CQvnConfig* Config() { return g_pQvendoApp ? g_pQvendoApp->m_pGameConfig : nullptr; }
};

CQvnAppOptionsHost g_tAppOptionsHost;

} // namespace

void QvnInstallAppOptions() { QvnSetOptionsHost(&g_tAppOptionsHost); }
