// The floor's tile queries and the passes that derive the computed bits of
// the tile words: edge distances, mask levels, ripple grids and blockers.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/math/QvEGeometry.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorParams.h"
#include "editor/floor/QvEWallSection.h"
#include "editor/floor/QvEWallStyle.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvEScene.h"
#include "scene/trees/QvEGeometryTree.h"

CQvEVector3 CQvEFloor::TileCenter(int32_t column, int32_t row) const
{
    const float height = m_tTiles.CellCount() ? ClampedTile(m_tTiles, column, row).Height() : 0.0f;
    return CQvEVector3(m_vFrom.x + (static_cast<float>(column) + 0.5f) * m_vTileSize.x, height,
                       m_vFrom.y + (static_cast<float>(row) + 0.5f) * m_vTileSize.y);
}

CQvEBox CQvEFloor::TileBox(int32_t column, int32_t row, int32_t width, int32_t depth) const
{
    return CQvEBox(CQvEVector3(m_vFrom.x + static_cast<float>(column) * m_vTileSize.x, -100.0f,
                               m_vFrom.y + static_cast<float>(row) * m_vTileSize.y),
                   CQvEVector3(m_vFrom.x + static_cast<float>(column + width) * m_vTileSize.x, 100.0f,
                               m_vFrom.y + static_cast<float>(row + depth) * m_vTileSize.y));
}

bool CQvEFloor::IsStepTile(const int32_t* columnRow) const
{
    if (m_tWalkGrid.CellCount() == 0)
        return false;
    const int32_t c = columnRow[0], r = columnRow[1];
    const uint32_t code = ClampedTile(m_tWalkGrid, c, r).HeightCode();
    return ClampedTile(m_tWalkGrid, c - 1, r).HeightCode() != code ||
           ClampedTile(m_tWalkGrid, c + 1, r).HeightCode() != code ||
           ClampedTile(m_tWalkGrid, c, r - 1).HeightCode() != code ||
           ClampedTile(m_tWalkGrid, c, r + 1).HeightCode() != code;
}

void CQvEFloor::FillWallStyleSlots()
{
    uint32_t taken = 0;
    const TQvEDArray<CQvEGenericObject*>* styles =
        CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->GetObjects(CQvEWallStyle::s_iType) : nullptr;
    for (uint32_t i = 0; styles && i < styles->count && taken < WALL_STYLE_SLOTS; ++i)
    {
        auto* style = static_cast<CQvEWallStyle*>((*styles)[i]);
        if (style && (style->m_bNatural || style->m_fHeight == m_fWallHeight))
            m_apWallStyleSlots[taken++] = style;
    }
    // With none taken, slot 0 keeps what an earlier fill put there.
    for (uint32_t k = taken == 0 ? 1 : taken; k < WALL_STYLE_SLOTS; ++k)
        m_apWallStyleSlots[k] = m_apWallStyleSlots[0];
}

void CQvEFloor::ForgetWallStyle(const CQvEWallStyle* style)
{
    for (CQvEWallStyle*& slot : m_apWallStyleSlots)
        if (slot == style)
            slot = nullptr;
}

// --- edge distances -------------------------------------------------------------------------

namespace {

struct SSweep
{
    bool fromEnd;
    int32_t stepC, stepR;
    // The next line starts one row (false) or one column (true) on.
    bool nextColumn;
};

const SSweep kSweeps[12] = {
    {false, 1, -1, false}, {false, 1, 0, false}, {false, 1, 1, false},  {false, -1, 1, true},
    {false, 0, 1, true},   {false, 1, 1, true},  {true, -1, -1, false}, {true, -1, 0, false},
    {true, -1, 1, false},  {true, -1, -1, true}, {true, 0, -1, true},   {true, 1, -1, true},
};

// Calls visit(tile, lineStart) along every line of a sweep.
template <class F> void WalkSweep(const SSweep& s, int32_t w, int32_t h, int32_t c0, int32_t r0, F visit)
{
    const int32_t lines = s.nextColumn ? w : h;
    int32_t sc = s.fromEnd ? c0 + w - 1 : c0, sr = s.fromEnd ? r0 + h - 1 : r0;
    const int32_t dir = s.fromEnd ? -1 : 1;
    for (int32_t l = 0; l < lines; ++l)
    {
        int32_t c = sc, r = sr;
        bool start = true;
        while (c >= c0 && r >= r0 && c < c0 + w && r < r0 + h)
        {
            visit(c, r, start);
            start = false;
            c += s.stepC;
            r += s.stepR;
        }
        if (s.nextColumn)
            sc += dir;
        else
            sr += dir;
    }
}

} // namespace

