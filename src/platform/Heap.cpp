#include "platform/Heap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif
#include <sys/mman.h>

namespace plat {

bool PrepareHeap()
{
#if defined(__linux__) && defined(__GLIBC__)
    static bool s_bHecho = false;
    static bool s_bResultado = false;
    if (s_bHecho)
        return s_bResultado;
    s_bHecho = true;
    constexpr size_t kReserva = size_t{256} << 20;
    constexpr uintptr_t kPagina = uintptr_t{2} << 20;
    // Squad pools and tables of a few megabytes come from the advised heap
    // instead of mappings of their own, and the heap is never shrunk: a
    // part given back and taken again would come back without the advice.
    if (mallopt(M_TRIM_THRESHOLD, 1 << 30) != 1 || mallopt(M_TOP_PAD, static_cast<int>(kReserva)) != 1 ||
        mallopt(M_MMAP_THRESHOLD, 32 << 20) != 1)
        return false;
    char* const inicio = static_cast<char*>(sbrk(0));
    if (inicio == reinterpret_cast<char*>(-1))
        return false;
    // The heap grows (by the reserve) once its free top is used up: small
    // blocks are taken until the break moves, then given back.
    constexpr int kMaxBloques = 256;
    void* bloques[kMaxBloques];
    int n = 0;
    char* fin = inicio;
    while (n < kMaxBloques && fin == inicio)
    {
        bloques[n] = std::malloc(64 << 10);
        if (!bloques[n])
            break;
        ++n;
        fin = static_cast<char*>(sbrk(0));
    }
    for (int i = 0; i < n; ++i)
        std::free(bloques[i]);
    if (fin == reinterpret_cast<char*>(-1) || fin <= inicio)
        return false;
    const uintptr_t desde = (reinterpret_cast<uintptr_t>(inicio) + kPagina - 1) & ~(kPagina - 1);
    const uintptr_t hasta = reinterpret_cast<uintptr_t>(fin) & ~(kPagina - 1);
    if (hasta <= desde)
        return false;
    s_bResultado = madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_HUGEPAGE) == 0;
    return s_bResultado;
#else
    return false;
#endif
}

void* ReserveAddressRange(size_t bytes)
{
    void* range = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return range == MAP_FAILED ? nullptr : range;
}

void ReleasePages(void* start, size_t bytes)
{
    if (start && bytes)
        madvise(start, bytes, MADV_DONTNEED);
}

} // namespace plat
