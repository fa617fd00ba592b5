// The floor surface of a section: a coarse collision model of merged
// rectangles and a render model of one quad per tile (merged where the
// colours do not vary), with quicksand grids, ripple cells and the ribbons
// along the borders between floor textures.
#include "editor/floor/QvEFloorSection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/QvELog.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorParams.h"
#include "editor/floor/QvEWallSection.h"
#include "render/QvEPostProcess.h"
#include "render/QvERenderManager.h"
#include "scene/QvEScene.h"
#include "scene/trees/QvEModelBoxTree.h"

int32_t CQvEFloorSection::s_iType = -1;

CQvEFloorSection::CQvEFloorSection() = default;

CQvEFloorSection::~CQvEFloorSection() = default;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

// The builder's state for one model.
struct SBuild
{
    CQvEFloor* floor = nullptr;
    const SQvEArray2D<CQvEFloorTile>* tiles = nullptr;
    const CQvEFloorParams* params = nullptr;
    CQvESubModel* mesh = nullptr;
    CQvEFloorSection* section = nullptr;
    bool coarse = false;
    bool borders = true;
    uint32_t layers[3] = {0, 0, 0};
    uint32_t layerCount = 0;
    std::vector<std::pair<CQvEVector3, CQvEVector3>> segments;
    // The roughened corners, one a grid corner of the section: neighbouring
    // tiles at one height share theirs, and the noise is three cosines.
    struct SNoisyCorner
    {
        uint32_t in[4];
        CQvEVector3 out;
    };
    std::vector<SNoisyCorner> noisy;
    int32_t noisyC0 = 0, noisyR0 = 0, noisyW = 0, noisyH = 0;

    void Roughen(CQvEVector3& p, int32_t gc, int32_t gr, float amplitude)
    {
        const int32_t i = gc - noisyC0, j = gr - noisyR0;
        if (i < 0 || j < 0 || i > noisyW || j > noisyH)
        {
            WallNoise(p, amplitude);
            return;
        }
        SNoisyCorner& e = noisy[static_cast<size_t>(i) * (noisyH + 1) + j];
        uint32_t in[4];
        std::memcpy(in, &p.x, 4);
        std::memcpy(in + 1, &p.y, 4);
        std::memcpy(in + 2, &p.z, 4);
        std::memcpy(in + 3, &amplitude, 4);
        if (std::memcmp(in, e.in, sizeof(in)) != 0)
        {
            std::memcpy(e.in, in, sizeof(in));
            e.out = p;
            WallNoise(e.out, amplitude);
        }
        p = e.out;
    }

    // CQvEFloor::ClampedTile, here where every corner of every tile asks for it.
    const CQvEFloorTile& Tile(int32_t c, int32_t r) const
    {
        const int32_t cc = std::clamp(c, 0, static_cast<int32_t>(tiles->m_uCols) - 1);
        const int32_t rr = std::clamp(r, 0, static_cast<int32_t>(tiles->m_uRows) - 1);
        return tiles->m_pCells[static_cast<size_t>(cc) * tiles->m_uRows + static_cast<uint32_t>(rr)];
    }
    CQvEVector3 Corner(int32_t c, int32_t r, float y) const
    {
        return CQvEVector3(static_cast<float>(c) * floor->m_vTileSize.x + floor->m_vFrom.x, y,
                           static_cast<float>(r) * floor->m_vTileSize.y + floor->m_vFrom.y);
    }
    uint32_t TexAdd(uint32_t texture) const
    {
        return params && texture < params->m_arrTexs.count
                   ? static_cast<uint32_t>(params->m_arrTexs[texture].m_iTexAdd) & 15
                   : CQvEFloorParams::TEXTURE_SLOTS;
    }
    bool IsAdditive(uint32_t texture) const
    {
        return params && texture < params->m_arrTexs.count && params->m_arrTexs[texture].m_bIsAdd;
    }
};

uint32_t AddVertex(SBuild& b, const CQvEVector3& p, uint32_t colour)
{
    CQvESubModel& m = *b.mesh;
    m.m_arrPositions.Append(p);
    m.m_arrNormals.Append(CQvEVector3(0.0f, 1.0f, 0.0f));
    m.m_arrTangents.Append(CQvEVector3(1.0f, 0.0f, 0.0f));
    m.m_arrColors.Append(colour);
    return m.m_arrPositions.count - 1;
}

