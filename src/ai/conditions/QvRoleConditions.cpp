#include "ai/conditions/QvRoleConditions.h"

#include "bt/LeafRegistry.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvRolCarrileroCondition> s_tRolCarrilero("CQvRolCarrileroCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolSoloDefensaCondition> s_tRolSoloDefensa("CQvRolSoloDefensaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolSubirAlAtaqueCondition>
    s_tRolSubirAlAtaque("CQvRolSubirAlAtaqueCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolMarcadorCondition> s_tRolMarcador("CQvRolMarcadorCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolAtacanteCondition> s_tRolAtacante("CQvRolAtacanteCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolDefensivoCondition> s_tRolDefensivo("CQvRolDefensivoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolOrganizadorCondition> s_tRolOrganizador("CQvRolOrganizadorCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolSegundaPuntaCondition> s_tRolSegundaPunta("CQvRolSegundaPuntaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolArieteCondition> s_tRolAriete("CQvRolArieteCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolOfensivoCondition> s_tRolOfensivo("CQvRolOfensivoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolRecuperadorCondition> s_tRolRecuperador("CQvRolRecuperadorCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolTodoTerrenoCondition> s_tRolTodoTerreno("CQvRolTodoTerrenoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolRematadorCondition> s_tRolRematador("CQvRolRematadorCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolAsistenteCondition> s_tRolAsistente("CQvRolAsistenteCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolConLlegadaCondition> s_tRolConLlegada("CQvRolConLlegadaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolPasadorCondition> s_tRolPasador("CQvRolPasadorCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRolLibreCondition> s_tRolLibre("CQvRolLibreCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvSoyMediapuntaLateralCondition>
    s_tSoyMediapuntaLateral("CQvSoyMediapuntaLateralCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvSoyMediocentroDefensivoCondition>
    s_tSoyMediocentroDefensivo("CQvSoyMediocentroDefensivoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvMediocentroDefensivoEnMiEquipoCondition>
    s_tMediocentroDefensivoEnMiEquipo("CQvMediocentroDefensivoEnMiEquipoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvEstiloPosesionCondition> s_tEstiloPosesion("CQvEstiloPosesionCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvEstiloContraAtaqueCondition>
    s_tEstiloContraAtaque("CQvEstiloContraAtaqueCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvEstiloDirectoCondition> s_tEstiloDirecto("CQvEstiloDirectoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvEstiloMixtoCondition> s_tEstiloMixto("CQvEstiloMixtoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvEstiloPersonalizadoCondition>
    s_tEstiloPersonalizado("CQvEstiloPersonalizadoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvConduccionBalonNuncaCondition>
    s_tConduccionBalonNunca("CQvConduccionBalonNuncaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvTiroMediaDistanciaCondition>
    s_tTiroMediaDistancia("CQvTiroMediaDistanciaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvTiroDisparoLejanoCondition>
    s_tTiroDisparoLejano("CQvTiroDisparoLejanoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvModFinalizacionCentroAlAreaCondition>
    s_tModFinalizacionCentroAlArea("CQvModFinalizacionCentroAlAreaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvModFinalizacionParedCondition>
    s_tModFinalizacionPared("CQvModFinalizacionParedCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPuedoHacerVaselinaCondition>
    s_tPuedoHacerVaselina("CQvPuedoHacerVaselinaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPuedoHacerSombreritoCondition>
    s_tPuedoHacerSombrerito("CQvPuedoHacerSombreritoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPuedoHacerJugadasEnsayadasCondition>
    s_tPuedoHacerJugadasEnsayadas("CQvPuedoHacerJugadasEnsayadasCondition");
} // namespace

namespace {
bool HasRole(const CQvSoccerPlayer* p, int32_t role) { return p && p->m_iRol == role; }
bool HasStyle(const CQvSoccerPlayer* p, int32_t style) { return p && p->GetEstilo() == style; }
// World stars, cracks, aces, superclass players and jugones.
bool IsStarRank(int32_t rank) { return rank == 0 || rank == 1 || rank == 3 || rank == 4 || rank == 5; }
} // namespace

bool CQvRolCarrileroCondition::Evaluate(float) { return HasRole(GetOwner(), 2); }

bool CQvRolSoloDefensaCondition::Evaluate(float) { return HasRole(GetOwner(), 3); }

bool CQvRolSubirAlAtaqueCondition::Evaluate(float) { return HasRole(GetOwner(), 4); }

bool CQvRolMarcadorCondition::Evaluate(float) { return HasRole(GetOwner(), 5); }

bool CQvRolAtacanteCondition::Evaluate(float) { return HasRole(GetOwner(), 6); }

bool CQvRolOrganizadorCondition::Evaluate(float) { return HasRole(GetOwner(), 8); }

bool CQvRolSegundaPuntaCondition::Evaluate(float) { return HasRole(GetOwner(), 10); }

bool CQvRolArieteCondition::Evaluate(float) { return HasRole(GetOwner(), 11); }

bool CQvRolOfensivoCondition::Evaluate(float) { return HasRole(GetOwner(), 12); }

bool CQvRolRecuperadorCondition::Evaluate(float) { return HasRole(GetOwner(), 13); }

bool CQvRolTodoTerrenoCondition::Evaluate(float) { return HasRole(GetOwner(), 14); }

bool CQvRolRematadorCondition::Evaluate(float) { return HasRole(GetOwner(), 15); }

bool CQvRolAsistenteCondition::Evaluate(float) { return HasRole(GetOwner(), 16); }

bool CQvRolConLlegadaCondition::Evaluate(float) { return HasRole(GetOwner(), 17); }

bool CQvRolPasadorCondition::Evaluate(float) { return HasRole(GetOwner(), 18); }

bool CQvRolLibreCondition::Evaluate(float) { return HasRole(GetOwner(), 19); }

bool CQvRolDefensivoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return p && HasRole(p, p->m_iDemarcacion == 0x20000 || p->m_iDemarcacion == 0x80 ? 9 : 7);
}

bool CQvSoyMediapuntaLateralCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return p && (p->m_iDemarcacion == 0x10000 || p->m_iDemarcacion == 0x8000);
}

bool CQvSoyMediocentroDefensivoCondition::Evaluate(float) { return GetOwner() && GetOwner()->m_iDemarcacion == 0x4000; }

bool CQvMediocentroDefensivoEnMiEquipoCondition::Evaluate(float)
{
    return GetOwner() && GetOwner()->m_pTeam && GetOwner()->m_pTeam->HasMediocentroDefensivo();
}

bool CQvEstiloPosesionCondition::Evaluate(float) { return HasStyle(GetOwner(), 0); }

bool CQvEstiloContraAtaqueCondition::Evaluate(float) { return HasStyle(GetOwner(), 1); }

bool CQvEstiloDirectoCondition::Evaluate(float) { return HasStyle(GetOwner(), 2); }

bool CQvEstiloMixtoCondition::Evaluate(float) { return HasStyle(GetOwner(), 3); }

bool CQvEstiloPersonalizadoCondition::Evaluate(float)
{
    return GetOwner() && GetOwner()->m_pTeam && GetOwner()->m_pTeam->GetEstilo() == 4;
}

bool CQvConduccionBalonNuncaCondition::Evaluate(float) { return GetOwner() && GetOwner()->GetConduccion() == 2; }

bool CQvTiroMediaDistanciaCondition::Evaluate(float) { return GetOwner() && GetOwner()->GetTiros() == 1; }

bool CQvTiroDisparoLejanoCondition::Evaluate(float) { return GetOwner() && GetOwner()->GetTiros() == 2; }

bool CQvModFinalizacionCentroAlAreaCondition::Evaluate(float)
{
    return GetOwner() && GetOwner()->GetFinalizacion() == 0;
}

bool CQvModFinalizacionParedCondition::Evaluate(float) { return GetOwner() && GetOwner()->GetFinalizacion() == 1; }

bool CQvPuedoHacerVaselinaCondition::Evaluate(float) { return GetOwner() && IsStarRank(GetOwner()->m_iRank); }

bool CQvPuedoHacerSombreritoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return false;
    const int32_t rank = p->m_iRank;
    return rank == 0 || rank == 1 || rank == 3 || p->GetCurrentFactor() * p->m_fRegate >= 0.8f;
}

bool CQvPuedoHacerJugadasEnsayadasCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return false;
    return qvplayer::IsTeamCardActive(p->m_pTeam, 9) || IsStarRank(p->m_iRank) ||
           p->GetCurrentFactor() * p->m_fCalidad >= 0.75f;
}
