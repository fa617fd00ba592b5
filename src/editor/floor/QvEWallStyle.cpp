#include "editor/floor/QvEWallStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/QvETrace.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/floor/QvEFloor.h"
#include "scene/model/QvEModelResource.h"

int32_t CQvEWallStyle::s_iType = -1;

namespace {

constexpr float kOnPlane = 1e-4f;

// A vertex made between a and b (t of the way to b), appended to every per-vertex array the mesh has.
uint32_t AppendBetween(CQvESubModel& mesh, uint32_t a, uint32_t b, float t)
{
    const uint32_t at = mesh.m_arrPositions.count;
    auto lerp3 = [&](CQvEVector3Array& arr) {
        if (arr.count == at)
            arr.Append(arr[a] + (arr[b] - arr[a]) * t);
    };
    auto lerp2 = [&](CQvEVector2Array& arr) {
        if (arr.count == at)
        {
            const CQvEVector2 pa = arr[a], pb = arr[b];
            arr.Append(CQvEVector2(pa.x + (pb.x - pa.x) * t, pa.y + (pb.y - pa.y) * t));
        }
    };
    lerp3(mesh.m_arrPositions);
    lerp3(mesh.m_arrNormals);
    lerp3(mesh.m_arrTangents);
    lerp2(mesh.m_arrUV0);
    lerp2(mesh.m_arrUV1);
    lerp2(mesh.m_arrUV2);
    if (mesh.m_arrColors.count == at)
    {
        const uint32_t colour = mesh.m_arrColors[t < 0.5f ? a : b];
        mesh.m_arrColors.Append(colour);
    }
    if (mesh.m_arrSkin.count == at)
    {
        const CQvEVertexBone bone = mesh.m_arrSkin[t < 0.5f ? a : b];
        mesh.m_arrSkin.Append(bone);
    }
    return at;
}

// A new vertex at p facing along z (the cap's face), with the plane's x and y as its texture place.
uint32_t AppendCapVertex(CQvESubModel& mesh, const CQvEVector3& p, float facing)
{
    const uint32_t at = mesh.m_arrPositions.count;
    mesh.m_arrPositions.Append(p);
    if (mesh.m_arrNormals.count == at)
        mesh.m_arrNormals.Append(CQvEVector3(0.0f, 0.0f, facing));
    if (mesh.m_arrTangents.count == at)
        mesh.m_arrTangents.Append(CQvEVector3(1.0f, 0.0f, 0.0f));
    for (CQvEVector2Array* uv : {&mesh.m_arrUV0, &mesh.m_arrUV1, &mesh.m_arrUV2})
        if (uv->count == at)
            uv->Append(CQvEVector2(p.x, p.y));
    if (mesh.m_arrColors.count == at)
        mesh.m_arrColors.Append(0xFFFFFFFFu);
    if (mesh.m_arrSkin.count == at)
        mesh.m_arrSkin.Append(CQvEVertexBone());
    return at;
}

using PointKey = std::array<long long, 3>;

PointKey KeyOf(const CQvEVector3& p)
{
    return {std::llround(p.x / kOnPlane), std::llround(p.y / kOnPlane), std::llround(p.z / kOnPlane)};
}

// Cuts the model at the plane z = at, keeping the side where facing * (z - at) <= 0, and
// closes the opening there with a face of its own: the holes are the loops of edges on the
// plane that no kept triangle shares in the other direction.
void CapAtZ(CQvEModelResource& res, float at, float facing)
{
    CQvESubModel& mesh = res.m_tMesh;
    const uint32_t n = mesh.m_arrPositions.count;
    if (n == 0 || res.m_arrGroups.count == 0)
        return;
    auto side = [&](uint32_t v) {
        const float d = facing * (mesh.m_arrPositions[v].z - at);
        return std::fabs(d) <= kOnPlane ? 0.0f : d;
    };
    std::map<PointKey, uint32_t> pointIds;
    std::vector<CQvEVector3> points;
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    auto pointId = [&](uint32_t v) {
        const CQvEVector3 p = mesh.m_arrPositions[v];
        auto [it, added] = pointIds.emplace(KeyOf(p), static_cast<uint32_t>(points.size()));
        if (added)
            points.push_back(CQvEVector3(p.x, p.y, at));
        return it->second;
    };
    auto addEdge = [&](uint32_t a, uint32_t b) {
        const uint32_t pa = pointId(a), pb = pointId(b);
        if (pa == pb)
            return;
        auto back = edges.find({pb, pa});
        if (back != edges.end() && back->second > 0)
            --back->second;
        else
            ++edges[{pa, pb}];
    };

    TQvEDArray<uint32_t> indices;
    for (CQvEModelResource::IndexGroup& group : res.m_arrGroups)
    {
        const uint32_t first = indices.count;
        const uint32_t end = std::min(group.m_uFirstIndex + group.m_uIndexCount, mesh.m_arrIndices.count);
        for (uint32_t i = group.m_uFirstIndex; i + 2 < end; i += 3)
        {
            const uint32_t tri[3] = {mesh.m_arrIndices[i], mesh.m_arrIndices[i + 1], mesh.m_arrIndices[i + 2]};
            if (tri[0] >= n || tri[1] >= n || tri[2] >= n)
                continue;
            // The triangle clipped to the kept side: a polygon of up to four corners.
            uint32_t poly[4];
            uint32_t count = 0;
            for (int k = 0; k < 3; ++k)
            {
                const uint32_t a = tri[k], b = tri[(k + 1) % 3];
                const float da = side(a), db = side(b);
                if (da <= 0.0f)
                    poly[count++] = a;
                if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f))
                    poly[count++] = AppendBetween(mesh, a, b, da / (da - db));
            }
            if (count < 3)
                continue;
            for (uint32_t k = 1; k + 1 < count; ++k)
            {
                indices.Append(poly[0]);
                indices.Append(poly[k]);
                indices.Append(poly[k + 1]);
            }
            for (uint32_t k = 0; k < count; ++k)
            {
                const uint32_t a = poly[k], b = poly[(k + 1) % count];
                if (std::fabs(mesh.m_arrPositions[a].z - at) <= kOnPlane &&
                    std::fabs(mesh.m_arrPositions[b].z - at) <= kOnPlane)
                    addEdge(a, b);
            }
        }
        group.m_uFirstIndex = first;
        group.m_uIndexCount = indices.count - first;
    }

    // The open edges, joined into loops; the cap runs each loop the other way.
    std::map<uint32_t, uint32_t> next;
    for (const auto& [edge, count] : edges)
        if (count > 0)
            next[edge.second] = edge.first;
    const uint32_t capFirst = indices.count;
    while (!next.empty())
    {
        std::vector<uint32_t> loop;
        uint32_t at0 = next.begin()->first;
        for (uint32_t p = at0; next.count(p) && loop.size() <= points.size();)
        {
            loop.push_back(p);
            const uint32_t q = next[p];
            next.erase(p);
            p = q;
        }
        if (loop.size() < 3)
            continue;
        // Ear clipping in the plane's x and y, keeping the loop's own turning.
        float area = 0.0f;
        for (size_t k = 0; k < loop.size(); ++k)
        {
            const CQvEVector3 &a = points[loop[k]], &b = points[loop[(k + 1) % loop.size()]];
            area += a.x * b.y - b.x * a.y;
        }
        const float turn = area < 0.0f ? -1.0f : 1.0f;
        auto cross = [&](uint32_t a, uint32_t b, uint32_t c) {
            const CQvEVector3 &pa = points[a], &pb = points[b], &pc = points[c];
            return turn * ((pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x));
        };
        std::vector<uint32_t> vertexOf(loop.size());
        std::vector<uint32_t> order;
        for (size_t k = 0; k < loop.size(); ++k)
        {
            vertexOf[k] = AppendCapVertex(mesh, points[loop[k]], facing);
            order.push_back(static_cast<uint32_t>(k));
        }
        size_t guard = order.size() * order.size() + 3;
        while (order.size() > 3 && guard-- > 0)
        {
            bool clipped = false;
            for (size_t k = 0; k < order.size() && !clipped; ++k)
            {
                const uint32_t a = order[(k + order.size() - 1) % order.size()], b = order[k],
                               c = order[(k + 1) % order.size()];
                if (cross(loop[a], loop[b], loop[c]) <= 0.0f)
                    continue;
                bool inside = false;
                for (uint32_t o : order)
                    // Strictly inside: a corner on the ear's edge (cut points along a side) does not block it.
                    if (o != a && o != b && o != c && cross(loop[a], loop[b], loop[o]) > 0.0f &&
                        cross(loop[b], loop[c], loop[o]) > 0.0f && cross(loop[c], loop[a], loop[o]) > 0.0f)
                        inside = true;
                if (inside)
                    continue;
                indices.Append(vertexOf[a]);
                indices.Append(vertexOf[b]);
                indices.Append(vertexOf[c]);
                order.erase(order.begin() + static_cast<std::ptrdiff_t>(k));
                clipped = true;
            }
            if (!clipped)
                break;
        }
        if (order.size() == 3)
        {
            indices.Append(vertexOf[order[0]]);
            indices.Append(vertexOf[order[1]]);
            indices.Append(vertexOf[order[2]]);
        }
    }
    mesh.m_arrIndices = indices;
    if (indices.count > capFirst)
    {
        CQvEModelResource::IndexGroup cap = res.m_arrGroups[0];
        cap.m_uFirstIndex = capFirst;
        cap.m_uIndexCount = indices.count - capFirst;
        res.m_arrGroups.Append(cap);
    }
    for (CQvEModelResource::IndexGroup& group : res.m_arrGroups)
        group.ComputeVertexRange(mesh);
    res.ComputeBounds();
    res.m_uFlags |= QV_MODEL_STREAMS_STALE;
}

} // namespace

