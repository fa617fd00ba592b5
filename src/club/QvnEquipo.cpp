#include "club/QvnEquipo.h"
#include "club/QvnStadium.h"

#include <cstring>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnScriptEvent.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnFinanzasEquipoJugador.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnSponsorPort.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvEAssert.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"

namespace {
const char* const kEventos[5] = {"MonthChange", "WeekChange", "StartTemporada", "EndTemporada", "OnDiaPartido"};

bool Quitar(TQvEDArray<CQvnJugador*>& lista, const CQvnJugador* jugador)
{
    for (uint32_t i = 0; i < lista.count; ++i)
        if (lista[i] == jugador)
        {
            lista.RemoveAt(i, false);
            return true;
        }
    return false;
}

int32_t IndiceDe(const TQvEDArray<CQvnJugador*>& lista, const CQvnJugador* jugador)
{
    // Four places a step: a substitute's search walks past the starters.
    CQvnJugador* const* const inicio = lista.data;
    CQvnJugador* const* const fin = inicio + lista.count;
    CQvnJugador* const* p = inicio;
    for (; fin - p >= 4; p += 4)
    {
        if (p[0] == jugador)
            return static_cast<int32_t>(p - inicio);
        if (p[1] == jugador)
            return static_cast<int32_t>(p + 1 - inicio);
        if (p[2] == jugador)
            return static_cast<int32_t>(p + 2 - inicio);
        if (p[3] == jugador)
            return static_cast<int32_t>(p + 3 - inicio);
    }
    for (; p != fin; ++p)
        if (*p == jugador)
            return static_cast<int32_t>(p - inicio);
    return -1;
}

bool DorsalOcupado(const TQvEDArray<CQvnJugador*>& lista, const CQvnJugador* jugador, uint32_t dorsal)
{
    for (const CQvnJugador* j : lista)
        if (j != jugador && j->m_uDorsal == dorsal)
            return true;
    return false;
}

// A newcomer whose shirt number is taken gets the lowest free one from 1.
void AsignarDorsal(const TQvEDArray<CQvnJugador*>& lista, CQvnJugador* jugador)
{
    if (!DorsalOcupado(lista, jugador, jugador->m_uDorsal))
        return;
    for (uint32_t n = 1; n < 100; ++n)
        if (!DorsalOcupado(lista, jugador, n))
        {
            jugador->m_uDorsal = static_cast<uint8_t>(n);
            return;
        }
}

void Todos(TQvEDArray<CQvnEquipo*>& equipos)
{
    QvnWorldPort().GetEquipos(equipos);
    if (CQvnEquipo* libre = QvnWorldPort().GetEquipoLibre())
        equipos.Append(libre);
}
} // namespace

// ---------------------------------------------------------------------------
// Construction

CQvnEquipo::CQvnEquipo(int32_t id) : m_iId(id), m_tTactica(this), m_tEntrenamientoColectivo(this)
{
    m_tTactica = CQvnTactica(this);
    m_pStats = new CQvnStats();
    m_pStats->Clear(false);
    for (auto& lista : m_aLanzadores)
        lista.SetCountZeroed(kNumLanzadores, true);
    NuevasFinanzas(new CQvnFinanzasEquipo());
    m_tEntrenamientoColectivo = CQvnEntrenamientoColectivo(this);
    if (m_iId != -1)
        Subscribe();
}

CQvnEquipo::~CQvnEquipo()
{
    LuaForgetObject(this);
    Unsubscribe();
    delete m_pFinanzas;
    m_pFinanzas = nullptr;
    delete m_pStadium;
    m_pStadium = nullptr;
    delete m_pStats;
}

