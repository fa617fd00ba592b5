#include "core/InputEngine.h"

#include "core/QvELog.h"
#include "platform/input/KeyCodes.h"

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The cursor position GetMouseState last read, kept for inactive frames.
LONG g_lLastCursorX = 0;
LONG g_lLastCursorY = 0;

// Touchpad component: not on this platform.
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);

// A controller that keeps reporting a lost input when acquired is given up
// for the frame after this many attempts.
constexpr int kMaxReacquire = 16;

constexpr DWORD kJoystickSearchPeriodMs = 10000;

QvEResultCheck g_pfnResultCheck = &QvEInputOwnResultCheck;

bool CheckResult(HRESULT hr, const char* message, bool reportOnce) { return g_pfnResultCheck(hr, message, reportOnce); }

// Truncation toward zero that stays defined for any float.
int32_t TruncateToInt(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

int32_t SourceOfKind(uint32_t code)
{
    switch (code & CInputEngine::KIND_MASK)
    {
    case CInputEngine::KIND_KEYBOARD: return CInputEngine::SOURCE_KEYBOARD;
    case CInputEngine::KIND_JOY_BUTTON:
    case CInputEngine::KIND_JOY_AXIS: return CInputEngine::SOURCE_JOYSTICK;
    case CInputEngine::KIND_MOUSE_BUTTON:
    case CInputEngine::KIND_MOUSE_AXIS: return CInputEngine::SOURCE_MOUSE;
    default: return CInputEngine::SOURCE_NONE;
    }
}

// Axis numbers that read inverted, so that up and forward are positive.
bool IsInvertedJoystickAxis(uint32_t axis) { return axis == 2 || axis == 4 || axis == 5 || axis == 6 || axis == 8; }

} // namespace

void QvESetInputResultCheck(QvEResultCheck check) { g_pfnResultCheck = check ? check : &QvEInputOwnResultCheck; }

bool QvEInputOwnResultCheck(HRESULT hr, const char* message, bool reportOnce)
{
    static std::atomic<bool> s_bReport{true};
    if (SUCCEEDED(hr))
        return false;
    if (s_bReport.load(std::memory_order_relaxed))
    {
        LogResult(hr, "#¡%s", message ? message : "");
        if (reportOnce)
            s_bReport.store(false, std::memory_order_relaxed);
    }
    return true;
}

CInputEngine::CInputEngine() : m_fVirtualButtonRepeat(FLT_MAX), m_fVirtualAxisRepeat(FLT_MAX)
{
    ClearDeviceStates();
    std::memset(m_aButtons, 0, sizeof(m_aButtons));
    std::memset(m_aAxes, 0, sizeof(m_aAxes));
    std::memset(m_aVirtualButtons, 0, sizeof(m_aVirtualButtons));
    std::memset(m_aVirtualAxes, 0, sizeof(m_aVirtualAxes));
    std::memset(m_aKeyNames, 0, sizeof(m_aKeyNames));
    std::memset(m_aPrefixes, 0, sizeof(m_aPrefixes));
    std::memset(m_aPrefixLengths, 0, sizeof(m_aPrefixLengths));
}

CInputEngine::~CInputEngine() { Shutdown(); }

void CInputEngine::Shutdown()
{
    ReleaseKeyboard(false);
    ReleaseMouse(false);
    ReleaseJoystick(false);
    m_bTouchContact = false;
    if (m_pDirectInput)
    {
        m_pDirectInput->Release();
        m_pDirectInput = nullptr;
    }
    // Without devices nothing is held: a key down or let go in the last frame
    // read must not still be reported.
    ClearDeviceStates();
}

void CInputEngine::ClearDeviceStates()
{
    std::memset(m_aKeyTables, 0, sizeof(m_aKeyTables));
    m_iKeyTable = 0;
    m_pKeys = m_aKeyTables[0];
    m_pPrevKeys = m_aKeyTables[1];
    std::memset(m_aMouse, 0, sizeof(m_aMouse));
    m_pMouse = &m_aMouse[0];
    m_pPrevMouse = nullptr;
    std::memset(m_aJoy, 0, sizeof(m_aJoy));
    m_pJoy = &m_aJoy[0];
    m_pPrevJoy = nullptr;
}

// ---------------------------------------------------------------------------
// Set-up

HRESULT CInputEngine::Init(void* instance, void* window, bool alwaysActive)
{
    m_hWnd = window;
    m_bAlwaysActive = alwaysActive;
    m_bActive = false;
    if (!m_pDirectInput)
    {
        const HRESULT hr = plat::DirectInput8Create(instance, 0x0800, &m_pDirectInput);
        if (CheckResult(hr, "Error en DirectInput8Create", true))
        {
            m_pDirectInput = nullptr;
            return hr;
        }
    }
    CreateDevices(false);
    return S_OK;
}

HRESULT CInputEngine::CreateDevices(bool reacquire)
{
    CheckResult(CreateKeyboardDevice(reacquire), "Error en CreateKeyboardDevice", true);
    CheckResult(CreateMouseDevice(reacquire), "Error en CreateMouseDevice", true);
    CheckResult(CreateGamepadDevice(reacquire), "Error en CreateGamepadDevice", false);
    CreateTouchpad();
    return S_OK;
}

