#include "platform/input/SdlInput.h"

#include "platform/input/KeyCodes.h"
#include "platform/win/Time.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace plat {

namespace {

constexpr DIGUID kSdlControllerGuidBase = 0x1000;
constexpr int kAxisSlots = 8; // X, Y, Z, Rx, Ry, Rz, slider 0, slider 1

// What the event watch gathers between two reads. Never destroyed: devices
// may still be released by static destructors at exit.
struct SSdlShared
{
    std::mutex lock;
    int users = 0;
    Uint32 initialised = 0;
    BYTE keys[256] = {};
    LONG dx = 0, dy = 0, wheel = 0;
    BYTE buttons[8] = {};
    // Presses since the last read: a key or button let go again before the read still reads down once, and
    // the read after it reads the release (the edges a buffered device keeps).
    BYTE keysPressed[256] = {};
    BYTE buttonsPressed[8] = {};
    unsigned focusEpoch = 0;
};

SSdlShared& Shared()
{
    static SSdlShared* s = new SSdlShared;
    return *s;
}

int SDLCALL EventWatch(void*, SDL_Event* e)
{
    SSdlShared& s = Shared();
    std::lock_guard<std::mutex> guard(s.lock);
    switch (e->type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const BYTE key = SdlScancodeToDik(e->key.keysym.scancode);
        if (key)
        {
            s.keys[key] = e->type == SDL_KEYDOWN ? 0x80 : 0;
            s.keysPressed[key] |= s.keys[key];
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (e->motion.which != SDL_TOUCH_MOUSEID)
        {
            s.dx += e->motion.xrel;
            s.dy += e->motion.yrel;
        }
        break;
    case SDL_MOUSEWHEEL:
        if (e->wheel.which != SDL_TOUCH_MOUSEID)
        {
            const LONG notches = e->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e->wheel.y : e->wheel.y;
            s.wheel += notches * WHEEL_DELTA;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const int b = SdlMouseButtonToIndex(e->button.button);
        if (b >= 0 && e->button.which != SDL_TOUCH_MOUSEID)
        {
            s.buttons[b] = e->type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0;
            s.buttonsPressed[b] |= s.buttons[b];
        }
        break;
    }
    case SDL_WINDOWEVENT:
        // Foreground devices lose their input with the focus.
        if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            ++s.focusEpoch;
            std::memset(s.keys, 0, sizeof(s.keys));
            std::memset(s.buttons, 0, sizeof(s.buttons));
            std::memset(s.keysPressed, 0, sizeof(s.keysPressed));
            std::memset(s.buttonsPressed, 0, sizeof(s.buttonsPressed));
        }
        break;
    default: break;
    }
    return 0;
}

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

class CSdlDevice : public IDirectInputDevice8
{
public:
    HRESULT SetDataFormat(DIDataFormat format) override
    {
        m_eFormat = format;
        return DI_OK;
    }

    HRESULT SetCooperativeLevel(void* window, DWORD flags) override
    {
        m_pWindow = window;
        m_uCoop = flags;
        return DI_OK;
    }

    HRESULT Acquire() override
    {
        if ((m_uCoop & DISCL_FOREGROUND) && m_pWindow && VideoUp() &&
            SDL_GetKeyboardFocus() != static_cast<SDL_Window*>(m_pWindow))
            return DIERR_OTHERAPPHASPRIO;
        SSdlShared& s = Shared();
        std::lock_guard<std::mutex> guard(s.lock);
        if (!m_bAcquired && m_eFormat == DIDataFormat::Mouse2)
            s.dx = s.dy = s.wheel = 0;
        m_bAcquired = true;
        m_uEpoch = s.focusEpoch;
        return DI_OK;
    }

