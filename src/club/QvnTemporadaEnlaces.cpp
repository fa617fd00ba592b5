#include "club/QvnTemporadaEnlaces.h"

#include <algorithm>

#include "club/QvnClubHost.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnOferta.h"

#include <map>

namespace {
// The offering club of each offer the stand-ins made.
std::map<const CQvnOferta*, int32_t>& Ofertantes()
{
    static std::map<const CQvnOferta*, int32_t> s_mapOfertantes;
    return s_mapOfertantes;
}

void Adjuntar(CQvnEquipo* equipo, CQvnJugador* jugador)
{
    auto* o = new CQvnOferta();
    o->m_uJugador = jugador->m_uId;
    Ofertantes()[o] = equipo->m_iId;
    jugador->m_arrOfertas.Append(o);
    equipo->m_arrOfertas.Append(o);
}
} // namespace

namespace QvnPendiente {
void SetEquipo(CQvnJugador* jugador, int32_t equipo, bool juvenil, CQvnOferta* /*oferta*/, bool quitarOfertas)
{
    // Pending: CQvnJugador::SetEquipo (history, morale, trace line, offers
    // involving him); until then the move between the clubs' lists.
    if (!jugador)
        return;
    if (!juvenil && equipo == 0 && jugador->GetEdad() < 22)
        juvenil = quitarOfertas = true;
    CQvnEquipo* viejo = jugador->GetEquipo();
    CQvnEquipo* nuevo = QvnClubHost().GetEquipo(equipo);
    if (equipo != jugador->m_iEquipo)
    {
        jugador->m_arrInteresEq.SetCount(0);
        jugador->m_iIncorporacion = QvnClubHost().GetTemporadaActual();
        jugador->m_bCedible = jugador->m_bTransferible = false;
        if (viejo)
        {
            viejo->QuitarJugadorTratamiento(jugador);
            viejo->QuitarJugadorEntrenamiento(jugador);
        }
        if (quitarOfertas)
            RemoveOfertas(jugador, false);
    }
    if (juvenil && nuevo)
    {
        nuevo->QuitarJugadorEntrenamiento(jugador);
        nuevo->QuitarJugadorTratamiento(jugador);
    }
    if (viejo)
        viejo->RemoveJugador(jugador);
    jugador->m_iEquipo = equipo;
    if (nuevo)
    {
        if (juvenil)
            nuevo->AddJugadorJuvenil(jugador);
        else
            nuevo->AddJugador(jugador);
    }
    jugador->ClearCache();
    jugador->m_tMoral.ActualizarModificadorDemarcacion();
}

uint32_t GetNumOfertas(CQvnJugador* jugador, bool /*a*/, bool /*b*/)
{
    // Pending: CQvnJugador::GetNumOfertas (offer states); until then every
    // offer that is not an analysis.
    uint32_t n = 0;
    for (const CQvnOferta* o : jugador->m_arrOfertas)
        n += o->m_bAnalisis ? 0 : 1;
    return n;
}

CQvnOferta* GetOfertaAceptada(CQvnJugador* /*jugador*/)
{
    // Pending: CQvnJugador::GetOfertaAceptada; no offer reaches state 7 yet.
    return nullptr;
}

void RemoveOferta(CQvnJugador* jugador, CQvnOferta* oferta)
{
    // Pending: CQvnJugador::RemoveOferta (links of the involved footballers).
    if (!jugador || !oferta)
        return;
    int32_t i;
    if (!jugador->m_arrOfertas.Find(oferta, i))
        return;
    jugador->m_arrOfertas.RemoveAt(static_cast<uint32_t>(i), false);
    if (CQvnEquipo* e = QvnClubHost().GetEquipo(GetEquipoOfertante(oferta)))
        if (e->m_arrOfertas.Find(oferta, i))
            e->m_arrOfertas.RemoveAt(static_cast<uint32_t>(i), false);
    Ofertantes().erase(oferta);
    delete oferta;
}

void RemoveOfertas(CQvnJugador* jugador, bool conAnalisis)
{
    // Pending: CQvnJugador::RemoveOfertas.
    for (uint32_t i = jugador->m_arrOfertas.count; i-- > 0;)
        if (i < jugador->m_arrOfertas.count && (conAnalisis || !jugador->m_arrOfertas[i]->m_bAnalisis))
            RemoveOferta(jugador, jugador->m_arrOfertas[i]);
}

float GetInteresEquipo(CQvnJugador* /*jugador*/, CQvnEquipo* /*equipo*/, bool /*a*/, bool /*b*/)
{
    // Pending: CQvnJugador::GetInteresEquipo; until then every club is
    // equally interesting, so nobody leaves a club for it.
    return 1.0f;
}

void SetTransferible(CQvnJugador* jugador, bool valor)
{
    // Pending: CQvnJugador::SetTransferible (morale change, messages).
    jugador->m_bTransferible = valor;
}

void SetCedible(CQvnJugador* jugador, bool valor)
{
    // Pending: CQvnJugador::SetCedible (messages).
    jugador->m_bCedible = valor;
}

bool ProcesarSemana(CQvnOferta* /*oferta*/)
{
    // Pending: CQvnOferta::ProcesarSemana (negotiation); offers stay open.
    return false;
}

int32_t GetEstado(const CQvnOferta* /*oferta*/)
{
    // Pending: the offer's state; every offer is still being prepared.
    return 0;
}

int32_t GetEquipoOfertante(const CQvnOferta* oferta)
{
    // Pending: the offering club of an offer; until then the club recorded
    // when the stand-ins made it.
    auto it = Ofertantes().find(oferta);
    return it == Ofertantes().end() ? -1 : it->second;
}

bool IsCesion(const CQvnOferta* /*oferta*/)
{
    // Pending: the offer's loan mark.
    return false;
}

bool IsRenovacion(const CQvnOferta* /*oferta*/)
{
    // Pending: the offer's renewal mark.
    return false;
}

bool IsInmediata(const CQvnOferta* /*oferta*/)
{
    // Pending: the offer's immediate mark.
    return false;
}

void RechazarPorOtra(CQvnOferta* /*oferta*/, CQvnJugador* /*jugador*/)
{
    // Pending: CQvnOferta::RechazarPorOtra.
}

void Ejecutar(CQvnOferta* /*oferta*/, bool /*finTemporada*/)
{
    // Pending: CQvnOferta::Ejecutar.
}

void EnviarCesion(CQvnEquipo* equipo, CQvnJugador* jugador)
{
    // Pending: a loan request (CQvnOferta) with its terms, submitted; until
    // then a bare offer linked to both sides.
    Adjuntar(equipo, jugador);
}

void EnviarTraspaso(CQvnEquipo* equipo, CQvnJugador* jugador, int64_t /*precio*/, bool /*pagaClausula*/,
                    const SQvnTerminosContrato& /*terminos*/)
{
    // Pending: a transfer offer (CQvnOferta) with its terms, started; until
    // then a bare offer linked to both sides.
    Adjuntar(equipo, jugador);
}

float MedidaAceptacion(CQvnJugador* jugador, CQvnEquipo* equipo, const SQvnTerminosContrato& terminos)
{
    // Pending: the footballer's evaluation of contract terms; until then the
    // offered wage against the wage he expects.
    const int64_t esperada = jugador->GetFichaEsperada(equipo);
    if (esperada <= 0)
        return 2.0f;
    return static_cast<float>(static_cast<double>(terminos.ficha) / static_cast<double>(esperada));
}

bool PrefiereMasAnyos(CQvnJugador* /*jugador*/, int32_t /*anyos*/)
{
    // Pending: the footballer's valuation of contract lengths.
    return true;
}

void ProponerRenovacion(CQvnEquipo* /*equipo*/, CQvnJugador* /*jugador*/, const SQvnTerminosContrato& /*terminos*/,
                        bool /*concluir*/)
{
    // Pending: the renewal offer (CQvnOferta) attached, initialised and, when
    // asked, concluded.
}

bool TieneRenovacionEnCurso(CQvnJugador* /*jugador*/)
{
    // Pending: CQvnJugador::TieneRenovacionPendiente.
    return false;
}

void MoralJuvenilEnJuveniles(CQvnJugador* jugador) { CQvnMoral::ModificarJuvenilEnJuveniles(jugador); }

void MoralPosicionEquipo(CQvnJugador* jugador, int32_t objetivo, int32_t division, int32_t posicion)
{
    CQvnMoral::ModificarPosicionEquipo(jugador, objetivo, division, static_cast<uint32_t>(std::max(posicion, 0)));
}

void MoralSetValor(CQvnJugador* jugador, float valor) { jugador->m_tMoral.SetValor(valor); }

void PuntuacionNuevaTemporada(CQvnJugador* jugador) { jugador->m_tPuntuacion.ResetTemporada(); }

int32_t PuntuacionLiga(CQvnJugador* /*jugador*/)
{
    // Pending: CQvnPuntuacionJugador::GetPuntuacion (season, league).
    return 0;
}
} // namespace QvnPendiente