void CQvnEquipo::Subscribe()
{
    using Handler = void (CQvnEquipo::*)();
    static const Handler kHandlers[5] = {&CQvnEquipo::OnMonthChange, &CQvnEquipo::OnWeekChange,
                                         &CQvnEquipo::OnStartTemporada, &CQvnEquipo::OnEndTemporada,
                                         &CQvnEquipo::OnDiaPartido};
    if (!g_pEventManager)
        return;
    for (int i = 0; i < 5; ++i)
    {
        CQvEvent<CQvProperties>* ev = CQvEventManager::GetEvent<CQvProperties>(kEventos[i]);
        if (!ev)
            continue;
        const Handler h = kHandlers[i];
        ev->Lock();
        ev->SubscribeFn(this, [this, h](const CQvProperties&) { (this->*h)(); });
        ev->Unlock();
    }
    m_bSubscribed = true;
}

void CQvnEquipo::Unsubscribe()
{
    if (!g_pEventManager)
        return;
    for (const char* nombre : kEventos)
        if (CQvEventBase* ev = CQvEventManager::FindEvent(nombre))
        {
            ev->Lock();
            ev->Unsubscribe(this);
            ev->Unlock();
        }
    m_bSubscribed = false;
}

// ---------------------------------------------------------------------------
// Management

void CQvnEquipo::NuevasFinanzas(CQvnFinanzasEquipo* finanzas)
{
    static uint64_t s_uSerie = 0;
    delete m_pFinanzas;
    m_pFinanzas = finanzas;
    m_uSerieFinanzas = ++s_uSerie;
}

void CQvnEquipo::SetUserManaged()
{
    NuevasFinanzas(new CQvnFinanzasEquipoJugador());
    m_pFinanzas->SetDineroCaja(static_cast<int64_t>(m_dPresupuestoInicial * 1000000.0));
    m_pFinanzas->SetUser(m_pUser);
    // Counters behind the assistant's conditions start again.
    QvnManagerPort().SetParametroUsuario(m_pUser, "budget", "red_numbers_weeks", 0);
    QvnManagerPort().SetParametroUsuario(m_pUser, "stadium", "weeks_on_100", 0);
    if (m_iId != -1)
        ActualizarPlantillaJuveniles();
}

void CQvnEquipo::SetNoUser()
{
    NuevasFinanzas(new CQvnFinanzasEquipo());
    m_pFinanzas->SetDineroCaja(static_cast<int64_t>(m_dPresupuestoInicial * 1000000.0));
    if (m_pUser)
    {
        // The departing manager's sponsor starts afresh.
        QvnSponsorPort().SponsorLlamar(m_pUser, "ResetSponsor");
        QvnSponsorPort().SponsorLlamar(m_pUser, "GenerateSponsorsSeason");
        QvnManagerPort().OnUsuarioSinEquipo(m_pUser);
    }
    m_pUser = nullptr;
}

bool CQvnEquipo::BeginLuaEvent(const char* name, CLuaParams& call)
{
    return QvnBeginClassEvent(this, "Equipo", name, call);
}

void CQvnEquipo::AsignarEquipoAleatorio(CQvnUser* user)
{
    TQvEDArray<CQvnEquipo*> equipos;
    QvnCompetitionPort().GetEquiposLigas(equipos);
    const int32_t usuarios = QvnManagerPort().GetNumUsuarios();
    if (usuarios < 0 || equipos.count <= static_cast<uint32_t>(usuarios))
        return;
    // The draw repeats until it meets a free club: make sure there is one.
    bool libre = false;
    for (CQvnEquipo* e : equipos)
        libre = libre || !e->m_pUser;
    if (!libre)
        return;
    CQvnEquipo* equipo;
    do
        equipo = equipos[RandomNext() % equipos.count];
    while (equipo->m_pUser);
    QvnManagerPort().SetEquipoUsuario(user, equipo);
    XTRAP(equipo->m_pUser != nullptr);
    equipo->m_pUser = user;
    equipo->SetUserManaged();
    QvnManagerPort().CreateInitialStaff(user);
    equipo->SetMaxTratamiento(12);
    CQvnEmpleadoEquipoTecnico::SeleccionarTiradores(equipo);
    QvnManagerPort().SetNivelManager(user, static_cast<float>(equipo->GetTipo()));
}

void CQvnEquipo::CacheCalidadEquipos()
{
    TQvEDArray<CQvnEquipo*> equipos;
    Todos(equipos);
    for (CQvnEquipo* e : equipos)
        if (e->m_fCalidad < 0.0f)
            e->m_fCalidad = e->GetCalidad();
}

