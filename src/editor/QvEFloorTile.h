// The floor's 32-bit tile word: height code (bits 0-7), wall style slot
// (8-10), floor texture (11-14, 15 for no floor), mask levels (15-20), edge
// distance (21-27), quicksand (28), reserved (29), lit (30), blocked (31).
#pragma once

#include <cstdint>

// Every tile of a new floor: height 0, no floor texture.
inline constexpr uint32_t QVE_FLOOR_TILE_DEFAULT = 0x7880;
inline constexpr uint32_t QVE_FLOOR_TEX_NONE = 15;
inline constexpr uint32_t QVE_FLOOR_TILE_QUICKSAND = 1u << 28;
inline constexpr uint32_t QVE_FLOOR_TILE_RESERVED = 1u << 29;
inline constexpr uint32_t QVE_FLOOR_TILE_LIT = 1u << 30;
inline constexpr uint32_t QVE_FLOOR_TILE_BLOCKED = 1u << 31;

// (h + 64) * 2 truncated toward zero, kept to 0..255 (63.5 is 255); a NaN
// height is height 0.
uint32_t FloorHeightCode(float height);
inline uint32_t FloorTileStyleSlot(uint32_t tile) { return (tile >> 8) & 7; }
inline uint32_t FloorTileTexture(uint32_t tile) { return (tile >> 11) & 15; }
inline uint32_t FloorTileMaskLevels(uint32_t tile) { return (tile >> 15) & 63; }
inline uint32_t FloorTileEdgeDistance(uint32_t tile) { return (tile >> 21) & 127; }
// A tile from its parts: height, texture, mask bits and wall style slot.
uint32_t ComposeFloorTile(float height, uint32_t texture, uint32_t mask, uint32_t slot);
// The tile made wall: its style slot and bits 29 and 31 kept, no floor
// texture, the wall's height, edge distance 127, no masks, quicksand or light.
uint32_t MakeWallTile(uint32_t tile, float wallHeight);
