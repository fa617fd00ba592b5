// A footballer over time: his weekly training and offers, monthly interest,
// season start and end (evolution, retirement, loans, contracts), match days;
// and the generation of new footballers with their quality buckets.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Lua/QvnLeerReferencia.h"
#include "Lua/QvnLua2JObject.h"
#include "Lua/QvnTraits.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoral.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnMatchPort.h"
#include "club/ports/QvnMessagePort.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"

namespace {
constexpr int kNumBuckets = 10;
float g_aDistribucion[kNumBuckets] = {};
TQvEDArray<CQvnJugador*> g_aBuckets[kNumBuckets];

// obj:method() on a script object, results dropped; errors go to the host.
void Metodo(CQvnLuaObject* objeto, const char* metodo)
{
    if (!objeto || !objeto->HasObject())
        return;
    // An empty one (the sample's monthly update) is skipped on its class's
    // kept answer, with no call opened.
    CQvnScriptCall::RunEach(*objeto, {metodo});
}

// The footballer's script event, with the match as "Partido" when given;
// errors go to the host.
void EventoLua(CQvnJugador* jugador, const char* evento, CQvnPartido* partido = nullptr)
{
    CLuaParams opened(nullptr, 0, 1, true, 0);
    if (!jugador->BeginLuaEvent(evento, opened))
        return;
    CQvnScriptCall call(opened);
    if (!partido)
    {
        call.Run();
        return;
    }
    CQvEProfileScope scope("Codigo Lua");
    LuaPushObject(call.Args(), partido, "Partido");
    call.Run();
}

float UnidadJugadorTemporada() { return static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f; }

int32_t Stat(CQvnJugador* j, const char* clave) { return j->m_pStats ? j->m_pStats->Get(clave) : 0; }

// Training group of each attribute (none for aggressiveness).
const int32_t kGrupoParametro[E_PARAM_SIZE] = {E_TIPO_ENTRENAMIENTO_VELOCIDAD, E_TIPO_ENTRENAMIENTO_DEFENSA,
                                               E_TIPO_ENTRENAMIENTO_PASE,      E_TIPO_ENTRENAMIENTO_REGATE,
                                               E_TIPO_ENTRENAMIENTO_TIROS,     -1};
} // namespace

// ---------------------------------------------------------------------------
// Weekly, monthly and match-day updates

void CQvnJugador::AnticiparScripts(CQvnJugador* const* desde, CQvnJugador* const* hasta)
{
    for (auto j = desde; j != hasta; ++j)
        __builtin_prefetch(&(*j)->m_pStats);
    for (auto j = desde; j != hasta; ++j)
    {
        if ((*j)->m_pStats)
            (*j)->m_pStats->AnticiparHandle();
        if ((*j)->m_pTraits)
            (*j)->m_pTraits->AnticiparHandle();
    }
    for (auto j = desde; j != hasta; ++j)
    {
        QvnAnticiparCabecera((*j)->m_pStats);
        QvnAnticiparCabecera((*j)->m_pTraits);
    }
    const CQvnAnticipoLote lote;
    for (auto j = desde; j != hasta; ++j)
    {
        lote.Referencia((*j)->m_pStats);
        lote.Referencia((*j)->m_pTraits);
    }
    // The arrays' lines last: they are found through the headers and the
    // registry's slots asked for above.
    for (auto j = desde; j != hasta; ++j)
    {
        lote.Lineas((*j)->m_pStats, 1, CQvnLuaSerializableObject::kLineasAnticipadas);
        lote.Lineas((*j)->m_pTraits, 1, CQvnLuaSerializableObject::kLineasAnticipadas);
    }
}

void CQvnJugador::OnWeekChange()
{
    CQvnFormaLote formas;
    OnWeekChange(formas);
}

