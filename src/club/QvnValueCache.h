#pragma once
// Values worked out once and kept per object (footballer or club) under the
// 32-bit FNV-1a hash of a name; whatever changes the object clears them.
#include <cstdint>

#include "core/QvEDArray.h"

class CQvnValueCache
{
public:
    static uint32_t Hash(const char* name);

    // The first `size` bytes kept under the name; false when there are
    // fewer, none, or the cache is off.
    bool Get(const char* name, void* out, uint32_t size) const;
    // Replaces what the name holds; nothing while the cache is off.
    void Set(const char* name, const void* value, uint32_t size);
    void Clear() { m_arrEntries.SetCount(0); }

    // Read and written only while set.
    bool m_bOn = true;

private:
    struct SEntry
    {
        uint32_t key = 0;
        TQvEDArray<uint8_t> bytes;
    };
    SEntry* Find(uint32_t key) const;

    TQvEDArray<SEntry> m_arrEntries;
};
