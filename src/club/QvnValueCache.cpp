#include "club/QvnValueCache.h"

#include <cstring>

const CQvnValueCache::SEntry* CQvnValueCache::Find(uint32_t key) const
{
    // Linear from the front: a handful of names per object.
    const uint32_t enLinea = m_uNumEntries < kEnLinea ? m_uNumEntries : kEnLinea;
    for (uint32_t i = 0; i < enLinea; ++i)
        if (m_aEntries[i].key == key)
            return &m_aEntries[i];
    for (const SEntry& e : m_vecMas)
        if (e.key == key)
            return &e;
    return nullptr;
}

namespace {
// Copies of the usual sizes are inlined.
inline void Copiar(void* to, const void* from, uint32_t size)
{
    if (size == 4)
        std::memcpy(to, from, 4);
    else if (size == 8)
        std::memcpy(to, from, 8);
    else if (size)
        std::memcpy(to, from, size);
}

inline bool Iguales(const void* a, const void* b, uint32_t size)
{
    if (size == 4)
        return std::memcmp(a, b, 4) == 0;
    if (size == 8)
        return std::memcmp(a, b, 8) == 0;
    return size == 0 || std::memcmp(a, b, size) == 0;
}
} // namespace

bool CQvnValueCache::GetKey(uint32_t key, void* out, uint32_t size) const
{
    if (!m_bOn)
        return false;
    const SEntry* e = Find(key);
    if (!e || e->size < size)
        return false;
    Copiar(out, Bytes(*e), size);
    return true;
}

void CQvnValueCache::SetKey(uint32_t key, const void* value, uint32_t size)
{
    if (!m_bOn)
        return;
    SEntry* e = Find(key);
    if (!e)
    {
        if (m_uNumEntries < kEnLinea)
            e = &m_aEntries[m_uNumEntries];
        else
            e = &m_vecMas.emplace_back();
        ++m_uNumEntries;
        *e = SEntry();
        e->key = key;
    }
    else if (e->size == size && Iguales(Bytes(*e), value, size))
    {
        return;
    }
    else
    {
        // A value that readers may already have taken changes.
        ++m_uGeneracion;
    }
    e->size = size;
    uint8_t* to = e->local;
    if (size > sizeof(e->local))
    {
        // A long value keeps its slot when it is replaced.
        if (e->grande == kSinGrande)
        {
            e->grande = static_cast<uint32_t>(m_vecGrandes.size());
            m_vecGrandes.emplace_back();
        }
        m_vecGrandes[e->grande].resize(size);
        to = m_vecGrandes[e->grande].data();
    }
    Copiar(to, value, size);
}