HRESULT CInputEngine::CreateKeyboardDevice(bool reacquire)
{
    if (!m_pDirectInput)
        return E_FAIL;
    if (reacquire && m_pKeyboard)
        return m_pKeyboard->Acquire();
    ReleaseKeyboard(false);
    HRESULT hr = m_pDirectInput->CreateDevice(plat::GUID_SysKeyboard, &m_pKeyboard);
    if (CheckResult(hr, "Error en CreateDevice Keyboard", true))
    {
        m_pKeyboard = nullptr;
        return hr;
    }
    hr = m_pKeyboard->SetDataFormat(plat::DIDataFormat::Keyboard);
    hr = m_pKeyboard->SetCooperativeLevel(m_hWnd,
                                          plat::DISCL_NONEXCLUSIVE | plat::DISCL_FOREGROUND | plat::DISCL_NOWINKEY);
    if (m_bActive)
        hr = m_pKeyboard->Acquire();
    std::memset(m_aKeyTables, 0, sizeof(m_aKeyTables));
    m_iKeyTable = 0;
    m_pKeys = m_aKeyTables[0];
    m_pPrevKeys = m_aKeyTables[1];
    return hr;
}

BOOL CInputEngine::EnumMiceCallback(const plat::DIDEVICEINSTANCE* instance, void*)
{
    const DWORD type = instance->dwDevType;
    LogPrintf("Raton encontrado: %s %d %d %s\n", instance->tszProductName, static_cast<int>(type & 0xFF),
              static_cast<int>((type >> 8) & 0xFF), (type & 0xFFFF) == 0x0412 ? "touchpad" : "");
    return plat::DIENUM_CONTINUE;
}

HRESULT CInputEngine::CreateMouseDevice(bool reacquire)
{
    if (!m_pDirectInput)
        return E_FAIL;
    if (reacquire && m_pMouseDevice)
        return m_pMouseDevice->Acquire();
    m_pDirectInput->EnumDevices(plat::DI8DEVCLASS_POINTER, EnumMiceCallback, this, plat::DIEDFL_ATTACHEDONLY);
    ReleaseMouse(false);
    HRESULT hr = m_pDirectInput->CreateDevice(plat::GUID_SysMouse, &m_pMouseDevice);
    if (CheckResult(hr, "Error en CreateDevice Mouse", true))
    {
        m_pMouseDevice = nullptr;
        return hr;
    }
    m_pMouseDevice->SetDataFormat(plat::DIDataFormat::Mouse2);
    hr = m_pMouseDevice->SetCooperativeLevel(m_hWnd, plat::DISCL_NONEXCLUSIVE | plat::DISCL_FOREGROUND);
    m_pPrevMouse = nullptr;
    m_pMouse = &m_aMouse[0];
    std::memset(m_pMouse, 0, sizeof(*m_pMouse));
    return hr;
}

HRESULT CInputEngine::CreateGamepadDevice(bool reacquire)
{
    if (!m_pDirectInput)
        return E_FAIL;
    if (reacquire && m_pJoystick)
        return m_pJoystick->Acquire();
    return FindJoystick() ? S_OK : E_FAIL;
}

BOOL CInputEngine::EnumJoysticksCallback(const plat::DIDEVICEINSTANCE* instance, void* context)
{
    CInputEngine* self = static_cast<CInputEngine*>(context);
    const HRESULT hr = self->m_pDirectInput->CreateDevice(instance->guidInstance, &self->m_pJoystick);
    if (CheckResult(hr, "Error en EnumJoysticksCallback", true))
    {
        self->m_pJoystick = nullptr;
        return plat::DIENUM_CONTINUE;
    }
    return plat::DIENUM_STOP;
}

BOOL CInputEngine::EnumAxesCallback(const plat::DIDEVICEOBJECTINSTANCE* object, void* context)
{
    CInputEngine* self = static_cast<CInputEngine*>(context);
    if (FAILED(self->m_pJoystick->SetRange(object->dwType, -63, 63)))
        return plat::DIENUM_STOP;
    return plat::DIENUM_CONTINUE;
}

bool CInputEngine::FindJoystick()
{
    m_uLastJoystickSearch = plat::GetInputSystem()->TimeMs();
    if (!m_bGamepadSearch || !m_pDirectInput)
        return false;
    ReleaseJoystick(false);
    HRESULT hr =
        m_pDirectInput->EnumDevices(plat::DI8DEVCLASS_GAMECTRL, EnumJoysticksCallback, this, plat::DIEDFL_ATTACHEDONLY);
    if (CheckResult(hr, "Error en EnumDevices (DI8DEVCLASS_GAMECTRL)", true) || !m_pJoystick)
        return false;
    hr = m_pJoystick->SetDataFormat(plat::DIDataFormat::Joystick2);
    if (CheckResult(hr, "m_pJoystick->SetDataFormat", true))
    {
        // A controller that cannot report its state is no controller.
        ReleaseJoystick(false);
        return false;
    }
    hr = m_pJoystick->SetCooperativeLevel(m_hWnd, plat::DISCL_EXCLUSIVE | plat::DISCL_BACKGROUND);
    if (CheckResult(hr, "m_pJoystick->SetCooperativeLevel", true))
        return true;
    plat::DIDEVCAPS caps = {};
    hr = m_pJoystick->GetCapabilities(&caps);
    if (CheckResult(hr, "Error en GetCapabilities de Joystick", true))
        return true;
    m_iJoyButtons = caps.dwButtons > 128 ? 128 : static_cast<int>(caps.dwButtons);
    m_bForceFeedback = (caps.dwFlags & plat::DIDC_FORCEFEEDBACK) != 0;
    if (m_bForceFeedback)
        m_pJoystick->SendForceFeedbackCommand(plat::DISFFC_RESET);
    m_pJoystick->EnumAxes(EnumAxesCallback, this);
    LogPrintf("#*[InputEngine] ? mseg en obtener el Joystick\n");
    m_pPrevJoy = nullptr;
    std::memset(&m_aJoy[0], 0, sizeof(m_aJoy[0]));
    m_pJoy = &m_aJoy[0];
    return true;
}

