#pragma once
// Morale and rating-point operations that the season's updates call. Each
// keeps the least behaviour that leaves the game honest until those
// operations exist on the morale and the rating points.
#include <cstdint>

class CQvnJugador;

// Terms of a contract offer the club model works out.
struct SQvnTerminosContrato
{
    int64_t ficha = 0;
    int64_t clausula = 0;
    int32_t anyos = 1;
};

namespace QvnPendiente {
// --- Morale and rating points
void MoralJuvenilEnJuveniles(CQvnJugador* jugador);
void MoralPosicionEquipo(CQvnJugador* jugador, int32_t objetivo, int32_t division, int32_t posicion);
void MoralSetValor(CQvnJugador* jugador, float valor);
void PuntuacionNuevaTemporada(CQvnJugador* jugador);
int32_t PuntuacionLiga(CQvnJugador* jugador);
} // namespace QvnPendiente