void CQvnEquipo::SetTactica(const CQvnTactica& tactica) { m_tTactica = tactica; }

// ---------------------------------------------------------------------------
// Value cache

bool CQvnEquipo::GetCachedValue(const char* name, int32_t& value) const
{
    return m_tCache.Get(name, &value, sizeof(value));
}

void CQvnEquipo::SetCachedValue(const char* name, const void* value, uint32_t size) { m_tCache.Set(name, value, size); }

void CQvnEquipo::ClearCache() { m_tCache.Clear(); }

// ---------------------------------------------------------------------------
// Squad order and line-up

CQvnJugador* CQvnEquipo::GetJugadorPorTitularidad(uint32_t indice) const
{
    return indice < m_arrJugadores.count ? m_arrJugadores[indice] : nullptr;
}

int32_t CQvnEquipo::GetTitularidadJugador(const CQvnJugador* jugador) const
{
    return IndiceDe(m_arrJugadores, jugador);
}

void CQvnEquipo::SwapTitularidades(CQvnJugador* a, CQvnJugador* b)
{
    const int32_t ia = IndiceDe(m_arrJugadores, a);
    const int32_t ib = IndiceDe(m_arrJugadores, b);
    if (ia < 0 || ib < 0)
        return;
    a->ClearCache();
    b->ClearCache();
    m_arrJugadores[static_cast<uint32_t>(ia)] = b;
    m_arrJugadores[static_cast<uint32_t>(ib)] = a;
    a->m_tMoral.ActualizarModificadorDemarcacion();
    b->m_tMoral.ActualizarModificadorDemarcacion();
}

void CQvnEquipo::SetTitularidadesFromEsquema()
{
    CQvnTactica& t = m_tTactica;
    if (t.m_iNumPredefEsquema != QVN_ESQ_PERSONALIZADO || t.m_uEsquemaPersSel >= t.m_arrTacticaPers.count)
    {
        LogPrintf("#¡[Equipo] %d: la alineación no sigue un esquema personalizado\n", m_iId);
        return;
    }
    TQvEDArray<TPlayerPos>& celdas = t.m_arrTacticaPers[t.m_uEsquemaPersSel];
    uint32_t n = celdas.count < m_arrJugadores.count ? celdas.count : m_arrJugadores.count;
    if (n > static_cast<uint32_t>(CQvnTactica::kNumIndices))
        n = CQvnTactica::kNumIndices;
    // Defenders, midfielders and forwards, each in its previous order; an
    // outfield cell on the goalkeeper's line stays with the defenders.
    TQvEDArray<CQvnJugador*> jugadores[3];
    TQvEDArray<TPlayerPos> casillas[3];
    for (uint32_t i = 1; i < n; ++i)
    {
        int32_t linea = CQvnTactica::GetPosicionFromDemarcacion(t.GetDemarcacionParaIndice(static_cast<int32_t>(i)));
        const int32_t g = linea <= QVN_POS_DEF ? 0 : linea - 1;
        jugadores[g].Append(m_arrJugadores[i]);
        casillas[g].Append(celdas[i]);
    }
    uint32_t k = 1;
    for (int g = 0; g < 3; ++g)
        for (uint32_t i = 0; i < jugadores[g].count; ++i, ++k)
        {
            m_arrJugadores[k] = jugadores[g][i];
            celdas[k] = casillas[g][i];
        }
    for (CQvnJugador* j : m_arrJugadores)
        j->ClearCache();
}

uint32_t CQvnEquipo::GetNumJugadoresSuplentes() const
{
    const uint32_t n = m_arrJugadores.count;
    if (n <= 11)
        return 0;
    return n <= 18 ? n - 11 : 7;
}

uint32_t CQvnEquipo::GetNumJugadoresNoConvocados() const
{
    const uint32_t usados = 11 + GetNumJugadoresSuplentes();
    return m_arrJugadores.count > usados ? m_arrJugadores.count - usados : 0;
}

