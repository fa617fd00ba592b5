#include "club/staff/QvnEmpleado.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnStats.h"
#include "club/QvnDemarcacionAbrev.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnSavedWalk.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnWorldPort.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

namespace {
int32_t g_iDefaultEquipoTecnico = E_TIPO_EQUIPO_TECNICO_RENDIMIENTO;

bool Contiene(const TQvEDArray<CQvnJugador*>& lista, const CQvnJugador* j)
{
    for (uint32_t i = 0; i < lista.count; ++i)
        if (lista[i] == j)
            return true;
    return false;
}

int32_t PartidosJugados(CQvnJugador* j) { return j->m_pStats ? j->m_pStats->Get("PartidosJugados") : 0; }

float CalidadGeneral(CQvnJugador* j, bool entrenado)
{
    return j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, entrenado, false);
}
} // namespace

// ----------------------------------------------------------------- model

CQvnEmpleado::~CQvnEmpleado() { LuaForgetObject(this); }

CQvnEmpleado::CQvnEmpleado(int32_t tipo)
{
    m_tDatos.tipo = tipo;
    m_tDatos.nombre = kNombreEmpleadoPorDefecto;
}

bool CQvnEmpleado::TieneNombre() const
{
    return !m_tDatos.nombre.IsEmpty() && m_tDatos.nombre != kNombreEmpleadoPorDefecto;
}

void CQvnEmpleado::ActualizarSueldo()
{
    struct SEscala
    {
        double k, c;
    };
    static const SEscala kEscalas[4] = {
        {3850000.0, 150000.0}, {1450000.0, 50000.0}, {560000.0, 40000.0}, {2950000.0, 50000.0}};
    if (m_tDatos.tipo < E_EQUIPO_TECNICO || m_tDatos.tipo > E_DIRECTOR_DEPORTIVO)
        return;
    const float q2 = m_tDatos.calidad * m_tDatos.calidad;
    const SEscala& e = kEscalas[m_tDatos.tipo];
    m_tDatos.sueldo = static_cast<int64_t>(static_cast<double>(q2) * e.k + e.c);
}

namespace {
// A staff member's keys (D is his record, const when written); run with the
// saved-form writer or reader (club/QvnSavedWalk.h).
template <class Io, class D> void Record(Io& io, CQvnJObject* node, D& d)
{
    io.Numbers().UInt(node, "empleado_tipo", d.tipo);
    io.Text(node, "empleado_nombre", d.nombre);
    io.Money(node, "empleado_sueldo", d.sueldo);
    io.Float(node, "empleado_calidad", d.calidad);
}

template <class Io> void Subtipo(Io& io, CQvnJObject* node, int32_t& subtipo)
{
    io.Numbers().Int(node, "subtipo", subtipo);
}
} // namespace

void CQvnEmpleado::Serialize(CQvnJObject* node)
{
    if (!node)
        return;
    CQvnSavedWriter io;
    Record(io, node, m_tDatos);
}

void CQvnEmpleado::Deserialize(CQvnJObject* node)
{
    if (!node)
        return;
    CQvnSavedReader io;
    Record(io, node, m_tDatos);
}

void CQvnEmpleado::SerializeSubtipo(CQvnJObject* node)
{
    CQvnEmpleado::Serialize(node);
    CQvnSavedWriter io;
    if (node)
        Subtipo(io, node, m_iSubtipo);
}

void CQvnEmpleado::DeserializeSubtipo(CQvnJObject* node)
{
    CQvnEmpleado::Deserialize(node);
    CQvnSavedReader io;
    if (node)
        Subtipo(io, node, m_iSubtipo);
}

CQvnEmpleadoEquipoTecnico* CQvnEmpleadoEquipoTecnico::s_pDefault = nullptr;
CQvnEmpleadoPreparadorFisico* CQvnEmpleadoPreparadorFisico::s_pDefault = nullptr;
CQvnEmpleadoEquipoMedico* CQvnEmpleadoEquipoMedico::s_pDefault = nullptr;

