// Shadow-volume meshes: a flat-shaded copy of a model's closed geometry in
// which every shared edge is bridged by a degenerate quad that the volume
// shader stretches away from the light.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/math/QvEMath.h"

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
    // The source triangle (first index / 3) of each triangle.
    std::vector<uint32_t> sourceTriangles;
    // The triangles' own corners first, then six per bridged edge.
    std::vector<uint32_t> indices;
    // Per corner: the matching corner of the neighbour across the edge to
    // the next corner, or kNoNeighbour.
    std::vector<uint32_t> adjacency;
    uint32_t triangleCount = 0;

    static constexpr uint32_t kNoNeighbour = 0xFFFFFFFFu;
};

// Whether volume triangle t (corners `tri`) runs into another face of the
// source: the volume triangle it meets, or kNoNeighbour. Triangles marked in
// `ignored` (already dropped, or of t's own component) are no obstacle.
using FQvEVolumeObstacle =
    std::function<uint32_t(uint32_t t, const CQvEVector3* tri, const std::vector<bool>& ignored)>;

// Builds the volume of the source triangles. Skinned sources bridge every
// shared edge; static ones drop components with open edges and leave
// coplanar edges unbridged. With an obstacle test, of two closed components
// that run into each other the smaller is dropped (on a tie the one hit).
void BuildShadowVolumeMesh(const CQvEVector3* positions, uint32_t vertexCount, const uint32_t* indices,
                           const std::vector<SQvEVolumeGroup>& groups, bool skinned, SQvEShadowVolumeMesh& out,
                           const FQvEVolumeObstacle& obstacle = nullptr);

// Per-corner adjacency of triangles stored as three own vertices each.
void ComputeVolumeAdjacency(const std::vector<CQvEVector3>& positions, uint32_t triangleCount,
                            std::vector<uint32_t>& adjacency);

// Adds triangle t's component to `set`; the number of triangles added.
uint32_t FloodVolumeComponent(const std::vector<uint32_t>& adjacency, uint32_t triangleCount, uint32_t t,
                              std::vector<bool>& set);
