// The application object's headless logic: switches, the fixed-step loop on
// an injected clock, the window procedure, the video settings and the
// recovery from a lost device.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "app/QvEConfig.h"
#include "app/QvGUIManager.h"
#include "app/QvendoApp.h"
#include "app/QvnApplication.h"
#include "app/QvnEntry.h"
#include "club/staff/QvnEmpleado.h"
#include "core/InputEngine.h"
#include "core/QvEProfiler.h"
#include "core/QvEThreadPool.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "platform/d3d/Device.h"
#include "platform/win/InstanceLock.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "render/QvED3DDevice.h"
#include "render/QvEPostProcess.h"
#include "render/SpyDevice.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/textures/QvETexture.h"
#include "scene/ModelFixtures.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/anim/QvEAnim.h"
#include "scene/model/QvEModel.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvnAnim.h"

namespace {

// The application's end holds the model cache's releases back and destroys
// the texture table for the rest of the process. A test that ends one gives
// both back once the application is gone, or the suites after it keep every
// model they let go of and load no texture.
struct SAppEndUndone
{
    ~SAppEndUndone()
    {
        CQvEModel::SuspendReleases(false);
        CQvETexture::CreateTable(0);
    }
};

// A clock the test moves; every reading advances it by `tick` ms, so loops
// that wait for real time end.
DWORD s_uNow = 0;
DWORD s_uTick = 0;
std::vector<DWORD> s_arrSleeps;

DWORD FakeNow()
{
    const DWORD now = s_uNow;
    s_uNow += s_uTick;
    return now;
}

void FakeSleep(DWORD ms)
{
    s_arrSleeps.push_back(ms);
    s_uNow += ms;
}

// The engine application with the steps counted instead of run.
class CTestApp : public CQvnApplication
{
public:
    CTestApp(const char* commandLine = "/NOTRACE") : CQvnApplication("Test", nullptr, commandLine)
    {
        ResetFpuControl();
        m_pfnNow = FakeNow;
        m_pfnSleep = FakeSleep;
        s_uNow = 0;
        s_uTick = 0;
        s_arrSleeps.clear();
    }
    void FrameMove(float) override { ++m_iSteps; }
    void OnGameFrameMove(float step) override { m_fGameSteps += step; }
    void OnLostDevice() override
    {
        if (!m_bDeviceObjectsLost)
            ++m_iReleases;
        CQvnApplication::OnLostDevice();
    }
    int m_iSteps = 0;
    float m_fGameSteps = 0.0f;
    int m_iReleases = 0;
};

TEST(AppShellSwitchesTest, LanguageSwitchKeepsSixCharactersAfterItsSkippedCharacter)
{
    struct SCase
    {
        const char* commandLine;
        const char* extension;
    } cases[] = {
        {"/LANG ES", ".ES"},
        {"/LANG:ES", ".ES"},
        {"/LANG=ES", ".ES"},
        {"/LANG::ES", ".ES"},
        {"/LANG \t es", ".ES"},
        {"/LANGES", ".S"},
        {"/LANG:ES /TRACE", ".ES /TR"},
        {"x /LANG=italiano", ".ITALIA"},
        {"/LANG", "."},
    };
    for (const SCase& c : cases)
    {
        char ext[8] = "unset";
        EXPECT_TRUE(ParseLanguageSwitch(c.commandLine, ext)) << c.commandLine;
        EXPECT_STREQ(ext, c.extension) << c.commandLine;
    }
    char ext[8] = ".ES";
    EXPECT_FALSE(ParseLanguageSwitch("/lang ES /TRACE", ext));
    EXPECT_STREQ(ext, ".ES");
}

TEST(AppShellSwitchesTest, ArgumentLookupReadsUpToTheNextSpace)
{
    CTestApp app;
    app.m_sCommandLine = "/HWND 1234 /O editor /f";
    EXPECT_STREQ(app.GetCommandLineArg("HWND").c_str(), "1234");
    EXPECT_STREQ(app.GetCommandLineArg("O").c_str(), "editor");
    // A switch at the very end has no space behind it and is not found.
    EXPECT_STREQ(app.GetCommandLineArg("f").c_str(), "");
    EXPECT_TRUE(app.IsCommandLineArg("O", "editor"));
    EXPECT_FALSE(app.IsCommandLineArg("O", "game"));
    EXPECT_TRUE(app.IsCommandLineArg("MISSING", "anything"));
}

TEST(AppShellSwitchesTest, TheFirstArgumentIsQuotedTextOrAnUpperCaseToken)
{
    struct SCase
    {
        const char* commandLine;
        const char* argument;
    } cases[] = {
        {"\"My Models\\Ball.qom\" /f", "My Models\\Ball.qom"},
        {"My Models\\Ball.qom", "MY"},
        {"  \tmodels\\ball.QOM /TRACE", "MODELS\\BALL.QOM"},
        {"\"unclosed quote", "unclosed quote"},
        {"", ""},
        {"   ", ""},
    };
    for (const SCase& c : cases)
        EXPECT_STREQ(ReadFirstArgument(c.commandLine).c_str(), c.argument) << c.commandLine;
    const std::string longToken(200, 'a');
    EXPECT_EQ(ReadFirstArgument(longToken.c_str()).Length(), 127u);
}

TEST(AppShellInputTest, StandardBindingsWithoutAController)
{
    CTestApp app;
    app.DefineStandardBindings();
    const CInputEngine& input = *g_pInputEngine;
    ASSERT_FALSE(input.HasJoystick());
    auto sources = [](const int32_t* list) {
        int n = 0;
        while (n < CInputEngine::MAX_VIRTUAL_SOURCES && list[n] >= 0)
            ++n;
        return n;
    };
    EXPECT_EQ(sources(input.GetVirtualButton(app.m_iAccept).m_aButtons), 2);
    EXPECT_EQ(sources(input.GetVirtualButton(app.m_iCancel).m_aButtons), 1);
    EXPECT_EQ(sources(input.GetVirtualButton(app.m_iClick).m_aButtons), 1);
    EXPECT_EQ(sources(input.GetVirtualAxis(app.m_iDirX).m_aAxes), 1);
    EXPECT_TRUE(input.GetVirtualButton(app.m_iAccept).m_bRecordable);
    // Both wheel members name the mouse wheel.
    EXPECT_EQ(input.GetAxis(app.m_iWheel).m_uCode, CInputEngine::KIND_MOUSE_AXIS | 3u);
    EXPECT_EQ(input.GetAxis(app.m_iPointerWheel).m_uCode, CInputEngine::KIND_MOUSE_AXIS | 3u);
    const int32_t accept = input.GetVirtualButton(app.m_iAccept).m_aButtons[0];
    EXPECT_EQ(input.GetButton(accept).m_uCode, CInputEngine::KIND_KEYBOARD | 0x1C);
    EXPECT_EQ(input.m_fVirtualAxisRepeat, 0.2f);
}

TEST(AppShellLoopTest, StepPacingAndCapArithmetic)
{
    EXPECT_EQ(StepLimit(1.0f / 60.0f, 1.0f / 60.0f), 10);
    EXPECT_EQ(StepLimit(1.0f / 30.0f, 1.0f / 60.0f), 10);
    EXPECT_EQ(StepLimit(0.25f, 1.0f / 60.0f), 15);
    EXPECT_EQ(StepLimit(0.5f, 0.25f), 10);
    EXPECT_EQ(MinimumFrameTime(1000), 0u);
    EXPECT_EQ(MinimumFrameTime(60), 15u);
    EXPECT_EQ(MinimumFrameTime(10), 99u);
    struct SCase
    {
        uint32_t refresh, interval;
        bool paced;
    } cases[] = {
        {60, 0, false}, {60, 1, false},  {120, 2, false}, {120, 1, true}, {75, 1, true},
        {0, 1, true},   {240, 8, false}, {180, 4, false}, {60, 3, false}, {60, 16, true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(NeedsPresentPacing(c.refresh, c.interval), c.paced) << c.refresh << "Hz interval " << c.interval;
}

TEST(AppShellLoopTest, AStallRunsElevenStepsThenDropsTheBacklog)
{
    CTestApp app;
    app.m_fMaxFramePeriod = 1.0f / 60.0f;
    app.m_uClockBase = 0;
    s_uNow = 1000;
    EXPECT_EQ(app.Idle(), 0);
    EXPECT_EQ(app.m_iSteps, 11);
    EXPECT_FLOAT_EQ(app.m_fTime, 11.0f / 60.0f);
    EXPECT_FLOAT_EQ(app.m_fGameSteps, 11.0f / 60.0f);
    EXPECT_EQ(app.m_uTick, static_cast<uint32_t>(app.m_fTime * 120.0f));
    // The clock base moved so that real time matches the simulated time.
    EXPECT_EQ(app.m_uClockBase, 1000u - static_cast<uint32_t>(app.m_fTime * 1000.0f));

    // Right after, the simulation is level with the clock: one step.
    app.m_iSteps = 0;
    s_uNow = app.m_uClockBase + static_cast<uint32_t>(app.m_fTime * 1000.0f);
    s_uTick = 1;
    app.Idle();
    EXPECT_EQ(app.m_iSteps, 1);
}

TEST(AppShellLoopTest, FrameRateCapSleepsOnlyBelowItsFrameTime)
{
    CTestApp app;
    app.m_uClockBase = 0;
    s_uTick = 1;
    app.m_iMaxFps = 1000;
    app.Idle();
    for (DWORD ms : s_arrSleeps)
        EXPECT_EQ(ms, 0u);
    app.m_iMaxFps = 60;
    s_arrSleeps.clear();
    app.Idle();
    bool capped = false;
    for (DWORD ms : s_arrSleeps)
        capped = capped || (ms > 0 && ms <= 15);
    EXPECT_TRUE(capped);
}

TEST(AppShellLoopTest, HistorySlotsClearWhatTheyPass)
{
    TQvEFrameRing<float> ring;
    *GetHistorySlot(ring, 0) = 1.0f;
    *GetHistorySlot(ring, 1) = 2.0f;
    EXPECT_EQ(*GetHistorySlot(ring, 1), 2.0f);
    // Behind the head: the head's slot.
    EXPECT_EQ(*GetHistorySlot(ring, 0), 2.0f);
    // Far ahead: everything cleared.
    EXPECT_EQ(*GetHistorySlot(ring, 1 + ring.count), 0.0f);
    for (int32_t i = 0; i < ring.count; ++i)
        EXPECT_EQ(ring.entries[i], 0.0f);
}

class AppShellMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pApp = std::make_unique<CTestApp>(); }
    void TearDown() override
    {
        if (g_pQvEUI)
            g_pQvEUI->m_arrTopLevel.Free();
        m_pApp.reset();
    }
    plat::LRESULT Send(UINT message, plat::WPARAM wParam = 0, plat::LPARAM lParam = 0)
    {
        return m_pApp->MsgProc(nullptr, message, wParam, lParam);
    }
    std::unique_ptr<CTestApp> m_pApp;
    CQvEUIElement m_tElement;
};

TEST_F(AppShellMessagesTest, KeysReachTheInterfaceOnlyWhileItHasElements)
{
    using namespace plat;
    struct SCase
    {
        UINT message;
        WPARAM key;
        bool queued;
    } cases[] = {
        {WM_KEYDOWN, 'A', false},      {WM_KEYDOWN, '7', false},    {WM_KEYDOWN, VK_OEM_3, false},
        {WM_KEYDOWN, VK_OEM_4, false}, {WM_KEYDOWN, VK_BACK, true}, {WM_KEYDOWN, VK_SPACE, true},
        {WM_KEYDOWN, VK_DELETE, true}, {WM_KEYDOWN, VK_F1, true},   {WM_KEYDOWN, VK_RETURN, true},
        {WM_KEYUP, 'A', true},         {WM_KEYUP, VK_SPACE, true},  {WM_CHAR, 'a', true},
    };
    for (const SCase& c : cases)
    {
        Send(c.message, c.key, 1);
        EXPECT_EQ(g_pQvEUI->m_arrKeys.count, 0u) << "no elements: " << c.message << " " << c.key;
    }
    g_pQvEUI->m_arrTopLevel.Append(&m_tElement);
    for (const SCase& c : cases)
    {
        g_pQvEUI->m_arrKeys.Free();
        const LRESULT result = Send(c.message, c.key, 1);
        ASSERT_EQ(g_pQvEUI->m_arrKeys.count, c.queued ? 1u : 0u) << c.message << " " << c.key;
        if (c.queued)
        {
            EXPECT_EQ(g_pQvEUI->m_arrKeys[0].m_iKind, c.message == WM_CHAR ? 4 : 2);
        }
        if (c.message == WM_CHAR)
        {
            EXPECT_EQ(result, 0);
        }
    }
    // A focused text input types Space, Backspace and Delete: their presses come only as characters.
    m_tElement.m_iType = CQvEUIElement::TYPE_INPUT_TEXT;
    g_pQvEUI->SetFocusElement(&m_tElement);
    for (WPARAM key : {VK_BACK, VK_SPACE, VK_DELETE})
    {
        g_pQvEUI->m_arrKeys.Free();
        Send(WM_KEYDOWN, key, 1);
        EXPECT_EQ(g_pQvEUI->m_arrKeys.count, 0u) << key;
    }
    g_pQvEUI->SetFocusElement(nullptr);
}

TEST_F(AppShellMessagesTest, FixedAnswersAndFlags)
{
    using namespace plat;
    EXPECT_EQ(Send(WM_ERASEBKGND), 1);
    EXPECT_EQ(Send(WM_CONTEXTMENU), 0);
    EXPECT_EQ(Send(WM_GETMINMAXINFO), 0);
    m_pApp->m_bFullScreen = true;
    for (WPARAM command : {SC_SIZE, SC_MOVE, SC_MAXIMIZE, SC_MONITORPOWER})
        EXPECT_EQ(Send(WM_SYSCOMMAND, command), 1) << command;
    m_pApp->m_bFullScreen = false;
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_MOVE), 0);

    Send(WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(g_bAppActive);
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(g_bAppActive);

    g_pQvEUI->m_arrTopLevel.Append(&m_tElement);
    Send(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-240)) << 16);
    EXPECT_EQ(g_pQvEUI->m_iWheel, -240);

    // Destroying the window ends the loop: the quit flag and a quit message.
    Send(WM_DESTROY);
    EXPECT_TRUE(m_pApp->m_bQuit);
    MSG msg;
    bool quit = false;
    while (PeekMessage(&msg, true))
        quit = quit || msg.message == WM_QUIT;
    EXPECT_TRUE(quit);
}

