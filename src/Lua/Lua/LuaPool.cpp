#include "Lua/Lua/LuaPool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Under the address sanitizer a free block stays poisoned, so that a use of
// a freed script value is still caught.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QV_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QV_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QV_POOL_POISON(p, n) ((void)(p), (void)(n))
#define QV_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

CLuaPool::~CLuaPool()
{
    for (uintptr_t chunk : m_vChunks)
    {
        QV_POOL_UNPOISON(reinterpret_cast<void*>(chunk), kChunk);
        std::free(reinterpret_cast<void*>(chunk));
    }
}

bool CLuaPool::Owns(const void* ptr) const
{
    const auto p = reinterpret_cast<uintptr_t>(ptr);
    const auto after = std::upper_bound(m_vChunks.begin(), m_vChunks.end(), p);
    return after != m_vChunks.begin() && p - *(after - 1) < kChunk;
}

void* CLuaPool::Take(size_t size)
{
    const size_t c = ClassOf(size);
    if (SFree* f = m_aFree[c])
    {
        QV_POOL_UNPOISON(f, (c + 1) * kGrain);
        m_aFree[c] = f->next;
        return f;
    }
    const size_t bytes = (c + 1) * kGrain;
    SRun& run = m_aRuns[bytes == kLine ? kRunLines : bytes >= kLarge ? kRunLarge : kRunSmall];
    if (static_cast<size_t>(run.end - run.next) < bytes)
    {
        // The rest of the full chunk (less than one block of the run) is
        // left. Chunks come one after another from the top of the heap:
        // aligned ones would leave gaps around them.
        void* chunk = std::malloc(kChunk);
        if (!chunk)
            return nullptr;
        QV_POOL_POISON(chunk, kChunk);
        const auto base = reinterpret_cast<uintptr_t>(chunk);
        m_vChunks.insert(std::upper_bound(m_vChunks.begin(), m_vChunks.end(), base), base);
        run.next = static_cast<char*>(chunk);
        run.end = run.next + kChunk;
        // A table's header is one cache line: the run of headers starts on
        // one, and the bytes before it serve smaller blocks.
        if (const size_t gap = bytes == kLine ? (kLine - (base & (kLine - 1))) % kLine : 0; gap != 0)
        {
            QV_POOL_UNPOISON(run.next, gap);
            Give(run.next, gap);
            run.next += gap;
        }
    }
    void* block = run.next;
    run.next += bytes;
    QV_POOL_UNPOISON(block, bytes);
    return block;
}

void CLuaPool::Give(void* ptr, size_t size)
{
    const size_t c = ClassOf(size);
    auto* f = static_cast<SFree*>(ptr);
    f->next = m_aFree[c];
    m_aFree[c] = f;
    QV_POOL_POISON(ptr, (c + 1) * kGrain);
}

void* CLuaPool::Resize(void* ptr, size_t osize, size_t nsize)
{
    if (nsize == 0)
    {
        if (ptr && Owns(ptr))
            Give(ptr, osize);
        else
            std::free(ptr);
        return nullptr;
    }
    if (!ptr)
    {
        void* block = nsize <= kMaxPooled ? Take(nsize) : nullptr;
        return block ? block : std::malloc(nsize);
    }
    if (!Owns(ptr))
    {
        // A heap block that becomes small moves into the pool when it can.
        if (nsize <= kMaxPooled)
            if (void* block = Take(nsize))
            {
                std::memcpy(block, ptr, std::min(osize, nsize));
                std::free(ptr);
                return block;
            }
        return std::realloc(ptr, nsize);
    }
    // A pooled block holds at least its class's bytes: one that shrinks by
    // less than half stays where it is (a shrink never fails).
    if (nsize <= kMaxPooled && ClassOf(nsize) <= ClassOf(osize) && 2 * ClassOf(nsize) + 1 >= ClassOf(osize))
        return ptr;
    void* block = nsize <= kMaxPooled ? Take(nsize) : nullptr;
    if (!block)
        block = std::malloc(nsize);
    if (!block)
        return nsize < osize ? ptr : nullptr;
    std::memcpy(block, ptr, std::min(osize, nsize));
    Give(ptr, osize);
    return block;
}