// The ripple cell of a vertex, kept inside the ripple grid (two cells a tile).
void SetRippleCell(SBuild& b, uint32_t vertex, int32_t u, int32_t v)
{
    TQvEDArray<CQvEFloorSection::Tile>& cells = b.section->m_arrRippleCells;
    // Entry k stands for vertex k: vertices without cells of their own (the
    // walls' tops) take the cell under them, so every entry names a cell.
    const int32_t maxU = static_cast<int32_t>(b.tiles->m_uCols) * 2 - 1;
    const int32_t maxV = static_cast<int32_t>(b.tiles->m_uRows) * 2 - 1;
    if (cells.count <= vertex)
        cells.SetCount(vertex + 1);
    cells[vertex].m_uColumn = static_cast<uint16_t>(std::clamp(u, 0, maxU));
    cells[vertex].m_uRow = static_cast<uint16_t>(std::clamp(v, 0, maxV));
}

// A corner's vertex colour from the tile at it: the mask levels, and less
// light where the corner's tile sits lower than its neighbours.
uint32_t CornerColour(const SBuild& b, int32_t a, int32_t c, int32_t cornerC, int32_t cornerR, uint32_t texture)
{
    const CQvEFloorTile& own = b.Tile(a, c);
    bool high = !own.HasFloor();
    if (!high)
    {
        high = true;
        for (int32_t k = 0; k < 4; ++k)
        {
            const int32_t tc = cornerC - 1 + (k & 1), tr = cornerR - 1 + (k >> 1);
            if (tc == a && tr == c)
                continue;
            if (b.Tile(tc, tr).HeightCode() > own.HeightCode())
                high = false;
        }
    }
    return CQvEFloorTile::MaskColour(b.Tile(cornerC, cornerR).m_uWord, b.layers, b.layerCount, b.TexAdd(texture),
                                     high ? 255 : 160, high ? 0xFF : 0xFE);
}

