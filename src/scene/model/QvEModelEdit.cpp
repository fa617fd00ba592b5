// Geometry operations on a model's resource: closing appended geometry into
// draw groups, welding and compaction, and the normal and adjacency helpers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/QvEArrayBit.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelEdit.h"
#include "scene/model/QvEModelResource.h"

namespace {

bool ShaderEqual(const CQvEString& a, const char* b) { return a == b; }

} // namespace

void CQvEModel::CloseGroup(const char* shader) const
{
    CQvEModelResource* res = m_pResource;
    if (!res)
        return;
    CQvESubModel& mesh = res->m_tMesh;
    mesh.PadToPositions();
    uint32_t nextBase = 0, nextFirst = 0;
    if (res->m_arrGroups.count)
    {
        const CQvEModelResource::IndexGroup& last = res->m_arrGroups[res->m_arrGroups.count - 1];
        nextBase = last.m_uBaseVertex + last.m_uVertexCount;
        nextFirst = last.m_uFirstIndex + last.m_uIndexCount;
    }
    // A last group over older vertices does not end the vertices in use.
    for (const CQvEModelResource::IndexGroup& g : res->m_arrGroups)
        nextBase = std::max(nextBase, g.m_uBaseVertex + g.m_uVertexCount);
    if (nextBase > mesh.m_arrPositions.count || nextFirst > mesh.m_arrIndices.count)
        return;
    const uint32_t v = mesh.m_arrPositions.count - nextBase;
    const uint32_t count = mesh.m_arrIndices.count - nextFirst;
    if (count == 0)
    {
        mesh.ResizeLike(nextBase, mesh);
        return;
    }
    CQvEModelResource::IndexGroup group;
    group.m_hShader = shader ? shader : "";
    group.m_uFirstIndex = nextFirst;
    group.m_uIndexCount = count;
    bool reuses = false;
    for (uint32_t i = nextFirst; i < mesh.m_arrIndices.count; ++i)
        reuses = reuses || mesh.m_arrIndices[i] < nextBase;
    if (reuses)
    {
        group.ComputeVertexRange(mesh);
        res->m_arrGroups.Append(group);
        return;
    }
    for (uint32_t g = 0; g < res->m_arrGroups.count; ++g)
    {
        CQvEModelResource::IndexGroup& same = res->m_arrGroups[g];
        if (!ShaderEqual(same.m_hShader, group.m_hShader.c_str()))
            continue;
        if (g + 1 < res->m_arrGroups.count)
        {
            CQvESubModel cut;
            cut.SetFromRange(mesh, nextBase, v, nextFirst, count);
            mesh.ResizeLike(nextBase, mesh);
            mesh.m_arrIndices.SetCount(nextFirst);
            const uint32_t at = same.m_uBaseVertex + same.m_uVertexCount;
            mesh.InsertArrays(cut, at, same.m_uFirstIndex + same.m_uIndexCount);
            for (uint32_t later = g + 1; later < res->m_arrGroups.count; ++later)
            {
                res->m_arrGroups[later].m_uFirstIndex += count;
                res->m_arrGroups[later].m_uBaseVertex += v;
            }
        }
        same.m_uVertexCount += v;
        same.m_uIndexCount += count;
        return;
    }
    group.m_uBaseVertex = nextBase;
    group.m_uVertexCount = v;
    res->m_arrGroups.Append(group);
}

