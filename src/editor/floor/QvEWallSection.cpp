// The walls of a section: the edge records of its row and column lines, the
// runs of identical walls, wall-style models on full-height walls and
// procedural strips for everything else, baked into one model with its
// finishing passes (normals, thickening, roughening).
#include "editor/floor/QvEWallSection.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEWallStyle.h"
#include "render/QvEModelCombo.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModelEdit.h"
#include "scene/model/QvEModelResource.h"

int32_t CQvEWallSection::s_iType = -1;
TQvEDArray<CQvEWallSection::Place> CQvEWallSection::s_arrPlaces;
TQvEDArray<CQvEWallSection::ProgWalls> CQvEWallSection::s_arrProgWalls;
uint32_t CQvEWallSection::s_uProgWallGroups = 0;
TQvEDArray<CQvEModelCombo::ShaderInfo> CQvEWallSection::s_arrCombo;
TQvEDArray<CQvEWallSection::SPlacedModel> CQvEWallSection::s_arrPlaced;

CQvEWallSection::CQvEWallSection() = default;

CQvEWallSection::~CQvEWallSection() = default;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kSqrt2 = 1.4142137f;
constexpr float kQuarterPi = 0.7853982f;
constexpr uint32_t kBottomColour = 0x00A00000u;
constexpr uint32_t kMiddleColour = 0x000000FFu;
constexpr uint32_t kTopColour = 0x0000FF00u;

TQvEDArray<CQvEModelCombo::ShaderInfo>& Combo() { return CQvEWallSection::s_arrCombo; }

struct SWallBuild
{
    CQvEFloor* floor = nullptr;
    const SQvEArray2D<CQvEFloorTile>* tiles = nullptr;
    bool coarse = false;
    int32_t c0 = 0, r0 = 0, w = 0, h = 0;

    // CQvEFloor::ClampedTile's word, here where every edge asks for eight.
    uint32_t Tile(int32_t c, int32_t r) const
    {
        const int32_t cc = std::clamp(c, 0, static_cast<int32_t>(tiles->m_uCols) - 1);
        const int32_t rr = std::clamp(r, 0, static_cast<int32_t>(tiles->m_uRows) - 1);
        return tiles->m_pCells[static_cast<size_t>(cc) * tiles->m_uRows + static_cast<uint32_t>(rr)].m_uWord;
    }
    // The row edge on row line r at column c: A (c, r - 1), B (c, r).
    CQvEWall::Place RowEdge(int32_t c, int32_t r) const
    {
        const uint32_t t[8] = {Tile(c, r - 1),     Tile(c, r),     Tile(c - 1, r - 1), Tile(c - 1, r),
                               Tile(c + 1, r - 1), Tile(c + 1, r), Tile(c, r - 2),     Tile(c, r + 1)};
        CQvEWall::Place p;
        p.Compute(t);
        return p;
    }
    // The column edge on column line c at row r: A (c - 1, r), B (c, r), the side step one row back.
    CQvEWall::Place ColumnEdge(int32_t c, int32_t r) const
    {
        const uint32_t t[8] = {Tile(c - 1, r),     Tile(c, r),     Tile(c - 1, r + 1), Tile(c, r + 1),
                               Tile(c - 1, r - 1), Tile(c, r - 1), Tile(c - 2, r),     Tile(c + 1, r)};
        CQvEWall::Place p;
        p.Compute(t);
        return p;
    }
    bool FullHeight(const CQvEWall::Place& p) const
    {
        return p.IsWall() && p.m_fLow < 0.1f && p.m_fHigh > floor->m_fWallHeight - 0.1f;
    }
};