void CQvnJugador::OnWeekChange(CQvnFormaLote& formas)
{
    CQvEProfileScope scope("CQvnJugador::OnWeekChange");
    CQvnEquipo* equipo = GetEquipo();
    const bool gestionado = equipo && equipo->IsUserManaged();
    const int32_t r0 = gestionado ? GetRank(false) : 11;
    {
        CQvEProfileScope lua("CQvnJugador::OnWeekChange::Lua");
        // Both found in one lookup: the sample world's are empty, and
        // skipped together before the profiler's scope is opened.
        if (m_pTraits && m_pTraits->HasObject() && !CQvnScriptCall::SkipIfEmpty(*m_pTraits, {"Update", "UpdateWeek"}))
        {
            CQvEProfileScope traits("Traits::Update");
            CQvnScriptCall::RunEach(*m_pTraits, {"Update", "UpdateWeek"});
        }
        EventoLua(this, "OnWeekChange");
    }
    {
        CQvEProfileScope moral("CQvnJugador::OnWeekChange::MORAL");
        if (equipo && QvnCalendarPort().GetSemanaActual() > 14 && QvnCompetitionPort().IsPaisConLiga(equipo->m_iPais) &&
            equipo->m_uDivision < 3 && !m_bJuvenil)
        {
            const int32_t posicion = equipo->GetPosicionLigaSemana();
            if (posicion >= 0)
                CQvnMoral::ModificarPosicionEquipo(this, equipo->GetObjetivo(), equipo->m_uDivision,
                                                   static_cast<uint32_t>(posicion));
        }
    }
    // Matches played change only on match days: training's fatigue and the
    // week's rest read them once.
    const int32_t jugados = m_tCansancio.GetPartidosJugados();
    if (equipo)
    {
        CQvEProfileScope entrenamiento("CQvnJugador::OnWeekChange::ENTRENAMIENTO");
        bool en[E_TIPO_ENTRENAMIENTO_SIZE];
        bool alguno = false;
        for (int32_t k = 0; k < E_TIPO_ENTRENAMIENTO_SIZE; ++k)
            alguno = (en[k] = equipo->IsJugadorEnEntrenamiento(k, this)) || alguno;
        if (alguno)
            CQvnEstadoForma::PasoEntrenamiento(this, formas, jugados);
        auto paso = [&](int32_t parametro, int32_t grupo) {
            if (EntrenarParametro(parametro) && gestionado)
                equipo->m_aAvisosEntrenamiento[grupo].Append(this);
        };
        if (en[E_TIPO_ENTRENAMIENTO_PORTERO])
            paso(E_PARAM_DEFENSA, E_TIPO_ENTRENAMIENTO_PORTERO);
        else if (!en[E_TIPO_ENTRENAMIENTO_DEFENSA])
            DesentrenarParametro(E_PARAM_DEFENSA);
        if (en[E_TIPO_ENTRENAMIENTO_DEFENSA])
            paso(E_PARAM_DEFENSA, E_TIPO_ENTRENAMIENTO_DEFENSA);
        else if (!en[E_TIPO_ENTRENAMIENTO_PORTERO])
            DesentrenarParametro(E_PARAM_DEFENSA);
        for (int32_t parametro : {E_PARAM_PASE, E_PARAM_REGATE, E_PARAM_TIRO, E_PARAM_VELOCIDAD})
        {
            const int32_t grupo = kGrupoParametro[parametro];
            if (en[grupo])
                paso(parametro, grupo);
            else
                DesentrenarParametro(parametro);
        }
    }
    ProcesarOfertasSemana();
    if (gestionado)
    {
        const int32_t r1 = GetRank(false);
        int32_t mensaje = 0;
        if (r1 != r0)
            mensaje = (r1 < r0 || (r1 == 11 && r0 == 9)) ? 1168 : (r0 < r1 ? 1169 : 0);
        if (mensaje)
        {
            SQvnMensaje m;
            m.jugadores.Append(m_uId);
            m.AddText("STATUS", CQvEString(GetRankName(r1)));
            QvnMessagePort().AddMensaje(equipo->GetUser(), mensaje, m);
        }
    }
    // Asked only when the answer can change his fatigue: a rested
    // footballer (most young ones who did not play) has nothing to lose.
    if (!m_tCansancio.SinCansancio() && m_pTraits && m_pTraits->Has("en_forma"))
        m_tCansancio.Decrease(1.0f);
    m_tCansancio.OnWeekChange(jugados);
    ClearCache();
}

