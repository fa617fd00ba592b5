#include "club/staff/QvnDirectorDeportivo.h"

#include <algorithm>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnSavedWalk.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnMessagePort.h"
#include "club/ports/QvnWorldPort.h"
#include "core/QvELog.h"
#include "core/QvnScreenName.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

namespace {
// Renewal terms are raised step by step until the footballer accepts; a
// footballer who never does must not hold the game.
constexpr uint32_t kMaxPasosRenovacion = 10000;

uint32_t PorCalidad(float q, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e)
{
    return q < 0.2f ? a : q < 0.4f ? b : q < 0.6f ? c : q < 0.8f ? d : e;
}

// A trial renewal with those terms, as the footballer would weigh it.
float MedidaAceptacion(CQvnJugador* p, CQvnEquipo* equipo, const SQvnTerminosContrato& t)
{
    CQvnOferta prueba;
    prueba.m_uEquipo = static_cast<uint32_t>(equipo->m_iId);
    prueba.m_uJugador = p->m_uId;
    prueba.m_bRenovacion = true;
    prueba.m_iFicha = t.ficha;
    prueba.m_iRescision = t.clausula;
    prueba.m_iYears = t.anyos;
    return prueba.EvaluarJugador(p);
}

bool PrefiereMasAnyos(CQvnJugador* p, int32_t anyos)
{
    return CQvnOferta::FactorEdadAnyos(p, anyos + 1) > CQvnOferta::FactorEdadAnyos(p, anyos);
}

// Bounds the steps of a renewal that concludes at once.
constexpr int32_t kMaxPasosConcluir = 16;

// The team's offer for him (a new one when it has none) becomes a renewal
// with those terms and is sent; `concluir` runs its negotiation to the end.
void ProponerRenovacion(CQvnEquipo* equipo, CQvnJugador* p, const SQvnTerminosContrato& t, bool concluir)
{
    CQvnOferta* o = equipo->GetOfertaJugador(p, true);
    const bool enlazada = o != nullptr;
    if (!o)
        o = new CQvnOferta;
    o->m_uEquipo = static_cast<uint32_t>(equipo->m_iId);
    o->m_uJugador = p->m_uId;
    o->m_bRenovacion = true;
    o->m_bCesion = false;
    o->m_iCantEquipo = 0;
    o->m_iFicha = t.ficha;
    o->m_iRescision = t.clausula;
    o->m_iYears = t.anyos;
    p->AddOferta(o, enlazada);
    // His own club needs no decision: the first step goes to him at once.
    o->Enviar(false);
    for (int32_t n = 0; concluir && n < kMaxPasosConcluir && !o->IsCerrada(); ++n)
        o->ProcesarSemana();
}

CQvnEmpleadoDirectorDeportivo* DirectorDe(CQvnUser* user)
{
    return user ? dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(
                      QvnManagerPort().GetEmpleadoUsuario(user, E_DIRECTOR_DEPORTIVO))
                : nullptr;
}

// Contract ending, at his club, not on loan, free of accepted offers, under
// 36 and not a youth footballer.
bool CandidatoRenovacion(CQvnJugador* j)
{
    return CQvnEmpleadoDirectorDeportivo::GetYearsContrato(j) <= 1 && j->m_iCedente == 0 && !j->GetOfertaAceptada() &&
           j->GetEdad() < 36 && !j->m_bJuvenil;
}
} // namespace

// ---------------------------------------------------------------------------
// Saved data

namespace {
// The director's keys after the staff member's (D is the director); run with
// the saved-form writer or reader (club/QvnSavedWalk.h).
template <class Io, class D> void Director(Io& io, CQvnJObject* node, D& d, int32_t& subtipo)
{
    constexpr bool kReads = Io::kReads;
    // Read back unsigned; a missing key keeps the subtype.
    io.Unsigned().Int(node, "subtipo", subtipo, subtipo);
    // Analysed footballers, under their ids.
    CQvnJObject* analizados = io.Node(node, "analizados");
    if constexpr (kReads)
    {
        d.m_mapAnalizados.clear();
        for (uint32_t i = 0; i < QvnCompSaved::NumChildren(analizados); ++i)
        {
            CQvnJObject* c = analizados->GetChildAt(i);
            io.Bool(c, nullptr, d.m_mapAnalizados[c->GetKey()]);
        }
    }
    else
        for (const auto& [id, nivel] : d.m_mapAnalizados)
            io.Bool(io.Item(analizados, id), nullptr, nivel);
    CQvnJObject* busquedas = io.Node(node, "busquedas");
    for (uint32_t i = 0; i < static_cast<uint32_t>(CQvnEmpleadoDirectorDeportivo::kNumBusquedas); ++i)
        if (CQvnJObject* b = io.Item(busquedas, i))
            io.Object(b, nullptr, d.m_aBusquedas[i]);
    // Parsed from any node; a missing key keeps the index.
    io.Parsed().UInt(node, "busqueda_index", d.m_uBusquedaActual, d.m_uBusquedaActual);
    io.Footballers(node, "tracking", d.m_arrSeguimiento);
}
} // namespace

