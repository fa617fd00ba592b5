// The side-play card's wing cells on the 12 x 11 grid: the wanted cells of
// each side, the nearest free cell when a teammate holds one, and no two
// moved wing players on one cell.
#include <gtest/gtest.h>

#include <vector>

#include "match/MatchFakes.h"

namespace {
SWingCell Cell(int32_t column, int32_t row) { return SWingCell{column, row}; }
} // namespace

class QvSoccerTeamWingCellsTest : public SetPieceFixture
{
protected:
    // Every player in his own cell, far from the touchlines unless told.
    void SetUp() override
    {
        SetPieceFixture::SetUp();
        Demarcations(0, {1, 0x10, 0x20, 8, 0x4000, 0x200, 0x1000, 0x100, 0x10, 0x20, 0x100});
        for (int i = 0; i < 11; ++i)
            SetCell(i, 0, 5);
    }
    void SetCell(int i, uint32_t column, uint32_t row)
    {
        Player(0, i)->m_uGridColumn = column;
        Player(0, i)->m_uGridRow = row;
    }
    SWingCell CellOf(const TWingCells& cells, int i)
    {
        const auto it = cells.find(Player(0, i));
        return it == cells.end() ? Cell(-1, -1) : it->second;
    }
};

TEST_F(QvSoccerTeamWingCellsTest, EachSideAsksForItsCellsByPosition)
{
    // Two right wingers: the more advanced one the forward cell.
    Player(0, 1)->m_iDemarcacion = 0x800;
    Player(0, 2)->m_iDemarcacion = 0x800;
    SetCell(1, 4, 5);
    SetCell(2, 6, 5);
    TWingCells cells = Team(0)->ComputeWingCells();
    EXPECT_EQ(CellOf(cells, 2), Cell(11, 10));
    EXPECT_EQ(CellOf(cells, 1), Cell(9, 10));

    // The left side's lateral, interior and extremo; its mediapunta asks for nothing.
    Demarcations(0, {1, 4, 0x400, 0x2000, 0x10000});
    cells = Team(0)->ComputeWingCells();
    EXPECT_EQ(CellOf(cells, 1), Cell(3, 0));
    EXPECT_EQ(CellOf(cells, 2), Cell(8, 0));
    EXPECT_EQ(CellOf(cells, 3), Cell(10, 0));
    EXPECT_EQ(CellOf(cells, 4), Cell(-1, -1));

    // An interior and a mediapunta: the mediapunta a row in from the line.
    Demarcations(0, {1, 0x400, 0x10000, 0x10, 0x20});
    cells = Team(0)->ComputeWingCells();
    EXPECT_EQ(CellOf(cells, 1), Cell(8, 0));
    EXPECT_EQ(CellOf(cells, 2), Cell(8, 1));

    // One wing player of a side asks for nothing.
    Demarcations(0, {1, 0x10, 0x20, 0x2000, 0x200});
    EXPECT_TRUE(Team(0)->ComputeWingCells().empty());
}

TEST_F(QvSoccerTeamWingCellsTest, TheNearestFreeCellTakesTheLargerColumnThenTheRowNearerTheLine)
{
    SWingCell out;
    EXPECT_EQ(CQvSoccerTeam::PickNearestFreeCell(out, {Cell(9, 2), Cell(11, 2)}, Cell(10, 2)), Cell(11, 2));
    EXPECT_EQ(CQvSoccerTeam::PickNearestFreeCell(out, {Cell(5, 4), Cell(5, 2)}, Cell(5, 3)), Cell(5, 2));
    EXPECT_EQ(CQvSoccerTeam::PickNearestFreeCell(out, {Cell(5, 6), Cell(5, 8)}, Cell(5, 7)), Cell(5, 8));
    EXPECT_EQ(CQvSoccerTeam::PickNearestFreeCell(out, {Cell(3, 3), Cell(8, 8)}, Cell(8, 7)), Cell(8, 8));
    EXPECT_EQ(CQvSoccerTeam::PickNearestFreeCell(out, {}, Cell(1, 1)), Cell(-1, -1));
}

TEST_F(QvSoccerTeamWingCellsTest, AHeldCellMovesItsWingerWithinTheClippedWindowAndNeverOntoAnother)
{
    // Both left laterals want (3, 0) and (1, 0); teammates hold those and
    // two cells beside the first, so both would take (2, 0).
    Demarcations(0, {1, 4, 4, 0x10, 0x20, 8, 0x4000, 0x200, 0x1000, 0x100, 0x100});
    SetCell(1, 2, 5);
    SetCell(2, 1, 5);
    SetCell(3, 3, 0);
    SetCell(4, 1, 0);
    SetCell(5, 4, 0);
    SetCell(6, 3, 1);
    const TWingCells cells = Team(0)->ComputeWingCells();
    EXPECT_EQ(CellOf(cells, 1), Cell(2, 0));
    // The next nearest of the window clipped at row 0: (1, 1) before (0, 0).
    EXPECT_EQ(CellOf(cells, 2), Cell(1, 1));

    // A wanted cell held only by another wing player is kept.
    Demarcations(0, {1, 4, 4, 0x400, 0x10, 8, 0x4000, 0x200, 0x1000, 0x100, 0x100});
    SetCell(3, 3, 0);
    SetCell(5, 5, 5);
    const TWingCells kept = Team(0)->ComputeWingCells();
    EXPECT_EQ(CellOf(kept, 1), Cell(3, 0)) << "the interior on it is a wing player";
    EXPECT_EQ(CellOf(kept, 2), Cell(-1, -1)) << "only the most advanced lateral of three wingers";
    EXPECT_EQ(CellOf(kept, 3), Cell(8, 0));
}
