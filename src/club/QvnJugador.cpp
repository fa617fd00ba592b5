#include "club/QvnJugador.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua2JObject.h"
#include "Lua/QvnScriptEvent.h"
#include "Lua/QvnTraits.h"
#include "club/QvnEquipo.h"
#include "club/QvnMoney.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnMatchPort.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvECrc32.h"
#include "core/QvELocks.h"
#include "core/QvELog.h"
#include "core/QvETranslate.h"
#include "core/math/QvEMath.h"

namespace {
const char* const kEfectosParametro[E_PARAM_SIZE] = {"Velocidad", "Defensa", "Pase", "Regate", "Tiro", "Agresividad"};

bool EsEuropea(const char* clave)
{
    return std::strcmp(clave, "copa_europa") == 0 || std::strcmp(clave, "liga_europa") == 0 ||
           std::strcmp(clave, "supercopa_europa") == 0;
}

constexpr int32_t kTipoLiga = 1;
} // namespace

// ---------------------------------------------------------------------------
// Creation

CQvnJugador::CQvnJugador() = default;

CQvnJugador::~CQvnJugador()
{
    // Scripts may still hold him: their values of him read as no object.
    LuaForgetObject(this);
    m_mapSanciones.clear();
    delete m_pTraits;
    delete m_pHistorial;
    delete m_pStats;
}

void CQvnJugador::Init(uint32_t id, int32_t equipo)
{
    if (!m_pStats)
        m_pStats = new CQvnStats();
    if (!m_pHistorial)
        m_pHistorial = new CQvnLuaObject("EventLog");
    if (!m_pTraits)
    {
        m_pTraits = new CQvnTraits();
        m_pTraits->SetOwner(ScriptObjectOf(this));
    }
    m_pStats->LimpiarNuevo();
    m_uId = id;
    m_uOriginalId = id;
    m_iEquipo = equipo;
    for (int i = 0; i < E_PARAM_SIZE; ++i)
    {
        SParametro& p = m_aParametros[i];
        p.db = 50;
        p.mod = 0;
        p.semanas = 0;
        p.tipo = i < E_PARAM_AGRESIVIDAD ? i : 1;
        p.owner = i < E_PARAM_AGRESIVIDAD ? this : nullptr;
    }
    m_arrOfertas.SetCount(0);
    m_arrOfertasImplicado.SetCount(0);
    m_iCedente = 0;
    m_pEfectosGrupo = nullptr;
    m_fSemanasLesionadoTranscurridas = 0.0f;
    m_fSemanasLesionadoTotal = 0.0f;
    m_fSemanasLesionado = 0.0f;
    m_iLesion = QVN_LESION_SIN_LESION;
    m_bCedible = false;
    m_bTransferible = false;
    m_bJuvenil = false;
    m_iModificadorPase = 0;
    m_iModificadorTiro = 0;
    m_iModificadorConduccion = 2;
    m_iModificadorPortero = 0;
    m_iExtraA = m_iExtraB = m_iExtraC = 0;
    m_iRol = E_ROL_PASADOR;
    m_iIncorporacion = QvnCalendarPort().GetTemporadaInicial() - 2;
    m_tMoral.Reset(this);
    for (int32_t& p : m_aParamEvol)
        p = 100;
    m_tEstadoForma.Reset(this);
    m_tCansancio.Reset(this);
    ClearCache();
}

// ---------------------------------------------------------------------------
// Plain accessors

uint32_t CQvnJugador::GetEdad() const
{
    const int years = QvnCalendarPort().GetFechaActual().DiffYears(m_tFechaNac);
    return years > 0 ? static_cast<uint32_t>(years) : 0u;
}

CQvnEquipo* CQvnJugador::GetEquipo() const { return QvnWorldPort().GetEquipo(m_iEquipo); }

CQvnEquipo* CQvnJugador::GetEquipoCedente() const
{
    return m_iCedente ? QvnWorldPort().GetEquipo(m_iCedente) : nullptr;
}

