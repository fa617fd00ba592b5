#pragma once
// The small blocks of the script state (tables, their arrays and slots,
// strings, closures) come from chunks of their own, handed out in the order
// they are asked for. The records of one footballer, made one after another,
// lie side by side, away from the program's own objects: a week's walk over
// the records and the collector's sweep read memory nearly in order, and
// every cache line holds script data only. Larger blocks go to the heap.
#include <cstddef>
#include <cstdint>
#include <vector>

class CLuaPool
{
public:
    CLuaPool() = default;
    ~CLuaPool();
    CLuaPool(const CLuaPool&) = delete;
    CLuaPool& operator=(const CLuaPool&) = delete;

    // Lua's allocation contract (the old size is the block's as Lua knows
    // it): a new block, a block resized, or null after a free. Shrinking
    // never fails; growing returns null when no memory is left.
    void* Resize(void* ptr, size_t osize, size_t nsize);

    // Blocks up to this size come from the chunks.
    static constexpr size_t kMaxPooled = 1024;
    // Bytes of the chunks taken so far (used or free).
    size_t ChunkBytes() const { return m_vChunks.size() * kChunk; }
    bool Owns(const void* ptr) const;

private:
    static constexpr size_t kGrain = 16;
    static constexpr size_t kClasses = kMaxPooled / kGrain;
    static constexpr size_t kChunk = size_t(1) << 20;
    static constexpr size_t kLine = 64;

    static size_t ClassOf(size_t size) { return (size + kGrain - 1) / kGrain - 1; }
    void* Take(size_t size);
    void Give(void* ptr, size_t size);

    struct SFree
    {
        SFree* next;
    };
    SFree* m_aFree[kClasses] = {};
    char* m_pNext = nullptr;
    char* m_pEnd = nullptr;
    // Chunk starts, sorted.
    std::vector<uintptr_t> m_vChunks;
};