TEST_F(AppShellMessagesTest, TheCursorCounterIsDrivenToExactValues)
{
    using namespace plat;
    // Wherever the counter stands, the client area leaves it at -1 and the rest at 0.
    for (int start : {-5, -1, 0, 3})
    {
        while (ShowCursor(TRUE) < start)
        {
        }
        while (ShowCursor(FALSE) > start)
        {
        }
        m_pApp->ShowSystemCursor(true);
        Send(WM_SETCURSOR, 0, HTCLIENT);
        EXPECT_EQ(ShowCursor(TRUE) - 1, -1) << start;
        ShowCursor(FALSE);
        Send(WM_SETCURSOR, 0, HTCAPTION);
        EXPECT_EQ(ShowCursor(TRUE) - 1, 0) << start;
        ShowCursor(FALSE);
    }
}

TEST_F(AppShellMessagesTest, DeactivatingMinimisesOnlyAFullScreenWindowAndOnce)
{
    using namespace plat;
    m_pApp->m_bFullScreen = false;
    Send(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_EQ(m_pApp->m_iReleases, 0);
    EXPECT_FALSE(m_pApp->m_bRestoring);
    m_pApp->m_bFullScreen = true;
    Send(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_EQ(m_pApp->m_iReleases, 1);
    EXPECT_TRUE(m_pApp->m_bRestoring);
    // While the device objects are released, a second deactivation does nothing.
    Send(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_EQ(m_pApp->m_iReleases, 1);
}

TEST(AppShellShortcutKeysTest, HotKeysAreSwitchedOffOnlyForFeaturesThatAreOff)
{
    plat::STICKYKEYS sticky;
    sticky.dwFlags = 0x1 | 0x4 | 0x8; // on
    plat::SetStickyKeys(sticky);
    plat::TOGGLEKEYS toggle;
    toggle.dwFlags = 0x4 | 0x8 | 0x40; // off
    plat::SetToggleKeys(toggle);
    plat::FILTERKEYS filter;
    filter.dwFlags = 0x4;
    filter.iWaitMSec = 77;
    plat::SetFilterKeys(filter);
    {
        CTestApp app;
        plat::GetStickyKeys(&sticky);
        plat::GetToggleKeys(&toggle);
        plat::GetFilterKeys(&filter);
        EXPECT_EQ(sticky.dwFlags, 0x1u | 0x4u | 0x8u);
        EXPECT_EQ(toggle.dwFlags, 0x40u);
        EXPECT_EQ(filter.dwFlags, 0u);
        EXPECT_EQ(filter.iWaitMSec, 77u);
        app.AllowShortcutKeys(true);
    }
    plat::GetToggleKeys(&toggle);
    plat::GetFilterKeys(&filter);
    EXPECT_EQ(toggle.dwFlags, 0x4u | 0x8u | 0x40u);
    EXPECT_EQ(filter.dwFlags, 0x4u);
}

// Capabilities with one valid adapter: modes, anisotropy and multisample types as given.
CQvCaps MakeCaps(int32_t memoryMb, std::initializer_list<SMultisampleType> multisample)
{
    CQvCaps caps;
    CQvGeneralCaps& s = caps.m_tSystemCaps;
    s.m_sVendor = "GenuineTest";
    s.m_iFamily = 6;
    s.m_iModel = 1;
    s.m_iStepping = 1;
    s.m_iCores = 2;
    s.m_iLogicalPerCore = 1;
    s.m_iClock = 2000;
    s.m_iTotalMemory = 4096;
    s.m_iAvailableMemory = 2048;
    s.m_iServicePack = 0;
    CQvVideoAdapterCaps adapter;
    adapter.m_sName = "Test adapter";
    adapter.m_iTotalMemory = memoryMb;
    adapter.m_iAvailableMemory = memoryMb;
    adapter.m_iDeviceType = 1;
    adapter.m_tModes.m_iBackBufferFormat = plat::D3DFMT_X8R8G8B8;
    adapter.m_tModes.m_iDepthStencilFormat = plat::D3DFMT_D24S8;
    adapter.m_tModes.AddMode(640, 480, 60);
    adapter.m_tModes.AddMode(1280, 720, 60);
    adapter.m_tModes.AddMode(1280, 1024, 75);
    for (const SMultisampleType& m : multisample)
        adapter.m_tMultisampleTypes.Append(m);
    adapter.m_tAnisotropyLevels.Append(1);
    adapter.m_tAnisotropyLevels.Append(2);
    caps.m_tVideoAdaptersCaps.Append(adapter);
    CQvAudioAdapterCaps audio;
    audio.m_sName = "Test sound";
    caps.m_tAudioAdaptersCaps.Append(audio);
    return caps;
}

TEST(AppShellVideoTest, ValidationFallsBackToSafeValues)
{
    CTestApp app;
    CQvCaps caps = MakeCaps(512, {{0, 1}, {2, 1}});
    ASSERT_TRUE(caps.IsValid());
    ASSERT_TRUE(app.SelectAdapter(caps, 0, 0));
    EXPECT_FALSE(app.SelectAdapter(caps, 1, 0));
    EXPECT_FALSE(app.SelectAdapter(caps, 0, 3));
    struct SCase
    {
        bool fullScreen;
        int32_t width, height, anisotropic, antialiasing;
        int32_t wantWidth, wantHeight, wantAnisotropic, wantAntialiasing;
    } cases[] = {
        {true, 1280, 720, 2, 1, 1280, 720, 2, 1},
        // Listed, but not at 60 Hz.
        {true, 1280, 1024, 0, 0, 640, 480, 0, 0},
        {true, 1000, 700, 0, 0, 640, 480, 0, 0},
        // Windowed sizes are not checked against the modes.
        {false, 1000, 700, 0, 0, 1000, 700, 0, 0},
        // Anisotropy x4 and multisample x4 are not supported.
        {false, 800, 600, 3, 2, 800, 600, 0, 0},
    };
    for (const SCase& c : cases)
    {
        CQvEConfig config;
        config.m_bFullScreen = c.fullScreen;
        config.m_tResolution.m_iWidth = c.width;
        config.m_tResolution.m_iHeight = c.height;
        config.m_iAnisotropic = c.anisotropic;
        config.m_iAntialiasing = c.antialiasing;
        EXPECT_EQ(app.ValidateConfig(caps, app.m_tSettings, config), 1);
        EXPECT_EQ(config.m_tResolution.m_iWidth, c.wantWidth);
        EXPECT_EQ(config.m_tResolution.m_iHeight, c.wantHeight);
        EXPECT_EQ(config.m_iAnisotropic, c.wantAnisotropic);
        EXPECT_EQ(config.m_iAntialiasing, c.wantAntialiasing);
    }
    CQvEConfig config;
    EXPECT_EQ(app.ValidateConfig(CQvCaps(), app.m_tSettings, config), 0);
}

TEST(AppShellVideoTest, ApplyWithoutADeviceSetsTextureQualityAndSound)
{
    struct SCase
    {
        int32_t memory, configured, expected;
    } cases[] = {{100, 2, 0}, {127, 2, 0}, {200, 2, 1}, {255, 2, 1}, {256, 2, 2}, {512, 1, 1}};
    for (const SCase& c : cases)
    {
        CTestApp app;
        app.m_tCaps = MakeCaps(c.memory, {{0, 1}});
        ASSERT_TRUE(app.SelectAdapter(app.m_tCaps, 0, 0));
        CQvEConfig config;
        config.m_iTextureQuality = c.configured;
        config.m_iEAXQuality = 1;
        EXPECT_TRUE(app.ApplyConfig(config, false));
        EXPECT_EQ(config.m_iTextureQuality, c.expected) << c.memory << " MB";
        EXPECT_EQ(g_tRenderSettings.m_iTextureSkip, 2 - c.expected);
        EXPECT_EQ(config.m_iSoundDriverQuality, 1);
        EXPECT_EQ(app.m_tSettings.m_iSoundDriver, 2);
        EXPECT_EQ(app.m_tSettings.m_iEAX, 2);
        EXPECT_EQ(config.m_iEAXQuality, 1);
    }
}

// Gives the application a null device of 640 by 480, windowed.
bool MakeNullDevice(CQvnApplication& app)
{
    app.m_tCaps = MakeCaps(512, {{0, 1}, {2, 3}, {4, 2}});
    if (!app.SelectAdapter(app.m_tCaps, 0, 0))
        return false;
    app.m_bFullScreen = false;
    app.m_iWidth = app.m_iBackBufferWidth = 640;
    app.m_iHeight = app.m_iBackBufferHeight = 480;
    app.m_pDevice = new CQvED3DDevice;
    app.m_pDevice->m_eDeviceType = plat::D3DDEVTYPE_NULLREF;
    plat::D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = 640;
    params.BackBufferHeight = 480;
    params.BackBufferFormat = plat::D3DFMT_A8R8G8B8;
    params.BackBufferCount = 1;
    params.SwapEffect = plat::D3DSWAPEFFECT_DISCARD;
    params.Windowed = TRUE;
    params.PresentationInterval = plat::D3DPRESENT_INTERVAL_IMMEDIATE;
    app.CreateDeviceObjects(0, 0, 4, params);
    app.ResetFpuControl();
    return app.m_pDevice->GetDevice() != nullptr;
}

// The application with a null device.
class AppShellDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pApp = std::make_unique<CTestApp>();
        ASSERT_TRUE(MakeNullDevice(*m_pApp));
    }
    void TearDown() override
    {
        if (m_pApp->m_pDevice)
            m_pApp->m_pDevice->ReleaseDevice();
        m_pApp.reset();
        CQvEModel::SuspendReleases(false);
        CQvETexture::CreateTable(0);
        g_tDeviceApp = SQvEDeviceApp{};
    }
    std::unique_ptr<CTestApp> m_pApp;
};

TEST_F(AppShellDeviceTest, RenderTargetsGetARandomUnitNoiseThatDestroyReleasesWithThePoolAndTheAnimationNames)
{
    CTestApp& app = *m_pApp;
    // A 2-D view narrower than the render targets takes its share of them.
    app.m_iWidth = 320;
    app.InitRenderTargets();
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    ASSERT_EQ(pool.m_uWidth, 640u);
    ASSERT_EQ(pool.m_uHeight, 480u);
    EXPECT_FLOAT_EQ(g_tDeviceApp.m_fScale2DX, 0.5f);
    EXPECT_FLOAT_EQ(g_tDeviceApp.m_fScale2DY, 1.0f);

    // One texel per 16 by 16 pixels; the shaders tile it 16 times across the targets.
    EXPECT_EQ(g_tDeviceApp.m_uNoiseWidth, 40u);
    EXPECT_EQ(g_tDeviceApp.m_uNoiseHeight, 30u);
    EXPECT_FLOAT_EQ(app.m_pDevice->m_fNoiseTiling[0], 16.0f);
    EXPECT_FLOAT_EQ(app.m_pDevice->m_fNoiseTiling[1], 16.0f);
    const CQvETextureResource* noise = g_tShaderGlobals.tNoise.m_pResource;
    ASSERT_NE(noise, nullptr);
    EXPECT_STREQ(g_tShaderGlobals.tNoise.GetName(), "noise");
    EXPECT_EQ(noise->m_uFlags & QV_TEXTURE_RENDER_TARGET_NEW, 0u);
    ASSERT_EQ(noise->m_arrDDSImage.count, QV_DDS_HEADER_BYTES + 40u * 30u * 4u);
    std::set<uint32_t> distinct;
    for (uint32_t i = 0; i < 40 * 30; ++i)
    {
        uint32_t argb = 0;
        std::memcpy(&argb, noise->m_arrDDSImage.data + QV_DDS_HEADER_BYTES + 4 * i, 4);
        distinct.insert(argb);
        auto unpack = [&](int shift) { return float((argb >> shift) & 0xFF) / 255.0f * 2.0f - 1.0f; };
        const float x = unpack(16), y = unpack(8), z = unpack(0);
        EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 1.0f, 0.02f) << "texel " << i;
    }
    EXPECT_GT(distinct.size(), 1000u) << "the directions are random";

    CQvERenderTargetHandle target;
    pool.GetRenderTarget(target, 64, 64, 0, 0, 0);
    target.Release();
    EXPECT_GT(pool.m_arrStoreables.size(), 1u);
    const int32_t id = CQvEAnimNameTable::GetId("Bip01 Pelvis");
    app.Destroy();
    EXPECT_EQ(pool.m_arrStoreables.size(), 1u) << "only the empty entry stays";
    EXPECT_TRUE(g_tShaderGlobals.tNoise.IsEmpty());
    EXPECT_STREQ(CQvEAnimNameTable::GetName(id).c_str(), "");
}