void CQvEModel::WeldGroups() const
{
    CQvEModelResource* res = m_pResource;
    if (!res)
        return;
    CQvESubModel& mesh = res->m_tMesh;
    const uint32_t n = mesh.m_arrPositions.count;
    std::vector<uint32_t> map(n);
    for (uint32_t i = 0; i < n; ++i)
        map[i] = i;
    for (const CQvEModelResource::IndexGroup& g : res->m_arrGroups)
    {
        if (uint64_t(g.m_uBaseVertex) + g.m_uVertexCount > n ||
            uint64_t(g.m_uFirstIndex) + g.m_uIndexCount > mesh.m_arrIndices.count)
            return;
        std::vector<uint32_t> order(g.m_uVertexCount);
        for (uint32_t i = 0; i < g.m_uVertexCount; ++i)
            order[i] = g.m_uBaseVertex + i;
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            return PositionLess(mesh.m_arrPositions[a], mesh.m_arrPositions[b]);
        });
        for (size_t i = 1; i < order.size(); ++i)
            if (mesh.m_arrPositions[order[i]] == mesh.m_arrPositions[order[i - 1]])
                map[order[i]] = map[order[i - 1]];
        for (uint32_t i = g.m_uFirstIndex; i < g.m_uFirstIndex + g.m_uIndexCount; ++i)
            if (mesh.m_arrIndices[i] < n)
                mesh.m_arrIndices[i] = map[mesh.m_arrIndices[i]];
    }
    CQvEArrayBit used;
    used.ResizeCleared(n);
    for (uint32_t index : mesh.m_arrIndices)
        if (index < n)
            used.Set(index);
    std::vector<uint32_t> renumber(n + 1);
    for (uint32_t i = 0, k = 0; i <= n; ++i)
    {
        renumber[i] = k;
        if (i < n && used.Get(i))
            ++k;
    }
    for (CQvEModelResource::IndexGroup& g : res->m_arrGroups)
    {
        const uint32_t first = renumber[g.m_uBaseVertex];
        g.m_uVertexCount = renumber[g.m_uBaseVertex + g.m_uVertexCount] - first;
        g.m_uBaseVertex = first;
    }
    mesh.KeepVertices(used);
}

void CQvEModel::Compact(const CQvEArrayBit* triangles) const
{
    CQvEModelResource* res = m_pResource;
    if (!res)
        return;
    CQvESubModel& mesh = res->m_tMesh;
    const uint32_t n = mesh.m_arrPositions.count;
    const uint32_t m = mesh.m_arrIndices.count;
    for (const CQvEModelResource::IndexGroup& g : res->m_arrGroups)
        if (uint64_t(g.m_uFirstIndex) + g.m_uIndexCount > m || uint64_t(g.m_uBaseVertex) + g.m_uVertexCount > n)
            return;
    for (uint32_t index : mesh.m_arrIndices)
        if (index >= n)
            return;
    auto dropped = [&](uint32_t position) { return triangles && triangles->Get(position / 3); };

    // 1-3: vertex marks, group vertex ranges, renumbering.
    CQvEArrayBit marks;
    marks.ResizeCleared(n);
    for (const CQvEModelResource::IndexGroup& g : res->m_arrGroups)
        for (uint32_t i = g.m_uFirstIndex; i < g.m_uFirstIndex + g.m_uIndexCount; ++i)
            if (!dropped(i))
                marks.Set(mesh.m_arrIndices[i]);
    std::vector<uint32_t> renumber(n);
    for (uint32_t i = 0, k = 0; i < n; ++i)
    {
        renumber[i] = k;
        if (marks.Get(i))
            ++k;
    }
    for (CQvEModelResource::IndexGroup& g : res->m_arrGroups)
    {
        while (g.m_uVertexCount && !marks.Get(g.m_uBaseVertex))
        {
            ++g.m_uBaseVertex;
            --g.m_uVertexCount;
        }
        while (g.m_uVertexCount && !marks.Get(g.m_uBaseVertex + g.m_uVertexCount - 1))
            --g.m_uVertexCount;
        if (g.m_uVertexCount)
        {
            const uint32_t first = renumber[g.m_uBaseVertex];
            g.m_uVertexCount = renumber[g.m_uBaseVertex + g.m_uVertexCount - 1] - first + 1;
            g.m_uBaseVertex = first;
        }
    }
    mesh.KeepVertices(marks);

    // 4-5: index marks and removal of unmarked runs, from the end.
    CQvEArrayBit keep;
    keep.ResizeCleared(m);
    for (const CQvEModelResource::IndexGroup& g : res->m_arrGroups)
        for (uint32_t i = g.m_uFirstIndex; i < g.m_uFirstIndex + g.m_uIndexCount; ++i)
            if (!dropped(i))
                keep.Set(i);
    for (uint32_t j = m; j-- > 0;)
    {
        if (keep.Get(j))
            continue;
        uint32_t k = j;
        while (k > 0 && !keep.Get(k - 1))
            --k;
        const uint32_t removed = j - k + 1;
        TQvEDArray<uint32_t>& indices = mesh.m_arrIndices;
        for (uint32_t i = j + 1; i < indices.count; ++i)
            indices[i - removed] = indices[i];
        indices.SetCount(indices.count - removed);
        for (uint32_t g = 0; g < res->m_arrGroups.count;)
        {
            CQvEModelResource::IndexGroup& group = res->m_arrGroups[g];
            int64_t f = group.m_uFirstIndex, l = int64_t(group.m_uFirstIndex) + group.m_uIndexCount - 1;
            if (l >= k && l <= j)
                l = int64_t(k) - 1;
            else if (l > j)
                l -= removed;
            if (f >= k && f <= j)
                f = k;
            else if (f > j)
                f -= removed;
            if (l < f)
            {
                res->m_arrGroups.RemoveAt(g, true);
                continue;
            }
            group.m_uFirstIndex = static_cast<uint32_t>(f);
            group.m_uIndexCount = static_cast<uint32_t>(l - f + 1);
            ++g;
        }
        j = k;
    }
    // 6: groups without indices or vertices go, in order.
    for (uint32_t g = 0; g < res->m_arrGroups.count;)
    {
        if (!res->m_arrGroups[g].m_uIndexCount || !res->m_arrGroups[g].m_uVertexCount)
            res->m_arrGroups.RemoveAt(g, false);
        else
            ++g;
    }
    for (const CQvEModelChild& child : res->m_arrChildren)
        if (child.m_hModel.GetResource() != res)
            child.m_hModel.Compact(nullptr);
}

