#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace plat {

namespace {
constexpr DIGUID kControllerGuidBase = 100;
}

class CScriptedInput::CDevice : public IDirectInputDevice8
{
public:
    CDevice(CScriptedInput* world, EDevice kind, unsigned serial) : m_pWorld(world), m_eKind(kind), m_uSerial(serial)
    {
        ++m_pWorld->m_aLive[m_eKind];
    }

    HRESULT SetDataFormat(DIDataFormat format) override
    {
        m_eFormat = format;
        return DI_OK;
    }
    HRESULT SetCooperativeLevel(void*, DWORD) override { return DI_OK; }

    HRESULT Acquire() override
    {
        HRESULT hr;
        if (m_pWorld->TakeQueued(m_eKind, OP_ACQUIRE, &hr))
            return hr;
        if (m_pWorld->m_aAcquireResult[m_eKind] != DI_OK)
            return m_pWorld->m_aAcquireResult[m_eKind];
        if (Unplugged())
            return DIERR_UNPLUGGED;
        m_bAcquired = true;
        m_pWorld->m_aAcquired[m_eKind] = true;
        return DI_OK;
    }

    HRESULT Unacquire() override
    {
        m_bAcquired = false;
        m_pWorld->m_aAcquired[m_eKind] = false;
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, void* data) override
    {
        HRESULT hr;
        if (m_pWorld->TakeQueued(m_eKind, OP_READ, &hr))
        {
            if (hr == DIERR_INPUTLOST)
                Unacquire();
            return hr;
        }
        if (!data)
            return DIERR_INVALIDPARAM;
        if (!m_bAcquired)
            return DIERR_NOTACQUIRED;
        switch (m_eFormat)
        {
        case DIDataFormat::Keyboard:
            if (size != sizeof(m_pWorld->m_aKeys))
                return DIERR_INVALIDPARAM;
            std::memcpy(data, m_pWorld->m_aKeys, size);
            return DI_OK;
        case DIDataFormat::Mouse2:
        {
            if (size != sizeof(DIMOUSESTATE2))
                return DIERR_INVALIDPARAM;
            DIMOUSESTATE2 s = {};
            s.lX = m_pWorld->m_lDx;
            s.lY = m_pWorld->m_lDy;
            s.lZ = m_pWorld->m_lWheel;
            std::memcpy(s.rgbButtons, m_pWorld->m_aMouseButtons, sizeof(s.rgbButtons));
            m_pWorld->m_lDx = m_pWorld->m_lDy = m_pWorld->m_lWheel = 0;
            std::memcpy(data, &s, sizeof(s));
            return DI_OK;
        }
        case DIDataFormat::Joystick2:
            if (size != sizeof(DIJOYSTATE2))
                return DIERR_INVALIDPARAM;
            if (Unplugged())
            {
                Unacquire();
                return DIERR_INPUTLOST;
            }
            std::memcpy(data, &m_pWorld->m_tJoy, sizeof(DIJOYSTATE2));
            return DI_OK;
        case DIDataFormat::None: break;
        }
        return DIERR_INVALIDPARAM;
    }

    HRESULT Poll() override
    {
        HRESULT hr;
        if (m_pWorld->TakeQueued(m_eKind, OP_POLL, &hr))
            return hr;
        if (m_eKind != DEV_CONTROLLER)
            return S_FALSE;
        if (Unplugged())
        {
            Unacquire();
            return DIERR_INPUTLOST;
        }
        return m_bAcquired ? DI_OK : DIERR_NOTACQUIRED;
    }

    HRESULT GetCapabilities(DIDEVCAPS* caps) override
    {
        if (!caps)
            return DIERR_INVALIDPARAM;
        *caps = {};
        if (m_eKind == DEV_CONTROLLER)
        {
            caps->dwDevType = DI8DEVTYPE_GAMEPAD;
            caps->dwButtons = m_pWorld->m_uControllerButtons;
            caps->dwAxes = m_pWorld->m_uControllerAxes;
            caps->dwFlags = m_pWorld->m_bControllerFf ? DIDC_FORCEFEEDBACK : 0;
        }
        return DI_OK;
    }

    HRESULT SendForceFeedbackCommand(DWORD command) override
    {
        if (command == DISFFC_RESET)
            ++m_pWorld->m_iFfResets;
        return DI_OK;
    }

    HRESULT EnumAxes(LPDIENUMDEVICEOBJECTSCALLBACK callback, void* context) override
    {
        if (!callback)
            return DIERR_INVALIDPARAM;
        const DWORD axes = m_eKind == DEV_CONTROLLER ? m_pWorld->m_uControllerAxes : 0;
        for (DWORD i = 0; i < axes; ++i)
        {
            DIDEVICEOBJECTINSTANCE obj = {};
            obj.dwType = i;
            if (callback(&obj, context) == DIENUM_STOP)
                break;
        }
        return DI_OK;
    }

    HRESULT SetRange(DWORD objectType, LONG minimum, LONG maximum) override
    {
        if (m_pWorld->m_iRangeFailsFrom >= 0 && objectType >= static_cast<DWORD>(m_pWorld->m_iRangeFailsFrom))
            return DIERR_INVALIDPARAM;
        m_pWorld->m_lRangeMin = minimum;
        m_pWorld->m_lRangeMax = maximum;
        ++m_pWorld->m_iRangedAxes;
        return DI_OK;
    }

