#include "matchsim/QvnPartido.h"

#include <memory>
#include <vector>

#include "club/QvnClubHost.h"
#include "club/QvnEquipo.h"

namespace
{
std::vector<std::unique_ptr<CQvnPartido>>& Lista()
{
    static std::vector<std::unique_ptr<CQvnPartido>> s_lista;
    return s_lista;
}
} // namespace

CQvnPartido* CQvnPartido::Crear(const CQvnDate& date, int32_t home, int32_t away, uint32_t flags, const char* key,
                                int32_t week)
{
    auto& lista = Lista();
    std::unique_ptr<CQvnPartido> p(new CQvnPartido());
    p->m_iId = static_cast<int32_t>(lista.size());
    p->m_tFecha = date;
    p->m_iLocal = home;
    p->m_iVisitante = away;
    p->m_uFlags = flags;
    p->m_sCompeticion = key ? key : "";
    p->m_iJornada = week;
    lista.push_back(std::move(p));
    return lista.back().get();
}

CQvnPartido* CQvnPartido::Get(int32_t index)
{
    auto& lista = Lista();
    // Saved data names fixtures by index: an index outside the list is refused.
    if (index < 0 || static_cast<size_t>(index) >= lista.size())
        return nullptr;
    return lista[static_cast<size_t>(index)].get();
}

int32_t CQvnPartido::GetCount() { return static_cast<int32_t>(Lista().size()); }

void CQvnPartido::ClearAll() { Lista().clear(); }

CQvnEquipo* CQvnPartido::GetEquipoLocal() const
{
    return m_iLocal == -1 ? nullptr : QvnClubHost().GetEquipo(m_iLocal);
}

CQvnEquipo* CQvnPartido::GetEquipoVisitante() const
{
    return m_iVisitante == -1 ? nullptr : QvnClubHost().GetEquipo(m_iVisitante);
}

void CQvnPartido::SetEquipoLocal(const CQvnEquipo* team) { m_iLocal = team ? team->m_iId : -1; }

void CQvnPartido::SetEquipoVisitante(const CQvnEquipo* team) { m_iVisitante = team ? team->m_iId : -1; }

void CQvnPartido::SetEstado(int32_t state, bool nextPeriod)
{
    // Pending: the match record creates the next period when nextPeriod is set.
    (void)nextPeriod;
    m_iEstado = state;
}

int32_t CQvnPartido::GetStageId() const
{
    for (int32_t stage = 0; stage <= 10; ++stage)
        if (m_uFlags & (0x2000u >> stage))
            return stage;
    if (m_uFlags & 0x3FFC000u)
        return 12;
    return 13;
}

int32_t CQvnPartido::GetGoles(bool home) const
{
    const int side = home ? 0 : 1;
    int32_t goals = m_aiGoles[side] > 0 ? m_aiGoles[side] : 0;
    if (m_aiProrroga[side] > 0)
        goals += m_aiProrroga[side];
    return goals;
}

int32_t CQvnPartido::GetGolesProrroga(bool home) const { return m_aiProrroga[home ? 0 : 1]; }

int32_t CQvnPartido::GetGolesPenaltis(bool home) const { return m_aiPenaltis[home ? 0 : 1]; }

void CQvnPartido::SetGoles(int32_t home, int32_t away)
{
    m_aiGoles[0] = home;
    m_aiGoles[1] = away;
}

void CQvnPartido::SetGolesProrroga(int32_t home, int32_t away)
{
    m_aiProrroga[0] = home;
    m_aiProrroga[1] = away;
}

void CQvnPartido::SetGolesPenaltis(int32_t home, int32_t away)
{
    m_aiPenaltis[0] = home;
    m_aiPenaltis[1] = away;
}
