#include <cmath>

#include "stadium/QvnPlayerPositioning.h"

namespace {

// The two cells around a coordinate of [0, 1] over n cells, and the blend
// between their centres.
void Bracket(float t, uint32_t n, uint32_t& i0, uint32_t& i1, float& f)
{
    const float c = t * float(n);
    const float last = float(n - 1);
    auto cell = [&](float x) {
        const float k = std::trunc(x);
        return uint32_t(k < 0.0f ? 0.0f : (k > last ? last : k));
    };
    // NaN falls to the first cell.
    i0 = c == c ? cell(c - 0.5f) : 0;
    i1 = c == c ? cell(c + 0.5f) : 0;
    f = i0 == i1 ? 0.0f : c - (float(i0) + 0.5f);
}

} // namespace

void QvnPositioningTable::Sample(CQvEVector2& out, int32_t entry, bool first, float u, float v) const
{
    out = CQvEVector2(0.0f, 0.0f);
    if (CellCount() == 0 || entry < 0 || entry >= CQvnPlayerPositioningCell::PLAYERS)
        return;
    // The outer count runs along u, the inner one across (v).
    uint32_t i0, i1, j0, j1;
    float fu, fv;
    Bracket(u, m_uCols, i0, i1, fu);
    Bracket(v, m_uRows, j0, j1, fv);
    auto at = [&](uint32_t i, uint32_t j) {
        const CQvnPlayerPositioningPos& pos = m_pCells[i * m_uRows + j].m_arrPlayers[entry];
        return first ? pos.m_vAttack : pos.m_vDefense;
    };
    CQvEVector2 row0, row1;
    row0.Lerp(at(i0, j0), at(i0, j1), fv);
    row1.Lerp(at(i1, j0), at(i1, j1), fv);
    out.Lerp(row0, row1, fu);
}
