#pragma once
// Keyboard, mouse and game controllers shaped like the DirectInput 8
// devices the input engine reads. Two back ends stand behind it: SDL2 events
// (the program) and a scripted world (tests, see ScriptedInput.h).
#include "platform/win/WinTypes.h"

namespace plat {

// Device results the engine reacts to.
inline constexpr HRESULT DI_OK = 0;
inline constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
inline constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
inline constexpr HRESULT DIERR_UNPLUGGED = static_cast<HRESULT>(0x80040209u);
inline constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015u);

// Device identities: the two system devices have fixed ids, controllers get
// one per attached device.
using DIGUID = uint32_t;
inline constexpr DIGUID GUID_SysKeyboard = 1;
inline constexpr DIGUID GUID_SysMouse = 2;

// Device classes for EnumDevices.
inline constexpr DWORD DI8DEVCLASS_POINTER = 2;
inline constexpr DWORD DI8DEVCLASS_KEYBOARD = 3;
inline constexpr DWORD DI8DEVCLASS_GAMECTRL = 4;
inline constexpr DWORD DIEDFL_ATTACHEDONLY = 1;

// Device types (low byte type, second byte subtype).
inline constexpr DWORD DI8DEVTYPE_MOUSE = 0x12;
inline constexpr DWORD DI8DEVTYPE_KEYBOARD = 0x13;
inline constexpr DWORD DI8DEVTYPE_GAMEPAD = 0x15;
inline constexpr DWORD DI8DEVTYPEMOUSE_TOUCHPAD = 0x04;

// Enumeration callbacks return one of these.
inline constexpr BOOL DIENUM_STOP = 0;
inline constexpr BOOL DIENUM_CONTINUE = 1;

// Cooperative levels.
inline constexpr DWORD DISCL_EXCLUSIVE = 0x01;
inline constexpr DWORD DISCL_NONEXCLUSIVE = 0x02;
inline constexpr DWORD DISCL_FOREGROUND = 0x04;
inline constexpr DWORD DISCL_BACKGROUND = 0x08;
inline constexpr DWORD DISCL_NOWINKEY = 0x10;

inline constexpr DWORD DIDC_FORCEFEEDBACK = 0x100;
inline constexpr DWORD DISFFC_RESET = 0x01;

// The data formats a device can be given; they fix what GetDeviceState fills.
enum class DIDataFormat
{
    None,
    Keyboard,
    Mouse2,
    Joystick2
};

// Extended mouse state: movement counts since the last read and 8 buttons.
struct DIMOUSESTATE2
{
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[8];
};

// Extended joystick state (272 bytes).
struct DIJOYSTATE2
{
    LONG lX, lY, lZ;
    LONG lRx, lRy, lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];
    BYTE rgbButtons[128];
    LONG lVX, lVY, lVZ, lVRx, lVRy, lVRz;
    LONG rglVSlider[2];
    LONG lAX, lAY, lAZ, lARx, lARy, lARz;
    LONG rglASlider[2];
    LONG lFX, lFY, lFZ, lFRx, lFRy, lFRz;
    LONG rglFSlider[2];
};
static_assert(sizeof(DIJOYSTATE2) == 272, "joystick state is 272 bytes");

struct DIDEVICEINSTANCE
{
    DIGUID guidInstance;
    DWORD dwDevType;
    char tszProductName[260];
};

struct DIDEVCAPS
{
    DWORD dwFlags;
    DWORD dwDevType;
    DWORD dwAxes;
    DWORD dwButtons;
    DWORD dwPOVs;
};

// One axis object of a device, as EnumObjects reports it.
struct DIDEVICEOBJECTINSTANCE
{
    DWORD dwType; // object id, passed back to SetRange
    char tszName[260];
};

using LPDIENUMDEVICESCALLBACK = BOOL (*)(const DIDEVICEINSTANCE* instance, void* context);
using LPDIENUMDEVICEOBJECTSCALLBACK = BOOL (*)(const DIDEVICEOBJECTINSTANCE* object, void* context);

class IDirectInputDevice8
{
public:
    virtual HRESULT SetDataFormat(DIDataFormat format) = 0;
    virtual HRESULT SetCooperativeLevel(void* window, DWORD flags) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // Fills `size` bytes of the state of the device's data format.
    virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
    virtual HRESULT Poll() = 0;
    virtual HRESULT GetCapabilities(DIDEVCAPS* caps) = 0;
    virtual HRESULT SendForceFeedbackCommand(DWORD command) = 0;
    // Walks the device's axes.
    virtual HRESULT EnumAxes(LPDIENUMDEVICEOBJECTSCALLBACK callback, void* context) = 0;
    // The range property of one axis: reads are scaled to min..max.
    virtual HRESULT SetRange(DWORD objectType, LONG minimum, LONG maximum) = 0;
    // Drops the caller's reference; the object is gone afterwards.
    virtual ULONG Release() = 0;

protected:
    virtual ~IDirectInputDevice8() = default;
};

class IDirectInput8
{
public:
    virtual HRESULT CreateDevice(DIGUID guid, IDirectInputDevice8** device) = 0;
    virtual HRESULT EnumDevices(DWORD devClass, LPDIENUMDEVICESCALLBACK callback, void* context, DWORD flags) = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IDirectInput8() = default;
};

// What the input engine needs besides the devices: the windows that have the
// foreground and the focus, the cursor in client coordinates and the
// multimedia clock (ms). Windows are opaque handles of the window layer.
class IInputSystem
{
public:
    virtual ~IInputSystem() = default;
    virtual HRESULT CreateDirectInput(IDirectInput8** out) = 0;
    virtual void* GetForegroundWindow() = 0;
    // The focus window of the foreground window's thread.
    virtual void* GetFocusWindow() = 0;
    virtual bool GetCursorClientPos(void* window, LONG* x, LONG* y) = 0;
    virtual bool SetCursorClientPos(void* window, LONG x, LONG y) = 0;
    virtual DWORD TimeMs() = 0;
};

// The active back end: the one installed with SetInputSystem, else SDL2.
IInputSystem* GetInputSystem();
// Installs a back end (tests); null returns to SDL2. The caller keeps ownership.
void SetInputSystem(IInputSystem* system);

// Reports the one system mouse to an enumeration of pointer devices.
void EnumSystemMouse(const char* productName, LPDIENUMDEVICESCALLBACK callback, void* context);

HRESULT DirectInput8Create(void* instance, DWORD version, IDirectInput8** out);

} // namespace plat