void EmitTileQuad(SBuild& b, int32_t a, int32_t bb, int32_t c, int32_t d, uint32_t texture, bool merged)
{
    CQvEFloor& floor = *b.floor;
    const float y = b.Tile(a, c).Height();
    CQvEVector3 A = SnapToTenth(b.Corner(a, d, y)), B = SnapToTenth(b.Corner(bb, d, y));
    CQvEVector3 C = SnapToTenth(b.Corner(a, c, y)), D = SnapToTenth(b.Corner(bb, c, y));
    const bool pit = b.params && static_cast<int32_t>(texture) == b.params->m_iFloorPit;
    const bool wallTop = texture == QVE_FLOOR_TEX_NONE;
    auto pushOut = [&] {
        A += CQvEVector3(-0.2f, 0.0f, 0.2f);
        B += CQvEVector3(0.2f, 0.0f, 0.2f);
        C += CQvEVector3(-0.2f, 0.0f, -0.2f);
        D += CQvEVector3(0.2f, 0.0f, -0.2f);
    };
    uint32_t colours[4] = {kBlack, kBlack, kBlack, kBlack};
    if (merged)
    {
        if (wallTop || pit)
            pushOut();
    }
    else
    {
        const int32_t grid[4][2] = {{a, d}, {bb, d}, {a, c}, {bb, c}};
        CQvEVector3* corners[4] = {&A, &B, &C, &D};
        for (int32_t k = 0; k < 4; ++k)
        {
            const int32_t gc = grid[k][0], gr = grid[k][1];
            const bool natural = TouchesNaturalWall(b.Tile(gc - 1, gr - 1).m_uWord, b.Tile(gc, gr - 1).m_uWord,
                                                    b.Tile(gc - 1, gr).m_uWord, b.Tile(gc, gr).m_uWord);
            b.Roughen(*corners[k], gc, gr, natural ? 0.2f : 0.01f);
        }
        if (wallTop && (bb - a > 1 || d - c > 1))
            pushOut();
        else if (b.borders)
        {
            const CQvEFloorTile& here = b.Tile(a, c);
            auto border = [&](const CQvEFloorTile& other) {
                return other.HasFloor() && other.Texture() != here.Texture() &&
                       other.HeightCode() == here.HeightCode() && !b.IsAdditive(other.Texture()) &&
                       !b.IsAdditive(here.Texture()) && other.MaskLevels() == 0 && here.MaskLevels() == 0;
            };
            const CQvEVector3 lift(0.0f, 0.02f, 0.0f);
            if (border(b.Tile(a, d)))
                b.segments.emplace_back(A + lift, B + lift);
            if (border(b.Tile(bb, c)))
                b.segments.emplace_back(D + lift, B + lift);
        }
        for (int32_t k = 0; k < 4; ++k)
            colours[k] = CornerColour(b, a, c, grid[k][0], grid[k][1], texture);
    }
    CQvESubModel& m = *b.mesh;
    if (b.Tile(a, c).IsQuicksand() && !wallTop)
    {
        // A 3 x 3 grid whose middle vertices the ripples move.
        const uint32_t first = m.m_arrPositions.count;
        for (int32_t j = 0; j < 3; ++j)
            for (int32_t i = 0; i < 3; ++i)
            {
                const float u = static_cast<float>(i) * 0.5f, v = static_cast<float>(j) * 0.5f;
                const uint32_t vertex = AddVertex(b, BilinearPoint(A, B, C, D, u, v),
                                                  BilinearColour(colours[0], colours[1], colours[2], colours[3], u, v));
                SetRippleCell(b, vertex, 2 * a + i, 2 * d - j);
            }
        for (uint32_t v : {0u, 1u, 3u, 4u})
            for (uint32_t k : {0u, 1u, 3u, 3u, 1u, 4u})
                m.m_arrIndices.Append(first + v + k);
        b.section->m_iRippleIndexCount += 24;
        return;
    }
    const uint32_t va = AddVertex(b, A, colours[0]);
    const uint32_t vb = AddVertex(b, B, colours[1]);
    const uint32_t vc = AddVertex(b, C, colours[2]);
    const uint32_t vd = AddVertex(b, D, colours[3]);
    for (uint32_t i : {va, vb, vc, vc, vb, vd})
        m.m_arrIndices.Append(i);
    const int32_t cells[4][2] = {{2 * a, 2 * d}, {2 * bb, 2 * d}, {2 * a, 2 * c}, {2 * bb, 2 * c}};
    for (int32_t k = 0; k < 4; ++k)
        SetRippleCell(b, va + static_cast<uint32_t>(k), cells[k][0], cells[k][1]);
    // The count covers the wall tops too: the indices it counts from the start
    // of the list are then exactly those of the vertices with cells.
    b.section->m_iRippleIndexCount += 6;
    (void)floor;
}

// Joins the border segments into polylines.
std::vector<std::vector<CQvEVector3>> JoinSegments(const std::vector<std::pair<CQvEVector3, CQvEVector3>>& segments)
{
    std::vector<std::vector<CQvEVector3>> lines;
    for (const auto& [p, q] : segments)
    {
        bool placed = false;
        for (std::vector<CQvEVector3>& l : lines)
        {
            if (l.back() == p || l.back() == q)
            {
                l.push_back(l.back() == p ? q : p);
                placed = true;
            }
            else if (l.front() == p || l.front() == q)
            {
                l.insert(l.begin(), l.front() == p ? q : p);
                placed = true;
            }
            if (placed)
                break;
        }
        if (!placed)
            lines.push_back({p, q});
    }
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = i + 1; j < lines.size();)
        {
            std::vector<CQvEVector3>& a = lines[i];
            std::vector<CQvEVector3>& b = lines[j];
            bool joined = true;
            if (a.back() == b.front())
                a.insert(a.end(), b.begin() + 1, b.end());
            else if (a.back() == b.back())
                a.insert(a.end(), b.rbegin() + 1, b.rend());
            else if (a.front() == b.back())
                a.insert(a.begin(), b.begin(), b.end() - 1);
            else if (a.front() == b.front())
                a.insert(a.begin(), b.rbegin(), b.rend() - 1);
            else
                joined = false;
            if (!joined)
            {
                ++j;
                continue;
            }
            lines[j] = lines.back();
            lines.pop_back();
        }
    return lines;
}

