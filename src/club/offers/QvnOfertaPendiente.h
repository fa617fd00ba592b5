#pragma once
// Morale operations the market calls, kept here until the morale class
// provides them.
#include <cstdint>

class CQvnJugador;

// The footballer's effective morale.
float QvnMoralGetValor(CQvnJugador& jugador);
// Morale changes of a change of club and of the transfer list.
void QvnMoralModificarCambioEquipo(CQvnJugador& jugador);
void QvnMoralModificarPuestaVenta(CQvnJugador& jugador);
void QvnMoralModificarRetiradaVenta(CQvnJugador& jugador);
