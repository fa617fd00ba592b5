#include "club/QvnOfertaPendiente.h"

#include "club/QvnJugador.h"

float QvnMoralGetValor(CQvnJugador& jugador)
{
    // Pending: CQvnMoral::GetValor; until then the stored morale, capped.
    return jugador.GetMoral().GetMoralSinDemarcacion();
}

void QvnMoralModificarCambioEquipo(CQvnJugador& /*jugador*/)
{
    // Pending: CQvnMoral::ModificarCambioEquipo.
}

void QvnMoralModificarPuestaVenta(CQvnJugador& /*jugador*/)
{
    // Pending: CQvnMoral::ModificarPuestaVenta.
}

void QvnMoralModificarRetiradaVenta(CQvnJugador& /*jugador*/)
{
    // Pending: CQvnMoral::ModificarRetiradaVenta.
}