void CQvnEquipo::AddJugador(CQvnJugador* jugador)
{
    if (!jugador)
        return;
    if (m_iId != 0)
        AsignarDorsal(m_arrJugadores, jugador);
    jugador->m_iModificadorPase = jugador->m_aModificadoresDB[0];
    jugador->m_iModificadorTiro = jugador->m_aModificadoresDB[1];
    jugador->m_iModificadorConduccion = jugador->m_aModificadoresDB[2];
    jugador->m_iModificadorPortero = jugador->m_aModificadoresDB[3];
    m_arrJugadores.Append(jugador);
    jugador->ClearCache();
    m_bLanzadoresPendientes = true;
    if (m_pUser)
        m_uCambiado = 1;
}

void CQvnEquipo::AddJugadorJuvenil(CQvnJugador* jugador)
{
    if (!jugador)
        return;
    if (m_iId != 0)
        AsignarDorsal(m_arrJuveniles, jugador);
    jugador->m_bExtracomunitario = false;
    if (jugador->m_pStats)
        jugador->m_pStats->Clear(false);
    if (jugador->m_pHistorial)
        jugador->m_pHistorial->Clear();
    m_arrJuveniles.Append(jugador);
    m_arrJuvenilesBucket.SetCount(0);
    jugador->ClearCache();
    if (m_pUser)
        m_uCambiado = 1;
}

bool CQvnEquipo::RemoveJugador(CQvnJugador* jugador)
{
    int32_t indice = IndiceDe(m_arrJugadores, jugador);
    if (indice >= 0 && indice < 11 && m_iId != 0)
        if (CQvnJugador* reemplazo = CQvnEmpleadoEquipoTecnico::ElegirReemplazo(this, indice))
            if (reemplazo != jugador)
            {
                SwapTitularidades(jugador, reemplazo);
                indice = IndiceDe(m_arrJugadores, jugador);
            }
    bool encontrado = false;
    if (indice >= 0)
    {
        m_arrJugadores.RemoveAt(static_cast<uint32_t>(indice), false);
        // Everyone after him moves up one place: their cached index is stale.
        for (uint32_t i = static_cast<uint32_t>(indice); i < m_arrJugadores.count; ++i)
            m_arrJugadores[i]->ClearCache();
        encontrado = true;
    }
    else if (Quitar(m_arrJuveniles, jugador))
    {
        m_arrJuvenilesBucket.SetCount(0);
        encontrado = true;
    }
    if (jugador)
        jugador->ClearCache();
    if (encontrado && m_pUser)
    {
        static const int32_t kOrden[E_TIPO_LANZAMIENTO_SIZE] = {3, 1, 2, 5, 4, 0};
        for (int32_t tipo : kOrden)
            if (IsLanzador(tipo, jugador))
            {
                QuitarLanzador(tipo, jugador);
                m_uCambiado = 1;
            }
    }
    if (encontrado)
        m_bLanzadoresPendientes = true;
    return encontrado;
}

bool CQvnEquipo::EstaEnJuveniles(const CQvnJugador* jugador) const { return IndiceDe(m_arrJuveniles, jugador) >= 0; }

bool CQvnEquipo::ContieneJugador(const CQvnJugador* jugador) const
{
    return IndiceDe(m_arrJugadores, jugador) >= 0 || EstaEnJuveniles(jugador);
}

CQvnJugador* CQvnEquipo::GetJugadorPorDorsal(uint32_t dorsal, bool juvenil) const
{
    for (CQvnJugador* j : juvenil ? m_arrJuveniles : m_arrJugadores)
        if (j->m_uDorsal == dorsal)
            return j;
    return nullptr;
}

CQvnJugador* CQvnEquipo::GetJugadorPorID(uint32_t id, int32_t* indice) const
{
    for (uint32_t i = 0; i < m_arrJugadores.count; ++i)
        if (m_arrJugadores[i]->m_uId == id)
        {
            if (indice)
                *indice = static_cast<int32_t>(i);
            return m_arrJugadores[i];
        }
    if (indice)
        *indice = -1;
    return nullptr;
}

