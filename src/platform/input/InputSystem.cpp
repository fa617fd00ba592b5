#include "platform/input/DirectInput.h"
#include "platform/input/SdlInput.h"

#include <atomic>
#include <cstdio>

namespace plat {

namespace {
std::atomic<IInputSystem*> g_pInstalled{nullptr};
}

IInputSystem* GetInputSystem()
{
    IInputSystem* installed = g_pInstalled.load();
    return installed ? installed : GetSdlInputSystem();
}

void SetInputSystem(IInputSystem* system) { g_pInstalled.store(system); }

void EnumSystemMouse(const char* productName, LPDIENUMDEVICESCALLBACK callback, void* context)
{
    DIDEVICEINSTANCE inst = {};
    inst.guidInstance = GUID_SysMouse;
    inst.dwDevType = DI8DEVTYPE_MOUSE;
    std::snprintf(inst.tszProductName, sizeof(inst.tszProductName), "%s", productName ? productName : "");
    callback(&inst, context);
}

HRESULT DirectInput8Create(void*, DWORD version, IDirectInput8** out)
{
    if (!out)
        return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (version < 0x0800)
        return DIERR_INVALIDPARAM;
    return GetInputSystem()->CreateDirectInput(out);
}

} // namespace plat
