// Saving and loading a whole game on the sample world (every club, squad,
// competition and the first season's calendar). Goal: under one second each.
// Run from the source folder (or set QV_GAME_DIR to the sample world).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "SampleWorld.h"
#include "club/QvnEquipo.h"
#include "core/QvEFileManager.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"

namespace {
struct SWorld
{
    SWorld()
    {
        const std::string home = (std::filesystem::temp_directory_path() / "qvendo-bench-home").string();
        std::filesystem::create_directories(home + "/Documents");
        setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
        // Run from the source folder, or name the sample world's folder.
        const std::string game = CarpetaJuego();
        if (!HayMundo(game))
            return;
        ReadTranslateTable((game + "/text/TranslateTable.esp").c_str());
        CQvEFileManager::PushDirectory(game.c_str());
        g_pQvnMain = &main;
        main.LoadGlobalVars();
        main.m_tCompeticiones.CreateCompeticiones();
        main.NuevaPartida();
        if (!main.GetEquipo(1001))
            return;
        auto* user = new CQvnUser();
        user->m_sName = "Bench";
        user->SetEquipo(main.GetEquipo(1001));
        main.GetEquipo(1001)->SetUserManaged();
        main.m_vecUsers.push_back(user);
        main.m_tCalendario.CreateCalendario(2012);
        main.m_tCompeticiones.InitTemporada(2012);
        record.sPath = main.GetUserFolder(true) + CQvEString("bench.sav");
        ok = true;
    }
    CQvnMain main;
    bool ok = false;
    CQvnMain::SSavegameData record;
};

SWorld* World(benchmark::State& state)
{
    static SWorld world;
    if (world.ok)
        return &world;
    SinMundo(state);
    return nullptr;
}

void BM_SavePartida(benchmark::State& state)
{
    SWorld* w = World(state);
    if (!w)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(w->main.SavePartida("bench", "benchmark"));
}
BENCHMARK(BM_SavePartida)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadPartida(benchmark::State& state)
{
    SWorld* w = World(state);
    if (!w)
        return;
    w->main.SavePartida("bench", "benchmark");
    for (auto _ : state)
        benchmark::DoNotOptimize(w->main.LoadPartida(w->record));
}
BENCHMARK(BM_LoadPartida)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
