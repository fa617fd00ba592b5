// Geometry operations on a model's resource: closing appended geometry into
// draw groups, welding and compaction, and the normal and adjacency helpers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/QvEArrayBit.h"
#include "scene/QvEModel.h"
#include "scene/QvEModelEdit.h"
#include "scene/QvEModelResource.h"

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

void ComputeSmoothNormals(CQvEVector3Array& normals, const CQvEVector3Array& positions,
                          const TQvEDArray<uint32_t>& indices, uint32_t firstVertex, bool weld)
{
    const uint32_t m = positions.count;
    normals.SetCount(m, firstVertex != 0);
    if (firstVertex >= m)
        return;
    for (uint32_t i = firstVertex; i < m; ++i)
        normals[i] = CQvEVector3(0, 0, 0);
    std::vector<uint32_t> order(m);
    for (uint32_t i = 0; i < m; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return PositionLess(positions[a], positions[b]); });
    std::vector<uint32_t> rank(m);
    for (uint32_t s = 0; s < m; ++s)
        rank[order[s]] = (weld && s > 0 && positions[order[s]] == positions[order[s - 1]]) ? rank[order[s - 1]] : s;
    std::vector<QvECMVert> records;
    for (uint32_t t = 0; t + 2 < indices.count; t += 3)
    {
        const uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 >= m || i1 >= m || i2 >= m)
            continue;
        CQvEVector3 n;
        n.Cross(positions[i1] - positions[i0], positions[i2] - positions[i0]);
        const float length = n.Length();
        if (length < 1.1920929e-7f)
            continue;
        n /= length;
        records.push_back({rank[i0], n});
        records.push_back({rank[i1], n});
        records.push_back({rank[i2], n});
    }
    std::sort(records.begin(), records.end(), [](const QvECMVert& a, const QvECMVert& b) {
        if (a.key != b.key)
            return a.key < b.key;
        if (a.n.x != b.n.x)
            return a.n.x < b.n.x;
        if (a.n.y != b.n.y)
            return a.n.y < b.n.y;
        return a.n.z < b.n.z;
    });
    for (size_t r = 0; r < records.size(); ++r)
    {
        const QvECMVert& rec = records[r];
        if (r > 0 && records[r - 1].key == rec.key)
        {
            const CQvEVector3& prev = records[r - 1].n;
            if (prev.x * rec.n.x + prev.y * rec.n.y + prev.z * rec.n.z > 0.99f)
                continue;
        }
        const uint32_t vertex = order[rec.key];
        if (vertex >= firstVertex)
            normals[vertex] += rec.n;
        if (weld)
            for (uint32_t s = rec.key + 1; s < m && positions[order[s]] == positions[vertex]; ++s)
                if (order[s] >= firstVertex)
                    normals[order[s]] += rec.n;
    }
    for (uint32_t i = firstVertex; i < m; ++i)
    {
        const float length = normals[i].Length();
        if (length > 0.0f)
            normals[i] /= length;
    }
}

void AverageSeamNormals(CQvESubModel& a, CQvESubModel& b)
{
    struct SRef
    {
        CQvESubModel* mesh;
        uint32_t index;
    };
    std::vector<SRef> refs;
    // Only points inside both meshes' bounds can be shared: the rest are left out of the sort.
    CQvEBox bounds[2];
    for (int k = 0; k < 2; ++k)
    {
        const CQvESubModel* mesh = k == 0 ? &a : &b;
        if (mesh->m_arrNormals.count != mesh->m_arrPositions.count)
            return;
        for (const CQvEVector3& p : mesh->m_arrPositions)
            bounds[k].AddPoint(p);
    }
    const CQvEBox both(
        CQvEVector3(std::max(bounds[0].min.x, bounds[1].min.x), std::max(bounds[0].min.y, bounds[1].min.y),
                    std::max(bounds[0].min.z, bounds[1].min.z)),
        CQvEVector3(std::min(bounds[0].max.x, bounds[1].max.x), std::min(bounds[0].max.y, bounds[1].max.y),
                    std::min(bounds[0].max.z, bounds[1].max.z)));
    for (CQvESubModel* mesh : {&a, &b})
        for (uint32_t i = 0; i < mesh->m_arrPositions.count; ++i)
        {
            const CQvEVector3& p = mesh->m_arrPositions[i];
            if (p.x >= both.min.x && p.x <= both.max.x && p.y >= both.min.y && p.y <= both.max.y && p.z >= both.min.z &&
                p.z <= both.max.z)
                refs.push_back({mesh, i});
        }
    auto pos = [](const SRef& r) -> const CQvEVector3& { return r.mesh->m_arrPositions[r.index]; };
    std::stable_sort(refs.begin(), refs.end(),
                     [&](const SRef& x, const SRef& y) { return PositionLess(pos(x), pos(y)); });
    for (size_t s = 0; s < refs.size();)
    {
        size_t e = s + 1;
        bool mixed = false;
        while (e < refs.size() && pos(refs[e]) == pos(refs[s]))
        {
            mixed = mixed || refs[e].mesh != refs[s].mesh;
            ++e;
        }
        if (mixed)
        {
            CQvEVector3 sum(0, 0, 0);
            for (size_t i = s; i < e; ++i)
                sum += refs[i].mesh->m_arrNormals[refs[i].index];
            sum *= 1.0f / static_cast<float>(e - s);
            for (size_t i = s; i < e; ++i)
                refs[i].mesh->m_arrNormals[refs[i].index] = sum;
        }
        s = e;
    }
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
