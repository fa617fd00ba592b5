// Floor areas: boxes to tiles and back, subtraction, the enclosed-tile fill
// on a ring and a U, and the floor's flood selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorArea.h"
#include "support/TraceCapture.h"

namespace {

std::set<std::pair<int32_t, int32_t>> Tiles(const CQvEFloorArea& area)
{
    std::set<std::pair<int32_t, int32_t>> out;
    for (const CQvEFloorTileSelected& t : area.m_arrTiles)
        out.insert({t.m_iColumn, t.m_iRow});
    return out;
}

float Highlight(const CQvEFloorArea& area, int32_t c, int32_t r)
{
    for (const CQvEFloorTileSelected& t : area.m_arrTiles)
        if (t.m_iColumn == c && t.m_iRow == r)
            return t.m_fHighlight;
    return -1.0f;
}

} // namespace

TEST(QvEFloorAreaTest, BoxesBecomeTilesAndTilesGreedyBoxes)
{
    CQvEFloorArea area;
    // Without a floor the grid is one unit a tile from the origin; 2.5 and 4.5 go toward zero.
    area.m_arrBoxes.Append(CQvEBox2(2.5f, 0.0f, 4.5f, 1.0f));
    area.m_arrBoxes.Append(CQvEBox2(3.0f, 0.0f, 5.0f, 2.0f));
    area.BoxesToTiles();
    EXPECT_EQ(Tiles(area), (std::set<std::pair<int32_t, int32_t>>{{2, 0}, {3, 0}, {4, 0}, {3, 1}, {4, 1}}));
    EXPECT_EQ(area.m_arrTiles.count, 5u) << "a shared tile once";
    EXPECT_EQ(area.m_arrTiles[0].m_iColumn, 2) << "by row, then column";
    EXPECT_FLOAT_EQ(area.m_tBounds.max.x, 5.0f);

    CQvEFloorArea three;
    for (auto [c, r] : {std::pair{5, 6}, {4, 5}, {3, 5}})
        three.AddTile(c, r, false);
    three.TilesToBoxes();
    ASSERT_EQ(three.m_arrBoxes.count, 2u);
    EXPECT_EQ(three.m_arrBoxes[0], CQvEBox2(3.0f, 5.0f, 5.0f, 6.0f));
    EXPECT_EQ(three.m_arrBoxes[1], CQvEBox2(5.0f, 6.0f, 6.0f, 7.0f));
    // A full square becomes one box.
    CQvEFloorArea square;
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t r = 0; r < 2; ++r)
            square.AddTile(c, r, false);
    square.TilesToBoxes();
    ASSERT_EQ(square.m_arrBoxes.count, 1u);
    EXPECT_EQ(square.m_arrBoxes[0], CQvEBox2(0.0f, 0.0f, 3.0f, 2.0f));
    // The same with its border kept apart: eight border boxes and no interior here.
    square.TilesToBoxesWithBorder(false);
    EXPECT_EQ(square.m_arrBoxes.count, 6u);
    square.TilesToBoxesWithBorder(true);
    EXPECT_EQ(square.m_arrBoxes.count, 1u);
    // Adding a listed tile changes nothing; removing it does.
    EXPECT_FALSE(square.AddTile(1, 1, false));
    EXPECT_TRUE(square.AddTile(1, 1, true));
    EXPECT_FALSE(square.AddTile(1, 1, true));
}

TEST(QvEFloorAreaTest, AnAreaOfMoreTilesThanAnyFloorIsDamagedAndMarksNone)
{
    CTraceCapture trace;
    // A tutorial's box a few digits too long (220 million tiles), one past the float range.
    for (const CQvEBox2& box : {CQvEBox2(12.0f, 5.0f, 15.0f, 73741954.0f), CQvEBox2(-3e38f, -3e38f, 3e38f, 3e38f)})
    {
        CQvEFloorArea area;
        area.m_arrBoxes.Append(CQvEBox2(0.0f, 0.0f, 2.0f, 2.0f));
        area.m_arrBoxes.Append(box);
        area.BoxesToTiles();
        EXPECT_EQ(area.m_arrTiles.count, 0u);
        EXPECT_EQ(area.m_arrBoxes.count, 2u) << "the boxes stay as read";
    }
    EXPECT_EQ(trace.Count("[CQvEFloorArea]"), 2u);
    // A box of no numbers is empty, not damage.
    CQvEFloorArea nan;
    nan.m_arrBoxes.Append(CQvEBox2(0.0f, 0.0f, 2.0f, 2.0f));
    nan.m_arrBoxes.Append(CQvEBox2(0.0f, 0.0f, NAN, 1e30f));
    nan.BoxesToTiles();
    EXPECT_EQ(nan.m_arrTiles.count, 4u);
    EXPECT_EQ(trace.Count("[CQvEFloorArea]"), 2u);
    // A whole floor of the largest size is an area like any other.
    CQvEFloorArea whole;
    whole.m_arrBoxes.Append(CQvEBox2(0.0f, 0.0f, 512.0f, 512.0f));
    whole.BoxesToTiles();
    EXPECT_EQ(whole.m_arrTiles.count, 512u * 512u);
    EXPECT_EQ(trace.Count("[CQvEFloorArea]"), 2u);
}

