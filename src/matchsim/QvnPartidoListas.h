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

inline CQvnStats* StatsDe(CQvnJugador* j) { return j ? j->m_pStats : nullptr; }

inline void AddStat(CQvnJugador* j, const char* key, int32_t n = 1)
{
    if (j && j->m_pStats)
        CQvnStatsPath(j->m_pStats, key).Add(n);
}

inline void AddStat(CQvnJugador* j, std::initializer_list<const char*> keys)
{
    if (j && j->m_pStats)
        CQvnStatsPath(j->m_pStats, keys).Add(1);
}

inline void AddTrait(CQvnJugador* j, const char* name)
{
    if (j && j->m_pTraits)
        j->m_pTraits->Add(name);
}
} // namespace qvn_partido
