// The script console.
#pragma once

#include <cstdint>

#include "scene/QvEGenericObject.h"

// Pending: opens the Lua console on request when the configuration allows it.
class CQvnConsoleManager : public CQvEGenericObject
{
public:
    CQvnConsoleManager();
    ~CQvnConsoleManager() override;

    static int32_t s_iType;
};