CQvnEquipo* CQvnEquipo::GetFilial() const
{
    TQvEDArray<CQvnEquipo*> equipos;
    QvnWorldPort().GetEquipos(equipos);
    for (CQvnEquipo* e : equipos)
        if (e != this && e->m_iParent == m_iId)
            return e;
    return nullptr;
}

bool CQvnEquipo::ContainsJugadorTratamiento(const CQvnJugador* jugador, int32_t* indice) const
{
    const int32_t i = IndiceDe(m_arrTratamiento, jugador);
    if (indice)
        *indice = i;
    return i >= 0;
}

bool CQvnEquipo::IsTratamientoLleno() const
{
    return static_cast<int32_t>(m_arrTratamiento.count) >= m_iMaxTratamientoSize;
}

void CQvnEquipo::AddJugadorTratamiento(CQvnJugador* jugador)
{
    if (jugador && !IsTratamientoLleno())
        m_arrTratamiento.Append(jugador);
}

void CQvnEquipo::QuitarJugadorTratamiento(CQvnJugador* jugador) { Quitar(m_arrTratamiento, jugador); }

void CQvnEquipo::SetMaxTratamiento(int32_t n)
{
    if (n < 0)
        n = 0;
    if (m_arrTratamiento.count > static_cast<uint32_t>(n))
        m_arrTratamiento.SetCount(static_cast<uint32_t>(n));
    m_iMaxTratamientoSize = n;
}

CQvnJugador* CQvnEquipo::GetIdolo()
{
    if (m_pIdolo && m_pIdolo->m_iEquipo == m_iId)
        return m_pIdolo;
    m_pIdolo = nullptr;
    const int32_t temporada = QvnCalendarPort().GetTemporadaActual();
    // Quality passes through the scripts' effects, which may change the
    // squad: walk a copy.
    const TQvEDArray<CQvnJugador*> plantilla = m_arrJugadores;
    for (int pasada = 0; pasada < 2 && !m_pIdolo; ++pasada)
    {
        float mejor = 0.0f;
        for (CQvnJugador* j : plantilla)
        {
            if (j->m_uPais != m_iPais)
                continue;
            if (pasada == 0 && temporada - j->m_iIncorporacion < 2)
                continue;
            const float q = j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false);
            if (q > mejor)
            {
                mejor = q;
                m_pIdolo = j;
            }
        }
    }
    return m_pIdolo;
}

CQvnOferta* CQvnEquipo::GetOfertaJugador(const CQvnJugador* jugador, bool conAnalisis, int32_t* indice) const
{
    if (indice)
        *indice = -1;
    if (!jugador)
        return nullptr;
    for (uint32_t i = 0; i < m_arrOfertas.count; ++i)
    {
        CQvnOferta* o = m_arrOfertas[i];
        if (o->m_uJugador != jugador->m_uId || (o->m_bAnalisis && !conAnalisis))
            continue;
        if (indice)
            *indice = static_cast<int32_t>(i);
        return o;
    }
    return nullptr;
}

uint32_t CQvnEquipo::GetNumExtracomunitarios(bool conOfertas) const
{
    uint32_t n = 0;
    for (const CQvnJugador* j : m_arrJugadores)
        if (j->m_bExtracomunitario)
            ++n;
    if (conOfertas)
        for (const CQvnOferta* o : m_arrOfertas)
        {
            if (o->m_bAnalisis)
                continue;
            const CQvnJugador* j = QvnWorldPort().GetJugador(o->m_uJugador);
            if (j && j->m_bExtracomunitario)
                ++n;
        }
    return n;
}

uint32_t CQvnEquipo::GetPlazasExtracomunitarios() const
{
    const uint32_t plazas = m_uDivision == 0 ? 3 : 2;
    const uint32_t usadas = GetNumExtracomunitarios(true);
    return usadas >= plazas ? 0 : plazas - usadas;
}

void CQvnEquipo::GetCompeticionList(TQvEDArray<CQvnCompeticion*>& out)
{
    QvnCompetitionPort().GetCompeticionesEquipo(this, out);
}

