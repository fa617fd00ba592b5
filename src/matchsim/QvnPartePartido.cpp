#include "matchsim/QvnPartePartido.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLeerReferencia.h"
#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "club/QvnCansancio.h"
#include "club/QvnCopiaJugadores.h"
#include "club/QvnEntrenamientoColectivo.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoral.h"
#include "club/QvnPuntuacionJugador.h"
#include "club/QvnRivalManagers.h"
#include "club/QvnStadium.h"
#include "club/QvnTactica.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnMessagePort.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnMarcajes.h"
#include "matchsim/QvnPartido.h"
#include "matchsim/QvnPartidoListas.h"

namespace {
using qvn_partido::AddStat;
using qvn_partido::AddTrait;
using qvn_partido::Contiene;
using qvn_partido::StatsDe;

// Goals a saved period can hold; no match comes near.
constexpr int32_t kMaxGolesLeidos = 1000;

inline uint32_t Tirar() { return RandomNext(); }

// The kind of ground an injury kind comes from: 2 for kinds 2 and 3, 0 for
// the hard-ground kinds, 1 for the others.
int32_t ClaseCesped(int32_t tipo)
{
    switch (tipo)
    {
    case 2:
    case 3: return 2;
    case 0:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: return 0;
    default: return 1;
    }
}
inline float Unidad(uint32_t s) { return static_cast<float>(s & 0x7fffu) / 32767.0f; }
// Remainder that never divides by zero: an empty range gives 0.
inline uint32_t Modulo(uint32_t s, uint32_t n) { return n == 0 ? 0 : s % n; }

uint32_t NumTitulares(const CQvnEquipo* e) { return e ? std::min<uint32_t>(11, e->GetNumJugadores()) : 0; }

CQvnJugador* EnPosicion(const CQvnEquipo* e, uint32_t i)
{
    return e && i < e->m_arrJugadores.count ? e->m_arrJugadores[i] : nullptr;
}

// Footballers' statistics objects asked for together: each header and the
// lines [desde, hasta) of its array where the counters about to be written
// lie. The arrays are found through the headers, so every header is asked
// for first and the arrays' lines once all are on their way.
class CAnticipoEstadisticas
{
public:
    void Pedir(CQvnJugador* j, int desde, int hasta)
    {
        CQvnStats* stats = StatsDe(j);
        if (!stats)
            return;
        QvnAnticiparCabecera(stats);
        if (m_iPedidos < kMax)
            m_aPedidos[m_iPedidos++] = {stats, desde, hasta};
        else
            QvnAnticiparLineas(stats, desde, hasta);
    }
    void Lineas() const
    {
        const CQvnAnticipoLote lote;
        for (int i = 0; i < m_iPedidos; ++i)
            lote.Lineas(m_aPedidos[i].stats, m_aPedidos[i].desde, m_aPedidos[i].hasta);
    }

private:
    struct SPedido
    {
        CQvnStats* stats;
        int desde, hasta;
    };
    static constexpr int kMax = 48;
    SPedido m_aPedidos[kMax];
    int m_iPedidos = 0;
};

// A footballer past twenty goals is news to the managers of other clubs at
// least as strong as his.
void AvisarGoleador(CQvnJugador* j, CQvnEquipo* suyo)
{
    for (CQvnUser* user : QvnUsuariosRivales(suyo))
    {
        TQvEDArray<SQvnParametroMensaje> extra;
        extra.Append(SQvnParametroMensaje{"TEAM", suyo->m_sNombreLargo});
        QvnMessagePort().AddMensajeJugador(user, 3008, j, extra);
    }
}

void QuitarPorteroPretemporada(CQvnEquipo* otro)
{
    CQvnJugador* portero = EnPosicion(otro, 0);
    if (portero && portero->m_pTraits && portero->m_pTraits->Has("portero_pretemporada"))
        portero->m_pTraits->Remove("portero_pretemporada");
}

// Whether the club's GetTitularidadJugador finds the footballer at place i
// (his first place in the squad), i being a place of the squad.
bool EnSuPlaza(const CQvnEquipo* e, const CQvnJugador* j, uint32_t i)
{
    if (e->m_arrJugadores[i] != j)
        return false;
    for (uint32_t k = 0; k < i; ++k)
        if (e->m_arrJugadores[k] == j)
            return false;
    return true;
}

int32_t IndiceDemarcacion(int32_t demarcacion)
{
    for (int32_t b = 0; b < 18; ++b)
        if (demarcacion & (1 << b))
            return b;
    return 0;
}

int32_t LineaDePosicion(const CQvnEquipo* e, int32_t i)
{
    if (i == 0)
        return QVN_POS_POR;
    return e->m_tTactica.GetPosicionParaIndice(i);
}

// A weighted pick: the first index whose weight exceeds the drawn share.
uint32_t ElegirPonderado(const float* pesos, uint32_t n)
{
    float suma = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
        suma += pesos[i];
    float r = Unidad(Tirar()) * suma;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (pesos[i] > r)
            return i;
        r -= pesos[i];
    }
    return n == 0 ? 0 : n - 1;
}

// How often the footballer is in one side's list of every period, as in the
// match's list of them, without building that list.
using TListaParte = const TEventos& (CQvnPartePartido::*)(bool) const;
int32_t VecesEnPartido(const CQvnPartido& partido, TListaParte lista, const CQvnJugador* j, bool local)
{
    int32_t n = 0;
    for (uint32_t k = 0; k < partido.GetNumPartes(); ++k)
        n += CQvnPartePartido::TimesInside(j, (partido.GetParte(k)->*lista)(local));
    return n;
}

// The side's footballers sent off or injured in any period (as the match's
// lists name them, repeats allowed), without building those lists.
void FueraDelPartido(const CQvnPartido& partido, bool local, CQvnCopiaJugadores& fuera)
{
    for (uint32_t k = 0; k < partido.GetNumPartes(); ++k)
    {
        const CQvnPartePartido* p = partido.GetParte(k);
        for (const SEventoPartido& e : p->GetRojas(local))
            fuera.Add(e.jugador);
        for (const SEventoPartido& e : p->GetAmarillas(local))
            if (partido.IsExpulsado(e.jugador, local))
                fuera.Add(e.jugador);
        for (const SEventoPartido& e : p->GetLesionados(local))
            fuera.Add(e.jugador);
    }
}

const float kPesoGoleador[4][18] = {
    {0, 3, 3, 0, 2, 2, 4, 1, 30, 4, 4, 12, 10, 12, 2, 5, 5, 1},
    {0, 2, 2, 0, 2, 2, 4, 1, 26, 4, 4, 15, 12, 15, 0, 5, 5, 1},
    {0, 1, 1, 0, 4, 4, 4, 1, 36, 4, 4, 10, 10, 10, 0, 5, 5, 1},
    {0, 3, 3, 0, 2, 2, 4, 1, 30, 4, 4, 12, 10, 12, 2, 5, 5, 1},
};

float BonoGolPorRango(int32_t rango, int32_t linea)
{
    static const float kBono[5][3] = {{7, 3, 1}, {5, 2, 1}, {0, 0, 0}, {3, 1, 0}, {1, 0, 0}};
    if (rango < 0 || rango > 4 || linea < 1 || linea > 3)
        return 0.0f;
    return kBono[rango][3 - linea];
}

int32_t EstiloEquipo(const CQvnEquipo* e)
{
    const int32_t estilo = e->m_tTactica.m_iEstiloJuego;
    if (estilo == E_ESTILO_JUEGO_PERSONALIZADO)
        return e->m_tTactica.GetEstiloMasParecido();
    return (estilo >= 0 && estilo <= 3) ? estilo : 0;
}
} // namespace

void CQvnGolesParte::Avisar()
{
    if (m_pPartido)
        m_pPartido->SumarGoles();
}

namespace {
// A list of events or substitutions takes a kept list's storage at its first.
template <class T> void Anotar(std::vector<T>& lista, const T& e)
{
    if (lista.capacity() == 0)
        QvnBloquesPartido::TomarLista(lista);
    lista.push_back(e);
}
} // namespace

// ---------------------------------------------------------------------------
// Construction

CQvnPartePartido::~CQvnPartePartido()
{
    LuaForgetObject(this);
    // The next period's line-ups take their storage.
    for (TJugadores* v :
         {&m_arrTitularesInicio[0], &m_arrTitularesInicio[1], &m_arrTitularesFin[0], &m_arrTitularesFin[1]})
        QvnBloquesPartido::DevolverAlineacion(*v);
    // And its events' lists and draws.
    for (SLado& lado : m_aLado)
    {
        for (TEventos* v : {&lado.m_arrLesionados, &lado.m_arrAmarillas, &lado.m_arrRojas, &lado.m_arrGoleadores})
            QvnBloquesPartido::DevolverLista(*v);
        QvnBloquesPartido::DevolverLista(lado.m_arrCambios);
    }
    QvnBloquesPartido::DevolverLista(m_arrLesionesSorteadas);
    QvnBloquesPartido::DevolverLista(m_arrNumerosSancion);
    QvnBloquesPartido::DevolverLista(m_vPartidosJugados);
    QvnBloquesPartido::DevolverLista(m_vSanciones);
}

CQvnPartePartido::CQvnPartePartido(CQvnPartido* partido, int32_t duracion) : m_pPartido(partido)
{
    CQvEProfileScope scope("CQvnPartePartido::CQvnPartePartido");
    Construir(duracion, 3);
}

CQvnPartePartido::CQvnPartePartido(CQvnPartido* partido, int32_t duracion, SinSorteo) : m_pPartido(partido)
{
    m_iGoles[0] = m_iGoles[1] = 0;
    m_iDuracion = duracion;
}

void CQvnPartePartido::Construir(int32_t duracion, uint32_t modulo)
{
    const uint32_t n = (Tirar() % 25) / 10;
    if (n > 0)
        QvnBloquesPartido::TomarLista(m_arrLesionesSorteadas);
    for (uint32_t i = 0; i < n; ++i)
    {
        SAleatorioLesion l;
        SortearLesion(l);
        m_arrLesionesSorteadas.push_back(l);
    }
    QvnBloquesPartido::TomarLista(m_arrNumerosSancion);
    m_arrNumerosSancion.reserve(3);
    for (int i = 0; i < 3; ++i)
        m_arrNumerosSancion.push_back(static_cast<int32_t>(Tirar() % 101));
    m_iDuracion = duracion + static_cast<int32_t>(Tirar() % modulo);
}

CQvnParteProrroga::CQvnParteProrroga(CQvnPartido* partido, int32_t duracion)
    : CQvnPartePartido(partido, duracion, SinSorteo{})
{
    m_iGoles[0] = m_iGoles[1] = -1;
    Construir(duracion, 4);
}

