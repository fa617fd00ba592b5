#include "matchsim/QvnPartido.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua2JObject.h"
#include "Lua/QvnStats.h"
#include "club/QvnCansancio.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoral.h"
#include "club/QvnStadium.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnSponsorPort.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvEAssert.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartidoCompeticion.h"
#include "matchsim/QvnPartidoListas.h"

namespace {
// The global list. A destroyed record leaves a null slot, so the ids of the
// others (their positions, which saved data refers to) never move.
std::vector<CQvnPartido*>& Lista()
{
    static std::vector<CQvnPartido*> s_lista;
    return s_lista;
}

void TomarLineas(CQvnEquipo* e, TJugadores& titulares, TJugadores& suplentes)
{
    titulares.clear();
    suplentes.clear();
    if (!e)
        return;
    QvnBloquesPartido::TomarLista(titulares);
    QvnBloquesPartido::TomarLista(suplentes);
    const uint32_t n = e->m_arrJugadores.count;
    titulares.reserve(std::min<uint32_t>(n, 11));
    suplentes.reserve(std::min<uint32_t>(n, 18) - std::min<uint32_t>(n, 11));
    for (uint32_t i = 0; i < n && i < 18; ++i)
        (i < 11 ? titulares : suplentes).push_back(e->m_arrJugadores[i]);
}
} // namespace

// ---------------------------------------------------------------------------
// Global list, construction

CQvnPartido::CQvnPartido()
{
    auto& lista = Lista();
    m_iId = static_cast<int32_t>(lista.size());
    lista.push_back(this);
    m_aiCambiosRestantes[0] = m_aiCambiosRestantes[1] = GetMaxCambios();
}

CQvnPartido::~CQvnPartido()
{
    // Scripts may hold the record: their values of it read as no object.
    LuaForgetObject(this);
    auto& lista = Lista();
    if (m_iId >= 0 && static_cast<size_t>(m_iId) < lista.size() && lista[static_cast<size_t>(m_iId)] == this)
        lista[static_cast<size_t>(m_iId)] = nullptr;
    else
        std::replace(lista.begin(), lista.end(), this, static_cast<CQvnPartido*>(nullptr));
    while (!m_arrPartes.empty())
        m_arrPartes.pop_back();
    // The next record's lists take their storage.
    for (std::vector<const CQvnJugador*>* v :
         {&m_tHechos.participantes, &m_tHechos.expulsados, &m_tHechos.rojas, &m_tHechos.amarillas})
        QvnBloquesPartido::DevolverLista(*v);
    for (int i = 0; i < 2; ++i)
        for (TJugadores* v : {&m_arrOrden[i], &m_arrTitulares[i], &m_arrSuplentes[i]})
            QvnBloquesPartido::DevolverLista(*v);
}

CQvnPartido* CQvnPartido::Crear(const CQvnDate& date, int32_t home, int32_t away, uint32_t flags, const char* key,
                                int32_t week)
{
    CQvnPartido* p = new CQvnPartido();
    p->Init(date, home, away, flags, key, week);
    return p;
}

void CQvnPartido::Init(const CQvnDate& date, int32_t home, int32_t away, uint32_t flags, const char* key, int32_t week)
{
    m_tFecha = date;
    m_iLocal = home;
    m_iVisitante = away;
    ++s_uVersionEquipos;
    m_sCompeticion = key ? key : "";
    m_aiCambiosRestantes[0] = m_aiCambiosRestantes[1] = GetMaxCambios();
    m_iEstado = 0;
    m_iJornada = week;
    m_uFlags = flags;
    m_bPreparado = false;
}

CQvnPartido* CQvnPartido::Get(int32_t index)
{
    auto& lista = Lista();
    // Saved data names records by id: an id outside the list is refused.
    if (index < 0 || static_cast<size_t>(index) >= lista.size())
        return nullptr;
    return lista[static_cast<size_t>(index)];
}

int32_t CQvnPartido::GetCount() { return static_cast<int32_t>(Lista().size()); }

void CQvnPartido::DeleteAll()
{
    auto& lista = Lista();
    while (!lista.empty())
    {
        CQvnPartido* p = lista.back();
        lista.pop_back();
        delete p; // its destructor finds no slot left
    }
    // Nothing is played until a new calendar: the kept storage goes too.
    QvnBloquesPartido::Vaciar();
}

CQvnPartido& CQvnPartido::operator=(const CQvnPartido& o)
{
    if (this == &o)
        return *this;
    m_iId = o.m_iId;
    m_iPairingId = o.m_iPairingId;
    m_tFecha = o.m_tFecha;
    m_iLocal = o.m_iLocal;
    m_iVisitante = o.m_iVisitante;
    ++s_uVersionEquipos;
    m_iEstado = o.m_iEstado;
    m_pEstadio = o.m_pEstadio;
    m_iJornada = o.m_iJornada;
    m_sCompeticion = o.m_sCompeticion;
    m_uFlags = o.m_uFlags;
    std::copy(o.m_aiEquipacion, o.m_aiEquipacion + 2, m_aiEquipacion);
    FijarParticipantes(false); // the periods are replaced
    m_arrPartes.clear();
    for (const auto& parte : o.m_arrPartes)
    {
        auto copia = std::make_unique<CQvnPartePartido>(*parte);
        copia->m_pPartido = this;
        copia->m_iGoles.SetPartido(this);
        m_arrPartes.push_back(std::move(copia));
    }
    SumarGoles();
    for (int i = 0; i < 2; ++i)
    {
        m_aiCambiosRestantes[i] = o.m_aiCambiosRestantes[i];
        m_aiRes[i] = o.m_aiRes[i];
        m_aiGolesPenal[i] = o.m_aiGolesPenal[i];
        m_arrOrden[i] = o.m_arrOrden[i];
        m_aiEstilo[i] = o.m_aiEstilo[i];
        m_aTacticMod[i] = o.m_aTacticMod[i];
        m_aiEsquema[i] = o.m_aiEsquema[i];
        m_aiEsquemaPers[i] = o.m_aiEsquemaPers[i];
        m_arrTitulares[i] = o.m_arrTitulares[i];
        m_arrSuplentes[i] = o.m_arrSuplentes[i];
    }
    // The marking object keeps its identity and takes the other's pairs.
    m_pMarcajes->m_pPartido = o.m_pMarcajes->m_pPartido;
    m_pMarcajes->m_arrLocal = o.m_pMarcajes->m_arrLocal;
    m_pMarcajes->m_arrVisitante = o.m_pMarcajes->m_arrVisitante;
    m_bPreparado = o.m_bPreparado;
    m_iUltimoEvento = o.m_iUltimoEvento;
    AnotarTarjetas();
    return *this;
}