void QvnDeleteDefaultEmpleados()
{
    delete CQvnEmpleadoEquipoTecnico::s_pDefault;
    CQvnEmpleadoEquipoTecnico::s_pDefault = nullptr;
    delete CQvnEmpleadoPreparadorFisico::s_pDefault;
    CQvnEmpleadoPreparadorFisico::s_pDefault = nullptr;
    delete CQvnEmpleadoEquipoMedico::s_pDefault;
    CQvnEmpleadoEquipoMedico::s_pDefault = nullptr;
}

CQvnEmpleadoEquipoTecnico* CQvnEmpleadoEquipoTecnico::GetDefault()
{
    if (!s_pDefault)
    {
        s_pDefault = new CQvnEmpleadoEquipoTecnico();
        s_pDefault->m_tDatos.calidad = 0.7f;
        s_pDefault->m_iSubtipo = g_iDefaultEquipoTecnico;
    }
    return s_pDefault;
}

void CQvnEmpleadoEquipoTecnico::SetDefaultEquipoTecnico(int32_t subtipo) { g_iDefaultEquipoTecnico = subtipo; }

CQvnEmpleadoPreparadorFisico* CQvnEmpleadoPreparadorFisico::GetDefault()
{
    if (!s_pDefault)
    {
        s_pDefault = new CQvnEmpleadoPreparadorFisico();
        s_pDefault->m_tDatos.calidad = 0.7f;
        s_pDefault->m_iSubtipo = E_TIPO_PREPARADOR_FISICO_TECNICO;
    }
    return s_pDefault;
}

CQvnEmpleadoEquipoMedico* CQvnEmpleadoEquipoMedico::GetDefault()
{
    if (!s_pDefault)
    {
        s_pDefault = new CQvnEmpleadoEquipoMedico();
        s_pDefault->m_tDatos.calidad = 0.7f;
        s_pDefault->m_iSubtipo = E_TIPO_EQUIPO_MEDICO_JERARQUIA;
    }
    return s_pDefault;
}

CQvnEmpleado* QvnGetEmpleadoEquipo(CQvnEquipo* equipo, int32_t tipo)
{
    if (equipo && equipo->IsUserManaged())
        if (CQvnEmpleado* e = QvnManagerPort().GetEmpleadoUsuario(equipo->GetUser(), tipo))
            return e;
    switch (tipo)
    {
    case E_EQUIPO_TECNICO: return CQvnEmpleadoEquipoTecnico::GetDefault();
    case E_PREPARADOR_FISICO: return CQvnEmpleadoPreparadorFisico::GetDefault();
    case E_EQUIPO_MEDICO: return CQvnEmpleadoEquipoMedico::GetDefault();
    default: return nullptr;
    }
}

// ------------------------------------------------------------ fitness coach

int32_t CQvnEmpleadoPreparadorFisico::CompararCalidad(CQvnJugador* a, CQvnJugador* b)
{
    return static_cast<int32_t>(100.0f * CalidadGeneral(a, false) - 100.0f * CalidadGeneral(b, false));
}

// ------------------------------------------------------------ medical team

bool CQvnEmpleadoEquipoMedico::RequiresHospital(int32_t lesion) { return lesion < 0 || (lesion > 10 && lesion != 19); }

int32_t CQvnEmpleadoEquipoMedico::CalcularCoste(int32_t lesion, int32_t n)
{
    // A script may ask for any number of days: the cost saturates.
    const int64_t rate = (lesion == 2 || lesion == 3) ? 70 : (RequiresHospital(lesion) ? 340 : 260);
    return static_cast<int32_t>(std::clamp<int64_t>(rate * n, INT32_MIN, INT32_MAX));
}

int32_t CQvnEmpleadoEquipoMedico::GetCategoriaLesion(int32_t lesion)
{
    if (lesion == 2 || lesion == 3)
        return 2;
    if (lesion == 0 || (lesion >= 5 && lesion <= 10))
        return 0;
    return 1;
}

