// Saving and loading a game in the middle of its first season: the sample
// world with its scripts played to the 5th of April, as a manager of club
// 1001 would save it (every club, squad, played match, competition and the
// season's calendar). Goal: under one second of CPU each. Run from the
// source folder (or set QV_GAME_DIR to the sample world).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "SampleWorld.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvProperties.h"
#include "core/QvEventManager.h"
#include "game/QvnUser.h"
#include "game/QvnUserFolders.h"
#include "matchsim/QvnPartido.h"

namespace {
constexpr const char* kPartida = "bench-abril";

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Plays the game to the 5th of April and saves it there, before the day's
// first match, as a manager of club 1001 would; in a child process, which
// ends there, so that this one keeps none of the game's state.
[[noreturn]] void GuardarPartidaAbril()
{
    CrearHostScripts();
    CQvnMain* main = CrearMain();
    EmpezarPartida(main);
    // The season starts in the summer: its April is in the next year.
    const CQvnDate abril(5, 4, main->m_tCalendario.GetDiaActual().Year() + 1);
    auto* dia = CQvEventManager::GetEvent<CQvProperties>("OnDiaPartido");
    if (!dia)
        SalirHijo(1);
    dia->SubscribeFn(main, [main, abril](const CQvProperties&) {
        if (main->m_tCalendario.GetDiaActual() < abril)
            return;
        bool ok = false;
        if (CQvnEquipo* club = main->GetEquipo(1001))
        {
            auto* user = new CQvnUser();
            user->m_sName = "Bench";
            user->SetEquipo(club);
            club->SetUserManaged();
            main->m_vecUsers.push_back(user);
            ok = main->SavePartida(kPartida, "benchmark");
        }
        std::fflush(nullptr);
        SalirHijo(ok ? 0 : 1);
    });
    JugarHasta(main);
    std::fflush(nullptr);
    SalirHijo(1);
}

// The saved game of the 5th of April, made once a run.
const CQvnMain::SSavegameData* PartidaAbril()
{
    static const bool guardada = [] {
        std::fflush(nullptr);
        const pid_t hijo = fork();
        if (hijo == 0)
            GuardarPartidaAbril();
        int estado = 0;
        return hijo > 0 && waitpid(hijo, &estado, 0) == hijo && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    }();
    static CQvnMain::SSavegameData partida;
    if (!guardada)
        return nullptr;
    partida.sPath = GetUserDocumentsFolder(false) + CQvEString(kPartida) + CQvEString(".sav");
    return &partida;
}

// The game as the program loads it from the title: its script host and
// main object, then the saved game.
struct SPartidaCargada
{
    explicit SPartidaCargada(const CQvnMain::SSavegameData& partida)
    {
        CrearHostScripts();
        main = CrearMain();
        ok = main->LoadPartida(partida);
    }
    ~SPartidaCargada()
    {
        CerrarMain(main);
        CerrarHostScripts();
        CQvnPartido::DeleteAll();
        QvnReleasePoolJugadores();
    }
    CQvnMain* main = nullptr;
    bool ok = false;
};

// What the game holds, once it is loaded: played matches and clubs.
void Contar(benchmark::State& state, const CQvnMain& main, double cpu, int veces)
{
    int32_t jugados = 0;
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        if (const CQvnPartido* p = CQvnPartido::Get(i); p && p->GetEstado() == 5)
            ++jugados;
    state.counters["played_matches"] = jugados;
    state.counters["clubs"] = static_cast<double>(main.m_mapEquipos.size());
    state.counters["cpu_s"] = cpu / veces;
}

// Times `paso` on the game of the 5th of April, loaded as the program loads it.
template <class Paso> void Medir(benchmark::State& state, Paso&& paso)
{
    if (!AbrirMundo())
        return SinMundo(state);
    const CQvnMain::SSavegameData* partida = PartidaAbril();
    if (!partida)
        state.SkipWithError("the game of the 5th of April could not be played and saved");
    else
    {
        SPartidaCargada juego(*partida);
        if (!juego.ok)
            state.SkipWithError("the saved game could not be loaded");
        double cpu = 0.0;
        int veces = 0;
        for (auto _ : state)
        {
            if (!juego.ok)
                break;
            const double t0 = CpuSeconds();
            benchmark::DoNotOptimize(paso(*juego.main, *partida));
            cpu += CpuSeconds() - t0;
            ++veces;
        }
        if (veces)
            Contar(state, *juego.main, cpu, veces);
    }
    CerrarMundo();
}

void BM_SavePartida(benchmark::State& state)
{
    Medir(state, [](CQvnMain& main, const CQvnMain::SSavegameData&) { return main.SavePartida("bench", "benchmark"); });
}
BENCHMARK(BM_SavePartida)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadPartida(benchmark::State& state)
{
    Medir(state, [](CQvnMain& main, const CQvnMain::SSavegameData& partida) { return main.LoadPartida(partida); });
}
BENCHMARK(BM_LoadPartida)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
