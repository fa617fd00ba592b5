// The options page over a fake device and configuration: the values shown on
// entry, the rows the device's capabilities remove, the display-mode list and
// its fallback, and what each change stores, applies and saves.
#include <gtest/gtest.h>

#include "render/QvEPostProcess.h"
#include "screens/scr/QvnScrOpciones.h"
#include "screens/widgets/inputs/QvnUIDropdown.h"
#include "screens/widgets/inputs/QvnUISlider.h"
#include "ui/QvEUI.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUICheckBox.h"

namespace {

class CFakeOptionsHost : public IQvnOptionsHost
{
public:
    bool ReadConfig(SQvnOptionsConfig& out) override
    {
        out = m_tConfig;
        return true;
    }
    void GetDevice(SQvnOptionsDevice& out) override
    {
        out.bPixelShader3 = m_tDevice.bPixelShader3;
        out.bFullScreenGamma = m_tDevice.bFullScreenGamma;
        out.bIndependentDepths = m_tDevice.bIndependentDepths;
        out.arrModes = m_tDevice.arrModes;
    }
    void ApplyConfig(const SQvnOptionsConfig& config) override
    {
        m_tConfig = config;
        ++m_iApplied;
    }
    SQvnOptionsConfig m_tConfig;
    SQvnOptionsDevice m_tDevice;
    int m_iApplied = 0;
};

class QvnScrOpcionesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tHost.m_tDevice.bPixelShader3 = true;
        m_tHost.m_tDevice.bFullScreenGamma = true;
        m_tHost.m_tDevice.bIndependentDepths = true;
        for (auto [w, h] : {std::pair{800, 600}, {1920, 1080}, {1024, 768}, {1280, 720}})
            m_tHost.m_tDevice.arrModes.Append(CQvEResolution{w, h});
        m_tHost.m_tConfig.iResolutionWidth = 1280;
        m_tHost.m_tConfig.iResolutionHeight = 720;
        QvnSetOptionsHost(&m_tHost);
    }
    void TearDown() override
    {
        m_tScreen.RemoveWindows();
        m_tUI.m_tUI.FrameMove(0.0f);
        QvnSetOptionsHost(nullptr);
    }
    // What the Lua half builds: a row per control, the control named after its setting.
    template <class T> T* Row(T* control, const char* name)
    {
        auto* row = new CQvEUIElement(0.0f, 0.0f, 700.0f, 48.0f, "");
        row->m_Name = CQvEString("fila_") + name;
        control->m_Name = name;
        row->AddElement(control);
        m_tScreen.AddElement(row);
        return control;
    }
    CQvnUISlider* Slider(const char* name)
    {
        auto* s = new CQvnUISlider;
        s->SetRange(0.0f, 1.0f, 0.0f);
        return Row(s, name);
    }
    CQvnUIDropdown* Dropdown(const char* name, int entries)
    {
        auto* d = new CQvnUIDropdown(240.0f, 260.0f, 150.0f);
        for (int i = 0; i < entries; ++i)
            d->AddOption(CQvEString::FromFormat("%d", i));
        return Row(d, name);
    }
    void BuildPage()
    {
        for (const char* name : {"FULLSCREEN", "VSYNC", "UI_HIGH_QUALITY", "ANTIALIASING", "SSAO", "POST_RENDER",
                                 "AUTOSAVE", "TOOLTIPS", "WELCOME", "DISABLE_MOD"})
            Row(new CQvEUICheckBox, name);
        for (const char* name : {"MUSICA", "EFECTOS", "COMMENTS", "GAMMA"})
            Slider(name);
        Dropdown("RESOLUCION", 0);
        Dropdown("SOMBRAS", 3);
        Dropdown("PUBLICO", 3);
        // A control of a kind the table does not name under that name: stores nothing, still applies.
        Row(new CQvnUISlider, "OTRO");
    }
    template <class T> T* Get(const char* name) { return dynamic_cast<T*>(m_tScreen.FindChild(name)); }
    // The user's change: the control's change callback.
    void Toggle(const char* name)
    {
        auto* box = Get<CQvEUICheckBox>(name);
        ASSERT_NE(box, nullptr) << name;
        box->SetChecked(!box->IsChecked());
        box->FireEvent(CQvEUIElement::OnChangeValue);
    }

    qvtest::CUIFixture m_tUI;
    CFakeOptionsHost m_tHost;
    CQvnScrOpciones m_tScreen;
};

} // namespace