float CQvnEmpleadoEquipoMedico::ReducirLesion(float dias, int32_t lesion, int32_t /*subtipo*/, float calidad,
                                              CQvnEquipo* equipo, uint32_t edad, bool recuperacion)
{
    const float k =
        equipo && equipo->m_arrTratamiento.count > 0 ? static_cast<float>(equipo->m_arrTratamiento.count) : 1.0f;
    const float f = edad >= 38 ? 0.95f : edad >= 34 ? 0.96f : edad >= 30 ? 0.98f : 1.0f;
    const int32_t c = GetCategoriaLesion(lesion);
    float tasa;
    if (calidad < 0.2f)
        tasa = c == 0 ? 0.1f : 0.05f;
    else if (calidad < 0.4f)
        tasa = 0.1f;
    else if (calidad < 0.6f)
        tasa = c == 0 ? 0.2f : 0.1f;
    else if (calidad < 0.8f)
        tasa = 0.2f;
    else
        tasa = 0.3f;
    float r = dias - (tasa / k) * dias * f;
    if (equipo && QvnWorldPort().GetNivelInstalacion(equipo, "dep_gimnasio") >= 1)
        r = r - (0.05f / k) * r * f;
    if (!recuperacion)
        return r;
    // No days left to reduce: nothing is recovered (no division by zero).
    return r != 0.0f ? dias * dias / r : 0.0f;
}

int32_t CQvnEmpleadoEquipoMedico::ElegirPrioritario(CQvnEmpleado* medico, const TQvEDArray<CQvnJugador*>& candidatos)
{
    const int32_t subtipo = medico ? medico->GetSubtipo() : 0;
    int32_t mejor = 0;
    for (uint32_t i = 1; i < candidatos.count; ++i)
    {
        CQvnJugador* c = candidatos[i];
        CQvnJugador* m = candidatos[mejor];
        bool gana = false;
        if (subtipo == E_TIPO_EQUIPO_MEDICO_IMPORTANCIA)
            gana = c->GetDiasLesionado() > m->GetDiasLesionado();
        else if (subtipo == E_TIPO_EQUIPO_MEDICO_JERARQUIA)
            gana = CalidadGeneral(c, true) > CalidadGeneral(m, true);
        else if (subtipo == E_TIPO_EQUIPO_MEDICO_PARTICIPACION)
            gana = PartidosJugados(c) > PartidosJugados(m);
        if (gana)
            mejor = static_cast<int32_t>(i);
    }
    return mejor;
}

void CQvnEmpleadoEquipoMedico::AsignarTratamientos(CQvnEmpleado* medico, CQvnEquipo* equipo)
{
    if (!equipo)
        return;
    // Work on copies: reading injury days may run the scripts.
    const TQvEDArray<CQvnJugador*> tratados = equipo->m_arrTratamiento;
    for (uint32_t i = 0; i < tratados.count; ++i)
        if (tratados[i]->GetDiasLesionado() == 0)
            equipo->QuitarJugadorTratamiento(tratados[i]);
    const TQvEDArray<CQvnJugador*> plantilla = equipo->m_arrJugadores;
    TQvEDArray<CQvnJugador*> lesionados;
    if (medico && medico->GetSubtipo() == E_TIPO_EQUIPO_MEDICO_SISTEMATICO)
    {
        if (equipo->IsTratamientoLleno())
            return;
        for (uint32_t i = 0; i < plantilla.count; ++i)
        {
            CQvnJugador* j = plantilla[i];
            if (j->GetDiasLesionado() == 0 || equipo->ContainsJugadorTratamiento(j))
                continue;
            // Sorted insertion, lowest quality first; equals keep squad order.
            uint32_t pos = lesionados.count;
            while (pos > 0 && CQvnEmpleadoPreparadorFisico::CompararCalidad(j, lesionados[pos - 1]) < 0)
                --pos;
            lesionados.InsertAt(j, pos);
        }
        for (uint32_t i = 0; i < lesionados.count && !equipo->IsTratamientoLleno(); ++i)
            equipo->AddJugadorTratamiento(lesionados[i]);
        return;
    }
    for (uint32_t i = 0; i < plantilla.count; ++i)
        if (plantilla[i]->GetDiasLesionado() > 0)
            lesionados.Append(plantilla[i]);
    for (uint32_t i = 0; i < plantilla.count; ++i)
        equipo->QuitarJugadorTratamiento(plantilla[i]);
    while (lesionados.count > 0 && equipo->m_arrTratamiento.count < 5)
    {
        const int32_t k = ElegirPrioritario(medico, lesionados);
        const uint32_t antes = equipo->m_arrTratamiento.count;
        equipo->AddJugadorTratamiento(lesionados[k]);
        lesionados.RemoveAt(static_cast<uint32_t>(k), false);
        if (equipo->m_arrTratamiento.count == antes)
            break; // the list reached its maximum size
    }
}

