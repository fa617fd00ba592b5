#include "club/QvnCansancio.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnSavedWalk.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvECrc32.h"
#include "gamedata/QvnJObject.h"

namespace {
// Statistics without a script object read 0: no key path is built for them.
int32_t PartidosJugados(CQvnJugador* j)
{
    return (j && j->m_pStats && j->m_pStats->HasObject()) ? j->m_pStats->Get("PartidosJugados") : 0;
}

// Form raised to the power that makes fatigue grow faster in poor form.
// Form is a whole number, mostly up to 99: those powers are worked out once.
// Form 0 counts as 1, the worst form: its power would be infinite, and an
// infinite fatigue reads as none at all.
constexpr uint32_t kFormas = 100;
// Made when the program starts: read at every fatigue step of every starter,
// without a guard of its first use.
const std::array<float, kFormas> kFactoresForma = [] {
    std::array<float, kFormas> t{};
    for (uint32_t f = 0; f < kFormas; ++f)
        t[f] = std::pow(static_cast<float>(f), -1.47f);
    return t;
}();

float FactorForma(uint32_t forma)
{
    forma = std::max(forma, 1u);
    return forma < kFormas ? kFactoresForma[forma] : std::pow(static_cast<float>(forma), -1.47f);
}
float FactorForma(CQvnJugador* j) { return FactorForma(j->GetFormaEfectiva()); }

int32_t EsfuerzoAlineacion(CQvnJugador* j, CQvnEquipo* equipo)
{
    if (!equipo)
        return 0;
    return CQvnTactica::GetEsfuerzoRol(equipo->GetTactica().GetDemarcacionParaIndice(j->GetTitularidad()), j->m_iRol);
}
int32_t EsfuerzoAlineacion(CQvnJugador* j) { return EsfuerzoAlineacion(j, j->GetEquipo()); }
} // namespace

// ---------------------------------------------------------------------------
// Fatigue

void CQvnCansancio::Reset(CQvnJugador* owner)
{
    m_fCansancio = 0.0f;
    m_pJugador = owner;
    m_uPartidos = 0;
    m_fFactor = 1.0f;
}

void CQvnCansancio::Increase(float x) { Increase(x, GetPartidosJugados()); }

int32_t CQvnCansancio::GetPartidosJugados() const { return PartidosJugados(m_pJugador); }

void CQvnCansancio::Decrease(float x)
{
    const float v = m_fCansancio - x;
    m_fCansancio = v > 0.0f ? v : 0.0f;
}

// The inline fatigue factor names these ranks by number (club/QvnCansancio.h).
static_assert(E_RANK_ESTRELLA_MUNDIAL == 0 && E_RANK_CRACK == 1 && E_RANK_AS == 3 && E_RANK_SUPERCLASE == 4);

float CQvnCansancio::GetFactorRendimiento()
{
    return GetFactorRendimiento(m_pJugador ? m_pJugador->GetRank(true) : E_RANK_NORMAL);
}

int32_t CQvnCansancio::GetTipo()
{
    const float c = GetValor();
    if (c < 10.0f)
        return E_TIPO_CANSANCIO_0;
    if (c < 20.0f)
        return E_TIPO_CANSANCIO_1;
    if (c < 30.0f)
        return E_TIPO_CANSANCIO_2;
    return E_TIPO_CANSANCIO_3;
}

void CQvnCansancio::OnWeekChange() { OnWeekChange(PartidosJugados(m_pJugador)); }

void CQvnCansancio::OnWeekChange(int32_t partidosJugados)
{
    const uint32_t n = static_cast<uint32_t>(partidosJugados);
    if (n != m_uPartidos)
    {
        m_uPartidos = n;
        return;
    }
    const uint32_t edad = m_pJugador ? m_pJugador->GetEdad() : 0;
    float f = 0.0f;
    if (edad >= 35)
        f = 0.4f;
    else if (edad >= 32)
        f = 0.3f;
    else if (edad >= 28)
        f = 0.2f;
    m_fCansancio *= f;
}