    HRESULT Unacquire() override
    {
        m_bAcquired = false;
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, void* data) override
    {
        if (!data)
            return DIERR_INVALIDPARAM;
        if (!m_bAcquired)
            return DIERR_NOTACQUIRED;
        SSdlShared& s = Shared();
        std::lock_guard<std::mutex> guard(s.lock);
        if ((m_uCoop & DISCL_FOREGROUND) && m_uEpoch != s.focusEpoch)
        {
            m_bAcquired = false;
            return DIERR_INPUTLOST;
        }
        if (m_eFormat == DIDataFormat::Keyboard && size == sizeof(s.keys))
        {
            auto* out = static_cast<BYTE*>(data);
            for (size_t k = 0; k < sizeof(s.keys); ++k)
                out[k] = s.keys[k] | s.keysPressed[k];
            std::memset(s.keysPressed, 0, sizeof(s.keysPressed));
            return DI_OK;
        }
        if (m_eFormat == DIDataFormat::Mouse2 && size == sizeof(DIMOUSESTATE2))
        {
            DIMOUSESTATE2 m = {};
            m.lX = s.dx;
            m.lY = s.dy;
            m.lZ = s.wheel;
            for (size_t b = 0; b < sizeof(s.buttons); ++b)
                m.rgbButtons[b] = s.buttons[b] | s.buttonsPressed[b];
            std::memset(s.buttonsPressed, 0, sizeof(s.buttonsPressed));
            s.dx = s.dy = s.wheel = 0;
            std::memcpy(data, &m, sizeof(m));
            return DI_OK;
        }
        return DIERR_INVALIDPARAM;
    }

    HRESULT Poll() override { return S_FALSE; }

    HRESULT GetCapabilities(DIDEVCAPS* caps) override
    {
        if (!caps)
            return DIERR_INVALIDPARAM;
        *caps = {};
        caps->dwDevType = m_eFormat == DIDataFormat::Mouse2 ? DI8DEVTYPE_MOUSE : DI8DEVTYPE_KEYBOARD;
        return DI_OK;
    }

    HRESULT SendForceFeedbackCommand(DWORD) override { return DIERR_INVALIDPARAM; }
    HRESULT EnumAxes(LPDIENUMDEVICEOBJECTSCALLBACK, void*) override { return DI_OK; }
    HRESULT SetRange(DWORD, LONG, LONG) override { return DIERR_INVALIDPARAM; }

    ULONG Release() override
    {
        delete this;
        return 0;
    }

private:
    DIDataFormat m_eFormat = DIDataFormat::None;
    void* m_pWindow = nullptr;
    DWORD m_uCoop = 0;
    bool m_bAcquired = false;
    unsigned m_uEpoch = 0;
};

// One SDL game controller (or a plain joystick SDL has no mapping for), its
// axes in the order X, Y, Z, Rx, Ry, Rz, slider 0, slider 1.
class CSdlController : public IDirectInputDevice8
{
public:
    CSdlController(SDL_GameController* gc, SDL_Joystick* js) : m_pController(gc), m_pJoystick(js)
    {
        for (int i = 0; i < kAxisSlots; ++i)
        {
            m_aMin[i] = -32768;
            m_aMax[i] = 32767;
        }
    }

    HRESULT SetDataFormat(DIDataFormat format) override
    {
        if (format != DIDataFormat::Joystick2)
            return DIERR_INVALIDPARAM;
        m_eFormat = format;
        return DI_OK;
    }

    HRESULT SetCooperativeLevel(void*, DWORD) override { return DI_OK; }

    HRESULT Acquire() override
    {
        if (!Attached())
            return DIERR_UNPLUGGED;
        m_bAcquired = true;
        return DI_OK;
    }

    HRESULT Unacquire() override
    {
        m_bAcquired = false;
        return DI_OK;
    }

    HRESULT Poll() override
    {
        if (!Attached())
        {
            m_bAcquired = false;
            return DIERR_INPUTLOST;
        }
        if (!m_bAcquired)
            return DIERR_NOTACQUIRED;
        SDL_JoystickUpdate();
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, void* data) override
    {
        if (!data || size != sizeof(DIJOYSTATE2) || m_eFormat != DIDataFormat::Joystick2)
            return DIERR_INVALIDPARAM;
        if (!m_bAcquired)
            return DIERR_NOTACQUIRED;
        if (!Attached())
            return DIERR_INPUTLOST;
        DIJOYSTATE2 st = {};
        int raw[kAxisSlots] = {};
        if (m_pController)
            ReadController(raw, st);
        else
            ReadJoystick(raw, st);
        LONG* fields[kAxisSlots] = {&st.lX,  &st.lY,  &st.lZ,           &st.lRx,
                                    &st.lRy, &st.lRz, &st.rglSlider[0], &st.rglSlider[1]};
        for (int i = 0; i < kAxisSlots; ++i)
            *fields[i] = ScaleSdlAxis(raw[i], m_aMin[i], m_aMax[i]);
        std::memcpy(data, &st, sizeof(st));
        return DI_OK;
    }