void CQvnEquipo::SetPrimaPartido(int64_t prima)
{
    const TQvEDArray<CQvnJugador*> plantilla = m_arrJugadores;
    const int64_t n = plantilla.count;
    if (n > 0)
        for (CQvnJugador* j : plantilla)
            CQvnMoral::ModificarPrimaPartido(j, prima / n);
    m_iPrimaPartido = prima;
}

void CQvnEquipo::OnJugadorContratado(CQvnJugador* jugador)
{
    if (!m_pUser)
        return;
    const TQvEDArray<CQvnJugador*> plantilla = m_arrJugadores;
    for (CQvnJugador* j : plantilla)
        if (j != jugador && !j->m_bJuvenil)
            CQvnMoral::ModificarNuevoJugadorContratado(j, jugador);
}

uint32_t CQvnEquipo::ContarLesionados(const TQvEDArray<CQvnJugador*>& lista)
{
    uint32_t n = 0;
    for (CQvnJugador* j : lista)
        if (j->GetDiasLesionado() > 0)
            ++n;
    return n;
}

void CQvnEquipo::ResetCalidades()
{
    TQvEDArray<CQvnEquipo*> equipos;
    Todos(equipos);
    for (CQvnEquipo* e : equipos)
        e->m_fCalidad = -1.0f;
}

void CQvnEquipo::LimpiarCaches()
{
    TQvEDArray<CQvnEquipo*> equipos;
    Todos(equipos);
    for (CQvnEquipo* e : equipos)
        e->ClearCache();
}

// ---------------------------------------------------------------------------
// Set-piece takers

CQvnJugador* CQvnEquipo::GetLanzador(int32_t tipo, int32_t posicion) const
{
    if (tipo < 0 || tipo >= E_TIPO_LANZAMIENTO_SIZE || posicion < 0)
        return nullptr;
    const TQvEDArray<CQvnJugador*>& lista = m_aLanzadores[tipo];
    return static_cast<uint32_t>(posicion) < lista.count ? lista[static_cast<uint32_t>(posicion)] : nullptr;
}

void CQvnEquipo::SetLanzador(int32_t tipo, CQvnJugador* jugador, int32_t posicion)
{
    if (tipo < 0 || tipo >= E_TIPO_LANZAMIENTO_SIZE || posicion < 0 || posicion >= kNumLanzadores)
        return;
    TQvEDArray<CQvnJugador*>& lista = m_aLanzadores[tipo];
    if (lista.count < static_cast<uint32_t>(kNumLanzadores))
        lista.SetCountZeroed(kNumLanzadores, true);
    lista[static_cast<uint32_t>(posicion)] = jugador;
}

uint32_t CQvnEquipo::GetNumLanzadores(int32_t tipo) const
{
    if (tipo < 0 || tipo >= E_TIPO_LANZAMIENTO_SIZE)
        return 0;
    uint32_t n = 0;
    for (const CQvnJugador* j : m_aLanzadores[tipo])
    {
        if (!j)
            break;
        ++n;
    }
    return n;
}

bool CQvnEquipo::IsLanzador(int32_t tipo, const CQvnJugador* jugador) const
{
    return GetPosicionLanzador(tipo, jugador) >= 0;
}

int32_t CQvnEquipo::GetPosicionLanzador(int32_t tipo, const CQvnJugador* jugador) const
{
    if (tipo < 0 || tipo >= E_TIPO_LANZAMIENTO_SIZE || !jugador)
        return -1;
    return IndiceDe(m_aLanzadores[tipo], jugador);
}

void CQvnEquipo::QuitarLanzador(int32_t tipo, const CQvnJugador* jugador)
{
    if (tipo < 0 || tipo >= E_TIPO_LANZAMIENTO_SIZE || !jugador)
        return;
    TQvEDArray<CQvnJugador*>& lista = m_aLanzadores[tipo];
    Quitar(lista, jugador);
    while (lista.count < static_cast<uint32_t>(kNumLanzadores))
        lista.Append(nullptr);
    lista.SetCount(kNumLanzadores);
}