namespace {
// The fatigue's and the form's keys (F is the record, const when written);
// run with the saved-form writer or reader (club/QvnSavedWalk.h). A missing
// key keeps the value.
template <class Io, class F> void Fatigue(Io& io, CQvnJObject* node, F& f)
{
    io.Float(node, "cansancio", f.m_fCansancio, f.m_fCansancio);
    io.UInt(node, "partidos", f.m_uPartidos, f.m_uPartidos);
}

template <class Io, class F> void Form(Io& io, CQvnJObject* node, F& f)
{
    io.UInt(node, "valor_estado_forma", f.m_uValorEstadoForma, f.m_uValorEstadoForma);
    io.Bool(node, "entrenando", f.m_bEntrenando, f.m_bEntrenando);
}
} // namespace

bool CQvnCansancio::Serialize(CQvnJObject* node) const
{
    if (!node)
        return false;
    CQvnSavedWriter io;
    Fatigue(io, node, *this);
    return true;
}

bool CQvnCansancio::Deserialize(CQvnJObject* node, CQvnJugador* owner)
{
    m_pJugador = owner;
    if (!node)
        return false;
    CQvnSavedReader io;
    Fatigue(io, node, *this);
    return true;
}

void CQvnCansancio::RecuperarPartido(CQvnJugador* jugador)
{
    if (jugador)
        jugador->m_tCansancio.Decrease(4.0f);
}

void CQvnCansancio::DescansoAleatorio(CQvnEquipo* equipo, int32_t k)
{
    if (!equipo)
        return;
    const int32_t s = static_cast<int32_t>(equipo->GetNumJugadores());
    bool elegido[11] = {};
    while (k > 0 && k < s)
    {
        const uint32_t r = RandomNext();
        const uint32_t i = s > 10 ? r % 11 : r % static_cast<uint32_t>(s);
        if (elegido[i])
            continue;
        elegido[i] = true;
        equipo->m_arrJugadores[i]->m_tCansancio.Decrease(1.0f);
        --k;
    }
}

void CQvnCansancio::DescansoAleatorioPrePartido(CQvnEquipo* equipo)
{
    DescansoAleatorio(equipo, 4 + static_cast<int32_t>(RandomNext() % 3));
}

void CQvnCansancio::DescansoAleatorioPostPartido(CQvnEquipo* equipo)
{
    DescansoAleatorio(equipo, 3 + static_cast<int32_t>(RandomNext() % 3));
}

float CQvnCansancio::GetFactorForma(CQvnJugador* jugador) { return FactorForma(jugador); }

float CQvnCansancio::GetFactorForma(CQvnJugador* jugador, CQvnFormaLote& formas)
{
    return FactorForma(formas.GetFormaEfectiva(jugador));
}

float CQvnCansancio::GetFactorForma(CQvnJugador* jugador, CQvnEquipo* equipo, CQvnFormaLote& formas)
{
    return FactorForma(formas.GetFormaEfectiva(jugador, equipo));
}

int32_t CQvnCansancio::GetEsfuerzo(CQvnJugador* jugador, CQvnEquipo* equipo)
{
    return EsfuerzoAlineacion(jugador, equipo);
}

int32_t CQvnCansancio::GetEsfuerzo(CQvnJugador* jugador) { return EsfuerzoAlineacion(jugador); }

void CQvnCansancio::AddCansancioMinutos(CQvnJugador* jugador, float t)
{
    jugador->m_tCansancio.Increase(FactorForma(jugador) * 90.0f * 1.4f * t / 10.0f);
}

void CQvnCansancio::AddCansancioEsfuerzo(CQvnJugador* jugador, float t)
{
    const int32_t indice = jugador->GetTitularidad();
    if (indice < 0 || indice > 10)
        return;
    jugador->m_tCansancio.Increase(FactorForma(jugador) * t * static_cast<float>(EsfuerzoAlineacion(jugador)));
}

