// A whole headless 3-D match at speed 4 with the worker pool on: the
// real-time factor (seconds of play on the match clock per second of the
// process's CPU, every thread counted) and the cost of each phase of the
// match frame. Goal: 100 times real time per core, so a match's 600 s of
// play in under 6 s of CPU.
//
// The match is the one the whole-match tests play: in the game's folder, with
// its start scene, so the ball and the players' animated models take part.
// The match leaves for the half-time screen after the first half; here the
// second half starts at once, as that screen's button would start it.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>

#include "MatchRig.h"
#include "match/QvMatchPhaseTimes.h"

namespace {

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

const char* const kPhaseNames[QV_PHASE_COUNT] = {"ball", "players", "trees",    "animation", "jobs_wait",
                                                 "post", "pitch",   "messages", "avoidance", "frame"};

struct SPartido
{
    double play = 0.0;
    int32_t periods = 0;
    int64_t frames = 0;
    int32_t minute = 0;
};

// Plays both halves; the play time is the clock's at each half's end.
SPartido JugarPartido(CMatchRig& rig)
{
    SPartido out;
    constexpr int64_t kFrameLimit = 60 * 60 * 30; // half an hour of rendered frames per half
    for (int32_t period = 0; period < 2; ++period)
    {
        rig.m_tSim.m_iPeriod = period;
        if (!rig.Start())
            break;
        float clock = 0.0f;
        for (int64_t f = 0; f < kFrameLimit; ++f)
        {
            if (g_pQvMatchGameState && g_pQvMatchGameState->m_iSpeed != 4 &&
                g_pQvMatchGameState->GetSM()->m_pCurrent != g_pQvPostPlayingGameState)
                g_pQvMatchGameState->m_iSpeed = 4;
            rig.m_tSim.Update(CMatchRig::kFrame);
            ++out.frames;
            if (g_pMatchClock)
            {
                clock = g_pMatchClock->GetTime();
                out.minute = g_pMatchClock->m_iMinute;
            }
            if (!g_pQvMainGameState || g_pQvMainGameState->GetSM()->m_pCurrent == g_pQvUnloadGameState)
                break;
        }
        out.play += clock;
        ++out.periods;
        rig.m_tSim.Update(CMatchRig::kFrame);
        rig.m_tSim.Shutdown();
    }
    return out;
}

void BM_PartidoCompleto(benchmark::State& state)
{
    SQvMatchPhaseTimes times;
    SPartido last;
    double cpu = 0.0;
    int64_t matches = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto rig = std::make_unique<CMatchRig>(true);
        if (!rig->m_bSceneRead)
        {
            state.ResumeTiming();
            state.SkipWithError("the game's start scene or its positioning could not be read");
            return;
        }
        g_pMatchPhaseTimes = &times;
        state.ResumeTiming();
        const double start = CpuSeconds();
        last = JugarPartido(*rig);
        cpu += CpuSeconds() - start;
        state.PauseTiming();
        g_pMatchPhaseTimes = nullptr;
        rig.reset();
        ++matches;
        state.ResumeTiming();
    }
    const double play = last.play * static_cast<double>(matches);
    state.counters["play_s"] = last.play;
    state.counters["periods"] = last.periods;
    state.counters["minute"] = last.minute;
    state.counters["cpu_s"] = cpu / static_cast<double>(matches);
    state.counters["realtime_x"] = cpu > 0.0 ? play / cpu : 0.0;
    const double frames = static_cast<double>(times.m_aCalls[QV_PHASE_FRAME].load());
    for (int32_t i = 0; i < QV_PHASE_COUNT; ++i)
    {
        const double ns = static_cast<double>(times.m_aNanoseconds[i].load());
        state.counters[std::string(kPhaseNames[i]) + "_us"] = frames > 0.0 ? ns / frames / 1000.0 : 0.0;
    }
    std::fprintf(stderr, "match frames %.0f, play %.1f s, CPU %.2f s a match, %.1f times real time\n",
                 frames / static_cast<double>(matches), last.play, cpu / static_cast<double>(matches),
                 cpu > 0.0 ? play / cpu : 0.0);
}
BENCHMARK(BM_PartidoCompleto)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
