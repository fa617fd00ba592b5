// Heights on the current floor: world points to tiles (kept off the border,
// NaN included), the tiles' and the walk grid's heights, and the ground that
// the editor's path drawing reads.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "editor/QvEEditorHelpers.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorTile.h"
#include "render/QvEEditPath.h"

namespace {

// 8 columns x 6 rows from (-10, -20), tiles 2 wide and 1 deep; tile (c, r) at height c - r.
std::unique_ptr<CQvEFloor> SmallFloor()
{
    auto floor = std::make_unique<CQvEFloor>();
    floor->m_vFrom = CQvEVector2(-10.0f, -20.0f);
    floor->m_vTileSize = CQvEVector2(2.0f, 1.0f);
    floor->m_tTiles.Resize(8, 6);
    for (int32_t c = 0; c < 8; ++c)
        for (int32_t r = 0; r < 6; ++r)
            *CQvEFloor::TileOf(floor->m_tTiles, c, r) =
                CQvEFloorTile(CQvEFloorTile::Compose(static_cast<float>(c - r), 0, 0, 0));
    return floor;
}

} // namespace

TEST(QvEFloorHeightTest, WorldPointsFallOnTilesOffTheBorder)
{
    auto floor = SmallFloor();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct SCase
    {
        float x, z;
        int32_t column, row;
    } cases[] = {
        {-5.5f, -17.5f, 2, 2},  // (4.5 / 2, 2.5) truncated
        {-10.0f, -20.0f, 1, 1}, // the first tile is a border tile
        {-500.0f, -20.5f, 1, 1}, {500.0f, 1e30f, 6, 4}, {nan, nan, 1, 1}, {3.9f, -15.1f, 6, 4},
    };
    for (const SCase& c : cases)
    {
        int32_t column = -1, row = -1;
        EXPECT_TRUE(floor->WorldToTile(CQvEVector3(c.x, 0.0f, c.z), column, row));
        EXPECT_EQ(column, c.column) << c.x;
        EXPECT_EQ(row, c.row) << c.z;
    }
    EXPECT_EQ(CQvEFloor::TileOf(floor->m_tTiles, 8, 0), nullptr);
    EXPECT_EQ(CQvEFloor::TileOf(floor->m_tTiles, 0, -1), nullptr);
}

TEST(QvEFloorHeightTest, QueriesReadTheCurrentFloorsTilesAndWalkGrid)
{
    const CQvEVector3 p(-5.5f, 7.0f, -17.5f); // tile (2, 2), height 0
    const CQvEVector3 q(-1.0f, 7.0f, -18.5f); // tile (4, 1), height 3
    EXPECT_FLOAT_EQ(GetFloorTileHeightAt(q), 0.0f);
    EXPECT_EQ(CQvEPropertyPath::CEditPath::s_pfnGroundHeight, nullptr);
    {
        auto floor = SmallFloor();
        EXPECT_FLOAT_EQ(GetFloorTileHeightAt(p), 0.0f);
        EXPECT_FLOAT_EQ(GetFloorTileHeightAt(q), 3.0f);
        EXPECT_FLOAT_EQ(GetHeightAboveFloor(q), 4.0f);
        // The walk grid is filled by the floor's frame: until then nothing walkable is under the point.
        EXPECT_EQ(GetWalkTileAt(q), nullptr);
        EXPECT_FLOAT_EQ(GetFloorHeightAt(q), 0.0f);
        floor->m_tWalkGrid = floor->m_tTiles;
        CQvEFloor::TileOf(floor->m_tWalkGrid, 4, 1)->SetBits(QVE_FLOOR_TILE_BLOCKED, true);
        ASSERT_NE(GetWalkTileAt(q), nullptr);
        EXPECT_TRUE(GetWalkTileAt(q)->IsBlocked());
        EXPECT_FLOAT_EQ(GetFloorHeightAt(q), 3.0f);
        // The editor's path drawing stands on this floor.
        ASSERT_NE(CQvEPropertyPath::CEditPath::s_pfnGroundHeight, nullptr);
        EXPECT_FLOAT_EQ(CQvEPropertyPath::CEditPath::s_pfnGroundHeight(q.x, q.z), 3.0f);
        // A second floor is not the current one.
        CQvEFloor other;
        EXPECT_EQ(CQvEFloor::GetCurrent(), floor.get());
    }
    EXPECT_EQ(CQvEFloor::GetCurrent(), nullptr);
    EXPECT_EQ(CQvEPropertyPath::CEditPath::s_pfnGroundHeight, nullptr);
    EXPECT_FLOAT_EQ(GetFloorHeightAt(q), 0.0f);
}
