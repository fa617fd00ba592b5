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
// QV_BENCH_WORKERS=n gives the pool n workers instead of the processor rule
// (0 runs every job on the main thread at its submission).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "MatchRig.h"
#include "core/QvEThreadPool.h"
#include "match/ball/QvBall.h"
#include "match/states/QvMatchPhaseTimes.h"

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
    // FNV-1a over the ball's and every player's place after each frame.
    uint64_t fingerprint = 0xcbf29ce484222325ull;
};

void Mix(uint64_t& hash, const void* bytes, size_t size)
{
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ b[i]) * 0x100000001b3ull;
}

void MixVector(uint64_t& hash, const CQvEVector3& v)
{
    const float xyz[3] = {v.x, v.y, v.z};
    Mix(hash, xyz, sizeof(xyz));
}

void MixFrame(uint64_t& hash, const CMatchRig& rig)
{
    if (rig.m_tSim.m_pBall)
        MixVector(hash, rig.m_tSim.m_pBall->GetPosition());
    for (CQvSoccerPlayer* p : rig.Players())
        MixVector(hash, p->GetPosition());
}

// Plays both halves; the play time is the clock's at each half's end.
SPartido JugarPartido(CMatchRig& rig, bool fingerprint)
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
            if (fingerprint)
                MixFrame(out.fingerprint, rig);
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
        if (const char* w = std::getenv("QV_BENCH_WORKERS"))
            rig->m_tSim.m_tThreadPool.Start(static_cast<uint32_t>(std::atoi(w)), true);
        state.ResumeTiming();
        const double start = CpuSeconds();
        last = JugarPartido(*rig, false);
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
        state.counters[std::string(kPhaseNames[i]) + "_us"] = frames > 0.0 ? times.Seconds(i) / frames * 1e6 : 0.0;
    }
    std::fprintf(stderr, "match frames %.0f, play %.1f s, CPU %.2f s a match, %.1f times real time\n",
                 frames / static_cast<double>(matches), last.play, cpu / static_cast<double>(matches),
                 cpu > 0.0 ? play / cpu : 0.0);
}
BENCHMARK(BM_PartidoCompleto)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The same match with the jobs run one after another, for its fingerprint:
// a change that only makes the match faster leaves the printed value alone.
void BM_HuellaPartidoEnSerie(benchmark::State& state)
{
    const bool pool = g_bThreadPoolEnabled;
    SPartido last;
    for (auto _ : state)
    {
        auto rig = std::make_unique<CMatchRig>(true);
        if (!rig->m_bSceneRead)
        {
            state.SkipWithError("the game's start scene or its positioning could not be read");
            break;
        }
        g_bThreadPoolEnabled = false;
        last = JugarPartido(*rig, true);
        g_bThreadPoolEnabled = pool;
    }
    g_bThreadPoolEnabled = pool;
    state.counters["play_s"] = last.play;
    state.counters["frames"] = static_cast<double>(last.frames);
    std::fprintf(stderr, "serial match: frames %lld, play %.3f s, minute %d, fingerprint %016llx\n",
                 static_cast<long long>(last.frames), last.play, last.minute,
                 static_cast<unsigned long long>(last.fingerprint));
}
BENCHMARK(BM_HuellaPartidoEnSerie)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