int32_t CQvnEquipo::GetParametroLanzamiento(CQvnJugador* jugador, int32_t tipo)
{
    const int32_t pase = static_cast<int32_t>(jugador->GetPase(true));
    const int32_t d = jugador->GetDemarcacion(0);
    switch (tipo)
    {
    case E_TIPO_LANZAMIENTO_FALTADIRECTA: return (static_cast<int32_t>(jugador->GetTiro(true)) + pase) / 2;
    case E_TIPO_LANZAMIENTO_FALTAIZQ:
    case E_TIPO_LANZAMIENTO_CORNERIZQ:
        switch (d)
        {
        case QVN_DEMARCACION_PORTERO:
        case QVN_DEMARCACION_LATERALIZQUIERDO:
        case QVN_DEMARCACION_LIBERO:
        case QVN_DEMARCACION_CENTRALIZQUIERDO:
        case QVN_DEMARCACION_DELANTEROCENTRO:
        case QVN_DEMARCACION_MEDIOCENTROORGANIZADOR:
        case QVN_DEMARCACION_INTERIORIZQUIERDO:
        case QVN_DEMARCACION_MEDIAPUNTACENTRO:
        case QVN_DEMARCACION_EXTREMOIZQUIERDO:
        case QVN_DEMARCACION_MEDIOCENTRODEFENSIVO:
        case QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO:
        case QVN_DEMARCACION_PIVOTEIZQUIERDO: return pase;
        default: return pase * 3 / 4;
        }
    case E_TIPO_LANZAMIENTO_FALTADER:
    case E_TIPO_LANZAMIENTO_CORNERDER:
        switch (d)
        {
        case QVN_DEMARCACION_PORTERO:
        case QVN_DEMARCACION_LATERALDERECHO:
        case QVN_DEMARCACION_LIBERO:
        case QVN_DEMARCACION_CENTRALDERECHO:
        case QVN_DEMARCACION_INTERIORDERECHO:
        case QVN_DEMARCACION_PIVOTEDERECHO:
        case QVN_DEMARCACION_DELANTEROCENTRO:
        case QVN_DEMARCACION_MEDIOCENTROORGANIZADOR:
        case QVN_DEMARCACION_EXTREMODERECHO:
        case QVN_DEMARCACION_MEDIAPUNTACENTRO:
        case QVN_DEMARCACION_MEDIOCENTRODEFENSIVO:
        case QVN_DEMARCACION_MEDIAPUNTADERECHO: return pase;
        default: return pase * 3 / 4;
        }
    default: return static_cast<int32_t>(jugador->GetTiro(true));
    }
}

// ---------------------------------------------------------------------------
// Injuries