void CQvnCansancio::AddCansancioRol(CQvnJugador* jugador, float n)
{
    jugador->m_tCansancio.Increase(static_cast<float>(EsfuerzoAlineacion(jugador)) * FactorForma(jugador) * 0.5f * n);
}

void CQvnCansancio::AddCansancioFinal(CQvnJugador* jugador, float n)
{
    jugador->m_tCansancio.Increase(jugador->GetFormaEfectiva() >= 80 ? n * 0.2f : n * 0.4f);
}

// ---------------------------------------------------------------------------
// Form

void CQvnEstadoForma::Reset(CQvnJugador* owner)
{
    m_uValorEstadoForma = 68 + RandomNext() % 5;
    m_bEntrenando = false;
    m_pJugador = owner;
}

uint32_t CQvnEstadoForma::GetBonoCartas()
{
    if (!m_pJugador)
        return 0;
    // Outside the first eleven nobody's bonus is his: no run is made.
    CQvnEquipo* equipo = m_pJugador->GetEquipo();
    if (!equipo)
        return 0;
    const int32_t l = static_cast<int32_t>(equipo->GetNumJugadores() < 11 ? equipo->GetNumJugadores() : 11);
    const int32_t propio = m_pJugador->GetTitularidad();
    if (propio < 0 || propio >= l)
        return 0;
    // A run of one read: every teammate is read as it goes.
    return CQvnFormaLote().GetBonoCartas(m_pJugador, equipo);
}

uint32_t CQvnFormaLote::GetBonoCartas(CQvnJugador* jugador) { return GetBonoCartas(jugador, jugador->GetEquipo()); }

void CQvnFormaLote::Leer(SParte& p, CQvnJugador* c, int32_t d)
{
    p.aporte = 0;
    if (c->SeDesenvuelveEnDemarcacion(d))
    {
        const int32_t rank = c->GetRank(false);
        p.aporte = rank == E_RANK_AS ? 1 : (rank == E_RANK_SUPERCLASE ? 2 : 0);
    }
    p.jugador = c;
    p.demarcacion = d;
    p.generacion = c->m_tCache.GetGeneracion();
    p.linea = CQvnTactica::GetPosicionFromDemarcacion(d);
}

void CQvnFormaLote::Preparar(CQvnEquipo* equipo)
{
    m_bPreparada = false;
    if (!equipo)
        return;
    if (equipo != m_pEquipo)
    {
        m_pEquipo = equipo;
        m_iEsquema = -1;
        m_bSumadas = false;
        for (SParte& p : m_aPartes)
            p = SParte();
    }
    const int32_t l = static_cast<int32_t>(equipo->GetNumJugadores() < 11 ? equipo->GetNumJugadores() : 11);
    const CQvnTactica& tactica = equipo->GetTactica();
    // On the table scheme of the last run, a part read then holds its
    // place's demarcation.
    const int32_t esquema = tactica.m_iNumPredefEsquema;
    const bool deTabla = esquema >= 0 && esquema < QVN_ESQ_PERSONALIZADO;
    const bool mismoEsquema = deTabla && esquema == m_iEsquema && l == m_iPartesEsquema;
    // The sums of the last run stand while its places are the same and no
    // part is read again.
    bool sumar = !m_bSumadas || l != m_iPartesSumadas;
    m_bSumadas = false;
    for (int32_t k = 0; k < l; ++k)
    {
        SParte& p = m_aPartes[k];
        CQvnJugador* c = equipo->m_arrJugadores[static_cast<uint32_t>(k)];
        const int32_t d = mismoEsquema && p.leida ? p.demarcacion : tactica.GetDemarcacionParaIndice(k);
        // A rank not kept is worked out on every read: then read as always.
        if (!p.leida || p.jugador != c || p.demarcacion != d || p.generacion != c->m_tCache.GetGeneracion() ||
            !c->m_tCache.m_bOn)
        {
            Leer(p, c, d);
            sumar = true;
        }
        p.leida = true;
    }
    if (sumar)
    {
        m_iAses = 0;
        for (int32_t& n : m_aSuperclases)
            n = 0;
        for (int32_t k = 0; k < l; ++k)
        {
            const SParte& p = m_aPartes[k];
            if (p.aporte == 1)
                ++m_iAses;
            else if (p.aporte == 2 && p.linea >= 0 && p.linea < 4)
                ++m_aSuperclases[p.linea];
        }
    }
    m_bSumadas = true;
    m_iPartesSumadas = l;
    m_iEsquema = deTabla ? esquema : -1;
    m_iPartesEsquema = l;
    m_bPreparada = true;
}

