// The stadium's 3-D description as the program completes it: buildings
// around an empty surroundings model (the shield and the name banner are
// drawn by stadium/QvnStadiumDrawing.cpp).
#include <cmath>

#include "club/QvnStadium.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"
#include "core/math/QvEMath.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"

namespace {

constexpr int kAttempts = 100;
constexpr float kTexelsPerUnit = 0.033333335f;

float Uniform() { return float(RandomNext() & 0x7FFF) / 32767.0f; }

float Tiles(float length) { return std::round(length * kTexelsPerUnit); }

struct SBuilding
{
    float minX, minZ, maxX, maxZ, height;
};

// One draw group over the indices from `first` on.
void CloseGroup(CQvEModelResource& res, uint32_t first, const char* shader)
{
    CQvEModelResource::IndexGroup group;
    group.m_uFirstIndex = first;
    group.m_uIndexCount = res.m_tMesh.m_arrIndices.count - first;
    group.m_hShader = CQvEString(shader);
    group.ComputeVertexRange(res.m_tMesh);
    res.m_arrGroups.Append(group);
}

void AddVertex(CQvESubModel& mesh, float x, float y, float z, float u, float v)
{
    mesh.m_arrPositions.Append(CQvEVector3(x, y, z));
    mesh.m_arrUV0.Append(CQvEVector2(u, v));
}

} // namespace

void CQvnStadium::ModelInfo::ComputeProceduralBuildingsIfEmpty()
{
    CQvEModel model = CQvEModel::Load((m_sSurroundings + ".qom").c_str(), "");
    CQvEModelResource* res = model.GetResource();
    if (!res || res->m_tMesh.m_arrPositions.count || res->m_arrGroups.count || res->m_arrChildren.count)
        return;
    CQvEProfileScope scope("CQvnStadium::ModelInfo::ComputeProceduralBuildingsIfEmpty");
    res->Reset();

    TQvEDArray<SBuilding> boxes;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        const float w = 20.0f + 20.0f * Uniform();
        const float h = w / 2.0f;
        const float height = 20.0f + 20.0f * Uniform();
        const float z = 500.0f * Uniform() - 200.0f;
        const float x = 500.0f * Uniform() - 300.0f;
        // Nothing stands on the stadium's own ground.
        if (x + h > -70.0f && x - h < 70.0f && z + h > -100.0f && z - h < 100.0f)
            continue;
        boxes.Append(SBuilding{x - h, z - h, x + h, z + h, height});
    }

    CQvESubModel& mesh = res->m_tMesh;
    for (const SBuilding& b : boxes)
    {
        const uint32_t first = mesh.m_arrPositions.count;
        const float corners[5][2] = {
            {b.minX, b.maxZ}, {b.maxX, b.maxZ}, {b.maxX, b.minZ}, {b.minX, b.minZ}, {b.minX, b.maxZ}};
        const float edges[4] = {b.maxX - b.minX, b.maxZ - b.minZ, b.maxX - b.minX, b.maxZ - b.minZ};
        float u = 0.0f;
        for (int c = 0; c < 5; ++c)
        {
            AddVertex(mesh, corners[c][0], 0.0f, corners[c][1], u, Tiles(b.height));
            AddVertex(mesh, corners[c][0], b.height, corners[c][1], u, 0.0f);
            if (c < 4)
                u += Tiles(edges[c]);
        }
        for (uint32_t q = 0; q < 8; q += 2)
            for (uint32_t k : {0u, 2u, 1u, 1u, 2u, 3u})
                mesh.m_arrIndices.Append(first + q + k);
    }
    CloseGroup(*res, 0, "building_test_01");

    const uint32_t roofs = mesh.m_arrIndices.count;
    for (const SBuilding& b : boxes)
    {
        const uint32_t k = mesh.m_arrPositions.count;
        const float tx = Tiles(b.maxX - b.minX), tz = Tiles(b.maxZ - b.minZ);
        AddVertex(mesh, b.minX, b.height, b.maxZ, 0.0f, tz);
        AddVertex(mesh, b.maxX, b.height, b.maxZ, tx, tz);
        AddVertex(mesh, b.minX, b.height, b.minZ, 0.0f, 0.0f);
        AddVertex(mesh, b.maxX, b.height, b.minZ, tx, 0.0f);
        for (uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u})
            mesh.m_arrIndices.Append(k + i);
    }
    CloseGroup(*res, roofs, "concrete");

    // Normals from the triangles.
    mesh.m_arrNormals.SetCount(mesh.m_arrPositions.count);
    for (CQvEVector3& n : mesh.m_arrNormals)
        n = CQvEVector3(0.0f, 0.0f, 0.0f);
    for (uint32_t i = 0; i + 2 < mesh.m_arrIndices.count; i += 3)
    {
        const uint32_t a = mesh.m_arrIndices[i], b = mesh.m_arrIndices[i + 1], c = mesh.m_arrIndices[i + 2];
        CQvEVector3 n;
        n.Cross(mesh.m_arrPositions[b] - mesh.m_arrPositions[a], mesh.m_arrPositions[c] - mesh.m_arrPositions[a]);
        mesh.m_arrNormals[a] = mesh.m_arrNormals[a] + n;
        mesh.m_arrNormals[b] = mesh.m_arrNormals[b] + n;
        mesh.m_arrNormals[c] = mesh.m_arrNormals[c] + n;
    }
    for (CQvEVector3& n : mesh.m_arrNormals)
    {
        const float length = n.Length();
        n = length > 0.0f ? n / length : CQvEVector3(0.0f, 1.0f, 0.0f);
    }
    res->ComputeBounds();
    res->m_uFlags |= QV_MODEL_STREAMS_STALE;
    CQvEReadWriteLock& lock = CQvEModel::GetLock();
    lock.LockWrite();
    model.Release();
    lock.UnlockWrite();
}