    HRESULT GetCapabilities(DIDEVCAPS* caps) override
    {
        if (!caps)
            return DIERR_INVALIDPARAM;
        *caps = {};
        caps->dwDevType = DI8DEVTYPE_GAMEPAD;
        caps->dwAxes = AxisCount();
        caps->dwButtons = ButtonCount();
        caps->dwPOVs = m_pController ? 1 : static_cast<DWORD>(SDL_JoystickNumHats(m_pJoystick));
        if (m_pController && SDL_GameControllerHasRumble(m_pController))
            caps->dwFlags |= DIDC_FORCEFEEDBACK;
        return DI_OK;
    }

    HRESULT SendForceFeedbackCommand(DWORD command) override
    {
        if (command == DISFFC_RESET && m_pController)
            SDL_GameControllerRumble(m_pController, 0, 0, 0);
        return DI_OK;
    }

    HRESULT EnumAxes(LPDIENUMDEVICEOBJECTSCALLBACK callback, void* context) override
    {
        if (!callback)
            return DIERR_INVALIDPARAM;
        static const char* const kNames[kAxisSlots] = {"X", "Y", "Z", "Rx", "Ry", "Rz", "Slider 0", "Slider 1"};
        const DWORD n = AxisCount();
        for (DWORD i = 0; i < n; ++i)
        {
            DIDEVICEOBJECTINSTANCE obj = {};
            obj.dwType = i;
            std::snprintf(obj.tszName, sizeof(obj.tszName), "%s", kNames[i]);
            if (callback(&obj, context) == DIENUM_STOP)
                break;
        }
        return DI_OK;
    }

    HRESULT SetRange(DWORD objectType, LONG minimum, LONG maximum) override
    {
        if (objectType >= AxisCount() || minimum >= maximum)
            return DIERR_INVALIDPARAM;
        m_aMin[objectType] = minimum;
        m_aMax[objectType] = maximum;
        return DI_OK;
    }

    ULONG Release() override
    {
        // After SDL has been shut down its controllers are already closed.
        if (SDL_WasInit(SDL_INIT_JOYSTICK))
        {
            if (m_pController)
                SDL_GameControllerClose(m_pController);
            else if (m_pJoystick)
                SDL_JoystickClose(m_pJoystick);
        }
        delete this;
        return 0;
    }

private:
    bool Attached() const
    {
        if (!SDL_WasInit(SDL_INIT_JOYSTICK))
            return false;
        return m_pController ? SDL_GameControllerGetAttached(m_pController) == SDL_TRUE
                             : SDL_JoystickGetAttached(m_pJoystick) == SDL_TRUE;
    }

    DWORD AxisCount() const
    {
        if (m_pController)
            return 5;
        const int n = SDL_JoystickNumAxes(m_pJoystick);
        return static_cast<DWORD>(n < 0 ? 0 : (n > kAxisSlots ? kAxisSlots : n));
    }

    DWORD ButtonCount() const
    {
        if (m_pController)
            return 11;
        const int n = SDL_JoystickNumButtons(m_pJoystick);
        return static_cast<DWORD>(n < 0 ? 0 : (n > 128 ? 128 : n));
    }

    static DWORD PovOf(bool up, bool right, bool down, bool left)
    {
        int x = (right ? 1 : 0) - (left ? 1 : 0);
        int y = (up ? 1 : 0) - (down ? 1 : 0);
        if (x == 0 && y == 0)
            return 0xFFFFFFFFu;
        // Hundredths of degrees clockwise from up, indexed [x + 1][y + 1].
        static const DWORD kAngles[3][3] = {
            {22500, 27000, 31500},
            {18000, 0xFFFFFFFFu, 0},
            {13500, 9000, 4500},
        };
        return kAngles[x + 1][y + 1];
    }