TEST_F(AppShellDeviceTest, RenderTargetsTakeThisDevicesSizeNotTheOneAnEarlierDeviceLeftInThePool)
{
    CTestApp& app = *m_pApp;
    // An earlier device of 64 by 48 (a test's GL device, or a reset) sized the pool, which outlives it.
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    pool.m_uWidth = 64;
    pool.m_uHeight = 48;
    app.InitRenderTargets();
    EXPECT_EQ(pool.m_uWidth, 640u);
    EXPECT_EQ(pool.m_uHeight, 480u);
    EXPECT_EQ(g_tDeviceApp.m_uNoiseWidth, 40u);
    EXPECT_EQ(g_tDeviceApp.m_uNoiseHeight, 30u);
    EXPECT_FLOAT_EQ(g_tDeviceApp.m_fScale2DX, 1.0f);
    EXPECT_FLOAT_EQ(g_tDeviceApp.m_fScale2DY, 1.0f);
    app.Destroy();
}

TEST_F(AppShellDeviceTest, ApplyWritesBackTheModeTheDeviceGot)
{
    CTestApp& app = *m_pApp;
    CQvEConfig config;
    config.m_bFullScreen = false;
    config.m_tResolution.m_iWidth = 800;
    config.m_tResolution.m_iHeight = 600;
    config.m_iAntialiasing = 3; // 8 samples wanted, the adapter has 0, 2 and 4
    config.m_iGamma = 100;
    EXPECT_TRUE(app.ApplyConfig(config, false));
    EXPECT_EQ(app.m_pDevice->m_tPresentParams.BackBufferWidth, 800u);
    EXPECT_EQ(app.m_pDevice->m_tPresentParams.MultiSampleType, 4);
    EXPECT_EQ(app.m_pDevice->m_tPresentParams.MultiSampleQuality, 1u);
    EXPECT_EQ(config.m_iAntialiasing, 2);
    EXPECT_EQ(config.m_tResolution.m_iWidth, 800);
    EXPECT_EQ(config.m_tResolution.m_iHeight, 600);
    EXPECT_EQ(app.m_iReleases, 1);

    // Only vertical synchronisation changed, windowed: no reset.
    config.m_bVSync = true;
    EXPECT_TRUE(app.ApplyConfig(config, false));
    EXPECT_EQ(app.m_iReleases, 1);
    EXPECT_EQ(app.m_pDevice->m_tPresentParams.PresentationInterval, plat::D3DPRESENT_INTERVAL_IMMEDIATE);
    // The texture flag forces the change.
    EXPECT_TRUE(app.ApplyConfig(config, true));
    EXPECT_EQ(app.m_iReleases, 2);
    EXPECT_EQ(app.m_pDevice->m_tPresentParams.PresentationInterval, plat::D3DPRESENT_INTERVAL_ONE);
}

