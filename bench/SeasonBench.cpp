// One whole season of the sample world through the day loop, with no
// manager: CPU time per simulated match (every day's and week's updates
// included) and the peak memory. Goals: at most 0.2 ms of CPU per match and
// under one second for the season. Run from the source folder (or set
// QV_GAME_DIR to the sample world). The scripts are loaded as the game loads
// them; QV_SIN_SCRIPTS=1 runs the game's core without them (no script host:
// statistics read as zero), to tell the two costs apart.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SampleWorld.h"
#include "platform/Heap.h"
#include "Lua/QvnLua.h"
#include "Lua/QvnStats.h"
#include "core/QvECrc32.h"
#include "core/QvEFileManager.h"
#include "core/QvEGlobals.h"
#include "core/QvEProfiler.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "game/QvnMain.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "competitions/base/QvnCompeticion.h"
#include "matchsim/QvnPartido.h"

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

// The script host as the game's start makes it; true when made here (its
// scripts are then still to load).
bool CrearHostScripts()
{
    if (g_pLuaVM)
        return false;
    g_pLuaVM = new CQvnLua;
    g_pLuaVM->Init("scripts");
    CLuaVM::RegisterExposedFunctions();
    return true;
}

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

void BM_TemporadaCompleta(benchmark::State& state)
{
    // As the game's own start does.
    plat::PrepareHeap();
    const std::string home = (std::filesystem::temp_directory_path() / "qvendo-bench-home").string();
    std::filesystem::create_directories(home + "/Documents");
    setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
    const std::string game = CarpetaJuego();
    if (!HayMundo(game))
        return SinMundo(state);
    ReadTranslateTable((game + "/text/TranslateTable.esp").c_str());
    CQvEFileManager::PushDirectory(game.c_str());
    if (!g_pEventManager)
        CQvEventManager::Init();
    // The scripts, as the game's start loads them: statistics, traits and
    // logs live there, and every match and week calls into them.
    if (!std::getenv("QV_SIN_SCRIPTS"))
        CrearHostScripts();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto* main = new CQvnMain;
        g_pQvnMain = main;
        main->LoadGlobalVars();
        if (g_pLuaVM)
            g_pLuaVM->LoadScripts("", false);
        main->m_tCompeticiones.CreateCompeticiones();
        // Both generators from one seed (the main object seeds the CRT-style
        // one from the clock), so every run plays the same season.
        g_RandomState = 2012;
        QvSRand(2012);
        main->StartNewGame();
        // The game seeds its other generator from the clock: fixed here so
        // runs can be compared.
        g_RandomState = 2012;
        QvSRand(2012);
        if (g_pProfiler)
            g_pProfiler->Reset();
        state.ResumeTiming();
        const double cpu0 = CpuSeconds();
        // Every screen the loop asks for is left at once; the season's end
        // screen ends the run.
        for (int guard = 0; guard < 100000; ++guard)
        {
            main->m_sNextScreen.Clear();
            main->RunDayLoop();
            if (main->m_sNextScreen == "Scr_FinalTemporada")
                break;
        }
        const double cpu = CpuSeconds() - cpu0;
        state.PauseTiming();
        int played = 0;
        // A fingerprint of every result and scorer: a change that should
        // leave the season as it was must leave this number too.
        uint32_t huella = 2166136261u;
        auto mezclar = [&huella](int64_t v) { Mezclar(huella, v); };
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        {
            const CQvnPartido* p = CQvnPartido::Get(i);
            if (!p || p->GetEstado() != 5)
                continue;
            ++played;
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
        std::fprintf(stderr, "season fingerprint %u detail %u matches %d\n", huella, detalle, played);
        // What a fan sees of the league matches.
        int liga = 0, goles = 0, local = 0, empate = 0, visitante = 0, ceros = 0;
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        {
            const CQvnPartido* p = CQvnPartido::Get(i);
            if (!p || p->GetEstado() != 5 || p->GetPairingId() >= 0)
                continue;
            const CQvnCompeticion* c = main->m_tCompeticiones.GetCompeticion(p->GetCompeticion().c_str());
            if (!c || c->m_eTipo != 1)
                continue;
            const int32_t h = p->GetGoles(true), a = p->GetGoles(false);
            ++liga;
            goles += h + a;
            local += h > a;
            empate += h == a;
            visitante += h < a;
            ceros += h == 0 && a == 0;
        }
        if (liga > 0)
            std::fprintf(stderr,
                         "league matches %d: %.2f goals a match, home %.1f%% draw %.1f%% away %.1f%%, 0-0 %.1f%%\n",
                         liga, static_cast<double>(goles) / liga, 100.0 * local / liga, 100.0 * empate / liga,
                         100.0 * visitante / liga, 100.0 * ceros / liga);
        state.counters["matches"] = played;
        state.counters["fingerprint"] = huella;
        state.counters["cpu_ms_per_match"] = played ? cpu * 1000.0 / played : 0.0;
        state.counters["season_cpu_s"] = cpu;
        if (g_pProfiler)
            MostrarAmbitos(&g_pProfiler->root, cpu, 0);
        delete main;
        g_pQvnMain = nullptr;
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    CQvEFileManager::PopDirectory();
}
BENCHMARK(BM_TemporadaCompleta)->Unit(benchmark::kMillisecond)->Iterations(1);

// One statistic added through the scripts, as every match does some 300
// times: on one object (its data in the cache) and across 30,000 (as a
// season's footballers and clubs are).
void BM_LlamadaScript(benchmark::State& state)
{
    if (!HayMundo(CarpetaJuego()))
        return SinMundo(state);
    CQvEFileManager::PushDirectory(CarpetaJuego().c_str());
    if (CrearHostScripts())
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
    CQvEFileManager::PopDirectory();
}
BENCHMARK(BM_LlamadaScript)->Arg(1)->Arg(30000);
} // namespace
