// The script console.
#pragma once

#include <cstdint>

#include "reflection/QvEGenericObject.h"

// Pending: opens the Lua console on request when the configuration allows it.
class CQvnConsoleManager : public CQvEGenericObject
{
public:
    CQvnConsoleManager();
    ~CQvnConsoleManager() override;

    static int32_t s_iType;
};
