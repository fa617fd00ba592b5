#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/InputEngine.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/ScriptedInput.h"
#include "support/TraceCapture.h"

using namespace plat;
using Dev = CScriptedInput;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class InputEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetInputSystem(&world);
        world.SetForegroundWindow(window);
        world.SetFocusWindow(window);
        world.SetTime(1000);
    }

    void TearDown() override
    {
        engine.reset();
        SetInputSystem(nullptr);
    }

    void Start(bool alwaysActive = false, bool gamepadSearch = true)
    {
        engine = std::make_unique<CInputEngine>();
        engine->m_bGamepadSearch = gamepadSearch;
        ASSERT_EQ(engine->Init(nullptr, window, alwaysActive), S_OK);
        engine->m_bGamepadSearch = false;
        engine->SetDeadZone(0.25f);
        engine->m_bDigitalAxes = false;
        engine->m_fVirtualAxisRepeat = 0.2f;
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            engine->FrameMove(kStep);
    }

    BYTE Key(int k) const { return engine->GetKeyboardState()[k]; }

    CTraceCapture trace;
    Dev world;
    int windowObject = 0;
    void* window = &windowObject;
    int otherWindowObject = 0;
    void* otherWindow = &otherWindowObject;
    std::unique_ptr<CInputEngine> engine;
};

TEST_F(InputEngineTest, KeysAndButtonsKeepTheirReleaseMarkForOneFrame)
{
    Start();
    // One row per frame: what is held, then what the engine reads.
    struct Frame
    {
        bool held;
        BYTE state;
        bool down, released;
    };
    const Frame frames[] = {{true, 0x80, true, false},
                            {true, 0x80, true, false},
                            {true, 0x80, true, false},
                            {false, 0x10, false, true},
                            {false, 0x00, false, false}};
    for (const Frame& f : frames)
    {
        world.SetKey(DIK_A, f.held);
        world.SetMouseButton(1, f.held);
        Step();
        EXPECT_EQ(Key(DIK_A), f.state);
        EXPECT_EQ(engine->IsKeyDown(DIK_A), f.down);
        EXPECT_EQ(engine->IsKeyReleased(DIK_A), f.released);
        EXPECT_EQ(engine->GetMouseCurrent()->rgbButtons[1], f.state);
    }
    // Codes outside the table are never down.
    EXPECT_FALSE(engine->IsKeyDown(-1));
    EXPECT_FALSE(engine->IsKeyDown(256));
    EXPECT_FALSE(engine->IsKeyReleased(1000));
}

TEST_F(InputEngineTest, InactiveWindowReadsNothingAndLeavesNoReleaseMark)
{
    Start();
    world.SetKey(DIK_A, true);
    world.SetMouseButton(0, true);
    Step();
    EXPECT_TRUE(world.IsAcquired(Dev::DEV_KEYBOARD));
    ASSERT_EQ(Key(DIK_A), 0x80);

    world.SetForegroundWindow(otherWindow);
    Step();
    EXPECT_FALSE(engine->IsActive());
    EXPECT_FALSE(world.IsAcquired(Dev::DEV_KEYBOARD));
    EXPECT_FALSE(world.IsAcquired(Dev::DEV_MOUSE));
    EXPECT_EQ(Key(DIK_A), 0);
    EXPECT_EQ(engine->GetMouseCurrent()->rgbButtons[0], 0);

    // Let go while away: back in front, no release mark.
    world.SetKey(DIK_A, false);
    world.SetMouseButton(0, false);
    world.SetForegroundWindow(window);
    Step();
    EXPECT_TRUE(world.IsAcquired(Dev::DEV_KEYBOARD));
    EXPECT_EQ(Key(DIK_A), 0);
    EXPECT_EQ(engine->GetMouseCurrent()->rgbButtons[0], 0);
}

TEST_F(InputEngineTest, AlwaysActiveEngineReadsKeysButOnlyReportsThemWithFocus)
{
    Start(true);
    world.SetForegroundWindow(otherWindow);
    world.SetFocusWindow(otherWindow);
    world.SetKey(DIK_S, true);
    Step();
    EXPECT_TRUE(engine->IsActive());
    EXPECT_FALSE(engine->IsWindowFocused());
    EXPECT_FALSE(engine->IsKeyDown(DIK_S));
    int key = -1;
    EXPECT_TRUE(engine->GetAnyKey(&key));
    EXPECT_EQ(key, DIK_S);
    world.SetFocusWindow(window);
    EXPECT_TRUE(engine->IsKeyDown(DIK_S));
}