void CInputEngine::CreateTouchpad()
{
    // The touchpad vendor's component does not exist on this platform.
    LogPrintf("#*[CInputEngine] Touchpad -> Error 0x%08x inicializando touchpad synaptics\n",
              static_cast<unsigned>(REGDB_E_CLASSNOTREG));
    m_bTouchContact = false;
}

void CInputEngine::ReleaseDevice(plat::IDirectInputDevice8*& device, bool keep)
{
    if (!device)
        return;
    device->Unacquire();
    if (!keep)
    {
        device->Release();
        device = nullptr;
    }
}

void CInputEngine::ReleaseKeyboard(bool keep) { ReleaseDevice(m_pKeyboard, keep); }

void CInputEngine::ReleaseMouse(bool keep) { ReleaseDevice(m_pMouseDevice, keep); }

void CInputEngine::ReleaseJoystick(bool keep) { ReleaseDevice(m_pJoystick, keep); }

void CInputEngine::ReleaseDevices(bool keep)
{
    ReleaseKeyboard(keep);
    ReleaseMouse(keep);
    ReleaseJoystick(keep);
}

bool CInputEngine::ComputeActive() const
{
    return m_bAlwaysActive || plat::GetInputSystem()->GetForegroundWindow() == m_hWnd;
}

void CInputEngine::OnActivateApp()
{
    m_bActive = ComputeActive();
    if (m_bActive)
    {
        if (m_pKeyboard)
            CheckResult(m_pKeyboard->Acquire(), "Error al Acquire del teclado en OnActivateApp\n", true);
        if (m_pMouseDevice)
            CheckResult(m_pMouseDevice->Acquire(), "Error al Acquire del ratón en OnActivateApp\n", true);
    }
    else
    {
        if (m_pKeyboard)
            CheckResult(m_pKeyboard->Unacquire(), "Error al Unacquire del teclado en OnActivateApp\n", true);
        if (m_pMouseDevice)
            CheckResult(m_pMouseDevice->Unacquire(), "Error al Unacquire del ratón en OnActivateApp\n", true);
    }
}

void CInputEngine::ResetBindings()
{
    m_iButtons = 0;
    m_iAxes = 0;
    m_iVirtualButtons = 0;
    m_iVirtualAxes = 0;
}

void CInputEngine::SetDeadZone(float deadZone)
{
    if (!(deadZone >= 0.2f))
        deadZone = 0.2f;
    if (deadZone > 0.9f)
        deadZone = 0.9f;
    m_fDeadZone = deadZone;
}

// ---------------------------------------------------------------------------
// Bindings

int CInputEngine::AddButton(uint32_t code)
{
    if (m_iButtons >= MAX_BUTTONS)
    {
        LogPrintf("#![QVINPUT] Se han definido demasiados botones\n");
        return -1;
    }
    SButton& b = m_aButtons[m_iButtons];
    std::memset(&b, 0, sizeof(b));
    b.m_uCode = code;
    return m_iButtons++;
}

int CInputEngine::DefineKeyButton(int key) { return AddButton(KIND_KEYBOARD | (static_cast<uint32_t>(key) & 0xFFFF)); }

int CInputEngine::DefineMouseButton(int button)
{
    return AddButton(KIND_MOUSE_BUTTON | (static_cast<uint32_t>(button) & 0xFFFF));
}

int CInputEngine::DefineJoystickButton(int button)
{
    return AddButton(KIND_JOY_BUTTON | (static_cast<uint32_t>(button) & 0xFFFF));
}

int CInputEngine::AddAxis(uint32_t code, bool invert)
{
    for (int i = 0; i < m_iAxes; ++i)
        if (m_aAxes[i].m_uCode == code && m_aAxes[i].m_bInvert == invert)
            return i;
    if (m_iAxes >= MAX_AXES)
    {
        if ((code & KIND_MASK) == KIND_MOUSE_AXIS)
            LogPrintf("#![QVINPUT--DefineMouseAxis] Se han definido demasiados ejes\n");
        else
            LogPrintf("#![QVINPUT] Se han definido demasiados ejes\n");
        return -1;
    }
    SAxis& a = m_aAxes[m_iAxes];
    std::memset(&a, 0, sizeof(a));
    a.m_uCode = code;
    a.m_bInvert = invert;
    return m_iAxes++;
}

int CInputEngine::DefineKeyAxis(int negativeKey, int positiveKey, bool invert)
{
    const uint32_t code = KIND_KEYBOARD | (static_cast<uint32_t>(negativeKey) & 0xFF) |
                          ((static_cast<uint32_t>(positiveKey) & 0xFF) << 8);
    return AddAxis(code, invert);
}

int CInputEngine::DefineMouseAxis(uint32_t axis, bool invert)
{
    return AddAxis(KIND_MOUSE_AXIS | (axis & 0xFFFF), invert);
}

int CInputEngine::DefineJoystickAxis(uint32_t axis, bool invert)
{
    return AddAxis(KIND_JOY_AXIS | (axis & 0xFFFF), invert);
}

int CInputEngine::DefineVirtualButton(bool recordable, std::initializer_list<int> buttons)
{
    return DefineVirtualButton(recordable, static_cast<int>(buttons.size()), buttons.begin());
}

