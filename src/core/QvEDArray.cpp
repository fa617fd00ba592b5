#include "core/QvEDArray.h"

#include <cstdio>

void QvEArrayOutOfMemory(size_t bytes)
{
    std::fprintf(stderr, "#!Out of memory: an allocation of %zu bytes failed\n", bytes);
    std::abort();
}
