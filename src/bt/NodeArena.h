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

    // Room for `size` bytes, aligned as the heap aligns a block of that size:
    // a type's alignment divides its size, so a size that is no multiple of
    // the heap's alignment needs only a word's.
    void* Take(size_t size)
    {
        const size_t align = size % kAlign == 0 ? kAlign : kWord;
        size = (size + kWord - 1) & ~(kWord - 1);
        const uintptr_t next = reinterpret_cast<uintptr_t>(m_pNext);
        const uintptr_t aligned = (next + align - 1) & ~(align - 1);
        const uintptr_t end = reinterpret_cast<uintptr_t>(m_pEnd);
        auto* at = reinterpret_cast<std::byte*>(aligned);
        // A chunk's end need not be aligned: the aligned place may lie past it.
        if (!m_pNext || aligned > end || end - aligned < size)
        {
            // Chunks grow to a tree's size: a player's tree takes some hundred KiB.
            const size_t chunk = std::max(size, m_uNextChunk);
            m_arrChunks.push_back({std::make_unique_for_overwrite<std::byte[]>(chunk), chunk});
            at = m_arrChunks.back().m_pBytes.get();
            {
                SChunkMap& map = Chunks();
                std::lock_guard<std::mutex> lock(map.m_tLock);
                map.m_mapEnds[reinterpret_cast<uintptr_t>(at)] = {reinterpret_cast<uintptr_t>(at) + chunk, this};
            }
            m_pEnd = at + chunk;
            m_uNextChunk = std::min<size_t>(m_uNextChunk * 2, kMaxChunk);
        }
        m_pNext = at + size;
        return at;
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

    // The arena of the bodies, if any has been made.
    const NodeArena* GetCold() const { return m_pCold.get(); }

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
    static constexpr size_t kWord = alignof(void*);

    // A node's memory, with nothing in front: whether a node came from an
    // arena is told by the chunks' addresses, asked only when it is freed.
    static void* Allocate(size_t size) { return AllocateIn(Current(), size); }
    static void* AllocateIn(NodeArena* arena, size_t size) { return arena ? arena->Take(size) : ::operator new(size); }
    static void Free(void* node)
    {
        if (node && !ArenaOf(node))
            ::operator delete(node);
    }

    // The arena whose memory `at` is, or null.
    static NodeArena* ArenaOf(const void* at)
    {
        const auto address = reinterpret_cast<uintptr_t>(at);
        SChunkMap& map = Chunks();
        std::lock_guard<std::mutex> lock(map.m_tLock);
        auto it = map.m_mapEnds.upper_bound(address);
        if (it == map.m_mapEnds.begin())
            return nullptr;
        --it;
        return address < it->second.m_uEnd ? it->second.m_pArena : nullptr;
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

    // Every arena's chunks, by their first byte: the end of each and its arena.
    struct SChunkEnd
    {
        uintptr_t m_uEnd;
        NodeArena* m_pArena;
    };
    struct SChunkMap
    {
        std::mutex m_tLock;
        std::map<uintptr_t, SChunkEnd> m_mapEnds;
    };
    static SChunkMap& Chunks()
    {
        // Never destroyed: arenas may go during the program's exit.
        static SChunkMap* s_pMap = new SChunkMap;
        return *s_pMap;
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

// A composite's list of children, from where the node itself came: the
// arena whose memory holds the list (NodeArena::ArenaOf), else the heap. It
// carries no allocator of its own, so a block's composites take fewer lines.
template <class E> class NodeList
{
public:
    NodeList() = default;
    ~NodeList() { NodeArena::Free(m_pData); }
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    size_t size() const { return m_uSize; }
    bool empty() const { return m_uSize == 0; }
    E* data() const { return m_pData; }
    E* begin() const { return m_pData; }
    E* end() const { return m_pData + m_uSize; }
    E& operator[](size_t index) const { return m_pData[index]; }
    E& back() const { return m_pData[m_uSize - 1]; }

    void reserve(size_t room)
    {
        if (room > m_uRoom)
            Grow(room);
    }
    void push_back(E value)
    {
        if (m_uSize == m_uRoom)
            Grow(m_uRoom ? size_t(m_uRoom) * 2 : 2);
        m_pData[m_uSize++] = value;
    }
    E* erase(E* at)
    {
        std::copy(at + 1, end(), at);
        --m_uSize;
        return at;
    }
    void clear() { m_uSize = 0; }

private:
    void Grow(size_t room)
    {
        auto* data = static_cast<E*>(NodeArena::AllocateIn(NodeArena::ArenaOf(this), room * sizeof(E)));
        std::copy(begin(), end(), data);
        NodeArena::Free(m_pData);
        m_pData = data;
        m_uRoom = static_cast<uint32_t>(room);
    }

    E* m_pData = nullptr;
    uint32_t m_uSize = 0;
    uint32_t m_uRoom = 0;
};

} // namespace myBT
