#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/DirectInput.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/SdlInput.h"

using namespace plat;

TEST(InputStandInTest, KeyCodeTables)
{
    struct Case
    {
        int sdl;
        BYTE dik;
    };
    const Case sdl[] = {
        {SDL_SCANCODE_A, DIK_A},
        {SDL_SCANCODE_Q, DIK_Q},
        {SDL_SCANCODE_Z, DIK_Z},
        {SDL_SCANCODE_1, DIK_1},
        {SDL_SCANCODE_0, DIK_0},
        {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
        {SDL_SCANCODE_F1, DIK_F1},
        {SDL_SCANCODE_F12, DIK_F12},
        {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
        {SDL_SCANCODE_KP_7, DIK_NUMPAD7},
        {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
        {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
        {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
        {SDL_SCANCODE_RALT, DIK_RMENU},
        {SDL_SCANCODE_UP, DIK_UP},
        {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
        {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
        {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_F20, 0},
    };
    for (const Case& c : sdl)
        EXPECT_EQ(SdlScancodeToDik(c.sdl), c.dik) << c.sdl;

    struct VkCase
    {
        UINT vk;
        UINT scan;
    };
    const VkCase vk[] = {{'A', DIK_A},
                         {'P', DIK_P},
                         {'0', DIK_0},
                         {'9', 0x0A},
                         {VK_SPACE, DIK_SPACE},
                         {VK_ESCAPE, DIK_ESCAPE},
                         {VK_RETURN, DIK_RETURN},
                         {0x70, DIK_F1},
                         {0x7B, DIK_F12},
                         {0x60, DIK_NUMPAD0},
                         {0xE2, DIK_OEM_102},
                         {0xFF, 0}};
    for (const VkCase& c : vk)
        EXPECT_EQ(MapVirtualKeyToScanCode(c.vk), c.scan) << c.vk;
}

TEST(InputStandInTest, ControllerAxesScaleToTheAskedRange)
{
    struct Case
    {
        int raw;
        LONG min, max, scaled;
    };
    const Case cases[] = {{0, -63, 63, 0},        {32767, -63, 63, 63}, {-32768, -63, 63, -63}, {16384, -63, 63, 32},
                          {-16384, -63, 63, -31}, {0, 0, 100, 50},      {40000, -63, 63, 63}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaleSdlAxis(c.raw, c.min, c.max), c.scaled) << c.raw;
    EXPECT_EQ(SdlMouseButtonToIndex(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(SdlMouseButtonToIndex(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(SdlMouseButtonToIndex(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(SdlMouseButtonToIndex(9), -1);
}

TEST(InputStandInTest, SdlEventsReachTheDevices)
{
    SetInputSystem(nullptr);
    IDirectInput8* di = nullptr;
    ASSERT_EQ(DirectInput8Create(nullptr, 0x0800, &di), DI_OK);
    IDirectInputDevice8* keyboard = nullptr;
    IDirectInputDevice8* mouse = nullptr;
    ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &keyboard), DI_OK);
    ASSERT_EQ(di->CreateDevice(GUID_SysMouse, &mouse), DI_OK);
    keyboard->SetDataFormat(DIDataFormat::Keyboard);
    keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    mouse->SetDataFormat(DIDataFormat::Mouse2);
    mouse->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);

    BYTE keys[256] = {};
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);

    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 3;
    e.motion.yrel = -2;
    SDL_PushEvent(&e);
    e.motion.xrel = 4;
    e.motion.yrel = 0;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&e);

    ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(keys[DIK_RIGHT], 0x80);
    EXPECT_EQ(keys[DIK_LEFT], 0);
    DIMOUSESTATE2 m = {};
    ASSERT_EQ(mouse->GetDeviceState(sizeof(m), &m), DI_OK);
    EXPECT_EQ(m.lX, 7);
    EXPECT_EQ(m.lY, -2);
    EXPECT_EQ(m.lZ, WHEEL_DELTA);
    EXPECT_EQ(m.rgbButtons[1], 0x80);
    // Movement is counted once.
    ASSERT_EQ(mouse->GetDeviceState(sizeof(m), &m), DI_OK);
    EXPECT_EQ(m.lX, 0);
    EXPECT_EQ(m.lZ, 0);
    EXPECT_EQ(mouse->GetDeviceState(sizeof(keys), keys), DIERR_INVALIDPARAM);

    // Losing the focus loses the input of foreground devices.
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_INPUTLOST);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(keys[DIK_RIGHT], 0);

    keyboard->Release();
    mouse->Release();
    di->Release();
}

TEST(InputStandInTest, APressLetGoBetweenTwoReadsReadsDownThenUp)
{
    SetInputSystem(nullptr);
    IDirectInput8* di = nullptr;
    ASSERT_EQ(DirectInput8Create(nullptr, 0x0800, &di), DI_OK);
    IDirectInputDevice8* keyboard = nullptr;
    IDirectInputDevice8* mouse = nullptr;
    ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &keyboard), DI_OK);
    ASSERT_EQ(di->CreateDevice(GUID_SysMouse, &mouse), DI_OK);
    keyboard->SetDataFormat(DIDataFormat::Keyboard);
    mouse->SetDataFormat(DIDataFormat::Mouse2);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);

    // A click and a key stroke, each pressed and let go before the next read.
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
    {
        SDL_Event e = {};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&e);
    }
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
    {
        SDL_Event e = {};
        e.type = type;
        e.key.keysym.scancode = SDL_SCANCODE_SPACE;
        SDL_PushEvent(&e);
    }
    BYTE keys[256] = {};
    DIMOUSESTATE2 m = {};
    struct SRead
    {
        BYTE key, button;
    } const reads[] = {{0x80, 0x80}, {0, 0}, {0, 0}};
    for (const SRead& expected : reads)
    {
        ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
        ASSERT_EQ(mouse->GetDeviceState(sizeof(m), &m), DI_OK);
        EXPECT_EQ(keys[DIK_SPACE], expected.key);
        EXPECT_EQ(m.rgbButtons[0], expected.button);
    }
    // A button still held reads down on every read.
    SDL_Event down = {};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&down);
    for (int read = 0; read < 2; ++read)
    {
        ASSERT_EQ(mouse->GetDeviceState(sizeof(m), &m), DI_OK);
        EXPECT_EQ(m.rgbButtons[0], 0x80);
    }
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&up);
    ASSERT_EQ(mouse->GetDeviceState(sizeof(m), &m), DI_OK);
    EXPECT_EQ(m.rgbButtons[0], 0);

    keyboard->Release();
    mouse->Release();
    di->Release();
}
