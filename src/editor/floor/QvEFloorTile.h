// The floor's 32-bit tile word: height code (bits 0-7), wall style slot
// (8-10), floor texture (11-14, 15 for no floor), mask levels (15-20), edge
// distance (21-27), quicksand (28), reserved (29), lit (30), blocked (31).
#pragma once

#include <cstdint>

class CQvEFloor;

// Every tile of a new floor: height 0, no floor texture.
inline constexpr uint32_t QVE_FLOOR_TILE_DEFAULT = 0x7880;
inline constexpr uint32_t QVE_FLOOR_TEX_NONE = 15;
inline constexpr uint32_t QVE_FLOOR_STYLE_NONE = 7;
inline constexpr uint32_t QVE_FLOOR_TILE_QUICKSAND = 1u << 28;
inline constexpr uint32_t QVE_FLOOR_TILE_RESERVED = 1u << 29;
inline constexpr uint32_t QVE_FLOOR_TILE_LIT = 1u << 30;
inline constexpr uint32_t QVE_FLOOR_TILE_BLOCKED = 1u << 31;
inline constexpr uint32_t QVE_FLOOR_TILE_STYLE_BITS = 7u << 8;
inline constexpr uint32_t QVE_FLOOR_TILE_TEX_BITS = 15u << 11;
inline constexpr uint32_t QVE_FLOOR_TILE_MASK_BITS = 63u << 15;
inline constexpr uint32_t QVE_FLOOR_TILE_DISTANCE_BITS = 127u << 21;

// (h + 64) * 2 truncated toward zero, kept to 0..255 (63.5 is 255); a NaN
// height is height 0.
uint32_t FloorHeightCode(float height);

// One tile, as the grids store it (written to files as a signed int).
class CQvEFloorTile
{
public:
    constexpr CQvEFloorTile() = default;
    constexpr explicit CQvEFloorTile(uint32_t word) : m_uWord(word) {}

    uint32_t HeightCode() const { return m_uWord & 0xFF; }
    float Height() const { return static_cast<float>(m_uWord & 0xFF) * 0.5f - 64.0f; }
    uint32_t StyleSlot() const { return (m_uWord >> 8) & 7; }
    uint32_t Texture() const { return (m_uWord >> 11) & 15; }
    uint32_t MaskLevels() const { return (m_uWord >> 15) & 63; }
    // The 2-bit level of mask layer 0..2.
    uint32_t MaskLevel(uint32_t layer) const { return (m_uWord >> (15 + 2 * layer)) & 3; }
    uint32_t EdgeDistance() const { return (m_uWord >> 21) & 127; }
    bool HasFloor() const { return Texture() != QVE_FLOOR_TEX_NONE; }
    bool IsQuicksand() const { return (m_uWord & QVE_FLOOR_TILE_QUICKSAND) != 0; }
    bool IsLit() const { return (m_uWord & QVE_FLOOR_TILE_LIT) != 0; }
    bool IsBlocked() const { return (m_uWord & QVE_FLOOR_TILE_BLOCKED) != 0; }

    void SetHeightCode(uint32_t code) { m_uWord = (m_uWord & ~0xFFu) | (code & 0xFF); }
    void SetStyleSlot(uint32_t slot) { m_uWord = (m_uWord & ~QVE_FLOOR_TILE_STYLE_BITS) | (slot & 7) << 8; }
    void SetTexture(uint32_t texture) { m_uWord = (m_uWord & ~QVE_FLOOR_TILE_TEX_BITS) | (texture & 15) << 11; }
    void SetMaskLevels(uint32_t levels) { m_uWord = (m_uWord & ~QVE_FLOOR_TILE_MASK_BITS) | (levels & 63) << 15; }
    void SetEdgeDistance(uint32_t d) { m_uWord = (m_uWord & ~QVE_FLOOR_TILE_DISTANCE_BITS) | (d & 127) << 21; }
    void SetBits(uint32_t bits, bool on) { m_uWord = on ? (m_uWord | bits) : (m_uWord & ~bits); }

    // The wall style of the current floor's slot is natural (false for slot 7 or an empty slot).
    bool IsNaturalWall() const;
    // The texture is the current parameters' lava or pit texture.
    bool IsLava() const;
    bool IsPit() const;
    // The tile's level of the parameters' oil layer is not 0.
    bool IsOil() const;
    // Raised to the floor's wall height: the style slot and bits 29 and 31
    // kept, no floor texture, edge distance 127, no masks, quicksand or light.
    void MakeWall(const CQvEFloor& floor);
    static uint32_t MakeWallWord(uint32_t word, float wallHeight);
    // A tile from its parts: height, texture, mask bits and wall style slot.
    static uint32_t Compose(float height, uint32_t texture, uint32_t masks, uint32_t style);
    // The vertex colour that carries a tile's mask levels to the floor shader:
    // the levels of the first n of the three layers, the brightness a added
    // to channel k with a little noise, scaled to a sum of 256, masked by m.
    static uint32_t MaskColour(uint32_t word, const uint32_t layers[3], uint32_t count, uint32_t channel,
                               uint32_t alpha, uint32_t mask);

    uint32_t m_uWord = 0;
};