int CInputEngine::DefineVirtualButton(bool recordable, int count, const int* buttons)
{
    if (m_iVirtualButtons >= MAX_VIRTUAL_BUTTONS)
    {
        LogPrintf("#![QVINPUT] Se han definido demasiados botones virtuales\n");
        return -1;
    }
    if (count > MAX_VIRTUAL_SOURCES)
    {
        LogPrintf("#![QVINPUT] Demasiados controles en virtual\n");
        return -1;
    }
    SVirtualButton& v = m_aVirtualButtons[m_iVirtualButtons];
    std::memset(&v, 0, sizeof(v));
    for (int i = 0; i < MAX_VIRTUAL_SOURCES; ++i)
        v.m_aButtons[i] = (buttons && i < count) ? buttons[i] : -1;
    v.m_iSource = SOURCE_NONE;
    v.m_bRecordable = recordable;
    return m_iVirtualButtons++;
}

int CInputEngine::DefineVirtualAxis(bool recordable, std::initializer_list<int> axes)
{
    return DefineVirtualAxis(recordable, static_cast<int>(axes.size()), axes.begin());
}

int CInputEngine::DefineVirtualAxis(bool recordable, int count, const int* axes)
{
    if (m_iVirtualAxes >= MAX_VIRTUAL_AXES)
    {
        LogPrintf("#![QVINPUT] Se han definido demasiados ejes virtuales\n");
        return -1;
    }
    if (count > MAX_VIRTUAL_SOURCES)
    {
        LogPrintf("#![QVINPUT] Demasiados controles en virtual\n");
        return -1;
    }
    SVirtualAxis& v = m_aVirtualAxes[m_iVirtualAxes];
    std::memset(&v, 0, sizeof(v));
    for (int i = 0; i < MAX_VIRTUAL_SOURCES; ++i)
        v.m_aAxes[i] = (axes && i < count) ? axes[i] : -1;
    v.m_iSource = SOURCE_NONE;
    v.m_bRecordable = recordable;
    return m_iVirtualAxes++;
}

const CInputEngine::SButton& CInputEngine::GetButton(int index) const
{
    static const SButton s_None = {};
    return index >= 0 && index < m_iButtons ? m_aButtons[index] : s_None;
}

const CInputEngine::SAxis& CInputEngine::GetAxis(int index) const
{
    static const SAxis s_None = {};
    return index >= 0 && index < m_iAxes ? m_aAxes[index] : s_None;
}

const CInputEngine::SVirtualButton& CInputEngine::GetVirtualButton(int index) const
{
    static const SVirtualButton s_None = {{-1, -1, -1, -1}, false, false, SOURCE_NONE, 0, 0, 0, false, 0};
    return index >= 0 && index < m_iVirtualButtons ? m_aVirtualButtons[index] : s_None;
}

const CInputEngine::SVirtualAxis& CInputEngine::GetVirtualAxis(int index) const
{
    static const SVirtualAxis s_None = {{-1, -1, -1, -1}, 0, 0, 0, SOURCE_NONE, 0, 0, 0, 0, 0, false, 0};
    return index >= 0 && index < m_iVirtualAxes ? m_aVirtualAxes[index] : s_None;
}

// ---------------------------------------------------------------------------
// Per frame

void CInputEngine::KeyboardFrameMove()
{
    if (!m_pKeyboard)
    {
        LogPrintf("#!Se ha llamado a KeyboardFrameMove cuando no existe device de teclado !!!\n");
        return;
    }
    if (!m_bActive)
    {
        std::memset(m_pKeys, 0, 256);
        return;
    }
    m_pPrevKeys = m_pKeys;
    m_iKeyTable ^= 1;
    m_pKeys = m_aKeyTables[m_iKeyTable];
    HRESULT hr = m_pKeyboard->GetDeviceState(256, m_pKeys);
    if (hr == plat::DIERR_INPUTLOST || hr == plat::DIERR_NOTACQUIRED)
    {
        if (SUCCEEDED(m_pKeyboard->Acquire()))
            hr = m_pKeyboard->GetDeviceState(256, m_pKeys);
    }
    if (FAILED(hr))
    {
        // Nothing was read: the keys are up rather than as they were two frames ago.
        std::memset(m_pKeys, 0, 256);
        return;
    }
    for (int k = 0; k < 256; ++k)
        if ((m_pPrevKeys[k] & KEY_DOWN) && !(m_pKeys[k] & KEY_DOWN))
            m_pKeys[k] |= KEY_RELEASED;
}

void CInputEngine::MouseFrameMove()
{
    if (!m_pMouseDevice)
    {
        LogPrintf("#!Se ha llamado a MouseFrameMove cuando no existe device de raton !!\n");
        return;
    }
    if (!m_bActive)
    {
        std::memset(m_pMouse, 0, sizeof(*m_pMouse));
        return;
    }
    if (m_pPrevMouse)
    {
        m_pPrevMouse = m_pMouse;
        m_pMouse = m_pMouse == &m_aMouse[0] ? &m_aMouse[1] : &m_aMouse[0];
    }
    auto read = [this]() {
        const HRESULT r = m_pMouseDevice->GetDeviceState(sizeof(plat::DIMOUSESTATE2), m_pMouse);
        // A wheel jump past one notch either way in one frame is dropped.
        if (m_pMouse->lZ < -128 || m_pMouse->lZ > 128)
            m_pMouse->lZ = 0;
        return r;
    };
    HRESULT hr = read();
    if (hr == plat::DIERR_INPUTLOST || hr == plat::DIERR_NOTACQUIRED)
    {
        if (SUCCEEDED(m_pMouseDevice->Acquire()))
            hr = read();
    }
    if (FAILED(hr))
    {
        std::memset(m_pMouse, 0, sizeof(*m_pMouse));
        return;
    }
    if (m_pPrevMouse)
    {
        for (int b = 0; b < 8; ++b)
            if ((m_pPrevMouse->rgbButtons[b] & KEY_DOWN) && !(m_pMouse->rgbButtons[b] & KEY_DOWN))
                m_pMouse->rgbButtons[b] |= KEY_RELEASED;
    }
    else
    {
        m_pPrevMouse = m_pMouse == &m_aMouse[0] ? &m_aMouse[1] : &m_aMouse[0];
        std::memset(m_pPrevMouse, 0, sizeof(*m_pPrevMouse));
    }
}

