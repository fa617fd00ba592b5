// The scene object that opens and closes the Lua console by its key.
#pragma once

#include <cstdint>

#include "reflection/QvEGenericObject.h"

class CQvnConsoleManager : public CQvEGenericObject
{
public:
    // The key left of 1, and right Alt, which keeps it from toggling.
    static constexpr int kToggleKey = 41;
    static constexpr int kRightAlt = 184;

    CQvnConsoleManager();
    ~CQvnConsoleManager() override;

    // Toggles the console when its key went down this frame (the window focused, the console allowed).
    bool FrameMove(float dt) override;

    static int32_t s_iType;
};