bool CQvnJugador::EntrenarParametro(int32_t tipo)
{
    if (tipo < 0 || tipo >= E_PARAM_SIZE)
        return false;
    SParametro& a = m_aParametros[tipo];
    const bool velocidad = a.tipo == 0;
    const uint32_t edad = GetEdad();
    const int banda = edad < 24 ? 0 : (edad < 30 ? 1 : 2);
    const int32_t tope = velocidad ? (banda == 2 ? 6 : 8) : (banda == 2 ? 4 : 5);
    // The rise of the bonus by the week counter and the age band.
    static const int32_t kVelocidad[4][3] = {{2, 2, 1}, {2, 2, 1}, {4, 2, 2}, {2, 2, 1}};
    static const int32_t kOtros[4][3] = {{1, 1, 1}, {2, 1, 1}, {2, 2, 1}, {1, 1, 1}};
    int fila;
    bool resultado = false;
    if (a.semanas <= 0)
    {
        fila = 0;
        a.semanas = 1;
    }
    else if (a.semanas == 1)
    {
        fila = 1;
        a.semanas = 2;
    }
    else if (a.semanas == 2)
    {
        fila = 2;
        resultado = true;
    }
    else if (a.semanas == 3)
    {
        fila = 3;
        a.semanas = 4;
    }
    else
    {
        if (a.semanas == 4)
            a.semanas = 5;
        return false;
    }
    a.mod = std::min(a.mod + (velocidad ? kVelocidad : kOtros)[fila][banda], tope);
    ClearCache();
    return resultado;
}

void CQvnJugador::DesentrenarParametro(int32_t tipo)
{
    if (tipo < 0 || tipo >= E_PARAM_SIZE)
        return;
    SParametro& a = m_aParametros[tipo];
    const bool velocidad = a.tipo == 0;
    // The club is looked up only when a sports centre could keep the bonus.
    CQvnEquipo* equipo = a.semanas > 0 ? GetEquipo() : nullptr;
    if (equipo && QvnWorldPort().GetNivelInstalacion(equipo, "dep_centro") > 0)
    {
        a.semanas = -3;
        return;
    }
    if (a.semanas > 0 || a.semanas == -3)
    {
        a.semanas = -1;
        a.mod -= velocidad ? 2 : 1;
    }
    else if (a.semanas == -1)
    {
        a.semanas = -2;
        a.mod -= velocidad ? 2 : (GetEdad() >= 30 ? 2 : 1);
    }
    else if (a.semanas == -2)
    {
        a.semanas = 0;
        a.mod -= velocidad ? 4 : 2;
    }
    if (a.mod < 0)
        a.mod = 0;
    ClearCache();
}

void CQvnJugador::OnMonthChange()
{
    Metodo(m_pTraits, "UpdateMonth");
    EventoLua(this, "OnMonthChange");
    ClearCache();
    CQvEProfileScope scope("CQvnJugador::OnWeekChange::HISTORICO INTERES");
    const float v = this->GetInteresEquipo(GetEquipo(), false, false);
    if (m_arrInteresEq.count < 6)
        m_arrInteresEq.Append(v);
    else
    {
        for (uint32_t i = 1; i < m_arrInteresEq.count; ++i)
            m_arrInteresEq[i - 1] = m_arrInteresEq[i];
        m_arrInteresEq[m_arrInteresEq.count - 1] = v;
    }
}

void CQvnJugador::OnDiaPartido()
{
    int32_t activo = -1;
    OnDiaPartido(nullptr, activo);
}

void CQvnJugador::OnDiaPartido(const CQvnEquipo* club, int32_t& clubActivo)
{
    OnDiaPartido(GetEquipo(), club, clubActivo);
}