    void ReadController(int* raw, DIJOYSTATE2& st) const
    {
        raw[0] = SDL_GameControllerGetAxis(m_pController, SDL_CONTROLLER_AXIS_LEFTX);
        raw[1] = SDL_GameControllerGetAxis(m_pController, SDL_CONTROLLER_AXIS_LEFTY);
        // The two triggers share the Z axis, left trigger positive.
        raw[2] = SDL_GameControllerGetAxis(m_pController, SDL_CONTROLLER_AXIS_TRIGGERLEFT) -
                 SDL_GameControllerGetAxis(m_pController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        raw[3] = SDL_GameControllerGetAxis(m_pController, SDL_CONTROLLER_AXIS_RIGHTX);
        raw[4] = SDL_GameControllerGetAxis(m_pController, SDL_CONTROLLER_AXIS_RIGHTY);
        static const SDL_GameControllerButton kOrder[11] = {SDL_CONTROLLER_BUTTON_A,
                                                            SDL_CONTROLLER_BUTTON_B,
                                                            SDL_CONTROLLER_BUTTON_X,
                                                            SDL_CONTROLLER_BUTTON_Y,
                                                            SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                            SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                            SDL_CONTROLLER_BUTTON_BACK,
                                                            SDL_CONTROLLER_BUTTON_START,
                                                            SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                            SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                            SDL_CONTROLLER_BUTTON_GUIDE};
        for (int i = 0; i < 11; ++i)
            st.rgbButtons[i] = SDL_GameControllerGetButton(m_pController, kOrder[i]) ? 0x80 : 0;
        st.rgdwPOV[0] = PovOf(SDL_GameControllerGetButton(m_pController, SDL_CONTROLLER_BUTTON_DPAD_UP),
                              SDL_GameControllerGetButton(m_pController, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                              SDL_GameControllerGetButton(m_pController, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                              SDL_GameControllerGetButton(m_pController, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
        st.rgdwPOV[1] = st.rgdwPOV[2] = st.rgdwPOV[3] = 0xFFFFFFFFu;
    }

    void ReadJoystick(int* raw, DIJOYSTATE2& st) const
    {
        const DWORD axes = AxisCount();
        for (DWORD i = 0; i < axes; ++i)
            raw[i] = SDL_JoystickGetAxis(m_pJoystick, static_cast<int>(i));
        const DWORD buttons = ButtonCount();
        for (DWORD i = 0; i < buttons; ++i)
            st.rgbButtons[i] = SDL_JoystickGetButton(m_pJoystick, static_cast<int>(i)) ? 0x80 : 0;
        const int hats = SDL_JoystickNumHats(m_pJoystick);
        for (int h = 0; h < 4; ++h)
        {
            if (h >= hats)
            {
                st.rgdwPOV[h] = 0xFFFFFFFFu;
                continue;
            }
            const Uint8 v = SDL_JoystickGetHat(m_pJoystick, h);
            st.rgdwPOV[h] = PovOf(v & SDL_HAT_UP, v & SDL_HAT_RIGHT, v & SDL_HAT_DOWN, v & SDL_HAT_LEFT);
        }
    }

    SDL_GameController* m_pController;
    SDL_Joystick* m_pJoystick;
    DIDataFormat m_eFormat = DIDataFormat::None;
    bool m_bAcquired = false;
    LONG m_aMin[kAxisSlots];
    LONG m_aMax[kAxisSlots];
};

class CSdlDirectInput : public IDirectInput8
{
public:
    HRESULT CreateDevice(DIGUID guid, IDirectInputDevice8** device) override
    {
        if (!device)
            return DIERR_INVALIDPARAM;
        *device = nullptr;
        if (guid == GUID_SysKeyboard || guid == GUID_SysMouse)
        {
            *device = new CSdlDevice;
            return DI_OK;
        }
        if (guid < kSdlControllerGuidBase || !SDL_WasInit(SDL_INIT_JOYSTICK))
            return DIERR_DEVICENOTREG;
        const SDL_JoystickID id = static_cast<SDL_JoystickID>(guid - kSdlControllerGuidBase);
        const int n = SDL_NumJoysticks();
        for (int i = 0; i < n; ++i)
        {
            if (SDL_JoystickGetDeviceInstanceID(i) != id)
                continue;
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_IsGameController(i))
            {
                SDL_GameController* gc = SDL_GameControllerOpen(i);
                if (!gc)
                    return DIERR_DEVICENOTREG;
                *device = new CSdlController(gc, SDL_GameControllerGetJoystick(gc));
                return DI_OK;
            }
            SDL_Joystick* js = SDL_JoystickOpen(i);
            if (!js)
                return DIERR_DEVICENOTREG;
            *device = new CSdlController(nullptr, js);
            return DI_OK;
        }
        return DIERR_DEVICENOTREG;
    }

    HRESULT EnumDevices(DWORD devClass, LPDIENUMDEVICESCALLBACK callback, void* context, DWORD) override
    {
        if (!callback)
            return DIERR_INVALIDPARAM;
        if (devClass == DI8DEVCLASS_POINTER)
        {
            EnumSystemMouse("Mouse", callback, context);
            return DI_OK;
        }
        if (devClass != DI8DEVCLASS_GAMECTRL || !SDL_WasInit(SDL_INIT_JOYSTICK))
            return DI_OK;
        DIDEVICEINSTANCE inst = {};
        const int n = SDL_NumJoysticks();
        for (int i = 0; i < n; ++i)
        {
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            if (id < 0)
                continue;
            const bool mapped = SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_IsGameController(i);
            const char* name = mapped ? SDL_GameControllerNameForIndex(i) : SDL_JoystickNameForIndex(i);
            inst.guidInstance = kSdlControllerGuidBase + static_cast<DIGUID>(id);
            inst.dwDevType = DI8DEVTYPE_GAMEPAD;
            std::snprintf(inst.tszProductName, sizeof(inst.tszProductName), "%s", name ? name : "");
            if (callback(&inst, context) == DIENUM_STOP)
                break;
        }
        return DI_OK;
    }

    ULONG Release() override
    {
        SSdlShared& s = Shared();
        bool last;
        Uint32 initialised = 0;
        {
            std::lock_guard<std::mutex> guard(s.lock);
            last = --s.users == 0;
            if (last)
            {
                initialised = s.initialised;
                s.initialised = 0;
            }
        }
        if (last)
        {
            SDL_DelEventWatch(EventWatch, nullptr);
            if (initialised)
                SDL_QuitSubSystem(initialised);
        }
        delete this;
        return 0;
    }
};

class CSdlInputSystem : public IInputSystem
{
public:
    HRESULT CreateDirectInput(IDirectInput8** out) override
    {
        if (!out)
            return DIERR_INVALIDPARAM;
        *out = nullptr;
        SSdlShared& s = Shared();
        bool first;
        {
            std::lock_guard<std::mutex> guard(s.lock);
            first = s.users++ == 0;
        }
        if (first)
        {
            // Controllers are optional: without them keyboard and mouse still work.
            Uint32 flags = SDL_INIT_GAMECONTROLLER;
            if (SDL_InitSubSystem(flags) != 0)
            {
                flags = SDL_INIT_EVENTS;
                if (SDL_InitSubSystem(flags) != 0)
                    flags = 0;
            }
            {
                std::lock_guard<std::mutex> guard(s.lock);
                s.initialised = flags;
            }
            SDL_AddEventWatch(EventWatch, nullptr);
        }
        *out = new CSdlDirectInput;
        return DI_OK;
    }

    void* GetForegroundWindow() override { return VideoUp() ? SDL_GetKeyboardFocus() : nullptr; }
    void* GetFocusWindow() override { return VideoUp() ? SDL_GetKeyboardFocus() : nullptr; }

    bool GetCursorClientPos(void* window, LONG* x, LONG* y) override
    {
        if (!VideoUp() || !window)
            return false;
        int cx = 0, cy = 0;
        SDL_Window* w = static_cast<SDL_Window*>(window);
        if (SDL_GetMouseFocus() == w)
        {
            SDL_GetMouseState(&cx, &cy);
        }
        else
        {
            int wx = 0, wy = 0;
            SDL_GetGlobalMouseState(&cx, &cy);
            SDL_GetWindowPosition(w, &wx, &wy);
            cx -= wx;
            cy -= wy;
        }
        if (x)
            *x = cx;
        if (y)
            *y = cy;
        return true;
    }

    bool SetCursorClientPos(void* window, LONG x, LONG y) override
    {
        if (!VideoUp() || !window)
            return false;
        SDL_WarpMouseInWindow(static_cast<SDL_Window*>(window), x, y);
        return true;
    }

    DWORD TimeMs() override { return timeGetTime(); }
};

} // namespace

IInputSystem* GetSdlInputSystem()
{
    static CSdlInputSystem s_System;
    return &s_System;
}

LONG ScaleSdlAxis(int raw, LONG minimum, LONG maximum)
{
    if (raw < -32768)
        raw = -32768;
    if (raw > 32767)
        raw = 32767;
    const double span = static_cast<double>(maximum) - static_cast<double>(minimum);
    const double v = static_cast<double>(minimum) + (static_cast<double>(raw) + 32768.0) * span / 65535.0;
    return static_cast<LONG>(std::lround(v));
}

int SdlMouseButtonToIndex(int sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

} // namespace plat