// ---------------------------------------------------------------------------
// Clubs, kind and state

CQvnEquipo* CQvnPartido::GetEquipoLocal() const
{
    return m_iLocal == -1 ? nullptr : QvnWorldPort().GetEquipo(m_iLocal);
}

CQvnEquipo* CQvnPartido::GetEquipoVisitante() const
{
    return m_iVisitante == -1 ? nullptr : QvnWorldPort().GetEquipo(m_iVisitante);
}

void CQvnPartido::SetEquipoLocal(const CQvnEquipo* team) { SetEquipoLocalId(team ? team->m_iId : -1); }

void CQvnPartido::SetEquipoVisitante(const CQvnEquipo* team) { SetEquipoVisitanteId(team ? team->m_iId : -1); }

void CQvnPartido::CrearParte(uint32_t posicion)
{
    if (m_arrPartes.size() != posicion)
        return;
    FijarParticipantes(false);
    // Both halves, extra time and the shoot-out at most: one block.
    if (m_arrPartes.capacity() < 5)
        m_arrPartes.reserve(5);
    if (posicion <= 1)
        m_arrPartes.push_back(std::make_unique<CQvnPartePartido>(this, 45));
    else if (posicion <= 3)
        m_arrPartes.push_back(std::make_unique<CQvnParteProrroga>(this, 15));
    else
        m_arrPartes.push_back(std::make_unique<CQvnPartePenaltis>(this, 1));
    SumarGoles();
}

int32_t CQvnPartido::SetEstado(int32_t state, bool nextPeriod)
{
    if (state >= 1 && state <= 4)
    {
        const uint32_t previa = static_cast<uint32_t>(state - 1);
        if (CQvnPartePartido* p = GetParte(previa))
            p->m_bTerminado = true;
        // The period before must exist; a period is never made twice.
        if (nextPeriod && m_arrPartes.size() == static_cast<size_t>(state))
            CrearParte(static_cast<uint32_t>(state));
    }
    m_iEstado = state;
    return state;
}

int32_t CQvnPartido::GetStageId() const
{
    if (m_uFlags & 0x3FFC000u)
        return 12;
    static const uint32_t kBits[] = {0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000};
    static const int32_t kIds[] = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    for (size_t i = 0; i < sizeof(kBits) / sizeof(kBits[0]); ++i)
        if (m_uFlags & kBits[i])
            return kIds[i];
    return 13;
}

int32_t CQvnPartido::GetFaseFinal() const
{
    if (m_uFlags & FLAG_SEMIFINAL)
        return 1;
    if (m_uFlags & FLAG_FINAL)
        return 2;
    return 0;
}

int32_t CQvnPartido::GetMaxCambios() const { return m_sCompeticion == "amistosa" ? 7 : 3; }

float CQvnPartido::GetPorcentajeFuerza(bool home) const
{
    CQvnEquipo* eh = GetEquipoLocal();
    CQvnEquipo* ea = GetEquipoVisitante();
    const float h = eh ? eh->GetRendimientoTitulares(this) : 0.0f;
    const float a = ea ? ea->GetRendimientoTitulares(this) : 0.0f;
    // Two clubs without strength share the ball evenly.
    const float local = (a + h) > 0.0f ? h * 100.0f / (a + h) : 50.0f;
    return home ? local : 100.0f - local;
}

// ---------------------------------------------------------------------------
// Goals and outcome

void CQvnPartido::SumarGoles()
{
    for (int lado = 0; lado < 2; ++lado)
    {
        int32_t total = 0;
        for (uint32_t i = 0; i < 4 && i < m_arrPartes.size(); ++i)
            total += std::max(m_arrPartes[i]->GetGoles(lado == 0), 0);
        m_aiGoles[lado] = total;
    }
}

int32_t CQvnPartido::GetGolesProrroga(bool home) const
{
    if (m_arrPartes.size() < 3)
        return -1;
    int32_t g = m_arrPartes[2]->GetGoles(home);
    if (m_arrPartes.size() > 3 && m_arrPartes[3]->GetGoles(home) >= 0)
        g += m_arrPartes[3]->GetGoles(home);
    return g;
}

int32_t CQvnPartido::GetGolesPenalties(bool home) const
{
    const CQvnPartePartido* p = GetPenalties();
    return p ? p->GetGoles(home) : -1;
}

CQvnEquipo* CQvnPartido::GetWinner() const
{
    const int32_t pares[3][2] = {{GetGoles(true), GetGoles(false)},
                                 {GetGolesProrroga(true), GetGolesProrroga(false)},
                                 {GetGolesPenalties(true), GetGolesPenalties(false)}};
    for (const auto& p : pares)
    {
        if (p[0] > p[1])
            return GetEquipoLocal();
        if (p[0] < p[1])
            return GetEquipoVisitante();
    }
    return nullptr;
}

CQvnStadium* CQvnPartido::GetStadium() const
{
    if (m_pEstadio)
        return m_pEstadio;
    CQvnEquipo* e = GetEquipoLocal();
    return e ? e->m_pStadium : nullptr;
}