void CQvnJugador::OnDiaPartido(CQvnEquipo* equipo, const CQvnEquipo* club, int32_t& clubActivo)
{
    // A fit footballer's days left read as none without a call.
    const bool sano = m_fSemanasLesionado <= 0.0f;
    auto activo = [&] {
        if (equipo != club)
            return equipo->IsActivo();
        if (clubActivo < 0)
            clubActivo = equipo->IsActivo() ? 1 : 0;
        return clubActivo != 0;
    };
    if (!sano && GetDiasLesionado() != 0)
    {
        ActualizarLesion();
        const CQvnDate hoy = QvnCalendarPort().GetFechaActual();
        const int32_t d = m_tLastPaymentLesion.IsValidDate() ? std::max(0, hoy.DiffDays(m_tLastPaymentLesion)) : 0;
        if (equipo && activo())
            equipo->GetFinanzas()->InsertGastoLesion(m_iLesion, CQvnEmpleadoEquipoMedico::CalcularCoste(m_iLesion, d),
                                                     this);
        m_tLastPaymentLesion = hoy;
        if (m_pTraits)
            m_pTraits->Eval("fragil");
    }
    if ((sano || GetDiasLesionado() == 0) && equipo && equipo->ContainsJugadorTratamiento(this))
    {
        equipo->QuitarJugadorTratamiento(this);
        m_fSemanasLesionadoTranscurridas = 0.0f;
        m_fSemanasLesionadoTotal = 0.0f;
    }
    ClearCache();
}

void CQvnJugador::OnEndPartido(CQvnPartido* partido)
{
    SCompeticionPartido competicion;
    competicion.clave = QvnMatchPort().GetCompeticionPartido(partido);
    OnEndPartido(partido, competicion);
}

void CQvnJugador::OnEndPartido(CQvnPartido* partido, SCompeticionPartido& competicion)
{
    CQvEProfileScope scope("CQvnJugador::OnEndPartido");
    CQvnEquipo* equipo = GetEquipo();
    if (GetDiasLesionado() != 0)
    {
        CQvEProfileScope lesion("DiasLesionado");
        if (equipo && equipo->IsJugadorEntrenando(this))
            equipo->QuitarJugadorEntrenamiento(this);
        const int32_t rank = GetRank();
        const bool medio = rank == 1 || rank == 3 || rank == 4 || rank == 5 || rank == 7;
        m_tEstadoForma.Modificar(rank == 0 ? -6 : medio ? -5 : -4);
    }
    else if (m_pStats)
    {
        CQvEProfileScope sinJugar("PartidosSinJugar");
        const SQvnMatchFacts* hechos = QvnMatchPort().GetHechosPartido(partido);
        if (hechos && hechos->HaParticipado(this))
            m_pStats->Set("PartidosSinJugarConsecutivos", 0);
        else
        {
            CQvnStatsLote st(m_pStats);
            st.Add("PartidosSinJugar", 1);
            if (competicion.clave && competicion.tipo == -2)
                competicion.tipo = QvnCompetitionPort().GetTipoCompeticion(competicion.clave);
            if (competicion.clave && competicion.tipo == 1)
                st.Add("PartidosLigaSinJugar", 1);
            st.Add("PartidosSinJugarConsecutivos", 1);
        }
    }
    if (competicion.clave)
        ActualizarSancion(competicion.clave);
    EventoLua(this, "OnEndPartido", partido);
    ClearCache();
}

// ---------------------------------------------------------------------------
// Season start and end

void CQvnJugador::OnStartTemporada()
{
    m_tMoral.Reset(this);
    m_tEstadoForma.Reset(this);
    if (m_pTraits && m_pTraits->Has("fragil"))
        m_tEstadoForma.m_uValorEstadoForma =
            std::min<uint32_t>(m_tEstadoForma.m_uValorEstadoForma + m_tEstadoForma.GetBonoCartas(), 99) - 5;
    if (m_pStats)
        m_pStats->Set("_estado_forma_inicial",
                      static_cast<int32_t>(
                          std::min<uint32_t>(m_tEstadoForma.m_uValorEstadoForma + m_tEstadoForma.GetBonoCartas(), 99)));
    for (int32_t k = 0; k < E_PARAM_AGRESIVIDAD; ++k)
        m_aParametros[k].mod = m_aParametros[k].semanas = 0;
    if (m_pTraits && m_pTraits->HasObject())
        CQvnScriptCall::RunEach(*m_pTraits, {"Update", "UpdateTemporada"});
    EventoLua(this, "OnStartTemporada");
    ClearCache();
}