TEST_F(AppShellDeviceTest, ALostDeviceIsRecoveredOnTheNextIdleTurns)
{
    CTestApp& app = *m_pApp;
    g_bAppActive = true;
    s_uTick = 1;
    plat::SimulateDeviceLost(app.m_pDevice->GetDevice());
    app.m_pDevice->m_bLost = true;
    int turns = 0;
    while (app.m_pDevice->m_bLost && turns < 5)
    {
        EXPECT_EQ(app.Idle(), 0);
        ++turns;
    }
    EXPECT_FALSE(app.m_pDevice->m_bLost);
    EXPECT_FALSE(app.m_bRestoring);
    EXPECT_FALSE(app.m_bDeviceObjectsLost);
    EXPECT_EQ(app.m_iReleases, 1);
    // Released once even when asked twice.
    app.OnLostDevice();
    app.OnLostDevice();
    EXPECT_EQ(app.m_iReleases, 2);
    // Frames are drawn again after the recovery.
    EXPECT_EQ(app.Idle(), 0);
    EXPECT_GT(app.m_iSteps, 0);
}

TEST_F(AppShellDeviceTest, AFullScreenDeactivationRecoversWithoutASecondRelease)
{
    CTestApp& app = *m_pApp;
    g_bAppActive = true;
    s_uTick = 1;
    app.m_bFullScreen = true;
    app.MsgProc(nullptr, plat::WM_ACTIVATE, plat::WA_INACTIVE, 0);
    EXPECT_TRUE(app.m_pDevice->m_bLost);
    EXPECT_TRUE(app.m_bRestoring);
    EXPECT_EQ(app.m_iReleases, 1);
    EXPECT_EQ(app.Idle(), 0);
    EXPECT_FALSE(app.m_pDevice->m_bLost);
    EXPECT_FALSE(app.m_bRestoring);
    EXPECT_FALSE(app.m_bDeviceObjectsLost);
    EXPECT_EQ(app.m_iReleases, 1);
}

