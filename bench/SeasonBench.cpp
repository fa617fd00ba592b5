// One whole season of the sample world through the day loop, with no
// manager: CPU time per simulated match (every day's and week's updates
// included) and the peak memory. Goals: at most 0.2 ms of CPU per match and
// under one second for the season. Run from the source folder (or set
// QV_GAME_DIR to the sample world).
//
// The season is played in pairs, alternately without scripts (the game's
// core alone: no script host, statistics read as zero) and with them loaded
// as the game loads them, so that both see the same load on the machine:
// the scripted season's CPU is reported as a ratio of the core's (goal: at
// most 1.5), with the calls into the scripts per season and their mean cost
// (the CPU the scripts add, per call). QV_PARES sets the number of pairs
// (3); QV_SIN_SCRIPTS=1 plays only the core's seasons, QV_SOLO_SCRIPTS=1
// only the scripted ones (for the peak memory of each kind).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua.h"
#include "Lua/QvnLua2JObject.h"
#include "Lua/QvnStats.h"
#include "SampleWorld.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvECrc32.h"
#include "core/files/QvEFileManager.h"
#include "core/QvEGlobals.h"
#include "core/QvEProfiler.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "game/QvnMain.h"
#include "matchsim/QvnPartido.h"
#include "platform/Heap.h"