CQvEWallStyle::CQvEWallStyle() = default;

CQvEWallStyle::~CQvEWallStyle()
{
    // The floor's slots hold plain pointers: none may outlive the style.
    if (CQvEFloor* floor = CQvEFloor::GetCurrent())
        floor->ForgetWallStyle(this);
}

void CQvEWallStyle::ReInit()
{
    CQvEGenericObject::ReInit();
    m_arrModelEntries.SetCount(m_arrModels.count);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_arrModels.count; ++i)
    {
        CQvEModel model = CQvEModel::Load(m_arrModels[i].c_str(), "");
        if (!model.HasGeometry())
        {
            // A missing model would give a wall of length 0: it is left out.
            TracePrintf("wall_style %s: no model \"%s\"\n", GetName().c_str(), m_arrModels[i].c_str());
            continue;
        }
        if (kept != i)
            m_arrModelEntries[kept] = m_arrModelEntries[i];
        PrepareModel(m_arrModelEntries[kept], model);
        ++kept;
    }
    m_arrModelEntries.SetCount(kept);

    m_fHeight = 0.0f;
    if (kept > 0)
        m_fHeight = RoundHalfTowardZero(m_arrModelEntries[0].m_aVariants[0].GetBoundingBox().max.y);
    if (kept > 1)
        std::stable_sort(m_arrModelEntries.begin(), m_arrModelEntries.end(),
                         [](const Model& a, const Model& b) { return a.m_uLength < b.m_uLength; });

    m_arrJointModels.SetCount(m_arrJoints.count);
    for (uint32_t i = 0; i < m_arrJoints.count; ++i)
        m_arrJointModels[i] = CQvEModel::Load(m_arrJoints[i].c_str(), "");
}

