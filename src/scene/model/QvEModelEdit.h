#pragma once
// Normal and adjacency helpers over mesh arrays; vertices are one point when
// their positions are exactly equal.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEVector3Array.h"

class CQvEArrayBit;
class CQvESubModel;
struct CQvESubModelTri;

// Scratch record of the normal computation: a position's rank and a face normal.
struct QvECMVert
{
    uint32_t key;
    CQvEVector3 n;
};

// Position order: x, then y, then z; equal means all three exactly equal.
inline bool PositionLess(const CQvEVector3& a, const CQvEVector3& b)
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

// Normals of the vertices from `firstVertex` on; with `weld`, vertices at one
// position share their faces.
void ComputeSmoothNormals(CQvEVector3Array& normals, const CQvEVector3Array& positions,
                          const TQvEDArray<uint32_t>& indices, uint32_t firstVertex, bool weld);
// Coincident vertices of the two meshes get the average of their normals.
void AverageSeamNormals(CQvESubModel& a, CQvESubModel& b);
// Marks the triangles connected to `start`; the number newly marked.
uint32_t FloodFillTriangles(const TQvEDArray<CQvESubModelTri>& adjacency, uint32_t start, CQvEArrayBit& marks);