void CInputEngine::GamepadsFrameMove()
{
    if (!m_pJoystick)
    {
        const DWORD now = plat::GetInputSystem()->TimeMs();
        if (now - m_uLastJoystickSearch > kJoystickSearchPeriodMs)
            FindJoystick();
        if (!m_pJoystick)
            return;
    }
    if (m_pPrevJoy)
    {
        m_pPrevJoy = m_pJoy;
        m_pJoy = m_pJoy == &m_aJoy[0] ? &m_aJoy[1] : &m_aJoy[0];
    }
    HRESULT hr = m_pJoystick->Poll();
    if (FAILED(hr))
    {
        int attempts = 0;
        do
        {
            hr = m_pJoystick->Acquire();
        } while (hr == plat::DIERR_INPUTLOST && ++attempts < kMaxReacquire);
        if (hr == plat::DIERR_UNPLUGGED)
        {
            ReleaseJoystick(false);
            LogPrintf("#*[InputEngine] Joystick desenchufado\n");
        }
        else if (FAILED(hr))
        {
            LogResult(hr, "#?[QVINPUT] Error en Acquire de GamepadsFrameMove\n");
        }
        std::memset(m_pJoy, 0, sizeof(*m_pJoy));
        return;
    }
    hr = m_pJoystick->GetDeviceState(sizeof(plat::DIJOYSTATE2), m_pJoy);
    if (CheckResult(hr, "Error en m_pJoystick->GetDeviceState", true))
    {
        std::memset(m_pJoy, 0, sizeof(*m_pJoy));
        return;
    }
    if (m_pPrevJoy)
    {
        for (int b = 0; b < m_iJoyButtons; ++b)
            if ((m_pPrevJoy->rgbButtons[b] & KEY_DOWN) && !(m_pJoy->rgbButtons[b] & KEY_DOWN))
                m_pJoy->rgbButtons[b] |= KEY_RELEASED;
    }
    else
    {
        m_pPrevJoy = m_pJoy == &m_aJoy[0] ? &m_aJoy[1] : &m_aJoy[0];
        std::memset(m_pPrevJoy, 0, sizeof(*m_pPrevJoy));
    }
}

LONG CInputEngine::GetJoystickAxisValue(uint32_t axis) const
{
    if (!m_pJoystick)
        return 0;
    switch (axis)
    {
    case 1: return m_pJoy->lX;
    case 2: return m_pJoy->lY;
    case 3: return m_pJoy->lZ;
    case 4: return m_pJoy->rglSlider[0];
    case 5: return m_pJoy->rglSlider[1];
    case 6: return m_pJoy->lRx;
    case 7: return m_pJoy->lRy;
    case 8: return m_pJoy->lRz;
    default: return 0;
    }
}

bool CInputEngine::IsButtonDown(int index) const
{
    return index >= 0 && index < m_iButtons && m_aButtons[index].m_bDown;
}

int32_t CInputEngine::ControllerAxisRaw(uint32_t axis, int deadZone) const
{
    const LONG v = GetJoystickAxisValue(axis);
    const int64_t m = v < 0 ? -static_cast<int64_t>(v) : v;
    float n = 0.0f;
    if (m >= deadZone)
        n = m_bDigitalAxes ? 1.0f : static_cast<float>(m - deadZone) / static_cast<float>(63 - deadZone);
    n = std::pow(n, m_fResponseExponent) * m_fResponseGain;
    float sign = v < 0 ? -1.0f : 1.0f;
    if (IsInvertedJoystickAxis(axis))
        sign = -sign;
    return TruncateToInt(sign * n * 63.0f);
}

