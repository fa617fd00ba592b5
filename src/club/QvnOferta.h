#pragma once
// One club's offer for a footballer. Only what the squad questions read so
// far; terms, states and negotiation come with the offers work.
#include <cstdint>

class CQvnOferta
{
public:
    uint32_t m_uJugador = 0;  // jugador: id of the footballer the offer is for
    bool m_bAnalisis = false; // analisis: an analysis, not a real offer
};