void CQvEWallStyle::PrepareModel(Model& entry, const CQvEModel& model) const
{
    // The cached model itself is shifted: an entry that already holds it was prepared before.
    if (entry.m_aVariants[0] == model)
        return;
    entry.m_aVariants[0] = model;
    CQvEModelResource* res = model.GetResource();
    const float minZ = model.GetBoundingBox().min.z;
    for (CQvEVector3& p : res->m_tMesh.m_arrPositions)
        p.z -= minZ;
    model.ComputeBounds();
    res->m_uFlags |= QV_MODEL_STREAMS_STALE;
    const CQvEBox box = model.GetBoundingBox();
    entry.m_uLength = static_cast<uint32_t>(std::max(0.0f, RoundHalfTowardZero(box.max.z - box.min.z)));

    for (int k = 1; k < 4; ++k)
    {
        CQvEModel& copy = entry.m_aVariants[k];
        copy.CreateUnique();
        copy.GetResource()->Copy(*res);
        // Natural walls are never closed at the ends of a run.
        if (m_bNatural)
            continue;
        if (k == 1 || k == 3)
            CapAtZ(*copy.GetResource(), 0.0f, -1.0f);
        if (k == 2 || k == 3)
            CapAtZ(*copy.GetResource(), static_cast<float>(entry.m_uLength), 1.0f);
    }
}