void CInputEngine::FrameMove(float dt)
{
    const bool active = ComputeActive();
    if (active != m_bActive)
        OnActivateApp();

    KeyboardFrameMove();
    MouseFrameMove();
    GamepadsFrameMove();

    for (int i = 0; i < m_iButtons; ++i)
    {
        SButton& b = m_aButtons[i];
        b.m_bPrevDown = b.m_bDown;
        const uint32_t input = b.m_uCode & 0xFFFF;
        switch (b.m_uCode & KIND_MASK)
        {
        case KIND_KEYBOARD: b.m_bDown = input < 256 && (m_pKeys[input] & KEY_DOWN); break;
        case KIND_JOY_BUTTON: b.m_bDown = m_pJoystick && input < 128 && (m_pJoy->rgbButtons[input] & KEY_DOWN); break;
        case KIND_MOUSE_BUTTON: b.m_bDown = input < 8 && (m_pMouse->rgbButtons[input] & KEY_DOWN); break;
        default: break;
        }
        b.m_fPrevHoldTime = b.m_fHoldTime;
        b.m_fHoldTime = b.m_bDown ? b.m_fHoldTime + dt : 0.0f;
    }

    const int dz = TruncateToInt(m_fDeadZone * 63.0f);

    for (int i = 0; i < m_iAxes; ++i)
    {
        SAxis& a = m_aAxes[i];
        int32_t raw = a.m_iRaw;
        const uint32_t input = a.m_uCode & 0xFFFF;
        switch (a.m_uCode & KIND_MASK)
        {
        case KIND_KEYBOARD:
        {
            const int pos = (m_pKeys[(input >> 8) & 0xFF] & KEY_DOWN) ? 63 : 0;
            const int neg = (m_pKeys[input & 0xFF] & KEY_DOWN) ? 63 : 0;
            raw = pos - neg;
            break;
        }
        case KIND_JOY_AXIS: raw = ControllerAxisRaw(input, dz); break;
        case KIND_MOUSE_AXIS:
            if (input == 1)
                raw = m_pMouse->lX;
            else if (input == 2)
                raw = m_pMouse->lY;
            else if (input == 3)
                raw = m_pMouse->lZ;
            break;
        default: break;
        }
        a.m_fPrevValue = a.m_fValue;
        a.m_fValue = static_cast<float>(raw) / 63.0f;
        if (a.m_bInvert)
        {
            raw = raw == INT32_MIN ? INT32_MAX : -raw;
            a.m_fValue = -a.m_fValue;
        }
        a.m_iRaw = raw;
        a.m_fPrevPosTime = a.m_fPosTime;
        a.m_fPrevNegTime = a.m_fNegTime;
        if (a.m_fValue > 0.0f)
        {
            a.m_fPosTime += dt;
            a.m_fNegTime = 0.0f;
        }
        else if (a.m_fValue < 0.0f)
        {
            a.m_fNegTime += dt;
            a.m_fPosTime = 0.0f;
        }
        else
        {
            a.m_fPosTime = 0.0f;
            a.m_fNegTime = 0.0f;
        }
    }

    for (int i = 0; i < m_iVirtualButtons; ++i)
    {
        SVirtualButton& v = m_aVirtualButtons[i];
        v.m_bPrevDown = v.m_bDown;
        v.m_bDown = false;
        v.m_iSource = SOURCE_NONE;
        for (int s = 0; s < MAX_VIRTUAL_SOURCES && v.m_aButtons[s] != -1; ++s)
        {
            if (IsButtonDown(v.m_aButtons[s]))
            {
                v.m_bDown = true;
                v.m_iSource = SourceOfKind(m_aButtons[v.m_aButtons[s]].m_uCode);
            }
        }
        v.m_fPrevHoldTime = v.m_fHoldTime;
        if (v.m_bDown)
        {
            v.m_fHoldTime += dt;
            v.m_fRepeatTimer += dt;
            if (v.m_fRepeatTimer > m_fVirtualButtonRepeat)
            {
                v.m_iState = STATE_REPEAT;
                v.m_fRepeatTimer = 0.0f;
            }
            else
            {
                v.m_iState = STATE_HELD;
            }
        }
        else
        {
            v.m_fHoldTime = 0.0f;
            if (v.m_bPrevDown)
            {
                v.m_iState = v.m_fPrevHoldTime < m_fVirtualButtonRepeat ? STATE_RELEASED : STATE_IDLE;
                v.m_fRepeatTimer = 0.0f;
            }
            else
            {
                v.m_iState = STATE_IDLE;
            }
        }
    }

    for (int i = 0; i < m_iVirtualAxes; ++i)
    {
        SVirtualAxis& v = m_aVirtualAxes[i];
        v.m_iSource = SOURCE_NONE;
        int32_t raw = 0;
        int64_t best = 0;
        for (int s = 0; s < MAX_VIRTUAL_SOURCES && v.m_aAxes[s] != -1; ++s)
        {
            const int index = v.m_aAxes[s];
            if (index < 0 || index >= m_iAxes)
                continue;
            const int32_t r = m_aAxes[index].m_iRaw;
            const int64_t magnitude = r < 0 ? -static_cast<int64_t>(r) : r;
            if (magnitude > best)
            {
                raw = r;
                best = magnitude;
                v.m_iSource = SourceOfKind(m_aAxes[index].m_uCode);
            }
        }
        v.m_iRaw = raw;
        v.m_fPrevValue = v.m_fValue;
        v.m_fValue = static_cast<float>(raw) / 63.0f;
        v.m_fPrevPosTime = v.m_fPosTime;
        v.m_fPrevNegTime = v.m_fNegTime;
        const float threshold = m_fVirtualAxisRepeat;
        if (v.m_fValue > 0.0f)
        {
            v.m_fPosTime += dt;
            v.m_fNegTime = 0.0f;
            v.m_fRepeatTimer += dt;
            if (v.m_fRepeatTimer > threshold)
            {
                v.m_iState = STATE_REPEAT;
                v.m_fRepeatTimer = 0.0f;
            }
            else
            {
                v.m_iState = STATE_HELD;
            }
        }
        else if (v.m_fValue < 0.0f)
        {
            v.m_fNegTime += dt;
            v.m_fPosTime = 0.0f;
            v.m_fRepeatTimer += dt;
            if (v.m_fRepeatTimer > threshold)
            {
                v.m_iState = STATE_REPEAT_NEGATIVE;
                v.m_fRepeatTimer = 0.0f;
            }
            else
            {
                v.m_iState = STATE_HELD_NEGATIVE;
            }
        }
        else
        {
            v.m_fPosTime = 0.0f;
            v.m_fNegTime = 0.0f;
            if (v.m_fPrevValue > 0.0f)
            {
                v.m_iState = v.m_fPrevPosTime < threshold ? STATE_RELEASED : STATE_IDLE;
                v.m_fRepeatTimer = 0.0f;
            }
            else if (v.m_fPrevValue < 0.0f)
            {
                v.m_iState = v.m_fPrevNegTime < threshold ? STATE_RELEASED_NEGATIVE : STATE_IDLE;
                v.m_fRepeatTimer = 0.0f;
            }
            else
            {
                v.m_iState = STATE_IDLE;
            }
        }
    }

    m_bActive = active;
}

// ---------------------------------------------------------------------------
// Queries

bool CInputEngine::IsWindowFocused() const
{
    if (!m_bAlwaysActive)
        return true;
    return plat::GetInputSystem()->GetFocusWindow() == m_hWnd;
}