CQvnPartido* CQvnPartido::GetPartidoIda() const
{
    return QvnPartidoCompeticion().PartidoIda(const_cast<CQvnPartido*>(this));
}

int32_t CQvnPartido::GetResolution() const
{
    if (m_iEstado != ESTADO_JUGADO)
        return 0;
    if (GetGolesPenalties(true) >= 0 && GetGolesPenalties(false) >= 0)
        return 4;
    int32_t a = GetGoles(true), b = GetGoles(false);
    const CQvnPartido* ida = (m_uFlags & FLAG_VUELTA) ? GetPartidoIda() : nullptr;
    if (ida)
    {
        a += ida->GetGoles(false);
        b += ida->GetGoles(true);
    }
    if (a != b)
        return 1;
    if (ida && GetGoles(false) != ida->GetGoles(false))
        return 2;
    if (QvnCompetitionPort().GetTipoCompeticion(m_sCompeticion.c_str()) == 1 && (m_uFlags & FLAG_VUELTA))
        return 3;
    return 5;
}

CQvnJugador* CQvnPartido::GetGoleadorDecisivo() const
{
    int32_t minuto = 0;
    CQvnJugador* j = GetUltimoGoleador(minuto);
    if (!j)
        return nullptr;
    const int32_t d = GetGoles(true) - GetGoles(false);
    const bool local = j->m_iEquipo == m_iLocal;
    if (minuto == 90 && d == 0)
        return j;
    if (d == (local ? 1 : -1))
        return j;
    if (m_uFlags & FLAG_VUELTA)
        if (const CQvnPartido* ida = GetPartidoIda())
        {
            const int32_t idaFuera = ida->GetGoles(false), idaCasa = ida->GetGoles(true);
            const int32_t agregado = d + idaFuera - idaCasa;
            if (local && (agregado == 1 || (agregado == 0 && idaFuera > GetGoles(false))))
                return j;
            if (!local && (agregado == -1 || (agregado == 0 && GetGoles(false) > idaFuera)))
                return j;
        }
    return nullptr;
}

CQvnEquipo* CQvnPartido::GetEquipoGolAgonico() const
{
    int32_t minuto = 0;
    CQvnJugador* j = GetUltimoGoleador(minuto);
    if (!j || GetProrrogaPrimeraParte())
        return nullptr;
    const int32_t d = GetGoles(true) - GetGoles(false);
    const bool local = j->m_iEquipo == m_iLocal;
    if (minuto == 90 && d == (local ? 1 : -1))
        return GetEquipo(local);
    return nullptr;
}

bool CQvnPartido::IsDerby() const
{
    const CQvnEquipo* h = GetEquipoLocal();
    const CQvnEquipo* a = GetEquipoVisitante();
    if (!h || !a)
        return false;
    const std::string x = h->m_sCiudad.c_str(), y = a->m_sCiudad.c_str();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
               return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
           });
}

int32_t CQvnPartido::GetCompetitionLevel() const
{
    switch (QvnCompetitionPort().GetTipoCompeticion(m_sCompeticion.c_str()))
    {
    case 1:
    {
        const CQvnEquipo* h = GetEquipoLocal();
        const CQvnEquipo* a = GetEquipoVisitante();
        if (!h || !a)
            return 0;
        const int32_t div = std::min(h->m_uDivision, a->m_uDivision);
        return div == 0 ? 3 : (div == 1 ? 2 : 0);
    }
    case 2:
    case 3: return 1;
    case 5:
    case 6: return (m_uFlags & FLAG_FINAL) ? 5 : 4;
    default: return 0;
    }
}

CQvEString CQvnPartido::GetInfo() const { return QvnPartidoCompeticion().PartidoInfo(const_cast<CQvnPartido*>(this)); }

void CQvnPartido::SetGoles(int32_t home, int32_t away)
{
    CrearParte(0);
    for (uint32_t i = 0; i < 2 && i < m_arrPartes.size(); ++i)
    {
        m_arrPartes[i]->m_iGoles[0] = i == 0 ? home : 0;
        m_arrPartes[i]->m_iGoles[1] = i == 0 ? away : 0;
    }
}

void CQvnPartido::SetGolesProrroga(int32_t home, int32_t away)
{
    for (uint32_t i = 0; i < 3; ++i)
        CrearParte(i);
    m_arrPartes[2]->m_iGoles[0] = home;
    m_arrPartes[2]->m_iGoles[1] = away;
    if (m_arrPartes.size() > 3)
        m_arrPartes[3]->m_iGoles[0] = m_arrPartes[3]->m_iGoles[1] = 0;
}

void CQvnPartido::SetGolesPenaltis(int32_t home, int32_t away)
{
    for (uint32_t i = 0; i < 5; ++i)
        CrearParte(i);
    m_arrPartes[4]->m_iGoles[0] = home;
    m_arrPartes[4]->m_iGoles[1] = away;
}

// ---------------------------------------------------------------------------
// Event lists

namespace {
// One side's list of every period, in period order.
using TLista = const TEventos& (CQvnPartePartido::*)(bool) const;
TEventos Juntar(const std::vector<std::unique_ptr<CQvnPartePartido>>& partes, TLista lista, bool home)
{
    // Asked on every event of a match: one block for the whole list, none
    // when every period's is empty.
    size_t n = 0;
    for (const auto& p : partes)
        n += ((*p).*lista)(home).size();
    TEventos out;
    if (n == 0)
        return out;
    out.reserve(n);
    for (const auto& p : partes)
    {
        const TEventos& l = ((*p).*lista)(home);
        out.insert(out.end(), l.begin(), l.end());
    }
    return out;
}
} // namespace

TEventos CQvnPartido::GetAmarillas(bool home) const
{
    return Juntar(m_arrPartes, &CQvnPartePartido::GetAmarillas, home);
}

TEventos CQvnPartido::GetRojas(bool home) const { return Juntar(m_arrPartes, &CQvnPartePartido::GetRojas, home); }

