// Mounting a package of 100,000 entries, as a mod or a game folder holds it
// (goal under 1 s), and reading one entry of it.
#include <benchmark/benchmark.h>
#include <minizip/zip.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/files/QvEFileManager.h"
#include "core/files/QvEZip.h"

namespace {

struct SPackageRig
{
    SPackageRig()
    {
        folder = (std::filesystem::temp_directory_path() / "qvbench-package").string();
        std::filesystem::create_directories(folder);
        path = folder + "/MANY.qcm";
        zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        for (int i = 0; i < 100000 && zf; ++i)
        {
            const std::string name = "d" + std::to_string(i % 97) + "/e" + std::to_string(i) + ".txt";
            const std::string content = std::to_string(i);
            zip_fileinfo info = {};
            zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0);
            zipWriteInFileInZip(zf, content.data(), static_cast<unsigned>(content.size()));
            zipCloseFileInZip(zf);
        }
        if (zf)
            zipClose(zf, nullptr);
        g_tZipList.SetLookupOrder(QVZIP_DISK_FIRST);
    }
    ~SPackageRig()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder, path;
};

SPackageRig& Rig()
{
    static SPackageRig s_rig;
    return s_rig;
}

void BM_PackageMount100k(benchmark::State& state)
{
    SPackageRig& rig = Rig();
    std::string program = rig.path;
    for (char& c : program)
        c = c == '/' ? '\\' : c;
    for (auto _ : state)
    {
        const bool mounted = g_tZipList.Mount(program.c_str(), "BENCH\\");
        benchmark::DoNotOptimize(mounted);
        state.PauseTiming();
        if (mounted && g_tZipList.m_arrPackages.count)
        {
            CQvEZip* package = g_tZipList.m_arrPackages[0];
            state.counters["entries"] = package->m_arrDirectory.count;
            g_tZipList.m_arrPackages.RemoveAt(0, false);
            delete package;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PackageMount100k)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
