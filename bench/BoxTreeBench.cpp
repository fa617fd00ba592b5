// Box-tree build time and query throughput on a 50,000-triangle mesh:
// a rolling terrain of 125 x 200 quads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "scene/trees/QvEBoxTree.h"
#include "scene/trees/QvEBoxTreeScratch.h"

namespace {

struct STerrain
{
    std::vector<CQvEVector3> positions;
    std::vector<uint32_t> indices;

    STerrain()
    {
        const uint32_t nx = 125;
        const uint32_t nz = 200;
        for (uint32_t z = 0; z <= nz; ++z) {
            for (uint32_t x = 0; x <= nx; ++x) {
                const float fx = float(x);
                const float fz = float(z);
                positions.emplace_back(fx, 3.0f * std::sin(fx * 0.11f) * std::cos(fz * 0.07f), fz);
            }
        }
        for (uint32_t z = 0; z < nz; ++z) {
            for (uint32_t x = 0; x < nx; ++x) {
                const uint32_t a = z * (nx + 1) + x;
                const uint32_t b = a + 1;
                const uint32_t c = a + nx + 1;
                const uint32_t d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        }
    }

    void Bind(CQvEBoxTree& tree)
    {
        tree.SetVertices(positions.data(), uint32_t(positions.size()));
        const uint32_t count = uint32_t(indices.size());
        tree.SetIndices(indices.data(), &count);
    }
};

STerrain& Terrain()
{
    static STerrain terrain;
    return terrain;
}

CQvEBoxTree& BuiltTree()
{
    static CQvEBoxTree* tree = [] {
        auto* t = new CQvEBoxTree();
        Terrain().Bind(*t);
        t->Build(true);
        return t;
    }();
    return *tree;
}

void BM_Build(benchmark::State& state)
{
    CQvEBoxTree tree;
    Terrain().Bind(tree);
    for (auto _ : state)
        tree.Build(true);
    state.counters["triangles"] = double(tree.m_uTriangleCount);
    state.counters["nodes"] = double(tree.m_arrNodes.count);
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

void BM_SphereQuery(benchmark::State& state)
{
    CQvEBoxTree& tree = BuiltTree();
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> x(0.0f, 125.0f);
    std::uniform_real_distribution<float> z(0.0f, 200.0f);
    int hits = 0;
    uint64_t candidates = 0;
    for (auto _ : state) {
        CQvEHitInfo hit;
        hit.Init();
        hits += tree.IntersectSphere({x(rng), 2.0f, z(rng)}, 1.5f, hit);
        candidates += CQvEBoxTreeScratch::Get().m_pCurrent->count;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["candidates"] = double(candidates) / double(state.iterations());
    state.counters["hit rate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_SphereQuery)->ThreadRange(1, 4);

void BM_SegmentQuery(benchmark::State& state)
{
    CQvEBoxTree& tree = BuiltTree();
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> x(0.0f, 125.0f);
    std::uniform_real_distribution<float> z(0.0f, 200.0f);
    int hits = 0;
    uint64_t candidates = 0;
    for (auto _ : state) {
        CQvEHitInfo hit;
        hit.Init();
        const float px = x(rng);
        const float pz = z(rng);
        hits += tree.IntersectSegment({px, 20.0f, pz}, {px + 10.0f, -20.0f, pz + 5.0f}, hit);
        candidates += CQvEBoxTreeScratch::Get().m_pCurrent->count;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["candidates"] = double(candidates) / double(state.iterations());
    state.counters["hit rate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_SegmentQuery)->ThreadRange(1, 4);

void BM_OrientedBoxQuery(benchmark::State& state)
{
    CQvEBoxTree& tree = BuiltTree();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(0.0f, 125.0f);
    std::uniform_real_distribution<float> z(0.0f, 200.0f);
    CQvEOrientedBox box;
    const float k = 1.0f / std::sqrt(2.0f);
    box.axis[0] = {CQvEVector3(k, 0, k), 1.0f};
    box.axis[1] = {CQvEVector3(0, 1, 0), 0.5f};
    box.axis[2] = {CQvEVector3(-k, 0, k), 2.0f};
    int hits = 0;
    uint64_t candidates = 0;
    for (auto _ : state) {
        box.center = CQvEVector3(x(rng), 2.5f, z(rng));
        hits += tree.IsIntersectingBox(box);
        candidates += CQvEBoxTreeScratch::Get().m_pCurrent->count;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["candidates"] = double(candidates) / double(state.iterations());
    state.counters["hit rate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_OrientedBoxQuery)->ThreadRange(1, 4);

} // namespace

BENCHMARK_MAIN();