TEST(QvEFloorAreaTest, SubtractingLeavesTheRemaindersWiderThanATenth)
{
    CQvEFloorArea area;
    area.m_arrBoxes.Append(CQvEBox2(0.0f, 0.0f, 4.0f, 4.0f));
    area.Subtract(CQvEBox2(1.0f, 1.0f, 2.0f, 2.0f));
    float covered = 0.0f;
    for (const CQvEBox2& b : area.m_arrBoxes)
        covered += (b.max.x - b.min.x) * (b.max.y - b.min.y);
    EXPECT_EQ(area.m_arrBoxes.count, 4u);
    EXPECT_FLOAT_EQ(covered, 15.0f);
    // A strip of 0.05 left over is dropped; a rectangle over everything leaves nothing.
    CQvEFloorArea thin;
    thin.m_arrBoxes.Append(CQvEBox2(0.0f, 0.0f, 2.0f, 1.0f));
    thin.Subtract(CQvEBox2(0.05f, -1.0f, 5.0f, 5.0f));
    EXPECT_EQ(thin.m_arrBoxes.count, 0u);
    area.Subtract(CQvEBox2(-1.0f, -1.0f, 9.0f, 9.0f));
    EXPECT_EQ(area.m_arrBoxes.count, 0u);
}

TEST(QvEFloorAreaTest, ARingIsFilledRingByRingAndAUNotAtAll)
{
    CQvEFloorArea ring;
    for (int32_t c = 0; c < 5; ++c)
        for (int32_t r = 0; r < 5; ++r)
            if (c == 0 || r == 0 || c == 4 || r == 4)
                ring.AddTile(c + 10, r + 20, false);
    ASSERT_EQ(ring.m_arrTiles.count, 16u);
    ring.FillEnclosed();
    EXPECT_EQ(ring.m_arrTiles.count, 25u);
    for (int32_t c = 1; c < 4; ++c)
        for (int32_t r = 1; r < 4; ++r)
            EXPECT_FLOAT_EQ(Highlight(ring, c + 10, r + 20), c == 2 && r == 2 ? 1.25f : 1.0f) << c << "," << r;

    CQvEFloorArea u;
    for (int32_t c = 0; c < 5; ++c)
        for (int32_t r = 0; r < 5; ++r)
            if (c == 0 || c == 4 || r == 4)
                u.AddTile(c, r, false);
    const uint32_t before = u.m_arrTiles.count;
    u.FillEnclosed();
    EXPECT_EQ(u.m_arrTiles.count, before);
}

TEST(QvEFloorAreaTest, FloodSelectSpreadsOverEqualTilesUpToTheSelectionAndTheOuterRing)
{
    auto floor = std::make_unique<CQvEFloor>();
    floor->m_tTiles.Resize(0, 0);
    floor->m_tTiles.Resize(8, 8);
    for (uint32_t i = 0; i < 64; ++i)
        floor->m_tTiles.m_pCells[i] = CQvEFloorTile(CQvEFloorTile::Compose(0.0f, 1, 0, 0));
    // Column 5 is of another texture; tile (2, 4) already selected.
    for (int32_t r = 0; r < 8; ++r)
        *CQvEFloor::TileOf(floor->m_tTiles, 5, r) = CQvEFloorTile(CQvEFloorTile::Compose(0.0f, 2, 0, 0));
    CQvEFloorArea selection;
    selection.AddTile(2, 4, false);
    floor->FloodSelect(selection, 3, 3);
    const auto tiles = Tiles(selection);
    // Columns 1 to 4, rows 1 to 6: 24 tiles, the one already there kept once.
    EXPECT_EQ(tiles.size(), 24u);
    EXPECT_TRUE(tiles.count({1, 1}) && tiles.count({4, 6}));
    EXPECT_FALSE(tiles.count({0, 3})) << "the outer ring";
    EXPECT_FALSE(tiles.count({5, 3})) << "another texture";
    EXPECT_FLOAT_EQ(Highlight(selection, 3, 3), 0.0f);
    EXPECT_FLOAT_EQ(Highlight(selection, 2, 3), 0.15f) << "one column on";
    EXPECT_FLOAT_EQ(Highlight(selection, 2, 4), 1.0f) << "an earlier tile keeps its highlight";
    EXPECT_FALSE(tiles.count({3, 0}) || tiles.count({3, 7})) << "the outer rows";
    // A start on the outer ring sets the start tile itself.
    CQvEFloorArea edge;
    floor->FloodSelect(edge, 3, 0);
    EXPECT_TRUE(Tiles(edge).count({3, 0}));
    EXPECT_FALSE(Tiles(edge).count({3, 7}));
}