CQvEWallSection::ProgWalls& Group(uint32_t key, uint32_t key2)
{
    TQvEDArray<CQvEWallSection::ProgWalls>& groups = CQvEWallSection::s_arrProgWalls;
    for (uint32_t i = 0; i < CQvEWallSection::s_uProgWallGroups; ++i)
        if (groups[i].m_uKey == key && groups[i].m_uKey2 == key2)
            return groups[i];
    if (CQvEWallSection::s_uProgWallGroups >= groups.count)
        groups.SetCount(CQvEWallSection::s_uProgWallGroups + 1);
    CQvEWallSection::ProgWalls& g = groups[CQvEWallSection::s_uProgWallGroups++];
    g.m_uKey = key;
    g.m_uKey2 = key2;
    g.m_arrWalls.SetCount(0);
    return g;
}

// A run along one line: `records` holds the line's edges from one before the
// section's first tile to one after its last; `pos` is the run's first tile
// in the section (0 based), `row` whether the line is a row line, `line` its index.
uint32_t ProcessRun(const SWallBuild& b, const TQvEDArray<CQvEWall::Place>& records, int32_t pos, bool row,
                    int32_t line)
{
    const CQvEWall::Place& p = records[static_cast<uint32_t>(pos + 1)];
    const int32_t length = row ? b.w : b.h;
    const CQvEWallStyle* style =
        p.Style() < CQvEFloor::WALL_STYLE_SLOTS ? b.floor->m_apWallStyleSlots[p.Style()] : nullptr;
    const bool natural = style && style->m_bNatural;
    const uint32_t models = style ? style->m_arrModelEntries.count : 0;
    const bool useModels = !b.coarse && !natural && b.FullHeight(p) && models > 0;
    const uint32_t longest = useModels               ? style->m_arrModelEntries[models - 1].m_uLength
                             : (natural || b.coarse) ? 0xFFFFFFFFu
                                                     : 1u;
    uint32_t n = 1;
    if ((b.coarse && !p.m_uDiagonal) || useModels)
        while (pos + static_cast<int32_t>(n) < length && n < longest &&
               records[static_cast<uint32_t>(pos + 1) + n] == p)
            ++n;
    // Rounded to a model length: kept when a model has it, else the largest below it, or 1.
    {
        uint32_t candidate = 1;
        bool kept = false;
        for (uint32_t i = 0; i < models; ++i)
        {
            const uint32_t l = style->m_arrModelEntries[i].m_uLength;
            if (l == n)
            {
                kept = true;
                break;
            }
            if (l > n)
                break;
            candidate = l;
        }
        if (!kept)
            n = candidate;
    }

    // Where the run starts along its line, and the line and the tile of the run's first edge.
    const int32_t first = (row ? b.c0 : b.r0) + pos;
    uint8_t flags = 0;
    uint32_t variant = 0;
    if (p.m_uDiagonal)
        flags = CQvEWallSection::ProgWall::DIAGONAL;
    else
    {
        const CQvEWall::Place& nStart = records[static_cast<uint32_t>(pos)];
        const CQvEWall::Place& nEnd = records[static_cast<uint32_t>(pos + 1) + n];
        CQvEWall::Place qStart, qEnd;
        if (row)
        {
            const int32_t rh = p.m_uSecondHigher ? line : line - 1;
            qStart = b.ColumnEdge(first, rh);
            qEnd = b.ColumnEdge(first + static_cast<int32_t>(n), rh);
        }
        else
        {
            const int32_t ch = p.m_uSecondHigher ? line : line - 1;
            qStart = b.RowEdge(ch, first);
            qEnd = b.RowEdge(ch, first + static_cast<int32_t>(n));
        }
        // Which local end of the wall each end of the run is.
        const bool startIsLocalStart = row ? p.m_uSecondHigher == 1 : p.m_uSecondHigher == 0;
        auto analyse = [&](const CQvEWall::Place& neighbour, const CQvEWall::Place& across, bool localStart) {
            const bool cap =
                !b.coarse && ((neighbour.IsWall() && !neighbour.Matches(p)) || (across.IsWall() && !across.Matches(p)));
            if (cap)
                flags |= localStart ? CQvEWallSection::ProgWall::CAP_START : CQvEWallSection::ProgWall::CAP_END;
            const bool closed = !b.FullHeight(neighbour) || (!b.coarse && !neighbour.Matches(p));
            if (closed)
                variant |= localStart ? 1u : 2u;
        };
        analyse(nStart, qStart, startIsLocalStart);
        analyse(nEnd, qEnd, !startIsLocalStart);
    }

    const CQvEVector2 from = b.floor->m_vFrom, size = b.floor->m_vTileSize;
    const int32_t bc = row ? first : line, br = row ? line : first;
    const float baseX = from.x + static_cast<float>(bc) * size.x, baseZ = from.y + static_cast<float>(br) * size.y;
    const float runLength = static_cast<float>(n) * (row ? size.x : size.y);
    float ox = baseX, oz = baseZ, angle = 0.0f;
    if (row)
    {
        angle = p.m_uSecondHigher ? kPi - kHalfPi : 0.0f - kHalfPi;
        if (!p.m_uSecondHigher)
            ox = baseX + runLength;
    }
    else
    {
        angle = p.m_uSecondHigher ? kPi : 0.0f;
        if (p.m_uSecondHigher)
            oz = baseZ + runLength;
    }

    if (useModels)
    {
        const TQvEDArray<CQvEWallStyle::Model>& entries = style->m_arrModelEntries;
        uint32_t i = 0;
        while (i < entries.count && entries[i].m_uLength < n)
            ++i;
        if (i >= entries.count)
            i = entries.count - 1;
        uint32_t j = i + 1;
        while (j < entries.count && entries[j].m_uLength == n)
            ++j;
        const uint32_t k = static_cast<uint32_t>(first + static_cast<int32_t>(n));
        const CQvEModel& model = entries[i + k % (j - i)].m_aVariants[variant];
        const CQvEBox box = model.GetBoundingBox();
        const float sy = box.max.y > box.min.y ? (b.floor->m_fWallHeight + 0.1f) / (box.max.y - box.min.y) : 1.0f;
        const float sz = box.max.z > box.min.z ? runLength / (box.max.z - box.min.z) : 1.0f;
        // Row vectors: v x scale x rotation about y x translation.
        const float s = std::sin(angle), c = std::cos(angle);
        CQvEMatrix m;
        m.m[0][0] = c;
        m.m[0][1] = 0.0f;
        m.m[0][2] = -s;
        m.m[1][0] = 0.0f;
        m.m[1][1] = sy;
        m.m[1][2] = 0.0f;
        m.m[2][0] = sz * s;
        m.m[2][1] = 0.0f;
        m.m[2][2] = sz * c;
        m.m[3][0] = ox;
        m.m[3][1] = 0.0f;
        m.m[3][2] = oz;
        CQvEModelCombo::AddModelToList(Combo(), model, m, 0);
        CQvEWallSection::s_arrPlaced.Append(CQvEWallSection::SPlacedModel{m, entries[i + k % (j - i)].m_uLength});
    }
    if (std::fabs(p.m_fLow) > 0.1f || std::fabs(p.m_fHigh - b.floor->m_fWallHeight) > 0.1f || natural || b.coarse ||
        !useModels)
    {
        CQvEWallSection::ProgWall wall;
        wall.m_vPosition = CQvEVector3(ox, p.m_fLow, oz);
        wall.m_fHeight = (useModels ? 0.0f : p.m_fHigh) - p.m_fLow;
        wall.m_fLength = runLength;
        wall.m_fAngle = angle;
        wall.m_uFlags = flags;
        if (p.m_uDiagonal)
        {
            wall.m_fLength = runLength * kSqrt2;
            wall.m_fAngle = angle + kQuarterPi;
        }
        if (wall.m_fHeight > 0.0f)
            Group(p.m_uLowTile & 0x7F00u, p.m_uHighTile & 0x7800u).m_arrWalls.Append(wall);
    }
    return n;
}

