#pragma once
// Group-stage orders of the European competitions: the group rule with its
// head-to-head criteria, and the plain order of the third-placed clubs.
#include "club/QvnEquipo.h"
#include "competitions/base/QvnEquipoSorter.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/base/QvnTournament.h"
#include "matchsim/QvnPartido.h"

namespace QvnLiguilla {
// Goals `team` scored minus goals conceded over both legs of a tie, and the
// goals it scored in the leg it played away.
inline void Enfrentamiento(const CQvnPairing* tie, const CQvnEquipo* team, int32_t& diff, int32_t& away)
{
    diff = 0;
    away = 0;
    for (const CQvnPartido* leg : {tie ? tie->m_pIda : nullptr, tie ? tie->m_pVuelta : nullptr})
    {
        if (!leg || leg->GetEstado() == 0)
            continue;
        const bool home = leg->GetEquipoLocalId() == team->m_iId;
        if (!home && leg->GetEquipoVisitanteId() != team->m_iId)
            continue;
        diff += leg->GetGoles(home) - leg->GetGoles(!home);
        if (!home)
            away += leg->GetGoles(false);
    }
}

inline bool CompareBasico(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b)
{
    if (a.GetDiferencia() != b.GetDiferencia())
        return a.GetDiferencia() > b.GetDiferencia();
    if (a.m_iGolesFavor != b.m_iGolesFavor)
        return a.m_iGolesFavor > b.m_iGolesFavor;
    const int32_t ia = a.m_pEquipo ? a.m_pEquipo->m_iId : -1;
    const int32_t ib = b.m_pEquipo ? b.m_pEquipo->m_iId : -1;
    return ia < ib;
}
} // namespace QvnLiguilla

template <class T> class CQvnCompareLiguilla : public CQvnEquipoSorter
{
public:
    explicit CQvnCompareLiguilla(T* competition) : m_pCompeticion(competition) {}
    CQvnEquipoSorter* Clone(CQvnLeagueGroup*) override { return new CQvnCompareLiguilla<T>(m_pCompeticion); }
    void Sort(CQvnEquipo**, CQvnEquipo**) override {}
    bool CompareEquipos(CQvnEquipo*, CQvnEquipo*) override { return false; }
    bool Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b) override
    {
        if (a.m_iPuntos != b.m_iPuntos)
            return a.m_iPuntos > b.m_iPuntos;
        if (a.m_pEquipo && b.m_pEquipo)
        {
            const CQvnPairing* tie = m_pCompeticion->GetPairingGrupo(a.m_pEquipo, b.m_pEquipo);
            const int32_t pa = m_pCompeticion->GetPuntosEnfrentamiento(tie, a.m_pEquipo);
            const int32_t pb = m_pCompeticion->GetPuntosEnfrentamiento(tie, b.m_pEquipo);
            if (pa != pb)
                return pa > pb;
            int32_t da = 0, aa = 0, db = 0, ab = 0;
            QvnLiguilla::Enfrentamiento(tie, a.m_pEquipo, da, aa);
            QvnLiguilla::Enfrentamiento(tie, b.m_pEquipo, db, ab);
            if (da != db)
                return da > db;
            if (aa != ab)
                return aa > ab;
        }
        return QvnLiguilla::CompareBasico(a, b);
    }

private:
    T* m_pCompeticion;
};

// Points, goal difference, goals for, team id.
class CQvnCompareCopaEuropaLeaguers : public CQvnEquipoSorter
{
public:
    CQvnEquipoSorter* Clone(CQvnLeagueGroup*) override { return new CQvnCompareCopaEuropaLeaguers(); }
    void Sort(CQvnEquipo**, CQvnEquipo**) override {}
    bool CompareEquipos(CQvnEquipo*, CQvnEquipo*) override { return false; }
    bool Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b) override
    {
        if (a.m_iPuntos != b.m_iPuntos)
            return a.m_iPuntos > b.m_iPuntos;
        return QvnLiguilla::CompareBasico(a, b);
    }
};
