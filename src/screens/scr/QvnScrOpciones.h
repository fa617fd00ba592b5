#pragma once
// The options screen: display, picture quality, interface, game and sound
// settings. The Lua half builds one row per setting holding a control named
// after it; the program finds the controls by name and kind, shows the
// current values, removes the rows the device cannot use, and on every change
// of any control applies the whole configuration to the running program and
// writes config.txt.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvnScreenName.h"
#include "render/QvED3DDevice.h"
#include "screens/frame/QvnUIScreen.h"

// The configuration values this page shows and stores (config.txt's keys).
struct SQvnOptionsConfig
{
    int32_t iResolutionWidth = 0;
    int32_t iResolutionHeight = 0;
    bool bFullScreen = false;
    bool bVSync = false;
    int32_t iGamma = 100;
    int32_t iEnvironmentQuality = 0;
    int32_t iShadowQuality = 0;
    int32_t iVideoAntialiasing = 0;
    int32_t iSoundGain = 100;
    int32_t iMusicGain = 100;
    bool bUIHighQuality = false;
    bool bAntiAliasing = false;
    bool bPostRender = false;
    bool bAutosave = false;
    bool bDisableTooltips = false;
    bool bDisableWelcomeMsgs = false;
    bool bDisableMod = false;
    int32_t iCrowdQuality = 0;
    float fCommentsVolume = 1.0f;
    float fCommentsVolumeES = 1.0f;
    float fCommentsVolumeIT = 1.0f;
};

// What the page asks of the graphics device.
struct SQvnOptionsDevice
{
    bool bPixelShader3 = false;
    bool bFullScreenGamma = false;
    // Independent bit depths of several render targets.
    bool bIndependentDepths = false;
    // The adapter's display modes in the device layer's order, each size once, none taller than wide.
    TQvEDArray<CQvEResolution> arrModes;
};

// The application behind the page; until one is installed there is no configuration and nothing applies.
class IQvnOptionsHost
{
public:
    virtual ~IQvnOptionsHost() = default;
    // False when there is no configuration.
    virtual bool ReadConfig(SQvnOptionsConfig& /*out*/) { return false; }
    virtual void GetDevice(SQvnOptionsDevice& /*out*/) {}
    // Stores the values, applies them to the running engine, writes config.txt and recomputes the canvas's
    // visible area.
    virtual void ApplyConfig(const SQvnOptionsConfig& /*config*/) {}
};

IQvnOptionsHost& QvnOptionsHost();
// Null puts back the default that does nothing.
void QvnSetOptionsHost(IQvnOptionsHost* host);

class CQvnScrOpciones : public CQvnUIScreen
{
public:
    CQvnScrOpciones() : CQvnUIScreen(QvnScreenName::kOpciones) {}

    void Init() override;
    void OnScreenExit(const tDoneFunction& done) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_opciones_1200"); }
    // The keyboard's back keys leave the page.
    bool OnBackKey() override;

    // The change callback of every check box, slider and dropdown of the page.
    static void OnOptionChanged(CQvEUIElement* element, void* screen);
    // The click callback of every slider: the test sounds.
    static void OnSliderReleased(CQvEUIElement* element, void* screen);

    // The device's display modes at least 1024 wide, ascending by width, then height.
    static void BuildModeList(const SQvnOptionsDevice& device, TQvEDArray<CQvEResolution>& out);
    // The first mode of the window's size, else the last one (-1 for an empty list).
    static int32_t FindModeIndex(const TQvEDArray<CQvEResolution>& modes, int32_t width, int32_t height);

    // The working values between the controls and the configuration.
    int32_t m_iResolution = 0;
    int32_t m_iShadow = 0;
    bool m_bAmbientOcclusion = false;
    bool m_bInterfaceQuality = false;
    float m_fEffectsVolume = 1.0f;
    float m_fMusicVolume = 1.0f;
    SQvnOptionsConfig m_tConfig;

private:
    void ShowValues();
    void HookControls(CQvEUIElement* element);
    void Store(CQvEUIElement* element);
    void ApplyAll();
    // The element of that name below the screen when it is of the kind T.
    template <class T> T* Control(const char* name);
};