void CQvEFloor::ComputeEdgeDistances()
{
    const int32_t w = static_cast<int32_t>(m_tTiles.m_uCols), h = static_cast<int32_t>(m_tTiles.m_uRows);
    CQvEFloorTile* cells = m_tTiles.m_pCells;
    for (uint32_t i = 0; i < m_tTiles.CellCount(); ++i)
    {
        cells[i].SetEdgeDistance(127);
        cells[i].SetBits(QVE_FLOOR_TILE_BLOCKED, !cells[i].HasFloor());
    }
    for (int pass = 0; pass < 8 && m_tTiles.CellCount(); ++pass)
    {
        bool changed = false;
        for (const SSweep& sweep : kSweeps)
        {
            uint32_t previous = 0;
            int32_t count = 0;
            WalkSweep(sweep, w, h, 0, 0, [&](int32_t c, int32_t r, bool start) {
                CQvEFloorTile& tile = cells[static_cast<size_t>(c) * h + r];
                const uint32_t code = tile.HeightCode();
                int32_t candidate;
                if (!tile.HasFloor())
                    candidate = -1;
                // Unsigned bounds, as the edge rule has them: after code 0 every tile starts again.
                else if (start || code < previous - 1u || code > previous + 1u)
                    candidate = 0;
                else
                    candidate = count + 1;
                count = candidate;
                previous = code;
                const int32_t stored = static_cast<int32_t>(tile.EdgeDistance());
                if (candidate > stored)
                    count = stored;
                else if (candidate < stored)
                {
                    tile.SetEdgeDistance(static_cast<uint32_t>(candidate) & 127);
                    changed = true;
                }
            });
        }
        if (!changed)
            break;
    }
    m_tWalkGrid = m_tTiles;
    m_bWalkRefresh = m_arrBlockers.count > 0;
}

void CQvEFloor::ComputeMaskLevels(int32_t column, int32_t row, int32_t width, int32_t depth)
{
    if (m_tTiles.CellCount() == 0)
        return;
    uint32_t layers[3] = {CQvEFloorParams::TEXTURE_SLOTS, CQvEFloorParams::TEXTURE_SLOTS + 1,
                          CQvEFloorParams::TEXTURE_SLOTS + 2};
    if (const CQvEFloorParams* params = CQvEFloorParams::GetCurrent())
    {
        params->GetAddLayers(layers);
        // A layer without an entry of its own names an index that no tile uses.
        for (uint32_t k = 1; k < 3; ++k)
            if (layers[k] == params->m_arrTexs.count)
                layers[k] = std::max(params->m_arrTexs.count, layers[k - 1] + 1);
    }
    const int32_t c0 = std::max(column, 0), r0 = std::max(row, 0);
    const int32_t c1 = std::min(column + width, static_cast<int32_t>(m_tTiles.m_uCols));
    const int32_t r1 = std::min(row + depth, static_cast<int32_t>(m_tTiles.m_uRows));
    for (int32_t c = c0; c < c1; ++c)
        for (int32_t r = r0; r < r1; ++r)
        {
            CQvEFloorTile& tile = m_tTiles.m_pCells[static_cast<size_t>(c) * m_tTiles.m_uRows + r];
            tile.SetMaskLevels(0);
            const uint32_t here = tile.Texture();
            const uint32_t left = ClampedTile(m_tTiles, c - 1, r).Texture();
            const uint32_t down = ClampedTile(m_tTiles, c, r - 1).Texture();
            const uint32_t corner = ClampedTile(m_tTiles, c - 1, r - 1).Texture();
            for (int32_t k = 2; k >= 0; --k)
            {
                const uint32_t l = layers[k];
                const bool has = here == l;
                if ((left == l) != has || (down == l) != has || (corner == l) != has)
                {
                    tile.SetMaskLevels(3u << (2 * k));
                    break;
                }
            }
        }
}

void CQvEFloor::RefreshWater()
{
    if (!m_bWaterDirty)
        return;
    for (uint32_t i = 0; i < m_tTiles.CellCount(); ++i)
        m_tTiles.m_pCells[i].SetBits(QVE_FLOOR_TILE_RESERVED, false);
    ResetRippleGrids();
    m_bWaterDirty = false;
    m_tWalkGrid = m_tTiles;
    m_bWalkRefresh = true;
}

