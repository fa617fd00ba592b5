// The interface's image atlases as the start-up loads them from the game
// folder: every atlas description of "textures", its sheet's size read from
// the file, and the cups' aliases. Goal: under 200 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "core/files/QvEFileManager.h"
#include "screens/QvnImageAtlas.h"

namespace {

void BM_CargarAtlas(benchmark::State& state)
{
    std::string game = std::string(QV_SOURCE_DIR) + "/game";
    std::replace(game.begin(), game.end(), '/', '\\');
    CQvEFileManager::SetDirectory(game.c_str(), true);
    uint32_t images = 0;
    for (auto _ : state)
    {
        ClearImageAtlases();
        QvnLoadImageAtlases();
        images = CQvnImageAtlas::GetInstance().GetCount();
    }
    ClearImageAtlases();
    state.counters["images"] = images;
}
BENCHMARK(BM_CargarAtlas)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
