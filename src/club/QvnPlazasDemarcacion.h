#pragma once
// A squad's places per demarcation, as its club file gives them. Read after
// every match: a few keys kept in one sorted block, in key order as a tree
// would give them, rather than in nodes scattered over the heap.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class CQvnPlazasDemarcacion
{
public:
    using value_type = std::pair<int32_t, int32_t>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    CQvnPlazasDemarcacion() = default;
    CQvnPlazasDemarcacion(std::initializer_list<value_type> plazas) { *this = plazas; }
    // As a map's: the first of a repeated key stays.
    CQvnPlazasDemarcacion& operator=(std::initializer_list<value_type> plazas)
    {
        m_v.clear();
        for (const value_type& p : plazas)
            try_emplace(p.first, p.second);
        return *this;
    }

    std::pair<iterator, bool> try_emplace(int32_t demarcacion, int32_t n)
    {
        const iterator it = Limite(demarcacion);
        if (it != m_v.end() && it->first == demarcacion)
            return {it, false};
        return {m_v.insert(it, value_type(demarcacion, n)), true};
    }
    int32_t& operator[](int32_t demarcacion) { return try_emplace(demarcacion, 0).first->second; }
    iterator find(int32_t demarcacion)
    {
        const iterator it = Limite(demarcacion);
        return it != m_v.end() && it->first == demarcacion ? it : m_v.end();
    }
    const_iterator find(int32_t demarcacion) const
    {
        return const_cast<CQvnPlazasDemarcacion*>(this)->find(demarcacion);
    }

    iterator begin() { return m_v.begin(); }
    iterator end() { return m_v.end(); }
    const_iterator begin() const { return m_v.begin(); }
    const_iterator end() const { return m_v.end(); }
    size_t size() const { return m_v.size(); }
    bool empty() const { return m_v.empty(); }
    void clear() { m_v.clear(); }
    void reserve(size_t n) { m_v.reserve(n); }

private:
    iterator Limite(int32_t demarcacion)
    {
        return std::lower_bound(m_v.begin(), m_v.end(), demarcacion,
                                [](const value_type& p, int32_t d) { return p.first < d; });
    }
    std::vector<value_type> m_v;
};