// A device whose cooperative-level test always fails with one result and
// whose resets never succeed.
class CFailingDevice : public qvtest::CSpyDevice
{
public:
    CFailingDevice(plat::IDirect3DDevice9* inner, HRESULT result) : CSpyDevice(inner), m_hResult(result) {}
    HRESULT TestCooperativeLevel() override
    {
        ++m_iTests;
        return m_hResult;
    }
    HRESULT Reset(plat::D3DPRESENT_PARAMETERS*) override { return plat::D3DERR_DEVICELOST; }
    HRESULT m_hResult;
    int m_iTests = 0;
};

TEST_F(AppShellDeviceTest, RecoveryStartsOverAfterElevenFailedTests)
{
    for (HRESULT failure : {plat::D3DERR_DEVICELOST, static_cast<HRESULT>(0x88760827u) /* driver internal error */})
    {
        CTestApp& app = *m_pApp;
        g_bAppActive = true;
        s_uTick = 1;
        plat::IDirect3DDevice9* inner = app.m_pDevice->m_pDevice;
        CFailingDevice failing(inner, failure);
        app.m_pDevice->m_pDevice = &failing;
        app.m_pDevice->m_bLost = true;
        app.m_iReleases = 0;
        int turns = 0;
        while (app.m_bRestoring || turns == 0)
        {
            ASSERT_LT(turns, 20);
            EXPECT_EQ(app.Idle(), 0);
            ++turns;
        }
        EXPECT_EQ(failing.m_iTests, 11) << failure;
        // A lost device is tested once a turn; another failure is tested again at once.
        EXPECT_EQ(turns, failure == plat::D3DERR_DEVICELOST ? 11 : 1) << failure;
        EXPECT_EQ(app.m_iReleases, 1);
        // The next turn starts over with the release step.
        app.Idle();
        EXPECT_EQ(app.m_iReleases, 2);
        app.m_pDevice->m_pDevice = inner;
        app.m_bRestoring = false;
        app.m_bDeviceObjectsLost = false;
        app.m_pDevice->Reset(nullptr);
    }
}

// A device whose resets all fail, recording the sizes asked for.
class CUnresettableDevice : public qvtest::CSpyDevice
{
public:
    using CSpyDevice::CSpyDevice;
    HRESULT Reset(plat::D3DPRESENT_PARAMETERS* params) override
    {
        m_arrWidths.push_back(params ? params->BackBufferWidth : 0);
        return plat::D3DERR_DEVICELOST;
    }
    std::vector<UINT> m_arrWidths;
};

TEST_F(AppShellDeviceTest, AFailedModeChangeResetsOnceMoreIntoThePreviousMode)
{
    CTestApp& app = *m_pApp;
    plat::IDirect3DDevice9* inner = app.m_pDevice->m_pDevice;
    CUnresettableDevice failing(inner);
    app.m_pDevice->m_pDevice = &failing;
    EXPECT_FALSE(app.ChangeVideoMod(800, 600, 0, false, false, true));
    // The new mode, then exactly one return to the old one, which is reset although nothing seems to change.
    EXPECT_EQ(failing.m_arrWidths, (std::vector<UINT>{800, 640}));
    EXPECT_EQ(app.m_iWidth, 640);
    app.m_pDevice->m_pDevice = inner;
}

TEST_F(AppShellDeviceTest, WithoutVsyncATurnPresentsOneFrameThenSleepsToTheSimulation)
{
    CTestApp& app = *m_pApp;
    CQvERenderContext context;
    CQvECamera camera;
    context.SetCamera(&camera);
    CQvERenderContext* saved = g_pRenderContext;
    g_pRenderContext = &context;
    s_uTick = 1;
    s_uNow = 0;
    app.m_uClockBase = 0;
    g_uLastRenderDuration = 0;
    plat::ClearDeviceRecord(app.m_pDevice->GetDevice());
    s_arrSleeps.clear();
    EXPECT_EQ(app.Idle(), 0);
    const std::vector<plat::SDeviceRecord>* record = plat::GetDeviceRecord(app.m_pDevice->GetDevice());
    ASSERT_NE(record, nullptr);
    int presents = 0;
    for (const plat::SDeviceRecord& r : *record)
        presents += r.kind == plat::SDeviceRecord::Present ? 1 : 0;
    // One step of 16 ms ahead of a clock at a few ms: one frame, then a sleep to where real time meets the step.
    EXPECT_EQ(presents, 1);
    ASSERT_FALSE(s_arrSleeps.empty());
    EXPECT_GT(s_arrSleeps.front(), 0u);
    EXPECT_GE(s_uNow + g_uLastStepDuration, static_cast<DWORD>(app.m_fTime * 1000.0f));
    context.ClearCamera();
    g_pRenderContext = saved;
}

