#include "editor/floor/QvEFloorArea.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/QvELog.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/floor/QvEFloor.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"

namespace {

// The current floor's grid placement; a plain unit grid at the origin without a floor.
void Grid(CQvEVector2& from, CQvEVector2& size)
{
    const CQvEFloor* floor = CQvEFloor::GetCurrent();
    from = floor ? floor->m_vFrom : CQvEVector2(0.0f, 0.0f);
    size = floor ? floor->m_vTileSize : CQvEVector2(1.0f, 1.0f);
}

// Four times the largest floor's tiles: an area of more is damaged data (a
// box a few digits too long asked for hundreds of millions of tiles).
constexpr int64_t kMaxAreaTiles = int64_t(1) << 20;
// Far past any floor, well inside the index range.
constexpr float kFarTile = 1.0e9f;

// The tile of a grid coordinate; one past the index range (or no number) stops
// at the far ends, where no floor reaches.
int32_t Near(float v)
{
    const float r = RoundHalfTowardZero(v);
    if (r != r)
        return 0;
    return static_cast<int32_t>(std::clamp(r, -kFarTile, kFarTile));
}

bool RowThenColumn(const CQvEFloorTileSelected& a, const CQvEFloorTileSelected& b)
{
    if (a.m_iRow != b.m_iRow)
        return a.m_iRow < b.m_iRow;
    return a.m_iColumn < b.m_iColumn;
}

void SortTiles(TQvEDArray<CQvEFloorTileSelected>& tiles)
{
    if (tiles.count > 1)
        std::stable_sort(&tiles[0], &tiles[0] + tiles.count, RowThenColumn);
}

CQvEBox2 TileRect(int32_t c0, int32_t r0, int32_t c1, int32_t r1)
{
    CQvEVector2 from, size;
    Grid(from, size);
    return CQvEBox2(from.x + static_cast<float>(c0) * size.x, from.y + static_cast<float>(r0) * size.y,
                    from.x + static_cast<float>(c1) * size.x, from.y + static_cast<float>(r1) * size.y);
}

} // namespace

void CQvEFloorArea::Clear()
{
    m_arrBoxes.SetCount(0);
    m_arrTiles.SetCount(0);
    m_tBounds = CQvEBox2(QV_FLOAT_MAX, QV_FLOAT_MAX, -QV_FLOAT_MAX, -QV_FLOAT_MAX);
}

void CQvEFloorArea::ComputeBounds()
{
    m_tBounds = CQvEBox2(QV_FLOAT_MAX, QV_FLOAT_MAX, -QV_FLOAT_MAX, -QV_FLOAT_MAX);
    for (const CQvEBox2& b : m_arrBoxes)
    {
        m_tBounds.min.x = std::min(m_tBounds.min.x, b.min.x);
        m_tBounds.min.y = std::min(m_tBounds.min.y, b.min.y);
        m_tBounds.max.x = std::max(m_tBounds.max.x, b.max.x);
        m_tBounds.max.y = std::max(m_tBounds.max.y, b.max.y);
    }
}

void CQvEFloorArea::BoxesToTiles()
{
    m_arrTiles.SetCount(0);
    CQvEVector2 from, size;
    Grid(from, size);
    struct SSpan
    {
        int32_t c0, c1, r0, r1;
    };
    std::vector<SSpan> spans;
    spans.reserve(m_arrBoxes.count);
    int64_t total = 0;
    for (const CQvEBox2& b : m_arrBoxes)
    {
        const SSpan s{Near((b.min.x - from.x) / size.x), Near((b.max.x - from.x) / size.x),
                      Near((b.min.y - from.y) / size.y), Near((b.max.y - from.y) / size.y)};
        if (s.c1 <= s.c0 || s.r1 <= s.r0)
            continue;
        total = std::min(total + (int64_t(s.c1) - s.c0) * (int64_t(s.r1) - s.r0), kMaxAreaTiles + 1);
        spans.push_back(s);
    }
    if (total > kMaxAreaTiles)
    {
        LogPrintf("#\xA1[CQvEFloorArea] Un área de más de %lld casillas tiene datos dañados; no se marca ninguna.\n",
                  static_cast<long long>(kMaxAreaTiles));
        spans.clear();
    }
    else if (total > 0)
        m_arrTiles.MakeRoom(static_cast<uint32_t>(total));
    for (const SSpan& s : spans)
        for (int32_t r = s.r0; r < s.r1; ++r)
            for (int32_t c = s.c0; c < s.c1; ++c)
                m_arrTiles.Append(CQvEFloorTileSelected{c, r, 1.0f});
    ComputeBounds();
    SortTiles(m_arrTiles);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_arrTiles.count; ++i)
    {
        const CQvEFloorTileSelected& t = m_arrTiles[i];
        if (kept > 0)
        {
            const CQvEFloorTileSelected& p = m_arrTiles[kept - 1];
            if (p.m_iColumn == t.m_iColumn && p.m_iRow == t.m_iRow && p.m_fHighlight == t.m_fHighlight)
                continue;
        }
        m_arrTiles[kept++] = t;
    }
    m_arrTiles.SetCount(kept);
}

