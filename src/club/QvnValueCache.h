#pragma once
// Values worked out once and kept per object (footballer or club) under the
// 32-bit FNV-1a hash of a name; whatever changes the object clears them.
#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"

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
    bool GetKey(uint32_t key, void* out, uint32_t size) const;
    // Replaces what the name holds; nothing while the cache is off.
    void Set(const char* name, const void* value, uint32_t size);
    void Clear()
    {
        m_arrEntries.SetCount(0);
        ++m_uGeneracion;
    }
    // Changes whenever a value kept here is dropped or replaced by another
    // (a name kept for the first time leaves it as it is).
    uint32_t GetGeneracion() const { return m_uGeneracion; }

    // Read and written only while set.
    bool m_bOn = true;

private:
    // Values of up to 8 bytes (all the game keeps) are held in the entry.
    struct SEntry
    {
        uint32_t key = 0;
        uint32_t size = 0;
        alignas(8) uint8_t local[8] = {};
        std::vector<uint8_t> large;
        uint8_t* Bytes() { return size <= sizeof(local) ? local : large.data(); }
    };
    SEntry* Find(uint32_t key) const;

    TQvEDArray<SEntry> m_arrEntries;
    uint32_t m_uGeneracion = 0;
};