TEST_F(InputEngineTest, MouseAxesAndWheel)
{
    Start();
    const int x = engine->DefineMouseAxis(1, false);
    const int y = engine->DefineMouseAxis(CInputEngine::KIND_MOUSE_AXIS | 2, true);
    const int wheel = engine->DefineMouseAxis(3, false);
    EXPECT_EQ(engine->DefineMouseAxis(3, false), wheel);
    struct Case
    {
        LONG dx, dy, wheel;
        int32_t rawX, rawY, rawWheel;
    };
    const Case cases[] = {
        {5, -7, 120, 5, 7, 120}, {0, 0, 128, 0, 0, 128}, {0, 0, -128, 0, 0, -128},    {0, 0, 129, 0, 0, 0},
        {0, 0, -129, 0, 0, 0},   {0, 0, 240, 0, 0, 0},   {-300, 10, 0, -300, -10, 0},
    };
    for (const Case& c : cases)
    {
        world.MoveMouse(c.dx, c.dy, c.wheel);
        Step();
        EXPECT_EQ(engine->GetAxis(x).m_iRaw, c.rawX);
        EXPECT_EQ(engine->GetAxis(y).m_iRaw, c.rawY);
        EXPECT_EQ(engine->GetAxis(wheel).m_iRaw, c.rawWheel) << c.wheel;
        EXPECT_FLOAT_EQ(engine->GetAxis(wheel).m_fValue, c.rawWheel / 63.0f);
    }
    // Movement since the last read is gone after it.
    Step();
    EXPECT_EQ(engine->GetAxis(x).m_iRaw, 0);
}

TEST_F(InputEngineTest, ControllerAxesApplyDeadZoneResponseAndInversion)
{
    world.PlugController("Pad", 12, 8);
    Start();
    EXPECT_EQ(world.RangeMin(), -63);
    EXPECT_EQ(world.RangeMax(), 63);
    EXPECT_EQ(world.RangedAxes(), 8);
    Step(); // the first poll finds the device unacquired

    struct Case
    {
        uint32_t axis;
        LONG DIJOYSTATE2::*field;
        LONG value;
        bool digital;
        float deadZone;
        int32_t raw;
    };
    const Case cases[] = {
        {1, &DIJOYSTATE2::lX, 14, false, 0.25f, 0},
        {1, &DIJOYSTATE2::lX, 15, false, 0.25f, 0},
        {1, &DIJOYSTATE2::lX, 39, false, 0.25f, 31},
        {1, &DIJOYSTATE2::lX, 63, false, 0.25f, 63},
        {1, &DIJOYSTATE2::lX, -39, false, 0.25f, -31},
        {1, &DIJOYSTATE2::lX, 15, true, 0.25f, 63},
        {1, &DIJOYSTATE2::lX, 14, true, 0.25f, 0},
        {1, &DIJOYSTATE2::lX, 17, true, 0.3f, 0},
        {1, &DIJOYSTATE2::lX, 18, true, 0.3f, 63},
        {2, &DIJOYSTATE2::lY, 63, false, 0.25f, -63},
        {3, &DIJOYSTATE2::lZ, 63, false, 0.25f, 63},
        {4, &DIJOYSTATE2::lRx, 63, false, 0.25f, 0}, // slider 0, not X rotation
        {6, &DIJOYSTATE2::lRx, 63, false, 0.25f, -63},
        {7, &DIJOYSTATE2::lRy, 63, false, 0.25f, 63},
        {8, &DIJOYSTATE2::lRz, -63, false, 0.25f, 63},
        {0, &DIJOYSTATE2::lX, 63, false, 0.25f, 0},
        {9, &DIJOYSTATE2::lX, 63, false, 0.25f, 0},
    };
    for (const Case& c : cases)
    {
        engine->ResetBindings();
        const int a = engine->DefineJoystickAxis(c.axis, false);
        engine->m_bDigitalAxes = c.digital;
        engine->SetDeadZone(c.deadZone);
        world.Controller() = DIJOYSTATE2();
        world.Controller().*c.field = c.value;
        Step();
        EXPECT_EQ(engine->GetAxis(a).m_iRaw, c.raw) << "axis " << c.axis << " value " << c.value;
    }
    // Sliders read as axes 4 and 5.
    engine->ResetBindings();
    const int s0 = engine->DefineJoystickAxis(4, false);
    const int s1 = engine->DefineJoystickAxis(5, true);
    world.Controller() = DIJOYSTATE2();
    world.Controller().rglSlider[0] = 63;
    world.Controller().rglSlider[1] = 63;
    Step();
    EXPECT_EQ(engine->GetAxis(s0).m_iRaw, -63);
    EXPECT_EQ(engine->GetAxis(s1).m_iRaw, 63); // inverted twice

    const float deadZones[][2] = {{0.1f, 0.2f}, {1.0f, 0.9f}, {0.25f, 0.25f}, {-5.0f, 0.2f}};
    for (const auto& d : deadZones)
    {
        engine->SetDeadZone(d[0]);
        EXPECT_FLOAT_EQ(engine->GetDeadZone(), d[1]);
    }
}