void CQvEFloorArea::Grow(uint32_t n)
{
    CQvEVector2 from, size;
    Grid(from, size);
    const float dx = static_cast<float>(n) * size.x, dz = static_cast<float>(n) * size.y;
    for (CQvEBox2& b : m_arrBoxes)
    {
        b.min.x -= dx;
        b.min.y -= dz;
        b.max.x += dx;
        b.max.y += dz;
    }
    BoxesToTiles();
}

void CQvEFloorArea::TilesToBoxes()
{
    SortTiles(m_arrTiles);
    m_arrBoxes.SetCount(0);
    const uint32_t n = m_arrTiles.count;
    uint32_t i = 0;
    while (i < n)
    {
        const int32_t c = m_arrTiles[i].m_iColumn, r = m_arrTiles[i].m_iRow;
        if (ContainsTile(c, r))
        {
            ++i;
            continue;
        }
        // The run of the row.
        uint32_t p = i + 1;
        int32_t e = c + 1;
        while (p < n && m_arrTiles[p].m_iRow == r && m_arrTiles[p].m_iColumn == e)
        {
            ++p;
            ++e;
        }
        const uint32_t next = p;
        // The rows below that have exactly the run's columns join it.
        int32_t rr = r + 1;
        for (;;)
        {
            while (p < n && m_arrTiles[p].m_iRow == rr && m_arrTiles[p].m_iColumn < c)
                ++p;
            int32_t count = 0;
            while (p < n && m_arrTiles[p].m_iRow == rr && m_arrTiles[p].m_iColumn == c + count)
            {
                ++p;
                ++count;
            }
            if (count == 0 || c + count != e)
                break;
            ++rr;
        }
        m_arrBoxes.Append(TileRect(c, r, e, rr));
        i = next;
    }
    ComputeBounds();
}

