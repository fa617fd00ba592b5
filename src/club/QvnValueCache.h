#pragma once
// Values worked out once and kept per object (footballer or club) under the
// 32-bit FNV-1a hash of a name; whatever changes the object clears them.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

class CQvnValueCache
{
public:
    static constexpr uint32_t Hash(const char* name)
    {
        uint32_t h = 2166136261u;
        for (; *name; ++name)
        {
            h ^= static_cast<unsigned char>(*name);
            h *= 16777619u;
        }
        return h;
    }

    // The first `size` bytes kept under the name; false when there are
    // fewer, none, or the cache is off.
    bool Get(const char* name, void* out, uint32_t size) const { return GetKey(Hash(name), out, size); }
    // The same by the name's hash (hot readers hash their names once).
    // Inline: it is on the path of every quality and rank read.
    bool GetKey(uint32_t key, void* out, uint32_t size) const
    {
        if (!m_bOn)
            return false;
        const SEntry* e = Find(key);
        if (!e || e->size < size)
            return false;
        Copiar(out, Bytes(*e), size);
        return true;
    }
    // Replaces what the name holds; nothing while the cache is off.
    void Set(const char* name, const void* value, uint32_t size) { SetKey(Hash(name), value, size); }
    void SetKey(uint32_t key, const void* value, uint32_t size);
    void Clear()
    {
        m_uNumEntries = 0;
        m_vecMas.clear();
        m_vecGrandes.clear();
        Mover();
    }
    // Changes whenever a value kept here is dropped or replaced by another
    // (a name kept for the first time leaves it as it is).
    uint32_t GetGeneracion() const { return m_uGeneracion; }
    // Moves with every cache's generation and every switch of a cache: while
    // it stands, every value any cache held is still held.
    static uint64_t GetEpoca() { return s_uEpoca.load(std::memory_order_relaxed); }

    // The switch: writing another value moves the epoch.
    class CInterruptor
    {
    public:
        CInterruptor& operator=(bool v)
        {
            if (v != m_b)
            {
                m_b = v;
                s_uEpoca.fetch_add(1, std::memory_order_relaxed);
            }
            return *this;
        }
        CInterruptor& operator=(const CInterruptor& o) { return *this = o.m_b; }
        CInterruptor() = default;
        CInterruptor(const CInterruptor&) = default;
        operator bool() const { return m_b; }

    private:
        bool m_b = true;
    };
    // Read and written only while set.
    CInterruptor m_bOn;

private:
    inline static std::atomic<uint64_t> s_uEpoca{0};
    void Mover()
    {
        ++m_uGeneracion;
        s_uEpoca.fetch_add(1, std::memory_order_relaxed);
    }
    // Beside the switch: both are read for every footballer of a squad walk.
    uint32_t m_uGeneracion = 0;
    // The first entries live in the object itself: a reader's look-up is
    // then one memory access fewer (it is on the hot path of every quality
    // and rank read). Values of up to 8 bytes (all the game keeps) are held
    // in the entry; longer ones in `m_vecGrandes`, at the index in `grande`.
    static constexpr uint32_t kEnLinea = 6;
    static constexpr uint32_t kSinGrande = 0xffffffffu;
    struct SEntry
    {
        uint32_t key = 0;
        uint32_t size = 0;
        uint32_t grande = kSinGrande;
        alignas(8) uint8_t local[8] = {};
    };
    const SEntry* Find(uint32_t key) const
    {
        // Linear from the front: a handful of names per object.
        const uint32_t enLinea = m_uNumEntries < kEnLinea ? m_uNumEntries : kEnLinea;
        for (uint32_t i = 0; i < enLinea; ++i)
            if (m_aEntries[i].key == key)
                return &m_aEntries[i];
        return m_uNumEntries > kEnLinea ? FindMas(key) : nullptr;
    }
    const SEntry* FindMas(uint32_t key) const;
    // Copies of the usual sizes are inlined.
    static void Copiar(void* to, const void* from, uint32_t size)
    {
        if (size == 4)
            std::memcpy(to, from, 4);
        else if (size == 8)
            std::memcpy(to, from, 8);
        else if (size)
            std::memcpy(to, from, size);
    }
    SEntry* Find(uint32_t key) { return const_cast<SEntry*>(std::as_const(*this).Find(key)); }
    const uint8_t* Bytes(const SEntry& e) const
    {
        return e.size <= sizeof(e.local) ? e.local : m_vecGrandes[e.grande].data();
    }

    uint32_t m_uNumEntries = 0;
    SEntry m_aEntries[kEnLinea];
    std::vector<SEntry> m_vecMas;
    std::vector<std::vector<uint8_t>> m_vecGrandes;
};
