#include "club/QvnJugador.h"

CQvnJugador::CQvnJugador() = default;

CQvnJugador::~CQvnJugador()
{
    delete m_pTraits;
    delete m_pHistorial;
    delete m_pStats;
}