void CQvEModel::RemoveChild(uint32_t index, bool swapWithLast) const
{
    if (m_pResource)
        m_pResource->RemoveChild(index, swapWithLast);
}

namespace {

// The working memory of the normal passes, kept between calls: the floor's
// rebuilds run them many times a second on meshes of a few thousand points.
struct SNormalScratch
{
    std::vector<uint32_t> slots, group, corners, start, fill, count;
    std::vector<CQvEVector3> faces, bucket, sum;
    std::vector<const CQvEVector3*> points;
    std::vector<uint8_t> meshes;

    // Large meshes give their memory back.
    void Trim()
    {
        if (slots.capacity() + bucket.capacity() * 3 > (size_t(1) << 21))
            *this = SNormalScratch();
    }
};

SNormalScratch& NormalScratch()
{
    thread_local SNormalScratch scratch;
    return scratch;
}

// Groups of exactly equal points (-0 and +0 alike), numbered in the order of their first
// point: group[i] is point i's group, point(i) the point. A hash keeps this linear where a
// sort of all the points would dominate the rebuild of a large mesh.
template <class PointAt>
uint32_t GroupEqualPoints(PointAt point, size_t n, std::vector<uint32_t>& slots, std::vector<uint32_t>& group)
{
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u == 0x80000000u ? 0u : u;
    };
    size_t capacity = 16;
    while (capacity < n * 2)
        capacity *= 2;
    // Open addressing: each slot holds the first point of a group plus one, 0 when free.
    slots.assign(capacity, 0);
    group.resize(n);
    uint32_t groups = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const CQvEVector3& p = point(i);
        size_t h =
            (size_t(bits(p.x)) * 0x9E3779B1u) ^ (size_t(bits(p.y)) * 0x85EBCA77u) ^ (size_t(bits(p.z)) * 0xC2B2AE3Du);
        h ^= h >> 15;
        for (size_t k = h & (capacity - 1);; k = (k + 1) & (capacity - 1))
        {
            if (slots[k] == 0)
            {
                slots[k] = uint32_t(i) + 1;
                group[i] = groups++;
                break;
            }
            if (point(slots[k] - 1) == p)
            {
                group[i] = group[slots[k] - 1];
                break;
            }
        }
    }
    return groups;
}

