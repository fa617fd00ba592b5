#pragma once
// The input engine: keyboard, mouse and one game controller with the state
// of the current and the previous frame, release marks, and a small binding
// layer of buttons, axes and virtual controls (up to four sources each, with
// hold times and repeats). One global engine, polled once per step.
#include <cstdint>
#include <initializer_list>

#include "platform/input/DirectInput.h"
#include "platform/win/WinTypes.h"

// The check of a device call's result: true on a failure, which it reports
// unless reports were switched off for good by an earlier failure that asked
// to be reported once. The device wrapper installs its own check when it is
// built, so that input and video failures share one report switch; the input
// engine's own check (and switch) serves until then, and whenever no wrapper
// exists. Null puts the own check back.
using QvEResultCheck = bool (*)(HRESULT hr, const char* message, bool reportOnce);
void QvESetInputResultCheck(QvEResultCheck check);
bool QvEInputOwnResultCheck(HRESULT hr, const char* message, bool reportOnce);

class CInputEngine
{
public:
    // Kinds of input codes (high bits); the low 16 bits name the input.
    static constexpr uint32_t KIND_KEYBOARD = 0x10000;     // key, or key axis (neg | pos << 8)
    static constexpr uint32_t KIND_MOUSE_BUTTON = 0x20000; // 0..7
    static constexpr uint32_t KIND_MOUSE_AXIS = 0x40000;   // 1 X, 2 Y, 3 wheel
    static constexpr uint32_t KIND_JOY_BUTTON = 0x80000;   // button number
    static constexpr uint32_t KIND_JOY_AXIS = 0x100000;    // 1..8 (see GetJoystickAxisValue)
    static constexpr uint32_t KIND_MASK = 0xFFFF0000u;

    // Key-state bits.
    static constexpr BYTE KEY_DOWN = 0x80;
    static constexpr BYTE KEY_RELEASED = 0x10;

    static constexpr int MAX_BUTTONS = 32;
    static constexpr int MAX_AXES = 16;
    static constexpr int MAX_VIRTUAL_BUTTONS = 32;
    static constexpr int MAX_VIRTUAL_AXES = 16;
    static constexpr int MAX_VIRTUAL_SOURCES = 4;
    static constexpr int MAX_KEY_NAMES = 256;
    static constexpr int KEY_NAME_SIZE = 32;
    static constexpr int PREFIX_SIZE = 64;

    // Source devices of virtual controls.
    static constexpr int32_t SOURCE_NONE = -1;
    static constexpr int32_t SOURCE_KEYBOARD = 1;
    static constexpr int32_t SOURCE_JOYSTICK = 2;
    static constexpr int32_t SOURCE_MOUSE = 3;

    // States of virtual controls.
    static constexpr int32_t STATE_IDLE = 0;
    static constexpr int32_t STATE_HELD = 1;          // button held, axis positive
    static constexpr int32_t STATE_HELD_NEGATIVE = 2; // axis negative
    static constexpr int32_t STATE_RELEASED = 3;      // let go after a short press (axis: positive)
    static constexpr int32_t STATE_RELEASED_NEGATIVE = 4;
    static constexpr int32_t STATE_REPEAT = 5; // repeat event (axis: positive)
    static constexpr int32_t STATE_REPEAT_NEGATIVE = 6;

    struct SButton
    {
        uint32_t m_uCode;
        bool m_bDown;
        bool m_bPrevDown;
        float m_fHoldTime;
        float m_fPrevHoldTime;
    };

    struct SAxis
    {
        uint32_t m_uCode;
        float m_fValue; // raw / 63, inverted with the axis
        float m_fPrevValue;
        int32_t m_iRaw; // -63..63 for key and controller axes, counts for mouse axes
        float m_fPosTime;
        float m_fPrevPosTime;
        float m_fNegTime;
        float m_fPrevNegTime;
        bool m_bInvert;
    };

    struct SVirtualButton
    {
        int32_t m_aButtons[MAX_VIRTUAL_SOURCES]; // ended by -1 when shorter
        bool m_bDown;
        bool m_bPrevDown;
        int32_t m_iSource;
        float m_fHoldTime;
        float m_fPrevHoldTime;
        float m_fRepeatTimer;
        bool m_bRecordable;
        int32_t m_iState;
    };

    struct SVirtualAxis
    {
        int32_t m_aAxes[MAX_VIRTUAL_SOURCES]; // ended by -1 when shorter
        float m_fValue;
        float m_fPrevValue;
        int32_t m_iRaw;
        int32_t m_iSource;
        float m_fPosTime;
        float m_fPrevPosTime;
        float m_fNegTime;
        float m_fPrevNegTime;
        float m_fRepeatTimer;
        bool m_bRecordable;
        int32_t m_iState;
    };

    struct SKeyName
    {
        BYTE m_uKey;
        char m_szName[KEY_NAME_SIZE];
    };

