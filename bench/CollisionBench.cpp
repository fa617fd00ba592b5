// Segment queries per second against a stadium-sized mesh: a 110 x 75 m
// pitch in 1 m cells and an oval bowl of stands round it, about 40,000
// triangles over 200 x 160 m. The segments run from seats high in the stands
// to points of the pitch, as the replay camera's lines of sight and the
// mouse's picks do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "scene/QvE3DObject.h"
#include "scene/trees/QvEGeometryTree.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "scene/QvEScene.h"

namespace {

struct SStadium
{
    CQvE3DObject object;
    CQvEBallTree balls;
    std::vector<SSegment3D> segments;

    SStadium()
    {
        CQvEModel::CreateCache();
        object.SetModel(CQvEModel::Load("", "MOD_BenchStadium"));
        CQvEModelResource& res = *object.m_tModel.GetResource();
        CQvESubModel& mesh = res.m_tMesh;
        mesh.Clear();
        auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
            for (uint32_t i : {a, b, c, a, c, d})
                mesh.m_arrIndices.Append(i);
        };
        // The pitch, facing up.
        const uint32_t nx = 110, nz = 75;
        for (uint32_t z = 0; z <= nz; ++z)
            for (uint32_t x = 0; x <= nx; ++x)
                mesh.m_arrPositions.Append(CQvEVector3(float(x) - 55.0f, 0.0f, float(z) - 37.5f));
        for (uint32_t z = 0; z < nz; ++z)
            for (uint32_t x = 0; x < nx; ++x)
            {
                const uint32_t a = z * (nx + 1) + x;
                quad(a, a + nx + 1, a + nx + 2, a + 1);
            }
        // The stands: rows rising outwards round the pitch, facing it.
        const uint32_t around = 360, rows = 40;
        const uint32_t first = mesh.m_arrPositions.count;
        for (uint32_t r = 0; r <= rows; ++r)
            for (uint32_t k = 0; k < around; ++k)
            {
                const float angle = 6.2831853f * float(k) / float(around);
                const float reach = 1.0f + 0.6f * float(r) / float(rows);
                mesh.m_arrPositions.Append(
                    CQvEVector3(62.0f * reach * std::cos(angle), 0.75f * float(r), 45.0f * reach * std::sin(angle)));
            }
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t k = 0; k < around; ++k)
            {
                const uint32_t a = first + r * around + k;
                const uint32_t b = first + r * around + (k + 1) % around;
                quad(a, b, b + around, a + around);
            }
        res.ComputeBounds();
        const CQvEVector3* positions = &mesh.m_arrPositions[0];
        balls.BuildFromMesh(positions, mesh.m_arrPositions.count, &mesh.m_arrIndices[0], mesh.m_arrIndices.count / 3);
        balls.SetOwner(&object);

        std::mt19937 rng(11);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < 4096; ++i)
        {
            const float angle = 6.2831853f * unit(rng);
            const CQvEVector3 seat(75.0f * std::cos(angle), 20.0f + 10.0f * unit(rng), 55.0f * std::sin(angle));
            const CQvEVector3 spot(110.0f * unit(rng) - 55.0f, 0.0f, 75.0f * unit(rng) - 37.5f);
            // On past the spot, as a pick ray does.
            segments.emplace_back(seat, seat + (spot - seat) * 1.5f);
        }
    }
};

SStadium& Stadium()
{
    static SStadium stadium;
    return stadium;
}

// Through the scene's object test: the stadium's box tree.
void BM_StadiumSegmentQuery(benchmark::State& state)
{
    SStadium& stadium = Stadium();
    TQvEDArray<CQvE3DObject*> objects;
    objects.Append(&stadium.object);
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        CQvEHitInfo hit;
        hit.Init();
        hits += CQvEScene::TestObjectsAgainstSegment(objects, stadium.segments[i++ & 4095], hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_StadiumSegmentQuery);

// The same segments through a ball tree over the stadium, with face detail.
void BM_StadiumBallTreeSegmentQuery(benchmark::State& state)
{
    SStadium& stadium = Stadium();
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        const SSegment3D& s = stadium.segments[i++ & 4095];
        CQvEHitInfo hit;
        hit.InitWithFlags(QV_HIT_CULLING | QV_HIT_NEAREST | QV_HIT_FACE);
        hits += stadium.balls.IntersectSegment(s.a, s.b, hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_StadiumBallTreeSegmentQuery);

} // namespace