uint32_t CQvnFormaLote::GetBonoCartas(CQvnJugador* jugador, CQvnEquipo* equipo)
{
    if (!equipo)
        return 0;
    const int32_t l = static_cast<int32_t>(equipo->GetNumJugadores() < 11 ? equipo->GetNumJugadores() : 11);
    const int32_t propio = jugador->GetTitularidad();
    if (propio < 0 || propio >= l)
        return 0;
    if (equipo != m_pEquipo)
    {
        m_pEquipo = equipo;
        m_bPreparada = false;
        m_bSumadas = false;
        m_iEsquema = -1;
        for (SParte& p : m_aPartes)
            p = SParte();
    }
    const SParte& suya = m_aPartes[propio];
    if (m_bPreparada)
    {
        // Every ace counts, a superclass for his own line; his own part is
        // not his bonus.
        const int32_t otros = m_iAses + (suya.linea >= 0 && suya.linea < 4 ? m_aSuperclases[suya.linea] : 0);
        return static_cast<uint32_t>(otros - (suya.aporte != 0 ? 1 : 0));
    }
    const CQvnTactica& tactica = equipo->GetTactica();
    const TQvEDArray<CQvnJugador*>& plantilla = equipo->m_arrJugadores;
    const int32_t lineaPropia = m_bFija && suya.leida
                                    ? suya.linea
                                    : CQvnTactica::GetPosicionFromDemarcacion(tactica.GetDemarcacionParaIndice(propio));
    uint32_t bono = 0;
    for (int32_t k = 0; k < l; ++k)
    {
        if (k == propio)
            continue;
        SParte& p = m_aPartes[k];
        if (!m_bFija || !p.leida)
        {
            CQvnJugador* c = plantilla[static_cast<uint32_t>(k)];
            const int32_t d = tactica.GetDemarcacionParaIndice(k);
            // A rank not kept is worked out on every read: then read as always.
            if (p.jugador != c || p.demarcacion != d || p.generacion != c->m_tCache.GetGeneracion() ||
                !c->m_tCache.m_bOn)
            {
                Leer(p, c, d);
                m_iEsquema = -1; // read under whatever scheme there is now
                m_bSumadas = false;
            }
            p.leida = true;
        }
        if (p.aporte == 1 || (p.aporte == 2 && p.linea == lineaPropia))
            ++bono;
    }
    return bono;
}

uint32_t CQvnFormaLote::GetFormaEfectiva(CQvnJugador* jugador)
{
    return GetFormaEfectiva(jugador, jugador->GetEquipo());
}

uint32_t CQvnFormaLote::GetFormaEfectiva(CQvnJugador* jugador, CQvnEquipo* equipo)
{
    // The bonus of a form kept for another footballer is his own business.
    if (jugador->m_tEstadoForma.m_pJugador != jugador)
        return jugador->GetFormaEfectiva();
    return jugador->m_tEfectos.ApplyEffect("EstadoForma",
                                           jugador->m_tEstadoForma.ConBono(GetBonoCartas(jugador, equipo)));
}