TEST_F(InputEngineTest, DefinitionsShareEqualAxesAndStopAtTheirLimits)
{
    Start();
    const int a = engine->DefineKeyAxis(DIK_LEFT, DIK_RIGHT, false);
    EXPECT_EQ(engine->DefineKeyAxis(DIK_LEFT, DIK_RIGHT, false), a);
    EXPECT_NE(engine->DefineKeyAxis(DIK_LEFT, DIK_RIGHT, true), a);
    const int b = engine->DefineKeyButton(DIK_RETURN);
    EXPECT_NE(engine->DefineKeyButton(DIK_RETURN), b);

    struct Case
    {
        const char* what;
        int (*define)(CInputEngine&, int i);
        int limit;
        const char* message;
    };
    const Case cases[] = {
        {"buttons", [](CInputEngine& e, int i) { return e.DefineKeyButton(i); }, 32,
         "#![QVINPUT] Se han definido demasiados botones"},
        {"key axes", [](CInputEngine& e, int i) { return e.DefineKeyAxis(i, i + 1, false); }, 16,
         "#![QVINPUT] Se han definido demasiados ejes"},
        {"controller axes", [](CInputEngine& e, int i) { return e.DefineJoystickAxis(i, false); }, 16,
         "#![QVINPUT] Se han definido demasiados ejes"},
        {"mouse axes", [](CInputEngine& e, int i) { return e.DefineMouseAxis(i, false); }, 16,
         "#![QVINPUT--DefineMouseAxis] Se han definido demasiados ejes"},
        {"virtual buttons", [](CInputEngine& e, int i) { return e.DefineVirtualButton(true, {i}); }, 32,
         "#![QVINPUT] Se han definido demasiados botones virtuales"},
        {"virtual axes", [](CInputEngine& e, int i) { return e.DefineVirtualAxis(true, {i}); }, 16,
         "#![QVINPUT] Se han definido demasiados ejes virtuales"},
        {"five sources",
         [](CInputEngine& e, int i) {
             return i == 0 ? e.DefineVirtualButton(false, {0, 1, 2, 3, 4}) : -1;
         },
         0, "#![QVINPUT] Demasiados controles en virtual"},
    };
    for (const Case& c : cases)
    {
        engine->ResetBindings();
        for (int i = 0; i < c.limit; ++i)
            EXPECT_EQ(c.define(*engine, i), i) << c.what;
        EXPECT_EQ(c.define(*engine, c.limit), -1) << c.what;
        EXPECT_TRUE(trace.Contains(c.message)) << c.what;
    }
}