namespace {
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// FNV-1a over the value's eight bytes, low first.
void Mezclar(uint32_t& huella, int64_t v)
{
    for (int b = 0; b < 8; ++b)
        huella = (huella ^ static_cast<uint32_t>((v >> (8 * b)) & 0xff)) * 16777619u;
}

// The profiler's scopes of the season, heaviest first among siblings, down
// to 1% of the season.

void MostrarAmbitos(const CQvEProfileNode* node, double season, int depth)
{
    std::vector<const CQvEProfileNode*> hijos;
    for (const CQvEProfileNode* c = node->child; c; c = c->next)
        hijos.push_back(c);
    std::sort(hijos.begin(), hijos.end(), [](auto* a, auto* b) { return a->total > b->total; });
    for (const CQvEProfileNode* c : hijos)
    {
        if (c->total < 0.01 * season)
            continue;
        std::fprintf(stderr, "%*s%-*s %9d calls %7.3f s %5.1f%%\n", 2 * depth, "", 60 - 2 * depth, c->name, c->calls,
                     c->total, 100.0 * c->total / season);
        MostrarAmbitos(c, season, depth + 1);
    }
}

struct STemporada
{
    double cpu = 0.0;
    int played = 0;
    uint32_t huella = 0;
    uint32_t detalle = 0;
    uint64_t llamadas = 0;
    uint64_t omitidas = 0;
};

// One season from a new game; with scripts, a new script host loaded as the
// game's start loads it, closed at the end.
STemporada JugarTemporada(bool scripts, bool ambitos)
{
    STemporada t;
    if (scripts)
        CrearHostScripts();
    CQvnMain* main = CrearMain();
    EmpezarPartida(main);
    if (g_pProfiler)
        g_pProfiler->Reset();
    const uint64_t llamadas0 = CQvnScriptCall::s_uRun;
    const uint64_t omitidas0 = CQvnScriptCall::s_uSkipped;
    const double cpu0 = CpuSeconds();
    JugarHasta(main);
    t.cpu = CpuSeconds() - cpu0;
    t.llamadas = CQvnScriptCall::s_uRun - llamadas0;
    t.omitidas = CQvnScriptCall::s_uSkipped - omitidas0;
    // A fingerprint of every result and scorer: a change that should
    // leave the season as it was must leave this number too.
    uint32_t huella = 2166136261u;
    auto mezclar = [&huella](int64_t v) { Mezclar(huella, v); };
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
    {
        const CQvnPartido* p = CQvnPartido::Get(i);
        if (!p || p->GetEstado() != 5)
            continue;
        ++t.played;
        mezclar(i);
        for (bool local : {true, false})
        {
            mezclar(p->GetGoles(local));
            mezclar(p->GetGolesPenalties(local));
            for (const SEventoPartido& e : p->GetGoleadores(local))
                mezclar(e.jugador ? e.jugador->m_uId : 0), mezclar(e.minuto);
        }
    }
    // Every club's squad and its footballers' contracts, attributes
    // and injuries at the end: the weekly updates and the market must
    // leave these as they were too.
    uint32_t detalle = 2166136261u;
    auto mezclarDetalle = [&detalle](int64_t v) { Mezclar(detalle, v); };
    std::vector<std::pair<int32_t, CQvnEquipo*>> clubes(main->m_mapEquipos.begin(), main->m_mapEquipos.end());
    clubes.emplace_back(0, main->m_pEquipoLibres);
    for (const auto& [id, club] : clubes)
    {
        if (!club)
            continue;
        mezclarDetalle(id);
        for (CQvnJugador* j : club->m_arrJugadores)
        {
            mezclarDetalle(j->m_uId);
            mezclarDetalle(j->m_iFicha);
            mezclarDetalle(j->m_iRescision);
            mezclarDetalle(j->m_bTransferible);
            mezclarDetalle(j->GetDiasLesionado());
            for (const SParametro& p : j->m_aParametros)
                mezclarDetalle(p.act), mezclarDetalle(p.mod), mezclarDetalle(p.semanas);
        }
    }
    t.huella = huella;
    t.detalle = detalle;
    std::fprintf(stderr, "%-13s season fingerprint %u detail %u matches %d cpu %.3f s",
                 scripts ? "with scripts" : "core alone", huella, detalle, t.played, t.cpu);
    if (scripts)
        std::fprintf(stderr, " calls %llu (%llu empty ones skipped)", static_cast<unsigned long long>(t.llamadas),
                     static_cast<unsigned long long>(t.omitidas));
    std::fprintf(stderr, "\n");
    if (ambitos && g_pProfiler)
        MostrarAmbitos(&g_pProfiler->root, t.cpu, 0);
    CerrarMain(main);
    if (scripts)
        CerrarHostScripts();
    return t;
}

// The season in a child process: every season starts from the same state
// of this one (seasons played one after another in one process get slower
// as its heap ages), and the child's peak memory is that season's alone.
STemporada JugarTemporadaAparte(bool scripts, bool ambitos, double* picoMb)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        return JugarTemporada(scripts, ambitos);
    std::fflush(nullptr);
    const pid_t hijo = fork();
    if (hijo == 0)
    {
        close(tubo[0]);
        STemporada t = JugarTemporada(scripts, ambitos);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double pico = static_cast<double>(usage.ru_maxrss) / 1024.0;
        const bool escrito = write(tubo[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t) &&
                             write(tubo[1], &pico, sizeof pico) == static_cast<ssize_t>(sizeof pico);
        std::fflush(nullptr);
        SalirHijo(escrito ? 0 : 1);
    }
    close(tubo[1]);
    STemporada t;
    double pico = 0.0;
    const bool leido = hijo > 0 && read(tubo[0], &t, sizeof t) == static_cast<ssize_t>(sizeof t) &&
                       read(tubo[0], &pico, sizeof pico) == static_cast<ssize_t>(sizeof pico);
    close(tubo[0]);
    if (hijo > 0)
        waitpid(hijo, nullptr, 0);
    if (!leido)
        return STemporada{};
    *picoMb = std::max(*picoMb, pico);
    return t;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

void BM_TemporadaCompleta(benchmark::State& state)
{
    // As the game's own start does.
    plat::PrepareHeap();
    if (!AbrirMundo())
        return SinMundo(state);
    const bool soloNucleo = std::getenv("QV_SIN_SCRIPTS") != nullptr;
    const bool soloScripts = !soloNucleo && std::getenv("QV_SOLO_SCRIPTS") != nullptr;
    const int pares = std::max(1, std::getenv("QV_PARES") ? std::atoi(std::getenv("QV_PARES")) : 3);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<double> nucleo, conScripts, razones, ns;
        STemporada ultima;
        int partidosNucleo = 0;
        double picoNucleo = 0.0, picoScripts = 0.0;
        for (int par = 0; par < pares; ++par)
        {
            STemporada a;
            if (!soloScripts)
            {
                a = JugarTemporadaAparte(false, par == 0, &picoNucleo);
                nucleo.push_back(a.cpu);
                partidosNucleo = a.played;
                ultima = a;
            }
            if (soloNucleo)
                continue;
            const STemporada b = JugarTemporadaAparte(true, par == 0, &picoScripts);
            conScripts.push_back(b.cpu);
            ultima = b;
            if (soloScripts)
                continue;
            razones.push_back(b.cpu / a.cpu);
            if (b.llamadas)
                ns.push_back((b.cpu - a.cpu) * 1e9 / static_cast<double>(b.llamadas));
        }
        state.counters["matches"] = ultima.played;
        state.counters["core_cpu_s"] = Mediana(nucleo);
        state.counters["core_peak_rss_mb"] = picoNucleo;
        state.counters["core_ms_per_match"] = partidosNucleo ? Mediana(nucleo) * 1000.0 / partidosNucleo : 0.0;
        if (!soloNucleo)
        {
            state.counters["scripts_cpu_s"] = Mediana(conScripts);
            state.counters["scripts_peak_rss_mb"] = picoScripts;
            state.counters["scripts_ms_per_match"] = ultima.played ? Mediana(conScripts) * 1000.0 / ultima.played : 0.0;
            state.counters["calls"] = static_cast<double>(ultima.llamadas);
        }
        if (!razones.empty())
        {
            state.counters["ratio"] = Mediana(razones);
            state.counters["ns_per_call"] = Mediana(ns);
        }
        std::fprintf(stderr, "ratios:");
        for (double r : razones)
            std::fprintf(stderr, " %.2f", r);
        std::fprintf(stderr, "\n");
        state.ResumeTiming();
    }
    CerrarMundo();
}
BENCHMARK(BM_TemporadaCompleta)->Unit(benchmark::kMillisecond)->Iterations(1);

// One statistic added through the scripts, as every match does some 300
// times: on one object (its data in the cache) and across 30,000 (as a
// season's footballers and clubs are).
void BM_LlamadaScript(benchmark::State& state)
{
    if (!AbrirMundo())
        return SinMundo(state);
    CrearHostScripts();
    g_pLuaVM->LoadScripts("", false);
    std::vector<std::unique_ptr<CQvnStats>> objetos;
    for (int64_t i = 0; i < state.range(0); ++i)
        objetos.push_back(std::make_unique<CQvnStats>());
    size_t k = 0;
    for (auto _ : state)
    {
        objetos[k]->Add("PartidosJugados", 1);
        k = (k + 7919) % objetos.size();
    }
    objetos.clear();
    CerrarHostScripts();
    CerrarMundo();
}
BENCHMARK(BM_LlamadaScript)->Arg(1)->Arg(30000);

// One bound call from the scripts: a date's method, as the scripts ask the
// program's objects, 1,000 to a call of the script that asks.
void BM_LlamadaEnlazada(benchmark::State& state)
{
    if (!AbrirMundo())
        return SinMundo(state);
    CrearHostScripts();
    g_pLuaVM->LoadScripts("", false);
    LuaRunString("function BenchEnlazada(n) local d = Date.New(5, 4, 2013) local s = 0 "
                 "for i = 1, n do s = s + d:ToDayNumber() end return s end");
    constexpr int kLlamadas = 1000;
    for (auto _ : state)
    {
        CQvnScriptCall call(LuaGetGlobal("BenchEnlazada"));
        call.PushInteger(kLlamadas);
        benchmark::DoNotOptimize(call.Run());
    }
    state.counters["per_bound_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLlamadas,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    CerrarHostScripts();
    CerrarMundo();
}
BENCHMARK(BM_LlamadaEnlazada);
} // namespace
