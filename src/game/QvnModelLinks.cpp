#include "game/QvnModelLinks.h"

#include <climits>

#include "club/QvnDirectorDeportivo.h"
#include "club/QvnEmpleado.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvETrace.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "gamedata/QvnDate.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

namespace {
uint32_t TeamId(const CQvnEquipo* team) { return static_cast<uint32_t>(team->m_iId); }
CQvnUser* TeamUser(const CQvnEquipo* team) { return team->GetUser(); }
void SetTeamUser(CQvnEquipo* team, CQvnUser* user) { team->SetUser(user); }
int32_t TeamTier(CQvnEquipo* team) { return team->GetTipo(); }
int32_t TeamCountry(const CQvnEquipo* team) { return team->m_iPais; }
int32_t TeamDivision(const CQvnEquipo* team) { return team->m_uDivision; }
float TeamQuality(CQvnEquipo* team) { return team->GetCalidad(); }
bool SuperaObjetivo(CQvnEquipo* team) { return team->SuperaObjetivo(); }
bool CumpleOldObjetivo(CQvnEquipo* team) { return team->CumpleOldObjetivo(); }
void SetUserManaged(CQvnEquipo* team) { team->SetUserManaged(); }
void SetNoUser(CQvnEquipo* team) { team->SetNoUser(); }
void UpdateTeamQualities() { CQvnEquipo::CacheCalidadEquipos(); }

CQvnPartido* NewPartido(const CQvnDate& date, uint32_t home, uint32_t away, uint32_t flags, const CQvEString& key,
                        int32_t round)
{
    return CQvnPartido::Crear(date, static_cast<int32_t>(home), static_cast<int32_t>(away), flags, key.c_str(), round);
}
// Destroys a record that the global list of match records still holds (its
// destructor takes it out); one already destroyed with the list is left alone.
// A live record stands in one slot only (a destroyed one leaves its slot
// empty), so the search may start anywhere: it starts beside the slot of the
// last record destroyed, as a calendar's records mostly stand together, and
// goes out both ways.
void DeletePartido(CQvnPartido* fixture)
{
    static int32_t s_iPista = 0;
    const int32_t n = CQvnPartido::GetCount();
    if (n == 0)
        return;
    const int32_t pista = s_iPista % n;
    for (int32_t d = 0; d <= n / 2; ++d)
        for (const int32_t i : {(pista + d) % n, (pista + n - d) % n})
            if (CQvnPartido::Get(i) == fixture)
            {
                s_iPista = i;
                delete fixture;
                return;
            }
}
uint32_t PartidoId(const CQvnPartido* fixture) { return static_cast<uint32_t>(fixture->GetId()); }
uint32_t PartidoLocal(const CQvnPartido* fixture) { return static_cast<uint32_t>(fixture->GetEquipoLocalId()); }
uint32_t PartidoVisitante(const CQvnPartido* fixture) { return static_cast<uint32_t>(fixture->GetEquipoVisitanteId()); }
uint32_t PartidoEquiposVersion() { return CQvnPartido::GetVersionEquipos(); }
bool PartidoJugado(const CQvnPartido* fixture) { return fixture->GetEstado() == CQvnPartido::ESTADO_JUGADO; }
CQvnPartido* GetPartido(uint32_t id)
{
    return id <= static_cast<uint32_t>(INT_MAX) ? CQvnPartido::Get(static_cast<int32_t>(id)) : nullptr;
}

CQvnEmpleado* NewEmpleado(uint32_t type)
{
    CQvnEmpleado* employee = nullptr;
    if (type == E_EQUIPO_TECNICO)
        employee = new CQvnEmpleadoEquipoTecnico();
    else if (type == E_PREPARADOR_FISICO)
        employee = new CQvnEmpleadoPreparadorFisico();
    else if (type == E_EQUIPO_MEDICO)
        employee = new CQvnEmpleadoEquipoMedico();
    else if (type == E_DIRECTOR_DEPORTIVO)
        employee = new CQvnEmpleadoDirectorDeportivo();
    else if (type == E_DIRECTIVA)
        employee = new CQvnEmpleadoDirectiva();
    else
        employee = new CQvnEmpleado();
    employee->Datos().tipo = static_cast<int32_t>(type);
    return employee;
}
void DeleteEmpleado(CQvnEmpleado* employee) { delete employee; }
void SerializeEmpleado(CQvnEmpleado* employee, CQvnJObject* node) { employee->Serialize(node); }
void DeserializeEmpleado(CQvnEmpleado* employee, CQvnJObject* node) { employee->Deserialize(node); }
SQvnEmpleadoDatos GetEmpleadoDatos(const CQvnEmpleado* employee)
{
    const SDatosEmpleado datos = employee->GetDatos();
    SQvnEmpleadoDatos data;
    data.type = static_cast<uint32_t>(datos.tipo);
    data.name = datos.nombre;
    data.salary = datos.sueldo;
    data.quality = datos.calidad;
    data.specialty = employee->GetSubtipo();
    return data;
}
void SetEmpleadoDatos(CQvnEmpleado* employee, const SQvnEmpleadoDatos& data)
{
    SDatosEmpleado& datos = employee->Datos();
    datos.tipo = static_cast<int32_t>(data.type);
    datos.nombre = data.name;
    datos.sueldo = data.salary;
    datos.calidad = data.quality;
    employee->SetSubtipo(data.specialty);
}
int64_t SueldoEmpleado(uint32_t type, float quality)
{
    CQvnEmpleado* employee = NewEmpleado(type);
    employee->Datos().calidad = quality;
    employee->ActualizarSueldo();
    const int64_t salary = employee->GetDatos().sueldo;
    delete employee;
    return salary;
}
void PagarDespido(CQvnEquipo* team, int64_t amount)
{
    if (CQvnFinanzasEquipo* finanzas = team->GetFinanzas())
        finanzas->InsertGastoDespidoEmpleado(amount);
}
void OnNuevoEmpleado(CQvnEquipo* team, uint32_t type)
{
    if (type == E_PREPARADOR_FISICO)
    {
        // The new coach draws up his own groups, sized by his quality.
        for (CQvnJugador* player : team->m_arrJugadores)
            team->QuitarJugadorEntrenamiento(player);
        team->SetCapacidadesEntrenamiento();
        return;
    }
    if (type != E_DIRECTOR_DEPORTIVO || !team->GetUser())
        return;
    // The new director keeps only the analyses he can handle and starts his
    // searches afresh.
    auto* director = dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(team->GetUser()->GetEmpleado(type));
    if (!director)
        return;
    director->LimitarAnalisis(team);
    director->OnContratado();
}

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
    links.PartidoEquiposVersion = PartidoEquiposVersion;
    links.GetPartido = GetPartido;
    links.PartidoJugado = PartidoJugado;
    links.NewEmpleado = NewEmpleado;
    links.DeleteEmpleado = DeleteEmpleado;
    links.SerializeEmpleado = SerializeEmpleado;
    links.DeserializeEmpleado = DeserializeEmpleado;
    links.GetEmpleadoDatos = GetEmpleadoDatos;
    links.SetEmpleadoDatos = SetEmpleadoDatos;
    links.SueldoEmpleado = SueldoEmpleado;
    links.PagarDespido = PagarDespido;
    links.OnNuevoEmpleado = OnNuevoEmpleado;
    return links;
}

SQvnModelLinks g_tQvnModelLinks = QvnDefaultModelLinks();