// The record's frame: local points (x, y, z) in the world. The angle's sine
// and cosine once a record rather than once a point.
struct SRecordFrame
{
    explicit SRecordFrame(const CQvEWallSection::ProgWall& w)
        : m_vOrigin(w.m_vPosition), m_fSin(std::sin(w.m_fAngle)), m_fCos(std::cos(w.m_fAngle))
    {
    }
    CQvEVector3 operator()(float x, float y, float z) const
    {
        return m_vOrigin + CQvEVector3(x * m_fCos + z * m_fSin, y, -x * m_fSin + z * m_fCos);
    }
    CQvEVector3 m_vOrigin;
    float m_fSin, m_fCos;
};

} // namespace

void CQvEWallSection::Levels(const ProgWall& w, bool coarse, std::vector<float>& levels)
{
    const float y = w.m_vPosition.y, height = w.m_fHeight;
    const float margin = std::min(0.1f * height, 0.1f);
    const float top = height - margin;
    const float l0 = std::floor(y) - y;
    levels.assign({l0, l0 + 0.1f});
    if (!coarse)
        for (float v = 2.0f * std::ceil((l0 + y + 0.1f) * 0.5f) - y; v < top; v += 2.0f)
            levels.push_back(v);
    levels.push_back(top);
    levels.push_back(height);
}