void CQvEFloorArea::TilesToBoxesWithBorder(bool interiorOnly)
{
    m_arrBoxes.SetCount(0);
    if (m_arrTiles.count == 0)
    {
        ComputeBounds();
        return;
    }
    int32_t minC, minR, maxC, maxR;
    GetTileBounds(minC, minR, maxC, maxR);
    const int32_t w = maxC - minC + 3, h = maxR - minR + 3;
    std::vector<uint8_t> cells(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    auto at = [&](int32_t x, int32_t y) -> uint8_t& { return cells[static_cast<size_t>(x) * h + y]; };
    for (const CQvEFloorTileSelected& t : m_arrTiles)
        at(t.m_iColumn - minC + 1, t.m_iRow - minR + 1) = 1;
    if (!interiorOnly)
        for (int32_t x = 1; x < w - 1; ++x)
            for (int32_t y = 1; y < h - 1; ++y)
                if (at(x, y) == 1 && (at(x - 1, y) == 0 || at(x + 1, y) == 0 || at(x, y - 1) == 0 || at(x, y + 1) == 0))
                    at(x, y) = 2;
    for (int32_t x = 1; x < w - 1; ++x)
        for (int32_t y = 1; y < h - 1; ++y)
        {
            if (at(x, y) == 0)
                continue;
            int32_t x1 = x + 1, y1 = y + 1;
            if (at(x, y) == 2)
                at(x, y) = 0;
            else
            {
                y1 = y;
                while (y1 < h - 1 && at(x, y1) == 1)
                    at(x, y1++) = 0;
                for (;;)
                {
                    bool all = x1 < w - 1;
                    for (int32_t yy = y; all && yy < y1; ++yy)
                        all = at(x1, yy) == 1;
                    if (!all)
                        break;
                    for (int32_t yy = y; yy < y1; ++yy)
                        at(x1, yy) = 0;
                    ++x1;
                }
            }
            m_arrBoxes.Append(TileRect(x - 1 + minC, y - 1 + minR, x1 - 1 + minC, y1 - 1 + minR));
        }
    ComputeBounds();
}

void CQvEFloorArea::Subtract(const CQvEBox2& a)
{
    uint32_t i = 0;
    while (i < m_arrBoxes.count)
    {
        const CQvEBox2 b = m_arrBoxes[i];
        if (!(b.min.x < a.max.x && b.max.x > a.min.x && b.min.y < a.max.y && b.max.y > a.min.y))
        {
            ++i;
            continue;
        }
        m_arrBoxes[i] = m_arrBoxes[m_arrBoxes.count - 1];
        m_arrBoxes.SetCount(m_arrBoxes.count - 1);
        const CQvEBox2 rest[4] = {
            CQvEBox2(b.min.x, std::max(a.max.y, b.min.y), std::min(a.max.x, b.max.x), b.max.y),
            CQvEBox2(std::min(a.max.x, b.max.x), std::max(a.min.y, b.min.y), b.max.x, b.max.y),
            CQvEBox2(std::max(a.min.x, b.min.x), b.min.y, b.max.x, std::min(a.min.y, b.max.y)),
            CQvEBox2(b.min.x, b.min.y, std::min(a.min.x, b.max.x), std::min(a.max.y, b.max.y)),
        };
        for (const CQvEBox2& r : rest)
            if (r.max.x - r.min.x > 0.1f && r.max.y - r.min.y > 0.1f)
                m_arrBoxes.Append(r);
    }
}

void CQvEFloorArea::AppendBoxes(const CQvEFloorArea& other)
{
    for (const CQvEBox2& b : other.m_arrBoxes)
        m_arrBoxes.Append(b);
}

bool CQvEFloorArea::ContainsTile(int32_t column, int32_t row) const
{
    const CQvEBox2 tile = TileRect(column, row, column + 1, row + 1);
    for (const CQvEBox2& b : m_arrBoxes)
        if (b.min.x <= tile.min.x && tile.max.x <= b.max.x && b.min.y <= tile.min.y && tile.max.y <= b.max.y)
            return true;
    return false;
}

bool CQvEFloorArea::ContainsBox(const CQvEBox& box, float y0, float y1) const
{
    for (const CQvEBox2& b : m_arrBoxes)
        if (b.min.x <= box.min.x && box.max.x <= b.max.x && y0 <= box.min.y && box.max.y <= y1 &&
            b.min.y <= box.min.z && box.max.z <= b.max.y)
            return true;
    return false;
}

void CQvEFloorArea::GetBounds3D(CQvEBox& out, float y0, float y1) const
{
    out = CQvEBox(CQvEVector3(QV_FLOAT_MAX, y0, QV_FLOAT_MAX), CQvEVector3(-QV_FLOAT_MAX, y1, -QV_FLOAT_MAX));
    for (const CQvEBox2& b : m_arrBoxes)
    {
        out.min.x = std::min(out.min.x, b.min.x);
        out.min.z = std::min(out.min.z, b.min.y);
        out.max.x = std::max(out.max.x, b.max.x);
        out.max.z = std::max(out.max.z, b.max.y);
    }
}

bool CQvEFloorArea::IsVisible(float y0, float y1) const
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (!camera)
        return false;
    for (const CQvEBox2& b : m_arrBoxes)
        if (camera->IsBoxInFrustum(CQvEBox(CQvEVector3(b.min.x, y0, b.min.y), CQvEVector3(b.max.x, y1, b.max.y))))
            return true;
    return false;
}