TEST_F(InputEngineTest, VirtualButtonsTakeTheLastPressedSourceAndReportReleases)
{
    world.PlugController("Pad", 8, 2);
    Start();
    const int key = engine->DefineKeyButton(DIK_RETURN);
    const int pad = engine->DefineJoystickButton(6);
    const int click = engine->DefineMouseButton(0);
    const int accept = engine->DefineVirtualButton(true, {key, pad});
    const int clickV = engine->DefineVirtualButton(true, {click});
    // Sources that name no button read as up.
    const int broken = engine->DefineVirtualButton(false, {40, -7});
    Step();

    world.SetKey(DIK_RETURN, true);
    world.SetControllerButton(6, true);
    world.SetMouseButton(0, true);
    Step();
    EXPECT_TRUE(engine->GetVirtualButton(accept).m_bDown);
    EXPECT_EQ(engine->GetVirtualButton(accept).m_iSource, CInputEngine::SOURCE_JOYSTICK);
    EXPECT_EQ(engine->GetVirtualButton(clickV).m_iSource, CInputEngine::SOURCE_MOUSE);
    EXPECT_FALSE(engine->GetVirtualButton(broken).m_bDown);
    world.SetControllerButton(6, false);
    Step();
    EXPECT_EQ(engine->GetVirtualButton(accept).m_iSource, CInputEngine::SOURCE_KEYBOARD);

    // With the largest threshold a held button never repeats and every
    // release is a short press.
    for (int i = 0; i < 100; ++i)
    {
        Step();
        EXPECT_EQ(engine->GetVirtualButton(accept).m_iState, CInputEngine::STATE_HELD);
    }
    world.SetKey(DIK_RETURN, false);
    Step();
    EXPECT_EQ(engine->GetVirtualButton(accept).m_iState, CInputEngine::STATE_RELEASED);
    EXPECT_EQ(engine->GetVirtualButton(accept).m_iSource, CInputEngine::SOURCE_NONE);
    Step();
    EXPECT_EQ(engine->GetVirtualButton(accept).m_iState, CInputEngine::STATE_IDLE);

    // A finite threshold repeats, and a release after a long hold is no press.
    engine->m_fVirtualButtonRepeat = 0.06f;
    world.SetKey(DIK_RETURN, true);
    std::vector<int> states;
    for (int i = 0; i < 9; ++i)
    {
        Step();
        states.push_back(engine->GetVirtualButton(accept).m_iState);
    }
    EXPECT_EQ(states, (std::vector<int>{1, 1, 1, 5, 1, 1, 1, 5, 1}));
    world.SetKey(DIK_RETURN, false);
    Step();
    EXPECT_EQ(engine->GetVirtualButton(accept).m_iState, CInputEngine::STATE_IDLE);

    // Indices that name no entry give an idle entry.
    EXPECT_EQ(engine->GetVirtualButton(99).m_iState, CInputEngine::STATE_IDLE);
    EXPECT_EQ(engine->GetVirtualButton(-1).m_aButtons[0], -1);
    EXPECT_FALSE(engine->GetButton(77).m_bDown);
}

TEST_F(InputEngineTest, VirtualAxisRepeatsEveryThirteenFramesAndReleases)
{
    Start();
    const int keys = engine->DefineKeyAxis(DIK_LEFT, DIK_RIGHT, false);
    const int dir = engine->DefineVirtualAxis(true, {keys});
    std::vector<int> repeats;
    world.SetKey(DIK_RIGHT, true);
    for (int frame = 1; frame <= 40; ++frame)
    {
        Step();
        const int state = engine->GetVirtualAxis(dir).m_iState;
        if (state == CInputEngine::STATE_REPEAT)
            repeats.push_back(frame);
        else
            EXPECT_EQ(state, CInputEngine::STATE_HELD) << frame;
    }
    EXPECT_EQ(repeats, (std::vector<int>{13, 26, 39}));
    world.SetKey(DIK_RIGHT, false);
    Step();
    EXPECT_EQ(engine->GetVirtualAxis(dir).m_iState, CInputEngine::STATE_IDLE); // long hold

    struct Tap
    {
        BYTE key;
        int frames;
        int held, released;
    };
    const Tap taps[] = {{DIK_RIGHT, 3, 1, 3}, {DIK_LEFT, 3, 2, 4}, {DIK_LEFT, 13, 6, 0}};
    for (const Tap& t : taps)
    {
        world.SetKey(t.key, true);
        Step(t.frames);
        EXPECT_EQ(engine->GetVirtualAxis(dir).m_iState, t.held);
        world.SetKey(t.key, false);
        Step();
        EXPECT_EQ(engine->GetVirtualAxis(dir).m_iState, t.released);
        Step();
        EXPECT_EQ(engine->GetVirtualAxis(dir).m_iState, CInputEngine::STATE_IDLE);
    }
}