void CQvEFloor::ResetRippleGrids()
{
    m_fRipplePhase = 0.0f;
    m_uRippleBuffer = 1;
    m_bRippleStep = false;
    m_bRippleActive = false;
    m_bQuicksandMoving = false;
    const uint32_t cols = m_tTiles.m_uCols * 2, rows = m_tTiles.m_uRows * 2;
    for (SQvEArray2D<int16_t>& grid : m_aRipples)
    {
        grid.Resize(cols, rows);
        for (uint32_t i = 0; i < grid.m_uCols; ++i)
            for (uint32_t j = 0; j < grid.m_uRows; ++j)
                grid.m_pCells[static_cast<size_t>(i) * grid.m_uRows + j] =
                    m_tTiles.m_pCells[static_cast<size_t>(i / 2) * m_tTiles.m_uRows + j / 2].IsQuicksand() ? 0 : 0x7FFF;
    }
}

// --- blockers -------------------------------------------------------------------------------

namespace {

bool OverlapsTree(CQvE3DObject* object, const CQvEOrientedBox& box)
{
    if (object->OverlapsOrientedBox(box))
        return true;
    for (CQvE3DObject* child = object->m_pFirstChild; child; child = child->m_pNextSibling)
        if (OverlapsTree(child, box))
            return true;
    return false;
}

} // namespace

bool CQvEFloor::StampBlocker(SFloorBlocker& blocker)
{
    CQvE3DObject* o = blocker.m_pOwner;
    if (!o || m_tWalkGrid.CellCount() == 0)
        return false;
    o->EnsureWorldBounds();
    if (!o->m_tWorldBox.Intersects(m_tFloorBox))
        return false;
    if (o->StampIntoWalkGrid())
        return true;
    auto stamp = [&](int32_t c, int32_t r) {
        if (CQvEFloorTile* tile = TileOf(m_tWalkGrid, c, r))
        {
            tile->SetEdgeDistance(0);
            tile->SetBits(QVE_FLOOR_TILE_BLOCKED, true);
        }
    };
    if (blocker.m_arrTiles.count > 0)
    {
        for (const CQvEFloorTileSelected& t : blocker.m_arrTiles)
            stamp(t.m_iColumn, t.m_iRow);
        return true;
    }
    CQvEBox bounds = o->m_tWorldBox;
    const float radius = o->GetBoundingSphere().m_fRadius * o->GetWorldScale().x;
    if (radius < 0.45f * std::max(bounds.max.x - bounds.min.x, bounds.max.z - bounds.min.z))
        bounds = CQvEBox::FromSphere(o->GetWorldPosition(), radius);
    const CQvEVector3 half(m_vTileSize.x * 0.5f, 0.0f, m_vTileSize.y * 0.5f);
    int32_t c0, r0, c1, r1;
    WorldToTile(bounds.min + half, c0, r0);
    WorldToTile(bounds.max + half, c1, r1);
    if (c1 == c0)
        c1 = c0 + 1;
    if (r1 == r0)
        r1 = r0 + 1;
    for (int32_t c = c0; c < c1; ++c)
        for (int32_t r = r0; r < r1; ++r)
        {
            const CQvEFloorTile* tile = TileOf(m_tWalkGrid, c, r);
            if (!tile)
                continue;
            CQvEBox test = TileBox(c, r, 1, 1);
            test.min.y = tile->Height();
            test.max.y = test.min.y + 100.0f;
            if (OverlapsTree(o, ToOrientedBox(test)))
            {
                stamp(c, r);
                blocker.m_arrTiles.Append(CQvEFloorTileSelected{c, r, 0.0f});
            }
        }
    return blocker.m_arrTiles.count > 0;
}

void CQvEFloor::RefreshFloorObjects()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene)
        return;
    for (int32_t type : s_arrFloorTypes)
    {
        const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(type);
        const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
        for (uint32_t i = 0; list && i < list->count; ++i)
        {
            CQvEGenericObject* object = (*list)[i];
            if (!object)
                continue;
            if (desc && desc->m_pResetHook)
                desc->m_pResetHook(object);
            if (object->Get3DObject())
                scene->InsertInContainer(object);
        }
    }
}

void CQvEFloor::ClearBlocker(CQvE3DObject* owner)
{
    for (SFloorBlocker& b : m_arrBlockers)
        if (b.m_pOwner == owner)
        {
            b.m_arrTiles.SetCount(0);
            break;
        }
    m_bWalkRefresh = true;
}

