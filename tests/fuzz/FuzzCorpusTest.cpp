// Every fuzz target over its corpus and over the inputs that once made it
// fail (fuzz/corpus/<target>, fuzz/crashes/<target>): each is read as the
// program reads it and none crashes, hangs or trips a sanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QvFuzz.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Inputs(const std::string& target)
{
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "crashes"})
    {
        const fs::path dir = fs::path(QV_SOURCE_DIR) / "fuzz" / kind / target;
        if (fs::is_directory(dir))
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzCorpusTest : public ::testing::TestWithParam<const SQvFuzzTarget*>
{
};

TEST_P(FuzzCorpusTest, EveryInputOfTheCorpusAndTheCrashesReadsWithoutFault)
{
    const SQvFuzzTarget& target = *GetParam();
    const std::vector<fs::path> files = Inputs(target.name);
    EXPECT_FALSE(files.empty()) << "a target without a corpus: " << target.name;
    for (const fs::path& file : files)
    {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

std::vector<const SQvFuzzTarget*> AllTargets()
{
    std::vector<const SQvFuzzTarget*> all;
    for (const SQvFuzzTarget* t = g_aQvFuzzTargets; t->name; ++t)
        all.push_back(t);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest, ::testing::ValuesIn(AllTargets()),
                         [](const ::testing::TestParamInfo<const SQvFuzzTarget*>& info) {
                             return std::string(info.param->name);
                         });

} // namespace