void CQvnEquipo::GenerarLesion(int32_t& tipo, int32_t& dias, bool sinEnfermedad, CQvnJugador* jugador)
{
    int32_t b = 0;
    if (jugador)
    {
        switch (jugador->m_tCansancio.GetTipo())
        {
        case 1: b = -2; break;
        case 2: b = -4; break;
        case 3: b = -10; break;
        default: break;
        }
        const uint32_t f = jugador->GetFormaEfectiva();
        if (f > 50 && f < 70)
            b += 1;
        else if (f > 30 && f <= 50)
            b += 3;
        else if (f < 30)
            b += 5;
    }
    const uint32_t v = RandomNext();
    int32_t m = (sinEnfermedad ? 85 : 100) - b;
    if (m <= 1)
        m = 1;
    const uint32_t g = v % static_cast<uint32_t>(m);

    struct SFila
    {
        uint32_t limite;
        int32_t tipo;
        int32_t lo, hi; // lo < 0: the low three bits plus hi
    };
    static const SFila kTabla[] = {
        {19, QVN_LESION_SOBRECARGA_MUSCULAR, -1, 7},
        {27, QVN_LESION_ROTURA_FIBRILAR, -1, 21},
        {35, QVN_LESION_DISTENSION_DE_LIGAMENTOS, 35, 56},
        {43, QVN_LESION_DESGARRO_MUSCULAR, 14, 21},
        {48, QVN_LESION_SOBRECARGAR_EN_LOS_GEMELOS, 7, 14},
        {49, QVN_LESION_CONTRACTURA_EN_LAS_CERVICALES, 13, 15},
        {54, QVN_LESION_ESTIRAMIENTO_EN_EL_ABDUCTOR, 14, 21},
        {55, QVN_LESION_CONMOCION_CEREBRAL, 7, 14},
        {65, QVN_LESION_ESGUINCE_DE_TOBILLO, 14, 21},
        {70, QVN_LESION_ROTURA_EN_EL_MENISCO, 35, 49},
        {72, QVN_LESION_ROTURA_TENDON_DE_AQUILES, 126, 154},
        {76, QVN_LESION_FRACTURA_HUESOS_PROPIOS_NARIZ, 42, 56},
        {81, QVN_LESION_ESGUINCE_DE_RODILLA, 35, 70},
        {82, QVN_LESION_FRACTURA_ABIERTA_TIBIA_PERONE, 175, 210},
        {83, QVN_LESION_ROTURA_LIGAMENTOS_CRUZADOS, 140, 196},
        {84, QVN_LESION_TRIADA, 280, 315},
        {86, QVN_LESION_LUXACION_CLAVICULA, 56, 112},
        {90, QVN_LESION_GASTROENTERITIS, 7, 14},
        {0xFFFFFFFFu, QVN_LESION_GRIPE, 7, 9},
    };
    for (const SFila& f : kTabla)
    {
        if (g >= f.limite)
            continue;
        tipo = f.tipo;
        if (f.lo < 0)
            dias = static_cast<int32_t>(RandomNext() & 7) + f.hi + 1;
        else
            dias = RandomInt(f.lo, f.hi) + 1;
        return;
    }
}

void CQvnEquipo::SortearLesionesSemana(TQvEDArray<CQvnJugador*>& lista)
{
    CQvnFormaLote formas;
    SortearLesionesSemana(lista, formas);
}

void CQvnEquipo::SortearLesionesSemana(TQvEDArray<CQvnJugador*>& lista, CQvnFormaLote& formas)
{
    TQvEDArray<float> c1, c2;
    float w1 = 0.0f, w2 = 0.0f;
    // Reading the squad's form changes nothing in it: the starters' card
    // bonuses read each teammate once.
    for (CQvnJugador* j : lista)
    {
        const uint32_t edad = j->GetEdad();
        const uint32_t f = formas.GetFormaEfectiva(j);
        w1 += 0.5f + 0.5f * static_cast<float>(j->m_tCansancio.GetTipo());
        w1 += edad >= 36 ? 1.0f : (edad >= 32 ? 0.5f : 0.0f);
        w2 += f < 30 ? 1.5f : (f < 50 ? 1.0f : (f < 70 ? 0.5f : 0.0f));
        w2 += edad >= 34 ? 0.5f : 0.0f;
        c1.Append(w1);
        c2.Append(w2);
    }
    const float a = 100.0f * static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f;
    const float d = 100.0f * static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f;
    const int k1 = a >= w1 ? 0 : (a < 25.0f ? 1 : 2);
    const int k2 = d >= w2 ? 0 : (d < 25.0f ? 1 : 2);

    auto sortear = [&](int veces, const TQvEDArray<float>& acumulado, float tirada) {
        for (int n = 0; n < veces && lista.count > 0; ++n)
        {
            RandomNext();
            for (uint32_t k = 0; k < lista.count; ++k)
            {
                if (acumulado[k] < tirada)
                    continue;
                int32_t tipo = QVN_LESION_SIN_LESION, dias = 0;
                GenerarLesion(tipo, dias, false, lista[k]);
                lista[k]->SetLesion(static_cast<float>(dias), tipo);
                lista.RemoveAt(k, false);
                c1.RemoveAt(k, false);
                c2.RemoveAt(k, false);
                break;
            }
        }
    };
    sortear(k1, c1, a);
    sortear(k2, c2, d);
}