TEventos CQvnPartido::GetLesionados(bool home) const
{
    return Juntar(m_arrPartes, &CQvnPartePartido::GetLesionados, home);
}

TEventos CQvnPartido::GetGoleadores(bool home) const
{
    TEventos out;
    int32_t base = 0;
    for (const auto& p : m_arrPartes)
    {
        for (SEventoPartido e : p->GetGoleadores(home))
        {
            e.minuto += base;
            out.push_back(e);
        }
        base += p->m_iDuracion;
    }
    return out;
}

TEventos CQvnPartido::GetExpulsados(bool home) const
{
    TEventos out = GetRojas(home);
    const TEventos am = GetAmarillas(home);
    for (const SEventoPartido& e : am)
        if (CQvnPartePartido::TimesInside(e.jugador, am) > 1 && !CQvnPartePartido::IsInside(e.jugador, out))
            out.push_back(e);
    return out;
}

size_t CQvnPartido::GetNumExpulsados(bool home) const
{
    // Every red card, and each footballer of two yellow cards without one,
    // counted at his first yellow card.
    size_t n = 0;
    for (const auto& p : m_arrPartes)
        n += p->GetRojas(home).size();
    for (size_t k = 0; k < m_arrPartes.size(); ++k)
        for (size_t i = 0; i < m_arrPartes[k]->GetAmarillas(home).size(); ++i)
        {
            const CQvnJugador* j = m_arrPartes[k]->GetAmarillas(home)[i].jugador;
            bool antes = false;
            for (size_t kk = 0; kk <= k && !antes; ++kk)
            {
                const TEventos& am = m_arrPartes[kk]->GetAmarillas(home);
                const size_t hasta = kk < k ? am.size() : i;
                for (size_t ii = 0; ii < hasta && !antes; ++ii)
                    antes = am[ii].jugador == j;
            }
            if (antes)
                continue;
            int32_t amarillas = 0;
            bool roja = false;
            for (const auto& p : m_arrPartes)
            {
                amarillas += CQvnPartePartido::TimesInside(j, p->GetAmarillas(home));
                roja = roja || CQvnPartePartido::IsInside(j, p->GetRojas(home));
            }
            if (amarillas > 1 && !roja)
                ++n;
        }
    return n;
}

bool CQvnPartido::IsExpulsado(const CQvnJugador* jugador, bool home) const
{
    // As GetExpulsados lists them, without building the lists: a red card,
    // or two yellow cards over the whole match.
    int32_t amarillas = 0;
    for (const auto& p : m_arrPartes)
    {
        if (CQvnPartePartido::IsInside(jugador, p->GetRojas(home)))
            return true;
        amarillas += CQvnPartePartido::TimesInside(jugador, p->GetAmarillas(home));
    }
    return amarillas > 1;
}

void CQvnPartido::AnotarTarjetas()
{
    for (std::vector<const CQvnJugador*>* v : {&m_tHechos.expulsados, &m_tHechos.rojas, &m_tHechos.amarillas})
    {
        v->clear();
        QvnBloquesPartido::TomarLista(*v);
    }
    // The lists as GetExpulsados, GetRojas and GetAmarillas give them, read
    // from the periods in place (one card at a time: each card rewrites them).
    for (bool home : {true, false})
    {
        const size_t desde = m_tHechos.expulsados.size();
        for (const auto& p : m_arrPartes)
            for (const SEventoPartido& e : p->GetRojas(home))
            {
                m_tHechos.expulsados.push_back(e.jugador);
                m_tHechos.rojas.push_back(e.jugador);
            }
        for (const auto& p : m_arrPartes)
            for (const SEventoPartido& e : p->GetAmarillas(home))
            {
                m_tHechos.amarillas.push_back(e.jugador);
                const auto inicio = m_tHechos.expulsados.begin() + static_cast<std::ptrdiff_t>(desde);
                if (std::find(inicio, m_tHechos.expulsados.end(), e.jugador) != m_tHechos.expulsados.end())
                    continue;
                int32_t veces = 0;
                for (const auto& q : m_arrPartes)
                    veces += CQvnPartePartido::TimesInside(e.jugador, q->GetAmarillas(home));
                if (veces > 1)
                    m_tHechos.expulsados.push_back(e.jugador);
            }
    }
}

TCambios CQvnPartido::GetCambios(bool home) const
{
    // The second period's minutes count from 45; those of extra time and the
    // shoot-out, as the goals' do, from the real lengths of the periods before.
    TCambios out;
    int32_t base = 0;
    for (size_t i = 0; i < m_arrPartes.size(); ++i)
    {
        const int32_t inicio = i == 1 ? 45 : base;
        for (SCambioPartido c : m_arrPartes[i]->GetCambios(home))
        {
            c.minuto += inicio;
            out.push_back(c);
        }
        base += m_arrPartes[i]->m_iDuracion;
    }
    return out;
}

bool CQvnPartido::HaSidoSustituido(const CQvnJugador* jugador) const
{
    for (bool lado : {true, false})
        for (const SCambioPartido& c : GetCambios(lado))
            if (c.jugadorSale == jugador)
                return true;
    return false;
}

// ---------------------------------------------------------------------------
// Players and minutes

int32_t CQvnPartido::GetMinutosJugados(const CQvnJugador* jugador) const
{
    int32_t total = 0;
    for (const auto& p : m_arrPartes)
        total += p->GetMinutosJugados(jugador);
    return total;
}

int32_t CQvnPartido::GetMinutosJugados(const CQvnJugador* jugador, bool home) const
{
    int32_t total = 0;
    for (const auto& p : m_arrPartes)
        total += p->GetMinutosJugados(jugador, home);
    return total;
}

bool CQvnPartido::EsTitular(const CQvnJugador* jugador) const
{
    const CQvnPartePartido* p = GetPrimeraParte();
    return p && (qvn_partido::Contiene(p->GetTitularesInicio(true), jugador) ||
                 qvn_partido::Contiene(p->GetTitularesInicio(false), jugador));
}

