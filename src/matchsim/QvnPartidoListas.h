#pragma once
// Small helpers the match record and its periods share: a footballer in a
// list, and his statistics and traits written when he has them.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "club/QvnJugador.h"
#include "matchsim/QvnPartePartido.h"

namespace qvn_partido {
inline bool Contiene(const TJugadores& v, const CQvnJugador* j) { return std::find(v.begin(), v.end(), j) != v.end(); }

// His statistics, or none when they hold no script object (no script host):
// then a write finds nothing to write and a read gives 0, so neither's key
// path is built.
inline CQvnStats* StatsDe(CQvnJugador* j)
{
    return j && j->m_pStats && j->m_pStats->HasObject() ? j->m_pStats : nullptr;
}

// Asks for what writes down that path will read in the statistics of a run
// of footballers (the first 24), ahead of those writes.
template <class It>
inline void AnticiparCamino(It desde, It hasta, const char* k1, const char* k2, const char* k3 = nullptr)
{
    CQvnStats* stats[24];
    uint32_t n = 0;
    for (; desde != hasta && n < 24; ++desde)
        stats[n++] = StatsDe(*desde);
    CQvnStats::AnticiparCamino(stats, n, k1, k2, k3);
}

inline void AddStat(CQvnJugador* j, const char* key, int32_t n = 1)
{
    if (CQvnStats* stats = StatsDe(j))
        CQvnStatsPath(stats, key).Add(n);
}

inline void AddStat(CQvnJugador* j, std::initializer_list<const char*> keys)
{
    if (CQvnStats* stats = StatsDe(j))
        CQvnStatsPath(stats, keys).Add(1);
}

inline void AddTrait(CQvnJugador* j, const char* name)
{
    if (j && j->m_pTraits)
        j->m_pTraits->Add(name);
}
} // namespace qvn_partido