void CQvnJugador::OnEndTemporada()
{
    EventoLua(this, "OnEndTemporada");
    CerrarEstadisticasEquipo();
    ClearSanciones();
    Evolucionar(false);
    if (m_pStats)
        m_pStats->Clear(true);
    m_tPuntuacion.ResetTemporada();
    const uint32_t a = GetEdad();
    auto retirar = [this] {
        Rejuvenecer();
        this->SetEquipo(0, true, nullptr, true);
    };
    CQvnEquipo* equipo = GetEquipo();
    if (a > 36)
        retirar();
    else if (a >= 22 && equipo && (m_bJuvenil || equipo->EstaEnJuveniles(this)))
    {
        m_bJuvenil = false;
        if (equipo->EstaEnJuveniles(this) || equipo->IsUserManaged())
        {
            if (!equipo->IsUserManaged())
                for (int32_t& p : m_aParamEvol)
                    p = 100;
            this->SetEquipo(0, false, nullptr, true);
        }
    }
    if (CQvnEquipo* cedente = GetEquipoCedente())
    {
        const int32_t incorporacion = m_iIncorporacion;
        this->SetEquipo(cedente->m_iId, false, nullptr, false);
        m_iIncorporacion = incorporacion;
        m_iCedente = 0;
    }
    CQvnOferta* aceptada = nullptr;
    for (CQvnOferta* o : TQvEDArray<CQvnOferta*>(m_arrOfertas))
        if (o->ProcesarSemana() && o->m_iState == 7)
            aceptada = o;
    equipo = GetEquipo();
    if (aceptada)
        aceptada->Ejecutar(true);
    else if (equipo && equipo->IsUserManaged() && a >= 35 && CQvnEmpleadoDirectorDeportivo::GetYearsContrato(this) <= 1)
        retirar();
    this->RemoveOfertas(true);
    equipo = GetEquipo();
    if (!m_bJuvenil && m_iFin - QvnCalendarPort().GetTemporadaActual() <= 1 && equipo)
    {
        if (equipo->IsUserManaged())
            this->SetEquipo(0, false, nullptr, true);
        else
        {
            m_iFin += GetAnyosContratoBase();
            m_iFicha = GetFichaEsperada(equipo);
            m_iRescision = GetClausulaBase();
        }
    }
    ClearCache();
}

void CQvnJugador::CerrarEstadisticasEquipo()
{
    static const char* const kClaves[6] = {"CurTeamPartidosJugados", "CurTeamGoles",     "CurTeamGolesEncajados",
                                           "CurTeamAsistenciasGol",  "CurTeamAmarillas", "CurTeamRojas"};
    int32_t v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = Stat(this, kClaves[i]);
    // The score is his season's league total (competition kind 1).
    if (m_pHistorial)
        m_pHistorial->AddTeamEvent("TeamStats", ScriptObjectOf(GetEquipo()), v[0], v[1], v[2], v[3], v[4], v[5],
                                   m_tPuntuacion.GetPuntuacion(true, 1));
    CQvnStatsLote st(m_pStats);
    for (const char* clave : kClaves)
        st.Set(clave, 0);
}