bool CInputEngine::IsKeyDown(int key) const
{
    return key >= 0 && key < 256 && (m_pKeys[key] & KEY_DOWN) && IsWindowFocused();
}

bool CInputEngine::IsKeyReleased(int key) const
{
    return key >= 0 && key < 256 && (m_pKeys[key] & KEY_RELEASED) && IsWindowFocused();
}

bool CInputEngine::IsKeyComboPressed(const int* keys, int count) const
{
    if (!keys || count <= 0)
        return false;
    bool newlyDown = false;
    for (int i = 0; i < count; ++i)
    {
        const int k = keys[i];
        if (k < 0 || k >= 256 || !(m_pKeys[k] & KEY_DOWN))
            return false;
        if (!(m_pPrevKeys[k] & KEY_DOWN))
            newlyDown = true;
    }
    return newlyDown;
}

HRESULT CInputEngine::GetMouseState(SMouseState* out)
{
    if (!m_pMouseDevice)
    {
        LogPrintf("#!Se ha llamado a GetMouseState cuando no existe device de ratón\n");
        return E_FAIL;
    }
    if (!out)
        return E_INVALIDARG;
    out->m_lX = m_pMouse->lX;
    out->m_lY = m_pMouse->lY;
    out->m_lWheel = m_pMouse->lZ;
    std::memcpy(out->m_aButtons, m_pMouse->rgbButtons, sizeof(out->m_aButtons));
    if (m_bActive)
    {
        LONG x, y;
        if (plat::GetInputSystem()->GetCursorClientPos(m_hWnd, &x, &y))
        {
            g_lLastCursorX = x;
            g_lLastCursorY = y;
        }
    }
    out->m_lCursorX = g_lLastCursorX;
    out->m_lCursorY = g_lLastCursorY;
    return S_OK;
}

HRESULT CInputEngine::SetMousePosition(LONG x, LONG y)
{
    if (!m_pMouseDevice)
    {
        LogPrintf("#!Se ha llamado a SetMousePosition cuando no existe device de ratón\n");
        return E_FAIL;
    }
    if (m_bActive)
        plat::GetInputSystem()->SetCursorClientPos(m_hWnd, x, y);
    return S_OK;
}

bool CInputEngine::GetAnyKey(int* key) const
{
    for (int k = 0; k < 256; ++k)
        if (m_pKeys[k] & KEY_DOWN)
        {
            if (key)
                *key = k;
            return true;
        }
    return false;
}

bool CInputEngine::GetAnyMouseButton(int* button) const
{
    for (int b = 0; b < 8; ++b)
        if (m_pMouse->rgbButtons[b] & KEY_DOWN)
        {
            if (button)
                *button = b;
            return true;
        }
    return false;
}

bool CInputEngine::GetAnyJoystickButton(int* button) const
{
    if (!m_pJoystick)
        return false;
    for (int b = 0; b < m_iJoyButtons; ++b)
        if (m_pJoy->rgbButtons[b] & KEY_DOWN)
        {
            if (button)
                *button = b;
            return true;
        }
    return false;
}

bool CInputEngine::GetAnyJoystickAxis(uint32_t* code) const
{
    if (!m_pJoystick)
        return false;
    const int64_t dz = TruncateToInt(m_fDeadZone * 63.0f);
    for (uint32_t axis = 1; axis <= 8; ++axis)
    {
        const LONG v = GetJoystickAxisValue(axis);
        const int64_t m = v < 0 ? -static_cast<int64_t>(v) : v;
        if (m > dz)
        {
            if (code)
                *code = KIND_JOY_AXIS | axis;
            return true;
        }
    }
    return false;
}

bool CInputEngine::GetAnyInput(uint32_t* code) const
{
    int n;
    uint32_t axis;
    uint32_t found;
    if (GetAnyKey(&n))
        found = KIND_KEYBOARD | static_cast<uint32_t>(n);
    else if (GetAnyMouseButton(&n))
        found = KIND_MOUSE_BUTTON | static_cast<uint32_t>(n);
    else if (m_pJoystick && GetAnyJoystickButton(&n))
        found = KIND_JOY_BUTTON | static_cast<uint32_t>(n);
    else if (m_pJoystick && GetAnyJoystickAxis(&axis))
        found = axis;
    else
        return false;
    if (code)
        *code = found;
    return true;
}

// ---------------------------------------------------------------------------
// Key names

void CInputEngine::SetPrefix(EPrefix prefix, const char* text)
{
    if (!text)
        return;
    std::snprintf(m_aPrefixes[prefix], PREFIX_SIZE, "%s", text);
    m_aPrefixLengths[prefix] = static_cast<int>(std::strlen(m_aPrefixes[prefix]));
}

void CInputEngine::SetGeneralKeyPrefix(const char* text) { SetPrefix(PREFIX_GENERAL, text); }

void CInputEngine::SetMouseButtonPrefix(const char* text) { SetPrefix(PREFIX_MOUSE_BUTTON, text); }

void CInputEngine::SetMouseAxisPrefix(const char* text) { SetPrefix(PREFIX_MOUSE_AXIS, text); }

void CInputEngine::SetGamepadButtonPrefix(const char* text) { SetPrefix(PREFIX_GAMEPAD_BUTTON, text); }

void CInputEngine::SetGamepadAxisPrefix(const char* text) { SetPrefix(PREFIX_GAMEPAD_AXIS, text); }

