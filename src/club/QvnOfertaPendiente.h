#pragma once
// Morale and sporting-director operations the market calls, kept here until
// their own classes provide them.
#include <cstdint>

class CQvnJugador;
class CQvnEmpleado;

// The footballer's effective morale.
float QvnMoralGetValor(CQvnJugador& jugador);
// Morale changes of a change of club and of the transfer list.
void QvnMoralModificarCambioEquipo(CQvnJugador& jugador);
void QvnMoralModificarPuestaVenta(CQvnJugador& jugador);
void QvnMoralModificarRetiradaVenta(CQvnJugador& jugador);
// The level to which the director has analysed the footballer (0: never),
// and recording it.
int32_t QvnDirectorGetNivelAnalisis(CQvnEmpleado* director, CQvnJugador* jugador);
void QvnDirectorSetNivelAnalisis(CQvnEmpleado* director, CQvnJugador* jugador, int32_t nivel);