void CQvnJugador::Evolucionar(bool inicial)
{
    const uint32_t edad = GetEdad();
    if (inicial)
    {
        for (int32_t k = 0; k < E_PARAM_SIZE; ++k)
        {
            int32_t e;
            if (edad == 17)
                e = UnidadJugadorTemporada() <= 0.1f ? RandomInt(55, 70) : RandomInt(55, 65);
            else if (edad == 18)
                e = UnidadJugadorTemporada() <= 0.1f ? RandomInt(60, 75) : RandomInt(60, 70);
            else if (edad == 19)
                e = UnidadJugadorTemporada() <= 0.1f ? RandomInt(65, 80) : RandomInt(65, 75);
            else if (edad == 20)
                e = 70 + static_cast<int32_t>(RandomNext() % 11);
            else
                e = 75 + static_cast<int32_t>(RandomNext() % 11);
            SParametro& p = m_aParametros[k];
            m_aParamEvol[k] = e;
            p.act = static_cast<uint8_t>(std::min(std::min<int32_t>(p.db, 99) * e / 100, 99));
        }
        ClearCache();
        return;
    }
    const int32_t partidos = Stat(this, "PartidosOficiales");
    const int32_t titular = Stat(this, "VecesTitularOficiales");
    float b = titular >= 10 ? 0.3f : titular >= 5 ? 0.2f : titular >= 3 ? 0.1f : 0.0f;
    if (partidos - titular >= 10)
        b += 0.2f;
    else if (partidos - titular >= 5)
        b += 0.1f;
    if (edad >= 25 && edad <= 29)
        return;
    for (int32_t k = 0; k < E_PARAM_SIZE; ++k)
    {
        SParametro& p = m_aParametros[k];
        const int32_t base = std::min<int32_t>(p.db, 99);
        const int32_t actual = std::min<int32_t>(p.act, 99);
        if (edad >= 30)
        {
            const int32_t t = RandomCampana(0, 4);
            int32_t d = static_cast<int32_t>(std::floor(static_cast<float>(t) * (1.0f - b)));
            d = std::max(0, m_tEfectos.ApplyEffect("Envejecimiento", d));
            m_aParamEvol[k] = std::min(m_aParamEvol[k] - d, 100);
            // A percentage run below 0 leaves the attribute at 0.
            p.act = static_cast<uint8_t>(std::clamp(std::min(base * m_aParamEvol[k] / 100, actual), 0, 99));
        }
        else
        {
            const float g = RandomGaussiana();
            int32_t d = edad <= 22 ? static_cast<int32_t>(std::floor((g + 1.0f) * 0.5f * 6.0f)) +
                                         static_cast<int32_t>(std::floor(b * 5.0f))
                                   : static_cast<int32_t>(std::floor((g + 1.0f) * 0.5f * 2.0f));
            d = m_tEfectos.ApplyEffect("Evolucion", d);
            m_aParamEvol[k] = std::min(m_aParamEvol[k] + d, 100);
            p.act = static_cast<uint8_t>(std::min(std::max(base * m_aParamEvol[k] / 100, actual), 99));
        }
    }
    ClearCache();
}

// ---------------------------------------------------------------------------
// Generation of footballers

float RandomGaussiana()
{
    float x, y, s;
    do
    {
        x = static_cast<float>(RandomNext() & 0x7FFF) * 2.0f / 32767.0f - 1.0f;
        y = static_cast<float>(RandomNext() & 0x7FFF) * 2.0f / 32767.0f - 1.0f;
        s = x * x + y * y;
    } while (s <= 0.0f || s >= 1.0f);
    const float g = x * std::sqrt(-2.0f * std::log(s) / s) / 3.0f;
    return (g > 1.0f || g < -1.0f) ? 0.0f : g;
}

int32_t RandomCampana(int32_t a, int32_t b)
{
    return a + static_cast<int32_t>(std::floor((RandomGaussiana() + 1.0f) * 0.5f * static_cast<float>(b - a + 1)));
}

const float* CQvnJugador::GetDistribucionEquipos() { return g_aDistribucion; }

const TQvEDArray<CQvnJugador*>& CQvnJugador::GetListaBucket(uint32_t bucket)
{
    static const TQvEDArray<CQvnJugador*> s_vacia;
    return bucket < kNumBuckets ? g_aBuckets[bucket] : s_vacia;
}