uint32_t CQvnFormaLote::GetFormaEfectivaTitular(CQvnJugador* jugador, uint32_t indice)
{
    if (jugador->m_tEstadoForma.m_pJugador != jugador)
        return jugador->GetFormaEfectiva();
    const SParte& suya = m_aPartes[indice];
    const int32_t otros = m_iAses + (suya.linea >= 0 && suya.linea < 4 ? m_aSuperclases[suya.linea] : 0);
    const auto bono = static_cast<uint32_t>(otros - (suya.aporte != 0 ? 1 : 0));
    return jugador->m_tEfectos.ApplyEffect("EstadoForma", jugador->m_tEstadoForma.ConBono(bono));
}

float CQvnCansancio::GetFactorFormaTitular(CQvnJugador* jugador, CQvnFormaLote& formas, uint32_t indice)
{
    return FactorForma(formas.GetFormaEfectivaTitular(jugador, indice));
}

uint32_t CQvnEstadoForma::GetValorConBono() { return ConBono(GetBonoCartas()); }

uint32_t CQvnEstadoForma::ConBono(uint32_t bono) const
{
    const uint32_t v = m_uValorEstadoForma + bono;
    return v > 99 ? 99 : v;
}

int32_t CQvnEstadoForma::GetSuelo() const
{
    CQvnEquipo* equipo = m_pJugador ? m_pJugador->GetEquipo() : nullptr;
    if (!equipo)
        return 45;
    float q = equipo->m_fCalidadPreparador;
    if (equipo->IsUserManaged())
        q = QvnGetEmpleadoEquipo(equipo, E_PREPARADOR_FISICO)->GetDatos().calidad;
    int32_t suelo = q > 0.8f ? 65 : q > 0.6f ? 60 : q > 0.4f ? 55 : q > 0.2f ? 50 : 45;
    if (QvnWorldPort().GetNivelInstalacion(equipo, "dep_piscina") > 0)
        suelo += 4;
    return suelo;
}

void CQvnEstadoForma::Modificar(int32_t delta)
{
    if (delta < 0 && m_bEntrenando)
        ++delta;
    const int32_t valor = static_cast<int32_t>(m_uValorEstadoForma);
    if (delta < 0 && -delta > valor)
    {
        if (!m_bEntrenando)
            m_uValorEstadoForma = 0;
        return;
    }
    const int32_t v = valor + delta;
    if (v > 99)
    {
        m_uValorEstadoForma = 99;
        return;
    }
    if (delta < 0 && m_bEntrenando)
    {
        const int32_t suelo = GetSuelo();
        m_uValorEstadoForma = static_cast<uint32_t>(v > suelo ? v : suelo);
    }
    else
    {
        m_uValorEstadoForma = static_cast<uint32_t>(v);
    }
}

void CQvnEstadoForma::PasoEntrenamiento(CQvnJugador* jugador)
{
    jugador->m_tCansancio.Increase(630.0f * FactorForma(jugador));
}

void CQvnEstadoForma::PasoEntrenamiento(CQvnJugador* jugador, CQvnFormaLote& formas)
{
    PasoEntrenamiento(jugador, formas, jugador->m_tCansancio.GetPartidosJugados());
}

void CQvnEstadoForma::PasoEntrenamiento(CQvnJugador* jugador, CQvnFormaLote& formas, int32_t partidosJugados)
{
    jugador->m_tCansancio.Increase(630.0f * FactorForma(formas.GetFormaEfectiva(jugador)), partidosJugados);
}

bool CQvnEstadoForma::Serialize(CQvnJObject* node) const
{
    if (!node)
        return false;
    CQvnSavedWriter io;
    Form(io, node, *this);
    return true;
}

bool CQvnEstadoForma::Deserialize(CQvnJObject* node, CQvnJugador* owner)
{
    m_pJugador = owner;
    if (!node)
        return false;
    CQvnSavedReader io;
    Form(io, node, *this);
    return true;
}
