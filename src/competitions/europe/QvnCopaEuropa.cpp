#include "competitions/europe/QvnCopaEuropa.h"

#include <pugixml.hpp>

#include <algorithm>

#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/europe/QvnCompareLiguilla.h"
#include "competitions/leagues/QvnLiga.h"

namespace {
using T = CQvnTournament;
const CQvnCompeticionEuropea::SFaseEuropa kFasesCopa[] = {
    {T::E_FASE_OCTAVOS, 8, "$COMPETICION_FASE_OCTAVOS", 30, 31},
    {T::E_FASE_CUARTOS, 4, "$COMPETICION_FASE_CUARTOS", 33, 34},
    {T::E_FASE_SEMIFINAL, 2, "$COMPETICION_FASE_SEMIFINAL", 35, 36},
    {T::E_FASE_FINAL, 1, "$COMPETICION_FASE_FINAL", 39, 0},
};
constexpr uint32_t kPorBombo = 8;

bool ContieneCopaEuropa(const std::vector<CQvnEquipo*>& list, const CQvnEquipo* team)
{
    return std::find(list.begin(), list.end(), team) != list.end();
}
} // namespace

CQvnCopaEuropa::CQvnCopaEuropa() : CQvnCompeticionEuropea("copa_europa", 8, 2, kFasesCopa, 4)
{
    m_eTipo = QVN_TIPO_COMPETICION_COPA_EUROPA;
}

void CQvnCopaEuropa::Reset()
{
    CQvnCompeticionEuropea::Reset();
    m_arrCabezasSerie.clear();
}

void CQvnCopaEuropa::LoadDefinition(const pugi::xml_node& element)
{
    m_arrCabezasSerie.clear();
    m_arrParticipacion.clear();
    CQvnCompeticionEuropea::LoadDefinition(element);
    LeerEquipos(element.child("cabezas_serie"), m_arrCabezasSerie);
}

void CQvnCopaEuropa::Clasificar()
{
    LimpiarTemporada();
    std::vector<CQvnEquipo*> qualified;
    auto add = [&](CQvnEquipo* team) {
        if (team && !ContieneCopaEuropa(qualified, team))
            qualified.push_back(team);
    };
    add(m_pCampeon);
    for (CQvnCompeticion* competition : GetNacionales(QVN_TIPO_COMPETICION_LIGA))
    {
        std::vector<CQvnEquipo*> places;
        static_cast<CQvnLiga*>(competition)->GetEquiposCopaEuropa(places);
        for (CQvnEquipo* team : places)
            add(team);
    }
    TCupos quotas = GetCupos();
    for (CQvnEquipo* team : qualified)
        TomarPlaza(quotas, team);
    for (CQvnEquipo* seed : m_arrCabezasSerie)
    {
        if (!seed || ContieneCopaEuropa(qualified, seed) || quotas[seed->m_iPais].maximo <= 0)
            continue;
        qualified.push_back(seed);
        TomarPlaza(quotas, seed);
    }
    std::vector<CQvnEquipo*> candidates;
    for (CQvnEquipo* team : GetEquiposPrimera())
        if (!ContieneCopaEuropa(qualified, team))
            candidates.push_back(team);
    RandomShuffle(candidates.data(), candidates.data() + candidates.size());
    Rellenar(candidates, qualified, quotas, 4 * kPorBombo);
    RepartirBombos(qualified, m_arrCabezasSerie, kPorBombo);
}

void CQvnCopaEuropa::SorteoOctavos(std::vector<CQvnEquipo*>& winners, std::vector<CQvnEquipo*>& runners)
{
    std::vector<SQvnCabezaSorteo> first, second;
    GetPrimerosGrupos(first, second);
    QvnBarajarCruces(first, second);
    AsignarCruces(CQvnTournament::E_FASE_OCTAVOS, first, second, winners, runners);
    for (CQvnEquipo* team : winners)
        AddPremio(team, 4);
    for (CQvnEquipo* team : runners)
        AddPremio(team, 4);
}

CQvnEquipoSorter* CQvnCopaEuropa::CrearComparador() { return new CQvnCompareLiguilla<CQvnCopaEuropa>(this); }

int32_t CQvnCopaEuropa::GetPremioGanador(int32_t stage) const
{
    return stage == CQvnTournament::E_FASE_CUARTOS ? 6 : -1;
}

bool CQvnCopaEuropa::AvisarEliminadoGrupos(CQvnEquipo* team) { return team->GetTipo() <= 1; }

const char* CQvnCopaEuropa::GetClaveFase(int32_t stage) const
{
    switch (stage)
    {
    case CQvnTournament::E_FASE_OCTAVOS: return "octavos";
    case CQvnTournament::E_FASE_CUARTOS: return "cuartos";
    default: return "semis";
    }
}
