#pragma once
// A growable array of bits kept in 32-bit words.
#include <cstdint>
#include <cstring>

#include "core/QvEDArray.h"

class CQvEArrayBit
{
public:
    TQvEDArray<uint32_t> m_arrWords;
    uint32_t m_uBitCount = 0;

    CQvEArrayBit() = default;
    CQvEArrayBit(const CQvEArrayBit& src) { *this = src; }

    // The words and the bit count; the word array's capacity only grows.
    CQvEArrayBit& operator=(const CQvEArrayBit& src)
    {
        if (this == &src)
            return *this;
        const uint32_t words = WordsFor(src.m_uBitCount);
        m_arrWords.SetCount(words, false);
        if (words)
            std::memcpy(m_arrWords.data, src.m_arrWords.data, size_t(words) * sizeof(uint32_t));
        m_uBitCount = src.m_uBitCount;
        return *this;
    }

    uint32_t GetCount() const { return m_uBitCount; }
    bool IsEmpty() const { return m_uBitCount == 0; }

    void ClearAll()
    {
        if (m_arrWords.count)
            std::memset(m_arrWords.data, 0, size_t(m_arrWords.count) * sizeof(uint32_t));
    }

    // Sized to `bits`, all clear.
    void ResizeCleared(uint32_t bits)
    {
        m_arrWords.SetCount(WordsFor(bits), false);
        m_uBitCount = bits;
        ClearAll();
    }

    // No bits; the storage stays.
    void Empty()
    {
        m_arrWords.count = 0;
        m_uBitCount = 0;
    }

    // Bits past the end read as clear.
    bool Get(uint32_t i) const { return i < m_uBitCount && ((m_arrWords.data[i >> 5] >> (i & 31)) & 1u) != 0; }
    void Set(uint32_t i) { m_arrWords.data[i >> 5] |= 1u << (i & 31); }
    void Clear(uint32_t i) { m_arrWords.data[i >> 5] &= ~(1u << (i & 31)); }

    bool operator==(const CQvEArrayBit& o) const
    {
        return m_uBitCount == o.m_uBitCount &&
               (m_arrWords.count == 0 ||
                std::memcmp(m_arrWords.data, o.m_arrWords.data, size_t(WordsFor(m_uBitCount)) * 4) == 0);
    }

private:
    static uint32_t WordsFor(uint32_t bits) { return static_cast<uint32_t>((uint64_t(bits) + 31) / 32); }
};