void CQvnPartePartido::SortearLesion(SAleatorioLesion& out)
{
    const uint32_t s = Tirar();
    CQvnEquipo::GenerarLesion(out.tipo, out.dias, s % 3 != 0, nullptr);
    out.code = Tirar() % 20;
    // A good pitch spares some of the injuries that its kind of ground causes.
    CQvnStadium* stadium = m_pPartido->GetStadium();
    if (out.code < 18 || !stadium)
        return;
    const int32_t clase = ClaseCesped(out.tipo);
    if (clase == 0 && stadium->GetFacility("cesped_basico") != 0)
    {
        if (Tirar() % 101 <= 3)
            out.code = 1;
    }
    else if (clase == 1 && stadium->GetFacility("cesped_drenaje") != 0)
    {
        if (Tirar() % 101 <= 5)
            out.code = 1;
    }
}

// ---------------------------------------------------------------------------
// Helpers

CQvnEquipo* CQvnPartePartido::Equipo(bool local) const
{
    if (CQvnEquipo* e = m_aEquiposPase[local ? 0 : 1])
        return e;
    return m_pPartido->GetEquipo(local);
}

bool CQvnPartePartido::Registrado(const CQvnEquipo* e) const
{
    // A side's club found by the match's id during the pass is the game's.
    if (e && m_aEquiposPase[0] &&
        ((e == m_aEquiposPase[0] && e->m_iId == m_pPartido->GetEquipoLocalId()) ||
         (e == m_aEquiposPase[1] && e->m_iId == m_pPartido->GetEquipoVisitanteId())))
        return true;
    return e && QvnWorldPort().GetEquipo(e->m_iId) == e;
}

bool CQvnPartePartido::EsLocal(const CQvnJugador* jugador) const
{
    return jugador && jugador->m_iEquipo == m_pPartido->GetEquipoLocalId();
}

int32_t CQvnPartePartido::IndicePeriodo() const
{
    for (uint32_t i = 0; i < m_pPartido->GetNumPartes(); ++i)
        if (m_pPartido->GetParte(i) == this)
            return static_cast<int32_t>(i);
    return -1;
}

bool CQvnPartePartido::Disponible(const CQvnJugador* j, const TJugadores& lesH, const TJugadores& lesA) const
{
    // Injured in the period, or sent off on either side (a red card, or two
    // yellow cards over the whole match, as CQvnPartido::IsExpulsado counts
    // them): the periods are walked once for both sides.
    if (IsInside(j, GetLesionados(true)) || IsInside(j, GetLesionados(false)))
        return false;
    int32_t amarillas[2] = {0, 0};
    const uint32_t partes = m_pPartido->GetNumPartes();
    for (uint32_t k = 0; k < partes; ++k)
    {
        const CQvnPartePartido* p = m_pPartido->GetParte(k);
        for (int lado = 0; lado < 2; ++lado)
        {
            const SLado& l = p->m_aLado[lado];
            if (IsInside(j, l.m_arrRojas))
                return false;
            amarillas[lado] += TimesInside(j, l.m_arrAmarillas);
        }
    }
    (void)lesH;
    (void)lesA;
    return amarillas[0] <= 1 && amarillas[1] <= 1;
}

// ---------------------------------------------------------------------------
// Life cycle

void CQvnPartePartido::PrePartePartido()
{
    m_bAmbosMarcan = (Tirar() & 3) == 3 ? 1 : 0;
    m_iGolesPrevistos[0] = m_iGolesPrevistos[1] = m_bAmbosMarcan;
    m_iGoles[0] = m_iGoles[1] = 0;
    CopiarTitulares(m_arrTitularesInicio[0], Equipo(true));
    CopiarTitulares(m_arrTitularesInicio[1], Equipo(false));
    // Each training session gives two cards for a half.
    for (bool local : {true, false})
        if (CQvnEquipo* e = Equipo(local))
            e->m_tEntrenamientoColectivo.SetCartas(false);
}

void CQvnParteProrroga::PrePartePartido()
{
    m_bAmbosMarcan = (Tirar() % 5) == 4 ? 1 : 0;
    m_iGolesPrevistos[0] = m_iGolesPrevistos[1] = m_bAmbosMarcan;
    m_iGoles[0] = m_iGoles[1] = 0;
    CopiarTitulares(m_arrTitularesInicio[0], Equipo(true));
    CopiarTitulares(m_arrTitularesInicio[1], Equipo(false));
    // And one for an extra-time half.
    for (bool local : {true, false})
        if (CQvnEquipo* e = Equipo(local))
            e->m_tEntrenamientoColectivo.SetCartas(true);
}

void CQvnPartePartido::ResetMarcador(bool soloMarcador)
{
    m_iGoles[0] = m_iGoles[1] = 0;
    if (!soloMarcador)
        Simular();
}

void CQvnPartePartido::Simular()
{
    PrePartePartido();
    SimularResto();
}

void CQvnPartePartido::SimularResto()
{
    // Matches played change only after the match: what an earlier period
    // of it read serves this one too.
    m_vPartidosJugados.clear();
    m_uPistaPartidos = 0;
    for (auto& lado : m_aPlazasCansancio)
        for (SPlazaCansancio& p : lado)
            p = SPlazaCansancio{};
    const int32_t indice = IndicePeriodo();
    if (const CQvnPartePartido* antes = indice > 0 ? m_pPartido->GetParte(static_cast<uint32_t>(indice - 1)) : nullptr)
    {
        QvnBloquesPartido::TomarLista(m_vPartidosJugados);
        m_vPartidosJugados = antes->m_vPartidosJugados;
        // What its places found came from those records.
        std::copy(&antes->m_aPlazasCansancio[0][0], &antes->m_aPlazasCansancio[0][0] + 2 * 11,
                  &m_aPlazasCansancio[0][0]);
        // The starters' parts of the form's bonus as its last pass left
        // them: each is checked against his footballer before use, so only
        // the moved ones are read again.
        m_aFormas[0] = antes->m_aFormas[0];
        m_aFormas[1] = antes->m_aFormas[1];
    }
    // Each side's veterans as the period before counted them: checked
    // against the starters before use.
    if (const CQvnPartePartido* antes = indice > 0 ? m_pPartido->GetParte(static_cast<uint32_t>(indice - 1)) : nullptr)
        for (int lado = 0; lado < 2; ++lado)
            if (!m_aVeteranos[lado].valido)
                m_aVeteranos[lado] = antes->m_aVeteranos[lado];
    // Otherwise the starters' first fatigue reads each call the scripts.
    if (m_vPartidosJugados.empty())
    {
        CAnticipoEstadisticas anticipo;
        for (bool local : {true, false})
            for (CQvnJugador* j : GetTitularesInicio(local))
                anticipo.Pedir(j, 1, 2);
        anticipo.Lineas();
    }
    m_bSimulandoResto = true;
    while (!m_bTerminado && m_iMinuto <= m_iDuracion)
        CalcularProximoEvento();
    m_bSimulandoResto = false;
}

void CQvnPartePartido::AumentarCansancio(CQvnJugador* jugador, float x)
{
    CQvnCansancio& c = jugador->GetCansancio();
    if (!m_bSimulandoResto)
    {
        c.Increase(x);
        return;
    }
    // The same footballers come in the same order every pass: the search
    // starts where the last one was found.
    const size_t total = m_vPartidosJugados.size();
    size_t i = m_uPistaPartidos < total ? m_uPistaPartidos : 0;
    for (size_t k = 0; k < total; ++k, i = i + 1 < total ? i + 1 : 0)
    {
        if (m_vPartidosJugados[i].first == &c)
        {
            m_uPistaPartidos = i + 1;
            c.Increase(x, m_vPartidosJugados[i].second);
            return;
        }
    }
    const int32_t n = c.GetPartidosJugados();
    if (m_vPartidosJugados.empty())
    {
        QvnBloquesPartido::TomarLista(m_vPartidosJugados);
        m_vPartidosJugados.reserve(48); // both squads' footballers on the pitch
    }
    m_vPartidosJugados.emplace_back(&c, n);
    m_uPistaPartidos = 0;
    c.Increase(x, n);
}

void CQvnPartePartido::AumentarCansancio(CQvnJugador* jugador, float x, SPlazaCansancio& plaza)
{
    CQvnCansancio& c = jugador->GetCansancio();
    if (!m_bSimulandoResto)
    {
        c.Increase(x);
        return;
    }
    // The same record at the place as on the last pass: its matches played
    // as they were found then.
    if (plaza.cansancio == &c)
    {
        c.Increase(x, plaza.partidos);
        return;
    }
    AumentarCansancio(jugador, x);
    // Found just after the hint's place, or added at the end.
    const size_t i = m_uPistaPartidos > 0 ? m_uPistaPartidos - 1 : m_vPartidosJugados.size() - 1;
    if (i < m_vPartidosJugados.size() && m_vPartidosJugados[i].first == &c)
    {
        plaza.cansancio = &c;
        plaza.partidos = m_vPartidosJugados[i].second;
    }
}

uint32_t CQvnPartePartido::ContarVeteranos(CQvnEquipo* e, SVeteranos& kept)
{
    // A rank kept by the footballer's value cache stands while its
    // generation does; a cache switched off works it out on every read.
    const uint32_t n = NumTitulares(e);
    bool mismos = kept.valido && kept.n == n;
    for (uint32_t i = 0; i < n && mismos; ++i)
    {
        const CQvnJugador* j = e->m_arrJugadores[i];
        mismos = kept.jugador[i] == j && j->m_tCache.m_bOn && kept.generacion[i] == j->m_tCache.GetGeneracion();
    }
    if (mismos)
        return kept.cuenta;
    uint32_t v = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (e->m_arrJugadores[i]->GetRank(false) == E_RANK_VETERANO)
            ++v;
    // The generations after the reads: a rank kept for the first time
    // leaves it as it is.
    kept.valido = true;
    kept.n = n;
    kept.cuenta = v;
    for (uint32_t i = 0; i < n; ++i)
    {
        const CQvnJugador* j = e->m_arrJugadores[i];
        kept.jugador[i] = j;
        kept.generacion[i] = j->m_tCache.GetGeneracion();
        kept.valido = kept.valido && j->m_tCache.m_bOn;
    }
    return v;
}

