#include "club/offers/QvnOfertaPendiente.h"

#include "club/QvnMoral.h"

#include "club/QvnJugador.h"

float QvnMoralGetValor(CQvnJugador& jugador) { return static_cast<float>(jugador.GetMoral().GetValor()); }

void QvnMoralModificarCambioEquipo(CQvnJugador& jugador) { CQvnMoral::ModificarCambioEquipo(&jugador); }

void QvnMoralModificarPuestaVenta(CQvnJugador& jugador) { CQvnMoral::ModificarPuestaVenta(&jugador); }

void QvnMoralModificarRetiradaVenta(CQvnJugador& jugador) { CQvnMoral::ModificarRetiradaVenta(&jugador); }