int32_t CQvnJugador::GetTitularidad()
{
    // Every form and fatigue read asks it: the name is hashed once.
    static constexpr uint32_t kClave = CQvnValueCache::Hash("titularidad");
    int32_t indice;
    if (m_tCache.GetKey(kClave, &indice, sizeof(indice)))
        return indice;
    CQvnEquipo* equipo = GetEquipo();
    indice = equipo ? equipo->GetTitularidadJugador(this) : -1;
    m_tCache.SetKey(kClave, &indice, sizeof(indice));
    return indice;
}

uint32_t CQvnJugador::EfectoParametro(int32_t tipo, uint32_t valor)
{
    return m_tEfectos.ApplyEffect(kEfectosParametro[tipo], valor);
}

uint32_t CQvnJugador::GetVelocidad(bool entrenado) { return GetParametro(E_PARAM_VELOCIDAD, entrenado); }
uint32_t CQvnJugador::GetDefensa(bool entrenado) { return GetParametro(E_PARAM_DEFENSA, entrenado); }
uint32_t CQvnJugador::GetPase(bool entrenado) { return GetParametro(E_PARAM_PASE, entrenado); }
uint32_t CQvnJugador::GetRegate(bool entrenado) { return GetParametro(E_PARAM_REGATE, entrenado); }
uint32_t CQvnJugador::GetTiro(bool entrenado) { return GetParametro(E_PARAM_TIRO, entrenado); }
uint32_t CQvnJugador::GetAgresividad() { return GetParametro(E_PARAM_AGRESIVIDAD, true); }

bool CQvnJugador::SeDesenvuelveEnDemarcacion(int32_t demarcacion) const
{
    for (int32_t d : m_aDemarcaciones)
        if (d == demarcacion)
            return true;
    return false;
}

bool CQvnJugador::AddDemarcacion(int32_t demarcacion)
{
    for (auto& d : m_aDemarcaciones)
        if (d == 0 || d == QVN_DEMARCACION_INDEFINIDA)
        {
            d = demarcacion;
            ClearCache();
            return true;
        }
    return false;
}

int32_t CQvnJugador::GetDemarcacion(int32_t indice) const
{
    if (indice < 0 || indice >= kNumDemarcaciones)
        return QVN_DEMARCACION_INDEFINIDA;
    const int32_t d = m_aDemarcaciones[indice];
    return d ? d : QVN_DEMARCACION_INDEFINIDA;
}

int32_t CQvnJugador::GetDemarcacionAlineacion()
{
    CQvnEquipo* equipo = GetEquipo();
    if (!equipo)
        return QVN_DEMARCACION_INDEFINIDA;
    return equipo->GetTactica().GetDemarcacionParaIndice(GetTitularidad());
}

bool CQvnJugador::GetFlagDemarcacionActual()
{
    CQvnEquipo* equipo = GetEquipo();
    if (!equipo)
        return false;
    const int32_t actual = GetDemarcacionAlineacion();
    for (int i = 0; i < kNumDemarcaciones; ++i)
        if (GetDemarcacion(i) == actual)
            return m_aFlagsDemarcacion[i];
    return false;
}

float CQvnJugador::GetRendimiento()
{
    CQvnEquipo* equipo = GetEquipo();
    return equipo ? equipo->GetRendimientoJugador(this) : 0.0f;
}

float CQvnJugador::GetRendimientoDemarcacionDefault()
{
    CQvnEquipo* equipo = GetEquipo();
    return equipo ? equipo->GetRendimientoJugadorEnDemarcacion(this, GetDemarcacion(0), true, true) : 0.0f;
}

