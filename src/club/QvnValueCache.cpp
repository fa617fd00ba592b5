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

bool CQvnValueCache::GetKey(uint32_t key, void* out, uint32_t size) const
{
    if (!m_bOn)
        return false;
    const SEntry* e = Find(key);
    if (!e || e->bytes.count < size)
        return false;
    std::memcpy(out, e->bytes.data, size);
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
        e = m_arrEntries.AddNew();
        e->key = key;
    }
    else if (e->bytes.count == size && std::memcmp(e->bytes.data, value, size) == 0)
    {
        return;
    }
    else
    {
        // A value that readers may already have taken changes.
        ++m_uGeneracion;
    }
    e->bytes.SetCount(size);
    if (size)
        std::memcpy(e->bytes.data, value, size);
}