bool CQvnPartido::AcabaPartido(const CQvnJugador* jugador) const
{
    const CQvnPartePartido* p = m_arrPartes.size() >= 3 ? GetProrrogaPrimeraParte() : GetSegundaParte();
    return p && (qvn_partido::Contiene(p->GetTitularesFin(true), jugador) ||
                 qvn_partido::Contiene(p->GetTitularesFin(false), jugador));
}

bool CQvnPartido::HaParticipado(const CQvnJugador* jugador) const
{
    if (m_tHechos.bParticipantesFijos)
        return m_tHechos.HaParticipado(jugador);
    for (uint32_t i = 0; i < 4 && i < m_arrPartes.size(); ++i)
        for (bool lado : {true, false})
            if (qvn_partido::Contiene(m_arrPartes[i]->GetTitularesInicio(lado), jugador) ||
                qvn_partido::Contiene(m_arrPartes[i]->GetTitularesFin(lado), jugador))
                return true;
    return false;
}

void CQvnPartido::FijarParticipantes(bool fijos)
{
    m_tHechos.bParticipantesFijos = false;
    m_tHechos.participantes.clear();
    if (!fijos)
        return;
    std::vector<const CQvnJugador*>& participantes = m_tHechos.participantes;
    QvnBloquesPartido::TomarLista(participantes);
    participantes.reserve(64);
    for (uint32_t i = 0; i < 4 && i < m_arrPartes.size(); ++i)
        for (bool lado : {true, false})
        {
            const TJugadores& inicio = m_arrPartes[i]->GetTitularesInicio(lado);
            const TJugadores& fin = m_arrPartes[i]->GetTitularesFin(lado);
            participantes.insert(participantes.end(), inicio.begin(), inicio.end());
            participantes.insert(participantes.end(), fin.begin(), fin.end());
        }
    m_tHechos.bParticipantesFijos = true;
}

void CQvnPartido::ActualizarContadoresSustitucion()
{
    for (bool home : {true, false})
    {
        CQvnEquipo* e = GetEquipo(home);
        if (!e)
            continue;
        for (uint32_t i = 0; i < 18 && i < e->m_arrJugadores.count; ++i)
        {
            CQvnJugador* j = e->m_arrJugadores[i];
            if (!HaParticipado(j) || !j->m_pStats)
                continue;
            CQvnStatsLote st(j->m_pStats);
            if (!AcabaPartido(j))
            {
                st.Add("VecesSustituido");
                st.Add("TotalVecesSustituido");
            }
            if (!EsTitular(j))
            {
                st.Add("VecesDesdeBanquillo");
                st.Add("TotalVecesDesdeBanquillo");
            }
        }
    }
}