TEST_F(InputEngineTest, VirtualAxisTakesTheStrongestSourceFirstOnTies)
{
    world.PlugController("Pad", 8, 2);
    Start();
    Step();
    const int keys = engine->DefineKeyAxis(DIK_LEFT, DIK_RIGHT, false);
    const int stick = engine->DefineJoystickAxis(1, false);
    const int keyFirst = engine->DefineVirtualAxis(false, {keys, stick});
    const int stickFirst = engine->DefineVirtualAxis(false, {stick, keys});
    const int ghost = engine->DefineVirtualAxis(false, {12, 3});

    struct Case
    {
        bool right;
        LONG stickValue;
        int32_t raw;
        int32_t keyFirstSource, stickFirstSource;
    };
    const Case cases[] = {
        {false, 0, 0, -1, -1},   {true, 63, 63, 1, 2}, {true, -63, 63, 1, 2}, // equal magnitude: the first listed
        {false, -39, -31, 2, 2}, {true, 39, 63, 1, 1},
    };
    for (const Case& c : cases)
    {
        world.SetKey(DIK_RIGHT, c.right);
        world.Controller().lX = c.stickValue;
        Step();
        EXPECT_EQ(engine->GetVirtualAxis(keyFirst).m_iSource, c.keyFirstSource) << c.stickValue;
        EXPECT_EQ(engine->GetVirtualAxis(stickFirst).m_iSource, c.stickFirstSource) << c.stickValue;
        EXPECT_EQ(std::abs(engine->GetVirtualAxis(keyFirst).m_iRaw), std::abs(c.raw)) << c.stickValue;
    }
    EXPECT_EQ(engine->GetVirtualAxis(ghost).m_iRaw, 0);
    EXPECT_EQ(engine->GetVirtualAxis(ghost).m_iSource, -1);
}

TEST_F(InputEngineTest, KeyComboFiresOnTheFrameTheLastKeyGoesDown)
{
    Start();
    const int ctrlS[] = {DIK_LCONTROL, DIK_S};
    struct Frame
    {
        bool ctrl, s, combo;
    };
    const Frame frames[] = {{true, false, false}, {true, true, true},   {true, true, false},
                            {true, true, false},  {false, true, false}, {true, true, true}};
    for (const Frame& f : frames)
    {
        world.SetKey(DIK_LCONTROL, f.ctrl);
        world.SetKey(DIK_S, f.s);
        Step();
        EXPECT_EQ(engine->IsKeyComboPressed(ctrlS, 2), f.combo);
    }
    EXPECT_FALSE(engine->IsKeyComboPressed(ctrlS, 0));
    EXPECT_FALSE(engine->IsKeyComboPressed(nullptr, 2));
    const int outside[] = {DIK_S, 400};
    EXPECT_FALSE(engine->IsKeyComboPressed(outside, 2));
}

TEST_F(InputEngineTest, ControllerThatDisappearsAndComesBack)
{
    world.PlugController("Pad", 10, 2, true);
    Start(false, true);
    engine->m_bGamepadSearch = true;
    EXPECT_TRUE(engine->HasJoystick());
    EXPECT_EQ(world.ForceFeedbackResets(), 1);
    const int stick = engine->DefineJoystickAxis(1, false);
    const int button = engine->DefineJoystickButton(3);
    world.Controller().lX = 63;
    world.SetControllerButton(3, true);
    Step(); // acquired, nothing read yet
    EXPECT_EQ(engine->GetAxis(stick).m_iRaw, 0);
    Step();
    EXPECT_EQ(engine->GetAxis(stick).m_iRaw, 63);
    EXPECT_TRUE(engine->GetButton(button).m_bDown);

    world.UnplugController();
    Step();
    EXPECT_FALSE(engine->HasJoystick());
    EXPECT_EQ(world.LiveDevices(Dev::DEV_CONTROLLER), 0);
    EXPECT_EQ(engine->GetAxis(stick).m_iRaw, 0);
    EXPECT_FALSE(engine->GetButton(button).m_bDown);
    Step(5);
    std::vector<std::string> lines = trace.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "#*[InputEngine] Joystick desenchufado"), 1);

    // Back in: found by the next search, at most one every ten seconds.
    world.PlugController("Pad", 10, 2);
    const int searches = world.ControllerSearches();
    world.AdvanceTime(5000);
    Step();
    EXPECT_EQ(world.ControllerSearches(), searches);
    EXPECT_FALSE(engine->HasJoystick());
    world.AdvanceTime(5001);
    Step();
    EXPECT_TRUE(engine->HasJoystick());
    Step();
    EXPECT_EQ(engine->GetAxis(stick).m_iRaw, 63);
    EXPECT_TRUE(engine->GetButton(button).m_bDown);

    // With the search off, a controller that goes stays gone.
    engine->m_bGamepadSearch = false;
    world.UnplugController();
    Step();
    world.PlugController("Pad", 10, 2);
    world.AdvanceTime(60000);
    Step(3);
    EXPECT_FALSE(engine->HasJoystick());
}