// Runs `body` in a forked child that an alarm ends after 30 s; its exit status, 1000 + the signal when killed.
template <class F> int InForkedChild(F body)
{
    const pid_t child = fork();
    if (child == 0)
    {
        alarm(30);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

TEST_F(AppShellDeviceTest, ARecoveryThatCannotSucceedEndsTheRunInsteadOfHanging)
{
    struct SCase
    {
        HRESULT test;    // what every cooperative-level test says
        DWORD msPerRead; // how fast the test's clock runs
    } cases[] = {
        {plat::D3DERR_DEVICENOTRESET, 1}, // ready for a reset, but every reset fails
        {plat::D3DERR_DEVICELOST, 1000},  // lost for good while the window is in front
    };
    for (const SCase& c : cases)
    {
        const int status = InForkedChild([&] {
            CTestApp& app = *m_pApp;
            g_bAppActive = true;
            s_uTick = c.msPerRead;
            CFailingDevice failing(app.m_pDevice->m_pDevice, c.test);
            app.m_pDevice->m_pDevice = &failing;
            app.m_pDevice->m_bLost = true;
            // The loop's turns: each returns, so messages and quit requests are handled in between.
            int turns = 0;
            while (!app.m_bQuit && turns < 1000)
            {
                app.Idle();
                ++turns;
            }
            return app.m_bQuit && app.m_iExitCode == 1 && turns > 1 ? 0 : 3;
        });
        EXPECT_EQ(status, 0) << std::hex << c.test;
    }
}

TEST_F(AppShellDeviceTest, GuiClippingScalesTheClipRegionToTheScissor)
{
    ASSERT_EQ(g_pQvED3DDevice, m_pApp->m_pDevice);
    g_pQvEUI->m_fScale[0] = 2.0f;
    g_pQvEUI->m_fScale[1] = 2.0f;
    Gwen::Renderer::Qvn renderer(m_pApp->m_pDevice->GetDevice());
    renderer.SetClipRegion(Gwen::Rect(10, 20, 100, 50));
    renderer.StartClip();
    plat::RECT scissor{};
    m_pApp->m_pDevice->GetDevice()->GetScissorRect(&scissor);
    EXPECT_EQ(scissor.left, 20);
    EXPECT_EQ(scissor.top, 40);
    EXPECT_EQ(scissor.right, 220);
    EXPECT_EQ(scissor.bottom, 140);
    EXPECT_EQ(m_pApp->m_pDevice->GetRenderState(plat::D3DRS_SCISSORTESTENABLE), static_cast<DWORD>(TRUE));
    renderer.EndClip();
    EXPECT_EQ(m_pApp->m_pDevice->GetRenderState(plat::D3DRS_SCISSORTESTENABLE), static_cast<DWORD>(FALSE));
    g_pQvEUI->m_fScale[0] = g_pQvEUI->m_fScale[1] = 1.0f;
}

TEST(AppShellVideoTest, ScreenMetricsGrowAlongTheLongerSide)
{
    struct SCase
    {
        int32_t w, h;
        bool fixed;
        float vw, vh, sx, sy;
    } cases[] = {
        {1280, 720, false, 1920.0f, 1080.0f, 2.0f / 3.0f, 2.0f / 3.0f},
        {1280, 1024, false, 1920.0f, 1536.0f, 2.0f / 3.0f, 1024.0f / 1080.0f},
        {1280, 1024, true, 1920.0f, 1080.0f, 2.0f / 3.0f, 1024.0f / 1080.0f},
        {2560, 1080, false, 2560.0f, 1080.0f, 4.0f / 3.0f, 1.0f},
    };
    for (const SCase& c : cases)
    {
        SQvnScreenMetrics m;
        m.m_bFixedVirtualSize = c.fixed;
        ComputeScreenMetrics(c.w, c.h, m);
        EXPECT_FLOAT_EQ(m.m_fVirtualWidth, c.vw) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(m.m_fVirtualHeight, c.vh) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(m.m_fScaleX, c.sx);
        EXPECT_FLOAT_EQ(m.m_fScaleY, c.sy);
        EXPECT_FLOAT_EQ(m.m_fInvScaleX, 1.0f / c.sx);
    }
}

TEST(AppShellVideoTest, SettingTables)
{
    const int32_t samples[] = {0, 2, 4, 8, 16, 0};
    for (int32_t setting = 0; setting < 6; ++setting)
        EXPECT_EQ(MultisampleFromSetting(setting), samples[setting]);
    EXPECT_EQ(AntialiasingFromMultisample(0), 0);
    EXPECT_EQ(AntialiasingFromMultisample(3), 1);
    EXPECT_EQ(AntialiasingFromMultisample(4), 2);
    EXPECT_EQ(AntialiasingFromMultisample(6), 2);
    EXPECT_EQ(AntialiasingFromMultisample(32), 4);
    EXPECT_EQ(AnisotropyFromSetting(2), 2);
    EXPECT_EQ(AnisotropyFromSetting(3), 4);
    EXPECT_EQ(AnisotropyFromSetting(4), 1);
}

} // namespace

namespace {

// A lock folder of its own for one test: the runtime folder points there.
class CLockFolder
{
public:
    CLockFolder()
    {
        char pattern[] = "/tmp/qvlock-XXXXXX";
        if (mkdtemp(pattern))
            m_folder = pattern;
        m_pRuntime.emplace("XDG_RUNTIME_DIR", m_folder.c_str());
    }
    ~CLockFolder()
    {
        m_pRuntime.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    std::filesystem::path m_folder;

private:
    std::optional<ScopedEnv> m_pRuntime;
};

// A forked copy of this test that takes the lock of `name` as the program's
// start does and then waits to be killed; the lock's answer comes back first.
struct SLockingCopy
{
    explicit SLockingCopy(const char* name)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            close(ready[0]);
            const char found = FindRunningProcess(name, plat::GetCurrentProcessId()) == -1 ? 'y' : 'n';
            if (write(ready[1], &found, 1) != 1)
                _exit(1);
            for (;;)
                pause();
        }
        close(ready[1]);
        if (read(ready[0], &m_cAnswer, 1) != 1)
            m_cAnswer = 0;
        close(ready[0]);
    }
    ~SLockingCopy() { End(); }
    void End()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }
    pid_t m_pid = -1;
    char m_cAnswer = 0; // 'y': it took the lock
};