    // What GetMouseState hands out: the mouse state and the cursor in the
    // window's client coordinates.
    struct SMouseState
    {
        LONG m_lX;
        LONG m_lY;
        LONG m_lWheel;
        BYTE m_aButtons[8];
        LONG m_lCursorX;
        LONG m_lCursorY;
    };

    CInputEngine();
    ~CInputEngine();
    CInputEngine(const CInputEngine&) = delete;
    CInputEngine& operator=(const CInputEngine&) = delete;

    // --- set-up and lifetime ---
    HRESULT Init(void* instance, void* window, bool alwaysActive);
    HRESULT CreateDevices(bool reacquire);
    HRESULT CreateKeyboardDevice(bool reacquire);
    HRESULT CreateMouseDevice(bool reacquire);
    HRESULT CreateGamepadDevice(bool reacquire);
    bool FindJoystick();
    void ReleaseKeyboard(bool keep);
    void ReleaseMouse(bool keep);
    void ReleaseJoystick(bool keep);
    void ReleaseDevices(bool keep);
    // The devices and the DirectInput object go: a later Init starts afresh
    // from the input system installed then.
    void Shutdown();
    void OnActivateApp();
    void ResetBindings();
    // Clamped to 0.2..0.9.
    void SetDeadZone(float deadZone);
    float GetDeadZone() const { return m_fDeadZone; }

    // Settings the application writes.
    float m_fResponseExponent = 1.0f;
    float m_fResponseGain = 1.0f;
    bool m_bDigitalAxes = true;
    float m_fVirtualButtonRepeat; // seconds
    float m_fVirtualAxisRepeat;   // seconds
    bool m_bGamepadSearch = true;

    // --- bindings: index of the new entry, or -1 ---
    int DefineKeyButton(int key);
    int DefineMouseButton(int button);
    int DefineJoystickButton(int button);
    int DefineKeyAxis(int negativeKey, int positiveKey, bool invert);
    int DefineMouseAxis(uint32_t axis, bool invert);
    int DefineJoystickAxis(uint32_t axis, bool invert);
    int DefineVirtualButton(bool recordable, std::initializer_list<int> buttons);
    int DefineVirtualButton(bool recordable, int count, const int* buttons);
    int DefineVirtualAxis(bool recordable, std::initializer_list<int> axes);
    int DefineVirtualAxis(bool recordable, int count, const int* axes);

    // --- per frame ---
    void FrameMove(float dt);
    void KeyboardFrameMove();
    void MouseFrameMove();
    void GamepadsFrameMove();

    // --- queries ---
    bool IsKeyDown(int key) const;
    bool IsKeyReleased(int key) const;
    bool IsKeyComboPressed(const int* keys, int count) const;
    bool IsWindowFocused() const;
    HRESULT GetMouseState(SMouseState* out);
    HRESULT SetMousePosition(LONG x, LONG y);
    bool GetAnyKey(int* key) const;
    bool GetAnyMouseButton(int* button) const;
    bool GetAnyJoystickButton(int* button) const;
    bool GetAnyJoystickAxis(uint32_t* code) const;
    bool GetAnyInput(uint32_t* code) const;

    // Device states of the current and previous frame (never null; zero
    // state for an absent device). The previous mouse and controller states
    // are null until their first good read.
    const BYTE* GetKeyboardState() const { return m_pKeys; }
    const BYTE* GetPrevKeyboardState() const { return m_pPrevKeys; }
    const plat::DIMOUSESTATE2* GetMouseCurrent() const { return m_pMouse; }
    const plat::DIMOUSESTATE2* GetMousePrevious() const { return m_pPrevMouse; }
    const plat::DIJOYSTATE2* GetJoystickCurrent() const { return m_pJoy; }
    const plat::DIJOYSTATE2* GetJoystickPrevious() const { return m_pPrevJoy; }
    // The controller's raw value of axis 1..8 (X, Y, Z, slider 0, slider 1,
    // X, Y and Z rotation); 0 for other numbers or without a controller.
    LONG GetJoystickAxisValue(uint32_t axis) const;
    bool HasKeyboard() const { return m_pKeyboard != nullptr; }
    bool HasMouse() const { return m_pMouseDevice != nullptr; }
    bool HasJoystick() const { return m_pJoystick != nullptr; }
    int GetJoystickButtonCount() const { return m_iJoyButtons; }
    bool IsActive() const { return m_bActive; }

    // Binding tables. An index that names no entry gives an idle entry.
    int GetButtonCount() const { return m_iButtons; }
    int GetAxisCount() const { return m_iAxes; }
    int GetVirtualButtonCount() const { return m_iVirtualButtons; }
    int GetVirtualAxisCount() const { return m_iVirtualAxes; }
    const SButton& GetButton(int index) const;
    const SAxis& GetAxis(int index) const;
    const SVirtualButton& GetVirtualButton(int index) const;
    const SVirtualAxis& GetVirtualAxis(int index) const;

    // Touchpad contact (none without a touchpad).
    bool HasTouchContact() const { return m_bTouchContact; }
    float GetTouchX() const { return m_fTouchX; }
    float GetTouchY() const { return m_fTouchY; }