// ---------------------------------------------------------- technical staff

void CQvnEmpleadoEquipoTecnico::GetDemarcacionesAlternativas(int32_t demarcacion, TQvEDArray<int32_t>& lista)
{
    using namespace qvn_dem;
    struct SAlternativas
    {
        int32_t dem;
        int32_t alt[4];
    };
    static const SAlternativas kTabla[] = {
        {LD, {LI, CD, ID, PD}},    {LI, {LD, CI, II, PI}},    {LIB, {CD, CI, PD, PI}},   {CI, {CD, LIB, PI, PD}},
        {CD, {CI, LIB, PD, PI}},   {ID, {LD, MPD, ED, 0}},    {DC, {ED, EI, MPC, 0}},    {MCO, {MCD, PD, PI, MPC}},
        {II, {LI, MPI, EI, 0}},    {ED, {MPD, ID, DC, 0}},    {MPC, {MPD, MPI, MCO, 0}}, {EI, {MPI, II, DC, 0}},
        {MCD, {PD, PI, LIB, MCO}}, {MPD, {MPI, MPC, ED, ID}}, {MPI, {MPD, MPC, EI, II}}, {PI, {MCD, II, 0, 0}},
    };
    lista.Free();
    for (const SAlternativas& a : kTabla)
        if (a.dem == demarcacion)
            for (int32_t d : a.alt)
                if (d)
                    lista.Append(d);
}

bool CQvnEmpleadoEquipoTecnico::GetIdAlineacionFichero(const CQvnEquipo* equipo, int32_t indice, uint32_t& id)
{
    if (!equipo || indice < 0 || static_cast<uint32_t>(indice) >= equipo->m_arrIdsFichero.count)
        return false;
    id = equipo->m_arrIdsFichero[static_cast<uint32_t>(indice)];
    return true;
}

bool CQvnEmpleadoEquipoTecnico::MantienePuesto(CQvnJugador* jugador, int32_t indice)
{
    CQvnEquipo* equipo = jugador ? jugador->GetEquipo() : nullptr;
    uint32_t id = 0;
    if (!GetIdAlineacionFichero(equipo, indice, id) || id != jugador->m_uId)
        return false;
    const CQvnTactica& tactica = equipo->GetTactica();
    return tactica.m_iNumPredefEsquema == tactica.m_iEsquemaBD;
}

bool CQvnEmpleadoEquipoTecnico::IsMejorParaPuesto(CQvnEmpleado* staff, CQvnJugador* a, CQvnJugador* b,
                                                  int32_t demarcacion, int32_t indice)
{
    const int32_t subtipo = staff ? staff->GetSubtipo() : E_TIPO_EQUIPO_TECNICO_RENDIMIENTO;
    const bool fisicoConForma = subtipo == E_TIPO_EQUIPO_TECNICO_FISICO && QvnCalendarPort().GetSemanaActual() > 10;
    if (fisicoConForma)
        return a->m_tEstadoForma.m_uValorEstadoForma > b->m_tEstadoForma.m_uValorEstadoForma;
    switch (subtipo)
    {
    case E_TIPO_EQUIPO_TECNICO_TECNICO: return CalidadGeneral(a, true) > CalidadGeneral(b, true);
    case E_TIPO_EQUIPO_TECNICO_RENDIMIENTO:
    {
        CQvnEquipo* ea = a->GetEquipo();
        CQvnEquipo* eb = b->GetEquipo();
        const float ra = ea ? ea->GetRendimientoJugadorEnDemarcacion(a, demarcacion, true, true) : 0.0f;
        const float rb = eb ? eb->GetRendimientoJugadorEnDemarcacion(b, demarcacion, true, true) : 0.0f;
        return ra > rb;
    }
    case E_TIPO_EQUIPO_TECNICO_POTENCIA: return b->GetCansancio().GetValor() > a->GetCansancio().GetValor();
    case E_TIPO_EQUIPO_TECNICO_FISICO:
    case E_TIPO_EQUIPO_TECNICO_CLASICO:
        if (MantienePuesto(a, indice))
            return true;
        if (!MantienePuesto(b, indice) && a->GetDemarcacion(0) == demarcacion && b->GetDemarcacion(0) != demarcacion)
            return true;
        return a->SeDesenvuelveEnDemarcacion(demarcacion) && !b->SeDesenvuelveEnDemarcacion(demarcacion);
    default: return true;
    }
}

