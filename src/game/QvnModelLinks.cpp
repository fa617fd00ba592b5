#include "game/QvnModelLinks.h"

#include <climits>

#include "club/QvnEquipo.h"
#include "game/QvnDate.h"
#include "matchsim/QvnPartido.h"

namespace
{
uint32_t TeamId(const CQvnEquipo* team) { return static_cast<uint32_t>(team->m_iId); }
CQvnUser* TeamUser(const CQvnEquipo* team) { return team->GetUser(); }
void SetTeamUser(CQvnEquipo* team, CQvnUser* user) { team->SetUser(user); }
// Pending: CQvnEquipo::GetTipo; 10 scales nothing up or down.
int32_t TeamTier(CQvnEquipo*) { return 10; }
int32_t TeamCountry(const CQvnEquipo* team) { return team->m_iPais; }
int32_t TeamDivision(const CQvnEquipo* team) { return team->m_uDivision; }
// Pending: CQvnEquipo::GetCalidad.
float TeamQuality(CQvnEquipo*) { return 0.0f; }
// Pending: CQvnEquipo::SuperaObjetivo.
bool SuperaObjetivo(CQvnEquipo*) { return false; }
// Pending: CQvnEquipo::CumpleOldObjetivo.
bool CumpleOldObjetivo(CQvnEquipo*) { return false; }
// Pending: CQvnEquipo::SetUserManaged.
void SetUserManaged(CQvnEquipo*) {}
// Pending: CQvnEquipo::SetNoUser.
void SetNoUser(CQvnEquipo*) {}
// Pending: UpdateTeamQualities of the club model.
void UpdateTeamQualities() {}

CQvnPartido* NewPartido(const CQvnDate& date, uint32_t home, uint32_t away, uint32_t flags, const CQvEString& key,
                        int32_t round)
{
    return CQvnPartido::Crear(date, static_cast<int32_t>(home), static_cast<int32_t>(away), flags, key.c_str(), round);
}
// Pending: the record's destructor taking it out of the global list of match
// records; until then the list keeps and frees its records.
void DeletePartido(CQvnPartido*) {}
uint32_t PartidoId(const CQvnPartido* fixture) { return static_cast<uint32_t>(fixture->GetId()); }
uint32_t PartidoLocal(const CQvnPartido* fixture) { return static_cast<uint32_t>(fixture->GetEquipoLocalId()); }
uint32_t PartidoVisitante(const CQvnPartido* fixture)
{
    return static_cast<uint32_t>(fixture->GetEquipoVisitanteId());
}
CQvnPartido* GetPartido(uint32_t id)
{
    return id <= static_cast<uint32_t>(INT_MAX) ? CQvnPartido::Get(static_cast<int32_t>(id)) : nullptr;
}

// Pending: a new staff member of the club model's class for that type.
CQvnEmpleado* NewEmpleado(uint32_t) { return nullptr; }
// Pending: deletes a staff member.
void DeleteEmpleado(CQvnEmpleado*) {}
// Pending: CQvnEmpleado::Serialize.
void SerializeEmpleado(CQvnEmpleado*, CQvnJObject*) {}
// Pending: CQvnEmpleado::Deserialize.
void DeserializeEmpleado(CQvnEmpleado*, CQvnJObject*) {}
// Pending: CQvnEmpleado::GetDatos and the class's specialty.
SQvnEmpleadoDatos GetEmpleadoDatos(const CQvnEmpleado*) { return {}; }
// Pending: copies the data into the club model's staff member.
void SetEmpleadoDatos(CQvnEmpleado*, const SQvnEmpleadoDatos&, const CQvnEmpleado*) {}
// Pending: CQvnEmpleado::ActualizarSueldo.
int64_t SueldoEmpleado(uint32_t, float) { return 0; }
// Pending: the dismissal payment of the club's finances.
void PagarDespido(CQvnEquipo*, int64_t) {}
// Pending: CQvnEquipo::QuitarJugadorEntrenamiento and the training refresh,
// or the sporting director's adjustment.
void OnNuevoEmpleado(CQvnEquipo*, uint32_t) {}

// Pending: the id of the competition of that key in the competitions list.
int32_t CompeticionIndex(const CQvEString&) { return -1; }
// Pending: the key of the competition of that id in the competitions list.
CQvEString CompeticionKey(int32_t) { return CQvEString(); }
// Pending: CQvnListaCompeticiones::GetCompeticion.
CQvnCompeticion* GetCompeticion(const CQvEString&) { return nullptr; }
// Pending: the competition's kind.
int32_t CompeticionTipo(const CQvnCompeticion*) { return -1; }
// Pending: the competition's key.
CQvEString CompeticionClave(const CQvnCompeticion*) { return CQvEString(); }
// Pending: CQvnCompeticion::GetNombre.
CQvEString CompeticionNombre(CQvnCompeticion*, int32_t) { return CQvEString(); }
// Pending: CQvnLiga::GetGroup.
bool LigaTieneGrupo(CQvnCompeticion*, int32_t, int32_t) { return false; }
// Pending: CQvnCompeticion::GetEquipos.
void CompeticionEquipos(CQvnCompeticion*, TQvEDArray<CQvnEquipo*>&) {}
// Pending: CQvnPairing::GetWinner.
CQvnEquipo* PairingGanador(CQvnPairing*) { return nullptr; }
// Pending: CQvnPairing::GetLoser.
CQvnEquipo* PairingPerdedor(CQvnPairing*) { return nullptr; }
// Pending: CQvnMoral::ModificarGanadaCompeticion.
void MoralGanadaCompeticion(CQvnEquipo*, const CQvEString&) {}
// Pending: CQvnMoral::ModificarDescalificacionFinal.
void MoralDescalificacionFinal(CQvnEquipo*, const CQvEString&) {}
// Pending: CQvnMoral::ModificarFaseCompeticion.
void MoralFaseCompeticion(CQvnEquipo*, const CQvEString&, bool, bool) {}
// Pending: CQvnMoral::ModificarDescalificacionCompeticion.
void MoralDescalificacionCompeticion(CQvnEquipo*, const CQvEString&, bool) {}
// Pending: CQvnEquipo::GetObjetivoCopa.
int32_t ObjetivoCopa(CQvnEquipo*) { return 0; }
// Pending: the club's stadium.
CQvnStadium* TeamStadium(CQvnEquipo*) { return nullptr; }
// Pending: the league's test whether a team has an entry in any of its groups.
bool LigaTieneEquipo(CQvnCompeticion*, CQvnEquipo*) { return true; }
// Pending: CQvnMoral::ModificarAbandonoUsuario.
void MoralAbandonoUsuario(CQvnEquipo*) {}
// Pending: the player's club id.
int32_t JugadorEquipoId(const CQvnJugador*) { return -1; }
} // namespace