void EmitRibbon(SBuild& b, const std::vector<CQvEVector3>& line)
{
    CQvESubModel& m = *b.mesh;
    const uint32_t first = m.m_arrPositions.count;
    const size_t n = line.size();
    auto side = [&](size_t i, size_t j) {
        CQvEVector3 s(line[j].z - line[i].z, 0.0f, -(line[j].x - line[i].x));
        const float length = std::sqrt(s.x * s.x + s.z * s.z);
        return length > 0.0f ? s * (0.07f / length) : CQvEVector3(0.0f, 0.0f, 0.0f);
    };
    for (size_t i = 0; i < n; ++i)
    {
        CQvEVector3 s = i == 0       ? side(0, 1)
                        : i + 1 == n ? side(n - 2, n - 1)
                                     : (side(i - 1, i) + side(i, i + 1)) * 0.5f;
        AddVertex(b, line[i] - s, 0x00FFFFFFu);
        AddVertex(b, line[i], 0xFFFFFFFFu);
        AddVertex(b, line[i] + s, 0x00FFFFFFu);
    }
    for (size_t i = 0; i + 1 < n; ++i)
    {
        const uint32_t v = first + static_cast<uint32_t>(3 * i);
        for (uint32_t k : {0u, 3u, 1u, 1u, 3u, 4u, 1u, 4u, 2u, 2u, 4u, 5u})
            m.m_arrIndices.Append(v + k);
    }
}

} // namespace

