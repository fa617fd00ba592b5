#include "competitions/europe/QvnLigaEuropa.h"

#include <pugixml.hpp>

#include <algorithm>

#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/cups/QvnCopa.h"
#include "competitions/europe/QvnCompareLiguilla.h"
#include "competitions/europe/QvnCopaEuropa.h"
#include "competitions/leagues/QvnLiga.h"

namespace {
using T = CQvnTournament;
const CQvnCompeticionEuropea::SFaseEuropa kFasesLiga[] = {
    {T::E_FASE_DIECISEISAVOS, 16, "$COMPETICION_FASE_DIECISEISAVOS", 25, 26},
    {T::E_FASE_OCTAVOS, 8, "$COMPETICION_FASE_OCTAVOS", 30, 31},
    {T::E_FASE_CUARTOS, 4, "$COMPETICION_FASE_CUARTOS", 33, 34},
    {T::E_FASE_SEMIFINAL, 2, "$COMPETICION_FASE_SEMIFINAL", 35, 36},
    {T::E_FASE_FINAL, 1, "$COMPETICION_FASE_FINAL", 38, 0},
};
constexpr uint32_t kPorBomboLigaEuropa = 12;
constexpr uint32_t kCabezas = 12;

bool ContieneLigaEuropa(const std::vector<CQvnEquipo*>& list, const CQvnEquipo* team)
{
    return std::find(list.begin(), list.end(), team) != list.end();
}
} // namespace

CQvnLigaEuropa::CQvnLigaEuropa() : CQvnCompeticionEuropea("liga_europa", 12, 3, kFasesLiga, 5)
{
    m_eTipo = QVN_TIPO_COMPETICION_LIGA_EUROPA;
}

void CQvnLigaEuropa::LoadDefinition(const pugi::xml_node& element) { CQvnCompeticionEuropea::LoadDefinition(element); }

void CQvnLigaEuropa::Clasificar()
{
    LimpiarTemporada();
    std::vector<CQvnEquipo*> excluded;
    if (CQvnCompeticion* cup = QvnComp::Host().GetCompeticion("copa_europa"))
        cup->GetEquipos(excluded);
    std::vector<CQvnEquipo*> qualified;
    auto add = [&](CQvnEquipo* team) {
        if (team && !ContieneLigaEuropa(qualified, team))
            qualified.push_back(team);
    };
    for (CQvnCompeticion* competition : GetNacionales(QVN_TIPO_COMPETICION_LIGA))
    {
        std::vector<CQvnEquipo*> places;
        static_cast<CQvnLiga*>(competition)->GetEquiposLigaEuropa(places);
        for (CQvnEquipo* team : places)
            add(team);
    }
    for (int32_t type : {QVN_TIPO_COMPETICION_COPA, QVN_TIPO_COMPETICION_COPA2})
        for (CQvnCompeticion* competition : GetNacionales(type))
        {
            std::vector<CQvnEquipo*> places;
            static_cast<CQvnCopa*>(competition)->AddClasificadoEuropa(places);
            for (CQvnEquipo* team : places)
                add(team);
        }
    TCupos quotas = GetCupos();
    for (CQvnEquipo* team : qualified)
        TomarPlaza(quotas, team);
    std::vector<CQvnEquipo*> candidates;
    for (CQvnEquipo* team : GetEquiposPrimera())
        if (!ContieneLigaEuropa(excluded, team))
            candidates.push_back(team);
    std::vector<CQvnEquipo*> byQuality = candidates;
    std::stable_sort(byQuality.begin(), byQuality.end(),
                     [](CQvnEquipo* a, CQvnEquipo* b) { return a->GetCalidadMovil() > b->GetCalidadMovil(); });
    std::vector<CQvnEquipo*> seeds;
    for (CQvnEquipo* team : byQuality)
    {
        if (seeds.size() >= kCabezas || qualified.size() >= 4 * kPorBomboLigaEuropa)
            break;
        auto it = quotas.find(team->m_iPais);
        if (it == quotas.end() || it->second.fijas <= 0)
            continue;
        seeds.push_back(team);
        add(team);
        --it->second.fijas;
        --it->second.maximo;
    }
    RandomShuffle(candidates.data(), candidates.data() + candidates.size());
    Rellenar(candidates, qualified, quotas, 4 * kPorBomboLigaEuropa);
    RepartirBombos(qualified, seeds, kPorBomboLigaEuropa);
}

void CQvnLigaEuropa::SorteoDieciseisavos(std::vector<CQvnEquipo*>& seeded, std::vector<CQvnEquipo*>& unseeded)
{
    std::vector<SQvnCabezaSorteo> first, second;
    GetPrimerosGrupos(first, second);
    if (auto* cup = dynamic_cast<CQvnCopaEuropa*>(QvnComp::Host().GetCompeticion("copa_europa")))
    {
        std::vector<CQvnEquipoLiga> thirds;
        for (uint32_t g = 0; g < cup->GetNumGrupos(); ++g)
        {
            const std::vector<CQvnEquipoLiga> rows = cup->GetGrupoOrdenado(g);
            if (rows.size() >= 3)
                thirds.push_back(rows[2]);
        }
        CQvnCompareCopaEuropaLeaguers order;
        QvnOrdenarFilas(thirds, order);
        for (size_t i = 0; i < thirds.size(); ++i)
            (i < thirds.size() / 2 ? first : second).push_back({thirds[i].m_pEquipo, -1});
    }
    QvnBarajarCruces(first, second);
    AsignarCruces(CQvnTournament::E_FASE_DIECISEISAVOS, first, second, seeded, unseeded);
    for (CQvnEquipo* team : seeded)
        AddPremio(team, 3);
    for (CQvnEquipo* team : unseeded)
        AddPremio(team, 3);
}

CQvnEquipoSorter* CQvnLigaEuropa::CrearComparador() { return new CQvnCompareLiguilla<CQvnLigaEuropa>(this); }

int32_t CQvnLigaEuropa::GetPremioGanador(int32_t stage) const
{
    if (stage == CQvnTournament::E_FASE_DIECISEISAVOS)
        return 4;
    return stage == CQvnTournament::E_FASE_CUARTOS ? 6 : -1;
}

bool CQvnLigaEuropa::AvisarEliminadoGrupos(CQvnEquipo* team)
{
    return QvnComp::Host().GetObjetivoEuropa(team, QVN_TIPO_COMPETICION_LIGA_EUROPA) < CQvnTournament::E_FASE_LIGUILLA;
}

const char* CQvnLigaEuropa::GetClaveFase(int32_t stage) const
{
    switch (stage)
    {
    case CQvnTournament::E_FASE_DIECISEISAVOS: return "16avos";
    case CQvnTournament::E_FASE_OCTAVOS: return "8avos";
    case CQvnTournament::E_FASE_CUARTOS: return "cuartos";
    default: return "semis";
    }
}

void CQvnLigaEuropa::GetEstadiosExcluidos(std::vector<CQvnEquipo*>& out)
{
    auto* cup = dynamic_cast<CQvnCopaEuropa*>(QvnComp::Host().GetCompeticion("copa_europa"));
    CQvnPairing* final = cup ? cup->GetFinal() : nullptr;
    if (final && final->m_pIda && final->m_pIda->GetEstadio())
        if (CQvnEquipo* owner = QvnComp::GetEquipo(QvnComp::Host().GetEquipoEstadio(final->m_pIda->GetEstadio())))
            out.push_back(owner);
}
