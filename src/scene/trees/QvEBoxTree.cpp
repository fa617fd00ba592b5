#include "scene/trees/QvEBoxTree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/QvEBytes.h"
#include "core/files/QvEFile.h"
#include "scene/trees/QvEBoxTreeScratch.h"

namespace {

float BoxCoord(const CQvEVector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

void SetBoxCoord(CQvEVector3& v, int axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

// fmin and fmax without the library call where the answer is plain: two
// ordered, different values. Ties (+0 against -0) and NaN keep the library's.
inline float Min2(float a, float b) { return a < b ? a : b < a ? b : std::fmin(a, b); }

inline float Max2(float a, float b) { return a > b ? a : b > a ? b : std::fmax(a, b); }

float TriangleMin(const CQvETriangleEx& t, int axis)
{
    return Min2(BoxCoord(t.GetVertex(0), axis), Min2(BoxCoord(t.GetVertex(1), axis), BoxCoord(t.GetVertex(2), axis)));
}

float TriangleMax(const CQvETriangleEx& t, int axis)
{
    return Max2(BoxCoord(t.GetVertex(0), axis), Max2(BoxCoord(t.GetVertex(1), axis), BoxCoord(t.GetVertex(2), axis)));
}

// Deeper trees than this never come out of a build; a record that claims
// one is damaged.
constexpr uint32_t kMaxReadDepth = 64;

// The float's bits as an unsigned key in the float's order; -0 keys as +0.
uint32_t SortKey(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    if (u == 0x80000000u)
        u = 0;
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// Ascending by coordinate, equal ones by face, for coordinates without NaN.
// The list comes in by face, and a stable radix sort keeps that order among
// equal coordinates: the order of the comparison sort, in linear time.
void SortByCoord(TQvEDArray<CQvEBoxTree::CQvEBoxTreeAssignCutFace>& list,
                 std::vector<CQvEBoxTree::CQvEBoxTreeAssignCutFace>& spare)
{
    const uint32_t n = list.count;
    if (n < 64)
    {
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return a.coord != b.coord ? a.coord < b.coord : a.face < b.face;
        });
        return;
    }
    spare.resize(n);
    CQvEBoxTree::CQvEBoxTreeAssignCutFace* from = list.data;
    CQvEBoxTree::CQvEBoxTreeAssignCutFace* to = spare.data();
    uint32_t counts[4][256] = {};
    for (uint32_t i = 0; i < n; ++i)
    {
        const uint32_t key = SortKey(from[i].coord);
        for (int b = 0; b < 4; ++b)
            ++counts[b][(key >> (8 * b)) & 0xFF];
    }
    for (int b = 0; b < 4; ++b)
    {
        uint32_t* c = counts[b];
        // A byte that all keys share leaves the order as it is.
        if (c[(SortKey(from[0].coord) >> (8 * b)) & 0xFF] == n)
            continue;
        uint32_t sum = 0;
        for (int k = 0; k < 256; ++k)
        {
            const uint32_t here = c[k];
            c[k] = sum;
            sum += here;
        }
        for (uint32_t i = 0; i < n; ++i)
            to[c[(SortKey(from[i].coord) >> (8 * b)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != list.data)
        std::memcpy(static_cast<void*>(list.data), from, size_t(n) * sizeof(*from));
}

} // namespace

struct CQvEBoxTree::SBuildRange
{
    CQvEBox box;
    // 2 * axis: faces by their smallest coordinate on the axis; 2 * axis + 1:
    // by their largest. Each sorted ascending.
    TQvEDArray<CQvEBoxTreeAssignCutFace> lists[6];

    uint32_t Count() const { return lists[0].count; }
    // Emptied; the storage stays for the next node of its depth.
    void Clear()
    {
        for (auto& list : lists)
            list.SetCount(0, false);
    }
};

// The two child ranges of every depth of a build, reused by each node of that depth: the
// build goes depth first, so a depth's ranges are free again once its node's subtrees are
// built, and the lists are not allocated again for every node. One set a thread, as the
// build's other working memory.
namespace {
thread_local std::vector<std::unique_ptr<void, void (*)(void*)>> t_buildLevels;
} // namespace

CQvEBoxTree::SBuildRange* CQvEBoxTree::BuildLevel(uint32_t depth)
{
    while (t_buildLevels.size() <= depth)
        t_buildLevels.emplace_back(new SBuildRange[2], [](void* p) { delete[] static_cast<SBuildRange*>(p); });
    return static_cast<SBuildRange*>(t_buildLevels[depth].get());
}

void CQvEBoxTree::TrimBuildLevels()
{
    // Large builds give their memory back.
    size_t entries = 0;
    for (const auto& level : t_buildLevels)
        for (int k = 0; k < 2; ++k)
            for (const auto& list : static_cast<const SBuildRange*>(level.get())[k].lists)
                entries += list.capacity;
    if (entries > (size_t(1) << 18))
        t_buildLevels.clear();
}

CQvEBoxTree& CQvEBoxTree::operator=(const CQvEBoxTree& src)
{
    if (this == &src)
        return *this;
    CQvEMeshInterfaceEx<CQvEVector3>::operator=(src);
    m_uVersion = src.m_uVersion;
    m_uBuildFlags = src.m_uBuildFlags;
    m_tBox = src.m_tBox;
    m_arrNodes = src.m_arrNodes;
    m_uDepth = src.m_uDepth;
    return *this;
}

void CQvEBoxTree::Clear()
{
    m_arrNodes.Free();
    m_tBox = CQvEBox();
    m_uDepth = 0;
}

bool CQvEBoxTree::Build(bool limitDepth)
{
    CQvEBoxTreeScratch& scratch = CQvEBoxTreeScratch::Get();
    const uint32_t triangles = m_uTriangleCount;

    // Indices from outside must stay within the positions.
    bool bad = (triangles && (!m_pIndices || !m_pVertices)) || (m_uVertexCount && !m_pVertices);
    for (uint32_t i = 0; !bad && i < triangles * 3; ++i)
        bad = m_pIndices[i] >= m_uVertexCount;
    if (bad)
    {
        Clear();
        m_arrNodes.Append(CQvEBoxTreeNode());
        return false;
    }

    if (m_uVertexCount == 0)
    {
        m_tBox = CQvEBox(CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(0.0f, 0.0f, 0.0f));
    }
    else
    {
        m_tBox = CQvEBox();
        for (uint32_t v = 0; v < m_uVertexCount; ++v)
            m_tBox.AddPoint(m_pVertices[v]);
    }
    if (!m_tDisabledFaces.IsEmpty())
        m_tDisabledFaces.ResizeCleared(triangles);

    TQvEDArray<CQvETriangleEx>& tris = scratch.m_arrTriangles;
    tris.SetCount(triangles, false);
    for (uint32_t f = 0; f < triangles; ++f)
    {
        const uint32_t* idx = m_pIndices + 3 * size_t(f);
        tris[f].Build(m_pVertices[idx[0]], m_pVertices[idx[1]], m_pVertices[idx[2]], 0);
    }

    if (limitDepth)
    {
        // ln of the triangle count; a mesh without faces needs one level.
        scratch.m_uDepthLimit =
            (m_uVertexCount == 0 || triangles == 0)
                ? 1u
                : static_cast<uint32_t>(std::trunc(std::log(static_cast<double>(triangles)) * 1.2)) + 1u;
    }

    // Room for the most nodes the depth limit allows at once, rather than growing an eighth at a time.
    m_arrNodes.Free();
    uint64_t most = 2 * uint64_t(triangles) + 1;
    if (limitDepth && scratch.m_uDepthLimit < 31)
        most = std::min(most, (uint64_t(1) << (scratch.m_uDepthLimit + 1)) - 1);
    m_arrNodes.SetCapacity(static_cast<uint32_t>(std::min<uint64_t>(most, 1u << 20)), false);
    m_arrNodes.Append(CQvEBoxTreeNode());
    m_uDepth = 0;

    SBuildRange root;
    root.box = m_tBox;
    std::vector<CQvEBoxTreeAssignCutFace> spare;
    // Left empty where six a face would not fit in a count: the nodes then work them out.
    const bool keepExtents = uint64_t(triangles) * 6 <= 0xFFFFFFFFu;
    scratch.m_arrFaceExtents.SetCount(keepExtents ? triangles * 6 : 0, false);
    float* extents = keepExtents ? scratch.m_arrFaceExtents.data : nullptr;
    for (int axis = 0; axis < 3; ++axis)
    {
        auto& lows = root.lists[2 * axis];
        auto& highs = root.lists[2 * axis + 1];
        lows.SetCount(triangles, false);
        highs.SetCount(triangles, false);
        for (uint32_t f = 0; f < triangles; ++f)
        {
            lows[f] = {f, TriangleMin(tris[f], axis)};
            highs[f] = {f, TriangleMax(tris[f], axis)};
            if (extents)
            {
                extents[6 * size_t(f) + 2 * axis] = lows[f].coord;
                extents[6 * size_t(f) + 2 * axis + 1] = highs[f].coord;
            }
        }
        // NaN coordinates (a damaged mesh) sort last instead of breaking
        // the order.
        auto before = [](const CQvEBoxTreeAssignCutFace& a, const CQvEBoxTreeAssignCutFace& b) {
            const bool na = std::isnan(a.coord);
            const bool nb = std::isnan(b.coord);
            if (na != nb)
                return nb;
            if (!na && a.coord != b.coord)
                return a.coord < b.coord;
            return a.face < b.face;
        };
        for (auto* list : {&lows, &highs})
        {
            const bool nan = std::any_of(list->begin(), list->end(),
                                         [](const CQvEBoxTreeAssignCutFace& e) { return std::isnan(e.coord); });
            if (nan)
                std::sort(list->begin(), list->end(), before);
            else
                SortByCoord(*list, spare);
        }
    }
    scratch.m_arrSides.SetCount(triangles, false);

    BuildNode(scratch, 0, root, false);

    scratch.m_tMarks.ResizeCleared(triangles);
    scratch.m_arrSlots.SetCount(triangles, false);
    HoistSharedFaces(scratch, 0);
    PruneEmptyLeaves();

    tris.Free();
    if (scratch.m_arrFaceExtents.capacity > (1u << 20))
        scratch.m_arrFaceExtents.Free();
    TrimBuildLevels();
    return true;
}

void CQvEBoxTree::BuildNode(CQvEBoxTreeScratch& scratch, uint32_t node, SBuildRange& range, bool forceLeaf)
{
    const uint32_t count = range.Count();
    auto makeLeaf = [&]() {
        CQvEBoxTreeNode& n = m_arrNodes[node];
        n.MakeLeaf();
        n.m_arrFaces.SetCount(count, false);
        for (uint32_t i = 0; i < count; ++i)
            n.m_arrFaces[i] = range.lists[0][i].face;
        range.Clear();
    };
    if (forceLeaf || count == 0 || m_uDepth >= scratch.m_uDepthLimit)
    {
        makeLeaf();
        return;
    }

    const uint32_t low = m_arrNodes.count;
    m_arrNodes.Append(CQvEBoxTreeNode());
    m_arrNodes.Append(CQvEBoxTreeNode());
    m_arrNodes[node].m_iChild = static_cast<int32_t>(low);
    ChooseCut(node, range);

    const int axis = m_arrNodes[node].m_sAxis;
    const float cut = m_arrNodes[node].m_fCut;
    if (axis < 0 || !(BoxCoord(range.box.min, axis) <= cut && cut <= BoxCoord(range.box.max, axis)))
    {
        m_arrNodes.SetCount(m_arrNodes.count - 2);
        makeLeaf();
        return;
    }

    SBuildRange* children = BuildLevel(m_uDepth);
    SBuildRange& lowRange = children[0];
    SBuildRange& highRange = children[1];
    lowRange.Clear();
    highRange.Clear();
    lowRange.box = range.box;
    highRange.box = range.box;
    SetBoxCoord(lowRange.box.max, axis, cut + 0.01f);
    SetBoxCoord(highRange.box.min, axis, cut);
    for (int l = 0; l < 6; ++l)
    {
        if (lowRange.lists[l].capacity < count)
            lowRange.lists[l].SetCapacity(count, false);
        if (highRange.lists[l].capacity < count)
            highRange.lists[l].SetCapacity(count, false);
    }

    // Each face's side is the same in all six lists: decide it once.
    const TQvEDArray<CQvETriangleEx>& tris = scratch.m_arrTriangles;
    const float* extents = scratch.m_arrFaceExtents.count ? scratch.m_arrFaceExtents.data : nullptr;
    for (const CQvEBoxTreeAssignCutFace& entry : range.lists[0])
    {
        const CQvETriangleEx& tri = tris[entry.face];
        const float* extent = extents ? extents + 6 * size_t(entry.face) + 2 * axis : nullptr;
        const float tmin = extent ? extent[0] : TriangleMin(tri, axis);
        const float tmax = extent ? extent[1] : TriangleMax(tri, axis);
        uint8_t side = 0;
        if (tmin < cut && lowRange.box.OverlapsTriangle(tri))
            side |= 1;
        if (tmax > cut && highRange.box.OverlapsTriangle(tri))
            side |= 2;
        if (!side)
            side = (tmin >= cut && tmax > cut) ? 2 : 1;
        scratch.m_arrSides[entry.face] = side;
    }
    const uint8_t* sides = scratch.m_arrSides.data;
    for (int l = 0; l < 6; ++l)
    {
        // Both lists have room for every face of the node.
        CQvEBoxTreeAssignCutFace* lowOut = lowRange.lists[l].data;
        CQvEBoxTreeAssignCutFace* highOut = highRange.lists[l].data;
        uint32_t lows = 0, highs = 0;
        // Written to both and kept where the side says: the sides follow no
        // pattern a branch could guess.
        for (const CQvEBoxTreeAssignCutFace& entry : range.lists[l])
        {
            const uint32_t side = sides[entry.face];
            lowOut[lows] = entry;
            highOut[highs] = entry;
            lows += side & 1;
            highs += side >> 1;
        }
        lowRange.lists[l].count = lows;
        highRange.lists[l].count = highs;
        range.lists[l].SetCount(0, false);
    }

    const uint32_t lowCount = lowRange.Count();
    const uint32_t highCount = highRange.Count();
    ++m_uDepth;
    BuildNode(scratch, low, lowRange, lowCount >= count);
    BuildNode(scratch, low + 1, highRange, highCount >= count);
    --m_uDepth;
}

void CQvEBoxTree::ChooseCut(uint32_t node, const SBuildRange& range)
{
    const uint32_t n = range.Count();
    int64_t best = 0x7FFFFFFF;
    CQvEBoxTreeNode& target = m_arrNodes[node];
    for (int axis = 0; axis < 3; ++axis)
    {
        const auto& mins = range.lists[2 * axis];
        const auto& maxs = range.lists[2 * axis + 1];
        uint32_t low = 0;
        for (uint32_t i = 0; i < n; ++i)
        {
            const float v = maxs[i].coord;
            while (i + 1 < n && maxs[i + 1].coord == v)
                ++i;
            while (low < n && mins[low].coord <= v)
                ++low;
            const int64_t high = int64_t(n) - i;
            const int64_t cost = std::llabs(int64_t(low) - high) + int64_t(low) + high;
            if (cost < best)
            {
                best = cost;
                target.m_sAxis = static_cast<int16_t>(axis);
                target.m_fCut = v;
            }
        }
    }
}

void CQvEBoxTree::HoistSharedFaces(CQvEBoxTreeScratch& scratch, uint32_t node)
{
    if (m_arrNodes[node].IsLeaf())
        return;
    const uint32_t child = static_cast<uint32_t>(m_arrNodes[node].m_iChild);
    HoistSharedFaces(scratch, child);
    HoistSharedFaces(scratch, child + 1);

    TQvEDArray<uint32_t>& lo = m_arrNodes[child].m_arrFaces;
    TQvEDArray<uint32_t>& hi = m_arrNodes[child + 1].m_arrFaces;
    TQvEDArray<uint32_t>& own = m_arrNodes[node].m_arrFaces;
    CQvEArrayBit& inHigh = scratch.m_tMarks;
    uint32_t* slot = scratch.m_arrSlots.data;
    for (uint32_t j = 0; j < hi.count; ++j)
    {
        inHigh.Set(hi[j]);
        slot[hi[j]] = j;
    }
    for (uint32_t i = 0; i < lo.count;)
    {
        const uint32_t f = lo[i];
        if (!inHigh.Get(f))
        {
            ++i;
            continue;
        }
        const uint32_t j = slot[f];
        const uint32_t last = hi[hi.count - 1];
        hi[j] = last;
        slot[last] = j;
        --hi.count;
        inHigh.Clear(f);
        lo.RemoveAt(i, true); // the face swapped in is examined next
        own.Append(f);
    }
    for (uint32_t j = 0; j < hi.count; ++j)
        inHigh.Clear(hi[j]);
}

void CQvEBoxTree::PruneEmptyLeaves()
{
    // A node whose two children are empty leaves becomes a leaf itself, from
    // the bottom up, until no such node is left; the survivors keep their
    // order and child indices are renumbered.
    const uint32_t n = m_arrNodes.count;
    std::vector<uint8_t> removed(n, 0);
    bool any = false;
    auto emptyLeaf = [this](uint32_t i) { return m_arrNodes[i].IsLeaf() && m_arrNodes[i].m_arrFaces.count == 0; };
    auto collapse = [&](auto&& self, uint32_t i) -> void {
        CQvEBoxTreeNode& node = m_arrNodes[i];
        if (node.IsLeaf())
            return;
        const uint32_t c = static_cast<uint32_t>(node.m_iChild);
        self(self, c);
        self(self, c + 1);
        if (emptyLeaf(c) && emptyLeaf(c + 1))
        {
            removed[c] = removed[c + 1] = 1;
            m_arrNodes[i].MakeLeaf();
            any = true;
        }
    };
    if (n)
        collapse(collapse, 0);
    if (!any)
        return;
    std::vector<uint32_t> renumber(n, 0);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        renumber[i] = kept;
        if (removed[i])
            continue;
        if (kept != i)
            m_arrNodes[kept] = std::move(m_arrNodes[i]);
        ++kept;
    }
    m_arrNodes.SetCount(kept);
    for (uint32_t i = 0; i < kept; ++i)
    {
        if (m_arrNodes[i].m_iChild >= 0)
            m_arrNodes[i].m_iChild = static_cast<int32_t>(renumber[m_arrNodes[i].m_iChild]);
    }
}

bool CQvEBoxTree::Read(CQvEFile* file)
{
    if (!file)
        return false;
    CQvEByteReader in(file);
    auto reject = [this](bool ownMesh) {
        Clear();
        if (ownMesh)
        {
            FreeOwnedArrays();
            Reset();
        }
        return false;
    };

    m_uVersion = in.U32();
    if (!in.Ok() || m_uVersion != QV_BOXTREE_VERSION)
        return reject(false);
    const uint32_t meshFlags = in.U32();
    const uint32_t buildFlags = in.U32();
    CQvEBox box;
    box.min.x = in.F32();
    box.min.y = in.F32();
    box.min.z = in.F32();
    box.max.x = in.F32();
    box.max.y = in.F32();
    box.max.z = in.F32();
    const uint32_t nodeCount = in.U32();
    // Every node record takes at least 14 bytes.
    if (!in.Ok() || nodeCount > in.Left() / 14)
        return reject(false);

    m_arrNodes.Free();
    m_arrNodes.SetCount(nodeCount, false);
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        CQvEBoxTreeNode& node = m_arrNodes[i];
        node.m_iChild = in.I32();
        node.m_sAxis = in.I16();
        node.m_fCut = in.F32();
        const uint32_t faces = in.U32();
        if (!in.Ok() || faces > in.Left() / 4)
            return reject(false);
        node.m_arrFaces.SetCount(faces, false);
        if (!in.Words(node.m_arrFaces.data, faces))
            return reject(false);
    }

    bool ownMesh = false;
    if (meshFlags & QV_MESH_OWNS_ALL)
    {
        FreeOwnedArrays();
        Reset();
        ownMesh = true;
        const uint32_t flags = in.U32();
        const uint32_t indexCount = in.U32();
        in.U32(); // the triangle count follows from the index count
        if (!in.Ok() || indexCount > in.Left() / 4)
            return reject(true);
        m_pIndices = new uint32_t[indexCount ? indexCount : 1];
        m_uMeshFlags = QV_MESH_OWNS_VERTICES | QV_MESH_OWNS_ALL;
        if (!in.Words(m_pIndices, indexCount))
            return reject(true);
        const uint32_t vertexCount = in.U32();
        if (!in.Ok() || vertexCount > in.Left() / 12)
            return reject(true);
        m_pVertices = new CQvEVector3[vertexCount ? vertexCount : 1];
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            m_pVertices[v].x = in.F32();
            m_pVertices[v].y = in.F32();
            m_pVertices[v].z = in.F32();
        }
        if (!in.Ok())
            return reject(true);
        for (uint32_t i = 0; i < indexCount; ++i)
        {
            if (m_pIndices[i] >= vertexCount)
                return reject(true);
        }
        m_uMeshFlags = flags | QV_MESH_OWNS_VERTICES | QV_MESH_OWNS_ALL;
        m_uIndexCount = indexCount;
        m_uTriangleCount = indexCount / 3;
        m_uVertexCount = vertexCount;
        m_arrTriangleHandles.SetCountZeroed(0, false);
        m_arrTriangleHandles.SetCountZeroed(m_uTriangleCount, true);
        ResetTransform();
    }
    else
    {
        // The arrays bound now are someone else's: never free them.
        m_uMeshFlags = meshFlags & ~(QV_MESH_OWNS_VERTICES | QV_MESH_OWNS_ALL);
    }

    // Children come after their parent, in pairs, within the array, and
    // faces name triangles of the mesh: anything else would send queries
    // outside the arrays or round in circles.
    std::vector<uint8_t> depth(nodeCount, 0);
    std::vector<uint8_t> hasParent(nodeCount, 0);
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const CQvEBoxTreeNode& node = m_arrNodes[i];
        for (uint32_t f : node.m_arrFaces)
        {
            if (f >= m_uTriangleCount)
                return reject(ownMesh);
        }
        if (node.m_iChild == -1)
            continue;
        if (node.m_iChild < 0 || uint32_t(node.m_iChild) <= i || uint64_t(node.m_iChild) + 1 >= nodeCount ||
            node.m_sAxis < 0 || node.m_sAxis > 2 || depth[i] >= kMaxReadDepth || hasParent[node.m_iChild] ||
            hasParent[node.m_iChild + 1])
            return reject(ownMesh);
        hasParent[node.m_iChild] = hasParent[node.m_iChild + 1] = 1;
        depth[node.m_iChild] = depth[node.m_iChild + 1] = uint8_t(depth[i] + 1);
    }

    m_uBuildFlags = buildFlags;
    m_tBox = box;
    return true;
}
