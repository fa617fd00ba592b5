#include "club/QvnTemporadaEnlaces.h"

#include <algorithm>

#include "club/QvnJugador.h"
#include "club/QvnMoral.h"

namespace QvnPendiente {
void MoralJuvenilEnJuveniles(CQvnJugador* jugador) { CQvnMoral::ModificarJuvenilEnJuveniles(jugador); }

void MoralPosicionEquipo(CQvnJugador* jugador, int32_t objetivo, int32_t division, int32_t posicion)
{
    CQvnMoral::ModificarPosicionEquipo(jugador, objetivo, division, static_cast<uint32_t>(std::max(posicion, 0)));
}

void MoralSetValor(CQvnJugador* jugador, float valor) { jugador->m_tMoral.SetValor(valor); }

void PuntuacionNuevaTemporada(CQvnJugador* jugador) { jugador->m_tPuntuacion.ResetTemporada(); }

int32_t PuntuacionLiga(CQvnJugador* /*jugador*/)
{
    // Pending: the league's rating points of the season (the league's type of the points table).
    return 0;
}
} // namespace QvnPendiente