TEST_F(InputEngineTest, LostDevicesAreReacquiredWithinTheFrame)
{
    world.PlugController("Pad", 4, 2);
    Start();
    Step();
    world.SetKey(DIK_A, true);
    world.SetMouseButton(0, true);
    struct Case
    {
        Dev::EDevice device;
        HRESULT failure;
        bool readsNow;
    };
    const Case cases[] = {
        {Dev::DEV_KEYBOARD, DIERR_INPUTLOST, true},
        {Dev::DEV_KEYBOARD, DIERR_NOTACQUIRED, true},
        {Dev::DEV_MOUSE, DIERR_INPUTLOST, true},
        {Dev::DEV_KEYBOARD, E_FAIL, false},
        {Dev::DEV_MOUSE, E_FAIL, false},
    };
    for (const Case& c : cases)
    {
        Step();
        world.QueueResult(c.device, Dev::OP_READ, c.failure);
        Step();
        const bool down =
            c.device == Dev::DEV_KEYBOARD ? Key(DIK_A) == 0x80 : engine->GetMouseCurrent()->rgbButtons[0] == 0x80;
        EXPECT_EQ(down, c.readsNow) << c.device << " " << std::hex << c.failure;
    }

    // A controller that keeps reporting lost input is skipped for the frame.
    world.QueueResult(Dev::DEV_CONTROLLER, Dev::OP_POLL, E_FAIL);
    world.SetAcquireResult(Dev::DEV_CONTROLLER, DIERR_INPUTLOST);
    Step();
    EXPECT_TRUE(engine->HasJoystick());
    EXPECT_TRUE(trace.Contains("#?[QVINPUT] Error en Acquire de GamepadsFrameMove#!: 'DIERR_INPUTLOST'."));
}

TEST_F(InputEngineTest, MissingDevicesReadAsNothing)
{
    world.SetCreateDirectInputResult(E_FAIL);
    engine = std::make_unique<CInputEngine>();
    EXPECT_EQ(engine->Init(nullptr, window, false), E_FAIL);
    world.SetKey(DIK_A, true);
    const int b = engine->DefineKeyButton(DIK_A);
    const int v = engine->DefineVirtualButton(true, {b});
    engine->FrameMove(kStep);
    EXPECT_FALSE(engine->GetButton(b).m_bDown);
    EXPECT_FALSE(engine->GetVirtualButton(v).m_bDown);
    uint32_t code = 0;
    EXPECT_FALSE(engine->GetAnyInput(&code));
    CInputEngine::SMouseState mouse;
    EXPECT_EQ(engine->GetMouseState(&mouse), E_FAIL);
    EXPECT_EQ(engine->SetMousePosition(1, 2), E_FAIL);
    for (const char* line : {"#!Se ha llamado a KeyboardFrameMove cuando no existe device de teclado !!!",
                             "#!Se ha llamado a MouseFrameMove cuando no existe device de raton !!",
                             "#!Se ha llamado a GetMouseState cuando no existe device de ratón",
                             "#!Se ha llamado a SetMousePosition cuando no existe device de ratón"})
        EXPECT_TRUE(trace.Contains(line)) << line;
}