void CQvnEmpleadoDirectorDeportivo::Serialize(CQvnJObject* node)
{
    CQvnEmpleado::Serialize(node);
    if (!node)
        return;
    CQvnSavedWriter io;
    Director(io, node, *this, m_iSubtipo);
}

void CQvnEmpleadoDirectorDeportivo::Deserialize(CQvnJObject* node)
{
    CQvnEmpleado::Deserialize(node);
    if (!node)
        return;
    CQvnSavedReader io;
    Director(io, node, *this, m_iSubtipo);
}

// ---------------------------------------------------------------------------
// Analyses and tracking

uint32_t CQvnEmpleadoDirectorDeportivo::GetNumAnalisis(CQvnEquipo* equipo)
{
    uint32_t n = 0;
    for (const CQvnOferta* o : equipo->m_arrOfertas)
        n += o->m_bAnalisis ? 1 : 0;
    return n;
}

uint32_t CQvnEmpleadoDirectorDeportivo::GetNumOfertasAbiertas(CQvnEquipo* equipo)
{
    uint32_t n = 0;
    for (const CQvnOferta* o : equipo->m_arrOfertas)
        n += !o->m_bAnalisis && o->m_iState != 7 ? 1 : 0;
    return n;
}

uint32_t CQvnEmpleadoDirectorDeportivo::GetMaxAnalisis() const { return PorCalidad(m_tDatos.calidad, 3, 4, 5, 6, 7); }

void CQvnEmpleadoDirectorDeportivo::LimitarAnalisis(CQvnEquipo* equipo)
{
    const uint32_t maximo = GetMaxAnalisis();
    while (GetNumAnalisis(equipo) >= maximo)
    {
        uint32_t i = equipo->m_arrOfertas.count;
        while (i-- > 0 && !equipo->m_arrOfertas[i]->m_bAnalisis)
        {
        }
        CQvnOferta* oferta = equipo->m_arrOfertas[i];
        // Off the club's list first, so that the loop always ends.
        equipo->m_arrOfertas.RemoveAt(i, false);
        if (CQvnJugador* j = QvnWorldPort().GetJugador(oferta->m_uJugador))
            j->RemoveOferta(oferta);
        else
            delete oferta;
    }
}

int32_t CQvnEmpleadoDirectorDeportivo::GetNivelAnalisis(const CQvnJugador* jugador) const
{
    auto it = jugador ? m_mapAnalizados.find(jugador->m_uId) : m_mapAnalizados.end();
    return it == m_mapAnalizados.end() ? 0 : (it->second ? 2 : 1);
}

void CQvnEmpleadoDirectorDeportivo::SetNivelAnalisis(const CQvnJugador* jugador, int32_t nivel)
{
    if (jugador && (nivel == 1 || nivel == 2) && GetNivelAnalisis(jugador) < nivel)
        m_mapAnalizados[jugador->m_uId] = nivel == 2;
}

uint32_t CQvnEmpleadoDirectorDeportivo::GetMaxSeguimiento() const
{
    return PorCalidad(m_tDatos.calidad, 5, 10, 15, 20, 25);
}

uint32_t CQvnEmpleadoDirectorDeportivo::GetMaxBusquedas() const { return PorCalidad(m_tDatos.calidad, 1, 2, 3, 4, 5); }

void CQvnEmpleadoDirectorDeportivo::QuitarSeguimiento(CQvnJugador* jugador)
{
    for (int32_t i = 0; i < QvnManagerPort().GetNumUsuarios(); ++i)
        if (CQvnEmpleadoDirectorDeportivo* d = DirectorDe(QvnManagerPort().GetUsuario(i)))
        {
            int32_t k;
            if (d->m_arrSeguimiento.Find(jugador, k))
                d->m_arrSeguimiento.RemoveAt(static_cast<uint32_t>(k), false);
        }
}

void CQvnEmpleadoDirectorDeportivo::OnContratado()
{
    for (CQvnBusquedaJugadores& b : m_aBusquedas)
        b.Cancelar();
    m_uBusquedaActual = 0;
    if (m_arrSeguimiento.count > GetMaxSeguimiento())
        m_arrSeguimiento.SetCount(GetMaxSeguimiento());
}

// ---------------------------------------------------------------------------
// Renewals

int32_t CQvnEmpleadoDirectorDeportivo::GetYearsContrato(CQvnJugador* jugador)
{
    if (jugador->m_bJuvenil)
        return std::max(1, 22 - static_cast<int32_t>(jugador->GetEdad()));
    return jugador->m_iFin - QvnCalendarPort().GetTemporadaActual();
}