void CQvEFloorArea::NearestPoint(const CQvEVector3& point, float y0, float y1, CQvEVector3& out) const
{
    out = CQvEVector3(0.0f, 0.0f, 0.0f);
    float best = QV_FLOAT_MAX;
    bool found = false;
    for (const CQvEBox2& b : m_arrBoxes)
    {
        const CQvEVector3 p(std::clamp(point.x, b.min.x, b.max.x), std::clamp(point.y, y0, y1),
                            std::clamp(point.z, b.min.y, b.max.y));
        const float d = (p - point).LengthSq();
        if (!found || d < best)
        {
            best = d;
            out = p;
            found = true;
        }
    }
}

void CQvEFloorArea::GetTileBounds(int32_t& minColumn, int32_t& minRow, int32_t& maxColumn, int32_t& maxRow) const
{
    minColumn = minRow = INT_MAX;
    maxColumn = maxRow = INT_MIN;
    for (const CQvEFloorTileSelected& t : m_arrTiles)
    {
        minColumn = std::min(minColumn, t.m_iColumn);
        minRow = std::min(minRow, t.m_iRow);
        maxColumn = std::max(maxColumn, t.m_iColumn);
        maxRow = std::max(maxRow, t.m_iRow);
    }
}

bool CQvEFloorArea::SetTile(uint32_t limit, int32_t column, int32_t row, bool remove, float highlight)
{
    const uint32_t n = std::min(limit, m_arrTiles.count);
    for (uint32_t i = 0; i < n; ++i)
    {
        if (m_arrTiles[i].m_iColumn != column || m_arrTiles[i].m_iRow != row)
            continue;
        if (!remove)
            return false;
        m_arrTiles[i] = m_arrTiles[m_arrTiles.count - 1];
        m_arrTiles.SetCount(m_arrTiles.count - 1);
        return true;
    }
    if (remove)
        return false;
    m_arrTiles.Append(CQvEFloorTileSelected{column, row, highlight});
    return true;
}

bool CQvEFloorArea::AddTile(int32_t column, int32_t row, bool remove)
{
    return SetTile(m_arrTiles.count, column, row, remove, 1.0f);
}

void CQvEFloorArea::FillEnclosed()
{
    if (m_arrTiles.count == 0)
        return;
    int32_t minC, minR, maxC, maxR;
    GetTileBounds(minC, minR, maxC, maxR);
    const int32_t w = maxC - minC + 3, h = maxR - minR + 3;
    std::vector<uint8_t> cells(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    auto inside = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < w && y < h; };
    auto get = [&](int32_t x, int32_t y) -> uint8_t {
        return inside(x, y) ? cells[static_cast<size_t>(x) * h + y] : 0;
    };
    auto set = [&](int32_t x, int32_t y, uint8_t bits) {
        if (inside(x, y))
            cells[static_cast<size_t>(x) * h + y] |= bits;
    };
    for (const CQvEFloorTileSelected& t : m_arrTiles)
        set(t.m_iColumn - minC + 1, t.m_iRow - minR + 1, 1);
    float v = 1.0f;
    // A walk never needs more steps than it could make turning at every cell.
    const size_t maxSteps = cells.size() * 8 + 16;
    std::vector<std::pair<int32_t, int32_t>> path;
    for (int32_t y = 2; y < h; ++y)
        for (int32_t x = 1; x < w; ++x)
        {
            if (get(x, y) != 0 || (get(x, y - 1) & 1) == 0)
                continue;
            int32_t px = x, py = y, dx = 1, dy = 0, turns = 0;
            path.assign(1, {x, y});
            for (size_t step = 0; step < maxSteps; ++step)
            {
                set(px, py, 2);
                if (get(px + dx, py + dy) & 1)
                {
                    const int32_t t = dx;
                    dx = -dy;
                    dy = t;
                    ++turns;
                }
                else
                {
                    px += dx;
                    py += dy;
                    path.emplace_back(px, py);
                    if ((get(px + dy, py - dx) & 1) == 0)
                    {
                        const int32_t t = dx;
                        dx = dy;
                        dy = -t;
                        --turns;
                    }
                }
                if (px == x && py == y && dx == 1 && dy == 0)
                    break;
            }
            if (turns <= 0)
                continue;
            for (const auto& [cx, cy] : path)
            {
                set(cx, cy, 1);
                SetTile(m_arrTiles.count, cx - 1 + minC, cy - 1 + minR, false, v);
            }
            v += 0.25f;
        }
}
