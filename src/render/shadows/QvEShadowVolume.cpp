#include "render/shadows/QvEShadowVolume.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>

#include "core/math/QvEHitInfo.h"
#include "core/math/QvETriangleEx.h"
#include "render/QvEModelRender.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderCalls.h"
#include "render/shadows/QvEShadowDraw.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEBoxTree.h"

namespace {

// Exact position key; -0 and +0 compare equal as floats, so fold them.
using TKey = std::array<uint32_t, 6>;

void PutKey(TKey& key, int at, const CQvEVector3& p)
{
    key[at] = std::bit_cast<uint32_t>(p.x + 0.0f);
    key[at + 1] = std::bit_cast<uint32_t>(p.y + 0.0f);
    key[at + 2] = std::bit_cast<uint32_t>(p.z + 0.0f);
}

uint32_t Next(uint32_t v) { return 3 * (v / 3) + (v + 1) % 3; }

uint32_t Previous(uint32_t v) { return 3 * (v / 3) + (v + 2) % 3; }

CQvEVector3 FaceNormal(const CQvEVector3& p0, const CQvEVector3& p1, const CQvEVector3& p2)
{
    CQvEVector3 n;
    n.NormalizedCross(p1 - p0, p2 - p1);
    return n;
}

float DotShadowVolume(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

void ComputeVolumeAdjacency(const std::vector<CQvEVector3>& positions, uint32_t triangleCount,
                            std::vector<uint32_t>& adjacency)
{
    const uint32_t corners = 3 * triangleCount;
    // Every corner J filed under (its position, its preceding corner's position).
    std::multimap<TKey, uint32_t> byEdge;
    for (uint32_t j = 0; j < corners; ++j)
    {
        TKey key;
        PutKey(key, 0, positions[j]);
        PutKey(key, 3, positions[Previous(j)]);
        byEdge.emplace(key, j);
    }
    adjacency.assign(corners, SQvEShadowVolumeMesh::kNoNeighbour);
    for (uint32_t a = 0; a < corners; ++a)
    {
        TKey key;
        PutKey(key, 0, positions[a]);
        PutKey(key, 3, positions[Next(a)]);
        const auto range = byEdge.equal_range(key);
        for (auto it = range.first; it != range.second; ++it)
        {
            if (it->second / 3 != a / 3)
            {
                adjacency[a] = it->second;
                break;
            }
        }
    }
}

uint32_t FloodVolumeComponent(const std::vector<uint32_t>& adjacency, uint32_t triangleCount, uint32_t t,
                              std::vector<bool>& set)
{
    if (set[t])
        return 0;
    set[t] = true;
    uint32_t count = 1;
    for (bool joined = true; joined;)
    {
        joined = false;
        for (uint32_t u = 0; u < triangleCount; ++u)
        {
            if (set[u])
                continue;
            for (int e = 0; e < 3; ++e)
            {
                const uint32_t j = adjacency[3 * u + e];
                if (j != SQvEShadowVolumeMesh::kNoNeighbour && set[j / 3])
                {
                    set[u] = true;
                    ++count;
                    joined = true;
                    break;
                }
            }
        }
    }
    return count;
}

void BuildShadowVolumeMesh(const CQvEVector3* positions, uint32_t vertexCount, const uint32_t* indices,
                           const std::vector<SQvEVolumeGroup>& groups, bool skinned, SQvEShadowVolumeMesh& out,
                           const FQvEVolumeObstacle& obstacle)
{
    out = SQvEShadowVolumeMesh();
    for (const SQvEVolumeGroup& g : groups)
    {
        if (g.blends)
            continue;
        for (uint32_t i = 0; i + 3 <= g.indexCount; i += 3)
        {
            const uint32_t* tri = indices + g.firstIndex + i;
            // A corner outside the vertex table leaves the triangle out.
            if (tri[0] >= vertexCount || tri[1] >= vertexCount || tri[2] >= vertexCount)
                continue;
            const CQvEVector3 n = FaceNormal(positions[tri[0]], positions[tri[1]], positions[tri[2]]);
            for (int k = 0; k < 3; ++k)
            {
                out.indices.push_back(uint32_t(out.positions.size()));
                out.positions.push_back(positions[tri[k]]);
                out.normals.push_back(n);
                out.sourceVertices.push_back(tri[k]);
            }
            out.sourceTriangles.push_back((g.firstIndex + i) / 3);
        }
    }
    out.triangleCount = uint32_t(out.positions.size() / 3);
    ComputeVolumeAdjacency(out.positions, out.triangleCount, out.adjacency);

    if (!skinned)
    {
        // Only closed components can bound a volume.
        std::vector<bool> removed(out.triangleCount, false);
        bool any = false;
        for (uint32_t t = 0; t < out.triangleCount; ++t)
        {
            const uint32_t* adj = &out.adjacency[3 * t];
            if (adj[0] == SQvEShadowVolumeMesh::kNoNeighbour || adj[1] == SQvEShadowVolumeMesh::kNoNeighbour ||
                adj[2] == SQvEShadowVolumeMesh::kNoNeighbour)
            {
                FloodVolumeComponent(out.adjacency, out.triangleCount, t, removed);
                any = true;
            }
        }
        // Closed components running into each other: the smaller goes. A
        // triangle's own component is never its obstacle (neighbours touch it).
        if (obstacle)
        {
            std::vector<uint32_t> component(out.triangleCount, SQvEShadowVolumeMesh::kNoNeighbour);
            std::vector<uint32_t> sizes;
            for (uint32_t t = 0; t < out.triangleCount; ++t)
            {
                if (component[t] != SQvEShadowVolumeMesh::kNoNeighbour)
                    continue;
                std::vector<bool> members(out.triangleCount, false);
                FloodVolumeComponent(out.adjacency, out.triangleCount, t, members);
                const uint32_t id = uint32_t(sizes.size());
                sizes.push_back(0);
                for (uint32_t u = 0; u < out.triangleCount; ++u)
                    if (members[u] && component[u] == SQvEShadowVolumeMesh::kNoNeighbour)
                    {
                        component[u] = id;
                        ++sizes[id];
                    }
            }
            std::vector<bool> ignored(out.triangleCount);
            for (uint32_t t = 0; t < out.triangleCount; ++t)
            {
                if (removed[t])
                    continue;
                for (uint32_t u = 0; u < out.triangleCount; ++u)
                    ignored[u] = removed[u] || component[u] == component[t];
                const uint32_t hit = obstacle(t, &out.positions[3 * t], ignored);
                if (hit >= out.triangleCount || ignored[hit])
                    continue;
                // Ties drop the component that was hit.
                const uint32_t drop = sizes[component[t]] < sizes[component[hit]] ? component[t] : component[hit];
                for (uint32_t u = 0; u < out.triangleCount; ++u)
                    if (component[u] == drop)
                        removed[u] = true;
                any = true;
            }
        }
        if (any)
        {
            SQvEShadowVolumeMesh kept;
            for (uint32_t t = 0; t < out.triangleCount; ++t)
            {
                if (removed[t])
                    continue;
                for (int k = 0; k < 3; ++k)
                {
                    kept.indices.push_back(uint32_t(kept.positions.size()));
                    kept.positions.push_back(out.positions[3 * t + k]);
                    kept.normals.push_back(out.normals[3 * t + k]);
                    kept.sourceVertices.push_back(out.sourceVertices[3 * t + k]);
                }
                kept.sourceTriangles.push_back(out.sourceTriangles[t]);
            }
            kept.triangleCount = uint32_t(kept.positions.size() / 3);
            ComputeVolumeAdjacency(kept.positions, kept.triangleCount, kept.adjacency);
            out = std::move(kept);
        }
    }

    // Each shared edge once, from its later triangle.
    for (uint32_t t = 0; t < out.triangleCount; ++t)
    {
        for (uint32_t e = 0; e < 3; ++e)
        {
            const uint32_t a0 = 3 * t + e;
            const uint32_t a1 = 3 * t + (e + 1) % 3;
            const uint32_t j = out.adjacency[a0];
            if (j > 3 * t)
                continue;
            if (!skinned && DotShadowVolume(out.normals[a0], out.normals[j]) > 0.999999f)
                continue;
            const uint32_t jp = Previous(j);
            const uint32_t quad[6] = {a0, jp, a1, a0, j, jp};
            out.indices.insert(out.indices.end(), quad, quad + 6);
        }
    }
}

namespace {

// The source's own box tree answers whether a volume triangle runs into
// another of its faces; faces already dropped, and blended groups, are
// disabled in the tree while it is asked.
class VolumeObstacles
{
public:
    VolumeObstacles(CQvEModelResource* m, const std::vector<SQvEVolumeGroup>& groups)
    {
        if (m->m_arrBones.count > 0)
            return;
        CQvEBoxTree* tree = m->m_tTrees.m_pBoxTree;
        if (!tree)
            return;
        tree->m_tDisabledFaces.ResizeCleared(tree->m_uTriangleCount);
        if (tree->m_uTriangleCount != m->m_tMesh.m_arrIndices.count / 3)
            return;
        m_pTree = tree;
        // The volume is in model space: the tree is asked unplaced.
        m_tSavedTransform = tree->m_tTransform;
        tree->m_tTransform.SetIdentity();
        // Volume triangle numbers of the source's faces, in the order the volume takes them.
        m_arrToVolume.assign(tree->m_uTriangleCount, SQvEShadowVolumeMesh::kNoNeighbour);
        uint32_t next = 0;
        for (const SQvEVolumeGroup& g : groups)
            for (uint32_t i = 0; i + 3 <= g.indexCount; i += 3)
            {
                const uint32_t face = (g.firstIndex + i) / 3;
                if (g.blends)
                    Disable(face);
                else if (face < m_arrToVolume.size())
                    m_arrToVolume[face] = next++;
            }
        m_arrFromVolume.assign(next, SQvEShadowVolumeMesh::kNoNeighbour);
        for (uint32_t face = 0; face < m_arrToVolume.size(); ++face)
            if (m_arrToVolume[face] < next)
                m_arrFromVolume[m_arrToVolume[face]] = face;
    }
    ~VolumeObstacles()
    {
        if (!m_pTree)
            return;
        m_pTree->m_tTransform = m_tSavedTransform;
        for (uint32_t face = 0; face < m_pTree->m_uTriangleCount; ++face)
            if (m_pTree->m_tDisabledFaces.Get(face))
                Enable(face);
    }

    bool Active() const { return m_pTree != nullptr; }

    uint32_t operator()(uint32_t t, const CQvEVector3* tri, const std::vector<bool>& ignored)
    {
        // Faces dropped already and the triangle's own component are no obstacle.
        std::vector<uint32_t> disabled;
        for (uint32_t u = 0; u < ignored.size() && u < m_arrFromVolume.size(); ++u)
            if (ignored[u])
            {
                Disable(m_arrFromVolume[u]);
                disabled.push_back(m_arrFromVolume[u]);
            }
        CQvETriangleEx triangle;
        triangle.Build(tri[0], tri[1], tri[2], 0);
        CQvEHitInfo hit;
        hit.InitWithFlags(12);
        const bool found = t < m_arrFromVolume.size() && m_pTree->IntersectTriangle(triangle, hit);
        for (uint32_t face : disabled)
            Enable(face);
        if (!found || hit.m_iFace < 0 || uint32_t(hit.m_iFace) >= m_arrToVolume.size())
            return SQvEShadowVolumeMesh::kNoNeighbour;
        return m_arrToVolume[uint32_t(hit.m_iFace)];
    }

private:
    // A disabled face is prepared again, as the far-away dummy.
    void Disable(uint32_t face)
    {
        if (face >= m_pTree->m_uTriangleCount)
            return;
        m_pTree->m_tDisabledFaces.Set(face);
        MakeStale(face);
    }
    void Enable(uint32_t face)
    {
        if (face >= m_pTree->m_uTriangleCount)
            return;
        m_pTree->m_tDisabledFaces.Clear(face);
        MakeStale(face);
    }
    void MakeStale(uint32_t face)
    {
        if (face < m_pTree->m_arrTriangleHandles.count)
            m_pTree->m_arrTriangleHandles[face] = GetCollisionTriangleRing().m_uCounter - QV_TRIANGLE_RING_SIZE;
    }

    CQvEBoxTree* m_pTree = nullptr;
    CQvETransform m_tSavedTransform;
    std::vector<uint32_t> m_arrToVolume;
    std::vector<uint32_t> m_arrFromVolume;
};

} // namespace

// The volume of a model, kept as a second model beside it.
void CQvEModel::ComputeShadowVolume() const
{
    CQvEModelResource* m = m_pResource;
    if (!m)
        return;
    if (!m->m_pShadowModel)
    {
        m->m_pShadowModel = new CQvEModel();
        m->m_pShadowModel->CreateUnique();
        if (CQvEModelResource* fresh = m->m_pShadowModel->GetResource())
        {
            fresh->m_tMesh.Clear();
            fresh->m_arrGroups.SetCount(0);
            fresh->m_arrChildren.SetCount(0);
            fresh->m_arrBones.SetCount(0);
            fresh->m_tTrees.DeleteBoxTree();
            fresh->m_tTrees.DeleteBallTree();
            fresh->m_uFlags &= ~0x01800000u;
        }
    }
    CQvEModelResource* v = m->m_pShadowModel->GetResource();
    if (!v)
        return;
    v->m_uBoneInfo = m->m_uBoneInfo;
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    CQvEShader constant("Constant");
    QvEWriteShaderValue(constant, "g_vDiffuse", white);
    v->m_arrGroups.SetCount(0);
    CQvEModelResource::IndexGroup* group = v->m_arrGroups.AddNew();
    *group = CQvEModelResource::IndexGroup();
    group->m_hShader = "Constant";
    v->m_tMesh.Clear();

    if (!(m->m_uFlags & QV_MODEL_NO_SHADOW_VOLUME))
    {
        const CQvESubModel& from = m->m_tMesh;
        std::vector<SQvEVolumeGroup> groups;
        for (const CQvEModelResource::IndexGroup& g : m->m_arrGroups)
        {
            // A group reaching past the index list keeps only what lies inside it.
            const uint64_t end =
                std::min<uint64_t>(uint64_t(g.m_uFirstIndex) + g.m_uIndexCount, from.m_arrIndices.count);
            const uint32_t count = end > g.m_uFirstIndex ? uint32_t(end - g.m_uFirstIndex) : 0;
            groups.push_back({g.m_uFirstIndex, count, QvEShaderBlends(QvEGroupShader(g))});
        }
        const bool skinned = from.m_arrSkin.count > 0;
        SQvEShadowVolumeMesh mesh;
        VolumeObstacles obstacles(m, groups);
        BuildShadowVolumeMesh(from.m_arrPositions.data, from.m_arrPositions.count, from.m_arrIndices.data, groups,
                              skinned || m->m_arrBones.count > 0, mesh,
                              obstacles.Active() ? FQvEVolumeObstacle(std::ref(obstacles)) : nullptr);
        CQvESubModel& to = v->m_tMesh;
        for (size_t i = 0; i < mesh.positions.size(); ++i)
        {
            to.m_arrPositions.Append(mesh.positions[i]);
            to.m_arrNormals.Append(mesh.normals[i]);
            if (skinned && mesh.sourceVertices[i] < from.m_arrSkin.count)
                to.m_arrSkin.Append(from.m_arrSkin[mesh.sourceVertices[i]]);
        }
        for (uint32_t index : mesh.indices)
            to.m_arrIndices.Append(index);
    }
    group->m_uIndexCount = v->m_tMesh.m_arrIndices.count;
    group->m_uVertexCount = v->m_tMesh.m_arrPositions.count;
    QvEWriteShaderValue(constant, "g_vDiffuse", white);
    v->ComputeBounds();
    // The device streams are filled from the arrays at the next draw.
    v->m_uFlags = (v->m_uFlags | QV_MODEL_STREAMS_STALE) & ~QV_MODEL_DYNAMIC_STREAMS;
}