    // --- key names ---
    void SetGeneralKeyPrefix(const char* text);
    void SetMouseButtonPrefix(const char* text);
    void SetMouseAxisPrefix(const char* text);
    void SetGamepadButtonPrefix(const char* text);
    void SetGamepadAxisPrefix(const char* text);
    void AddKeyNameForCharacter(char character);
    void AddKeyNameForVirtualKey(UINT virtualKey, const char* name);
    void AddKeyName(BYTE key, const char* name);
    int GetKeyNameCount() const { return m_iKeyNames; }
    const SKeyName* GetKeyName(int index) const;
    const char* GetGeneralKeyPrefix() const { return m_aPrefixes[PREFIX_GENERAL]; }
    const char* GetMouseButtonPrefix() const { return m_aPrefixes[PREFIX_MOUSE_BUTTON]; }
    const char* GetMouseAxisPrefix() const { return m_aPrefixes[PREFIX_MOUSE_AXIS]; }
    const char* GetGamepadButtonPrefix() const { return m_aPrefixes[PREFIX_GAMEPAD_BUTTON]; }
    const char* GetGamepadAxisPrefix() const { return m_aPrefixes[PREFIX_GAMEPAD_AXIS]; }

private:
    enum EPrefix
    {
        PREFIX_GENERAL,
        PREFIX_MOUSE_BUTTON,
        PREFIX_MOUSE_AXIS,
        PREFIX_GAMEPAD_BUTTON,
        PREFIX_GAMEPAD_AXIS,
        PREFIX_COUNT
    };

    static BOOL EnumJoysticksCallback(const plat::DIDEVICEINSTANCE* instance, void* context);
    static BOOL EnumAxesCallback(const plat::DIDEVICEOBJECTINSTANCE* object, void* context);
    static BOOL EnumMiceCallback(const plat::DIDEVICEINSTANCE* instance, void* context);

    bool ComputeActive() const;
    // Every device state zero, as for absent devices.
    void ClearDeviceStates();
    void SetPrefix(EPrefix prefix, const char* text);
    static void ReleaseDevice(plat::IDirectInputDevice8*& device, bool keep);
    int AddButton(uint32_t code);
    int AddAxis(uint32_t code, bool invert);
    bool IsButtonDown(int index) const;
    int32_t AxisRaw(int index) const;
    int32_t ControllerAxisRaw(uint32_t axis, int deadZone) const;
    void CreateTouchpad();

    plat::IDirectInput8* m_pDirectInput = nullptr;
    plat::IDirectInputDevice8* m_pKeyboard = nullptr;
    plat::IDirectInputDevice8* m_pMouseDevice = nullptr;
    plat::IDirectInputDevice8* m_pJoystick = nullptr;

    void* m_hWnd = nullptr;
    bool m_bAlwaysActive = false;
    bool m_bActive = false;

    BYTE m_aKeyTables[2][256];
    int m_iKeyTable = 0;
    BYTE* m_pKeys;
    BYTE* m_pPrevKeys;

    plat::DIMOUSESTATE2 m_aMouse[2];
    plat::DIMOUSESTATE2* m_pMouse;
    plat::DIMOUSESTATE2* m_pPrevMouse = nullptr;

    plat::DIJOYSTATE2 m_aJoy[2];
    plat::DIJOYSTATE2* m_pJoy;
    plat::DIJOYSTATE2* m_pPrevJoy = nullptr;
    int m_iJoyButtons = 0;
    bool m_bForceFeedback = false;
    DWORD m_uLastJoystickSearch = 0;

    // Touchpad: never found here, so the contact stays off.
    int32_t m_aTouchBounds[4] = {}; // lowest X, highest X, lowest Y, highest Y
    bool m_bTouchContact = false;
    float m_fTouchX = 0.0f;
    float m_fTouchY = 0.0f;

    float m_fDeadZone = 0.3f;

    SButton m_aButtons[MAX_BUTTONS];
    int m_iButtons = 0;
    SAxis m_aAxes[MAX_AXES];
    int m_iAxes = 0;
    SVirtualButton m_aVirtualButtons[MAX_VIRTUAL_BUTTONS];
    int m_iVirtualButtons = 0;
    SVirtualAxis m_aVirtualAxes[MAX_VIRTUAL_AXES];
    int m_iVirtualAxes = 0;

    SKeyName m_aKeyNames[MAX_KEY_NAMES];
    int m_iKeyNames = 0;
    char m_aPrefixes[PREFIX_COUNT][PREFIX_SIZE];
    int m_aPrefixLengths[PREFIX_COUNT];
};

// The one engine, reached through this pointer from the start of the process.
extern CInputEngine* const g_pInputEngine;
template <class T> union TQvEGlobalSlot;
extern TQvEGlobalSlot<CInputEngine> g_tInputEngineSlot;

// The standard key names, looked up in the text tables by `translate`
// (which gives "" for a missing key): the prefixes, then the 103 names.
void FillStandardKeyNames(CInputEngine& engine, const char* (*translate)(const char* key));
