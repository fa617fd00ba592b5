// The players' trees: building the 22 trees of two line-ups, and one tick of
// all 22 on a headless match in play (the tick each frame's tree jobs run,
// here one after the other on this thread). Both report microseconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "MatchRig.h"
#include "bt/Parallel.h"

namespace {

// The behaviour types of the 22 players of the rig's match.
std::vector<int32_t> LineUpTypes()
{
    CMatchRig rig;
    std::vector<int32_t> types;
    if (!rig.Start())
        return types;
    for (CQvSoccerPlayer* p : rig.Players())
        types.push_back(GetBehaviourTypeForDemarcacion(static_cast<uint32_t>(p->m_iDemarcacion)));
    return types;
}

size_t CountNodes(const myBT::TreeNode<CQvSoccerPlayer>* node)
{
    size_t n = 1;
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
        n += CountNodes(node->GetChild(i));
    return n;
}

void BM_ConstruirArboles22(benchmark::State& state)
{
    const std::vector<int32_t> types = LineUpTypes();
    if (types.size() != 22)
    {
        state.SkipWithError("the match did not start with 22 players");
        return;
    }
    size_t nodes = 0;
    size_t empty = 0;
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<myBT::Parallel<CQvSoccerPlayer>>> roots;
        roots.reserve(types.size());
        for (int32_t type : types)
        {
            roots.push_back(std::make_unique<myBT::Parallel<CQvSoccerPlayer>>(nullptr, "root", 0, 0, 3));
            BuildTreeForType(type, roots.back().get());
        }
        benchmark::DoNotOptimize(roots.data());
        state.PauseTiming();
        nodes = empty = 0;
        for (auto& root : roots)
        {
            nodes += CountNodes(root.get()) - 1;
            empty += root->GetChildCount() == 0 ? 1 : 0;
            root->DeleteChildren();
        }
        roots.clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    // Players whose position has no tree yet.
    state.counters["empty"] = static_cast<double>(empty);
}
BENCHMARK(BM_ConstruirArboles22)->Unit(benchmark::kMicrosecond);

void BM_TickArboles22(benchmark::State& state)
{
    CMatchRig rig;
    if (!rig.Start() || !rig.RunUntilPlaying(60 * 60))
    {
        state.SkipWithError("the match did not reach play");
        return;
    }
    std::vector<CQvSoccerPlayer*> players = rig.Players();
    int32_t withTree = 0;
    for (CQvSoccerPlayer* p : players)
        withTree += p->HasBehaviour() ? 1 : 0;
    double visitados = 0.0;
    int64_t ticks = 0;
    for (auto _ : state)
    {
        // The match moves on a frame between ticks, untimed.
        state.PauseTiming();
        rig.m_tSim.Update(CMatchRig::kFrame);
        players = rig.Players();
        std::vector<size_t> antes;
        for (CQvSoccerPlayer* p : players)
            antes.push_back(p->m_arrVisitedNodes.size());
        state.ResumeTiming();
        for (CQvSoccerPlayer* p : players)
            if (p->HasBehaviour())
                p->TickBehaviour(CMatchRig::kFrame);
        state.PauseTiming();
        for (size_t i = 0; i < players.size(); ++i)
            visitados += static_cast<double>(players[i]->m_arrVisitedNodes.size() - antes[i]);
        ++ticks;
        state.ResumeTiming();
    }
    // The nodes the 22 ticks reached below selectors, assertions and parallels.
    state.counters["visited"] = ticks ? visitados / static_cast<double>(ticks) : 0.0;
    state.counters["trees"] = withTree;
    state.counters["in_play"] = CMatchRig::Playing() ? 1 : 0;
}
BENCHMARK(BM_TickArboles22)->Unit(benchmark::kMicrosecond);

} // namespace