void CQvnJugador::ComputeDistribucionEquipos()
{
    CQvEProfileScope scope("CQvnJugador::ComputeDistribucionEquipos");
    uint32_t cuentas[kNumBuckets] = {};
    uint32_t total = 0;
    TQvEDArray<CQvnEquipo*> equipos;
    QvnWorldPort().GetEquipos(equipos);
    for (CQvnEquipo* e : equipos)
    {
        if (!e)
            continue;
        const uint32_t b = std::min<uint32_t>(e->GetBucket(), kNumBuckets - 1);
        cuentas[b] += e->GetNumJugadores();
        total += e->GetNumJugadores();
    }
    for (int i = 0; i < kNumBuckets; ++i)
        g_aDistribucion[i] = total ? static_cast<float>(cuentas[i]) / static_cast<float>(total) : 0.0f;
}

void CQvnJugador::ComputeBuckets()
{
    CQvEProfileScope scope("ComputeBuckets");
    for (auto& lista : g_aBuckets)
        lista.SetCount(0);
    TQvEDArray<CQvnJugador*> todos;
    QvnWorldPort().GetJugadores(todos);
    std::vector<std::pair<float, CQvnJugador*>> orden;
    orden.reserve(todos.count);
    for (CQvnJugador* j : todos)
        if (j)
            orden.emplace_back(j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, true), j);
    std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first > b.first;
        const int c = std::strcmp(a.second->m_sNombreL.c_str(), b.second->m_sNombreL.c_str());
        if (c != 0)
            return c > 0;
        return a.second->m_uId > b.second->m_uId;
    });
    const size_t n = orden.size();
    size_t k = 0;
    for (int b = 0; b < kNumBuckets; ++b)
    {
        const size_t cupo = b == kNumBuckets - 1
                                ? n - k
                                : static_cast<size_t>(static_cast<double>(n) * static_cast<double>(g_aDistribucion[b]));
        for (size_t i = 0; i < cupo && k < n; ++i, ++k)
        {
            orden[k].second->m_uBucket = static_cast<uint32_t>(b);
            g_aBuckets[b].Append(orden[k].second);
        }
    }
    // A club's youth by bucket was sorted by the old buckets: a youth drawn
    // from it after a save would come from another bucket than in the game
    // that loads it.
    TQvEDArray<CQvnEquipo*> equipos;
    QvnWorldPort().GetEquipos(equipos);
    equipos.Append(QvnWorldPort().GetEquipoLibre());
    for (CQvnEquipo* e : equipos)
        if (e)
            e->m_arrJuvenilesBucket.SetCount(0);
}

void CQvnJugador::LimpiarScripts(bool leido)
{
    if (m_pStats && leido)
        m_pStats->LimpiarNuevo();
    else if (m_pStats)
        m_pStats->Clear(false);
    if (m_pHistorial)
        m_pHistorial->Clear();
    if (m_pTraits)
        m_pTraits->Clear(ScriptObjectOf(this));
    m_tEfectos.Clear();
    m_pEfectosGrupo = nullptr;
}

void CQvnJugador::OlvidarPasado()
{
    LimpiarScripts();
    this->RemoveOfertas(true);
    m_arrOfertas.SetCount(0);
    m_arrOfertasImplicado.SetCount(0);
    m_arrInteresEq.SetCount(0);
}

