#pragma once
// The sample world that the game-core benchmarks play on, and the state
// every benchmark starts from, so that a benchmark gives the same figures
// and fingerprints alone and beside any others.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Lua/QvnLua.h"
#include "core/QvECrc32.h"
#include "core/files/QvEFileManager.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "game/QvnCalendario.h"
#include "game/QvnMain.h"

// The sample world's folder: the source folder's "game", or QV_GAME_DIR.
// Resolved before any benchmark runs: the match benchmarks move the working
// folder into the game's folder.
inline const std::string g_sCarpetaJuego = [] {
    const char* folder = std::getenv("QV_GAME_DIR");
    return std::filesystem::absolute(folder ? folder : "game").string();
}();

inline const std::string& CarpetaJuego() { return g_sCarpetaJuego; }

#ifdef QV_PGO_GENERATE
extern "C" void __gcov_dump(void);
#endif

// Ends a benchmark's child process. In the build that collects a profile the
// child's counts are written first: _exit skips the writing that exit does.
[[noreturn]] inline void SalirHijo(int codigo)
{
#ifdef QV_PGO_GENERATE
    __gcov_dump();
#endif
    _exit(codigo);
}

// Whether the sample world is there; when not, the benchmark says so and is skipped.
inline bool HayMundo(const std::string& carpeta) { return std::filesystem::is_directory(carpeta + "/scripts"); }

inline void SinMundo(benchmark::State& state)
{
    state.SkipWithError("no sample world here: run from the source folder or set QV_GAME_DIR");
}

// Both of the game's generators from one seed.
inline void Sembrar(uint32_t semilla)
{
    g_RandomState = semilla;
    QvSRand(semilla);
}

// The documents folder the games are saved in: one of this process's own,
// so that runs side by side do not share their saves. Made by mkdtemp, not
// named by the process id: runs in pid namespaces of their own share ids.
inline void CarpetaDocumentos()
{
    static const std::string raiz = [] {
        std::string plantilla = (std::filesystem::temp_directory_path() / "qvendo-bench-XXXXXX").string();
        if (!mkdtemp(plantilla.data()))
        {
            std::perror("benchmark: no folder of its own for the saved games");
            std::exit(1);
        }
        return plantilla;
    }();
    static const std::string home = [] {
        const auto carpeta = std::filesystem::path(raiz) / "Documents";
        std::filesystem::create_directories(carpeta);
        std::atexit([] {
            std::error_code ignorado;
            std::filesystem::remove_all(raiz, ignorado);
        });
        return carpeta.string();
    }();
    setenv("XDG_DOCUMENTS_DIR", home.c_str(), 1);
}

// The game's texts, folder and events, as its start makes them; false when
// the sample world is not there. Undone by CerrarMundo.
inline bool AbrirMundo()
{
    CarpetaDocumentos();
    if (!HayMundo(CarpetaJuego()))
        return false;
    ReadTranslateTable((CarpetaJuego() + "/text/TranslateTable.esp").c_str());
    CQvEFileManager::PushDirectory(CarpetaJuego().c_str());
    if (!g_pEventManager)
        CQvEventManager::Init();
    return true;
}

inline void CerrarMundo() { CQvEFileManager::PopDirectory(); }

// The script host as the game's start makes it (its scripts still to load);
// false when one is there already.
inline bool CrearHostScripts()
{
    if (g_pLuaVM)
        return false;
    g_pLuaVM = new CQvnLua;
    g_pLuaVM->Init("scripts");
    CLuaVM::RegisterExposedFunctions();
    return true;
}

inline void CerrarHostScripts()
{
    delete g_pLuaVM;
    g_pLuaVM = nullptr;
}

// The game's main object with the sample world's data and, when there is a
// script host, its scripts, as the game's start makes it; no game yet.
inline CQvnMain* CrearMain()
{
    auto* main = new CQvnMain;
    g_pQvnMain = main;
    main->LoadGlobalVars();
    if (g_pLuaVM)
        g_pLuaVM->LoadScripts("", false);
    main->m_tCompeticiones.CreateCompeticiones();
    return main;
}

inline void CerrarMain(CQvnMain* main)
{
    delete main;
    g_pQvnMain = nullptr;
}

// A new game of the sample world on a main object from CrearMain, with no
// manager. Both generators from one seed before and after (the main object
// seeds one from the clock, the new game the other), so every run plays
// the same season.
inline void EmpezarPartida(CQvnMain* main)
{
    Sembrar(2012);
    main->StartNewGame();
    Sembrar(2012);
}

// Runs the day loop, leaving every screen it asks for at once, until the
// season's end screen or until the day `hasta` (when valid) has begun;
// false when the season ended first.
inline bool JugarHasta(CQvnMain* main, const CQvnDate& hasta = CQvnDate())
{
    for (int guard = 0; guard < 100000; ++guard)
    {
        if (hasta.IsValidDate() && main->m_tCalendario.GetDiaActual() >= hasta)
            return true;
        main->m_sNextScreen.Clear();
        main->RunDayLoop();
        if (main->m_sNextScreen == "Scr_FinalTemporada")
            return false;
    }
    return false;
}