    ULONG Release() override
    {
        Unacquire();
        --m_pWorld->m_aLive[m_eKind];
        delete this;
        return 0;
    }

private:
    bool Unplugged() const
    {
        return m_eKind == DEV_CONTROLLER &&
               (!m_pWorld->m_bControllerPlugged || m_pWorld->m_uControllerSerial != m_uSerial);
    }

    CScriptedInput* m_pWorld;
    EDevice m_eKind;
    unsigned m_uSerial;
    DIDataFormat m_eFormat = DIDataFormat::None;
    bool m_bAcquired = false;
};

class CScriptedInput::CDirectInput : public IDirectInput8
{
public:
    explicit CDirectInput(CScriptedInput* world) : m_pWorld(world) {}

    HRESULT CreateDevice(DIGUID guid, IDirectInputDevice8** device) override
    {
        if (!device)
            return DIERR_INVALIDPARAM;
        *device = nullptr;
        EDevice kind;
        if (guid == GUID_SysKeyboard)
            kind = DEV_KEYBOARD;
        else if (guid == GUID_SysMouse)
            kind = DEV_MOUSE;
        else if (m_pWorld->m_bControllerPlugged && guid == kControllerGuidBase + m_pWorld->m_uControllerSerial)
            kind = DEV_CONTROLLER;
        else
            return DIERR_DEVICENOTREG;
        HRESULT hr;
        if (m_pWorld->TakeQueued(kind, OP_CREATE, &hr) && FAILED(hr))
            return hr;
        *device = new CDevice(m_pWorld, kind, m_pWorld->m_uControllerSerial);
        return DI_OK;
    }

    HRESULT EnumDevices(DWORD devClass, LPDIENUMDEVICESCALLBACK callback, void* context, DWORD) override
    {
        if (!callback)
            return DIERR_INVALIDPARAM;
        DIDEVICEINSTANCE inst = {};
        if (devClass == DI8DEVCLASS_POINTER)
        {
            EnumSystemMouse("Scripted mouse", callback, context);
        }
        else if (devClass == DI8DEVCLASS_GAMECTRL)
        {
            ++m_pWorld->m_iSearches;
            if (m_pWorld->m_bControllerPlugged)
            {
                inst.guidInstance = kControllerGuidBase + m_pWorld->m_uControllerSerial;
                inst.dwDevType = DI8DEVTYPE_GAMEPAD;
                std::snprintf(inst.tszProductName, sizeof(inst.tszProductName), "%s",
                              m_pWorld->m_sControllerName.c_str());
                callback(&inst, context);
            }
        }
        return DI_OK;
    }

    ULONG Release() override
    {
        delete this;
        return 0;
    }

private:
    CScriptedInput* m_pWorld;
};

CScriptedInput::CScriptedInput()
{
    m_tJoy.rgdwPOV[0] = m_tJoy.rgdwPOV[1] = m_tJoy.rgdwPOV[2] = m_tJoy.rgdwPOV[3] = 0xFFFFFFFFu;
}

CScriptedInput::~CScriptedInput() = default;

void CScriptedInput::SetMouseButton(int button, bool down)
{
    if (button >= 0 && button < 8)
        m_aMouseButtons[button] = down ? 0x80 : 0;
}

void CScriptedInput::MoveMouse(LONG dx, LONG dy, LONG wheel)
{
    m_lDx += dx;
    m_lDy += dy;
    m_lWheel += wheel;
}

void CScriptedInput::PlugController(const char* name, DWORD buttons, DWORD axes, bool forceFeedback)
{
    m_bControllerPlugged = true;
    ++m_uControllerSerial;
    m_sControllerName = name ? name : "";
    m_uControllerButtons = std::min<DWORD>(buttons, 128);
    m_uControllerAxes = std::min<DWORD>(axes, 8);
    m_bControllerFf = forceFeedback;
}

void CScriptedInput::UnplugController() { m_bControllerPlugged = false; }

void CScriptedInput::SetControllerButton(int button, bool down)
{
    if (button >= 0 && button < 128)
        m_tJoy.rgbButtons[button] = down ? 0x80 : 0;
}

bool CScriptedInput::TakeQueued(EDevice device, EOp op, HRESULT* result)
{
    std::deque<HRESULT>& q = m_aQueued[device][op];
    if (q.empty())
        return false;
    *result = q.front();
    q.pop_front();
    return true;
}

HRESULT CScriptedInput::CreateDirectInput(IDirectInput8** out)
{
    if (!out)
        return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (FAILED(m_hrCreate))
        return m_hrCreate;
    *out = new CDirectInput(this);
    return DI_OK;
}

bool CScriptedInput::GetCursorClientPos(void*, LONG* x, LONG* y)
{
    if (x)
        *x = m_lCursorX;
    if (y)
        *y = m_lCursorY;
    return true;
}

bool CScriptedInput::SetCursorClientPos(void*, LONG x, LONG y)
{
    m_lCursorX = x;
    m_lCursorY = y;
    return true;
}

} // namespace plat