void CQvnJugador::GenerateFromCopy(uint32_t id, CQvnJugador* o, bool aLibres)
{
    CQvEProfileScope scope("CQvnJugador::GenerateFromCopy");
    if (!o)
        return;
    m_uId = id;
    m_uOriginalId = o->m_uId;
    m_iEquipo = 0;
    m_pEfectosGrupo = nullptr;
    for (int32_t k :
         {E_PARAM_VELOCIDAD, E_PARAM_PASE, E_PARAM_REGATE, E_PARAM_TIRO, E_PARAM_DEFENSA, E_PARAM_AGRESIVIDAD})
    {
        const int32_t v = std::min<int32_t>(o->m_aParametros[k].db, 99) + static_cast<int32_t>(RandomNext() % 7) - 3;
        // Too high caps at 99; below 0 is 0, so the weakest copies stay weak.
        m_aParametros[k].db = static_cast<uint8_t>(v > 99 ? 99 : (v < 0 ? 0 : v));
    }
    m_iPos = o->m_iPos;
    for (int i = 0; i < kNumDemarcaciones; ++i)
        m_aDemarcaciones[i] = m_aDemarcacionesDB[i] = o->m_aDemarcacionesDB[i];
    m_iRol = o->m_iRol;
    OlvidarPasado();
    m_uAltura = static_cast<uint8_t>(o->m_uAltura + RandomNext() % 13 - 6);
    m_uPeso = static_cast<uint8_t>(o->m_uPeso + RandomNext() % 5 - 2);
    m_uColorPiel = o->m_uColorPiel;
    m_uTipoPelo = o->m_uTipoPelo;
    m_uColorPelo = o->m_uColorPelo;
    m_bExtracomunitario = o->m_bExtracomunitario;
    m_uPais = o->m_uPais;
    m_tFechaNac = o->m_tFechaNac;
    m_tFechaNacDB = o->m_tFechaNacDB;
    m_uDorsal = o->m_uDorsal;
    std::copy_n(o->m_aModificadoresDB, 4, m_aModificadoresDB);
    m_iExtraA = o->m_iExtraA;
    m_iModificadorPase = o->m_iModificadorPase;
    m_iModificadorTiro = o->m_iModificadorTiro;
    m_iModificadorConduccion = o->m_iModificadorConduccion;
    m_iExtraB = o->m_iExtraB;
    m_iExtraC = o->m_iExtraC;
    m_iModificadorPortero = o->m_iModificadorPortero;
    ClearCache();
    Rejuvenecer();
    if (aLibres)
        this->SetEquipo(0, true, nullptr, true);
}

void CQvnJugador::Rejuvenecer()
{
    OlvidarPasado();
    for (int i = 0; i < kNumDemarcaciones; ++i)
        m_aDemarcaciones[i] = m_aDemarcacionesDB[i];
    m_tMoral.SetValor(90.0f);
    m_tMoral.Reset(this);
    m_fSemanasLesionado = m_fSemanasLesionadoTotal = m_fSemanasLesionadoTranscurridas = 0.0f;
    m_iLesion = QVN_LESION_SIN_LESION;
    m_bCedible = m_bTransferible = false;
    m_bJuvenil = true;
    m_iCedente = 0;
    ClearSanciones();
    ClearCache();
    CQvnEmpleadoDirectorDeportivo::QuitarSeguimiento(this);
    m_iFicha = m_iRescision = 0;
    TQvEDArray<float> pesos;
    QvnWorldPort().GetPesosPais(pesos);
    if (pesos.count)
    {
        float suma = 0.0f;
        for (float w : pesos)
            suma += w;
        float f = UnidadJugadorTemporada() * suma;
        uint32_t elegido = pesos.count - 1;
        for (uint32_t i = 0; i < pesos.count; ++i)
        {
            if (pesos[i] > f)
            {
                elegido = i;
                break;
            }
            f -= pesos[i];
        }
        m_uPais = static_cast<uint16_t>(elegido);
    }
    m_sNombreL = QvnWorldPort().GetRandomName(m_uPais);
    m_sNombreC.AssignSubstring(m_sNombreL.c_str(), 0, std::min<unsigned>(m_sNombreL.Length(), 3));
    const int32_t anyo = QvnCalendarPort().GetFechaActual().Year();
    // Each draw but one gives 17 or more: the loop ends at once in practice;
    // the bound only guards a calendar without a date.
    for (int intento = 0; intento < 1000; ++intento)
    {
        m_tFechaNac = CQvnDate(30, 7, anyo - static_cast<int32_t>(RandomNext() % 5) - 17);
        if (GetEdad() > 16)
            break;
    }
    Evolucionar(true);
}