void CQvEFloor::RemoveBlocker(CQvE3DObject* owner)
{
    for (uint32_t i = 0; i < m_arrBlockers.count; ++i)
        if (m_arrBlockers[i].m_pOwner == owner)
        {
            if (i + 1 < m_arrBlockers.count)
            {
                m_arrBlockers[i].m_pOwner = m_arrBlockers[m_arrBlockers.count - 1].m_pOwner;
                m_arrBlockers[i].m_arrTiles = m_arrBlockers[m_arrBlockers.count - 1].m_arrTiles;
            }
            m_arrBlockers.SetCount(m_arrBlockers.count - 1);
            break;
        }
    m_bWalkRefresh = true;
}

void CQvEFloor::AddBlocker(CQvE3DObject* owner)
{
    for (const SFloorBlocker& b : m_arrBlockers)
        if (b.m_pOwner == owner)
        {
            ClearBlocker(owner);
            return;
        }
    m_arrBlockers.AddNew()->m_pOwner = owner;
    m_bWalkRefresh = true;
}

// --- selection ------------------------------------------------------------------------------

void CQvEFloor::FloodSelect(CQvEFloorArea& selection, int32_t column, int32_t row)
{
    const int32_t w = static_cast<int32_t>(m_tTiles.m_uCols), h = static_cast<int32_t>(m_tTiles.m_uRows);
    if (column < 0 || row < 0 || column >= w || row >= h)
        return;
    const uint32_t limit = selection.m_arrTiles.count;
    std::vector<float> cells(static_cast<size_t>(w) * static_cast<size_t>(h), -1.0f);
    auto cell = [&](int32_t c, int32_t r) -> float& { return cells[static_cast<size_t>(c) * h + r]; };
    for (const CQvEFloorTileSelected& t : selection.m_arrTiles)
        if (t.m_iColumn >= 0 && t.m_iRow >= 0 && t.m_iColumn < w && t.m_iRow < h)
            cell(t.m_iColumn, t.m_iRow) = QV_FLOAT_MAX;
    cell(column, row) = -1.0f;
    const uint32_t keyBits = 0xFFu | QVE_FLOOR_TILE_TEX_BITS | QVE_FLOOR_TILE_QUICKSAND;
    const uint32_t key = ClampedTile(m_tTiles, column, row).m_uWord & keyBits;
    auto matches = [&](int32_t c, int32_t r) { return (ClampedTile(m_tTiles, c, r).m_uWord & keyBits) == key; };

    // The fill's depth-first order, with a stack of its own: each frame is a
    // filled run of one column and the neighbour rows still to visit.
    struct SFrame
    {
        int32_t c, r1, r2;
        float value;
        int32_t side; // 0: column c - 1, 1: column c + 1
        int32_t next;
    };
    std::vector<SFrame> stack;
    auto FloodRow = [&](int32_t c, int32_t r, float value) {
        if (cell(c, r) >= 0.0f)
            return;
        cell(c, r) = value;
        int32_t r2 = r;
        while (r2 + 1 < h - 1 && matches(c, r2 + 1) && cell(c, r2 + 1) < 0.0f)
            cell(c, ++r2) = value;
        int32_t r1 = r;
        while (r1 - 1 > 0 && matches(c, r1 - 1) && cell(c, r1 - 1) < 0.0f)
            cell(c, --r1) = value;
        stack.push_back(SFrame{c, r1, r2, value, 0, r1});
    };
    FloodRow(column, row, 0.0f);
    while (!stack.empty())
    {
        SFrame& f = stack.back();
        const int32_t side = f.side == 0 ? f.c - 1 : f.c + 1;
        const bool allowed = f.side == 0 ? f.c > 1 : f.c < w - 2;
        if (!allowed || f.next > f.r2)
        {
            if (f.side == 0)
            {
                f.side = 1;
                f.next = f.r1;
                continue;
            }
            stack.pop_back();
            continue;
        }
        const int32_t r = f.next++;
        const float value = f.value + 0.15f;
        if (matches(side, r))
            FloodRow(side, r, value);
    }
    for (int32_t c = 0; c < w; ++c)
        for (int32_t r = 0; r < h; ++r)
        {
            const float v = cell(c, r);
            if (v >= 0.0f && v < QV_FLOAT_MAX)
                selection.SetTile(limit, c, r, false, v);
        }
}

void CQvEFloor::FlashSelection(int32_t column, int32_t row, int32_t width, int32_t depth)
{
    for (CQvEFloorTileSelected& t : m_tSelection.m_arrTiles)
        if (t.m_iColumn >= column && t.m_iColumn < column + width && t.m_iRow >= row && t.m_iRow < row + depth)
            t.m_fHighlight = 1.0f;
}