void CQvnPartePartido::CopiarTitulares(TJugadores& destino, CQvnEquipo* equipo)
{
    QvnBloquesPartido::TomarAlineacion(destino);
    destino.clear();
    destino.reserve(11);
    if (!equipo)
        return;
    // A starter who cannot play in the competition at kick-off (injured,
    // suspended, a youth past his limit) stays off: the side plays without
    // him for the whole match. Later periods keep him off unless he started
    // the first one or came on.
    const bool local = equipo == Equipo(true);
    const CQvnPartePartido* primera = m_pPartido->GetPrimeraParte();
    if (!primera)
        primera = this;
    const bool saque = primera == this && &destino == &GetTitularesInicio(local);
    const char* competicion = m_pPartido->GetCompeticion().c_str();
    // Each starter's entry for the competition is found once a match; the
    // injury and the entry's days are read again each time.
    CQvnPartido::SSancionesLeidas& leidas = m_pPartido->GetSancionesLeidas(local);
    if (!leidas.valida || std::strcmp(leidas.competicion.c_str(), competicion) != 0)
    {
        leidas.competicion = competicion;
        leidas.valida = true;
        // Friendlies ignore suspensions: asked with the name it comes from.
        leidas.conSanciones = std::strcmp(competicion, "amistosa") != 0;
        for (CQvnPartido::SSancionLeida& d : leidas.indice)
            d = CQvnPartido::SSancionLeida{};
    }
    const bool conSanciones = leidas.conSanciones;
    TCambios cambios; // read only for a starter who cannot play
    bool cambiosLeidos = saque;
    for (uint32_t i = 0; i < NumTitulares(equipo); ++i)
    {
        CQvnJugador* j = equipo->m_arrJugadores[i];
        CQvnPartido::SSancionLeida& d = leidas.indice[i];
        bool puede;
        if (d.jugador == j && d.version == j->GetVersionSanciones() && !j->m_bJuvenil && (!conSanciones || d.sancion))
            // A footballer without injury weeks has no days to count.
            puede = (j->m_fSemanasLesionado <= 0.0f || j->GetDiasLesionado() == 0) &&
                    (!conSanciones || d.sancion->jornadas == 0);
        else
        {
            puede = j->CanPlay(competicion, conSanciones);
            d.jugador = j;
            d.version = j->GetVersionSanciones();
            d.sancion = conSanciones ? j->GetSancionLeida(competicion) : nullptr;
        }
        if (!puede)
        {
            if (saque)
                continue;
            if (!cambiosLeidos)
            {
                cambios = m_pPartido->GetCambios(local);
                cambiosLeidos = true;
            }
            bool entro = Contiene(primera->GetTitularesInicio(local), j);
            for (const SCambioPartido& c : cambios)
                entro = entro || c.jugadorEntra == j;
            if (!entro)
                continue;
        }
        destino.push_back(j);
    }
}

// ---------------------------------------------------------------------------
// Event simulation

bool CQvnPartePartido::CalcularProximoEvento()
{
    m_pPartido->SetUltimoEvento(0);
    if (m_iMinuto == 0)
        m_iMinuto = 3;
    CQvnEquipo* eqH = Equipo(true);
    CQvnEquipo* eqA = Equipo(false);
    if (!eqH || !eqA)
    {
        // A record without both clubs has nothing to simulate.
        Cerrar();
        m_pPartido->SetUltimoEvento(7);
        return false;
    }
    const bool usuario = eqH->IsUserManaged() || eqA->IsUserManaged();
    const bool segundaParte = IndicePeriodo() == 1;
    struct SFinPase
    {
        SEquiposPase& equipos;
        ~SFinPase() { equipos[0] = equipos[1] = nullptr; }
    };
    bool otraPasada = true;
    while (otraPasada)
    {
        otraPasada = false;
        // Each pass finds both clubs anew; nothing in it replaces them.
        m_aEquiposPase[0] = m_aEquiposPase[1] = nullptr;
        m_aEquiposPase[0] = Equipo(true);
        m_aEquiposPase[1] = Equipo(false);
        const SFinPase pase{m_aEquiposPase};
        if (!m_aEquiposPase[0] || !m_aEquiposPase[1])
            break;
        const int32_t minutoAntes = m_iMinuto;
        LeerFuerzas();
        CalcularPosesion();
        if (usuario)
            AplicarCartasCansancio(true);
        int32_t m = 0;
        if (m_iGoles[0] < 5 && m_iGoles[1] < 5)
            m = CalcularDiferenciaGoles(eqH, eqA);
        int32_t qH = GetPosesion(true) > 5.0f ? m_bAmbosMarcan : 0;
        int32_t qA = GetPosesion(false) > 5.0f ? m_bAmbosMarcan : 0;
        if (m >= 1)
            qH += m;
        else
            qA += -m;
        m_iGolesPrevistos[0] = qH;
        m_iGolesPrevistos[1] = qA;

        m_vCandLesion[0].clear();
        m_vCandLesion[1].clear();
        const int32_t u = SortearLesionados(m_vCandLesion[0], m_vCandLesion[1]);
        const int32_t lesHechas = static_cast<int32_t>(GetLesionados(true).size() + GetLesionados(false).size());
        const int32_t qI = u - std::min(lesHechas, u);
        std::vector<SAleatorioSancion>& sanciones = m_vSanciones;
        sanciones.clear();
        QvnBloquesPartido::TomarLista(sanciones);
        sanciones.reserve(4); // three numbers and a red card at most
        const int32_t h = SortearSanciones(sanciones);
        const int32_t tarjetasHechas = static_cast<int32_t>(GetAmarillas(true).size() + GetAmarillas(false).size() +
                                                            GetRojas(true).size() + GetRojas(false).size());
        const int32_t qC = h - std::min(tarjetasHechas, h);
        const int32_t gE = std::abs(m) + 2 * (m_bAmbosMarcan - std::min(m_iGoles[0], m_iGoles[1]));
        const int32_t q = qC + qI + gE;

        const bool reglaTemprana = segundaParte && m_iMinuto < 25;
        int32_t t = m_iDuracion;
        bool fin = false;
        if ((q <= 0 || m_iMinuto == m_iDuracion) && !reglaTemprana)
        {
            Cerrar();
            m_pPartido->SetUltimoEvento(7);
            fin = true;
        }
        if (!fin)
        {
            for (int32_t i = 0; i < q; ++i)
            {
                int32_t d = m_iDuracion - m_iMinuto;
                if (d <= 1)
                    d = 1;
                const int32_t c = m_iMinuto + 1 + static_cast<int32_t>(Tirar() % static_cast<uint32_t>(d));
                if (t >= c)
                    t = m_iMinuto + 1 + static_cast<int32_t>(Tirar() % static_cast<uint32_t>(d));
            }
            RevisarTacticas(t);
            if (t > 25 && reglaTemprana)
            {
                m_iMinuto = 25;
                m_pPartido->SetUltimoEvento(6);
            }
            else
            {
                m_iMinuto = t;
                const uint32_t k = Tirar() % static_cast<uint32_t>(std::max(q, 1));
                if (static_cast<int32_t>(k) < qC)
                {
                    // The candidate list may be shorter than the cards given so far.
                    if (static_cast<size_t>(tarjetasHechas) < sanciones.size())
                    {
                        const SAleatorioSancion& s = sanciones[static_cast<size_t>(tarjetasHechas)];
                        const bool local = ((s.palabra >> 8) & 0xff) == 1;
                        AplicarTarjeta(Equipo(local), s.jugador, s.palabra, m_iMinuto);
                    }
                    if (m_pPartido->GetUltimoEvento() == 3)
                        otraPasada = true;
                }
                else if (static_cast<int32_t>(k) < qC + qI && (!m_vCandLesion[0].empty() || !m_vCandLesion[1].empty()))
                {
                    const bool visitante = (Tirar() & 1) != 0 ? !m_vCandLesion[1].empty() : m_vCandLesion[0].empty();
                    const bool local = !visitante;
                    CQvnJugador* j = m_vCandLesion[local ? 0 : 1].front();
                    Anotar(GetLesionados(local), {j, m_iMinuto, 0, nullptr});
                    if (CQvnEquipo* propio = j->GetEquipo())
                        propio->QuitarJugadorEntrenamiento(j);
                    int32_t tipo = 0, dias = 0;
                    const uint32_t s = Tirar();
                    CQvnEquipo::GenerarLesion(tipo, dias, s % 3 != 0, j);
                    const size_t n = GetLesionados(true).size() + GetLesionados(false).size();
                    if (n < m_arrLesionesSorteadas.size())
                    {
                        tipo = m_arrLesionesSorteadas[n].tipo;
                        dias = m_arrLesionesSorteadas[n].dias;
                    }
                    // The infirmary of his own ground shortens it.
                    CQvnStadium* stadium = m_pPartido->GetStadium();
                    if (stadium && j->GetEquipo() && stadium->GetEquipo() == j->GetEquipo())
                    {
                        const int32_t enfermeria = stadium->GetFacility("enfermeria");
                        if (enfermeria == 4)
                            dias -= 7;
                        else if (enfermeria == 5)
                            dias -= 14;
                    }
                    j->SetLesion(static_cast<float>(std::max(dias, 0)), tipo);
                    m_pPartido->SetUltimoEvento(2);
                }
                else if (gE <= 0)
                {
                    Cerrar();
                    m_iMinuto = m_iDuracion;
                    m_pPartido->SetUltimoEvento(0);
                }
                else
                {
                    const uint32_t r = Tirar() % static_cast<uint32_t>(std::max(qH + qA + 1, 1));
                    const bool favorLocal = static_cast<int32_t>(r) < qH;
                    bool gol = false;
                    bool local = true;
                    if (m > 0 && (favorLocal || m_bAmbosMarcan == 0))
                        gol = true, local = true;
                    else if (m < 0 && (favorLocal || m_bAmbosMarcan == 0))
                        gol = true, local = false;
                    if (gol)
                    {
                        m_iGoles[local ? 0 : 1] += 1;
                        GenerarGol(local, m_iMinuto);
                        m_fOcasiones[local ? 0 : 1] += 1.0f;
                        QuitarPorteroPretemporada(Equipo(!local));
                        m_pPartido->SetUltimoEvento(1);
                    }
                    else
                    {
                        m_pPartido->SetUltimoEvento(0);
                        otraPasada = true;
                    }
                }
            }
        }
        // Upkeep after the event.
        const float dt = static_cast<float>(t - minutoAntes);
        if (m_iDuracion > 0)
            for (int s = 0; s < 2; ++s)
                m_fOcasiones[s] += m_fRitmoOcasiones[s] * dt / static_cast<float>(m_iDuracion);
        AplicarCansancio(m_iMinuto - minutoAntes);
        ResultadoProvisional();
        if (usuario)
            AplicarCartasCansancio(false);
        RealizarCambiosAutomaticos();
        m_pPartido->RegistrarTitularesIntermedio(Equipo(true), Equipo(false));
        if (m_bTerminado)
            otraPasada = false;
    }
    return !m_bTerminado;
}

void CQvnPartePartido::Cerrar()
{
    m_bTerminado = true;
    m_iMinuto = m_iDuracion;
}

void CQvnPartePartido::LeerFuerzas()
{
    for (bool local : {true, false})
    {
        CQvnEquipo* e = Equipo(local);
        SFuerza& f = m_aFuerza[local ? 0 : 1];
        // Who may play is read once for the symmetry and the empty zones.
        uint32_t disponibles = 0;
        f.rendimiento = e->GetRendimientoTitulares(m_pPartido, disponibles);
        e->GetCapacidades(f.ataque, f.defensa);
        f.proporcion = CQvnEquipo::ProporcionDelantera(f.ataque, f.defensa);
        f.zonasVacias = e->m_tTactica.GetNumZonasVacias(disponibles);
    }
}

