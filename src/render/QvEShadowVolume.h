// Shadow-volume meshes: a flat-shaded copy of a model's closed geometry in
// which every shared edge is bridged by a degenerate quad that the volume
// shader stretches away from the light.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEMath.h"

// A draw group of the source: its index range and whether its shader blends
// (blended groups cast no volume).
struct SQvEVolumeGroup
{
    uint32_t firstIndex;
    uint32_t indexCount;
    bool blends;
};

struct SQvEShadowVolumeMesh
{
    // Three per triangle, in triangle order.
    std::vector<CQvEVector3> positions;
    std::vector<CQvEVector3> normals;
    // The source vertex of each (for copying skin records).
    std::vector<uint32_t> sourceVertices;
    // The triangles' own corners first, then six per bridged edge.
    std::vector<uint32_t> indices;
    // Per corner: the matching corner of the neighbour across the edge to
    // the next corner, or kNoNeighbour.
    std::vector<uint32_t> adjacency;
    uint32_t triangleCount = 0;

    static constexpr uint32_t kNoNeighbour = 0xFFFFFFFFu;
};

// Builds the volume of the source triangles. Skinned sources bridge every
// shared edge; static ones drop components with open edges and leave
// coplanar edges unbridged.
void BuildShadowVolumeMesh(const CQvEVector3* positions, uint32_t vertexCount, const uint32_t* indices,
                           const std::vector<SQvEVolumeGroup>& groups, bool skinned, SQvEShadowVolumeMesh& out);

// Per-corner adjacency of triangles stored as three own vertices each.
void ComputeVolumeAdjacency(const std::vector<CQvEVector3>& positions, uint32_t triangleCount,
                            std::vector<uint32_t>& adjacency);

// Adds triangle t's component to `set`; the number of triangles added.
uint32_t FloodVolumeComponent(const std::vector<uint32_t>& adjacency, uint32_t triangleCount, uint32_t t,
                              std::vector<bool>& set);