TEST_F(QvnScrOpcionesTest, TheModeListKeepsTheWideModesAscendingAndFallsBackToTheLargest)
{
    SQvnOptionsDevice device;
    for (auto [w, h] : {std::pair{1920, 1080}, {800, 600}, {1280, 1024}, {1280, 720}, {1023, 768}})
        device.arrModes.Append(CQvEResolution{w, h});
    TQvEDArray<CQvEResolution> modes;
    CQvnScrOpciones::BuildModeList(device, modes);
    ASSERT_EQ(modes.count, 3u);
    EXPECT_EQ(modes[0].m_iWidth, 1280);
    EXPECT_EQ(modes[0].m_iHeight, 720);
    EXPECT_EQ(modes[1].m_iHeight, 1024);
    EXPECT_EQ(modes[2].m_iWidth, 1920);
    EXPECT_EQ(CQvnScrOpciones::FindModeIndex(modes, 1280, 1024), 1);
    EXPECT_EQ(CQvnScrOpciones::FindModeIndex(modes, 960, 540), 2) << "no match: the last, the largest";
    EXPECT_EQ(CQvnScrOpciones::FindModeIndex(TQvEDArray<CQvEResolution>(), 960, 540), -1);
}

TEST_F(QvnScrOpcionesTest, EntryShowsTheValuesAndStoresNothing)
{
    SQvnOptionsConfig& c = m_tHost.m_tConfig;
    c.bVSync = true;
    c.bDisableWelcomeMsgs = true;
    c.iShadowQuality = 0;
    c.iEnvironmentQuality = 4;
    c.iGamma = 100;
    c.iMusicGain = 55;
    c.iSoundGain = 20;
    c.fCommentsVolume = 0.75f;
    c.iCrowdQuality = 2;
    BuildPage();
    m_tScreen.Init();
    EXPECT_EQ(m_tHost.m_iApplied, 0);
    EXPECT_TRUE(Get<CQvEUICheckBox>("VSYNC")->IsChecked());
    EXPECT_FALSE(Get<CQvEUICheckBox>("FULLSCREEN")->IsChecked());
    EXPECT_TRUE(Get<CQvEUICheckBox>("WELCOME")->IsChecked());
    EXPECT_TRUE(Get<CQvEUICheckBox>("SSAO")->IsChecked()) << "environment quality 4 or more";
    EXPECT_EQ(Get<CQvnUIDropdown>("SOMBRAS")->GetSelected(), 0) << "shadow quality 0 counts as 1";
    EXPECT_EQ(Get<CQvnUIDropdown>("PUBLICO")->GetSelected(), 2);
    EXPECT_FLOAT_EQ(Get<CQvnUISlider>("GAMMA")->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(Get<CQvnUISlider>("MUSICA")->GetValue(), 0.55f);
    EXPECT_FLOAT_EQ(Get<CQvnUISlider>("EFECTOS")->GetValue(), 0.2f);
    EXPECT_FLOAT_EQ(Get<CQvnUISlider>("COMMENTS")->GetValue(), 0.75f);
    // The wide modes, ascending; the window (1920 x 1080 without an application) is the last.
    const CQvnUIDropdown* resolution = Get<CQvnUIDropdown>("RESOLUCION");
    ASSERT_EQ(resolution->GetOptions().count, 3u);
    EXPECT_STREQ(resolution->GetOptions()[0].c_str(), "1024x768");
    EXPECT_STREQ(resolution->GetOptions()[2].c_str(), "1920x1080");
    EXPECT_EQ(resolution->GetSelected(), 2);
    ASSERT_NE(m_tScreen.FindChild("VOLVER"), nullptr);
}

TEST_F(QvnScrOpcionesTest, TheDeviceCapabilitiesRemoveRows)
{
    m_tHost.m_tDevice.bPixelShader3 = false;
    m_tHost.m_tDevice.bFullScreenGamma = false;
    m_tHost.m_tConfig.iEnvironmentQuality = 5;
    m_tHost.m_tConfig.iGamma = 130;
    BuildPage();
    m_tScreen.Init();
    m_tUI.m_tUI.FrameMove(0.0f);
    for (const char* gone : {"SSAO", "fila_SSAO", "POST_RENDER", "fila_POST_RENDER", "GAMMA", "fila_GAMMA"})
        EXPECT_EQ(m_tScreen.FindChild(gone), nullptr) << gone;
    EXPECT_NE(m_tScreen.FindChild("VSYNC"), nullptr);
    // The removed rows keep their stored values; ambient occlusion keeps the flag read at entry.
    Toggle("ANTIALIASING");
    EXPECT_EQ(m_tHost.m_tConfig.iEnvironmentQuality, 4);
    EXPECT_EQ(m_tHost.m_tConfig.iGamma, 130);
    EXPECT_TRUE(m_tHost.m_tConfig.bAntiAliasing);
    EXPECT_FALSE(g_tPostEffectSettings.m_bImageBasedAntiAliasing) << "no pass below pixel shader 3.0";
}

TEST_F(QvnScrOpcionesTest, EveryChangeStoresAndAppliesTheWholeConfiguration)
{
    SQvnOptionsConfig& c = m_tHost.m_tConfig;
    c.iEnvironmentQuality = 1;
    c.iShadowQuality = 0;
    c.iMusicGain = 40;
    c.iSoundGain = 70;
    c.iGamma = 99;
    BuildPage();
    m_tScreen.Init();

    // A control the table does not name: the values read at entry go back unchanged, but for the
    // environment and shadow qualities stored as the page holds them.
    Get<CQvnUISlider>("OTRO")->FireEvent(CQvEUIElement::OnChangeValue);
    EXPECT_EQ(m_tHost.m_iApplied, 1);
    EXPECT_EQ(c.iEnvironmentQuality, 3);
    EXPECT_EQ(c.iShadowQuality, 1);
    EXPECT_EQ(c.iMusicGain, 40) << "a value read back keeps its percentage";
    EXPECT_EQ(c.iSoundGain, 70);
    EXPECT_EQ(c.iGamma, 99);
    EXPECT_EQ(c.iResolutionWidth, 1920) << "the mode at the index taken on entry";
    EXPECT_EQ(c.iResolutionHeight, 1080);

    struct SSlider
    {
        const char* name;
        float value;
        int32_t SQvnOptionsConfig::*field;
        int32_t stored;
    };
    for (const SSlider s : {SSlider{"GAMMA", 0.5f, &SQvnOptionsConfig::iGamma, 100},
                            SSlider{"MUSICA", 0.555f, &SQvnOptionsConfig::iMusicGain, 55},
                            SSlider{"EFECTOS", 0.019f, &SQvnOptionsConfig::iSoundGain, 1}})
    {
        Get<CQvnUISlider>(s.name)->Set(s.value, true);
        EXPECT_EQ(c.*s.field, s.stored) << s.name;
    }
    Get<CQvnUISlider>("COMMENTS")->Set(0.3f, true);
    EXPECT_FLOAT_EQ(c.fCommentsVolume, 0.3f);

    Toggle("SSAO");
    EXPECT_EQ(c.iEnvironmentQuality, 4);
    Toggle("WELCOME");
    EXPECT_TRUE(c.bDisableWelcomeMsgs);
    Toggle("DISABLE_MOD");
    EXPECT_TRUE(c.bDisableMod);
    Toggle("FULLSCREEN");
    EXPECT_TRUE(c.bFullScreen);
    Get<CQvnUIDropdown>("SOMBRAS")->SetSelected(2, true);
    EXPECT_EQ(c.iShadowQuality, 3);
    Get<CQvnUIDropdown>("PUBLICO")->SetSelected(1, true);
    EXPECT_EQ(c.iCrowdQuality, 1);
    Get<CQvnUIDropdown>("RESOLUCION")->SetSelected(0, true);
    EXPECT_EQ(c.iResolutionWidth, 1024);
    EXPECT_EQ(c.iResolutionHeight, 768);
    EXPECT_EQ(m_tHost.m_iApplied, 12);
}

TEST_F(QvnScrOpcionesTest, TheHighQualityInterfaceNeedsIndependentDepthsAndNoMultisampling)
{
    struct SCase
    {
        bool independent;
        int32_t multisampling;
        bool rendering;
    };
    for (const SCase k : {SCase{true, 0, true}, SCase{false, 0, false}, SCase{true, 2, false}})
    {
        m_tHost.m_tDevice.bIndependentDepths = k.independent;
        m_tHost.m_tConfig.iVideoAntialiasing = k.multisampling;
        m_tHost.m_tConfig.bUIHighQuality = false;
        m_tUI.m_tUI.m_bHighQuality = false;
        m_tScreen.RemoveWindows();
        m_tUI.m_tUI.FrameMove(0.0f);
        BuildPage();
        m_tScreen.Init();
        EXPECT_FALSE(Get<CQvEUICheckBox>("UI_HIGH_QUALITY")->IsChecked());
        Toggle("UI_HIGH_QUALITY");
        EXPECT_TRUE(m_tHost.m_tConfig.bUIHighQuality);
        EXPECT_TRUE(m_tUI.m_tUI.m_bHighQuality);
        EXPECT_EQ(g_bQvEUIHighQuality, k.rendering) << k.independent << " " << k.multisampling;
        Toggle("UI_HIGH_QUALITY");
        EXPECT_FALSE(g_bQvEUIHighQuality);
        EXPECT_FALSE(m_tHost.m_tConfig.bUIHighQuality);
    }
    g_bQvEUIHighQuality = true;
}

TEST_F(QvnScrOpcionesTest, WithoutWideModesTheStoredResolutionStays)
{
    m_tHost.m_tDevice.arrModes.SetCount(0);
    m_tHost.m_tDevice.arrModes.Append(CQvEResolution{800, 600});
    BuildPage();
    m_tScreen.Init();
    EXPECT_EQ(Get<CQvnUIDropdown>("RESOLUCION")->GetOptions().count, 0u);
    Toggle("VSYNC");
    EXPECT_EQ(m_tHost.m_tConfig.iResolutionWidth, 1280);
    EXPECT_EQ(m_tHost.m_tConfig.iResolutionHeight, 720);
}