void CQvnPartePartido::CalcularPosesion()
{
    // The home club's share of both clubs' strength, as the record gives it.
    const float h = m_aFuerza[0].rendimiento, a = m_aFuerza[1].rendimiento;
    float p = (a + h) > 0.0f ? h * 100.0f / (a + h) : 50.0f;
    CQvnEquipo* eqH = Equipo(true);
    CQvnEquipo* eqA = Equipo(false);
    // A full home ground pushes its club forward.
    if (eqH->m_pStadium && eqH->m_pStadium == m_pPartido->GetStadium())
        p += float(int32_t(eqH->m_pStadium->GetUltimoPorcAsistencia() * 100.0f) / 10);
    const int32_t sH = eqH->m_tTactica.m_iEstiloJuego;
    const int32_t sA = eqA->m_tTactica.m_iEstiloJuego;
    if (sH >= 0 && sH <= 3 && sA >= 0 && sA <= 3 && sH != sA)
    {
        struct SCelda
        {
            int signo;
            float s, o;
        };
        static const SCelda kTabla[4][4] = {
            {{0, 0, 0}, {1, 3, 5}, {1, 2, 10}, {1, 4, 1}},
            {{-1, 3, 5}, {0, 0, 0}, {1, 1, 1}, {-1, 2, 1}},
            {{-1, 2, 10}, {-1, 1, 1}, {0, 0, 0}, {-1, 2, 3}},
            {{-1, 4, 1}, {1, 2, 1}, {1, 2, 3}, {0, 0, 0}},
        };
        const SCelda& c = kTabla[sH][sA];
        const float r = Unidad(Tirar()) * c.s + c.o;
        p += static_cast<float>(c.signo) * r;
    }
    if (eqH->m_pStadium && eqH->m_pStadium == m_pPartido->GetStadium() &&
        eqH->m_pStadium->GetFacility("cesped_riego") != 0)
        p += 3.0f;
    p += 10.0f * static_cast<float>(m_aFuerza[1].zonasVacias) - 10.0f * static_cast<float>(m_aFuerza[0].zonasVacias);
    const float lo = Unidad(Tirar()) * 2.0f + 1.0f;
    const float hi = 100.0f - (Unidad(Tirar()) * 2.0f + 1.0f);
    m_fPosesionLocal = std::max(lo, std::min(hi, p));
}

int32_t CQvnPartePartido::GetForecastDifference()
{
    CQvnEquipo* local = Equipo(true);
    CQvnEquipo* visitor = Equipo(false);
    if (!local || !visitor)
        return 0;
    // The strengths and the possession are only worked out by the event step;
    // a 3-D match never runs it, and a period it plays holds no possession
    // until its whistle: read as it stands, the home side would never have the
    // ball and never be forecast a goal.
    const SFuerza strengths[2] = {m_aFuerza[0], m_aFuerza[1]};
    const float rhythm[2] = {m_fRitmoOcasiones[0], m_fRitmoOcasiones[1]};
    const float possession = m_fPosesionLocal;
    LeerFuerzas();
    CalcularPosesion();
    const int32_t difference = CalcularDiferenciaGoles(local, visitor);
    m_fPosesionLocal = possession;
    m_aFuerza[0] = strengths[0];
    m_aFuerza[1] = strengths[1];
    m_fRitmoOcasiones[0] = rhythm[0];
    m_fRitmoOcasiones[1] = rhythm[1];
    return difference;
}

int32_t CQvnPartePartido::CalcularDiferenciaGoles(CQvnEquipo* H, CQvnEquipo* A)
{
    const SFuerza& fH = m_aFuerza[H == Equipo(true) ? 0 : 1];
    const SFuerza& fA = m_aFuerza[H == Equipo(true) ? 1 : 0];
    const float defH = fH.defensa, attH = fH.ataque, shareH = fH.proporcion;
    const float defA = fA.defensa, attA = fA.ataque, shareA = fA.proporcion;
    float perfH = fH.rendimiento;
    float perfA = fA.rendimiento;
    // An unbalanced custom formation halves its side's performance; a
    // predefined scheme is never penalised for its shape (the 5-2-3 leaves
    // the centre forward's zone empty by design).
    auto descompensado = [](const CQvnEquipo* e, const SFuerza& f) {
        return e && e->m_tTactica.m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO && f.zonasVacias > 0;
    };
    if (descompensado(H, fH))
        perfH *= 0.5f;
    if (descompensado(A, fA))
        perfA *= 0.5f;
    perfH *= 1.1f;
    const float resto =
        m_iDuracion > 0 ? static_cast<float>(m_iDuracion - m_iMinuto) / static_cast<float>(m_iDuracion) : 0.0f;
    const float posH = GetPosesion(true), posA = GetPosesion(false);
    // A line-up's attack capacity stays below the other's defence capacity,
    // so the strength term below sits at or near its floor of -0.1: the
    // chances and their base rates are set so that seasons end with
    // football's scores (about 2.6 goals a match, half of them home wins, a
    // quarter draws). Off its floor the strength term carries the home
    // factor twice (the home attack against the away defence and the away
    // attack against the home defence), so the home edge lies there and in
    // the home side's extra chances, not in the base rate.
    const float rateH = posH > 5.0f ? perfH * perfH * (posH + shareH) / 2.0f * resto / 1.7f : 0.0f;
    const float rateA = posA > 5.0f ? perfA * perfA * (posA + shareA) / 2.0f * resto / 1.7f : 0.0f;
    m_fRitmoOcasiones[0] = rateH;
    m_fRitmoOcasiones[1] = rateA;
    // A bounded number of trials whatever the strengths read.
    const int32_t nH = static_cast<int32_t>(std::min(std::max(rateH, 0.0f), 1000.0f));
    const int32_t nA = static_cast<int32_t>(std::min(std::max(rateA, 0.0f), 1000.0f));
    const float gH = static_cast<float>(m_pPartido->GetGoles(true));
    const float gA = static_cast<float>(m_pPartido->GetGoles(false));
    float pH = std::clamp(0.025f * (perfH * attH - perfA * defA), -0.1f, 0.1f) + 0.37f - 0.015f * gH * gH;
    float pA = std::clamp(0.025f * (perfA * attA - perfH * defH), -0.1f, 0.1f) + 0.38f - 0.015f * gA * gA;
    int32_t sH = 0, sA = 0;
    for (int32_t i = 0; i < nH; ++i)
    {
        if (pH > Unidad(Tirar()))
            ++sH;
        pH -= 0.03f;
    }
    for (int32_t i = 0; i < nA; ++i)
    {
        if (pA > Unidad(Tirar()))
            ++sA;
        pA -= 0.03f;
    }
    if (m_iGoles[0] + m_iGoles[1] >= 4 || m_pPartido->GetGoles(true) + m_pPartido->GetGoles(false) > 5)
        return 0;
    return sH - sA;
}

int32_t CQvnPartePartido::SortearLesionados(TJugadores& local, TJugadores& visitante)
{
    int32_t u = 0;
    for (const SAleatorioLesion& l : m_arrLesionesSorteadas)
    {
        if (l.code != 18 && l.code != 19)
            continue;
        ++u;
        const bool esLocal = l.code == 18;
        CQvnEquipo* e = Equipo(esLocal);
        const uint32_t n = NumTitulares(e);
        float pesos[11] = {};
        float suma = 0.0f;
        // The starters' forms through the side's run of card bonuses: each
        // read alone would read every teammate again.
        CQvnFormaLote& formas = m_aFormas[esLocal ? 0 : 1];
        formas.Preparar(e);
        const bool registrado = Registrado(e);
        for (uint32_t j = 0; j < n; ++j)
        {
            CQvnJugador* titular = e->m_arrJugadores[j];
            const float f = static_cast<float>(registrado && titular->m_iEquipo == e->m_iId
                                                   ? formas.GetFormaEfectivaTitular(titular, j)
                                                   : titular->GetFormaEfectiva());
            pesos[j] = j == 0 ? (f <= 80.0f ? 81.0f - f : 1.0f) : 101.0f - f;
            suma += pesos[j];
        }
        if (suma <= 0.0f)
            continue;
        float c = 0.0f;
        for (uint32_t j = 0; j < n; ++j)
        {
            c += 100.0f * pesos[j] / suma;
            if (c >= Unidad(Tirar()) * 100.0f)
            {
                (esLocal ? local : visitante).push_back(e->m_arrJugadores[j]);
                break;
            }
        }
    }
    return u;
}

int32_t CQvnPartePartido::SortearSanciones(std::vector<SAleatorioSancion>& lista)
{
    const bool amistoso = m_pPartido->GetCompeticion() == "amistosa";
    const int32_t umbral = amistoso ? 15 : 40;
    int32_t anadidos = 0;
    // Home sendings-off and injuries, and each side's veterans, stay as
    // they are for the whole draw.
    size_t bajasLocal = SIZE_MAX;
    int64_t veteranos[2] = {-1, -1};
    for (int32_t numero : m_arrNumerosSancion)
    {
        if (numero > umbral)
            continue;
        const bool local = (Tirar() & 1) != 0;
        CQvnEquipo* e = Equipo(local);
        int64_t& contados = veteranos[local ? 0 : 1];
        if (contados < 0)
            contados = ContarVeteranos(e, m_aVeteranos[local ? 0 : 1]);
        const uint32_t v = static_cast<uint32_t>(contados);
        if (v > 0)
        {
            const uint32_t k = v <= 2 ? 4 : (v <= 5 ? 3 : 2);
            if (Tirar() % (k + 1) == 0)
                continue;
        }
        const TTacticMod mod = e->m_tTactica.GetTacticMod(e->m_tTactica.m_iEstiloJuego);
        const int32_t bono = mod.entrada != 0 ? 8 : 0;
        const uint32_t pos = Tirar() % 11;
        CQvnJugador* j = EnPosicion(e, pos);
        if (!j)
            continue; // a short squad has nobody there
        if (pos == 0 && static_cast<int32_t>(Tirar() % 101) >= static_cast<int32_t>(j->GetAgresividad()) + bono)
            continue;
        if (bajasLocal == SIZE_MAX)
            bajasLocal = m_pPartido->GetNumExpulsados(true) + GetLesionados(true).size();
        if (bajasLocal >= 4)
            continue;
        if (!Disponible(j, m_vCandLesion[0], m_vCandLesion[1]))
            continue;
        lista.push_back({1u | (local ? 0x100u : 0u), j});
        ++anadidos;
    }
    if (Tirar() % 101 <= static_cast<uint32_t>(amistoso ? 4 : 10))
    {
        const bool local = (Tirar() & 1) != 0;
        lista.push_back({local ? 0x100u : 0u, nullptr});
        ++anadidos;
    }
    return anadidos;
}