bool NormalLess(const CQvEVector3& a, const CQvEVector3& b)
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

} // namespace

void ComputeSmoothNormals(CQvEVector3Array& normals, const CQvEVector3Array& positions,
                          const TQvEDArray<uint32_t>& indices, uint32_t firstVertex, bool weld)
{
    const uint32_t m = positions.count;
    normals.SetCount(m, firstVertex != 0);
    if (firstVertex >= m)
        return;
    for (uint32_t i = firstVertex; i < m; ++i)
        normals[i] = CQvEVector3(0, 0, 0);
    SNormalScratch& scratch = NormalScratch();
    // Welded, the points at one place share their normal; else every point has its own.
    std::vector<uint32_t>& group = scratch.group;
    uint32_t groups = m;
    const CQvEVector3* p = positions.data;
    if (weld)
    {
        groups = GroupEqualPoints([p](size_t i) -> const CQvEVector3& { return p[i]; }, m, scratch.slots, group);
    }
    else
    {
        group.resize(m);
        for (uint32_t i = 0; i < m; ++i)
            group[i] = i;
    }
    // The face normals of every group's corners, bucketed by group.
    std::vector<CQvEVector3>& faces = scratch.faces;
    std::vector<uint32_t>& corners = scratch.corners;
    faces.clear();
    corners.clear();
    faces.reserve(indices.count / 3);
    corners.reserve(indices.count);
    std::vector<uint32_t>& start = scratch.start;
    start.assign(size_t(groups) + 1, 0);
    for (uint32_t t = 0; t + 2 < indices.count; t += 3)
    {
        const uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 >= m || i1 >= m || i2 >= m)
            continue;
        // The cross product of the two edges and its length, as CQvEVector3's own.
        const CQvEVector3 a = p[i1] - p[i0], b = p[i2] - p[i0];
        CQvEVector3 n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        const float length = std::sqrt(n.LengthSq());
        if (length < 1.1920929e-7f)
            continue;
        n /= length;
        faces.push_back(n);
        for (uint32_t i : {i0, i1, i2})
        {
            corners.push_back(i);
            ++start[group[i] + 1];
        }
    }
    for (uint32_t g = 0; g < groups; ++g)
        start[g + 1] += start[g];
    std::vector<CQvEVector3>& bucket = scratch.bucket;
    bucket.resize(corners.size());
    std::vector<uint32_t>& fill = scratch.fill;
    fill.assign(start.begin(), start.end() - 1);
    for (size_t k = 0; k < corners.size(); ++k)
        bucket[fill[group[corners[k]]]++] = faces[k / 3];
    // Per group: the normals in order, a near copy of the one before left out, summed.
    std::vector<CQvEVector3>& sum = scratch.sum;
    sum.assign(groups, CQvEVector3(0, 0, 0));
    for (uint32_t g = 0; g < groups; ++g)
    {
        CQvEVector3* first = bucket.data() + start[g];
        CQvEVector3* last = bucket.data() + start[g + 1];
        if (last - first > 1)
            std::sort(first, last, [](const CQvEVector3& x, const CQvEVector3& y) { return NormalLess(x, y); });
        for (CQvEVector3* r = first; r != last; ++r)
        {
            if (r != first && r[-1].x * r->x + r[-1].y * r->y + r[-1].z * r->z > 0.99f)
                continue;
            sum[g] += *r;
        }
    }
    for (uint32_t i = firstVertex; i < m; ++i)
    {
        const CQvEVector3& n = sum[group[i]];
        const float length = std::sqrt(n.LengthSq());
        normals[i] = length > 0.0f ? n / length : n;
    }
    scratch.Trim();
}

