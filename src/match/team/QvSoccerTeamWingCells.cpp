// The side-play card's wing cells: each wing player asks for a cell by the
// touchline; one whose cell a teammate outside the wing group holds moves
// to the nearest free cell around it, or drops out.
#include <algorithm>
#include <vector>

#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"

namespace {
// The grid of the side-play card: columns 0..11 along the pitch, rows 0..10
// across it (row 0 at the left touchline).
constexpr int32_t kColumns = 12;
constexpr int32_t kRows = 11;

// One side's wing positions: Lateral, Interior, Extremo, Mediapunta, Pivote.
struct SWingSide
{
    int32_t lateral, interior, extremo, mediapunta, pivote;
    int32_t row;
};
constexpr SWingSide kLeft{0x4, 0x400, 0x2000, 0x10000, 0x20000, 0};
constexpr SWingSide kRight{0x2, 0x40, 0x800, 0x8000, 0x80, 10};

bool IsOfSide(const SWingSide& side, int32_t d)
{
    return d == side.lateral || d == side.interior || d == side.extremo || d == side.mediapunta || d == side.pivote;
}

SPlayerList WingPlayersOf(const SPlayerList& players, const SWingSide& side)
{
    SPlayerList out;
    for (int32_t i = 0; i < players.Size(); ++i)
        if (players.m_arrPlayers[i] && IsOfSide(side, players.m_arrPlayers[i]->m_iDemarcacion))
            out.Add(players.m_arrPlayers[i]);
    return out;
}

// The forward and the back column of two wing players of one position.
void PairColumns(const SWingSide& side, int32_t d, int32_t& forward, int32_t& backward)
{
    if (d == side.interior)
        forward = 8, backward = 6;
    else if (d == side.extremo)
        forward = 11, backward = 9;
    else if (d == side.mediapunta)
        forward = 8, backward = 7;
    else if (d == side.pivote)
        forward = 6, backward = 4;
    else
        forward = 3, backward = 1;
}

bool OnGrid(int32_t column, int32_t row) { return column >= 0 && column < kColumns && row >= 0 && row < kRows; }
} // namespace

void CQvSoccerTeam::RequestWingCells(SPlayerList players, bool& left, TWingCells& cells)
{
    if (players.Size() < 2)
        return;
    const SWingSide& side = left ? kLeft : kRight;
    auto request = [&cells](CQvSoccerPlayer* p, int32_t column, int32_t row) {
        if (p)
            cells.emplace(p, SWingCell{column, row});
    };
    CQvSoccerPlayer* a = players.m_arrPlayers[0];
    CQvSoccerPlayer* b = players.m_arrPlayers[1];
    if (players.Size() == 2 && a->m_iDemarcacion == b->m_iDemarcacion)
    {
        int32_t forward = 0, backward = 0;
        PairColumns(side, a->m_iDemarcacion, forward, backward);
        // The one farther up the grid takes the forward cell; on a tie the second.
        CQvSoccerPlayer* front = a->m_uGridColumn > b->m_uGridColumn ? a : b;
        CQvSoccerPlayer* back = front == a ? b : a;
        request(front, forward, side.row);
        request(back, backward, side.row);
        return;
    }
    int32_t made = 0;
    bool interiorListed = false;
    auto most = [&](int32_t d) { return PickMostAdvanced(players, d); };
    if (CQvSoccerPlayer* p = most(side.lateral))
    {
        request(p, 3, side.row);
        ++made;
    }
    if (CQvSoccerPlayer* p = most(side.interior))
    {
        request(p, 8, side.row);
        ++made;
        interiorListed = true;
    }
    if (CQvSoccerPlayer* p = most(side.extremo))
    {
        request(p, 10, side.row);
        ++made;
    }
    if (made < 3)
        if (CQvSoccerPlayer* p = most(side.mediapunta))
        {
            // On the left one row in, off the interior's cell.
            request(p, 8, left && interiorListed ? 1 : side.row);
            ++made;
        }
    if (made < 3)
        if (CQvSoccerPlayer* p = most(side.pivote))
            request(p, 6, side.row);
}

SWingCell& CQvSoccerTeam::PickNearestFreeCell(SWingCell& out, const std::vector<SWingCell>& cells, SWingCell wanted)
{
    out = SWingCell{-1, -1};
    if (cells.empty())
        return out;
    auto distance = [&wanted](const SWingCell& c) {
        const float dx = static_cast<float>(wanted.m_iColumn - c.m_iColumn);
        const float dy = static_cast<float>(wanted.m_iRow - c.m_iRow);
        return dx * dx + dy * dy;
    };
    float best = distance(cells.front());
    for (const SWingCell& c : cells)
        best = std::min(best, distance(c));
    const SWingCell* chosen = nullptr;
    for (const SWingCell& c : cells)
    {
        if (distance(c) != best)
            continue;
        // The larger column, then the row nearer a touchline.
        if (!chosen || c.m_iColumn > chosen->m_iColumn ||
            (c.m_iColumn == chosen->m_iColumn && static_cast<uint32_t>(GetMirroredLineupIndex(c.m_iRow)) <
                                                     static_cast<uint32_t>(GetMirroredLineupIndex(chosen->m_iRow))))
            chosen = &c;
    }
    out = *chosen;
    return out;
}

TWingCells CQvSoccerTeam::ComputeWingCells()
{
    TWingCells cells;
    bool left = true;
    RequestWingCells(WingPlayersOf(m_tPlayers, kLeft), left, cells);
    left = false;
    RequestWingCells(WingPlayersOf(m_tPlayers, kRight), left, cells);

    int32_t grid[kColumns][kRows] = {};
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        const CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        const int32_t column = p ? static_cast<int32_t>(p->m_uGridColumn) : -1;
        const int32_t row = p ? static_cast<int32_t>(p->m_uGridRow) : -1;
        if (p && !cells.count(const_cast<CQvSoccerPlayer*>(p)) && OnGrid(column, row))
            grid[column][row] = 1;
    }

    // 2: a cell a wing player keeps; neither free nor a reason to move.
    for (const auto& [player, cell] : cells)
        if (OnGrid(cell.m_iColumn, cell.m_iRow) && grid[cell.m_iColumn][cell.m_iRow] == 0)
            grid[cell.m_iColumn][cell.m_iRow] = 2;
    for (auto& [player, cell] : cells)
    {
        const int32_t c = cell.m_iColumn, r = cell.m_iRow;
        if (!OnGrid(c, r) || grid[c][r] != 1)
            continue;
        std::vector<SWingCell> free;
        for (int32_t column = std::max(c - 2, 0); column <= std::min(c + 2, kColumns - 1); ++column)
            for (int32_t row = std::max(r - 2, 0); row <= std::min(r + 2, kRows - 1); ++row)
                if (grid[column][row] == 0)
                    free.insert(free.begin(), SWingCell{column, row});
        PickNearestFreeCell(cell, free, cell);
        // A cell given away is no longer free for the next wing player.
        if (OnGrid(cell.m_iColumn, cell.m_iRow))
            grid[cell.m_iColumn][cell.m_iRow] = 2;
    }
    for (auto it = cells.begin(); it != cells.end();)
        it = it->second.m_iColumn == -1 || it->second.m_iRow == -1 ? cells.erase(it) : std::next(it);
    return cells;
}