void CQvnPartePartido::AplicarTarjeta(CQvnEquipo* equipo, CQvnJugador* jugador, uint32_t palabra, int32_t minuto)
{
    const bool local = ((palabra >> 8) & 0xff) == 1;
    if ((palabra & 0xff) == 1)
    {
        if (!jugador)
            return;
        Anotar(GetAmarillas(local), {jugador, minuto, 0, nullptr});
        const int32_t n = VecesEnPartido(*m_pPartido, &CQvnPartePartido::GetAmarillas, jugador, local);
        m_pPartido->SetUltimoEvento(n > 1 ? 4 : 3);
        m_pPartido->AnotarTarjetas();
        return;
    }
    int32_t mejor = 0;
    int32_t elegido = 1;
    for (uint32_t i = 4; i <= 9; ++i)
    {
        const int32_t d = 1 + static_cast<int32_t>(Tirar() % i);
        CQvnJugador* j = EnPosicion(equipo, static_cast<uint32_t>(d));
        if (j && static_cast<int32_t>(j->GetAgresividad()) > mejor)
        {
            mejor = static_cast<int32_t>(j->GetAgresividad());
            elegido = d;
        }
    }
    CQvnJugador* j = EnPosicion(equipo, static_cast<uint32_t>(elegido));
    if (!j || !Disponible(j, m_vCandLesion[0], m_vCandLesion[1]))
    {
        j = nullptr;
        for (uint32_t i = 6; i <= 11; ++i)
        {
            const int32_t d = 1 + static_cast<int32_t>(Tirar() % i);
            CQvnJugador* c = EnPosicion(equipo, static_cast<uint32_t>(d));
            if (c && Disponible(c, m_vCandLesion[0], m_vCandLesion[1]) &&
                static_cast<int32_t>(c->GetAgresividad()) > mejor)
            {
                mejor = static_cast<int32_t>(c->GetAgresividad());
                j = c;
            }
        }
        if (!j)
            return;
    }
    Anotar(GetRojas(local), {j, minuto, 0, nullptr});
    m_pPartido->SetUltimoEvento(5);
    m_pPartido->AnotarTarjetas();
}

void CQvnPartePartido::AplicarCansancio(int32_t minutos)
{
    if (minutos <= 0)
        return;
    const float p = std::trunc(m_fPosesionLocal);
    // Nothing of the pass adds or drops a marking.
    CQvnMarcajes& marcajes = m_pPartido->GetMarcajes();
    const bool hayMarcajes = !marcajes.Vacias();
    for (bool local : {true, false})
    {
        CQvnEquipo* e = Equipo(local);
        const float posesion = local ? 100.0f - p : p;
        // Nobody moves during the pass: the starters' parts of the form's
        // card bonus are summed once, and the club's own footballers find it
        // without asking the game.
        CQvnFormaLote& formas = m_aFormas[local ? 0 : 1];
        formas.Preparar(e);
        const bool registrado = Registrado(e);
        const float dt = static_cast<float>(minutos);
        // The chase's part before his form, the same for the whole side
        // (the same operations in the same order as for each one).
        const float persecucion = posesion * dt / 45.0f * 90.0f * 1.4f;
        const bool simulandoResto = m_bSimulandoResto;
        for (uint32_t i = 1; i < NumTitulares(e); ++i)
        {
            // Chasing the ball, the minutes at his place's effort, and
            // marking an opponent: all three grow faster in poor form.
            CQvnJugador* j = e->m_arrJugadores[i];
            // One of the club's own is at place i of the run just prepared.
            const bool propio = registrado && j->m_iEquipo == e->m_iId;
            CQvnEquipo* suyo = propio ? e : j->GetEquipo();
            const float forma = propio ? CQvnCansancio::GetFactorFormaTitular(j, formas, i)
                                       : CQvnCansancio::GetFactorForma(j, suyo, formas);
            SPlazaCansancio& plaza = m_aPlazasCansancio[local ? 0 : 1][i];
            int32_t esfuerzoRol;
            if (propio)
            {
                // A demarcation and role's effort is a table's: asked again
                // only when either changed at the place.
                const int32_t demarcacion = formas.GetDemarcacionTitular(i);
                const int32_t rol = j->m_iRol;
                if (plaza.demarcacion != demarcacion || plaza.rol != rol)
                {
                    plaza.demarcacion = demarcacion;
                    plaza.rol = rol;
                    plaza.esfuerzo = CQvnTactica::GetEsfuerzoRol(demarcacion, rol);
                }
                esfuerzoRol = plaza.esfuerzo;
            }
            else
                esfuerzoRol = CQvnCansancio::GetEsfuerzo(j, suyo);
            const float esfuerzo = static_cast<float>(esfuerzoRol);
            float x = persecucion * forma / 10.0f;
            x += forma * dt * esfuerzo;
            if (hayMarcajes && marcajes.IsMarcador(j))
                x += esfuerzo * forma * 0.5f * dt;
            // Most steps find the record the place saw last: its matches
            // played as they were found then, without the search.
            CQvnCansancio& c = j->m_tCansancio;
            if (simulandoResto && plaza.cansancio == &c)
                c.Increase(x, plaza.partidos);
            else
                AumentarCansancio(j, x, plaza);
        }
    }
}

void CQvnPartePartido::AplicarCartasCansancio(bool aplicar)
{
    // Each factor is taken back by its reciprocal after the pass, so the
    // rates end as they were.
    auto factor = [aplicar](float applied, float takenBack) { return aplicar ? applied : takenBack; };
    CQvnMarcajes& marcajes = m_pPartido->GetMarcajes();
    for (bool local : {true, false})
    {
        CQvnEquipo* e = Equipo(local);
        CQvnEquipo* rival = Equipo(!local);
        if (!e)
            continue;
        const CQvnEntrenamientoColectivo& plan = e->m_tEntrenamientoColectivo;
        if (plan.m_arrCartas.count == 0 && marcajes.GetMarcajes(local).empty())
            continue;
        const bool presion = plan.GetNumCartas(E_TIPO_ENTRENAMIENTO_COLECTIVO_PRESION) > 0;
        const bool directo = plan.GetNumCartas(E_TIPO_ENTRENAMIENTO_COLECTIVO_ATAQUE_DIRECTO) > 0;
        const bool bandas = plan.GetNumCartas(E_TIPO_ENTRENAMIENTO_COLECTIVO_JUEGO_BANDAS) > 0;
        const bool ensayadas = plan.GetNumCartas(E_TIPO_ENTRENAMIENTO_COLECTIVO_JUGADAS_ENSAYADAS) > 0;
        const bool triangulaciones =
            rival && rival->m_tEntrenamientoColectivo.GetNumCartas(E_TIPO_ENTRENAMIENTO_COLECTIVO_TRIANGULACIONES) > 0;
        for (uint32_t i = 0; i < NumTitulares(e); ++i)
        {
            CQvnJugador* j = e->m_arrJugadores[i];
            CQvnCansancio& c = j->m_tCansancio;
            if (marcajes.IsMarcador(j))
                c.MultiplicarFactor(factor(1.2f, 0.8333333f));
            if (presion)
                c.MultiplicarFactor(factor(1.5f, 0.6666667f));
            if (directo && j->m_uAltura >= 180 && j->m_iPos == QVN_POS_DEL)
                c.MultiplicarFactor(factor(2.0f, 0.5f));
            if (bandas)
            {
                const int32_t d = e->m_tTactica.GetDemarcacionParaIndice(static_cast<int32_t>(i));
                const bool banda = d == 0x40 || d == 0x400 || d == 0x800 || d == 0x1000 || d == 0x2000 || d == 0x8000 ||
                                   d == 0x10000 || ((d == 0x10 || d == 0x20) && j->m_iRol == E_ROL_CARRILERO);
                if (banda)
                    c.MultiplicarFactor(factor(1.5f, 0.6666667f));
            }
            if (ensayadas)
                c.MultiplicarFactor(factor(0.9f, 1.1111112f));
            if (triangulaciones)
                c.MultiplicarFactor(factor(1.1f, 0.9090909f));
        }
    }
}

void CQvnPartePartido::RevisarTacticas(int32_t t)
{
    const int32_t periodo = IndicePeriodo();
    bool revisar = false;
    if (periodo == 0)
        revisar = m_iMinuto < 30 && t >= 30;
    else if (periodo == 1)
        revisar = m_iMinuto < 15 && t >= 15;
    else if (periodo == 2 || periodo == 3)
        revisar = m_iMinuto <= 1;
    if (!revisar)
        return;
    for (bool local : {true, false})
        if (CQvnEquipo* e = Equipo(local); e && !e->IsUserManaged())
            CQvnEmpleadoEquipoTecnico::ModificarTacticaAutomatica(e, m_pPartido);
}

// ---------------------------------------------------------------------------
// Goals