int32_t CQvnEmpleadoEquipoTecnico::ElegirSustitutoPartido(CQvnEquipo* equipo, const char* competicion,
                                                          const TQvEDArray<CQvnJugador*>& expulsados,
                                                          const TQvEDArray<CQvnJugador*>& lesionados,
                                                          const TQvEDArray<CQvnJugador*>& cambios, int32_t indice)
{
    if (!equipo || indice < 0 || indice > 10)
        return indice;
    TQvEDArray<CQvnJugador*> elegibles;
    const uint32_t n = std::min<uint32_t>(equipo->GetNumJugadores(), 18);
    for (uint32_t k = 11; k < n; ++k)
    {
        CQvnJugador* j = equipo->m_arrJugadores[k];
        if (j->IsSancionado(competicion) || Contiene(expulsados, j) || Contiene(lesionados, j) ||
            j->GetDiasLesionado() > 0 || Contiene(cambios, j))
            continue;
        elegibles.Append(j);
    }
    auto indiceDe = [equipo](CQvnJugador* j) {
        for (uint32_t k = 0; k < equipo->GetNumJugadores(); ++k)
            if (equipo->m_arrJugadores[k] == j)
                return static_cast<int32_t>(k);
        return -1;
    };
    const int32_t d = equipo->GetTactica().GetDemarcacionParaIndice(indice);
    for (uint32_t i = 0; i < elegibles.count; ++i)
        if (elegibles[i]->GetDemarcacion(0) == d)
            return indiceDe(elegibles[i]);
    TQvEDArray<int32_t> alternativas;
    GetDemarcacionesAlternativas(d, alternativas);
    for (uint32_t a = 0; a < alternativas.count; ++a)
        for (uint32_t i = 0; i < elegibles.count; ++i)
            if (elegibles[i]->GetDemarcacion(0) == alternativas[a])
                return indiceDe(elegibles[i]);
    const int32_t linea = CQvnTactica::GetPosicionFromDemarcacion(d);
    for (uint32_t i = 0; i < elegibles.count; ++i)
        if (elegibles[i]->GetPosicion() == linea)
            return indiceDe(elegibles[i]);
    return elegibles.count > 0 ? indiceDe(elegibles[0]) : indice;
}

CQvnJugador* CQvnEmpleadoEquipoTecnico::ElegirReemplazo(CQvnEquipo* equipo, int32_t indice)
{
    if (!equipo)
        return nullptr;
    const char* competicion = QvnCompetitionPort().GetCompeticionProximoPartido(equipo);
    if (!competicion || std::strlen(competicion) < 2)
        competicion = "amistosa";
    const int32_t linea = equipo->GetTactica().GetPosicionParaIndice(indice);
    CQvnJugador* elegido = nullptr;
    float mejor = 0.0f;
    auto buscar = [&](const TQvEDArray<CQvnJugador*>& lista, uint32_t desde) {
        for (uint32_t k = desde; k < lista.count; ++k)
        {
            CQvnJugador* j = lista[k];
            if (j->GetPosicion() != linea || !j->CanPlay(competicion))
                continue;
            const float r = equipo->GetRendimientoJugador(j);
            if (r > mejor)
            {
                mejor = r;
                elegido = j;
            }
        }
    };
    buscar(equipo->m_arrJugadores, 11);
    if (!elegido)
    {
        // A youth footballer so chosen joins the squad.
        buscar(equipo->m_arrJuveniles, 0);
        if (elegido)
            elegido->SetEquipo(equipo->m_iId, false, nullptr, false);
    }
    return elegido;
}
