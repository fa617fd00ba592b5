#pragma once
// The sample world that the game-core benchmarks play on.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The sample world's folder: the source folder's "game", or QV_GAME_DIR.
// Taken once, from the folder the run started in: a benchmark's world
// moves the working folder into the sample world.
inline const std::string& CarpetaJuego()
{
    static const std::string carpeta = [] {
        const char* folder = std::getenv("QV_GAME_DIR");
        return std::filesystem::absolute(folder ? folder : "game").string();
    }();
    return carpeta;
}

// Whether the sample world is there; when not, the benchmark says so and is skipped.
inline bool HayMundo(const std::string& carpeta) { return std::filesystem::is_directory(carpeta + "/scripts"); }

inline void SinMundo(benchmark::State& state)
{
    state.SkipWithError("no sample world here: run from the source folder or set QV_GAME_DIR");
}