void CQvnPartePartido::GenerarGol(bool local, int32_t minuto)
{
    CQvnEquipo* T = Equipo(local);
    CQvnEquipo* O = Equipo(!local);
    const uint32_t n = NumTitulares(T);
    if (n == 0)
        return;
    // Who is out is read before the draw reads anything else.
    CQvnCopiaJugadores fuera;
    FueraDelPartido(*m_pPartido, local, fuera);
    const int32_t estilo = EstiloEquipo(T);
    float pesos[11] = {};
    // The starters' values are read once for the whole draw.
    float titulares[11];
    const uint32_t nt = T->GetRendimientosJugadoresTitulares(titulares);
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvnJugador* j = T->m_arrJugadores[i];
        if (fuera.Contiene(j))
            continue;
        const int32_t linea = LineaDePosicion(T, static_cast<int32_t>(i));
        float w =
            kPesoGoleador[estilo][IndiceDemarcacion(T->m_tTactica.GetDemarcacionParaIndice(static_cast<int32_t>(i)))];
        if (j->GetPosicion() == linea)
            w += BonoGolPorRango(j->GetRank(false), linea);
        const float optimo = T->GetRendimientoOptimoJugador(j);
        const float rendimiento =
            i < nt && i < T->m_arrJugadores.count && EnSuPlaza(T, j, i) ? titulares[i] : T->GetRendimientoJugador(j);
        w = optimo != 0.0f ? w * rendimiento / optimo : 0.0f;
        for (int32_t g = TimesInside(j, GetGoleadores(local)); g > 0; --g)
            w *= 0.7f;
        pesos[i] = w;
    }
    CQvnJugador* goleador = T->m_arrJugadores[ElegirPonderado(pesos, n)];
    if (goleador->m_pTraits)
        goleador->m_pTraits->Eval("abrelatas");
    QvnManagerPort().ContarGolUsuarios(T, O);
    CQvnPuntuacionJugador::SumarPuntosCalificado(goleador, 1);

    auto primerLanzador = [&](int32_t tipo) -> CQvnJugador* {
        const uint32_t nl = std::min<uint32_t>(3, T->GetNumLanzadores(tipo));
        for (uint32_t k = 0; k < nl; ++k)
        {
            CQvnJugador* l = T->GetLanzador(tipo, static_cast<int32_t>(k));
            if (l && l->GetTitularidad() >= 0 && l->GetTitularidad() < 11 && l->CanPlayPartido(m_pPartido))
                return l;
        }
        return nullptr;
    };
    auto entreDosPrimeros = [&](int32_t tipo, const CQvnJugador* j) {
        const int32_t p = T->GetPosicionLanzador(tipo, j);
        return T->IsLanzador(tipo, j) && p >= 0 && p < 2;
    };

    int32_t tipoGol = 0;
    CQvnJugador* asistente = nullptr;
    if (entreDosPrimeros(E_TIPO_LANZAMIENTO_PENALTIS, goleador))
    {
        const uint32_t r = Tirar() % 100;
        tipoGol = r < 9 ? 1 : (r < 12 ? 2 : 0);
    }
    else
    {
        const uint32_t r = Tirar() % 100;
        if (r < 9)
        {
            tipoGol = 1;
            if (CQvnJugador* l = primerLanzador(E_TIPO_LANZAMIENTO_PENALTIS))
                goleador = l;
        }
        else if (r < 12)
        {
            tipoGol = 2;
            const int32_t k = 1 + static_cast<int32_t>(Tirar() % 3);
            if (!entreDosPrimeros(k, goleador))
                if (CQvnJugador* l = primerLanzador(k))
                    goleador = l;
        }
    }
    if (tipoGol == 2)
    {
        CQvnPuntuacionJugador::BonusAccion(goleador);
        AddStat(goleador, "FaltasDirectas");
    }
    else if (tipoGol == 0)
    {
        asistente = ElegirAsistente(local, goleador);
        if (asistente)
        {
            CQvnPuntuacionJugador::BonusAccion(asistente);
            CQvnStatsLote st(StatsDe(asistente));
            st.Add("AsistenciasGol");
            if (QvnCompetitionPort().GetTipoCompeticion(m_pPartido->GetCompeticion().c_str()) == 1)
                st.Add("AsistenciasGolEnLiga");
            st.Add("TotalAsistenciasGol");
            st.Add("CurTeamAsistenciasGol");
        }
    }
    Anotar(GetGoleadores(local), {goleador, minuto, tipoGol, asistente});
    const int32_t goles = VecesEnPartido(*m_pPartido, &CQvnPartePartido::GetGoleadores, goleador, local);
    if (goles == 3)
        AddTrait(goleador, "hat_trick");
    else if (goles >= 4)
        AddTrait(goleador, "canonero");
}

CQvnJugador* CQvnPartePartido::ElegirAsistente(bool local, CQvnJugador* goleador)
{
    (void)goleador;
    if (Tirar() % 11 > 6)
        return nullptr;
    CQvnEquipo* T = Equipo(local);
    const uint32_t r = Tirar() % 101;
    // Windows per style: midfield, attack, full-backs, defence (upper bounds).
    struct SVentanas
    {
        uint32_t med, del, lat, defLo;
    };
    SVentanas v{42, 79, 97, 98};
    switch (T->m_tTactica.m_iEstiloJuego)
    {
    case 1: v = {40, 68, 94, 96}; break;
    case 3: v = {59, 81, 91, 92}; break;
    case 2: v = {70, 87, 97, 98}; break;
    default: break;
    }
    int32_t grupo = -1; // 2 midfield, 3 attack, 4 full-backs, 1 defence
    if (r <= v.med)
        grupo = 2;
    else if (r <= v.del)
        grupo = 3;
    else if (r <= v.lat)
        grupo = 4;
    else if (r >= v.defLo)
        grupo = 1;
    if (grupo < 0)
        return nullptr;
    // At most the eleven starters: no list on the heap for a goal.
    CQvnJugador* candidatos[11];
    uint32_t nc = 0;
    for (uint32_t i = 0; i < NumTitulares(T); ++i)
    {
        const int32_t dem = T->m_tTactica.GetDemarcacionParaIndice(static_cast<int32_t>(i));
        const bool lateral = dem == 0x2 || dem == 0x4;
        const int32_t linea = LineaDePosicion(T, static_cast<int32_t>(i));
        const bool dentro = grupo == 4 ? lateral : (grupo == 1 ? (linea == 1 || lateral) : linea == grupo);
        if (dentro)
            candidatos[nc++] = T->m_arrJugadores[i];
    }
    if (nc == 0)
        return nullptr;
    return candidatos[Tirar() % nc];
}

void CQvnPartePartido::RegistrarGol(CQvnJugador* jugador, int32_t tipoGol, bool acreditar, CQvnJugador* asistente)
{
    if (!jugador)
        return;
    const bool local = EsLocal(jugador);
    m_iGoles[local ? 0 : 1] = std::max(GetGoles(local), 0) + 1;
    Anotar(GetGoleadores(local), {jugador, m_iMinuto, tipoGol, asistente});
    QuitarPorteroPretemporada(Equipo(!local));
    if (acreditar)
    {
        if (jugador->m_pTraits)
            jugador->m_pTraits->Eval("abrelatas");
        const int32_t n = VecesEnPartido(*m_pPartido, &CQvnPartePartido::GetGoleadores, jugador, local);
        if (n == 4)
            AddTrait(jugador, "canonero");
        else if (n == 3)
            AddTrait(jugador, "hat_trick");
        QvnManagerPort().ContarGolUsuarios(Equipo(local), Equipo(!local));
        CQvnPuntuacionJugador::SumarPuntosCalificado(jugador, 1);
    }
    m_pPartido->SetUltimoEvento(1);
}

// ---------------------------------------------------------------------------
// Recording from outside and automatic substitutions

void CQvnPartePartido::RegistrarAmarilla(CQvnJugador* jugador)
{
    const bool local = EsLocal(jugador);
    Anotar(GetAmarillas(local), {jugador, m_iMinuto, 0, nullptr});
    m_pPartido->SetUltimoEvento(VecesEnPartido(*m_pPartido, &CQvnPartePartido::GetAmarillas, jugador, local) >= 2 ? 4
                                                                                                                  : 3);
    m_pPartido->AnotarTarjetas();
}

void CQvnPartePartido::RegistrarRoja(CQvnJugador* jugador)
{
    Anotar(GetRojas(EsLocal(jugador)), {jugador, m_iMinuto, 0, nullptr});
    m_pPartido->SetUltimoEvento(5);
    m_pPartido->AnotarTarjetas();
}

void CQvnPartePartido::RegistrarLesion(CQvnJugador* jugador)
{
    if (!jugador)
        return;
    int32_t tipo = 0, dias = 0;
    const uint32_t s = Tirar();
    CQvnEquipo::GenerarLesion(tipo, dias, s % 3 != 0, jugador);
    jugador->SetLesion(static_cast<float>(std::max(dias, 0)), tipo);
    Anotar(GetLesionados(EsLocal(jugador)), {jugador, m_iMinuto, 0, nullptr});
    m_pPartido->SetUltimoEvento(2);
}

void CQvnPartePartido::AplicarLesionesPendientes()
{
    m_pPartido->RegistrarTitularesIntermedio();
    for (bool local : {true, false})
        for (const SEventoPartido& e : m_pPartido->GetLesionados(local))
            if (e.jugador->GetDiasLesionado() == 0)
            {
                int32_t tipo = 0, dias = 0;
                CQvnEquipo::GenerarLesion(tipo, dias, true, e.jugador);
                e.jugador->SetLesion(static_cast<float>(std::max(dias, 0)), tipo);
            }
}

void CQvnPartePartido::RealizarCambiosAutomaticos()
{
    for (bool local : {true, false})
    {
        CQvnEquipo* e = Equipo(local);
        if (!e || e->IsUserManaged())
            continue;
        const int lado = local ? 0 : 1;
        // The match's lists are gathered only when a substitute is sought
        // (this period's substitutions are read as they stand anyway).
        bool listas = false;
        TQvEDArray<CQvnJugador*> expulsadosPartido;
        TQvEDArray<CQvnJugador*> cambiosPartido;
        // The technical staff picks the bench player for the position.
        auto buscarSustituto = [&](CQvnJugador* p, bool soloPortero) -> CQvnJugador* {
            if (!listas)
            {
                for (const SEventoPartido& ev : m_pPartido->GetExpulsados(local))
                    expulsadosPartido.Append(ev.jugador);
                for (const SCambioPartido& c : m_pPartido->GetCambios(local))
                    if (c.jugadorEntra)
                        cambiosPartido.Append(c.jugadorEntra);
                for (const SCambioPartido& c : GetCambios(local))
                    if (c.jugadorEntra)
                        cambiosPartido.Append(c.jugadorEntra);
                listas = true;
            }
            TQvEDArray<CQvnJugador*> lesionadosParte;
            for (const SEventoPartido& ev : GetLesionados(local))
                lesionadosParte.Append(ev.jugador);
            const int32_t pos = p->GetTitularidad();
            const int32_t k = CQvnEmpleadoEquipoTecnico::ElegirSustitutoPartido(
                e, m_pPartido->GetCompeticion().c_str(), expulsadosPartido, lesionadosParte, cambiosPartido, pos);
            if (k == pos || k < 0 || static_cast<uint32_t>(k) >= e->GetNumJugadores())
                return nullptr;
            CQvnJugador* s = e->m_arrJugadores[static_cast<uint32_t>(k)];
            if (soloPortero && s->GetDemarcacion(0) != QVN_DEMARCACION_PORTERO)
                return nullptr;
            return s;
        };
        // Each injury and sending-off is turned into a record once.
        TEventos& lesiones = GetLesionados(local);
        for (; m_aCambiosLesion[lado] < lesiones.size(); ++m_aCambiosLesion[lado])
        {
            CQvnJugador* p = lesiones[m_aCambiosLesion[lado]].jugador;
            CQvnJugador* s = nullptr;
            const int32_t pos = p->GetTitularidad();
            if (m_pPartido->GetCambiosRestantes(local) > 0 && pos >= 0 && pos < 11)
            {
                s = buscarSustituto(p, false);
                if (s)
                {
                    m_pPartido->SetCambiosRestantes(local, m_pPartido->GetCambiosRestantes(local) - 1);
                    e->SwapTitularidades(p, s);
                }
            }
            Anotar(GetCambios(local), {p, s, 0});
        }
        // Nobody sent off in the period (no red card, fewer than two yellow
        // ones): the list is not built.
        if (GetRojas(local).empty() && GetAmarillas(local).size() < 2)
            continue;
        for (const SEventoPartido& ev : GetExpulsados(local))
        {
            CQvnJugador* p = ev.jugador;
            if (std::find(m_aCambiosExpulsion[lado].begin(), m_aCambiosExpulsion[lado].end(), p) !=
                m_aCambiosExpulsion[lado].end())
                continue;
            m_aCambiosExpulsion[lado].push_back(p);
            CQvnJugador* s = nullptr;
            if (m_pPartido->GetCambiosRestantes(local) > 0 && p->GetTitularidad() == 0)
            {
                s = buscarSustituto(p, true);
                if (s)
                {
                    m_pPartido->SetCambiosRestantes(local, m_pPartido->GetCambiosRestantes(local) - 1);
                    e->SwapTitularidades(p, s);
                }
            }
            Anotar(GetCambios(local), {p, s, 0});
        }
    }
}