void AverageSeamNormals(CQvESubModel& a, CQvESubModel& b)
{
    // Only points inside both meshes' bounds can be shared: the rest are left out.
    CQvEBox bounds[2];
    for (int k = 0; k < 2; ++k)
    {
        const CQvESubModel* mesh = k == 0 ? &a : &b;
        if (mesh->m_arrNormals.count != mesh->m_arrPositions.count)
            return;
        // AddPoint's comparisons (NaN and equal values keep the bound), without a call a point.
        CQvEVector3 lo = bounds[k].min, hi = bounds[k].max;
        for (const CQvEVector3& p : mesh->m_arrPositions)
        {
            lo = CQvEVector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = CQvEVector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
        bounds[k] = CQvEBox(lo, hi);
    }
    const CQvEBox both(
        CQvEVector3(std::max(bounds[0].min.x, bounds[1].min.x), std::max(bounds[0].min.y, bounds[1].min.y),
                    std::max(bounds[0].min.z, bounds[1].min.z)),
        CQvEVector3(std::min(bounds[0].max.x, bounds[1].max.x), std::min(bounds[0].max.y, bounds[1].max.y),
                    std::min(bounds[0].max.z, bounds[1].max.z)));
    // The points at one place, first mesh a's then b's in index order, averaged when both meshes have one.
    SNormalScratch& scratch = NormalScratch();
    std::vector<const CQvEVector3*>& points = scratch.points;
    points.clear();
    std::vector<uint8_t>& meshes = scratch.meshes;
    std::vector<uint32_t>& fromA = scratch.corners; // 1 for a point of a, 0 for one of b
    fromA.clear();
    for (CQvESubModel* mesh : {&a, &b})
        for (const CQvEVector3& p : mesh->m_arrPositions)
            if (p.x >= both.min.x && p.x <= both.max.x && p.y >= both.min.y && p.y <= both.max.y && p.z >= both.min.z &&
                p.z <= both.max.z)
            {
                points.push_back(&p);
                fromA.push_back(mesh == &a ? 1u : 0u);
            }
    std::vector<uint32_t>& group = scratch.group;
    const uint32_t groups = GroupEqualPoints([&points](size_t i) -> const CQvEVector3& { return *points[i]; },
                                             points.size(), scratch.slots, group);
    // A point's normal is at the same index as the point in its mesh.
    auto normalOf = [&](size_t i) -> CQvEVector3& {
        CQvESubModel& mesh = fromA[i] ? a : b;
        return mesh.m_arrNormals[static_cast<uint32_t>(points[i] - mesh.m_arrPositions.data)];
    };
    std::vector<CQvEVector3>& sum = scratch.sum;
    sum.assign(groups, CQvEVector3(0, 0, 0));
    std::vector<uint32_t>& count = scratch.count;
    count.assign(groups, 0);
    meshes.assign(groups, 0);
    for (size_t i = 0; i < points.size(); ++i)
    {
        const uint32_t g = group[i];
        sum[g] += normalOf(i);
        ++count[g];
        meshes[g] |= fromA[i] ? 1 : 2;
    }
    for (size_t i = 0; i < points.size(); ++i)
    {
        const uint32_t g = group[i];
        if (meshes[g] == 3)
            normalOf(i) = sum[g] * (1.0f / static_cast<float>(count[g]));
    }
    scratch.Trim();
}

uint32_t FloodFillTriangles(const TQvEDArray<CQvESubModelTri>& adjacency, uint32_t start, CQvEArrayBit& marks)
{
    if (start >= adjacency.count || marks.Get(start))
        return 0;
    marks.Set(start);
    uint32_t count = 1;
    for (bool changed = true; changed;)
    {
        changed = false;
        for (uint32_t t = 0; t < adjacency.count; ++t)
        {
            if (marks.Get(t))
                continue;
            for (int32_t e : adjacency[t].e)
            {
                if (e != -1 && marks.Get(static_cast<uint32_t>(e) / 3))
                {
                    marks.Set(t);
                    ++count;
                    changed = true;
                    break;
                }
            }
        }
    }
    return count;
}