// A key let go in the last frame read before a shutdown, or still held then,
// is not reported afterwards: the engine without devices reads as nothing,
// and a later start begins from nothing too.
TEST_F(InputEngineTest, AfterAShutdownNoKeyOrButtonOfTheLastFrameIsReported)
{
    Start();
    world.SetKey(DIK_ADD, true);
    world.SetKey(DIK_A, true);
    world.SetMouseButton(0, true);
    Step();
    world.SetKey(DIK_ADD, false);
    Step();
    ASSERT_TRUE(engine->IsKeyReleased(DIK_ADD));
    ASSERT_TRUE(engine->IsKeyDown(DIK_A));

    engine->Shutdown();
    EXPECT_FALSE(engine->IsKeyReleased(DIK_ADD));
    EXPECT_FALSE(engine->IsKeyDown(DIK_A));
    int key = -1;
    EXPECT_FALSE(engine->GetAnyKey(&key)) << key;
    EXPECT_EQ(engine->GetMouseCurrent()->rgbButtons[0], 0);
    EXPECT_EQ(engine->GetMousePrevious(), nullptr);

    world.SetKey(DIK_A, false);
    world.SetMouseButton(0, false);
    ASSERT_EQ(engine->Init(nullptr, window, false), S_OK);
    Step();
    EXPECT_FALSE(engine->IsKeyReleased(DIK_ADD));
    EXPECT_FALSE(engine->IsKeyReleased(DIK_A));
    EXPECT_FALSE(engine->GetAnyKey(&key)) << key;
}

TEST_F(InputEngineTest, CreationLogsTheMiceAndTheMissingTouchpad)
{
    Start();
    EXPECT_TRUE(engine->HasKeyboard());
    EXPECT_TRUE(engine->HasMouse());
    EXPECT_FALSE(engine->HasJoystick());
    EXPECT_FALSE(engine->HasTouchContact());
    EXPECT_TRUE(trace.Contains("Raton encontrado: Scripted mouse 18 0 "));
    EXPECT_TRUE(trace.Contains("#*[CInputEngine] Touchpad -> Error 0x80040154 inicializando touchpad synaptics"));
    // The first frame acquires keyboard and mouse for the window in front.
    EXPECT_FALSE(world.IsAcquired(Dev::DEV_KEYBOARD));
    Step();
    EXPECT_TRUE(world.IsAcquired(Dev::DEV_KEYBOARD));
    EXPECT_TRUE(world.IsAcquired(Dev::DEV_MOUSE));
    engine.reset();
    EXPECT_EQ(world.LiveDevices(Dev::DEV_KEYBOARD), 0);
    EXPECT_EQ(world.LiveDevices(Dev::DEV_MOUSE), 0);
}

TEST_F(InputEngineTest, AnyInputLooksAtKeysThenMouseThenController)
{
    world.PlugController("Pad", 6, 3);
    Start();
    Step();
    struct Case
    {
        int key, mouse, pad;
        LONG z;
        bool found;
        uint32_t code;
    };
    const Case cases[] = {
        {-1, -1, -1, 0, false, 0},        {-1, -1, -1, 15, false, 0}, // inside the dead zone
        {-1, -1, -1, 16, true, 0x100003}, {-1, -1, 5, 16, true, 0x80005},
        {-1, 2, 5, 16, true, 0x20002},    {DIK_Q, 2, 5, 16, true, 0x10010},
    };
    for (const Case& c : cases)
    {
        for (int k = 0; k < 256; ++k)
            world.SetKey(static_cast<BYTE>(k), k == c.key);
        for (int m = 0; m < 8; ++m)
            world.SetMouseButton(m, m == c.mouse);
        for (int p = 0; p < 6; ++p)
            world.SetControllerButton(p, p == c.pad);
        world.Controller().lZ = c.z;
        Step();
        uint32_t code = 0;
        EXPECT_EQ(engine->GetAnyInput(&code), c.found) << c.key << c.mouse << c.pad << c.z;
        if (c.found)
        {
            EXPECT_EQ(code, c.code);
        }
    }
}