// ---------------------------------------------------------------------------
// Closing

void CQvnPartePartido::ApplyResult()
{
    m_bTerminado = true;
    // The starters', scorers' and goalkeepers' counters lie far apart:
    // asked for together, they arrive in about the time of one.
    CAnticipoEstadisticas anticipo;
    for (bool local : {true, false})
    {
        if (IndicePeriodo() == 0)
            for (CQvnJugador* j : GetTitularesInicio(local))
                anticipo.Pedir(j, 4, 6);
        for (const SEventoPartido& e : GetGoleadores(local))
            anticipo.Pedir(e.jugador, 6, 8);
        if (!GetTitularesInicio(local).empty())
            anticipo.Pedir(GetTitularesInicio(local)[0], 8, 10);
    }
    anticipo.Lineas();
    RegistrarEstadisticas(true);
    RegistrarEstadisticas(false);
    m_pPartido->RegistrarTitularesIntermedio();
    CopiarTitulares(m_arrTitularesFin[0], Equipo(true));
    CopiarTitulares(m_arrTitularesFin[1], Equipo(false));
    MoralPorteros(m_arrTitularesInicio[0].empty() ? nullptr : m_arrTitularesInicio[0][0],
                  m_arrTitularesInicio[1].empty() ? nullptr : m_arrTitularesInicio[1][0]);
}

void CQvnPartePartido::MoralPorteros(CQvnJugador* porteroLocal, CQvnJugador* porteroVisitante)
{
    for (bool local : {true, false})
    {
        CQvnJugador* portero = local ? porteroLocal : porteroVisitante;
        const int32_t encajados = m_iGoles[local ? 1 : 0];
        if (encajados > 0)
            CQvnMoral::ModificarGolesRecibidos(portero, static_cast<uint32_t>(encajados));
        else
            CQvnMoral::ModificarSinGolesRecibidos(portero);
    }
}

void CQvnPartePartido::ResultadoProvisional()
{
    CQvnEquipo* eqH = Equipo(true);
    CQvnEquipo* eqA = Equipo(false);
    const int32_t gH = m_pPartido->GetGoles(true);
    const int32_t gA = m_pPartido->GetGoles(false);
    const bool marcado = m_iGoles[0] > 0 || m_iGoles[1] > 0;
    if (marcado || (IndicePeriodo() == 1 && m_iMinuto >= 25))
        for (bool local : {true, false})
            if (CQvnEquipo* e = local ? eqH : eqA)
                CQvnMoral::ModificarResultadoProvisional(eqH, eqA, e->m_arrJugadores.data, NumTitulares(e), local, gH,
                                                         gA);
    // Every footballer fielded gets the same base: it is written as each
    // period's line-ups and entrants are walked, with no list gathered, and
    // a period that started as the one before writes nobody new.
    if (!eqH || !eqA)
        return;
    int32_t base[2] = {0, 0};
    CQvnPuntuacionJugador::CalcularPuntosEquipo(eqH->GetTipo(), eqA->GetTipo(), gH, gA, base[0], base[1]);
    for (bool local : {true, false})
    {
        const int32_t b = base[local ? 0 : 1];
        const TJugadores* anterior = nullptr;
        for (uint32_t i = 0; i < m_pPartido->GetNumPartes(); ++i)
        {
            const CQvnPartePartido* p = m_pPartido->GetParte(i);
            const TJugadores& inicio = p->GetTitularesInicio(local);
            if (!anterior || inicio != *anterior)
                for (CQvnJugador* j : inicio)
                    if (j)
                        j->m_tPuntuacion.SetPuntuacionEquipo(b);
            anterior = &inicio;
            for (const SCambioPartido& c : p->GetCambios(local))
                if (c.jugadorEntra)
                    c.jugadorEntra->m_tPuntuacion.SetPuntuacionEquipo(b);
        }
    }
}

void CQvnPartePartido::RegistrarEstadisticas(bool local)
{
    const char* clave = m_pPartido->GetCompeticion().c_str();
    const int32_t tipo = QvnCompetitionPort().GetTipoCompeticion(clave);
    const bool liga = tipo == 1;
    for (const SEventoPartido& e : GetExpulsados(local))
    {
        CQvnStatsLote st(StatsDe(e.jugador));
        st.Add("Expulsiones");
        st.Add("TotalExpulsiones");
    }
    for (const SEventoPartido& e : GetGoleadores(local))
    {
        CQvnStatsLote st(StatsDe(e.jugador));
        const int32_t antes = st.Get("Goles");
        st.Add("Goles");
        if (liga)
            st.Add("GolesEnLiga");
        st.Add("CurTeamGoles");
        st.Add("TotalGoles");
        if (antes <= 20 && e.jugador && e.jugador->m_pStats && st.Get("Goles") > 20)
            AvisarGoleador(e.jugador, Equipo(local));
    }
    if (IndicePeriodo() == 0)
    {
        const CQvnEquipo* e = Equipo(local);
        const TJugadores& titulares = GetTitularesInicio(local);
        qvn_partido::AnticiparCamino(titulares.begin(), titulares.end(), "Competicion", clave, "VecesTitular");
        if (e && e->GetNumJugadores() > 11)
            qvn_partido::AnticiparCamino(e->m_arrJugadores.begin() + 11,
                                         e->m_arrJugadores.begin() + std::min<uint32_t>(18, e->GetNumJugadores()),
                                         "Competicion", clave, "VecesSuplente");
        // The starts, by competition and in official matches too (which the season's end reads), and the bench.
        for (CQvnJugador* j : titulares)
        {
            CQvnStatsLote st(StatsDe(j));
            st.Add("VecesTitular");
            st.Add("Competicion", clave, "VecesTitular");
            st.Add("TotalVecesTitular");
            if (tipo != 0)
            {
                st.Add("VecesTitularOficiales");
                st.Add("TotalVecesTitularOficiales");
            }
        }
        for (uint32_t i = 11; e && i < 18 && i < e->GetNumJugadores(); ++i)
            AddStat(e->m_arrJugadores[i], {"Competicion", clave, "VecesSuplente"});
    }
    const TJugadores& inicio = GetTitularesInicio(local);
    if (!inicio.empty())
    {
        const int32_t encajados = std::max(GetGoles(!local), 0);
        CQvnStatsLote st(StatsDe(inicio[0]));
        st.Add("GolesEncajados", encajados);
        if (liga)
            st.Add("GolesEncajadosEnLiga", encajados);
        st.Add("TotalGolesEncajados", encajados);
        st.Add("CurTeamGolesEncajados", encajados);
    }
}

// ---------------------------------------------------------------------------
// Queries

int32_t CQvnPartePartido::GetGoles(bool local, bool previstos) const
{
    return previstos ? m_iGolesPrevistos[local ? 0 : 1] : m_iGoles[local ? 0 : 1];
}

TEventos CQvnPartePartido::GetExpulsados(bool local) const
{
    TEventos out = GetRojas(local);
    const TEventos& am = GetAmarillas(local);
    for (const SEventoPartido& e : am)
        if (TimesInside(e.jugador, am) >= 2 && !IsInside(e.jugador, out))
            out.push_back(e);
    return out;
}

bool CQvnPartePartido::IsInsideCambios(const CQvnJugador* j, const TCambios& cambios)
{
    return std::any_of(cambios.begin(), cambios.end(), [j](const SCambioPartido& c) { return c.jugadorEntra == j; });
}

TJugadores CQvnPartePartido::GetJugadoresParticipantes(bool local) const
{
    TJugadores out = GetTitularesInicio(local);
    for (const SCambioPartido& c : GetCambios(local))
        if (c.jugadorEntra && !Contiene(out, c.jugadorEntra))
            out.push_back(c.jugadorEntra);
    return out;
}

int32_t CQvnPartePartido::GetMinutosJugados(const CQvnJugador* j, bool local) const
{
    int32_t entra = -1;
    if (Contiene(GetTitularesInicio(local), j))
        entra = 0;
    int32_t sale = m_iDuracion;
    for (const SCambioPartido& c : GetCambios(local))
    {
        if (c.jugadorEntra == j && entra != 0)
            entra = c.minuto;
        if (c.jugadorSale == j)
            sale = c.minuto;
    }
    if (entra < 0)
        return 0;
    return std::max(sale - entra, 0);
}

int32_t CQvnPartePartido::GetMinutosJugados(const CQvnJugador* j) const
{
    if (!j)
        return 0;
    if (j->m_iEquipo == m_pPartido->GetEquipoLocalId())
        return GetMinutosJugados(j, true);
    if (j->m_iEquipo == m_pPartido->GetEquipoVisitanteId())
        return GetMinutosJugados(j, false);
    return 0;
}

void CQvnPartePartido::RemoveGoles()
{
    m_iGoles[0] = m_iGoles[1] = 0;
    GetGoleadores(true).clear();
    GetGoleadores(false).clear();
}

void CQvnPartePartido::Save(CQvnJObject* node) const
{
    node->AddChild("goles_local")->SetInt(m_iGoles[0]);
    node->AddChild("goles_visitante")->SetInt(m_iGoles[1]);
    static const char* const kClaves[2] = {"goleadores_locales", "goleadores_visitante"};
    for (int lado = 0; lado < 2; ++lado)
    {
        const TEventos& goles = m_aLado[lado].m_arrGoleadores;
        if (goles.empty())
            continue;
        CQvnJObject* arr = node->AddChild(kClaves[lado]);
        for (const SEventoPartido& e : goles)
        {
            CQvnJObject* item = arr->AddItem();
            item->AddChild("jugador")->SetUInt(e.jugador ? e.jugador->m_uId : 0u);
            item->AddChild("minuto")->SetUInt(static_cast<uint32_t>(e.minuto));
            item->AddChild("tipoGol")->SetInt(e.tipoGol);
            if (e.asistente)
                item->AddChild("asistente")->SetUInt(e.asistente->m_uId);
            else
                item->AddChild("asistente")->SetInt(0);
        }
    }
}

