// libFuzzer's entry: the target named by QV_FUZZ_TARGET (tools/fuzz.sh sets it).
#include <cstdio>
#include <cstdlib>

#include "QvFuzz.h"

namespace {
const SQvFuzzTarget* s_pTarget = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_pTarget = QvFuzzFind(std::getenv("QV_FUZZ_TARGET"));
    if (!s_pTarget)
    {
        std::fprintf(stderr, "QV_FUZZ_TARGET must name one of the targets:");
        for (const SQvFuzzTarget* t = g_aQvFuzzTargets; t->name; ++t)
            std::fprintf(stderr, " %s", t->name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    // tools/fuzz.sh asks first for the seeds the tree holds no file for.
    if (const char* seeds = std::getenv("QV_FUZZ_MAKE_SEEDS"))
        std::exit(QvFuzzMakeSeeds(s_pTarget->name, seeds) ? 0 : 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    s_pTarget->run(data, size);
    return 0;
}
