// One avoidance step of a match's 22 players: two teams in their halves,
// every player running towards a point in the other half.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "match/QvAvoidanceSim.h"

namespace {

void BM_AvoidanceStep22(benchmark::State& state)
{
    CQvAvoidanceSim sim;
    sim.SetBodyDefaults(20.0f, 11, 1.0f, 0.41f, 5.0f, CQvEVector2(0.0f, 0.0f));
    sim.SetTimeStep(1.0f / 60.0f);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> along(5.0f, 50.0f);
    std::uniform_real_distribution<float> across(-30.0f, 30.0f);
    std::vector<CQvEVector2> goals;
    for (int i = 0; i < 22; ++i)
    {
        const float side = i < 11 ? -1.0f : 1.0f;
        sim.AddBody(CQvEVector2(side * along(rng), across(rng)));
        goals.emplace_back(-side * along(rng), across(rng));
    }
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < 22; ++i)
        {
            CQvEVector2 wish = goals[i] - sim.GetBodyPosition(i);
            const float length = wish.Length();
            if (length > 5.0f)
                wish *= 5.0f / length;
            sim.SetBodyPreferredVelocity(i, wish);
        }
        sim.Step();
    }
    benchmark::DoNotOptimize(sim.GetBodyPosition(0));
}
BENCHMARK(BM_AvoidanceStep22)->Unit(benchmark::kMicrosecond);

} // namespace