namespace {

uint32_t AddWallVertex(CQvESubModel& m, const CQvEVector3& p, uint32_t colour)
{
    m.m_arrPositions.Append(SnapToTenth(p));
    m.m_arrNormals.Append(CQvEVector3(0.0f, 1.0f, 0.0f));
    m.m_arrTangents.Append(CQvEVector3(0.0f, 0.0f, 0.0f));
    m.m_arrColors.Append(colour);
    return m.m_arrPositions.count - 1;
}

// The record's triangles; returns the index count.
uint32_t EmitRecord(CQvESubModel& m, CQvEWallSection::ProgWall& w, bool coarse)
{
    thread_local std::vector<float> levels;
    CQvEWallSection::Levels(w, coarse, levels);
    const SRecordFrame place(w);
    const uint32_t n = static_cast<uint32_t>(levels.size());
    const uint32_t s = m.m_arrPositions.count, indices = m.m_arrIndices.count;
    auto colour = [&](uint32_t i) { return i == 0 ? kBottomColour : i + 1 == n ? kTopColour : kMiddleColour; };
    for (uint32_t i = 0; i < n; ++i)
    {
        AddWallVertex(m, place(0.0f, levels[i], 0.0f), colour(i));
        AddWallVertex(m, place(0.0f, levels[i], w.m_fLength), colour(i));
    }
    for (uint32_t i = 0; i + 1 < n; ++i)
        for (uint32_t k : {2u, 1u, 0u, 2u, 3u, 1u})
            m.m_arrIndices.Append(s + 2 * i + k);
    uint32_t count = 2 * n;
    if (w.m_uFlags & CQvEWallSection::ProgWall::DIAGONAL)
    {
        const uint32_t v = AddWallVertex(m, place(-w.m_fLength * 0.5f, w.m_fHeight, w.m_fLength * 0.5f), kTopColour);
        for (uint32_t i : {v - 1, v - 2, v})
            m.m_arrIndices.Append(i);
        ++count;
    }
    w.m_uFaceVertexCount = static_cast<uint16_t>(count);
    if (w.m_uFlags & CQvEWallSection::ProgWall::CAP_START)
    {
        const uint32_t c = m.m_arrPositions.count;
        for (uint32_t i = 0; i < n; ++i)
            AddWallVertex(m, place(-0.2f, levels[i], 0.0f), colour(i));
        for (uint32_t i = 0; i + 1 < n; ++i)
            for (uint32_t k : {c + i + 1, s + 2 * i, c + i, c + i + 1, s + 2 * i + 2, s + 2 * i})
                m.m_arrIndices.Append(k);
        count += n;
    }
    if (w.m_uFlags & CQvEWallSection::ProgWall::CAP_END)
    {
        const uint32_t c = m.m_arrPositions.count;
        for (uint32_t i = 0; i < n; ++i)
            AddWallVertex(m, place(-0.2f, levels[i], w.m_fLength), colour(i));
        for (uint32_t i = 0; i + 1 < n; ++i)
        {
            const uint32_t t = s + 2 * i + 1;
            for (uint32_t k : {t + 2, c + i, t, t + 2, c + i + 1, c + i})
                m.m_arrIndices.Append(k);
        }
        count += n;
    }
    w.m_uVertexCount = static_cast<uint16_t>(count);
    return m.m_arrIndices.count - indices;
}

} // namespace

