// The current shader context key: drawing code sets or changes it before it
// submits work and restores it afterwards; deferred draws record it.
#pragma once

#include <cstdint>

extern uint32_t g_uShaderContextKey;

// Key bits 2-5 hold the number of directional lights handed to the shaders,
// bits 6-9 the number of the other lights.
inline constexpr uint32_t QV_KEY_LIGHT_BITS = 0x3FC;

inline uint32_t QvEKeyWithLightCounts(uint32_t key, uint32_t directional, uint32_t other)
{
    return (key & ~QV_KEY_LIGHT_BITS) | ((((other << 4) | directional) << 2) & QV_KEY_LIGHT_BITS);
}
