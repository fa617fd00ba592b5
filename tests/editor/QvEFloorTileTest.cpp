// The floor's tile word: its parts, the wall tile, the height codes at and
// past the ends, and a tile with bit 31 through the text form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "editor/QvEEditorHelpers.h"
#include "editor/floor/QvEFloorTile.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/ReflectionSupport.h"

TEST(QvEFloorTileTest, PartsComposeAndAWallKeepsOnlyItsSlotAndHighBits)
{
    EXPECT_EQ(CQvEFloorTile::Compose(0.0f, QVE_FLOOR_TEX_NONE, 0, 0), QVE_FLOOR_TILE_DEFAULT);
    const uint32_t tile = CQvEFloorTile::Compose(2.5f, 3, 0x2D, 5) | QVE_FLOOR_TILE_LIT | QVE_FLOOR_TILE_QUICKSAND |
                          QVE_FLOOR_TILE_BLOCKED | QVE_FLOOR_TILE_RESERVED | 9u << 21;
    EXPECT_EQ(tile & 0xFF, 133u);
    EXPECT_FLOAT_EQ(TileHeight(tile), 2.5f);
    EXPECT_EQ(CQvEFloorTile(tile).StyleSlot(), 5u);
    EXPECT_EQ(CQvEFloorTile(tile).Texture(), 3u);
    EXPECT_EQ(CQvEFloorTile(tile).MaskLevels(), 0x2Du);
    EXPECT_EQ(CQvEFloorTile(tile).EdgeDistance(), 9u);
    const uint32_t wall = CQvEFloorTile::MakeWallWord(tile, 5.0f);
    EXPECT_EQ(CQvEFloorTile(wall).StyleSlot(), 5u);
    EXPECT_EQ(CQvEFloorTile(wall).Texture(), QVE_FLOOR_TEX_NONE);
    EXPECT_FLOAT_EQ(TileHeight(wall), 5.0f);
    EXPECT_EQ(CQvEFloorTile(wall).EdgeDistance(), 127u);
    EXPECT_EQ(CQvEFloorTile(wall).MaskLevels(), 0u);
    EXPECT_EQ(wall & (QVE_FLOOR_TILE_LIT | QVE_FLOOR_TILE_QUICKSAND), 0u);
    EXPECT_EQ(wall & (QVE_FLOOR_TILE_BLOCKED | QVE_FLOOR_TILE_RESERVED),
              QVE_FLOOR_TILE_BLOCKED | QVE_FLOOR_TILE_RESERVED);
}

TEST(QvEFloorTileTest, HeightCodesAreClampedNeverWrapped)
{
    struct SCase
    {
        float height;
        uint32_t code;
    } cases[] = {{0.0f, 128},
                 {63.5f, 255},
                 {-64.0f, 0},
                 {0.74f, 129},
                 {-0.74f, 126},
                 {500.0f, 255},
                 {-500.0f, 0},
                 {std::numeric_limits<float>::infinity(), 255},
                 {-std::numeric_limits<float>::infinity(), 0},
                 {std::nanf(""), 128}};
    for (const SCase& c : cases)
        EXPECT_EQ(FloorHeightCode(c.height), c.code) << c.height;
    EXPECT_FLOAT_EQ(TileHeight(255), 63.5f);
}

TEST(QvEFloorTileTest, ATileWithBit31ReadsBackAsTheSameWord)
{
    const uint32_t tile = QVE_FLOOR_TILE_BLOCKED | QVE_FLOOR_TILE_DEFAULT | 127u << 21;
    int32_t written;
    std::memcpy(&written, &tile, 4);
    ASSERT_LT(written, 0);
    const std::string text = WriteText(*CQvEPropertyInt::Instance(), &written);
    int32_t read = 0;
    ReadText(*CQvEPropertyInt::Instance(), text, &read);
    uint32_t back;
    std::memcpy(&back, &read, 4);
    EXPECT_EQ(back, tile) << text;
}