void CQvEWallSection::BuildGeometry(CQvEModel& model, bool coarse, CQvEFloor& floor,
                                    const SQvEArray2D<CQvEFloorTile>& tiles, int32_t column, int32_t row, int32_t width,
                                    int32_t height)
{
    CQvEModelResource* res = model.GetResource();
    if (!res || tiles.CellCount() == 0)
        return;
    CQvESubModel& mesh = res->m_tMesh;
    mesh.Clear();
    res->m_arrGroups.SetCount(0);
    Combo().SetCount(0);
    s_arrPlaced.SetCount(0);
    s_uProgWallGroups = 0;
    SWallBuild b;
    b.floor = &floor;
    b.tiles = &tiles;
    b.coarse = coarse;
    b.c0 = column;
    b.r0 = row;
    b.w = width;
    b.h = height;

    TQvEDArray<Place>& line = s_arrPlaces;
    for (int32_t r = std::max(1, row); r <= row + height - 1; ++r)
    {
        line.SetCount(static_cast<uint32_t>(width + 2));
        for (int32_t k = 0; k < width + 2; ++k)
            line[static_cast<uint32_t>(k)] = b.RowEdge(column - 1 + k, r);
        for (int32_t c = 0; c < width;)
        {
            if (!line[static_cast<uint32_t>(c + 1)].IsWall())
            {
                ++c;
                continue;
            }
            c += static_cast<int32_t>(ProcessRun(b, line, c, true, r));
        }
    }
    for (int32_t c = std::max(1, column); c <= column + width - 1; ++c)
    {
        line.SetCount(static_cast<uint32_t>(height + 2));
        for (int32_t k = 0; k < height + 2; ++k)
            line[static_cast<uint32_t>(k)] = b.ColumnEdge(c, row - 1 + k);
        for (int32_t r = 0; r < height;)
        {
            if (!line[static_cast<uint32_t>(r + 1)].IsWall())
            {
                ++r;
                continue;
            }
            r += static_cast<int32_t>(ProcessRun(b, line, r, false, c));
        }
    }

    // The placed models, then every group of records as an index group of its own.
    CQvEModelCombo::BuildModels(model, Combo());
    // The scratch records keep their storage but no handle: the models and
    // shaders they named may go with their scene before the next build.
    for (CQvEModelCombo::ShaderInfo& info : Combo())
    {
        info.m_mapMembers.clear();
        info.m_arrModels.Free();
        info.m_hShader = CQvEShader();
        info.m_bHasShader = false;
    }
    Combo().SetCount(0);
    const uint32_t v0 = mesh.m_arrPositions.count;
    std::vector<std::vector<uint32_t>> firstVertices(s_uProgWallGroups);
    for (uint32_t g = 0; g < s_uProgWallGroups; ++g)
    {
        ProgWalls& group = s_arrProgWalls[g];
        CQvEModelResource::IndexGroup index;
        index.m_uFirstIndex = mesh.m_arrIndices.count;
        index.m_uBaseVertex = mesh.m_arrPositions.count;
        // The baked models may carry no colours.
        if (mesh.m_arrColors.count < mesh.m_arrPositions.count)
            mesh.m_arrColors.SetCountZeroed(mesh.m_arrPositions.count, true);
        for (CQvEVector3Array* a : {&mesh.m_arrNormals, &mesh.m_arrTangents})
            if (a->count < mesh.m_arrPositions.count)
                a->SetCountZeroed(mesh.m_arrPositions.count, true);
        CQvEShader material;
        floor.WallMaterial(material, group.m_uKey, group.m_uKey2);
        index.m_hShader = material.m_sName;
        for (ProgWall& w : group.m_arrWalls)
        {
            firstVertices[g].push_back(mesh.m_arrPositions.count);
            index.m_uIndexCount += EmitRecord(mesh, w, coarse);
            index.m_uVertexCount += w.m_uVertexCount;
        }
        res->m_arrGroups.Append(index);
    }

    if (!coarse)
    {
        ComputeSmoothNormals(mesh.m_arrNormals, mesh.m_arrPositions, mesh.m_arrIndices, v0, true);
        const CQvEVector2 from = floor.m_vFrom, size = floor.m_vTileSize;
        const float x0 = from.x + static_cast<float>(column) * size.x + 1.25f;
        const float x1 = from.x + static_cast<float>(column + width) * size.x - 1.25f;
        const float z0 = from.y + static_cast<float>(row) * size.y + 1.25f;
        const float z1 = from.y + static_cast<float>(row + height) * size.y - 1.25f;
        for (uint32_t v = v0; v < mesh.m_arrPositions.count; ++v)
        {
            CQvEVector3& p = mesh.m_arrPositions[v];
            if (p.x >= x0 && p.x <= x1 && p.z >= z0 && p.z <= z1)
            {
                const uint32_t colour = mesh.m_arrColors[v];
                const float d = static_cast<float>((colour >> 16) & 0xFF) * 0.0011764707f +
                                static_cast<float>(colour & 0xFF) * 0.0005882353f;
                p.x += d * mesh.m_arrNormals[v].x;
                p.z += d * mesh.m_arrNormals[v].z;
            }
            p = SnapToTenth(p);
        }
    }
    mesh.PadToPositions();
    if (!coarse)
    {
        for (uint32_t v = 0; v < v0; ++v)
        {
            mesh.m_arrPositions[v] = SnapToHundredth(mesh.m_arrPositions[v]);
            WallNoise(mesh.m_arrPositions[v], 0.02f);
        }
        for (uint32_t g = 0; g < s_uProgWallGroups; ++g)
        {
            const ProgWalls& group = s_arrProgWalls[g];
            const float amplitude = CQvEFloorTile(group.m_uKey).IsNaturalWall() ? 0.2f : 0.02f;
            for (uint32_t i = 0; i < group.m_arrWalls.count; ++i)
                for (uint32_t k = 0; k < group.m_arrWalls[i].m_uFaceVertexCount; ++k)
                    WallNoise(mesh.m_arrPositions[firstVertices[g][i] + k], amplitude);
        }
    }
    ComputeSmoothNormals(mesh.m_arrNormals, mesh.m_arrPositions, mesh.m_arrIndices, v0, true);
    res->m_uFlags &= ~QV_MODEL_DYNAMIC_STREAMS;
    UploadModel(model);
    res->ComputeBounds();
}

void CQvEWallSection::Rebuild(CQvEFloor& floor, const SQvEArray2D<CQvEFloorTile>& tiles, int32_t column, int32_t row,
                              int32_t width, int32_t height)
{
    BeginRebuild(floor, tiles, column, row, width, height);
    FinishRebuild();
}

void CQvEWallSection::BeginRebuild(CQvEFloor& floor, const SQvEArray2D<CQvEFloorTile>& tiles, int32_t column,
                                   int32_t row, int32_t width, int32_t height)
{
    m_aKey[0] = column;
    m_aKey[1] = row;
    m_aKey[2] = width;
    m_aKey[3] = height;
    SetPosition(CQvEVector3(0.0f, 0.0f, 0.0f));
    SetRotation(CQvEQuaternion());
    BuildGeometry(m_tCollisionModel, true, floor, tiles, column, row, width, height);
    // The collision walls' tree is built meanwhile: the render walls need
    // nothing of it.
    BeginCollisionTree();
    BuildGeometry(m_tRenderModel, false, floor, tiles, column, row, width, height);
    SetModel(m_tRenderModel);
    UpdatePlacement();
}
