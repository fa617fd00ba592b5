// The render-target pool of the post effects, as far as the device uses it.
#pragma once

#include <cstdint>

class CQvEPostProcess
{
public:
    // Pending: the render-target pool is built with the post effects; its size is the back buffer's until then.
    static void CreateDeviceObjects() {}
    static void GetPoolSize(uint32_t backWidth, uint32_t backHeight, uint32_t* width, uint32_t* height)
    {
        *width = backWidth;
        *height = backHeight;
    }
};