TEST_F(InputEngineTest, CursorPositionIsRememberedWhileInactive)
{
    Start();
    Step();
    world.SetCursor(100, 50);
    CInputEngine::SMouseState s;
    ASSERT_EQ(engine->GetMouseState(&s), S_OK);
    EXPECT_EQ(s.m_lCursorX, 100);
    EXPECT_EQ(s.m_lCursorY, 50);
    world.SetForegroundWindow(otherWindow);
    Step();
    world.SetCursor(7, 7);
    ASSERT_EQ(engine->GetMouseState(&s), S_OK);
    EXPECT_EQ(s.m_lCursorX, 100);
    EXPECT_EQ(engine->SetMousePosition(1, 1), S_OK);
    EXPECT_EQ(world.GetCursorX(), 7); // not moved while inactive
    world.SetForegroundWindow(window);
    Step();
    EXPECT_EQ(engine->SetMousePosition(30, 40), S_OK);
    EXPECT_EQ(world.GetCursorX(), 30);
    EXPECT_EQ(world.GetCursorY(), 40);
}

const char* FakeTranslate(const char* key)
{
    static std::map<std::string, std::string> texts = {
        {"KEY_GENERAL", "Tecla"},      {"MOUSE_BUTTON", "Boton"},  {"GAMEPAD_AXIS", "Eje"},
        {"KEY_RIGH_ARROW", "Derecha"}, {"KEY_LESS_THAN", "Menor"}, {"KEY_SPACEBAR", "Espacio"},
    };
    auto it = texts.find(key);
    return it == texts.end() ? "" : it->second.c_str();
}

TEST(InputEngineKeyNamesTest, StandardNamesFillTheTable)
{
    auto engine = std::make_unique<CInputEngine>();
    FillStandardKeyNames(*engine, FakeTranslate);
    ASSERT_EQ(engine->GetKeyNameCount(), 103);
    EXPECT_STREQ(engine->GetGeneralKeyPrefix(), "Tecla");
    EXPECT_STREQ(engine->GetMouseButtonPrefix(), "Boton");
    EXPECT_STREQ(engine->GetGamepadAxisPrefix(), "Eje");
    EXPECT_STREQ(engine->GetMouseAxisPrefix(), "");
    std::map<int, std::string> byKey;
    for (int i = 0; i < engine->GetKeyNameCount(); ++i)
        byKey[engine->GetKeyName(i)->m_uKey] = engine->GetKeyName(i)->m_szName;
    EXPECT_EQ(byKey[DIK_A], "Tecla A");
    EXPECT_EQ(byKey[DIK_Q], "Tecla Q");
    EXPECT_EQ(byKey[DIK_0], "Tecla 0");
    EXPECT_EQ(byKey[DIK_SPACE], "Espacio");
    EXPECT_EQ(byKey[DIK_RIGHT], "Derecha");
    EXPECT_EQ(byKey[DIK_OEM_102], "Menor");
    EXPECT_EQ(byKey.count(DIK_F15), 1u);
    EXPECT_EQ(engine->GetKeyName(103), nullptr);
    // The order: letters, space bar and Escape, the first named keys, the
    // digits 1..9 and 0, then the rest.
    const std::pair<int, int> order[] = {{0, DIK_A},         {25, DIK_Z},       {26, DIK_SPACE}, {27, DIK_ESCAPE},
                                         {28, DIK_LCONTROL}, {59, DIK_F15},     {60, DIK_1},     {69, DIK_0},
                                         {70, DIK_MINUS},    {102, DIK_OEM_102}};
    for (const auto& [index, key] : order)
        EXPECT_EQ(engine->GetKeyName(index)->m_uKey, key) << index;

    // Long texts are cut: prefixes to 63 characters, names to 31.
    const std::string longText(100, 'x');
    engine->SetGeneralKeyPrefix(longText.c_str());
    EXPECT_EQ(std::string(engine->GetGeneralKeyPrefix()), longText.substr(0, 63));
    engine->SetGeneralKeyPrefix(nullptr);
    EXPECT_EQ(std::string(engine->GetGeneralKeyPrefix()).size(), 63u);
    engine->AddKeyNameForCharacter('Z');
    EXPECT_EQ(std::string(engine->GetKeyName(103)->m_szName), longText.substr(0, 31));
    // The table holds 256 names.
    for (int i = engine->GetKeyNameCount(); i < 300; ++i)
        engine->AddKeyName(1, "x");
    EXPECT_EQ(engine->GetKeyNameCount(), 256);
}

} // namespace