void CQvnPartePartido::Load(CQvnJObject* node)
{
    using QvnCompSaved::Read;
    // A period's goals are a count: a saved number past any match reads as
    // the largest, so that the match's totals cannot overflow.
    m_iGoles[0] = std::clamp(Read<int32_t>(node, "goles_local"), 0, kMaxGolesLeidos);
    m_iGoles[1] = std::clamp(Read<int32_t>(node, "goles_visitante"), 0, kMaxGolesLeidos);
    static const char* const kClaves[2] = {"goleadores_locales", "goleadores_visitante"};
    for (int lado = 0; lado < 2; ++lado)
    {
        CQvnJObject* arr = QvnCompSaved::Find(node, kClaves[lado]);
        const uint32_t n = arr ? arr->GetNumChildren() : 0;
        for (uint32_t i = 0; i < n; ++i)
        {
            CQvnJObject* item = arr->GetChildAt(i);
            SEventoPartido e;
            e.jugador = QvnWorldPort().GetJugador(static_cast<uint32_t>(Read<int32_t>(item, "jugador")));
            e.minuto = Read<int32_t>(item, "minuto");
            e.tipoGol = Read<int32_t>(item, "tipoGol");
            const uint32_t asistente = static_cast<uint32_t>(Read<int32_t>(item, "asistente"));
            e.asistente = asistente ? QvnWorldPort().GetJugador(asistente) : nullptr;
            // A scorer the game no longer knows cannot be listed.
            if (e.jugador)
                m_aLado[lado].m_arrGoleadores.push_back(e);
        }
    }
}

// ---------------------------------------------------------------------------
// Shoot-out

CQvnPartePenaltis::CQvnPartePenaltis(CQvnPartido* partido, int32_t duracion)
    : CQvnPartePartido(partido, duracion, SinSorteo{})
{
    m_bPrimerLado = m_bLadoActual = (Tirar() & 1) != 0;
    m_iRonda = 0;
    m_iRondaDecisiva = Tirar() % 3;
    m_iUltimaRonda = 4;
}

CQvnPartePenaltis::~CQvnPartePenaltis() { QvnBloquesPartido::DevolverLista(m_vRendimientos); }

void CQvnPartePenaltis::ResetMarcador(bool /*soloMarcador*/)
{
    m_iGoles[0] = m_iGoles[1] = 0;
    const char* clave = m_pPartido->GetCompeticion().c_str();
    CQvnPartePartido* anterior = m_pPartido->GetProrrogaSegundaParte();
    const bool conSanciones = std::strcmp(clave, "amistosa") != 0;
    for (bool local : {true, false})
    {
        // The line-ups' suspension entries for this competition, where they
        // still hold for the footballer, answer as CanPlay would.
        const CQvnPartido::SSancionesLeidas& leidas = m_pPartido->GetSancionesLeidas(local);
        const bool entradas = leidas.valida && std::strcmp(leidas.competicion.c_str(), clave) == 0;
        auto puede = [&](CQvnJugador* j) {
            if (entradas)
                for (const CQvnPartido::SSancionLeida& d : leidas.indice)
                    if (d.jugador == j && d.version == j->GetVersionSanciones() && !j->m_bJuvenil &&
                        (!conSanciones || d.sancion))
                        return (j->m_fSemanasLesionado <= 0.0f || j->GetDiasLesionado() == 0) &&
                               (!conSanciones || d.sancion->jornadas == 0);
            return j->CanPlay(clave);
        };
        TJugadores candidatos;
        QvnBloquesPartido::TomarLista(candidatos);
        candidatos.reserve(11);
        if (anterior)
            for (CQvnJugador* j : anterior->GetTitularesFin(local))
                if (puede(j))
                    candidatos.push_back(j);
        m_arrLanzadores[local ? 1 : 0] = ElegirLanzadoresPenaltis(Equipo(local), candidatos);
        QvnBloquesPartido::DevolverLista(candidatos);
    }
    // Nothing a kick reads changes during the shoot-out: each one's
    // performance is read once.
    m_vRendimientos.clear();
    QvnBloquesPartido::TomarLista(m_vRendimientos);
    m_vRendimientos.reserve(24); // both sides' starters and a few more
    m_bEnTanda = true;
    bool marcado = false, nueva = false;
    while (LanzarPenalti(marcado, nueva))
    {
    }
    // A side that ran out of takers can leave the shoot-out level; a tie
    // must have a winner, so both sides go on kicking in turn (their takers
    // again from the first) until one round differs. Without any taker on a
    // side, or after 50 such rounds, a draw of lots decides.
    const TJugadores& lH = m_arrLanzadores[1];
    const TJugadores& lA = m_arrLanzadores[0];
    for (uint32_t r = 0; m_iGoles[0] == m_iGoles[1] && r < 50 && !lH.empty() && !lA.empty(); ++r)
    {
        for (bool local : {m_bPrimerLado, !m_bPrimerLado})
        {
            const TJugadores& propios = local ? lH : lA;
            const TJugadores& rivales = local ? lA : lH;
            if (Duelo(propios[r % propios.size()], rivales[0]))
                m_iGoles[local ? 0 : 1] += 1;
        }
    }
    if (m_iGoles[0] == m_iGoles[1])
        m_iGoles[(Tirar() & 1) ? 0 : 1] += 1;
    m_bEnTanda = false;
    m_vRendimientos.clear();
}

bool CQvnPartePenaltis::LanzarPenalti(bool& marcado, bool& nuevaMuerteSubita)
{
    marcado = false;
    nuevaMuerteSubita = false;
    const TJugadores& propios = m_arrLanzadores[m_bLadoActual ? 1 : 0];
    const TJugadores& rivales = m_arrLanzadores[m_bLadoActual ? 0 : 1];
    CQvnJugador* lanzador = m_iRonda < propios.size() ? propios[m_iRonda] : nullptr;
    CQvnJugador* defensor = rivales.empty() ? nullptr : rivales[0];
    if (!lanzador || !defensor)
        return false;
    if (m_iRonda >= m_iUltimaRonda && m_iRonda - 5 == m_iRondaDecisiva && m_bLadoActual != m_bPrimerLado)
        marcado = !m_bUltimoMarcado;
    else
        marcado = m_bUltimoMarcado = Duelo(lanzador, defensor);
    if (marcado)
        m_iGoles[m_bLadoActual ? 0 : 1] += 1;
    m_bLadoActual = !m_bLadoActual;
    if (m_bLadoActual == m_bPrimerLado)
    {
        if (m_iRonda >= m_iUltimaRonda && m_iGoles[0] != m_iGoles[1])
            return false;
        m_iRonda += 1;
    }
    if (m_iRonda > m_iUltimaRonda)
    {
        m_iUltimaRonda += 1;
        nuevaMuerteSubita = true;
    }
    const int32_t dif = std::abs(m_iGoles[0] - m_iGoles[1]);
    const int32_t resto = std::abs(static_cast<int32_t>(m_iUltimaRonda) - static_cast<int32_t>(m_iRonda) + 1);
    return dif <= resto;
}

void CQvnPartePenaltis::ApplyResult()
{
    m_bTerminado = true;
    // Each goalkeeper's conceded goals are counted once: through the
    // goalkeeper who started the shoot-out, or the squad's first player
    // when the shoot-out was never prepared.
    for (bool local : {true, false})
    {
        CQvnJugador* portero =
            GetTitularesInicio(local).empty() ? EnPosicion(Equipo(local), 0) : GetTitularesInicio(local)[0];
        const int32_t encajados = std::max(GetGoles(!local), 0);
        CQvnStatsLote st(StatsDe(portero));
        st.Add("GolesEncajados", encajados);
        st.Add("TotalGolesEncajados", encajados);
        st.Add("CurTeamGolesEncajados", encajados);
    }
    MoralPorteros(GetTitularesInicio(true).empty() ? EnPosicion(Equipo(true), 0) : GetTitularesInicio(true)[0],
                  GetTitularesInicio(false).empty() ? EnPosicion(Equipo(false), 0) : GetTitularesInicio(false)[0]);
}

namespace {
float RendimientoEnSuEquipo(CQvnJugador* j)
{
    CQvnEquipo* e = j->GetEquipo();
    return e ? e->GetRendimientoJugador(j) : 0.0f;
}
} // namespace

bool DueloPenalti(CQvnJugador* lanzador, CQvnJugador* defensor)
{
    const float rL = RendimientoEnSuEquipo(lanzador);
    return DueloPenalti(lanzador, defensor, rL, RendimientoEnSuEquipo(defensor));
}

bool DueloPenalti(CQvnJugador* lanzador, CQvnJugador* defensor, float rendimientoLanzador, float rendimientoDefensor)
{
    const float m = static_cast<float>(lanzador->GetTiro(true)) + rendimientoLanzador;
    const float s = static_cast<float>(defensor->GetDefensa(true)) + rendimientoDefensor;
    return (5.0f * m + s) * Unidad(Tirar()) > s;
}

float CQvnPartePenaltis::Rendimiento(CQvnJugador* j)
{
    for (const auto& [clave, v] : m_vRendimientos)
        if (clave == j)
            return v;
    // A starter's value comes with his side's other starters' values: they
    // are all noted at once, for the takers after him.
    CQvnEquipo* e = j->GetEquipo();
    const int32_t indice = e ? e->GetTitularidadJugador(j) : -1;
    if (indice >= 0 && static_cast<uint32_t>(indice) < NumTitulares(e))
    {
        CQvnJugador* titulares[11];
        const uint32_t n = NumTitulares(e);
        for (uint32_t k = 0; k < n; ++k)
            titulares[k] = e->m_arrJugadores[k];
        float valores[11];
        if (e->GetRendimientosJugadoresTitulares(valores) == n)
        {
            for (uint32_t k = 0; k < n; ++k)
                if (std::none_of(m_vRendimientos.begin(), m_vRendimientos.end(),
                                 [&](const auto& r) { return r.first == titulares[k]; }))
                    m_vRendimientos.emplace_back(titulares[k], valores[k]);
            return valores[indice];
        }
    }
    const float v = RendimientoEnSuEquipo(j);
    m_vRendimientos.emplace_back(j, v);
    return v;
}

bool CQvnPartePenaltis::Duelo(CQvnJugador* lanzador, CQvnJugador* defensor)
{
    if (!m_bEnTanda)
        return DueloPenalti(lanzador, defensor);
    const float rL = Rendimiento(lanzador);
    return DueloPenalti(lanzador, defensor, rL, Rendimiento(defensor));
}

TJugadores ElegirLanzadoresPenaltis(CQvnEquipo* equipo, const TJugadores& candidatos)
{
    // The technical staff orders the takers by the demarcations it prefers.
    (void)equipo;
    TQvEDArray<CQvnJugador*> lista, elegidos;
    for (CQvnJugador* j : candidatos)
        lista.Append(j);
    CQvnEmpleadoEquipoTecnico::SeleccionarTiradoresPenaltis(lista, elegidos);
    TJugadores out(elegidos.begin(), elegidos.end());
    if (out.size() > 8)
        out.resize(8);
    return out;
}
