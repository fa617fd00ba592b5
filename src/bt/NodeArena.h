// The nodes of one tree laid out together. A tree's tick walks hundreds of
// nodes a frame, one pointer after another: made one by one by the heap they
// lie scattered among everything else the match allocates, and most of the
// walk's time goes to waiting for memory. While a scope is open on a thread,
// the nodes made there are taken in order from its arena, in the order the
// builder makes them, which is the order a tick visits them.
//
// A node freed with `delete` runs its destructor as any other; its memory
// goes back only with the arena, whose owner (the tree's behaviour) frees
// every node before the arena goes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace myBT {

class NodeArena
{
public:
    NodeArena() = default;
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    // Room for `size` bytes, aligned as the heap aligns.
    void* Take(size_t size)
    {
        size = (size + kAlign - 1) & ~(kAlign - 1);
        if (static_cast<size_t>(m_pEnd - m_pNext) < size)
        {
            // Chunks grow to a tree's size: a player's tree takes some hundred KiB.
            const size_t chunk = std::max(size, m_uNextChunk);
            m_arrChunks.push_back({std::make_unique_for_overwrite<std::byte[]>(chunk), chunk});
            m_pNext = m_arrChunks.back().m_pBytes.get();
            {
                SChunkMap& map = Chunks();
                std::lock_guard<std::mutex> lock(map.m_tLock);
                map.m_mapEnds[reinterpret_cast<uintptr_t>(m_pNext)] = reinterpret_cast<uintptr_t>(m_pNext) + chunk;
            }
            m_pEnd = m_pNext + chunk;
            m_uNextChunk = std::min<size_t>(m_uNextChunk * 2, kMaxChunk);
        }
        void* out = m_pNext;
        m_pNext += size;
        return out;
    }

    // Whether the memory at `at` is the arena's.
    bool Contains(const void* at) const
    {
        const auto* byte = static_cast<const std::byte*>(at);
        for (const SChunk& chunk : m_arrChunks)
            if (byte >= chunk.m_pBytes.get() && byte < chunk.m_pBytes.get() + chunk.m_uSize)
                return true;
        return false;
    }

    // Where the nodes go that a tick seldom reaches: a chain's walk reads its
    // blocks' selectors, assertions and guards one block after another, and
    // the blocks' bodies, made between them, would spread them over twice
    // the lines. Its own for a body's body.
    NodeArena* Cold()
    {
        if (m_bCold)
            return this;
        if (!m_pCold)
        {
            m_pCold = std::make_unique<NodeArena>();
            m_pCold->m_bCold = true;
        }
        return m_pCold.get();
    }

    // The arena whose scope is open on this thread, or null.
    static NodeArena*& Current()
    {
        thread_local NodeArena* t_pCurrent = nullptr;
        return t_pCurrent;
    }

    // Makes the arena (or none) the thread's current one for a scope.
    class Scope
    {
    public:
        explicit Scope(NodeArena* arena) : m_pPrevious(Current()) { Current() = arena; }
        ~Scope() { Current() = m_pPrevious; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        NodeArena* m_pPrevious;
    };

    static constexpr size_t kAlign = alignof(std::max_align_t);

    // A node's memory, with nothing in front: whether a node came from an
    // arena is told by the chunks' addresses, asked only when it is freed.
    static void* Allocate(size_t size) { return AllocateIn(Current(), size); }
    static void* AllocateIn(NodeArena* arena, size_t size)
    {
        return arena ? arena->Take(size) : ::operator new(size);
    }
    static void Free(void* node)
    {
        if (node && !InAnyArena(node))
            ::operator delete(node);
    }

    ~NodeArena()
    {
        if (m_arrChunks.empty())
            return;
        SChunkMap& map = Chunks();
        std::lock_guard<std::mutex> lock(map.m_tLock);
        for (const SChunk& chunk : m_arrChunks)
            map.m_mapEnds.erase(reinterpret_cast<uintptr_t>(chunk.m_pBytes.get()));
    }

private:
    static constexpr size_t kMaxChunk = size_t(1) << 20;

    // Every arena's chunks, by their first byte: the end of each.
    struct SChunkMap
    {
        std::mutex m_tLock;
        std::map<uintptr_t, uintptr_t> m_mapEnds;
    };
    static SChunkMap& Chunks()
    {
        // Never destroyed: arenas may go during the program's exit.
        static SChunkMap* s_pMap = new SChunkMap;
        return *s_pMap;
    }
    static bool InAnyArena(const void* at)
    {
        const auto address = reinterpret_cast<uintptr_t>(at);
        SChunkMap& map = Chunks();
        std::lock_guard<std::mutex> lock(map.m_tLock);
        auto it = map.m_mapEnds.upper_bound(address);
        if (it == map.m_mapEnds.begin())
            return false;
        --it;
        return address < it->second;
    }

    struct SChunk
    {
        std::unique_ptr<std::byte[]> m_pBytes;
        size_t m_uSize;
    };
    std::vector<SChunk> m_arrChunks;
    std::byte* m_pNext = nullptr;
    std::byte* m_pEnd = nullptr;
    size_t m_uNextChunk = size_t(64) << 10;
    bool m_bCold = false;
    std::unique_ptr<NodeArena> m_pCold;
};

// A node's own lists, from where the node itself came: the arena open when
// the node was made, else the heap.
template <class U> class NodeAllocator
{
public:
    using value_type = U;

    NodeAllocator() : m_pArena(NodeArena::Current()) {}
    template <class V> NodeAllocator(const NodeAllocator<V>& other) : m_pArena(other.m_pArena) {}

    U* allocate(size_t count) { return static_cast<U*>(NodeArena::AllocateIn(m_pArena, count * sizeof(U))); }
    void deallocate(U* block, size_t) { NodeArena::Free(block); }
    template <class V> bool operator==(const NodeAllocator<V>& other) const { return m_pArena == other.m_pArena; }

    NodeArena* m_pArena;
};

} // namespace myBT
