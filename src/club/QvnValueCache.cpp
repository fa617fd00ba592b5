#include "club/QvnValueCache.h"

#include <cstring>

CQvnValueCache::SEntry* CQvnValueCache::Find(uint32_t key) const
{
    // Linear from the front: a handful of names per object.
    for (uint32_t i = 0; i < m_arrEntries.count; ++i)
        if (m_arrEntries.data[i].key == key)
            return &m_arrEntries.data[i];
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
    SEntry* e = Find(key);
    if (!e || e->size < size)
        return false;
    Copiar(out, e->Bytes(), size);
    return true;
}

void CQvnValueCache::Set(const char* name, const void* value, uint32_t size)
{
    if (!m_bOn)
        return;
    const uint32_t key = Hash(name);
    SEntry* e = Find(key);
    if (!e)
    {
        // Entries dropped by Clear are reused as they are.
        e = m_arrEntries.AddNew();
        e->key = key;
    }
    else if (e->size == size && Iguales(e->Bytes(), value, size))
    {
        return;
    }
    else
    {
        // A value that readers may already have taken changes.
        ++m_uGeneracion;
    }
    e->size = size;
    if (size > sizeof(e->local))
        e->large.resize(size);
    Copiar(e->Bytes(), value, size);
}
