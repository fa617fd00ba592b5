#pragma once
// A scripted input back end: a small world of one keyboard, one mouse and at
// most one game controller whose state the caller sets frame by frame, with
// failures that can be queued per device. Install it with
// plat::SetInputSystem; devices created from it read the world when asked,
// so the world must outlive them.
#include "platform/input/DirectInput.h"

#include <deque>
#include <string>

namespace plat {

class CScriptedInput : public IInputSystem
{
public:
    enum EDevice
    {
        DEV_KEYBOARD,
        DEV_MOUSE,
        DEV_CONTROLLER,
        DEV_COUNT
    };
    // Device operations whose results can be scripted.
    enum EOp
    {
        OP_ACQUIRE,
        OP_READ,
        OP_POLL,
        OP_CREATE,
        OP_COUNT
    };

    CScriptedInput();
    ~CScriptedInput() override;

    // --- the world ---
    void SetKey(BYTE key, bool down) { m_aKeys[key] = down ? 0x80 : 0; }
    void SetMouseButton(int button, bool down);
    // Movement since the last read of the mouse; adds up until it is read.
    void MoveMouse(LONG dx, LONG dy, LONG wheel = 0);
    void SetCursor(LONG x, LONG y)
    {
        m_lCursorX = x;
        m_lCursorY = y;
    }
    LONG GetCursorX() const { return m_lCursorX; }
    LONG GetCursorY() const { return m_lCursorY; }

    // A controller appears (the next search finds it) or disappears (its
    // device reports the loss on the next poll and cannot be acquired).
    void PlugController(const char* name, DWORD buttons, DWORD axes, bool forceFeedback = false);
    void UnplugController();
    // Raw controller state as the device reports it (already in the range
    // the engine asked for).
    DIJOYSTATE2& Controller() { return m_tJoy; }
    void SetControllerButton(int button, bool down);

    void SetForegroundWindow(void* window) { m_pForeground = window; }
    void SetFocusWindow(void* window) { m_pFocus = window; }
    void SetTime(DWORD ms) { m_uTime = ms; }
    void AdvanceTime(DWORD ms) { m_uTime += ms; }

    // Queues a result for the next calls of one operation of one device;
    // queued results are used up one per call, then the call behaves normally.
    void QueueResult(EDevice device, EOp op, HRESULT result) { m_aQueued[device][op].push_back(result); }
    // Makes every acquire of the device give this result (0 to stop).
    void SetAcquireResult(EDevice device, HRESULT result) { m_aAcquireResult[device] = result; }
    void SetCreateDirectInputResult(HRESULT result) { m_hrCreate = result; }
    // Makes the axis range property fail from this axis on (-1: never).
    void SetRangeFailsFrom(int axis) { m_iRangeFailsFrom = axis; }

    // --- what the engine did ---
    int LiveDevices(EDevice device) const { return m_aLive[device]; }
    bool IsAcquired(EDevice device) const { return m_aAcquired[device]; }
    int ForceFeedbackResets() const { return m_iFfResets; }
    LONG RangeMin() const { return m_lRangeMin; }
    LONG RangeMax() const { return m_lRangeMax; }
    int RangedAxes() const { return m_iRangedAxes; }
    int ControllerSearches() const { return m_iSearches; }

    // IInputSystem
    HRESULT CreateDirectInput(IDirectInput8** out) override;
    void* GetForegroundWindow() override { return m_pForeground; }
    void* GetFocusWindow() override { return m_pFocus; }
    bool GetCursorClientPos(void* window, LONG* x, LONG* y) override;
    bool SetCursorClientPos(void* window, LONG x, LONG y) override;
    DWORD TimeMs() override { return m_uTime; }

private:
    class CDevice;
    class CDirectInput;
    friend class CDevice;
    friend class CDirectInput;

    bool TakeQueued(EDevice device, EOp op, HRESULT* result);

    BYTE m_aKeys[256] = {};
    BYTE m_aMouseButtons[8] = {};
    LONG m_lDx = 0, m_lDy = 0, m_lWheel = 0;
    LONG m_lCursorX = 0, m_lCursorY = 0;

    bool m_bControllerPlugged = false;
    unsigned m_uControllerSerial = 0; // changes with every plug
    std::string m_sControllerName;
    DWORD m_uControllerButtons = 0;
    DWORD m_uControllerAxes = 0;
    bool m_bControllerFf = false;
    DIJOYSTATE2 m_tJoy = {};

    void* m_pForeground = nullptr;
    void* m_pFocus = nullptr;
    DWORD m_uTime = 0;

    std::deque<HRESULT> m_aQueued[DEV_COUNT][OP_COUNT];
    HRESULT m_aAcquireResult[DEV_COUNT] = {};
    HRESULT m_hrCreate = DI_OK;
    int m_iRangeFailsFrom = -1;

    int m_aLive[DEV_COUNT] = {};
    bool m_aAcquired[DEV_COUNT] = {};
    int m_iFfResets = 0;
    LONG m_lRangeMin = 0, m_lRangeMax = 0;
    int m_iRangedAxes = 0;
    int m_iSearches = 0;
};

} // namespace plat
