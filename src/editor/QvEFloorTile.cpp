#include "editor/QvEFloorTile.h"

#include <cmath>

uint32_t FloorHeightCode(float height)
{
    // Converting a value outside 0..255 (or NaN) to an integer is undefined: clamp first.
    if (std::isnan(height))
        return 128;
    const float code = std::trunc((height + 64.0f) * 2.0f);
    if (code <= 0.0f)
        return 0;
    if (code >= 255.0f)
        return 255;
    return static_cast<uint32_t>(code);
}

uint32_t ComposeFloorTile(float height, uint32_t texture, uint32_t mask, uint32_t slot)
{
    return FloorHeightCode(height) | (slot & 7) << 8 | (texture & 15) << 11 | (mask & 63) << 15;
}

uint32_t MakeWallTile(uint32_t tile, float wallHeight)
{
    const uint32_t kept = tile & (7u << 8 | QVE_FLOOR_TILE_RESERVED | QVE_FLOOR_TILE_BLOCKED);
    return kept | FloorHeightCode(wallHeight) | QVE_FLOOR_TEX_NONE << 11 | 127u << 21;
}