void CInputEngine::AddKeyName(BYTE key, const char* name)
{
    if (m_iKeyNames >= MAX_KEY_NAMES)
    {
        LogPrintf("#![QVINPUT] Demasiados nombres de teclas\n");
        return;
    }
    SKeyName& entry = m_aKeyNames[m_iKeyNames++];
    entry.m_uKey = key;
    std::snprintf(entry.m_szName, KEY_NAME_SIZE, "%s", name ? name : "");
}

void CInputEngine::AddKeyNameForVirtualKey(UINT virtualKey, const char* name)
{
    AddKeyName(static_cast<BYTE>(plat::MapVirtualKeyToScanCode(virtualKey)), name);
}

void CInputEngine::AddKeyNameForCharacter(char character)
{
    // Cut to the table's 31 characters when stored.
    char name[PREFIX_SIZE + 4];
    std::snprintf(name, sizeof(name), "%s %c", m_aPrefixes[PREFIX_GENERAL], character);
    AddKeyNameForVirtualKey(static_cast<BYTE>(character), name);
}

const CInputEngine::SKeyName* CInputEngine::GetKeyName(int index) const
{
    return index >= 0 && index < m_iKeyNames ? &m_aKeyNames[index] : nullptr;
}

void FillStandardKeyNames(CInputEngine& engine, const char* (*translate)(const char* key))
{
    if (!translate)
        return;
    engine.SetGeneralKeyPrefix(translate("KEY_GENERAL"));
    engine.SetMouseAxisPrefix(translate("MOUSE_AXIS"));
    engine.SetMouseButtonPrefix(translate("MOUSE_BUTTON"));
    engine.SetGamepadAxisPrefix(translate("GAMEPAD_AXIS"));
    engine.SetGamepadButtonPrefix(translate("GAMEPAD_BUTTON"));
    for (char c = 'A'; c <= 'Z'; ++c)
        engine.AddKeyNameForCharacter(c);
    engine.AddKeyNameForVirtualKey(plat::VK_SPACE, translate("KEY_SPACEBAR"));
    engine.AddKeyNameForVirtualKey(plat::VK_ESCAPE, translate("KEY_ESCAPE"));

    struct SNamedKey
    {
        const char* key;
        BYTE code;
    };
    static const SNamedKey kFirst[] = {
        {"KEY_LCTRL", 0x1D},      {"KEY_RCTRL", 0x9D},      {"KEY_UP_ARROW", 0xC8}, {"KEY_LEFT_ARROW", 0xCB},
        {"KEY_DOWN_ARROW", 0xD0}, {"KEY_RIGH_ARROW", 0xCD}, {"KEY_NUMPAD_0", 0x52}, {"KEY_NUMPAD_1", 0x4F},
        {"KEY_NUMPAD_2", 0x50},   {"KEY_NUMPAD_3", 0x51},   {"KEY_NUMPAD_4", 0x4B}, {"KEY_NUMPAD_5", 0x4C},
        {"KEY_NUMPAD_6", 0x4D},   {"KEY_NUMPAD_7", 0x47},   {"KEY_NUMPAD_8", 0x48}, {"KEY_NUMPAD_9", 0x49},
        {"KEY_BACK_SPACE", 0x0E}, {"KEY_F1", 0x3B},         {"KEY_F2", 0x3C},       {"KEY_F3", 0x3D},
        {"KEY_F4", 0x3E},         {"KEY_F5", 0x3F},         {"KEY_F6", 0x40},       {"KEY_F7", 0x41},
        {"KEY_F8", 0x42},         {"KEY_F9", 0x43},         {"KEY_F10", 0x44},      {"KEY_F11", 0x57},
        {"KEY_F12", 0x58},        {"KEY_F13", 0x64},        {"KEY_F14", 0x65},      {"KEY_F15", 0x66},
    };
    for (const SNamedKey& k : kFirst)
        engine.AddKeyName(k.code, translate(k.key));
    for (char c = '1'; c <= '9'; ++c)
        engine.AddKeyNameForCharacter(c);
    engine.AddKeyNameForCharacter('0');
    static const SNamedKey kSecond[] = {
        {"KEY_MINUS", 0x0C},        {"KEY_EQUALS", 0x0D},     {"KEY_TAB", 0x0F},        {"KEY_LBRACKET", 0x1A},
        {"KEY_RBRACKET", 0x1B},     {"KEY_RETURN", 0x1C},     {"KEY_SEMICOLON", 0x27},  {"KEY_APOSTROPHE", 0x28},
        {"KEY_GRAVE", 0x29},        {"KEY_LSHIFT", 0x2A},     {"KEY_RSHIFT", 0x36},     {"KEY_BACKSLASH", 0x2B},
        {"KEY_COMMA", 0x33},        {"KEY_PERIOID", 0x34},    {"KEY_SLASH", 0x35},      {"KEY_MULTIPLY", 0x37},
        {"KEY_LALT", 0x38},         {"KEY_RALT", 0xB8},       {"KEY_CAPITAL", 0x3A},    {"KEY_NUMPAD_LOCK", 0x45},
        {"KEY_SCROLL_LOCK", 0x46},  {"KEY_NUMPAD_SUB", 0x4A}, {"KEY_NUMPAD_ADD", 0x4E}, {"KEY_NUMPAD_DEC", 0x53},
        {"KEY_NUMPAD_ENTER", 0x9C}, {"KEY_PAUSE", 0xC5},      {"KEY_HOME", 0xC7},       {"KEY_END", 0xCF},
        {"KEY_PRIOR", 0xC9},        {"KEY_NEXT", 0xD1},       {"KEY_INSERT", 0xD2},     {"KEY_DELETE", 0xD3},
        {"KEY_LESS_THAN", 0x56},
    };
    for (const SNamedKey& k : kSecond)
        engine.AddKeyName(k.code, translate(k.key));
}
