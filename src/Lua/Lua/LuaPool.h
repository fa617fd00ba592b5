#pragma once
// The small blocks of the script state (tables, their arrays and slots,
// strings, closures) come from chunks of their own, handed out in the order
// they are asked for, away from the program's own objects. Three runs of
// chunks: table headers (a line each), the larger parts (arrays and slots
// of big tables), and the rest. The collector's full pass reads every live
// header and walks every object in the order made: headers made one after
// another lie side by side, and the strings and closures are not spread
// between the arrays, so the pass reads memory nearly in order instead of
// a line here and there. Larger blocks go to the heap.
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

    // Blocks from this size up are a table's larger parts.
    static constexpr size_t kLarge = 256;

    static size_t ClassOf(size_t size) { return (size + kGrain - 1) / kGrain - 1; }
    void* Take(size_t size);
    void Give(void* ptr, size_t size);

    struct SFree
    {
        SFree* next;
    };
    // Where the next block of one run is cut.
    struct SRun
    {
        char* next = nullptr;
        char* end = nullptr;
    };
    enum ERun
    {
        kRunLines,
        kRunLarge,
        kRunSmall,
        kRuns
    };
    SFree* m_aFree[kClasses] = {};
    SRun m_aRuns[kRuns];
    // Chunk starts, sorted.
    std::vector<uintptr_t> m_vChunks;
};
