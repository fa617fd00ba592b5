#include "platform/input/DirectInput.h"
#include "platform/input/SdlInput.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<IInputSystem*> g_pInstalled{nullptr};
}

IInputSystem* GetInputSystem()
{
    IInputSystem* installed = g_pInstalled.load();
    return installed ? installed : GetSdlInputSystem();
}

void SetInputSystem(IInputSystem* system)
{
    g_pInstalled.store(system);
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

}  // namespace plat
