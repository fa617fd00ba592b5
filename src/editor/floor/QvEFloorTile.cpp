#include "editor/floor/QvEFloorTile.h"

#include <algorithm>
#include <cmath>

#include "core/QvECrc32.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorParams.h"
#include "editor/floor/QvEWallStyle.h"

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

bool CQvEFloorTile::IsNaturalWall() const
{
    const CQvEFloor* floor = CQvEFloor::GetCurrent();
    const uint32_t slot = StyleSlot();
    if (!floor || slot >= CQvEFloor::WALL_STYLE_SLOTS || !floor->m_apWallStyleSlots[slot])
        return false;
    return floor->m_apWallStyleSlots[slot]->m_bNatural;
}

bool CQvEFloorTile::IsLava() const
{
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    return params && static_cast<int32_t>(Texture()) == params->m_iFloorLava;
}

bool CQvEFloorTile::IsPit() const
{
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    return params && static_cast<int32_t>(Texture()) == params->m_iFloorPit;
}

bool CQvEFloorTile::IsOil() const
{
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    if (!params || params->m_iFloorOil < 0 || params->m_iFloorOil > 2)
        return false;
    return MaskLevel(static_cast<uint32_t>(params->m_iFloorOil)) != 0;
}

uint32_t CQvEFloorTile::MakeWallWord(uint32_t word, float wallHeight)
{
    const uint32_t kept = word & (QVE_FLOOR_TILE_STYLE_BITS | QVE_FLOOR_TILE_RESERVED | QVE_FLOOR_TILE_BLOCKED);
    return kept | FloorHeightCode(wallHeight) | QVE_FLOOR_TEX_NONE << 11 | 127u << 21;
}

void CQvEFloorTile::MakeWall(const CQvEFloor& floor) { m_uWord = MakeWallWord(m_uWord, floor.m_fWallHeight); }

uint32_t CQvEFloorTile::Compose(float height, uint32_t texture, uint32_t masks, uint32_t style)
{
    return FloorHeightCode(height) | (style & 7) << 8 | (texture & 15) << 11 | (masks & 63) << 15;
}

uint32_t CQvEFloorTile::MaskColour(uint32_t word, const uint32_t layers[3], uint32_t count, uint32_t channel,
                                   uint32_t alpha, uint32_t mask)
{
    const CQvEFloorTile tile(word);
    uint32_t ch[3];
    for (uint32_t i = 0; i < 3; ++i)
        ch[i] = i < count && layers[i] < 3 ? tile.MaskLevel(layers[i]) * 85 : 0;
    // The noise is drawn whatever the channel, so the random sequence does not depend on it.
    const int32_t noise = static_cast<int32_t>(RandomNext() % 21);
    if (channel < 3)
        ch[channel] = static_cast<uint32_t>(
            std::clamp(static_cast<int32_t>(ch[channel]) + 560 - 2 * static_cast<int32_t>(alpha) + noise, 0, 255));
    const uint32_t sum = ch[0] + ch[1] + ch[2];
    if (sum > 256)
        for (uint32_t& c : ch)
            c = c * 256 / sum;
    for (uint32_t& c : ch)
        c &= mask;
    return (alpha & 0xFF) << 24 | ch[0] << 16 | ch[1] << 8 | ch[2];
}