int32_t CQvnJugador::ElegirVariante() const
{
    TQvEDArray<SQvnVarianteColor> lista;
    QvnMatchPort().GetVariantesColor(lista);
    if (lista.count == 0)
        return -1;
    // The same footballer always draws the same value: the draw is seeded
    // with his id, and the game's sequence is put back afterwards.
    const uint32_t guardado = g_RandomState;
    g_RandomState = m_uId;
    const uint32_t v = RandomNext();
    g_RandomState = guardado;
    float u = static_cast<float>(v & 0x7FFF) / 32767.0f;
    for (const SQvnVarianteColor& e : lista)
    {
        u -= e.peso;
        if (u <= 0.0f)
            return static_cast<int32_t>(CQvEColor(e.r, e.g, e.b, e.a).ToARGB());
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Injuries

void CQvnJugador::SetLesion(float dias, int32_t tipo)
{
    m_fSemanasLesionado = dias;
    m_fSemanasLesionadoTotal = dias;
    m_fSemanasLesionadoTranscurridas = 0.0f;
    m_iLesion = tipo;
    const CQvnDate hoy = QvnCalendarPort().GetFechaActual();
    m_tLastUpdateLesion = hoy;
    m_tLastPaymentLesion = hoy;
    ClearCache();
}

float CQvnJugador::ActualizarLesion()
{
    const CQvnDate hoy = QvnCalendarPort().GetFechaActual();
    if (m_tLastUpdateLesion == hoy)
        return 0.0f;
    float e = static_cast<float>(hoy.DiffDays(m_tLastUpdateLesion));
    CQvnEquipo* equipo = GetEquipo();
    if (equipo && equipo->ContainsJugadorTratamiento(this))
    {
        const CQvnEmpleado* medico = QvnGetEmpleadoEquipo(equipo, E_EQUIPO_MEDICO);
        e = CQvnEmpleadoEquipoMedico::ReducirLesion(e, m_iLesion, medico->GetSubtipo(), medico->GetDatos().calidad,
                                                    equipo, GetEdad(), true);
    }
    const float contados = e < m_fSemanasLesionado ? e : m_fSemanasLesionado;
    const int32_t dias = static_cast<int32_t>(contados);
    {
        CQvnStatsLote st(m_pStats);
        st.Add("DiasLesionado", dias);
        st.Add("TotalDiasLesionado", dias);
    }
    m_fSemanasLesionado -= e;
    m_fSemanasLesionadoTranscurridas += e;
    m_tLastUpdateLesion = hoy;
    return e;
}

uint32_t CQvnJugador::GetDiasLesionado()
{
    if (m_fSemanasLesionado <= 0.0f)
        return 0;
    ActualizarLesion();
    CQvnEquipo* equipo = GetEquipo();
    if (equipo && equipo->ContainsJugadorTratamiento(this))
    {
        const CQvnEmpleado* medico = QvnGetEmpleadoEquipo(equipo, E_EQUIPO_MEDICO);
        const float r = CQvnEmpleadoEquipoMedico::ReducirLesion(m_fSemanasLesionado, m_iLesion, medico->GetSubtipo(),
                                                                medico->GetDatos().calidad, equipo, GetEdad(), false);
        const float v = r + 0.5f;
        return v > 0.0f ? static_cast<uint32_t>(std::floor(v)) : 0u;
    }
    return m_fSemanasLesionado > 0.0f ? static_cast<uint32_t>(std::floor(m_fSemanasLesionado)) : 0u;
}

uint32_t CQvnJugador::GetSemanasLesionado() { return (GetDiasLesionado() + 6) / 7; }

// ---------------------------------------------------------------------------
// Suspensions and eligibility

int32_t CQvnJugador::StatsGet(const char* key) { return m_pStats ? m_pStats->Get(key) : 0; }

SSancion* CQvnJugador::BuscarSancion(const char* competicion)
{
    // The few entries are searched in place, in key order.
    for (auto& [clave, s] : m_mapSanciones)
    {
        const int c = std::strcmp(clave.c_str(), competicion);
        if (c == 0)
            return &s;
        if (c > 0)
            break;
    }
    return nullptr;
}

SSancion& CQvnJugador::GetSancion(const char* competicion)
{
    if (!competicion)
        competicion = "";
    // Asked for every starter on every pass of a match: a key is built only
    // to add an entry.
    if (SSancion* s = BuscarSancion(competicion))
        return *s;
    return m_mapSanciones[CQvEString(competicion)];
}

void CQvnJugador::AddTarjetas(uint32_t rojas, uint32_t amarillas, const char* competicion)
{
    if (rojas == 0 && amarillas == 0)
        return;
    if (!competicion)
        competicion = "";
    const int32_t tipo = QvnCompetitionPort().GetTipoCompeticion(competicion);
    const int32_t r = static_cast<int32_t>(rojas);
    const int32_t y = static_cast<int32_t>(amarillas);
    {
        CQvnStatsLote st(m_pStats);
        st.Add("Amarillas", y);
        st.Add("TotalAmarillas", y);
        if (tipo == kTipoLiga)
        {
            st.Add("AmarillasEnLiga", y);
            st.Add("RojasEnLiga", r);
        }
        st.Add("CurTeamAmarillas", y);
        st.Add("Rojas", r);
        st.Add("TotalRojas", r);
        st.Add("CurTeamRojas", r);
        st.Add("Competicion", competicion, "CurTeamRojas", r);
        if (rojas > 0 || amarillas > 1)
        {
            st.Add("Expulsiones", 1);
            st.Add("TotalExpulsiones", 1);
        }
    }
    if (std::strcmp(competicion, "amistosa") == 0)
        return;
    SSancion& s = GetSancion(competicion);
    if (rojas > 0)
    {
        s.reason = 1;
        s.jornadas = 3;
        s.amarillas += amarillas;
    }
    else if (amarillas >= 2)
    {
        s.reason = 0;
        s.jornadas = 2;
        s.amarillas += amarillas;
    }
    else
    {
        s.amarillas += amarillas;
        const uint32_t t = s.amarillas;
        if (tipo == kTipoLiga)
        {
            if (t >= 5)
            {
                s.reason = 2;
                s.jornadas = 2;
            }
        }
        else if (t >= 3 && (s.primer_ciclo || !EsEuropea(competicion)))
        {
            s.reason = 2;
            s.jornadas = 2;
            if (EsEuropea(competicion))
                s.primer_ciclo = false;
        }
        else if (t >= 2 && !s.primer_ciclo)
        {
            s.reason = 2;
            s.jornadas = 2;
        }
    }
    ClearCache();
}

void CQvnJugador::ActualizarSancion(const char* competicion)
{
    if (!competicion)
        return;
    // Asked for every footballer after every match.
    SSancion* encontrada = BuscarSancion(competicion);
    if (!encontrada)
        return;
    SSancion& s = *encontrada;
    if (s.jornadas == 0)
        return;
    if (--s.jornadas != 0 || s.reason != 2)
        return;
    const int32_t tipo = QvnCompetitionPort().GetTipoCompeticion(competicion);
    if (tipo == kTipoLiga && s.amarillas >= 5)
        s.amarillas -= 5;
    else if ((tipo == 2 || tipo == 4) && s.amarillas >= 3)
        s.amarillas -= 3;
    else if (s.amarillas >= 3 && (s.primer_ciclo || !EsEuropea(competicion)))
        s.amarillas -= 3;
    else if (s.amarillas >= 3 && !s.primer_ciclo)
        s.amarillas -= 2;
}

void CQvnJugador::ClearSanciones()
{
    m_mapSanciones.clear();
    m_uVersionSanciones = NuevaVersionSanciones();
}

uint64_t CQvnJugador::NuevaVersionSanciones()
{
    static uint64_t s_uUltima = 0;
    return ++s_uUltima;
}

bool CQvnJugador::IsSancionado(const char* competicion) { return GetSancion(competicion).jornadas != 0; }

bool CQvnJugador::CanPlay(const char* competicion)
{
    return CanPlay(competicion, competicion && std::strcmp(competicion, "amistosa") != 0);
}

bool CQvnJugador::CanPlay(const char* competicion, bool conSanciones)
{
    if (GetDiasLesionado() != 0)
        return false;
    if (conSanciones && GetSancion(competicion).jornadas != 0)
        return false;
    if (m_bJuvenil && StatsGet("PartidosJugados") > 19)
        return false;
    return true;
}

bool CQvnJugador::CanPlayPartido(const CQvnPartido* partido)
{
    if (GetDiasLesionado() != 0)
        return false;
    if (m_bJuvenil && StatsGet("PartidosJugados") >= 20)
        return false;
    const int32_t e = IsExpulsadoPartido(partido);
    return e == 2 || e == 3;
}

int32_t CQvnJugador::IsExpulsadoPartido(const CQvnPartido* partido) const
{
    const SQvnMatchFacts* hechos = QvnMatchPort().GetHechosPartido(partido);
    const SQvnTarjetasPartido t = hechos ? hechos->GetTarjetas(this) : SQvnTarjetasPartido();
    if (t.bExpulsado)
        return t.bRoja ? 1 : 0;
    return t.bAmarilla ? 2 : 3;
}

bool CQvnJugador::BeginLuaEvent(const char* name, CLuaParams& call)
{
    return QvnBeginClassEvent(this, "Jugador", name, call);
}

// ---------------------------------------------------------------------------
// Value cache

bool CQvnJugador::GetCachedValue(const char* name, int32_t& value) const
{
    return m_tCache.Get(name, &value, sizeof(value));
}

bool CQvnJugador::GetCachedFloat(const char* name, float& value) const
{
    return m_tCache.Get(name, &value, sizeof(value));
}

void CQvnJugador::SetCachedValue(const char* name, const void* value, uint32_t size)
{
    m_tCache.Set(name, value, size);
}

void CQvnJugador::ClearCache() { m_tCache.Clear(); }

// ---------------------------------------------------------------------------
// Fatigue and form

uint32_t CQvnJugador::GetFormaEfectiva()
{
    return m_tEfectos.ApplyEffect("EstadoForma", m_tEstadoForma.GetValorConBono());
}

void CQvnJugador::AplicarCansancioEntrenamiento(uint32_t n)
{
    if (n == 0)
        return;
    const float porSesion = std::min<uint32_t>(GetFormaEfectiva(), 99) > 79 ? 0.2f : 0.4f;
    m_tCansancio.Increase(static_cast<float>(n) * porSesion);
}

// ---------------------------------------------------------------------------
// Pool

namespace {
constexpr uint32_t kBloque = 1024;

struct SPoolJugadores
{
    CQvECriticalSection lock;
    std::vector<std::unique_ptr<CQvnJugador[]>> bloques;
    uint32_t usados = 0; // slots handed out
};

SPoolJugadores& Pool()
{
    static SPoolJugadores s_tPool;
    return s_tPool;
}
} // namespace

bool g_bPoolJugadores = true;

void QvnReservePoolJugadores(uint32_t count)
{
    SPoolJugadores& pool = Pool();
    pool.lock.Enter();
    const size_t bloques = count / kBloque + 1;
    while (pool.bloques.size() < bloques)
        pool.bloques.emplace_back(new CQvnJugador[kBloque]);
    pool.lock.Leave();
}

CQvnJugador* QvnNewJugador()
{
    if (!g_bPoolJugadores)
        return new CQvnJugador();
    SPoolJugadores& pool = Pool();
    const uint32_t bloque = pool.usados / kBloque;
    if (bloque >= pool.bloques.size())
    {
        pool.lock.Enter();
        while (pool.bloques.size() <= bloque)
            pool.bloques.emplace_back(new CQvnJugador[kBloque]);
        pool.lock.Leave();
    }
    CQvnJugador* j = &pool.bloques[bloque][pool.usados % kBloque];
    ++pool.usados;
    return j;
}

void QvnReleasePoolJugadores()
{
    SPoolJugadores& pool = Pool();
    pool.lock.Enter();
    pool.bloques.clear();
    pool.usados = 0;
    pool.lock.Leave();
}