TEST(AppShellEntryTest, TheLockNamesItsHolderWhateverTheNamesCaseAndIsFreeOnceTheHolderDies)
{
    CLockFolder folder;
    ASSERT_FALSE(folder.m_folder.empty());
    ASSERT_EQ(plat::InstanceLockFolder(), folder.m_folder.string() + "/");
    const DWORD self = plat::GetCurrentProcessId();
    SLockingCopy first("Qvsister.exe");
    ASSERT_EQ(first.m_cAnswer, 'y');
    // "X.exe" and "X" are one program, in any case; the id to skip is never counted.
    for (const char* name : {"Qvsister.exe", "QVSISTER.EXE", "qvsister"})
        EXPECT_EQ(FindRunningProcess(name, self), first.m_pid) << name;
    EXPECT_EQ(FindRunningProcess("Qvsister.exe", static_cast<DWORD>(first.m_pid)), -1);
    EXPECT_EQ(FindRunningProcess("Qvsist.exe", static_cast<DWORD>(first.m_pid)), -1) << "another name, another lock";
    std::ifstream holder(folder.m_folder / "qvsister.lock");
    DWORD written = 0;
    holder >> written;
    EXPECT_EQ(written, static_cast<DWORD>(first.m_pid));

    // Killed outright, the holder lets go: the next start takes the lock at once, and keeps it.
    first.End();
    EXPECT_EQ(FindRunningProcess("Qvsister.exe", self), -1);
    EXPECT_EQ(FindRunningProcess("Qvsister.exe", self), -1) << "this process's own lock is not another copy";
    const int other = open((folder.m_folder / "qvsister.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "the lock is held";
    close(other);
    std::ifstream now(folder.m_folder / "qvsister.lock");
    now >> written;
    EXPECT_EQ(written, self);
}

TEST(AppShellEntryTest, TheLockLivesInTheRuntimeFolderElseInTheCacheFolder)
{
    CLockFolder folder;
    EXPECT_EQ(plat::InstanceLockFolder(), folder.m_folder.string() + "/");
    const std::string cache = (folder.m_folder / "cache").string();
    ScopedEnv cacheHome("XDG_CACHE_HOME", cache.c_str());
    for (const char* runtime : {static_cast<const char*>(nullptr), "", "relative/run", "/no/such/folder"})
    {
        ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(plat::InstanceLockFolder(), cache + "/qvendo/") << (runtime ? runtime : "(unset)");
    }
    // A lock file that cannot be made holds nothing back: the start goes on.
    DWORD holder = 7;
    EXPECT_EQ(plat::TakeInstanceLock((folder.m_folder / "missing" / "x.lock").string(), &holder),
              plat::EInstanceLock::Unavailable);
    EXPECT_EQ(holder, 0u);
}

} // namespace

namespace {

TEST(AppShellCreateTest, FontsLoadOncePerNameFromTheirImageFiles)
{
    CPackageFixture fixture;
    fixture.Dir().Write("Textures/Fonts/Titles20.dds", "x");
    fixture.Dir().Write("Textures/Fonts/titles20.TGA", "x");
    fixture.Dir().Write("Textures/Fonts/Small10.tga", "x");
    fixture.Dir().Write("Textures/Fonts/readme.txt", "x");
    fixture.Dir().Write("Textures/Fonts/Big30.png", "x");
    CTestApp app;
    EXPECT_EQ(app.LoadFonts("Textures\\Fonts\\"), 2);
    ASSERT_EQ(app.m_arrFonts.count, 2u);
    EXPECT_NE(app.GetFont("TITLES20"), nullptr);
    EXPECT_EQ(app.GetFont("titles20"), app.GetFont("Titles20"));
    EXPECT_NE(app.GetFont("small10"), nullptr);
    EXPECT_EQ(app.GetFont("big30"), nullptr);
    // Loading the folder again adds nothing.
    EXPECT_EQ(app.LoadFonts("Textures\\Fonts\\"), 0);
    app.ClearFonts();
    EXPECT_EQ(app.m_arrFonts.count, 0u);
    EXPECT_EQ(app.GetFont("small10"), nullptr);
}

TEST(AppShellCreateTest, TextTablesLoadFromTheTextFolderWithoutTheirBinSuffix)
{
    CPackageFixture fixture;
    fixture.Dir().Write("Text/TranslateTable.ES", "KEY_APP_ONE \"uno\"\n");
    fixture.Dir().Write("Text/TranslateTable2.ES.bin", "KEY_APP_TWO \"dos\"\n");
    fixture.Dir().Write("Text/TranslateTable2.ES", "KEY_APP_TWO \"dos\"\n");
    CTestApp app;
    app.m_sTextFolder = "Text\\";
    app.LoadTextTables();
    EXPECT_STREQ(Translate("KEY_APP_ONE"), "uno");
    EXPECT_STREQ(Translate("KEY_APP_TWO"), "dos");
}

} // namespace

namespace {

TEST(AppShellLoadingViewTest, TheBallSitsInTheLowerLeftCornerOrTheLoadingElements)
{
    const plat::D3DVIEWPORT9 corner = BallViewport(1280, 720, nullptr);
    EXPECT_EQ(corner.X, 0u);
    EXPECT_EQ(corner.Y, 656u);
    EXPECT_EQ(corner.Width, 64u);
    EXPECT_EQ(corner.Height, 64u);
    EXPECT_EQ(corner.MinZ, 0.0f);
    EXPECT_EQ(corner.MaxZ, 1.0f);
    // The square's side is truncated: 5 % of 1366 is 68.3.
    EXPECT_EQ(BallViewport(1366, 768, nullptr).Width, 68u);
    const int32_t element[3] = {100, 200, 80};
    const plat::D3DVIEWPORT9 inElement = BallViewport(1280, 720, element);
    EXPECT_EQ(inElement.X, 100u);
    EXPECT_EQ(inElement.Y, 216u);
}

} // namespace

namespace {

// The kinds of what the device recorded since the last clear of its record.
std::string Recorded(plat::IDirect3DDevice9* device)
{
    std::string kinds;
    for (const plat::SDeviceRecord& r : *plat::GetDeviceRecord(device))
        kinds += r.kind == plat::SDeviceRecord::Clear ? "C" : r.kind == plat::SDeviceRecord::Present ? "P" : "D";
    return kinds;
}

TEST(AppShellLoadingViewDeviceTest, ClearsDrawsThePictureAndPresentsOnce)
{
    SAppEndUndone undone;
    CQvendoApp app("Test", nullptr, "/NOTRACE");
    ASSERT_TRUE(MakeNullDevice(app));
    plat::IDirect3DDevice9* device = app.m_pDevice->GetDevice();
    // Without a scene: only cleared and presented.
    plat::ClearDeviceRecord(device);
    app.OnLoadingFrame(0.0f);
    EXPECT_EQ(Recorded(device), "CP");
    const std::vector<plat::SDeviceRecord>& record = *plat::GetDeviceRecord(device);
    EXPECT_EQ(record[0].args[1], 0) << "cleared to colour 0";

    // With a scene: the picture is drawn between the clear and the present.
    app.m_pScene = new CQvEScene;
    plat::ClearDeviceRecord(device);
    app.OnLoadingFrame(0.0f);
    const std::string drawn = Recorded(device);
    EXPECT_EQ(drawn, "CDP");
    EXPECT_FALSE(app.m_pDevice->m_bInScene);
    app.Destroy();
}

TEST(AppShellLoadingViewDeviceTest, TheSimulatorsViewDrawsTheTurningBallOverTheLastFrameWithoutTheDepthTest)
{
    SAppEndUndone undone;
    CTempFolder data;
    SQomMesh ball;
    ball.key = "MOD_Soccer_Ball";
    ball.positions = {{-0.1f, -0.1f, 0}, {0.1f, -0.1f, 0}, {0, 0.1f, 0}};
    ball.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    ball.uv0 = {{0, 0}, {1, 0}, {0, 1}};
    ball.indices = {0, 1, 2};
    ball.groups = {{3, 0, 3, "plain"}};
    data.Write("Models/Soccer_Ball.qom", WriteQom(8, {ball}, {}));
    CQvEModel::CreateCache();
    SetModelDataRoot((data.Program() + "\\").c_str());

    CQvendoApp app("Test", nullptr, "/NOTRACE");
    ASSERT_TRUE(MakeNullDevice(app));
    app.m_pScene = new CQvEScene;
    app.m_pCamera = new CQvECamera;
    CQvnMain main;
    main.m_sCurrentScreen = "Scr_Simulador";
    g_pQvnMain = &main;
    plat::IDirect3DDevice9* device = app.m_pDevice->GetDevice();
    app.m_pDevice->SetRenderState(plat::D3DRS_ZENABLE, TRUE);
    plat::ClearDeviceRecord(device);
    app.OnLoadingFrame(0.0f);
    g_pQvnMain = nullptr;
    EXPECT_EQ(Recorded(device), "DP") << "no clear: the ball goes over the last frame";
    EXPECT_EQ(app.m_pDevice->GetRenderState(plat::D3DRS_ZENABLE), static_cast<DWORD>(TRUE));
    delete app.m_pCamera;
    app.m_pCamera = nullptr;
    app.Destroy();
    CQvEModel::PurgeCache(true);
    SetModelDataRoot("");
}

} // namespace

TEST(AppShellEndTest, TheGameEndDeletesTheScriptHostTheDefaultStaffAndEveryAnimationHandler)
{
    // The game's end also frees the queues of the script classes for good: it ends
    // in a process of its own, so that the suites after it can still start a host.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            g_pLuaVM = new CLuaVM;
            QvnAnim::RegisterHandler(nullptr, QvnAnim::CQvnAnimSequencerLoop::Create());
            QvnAnim::RegisterHandler(nullptr, QvnAnim::CQvnAnimSequencerLoop::Create());
            if (QvnAnim::GetHandlerCount() != 2u || !CQvnEmpleadoEquipoTecnico::GetDefault() ||
                !CQvnEmpleadoEquipoMedico::GetDefault())
                std::_Exit(2);
            CQvendoApp app("Test", nullptr, "/NOTRACE");
            app.EndApp(&app);
            int failed = 0;
            auto check = [&failed](bool ok, const char* what) {
                if (!ok)
                {
                    std::fprintf(stderr, "not so: %s\n", what);
                    ++failed;
                }
            };
            check(g_pLuaVM == nullptr, "the script host is deleted");
            check(CQvnEmpleadoEquipoTecnico::s_pDefault == nullptr, "the default coach is deleted");
            check(CQvnEmpleadoPreparadorFisico::s_pDefault == nullptr, "the default fitness coach is deleted");
            check(CQvnEmpleadoEquipoMedico::s_pDefault == nullptr, "the default doctor is deleted");
            // Asked again, a default is made again.
            check(CQvnEmpleadoEquipoMedico::GetDefault()->GetSubtipo() == E_TIPO_EQUIPO_MEDICO_JERARQUIA,
                  "a default is made again");
            check(QvnAnim::GetHandlerCount() == 0u, "every animation handler is deleted");
            std::fflush(stderr);
            std::_Exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {
// An object that tells when it goes.
struct CPooledObject : CQvEGenericObject
{
    bool* m_pGone = nullptr;
    ~CPooledObject() override { *m_pGone = true; }
};
} // namespace

// A match's stadium waits in its type's free pool once the match has unloaded (the program's end at full time):
// left to the end of the process, it released its shader's textures into the texture table that the process
// had already destroyed, and the heap broke. The application's end deletes what the pools hold while the
// tables and the device exist; a resource type's pool is left to the resources' own end.
TEST(AppShellEndTest, TheApplicationsEndDeletesWhatWaitsInTheTypesFreePools)
{
    SAppEndUndone undone;
    bool gone = false, resourceGone = false;
    auto* desc = new CQvEObjectDesc;
    auto* resources = new CQvEObjectDesc;
    resources->m_uFlags |= 0x1;
    auto* object = new CPooledObject;
    object->m_pGone = &gone;
    object->m_iType = CQvEObjectDesc::AppendType(desc);
    desc->m_arrFreePool.Append(object);
    auto* resource = new CPooledObject;
    resource->m_pGone = &resourceGone;
    resource->m_iType = CQvEObjectDesc::AppendType(resources);
    resources->m_arrFreePool.Append(resource);
    {
        CQvendoApp app("Test", nullptr, "/NOTRACE");
        ASSERT_TRUE(MakeNullDevice(app));
        app.Destroy();
    }
    EXPECT_TRUE(gone);
    EXPECT_EQ(desc->m_arrFreePool.count, 0u);
    EXPECT_FALSE(resourceGone);
    resources->m_arrFreePool.SetCount(0);
    delete resource;
}

// The texture workers leave the first processor to the main thread; one processor builds on the caller.
TEST(AppShellStartTest, TextureWorkersTakeEveryProcessorButTheFirst)
{
    const int32_t online = static_cast<int32_t>(std::thread::hardware_concurrency());
    struct SProcessorsBack
    {
        ~SProcessorsBack() { CQvEThreadPool::SetProcessorCount(0); }
    } back;
    CQvEThreadPool::SetProcessorCount(1);
    EXPECT_EQ(CQvnApplication::TextureWorkerCount(), 0u);
    if (online >= 4)
    {
        CQvEThreadPool::SetProcessorCount(4);
        EXPECT_EQ(CQvnApplication::TextureWorkerCount(), 3u);
    }
}

// The application's end destroys every texture record, with the handles that others still hold: a handle let
// go, copied or loaded afterwards (the screens and the interface end after the application) reads nothing of
// the record it had, and the table takes records again once it is made anew.
TEST(AppShellEndTest, TheApplicationsEndDestroysTheTextureTableAndHandlesLeftOverDoNothing)
{
    CQvETexture::CreateTable(0);
    CQvETexture held, copied;
    {
        SAppEndUndone undone;
        {
            CQvendoApp app("Test", nullptr, "/NOTRACE");
            ASSERT_TRUE(MakeNullDevice(app));
            app.InitRenderTargets();
            held.Load("LeftOver", 0);
            copied = held;
            CQvETexture::GetLock().LockWrite();
            const uint32_t before = CQvETexture::GetRecords().count;
            CQvETexture::GetLock().UnlockWrite();
            ASSERT_GE(before, 2u) << "the noise and the held texture";
            app.Destroy();
            CQvETexture::GetLock().LockWrite();
            EXPECT_EQ(CQvETexture::GetRecords().count, 0u);
            CQvETexture::GetLock().UnlockWrite();
            EXPECT_EQ(CQvETexture::GetTotalMemory(), 0.0);
        }
        // Each of these read a deleted record before (the address sanitizer's heap-use-after-free).
        CQvETexture copy(held);
        EXPECT_TRUE(copy.IsEmpty());
        copied = held;
        EXPECT_TRUE(copied.IsEmpty());
        held.Load("Other", 0);
        EXPECT_TRUE(held.IsEmpty());
        CQvETexture fresh;
        fresh.Load("Fresh", 0);
        EXPECT_TRUE(fresh.IsEmpty()) << "no record is made into a destroyed table";
    }
    CQvETexture again;
    again.Load("Again", 0);
    EXPECT_FALSE(again.IsEmpty());
    again.Release();
}
