#include "club/QvnTemporadaEnlaces.h"

#include "club/QvnJugador.h"

namespace QvnPendiente {
void MoralJuvenilEnJuveniles(CQvnJugador* /*jugador*/)
{
    // Pending: CQvnMoral::ModificarJuvenilEnJuveniles.
}

void MoralPosicionEquipo(CQvnJugador* /*jugador*/, int32_t /*objetivo*/, int32_t /*division*/, int32_t /*posicion*/)
{
    // Pending: CQvnMoral::ModificarPosicionEquipo.
}

void MoralSetValor(CQvnJugador* jugador, float valor)
{
    // Pending: CQvnMoral::SetValor.
    jugador->m_tMoral.m_fMoral = valor;
}

void PuntuacionNuevaTemporada(CQvnJugador* jugador)
{
    // Pending: the rating points' new season.
    jugador->m_tPuntuacion.Reset();
}

int32_t PuntuacionLiga(CQvnJugador* /*jugador*/)
{
    // Pending: CQvnPuntuacionJugador::GetPuntuacion (season, league).
    return 0;
}
} // namespace QvnPendiente
