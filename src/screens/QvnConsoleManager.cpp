#include "screens/QvnConsoleManager.h"

#include "core/InputEngine.h"
#include "game/QvnGameOptions.h"
#include "screens/QvnUIConsole.h"

int32_t CQvnConsoleManager::s_iType = -1;

CQvnConsoleManager::CQvnConsoleManager() = default;

CQvnConsoleManager::~CQvnConsoleManager() = default;

bool CQvnConsoleManager::FrameMove(float dt)
{
    CQvEGenericObject::FrameMove(dt);
    if (!QvnGameOptions().bEnableConsole || !g_pInputEngine->IsWindowFocused())
        return false;
    const BYTE* now = g_pInputEngine->GetKeyboardState();
    const BYTE* before = g_pInputEngine->GetPrevKeyboardState();
    const bool pressed = (now[kToggleKey] & CInputEngine::KEY_DOWN) && !(before[kToggleKey] & CInputEngine::KEY_DOWN);
    if (pressed && !g_pInputEngine->IsKeyDown(kRightAlt))
        CQvnUIConsole::Toggle();
    return false;
}