TJugadores CQvnPartido::GetJugadoresAlineados(bool home) const
{
    // Each period's starters, then who came on, in the order first seen:
    // read in place, as the running score asks for it after every event.
    TJugadores out;
    out.reserve(22);
    for (const auto& p : m_arrPartes)
    {
        for (CQvnJugador* j : p->GetTitularesInicio(home))
            if (!qvn_partido::Contiene(out, j))
                out.push_back(j);
        for (const SCambioPartido& c : p->GetCambios(home))
            if (c.jugadorEntra && !qvn_partido::Contiene(out, c.jugadorEntra))
                out.push_back(c.jugadorEntra);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Match figures

int32_t CQvnPartido::GetMinutoActual() const
{
    int32_t total = 0;
    for (uint32_t i = 0; i < 4 && i < m_arrPartes.size(); ++i)
        total += m_arrPartes[i]->m_iMinuto;
    return total;
}

float CQvnPartido::GetPosesion(bool home) const
{
    float total = 0.0f;
    float minutos = 0.0f;
    for (const auto& p : m_arrPartes)
    {
        const float m = static_cast<float>(p->m_iMinuto);
        minutos += m;
        const float w = (minutos - m) / std::max(minutos, 1.0f);
        total = p->GetPosesion(home) * (1.0f - w) + total * w;
    }
    return total;
}

int32_t CQvnPartido::GetOcasionesGol(bool home) const
{
    int32_t total = 0;
    for (const auto& p : m_arrPartes)
        total += p->GetOcasionesGol(home);
    return total;
}

CQvnJugador* CQvnPartido::GetUltimoGoleador(int32_t& minuto) const
{
    CQvnJugador* j = nullptr;
    minuto = 0;
    for (bool lado : {true, false})
        for (const SEventoPartido& e : GetGoleadores(lado))
            if (!j || e.minuto > minuto)
            {
                j = e.jugador;
                minuto = e.minuto;
            }
    return j;
}

// ---------------------------------------------------------------------------
// Changing goals

void CQvnPartido::AddGoles(bool home, int32_t count, CQvnJugador* scorer)
{
    CQvnPartePartido* p = GetUltimaParte();
    CQvnEquipo* e = GetEquipo(home);
    if (!p || !e)
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        CQvnJugador* j = scorer;
        if (!j)
        {
            // The draw needs two players (the goalkeeper is never picked).
            const uint32_t n = std::min<uint32_t>(e->GetNumJugadores(), 11);
            if (n < 2)
                return;
            const uint32_t m = (n == 1 || n == 2) ? 1 : n - 1;
            j = e->m_arrJugadores[RandomNext() % m + 1];
        }
        p->RegistrarGol(j, 0, true, nullptr);
    }
}

void CQvnPartido::RemoveGoles()
{
    for (auto& p : m_arrPartes)
        p->RemoveGoles();
}

void CQvnPartido::RemoveGol(bool home, int32_t index)
{
    if (index < 0)
        return;
    for (auto& p : m_arrPartes)
    {
        TEventos& g = p->GetGoleadores(home);
        if (static_cast<size_t>(index) < g.size())
        {
            g.erase(g.begin() + index);
            p->m_iGoles[home ? 0 : 1] -= 1;
            return;
        }
        index -= static_cast<int32_t>(g.size());
    }
}

// ---------------------------------------------------------------------------
// Line-ups and substitutions

void CQvnPartido::RegistrarTitularesIntermedio()
{
    RegistrarTitularesIntermedio(GetEquipoLocal(), GetEquipoVisitante());
}

void CQvnPartido::RegistrarTitularesIntermedio(CQvnEquipo* eh, CQvnEquipo* ea)
{
    if (!((eh && eh->IsUserManaged()) || (ea && ea->IsUserManaged())))
        return;
    TomarLineas(eh, m_arrTitulares[0], m_arrSuplentes[0]);
    TomarLineas(ea, m_arrTitulares[1], m_arrSuplentes[1]);
}

void CQvnPartido::RegistrarCambiosIntermedio()
{
    CQvnPartePartido* p = GetUltimaParte();
    if (!p)
        return;
    for (bool home : {true, false})
    {
        TCambios nuevos;
        CalcularCambios(GetEquipo(home), m_arrTitulares[home ? 0 : 1], m_arrSuplentes[home ? 0 : 1], nuevos,
                        p->m_iMinuto);
        p->GetCambios(home).insert(p->GetCambios(home).end(), nuevos.begin(), nuevos.end());
        m_aiCambiosRestantes[home ? 0 : 1] -= static_cast<int32_t>(nuevos.size());
    }
}

void CQvnPartido::CalcularCambios(CQvnEquipo* equipo, const TJugadores& titulares, const TJugadores& suplentes,
                                  TCambios& out, int32_t minuto) const
{
    if (!equipo || equipo->GetNumJugadores() <= 11)
        return;
    TJugadores t, s;
    TomarLineas(equipo, t, s);
    EmparejarCambios(titulares, t, suplentes, s, out, minuto);
}

void CQvnPartido::EmparejarCambios(const TJugadores& titularesReg, const TJugadores& titulares,
                                   const TJugadores& suplentesReg, const TJugadores& suplentes, TCambios& out,
                                   int32_t minuto)
{
    TJugadores entran, salen;
    for (CQvnJugador* j : titulares)
        if (!qvn_partido::Contiene(titularesReg, j))
            entran.push_back(j);
    for (CQvnJugador* j : suplentes)
        if (!qvn_partido::Contiene(suplentesReg, j))
            salen.push_back(j);
    for (size_t i = 0; i < entran.size() && i < salen.size(); ++i)
        out.push_back({salen[i], entran[i], minuto});
}

int32_t CQvnPartido::ContarCambios(const TJugadores& viejos, const TJugadores& nuevos)
{
    int32_t n = 0;
    for (CQvnJugador* j : nuevos)
        if (!qvn_partido::Contiene(viejos, j))
            ++n;
    return n;
}

void CQvnPartido::SetResultadoPenaltis(const TJugadores& lanzadoresH, const std::vector<bool>& marcadosH,
                                       const TJugadores& lanzadoresA, const std::vector<bool>& marcadosA)
{
    CQvnPartePartido* p = GetPenalties();
    if (!p)
        return;
    int32_t cuenta[2] = {0, 0};
    for (int lado = 0; lado < 2; ++lado)
    {
        const TJugadores& l = lado == 0 ? lanzadoresH : lanzadoresA;
        const std::vector<bool>& m = lado == 0 ? marcadosH : marcadosA;
        for (size_t i = 0; i < l.size() && i < m.size(); ++i)
            if (m[i] && l[i])
            {
                p->RegistrarGol(l[i], 1, true, nullptr);
                ++cuenta[lado];
            }
    }
    m_aiGolesPenal[0] = cuenta[0];
    m_aiGolesPenal[1] = cuenta[1];
}

// ---------------------------------------------------------------------------
// Saved game

namespace {
const char* const kClavesParte[5] = {"primera_parte", "segunda_parte", "prorroga_primera_parte",
                                     "prorroga_segunda_parte", "penalties_parte"};
}

void CQvnPartido::Save(CQvnJObject* node) const
{
    node->AddChild("id")->SetUInt(static_cast<uint32_t>(m_iId));
    node->AddChild("competicion")->SetString(m_sCompeticion);
    node->AddChild("date")->SetDate(m_tFecha);
    node->AddChild("eq1")->SetUInt(static_cast<uint32_t>(m_iLocal));
    node->AddChild("eq2")->SetUInt(static_cast<uint32_t>(m_iVisitante));
    node->AddChild("estado")->SetInt(m_iEstado);
    m_pMarcajes->Save(node->AddChild("marcajes"));
    if (m_pEstadio)
    {
        // A venue is saved as its owner club's id, -1 when it has none.
        CQvnEquipo* owner = m_pEstadio->GetEquipo();
        node->AddChild("stadium")->SetUInt(owner ? static_cast<uint32_t>(owner->m_iId) : 0xFFFFFFFFu);
    }
    if (m_sCompeticion != "liga_intl")
    {
        node->AddChild("tipo")->SetUInt(m_uFlags);
        if (m_iJornada != 0)
            node->AddChild("jornada")->SetUInt(static_cast<uint32_t>(m_iJornada));
        if (m_iPairingId != -1)
            node->AddChild("emparejamiento")->SetUInt(static_cast<uint32_t>(m_iPairingId));
        node->AddChild("res1")->SetUInt(static_cast<uint32_t>(m_aiRes[0]));
        node->AddChild("res2")->SetUInt(static_cast<uint32_t>(m_aiRes[1]));
        if (m_arrPartes.size() > 4)
            node->AddChild("goles_penal_1")->SetUInt(static_cast<uint32_t>(m_aiGolesPenal[0]));
        node->AddChild("goles_penal_2")->SetUInt(static_cast<uint32_t>(m_aiGolesPenal[1]));
    }
    for (size_t i = 0; i < m_arrPartes.size() && i < 5; ++i)
        m_arrPartes[i]->Save(node->AddChild(kClavesParte[i]));
}

void CQvnPartido::Load(CQvnJObject* node)
{
    using namespace QvnCompSaved;
    if (CQvnJObject* c = Find(node, "id"))
        m_iId = static_cast<int32_t>(c->GetUInt());
    CQvnJObject* comp = Find(node, "competicion");
    m_sCompeticion = comp ? comp->ToString() : CQvEString();
    m_tFecha = ReadDate(node, "date");
    m_iLocal = static_cast<int32_t>(ReadUInt(node, "eq1"));
    m_iVisitante = static_cast<int32_t>(ReadUInt(node, "eq2"));
    ++s_uVersionEquipos;
    CQvnJObject* estado = Find(node, "estado");
    m_iEstado = estado ? static_cast<int32_t>(estado->GetUIntRaw()) : 0;
    m_pMarcajes->Load(Find(node, "marcajes"), this);
    m_pEstadio = nullptr;
    if (CQvnJObject* venue = Find(node, "stadium"))
    {
        const auto owner = static_cast<int32_t>(venue->GetUInt());
        CQvnEquipo* club = owner != -1 ? QvnWorldPort().GetEquipo(owner) : nullptr;
        m_pEstadio = club ? club->m_pStadium : nullptr;
    }
    CQvnJObject* tipo = Find(node, "tipo");
    m_uFlags = tipo ? tipo->GetUInt() : 1u;
    m_aiCambiosRestantes[0] = m_aiCambiosRestantes[1] = GetMaxCambios();
    CQvnJObject* jornada = Find(node, "jornada");
    m_iJornada = jornada ? static_cast<int32_t>(jornada->GetUInt()) : 0;
    CQvnJObject* pairing = Find(node, "emparejamiento");
    m_iPairingId = pairing ? static_cast<int32_t>(pairing->GetUInt()) : -1;
    m_aiRes[0] = static_cast<int32_t>(ReadUInt(node, "res1"));
    m_aiRes[1] = static_cast<int32_t>(ReadUInt(node, "res2"));
    m_aiGolesPenal[0] = static_cast<int32_t>(ReadUInt(node, "goles_penal_1"));
    m_aiGolesPenal[1] = static_cast<int32_t>(ReadUInt(node, "goles_penal_2"));
    FijarParticipantes(false); // the periods are replaced
    if (m_iEstado != ESTADO_JUGADO)
        return;
    m_arrPartes.clear();
    SumarGoles();
    for (uint32_t i = 0; i < 5; ++i)
    {
        CQvnJObject* parte = Find(node, kClavesParte[i]);
        if (!parte)
            continue;
        // A missing earlier period cannot be skipped: later ones stay unread.
        if (i == 0)
            CrearParte(0);
        else
            SetEstado(static_cast<int32_t>(i), true);
        if (m_arrPartes.size() != i + 1)
            break;
        m_arrPartes[i]->Load(parte);
    }
    SetEstado(ESTADO_JUGADO, false);
    AnotarTarjetas();
}

// ---------------------------------------------------------------------------
// Playing

void CQvnPartido::JugarParte()
{
    CQvnPartePartido* p = GetUltimaParte();
    if (!p)
        return;
    p->PrePartePartido();
    p->ResetMarcador(false);
    p->ApplyResult();
}

bool CQvnPartido::PlayPartido()
{
    CQvEProfileScope scope("CQvnPartido::PlayPartido");
    m_aiRes[0] = m_aiRes[1] = 0;
    CrearParte(0);
    CQvnEquipo* pEq1 = GetEquipoLocal();
    CQvnEquipo* pEq2 = GetEquipoVisitante();
    // The calendar and the draws give every fixture both clubs before its day.
    XTRAP(pEq1 == NULL || pEq2 == NULL);
    CQvnEquipo* eh = pEq1;
    CQvnEquipo* ea = pEq2;
    // A computer club's staff picks its squad, line-up, tactic and training
    // for this fixture (a manager does it on the screens).
    for (CQvnEquipo* e : {eh, ea})
        if (!e->IsUserManaged())
        {
            e->ActualizarPlantilla();
            CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(e, m_sCompeticion.c_str());
            CQvnEmpleadoEquipoTecnico::ModificarTacticaAutomatica(e, this);
            CQvnEmpleadoPreparadorFisico::SeleccionarEntrenamientoColectivoAuto(e, this);
        }
    if (!eh->IsUserManaged() && !ea->IsUserManaged())
    {
        PrePartidoActions();
        PlayNonInteractiveMatch();
        return PostPartidoActions();
    }
    // A manager's match day: away first, so that two managers' fixture
    // queues 1 before 0; a league week also gets its summary.
    IQvnPartidoCompeticion& comp = QvnPartidoCompeticion();
    if (ea->IsUserManaged())
        comp.PushEvento(1, this, 0, 0);
    if (eh->IsUserManaged())
        comp.PushEvento(0, this, 0, 0);
    if (QvnCompetitionPort().GetTipoCompeticion(m_sCompeticion.c_str()) == 1 && m_iJornada != 0)
        comp.PushEvento(10, nullptr, 0, 0);
    return true;
}

void CQvnPartido::PrePartidoActions()
{
    CQvEProfileScope scope("CQvnPartido::PrePartidoActions");
    CQvnEquipo* eq[2] = {GetEquipoLocal(), GetEquipoVisitante()};
    if (eq[0] && eq[0]->IsUserManaged())
        if (CQvnStadium* stadium = GetStadium(); stadium && stadium->GetEquipo() == eq[0])
            stadium->AplicarPartido(eq[1], this);
    // Clearing a rating calls nothing: the squad is read in place.
    for (CQvnEquipo* e : eq)
        if (e)
            for (CQvnJugador* j : e->m_arrJugadores)
                j->m_tPuntuacion.PrepararPartido();
    m_bPuntuado = false;
    if (eq[0] && eq[0]->m_pStadium && eq[0]->m_pStadium == GetStadium())
    {
        CQvnMoral::ActualizarModAficion(eq[0], eq[0]->m_pStadium, false);
        if (eq[0]->m_pStadium->GetFacility("dep_calentamiento") > 0)
            CQvnCansancio::DescansoAleatorioPrePartido(eq[0]);
    }
    RegistrarTitularesIntermedio();
    if (m_bPreparado)
        return;
    m_bPreparado = true;
    for (int i = 0; i < 2; ++i)
    {
        m_aiCambiosRestantes[i] = GetMaxCambios();
        TomarLineas(eq[i], m_arrTitulares[i], m_arrSuplentes[i]);
        m_arrOrden[i].clear();
        if (!eq[i])
            continue;
        QvnBloquesPartido::TomarLista(m_arrOrden[i]);
        m_arrOrden[i].assign(eq[i]->m_arrJugadores.begin(), eq[i]->m_arrJugadores.end());
        const CQvnTactica& t = eq[i]->m_tTactica;
        m_aiEsquema[i] = t.m_iNumPredefEsquema;
        if (m_aiEsquema[i] == 14)
            m_aiEsquemaPers[i] = static_cast<int32_t>(t.m_uEsquemaPersSel);
        m_aiEstilo[i] = t.m_iEstiloJuego;
        if (m_aiEstilo[i] == 4)
            m_aTacticMod[i] = t.GetTacticMod(4);
    }
}

void CQvnPartido::PlayNonInteractiveMatch()
{
    CQvEProfileScope scope("PlayNonInteractiveMatch");
    // A managed club earns the gate of other clubs' match at its ground.
    if (CQvnStadium* stadium = GetStadium())
        if (CQvnEquipo* owner = stadium->GetEquipo(); owner && owner->IsUserManaged() && owner != GetEquipoLocal())
        {
            stadium->CalcularAsistencia(GetEquipoLocal(), GetEquipoVisitante());
            stadium->AplicarPartidoAjeno(GetEquipoLocal(), GetEquipoVisitante(), this);
        }
    // Every period asks the ground for its pitch, its infirmary and its last
    // attendance: the script answers each once for the match.
    const CQvnStadium::CLecturaUnica campo(GetStadium());
    CrearParte(0);
    JugarParte();
    SetEstado(1, true);
    JugarParte();
    CalcularPuntuaciones();
}

bool CQvnPartido::PostPartidoActions()
{
    CQvEProfileScope scope("CQvnPartido::PostPartidoActions");
    bool resultado = false;
    if (CQvnEquipo* h = GetEquipoLocal(); h && h->m_pStadium && h->m_pStadium == GetStadium())
    {
        CQvnMoral::ActualizarModAficion(h, h->m_pStadium, true);
        if (h->m_pStadium->GetFacility("dep_recuperacion") > 0)
            CQvnCansancio::DescansoAleatorioPostPartido(h);
    }
    IQvnPartidoCompeticion& comp = QvnPartidoCompeticion();
    if (comp.Tiene(this))
    {
        if (m_iEstado != ESTADO_JUGADO)
            comp.OnJugado(this);
        for (int32_t estado = 2; estado <= 4; ++estado)
        {
            if (m_iEstado != estado)
                continue;
            SetEstado(estado, true);
            JugarParte();
            comp.OnJugado(this);
        }
        if (comp.Terminada(this))
        {
            CQvnEquipo* h = GetEquipoLocal();
            comp.PushFinal(this, h ? static_cast<int32_t>(h->m_uDivision) : 0);
            resultado = true;
        }
        QvnPartidoResultados().ResultadosUsuarios(this);
    }
    SetEstado(ESTADO_JUGADO, false);
    // The line-ups are final: the statistics and both clubs ask who took
    // part for every footballer.
    FijarParticipantes(true);
    // The statistics, morale and both clubs' updates below call into every
    // footballer's script records (asking for them ahead gained nothing
    // measurable), and ask each footballer's club stadium for its facilities.
    const CQvnStadium::CLecturaUnica instalacionesLocal(GetEquipoLocal() ? GetEquipoLocal()->m_pStadium : nullptr);
    const CQvnStadium::CLecturaUnica instalacionesVisitante(GetEquipoVisitante() ? GetEquipoVisitante()->m_pStadium
                                                                                 : nullptr);
    ActualizarEstadisticas();
    for (bool local : {true, false})
    {
        CQvnEquipo* e = GetEquipo(local);
        CQvnUser* user = e ? e->GetUser() : nullptr;
        if (!user)
            continue;
        QvnManagerPort().ActualizarCicloUsuario(user);
        // The sponsor pays its bonus for each win.
        if (GetGoles(local) > GetGoles(!local) && QvnSponsorPort().SponsorHasSponsor(user))
            if (CQvnFinanzasEquipo* finanzas = e->GetFinanzas())
                finanzas->InsertIngresoSponsor(0, 0, QvnSponsorPort().SponsorImporte(user, "GetDailyVictoryBonus"), 0);
    }
    if (CQvnEquipo* e = GetEquipoLocal())
        e->OnEndPartido(this);
    if (CQvnEquipo* e = GetEquipoVisitante())
        e->OnEndPartido(this);
    FijarParticipantes(false);
    // The day's last fixture, a preseason's closing friendly, ends the preseason.
    if ((m_uFlags & FLAG_PRETEMPORADA) && QvnCalendarPort().PartidosDelDiaTomados())
    {
        if (auto* event = CQvEventManager::GetEvent<CQvProperties>("OnEndPretemporada"))
            event->Fire(CQvProperties());
        CQvnScriptCall call(PushLuaEventTable("OnEndPretemporada"));
        call.Run();
    }
    return resultado;
}
