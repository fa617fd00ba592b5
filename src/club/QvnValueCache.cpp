#include "club/QvnValueCache.h"

#include <cstring>

const CQvnValueCache::SEntry* CQvnValueCache::FindMas(uint32_t key) const
{
    for (const SEntry& e : m_vecMas)
        if (e.key == key)
            return &e;
    return nullptr;
}

namespace {
inline bool Iguales(const void* a, const void* b, uint32_t size)
{
    if (size == 4)
        return std::memcmp(a, b, 4) == 0;
    if (size == 8)
        return std::memcmp(a, b, 8) == 0;
    return size == 0 || std::memcmp(a, b, size) == 0;
}
} // namespace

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
        Mover();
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