// --- edge records ---------------------------------------------------------------------------

namespace {

void SetStyleBits(uint32_t& word, uint32_t style) { word = (word & ~QVE_FLOOR_TILE_STYLE_BITS) | (style & 7) << 8; }

} // namespace

void CQvEWall::Place::Set(uint32_t a, uint32_t b)
{
    const float ha = CQvEFloorTile(a).Height(), hb = CQvEFloorTile(b).Height();
    m_uDiagonal = 0;
    if (ha == hb)
    {
        SetStyleBits(m_uLowTile, QVE_FLOOR_STYLE_NONE);
        return;
    }
    if (hb > ha)
    {
        m_uSecondHigher = 1;
        m_fLow = ha;
        m_fHigh = hb;
        m_uLowTile = a;
        m_uHighTile = b;
    }
    else
    {
        m_uSecondHigher = 0;
        m_fLow = hb;
        m_fHigh = ha;
        m_uLowTile = b;
        m_uHighTile = a;
    }
}

bool CQvEWall::Place::HasWall() const { return Style() < QVE_FLOOR_STYLE_NONE && m_uSecondHigher == 0; }

void CQvEWall::Place::SetCorner(uint32_t p, uint32_t q, uint32_t r, uint32_t s)
{
    Place edges[4];
    edges[0].Set(p, q);
    edges[1].Set(r, s);
    edges[2].Set(p, r);
    edges[3].Set(q, s);
    m_uSecondHigher = 0;
    SetStyleBits(m_uLowTile, QVE_FLOOR_STYLE_NONE);
    SetStyleBits(m_uHighTile, QVE_FLOOR_STYLE_NONE);
    m_fLow = QV_FLOAT_MAX;
    m_fHigh = -QV_FLOAT_MAX;
    uint32_t last = QVE_FLOOR_STYLE_NONE;
    for (const Place& e : edges)
    {
        const uint32_t style = e.Style();
        if (style >= QVE_FLOOR_STYLE_NONE)
            continue;
        m_fLow = std::min(m_fLow, e.m_fLow);
        m_fHigh = std::max(m_fHigh, e.m_fHigh);
        if (last < QVE_FLOOR_STYLE_NONE && style != last)
        {
            SetStyleBits(m_uLowTile, last);
            SetStyleBits(m_uHighTile, style);
        }
        last = style;
    }
}

void CQvEWall::Place::Compute(const uint32_t t[8])
{
    // t: A, B, A - e, B - e, A + e, B + e, A - d, B + d.
    auto code = [&](int i) { return t[i] & 0xFF; };
    m_uDiagonal = 0;
    if (code(0) == code(1))
    {
        SetStyleBits(m_uLowTile, QVE_FLOOR_STYLE_NONE);
        return;
    }
    const float ha = CQvEFloorTile(t[0]).Height(), hb = CQvEFloorTile(t[1]).Height();
    if (code(0) < code(1))
    {
        m_uSecondHigher = 1;
        m_fLow = ha;
        m_fHigh = hb;
        m_uLowTile = t[0];
        m_uHighTile = t[1];
        if (CQvEFloorTile(t[0]).IsNaturalWall() && (code(2) == code(0) || code(4) == code(0)) && code(6) == code(0))
        {
            if (code(2) == code(1))
                SetStyleBits(m_uLowTile, QVE_FLOOR_STYLE_NONE);
            else if (code(4) == code(1))
                m_uDiagonal = 1;
        }
    }
    else
    {
        m_uSecondHigher = 0;
        m_fLow = hb;
        m_fHigh = ha;
        m_uLowTile = t[1];
        m_uHighTile = t[0];
        if (CQvEFloorTile(t[1]).IsNaturalWall() && (code(3) == code(1) || code(5) == code(1)) && code(7) == code(1))
        {
            if (code(5) == code(0))
                SetStyleBits(m_uLowTile, QVE_FLOOR_STYLE_NONE);
            else if (code(3) == code(0))
                m_uDiagonal = 1;
        }
    }
}

bool TouchesNaturalWall(uint32_t p, uint32_t q, uint32_t r, uint32_t s)
{
    const uint32_t edges[4][2] = {{p, q}, {r, s}, {q, s}, {p, r}};
    for (const auto& e : edges)
    {
        const CQvEFloorTile a(e[0]), b(e[1]);
        if (a.HeightCode() == b.HeightCode())
            continue;
        const CQvEFloorTile& lower = a.HeightCode() < b.HeightCode() ? a : b;
        if (lower.IsNaturalWall())
            return true;
    }
    return false;
}