SQvnModelLinks QvnDefaultModelLinks()
{
    SQvnModelLinks links;
    links.TeamId = TeamId;
    links.TeamUser = TeamUser;
    links.SetTeamUser = SetTeamUser;
    links.TeamTier = TeamTier;
    links.TeamCountry = TeamCountry;
    links.TeamDivision = TeamDivision;
    links.TeamQuality = TeamQuality;
    links.SuperaObjetivo = SuperaObjetivo;
    links.CumpleOldObjetivo = CumpleOldObjetivo;
    links.SetUserManaged = SetUserManaged;
    links.SetNoUser = SetNoUser;
    links.UpdateTeamQualities = UpdateTeamQualities;
    links.NewPartido = NewPartido;
    links.DeletePartido = DeletePartido;
    links.PartidoId = PartidoId;
    links.PartidoLocal = PartidoLocal;
    links.PartidoVisitante = PartidoVisitante;
    links.GetPartido = GetPartido;
    links.NewEmpleado = NewEmpleado;
    links.DeleteEmpleado = DeleteEmpleado;
    links.SerializeEmpleado = SerializeEmpleado;
    links.DeserializeEmpleado = DeserializeEmpleado;
    links.GetEmpleadoDatos = GetEmpleadoDatos;
    links.SetEmpleadoDatos = SetEmpleadoDatos;
    links.SueldoEmpleado = SueldoEmpleado;
    links.PagarDespido = PagarDespido;
    links.OnNuevoEmpleado = OnNuevoEmpleado;
    links.CompeticionIndex = CompeticionIndex;
    links.CompeticionKey = CompeticionKey;
    links.GetCompeticion = GetCompeticion;
    links.CompeticionTipo = CompeticionTipo;
    links.CompeticionClave = CompeticionClave;
    links.CompeticionNombre = CompeticionNombre;
    links.LigaTieneGrupo = LigaTieneGrupo;
    links.CompeticionEquipos = CompeticionEquipos;
    links.PairingGanador = PairingGanador;
    links.PairingPerdedor = PairingPerdedor;
    links.MoralGanadaCompeticion = MoralGanadaCompeticion;
    links.MoralDescalificacionFinal = MoralDescalificacionFinal;
    links.MoralFaseCompeticion = MoralFaseCompeticion;
    links.MoralDescalificacionCompeticion = MoralDescalificacionCompeticion;
    links.ObjetivoCopa = ObjetivoCopa;
    links.TeamStadium = TeamStadium;
    links.LigaTieneEquipo = LigaTieneEquipo;
    links.MoralAbandonoUsuario = MoralAbandonoUsuario;
    links.JugadorEquipoId = JugadorEquipoId;
    return links;
}

SQvnModelLinks g_tQvnModelLinks = QvnDefaultModelLinks();