void CQvEFloorSection::BuildModel(CQvEFloor& floor, const SQvEArray2D<CQvEFloorTile>& tiles, CQvEModel& model,
                                  bool coarse, float lowest)
{
    CQvEModelResource* res = model.GetResource();
    if (!res)
        return;
    SBuild b;
    b.floor = &floor;
    b.tiles = &tiles;
    b.params = CQvEFloorParams::GetCurrent();
    b.mesh = &res->m_tMesh;
    b.section = this;
    b.coarse = coarse;
    // The command line's "/O" with any value but "7" leaves the borders out.
    b.borders = g_tPostEffectSettings.m_szOptionO[0] == 0 || std::strcmp(g_tPostEffectSettings.m_szOptionO, "7") == 0;
    const float lowestCode = (lowest + 64.0f) * 2.0f;
    const uint32_t threshold = lowestCode > -2147483648.0f && lowestCode < 2147483647.0f
                                   ? static_cast<uint32_t>(static_cast<int32_t>(RoundHalfTowardZero(lowestCode))) & 255
                                   : 0;

    m_arrRippleCells.SetCount(0);
    m_iRippleIndexCount = 0;
    const int32_t c0 = m_aKey[0], r0 = m_aKey[1], w = m_aKey[2], h = m_aKey[3];
    if (!coarse && w > 0 && h > 0 && static_cast<uint64_t>(w + 1) * static_cast<uint64_t>(h + 1) <= (1u << 20))
    {
        b.noisyC0 = c0;
        b.noisyR0 = r0;
        b.noisyW = w;
        b.noisyH = h;
        // NaN bits: no corner matches an entry before it is written.
        SBuild::SNoisyCorner blank;
        std::fill(std::begin(blank.in), std::end(blank.in), 0xFFFFFFFFu);
        b.noisy.assign(static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1), blank);
    }
    else
        b.noisyW = -1;
    std::vector<uint32_t> textures;
    uint32_t usedBits = 0;
    float low = QV_FLOAT_MAX, high = -QV_FLOAT_MAX;
    for (int32_t c = c0; c < c0 + w; ++c)
        for (int32_t r = r0; r < r0 + h; ++r)
        {
            const CQvEFloorTile& t = b.Tile(c, r);
            if (std::find(textures.begin(), textures.end(), t.Texture()) == textures.end())
                textures.push_back(t.Texture());
            usedBits |= t.MaskLevels();
            const uint32_t layer = b.TexAdd(t.Texture());
            if (layer < 3)
                usedBits |= 3u << (2 * layer);
            low = std::min(low, t.Height());
            high = std::max(high, t.Height());
            if (t.IsQuicksand())
                m_bQuicksand = true;
        }
    uint32_t layerSet = 0;
    for (uint32_t i = 0; i < 3; ++i)
        if (usedBits & (3u << (2 * i)))
        {
            layerSet |= 1u << i;
            b.layers[b.layerCount++] = i;
        }

    CQvESubModel& mesh = res->m_tMesh;
    mesh.Clear();
    res->m_arrGroups.SetCount(0);
    const uint64_t tiles64 = static_cast<uint64_t>(std::max(w, 0)) * static_cast<uint64_t>(std::max(h, 0));
    // Nine vertices and 24 indices a tile at most, and the ribbons: past the
    // 32-bit index range the section is refused.
    if (tiles64 * 48 > 0xFFFFFFFFull)
    {
        LogPrintf("#\xA1[CQvEFloorSection] La secci\xF3n %d,%d de %d x %d casillas es demasiado grande.\n", c0, r0, w,
                  h);
        mesh.Clear();
        res->m_arrGroups.SetCount(0);
        return;
    }
    const uint32_t tileCount = static_cast<uint32_t>(tiles64);
    // Room for four corners a tile, kept from the build before when it had more.
    auto reserve = [](auto& array, uint32_t n) {
        if (array.capacity < n)
            array.SetCapacity(n, true);
    };
    reserve(mesh.m_arrPositions, tileCount * 4);
    reserve(mesh.m_arrNormals, tileCount * 4);
    reserve(mesh.m_arrTangents, tileCount * 4);
    reserve(mesh.m_arrColors, tileCount * 4);
    reserve(mesh.m_arrIndices, tileCount * 6);
    if (!coarse)
        reserve(m_arrRippleCells, tileCount * 4);
    const bool pitsDrawn = floor.m_bRenderPits;
    for (uint32_t x : textures)
    {
        CQvEModelResource::IndexGroup group;
        group.m_uFirstIndex = mesh.m_arrIndices.count;
        group.m_uBaseVertex = mesh.m_arrPositions.count;
        const bool pit = b.params && static_cast<int32_t>(x) == b.params->m_iFloorPit;
        if (coarse || x == QVE_FLOOR_TEX_NONE || (pit && !pitsDrawn))
        {
            std::vector<uint8_t> taken(tileCount, 0);
            for (;;)
            {
                CQvEFloorArea area;
                int32_t code = -1;
                bool more = false;
                for (int32_t c = c0; c < c0 + w; ++c)
                    for (int32_t r = r0; r < r0 + h; ++r)
                    {
                        uint8_t& done = taken[static_cast<size_t>(c - c0) * h + (r - r0)];
                        const CQvEFloorTile& t = b.Tile(c, r);
                        if (done || t.Texture() != x || t.HeightCode() <= threshold)
                            continue;
                        if (code < 0)
                            code = static_cast<int32_t>(t.HeightCode());
                        if (static_cast<int32_t>(t.HeightCode()) != code)
                        {
                            more = true;
                            continue;
                        }
                        done = 1;
                        area.m_arrTiles.Append(CQvEFloorTileSelected{c, r, 1.0f});
                    }
                if (area.m_arrTiles.count == 0)
                    break;
                area.TilesToBoxes();
                for (const CQvEBox2& box : area.m_arrBoxes)
                {
                    auto near = [](float v) { return static_cast<int32_t>(RoundHalfTowardZero(v)); };
                    EmitTileQuad(b, near((box.min.x - floor.m_vFrom.x) / floor.m_vTileSize.x),
                                 near((box.max.x - floor.m_vFrom.x) / floor.m_vTileSize.x),
                                 near((box.min.y - floor.m_vFrom.y) / floor.m_vTileSize.y),
                                 near((box.max.y - floor.m_vFrom.y) / floor.m_vTileSize.y), x,
                                 coarse || (pit && !pitsDrawn));
                }
                if (!more)
                    break;
            }
        }
        else
        {
            for (int32_t c = c0; c < c0 + w; ++c)
                for (int32_t r = r0; r < r0 + h; ++r)
                {
                    const CQvEFloorTile& t = b.Tile(c, r);
                    if (t.Texture() == x && t.HeightCode() > threshold)
                        EmitTileQuad(b, c, c + 1, r, r + 1, x, false);
                }
        }
        group.m_uIndexCount = mesh.m_arrIndices.count - group.m_uFirstIndex;
        group.m_uVertexCount = mesh.m_arrPositions.count - group.m_uBaseVertex;
        CQvEShader material;
        floor.FloorMaterial(material, x, layerSet);
        group.m_hShader = material.m_sName;
        res->m_arrGroups.Append(group);
    }
    if (!coarse && !b.segments.empty())
    {
        CQvEModelResource::IndexGroup group;
        group.m_uFirstIndex = mesh.m_arrIndices.count;
        group.m_uBaseVertex = mesh.m_arrPositions.count;
        for (const std::vector<CQvEVector3>& line : JoinSegments(b.segments))
            EmitRibbon(b, line);
        group.m_uIndexCount = mesh.m_arrIndices.count - group.m_uFirstIndex;
        group.m_uVertexCount = mesh.m_arrPositions.count - group.m_uBaseVertex;
        group.m_hShader = CQvEFloor::BorderMaterial();
        res->m_arrGroups.Append(group);
    }
    // Vertices without cells of their own (the ribbons) still name one.
    if (!coarse)
        for (uint32_t v = m_arrRippleCells.count; v < mesh.m_arrPositions.count; ++v)
        {
            const CQvEVector3& p = mesh.m_arrPositions[v];
            SetRippleCell(b, v, static_cast<int32_t>(2.0f * (p.x - floor.m_vFrom.x) / floor.m_vTileSize.x),
                          static_cast<int32_t>(2.0f * (p.z - floor.m_vFrom.y) / floor.m_vTileSize.y));
        }
    if (!coarse)
    {
        m_arrGroupsHigh = res->m_arrGroups;
        m_arrGroupsLow = res->m_arrGroups;
        if (!b.segments.empty() && m_arrGroupsLow.count)
            m_arrGroupsLow.SetCount(m_arrGroupsLow.count - 1);
    }
    if (m_bQuicksand)
        res->m_uFlags |= QV_MODEL_DYNAMIC_STREAMS;
    else
        res->m_uFlags &= ~QV_MODEL_DYNAMIC_STREAMS;
    UploadModel(model);
    if (low > high)
        low = high = 0.0f;
    res->m_tBox = CQvEBox(CQvEVector3(static_cast<float>(c0) * floor.m_vTileSize.x + floor.m_vFrom.x, low - 0.1f,
                                      static_cast<float>(r0) * floor.m_vTileSize.y + floor.m_vFrom.y),
                          CQvEVector3(static_cast<float>(c0 + w) * floor.m_vTileSize.x + floor.m_vFrom.x, high + 0.1f,
                                      static_cast<float>(r0 + h) * floor.m_vTileSize.y + floor.m_vFrom.y));
    res->m_tSphere = CQvESphere(res->m_tBox.GetCenter(), (res->m_tBox.max - res->m_tBox.min).Length() * 0.5f);
}

void CQvEFloorSection::Rebuild(CQvEFloor& floor, const SQvEArray2D<CQvEFloorTile>& tiles, int32_t column, int32_t row,
                               int32_t width, int32_t height, float lowest)
{
    floor.FillWallStyleSlots();
    m_aKey[0] = column;
    m_aKey[1] = row;
    m_aKey[2] = width;
    m_aKey[3] = height;
    m_bQuicksand = false;
    SetPosition(CQvEVector3(0.0f, 0.0f, 0.0f));
    SetRotation(CQvEQuaternion());
    if (tiles.CellCount() == 0)
        return;
    BuildModel(floor, tiles, m_tCollisionModel, true, lowest);
    BuildModel(floor, tiles, m_tRenderModel, false, lowest);
    SetModel(m_tRenderModel);
    ShareCollisionTree();
    UpdatePlacement();
}

void CQvEFloorSection::Render()
{
    CQvESection::Render();
    EnsureWorldBounds();
    CQvERenderManager::s_fLowestFloor = std::min(CQvERenderManager::s_fLowestFloor, m_tWorldBox.min.y);
}
