#pragma once
// Meshes for box-tree tests: arrays the tree borrows, kept alive here.
#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "core/math/QvEMath.h"
#include "scene/trees/QvEBoxTree.h"

struct STestMesh
{
    std::vector<CQvEVector3> positions;
    std::vector<uint32_t> indices;

    void AddTriangle(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c)
    {
        for (const CQvEVector3* p : {&a, &b, &c})
        {
            indices.push_back(static_cast<uint32_t>(positions.size()));
            positions.push_back(*p);
        }
    }

    void Bind(CQvEBoxTree& tree)
    {
        tree.SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        const uint32_t count = static_cast<uint32_t>(indices.size());
        tree.SetIndices(indices.data(), &count);
    }
};

// The unit cube [0, 1]^3, two triangles per face; the first two lie in x = 0.
inline STestMesh CubeMesh()
{
    STestMesh m;
    const CQvEVector3 p[8] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    m.positions.assign(p, p + 8);
    const uint32_t quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& q : quads)
    {
        m.indices.insert(m.indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
    return m;
}

// Triangles of random size and orientation scattered through a box.
inline STestMesh RandomSoup(uint32_t seed, uint32_t count, float extent, float size)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> where(0.0f, extent);
    std::uniform_real_distribution<float> offset(-size, size);
    STestMesh m;
    for (uint32_t i = 0; i < count; ++i)
    {
        const CQvEVector3 c(where(rng), where(rng), where(rng));
        m.AddTriangle(c + CQvEVector3(offset(rng), offset(rng), offset(rng)),
                      c + CQvEVector3(offset(rng), offset(rng), offset(rng)),
                      c + CQvEVector3(offset(rng), offset(rng), offset(rng)));
    }
    return m;
}

inline bool SameNodes(const CQvEBoxTree& a, const CQvEBoxTree& b)
{
    if (a.m_arrNodes.count != b.m_arrNodes.count)
        return false;
    for (uint32_t i = 0; i < a.m_arrNodes.count; ++i)
    {
        const CQvEBoxTreeNode& x = a.m_arrNodes[i];
        const CQvEBoxTreeNode& y = b.m_arrNodes[i];
        if (x.m_iChild != y.m_iChild || x.m_sAxis != y.m_sAxis ||
            std::bit_cast<uint32_t>(x.m_fCut) != std::bit_cast<uint32_t>(y.m_fCut) ||
            std::vector<uint32_t>(x.m_arrFaces.begin(), x.m_arrFaces.end()) !=
                std::vector<uint32_t>(y.m_arrFaces.begin(), y.m_arrFaces.end()))
            return false;
    }
    return true;
}
