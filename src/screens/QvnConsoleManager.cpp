#include "screens/QvnConsoleManager.h"

int32_t CQvnConsoleManager::s_iType = -1;

CQvnConsoleManager::CQvnConsoleManager() = default;

CQvnConsoleManager::~CQvnConsoleManager() = default;