void CQvnEmpleadoDirectorDeportivo::PrepararRenovacion(SQvnTerminosContrato& oferta, CQvnJugador* p, CQvnEquipo* equipo,
                                                       float umbral)
{
    oferta.clausula = std::max(p->GetClausulaBase(), p->GetClausulaEsperada(equipo));
    oferta.anyos = std::max(p->GetAnyosContratoBase(), 3);
    oferta.ficha = std::max(p->GetFichaEsperada(equipo), p->m_iFicha);
    const int32_t dir = PrefiereMasAnyos(p, oferta.anyos) ? 1 : -1;
    const int64_t mitad = oferta.clausula / 2;
    for (uint32_t n = 1; MedidaAceptacion(p, equipo, oferta) < umbral; ++n)
    {
        if (n > kMaxPasosRenovacion)
        {
            LogPrintf("#?WARN: [DirDeportivo] la renovación de %s (%u) no alcanza el umbral\n", p->m_sNombreL.c_str(),
                      p->m_uId);
            break;
        }
        // Five raises, a clause step, then four raises and a clause step.
        const bool pasoClausula = n == 6 || (n > 6 && (n - 6) % 5 == 0);
        if (!pasoClausula)
            oferta.ficha += 10000;
        else if (oferta.clausula > mitad && oferta.clausula > 100000)
            oferta.clausula -= 100000;
        if (n == 4 || (n > 4 && (n - 4) % 5 == 0))
            oferta.anyos = std::clamp(oferta.anyos + dir, 1, 3);
    }
}

void CQvnEmpleadoDirectorDeportivo::RenovarContrato(CQvnEquipo* equipo, CQvnJugador* p, bool silencioso)
{
    SQvnTerminosContrato t;
    PrepararRenovacion(t, p, equipo, 1.05f);
    ProponerRenovacion(equipo, p, t, false);
    if (!equipo->IsUserManaged() || silencioso)
        return;
    SQvnMensaje m;
    m.jugadores.Append(p->m_uId);
    m.AddDinero("money1", t.ficha);
    m.AddDinero("money2", t.clausula);
    m.AddText("YEAR", CQvEString::FromFormat("%d", t.anyos));
    QvnMessagePort().AddMensaje(equipo->GetUser(), 1140, m);
}

void CQvnEmpleadoDirectorDeportivo::GetIntervaloRenovacion(int32_t& semanas, bool& ordenar) const
{
    const float q = m_tDatos.calidad;
    semanas = q <= 0.4f ? 6 : q <= 0.8f ? 5 : 4;
    ordenar = !(q <= 0.2f || (q > 0.4f && q <= 0.6f));
}

void CQvnEmpleadoDirectorDeportivo::RenovarContratosSemana(CQvnEquipo* equipo)
{
    const int32_t semana = static_cast<int32_t>(QvnCalendarPort().GetSemanaActual());
    if (!equipo || semana < m_iSemanaRenovacion)
        return;
    std::vector<CQvnJugador*> candidatos;
    for (CQvnJugador* j : TQvEDArray<CQvnJugador*>(equipo->m_arrJugadores))
        if (CandidatoRenovacion(j) && !j->TieneRenovacionPendiente())
            candidatos.push_back(j);
    if (candidatos.empty())
        return;
    int32_t intervalo;
    bool ordenar;
    GetIntervaloRenovacion(intervalo, ordenar);
    if (ordenar)
        std::stable_sort(candidatos.begin(), candidatos.end(), [](CQvnJugador* a, CQvnJugador* b) {
            return a->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, false) >
                   b->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, false);
        });
    // The club's own offers count, whichever manager is current.
    if (GetNumAnalisis(equipo) + GetNumOfertasAbiertas(equipo) < 7)
    {
        RenovarContrato(equipo, candidatos.front(), false);
        m_iSemanaRenovacion = semana + intervalo;
    }
    else
    {
        SQvnMensaje m;
        m.jugadores.Append(candidatos.front()->m_uId);
        QvnMessagePort().AddMensaje(equipo->GetUser(), 1166, m);
    }
}

void CQvnEmpleadoDirectorDeportivo::RenovarContratosTemporada(CQvnUser* user)
{
    m_iSemanaRenovacion = 0;
    if (!QvnMessagePort().IsPantallaDelegada(user, QvnScreenName::kPlantilla))
        return;
    CQvnEquipo* equipo = QvnManagerPort().GetEquipoDeUsuario(user);
    if (!equipo)
        return;
    for (CQvnJugador* j : TQvEDArray<CQvnJugador*>(equipo->m_arrJugadores))
        if (CandidatoRenovacion(j))
        {
            SQvnTerminosContrato t;
            PrepararRenovacion(t, j, equipo, 1.07f);
            ProponerRenovacion(equipo, j, t, true);
        }
}
